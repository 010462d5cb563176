#pragma once
// The first-start installer: offers to install the default databases, then explains the
// optional account.

#include "dbtools/dbmanager.h"
#include "foundation/global.h"

#include <QDialog>

namespace Ui {
class install_check;
}

class install_check : public QDialog
{
    Q_OBJECT

public:
    explicit install_check(QWidget *parent = nullptr);
    ~install_check() override;

    // Step 2: only "OK" is offered, with the account message.
    void handler_userAccount();
    // The message of the step shown.
    QString message() const;

private slots:
    void on_pushButton_setDB_clicked();
    void on_pushButton_setDB_skip_clicked();
    void on_pushButton_continue_clicked();

private:
    Ui::install_check *ui;
    global gl;
    dbmanager dbmgr;
};
