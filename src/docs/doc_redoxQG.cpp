/*
 * Shows one guide document in a dialog that keeps its geometry in the settings. setup_about()
 * restores and positions the dialog before it loads the text, and the Close button's slot stores
 * the geometry before closing.
 */
#include "doc_redoxQG.h"
#include "ui_doc_redoxQG.h"

#include "doc_documents.h"

#include <QSettings>

doc_redoxQG::doc_redoxQG(QWidget *parent) : QDialog(parent), ui(new Ui::doc_redoxQG)
{
    ui->setupUi(this);
    ui->label_topic->setText(tr("Quick Guide on Setting Up Redox Reaction Pairs"));
    ui->horizontalLayout->setStretchFactor(ui->label_topic, 1);
    ui->textBrowser_mainText->setReadOnly(true);
    ui->textBrowser_mainText->setStyleSheet(QStringLiteral("font: regular;"));
    ui->textBrowser_mainText->setOpenExternalLinks(true);
    // Push buttons in a QDialog are auto-default, so Enter could press Close while the user is
    // reading; both flags are turned off to prevent that.
    ui->pushButton_close->setAutoDefault(false);
    ui->pushButton_close->setDefault(false);
}

doc_redoxQG::~doc_redoxQG() { delete ui; }

void doc_redoxQG::setup_about()
{
    settings_read();
    doc_documents::fill(documentFolder, {ui->textBrowser_mainText});
}

void doc_redoxQG::settings_read()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("DOC_REDOXQG"));
    restoreGeometry(settings.value(QStringLiteral("geometry")).toByteArray());
    settings.endGroup();
    // Comes after restoreGeometry(), so whatever position this call sets replaces the restored
    // one.
    screen.scrPosition_center(this);
}

void doc_redoxQG::settings_write()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("DOC_REDOXQG"));
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.endGroup();
}

void doc_redoxQG::on_pushButton_close_clicked()
{
    settings_write();
    close();
}
