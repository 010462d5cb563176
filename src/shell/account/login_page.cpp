/*
 * Runs a stacked page with three panels: sign-in, account creation, and a password reset opened by
 * a security question. setup() clears the widgets and flags, then settings_read() loads the saved
 * account into stored and copies most of it to the entered members. Field handlers copy finished
 * text into those members and recompute the flags that switch the Save buttons; the button
 * handlers decide from the members, not from the fields. Results go to disk through
 * account_store::write(), and a signal tells the listener how a sign-in ended. The slots whose
 * names start with on_ are wired by name inside setupUi().
 */
#include "login_page.h"
#include "ui_login_page.h"

#include "foundation/ui/dialog_gates.h"
#include "foundation/ui/screen_info.h"

#include <QDebug>
#include <QEvent>
#include <QPixmap>
#include <QSignalBlocker>
#include <QSettings>
#include <QUrl>

namespace {

const QString ruleText = QStringLiteral("8+ alphanumeric\ncharacters");
const QString ruleFailText = QStringLiteral("non-alphanumeric\ncharacter");

QString verdict(bool ok) { return ok ? QStringLiteral("verified") : QStringLiteral("not verified"); }

} // namespace

login_page::login_page(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::login_page>()), scr(std::make_unique<screen_info>(nullptr))
{
    ui->setupUi(this);
    ui->stackedWidget->setCurrentWidget(ui->page1_createUser);

    // Return in a field must press no button.
    for (QPushButton *b : {ui->pushButton_Login, ui->pushButton_Quit, ui->pushButton_loginCreate,
                           ui->pushButton_createSave, ui->pushButton_createCancel, ui->pushButton_verifySave,
                           ui->pushButton_verifyExit, ui->pushButton_resetLogin})
        b->setAutoDefault(false);

    ui->label_tovu->setStyleSheet(QStringLiteral("font: regular; font-size: 32px; color: #690900;"));
    ui->label_tovucap->setStyleSheet(QStringLiteral("font: regular; font-size: 16px;"));
    ui->label_www->setStyleSheet(QStringLiteral("font: regular; font-size: 18px;"));
    // The same address as the main menu's.
    ui->label_www->setText(QUrl(global().url_site()).host());
    ui->label_corvane->setStyleSheet(QStringLiteral("font: regular; font-size: 24px; color: #690900;"));
    ui->label_version->setStyleSheet(QStringLiteral("font: regular; font-size: 16px;"));
    ui->checkBox_saveInfo->setStyleSheet(QStringLiteral("font: regular;"));
    ui->label_logo->setPixmap(QPixmap(QStringLiteral(":/collection/logo-corvane.png")));
    ui->label_installer->hide();
    ui->textEdit_loginMessage->setReadOnly(true);
    ui->pushButton_Login->setEnabled(false);
    ui->pushButton_createSave->setEnabled(false);

    // QPlainTextEdit has no textEdited or editingFinished signal. textChanged stands in for the
    // first and the event filter below for the second. Unlike textEdited, textChanged also fires
    // when code sets the text.
    connect(ui->textEdit_passwordClue, &QPlainTextEdit::textChanged, this, &login_page::textEdit_passwordClue_textEdited);
    connect(ui->textEdit_verifyClue, &QPlainTextEdit::textChanged, this, &login_page::textEdit_verifyClue_textEdited);
    ui->textEdit_passwordClue->installEventFilter(this);
    ui->textEdit_verifyClue->installEventFilter(this);

    // Runs after the connections, so changes made in setup() already reach the slots.
    setup();
    ui->stackedWidget->setCurrentWidget(ui->page0_login);
}

// Defined here because unique_ptr needs the complete Ui::login_page type to delete it.
login_page::~login_page() = default;

bool login_page::eventFilter(QObject *watched, QEvent *event)
{
    // Losing focus is what counts as finishing a clue box. The event still goes on to the base
    // class, so the box handles its own focus change.
    if (event->type() == QEvent::FocusOut) {
        if (watched == ui->textEdit_passwordClue)
            textEdit_passwordClue_editingFinished();
        else if (watched == ui->textEdit_verifyClue)
            textEdit_verifyClue_editingFinished();
    }
    return QWidget::eventFilter(watched, event);
}

void login_page::setEditing(QWidget *field)
{
    field->setStyleSheet(QStringLiteral("background: ") + fs.field_colorActive() + QStringLiteral(";"));
}

void login_page::setNormal(QWidget *field)
{
    field->setStyleSheet(QStringLiteral("background: ") + fs.field_colorNormal() + QStringLiteral(";"));
}

void login_page::showMessage(const QStringList &paragraphs)
{
    // Plain text: the clue is the user's own text and must not render as markup.
    ui->textEdit_loginMessage->setPlainText(paragraphs.join(u'\n'));
}

void login_page::showPasswordRule(QLabel *rule, const QString &password)
{
    // usernameRule() looks at characters only, not at length. "abc" therefore still shows the 8+
    // hint, while "abc-1" shows the non-alphanumeric text; the length verdict appears in the check
    // box beside it.
    rule->setText(account_store::usernameRule(password) ? ruleText : ruleFailText);
}

bool login_page::newPasswordAgrees() const
{
    // Works on the members the field handlers filled. Two empty entries are equal, but
    // passwordRule() refuses them for being shorter than 8.
    return account_store::passwordRule(enteredPassword)
           && account_store::constantTimeEquals(enteredPassword.toUtf8(), verificationPassword.toUtf8());
}

void login_page::clearCreateFields()
{
    // Empties the widgets only. clear() does not count as finished editing, so the entered members
    // keep their values and setup() clears them separately.
    ui->lineEdit_createUsername->clear();
    ui->lineEdit_createPassword->clear();
    ui->lineEdit_createPassword_verify->clear();
    ui->textEdit_passwordClue->clear();
    ui->lineEdit_securityQuestion->clear();
    ui->lineEdit_securityQAnswer->clear();
}

void login_page::questionAnswer_changed()
{
    // enteredAnswer holds a digest, yet the emptiness test works because hashAnswer() leaves an
    // empty answer empty.
    questionAnswerSet = !enteredQuestion.isEmpty() && !enteredAnswer.isEmpty();
    check_saveStatus();
}

// Brings the page back to its starting state; it runs from the constructor and again after an
// account is saved. Resetting comes first, then loading, then the widgets that depend on what was
// loaded.
void login_page::setup()
{
    ui->checkBox_loginEnabled->setEnabled(true);
    // A value for the time being: settings_read() below replaces the whole of stored.
    stored.loginEnabled = true;

    ui->label_password_rule->setStyleSheet(QStringLiteral("font: regular; font-size: 14px;"));
    ui->label_password_rule->setText(ruleText);

    // Both counts live in memory only. The sign-in count restarts nowhere but here, so it carries
    // on while the user moves between panels.
    failedSignIns = 0;
    wrongAnswers = 0;
    stored.loginLock = false;
    passwordConfirmed = false;
    clueSet = false;
    questionAnswerSet = false;
    answerVerified = false;

    ui->checkBox_password->setEnabled(false);
    ui->checkBox_password->setChecked(false);
    for (QLineEdit *f : {ui->lineEdit_password, ui->lineEdit_createPassword, ui->lineEdit_createPassword_verify})
        f->setEchoMode(QLineEdit::Password);

    clearCreateFields();

    ui->checkBox_verifyPassword->setEnabled(false);
    ui->checkBox_verifyPassword->setChecked(false);
    ui->lineEdit_verifyUsername->clear();
    ui->lineEdit_verifyPassword->clear();
    ui->lineEdit_verifyPassword_verify->clear();
    ui->lineEdit_verifyStatus->clear();
    {
        // Clearing is no typing: the box keeps its resting colour.
        const QSignalBlocker quiet(ui->textEdit_verifyClue);
        ui->textEdit_verifyClue->clear();
    }
    ui->lineEdit_verifyPassword->setEchoMode(QLineEdit::Password);
    ui->lineEdit_verifyPassword_verify->setEchoMode(QLineEdit::Password);
    // These fields are filled by code alone, with the account's name, the status, the count and
    // the question.
    for (QLineEdit *f : {ui->lineEdit_verifyUsername, ui->lineEdit_verifyStatus, ui->lineEdit_verifyCount,
                         ui->lineEdit_recordQ})
        f->setReadOnly(true);
    ui->lineEdit_verifyPassword->setEnabled(false);
    ui->lineEdit_verifyPassword_verify->setEnabled(false);
    ui->textEdit_verifyClue->setEnabled(false);

    ui->pushButton_resetLogin->setEnabled(false);
    ui->pushButton_verifySave->setEnabled(false);
    ui->pushButton_createSave->setEnabled(false);

    ui->checkBox_saveInfo->setChecked(false);
    stored.saveinfo = false;

    ui->lineEdit_username->clear();
    ui->lineEdit_password->clear();
    ui->label_username_set_msg->clear();
    ui->label_passwordVerify_msg->clear();

    // Must come before settings_read(), which fills most of these members again from the saved
    // account; clearing them afterwards would lose what was loaded.
    enteredUsername.clear();
    enteredPassword.clear();
    verificationPassword.clear();
    enteredClue.clear();
    enteredQuestion.clear();
    enteredAnswer.clear();

    settings_read();

    // Needs the loaded account, so it cannot move above settings_read().
    ui->lineEdit_recordQ->setText(stored.securityQ);

    for (QLineEdit *f : {ui->lineEdit_password, ui->lineEdit_createPassword, ui->lineEdit_createPassword_verify})
        f->setEchoMode(QLineEdit::Password);
    ui->pushButton_loginCreate->setVisible(true);
    ui->pushButton_loginCreate->setEnabled(true);

    if (stored.loginEnabled) {
        ui->label_username->setStyleSheet(QStringLiteral("color: #690900"));
        ui->label_password->setStyleSheet(QStringLiteral("color: #690900"));
        ui->lineEdit_username->setEnabled(true);
        ui->lineEdit_password->setEnabled(true);
        // Off until a password has been entered; the password field's handlers switch it on.
        ui->pushButton_Login->setEnabled(false);
        showMessage({QStringLiteral("LOGIN ENABLED"), QStringLiteral("enter username and password to proceed")});
        ui->checkBox_saveInfo->setEnabled(true);
        ui->pushButton_loginCreate->setEnabled(false);
        ui->pushButton_loginCreate->setVisible(false);
        ui->lineEdit_username->setToolTip(QStringLiteral("Enter user name"));
        ui->lineEdit_password->setToolTip(QStringLiteral("Enter password"));
        ui->pushButton_Login->setToolTip(QStringLiteral("Login with username and password"));
        ui->checkBox_loginEnabled->setChecked(true);
        ui->pushButton_Login->setText(QStringLiteral("Login"));
    } else {
        ui->label_username->setStyleSheet(QStringLiteral("color: #aaa"));
        ui->label_password->setStyleSheet(QStringLiteral("color: #aaa"));
        ui->lineEdit_username->setEnabled(false);
        ui->lineEdit_password->setEnabled(false);
        // With login disabled there is nothing to enter, so the same button is ready at once and
        // acts as Start.
        ui->pushButton_Login->setEnabled(true);
        showMessage({QStringLiteral("LOGIN DISABLED"), QStringLiteral("proceed using the START button")});
        ui->checkBox_saveInfo->setEnabled(false);
        // Creating an account is offered only while no user name is stored; an inactive account
        // that has a name hides the button.
        const bool noAccount = stored.username.isEmpty();
        ui->pushButton_loginCreate->setVisible(noAccount);
        ui->pushButton_loginCreate->setEnabled(noAccount);
        ui->lineEdit_username->setToolTip(QStringLiteral("User account is inactive\nUsername entry is not required"));
        ui->lineEdit_password->setToolTip(QStringLiteral("User account is inactive\nPassword entry is not required"));
        ui->pushButton_Login->setToolTip(
            QStringLiteral("User account is inactive\nStart without username and password"));
        ui->checkBox_loginEnabled->setChecked(false);
        ui->pushButton_Login->setText(QStringLiteral("Start"));
    }

    // Saved login info fills in the user name only: the stored digest is no password.
    if (stored.loginEnabled && stored.saveinfo) {
        ui->checkBox_saveInfo->setChecked(true);
        ui->lineEdit_username->setText(stored.username);
        enteredUsername = stored.username;
    }

    // setChecked() does not emit clicked, so the handler is called by hand to fill or grey out the
    // create panel. It also restores the background of the clue box, which was coloured as being
    // edited when its text was set.
    on_checkBox_loginEnabled_clicked(stored.loginEnabled);

    ui->pushButton_loginCreate->setToolTip(QStringLiteral("Create or activate user account"));
    ui->label_version->setText(QStringLiteral("version ") + gl.version_simulator());
}

// ---- account operations ----

void login_page::settings_read()
{
    // Replaces every field of stored, so changes held only in memory are dropped. Callers rely on
    // this to start the create and reset panels from the saved account.
    stored = login_account::read();
    enteredUsername = stored.username;
    enteredClue = stored.passwordClue;
    enteredQuestion = stored.securityQ;
    // This is the stored digest, not readable text. settings_login_write() saves the member as it
    // stands, so it must hold a digest whenever it is not empty.
    enteredAnswer = stored.securityA;
    // A digest cannot be turned back into a password, so one has to be typed again before anything
    // can be hashed.
    enteredPassword.clear();

    // Inside the main window's pages the window places the page; only a free page moves.
    if (isWindow()) {
        QSettings settings;
        const QByteArray geometry = settings.value(QStringLiteral("LOGIN/geometry")).toByteArray();
        if (!geometry.isEmpty())
            restoreGeometry(geometry);
        scr->scrPosition_center(this);
    }
}

void login_page::settings_write()
{
    // Touches the preference and the window geometry only. Sign-in and quitting can call it at any
    // time without altering the name, password or question.
    account_store::write({{QStringLiteral("saveinfo"), stored.saveinfo},
                          {QStringLiteral("geometry"), saveGeometry()}});
}

void login_page::settings_login_write()
{
    // Writes the whole account from the entered members. The password is hashed here, but
    // enteredAnswer was hashed when its field was finished and must not be hashed a second time.
    // stored is not updated; the caller runs setup() to read the result back.
    account_store::write({{QStringLiteral("saveinfo"), stored.saveinfo},
                          {QStringLiteral("loginEnabled"), stored.loginEnabled},
                          {QStringLiteral("username"), enteredUsername},
                          {QStringLiteral("password"), account_store::hashPassword(enteredPassword)},
                          {QStringLiteral("passwordClue"), enteredClue},
                          {QStringLiteral("loginLock"), stored.loginLock},
                          {QStringLiteral("securityQ"), enteredQuestion},
                          {QStringLiteral("securityA"), enteredAnswer}});
}

void login_page::settings_reset()
{
    {
        // clear() removes all of the application's settings, not just the LOGIN group. The inner
        // scope ends the object's life, which writes the cleared state out before the file's
        // permissions are set.
        QSettings settings;
        settings.clear();
    }
    account_store::protectSettingsFile();
    ui->lineEdit_username->clear();
    ui->lineEdit_password->clear();
    ui->pushButton_loginCreate->setVisible(true);
}

bool login_page::check_saveStatus()
{
    // A password that breaks the rule is never stored, here as on every other path.
    const bool ready = passwordConfirmed && account_store::passwordRule(enteredPassword) && clueSet
                       && questionAnswerSet;
    ui->pushButton_createSave->setEnabled(ready);
    return ready;
}

// ---- login panel ----

void login_page::on_pushButton_Login_clicked()
{
    // Counted before the check, so the message numbers the attempt just made: the first failure
    // reads "attempt : 1".
    ++failedSignIns;

    // A disabled login passes without comparing anything; only the preference and geometry are
    // saved.
    if (!stored.loginEnabled) {
        settings_write();
        emit signal_login_verified();
        return;
    }

    // Both results are worked out before either is used, so the message can name each wrong entry.
    // The name must match exactly, capitals included.
    const bool userOk = stored.username == enteredUsername;
    const bool passwordOk = account_store::verifyPassword(enteredPassword, stored.password);

    if (userOk && passwordOk) {
        showMessage({QStringLiteral("LOGIN SUCCESSFUL")});
        // An older unsalted digest is replaced now that the password is known to be right.
        if (account_store::needsRehash(stored.password)) {
            stored.password = account_store::hashPassword(enteredPassword);
            account_store::write({{QStringLiteral("password"), stored.password}});
        }
        // The typed password is dropped before the signal, so listeners run when the page no
        // longer holds it there or in the sign-in field.
        enteredPassword.clear();
        ui->lineEdit_password->clear();
        settings_write();
        emit signal_login_verified();
        return;
    }

    QStringList message{QStringLiteral("LOGIN ERROR :")};
    if (!userOk)
        message << QStringLiteral("  incorrect username");
    if (!passwordOk)
        message << QStringLiteral("  incorrect password");
    message << QStringLiteral("  attempt : ") + QString::number(failedSignIns);
    // Attempts 1 to 3 name the errors only, 4 and 5 add the clue, and from the sixth on the reset
    // panel opens as well.
    if (failedSignIns >= 4)
        message << QStringLiteral(" ") << QStringLiteral("LOGIN CLUE : ") << QStringLiteral(" ") + stored.passwordClue;
    showMessage(message);

    if (failedSignIns >= 6) {
        // Reloads the account the reset panel works on and forgets the failed password. It also
        // puts the saved clue in enteredClue, which is what a later save keeps if the clue box is
        // never visited.
        settings_read();
        ui->stackedWidget->setCurrentWidget(ui->page2_verifyQA);
    }

    settings_write();
    emit signal_login_failed();
}

void login_page::on_lineEdit_password_returnPressed()
{
    // Return reaches this slot before editingFinished has copied the text, so the field is read
    // directly; otherwise the check would use the previous entry.
    enteredPassword = ui->lineEdit_password->text();
    ui->pushButton_Login->setEnabled(true);
    on_pushButton_Login_clicked();
}

// Also runs when setup() changes the box, since stateChanged is emitted for code as well as for
// clicks.
void login_page::on_checkBox_saveInfo_stateChanged(int state) { stored.saveinfo = state == Qt::Checked; }

void login_page::on_pushButton_Quit_clicked()
{
    settings_write();
    close();
    dialog_gates::current().quit();
}

void login_page::on_lineEdit_username_textEdited(const QString &) { setEditing(ui->lineEdit_username); }

void login_page::on_lineEdit_username_editingFinished()
{
    setNormal(ui->lineEdit_username);
    // Sign-in compares this member, not the field, so a name takes effect once its editing is
    // finished.
    enteredUsername = ui->lineEdit_username->text();
}

void login_page::on_lineEdit_password_textEdited(const QString &) { setEditing(ui->lineEdit_password); }

void login_page::on_lineEdit_password_editingFinished()
{
    setNormal(ui->lineEdit_password);
    enteredPassword = ui->lineEdit_password->text();
    ui->pushButton_Login->setEnabled(true);
}

// ---- create panel ----

void login_page::on_pushButton_loginCreate_clicked()
{
    settings_read();
    // Ticking the check box changes stored.loginEnabled at once, so the loaded state is kept here
    // for Cancel to put back.
    enabledAtCreate = stored.loginEnabled;
    ui->stackedWidget->setCurrentWidget(ui->page1_createUser);
}

// Called for real clicks and directly by setup() and Cancel. It changes stored.loginEnabled in
// memory only; settings_login_write() is what puts it on disk.
void login_page::on_checkBox_loginEnabled_clicked(bool checked)
{
    const QList<QWidget *> fields{ui->lineEdit_createUsername, ui->lineEdit_createPassword,
                                  ui->lineEdit_createPassword_verify, ui->textEdit_passwordClue,
                                  ui->lineEdit_securityQuestion, ui->lineEdit_securityQAnswer};
    if (checked) {
        // Setting text from code does not run the finished handlers, so the entered members stay
        // as settings_read() left them.
        ui->lineEdit_createUsername->setText(stored.username);
        ui->lineEdit_securityQuestion->setText(stored.securityQ);
        ui->textEdit_passwordClue->setPlainText(stored.passwordClue);
        // The stored answer exists only as its digest and is never shown.
        ui->lineEdit_securityQAnswer->clear();
        stored.loginEnabled = true;
    } else {
        stored.loginEnabled = false;
    }
    // Comes after the texts are set, because setPlainText() above triggers the editing colour on
    // the clue box.
    for (QWidget *f : fields) {
        f->setStyleSheet(checked ? QStringLiteral("background: #f6f6f6;") : QStringLiteral("background: #eee;"));
        f->setEnabled(checked);
    }
    check_saveStatus();
}

void login_page::on_lineEdit_createUsername_textEdited(const QString &) { setEditing(ui->lineEdit_createUsername); }

void login_page::on_lineEdit_createUsername_editingFinished()
{
    setNormal(ui->lineEdit_createUsername);
    ui->label_username_set_msg->clear();
    const QString text = ui->lineEdit_createUsername->text();
    // A name such as "ann-1" is refused and the last accepted one returns to the field. An empty
    // name passes here and is stopped by Save.
    if (account_store::usernameRule(text)) {
        enteredUsername = text;
    } else {
        ui->lineEdit_createUsername->setText(enteredUsername);
        ui->label_username_set_msg->setText(QStringLiteral("alpha-numeric keys only"));
    }
    check_saveStatus();
}

void login_page::createPanel_confirm()
{
    // Tests only that the entries match. "abc" typed twice reads "verified", yet Save stays off
    // because check_saveStatus() also applies the password rule.
    passwordConfirmed = account_store::constantTimeEquals(enteredPassword.toUtf8(), verificationPassword.toUtf8());
    ui->label_passwordVerify_msg->setText(verdict(passwordConfirmed));
}

void login_page::on_lineEdit_createPassword_textEdited(const QString &) { setEditing(ui->lineEdit_createPassword); }

void login_page::on_lineEdit_createPassword_editingFinished()
{
    setNormal(ui->lineEdit_createPassword);
    const QString text = ui->lineEdit_createPassword->text();
    showPasswordRule(ui->label_password_rule, text);
    ui->checkBox_password->setChecked(account_store::passwordRule(text));
    // Taken even when it breaks the rule. The order matters: createPanel_confirm() compares this
    // member, and check_saveStatus() then reads the flag it sets.
    enteredPassword = text;
    createPanel_confirm();
    check_saveStatus();
}

void login_page::on_lineEdit_createPassword_verify_textEdited(const QString &)
{
    setEditing(ui->lineEdit_createPassword_verify);
}

void login_page::on_lineEdit_createPassword_verify_editingFinished()
{
    setNormal(ui->lineEdit_createPassword_verify);
    verificationPassword = ui->lineEdit_createPassword_verify->text();
    // Both password fields run the comparison, so they can be filled in either order.
    createPanel_confirm();
    check_saveStatus();
}

void login_page::textEdit_passwordClue_textEdited() { setEditing(ui->textEdit_passwordClue); }

void login_page::textEdit_passwordClue_editingFinished()
{
    setNormal(ui->textEdit_passwordClue);
    enteredClue = ui->textEdit_passwordClue->toPlainText();
    // A clue is required for a new account; emptying the box again turns Save off.
    clueSet = !enteredClue.isEmpty();
    check_saveStatus();
}

void login_page::on_lineEdit_securityQuestion_textEdited(const QString &)
{
    setEditing(ui->lineEdit_securityQuestion);
}

void login_page::on_lineEdit_securityQuestion_editingFinished()
{
    setNormal(ui->lineEdit_securityQuestion);
    enteredQuestion = ui->lineEdit_securityQuestion->text();
    questionAnswer_changed();
}

void login_page::on_lineEdit_securityQAnswer_textEdited(const QString &) { setEditing(ui->lineEdit_securityQAnswer); }

void login_page::on_lineEdit_securityQAnswer_editingFinished()
{
    setNormal(ui->lineEdit_securityQAnswer);
    // Hashed as soon as editing ends, so this member never holds the readable answer. An empty
    // answer stays empty and lowers questionAnswerSet.
    enteredAnswer = account_store::hashAnswer(ui->lineEdit_securityQAnswer->text());
    questionAnswer_changed();
}

void login_page::on_pushButton_createSave_clicked()
{
    if (!stored.loginEnabled) {
        qDebug().noquote() << "LP: Incomplete entries: LOGIN details not saved";
        return;
    }
    // Asks again instead of trusting the button's state, and adds the empty-name test that
    // check_saveStatus() leaves out.
    if (check_saveStatus() && !enteredUsername.isEmpty()) {
        settings_login_write();
        // Must follow the write: setup() clears the entered members and then reads the saved
        // account back for the sign-in panel.
        setup();
        ui->stackedWidget->setCurrentWidget(ui->page0_login);
    } else {
        qDebug().noquote() << "LP: #### Incomplete entries: LOGIN details not saved";
    }
}

void login_page::on_pushButton_createCancel_clicked()
{
    stored.loginEnabled = enabledAtCreate;
    ui->checkBox_loginEnabled->setChecked(enabledAtCreate);
    // Called by hand because setChecked() emits no clicked signal. For an active account it
    // refills the name, question and clue from stored; for an inactive one the fields are emptied
    // below.
    on_checkBox_loginEnabled_clicked(enabledAtCreate);
    if (!enabledAtCreate)
        clearCreateFields();
    ui->stackedWidget->setCurrentWidget(ui->page0_login);
}

// ---- reset panel ----

void login_page::on_lineEdit_responseA_textEdited(const QString &) { setEditing(ui->lineEdit_responseA); }

void login_page::on_lineEdit_responseA_editingFinished()
{
    setNormal(ui->lineEdit_responseA);
    const QString answer = ui->lineEdit_responseA->text();
    if (!account_store::verifyAnswer(answer, stored.securityA)) {
        // Counts wrong answers in a row, since a right one sets it back to zero. The sixth enables
        // the reset button, the way out for someone who cannot answer.
        ++wrongAnswers;
        // A wrong answer after a right one locks the panel again.
        answerVerified = false;
        ui->lineEdit_verifyStatus->setText(QStringLiteral("incorrect"));
        ui->lineEdit_verifyCount->setText(QString::number(wrongAnswers));
        ui->lineEdit_verifyPassword->setEnabled(false);
        ui->lineEdit_verifyPassword_verify->setEnabled(false);
        ui->textEdit_verifyClue->setEnabled(false);
        // No new password without a right answer.
        ui->pushButton_verifySave->setEnabled(false);
        if (wrongAnswers >= 6)
            ui->pushButton_resetLogin->setEnabled(true);
        return;
    }
    ui->lineEdit_verifyStatus->clear();
    ui->lineEdit_verifyCount->clear();
    wrongAnswers = 0;
    answerVerified = true;
    ui->lineEdit_verifyPassword->setEnabled(true);
    ui->lineEdit_verifyPassword_verify->setEnabled(true);
    ui->textEdit_verifyClue->setEnabled(true);
    ui->lineEdit_verifyUsername->setText(stored.username);
    // An answer kept in an older form is stored salted from now on.
    if (account_store::needsRehash(stored.securityA)) {
        stored.securityA = account_store::hashAnswer(answer);
        // Both copies take the new digest, so the loaded account and the entered values stay in
        // step.
        enteredAnswer = stored.securityA;
        account_store::write({{QStringLiteral("securityA"), stored.securityA}});
    }
}

void login_page::resetPanel_confirm()
{
    // Stored only when both entries agree and the new password meets the rule.
    passwordConfirmed = newPasswordAgrees();
    // A right answer is needed as well as a matching password; either one missing keeps Save off.
    ui->pushButton_verifySave->setEnabled(passwordConfirmed && answerVerified);
}

void login_page::on_lineEdit_verifyPassword_textEdited(const QString &) { setEditing(ui->lineEdit_verifyPassword); }

void login_page::on_lineEdit_verifyPassword_editingFinished()
{
    setNormal(ui->lineEdit_verifyPassword);
    const QString text = ui->lineEdit_verifyPassword->text();
    showPasswordRule(ui->label_password_rule_2, text);
    const bool accepted = account_store::passwordRule(text);
    ui->checkBox_verifyPassword->setChecked(accepted);
    // Unlike the create panel, only an entry that meets the rule is copied. "abc1234" has seven
    // characters, so the box stays unticked and Save goes off.
    if (accepted) {
        enteredPassword = text;
        resetPanel_confirm();
    } else {
        passwordConfirmed = false;
        ui->pushButton_verifySave->setEnabled(false);
    }
}

void login_page::on_lineEdit_verifyPassword_verify_textEdited(const QString &)
{
    setEditing(ui->lineEdit_verifyPassword_verify);
}

void login_page::on_lineEdit_verifyPassword_verify_editingFinished()
{
    setNormal(ui->lineEdit_verifyPassword_verify);
    verificationPassword = ui->lineEdit_verifyPassword_verify->text();
    // Runs after the member is set and before the verdict is shown, because it compares the first
    // and updates the flag behind the second.
    resetPanel_confirm();
    ui->label_passwordVerify_msg_2->setText(verdict(passwordConfirmed));
}

void login_page::textEdit_verifyClue_textEdited() { setEditing(ui->textEdit_verifyClue); }

void login_page::textEdit_verifyClue_editingFinished()
{
    setNormal(ui->textEdit_verifyClue);
    // No flag is raised here: a clue is optional when resetting, and a box left empty after a
    // visit stores an empty clue.
    enteredClue = ui->textEdit_verifyClue->toPlainText();
}

void login_page::on_pushButton_verifySave_clicked()
{
    // The entries are compared once more because passwordConfirmed is only as fresh as the last
    // finished field, while the entered members may have changed since.
    if (!passwordConfirmed || !answerVerified || !newPasswordAgrees())
        return;
    // stored is updated along with the file, so the next sign-in checks against the new password
    // without reading the settings again. The name, question and answer are not written.
    stored.password = account_store::hashPassword(enteredPassword);
    stored.passwordClue = enteredClue;
    account_store::write({{QStringLiteral("password"), stored.password},
                          {QStringLiteral("passwordClue"), stored.passwordClue}});
}

// Saves nothing and leaves the sign-in count alone, so after six failures one more wrong attempt
// leads straight back here.
void login_page::on_pushButton_verifyExit_clicked() { ui->stackedWidget->setCurrentWidget(ui->page0_login); }

void login_page::on_pushButton_resetLogin_clicked()
{
    QSettings settings;
    // Places the question relative to the main window's saved position: 200 and 50 give the point
    // (300, 200). Missing keys read as 0, which gives (100, 150).
    const int wx = settings.value(QStringLiteral("WINDOW_MAIN/wx")).toInt();
    const int wy = settings.value(QStringLiteral("WINDOW_MAIN/wy")).toInt();
    const bool reset =
        dialog_gates::current().choose(
            QStringLiteral("This will reset all current settings and remove existing database.\n\nReset?"),
            {QStringLiteral("Reset"), QStringLiteral("Cancel")}, QPoint(wx + 100, wy + 150))
        == 0;
    // choose() is compared with 0, the place of "Reset" in the list, so any other result leaves
    // the settings alone.
    if (!reset) {
        qDebug().noquote() << "LP  cancel login account reset";
        return;
    }
    qDebug().noquote() << "LP: reset login account";
    // No settings_write() follows, unlike in the Quit handler: it would put the preference and
    // geometry back into the settings just cleared.
    settings_reset();
    close();
    dialog_gates::current().quit();
}
