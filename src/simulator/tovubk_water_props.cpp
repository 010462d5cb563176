// Pore-water density and viscosity, the density of a water composition, and the water
// column of a batch cell under standing water (OPT_SIMTYPE 1), which loses water by
// evaporation. Densities are solution mass over solvent mass; the viscosity is fixed.
#include "tovubk.h"

// Keeps masses, volumes and densities of the pore water consistent, cell by cell or for the single
// batch cell. The column update runs from solvent mass to density, volumes, elemental masses,
// porosity and finally the cell's geometry. It works on wcol and batch_cell together and does
// nothing if either is absent. Solute mass and solution mass carry over from one call to the next,
// so repeated calls bring density and volume into line with the composition.
void tovubk::water_property_density()
{
    for (std::size_t p = 1; p < cell_list.size(); ++p) {
        pt_cell_water &w = cell_list[p].cell->wat;
        w.density_molar = water_density_ref / water_molar_mass;
        w.density = w.mass_h2o > 0.0 ? (w.mass_h2o + w.mass_solute) / w.mass_h2o : 1.0;
    }
}

// Reads w.density, so water_property_density has to run first for the dynamic value to be current.
void tovubk::water_property_viscosity()
{
    for (std::size_t p = 1; p < cell_list.size(); ++p) {
        pt_cell_water &w = cell_list[p].cell->wat;
        w.viscosity_kin = 0.01;
        w.viscosity = 0.01 * w.density;
    }
}

double tovubk::water_property_density_waterset(const pt_water &w) const
{
    // Starts from the solvent's share of 1 and adds solute mass per solvent mass: 0.5 molal at a
    // molar weight of 58 adds 0.029. Empty conc_molal leaves 1.0.
    double density = 1.0;
    for (int s = 1; s <= NSOLUTE && s < static_cast<int>(w.conc_molal.size()); ++s)
        density += w.conc_molal[s] * solutes[s].molwt * 0.001;
    return density;
}

double tovubk::water_property_density_watercolumn() const
{
    // The fallback also avoids dividing by zero once no solvent is left.
    if (!wcol || !(wcol->mass_h2o > 0.0))
        return 1.02;
    return (wcol->mass_solute + wcol->mass_h2o) / wcol->mass_h2o;
}

std::unique_ptr<pt_watercolumn_property> tovubk::allocate_watercolumn() const
{
    auto record = std::make_unique<pt_watercolumn_property>();
    // Elements count from 1, so slot 0 is only padding.
    record->elem.assign(static_cast<std::size_t>(NELEM) + 1, pt_watercolumn_element{});
    return record;
}

void tovubk::update_watercolumn_mass()
{
    if (!wcol || !batch_cell)
        return;
    pt_watercolumn_property &w = *wcol;
    const pt_cell &c = *batch_cell;
    w.mass_solute = 0.0;
    for (int e = 1; e <= NELEM && e < static_cast<int>(w.elem.size()); ++e) {
        pt_watercolumn_element &we = w.elem[e];
        const pt_element &element = elements[e];
        // The solvent itself is no dissolved mass.
        double moles = 0.0;
        // Molality refers to 1000 mass units of solvent, hence the 0.001: 0.5 molal in 200 units
        // of solvent gives 0.1 moles.
        for (int s = 1; s <= NSOLUTE; ++s)
            if (s != idaq_h2o)
                moles += element.stoich_solute[s] * c.solute[s].molal * 0.001 * w.mass_h2o;
        we.moles_water = moles;
        we.mass_water = moles * element.atomic_weight;
        w.mass_solute += we.mass_water;
        double matrix = 0.0;
        // Solids without a molar weight are skipped, as their mass cannot be converted to moles.
        for (int m = 1; m <= NSOLID; ++m)
            if (solids[m].molwt != 0.0)
                matrix += c.solid[m].mass / solids[m].molwt * element.stoich_solid[m];
        we.moles_matrix = matrix;
        we.mass_matrix = element.atomic_weight * matrix;
        we.moles_total = we.moles_water + we.moles_matrix;
        we.mass_total = we.mass_water + we.mass_matrix;
    }
}

void tovubk::update_watercolumn_properties(double dt)
{
    if (!wcol || !batch_cell)
        return;
    pt_watercolumn_property &w = *wcol;
    pt_cell &c = *batch_cell;

    // Evaporation takes solvent only.
    w.mass_h2o = w.mass_h2o_prev + dt * w.evap_rate * water_density_ref;
    c.wat.mass_h2o = w.mass_h2o;
    const double rho = water_property_density_watercolumn();
    c.wat.density = rho;

    w.mass_sediment = 0.0;
    w.volume_sediment = 0.0;
    for (int m = 1; m <= NSOLID; ++m) {
        w.mass_sediment += c.solid[m].mass;
        w.volume_sediment += c.solid[m].volume;
    }
    // The void ratio is pore volume per solid volume, so 2 units of solids at a ratio of 1 fill 4.
    w.sed_thickness = (w.void_ratio + 1.0) * w.volume_sediment;
    // The volume follows the solution mass of the previous pass.
    w.volume_water = w.mass_water / rho;
    w.volume_total = w.volume_water + w.volume_sediment;
    // Height equals volume because the column is counted per unit of area.
    w.height = w.volume_total;

    elemental_mass_batch(c);
    update_watercolumn_mass();
    // Needs the mass_solute that update_watercolumn_mass has just summed.
    w.mass_water = w.mass_h2o + w.mass_solute;
    w.mass_total = w.mass_sediment + w.mass_water;

    // Everything but the solids counts as pore, standing water included: 2 of solids in a total of
    // 10 gives 0.8.
    c.sed.porosity = w.volume_total > 0.0 ? (w.volume_total - w.volume_sediment) / w.volume_total : 1.0;
    c.wat.mass_water = w.mass_water;
    c.wat.volume = w.volume_water;

    // The cell's top follows the column.
    const double z0 = nodes[1][1][1].z;
    // Only the four top nodes move; the bottom at z0 stays, and bulk volume is then taken from the
    // new height.
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j)
            nodes[i][j][2].z = z0 + w.volume_total;
    c.z = 0.5 * (nodes[1][1][2].z + z0);
    c.vol.bulk = (nodes[1][1][2].z - z0) * (nodes[2][1][1].x - nodes[1][1][1].x) * (nodes[1][2][1].y - nodes[1][1][1].y);
    c.vol.pore = c.vol.bulk * c.sed.porosity;
}

void tovubk::update_batch_properties(double)
{
    if (!batch_cell)
        return;
    pt_cell &c = *batch_cell;
    c.wat.mass_water = c.wat.mass_h2o + c.wat.mass_solute;
    // Without a positive density the mass itself serves as the volume, as if density were 1.
    c.wat.volume = c.wat.density > 0.0 ? c.wat.mass_water / c.wat.density : c.wat.mass_water;
    elemental_mass_batch(c);
}
