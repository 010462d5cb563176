// The login page and the account dialog against a stored account: sign-in, the clue and the
// reset panel after repeated failures, the security answer, Reset Login, the create panel,
// and the dialog that needs the current password for every change.

#include "shell/account/account_store.h"
#include "dialog_gates_script.h"
#include "shell/account/login_page.h"
#include "shell/account/manage_account.h"
#include "tovu_test.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTextEdit>

namespace {

// Every log line written while it lives.
struct log_capture
{
    // A Qt message handler is a plain function that gets no user pointer, so the lines it collects
    // have to be static. They belong to the type, not to one capture, and stay readable until the
    // next capture clears them.
    static inline QStringList lines;
    QtMessageHandler previous;
    // The handler is installed in the initialiser, before the body clears the list, so lines left
    // by an earlier capture are dropped and collecting starts from empty.
    log_capture() : previous(qInstallMessageHandler(handler)) { lines.clear(); }
    // Puts back the handler found at construction. Captures that overlap must therefore end in the
    // reverse of the order they began.
    ~log_capture() { qInstallMessageHandler(previous); }
    // The previous handler is not called, so messages do not reach the usual output while a
    // capture lives. That includes the text of a qFatal() from child().
    static void handler(QtMsgType, const QMessageLogContext &, const QString &msg) { lines << msg; }
};

const QString user = QStringLiteral("ada");
const QString password = QStringLiteral("Lovelace1815");
const QString clue = QStringLiteral("her father's name");

// The unsalted stored form: 64 lower-case hex digits over the UTF-8 bytes. The same text gives the
// same digest each time, so it can serve both as a stored value and as something typed.
QString sha256Hex(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// An enabled account; the password and the answer in the given stored forms.
void storeAccount(const QString &passwordForm = "salted", const QString &answerForm = "salted",
                  bool saveinfo = false)
{
    // Wipes the whole store first, so a setting a test needs besides the account must be written
    // after this call. The group turns each key below into "LOGIN/...", the path storedKey()
    // reads.
    QSettings s;
    s.clear();
    s.beginGroup("LOGIN");
    s.setValue("loginEnabled", true);
    s.setValue("username", user);
    // Only "older" selects the unsalted digest. Any other text, a misspelt form included, falls
    // through to the salted hash.
    s.setValue("password", passwordForm == "older" ? sha256Hex(password) : account_store::hashPassword(password));
    s.setValue("passwordClue", clue);
    s.setValue("securityQ", "First pet?");
    // The older digest is taken over "rover" in small letters, while the other two forms start
    // from "Rover". An answer in any capitals can match the older form only if it is lowered
    // before it is hashed.
    s.setValue("securityA", answerForm == "older"   ? sha256Hex("rover")
                            : answerForm == "typed" ? QStringLiteral("Rover")
                                                    : account_store::hashAnswer("Rover"));
    s.setValue("saveinfo", saveinfo);
}

// A new QSettings object sees what the page has just written, because objects for the same store
// share their data within a process. A missing key reads as an empty string.
QString storedKey(const QString &key) { return QSettings().value("LOGIN/" + key).toString(); }

// Looks the widget up by object name at any depth. A wrong name or type ends the program and names
// the widget, so callers use the result without a null check.
template <class T> T *child(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qFatal("no child %s", name);
    return c;
}

// Key presses carrying each character, as a keyboard of any script sends them.
void type(QWidget *field, const QString &text)
{
    // The events carry text but no key code, which is enough for a line edit to insert the
    // character and lets Greek letters through. A disabled field ignores them, so typing cannot
    // get round a field the page has locked.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &press);
        QCoreApplication::sendEvent(field, &release);
    }
}

// Types into a field as the user does and ends its editing.
void enter(QLineEdit *field, const QString &text)
{
    // Clearing first makes the new text replace the old instead of following it. Unlike the key
    // events, clear() and the signal below also work on a disabled field.
    field->clear();
    type(field, text);
    // A line edit sends this itself only on Return or when it loses focus, and neither happens
    // here. Without it, code that waits for the end of editing would not run.
    emit field->editingFinished();
}

// QPlainTextEdit has no editingFinished signal, so a focus-out event marks the end of editing
// instead. The text is set in one go, without key events.
void enterClue(QPlainTextEdit *box, const QString &text)
{
    box->setPlainText(text);
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(box, &out);
}

// Panels are compared by object name, so the tests do not depend on the order of the pages in the
// stack.
QString currentPanel(QWidget &page) { return child<QStackedWidget>(page, "stackedWidget")->currentWidget()->objectName(); }
QString message(QWidget &page) { return child<QTextEdit>(page, "textEdit_loginMessage")->toPlainText(); }

// The click does nothing while the button is disabled, so both fields have to be filled first. It
// runs the page's slot before returning, which lets callers check the message and the signals
// straight away.
void signIn(login_page &page, const QString &name, const QString &pw)
{
    enter(child<QLineEdit>(page, "lineEdit_username"), name);
    enter(child<QLineEdit>(page, "lineEdit_password"), pw);
    child<QPushButton>(page, "pushButton_Login")->click();
}

// Six failed sign-ins open the reset panel.
void reachResetPanel(login_page &page)
{
    // The password is typed once and each click sends it again as a new attempt. The user name is
    // not typed, and the wrong password makes the attempts fail whatever name the field holds.
    // Needs a page built on a stored account with login enabled.
    enter(child<QLineEdit>(page, "lineEdit_password"), "wrong");
    for (int i = 0; i < 6; ++i)
        child<QPushButton>(page, "pushButton_Login")->click();
}

} // namespace

// Qt Test calls init() before each test and before each row of a data-driven test, so they all
// begin with empty settings. Tests that need an account store it before they build the page or
// dialog.
class test_account_pages : public QObject
{
    Q_OBJECT

private slots:
    // The work factor only slows these pages down; the digest's own tests keep the real one.
    void initTestCase() { account_store::setIterations(1000); }
    void init() { QSettings().clear(); }

    // With no account stored, the login button becomes a plain start button: one click reports a
    // verified login although nothing was typed.
    void first_start_offers_start()
    {
        login_page page;
        page.show();
        auto *login = child<QPushButton>(page, "pushButton_Login");
        QCOMPARE(login->text(), QStringLiteral("Start"));
        QVERIFY(login->isEnabled());
        QVERIFY(!child<QLineEdit>(page, "lineEdit_username")->isEnabled());
        // isVisible() is true only once the window itself is shown, which is why the tests that
        // check visibility call show() first.
        QVERIFY(child<QPushButton>(page, "pushButton_loginCreate")->isVisible());
        QCOMPARE(message(page), QStringLiteral("LOGIN DISABLED\nproceed using the START button"));
        // A spy counts only what is emitted after it is made, so it has to stand before the click.
        QSignalSpy verified(&page, &login_page::signal_login_verified);
        login->click();
        QCOMPARE(verified.count(), 1);
    }

    void sign_in_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("salted digest") << "salted" << user << password << "LOGIN SUCCESSFUL";
        QTest::newRow("older digest") << "older" << user << password << "LOGIN SUCCESSFUL";
        // The name is compared with its capitals: "Ada" does not match the stored "ada". The
        // security answer, by contrast, is accepted in any capitals.
        QTest::newRow("user name in other capitals")
            << "salted" << "Ada" << password << "LOGIN ERROR :\n  incorrect username\n  attempt : 1";
        QTest::newRow("password in other capitals")
            << "salted" << user << "lovelace1815" << "LOGIN ERROR :\n  incorrect password\n  attempt : 1";
        // Both faults are listed in one message and count as a single attempt.
        QTest::newRow("both wrong")
            << "older" << "bob" << "x" << "LOGIN ERROR :\n  incorrect username\n  incorrect password\n  attempt : 1";
        // Here the typed text equals the stored text exactly. It must still fail, because the
        // typed entry is hashed before it is compared and the digest of a digest is a different
        // value.
        QTest::newRow("older digest typed as the password")
            << "older" << user << sha256Hex(password) << "LOGIN ERROR :\n  incorrect password\n  attempt : 1";
    }
    void sign_in()
    {
        QFETCH(QString, form);
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        storeAccount(form);
        login_page page;
        page.show();
        QCOMPARE(child<QPushButton>(page, "pushButton_Login")->text(), QStringLiteral("Login"));
        // Nothing has been typed yet, so the button starts disabled. The click in signIn() counts
        // only because filling the fields enables it.
        QVERIFY(!child<QPushButton>(page, "pushButton_Login")->isEnabled());
        QSignalSpy verified(&page, &login_page::signal_login_verified);
        QSignalSpy failed(&page, &login_page::signal_login_failed);

        signIn(page, name, typed);

        QCOMPARE(message(page), shown);
        // The expected message decides the other checks. For a row with the older form, a right
        // sign-in must leave nothing to rehash, while a failed one must leave the older digest in
        // place.
        const bool success = shown == "LOGIN SUCCESSFUL";
        QCOMPARE(verified.count(), success ? 1 : 0);
        QCOMPARE(failed.count(), success ? 0 : 1);
        // A right sign-in leaves the password in the salted form, whatever form it was in.
        QCOMPARE(account_store::needsRehash(storedKey("password")), !success && form == "older");
        // Holds in every row: the rewrite after a right sign-in stores the same password, and a
        // failed entry does not replace it.
        QVERIFY(account_store::verifyPassword(password, storedKey("password")));
    }

    // With saveinfo set, the page fills in the user name but leaves the password empty, so the
    // button stays disabled. What is stored under "password" is a digest, which must not work as a
    // password when typed.
    void stored_digest_is_no_password()
    {
        storeAccount("salted", "salted", true);
        login_page page;
        page.show();
        auto *name = child<QLineEdit>(page, "lineEdit_username");
        auto *pw = child<QLineEdit>(page, "lineEdit_password");
        QVERIFY(child<QCheckBox>(page, "checkBox_saveInfo")->isChecked());
        QCOMPARE(name->text(), user);
        QCOMPARE(pw->text(), QString());
        QVERIFY(!child<QPushButton>(page, "pushButton_Login")->isEnabled());

        QSignalSpy verified(&page, &login_page::signal_login_verified);
        enter(pw, storedKey("password"));
        child<QPushButton>(page, "pushButton_Login")->click();
        QCOMPARE(verified.count(), 0);

        // Return in the password field signs in with what was just typed.
        pw->clear();
        // type() is used instead of enter(), so no editingFinished is sent by hand and the Return
        // key alone has to commit the text and sign in.
        type(pw, password);
        QTest::keyClick(pw, Qt::Key_Return);
        QCOMPARE(verified.count(), 1);
    }

    void clue_and_reset_panel_after_failures()
    {
        storeAccount();
        login_page page;
        page.show();
        enter(child<QLineEdit>(page, "lineEdit_username"), user);
        enter(child<QLineEdit>(page, "lineEdit_password"), "not it");
        const QString clueLines = "\n \nLOGIN CLUE : \n " + clue;
        struct step
        {
            bool clue;
            const char *panel;
        };
        // Entry 0 is attempt 1. The clue appears from attempt 4 on, and attempt 6 opens the reset
        // panel. Attempt 7 shows that leaving that panel does not start the count again: one more
        // failure leads straight back.
        const QList<step> steps{{false, "page0_login"}, {false, "page0_login"}, {false, "page0_login"},
                                {true, "page0_login"},  {true, "page0_login"},  {true, "page2_verifyQA"},
                                {true, "page2_verifyQA"}};
        for (int attempt = 1; attempt <= steps.size(); ++attempt) {
            if (attempt == 7) // back from the reset panel: the next failure leads there again
                child<QPushButton>(page, "pushButton_verifyExit")->click();
            // The login button belongs to this panel, so each attempt has to begin here. It also
            // checks that the exit button before attempt 7 led back.
            QCOMPARE(currentPanel(page), QStringLiteral("page0_login"));
            child<QPushButton>(page, "pushButton_Login")->click();
            const step &want = steps[attempt - 1];
            QCOMPARE(message(page).endsWith(clueLines), want.clue);
            QVERIFY(message(page).contains("  attempt : " + QString::number(attempt)));
            QCOMPARE(currentPanel(page), QString::fromLatin1(want.panel));
        }
    }

    void security_answer_data()
    {
        QTest::addColumn<QString>("form");
        QTest::newRow("salted digest") << "salted";
        QTest::newRow("older digest") << "older";
        QTest::newRow("kept as typed") << "typed";
    }
    void security_answer()
    {
        QFETCH(QString, form);
        // The password stays salted in all rows, so only the form of the stored answer varies.
        storeAccount("salted", form);
        login_page page;
        page.show();
        reachResetPanel(page);
        QCOMPARE(child<QLineEdit>(page, "lineEdit_recordQ")->text(), QStringLiteral("First pet?"));
        auto *answer = child<QLineEdit>(page, "lineEdit_responseA");
        auto *newPassword = child<QLineEdit>(page, "lineEdit_verifyPassword");
        auto *reset = child<QPushButton>(page, "pushButton_resetLogin");

        // Five wrong answers are one short of the limit: the count shows 5, and both the new
        // password field and Reset Login stay disabled.
        for (int i = 0; i < 5; ++i)
            enter(answer, "Rex");
        QCOMPARE(child<QLineEdit>(page, "lineEdit_verifyStatus")->text(), QStringLiteral("incorrect"));
        QCOMPARE(child<QLineEdit>(page, "lineEdit_verifyCount")->text(), QStringLiteral("5"));
        QVERIFY(!newPassword->isEnabled());
        QVERIFY(!reset->isEnabled());

        // These capitals match neither "Rover" nor "rover", so the answer passes only if case is
        // ignored for all three stored forms.
        enter(answer, "rOVER");
        QCOMPARE(child<QLineEdit>(page, "lineEdit_verifyStatus")->text(), QString());
        QCOMPARE(child<QLineEdit>(page, "lineEdit_verifyCount")->text(), QString());
        QCOMPARE(child<QLineEdit>(page, "lineEdit_verifyUsername")->text(), user);
        QVERIFY(newPassword->isEnabled());
        // The answer is stored salted from the first right answer on.
        QVERIFY(!account_store::needsRehash(storedKey("securityA")));
        // Checks that the rewrite kept the answer itself: another spelling still matches the newly
        // stored digest.
        QVERIFY(account_store::verifyAnswer("ROVER", storedKey("securityA")));

        // The count starts again after a right answer; six wrong ones open Reset Login.
        for (int i = 0; i < 5; ++i)
            enter(answer, "Rex");
        // Ten wrong answers have been given in all, but only five since the right one, so Reset
        // Login must still be disabled. The next one is the sixth and enables it.
        QVERIFY(!reset->isEnabled());
        enter(answer, "Rex");
        QVERIFY(reset->isEnabled());
        // The right answer had unlocked this field, and the wrong ones after it lock it again.
        QVERIFY(!newPassword->isEnabled());
    }

    // ruleOk covers the first entry alone, stored the whole save. "Babbage1791" against
    // "Babbage1792" passes the rule yet is not stored, while "Bab1791" fails the rule with its
    // seven characters although both entries agree.
    void reset_password_data()
    {
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("verify");
        QTest::addColumn<bool>("ruleOk");
        QTest::addColumn<bool>("stored");
        QTest::newRow("eight letters and digits, twice") << "Babbage1791" << "Babbage1791" << true << true;
        QTest::newRow("entries differ") << "Babbage1791" << "Babbage1792" << true << false;
        QTest::newRow("seven characters") << "Bab1791" << "Bab1791" << false << false;
        QTest::newRow("punctuation") << "Babbage.1791" << "Babbage.1791" << false << false;
    }
    void reset_password()
    {
        QFETCH(QString, newPassword);
        QFETCH(QString, verify);
        QFETCH(bool, ruleOk);
        QFETCH(bool, stored);
        storeAccount();
        login_page page;
        page.show();
        reachResetPanel(page);
        // The right answer has to come first, because the new password field is disabled until it
        // is given.
        enter(child<QLineEdit>(page, "lineEdit_responseA"), "rover");
        enter(child<QLineEdit>(page, "lineEdit_verifyPassword"), newPassword);
        enter(child<QLineEdit>(page, "lineEdit_verifyPassword_verify"), verify);
        enterClue(child<QPlainTextEdit>(page, "textEdit_verifyClue"), "the engine");
        QCOMPARE(child<QCheckBox>(page, "checkBox_verifyPassword")->isChecked(), ruleOk);
        child<QPushButton>(page, "pushButton_verifySave")->click();
        // Save is refused in the slot itself, not only by a disabled button.
        QMetaObject::invokeMethod(&page, "on_pushButton_verifySave_clicked");

        // These two checks mirror each other: exactly one of the two passwords is valid
        // afterwards. In the rows that store, the slot has run twice by now and the result must
        // still hold.
        QCOMPARE(account_store::verifyPassword(newPassword, storedKey("password")), stored);
        QCOMPARE(account_store::verifyPassword(password, storedKey("password")), !stored);
        // The clue goes with the password. A refused save must not replace the old clue, even
        // though a new one was typed.
        QCOMPARE(storedKey("passwordClue"), stored ? QStringLiteral("the engine") : clue);

        child<QPushButton>(page, "pushButton_verifyExit")->click();
        QSignalSpy verified(&page, &login_page::signal_login_verified);
        signIn(page, user, stored ? newPassword : password);
        QCOMPARE(verified.count(), 1);
    }

    void reset_login_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("Reset") << true;
        QTest::newRow("Cancel") << false;
    }
    void reset_login()
    {
        QFETCH(bool, confirmed);
        storeAccount();
        // This key lies outside the LOGIN group, so the check on the keys below shows that a reset
        // empties all settings and not just the account.
        QSettings().setValue("EULA/code", 20250301);
        dialog_gates_script gates;
        // The answer is the position of the button in the question: 0 is Reset and 1 is Cancel,
        // the order checked below.
        gates.default_answer = confirmed ? 0 : 1;
        login_page page;
        page.show();
        reachResetPanel(page);
        // Six wrong answers enable Reset Login. With fewer, the click below would do nothing and
        // no question would be asked.
        for (int i = 0; i < 6; ++i)
            enter(child<QLineEdit>(page, "lineEdit_responseA"), "Rex");
        // Taken after the failed attempts and just before the click, so the cancelled row compares
        // only what the reset button itself changed.
        const QStringList before = QSettings().allKeys();
        child<QPushButton>(page, "pushButton_resetLogin")->click();

        QCOMPARE(gates.texts(),
                 QStringList{"This will reset all current settings and remove existing database.\n\nReset?"});
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(gates.boxes.value(0).buttons, (QStringList{"Reset", "Cancel"}));
        QCOMPARE(gates.quits, confirmed ? 1 : 0);
        QCOMPARE(QSettings().allKeys(), confirmed ? QStringList() : before);
        if (!confirmed)
            QCOMPARE(currentPanel(page), QStringLiteral("page2_verifyQA"));
    }

    // Each refused row spoils a single entry and leaves the rest valid, so a failure points to one
    // rule.
    void create_account_data()
    {
        QTest::addColumn<bool>("tick");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pw");
        QTest::addColumn<QString>("verify");
        QTest::addColumn<QString>("newClue");
        QTest::addColumn<bool>("stored");
        QTest::newRow("every field set") << true << user << "abcd1234" << "abcd1234" << "abc" << true;
        // Seven Greek letters and a digit make exactly eight characters, so the rule has to accept
        // letters beyond ASCII.
        QTest::newRow("Greek password") << true << user << QString::fromUtf8("αβγδεζη1") << QString::fromUtf8("αβγδεζη1") << "abc" << true;
        QTest::newRow("punctuation in the password") << true << user << "abcd.1234" << "abcd.1234" << "abc" << false;
        QTest::newRow("seven characters") << true << user << "abcd123" << "abcd123" << "abc" << false;
        QTest::newRow("verification differs") << true << user << "abcd1234" << "abcd1243" << "abc" << false;
        QTest::newRow("no user name") << true << "" << "abcd1234" << "abcd1234" << "abc" << false;
        QTest::newRow("no clue") << true << user << "abcd1234" << "abcd1234" << "" << false;
        QTest::newRow("enable box unticked") << false << user << "abcd1234" << "abcd1234" << "abc" << false;
    }
    void create_account()
    {
        QFETCH(bool, tick);
        QFETCH(QString, name);
        QFETCH(QString, pw);
        QFETCH(QString, verify);
        QFETCH(QString, newClue);
        QFETCH(bool, stored);
        login_page page;
        page.show();
        child<QPushButton>(page, "pushButton_loginCreate")->click();
        QCOMPARE(currentPanel(page), QStringLiteral("page1_createUser"));
        // A click toggles the box, which is unticked on an empty store. The row without the tick
        // leaves it that way and must not be saved.
        if (tick)
            child<QCheckBox>(page, "checkBox_loginEnabled")->click();
        enter(child<QLineEdit>(page, "lineEdit_createUsername"), name);
        enter(child<QLineEdit>(page, "lineEdit_createPassword"), pw);
        enter(child<QLineEdit>(page, "lineEdit_createPassword_verify"), verify);
        enterClue(child<QPlainTextEdit>(page, "textEdit_passwordClue"), newClue);
        enter(child<QLineEdit>(page, "lineEdit_securityQuestion"), "First pet?");
        enter(child<QLineEdit>(page, "lineEdit_securityQAnswer"), "Rover");
        // The click covers the ordinary path. The direct call after it reaches the slot even when
        // the button is disabled, so the slot's own checks are tested as well.
        child<QPushButton>(page, "pushButton_createSave")->click();
        QMetaObject::invokeMethod(&page, "on_pushButton_createSave_clicked");

        // No account existed before, so the presence of this key alone tells whether the save went
        // through.
        QCOMPARE(QSettings().contains("LOGIN/password"), stored);
        if (!stored)
            return;
        QCOMPARE(currentPanel(page), QStringLiteral("page0_login"));
        QCOMPARE(message(page), QStringLiteral("LOGIN ENABLED\nenter username and password to proceed"));
        QVERIFY(account_store::verifyPassword(pw, storedKey("password")));
        QVERIFY(account_store::verifyAnswer("rover", storedKey("securityA")));
        QCOMPARE(storedKey("username"), name);
        QCOMPARE(storedKey("passwordClue"), newClue);
        QSignalSpy verified(&page, &login_page::signal_login_verified);
        // Signs in on the same page object, which shows that the page uses the new account without
        // being built again.
        signIn(page, name, pw);
        QCOMPARE(verified.count(), 1);
    }

    void no_password_in_the_log()
    {
        // Eight characters with punctuation, so the save is refused and the refusal messages are
        // covered. The pieces searched for below would also reveal a password logged only in part.
        const QString secret = QStringLiteral("Qz~^Kp7w");
        // Made before the page and the dialog, whose inner scopes end before the check, so
        // messages from building and destroying them are captured too.
        log_capture log;
        {
            login_page page;
            page.show();
            child<QPushButton>(page, "pushButton_loginCreate")->click();
            child<QCheckBox>(page, "checkBox_loginEnabled")->click();
            enter(child<QLineEdit>(page, "lineEdit_createUsername"), user);
            enter(child<QLineEdit>(page, "lineEdit_createPassword"), secret);
            enter(child<QLineEdit>(page, "lineEdit_createPassword_verify"), secret);
            QMetaObject::invokeMethod(&page, "on_pushButton_createSave_clicked");
        }
        {
            manage_account dialog;
            child<QCheckBox>(dialog, "checkBox_setPassword")->click();
            enter(child<QLineEdit>(dialog, "lineEdit_passwordNew"), secret);
            enter(child<QLineEdit>(dialog, "lineEdit_passwordVerify"), secret);
            QMetaObject::invokeMethod(&dialog, "on_pushButton_save_clicked");
        }
        // Without this, an empty log would pass the loop below and prove nothing.
        QVERIFY(!log.lines.isEmpty());
        for (const QString &line : std::as_const(log.lines))
            for (const QString &part : {QStringLiteral("~"), QStringLiteral("^"), QStringLiteral("Qz"), QStringLiteral("Kp7w")})
                QVERIFY2(!line.contains(part), qPrintable(line));
    }

    void dialog_needs_current_password_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("saved");
        // Four kinds of change times three kinds of current password give twelve rows. The wrong
        // one, "Lovelace1814", differs from the right one in its last digit only.
        for (const char *change : {"username", "password", "security", "login"}) {
            const QString c = QString::fromLatin1(change);
            QTest::newRow(qPrintable(c + ", no current password")) << c << "" << false;
            QTest::newRow(qPrintable(c + ", wrong current password")) << c << "Lovelace1814" << false;
            QTest::newRow(qPrintable(c + ", current password")) << c << password << true;
        }
    }
    void dialog_needs_current_password()
    {
        QFETCH(QString, change);
        QFETCH(QString, current);
        QFETCH(bool, saved);
        storeAccount();
        dialog_gates_script gates;
        manage_account dialog;
        dialog.show();
        auto *currentBox = child<QLineEdit>(dialog, "lineEdit_passwordCurrent");
        // The field is shown because a password is stored. dialog_first_password() checks the
        // opposite case.
        QVERIFY(currentBox->isVisible());
        if (!current.isEmpty())
            enter(currentBox, current);

        if (change == "username") {
            enter(child<QLineEdit>(dialog, "lineEdit_usernameCurrent"), "grace");
        } else if (change == "password") {
            child<QCheckBox>(dialog, "checkBox_setPassword")->click();
            enter(child<QLineEdit>(dialog, "lineEdit_passwordNew"), "Babbage1791");
            enter(child<QLineEdit>(dialog, "lineEdit_passwordVerify"), "Babbage1791");
            enterClue(child<QPlainTextEdit>(dialog, "textEdit_passwordClue"), "the engine");
        } else if (change == "security") {
            child<QCheckBox>(dialog, "checkBox_setSecurityQA")->click();
            enter(child<QLineEdit>(dialog, "lineEdit_securityQ"), "Home town?");
            enter(child<QLineEdit>(dialog, "lineEdit_securityA"), "London");
        } else {
            // The stored account has login enabled, so this click unticks the box and the change
            // being tested is switching login off.
            child<QCheckBox>(dialog, "checkBox_loginEnabled")->click();
        }
        // Calls the slot directly, so a refusal has to come from the password check and not from a
        // disabled Save button.
        QMetaObject::invokeMethod(&dialog, "on_pushButton_save_clicked");

        // Read again from the settings after the save, so the checks see what was stored and not
        // what the dialog shows.
        const login_account now = login_account::read();
        if (change == "username") {
            QCOMPARE(now.username, saved ? QStringLiteral("grace") : user);
            // A saved user name brings up exactly one message box, and a refused one brings up
            // none.
            QCOMPARE(gates.boxes.size(), saved ? 1 : 0);
        } else if (change == "password") {
            QCOMPARE(account_store::verifyPassword("Babbage1791", now.password), saved);
            QCOMPARE(now.passwordClue, saved ? QStringLiteral("the engine") : clue);
        } else if (change == "security") {
            QCOMPARE(now.securityQ, saved ? QStringLiteral("Home town?") : QStringLiteral("First pet?"));
            QCOMPARE(account_store::verifyAnswer("london", now.securityA), saved);
        } else {
            QCOMPARE(now.loginEnabled, !saved);
        }
        const QString pane = child<QTextEdit>(dialog, "textEdit_message")->toPlainText();
        // The failure line must appear in every refused row, a missing current password included,
        // and in no saved one.
        QCOMPARE(pane.contains("   password verification failed"), !saved);
    }

    void dialog_first_password_data()
    {
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<bool>("saved");
        QTest::newRow("eight letters and digits") << "abcd1234" << true;
        QTest::newRow("seven characters") << "abcd123" << false;
        QTest::newRow("punctuation") << "abcd-1234" << false;
    }
    void dialog_first_password()
    {
        QFETCH(QString, newPassword);
        QFETCH(bool, saved);
        // Only a user name is stored. It is needed because the dialog will not tick the login box
        // without one, and with no password stored there is no current one to ask for.
        QSettings().setValue("LOGIN/username", user);
        manage_account dialog;
        dialog.show();
        QVERIFY(!child<QLineEdit>(dialog, "lineEdit_passwordCurrent")->isVisible());
        // Enabling login while no password exists also ticks the box for setting one, so the test
        // does not click that box itself.
        child<QCheckBox>(dialog, "checkBox_loginEnabled")->click();
        QVERIFY(child<QCheckBox>(dialog, "checkBox_setPassword")->isChecked());
        enter(child<QLineEdit>(dialog, "lineEdit_passwordNew"), newPassword);
        enter(child<QLineEdit>(dialog, "lineEdit_passwordVerify"), newPassword);
        QMetaObject::invokeMethod(&dialog, "on_pushButton_save_clicked");
        // In the refused rows nothing is stored, so this also checks that an empty stored value
        // does not verify.
        QCOMPARE(account_store::verifyPassword(newPassword, storedKey("password")), saved);
        const QString pane = child<QTextEdit>(dialog, "textEdit_message")->toPlainText();
        QVERIFY(pane.contains(saved ? ">>  New password set" : " #  New password not saved"));
    }

    void dialog_with_nothing_stored()
    {
        manage_account dialog;
        dialog.show();
        QCOMPARE(child<QLabel>(dialog, "label_usernameCurrent_msg")->text(), QStringLiteral("not set"));
        QVERIFY(child<QPushButton>(dialog, "pushButton_setUsername")->isVisible());
        QVERIFY(!child<QPushButton>(dialog, "pushButton_save")->isEnabled());
        // The click would tick the box, but without a user name the dialog unticks it again and
        // says what has to be set first.
        child<QCheckBox>(dialog, "checkBox_loginEnabled")->click();
        QVERIFY(!child<QCheckBox>(dialog, "checkBox_loginEnabled")->isChecked());
        QCOMPARE(child<QTextEdit>(dialog, "textEdit_message")->toPlainText(), QStringLiteral(">>  Set username first"));
        // Save is disabled here, so the slot is called directly. It must report that there is
        // nothing to save and leave no user name behind.
        QMetaObject::invokeMethod(&dialog, "on_pushButton_save_clicked");
        QVERIFY(child<QTextEdit>(dialog, "textEdit_message")->toPlainText().endsWith("----------\n>> Nothing to save"));
        QVERIFY(!QSettings().contains("LOGIN/username"));
    }
};

TOVU_TEST_MAIN(test_account_pages)
#include "test_account_pages.moc"
