#pragma once
// Stand-in for the simulator launcher page until the simulator subsystem provides it.

#include <QWidget>

class tovubk_main : public QWidget
{
    Q_OBJECT

public:
    explicit tovubk_main(QWidget *parent = nullptr);

signals:
    void signal_tovubk_close();
};
