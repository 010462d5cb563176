// STUB of the numerics (temperature, flow, chemistry, texture), until the real ones
// replace it. Every step succeeds and leaves the cell as it was, unless a test sets
// stub_rxn_result to decide the chemistry result.
#include "tovubk.h"

void tovubk::T_driver(double)
{
    for (int n = 1; n < static_cast<int>(cell_list.size()); ++n) {
        pt_cell &cell = *cell_list[static_cast<std::size_t>(n)].cell;
        cell.flow.temperature_prev = cell.flow.temperature;
    }
}

int tovubk::PV_driver(double, int)
{
    if (OPT_SIMTYPE < 0 || OPT_SIMTYPE > 4) {
        say("\t#### ERR. UNKNOWN OPT_SIMTYPE, PV DRIVER.\n");
        simulation_terminate("UNKNOWN OPT_SIMTYPE, PV DRIVER.");
    }
    return 1;
}

void tovubk::update_intrinsic_properties()
{
    for (int n = 1; n < static_cast<int>(cell_list.size()); ++n) {
        pt_cell &cell = *cell_list[static_cast<std::size_t>(n)].cell;
        cell.wat.density_molar = water_density_ref / water_molar_mass;
        cell.wat.volume = cell.vol.pore;
        cell.wat.mass_water = cell.wat.volume * cell.wat.density;
        cell.wat.mass_h2o = cell.wat.mass_water;
    }
}

int tovubk::rxn_driver_std(double dt)
{
    if (OPT_WRI <= 0)
        return 1;
    return stub_rxn_result ? stub_rxn_result(dt) : 1;
}

int tovubk::texture_driver(double) { return 1; }

void tovubk::allocate_fixed_rxn() {}

void tovubk::allocate_fixed_pv() {}
