// The main window offscreen: default settings, first installation, the database check, page
// sizes, quitting, and the update and news outcomes it shows.

#include "shell/UpdateManager.h"
#include "foundation/global.h"
#include "shell/mainwindow.h"
#include "dbtools/dbmanager.h"
#include "dialog_gates_script.h"
#include "tovu_test.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QMenu>

namespace {

// Gives the stored size entry of the array, which is 0 when the array is absent. It does not count
// the entries, so leftovers beyond the size go unnoticed here.
int arraySize(const QString &group, const QString &array)
{
    QSettings s;
    s.beginGroup(group);
    const int n = s.beginReadArray(array);
    s.endArray();
    return n;
}

// The index i starts at 0, while QSettings numbers the stored keys from 1: i = 0 reads
// "array/1/key". A missing entry comes back as an empty string.
QString arrayValue(const QString &group, const QString &array, int i, const QString &key)
{
    QSettings s;
    s.beginGroup(group);
    s.beginReadArray(array);
    s.setArrayIndex(i);
    return s.value(key).toString();
}

// Writes n entries with the same value and the size n. Entries of a longer array stored earlier
// stay in the settings, since nothing is removed first.
void writeArray(const QString &group, const QString &array, int n, const QString &key, const QString &value)
{
    QSettings s;
    s.beginGroup(group);
    s.beginWriteArray(array, n);
    for (int i = 0; i < n; ++i) {
        s.setArrayIndex(i);
        s.setValue(key, value);
    }
    s.endArray();
}

// Points the selected database type at file (which may not exist).
void selectDatabase(const QString &file)
{
    // All four types get the same file, so the outcome does not hinge on which one is selected.
    // Index 2 is the third entry, stored under the number 3.
    writeArray("DB", "file_DBTypes", 4, "file", file);
    QSettings().setValue("DB/dbtype_index", 2);
}

// The boxes of one kind that the gates answered.
QList<dialog_gates_script::shown> boxes_of(const dialog_gates_script &gates, dialog_gates::icon kind)
{
    QList<dialog_gates_script::shown> out;
    for (const auto &b : gates.boxes)
        if (b.kind == kind)
            out << b;
    return out;
}

// The search by object name goes through all descendants, including pages not on show. It gives
// null for an unknown name, and the callers use the result unchecked, so a renamed widget crashes
// the test.
QPushButton *button(MainWindow &w, const char *name) { return w.findChild<QPushButton *>(name); }
QTextBrowser *pane(MainWindow &w) { return w.findChild<QTextBrowser *>("textBrowser_Messages"); }
QWidget *currentPage(MainWindow &w) { return w.findChild<QStackedWidget *>("stackedWidget")->currentWidget(); }

// Writes a document for the update check and returns its address.
QString writeDocument(QTemporaryDir &dir, const QString &name, const QByteArray &body)
{
    // An existing document of that name is replaced. The file is closed when the function returns,
    // so the body is complete before anyone follows the address; dir must outlive that use, as it
    // deletes its content.
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(body);
    return QUrl::fromLocalFile(file.fileName()).toString();
}

} // namespace

// Each test stores its settings, then creates the dialog_gates_script, then the MainWindow. The
// order matters: the window reads settings while it is built, and the gates must be in place
// before it can ask anything. Being declared first, the gates also outlive the window.
class TestMainWindow : public QObject
{
    Q_OBJECT

    QTemporaryFile database; // stands for an installed reference database
    QTemporaryDir program;   // the program's folder, where "DBSET" is installed

private slots:
    void initTestCase()
    {
        dbmanager::set_program_folder(program.path());
        // A QTemporaryFile has no file name until it is opened. It stays open for the whole run
        // and is deleted with the test object, so each test can select it by path.
        QVERIFY(database.open());
        database.write("SQLite format 3");
        // Without the flush the bytes could still sit in the buffer, and a reader opening the file
        // by its path would find it empty.
        database.flush();
    }

    void init()
    {
        // Runs before every row, so an installation recorded by one row cannot hide the installer
        // from the next. The clearing has to come before the two addresses are set, or it would
        // remove them.
        QSettings().clear();
        // No start-up check may reach the network from a test.
        QSettings().setValue("UPDATE/urlUpdate", "file:///nonexistent/tovueq-update.json");
        QSettings().setValue("UPDATE/urlNews", "file:///nonexistent/tovueq-news.json");
    }

    void default_arrays_data()
    {
        QTest::addColumn<int>("stored"); // entries stored before the start, -1 for none
        QTest::addColumn<bool>("rewritten");
        // The number of entries decides: three and five are both replaced by the defaults, and
        // exactly four are kept with the user's values.
        QTest::newRow("none") << -1 << true;
        QTest::newRow("three") << 3 << true;
        QTest::newRow("four kept") << 4 << false;
        QTest::newRow("five") << 5 << true;
    }

    void default_arrays()
    {
        QFETCH(int, stored);
        QFETCH(bool, rewritten);
        if (stored >= 0) {
            writeArray("DB", "file_DBTypes", stored, "file", "mine.db");
            writeArray("DBParser", "file_types", stored, "file_source", "mine.dat");
        }
        // The list of type labels is stored with five stale entries in every row, even where the
        // other arrays are kept. It must come out with four entries and the labels of global().
        writeArray("DEFAULT", "DBTypes", 5, "aDBType", "stale");

        dialog_gates_script gates;
        MainWindow w;

        const QList<QString> labels = global().dbtypes_list();
        QCOMPARE(arraySize("DEFAULT", "DBTypes"), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(arrayValue("DEFAULT", "DBTypes", i, "aDBType"), labels.at(i));
        // A stale fifth entry does not survive the rewrite.
        QVERIFY(!QSettings().contains("DEFAULT/DBTypes/5/aDBType"));

        QCOMPARE(arraySize("DB", "file_DBTypes"), 4);
        QCOMPARE(arraySize("DBParser", "file_types"), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(arrayValue("DB", "file_DBTypes", i, "file"),
                     rewritten ? QString("reference database file not set") : QString("mine.db"));
            QCOMPARE(arrayValue("DBParser", "file_types", i, "file_source"),
                     rewritten ? QString("source database file not set") : QString("mine.dat"));
            // The kept row stored no more than the file and file_source keys, so the other
            // defaults can be expected after a rewrite only. The dbtype_enum of an entry equals
            // its index, 0 to 3.
            if (rewritten) {
                QCOMPARE(arrayValue("DB", "file_DBTypes", i, "user"), QString("user database file not set"));
                QCOMPARE(arrayValue("DBParser", "file_types", i, "file_target"), QString("output database file not set"));
                QCOMPARE(arrayValue("DBParser", "file_types", i, "dbtype_enum").toInt(), i);
            }
        }
    }

    void first_install_record_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<bool>("recorded");
        // The clicks are made in order inside the installer: skipping the database leads to step
        // 2, and OK there ends it. Stopping at either step must leave no record, so that the
        // installer comes back.
        QTest::newRow("skip then OK") << QStringList{"pushButton_setDB_skip", "pushButton_continue"} << true;
        QTest::newRow("closed in step 2") << QStringList{"pushButton_setDB_skip"} << false;
        QTest::newRow("closed in step 1") << QStringList{} << false;
    }

    void first_install_record()
    {
        QFETCH(QStringList, clicks);
        QFETCH(bool, recorded);
        selectDatabase(database.fileName());
        dialog_gates_script gates;
        // Plays the row's clicks, then closes the dialog as a user would if they did not accept
        // it. Without the reject, the rows that stop early would leave the dialog open.
        gates.onDialog = [&](QDialog *d) {
            dialog_gates_script::clicks(clicks)(d);
            if (d->result() != QDialog::Accepted)
                d->reject();
            return d->result();
        };
        MainWindow w;
        w.firstInstall_patch();
        QCOMPARE(gates.dialogs, QStringList{"install_check"});

        global gl;
        QSettings s;
        // An absent value reads as an empty string, so the rows without a record compare against
        // one. The version values are checked only where the record was written.
        QCOMPARE(s.value("TOVU.EQ/tovutype").toString(), recorded ? QString("tovu.eq") : QString());
        if (recorded) {
            QCOMPARE(s.value("TOVU.EQ/versionTovu").toString(), QString("1.0.3"));
            QCOMPARE(s.value("TOVU.EQ/tagCompilation").toInt(), gl.tag_compilation());
            QCOMPARE(s.value("TOVU.EQ/versionDB").toString(), QString("vdb.1.0.3"));
            QCOMPARE(s.value("TOVU.EQ/formatJSDB").toString(), QString("jsdb.260801"));
        }

        // Once recorded, the installer is not shown again.
        MainWindow again;
        again.firstInstall_patch();
        // Both windows report to the same gates, so the count is a total: 1 when the first run was
        // recorded, 2 when the second window had to show the installer again.
        QCOMPARE(gates.dialogs.size(), recorded ? 1 : 2);
    }

    void database_check_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("answerYes");
        QTest::newRow("present: no question") << true << false;
        QTest::newRow("missing, NO") << false << false;
        QTest::newRow("missing, YES") << false << true;
    }

    void database_check()
    {
        QFETCH(bool, present);
        QFETCH(bool, answerYes);
        selectDatabase(present ? database.fileName() : QStringLiteral("/nonexistent/db.db"));
        // Marks the program as already installed, so firstInstall_patch() goes to the database
        // check instead of the installer.
        QSettings().setValue("TOVU.EQ/tovutype", "tovu.eq");
        dialog_gates_script gates;
        // The answer is the index of the button: 0 is YES and 1 is NO.
        gates.default_answer = answerYes ? 0 : 1;
        MainWindow w;
        w.firstInstall_patch();

        // The question carries no icon while the warning does, which is how the two are told
        // apart: one question when the file is missing, none when it is there.
        QCOMPARE(boxes_of(gates, dialog_gates::icon::none).size(), present ? 0 : 1);
        // Speciation is enabled exactly when the selected database is there after the check.
        QSettings s;
        s.beginGroup("DB");
        // Read again from the settings, because answering YES may install the defaults and select
        // another type than the 2 set above.
        const int type = s.value("dbtype_index").toInt();
        s.beginReadArray("file_DBTypes");
        s.setArrayIndex(type);
        const QString file = s.value("file").toString();
        // Whether YES can install anything depends on the data the program was built with. The
        // test therefore takes the outcome from the disk and checks that button and warning agree
        // with it, rather than expecting success.
        const bool installed = QFileInfo(file).isFile();
        s.endArray();
        QCOMPARE(button(w, "pushButton_Speciation")->isEnabled(), installed);
        QCOMPARE(boxes_of(gates, dialog_gates::icon::warning).size(), installed ? 0 : 1);
        if (!answerYes && !present)
            QVERIFY(!installed);
        if (answerYes && installed) {
            QCOMPARE(type, 3); // installed last
            QCOMPARE(file, program.filePath("DBSET/db-EQ3v1996-ymp.db"));
        }
    }

    // A program built without the data: the installer's Set Database and the database check
    // both name the missing defaults and why, where the user reads.
    void without_defaults_the_installer_and_check_say_why_data()
    {
        // The installer row also answers NO, because closing the installer is followed by the
        // database check, whose question needs an answer as well.
        QTest::addColumn<bool>("installer");
        QTest::addColumn<int>("answer");
        QTest::newRow("installer, Set Database") << true << 1;
        QTest::newRow("check, YES") << false << 0;
        QTest::newRow("check, NO") << false << 1;
    }

    void without_defaults_the_installer_and_check_say_why()
    {
        QFETCH(bool, installer);
        QFETCH(int, answer);
        // An empty folder in place of the resources stands for a build without data. The guard
        // below undoes this in its destructor, since a failing QVERIFY or QCOMPARE returns at once
        // and would otherwise leave the empty folder set for later tests.
        QTemporaryDir empty;
        dbmanager::set_resource_folder(empty.path() + "/");
        struct moved_back
        {
            ~moved_back() { dbmanager::set_resource_folder(QString()); }
        } back;
        selectDatabase(QStringLiteral("/nonexistent/db.db"));
        if (!installer)
            QSettings().setValue("TOVU.EQ/tovutype", "tovu.eq");
        dialog_gates_script gates;
        gates.default_answer = answer;
        QString installerText;
        gates.onDialog = [&](QDialog *d) {
            dialog_gates_script::clicks({"pushButton_setDB"})(d);
            // The message is read after the click on Set Database, which puts the reason there,
            // and before the dialog is closed.
            installerText = d->findChild<QTextEdit *>("textEdit_installMsg")->toPlainText();
            d->reject();
            return d->result();
        };
        MainWindow w;
        w.firstInstall_patch();

        const QString why = "This program holds no default database db-EQ3v1996-cmp.db, db-EQ3v1996-geo.db, "
                            "db-EQ3v1996-sup.db, db-EQ3v1996-ymp.db: it was built without the EQ3/6 data0 "
                            "files, so they cannot be installed. Choose a reference database in the Database "
                            "Manager.";
        if (installer) {
            QVERIFY2(installerText.startsWith(why + "\n\nIt is not necessary to set up a user account"),
                     qPrintable(installerText));
        }
        const auto warnings = boxes_of(gates, dialog_gates::icon::warning);
        // Every row ends with exactly one warning, the installer row included. A failed comparison
        // returns here, so first() below is not called on an empty list.
        QCOMPARE(warnings.size(), 1);
        QCOMPARE(warnings.first().text,
                 "Use Database Manager to set databases and their locations before starting simulations.\n\n" + why);
        QVERIFY(!button(w, "pushButton_Speciation")->isEnabled());
    }

    void page_sizes_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QSize>("size");
        // The rows of this screen; on another screen all rows, which then say why they skip.
        QList<QSize> screens{QSize(1920, 1080), QSize(1366, 768)};
        if (screens.contains(QGuiApplication::primaryScreen()->size()))
            screens = {QGuiApplication::primaryScreen()->size()};
        // Worked through for the set-up page: 90 % of 1080 is 972, less 50 gives 922; 90 % of 768
        // is 691.2, cut to 691, less 50 gives 641. The other pages have the same size on both
        // screens.
        for (const QSize screen : std::as_const(screens)) {
            const QString tag = QStringLiteral("%1x%2 ").arg(screen.width()).arg(screen.height());
            QTest::newRow(qPrintable(tag + "login")) << screen << "login" << QSize(580, 680);
            QTest::newRow(qPrintable(tag + "main menu")) << screen << "main" << QSize(700, 540);
            QTest::newRow(qPrintable(tag + "project page")) << screen << "project" << QSize(800, 540);
            QTest::newRow(qPrintable(tag + "launcher")) << screen << "launcher" << QSize(800, 540);
            // 90 % of the height less 50 while below 1028.
            QTest::newRow(qPrintable(tag + "set-up page")) << screen << "setup"
                                                            << QSize(1028, screen.height() == 1080 ? 922 : 641);
        }
    }

    void page_sizes()
    {
        QFETCH(QSize, screen);
        QFETCH(QString, page);
        QFETCH(QSize, size);
        if (QGuiApplication::primaryScreen()->size() != screen)
            QSKIP("row for another screen size");
        selectDatabase(database.fileName());
        dialog_gates_script gates;
        MainWindow w;
        w.show();
        // "login" has no branch, as the window opens on that page. The window is shown before the
        // page changes because isVisible() is false for any child of a hidden window, and the tool
        // bar check would then fail on the main menu.
        if (page == "main")
            w.login_verified();
        else if (page == "project")
            w.on_pushButton_Speciation_clicked();
        else if (page == "launcher")
            w.on_pushButton_Batch_clicked();
        else if (page == "setup")
            w.simfile_setup();
        QCOMPARE(w.size(), size);
        QCOMPARE(w.findChild<QToolBar *>("toolBar")->isVisible(), page == "main");
    }

    void quit_and_exit_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("writes");
        QTest::addColumn<int>("quits");
        // The three ways differ on purpose: the button saves the window and quits, the menu entry
        // quits without saving, and the exit saves but keeps the program running.
        QTest::newRow("Quit button") << "button" << true << 1;
        QTest::newRow("Files menu Quit") << "menu" << false << 1;
        QTest::newRow("Exit to Login") << "exit" << true << 0;
    }

    void quit_and_exit()
    {
        QFETCH(QString, how);
        QFETCH(bool, writes);
        QFETCH(int, quits);
        selectDatabase(database.fileName());
        dialog_gates_script gates;
        MainWindow w;
        w.show();
        w.login_verified();
        if (how == "button")
            button(w, "pushButton_MWQuit")->click();
        else if (how == "menu")
            w.on_actionQuit_triggered();
        else
            button(w, "pushButton_Exit")->click();

        // The gates count the request to quit, so the process goes on and the settings can be
        // examined afterwards.
        QCOMPARE(gates.quits, quits);
        QSettings s;
        // The six values are written together or not at all.
        for (const char *key : {"geometry", "windowState", "wx", "wy", "width", "height"})
            QCOMPARE(s.contains(QStringLiteral("WINDOW_MAIN/") + key), writes);
        // 700 is the width of the main menu. In the exit row the window has shrunk to the login
        // page's 580 by now, so this also proves that the size is saved before the page changes.
        if (writes)
            QCOMPARE(s.value("WINDOW_MAIN/width").toInt(), 700);
        if (how == "exit") {
            QCOMPARE(currentPage(w)->metaObject()->className(), "login_page");
            QVERIFY(!w.findChild<QToolBar *>("toolBar")->isVisible());
            QCOMPARE(w.size(), QSize(580, 680));
        }
    }

    void tool_bar_menus()
    {
        selectDatabase(database.fileName());
        dialog_gates_script gates;
        MainWindow w;
        QStringList buttons, disabled;
        // Buttons without a menu are passed over. The two lists compare text and order exactly,
        // down to the two blanks after "Files", so adding, moving or disabling an entry means
        // changing them.
        for (QToolButton *b : w.findChild<QToolBar *>("toolBar")->findChildren<QToolButton *>()) {
            if (!b->menu())
                continue;
            QCOMPARE(b->popupMode(), QToolButton::InstantPopup);
            buttons << b->text();
            for (QAction *a : b->menu()->actions())
                if (!a->isEnabled())
                    disabled << a->text();
        }
        QCOMPARE(buttons, (QStringList{"Files  ", "Utilities", "Settings", "Help/Docs"}));
        QCOMPARE(disabled, (QStringList{"-----------------", "Display", "Control Parameters"}));
    }

    void shortcuts_data()
    {
        QTest::addColumn<bool>("onMainMenu");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("quits");
        QTest::addColumn<bool>("writes");
        QTest::addColumn<QString>("pageAfter");
        // Ctrl+Q behaves like Quit in the Files menu and Ctrl+W like the Exit button. The main
        // menu is a plain QWidget inside the stack, hence its class name in the last column.
        QTest::newRow("Ctrl+Q quits without writing") << true << "Ctrl+Q" << 1 << false << "QWidget";
        QTest::newRow("Ctrl+W exits to login and writes") << true << "Ctrl+W" << 0 << true << "login_page";
        QTest::newRow("no shortcut on the login page") << false << "Ctrl+Q" << 0 << false << "login_page";
    }

    void shortcuts()
    {
        QFETCH(bool, onMainMenu);
        QFETCH(QString, keys);
        QFETCH(int, quits);
        QFETCH(bool, writes);
        QFETCH(QString, pageAfter);
        selectDatabase(database.fileName());
        dialog_gates_script gates;
        MainWindow w;
        w.show();
        // Shortcuts reach only the active window, so keys sent before activation would be lost.
        // For the login row the wait matters too: there nothing may happen, and an inactive window
        // would pass for the wrong reason.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        if (onMainMenu)
            w.login_verified();
        const QKeySequence sequence(keys);
        QTest::keySequence(&w, sequence);
        QCOMPARE(gates.quits, quits);
        QCOMPARE(QSettings().contains("WINDOW_MAIN/geometry"), writes);
        QCOMPARE(currentPage(w)->metaObject()->className(), qPrintable(pageAfter));
    }

    void update_and_news_shown_data()
    {
        QTest::addColumn<QByteArray>("manifest");
        QTest::addColumn<bool>("download");
        QTest::addColumn<QStringList>("offers");
        QTest::addColumn<QList<QUrl>>("opened");
        // Both manifests offer a newer version and differ in the scheme of the download address.
        // With http the offer is still made, but agreeing to it opens nothing.
        const QByteArray https = "{\"version\": \"1.0.4\", \"urldownload\": \"https://www.corvane.example/download\"}";
        const QByteArray http = "{\"version\": \"1.0.4\", \"urldownload\": \"http://www.corvane.example/download\"}";
        QTest::newRow("newer, later") << https << false << QStringList{"1.0.4"} << QList<QUrl>{};
        QTest::newRow("newer, download") << https << true << QStringList{"1.0.4"}
                                         << QList<QUrl>{QUrl("https://www.corvane.example/download")};
        QTest::newRow("newer, http download refused") << http << true << QStringList{"1.0.4"} << QList<QUrl>{};
        QTest::newRow("same version shows nothing") << QByteArray("{\"version\": \"1.0.3\"}") << true << QStringList{}
                                                    << QList<QUrl>{};
    }

    void update_and_news_shown()
    {
        QFETCH(QByteArray, manifest);
        QFETCH(bool, download);
        QFETCH(QStringList, offers);
        QFETCH(QList<QUrl>, opened);

        QTemporaryDir dir;
        // The item is dated one day before the run, in the form yyyyMMddHH that the feed uses as a
        // number, so it stays recent whenever the test runs. The item from 2001 has to be left out
        // for its age.
        const QString recent = QDateTime::currentDateTime().addDays(-1).toString("yyyyMMddHH");
        const QByteArray news = "{\"newsitems\": [ {\"timecode\": " + recent.toLatin1() + ", \"newsdate\": \"yesterday\", \"title\": \"<b>Bold</b> & co\", \"remark\": \"<a href=\\\"javascript:run()\\\">click</a> <img src=x> see https://www.corvane.example/news\"}, {\"timecode\": 2001010100, \"title\": \"Old news\", \"remark\": \"gone\"}]}";
        // Replaces the addresses set by init(). This has to happen before the window is built,
        // since its own start-up check fetches both documents.
        QSettings().setValue("UPDATE/urlUpdate", writeDocument(dir, "tovueq-update.json", manifest));
        QSettings().setValue("UPDATE/urlNews", writeDocument(dir, "tovueq-news.json", news));
        selectDatabase(database.fileName());

        // The documents are local files, which the manager takes only while this static switch is
        // on. It is turned on before the window starts its check and off again once news and
        // update have both arrived.
        UpdateManager::setAllowLocalForTesting(true);
        dialog_gates_script gates;
        gates.default_answer = download ? 0 : 1;
        MainWindow w;
        // The spy can be attached only once the window exists, so the count of 1 relies on the
        // check finishing later, in the event loop, and not inside the constructor.
        QSignalSpy updateDone(w.updateManager(), &UpdateManager::updateCheckFinished);
        QTRY_VERIFY(pane(w)->toPlainText().contains("Tovu News & Updates"));
        QTRY_COMPARE(updateDone.size(), 1);
        UpdateManager::setAllowLocalForTesting(false);

        QStringList offered;
        for (const auto &b : boxes_of(gates, dialog_gates::icon::information))
            if (b.title == "Tovu Update Available")
                offered << b.text.section(' ', 2, 2);
        QCOMPARE(offered, offers);
        QCOMPARE(gates.opened, opened);

        // Markup of the feed is shown as text, never obeyed; only the https address is a link.
        const QString text = pane(w)->toPlainText();
        QVERIFY(text.contains("<b>Bold</b> & co"));
        QVERIFY(text.contains("<a href=\"javascript:run()\">click</a> <img src=x>"));
        QVERIFY(!text.contains("Old news"));
        const QString html = pane(w)->toHtml();
        // The markup shown as text has its quotation marks escaped in the HTML, so a plain quote
        // after "href=" can come only from a real link.
        QVERIFY(!html.contains("href=\"javascript"));
        QVERIFY(html.contains("href=\"https://www.corvane.example/news\""));
        // The same version leaves the pane without an update line at start.
        QVERIFY(!text.contains("** Update check"));
    }

    void one_web_address_data()
    {
        QTest::addColumn<QString>("stored"); // the setting, empty for none
        QTest::addColumn<QString>("host");
        QTest::newRow("built in") << "" << "www.corvane.example";
        QTest::newRow("from the settings") << "https://tovu.example.org" << "tovu.example.org";
    }

    // The login page and the main menu name the maker's site alike: the settings' address.
    void one_web_address()
    {
        QFETCH(QString, stored);
        QFETCH(QString, host);
        // The built-in row leaves the key unset, so the window falls back to its own address. A
        // stored one must be there before the window fills its labels.
        if (!stored.isEmpty())
            QSettings().setValue("UPDATE/urlSite", stored);
        selectDatabase(database.fileName());
        dialog_gates_script gates;
        MainWindow w;
        QCOMPARE(w.findChild<QLabel *>("label_www")->text(), host);
        const QString menu = w.findChild<QLabel *>("label_url_corvane")->text();
        QVERIFY2(menu.contains(">" + host + "<"), qPrintable(menu));
        QVERIFY(w.findChild<QLabel *>("label_url_tovueq")->text().contains(host + "/download"));
    }

    void pane_links_data()
    {
        QTest::addColumn<QUrl>("link");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << QUrl("https://www.corvane.example/news") << true;
        QTest::newRow("http") << QUrl("http://www.corvane.example/news") << false;
        QTest::newRow("javascript") << QUrl("javascript:run()") << false;
        QTest::newRow("file") << QUrl("file:///nonexistent/notes.html") << false;
    }

    void pane_links()
    {
        QFETCH(QUrl, link);
        QFETCH(bool, opened);
        selectDatabase(database.fileName());
        dialog_gates_script gates;
        MainWindow w;
        // Emitting the signal stands for a click on a link, so the window need not be shown nor
        // the pane contain the address. Of the four schemes only https is passed on to be opened.
        emit pane(w)->anchorClicked(link);
        QCOMPARE(gates.opened, opened ? QList<QUrl>{link} : QList<QUrl>{});
    }

    void requested_check_reports_in_pane_data()
    {
        QTest::addColumn<QByteArray>("manifest");
        QTest::addColumn<QString>("line");
        // The lines are compared letter for letter with the pane, so a change of wording there has
        // to be made here too. None of the manifests offers a newer version: 1.0 counts as older
        // than the running 1.0.3, and the added markup does not change that.
        QTest::newRow("current") << QByteArray("{\"version\": \"1.0.3\"}") << "** Update check: Tovu 1.0.3 is the current verion";
        QTest::newRow("newer build") << QByteArray("{\"version\": \"1.0\"}")
                                     << "** Update check: this build is newer than the currently published version (1.0)";
        QTest::newRow("markup in version") << QByteArray("{\"version\": \"1.0<b>x</b>\"}")
                                           << "** Update check: this build is newer than the currently published version (1.0<b>x</b>)";
        QTest::newRow("failed") << QByteArray("not json") << "** Update Check: unable to check for updates";
    }

    void requested_check_reports_in_pane()
    {
        QFETCH(QByteArray, manifest);
        QFETCH(QString, line);
        QTemporaryDir dir;
        selectDatabase(database.fileName());
        dialog_gates_script gates;
        MainWindow w;
        // Turned on after the window is built, unlike in update_and_news_shown, as only the
        // requested check is to read a local document. Its address goes straight to the manager
        // instead of through the settings.
        UpdateManager::setAllowLocalForTesting(true);
        w.updateManager()->setUpdateUrl(QUrl(writeDocument(dir, "tovueq-update.json", manifest)));
        w.checkForUpdates();
        // The check runs in the event loop, so the pane is polled until the line appears or the
        // time runs out. Reading it as plain text shows that markup in the version arrives as
        // literal characters.
        QTRY_VERIFY(pane(w)->toPlainText().contains(line));
        UpdateManager::setAllowLocalForTesting(false);
    }
};

TOVU_TEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
