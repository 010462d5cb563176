/*
 * Builds the comparison rows by walking the batch's lists and reading each result at the same
 * index. Names come from the batch alone, so the values belong to them only if the results follow
 * the batch's order. Sorting is a separate step on the finished rows, after which a row's position
 * no longer matches its batch index.
 */
#include "mixing_rows.h"

#include "foundation/sim_data.h"
#include "foundation/water_struct.h"

#include <algorithm>

namespace mixing_rows {

namespace {

QList<double> values(const QList<one_waterResult_solute *> *list, qsizetype i)
{
    // A null result reaches this point as a null list, so a water not yet speciated shows zeros
    // instead of dropping the row.
    if (!list || i >= list->size())
        return {0.0, 0.0};
    const one_waterResult_solute *s = list->at(i);
    return {s->cmolal, s->cMolar};
}

const QList<one_waterResult_solute *> *aqueous(const one_water_result *r) { return r ? &r->soln_aq : nullptr; }
const QList<one_waterResult_solute *> *gases(const one_water_result *r) { return r ? &r->soln_gas : nullptr; }

} // namespace

QList<one_sorter> solute_rows(const sim_data *sd, const one_water_result *one, const one_water_result *two,
                              const one_water_result *model)
{
    QList<one_sorter> rows;
    if (!sd)
        return rows;
    for (qsizetype i = 0; i < sd->solutes.size(); ++i) {
        const QString &name = sd->solutes.at(i)->name;
        // Skipping a row leaves i on the batch's numbering, so later solutes still read their own
        // entries.
        if (name == sd->nameHplus || name == sd->nameO2aq)
            continue;
        rows.append({name, values(aqueous(one), i), values(aqueous(two), i), values(aqueous(model), i)});
    }
    return rows;
}

QList<one_sorter> gas_rows(const sim_data *sd, const one_water_result *one, const one_water_result *two,
                           const one_water_result *model)
{
    QList<one_sorter> rows;
    if (!sd)
        return rows;
    for (qsizetype j = 0; j < sd->gases.size(); ++j)
        rows.append({sd->gases.at(j)->name, values(gases(one), j), values(gases(two), j), values(gases(model), j)});
    return rows;
}

void sort_rows(QList<one_sorter> &rows, Qt::CaseSensitivity cs)
{
    // Stability matters when case is ignored: names that differ only in case compare equal and
    // stay in their earlier order.
    std::stable_sort(rows.begin(), rows.end(), [cs](const one_sorter &a, const one_sorter &b) {
        return QString::compare(a.name, b.name, cs) < 0;
    });
}

} // namespace mixing_rows
