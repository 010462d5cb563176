#pragma once
// The delimited-text export of one water: a table of rows (a header, the sections the user
// ticks, an end row), the lines made from it with the chosen delimiter, and the writing of
// those lines. Cells are written as stored, without quoting or escaping: users' sheets rely
// on this layout, so a cell may hold the delimiter itself.
//
// Plain functions on the batch's records, which they only read; no widgets.

#include <QDateTime>
#include <QList>
#include <QString>

struct one_water;
struct sim_data;

namespace export_format {

using row = QList<QString>;
using table = QList<row>;

// The sections of an export; each is written only when its flag is on.
struct sections
{
    bool modelSetup = false;    // temperature, density, charge balance, alkalinity, activity models
    bool modelSolutes = false;  // the batch's solutes with formula, weight and charge
    bool modelRxnsEq = false;   // aqueous then gas reactions with their expressions
    bool modelRxnsSat = false;  // solid reactions with their expressions
    bool waterComp = false;     // the water's starting composition and its solid swaps
    bool waterOptions = false;  // the water's mixing and titration settings
    bool resultProps = false;   // the properties of the water's result
    bool resultSolutes = false; // the solute concentrations of the water's result
    bool resultGamma = false;   // activity coefficients beside the solute concentrations
};

// Delimiters by the index of the export dialog's delimiter box.
enum delimiter : int { comma = 0, semicolon = 1, tab = 2, blank = 3, point = 4 };

// Status of write_lines.
inline constexpr int write_ok = 0;
inline constexpr int write_open_failed = 1; // the file cannot be created
inline constexpr int write_failed = 2;      // writing or committing the file failed

// Number text of every value: six significant digits, no trailing zeros.
QString number(double value);
// A section heading: "# " + title + " ", padded with "-" to 57 characters.
QString heading(const QString &title);

// The element whose basis species balances the water's charge, found as the engine finds
// it: a result does not record it, and a water read from a project has none set until the
// page's charge-balance list sets it. Empty without charge balance.
QString charge_balance_element(const sim_data *sd, const one_water *water);

// The ten header rows; now is the time the file is produced.
table header(const sim_data *sd, const one_water *water, const QDateTime &now);
table model_setup(const sim_data *sd, const one_water *water);
table model_solutes(const sim_data *sd);
table rxns_equilibrium(const sim_data *sd);
table rxns_minerals(const sim_data *sd);
table water_composition(const sim_data *sd, const one_water *water);
table water_options(const one_water *water);
// A water without a result gets the heading and a line that says so.
table result_properties(const one_water *water);
table result_solutes(const one_water *water, bool gamma);
row end_row();

// Every row of an export, in file order.
table content(const sim_data *sd, const one_water *water, const sections &chosen, const QDateTime &now);

// One line per row, cells joined by the delimiter of the index; an unknown index
// falls back to the comma with a debug line.
QList<QString> lines(const table &rows, int delimiter_index);
// True when the cell reads as a number other than 0, as the point delimiter decides it.
bool reads_as_number(const QString &cell);
// The cell as the point delimiter writes it, before its closing point.
QString point_cell(const QString &cell);

// Writes the lines, each followed by a line end, as UTF-8 through a save file, so a failed
// export never leaves a truncated file where an old one stood. write_ok, or a failure
// status with the file's error text in error.
int write_lines(const QString &path, const QList<QString> &lines, QString *error);

} // namespace export_format
