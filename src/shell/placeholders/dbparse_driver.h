#pragma once
// Stand-in for the database parser dialog until the database tools provide it.

#include <QDialog>

class dbparse_driver : public QDialog
{
    Q_OBJECT

public:
    explicit dbparse_driver(QWidget *parent = nullptr);

    void settings_read() {}
};
