// The result viewer's element groups: for each element of the batch but H and O, a header
// row with the element's total and the species that hold it, largest value first. A species
// with several elements is listed under each of them.

#include "viewResult_spcn.h"

#include "result_cells.h"
#include "result_order.h"
#include "foundation/sbatch.h"
#include "foundation/sim_data.h"
#include "ui_viewResult_spcn.h"
#include "foundation/water_struct.h"

#include <QHeaderView>

#include <algorithm>

namespace {

const int groupRow_height = 16;

using result_cells::centred;

} // namespace

int viewResult_spcn::find_idxSolute_result(QString name)
{
    if (const one_water_result *r = shown_result())
        for (qsizetype i = 0; i < r->soln_aq.size(); ++i)
            if (r->soln_aq.at(i)->solute == name)
                return int(i);
    return tovu_not_found;
}

int viewResult_spcn::find_idxElement_result(QString name)
{
    if (const one_water_result *r = shown_result())
        for (qsizetype i = 0; i < r->soln_elem.size(); ++i)
            if (r->soln_elem.at(i)->element == name)
                return int(i);
    return tovu_not_found;
}

one_waterResult_solute *viewResult_spcn::view_copy(const QString &name) const
{
    for (one_waterResult_solute *c : view_aq)
        if (c->solute == name)
            return c;
    return nullptr;
}

void viewResult_spcn::sort_elementGroups()
{
    QTableWidget *t = ui->tableWidget_solutes;
    reset_table(t, {tr("solute"), tr("concentration")}, {tr("Solutes"), tr("Concentrations")});
    // The H+, O2(aq) and element rows are lower than a species row.
    t->verticalHeader()->setMinimumSectionSize(groupRow_height);
    t->verticalHeader()->setMinimumWidth(20);
    const one_water_result *r = shown_result();
    if (!simdata || !r)
        return;

    // Members of each group in view_aq order, then by value, high to low; equal values keep
    // their order.
    QList<QString> groups;
    QList<QList<one_waterResult_solute *>> members;
    for (qsizetype e = 0; e < simdata->elements.size(); ++e) {
        const QString symbol = simdata->elements.at(e)->symbol;
        if (symbol == simdata->nameH || symbol == simdata->nameO)
            continue;
        QList<one_waterResult_solute *> in;
        for (one_waterResult_solute *c : std::as_const(view_aq))
            if (c->inElement.value(e, false))
                in.append(c);
        std::stable_sort(in.begin(), in.end(),
                         [](const auto *a, const auto *b) { return value_before(a->cshow, b->cshow, true); });
        groups.append(symbol);
        members.append(in);
    }

    // One species row of fixed height; its value is that of its own working copy, so a
    // species missing from the result shows an empty cell, never another's value.
    const auto species_row = [&](const QString &name, int height) {
        const int row = t->rowCount();
        t->insertRow(row);
        t->setRowHeight(row, height);
        t->setItem(row, 0, centred(name));
        const one_waterResult_solute *c = find_idxSolute_result(name) == tovu_not_found ? nullptr : view_copy(name);
        t->setItem(row, 1, centred(c ? QString::number(c->cshow, 'g', 6) : QString()));
    };
    species_row(simdata->nameHplus, groupRow_height);
    if (const one_water *w = shown(); w && w->redox)
        species_row(simdata->nameO2aq, groupRow_height);

    const int unit = ui->comboBox_soluteUnits->currentIndex();
    for (qsizetype g = 0; g < groups.size(); ++g) {
        const int row = t->rowCount();
        t->insertRow(row);
        t->setRowHeight(row, groupRow_height);
        QTableWidgetItem *head = centred(groups.at(g));
        head->setForeground(Qt::red);
        t->setItem(row, 0, head);
        // Totals exist in molal and Molar only; activity and gamma views show none.
        QString total;
        const int k = find_idxElement_result(groups.at(g));
        if (k != tovu_not_found && (unit == 0 || unit == 1)) {
            const one_waterResult_element *el = r->soln_elem.at(k);
            total = "total: " + QString::number(unit == 0 ? el->cmolal : el->cMolar, 'g', 6);
        }
        QTableWidgetItem *sum = centred(total);
        sum->setForeground(Qt::red);
        t->setItem(row, 1, sum);

        for (const one_waterResult_solute *c : members.at(g)) {
            const int m = t->rowCount();
            t->insertRow(m);
            t->setRowHeight(m, style.tableCell_height());
            t->setItem(m, 0, centred(c->solute));
            t->setItem(m, 1, centred(QString::number(c->cshow, 'g', 6)));
        }
    }
}
