#pragma once
// A small batch for the mixing tests: six elements (O first, or C first as the page's
// alphabetical lists have it), nine solutes, one gas and one solid reaction, with two
// speciated waters whose results are written by hand in batch order, a water without a
// result, and a stand-in engine whose result follows the water's conditions (the pH it
// reports is the one the H condition fixes).

#include "fixture_records.h"
#include "mixing/mixing_engine.h"
#include "foundation/sbatch.h"
#include "foundation/sim_data.h"
#include "foundation/water_struct.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QtNumeric>

#include <cmath>
#include <functional>

namespace mixing_fixture {

// Element totals (molal) of the two speciated waters; H and O carry none.
struct totals
{
    double Na, Cl, Ca, C;
};

inline const totals riverTotals{2.7e-4, 2.2e-4, 3.7e-4, 9.6e-4};
inline const totals seaTotals{0.4689, 0.5459, 0.0103, 0.0020};

struct batch_case
{
    sbatch batch;
    one_water *river = nullptr; // pH 6, density 1.000
    one_water *sea = nullptr;   // pH 8, density 1.025
    one_water *fresh = nullptr; // no result

    explicit batch_case(bool carbonFirst = false)
    {
        sim_data *sd = batch.sdata;
        batch.simData_init(sd);
        sd->waters.clear();
        fixture_records::essential_names(sd);
        sd->file = "projects/estuary.jsdb";
        QList<QPair<QString, double>> elements{{"O", 15.9994},  {"H", 1.00794}, {"Na", 22.98977},
                                               {"Cl", 35.4527}, {"Ca", 40.078}, {"C", 12.011}};
        if (carbonFirst)
            elements.prepend(elements.takeLast());
        for (const auto &[symbol, molwt] : elements) {
            auto *e = sd->make<one_element>();
            e->symbol = symbol;
            e->molwt = molwt;
            e->cvtmtoppm = 1000.0 * molwt;
            sd->elements.append(e);
        }
        const QList<QPair<QString, QList<QPair<QString, double>>>> solutes{
            {"H2O", {{"H", 2}, {"O", 1}}}, {"H+", {{"H", 1}}},   {"OH-", {{"O", 1}, {"H", 1}}},
            {"O2(aq)", {{"O", 2}}},        {"Na+", {{"Na", 1}}}, {"Cl-", {{"Cl", 1}}},
            {"Ca++", {{"Ca", 1}}},         {"HCO3-", {{"H", 1}, {"C", 1}, {"O", 3}}},
            {"CaCl+", {{"Ca", 1}, {"Cl", 1}}}};
        for (const auto &[name, comp] : solutes) {
            auto *s = new one_solute();
            s->name = name;
            s->formula = name;
            s->molwt = 20.0;
            s->composition = fixture_records::elements_of(comp);
            s->charge = name.count('+') - name.count('-');
            sd->solutes.append(sd->adopt(s));
        }
        auto *gas = sd->make<one_gas>();
        gas->name = "CO2(g)";
        sd->gases.append(gas);
        auto *calcite = sd->make<one_rxn>();
        calcite->name = "Calcite";
        calcite->formula = "CaCO3";
        sd->rxnsSolid.append(calcite);

        river = water("river", 6.0, 1.000, 12.0, riverTotals);
        sea = water("sea", 8.0, 1.025, 18.0, seaTotals);
        fresh = water("fresh", 7.0, 1.0, 25.0, riverTotals, false);
        sd->nwaters = int(sd->waters.size());
    }

    // A water with a condition per element and, when speciated, a converged result in batch order.
    one_water *water(const QString &name, double pH, double density, double TC, const totals &t,
                     bool speciated = true)
    {
        sim_data *sd = batch.sdata;
        auto *w = sd->make<one_water>();
        w->name = name;
        w->TC = TC;
        w->densitymass = density;
        w->typeH = units_H::pH;
        w->pHcomp = pH;
        w->pHspcn = pH;
        w->redoxO2g = sd->make<one_elementComp>();
        const QHash<QString, double> given{{"O", 1.0},   {"H", 0.0},   {"Na", t.Na},
                                           {"Cl", t.Cl}, {"Ca", t.Ca}, {"C", t.C}};
        QList<double> molal;
        for (const one_element *e : sd->elements)
            molal << given.value(e->symbol);
        for (int i = 0; i < sd->elements.size(); ++i) {
            auto *c = sd->make<one_elementComp>();
            c->element = sd->elements.at(i)->symbol;
            c->solute = c->element;
            c->molal = molal.at(i);
            w->composition.append(c);
        }
        sd->waters.append(w);
        if (!speciated)
            return w;
        auto *r = new one_water_result();
        r->converged = true;
        r->TC = TC;
        r->resultpH = pH;
        r->densitymass = density;
        for (int i = 0; i < sd->elements.size(); ++i) {
            auto *e = new one_waterResult_element();
            e->element = sd->elements.at(i)->symbol;
            e->cmolal = molal.at(i) == 1.0 ? 0.0 : molal.at(i);
            e->cMolar = e->cmolal * density;
            e->cppm = e->cmolal * sd->elements.at(i)->cvtmtoppm;
            r->soln_elem.append(e);
        }
        for (int i = 0; i < sd->solutes.size(); ++i) {
            auto *s = new one_waterResult_solute();
            s->solute = sd->solutes.at(i)->name;
            s->cmolal = s->solute == "H+" ? std::pow(10.0, -pH) : 1e-3 * (i + 1);
            s->cMolar = s->cmolal * density;
            s->gamma = 1.0;
            r->soln_aq.append(s);
        }
        auto *g = new one_waterResult_solute();
        g->solute = "CO2(g)";
        g->cmolal = pH < 7 ? 1e-2 : 3e-4;
        g->cMolar = g->cmolal;
        r->soln_gas.append(g);
        sd->attach_result(w, r);
        return w;
    }
};

// Speciates by writing a result from the water's conditions: element totals are the
// condition molalities, the pH is the one the H condition fixes (or pH_of of the
// composition, when given), every species is in batch order.
struct fake_engine : mixing_engine
{
    int runs = 0;
    int fail_at = 0;                            // the run that fails, 0 for none
    std::function<double(const one_water *)> pH_of; // overrides the H condition
    QList<double> pHs;                          // pH of every run
    QList<double> charges;                      // net charge the run is held to, NaN for none

    // The condition a mixture's run is held to: the species' charges summing to a value,
    // in place of the H condition.
    static double charge_condition(const sim_data *chem, const one_water *water)
    {
        if (!water->alkSet || water->alkElem != chem->nameH)
            return qQNaN();
        QList<QString> charged;
        QList<double> z;
        for (const one_solute *s : chem->solutes) {
            if (s->charge != 0.0) {
                charged << s->name;
                z << s->charge;
            }
        }
        return water->alkSolutes == charged && water->alkCoeffs == z ? water->alkmeq : qQNaN();
    }

    bool speciate(sim_data *chem, sim_data *owner, one_water *water, QList<QString> &errors) override
    {
        ++runs;
        charges << charge_condition(chem, water);
        if (runs == fail_at) {
            errors << "#### error : stand-in run " + QString::number(runs) + " failed";
            return true;
        }
        const double pH = pH_of                         ? pH_of(water)
                          : water->typeH == units_H::pH ? water->pHcomp
                                                        : -std::log10(water->Hmolal);
        pHs << pH;
        auto *r = new one_water_result();
        r->converged = true;
        r->loops = 4;
        r->cvgerror = 2.5e-9;
        r->TC = water->TC;
        r->resultpH = pH;
        r->densitymass = water->densitymass;
        for (int i = 0; i < chem->elements.size(); ++i) {
            auto *e = new one_waterResult_element();
            e->element = chem->elements.at(i)->symbol;
            const bool total = e->element != chem->nameH && e->element != chem->nameO;
            e->cmolal = total && i < water->composition.size() ? water->composition.at(i)->molal : 0.0;
            e->cMolar = e->cmolal * water->densitymass;
            r->soln_elem.append(e);
        }
        for (const one_solute *s : chem->solutes) {
            auto *x = new one_waterResult_solute();
            x->solute = s->name;
            x->cmolal = s->name == chem->nameHplus ? std::pow(10.0, -pH) : 2e-3;
            x->gamma = 1.0;
            r->soln_aq.append(x);
        }
        for (const one_gas *g : chem->gases) {
            auto *x = new one_waterResult_solute();
            x->solute = g->name;
            x->cmolal = 1e-3;
            r->soln_gas.append(x);
        }
        owner->attach_result(water, r);
        return false;
    }
};

// The water's composition entry of an element, or null.
inline one_elementComp *entry(one_water *w, const QString &element)
{
    for (one_elementComp *c : w->composition) {
        if (c->element == element)
            return c;
    }
    return nullptr;
}

} // namespace mixing_fixture
