/*
 * Computes model waters between two speciated waters and checks the inputs of a run. For a
 * mixture, compose_water turns the volume fraction into kilograms of water from each side and
 * weights the element totals and charge by them. For a titration the fraction is the unknown:
 * interpolate_element solves it directly, while bisect_pH searches for it by calling back into a
 * run that composes and speciates. The checks collect every problem they find instead of stopping
 * at the first, and an empty list means the run may start.
 */
#include "mixing_model.h"

#include "foundation/sbatch.h"
#include "foundation/sim_data.h"
#include "foundation/water_struct.h"

#include <algorithm>
#include <cmath>

namespace mixing_model {

namespace {

template <class T, class Name>
int find_first(const QList<T *> &list, const QString &name, Name key)
{
    for (int i = 0; i < list.size(); ++i) {
        if (key(list.at(i)) == name)
            return i;
    }
    return tovu_not_found;
}

double element_total(const one_water_result *result, const QString &name)
{
    // An element that is not found comes back as a negative index and counts as zero, as does a
    // null result.
    const int k = find_element(result, name);
    return k >= 0 ? result->soln_elem.at(k)->cmolal : 0.0;
}

double result_pH(const one_water_result *result) { return result ? result->resultpH : 0.0; }

} // namespace

QString number(double value) { return QString::number(value, 'g', 6); }

namespace {

// The tolerance amounts to 1e-7 percent, which absorbs rounding in the sum but not a missing digit
// in typed percents.
bool comes_to_100(double v1, double v2) { return std::fabs(v1 + v2 - 100.0) <= 1e-9 * 100.0; }

} // namespace

QString percent_complement(double percent)
{
    const double rest = 100.0 - percent;
    QString text = number(rest);
    // For 33.3333 the six digits 66.6667 already complete the sum. For 33.3333333 they miss by
    // about 3e-5, so digits are added until nine give 66.6666667. Seventeen digits reproduce a
    // double exactly, so more would not help.
    for (int digits = 7; digits <= 17 && !comes_to_100(percent, text.toDouble()); ++digits)
        text = QString::number(rest, 'g', digits);
    return text;
}

int find_element(const one_water_result *result, const QString &name)
{
    if (!result)
        return tovu_not_found;
    return find_first(result->soln_elem, name, [](const one_waterResult_element *e) { return e->element; });
}

int find_solute(const one_water_result *result, const QString &name)
{
    if (!result)
        return tovu_not_found;
    return find_first(result->soln_aq, name, [](const one_waterResult_solute *s) { return s->solute; });
}

int find_gas(const one_water_result *result, const QString &name)
{
    if (!result)
        return tovu_not_found;
    return find_first(result->soln_gas, name, [](const one_waterResult_solute *s) { return s->solute; });
}

double water_per_litre(const one_water *w, const sim_data *sd)
{
    if (!w || !w->results || !sd)
        return 0.0;
    // Grams of dissolved species per kg of water; the list follows the batch's solutes.
    double grams = 0.0;
    const QList<one_waterResult_solute *> &aq = w->results->soln_aq;
    for (qsizetype i = 0; i < aq.size(); ++i) {
        const QString &name = aq.at(i)->solute;
        if (name == sd->nameH2O || name == sd->nameO)
            continue;
        // The solute at the same position is tried first, which spares the search when the result
        // follows the batch's order. Otherwise the list is searched by name without regard to
        // case, and a species found nowhere adds no mass.
        const one_solute *s = i < sd->solutes.size() ? sd->solutes.at(i) : nullptr;
        if (!s || s->name.compare(name, Qt::CaseInsensitive) != 0) {
            s = nullptr;
            for (const one_solute *x : sd->solutes) {
                if (x->name.compare(name, Qt::CaseInsensitive) == 0) {
                    s = x;
                    break;
                }
            }
        }
        if (s)
            grams += aq.at(i)->cmolal * s->molwt;
    }
    // With density 1.05 and 50 g dissolved per kg of water, a litre holds 1.05 * 1000 / 1050 = 1
    // kg of water.
    return w->densitymass * 1000.0 / (1000.0 + grams);
}

mixture compose_water(one_water *model, const one_water *w1, const one_water *w2, double x, double TC,
                      const sim_data *sd)
{
    mixture out;
    if (!model || !w1 || !w2 || !sd)
        return out;
    const one_water_result *r1 = w1->results;
    const one_water_result *r2 = w2->results;

    model->densitymass = w1->densitymass * x + w2->densitymass * (1.0 - x);
    model->TC = TC;

    // The kg of water each water brings to a litre of mixture.
    double a1 = x * water_per_litre(w1, sd);
    double a2 = (1.0 - x) * water_per_litre(w2, sd);
    // Without a usable amount of water from either side, the volume fractions serve as weights, so
    // the division by out.water below has a nonzero divisor. The negated test also catches NaN.
    if (!(a1 + a2 > 0.0)) {
        a1 = x;
        a2 = 1.0 - x;
    }
    out.water = a1 + a2;
    // At x = 0.5, with 1.0 and 0.8 kg of water per litre, the weights are 0.5 and 0.4; molalities
    // 1 and 10 then mix to (0.5 + 4) / 0.9 = 5, not 5.5.
    const auto mixed = [&](double v1, double v2) { return (a1 * v1 + a2 * v2) / out.water; };
    out.charge = mixed(r1 ? r1->chargebalance : 0.0, r2 ? r2->chargebalance : 0.0);

    // Free hydrogen ion, mixed linearly in concentration: where the run starts.
    const double hMixed = x * std::pow(10.0, -result_pH(r1)) + (1.0 - x) * std::pow(10.0, -result_pH(r2));

    // One index serves both compositions and the batch's elements, so all must share one order;
    // entries beyond the shorter composition stay as they were.
    const qsizetype n = std::min(w1->composition.size(), model->composition.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QString &name = w1->composition.at(i)->element;
        double b = 0.0;
        if (name == sd->nameH)
            b = hMixed;
        else if (name == sd->nameO || name == sd->nameH2O)
            b = 1.0;
        else
            b = mixed(element_total(r1, name), element_total(r2, name));
        one_elementComp *c = model->composition.at(i);
        c->molal = b;
        c->Molar = b * model->densitymass;
        c->ppm = i < sd->elements.size() ? b * sd->elements.at(i)->cvtmtoppm : 0.0;
    }

    // Concentrations are mixed, not pH values: equal volumes at pH 4 and 6 give 5.05e-5, a
    // starting pH of about 4.30 and not 5.
    if (model->typeH == units_H::H)
        model->Hmolal = hMixed;
    else
        model->pHcomp = -std::log10(hMixed);
    return out;
}

element_titration interpolate_element(double c1, double c2, double t, double a1, double a2)
{
    element_titration out;
    const double lo = std::min(c1, c2);
    const double hi = std::max(c1, c2);
    if (t > hi || t < lo)
        out.errors << QStringLiteral("target concentration is out of range of two elements selected");

    // x a1 (c1 - t) + (1 - x) a2 (c2 - t) = 0; with a1 = a2, x c1 + (1 - x) c2 = t.
    const double q = a2 * (c2 - t);
    // With c1 = 2, c2 = 10, t = 4 and equal amounts, q is 6 and x = 6 / (6 + 2) = 0.75; indeed
    // 0.75 * 2 + 0.25 * 10 = 4. A target equal to c1 or c2 passes the range test above but gives
    // 100 or 0 percent, which the test below refuses.
    out.x = q / (q - a1 * (c1 - t));
    out.percent_one = 100.0 * out.x;
    out.percent_two = 100.0 * (1.0 - out.x);
    // Equal values of the two waters give no fraction at all (NaN), and no mixture.
    if (!(out.percent_one > 0.0 && out.percent_one < 100.0))
        out.errors << QStringLiteral("titration model elemental composition error");
    return out;
}

ph_bisection bisect_pH(double pH1, double pH2, double target, const ph_run &run)
{
    // The bracket's low end is the water whose pH lies below the target.
    double uLow = pH1 > pH2 ? 1.0 : 0.0;
    // uLow and uHigh are named for the pH at each end, so uLow can be the larger number. With pH1
    // = 8, pH2 = 4 and target 6 the search starts from uLow = 1 and uHigh = 0; a first run at u =
    // 0.5 that gives pH 6.5 moves uHigh to 0.5, and the next u is 0.75. The target is expected to
    // lie between pH1 and pH2.
    double uHigh = pH1 > pH2 ? 0.0 : 1.0;
    ph_bisection out;
    double pH = 0.0;
    for (int n = 1;; ++n) {
        const double u = uLow + (uHigh - uLow) * 0.5;
        const bool failed = run(u, pH);
        const double d = pH - target;
        if (d < 0.0)
            uLow = u;
        else
            uHigh = u;
        out.u = u;
        out.runs = n;
        out.failed = failed;
        // A failed run leaves pH at the value of the run before, so closeness to the target counts
        // only when the run succeeded.
        out.converged = !failed && std::fabs(d) < ph_tolerance;
        if (out.converged || failed || n >= ph_max_runs)
            return out;
    }
}

QStringList check_mixing(const check_inputs &in, double *volume_one, double *volume_two)
{
    QStringList m;
    if (in.idx_one < 0)
        m << QStringLiteral("Water One selection is incomplete");
    if (in.idx_two < 0)
        m << QStringLiteral("Water Two selection is incomplete");
    const double v1 = in.percent_one.toDouble();
    const double v2 = in.percent_two.toDouble();
    // The percents are handed out even when problems are found; a null pointer means the caller
    // does not want them.
    if (volume_one)
        *volume_one = v1;
    if (volume_two)
        *volume_two = v2;
    // Text that is not a number reads as 0 and is refused here, as are 0 and 100 themselves, since
    // both waters must take part.
    if (!(v1 > 0.0 && v1 < 100.0))
        m << QStringLiteral("Volume percent of mix for water one is incomplete");
    if (!(v2 > 0.0 && v2 < 100.0))
        m << QStringLiteral("Volume percent of mix for water two is incomplete");
    // Typed with more digits than a double sums exactly, the percents still come to 100.
    if (!comes_to_100(v1, v2))
        m << QStringLiteral("sum of two waters do not come to 100 %");
    if (in.TC_target.isEmpty())
        m << QStringLiteral("target temperature has not been set");
    if (in.idx_one >= 0 && in.idx_two >= 0 && in.o2_one != in.o2_two)
        m << QStringLiteral("O2(aq) utilization flags (stat_O2aq) do not match");
    return m;
}

QStringList check_titration(const check_inputs &in)
{
    QStringList m;
    if (in.idx_one < 0)
        m << QStringLiteral("Water One selection is incomplete");
    if (in.idx_two < 0)
        m << QStringLiteral("Water Two selection is incomplete");
    if (!in.pH_target && in.element_entry - 1 < 0)
        m << QStringLiteral("Element selection is incomplete");
    if (in.TC_target.isEmpty())
        m << QStringLiteral("target temperature has not been set");
    // Without a pH target or a chosen element there is no quantity to compare, so the bounds test
    // is skipped.
    if (!in.pH_target && in.element_entry <= 0) {
        m << QStringLiteral("neither pH or element is selected for titration");
    } else {
        const double t = in.target.toDouble();
        const double c1 = in.concn_one.toDouble();
        const double c2 = in.concn_two.toDouble();
        // The bounds are strict: a target equal to either water's value is refused, and two equal
        // values leave no acceptable target.
        if (!(std::min(c1, c2) < t && t < std::max(c1, c2)))
            m << "target concentration " + number(t) + " is out of bounds";
    }
    if (in.idx_one >= 0 && in.idx_two >= 0 && in.o2_one != in.o2_two)
        m << QStringLiteral("O2(aq) utilization flags (stat_O2aq) do not match");
    return m;
}

void complete_composition(sbatch *batch, one_water *water)
{
    if (!batch || !water)
        return;
    for (one_elementComp *c : std::as_const(water->composition)) {
        // Entries that already list solutes are kept, so a repeated call does not overwrite them.
        if (!c->solutesEl.isEmpty())
            continue;
        c->solutesEl = batch->set_commonElement_solutes(c->element);
        c->solutesElStoich = batch->set_commonElement_solutes_stoich(c->element);
    }
}

} // namespace mixing_model
