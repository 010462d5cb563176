#pragma once
// The project page: where a speciation configuration begins. It finds, opens, creates and
// saves ".jsdb" project files, keeps their backup copy and the recent-files list, chooses
// and loads the thermodynamic database, and hands the batch, the project-file manager and
// the database reader to the set-up page through signal_simfile_setup.
//
// Ownership: the page makes the batch, the manager and the reader and holds them in one
// project session. Replacing one makes a new session; the old one goes with its last holder,
// so the set-up page (which points into the session the main window handed it) never sees
// a freed part, and nothing the page replaced stays behind once nobody needs it.

#include "foundation/copy_struct.h"
#include "jsdbfile_mgr.h"
#include "project_session.h"
#include "foundation/global.h"
#include "foundation/ui/format_style.h"
#include "foundation/ui/screen_info.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QMenu;
class QToolBar;
class dbreader;
class file_browser;
class jsdbfile_mgr;
class sbatch;

QT_BEGIN_NAMESPACE
namespace Ui {
class simfile;
}
QT_END_NAMESPACE

class simfile : public QWidget
{
    Q_OBJECT

public:
    // Status codes of load_jsdbFile.
    static constexpr int open_ok = 0;
    static constexpr int open_cannot_open = 2;
    static constexpr int open_read_errors = 3;
    static constexpr int open_unknown_dbtype = 4;

    explicit simfile(QWidget *parent = nullptr);
    ~simfile() override;

    // --- called by the main window
    // Starts a new configuration with a fresh batch.
    void set_simType(simulation_type type);
    // Makes the given batch the page's batch; only the session's own batch is taken.
    void update_batch(sbatch *batch);
    // Makes a session the page handed out (and the set-up page worked on) the page's again.
    void update_session(project_session::ptr handed);
    sbatch *retrieve_sbatch() { return batch(); }
    jsdbfile_mgr *retrieve_jsdb() { return jsdbMgr(); }
    dbreader *retrieve_dbdata() { return dbReader(); }
    // The live project, for those that point into it.
    project_session::ptr retrieve_session() const { return session; }
    // Makes path the current file and puts it first in the recent files.
    void adjustForCurrentFile(const QString &path);
    void mainWindow_openConfigFile();

    // --- project files
    void open_jsdbFile(QString path);
    // Whether the file cannot be opened for reading (then a pane line says so).
    bool verify_jsdbFile(QString path);
    // Writes the batch to its project file; 0, or the writer's status after a box that says so.
    // Only a successful write stores the file's folder as the last project folder.
    int save_project(sbatch *target);
    void settings_write_jsdbPath(QString path);
    void setupMenu_RecentFiles(QMenu *menu);
    void updateRecentActionList();

    // --- database choice and loading
    void settings_read_dbManager();
    // 0 when the database was loaded, -1 when it failed.
    int database_load();
    bool verify_databaseFiles();
    int database_load_emptySet();
    int identify_jsdb_database(thermo_data_type type);
    void getInfo_DBRef();
    void getInfo_DBUser();

    // --- tool bar and settings
    void simfile_toolBar();
    void settings_read();
    void settings_write();

    // Where the examples and templates lie: the "JSDB" folder beside the executable.
    static QString examples_folder();

    // The database tools sit above this library: the main window installs them. Unset, the
    // menu entries log that they are missing.
    std::function<bool(QWidget *)> database_manager; // runs it modally; true when a choice was confirmed
    std::function<void(QWidget *)> database_parser;  // shows it

public slots:
    int load_jsdbFile(QString path);
    void postProcess_jsdb();
    void set_jsdbFile_fields(QString path);
    void set_fileDBRef_fields(QString path);
    void set_fileDBUser_fields(QString path);
    void settings_ui_update();
    void signal_update_simfile();

    void on_pushButton_Find_clicked();
    void on_pushButton_Open_clicked();
    void on_pushButton_New_clicked();
    void on_pushButton_Close_clicked();
    void on_pushButton_Load_clicked();
    void configFile_Save_clicked();
    void configFile_SaveAs_clicked();
    void menu_openRecent();

    void on_comboBox_DBTypes_currentIndexChanged(int index);
    void on_checkBox_DBAccess_clicked(bool checked);
    void on_checkBox_redox_clicked(bool checked);
    void on_checkBox_organicCmpd_clicked(bool checked);
    void on_checkBox_DBReload_clicked(bool checked);

    void toolBar_menuFiles_quit();
    void toolBar_menuUtilities_Database_Manager();
    void toolBar_menuUtilities_Database_Parser();
    void menuSetting_Display_triggered();
    void menuSetting_Control_triggered();
    void openFile_examples();

    void docAbout_open();
    void docAbout_close();
    void docUserGuide_open();
    void docUserGuide_close();
    void docPlotsGuide_open();
    void docPlotsGuide_close();

signals:
    void signal_simfile_save();
    void signal_simfile_close();
    void signal_simfile_setup();
    void signal_docAbout_open();
    void signal_docAbout_close();
    void signal_docUserGuide_open();
    void signal_docUserGuide_close();
    void signal_docPlotsGuide_open();
    void signal_docPlotsGuide_close();

private:
    file_browser *browser = nullptr;
    project_session::ptr session = project_session::empty();
    thermo_data_type loadedDBType = eq36_96_cmp;
    bool reloadFlag = true;
    bool loadedFlag = false;
    QList<QString> typeNames;
    int dbTypeIndex = 0;
    QString dbRefPath;
    QString dbUserPath;
    QString projectPath;
    QString projectFolder;
    QList<QString> refFiles;
    QList<QString> userFiles;
    Ui::simfile *ui;
    global gl;
    screen_info scr;
    format_style fs;
    copy_struct cpy;
    QAction *actionSave = nullptr;
    QAction *actionSaveAs = nullptr;
    QAction *actionLoad = nullptr;
    QAction *actionExamples = nullptr;
    QAction *actionDisplay = nullptr;
    QAction *actionControl = nullptr;
    QMenu *recentMenu = nullptr;
    QList<QAction *> recentActions;
    int recentMax = 10;
    QString currentFile;

    // What the last project read met.
    jsdb_report lastRead;
    // Backup copy of the project file (not stored in the file).
    QString backupPath;
    // A project read or created successfully in this configuration: Save may write it.
    bool projectOpen = false;
    // Menus and tool buttons are made without a parent; the page frees them.
    QToolBar *toolBar = nullptr;
    std::vector<std::unique_ptr<QMenu>> menus;

    // A new batch that starts where the current one stands: its type, texts and database
    // type (as a reset in place would leave them), not yet the page's.
    std::unique_ptr<sbatch> staged_batch() const;
    sbatch *batch() const { return session->batch(); }
    jsdbfile_mgr *jsdbMgr() const { return session->manager(); }
    dbreader *dbReader() const { return session->reader(); }
    // The database choice closed: type, access, reload (cleared), load, redox and organics.
    void lock_database_controls();
    // Load Database, or Continue without the database, as the database-access box says.
    void show_load_mode(bool dbaccess);
    // Adds a paragraph of plain text to the message pane: paths and file contents never
    // render as markup.
    void append(const QString &text);
    // Adds a paragraph of the page's own markup.
    void append_html(const QString &html);
    // Adds the problem lines of a read or a write.
    void append_problems(const QStringList &problems);
    // The project file the path fields show, when it is a file; the pane says what was found.
    QString shown_project();
    // The open-file dialog for a project, starting at start or else in the last project folder.
    QString ask_project(const QString &start);
    // Save and Save As: the page's paths into the batch and the settings written; false when
    // no project is open.
    bool stage_save();
    // Appends ".jsdb" unless the name ends with it (case ignored).
    static QString with_extension(QString name);
    // Fills a path box with "Path" and the folder, and widens its pop-up list to fit.
    static void show_path_fields(QComboBox *box, const QString &folder);
    // Shows the files of a type in the database fields and makes them the current paths.
    void set_db_paths_of(int index);
    // Whether index names an entry of both per-type file lists.
    bool valid_type_index(int index) const;
    // The project's control set in the batch, or none.
    one_ctrlset *batch_ctrlset() const;
    // Reference and user files the page's reader loaded, to notice a changed file of the
    // same type and to name what is loaded.
    QString loadedRefPath;
    QString loadedUserPath;
    // The reader of the last successful load while it is the page's; null once replaced.
    const dbreader *loadedReader = nullptr;
};
