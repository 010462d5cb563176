// Finite-volume transport terms of every cell and solute, per litre of the cell's bulk
// volume and linear in its own molar concentration. The faces that pass anything are made
// once a run: between two model cells, and between a cell and the water of an open
// boundary (the inlet, the outlet, a grid's top or bottom where such water stands); a
// closed outer face is no face, and where the inlet is is decided there. The open faces
// of one side of the model form a patch, which holds what stands across them, solute by
// solute. Each step gives a face its diffusive conductances (both sides' porosity and
// diffusion coefficient in series) and its water (the Darcy flux between cells; across an
// open face what its cell passes on through its others). One function, fdm_coefs, gives
// a face's flux of a solute as its coefficients on its two sides and a constant part: the
// cells' terms here, the coupling's correction, the exchange the closure counts and the
// reported terms all take it from there, so what a face takes from one side it gives to
// the other or to the boundary water.
#include "sim_transport.h"

#include "sim_options.h"

#include <cmath>

namespace {

// Coordinate of a cell along one axis.
double axis_of(const pt_cell &c, int axis) { return axis == 0 ? c.x : axis == 1 ? c.y : c.z; }

// Index of a cell along one axis.
int index_of(const pt_cell &c, int axis) { return axis == 0 ? c.i : axis == 1 ? c.j : c.k; }

// Velocity of a cell along one axis.
double velocity_of(const pt_cell &c, int axis) { return axis == 0 ? c.flow.vx : axis == 1 ? c.flow.vy : c.flow.vz; }

} // namespace

int sim_transport::inlet_axis() const { return OPT_DIR1D == 0 ? 2 : 0; }

void sim_transport::for_each_inlet(const std::function<void(pt_cell &boundary, pt_cell &first)> &visit)
{
    // The row k = 0 below a vertical model, the column i = 0 before any other.
    if (inlet_axis() == 2) {
        for (int i = 1; i <= NX; ++i)
            for (int j = 1; j <= NY; ++j)
                if (pt_cell *boundary = cell_at(i, j, 0), *first = cell_at(i, j, 1); boundary && first)
                    visit(*boundary, *first);
        return;
    }
    for (int j = 1; j <= NY; ++j)
        for (int k = 1; k <= NZ; ++k)
            if (pt_cell *boundary = cell_at(0, j, k), *first = cell_at(1, j, k); boundary && first)
                visit(*boundary, *first);
}

bool sim_transport::inlet_copies(int m) const
{
    // Every solute that is not held fixed, nor the CO2 a burial entry imposes.
    if (OPT_BCINLET != 0)
        return false;
    const pt_burial *entry = burial_entry();
    const bool fixed = static_cast<std::size_t>(m) < bcinlet_flag.size() && bcinlet_flag[m];
    const bool imposed = m == idaq_co2aq && entry && entry->pco2_set;
    return !fixed && !imposed;
}

void sim_transport::fdm_boundary_setup()
{
    // Where the boundary waters are written every pass, the inlet's boundary cells copy
    // the first cells' value of the solutes inlet_copies names. Within the implicit solve
    // they follow those cells, so no such solute diffuses across that face, and water
    // flowing in brings the first cell's own concentration.
    const bool each_pass = OPT_WRI == 1 || OPT_WRI == 3;
    inlet_follows.assign(static_cast<std::size_t>(NSOLUTE) + 1, 0);
    for (int m = 1; m <= NSOLUTE && each_pass; ++m)
        inlet_follows[static_cast<std::size_t>(m)] = inlet_copies(m);
    // Each patch's condition, solute by solute: beyond the outlet stands the water that a
    // flow turning back brings; top and bottom hold their boundary waters.
    for (pt_boundary_patch &patch : patches) {
        patch.condition.assign(static_cast<std::size_t>(NSOLUTE) + 1, pt_patch_condition::boundary_water);
        for (int m = 1; m <= NSOLUTE; ++m) {
            pt_patch_condition &c = patch.condition[static_cast<std::size_t>(m)];
            if (patch.kind == pt_face_kind::inlet && inlet_follows[static_cast<std::size_t>(m)])
                c = pt_patch_condition::follows;
            else if (patch.kind == pt_face_kind::outlet)
                c = pt_patch_condition::outflow;
        }
    }
}

bool sim_transport::fdm_follows(const pt_transport_face &f, int m) const
{
    if (f.patch < 0)
        return false;
    const std::vector<pt_patch_condition> &c = patches[static_cast<std::size_t>(f.patch)].condition;
    return static_cast<std::size_t>(m) < c.size() && c[static_cast<std::size_t>(m)] == pt_patch_condition::follows;
}

double sim_transport::fdm_width(const pt_cell &c, int axis) const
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

double sim_transport::fdm_face_area(const pt_cell &c, int axis, bool upper) const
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

int sim_transport::fdm_stride(int axis) const { return axis == 0 ? NY * NZ : axis == 1 ? NZ : 1; }

void sim_transport::fdm_build_faces(int kind)
{
    // The grid does not move within a run: its faces and links are made once.
    pt_transport_terms &t = transport_terms;
    if (!t.first_link.empty())
        return;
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
            pt_transport_face f;
            f.a = static_cast<int>(p);
            f.b = static_cast<int>(q);
            f.axis = axis;
            f.area = area;
            f.to_a = to_a;
            f.to_b = d - to_a;
            t.faces.push_back(f);
        }
    }
    fdm_build_open_faces(kind);
    const std::size_t width = static_cast<std::size_t>(NSOLUTE) + 1;
    for (std::size_t i = 0; i < t.faces.size(); ++i)
        t.faces[i].coefs = i * width;
    t.conductance.assign(t.faces.size() * width, 0.0);
    fdm_build_links();
}

void sim_transport::fdm_build_open_faces(int kind)
{
    // Along the inlet's axis every line of cells has its inlet face, which diffuses and
    // passes water, and its outlet face, which passes water only. A grid's top and bottom
    // rows diffuse with the waters that stand there. Every other outer face is closed.
    pt_transport_terms &t = transport_terms;
    const int line = inlet_axis();
    const int count[3] = {NX, NY, NZ};
    t.line_faces.assign(cell_list.size(), 0);
    patches.clear();
    auto patch_of = [this](pt_face_kind face_kind) {
        for (std::size_t i = 0; i < patches.size(); ++i)
            if (patches[i].kind == face_kind)
                return static_cast<int>(i);
        patches.push_back({face_kind, {}, {}});
        return static_cast<int>(patches.size()) - 1;
    };
    auto open = [&](std::size_t p, int axis, int step, pt_face_kind face_kind, bool diffuses, bool advects) {
        pt_cell &cell = *cell_list[p].cell;
        pt_cell *outer =
            cell_at(cell.i + (axis == 0 ? step : 0), cell.j + (axis == 1 ? step : 0), cell.k + (axis == 2 ? step : 0));
        if (!outer || !(cell.vol.bulk > 0.0))
            return;
        pt_transport_face f;
        f.a = static_cast<int>(p);
        f.outer = outer;
        f.axis = axis;
        f.kind = face_kind;
        f.area = fdm_face_area(cell, axis, step > 0);
        // The boundary water stands at its cell's centre.
        f.to_a = std::fabs(axis_of(*outer, axis) - axis_of(cell, axis));
        f.diffuses = diffuses && f.to_a > 0.0;
        f.advects = advects;
        if (!(f.area > 0.0) || !(f.diffuses || f.advects))
            return;
        f.patch = patch_of(face_kind);
        patches[static_cast<std::size_t>(f.patch)].faces.push_back(t.faces.size());
        t.faces.push_back(f);
        if (advects)
            ++t.line_faces[p];
    };
    for (std::size_t p = 1; p < cell_list.size(); ++p) {
        const pt_cell &cell = *cell_list[p].cell;
        const int n = index_of(cell, line);
        if (n == 1)
            open(p, line, -1, pt_face_kind::inlet, true, true);
        if (n == count[line])
            open(p, line, 1, pt_face_kind::outlet, false, true);
        if (kind == coupling_2d && NZ >= 2 && cell.k == NZ && top_water_count > 0)
            open(p, 2, 1, pt_face_kind::top, true, false);
        if (kind == coupling_2d && NZ >= 2 && cell.k == 1 && bottom_water_count > 0)
            open(p, 2, -1, pt_face_kind::bottom, true, false);
    }
}

void sim_transport::fdm_build_links()
{
    // Two links a face between cells, grouped by cell; an open face has none, as the
    // boundary water stays as it is through the step.
    pt_transport_terms &t = transport_terms;
    t.first_link.assign(cell_list.size() + 1, 0);
    for (const pt_transport_face &f : t.faces)
        if (f.b != 0) {
            ++t.first_link[static_cast<std::size_t>(f.a) + 1];
            ++t.first_link[static_cast<std::size_t>(f.b) + 1];
        }
    for (std::size_t p = 1; p < t.first_link.size(); ++p)
        t.first_link[p] += t.first_link[p - 1];
    t.links.resize(t.first_link.back());
    t.link_face.resize(t.first_link.back());
    std::vector<std::size_t> fill(t.first_link.begin(), t.first_link.end() - 1);
    for (std::size_t i = 0; i < t.faces.size(); ++i) {
        const pt_transport_face &f = t.faces[i];
        if (f.b == 0)
            continue;
        const pt_cell &a = *cell_list[static_cast<std::size_t>(f.a)].cell;
        const pt_cell &b = *cell_list[static_cast<std::size_t>(f.b)].cell;
        const double *g = t.conductance.data() + f.coefs;
        const std::size_t la = fill[static_cast<std::size_t>(f.a)]++, lb = fill[static_cast<std::size_t>(f.b)]++;
        t.links[la] = {b.solute.data(), g, 1.0 / a.vol.bulk, 0.0};
        t.links[lb] = {a.solute.data(), g, 1.0 / b.vol.bulk, 0.0};
        t.link_face[la] = t.link_face[lb] = i;
    }
}

pt_face_coefs sim_transport::fdm_coefs(const pt_transport_face &f, int m) const
{
    // Diffusion through the face's conductance, and its water with the upstream side's
    // value. Solute 0 has no conductance: its flux is the water's part alone.
    const double g = transport_terms.conductance[f.coefs + static_cast<std::size_t>(m)];
    const bool from_a = f.flow > 0.0;
    pt_face_coefs c{{g, from_a ? f.flow : 0.0}, {-g, from_a ? 0.0 : f.flow}, {}};
    if (f.b != 0)
        return c;
    // Across an open face: the water that follows the cell is the cell's own; any other
    // stands through the step.
    if (fdm_follows(f, m)) {
        c.a.diffusive += c.b.diffusive;
        c.a.advective += c.b.advective;
    } else {
        const double outside = f.outer->solute[m].molar;
        c.constant = {c.b.diffusive * outside, c.b.advective * outside};
    }
    c.b = {};
    return c;
}

pt_face_flux sim_transport::fdm_flux_now(const pt_transport_face &f, int m) const
{
    const pt_face_coefs c = fdm_coefs(f, m);
    const double a = cell_list[static_cast<std::size_t>(f.a)].cell->solute[m].molar;
    const double b = f.b != 0 ? cell_list[static_cast<std::size_t>(f.b)].cell->solute[m].molar : 0.0;
    return {c.a.diffusive * a + c.b.diffusive * b + c.constant.diffusive,
            c.a.advective * a + c.b.advective * b + c.constant.advective};
}

void sim_transport::fdm_diffusive_faces()
{
    // Between cells the two sides in series: each one's share of the distance between
    // their centres through its own porosity and diffusion coefficient (a harmonic mean).
    // Across an open face the cell's own carry the whole distance.
    pt_transport_terms &t = transport_terms;
    for (const pt_transport_face &f : t.faces) {
        if (!f.diffuses)
            continue;
        const pt_cell &a = *cell_list[static_cast<std::size_t>(f.a)].cell;
        const pt_cell *b = f.b != 0 ? cell_list[static_cast<std::size_t>(f.b)].cell : nullptr;
        double *g = t.conductance.data() + f.coefs;
        const double ra = f.to_a / a.sed.porosity, rb = b ? f.to_b / b->sed.porosity : 0.0;
        for (int m = 1; m <= NSOLUTE; ++m) {
            const double resistance = ra / a.solute[m].diff_coef + (b ? rb / b->solute[m].diff_coef : 0.0);
            const double c = f.area / resistance; // cm3/s; 0 where a side passes nothing
            g[m] = resistance > 0.0 && std::isfinite(c) ? c : 0.0;
        }
    }
    fdm_cell_terms(t.diffusive_diag, t.fixed_diffusive, &pt_face_flux::diffusive);
}

bool sim_transport::fdm_pressure_flow(int axis) const
{
    // A solved pressure field along the axis; otherwise the cells' prescribed velocities.
    if (OPT_SIMTYPE == simtype_2d || OPT_SIMTYPE == simtype_3d)
        return true;
    return OPT_SIMTYPE == simtype_1d && OPT_P1D == 1 && (OPT_DIR1D == 1 ? axis == 0 : OPT_DIR1D == 0 && axis == 2);
}

double sim_transport::fdm_darcy(const pt_cell &a, const pt_cell &b, int axis) const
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

void sim_transport::fdm_advective_faces()
{
    // The faces between cells pass their Darcy flux; each cell's net outflow through them.
    pt_transport_terms &t = transport_terms;
    std::vector<double> &out = t.outflow;
    out.assign(cell_list.size(), 0.0);
    for (pt_transport_face &f : t.faces) {
        if (f.b == 0)
            continue;
        const pt_cell &a = *cell_list[static_cast<std::size_t>(f.a)].cell;
        const pt_cell &b = *cell_list[static_cast<std::size_t>(f.b)].cell;
        const double flow = fdm_darcy(a, b, f.axis) * f.area;
        f.flow = std::isfinite(flow) ? flow : 0.0;
        out[static_cast<std::size_t>(f.a)] += f.flow;
        out[static_cast<std::size_t>(f.b)] -= f.flow;
    }
    // An open face along the line brings in what its cell passes on through its other
    // faces. A cell with both, a line one cell long, takes in its own Darcy flux at the
    // inlet and passes on at the outlet what that and its other faces leave.
    for (pt_transport_face &f : t.faces) {
        if (f.b != 0 || !f.advects)
            continue;
        const std::size_t p = static_cast<std::size_t>(f.a);
        const pt_cell &cell = *cell_list[p].cell;
        const double own = cell.sed.porosity * velocity_of(cell, f.axis) * f.area;
        double inflow = out[p];
        if (t.line_faces[p] >= 2)
            inflow = f.kind == pt_face_kind::inlet ? own : out[p] - own;
        f.flow = std::isfinite(inflow) ? -inflow : 0.0;
    }
    fdm_cell_terms(t.advective_diag, t.fixed_advective, &pt_face_flux::advective);
    // The water each link brings from its neighbour, per mol/L of it.
    for (std::size_t p = 1; p < cell_list.size(); ++p)
        for (std::size_t i = t.first_link[p]; i < t.first_link[p + 1]; ++i) {
            const pt_transport_face &f = t.faces[t.link_face[i]];
            pt_transport_link &l = t.links[i];
            const bool side_a = static_cast<std::size_t>(f.a) == p;
            const pt_face_coefs water = fdm_coefs(f, 0);
            l.inflow = (side_a ? -water.b.advective : water.a.advective) * l.inverse_volume;
        }
}

void sim_transport::fdm_cell_terms(std::vector<double> &diag, std::vector<double> &fixed, double pt_face_flux::*part)
{
    // Each face's flux, linear in its two sides: a cell's diagonal is the coefficient of
    // its own value; an open face's fixed part is its constant. Into a the flux's
    // negative, into b the flux itself. The water's part is alike for every solute
    // between cells.
    const pt_transport_terms &t = transport_terms;
    const bool water = part == &pt_face_flux::advective;
    for (const pt_transport_face &f : t.faces) {
        double *da = diag.data() + t.at(f.a, 0);
        const double va = 1.0 / cell_list[static_cast<std::size_t>(f.a)].cell->vol.bulk;
        if (f.b == 0) {
            double *xa = fixed.data() + t.at(f.a, 0);
            for (int m = 1; m <= NSOLUTE; ++m) {
                const pt_face_coefs c = fdm_coefs(f, m);
                da[m] -= c.a.*part * va;
                xa[m] -= c.constant.*part * va;
            }
            continue;
        }
        double *db = diag.data() + t.at(f.b, 0);
        const double vb = 1.0 / cell_list[static_cast<std::size_t>(f.b)].cell->vol.bulk;
        if (water) {
            const pt_face_coefs c = fdm_coefs(f, 0);
            const double from_a = c.a.advective * va;
            const double from_b = c.b.advective * vb;
            for (int m = 1; m <= NSOLUTE; ++m) {
                da[m] -= from_a;
                db[m] += from_b;
            }
            continue;
        }
        for (int m = 1; m <= NSOLUTE; ++m) {
            const pt_face_coefs c = fdm_coefs(f, m);
            da[m] -= c.a.*part * va;
            db[m] += c.b.*part * vb;
        }
    }
}

void sim_transport::fdm_sources()
{
    // The fixed parts and each link's neighbour: by the flux's form the diffusive share of
    // a link is the face's conductance, on both sides.
    pt_transport_terms &t = transport_terms;
    const std::size_t width = static_cast<std::size_t>(NSOLUTE) + 1;
    for (std::size_t p = 1; p < cell_list.size(); ++p) {
        const std::size_t base = p * width;
        const pt_transport_link *first = t.links.data() + t.first_link[p];
        const pt_transport_link *last = t.links.data() + t.first_link[p + 1];
        for (int m = 1; m <= NSOLUTE; ++m) {
            const std::size_t at = base + static_cast<std::size_t>(m);
            double diffusive = t.fixed_diffusive[at];
            double advective = t.fixed_advective[at];
            for (const pt_transport_link *l = first; l != last; ++l) {
                const double c = l->from[m].molar;
                diffusive += l->conductance[m] * l->inverse_volume * c;
                advective += l->inflow * c;
            }
            t.diffusive_source[at] = diffusive;
            t.advective_source[at] = advective;
        }
    }
}

void sim_transport::fdmx_discretize_diffusive_090616()
{
    fdm_build_faces(coupling_1dx);
    fdm_diffusive_faces();
}

void sim_transport::fdmx_discretize_advective_090616()
{
    fdm_build_faces(coupling_1dx);
    fdm_advective_faces();
}

void sim_transport::fdmz_discretize_diffusive_091027()
{
    fdm_build_faces(coupling_1dz);
    fdm_diffusive_faces();
}

void sim_transport::fdmz_discretize_advective_091027()
{
    // The setting names the column's inflow side; each face's own flux gives its upstream.
    if (OPT_VZ == 0) {
        terminate("discretize_advective : flow direction unknown.");
    }
    fdm_build_faces(coupling_1dz);
    fdm_advective_faces();
}

void sim_transport::fdm2d_discretize_diffusive() { fdm2d_discretize_diffusive_131018(); }

void sim_transport::fdm2d_discretize_advective() { fdm2d_discretize_advective_090616(); }

void sim_transport::fdm2d_discretize_diffusive_131018()
{
    fdm_build_faces(coupling_2d);
    fdm_diffusive_faces();
}

void sim_transport::fdm2d_discretize_advective_090616()
{
    fdm_build_faces(coupling_2d);
    fdm_advective_faces();
}

void sim_transport::fdm3d_discretize_diffusive()
{
    fdm_build_faces(coupling_3d);
    fdm_diffusive_faces();
}

void sim_transport::fdm3d_discretize_advective()
{
    fdm_build_faces(coupling_3d);
    fdm_advective_faces();
}
