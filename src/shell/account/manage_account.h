#pragma once
// The dialog in which a signed-in user manages the local account: login on or off, user name,
// a new password with its clue, and the security question and answer. Once a password is
// stored, every change needs the current password.

#include "account_store.h"
#include "foundation/ui/format_style.h"

#include <QDialog>

#include <memory>

QT_BEGIN_NAMESPACE
namespace Ui {
class manage_account;
}
QT_END_NAMESPACE

class screen_info;

class manage_account : public QDialog
{
    Q_OBJECT

public:
    explicit manage_account(QWidget *parent = nullptr);
    ~manage_account() override;

    void settings_readMain();
    void settings_writeMain();
    void settings_writeLoginEnabled();
    void settings_writeUsername();
    void settings_writePassword();
    void settings_writeSecurityQ();
    static QString hashPassword(const QString &text) { return account_store::hashPassword(text); }

private slots:
    void on_pushButton_setUsername_clicked();
    void on_checkBox_loginEnabled_clicked(bool checked);
    void on_checkBox_setPassword_clicked(bool checked);
    void on_checkBox_setSecurityQA_clicked(bool checked);
    void on_pushButton_save_clicked();
    void on_pushButton_close_clicked();

    void on_lineEdit_usernameCurrent_textEdited(const QString &);
    void on_lineEdit_usernameCurrent_editingFinished();
    void on_lineEdit_passwordCurrent_textEdited(const QString &);
    void on_lineEdit_passwordCurrent_editingFinished();
    void on_lineEdit_passwordNew_textEdited(const QString &);
    void on_lineEdit_passwordNew_editingFinished();
    void on_lineEdit_passwordVerify_textEdited(const QString &);
    void on_lineEdit_passwordVerify_editingFinished();
    void on_lineEdit_securityQ_textEdited(const QString &);
    void on_lineEdit_securityQ_editingFinished();
    void on_lineEdit_securityA_textEdited(const QString &);
    void on_lineEdit_securityA_editingFinished();
    // The plain-text clue box: driven by a change of text and by losing the focus.
    void textEdit_passwordClue_textEdited();
    void textEdit_passwordClue_editingFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setEditing(QWidget *field);
    void setNormal(QWidget *field);
    void appendMessage(const QString &line);
    void replaceMessage(const QString &text);
    void showCurrentPasswordRow(bool shown);
    // With a password stored, nothing changes until the current password was verified.
    bool changeAllowed() const { return !passwordSet || currentPasswordVerified; }
    void disableSaveWhenIdle();
    void securityQA_step();

    std::unique_ptr<Ui::manage_account> ui;
    std::unique_ptr<screen_info> scr;
    format_style fs;

    login_account stored; // the dialog's copies of the keys, read at opening

    bool usernameSet = false;
    bool passwordSet = false;
    bool setPasswordOn = false;
    bool setSecurityQAOn = false;

    QString newUsername;
    QString newPassword; // password digest
    QString newPasswordClue;
    QString newSecurityQ;
    QString newSecurityA; // answer digest

    bool loginChanged = false;
    bool currentPasswordVerified = false;
    bool newPasswordVerified = false;
    bool securityQAComplete = false;
};
