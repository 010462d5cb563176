/*
 * Builds a small chemical system in memory, held by one sim_data with a single water in it.
 * Elements come first: each adds a condition to the water, and solutes and gases then enter
 * themselves in the conditions that exist at that moment. Reactions go into separate lists for
 * aqueous, solid and gas, while the redox helpers link pair records to reactions. The helpers
 * return raw pointers to the new records, so a test can adjust them before running the engine.
 */
#pragma once
// Small chemical systems built in code for the engine tests: elements, solutes,
// reactions with a constant log K and one water with a condition per element.

#include "foundation/data_struct.h"
#include "fixture_records.h"
#include "foundation/sim_data.h"
#include "foundation/water_struct.h"

#include <QList>
#include <QPair>
#include <QString>

#include <memory>

namespace engine_fixture {

using fixture_records::Stoich;

struct chem
{
    std::unique_ptr<sim_data> sd = std::make_unique<sim_data>();
    // Points to the record appended to sd->waters and is valid only as long as sd lives.
    one_water *water = nullptr;

    chem()
    {
        sd->ctrlset = sd->make<one_ctrlset>();
        fixture_records::essential_names(sd.get());
        water = sd->make<one_water>();
        water->name = "w1";
        water->TC = 25.0;
        water->densitymass = 1.0;
        water->activitymethod = ac_dh_bdot;
        water->activitywater = acw_dh_bdot;
        sd->waters.append(water);
    }

    one_element *element(const QString &symbol, double molwt, const QString &basis)
    {
        auto *e = sd->make<one_element>();
        e->symbol = symbol;
        e->molwt = molwt;
        e->basis = basis;
        sd->elements.append(e);
        auto *c = sd->make<one_elementComp>();
        c->element = symbol;
        // The condition starts with the element symbol as its solute, at 1 molal. That is a
        // placeholder where no solute has that name; water_core() replaces it for O and H.
        c->solute = symbol;
        c->molal = 1.0;
        water->composition.append(c);
        return e;
    }

    one_elementComp *condition(const QString &symbol)
    {
        for (one_elementComp *c : water->composition) {
            if (c->element == symbol)
                return c;
        }
        // Null means the element was never added. solute() and gas() skip such elements silently,
        // and adding the element later does not fill in the missed entries.
        return nullptr;
    }

    one_solute *solute(const QString &name, double charge, double azero, const Stoich &elements,
                       double molwt = 1.0)
    {
        auto *s = new one_solute();
        s->name = name;
        s->formula = name;
        s->charge = charge;
        s->DHazero = azero;
        s->molwt = molwt;
        s->composition = fixture_records::elements_of(elements);
        sd->adopt(s);
        sd->solutes.append(s);
        // The element conditions list every solute that holds their element.
        for (const auto &[el, n] : elements) {
            if (one_elementComp *c = condition(el)) {
                // Name and count are appended together, so the same index in both lists means the
                // same solute. H2O enters the H condition with 2 and the O condition with 1.
                c->solutesEl.append(name);
                c->solutesElStoich.append(n);
            }
        }
        return s;
    }

    one_gas *gas(const QString &name, const Stoich &elements, bool inuse = true)
    {
        auto *g = new one_gas();
        g->name = name;
        g->formula = name;
        g->inuse = inuse;
        g->composition = fixture_records::elements_of(elements);
        sd->adopt(g);
        sd->gases.append(g);
        for (const auto &[el, n] : elements) {
            // A gas is entered in the conditions even when inuse is false.
            if (one_elementComp *c = condition(el)) {
                c->gasesEl.append(name);
                c->gasesElStoich.append(n);
            }
        }
        return g;
    }

    // A reaction with a constant log10 K (polynomial of one term).
    static one_rxn *reaction(const QString &name, const Stoich &stoich, double logK, double ne = 0.0)
    {
        // The result is in no list yet and the caller has to take it over; the members below do so
        // through sd->adopt().
        auto *r = new one_rxn();
        r->name = name;
        r->formula = name;
        r->ne = ne;
        r->composition = fixture_records::solutes_of(stoich);
        r->eqk = new one_rxn_eqk();
        r->eqk->type_eqn = 0;
        r->eqk->coeff = {logK};
        r->eqk->quotient = {0.0};
        return r;
    }

    one_rxn *aqueous(const QString &name, const Stoich &stoich, double logK, double ne = 0.0)
    {
        one_rxn *r = sd->adopt(reaction(name, stoich, logK, ne));
        sd->rxnsAq.append(r);
        return r;
    }
    one_rxn *solidRxn(const QString &name, const Stoich &stoich, double logK)
    {
        one_rxn *r = sd->adopt(reaction(name, stoich, logK));
        sd->rxnsSolid.append(r);
        return r;
    }
    one_rxn *gasRxn(const QString &name, const Stoich &stoich, double logK)
    {
        one_rxn *r = sd->adopt(reaction(name, stoich, logK));
        sd->rxnsGas.append(r);
        return r;
    }

    // Water, H+ and OH- with the elements O and H; O fixes water at 1 molal.
    void water_core()
    {
        // Both elements precede the solutes, otherwise the conditions of O and H would list none
        // of them.
        element("O", 15.9994, "H2O");
        element("H", 1.00794, "H+");
        solute("H2O", 0, 3.0, {{"H", 2}, {"O", 1}}, 18.0153);
        solute("H+", 1, 9.0, {{"H", 1}}, 1.00794);
        solute("OH-", -1, 3.5, {{"H", 1}, {"O", 1}}, 17.007);
        // Negative counts stand on the left: OH- + H+ = H2O, hence the positive log K. Writing the
        // dissociation instead would need all signs turned, that of log K included.
        aqueous("OH-", {{"OH-", -1}, {"H+", -1}, {"H2O", 1}}, 13.9951);
        condition("O")->solute = "H2O";
        condition("H")->solute = "H+";
    }

    // Fixed pH on the H condition.
    void fix_pH(double pH)
    {
        water->typeH = units_H::pH;
        water->pHcomp = pH;
    }

    // The water redox half reaction H2O = 0.5 O2(aq) + 2 H+ (+ 2 e-).
    one_rxn *water_half_reaction(double logK25)
    {
        // The electrons are not in the stoichiometry; they are carried by ne = 2. Water_core()
        // adds no O2(aq), so a test that needs this solute adds it itself.
        one_rxn *r = sd->adopt(reaction("H2O", {{"H2O", -1}, {"O2(aq)", 0.5}, {"H+", 2}}, logK25, 2.0));
        // This reaction is kept out of rxnsAq and is reached through rxnH2ORedox and the pair
        // record below.
        r->inuse = false;
        sd->rxnH2ORedox = r;
        auto *pair = sd->make<one_rxnRedox>();
        pair->ne = 2.0;
        pair->rxnname = "H2O";
        pair->solutenames = {"H+", "O2(aq)"};
        pair->redoxpair = r;
        sd->rxnRedox_h2oRedox = pair;
        return r;
    }

    // A redox pair record for the element, on an aqueous reaction of the batch.
    one_rxnRedox *redox_pair(const QString &element, one_rxn *rxn, double ne, const QList<QString> &solutes)
    {
        auto *pair = sd->make<one_rxnRedox>();
        pair->elemname = element;
        pair->rxnname = rxn->name;
        // The pair shares the reaction passed in, which must not be null and is not adopted again
        // here. The ne given is stored as it is, without comparing it with rxn->ne.
        pair->redoxpair = rxn;
        pair->ne = ne;
        pair->solutenames = solutes;
        sd->redoxpairs.append(pair);
        return pair;
    }
};

} // namespace engine_fixture
