/*
 * Shows documents in two panes and remembers the window's geometry between runs. setup_about()
 * restores the geometry and then fills the panes, while the Close button's slot saves it again.
 * Reading and writing must keep the same settings group and key.
 */
#include "doc_about.h"
#include "ui_doc_about.h"

#include "doc_documents.h"

#include <QSettings>

doc_about::doc_about(QWidget *parent) : QWidget(parent), ui(new Ui::doc_about)
{
    ui->setupUi(this);
    ui->horizontalLayout->setStretch(0, 1);
    ui->horizontalLayout->setStretch(1, 2);
    for (QTextBrowser *pane : {ui->textBrowser_boxOne, ui->textBrowser_boxTwo}) {
        pane->setReadOnly(true);
        pane->setStyleSheet(QStringLiteral("font: regular;"));
        pane->setOpenExternalLinks(true);
    }
    ui->pushButton_close->setAutoDefault(false);
}

doc_about::~doc_about() { delete ui; }

void doc_about::setup_about()
{
    settings_read();
    doc_documents::fill(documentFolder, {ui->textBrowser_boxOne, ui->textBrowser_boxTwo});
}

void doc_about::settings_read()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("DOC_ABOUT"));
    // With nothing stored yet the byte array is empty, and restoreGeometry() leaves the window as
    // it is.
    restoreGeometry(settings.value(QStringLiteral("geometry")).toByteArray());
    settings.endGroup();
}

void doc_about::settings_write()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("DOC_ABOUT"));
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.endGroup();
}

// setupUi() connects this slot by its name, so renaming it or the button breaks the link without a
// compile error.
void doc_about::on_pushButton_close_clicked()
{
    settings_write();
    emit signal_docAbout_close();
    close();
}
