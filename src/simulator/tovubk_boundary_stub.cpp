// STUB of the boundary conditions and the recovery, until the real ones replace it. The step
// length follows the growth and reduction rule, the largest step, the end time and the
// burial-history points; the commit of a pass is whole; boundary waters and recovery are
// not available yet.
#include "tovubk.h"

#include <algorithm>

// Derives the length of the next step from the last one. The limits act in turn: SYS_DTMAX, the
// time left, then the next burial-history point. Each can only shorten what the one before it
// left, so the result meets them all whatever the scaling gave.
double tovubk::update_boundary_conditions(int status, double dt)
{
    inlet_water_changed = false;
    // Status 0 shrinks the step by dt_reduction and any other value scales it by dt_growth. With
    // dt 10, dt_growth 1.5 and SYS_DTMAX 12, the 15 is cut to 12 on the next line.
    dt *= status == 0 ? dt_reduction : dt_growth;
    dt = std::min(dt, SYS_DTMAX);
    const double left = end_time - sim_time;
    if (dt > left)
        dt = std::max(left, 0.0);

    // Stop at the next burial-history point; reaching one after step 1 forces output.
    while (burial_cursor >= 1 && burial_cursor < NBURIAL &&
           burial[static_cast<std::size_t>(burial_cursor) + 1].time_s <= sim_time + end_tolerance) {
        // burial_cursor is the 1-based point the run has passed, and a cursor of 0 skips the
        // history altogether. The loop can pass several points that lie close together;
        // burial_cursor_prev then holds only the one just before the last.
        burial_cursor_prev = burial_cursor;
        ++burial_cursor;
    }
    if (burial_cursor >= 1 && burial_cursor < NBURIAL) {
        const double next = burial[static_cast<std::size_t>(burial_cursor) + 1].time_s;
        // At time 90 with dt 15 and a point at 100, 105 overshoots, so dt becomes 10 and the step
        // lands on the point. The second test keeps the step from becoming zero or negative.
        if (sim_time + dt >= next && next > sim_time) {
            dt = next - sim_time;
            if (step_count >= 1)
                force_output = true;
        }
    }
    return dt;
}

// Changes no state, so a caller goes on with the boundary water it already holds.
void tovubk::update_boundary_conditions_water() {}

// Makes the current state the start of the next step. Call it once per accepted step, and after
// closure_commit: that takes its gains from moles_water_prev and volume_prev, and the differences
// are zero once these copies are made.
void tovubk::global_data_update()
{
    // Comes before the copies, while the previous values still differ from the current ones.
    PV_water_flux_volume_history();
    if (OPT_SIMTYPE == 1 && wcol) {
        // setup_node_space adds a spare slot, so more than 2 slots means NXN is at least 1. The
        // four nodes at k = 2 all take their z_init from the height of node [2][2][2].
        if (nodes.size() > 2)
            for (int i = 1; i <= 2; ++i)
                for (int j = 1; j <= 2; ++j)
                    nodes[i][j][2].z_init = nodes[2][2][2].z;
        if (batch_cell)
            batch_cell->z_init = batch_cell->z;
        pt_watercolumn_property &w = *wcol;
        w.height_prev = w.height;
        w.mass_h2o_prev = w.mass_h2o;
        w.mass_solute_prev = w.mass_solute;
        w.mass_water_prev = w.mass_water;
        w.volume_water_prev = w.volume_water;
        w.mass_sediment_prev = w.mass_sediment;
        w.volume_sediment_prev = w.volume_sediment;
        w.volume_total_prev = w.volume_total;
        w.mass_total_prev = w.mass_total;
        w.sed_thickness_prev = w.sed_thickness;
        w.void_ratio_prev = w.void_ratio;
    }
    // Every value kept with a previous value takes the current one.
    for (int n = 1; n < static_cast<int>(cell_list.size()); ++n) {
        pt_cell &cell = *cell_list[static_cast<std::size_t>(n)].cell;
        // A running sum and not a copy: a second call for the same step would count its water
        // twice. time_step must still be the length of the step just finished; a rate of 0.002
        // over 500 adds 1.
        cell.h2o_evol_total += cell.h2o_evol_rate * time_step;
        cell.burial_depth_prev = cell.burial_depth;
        cell.burial_depth_2_prev = cell.burial_depth_2;
        cell.vol.bulk_prev = cell.vol.bulk;
        cell.vol.solid_prev = cell.vol.solid;
        cell.vol.pore_prev = cell.vol.pore;
        cell.flow.temperature_prev = cell.flow.temperature;
        cell.flow.pressure_prev = cell.flow.pressure;
        cell.sed.porosity_prev = cell.sed.porosity;
        cell.sed.porosity_rate_prev = cell.sed.porosity_rate;
        cell.sed.permeability_cm2_prev = cell.sed.permeability_cm2;
        cell.wat.mass_water_prev = cell.wat.mass_water;
        cell.wat.mass_h2o_prev = cell.wat.mass_h2o;
        cell.wat.mass_solute_prev = cell.wat.mass_solute;
        cell.wat.volume_prev = cell.wat.volume;
        cell.wat.density_prev = cell.wat.density;
        for (pt_cell_solute &s : cell.solute) {
            s.molar_prev = s.molar;
            s.molal_prev = s.molal;
            s.diff_free_prev = s.diff_free;
        }
        for (pt_cell_element &e : cell.elem) {
            e.moles_water_prev = e.moles_water;
            e.moles_matrix_prev = e.moles_matrix;
            e.moles_total_prev = e.moles_total;
        }
        for (pt_solids_property &m : cell.solid) {
            m.mass_prev = m.mass;
            m.moles_prev = m.moles;
            m.volume_prev = m.volume;
            m.volume_fraction_prev = m.volume_fraction;
            for (pt_grain_set &g : m.set) {
                g.radius_prev = g.radius;
                g.length_prev = g.length;
                g.prism_c_prev = g.prism_c;
                g.area_grain_prev = g.area_grain;
                g.area_ff_prev = g.area_ff;
                g.number_density_prev = g.number_density;
                g.volume_prev = g.volume;
                g.volume_fraction_prev = g.volume_fraction;
                g.moles_prev = g.moles;
                g.nlayer_prev = g.nlayer;
            }
        }
        for (pt_cell_rxn &r : cell.rxn_kin) {
            r.rate_ff_prev = r.rate_ff;
            r.rate_empr_prev = r.rate_empr;
            r.saturation_prev = r.saturation;
        }
        // Only the layer count is kept for the previous step; the contents of the layers are not
        // copied.
        for (std::vector<pt_cell_fractionation> *list : {&cell.trelem, &cell.isotope})
            for (pt_cell_fractionation &f : *list)
                f.nlayer_prev = f.nlayer;
    }
}

// Each path ends in simulation_terminate; the checks only choose which message the user gets, a
// bad source word before a missing list file.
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
