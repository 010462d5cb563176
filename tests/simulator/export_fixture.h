/*
 * Builds a complete in-memory chemistry by hand, so that an export can be run on known data
 * without reading a file. Constructing the struct does all the work: it initialises the batch's
 * data, then fills the element, solute, reaction and solid lists, and last attaches a result to
 * the first water. Records refer to each other by name strings, so a spelling must agree wherever
 * it is used. The two builder methods differ: one appends what it makes, the other leaves that to
 * its caller.
 */
#pragma once
// A small speciation batch for the sdb export: calcite in a carbonate water.
//
// Elements Ca, C, Na, H, O; seven solutes in use and Na+ not in use (second in the list,
// so the numbering of the others has a gap); three aqueous reactions and one not in use;
// calcite with its solid reaction; one gas reaction. The current water "default set" has
// a result in which no solute holds Na.

#include "foundation/sbatch.h"

#include <QList>
#include <QPair>
#include <QString>

namespace export_fixture {

struct chemistry
{
    sbatch batch;
    // Must stay declared after batch, because members are initialised in declaration order and
    // this one reads batch.sdata.
    sim_data *sd = batch.sdata;

    chemistry()
    {
        batch.simData_init(sd);
        // These names match symbols and solutes added below, except O2(aq), for which no solute is
        // made.
        sd->nameH = "H";
        sd->nameO = "O";
        sd->nameC = "C";
        sd->nameHplus = "H+";
        sd->nameH2O = "H2O";
        sd->nameO2aq = "O2(aq)";
        for (const char *e : {"Ca", "C", "Na", "H", "O"}) {
            auto *element = sd->make<one_element>();
            element->symbol = e;
            sd->elements.append(element);
        }
        solute("H2O", 0, 3, 18.015, {{"H", 2}, {"O", 1}});
        // Stays in the list at index 1, so H+ is third in the list but second among those in use.
        solute("Na+", 1, 4, 22.99, {{"Na", 1}})->inuse = false;
        solute("H+", 1, 9, 1.008, {{"H", 1}});
        solute("OH-", -1, 3.5, 17.007, {{"O", 1}, {"H", 1}});
        solute("Ca++", 2, 6, 40.078, {{"Ca", 1}});
        solute("HCO3-", -1, 4, 61.0168, {{"H", 1}, {"C", 1}, {"O", 3}});
        solute("CO3--", -2, 4.5, 60.009, {{"C", 1}, {"O", 3}});
        solute("CaCO3(aq)", 0, 3, 100.0869, {{"Ca", 1}, {"C", 1}, {"O", 3}});

        sd->rxnsAq << rxn("OH-", {{"OH-", -1}, {"H+", -1}, {"H2O", 1}}, {13.9951, -0.0423})
                   << rxn("CO3--", {{"CO3--", -1}, {"H+", -1}, {"HCO3-", 1}}, {10.3288})
                   << rxn("NaCl(aq)", {{"NaCl(aq)", -1}, {"Na+", 1}}, {0.5})
                   << rxn("CaCO3(aq)", {{"CaCO3(aq)", -1}, {"Ca++", 1}, {"CO3--", 1}}, {-3.2});
        // Index 2 is NaCl(aq) by the order of the chain above; inserting a reaction before it
        // would switch off another one.
        sd->rxnsAq[2]->inuse = false;

        auto *calcite = sd->make<one_solid>();
        calcite->name = "Calcite";
        calcite->molwt = 100.0869;
        calcite->densitymass = 2.7102;
        // Agrees with the two values above: 2.7102 / 100.0869 is about 0.02708.
        calcite->densitymolar = 0.027079;
        sd->solids.append(calcite);
        // Unlike the aqueous reactions, the stoichiometry leaves out the reaction's own species;
        // the charges balance as -1 + 2 - 1 = 0.
        one_rxn *dissolution = rxn("Calcite", {{"H+", -1}, {"Ca++", 1}, {"HCO3-", 1}}, {1.8487, -0.0131});
        dissolution->name_species = "Calcite";
        dissolution->expression = "H+ = Ca++ + HCO3-";
        dissolution->elemental = sd->make<one_comp_elements>();
        dissolution->elemental->element = {"Ca", "C", "O"};
        dissolution->elemental->stoich = {1, 1, 3};
        dissolution->preexp = 1e-5;
        dissolution->ea = 23500;
        sd->rxnsSolid << dissolution;
        sd->rxnsGas << rxn("CO2(g)", {{"CO2(g)", -1}, {"H+", 1}, {"HCO3-", 1}}, {-7.8});

        // Nothing here appends a water, so the list must already hold one.
        one_water *water = sd->waters.first();
        auto *result = new one_water_result;
        for (const auto &[name, molal] : QList<QPair<QString, double>>{{"H2O", 1.0},
                                                                        {"H+", 4.2e-9},
                                                                        {"OH-", 2.4e-6},
                                                                        {"Ca++", 0.0098},
                                                                        {"HCO3-", 0.0019},
                                                                        {"CO3--", 2.1e-5},
                                                                        {"CaCO3(aq)", 1.2e-4}}) {
            auto *s = new one_waterResult_solute;
            s->solute = name;
            s->cmolal = molal;
            result->soln_aq.append(s);
        }
        sd->attach_result(water, result);
    }

    // Appends the new solute, so the order of calls sets the list order; the returned pointer lets
    // the caller adjust it.
    one_solute *solute(const QString &name, double charge, double a0, double molwt,
                       const QList<QPair<QString, double>> &elements)
    {
        auto *s = sd->make<one_solute>();
        s->name = name;
        s->charge = charge;
        s->DHazero = a0;
        s->molwt = molwt;
        s->composition = sd->make<one_comp_elements>();
        // Both lists grow together, so entry i of one belongs to entry i of the other.
        for (const auto &[e, n] : elements) {
            s->composition->element.append(e);
            s->composition->stoich.append(n);
        }
        sd->solutes.append(s);
        return s;
    }

    // A reaction with its stoichiometry and log K polynomial (powers 0, 1, 2, ...).
    one_rxn *rxn(const QString &name, const QList<QPair<QString, double>> &stoich, const QList<double> &logk)
    {
        auto *r = sd->make<one_rxn>();
        r->name = r->name_species = name;
        r->expression = name;
        r->composition = sd->make<one_comp_solutes>();
        for (const auto &[s, n] : stoich) {
            r->composition->solute.append(s);
            r->composition->stoich.append(n);
        }
        r->eqk = sd->make<one_rxn_eqk>();
        r->eqk->type_eqn = eqkLog10_polynom;
        // The index doubles as the power: {13.9951, -0.0423} gets quotients 0 and 1, meaning
        // 13.9951 - 0.0423 x.
        for (int k = 0; k < logk.size(); ++k) {
            r->eqk->coeff.append(logk.at(k));
            r->eqk->quotient.append(k);
        }
        return r;
    }

    // The constructor adds just one solid reaction, so this is calcite's.
    one_rxn *solid_rxn() const { return sd->rxnsSolid.first(); }
};

} // namespace export_fixture
