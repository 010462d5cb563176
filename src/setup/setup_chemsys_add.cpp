// Adding one element, gas, solute, solid or reaction to the batch, and the reaction-type
// filter that chooses what the reaction table shows. The rules are chemsys_rules'; the page
// adds the table rows. Records handed to the batch stay their owner's.

#include "setup.h"

#include "chemsys_rules.h"

#include "thermodb/dbreader.h"
#include "fit_text.h"
#include "foundation/sbatch.h"
#include "ui_setup.h"

#include <QDebug>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableWidgetItem>
#include <QTreeWidgetItem>

namespace {

// The desktop theme's trash can is used when it has one, and the widget's own style supplies the
// fallback, so removable elements and gases show an icon on every platform.
QIcon trash_icon(const QWidget *w)
{
    return QIcon::fromTheme(QStringLiteral("user-trash"), w->style()->standardIcon(QStyle::SP_TrashIcon));
}

} // namespace

// ------------------------------------------------------------------ the rules

chemsys_rules setup::rules()
{
    // A rules object is built for each call and bound to whatever batch and db_reader are at that
    // moment, so none is kept across a change of either. Its message callback captures the page,
    // so the object must not outlive it.
    chemsys_rules r(batch, db_reader);
    r.on_message = [this](const QString &line) { message_append(line); };
    return r;
}

// ------------------------------------------------------------------ elements and gases

void setup::add_one_element(one_element *element, bool fixed)
{
    // The tree decides: a name it shows is not added again.
    if (!element || locate_element_onTable(element->symbol))
        return;
    // The batch takes the record before the row is drawn, because the remove column below is
    // chosen from element->fixed as it stands after this call, not from the argument.
    rules().append_element(element, fixed);

    auto *item = new QTreeWidgetItem();
    item->setText(0, element->symbol);
    item->setTextAlignment(0, Qt::AlignCenter);
    // The hidden column is the key of the row: locate_element_onTable compares it and
    // delete_one_treeWidget_element reads the name from it. Left empty, it would let a duplicate
    // in and make removal pass an empty name.
    item->setText(col_elem_hidden2, element->symbol);
    if (element->fixed)
        item->setText(col_elem_remove, QStringLiteral("--"));
    else
        item->setIcon(col_elem_remove, trash_icon(this));
    ui->treeWidget_elements->addTopLevelItem(item);
    modified = true;
}

void setup::add_one_gas(one_gas *gas, bool fixed)
{
    if (!gas || locate_gas_onTable(gas->name))
        return;
    rules().append_gas(gas, fixed);

    QTableWidget *table = ui->tableWidget_gases;
    // Filling cells would otherwise emit the table's change signals for every item set here.
    const QSignalBlocker block(table);
    const int row = table->rowCount();
    table->insertRow(row);
    table->setRowHeight(row, fmt.tableCell_height());
    // A new row has no items, and item(row, c) is null until one is set, so each cell gets one
    // before the code below writes through them.
    for (int c = 0; c < table->columnCount(); ++c) {
        auto *cell = new QTableWidgetItem();
        cell->setTextAlignment(Qt::AlignCenter);
        table->setItem(row, c, cell);
    }
    table->item(row, 0)->setText(gas->name);
    QTableWidgetItem *remove = table->item(row, col_gas_remove);
    // A fixed gas shows red dashes in place of the trash can. As for elements, the mark follows
    // the record after the rules have taken it.
    if (gas->fixed) {
        QFont normal = table->font();
        normal.setWeight(QFont::Normal);
        remove->setText(QStringLiteral("--"));
        remove->setFont(normal);
        remove->setForeground(QBrush(Qt::red, Qt::SolidPattern));
    } else {
        remove->setIcon(trash_icon(this));
    }
    modified = true;
}

// ------------------------------------------------------------------ solutes, solids, reactions

void setup::add_one_solute(one_solute *solute, bool flag) { rules().add_one_solute(solute, flag); }

// Like the other one-line forwards here, this changes neither a table nor the modified flag;
// callers refill the tables when their batch of additions is done.
void setup::add_one_solid(one_solid *solid) { rules().add_one_solid(solid); }

QList<one_solute *> setup::collect_solutes_on_reactions(one_rxn *rxn)
{
    return rules().collect_solutes_on_reactions(rxn);
}

void setup::add_one_rxnAqueous(one_rxn *rxn, bool flag) { rules().add_one_rxnAqueous(rxn, flag); }

void setup::add_one_rxnSolid(one_rxn *rxn, bool flag) { rules().add_one_rxnSolid(rxn, flag); }

void setup::locate_solid_rxnSolid(one_rxn *rxn) { rules().locate_solid_rxnSolid(rxn); }

QList<one_rxn *> setup::collect_rxnsAqueous_on_element(one_element *element)
{
    return rules().collect_rxnsAqueous_on_element(element);
}

// The reactions are handed back for the caller to add: the Add Element handler passes each to
// add_one_rxnSolid.
QList<one_rxn *> setup::collect_rxnsSolids_on_element(one_element *element)
{
    return rules().collect_rxnsSolids_on_element(element);
}

void setup::collect_rxnsAqueous_on_elements_list(one_element *element)
{
    rules().collect_rxnsAqueous_on_elements_list(element);
}

void setup::collect_rxnsSolids_on_elements_list(one_element *element)
{
    rules().collect_rxnsSolids_on_elements_list(element);
}

void setup::collect_rxnsSolid() { rules().collect_rxnsSolid(); }

// ------------------------------------------------------------------ reaction-type filter

void setup::accumulate_list_rxns()
{
    QComboBox *box = ui->comboBox_rxnsList;
    {
        // clear() and addItems() both move the current index, which would run the filter's handler
        // and refill the table while the list is half built.
        const QSignalBlocker block(box);
        box->clear();
        // The order is a contract: the handler's switch, filtered_list, the kinetic item below and
        // populateTable_rxnsCore all address entries by position.
        box->addItems({QStringLiteral("select reaction type"), QStringLiteral("default (aqueous + gas; equilibrium)"),
                       QStringLiteral("aqueous (equilibrium)"), QStringLiteral("gas (equlibrium)"),
                       QStringLiteral("solids (saturation evaluation)"), QStringLiteral("solids (kinetic)")});
        box->setMinimumWidth(160);
        // Wide enough for "default (aqueous + gas; equilibrium)"; the table set-up places it.
        fit_text::widen_combo(box, ui->tableWidget_rxns->width() - ui->comboBox_sortRxns->width() - 30);
        // Kinetic solids are listed but cannot be chosen.
        if (auto *model = qobject_cast<QStandardItemModel *>(box->model()))
            if (QStandardItem *kinetic = model->item(5))
                kinetic->setFlags(kinetic->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
        box->setCurrentIndex(0);
    }
    // Signals were blocked, so the handler did not record the new index; it is set by hand.
    rxn_filter_idx = 0;
}

// Entries 1 to 4 refill the table and are remembered in rxn_filter_idx. With solids shown (4),
// choosing entry 0 sets the box back to 4, which re-enters here, refills the solids and stores 4
// again; the inner call ends the recursion.
void setup::on_comboBox_rxnsList_currentIndexChanged(int index)
{
    switch (index) {
    case 1:
        // The basis type serves here as the tag for aqueous and gas reactions together.
        updateTable_rxnsList(data_species_type::basis);
        break;
    case 2:
        updateTable_rxnsList(data_species_type::aqueous);
        break;
    case 3:
        updateTable_rxnsList(data_species_type::gas);
        break;
    case 4:
        // Solids are collected on first demand.
        if (batch && batch->sdata->rxnsSolid.isEmpty())
            collect_rxnsSolid();
        updateTable_rxnsList(data_species_type::solid);
        break;
    default:
        // "select" and the kinetic entry show nothing new: back to what the table shows.
        if (index != rxn_filter_idx && rxn_filter_idx < ui->comboBox_rxnsList->count())
            ui->comboBox_rxnsList->setCurrentIndex(rxn_filter_idx);
        return;
    }
    rxn_filter_idx = index;
}

void setup::updateTable_rxnsList(data_species_type type)
{
    // The list stays empty without a batch or for an unexpected type, and the table is then
    // emptied rather than left with old rows.
    QList<one_rxn *> rxns;
    if (batch) {
        const sim_data *sd = batch->sdata;
        switch (type) {
        case data_species_type::basis:
            rxns = sd->rxnsAq + sd->rxnsGas;
            break;
        case data_species_type::aqueous:
            rxns = sd->rxnsAq;
            break;
        case data_species_type::solid:
            rxns = sd->rxnsSolid;
            break;
        case data_species_type::gas:
            rxns = sd->rxnsGas;
            break;
        default:
            message_append("updating rxns table, incorrect reaction type [ " + glob.speciesType_toString(type));
            break;
        }
    }
    // The rows are filled directly because populateTable_rxns would move the filter to entry 1,
    // away from the entry just chosen.
    fill_rxns_table(rxns);
}
