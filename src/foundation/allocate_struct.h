#pragma once
// Record factory: new species, reaction and water records with their defaults.
// Each result is a new, unowned record; the caller adopts it into the sim_data
// that keeps it. Every species and reaction record gets a thermo record of its own.

#include "data_struct.h"
#include "water_struct.h"

class allocate_struct
{
public:
    allocate_struct() {}

    one_solute *setup_one_solute();
    one_solid *setup_one_solid();
    one_liquid *setup_one_liquid();
    one_gas *setup_one_gas();
    one_rxn *setup_one_rxn();
    // "default set" at 25 degC and pH 7 with the B-dot model, stamped with the time now.
    one_water *setup_one_water();
};
