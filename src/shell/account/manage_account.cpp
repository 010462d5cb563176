/*
 * Edits the locally stored account in a dialog. Opening reads the stored keys into one copy and
 * seeds a set of new values from it. Typing only recolours a box, while leaving it checks the text
 * and takes it over into the new values or a verification flag. Save then goes through the login,
 * username, password and security parts in turn and judges each alone, so one refused part does
 * not hold back the rest. Once a password is stored, both Save and the Set button need the current
 * password verified before they write account data.
 */
#include "manage_account.h"
#include "ui_manage_account.h"

#include "foundation/ui/dialog_gates.h"
#include "foundation/ui/screen_info.h"

#include <QDebug>
#include <QEvent>
#include <QSettings>

namespace {
// Backgrounds for boxes that a tick box has locked or opened. setStyleSheet() replaces the whole
// sheet, so the first edit swaps them for the format_style colours.
const QString closedStyle = QStringLiteral("background:#eee");
const QString openStyle = QStringLiteral("background:#f6f6f6");
} // namespace

manage_account::manage_account(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::manage_account>()), scr(std::make_unique<screen_info>(nullptr))
{
    // This creates the widgets and connects the slots whose names start with on_ by matching
    // object and signal names. It must run before ui is used, and renaming such a slot cuts its
    // connection without a compile error.
    ui->setupUi(this);
    // Push buttons in a QDialog are auto-default, so Enter in a line edit could otherwise press
    // Save or Close while the boxes are still being filled.
    ui->pushButton_save->setAutoDefault(false);
    ui->pushButton_close->setAutoDefault(false);
    // setChecked() does not emit clicked(), so the tick slots do not run here and the loop below
    // has to lock their boxes itself.
    ui->checkBox_setPassword->setChecked(false);
    ui->checkBox_setSecurityQA->setChecked(false);

    for (QLineEdit *f : {ui->lineEdit_passwordCurrent, ui->lineEdit_passwordNew, ui->lineEdit_passwordVerify})
        f->setEchoMode(QLineEdit::Password);

    ui->pushButton_save->setEnabled(false);
    // The casts give the braced list one element type, since line edits and the plain-text edit
    // meet only in a base class.
    for (QWidget *f : {static_cast<QWidget *>(ui->lineEdit_passwordNew), static_cast<QWidget *>(ui->lineEdit_passwordVerify),
                       static_cast<QWidget *>(ui->textEdit_passwordClue), static_cast<QWidget *>(ui->lineEdit_securityQ),
                       static_cast<QWidget *>(ui->lineEdit_securityA)}) {
        f->setEnabled(false);
        f->setStyleSheet(closedStyle);
    }
    ui->textEdit_message->setReadOnly(true);
    ui->label_usernameCurrent_msg->clear();
    ui->label_passwordCurrent_msg->clear();
    ui->label_pwNew_msg->clear();
    ui->label_pwVerify_msg->clear();

    // QPlainTextEdit has neither textEdited nor editingFinished. textChanged serves for the first,
    // and the focus loss caught in eventFilter() for the second.
    connect(ui->textEdit_passwordClue, &QPlainTextEdit::textChanged, this,
            &manage_account::textEdit_passwordClue_textEdited);
    ui->textEdit_passwordClue->installEventFilter(this);

    // The lines below derive the flags and the shown texts from stored, so it must be filled
    // first.
    settings_readMain();

    // Showing the stored state emits no clicked(), so it is not mistaken for a user's change and
    // loginChanged stays false.
    ui->checkBox_loginEnabled->setChecked(stored.loginEnabled);
    usernameSet = !stored.username.isEmpty();
    if (!usernameSet)
        ui->label_usernameCurrent_msg->setText(QStringLiteral("not set"));
    // The Set button is only for a first username. A later change goes through Save, which asks
    // for confirmation.
    ui->pushButton_setUsername->setVisible(!usernameSet);
    passwordSet = !stored.password.isEmpty();
    ui->lineEdit_usernameCurrent->setText(stored.username);

    // With a password stored every change needs it, so its box is offered from the start.
    showCurrentPasswordRow(passwordSet);
}

manage_account::~manage_account() = default;

bool manage_account::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->textEdit_passwordClue && event->type() == QEvent::FocusOut)
        textEdit_passwordClue_editingFinished();
    // The event is passed on even after it was used here, so the edit still does its own focus
    // handling.
    return QDialog::eventFilter(watched, event);
}

void manage_account::setEditing(QWidget *field)
{
    field->setStyleSheet(QStringLiteral("background: ") + fs.field_colorActive() + QStringLiteral(";"));
}

void manage_account::setNormal(QWidget *field)
{
    field->setStyleSheet(QStringLiteral("background: ") + fs.field_colorNormal() + QStringLiteral(";"));
}

// Sets the whole text again with the new line at its end. An empty box gets the line alone, so the
// log does not start with a blank line.
void manage_account::appendMessage(const QString &line)
{
    const QString current = ui->textEdit_message->toPlainText();
    ui->textEdit_message->setPlainText(current.isEmpty() ? line : current + u'\n' + line);
}

void manage_account::replaceMessage(const QString &text) { ui->textEdit_message->setPlainText(text); }

void manage_account::showCurrentPasswordRow(bool shown)
{
    ui->label_passwordCurrent->setVisible(shown);
    ui->lineEdit_passwordCurrent->setVisible(shown);
    ui->label_passwordCurrent_msg->setVisible(shown);
}

// ---- settings ----

void manage_account::settings_readMain()
{
    stored = login_account::read();
    // The new values start equal to the stored ones. A username that differs at Save is therefore
    // a real change, and a write of two keys carries the old value of the one left untouched.
    newUsername = stored.username;
    newPassword = stored.password;
    newPasswordClue = stored.passwordClue;
    newSecurityQ = stored.securityQ;
    newSecurityA = stored.securityA;

    QSettings settings;
    // A missing key gives an empty array, as on a first opening, and the dialog then keeps the
    // size from its form.
    const QByteArray geometry = settings.value(QStringLiteral("ACCTMGR/geometry")).toByteArray();
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    // This follows the restore so that it works on the restored geometry.
    scr->scrPosition_center(this);
}

void manage_account::settings_writeMain()
{
    {
        // The inner block ends the life of the QSettings object, which flushes its pending write
        // before the settings file is protected.
        QSettings settings;
        settings.beginGroup(QStringLiteral("ACCTMGR"));
        settings.setValue(QStringLiteral("geometry"), saveGeometry());
        settings.endGroup();
    }
    account_store::protectSettingsFile();
}

void manage_account::settings_writeLoginEnabled()
{
    // The login flag has no separate new value: the tick slot changes stored.loginEnabled itself,
    // and loginChanged marks it as not yet written.
    account_store::write({{QStringLiteral("loginEnabled"), stored.loginEnabled}});
}

void manage_account::settings_writeUsername() { account_store::write({{QStringLiteral("username"), newUsername}}); }

void manage_account::settings_writePassword()
{
    // newPassword is already a digest and must not be hashed again. Both keys go out together, so
    // a new password with an untouched clue writes the old clue back.
    account_store::write({{QStringLiteral("password"), newPassword}, {QStringLiteral("passwordClue"), newPasswordClue}});
}

void manage_account::settings_writeSecurityQ()
{
    account_store::write({{QStringLiteral("securityQ"), newSecurityQ}, {QStringLiteral("securityA"), newSecurityA}});
}

// ---- input boxes ----

void manage_account::on_lineEdit_usernameCurrent_textEdited(const QString &)
{
    setEditing(ui->lineEdit_usernameCurrent);
}

void manage_account::on_lineEdit_usernameCurrent_editingFinished()
{
    setNormal(ui->lineEdit_usernameCurrent);
    ui->label_usernameCurrent_msg->clear();
    const QString text = ui->lineEdit_usernameCurrent->text();
    if (!account_store::usernameRule(text)) {
        // A refused entry falls back to the last accepted name, not always the stored one: with
        // "user1" stored and "user2" accepted since, the box returns to "user2".
        ui->lineEdit_usernameCurrent->setText(newUsername);
        ui->label_usernameCurrent_msg->setText(QStringLiteral("alpha-numeric keys only"));
        return;
    }
    // The name is only held here. Save finds it by comparing it with stored.username.
    newUsername = text;
}

void manage_account::on_lineEdit_passwordCurrent_textEdited(const QString &)
{
    setEditing(ui->lineEdit_passwordCurrent);
}

void manage_account::on_lineEdit_passwordCurrent_editingFinished()
{
    setNormal(ui->lineEdit_passwordCurrent);
    ui->label_passwordCurrent_msg->clear();
    // Salted digests of the same text differ, so the entry is checked through verifyPassword() and
    // never by comparing two digests.
    currentPasswordVerified = account_store::verifyPassword(ui->lineEdit_passwordCurrent->text(), stored.password);
    ui->label_passwordCurrent_msg->setText(currentPasswordVerified ? QStringLiteral("verified")
                                                                   : QStringLiteral("not verified"));
    // Save follows the result both ways: a failed check turns it off even if another part had
    // turned it on.
    ui->pushButton_save->setEnabled(currentPasswordVerified);
}

void manage_account::on_lineEdit_passwordNew_textEdited(const QString &) { setEditing(ui->lineEdit_passwordNew); }

void manage_account::on_lineEdit_passwordNew_editingFinished()
{
    setNormal(ui->lineEdit_passwordNew);
    const QString text = ui->lineEdit_passwordNew->text();
    // Say that the rule failed, never which character: no part of a password reaches the log.
    if (!account_store::usernameRule(text))
        qDebug().noquote() << "LP new password includes non-alphanumeric character";
    // Only the digest of the first entry is kept, which is why the second box is checked against a
    // digest and not against text.
    if (account_store::passwordRule(text))
        newPassword = account_store::hashPassword(text);
    // A non-empty new password blocks Save until the second entry agrees. Leaving the box empty
    // does not touch the button.
    if (!text.isEmpty())
        ui->pushButton_save->setEnabled(false);
}

void manage_account::on_lineEdit_passwordVerify_textEdited(const QString &) { setEditing(ui->lineEdit_passwordVerify); }

void manage_account::on_lineEdit_passwordVerify_editingFinished()
{
    setNormal(ui->lineEdit_passwordVerify);
    // This result does two jobs: it enables Save now, and later tells the Save slot that the
    // password part is ready.
    newPasswordVerified = account_store::verifyPassword(ui->lineEdit_passwordVerify->text(), newPassword);
    ui->pushButton_save->setEnabled(newPasswordVerified);
}

void manage_account::textEdit_passwordClue_textEdited() { setEditing(ui->textEdit_passwordClue); }

void manage_account::textEdit_passwordClue_editingFinished()
{
    setNormal(ui->textEdit_passwordClue);
    const QString clue = ui->textEdit_passwordClue->toPlainText();
    // A blank clue is refused and the earlier one stays in newPasswordClue. The notice replaces
    // the whole message log.
    if (clue.isEmpty())
        replaceMessage(QStringLiteral("##  Clue cannot be blank"));
    else
        newPasswordClue = clue;
}

void manage_account::securityQA_step()
{
    // Either box may finish first, so both slots end here. The new values start from the stored
    // ones, so with a pair stored, retyping just the answer completes it with the old question.
    securityQAComplete = !newSecurityQ.isEmpty() && !newSecurityA.isEmpty();
    ui->pushButton_save->setEnabled(securityQAComplete);
}

void manage_account::on_lineEdit_securityQ_textEdited(const QString &) { setEditing(ui->lineEdit_securityQ); }

void manage_account::on_lineEdit_securityQ_editingFinished()
{
    setNormal(ui->lineEdit_securityQ);
    newSecurityQ = ui->lineEdit_securityQ->text();
    securityQA_step();
}

void manage_account::on_lineEdit_securityA_textEdited(const QString &) { setEditing(ui->lineEdit_securityA); }

void manage_account::on_lineEdit_securityA_editingFinished()
{
    setNormal(ui->lineEdit_securityA);
    // The typed answer is digested at once, and the plain text is not kept in a member.
    newSecurityA = account_store::hashAnswer(ui->lineEdit_securityA->text());
    securityQA_step();
}

// ---- buttons and ticks ----

void manage_account::on_pushButton_setUsername_clicked()
{
    const QString text = ui->lineEdit_usernameCurrent->text();
    if (text.isEmpty())
        return;
    // With no password stored changeAllowed() is true at once, so a first username can be set
    // without any check.
    if (!changeAllowed()) {
        appendMessage(QStringLiteral(" #  Username not set"));
        appendMessage(QStringLiteral("   password verification failed"));
        return;
    }
    // Both copies take the name, so Save sees no difference and does not ask about it again.
    // Unlike the other parts, it is written immediately.
    newUsername = text;
    stored.username = text;
    ui->label_usernameCurrent_msg->clear();
    usernameSet = true;
    ui->pushButton_save->setEnabled(true);
    appendMessage(QStringLiteral(">>  Username set"));
    settings_writeUsername();
}

void manage_account::on_checkBox_loginEnabled_clicked(bool checked)
{
    ui->lineEdit_usernameCurrent->setText(stored.username);
    if (!usernameSet) {
        replaceMessage(QStringLiteral(">>  Set username first"));
        // Login cannot be switched without a username, so the tick is put back: a click to on
        // arrives as true and the box is set to false. setChecked() emits no clicked(), so this
        // slot is not entered again.
        ui->checkBox_loginEnabled->setChecked(!checked);
        return;
    }
    if (passwordSet) {
        ui->pushButton_setUsername->setVisible(false);
        showCurrentPasswordRow(true);
        // The change is only noted here. It reaches the settings at Save, and only if the current
        // password was verified.
        stored.loginEnabled = checked;
        loginChanged = true;
        ui->pushButton_save->setEnabled(true);
        return;
    }
    appendMessage(QStringLiteral(">>  Set password to proceed"));
    ui->checkBox_setPassword->setChecked(true);
    // Ticking the box in code emits no clicked(), so its slot is called by hand to open the
    // password boxes.
    on_checkBox_setPassword_clicked(true);
    // The call above turned Save on. It is turned off again until the second password entry
    // agrees.
    ui->pushButton_save->setEnabled(false);
}

// Only ever turns Save off, never on. If the password box is unticked while the security box is
// still ticked, Save keeps its state; with no login change and both boxes unticked, it goes off.
void manage_account::disableSaveWhenIdle()
{
    if (!loginChanged && !setPasswordOn && !setSecurityQAOn)
        ui->pushButton_save->setEnabled(false);
}

void manage_account::on_checkBox_setPassword_clicked(bool checked)
{
    const QList<QWidget *> boxes{ui->lineEdit_passwordNew, ui->lineEdit_passwordVerify, ui->textEdit_passwordClue};
    if (checked) {
        if (passwordSet) {
            appendMessage(QStringLiteral(">>  Password is already set"));
            appendMessage(QStringLiteral("    Proceed only to replace the current password"));
        } else {
            appendMessage(QStringLiteral(">>  Password was not set"));
            appendMessage(QStringLiteral("    Proceed to set"));
        }
        setPasswordOn = true;
        for (QWidget *b : boxes) {
            b->setEnabled(true);
            b->setStyleSheet(openStyle);
        }
        ui->pushButton_save->setEnabled(true);
    } else {
        // The flag must change before disableSaveWhenIdle() reads it at the end, or Save would
        // stay on with nothing left to store.
        setPasswordOn = false;
        for (QWidget *b : boxes) {
            b->setEnabled(false);
            b->setStyleSheet(closedStyle);
        }
    }
    disableSaveWhenIdle();
}

void manage_account::on_checkBox_setSecurityQA_clicked(bool checked)
{
    if (checked) {
        // setText() emits neither textEdited nor editingFinished, so showing the stored question
        // does not count as an entry.
        ui->lineEdit_securityQ->setText(stored.securityQ);
        // The stored answer is a digest and is never shown.
        ui->lineEdit_securityA->clear();
        setSecurityQAOn = true;
        for (QLineEdit *b : {ui->lineEdit_securityQ, ui->lineEdit_securityA}) {
            b->setEnabled(true);
            b->setStyleSheet(openStyle);
        }
        ui->pushButton_save->setEnabled(true);
    } else {
        setSecurityQAOn = false;
        for (QLineEdit *b : {ui->lineEdit_securityQ, ui->lineEdit_securityA}) {
            b->setEnabled(false);
            b->setStyleSheet(closedStyle);
        }
    }
    disableSaveWhenIdle();
}

void manage_account::on_pushButton_save_clicked()
{
    const QString refused = QStringLiteral("   password verification failed");
    appendMessage(QStringLiteral("----------"));
    // Set by each part that is written. If it is still false at the end, the log says there was
    // nothing to save, even when parts were refused.
    bool saved = false;

    if (loginChanged) {
        // Tests the flag directly instead of changeAllowed(). The two agree here, because
        // loginChanged is set only when a password is stored.
        if (currentPasswordVerified) {
            settings_writeLoginEnabled();
            appendMessage(stored.loginEnabled ? QStringLiteral(">>  Login enabled") : QStringLiteral(">>  Login disabled"));
            // This only hides the row. currentPasswordVerified stays true, so the parts below
            // still pass changeAllowed() in the same Save.
            showCurrentPasswordRow(false);
            saved = true;
        } else {
            appendMessage(QStringLiteral(" # login status changed, but not saved"));
            appendMessage(refused);
        }
    }

    if (newUsername != stored.username) {
        if (!changeAllowed()) {
            appendMessage(QStringLiteral(" #  New username not saved"));
            appendMessage(refused);
        } else if (dialog_gates::current().choose(
                       QStringLiteral("Username has changed.\nSave new username [ ") + newUsername + QStringLiteral(" ]?"),
                       {QStringLiteral("Save"), QStringLiteral("cancel")})
                   == 0) {
            settings_writeUsername();
            appendMessage(QStringLiteral(">>  New username set"));
            ui->label_usernameCurrent_msg->clear();
            saved = true;
        } else {
            appendMessage(QStringLiteral(" #  New username not saved"));
        }
    }

    // A part that is ready is stored when the current password allows a change.
    const auto save_part = [&](bool ready, void (manage_account::*write)(), const QString &part) {
        // Being ready and being allowed are separate: two agreeing entries without the verified
        // current password are refused, and so is a verified user whose entries do not agree.
        if (ready && changeAllowed()) {
            (this->*write)();
            appendMessage(QStringLiteral(">>  New ") + part + QStringLiteral(" set"));
            saved = true;
        } else {
            appendMessage(QStringLiteral(" #  New ") + part + QStringLiteral(" not saved"));
            // The verification line is added only when the password check is the cause, so an
            // incomplete part is reported without it.
            if (!changeAllowed())
                appendMessage(refused);
        }
    };
    if (setPasswordOn)
        save_part(newPasswordVerified, &manage_account::settings_writePassword, QStringLiteral("password"));
    if (setSecurityQAOn)
        save_part(securityQAComplete, &manage_account::settings_writeSecurityQ, QStringLiteral("security Q&A"));

    if (!saved)
        appendMessage(QStringLiteral(">> Nothing to save"));
    // The window geometry is stored on every Save, whether or not a part was written.
    settings_writeMain();
}

void manage_account::on_pushButton_close_clicked()
{
    // Close stores the geometry only. Edits that were not saved are not written.
    settings_writeMain();
    close();
}
