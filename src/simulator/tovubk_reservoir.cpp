// Spatial domains: the one-dimensional column (vertical, numbered from the top) and row
// (horizontal, numbered from the inlet) built from the lithology list, and the two- or
// three-dimensional grid model read from a grid file with its per-cell data sets.
#include "tovubk.h"

#include "sim_text.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <limits>

#include <sys/resource.h>

namespace {

// Cell counts beyond this would only exhaust memory.
constexpr long long cells_limit = 100000;

constexpr double megabyte = 1024.0 * 1024.0;

// A field of a /proc file in kB ("MemAvailable", "VmData"), in bytes; -1 when absent.
double proc_bytes(const char *file, const char *key)
{
    std::ifstream in(file);
    const std::string prefix = std::string(key) + ":";
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0)
            return std::strtod(line.c_str() + prefix.size(), nullptr) * 1024.0;
    return -1.0;
}

// The memory a run may still take, and what sets it: the system's available memory, or
// what an address-space or data limit leaves of itself beyond what the process holds.
struct memory_room
{
    double bytes = std::numeric_limits<double>::infinity();
    const char *what = "THE MEMORY AVAILABLE IS";
};

memory_room memory_room_now()
{
    memory_room room;
    const double available = proc_bytes("/proc/meminfo", "MemAvailable");
    if (available >= 0.0)
        room.bytes = available;
    struct limit
    {
        int resource;
        const char *held; // the /proc/self/status field of what the limit counts
        const char *what;
    };
    static const limit limits[] = {{RLIMIT_AS, "VmSize", "THE ADDRESS-SPACE LIMIT LEAVES"},
                                   {RLIMIT_DATA, "VmData", "THE DATA LIMIT LEAVES"}};
    for (const limit &l : limits) {
        rlimit value{};
        if (getrlimit(l.resource, &value) != 0 || value.rlim_cur == RLIM_INFINITY)
            continue;
        const double left =
            static_cast<double>(value.rlim_cur) - std::max(0.0, proc_bytes("/proc/self/status", l.held));
        if (left < room.bytes)
            room = {std::max(0.0, left), l.what};
    }
    return room;
}

} // namespace

double tovubk::model_storage(long long allocated_cells) const
{
    // What the set-up and the work storage take per cell, counted from their records; a
    // vector's own header is counted where there is one per cell and member, and every
    // heap block with what the allocator keeps beside it.
    const double v = sizeof(std::vector<double>), block = 16.0, dbl = sizeof(double);
    const double ne = NELEM + 1.0, ns = NSOLUTE + 1.0, nk = NRXN_KIN + 1.0, nm = NSOLID + 1.0;
    const double layers = NLAYER + 1.0;
    const double cell =
        sizeof(pt_cell) + ne * (sizeof(pt_cell_element) + 3 * dbl) + ns * sizeof(pt_cell_solute)
        + nm * (sizeof(pt_solids_property) + 2 * sizeof(pt_grain_set)) + (NRXN_EQ + nk + 1.0) * sizeof(pt_cell_rxn)
        + (NTRELEM + NISOTOPE + 2.0) * sizeof(pt_cell_fractionation)
        + (NTRELEM + NISOTOPE) * layers * sizeof(pt_growth_layer) + NFRAC_SOLID * layers * sizeof(pt_grain_geometry)
        + block * (11.0 + nm + 2.0 * (NTRELEM + NISOTOPE));
    const double d = static_cast<double>(NX) * NY * NZ;
    const int dimensions = std::max(1, output_dimension(OPT_SIMTYPE));
    // Per model cell: the Newton record, the activities and the dense Newton system of its
    // solutes (a row a solute), with their blocks.
    const double chemistry = dbl * (5 * ns + 2 * nk + ne) + dbl * 3 * ns + ns * (dbl * (ns + 1.0) + v) + dbl * 3 * ns
                             + block * (16.0 + ns);
    // The transport terms, six per solute, and the faces: one upper face a dimension and
    // at most two open ones, each with its conductances; two links and their faces for a
    // face between cells; the cell's first link, outflow and count of open faces.
    const double faces = dimensions + 2.0;
    const double transport_bytes = dbl * 6 * ns + faces * (dbl * ns + sizeof(pt_transport_face))
                             + dimensions * 2.0 * (sizeof(pt_transport_link) + sizeof(std::size_t))
                             + 2 * dbl + 1.0;
    // The coupling's correction: eight vectors a solute, the damping, the reactions'
    // slopes and amounts, and on a grid the seven of its Krylov solve.
    const bool grid = OPT_SIMTYPE >= simtype_2d;
    const double correction = dbl * ((9.0 + (grid ? 7.0 : 0.0)) * ns + nk * ns + nk);
    const double output = (28.0 + 12 * ne + 4 * ns + 2 * nk + 9 * nm) * sizeof(pt_output_ref) + block;
    const double work = chemistry + transport_bytes + correction + output + sizeof(pt_cell_entry);
    // The flow vectors, and the dense pressure matrix of a run that solves the pressure.
    const bool solves = OPT_SIMTYPE >= simtype_2d || (OPT_SIMTYPE == simtype_1d && OPT_P1D == 1);
    const double flow = 6 * dbl * (d + 1) + (solves ? (d + 1) * (dbl * (d + 2) + v + block) : 0.0);
    const double nodes_bytes = (NXN + 2.0) * (NYN + 2.0) * (NZN + 2.0) * sizeof(pt_node);
    // What a run keeps whatever its size: the species, reactions, waters and histories the
    // reader made, the output's headers and the streams' buffers.
    const double kept = 2.0 * 1048576.0;
    return static_cast<double>(allocated_cells) * (cell + sizeof(pt_cell *) + block) + d * work + flow + nodes_bytes
           + kept;
}

void tovubk::check_model_storage(long long allocated_cells, double extra_bytes)
{
    const double need = model_storage(allocated_cells) + extra_bytes;
    const memory_room room = memory_room_now();
    if (need <= room.bytes)
        return;
    const std::string fault = sim_text::format("MODEL OF %d x %d x %d CELLS NEEDS %.0f MB OF STORAGE, %s %.0f MB", NX,
                                               NY, NZ, need / megabyte, room.what, room.bytes / megabyte);
    say("\t##  %s.\n", fault.c_str());
    simulation_terminate(fault);
}

int tovubk::setup_reservoir_1D()
{
    OPT_SIMTYPE = simtype_1d;
    if (OPT_DIR1D == 1) {
        setup_reservoir_1D_horizontal();
    } else if (OPT_DIR1D == 0) {
        setup_reservoir_1D_vertical();
    } else {
        say("\t##  OPT_DIR1D %d : a column is vertical (0) or horizontal (1).\n", OPT_DIR1D);
        simulation_terminate("OPT_DIR1D NOT VERTICAL OR HORIZONTAL");
    }
    return 1;
}

int tovubk::reservoir_cell_count(const char *axis)
{
    long long total = 0;
    for (int n = 1; n <= NLITH; ++n) {
        const pt_lith &lith = liths[static_cast<std::size_t>(n)];
        if (lith.ncells > 0 && !(lith.thick > 0.0)) {
            // Cells without thickness would leave nodes without positions.
            say("\t##  LITH [ %d ] %s : %d cells but THICK %g.\n", lith.index, lith.name.c_str(), lith.ncells,
                lith.thick / 100.0);
            simulation_terminate("LITH WITH CELLS BUT NO THICKNESS");
        }
        if (lith.ncells > 0)
            total += lith.ncells;
    }
    if (total > cells_limit) {
        say("\t##  ERROR : TOTAL NO. OF %s GRIDS DEFINED = [ %lld ] ABOVE %lld.\n", axis, total, cells_limit);
        simulation_terminate(sim_text::format("TOO MANY %s GRIDS IN INPUT FILE", axis));
    }
    return static_cast<int>(total);
}

int tovubk::setup_reservoir_1D_vertical()
{
    NX = NY = 1;
    NZ = reservoir_cell_count("Z");
    if (NZ <= 0) {
        say("\n");
        say("\t##  ERROR : TOTAL NO. OF Z GRIDS DEFINED = [ %d ].\n", NZ);
        simulation_terminate("NO Z GRIDS DEFINED / USED IN INPUT FILE");
    }
    check_nzmax();
    check_model_storage(NZ + 2, 0.0); // the column and its two ghosts
    setup_cell_space();
    // The first lithology of the list lies on top.
    int k = NZ;
    for (int n = 1; n <= NLITH; ++n) {
        const pt_lith &lith = liths[static_cast<std::size_t>(n)];
        for (int c = 0; c < lith.ncells; ++c, --k)
            setup_domain_composition_matrix(*place_cell(allocate_one_cell(1, 1, k)), lith);
    }
    for (int i = 1; i <= NX; ++i)
        for (int j = 1; j <= NY; ++j) {
            place_cell(allocate_one_cell(i, j, 0));
            place_cell(allocate_one_cell(i, j, NZ + 1));
        }
    NXN = NX + 1;
    NYN = NY + 1;
    NZN = NZ + 1;
    setup_node_space();

    // Node elevations from the bottom, then shifted so that the top node sits at the start depth.
    std::vector<double> z(static_cast<std::size_t>(NZN) + 1, 0.0);
    int node = 1;
    double height = 0.0;
    for (int n = NLITH; n >= 1; --n) {
        const pt_lith &lith = liths[static_cast<std::size_t>(n)];
        if (!(lith.thick > 0.0) || lith.ncells <= 0)
            continue;
        for (int c = 0; c < lith.ncells; ++c) {
            height += lith.thick / lith.ncells;
            z[static_cast<std::size_t>(++node)] = height;
        }
    }
    for (int i = 1; i <= NXN; ++i)
        for (int j = 1; j <= NYN; ++j)
            for (int kk = 1; kk <= NZN; ++kk) {
                pt_node &nd = nodes[i][j][kk];
                nd.x = nd.x_init = (i - 1) * node_dx - 0.5 * node_dx;
                nd.y = nd.y_init = (j - 1) * node_dy - 0.5 * node_dy;
                nd.z = nd.z_init = start_depth - (height - z[static_cast<std::size_t>(kk)]);
            }
    for (int kk = 1; kk <= NZ; ++kk) {
        pt_cell &cell = *cell_at(1, 1, kk);
        cell_centre(cell);
        cell_volume_initial(cell);
    }
    // A column of one cell has its boundary waters one cell height below and above it.
    if (NZ >= 1) {
        const double spacing = NZ > 1 ? cell_at(1, 1, 2)->z - cell_at(1, 1, 1)->z : z[2] - z[1];
        const double d = OPT_BC_LENGTH_BOTTOM > 0 ? bc_length_bottom : spacing;
        bc_length_bottom = d;
        for (int i = 1; i <= NX; ++i)
            for (int j = 1; j <= NY; ++j) {
                const pt_cell &first = *cell_at(i, j, 1);
                pt_cell &ghost = *cell_at(i, j, 0);
                ghost.x = ghost.x_init = first.x;
                ghost.y = ghost.y_init = first.y;
                ghost.z = ghost.z_init = first.z - d;
                // A downward flow enters from the top ghost, one cell height above.
                const pt_cell &last = *cell_at(i, j, NZ);
                pt_cell &top = *cell_at(i, j, NZ + 1);
                top.x = top.x_init = last.x;
                top.y = top.y_init = last.y;
                top.z = top.z_init = last.z + (NZ > 1 ? last.z - cell_at(i, j, NZ - 1)->z : spacing);
            }
    }
    return 1;
}

int tovubk::setup_reservoir_1D_horizontal()
{
    NZ = 1;
    NY = 1;
    NX = reservoir_cell_count("X");
    if (NX <= 0) {
        say("\n");
        say("\t##  ERROR : TOTAL NO. OF X GRIDS DEFINED = [ %d ].\n", NX);
        simulation_terminate("NO X GRIDS DEFINED / USED IN INPUT FILE");
    }
    check_model_storage(3LL * NX + 2, 0.0); // the row, its two ends and the ghosts above and below
    setup_cell_space();
    int i = 1;
    for (int n = 1; n <= NLITH; ++n) {
        const pt_lith &lith = liths[static_cast<std::size_t>(n)];
        for (int c = 0; c < lith.ncells; ++c, ++i)
            for (int k = 1; k <= NZ; ++k)
                setup_domain_composition_matrix(*place_cell(allocate_one_cell(i, 1, k)), lith);
    }
    for (int k = 1; k <= NZ; ++k) {
        place_cell(allocate_one_cell(0, 1, k));
        place_cell(allocate_one_cell(NX + 1, 1, k));
    }
    for (int ii = 1; ii <= NX; ++ii) {
        place_cell(allocate_one_cell(ii, 1, 0));
        place_cell(allocate_one_cell(ii, 1, NZ + 1));
    }
    NXN = NX + 1;
    NYN = NY + 1;
    NZN = NZ + 1;
    setup_node_space();

    // Each lithology's cells take its own width.
    std::vector<double> x(static_cast<std::size_t>(NXN) + 1, 0.0);
    int node = 1;
    double length = 0.0;
    for (int n = 1; n <= NLITH; ++n) {
        const pt_lith &lith = liths[static_cast<std::size_t>(n)];
        if (!(lith.thick > 0.0) || lith.ncells <= 0)
            continue;
        for (int c = 0; c < lith.ncells; ++c) {
            length += lith.thick / lith.ncells;
            x[static_cast<std::size_t>(++node)] = length;
        }
    }
    const double z1 = -0.5 * node_dz;
    for (int ii = 1; ii <= NXN; ++ii)
        for (int j = 1; j <= NYN; ++j)
            for (int k = 1; k <= NZN; ++k) {
                pt_node &nd = nodes[ii][j][k];
                nd.x = nd.x_init = x[static_cast<std::size_t>(ii)];
                nd.y = nd.y_init = (j - 1) * node_dy - 0.5 * node_dy;
                const double z = (k - 1) * node_dz - 0.5 * node_dz;
                nd.z = nd.z_init = start_depth - (z1 - z);
            }
    for (int ii = 1; ii <= NX; ++ii)
        for (int k = 1; k <= NZ; ++k) {
            pt_cell &cell = *cell_at(ii, 1, k);
            cell_centre(cell);
            cell_volume_initial(cell);
        }
    // A row of one cell has its inlet water one cell width before it.
    const double d = OPT_BC_LENGTH > 0 ? bc_length
                     : NX > 1          ? cell_at(2, 1, 1)->x - cell_at(1, 1, 1)->x
                                       : x[2] - x[1];
    bc_length = d;
    place_inlet_ghosts(d);
    place_outlet_ghosts();
    return 1;
}

void tovubk::place_inlet_ghosts(double d)
{
    for (int j = 1; j <= NY; ++j)
        for (int k = 1; k <= NZ; ++k) {
            const pt_cell &first = *cell_at(1, j, k);
            pt_cell &ghost = *cell_at(0, j, k);
            ghost.x = ghost.x_init = first.x - d;
            ghost.y = ghost.y_init = first.y;
            ghost.z = ghost.z_init = first.z;
        }
}

void tovubk::place_outlet_ghosts()
{
    // A reversed flow enters from the ghost column NX+1, one cell width beyond the last.
    for (int j = 1; j <= NY; ++j)
        for (int k = 1; k <= NZ; ++k) {
            pt_cell *ghost = cell_at(NX + 1, j, k);
            const pt_cell *last = cell_at(NX, j, k);
            if (!ghost || !last)
                continue;
            const double width = nodes[NX + 1][j][k].x - nodes[NX][j][k].x;
            ghost->x = ghost->x_init = last->x + width;
            ghost->y = ghost->y_init = last->y;
            ghost->z = ghost->z_init = last->z;
        }
}

int tovubk::setup_reservoir_domain_STD()
{
    std::ifstream file;
    if (!open_input_file(file, grid_file, "GRID FILE")) {
        say("\t##  GRID FILE [ %s ] NOT FOUND.\n", grid_file.c_str());
        simulation_terminate("2D GRID FILE NOT SPECIFIED OR NOT FOUND");
    }
    setup_reservoir_get_grid(file, 0);
    return setup_reservoir_grid_cells();
}

int tovubk::setup_reservoir_grid_cells()
{
    check_nzmax();
    if (NLITH < 1) {
        say("\t##  GRID : the sdb file holds no lithology.\n");
        simulation_terminate("LITHIDX NOT AVAILABLE IN SDB FILE");
    }
    const double z1 = nodes[1][1][1].z;
    for (int i = 1; i <= NXN; ++i)
        for (int j = 1; j <= NYN; ++j)
            for (int k = 1; k <= NZN; ++k) {
                pt_node &nd = nodes[i][j][k];
                nd.z = start_depth - (z1 - nd.z);
                nd.x_init = nd.x;
                nd.y_init = nd.y;
                nd.z_init = nd.z;
            }
    setup_cell_space();
    const pt_lith &first_lith = liths[1];
    for (int i = 0; i <= NX + 1; ++i)
        for (int j = 0; j <= NY + 1; ++j)
            for (int k = 0; k <= NZ + 1; ++k)
                setup_domain_composition_matrix(*place_cell(allocate_one_cell(i, j, k)), first_lith);
    // Grid cells get their bulk volume like every other model.
    for (int i = 1; i <= NX; ++i)
        for (int j = 1; j <= NY; ++j)
            for (int k = 1; k <= NZ; ++k) {
                pt_cell &cell = *cell_at(i, j, k);
                cell_centre(cell);
                cell_volume_initial(cell);
            }

    double d = OPT_BC_LENGTH > 0 ? bc_length : NX >= 2 ? cell_at(2, 1, 1)->x - cell_at(1, 1, 1)->x
                                                       : nodes[2][1][1].x - nodes[1][1][1].x;
    if (d > 2.0)
        d = 2.0;
    bc_length = d;
    place_inlet_ghosts(d);
    place_outlet_ghosts();
    if (top_water_count > 0 && NZ >= 2) {
        const double top = OPT_BC_LENGTH_TOP > 0 ? bc_length_top : cell_at(1, 1, NZ)->z - cell_at(1, 1, NZ - 1)->z;
        bc_length_top = top;
        for (int i = 1; i <= NX; ++i)
            for (int j = 1; j <= NY; ++j) {
                pt_cell &ghost = *cell_at(i, j, NZ + 1);
                ghost.x = cell_at(i, j, NZ)->x;
                ghost.y = cell_at(i, j, NZ)->y;
                ghost.z = ghost.z_init = cell_at(i, j, NZ)->z + top;
            }
    }
    if (bottom_water_count > 0 && NZ >= 2) {
        const double bottom = OPT_BC_LENGTH_BOTTOM > 0 ? bc_length_bottom : cell_at(1, 1, 2)->z - cell_at(1, 1, 1)->z;
        bc_length_bottom = bottom;
        for (int i = 1; i <= NX; ++i)
            for (int j = 1; j <= NY; ++j) {
                pt_cell &ghost = *cell_at(i, j, 0);
                ghost.x = cell_at(i, j, 1)->x;
                ghost.y = cell_at(i, j, 1)->y;
                ghost.z = ghost.z_init = cell_at(i, j, 1)->z - bottom;
            }
    }
    apply_grid_properties();
    return 1;
}

void tovubk::apply_grid_properties()
{
    auto each_cell = [this](const auto &apply) {
        for (int i = 1; i <= NX; ++i)
            for (int j = 1; j <= NY; ++j)
                for (int k = 1; k <= NZ; ++k)
                    apply(*cell_at(i, j, k), i, j, k);
    };
    auto solid_of = [this](const pt_grid_property &prop) {
        if (prop.solid < 1 || prop.solid > NSOLID) {
            say("\t##  GRID PROPERTY [ %s ] : solid %d outside 1 .. %d.\n", prop.name.c_str(), prop.solid, NSOLID);
            simulation_terminate("GRID PROPERTY SOLID INDEX OUT OF RANGE");
        }
        return prop.solid;
    };

    // Lithologies first: they replace the composition of lithology 1.
    for (const pt_grid_property &prop : grid_props)
        if (prop.name == "LITHIDX")
            each_cell([&](pt_cell &cell, int i, int j, int k) {
                const int n = prop.ivalue(i, j, k);
                if (n > NLITH || n < 1) {
                    say("\t####  ERR : LITHIDX (%d,%d) %d not in .sdb file\n", i, k, n);
                    simulation_terminate("LITHIDX NOT AVAILABLE IN SDB FILE");
                }
                setup_domain_composition_matrix(cell, liths[static_cast<std::size_t>(n)]);
            });

    // Solids with several VF data sets get one grain set per data set.
    std::vector<int> vf_count(static_cast<std::size_t>(NSOLID) + 1, 0);
    for (const pt_grid_property &prop : grid_props)
        if (prop.name == "VF")
            ++vf_count[static_cast<std::size_t>(solid_of(prop))];
    for (int s = 1; s <= NSOLID; ++s)
        if (vf_count[static_cast<std::size_t>(s)] >= 2)
            each_cell([&](pt_cell &cell, int, int, int) {
                cell.solid[s].nset = vf_count[static_cast<std::size_t>(s)];
                cell.solid[s].set.assign(static_cast<std::size_t>(cell.solid[s].nset) + 1, pt_grain_set{});
            });

    std::vector<int> vf_seen(static_cast<std::size_t>(NSOLID) + 1, 0), gr_seen(static_cast<std::size_t>(NSOLID) + 1, 0);
    for (const pt_grid_property &prop : grid_props) {
        const std::string &name = prop.name;
        if (name == "VF" || name == "GR") {
            const int s = solid_of(prop);
            const int m = ++(name == "VF" ? vf_seen : gr_seen)[static_cast<std::size_t>(s)];
            each_cell([&](pt_cell &cell, int i, int j, int k) {
                if (m > cell.solid[s].nset)
                    return;
                pt_grain_set &set = cell.solid[s].set[m];
                const double v = prop.value(i, j, k);
                if (name == "VF") {
                    set.volume = set.volume_fraction = v;
                } else {
                    set.length = v;
                    set.radius = v / 2.0;
                }
            });
        } else if (name == "NUCL" || name == "NUCLTH") {
            const int s = solid_of(prop);
            each_cell([&](pt_cell &cell, int i, int j, int k) {
                (name == "NUCL" ? cell.solid[s].nucl_density : cell.solid[s].nucl_threshold) = prop.value(i, j, k);
            });
        } else if (name == "POR") {
            each_cell([&](pt_cell &cell, int i, int j, int k) { cell.sed.porosity = prop.value(i, j, k); });
        } else if (name == "VX" || name == "VY" || name == "VZ") {
            // The copy too: a retried pass goes back to it where no solve gives the velocity.
            each_cell([&](pt_cell &cell, int i, int j, int k) {
                pt_cell_flow &f = cell.flow;
                double &v = name == "VX" ? f.vx : name == "VY" ? f.vy : f.vz;
                double &copy = name == "VX" ? f.vx_2 : name == "VY" ? f.vy_2 : f.vz_2;
                v = copy = prop.value(i, j, k);
            });
        } else if (name == "LITH") {
            each_cell([&](pt_cell &cell, int i, int j, int k) { cell.lith_type = prop.ivalue(i, j, k); });
        } else if (name == "WATERIDX") {
            each_cell([&](pt_cell &cell, int i, int j, int k) { cell.water = prop.ivalue(i, j, k); });
        }
    }
}
