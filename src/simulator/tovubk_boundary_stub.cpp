// STUB of the boundary conditions and the recovery, until the real ones replace it. The step
// length follows the growth and reduction rule, the largest step, the end time and the
// burial-history points; boundary waters and recovery are not available yet.
#include "tovubk.h"

#include <algorithm>

double tovubk::update_boundary_conditions(int status, double dt)
{
    dt *= status == 0 ? dt_reduction : dt_growth;
    dt = std::min(dt, SYS_DTMAX);
    const double left = end_time - sim_time;
    if (dt > left)
        dt = std::max(left, 0.0);

    // Stop at the next burial-history point; reaching one after step 1 forces output.
    while (burial_cursor >= 1 && burial_cursor < NBURIAL &&
           burial[static_cast<std::size_t>(burial_cursor) + 1].time_s <= sim_time + end_tolerance) {
        burial_cursor_prev = burial_cursor;
        ++burial_cursor;
    }
    if (burial_cursor >= 1 && burial_cursor < NBURIAL) {
        const double next = burial[static_cast<std::size_t>(burial_cursor) + 1].time_s;
        if (sim_time + dt >= next && next > sim_time) {
            dt = next - sim_time;
            if (step_count >= 1)
                force_output = true;
        }
    }
    return dt;
}

void tovubk::update_boundary_conditions_water() {}

void tovubk::global_data_update()
{
    for (int n = 1; n < static_cast<int>(cell_list.size()); ++n) {
        pt_cell &cell = *cell_list[static_cast<std::size_t>(n)].cell;
        cell.flow.temperature_prev = cell.flow.temperature;
        cell.flow.pressure_prev = cell.flow.pressure;
        cell.sed.porosity_prev = cell.sed.porosity;
        cell.vol.bulk_prev = cell.vol.bulk;
        cell.vol.pore_prev = cell.vol.pore;
        cell.wat.density_prev = cell.wat.density;
        for (pt_cell_solute &s : cell.solute) {
            s.molar_prev = s.molar;
            s.molal_prev = s.molal;
        }
        for (pt_cell_element &e : cell.elem) {
            e.moles_water_prev = e.moles_water;
            e.moles_matrix_prev = e.moles_matrix;
            e.moles_total_prev = e.moles_total;
        }
        for (pt_solids_property &m : cell.solid) {
            m.volume_prev = m.volume;
            m.volume_fraction_prev = m.volume_fraction;
        }
    }
    if (wcol)
        wcol->volume_sediment_prev = wcol->volume_sediment;
}

void tovubk::recover_simulation_driver()
{
    if (recover_source != "dout" && recover_source != "sout")
        simulation_terminate("UNKNOWN SIMULATION RECOVER OPTION ");
    if (!exist(list_path)) {
        say("\t##  ERROR OUTPUT LIST FILE [ %s ] NOT FOUND.\n", list_path.c_str());
        simulation_terminate("OUTPUT LIST FILE NOT FOUND");
    }
    say("\t##  Recovery from output files is not available in this build.\n");
    simulation_terminate("RECOVERY NOT AVAILABLE");
}
