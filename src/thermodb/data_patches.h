#pragma once
// The water redox half reaction H2O = 0.5 O2(aq) + 2 H+ (two electrons), built in code
// from a data set's essential names, and its redox-pair record. Eh of a water comes
// from it; its log K is the van't Hoff form fitted to log K(25 degC) = -43.08.

#include "data_struct.h"
#include "sim_data.h"

class data_patches
{
public:
    data_patches() {}

    // New water redox half reaction (not in use); the caller adopts it.
    one_rxn *set_rxn_h2oRedox(sim_data *sdata);
    // New redox-pair record of that reaction; sdata->rxnH2ORedox must already be rxn.
    one_rxnRedox *set_rxn_redox_h2oRedox(one_rxn *rxn, sim_data *sdata);
};
