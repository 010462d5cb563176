#pragma once
// The swmaj sea water and a dilute river water in one batch of the cmp database, both
// speciated by the engine: the pair that the real-engine tests and the benchmark mix.
//
// The river is world-average river water (major ions after Meybeck, pH 7), written as the
// constraint table of an EQ3NR input so that it shares the sea water's element set.

#include "foundation/conversion.h"
#include "foundation/copy_struct.h"
#include "foundation/sbatch.h"
#include "seawater_case.h"
#include "engine/sim0D.h"

#include <QList>
#include <QString>

namespace seawater_river {

// Major ions: mg/kg of solution, HCO3- as molality, H+ as pH.
inline QList<seawater_case::constraint> river_constraints()
{
    return {{"Na+", 6.3, "mg/kg.sol"},   {"K+", 2.3, "mg/kg.sol"},   {"Ca++", 15.0, "mg/kg.sol"},
            {"Mg++", 4.1, "mg/kg.sol"},  {"H+", 7.0, "pH"},          {"HCO3-", 9.57e-4, "Molality"},
            {"Cl-", 7.8, "mg/kg.sol"},   {"SO4--", 11.2, "mg/kg.sol"}};
}

struct pair
{
    seawater_case::seawater sw; // keeps the loader, whose records the batch lists
    sbatch batch;
    one_water *sea = nullptr;
    one_water *river = nullptr;
    QString problem;

    // Loads the database, builds both waters and speciates them; false with problem set.
    bool setup(const QString &dbPath, const QString &seaInput)
    {
        if (!sw.setup(dbPath, seaInput, 25.0, 1.02336)) {
            problem = sw.problem;
            return false;
        }
        // The batch takes over the case's data set, which lists the loader's records.
        delete batch.sdata;
        batch.sdata = sw.wc.sb->sdata;
        sw.wc.sb->sdata = nullptr;
        sw.batch = nullptr;
        sim_data *sd = batch.sdata;
        sea = sw.water;

        // Same conditions as the sea water, other values.
        river = sd->adopt(copy_struct().copy_water(sea));
        river->name = "river";
        river->densitymass = 1.0;
        for (const seawater_case::constraint &k : river_constraints()) {
            const one_solute *s = nullptr;
            for (const one_solute *x : sd->solutes) {
                if (x->name == k.species)
                    s = x;
            }
            if (!s) {
                problem = "river species not in the batch: " + k.species;
                return false;
            }
            if (k.species == sd->nameHplus) {
                river->pHcomp = k.value;
                continue;
            }
            QString el;
            for (const QString &x : s->composition->element) {
                if (x != sd->nameH && x != sd->nameO)
                    el = x;
            }
            const double molal = k.unit == "mg/kg.sol" ? k.value / (1000.0 * s->molwt) : k.value;
            for (one_elementComp *c : river->composition) {
                if (c->element == el)
                    c->molal = molal;
            }
        }
        sd->waters.append(river);
        sd->nwaters = int(sd->waters.size());

        for (one_water *w : {sea, river}) {
            sim0D engine;
            one_chargeBalance_setup cb;
            if (engine.driver(sd, &cb, w)) {
                problem = w->name + " not speciated: " + engine.listErrorMsgs().join("; ");
                return false;
            }
            sd->attach_result(w, engine.results());
            conversion().cvt_concn_waterResult(w, &batch);
            w->pHspcn = w->results->resultpH;
        }
        return true;
    }
};

} // namespace seawater_river
