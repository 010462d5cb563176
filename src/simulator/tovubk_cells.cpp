// Cells, nodes and the name lookups of the species lists.
#include "tovubk.h"

#include <algorithm>

namespace {

// One entry per record of a species list, [1..count], with its position and the record's name.
template <class Entry, class Record>
void named_entries(std::vector<Entry> &entries, const std::vector<Record> &records, int count)
{
    // Slot 0 exists but keeps its default index and name, so a species number serves directly as
    // subscript: a count of 3 gives 4 slots. The records must be numbered the same way and reach
    // up to count.
    entries.resize(static_cast<std::size_t>(count) + 1);
    for (int n = 1; n <= count; ++n) {
        entries[static_cast<std::size_t>(n)].index = n;
        entries[static_cast<std::size_t>(n)].name = records[static_cast<std::size_t>(n)].name;
    }
}

} // namespace

// Builds a cell that is not yet part of the grid; place_cell does that and takes ownership. The
// list sizes come from the model's counts and the names from its species lists, so both must be
// filled before the first call.
std::unique_ptr<pt_cell> tovubk::allocate_one_cell(int i, int j, int k) const
{
    auto cell = std::make_unique<pt_cell>();
    cell->i = i;
    cell->j = j;
    cell->k = k;
    cell->water = 1;
    cell->elem.resize(static_cast<std::size_t>(NELEM) + 1);
    for (int e = 1; e <= NELEM; ++e)
        cell->elem[static_cast<std::size_t>(e)].index = e;
    named_entries(cell->solute, solutes, NSOLUTE);
    named_entries(cell->solid, solids, NSOLID);
    named_entries(cell->rxn_eq, rxn_eq, NRXN_EQ);
    named_entries(cell->rxn_kin, rxn_kin, NRXN_KIN);
    auto fractionation = [](std::vector<pt_cell_fractionation> &list, int count) {
        list.resize(static_cast<std::size_t>(count) + 1);
        for (int n = 1; n <= count; ++n) {
            list[static_cast<std::size_t>(n)].index = n;
            list[static_cast<std::size_t>(n)].entry = n;
            // An NLAYER of 50 gives 51 layers, subscripts 0 to 50, all present from the start.
            list[static_cast<std::size_t>(n)].layers.assign(static_cast<std::size_t>(NLAYER) + 1, pt_growth_layer{});
        }
    };
    fractionation(cell->trelem, NTRELEM);
    fractionation(cell->isotope, NISOTOPE);
    // The three equation terms use the same element numbers as cell->elem, with slot 0 unused.
    cell->eqn_diffusive.assign(static_cast<std::size_t>(NELEM) + 1, 0.0);
    cell->eqn_advective.assign(static_cast<std::size_t>(NELEM) + 1, 0.0);
    cell->eqn_reaction.assign(static_cast<std::size_t>(NELEM) + 1, 0.0);
    return cell;
}

// Sizes the node grid and gives each node its own indices. With an NXN of 3 the first index runs
// from 0 to 4.
void tovubk::setup_node_space()
{
    // Drops the old nodes, so pointers or references into them are no longer valid after this
    // call.
    nodes.clear();
    if (NXN < 0)
        return;
    // One spare slot beyond the last index on every level.
    nodes.resize(static_cast<std::size_t>(NXN) + 2);
    // Returning here leaves the first level sized but its planes empty, so the size of nodes alone
    // does not show that a column exists.
    if (NYN < 0 || NZN < 0)
        return;
    for (int i = 0; i <= NXN + 1; ++i) {
        nodes[static_cast<std::size_t>(i)].resize(static_cast<std::size_t>(NYN) + 2);
        for (int j = 0; j <= NYN + 1; ++j) {
            auto &column = nodes[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            column.resize(static_cast<std::size_t>(NZN) + 2);
            for (int k = 0; k <= NZN + 1; ++k) {
                column[static_cast<std::size_t>(k)].i = i;
                column[static_cast<std::size_t>(k)].j = j;
                column[static_cast<std::size_t>(k)].k = k;
            }
        }
    }
}

namespace {

// Searches in order and compares names exactly, case included; where a name occurs twice the lower
// position wins.
template <class List>
int first_named(const List &list, int count, const std::string &name)
{
    // The second bound covers a count that is larger than the list, such as one set before the
    // list is filled.
    for (int n = 1; n <= count && n < static_cast<int>(list.size()); ++n)
        if (list[static_cast<std::size_t>(n)].name == name)
            return n;
    // Real positions start at 1, so 0 can only mean not found.
    return 0;
}

} // namespace

// These lookups return 0 for an unknown name. Test for it before using the result as a subscript,
// or slot 0 is read as if it were a species.
int tovubk::index_chem_element(const std::string &name) const { return first_named(elements, NELEM, name); }
int tovubk::index_solute(const std::string &name) const { return first_named(solutes, NSOLUTE, name); }
int tovubk::index_solid(const std::string &name) const { return first_named(solids, NSOLID, name); }
// Searches the kinetic reactions only; a name found in rxn_eq alone gives 0.
int tovubk::index_rxn_slow(const std::string &name) const { return first_named(rxn_kin, NRXN_KIN, name); }

// Empties the grid of pointers. It does not free the cells themselves, which stay in cell_store.
void tovubk::setup_cell_space()
{
    // Negative counts are raised to 0 before the cast, since a value such as -5 would turn into a
    // huge unsigned size. An NX of 4 gives subscripts 0 to 5.
    cells.assign(static_cast<std::size_t>(std::max(NX, 0)) + 2,
                 std::vector<std::vector<pt_cell *>>(static_cast<std::size_t>(std::max(NY, 0)) + 2,
                                                     std::vector<pt_cell *>(static_cast<std::size_t>(std::max(NZ, 0)) + 2,
                                                                            nullptr)));
}

// Takes over a cell, which must not be null and must have its i, j and k set. One that lies
// outside the grid is still stored and returned, but cell_at will not find it. A second cell at
// the same place replaces the first in the grid, while the first stays in cell_store.
pt_cell *tovubk::place_cell(std::unique_ptr<pt_cell> cell)
{
    // Taken before the move below, which leaves the unique_ptr empty. The address stays valid when
    // cell_store grows, because only the owning pointers move.
    pt_cell *raw = cell.get();
    const int i = raw->i, j = raw->j, k = raw->k;
    if (i >= 0 && j >= 0 && k >= 0 && static_cast<std::size_t>(i) < cells.size() &&
        static_cast<std::size_t>(j) < cells[static_cast<std::size_t>(i)].size() &&
        static_cast<std::size_t>(k) < cells[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)].size())
        cells[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)][static_cast<std::size_t>(k)] = raw;
    cell_store.push_back(std::move(cell));
    return raw;
}

// Gives nullptr both for indices outside the grid and for a slot with no cell, so callers need one
// test. Each level's size is checked before it is indexed.
pt_cell *tovubk::cell_at(int i, int j, int k) const
{
    if (i < 0 || j < 0 || k < 0 || static_cast<std::size_t>(i) >= cells.size())
        return nullptr;
    const auto &plane = cells[static_cast<std::size_t>(i)];
    if (static_cast<std::size_t>(j) >= plane.size())
        return nullptr;
    const auto &column = plane[static_cast<std::size_t>(j)];
    return static_cast<std::size_t>(k) < column.size() ? column[static_cast<std::size_t>(k)] : nullptr;
}
