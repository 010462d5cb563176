#pragma once
// Stand-in for the result viewer until its subsystem provides it.

#include <QWidget>

class sbatch;
struct one_water_result;

class viewResult_spcn : public QWidget
{
    Q_OBJECT

public:
    explicit viewResult_spcn(QWidget *parent = nullptr);

    void update_ui_result(sbatch *batch, int index);
    void get_saturation_indices(one_water_result *) {}
    int water_index() const { return index; }

private:
    int index = -1;
};
