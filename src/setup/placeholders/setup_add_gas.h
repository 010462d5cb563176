#pragma once
// Stand-in for the gas browser dialog until the chemical-system rules provide it.

#include <QDialog>

class dbreader;
class sbatch;

class setup_add_gas : public QDialog
{
    Q_OBJECT

public:
    setup_add_gas(sbatch *batch, dbreader *reader, QWidget *parent = nullptr);
};
