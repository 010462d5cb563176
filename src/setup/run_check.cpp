/*
 * Checks whether a water is ready to be calculated, gathering the problems it finds instead of
 * stopping at the first. check_water runs the rules in a fixed order and passes a collector to the
 * helpers, which append findings to one outcome. The outcome then answers from that list:
 * decision() weighs it, lines() flattens it and first_reason() shortens it. Items not in use are
 * listed apart and do not affect the decision.
 */
#include "run_check.h"

#include "foundation/sbatch.h"
#include "foundation/sim_data.h"
#include "foundation/water_struct.h"

#include <QDebug>

namespace run_check {

namespace {

QString num(double v) { return QString::number(v, 'g', 6); }

// The findings of one check, in order.
struct collector
{
    // Refers to the caller's outcome, so a collector must not outlive it.
    outcome &out;
    // The flag set to true makes decision() return blocked; report() sets it to false, so the
    // finding is shown without stopping anything.
    void fail(finding_kind kind, const QList<QString> &lines) { out.findings.append({kind, true, lines}); }
    void report(finding_kind kind, const QString &line) { out.findings.append({kind, false, {line}}); }
};

// The last composition entry of an element, as the alkalinity and charge-balance rules take it.
const one_elementComp *last_entry(const one_water *water, const QString &element)
{
    // The loop runs to the end on purpose: with two entries for an element the later one wins.
    // Null means the element has no entry.
    const one_elementComp *found = nullptr;
    for (const one_elementComp *c : std::as_const(water->composition))
        if (c->element == element)
            found = c;
    return found;
}

bool swapped_to_solid(sbatch *batch, const one_elementComp *c)
{
    // The swap is recognised by looking the solid's name up among the batch's reactions; a name
    // the batch does not find counts as no swap.
    return batch->find_idxBatch_solidRxn(c->solidname) != tovu_not_found;
}

// How many of the items are in use; the others go to unused under the label.
template <typename T>
int count_in_use(const QList<T *> &items, const QString &label, QList<QString> &unused)
{
    int n = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        // The index in the message counts from 0 over the whole list, so the fourth solute, if
        // idle, reads "SS: solute 3.<name> not in use".
        if (items.at(i)->inuse)
            ++n;
        else
            unused.append(label + QString::number(i) + "." + items.at(i)->name + " not in use");
    }
    return n;
}

// Unknowns (solutes in use and every gas) against equations (reactions in use and
// composition conditions, O2(aq) counting one when it is a solute).
void check_completeness(sbatch *batch, const one_water *water, bool hasO2aq, collector &c)
{
    const sim_data *sd = batch->sdata;
    // For example, 10 solutes in use and 2 gases give 12 unknowns; 7 aqueous and 2 gas reactions,
    // 2 composition entries and O2(aq) give 7 + 2 + 2 + 1 = 12, which passes. One reaction less
    // gives 11 and fails, as would one too many.
    const int conditions = int(water->composition.size()) + (hasO2aq ? 1 : 0);
    int reactions = count_in_use(sd->rxnsAq, QStringLiteral("SS: equil. rxn "), c.out.unused);
    reactions += count_in_use(sd->rxnsGas, QStringLiteral("SS: gas. rxn "), c.out.unused);
    const int solutes = count_in_use(sd->solutes, QStringLiteral("SS: solute "), c.out.unused);
    const int unknowns = solutes + int(sd->gases.size());
    if (unknowns != reactions + conditions)
        c.fail(incomplete_system, {QStringLiteral("  INCOMPLETE SYSTEM"),
                                   "  no. solutes in use: " + QString::number(unknowns) + "  rxns in use: "
                                       + QString::number(reactions) + "  comp. conditions: " + QString::number(conditions)});
}

// Alkalinity replaces the condition of H or C: that element may be neither swapped nor
// balancing the charge.
void check_alkalinity(sbatch *batch, const one_water *water, collector &c)
{
    const sim_data *sd = batch->sdata;
    // Both units have to be positive; 2 mmol/kg with 0 mg/kg still fails. The element rules below
    // run regardless, so one pass can report both problems.
    if (water->alkmmeq <= 0.0 || water->alkmgeq <= 0.0)
        c.fail(alkalinity_not_positive, {QStringLiteral("alkalinity value must be greater than zero"),
                                         " mmol/kg " + num(water->alkmmeq) + " mg/kg " + num(water->alkmgeq)});
    const auto balances = [water](const one_elementComp *e) {
        return water->chargebalance && water->chargebalanceElement == e->element;
    };
    if (water->alkElem == sd->nameH) {
        // A water without an H entry ends the check with no finding, whereas the C branch reports
        // a missing entry.
        const one_elementComp *h = last_entry(water, sd->nameH);
        if (!h)
            return;
        if (swapped_to_solid(batch, h))
            c.fail(alkalinity_H_swapped,
                   {QStringLiteral("H element composition condition uses both swap reaction and alkalinity condition"),
                    "  swap reaction in use: " + h->solidname});
        if (balances(h))
            c.fail(alkalinity_H_balanced, {QStringLiteral("H is used for both charge balance and alkalinity")});
    } else if (water->alkElem == sd->nameC) {
        // The entry must exist before the swap and balance tests read it. Those two are
        // independent, so carbon that is both swapped and balancing yields two findings.
        const one_elementComp *carbon = last_entry(water, sd->nameC);
        if (!carbon) {
            c.fail(alkalinity_C_absent,
                   {QStringLiteral("C (carbon) is not used in this system; alkalinity for carbon cannot be used")});
            return;
        }
        if (swapped_to_solid(batch, carbon))
            c.fail(alkalinity_C_swapped,
                   {QStringLiteral("C element composition condition cannot uses both swap reaction and alkalinity "
                                   "condition"),
                    "  swap reaction in use: " + carbon->solidname});
        if (balances(carbon))
            c.fail(alkalinity_C_balanced, {QStringLiteral("C is used for both charge balance and alkalinity")});
    } else {
        c.fail(alkalinity_element_unknown, {"alkalinity-fixed element [ " + water->alkElem + " ] is unrecognized"});
    }
}

// The balancing solute must be chosen, and its element be a free condition of the water.
void check_charge_balance(sbatch *batch, const one_water *water, const QString &solute, collector &c)
{
    // No return here: a missing solute and a problem with the element are reported together.
    if (batch->find_idxBatch_solute(solute) == tovu_not_found)
        c.fail(balance_solute_not_chosen, {QStringLiteral("charge balance: solute has not been selected")});
    // The element comes from the water, not from the solute passed in. If it has no entry the swap
    // test is skipped, as there is nothing to look at.
    const one_elementComp *cb = last_entry(water, water->chargebalanceElement);
    if (!cb)
        c.fail(balance_element_absent, {QStringLiteral("charge blance element cannot be found in data set")});
    else if (swapped_to_solid(batch, cb))
        c.fail(balance_element_swapped,
               {QStringLiteral("element assigned for charge balance is also set with swap reaction")});
}

} // namespace

verdict outcome::decision() const
{
    // An outcome with items in unused but no findings still passes.
    if (findings.isEmpty())
        return passed;
    // One blocking finding decides, wherever it stands in the list; reported is left for lists
    // without any.
    for (const finding &f : findings)
        if (f.blocking)
            return blocked;
    return reported;
}

QList<QString> outcome::lines() const
{
    QList<QString> all;
    for (const finding &f : findings)
        all.append(f.lines);
    return all;
}

QString outcome::first_reason() const
{
    if (findings.isEmpty() || findings.first().lines.isEmpty())
        return QString();
    // The count line belongs to the incomplete-system report.
    const finding &first = findings.first();
    // Trimming removes the indent meant for the full listing. An incomplete system gives two
    // lines, its title and the counts; other kinds give just their first line.
    QString reason = first.lines.first().trimmed();
    if (first.kind == incomplete_system && first.lines.size() > 1)
        reason += "\n" + first.lines.at(1).trimmed();
    return reason;
}

// batch, its sdata and water are read without a null test, so the caller must pass valid ones. The
// order of the steps is the order of the findings, and so decides what first_reason() returns; a
// new rule placed earlier can change that text.
outcome check_water(sbatch *batch, const one_water *water, const QString &chargeBalanceSolute)
{
    outcome out;
    collector c{out};
    const sim_data *sd = batch->sdata;

    // Exactly 1.0 passes, 0.9 fails.
    if (water->TC < 1.0)
        c.fail(too_cold, {QStringLiteral("temperature: current value is less than 1 degrees C")});

    // Needed before the completeness check, which counts O2(aq) as one more condition. The name
    // alone decides, whether or not the solute is in use.
    bool hasO2aq = false;
    for (const one_solute *s : std::as_const(sd->solutes))
        if (s->name == sd->nameO2aq) {
            hasO2aq = true;
            break;
        }
    check_completeness(batch, water, hasO2aq, c);
    // Goes to the debug log only; the list also stays in the outcome for the caller.
    if (!out.unused.isEmpty()) {
        qDebug() << "-----  rxns and solutes not inUse list";
        for (const QString &item : std::as_const(out.unused))
            qDebug().noquote() << "*" + item;
    }

    // The solute list and the water's redox flag should agree. Either mismatch is reported without
    // blocking.
    if (!hasO2aq && water->redox)
        c.report(o2aq_condition_only,
                 QStringLiteral("inconsistent O2(aq) accounting:\n  O2(aq) not among solute; stat_O2aq set to 'true'"));
    else if (hasO2aq && !water->redox)
        c.report(o2aq_solute_only,
                 QStringLiteral("inconsistent O2(aq) accounting:\n  O2(aq) among solute; stat_O2aq set to 'false'"));

    // Each entry at or below zero gets its own finding, so two bad elements give two.
    for (const one_elementComp *e : std::as_const(water->composition))
        if (e->molal <= 0.0)
            c.fail(composition_not_positive, {"composition set for [ " + e->element + " ] is " + num(e->molal)});
    // redoxO2g may be null, so it is tested before its amount is read.
    if (water->redox && water->redoxO2g && water->redoxO2g->molal <= 0.0)
        c.fail(o2aq_not_positive, {"composition set for [ O2(aq) ] is " + num(water->redoxO2g->molal)});

    // These rules apply only to waters that use the option, so values left over from a
    // switched-off option raise nothing.
    if (water->alkSet)
        check_alkalinity(batch, water, c);
    if (water->chargebalance)
        check_charge_balance(batch, water, chargeBalanceSolute, c);
    return out;
}

} // namespace run_check
