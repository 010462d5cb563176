// Adding one element, gas, solute, solid or reaction to the batch, with the duplicate rule
// of each, and the reaction-type filter that chooses what the reaction table shows.
// Records handed to the batch stay their owner's: the batch lists them by pointer.

#include "setup.h"

#include "dbreader.h"
#include "sbatch.h"
#include "ui_setup.h"

#include <QDebug>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableWidgetItem>
#include <QTreeWidgetItem>

namespace {

QIcon trash_icon(const QWidget *w)
{
    return QIcon::fromTheme(QStringLiteral("user-trash"), w->style()->standardIcon(QStyle::SP_TrashIcon));
}

} // namespace

// ------------------------------------------------------------------ elements and gases

void setup::add_one_element(one_element *element, bool fixed)
{
    if (!element || locate_element_onTable(element->symbol))
        return;
    sim_data *sd = batch->sdata;
    element->fixed = fixed || !(sd->ctrlset && sd->ctrlset->dbaccess);
    sd->elements.append(element);
    sd->nelements = int(sd->elements.size());

    auto *item = new QTreeWidgetItem();
    item->setText(0, element->symbol);
    item->setTextAlignment(0, Qt::AlignCenter);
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
    sim_data *sd = batch->sdata;
    gas->fixed = fixed || !(sd->ctrlset && sd->ctrlset->dbaccess);
    sd->gases.append(gas);
    sd->ngases = int(sd->gases.size());

    QTableWidget *table = ui->tableWidget_gases;
    const QSignalBlocker block(table);
    const int row = table->rowCount();
    table->insertRow(row);
    table->setRowHeight(row, fmt.tableCell_height());
    for (int c = 0; c < table->columnCount(); ++c) {
        auto *cell = new QTableWidgetItem();
        cell->setTextAlignment(Qt::AlignCenter);
        table->setItem(row, c, cell);
    }
    table->item(row, 0)->setText(gas->name);
    QTableWidgetItem *remove = table->item(row, col_gas_remove);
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

void setup::add_one_solute(one_solute *solute, bool)
{
    if (!solute || batch->verify_solute_inBatch(solute->name))
        return;
    solute->inuse = true;
    batch->sdata->solutes.append(solute);
    batch->sdata->nsolutes = int(batch->sdata->solutes.size());
}

void setup::add_one_solid(one_solid *solid)
{
    if (!solid || batch->find_idxBatch_solid(solid->name) != tovu_not_found)
        return;
    batch->sdata->solids.append(solid);
}

QList<one_solute *> setup::collect_solutes_on_reactions(one_rxn *rxn)
{
    QList<one_solute *> found;
    if (!rxn || !rxn->composition || !db_reader)
        return found;
    const sim_data *db = db_reader->sdata;
    for (const QString &name : std::as_const(rxn->composition->solute)) {
        if (batch->verify_solute_inBatch(name))
            continue;
        const int i = db_reader->find_idxDB_solute(name);
        if (i != tovu_not_found) {
            found.append(db->solutes.at(i));
            continue;
        }
        if (db_reader->find_idxDB_gas(name) != tovu_not_found)
            continue;
        message_append("SS: ## solute [ " + name + " ] in reaction [ " + rxn->name + " ] not found in database");
    }
    return found;
}

void setup::add_one_rxnAqueous(one_rxn *rxn, bool)
{
    if (!rxn || !db_reader)
        return;
    const auto type = data_species_type(rxn->type);
    if (batch->find_idxBatch_rxn(rxn->name, type) != tovu_not_found)
        return;
    const QList<one_solute *> missing = collect_solutes_on_reactions(rxn);
    if (db_reader->find_idxDB_rxn(rxn->name, type) == tovu_not_found)
        return;
    sim_data *sd = batch->sdata;
    rxn->inuse = true;
    if (type == data_species_type::redox || type == data_species_type::aqueous) {
        sd->rxnsAq.append(rxn);
        sd->nrxnsAq = int(sd->rxnsAq.size());
    } else if (type == data_species_type::gas) {
        sd->rxnsGas.append(rxn);
        sd->nrxnsGas = int(sd->rxnsGas.size());
    }
    for (one_solute *s : missing)
        add_one_solute(s, false);
}

// ------------------------------------------------------------------ reaction-type filter

void setup::accumulate_list_rxns()
{
    QComboBox *box = ui->comboBox_rxnsList;
    {
        const QSignalBlocker block(box);
        box->clear();
        box->addItems({QStringLiteral("select reaction type"), QStringLiteral("default (aqueous + gas; equilibrium)"),
                       QStringLiteral("aqueous (equilibrium)"), QStringLiteral("gas (equlibrium)"),
                       QStringLiteral("solids (saturation evaluation)"), QStringLiteral("solids (kinetic)")});
        box->setMinimumWidth(160);
        // Kinetic solids are listed but cannot be chosen.
        if (auto *model = qobject_cast<QStandardItemModel *>(box->model()))
            if (QStandardItem *kinetic = model->item(5))
                kinetic->setFlags(kinetic->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
        box->setCurrentIndex(0);
    }
    rxn_filter_idx = 0;
}

void setup::on_comboBox_rxnsList_currentIndexChanged(int index)
{
    switch (index) {
    case 1:
        updateTable_rxnsList(data_species_type::basis);
        break;
    case 2:
        updateTable_rxnsList(data_species_type::aqueous);
        break;
    case 3:
        updateTable_rxnsList(data_species_type::gas);
        break;
    case 4:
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
    fill_rxns_table(rxns);
}
