#pragma once
// Stand-in for the guide viewer until the documentation subsystem provides it.

#include <QMainWindow>
#include <QString>
#include <QUrl>

class pdfWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit pdfWindow(QMainWindow *parent = nullptr);

    void set_identifier(QString id) { identifier = id; }
    void open(const QUrl &url);

public slots:
    void on_actionQuit_triggered();

private:
    QString identifier;
};
