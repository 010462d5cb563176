/*
 * For each database type the dialog keeps the path of a reference and a user database, held in
 * lists that run parallel to the type names and are addressed by idx_dbType. They are loaded from
 * the settings before the type combo is filled, because filling it already runs the type change. A
 * chosen or installed reference file is entered in the lists only after it has proved to hold an
 * INFO record. Changes stay in memory until the settings are written, which Save, Close and the
 * external install call do. Results and failures are reported as lines in the message pane.
 */
#include "dbmanager.h"
#include "ui_dbmanager.h"

#include "importers/db_sqlite.h"
#include "foundation/ui/dialog_gates.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QTextCursor>
#include <QTextEdit>

namespace {
const QString user_database = QStringLiteral("db_UserLocal.db");

// Where a test has moved "DBSET"; empty for the executable's folder.
QString &moved_program_folder()
{
    // A local static is created at first use, so it is ready even if called while other statics
    // are being initialised. The reference returned is what the setter writes through.
    static QString folder;
    return folder;
}

// Where a test has moved the default databases; empty for the resources.
QString &moved_resource_folder()
{
    static QString folder;
    return folder;
}

// One line of the description pane; headings are bold.
struct info_line
{
    QString text;
    bool bold;
};

// Replaces the pane's text. The stored values go in as text, never as markup.
void show_info(QTextEdit *pane, const QList<info_line> &lines)
{
    pane->clear();
    QTextCursor cursor(pane->document());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A cleared document still has one empty block, which takes the first line; a new block is
        // needed only from the second line on.
        if (i > 0)
            cursor.insertBlock();
        // The weight is set for each line, normal ones included, so that bold from a heading does
        // not run on into the value after it.
        QTextCharFormat format;
        format.setFontWeight(lines.at(i).bold ? QFont::Bold : QFont::Normal);
        cursor.insertText(lines.at(i).text, format);
    }
}
// A database's name in its field and its folder behind "Path" in the combo beside it.
void show_file(QLineEdit *name, QComboBox *folder, const QString &path)
{
    // "/data/DBSET/a.db" shows "a.db" in the field and "/data/DBSET" in the combo. A text without
    // a slash, such as the note that no file is set, appears whole in the field with "." as its
    // folder.
    const QFileInfo file(path);
    name->setText(file.fileName());
    folder->clear();
    folder->addItems({QStringLiteral("Path"), file.path()});
    // Index 0 keeps the word "Path" visible; the folder appears when the list is opened.
    folder->setCurrentIndex(0);
    folder->setMinimumContentsLength(folder->minimumSizeHint().width() + 10);
}

} // namespace

QString dbmanager::default_database_name(int type)
{
    switch (type) {
    case eq36_96_geo: return QStringLiteral("db-EQ3v1996-geo.db");
    case eq36_96_sup: return QStringLiteral("db-EQ3v1996-sup.db");
    case eq36_96_ymp: return QStringLiteral("db-EQ3v1996-ymp.db");
    // A type without a case of its own gets this file, so the function returns a usable name for
    // any number.
    default: return QStringLiteral("db-EQ3v1996-cmp.db");
    }
}

// Both install folders are read once, here. A later call of set_program_folder() or
// set_resource_folder() reaches only managers built afterwards; for this one,
// set_install_folders() must be used.
dbmanager::dbmanager(QWidget *parent)
    : QDialog(parent), ui(new Ui::dbmanager), scr(nullptr), folder_program(program_folder()),
      folder_resources(resource_folder())
{
    ui->setupUi(this);

    ui->tabWidget->setCurrentWidget(ui->tabWidget0_setDatabase);
    ui->tabWidget->setTabText(0, QStringLiteral("set database"));
    ui->tabWidget->setTabText(1, QStringLiteral("modify solute"));
    ui->tabWidget->setTabText(2, QStringLiteral("modify mineral"));
    ui->tabWidget->setTabText(3, QStringLiteral("modify reaction"));
    for (int tab = 1; tab <= 3; ++tab)
        ui->tabWidget->setTabEnabled(tab, false);

    ui->pushButton_Save->setDefault(false);
    ui->pushButton_Save->setAutoDefault(false);
    // Close is the button that Return triggers; the others lose that role so that a stray Return
    // neither installs nor browses for a database.
    ui->pushButton_Close->setAutoDefault(true);
    ui->pushButton_Close->setDefault(true);
    for (QPushButton *b : {ui->pushButton_DBRef_Select, ui->pushButton_DBUser_Select, ui->pushButton_DBUser_New,
                           ui->pushButton_DBDefault}) {
        b->setDefault(false);
        b->setAutoDefault(false);
    }
    ui->pushButton_DBUser_Select->setEnabled(false);
    ui->pushButton_DBUser_New->setEnabled(false);
    ui->lineEdit_DBRef->setReadOnly(true);
    ui->lineEdit_DBUser->setReadOnly(true);
    ui->lineEdit_DBUser->setStyleSheet(QStringLiteral("background:#999;"));

    // Must come before the combo is filled: the type slot checks its index against the file lists
    // and would return at once if they were still empty.
    settings_read();

    // The first name runs the type change for type 0 already.
    ui->comboBox_DBTypes->clear();
    ui->comboBox_DBTypes->addItems(dbTypeNames);
    // Replaces the stored index just read, so the dialog opens on the first type.
    idx_dbType = 0;
    {
        const QSignalBlocker quiet(ui->comboBox_DBTypes);
        ui->comboBox_DBTypes->setCurrentIndex(0);
    }
    // Needed when no type names are stored: the combo is then empty and its slot has not run.
    // value(0) returns an empty string for an empty list instead of failing.
    set_DBRef_fields(files_DBRef.value(0));
    set_DBUser_fields(files_DBUser.value(0));

    ui->tabWidget->setTabToolTip(0, QStringLiteral("Set thermodynamic database type and files\n"
                                                   "used for this simulation session"));
    ui->tabWidget->setTabToolTip(1, QStringLiteral("modify solute properties"));
    ui->tabWidget->setTabToolTip(2, QStringLiteral("modify mineral properties"));
    ui->tabWidget->setTabToolTip(3, QStringLiteral("modify reaction properties"));
    ui->pushButton_Save->setToolTip(QStringLiteral("Save current setting before exiting"));
    ui->pushButton_Close->setToolTip(QStringLiteral("Close this database manager window"));
    ui->comboBox_DBTypes->setToolTip(QStringLiteral("Select from a list of available thermodynamic data types"));
    ui->lineEdit_DBRef->setToolTip(QStringLiteral("Reference database file for the data type\n"
                                                  "Use 'Select' button to change"));
    ui->pushButton_DBRef_Select->setToolTip(
        QStringLiteral("Browse and select a different reference database file for the database type selected"));
    ui->lineEdit_DBUser->setToolTip(QStringLiteral("eference database file for the data type\n"
                                                   "Use 'Select' button to change\n"
                                                   " or 'New' button to start new database file"));
    ui->pushButton_DBUser_Select->setToolTip(QStringLiteral("Browse and select a different user database\n"
                                                            "file for the database type selected"));
    ui->pushButton_DBUser_New->setToolTip(QStringLiteral("Start a new user database file\n"
                                                         "for the database type selected"));
    ui->pushButton_DBDefault->setToolTip(QStringLiteral("Reset to default database type and files\n"
                                                        "provided with this program"));
}

dbmanager::~dbmanager() { delete ui; }

QString dbmanager::program_folder()
{
    const QString &moved = moved_program_folder();
    // No slash is needed at the end of this folder, since the installation appends "/DBSET/" to
    // it.
    return moved.isEmpty() ? global().path_user_app() : moved;
}

void dbmanager::set_program_folder(const QString &folder) { moved_program_folder() = folder; }

QString dbmanager::resource_folder()
{
    const QString &moved = moved_resource_folder();
    // File names are appended directly to this prefix, as in ":/thermo/db-EQ3v1996-cmp.db", so a
    // folder set in its place must end with a slash.
    return moved.isEmpty() ? QStringLiteral(":/thermo/") : moved;
}

void dbmanager::set_resource_folder(const QString &folder) { moved_resource_folder() = folder; }

QStringList dbmanager::missing_defaults() const
{
    QStringList missing;
    for (int type = 0; type < 4; ++type) {
        const QString name = default_database_name(type);
        // QFileInfo also understands resource paths, so the same test serves for the built-in
        // files and for a folder on disk.
        if (!QFileInfo(folder_resources + name).isFile())
            missing.append(name);
    }
    return missing;
}

QString dbmanager::missing_defaults_message(const QStringList &missing)
{
    return QStringLiteral("This program holds no default database ") + missing.join(QStringLiteral(", "))
           + QStringLiteral(": it was built without the EQ3/6 data0 files, so ")
           + (missing.size() == 1 ? QStringLiteral("it cannot be installed.") : QStringLiteral("they cannot be installed."))
           + QStringLiteral(" Choose a reference database in the Database Manager.");
}

// Affects this manager alone, unlike the two static setters, which change the start values for
// later ones.
void dbmanager::set_install_folders(const QString &program_folder, const QString &resource_folder)
{
    folder_program = program_folder;
    folder_resources = resource_folder;
}

void dbmanager::append_message(const QString &line) { ui->textEdit_Messages->append(line); }

void dbmanager::settings_read()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("DEFAULT"));
    dbTypeNames.clear();
    // The number of type names sets the length of both file lists, so that the three can share one
    // index.
    const int n = settings.beginReadArray(QStringLiteral("DBTypes"));
    for (int i = 0; i < n; ++i) {
        settings.setArrayIndex(i);
        dbTypeNames.append(settings.value(QStringLiteral("aDBType")).toString());
    }
    settings.endArray();
    settings.endGroup();

    settings.beginGroup(QStringLiteral("DB"));
    restoreGeometry(settings.value(QStringLiteral("geometry")).toByteArray());
    scr.scrPosition_center(this);
    idx_dbType = settings.value(QStringLiteral("dbtype_index")).toInt();
    files_DBRef.clear();
    files_DBUser.clear();
    const int stored = settings.beginReadArray(QStringLiteral("file_DBTypes"));
    for (int i = 0; i < n; ++i) {
        // Files belong to types only by position, so they are used only if both arrays have the
        // same length. With 4 types and 3 stored files, all 4 entries get the "not set" texts and
        // none of the stored paths is taken.
        if (stored == n) {
            settings.setArrayIndex(i);
            files_DBRef.append(settings.value(QStringLiteral("file")).toString());
            files_DBUser.append(settings.value(QStringLiteral("user")).toString());
        } else {
            files_DBRef.append(QStringLiteral("Reference database file not set"));
            files_DBUser.append(QStringLiteral("User database file not set"));
        }
    }
    // The array has to be closed before its group, in the reverse order of opening.
    settings.endArray();
    settings.endGroup();
}

void dbmanager::settings_write()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("DB"));
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.setValue(QStringLiteral("dbtype_index"), idx_dbType);
    // The length is written from the type names, which lets the comparison in settings_read()
    // succeed next time. value(i) supplies an empty string should a file list be shorter.
    settings.beginWriteArray(QStringLiteral("file_DBTypes"), int(dbTypeNames.size()));
    for (int i = 0; i < dbTypeNames.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("file"), files_DBRef.value(i));
        settings.setValue(QStringLiteral("user"), files_DBUser.value(i));
    }
    settings.endArray();
    settings.endGroup();
    // Writes to permanent storage now instead of leaving it to a later moment.
    settings.sync();
}

// Besides answering, this reloads the index and the paths from the settings, so changes not yet
// written are lost, while the fields on screen stay as they are. The result covers only the
// reference file of the stored type: it must exist as a file, and its content is not looked at.
bool dbmanager::verify_databaseTypeSet()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("DB"));
    idx_dbType = settings.value(QStringLiteral("dbtype_index")).toInt();
    const int stored = settings.beginReadArray(QStringLiteral("file_DBTypes"));
    // The loop stops at the shortest of the three lengths, so a longer stored array cannot write
    // past the lists.
    for (int i = 0; i < stored && i < files_DBRef.size() && i < files_DBUser.size(); ++i) {
        settings.setArrayIndex(i);
        files_DBRef[i] = settings.value(QStringLiteral("file")).toString();
        files_DBUser[i] = settings.value(QStringLiteral("user")).toString();
    }
    settings.endArray();
    settings.endGroup();
    // A stored index beyond the lists names no file.
    if (idx_dbType < 0 || idx_dbType >= files_DBRef.size())
        return false;
    return QFileInfo(files_DBRef.at(idx_dbType)).isFile();
}

void dbmanager::on_comboBox_DBTypes_currentIndexChanged(int index)
{
    // An emptied combo reports index -1, and a combo can hold more entries than there are files;
    // in both cases the current type is kept.
    if (index < 0 || index >= files_DBRef.size() || index >= files_DBUser.size())
        return;
    set_DBRef_fields(files_DBRef.at(index));
    set_DBUser_fields(files_DBUser.at(index));
    idx_dbType = index;
    append_message(QStringLiteral("DM>> Data type changed to [ ") + ui->comboBox_DBTypes->currentText()
                   + QStringLiteral(" ]"));
    // Texts such as "not set" or "incomplete" can stand in the lists where a path belongs; this
    // test passes over them without an error message.
    if (QFileInfo::exists(files_DBRef.at(index))) {
        db_connection connection(files_DBRef.at(index), true);
        if (connection.open()) {
            append_message(QStringLiteral("DM > reference DB opened successfully"));
            info_block(connection.db());
        } else {
            append_message(QStringLiteral("DM > cannot open reference DB"));
        }
    }
    if (QFileInfo::exists(files_DBUser.at(index))) {
        db_connection connection(files_DBUser.at(index), true);
        if (connection.open()) {
            append_message(QStringLiteral("DM > user DB opened successfully"));
            // Writes to the same pane as the reference information above, so after both have
            // opened the pane shows the user database.
            getInfo_DBUser();
        } else {
            append_message(QStringLiteral("DM > cannot open user local DB"));
        }
    }
}

void dbmanager::set_DBRef_fields(QString path) { show_file(ui->lineEdit_DBRef, ui->comboBox_DBRef_path, path); }

void dbmanager::set_DBUser_fields(QString path) { show_file(ui->lineEdit_DBUser, ui->comboBox_DBUser_path, path); }

void dbmanager::info_block(QSqlDatabase &db)
{
    QList<info_line> lines = {{QStringLiteral("REFERENCE DATABASE"), true}, {QString(), false}};
    const QList<QPair<QString, QString>> items = {
        {QStringLiteral("source :"), QStringLiteral("SELECT source FROM INFO")},
        {QStringLiteral("version :"), QStringLiteral("SELECT version FROM INFO")},
        {QStringLiteral("format :"), QStringLiteral("SELECT format FROM INFO")},
        {QStringLiteral("date/time produced :"), QStringLiteral("SELECT time FROM INFO")},
        {QStringLiteral("note/comment :"), QStringLiteral("SELECT comment FROM INFO")}};
    // Each value has its own query, so a column missing from INFO leaves just that line blank and
    // the others are still filled. Only the first row of the table is used.
    for (const auto &[heading, sql] : items) {
        lines.append({heading, true});
        QSqlQuery query(db);
        lines.append({query.exec(sql) && query.next() ? query.value(0).toString() : QString(), false});
    }
    show_info(ui->textEdit_DBInfo, lines);
}

void dbmanager::getInfo_DBRef()
{
    if (idx_dbType < 0 || idx_dbType >= files_DBRef.size())
        return;
    db_connection connection(files_DBRef.at(idx_dbType), true);
    if (connection.open())
        info_block(connection.db());
}

// Puts up fixed text and reads no database, so the caller has to have opened the file successfully
// first.
void dbmanager::getInfo_DBUser()
{
    show_info(ui->textEdit_DBInfo, {{QStringLiteral("USER DATABASE"), true},
                                    {QString(), false},
                                    {QStringLiteral("Existing user database file opened"), false}});
}

// Tells a real thermodynamic database from any other file by reading its INFO table, and reports
// the outcome in the message pane. Callers take over a path only when this returns true.
bool dbmanager::check_status_DB(QString path)
{
    bool ok = false;
    bool opened = false;
    {
        // Read-only, so the check never creates the file it looks at.
        db_connection connection(path, true);
        // An empty path or a missing file ends the test before open() is tried.
        opened = !path.isEmpty() && QFileInfo(path).isFile() && connection.open();
        if (opened) {
            QSqlQuery info(connection.db());
            // SQLite can open a file that is no database and fail only at the first read, so
            // opening proves little. The query must also return a row; an INFO table without rows
            // is refused.
            ok = info.exec(QStringLiteral("SELECT source FROM INFO")) && info.next();
        }
    }
    if (ok) {
        append_message(QStringLiteral("DM > database ") + path + QStringLiteral(" opened successfully"));
    } else {
        append_message(QStringLiteral("DM > cannot open database ") + path);
        // A file that opened but failed the query gets this line as well, which tells it apart
        // from one that could not be opened.
        if (opened)
            append_message(QStringLiteral("DM > not a thermodynamic database: it holds no INFO record"));
    }
    return ok;
}

void dbmanager::create_userDB(const QString &path)
{
    // Opened for writing, so a missing file can be created. No table is written here, and an
    // existing user database keeps its content.
    db_connection connection(path, false);
    append_message(connection.open() ? QStringLiteral("DM > database ") + path + QStringLiteral(" opened successfully")
                                     : QStringLiteral("DM > cannot open database ") + path);
}

void dbmanager::on_pushButton_DBRef_Select_clicked()
{
    const QString path = dialog_gates::current().open_file(this, QStringLiteral(".db"), gl.path_user_home(),
                                                           QStringLiteral("All Files (*.db)"));
    // An empty path ends here, before the fields, the lists or the settings are touched.
    if (path.isEmpty()) {
        dialog_gates::current().critical(this, QStringLiteral("Database Manager"),
                                         QStringLiteral("Selected file is not a database file"));
        return;
    }
    set_DBRef_fields(path);
    append_message(QStringLiteral("DM>> reference DB file located [ ") + path + QStringLiteral(" ]"));
    // The fields already show the new path, so on a refused file they are set back from the list,
    // which still has the old one.
    if (!check_status_DB(path)) {
        // The fields show what Save would store.
        set_DBRef_fields(files_DBRef.value(idx_dbType));
        return;
    }
    if (idx_dbType >= 0 && idx_dbType < files_DBRef.size())
        files_DBRef[idx_dbType] = path;
    db_connection connection(path, true);
    if (connection.open())
        info_block(connection.db());
}

// Installs the default reference database of a type under DBSET: the folder is prepared, the
// present file moved aside, the new one copied in and checked. Only then does the type become
// current with its new paths. Every early return leaves the index and both lists as they were.
void dbmanager::set_DBDefault_locations(int type)
{
    // A negative index has no row; it installs and selects the first type.
    const int t = type < 0 ? 0 : type;
    const QString folder = folder_program + QStringLiteral("/DBSET/");
    qDebug() << "DM: gl.path_user_app : " << folder_program;
    const QString name = default_database_name(t);
    const QString refTarget = folder + name;
    const QString userTarget = folder + user_database;

    if (!QFileInfo::exists(folder)) {
        append_message(QStringLiteral("# creating ") + folder);
        // mkpath() creates missing parent folders too.
        if (!QDir().mkpath(folder)) {
            append_message(QStringLiteral("# cannot create the folder ") + folder + QStringLiteral(": nothing installed"));
            return;
        }
    }
    const QFileInfo folderInfo(folder);
    // Tested before any file is moved, so a folder without write access leaves the installed
    // database in place.
    if (!folderInfo.isDir() || !folderInfo.isWritable()) {
        append_message(QStringLiteral("# the folder ") + folder + QStringLiteral(" cannot be written: nothing installed"));
        return;
    }
    append_message(QStringLiteral("# placing database file to DBSET"));

    const QString source = folder_resources + name;
    const QString backup = refTarget + QStringLiteral("-bak");
    // QFile::rename() does not replace an existing file, so a backup from an earlier installation
    // has to go first. After a successful copy the new backup stays until the next run.
    if (QFileInfo::exists(backup))
        QFile::remove(backup);
    bool movedAside = false;
    if (QFileInfo::exists(refTarget)) {
        movedAside = QFile::rename(refTarget, backup);
        append_message(movedAside ? QStringLiteral("> old database file deleted")
                                  : QStringLiteral("> failed to delete old database file"));
    }
    QFile sourceFile(source);
    // copy() does not overwrite either. If the old file could not be moved aside, the copy fails,
    // movedAside is false, and the steps below go on to check the old file, which is still at the
    // target.
    const bool copied = sourceFile.copy(refTarget);
    append_message(QStringLiteral(" source ") + source);
    append_message(QStringLiteral(" target ") + refTarget);
    append_message(copied ? QStringLiteral("> new database file copy succeessful")
                          : QStringLiteral("> new database file copy failed"));
    if (!copied) {
        // Say why: a program built without the data has nothing to copy.
        append_message(QFileInfo::exists(source)
                           ? QStringLiteral("> ") + sourceFile.errorString()
                           : QStringLiteral("> the program holds no default database ") + name
                                 + QStringLiteral(": it was built without the EQ3/6 data0 files"));
    }
    scr.platformInfo();
    // Without the new copy the old one goes back, and the type keeps the files it had.
    if (!copied && movedAside) {
        // Clears whatever may lie at the target, since the rename back would fail on an existing
        // file.
        QFile::remove(refTarget);
        append_message(QFile::rename(backup, refTarget) ? QStringLiteral("> old database file restored")
                                                        : QStringLiteral("> old database file left as ") + backup);
        return;
    }

    const bool refOk = check_status_DB(refTarget);
    // Done whatever the check of the reference file gave, so a user database can appear even
    // though the type keeps its previous files.
    create_userDB(userTarget);
    if (!refOk)
        return;
    idx_dbType = t;
    set_DBRef_fields(refTarget);
    set_DBUser_fields(userTarget);
    // Lists shorter than the type index are padded before the entry is set. With one entry and
    // type 3 they grow to four; entries 1 and 2 keep "incomplete" and entry 3 is overwritten
    // below.
    while (files_DBRef.size() <= t)
        files_DBRef.append(QStringLiteral("incomplete"));
    while (files_DBUser.size() <= t)
        files_DBUser.append(QStringLiteral("incomplete"));
    files_DBRef[t] = refTarget;
    files_DBUser[t] = userTarget;
}

// Installs and closes in one call, for callers that do not work through the buttons. The settings
// are written and the signal is sent even if the installation failed, in which case the paths
// written are the earlier ones.
void dbmanager::set_DBDefault_locations_extCall(int type)
{
    set_DBDefault_locations(type);
    settings_write();
    accept();
    emit signal_dbmgr_updated();
}

// An empty combo gives -1 here, which the installation turns into type 0.
void dbmanager::on_pushButton_DBDefault_clicked() { set_DBDefault_locations(ui->comboBox_DBTypes->currentIndex()); }

void dbmanager::on_lineEdit_DBRef_returnPressed() {}

void dbmanager::on_lineEdit_DBUser_returnPressed() {}

void dbmanager::on_comboBox_DBRef_path_activated(int) {}

void dbmanager::on_comboBox_DBUser_path_activated(int) {}

void dbmanager::on_pushButton_DBUser_Select_clicked() {}

void dbmanager::on_pushButton_DBUser_New_clicked() {}

void dbmanager::on_pushButton_Save_clicked()
{
    // The settings come first, so that a receiver of the signal reads the new values from them.
    settings_write();
    accept();
    emit signal_dbmgr_updated();
}

void dbmanager::on_pushButton_Close_clicked()
{
    // Close stores the settings as Save does; what differs is the rejected result and that no
    // update signal is sent.
    settings_write();
    reject();
}

void dbmanager::on_tabWidget_tabBarClicked(int index)
{
    // A click on the bar beside the tabs reports -1, which leads to the first tab like any other
    // index outside 1 to 3.
    ui->tabWidget->setCurrentIndex(index >= 1 && index <= 3 ? index : 0);
}
