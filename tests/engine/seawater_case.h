#pragma once
// Waters of the EQ3NR test cases (swmaj, swtst) and waters built from any element set,
// speciated with a loaded database. Each water gets a chemical system of its own, made
// by the set-up's collection rules from nothing but its element names, as the page
// builds it when the elements are added. Shared by the end-to-end tests, the stress
// test and the benchmark.

#include "setup/chemsys_rules.h"
#include "thermodb/dbreader.h"
#include "foundation/global.h"
#include "foundation/sbatch.h"
#include "setup/examples/eq3nr_input.h"
#include "foundation/sim_data.h"
#include "foundation/water_struct.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QTextStream>

#include <memory>

namespace seawater_case {

using eq3nr::constraint;
using eq3nr::read_constraints;

// The elements that only take part in redox couples; without redox they are left out.
inline QSet<QString> redox_elements()
{
    return {"Fe", "Mn", "Cu", "As", "Cr", "Mo", "Sb", "Hg", "N"};
}

// A loaded database, with its active lists for redox reactions on or off.
struct database
{
    std::unique_ptr<dbreader> loader;
    std::unique_ptr<sim_data> given; // the project side of the load
    const sim_data *db = nullptr;
    QHash<QString, const one_solute *> solute; // by name, first of each
    bool redox = false;
    QString problem;

    bool load(const QString &dbPath, bool withRedox = false)
    {
        redox = withRedox;
        given = std::make_unique<sim_data>();
        given->ctrlset = given->make<one_ctrlset>();
        given->ctrlset->redox = withRedox;
        given->dbtype = eq36_96_cmp;
        given->dbref = dbPath;
        loader = std::make_unique<dbreader>();
        if (loader->db_retrieve_data(given.get()) != dbreader::load_ok || loader->db_manage_data(given.get()) != 0) {
            problem = "database not loaded: " + dbPath;
            return false;
        }
        loader->db_set_solid_multipleRxns();
        db = loader->sdata;
        for (const one_solute *s : db->solutes) {
            if (!solute.contains(s->name))
                solute.insert(s->name, s);
        }
        return true;
    }
};

// One water with a chemical system of its own over a loaded database.
struct water_case
{
    std::unique_ptr<sbatch> sb;  // its data set points at the database's records
    sim_data *batch = nullptr;   // sb's data set
    one_water *water = nullptr;
    QString problem;             // why the case could not be set up

    // A fresh batch over the database, with its redox flag, and no water yet.
    void init_batch(const database &d)
    {
        sb = std::make_unique<sbatch>();
        sb->simData_init(sb->sdata);
        batch = sb->sdata;
        batch->waters.clear();
        batch->ctrlset->redox = d.redox;
    }

    // The chemical system of the element set (H and O are always added) by the
    // collection rules, and one water with a total molality per element (O and H
    // excepted) at pH; false with problem set.
    bool build(const database &d, const QSet<QString> &elementSet, const QHash<QString, double> &totals, double pH,
               double TC, double density, const QString &name)
    {
        init_batch(d);
        // In the database's element order, as the input does not fix one.
        QList<QString> symbols;
        for (const one_element *e : d.db->elements) {
            if (elementSet.contains(e->symbol))
                symbols.append(e->symbol);
        }
        chemsys_rules rules(sb.get(), d.loader.get());
        if (rules.assemble_system(symbols) != chemsys_rules::status_ok) {
            problem = rules.messages.join("; ");
            return false;
        }
        // An element that no collected reaction brings in has no species to balance;
        // the page warns of it when the element is added.
        for (const one_element *e : batch->elements) {
            bool held = e->symbol == batch->nameH || e->symbol == batch->nameO;
            for (const one_solute *s : batch->solutes)
                held = held || (s->composition && s->composition->element.contains(e->symbol));
            if (!held) {
                problem = "no species of element " + e->symbol + " in the chemical system";
                return false;
            }
        }
        return add_water(totals, pH, TC, density, name);
    }

    // The water of the batch's chemical system: one condition per batch element, a
    // total molality for each but O and H, the pH fixed; false with problem set.
    bool add_water(const QHash<QString, double> &totals, double pH, double TC, double density, const QString &name)
    {
        // The water: one condition per batch element.
        water = batch->make<one_water>();
        water->name = name;
        water->TC = TC;
        water->densitymass = density;
        water->activitymethod = ac_dh_bdot;
        water->activitywater = acw_dh_bdot;
        water->typeH = units_H::pH;
        water->pHcomp = pH;
        QHash<QString, one_elementComp *> byElement;
        for (const one_element *e : batch->elements) {
            auto *c = batch->make<one_elementComp>();
            c->element = e->symbol;
            c->solute = e->symbol;
            if (e->symbol == batch->nameO) {
                c->solute = batch->nameH2O;
                c->molal = 1.0;
            } else if (e->symbol == batch->nameH) {
                c->solute = batch->nameHplus;
            } else {
                c->molal = totals.value(e->symbol);
                if (!(c->molal > 0.0)) {
                    problem = "no total for element " + e->symbol;
                    return false;
                }
            }
            byElement.insert(e->symbol, c);
            water->composition.append(c);
        }
        for (const one_solute *s : batch->solutes) {
            if (!s->composition)
                continue;
            for (int k = 0; k < s->composition->element.size(); ++k) {
                if (one_elementComp *c = byElement.value(s->composition->element[k])) {
                    c->solutesEl.append(s->name);
                    c->solutesElStoich.append(s->composition->stoich.value(k));
                }
            }
        }
        batch->waters.append(water);
        return true;
    }

    // The water of an EQ3NR input over the loaded database, without the elements of
    // drop; with maxElements above 0 only the first elements of the input (in its
    // order, H and O counted) are kept. False with problem set.
    bool from_input(const database &data, const QString &inputPath, double TC, double density,
                    const QSet<QString> &drop = {}, int maxElements = 0, const QString &name = "swmaj")
    {
        const QList<constraint> cons = read_constraints(inputPath);
        if (cons.isEmpty()) {
            problem = "no constraints read from " + inputPath;
            return false;
        }
        const sim_data *db = data.db;
        QSet<QString> elements{db->nameH, db->nameO};
        QHash<QString, double> totals;
        double pH = 7.0;
        for (const constraint &k : cons) {
            if (k.unit == "Suppressed")
                continue;
            const one_solute *s = data.solute.value(k.species);
            if (!s || !s->composition) {
                problem = "constraint species not in the database: " + k.species;
                return false;
            }
            if (k.species == db->nameHplus) {
                pH = k.value;
                continue;
            }
            // The element of the basis species other than H and O.
            QString el;
            for (const QString &x : s->composition->element) {
                if (x != db->nameH && x != db->nameO)
                    el = x;
            }
            if (el.isEmpty() || drop.contains(el) || elements.contains(el))
                continue;
            if (maxElements > 0 && elements.size() >= maxElements)
                continue;
            double molal = k.value;
            // The inputs give no dissolved-solids value, so EQ3NR takes 1 kg of
            // solution as 1 kg of water: mol/kg = mg/kg / (1000 molecular weight).
            if (k.unit == "mg/kg.sol")
                molal = k.value / (1000.0 * s->molwt);
            else if (k.unit != "Molality") {
                problem = "unit not handled: " + k.unit + " of " + k.species;
                return false;
            }
            elements.insert(el);
            totals.insert(el, molal);
        }
        return build(data, elements, totals, pH, TC, density, name);
    }
};

// A water of an EQ3NR input file with the database it is speciated with.
struct seawater
{
    database data;
    water_case wc;
    sim_data *&batch = wc.batch;
    one_water *&water = wc.water;
    QString &problem = wc.problem;
    std::unique_ptr<dbreader> &loader = data.loader;

    // Loads the database and builds the water of the input (see water_case::from_input).
    bool setup(const QString &dbPath, const QString &inputPath, double TC, double density,
               const QSet<QString> &drop = {}, int maxElements = 0, const QString &name = "swmaj")
    {
        if (!data.load(dbPath)) {
            problem = data.problem;
            return false;
        }
        return wc.from_input(data, inputPath, TC, density, drop, maxElements, name);
    }
};

// Reference values of an EQ3NR ".3o" output: ionic strength, water activity and per
// species the molality and log gamma.
struct reference
{
    double ionicStrength = 0.0;
    double waterActivity = 0.0;
    QHash<QString, QPair<double, double>> species; // molality, log gamma

    bool read(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return false;
        QTextStream in(&f);
        static const QRegularExpression num(R"(=\s*([-+0-9.Ee]+))");
        static const QRegularExpression row(R"(^ (\S+)\s+([0-9.]+E[-+]\d+)\s+(-?[0-9.]+)\s+(-?[0-9.]+)\s+(-?[0-9.]+)\s*$)");
        bool table = false;
        while (!in.atEnd()) {
            const QString line = in.readLine();
            if (line.contains("Ionic strength (I)=") && !line.contains("Stoichiometric"))
                ionicStrength = num.match(line).captured(1).toDouble();
            else if (line.contains("Activity of water=") && !line.contains("Log"))
                waterActivity = num.match(line).captured(1).toDouble();
            else if (line.contains("--- Distribution of Aqueous Solute Species ---"))
                table = true;
            else if (table && line.contains("Species with molalities less than"))
                table = false;
            else if (table) {
                const auto m = row.match(line);
                if (m.hasMatch())
                    species.insert(m.captured(1), {m.captured(2).toDouble(), m.captured(4).toDouble()});
            }
        }
        return ionicStrength > 0.0 && !species.isEmpty();
    }
};

// The element browser's choice of one redox couple of an element: that couple selected,
// the element's other couples unused, and their solutes sorted the same way.
inline chemsys_rules::redox_choice couple_choice(const sim_data *sd, const QString &element, const QString &couple)
{
    chemsys_rules::redox_choice choice;
    for (one_rxnRedox *p : sd->redoxpairs_compiled) {
        if (!p->element || p->element->symbol != element)
            continue;
        const bool chosen = p->rxnname == couple;
        (chosen ? choice.pairs_selected : choice.pairs_unused).append(p);
        for (one_solute *s : p->solutes) {
            if (!choice.solutes_all.contains(s))
                choice.solutes_all.append(s);
            if (chosen && !choice.solutes_selected.contains(s))
                choice.solutes_selected.append(s);
        }
    }
    for (one_solute *s : choice.solutes_all)
        if (!choice.solutes_selected.contains(s))
            choice.solutes_unused.append(s);
    return choice;
}

} // namespace seawater_case
