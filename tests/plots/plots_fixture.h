#pragma once
// Waters with results for the plots tests, built as records: either written to ".jsdb" files by
// the project writer (the browser reads them back), or held in memory as a data stack.
//
// Values have at most six significant digits, so a file written and read back keeps them.

#include "project/jsdbfile_mgr.h"
#include "plots/plot_records.h"
#include "plots/result_files.h"
#include "foundation/sbatch.h"
#include "foundation/sim_data.h"
#include "foundation/water_struct.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

namespace plots_fixture {

using Stoich = QList<QPair<QString, double>>;

// A solute of the project's chemical system.
struct solute_def
{
    QString name;
    int type = 3;          // data_species_type: 1 basis, 3 aqueous
    Stoich elements;
};

// One aqueous species or gas of a result.
struct species_def
{
    QString name;
    double m = 0.0;        // molality
    double M = 0.0;        // molarity
    double gamma = 1.0;
    double activity = -1.0; // stored activity; -1 gives gamma·m
};

struct solid_def
{
    QString name;
    double logK = 0.0;
    double sat = 0.0;
};

struct water_def
{
    QString name;
    bool hasResult = true;
    double TC = 25.0;
    double density = 1.0;
    double chargeBalance = 0.0;
    double ionicStrength = 0.0;
    double alkalinity = 0.0;
    double pH = 7.0;
    double Eh = 0.0;
    QList<species_def> solutes;
    QList<species_def> gases;
    QList<solid_def> solids;
    QList<QPair<QString, double>> extras; // extra result labels and values (memory stacks only)
    // Redox-pair conditions with a solutes ratio: in a file they read back as extra results
    // labelled "redox <pair> solutes ratio ".
    QList<QPair<QString, double>> redoxRatios;
};

struct project_def
{
    QList<solute_def> solutes;
    QList<QString> gases;
    QList<water_def> waters;
    thermo_data_type dbtype = eq36_96_cmp;
};

// The solutes of the fixture projects: basis and aqueous species over H, O, Ca, Cl, Na and C.
inline QList<solute_def> standard_solutes()
{
    return {
        {"H2O", 1, {{"H", 2}, {"O", 1}}},
        {"H+", 1, {{"H", 1}}},
        {"OH-", 3, {{"O", 1}, {"H", 1}}},
        {"Ca++", 1, {{"Ca", 1}}},
        {"Cl-", 1, {{"Cl", 1}}},
        {"Na+", 1, {{"Na", 1}}},
        {"HCO3-", 1, {{"C", 1}, {"H", 1}, {"O", 3}}},
        {"CaCl+", 3, {{"Ca", 1}, {"Cl", 1}}},
        {"CaHCO3+", 3, {{"Ca", 1}, {"H", 1}, {"C", 1}, {"O", 3}}},
    };
}

inline one_water_result *make_result(const water_def &w)
{
    auto *r = new one_water_result;
    r->TC = w.TC;
    r->densitymass = w.density;
    r->chargebalance = w.chargeBalance;
    r->ionicstrength = w.ionicStrength;
    r->alkCarb = w.alkalinity;
    r->resultpH = w.pH;
    r->pH = w.pH;
    r->resultEh = w.Eh;
    r->converged = true;
    auto species = [](const species_def &s) {
        auto *x = new one_waterResult_solute;
        x->solute = s.name;
        x->formula = s.name;
        x->cmolal = s.m;
        x->cMolar = s.M;
        x->gamma = s.gamma;
        x->activity = s.activity < 0 ? s.gamma * s.m : s.activity;
        return x;
    };
    for (const species_def &s : w.solutes)
        r->soln_aq.append(species(s));
    for (const species_def &s : w.gases)
        r->soln_gas.append(species(s));
    for (const solid_def &s : w.solids) {
        auto *x = new one_waterResult_rxn;
        x->name = s.name;
        x->formula = s.name;
        x->eqk10 = s.logK;
        x->sat = s.sat;
        r->soln_solidrxns.append(x);
    }
    // One element entry per element of the species, as a speciation leaves them.
    for (const char *el : {"Ca", "Cl", "Na"}) {
        auto *e = new one_waterResult_element;
        e->element = QString::fromLatin1(el);
        r->soln_elem.append(e);
    }
    for (const auto &[label, value] : w.extras) {
        r->label.append(label);
        r->comp.append(value);
    }
    return r;
}

// Fills a data set with the project's solutes, gases and waters; results are attached.
inline void fill(sim_data *sd, const project_def &p)
{
    sd->dbtype = p.dbtype;
    sd->nameH = "H";
    sd->nameO = "O";
    sd->nameHplus = "H+";
    sd->nameOHminus = "OH-";
    sd->nameH2O = "H2O";
    for (const char *el : {"O", "H", "Ca", "Cl", "Na", "C"}) {
        auto *e = sd->make<one_element>();
        e->symbol = QString::fromLatin1(el);
        sd->elements.append(e);
    }
    for (const solute_def &s : p.solutes) {
        auto *x = new one_solute;
        x->name = s.name;
        x->formula = s.name;
        x->type = s.type;
        x->composition = new one_comp_elements;
        for (const auto &[el, n] : s.elements) {
            x->composition->element.append(el);
            x->composition->stoich.append(n);
            x->composition->element_id.append(int(x->composition->element_id.size()));
        }
        x->composition->count = int(s.elements.size());
        sd->solutes.append(sd->adopt(x));
    }
    for (const QString &g : p.gases) {
        auto *x = sd->make<one_gas>();
        x->name = g;
        x->formula = g;
        x->composition = sd->make<one_comp_elements>();
        sd->gases.append(x);
    }
    for (int k = 0; k < p.waters.size(); ++k) {
        const water_def &w = p.waters[k];
        auto *water = sd->make<one_water>();
        water->index = k + 1;
        water->name = w.name;
        water->TC = w.TC;
        water->densitymass = w.density;
        sd->waters.append(water);
        for (const auto &[pair, ratio] : w.redoxRatios) {
            auto *c = sd->make<one_elementComp>();
            c->element = pair.section('/', 0, 0);
            c->compoption = comp_redox;
            c->typeeqn = eqn_solutes_ratio;
            c->redoxname = pair;
            c->solratio = ratio;
            water->composition.append(c);
            if (sd->ctrlset)
                sd->ctrlset->redox = true;
        }
        if (w.hasResult)
            sd->attach_result(water, make_result(w));
    }
    sd->nwaters = int(sd->waters.size());
}

// Writes the project with the project writer; true on success.
inline bool write(const QString &path, const project_def &p)
{
    QDir().mkpath(QFileInfo(path).path());
    sbatch batch;
    sim_data *sd = batch.sdata;
    batch.simData_init(sd);
    sd->waters.clear();
    sd->file = path;
    fill(sd, p);
    return jsdbfile_mgr::jsdbfile_json_save(&batch) == 0;
}

inline bool touch(const QString &path, const QByteArray &content = "text")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

inline species_def aq(const QString &name, double m, double M, double gamma, double activity = -1.0)
{
    return {name, m, M, gamma, activity};
}

// The coast project: sea and river with results, a blank water without one.
inline project_def coast()
{
    project_def p;
    p.solutes = standard_solutes();
    p.gases = {"CO2(g)"};
    water_def sea;
    sea.name = "sea";
    sea.TC = 12.5;
    sea.density = 1.0234;
    sea.ionicStrength = 0.712;
    sea.pH = 8.1;
    sea.alkalinity = 0.0024;
    sea.solutes = {aq("Na+", 0.469, 0.4792, 0.6791), aq("Cl-", 0.5, 0.511, 0.6412), aq("Ca++", 0.0101, 0.0103, 0.2468),
                   aq("CaCl+", 1.2e-4, 1.25e-4, 0.69), aq("HCO3-", 0.0019, 0.00194, 0.681)};
    sea.gases = {aq("CO2(g)", 3.2e-4, 3.3e-4, 1.0)};
    sea.solids = {{"Calcite", 1.85, 0.62}, {"Halite", 1.57, -2.5}};
    water_def river;
    river.name = "river";
    river.TC = 8.0;
    river.ionicStrength = 0.0031;
    river.pH = 7.4;
    river.solutes = {aq("Ca++", 0.0011, 0.0011, 0.81), aq("HCO3-", 0.0021, 0.0021, 0.9), aq("Cl-", 2e-4, 2e-4, 0.95)};
    river.solids = {{"Calcite", 1.9, -0.41}, {"albite", 2.5, -3.2}};
    water_def blank;
    blank.name = "blank";
    blank.hasResult = false;
    p.waters = {sea, river, blank};
    return p;
}

// A data stack held in memory: the data set belongs to the stack.
struct memory_stack
{
    std::shared_ptr<sim_data> data = std::make_shared<sim_data>();
    one_data_jsdb file;
    QList<one_data_plot> stack;

    explicit memory_stack(const project_def &p, const QString &fileName = "coast.jsdb")
    {
        fill(data.get(), p);
        file.filePath = "/projects/" + fileName;
        file.fileName = fileName;
        file.baseName = fileName.section('.', 0, 0);
        file.data = data.get();
        file.waters = data->waters;
        for (one_water *w : data->waters) {
            file.hasResult.append(w->results);
            if (w->results)
                stack.append(result_files::stack_entry(file, w));
        }
    }
};

} // namespace plots_fixture
