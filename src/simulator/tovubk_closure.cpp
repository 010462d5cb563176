// Mass closure of a run: per element, what the cells gained in their water and their
// solids against what transport carried across the model's open boundaries, as a part of
// the start and of what the water holds. A closed model keeps its closure at zero. The
// gain is summed step by step from each cell's own change, so that a large inert matrix
// does not bury the water's moles in the rounding of its own; both sums are compensated.
#include "tovubk.h"

#include "sim_text.h"

#include <cmath>
#include <ostream>

namespace {

// The moles of one element in every cell, of the water alone or of water and matrix. A
// batch cell's inventory is a whole amount; a grid cell's is per cm3 of bulk.
double cells_inventory(const tovubk &s, int element, bool water_only)
{
    const bool batch = s.OPT_SIMTYPE == simtype_batch || s.OPT_SIMTYPE == simtype_batch_wcol;
    double total = 0.0;
    for (std::size_t p = 1; p < s.cell_list.size(); ++p) {
        const pt_cell &cell = *s.cell_list[p].cell;
        if (element >= static_cast<int>(cell.elem.size()))
            continue;
        const pt_cell_element &e = cell.elem[static_cast<std::size_t>(element)];
        total += (water_only ? e.moles_water : e.moles_total) * (batch ? 1.0 : cell.vol.bulk);
    }
    return total;
}

// Moles of one element that the cells' sphere sets hold in the bits their volumes could
// not take yet; they are the solids' own, and go into their volumes with later changes.
double carried_moles(const tovubk &s, int element)
{
    const bool batch = s.OPT_SIMTYPE == simtype_batch || s.OPT_SIMTYPE == simtype_batch_wcol;
    const pt_element &e = s.elements[static_cast<std::size_t>(element)];
    double total = 0.0;
    for (std::size_t p = 1; p < s.cell_list.size(); ++p) {
        const pt_cell &cell = *s.cell_list[p].cell;
        double moles = 0.0;
        for (int j = 1; j <= s.NSOLID; ++j) {
            if (e.stoich_solid[j] == 0.0)
                continue;
            const pt_solids_property &solid = cell.solid[j];
            for (int g = 1; g <= solid.nset; ++g)
                moles += e.stoich_solid[j] * solid.set[g].volume_carry * s.solids[j].dmolar;
        }
        total += moles * (batch ? 1.0 : cell.vol.bulk);
    }
    return total;
}

// Adds x to a sum kept with its rounding error (Neumaier).
void add_compensated(double &sum, double &error, double x)
{
    const double t = sum + x;
    error += std::fabs(sum) >= std::fabs(x) ? (sum - t) + x : (x - t) + sum;
    sum = t;
}

} // namespace

double tovubk::closure_inventory(int element) const { return cells_inventory(*this, element, false); }

double tovubk::closure_dissolved(int element) const { return cells_inventory(*this, element, true); }

void tovubk::closure_reset()
{
    const std::size_t size = static_cast<std::size_t>(NELEM) + 1;
    closure_start.assign(size, 0.0);
    closure_exchange.assign(size, 0.0);
    closure_gain.assign(size, 0.0);
    closure_rounding.assign(2 * size, 0.0);
    step_exchange.assign(size, 0.0);
    closure_carried.assign(size, 0.0);
    // A recovered batch cell holds the inventories of its data file, rounded; the start is
    // what its concentrations hold, and the first output shows that too.
    if (batch_cell && (OPT_SIMTYPE == simtype_batch || OPT_SIMTYPE == simtype_batch_wcol))
        elemental_mass_batch(*batch_cell);
    for (int e = 1; e <= NELEM; ++e) {
        closure_start[static_cast<std::size_t>(e)] = closure_inventory(e);
        closure_carried[static_cast<std::size_t>(e)] = carried_moles(*this, e);
    }
}

void tovubk::closure_commit()
{
    // A caller that drives the time loop itself may not have taken the start.
    if (closure_exchange.size() != static_cast<std::size_t>(NELEM) + 1)
        closure_reset();
    // Each cell's change since the step's start, its water's and its solids' apart: where
    // nothing changed nothing is added. A solid's change is taken from its volume's, which
    // is exact, and not as the difference of two inventories, which carries the rounding
    // of a matrix that may hold far more than the water.
    const bool batch = OPT_SIMTYPE == simtype_batch || OPT_SIMTYPE == simtype_batch_wcol;
    const std::size_t size = closure_start.size();
    for (std::size_t e = 1; e < size && e < step_exchange.size(); ++e) {
        const pt_element &element = elements[e];
        double gain = 0.0;
        for (std::size_t p = 1; p < cell_list.size(); ++p) {
            const pt_cell &cell = *cell_list[p].cell;
            if (e >= cell.elem.size())
                continue;
            const pt_cell_element &x = cell.elem[e];
            double matrix = 0.0;
            for (int j = 1; j <= NSOLID; ++j)
                if (element.stoich_solid[j] != 0.0)
                    matrix += element.stoich_solid[j] * (cell.solid[j].volume - cell.solid[j].volume_prev)
                              * solids[j].dmolar;
            gain += ((x.moles_water - x.moles_water_prev) + matrix) * (batch ? 1.0 : cell.vol.bulk);
        }
        const double carried = carried_moles(*this, static_cast<int>(e));
        gain += carried - closure_carried[e];
        closure_carried[e] = carried;
        add_compensated(closure_gain[e], closure_rounding[e], gain);
        add_compensated(closure_exchange[e], closure_rounding[size + e], step_exchange[e]);
    }
    step_exchange.assign(step_exchange.size(), 0.0);
}

double tovubk::closure_of(int element) const
{
    if (element < 1 || element >= static_cast<int>(closure_start.size()))
        return 0.0;
    const std::size_t e = static_cast<std::size_t>(element);
    return (closure_gain[e] - closure_exchange[e]) + (closure_rounding[e] - closure_rounding[closure_start.size() + e]);
}

void tovubk::output_closure_list(std::ostream &out, const char *when)
{
    // Per element: the moles gained (negative: lost), then that as a part of the start.
    out << "MASS CLOSURE " << when << " (mol, part of start) :";
    for (int e = 1; e <= NELEM; ++e) {
        const double gained = closure_of(e);
        const double start = e < static_cast<int>(closure_start.size()) ? closure_start[static_cast<std::size_t>(e)] : 0.0;
        out << sim_text::format(" %s %lg %lg", elements[static_cast<std::size_t>(e)].name.c_str(), gained,
                                start != 0.0 ? gained / std::fabs(start) : 0.0);
    }
    out << '\n';
    // A large solid inventory hides a loss of what the water holds: the same gain as a
    // part of the water's moles, which the line gives first.
    out << "MASS CLOSURE " << when << " (mol dissolved, part of dissolved) :";
    for (int e = 1; e <= NELEM; ++e) {
        const double dissolved = closure_dissolved(e);
        out << sim_text::format(" %s %lg %lg", elements[static_cast<std::size_t>(e)].name.c_str(), dissolved,
                                dissolved != 0.0 ? closure_of(e) / std::fabs(dissolved) : 0.0);
    }
    out << '\n';
}
