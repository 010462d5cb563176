// The pages and windows the main window wires together: the set-up page on the project the
// project page loaded, saves with the writer's status, the guide and about windows from every
// menu, the database tools through the dialog seam, the redox quick guide of the element
// browser, and the simulator launcher behind the disabled Batch button.

#include "dbtools/dbmanager.h"
#include "dbtools/dbparse_driver.h"
#include "thermodb/dbreader.h"
#include "dialog_gates_script.h"
#include "docs/doc_about.h"
#include "docs/doc_redoxQG.h"
#include "foundation/global.h"
#include "shell/mainwindow.h"
#include "docs/pdfWindow.h"
#include "plots/plots_driver.h"
#include "foundation/sbatch.h"
#include "setup/setup.h"
#include "setup/setup_add_element.h"
#include "project/simfile.h"
#include "tovu_test.h"
#include "simulator/tovubk_main.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QScreen>
#include <QtMath>
#include <QPdfDocument>
#include <QPdfView>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QSettings>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Drives a real MainWindow by object names, clicks, emitted signals and direct slot calls, then
// checks the current page, the visible windows, the saved files and the settings. Each test first
// writes its database choice to the settings, then creates a dialog_gates_script and then the
// window, so the window starts on that choice and the script, destroyed after it, is there for its
// whole life. The script answers message boxes, file dialogs and modal dialogs and records them
// for the checks. Tests that need a loaded project go through open_on_setup_page(); the others
// name a database file that does not exist.
QString cmp_path() { return QStringLiteral(TOVU_BUILD_DIR "/thermo/db-EQ3v1996-cmp.db"); }
// C, Ca and Cl with one gas and two waters, saved against cmp.
QString project_fixture() { return QStringLiteral(TOVU_TEST_DATA_DIR "/setup/calcite.jsdb"); }

// Every type points at one reference database; the first installation is recorded.
void select_database(const QString &file, int type = 0)
{
    QSettings s;
    s.setValue("TOVU.EQ/tovutype", "tovu.eq");
    s.beginGroup("DB");
    s.setValue("dbtype_index", type);
    // The four entries get the same file, so a test may pick any type from 0 to 3 and still meet
    // the same database; the type is a zero-based index, so 2 is the third one.
    s.beginWriteArray("file_DBTypes", 4);
    for (int i = 0; i < 4; ++i) {
        s.setArrayIndex(i);
        s.setValue("file", file);
        s.setValue("user", file + ".user");
    }
    s.endArray();
    s.endGroup();
    s.sync();
}

// The set-up page sits inside a scroll area, so for that page this returns the QScrollArea and not
// the setup object; the project page is returned as itself.
QWidget *current_page(MainWindow &w) { return w.findChild<QStackedWidget *>("stackedWidget")->currentWidget(); }

// The main window's tool-bar entry with this text.
QAction *tool_entry(MainWindow &w, const QString &text)
{
    // Looks one level deep, at the entries of each button's own menu, and takes the first whose
    // text matches exactly. A null result means that no menu has such an entry.
    for (QToolButton *b : w.findChild<QToolBar *>("toolBar")->findChildren<QToolButton *>())
        if (b->menu())
            for (QAction *a : b->menu()->actions())
                if (a->text() == text)
                    return a;
    return nullptr;
}

// Picks the top-level widgets of type T that are visible. A widget embedded in a page is not
// top-level, and a window that was only hidden is not counted, so the size of the list tells how
// many such windows the user sees.
template <class T>
QList<T *> shown_top_levels()
{
    QList<T *> out;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<T *>(top); t && t->isVisible())
            out << t;
    return out;
}

// Every top-level window on screen.
QList<QWidget *> visible_windows()
{
    QList<QWidget *> out;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible())
            out << top;
    return out;
}

// Gives each window as its class name and its title in quotes, joined by commas, so that a failed
// check names the windows concerned.
QString describe(const QList<QWidget *> &windows)
{
    QStringList names;
    for (QWidget *w : windows)
        names << QString::fromLatin1(w->metaObject()->className()) + " \"" + w->windowTitle() + "\"";
    return names.join(", ");
}

// What the project page shows, field by field.
QStringList project_page_state(simfile *page)
{
    // Each entry is a label, a space and the value, such as "lineEdit_configFile calcite.jsdb", so
    // a test can look for a whole entry with contains(). The message pane must stay the last
    // entry, since the login test reads it with last().
    QStringList out;
    out << "type " + page->findChild<QComboBox *>("comboBox_DBTypes")->currentText();
    for (const char *field : {"lineEdit_configFile", "lineEdit_DBRef", "lineEdit_DBUser"})
        out << QString::fromLatin1(field) + " " + page->findChild<QLineEdit *>(field)->text();
    for (const char *button : {"pushButton_Load"})
        out << QString::fromLatin1(button) + (page->findChild<QPushButton *>(button)->isEnabled() ? " on" : " off");
    out << "pane " + page->findChild<QTextEdit *>("textEdit_Messages")->toPlainText();
    return out;
}

// A file that cannot be opened counts as not holding the text, which the quit test relies on when
// the project's folder has been removed.
bool file_holds(const QString &path, const QByteArray &text)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.readAll().contains(text);
}

// The script records questions and errors in one list; this keeps the errors only, in the order
// they came up.
QStringList critical_texts(const dialog_gates_script &gates)
{
    QStringList out;
    for (const auto &b : gates.boxes)
        if (b.kind == dialog_gates::icon::critical)
            out << b.text;
    return out;
}

} // namespace

// QtTest runs the private slots as tests, so the helper open_on_setup_page() stays above that
// section. The temporary folder is shared by the helper and the tests, and init() replaces it for
// each test row, so a row may destroy it.
class test_shell_wiring : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> tmp;

    // Main menu, Speciation, a copy of the fixture project opened and cmp loaded: the set-up page.
    QString open_on_setup_page(MainWindow &w)
    {
        const QString project = tmp->filePath("calcite.jsdb");
        // QFile::copy() does not overwrite, so a project left from an earlier call has to go
        // first, together with the -bk file beside it. If the copy fails, the result is empty and
        // the window has not been touched.
        QFile::remove(project);
        QFile::remove(project + "-bk");
        if (!QFile::copy(project_fixture(), project))
            return {};
        // The order follows a user's path: the login leads to the main menu, Speciation to the
        // project page, and Load, once a file is open there, to the set-up page.
        w.login_verified();
        w.findChild<QPushButton *>("pushButton_Speciation")->click();
        auto *page = w.findChild<simfile *>();
        page->open_jsdbFile(project);
        page->findChild<QPushButton *>("pushButton_Load")->click();
        return project;
    }

private slots:
    // With Qt's own dialogs instead of the platform's, a run does not depend on the desktop it is
    // started on.
    void initTestCase() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }

    void init()
    {
        // The settings are cleared first, then the update and news sources are pointed at files
        // that do not exist, so that creating a window does not depend on a network. Assigning the
        // new folder deletes the one of the previous row.
        QSettings().clear();
        QSettings().setValue("UPDATE/urlUpdate", "file:///nonexistent/tovueq-update.json");
        QSettings().setValue("UPDATE/urlNews", "file:///nonexistent/tovueq-news.json");
        tmp = std::make_unique<QTemporaryDir>();
    }

    void setup_page_shows_the_loaded_project()
    {
        TOVU_REQUIRE_DATA(TOVU_HAVE_DEFAULT_DBS, QFile::exists(cmp_path()), "the cmp database is not built");
        select_database(cmp_path());
        dialog_gates_script gates;
        MainWindow w;
        QVERIFY(!open_on_setup_page(w).isEmpty());

        auto *area = qobject_cast<QScrollArea *>(current_page(w));
        // If the current page is not a scroll area, the message names the class found, which shows
        // at which page the helper got stuck.
        QVERIFY2(area, current_page(w)->metaObject()->className());
        auto *page = qobject_cast<setup *>(area->widget());
        QVERIFY(page);
        // The set-up page works on the project page's own batch.
        QCOMPARE(page->retrieve_sbatch(), w.findChild<simfile *>()->retrieve_sbatch());
        QStringList elements;
        auto *tree = page->findChild<QTreeWidget *>("treeWidget_elements");
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            elements << tree->topLevelItem(i)->text(0);
        // Checks only that the fixture's three elements are listed; the tree may hold others
        // besides them.
        for (const char *symbol : {"C", "Ca", "Cl"})
            QVERIFY2(elements.contains(symbol), qPrintable(elements.join(' ')));
        QVERIFY(page->findChild<QTableWidget *>("tableWidget_solutes")->rowCount() > 0);
        QVERIFY(page->findChild<QTableWidget *>("tableWidget_rxns")->rowCount() > 0);
        QVERIFY(critical_texts(gates).isEmpty());

        // Close and Load again bind the same page to the project page's current objects.
        page->findChild<QPushButton *>("pushButton_Close")->click();
        // The project page is in the stack without a scroll area, so it can be compared directly.
        QCOMPARE(current_page(w), w.findChild<simfile *>());
    }

    void setup_save_passes_the_writer_status_data()
    {
        // The test body matches the text in "how": the exact "save, folder gone" removes the
        // folder, and a leading "save as" uses the other button. Changing a text here means
        // changing it there too.
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("written");
        QTest::newRow("Save") << "save" << true;
        QTest::newRow("Save, the project's folder gone") << "save, folder gone" << false;
        QTest::newRow("Save As into a missing folder") << "save as, missing folder" << false;
    }

    void setup_save_passes_the_writer_status()
    {
        QFETCH(QString, how);
        QFETCH(bool, written);
        TOVU_REQUIRE_DATA(TOVU_HAVE_DEFAULT_DBS, QFile::exists(cmp_path()), "the cmp database is not built");
        select_database(cmp_path());
        dialog_gates_script gates;
        MainWindow w;
        const QString project = open_on_setup_page(w);
        auto *page = w.findChild<setup *>();
        QVERIFY(page->retrieve_sbatch());

        page->findChild<QTextEdit *>("textEdit_Notes")->setPlainText("edited on the set-up page");
        // Makes sure that the edit was noticed; otherwise the later check that a successful save
        // clears the mark would pass without proving anything.
        QVERIFY(page->is_modified());
        // Taken after the project was opened, so that the comparison below shows the effect of the
        // save alone and not that of loading.
        const QStringList recentBefore = QSettings().value("Files/recentFiles").toStringList();
        // Removing the file alone would not make the save fail, since it could be created anew;
        // with the folder gone there is no place to write it.
        if (how == "save, folder gone") {
            QFile::remove(project);
            QFile::remove(project + "-bk");
            QVERIFY(QDir(tmp->path()).removeRecursively());
        }
        if (how.startsWith("save as")) {
            // The script hands this path to the save dialog. The folder "missing" is never
            // created, so the write has to fail.
            gates.saveAnswers << tmp->filePath("missing/other.jsdb");
            page->findChild<QPushButton *>("pushButton_SaveAs")->click();
        } else {
            page->findChild<QPushButton *>("pushButton_Save")->click();
        }

        // The unsaved mark must follow the writer's result: gone after a successful write, kept
        // after a failed one, so that a later quit still asks about the edit.
        QCOMPARE(page->is_modified(), !written);
        const QStringList recent = QSettings().value("Files/recentFiles").toStringList();
        const QString pane = page->findChild<QTextEdit *>("textEdit_Messages")->toPlainText();
        if (written) {
            // A saved project heads the recent files. value(0) gives an empty string for an empty
            // list, so a missing entry fails the comparison instead of stopping the program.
            QCOMPARE(recent.value(0), project);
            QVERIFY(critical_texts(gates).isEmpty());
            QFile f(project);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(f.readAll().contains("edited on the set-up page"));
        } else {
            // A failed save leaves the recent files alone and is reported twice, in one error box
            // and in the page's message pane.
            QCOMPARE(recent, recentBefore);
            QCOMPARE(critical_texts(gates).size(), 1);
            QVERIFY2(pane.contains("##  Could not save configuration file"), qPrintable(pane));
            // A refused Save As keeps the project on its own file.
            QCOMPARE(page->retrieve_sbatch()->sdata->file, project);
        }
    }

    void quit_asks_about_unsaved_edits_data()
    {
        // The answer is an index into the buttons of the question box, and -1 means that no
        // question is expected. "ends" tells whether the program may go, "saved" whether the edit
        // must be in the file afterwards.
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<int>("answer"); // 0 Cancel, 1 Save, 2 Quit
        QTest::addColumn<bool>("ends");
        QTest::addColumn<bool>("saved");
        QTest::newRow("set-up Quit, nothing unsaved") << "setup" << false << -1 << true << false;
        QTest::newRow("set-up Quit, Cancel") << "setup" << true << 0 << false << false;
        QTest::newRow("set-up Quit, Save") << "setup" << true << 1 << true << true;
        QTest::newRow("set-up Quit, Quit") << "setup" << true << 2 << true << false;
        // Choosing Save does not end the program by itself: when the write fails, the quit is
        // called off, as the edit would otherwise be lost.
        QTest::newRow("set-up Quit, Save fails") << "setup, folder gone" << true << 1 << false << false;
        QTest::newRow("project page Quit, Cancel") << "project" << true << 0 << false << false;
        QTest::newRow("window closed by its frame, Cancel") << "frame" << true << 0 << false << false;
        QTest::newRow("window closed by its frame, Save") << "frame" << true << 1 << true << true;
        QTest::newRow("the application's quit, Cancel") << "application" << true << 0 << false << false;
        QTest::newRow("the application's quit, Quit") << "application" << true << 2 << true << false;
    }

    // Every way out: the set-up page's and the project page's Files > Quit, the window's frame,
    // and the application's own quit (what the login page and the guide viewer ask for).
    void quit_asks_about_unsaved_edits()
    {
        QFETCH(QString, how);
        QFETCH(bool, edited);
        QFETCH(int, answer);
        QFETCH(bool, ends);
        QFETCH(bool, saved);
        TOVU_REQUIRE_DATA(TOVU_HAVE_DEFAULT_DBS, QFile::exists(cmp_path()), "the cmp database is not built");
        select_database(cmp_path());
        dialog_gates_script gates;
        MainWindow w;
        // The window has to be on screen before the quit, because the test later takes its
        // visibility as the sign of whether it was closed.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QString project = open_on_setup_page(w);
        QVERIFY(!project.isEmpty());
        auto *page = w.findChild<setup *>();
        if (edited)
            page->findChild<QTextEdit *>("textEdit_Notes")->setPlainText("an edit not saved yet");
        if (how == "setup, folder gone")
            QVERIFY(QDir(tmp->path()).removeRecursively());
        // Opening the project may have recorded boxes of its own; clearing them leaves only those
        // that the quit brings up.
        gates.boxes.clear();
        if (answer >= 0)
            gates.answers = {answer};

        // Each way out reports its end differently. For the two pages the script counts the quit
        // requests, and exactly one is wanted; the frame has the return value of close(), and the
        // event loop its exit code.
        bool ended = false;
        if (how.startsWith("setup")) {
            page->setup_quit();
            ended = gates.quits == 1;
        } else if (how == "project") {
            w.findChild<simfile *>()->toolBar_menuFiles_quit();
            ended = gates.quits == 1;
        } else if (how == "frame") {
            // close() returns false when the window refuses the close event, as after Cancel.
            // Closing by the frame must not ask for a separate quit, hence the count of 0.
            ended = w.close();
            QCOMPARE(gates.quits, 0);
        } else {
            // The real quit of the event loop; a refused one leaves the loop to this timer.
            QTimer::singleShot(0, [] { QCoreApplication::quit(); });
            // An accepted quit makes exec() return 0 at once. After Cancel the loop runs on until
            // this timer ends it with 7, so "ended" becomes false and the test does not hang. Any
            // code other than 0 would do.
            QTimer::singleShot(500, [] { QCoreApplication::exit(7); });
            ended = QApplication::exec() == 0;
        }

        QCOMPARE(ended, ends);
        QCOMPARE(w.isVisible(), !ends);
        // Without an edit there must be no question, and so no box for the checks below to look
        // at.
        if (!edited) {
            QVERIFY(gates.boxes.isEmpty());
            return;
        }
        // Leaves exactly one question after taking out the errors: in the row where saving fails
        // there are 2 boxes and 1 error, in the other edited rows 1 box and no error.
        QCOMPARE(gates.boxes.size() - critical_texts(gates).size(), 1);
        // The question comes before any error about the save, so it is the first box recorded.
        const auto &box = gates.boxes.first();
        QVERIFY2(box.text.contains("SAVE") && box.text.contains("Quit this program?"), qPrintable(box.text));
        QCOMPARE(box.buttons, (QStringList{"Cancel", "Save", "Quit"}));
        // Only Save may put the edit into the file. After Cancel or Quit the copy on disk must be
        // without it, and in the failing row there is no file at all.
        QCOMPARE(file_holds(project, "an edit not saved yet"), saved);
        // Whatever did not end the program keeps the edit, still marked unsaved.
        if (!ends)
            QVERIFY(page->is_modified());
        if (how == "setup, folder gone")
            QCOMPARE(critical_texts(gates).size(), 1);
    }

    void exit_to_login_keeps_the_session_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("answer"); // -1 no question, 0 Cancel, 2 Exit to Login
        QTest::newRow("main menu, after closing the pages") << "main" << -1;
        QTest::newRow("unsaved edits, Cancel") << "setup" << 0;
        QTest::newRow("unsaved edits, Exit to Login") << "setup" << 2;
    }

    // While the login page shows, the windows with the project's data are hidden; nothing of
    // the session goes: the next login finds them, the project page and the plots window
    // with its chart as they were.
    void exit_to_login_keeps_the_session()
    {
        QFETCH(QString, from);
        QFETCH(int, answer);
        TOVU_REQUIRE_DATA(TOVU_HAVE_DEFAULT_DBS, QFile::exists(cmp_path()), "the cmp database is not built");
        select_database(cmp_path());
        dialog_gates_script gates;
        gates.default_answer = 1; // no reinstall of the databases on the main menu
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!open_on_setup_page(w).isEmpty());
        auto *page = w.findChild<setup *>();
        auto *projectPage = w.findChild<simfile *>();
        // A chart of the project's folder, the page's data parser and a guide over the window.
        emit page->signal_plots();
        // A QPointer turns null when its object is deleted, so the check after the exit can tell a
        // window that was hidden from one that was destroyed.
        QPointer<plots_driver> plots = w.findChild<plots_driver *>();
        QVERIFY(plots);
        plots->load_files(tmp->path());
        QTreeWidgetItem *folder = plots->findChild<QTreeWidget *>("treeWidget_directory")->topLevelItem(0);
        // The copied project is selected by its name, as the folder may hold other files; exactly
        // one file is then expected in the plots window.
        for (int k = 0; k < folder->childCount(); ++k)
            if (folder->child(k)->text(0) == "calcite.jsdb")
                folder->child(k)->setSelected(true);
        QCOMPARE(plots->files().size(), 1);
        plots->setup_chart_panel(plot_scatter);
        QCOMPARE(plots->docks().size(), 1);
        QPointer<QDockWidget> chart = plots->docks().first().dock;
        // The chart's dock is a window of its own and not docked in the plots window, so it counts
        // among the visible windows below.
        QVERIFY(chart->isVisible() && chart->isWindow());
        projectPage->toolBar_menuUtilities_Database_Parser();
        emit page->signal_docUserGuide_open();
        const QList<QWidget *> before = visible_windows();
        // At least the main window, the plots window, the chart, the parser and the guide must be
        // up, or the comparison after the login would cover too little.
        QVERIFY(before.size() >= 5);
        const project_session::ptr session = projectPage->retrieve_session();

        QStringList shown;
        // This row leaves from the main menu with both pages closed. It goes to the project page
        // once more to record what it shows, and closes it again so that the exit still starts
        // from the main menu.
        if (from == "main") {
            page->findChild<QPushButton *>("pushButton_Close")->click();
            projectPage->findChild<QPushButton *>("pushButton_Close")->click();
            QCOMPARE(current_page(w)->objectName(), QString("page_mainWindow"));
            // What a new configuration shows without leaving: the login must not change it.
            w.findChild<QPushButton *>("pushButton_Speciation")->click();
            shown = project_page_state(projectPage);
            projectPage->findChild<QPushButton *>("pushButton_Close")->click();
        } else {
            page->findChild<QTextEdit *>("textEdit_Notes")->setPlainText("an edit not saved yet");
        }
        gates.boxes.clear();
        if (answer >= 0)
            gates.answers = {answer};
        w.on_pushButton_Exit_clicked();

        // Cancel must change nothing: the same windows are visible, the set-up page stays in front
        // and the edit is still unsaved. The third button names the exit instead of Quit.
        if (answer == 0) {
            QCOMPARE(gates.boxes.size(), 1);
            QCOMPARE(gates.boxes.first().buttons, (QStringList{"Cancel", "Save", "Exit to Login"}));
            QCOMPARE(visible_windows(), before);
            // The cast gives both sides of QCOMPARE the same type, which its template needs.
            QCOMPARE(current_page(w), static_cast<QWidget *>(w.findChild<QScrollArea *>()));
            QVERIFY(page->is_modified());
            return;
        }
        // One question at most: the set-up page's own Close does not ask again.
        QCOMPARE(gates.boxes.size(), answer < 0 ? 0 : 1);
        // Objects released with deleteLater() go only when such events are delivered, which does
        // not happen here by itself. Delivering them now makes sure that a plots window or chart
        // marked for deletion shows up as null below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(current_page(w)->metaObject()->className(), "login_page");
        // The list must hold the main window and nothing else; on failure the message names the
        // windows still showing.
        QVERIFY2(visible_windows() == QList<QWidget *>{&w}, qPrintable(describe(visible_windows())));
        // Leaving without saving drops the edit, so the page no longer counts as modified.
        QVERIFY(!page->is_modified());
        QVERIFY(plots && chart);
        QCOMPARE(projectPage->retrieve_session()->reader(), session->reader());
        QCOMPARE(projectPage->retrieve_session()->manager(), session->manager());

        // The next login: every window as it was, the same plots window with its file and chart.
        w.login_verified();
        const QList<QWidget *> after = visible_windows();
        // Compared as sets, since the order in which Qt lists top-level widgets carries no meaning
        // and may change when windows are hidden and shown.
        QCOMPARE(QSet<QWidget *>(after.cbegin(), after.cend()), QSet<QWidget *>(before.cbegin(), before.cend()));
        QCOMPARE(plots->files().size(), 1);
        QCOMPARE(plots->docks().size(), 1);
        QCOMPARE(plots->docks().first().dock, chart.data());
        w.on_pushButton_Plots_clicked();
        // Asking for the plots again must bring back the existing window and not create a second
        // one.
        QCOMPARE(w.findChild<plots_driver *>(), plots.data());
        QVERIFY(chart->isVisible());

        // The project page names the project and the database it holds, its pane goes on.
        w.findChild<QPushButton *>("pushButton_Speciation")->click();
        const QStringList again = project_page_state(projectPage);
        // Only the row from the main menu has a recorded state. It is compared in full, pane text
        // included, so even one extra message caused by the login would fail it.
        if (from == "main")
            QCOMPARE(again, shown);
        QVERIFY2(again.contains("lineEdit_configFile calcite.jsdb"), qPrintable(again.join('\n')));
        QVERIFY2(again.contains("lineEdit_DBRef " + QFileInfo(cmp_path()).fileName()), qPrintable(again.join('\n')));
        QVERIFY(again.last().contains("SF: simulation config file located"));
        QCOMPARE(projectPage->retrieve_dbdata(), session->reader());
    }

    // A session's windows on a 1280 x 800 screen, each whole inside the available area: the
    // pages, the plots window with three charts, both guides (a page whole in width at 100 %)
    // and About.
    void windows_fit_a_small_screen()
    {
        // On a larger screen the windows would fit anyway and the test would show nothing, so it
        // runs at this size only.
        if (QGuiApplication::primaryScreen()->size() != QSize(1280, 800))
            QSKIP("for a 1280 x 800 screen: test_shell_wiring_fits_1280x800");
        TOVU_REQUIRE_DATA(TOVU_HAVE_DEFAULT_DBS, QFile::exists(cmp_path()), "the cmp database is not built");
        select_database(cmp_path());
        dialog_gates_script gates;
        gates.default_answer = 1; // no reinstall of the databases on the main menu
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The available geometry leaves out areas such as task bars, and the windows are measured
        // with their frames, so a title bar pushed off the screen is caught too.
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QStringList outside;
        // Collects the misfits instead of stopping at the first, so that one run lists them all
        // with the step at which they appeared. Pending events are handled first, to let layouts
        // and moves take effect before measuring.
        const auto check = [&](const QString &step) {
            QCoreApplication::processEvents();
            for (QWidget *top : visible_windows())
                if (!available.contains(top->frameGeometry()))
                    outside << QStringLiteral("%1: %2 at %3, %4 %5 x %6")
                                   .arg(step, describe({top}))
                                   .arg(top->x())
                                   .arg(top->y())
                                   .arg(top->width())
                                   .arg(top->height());
        };
        check("login page");
        w.login_verified();
        check("main menu");
        QVERIFY(!open_on_setup_page(w).isEmpty());
        check("set-up page");
        auto *page = w.findChild<setup *>();
        emit page->signal_plots();
        auto *plots = w.findChild<plots_driver *>();
        check("plots window");
        for (plotType type : {plot_radar, plot_scatter, plot_stackedBar})
            plots->setup_chart_panel(type);
        check("three charts");
        emit page->signal_docUserGuide_open();
        emit page->signal_docPlotsGuide_open();
        emit page->signal_docAbout_open();
        check("guides and About");
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join('\n')));

        const QList<pdfWindow *> guides = shown_top_levels<pdfWindow>();
        // The user guide and the plots guide each get a viewer; About is a doc_about and is not
        // counted here.
        QCOMPARE(guides.size(), 2);
        for (pdfWindow *guide : guides) {
            QVERIFY(QTest::qWaitForWindowExposed(guide));
            auto *view = guide->findChild<QPdfView *>();
            QCOMPARE(view->zoomMode(), QPdfView::ZoomMode::Custom);
            // A fixed zoom of 1.0 does not adapt to the window, so the page is whole in width only
            // if the window was made wide enough for it.
            QCOMPARE(view->zoomFactor(), 1.0);
            // PDF sizes are in points, 72 to the inch. A page 595 points wide on a 96 dpi screen
            // needs 595 * 96 / 72 = 793.3 pixels, rounded up to 794, and the viewport must be at
            // least that wide.
            const qreal dots = guide->QWidget::screen()->logicalDotsPerInch() / 72.0;
            const int pageWidth = qCeil(view->document()->pagePointSize(0).width() * dots);
            QVERIFY2(view->viewport()->width() >= pageWidth,
                     qPrintable(QStringLiteral("page %1, view %2").arg(pageWidth).arg(view->viewport()->width())));
            QVERIFY(guide->height() >= available.height() / 2);
        }
    }

    void guides_open_from_every_menu_data()
    {
        // For the rows from the main window the entry is also the text searched for in the
        // tool-bar menus, so it has to match the menu exactly.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("entry");
        QTest::newRow("main window, User Guide") << "main" << "User Guide";
        QTest::newRow("main window, Plots Utility") << "main" << "Plots Utility";
        QTest::newRow("project page, User Guide") << "project" << "User Guide";
        QTest::newRow("set-up page, User Guide") << "setup" << "User Guide";
        QTest::newRow("main window, About Tovu") << "main" << "About Tovu";
        QTest::newRow("set-up page, About Tovu") << "setup" << "About Tovu";
    }

    void guides_open_from_every_menu()
    {
        QFETCH(QString, from);
        QFETCH(QString, entry);
        // The guides do not depend on a database, so the test names a file that is not there and
        // needs no built data.
        select_database(tmp->filePath("none.db"));
        dialog_gates_script gates;
        MainWindow w;
        const bool about = entry == "About Tovu";
        // The main window's entries are triggered through its real menus. For the pages their
        // signals are emitted directly, which tests the main window's connections without opening
        // a project first.
        if (from == "main") {
            QAction *action = tool_entry(w, entry);
            QVERIFY(action);
            action->trigger();
        } else if (from == "project") {
            emit w.findChild<simfile *>()->signal_docUserGuide_open();
        } else if (about) {
            emit w.findChild<setup *>()->signal_docAbout_open();
        } else {
            emit w.findChild<setup *>()->signal_docUserGuide_open();
        }

        QVERIFY2(critical_texts(gates).isEmpty(), qPrintable(critical_texts(gates).join('\n')));
        if (about) {
            const QList<doc_about *> windows = shown_top_levels<doc_about>();
            QCOMPARE(windows.size(), 1);
            QCOMPARE(windows.first()->windowTitle(), QString("Documents Viewer: About Tovu"));
            return;
        }
        const QList<pdfWindow *> viewers = shown_top_levels<pdfWindow>();
        QCOMPARE(viewers.size(), 1);
        auto *document = viewers.first()->findChild<QPdfDocument *>();
        QVERIFY(document);
        // An existing viewer is not proof enough: the document must have been loaded, and have
        // more than one page.
        QCOMPARE(document->status(), QPdfDocument::Status::Ready);
        QVERIFY(document->pageCount() > 1);
        // A second request raises the viewer it has.
        if (from == "main")
            tool_entry(w, entry)->trigger();
        QCOMPARE(shown_top_levels<pdfWindow>().size(), 1);
    }

    void database_tools_run_through_the_seam_data()
    {
        // The tool is given by class name, because the script records the dialogs it is handed
        // under that name.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<bool>("accept");
        QTest::newRow("main menu button, manager") << "main button" << "dbmanager" << false;
        QTest::newRow("main Utilities, manager") << "main" << "dbmanager" << false;
        QTest::newRow("main Utilities, parser") << "main" << "dbparse_driver" << false;
        QTest::newRow("project page, manager cancelled") << "project" << "dbmanager" << false;
        QTest::newRow("project page, manager accepted") << "project" << "dbmanager" << true;
    }

    void database_tools_run_through_the_seam()
    {
        QFETCH(QString, from);
        QFETCH(QString, tool);
        QFETCH(bool, accept);
        select_database(tmp->filePath("none.db"));
        dialog_gates_script gates;
        QWidget *parent = nullptr;
        QString title;
        // Stands in for the modal run: it notes the parent and the title while the dialog exists,
        // closes it as the row demands and returns its result, as exec() would.
        gates.onDialog = [&](QDialog *d) {
            parent = d->parentWidget();
            title = d->windowTitle();
            if (accept) {
                // The user picks the third type in the manager and confirms.
                select_database(tmp->filePath("none.db"), 2);
                d->accept();
            } else {
                d->reject();
            }
            return d->result();
        };
        MainWindow w;
        auto *projectPage = w.findChild<simfile *>();
        if (from == "main button")
            w.findChild<QPushButton *>("pushButton_DBManager")->click();
        else if (from == "main")
            tool_entry(w, tool == "dbmanager" ? "Database Manager" : "Database Parser")->trigger();
        else
            projectPage->toolBar_menuUtilities_Database_Manager();

        // Exactly one dialog may have been run, and it must be the one asked for.
        QCOMPARE(gates.dialogs, QStringList{tool});
        if (tool == "dbparse_driver") {
            // The parser opened from the main window has no parent, while the manager belongs to
            // the window or page that asked for it.
            QCOMPARE(parent, nullptr);
            QCOMPARE(title, QString("Database Parser"));
        } else {
            QCOMPARE(parent, from == "project" ? static_cast<QWidget *>(projectPage) : &w);
        }
        if (from == "project") {
            // The combo box starts at type 0, chosen above. It moves to 2 only if the manager was
            // accepted; a cancelled one leaves it and the pane alone.
            QCOMPARE(projectPage->findChild<QComboBox *>("comboBox_DBTypes")->currentIndex(), accept ? 2 : 0);
            // The page says that it follows the manager's new choice.
            const QString pane = projectPage->findChild<QTextEdit *>("textEdit_Messages")->toPlainText();
            QCOMPARE(pane.contains("SF: the Database Manager's choice is now shown: "), accept);
        }
    }

    void project_page_parser_is_one_window_of_the_page()
    {
        select_database(tmp->filePath("none.db"));
        dialog_gates_script gates;
        MainWindow w;
        auto *page = w.findChild<simfile *>();
        page->toolBar_menuUtilities_Database_Parser();
        // Searches among the page's own children, so this also shows that the project page is the
        // parser's parent.
        const QList<dbparse_driver *> parsers = page->findChildren<dbparse_driver *>();
        QCOMPARE(parsers.size(), 1);
        QVERIFY(parsers.first()->isVisible());
        // Shown without blocking: no modal run.
        QVERIFY(gates.dialogs.isEmpty());
        parsers.first()->hide();
        page->toolBar_menuUtilities_Database_Parser();
        // Compares the pointers and not just the count: the second request must show the hidden
        // parser again instead of replacing it.
        QCOMPARE(page->findChildren<dbparse_driver *>(), parsers);
        QVERIFY(parsers.first()->isVisible());
    }

    void element_browser_opens_the_redox_quick_guide()
    {
        select_database(tmp->filePath("none.db"));
        dialog_gates_script gates;
        MainWindow w;
        sbatch batch;
        // Fills the batch's data before the redox switch is set through it. Both come before the
        // browser is built, since its constructor is given the batch.
        batch.simData_init(batch.sdata);
        batch.sdata->ctrlset->redox = true;
        dbreader reader;
        // Declared after the batch and the reader it is given pointers to, so it is destroyed
        // before them.
        setup_add_element browser(&batch, &reader, nullptr);
        browser.findChild<QPushButton *>("pushButton_redoxQ1")->click();
        // The guide is found as a child of the browser. It must be visible although the browser
        // itself is never shown, so it is a window of its own.
        auto *guide = browser.findChild<doc_redoxQG *>();
        QVERIFY(guide);
        QVERIFY(guide->isVisible());
        QCOMPARE(guide->windowTitle(), QString("Quick Guide: Redox Reaction Pairs"));
        QVERIFY(critical_texts(gates).isEmpty());
    }

    void launcher_behind_the_disabled_batch_button()
    {
        select_database(tmp->filePath("none.db"));
        dialog_gates_script gates;
        gates.default_answer = 1; // no reinstall of the databases on the main menu
        MainWindow w;
        auto *batchButton = w.findChild<QPushButton *>("pushButton_Batch");
        // The second round shows that the launcher can be opened again after it was closed, and
        // that a repeated login leaves the Batch button disabled.
        for (int round = 0; round < 2; ++round) {
            w.login_verified();
            // click() does nothing on a disabled button, which is why the slot is called directly
            // below.
            QVERIFY(!batchButton->isEnabled());
            QCOMPARE(batchButton->toolTip(), QString("Kinetic/batch option not yet available"));
            // The launcher is a page of the stack, reached only through the slot.
            w.on_pushButton_Batch_clicked();
            auto *launcher = qobject_cast<tovubk_main *>(current_page(w));
            QVERIFY(launcher);
            launcher->findChild<QPushButton *>("pushButton_close")->click();
            QCOMPARE(current_page(w)->objectName(), QString("page_mainWindow"));
        }
    }
};

// A class with Q_OBJECT defined in a .cpp file needs its moc output included in that same file,
// after the class.
TOVU_TEST_MAIN(test_shell_wiring)
#include "test_shell_wiring.moc"
