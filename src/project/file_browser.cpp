/*
 * Lets the user pick one file: the constructor restores the window geometry and shows the home
 * folder, a click on a file records its name and path, and the Select and Cancel buttons store the
 * geometry and end the dialog. The recorded path outlasts Cancel, so a caller must look at the
 * dialog's result first.
 */
#include "file_browser.h"

#include "ui_file_browser.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QSettings>

file_browser::file_browser(QWidget *parent) : QDialog(parent), ui(new Ui::file_browser)
{
    // Also connects the on_..._clicked slots by object name, so a renamed widget or slot loses its
    // connection without a compile error.
    ui->setupUi(this);
    ui->pushButton_cancel->setAutoDefault(false);
    ui->pushButton_select->setAutoDefault(false);
    ui->textEdit_info->setReadOnly(true);
    ui->pushButton_select->setEnabled(false);
    settings_read();
    setup_browser_table(QDir::homePath());
}

file_browser::~file_browser() { delete ui; }

void file_browser::setup_browser_table(QString root)
{
    // A second call replaces the model; the old one goes with its parent only once.
    delete model;
    model = new QFileSystemModel(this);
    model->setRootPath(root);
    model->setNameFilters({QStringLiteral("*.jsdb")});
    model->setNameFilterDisables(false); // hide what does not match; folders stay
    ui->treeView_jsdb->setModel(model);
    // Must follow setModel(), which resets the root index; the index has to come from the model
    // the view shows.
    ui->treeView_jsdb->setRootIndex(model->index(root));
    connect(model, &QFileSystemModel::directoryLoaded, this,
            [](const QString &folder) { qDebug() << "Loaded:" << folder; });
    // Set once from the present width: a tree 500 wide gives 320.
    ui->treeView_jsdb->setColumnWidth(0, static_cast<int>(0.64 * ui->treeView_jsdb->width()));
    ui->treeView_jsdb->setColumnHidden(3, true);
}

void file_browser::set_newPath(QString path)
{
    if (!model)
        return;
    model->setRootPath(path);
    ui->treeView_jsdb->setRootIndex(model->index(path));
}

void file_browser::on_treeView_jsdb_clicked(const QModelIndex &index)
{
    const QString path = model->filePath(index);
    const bool isFile = !model->isDir(index);
    // A click on a folder disables Select but keeps the file recorded earlier.
    if (isFile) {
        fileName = QFileInfo(path).fileName();
        filePath = path;
    }
    ui->pushButton_select->setEnabled(isFile);
}

void file_browser::on_pushButton_select_clicked()
{
    // Closing a visible dialog rejects it; accept() hides it first, so the later close() leaves
    // the result accepted.
    accept();
    settings_write();
    close();
}

void file_browser::on_pushButton_cancel_clicked()
{
    settings_write();
    reject();
}

void file_browser::settings_read()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("jsdbbrowser"));
    restoreGeometry(settings.value(QStringLiteral("geometry")).toByteArray());
    settings.endGroup();
}

void file_browser::settings_write()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("jsdbbrowser"));
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.setValue(QStringLiteral("wx"), x());
    settings.setValue(QStringLiteral("wy"), y());
    settings.setValue(QStringLiteral("width"), width());
    settings.setValue(QStringLiteral("height"), height());
    settings.endGroup();
    settings.sync();
}
