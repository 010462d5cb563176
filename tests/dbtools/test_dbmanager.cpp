// The Database Manager: default installation into a temporary program folder, the stored
// choice, the INFO block, the database check and the ways the dialog ends.
#include "tovu_test.h"

#include "dbtools/dbmanager.h"
#include "dbtools_fixture.h"
#include "dialog_gates_script.h"
#include "widget_support.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>

using namespace dbtools_fixture;

namespace {
// Reads the settings store, not the dialog, and so shows what was really saved. The index counts
// from 0, while QSettings numbers array keys from 1: index 2 is read from
// "DB/file_DBTypes/3/file". A missing entry gives an empty string.
QString stored_file(int i, const char *key = "file")
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("DB"));
    settings.beginReadArray(QStringLiteral("file_DBTypes"));
    settings.setArrayIndex(i);
    const QString value = settings.value(QString::fromLatin1(key)).toString();
    settings.endArray();
    return value;
}

// A missing key also reads as 0, and startup_settings writes no index. A result of 0 therefore
// proves a stored value only where another index was stored before.
int stored_index() { return QSettings().value(QStringLiteral("DB/dbtype_index")).toInt(); }

// An unreadable file gives empty bytes, so two missing files compare as equal; the tests check
// separately that the file exists or has content.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Plain text of a pane, so markup in the shown data would appear here as ordinary characters only
// if the dialog did not interpret it.
QString pane(dbmanager &m, const char *name) { return child<QTextEdit>(&m, name)->toPlainText(); }

// The tests that install the embedded defaults skip, with the reason, in a build without them.
#define REQUIRE_DEFAULTS()                                                                              \
    TOVU_REQUIRE_DATA(TOVU_HAVE_DEFAULT_DBS, dbmanager(nullptr).missing_defaults().isEmpty(),           \
                      "the build has no default databases: it was configured without the EQ3/6 data0 files")
} // namespace

class test_dbmanager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false")); }
    // Runs before every test function and data row. The tests compare against the placeholder
    // texts written here to tell an untouched entry from a registered one.
    void init() { startup_settings(); }

    void installs_the_four_defaults();
    void type_change_shows_the_info_block();
    void save_close_and_escape();
    void stored_lists_are_bounds_checked();
    void failed_copy_restores_the_old_file();
    void failed_copy_says_why_data();
    void failed_copy_says_why();
    void missing_defaults_are_named_data();
    void missing_defaults_are_named();
    void unwritable_dbset_is_reported();
    void check_needs_a_thermodynamic_database_data();
    void check_needs_a_thermodynamic_database();
    void reference_selection();
};

void test_dbmanager::installs_the_four_defaults()
{
    REQUIRE_DEFAULTS();
    QTemporaryDir program;
    // Expected below the program folder; the first install has to create it.
    const QString dbset = program.filePath(QStringLiteral("DBSET"));
    dbmanager m(nullptr);
    // The second argument is the folder the defaults are copied from, here Qt's embedded
    // resources. It is passed with its closing slash, as in the other tests.
    m.set_install_folders(program.path(), QStringLiteral(":/thermo/"));
    QSignalSpy updated(&m, &dbmanager::signal_dbmgr_updated);
    // Each external call installs one type, stores the choice, emits the signal once and ends the
    // dialog as accepted, so no button is pressed here.
    for (int type = 0; type < 4; ++type)
        m.set_DBDefault_locations_extCall(type);
    QCOMPARE(updated.size(), 4);
    QCOMPARE(m.result(), int(QDialog::Accepted));
    // Five files for four types: each type has its own reference database, and they share one user
    // database.
    QCOMPARE(QDir(dbset).entryList(QDir::Files, QDir::Name),
             (QStringList{"db-EQ3v1996-cmp.db", "db-EQ3v1996-geo.db", "db-EQ3v1996-sup.db", "db-EQ3v1996-ymp.db",
                          "db_UserLocal.db"}));
    // The index of the last call remains, while the file entries of the earlier calls must survive
    // the later ones, as the loop below checks.
    QCOMPARE(stored_index(), 3);
    for (int type = 0; type < 4; ++type) {
        QCOMPARE(stored_file(type), dbset + QStringLiteral("/") + dbmanager::default_database_name(type));
        QCOMPARE(stored_file(type, "user"), dbset + QStringLiteral("/db_UserLocal.db"));
    }
    QVERIFY(pane(m, "textEdit_Messages").contains(QStringLiteral("# creating ") + dbset + QStringLiteral("/")));

    // A re-install keeps the previous copy under "-bak".
    const QString ymp = dbset + QStringLiteral("/db-EQ3v1996-ymp.db");
    m.set_DBDefault_locations(3);
    QVERIFY(QFile::exists(ymp));
    // Old and new copy come from the same source, so their bytes must agree; the check above rules
    // out that both are simply missing.
    QCOMPARE(contents(ymp + QStringLiteral("-bak")), contents(ymp));
    QVERIFY(pane(m, "textEdit_Messages").contains(QStringLiteral("> old database file deleted")));

    // Any other index installs the first set.
    m.set_DBDefault_locations(9);
    // The list of four grows to reach index 9, and a skipped position such as 5 reads
    // "incomplete".
    QCOMPARE(m.reference_files().value(9), dbset + QStringLiteral("/db-EQ3v1996-cmp.db"));
    QCOMPARE(m.reference_files().value(5), QStringLiteral("incomplete"));
    // A new manager takes the choice from the settings, so this checks what the installs left in
    // the store and not the state of the first dialog.
    dbmanager check(nullptr);
    QVERIFY(check.verify_databaseTypeSet());
}

void test_dbmanager::type_change_shows_the_info_block()
{
    REQUIRE_DEFAULTS();
    QTemporaryDir program;
    {
        // This manager is gone before the next one opens, so the second one can learn of the
        // installed files only through the settings.
        dbmanager m(nullptr);
        m.set_install_folders(program.path(), QStringLiteral(":/thermo/"));
        m.set_DBDefault_locations_extCall(1);
    }
    // With the user file present its block would replace the reference block in the pane, as the
    // later part of this test shows.
    QVERIFY(QFile::remove(program.filePath(QStringLiteral("DBSET/db_UserLocal.db"))));
    dbmanager m(nullptr);
    auto *types = child<QComboBox>(&m, "comboBox_DBTypes");
    types->setCurrentIndex(1);
    const QStringList info = pane(m, "textEdit_DBInfo").split('\n');
    QCOMPARE(info.mid(0, 4), (QStringList{QStringLiteral("REFERENCE DATABASE"), QString(), QStringLiteral("source :"),
                                          global().dbtypes_list().at(1)}));
    QCOMPARE(info.value(5), QStringLiteral("vdb.1.0.3"));
    QCOMPARE(info.value(8), QStringLiteral("date/time produced :"));
    QVERIFY(pane(m, "textEdit_Messages").contains(QStringLiteral("DM>> Data type changed to [ ")
                                                  + global().dbtypes_list().at(1) + QStringLiteral(" ]")));
    // The field shows the file name alone; the folder goes into the path box next to it.
    QCOMPARE(child<QLineEdit>(&m, "lineEdit_DBRef")->text(), QStringLiteral("db-EQ3v1996-geo.db"));

    // With the user file there too, the user block is the last shown.
    QVERIFY(exec_sql(program.filePath(QStringLiteral("DBSET/db_UserLocal.db")), {}));
    // Setting the index a combo box already has emits no change signal, so the test goes through 0
    // to have type 1 shown again.
    types->setCurrentIndex(0);
    types->setCurrentIndex(1);
    // Compares the whole pane: the user block replaces the reference block instead of following
    // it.
    QCOMPARE(pane(m, "textEdit_DBInfo"), QStringLiteral("USER DATABASE\n\nExisting user database file opened"));

    // A placeholder entry: its text, and "." for a folder.
    types->setCurrentIndex(2);
    QCOMPARE(child<QLineEdit>(&m, "lineEdit_DBRef")->text(), QStringLiteral("reference database file not set"));
    auto *path = child<QComboBox>(&m, "comboBox_DBRef_path");
    // One heading entry and one folder. Type 2 was not installed in this test, so its entry is
    // still the placeholder, which has no folder part.
    QCOMPARE(path->count(), 2);
    QCOMPARE(path->itemText(0), QStringLiteral("Path"));
    QCOMPARE(path->itemText(1), QStringLiteral("."));
}

void test_dbmanager::save_close_and_escape()
{
    // Differs from the 0 of a new dialog and from the 2 chosen below, so the stored number tells
    // which path wrote it.
    QSettings().setValue(QStringLiteral("DB/dbtype_index"), 1);
    {
        // A new dialog shows the first type, and Escape stores nothing.
        dbmanager m(nullptr);
        m.show();
        child<QComboBox>(&m, "comboBox_DBTypes")->setCurrentIndex(2);
        QTest::keyClick(&m, Qt::Key_Escape);
        QCOMPARE(m.result(), int(QDialog::Rejected));
        // Neither the changed type nor the window geometry is stored on Escape.
        QCOMPARE(stored_index(), 1);
        QVERIFY(!QSettings().contains(QStringLiteral("DB/geometry")));
    }
    {
        dbmanager m(nullptr);
        m.show();
        child<QComboBox>(&m, "comboBox_DBTypes")->setCurrentIndex(2);
        child<QPushButton>(&m, "pushButton_Close")->click();
        // Close ends with the same result as Escape but does store the chosen type. A caller
        // cannot tell from the result whether the choice changed.
        QCOMPARE(m.result(), int(QDialog::Rejected));
        QCOMPARE(stored_index(), 2);
        QVERIFY(child<QPushButton>(&m, "pushButton_Close")->isDefault());
    }
    {
        dbmanager m(nullptr);
        QSignalSpy updated(&m, &dbmanager::signal_dbmgr_updated);
        m.show();
        // The box was not touched, so Save stores the first type, and the 0 read below replaces
        // the 2 left by the previous block.
        child<QPushButton>(&m, "pushButton_Save")->click();
        QCOMPARE(m.result(), int(QDialog::Accepted));
        QCOMPARE(updated.size(), 1);
        QCOMPARE(stored_index(), 0);
    }
}

void test_dbmanager::stored_lists_are_bounds_checked()
{
    QTemporaryDir dir;
    const QString present = dir.filePath(QStringLiteral("present.db"));
    // The content is no database, yet verify_databaseTypeSet accepts the entry below: it does not
    // look into the file. That is the work of check_status_DB.
    QVERIFY(write_file(present, "x"));
    QSettings settings;
    settings.beginGroup(QStringLiteral("DB"));
    // Three rows for four types. The store from init still has keys for a fourth row, but the
    // array size is now 3, so a reader that keeps to the size does not see them.
    settings.beginWriteArray(QStringLiteral("file_DBTypes"), 3);
    for (int i = 0; i < 3; ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("file"), i == 2 ? present : QStringLiteral("f%1").arg(i));
        settings.setValue(QStringLiteral("user"), QStringLiteral("u%1").arg(i));
    }
    settings.endArray();
    settings.setValue(QStringLiteral("dbtype_index"), 2);
    settings.endGroup();
    settings.sync();

    dbmanager m(nullptr);
    // The constructor leaves the lists at the dialog's own placeholder; they are filled from the
    // settings when verify_databaseTypeSet runs.
    QCOMPARE(m.reference_files(), QList<QString>(4, QStringLiteral("Reference database file not set")));
    QVERIFY(m.verify_databaseTypeSet());
    // The capital R in the last entry shows that it is the dialog's placeholder. The leftover
    // fourth row in the store is spelt with a small r and must not appear.
    QCOMPARE(m.reference_files(), (QList<QString>{"f0", "f1", present, "Reference database file not set"}));
    QCOMPARE(m.user_files().at(1), QStringLiteral("u1"));

    // An index the lists do not hold names no file.
    for (int index : {7, -1}) {
        // One index past the end of the lists and one before their start. Both must be refused,
        // and getInfo_DBRef must return without reading outside the lists.
        settings.setValue(QStringLiteral("DB/dbtype_index"), index);
        settings.sync();
        QVERIFY(!m.verify_databaseTypeSet());
        m.getInfo_DBRef();
    }
}

void test_dbmanager::failed_copy_restores_the_old_file()
{
    REQUIRE_DEFAULTS();
    QTemporaryDir program;
    QTemporaryDir empty;
    const QString sup = program.filePath(QStringLiteral("DBSET/db-EQ3v1996-sup.db"));
    {
        dbmanager m(nullptr);
        m.set_install_folders(program.path(), QStringLiteral(":/thermo/"));
        m.set_DBDefault_locations_extCall(2);
    }
    // Kept to compare after the failed install; the check for content makes sure the first install
    // really produced a file.
    const QByteArray before = contents(sup);
    QVERIFY(!before.isEmpty());
    // Reset the choice, then install from a folder that lacks the file.
    startup_settings();
    dbmanager m(nullptr);
    m.set_install_folders(program.path(), empty.path() + QStringLiteral("/"));
    m.set_DBDefault_locations_extCall(2);
    // During an install the old file waits under "-bak". After the failed copy it must be back
    // under its own name with the same bytes, and the "-bak" file gone.
    QCOMPARE(contents(sup), before);
    QVERIFY(!QFile::exists(sup + QStringLiteral("-bak")));
    const QString messages = pane(m, "textEdit_Messages");
    QVERIFY(messages.contains(QStringLiteral("> new database file copy failed")));
    QVERIFY(messages.contains(QStringLiteral("> old database file restored")));
    // The restored file is not registered. The first install had stored type 2, but the reset
    // wiped that, so the placeholder and index 0 show that the failed call stored nothing.
    QCOMPARE(stored_file(2), QStringLiteral("reference database file not set"));
    QCOMPARE(stored_index(), 0);

    // No old copy and no source: nothing is created or registered.
    QTemporaryDir fresh;
    // Second case: a program folder with no earlier copy, so there is nothing to restore.
    dbmanager n(nullptr);
    n.set_install_folders(fresh.path(), empty.path() + QStringLiteral("/"));
    n.set_DBDefault_locations_extCall(1);
    QVERIFY(!QFile::exists(fresh.filePath(QStringLiteral("DBSET/db-EQ3v1996-geo.db"))));
    QCOMPARE(stored_file(1), QStringLiteral("reference database file not set"));
}

void test_dbmanager::failed_copy_says_why_data()
{
    QTest::addColumn<bool>("sourceIsFolder"); // a folder where the database belongs; else nothing
    QTest::addColumn<QString>("reason");      // the line after the failed copy; empty: any error text
    QTest::newRow("built without the data")
        << false << "> the program holds no default database db-EQ3v1996-geo.db: it was built without the EQ3/6 data0 files";
    // A folder with the database's name exists but cannot be copied as a file. The reason is then
    // an error text that can differ between systems, so the row gives none to compare.
    QTest::newRow("source cannot be read") << true << QString();
}

void test_dbmanager::failed_copy_says_why()
{
    QFETCH(bool, sourceIsFolder);
    QFETCH(QString, reason);
    QTemporaryDir program;
    QTemporaryDir resources;
    if (sourceIsFolder)
        QVERIFY(QDir(resources.path()).mkdir(QStringLiteral("db-EQ3v1996-geo.db")));
    dbmanager m(nullptr);
    m.set_install_folders(program.path(), resources.path() + QStringLiteral("/"));
    m.set_DBDefault_locations(1);
    const QStringList lines = pane(m, "textEdit_Messages").split('\n');
    // Looks for the exact line. The reason is expected directly after it, and value() gives an
    // empty string if nothing follows.
    const qsizetype failed = lines.indexOf(QStringLiteral("> new database file copy failed"));
    QVERIFY2(failed >= 0, qPrintable(lines.join('\n')));
    const QString said = lines.value(failed + 1);
    if (reason.isEmpty()) {
        // More than the bare "> " must follow, and it must not blame a build without the data,
        // since here the source is present.
        QVERIFY2(said.size() > 2 && said.startsWith(QStringLiteral("> ")) && !said.contains(QStringLiteral("data0")),
                 qPrintable(said));
    } else {
        QCOMPARE(said, reason);
    }
    // The failed install leaves the entry at the placeholder.
    QCOMPARE(m.reference_files().value(1), QStringLiteral("reference database file not set"));
}

// The names follow the order of the types, and the wording changes with their number: "they
// cannot" for several, "it cannot" for one.
void test_dbmanager::missing_defaults_are_named_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QString>("message");
    QTest::newRow("none")
        << QStringList() << QStringList{"db-EQ3v1996-cmp.db", "db-EQ3v1996-geo.db", "db-EQ3v1996-sup.db", "db-EQ3v1996-ymp.db"}
        << "This program holds no default database db-EQ3v1996-cmp.db, db-EQ3v1996-geo.db, db-EQ3v1996-sup.db, "
           "db-EQ3v1996-ymp.db: it was built without the EQ3/6 data0 files, so they cannot be installed. Choose a "
           "reference database in the Database Manager.";
    QTest::newRow("all but one")
        << QStringList{"db-EQ3v1996-cmp.db", "db-EQ3v1996-geo.db", "db-EQ3v1996-ymp.db"} << QStringList{"db-EQ3v1996-sup.db"}
        << "This program holds no default database db-EQ3v1996-sup.db: it was built without the EQ3/6 data0 files, "
           "so it cannot be installed. Choose a reference database in the Database Manager.";
    QTest::newRow("all four") << QStringList{"db-EQ3v1996-cmp.db", "db-EQ3v1996-geo.db", "db-EQ3v1996-sup.db",
                                             "db-EQ3v1996-ymp.db"}
                              << QStringList() << QString();
}

void test_dbmanager::missing_defaults_are_named()
{
    QFETCH(QStringList, present);
    QFETCH(QStringList, missing);
    QFETCH(QString, message);
    QTemporaryDir resources;
    // Presence is what counts here: a file with a single "x" is enough for a default not to be
    // missing.
    for (const QString &name : present)
        QVERIFY(write_file(resources.filePath(name), "x"));
    // The folder every new manager takes its defaults from, moved as a program without them has it.
    dbmanager::set_resource_folder(resources.path() + QStringLiteral("/"));
    const dbmanager m(nullptr);
    // The folder is shared by the whole class, so it is reset before the first check. A failing
    // check returns at once and would otherwise leave the moved folder to the tests that follow.
    dbmanager::set_resource_folder(QString());
    // Still answers for the moved folder after the reset, since the manager took its folder when
    // it was built.
    QCOMPARE(m.missing_defaults(), missing);
    if (!missing.isEmpty())
        QCOMPARE(dbmanager::missing_defaults_message(missing), message);
    QCOMPARE(dbmanager::resource_folder(), QStringLiteral(":/thermo/"));
}

// Needs no embedded defaults: the folder cannot be made, and the install has to stop there with
// the store unchanged.
void test_dbmanager::unwritable_dbset_is_reported()
{
    QTemporaryDir program;
    // A file where the folder belongs cannot be made into one.
    QVERIFY(write_file(program.filePath(QStringLiteral("DBSET")), "in the way"));
    dbmanager m(nullptr);
    m.set_install_folders(program.path(), QStringLiteral(":/thermo/"));
    m.set_DBDefault_locations_extCall(0);
    QVERIFY(pane(m, "textEdit_Messages").contains(QStringLiteral(": nothing installed")));
    QCOMPARE(stored_file(0), QStringLiteral("reference database file not set"));
}

void test_dbmanager::check_needs_a_thermodynamic_database_data()
{
    QTest::addColumn<QStringList>("statements"); // empty: no file at all
    QTest::addColumn<QByteArray>("bytes");       // written instead when not empty
    QTest::addColumn<bool>("ok");
    QTest::newRow("missing") << QStringList() << QByteArray() << false;
    // The single space makes the value non-empty, so the file is written, and trimmed() then
    // reduces it to zero bytes. SQLite opens such a file as a valid database without tables, so
    // opening alone does not prove enough.
    QTest::newRow("empty file") << QStringList() << QByteArray(" ") << false;
    QTest::newRow("not sqlite") << QStringList() << QByteArray("plain text, not a database") << false;
    QTest::newRow("no INFO") << QStringList{"CREATE TABLE solutes (name text)"} << QByteArray() << false;
    // The table alone does not qualify; it takes a row in INFO as well.
    QTest::newRow("INFO without row") << QStringList{"CREATE TABLE INFO (id int, source text)"} << QByteArray() << false;
    QTest::newRow("INFO row") << QStringList{"CREATE TABLE INFO (id int, source text)",
                                             "INSERT INTO INFO VALUES (1, 'x')"}
                              << QByteArray() << true;
}

void test_dbmanager::check_needs_a_thermodynamic_database()
{
    QFETCH(QStringList, statements);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ok);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.db"));
    if (!bytes.isEmpty())
        QVERIFY(write_file(path, bytes.trimmed()));
    if (!statements.isEmpty())
        QVERIFY(exec_sql(path, statements));
    // Taken before the check, because opening a missing file with SQLite would by default create
    // it. In the "missing" row the file must still be absent afterwards.
    const bool existed = QFile::exists(path);
    dbmanager m(nullptr);
    QCOMPARE(m.check_status_DB(path), ok);
    QCOMPARE(QFile::exists(path), existed);
}

void test_dbmanager::reference_selection()
{
    QTemporaryDir dir;
    // Has the right ending but text inside, so the choice must be judged by the content and not by
    // the name.
    const QString text = dir.filePath(QStringLiteral("notes.db"));
    QVERIFY(write_file(text, "not a database"));
    const QString good = dir.filePath(QStringLiteral("good.db"));
    QVERIFY(exec_sql(good, {QStringLiteral("CREATE TABLE INFO (id int, source text, version text, format text, "
                                           "time text, comment text)"),
                            QStringLiteral("INSERT INTO INFO VALUES (1, '<b>mine</b>', 'v', 'f', 't', 'c')")}));
    dialog_gates_script gates;
    dbmanager m(nullptr);
    auto *select = child<QPushButton>(&m, "pushButton_DBRef_Select");

    // No answer is queued, which counts as a cancelled file dialog. It is reported with the same
    // box as a file that is no database.
    select->click(); // cancelled
    QCOMPARE(gates.boxes.size(), 1);
    QCOMPARE(gates.boxes.at(0).title, QStringLiteral("Database Manager"));
    QCOMPARE(gates.boxes.at(0).text, QStringLiteral("Selected file is not a database file"));
    QCOMPARE(gates.boxes.at(0).kind, dialog_gates::icon::critical);

    gates.openAnswers << text;
    select->click();
    // The refused file changes neither the list nor the field.
    QCOMPARE(m.reference_files().at(0), QStringLiteral("reference database file not set"));
    QCOMPARE(child<QLineEdit>(&m, "lineEdit_DBRef")->text(), QStringLiteral("reference database file not set"));

    gates.openAnswers << good;
    select->click();
    // The list keeps the full path, while the field shows the file name alone.
    QCOMPARE(m.reference_files().at(0), good);
    QCOMPARE(child<QLineEdit>(&m, "lineEdit_DBRef")->text(), QStringLiteral("good.db"));
    // Stored texts show as they are, never as markup.
    QVERIFY(pane(m, "textEdit_DBInfo").contains(QStringLiteral("<b>mine</b>")));
    child<QPushButton>(&m, "pushButton_Save")->click();
    // Save writes the chosen file into the settings under the current type, here index 0.
    QCOMPARE(stored_file(0), good);
}

TOVU_TEST_MAIN(test_dbmanager)
#include "test_dbmanager.moc"
