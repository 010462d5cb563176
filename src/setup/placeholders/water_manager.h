#pragma once
// Stand-in for the water manager dialog until its subsystem provides it: it shows the
// batch's waters and hands the same list back.

#include <QDialog>
#include <QList>

class sbatch;
struct one_water;

class water_manager : public QDialog
{
    Q_OBJECT

public:
    water_manager(sbatch *batch, QWidget *parent = nullptr);

    void populate_water_manager() {}
    // The edited list of waters; the batch's own list, unchanged.
    QList<one_water *> results() const { return waters; }

private:
    QList<one_water *> waters;
};
