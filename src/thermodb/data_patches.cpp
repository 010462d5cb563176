#include "data_patches.h"

#include "dbreader.h"
#include "foundation/global.h"
#include "foundation/polynom.h"
#include "foundation/thermo_prop.h"

#include <cmath>

namespace {

constexpr double ln10 = 2.302585092994046;
constexpr double gasConstant = 1.9872042586408; // cal/(mol K), as the van't Hoff form
constexpr double T25 = 298.15;

// Data files write 500 for a log K they lack.
bool usable(double v)
{
    return std::isfinite(v) && std::fabs(v) < 499.0;
}

// Whether the name is an O2 gas of the data: a gas made of oxygen alone, two atoms. The
// loaded composition of O2(g) can list its rows twice (a basis species of that name
// shares them), so every row is checked rather than the count.
bool is_oxygen_gas(const sim_data *d, const QString &name)
{
    for (const one_gas *g : d->gases) {
        if (g->name != name || !g->composition || g->composition->element.isEmpty())
            continue;
        const one_comp_elements *c = g->composition;
        for (qsizetype k = 0; k < c->element.size(); ++k)
            if (c->element.at(k) != d->nameO || c->stoich.value(k) != 2.0)
                return false;
        return true;
    }
    return false;
}

// log10 K of O2(aq) = O2(g) at TC from the loaded data's reaction between the two, in
// whatever multiple or direction it is written; false when the data has none.
struct o2_dissolution
{
    one_rxn *rxn = nullptr;
    double scale = 0.0; // log K of O2(aq) = O2(g) per unit log K of the reaction

    explicit o2_dissolution(const sim_data *d)
    {
        for (const QList<one_rxn *> *list : {&d->rxnsRedoxAll, &d->rxnsRedox, &d->rxnsAqAll, &d->rxnsAq}) {
            for (one_rxn *r : *list) {
                if (take(d, r))
                    return;
            }
        }
    }
    bool take(const sim_data *d, one_rxn *r)
    {
        if (!r || !r->eqk || !r->composition)
            return false;
        const one_comp_solutes *c = r->composition;
        double aq = 0.0, gas = 0.0;
        int others = 0;
        for (qsizetype k = 0; k < c->solute.size() && k < c->stoich.size(); ++k) {
            const double nu = c->stoich.at(k);
            if (nu == 0.0)
                continue;
            if (c->solute.at(k) == d->nameO2aq)
                aq += nu;
            else if (is_oxygen_gas(d, c->solute.at(k)))
                gas += nu;
            else
                ++others;
        }
        if (others != 0 || aq == 0.0 || gas != -aq)
            return false;
        rxn = r;
        scale = -1.0 / aq;
        return true;
    }
    double logK(thermo_prop &prop, double TC) const
    {
        const one_rxn_eqk *k = rxn->eqk;
        // The tabulated value where the grid has this temperature, else the fit.
        for (qsizetype i = 0; i < k->temperature.size() && i < k->eqkLog10.size(); ++i) {
            if (std::fabs(k->temperature.at(i) - TC) < 1e-9 && usable(k->eqkLog10.at(i)))
                return scale * (k->eqkLog10.at(i) + (k->factor == 1.0 ? 0.0 : std::log10(k->factor)));
        }
        if (k->type_eqn != eqkLog10_polynom && k->type_eqn != eqkLog10_vantHoff)
            return std::nan("");
        return scale * prop.eqk_Log10(rxn->eqk, TC);
    }
};

} // namespace

one_rxn_eqk *data_patches::derive_eqk(const sim_data *loaded)
{
    if (!loaded || !loaded->bdot)
        return nullptr;
    const one_bdot_properties *t = loaded->bdot;
    if (t->ehLogK.isEmpty() || t->ehLogK.size() != t->TC.size())
        return nullptr;
    const o2_dissolution o2(loaded);
    if (!o2.rxn)
        return nullptr;

    // (2 H2O = O2(g) + 4 H+ + 4 e-) - (O2(aq) = O2(g)), halved.
    thermo_prop prop;
    QList<double> TC, logK;
    for (qsizetype i = 0; i < t->TC.size(); ++i) {
        const double eh = t->ehLogK.at(i);
        const double dissolution = o2.logK(prop, t->TC.at(i));
        if (!usable(eh) || !usable(dissolution))
            continue;
        TC.append(t->TC.at(i));
        logK.append(0.5 * (eh - dissolution));
    }
    if (TC.isEmpty())
        return nullptr;
    const QList<double> coeff = polynom().polynom_curvFit(logK, TC);
    if (coeff.size() != TC.size())
        return nullptr;
    for (double c : coeff)
        if (!std::isfinite(c))
            return nullptr;

    auto *eqk = new one_rxn_eqk();
    eqk->type_eqn = eqk_eqn_type::eqkLog10_polynom;
    eqk->count = int(coeff.size());
    eqk->coeff = coeff;
    for (int i = 0; i < eqk->count; ++i) {
        eqk->order_idx.append(i);
        eqk->quotient.append(double(i));
    }
    eqk->eqkLog10 = logK;
    eqk->temperature = TC;
    // The van't Hoff pair of the same fit: log K and its slope at 25 degC.
    double v = 0.0, slope = 0.0;
    for (int i = eqk->count - 1; i >= 0; --i) {
        slope = slope * 25.0 + v;
        v = v * 25.0 + coeff.at(i);
    }
    eqk->lnK25 = ln10 * v;
    eqk->dH = gasConstant * ln10 * T25 * T25 * slope / 1000.0;
    return eqk;
}

one_rxn *data_patches::set_rxn_h2oRedox(sim_data *sdata, const sim_data *loaded, bool *derived)
{
    auto *rxn = new one_rxn();
    rxn->inuse = false;
    rxn->tag = 0;
    rxn->name = QStringLiteral("H2O");
    rxn->formula = QStringLiteral("H2O");
    rxn->formulaSTD = QStringLiteral("H2O");
    rxn->name_species = QStringLiteral("H2O");
    rxn->type = data_species_type::aqueous;
    rxn->listtype = data_species_type::aqueous;
    rxn->rdxrxn = true;
    rxn->rdxpair = false;
    rxn->orgcmpd = false;
    rxn->ne = 2.0;
    rxn->rdxdirection = QStringLiteral("reduction");
    rxn->satfactor = 1.0;
    rxn->rdxcratio = 1.0;

    // H2O = 0.5 O2(aq) + 2 H+
    auto *stoich = new one_comp_solutes();
    stoich->solute = {sdata->nameH2O, sdata->nameO2aq, sdata->nameHplus};
    stoich->formulaSTD = stoich->solute;
    stoich->stoich = {-1.0, 0.5, 2.0};
    stoich->count = 3;
    rxn->composition = stoich;

    auto *elemental = new one_comp_elements();
    elemental->element = {sdata->nameH, sdata->nameO};
    elemental->stoich = {2.0, 1.0};
    elemental->count = 2;
    rxn->elemental = elemental;

    {
        // The builders read only the reaction; no database is opened.
        dbreader texts;
        rxn->expression = texts.rxn_build_expression(rxn);
        rxn->expressionFormula = texts.rxn_build_expression_formula(rxn);
    }

    one_rxn_eqk *eqk = derive_eqk(loaded);
    if (derived)
        *derived = eqk != nullptr;
    if (!eqk) {
        eqk = new one_rxn_eqk();
        eqk->type_eqn = eqk_eqn_type::eqkLog10_vantHoff;
        eqk->lnK25 = fallback_lnK25;
        eqk->dH = fallback_dH;
    }
    rxn->eqk = eqk;
    return rxn;
}

one_rxnRedox *data_patches::set_rxn_redox_h2oRedox(one_rxn *rxn, sim_data *sdata)
{
    auto *pair = new one_rxnRedox();
    pair->inuse = true;
    pair->expression = rxn->expression;
    pair->statredox = true;
    pair->statredoxpair = false;
    pair->ne = rxn->ne;
    pair->direction = 2;
    pair->concnratio = 1.0;
    pair->elemname = sdata->nameH;
    pair->rxnname = sdata->rxnH2ORedox ? sdata->rxnH2ORedox->name : rxn->name;
    pair->solutenames = {sdata->nameHplus, sdata->nameO2aq};
    pair->element = nullptr;
    pair->redoxpair = rxn;
    return pair;
}
