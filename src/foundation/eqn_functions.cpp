#include "eqn_functions.h"

#include "data_struct.h"
#include "sbatch.h"
#include "sim_data.h"
#include "thermo_prop.h"
#include "water_struct.h"

#include <QDebug>

#include <cmath>
#include <limits>

double eqn_functions::Eh_fromLnQ(double eqk10, double lnQ, double ne, double TC)
{
    return -(kBoltzmann_eV * (TC + 273.15) / ne) * (ln10 * eqk10 - lnQ);
}

double eqn_functions::lnQ_fromEh(double eqk10, double Eh, double ne, double TC)
{
    return ln10 * eqk10 + ne * Eh / (kBoltzmann_eV * (TC + 273.15));
}

double eqn_functions::eh_reaction_logK(const one_bdot_properties *table, double TC, bool *ok)
{
    *ok = false;
    if (!table || table->ehLogK.isEmpty() || table->ehLogK.size() != table->TC.size())
        return 0.0;
    const qsizetype n = table->TC.size();
    double v = 0.0;
    for (qsizetype i = 0; i < n; ++i) {
        double w = 1.0;
        for (qsizetype j = 0; j < n; ++j) {
            if (j != i)
                w *= (TC - table->TC[j]) / (table->TC[i] - table->TC[j]);
        }
        v += w * table->ehLogK[i];
    }
    *ok = std::isfinite(v);
    return v;
}

eqn_functions::o2g_fold eqn_functions::fold_o2g_couple(double c, double eqk10, double logKEh)
{
    // Couple - c (2 H2O = O2(g) + 4 H+ + 4 e-): the O2(g) cancels and 4c electrons are
    // left on the reactant side.
    o2g_fold f;
    f.dH2O = 2.0 * c;
    f.dHplus = -4.0 * c;
    f.ne = -4.0 * c;
    f.logK = eqk10 - c * logKEh;
    return f;
}

double eqn_functions::water_half_logK(const sim_data *sd, double TC, bool *ok)
{
    *ok = false;
    if (!sd || !sd->rxnH2ORedox || !sd->rxnH2ORedox->eqk)
        return 0.0;
    const one_rxn_eqk *k = sd->rxnH2ORedox->eqk;
    double v = std::numeric_limits<double>::quiet_NaN();
    if (k->type_eqn == eqkLog10_vantHoff)
        v = thermo_prop::logK_vantHoff(k->lnK25, k->dH, TC);
    else if (k->type_eqn == eqkLog10_polynom && !k->coeff.isEmpty() && k->quotient.size() >= k->coeff.size())
        v = thermo_prop::logK_polynom(k->coeff.constData(), k->quotient.constData(), int(k->coeff.size()),
                                      k->factor, TC);
    *ok = std::isfinite(v);
    return *ok ? v : 0.0;
}

namespace {

// Whether a gas's composition is O2: the loaded composition of O2(g) can list its row
// twice, once for the gas and once for a basis species of the same name, so every row
// must say O2.
bool saysO2(const sim_data *sd, const one_comp_elements *c)
{
    if (c->element.isEmpty())
        return false;
    for (qsizetype k = 0; k < c->element.size(); ++k)
        if (c->element.at(k) != sd->nameO || c->stoich.value(k) != 2.0)
            return false;
    return true;
}

} // namespace

bool eqn_functions::is_O2_gas(const sim_data *sd, const QString &name)
{
    if (!sd)
        return false;
    for (const one_gas *g : sd->gases) {
        if (g->name == name && g->composition)
            return saysO2(sd, g->composition);
    }
    return false;
}

QSet<QString> eqn_functions::O2_gas_names(const sim_data *sd)
{
    QSet<QString> names;
    if (!sd)
        return names;
    // The first gas of a name with a composition decides, as in is_O2_gas.
    QSet<QString> decided;
    for (const one_gas *g : sd->gases) {
        if (!g->composition || decided.contains(g->name))
            continue;
        decided.insert(g->name);
        if (saysO2(sd, g->composition))
            names.insert(g->name);
    }
    return names;
}

namespace {

// ln a of the named aqueous solute of the result (gamma * cmolal; water is held at
// molality 1 with its activity as gamma), or 0 with a log line when it is absent.
double lnActivity(const one_water_result *result, const QString &name, const QString &rxnName)
{
    if (result) {
        for (const one_waterResult_solute *s : result->soln_aq) {
            if (s->solute == name)
                return std::log(s->gamma * s->cmolal);
        }
    }
    qDebug() << "EF: #### solute" << name << "for redox reaction" << rxnName << "not found";
    return 0.0;
}

} // namespace

double eqn_functions::get_Eh_redoxRxnPair(sbatch *batch, one_rxn *rxn, one_water_result *result, double T)
{
    const sim_data *sd = batch ? batch->sdata : nullptr;
    // Net coefficient of each solute, so that the H2O and H+ of a folded couple cancel.
    QList<std::pair<QString, double>> terms;
    auto add = [&](const QString &name, double nu) {
        for (auto &t : terms) {
            if (t.first == name) {
                t.second += nu;
                return;
            }
        }
        terms.append({name, nu});
    };
    double c = 0.0;    // O2(g) coefficient
    double caq = 0.0;  // O2(aq) coefficient
    bool couple = false; // a species besides H2O, H+ and O2(aq)
    if (const one_comp_solutes *stoich = rxn->composition) {
        for (qsizetype k = 0; k < stoich->solute.size(); ++k) {
            const QString &name = stoich->solute[k];
            const double nu = stoich->stoich.value(k);
            if (is_O2_gas(sd, name)) {
                c += nu;
                continue;
            }
            if (sd && name == sd->nameO2aq)
                caq += nu;
            else if (!sd || (name != sd->nameH2O && name != sd->nameHplus))
                couple = true;
            add(name, nu);
        }
    }
    double eqk10 = rxn->eqk10;
    double ne = rxn->ne;
    if (c != 0.0) {
        bool ok = false;
        const double logKEh = eh_reaction_logK(sd->bdot, T, &ok);
        if (!ok) {
            qDebug() << "EF: #### redox reaction" << rxn->name
                     << "is written with O2(g), and the batch has no Eh reaction log K";
            return std::numeric_limits<double>::quiet_NaN();
        }
        const o2g_fold f = fold_o2g_couple(c, eqk10, logKEh);
        add(sd->nameH2O, f.dH2O);
        add(sd->nameHplus, f.dHplus);
        eqk10 = f.logK;
        ne = f.ne;
    }
    // O2(aq) carries the electrons of a couple written with it (the importer's form of
    // the O2(g) couples); the water half reaction itself is that carrier.
    if (caq != 0.0 && couple) {
        bool ok = false;
        const double logKW = water_half_logK(sd, T, &ok);
        if (!ok) {
            qDebug() << "EF: #### redox reaction" << rxn->name << "is written with" << sd->nameO2aq
                     << "and the batch has no water half reaction";
            return std::numeric_limits<double>::quiet_NaN();
        }
        const o2g_fold f = fold_o2g_couple(caq, eqk10, 2.0 * logKW);
        add(sd->nameO2aq, -caq);
        add(sd->nameH2O, f.dH2O);
        add(sd->nameHplus, f.dHplus);
        eqk10 = f.logK;
        ne = (c != 0.0 ? ne : 0.0) + f.ne;
    }

    // ln Q as a sum of logarithms: a product of small activities would underflow.
    double lnQ = 0.0;
    for (const auto &[name, nu] : terms) {
        if (nu != 0.0)
            lnQ += nu * lnActivity(result, name, rxn->name);
    }
    return Eh_fromLnQ(eqk10, lnQ, ne, T);
}
