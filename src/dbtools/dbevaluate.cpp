/*
 * A data set arrives through one of the two setup calls, which point dbStd at it and reset the
 * page. Choosing a type or typing a search rebuilds the table, and clicks on rows or mode buttons
 * fill selected_names and selected_rxns, two lists that must change together. Rows are tied back
 * to records by the name in the hidden column, looked up in the full list of the current type.
 * Evaluate only unlocks Save, which then writes selected_rxns, not the rows highlighted in the
 * table.
 */
#include "dbevaluate.h"

#include "foundation/ui/screen_info.h"
#include "ui_dbevaluate.h"

#include <QHeaderView>
#include <QSettings>
#include <QTableWidgetItem>

namespace {
const QString placeholder_search = QStringLiteral(" search");
// Combo positions of the reaction types; 0 is the header entry.
enum rxn_position : int { pos_header = 0, pos_aqueous = 1, pos_aux = 2, pos_gases = 3, pos_solids = 4 };
} // namespace

dbevaluate::dbevaluate(QWidget *parent) : QWidget(parent), ui(new Ui::dbevaluate)
{
    // The form is wider than the parser's page: it scrolls there rather than being cut off.
    ui->setupUi(screen_info::scrolled_form(this));
    // The on_... slots belong to this class, so the matching by name is run on this object. It has
    // to follow setupUi(), which creates the children whose names are matched.
    QMetaObject::connectSlotsByName(this);
    // Without this, Return pressed in a field could trigger one of these buttons when the page
    // sits in a dialog.
    for (QPushButton *b : {ui->pushButton_cancel, ui->pushButton_close, ui->pushButton_listRedoxRxns_clear,
                           ui->pushButton_evaluate, ui->pushButton_save_redoxRxns})
        b->setAutoDefault(false);
    // Save stays locked until Evaluate is clicked, and each completed save run locks it again.
    ui->pushButton_save_redoxRxns->setEnabled(false);
    for (QLineEdit *e : {ui->lineEdit_databaseType, ui->lineEdit_databaseFile, ui->lineEdit_nRedoxRxns})
        e->setReadOnly(true);
    ui->textEdit_redoxRxnsData->setReadOnly(true);
    ui->textEdit_messages->setReadOnly(true);

    ui->lineEdit_search->setPlaceholderText(placeholder_search);
    set_mode_single();

    // A click toggles an item; column 1 keeps the name by which a row is looked up.
    QTableWidget *t = ui->tableWidget_listRedoxRxns;
    t->setSelectionMode(QAbstractItemView::MultiSelection);
    t->setWordWrap(false);
    t->setColumnCount(2);
    t->setColumnHidden(1, true);
    t->setColumnWidth(0, t->width() - 70);
    t->horizontalHeader()->setVisible(false);
    t->horizontalHeader()->setStretchLastSection(true);
    t->setRowCount(0);

    // Filling an empty combo selects its first entry and emits the change signal; blocked, the
    // type slot does not run while the page is still being set up.
    const QSignalBlocker quiet(ui->comboBox_rxnType);
    ui->comboBox_rxnType->clear();
    ui->comboBox_rxnType->addItems({QStringLiteral(" reaction type"), QStringLiteral(" Aqueous"),
                                    QStringLiteral(" Aqueous aux"), QStringLiteral(" Gases"),
                                    QStringLiteral(" Solids")});
    ui->comboBox_rxnType->setCurrentIndex(pos_header);
    ui->stackedWidget->setCurrentWidget(ui->page_redoxRxns);
}

dbevaluate::~dbevaluate() { delete ui; }

int dbevaluate::setup_redoxRxns(one_dbStd *parsed)
{
    // The mode decides which signal Close emits. A view built by an earlier call for a loaded
    // database stays in built, unused, until the next such call or the end of the page.
    page_mode = 0;
    dbStd = parsed;
    show_data_set();
    return 0;
}

int dbevaluate::setup_redoxRxns(sim_data *loaded)
{
    page_mode = 0;
    // A view on the loader's lists; the records stay the loader's.
    auto view = std::make_unique<one_dbStd>();
    // With a null loader the view stays empty: dbStd is then not null, but all its reaction lists
    // are empty and the page shows none.
    if (loaded) {
        view->dbtype = loaded->dbtype;
        view->file_target = loaded->dbref;
        view->elements = loaded->elements;
        view->solutes = loaded->solutesAll;
        view->gases = loaded->gases;
        view->liquids = loaded->liquids;
        view->solids = loaded->solids;
        view->rxns_aqueous = loaded->rxnsAqAll;
        view->rxns_redox = loaded->rxnsRedoxAll;
        view->rxns_gases = loaded->rxnsGas;
        view->rxns_solids = loaded->rxnsSolid;
    }
    // The page stops pointing at the previous view before it goes.
    dbStd = view.get();
    // The assignment frees the previous view. Moving the pointer does not move the object, so the
    // address just stored in dbStd stays valid.
    built = std::move(view);
    show_data_set();
    return 0;
}

void dbevaluate::show_data_set()
{
    ui->stackedWidget->setCurrentWidget(ui->page_redoxRxns);
    // Rows and picks of an earlier data set must not reach this one's save.
    {
        // The reset below clears the table and the picks itself, so the type slot need not run as
        // well.
        const QSignalBlocker quiet(ui->comboBox_rxnType);
        ui->comboBox_rxnType->setCurrentIndex(pos_header);
    }
    ui->tableWidget_listRedoxRxns->clearSelection();
    ui->tableWidget_listRedoxRxns->clearContents();
    ui->tableWidget_listRedoxRxns->setRowCount(0);
    ui->lineEdit_nRedoxRxns->clear();
    // The picks point into records of the earlier data set and must go before anything can save
    // them.
    clear_selection();
    set_mode_single();
    ui->lineEdit_databaseType->setText(dbStd ? gl.dbtype_toString(dbStd->dbtype) : QString());
    ui->lineEdit_databaseFile->setText(dbStd ? dbStd->file_target : QString());
}

// The returned QList is a copy, but it holds the same record pointers as the data set, so a pick
// made from it refers to the original record. Without a data set the result is empty, which lets
// callers loop without a check of their own.
QList<one_rxn *> dbevaluate::list_of(int position) const
{
    if (!dbStd)
        return {};
    switch (position) {
    case pos_aqueous: return dbStd->rxns_aqueous;
    case pos_aux: return dbStd->rxns_redox;
    case pos_gases: return dbStd->rxns_gases;
    case pos_solids: return dbStd->rxns_solids;
    default: return {};
    }
}

// Both lists are emptied together because an index into one is used on the other.
void dbevaluate::clear_selection()
{
    selected_names.clear();
    selected_rxns.clear();
}

// setChecked() does not emit clicked(), so the three radio button slots stay silent and the picks
// are left to the caller.
void dbevaluate::set_mode_single()
{
    ui->radioButton_redoxRxns_single->setChecked(true);
    ui->radioButton_redoxRxns_multiple->setChecked(false);
    ui->radioButton_redoxRxns_all->setChecked(false);
}

void dbevaluate::append_message(const QString &line) { ui->textEdit_messages->append(line); }

void dbevaluate::on_comboBox_rxnType_currentIndexChanged(int index)
{
    ui->tableWidget_listRedoxRxns->clearSelection();
    // Clearing a non-empty field emits textChanged, so the search slot runs at once, already with
    // the new type. The full list is filled in again below, which makes the end result independent
    // of that nested run.
    ui->lineEdit_search->clear();
    ui->lineEdit_search->setPlaceholderText(placeholder_search);
    set_mode_single();
    if (index >= pos_aqueous && index <= pos_solids) {
        populate_table_redoxRxns(list_of(index));
    } else {
        // The header entry shows no list, so no row of an earlier one stays clickable.
        ui->tableWidget_listRedoxRxns->clearContents();
        ui->tableWidget_listRedoxRxns->setRowCount(0);
        clear_selection();
    }
}

// Every refill drops the picks, so typing in the search field also empties the selection. The
// table is rebuilt from zero rows, and null entries of the list get no row.
void dbevaluate::populate_table_redoxRxns(QList<one_rxn *> list)
{
    ui->lineEdit_nRedoxRxns->setText(QString::number(list.size()));
    clear_selection();
    QTableWidget *t = ui->tableWidget_listRedoxRxns;
    t->clearContents();
    t->setRowCount(0);
    for (const one_rxn *r : std::as_const(list)) {
        if (!r)
            continue;
        const int row = t->rowCount();
        t->insertRow(row);
        // A formula already contained in the name is not shown twice. Name "O2(g)" with formula
        // "O2" takes one line of height 24; "Calcite" with "CaCO3" becomes "Calcite" over
        // "(CaCO3)" at height 40. An empty formula counts as contained.
        const bool oneLine = r->name.contains(r->formula);
        auto *shown = new QTableWidgetItem(oneLine ? r->name
                                                   : r->name + QLatin1Char('\n') + QLatin1Char('(') + r->formula
                                                         + QLatin1Char(')'));
        shown->setTextAlignment(Qt::AlignCenter);
        // Leaving out the editable flag keeps the user from changing the cell.
        shown->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        t->setItem(row, 0, shown);
        // The visible cell may hold the formula too, so the lookup key is stored apart as the bare
        // name.
        t->setItem(row, 1, new QTableWidgetItem(r->name));
        t->setRowHeight(row, oneLine ? 24 : 40);
    }
}

void dbevaluate::search_text_inRxns(QString text, QList<one_rxn *> list)
{
    // Both sides are lowered before comparing. An empty text is contained in everything, so
    // clearing the search brings back all non-null reactions.
    const QString needle = text.toLower();
    QList<one_rxn *> kept;
    for (one_rxn *r : std::as_const(list))
        if (r && (r->name.toLower().contains(needle) || r->formula.toLower().contains(needle)))
            kept.append(r);
    populate_table_redoxRxns(kept);
}

void dbevaluate::on_lineEdit_search_textChanged(const QString &text)
{
    const int position = ui->comboBox_rxnType->currentIndex();
    // With no type chosen there is nothing to search, so the field is set to a fixed word. That
    // setText() emits textChanged once more, but the nested call sets the same text, which emits
    // nothing, and the recursion ends.
    if (position == pos_header)
        ui->lineEdit_search->setText(QStringLiteral("search"));
    else if (position >= pos_aqueous && position <= pos_solids)
        search_text_inRxns(text, list_of(position));
}

// The index found is a position in the full list of the type, even while a search narrows the
// table. The first of several equal names wins. A miss leaves idx at 0, which is also a valid
// position, so callers must test rxn and not idx.
one_selectedRxn dbevaluate::find_rxn_listAll(QString name) const
{
    one_selectedRxn found;
    const QList<one_rxn *> list = list_of(ui->comboBox_rxnType->currentIndex());
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i) && list.at(i)->name == name) {
            found.idx = int(i);
            found.rxn = list.at(i);
            break;
        }
    }
    return found;
}

void dbevaluate::on_tableWidget_listRedoxRxns_cellClicked(int row, int column)
{
    QTableWidget *t = ui->tableWidget_listRedoxRxns;
    const QTableWidgetItem *key = t->item(row, 1);
    if (!key)
        return;
    const QString name = key->text();
    if (ui->radioButton_redoxRxns_single->isChecked()) {
        // The table is in multi-selection mode, where a click only toggles. Clearing everything
        // and selecting the clicked cell again leaves exactly that one marked.
        t->clearSelection();
        if (QTableWidgetItem *clicked = t->item(row, column))
            clicked->setSelected(true);
        clear_selection();
        const one_selectedRxn pick = find_rxn_listAll(name);
        // A row that no longer names a reaction of the list adds nothing.
        if (!pick.rxn)
            return;
        selected_rxns.append(pick);
        selected_names.append(name);
        ui->textEdit_redoxRxnsData->append(QStringLiteral(">> ") + pick.rxn->name);
    } else if (ui->radioButton_redoxRxns_multiple->isChecked()) {
        const QTableWidgetItem *clicked = t->item(row, 0);
        // The click has already toggled the cell, so its state now tells the direction: selected
        // means add, deselected means remove.
        if (clicked && clicked->isSelected()) {
            const one_selectedRxn pick = find_rxn_listAll(name);
            if (!pick.rxn)
                return;
            // Keep the selection in list order, whatever the order of the clicks.
            qsizetype at = 0;
            // With picks at list positions 2 and 7, a click on position 5 stops at index 1 and
            // goes between them. The name goes to the same index in its own list.
            while (at < selected_rxns.size() && selected_rxns.at(at).idx <= pick.idx)
                ++at;
            selected_rxns.insert(at, pick);
            selected_names.insert(at, name);
            ui->textEdit_redoxRxnsData->append(QStringLiteral(">> ") + pick.rxn->name);
        } else {
            // The index found in the names is used for both lists, which works only because they
            // run in parallel. A name that was never picked gives -1 and changes nothing.
            const qsizetype at = selected_names.indexOf(name);
            if (at >= 0) {
                selected_names.removeAt(at);
                selected_rxns.removeAt(at);
            }
        }
    }
}

void dbevaluate::on_radioButton_redoxRxns_single_clicked(bool)
{
    ui->tableWidget_listRedoxRxns->clearSelection();
    clear_selection();
}

void dbevaluate::on_radioButton_redoxRxns_multiple_clicked(bool)
{
    // A single pick carries over into multiple mode.
    if (selected_names.size() < 2)
        return;
    ui->tableWidget_listRedoxRxns->clearSelection();
    clear_selection();
}

void dbevaluate::on_radioButton_redoxRxns_all_clicked(bool)
{
    const int position = ui->comboBox_rxnType->currentIndex();
    if (position < pos_aqueous || position > pos_solids)
        return;
    QTableWidget *t = ui->tableWidget_listRedoxRxns;
    t->clearSelection();
    clear_selection();
    // The picks come from the full list of the type, even when a search shows only part of it.
    // Null entries are skipped, but idx keeps the position in the full list, as find_rxn_listAll()
    // would report it.
    const QList<one_rxn *> list = list_of(position);
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (!list.at(i))
            continue;
        selected_rxns.append({int(i), list.at(i)});
        selected_names.append(list.at(i)->name);
        // A narrowed table has fewer rows than the list.
        if (QTableWidgetItem *item = i < t->rowCount() ? t->item(int(i), 0) : nullptr)
            item->setSelected(true);
    }
}

void dbevaluate::on_pushButton_listRedoxRxns_clear_clicked()
{
    ui->tableWidget_listRedoxRxns->clearSelection();
    clear_selection();
    set_mode_single();
}

void dbevaluate::on_pushButton_evaluate_clicked()
{
    // No calculation takes place here; the click only releases the Save button.
    if (page_mode == 0 || page_mode == 1)
        ui->pushButton_save_redoxRxns->setEnabled(true);
}

void dbevaluate::on_pushButton_save_redoxRxns_clicked() { save_db_redoxRxns(); }

void dbevaluate::on_pushButton_cancel_clicked()
{
    settings_write();
    emit signal_evaluate_cancel();
}

void dbevaluate::on_pushButton_close_clicked()
{
    // The geometry is stored before the signal goes out, so it is kept whatever a receiver does
    // with the page.
    settings_write();
    if (page_mode == 1)
        emit signal_evaluateOrgCmpds_close();
    else
        emit signal_evaluateRedoxRxns_close();
}

void dbevaluate::settings_write()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("DBevaluate"));
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.setValue(QStringLiteral("x"), geometry().x());
    settings.setValue(QStringLiteral("y"), geometry().y());
    settings.endGroup();
}
