#pragma once
// Stand-in for the simulator-input export window until its subsystem provides it.

#include <QWidget>

class sbatch;

class export_sdb : public QWidget
{
    Q_OBJECT

public:
    explicit export_sdb(QWidget *parent = nullptr);

    void setup_dataSource(sbatch *batch);
    sbatch *data_source() const { return source; }

private:
    sbatch *source = nullptr;
};
