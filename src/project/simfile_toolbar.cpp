// The project page's construction, its tool bar with the Files, Utilities, Settings and
// Help/Docs menus, its settings group "SPCN", and the slots the main window calls.

#include "simfile.h"

#include "thermodb/dbreader.h"
#include "jsdbfile_mgr.h"
#include "foundation/sbatch.h"
#include "foundation/ui/dialog_gates.h"
#include "foundation/ui/toolbar_menus.h"
#include "ui_simfile.h"

#include <QAction>
#include <QDebug>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QSettings>
#include <QToolBar>

// setupUi() creates the widgets and connects the slots named on_..., so these can run from then
// on. The tool bar's actions exist only after simfile_toolBar(), so nothing before that call may
// touch them.
simfile::simfile(QWidget *parent) : QWidget(parent), ui(new Ui::simfile), scr(nullptr)
{
    ui->setupUi(this);

    ui->pushButton_Open->setAutoDefault(false);
    ui->pushButton_New->setAutoDefault(false);
    ui->pushButton_Close->setAutoDefault(false);
    ui->pushButton_Load->setAutoDefault(false);

    lock_database_controls();

    ui->lineEdit_DBUser->setStyleSheet(QStringLiteral("background:#999;"));
    ui->textEdit_Messages->setReadOnly(true);

    // Fills typeNames and the file lists, which the type box and set_db_paths_of(0) below depend
    // on.
    settings_read_dbManager();
    {
        // The box's slot must not run while the lists are being put in.
        const QSignalBlocker block(ui->comboBox_DBTypes);
        ui->comboBox_DBTypes->clear();
        ui->comboBox_DBTypes->addItems(typeNames);
    }

    // Either flag alone makes the first Load Database read the files, whatever loadedDBType holds.
    reloadFlag = true;
    loadedFlag = false;
    loadedDBType = eq36_96_cmp;
    // The page starts on the first type even if the manager's stored index is another;
    // settings_ui_update() brings in the stored choice later.
    dbTypeIndex = 0;
    ui->comboBox_DBTypes->setCurrentIndex(0);
    // The box went to index 0 when its first item was added under the blocker, so
    // setCurrentIndex(0) emits nothing and the paths have to be set directly.
    set_db_paths_of(0);
    ui->lineEdit_DBUser->setText(userFiles.value(0));

    ui->checkBox_redox->setChecked(false);
    ui->checkBox_organicCmpd->setChecked(false);
    append(QStringLiteral("----- Starting Speciation"));

    recentMax = 10;
    simfile_toolBar();

    ui->lineEdit_configFile->setToolTip(tr("Simulation configuration file\ncurrently selected"));
    ui->pushButton_Find->setToolTip(tr("Locate an existing configuration file"));
    ui->pushButton_Open->setToolTip(tr("Open an existing configuration file"));
    ui->pushButton_New->setToolTip(tr("Start a new configuration file"));
    ui->pushButton_Close->setToolTip(tr("Close this window\nand return to main menu"));
    ui->checkBox_DBAccess->setToolTip(
        tr("Do not load data from database files\nUse data found in configuration file only"));
    ui->checkBox_redox->setToolTip(tr("Include redox reactions in this simulation"));
    ui->checkBox_organicCmpd->setToolTip(
        tr("Include organic acids and compounds in this simulation\nThis option available only if "
           "'Include Redox Reactions'\ncheckbox has been checked"));
    ui->comboBox_DBTypes->setToolTip(tr("Currently set thermodynamic database type\nUse database manager to change"));
    ui->lineEdit_DBRef->setToolTip(tr("Currently set reference database file\nUse database manager to change"));
    ui->lineEdit_DBUser->setToolTip(tr("Currently set user database file\nUse database manager to change"));
    ui->pushButton_Load->setToolTip(tr("Load data from selected database files\nThis option active only if "
                                       "configuration file\nhas been selected"));
    ui->checkBox_DBReload->setToolTip(tr("Force this program to load data\nfrom selected database files"));
}

// Ties each menu entry to a slot of this class; some are the slots of the page's buttons, so
// button and menu take the same path. An action is kept in a member where its enabled state is
// switched.
void simfile::simfile_toolBar()
{
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignTop);

    toolBar = new QToolBar(this);
    toolBar->setOrientation(Qt::Horizontal);
    toolBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolBar->setFixedHeight(fs.tableCell_height());
    // A missing style sheet is only logged; the bar is still added and filled.
    if (!apply_toolbar_style(toolBar))
        qDebug() << "SF: ####  stylesheet for toolbar not found";
    layout->addWidget(toolBar);

    toolbar_menus<simfile> bar(this, toolBar, menus);
    QMenu *files = bar.menu(tr("Files  "));
    bar.entry(files, tr("Find/Locate"), QKeySequence(tr("Ctrl+F")), &simfile::on_pushButton_Find_clicked);
    bar.entry(files, tr("Open"), QKeySequence(tr("Ctrl+O")), &simfile::on_pushButton_Open_clicked);
    bar.entry(files, tr("New"), QKeySequence(tr("Ctrl+N")), &simfile::on_pushButton_New_clicked);
    actionExamples = bar.entry(files, tr("Examples"), QKeySequence(tr("Ctrl+N")), &simfile::openFile_examples);
    actionExamples->setEnabled(false);
    setupMenu_RecentFiles(files);
    bar.divider(files);
    actionLoad =
        bar.entry(files, tr("Load Database"), QKeySequence(tr("Ctrl+L")), &simfile::on_pushButton_Load_clicked);
    actionSave = bar.entry(files, tr("Save"), QKeySequence(), &simfile::configFile_Save_clicked);
    actionSaveAs = bar.entry(files, tr("Save As"), QKeySequence(), &simfile::configFile_SaveAs_clicked);
    files->addSeparator();
    bar.entry(files, tr("Close"), QKeySequence(tr("Ctrl+W")), &simfile::on_pushButton_Close_clicked);
    bar.divider(files);
    bar.entry(files, tr("Quit"), QKeySequence(tr("Ctrl+Q")), &simfile::toolBar_menuFiles_quit);

    QMenu *utilities = bar.menu(tr("Utilities"));
    bar.entry(utilities, tr("Database Manager"), QKeySequence(), &simfile::toolBar_menuUtilities_Database_Manager);
    bar.entry(utilities, tr("Database Parser"), QKeySequence(), &simfile::toolBar_menuUtilities_Database_Parser);

    QMenu *settingsMenu = bar.menu(tr("Settings"));
    actionDisplay = bar.entry(settingsMenu, tr("Display"), QKeySequence(), &simfile::menuSetting_Display_triggered);
    actionControl =
        bar.entry(settingsMenu, tr("Control Parameters"), QKeySequence(), &simfile::menuSetting_Control_triggered);

    QMenu *docs = bar.menu(tr("Help/Docs"));
    bar.entry(docs, tr("About Tovu"), QKeySequence(), &simfile::docAbout_open);
    bar.entry(docs, tr("User Guide"), QKeySequence(), &simfile::docUserGuide_open);
    bar.entry(docs, tr("Plots Utility"), QKeySequence(), &simfile::docPlotsGuide_open);

    // Save and Save As stay off until on_pushButton_Load_clicked() has succeeded, with or without
    // a database.
    actionSave->setEnabled(false);
    actionSaveAs->setEnabled(false);
    actionLoad->setEnabled(false);
    actionDisplay->setEnabled(false);
    actionControl->setEnabled(false);
}

// ------------------------------------------------------------------ settings

void simfile::settings_read()
{
    // Relies on the lists from settings_read_dbManager(), since valid_type_index() tests against
    // them. The stored type and paths are compared with the page's present ones, and a difference
    // sets reloadFlag; equal values do not clear it.
    QSettings settings;
    settings.beginGroup(QStringLiteral("SPCN"));
    restoreGeometry(settings.value(QStringLiteral("geometry")).toByteArray());
    scr.scrPosition_center(this);

    projectPath = settings.value(QStringLiteral("file_jsdb")).toString();
    projectFolder = settings.value(QStringLiteral("filePath_default")).toString();
    set_jsdbFile_fields(projectPath);

    // The type is stored as its index; a text that an older build wrote reads through
    // its converter, and an index outside the lists is left alone.
    const QVariant stored = settings.value(QStringLiteral("dbtype_index"));
    if (stored.isValid()) {
        // A number kept as the text "2" still converts to 2; a type name fails toInt() and goes to
        // gl.dbtype_toEnum().
        bool isNumber = false;
        int index = stored.toInt(&isNumber);
        if (!isNumber)
            index = gl.dbtype_toEnum(stored.toString());
        if (valid_type_index(index)) {
            if (index != dbTypeIndex)
                reloadFlag = true;
            dbTypeIndex = index;
        }
    }

    const QString ref = settings.value(QStringLiteral("dbref")).toString();
    // The comparison must come before dbRefPath is replaced, or a change would go unnoticed. Case
    // counts, so "Ref.db" and "ref.db" are two files and force a reload.
    if (ref.compare(dbRefPath, Qt::CaseSensitive) != 0)
        reloadFlag = true;
    dbRefPath = ref;
    const QString user = settings.value(QStringLiteral("dbuser")).toString();
    if (user.compare(dbUserPath, Qt::CaseSensitive) != 0)
        reloadFlag = true;
    dbUserPath = user;
    settings.endGroup();

    updateRecentActionList();
}

void simfile::settings_write()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("SPCN"));
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.setValue(QStringLiteral("wx"), x());
    settings.setValue(QStringLiteral("wy"), y());
    settings.setValue(QStringLiteral("width"), width());
    settings.setValue(QStringLiteral("height"), height());
    settings.setValue(QStringLiteral("file_jsdb"), projectPath);
    settings.setValue(QStringLiteral("filePath_default"), projectFolder);
    // The type last loaded is stored, not dbTypeIndex, which follows the box. The cast keeps it a
    // plain number, the form settings_read() tries first.
    settings.setValue(QStringLiteral("dbtype_index"), static_cast<int>(loadedDBType));
    settings.setValue(QStringLiteral("dbref"), dbRefPath);
    settings.setValue(QStringLiteral("dbuser"), dbUserPath);
    settings.endGroup();
    // Writes the values out at once instead of leaving that to Qt's event loop.
    settings.sync();
}

// Lays three sources over each other, the later one winning: the "SPCN" group, the manager's
// choice, then a database still loaded. The type and database paths from settings_read() therefore
// do not last, but the project's paths and a reloadFlag it has set do.
void simfile::settings_ui_update()
{
    settings_read();
    settings_read_dbManager();
    // A database the page still holds loaded is named as it was loaded, not as the manager's
    // choice: the page must not name one database while it holds another.
    const bool loaded = loadedReader && loadedReader == dbReader() && valid_type_index(loadedDBType);
    // Comparing loadedReader with dbReader() leaves out a database whose reader the session has
    // since replaced.
    if (loaded)
        dbTypeIndex = loadedDBType;
    // If this changes the index, the box's slot also runs and sets reloadFlag and the type of an
    // open batch.
    ui->comboBox_DBTypes->setCurrentIndex(dbTypeIndex);
    set_db_paths_of(dbTypeIndex);
    // With type 1 loaded from old.db and the manager now listing new.db for it, the call above
    // shows new.db and this block puts old.db back.
    if (loaded) {
        set_fileDBRef_fields(loadedRefPath);
        dbRefPath = loadedRefPath;
        set_fileDBUser_fields(loadedUserPath);
        dbUserPath = loadedUserPath;
    }

    lock_database_controls();
    actionLoad->setEnabled(false);
    actionSave->setEnabled(false);
    actionSaveAs->setEnabled(false);
}

// Touches only the form's widgets, not the tool bar's actions: the constructor calls it before
// those exist, and the other callers switch them on their own. The redox and organic boxes keep
// their check marks.
void simfile::lock_database_controls()
{
    ui->checkBox_DBAccess->setEnabled(false);
    ui->checkBox_DBReload->setEnabled(false);
    // setChecked() does not emit clicked(), so the slot does not run and reloadFlag keeps its
    // value.
    ui->checkBox_DBReload->setChecked(false);
    ui->comboBox_DBTypes->setEnabled(false);
    ui->pushButton_Load->setEnabled(false);
    ui->checkBox_redox->setEnabled(false);
    ui->checkBox_organicCmpd->setEnabled(false);
}

void simfile::signal_update_simfile()
{
    // The set-up page saved the batch to its file: that file is the project from now on, or
    // the next configuration would show (and Open would read) the one before a Save As.
    if (batch() && !batch()->sdata->file.isEmpty() && batch()->sdata->file != projectPath) {
        // Must come before settings_write(), which stores projectPath and projectFolder for the
        // next settings_read().
        projectPath = batch()->sdata->file;
        projectFolder = QFileInfo(projectPath).absolutePath();
    }
    settings_write();
    // Without a batch the settings are still stored, but there is no file name or type to compare.
    if (!batch())
        return;
    set_jsdbFile_fields(batch()->sdata->file);
    // A mismatch is only reported; neither the batch's type nor dbTypeIndex is changed.
    if (batch()->sdata->dbtype != dbTypeIndex)
        append("SF ## batch->dbtype " + QString::number(batch()->sdata->dbtype) + " inconsistent with list idx "
               + QString::number(dbTypeIndex));
}

// ------------------------------------------------------------------ menus

void simfile::toolBar_menuFiles_quit()
{
    // The window that holds the page asks about unsaved edits, and may stay open.
    if (window()->close())
        dialog_gates::current().quit();
}

// Runs the parser only if one was set in database_parser; otherwise the click leaves just a debug
// line.
void simfile::toolBar_menuUtilities_Database_Parser()
{
    if (database_parser)
        database_parser(this);
    else
        qDebug() << "SF: ## database parser not available in this build";
}

void simfile::menuSetting_Display_triggered() {}
void simfile::menuSetting_Control_triggered() {}

// The page opens and closes no document itself: these six slots pass the request on as signals,
// and have no effect unless something is connected to them.
void simfile::docAbout_open() { emit signal_docAbout_open(); }
void simfile::docAbout_close() { emit signal_docAbout_close(); }
void simfile::docUserGuide_open() { emit signal_docUserGuide_open(); }
void simfile::docUserGuide_close() { emit signal_docUserGuide_close(); }
void simfile::docPlotsGuide_open() { emit signal_docPlotsGuide_open(); }
void simfile::docPlotsGuide_close() { emit signal_docPlotsGuide_close(); }
