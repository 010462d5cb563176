// The result viewer's second tab: the aqueous, gas and solid reaction tables with log K and
// saturation ratio, the keyword search, the sorts and the reaction details pane.

#include "viewResult_spcn.h"

#include "result_cells.h"
#include "result_order.h"
#include "foundation/sbatch.h"
#include "foundation/sim_data.h"
#include "ui_viewResult_spcn.h"
#include "foundation/water_struct.h"

#include <QDebug>
#include <QHeaderView>

#include <algorithm>

namespace {

using result_cells::centred;

const char *const logK_tip = "Log10 of equilibrium constant";

} // namespace

// Refills the reaction table from scratch, one row per entry in the order of the list it is given,
// so the callers decide on sorting and filtering. The table always has three columns; for aqueous
// and gas reactions the third keeps an empty title and empty cells.
void viewResult_spcn::fill_rxns(const QList<one_waterResult_rxn *> &list, const QStringList &tips, bool solid)
{
    QTableWidget *t = ui->tableWidget_saturation;
    reset_table(t, {tr("reaction"), tr("log(K)"), solid ? tr("Sat.Index") : QString()}, tips);
    const int cell = style.tableCell_height();
    for (const one_waterResult_rxn *r : list) {
        const int row = t->rowCount();
        t->insertRow(row);
        QString name = r->name;
        int height = cell;
        if (r->name != r->formula) {
            // The name must stay alone on the first line: a click on the cell reads the text up to
            // the line break to find the reaction again.
            name += "\n(" + r->formula + ")";
            height = int(1.4 * cell);
        }
        t->setRowHeight(row, height);
        t->setItem(row, 0, centred(name));
        t->setItem(row, 1, centred(QString::number(r->eqk10, 'g', 6)));
        t->setItem(row, 2, centred(solid ? QString::number(r->sat, 'g', 6) : QString()));
    }
}

void viewResult_spcn::populate_tableRxns_aqueous(QList<one_waterResult_rxn *> list)
{
    // Two tips serve three columns here, which works because reset_table stops at the shorter of
    // the two lists.
    fill_rxns(list, {tr("Aqueous reaction name"), tr(logK_tip)}, false);
}

void viewResult_spcn::populate_tableRxns_gases(QList<one_waterResult_rxn *> list)
{
    fill_rxns(list, {tr("Gas reaction name"), tr(logK_tip)}, false);
}

void viewResult_spcn::populate_tableRxns_solids(QList<one_waterResult_rxn *> list)
{
    fill_rxns(list,
              {tr("Mineral/reaction name"), tr(logK_tip),
               tr("Saturation (1 = saturated)\nAvailable only if database was loaded\nfrom configuration file window")},
              true);
}

// Filters the selected type without regard to case. An empty text is contained in every name, so
// clearing the field brings back the full list, in stored order.
void viewResult_spcn::on_lineEdit_searchRxn_textChanged(const QString &text)
{
    const one_water_result *r = shown_result();
    if (!r)
        return;
    const int type = ui->comboBox_rxnTypes->currentIndex();
    const QList<one_waterResult_rxn *> *source = type == 0   ? &r->soln_aqrxns
                                                 : type == 1 ? &r->soln_gasrxns
                                                 : type == 2 ? &r->soln_solidrxns
                                                             : nullptr;
    if (!source)
        return;
    // Name first, formula failing that; the stored order, not the sorted copies.
    const QString key = text.toLower();
    // Borrowed pointers into the result, needed only for the refill below; the table takes texts
    // from them and nothing here is to be deleted.
    QList<one_waterResult_rxn *> kept;
    for (one_waterResult_rxn *x : *source)
        if (x->name.toLower().contains(key) || x->formula.toLower().contains(key))
            kept.append(x);
    if (type == 0)
        populate_tableRxns_aqueous(kept);
    else if (type == 1)
        populate_tableRxns_gases(kept);
    else
        populate_tableRxns_solids(kept);
}

void viewResult_spcn::on_comboBox_sortSaturation_currentIndexChanged(int index)
{
    switch (ui->comboBox_rxnTypes->currentIndex()) {
    case 0:
        sort_rxnsAqueous(index);
        break;
    case 2:
        sort_rxnsSolids(index);
        break;
    default:
        // Gas reactions have no sort.
        break;
    }
}

void viewResult_spcn::sort_rxnsAqueous(int index)
{
    // Clearing comes before the sort because a change of text refills the table in stored order;
    // done afterwards, it would overwrite the sorted rows. It also happens for an index without a
    // case, such as 0.
    ui->lineEdit_searchRxn->clear();
    switch (index) {
    case 1:
        populate_tableRxns_aqueous(view_aqrxns);
        break;
    case 2:
        // The comparison is case-sensitive, so "Zn" comes before "albite". The sort reorders the
        // working copies themselves and leaves the result as stored.
        std::stable_sort(view_aqrxns.begin(), view_aqrxns.end(),
                         [](const auto *a, const auto *b) { return a->name < b->name; });
        populate_tableRxns_aqueous(view_aqrxns);
        break;
    case 3:
        // Stable, so reactions with equal log K keep the order of the sort before: choosing name
        // and then log K lists the ties by name.
        std::stable_sort(view_aqrxns.begin(), view_aqrxns.end(),
                         [](const auto *a, const auto *b) { return value_before(a->eqk10, b->eqk10, true); });
        populate_tableRxns_aqueous(view_aqrxns);
        break;
    default:
        break;
    }
}

void viewResult_spcn::sort_rxnsSolids(int index)
{
    ui->lineEdit_searchRxn->clear();
    switch (index) {
    case 1:
        // Stored order is read from the result itself, since an earlier sort may have reordered
        // the working copies.
        if (const one_water_result *r = shown_result())
            populate_tableRxns_solids(r->soln_solidrxns);
        break;
    case 2:
        std::stable_sort(view_solidrxns.begin(), view_solidrxns.end(),
                         [](const auto *a, const auto *b) { return a->name < b->name; });
        populate_tableRxns_solids(view_solidrxns);
        break;
    case 3:
        std::stable_sort(view_solidrxns.begin(), view_solidrxns.end(),
                         [](const auto *a, const auto *b) { return value_before(a->eqk10, b->eqk10, true); });
        populate_tableRxns_solids(view_solidrxns);
        break;
    case 4:
        // Highest saturation first: ratios 0.3, 2.5 and 1 are listed as 2.5, 1, 0.3.
        std::stable_sort(view_solidrxns.begin(), view_solidrxns.end(),
                         [](const auto *a, const auto *b) { return value_before(a->sat, b->sat, true); });
        populate_tableRxns_solids(view_solidrxns);
        break;
    default:
        break;
    }
}

// Appends the clicked reaction's expression to the details pane. Only the first column reacts, as
// it holds the name used for the lookup in the batch.
void viewResult_spcn::on_tableWidget_saturation_cellClicked(int row, int column)
{
    if (column != 0 || !batch)
        return;
    const QTableWidgetItem *item = ui->tableWidget_saturation->item(row, column);
    if (!item)
        return;
    // Drops the formula line that fill_rxns may have added: "Calcite\n(CaCO3)" gives "Calcite".
    const QString name = item->text().section('\n', 0, 0);
    const int type = ui->comboBox_rxnTypes->currentIndex();
    const data_species_type kind = type == 0   ? data_species_type::aqueous
                                   : type == 1 ? data_species_type::gas
                                               : data_species_type::solid;
    // A type outside 0 to 2 is never looked up, so the solid fallback in kind and rxns has no
    // effect for it: the not-found value leads to the early return.
    const int idr = type >= 0 && type <= 2 ? batch->find_idxBatch_rxn(name, kind) : tovu_not_found;
    const QList<one_rxn *> &rxns = type == 0 ? simdata->rxnsAq : type == 1 ? simdata->rxnsGas : simdata->rxnsSolid;
    if (idr == tovu_not_found || idr >= rxns.size()) {
        qDebug().noquote() << "VSR: saturation table, rxn " + name + " rxn idr " + QString::number(idr);
        return;
    }
    const QString expression = rxns.at(idr)->expression;
    QString line = expression;
    if (type != 0) {
        // No dissolved reactants: the expression opens on the equals sign.
        const bool opensOnEquals = expression.left(2).contains('=');
        // The reaction's own name becomes the first reactant. For "Calcite", "= Ca+2 + CO3-2"
        // becomes "Calcite = Ca+2 + CO3-2", while "H+ = Ca+2 + HCO3-" becomes "Calcite + H+ = Ca+2
        // + HCO3-". Looking at two characters lets the equals sign follow one space.
        line = name + " " + (opensOnEquals ? QString() : QStringLiteral("+ ")) + expression;
    }
    QTextEdit *info = ui->textEdit_info;
    // Appending keeps the details of earlier clicks, and the dashes separate one reaction from the
    // next.
    info->append(QStringLiteral("----------"));
    info->append("reaction: " + name);
    info->append(QStringLiteral("expression:"));
    info->append(line);
}
