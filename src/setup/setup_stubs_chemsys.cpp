// Minimal stand-ins for chemical-system operations that the water side calls and the
// chemical-system work provides; they go when those arrive.

#include "setup.h"

#include "sbatch.h"

int setup::rxnsMatrix_rxns_status()
{
    int n = 0;
    for (const one_rxn *r : std::as_const(batch->sdata->rxnsAq))
        n += r->inuse ? 1 : 0;
    return n;
}

int setup::rxnsMatrix_solutes_status()
{
    int n = 0;
    for (one_solute *s : std::as_const(batch->sdata->solutes)) {
        bool used = false;
        for (const one_rxn *r : std::as_const(batch->sdata->rxnsAq))
            used = used || (r->inuse && r->composition && r->composition->solute.contains(s->name));
        s->inuse = used;
        n += used ? 1 : 0;
    }
    return n;
}

void setup::screen_solutes_on_rxns() {}
