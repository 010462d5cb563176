#pragma once
// Stand-in for the plots utility window until its subsystem provides it.

#include <QMainWindow>

class plots_driver : public QMainWindow
{
    Q_OBJECT

public:
    explicit plots_driver(QWidget *parent = nullptr);

    void settings_read() {}
    void reset_docks() {}
};
