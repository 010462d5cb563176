/*
 * Decides for each water of a batch whether its result can be read by position. A water passes
 * three gates in order: a converged result, list sizes equal to the batch's, then names equal to
 * the batch's. Between the size and name tests, place rearranges the result's own lists, so that
 * conflicts can compare index by index. Each path through the loop appends exactly one flag, which
 * keeps the flags aligned with the water index.
 */
#include "mixing_consistency.h"

#include "foundation/sbatch.h"
#include "foundation/sim_data.h"
#include "foundation/water_struct.h"

namespace mixing_consistency {

namespace {

// Puts each entry at the position find gives it; the entries that find gives no free
// position fill the positions left over, in their order. The list keeps its entries.
template <class T, class Find>
void place(QList<T *> &list, Find find)
{
    const QList<T *> copy = list;
    const qsizetype n = copy.size();
    QList<T *> placed(n, nullptr);
    QList<T *> left;
    for (T *entry : copy) {
        // For three entries whose find results are 1, 1 and 0, the first goes to position 1 and
        // the third to 0; the second finds its position taken, waits in left and then fills
        // position 2.
        const int k = find(entry);
        if (k >= 0 && k < n && !placed.at(k))
            placed[k] = entry;
        else
            left.append(entry);
    }
    // Free positions and waiting entries are equal in number, so no null pointer stays in the
    // list.
    for (qsizetype k = 0; k < n && !left.isEmpty(); ++k) {
        if (!placed.at(k))
            placed[k] = left.takeFirst();
    }
    list = placed;
}

// Adds a conflict line for every position whose name differs from the batch's.
template <class T, class B, class Name, class BatchName>
bool conflicts(const QList<T *> &list, const QList<B *> &batchList, const QString &kind, Name name,
               BatchName batchName, QStringList &report)
{
    bool found = false;
    for (qsizetype k = 0; k < batchList.size() && k < list.size(); ++k) {
        const QString inResult = name(list.at(k));
        const QString inBatch = batchName(batchList.at(k));
        if (inResult != inBatch) {
            report << "error, " + kind + " name conflict: in result [ " + inResult + " ]; in database [ " + inBatch +
                          " ]";
            found = true;
        }
    }
    return found;
}

} // namespace

QStringList check_waterDataConsistency(sbatch *batch, QList<bool> &consistent)
{
    consistent.clear();
    QStringList report;
    if (!batch || !batch->sdata)
        return report;
    const sim_data *sd = batch->sdata;
    const qsizetype nE = sd->elements.size();
    const qsizetype nS = sd->solutes.size();
    const qsizetype nG = sd->gases.size();

    for (int i = 0; i < sd->waters.size(); ++i) {
        const one_water *water = sd->waters.at(i);
        one_water_result *r = water->results;
        // A water without a converged result gets its flag but adds no report line.
        if (!r || !r->converged) {
            consistent.append(false);
            continue;
        }
        const QString waterLine = "inconsistency in water " + QString::number(i) + ". [ " + water->name + " ]";

        QStringList counts;
        if (r->soln_elem.size() != nE)
            counts << "inconsistent elements list " + QString::number(r->soln_elem.size());
        if (r->soln_aq.size() != nS)
            counts << "inconsistent solutes list " + QString::number(r->soln_aq.size());
        if (r->soln_gas.size() != nG)
            counts << "inconsistent gases list " + QString::number(r->soln_gas.size());
        // The sizes must agree before anything is placed, since the batch's indices are used as
        // positions in the result's lists. Gases are tested by count alone.
        if (!counts.isEmpty()) {
            report << waterLine;
            for (const QString &c : std::as_const(counts))
                report << "    " + c;
            consistent.append(false);
            continue;
        }

        place(r->soln_elem, [&](const one_waterResult_element *e) { return batch->find_idxBatch_element(e->element); });
        bool conflict = conflicts(
            r->soln_elem, sd->elements, QStringLiteral("element"),
            [](const one_waterResult_element *e) { return e->element; }, [](const one_element *e) { return e->symbol; },
            report);
        // Solutes are placed only when the elements agree, so a water that fails on its elements
        // keeps its solute order.
        if (!conflict) {
            place(r->soln_aq, [&](const one_waterResult_solute *s) { return batch->find_idxBatch_solute(s->solute); });
            conflict = conflicts(
                r->soln_aq, sd->solutes, QStringLiteral("solute"),
                [](const one_waterResult_solute *s) { return s->solute; }, [](const one_solute *s) { return s->name; },
                report);
        }
        // Here the water's line follows its conflict lines; for wrong counts it precedes them.
        if (conflict)
            report << waterLine;
        consistent.append(!conflict);
    }
    return report;
}

} // namespace mixing_consistency
