#pragma once
// Stand-in for the delimited-text export of one water until its subsystem provides it.

#include <QDialog>

class sbatch;

class export_data : public QDialog
{
    Q_OBJECT

public:
    explicit export_data(QWidget *parent = nullptr);

    void setup_water(sbatch *batch, int index);
    int water_index() const { return index; }

private:
    int index = -1;
};
