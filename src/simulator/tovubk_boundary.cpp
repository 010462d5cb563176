// Boundary conditions of a pass: the step length and the schedules that cut it (boundary
// waters, water-column and burial histories), evaporation under a water column, the flow
// limit and burial of a spatial run, the boundary waters written into the grid, and the
// commit that ends every pass.
#include "tovubk.h"

#include <algorithm>

namespace {

// Slots of pt_water::activated.
constexpr int outlet_schedule = 0, top_schedule = 1, bottom_schedule = 2;

// Sets the current and the previous concentration together, so such a cell shows no change over
// the step. The callers use it for rows at index 0 or NZ + 1; rows 1 to NX or NZ go through
// impose_in_cell.
void impose_water(pt_cell *cell, const pt_water &water, int nsolute)
{
    // Callers pass the result of cell_at unchecked, so a position without a cell has to be skipped
    // here.
    if (!cell)
        return;
    for (int m = 1; m <= nsolute; ++m)
        cell->solute[m].molar = cell->solute[m].molar_prev = water.conc[m];
}

} // namespace

// Hands each concentration to transport.write_into_cell instead of setting molar directly.
// update_boundary_conditions_water must have called transport.writes_begin before the first of
// these writes in a pass.
void tovubk::impose_in_cell(pt_cell *cell, const pt_water &water)
{
    if (!cell)
        return;
    for (int m = 1; m <= NSOLUTE; ++m)
        transport.write_into_cell(*cell, m, water.conc[m]);
}

// inlet_water_pos is a place in waters_inlet, counted from 1, and not the index a water carries.
// Outside that range the result is null, which every caller tests.
pt_water *tovubk::inlet_water() const
{
    return inlet_water_pos >= 1 && inlet_water_pos <= NWATER_INLET ? waters_inlet[inlet_water_pos] : nullptr;
}

// The result points into burial itself. A cursor of 0 gives null, and the callers then leave out
// burial and its CO2 value.
const pt_burial *tovubk::burial_entry() const
{
    return burial_cursor >= 1 && burial_cursor <= NBURIAL ? &burial[burial_cursor] : nullptr;
}

// Status 0 scales the step by dt_reduction and any other status by dt_growth. After that dt is
// only ever cut, so each later limit works on the step left by the earlier ones. The cursors moved
// here decide which waters and history entries the rest of the pass uses.
double tovubk::update_boundary_conditions(int status, double dt)
{
    inlet_water_changed = false;
    dt *= status == 0 ? dt_reduction : dt_growth;
    dt = std::min(dt, SYS_DTMAX);
    // The inner max gives a step of 0, not a negative one, once sim_time is past end_time.
    dt = std::min(dt, std::max(end_time - sim_time, 0.0));

    // Boundary waters: at most one more water per list becomes active in a pass.
    auto schedule = [&](std::vector<pt_water *> &list, int n, int &cursor, int slot) {
        // The cursor is the last active water, 0 for none. The lists count from 1, so cursor + 1
        // is a valid place only while cursor is below n.
        if (cursor >= n)
            return;
        pt_water &next = *list[static_cast<std::size_t>(cursor) + 1];
        // The test is strict: a water due exactly at the end of the step waits for a later pass.
        if (!(next.wtime_s < sim_time + dt))
            return;
        ++cursor;
        next.activated[slot] = true;
        // A water already due is activated without cutting the step. With sim_time 100, dt 50 and
        // a water at 120, the cursor moves and dt becomes 20.
        if (next.wtime_s > sim_time)
            dt = std::min(dt, next.wtime_s - sim_time);
    };
    // The order matters, because each list sees the dt cut by the one before. If the outlet cuts a
    // step from 100 down to 20, a top water due at 130 stays inactive in this pass.
    schedule(waters_outlet, NWATER_OUTLET, outlet_cursor, outlet_schedule);
    schedule(waters_top, NWATER_TOP, top_cursor, top_schedule);
    schedule(waters_bottom, NWATER_BOTTOM, bottom_cursor, bottom_schedule);

    // Water-column history: no step passes its next entry; the cursor ends on the entry
    // whose interval holds the end of the step.
    if (OPT_SIMTYPE == simtype_batch_wcol && NWCOL >= 1) {
        auto time_of = [this](int i) { return wcol_history[static_cast<std::size_t>(i)].time_s; };
        if (sim_time >= time_of(NWCOL)) {
            wcol_cursor = NWCOL;
        } else if (NWCOL >= 2) {
            // Keeps the cursor as it was on entry, so the cut below always aims at the entry after
            // that one.
            const int c = wcol_cursor;
            for (int i = 1; i <= NWCOL - 1; ++i) {
                // Computed anew in each round, since the cut below may have shortened dt in the
                // round before.
                const double end = sim_time + dt;
                if (time_of(i) <= end && end < time_of(i + 1)) {
                    wcol_cursor = i;
                    break;
                }
                // With entries at 0, 10 and 20, cursor 1, sim_time 8 and dt 5, the first round
                // finds the end at 13 and cuts dt to 2. The second round then sees the end at 10
                // and moves the cursor to 2.
                if (c >= 0 && c + 1 <= NWCOL && end > time_of(c + 1) && time_of(c + 1) > sim_time)
                    dt = time_of(c + 1) - sim_time;
            }
        }
    }

    // Burial history: find the entry of the present time, then stop at the next one.
    if (burial_cursor >= 1 && burial_cursor < NBURIAL) {
        // The last entry only closes the interval before it and is never chosen here. Once
        // sim_time has reached it, no interval matches and the cursor stays where it is.
        for (int i = 1; i <= NBURIAL - 1; ++i) {
            if (!(burial[static_cast<std::size_t>(i)].time_s <= sim_time &&
                  sim_time < burial[static_cast<std::size_t>(i) + 1].time_s))
                continue;
            // The inlet water is looked up only when the entry changes; otherwise inlet_water_pos
            // keeps its value.
            if (i != burial_cursor) {
                // The entry names the water that enters the domain from now on.
                inlet_water_id = burial[static_cast<std::size_t>(i)].water;
                // Zero can stand for not found because the list counts from 1. If two waters share
                // an index, the later one is taken.
                int position = 0;
                for (int n = 1; n <= NWATER_INLET; ++n)
                    if (waters_inlet[static_cast<std::size_t>(n)]->index == inlet_water_id)
                        position = n;
                if (position == 0) {
                    say("####  ERR : inlet water %d misplaced\n", inlet_water_id);
                    simulation_terminate("INLET WATER MISPLACED");
                }
                inlet_water_pos = position;
                inlet_water_changed = true;
                burial_cursor_prev = burial_cursor;
            }
            burial_cursor = i;
            break;
        }
        const int g = burial_cursor;
        // g + 1 stays within the history: the guard above keeps the cursor below NBURIAL, and the
        // loop stores at most NBURIAL - 1.
        const double next = burial[static_cast<std::size_t>(g) + 1].time_s;
        // The second test keeps dt positive when the next entry is not ahead of sim_time. From 95
        // with dt 10 and an entry at 100, dt becomes 5. Output is forced only for a step cut here
        // that did not start on the present entry's own time, from step_count 2 on.
        if (sim_time + dt > next && next > sim_time) {
            dt = next - sim_time;
            // Every burial-history time gets its output.
            if (sim_time != burial[static_cast<std::size_t>(g)].time_s && step_count >= 2)
                force_output = true;
        }
    }

    // A plain batch run has no further limits. Both functions called below may shorten dt again,
    // so the caller must use the returned value.
    if (OPT_SIMTYPE == simtype_batch)
        return dt;
    if (OPT_SIMTYPE != simtype_batch_wcol)
        return update_boundary_conditions_nD(dt);
    return update_boundary_conditions_evaporation(dt);
}

// Relies on wcol_cursor as set earlier in the same pass. It fills the rates of the water column
// and the factor by which evaporation concentrates it, and returns the step that the water volume
// allows.
double tovubk::update_boundary_conditions_evaporation(double dt)
{
    if (!wcol)
        return dt;
    pt_watercolumn_property &w = *wcol;

    // Evaporation of the present entry, interpolated in time towards the next one.
    double evap = 0.0;
    const int c = wcol_cursor;
    if (c >= 1 && c <= NWCOL) {
        const pt_wcol_history &a = wcol_history[static_cast<std::size_t>(c)];
        // The last entry has no successor, so its rate holds from then on.
        evap = a.evap;
        if (c < NWCOL) {
            const pt_wcol_history &b = wcol_history[static_cast<std::size_t>(c) + 1];
            const double span = b.time_s - a.time_s;
            // The rate is taken at the end of the step: 2 at time 0 and 4 at time 100 give 3 for a
            // step ending at 50. Two entries with the same time would divide by zero, hence the
            // test.
            if (span > 0.0)
                evap = a.evap + (b.evap - a.evap) * (sim_time + dt - a.time_s) / span;
        }
    }
    // The history counts evaporation as positive, while the column stores it as a negative rate, a
    // loss.
    w.evap_rate = -evap;
    w.influx_rate = 0.0;
    w.efflux_rate = 0.0;
    w.volume_change = -evap * dt;

    // No step evaporates more water than the column holds.
    double step = dt;
    // Volume over rate is the time until the column is dry: 10 of water at a rate of 2 allows a
    // step of 5. A zero or negative rate sets no limit.
    if (evap > 0.0)
        step = std::min(dt, w.volume_water / evap);
    const double rho = batch_cell ? batch_cell->wat.density : water_density_ref;
    const double before = w.mass_h2o_prev + w.mass_solute_prev;
    // Mass before the step over mass after it: 100 losing 20 gives 1.25. A negative rate adds
    // water and gives a factor below 1.
    w.conc_factor = before / (before - step * evap * rho);
    return step;
}

double tovubk::update_boundary_conditions_nD(double dt)
{
    // Flow limit: no water crosses more than SYS_DTTOL cells in a step.
    if (NX >= 2 && NY >= 1 && NZ >= 1)
        for (int i = 1; i <= NX - 1; ++i)
            for (int j = 1; j <= NY; ++j)
                for (int k = 1; k <= NZ; ++k) {
                    const pt_cell *cell = cell_at(i, j, k);
                    const pt_cell *next = cell_at(i + 1, j, k);
                    // Only flow towards higher i limits the step, and the test also keeps a zero
                    // velocity out of the divisor. A spacing of 10, vx of 2 and SYS_DTTOL of 0.5
                    // would allow 2.5.
                    if (cell && next && cell->flow.vx > 0.0)
                        dt = std::min(dt, SYS_DTTOL * (next->x - cell->x) / cell->flow.vx);
                }

    // Burial of every column, the boundary row included.
    const pt_burial *entry = burial_entry();
    // Must follow the flow limit, because the depths below grow by rate times the final dt.
    if (entry && NX >= 1 && NY >= 1) {
        const double r = entry->burial_rate;
        const double g = entry->geotherm;
        for (int i = 1; i <= NX; ++i)
            for (int j = 1; j <= NY; ++j)
                for (int k = 0; k <= NZ; ++k) {
                    pt_cell *cell = cell_at(i, j, k);
                    if (!cell)
                        continue;
                    cell->burial_depth += r * dt;
                    cell->burial_depth_2 += r * dt;
                    cell->burial_rate = r;
                    // The factor 0.01 turns centimetres into metres.
                    cell->burial_rate_m_my = 0.01 * r * sec_myr;
                    cell->geotherm = g;
                    // A kilometre has 1e5 centimetres, so a gradient of 3e-4 per centimetre
                    // becomes 30 per kilometre.
                    cell->geotherm_c_km = 1e5 * g;
                }
    }
    return dt;
}

// Composes the waters in force first and then writes them into the grid, so the cursors must
// already be set for this pass.
void tovubk::update_boundary_conditions_water()
{
    if (OPT_SIMTYPE < simtype_1d)
        return;
    // This one cell supplies pressure, temperature and density for all the waters. Without it no
    // water is composed or written.
    const pt_cell *reference = cell_at(1, 1, NZ);
    if (!reference)
        return;
    const double pressure = reference->flow.pressure;
    const double temperature = reference->flow.temperature;
    const double density = reference->wat.density;
    // What a pass that was not committed wrote is gone with it.
    transport.writes_begin();

    // A water is composed again when its temperature moved, or once after a recovery.
    auto refresh = [&](pt_water &water) {
        // Temperatures are compared exactly, and a change in pressure or density alone does not
        // trigger a new composition.
        if (!(water.composed && water.temperature == temperature && !recover))
            water_composition(water, pressure, temperature, density);
    };
    if (pt_water *inlet = inlet_water()) {
        const pt_burial *entry = burial_entry();
        // An entry with its own CO2 value has the inlet water composed in every pass, whatever its
        // temperature. The water gets the entry's value as it stands; the interpolated one is used
        // in update_bcinlet_water.
        if (entry && entry->pco2_set) {
            if (inlet->co2aq_entry >= 1 && inlet->co2aq_entry <= inlet->nsp)
                inlet->species[static_cast<std::size_t>(inlet->co2aq_entry)].value = entry->pco2;
            water_composition(*inlet, pressure, temperature, density);
        } else {
            refresh(*inlet);
        }
    }
    auto refresh_active = [&](std::vector<pt_water *> &list, int cursor, int slot) {
        if (cursor >= 1 && static_cast<std::size_t>(cursor) < list.size() && list[cursor]->activated[slot])
            refresh(*list[cursor]);
    };
    refresh_active(waters_outlet, outlet_cursor, outlet_schedule);
    refresh_active(waters_top, top_cursor, top_schedule);
    refresh_active(waters_bottom, bottom_cursor, bottom_schedule);

    if (OPT_DIR1D == 0) {
        update_bc_water_vertical();
    } else if (OPT_DIR1D == 1) {
        update_bc_water_horizontal();
    } else {
        say("\t####  WATER BC OPT_ORIENTATION NOT VERTICAL OR HORIZONTAL");
        simulation_terminate("WATER BC OPT_ORIENTATION NOT VERTICAL OR HORIZONTAL");
    }
    // Runs after the routines above, so its values replace theirs where both write the same cell;
    // the constant concentrations come last of all.
    update_bcinlet_water();
    if (CBC_CONFIG > 0)
        update_const_cbc_water();
}

void tovubk::update_bc_water_vertical()
{
    if (const pt_water *inlet = inlet_water(); inlet && inlet->impose)
        for (int i = 1; i <= NX; ++i)
            for (int j = 1; j <= NY; ++j)
                impose_water(cell_at(i, j, 0), *inlet, NSOLUTE);
    // The inlet row lies outside the model, but row NZ belongs to it, hence impose_in_cell. With
    // NZ of 1 the outlet would overwrite the only model cell, so it is left out.
    if (outlet_cursor != 0 && NZ >= 2) {
        const pt_water &outlet = *waters_outlet[static_cast<std::size_t>(outlet_cursor)];
        if (outlet.impose)
            for (int i = 1; i <= NX; ++i)
                for (int j = 1; j <= NY; ++j)
                    impose_in_cell(cell_at(i, j, NZ), outlet);
    }
}

void tovubk::update_bc_water_horizontal()
{
    if (const pt_water *inlet = inlet_water(); inlet && inlet->impose)
        for (int j = 1; j <= NY; ++j)
            for (int k = 1; k <= NZ; ++k)
                impose_water(cell_at(0, j, k), *inlet, NSOLUTE);
    if (outlet_cursor != 0 && NX >= 2) {
        const pt_water &outlet = *waters_outlet[static_cast<std::size_t>(outlet_cursor)];
        if (outlet.impose)
            for (int j = 1; j <= NY; ++j)
                for (int k = 1; k <= NZ; ++k)
                    impose_in_cell(cell_at(NX, j, k), outlet);
    }
    // Top and bottom waters reach the rows outside the model, a column at a time.
    auto rows = [&](const std::vector<pt_water *> &list, int cursor, int k) {
        if (cursor == 0 || NZ < 2)
            return;
        const pt_water &water = *list[static_cast<std::size_t>(cursor)];
        if (water.impose)
            for (int i = 1; i <= NX; ++i)
                for (int j = 1; j <= NY; ++j)
                    impose_water(cell_at(i, j, k), water, NSOLUTE);
    };
    rows(waters_top, top_cursor, NZ + 1);
    rows(waters_bottom, bottom_cursor, 0);
}

// Sets only the current concentration of the inlet boundary cells and, unlike the routines above,
// does not look at the water's impose flag.
void tovubk::update_bcinlet_water()
{
    const pt_water *inlet = inlet_water();
    const pt_burial *entry = burial_entry();
    double pco2 = 0.0;
    if (entry && entry->pco2_set) {
        pco2 = entry->pco2;
        if (burial_cursor < NBURIAL) {
            const pt_burial &next = burial[static_cast<std::size_t>(burial_cursor) + 1];
            // Interpolated at the start of the step: 1 at time 0 and 3 at time 100 give 1.5 at 25.
            // The last entry keeps its own value.
            pco2 = entry->pco2 + (next.pco2 - entry->pco2) * (sim_time - entry->time_s) / (next.time_s - entry->time_s);
        }
    }
    // Each inlet boundary cell with the first model cell next to it.
    for_each_inlet([&](pt_cell &boundary, pt_cell &first) {
        for (int m = 1; m <= NSOLUTE; ++m) {
            if (OPT_BCINLET != 0) {
                if (inlet)
                    boundary.solute[m].molar = inlet->conc[m];
            } else if (transport.inlet_copies(m)) {
                // Copying the neighbour leaves no concentration difference across the inlet face
                // for this solute.
                boundary.solute[m].molar = first.solute[m].molar;
            }
        }
        // Comes after the loop so that the CO2 value wins over the inlet water or the copied one.
        if (entry && entry->pco2_set && idaq_co2aq >= 1)
            boundary.solute[idaq_co2aq].molar = pco2;
    });
}

void tovubk::update_const_cbc_water()
{
    if (OPT_DIR1D != 1 || NY < 1 || NZ < 1)
        return;
    auto fix = [this](int i, int j, int k, int solute, double value) {
        pt_cell *cell = cell_at(i, j, k);
        // A constant of zero or less means the solute is left as it is, as does a solute number
        // below 1.
        if (value > 0.0 && cell && solute >= 1)
            transport.write_into_cell(*cell, solute, value);
    };
    for (int j = 1; j <= NY; ++j)
        for (int k = 1; k <= NZ; ++k) {
            fix(1, j, k, idaq_fe2, CBC_FE2_INLET);
            fix(1, j, k, idaq_o2, CBC_O2G_INLET);
            fix(NX, j, k, idaq_fe2, CBC_FE2_OUTLET);
            fix(NX, j, k, idaq_o2, CBC_O2G_OUTLET);
        }
}

// Makes the current state the starting point of the next step. It must run once per accepted step:
// a second call would add the evolved water again.
void tovubk::global_data_update()
{
    PV_water_flux_volume_history();
    if (OPT_SIMTYPE == simtype_batch_wcol && wcol) {
        if (nodes.size() > 2)
            for (int i = 1; i <= 2; ++i)
                for (int j = 1; j <= 2; ++j)
                    nodes[i][j][2].z_init = nodes[2][2][2].z;
        if (batch_cell)
            batch_cell->z_init = batch_cell->z;
        pt_watercolumn_property &w = *wcol;
        w.height_prev = w.height;
        // The next evaporation step builds conc_factor from this mass and the solute mass below.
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
    for (std::size_t n = 1; n < cell_list.size(); ++n) {
        // Place 0 of cell_list is unused, so the loop starts at 1.
        pt_cell &cell = *cell_list[n].cell;
        cell.h2o_evol_total += cell.h2o_evol_rate * time_step;
        for_each_kept_value(cell, [](double value, double &previous) { previous = value; });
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
        for (std::vector<pt_cell_fractionation> *list : {&cell.trelem, &cell.isotope})
            for (pt_cell_fractionation &f : *list)
                f.nlayer_prev = f.nlayer;
    }
}
