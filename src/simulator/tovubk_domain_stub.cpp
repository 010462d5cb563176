// STUB of the domain and water set-up, until the real set-up replaces it. It builds only
// the batch cell of OPT_SIMTYPE 0 and 1 from the chosen lithology, so a batch run goes
// through the time loop; spatial domains stop the run with a message.
#include "tovubk.h"

#include "sim_text.h"

// Fills cell_list and the cell's water number and pressure, all of which setup_domain_patch reads,
// so it has to run first.
int tovubk::setup_domain(const std::string &)
{
    if (OPT_SIMTYPE > 1) {
        say("\t##  OPT_SIMTYPE %d : spatial domains are not available in this build.\n", OPT_SIMTYPE);
        simulation_terminate(sim_text::format("OPT_SIMTYPE %d NOT AVAILABLE", OPT_SIMTYPE));
    }
    // Settings are overwritten whatever the input gave. With OPT_DIR1D at 0,
    // sim_transport::inlet_axis gives the vertical axis.
    OPT_DIR1D = 0;
    OPT_P1D = 0;
    OPT_WRMT = 0;
    NX = NY = NZ = 1;

    // The only lithology, else the first with cells.
    int chosen = NLITH == 1 ? 1 : 0;
    // The loop stops at the first match: cell counts of 0, 3 and 5 choose lithology 2. A single
    // lithology is taken above without looking at its count.
    for (int n = 1; n <= NLITH && chosen == 0; ++n)
        if (liths[static_cast<std::size_t>(n)].ncells >= 1)
            chosen = n;
    if (chosen == 0) {
        say("\t##  No lithology with cells for the batch cell.\n");
        simulation_terminate("NO LITHOLOGY FOR THE BATCH CELL");
    }
    const pt_lith &lith = liths[static_cast<std::size_t>(chosen)];

    setup_cell_space();
    std::unique_ptr<pt_cell> made = allocate_one_cell(1, 1, 1);
    // Ownership moves out of made here, so the returned pointer is the one to use from now on;
    // batch_cell and cell_list keep that same pointer.
    pt_cell *cell = place_cell(std::move(made));
    batch_cell = cell;
    cell->lith = chosen;
    cell->lith_name = lith.name;
    cell->lith_type = lith.type;
    cell->water = lith.water;
    cell->vol.bulk = batch_dx * batch_dx * batch_dx;

    // Grain sets from the lithology; porosity is what the solids leave open.
    double solid_fraction = 0.0;
    // Slot 0 is skipped, and the second bound keeps m inside the lithology's list when that holds
    // fewer solids than NSOLID.
    for (int m = 1; m <= NSOLID && m < static_cast<int>(lith.solid.size()); ++m) {
        pt_solids_property &solid = cell->solid[static_cast<std::size_t>(m)];
        solid.nset = lith.solid[static_cast<std::size_t>(m)].nset;
        solid.set = lith.solid[static_cast<std::size_t>(m)].set;
        for (int d = 1; d <= solid.nset && d < static_cast<int>(solid.set.size()); ++d) {
            pt_grain_set &set = solid.set[static_cast<std::size_t>(d)];
            // Previous and starting fractions begin equal to the current one, so no change shows
            // before the first step.
            set.volume_fraction_prev = set.volume_fraction_start = set.volume_fraction;
            set.length = 2.0 * set.radius;
            solid.volume_fraction += set.volume_fraction;
        }
        solid.volume_fraction_prev = solid.volume_fraction;
        solid.volume = solid.volume_prev = solid.volume_fraction;
        solid_fraction += solid.volume_fraction;
    }
    // Solid fractions of 0.3 and 0.25 leave a porosity of 0.45. With no solid fraction at all, the
    // lithology's initial porosity is used instead of 1.
    const double phi = solid_fraction > 0.0 ? 1.0 - solid_fraction : lith.poro_init;
    cell->sed.porosity = cell->sed.porosity_prev = cell->sed.porosity_init = phi;

    const double bulk = cell->vol.bulk;
    // With batch_dx 2 and porosity 0.45, bulk is 8, solid 4.4 and pore 3.6; taking pore as the
    // remainder keeps the two adding up to bulk.
    const double solid = (1.0 - phi) * bulk;
    cell->vol.bulk_init = cell->vol.bulk_prev = bulk;
    cell->vol.solid = cell->vol.solid_init = cell->vol.solid_prev = solid;
    cell->vol.pore = cell->vol.pore_init = cell->vol.pore_prev = bulk - solid;

    // The water column over the cell's cross-section.
    if (OPT_SIMTYPE == 1 && wcol) {
        wcol->height = wcol->height_2 = lith.wcol_height;
        // A height of 10 over batch_dx 2 gives 40 of water, and 48 in total with the cell's bulk
        // of 8.
        wcol->volume_water = lith.wcol_height * batch_dx * batch_dx;
        wcol->volume_total = wcol->volume_water + cell->vol.bulk;
    }

    // Entry 0 is a filler so that cells count from 1; loops over the list start there, and the
    // transport faces use index 0 to mean no neighbouring cell.
    cell_list.assign(1, pt_cell_entry{});
    cell_list.push_back({1, 1, 1, 1, cell});
    setup_output_collector(cell);
    if (OPT_SIMTYPE == 1)
        setup_output_collector_wcol(wcol.get());
    cell->flow.pressure = cell->flow.pressure_ref = atm_cm;
    return 1;
}

int tovubk::setup_domain_patch()
{
    for (int n = 1; n < static_cast<int>(cell_list.size()); ++n) {
        pt_cell *cell = cell_list[static_cast<std::size_t>(n)].cell;
        // Initial temperature has three sources in order: TEMP_INIT when OPT_T is 0, else the
        // first burial entry, else the surface temperature when there are no entries.
        const double t = OPT_T == 0 ? TEMP_INIT : NBURIAL > 0 ? burial[1].tc : TSURFACE;
        cell->flow.temperature = cell->flow.temperature_prev = t;
        // Checked before the number is used as an index into waters.
        if (cell->water < 1 || cell->water > NWATER) {
            say("\t##  Cell water %d outside 1 .. %d.\n", cell->water, NWATER);
            simulation_terminate("CELL WATER INDEX OUT OF RANGE");
        }
        pt_water &water = waters[static_cast<std::size_t>(cell->water)];
        // A water is composed once, at the pressure and temperature of the first cell that uses
        // it; later cells with the same water share that result.
        if (!water.composed)
            water_composition(water, cell->flow.pressure, cell->flow.temperature, cell->wat.density);
        cell->wat.density = cell->wat.density_prev = water.density;
        for (int s = 1; s <= NSOLUTE; ++s) {
            pt_cell_solute &c = cell->solute[static_cast<std::size_t>(s)];
            c.molar = c.molar_prev = water.conc[static_cast<std::size_t>(s)];
            // Dividing by density turns an amount per volume into one per mass, so density must be
            // set by the composition first.
            c.molal = c.molal_prev = water.conc[static_cast<std::size_t>(s)] / water.density;
            c.gamma = 1.0;
        }
    }
    return 1;
}

void tovubk::setup_patch_rates_std()
{
    // Only the common step: every grain set's empirical-rate factor starts at 1.
    for (int n = 1; n < static_cast<int>(cell_list.size()); ++n)
        for (pt_solids_property &solid : cell_list[static_cast<std::size_t>(n)].cell->solid)
            for (pt_grain_set &set : solid.set)
                set.empr_factor = 1.0;
}

void tovubk::water_composition(pt_water &water, double pressure, double temperature, double)
{
    // Takes single-solute entries as given concentrations.
    water.pressure = pressure;
    water.temperature = temperature;
    water.density = water_density_ref;
    // Later entries for the same solute overwrite earlier ones.
    for (int e = 1; e <= water.nsp && e < static_cast<int>(water.species.size()); ++e) {
        const pt_water_species &entry = water.species[static_cast<std::size_t>(e)];
        // An entry with several terms, or with a coefficient such as 2, is passed over and leaves
        // conc as it was.
        if (entry.nterms == 1 && entry.coef[1] == 1.0) {
            const int s = entry.solute[1];
            if (s >= 1 && s <= NSOLUTE)
                water.conc[static_cast<std::size_t>(s)] = entry.value;
        }
    }
    // Runs over every solute, so those without an entry also get a molal value matching their
    // conc.
    for (int s = 1; s <= NSOLUTE; ++s)
        water.conc_molal[static_cast<std::size_t>(s)] = water.conc[static_cast<std::size_t>(s)] / water.density;
    water.composed = true;
}
