/*
 * Runs sim0D on one water, and wraps such a run so that a mixture is solved at a given net charge.
 * The wrapper borrows the water's alkalinity fields to carry the charge condition, speciates
 * through the mixing_engine interface, then puts the fields back.
 */
#include "mixing_engine.h"

#include "engine/one_chargeBalance_setup.h"
#include "engine/sim0D.h"
#include "foundation/sim_data.h"
#include "foundation/water_struct.h"

#include <utility>

bool sim0D_engine::speciate(sim_data *chem, sim_data *owner, one_water *water, QList<QString> &errors)
{
    sim0D engine;
    one_chargeBalance_setup cb;
    const bool failed = engine.driver(chem, &cb, water);
    errors = engine.listErrorMsgs();
    // Error texts alone also count as a failure, and returning here leaves the water's earlier
    // result attached.
    if (failed || !errors.isEmpty())
        return true;
    owner->attach_result(water, engine.results());
    return false;
}

bool speciate_mixture(mixing_engine &engine, sim_data *chem, sim_data *owner, one_water *water, double charge,
                      QList<QString> &errors)
{
    // The water's alkalinity condition is off for a mixture; its fields carry the charge.
    struct kept
    {
        bool set;
        QString element;
        QList<QString> solutes;
        QList<double> coeffs;
        double meq;
    };
    const kept before{water->alkSet, water->alkElem, water->alkSolutes, water->alkCoeffs, water->alkmeq};
    water->alkSet = true;
    water->alkElem = chem->nameH;
    water->alkSolutes.clear();
    water->alkCoeffs.clear();
    for (const one_solute *s : std::as_const(chem->solutes)) {
        // Na+ enters with 1 and Cl- with -1, so the weighted sum is the net charge; neutral
        // species would add nothing and are left out.
        if (s->charge != 0.0) {
            water->alkSolutes.append(s->name);
            water->alkCoeffs.append(s->charge);
        }
    }
    water->alkmeq = charge;
    const bool failed = engine.speciate(chem, owner, water, errors);
    // The fields are restored whether or not the run failed.
    water->alkSet = before.set;
    water->alkElem = before.element;
    water->alkSolutes = before.solutes;
    water->alkCoeffs = before.coeffs;
    water->alkmeq = before.meq;
    return failed;
}
