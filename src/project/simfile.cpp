/*
 * Runs the project page's work on project files: choosing, reading, creating and saving them, with
 * a recent-files menu and an examples browser. Find and Open end in open_jsdbFile, which calls
 * load_jsdbFile and turns its status into enabled controls or an error box. A read or new project
 * is built in fresh objects and enters the page through session->with_project; postProcess_jsdb
 * then brings the check boxes, the batch's control set and the backup into line. Saving passes
 * through stage_save, which needs projectOpen, and then save_project, which writes to the path
 * held in the batch.
 */
#include "simfile.h"

#include "thermodb/dbreader.h"
#include "file_browser.h"
#include "jsdbfile_mgr.h"
#include "foundation/regular_file.h"
#include "foundation/sbatch.h"
#include "foundation/ui/dialog_gates.h"
#include "ui_simfile.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QSettings>
#include <QToolBar>

namespace {

// The line of a report that says why it failed: the one naming its code, else the first.
QString reason_of(const jsdb_report &report)
{
    // The closing parenthesis is part of the search text, so status 7 looks for "(code 7)" and
    // does not match a line with "(code 71)".
    const QString code = QStringLiteral("(code %1)").arg(report.status);
    for (const QString &line : report.problems)
        if (line.contains(code))
            return line;
    // value(0) gives an empty string when the report has no lines, where indexing would be out of
    // range.
    return report.problems.value(0);
}

} // namespace

simfile::~simfile()
{
    // The browser is made without a parent in openFile_examples, so Qt does not free it; the
    // pointer stays null if it was never opened, and deleting null does nothing.
    delete browser;
    delete toolBar;
    menus.clear();
    delete ui;
}

// ------------------------------------------------------------------ owned objects

std::unique_ptr<sbatch> simfile::staged_batch() const
{
    // The caller owns the result until it moves it into a session. Control sets are not copied
    // here; postProcess_jsdb gives the batch its own later.
    auto next = std::make_unique<sbatch>();
    sim_data *to = next->sdata;
    if (batch()) {
        const sim_data *from = batch()->sdata;
        next->simtype = batch()->simtype;
        next->notes = batch()->notes;
        to->file = from->file;
        to->filePath_default = from->filePath_default;
        to->dbref = from->dbref;
        to->dbuser = from->dbuser;
        to->description = from->description;
        to->dbtype = from->dbtype;
        to->format = from->format;
        to->formatcode = from->formatcode;
    } else {
        // Without a batch to copy from, the page's own paths are the starting point.
        to->file = projectPath;
        to->filePath_default = projectFolder;
        to->dbref = dbRefPath;
        to->dbuser = dbUserPath;
    }
    return next;
}

// A plain pointer brings no shared ownership that a session could keep, so nothing is stored here;
// a foreign batch is only logged. Whole sessions come back through update_session.
void simfile::update_batch(sbatch *b)
{
    if (b != batch())
        qDebug() << "SF: ## a batch the page did not make is not taken; the session's stays";
}

void simfile::update_session(project_session::ptr handed)
{
    // A null session is ignored, because batch(), jsdbMgr() and dbReader() dereference session
    // without a check.
    if (handed)
        session = std::move(handed);
}

void simfile::append(const QString &text)
{
    QTextEdit *pane = ui->textEdit_Messages;
    QTextCursor cursor(pane->document());
    cursor.movePosition(QTextCursor::End);
    // An empty document already has one block to write in; starting another would leave a blank
    // first line.
    if (!pane->document()->isEmpty())
        cursor.insertBlock();
    // insertText takes the string literally, whereas QTextEdit::append, used in append_html, may
    // read it as rich text.
    cursor.insertText(text);
    pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum());
}

void simfile::append_html(const QString &html) { ui->textEdit_Messages->append(html); }

void simfile::append_problems(const QStringList &problems)
{
    for (const QString &line : problems)
        append(QStringLiteral("SF: ## ") + line);
}

one_ctrlset *simfile::batch_ctrlset() const { return batch() ? batch()->sdata->ctrlset : nullptr; }

// ------------------------------------------------------------------ configuration

void simfile::set_simType(simulation_type type)
{
    auto next = std::make_shared<sbatch>();
    next->simtype = type;
    next->sdata->dbref = dbRefPath;
    next->sdata->dbuser = dbUserPath;
    next->sdata->file = projectPath;
    next->sdata->filePath_default = projectFolder;
    // Only the batch is replaced: the manager and the reader of the previous session carry over.
    session = session->with_batch(std::move(next));
    // Until a project is read or created, stage_save now refuses to write.
    projectOpen = false;
    settings_read();
}

// ------------------------------------------------------------------ Find and Open

QString simfile::shown_project()
{
    // The mark of a failed open is not part of the name.
    QString name = ui->lineEdit_configFile->text();
    // open_jsdbFile adds this mark after a failure; its 6 characters are cut, so "a.jsdb#error" is
    // looked up as "a.jsdb".
    if (name.endsWith(QStringLiteral("#error")))
        name.chop(6);
    if (name.trimmed().isEmpty()) {
        append(QStringLiteral("SF: ## no jsdb file chosen"));
        return QString();
    }
    // Entry 0 of the path box is the label "Path" and entry 1 the folder, in the order
    // show_path_fields adds them.
    QString candidate = ui->comboBox_path->itemText(1) + "/" + name;
    name = QFileInfo(candidate).fileName();
    append("SF: file name : " + name);
    append("SF: file path : " + candidate);
    // isFile is false for a folder as well as for a missing path, so both end here.
    if (!QFileInfo(candidate).isFile()) {
        append("SF: ## jsdb file not found : [ " + name + " ]");
        return QString();
    }
    append("SF: jsdb file found : [ " + name + " ]");
    return candidate;
}

QString simfile::ask_project(const QString &start)
{
    return dialog_gates::current().open_file(this, tr(".jsdb"), start.isEmpty() ? gl.settings_read_jsdbPath() : start,
                                             tr("Text files (*.jsdb)"));
}

// The shown project only sets where the dialog starts; if none is found, the empty string makes
// ask_project fall back to the stored path.
void simfile::on_pushButton_Find_clicked() { open_jsdbFile(ask_project(shown_project())); }

// Unlike Find, this opens the shown project directly and asks only when the fields name no
// existing file.
void simfile::on_pushButton_Open_clicked()
{
    const QString shown = shown_project();
    open_jsdbFile(shown.isEmpty() ? ask_project(QString()) : shown);
}

void simfile::mainWindow_openConfigFile() { on_pushButton_Open_clicked(); }

void simfile::open_jsdbFile(QString path)
{
    if (path.isEmpty())
        return;
    // Cleared first because load_jsdbFile can return before it reads anything, and lastRead must
    // not then describe an earlier file.
    lastRead = jsdb_report();
    const int status = load_jsdbFile(path);
    if (status == open_ok) {
        ui->pushButton_Load->setEnabled(true);
        ui->checkBox_DBAccess->setEnabled(true);
        ui->checkBox_DBReload->setEnabled(true);
        actionLoad->setEnabled(true);
        actionSave->setEnabled(false);
        actionSaveAs->setEnabled(false);
        return;
    }
    qDebug() << "SF: jsdbfile error code " << status;
    append(" ");
    append("SF: #### could not read input file");
    dialog_gates::message_box box;
    box.title = QStringLiteral("Input File Manager");
    box.text = "Could not read input file\n" + path;
    // A refused file says why in the box too: the user did nothing wrong but choose it.
    const bool refused = lastRead.status == jsdbfile_mgr::err_file_too_large ||
                         lastRead.status == jsdbfile_mgr::err_text_too_long ||
                         lastRead.status == jsdbfile_mgr::err_waters_count;
    if (status == open_read_errors && refused)
        box.text += "\n\n" + reason_of(lastRead);
    box.pos = mapToGlobal(QPoint(200, 200));
    dialog_gates::current().message(box);
    // After read errors the field already holds the refused file's name, set before the read, so
    // pressing Open tries that file again once shown_project has cut the mark.
    ui->lineEdit_configFile->setText(ui->lineEdit_configFile->text() + "#error");
    ui->pushButton_Load->setEnabled(false);
    ui->checkBox_DBAccess->setEnabled(false);
    ui->checkBox_DBReload->setEnabled(false);
    actionLoad->setEnabled(false);
    // The project read before is still the page's: only it may be saved.
    actionSave->setEnabled(projectOpen);
    actionSaveAs->setEnabled(projectOpen);
}

// True means failure here. not_regular_file returns a reason, empty when there is none, and a
// reason stops the condition before open() is reached.
bool simfile::verify_jsdbFile(QString path)
{
    QFile file(path);
    if (!not_regular_file(path).isEmpty() || !file.open(QIODevice::ReadOnly)) {
        append("SF: could not open config file [ " + path + " ]");
        return true;
    }
    file.close();
    return false;
}

int simfile::load_jsdbFile(QString path)
{
    // Stored before the read, so the next file dialog starts from this path even if the read
    // fails.
    gl.settings_write_jsdbPath(path);

    // Everything is read into new objects first; the page's batch, manager, paths and
    // Save target change only once the whole file has read without fault.
    auto mgr = std::make_shared<jsdbfile_mgr>();
    std::unique_ptr<sbatch> next = staged_batch();
    // Both data sets are initialised before the read: the batch's own and the one in the manager
    // that read_file fills.
    next->simData_init(next->sdata);
    next->simData_init(mgr->sdata);

    // Checked before the open, which would block on a FIFO.
    if (const QString why = not_regular_file(path); !why.isEmpty()) {
        append("SF: cannot open simulation config file \n    [ " + path + " ],");
        append("    " + why + ".");
        return open_cannot_open;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        append("SF: cannot open simulation config file \n    [ " + path + " ],");
        append(QFileInfo::exists(path) ? "    file exists." : "    file does not exist.");
        return open_cannot_open;
    }
    // The open was only a test; read_file is given the path, not this handle.
    file.close();

    append("SF: simulation config file located \n    [ " + path + " ].");
    // The fields change before the read, so a file with errors is shown by name while the session
    // still holds the previous project.
    set_jsdbFile_fields(path);
    lastRead = mgr->read_file(path);
    append_problems(lastRead.problems);
    if (!lastRead.ok())
        return open_read_errors;

    // Copied out now because mgr is null once it has been moved into the session below.
    const thermo_data_type type = mgr->sdata->dbtype;
    // The type later selects an entry of the database combo box, so it must index typeNames: with
    // 3 names, 0 to 2 pass and 3 is refused. Returning here leaves the session as it was.
    if (type < 0 || type >= typeNames.size()) {
        qDebug() << "SF: #### unknown database type index " << type;
        return open_unknown_dbtype;
    }

    // From here on batch() and jsdbMgr() return the new objects. The lines after it rely on that,
    // and no failure return follows.
    session = session->with_project(std::move(next), std::move(mgr));
    projectPath = path;
    projectFolder = QFileInfo(path).absolutePath();
    // Must be set before postProcess_jsdb, which derives the backup path from it.
    batch()->sdata->file = projectPath;
    projectOpen = true;
    postProcess_jsdb();
    settings_write_jsdbPath(path);
    adjustForCurrentFile(path);
    batch()->sdata->dbtype = type;
    ui->comboBox_DBTypes->setCurrentIndex(type);
    ui->checkBox_redox->setEnabled(true);
    raise();
    return open_ok;
}

// Expects the new session to be in place with its batch's file set. Control values come from the
// manager's data; without a control set, every box is unchecked.
void simfile::postProcess_jsdb()
{
    one_ctrlset *cs = jsdbMgr() ? jsdbMgr()->sdata->ctrlset : nullptr;

    ui->checkBox_DBAccess->setEnabled(true);
    ui->checkBox_DBAccess->setChecked(cs && cs->dbaccess);
    ui->checkBox_redox->setChecked(cs && cs->redox);
    ui->checkBox_organicCmpd->setChecked(cs && cs->orgcmpd);
    show_load_mode(ui->checkBox_DBAccess->isChecked());
    if (ui->checkBox_DBAccess->isChecked()) {
        // The boxes depend on one another: redox is enabled here only with database access, and
        // organics only when redox is set as well.
        ui->checkBox_redox->setEnabled(true);
        if (cs && cs->redox)
            ui->checkBox_organicCmpd->setEnabled(true);
    }

    // The batch keeps a control set of its own, apart from the manager's.
    batch()->sdata->ctrlset = batch()->sdata->adopt(cpy.copy_ctrlset(cs));

    // The backup keeps the file as it was when first opened: never replaced.
    backupPath = batch()->sdata->file + "-bk";
    // For "a.jsdb" the copy is "a.jsdb-bk". On a second opening that file exists and nothing is
    // copied.
    if (QFileInfo::exists(batch()->sdata->file) && !QFileInfo::exists(backupPath))
        QFile::copy(batch()->sdata->file, backupPath);

    ui->pushButton_Load->setEnabled(true);
    actionLoad->setEnabled(true);
    ui->pushButton_Load->setDefault(true);
    actionSave->setEnabled(false);
    actionSaveAs->setEnabled(false);
    settings_write();
}

// ------------------------------------------------------------------ New, Save, Save As, Close

QString simfile::with_extension(QString name)
{
    if (!name.endsWith(QStringLiteral(".jsdb")))
        name += QStringLiteral(".jsdb");
    return name;
}

// Follows the same pattern as load_jsdbFile: fresh batch and manager first, then the step that can
// fail, then the session. Cancelling the dialog or failing to write drops the new objects.
void simfile::on_pushButton_New_clicked()
{
    QString name = dialog_gates::current().save_file(this, tr(".jsdb"), gl.settings_read_jsdbPath(),
                                                      tr("Text files (*.jsdb)"));
    if (name.isEmpty())
        return;
    name = with_extension(name);

    auto mgr = std::make_shared<jsdbfile_mgr>();
    std::unique_ptr<sbatch> next = staged_batch();
    next->simData_init(next->sdata);
    next->simData_init(mgr->sdata);
    // write_file receives only the batch, so the target path has to be in it beforehand.
    next->sdata->file = name;
    next->sdata->dbtype = enum_at(ui->comboBox_DBTypes->currentIndex(), thermoddem_19, eq36_96_cmp);

    // The empty project is written before anything of the page changes, so a file that
    // cannot be written leaves the open project as it was.
    const jsdb_report written = jsdbfile_mgr::write_file(next.get());
    if (!written.ok()) {
        append("SF: #### could not create configuration file [ " + name + " ]");
        append_problems(written.problems);
        dialog_gates::current().critical(this, QStringLiteral("Simulation Configuration File"),
                                          "Could not create configuration file\n" + name);
        return;
    }

    session = session->with_project(std::move(next), std::move(mgr));
    append("SF >> New simulation configuration file [ " + name + " ] created.");
    set_jsdbFile_fields(name);
    projectPath = name;
    projectOpen = true;
    emit signal_simfile_save();
    postProcess_jsdb();
    settings_write_jsdbPath(name);
    adjustForCurrentFile(name);
    ui->pushButton_Load->setEnabled(true);
    // postProcess_jsdb has just disabled Save and enabled the Load action; a new project needs the
    // reverse, so these lines must come after that call.
    actionSave->setEnabled(true);
    actionSaveAs->setEnabled(false);
    actionLoad->setEnabled(false);
    raise();
}

// The destination is target's own sdata->file, which callers set first. A null target returns its
// code without a message or a box; other failures are reported here, so callers need only test for
// 0.
int simfile::save_project(sbatch *target)
{
    if (!target)
        return jsdbfile_mgr::err_write_empty;
    const QString path = target->sdata->file;
    const jsdb_report written = jsdbfile_mgr::write_file(target);
    const int status = written.status;
    if (status != 0) {
        append("SF: #### could not save configuration file [ " + path + " ]");
        append_problems(written.problems);
        // A save the reader would refuse says why: the set-up page may be what the user sees.
        QString text = "Could not save configuration file\n" + path;
        if (status == jsdbfile_mgr::err_write_too_large || status == jsdbfile_mgr::err_write_text_too_long)
            text += "\n\n" + reason_of(written);
        dialog_gates::current().critical(this, QStringLiteral("Simulation Configuration File"), text);
        return status;
    }
    gl.settings_write_jsdbPath(path);
    return 0;
}

// Copies the page's paths over those in the batch, so the page's values win and a save aims at
// projectPath. It returns false before touching the batch when no project is open.
bool simfile::stage_save()
{
    if (!batch() || !projectOpen) {
        append("SF: ## no configuration file open, nothing saved");
        return false;
    }
    batch()->sdata->dbref = dbRefPath;
    batch()->sdata->dbuser = dbUserPath;
    batch()->sdata->file = projectPath;
    batch()->sdata->filePath_default = projectFolder;
    settings_write();
    return true;
}

void simfile::configFile_Save_clicked()
{
    // The short circuit skips the write when nothing is open, and the signal goes out only after a
    // successful one.
    if (stage_save() && save_project(batch()) == 0)
        emit signal_simfile_save();
}

void simfile::configFile_SaveAs_clicked()
{
    if (!stage_save())
        return;

    QString name = dialog_gates::current().save_file(this, tr(".jsdb"), gl.settings_read_jsdbPath(),
                                                      tr("Text files (*.jsdb)"));
    if (name.isEmpty())
        return;
    name = with_extension(name);
    // save_project reads its destination from here, so the chosen name goes in before the call and
    // is taken back if the write fails.
    batch()->sdata->file = name;
    if (save_project(batch()) != 0) {
        // Saves from the set-up page must not aim at a file that was never written.
        batch()->sdata->file = projectPath;
        return;
    }
    batch()->notes.append(QStringLiteral("note from simfile page, save as"));
    emit signal_simfile_save();
    set_jsdbFile_fields(batch()->sdata->file);
}

void simfile::on_pushButton_Close_clicked()
{
    settings_write();
    emit signal_simfile_close();
}

// ------------------------------------------------------------------ recent files and fields

void simfile::settings_write_jsdbPath(QString path) { gl.settings_write_jsdbPath(path); }

// Makes recentMax hidden actions once, owned by the page; updateRecentActionList later only
// relabels, shows or hides them. It is called last because it needs the finished list.
void simfile::setupMenu_RecentFiles(QMenu *menu)
{
    recentActions.clear();
    for (int i = 0; i < recentMax; ++i) {
        auto *action = new QAction(this);
        action->setVisible(false);
        connect(action, &QAction::triggered, this, &simfile::menu_openRecent);
        recentActions.append(action);
    }
    recentMenu = menu->addMenu(tr("Open Recent "));
    for (QAction *action : recentActions)
        recentMenu->addAction(action);
    updateRecentActionList();
}

void simfile::updateRecentActionList()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("Files"));
    const QStringList recent = settings.value(QStringLiteral("recentFiles")).toStringList();
    settings.endGroup();
    // adjustForCurrentFile can get here before the menu has been set up; there is then nothing to
    // label.
    if (recentActions.isEmpty())
        return;
    // With 3 stored files and recentMax 10, n is 3: the first three actions are shown and the
    // other seven hidden.
    const int n = qMin(recentMax, int(recent.size()));
    for (int i = 0; i < recentActions.size(); ++i) {
        QAction *action = recentActions[i];
        if (i < n) {
            action->setText(QFileInfo(recent[i]).fileName());
            // The label has just the file name; the full path travels in the action's data, where
            // menu_openRecent picks it up.
            action->setData(recent[i]);
            action->setVisible(true);
        } else {
            action->setVisible(false);
        }
    }
}

void simfile::adjustForCurrentFile(const QString &path)
{
    currentFile = path;
    setWindowFilePath(path);
    QSettings settings;
    settings.beginGroup(QStringLiteral("Files"));
    QStringList recent = settings.value(QStringLiteral("recentFiles")).toStringList();
    // Removing before prepending keeps a path from appearing twice: opening c with [a, b, c]
    // stored gives [c, a, b]. With ten others stored, the last one drops off.
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > recentMax)
        recent.removeLast();
    settings.setValue(QStringLiteral("recentFiles"), recent);
    settings.endGroup();
    updateRecentActionList();
}

void simfile::menu_openRecent()
{
    // sender() is null when this runs as a plain call rather than from a signal, and the cast then
    // yields null too.
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    const QString path = action->data().toString();
    if (!path.isEmpty())
        load_jsdbFile(path);
}

// shown_project relies on this order and reads the folder from entry 1.
void simfile::show_path_fields(QComboBox *box, const QString &folder)
{
    box->clear();
    box->addItem(QStringLiteral("Path"));
    box->addItem(folder);
    box->view()->setMinimumWidth(box->minimumSizeHint().width() + 10);
}

// Splits the path into name and folder, the two pieces shown_project joins again.
void simfile::set_jsdbFile_fields(QString path)
{
    const QFileInfo info(path);
    ui->lineEdit_configFile->setText(info.fileName());
    show_path_fields(ui->comboBox_path, info.path());
}

// ------------------------------------------------------------------ examples

QString simfile::examples_folder()
{
    return QDir(global().path_user_app()).filePath(QStringLiteral("JSDB"));
}

void simfile::openFile_examples()
{
    qDebug() << "**DBG** openFile_examples";
    // The browser is made on first use and kept for later calls; the destructor frees it.
    if (browser) {
        if (!browser->isVisible())
            browser->show();
        browser->raise();
    } else {
        browser = new file_browser(nullptr);
        browser->show();
    }
    // Set at every call, so a reused browser starts again in the examples folder.
    browser->set_newPath(examples_folder());
    // An accepted choice is only logged; the open project does not change.
    if (dialog_gates::current().run_dialog(browser) == QDialog::Accepted) {
        qDebug() << "**DBG** openFile file name " << browser->retrieve_fileName();
        qDebug() << "                      path " << browser->retrieve_filePath();
    }
}
