#pragma once
// Stand-in for the account settings dialog; the local account replaces these files.

#include <QDialog>

class manage_account : public QDialog
{
    Q_OBJECT

public:
    explicit manage_account(QWidget *parent = nullptr);
};
