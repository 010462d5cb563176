// Finite-difference transport terms of every cell and solute, linear in the cell's own
// molar concentration: centred and one-sided second differences for diffusion with the
// cell's own coefficient, first-order upwind differences for advection. The neighbours'
// concentrations enter as sources, fixed for one coupling pass: the discretisation
// records each cell's links to its neighbours once a step, fdm_sources sums them.
#include "tovubk.h"

#include <algorithm>
#include <cmath>

namespace {

// Coordinate of a cell along one axis.
double axis_of(const pt_cell &c, int axis) { return axis == 0 ? c.x : axis == 1 ? c.y : c.z; }

} // namespace

int tovubk::cell_position(int i, int j, int k) const { return (i - 1) * NY * NZ + (j - 1) * NZ + k; }

bool tovubk::outside(const pt_cell &c) const
{
    return c.i < 1 || c.i > NX || c.j < 1 || c.j > NY || c.k < 1 || c.k > NZ;
}

void tovubk::fdm_boundary_setup()
{
    // The inlet's boundary cells copy the first cells' value of every solute that is not
    // held fixed (nor the CO2 a burial entry imposes) at the start of every pass. Within
    // the implicit solve they follow those cells, so nothing crosses that face.
    const pt_burial *entry = burial_entry();
    const bool copies = (OPT_WRI == 1 || OPT_WRI == 3) && OPT_BCINLET == 0;
    inlet_follows.assign(static_cast<std::size_t>(NSOLUTE) + 1, 0);
    for (int m = 1; m <= NSOLUTE && copies; ++m) {
        const bool fixed = static_cast<std::size_t>(m) < bcinlet_flag.size() && bcinlet_flag[m];
        const bool imposed = m == idaq_co2aq && entry && entry->pco2_set;
        inlet_follows[static_cast<std::size_t>(m)] = !fixed && !imposed;
    }
}

bool tovubk::follows(const pt_cell &boundary, int m) const
{
    const bool inlet = OPT_DIR1D == 0 ? boundary.k == 0 : boundary.i == 0;
    return inlet && static_cast<std::size_t>(m) < inlet_follows.size() && inlet_follows[m];
}

void tovubk::fdm_link(int position, const pt_cell &from, double coef, bool diffusive, bool followed)
{
    transport_terms.links.push_back({position, cell_position(from.i, from.j, from.k), coef, diffusive, followed});
}

void tovubk::fdm_centred(int position, const pt_cell &cell, const pt_cell &lower, const pt_cell &upper, int axis)
{
    const double s = axis_of(cell, axis);
    const double hm = s - axis_of(lower, axis);
    const double hp = axis_of(upper, axis) - s;
    const double big_h = (axis_of(upper, axis) - axis_of(lower, axis)) / 2.0;
    pt_transport_terms &t = transport_terms;
    const bool lower_out = outside(lower), upper_out = outside(upper);
    if (!lower_out)
        fdm_link(position, lower, 1.0 / (hm * big_h), true);
    if (!upper_out)
        fdm_link(position, upper, 1.0 / (hp * big_h), true);
    // Behind a closed face the cell ends the model, and its one open face must pass what
    // its neighbour's side of it passes, whatever the distance to the boundary cell: the
    // one-sided term, for the solutes whose boundary cell follows the cell.
    const pt_cell *closed = lower_out != upper_out ? (lower_out ? &lower : &upper) : nullptr;
    bool closes = false;
    for (int m = 1; m <= NSOLUTE && closed && !closes; ++m)
        closes = follows(*closed, m);
    if (!closes)
        closed = nullptr;
    const double open_h = lower_out ? hp : hm;
    if (closed && open_h != big_h)
        fdm_link(position, lower_out ? upper : lower, 1.0 / (open_h * open_h) - 1.0 / (open_h * big_h), true, true);
    const double both = (-1.0 / hm - 1.0 / hp) / big_h;
    for (int m = 1; m <= NSOLUTE; ++m) {
        const double d = cell.solute[m].diff_coef;
        const std::size_t at = t.at(position, m);
        if (!lower_out && !upper_out) {
            t.diffusive_diag[at] += d * both;
            continue;
        }
        const bool ends = closed && follows(*closed, m);
        // Face by face: one to a boundary cell that follows the cell carries nothing, one
        // to a boundary water is an exchange across the model's boundary.
        auto face = [&](const pt_cell &other, double h, bool out) {
            if (out && follows(other, m))
                return;
            const double diag = -d / (h * (ends ? h : big_h));
            t.diffusive_diag[at] += diag;
            if (out) {
                t.boundary_diag[at] += diag;
                t.fixed_diffusive[at] += d * other.solute[m].molar / (h * big_h);
            }
        };
        face(lower, hm, lower_out);
        face(upper, hp, upper_out);
    }
}

void tovubk::fdm_one_sided(int position, const pt_cell &cell, const pt_cell &toward, int axis)
{
    const double h = axis_of(cell, axis) - axis_of(toward, axis);
    const double h2 = h * h;
    pt_transport_terms &t = transport_terms;
    const bool out = outside(toward);
    if (!out)
        fdm_link(position, toward, 1.0 / h2, true);
    for (int m = 1; m <= NSOLUTE; ++m) {
        if (out && follows(toward, m))
            continue;
        const double d = cell.solute[m].diff_coef;
        const std::size_t at = t.at(position, m);
        t.diffusive_diag[at] -= d / h2;
        if (out) {
            t.boundary_diag[at] -= d / h2;
            t.fixed_diffusive[at] += d * toward.solute[m].molar / h2;
        }
    }
}

void tovubk::fdm_upwind(int position, const pt_cell &upstream, const pt_cell *downstream, double v, double h,
                        bool from_lower)
{
    pt_transport_terms &t = transport_terms;
    // The cell's outflow is -out x molar, its inflow from upstream the source.
    const double out = from_lower ? v / h : -(v / h);
    const bool enters = outside(upstream);
    const bool leaves = !downstream || outside(*downstream);
    double sent = out;
    if (enters && !leaves) {
        const pt_cell &cell = *cell_list[static_cast<std::size_t>(position)].cell;
        const double spacing = std::hypot(downstream->x - cell.x, downstream->y - cell.y, downstream->z - cell.z);
        if (spacing > 0.0)
            sent = std::fabs(v) / spacing;
    }
    if (!enters)
        fdm_link(position, upstream, out, false);
    for (int m = 1; m <= NSOLUTE; ++m) {
        const std::size_t at = t.at(position, m);
        if (enters && follows(upstream, m)) {
            // Inflow of the cell's own water: the cell keeps what it sends on, and what it
            // sends on is what its neighbour downstream takes, over their spacing.
            t.boundary_diag[at] += sent;
        } else {
            t.advective_diag[at] -= out;
            if (enters) {
                const double inflow = v * upstream.solute[m].molar / h;
                t.fixed_advective[at] += from_lower ? inflow : -inflow;
            }
        }
        if (leaves)
            t.boundary_diag[at] -= out;
    }
}

void tovubk::fdm_sources(double ahead)
{
    pt_transport_terms &t = transport_terms;
    t.diffusive_source = t.fixed_diffusive;
    t.advective_source = t.fixed_advective;
    const std::size_t width = static_cast<std::size_t>(NSOLUTE) + 1;
    for (const pt_transport_link &l : t.links) {
        const pt_cell_solute *own = cell_list[static_cast<std::size_t>(l.position)].cell->solute.data();
        const pt_cell_solute *from = cell_list[static_cast<std::size_t>(l.neighbour)].cell->solute.data();
        double *source = (l.diffusive ? t.diffusive_source : t.advective_source).data() + t.at(l.position, 0);
        const double *change =
            ahead > 0.0 ? coupling_change.data() + static_cast<std::size_t>(l.neighbour) * width : nullptr;
        const unsigned char *only = l.followed ? inlet_follows.data() : nullptr;
        for (int m = 1; m <= NSOLUTE; ++m) {
            if (only && !only[m])
                continue;
            double c = from[m].molar;
            if (change)
                c = std::clamp(c + ahead * change[m], 0.5 * c, 2.0 * c);
            source[m] += (l.diffusive ? l.coef * own[m].diff_coef : l.coef) * c;
        }
    }
}

void tovubk::fdmx_discretize_diffusive_090616()
{
    if (NX >= 2)
        fdm_one_sided(cell_position(NX, 1, 1), *cell_at(NX, 1, 1), *cell_at(NX - 1, 1, 1), 0);
    for (int i = 1; i <= NX - 1; ++i)
        fdm_centred(cell_position(i, 1, 1), *cell_at(i, 1, 1), *cell_at(i - 1, 1, 1), *cell_at(i + 1, 1, 1), 0);
}

void tovubk::fdmx_discretize_advective_090616()
{
    // The upwind side follows the sign of the velocity; the ghost cell NX+1 feeds a
    // reversed flow.
    for (int i = 1; i <= NX; ++i) {
        const pt_cell &cell = *cell_at(i, 1, 1);
        const double v = cell.flow.vx;
        if (v > 0.0) {
            const pt_cell &up = *cell_at(i - 1, 1, 1);
            fdm_upwind(cell_position(i, 1, 1), up, cell_at(i + 1, 1, 1), v, cell.x - up.x, true);
        } else if (v < 0.0) {
            const pt_cell &up = *cell_at(i + 1, 1, 1);
            fdm_upwind(cell_position(i, 1, 1), up, cell_at(i - 1, 1, 1), v, up.x - cell.x, false);
        }
    }
}

void tovubk::fdmz_discretize_diffusive_091027()
{
    if (NZ >= 2)
        fdm_one_sided(cell_position(1, 1, NZ), *cell_at(1, 1, NZ), *cell_at(1, 1, NZ - 1), 2);
    for (int k = 1; k <= NZ - 1; ++k)
        fdm_centred(cell_position(1, 1, k), *cell_at(1, 1, k), *cell_at(1, 1, k - 1), *cell_at(1, 1, k + 1), 2);
}

void tovubk::fdmz_discretize_advective_091027()
{
    if (OPT_VZ > 0) {
        for (int k = 1; k <= NZ; ++k) {
            const pt_cell &cell = *cell_at(1, 1, k);
            const pt_cell &up = *cell_at(1, 1, k - 1);
            fdm_upwind(cell_position(1, 1, k), up, cell_at(1, 1, k + 1), cell.flow.vz, cell.z - up.z, true);
        }
    } else if (OPT_VZ < 0) {
        for (int k = NZ; k >= 1; --k) {
            const pt_cell &cell = *cell_at(1, 1, k);
            const pt_cell &up = *cell_at(1, 1, k + 1);
            fdm_upwind(cell_position(1, 1, k), up, cell_at(1, 1, k - 1), cell.flow.vz, up.z - cell.z, false);
        }
    } else {
        say("\n\t####  discretize_advective : flow direction unknown.\n");
        simulation_terminate("discretize_advective : flow direction unknown.");
    }
}

void tovubk::fdm2d_discretize_diffusive() { fdm2d_discretize_diffusive_131018(); }

void tovubk::fdm2d_discretize_advective() { fdm2d_discretize_advective_090616(); }

void tovubk::fdm2d_discretize_diffusive_131018()
{
    // Vertical exchange with the ghost layers only where top or bottom waters stand.
    if (NZ >= 2)
        for (int i = 1; i <= NX; ++i) {
            const int top = cell_position(i, 1, NZ), bottom = cell_position(i, 1, 1);
            if (top_water_count > 0)
                fdm_centred(top, *cell_at(i, 1, NZ), *cell_at(i, 1, NZ - 1), *cell_at(i, 1, NZ + 1), 2);
            else
                fdm_one_sided(top, *cell_at(i, 1, NZ), *cell_at(i, 1, NZ - 1), 2);
            if (bottom_water_count > 0)
                fdm_centred(bottom, *cell_at(i, 1, 1), *cell_at(i, 1, 0), *cell_at(i, 1, 2), 2);
            else
                fdm_one_sided(bottom, *cell_at(i, 1, 1), *cell_at(i, 1, 2), 2);
            for (int k = 2; k <= NZ - 1; ++k)
                fdm_centred(cell_position(i, 1, k), *cell_at(i, 1, k), *cell_at(i, 1, k - 1), *cell_at(i, 1, k + 1), 2);
        }
    for (int k = 1; k <= NZ; ++k) {
        if (NX >= 2) {
            fdm_one_sided(cell_position(NX, 1, k), *cell_at(NX, 1, k), *cell_at(NX - 1, 1, k), 0);
            for (int i = 1; i <= NX - 1; ++i)
                fdm_centred(cell_position(i, 1, k), *cell_at(i, 1, k), *cell_at(i - 1, 1, k), *cell_at(i + 1, 1, k), 0);
        } else {
            fdm_one_sided(cell_position(1, 1, k), *cell_at(1, 1, k), *cell_at(0, 1, k), 0);
        }
    }
}

void tovubk::fdm2d_discretize_advective_090616()
{
    for (int i = 1; i <= NX; ++i)
        for (int k = 1; k <= NZ; ++k) {
            const pt_cell &cell = *cell_at(i, 1, k);
            if (cell.flow.vx > 0.0) {
                const pt_cell &up = *cell_at(i - 1, 1, k);
                fdm_upwind(cell_position(i, 1, k), up, cell_at(i + 1, 1, k), cell.flow.vx, cell.x - up.x, true);
            }
        }
    for (int i = 2; i <= NX; ++i)
        for (int k = 1; k <= NZ; ++k) {
            const pt_cell &cell = *cell_at(i, 1, k);
            if (cell.flow.vx < 0.0)
                fdm_upwind(cell_position(i, 1, k), *cell_at(i + 1, 1, k), cell_at(i - 1, 1, k), cell.flow.vx,
                           cell.x - cell_at(i - 1, 1, k)->x, false);
        }
    for (int i = 1; i <= NX; ++i)
        for (int k = 2; k <= NZ; ++k) {
            const pt_cell &cell = *cell_at(i, 1, k);
            if (cell.flow.vz > 0.0) {
                const pt_cell &up = *cell_at(i, 1, k - 1);
                fdm_upwind(cell_position(i, 1, k), up, cell_at(i, 1, k + 1), cell.flow.vz, cell.z - up.z, true);
            }
        }
    for (int i = 1; i <= NX; ++i)
        for (int k = 1; k <= NZ - 1; ++k) {
            const pt_cell &cell = *cell_at(i, 1, k);
            if (cell.flow.vz < 0.0) {
                const pt_cell &up = *cell_at(i, 1, k + 1);
                fdm_upwind(cell_position(i, 1, k), up, cell_at(i, 1, k - 1), cell.flow.vz, up.z - cell.z, false);
            }
        }
}

void tovubk::fdm3d_discretize_diffusive()
{
    // y and z: closed outer faces; x: the ghost plane 0 before the first cells.
    if (NY >= 2)
        for (int k = 1; k <= NZ; ++k)
            for (int i = 1; i <= NX; ++i) {
                fdm_one_sided(cell_position(i, NY, k), *cell_at(i, NY, k), *cell_at(i, NY - 1, k), 1);
                fdm_one_sided(cell_position(i, 1, k), *cell_at(i, 1, k), *cell_at(i, 2, k), 1);
                for (int j = 2; j <= NY - 1; ++j)
                    fdm_centred(cell_position(i, j, k), *cell_at(i, j, k), *cell_at(i, j - 1, k), *cell_at(i, j + 1, k), 1);
            }
    if (NZ >= 2)
        for (int j = 1; j <= NY; ++j)
            for (int i = 1; i <= NX; ++i) {
                fdm_one_sided(cell_position(i, j, NZ), *cell_at(i, j, NZ), *cell_at(i, j, NZ - 1), 2);
                fdm_one_sided(cell_position(i, j, 1), *cell_at(i, j, 1), *cell_at(i, j, 2), 2);
                for (int k = 2; k <= NZ - 1; ++k)
                    fdm_centred(cell_position(i, j, k), *cell_at(i, j, k), *cell_at(i, j, k - 1), *cell_at(i, j, k + 1), 2);
            }
    for (int j = 1; j <= NY; ++j)
        for (int k = 1; k <= NZ; ++k) {
            if (NX >= 2) {
                fdm_one_sided(cell_position(NX, j, k), *cell_at(NX, j, k), *cell_at(NX - 1, j, k), 0);
                for (int i = 1; i <= NX - 1; ++i)
                    fdm_centred(cell_position(i, j, k), *cell_at(i, j, k), *cell_at(i - 1, j, k), *cell_at(i + 1, j, k), 0);
            } else {
                fdm_one_sided(cell_position(1, j, k), *cell_at(1, j, k), *cell_at(0, j, k), 0);
            }
        }
}

void tovubk::fdm3d_discretize_advective()
{
    for (int i = 1; i <= NX; ++i)
        for (int j = 1; j <= NY; ++j)
            for (int k = 1; k <= NZ; ++k) {
                const pt_cell &cell = *cell_at(i, j, k);
                const double v = cell.flow.vx;
                if (v > 0.0) {
                    const pt_cell &up = *cell_at(i - 1, j, k);
                    fdm_upwind(cell_position(i, j, k), up, cell_at(i + 1, j, k), v, cell.x - up.x, true);
                } else if (v < 0.0 && i >= 2) {
                    fdm_upwind(cell_position(i, j, k), *cell_at(i + 1, j, k), cell_at(i - 1, j, k), v,
                               cell.x - cell_at(i - 1, j, k)->x, false);
                }
            }
    for (int i = 1; i <= NX; ++i)
        for (int j = 1; j <= NY; ++j)
            for (int k = 1; k <= NZ; ++k) {
                const pt_cell &cell = *cell_at(i, j, k);
                const double v = cell.flow.vy;
                if (v > 0.0 && j >= 2) {
                    const pt_cell &up = *cell_at(i, j - 1, k);
                    fdm_upwind(cell_position(i, j, k), up, cell_at(i, j + 1, k), v, cell.y - up.y, true);
                } else if (v < 0.0 && j <= NY - 1) {
                    const pt_cell &up = *cell_at(i, j + 1, k);
                    fdm_upwind(cell_position(i, j, k), up, cell_at(i, j - 1, k), v, up.y - cell.y, false);
                }
            }
    for (int i = 1; i <= NX; ++i)
        for (int j = 1; j <= NY; ++j)
            for (int k = 1; k <= NZ; ++k) {
                const pt_cell &cell = *cell_at(i, j, k);
                const double v = cell.flow.vz;
                if (v > 0.0 && k >= 2) {
                    const pt_cell &up = *cell_at(i, j, k - 1);
                    fdm_upwind(cell_position(i, j, k), up, cell_at(i, j, k + 1), v, cell.z - up.z, true);
                } else if (v < 0.0 && k <= NZ - 1) {
                    const pt_cell &up = *cell_at(i, j, k + 1);
                    fdm_upwind(cell_position(i, j, k), up, cell_at(i, j, k - 1), v, up.z - cell.z, false);
                }
            }
}
