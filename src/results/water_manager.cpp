/*
 * Edits a working copy of the batch's pointer list and mirrors it row by row in a table, so row i
 * of the table must stand for list_waters.at(i) after every action. The slots take the table's
 * current row as the selected water, change list and table together, set one of two edit flags and
 * show the result through display_selected_water. New records are owned by made until done()
 * passes the surviving ones to the batch. The constructor fills the list but not the table:
 * populate_water_manager has to run before there is a row to select.
 */
#include "water_manager.h"

#include "foundation/sbatch.h"
#include "foundation/sim_data.h"
#include "ui_water_manager.h"
#include "water_list.h"
#include "foundation/ui/field_notes.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDebug>
#include <QHeaderView>
#include <QIcon>
#include <QSettings>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidgetItem>

namespace {

// Reading and writing must use the same group, as the geometry is stored under this name.
const char *const settingsGroup = "CTRLSETTINGS";

// Leaving out Qt::ItemIsEditable makes the cell read-only on its own account. The item has no
// owner until setItem gives it to a table.
QTableWidgetItem *centred_item(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

} // namespace

water_manager::water_manager(sbatch *b, QWidget *parent)
    : QDialog(parent), batch(b), form(new Ui::water_manager), made(std::make_unique<sim_data>())
{
    form->setupUi(this);
    settings_read();
    // With a null batch the list starts empty and on_pushButton_add_clicked does nothing.
    if (batch)
        list_waters = batch->sdata->waters;

    // Enter in the name field must reach none of the buttons.
    for (QPushButton *button : {form->pushButton_saveName, form->pushButton_add, form->pushButton_duplicate,
                                form->pushButton_remove, form->pushButton_save, form->pushButton_cancel})
        button->setAutoDefault(false);
    // There is no water to rename yet; display_selected_water opens the field.
    form->lineEdit_waterName->setEnabled(false);
    form->pushButton_saveName->setEnabled(false);

    form->toolButton_moveUp->setIcon(QIcon::fromTheme(QStringLiteral("go-up"), style()->standardIcon(QStyle::SP_ArrowUp)));
    form->toolButton_moveDown->setIcon(
        QIcon::fromTheme(QStringLiteral("go-down"), style()->standardIcon(QStyle::SP_ArrowDown)));

    for (QTableWidget *table : {form->tableWidget_waters, form->tableWidget_waterData}) {
        table->horizontalHeader()->setVisible(false);
        table->horizontalHeader()->setStretchLastSection(true);
        table->verticalHeader()->setVisible(true);
        table->verticalHeader()->setMinimumWidth(20);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    form->tableWidget_waters->setColumnCount(1);
    form->tableWidget_waters->setSelectionBehavior(QAbstractItemView::SelectRows);
    form->tableWidget_waters->setSelectionMode(QAbstractItemView::SingleSelection);
    form->tableWidget_waterData->setColumnCount(2);
    // Taken from the width at construction: 300 pixels would give 150 and 120, and the stretched
    // last section then takes up what is left.
    const int width = form->tableWidget_waterData->width();
    form->tableWidget_waterData->setColumnWidth(0, int(0.5 * width));
    form->tableWidget_waterData->setColumnWidth(1, int(0.4 * width));

    {
        // The first item added to an empty combo box becomes current and emits
        // currentIndexChanged, which would run the sort slot during construction. The order of the
        // texts must follow the values of sort_order, because the slot casts the index to it.
        const QSignalBlocker block(form->comboBox_sort);
        form->comboBox_sort->addItems({QStringLiteral("sort order"), QStringLiteral("alphabetical (case insensitive)"),
                                       QStringLiteral("by date added (most recent at top)"),
                                       QStringLiteral("   ..         (most recent at bottom)")});
        form->comboBox_sort->view()->setMinimumWidth(300);
    }

    form->lineEdit_waterName->setToolTip(tr("Enter/revise the selected water name"));
    form->pushButton_saveName->setToolTip(tr("Save new name of the water"));
    form->comboBox_sort->setToolTip(tr("List waters in chosen order"));
    form->pushButton_add->setToolTip(tr("Add a new water"));
    form->pushButton_duplicate->setToolTip(tr("Duplicate the selected water"));
    form->pushButton_remove->setToolTip(tr("Remove selected water"));
    form->pushButton_save->setToolTip(tr("Save changes and return to\nwater composition page"));
    form->pushButton_cancel->setToolTip(tr("Do not save changes made\nReturn to water composition page"));
    form->textEdit_description->setToolTip(tr("Keep notes\nThis content is saved\nin configuration file"));
}

// Frees only the form object; the widgets it points to are children of the dialog and go with it.
// The waters still held by made are freed after this body.
water_manager::~water_manager() { delete form; }

// ------------------------------------------------------------------ list and table

void water_manager::populate_water_manager()
{
    QTableWidget *table = form->tableWidget_waters;
    // Silences the widget's selection signals while the rows are rebuilt. The table's model is a
    // separate object and still tells the view to redraw.
    const QSignalBlocker block(table);
    table->clearContents();
    table->setRowCount(0);
    for (int i = 0; i < list_waters.size(); ++i) {
        table->insertRow(i);
        table->setItem(i, 0, centred_item(list_waters.at(i)->name));
    }
    table->clearSelection();
    // Makes currentRow() -1, so rename, notes, duplicate, remove and move all refuse to act until
    // a row is chosen.
    table->setCurrentCell(-1, -1);
    set_completer_waterName();
}

void water_manager::set_completer_waterName()
{
    // The completer works on a snapshot of the names, so it has to be rebuilt whenever a name or
    // the list has changed.
    QStringList names;
    for (const one_water *w : std::as_const(list_waters))
        names << w->name;
    auto *completer = new QCompleter(names, form->lineEdit_waterName);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    // The field frees the completer it replaces, which it parents.
    form->lineEdit_waterName->setCompleter(completer);
}

// Ignores case, unlike name_is_free: with "sea" in the list, "Sea" is found here yet still counts
// as a free name.
int water_manager::find_idx_water(QString name) { return water_list::find_nocase(list_waters, name); }

bool water_manager::name_is_free(const QString &text) const
{
    // The batch's list is searched as well because a water removed in the dialog is still in the
    // batch, and returns to view after Cancel.
    return water_list::find_exact(list_waters, text) == tovu_not_found
           && (!batch || water_list::find_exact(batch->sdata->waters, text) == tovu_not_found);
}

bool water_manager::edits_kept() const
{
    // result() becomes Accepted only when the dialog closes, so before that list edits do not
    // count. A move followed by Cancel gives false; a renamed batch water followed by Cancel gives
    // true.
    return records_edited || (result() == QDialog::Accepted && list_edited);
}

void water_manager::display_selected_water(int row)
{
    // An invalid row, -1 included, leaves the previous water on show.
    if (row < 0 || row >= list_waters.size())
        return;
    one_water *w = list_waters.at(row);
    // setText does not emit textEdited, so showing a name does not colour the field as being
    // edited.
    form->lineEdit_waterName->setText(w->name);
    form->lineEdit_waterName->setEnabled(true);
    {
        // Showing the notes is no edit of them.
        const QSignalBlocker block(form->textEdit_description);
        form->textEdit_description->setPlainText(w->description);
    }

    QTableWidget *info = form->tableWidget_waterData;
    info->clearContents();
    info->setRowCount(0);
    // The name must stay in the first row: saving a new name rewrites cell (0, 1) directly.
    addRow_table_properties(tr("General Info"), w->name);
    addRow_table_properties(tr("date created"), w->date_str);
    // A null results pointer means no speciation has been stored, and only a non-null one has a
    // date to show.
    addRow_table_properties(tr("speciation result"), w->results ? tr("yes") : tr("no"));
    if (w->results)
        addRow_table_properties(tr("result produced on"), w->results->date_str);
    addRow_table_properties(tr("redox reactions"), w->redox ? tr("used") : tr("unused"));
    if (w->statmixing)
        addRow_table_properties(tr("mixing model"), QStringLiteral("true"));
    if (w->stattitrate)
        addRow_table_properties(tr("titration model"), QStringLiteral("true"));
    // Six significant digits without trailing zeros: 25.0 shows as 25 and 7.1234567 as 7.12346.
    addRow_table_properties(tr("temperature"), QString::number(w->TC, 'g', 6));
    addRow_table_properties(tr("water pH"), QString::number(w->pHspcn, 'g', 6));
    info->resizeRowsToContents();
}

void water_manager::addRow_table_properties(QString label, QString value)
{
    QTableWidget *info = form->tableWidget_waterData;
    const int row = info->rowCount();
    info->insertRow(row);
    info->setRowHeight(row, fmt.tableCell_height());
    info->setItem(row, 0, centred_item(label));
    info->setItem(row, 1, centred_item(value));
}

// Expects a non-null water that already has an owner, and a position from 0 to the list's size.
// The list is updated before display_selected_water is called, because that reads the water back
// from the list by row.
void water_manager::add_one_water(one_water *water, int position)
{
    QTableWidget *table = form->tableWidget_waters;
    {
        const QSignalBlocker block(table);
        table->insertRow(position);
        table->setItem(position, 0, centred_item(water->name));
        table->setCurrentCell(position, 0);
    }
    // Takes the count before the insertion, not the position: a water inserted at position 1 of a
    // list of 3 gets index 3. Later moves and sorts do not renumber it.
    water->index = int(list_waters.size());
    list_waters.insert(position, water);
    list_edited = true;
    display_selected_water(position);
}

one_water *water_manager::duplicate_water(one_water *source) { return water_list::duplicate(source, list_waters); }

// ------------------------------------------------------------------ adding

void water_manager::on_tableWidget_waters_cellClicked(int row, int)
{
    display_selected_water(row);
    form->lineEdit_waterName->setEnabled(true);
    form->pushButton_saveName->setEnabled(true);
}

void water_manager::on_pushButton_add_clicked()
{
    if (!batch)
        return;
    sim_data *sd = batch->sdata;
    // Adopted at once, so that the record has an owner whatever follows and is freed with the
    // dialog unless Save takes it.
    one_water *water = made->adopt(allocator.setup_one_water());
    water->redox = false;
    water->alkSet = false;
    water->alkElem = sd->nameC;
    // One composition entry per element of the batch, appended in the order of the batch's
    // elements.
    for (const one_element *e : std::as_const(sd->elements))
        water->composition.append(made->adopt(batch->setup_one_elementComp(e->symbol)));
    // The factory's bare oxygen entry gives way to the batch's; both belong to made.
    water->redoxO2g = made->adopt(batch->setup_one_elementComp(sd->nameO2aq));
    // Named before the insertion, while the list holds only the other waters.
    water->name = water_list::name_new(list_waters);
    water->description = QStringLiteral("date added: ") + water->date_str;
    // The list's size as position puts the water at the end.
    add_one_water(water, int(list_waters.size()));
}

void water_manager::on_pushButton_duplicate_clicked()
{
    const int row = form->tableWidget_waters->currentRow();
    if (row < 0 || row >= list_waters.size()) {
        qDebug() << "WM: ##  No water selected for duplication";
        say_at(form->pushButton_duplicate, tr("Select the water to duplicate first"));
        return;
    }
    // An empty reason withdraws the notice that an earlier refused click may have left on the
    // button.
    say_at(form->pushButton_duplicate, QString());
    // The copy goes directly below its source: duplicating row 2 puts it at row 3 and shifts the
    // later waters down.
    add_one_water(made->adopt(duplicate_water(list_waters.at(row))), row + 1);
    populate_water_manager();
    // populate_water_manager has just cleared the current cell, so the copy must be selected
    // again; its details are still on show from add_one_water.
    form->tableWidget_waters->setCurrentCell(row + 1, 0);
}

void water_manager::say_at(QWidget *control, const QString &reason)
{
    field_notes::set(control, reason);
    if (!reason.isEmpty())
        field_notes::show_now(control, reason);
}

void water_manager::say_name_taken(bool taken)
{
    const QString reason = taken ? tr("Another water has this name: choose another") : QString();
    say_at(form->lineEdit_waterName, reason);
    say_at(form->pushButton_saveName, reason);
}

// ------------------------------------------------------------------ renaming and notes

void water_manager::on_lineEdit_waterName_textEdited(const QString &)
{
    // The active colour marks typed text that is not yet settled; finishing the edit, pressing
    // Enter or saving takes it away.
    form->lineEdit_waterName->setStyleSheet(QStringLiteral("background: ") + fmt.field_colorActive() +
                                            QStringLiteral(";"));
}

// Runs when the field loses focus as well as on Enter, where it follows
// on_lineEdit_waterName_returnPressed.
void water_manager::on_lineEdit_waterName_editingFinished()
{
    // Enter may have saved the name already and disabled the field.
    const bool open = form->lineEdit_waterName->isEnabled();
    form->lineEdit_waterName->setStyleSheet(open ? QStringLiteral("background: ") + fmt.field_colorNormal() +
                                                       QStringLiteral(";")
                                                 : QString());
    set_completer_waterName();
    // After Enter has saved the name, the text is already in the list and therefore not free,
    // which keeps the save button disabled.
    form->pushButton_saveName->setEnabled(name_is_free(form->lineEdit_waterName->text()));
    // With the field closed by a save, the name found in the list is the water's own, so reporting
    // it as taken would mislead.
    if (open)
        say_name_taken(!name_is_free(form->lineEdit_waterName->text()));
}

void water_manager::on_lineEdit_waterName_returnPressed()
{
    form->lineEdit_waterName->setStyleSheet(QStringLiteral("background: ") + fmt.field_colorNormal() +
                                            QStringLiteral(";"));
    // The same check as the save-name button's: Enter never makes two waters of one name.
    if (!name_is_free(form->lineEdit_waterName->text())) {
        qDebug() << "WM: ##  water name " << form->lineEdit_waterName->text() << " already in use, not saved";
        form->pushButton_saveName->setEnabled(false);
        say_name_taken(true);
        return;
    }
    on_pushButton_saveName_clicked();
}

void water_manager::on_pushButton_saveName_clicked()
{
    const int row = form->tableWidget_waters->currentRow();
    if (row < 0 || row >= list_waters.size())
        return;
    const QString text = form->lineEdit_waterName->text();
    // Needed although other slots check too: clicking a table row enables the save button without
    // testing the text.
    if (!name_is_free(text)) {
        qDebug() << "WM: ##  water name " << text << " already in use, not saved";
        form->pushButton_saveName->setEnabled(false);
        say_name_taken(true);
        return;
    }
    say_name_taken(false);
    one_water *water = list_waters.at(row);
    if (QTableWidgetItem *item = form->tableWidget_waters->item(row, 0))
        item->setText(text);
    // The flag set next depends on the owner. A water held by made disappears with Cancel, so its
    // new name is a list edit; a batch record keeps the name either way, so it counts as a record
    // edit.
    water->name = text;
    (made->owns(water) ? list_edited : records_edited) = true;
    // The General Info names the water as it is now called.
    if (QTableWidgetItem *info = form->tableWidget_waterData->item(0, 1))
        info->setText(text);
    set_completer_waterName();
    // The field stays closed until display_selected_water shows a water again.
    form->lineEdit_waterName->setEnabled(false);
    // Its own colour would hide the style sheet's disabled look.
    form->lineEdit_waterName->setStyleSheet(QString());
    form->pushButton_saveName->setEnabled(false);
}

void water_manager::on_textEdit_description_textChanged()
{
    // Text typed while no row is current, as after populate_water_manager, is stored in no record.
    const int row = form->tableWidget_waters->currentRow();
    if (row < 0 || row >= list_waters.size())
        return;
    one_water *water = list_waters.at(row);
    water->description = form->textEdit_description->toPlainText();
    (made->owns(water) ? list_edited : records_edited) = true;
}

// ------------------------------------------------------------------ removing, moving, sorting

void water_manager::on_pushButton_remove_clicked()
{
    QTableWidget *table = form->tableWidget_waters;
    if (table->rowCount() < 2) {
        qDebug() << "WM: ####  cannot remove the last remaining water.";
        say_at(form->pushButton_remove, tr("A project keeps at least one water: the last one stays"));
        return;
    }
    say_at(form->pushButton_remove, QString());
    const int row = table->currentRow();
    if (row < 0 || row >= list_waters.size())
        return;
    // Drops the pointer, not the record: a batch water stays with the batch, and one the dialog
    // made stays with made until the dialog is destroyed.
    list_waters.removeAt(row);
    {
        const QSignalBlocker block(table);
        table->removeRow(row);
        // Selects the water that moved up into the gap, or the new last one: removing row 3 of
        // rows 0 to 3 gives min(3, 2) = 2, removing row 1 keeps row 1.
        table->setCurrentCell(std::min(row, table->rowCount() - 1), 0);
    }
    list_edited = true;
    // Must follow the removal from both list and table, so that the row now current names the
    // water shown.
    display_selected_water(table->currentRow());
}

void water_manager::move_selected(int offset)
{
    QTableWidget *table = form->tableWidget_waters;
    const int row = table->currentRow();
    // Moving up from row 0 gives -1 and moving down from the last row gives rowCount(); both are
    // refused below.
    const int other = row + offset;
    // Every position can be reached, the first and the last included.
    if (row < 0 || other < 0 || other >= table->rowCount() || other >= list_waters.size())
        return;
    const int column = table->currentColumn();
    {
        const QSignalBlocker block(table);
        for (int c = 0; c < table->columnCount(); ++c) {
            // Both items are taken out before either is put back, because setItem deletes an item
            // it finds in the cell.
            QTableWidgetItem *a = table->takeItem(row, c);
            QTableWidgetItem *b = table->takeItem(other, c);
            table->setItem(row, c, b);
            table->setItem(other, c, a);
        }
        // The same exchange in the list keeps rows and records in step; the water on show does not
        // change, so nothing is displayed anew.
        list_waters.swapItemsAt(row, other);
        table->setCurrentCell(other, column < 0 ? 0 : column);
    }
    list_edited = true;
}

void water_manager::on_toolButton_moveUp_clicked() { move_selected(-1); }

void water_manager::on_toolButton_moveDown_clicked() { move_selected(+1); }

void water_manager::on_comboBox_sort_currentIndexChanged(int index)
{
    // Index 0 is the title and sorts nothing. The range test also guards the cast, and choosing an
    // order the list already has does not count as an edit.
    if (index >= water_list::sort_name && index <= water_list::sort_oldest &&
        water_list::sort(list_waters, water_list::sort_order(index)))
        list_edited = true;
    populate_water_manager();
    // Back to the title, so the same order can be chosen again.
    const QSignalBlocker block(form->comboBox_sort);
    form->comboBox_sort->setCurrentIndex(0);
}

// ------------------------------------------------------------------ closing

void water_manager::on_pushButton_cancel_clicked()
{
    // Geometry is stored by the Save and Cancel buttons; Escape goes straight to reject() and
    // leaves the stored value alone.
    settings_write();
    reject();
}

void water_manager::on_pushButton_save_clicked()
{
    settings_write();
    accept();
}

// Both accept() and reject() end here, so this is the one place where ownership changes hands.
void water_manager::done(int r)
{
    if (r == QDialog::Accepted && batch) {
        // Only waters still in the list are handed over. One that was added and then removed again
        // stays in made and is freed with it.
        for (one_water *w : std::as_const(list_waters)) {
            if (made->owns(w))
                batch->sdata->adopt(made->release(w));
        }
    }
    // Called last because it emits the closing signals, and whoever receives them should find the
    // new waters owned by the batch.
    QDialog::done(r);
}

void water_manager::settings_read()
{
    QSettings settings;
    settings.beginGroup(QLatin1String(settingsGroup));
    // On a first run the value is an empty array, which restoreGeometry rejects without changing
    // the window.
    restoreGeometry(settings.value(QStringLiteral("geometry")).toByteArray());
    settings.endGroup();
    // Placing comes after restoring, since restoreGeometry sets position and size itself.
    screen.scrPosition_center(this);
    screen_info::fit_on_screen(this);
}

void water_manager::settings_write()
{
    QSettings settings;
    settings.beginGroup(QLatin1String(settingsGroup));
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.endGroup();
    // Writes to storage now instead of leaving it to a later moment.
    settings.sync();
}
