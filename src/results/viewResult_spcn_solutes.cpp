// The result viewer's first tab: the working copies of the shown result, the property rows,
// the solute and gas tables, the solute sorts and the two unit lists.

#include "viewResult_spcn.h"

#include "result_cells.h"
#include "result_completion.h"
#include "result_order.h"
#include "foundation/sbatch.h"
#include "foundation/sim_data.h"
#include "ui_viewResult_spcn.h"
#include "foundation/water_struct.h"
#include "foundation/ui/field_notes.h"

#include <QDebug>
#include <QHash>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QStandardItemModel>

#include <algorithm>

namespace {

// Six significant digits, with an exponent for very small or large values: 0.000012345678 is shown
// as 1.23457e-05.
QString num(double v) { return QString::number(v, 'g', 6); }

// A working copy, shown in molal.
one_waterResult_solute *copy_of(const one_waterResult_solute *s)
{
    // The caller owns the new object. The batch index and the element flags are not copied;
    // result_duplicate works them out from the names.
    auto *c = new one_waterResult_solute();
    c->solute = s->solute;
    c->formula = s->formula;
    c->cshow = s->cmolal;
    c->cmolal = s->cmolal;
    c->cMolar = s->cMolar;
    c->gamma = s->gamma;
    c->activity = s->activity;
    return c;
}

using result_cells::centred;

} // namespace

// Replaces all working copies with new ones in the result's order. batch and simdata must already
// be those of the shown water, since names are resolved against them. With a null result the old
// copies are still dropped and the unit goes back to molal, so nothing of the previous water stays
// on view.
void viewResult_spcn::result_duplicate(one_water_result *result)
{
    free_copies();
    idx_soluteUnit = 0;
    if (!result)
        return;

    const qsizetype nelements = simdata->elements.size();
    for (const one_waterResult_solute *s : std::as_const(result->soln_aq)) {
        one_waterResult_solute *c = copy_of(s);
        // One flag per element of the data set, at the element's own position; sort_elementGroups
        // reads them by that position. With elements H, O, Ca, C the species CaOH+ gets true,
        // true, true, false.
        c->inElement = QList<bool>(nelements, false);
        c->idx_batch = batch->find_idxBatch_solute(c->solute);
        // A name unknown among the batch's solutes is only logged. Its copy is still listed, but
        // all its flags stay false, so it appears under no element group.
        if (c->idx_batch < 0) {
            if (batch->find_idxBatch_gas(c->solute) >= 0)
                qDebug().noquote() << "VR: gas species [" + c->solute + "] " + "treated as a solute";
            else
                qDebug().noquote() << "VR: #### solute species [" + c->solute + "] " + "id cannot be determined "
                                          + QString::number(c->idx_batch);
        } else if (const one_comp_elements *comp = simdata->solutes.at(c->idx_batch)->composition) {
            // An element belongs to the species when listed, whatever its coefficient.
            for (const QString &element : comp->element) {
                // The position found here indexes inElement directly, so an element that is not
                // found must be skipped and leaves the other flags of the species as they are.
                const int e = batch->find_idxBatch_element(element);
                if (e < 0)
                    qDebug().noquote() << "VR: #### stoich. element [" + element + "] "
                                              + "cannot be identified for solute " + c->solute;
                else
                    c->inElement[e] = true;
            }
        }
        view_aq.append(c);
    }

    for (const one_waterResult_solute *s : std::as_const(result->soln_gas)) {
        // Gas copies get no element flags, as only the solute copies are grouped by element.
        one_waterResult_solute *c = copy_of(s);
        c->idx_batch = batch->find_idxBatch_gas(c->solute);
        if (c->idx_batch < 0 && batch->find_idxBatch_solute(c->solute) < 0)
            qDebug().noquote() << "####  VR: gas species [" + c->solute + "] " + "id cannot be determined "
                                      + QString::number(c->idx_batch);
        view_gas.append(c);
    }

    // Only aqueous and solid reactions are copied, because only they can be sorted; gas reactions
    // are shown straight from the result. The aqueous copies leave out sat, which their table does
    // not show.
    for (const one_waterResult_rxn *r : std::as_const(result->soln_aqrxns)) {
        auto *c = new one_waterResult_rxn();
        c->name = r->name;
        c->formula = r->formula;
        c->eqk10 = r->eqk10;
        view_aqrxns.append(c);
    }
    for (const one_waterResult_rxn *r : std::as_const(result->soln_solidrxns)) {
        auto *c = new one_waterResult_rxn();
        c->name = r->name;
        c->formula = r->formula;
        c->eqk10 = r->eqk10;
        c->sat = r->sat;
        view_solidrxns.append(c);
    }
}

// The common start of the table fills, which then append rows at the end. Any tooltip, header text
// or cell set before this call is lost.
void viewResult_spcn::reset_table(QTableWidget *table, const QStringList &labels, const QStringList &tips)
{
    table->clear();
    // clear() removes texts and headers but keeps the dimensions, so the rows have to be removed
    // separately.
    table->setRowCount(0);
    if (!labels.isEmpty()) {
        // The order matters: labels are only set for columns that exist, and the header items that
        // take the tooltips exist only once the labels are set. Empty labels leave the column
        // count to the caller.
        table->setColumnCount(int(labels.size()));
        table->setHorizontalHeaderLabels(labels);
        for (int c = 0; c < tips.size() && c < labels.size(); ++c)
            if (!tips.at(c).isEmpty())
                table->horizontalHeaderItem(c)->setToolTip(tips.at(c));
    }
    table->horizontalHeader()->setMaximumHeight(style.tableCell_height());
    table->verticalHeader()->setMinimumWidth(18);
    table->verticalHeader()->setMaximumWidth(20);
}

// Fills the first tab and the selected reaction table. result_duplicate must have run for the same
// water, because the solute and gas tables come from the working copies while the other values
// come from the result. Without a water or a result the tables keep what they show.
void viewResult_spcn::populate_waterData(one_water *water)
{
    const one_water_result *r = water ? water->results : nullptr;
    if (!r)
        return;
    const one_ctrlset *cs = simdata ? simdata->ctrlset : nullptr;

    reset_table(ui->tableWidget_properties, {tr("property"), tr("value")},
                {tr("Configuration setup"), tr("Values used")});
    // This row reports the setting of the data set, and a missing control set reads as inactive.
    // The Eh rows further down depend on the water's own redox flag instead.
    addRow_table_properties(tr("Redox reactions"), cs && cs->redox ? tr("active") : tr("inactive"));
    addRow_table_properties(tr("Organic cmpds"), cs && cs->orgcmpd ? tr("included") : tr("not included"));
    addRow_table_properties(tr("Temperature (deg.C)"), num(r->TC));
    addRow_table_properties(tr("Water density (g/cc)"), num(r->densitymass));
    addRow_table_properties(tr("pH (result)"), num(water->pHspcn));
    addRow_table_properties(tr("Net charge balance"), num(r->chargebalance));
    addRow_table_properties(tr("Ionic strength"), num(r->ionicstrength));
    if (water->redox) {
        addRow_table_properties(tr("Eh (input, eV/K)"), num(r->Eh));
        addRow_table_properties(tr("Eh (result, eV/K)"), num(r->resultEh));
    }
    addRow_table_properties(tr("Carb. alkalinity (moles-equiv)"), num(r->alkCarb));
    addRow_table_properties(tr("TDS (mg/Kg)"), num(tds_mgkg(*r)));

    // Only the headers are set here; the table is left without rows.
    reset_table(ui->tableWidget_options, {QStringLiteral(" "), tr("property"), tr("value")},
                {QString(), tr("Elemental composition options"), tr("Values used")});

    // The copies, fresh from the result: its order, in molal.
    populate_tableSolutes(view_aq);
    populate_tableGases(view_gas);

    // Shown in stored order for whichever type the list has selected, whatever sort the previous
    // water had.
    populate_tableRxns(r, ui->comboBox_rxnTypes->currentIndex());
}

// Reads the stored lists rather than the sorted copies. r is not tested for null, so a caller must
// have a result in hand.
void viewResult_spcn::populate_tableRxns(const one_water_result *r, int type)
{
    switch (type) {
    case 0:
        populate_tableRxns_aqueous(r->soln_aqrxns);
        break;
    case 1:
        populate_tableRxns_gases(r->soln_gasrxns);
        break;
    case 2:
        populate_tableRxns_solids(r->soln_solidrxns);
        break;
    default:
        break;
    }
}

void viewResult_spcn::addRow_table_properties(QString name, QString value)
{
    QTableWidget *t = ui->tableWidget_properties;
    // Rows are added below those present, so the table must have been reset with its two columns
    // before the first call of a load.
    const int row = t->rowCount();
    t->insertRow(row);
    t->setRowHeight(row, style.tableCell_height());
    t->setItem(row, 0, centred(name));
    t->setItem(row, 1, centred(value));
}

namespace {

// One species per row; a formula that differs from the name takes a second line.
void fill_species(QTableWidget *t, const QList<one_waterResult_solute *> &list, int cell)
{
    // Appends to a table that must already be empty and have two columns. It prints cshow as it
    // stands, so the unit has to be put into the copies beforehand.
    for (const one_waterResult_solute *s : list) {
        const int row = t->rowCount();
        t->insertRow(row);
        QString name = s->solute;
        int height = cell;
        if (s->solute != s->formula) {
            name += "\n(" + s->formula + ")";
            // Taller to make room for the second line, with the fraction cut off: a cell height of
            // 24 gives 33.
            height = int(cell * 1.4);
        }
        t->setRowHeight(row, height);
        t->setItem(row, 0, centred(name));
        t->setItem(row, 1, centred(num(s->cshow)));
    }
}

} // namespace

void viewResult_spcn::populate_tableSolutes(QList<one_waterResult_solute *> list)
{
    QTableWidget *t = ui->tableWidget_solutes;
    reset_table(t, {tr("solute"), tr("concentration")}, {tr("Solutes"), tr("Concentrations")});
    fill_species(t, list, style.tableCell_height());
}

void viewResult_spcn::populate_tableGases(QList<one_waterResult_solute *> list)
{
    QTableWidget *t = ui->tableWidget_gases;
    reset_table(t, {}, {});
    // reset_table sets no column count when it gets no labels, so it is set here, before the fill
    // writes to the second column.
    t->setColumnCount(2);
    t->horizontalHeader()->setVisible(false);
    fill_species(t, list, style.tableCell_height());
}

// Each sort reorders the working copies in place and refills the table, except the element groups,
// which leave the copies' order alone. At the end the list returns to entry 0. If the user chose
// 6, that change runs this slot again and records 0; if 6 comes from a direct call while the list
// already stands at 0, no signal follows and 6 stays recorded, which is what refuses the gamma
// unit.
void viewResult_spcn::on_comboBox_sortSolutes_currentIndexChanged(int index)
{
    idx_sortSolutes = index;
    const auto by_name = [this](Qt::CaseSensitivity cs) {
        std::stable_sort(view_aq.begin(), view_aq.end(), [cs](const auto *a, const auto *b) {
            return QString::compare(a->solute, b->solute, cs) < 0;
        });
        populate_tableSolutes(view_aq);
    };
    const auto by_value = [this](bool highFirst) {
        // Compares the values of the unit now shown. A later change of unit does not sort again,
        // so the rows then keep this order.
        std::stable_sort(view_aq.begin(), view_aq.end(), [highFirst](const auto *a, const auto *b) {
            return value_before(a->cshow, b->cshow, highFirst);
        });
        populate_tableSolutes(view_aq);
    };
    switch (index) {
    case 1:
        // The stored order in molal; the unit list follows without refilling the table.
        if (const one_water_result *r = shown_result()) {
            QHash<QString, qsizetype> stored;
            // Walks backwards so that the first position of a repeated name is inserted last and
            // wins: for A, B, A the entry for A goes from 2 to 0. Both copies of A then compare
            // equal and keep their present order.
            for (qsizetype i = r->soln_aq.size() - 1; i >= 0; --i)
                stored.insert(r->soln_aq.at(i)->solute, i);
            std::stable_sort(view_aq.begin(), view_aq.end(), [&stored](const auto *a, const auto *b) {
                return stored.value(a->solute) < stored.value(b->solute);
            });
            for (one_waterResult_solute *c : std::as_const(view_aq))
                c->cshow = c->cmolal;
            // The recorded unit must change together with the cshow values, as the unit list falls
            // back on it after a refused choice.
            idx_soluteUnit = 0;
            {
                // Without the blocker the unit slot would run too and fill the table a second
                // time.
                const QSignalBlocker block(ui->comboBox_soluteUnits);
                ui->comboBox_soluteUnits->setCurrentIndex(0);
            }
            populate_tableSolutes(view_aq);
        }
        break;
    case 2:
        by_name(Qt::CaseInsensitive);
        break;
    case 3:
        by_name(Qt::CaseSensitive);
        break;
    case 4:
        by_value(true);
        break;
    case 5:
        by_value(false);
        break;
    case 6:
        sort_elementGroups();
        break;
    default:
        break;
    }
    // Back to the title; a choice made in the list runs this again with 0.
    ui->comboBox_sortSolutes->setCurrentIndex(0);
    // Comes after the list's return to 0, because that may have changed the recorded sort this
    // call reads.
    offer_gamma();
}

void viewResult_spcn::offer_gamma()
{
    // The element groups of a load have no gamma view: the entry says so, greyed, until
    // another order is chosen.
    const bool refused = idx_sortSolutes == 6;
    const QString reason = tr("gamma is not shown with the element groups of a new view;\n"
                              "choose a sort order first");
    QComboBox *units = ui->comboBox_soluteUnits;
    // Both steps may yield null, for another kind of model or a list with fewer than four entries;
    // the entry is then left alone and only the tooltip of the list changes. Row 3 matches index 3
    // of the unit slot.
    if (auto *model = qobject_cast<QStandardItemModel *>(units->model()))
        if (QStandardItem *gamma = model->item(3)) {
            gamma->setEnabled(!refused);
            gamma->setToolTip(refused ? reason : QString());
        }
    const QString tip = tr("Concentration unit of solutes");
    units->setToolTip(refused ? tip + "\n\n" + reason : tip);
}

void viewResult_spcn::on_comboBox_soluteUnits_currentIndexChanged(int index)
{
    // The greyed entry stops a choice by hand, but an index set from code still arrives here.
    if (index == 3 && idx_sortSolutes == 6) {
        qDebug().noquote() << "VR: soluteUnits index " + QString::number(index)
                                  + " and sort index 6 (element groups). skip.";
        // The list keeps naming the unit the table shows, and says why at the list.
        const QSignalBlocker block(ui->comboBox_soluteUnits);
        // The blocker above keeps this step back from running the slot again; neither the copies
        // nor the table have changed.
        ui->comboBox_soluteUnits->setCurrentIndex(idx_soluteUnit);
        field_notes::show_now(ui->comboBox_soluteUnits, ui->comboBox_soluteUnits->toolTip());
        return;
    }
    // Any other index, such as the -1 of an emptied list, leaves the values and the recorded unit
    // as they were; the table is still refilled.
    if (index >= 0 && index <= 3) {
        for (one_waterResult_solute *c : std::as_const(view_aq)) {
            switch (index) {
            case 0:
                c->cshow = c->cmolal;
                break;
            case 1:
                c->cshow = c->cMolar;
                break;
            case 2:
                c->cshow = c->activity;
                break;
            default:
                c->cshow = c->gamma;
                break;
            }
        }
        idx_soluteUnit = index;
    }
    populate_tableSolutes(view_aq);
}

void viewResult_spcn::on_comboBox_gasUnits_currentIndexChanged(int index)
{
    // Index 1 takes the copy's gamma field; every other index, -1 included, falls back to molal.
    // The rows stay in stored order, since the gas copies are never sorted here.
    for (one_waterResult_solute *c : std::as_const(view_gas))
        c->cshow = index == 1 ? c->gamma : c->cmolal;
    populate_tableGases(view_gas);
}
