#pragma once
// The page shown at start and on every return to login: signs the user in against the local
// account (or lets them Start when it is disabled), creates or activates the account, shows
// the clue after repeated failures and lets a right security answer set a new password.

#include "account_store.h"
#include "foundation/ui/format_style.h"
#include "foundation/global.h"

#include <QWidget>

#include <memory>

QT_BEGIN_NAMESPACE
namespace Ui {
class login_page;
}
QT_END_NAMESPACE

class QLabel;
class screen_info;

class login_page : public QWidget
{
    Q_OBJECT

public:
    explicit login_page(QWidget *parent = nullptr);
    ~login_page() override;

    // Brings the page into its starting state from the stored account.
    void setup();

    // The account operations on the "LOGIN" group.
    static QString hashPassword(const QString &text) { return account_store::hashPassword(text); }
    void settings_read();
    void settings_write();
    void settings_login_write();
    void settings_reset();
    // The create panel is ready to save; enables its Save by it.
    bool check_saveStatus();

signals:
    void signal_login_verified();
    void signal_login_failed();

private slots:
    void on_pushButton_Login_clicked();
    void on_lineEdit_password_returnPressed();
    void on_checkBox_saveInfo_stateChanged(int state);
    void on_pushButton_Quit_clicked();
    void on_pushButton_loginCreate_clicked();
    void on_checkBox_loginEnabled_clicked(bool checked);
    void on_pushButton_createSave_clicked();
    void on_pushButton_createCancel_clicked();
    void on_pushButton_resetLogin_clicked();
    void on_pushButton_verifyExit_clicked();
    void on_pushButton_verifySave_clicked();

    void on_lineEdit_username_textEdited(const QString &);
    void on_lineEdit_username_editingFinished();
    void on_lineEdit_password_textEdited(const QString &);
    void on_lineEdit_password_editingFinished();
    void on_lineEdit_createUsername_textEdited(const QString &);
    void on_lineEdit_createUsername_editingFinished();
    void on_lineEdit_createPassword_textEdited(const QString &);
    void on_lineEdit_createPassword_editingFinished();
    void on_lineEdit_createPassword_verify_textEdited(const QString &);
    void on_lineEdit_createPassword_verify_editingFinished();
    void on_lineEdit_securityQuestion_textEdited(const QString &);
    void on_lineEdit_securityQuestion_editingFinished();
    void on_lineEdit_securityQAnswer_textEdited(const QString &);
    void on_lineEdit_securityQAnswer_editingFinished();
    void on_lineEdit_responseA_textEdited(const QString &);
    void on_lineEdit_responseA_editingFinished();
    void on_lineEdit_verifyPassword_textEdited(const QString &);
    void on_lineEdit_verifyPassword_editingFinished();
    void on_lineEdit_verifyPassword_verify_textEdited(const QString &);
    void on_lineEdit_verifyPassword_verify_editingFinished();
    // The plain-text clue boxes: driven by a change of text and by losing the focus.
    void textEdit_passwordClue_textEdited();
    void textEdit_passwordClue_editingFinished();
    void textEdit_verifyClue_textEdited();
    void textEdit_verifyClue_editingFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setEditing(QWidget *field);
    void setNormal(QWidget *field);
    void showMessage(const QStringList &paragraphs);
    void createPanel_confirm();
    void resetPanel_confirm();
    // The rule label beside a new password: which of the two rule texts it shows.
    static void showPasswordRule(QLabel *rule, const QString &password);
    // The new password meets the rule and its second entry agrees.
    bool newPasswordAgrees() const;
    void clearCreateFields();
    void questionAnswer_changed();

    std::unique_ptr<Ui::login_page> ui;
    global gl;
    std::unique_ptr<screen_info> scr;
    format_style fs;

    login_account stored; // the stored copy; its enabled and "saveinfo" flags follow the check boxes

    // Entries: what the writes store. Typed passwords stay in memory only; the digest is made
    // when one is stored, since each salted digest differs from the next.
    QString enteredUsername;
    QString enteredPassword;
    QString verificationPassword;
    QString enteredClue;
    QString enteredQuestion;
    QString enteredAnswer; // answer digest

    bool passwordConfirmed = false;
    bool clueSet = false;
    bool questionAnswerSet = false;
    bool answerVerified = false; // a right security answer since the last set-up
    int failedSignIns = 0;
    int wrongAnswers = 0;
    bool enabledAtCreate = false;
};
