#pragma once
// Stand-in for the element browser dialog until the chemical-system rules provide it.

#include <QDialog>

class dbreader;
class sbatch;

class setup_add_element : public QDialog
{
    Q_OBJECT

public:
    setup_add_element(sbatch *batch, dbreader *reader, QWidget *parent = nullptr);
};
