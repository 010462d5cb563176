// The project page's database controls: the type box, the database fields, the check
// boxes, Load Database and the reading of the database manager's choice.

#include "simfile.h"

#include "thermodb/dbreader.h"
#include "foundation/sbatch.h"
#include "foundation/ui/dialog_gates.h"
#include "ui_simfile.h"

#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QFileInfo>
#include <QSettings>
#include <QSqlQuery>

namespace {
const char *loadTip = "Load data from selected database files\nThis option active only if configuration file\n"
                      "has been selected";
const char *continueTip = "Continue to simulation configuration\nwithout loading data from database files";
// Stands in the file lists where no path is stored, and is shown in the page's fields like a file
// name.
const char *fileNotSet = " file not set";
} // namespace

// Replaces the type names, the stored index and both file lists with what the settings hold. The
// lists run in parallel: entry i of refFiles and userFiles belongs to name i. The type box is not
// refilled here, so callers bring the box and the path fields into line afterwards.
void simfile::settings_read_dbManager()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("DEFAULT"));
    const int ntypes = settings.beginReadArray(QStringLiteral("DBTypes"));
    typeNames.clear();
    for (int i = 0; i < ntypes; ++i) {
        settings.setArrayIndex(i);
        typeNames.append(settings.value(QStringLiteral("aDBType")).toString());
    }
    settings.endArray();
    settings.endGroup();

    settings.beginGroup(QStringLiteral("DB"));
    dbTypeIndex = settings.value(QStringLiteral("dbtype_index")).toInt();
    const int nfiles = settings.beginReadArray(QStringLiteral("file_DBTypes"));
    refFiles.clear();
    userFiles.clear();
    for (int i = 0; i < nfiles; ++i) {
        settings.setArrayIndex(i);
        refFiles.append(settings.value(QStringLiteral("file")).toString());
        userFiles.append(settings.value(QStringLiteral("user")).toString());
    }
    settings.endArray();
    settings.endGroup();

    const QList<QString> builtin = gl.dbtypes_list();
    // Without stored pairs the lists get one marker per built-in label, so they can end up longer
    // than a shorter stored list of names.
    if (nfiles == 0)
        for (int i = 0; i < builtin.size(); ++i) {
            refFiles.append(QString::fromLatin1(fileNotSet));
            userFiles.append(QString::fromLatin1(fileNotSet));
        }

    // Every index the page takes must name a type and both of its files: without stored
    // names the built-in labels stand in, short file lists are filled up, and a stored
    // index outside the lists falls back to the first type.
    if (typeNames.isEmpty())
        typeNames = builtin;
    // With three names and one stored file, two passes bring refFiles to three entries.
    while (refFiles.size() < typeNames.size())
        refFiles.append(QString::fromLatin1(fileNotSet));
    while (userFiles.size() < typeNames.size())
        userFiles.append(QString::fromLatin1(fileNotSet));
    // Both tests are needed: valid_type_index() looks at the file lists only, and these may be
    // longer than typeNames.
    if (!valid_type_index(dbTypeIndex) || dbTypeIndex >= typeNames.size())
        dbTypeIndex = 0;
}

// Guards the direct indexing of refFiles and userFiles; it also turns away the -1 that a combo box
// gives when nothing is selected.
bool simfile::valid_type_index(int index) const
{
    return index >= 0 && index < refFiles.size() && index < userFiles.size();
}

// Changes only what is shown: dbRefPath stays as it is and callers set it themselves. For
// "/data/ref.db" the field gets "ref.db" and show_path_fields() gets "/data".
void simfile::set_fileDBRef_fields(QString path)
{
    const QFileInfo info(path);
    ui->lineEdit_DBRef->setText(info.fileName());
    show_path_fields(ui->comboBox_pathDBRef, info.path());
}

void simfile::set_fileDBUser_fields(QString path)
{
    const QFileInfo info(path);
    ui->lineEdit_DBUser->setText(info.fileName());
    show_path_fields(ui->comboBox_pathDBUser, info.path());
}

// Moves the shown fields and the paths behind them together; an index outside the lists leaves
// both unchanged.
void simfile::set_db_paths_of(int index)
{
    if (!valid_type_index(index))
        return;
    set_fileDBRef_fields(refFiles[index]);
    dbRefPath = refFiles[index];
    set_fileDBUser_fields(userFiles[index]);
    dbUserPath = userFiles[index];
}

// Works through the box: a changed index runs on_comboBox_DBTypes_currentIndexChanged(), which
// updates paths, batch and reloadFlag. If the box already shows that type, Qt emits no signal and
// nothing changes.
int simfile::identify_jsdb_database(thermo_data_type type)
{
    ui->comboBox_DBTypes->setCurrentIndex(type);
    return 0;
}

// ------------------------------------------------------------------ controls

void simfile::on_comboBox_DBTypes_currentIndexChanged(int index)
{
    if (!valid_type_index(index))
        return;
    reloadFlag = true;
    // The type can change with no project open; then only the page's own fields follow.
    if (batch())
        batch()->sdata->dbtype = enum_at(index, thermoddem_19, eq36_96_cmp);
    set_db_paths_of(index);
    dbTypeIndex = index;
}

void simfile::show_load_mode(bool dbaccess)
{
    ui->pushButton_Load->setText(dbaccess ? tr("Load Database") : tr("Continue"));
    ui->pushButton_Load->setToolTip(dbaccess ? tr(loadTip) : tr(continueTip));
    ui->comboBox_DBTypes->setEnabled(dbaccess);
}

// Qt emits clicked() for the user's clicks but not for setChecked(), so setting the box from code
// leaves the control set alone. The organic box opens only if redox is already checked.
void simfile::on_checkBox_DBAccess_clicked(bool checked)
{
    if (one_ctrlset *cs = batch_ctrlset())
        cs->dbaccess = checked;
    show_load_mode(checked);
    ui->checkBox_redox->setEnabled(true);
    ui->checkBox_organicCmpd->setEnabled(ui->checkBox_redox->isChecked());
}

void simfile::on_checkBox_redox_clicked(bool checked)
{
    one_ctrlset *cs = batch_ctrlset();
    if (cs)
        cs->redox = checked;
    ui->checkBox_organicCmpd->setEnabled(checked);
}

void simfile::on_checkBox_organicCmpd_clicked(bool checked)
{
    if (one_ctrlset *cs = batch_ctrlset())
        cs->orgcmpd = checked;
    ui->checkBox_organicCmpd->setEnabled(checked);
}

void simfile::on_checkBox_DBReload_clicked(bool checked)
{
    // Unchecking does not withdraw the request, since reloadFlag may also stand for a changed type
    // or path.
    if (checked)
        reloadFlag = true;
}

// ------------------------------------------------------------------ Load Database

void simfile::on_pushButton_Load_clicked()
{
    // The control set decides the way: with dbaccess the chosen type's files are loaded or an
    // earlier reader is used again, without it a new reader gets only database_load_emptySet().
    // The same closing steps follow unless loading failed.
    one_ctrlset *cs = batch_ctrlset();
    if (!cs) {
        append("SF: ## no configuration file open, nothing to load");
        return;
    }

    bool ok = true;
    if (cs->dbaccess) {
        // Qt stacks override cursors, so this needs exactly one restore; failures below set ok
        // instead of returning, which keeps the pair intact.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Load always takes the type the box shows, and that type's files.
        const int index = ui->comboBox_DBTypes->currentIndex();
        if (!valid_type_index(index)) {
            append("SF: ## no database type selected, index " + QString::number(index));
            ok = false;
        } else {
            dbTypeIndex = index;
            batch()->sdata->dbtype = enum_at(index, thermoddem_19, eq36_96_cmp);
            set_db_paths_of(index);
            // A reader is used again only for the same type and reference file.
            const bool same = loadedDBType == index && loadedRefPath == refFiles[index];
            // If type 2 was loaded from a.db and is now listed with b.db, same is false and b.db
            // is loaded even with reloadFlag clear. loadedReader is dropped first, so that after a
            // failed load settings_ui_update() does not name the old database as loaded.
            if (!loadedFlag || reloadFlag || !same) {
                loadedReader = nullptr;
                session = session->with_reader(std::make_shared<dbreader>());
                if (database_load() != 0)
                    ok = false;
            }
        }
        QApplication::restoreOverrideCursor();
        if (ok) {
            // Also runs for a reader used again, because the open batch need not be the one it was
            // loaded for.
            dbReader()->db_manage_data(batch()->sdata);
            if (dbReader()->db_set_solid_multipleRxns() != 0)
                ok = false;
        }
    } else {
        loadedReader = nullptr;
        session = session->with_reader(std::make_shared<dbreader>());
        database_load_emptySet();
    }

    // Leaving here skips the settings and the locking, so the controls stay open for another try.
    if (!ok) {
        append("SF: ####  ERROR while loading database");
        return;
    }
    settings_write();
    emit signal_simfile_setup();
    lock_database_controls();
    actionLoad->setEnabled(false);
    actionSave->setEnabled(true);
    actionSaveAs->setEnabled(true);
}

// Needs an open batch, dbTypeIndex already set and a new reader in the session; returns 0 or -1.
// The loaded type, paths and reader are recorded only on success.
int simfile::database_load()
{
    batch()->sdata->dbref = refFiles.value(dbTypeIndex);
    batch()->sdata->dbuser = userFiles.value(dbTypeIndex);

    QString error;
    if (!verify_databaseFiles()) {
        error = QStringLiteral("SF: database file verification failed");
    } else if (dbReader()->db_retrieve_data(batch()->sdata) != 0) {
        error = QStringLiteral("SF: database could not be retrieved");
    } else {
        reloadFlag = false;
        loadedFlag = true;
        // The reader's own data keeps type 0 whatever it loaded: record what was asked for.
        loadedDBType = static_cast<thermo_data_type>(dbTypeIndex);
        loadedRefPath = batch()->sdata->dbref;
        loadedUserPath = batch()->sdata->dbuser;
        loadedReader = dbReader();
    }
    if (!error.isEmpty()) {
        append(QStringLiteral("SF: errors occurring while loading database:"));
        append(error);
        // The loader's reasons tell a damaged or foreign file from a wrong setting.
        append_problems(dbReader()->problems());
        return -1;
    }
    return 0;
}

bool simfile::verify_databaseFiles()
{
    // An empty path, a folder and a missing file all fail here. The "file not set" marker is
    // looked up like any other path and normally names nothing.
    if (!QFileInfo(batch()->sdata->dbref).isFile()) {
        dialog_gates::current().critical(this, QStringLiteral("Simulation Configuration File"),
                                          QStringLiteral("Reference and User database files not set"));
        return false;
    }
    return true;
}

// Clearing loadedFlag makes the next Load Database build a reader, whatever type and file it asks
// for.
int simfile::database_load_emptySet()
{
    dbReader()->db_essential_prePatch(batch()->sdata->dbtype);
    reloadFlag = false;
    loadedFlag = false;
    return 0;
}

// Queries Qt's default database connection, which must be open on a database with an INFO table.
// An item whose query fails or finds no row still gets a blank line under its heading.
void simfile::getInfo_DBRef()
{
    append_html(QStringLiteral("<b>-----  SPCN DRIVER : PRIMARY DATABASE</b>"));
    const struct
    {
        const char *heading;
        const char *query;
    } items[] = {{"<b>source :</b>", "SELECT source FROM INFO"},
                 {"<b>format :</b>", "SELECT format FROM INFO"},
                 {"<b>date/time produced :</b>", "SELECT time FROM INFO"},
                 {"<b>note/comment :</b>", "SELECT comment FROM INFO"}};
    for (const auto &item : items) {
        append_html(QString::fromLatin1(item.heading));
        QSqlQuery query;
        if (query.exec(QString::fromLatin1(item.query)) && query.next())
            append(query.value(0).toString());
        else
            append(QString());
    }
}

void simfile::getInfo_DBUser()
{
    append_html(QStringLiteral("<b>-----  USER DATABASE</b>"));
    append(QStringLiteral("not in use"));
}

void simfile::toolBar_menuUtilities_Database_Manager()
{
    if (!database_manager) {
        qDebug() << "SF: ## database manager not available in this build";
        return;
    }
    if (!database_manager(this))
        return;
    // Taken before the calls below overwrite the page's values, so that a confirmed but unchanged
    // choice gives no message.
    const int shownType = ui->comboBox_DBTypes->currentIndex();
    const QString shownRef = dbRefPath;
    const QString shownUser = dbUserPath;
    settings_read_dbManager();
    ui->comboBox_DBTypes->setCurrentIndex(dbTypeIndex);
    // The box's slot runs only for a changed index; this call covers a new file under the same
    // type.
    set_db_paths_of(dbTypeIndex);
    if (shownType == dbTypeIndex && shownRef == dbRefPath && shownUser == dbUserPath)
        return;
    // The page follows the manager's new choice: say so, or it reads as the project's own.
    QString line = "SF: the Database Manager's choice is now shown: " + typeNames.value(dbTypeIndex) + " [ "
                   + QFileInfo(dbRefPath).fileName() + " ]";
    if (projectOpen)
        line += actionLoad->isEnabled() ? QStringLiteral("; Load Database loads it for this project")
                                        : QStringLiteral("; open the project again to load it");
    append(line);
}
