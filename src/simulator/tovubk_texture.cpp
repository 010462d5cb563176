// Mineral texture: the net rate of every solid turned into a volume change of its grain
// sets, the grain geometry of spheres, prisms and cement layers, nucleation of new
// grains, the texture totals of a cell, and after them porosity, tortuosity, permeability
// and the element inventories.
#include "tovubk.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Grains per cm3 of a nucleus, by the solid's STYPE code.
double nucleation_density(int stype_code)
{
    // Only reset_nucleation asks for these values, and only for a solid that brings no positive
    // density of its own. A code without a case gets the default.
    switch (stype_code) {
    case 10:
    case 11:
        return 20000.0;
    case 12:
    case 18:
    case 19:
        return 350000.0;
    case 13:
        return 7e8;
    case 15:
        return 1000.0;
    default:
        return 2e7;
    }
}

// The volume of all of a solid's grain sets.
double set_volume(const pt_solids_property &p)
{
    // Summed from the sets themselves, because p.volume is renewed only later, in
    // texture_update_core, and would be out of date during a geometry update.
    double v = 0.0;
    for (int g = 1; g <= p.nset; ++g)
        v += p.set[g].volume;
    return v;
}

} // namespace

int tovubk::texture_driver(double dt)
{
    // Both batch types have one cell holding whole amounts; the other types walk cell_list with
    // volumes per cm3 of bulk.
    if (OPT_SIMTYPE == simtype_batch || OPT_SIMTYPE == simtype_batch_wcol)
        return texture_driver_batch(dt);
    return texture_driver_std(dt);
}

// Updates the one batch cell from grains to permeability. Without a cell there is nothing to do,
// and it still returns 1.
int tovubk::texture_driver_batch(double dt)
{
    if (!batch_cell)
        return 1;
    pt_cell &cell = *batch_cell;
    // Volumes of a batch cell are whole amounts; rates act per kilogram of its water.
    const double scale = cell.wat.mass_h2o / 1000.0;
    // Every solid's sets are changed first, and only then does texture_update_core add them up, so
    // the cell totals describe one consistent step. With 500 g of water the scale is 0.5, which
    // halves each volume change.
    for (int m = 1; m <= NSOLID; ++m)
        texture_update_geometric_models(dt, scale, cell, m);
    texture_update_core(cell);
    if (OPT_SIMTYPE == simtype_batch_wcol)
        update_watercolumn_properties(dt);
    else
        update_batch_properties(dt);
    sediment_porosity_batch(cell);
    sediment_tortuosity(cell);
    sediment_permeability(cell);
    return 1;
}

// Works in passes: each stage finishes for all cells before the next one starts. Geometry comes
// first with a scale of 1, since these volumes are already per cm3.
int tovubk::texture_driver_std(double dt)
{
    sediment_fill_check(dt);
    for (std::size_t p = 1; p < cell_list.size(); ++p)
        for (int m = 1; m <= NSOLID; ++m)
            texture_update_geometric_models(dt, 1.0, *cell_list[p].cell, m);
    // Must follow the geometry pass, as it rebuilds the volumes, areas and masses of each solid
    // from the sets that pass has changed.
    for (std::size_t p = 1; p < cell_list.size(); ++p)
        texture_update_core(*cell_list[p].cell);
    for (std::size_t p = 1; p < cell_list.size(); ++p)
        sediment_porosity(*cell_list[p].cell);
    for (std::size_t p = 1; p < cell_list.size(); ++p)
        sediment_tortuosity(*cell_list[p].cell);
    for (std::size_t p = 1; p < cell_list.size(); ++p)
        sediment_permeability(*cell_list[p].cell);
    // Comes last because the element sums read both the new porosity and the new solid volumes;
    // any earlier and the water and matrix stocks would belong to different states.
    for (std::size_t p = 1; p < cell_list.size(); ++p)
        elemental_mass_unit_volume(*cell_list[p].cell);
    return 1;
}

// Turns one solid's net rate into a volume change and hands it to the model of its geometry. In
// between it may seed new grains, whose solutes are then charged to the water, and if the water
// cannot pay, the solid and the reaction rates are put back as they were.
int tovubk::texture_update_geometric_models(double dt, double scale, pt_cell &cell, int m)
{
    pt_solids_property &p = cell.solid[m];
    const pt_solid &s = solids[m];
    // A negative rate means precipitation, hence the minus sign in the volume change: a rate of
    // -1e-10 on an area of 100 over 1000 s at scale 1 adds 1e-5.
    double r = rxn_rate_one_solid_ff(cell, m);
    double dv = -r * p.area_ff * dt * scale;
    // What the water's balance gave the solid; a nucleus's grains come on top of it.
    const double booked = dv;
    // Holds the number of the reaction that nucleated. Reactions count from 1, so 0 means no
    // nucleation took place.
    int nucleated = 0;
    std::optional<pt_solids_property> before;
    std::vector<double> rates_before;

    // Nucleation where the solid precipitates without volume, once saturated enough.
    for (int n = 1; n <= s.nrxn; ++n) {
        const int l = s.rxn[n];
        if (!(r < 0.0 && p.volume <= 0.0 && s.nuclth <= cell.rxn_kin[l].saturation))
            continue;
        // The copy is taken once, before the first nucleus, so that a refusal returns to the state
        // ahead of all of them even if several reactions had their turn.
        if (!before) {
            before = p;
            for (const pt_cell_rxn &k : cell.rxn_kin)
                rates_before.push_back(k.rate_ff);
        }
        nucleated = l;
        texture_nucleation_driver(cell, m);
        p.area_ff = 0.0;
        for (int g = 1; g <= p.nset; ++g)
            p.area_ff += p.set[g].area_ff_prev;
        dv = 0.0;
        for (int g = 1; g < p.nset; ++g)
            dv += p.set[g].volume;
        p.volume = dv;
        const double area_time = p.area_ff * dt;
        r = area_time != 0.0 ? -dv / area_time : 0.0;
        cell.rxn_kin[l].rate_ff = NRXN_KIN > 0 ? r / NRXN_KIN : 0.0;
    }
    p.moles_change = s.dmolar * dv;

    // A rate of exactly zero is sent to the default branch, so the grain sets keep their geometry.
    // Any geometry code other than 0, 1 and 2 ends there too.
    switch (r == 0.0 ? -1 : p.geometry) {
    case 2:
        texture_update_cement(cell, p, dv);
        break;
    case 1:
        texture_update_prism(p, dv);
        break;
    case 0:
        texture_update_spheres(p, dv);
        break;
    default:
        break;
    }
    // The grains a nucleus brings are taken from the cell's water; where it cannot give
    // them, nothing nucleates in this step.
    if (nucleated != 0 && !texture_nucleus_from_water(cell, nucleated, set_volume(p) - set_volume(*before) - booked)) {
        // Restoring the whole record also brings back its sets, area and moles_change. The saved
        // rates were pushed from slot 0 on, so their indices match those of rxn_kin.
        p = *before;
        for (std::size_t l = 0; l < rates_before.size(); ++l)
            cell.rxn_kin[l].rate_ff = rates_before[l];
    }
    return 1;
}

// Charges the solutes of a new nucleus to the cell's water. It returns false only when the water
// is too short, and since all checks run before the first write, a refusal leaves the cell
// untouched.
bool tovubk::texture_nucleus_from_water(pt_cell &cell, int l, double volume)
{
    // Written as a negated comparison so that a NaN volume is caught along with zero and negative
    // ones. Nothing is owed then, so the nucleus stands.
    if (!(volume > 0.0))
        return true;
    const int s = rxn_kin[l].solid;
    const std::vector<double> &coef = rxn_kin[l].coef_by_solute;
    const double moles = volume * solids[s].dmolar;
    const double rho = cell.wat.density;
    const bool batch = OPT_SIMTYPE == simtype_batch || OPT_SIMTYPE == simtype_batch_wcol;
    if (batch) {
        // Whole amounts: the moles of the cell's water, its volume untouched.
        if (&cell != batch_cell || !(cell.wat.mass_h2o > 0.0))
            return true;
        // Kilograms of water, the factor between molality and moles. With 500 g it is 0.5, so
        // taking 4e-5 mol at a coefficient of 1 lowers the molality by 8e-5.
        const double per_molal = 0.001 * cell.wat.mass_h2o;
        // A positive coefficient means the nucleus consumes the solute, and something must be left
        // over: a remainder of exactly zero already refuses. Solutes with a negative coefficient
        // are released and cannot run short.
        for (int j = 1; j <= NSOLUTE; ++j)
            if (j != idaq_h2o && coef[j] > 0.0 && !(cell.solute[j].molal - coef[j] * moles / per_molal > 0.0))
                return false;
        for (int j = 1; j <= NSOLUTE; ++j) {
            if (j == idaq_h2o || coef[j] == 0.0)
                continue;
            pt_cell_solute &c = cell.solute[j];
            c.molal -= coef[j] * moles / per_molal;
            c.molar = c.molal * rho;
            c.activity = c.molar * c.gamma;
        }
        return true;
    }
    // Per cm3 of bulk: the water held what its balance gave it in the pores of its last
    // solve; it keeps that, less the nucleus, in the pores the nucleus leaves.
    std::size_t at = 0;
    // The cell is found by its address because rxn_c is indexed by the position in cell_list,
    // which the cell itself does not give here. Position 0 is unused and so serves as the mark for
    // not found.
    for (std::size_t q = 1; q < cell_list.size() && at == 0; ++q)
        if (cell_list[q].cell == &cell)
            at = q;
    if (at == 0 || at >= rxn_c.size())
        return true;
    // This is the porosity of the last solve, not cell.sed.porosity, because the stored
    // concentrations belong to that pore volume.
    const double phi = rxn_c[at].porosity;
    const double phi_to = phi - volume;
    if (!(phi_to > 0.0))
        return false;
    // The factor 1000 turns moles per cm3 into the units of porosity times mol/L. With porosity
    // 0.3, 0.01 mol/L and 1e-6 mol consumed, 0.003 less 0.001 leaves 0.002, so the nucleus is
    // allowed.
    for (int j = 1; j <= NSOLUTE; ++j)
        if (j != idaq_h2o && coef[j] > 0.0 && !(phi * cell.solute[j].molar - 1000.0 * coef[j] * moles > 0.0))
            return false;
    for (int j = 1; j <= NSOLUTE; ++j) {
        if (j == idaq_h2o)
            continue;
        // Solutes the reaction does not touch are not skipped here, unlike in the batch branch,
        // because the smaller pores concentrate them as well. In the example above, a nucleus of
        // 2.5e-5 cm3 leaves a porosity of 0.299975 and about 0.00667 mol/L.
        pt_cell_solute &c = cell.solute[j];
        c.molar = (phi * c.molar - 1000.0 * coef[j] * moles) / phi_to;
        c.molal = c.molar / rho;
        c.activity = c.molar * c.gamma;
    }
    // Stored back so that the next solid to nucleate in this cell starts from the pores that are
    // left, matching the concentrations just written.
    rxn_c[at].porosity = phi_to;
    return true;
}

// Works in two rounds: first it empties the sets that cannot bear their share of a loss, then it
// applies the settled shares and rebuilds each set's radius and area from its new volume.
void tovubk::texture_update_spheres(pt_solids_property &p, double dv)
{
    // The sets share the volume change by their part of the surface, so that the solid
    // loses exactly what the water gains. A dissolving set that its share would empty
    // gives what it holds, and the rest of the loss falls on the sets that still hold some.
    auto takes = [dv](const pt_grain_set &set) { return dv >= 0.0 || set.volume > 0.0; };
    double area = 0.0, change = dv;
    int count = 0;
    for (int g = 1; g <= p.nset; ++g)
        if (takes(p.set[g])) {
            area += p.set[g].area_ff_prev;
            ++count;
        }
    // Reads area, change and count by reference, so shares shift as sets drop out. Without any
    // surface the change is split evenly; count cannot be zero then, as every call is made for a
    // set that was counted.
    auto share_of = [&](const pt_grain_set &set) { return area != 0.0 ? set.area_ff_prev / area * change : change / count; };
    // Emptying one set enlarges the shares of the others, so the pass repeats until none is
    // emptied. For a loss of 6 on areas 2 and 1 the shares are 4 and 2; if the first set holds
    // only 3, it gives 3 and the second must give the other 3.
    for (bool emptied = dv < 0.0; emptied;) {
        emptied = false;
        for (int g = 1; g <= p.nset; ++g) {
            pt_grain_set &set = p.set[g];
            if (!takes(set) || set.volume + share_of(set) > 0.0)
                continue;
            // change is negative here, so adding the volume given up leaves just the loss still to
            // be placed. The area and count must drop along with it, or the remaining shares would
            // not add up to the rest.
            change += set.volume;
            area -= set.area_ff_prev;
            --count;
            set.volume = set.volume_carry = 0.0;
            emptied = true;
        }
    }
    p.area_ff = 0.0;
    for (int g = 1; g <= p.nset; ++g) {
        pt_grain_set &set = p.set[g];
        const double share = takes(set) ? share_of(set) : 0.0;
        // A change far below the volume loses its last bits in the sum; they are carried
        // to the next, so that over a run the solid loses what the water gains.
        const double added = share + set.volume_carry;
        const double v = set.volume + added;
        // Recovers the rounding error of the sum by subtracting the larger term first. Adding
        // 1e-17 to a volume of 1 gives v = 1 and a carry of 1e-17, which joins the next step's
        // change.
        set.volume_carry = std::fabs(set.volume) >= std::fabs(added) ? (set.volume - v) + added : (added - v) + set.volume;
        const double n = set.number_density;
        // A set without volume or grains gets a zero geometry, which also avoids dividing by n
        // below. Its number density is left alone.
        if (v <= 0.0 || n <= 0.0) {
            set.area_ff = set.area_grain = set.length = set.radius = set.volume_grain = set.volume = 0.0;
            set.volume_carry = 0.0;
            continue;
        }
        // Inverts the sphere formula for the volume of one grain: 4.189e-3 cm3 in 1000 grains is
        // 4.189e-6 each, a radius of 0.01 cm.
        const double t = std::pow((v / n) * 3.0 / (4.0 * pi), 0.333333333333);
        // A growing grain never shrinks, a dissolving one never grows.
        const double radius = share > 0.0 ? std::max(set.radius_prev, t) : share < 0.0 ? std::min(set.radius_prev, t) : t;
        set.radius = radius;
        set.length = 2.0 * radius;
        set.volume = v;
        // Taken from the volume and not from the radius, so the limit on the radius above never
        // alters the mass balance.
        set.volume_grain = v / n;
        set.area_grain = 4.0 * pi * radius * radius;
        set.area_ff = n * set.area_grain;
        p.area_ff += set.area_ff;
    }
}

void tovubk::texture_update_prism(pt_solids_property &p, double dv)
{
    const double a = solids[p.index].sgeom_value;
    double total_area = 0.0;
    for (int g = 1; g <= p.nset; ++g)
        total_area += p.set[g].area_ff_prev;
    for (int g = 1; g <= p.nset; ++g) {
        pt_grain_set &set = p.set[g];
        const double n = set.number_density;
        if (set.volume + dv <= 0.0) {
            set.radius = set.length = set.volume_grain = set.volume = set.area_grain = set.area_ff = 0.0;
            continue;
        }
        double length = set.length_prev;
        double c = set.prism_c_prev;
        const double share = total_area != 0.0 ? set.area_ff_prev / total_area * dv : dv;
        // One grain holds c * c * length, so with c fixed the length changes by share / (n * c *
        // c). A share of 0.008 on 1000 grains with c = 0.02 adds 0.02.
        if (length < c * a) {
            // Short prisms grow in length only.
            length += share / (n * c * c);
        } else {
            const double e = share / (n * a);
            // The power is taken of the absolute value and the sign put back, since a negative
            // base with a fractional exponent would give NaN.
            c += (e < 0.0 ? -1.0 : 1.0) * std::pow(std::fabs(e), 0.33);
            length = a * c;
        }
        if (length < 0.0)
            length = 0.0;
        set.prism_c = c;
        set.length = length;
        set.volume_grain = c * c * length;
        set.volume = n * c * c * length;
        set.area_grain = 4.0 * c * length + c * c;
        set.area_ff = n * set.area_grain;
    }
}

// Treats cement as one layer on the framework grains, kept in set 1. Its surface shrinks as the
// pores close, following the constants set by texture_cementation_initialization.
void tovubk::texture_update_cement(pt_cell &cell, pt_solids_property &p, double dv)
{
    if (p.nset < 1)
        return;
    pt_grain_set &set = p.set[1];
    const pt_cell_sediment &s = cell.sed;
    // At the initial porosity the norm cancels the power and the area is the factor times the
    // framework area. If porosity falls from 0.4 to 0.2, the power term gives about 0.63 and the
    // area is about 0.41 of the framework's.
    const double area = s.cement_norm * s.cement_factor * s.cement_area_fw * std::pow(s.porosity, s.cement_exponent);
    set.area_ff = area;
    set.area_grain = set.number_density != 0.0 ? area / set.number_density : 0.0;
    // The volume change over the mean of the initial and the present area: 0.5 cm3 on areas of 60
    // and 40 adds 2 * 0.5 / 100 = 0.01.
    const double dl = 2.0 * dv / (s.cement_factor * s.cement_area_fw + area);
    set.length += dl;
    set.radius += dl / 2.0;
    if (set.number_density != 0.0)
        set.volume_grain += dv / set.number_density;
    set.volume += dv;
    if (set.volume + dv <= 0.0)
        set.volume_grain = set.area_ff = set.area_grain = set.radius = set.length = 0.0;
}

// Refills the shared nucl_solids record for one solid, and the sphere and prism models read it
// straight after the call. A positive density of the solid's own wins over the one by STYPE code.
// cement_length is not touched.
void tovubk::reset_nucleation(const pt_solids_property &p)
{
    nucl_solids.number_density = p.nucl_density > 0.0 ? p.nucl_density : nucleation_density(p.stype_code);
    nucl_solids.radius = 1e-5;
    nucl_solids.length = 2e-5;
    nucl_solids.prism_c = 0.0;
}

void tovubk::texture_nucleation_driver(pt_cell &cell, int m)
{
    pt_solids_property &p = cell.solid[m];
    if (p.geometry == 0)
        texture_nucleation_sphere(p);
    else if (p.geometry == 1)
        texture_nucleation_prism(p);
    else if (p.geometry == 2 && p.nset >= 1 && p.set[1].volume <= 0.0) {
        // Only an empty cement set is seeded. Its starting area is the one the cement formula
        // gives at the initial porosity.
        pt_grain_set &set = p.set[1];
        set.number_density = nucl_solids.number_density;
        set.radius = set.radius_prev = nucl_solids.cement_length / 2.0;
        set.length = set.length_prev = nucl_solids.cement_length;
        set.area_ff = set.area_ff_prev = cell.sed.cement_factor * cell.sed.cement_area_fw;
    }
}

void tovubk::texture_nucleation_sphere(pt_solids_property &p)
{
    // A batch cell counts whole grains, so its nuclei are a thousand times denser.
    const double factor = OPT_SIMTYPE == simtype_batch ? 1000.0 : 1.0;
    for (int g = 1; g <= p.nset; ++g) {
        pt_grain_set &set = p.set[g];
        // Sets that still hold volume keep their grains; only the empty ones receive a nucleus.
        if (set.volume > 0.0)
            continue;
        reset_nucleation(p);
        const double n = nucl_solids.number_density * factor;
        set.number_density = n;
        // The previous values are set along with the present ones because texture_update_spheres
        // limits the new radius by radius_prev and shares the change by area_ff_prev.
        set.radius = set.radius_prev = nucl_solids.radius;
        set.length = set.length_prev = nucl_solids.length;
        set.volume_grain = 4.0 * pi * std::pow(set.radius, 3.0) / 3.0;
        set.area_ff = set.area_ff_prev = n * 4.0 * pi * set.radius * set.radius;
        // A radius of 1e-5 makes a grain of about 4.19e-15 cm3, so 2e7 grains start the set at
        // roughly 8.4e-8.
        set.volume = set.volume_grain * n;
    }
}

void tovubk::texture_nucleation_prism(pt_solids_property &p)
{
    const double a = solids[p.index].sgeom_value;
    for (int g = 1; g <= p.nset; ++g) {
        pt_grain_set &set = p.set[g];
        if (set.volume > 0.0)
            continue;
        reset_nucleation(p);
        const double n = nucl_solids.number_density;
        const double c = nucl_solids.prism_c;
        set.number_density = n;
        // The previous length is seeded too, since texture_update_prism starts from length_prev
        // and prism_c_prev.
        set.length = set.length_prev = a * c;
        set.prism_c = set.prism_c_prev = c;
        set.area_ff = set.area_ff_prev = n * (4.0 * c * set.length + c * c);
    }
}

// Rebuilds the totals of each solid from its grain sets, the sets being the source and the totals
// derived. It has to run after any change to the sets, before porosity or element stocks are read.
int tovubk::texture_update_core(pt_cell &cell)
{
    for (int m = 1; m <= NSOLID; ++m) {
        pt_solids_property &p = cell.solid[m];
        double v = 0.0;
        for (int g = 1; g <= p.nset; ++g)
            v += p.set[g].volume;
        p.volume = v;
        // The averages below are weighted by volume, so an absent solid would divide zero by zero.
        // Its averages are left as they stand, while mass and moles after the block still become
        // 0.
        if (v > 0.0) {
            double nsum = 0.0, nd = 0.0, radius = 0.0, area = 0.0;
            for (int g = 1; g <= p.nset; ++g) {
                const pt_grain_set &set = p.set[g];
                nsum += set.number_density;
                // Weighted by volume, unlike the plain sum above. Sets of volume 3 and 1 with
                // radii 0.02 and 0.04 average to 0.75 * 0.02 + 0.25 * 0.04 = 0.025.
                nd += set.volume / v * set.number_density;
                radius += set.volume / v * set.radius;
                area += set.area_grain * set.number_density;
            }
            p.number_density_sum = nsum;
            p.number_density = nd;
            p.radius = radius;
            p.length = 2.0 * radius;
            p.area_ff = area;
            // A non-finite area is only reported with the solid's number; the run goes on and the
            // value stays stored.
            if (!std::isfinite(area))
                say(" ## texture_update_core, sp %d. area_ff_total %lg\n", m, area);
        }
        p.mass = solids[m].dmass * v;
        p.moles = v * solids[m].dmolar;
    }
    return 1;
}

// Copies the shape codes from the solid's definition and derives the grain counts. For spheres,
// radius and volume of each set must already be given: radius 0.01 and volume 0.00419 make about
// 1000 grains.
void tovubk::sediment_texture_init(pt_cell &cell)
{
    for (int m = 1; m <= NSOLID; ++m) {
        pt_solids_property &p = cell.solid[m];
        const pt_solid &s = solids[m];
        p.stype_code = s.stype_code;
        p.shabit_code = s.shabit_code;
        p.geometry = s.geometry;
        for (int g = 1; g <= p.nset; ++g) {
            pt_grain_set &set = p.set[g];
            if (p.geometry == 0) {
                const double r = set.radius;
                set.volume_grain = 4.0 / 3.0 * pi * r * r * r;
                set.area_grain = 4.0 * pi * r * r;
                // A zero radius would divide by zero here, so such a set gets no grains and
                // therefore no surface.
                set.number_density = set.volume_grain > 0.0 ? set.volume / set.volume_grain : 0.0;
                set.area_ff = set.area_grain * set.number_density;
            } else if (p.geometry == 1 && set.volume > 0.0) {
                const double a = s.sgeom_value;
                const double c = std::pow(set.volume / a, 0.33);
                set.prism_c = c;
                set.length = a * c;
                set.area_grain = 4.0 * a * c * c + c * c;
                set.volume_grain = a * c * c * c;
                set.number_density = set.volume / set.volume_grain;
            }
        }
    }
}

// Fixes the constants of the cement surface formula for every cell. The solids' area_ff must be
// filled in before, as the framework area is summed here and not updated by the later steps in
// texture_update_cement.
void tovubk::texture_cementation_initialization()
{
    for (std::size_t p = 1; p < cell_list.size(); ++p) {
        pt_cell &cell = *cell_list[p].cell;
        double framework = 0.0;
        for (int m = 1; m <= NSOLID; ++m)
            if (solids[m].shabit_code == 0)
                framework += cell.solid[m].area_ff;
        pt_cell_sediment &s = cell.sed;
        s.cement_area_fw = framework;
        s.cement_porosity0 = s.porosity_init;
        s.cement_factor = 0.65;
        s.cement_exponent = 0.67;
        // Makes the porosity term of the area formula equal 1 at the initial porosity, which must
        // be above zero for this. The power has to match cement_exponent.
        s.cement_norm = 1.0 / std::pow(s.porosity_init, 0.67);
    }
}

// Adds up each element's moles and mass in water and in solids. batch chooses the measure: whole
// amounts of the cell, or amounts per cm3 of bulk.
void tovubk::elemental_mass(pt_cell &cell, bool batch)
{
    // Cleared before the loop because every element adds its dissolved mass to it; otherwise each
    // call would pile onto the last.
    cell.wat.mass_solute = 0.0;
    for (int e = 1; e <= NELEM; ++e) {
        const pt_element &element = elements[e];
        pt_cell_element &ce = cell.elem[e];
        // The solvent itself is no dissolved mass.
        double water = 0.0;
        for (int j = 1; j <= NSOLUTE; ++j) {
            if (j == idaq_h2o)
                continue;
            // With one atom per formula, 0.01 mol/kg in 500 g of water gives 0.005 mol in a batch
            // cell, while 0.01 mol/L at porosity 0.3 gives 3e-6 mol per cm3 in a spatial one.
            const pt_cell_solute &c = cell.solute[j];
            // Spatial cells hold their pore water per cm3 of bulk: mol/L x L/cm3 x porosity.
            water += batch ? element.stoich_solute[j] * c.molal * 0.001 * cell.wat.mass_h2o
                           : element.stoich_solute[j] * cell.sed.porosity * c.molar * 0.001;
        }
        ce.moles_water = water;
        ce.mass_water = water * element.atomic_weight;
        cell.wat.mass_solute += ce.mass_water;
        // Volume times molar density gives moles of the solid, and the stoichiometry turns them
        // into moles of the element: 0.1 cm3 at 0.04 mol/cm3 with two atoms gives 0.008.
        double matrix = 0.0;
        for (int j = 1; j <= NSOLID; ++j)
            matrix += element.stoich_solid[j] * cell.solid[j].volume * solids[j].dmolar;
        ce.moles_matrix = matrix;
        ce.mass_matrix = element.atomic_weight * matrix;
        ce.moles_total = ce.moles_water + ce.moles_matrix;
        ce.mass_total = ce.mass_water + ce.mass_matrix;
    }
}

// Reads cell.sed.porosity, so it needs the porosity of the current step, which texture_driver_std
// computes before calling it.
void tovubk::elemental_mass_unit_volume(pt_cell &cell) { elemental_mass(cell, false); }

// Uses molality and the mass of water instead of porosity, so wat.mass_h2o must be up to date.
void tovubk::elemental_mass_batch(pt_cell &cell) { elemental_mass(cell, true); }
