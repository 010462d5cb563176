// Domain set-up: the batch cell (alone or under a water column) or the spatial grid, the
// flat cell list, the output collectors, the initial pressures, volumes and growth
// layers; and the domain patch that fills every cell with its water once the work
// storage exists. The 1-D and grid builders are in tovubk_reservoir.cpp.
#include "tovubk.h"

#include "sim_text.h"

#include <cmath>

// Builds the model in two stages that share cell_list, the batch cell and the water column.
// setup_domain picks the batch or grid builder, which makes the cells and gives them solids from
// their lithologies, then lists the cells, gives them a pressure and opens the growth layers.
// setup_domain_patch must come later: it walks that list, sets temperatures, composes each water
// where first needed, copies it into the cells and then derives texture, porosity, densities and
// element inventories. Arrays here count from 1, with entry 0 a placeholder.
int tovubk::setup_domain(const std::string &path)
{
    // The choice rests on the order of the constants: a value above simtype_batch_wcol is a
    // spatial grid, anything up to it a batch cell.
    if (OPT_SIMTYPE > simtype_batch_wcol)
        setup_domain_nD(path);
    else
        setup_domain_batch_0D(path);

    // Flat list in i, j, k order with k fastest: the per-cell solvers address cells by it.
    cell_list.assign(1, pt_cell_entry{});
    // The count is raised before it is stored, so the first cell gets number 1 and each number
    // equals the entry's index in cell_list.
    int n = 0;
    for (int i = 1; i <= NX; ++i)
        for (int j = 1; j <= NY; ++j)
            for (int k = 1; k <= NZ; ++k)
                cell_list.push_back({++n, i, j, k, cell_at(i, j, k)});

    // Emptied first, so that a second set-up would not leave collectors pointing at the cells of
    // the one before.
    collectors.clear();
    collector_grid.clear();
    for (std::size_t p = 1; p < cell_list.size(); ++p)
        setup_output_collector(cell_list[p].cell);
    if (OPT_SIMTYPE == simtype_batch_wcol)
        setup_output_collector_wcol(wcol.get());

    // Current and reference pressure start equal, so no cell begins with a pressure change. This
    // has to precede the patch, which passes the cell's pressure to water_composition.
    for (std::size_t p = 1; p < cell_list.size(); ++p) {
        pt_cell_flow &f = cell_list[p].cell->flow;
        f.pressure = f.pressure_ref = atm_cm;
    }
    setup_growth_layers();
    return 1;
}

// Needs the grain sets and their radii in place, so it runs after the domain builders. Without
// trace elements or isotopes nothing reads the layers and the method leaves at once.
void tovubk::setup_growth_layers()
{
    // Growth layer 1 of every fractionating grain set and cell entry: the fractionation
    // numerics read the present layer from the first step on.
    if (NTRELEM < 1 && NISOTOPE < 1)
        return;
    for (std::size_t p = 1; p < cell_list.size(); ++p) {
        pt_cell &cell = *cell_list[p].cell;
        for (int f = 1; f <= NFRAC_SOLID; ++f) {
            const int m = frac_solids[f];
            for (int g = 1; g <= cell.solid[m].nset; ++g) {
                pt_grain_set &set = cell.solid[m].set[g];
                // The array only grows: one that compose_growth_arrays already sized is kept, and
                // the extra entry makes NLAYER a valid index.
                if (set.layers.size() < static_cast<std::size_t>(NLAYER) + 1)
                    set.layers.resize(static_cast<std::size_t>(NLAYER) + 1);
                set.nlayer = set.nlayer_prev = 1;
                // The layer opens at the grain's present radius in both fields, so it starts
                // without thickness of its own.
                set.layers[1] = {set.radius, set.radius};
            }
        }
        // Trace elements and isotopes keep entries of the same type, so one loop serves both
        // lists; an empty list is passed over, as the index starts at 1.
        for (std::vector<pt_cell_fractionation> *list : {&cell.trelem, &cell.isotope})
            for (std::size_t e = 1; e < list->size(); ++e) {
                pt_cell_fractionation &entry = (*list)[e];
                if (entry.layers.size() < static_cast<std::size_t>(NLAYER) + 1)
                    entry.layers.resize(static_cast<std::size_t>(NLAYER) + 1);
                entry.nlayer = entry.nlayer_prev = 1;
                entry.layers[1] = pt_growth_layer{};
            }
    }
}

int tovubk::setup_domain_batch_0D(const std::string &)
{
    // A single cell has no neighbours: with OPT_WRMT at 0 rxn_csolver_std leaves the transport
    // terms out of its element balances.
    OPT_DIR1D = 0;
    OPT_P1D = 0;
    OPT_WRMT = 0;

    // The only lithology, else the first with cells.
    int chosen = NLITH == 1 ? 1 : 0;
    // The loop ends at the first match, so a lower index wins. A sole lithology is taken without a
    // look at its cell count.
    for (int n = 1; n <= NLITH && chosen == 0; ++n)
        if (liths[static_cast<std::size_t>(n)].ncells >= 1)
            chosen = n;
    if (chosen == 0) {
        say("\t##  No lithology with cells for the batch cell.\n");
        simulation_terminate("NO LITHOLOGY FOR THE BATCH CELL");
    }
    // Not const, because setup_domain_composition_0D writes the porosity it derives back into the
    // lithology.
    pt_lith &lith = liths[static_cast<std::size_t>(chosen)];
    int result;
    if (OPT_SIMTYPE == simtype_batch_wcol) {
        // The order matters: the cell must exist before the column set-up clears its porosity
        // rates, and the column before the composition, which sets its porosity and void ratio
        // when there are no solids.
        result = setup_cell_batch_0D();
        if (result == 1)
            setup_watercolumn_batchopen(lith);
        setup_domain_composition_0DW(*batch_cell, lith);
    } else {
        result = setup_cell_batch_0D();
        setup_domain_composition_0D(*batch_cell, lith);
    }
    pt_cell &cell = *batch_cell;
    sediment_texture_init(cell);
    sediment_porosity_batch(cell);

    // The pores are the remainder, so the two parts add up to the bulk: 1000 cm3 at porosity 0.4
    // gives 600 of solid and 400 of pore. The previous values are set alike, so the first step
    // sees no change.
    const double bulk = cell.vol.bulk;
    const double solid = (1.0 - cell.sed.porosity) * bulk;
    cell.vol.bulk_init = cell.vol.bulk_prev = bulk;
    cell.vol.solid = cell.vol.solid_init = cell.vol.solid_prev = solid;
    cell.vol.pore = cell.vol.pore_init = cell.vol.pore_prev = bulk - solid;
    return result;
}

// One cell needs two nodes along each axis. The nodes are given their coordinates before the
// centre and the volume are taken, since cell_centre averages them.
int tovubk::setup_cell_batch_0D()
{
    NX = NY = NZ = 1;
    setup_cell_space();
    batch_cell = place_cell(allocate_one_cell(1, 1, 1));
    NXN = NYN = NZN = 2;
    setup_node_space();
    // Nodes at -5 and +5 cm: a 10 cm cube around the origin.
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j)
            for (int k = 1; k <= 2; ++k) {
                pt_node &node = nodes[i][j][k];
                node.x = node.x_init = (i - 1) * batch_dx - batch_dx / 2.0;
                node.y = node.y_init = (j - 1) * batch_dx - batch_dx / 2.0;
                node.z = node.z_init = (k - 1) * batch_dx - batch_dx / 2.0;
            }
    cell_centre(*batch_cell);
    cell_volume_initial(*batch_cell);
    return 1;
}

// Averages the two nodes that bound the cell along each axis, read on the edges that leave its
// lowest corner, which is exact for a box. The batch nodes at -5 and 5 cm give 0. The nodes at i +
// 1, j + 1 and k + 1 must exist.
void tovubk::cell_centre(pt_cell &cell)
{
    const int i = cell.i, j = cell.j, k = cell.k;
    cell.x = cell.x_init = 0.5 * (nodes[i][j][k].x + nodes[i + 1][j][k].x);
    cell.y = cell.y_init = 0.5 * (nodes[i][j][k].y + nodes[i][j + 1][k].y);
    cell.z = cell.z_init = 0.5 * (nodes[i][j][k].z + nodes[i][j][k + 1].z);
}

void tovubk::compose_lithology_fields(pt_cell &cell, const pt_lith &lith)
{
    cell.lith = lith.index;
    cell.water = lith.water;
    cell.lith_name = lith.name;
    cell.lith_type = lith.type;
    for (int m = 1; m <= NSOLID; ++m) {
        pt_solids_property &p = cell.solid[m];
        // A lithology may list fewer solids than NSOLID. The missing ones get no sets, which keeps
        // later loops up to nset from reading lith.solid past its end.
        p.nset = m < static_cast<int>(lith.solid.size()) ? lith.solid[m].nset : 0;
        p.set.assign(static_cast<std::size_t>(p.nset) + 1, pt_grain_set{});
        // Zeroed here because setup_domain_composition_matrix adds to both totals without clearing
        // them.
        p.volume = p.volume_fraction = 0.0;
    }
}

// Only makes room in the solids that fractionate. It needs nset from compose_lithology_fields, and
// setup_growth_layers later fills layer 1.
void tovubk::compose_growth_arrays(pt_cell &cell)
{
    for (int f = 1; f <= NFRAC_SOLID; ++f) {
        pt_solids_property &p = cell.solid[frac_solids[f]];
        for (int g = 1; g <= p.nset; ++g)
            p.set[g].layers.assign(static_cast<std::size_t>(NLAYER) + 1, pt_grain_geometry{});
    }
}

// Takes each grain as a sphere and divides the set's volume by the grain's, so the volumes must be
// filled in first. A radius of 0.01 cm gives 4.19e-6 cm3 a grain, and 600 cm3 of solid then holds
// about 1.43e8 grains.
void tovubk::compose_provisional_geometry(pt_cell &cell, const pt_lith &lith)
{
    for (int m = 1; m <= NSOLID; ++m) {
        pt_solids_property &p = cell.solid[m];
        for (int g = 1; g <= p.nset; ++g) {
            pt_grain_set &set = p.set[g];
            const pt_grain_set &source = lith.solid[m].set[g];
            if (set.volume > 0.0) {
                const double r = source.radius;
                set.radius = r;
                set.length = source.length;
                set.volume_grain = 4.0 / 3.0 * pi * r * r * r;
                // A radius of zero gives a grain without volume; the count is then 0 instead of a
                // division by zero.
                set.number_density = set.volume_grain > 0.0 ? set.volume / set.volume_grain : 0.0;
            } else {
                set.radius = set.length = set.volume_grain = set.number_density = 0.0;
            }
        }
    }
}

void tovubk::compose_batch_sets(pt_cell &cell, const pt_lith &lith, double water)
{
    // Whole volumes of a 1000 cm3 cell; fractions of solids plus water.
    double total = water;
    // The whole total is needed before any fraction can be taken, hence two passes. Water of 600
    // cm3 with sets of 300 and 100 gives fractions of 0.3 and 0.1, and the solids' sum of 0.4
    // leaves 0.6 for the water.
    for (int m = 1; m <= NSOLID; ++m)
        for (int g = 1; g <= cell.solid[m].nset; ++g)
            total += lith.solid[m].set[g].volume;
    for (int m = 1; m <= NSOLID; ++m) {
        pt_solids_property &p = cell.solid[m];
        p.volume = p.volume_fraction = 0.0;
        for (int g = 1; g <= p.nset; ++g) {
            pt_grain_set &set = p.set[g];
            const double v = lith.solid[m].set[g].volume;
            set.volume = set.volume_prev = set.volume_start = v;
            set.volume_fraction = set.volume_fraction_prev = set.volume_fraction_start = total > 0.0 ? v / total : 0.0;
            set.moles = v * solids[m].dmolar;
            p.volume += set.volume;
            p.volume_fraction += set.volume_fraction;
        }
    }
}

void tovubk::setup_domain_composition_0D(pt_cell &cell, pt_lith &lith)
{
    compose_lithology_fields(cell, lith);
    const double bulk = batch_dx * batch_dx * batch_dx;
    // A lithology is given either as volume fractions of the cell, where the porosity is what the
    // solids leave, or as batch amounts, where it follows from the volumes of water and sediment.
    if (!lith.batch) {
        double solid = 0.0;
        for (int m = 1; m <= NSOLID; ++m)
            for (int g = 1; g <= cell.solid[m].nset; ++g)
                solid += lith.solid[m].set[g].volume_fraction;
        // Fractions of 0.35 and 0.25 leave a porosity of 0.4, so a 1000 cm3 cell holds 400 cm3 of
        // water.
        const double phi = 1.0 - solid;
        lith.poro_init = phi;
        cell.sed.porosity = cell.sed.porosity_init = phi;
        cell.wat.volume = bulk * phi;
        for (int m = 1; m <= NSOLID; ++m) {
            pt_solids_property &p = cell.solid[m];
            p.volume = 0.0;
            for (int g = 1; g <= p.nset; ++g) {
                pt_grain_set &set = p.set[g];
                set.volume = set.volume_prev = set.volume_start = lith.solid[m].set[g].volume_fraction * bulk;
                set.moles = set.volume * solids[m].dmolar;
                p.volume += set.volume;
            }
        }
    } else {
        const double water = bulk * lith.wvol;
        cell.wat.volume = water;
        // With 500 cm3 of water and 500 of sediment the porosity is 0.5; a cell with neither
        // counts as all pore, which avoids dividing zero by zero.
        const double phi = lith.sedvol + water > 0.0 ? water / (lith.sedvol + water) : 1.0;
        cell.sed.porosity = cell.sed.porosity_init = phi;
        compose_batch_sets(cell, lith, water);
    }
    for (int m = 1; m <= NSOLID; ++m) {
        cell.solid[m].volume_prev = cell.solid[m].volume;
        cell.solid[m].volume_fraction_prev = cell.solid[m].volume_fraction;
    }
    compose_provisional_geometry(cell, lith);
    compose_growth_arrays(cell);
}

void tovubk::setup_domain_composition_0DW(pt_cell &cell, pt_lith &lith)
{
    compose_lithology_fields(cell, lith);
    double solid = 0.0;
    for (int m = 1; m <= NSOLID; ++m)
        for (int g = 1; g <= cell.solid[m].nset; ++g)
            solid += lith.solid[m].set[g].volume;
    // Without solids the column is open water and its porosity and void ratio are 1. The cell's
    // water volume is not set here; setup_domain_patch_0DW takes it from the column.
    if (solid <= 0.0) {
        if (wcol) {
            wcol->sed_porosity = 1.0;
            wcol->void_ratio = wcol->void_ratio_prev = 1.0;
        }
    } else {
        // The water is the cell's volume times the column height: a height of 2 gives 2000 cm3,
        // which over 500 cm3 of sediment makes a porosity of 0.8.
        const double water = batch_dx * batch_dx * batch_dx * lith.wcol_height;
        cell.wat.volume = water;
        const double phi = water / (lith.sedvol + water);
        cell.sed.porosity = cell.sed.porosity_init = phi;
        compose_batch_sets(cell, lith, water);
    }
    compose_provisional_geometry(cell, lith);
    compose_growth_arrays(cell);
}

void tovubk::setup_watercolumn_batchopen(const pt_lith &lith)
{
    // A column that already exists is reused and its fields are overwritten.
    if (!wcol)
        wcol = allocate_watercolumn();
    pt_watercolumn_property &w = *wcol;
    w.height_init = lith.wcol_height;
    w.sed_init = lith.wcol_sed;
    w.sed_porosity = lith.wcol_sedporo;
    w.volume_init = lith.wcol_vw;
    say(" **** wcol setup, H %lg, Vw %lg, Z %lg, PoroSed %lg\n", w.height_init, w.volume_init, w.sed_init,
        w.sed_porosity);
    // The rates start from the first history entry; without a history the column neither gains nor
    // loses water.
    if (NWCOL >= 1) {
        const pt_wcol_history &first = wcol_history[1];
        w.evap_rate = first.evap;
        w.influx_rate = first.influx;
        w.efflux_rate = first.efflux;
    } else {
        w.evap_rate = w.influx_rate = w.efflux_rate = 0.0;
    }
    w.sed_thickness = w.sed_thickness_prev = w.sed_init;
    // Volumes are per unit of column area, so heights add to them directly. A height of 100 with
    // 10 of sediment at porosity 0.6 gives 4 of solid and 96 of water, the sediment's pore water
    // included.
    w.volume_sediment = w.volume_sediment_prev = (1.0 - w.sed_porosity) * w.sed_init;
    w.volume_total = w.volume_total_prev = w.height_init;
    w.height = w.height_prev = w.volume_total;
    w.volume_water = w.volume_water_prev = w.height_init - w.volume_sediment;
    // No evaporation has concentrated the water yet.
    w.conc_factor = 1.0;
    if (batch_cell) {
        pt_cell_sediment &s = batch_cell->sed;
        s.porosity_rate = s.porosity_rate_prev = s.porosity_change = 0.0;
    }
}

void tovubk::setup_domain_composition_matrix(pt_cell &cell, const pt_lith &lith)
{
    compose_lithology_fields(cell, lith);
    for (int m = 1; m <= NSOLID; ++m) {
        pt_solids_property &p = cell.solid[m];
        for (int g = 1; g <= p.nset; ++g) {
            pt_grain_set &set = p.set[g];
            const pt_grain_set &source = lith.solid[m].set[g];
            const double vf = source.volume_fraction;
            // A grid cell is reckoned per unit of bulk volume, so a set's volume and its fraction
            // are the same number. setup_domain_patch_nD follows the same rule for the water.
            set.volume = set.volume_prev = set.volume_start = vf;
            set.volume_fraction = set.volume_fraction_prev = set.volume_fraction_start = vf;
            p.volume += source.volume;
            p.volume_fraction += vf;
            // A set with no volume gets no size either, whatever radius its lithology names.
            set.radius = vf > 0.0 ? source.radius : 0.0;
            set.length = vf > 0.0 ? source.length : 0.0;
        }
    }
    compose_growth_arrays(cell);
}

int tovubk::setup_domain_nD(const std::string &)
{
    // 2-D and 3-D runs go straight to the standard builder; other spatial runs use it only when a
    // grid file was given, and the 1-D builder otherwise.
    if (OPT_SIMTYPE == simtype_2d || OPT_SIMTYPE == simtype_3d) {
        OPT_DIR1D = 1;
        setup_reservoir_domain_STD();
    } else if (!grid_given) {
        setup_reservoir_1D();
    } else {
        // A path that is there but no file is named for what it is, not as missing.
        refuse_unless_regular(grid_file, "GRID FILE");
        if (!exist(grid_file)) {
            say("\t##  GRID FILE [ %s ] NOT FOUND.\n", grid_file.c_str());
            simulation_terminate("GRID FILE NOT SPECIFIED / NOT FOUND");
        }
        setup_reservoir_domain_STD();
    }
    if (NX <= 1 && NY <= 1 && NZ <= 1) {
        OPT_P1D = 0;
        say("\t##  BATCH: OPT_P1D set to default %d.\n", 0);
    }
    // A grid one cell long holds both fixed pressures in its one column: it runs, but
    // nothing along x moves its water, which its user should know.
    if ((OPT_SIMTYPE == simtype_2d || OPT_SIMTYPE == simtype_3d) && NX == 1)
        say("\t##  P : GRID ONE CELL LONG IN X: BC_P_INLET AND BC_P_OUTLET HOLD THE SAME CELLS, "
            "NO PRESSURE DIFFERENCE DRIVES ITS WATER.\n");
    // The builder settles NZ, so the limit can be tested only after it, and before work on the
    // cells begins.
    check_nzmax();
    for (int i = 1; i <= NX; ++i)
        for (int j = 1; j <= NY; ++j)
            for (int k = 1; k <= NZ; ++k) {
                pt_cell &cell = *cell_at(i, j, k);
                sediment_texture_init(cell);
                sediment_porosity(cell);
                const double bulk = cell.vol.bulk;
                const double solid = (1.0 - cell.sed.porosity) * bulk;
                cell.vol.bulk_init = bulk;
                cell.vol.solid = cell.vol.solid_init = solid;
                cell.vol.pore = cell.vol.pore_init = bulk - solid;
            }
    return 1;
}

// NZ must stay below NZMAX, not just reach it: with the default of 211, 210 passes and 211 ends
// the run.
void tovubk::check_nzmax()
{
    if (NZ < NZMAX)
        return;
    say("\t####  ERR : NZ %d GREATER THAN NZMAX %d IN DOMAIN CONFIG\n", NZ, NZMAX);
    simulation_terminate(sim_text::format("NZ %d GREATER THAN NZMAX %d IN DOMAIN CONFIG", NZ, NZMAX));
}

// Hands out the shared water itself, not a copy, so that composing it for one cell serves the
// others that name the same index.
pt_water &tovubk::water_of(const pt_cell &cell)
{
    if (cell.water < 1 || cell.water > NWATER) {
        say("\t##  Cell (%d, %d, %d) water %d outside 1 .. %d.\n", cell.i, cell.j, cell.k, cell.water, NWATER);
        simulation_terminate("CELL WATER INDEX OUT OF RANGE");
    }
    return waters[static_cast<std::size_t>(cell.water)];
}

void tovubk::fill_cell_water(pt_cell &cell, const pt_water &water)
{
    cell.wat.density = cell.wat.density_prev = water.density;
    for (int s = 1; s <= NSOLUTE; ++s) {
        pt_cell_solute &c = cell.solute[s];
        c.molar = c.molar_prev = water.conc[s];
        c.molal = c.molal_prev = water.conc[s] / water.density;
    }
}

int tovubk::setup_domain_patch()
{
    // Temperatures come first, since the water's composition is worked out at the temperature of
    // the cell that asks for it.
    if (OPT_T != 0)
        T_geotherm_reservoir();
    else
        T_constant_initial();
    // A water shared by several cells is composed once, at the first of them.
    for (std::size_t p = 1; p < cell_list.size(); ++p) {
        pt_cell &cell = *cell_list[p].cell;
        pt_water &water = water_of(cell);
        // Later cells with this water take the composition found at the first one's pressure and
        // temperature, even where their own differ.
        if (!water.composed)
            water_composition(water, cell.flow.pressure, cell.flow.temperature, cell.wat.density);
        fill_cell_water(cell, water);
    }
    // Ghost cells start with their water until the boundary conditions write them.
    if (cell_list.size() > 1) {
        const pt_cell &first = *cell_list[1].cell;
        // cell_store also owns the cells of the grid, so those with all three indices in range are
        // passed over as already filled.
        for (const std::unique_ptr<pt_cell> &owned : cell_store) {
            pt_cell &cell = *owned;
            if (cell.i >= 1 && cell.i <= NX && cell.j >= 1 && cell.j <= NY && cell.k >= 1 && cell.k <= NZ)
                continue;
            pt_water &water = water_of(cell);
            // A water that only ghost cells use is composed at the first grid cell's conditions,
            // as the ghosts have been given no temperature by this point.
            if (!water.composed)
                water_composition(water, first.flow.pressure, first.flow.temperature, first.wat.density);
            fill_cell_water(cell, water);
            cell.flow.temperature = cell.flow.temperature_prev = first.flow.temperature;
        }
    }
    if (OPT_SIMTYPE == simtype_batch)
        return setup_domain_patch_0D();
    if (OPT_SIMTYPE == simtype_batch_wcol)
        return setup_domain_patch_0DW();
    return setup_domain_patch_nD();
}

void tovubk::batch_patch_tail(pt_cell &cell)
{
    texture_update_core(cell);
    // Cleared after the texture update, so that the first step starts without a mineral rate from
    // the set-up.
    for (int m = 1; m <= NSOLID; ++m)
        cell.solid[m].mineral_rate = 0.0;
    sediment_porosity_batch(cell);
    // The starting porosity is taken again here, after the texture update, and replaces the one
    // stored by the composition step.
    cell.sed.porosity_init = cell.sed.porosity;
    sediment_tortuosity(cell);
    sediment_permeability(cell);
    water_property_density();
    water_property_viscosity();
}

int tovubk::setup_domain_patch_0D()
{
    pt_cell &cell = *batch_cell;
    water_property_density();
    // One gram of solvent per cm3 of pore water; the inventories need its mass.
    cell.wat.mass_h2o = cell.wat.mass_h2o_prev = cell.wat.volume;
    elemental_mass_batch(cell);
    // Total mass is solvent plus solutes: 400 g of water with 12 g dissolved makes 412.
    // rxn_csolver_batch later divides by the solvent mass alone.
    cell.wat.mass_water = cell.wat.mass_water_prev = cell.wat.volume + cell.wat.mass_solute;
    batch_patch_tail(cell);
    return 1;
}

int tovubk::setup_domain_patch_0DW()
{
    pt_cell &cell = *batch_cell;
    pt_watercolumn_property &w = *wcol;
    const double rho = water_property_density_watercolumn();
    cell.wat.density = rho;
    // Here the total comes first, from density and volume, and the solvent is what the solutes
    // leave: 96 cm3 at 1.02 is 97.92 g, less 3.92 g of solutes is 94 g.
    w.mass_water = rho * w.volume_water;
    w.mass_h2o = w.mass_water - w.mass_solute;
    // Replaces the volume from the composition step by the column's own, so that cell and column
    // count the same water before the inventories are taken.
    cell.wat.volume = w.volume_water;
    cell.wat.mass_water = cell.wat.mass_water_prev = w.mass_water;
    cell.wat.mass_h2o = cell.wat.mass_h2o_prev = w.mass_h2o;
    elemental_mass_batch(cell);
    update_watercolumn_mass();
    batch_patch_tail(cell);
    return 1;
}

int tovubk::setup_domain_patch_nD()
{
    for (std::size_t p = 1; p < cell_list.size(); ++p) {
        pt_cell &cell = *cell_list[p].cell;
        texture_update_core(cell);
        for (int m = 1; m <= NSOLID; ++m)
            cell.solid[m].mineral_rate = 0.0;
        sediment_porosity(cell);
        sediment_tortuosity(cell);
        sediment_permeability(cell);
    }
    for (std::size_t p = 1; p < cell_list.size(); ++p) {
        pt_cell &cell = *cell_list[p].cell;
        // Per unit of bulk volume the water fills the pores, so its volume equals the porosity:
        // 0.3 means 0.3 cm3 per cm3 of cell.
        cell.wat.volume = cell.sed.porosity;
        cell.sed.porosity_init = cell.sed.porosity;
    }
    texture_cementation_initialization();
    water_property_density();
    water_property_viscosity();
    // The inventories come last, once water volumes and densities are set for the whole grid.
    for (std::size_t p = 1; p < cell_list.size(); ++p)
        elemental_mass_unit_volume(*cell_list[p].cell);
    return 1;
}

// Gives the index in cell_list without a search and must match the loop order in setup_domain.
// With NY 2 and NZ 3, cell (2, 1, 3) is 6 + 0 + 3 = 9. Nothing checks the range, so ghost indices
// must not be passed.
int tovubk::cell_position(int i, int j, int k) const { return (i - 1) * NY * NZ + (j - 1) * NZ + k; }
