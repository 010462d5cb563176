#pragma once
// The Database Manager: chooses, per database type, the reference and the user database
// files that projects load (settings group "DB"), shows the INFO record of the chosen
// reference database, and installs the default databases from the resources into the
// folder "DBSET" beside the program.
//
// The main window, the project page and the installer also use it unseen: they ask
// verify_databaseTypeSet and install with set_DBDefault_locations_extCall. No database
// connection outlives the operation that opened it.

#include "foundation/global.h"
#include "foundation/ui/screen_info.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

QT_BEGIN_NAMESPACE
namespace Ui {
class dbmanager;
}
QT_END_NAMESPACE

class QSqlDatabase;

class dbmanager : public QDialog
{
    Q_OBJECT

public:
    explicit dbmanager(QWidget *parent = nullptr);
    ~dbmanager() override;

    void settings_read();
    void settings_write();
    // Re-reads the stored type and files; whether the reference file of that type exists.
    bool verify_databaseTypeSet();
    // Installs the default reference database of type and selects it; stores nothing.
    void set_DBDefault_locations(int type);
    // The owners' entry point: installs, stores, accepts and signals.
    void set_DBDefault_locations_extCall(int type);
    // Whether path is a thermodynamic database: opens read-only and needs an INFO row.
    bool check_status_DB(QString path);
    void set_DBRef_fields(QString path);
    void set_DBUser_fields(QString path);
    void getInfo_DBRef();
    void getInfo_DBUser();

    // Resource file of the default reference database of a type (cmp for any other).
    static QString default_database_name(int type);
    // Folders the installation copies from and into; the program's own unless a test moves them.
    void set_install_folders(const QString &program_folder, const QString &resource_folder);
    // The folder every new manager installs "DBSET" into: the executable's, unless a test
    // moves it (an empty folder moves it back).
    static QString program_folder();
    static void set_program_folder(const QString &folder);
    // The folder every new manager takes the default databases from: ":/thermo/", unless a
    // test moves it (an empty folder moves it back).
    static QString resource_folder();
    static void set_resource_folder(const QString &folder);
    // The default reference databases of the types 0 to 3 that the resource folder lacks:
    // all four when the program was built without the EQ3/6 data0 files.
    QStringList missing_defaults() const;
    // What the user is told when defaults are missing: which, and why.
    static QString missing_defaults_message(const QStringList &missing);

    int type_index() const { return idx_dbType; }
    QList<QString> reference_files() const { return files_DBRef; }
    QList<QString> user_files() const { return files_DBUser; }

signals:
    void signal_dbmgr_updated();

private slots:
    void on_comboBox_DBTypes_currentIndexChanged(int index);
    void on_lineEdit_DBRef_returnPressed();
    void on_lineEdit_DBUser_returnPressed();
    void on_pushButton_DBDefault_clicked();
    void on_comboBox_DBRef_path_activated(int index);
    void on_comboBox_DBUser_path_activated(int index);
    void on_pushButton_DBRef_Select_clicked();
    void on_pushButton_DBUser_Select_clicked();
    void on_pushButton_DBUser_New_clicked();
    void on_pushButton_Save_clicked();
    void on_pushButton_Close_clicked();
    void on_tabWidget_tabBarClicked(int index);

private:
    // Fills the description pane with the INFO block of an open database.
    void info_block(QSqlDatabase &db);
    // Opens (creating when missing) the empty user database.
    void create_userDB(const QString &path);
    void append_message(const QString &line);

    Ui::dbmanager *ui;
    global gl;
    screen_info scr;
    QList<QString> dbTypeNames;   // one per type; the position is the type index
    int idx_dbType = 0;           // the type shown and edited
    QList<QString> files_DBRef;   // per type: the reference database, or a placeholder
    QList<QString> files_DBUser;  // per type: the user database, or a placeholder
    QString folder_program;       // where "DBSET" goes
    QString folder_resources;     // where the default databases come from
};
