// The columns of a cell's data line, row by row.
#include "sim_output_columns.h"

#include "tovubk.h"

namespace {

// Readers: the address of a value of a cell, of its water column, or of member n of a list.
template <auto Field>
double *of_cell(pt_cell &c, pt_watercolumn_property *, std::size_t)
{
    // The member pointer is a template argument, so each use in the table makes its own plain
    // function, and all of them share one signature; the unnamed parameters are there only for
    // that. The address is handed out rather than the value, so the same row serves for writing a
    // cell and for restoring one. The parentheses are needed: unary & binds tighter than .*, so
    // &c.*Field would not compile.
    return &(c.*Field);
}
// Goes two steps into the cell: Part picks one of its nested structs and Field the double inside
// it, so of_part<&C::vol, &V::pore> gives the address of c.vol.pore.
template <auto Part, auto Field>
double *of_part(pt_cell &c, pt_watercolumn_property *, std::size_t)
{
    return &(c.*Part.*Field);
}
template <auto Field>
double *of_column(pt_cell &, pt_watercolumn_property *w, std::size_t)
{
    // A cell without a water column gives null here, so whoever calls a reader must test the
    // address before using it.
    return w ? &(w->*Field) : nullptr;
}
// Reaches one field of member n of a list the cell holds, such as the molal of solute n. The index
// is used as it comes, with no offset, so the caller must count the way the list is filled.
template <auto List, auto Field>
double *of_member(pt_cell &c, pt_watercolumn_property *, std::size_t n)
{
    auto &list = c.*List;
    // An index past the end gives null instead of an address outside the list, and an empty list
    // gives null for every n. The address points into the list itself, so do not keep it across a
    // resize.
    return n < list.size() ? &(list[n].*Field) : nullptr;
}
template <auto Field>
double *of_column_element(pt_cell &, pt_watercolumn_property *w, std::size_t n)
{
    // The order of the tests matters: w is checked before w->elem is touched, and the size before
    // the entry is.
    return w && n < w->elem.size() ? &(w->elem[n].*Field) : nullptr;
}
// For lists whose entries are the doubles themselves, with no struct around them; the three
// balance terms of the elements are read this way.
template <auto List>
double *of_entry(pt_cell &c, pt_watercolumn_property *, std::size_t n)
{
    auto &list = c.*List;
    return n < list.size() ? &list[n] : nullptr;
}
// Returns an int address, which does not fit the readers of doubles above; with_int puts it in the
// row's separate slot for whole numbers.
int *lithology(pt_cell &c) { return &c.lith; }

using K = column_kind;
using W = column_when;
// The limit for quantities without a natural bound. Signed ones, such as rates and velocities, use
// it on both sides as -big to big; those that cannot be negative start at 0.
constexpr double big = column_beyond_any;
// Turns a value kept per second into one written per year. It serves both as a row's own scale and
// as the factor of the older layouts.
constexpr double yr = tovubk::sec_year;
constexpr column_older own_only{}; // the older layouts do not restore it
constexpr double no_scale = 1.0;   // a block's values are written as kept

// A column of the cell (or its water column).
constexpr output_column fixed(K kind, W when, const char *var, const char *spc, const char *unit, const char *type,
                              const char *label, column_reader value, double scale, double low, double high,
                              column_older older = own_only)
{
    // The values are matched to the members of output_column by position, so a change in the order
    // of that struct must be repeated here and in block. The 0 is the label number, which a single
    // column does not use, and the nullptr is the whole-number reader that with_int may fill in
    // later.
    return {kind, when, var, spc, unit, type, label, 0, value, nullptr, scale, low, high, older};
}
// A per-member block: one value per element, solute, reaction or solid.
constexpr output_column block(K kind, W when, const char *var, const char *unit, const char *type, const char *label,
                              int label_number, column_reader value, double low, double high,
                              column_older older = own_only)
{
    // The empty second name is what lets name() give the group alone. The label number tells apart
    // blocks under one label, and it runs on across kinds: under VAR_SOLID_ the kinetic reactions
    // take 1 and 2 and the solids go on from 3 to 11.
    return {kind, when, var, "", unit, type, label, label_number, value, nullptr, no_scale, low, high, older};
}
// The cell's sediment, on every line.
constexpr output_column sediment(const char *spc, const char *unit, column_reader value, double low, double high,
                                 column_older older, double scale = 1.0)
{
    // The older positions come before the scale because each sediment row gives them, while z
    // alone has a scale: its 0.01 writes a kept 250 cm as 2.5 m.
    return fixed(K::cell, W::always, "sediment", spc, unit, "SEDIMENT", "SED_", value, scale, low, high, older);
}
// The pore water of a batch cell.
constexpr output_column water(const char *spc, const char *unit, column_reader value, double low, double high,
                              double scale = 1.0, column_older older = own_only)
{
    // Here the scale comes before the older positions, the reverse of sediment, so a row that
    // gives positions must spell out its scale first, as the cumulative H2O evolution does with
    // 1.0.
    return fixed(K::cell, W::batch, "water", spc, unit, "WATERCOLUMN", "SED_", value, scale, low, high, older);
}
// The water column over a batch cell.
constexpr output_column column(const char *spc, const char *unit, column_reader value, double low, double high,
                               double scale = 1.0, K kind = K::water_column)
{
    // The kind can be changed because one of these values, the mass density, is kept in the cell's
    // own water and not in the water column struct; it passes K::cell along with a reader of the
    // cell. No older positions are taken, so these rows stay with own_only.
    return fixed(kind, W::batch_wcol, "watercolumn", spc, unit, "WATERCOLUMN", "WCOL_", value, scale, low, high);
}
// A quantity only the older layouts hold, at its positions there.
constexpr output_column older_only(const char *spc, column_reader value, double low, double high, column_older older)
{
    // The unit, type and label are empty because column_written refuses these rows, so they are
    // never headed. The scale is 1.0 for the same reason; a factor such as yr travels inside older
    // instead.
    return fixed(K::cell, W::older_only, "sediment", spc, "", "", "", value, 1.0, low, high, older);
}
// The positions in the four older generations, and the factor they write with.
constexpr column_older at(int a, int b, int c, int d, double scale = 1.0) { return {{a, b, c, d}, scale}; }
// Meant for blocks. They all get the same 1s, so the number only tells that a generation holds the
// block, not where; a block left without it, such as the solids' mass, is absent from the older
// layouts. The factor still counts: 0.001 stands for pore-water masses written in thousands, so a
// kept 2500 g is 2.5 there.
constexpr column_older in_older(double scale = 1.0) { return at(1, 1, 1, 1, scale); }

// The lithology: a whole number, written with %d.
constexpr output_column with_int(output_column c, column_int_reader ivalue)
{
    // A row has one reader, either of a double or of an int. With value null, code that walks the
    // table must look at ivalue before it calls value.
    c.value = nullptr;
    c.ivalue = ivalue;
    return c;
}
// A balance term: labelled after the element groups, derived by a step and not restored.
constexpr output_column after_elements(output_column c)
{
    // The element groups end at label number 11 under a water column and at 6 elsewhere, so the
    // balance terms cannot carry a fixed number after them; they carry 0 to 2 and this flag
    // instead.
    c.after_elements = true;
    c.restored = false;
    return c;
}
// The rates of older layouts, after which a block of microbial adjustments may follow.
constexpr output_column microbe_after(output_column c)
{
    // Sets the mark on this row's own copy of the older layout, so other rows built with
    // in_older() are not affected.
    c.older.microbe_after = true;
    return c;
}

using C = pt_cell;
using V = pt_cell_volume;
using F = pt_cell_flow;
using S = pt_cell_sediment;
using Wt = pt_cell_water;
using WC = pt_watercolumn_property;
using E = pt_cell_element;
using WE = pt_watercolumn_element;
using Sl = pt_cell_solute;
using R = pt_cell_rxn;
using P = pt_solids_property;

// clang-format off
constexpr output_column columns[] = {
    // Sediment, on every line.
    sediment("z", "meters", of_cell<&C::z>, -1e6, 1e6, at(1, 1, 1, 1, 0.01), 0.01), // m: no layer the reader takes is thicker
    with_int(sediment("lithology", "NA", nullptr, 1.0, big, at(2, 2, 2, 2)), lithology),
    sediment("burial rate", "m/my", of_cell<&C::burial_rate_m_my>, -big, big, at(4, 4, 4, 4)),
    sediment("geothermal gradient", "C/km", of_cell<&C::geotherm_c_km>, -big, big, at(5, 5, 5, 5)),
    sediment("volume cell", "cc", of_part<&C::vol, &V::bulk>, 0.0, 1e15, at(6, 6, 6, 6)),
    sediment("volume pore", "cc", of_part<&C::vol, &V::pore>, 0.0, 1e15, at(7, 7, 7, 7)),
    sediment("temperature", "Celsius", of_part<&C::flow, &F::temperature>, -273.15 + 1e-9, 1000.0, at(14, 14, 14, 16)),
    sediment("fluid pressure", "NA", of_part<&C::flow, &F::pressure>, 0.0, big, at(8, 8, 8, 8)), // g/cm2 of water, absolute
    sediment("porosity", "NA", of_part<&C::sed, &S::porosity>, 0.0, 1.0, at(15, 15, 15, 17)),
    sediment("porosity change rate", "/yr", of_part<&C::sed, &S::porosity_rate>, -big, big, at(16, 16, 16, 18)),
    sediment("porosity change total", "NA", of_part<&C::sed, &S::porosity_change>, -1.0, 1.0, at(0, 0, 17, 19)),
    sediment("permeability", "md", of_part<&C::sed, &S::permeability>, 0.0, big, at(17, 17, 18, 20)),
    sediment("tortuosity", "NA", of_part<&C::sed, &S::tortuosity>, 0.0, big, at(0, 18, 19, 21)),
    sediment("bulk mass density", "g/cc", of_part<&C::sed, &S::bulk_density>, 0.0, big, at(18, 19, 20, 22)),
    sediment("viscosity kinematic", "cm/sec", of_part<&C::wat, &Wt::viscosity_kin>, 0.0, big, at(0, 0, 0, 0)),
    sediment("total dissolved solid", "g/L", of_part<&C::wat, &Wt::tds>, 0.0, big, at(0, 0, 0, 0)),
    // The flow of older layouts, its rates written per year and kept per second.
    older_only("speed", of_part<&C::flow, &F::speed>, -big, big, at(9, 9, 9, 9, yr)),
    older_only("vx", of_part<&C::flow, &F::vx>, -big, big, at(10, 10, 10, 10, yr)),
    older_only("vz", of_part<&C::flow, &F::vz>, -big, big, at(11, 11, 11, 12, yr)),
    older_only("vx per year", of_part<&C::flow, &F::vx_yr>, -big, big, at(12, 12, 12, 13)),
    older_only("vz per year", of_part<&C::flow, &F::vz_yr>, -big, big, at(13, 13, 13, 15)),
    older_only("flux length", of_part<&C::flow, &F::flux_length>, 0.0, big, at(0, 0, 0, 0)),
    // The water column over a batch cell; its rates kept per second, written per year.
    column("volume total", "cc", of_column<&WC::volume_total>, 0.0, 1e15),
    column("volume water", "g", of_column<&WC::volume_water>, 0.0, 1e15),
    column("volume sediment", "g", of_column<&WC::volume_sediment>, 0.0, 1e15),
    column("mass density", "g", of_part<&C::wat, &Wt::density>, 0.0, big, 1.0, K::cell),
    column("mass total", "g", of_column<&WC::mass_total>, 0.0, big),
    column("mass water", "g", of_column<&WC::mass_water>, 0.0, big),
    column("mass h2o", "g", of_column<&WC::mass_h2o>, 0.0, big),
    column("mass solute", "g", of_column<&WC::mass_solute>, 0.0, big),
    column("mass sediment", "g", of_column<&WC::mass_sediment>, 0.0, big),
    column("evaporation rate", "cm/yr", of_column<&WC::evap_rate>, -big, big, yr),
    column("influx rate", "cm/yr", of_column<&WC::influx_rate>, -big, big, yr),
    column("efflux rate", "cm/yr", of_column<&WC::efflux_rate>, -big, big, yr),
    // The pore water of a batch cell; its H2O evolution kept per second, written per year.
    water("volume", "g/cc", of_part<&C::wat, &Wt::volume>, 0.0, 1e15),
    water("mass water", "g", of_part<&C::wat, &Wt::mass_water>, 0.0, big),
    water("mass h2o", "g", of_part<&C::wat, &Wt::mass_h2o>, 0.0, big),
    water("mass density", "g/cc", of_part<&C::wat, &Wt::density>, 0.0, big),
    water("solute mass", "g/cc", of_part<&C::wat, &Wt::mass_solute>, 0.0, big),
    water("charge balance", "NA", of_cell<&C::charge_balance>, -big, big),
    water("ionic strength", "NA", of_cell<&C::ionic_strength>, 0.0, big),
    water("h2o evolution", "moles/yr", of_cell<&C::h2o_evol_rate>, -big, big, yr, at(20, 21, 23, 25)),
    water("h2o evolution, cumul.", "NA", of_cell<&C::h2o_evol_total>, -big, big, 1.0, at(21, 22, 24, 26)),
    // Elements of the water column, then the cell's per cm3, over a batch cell under water.
    block(K::water_column_element, W::elements_wcol, "watercolumn water", "g", "ELEMENT", "VAR_ELEM_", 1, of_column_element<&WE::mass_water>, 0.0, big),
    block(K::water_column_element, W::elements_wcol, "watercolumn matrix", "g", "ELEMENT", "VAR_ELEM_", 2, of_column_element<&WE::mass_matrix>, 0.0, big),
    block(K::water_column_element, W::elements_wcol, "watercolumn total", "g", "ELEMENT", "VAR_ELEM_", 3, of_column_element<&WE::mass_total>, 0.0, big),
    block(K::water_column_element, W::elements_wcol, "wcol. moles water", "moles", "ELEMENT", "VAR_ELEM_", 3, of_column_element<&WE::moles_water>, 0.0, big),
    block(K::water_column_element, W::elements_wcol, "wcol. moles matrix", "moles", "ELEMENT", "VAR_ELEM_", 4, of_column_element<&WE::moles_matrix>, 0.0, big),
    block(K::water_column_element, W::elements_wcol, "wcol. moles total", "moles", "ELEMENT", "VAR_ELEM_", 5, of_column_element<&WE::moles_total>, 0.0, big),
    block(K::element, W::elements_wcol, "mass/cc water", "g/cc", "ELEMENT", "VAR_ELEM_", 6, of_member<&C::elem, &E::mass_water>, 0.0, big),
    block(K::element, W::elements_wcol, "mass/cc matrix", "g/cc", "ELEMENT", "VAR_ELEM_", 7, of_member<&C::elem, &E::mass_matrix>, 0.0, big),
    block(K::element, W::elements_wcol, "mass/cc total", "g/cc", "ELEMENT", "VAR_ELEM_", 8, of_member<&C::elem, &E::mass_total>, 0.0, big),
    block(K::element, W::elements_wcol, "moles/cc water", "moles/cc", "ELEMENT", "VAR_ELEM_", 9, of_member<&C::elem, &E::moles_water>, 0.0, big),
    block(K::element, W::elements_wcol, "moles/cc matrix", "moles/cc", "ELEMENT", "VAR_ELEM_", 10, of_member<&C::elem, &E::moles_matrix>, 0.0, big),
    block(K::element, W::elements_wcol, "moles/cc total", "moles/cc", "ELEMENT", "VAR_ELEM_", 11, of_member<&C::elem, &E::moles_total>, 0.0, big),
    // Elements of any other cell; older layouts write the water's masses in thousands.
    block(K::element, W::elements, "mass, pore water", "g", "ELEMENT", "VAR_ELEM_", 1, of_member<&C::elem, &E::mass_water>, 0.0, big, in_older(0.001)),
    block(K::element, W::elements, "mass, matrix", "g", "ELEMENT", "VAR_ELEM_", 2, of_member<&C::elem, &E::mass_matrix>, 0.0, big, in_older()),
    block(K::element, W::elements, "mass, total", "g", "ELEMENT", "VAR_ELEM_", 3, of_member<&C::elem, &E::mass_total>, 0.0, big, in_older()),
    block(K::element, W::elements, "moles, water", "moles", "ELEMENT", "VAR_ELEM_", 4, of_member<&C::elem, &E::moles_water>, 0.0, big),
    block(K::element, W::elements, "moles, matrix", "moles", "ELEMENT", "VAR_ELEM_", 5, of_member<&C::elem, &E::moles_matrix>, 0.0, big),
    block(K::element, W::elements, "moles, total", "moles", "ELEMENT", "VAR_ELEM_", 6, of_member<&C::elem, &E::moles_total>, 0.0, big),
    // The terms of each element's balance; a step derives them, so a recovery leaves them.
    after_elements(block(K::element, W::eqn_terms, "eqn diffusive", "moles/l", "ELEMENT", "VAR_ELEM_", 0, of_entry<&C::eqn_diffusive>, -big, big)),
    after_elements(block(K::element, W::eqn_terms, "eqn advective", "moles/l", "ELEMENT", "VAR_ELEM_", 1, of_entry<&C::eqn_advective>, -big, big)),
    after_elements(block(K::element, W::eqn_terms, "eqn reaction", "moles/l", "ELEMENT", "VAR_ELEM_", 2, of_entry<&C::eqn_reaction>, -big, big)),
    // Solutes.
    block(K::solute, W::always, "c molal", "moles/kg(solvent)", "SOLUTE", "VAR_SOLUTE_", 1, of_member<&C::solute, &Sl::molal>, 0.0, 1e6),
    block(K::solute, W::always, "c Molar", "moles/L", "SOLUTE", "VAR_SOLUTE_", 2, of_member<&C::solute, &Sl::molar>, 0.0, 1e6, in_older()),
    block(K::solute, W::always, "activity coeff.", "NA", "SOLUTE", "VAR_SOLUTE_", 3, of_member<&C::solute, &Sl::gamma>, 0.0, big, in_older()),
    block(K::solute, W::always, "D", "cm/sec-sec", "SOLUTE", "VAR_SOLUTE_", 4, of_member<&C::solute, &Sl::diff_coef>, 0.0, 1.0, in_older()),
    // Kinetic reactions; older layouts hold a block of microbial adjustments after the rates
    // (with a RATE_ADJ_MICROBE line) and the empirical rates.
    microbe_after(block(K::rxn_kin, W::always, "rate(ff)", "cm/sec", "SOLID", "VAR_SOLID_", 1, of_member<&C::rxn_kin, &R::rate_ff>, -big, big, in_older())),
    block(K::rxn_kin, W::older_only, "rate(empr)", "", "", "", 0, of_member<&C::rxn_kin, &R::rate_empr>, -big, big, in_older()),
    block(K::rxn_kin, W::always, "saturation", "NA", "SOLID", "VAR_SOLID_", 2, of_member<&C::rxn_kin, &R::saturation>, 0.0, big, in_older()),
    // Solids; older layouts hold no volumes, solid fractions, masses nor moles.
    block(K::solid, W::always, "mineralization rate", "vol/cc-my", "SOLID", "VAR_SOLID_", 3, of_member<&C::solid, &P::mineral_rate>, -big, big, in_older()),
    block(K::solid, W::always, "volume", "/cc", "SOLID", "VAR_SOLID_", 4, of_member<&C::solid, &P::volume>, 0.0, 1e15),
    block(K::solid, W::always, "volume fraction", "/cc", "SOLID", "VAR_SOLID_", 5, of_member<&C::solid, &P::volume_fraction>, 0.0, 1.0, in_older()),
    block(K::solid, W::always, "solid fraction", "/cc", "SOLID", "VAR_SOLID_", 6, of_member<&C::solid, &P::solid_fraction>, 0.0, 1.0),
    block(K::solid, W::always, "mass", "g/cc", "SOLID", "VAR_SOLID_", 7, of_member<&C::solid, &P::mass>, 0.0, big),
    block(K::solid, W::always, "moles", "g/cc", "SOLID", "VAR_SOLID_", 8, of_member<&C::solid, &P::moles>, 0.0, big),
    block(K::solid, W::always, "length", "cm", "SOLID", "VAR_SOLID_", 9, of_member<&C::solid, &P::length>, 0.0, 2e3, in_older()),
    block(K::solid, W::always, "area(ff)", "cm-cm", "SOLID", "VAR_SOLID_", 10, of_member<&C::solid, &P::area_ff>, 0.0, big, in_older()),
    block(K::solid, W::always, "number density", "/cc", "SOLID", "VAR_SOLID_", 11, of_member<&C::solid, &P::number_density>, 0.0, big, in_older()),
};
// clang-format on

} // namespace

// The span views a constant array that lasts as long as the program, so it may be kept. It holds
// every row, including those the present run does not write: filter with column_written and repeat
// each row column_members times.
std::span<const output_column> output_columns() { return columns; }

std::string output_column::name() const
{
    // Made a string so that the comparisons below look at the characters; on the bare pointers ==
    // would compare addresses.
    const std::string group = var;
    // Sediment and pore-water columns go by their own name alone. The water column's keep their
    // group in front, which separates "watercolumn mass water" from the pore water's "mass water".
    // The group is tested as well as the kind because the water column's mass density is of kind
    // cell and still needs the prefix.
    if (kind == column_kind::cell && (group == "sediment" || group == "water"))
        return spc;
    // A block has an empty second name, so joining the two would leave a trailing space.
    return block() ? group : group + " " + spc;
}

// Depends only on the run's settings, never on a cell, so all lines of a run have the same columns
// as long as those settings stay put. A 2-D run with out_elem_flag set, for instance, gets the
// rows marked always and the six element groups, but none of the batch ones.
bool column_written(const tovubk &sim, const output_column &c)
{
    const bool under_water = sim.OPT_SIMTYPE == simtype_batch_wcol;
    switch (c.when) {
    case column_when::always:
        return true;
    case column_when::batch:
        return sim.OPT_SIMTYPE == simtype_batch;
    case column_when::batch_wcol:
        return under_water;
    case column_when::elements:
        // This case and the next exclude each other through under_water, so a run writes one set
        // of element groups or, without out_elem_flag, neither.
        return sim.out_elem_flag && !under_water;
    case column_when::elements_wcol:
        return sim.out_elem_flag && under_water;
    case column_when::eqn_terms:
        // Independent of out_elem_flag: the balance terms can be written without the element
        // groups they are labelled after.
        return sim.out_eqn_flag;
    case column_when::older_only:
        // These rows stay in the table for their readers and older positions; a new data line
        // leaves them out.
        return false;
    }
    // Reached only by a value outside the enumerators, as the switch names each of them and has no
    // default; such a column is left out.
    return false;
}

// Gives how many values a row stands for, whether or not the run writes it: with 5 elements, the
// six element groups of a column run come to 30 values.
int column_members(const tovubk &sim, const output_column &c)
{
    switch (c.kind) {
    case column_kind::cell:
    case column_kind::water_column:
        return 1;
    case column_kind::element:
    case column_kind::water_column_element:
        // The counts come from the run, not from the cell's lists, so the width of a line does not
        // vary with the cell. Where a cell's list is shorter than the count, the row's reader
        // gives null for the members it lacks.
        return sim.NELEM;
    case column_kind::solute:
        return sim.NSOLUTE;
    case column_kind::rxn_kin:
        return sim.NRXN_KIN;
    case column_kind::solid:
        return sim.NSOLID;
    }
    return 0;
}

// Returns a reference into the run's own lists, so it holds only while those lists are left
// unchanged; copy the name to keep it longer.
const std::string &column_member_name(const tovubk &sim, const output_column &c, int n)
{
    // Static because it is returned by reference; a plain local would be gone when the caller
    // reads it.
    static const std::string none;
    // A negative n turns into a huge unsigned number here, so the size test below rejects it
    // together with indexes past the end, and the empty name comes back.
    const auto at = static_cast<std::size_t>(n);
    // Generic because the four lists hold different types that share only a name. The return type
    // must be spelled out: left to deduction, the lambda would return a copy, and the function
    // would hand out a reference to a temporary.
    auto of = [at](const auto &list) -> const std::string & { return at < list.size() ? list[at].name : none; };
    switch (c.kind) {
    case column_kind::element:
    case column_kind::water_column_element:
        // The water column's elements have no names of their own; they follow the run's element
        // list with the same index.
        return of(sim.elements);
    case column_kind::solute:
        return of(sim.solutes);
    case column_kind::rxn_kin:
        return of(sim.rxn_kin);
    case column_kind::solid:
        return of(sim.solids);
    // Single columns have no members and end here. So would a newly added list kind, which needs
    // its own case to get names.
    default:
        return none;
    }
}
