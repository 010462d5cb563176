// Flow step: boundary pressures from the burial history, the re-solve test on the
// permeability, the velocities (from the pressure field, Darcy, or from a prescribed
// flux in 1-D), and the running totals of the water that passed through every cell.
// The pressure systems themselves are in tovubk_pressure.cpp.
#include "tovubk.h"

#include <algorithm>
#include <cmath>

// Turns cell pressures, or a prescribed flux, into pore velocities kept in each cell's flow
// record. PV_driver runs one step: it either restores the stored state or, where the permeability
// test calls for it, has the pressure system solved and then differences the new pressures into
// velocities. Each velocity is written twice, the second copy being what a later restore reads.
// The arrays allocated here must exist before the driver runs, because the boundary steps write
// into them. PV_water_flux_volume_history then adds up the velocities the driver left behind.
void tovubk::allocate_fixed_pv()
{
    const int d = NX * NY * NZ;
    // The dense pressure matrix is d x d: only runs that solve for pressure need it.
    const bool solves = OPT_SIMTYPE >= simtype_2d || (OPT_SIMTYPE == simtype_1d && OPT_P1D == 1);
    pv_matrix = solves ? allocate_double_2d(d, d + 1) : sim_array_2d{};
    // One entry more than there are cells, so that positions counted from 1 to d fit.
    pv_conductance.assign(static_cast<std::size_t>(d) + 1, 0.0);
    pv_accumulation.assign(static_cast<std::size_t>(d) + 1, 0.0);
    pv_solution.assign(static_cast<std::size_t>(d) + 1, 0.0);
    pv_rhs.assign(static_cast<std::size_t>(d) + 1, 0.0);
    pv_pivot.assign(static_cast<std::size_t>(d) + 1, 0);
    pv_scale.assign(static_cast<std::size_t>(d) + 1, 0.0);
    // Uniform boundary faces until the boundary step writes the profiles.
    pv_inlet_pattern = allocate_double_2d(NY, NZ);
    pv_outlet_pattern = allocate_double_2d(NY, NZ);
    for (int j = 1; j <= NY; ++j) {
        std::fill(pv_inlet_pattern[j].begin() + 1, pv_inlet_pattern[j].end(), 1.0);
        std::fill(pv_outlet_pattern[j].begin() + 1, pv_outlet_pattern[j].end(), 1.0);
    }
}

int tovubk::PV_driver(double dt, int status)
{
    // A cursor outside the history leaves the boundary pressures of the previous call in force.
    if (burial_cursor >= 1 && burial_cursor <= NBURIAL) {
        BC_P_INLET = burial[static_cast<std::size_t>(burial_cursor)].pf;
        BC_P_OUTLET = burial[static_cast<std::size_t>(burial_cursor)].pfo;
    }
    if (status == 0) {
        // A retried pass goes back to the state of the last solve.
        for (std::size_t p = 1; p < cell_list.size(); ++p) {
            pt_cell_flow &f = cell_list[p].cell->flow;
            f.pressure = f.pressure_ref;
            f.vx = f.vx_2;
            f.vy = f.vy_2;
            f.vz = f.vz_2;
        }
    } else {
        switch (OPT_SIMTYPE) {
        case simtype_batch:
        case simtype_batch_wcol:
            // Nothing is solved in a batch run, so the answer is dropped; the call still serves to
            // store the current permeability as the reference.
            PV_perm_change();
            break;
        case simtype_1d:
            if (OPT_P1D == 0) {
                // A prescribed flux is applied on every pass without the permeability test, since
                // it can change with time alone.
                PV_flux_velocities();
            } else if (PV_perm_change()) {
                if (OPT_P1D == 1 && OPT_DIR1D == 0) {
                    // The solver comes first because the velocities are differences of the
                    // pressures it leaves in the cells. When the test says no, pressures and
                    // velocities both stay as they were.
                    PV_fdsolver1D_linbcg_vertical(dt);
                    PV_P1D_velocities_vertical();
                } else if (OPT_P1D == 1 && OPT_DIR1D == 1) {
                    PV_fdsolver1D_linbcg_horizontal(dt);
                    PV_P1D_velocities_horizontal();
                }
            }
            break;
        case simtype_2d:
            // The face profiles are built in the first steps and rebuilt on recovery; in between
            // they are kept. Inlet goes before outlet because a mirrored outlet copies the inlet
            // profile.
            if (step_count < 2 || recover) {
                PV_P2D_inlet_boundary();
                PV_P2D_outlet_boundary();
            }
            if (PV_perm_change()) {
                PV_fdsolver2D_linbcg(dt);
                PV_P2D_velocities_131107();
            }
            break;
        case simtype_3d:
            if (step_count < 2 || recover) {
                PV_P3D_inlet_boundary();
                PV_P3D_outlet_boundary();
            }
            if (PV_perm_change()) {
                PV_fdsolver3D_linbcg(dt);
                PV_P3D_velocities();
            }
            break;
        default:
            say("\t#### ERR. UNKNOWN OPT_SIMTYPE, PV DRIVER.\n");
            simulation_terminate("UNKNOWN OPT_SIMTYPE, PV DRIVER.");
        }
    }
    // Runs after a restore as well as after a solve, so speed and the yearly values always match
    // the current components. The components and speed are per second; only the _yr fields are per
    // year.
    for (std::size_t p = 1; p < cell_list.size(); ++p) {
        pt_cell_flow &f = cell_list[p].cell->flow;
        f.speed = std::sqrt(f.vx * f.vx + f.vy * f.vy + f.vz * f.vz);
        f.vx_yr = f.vx * sec_year;
        f.vy_yr = f.vy * sec_year;
        f.vz_yr = f.vz * sec_year;
    }
    return 1;
}

// Returns true when the flow field has to be solved again, and only then moves the reference
// permeability up to date. After a false answer the old reference stays, so small rises add up
// over the steps until together they reach the limit. Changed inlet water skips the test.
bool tovubk::PV_perm_change()
{
    if (!inlet_water_changed && (SYS_PV_PERM > 0.0 || recover)) {
        // Only rises of the permeability count.
        double rise = 0.0;
        // The largest rise of any cell decides, as a fraction of the new value: from 4 to 5 gives
        // 1 - 4/5 = 0.2, which re-solves at a limit of 0.1 but not at 0.3. A fall gives a negative
        // number and loses to the starting 0.
        for (std::size_t p = 1; p < cell_list.size(); ++p) {
            const pt_cell_sediment &s = cell_list[p].cell->sed;
            if (s.permeability_cm2 > 0.0)
                rise = std::max(rise, 1.0 - s.permeability_flow / s.permeability_cm2);
        }
        if (SYS_PV_PERM > rise)
            return false;
    }
    for (std::size_t p = 1; p < cell_list.size(); ++p) {
        pt_cell_sediment &s = cell_list[p].cell->sed;
        s.permeability_flow = s.permeability_cm2;
    }
    return true;
}

// Fills one cell's coefficients for the pressure system, in moles through rho / m. The
// accumulation is the change of water per bulk volume and time: with a constant molar density of
// 0.05, porosity falling from 0.5 to 0.4 over dt = 10 gives (0.020 - 0.025) / 10 = -0.0005. A dt
// of zero or less gives no accumulation instead of a division by zero.
void tovubk::PV_fdsolver_coeffs_1(const pt_cell &cell, int position, double dt)
{
    const double m = water_molar_mass;
    const double k = cell.sed.permeability_cm2;
    const double rho = cell.wat.density, rho_prev = cell.wat.density_prev;
    const double phi = cell.sed.porosity, phi_prev = cell.sed.porosity_prev;
    const double nu = cell.wat.viscosity_kin;
    pv_conductance[static_cast<std::size_t>(position)] = -k * (rho / m) / nu;
    pv_accumulation[static_cast<std::size_t>(position)] = dt > 0.0 ? (rho / m * phi - rho_prev / m * phi_prev) / dt : 0.0;
}

// Dividing by porosity makes the result a pore velocity, not a flux per bulk area. Zero porosity
// or viscosity yields 0, hence a standstill in that cell.
double tovubk::pv_mobility(const pt_cell &cell) const
{
    const double denominator = cell.sed.porosity * cell.wat.viscosity_kin;
    return denominator != 0.0 ? cell.sed.permeability_cm2 / denominator : 0.0;
}

// Measured between the first two cells of the axis and used for the whole of it. A missing
// neighbour gives 0, on which the velocity methods return without touching the cells.
double tovubk::pv_spacing(int axis) const
{
    const pt_cell *a = cell_at(1, 1, 1);
    const pt_cell *b = axis == 0 ? cell_at(2, 1, 1) : axis == 1 ? cell_at(1, 2, 1) : cell_at(1, 1, 2);
    if (!a || !b)
        return 0.0;
    return axis == 0 ? b->x - a->x : axis == 1 ? b->y - a->y : b->z - a->z;
}

void tovubk::pv_line_velocities(int count, int axis, const std::function<pt_cell *(int)> &cell_of)
{
    // Forward differences, backward in the last cell of the line.
    if (count < 2)
        return;
    const double h = pv_spacing(axis);
    if (h == 0.0)
        return;
    for (int n = 1; n <= count; ++n) {
        pt_cell &cell = *cell_of(n);
        // Positive when pressure falls towards higher indices. Pressures 10, 8, 5 with h = 2 give
        // gradients 1, 1.5 and 1.5; the last two cells share a difference but each applies its own
        // mobility.
        const double dp = n < count ? cell.flow.pressure - cell_of(n + 1)->flow.pressure
                                    : cell_of(n - 1)->flow.pressure - cell.flow.pressure;
        const double v = dp / h * pv_mobility(cell);
        double &component = axis == 0 ? cell.flow.vx : axis == 1 ? cell.flow.vy : cell.flow.vz;
        double &copy = axis == 0 ? cell.flow.vx_2 : axis == 1 ? cell.flow.vy_2 : cell.flow.vz_2;
        component = copy = v;
    }
}

// For axis 1 or 2 only: anything other than 1 is written to vz. Pressures 10, 8, 5 with h = 2 give
// gradients 1, 1.25 and 1.5.
void tovubk::pv_centred_velocities(int count, int axis, const std::function<pt_cell *(int)> &cell_of)
{
    // Half-cell differences at the ends, the mean of the two faces inside.
    if (count < 2)
        return;
    const double h = pv_spacing(axis);
    if (h == 0.0)
        return;
    for (int n = 1; n <= count; ++n) {
        pt_cell &cell = *cell_of(n);
        double v;
        if (n == 1)
            v = (cell.flow.pressure - cell_of(2)->flow.pressure) / h;
        else if (n == count)
            v = (cell_of(count - 1)->flow.pressure - cell.flow.pressure) / h;
        else
            v = (cell_of(n - 1)->flow.pressure - cell_of(n + 1)->flow.pressure) / (2.0 * h);
        v *= pv_mobility(cell);
        double &component = axis == 1 ? cell.flow.vy : cell.flow.vz;
        double &copy = axis == 1 ? cell.flow.vy_2 : cell.flow.vz_2;
        component = copy = v;
    }
}

void tovubk::PV_P1D_velocities_vertical()
{
    pv_line_velocities(NZ, 2, [this](int k) { return cell_at(1, 1, k); });
}

void tovubk::PV_P1D_velocities_horizontal()
{
    pv_line_velocities(NX, 0, [this](int i) { return cell_at(i, 1, 1); });
}

// Each sweep writes its own component and only reads pressures, so their order is free. vy is not
// touched.
void tovubk::PV_P2D_velocities_131107()
{
    for (int k = 1; k <= NZ; ++k)
        pv_line_velocities(NX, 0, [this, k](int i) { return cell_at(i, 1, k); });
    for (int i = 1; i <= NX; ++i)
        pv_centred_velocities(NZ, 2, [this, i](int k) { return cell_at(i, 1, k); });
}

void tovubk::PV_P3D_velocities()
{
    for (int j = 1; j <= NY; ++j)
        for (int k = 1; k <= NZ; ++k)
            pv_line_velocities(NX, 0, [this, j, k](int i) { return cell_at(i, j, k); });
    for (int i = 1; i <= NX; ++i)
        for (int k = 1; k <= NZ; ++k)
            pv_centred_velocities(NY, 1, [this, i, k](int j) { return cell_at(i, j, k); });
    for (int i = 1; i <= NX; ++i)
        for (int j = 1; j <= NY; ++j)
            pv_centred_velocities(NZ, 2, [this, i, j](int k) { return cell_at(i, j, k); });
}

void tovubk::PV_flux_velocities()
{
    const int c = burial_cursor;
    if (c < 1 || c > NBURIAL)
        return;
    const pt_burial &now = burial[static_cast<std::size_t>(c)];
    double flux = now.flux; // cm/yr
    // Horizontal flow interpolates between two records, which need different times: flux 10 at
    // time 0 and 20 at time 100 give 12.5 at time 25. Vertical flow holds the current record's
    // flux, as does the last record, which has no successor.
    if (OPT_DIR1D == 1 && c < NBURIAL) {
        const pt_burial &next = burial[static_cast<std::size_t>(c) + 1];
        flux = now.flux + (next.flux - now.flux) * (sim_time - now.time_s) / (next.time_s - now.time_s);
    }
    if (OPT_DIR1D != 0 && OPT_DIR1D != 1)
        return;
    for (std::size_t p = 1; p < cell_list.size(); ++p) {
        pt_cell &cell = *cell_list[p].cell;
        // The same flux moves faster through less pore space: 10 cm/yr at porosity 0.5 is a pore
        // velocity of 20 cm/yr, stored per second.
        const double v = cell.sed.porosity > 0.0 ? flux / (cell.sed.porosity * sec_year) : 0.0;
        if (OPT_DIR1D == 0) {
            cell.flow.vz = cell.flow.vz_2 = v;
            cell.flow.vx = cell.flow.vx_2 = 0.0;
        } else {
            cell.flow.vx = cell.flow.vx_2 = v;
            cell.flow.vz = cell.flow.vz_2 = 0.0;
        }
    }
}

void tovubk::PV_P2D_inlet_boundary()
{
    const int n = NZ;
    const double f = BC_P_PATTERN_PCT;
    // Clears an earlier profile first; a pattern name not handled below therefore leaves a uniform
    // face of 1.
    for (int j = 1; j <= NY; ++j)
        std::fill(pv_inlet_pattern[j].begin() + 1, pv_inlet_pattern[j].end(), 1.0);
    if (NY < 1)
        return;
    std::vector<double> &row = pv_inlet_pattern[1];
    if (BC_P_PATTERN == "B") {
        // Raised at the bottom: 2 at k = 1 falling to 1 over a fraction f of the face.
        row[1] = 2.0;
        // With n = 10 and f = 0.5, a is 5 and the row reads 2, 1.8, 1.6, 1.4, 1.2, then 1. If a
        // comes out as 0 the loop is skipped and only the first cell stays raised.
        const int a = static_cast<int>(n * f);
        for (int k = 1; k <= a && k <= n; ++k)
            row[k] = 1.0 + static_cast<double>(a - k + 1) / a;
    } else if (BC_P_PATTERN == "C") {
        const int c = n / 2;
        const int b = static_cast<int>(n * f * 0.5);
        const int h = b / 2;
        const double d = b >= 1 ? 1.0 / b : 0.0;
        if (c >= 1)
            row[c] = 2.0;
        for (int k = c - h; k <= c + h; ++k)
            if (k >= 1 && k <= n)
                row[k] = 1.0 + (c + std::abs(c - k)) * d;
    } else if (BC_P_PATTERN == "T") {
        row[n] = 2.0;
        const int c = static_cast<int>(n * f);
        const double d = c >= 1 ? 1.0 / c : 0.0;
        if (c <= n)
            for (int k = n - c, step = 1; k >= 1; --k, ++step)
                row[k] = 1.0 + step * d;
    }
    // The profile varies along z only, so each further y row is a copy of the first.
    for (int j = 2; j <= NY; ++j)
        pv_inlet_pattern[j] = row;
}

void tovubk::PV_P2D_outlet_boundary()
{
    if (BC_P_OUTLET_MIRROR) {
        say("\t##  P : MIRROR OUTLET BC CONDITION.\n");
        for (int j = 1; j <= NY; ++j)
            pv_outlet_pattern[j] = pv_inlet_pattern[j];
        return;
    }
    for (int j = 1; j <= NY; ++j)
        std::fill(pv_outlet_pattern[j].begin() + 1, pv_outlet_pattern[j].end(), 1.0);
}

// The 2-D versions already fill all NY rows, so they serve 3-D unchanged.
void tovubk::PV_P3D_inlet_boundary() { PV_P2D_inlet_boundary(); }

void tovubk::PV_P3D_outlet_boundary() { PV_P2D_outlet_boundary(); }

// Adds a whole time_step on each call, so a second call in the same step would count the water
// twice. Absolute velocities are summed, so water flowing back adds to the totals instead of
// cancelling.
void tovubk::PV_water_flux_volume_history()
{
    for (std::size_t p = 1; p < cell_list.size(); ++p) {
        pt_cell &cell = *cell_list[p].cell;
        const int i = cell.i, j = cell.j, k = cell.k;
        if (static_cast<std::size_t>(i + 1) >= nodes.size())
            continue;
        // A cell reaches from its own node to the next one on each axis, hence the i + 1 check
        // before the nodes are read.
        const double dx = nodes[i + 1][j][k].x - nodes[i][j][k].x;
        const double dy = nodes[i][j + 1][k].y - nodes[i][j][k].y;
        const double dz = nodes[i][j][k + 1].z - nodes[i][j][k].z;
        const double phi = cell.sed.porosity;
        const double dt = time_step;
        pt_cell_flow &f = cell.flow;
        // Porosity turns pore velocity back into flux. For a cube of side 2 with phi = 0.5, vx =
        // 0.01 and dt = 100, the length grows by 0.5; through a face of 4 that is a volume of 2,
        // or 0.5 pore volumes when the pore space is 4.
        f.flux_length += phi * dt * (std::fabs(f.vx) + std::fabs(f.vy) + std::fabs(f.vz));
        // A cell without pore volume has no pore volumes to count.
        if (cell.vol.pore > 0.0)
            f.flux_pore_volumes +=
                phi * dt * (dy * dz * std::fabs(f.vx) + dx * dz * std::fabs(f.vy) + dx * dy * std::fabs(f.vz)) /
                cell.vol.pore;
    }
}
