// Finite-volume transport terms of every cell and solute, per litre of the cell's bulk
// volume and linear in its own molar concentration. Each face, between two cells or
// between a cell and the water of an open boundary, is counted once: diffusion through
// one conductance made of both sides' coefficients and porosities in series, advection
// of the face's Darcy flux from its upstream side. What a face takes from one cell it
// gives to the other, so the discretisation makes or loses nothing; a face of the outer
// boundary without boundary water passes nothing. The neighbours' concentrations enter
// as sources, fixed for one coupling pass: the faces and each cell's links across them
// are made once a run, each step fills their conductances and flows, and fdm_sources
// sums the links for every pass.
#include "tovubk.h"

#include <cmath>

namespace {

// Coordinate of a cell along one axis.
double axis_of(const pt_cell &c, int axis) { return axis == 0 ? c.x : axis == 1 ? c.y : c.z; }

// Index of a cell along one axis.
int index_of(const pt_cell &c, int axis) { return axis == 0 ? c.i : axis == 1 ? c.j : c.k; }

// Velocity of a cell along one axis.
double velocity_of(const pt_cell &c, int axis) { return axis == 0 ? c.flow.vx : axis == 1 ? c.flow.vy : c.flow.vz; }

} // namespace

int tovubk::cell_position(int i, int j, int k) const { return (i - 1) * NY * NZ + (j - 1) * NZ + k; }

void tovubk::fdm_boundary_setup()
{
    // The inlet's boundary cells copy the first cells' value of every solute that is not
    // held fixed (nor the CO2 a burial entry imposes) at the start of every pass. Within
    // the implicit solve they follow those cells, so no such solute diffuses across that
    // face, and water flowing in brings the first cell's own concentration.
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

double tovubk::fdm_width(const pt_cell &c, int axis) const
{
    const pt_node &n = nodes[c.i][c.j][c.k];
    switch (axis) {
    case 0:
        return nodes[c.i + 1][c.j][c.k].x - n.x;
    case 1:
        return nodes[c.i][c.j + 1][c.k].y - n.y;
    default:
        return nodes[c.i][c.j][c.k + 1].z - n.z;
    }
}

double tovubk::fdm_face_area(const pt_cell &c, int axis, bool upper) const
{
    // The face lies on the nodes of the cell's lower corner, or of its neighbour's above.
    const int i = c.i + (upper && axis == 0 ? 1 : 0);
    const int j = c.j + (upper && axis == 1 ? 1 : 0);
    const int k = c.k + (upper && axis == 2 ? 1 : 0);
    const pt_node &n = nodes[i][j][k];
    switch (axis) {
    case 0:
        return (nodes[i][j + 1][k].y - n.y) * (nodes[i][j][k + 1].z - n.z);
    case 1:
        return (nodes[i + 1][j][k].x - n.x) * (nodes[i][j][k + 1].z - n.z);
    default:
        return (nodes[i + 1][j][k].x - n.x) * (nodes[i][j + 1][k].y - n.y);
    }
}

void tovubk::fdm_open(const pt_cell &cell)
{
    pt_transport_terms &t = transport_terms;
    const int p = cell_position(cell.i, cell.j, cell.k);
    if (t.is_open[static_cast<std::size_t>(p)])
        return;
    t.is_open[static_cast<std::size_t>(p)] = 1;
    t.open_cells.push_back(p);
}

int tovubk::fdm_stride(int axis) const { return axis == 0 ? NY * NZ : axis == 1 ? NZ : 1; }

void tovubk::fdm_build_faces()
{
    // The grid does not move within a run: its faces and links are made once.
    pt_transport_terms &t = transport_terms;
    if (!t.first_link.empty())
        return;
    const std::size_t width = static_cast<std::size_t>(NSOLUTE) + 1;
    const int count[3] = {NX, NY, NZ};
    t.faces.clear();
    for (std::size_t p = 1; p < cell_list.size(); ++p) {
        const pt_cell &a = *cell_list[p].cell;
        for (int axis = 0; axis < 3; ++axis) {
            if (index_of(a, axis) >= count[axis])
                continue;
            const std::size_t q = p + static_cast<std::size_t>(fdm_stride(axis));
            const pt_cell &b = *cell_list[q].cell;
            // Each side's share of the distance between the centres, by its width.
            const double wa = fdm_width(a, axis), wb = fdm_width(b, axis);
            const double d = axis_of(b, axis) - axis_of(a, axis);
            const double area = fdm_face_area(a, axis, true);
            if (!(d > 0.0 && area > 0.0 && a.vol.bulk > 0.0 && b.vol.bulk > 0.0))
                continue;
            const double to_a = wa > 0.0 && wb > 0.0 ? d * wa / (wa + wb) : 0.5 * d;
            t.faces.push_back(
                {static_cast<int>(p), static_cast<int>(q), axis, area, to_a, d - to_a, t.faces.size() * width});
        }
    }
    t.link_coef.assign(t.faces.size() * width, 0.0);
    // Two links a face, grouped by cell.
    t.first_link.assign(cell_list.size() + 1, 0);
    for (const pt_transport_face &f : t.faces) {
        ++t.first_link[static_cast<std::size_t>(f.a) + 1];
        ++t.first_link[static_cast<std::size_t>(f.b) + 1];
    }
    for (std::size_t p = 1; p < t.first_link.size(); ++p)
        t.first_link[p] += t.first_link[p - 1];
    t.links.resize(t.first_link.back());
    std::vector<std::size_t> fill(t.first_link.begin(), t.first_link.end() - 1);
    for (std::size_t i = 0; i < t.faces.size(); ++i) {
        const pt_transport_face &f = t.faces[i];
        const pt_cell &a = *cell_list[static_cast<std::size_t>(f.a)].cell;
        const pt_cell &b = *cell_list[static_cast<std::size_t>(f.b)].cell;
        t.links[fill[static_cast<std::size_t>(f.a)]++] = {f.b, b.solute.data(), f.coefs, 1.0 / a.vol.bulk, 0.0, i,
                                                          true};
        t.links[fill[static_cast<std::size_t>(f.b)]++] = {f.a, a.solute.data(), f.coefs, 1.0 / b.vol.bulk, 0.0, i,
                                                          false};
    }
}

void tovubk::fdm_diffusive_faces()
{
    // The two cells in series: each one's share of the distance between their centres
    // through its own porosity and diffusion coefficient (a harmonic mean).
    fdm_build_faces();
    pt_transport_terms &t = transport_terms;
    for (const pt_transport_face &f : t.faces) {
        const pt_cell &a = *cell_list[static_cast<std::size_t>(f.a)].cell;
        const pt_cell &b = *cell_list[static_cast<std::size_t>(f.b)].cell;
        double *conductance = t.link_coef.data() + f.coefs;
        double *diag_a = t.diffusive_diag.data() + t.at(f.a, 0);
        double *diag_b = t.diffusive_diag.data() + t.at(f.b, 0);
        const double ra = f.to_a / a.sed.porosity, rb = f.to_b / b.sed.porosity;
        const double inverse_a = 1.0 / a.vol.bulk, inverse_b = 1.0 / b.vol.bulk;
        for (int m = 1; m <= NSOLUTE; ++m) {
            const double resistance = ra / a.solute[m].diff_coef + rb / b.solute[m].diff_coef;
            double c = f.area / resistance; // cm3/s; 0 where a side passes nothing
            if (!(resistance > 0.0) || !std::isfinite(c))
                c = 0.0;
            conductance[m] = c;
            diag_a[m] -= c * inverse_a;
            diag_b[m] -= c * inverse_b;
        }
    }
}

void tovubk::fdm_diffusive_boundary(const pt_cell &cell, const pt_cell &boundary, int axis)
{
    // The boundary water stands at its cell's centre; the cell's own porosity and
    // coefficient carry the whole distance.
    const double d = std::fabs(axis_of(cell, axis) - axis_of(boundary, axis));
    const double area = fdm_face_area(cell, axis, index_of(boundary, axis) > index_of(cell, axis));
    const double v = cell.vol.bulk;
    if (!(d > 0.0 && area > 0.0 && v > 0.0))
        return;
    pt_transport_terms &t = transport_terms;
    const std::size_t base = t.at(cell_position(cell.i, cell.j, cell.k), 0);
    for (int m = 1; m <= NSOLUTE; ++m) {
        if (follows(boundary, m))
            continue;
        const double g = area * cell.sed.porosity * cell.solute[m].diff_coef / (d * v);
        const std::size_t at = base + static_cast<std::size_t>(m);
        t.diffusive_diag[at] -= g;
        t.boundary_diag[at] -= g;
        t.fixed_diffusive[at] += g * boundary.solute[m].molar;
    }
    fdm_open(cell);
}

bool tovubk::fdm_pressure_flow(int axis) const
{
    // A solved pressure field along the axis; otherwise the cells' prescribed velocities.
    if (OPT_SIMTYPE == simtype_2d || OPT_SIMTYPE == simtype_3d)
        return true;
    return OPT_SIMTYPE == simtype_1d && OPT_P1D == 1 && (OPT_DIR1D == 1 ? axis == 0 : OPT_DIR1D == 0 && axis == 2);
}

double tovubk::fdm_face_flux(const pt_cell &a, const pt_cell &b, int axis) const
{
    // Darcy flux from a to b (cm/s): the pressure difference over the solve's spacing with
    // the mean of the two permeabilities the solve took, or the mean of the two cells'.
    if (fdm_pressure_flow(axis)) {
        const double h = pv_spacing(axis);
        auto conductivity = [](const pt_cell &c) {
            return c.wat.viscosity_kin > 0.0 ? c.sed.permeability_flow / c.wat.viscosity_kin : 0.0;
        };
        return h != 0.0 ? 0.5 * (conductivity(a) + conductivity(b)) * (a.flow.pressure - b.flow.pressure) / h : 0.0;
    }
    return 0.5 * (a.sed.porosity * velocity_of(a, axis) + b.sed.porosity * velocity_of(b, axis));
}

void tovubk::fdm_upwind_boundary(const pt_cell &cell, const pt_cell &boundary, double inflow)
{
    // `inflow` (cm3/s) enters the cell from the boundary water, or leaves it when negative.
    const double v = cell.vol.bulk;
    if (inflow == 0.0 || !(v > 0.0))
        return;
    pt_transport_terms &t = transport_terms;
    const double g = std::fabs(inflow) / v;
    const std::size_t base = t.at(cell_position(cell.i, cell.j, cell.k), 0);
    for (int m = 1; m <= NSOLUTE; ++m) {
        const std::size_t at = base + static_cast<std::size_t>(m);
        if (inflow < 0.0) {
            t.advective_diag[at] -= g;
            t.boundary_diag[at] -= g;
        } else if (follows(boundary, m)) {
            // The cell's own water comes in.
            t.advective_diag[at] += g;
            t.boundary_diag[at] += g;
        } else {
            t.fixed_advective[at] += g * boundary.solute[m].molar;
        }
    }
    fdm_open(cell);
}

void tovubk::fdm_advective_grid(int line)
{
    // The faces between the model's cells first, each with the upstream cell's value;
    // each cell's net outflow through them.
    fdm_build_faces();
    pt_transport_terms &t = transport_terms;
    std::vector<double> &out = t.outflow;
    out.assign(cell_list.size(), 0.0);
    for (pt_transport_face &f : t.faces) {
        const pt_cell &a = *cell_list[static_cast<std::size_t>(f.a)].cell;
        const pt_cell &b = *cell_list[static_cast<std::size_t>(f.b)].cell;
        const double flow = fdm_face_flux(a, b, f.axis) * f.area;
        if (flow == 0.0 || !std::isfinite(flow))
            continue;
        out[static_cast<std::size_t>(f.a)] += flow;
        out[static_cast<std::size_t>(f.b)] -= flow;
        const int up = flow > 0.0 ? f.a : f.b;
        const double v = std::fabs(flow);
        double *diag = t.advective_diag.data() + t.at(up, 0);
        const double loss = v / cell_list[static_cast<std::size_t>(up)].cell->vol.bulk;
        for (int m = 1; m <= NSOLUTE; ++m)
            diag[m] -= loss;
        (flow > 0.0 ? f.into_b : f.into_a) += v;
    }
    t.flows_linked = false;
    // The inlet and outlet faces bring in what the first and last cells of each line pass
    // on through their other faces; the other outer faces are closed.
    const int count[3] = {NX, NY, NZ};
    if (count[line] < 2)
        return;
    for (std::size_t p = 1; p < cell_list.size(); ++p) {
        const pt_cell &cell = *cell_list[p].cell;
        const int n = index_of(cell, line);
        if (n != 1 && n != count[line])
            continue;
        const int step = n == 1 ? -1 : 1;
        const pt_cell *boundary =
            cell_at(cell.i + (line == 0 ? step : 0), cell.j + (line == 1 ? step : 0), cell.k + (line == 2 ? step : 0));
        if (boundary)
            fdm_upwind_boundary(cell, *boundary, out[p]);
    }
}

void tovubk::fdm_sources()
{
    pt_transport_terms &t = transport_terms;
    fdm_build_faces();
    if (!t.flows_linked) {
        for (pt_transport_link &l : t.links) {
            const pt_transport_face &f = t.faces[l.face];
            l.inflow = (l.into_a ? f.into_a : f.into_b) * l.inverse_volume;
        }
        t.flows_linked = true;
    }
    const std::size_t width = static_cast<std::size_t>(NSOLUTE) + 1;
    const double *coefs = t.link_coef.data();
    for (std::size_t p = 1; p < cell_list.size(); ++p) {
        const std::size_t base = p * width;
        const bool open = t.is_open[p] != 0;
        const pt_transport_link *first = t.links.data() + t.first_link[p];
        const pt_transport_link *last = t.links.data() + t.first_link[p + 1];
        for (int m = 1; m <= NSOLUTE; ++m) {
            const std::size_t at = base + static_cast<std::size_t>(m);
            double diffusive = open ? t.fixed_diffusive[at] : 0.0;
            double advective = open ? t.fixed_advective[at] : 0.0;
            for (const pt_transport_link *l = first; l != last; ++l) {
                const double c = l->from[m].molar;
                diffusive += coefs[l->coefs + static_cast<std::size_t>(m)] * l->inverse_volume * c;
                advective += l->inflow * c;
            }
            t.diffusive_source[at] = diffusive;
            t.advective_source[at] = advective;
        }
    }
}

void tovubk::fdmx_discretize_diffusive_090616()
{
    fdm_diffusive_faces();
    fdm_diffusive_boundary(*cell_at(1, 1, 1), *cell_at(0, 1, 1), 0);
}

void tovubk::fdmx_discretize_advective_090616() { fdm_advective_grid(0); }

void tovubk::fdmz_discretize_diffusive_091027()
{
    fdm_diffusive_faces();
    fdm_diffusive_boundary(*cell_at(1, 1, 1), *cell_at(1, 1, 0), 2);
}

void tovubk::fdmz_discretize_advective_091027()
{
    // The setting names the column's inflow side; each face's own flux gives its upstream.
    if (OPT_VZ == 0) {
        say("\n\t####  discretize_advective : flow direction unknown.\n");
        simulation_terminate("discretize_advective : flow direction unknown.");
    }
    fdm_advective_grid(2);
}

void tovubk::fdm2d_discretize_diffusive() { fdm2d_discretize_diffusive_131018(); }

void tovubk::fdm2d_discretize_advective() { fdm2d_discretize_advective_090616(); }

void tovubk::fdm2d_discretize_diffusive_131018()
{
    fdm_diffusive_faces();
    // Vertical exchange with the ghost layers only where top or bottom waters stand.
    for (int i = 1; i <= NX; ++i) {
        if (NZ >= 2 && top_water_count > 0)
            fdm_diffusive_boundary(*cell_at(i, 1, NZ), *cell_at(i, 1, NZ + 1), 2);
        if (NZ >= 2 && bottom_water_count > 0)
            fdm_diffusive_boundary(*cell_at(i, 1, 1), *cell_at(i, 1, 0), 2);
    }
    for (int k = 1; k <= NZ; ++k)
        fdm_diffusive_boundary(*cell_at(1, 1, k), *cell_at(0, 1, k), 0);
}

void tovubk::fdm2d_discretize_advective_090616() { fdm_advective_grid(0); }

void tovubk::fdm3d_discretize_diffusive()
{
    // y and z: closed outer faces; x: the ghost plane 0 before the first cells.
    fdm_diffusive_faces();
    for (int j = 1; j <= NY; ++j)
        for (int k = 1; k <= NZ; ++k)
            fdm_diffusive_boundary(*cell_at(1, j, k), *cell_at(0, j, k), 0);
}

void tovubk::fdm3d_discretize_advective() { fdm_advective_grid(0); }
