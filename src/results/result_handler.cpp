/*
 * Lets the user name and annotate a private copy of a water before the caller takes it.
 * setup_resultHandler makes the copy under held's ownership, then fills the table, the name field
 * and the notes. The field and table slots keep the shown name and the Save button in step with
 * the batch's list, which is only read here. Notes go into the copy at each change, its name only
 * on Save. Call setup_resultHandler first and, once the dialog is accepted, retrieve_newWater,
 * which ends held's ownership.
 */
#include "result_handler.h"

#include "foundation/sbatch.h"
#include "foundation/sim_data.h"
#include "ui_result_handler.h"
#include "water_list.h"

#include <QCompleter>
#include <QHeaderView>
#include <QSettings>
#include <QSignalBlocker>
#include <QTableWidgetItem>

namespace {
const char *const settingsGroup = "spcn_mix_result";
}

result_handler::result_handler(sbatch *b, QWidget *parent)
    : QDialog(parent), batch(b), ui(new Ui::result_handler), held(std::make_unique<sim_data>())
{
    ui->setupUi(this);
    settings_read();
    // With autoDefault on, Return in the name field could press a button of the dialog; here it
    // must only confirm the name.
    ui->pushButton_save->setAutoDefault(false);
    ui->pushButton_cancel->setAutoDefault(false);
    ui->tableWidget_listWaters->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

result_handler::~result_handler() { delete ui; }

void result_handler::setup_resultHandler(one_water *water)
{
    newWater = held->adopt(copier.copy_water(water));
    // A QList copy detaches on append, so the new water joins this list but not the batch's own.
    QList<one_water *> waters = batch ? batch->sdata->waters : QList<one_water *>();
    waters.append(newWater);
    populate_listWaters(waters);
    {
        // Unblocked, setPlainText would run the notes slot, which writes the text straight back
        // into the copy.
        const QSignalBlocker block(ui->textEdit_notes);
        ui->textEdit_notes->setPlainText(newWater->description);
    }
    ui->pushButton_save->setEnabled(true);
}

one_water *result_handler::retrieve_newWater()
{
    // The copy is released only while held still owns it, so a second call just returns the same
    // pointer. Without the release the water would be freed with the dialog.
    if (newWater && held->owns(newWater))
        held->release(newWater);
    return newWater;
}

void result_handler::populate_listWaters(QList<one_water *> waters)
{
    QTableWidget *table = ui->tableWidget_listWaters;
    table->clear();
    table->setRowCount(0);
    table->setColumnCount(1);
    table->setHorizontalHeaderLabels({tr("waters")});
    table->horizontalHeader()->setMaximumHeight(fmt.tableCell_height());
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->setVisible(true);
    table->verticalHeader()->setMinimumWidth(18);
    table->verticalHeader()->setMaximumWidth(20);
    QStringList names;
    for (const one_water *w : std::as_const(waters)) {
        const int row = table->rowCount();
        table->insertRow(row);
        table->setRowHeight(row, fmt.tableCell_height());
        auto *item = new QTableWidgetItem(w->name);
        item->setTextAlignment(Qt::AlignCenter);
        table->setItem(row, 0, item);
    }
    // The copy must be last in the list. With 4 waters it is row 3; an empty list gives -1, for
    // which the table returns no item and the name slots skip the row.
    row_newWater = int(waters.size()) - 1;

    if (newWater) {
        newWater->name = QStringLiteral(" enter new water name ");
        ui->lineEdit_newWater->setText(newWater->name);
    }
    for (const one_water *w : std::as_const(waters))
        names << w->name;
    auto *completer = new QCompleter(names, ui->lineEdit_newWater);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    // The field frees the completer it replaces, which it parents.
    ui->lineEdit_newWater->setCompleter(completer);
}

int result_handler::find_idx_water(QString name)
{
    // Without a batch there is nothing to clash with, so every name counts as free.
    return batch ? water_list::find_exact(batch->sdata->waters, name) : tovu_not_found;
}

void result_handler::check_name()
{
    ui->pushButton_save->setEnabled(find_idx_water(ui->lineEdit_newWater->text()) == tovu_not_found);
}

// ------------------------------------------------------------------ slots

void result_handler::on_lineEdit_newWater_textEdited(const QString &)
{
    ui->lineEdit_newWater->setStyleSheet(QStringLiteral("background: ") + fmt.field_colorActive() + QStringLiteral(";"));
}

void result_handler::on_lineEdit_newWater_editingFinished()
{
    ui->lineEdit_newWater->setStyleSheet(QStringLiteral("background: ") + fmt.field_colorNormal() + QStringLiteral(";"));
    if (QTableWidgetItem *item = ui->tableWidget_listWaters->item(row_newWater, 0))
        item->setText(ui->lineEdit_newWater->text());
    check_name();
}

void result_handler::on_lineEdit_newWater_returnPressed()
{
    if (QTableWidgetItem *item = ui->tableWidget_listWaters->item(row_newWater, 0))
        item->setText(ui->lineEdit_newWater->text());
    check_name();
}

void result_handler::on_tableWidget_listWaters_cellClicked(int row, int column)
{
    if (column != 0)
        return;
    const QTableWidgetItem *item = ui->tableWidget_listWaters->item(row, 0);
    if (!item)
        return;
    // Looks the text up instead of using the row as an index, since the table also holds the copy.
    // A hit also proves that batch is not null, which the line setting the field relies on.
    const int found = find_idx_water(item->text());
    if (found == tovu_not_found)
        return;
    ui->lineEdit_newWater->setText(batch->sdata->waters.at(found)->name);
    // The name taken from the list is a batch water's: Save must not accept it as it is.
    check_name();
}

void result_handler::on_textEdit_notes_textChanged()
{
    if (newWater)
        newWater->description = ui->textEdit_notes->toPlainText();
}

void result_handler::on_pushButton_save_clicked()
{
    if (newWater)
        newWater->name = ui->lineEdit_newWater->text();
    settings_write();
    accept();
}

void result_handler::on_pushButton_cancel_clicked()
{
    reject();
    close();
}

void result_handler::settings_read()
{
    QSettings settings;
    settings.beginGroup(QLatin1String(settingsGroup));
    // On the first run the value is missing and becomes an empty array, which restoreGeometry
    // rejects without changing the dialog.
    restoreGeometry(settings.value(QStringLiteral("geometry")).toByteArray());
    settings.endGroup();
    screen.scrPosition_center(this);
    screen_info::fit_on_screen(this);
}

void result_handler::settings_write()
{
    QSettings settings;
    settings.beginGroup(QLatin1String(settingsGroup));
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.endGroup();
    settings.sync();
}
