#pragma once
// The columns of a cell's data line, as one table: the list header, the collector that
// writes a line, the variable count and the recovery's reader, range check and store all
// walk it, so that a new column is one row. The grain sets and the trace-element and
// isotope entries follow the table's columns on every line; they are not rows, since
// their number differs from solid to solid and they carry three values per entry.

#include "sim_cell_records.h"

#include <cstddef>
#include <span>
#include <string>

// Whose quantity a column is: the cell's, the water column's over a batch cell, or one
// value per member of a list (a per-member block).
enum class column_kind { cell, water_column, element, water_column_element, solute, rxn_kin, solid };

// Which lines of this system's own layout hold a column.
enum class column_when {
    always,
    batch,         // OPT_SIMTYPE 0: the pore water
    batch_wcol,    // OPT_SIMTYPE 1: the water column
    elements,      // with the per-element flag, in any run but a batch cell under water
    elements_wcol, // with the per-element flag, over a batch cell under water
    eqn_terms,     // with the equation-term flag
    older_only,    // only the layouts before 20131104 hold it
};

// Where a column lies in the leading part of the four older generations (before 20090802,
// to 20110201, to 20110709, to 20131103): its position, 0 when the generation lacks it
// (restored as 0); all -1 when the older layouts do not restore it. For a per-member
// block, older layouts hold it when the first entry is 1: their blocks are the table's,
// in table order.
struct column_older
{
    int at[4] = {-1, -1, -1, -1};
    double scale = 1.0;         // written = kept x scale in these layouts
    bool microbe_after = false; // a block of microbial rate adjustments follows, with RATE_ADJ_MICROBE
};

// The address of a column's value in a cell (and its water column), member `n` of a block;
// null where the cell holds none.
using column_reader = double *(*)(pt_cell &cell, pt_watercolumn_property *wcol, std::size_t n);
using column_int_reader = int *(*)(pt_cell &cell);

struct output_column
{
    column_kind kind;
    column_when when;
    const char *var;   // the VAR field of the header line: "sediment", "c Molar"
    const char *spc;   // the SPC field of a cell's column; a block's is the member's name
    const char *unit;  // the UNIT field
    const char *type;  // the TYPE field: "SEDIMENT", "SOLUTE"
    const char *label; // the LABEL field before its number: "SED_", "VAR_SOLUTE_"
    int label_number;  // a block's label number; 0: the variable's own number
    column_reader value;
    column_int_reader ivalue; // the one whole-number column, the lithology
    double scale;             // written = kept x scale
    double low, high;         // the range a recovered value, as written, must lie in
    column_older older;
    bool after_elements = false; // the label number counts on from the element groups'
    bool restored = true;        // a recovery writes the value back into the cell

    // The name a recovery's refusal gives the column (a block's is followed by the member).
    std::string name() const;
    bool block() const { return kind != column_kind::cell && kind != column_kind::water_column; }
};

// Every column, in the order of a line (the columns of older layouts only among them).
std::span<const output_column> output_columns();

class tovubk;

// Whether the lines of this model, in this system's own layout, hold the column.
bool column_written(const tovubk &sim, const output_column &c);
// How many values the column gives a line: 1, or a block's members.
int column_members(const tovubk &sim, const output_column &c);
// The name of member n (1-based) of a block.
const std::string &column_member_name(const tovubk &sim, const output_column &c, int n);

// The size no quantity of a model within the reader's ranges comes near, in the unit written.
inline constexpr double column_beyond_any = 1e30;
