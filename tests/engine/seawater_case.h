#pragma once
// The major-ion sea water of the EQ3NR test case swmaj: its input read from the ".3i"
// file, the chemical system assembled from a loaded database (every active aqueous
// reaction whose species' elements all lie in the water's element set) and one water.
// Shared by the end-to-end test and the benchmark.

#include "dbreader.h"
#include "global.h"
#include "sim_data.h"
#include "water_struct.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QTextStream>

#include <memory>

namespace seawater_case {

// One constraint line of the input: species, value and unit.
struct constraint
{
    QString species;
    double value = 0.0;
    QString unit;
};

// The constraint table of an EQ3NR ".3i" file (the "Aqueous Basis Species" block).
inline QList<constraint> read_constraints(const QString &path)
{
    QList<constraint> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    QTextStream in(&f);
    bool inBlock = false;
    static const QRegularExpression row(R"(^\|(\S+)\s*\|\s*([-+0-9.Ee]+)\|([^|\s]+)\s*\|)");
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith("|Aqueous Basis Species"))
            inBlock = true;
        else if (inBlock && line.startsWith("*"))
            break;
        else if (inBlock) {
            const auto m = row.match(line);
            if (m.hasMatch())
                out.append({m.captured(1), m.captured(2).toDouble(), m.captured(3)});
        }
    }
    return out;
}

struct seawater
{
    std::unique_ptr<dbreader> loader;
    std::unique_ptr<sim_data> given;  // the project side of the load
    std::unique_ptr<sim_data> batch;  // points at the loader's records
    one_water *water = nullptr;
    QString problem;                  // why the case could not be set up

    // Loads the database and assembles the batch and the water; false with problem set.
    bool setup(const QString &dbPath, const QString &inputPath, double TC, double density)
    {
        const QList<constraint> cons = read_constraints(inputPath);
        if (cons.isEmpty()) {
            problem = "no constraints read from " + inputPath;
            return false;
        }
        given = std::make_unique<sim_data>();
        given->ctrlset = given->make<one_ctrlset>();
        given->dbtype = eq36_96_cmp;
        given->dbref = dbPath;
        loader = std::make_unique<dbreader>();
        if (loader->db_retrieve_data(given.get()) != dbreader::load_ok || loader->db_manage_data(given.get()) != 0) {
            problem = "database not loaded: " + dbPath;
            return false;
        }
        const sim_data *db = loader->sdata;

        auto findSolute = [&](const QString &name) -> one_solute * {
            for (one_solute *s : db->solutes) {
                if (s->name == name)
                    return s;
            }
            return nullptr;
        };
        auto elementsOf = [](const one_solute *s) {
            QSet<QString> e;
            if (s && s->composition) {
                for (const QString &x : s->composition->element)
                    e.insert(x);
            }
            return e;
        };

        // The element set: H, O and the elements of the constraint species.
        QSet<QString> elements{db->nameH, db->nameO};
        for (const constraint &c : cons) {
            if (const one_solute *s = findSolute(c.species))
                elements.unite(elementsOf(s));
        }

        batch = std::make_unique<sim_data>();
        batch->ctrlset = batch->make<one_ctrlset>();
        batch->bdot = db->bdot;
        batch->nameH = db->nameH;
        batch->nameO = db->nameO;
        batch->nameC = db->nameC;
        batch->nameHplus = db->nameHplus;
        batch->nameOHminus = db->nameOHminus;
        batch->nameH2O = db->nameH2O;
        batch->nameClminus = db->nameClminus;
        batch->nameO2aq = db->nameO2aq;
        for (one_element *e : db->elements) {
            if (elements.contains(e->symbol))
                batch->elements.append(e);
        }

        // Reactions whose every species lies in the element set and can be reached from
        // water, H+ and the elements' basis species (a reaction taken when all its other
        // species are known adds the species it forms). Without redox the loaded lists
        // still hold the reactions among auxiliary redox species (HS-, SO3--...), which no
        // condition of the water would fix.
        // O is fixed through water (its database basis is O2(g)), H through H+.
        QSet<QString> names{db->nameH2O, db->nameHplus};
        for (const one_element *e : batch->elements) {
            if (e->symbol != db->nameO && e->symbol != db->nameH)
                names.insert(e->basis);
        }
        QList<one_rxn *> candidates;
        for (one_rxn *r : db->rxnsAq) {
            if (!r->composition || r->composition->solute.isEmpty())
                continue;
            bool inside = true;
            for (const QString &sp : r->composition->solute) {
                const one_solute *s = findSolute(sp);
                inside = inside && s && elements.contains(elementsOf(s));
            }
            if (inside)
                candidates.append(r);
        }
        QSet<const one_rxn *> taken;
        for (bool grew = true; grew;) {
            grew = false;
            for (one_rxn *r : candidates) {
                if (taken.contains(r))
                    continue;
                bool known = true;
                for (int j = 1; j < r->composition->solute.size(); ++j)
                    known = known && names.contains(r->composition->solute[j]);
                if (known) {
                    taken.insert(r);
                    names.insert(r->composition->solute[0]);
                    grew = true;
                }
            }
        }
        for (one_rxn *r : candidates) {
            if (taken.contains(r))
                batch->rxnsAq.append(r);
        }
        for (one_solute *s : db->solutes) {
            if (names.contains(s->name))
                batch->solutes.append(s);
        }

        // The water: one condition per batch element.
        water = batch->make<one_water>();
        water->name = "swmaj";
        water->TC = TC;
        water->densitymass = density;
        water->activitymethod = ac_dh_bdot;
        water->activitywater = acw_dh_bdot;
        for (const one_element *e : batch->elements) {
            auto *c = batch->make<one_elementComp>();
            c->element = e->symbol;
            c->solute = e->symbol;
            for (const one_solute *s : batch->solutes) {
                if (!s->composition)
                    continue;
                const int k = int(s->composition->element.indexOf(e->symbol));
                if (k >= 0) {
                    c->solutesEl.append(s->name);
                    c->solutesElStoich.append(s->composition->stoich.value(k));
                }
            }
            if (e->symbol == db->nameO) {
                c->solute = db->nameH2O;
                c->molal = 1.0;
            } else if (e->symbol == db->nameH) {
                c->solute = db->nameHplus;
            }
            water->composition.append(c);
        }
        for (const constraint &k : cons) {
            const one_solute *s = findSolute(k.species);
            if (!s) {
                problem = "constraint species not in the database: " + k.species;
                return false;
            }
            if (k.species == db->nameHplus) {
                water->typeH = 1;
                water->pHcomp = k.value;
                continue;
            }
            // The element of the basis species other than H and O.
            QString el;
            for (const QString &x : s->composition->element) {
                if (x != db->nameH && x != db->nameO)
                    el = x;
            }
            double molal = k.value;
            // The input gives no dissolved-solids value, so EQ3NR takes 1 kg of
            // solution as 1 kg of water: mol/kg = mg/kg / (1000 molecular weight).
            if (k.unit == "mg/kg.sol")
                molal = k.value / (1000.0 * s->molwt);
            for (one_elementComp *c : water->composition) {
                if (c->element == el)
                    c->molal = molal;
            }
        }
        batch->waters.append(water);
        return true;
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

} // namespace seawater_case
