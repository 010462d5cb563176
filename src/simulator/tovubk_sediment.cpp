// Sediment properties of a cell from what it holds: bulk and pore volume from the nodes,
// porosity from the grain sets (and, in a batch cell, the pore water), then tortuosity,
// permeability (a grain-size power law or an exponential in porosity) and bulk density.
#include "tovubk.h"

#include "sim_text.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double darcy_cm2 = 1e-8;      // one darcy taken as 1e-8 cm2
constexpr double permeability_cap = 1e-7; // cm2

// The volume of all the cell's grain sets.
double solid_volume(const pt_cell &cell, int nsolid)
{
    double total = 0.0;
    for (int m = 1; m <= nsolid; ++m)
        for (int n = 1; n <= cell.solid[m].nset; ++n)
            total += cell.solid[m].set[n].volume;
    return total;
}

// Every solid gone: nothing to divide by, and the cell is all pore.
void all_pore(pt_cell &cell, int nsolid)
{
    for (int m = 1; m <= nsolid; ++m) {
        pt_solids_property &p = cell.solid[m];
        for (int n = 1; n <= p.nset; ++n)
            p.set[n].volume_fraction = p.set[n].solid_fraction = 0.0;
        p.solid_fraction = 0.0;
    }
    cell.sed.porosity = 1.0;
}

} // namespace

void tovubk::cell_volume_initial(pt_cell &cell)
{
    const int i = cell.i, j = cell.j, k = cell.k;
    const double dx = nodes[i + 1][j][k].x - nodes[i][j][k].x;
    const double dy = nodes[i][j + 1][k].y - nodes[i][j][k].y;
    const double dz = nodes[i][j][k + 1].z - nodes[i][j][k].z;
    cell.vol.bulk = dx * dy * dz;
    cell.vol.pore = cell.vol.bulk * cell.sed.porosity;
}

void tovubk::porosity_tail(pt_cell &cell)
{
    pt_cell_sediment &s = cell.sed;
    s.porosity_rate = time_step > 0.0 ? (s.porosity - s.porosity_prev) / time_step * sec_year : 0.0;
    s.porosity_change = s.porosity - s.porosity_init;
}

void tovubk::sediment_porosity_batch(pt_cell &cell)
{
    const double total = solid_volume(cell, NSOLID);
    if (total > 0.0) {
        const double bulk = cell.wat.volume + total;
        for (int m = 1; m <= NSOLID; ++m) {
            pt_solids_property &p = cell.solid[m];
            p.volume_fraction = 0.0;
            p.solid_fraction = 0.0;
            for (int n = 1; n <= p.nset; ++n) {
                pt_grain_set &g = p.set[n];
                g.volume_fraction = g.volume / bulk;
                g.solid_fraction = g.volume / total;
                p.volume_fraction += g.volume_fraction;
                p.solid_fraction += g.solid_fraction;
            }
        }
        cell.sed.porosity = (bulk - total) / bulk;
    } else {
        all_pore(cell, NSOLID);
    }
    porosity_tail(cell);
}

void tovubk::sediment_porosity(pt_cell &cell)
{
    const double total = solid_volume(cell, NSOLID);
    if (total <= 0.0) {
        all_pore(cell, NSOLID);
    } else if (total < 1.0) {
        for (int m = 1; m <= NSOLID; ++m) {
            pt_solids_property &p = cell.solid[m];
            p.solid_fraction = 0.0;
            for (int n = 1; n <= p.nset; ++n) {
                pt_grain_set &g = p.set[n];
                g.volume_fraction = g.volume;
                g.solid_fraction = g.volume / total;
                p.solid_fraction += g.solid_fraction;
            }
        }
        cell.sed.porosity = 1.0 - total;
    } else {
        // The solids fill the cell: its water would stand in pores that are not there, and
        // every solute would gain from then on. The run ends here, before such a state is
        // taken or written.
        sediment_filled(cell, total);
    }
    porosity_tail(cell);
    cell.vol.pore = cell.sed.porosity * cell.vol.bulk;
}

void tovubk::sediment_filled(const pt_cell &cell, double total)
{
    const double t = (sim_time + time_step) / sec_year;
    say("\t##  SOLIDS FILL CELL (%d, %d, %d) AT %lg (yrs) : %lg OF ITS VOLUME.\n", cell.i, cell.j, cell.k, t, total);
    simulation_terminate(sim_text::format("SOLIDS FILL CELL (%d, %d, %d) AT %lg (yrs)", cell.i, cell.j, cell.k, t));
}

void tovubk::sediment_fill_check(double dt)
{
    // The solids' volume each cell would hold after the step's rates. Where it fills the
    // cell the run ends before any texture is taken, the step undone, so that the state
    // it leaves is the last one its closure booked.
    for (std::size_t p = 1; p < cell_list.size(); ++p) {
        const pt_cell &cell = *cell_list[p].cell;
        double total = 0.0;
        for (int m = 1; m <= NSOLID; ++m) {
            const pt_solids_property &solid = cell.solid[m];
            double held = 0.0;
            for (int n = 1; n <= solid.nset; ++n)
                held += solid.set[n].volume;
            total += std::max(held - rxn_rate_one_solid_ff(cell, m) * solid.area_ff * dt, 0.0);
        }
        if (total >= 1.0) {
            pass_state_restore();
            sediment_filled(cell, total);
        }
    }
}

void tovubk::sediment_tortuosity(pt_cell &cell)
{
    const double phi = cell.sed.porosity;
    switch (OPT_TORTUOSITY) {
    case 1:
        cell.sed.tortuosity = 1.0 - 2.02 * std::log(phi);
        break;
    case 2:
        cell.sed.tortuosity = phi + 3.79 * (1.0 - phi);
        break;
    case 3:
        cell.sed.tortuosity = std::pow(phi, -1.14);
        break;
    default:
        cell.sed.tortuosity = 3.75;
        break;
    }
}

void tovubk::sediment_permeability(pt_cell &cell)
{
    pt_cell_sediment &s = cell.sed;
    const double phi = s.porosity;
    if (PERM_FIXED != 0.0) {
        s.permeability_cm2 = darcy_cm2 * PERM_FIXED;
        s.permeability = 1000.0 * PERM_FIXED;
    } else if (PERM_MODEL == 0.0) {
        if (phi >= 1.0) {
            // A cell without solids: the power law has no value; take the cap.
            s.permeability_cm2 = permeability_cap;
            s.permeability = permeability_cap / darcy_cm2 * 1000.0;
            return;
        }
        double g = 0.0;
        for (int m = 1; m <= NSOLID; ++m)
            for (int n = 1; n <= cell.solid[m].nset; ++n) {
                const pt_grain_set &set = cell.solid[m].set[n];
                if (set.radius > 0.0)
                    g += std::pow(set.volume_grain, 0.33) * set.volume;
            }
        s.permeability_cm2 = (std::pow(g, PERM_POW_R) * 0.5 / (1.0 - phi) * PERM_COEF) * std::pow(phi, PERM_POW_P) /
                             std::pow(1.0 - phi, PERM_POW_S);
        s.permeability = s.permeability_cm2 * 1e8 * 1000.0;
    } else if (PERM_MODEL == 1.0) {
        s.permeability = 8.4e-4 * std::exp(0.75 * phi);
        s.permeability_cm2 = s.permeability * darcy_cm2 * 0.001;
    } else {
        say("\t####  ERR : UNKNOWN PERM_MODEL IN INPUT FILE\n");
        simulation_terminate("UNKNOWN PERM_MODEL IN INPUT FILE");
    }
    if (!(s.permeability_cm2 < permeability_cap))
        s.permeability_cm2 = permeability_cap;
}

void tovubk::update_intrinsic_properties()
{
    water_property_density();
    water_property_viscosity();
    for (std::size_t p = 1; p < cell_list.size(); ++p) {
        pt_cell &cell = *cell_list[p].cell;
        double mass = 0.0;
        for (int m = 1; m <= NSOLID; ++m)
            for (int n = 1; n <= cell.solid[m].nset; ++n) {
                const pt_grain_set &g = cell.solid[m].set[n];
                if (g.volume > 0.0)
                    mass += g.volume_fraction * solids[m].dmass;
            }
        cell.sed.solid_mass_density = mass;
        cell.sed.bulk_density = cell.sed.porosity * cell.wat.density + mass;
    }
}
