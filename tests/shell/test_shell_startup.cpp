// Start-up: the agreement gate, the agreement text and the primary style sheet.

#include "shell/eula_handler.h"
#include "dialog_gates_script.h"
#include "shell/shell_startup.h"
#include "tovu_test.h"

#include <QSettings>
#include <QTextBrowser>

// Runs the start-up steps of the shell and checks what they leave behind: whether the agreement
// gate asks and lets the program go on for a given stored code and answer, which text the
// agreement dialog shows, and whether a style sheet is found and applied. A dialog_gates_script
// answers the dialogs in place of a user and records them, so it has to exist before the gate is
// called. The gate's memory is the "EULA/EULACODE" setting, which init() wipes before each test
// row.
class TestShellStartup : public QObject
{
    Q_OBJECT

private slots:
    void init() { QSettings().clear(); }

    void agreement_gate_data()
    {
        QTest::addColumn<QVariant>("stored");   // stored "EULACODE", invalid for none
        QTest::addColumn<bool>("accept");       // the user's answer, when asked
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("goesOn");
        QTest::addColumn<int>("codeAfter");     // 0 for absent

        QTest::newRow("first start, accepted") << QVariant() << true << true << true << 20250301;
        QTest::newRow("first start, declined") << QVariant() << false << true << false << 0;
        // 20250300 is one less than the required 20250301, so these rows pin the comparison: a
        // code below the limit asks again, while an equal or later one passes unasked.
        QTest::newRow("one below, accepted") << QVariant(20250300) << true << true << true << 20250301;
        QTest::newRow("one below, declined keeps it") << QVariant(20250300) << false << true << false << 20250300;
        QTest::newRow("required code") << QVariant(20250301) << false << false << true << 20250301;
        QTest::newRow("later code") << QVariant(20260915) << false << false << true << 20260915;
        QTest::newRow("not a number") << QVariant(QStringLiteral("accepted")) << true << true << true << 20250301;
    }

    void agreement_gate()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, accept);
        QFETCH(bool, asked);
        QFETCH(bool, goesOn);
        QFETCH(int, codeAfter);
        if (stored.isValid())
            QSettings().setValue("EULA/EULACODE", stored);

        dialog_gates_script gates;
        gates.onDialog = dialog_gates_script::clicks({accept ? "pushButton_accept" : "pushButton_cancel"});
        QCOMPARE(shell_startup::agreement_gate(), goesOn);

        QCOMPARE(gates.dialogs.size(), asked ? 1 : 0);
        QCOMPARE(gates.texts(), goesOn ? QStringList() : QStringList{"Tovu Terminating"});
        QSettings settings;
        // toInt() gives 0 for a missing key as well, so absence is checked with contains() and not
        // by comparing numbers.
        if (codeAfter == 0)
            QVERIFY(!settings.contains("EULA/EULACODE"));
        else
            QCOMPARE(settings.value("EULA/EULACODE").toInt(), codeAfter);
        // Declining writes nothing at all.
        if (!goesOn)
            QCOMPARE(settings.allKeys().size(), stored.isValid() ? 1 : 0);
    }

    void accepted_once_is_not_asked_again()
    {
        dialog_gates_script gates;
        gates.onDialog = dialog_gates_script::clicks({"pushButton_accept"});
        QVERIFY(shell_startup::agreement_gate());
        QVERIFY(shell_startup::agreement_gate());
        QCOMPARE(gates.dialogs.size(), 1);
    }

    void dialog_shows_newest_agreement()
    {
        eula_handler dialog;
        // QtTest fails the test if an announced message does not come, so this also checks which
        // agreement file was picked; it must stand before the call that logs it.
        QTest::ignoreMessage(QtDebugMsg, "EH: qrc last item \"tovu-sp-eula-260915.html\"");
        dialog.set_newCode(20250301);
        QVERIFY(dialog.shownText().contains("15 September 2026"));
        QVERIFY(dialog.findChild<QTextBrowser *>("textBrowser_eula")->isReadOnly());
    }

    void style_sheet()
    {
        auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
        QVERIFY(shell_startup::apply_style_sheet(*app));
        QVERIFY(app->styleSheet().contains("QPushButton"));

        QTest::ignoreMessage(QtDebugMsg, "MAIN: could not locate stylesheet file [  \":/styleSheets/none.qss\"  ]");
        QVERIFY(!shell_startup::apply_style_sheet(*app, ":/styleSheets/none.qss"));
        // The sheet belongs to the whole application, so it is taken off again and does not
        // outlive this test.
        app->setStyleSheet(QString());
    }
};

TOVU_TEST_MAIN(TestShellStartup)
#include "test_shell_startup.moc"
