// The water's composition conditions as solver-side condition sets, the electron
// carriers folded into couples written with O2(g) or O2(aq), and the checks of the
// transferred model.

#include "sim0D.h"
#include "sim0D_internal.h"

#include "foundation/data_struct.h"
#include "foundation/eqn_functions.h"
#include "foundation/sim_data.h"
#include "foundation/water_struct.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

using namespace sim0D_internal;

void sim0D::transfer_data_water()
{
    // The water's temperature, density and imposed Eh.
    wset = std::make_unique<pt0D_water>();
    wset->TC = water->TC;
    wset->densitymass = water->densitymass;
    wset->Ehimposed = water->Ehimposed;
    mdl->results->density = {water->densitymass};
    // One condition per element, in the batch's element order.
    transfer_element_conditions();
    // The O2(aq) condition of a redox water, after the elements.
    if (water->redox && water->redoxO2g)
        transfer_o2_condition(water->redoxO2g);
    wset->nsets = int(wset->sets.size());
}

void sim0D::transfer_element_conditions()
{
    const int nel = mdl->nelements;
    if (water->composition.size() < nel)
        errors.append(QStringLiteral("#### error : water %1 has %2 composition entries for %3 elements")
                          .arg(water->name)
                          .arg(water->composition.size())
                          .arg(nel));
    wset->sets.reserve(std::size_t(nel) + 1);
    for (int i = 0; i < nel && i < water->composition.size(); ++i) {
        const one_elementComp *c = water->composition[i];
        pt0D_water_set set;
        set.element = u8(c->element);
        set.index = i;
        switch (c->compoption) {
        case comp_total:
            total_condition(set, c, i);
            break;
        case comp_solid:
            solid_condition(set, c);
            break;
        case comp_redox:
            element_terms(set, c);
            set.value = c->molal;
            set_redox_pair(set, c);
            break;
        case comp_gas:
            gas_condition(set, c);
            break;
        default:
            qDebug() << "OS: ####  unknow composition option " << c->compoption << ", water " << water->name
                     << ", element " << c->element;
            continue;
        }
        wset->sets.push_back(std::move(set));
    }
}

void sim0D::transfer_o2_condition(const one_elementComp *c)
{
    pt0D_water_set set;
    set.element = u8(sdata->nameO2aq);
    set.index = mdl->nelements;
    switch (c->compoption) {
    case comp_total:
        add_term(set, sdata->nameO2aq, 1.0);
        set.value = c->molal;
        break;
    case comp_solid:
        solid_condition(set, c);
        break;
    case comp_redox:
        add_term(set, sdata->nameO2aq, 1.0);
        set.value = c->molal;
        set_redox_pair(set, c);
        break;
    case comp_gas:
        return;
    default:
        qDebug() << "OS: ####  unknow composition option " << c->compoption << ", water " << water->name
                 << ", for O2(aq)";
        return;
    }
    wset->sets.push_back(std::move(set));
}

void sim0D::add_term(pt0D_water_set &set, const QString &name, double coef)
{
    const int j = speciesByName.value(name, tovu_not_found);
    // A species' name is already at hand in UTF-8.
    set.terms.push_back(j >= 0 ? mdl->solutes[std::size_t(j)].name : u8(name));
    set.termcoef.push_back(coef);
    set.termidx.push_back(j);
    ++set.nterms;
}

void sim0D::element_terms(pt0D_water_set &set, const one_elementComp *c)
{
    // Gases are not dissolved matter, so they never enter a mass balance.
    if (c->solute == c->element) {
        const std::size_t terms = std::size_t(c->solutesEl.size());
        set.terms.reserve(terms);
        set.termcoef.reserve(terms);
        set.termidx.reserve(terms);
        for (int k = 0; k < c->solutesEl.size(); ++k)
            add_term(set, c->solutesEl[k], c->solutesElStoich.value(k));
    } else {
        add_term(set, c->solute, 1.0);
    }
}

void sim0D::total_condition(pt0D_water_set &set, const one_elementComp *c, int i)
{
    if (c->element == sdata->nameO || c->element == sdata->nameH2O) {
        // The water itself.
        add_term(set, sdata->nameH2O, 1.0);
    } else if (c->element == sdata->nameH) {
        // H+, at a fixed pH or [H+] when the water says so.
        add_term(set, sdata->nameHplus, 1.0);
        set.fixedpH = water->typeH == units_H::pH;
        set.fixedH = water->typeH == units_H::H;
        set.Hmolal = water->Hmolal;
        set.pHcomp = water->pHcomp;
    } else {
        element_terms(set, c);
    }
    set.value = c->molal;
    if (set.nterms < 1)
        qDebug() << "S0: ####  elemental composition, set " << i << ". " << c->element << ", nsp " << set.nterms;
}

void sim0D::solid_condition(pt0D_water_set &set, const one_elementComp *c)
{
    // No balance: the saturation factor rides on the swap reaction.
    if (find_swap(set, c->solidname)) {
        set.swap = true;
        set.swapkind = comp_solid;
    }
}

void sim0D::gas_condition(pt0D_water_set &set, const one_elementComp *c)
{
    add_term(set, c->gasname, 1.0);
    set.swap = true;
    set.swapkind = comp_gas;
    set.value = c->gascomp ? c->gascomp->concnfc : 0.0;
    bool known = false;
    for (const one_gas *g : sdata->gases)
        known = known || g->name == c->gasname;
    if (!known)
        qDebug() << "S0: ####  gas species not on solutes list";
    if (!c->gascomp)
        errors.append("#### error : gas swap of element " + c->element + " on " + c->gasname +
                      " has no gas condition");
    else if (set.termidx[0] < 0)
        errors.append("#### error : gas swap of element " + c->element + ", gas " + c->gasname +
                      " is not among the species");
}

bool sim0D::find_swap(pt0D_water_set &set, const QString &name)
{
    // The last swap reaction of that name.
    set.swapname = u8(name);
    set.swapidx = -1;
    for (int s = 0; s < int(mdl->rxnsslow.size()); ++s) {
        if (mdl->rxnsslow[std::size_t(s)].name == set.swapname)
            set.swapidx = s;
    }
    return set.swapidx >= 0;
}

void sim0D::set_redox_pair(pt0D_water_set &set, const one_elementComp *c)
{
    set.typeeqn = c->typeeqn;
    if (!find_swap(set, c->redoxname))
        return;
    set.swap = true;
    set.swapkind = comp_redox;
    set.solratio = c->solratio;
    // The pair's record: the water's own for the water half reaction, else the
    // batch's couple of that reaction.
    const one_rxnRedox *pair = nullptr;
    if (set.typeeqn == eqn_nernst_h2o) {
        pair = sdata->rxnRedox_h2oRedox;
    } else {
        for (const one_rxnRedox *p : sdata->redoxpairs) {
            if (p->rxnname == c->redoxname) {
                pair = p;
                break;
            }
        }
    }
    if (set.typeeqn == eqn_nernst_h2o && !pair) {
        // The water pair is always H+ and O2(aq).
        set.pair1 = u8(sdata->nameHplus);
        set.pair2 = u8(sdata->nameO2aq);
    } else if (pair) {
        set.pair1 = u8(pair->solutenames.value(0));
        set.pair2 = u8(pair->solutenames.value(1));
    }
    if (!set.pair1.empty())
        set.pair1idx = speciesIndex(*mdl, set.pair1);
    if (!set.pair2.empty())
        set.pair2idx = speciesIndex(*mdl, set.pair2);
}

double sim0D::eh_reaction_logK(double T, bool *ok) const
{
    return eqn_functions::eh_reaction_logK(sdata->bdot, T, ok);
}

void sim0D::fold_o2_couples()
{
    // A couple written with O2 in place of electrons (Fe+++ + 0.5 H2O = Fe++ + H+ +
    // 0.25 O2(g), or O2(aq) as the importer rewrites it) becomes the couple in
    // electrons: c O2(g) is taken away with the Eh reaction 2 H2O = O2(g) + 4 H+ + 4 e-,
    // c O2(aq) with twice the water half reaction H2O = 0.5 O2(aq) + 2 H+ + 2 e-. Both
    // folds change H2O, H+ and the electrons alike; the log K follows once evaluated.
    for (const pt0D_water_set &set : wset->sets) {
        if (set.swapkind != comp_redox || set.typeeqn != eqn_nernst || set.swapidx < 0)
            continue;
        pt0D_rxn &r = mdl->rxnsslow[std::size_t(set.swapidx)];
        if ((r.o2gShift == 0.0 && r.o2aqShift == 0.0) || r.carrierFolded)
            continue;
        if (ctrl->idxH2O < 0 || ctrl->idxH < 0) {
            errors.append("#### error : redox couple " + QString::fromStdString(r.name) + " written with " +
                          (r.o2gShift != 0.0 ? QStringLiteral("O2(g)") : sdata->nameO2aq) +
                          " needs H2O and H+ among the species");
            continue;
        }
        const eqn_functions::o2g_fold f = eqn_functions::fold_o2g_couple(r.o2gShift + r.o2aqShift, 0.0, 0.0);
        decltype(r.stoich) folded;
        for (const auto &t : r.stoich) {
            const bool carrier = (r.o2aqShift != 0.0 && t.first == ctrl->idxO2) ||
                                 (r.o2gShift != 0.0 &&
                                  isO2Gas(sdata, QString::fromStdString(mdl->solutes[std::size_t(t.first)].name)));
            if (!carrier)
                folded.push_back(t);
        }
        auto add = [&](int e, double v) {
            auto it = std::find_if(folded.begin(), folded.end(), [e](const auto &t) { return t.first == e; });
            if (it != folded.end())
                it->second += v;
            else
                folded.push_back({e, v});
        };
        add(ctrl->idxH2O, f.dH2O);
        add(ctrl->idxH, f.dHplus);
        std::sort(folded.begin(), folded.end());
        folded.erase(std::remove_if(folded.begin(), folded.end(), [](const auto &t) { return t.second == 0.0; }),
                     folded.end());
        r.stoich = std::move(folded);
        r.ne = f.ne;
        r.carrierFolded = true;
    }
}

void sim0D::check_model()
{
    // The solver method and the water species.
    check_solver_settings();
    // The log K form of every reaction.
    for (const pt0D_rxn &r : mdl->rxnsfast)
        check_log_k_form(r);
    for (const pt0D_rxn &r : mdl->rxnsgas)
        check_log_k_form(r);
    for (const pt0D_rxn &r : mdl->rxnsslow)
        check_log_k_form(r);
    if (mdl->rxnH2O)
        check_log_k_form(*mdl->rxnH2O);
    // Every condition: its swap, its target and the species it needs.
    for (int k = 0; k < int(wset->sets.size()); ++k)
        check_condition(k);
}

void sim0D::check_solver_settings()
{
    // The solver takes no step for any other method, so the start values would pass as converged.
    if (ctrl->matsolver != 0 && ctrl->matsolver != 1)
        errors.append(QStringLiteral("#### error : matrix solver type %1 unknown").arg(ctrl->matsolver));
    if (ctrl->idxH2O < 0)
        errors.append("#### error : " + sdata->nameH2O + " is not among the species in use");
}

void sim0D::check_log_k_form(const pt0D_rxn &r)
{
    if (r.eqntype != eqkLog10_polynom && r.eqntype != eqkLog10_vantHoff)
        errors.append("#### error : reaction " + QString::fromStdString(r.name) + ", unknown log K form");
    else if (r.eqntype == eqkLog10_polynom && (r.order < 1 || int(r.quotient.size()) < r.order))
        errors.append("#### error : reaction " + QString::fromStdString(r.name) + ", incomplete log K polynomial");
}

void sim0D::check_condition(int k)
{
    const pt0D_water_set &s = wset->sets[std::size_t(k)];
    const QString el = QString::fromStdString(s.element);
    // A row that the charge balance or the alkalinity replaces needs no target.
    const bool replaced = (water->chargebalance && k == cbidx) || (water->alkSet && k == alkidx);
    if (s.swapidx < 0)
        errors.append("#### error : condition on " + el + ": swap reaction " + QString::fromStdString(s.swapname) +
                      " is not in this set");
    else if (!replaced && !s.swap && !s.fixedpH && !s.fixedH && s.nterms < 1)
        errors.append("#### error : condition on " + el + " has no species to balance");
    else if (!replaced && !s.swap && !s.fixedpH && !s.fixedH && !(s.value > 0.0))
        errors.append("#### error : condition on " + el + " has no positive target concentration");
    else if (!replaced && !s.swap && !s.fixedpH && s.fixedH && !(s.Hmolal > 0.0))
        errors.append("#### error : condition on " + el + " fixes " + sdata->nameHplus +
                      " at a molality that is not positive");
    if (s.swap && s.swapkind == comp_gas && !replaced && !(s.value > 0.0))
        errors.append("#### error : condition on " + el + ": the gas fugacity is not positive");
    if ((s.fixedpH || s.fixedH) && !s.swap && ctrl->idxH < 0)
        errors.append("#### error : condition on " + el + " fixes " + sdata->nameHplus +
                      ", which is not among the species in use");
    if (s.swapkind == comp_redox)
        check_redox_condition(s, el);
}

void sim0D::check_redox_condition(const pt0D_water_set &s, const QString &el)
{
    if (s.typeeqn == eqn_solutes_ratio) {
        if (s.pair1idx < 0 || s.pair2idx < 0)
            errors.append("#### error : redox pair of " + el + ": solutes [" + QString::fromStdString(s.pair1) +
                          "] and [" + QString::fromStdString(s.pair2) + "] are not both among the species");
    } else if (s.typeeqn == eqn_nernst || s.typeeqn == eqn_nernst_h2o) {
        const pt0D_rxn &r = mdl->rxnsslow[std::size_t(s.swapidx)];
        if (r.ne == 0.0)
            errors.append("#### error : redox couple " + QString::fromStdString(r.name) + " of " + el +
                          " has no electrons");
        if (s.typeeqn == eqn_nernst_h2o && (ctrl->idxO2 < 0 || ctrl->idxH < 0))
            errors.append("#### error : Eh condition of " + el + " needs " + sdata->nameO2aq + " and " +
                          sdata->nameHplus + " among the species");
    }
}
