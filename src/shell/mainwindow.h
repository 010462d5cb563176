#pragma once
// The program's one top-level window: a stack of pages (login, main menu, project page,
// simulator launcher, set-up page), the tool-bar menus, the windows opened on demand, the
// first-start checks and the update and news check.

#include "UpdateManager.h"
#include "foundation/ui/format_style.h"
#include "foundation/global.h"
#include "project/project_session.h"
#include "foundation/ui/screen_info.h"

#include <QMainWindow>
#include <QPointer>
#include <QUrl>

namespace Ui {
class MainWindow;
}

class QCloseEvent;
class QScrollArea;
class dbmanager;
class dbparse_driver;
class doc_about;
class login_page;
class pdfWindow;
class plots_driver;
class setup;
class simfile;
class tovubk_main;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Settings group and keys of the update and news addresses; absent keys use the built-in ones.
    static constexpr const char *update_group = "UPDATE";
    static constexpr const char *update_key_manifest = "urlUpdate";
    static constexpr const char *update_key_news = "urlNews";

    // Writes the database type names, and the default file lists when they do not hold four entries.
    void settings_write_defaults();
    // Installer when the install record is missing, then the database check.
    void firstInstall_patch();
    // The database check with the reinstall question.
    void verify_dbmgr_status();

    void settings_read();
    void settings_write();

    // The update manager of this window (for the check on request and for tests).
    UpdateManager *updateManager() const { return updater; }

signals:
    void signal_settings_ui_update();
    void signal_update_simfile();

public slots:
    // Pages and navigation.
    void login_verified();
    void login_failed();
    void mainWindow_mainPage();
    void mainWindow_exit();
    void simfile_close();
    void tovubk_close();
    void simfile_setup();
    void setup_close();
    void simfile_save();
    void setup_save();
    void on_pushButton_Speciation_clicked();
    void on_pushButton_Batch_clicked();
    void on_pushButton_Exit_clicked();
    void on_pushButton_MWQuit_clicked();
    void on_actionQuit_triggered();

    // Tool bar and windows on demand.
    void on_pushButton_DBManager_clicked();
    void on_pushButton_Plots_clicked();
    void on_actionDatabase_Manager_triggered();
    void on_actionDatabase_Parser_triggered();
    void menuSetting_Display_triggered();
    void menuSetting_Control_triggered();
    void menuSetting_Account_triggered();
    void docAbout_open();
    void docAbout_close();
    void docUserGuide_open();
    void docUserGuide_close();
    void docPlotsGuide_open();
    void docPlotsGuide_close();

    // Update and news.
    void checkForUpdates();
    void handleUpdateCheckFinished(const TovuUpdateInfo &info);
    void handleNewsCheckFinished(const QList<TovuNewsItem> &items);
    void handleUpdateCheckFailed(const QString &reason);
    void handleNewsCheckFailed(const QString &reason);
    void handleUpdateAvailable(const TovuUpdateInfo &info);
    void handleApplicationIsCurrent(const TovuUpdateInfo &info);
    void handleApplicationIsNewer(const TovuUpdateInfo &info);

protected:
    // Closing the window ends the program: it asks first when the project has unsaved edits.
    void closeEvent(QCloseEvent *event) override;

private slots:
    // Opens a clicked link of the message pane, https only.
    void openMessageLink(const QUrl &url);

public:
    // The news block of one item, with every text from the feed shown as plain text.
    static QString news_html(const TovuNewsItem &item);
    // Plain text made safe for the message pane; bare https addresses become links.
    static QString plain_with_links(const QString &text);

private:
    enum class leaving { quit, exit_to_login };
    // Asks before unsaved edits of the project would be lost, offering to save them first;
    // true when the caller may go on (nothing unsaved, saved, or the user lets them go).
    bool confirm_leaving(leaving how);
    // Exit to Login hides the session's other windows; the next login shows them again.
    void hide_session_windows();
    void show_session_windows();
    void main_toolBar();
    // Shared database check: installs on "YES", and enables Speciation only when the check passes.
    void database_check(const QString &question, const char *logLine, const QString &warning);
    void resizePage(int width, int height);
    // The notice of a published later version; true when the user chose "Download".
    bool offer_update(const QString &version, const QString &releaseDate);
    // Runs the database manager modally; true when the user confirmed a choice.
    bool run_database_manager();

    Ui::MainWindow *ui;
    global gl;
    screen_info scr;
    format_style fmt;
    simulation_type simType = batchSpcn;
    login_page *loginPage = nullptr;
    dbparse_driver *dbParser = nullptr;
    dbmanager *dbManager = nullptr;
    plots_driver *plotsWindow = nullptr;
    UpdateManager *updater = nullptr;
    bool updateCheckRequested = false;
    doc_about *aboutWindow = nullptr;
    pdfWindow *userGuide = nullptr;
    pdfWindow *plotsGuide = nullptr;
    simfile *projectPage = nullptr;
    setup *setupPage = nullptr;
    QScrollArea *scrollArea = nullptr;
    tovubk_main *launcher = nullptr;
    // The project page's own database manager and parser, children of the page.
    QPointer<dbmanager> pageDbManager;
    QPointer<dbparse_driver> pageDbParser;
    // The project session the set-up page points into; kept until it is handed a newer one.
    project_session::ptr setupSession;
    // The windows Exit to Login hid, in the order they were found.
    QList<QPointer<QWidget>> hiddenAtLogin;
};
