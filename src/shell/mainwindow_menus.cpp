// The main window's tool bar with its menus, and the windows it opens on demand.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "dbtools/dbmanager.h"
#include "dbtools/dbparse_driver.h"
#include "docs/doc_about.h"
#include "shell/account/manage_account.h"
#include "docs/pdfWindow.h"
#include "foundation/ui/screen_info.h"
#include "plots/plots_driver.h"
#include "plots_surface_provider.h"
#include "foundation/ui/dialog_gates.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace {

// The ":/" prefix means the guides are read from the resources built into the program, not from
// the disk.
const char *userGuidePath = ":/userguide/tovu-userguide-v1-0-3.pdf";
const char *plotsGuidePath = ":/userguide/tovu-plotsutility-v1-0-3.pdf";

// One tool button whose menu opens at once on a click.
QToolButton *menuButton(QToolBar *bar, const QString &text, QMenu *menu)
{
    auto *button = new QToolButton(bar);
    button->setText(text);
    // setMenu does not take ownership. The menus are children of the main window, which frees
    // them; the button itself belongs to the bar.
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(button);
    return button;
}

// The slot comes as text from SLOT(), so its name is checked only when connect runs: a renamed
// slot still compiles but its entry does nothing. A null slot gives an entry without action, as
// used for the dashed line. The action is returned so that the caller can add a shortcut.
QAction *entry(QMenu *menu, const QString &text, QObject *receiver, const char *slot, bool enabled = true)
{
    QAction *action = menu->addAction(text);
    action->setEnabled(enabled);
    if (slot)
        QObject::connect(action, SIGNAL(triggered()), receiver, slot);
    return action;
}

} // namespace

void MainWindow::main_toolBar()
{
    QToolBar *bar = ui->toolBar;
    // The bar is emptied first, so a repeated call would not add the buttons twice.
    bar->clear();
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setMovable(false);
    bar->setFixedHeight(fmt.tableCell_height());

    auto *files = new QMenu(this);
    entry(files, QStringLiteral("Exit to Login"), this, SLOT(mainWindow_exit()))->setShortcut(QKeySequence(QStringLiteral("Ctrl+W")));
    entry(files, QStringLiteral("-----------------"), this, nullptr, false);
    // The form's own actions are connected by name already.
    files->addAction(ui->actionQuit);
    menuButton(bar, QStringLiteral("Files  "), files);

    auto *utilities = new QMenu(this);
    utilities->addAction(ui->actionDatabase_Manager);
    utilities->addAction(ui->actionDatabase_Parser);
    menuButton(bar, QStringLiteral("Utilities"), utilities);

    auto *settingsMenu = new QMenu(this);
    entry(settingsMenu, QStringLiteral("Display"), this, SLOT(menuSetting_Display_triggered()), false);
    entry(settingsMenu, QStringLiteral("Control Parameters"), this, SLOT(menuSetting_Control_triggered()), false);
    entry(settingsMenu, QStringLiteral("Manage Account Settings"), this, SLOT(menuSetting_Account_triggered()));
    menuButton(bar, QStringLiteral("Settings"), settingsMenu);

    auto *docs = new QMenu(this);
    entry(docs, QStringLiteral("About Tovu"), this, SLOT(docAbout_open()));
    entry(docs, QStringLiteral("User Guide"), this, SLOT(docUserGuide_open()));
    entry(docs, QStringLiteral("Plots Utility"), this, SLOT(docPlotsGuide_open()));
    menuButton(bar, QStringLiteral("Help/Docs"), docs);

    // The shortcuts reach the window through the tool buttons that hold the menus, so they act
    // only while the tool bar is shown and enabled.
    bar->setVisible(false);
}

void MainWindow::on_pushButton_DBManager_clicked() { on_actionDatabase_Manager_triggered(); }

// The dialog is made on first use and kept for later calls, so dbManager is set once this has
// returned.
bool MainWindow::run_database_manager()
{
    if (!dbManager)
        dbManager = new dbmanager(this);
    return dialog_gates::current().run_dialog(dbManager) == QDialog::Accepted;
}

void MainWindow::on_actionDatabase_Manager_triggered()
{
    // A cancelled dialog changes nothing here. After a confirmed choice the database check decides
    // again whether Speciation is enabled.
    if (run_database_manager()) {
        verify_dbmgr_status();
        dbManager->settings_read();
    }
}

// Each call starts with a fresh parser. The previous one is deleted here rather than when its
// dialog closes, and the last one goes with the main window.
void MainWindow::on_actionDatabase_Parser_triggered()
{
    delete dbParser;
    dbParser = new dbparse_driver(nullptr);
    dbParser->setWindowTitle(QStringLiteral("Database Parser"));
    dialog_gates::current().run_dialog(dbParser);
    dbParser->settings_read();
}

void MainWindow::on_pushButton_Plots_clicked()
{
    // The plots window is made once and then reused, so closing it only hides it. Each later call
    // reads the settings again and resets the docks.
    if (plotsWindow) {
        if (!plotsWindow->isVisible())
            plotsWindow->show();
        plotsWindow->settings_read();
        plotsWindow->reset_docks();
        plotsWindow->raise();
        return;
    }
    // Surface plots where OpenGL can draw them; probed here, not at start-up, as most sessions
    // never open the plots window.
    plots_surface::install_if_usable();
    plotsWindow = new plots_driver(this);
    plotsWindow->show();
}

void MainWindow::menuSetting_Display_triggered() {}

void MainWindow::menuSetting_Control_triggered() {}

// The dialog lives on the stack and is gone when this returns, so run_dialog must not return
// before the dialog has closed.
void MainWindow::menuSetting_Account_triggered()
{
    manage_account dialog(this);
    dialog.setWindowTitle(QStringLiteral("Manage Account Settings"));
    dialog_gates::current().run_dialog(&dialog);
}

void MainWindow::docAbout_open()
{
    if (!aboutWindow || aboutWindow->isHidden()) {
        // A hidden window left behind by its frame is not reused.
        delete aboutWindow;
        aboutWindow = new doc_about(nullptr);
        // This connection lets the window's own close button clear aboutWindow as well.
        connect(aboutWindow, &doc_about::signal_docAbout_close, this, &MainWindow::docAbout_close);
        aboutWindow->setup_about();
        screen_info::fit_on_screen(aboutWindow);
        aboutWindow->show();
    } else {
        aboutWindow->raise();
    }
    aboutWindow->setWindowTitle(QStringLiteral("Documents Viewer: About Tovu"));
}

// The project and set-up pages also send signals here, possibly when no About window exists, hence
// the null test.
void MainWindow::docAbout_close()
{
    if (!aboutWindow)
        return;
    // The signal comes from inside the window's own close button: let it finish first.
    aboutWindow->close();
    aboutWindow->deleteLater();
    // Cleared at once although the window is deleted later, so a new open makes another window and
    // the destructor does not delete this one a second time.
    aboutWindow = nullptr;
}

// The viewer is passed as a reference to the pointer, so the window's own member is updated and
// one function serves both guides. A visible guide is only raised. One closed by its frame is
// hidden but still set, and is replaced by a new viewer.
static pdfWindow *openGuide(pdfWindow *&viewer, const char *path)
{
    if (viewer && !viewer->isHidden()) {
        viewer->raise();
        return viewer;
    }
    delete viewer;
    viewer = new pdfWindow(nullptr);
    viewer->set_identifier(QStringLiteral("userguide"));
    viewer->show();
    viewer->open(QUrl::fromLocalFile(QString::fromLatin1(path)));
    screen_info::fit_on_screen(viewer);
    return viewer;
}

void MainWindow::docUserGuide_open() { openGuide(userGuide, userGuidePath); }

void MainWindow::docPlotsGuide_open() { openGuide(plotsGuide, plotsGuidePath); }

// Does nothing when the guide is not open. The member is cleared through the reference, so the
// next open makes a new viewer.
static void closeGuide(pdfWindow *&viewer)
{
    if (!viewer)
        return;
    viewer->close();
    viewer->deleteLater();
    viewer = nullptr;
}

void MainWindow::docUserGuide_close() { closeGuide(userGuide); }

void MainWindow::docPlotsGuide_close() { closeGuide(plotsGuide); }
