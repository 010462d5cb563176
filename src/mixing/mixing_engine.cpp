#include "mixing_engine.h"

#include "one_chargeBalance_setup.h"
#include "sim0D.h"
#include "sim_data.h"

bool sim0D_engine::speciate(sim_data *chem, sim_data *owner, one_water *water, QList<QString> &errors)
{
    sim0D engine;
    one_chargeBalance_setup cb;
    const bool failed = engine.driver(chem, &cb, water);
    errors = engine.listErrorMsgs();
    if (failed || !errors.isEmpty())
        return true;
    owner->attach_result(water, engine.results());
    return false;
}
