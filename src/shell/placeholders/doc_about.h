#pragma once
// Stand-in for the about window until the documentation subsystem provides it.

#include <QWidget>

class doc_about : public QWidget
{
    Q_OBJECT

public:
    explicit doc_about(QWidget *parent = nullptr);

    void setup_about() {}

signals:
    void signal_docAbout_close();
};
