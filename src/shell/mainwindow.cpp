/*
 * Builds the main window as one stack of pages, and moves between them by answering the signals
 * the pages send. Each page change resizes the window through resizePage and then makes the page
 * current. The login page leads to the menu page, the menu page to the project page or the
 * launcher, and the project page to the set-up page. The session fetched from the project page
 * goes to the set-up page, and a save sends it back so that the project page can write it.
 * Quitting and returning to the login both ask confirm_leaving first.
 */
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "dbtools/dbmanager.h"
#include "dbtools/dbparse_driver.h"
#include "foundation/ui/dialog_gates.h"
#include "docs/doc_about.h"
#include "docs/doc_redoxQG.h"
#include "project/jsdbfile_mgr.h"
#include "shell/account/login_page.h"
#include "docs/pdfWindow.h"
#include "foundation/ui/screen_info.h"
#include "plots/plots_driver.h"
#include "foundation/sbatch.h"
#include "setup/setup.h"
#include "setup/setup_add_element.h"
#include "project/simfile.h"
#include "simulator/tovubk_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QScrollArea>
#include <QSettings>

#include <utility>

namespace {

// Both values go in with a single arg() call, so a "%2" inside href is not taken for the second
// placeholder. Neither is escaped here: the caller passes text that is already fit for HTML.
QString linkHtml(const QString &href, const QString &text)
{
    return QStringLiteral("<a href=\"%1\" style=\"color:#2d5986;\">%2</a>").arg(href, text);
}

void setupLinkLabel(QLabel *label, const QString &html)
{
    // Regular weight keeps the longest link inside its 200 pixels.
    label->setStyleSheet(QStringLiteral("font: regular; font-size: 12px;"));
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // The label opens a clicked link itself, so no slot is connected for it.
    label->setOpenExternalLinks(true);
    label->setText(html);
}

} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), ui(new Ui::MainWindow), scr(nullptr)
{
    ui->setupUi(this);
    setCentralWidget(ui->stackedWidget);
    for (QPushButton *b : {ui->pushButton_DBManager, ui->pushButton_Speciation, ui->pushButton_Batch,
                           ui->pushButton_Plots, ui->pushButton_Exit, ui->pushButton_MWQuit})
        b->setAutoDefault(false);
    ui->pushButton_Plots->setEnabled(true);

    const QString site = gl.url_site();
    // The visible text is only the host part of the address, while the link keeps the whole
    // address.
    setupLinkLabel(ui->label_url_corvane, linkHtml(site, QUrl(site).host()));
    setupLinkLabel(ui->label_url_tovueq, linkHtml(site + QStringLiteral("/download"), QStringLiteral("Downloads and Docs")));
    setupLinkLabel(ui->label_url_support,
                   linkHtml(site + QStringLiteral("/support-ticket"), QStringLiteral("Bug Report and Help Request")));

    qDebug() << "MW: PATH_PROJ_SRC defined [ " << gl.path_proj_src() << " ]";
    qDebug() << "             home defined [ " << gl.path_user_home() << " ]";
    qDebug() << "              application [ " << gl.path_user_app() << " ]";
    scr.platformInfo();

    // This comes before the pages are made, so the default entries exist by the time a page reads
    // them.
    settings_write_defaults();
    settings_read();

    ui->label_tovu->setStyleSheet(QStringLiteral("font: regular; font-size: 32px; color: #690900;"));
    ui->label_version->setStyleSheet(QStringLiteral("font: regular; font-size: 16px;"));
    ui->label_version->setText(QStringLiteral("version ") + gl.version_simulator());
    // The pane shows network text: it opens links itself only after checking them.
    ui->textBrowser_Messages->setOpenExternalLinks(false);
    // Link opening must be off as well: otherwise the browser would try to load the clicked
    // address as its own document. anchorClicked is emitted in either case, and openMessageLink
    // decides what happens.
    ui->textBrowser_Messages->setOpenLinks(false);
    ui->textBrowser_Messages->setStyleSheet(QStringLiteral("font: regular;"));
    connect(ui->textBrowser_Messages, &QTextBrowser::anchorClicked, this, &MainWindow::openMessageLink);

    // This state is provisional: the database check that runs whenever the menu page opens sets
    // the button again.
    ui->pushButton_Speciation->setEnabled(true);
    ui->pushButton_Batch->setEnabled(false);

    const QSizePolicy pagePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);

    loginPage = new login_page(nullptr);
    // addWidget makes the stack the parent of the page. The pages are therefore created without a
    // parent and are not deleted in the destructor.
    ui->stackedWidget->addWidget(loginPage);
    loginPage->setSizePolicy(pagePolicy);
    connect(loginPage, &login_page::signal_login_verified, this, &MainWindow::login_verified);
    connect(loginPage, &login_page::signal_login_failed, this, &MainWindow::login_failed);

    updater = new UpdateManager(nullptr);
    updater->setCurrentVersion(gl.version_simulator());
    {
        // An address stored as an empty string counts as absent, so clearing a setting brings the
        // built-in address back.
        QSettings settings;
        settings.beginGroup(update_group);
        QString news = settings.value(update_key_news).toString();
        QString manifest = settings.value(update_key_manifest).toString();
        settings.endGroup();
        if (news.isEmpty())
            news = gl.url_tovueq_postNews();
        if (manifest.isEmpty())
            manifest = gl.url_tovueq_postUpdate();
        // Tolerant parsing repairs small mistakes in a typed address: a space, for example,
        // becomes %20.
        updater->setNewsUrl(QUrl(news, QUrl::TolerantMode));
        updater->setUpdateUrl(QUrl(manifest, QUrl::TolerantMode));
    }
    // The handlers are connected before checkAll, so no result can arrive without a receiver.
    connect(updater, &UpdateManager::updateCheckFinished, this, &MainWindow::handleUpdateCheckFinished);
    connect(updater, &UpdateManager::newsCheckFinished, this, &MainWindow::handleNewsCheckFinished);
    connect(updater, &UpdateManager::updateCheckFailed, this, &MainWindow::handleUpdateCheckFailed);
    connect(updater, &UpdateManager::newsCheckFailed, this, &MainWindow::handleNewsCheckFailed);
    connect(updater, &UpdateManager::updateAvailable, this, &MainWindow::handleUpdateAvailable);
    connect(updater, &UpdateManager::applicationIsCurrent, this, &MainWindow::handleApplicationIsCurrent);
    connect(updater, &UpdateManager::applicationIsNewer, this, &MainWindow::handleApplicationIsNewer);
    updateCheckRequested = false;
    updater->checkAll();

    projectPage = new simfile(nullptr);
    ui->stackedWidget->addWidget(projectPage);
    projectPage->setSizePolicy(pagePolicy);
    connect(projectPage, &simfile::signal_simfile_save, this, &MainWindow::simfile_save);
    connect(projectPage, &simfile::signal_simfile_close, this, &MainWindow::simfile_close);
    connect(projectPage, &simfile::signal_simfile_setup, this, &MainWindow::simfile_setup);
    connect(projectPage, &simfile::signal_docAbout_open, this, &MainWindow::docAbout_open);
    connect(projectPage, &simfile::signal_docAbout_close, this, &MainWindow::docAbout_close);
    connect(projectPage, &simfile::signal_docUserGuide_open, this, &MainWindow::docUserGuide_open);
    connect(projectPage, &simfile::signal_docUserGuide_close, this, &MainWindow::docUserGuide_close);
    connect(projectPage, &simfile::signal_docPlotsGuide_open, this, &MainWindow::docPlotsGuide_open);
    connect(projectPage, &simfile::signal_docPlotsGuide_close, this, &MainWindow::docPlotsGuide_close);
    // These two run the other way, from the window down to the page.
    // on_pushButton_Speciation_clicked emits the first and setup_save the second.
    connect(this, &MainWindow::signal_settings_ui_update, projectPage, &simfile::settings_ui_update);
    connect(this, &MainWindow::signal_update_simfile, projectPage, &simfile::signal_update_simfile);
    // The page's Utilities menu: its own manager and parser, made on first use with the page as
    // parent. The page re-reads the manager's choice itself when the manager is accepted.
    projectPage->database_manager = [this](QWidget *page) {
        // The QPointer turns null when the manager is destroyed, for instance together with its
        // page, so the next call makes a new one instead of using a dangling pointer.
        if (!pageDbManager)
            pageDbManager = new dbmanager(page);
        else if (!pageDbManager->isVisible())
            pageDbManager->raise();
        pageDbManager->settings_read();
        return dialog_gates::current().run_dialog(pageDbManager) == QDialog::Accepted;
    };
    // The parser is only shown, not run for an answer as the manager is, so this call returns
    // while its window stays open. Later calls bring the same window back and read the settings
    // again.
    projectPage->database_parser = [this](QWidget *page) {
        if (pageDbParser) {
            if (!pageDbParser->isVisible())
                pageDbParser->show();
            pageDbParser->raise();
        } else {
            pageDbParser = new dbparse_driver(page);
            pageDbParser->show();
        }
        pageDbParser->settings_read();
    };

    launcher = new tovubk_main(nullptr);
    launcher->setSizePolicy(pagePolicy);
    ui->stackedWidget->addWidget(launcher);
    connect(launcher, &tovubk_main::signal_tovubk_close, this, &MainWindow::tovubk_close);

    setupPage = new setup(nullptr);
    scrollArea = new QScrollArea(nullptr);
    // The scroll area becomes the parent of the set-up page, and it is the scroll area that goes
    // into the stack. Code that selects or tests for this page must therefore use scrollArea, not
    // setupPage.
    scrollArea->setWidget(setupPage);
    // The page keeps its own size instead of being squeezed into the view, so scroll bars appear
    // when the window is smaller than the page.
    scrollArea->setWidgetResizable(false);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ui->stackedWidget->addWidget(scrollArea);
    setupPage->setSizePolicy(pagePolicy);
    connect(setupPage, &setup::signal_setup_save, this, &MainWindow::setup_save);
    connect(setupPage, &setup::signal_setup_close, this, &MainWindow::setup_close);
    connect(setupPage, &setup::signal_plots, this, &MainWindow::on_pushButton_Plots_clicked);
    connect(setupPage, &setup::signal_docAbout_open, this, &MainWindow::docAbout_open);
    connect(setupPage, &setup::signal_docAbout_close, this, &MainWindow::docAbout_close);
    connect(setupPage, &setup::signal_docUserGuide_open, this, &MainWindow::docUserGuide_open);
    connect(setupPage, &setup::signal_docUserGuide_close, this, &MainWindow::docUserGuide_close);
    connect(setupPage, &setup::signal_docPlotsGuide_open, this, &MainWindow::docPlotsGuide_open);
    connect(setupPage, &setup::signal_docPlotsGuide_close, this, &MainWindow::docPlotsGuide_close);
    // The element browser of the set-up page shows the redox quick guide of the documentation.
    setup_add_element::set_quick_guide_maker([](QWidget *browser) -> QWidget * {
        auto *guide = new doc_redoxQG(browser);
        guide->setup_about();
        return guide;
    });

    main_toolBar();

    // This replaces the size that settings_read restored above, so the program starts at the size
    // of the login page.
    resizePage(scr.login_width(), scr.login_height());
    loginPage->setup();
    ui->stackedWidget->setCurrentWidget(loginPage);
}

// Only objects made without a parent are deleted here, and ui. The pages belong to the stack,
// while the plots window and the database manager were created with this window as parent. A
// window that was never opened is a null pointer, which delete ignores.
MainWindow::~MainWindow()
{
    // Windows without a parent would outlive us; the update manager goes with the window.
    delete aboutWindow;
    delete userGuide;
    delete plotsGuide;
    delete dbParser;
    delete updater;
    delete ui;
}

void MainWindow::resizePage(int width, int height)
{
    resize(width, height);
    // A larger page must not reach past the screen's edge: only then is the window moved.
    screen_info::fit_on_screen(this);
}

// The menu page comes first because its database check may ask a question. The hidden windows
// return only after that has been answered.
void MainWindow::login_verified()
{
    mainWindow_mainPage();
    show_session_windows();
}

// The stack is not touched, so the login page stays in view.
void MainWindow::login_failed() {}

// Closing the project page or the launcher leads here too, so the database check is repeated on
// each return to the menu. The tool bar needs both calls, since leaving for the login hides and
// also disables it.
void MainWindow::mainWindow_mainPage()
{
    ui->toolBar->setVisible(true);
    ui->toolBar->setEnabled(true);
    resizePage(scr.mainMenu_width(), scr.mainMenu_height());
    ui->stackedWidget->setCurrentWidget(ui->page_mainWindow);
    verify_dbmgr_status();
    ui->pushButton_DBManager->setToolTip(QStringLiteral("Set thermodynamic database types and files"));
    ui->pushButton_Speciation->setToolTip(QStringLiteral("Start speciation modeling"));
    ui->pushButton_Batch->setToolTip(QStringLiteral("Kinetic/batch option not yet available"));
    ui->pushButton_Exit->setToolTip(QStringLiteral("Return to login page"));
    ui->pushButton_MWQuit->setToolTip(QStringLiteral("End this program"));
}

// Hiding the tool bar also switches off the shortcuts of its menus. simType is remembered because
// simfile_setup hands it to the set-up page later.
void MainWindow::on_pushButton_Speciation_clicked()
{
    ui->toolBar->setVisible(false);
    simType = batchSpcn;
    emit signal_settings_ui_update();
    projectPage->set_simType(batchSpcn);
    resizePage(scr.simfile_width(), scr.simfile_height());
    ui->stackedWidget->setCurrentWidget(projectPage);
}

void MainWindow::on_pushButton_Batch_clicked()
{
    ui->toolBar->setVisible(false);
    simType = batchKin;
    resizePage(scr.simfile_width(), scr.simfile_height());
    ui->stackedWidget->setCurrentWidget(launcher);
}

void MainWindow::simfile_close() { mainWindow_mainPage(); }

void MainWindow::tovubk_close() { mainWindow_mainPage(); }

// The session is kept in a member rather than a local variable, because setup_save compares its
// batch with the one the set-up page returns. The set-up page is already current when it reads its
// settings and sets up the system.
void MainWindow::simfile_setup()
{
    setupSession = projectPage->retrieve_session();
    setupPage->set_simType(simType, setupSession->manager(), setupSession->reader(), setupSession->batch());
    resizePage(scr.setup_width(), scr.setup_height());
    ui->stackedWidget->setCurrentWidget(scrollArea);
    setupPage->settings_read();
    setupPage->setup_system();
}

// This goes back one step, to the project page and not to the menu. setupSession stays set until
// simfile_setup fetches another.
void MainWindow::setup_close()
{
    resizePage(scr.simfile_width(), scr.simfile_height());
    ui->stackedWidget->setCurrentWidget(projectPage);
}

void MainWindow::simfile_save()
{
    sbatch *batch = projectPage->retrieve_sbatch();
    if (!batch)
        return;
    // The page has written the file and emits only when that succeeded.
    gl.settings_write_jsdbPath(batch->sdata->file);
}

// Carries the edits from the set-up page back to the project page, which does the writing. Without
// a batch nothing is saved and no status is reported.
void MainWindow::setup_save()
{
    sbatch *batch = setupPage->retrieve_sbatch();
    if (!batch)
        return;
    // When the batch is the one from the fetched session, the whole session goes back; any other
    // batch is handed over alone.
    if (setupSession && setupSession->batch() == batch)
        projectPage->update_session(setupSession);
    else
        projectPage->update_batch(batch);
    // The page writes and reports a failure in a box; the set-up page keeps its edits marked
    // unsaved unless the file was written, and folder and recent files follow a success only.
    const int status = projectPage->save_project(batch);
    // The status is passed on before the return below, so the set-up page hears of a failure as
    // well as a success. Zero means the file was written.
    setupPage->setup_save_status(status);
    if (status != 0)
        return;
    const QString path = batch->sdata->file;
    qDebug() << "MW: jsdb filePathName_jsdb : " << path;
    projectPage->adjustForCurrentFile(path);
    emit signal_update_simfile();
}

// Nothing changes until the user has agreed, so a cancel leaves page, windows and tool bar as they
// were. hide_session_windows must run before the login page becomes current, because it looks at
// the current page to see whether the set-up page has to be closed.
void MainWindow::on_pushButton_Exit_clicked()
{
    if (!confirm_leaving(leaving::exit_to_login))
        return;
    settings_write();
    hide_session_windows();
    ui->toolBar->setVisible(false);
    ui->toolBar->setEnabled(false);
    resizePage(scr.login_width(), scr.login_height());
    loginPage->setup();
    ui->stackedWidget->setCurrentWidget(loginPage);
}

void MainWindow::mainWindow_exit() { on_pushButton_Exit_clicked(); }

void MainWindow::on_pushButton_MWQuit_clicked()
{
    settings_write();
    // close() runs closeEvent at once and returns false if the event was ignored. The program
    // therefore quits only after the user has agreed.
    if (close())
        dialog_gates::current().quit();
}

void MainWindow::on_actionQuit_triggered()
{
    if (close())
        dialog_gates::current().quit();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Every Quit comes here: the buttons and menus close the window first, and the
    // application's own quit closes every window it has.
    if (confirm_leaving(leaving::quit))
        event->accept();
    else
        event->ignore();
}

bool MainWindow::confirm_leaving(leaving how)
{
    // Without a set-up page there are no edits to lose, so leaving needs no question.
    if (!setupPage || !setupPage->is_modified())
        return true;
    const bool quitting = how == leaving::quit;
    dialog_gates::message_box box;
    box.parent = this;
    box.text = QStringLiteral("Be sure to <i><font color=\"red\">SAVE</font></i> any changes made before %1.<br>%2")
                   .arg(quitting ? QStringLiteral("quitting") : QStringLiteral("leaving"),
                        quitting ? QStringLiteral("Quit this program?") : QStringLiteral("Exit to Login?"));
    box.rich_text = true;
    box.buttons = {QStringLiteral("Cancel"), QStringLiteral("Save"),
                   quitting ? QStringLiteral("Quit") : QStringLiteral("Exit to Login")};
    // The numbers are positions in the button list: 0 is Cancel, 1 Save and 2 Quit or Exit to
    // Login. Enter therefore saves and Escape cancels.
    box.default_button = 1;
    box.escape_button = 0;
    const int answer = dialog_gates::current().message(box);
    if (answer == 2)
        return true;
    // Any answer other than the known buttons counts as Cancel, so edits are not dropped by
    // accident.
    if (answer != 1)
        return false;
    // A save that failed has said why in its box; the edits are still there, so we stay.
    setupPage->on_pushButton_Save_clicked();
    // The modified mark is read again after the save, and leaving goes on only if it has been
    // cleared.
    return !setupPage->is_modified();
}

void MainWindow::hide_session_windows()
{
    // Leaving from the set-up page closes it as its Close does; the user has agreed above.
    if (ui->stackedWidget->currentWidget() == scrollArea)
        setupPage->close_discarding();
    // The other windows show project data, which the login page must not: they wait hidden,
    // with all they hold, for the next login.
    // A tool tip or menu that happens to be up is not a window of the session.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top != this && top->isVisible() && top->windowType() != Qt::ToolTip && top->windowType() != Qt::Popup)
            hiddenAtLogin << top;
    // Hiding starts only after the list is complete. Hiding a window also hides the dialogs it
    // owns, and these would then fail the isVisible test and be missing at the next login. The
    // pointers turn null if a window is deleted meanwhile.
    for (const QPointer<QWidget> &top : std::as_const(hiddenAtLogin))
        if (top)
            top->hide();
}

void MainWindow::show_session_windows()
{
    // The member is emptied before a window is shown, so the next Exit to Login starts a new list
    // without duplicates. At the first login the list is empty and nothing happens.
    const QList<QPointer<QWidget>> windows = std::exchange(hiddenAtLogin, {});
    for (const QPointer<QWidget> &top : windows)
        if (top)
            top->show();
}

void MainWindow::settings_read()
{
    QSettings settings;
    settings.beginGroup("WINDOW_MAIN");
    // On a first start there is no stored value; restoreGeometry then gets an empty array, returns
    // false and leaves the window as it is.
    restoreGeometry(settings.value("geometry").toByteArray());
    settings.endGroup();
    scr.scrPosition_center(this);
}

// Of these values settings_read takes back only "geometry". The 0 given to saveState is a version
// number, and restoreState accepts the data only with the same number.
void MainWindow::settings_write()
{
    QSettings settings;
    settings.beginGroup("WINDOW_MAIN");
    settings.setValue("geometry", saveGeometry());
    settings.setValue("windowState", saveState(0));
    settings.setValue("wx", x());
    settings.setValue("wy", y());
    settings.setValue("width", width());
    settings.setValue("height", height());
    settings.endGroup();
}
