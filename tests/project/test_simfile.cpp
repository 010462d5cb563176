// Project page: opening, creating and saving project files, the backup copy, the recent
// files, and the choice and loading of the thermodynamic database.

#include "thermodb/dbreader.h"
#include "dialog_gates_script.h"
#include "project/jsdbfile_mgr.h"
#include "foundation/sbatch.h"
#include "project/simfile.h"
#include "thermodb/loader_fixture.h"
#include "tovu_test.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A label's position in this list is its database type index. set_databases stores the labels in
// this order, fixture_databases builds one path per position, and the tests compare the combo box
// index with the same number.
const QStringList typeLabels = global().dbtypes_list();

// Writes a project through the program's own writer.
bool write_project(const QString &path, thermo_data_type dbtype, bool redox = false, const QString &description = {})
{
    // A throwaway batch carries the values to the writer and is gone when the function returns.
    // The fields are set after simData_init, so nothing it initialises can replace them, and
    // ctrlset is dereferenced only once it has run. The writer reports success as 0.
    sbatch b;
    b.simData_init(b.sdata);
    b.sdata->file = path;
    b.sdata->dbtype = dbtype;
    b.sdata->ctrlset->redox = redox;
    b.sdata->description = description;
    return jsdbfile_mgr::jsdbfile_json_save(&b) == 0;
}

// A file that cannot be opened and an empty file both give an empty array. Two missing files would
// therefore compare equal, so a test that compares contents must also know that one side exists or
// is not empty.
QByteArray bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opening with WriteOnly truncates, so the content replaces whatever the file held. A short write
// counts as failure. The file is closed when f goes out of scope, before the caller goes on to
// read it.
bool write_bytes(const QString &path, const QByteArray &content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

// The database manager's choice as first installation and the manager store it.
void set_databases(const QStringList &refs, const QString &userFolder, int selected = 0)
{
    // Two groups are written: the type labels under DEFAULT, and the selection with its file paths
    // under DB. Both arrays are indexed by type. QSettings numbers array entries from 1, so the
    // reference path of type 0 is stored as DB/file_DBTypes/1/file.
    QSettings s;
    s.beginGroup("DEFAULT");
    s.beginWriteArray("DBTypes", typeLabels.size());
    for (int i = 0; i < typeLabels.size(); ++i) {
        s.setArrayIndex(i);
        s.setValue("aDBType", typeLabels[i]);
    }
    s.endArray();
    s.endGroup();
    s.beginGroup("DB");
    s.setValue("dbtype_index", selected);
    // Removed first, so a second call with fewer paths leaves no entries from the call before.
    // With an empty refs the array stays absent, which is the state of an installation with no
    // database files recorded.
    s.remove("file_DBTypes");
    if (!refs.isEmpty()) {
        s.beginWriteArray("file_DBTypes", refs.size());
        for (int i = 0; i < refs.size(); ++i) {
            s.setArrayIndex(i);
            s.setValue("file", refs[i]);
            // Each type gets the same user database path. The helper stores the path but does not
            // create the file.
            s.setValue("user", userFolder + "/db_UserLocal.db");
        }
        s.endArray();
    }
    s.endGroup();
    s.sync();
}

// Resident memory of this process, kB.
long resident_kb()
{
    // Linux reports the sizes in this file in pages, with the resident size as the second number.
    // The result is -1 when the file cannot be opened.
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> pages = statm.readAll().split(' ');
    // Pages are turned into kB through the page size. With pages of 4096 bytes, 2500 resident
    // pages give 2500 * 4 = 10000 kB.
    return pages.value(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024);
}

// A new QSettings object is read at each call, so the tests see what was stored and not a list the
// page may hold in memory.
QStringList recent_files() { return QSettings().value("Files/recentFiles").toStringList(); }
// The stored value is a folder. The tests set it by handing settings_write_jsdbPath a file path,
// and compare it with that file's folder.
QString last_folder() { return QSettings().value("jsdbPath/prevDir").toString(); }

template <class T>
T *w(simfile &page, const char *name)
{
    // The search needs both the name and the type to match, so a widget that was renamed or
    // changed its class is reported as missing. qFatal ends the whole run, which is why callers
    // can use the result without a null check.
    T *widget = page.findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no widget %s on the page", name);
    return widget;
}

// The text is read back as plain text, in which any markup the pane had interpreted would be lost.
// A name such as <i>x</i> is found here only if the page showed it literally.
QString pane(simfile &page) { return w<QTextEdit>(page, "textEdit_Messages")->toPlainText(); }

// "title|text" of every box of a kind that the gates answered.
QStringList shown(const dialog_gates_script &gates, dialog_gates::icon kind)
{
    // The boxes are kept in the order they were answered. Comparing the whole list checks the
    // wording and also that no further box of that kind appeared.
    QStringList out;
    for (const auto &b : gates.boxes)
        if (b.kind == kind)
            out << b.title + "|" + b.text;
    return out;
}
QStringList notices(const dialog_gates_script &g) { return shown(g, dialog_gates::icon::none); }
QStringList criticals(const dialog_gates_script &g) { return shown(g, dialog_gates::icon::critical); }

// An entry of the tool bar's menus (submenus included), found by its text.
QAction *entry(simfile &page, const QString &text)
{
    // The search goes level by level: the menus of all tool buttons first, then submenus as they
    // are queued. An entry higher up wins over one with the same text deeper down. The comparison
    // is exact, so "Save" does not find "Save As".
    QList<QMenu *> menus;
    for (QToolButton *b : page.findChildren<QToolButton *>())
        if (b->menu())
            menus << b->menu();
    while (!menus.isEmpty()) {
        QMenu *m = menus.takeFirst();
        for (QAction *a : m->actions()) {
            // An action that opens a submenu is queued and not compared, so asking for a submenu's
            // own title finds nothing.
            if (a->menu())
                menus << a->menu();
            else if (a->text() == text)
                return a;
        }
    }
    // Callers dereference the result at once, so the text they pass must match an entry of the
    // page exactly.
    return nullptr;
}

// The file names the Open Recent submenu shows, in order.
QStringList recent_menu(simfile &page)
{
    // The submenu is looked for directly in each button's menu, and its title ends with a space
    // that belongs to the match. Without a match the list is empty, the same as for a submenu with
    // no visible entry.
    for (QToolButton *b : page.findChildren<QToolButton *>())
        if (b->menu())
            for (QAction *a : b->menu()->actions())
                if (a->menu() && a->text() == "Open Recent ") {
                    QStringList shown;
                    // Hidden actions are left out, so the list holds what a user would see.
                    for (QAction *r : a->menu()->actions())
                        if (r->isVisible())
                            shown << r->text();
                    return shown;
                }
    return {};
}

} // namespace

// Drives the project page through its buttons, menu entries and public methods, and judges it by
// its widgets, its session, the stored settings and the files on disk. A test first stores
// settings and writes projects, then creates a dialog_gates_script and after it the page, so the
// script outlives the page. File dialogs take their answer from saveAnswers or count as cancelled,
// and message boxes are collected in boxes. Opening a project comes before loading its database,
// since Load works on the batch that opening leaves behind.
class test_simfile : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> tmp;
    // The folder is created on each call, not just named. A test that needs a folder to be missing
    // must not ask for it here; it uses tmp->filePath directly.
    QString dir(const QString &name) const
    {
        QDir().mkpath(tmp->filePath(name));
        return tmp->filePath(name);
    }

    // A page as the main window's Speciation button leaves it.
    std::unique_ptr<simfile> make_page()
    {
        // The page has no parent, so the returned pointer is its owner. It takes its first state
        // from the settings here, so tests store what it should start from before calling this.
        // Later tests repeat the same two calls, in the same order, to configure the page again.
        auto page = std::make_unique<simfile>(nullptr);
        page->settings_ui_update();
        page->set_simType(batchSpcn);
        return page;
    }

    // Two loadable databases (types 0 and 1) in their own folder.
    QStringList fixture_databases()
    {
        // The list has a path for each type label, but files are built for types 0 and 1. A
        // project of type 2 can be opened with these settings, while its database could not be
        // loaded.
        const QString folder = dir("db");
        QStringList refs;
        for (int i = 0; i < typeLabels.size(); ++i)
            refs << folder + QString("/type%1.db").arg(i);
        // An existing file is kept, so a repeated call within one test does not build over a
        // database the page may have open.
        for (int i = 0; i < 2; ++i)
            if (!QFile::exists(refs[i])) {
                const QString error = loader_fixture::build(refs[i]);
                if (!error.isEmpty())
                    qFatal("fixture database: %s", qPrintable(error));
            }
        return refs;
    }

private slots:
    // Qt Test runs this before each test function and again before each data row. Every row thus
    // starts with cleared settings and an empty folder of its own.
    void init()
    {
        QSettings().clear();
        tmp = std::make_unique<QTemporaryDir>();
        // Leaves the type labels stored, type 0 selected and no database files recorded. Tests
        // that load a database call set_databases again before they create the page.
        set_databases({}, dir("db"));
    }

    void open_and_find_data()
    {
        QTest::addColumn<bool>("find");
        QTest::addColumn<bool>("shownExists");
        QTest::addColumn<QString>("dialogStart"); // "" no dialog, "file" or "last"
        // The rows combine the two buttons with the shown file being there or not. Open needs no
        // dialog when the file exists; Find shows one in either case and starts it at the file.
        // With the file gone, both start in the last used folder.
        QTest::newRow("open, shown file present") << false << true << "";
        QTest::newRow("open, shown file missing") << false << false << "last";
        QTest::newRow("find, shown file present") << true << true << "file";
        QTest::newRow("find, shown file missing") << true << false << "last";
    }

    void open_and_find()
    {
        QFETCH(bool, find);
        QFETCH(bool, shownExists);
        QFETCH(QString, dialogStart);
        const QString p = dir("proj") + "/p.jsdb";
        QVERIFY(write_project(p, eq36_96_cmp));
        // x.jsdb is not created; only its folder matters, as the place where a dialog should
        // start. It differs from the project's folder so that the two starting points cannot be
        // confused.
        global().settings_write_jsdbPath(dir("last") + "/x.jsdb");
        // Stored before the page is made, because the page fills its path field from this setting.
        QSettings().setValue("SPCN/file_jsdb", shownExists ? p : dir("proj") + "/gone.jsdb");

        dialog_gates_script gates; // every dialog is cancelled
        auto page = make_page();
        if (find)
            page->on_pushButton_Find_clicked();
        else
            page->on_pushButton_Open_clicked();

        if (dialogStart.isEmpty()) {
            // Open with a file that exists goes straight to reading it. The batch, the backup copy
            // and the first recent entry together show that the whole opening ran, not just the
            // reading.
            QVERIFY(gates.fileStarts.isEmpty());
            QVERIFY(page->retrieve_jsdb());
            QCOMPARE(page->retrieve_sbatch()->sdata->file, p);
            QVERIFY(QFile::exists(p + "-bk"));
            QCOMPARE(recent_files().value(0), p);
        } else {
            // Both lists have one entry, so a second dialog would fail the comparison too.
            QCOMPARE(gates.fileStarts, QStringList{dialogStart == "file" ? p : dir("last")});
            // Cancelled: nothing opened, nothing reported.
            QVERIFY(!page->retrieve_jsdb());
            QVERIFY(notices(gates).isEmpty());
        }
    }

    // On a fresh settings folder the path fields are empty: nothing is tried as a file, and no
    // later message takes the mark of a failed open for a file name.
    void empty_path_field_names_no_file_data()
    {
        QTest::addColumn<bool>("find");
        QTest::newRow("open") << false;
        QTest::newRow("find") << true;
    }

    void empty_path_field_names_no_file()
    {
        QFETCH(bool, find);
        global().settings_write_jsdbPath(dir("last") + "/x.jsdb");
        dialog_gates_script gates; // the dialog is cancelled
        auto page = make_page();
        // Confirms the starting condition: no path was stored, so the field is truly empty before
        // a button is pressed.
        QCOMPARE(w<QLineEdit>(*page, "lineEdit_configFile")->text(), QString());
        if (find)
            page->on_pushButton_Find_clicked();
        else
            page->on_pushButton_Open_clicked();
        QCOMPARE(gates.fileStarts, QStringList{dir("last")});
        QVERIFY(gates.boxes.isEmpty());
        QVERIFY(!page->retrieve_jsdb());
        QVERIFY(pane(*page).contains("SF: ## no jsdb file chosen"));
        // A second attempt would pick up a failure mark left in the path field by the first one
        // and treat it as a file name. Neither the pane nor the field may contain it.
        page->on_pushButton_Find_clicked();
        QVERIFY(!pane(*page).contains("#error"));
        QVERIFY(!w<QLineEdit>(*page, "lineEdit_configFile")->text().contains("#error"));
    }

    void open_hands_file_to_batch()
    {
        // The project has type 2, for which no database file exists. Opening must still succeed,
        // since the database is not read until Load.
        set_databases(fixture_databases(), dir("db"));
        const QString p = dir("proj") + "/p.jsdb";
        QVERIFY(write_project(p, eq36_96_sup, true));
        dialog_gates_script gates;
        auto page = make_page();
        page->open_jsdbFile(p);

        sbatch *b = page->retrieve_sbatch();
        QCOMPARE(b->sdata->dbtype, eq36_96_sup);
        // The box index equals the numeric value of the project's database type, here 2 for
        // eq36_96_sup.
        QCOMPARE(w<QComboBox>(*page, "comboBox_DBTypes")->currentIndex(), 2);
        // The batch works on its own copy of the file's control set.
        QVERIFY(b->sdata->ctrlset != page->retrieve_jsdb()->sdata->ctrlset);
        QVERIFY(b->sdata->ctrlset->redox);
        QVERIFY(w<QCheckBox>(*page, "checkBox_redox")->isChecked());
        QVERIFY(w<QCheckBox>(*page, "checkBox_organicCmpd")->isEnabled());
        QVERIFY(w<QPushButton>(*page, "pushButton_Load")->isEnabled());
        QVERIFY(entry(*page, "Load Database")->isEnabled());
        // After opening, Load is offered and Save is not. Loading the database is what turns this
        // round, as loader_reused_or_rebuilt checks.
        QVERIFY(!entry(*page, "Save")->isEnabled());
        QCOMPARE(QSettings().value("SPCN/file_jsdb").toString(), p);
    }

    void new_project_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no extension") << "a" << "a.jsdb";
        // The extension is compared with regard to case, so "b.JSDB" does not count as having one
        // and becomes "b.JSDB.jsdb".
        QTest::newRow("extension in capitals") << "b.JSDB" << "b.JSDB.jsdb";
        QTest::newRow("extension") << "c.jsdb" << "c.jsdb";
    }

    void new_project()
    {
        QFETCH(QString, answer);
        QFETCH(QString, expected);
        const QString old = dir("proj") + "/old.jsdb";
        QVERIFY(write_project(old, eq36_96_cmp, false, "kept"));
        // Kept to show at the end that New writes to the chosen target and leaves the project that
        // was open untouched.
        const QByteArray oldBytes = bytes(old);
        const QString target = dir("proj") + "/" + expected;

        dialog_gates_script gates;
        gates.saveAnswers << dir("proj") + "/" + answer;
        auto page = make_page();
        page->open_jsdbFile(old);
        // The type chosen in the box goes into the new project. The old one is eq36_96_cmp, so
        // reading back eq36_96_geo shows that the value came from the box at index 1.
        w<QComboBox>(*page, "comboBox_DBTypes")->setCurrentIndex(1);
        QSignalSpy saves(page.get(), &simfile::signal_simfile_save);
        page->on_pushButton_New_clicked();

        QCOMPARE(saves.count(), 1);
        QCOMPARE(page->retrieve_sbatch()->sdata->file, target);
        // Checked before the backup is compared: if neither file existed, both would read as empty
        // and the next comparison would pass.
        QVERIFY(!bytes(target).isEmpty());
        QCOMPARE(bytes(target + "-bk"), bytes(target));
        QCOMPARE(bytes(old), oldBytes);
        // Read back by a separate manager, so the checks see what reached the disk and not what
        // the page holds. The read returns a false value on success.
        jsdbfile_mgr back;
        QVERIFY(!back.jsdbfile_json_read(target));
        QCOMPARE(back.sdata->dbtype, eq36_96_geo);
        QCOMPARE(back.sdata->nwaters, 1);
        QCOMPARE(recent_files().value(0), target);
        // A new project can be saved at once but has no Load Database entry enabled, the reverse
        // of a project that was just opened.
        QVERIFY(entry(*page, "Save")->isEnabled());
        QVERIFY(!entry(*page, "Load Database")->isEnabled());
        QVERIFY(w<QCheckBox>(*page, "checkBox_DBAccess")->isChecked());
        QVERIFY(!w<QCheckBox>(*page, "checkBox_redox")->isChecked());
    }

    void new_cancelled_changes_nothing()
    {
        const QString p = dir("proj") + "/p.jsdb";
        QVERIFY(write_project(p, eq36_96_cmp));
        dialog_gates_script gates;
        auto page = make_page();
        page->open_jsdbFile(p);
        sbatch *before = page->retrieve_sbatch();
        page->on_pushButton_New_clicked();
        // One dialog start proves that the question was asked. The batch must be the same object
        // afterwards, so the page may not replace it before the answer is known.
        QCOMPARE(gates.fileStarts.size(), 1);
        QCOMPARE(page->retrieve_sbatch(), before);
        QCOMPARE(before->sdata->file, p);
    }

    void backup_never_overwritten()
    {
        const QString p = dir("proj") + "/p.jsdb";
        QVERIFY(write_project(p, eq36_96_cmp, false, "first"));
        const QByteArray first = bytes(p);
        const QString n = dir("proj") + "/n.jsdb";
        // Only the backup exists, not n.jsdb itself, so New creates the project but finds the
        // place of its backup taken.
        QVERIFY(write_bytes(n + "-bk", "older backup"));

        dialog_gates_script gates;
        gates.saveAnswers << n;
        auto page = make_page();
        page->open_jsdbFile(p);
        QCOMPARE(bytes(p + "-bk"), first);
        // The file changes between two openings. The second opening must read "second", while the
        // backup still holds the content from the first, so the backup keeps the oldest state.
        QVERIFY(write_project(p, eq36_96_cmp, false, "second"));
        page->open_jsdbFile(p);
        QCOMPARE(page->retrieve_jsdb()->sdata->description, QString("second"));
        QCOMPARE(bytes(p + "-bk"), first);

        page->on_pushButton_New_clicked();
        QCOMPARE(bytes(n + "-bk"), QByteArray("older backup"));
    }

    void recent_files_list()
    {
        QStringList files;
        // Eleven files are one more than the list keeps. After f0 to f10 are opened the list runs
        // from f10 to f1. Opening f3 again then moves it to the front and leaves the others in
        // their order, giving ten entries.
        for (int i = 0; i < 11; ++i) {
            files << dir("proj") + QString("/f%1.jsdb").arg(i);
            QVERIFY(write_project(files.last(), eq36_96_cmp));
        }
        dialog_gates_script gates;
        auto page = make_page();
        for (const QString &f : files)
            page->open_jsdbFile(f);
        page->open_jsdbFile(files[3]);

        // Most recent first, no duplicate, the oldest (f0) dropped.
        const QStringList expected{files[3], files[10], files[9], files[8], files[7],
                                   files[6], files[5], files[4], files[2], files[1]};
        QCOMPARE(recent_files(), expected);
        QStringList names;
        for (const QString &f : expected)
            names << QFileInfo(f).fileName();
        QCOMPARE(recent_menu(*page), names);

        // A recent-file entry opens its file.
        entry(*page, "f5.jsdb")->trigger();
        QCOMPARE(page->retrieve_sbatch()->sdata->file, files[5]);
        QCOMPARE(recent_files().value(0), files[5]);
    }

    void failed_open_keeps_project_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("status");
        QTest::newRow("file missing") << "missing" << int(simfile::open_cannot_open);
        QTest::newRow("a directory") << "directory" << int(simfile::open_cannot_open);
        QTest::newRow("a FIFO, never opened") << "fifo" << int(simfile::open_cannot_open);
        QTest::newRow("not a project document") << "garbage" << int(simfile::open_read_errors);
        // The writer accepts this type, so the file is a well-formed project. It is refused
        // because its type has no place in the page's list, which has a status of its own.
        QTest::newRow("database type beyond the list") << "pqc" << int(simfile::open_unknown_dbtype);
    }

    void failed_open_keeps_project()
    {
        QFETCH(QString, kind);
        QFETCH(int, status);
        const QString p = dir("proj") + "/p.jsdb";
        QVERIFY(write_project(p, eq36_96_geo, false, "good"));
        const QString bad = dir("other") + "/bad.jsdb";
        if (kind == "garbage")
            QVERIFY(write_bytes(bad, "this is no project {"));
        if (kind == "pqc")
            QVERIFY(write_project(bad, pqc_3_dat));
        if (kind == "directory")
            QVERIFY(QDir().mkdir(bad));
        // Opening a FIFO for reading blocks until something writes to it, so a page that tried
        // would hang the test. It has to be recognised by its kind and refused unopened.
        if (kind == "fifo")
            QVERIFY(::mkfifo(QFile::encodeName(bad).constData(), 0600) == 0);
        // Read, a FIFO would wait for a writer.
        const bool file = kind != "directory" && kind != "fifo";
        const QByteArray badBytes = file ? bytes(bad) : QByteArray();

        dialog_gates_script gates;
        auto page = make_page();
        page->open_jsdbFile(p);
        sbatch *batch = page->retrieve_sbatch();
        jsdbfile_mgr *mgr = page->retrieve_jsdb();

        // load_jsdbFile returns the status without showing a box; open_jsdbFile does the same work
        // and reports it. The single notice expected below therefore comes from the second call
        // alone.
        QCOMPARE(page->load_jsdbFile(bad), status);
        page->open_jsdbFile(bad);
        QCOMPARE(notices(gates), QStringList{"Input File Manager|Could not read input file\n" + bad});
        QVERIFY(w<QLineEdit>(*page, "lineEdit_configFile")->text().endsWith("#error"));
        // The last folder follows the file the user tried, even though it could not be opened. The
        // recent files, checked below, do not.
        QCOMPARE(last_folder(), dir("other"));

        // The project read before is still the page's, whole.
        QCOMPARE(page->retrieve_sbatch(), batch);
        QCOMPARE(page->retrieve_jsdb(), mgr);
        QCOMPARE(batch->sdata->file, p);
        QCOMPARE(batch->sdata->dbtype, eq36_96_geo);
        QVERIFY(batch->sdata->ctrlset);
        QCOMPARE(batch->sdata->nwaters, 1);
        QCOMPARE(recent_files().value(0), p);
        // After the failure Load is off and Save is on, although opening p had left them the other
        // way round. Save must then act on p.
        QVERIFY(!w<QPushButton>(*page, "pushButton_Load")->isEnabled());
        QVERIFY(entry(*page, "Save")->isEnabled());

        // Save writes the project that was read, never the file that failed.
        QVERIFY(QFile::remove(p));
        entry(*page, "Save")->trigger();
        QVERIFY(QFile::exists(p));
        if (file)
            QCOMPARE(bytes(bad), badBytes);
        // For the missing file this also checks that Save did not create it under the failed name.
        QCOMPARE(QFile::exists(bad), kind != "missing");
    }

    void malformed_project_names_section_and_key()
    {
        // The folder name contains what looks like a tag, so the path itself tests that the pane
        // shows names literally.
        const QString p = dir("a<b>c") + "/p.jsdb";
        QVERIFY(write_project(p, eq36_96_cmp));
        QFile f(p);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QJsonObject top = QJsonDocument::fromJson(f.readAll()).object();
        f.close();
        top.remove("elements");
        // Qt's JSON objects are values: toObject gives a copy, and changing it leaves the document
        // as it was. Each level is therefore put back into the one above it, from the water
        // outwards, before top is written.
        QJsonObject waters = top.value("waters").toObject();
        QJsonObject all = waters.value("allwaters").toObject();
        QJsonObject water = all.value("water_idx_0").toObject();
        // Values in the project file are stored as texts, so the number 25 has the wrong kind
        // where "25" would be accepted.
        water.insert("TC", 25);
        all.insert("water_idx_0", water);
        waters.insert("allwaters", all);
        top.insert("waters", waters);
        // Names from the file are shown as written, never as markup.
        QJsonObject solutes = top.value("solutes").toObject();
        solutes.insert("allsolutes", QJsonObject{{"<i>x</i>", QJsonObject{{"charge", 2}}}});
        top.insert("solutes", solutes);
        QVERIFY(write_bytes(p, QJsonDocument(top).toJson()));

        dialog_gates_script gates;
        auto page = make_page();
        page->open_jsdbFile(p);
        // The box names just the file, while the pane lists each faulty place. A refusal of the
        // file as a whole differs: its reason is added to the box as well.
        QCOMPARE(notices(gates), QStringList{"Input File Manager|Could not read input file\n" + p});
        QVERIFY(pane(*page).contains("[ " + p + " ]"));
        QVERIFY(pane(*page).contains(
            R"x(SF: ## section "solutes", "<i>x</i>", key "charge": holds a number, not a text; read as empty)x"));
        QVERIFY(pane(*page).contains(R"x(SF: ## section "elements": missing or empty (code 1301))x"));
        QVERIFY(pane(*page).contains(
            R"x(SF: ## section "waters", "water_idx_0", key "TC": holds a number, not a text; read as empty)x"));
    }

    void project_above_the_size_limit_is_refused()
    {
        const QString p = dir("proj") + "/big.jsdb";
        QVERIFY(write_project(p, eq36_96_cmp));
        QSettings().setValue("Files/jsdbMaxSizeMB", 1);
        QFile f(p);
        QVERIFY(f.open(QIODevice::Append));
        // JSON permits white space after the document, so the size is the one thing wrong. The
        // project plus 1024 * 1024 spaces is just over 1 MB and is reported as 1.0 MB.
        QVERIFY(f.write(QByteArray(qsizetype(1024) * 1024, ' ')) > 0); // still a valid document, past 1 MB
        f.close();

        dialog_gates_script gates;
        auto page = make_page();
        QCOMPARE(page->load_jsdbFile(p), int(simfile::open_read_errors));
        page->open_jsdbFile(p);
        const QString why = R"x(the file is too large to open: 1.0 MB, the limit is 1 MB (setting "Files/jsdbMaxSizeMB"))x";
        QCOMPARE(notices(gates), QStringList{"Input File Manager|Could not read input file\n" + p + "\n\n" + why});
        QVERIFY(pane(*page).contains("SF: ## " + why));
        // A refused file gets no backup copy. The check must come before the limit is lifted,
        // because the opening that then succeeds creates one.
        QVERIFY(!QFile::exists(p + "-bk"));
        QVERIFY(!page->retrieve_jsdb());

        // Under the limit the same file opens.
        QSettings().remove("Files/jsdbMaxSizeMB");
        // The page is the same one as before, so the limit must be read at each opening and not
        // kept from the first. Without the setting it is at least 256 MB, far above this file.
        QVERIFY(jsdbfile_mgr::size_limit() >= qint64(256) * 1024 * 1024);
        page->open_jsdbFile(p);
        QVERIFY(page->retrieve_jsdb());
        QVERIFY(QFile::exists(p + "-bk"));
    }

    // A file the reader refuses as a whole says why in the box, as a file too large does.
    void project_without_a_count_of_waters_says_why()
    {
        const QString p = dir("proj") + "/count.jsdb";
        QVERIFY(write_project(p, eq36_96_cmp));
        QJsonObject top = QJsonDocument::fromJson(bytes(p)).object();
        QJsonObject waters = top.value("waters").toObject();
        // The value is a text, as the format wants, and reads as a number, but it is not accepted
        // as a count. It must be refused before anything is sized by it.
        waters.insert("nwaters", "1e12");
        top.insert("waters", waters);
        QVERIFY(write_bytes(p, QJsonDocument(top).toJson()));

        dialog_gates_script gates;
        auto page = make_page();
        page->open_jsdbFile(p);
        const QString why =
            R"x(section "waters", key "nwaters": "1e12" is not a count of waters; the waters are not read (code 1802))x";
        QCOMPARE(notices(gates), QStringList{"Input File Manager|Could not read input file\n" + p + "\n\n" + why});
        QVERIFY(!page->retrieve_jsdb());
    }

    // A save the reader would refuse is refused before the file is touched, and the box
    // says why: the set-up page, not the project page's pane, may be what the user sees.
    void refused_save_says_why()
    {
        const QString p = dir("proj") + "/p.jsdb";
        QVERIFY(write_project(p, eq36_96_cmp));
        const QByteArray before = bytes(p);
        dialog_gates_script gates;
        auto page = make_page();
        page->open_jsdbFile(p);
        // 1048577 is 1024 * 1024 + 1 characters. The text is put straight into the batch, because
        // the project read from the file is a valid one.
        page->retrieve_sbatch()->sdata->description = QString(1048577, u'x');
        page->configFile_Save_clicked();
        const QStringList boxes = criticals(gates);
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].startsWith("Simulation Configuration File|Could not save configuration file\n" + p + "\n\n"),
                 qPrintable(boxes[0]));
        // The reason is checked by two fragments, the name of the field and the statement that
        // nothing was saved, so the rest of its wording can change.
        QVERIFY2(boxes[0].contains("description") && boxes[0].contains("nothing is saved"), qPrintable(boxes[0]));
        QCOMPARE(bytes(p), before);
    }

    void failed_first_open_offers_no_save()
    {
        const QString bad = dir("other") + "/bad.jsdb";
        // This is valid JSON, but an array at the top where a project has an object.
        QVERIFY(write_bytes(bad, "[]"));
        // The setting names a project that does not exist. It is the path a careless Save could
        // fall back on after the failed opening.
        QSettings().setValue("SPCN/file_jsdb", dir("proj") + "/earlier.jsdb");
        dialog_gates_script gates;
        auto page = make_page();
        page->open_jsdbFile(bad);
        QCOMPARE(notices(gates).size(), 1);
        QVERIFY(!entry(*page, "Save")->isEnabled());
        QVERIFY(!entry(*page, "Save As")->isEnabled());
        // Called directly, since the disabled menu entry would not pass a click on. The slot
        // itself must refuse to write when no project was read.
        page->configFile_Save_clicked();
        QVERIFY(!QFile::exists(dir("proj") + "/earlier.jsdb"));
    }

    void failed_save_reported_data()
    {
        QTest::addColumn<bool>("saveAs");
        QTest::newRow("save") << false;
        QTest::newRow("save as") << true;
    }

    void failed_save_reported()
    {
        QFETCH(bool, saveAs);
        const QString p = dir("proj") + "/p.jsdb";
        QVERIFY(write_project(p, eq36_96_cmp));
        dialog_gates_script gates;
        auto page = make_page();
        page->open_jsdbFile(p);
        const QStringList recentBefore = recent_files();
        // Changed after the opening, which had set the last folder to the project's own. A failed
        // save that recorded its folder would now be noticed.
        global().settings_write_jsdbPath(dir("elsewhere") + "/x.jsdb");
        QSignalSpy saves(page.get(), &simfile::signal_simfile_save);

        QString target = p;
        if (saveAs) {
            // Taken from tmp and not from dir(), which would create the folder and let the save
            // succeed.
            target = tmp->filePath("no/such/folder/q.jsdb");
            gates.saveAnswers << target;
            page->configFile_SaveAs_clicked();
        } else {
            // Removing the folder makes the save fail. From here until the save, dir("proj") must
            // not be called, as it would create the folder again; p was computed earlier for that
            // reason.
            QVERIFY(QDir(dir("proj")).removeRecursively());
            page->configFile_Save_clicked();
        }

        QCOMPARE(criticals(gates),
                 QStringList{"Simulation Configuration File|Could not save configuration file\n" + target});
        QCOMPARE(saves.count(), 0);
        QCOMPARE(recent_files(), recentBefore);
        QCOMPARE(last_folder(), dir("elsewhere"));
        // Holds for Save As too: the batch takes the new name only after the file was written.
        QCOMPARE(page->retrieve_sbatch()->sdata->file, p);
        QVERIFY(page->retrieve_sbatch()->notes.isEmpty());
    }

    void save_as_leaves_page_target()
    {
        const QString p = dir("proj") + "/p.jsdb";
        QVERIFY(write_project(p, eq36_96_cmp));
        dialog_gates_script gates;
        gates.saveAnswers << dir("proj") + "/copy";
        auto page = make_page();
        page->open_jsdbFile(p);
        page->configFile_SaveAs_clicked();
        QVERIFY(QFile::exists(dir("proj") + "/copy.jsdb"));
        // The batch now names the copy, while the recent files still begin with p. The two are
        // kept apart on purpose: the batch goes to the copy, the page stays with its project.
        QCOMPARE(page->retrieve_sbatch()->sdata->file, dir("proj") + "/copy.jsdb");
        QCOMPARE(page->retrieve_sbatch()->notes, QList<QString>{"note from simfile page, save as"});
        QCOMPARE(recent_files().value(0), p);

        // Save on the page goes back to the project's own file.
        QVERIFY(QFile::remove(p));
        page->configFile_Save_clicked();
        QVERIFY(QFile::exists(p));
    }

    void missing_database_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("no files recorded") << "none";
        QTest::newRow("reference file missing") << "missing";
        QTest::newRow("reference path is a folder") << "folder";
    }

    void missing_database()
    {
        QFETCH(QString, kind);
        // Empty for "none", which leaves the whole array out of the settings. The other two kinds
        // record four entries, so type 0 has a path that leads to no file or to a folder.
        QStringList refs;
        if (kind == "missing")
            refs = QStringList(4, dir("db") + "/gone.db");
        if (kind == "folder")
            refs = QStringList(4, dir("db"));
        set_databases(refs, dir("db"));
        const QString p = dir("proj") + "/p.jsdb";
        QVERIFY(write_project(p, eq36_96_cmp));

        dialog_gates_script gates;
        auto page = make_page();
        if (kind == "none")
            QCOMPARE(w<QLineEdit>(*page, "lineEdit_DBRef")->text(), QString(" file not set"));
        page->open_jsdbFile(p);
        // Counts the request to move on to the set-up page. It must stay at 0, since a failed load
        // may not lead there.
        QSignalSpy setups(page.get(), &simfile::signal_simfile_setup);
        w<QPushButton>(*page, "pushButton_Load")->click();

        QCOMPARE(criticals(gates),
                 QStringList{"Simulation Configuration File|Reference and User database files not set"});
        // The three lines are compared as one block, so their order counts and nothing may stand
        // between them.
        QVERIFY(pane(*page).contains("SF: errors occurring while loading database:\n"
                                     "SF: database file verification failed\n"
                                     "SF: ####  ERROR while loading database"));
        QCOMPARE(setups.count(), 0);
        // Load stays available, so the user can correct the database setting and try again without
        // opening the project anew.
        QVERIFY(w<QPushButton>(*page, "pushButton_Load")->isEnabled());
        QVERIFY(!entry(*page, "Save")->isEnabled());
    }

    void refused_database_says_why_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        // The two files fail at different stages. The empty one gets past opening and is refused
        // for lacking the tables; the text already fails when it is opened.
        QTest::newRow("empty file") << QByteArray()
                                    << "SF: ## The file holds none of the tables of a thermodynamic database.";
        QTest::newRow("text, not a database") << QByteArray("not a database\n")
                                              << "SF: ## The database file could not be opened: ";
    }

    // The loader's own reasons follow the page's lines, so a damaged file is told from a bad setting.
    void refused_database_says_why()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        const QString db = dir("db") + "/refused.db";
        QVERIFY(write_bytes(db, content));
        set_databases(QStringList(4, db), dir("db"));
        const QString p = dir("proj") + "/p.jsdb";
        QVERIFY(write_project(p, eq36_96_cmp));

        dialog_gates_script gates;
        auto page = make_page();
        page->open_jsdbFile(p);
        QSignalSpy setups(page.get(), &simfile::signal_simfile_setup);
        w<QPushButton>(*page, "pushButton_Load")->click();

        const QStringList lines = pane(*page).split('\n');
        const qsizetype at = lines.indexOf("SF: database could not be retrieved");
        // indexOf gives -1 when the line is missing. Position 0 is refused as well, because the
        // line before it is read next.
        QVERIFY2(at > 0, qPrintable(pane(*page)));
        QCOMPARE(lines.at(at - 1), QString("SF: errors occurring while loading database:"));
        // Compared by its beginning, because what follows the colon in the second reason is detail
        // about the failure that the test does not fix.
        QVERIFY2(lines.value(at + 1).startsWith(reason), qPrintable(lines.value(at + 1)));
        QCOMPARE(lines.last(), QString("SF: ####  ERROR while loading database"));
        QCOMPARE(setups.count(), 0);
        // A refused database must be left as it was. For the empty file this shows that no tables
        // were created in it.
        QCOMPARE(bytes(db), content);
    }

    void first_run_shows_type_zero()
    {
        set_databases(fixture_databases(), dir("db"));
        dialog_gates_script gates;
        auto page = make_page();
        QCOMPARE(w<QLineEdit>(*page, "lineEdit_configFile")->text(), QString());
        // With no project and no earlier choice, the box and the reference field show type 0. Load
        // stays disabled because there is no batch to load for.
        QCOMPARE(w<QComboBox>(*page, "comboBox_DBTypes")->currentText(), typeLabels[0]);
        QCOMPARE(w<QLineEdit>(*page, "lineEdit_DBRef")->text(), QString("type0.db"));
        QVERIFY(!w<QPushButton>(*page, "pushButton_Load")->isEnabled());
    }

    void check_boxes_write_the_batch()
    {
        const QString p = dir("proj") + "/p.jsdb";
        // Built by hand because write_project sets redox but not orgcmpd, and both are needed
        // here.
        sbatch b;
        b.simData_init(b.sdata);
        b.sdata->file = p;
        b.sdata->ctrlset->redox = b.sdata->ctrlset->orgcmpd = true;
        QCOMPARE(jsdbfile_mgr::jsdbfile_json_save(&b), 0);
        dialog_gates_script gates;
        auto page = make_page();
        page->open_jsdbFile(p);
        auto *redox = w<QCheckBox>(*page, "checkBox_redox");
        auto *organic = w<QCheckBox>(*page, "checkBox_organicCmpd");
        // Taken from the batch, which the check boxes write to. The pointer is used through the
        // whole test, which opens no other project that would replace the batch.
        one_ctrlset *cs = page->retrieve_sbatch()->sdata->ctrlset;
        QVERIFY(organic->isChecked() && organic->isEnabled());

        // Unchecking redox disables the organic box but keeps its flag.
        redox->click();
        QVERIFY(!cs->redox);
        QVERIFY(cs->orgcmpd);
        QVERIFY(!organic->isEnabled());
        redox->click();
        QVERIFY(cs->redox && organic->isEnabled());
        // This click clears the flag and disables the box as well, though redox is still on.
        organic->click();
        QVERIFY(!cs->orgcmpd);
        QVERIFY(!organic->isEnabled());
        // The manager's own control set is left as the file had it.
        QVERIFY(page->retrieve_jsdb()->sdata->ctrlset->orgcmpd);

        // Without database access there is nothing to load, so the button becomes "Continue". The
        // clicks after opening change the batch and not the file.
        w<QCheckBox>(*page, "checkBox_DBAccess")->click();
        QVERIFY(!cs->dbaccess);
        QCOMPARE(w<QPushButton>(*page, "pushButton_Load")->text(), QString("Continue"));
    }

    void update_after_setup_save()
    {
        const QString p = dir("proj") + "/p.jsdb";
        QVERIFY(write_project(p, eq36_96_cmp));
        dialog_gates_script gates;
        auto page = make_page();
        page->open_jsdbFile(p);
        sbatch *b = page->retrieve_sbatch();
        // Repeats what a save under a new name on the set-up page does: the batch gets the new
        // path, then the page is told in three calls. The file does not exist yet, so these checks
        // cover the display and the recent files alone.
        b->sdata->file = dir("saved") + "/s.jsdb";
        page->update_batch(b);
        page->adjustForCurrentFile(b->sdata->file);
        page->signal_update_simfile();
        QCOMPARE(w<QLineEdit>(*page, "lineEdit_configFile")->text(), QString("s.jsdb"));
        QCOMPARE(w<QComboBox>(*page, "comboBox_path")->itemText(1), dir("saved"));
        QCOMPARE(recent_files().value(0), dir("saved") + "/s.jsdb");

        // The saved file is the project from now on: the next configuration names it, and
        // Open reads it, not the file opened before the set-up page saved under a new name.
        QVERIFY(write_project(b->sdata->file, eq36_96_cmp, false, "saved from the set-up page"));
        page->settings_ui_update();
        page->set_simType(batchSpcn);
        QCOMPARE(w<QLineEdit>(*page, "lineEdit_configFile")->text(), QString("s.jsdb"));
        QCOMPARE(w<QComboBox>(*page, "comboBox_path")->itemText(1), dir("saved"));
        w<QPushButton>(*page, "pushButton_Open")->click();
        QCOMPARE(page->retrieve_jsdb()->sdata->description, QString("saved from the set-up page"));
        QVERIFY(gates.boxes.isEmpty());
    }

    void new_configuration_names_the_loaded_database_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("shownType");
        // The second column is the type shown after the manager has switched from 0 to 1. It stays
        // 0 only where a database was really loaded; a failed load or a run without database
        // access leaves nothing to hold on to.
        QTest::newRow("database loaded") << "loaded" << 0;
        QTest::newRow("nothing loaded yet") << "none" << 1;
        QTest::newRow("continued without database access") << "no access" << 1;
        QTest::newRow("the load failed") << "failed" << 1;
    }

    // Speciation again after the database manager chose another type: the page names the
    // database it holds loaded, and the manager's choice only when it holds none.
    void new_configuration_names_the_loaded_database()
    {
        QFETCH(QString, before);
        QFETCH(int, shownType);
        QStringList refs = fixture_databases();
        if (before == "failed")
            refs[0] = dir("db") + "/missing.db";
        set_databases(refs, dir("db"), 0);
        const QString p = dir("proj") + "/p.jsdb";
        QVERIFY(write_project(p, eq36_96_cmp));
        dialog_gates_script gates;
        auto page = make_page();
        if (before != "none") {
            page->open_jsdbFile(p);
            // Clearing the box turns the Load button into Continue, so the click below goes on
            // without reading a database.
            if (before == "no access")
                w<QCheckBox>(*page, "checkBox_DBAccess")->click();
            w<QPushButton>(*page, "pushButton_Load")->click();
        }
        dbreader *reader = page->retrieve_dbdata();
        QCOMPARE(criticals(gates).size(), before == "failed" ? 1 : 0);

        // Stands for the database manager choosing type 1 between two uses of Speciation.
        set_databases(refs, dir("db"), 1);
        page->settings_ui_update();
        page->set_simType(batchSpcn);
        QCOMPARE(w<QComboBox>(*page, "comboBox_DBTypes")->currentIndex(), shownType);
        QCOMPARE(w<QLineEdit>(*page, "lineEdit_DBRef")->text(), QFileInfo(refs[shownType]).fileName());
        // Configuring the page again must not discard the reader, whichever type is then shown.
        QCOMPARE(page->retrieve_dbdata(), reader);
        if (before != "loaded")
            return;
        // Opened again, the project goes on with the database the page holds.
        page->open_jsdbFile(p);
        w<QPushButton>(*page, "pushButton_Load")->click();
        // The project is loaded from type 0 although the manager's choice is 1, and the unchanged
        // reader shows that the database was not read a second time.
        QCOMPARE(page->retrieve_sbatch()->sdata->dbref, refs[0]);
        QCOMPARE(page->retrieve_dbdata(), reader);
        QVERIFY(!reader->sdata->elements.isEmpty());
    }

    void loader_reused_or_rebuilt_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("newReader");
        // newReader tells whether the second load must build a new reader. One is kept while it
        // holds the wanted type and no reload is asked for; a reader without data cannot be
        // reused.
        QTest::newRow("same project again") << "again" << false;
        QTest::newRow("another project of the same type") << "sameType" << false;
        QTest::newRow("Force DB Reload ticked") << "reload" << true;
        QTest::newRow("another type chosen in the box") << "box" << true;
        QTest::newRow("project of another type") << "otherType" << true;
        QTest::newRow("after continuing without database access") << "noAccess" << true;
    }

    void loader_reused_or_rebuilt()
    {
        QFETCH(QString, step);
        QFETCH(bool, newReader);
        const QStringList refs = fixture_databases();
        set_databases(refs, dir("db"));
        const QString p = dir("proj") + "/p.jsdb";
        const QString q = dir("proj") + "/q.jsdb";
        const QString r = dir("proj") + "/r.jsdb";
        QVERIFY(write_project(p, eq36_96_cmp));
        QVERIFY(write_project(q, eq36_96_cmp, true));
        QVERIFY(write_project(r, eq36_96_geo));

        dialog_gates_script gates;
        auto page = make_page();
        QSignalSpy setups(page.get(), &simfile::signal_simfile_setup);
        auto load = [&] { w<QPushButton>(*page, "pushButton_Load")->click(); };
        page->open_jsdbFile(p);
        load();
        QCOMPARE(setups.count(), 1);
        // The reference point for the comparison at the end. Save becoming enabled and Load
        // disabled is the state after a successful load.
        dbreader *first = page->retrieve_dbdata();
        QVERIFY(first && !first->sdata->elements.isEmpty());
        QVERIFY(entry(*page, "Save")->isEnabled());
        QVERIFY(!w<QPushButton>(*page, "pushButton_Load")->isEnabled());

        if (step == "noAccess") {
            page->open_jsdbFile(p);
            w<QCheckBox>(*page, "checkBox_DBAccess")->click();
            QCOMPARE(w<QPushButton>(*page, "pushButton_Load")->text(), QString("Continue"));
            QVERIFY(!w<QComboBox>(*page, "comboBox_DBTypes")->isEnabled());
            load();
            QVERIFY(page->retrieve_dbdata() != first);
            QVERIFY(page->retrieve_dbdata()->sdata->elements.isEmpty());
            // Continuing without access replaced the loaded reader with an empty one. That empty
            // reader is the new reference: the load below must replace it too, or the project
            // would run without data.
            first = page->retrieve_dbdata();
        }
        // q has the same type as p and differs in redox, so it should reuse the reader. r has type
        // 1 and should not.
        page->open_jsdbFile(step == "sameType" ? q : step == "otherType" ? r : p);
        if (step == "reload")
            w<QCheckBox>(*page, "checkBox_DBReload")->click();
        if (step == "box")
            w<QComboBox>(*page, "comboBox_DBTypes")->setCurrentIndex(1);
        load();

        QCOMPARE(page->retrieve_dbdata() != first, newReader);
        // Type 1 is reached in two ways, by the box and by the project. Path, batch and stored
        // index must all agree on it.
        const int type = (step == "box" || step == "otherType") ? 1 : 0;
        QCOMPARE(page->retrieve_sbatch()->sdata->dbref, refs[type]);
        QCOMPARE(page->retrieve_sbatch()->sdata->dbtype, type);
        QVERIFY(!page->retrieve_dbdata()->sdata->elements.isEmpty());
        QVERIFY(criticals(gates).isEmpty());
        // The loaded type is stored as its index.
        QCOMPARE(QSettings().value("SPCN/dbtype_index").toInt(), type);
        QVERIFY(!entry(*page, "Examples")->isEnabled());
        QVERIFY(!entry(*page, "Display")->isEnabled());
    }

    void reloading_frees_what_it_replaces_data()
    {
        QTest::addColumn<bool>("reload"); // Force DB Reload ticked: a new reader every time
        QTest::newRow("reader kept") << false;
        QTest::newRow("reader replaced") << true;
    }

    void reloading_frees_what_it_replaces()
    {
        QFETCH(bool, reload);
        set_databases(fixture_databases(), dir("db"));
        const QString p = dir("proj") + "/p.jsdb";
        QVERIFY(write_project(p, eq36_96_cmp, true));
        dialog_gates_script gates;
        auto page = make_page();
        const auto cycle = [&] {
            page->open_jsdbFile(p);
            if (reload)
                w<QCheckBox>(*page, "checkBox_DBReload")->click();
            w<QPushButton>(*page, "pushButton_Load")->click();
        };
        // Two cycles come before the count, so what the first load sets up once, and the first
        // replacement, are already included.
        cycle();
        cycle();
        const std::size_t records = sim_data::live_record_count();
        const long rss = resident_kb();
        // Cycles 2 to 49 make fifty in all. Each one may replace records but must free as many as
        // it creates, so a loss of even one per cycle would show up as 48.
        for (int i = 2; i < 50; ++i)
            cycle();
        QVERIFY(page->retrieve_dbdata() && !page->retrieve_dbdata()->sdata->elements.isEmpty());
        QCOMPARE(sim_data::live_record_count(), records);
        // The memory size is printed and not checked, because it also depends on the allocator.
        // The exact test is the record count above.
        qInfo("RSS after 2 reloads %ld kB, after 50 %ld kB", rss, resident_kb());
    }

    void handed_session_outlives_the_page_replacing_it()
    {
        set_databases(fixture_databases(), dir("db"));
        const QString p = dir("proj") + "/p.jsdb";
        QVERIFY(write_project(p, eq36_96_cmp, false, "first"));
        dialog_gates_script gates;
        auto page = make_page();
        page->open_jsdbFile(p);
        w<QPushButton>(*page, "pushButton_Load")->click();
        // The count with one loaded session alive. The same count is expected again once the held
        // session is released.
        const std::size_t before = sim_data::live_record_count();

        // The set-up page holds the session it was handed while the project page moves on.
        project_session::ptr held = page->retrieve_session();
        QVERIFY(write_project(p, eq36_96_cmp, false, "second"));
        // click() has no effect on a disabled box, so the box is enabled by hand.
        w<QCheckBox>(*page, "checkBox_DBReload")->setEnabled(true);
        page->open_jsdbFile(p);
        w<QCheckBox>(*page, "checkBox_DBReload")->click();
        w<QPushButton>(*page, "pushButton_Load")->click();
        QVERIFY(page->retrieve_dbdata() != held->reader());
        QCOMPARE(held->manager()->sdata->description, QString("first"));
        // After loading, the batch and the reader share one control set. Holding the batch alone
        // would not be enough; the session keeps its manager, batch and reader alive together.
        QCOMPARE(held->batch()->sdata->ctrlset, held->reader()->sdata->ctrlset);
        QVERIFY(!held->reader()->sdata->elements.isEmpty());
        // Two sessions exist at this point, the held one and the page's new one, so there are more
        // records than before.
        QVERIFY(sim_data::live_record_count() > before);

        // Let go, and what the page replaced is freed.
        held.reset();
        QCOMPARE(sim_data::live_record_count(), before);
    }

    void load_takes_the_box_type()
    {
        // The page's own stored type says 1, the database manager's choice and the
        // project say 0: the box shows 0, and Load must load what the box shows.
        const QStringList refs = fixture_databases();
        set_databases(refs, dir("db"), 0);
        QSettings().setValue("SPCN/dbtype_index", 1);
        const QString p = dir("proj") + "/p.jsdb";
        QVERIFY(write_project(p, eq36_96_cmp));
        dialog_gates_script gates;
        auto page = make_page();
        page->open_jsdbFile(p);
        QCOMPARE(w<QComboBox>(*page, "comboBox_DBTypes")->currentIndex(), 0);
        w<QPushButton>(*page, "pushButton_Load")->click();
        // The path shows which file was really loaded, and the field below shows what the page
        // tells the user. Both must follow the box.
        QCOMPARE(page->retrieve_sbatch()->sdata->dbref, refs[0]);
        QCOMPARE(w<QLineEdit>(*page, "lineEdit_DBRef")->text(), QString("type0.db"));
    }

    void database_manager_choice()
    {
        const QStringList refs = fixture_databases();
        dialog_gates_script gates;
        auto page = make_page();
        // The page calls this function in place of the real dialog. It stores a new choice and
        // returns true; the page is then expected to show type 1 although it was created with no
        // database recorded.
        page->database_manager = [&](QWidget *) {
            set_databases(refs, dir("db"), 1);
            return true;
        };
        page->toolBar_menuUtilities_Database_Manager();
        QCOMPARE(w<QComboBox>(*page, "comboBox_DBTypes")->currentIndex(), 1);
        QCOMPARE(w<QLineEdit>(*page, "lineEdit_DBRef")->text(), QString("type1.db"));
    }

    void default_databases_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("cmp") << 0;
        QTest::newRow("geo") << 1;
        QTest::newRow("sup") << 2;
        QTest::newRow("ymp") << 3;
    }

    void default_databases()
    {
        QFETCH(int, type);
        const QStringList names{"cmp", "geo", "sup", "ymp"};
        // The names are in type order, so type 2 leads to db-EQ3v1996-sup.db in the build folder.
        const QString built = QString(TOVU_BUILD_DIR "/thermo/db-EQ3v1996-%1.db").arg(names[type]);
        TOVU_REQUIRE_DATA(TOVU_HAVE_DEFAULT_DBS, QFile::exists(built), "the default databases have not been built");
        // All four paths are recorded, but just the file of the tested type is copied into the
        // folder. A load that took another type would find no file.
        QStringList refs;
        for (const QString &n : names)
            refs << dir("DBSET") + "/db-EQ3v1996-" + n + ".db";
        QVERIFY(QFile::copy(built, refs[type]));
        set_databases(refs, dir("DBSET"), type);
        const QString p = dir("proj") + "/p.jsdb";
        // The row's number is used as the database type itself, as in the list of labels.
        QVERIFY(write_project(p, thermo_data_type(type), true));

        dialog_gates_script gates;
        auto page = make_page();
        QSignalSpy setups(page.get(), &simfile::signal_simfile_setup);
        page->open_jsdbFile(p);
        w<QPushButton>(*page, "pushButton_Load")->click();

        QCOMPARE(setups.count(), 1);
        QVERIFY(criticals(gates).isEmpty());
        QCOMPARE(page->retrieve_sbatch()->sdata->dbref, refs[type]);
        // The data is looked at where the reader keeps it. Elements, solutes and aqueous reactions
        // are checked one by one, so a load that stopped after the first table would be noticed.
        const sim_data *db = page->retrieve_dbdata()->sdata;
        QVERIFY(!db->elements.isEmpty());
        QVERIFY(!db->solutes.isEmpty());
        QVERIFY(!db->rxnsAq.isEmpty());
        QCOMPARE(QSettings().value("SPCN/dbtype_index").toInt(), type);
    }
};

TOVU_TEST_MAIN(test_simfile)
#include "test_simfile.moc"
