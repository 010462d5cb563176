#pragma once
// Stand-in for the login page: a Start button that lets the user through. The local account
// replaces these files with the real page.

#include <QWidget>

class QPushButton;

class login_page : public QWidget
{
    Q_OBJECT

public:
    explicit login_page(QWidget *parent = nullptr);

    // Readies the page for a new sign-in.
    void setup();

signals:
    void signal_login_verified();
    void signal_login_failed();

private slots:
    void on_pushButton_Login_clicked();
    void on_pushButton_Quit_clicked();

private:
    QPushButton *pushButton_Login = nullptr;
    QPushButton *pushButton_Quit = nullptr;
};
