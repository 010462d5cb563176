#pragma once
// A loaded database built by hand, a few species at a time, and an empty batch beside it:
// enough for the chemical-system rules without a database file. Records are made by the
// reader's data set, as the loader makes them, so the batch only ever points at them.

#include "setup/chemsys_rules.h"

#include "thermodb/dbreader.h"
#include "foundation/sbatch.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace chemsys_fixture {

using species_list = QList<QPair<QString, double>>;

struct mini
{
    dbreader reader;
    sbatch batch;

    explicit mini(bool redox = false)
    {
        batch.simData_init(batch.sdata);
        batch.sdata->ctrlset->redox = redox;
        for (sim_data *s : {reader.sdata, batch.sdata}) {
            s->nameH = "H";
            s->nameO = "O";
            s->nameC = "C";
            s->nameHplus = "H+";
            s->nameOHminus = "OH-";
            s->nameH2O = "H2O";
            s->nameClminus = "Cl-";
            s->nameO2aq = "O2(aq)";
            s->nameH2g = "H2(g)";
            s->nameOHrxn = "OH-";
        }
    }

    sim_data *db() const { return reader.sdata; }
    sim_data *sd() const { return batch.sdata; }
    chemsys_rules rules() { return chemsys_rules(&batch, &reader); }

    one_comp_elements *composition(const QStringList &elements)
    {
        auto *c = db()->make<one_comp_elements>();
        c->element = elements;
        for (qsizetype i = 0; i < elements.size(); ++i)
            c->stoich.append(1.0);
        c->count = int(elements.size());
        return c;
    }

    one_element *element(const QString &symbol, const QString &basis = QString())
    {
        auto *e = db()->make<one_element>();
        e->symbol = symbol;
        e->basis = basis;
        e->tag = int(db()->elements.size()) + 100;
        db()->elements.append(e);
        return e;
    }
    one_element *loaded_element(const QString &symbol) const
    {
        const int i = const_cast<dbreader &>(reader).find_idxDB_element(symbol);
        return i < 0 ? nullptr : db()->elements.at(i);
    }

    // An active solute of the loaded data.
    one_solute *solute(const QString &name, const QStringList &elements, int type = data_species_type::aqueous,
                       double charge = 0.0)
    {
        auto *s = db()->make<one_solute>();
        s->name = name;
        s->type = type;
        s->charge = charge;
        s->composition = composition(elements);
        db()->solutes.append(s);
        return s;
    }

    one_comp_solutes *stoichiometry(const species_list &species)
    {
        auto *c = db()->make<one_comp_solutes>();
        for (const auto &[name, nu] : species) {
            c->solute.append(name);
            c->formulaSTD.append(name);
            c->stoich.append(nu);
            c->solute_id.append(0);
        }
        c->count = int(species.size());
        return c;
    }

    // A reaction of the active aqueous list, with its elements as the loader lists them.
    // A redox reaction is a loaded redox reaction as well.
    one_rxn *aqueous(const QString &name, const species_list &species, int type = data_species_type::aqueous)
    {
        one_rxn *r = reaction(name, species, type);
        db()->rxnsAq.append(r);
        if (type == data_species_type::redox)
            db()->rxnsRedox.append(r);
        return r;
    }

    // A redox half reaction that may serve as a pair, listed by name as the loader does.
    one_rxn *half_reaction(const QString &name, const species_list &species, double ne = 1.0)
    {
        one_rxn *r = aqueous(name, species, data_species_type::redox);
        r->rdxrxn = true;
        r->rdxpair = true;
        r->ne = ne;
        db()->namesRedox.append(name);
        return r;
    }

    // A solid and its reaction; as the database stores it, the stoichiometry lists the
    // solutes only, not the solid.
    one_rxn *solid(const QString &name, const QStringList &elements, const species_list &species)
    {
        auto *s = db()->make<one_solid>();
        s->name = name;
        s->type = data_species_type::solid;
        s->composition = composition(elements);
        db()->solids.append(s);
        one_rxn *r = reaction(name, species, data_species_type::solid);
        r->name_species = name;
        db()->rxnsSolid.append(r);
        return r;
    }

    // A gas with its reaction.
    one_rxn *gas(const QString &name, const QStringList &elements, const species_list &species)
    {
        auto *g = db()->make<one_gas>();
        g->name = name;
        g->type = data_species_type::gas;
        g->composition = composition(elements);
        g->molwt = 44.0095;
        g->fcoeff = 1.0;
        db()->gases.append(g);
        species_list all{{name, -1.0}};
        all += species;
        one_rxn *r = reaction(name, all, data_species_type::gas);
        db()->rxnsGas.append(r);
        return r;
    }
    one_gas *loaded_gas(const QString &name) const
    {
        const int i = const_cast<dbreader &>(reader).find_idxDB_gas(name);
        return i < 0 ? nullptr : db()->gases.at(i);
    }

    // Puts loaded elements into the batch as a loaded project would; H and O fixed.
    void with_elements(const QStringList &symbols)
    {
        chemsys_rules r = rules();
        for (const QString &s : symbols)
            if (one_element *e = loaded_element(s))
                r.append_element(e, s == "H" || s == "O");
    }
    // Puts loaded solutes into the batch, in the order given.
    void with_solutes(const QStringList &names)
    {
        chemsys_rules r = rules();
        for (const QString &n : names)
            if (const int i = reader.find_idxDB_solute(n); i >= 0)
                r.add_one_solute(db()->solutes.at(i), false);
    }

    // The water, hydroxide, carbonate, calcium, chloride and iron species most tests use.
    void basic_species()
    {
        for (const auto &[s, b] : {std::pair<const char *, const char *>{"H", "H+"}, {"O", "H2O"}, {"C", "HCO3-"},
                                   {"Ca", "Ca++"}, {"Cl", "Cl-"}, {"Fe", "Fe++"}, {"Na", "Na+"}})
            element(s, b);
        solute("H2O", {"H", "O"}, data_species_type::basis);
        solute("H+", {"H"}, data_species_type::basis, 1);
        solute("OH-", {"O", "H"}, data_species_type::aqueous, -1);
        solute("O2(aq)", {"O"}, data_species_type::redox);
        solute("HCO3-", {"H", "C", "O"}, data_species_type::basis, -1);
        solute("CO2(aq)", {"C", "O"});
        solute("Ca++", {"Ca"}, data_species_type::basis, 2);
        solute("CaCO3(aq)", {"Ca", "C", "O"});
        solute("Cl-", {"Cl"}, data_species_type::basis, -1);
        solute("CaCl+", {"Ca", "Cl"}, data_species_type::aqueous, 1);
        solute("Fe++", {"Fe"}, data_species_type::basis, 2);
        solute("Fe+++", {"Fe"}, data_species_type::redox, 3);
        solute("FeOH++", {"Fe", "O", "H"}, data_species_type::aqueous, 2);
        solute("Na+", {"Na"}, data_species_type::basis, 1);
        aqueous("OH-", {{"OH-", -1}, {"H+", -1}, {"H2O", 1}});
        aqueous("CO2(aq)", {{"CO2(aq)", -1}, {"H2O", -1}, {"H+", 1}, {"HCO3-", 1}});
        aqueous("CaCO3(aq)", {{"CaCO3(aq)", -1}, {"H+", -1}, {"Ca++", 1}, {"HCO3-", 1}});
        aqueous("CaCl+", {{"CaCl+", -1}, {"Ca++", 1}, {"Cl-", 1}});
        aqueous("FeOH++", {{"FeOH++", -1}, {"H+", -1}, {"Fe+++", 1}, {"H2O", 1}});
        half_reaction("Fe+++", {{"Fe+++", -1}, {"H2O", -0.5}, {"O2(aq)", 0.25}, {"Fe++", 1}, {"H+", 1}});
        solid("Calcite", {"Ca", "C", "O"}, {{"H+", -1}, {"Ca++", 1}, {"HCO3-", 1}});
    }

private:
    one_rxn *reaction(const QString &name, const species_list &species, int type)
    {
        auto *r = db()->make<one_rxn>();
        r->name = name;
        r->type = type;
        r->listtype = type;
        r->composition = stoichiometry(species);
        QStringList left, right;
        for (const auto &[n, nu] : species)
            (nu < 0 ? left : right) << n;
        r->expression = left.join(" + ") + " = " + right.join(" + ");
        // Elements of every species the loaded data knows; the formed species' composition.
        for (const auto &[n, nu] : species) {
            const int i = reader.find_idxDB_solute(n);
            if (i < 0)
                continue;
            for (const QString &x : db()->solutes.at(i)->composition->element)
                if (!r->elements.contains(x))
                    r->elements.append(x);
            if (n == name)
                r->elemental = db()->solutes.at(i)->composition;
        }
        return r;
    }
};

// The names of the records, in order.
template <class T>
QStringList names_of(const QList<T *> &list)
{
    QStringList out;
    for (const T *r : list)
        out << r->name;
    return out;
}

} // namespace chemsys_fixture
