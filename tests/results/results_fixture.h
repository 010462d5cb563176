/*
 * Fills sbatch objects in code with one water apiece, so that the results tests need no project
 * file on disk. A project's constructor initialises the batch's data set, names the essentials,
 * then adds elements, solutes and reactions through builder, and sets up the first water of the
 * list last. One project attaches a result typed in by hand; the other lets sim0D compute it and
 * keeps the driver's return value. Records are reached through raw pointers that belong to the
 * data set, so they are good only while the project object lives.
 */
#pragma once
// Small batches built in code for the results tests.
//
// export_project: every field the export writes set to a value that shows its rule: a water
// named with a comma (cells are never quoted), a charge balance on Cl, a solid swap on Ca,
// alkalinity in mmol/kg, a mixing record, and a result with a TDS stored in kg/kg.
// speciated_project: a sodium chloride water that the engine speciates, its result attached
// through the data set.

#include "fixture_records.h"
#include "foundation/sbatch.h"
#include "engine/sim0D.h"
#include "foundation/sim_data.h"
#include "foundation/water_struct.h"

#include <QList>
#include <QPair>
#include <QString>

#include <memory>

namespace results_fixture {

using fixture_records::essential_names;
using fixture_records::Stoich;

// Builders over one data set; every record belongs to it.
struct builder
{
    // Borrowed, not owned: the builder must not outlive the batch that holds this data set.
    sim_data *sd;

    // basis names the solute that stands for the element. The charge balance row finds its element
    // through it: Cl- leads to Cl. The record is appended without a look for duplicates, so call
    // this once per symbol.
    one_element *element(const QString &symbol, double molwt, const QString &basis)
    {
        auto *e = sd->make<one_element>();
        e->symbol = symbol;
        e->molwt = molwt;
        e->basis = basis;
        sd->elements.append(e);
        return e;
    }
    // elements gives the count of each element in the solute. It may stay empty for a project that
    // is just exported, but speciated_project searches it to link solutes with conditions.
    one_solute *solute(const QString &name, const QString &formula, double charge, double molwt,
                       const Stoich &elements = {}, double azero = 4.0)
    {
        auto *s = new one_solute();
        s->name = name;
        s->formula = formula;
        s->charge = charge;
        s->molwt = molwt;
        s->DHazero = azero;
        s->composition = fixture_records::elements_of(elements);
        sd->solutes.append(sd->adopt(s));
        return s;
    }
    // The list passed in decides whether the reaction is aqueous, gas or solid. The record goes to
    // the data set through adopt, and the list holds what adopt returns. logK becomes the single
    // entry of coeff, beside a single zero in quotient.
    one_rxn *rxn(QList<one_rxn *> &list, const QString &name, const QString &expression, const Stoich &stoich = {},
                 double logK = 0.0)
    {
        auto *r = new one_rxn();
        r->name = name;
        r->formula = name;
        r->expression = expression;
        r->composition = fixture_records::solutes_of(stoich);
        r->eqk = new one_rxn_eqk();
        r->eqk->coeff = {logK};
        r->eqk->quotient = {0.0};
        list.append(sd->adopt(r));
        return r;
    }
    // Takes the three concentrations as given and converts nothing between them, so the caller
    // keeps them consistent. solute starts as the element's own symbol; a caller that needs a
    // basis species there overwrites it through the returned pointer.
    one_elementComp *condition(one_water *w, const QString &element, double molal, double Molar, double ppm,
                               const QList<QString> &solutes = {})
    {
        auto *c = sd->make<one_elementComp>();
        c->element = element;
        c->solute = element;
        c->molal = molal;
        c->Molar = Molar;
        c->ppm = ppm;
        c->solutesEl = solutes;
        w->composition.append(c);
        return c;
    }
    one_waterResult_solute *species(one_water_result *r, const QString &name, const QString &formula, double m,
                                    double M, double gamma)
    {
        auto *s = new one_waterResult_solute();
        s->solute = name;
        s->formula = formula;
        s->cmolal = m;
        s->cMolar = M;
        s->gamma = gamma;
        // Derived here so that activity cannot disagree with its factors: Ca++ with 0.0101 molal
        // and gamma 0.2468 gets 0.00249268.
        s->activity = m * gamma;
        r->soln_aq.append(s);
        return s;
    }
};

struct export_project
{
    sbatch batch;
    one_water *water = nullptr;

    export_project()
    {
        sim_data *sd = batch.sdata;
        batch.simData_init(sd);
        essential_names(sd);
        sd->file = "projects/coast.v2.jsdb";
        sd->dbtype = eq36_96_cmp;
        sd->dbref = "thermo/db-EQ3v1996-cmp.db";
        builder b{sd};
        b.element("O", 15.9994, "H2O");
        b.element("H", 1.00794, "H+");
        b.element("Ca", 40.078, "Ca++");
        b.element("C", 12.011, "HCO3-");
        b.element("Cl", 35.4527, "Cl-");
        b.element("Na", 22.98977, "Na+");
        b.solute("H2O", "H2O", 0, 18.0153);
        b.solute("H+", "H+", 1, 1.00794);
        b.solute("Ca++", "Ca+2", 2, 40.078);
        b.solute("HCO3-", "HCO3-", -1, 61.0171);
        b.solute("CaHCO3+", "CaHCO3+", 1, 101.095);
        b.solute("Cl-", "Cl-", -1, 35.4527);
        b.solute("Na+", "Na+", 1, 22.98977);
        // The engine does not run on this project, so the reactions carry text but no
        // stoichiometry, and their log K stays 0.
        b.rxn(sd->rxnsAq, "OH-", "1.000 H2O = 1.000 OH- + 1.000 H+");
        b.rxn(sd->rxnsAq, "CaHCO3+", "1.000 Ca++ + 1.000 HCO3- = 1.000 CaHCO3+");
        b.rxn(sd->rxnsGas, "CO2(g)", " = 1.000 CO2(aq)");
        // Calcite and Halite are the two minerals behind the line "# no. of solid reactions : 2"
        // in the dialog's test.
        b.rxn(sd->rxnsSolid, "Calcite", "1.000 H+ = 1.000 Ca++ + 1.000 HCO3-");
        b.rxn(sd->rxnsSolid, "Halite", " = 1.000 Na+ + 1.000 Cl-");

        // first() needs a list that is not empty, so this must come after the initialisation
        // above.
        water = sd->waters.first();
        water->name = "Sea, north";
        water->TC = 12.5;
        water->densitymass = 1.0234;
        water->chargebalance = true;
        // chargebalanceElement is left empty; a format test checks that the export still arrives
        // at Cl.
        water->chargebalanceSolute = "Cl-";
        water->alkSet = true;
        water->alkElem = "C";
        // Unit 1 selects the mmol/kg value, 0 the mol/kg one and 2 the mg/kg one. The three agree:
        // 2.4 mmol of HCO3- at 61.0171 g/mol is about 146.4 mg.
        water->alkUnit = 1;
        water->alkmmeq = 2.4;
        water->alkmeq = 0.0024;
        water->alkmgeq = 146.4;
        water->activitymethod = ac_dh_bdot;
        water->activitywater = acw_mol_fr;
        b.condition(water, "O", 55.5, 55.5, 0.0);
        b.condition(water, "H", 1e-8, 1.02e-8, 0.01);
        one_elementComp *ca = b.condition(water, "Ca", 0.0103, 0.01052, 412.5, {"Ca++", "CaHCO3+"});
        ca->compoption = comp_solid;
        ca->solidname = "Calcite";
        b.condition(water, "C", 0.0024, 0.00245, 28.8, {"HCO3-", "CaHCO3+"});
        b.condition(water, "Cl", 0.5, 0.51, 17726.4, {"Cl-"});
        b.condition(water, "Na", 0.469, 0.4786, 10780.0, {"Na+"});
        water->statmixing = true;
        water->mixdata = sd->make<one_water_mixModel>();
        water->mixdata->namewaterone = "river";
        water->mixdata->volumeone = 25.0;
        water->mixdata->namewatertwo = "Sea, north";
        water->mixdata->volumetwo = 75.0;
        // Titration reads the same record, so this 15 is also the target temperature that the
        // format tests expect there.
        water->mixdata->targetTC = 15.0;

        auto *r = new one_water_result();
        r->TC = 12.5;
        r->densitymass = 1.0234;
        r->pH = 8.1;
        r->resultpH = 8.0987654;
        r->chargebalance = -1.25e-12;
        r->ionicstrength = 0.0312;
        r->alkCarb = 0.0024;
        // The export multiplies by a million: 0.0345678 becomes 34567.8 mg/kg.
        r->tds = 0.0345678; // kg per kg of water
        // Order and number matter to the tests: they expect seven solutes and look for Ca++ as the
        // third.
        b.species(r, "H2O", "H2O", 55.5084, 56.8, 1.0);
        b.species(r, "H+", "H+", 1.05e-8, 1.07e-8, 0.752);
        b.species(r, "Ca++", "Ca+2", 0.0101, 0.0103, 0.2468);
        b.species(r, "HCO3-", "HCO3-", 0.0019, 0.00194, 0.681);
        b.species(r, "CaHCO3+", "CaHCO3+", 2e-4, 2.04e-4, 0.69);
        b.species(r, "Cl-", "Cl-", 0.5, 0.511, 0.6412);
        b.species(r, "Na+", "Na+", 0.469, 0.4792, 0.6791);
        sd->attach_result(water, r);
    }
};

// A sodium chloride water at pH 7, speciated by the engine.
struct speciated_project
{
    sbatch batch;
    one_water *water = nullptr;
    // Stays true until the driver has returned, so a project that never got that far does not pass
    // for a good one.
    bool failed = true;

    speciated_project()
    {
        sim_data *sd = batch.sdata;
        batch.simData_init(sd);
        essential_names(sd);
        sd->file = "nacl.jsdb";
        builder b{sd};
        b.element("O", 15.9994, "H2O");
        b.element("H", 1.00794, "H+");
        b.element("Na", 22.98977, "Na+");
        b.element("Cl", 35.4527, "Cl-");
        b.solute("H2O", "H2O", 0, 18.0153, {{"H", 2}, {"O", 1}}, 3.0);
        b.solute("H+", "H+", 1, 1.00794, {{"H", 1}}, 9.0);
        b.solute("OH-", "OH-", -1, 17.007, {{"H", 1}, {"O", 1}}, 3.5);
        b.solute("Na+", "Na+", 1, 22.98977, {{"Na", 1}}, 4.0);
        b.solute("Cl-", "Cl-", -1, 35.4527, {{"Cl", 1}}, 3.0);
        b.solute("NaCl(aq)", "NaCl", 0, 58.4425, {{"Na", 1}, {"Cl", 1}}, 3.0);
        // In both reactions the species being defined counts -1. OH- and H+ combine to H2O with
        // log K 13.9951; NaCl(aq) splits into Na+ and Cl- with log K 0.777.
        b.rxn(sd->rxnsAq, "OH-", "1.000 H2O = 1.000 OH- + 1.000 H+", {{"OH-", -1}, {"H+", -1}, {"H2O", 1}}, 13.9951);
        b.rxn(sd->rxnsAq, "NaCl(aq)", "1.000 NaCl(aq) = 1.000 Na+ + 1.000 Cl-",
              {{"NaCl(aq)", -1}, {"Na+", 1}, {"Cl-", 1}}, 0.777);

        water = sd->waters.first();
        water->name = "brine";
        water->TC = 25.0;
        water->densitymass = 1.0;
        water->activitymethod = ac_dh_bdot;
        water->activitywater = acw_dh_bdot;
        water->typeH = units_H::pH;
        water->pHcomp = 7.0;
        // Water fixes O, the pH fixes H; Na and Cl are totals.
        const QList<QPair<QString, QString>> conditions{{"O", "H2O"}, {"H", "H+"}, {"Na", "Na"}, {"Cl", "Cl"}};
        for (const auto &[el, basis] : conditions) {
            one_elementComp *c = b.condition(water, el, 1.0, 0.0, 0.0);
            c->solute = basis;
            // The condition lists every solute that holds its element, with the element's count.
            for (const one_solute *s : sd->solutes) {
                // indexOf gives -1 for a solute without the element. Otherwise k serves both
                // lists, which run in parallel: for H the loop collects H2O with 2, then H+ and
                // OH- with 1 each.
                const int k = int(s->composition->element.indexOf(el));
                if (k >= 0) {
                    c->solutesEl << s->name;
                    c->solutesElStoich << s->composition->stoich.at(k);
                }
            }
        }
        // The conditions above were made with molal 1.0. Na and Cl get equal totals of 0.1, so
        // their charges balance; O and H keep the 1.0.
        for (one_elementComp *c : water->composition) {
            if (c->element == "Na" || c->element == "Cl")
                c->molal = 0.1;
        }
        sim0D engine;
        one_chargeBalance_setup cb;
        failed = engine.driver(sd, &cb, water);
        // The result is attached whatever the driver returned, so a test should look at failed
        // before it relies on the numbers.
        sd->attach_result(water, engine.results());
    }
};

} // namespace results_fixture
