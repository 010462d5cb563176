// Recovery of a run from its own output: the list file's header, one data block of the
// data file (or the status snapshot), its cell lines distributed by the layout of the
// file's FORMAT, and the model's time and cell state set from them.
//
// FORMAT 20131104 is the layout tovubk_output_data.cpp writes; older formats keep the
// layouts of earlier output generations. Both are read, checked and stored through the
// column table of sim_output_columns.h.
#include "tovubk.h"

#include "sim_output_columns.h"
#include "sim_text.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <istream>
#include <span>
#include <string_view>

using sim_text::to_double;
using sim_text::to_int;
using sim_text::word_at;

namespace {

constexpr int format_own = 20131104;
constexpr int format_3d_column = 20110709; // later formats write the dimension and a y column

// The leading part's length in the four older generations (before 20090802, to 20110201,
// to 20110709, to 20131103); the per-member blocks follow it.
constexpr int old_lead_count[4] = {21, 22, 24, 26};

int old_generation(int format)
{
    if (format < 20090802)
        return 0;
    if (format <= 20110201)
        return 1;
    if (format <= 20110709)
        return 2;
    return 3;
}

// The row of the table whose VAR and SPC fields are these; every caller names a row that is there.
std::size_t column_row(const char *var, const char *spc = "")
{
    const std::span<const output_column> all = output_columns();
    for (std::size_t n = 0; n < all.size(); ++n)
        if (std::string_view(all[n].var) == var && std::string_view(all[n].spc) == spc)
            return n;
    return all.size();
}

// The kept value of a written one, by the factor the layout names: a factor below 1 (a
// unit's hundredth or thousandth) by multiplying with its inverse, a rate per year by
// dividing, so that each value is the one its factor's text gives.
double kept_value(double written, double scale)
{
    if (scale == 1.0)
        return written;
    return scale < 1.0 ? written * (1.0 / scale) : written / scale;
}

// Reads consecutive blocks of a line's values, from position 1 on.
class value_cursor
{
public:
    explicit value_cursor(const std::vector<double> &values) : v_(values) {}
    // The next value; 0 beyond the line.
    double next()
    {
        ++at_;
        return at_ >= 1 && at_ < static_cast<int>(v_.size()) ? v_[static_cast<std::size_t>(at_)] : 0.0;
    }
    void skip(int n) { at_ += n; }
    void jump(int position) { at_ = position - 1; }
    // One value per member, [1..n].
    std::vector<double> block(int n)
    {
        std::vector<double> out(static_cast<std::size_t>(std::max(n, 0)) + 1, 0.0);
        for (int i = 1; i <= n; ++i)
            out[static_cast<std::size_t>(i)] = next();
        return out;
    }

private:
    const std::vector<double> &v_;
    int at_ = 0;
};

// The grain average of each of n fractionation entries, [1..n]: the last of its three values.
std::vector<double> grain_averages(value_cursor &v, int n)
{
    std::vector<double> out(static_cast<std::size_t>(std::max(n, 0)) + 1, 0.0);
    for (int i = 1; i <= n; ++i) {
        v.skip(2);
        out[static_cast<std::size_t>(i)] = v.next();
    }
    return out;
}

} // namespace

namespace {

// The output count of a SEGMENT line: the word after its colon; -1 when there is none.
int segment_count(const std::vector<std::string> &w)
{
    for (std::size_t i = 1; i + 1 < w.size(); ++i)
        if (w[i] == ":")
            return to_int(w[i + 1]);
    return -1;
}

// The whole blocks of a data file: where the block of output `count` ends (or, when the
// file has none, the last whole block before it; every whole block for a count of -1),
// and the count of that block (-1 when there is none). A block is whole when its FORMAT
// and SEGMENT lines and all its cell lines end with a line feed.
struct block_scan
{
    long long end = 0;
    int count = -1;
};

block_scan whole_blocks(const std::string &path, long long cells, int count)
{
    block_scan found;
    std::ifstream data(path, std::ios::binary);
    std::string line;
    long long offset = 0;
    long long left = 0;
    int block = -1;
    while (std::getline(data, line)) {
        if (data.eof())
            break; // a line without its line feed was cut by a kill
        offset += static_cast<long long>(line.size()) + 1;
        const std::vector<std::string> w = sim_text::words(line);
        const std::string &key = word_at(w, 0);
        if (key == "FORMAT") {
            left = 0;
            continue;
        }
        if (key == "SEGMENT") {
            block = segment_count(w);
            if (count >= 0 && block > count)
                break;
            left = cells;
            if (left > 0)
                continue;
        } else if (left == 0 || --left > 0) {
            continue;
        }
        found.end = offset;
        found.count = block;
        if (block == count)
            break;
    }
    return found;
}

// Whether the clock restored stands at the run's end: at or past it, or at the end time as
// the block's six digits write it (the last block of a run writes the end time so).
bool at_end_time(const tovubk &sim)
{
    if (sim.sim_time >= sim.end_time || sim.end_time - sim.sim_time < tovubk::end_tolerance)
        return true;
    return sim_text::format("%lg", sim.sim_time_yrs) == sim_text::format("%lg", sim.end_time / tovubk::sec_year);
}

// Cuts a file to its first `keep` bytes; false when a longer file could not be cut.
bool cut_file(const std::string &path, long long keep)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || static_cast<long long>(size) <= keep)
        return true;
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(keep), error);
    return !error;
}

} // namespace

void tovubk::recover_simulation_driver()
{
    if (recover_source != "dout" && recover_source != "sout")
        simulation_terminate("UNKNOWN SIMULATION RECOVER OPTION ");
    // The files are read, scanned and cut below: none may be anything but a file.
    refuse_unless_regular(list_path, "OUTPUT LIST FILE");
    refuse_unless_regular(data_path, "OUTPUT DATA FILE");
    refuse_unless_regular(snapshot_path, "OUTPUT SNAPSHOT FILE");
    if (!exist(list_path)) {
        say("\t##  ERROR OUTPUT LIST FILE [ %s ] NOT FOUND.\n", list_path.c_str());
        simulation_terminate("OUTPUT LIST FILE NOT FOUND");
    }
    say("\t>>  Reading from output file ... \n");
    if (recover_source == "sout") {
        // A snapshot older than the data file's last whole block would run that history again.
        const int last = whole_blocks(data_path, static_cast<long long>(NX) * NY * NZ, -1).count;
        const int taken = snapshot_count();
        if (last > taken) {
            say("\t>>  RECOVER: DATA SEGMENT %d IS NEWER THAN THE SNAPSHOT (%d); RESUMING FROM IT.\n", last, taken);
            recover_source = "dout";
            recover_segment = last;
        }
    }
    std::ifstream list(list_path, std::ios::binary);
    recover_path = recover_source == "dout" ? data_path : snapshot_path;
    recover_line = 0;
    std::ifstream data(recover_path, std::ios::binary);
    if (!data.is_open()) {
        say("\t##  ERROR OUTPUT DATA FILE [ %s ] NOT FOUND.\n", recover_path.c_str());
        simulation_terminate("OUTPUT DATA FILE NOT FOUND");
    }

    const int nvar = recover_from_output_header(list, data);
    recover_get_space(nvar);
    recover_data_read(data, recover_3d && recover_format > format_3d_column, nvar);
    if (recover_format < format_own) {
        recover_data_sorter_pre20131104();
    } else if (recover_format == format_own) {
        recover_data_sorter_20131104();
    } else {
        // A later layout is unknown here: distributing it would scramble the cells.
        say("\t##  OUTPUT FORMAT [ %d ] OF [ %s ] NOT KNOWN.\n", recover_format, list_path.c_str());
        simulation_terminate("UNKNOWN OUTPUT FORMAT IN LIST FILE");
    }
    say(" done.\n");
    recover_set_global_data();
    list.close();
    data.close();
    // A run recovered at its end has nothing to write again: its files stay whole.
    if (!at_end_time(*this))
        recover_cut_output(output_count);
}

bool tovubk::recover_run_complete()
{
    if (!at_end_time(*this))
        return false;
    say("\t>>  RECOVER: THE RUN IS COMPLETE, SEGMENT %d IS AT ITS END TIME %lg (yrs); NO STEP IS TAKEN AND ITS "
        "FILES STAY AS THEY ARE.\n",
        output_count, end_time / sec_year);
    console->flush();
    return true;
}

int tovubk::snapshot_count() const
{
    std::ifstream snapshot(snapshot_path, std::ios::binary);
    std::string line;
    while (std::getline(snapshot, line)) {
        const std::vector<std::string> w = sim_text::words(line);
        if (word_at(w, 0) == "SEGMENT")
            return segment_count(w);
    }
    return -1;
}

void tovubk::recover_cut_output(int count)
{
    auto cut = [&](const std::string &path, long long keep) {
        if (!cut_file(path, keep)) {
            say("\t##  COULD NOT CUT OUTPUT FILE [ %s ] BACK TO %lld BYTES.\n", path.c_str(), keep);
            simulation_terminate("OUTPUT FILE CANNOT BE WRITTEN");
        }
    };
    // Data file: up to the end of the block resumed from.
    cut(data_path, whole_blocks(data_path, static_cast<long long>(NX) * NY * NZ, count).end);
    // List file: its SEGMENT lines up to the same count, and no line cut short.
    std::string line;
    long long keep = 0;
    {
        std::ifstream list(list_path, std::ios::binary);
        long long offset = 0;
        while (std::getline(list, line)) {
            if (list.eof())
                break;
            const std::vector<std::string> w = sim_text::words(line);
            if (word_at(w, 0) == "SEGMENT" && segment_count(w) > count)
                break;
            offset += static_cast<long long>(line.size()) + 1;
            keep = offset;
        }
    }
    cut(list_path, keep);
}

int tovubk::recover_from_output_header(std::istream &list, std::istream &data)
{
    // FORMAT number and, in later formats, the dimension number.
    std::vector<std::string> w;
    get_words(list, w);
    std::size_t at = word_at(w, 0) == "FORMAT" ? 1 : 0;
    recover_format = to_int(word_at(w, at));
    recover_3d = recover_format > format_3d_column && to_int(word_at(w, at + 1)) == 3;

    if (dbm_locate_keyword(list, "BEGIN") != found)
        simulation_terminate(
            sim_text::format("OUTPUT [ %s ] VAR. LIST FILE CANNOT BE PROCESSED", list_path.c_str()));
    // Variable lines up to END LIST, which repeats the last number.
    std::string previous;
    while (get_words(list, w) != eof_code) {
        const std::string number = word_at(w, 0);
        if (!previous.empty() && number == previous)
            break;
        previous = number;
    }

    // Data lines may be longer than any sdb line: they are read whole.
    const bool snapshot = recover_source == "sout";
    std::string line;
    while (std::getline(data, line)) {
        ++recover_line;
        w = sim_text::words(line);
        if (word_at(w, 0) != "SEGMENT")
            continue;
        std::size_t i = 1;
        const int nx = to_int(word_at(w, i++));
        if (recover_3d)
            ++i;
        const int nz = to_int(word_at(w, i++));
        const int nvar = to_int(word_at(w, i++));
        ++i; // ":"
        const int count = to_int(word_at(w, i++));
        const std::string &time_word = word_at(w, i++);
        const std::string &steps_word = word_at(w, i++);
        const std::string &dt_word = word_at(w, i) == "dt" ? word_at(w, i + 1) : std::string();
        say("\t>>  RECOVER: SEGMENT %d\n", count);
        // The snapshot holds one block, whatever its count.
        if (!snapshot && count != recover_segment)
            continue;
        say("\t>>  RECOVER: READING SEGMENT %d\n", count);
        const double time_yrs = recover_number(time_word);
        const int steps = to_int(steps_word);
        const double dt_yrs = dt_word.empty() ? 0.0 : recover_number(dt_word);
        recover_check_clock(time_yrs, steps_word, dt_yrs);
        recover_time_yrs = time_yrs;
        recover_step_count = steps;
        recover_dt_yrs = dt_yrs;
        output_nvar = nvar;
        output_count = count;
        if (nx != NX || nz != NZ)
            simulation_terminate(
                sim_text::format("MISMATCHING DIMENSIONS COORD ix %d iz %d .SDB (%d,%d)", nx, nz, NX, NZ));
        return nvar;
    }
    simulation_terminate(sim_text::format("OUTPUT DATA SEGMENT IDX [ %d ] NOT FOUND", recover_segment));
}

void tovubk::recover_check_clock(double time_yrs, const std::string &steps, double dt_yrs)
{
    // The block's six digits may round a time at the end a little beyond it.
    const double end_yrs = std::max(end_time, 0.0) / sec_year;
    const double longest_yrs = std::max(end_yrs, SYS_DTMAX / sec_year);
    auto beyond = [](double v, double high) { return !(v >= 0.0 && v <= high * (1.0 + 1e-5)); };
    if (beyond(time_yrs, end_yrs))
        recover_refuse_line(recover_line, sim_text::format("SEGMENT TIME [ %lg YRS ] IS OUTSIDE THE RUN, 0 .. %lg YRS",
                                                           time_yrs, end_yrs));
    if (!sim_text::whole_number(steps) || to_int(steps) < 0)
        recover_refuse_line(recover_line, sim_text::format("SEGMENT STEP COUNT [ %s ] IS NOT A WHOLE NUMBER IN 0 .. %d",
                                                           steps.c_str(), INT_MAX));
    if (beyond(dt_yrs, longest_yrs))
        recover_refuse_line(recover_line,
                            sim_text::format("SEGMENT STEP [ %lg YRS ] IS OUTSIDE 0 .. %lg YRS", dt_yrs, longest_yrs));
}

void tovubk::recover_get_space(int nvar)
{
    pt_recover_cell blank;
    blank.values.assign(static_cast<std::size_t>(std::max(nvar, 0)) + 1, 0.0);
    recover_cells.assign(static_cast<std::size_t>(NX) * NY * NZ + 1, blank);
}

namespace {

// The words of the line of cell (i, j, k). A last line without its line feed was cut by a
// kill; a FORMAT or SEGMENT line is the next block: either way the block ended early.
std::vector<std::string> recover_cell_words(tovubk &sim, std::istream &data, int i, int j, int k)
{
    std::string line;
    const bool read = std::getline(data, line) && !data.eof();
    if (!read)
        sim.say("##  [ 2%d, 2%d, 2%d ] EOF, RECOVERY FILE.\n", i, j, k);
    else
        ++sim.recover_line;
    std::vector<std::string> w = read ? sim_text::words(line) : std::vector<std::string>();
    if (!read || word_at(w, 0) == "FORMAT" || word_at(w, 0) == "SEGMENT")
        sim.recover_refuse_line(read ? sim.recover_line : sim.recover_line + 1,
                                sim_text::format("BLOCK %d ENDS BEFORE CELL (%d, %d, %d)", sim.output_count, i, j, k));
    return w;
}

// A cell's record from the words of its line: x, y in a 3-D line, depth, then the values.
void recover_fill_cell(tovubk &sim, pt_recover_cell &r, const std::vector<std::string> &w, bool y_column, int nvar)
{
    std::size_t at = 0;
    r.x = sim.recover_number(word_at(w, at++));
    if (y_column)
        r.y = sim.recover_number(word_at(w, at++));
    r.depth = sim.recover_number(word_at(w, at++));
    // A short line of an older layout leaves its missing values at 0.
    for (int n = 1; n <= nvar; ++n)
        r.values[static_cast<std::size_t>(n)] = sim.recover_number(word_at(w, at++));
}

} // namespace

void tovubk::recover_data_read(std::istream &data, bool y_column, int nvar)
{
    // This system writes every value of a cell; only older layouts may hold fewer.
    const bool whole_lines = recover_format == format_own;
    const std::size_t lead = y_column ? 3 : 2;
    recover_lines.assign(recover_cells.size(), 0);
    for (int i = 1; i <= NX; ++i)
        for (int j = 1; j <= NY; ++j)
            for (int k = 1; k <= NZ; ++k) {
                const std::vector<std::string> w = recover_cell_words(*this, data, i, j, k);
                const std::size_t at = static_cast<std::size_t>(cell_position(i, j, k));
                recover_lines[at] = recover_line;
                if (whole_lines && w.size() < lead + static_cast<std::size_t>(std::max(nvar, 0)))
                    recover_refuse_line(
                        recover_line, sim_text::format("CELL (%d, %d, %d) HOLDS %d OF ITS %d VALUES", i, j, k,
                                                       static_cast<int>(w.size() > lead ? w.size() - lead : 0), nvar));
                recover_fill_cell(*this, recover_cells[at], w, y_column, nvar);
            }
}

void tovubk::recover_refuse_line(int line, const std::string &what)
{
    say("\t##  RECOVERY FILE [ %s ] LINE %d : %s.\n", recover_path.c_str(), line, what.c_str());
    simulation_terminate(
        sim_text::format("RECOVERY FILE [ %s ] LINE %d : %s", recover_path.c_str(), line, what.c_str()));
}

double tovubk::recover_number(const std::string &word)
{
    // No word of a recovered cell may hide a value that is not a number of its own.
    if (sim_text::non_finite(word) || sim_text::hex_form(word))
        recover_refuse_line(recover_line,
                            sim_text::format("VALUE [ %s ] IS NOT A FINITE DECIMAL NUMBER", word.c_str()));
    return to_double(word);
}
void tovubk::recover_data_sorter_pre20131104()
{
    const int g = old_generation(recover_format);
    const std::span<const output_column> all = output_columns();
    for (std::size_t p = 1; p < recover_cells.size(); ++p) {
        pt_recover_cell &r = recover_cells[p];
        r.columns.assign(all.size(), {});
        r.layout_scale = pt_recover_cell::older_layout;
        value_cursor v(r.values);
        // The leading part by position; a quantity the generation lacks is restored as 0.
        for (std::size_t n = 0; n < all.size(); ++n) {
            const output_column &c = all[n];
            if (c.block() || c.older.at[g] < 0)
                continue;
            double value = 0.0;
            if (c.older.at[g] > 0) {
                v.jump(c.older.at[g]);
                value = v.next();
            }
            r.columns[n] = {value};
        }
        // Then the blocks the older layouts hold, in the table's order.
        v.jump(old_lead_count[g] + 1);
        for (std::size_t n = 0; n < all.size(); ++n) {
            const output_column &c = all[n];
            if (!c.block() || c.older.at[0] <= 0)
                continue;
            const int members = column_members(*this, c);
            r.columns[n] = v.block(members);
            if (c.older.microbe_after && rate_adj_microbe_on)
                v.skip(members);
        }
        r.trelem_grain_avg = grain_averages(v, NTRELEM);
        r.isotope_grain_avg = grain_averages(v, NISOTOPE);
    }
}

void tovubk::recover_data_sorter_20131104()
{
    // The block must be of this model, or its values would land on the wrong members.
    const int expected = output_variable_count();
    if (output_nvar != expected) {
        say("\t##  RECOVER: the block holds %d values per cell, this model writes %d.\n", output_nvar, expected);
        simulation_terminate(sim_text::format("OUTPUT DATA SEGMENT NVAR %d DOES NOT MATCH THE MODEL (%d)",
                                              output_nvar, expected));
    }
    const std::span<const output_column> all = output_columns();
    for (std::size_t p = 1; p < recover_cells.size(); ++p) {
        pt_recover_cell &r = recover_cells[p];
        r.columns.assign(all.size(), {});
        r.layout_scale = pt_recover_cell::own_layout;
        value_cursor v(r.values);
        // The columns of the table as the header announces them.
        for (std::size_t n = 0; n < all.size(); ++n) {
            const output_column &c = all[n];
            if (column_written(*this, c))
                r.columns[n] = c.block() ? v.block(column_members(*this, c)) : std::vector<double>{v.next()};
        }
        // The grain sets of the solids that have two or more, as the header announces them.
        const std::size_t nsolid = static_cast<std::size_t>(std::max(NSOLID, 0)) + 1;
        r.set_volume.assign(nsolid, {});
        r.set_fraction.assign(nsolid, {});
        r.set_length.assign(nsolid, {});
        r.set_area.assign(nsolid, {});
        for (std::size_t m = 1; m < output_grain_sets.size() && m < nsolid; ++m) {
            const int nset = output_grain_sets[m];
            if (nset < 2)
                continue;
            r.set_volume[m] = v.block(nset);
            r.set_fraction[m] = v.block(nset);
            r.set_length[m] = v.block(nset);
            r.set_area[m] = v.block(nset);
        }
        r.trelem_grain_avg = grain_averages(v, NTRELEM);
        r.isotope_grain_avg = grain_averages(v, NISOTOPE);
    }
}

namespace {

// Calls fn(cell, record, i, j, k) for every cell of the model that has one.
template <class Fn>
void for_each_recovered_cell(tovubk &sim, Fn fn)
{
    for (int i = 1; i <= sim.NX; ++i)
        for (int j = 1; j <= sim.NY; ++j)
            for (int k = 1; k <= sim.NZ; ++k)
                if (pt_cell *cell = sim.cell_at(i, j, k))
                    fn(*cell, sim.recover_cells[static_cast<std::size_t>(sim.cell_position(i, j, k))], i, j, k);
}

// Whether the line held the column.
bool held(const pt_recover_cell &r, std::size_t row) { return row < r.columns.size() && !r.columns[row].empty(); }

// A recovered value outside its column's range ends the run, naming the recovery file, the
// line, the cell and the quantity: a block damaged on disk must not be run on, nor written
// back. Amounts, concentrations and volumes are never below 0, fractions never above 1.
struct recover_range_check
{
    tovubk &sim;
    int line;
    int i, j, k;

    void value(const std::string &what, double v, double low, double high) const
    {
        if (v >= low && v <= high)
            return;
        sim.recover_refuse_line(line, sim_text::format("CELL (%d, %d, %d) %s [ %lg ] IS OUTSIDE %lg .. %lg", i, j, k,
                                                       what.c_str(), v, low, high));
    }
};

// Every value a cell's line sets, in the order the line holds them.
void recover_check_cell(tovubk &sim, const pt_cell &cell, const pt_recover_cell &r, const recover_range_check &c)
{
    // A cell keeps the place the grid gave it; only a cell under a water column follows the
    // column's height. The line writes z to six digits.
    const std::size_t z = column_row("sediment", "z");
    if (r.layout_scale == pt_recover_cell::own_layout && sim.OPT_SIMTYPE != simtype_batch_wcol && held(r, z)) {
        const double grid = 0.01 * cell.z;
        c.value("z", r.columns[z][0], grid - 1e-5 * std::fabs(grid), grid + 1e-5 * std::fabs(grid));
    }
    // The lithology, by its whole part, is one of the list.
    const std::size_t lith = column_row("sediment", "lithology");
    if (lith < r.columns.size() && !r.columns[lith].empty()) {
        const double v = r.columns[lith][0];
        if (!(v >= 1.0 && v < sim.NLITH + 1.0))
            sim.recover_refuse_line(c.line, sim_text::format("CELL (%d, %d, %d) lithology [ %lg ] IS NONE OF 1 .. %d",
                                                             c.i, c.j, c.k, v, sim.NLITH));
    }
    c.value("x", r.x, -1e6, 1e6);
    const std::span<const output_column> all = output_columns();
    for (std::size_t n = 0; n < all.size() && n < r.columns.size(); ++n) {
        const output_column &col = all[n];
        const std::vector<double> &v = r.columns[n];
        if (!col.block()) {
            if (!v.empty())
                c.value(col.name(), v[0], col.low, col.high);
            continue;
        }
        for (std::size_t m = 1; m < v.size(); ++m)
            c.value(col.name() + " " + column_member_name(sim, col, static_cast<int>(m)), v[m], col.low, col.high);
    }
    // Grain sets as the solids' own: volumes, fractions, lengths and areas.
    for (std::size_t m = 1; m < r.set_volume.size() && m < sim.solids.size(); ++m) {
        const std::string &name = sim.solids[m].name;
        const struct
        {
            const char *what;
            const std::vector<double> &v;
            double high;
        } sets[] = {{"volume", r.set_volume[m], 1e15},
                    {"volume fraction", r.set_fraction[m], 1.0},
                    {"length", r.set_length[m], 2e3},
                    {"area(ff)", r.set_area[m], column_beyond_any}};
        for (const auto &set : sets)
            for (std::size_t g = 1; g < set.v.size(); ++g)
                c.value(sim_text::format("%s %s set %zu", set.what, name.c_str(), g), set.v[g], 0.0, set.high);
    }
    for (std::size_t n = 1; n < r.trelem_grain_avg.size(); ++n)
        c.value(sim_text::format("trace element %zu grain-avg", n), r.trelem_grain_avg[n], -column_beyond_any,
                column_beyond_any);
    for (std::size_t n = 1; n < r.isotope_grain_avg.size(); ++n)
        c.value(sim_text::format("isotope %zu grain-avg", n), r.isotope_grain_avg[n], -column_beyond_any,
                column_beyond_any);
}

// Step count, simulated time and the step that ended at the block.
void restore_clock(tovubk &sim)
{
    sim.step_count = sim.recover_step_count;
    sim.sim_time_yrs = sim.recover_time_yrs;
    sim.sim_time = tovubk::sec_year * sim.recover_time_yrs;
    // The block's time has six digits: a history point it rounds to is taken exactly,
    // or the next pass would stop a hair short of it.
    for (int n = 1; n <= sim.NBURIAL; ++n) {
        const double t = sim.burial[static_cast<std::size_t>(n)].time_s;
        if (std::fabs(sim.sim_time - t) <= 1e-6 * std::fabs(t))
            sim.sim_time = t;
    }
    sim.sim_time_yrs = sim.sim_time / tovubk::sec_year;
    sim.sim_time_myr = sim.sim_time / tovubk::sec_myr;
    // The run goes on with the step that ended at the block, and its output intervals.
    if (sim.recover_dt_yrs > 0.0)
        sim.time_step = sim.recover_dt_yrs * tovubk::sec_year;
    if (sim.OUT_SIM_YRS > 0.0)
        sim.out_interval_count = sim_text::whole(sim.sim_time_yrs / sim.OUT_SIM_YRS);
}

// The leading part of a line: position, sediment, flow and the batch cell's water.

// The water column over the batch cell; null for any other cell.
pt_watercolumn_property *column_of(tovubk &sim, const pt_cell &cell)
{
    return sim.wcol && &cell == sim.batch_cell ? sim.wcol.get() : nullptr;
}

// Every value the line holds, through its column's reader, in the unit kept.
void restore_columns(tovubk &sim, pt_cell &cell, const pt_recover_cell &r)
{
    pt_watercolumn_property *wcol = column_of(sim, cell);
    const std::span<const output_column> all = output_columns();
    for (std::size_t n = 0; n < all.size() && n < r.columns.size(); ++n) {
        const output_column &c = all[n];
        const std::vector<double> &v = r.columns[n];
        if (v.empty() || !c.restored)
            continue;
        if (c.ivalue) {
            *c.ivalue(cell) = static_cast<int>(v[0]);
            continue;
        }
        const double scale = r.layout_scale == pt_recover_cell::own_layout ? c.scale : c.older.scale;
        for (std::size_t m = c.block() ? 1 : 0; m < v.size(); ++m)
            if (double *field = c.value(cell, wcol, m))
                *field = kept_value(v[m], scale);
    }
}

// What follows from the values restored: the solid volume, the permeability in cm2, the
// cell's water and top under a water column, and molalities where the layout has none.
void restore_derived(tovubk &sim, pt_cell &cell, const pt_recover_cell &r)
{
    static const std::size_t permeability = column_row("sediment", "permeability");
    static const std::size_t column_total = column_row("watercolumn", "volume total");
    static const std::size_t molal = column_row("c molal");
    cell.x = 100.0 * r.x;
    cell.vol.solid = cell.vol.bulk - cell.vol.pore;
    if (held(r, permeability))
        cell.sed.permeability_cm2 = cell.sed.permeability * 1e-11; // md to cm2
    if (pt_watercolumn_property *w = column_of(sim, cell); w && held(r, column_total)) {
        w->height = w->volume_total;
        cell.wat.mass_h2o = w->mass_h2o;
        cell.wat.mass_solute = w->mass_solute;
        cell.wat.mass_water = w->mass_water;
        cell.wat.volume = w->volume_water;
        // The cell's top follows the column, as the texture step leaves it.
        if (sim.nodes.size() > 2) {
            const double z0 = sim.nodes[1][1][1].z;
            for (int a = 1; a <= 2; ++a)
                for (int b = 1; b <= 2; ++b)
                    sim.nodes[a][b][2].z = z0 + w->volume_total;
        }
    }
    if (!held(r, molal)) {
        const double density = cell.wat.density > 0.0 ? cell.wat.density : tovubk::water_density_ref;
        for (int m = 1; m <= sim.NSOLUTE && static_cast<std::size_t>(m) < cell.solute.size(); ++m)
            cell.solute[static_cast<std::size_t>(m)].molal = cell.solute[static_cast<std::size_t>(m)].molar / density;
    }
}

void restore_single_set(pt_solids_property &s)
{
    s.set.resize(2);
    s.nset = 1;
    pt_grain_set &g = s.set[1];
    g.volume = s.volume;
    g.volume_fraction = s.volume_fraction;
    g.solid_fraction = s.solid_fraction;
    g.moles = s.moles;
    g.length = s.length;
    g.radius = s.radius;
    g.area_ff = s.area_ff;
    g.number_density = s.number_density;
    g.volume_grain = s.number_density > 0.0 ? s.volume / s.number_density : 0.0;
    g.area_grain = s.number_density > 0.0 ? s.area_ff / s.number_density : 0.0;
}

// One solid of the cell: its totals, then its grain sets as written or one for the whole.
// One solid of the cell: its grain size, its volumes where the layout lacks them, then its
// grain sets as written or one for the whole.
void restore_solid(tovubk &sim, pt_cell &cell, const pt_recover_cell &r, std::size_t at)
{
    static const std::size_t volume = column_row("volume");
    pt_solids_property &s = cell.solid[at];
    s.radius = 0.5 * s.length;
    if (!held(r, volume)) {
        // Older layouts carry no volume: a batch cell's fraction is of its whole volume, a
        // grid cell's is the volume per cm3.
        s.volume = sim.OPT_SIMTYPE <= simtype_batch_wcol ? s.volume_fraction * cell.vol.bulk : s.volume_fraction;
        s.solid_fraction = 0.0;
        s.mass = sim.solids[at].dmass * s.volume;
        s.moles = sim.solids[at].dmolar * s.volume;
    }
    if (at < r.set_volume.size() && r.set_volume[at].size() >= 3)
        sim.recover_grain_sets(s, r, at);
    else
        restore_single_set(s);
}

void restore_fractionation(tovubk &sim, pt_cell &cell, const pt_recover_cell &r)
{
    auto one_layer = [](pt_cell_fractionation &f, double grain_avg) {
        f.grain_avg = grain_avg;
        f.nlayer = 1;
        if (f.layers.size() < 2)
            f.layers.resize(2);
        f.layers[1].composition = grain_avg;
    };
    for (int n = 1; n <= sim.NTRELEM && static_cast<std::size_t>(n) < cell.trelem.size(); ++n)
        one_layer(cell.trelem[static_cast<std::size_t>(n)], r.trelem_grain_avg[static_cast<std::size_t>(n)]);
    for (int n = 1; n <= sim.NISOTOPE && static_cast<std::size_t>(n) < cell.isotope.size(); ++n)
        one_layer(cell.isotope[static_cast<std::size_t>(n)], r.isotope_grain_avg[static_cast<std::size_t>(n)]);
}

} // namespace

void tovubk::recover_set_global_data()
{
    // Every cell is checked before any is changed.
    for_each_recovered_cell(*this, [this](pt_cell &cell, const pt_recover_cell &r, int i, int j, int k) {
        const int line = recover_lines[static_cast<std::size_t>(cell_position(i, j, k))];
        recover_check_cell(*this, cell, r, {*this, line, i, j, k});
    });
    restore_clock(*this);
    static const std::size_t mineral_rate = column_row("mineralization rate");
    for_each_recovered_cell(*this, [this](pt_cell &cell, const pt_recover_cell &r, int, int, int) {
        restore_columns(*this, cell, r);
        restore_derived(*this, cell, r);
        if (held(r, mineral_rate))
            for (int m = 1; m <= NSOLID && static_cast<std::size_t>(m) < cell.solid.size(); ++m)
                restore_solid(*this, cell, r, static_cast<std::size_t>(m));
        restore_fractionation(*this, cell, r);
    });
}

void tovubk::recover_grain_sets(pt_solids_property &s, const pt_recover_cell &r, std::size_t m)
{
    // Each set as written: volume, fraction, length and area; the grain count and size
    // follow from them by the solid's shape. Set 1 keeps its growth layers.
    const int nset = static_cast<int>(r.set_volume[m].size()) - 1;
    // A set that no step has changed yet is written with length 0: it keeps the grain
    // size of its lithology, which the set-up gave it.
    std::vector<double> set_up_radius(static_cast<std::size_t>(nset) + 1, 0.0);
    for (int g = 1; g <= nset && g < static_cast<int>(s.set.size()); ++g)
        set_up_radius[static_cast<std::size_t>(g)] = s.set[static_cast<std::size_t>(g)].radius;
    s.set.resize(static_cast<std::size_t>(nset) + 1);
    s.nset = nset;
    const double a = solids[m].sgeom_value;
    for (int g = 1; g <= nset; ++g) {
        const auto at = static_cast<std::size_t>(g);
        pt_grain_set &set = s.set[at];
        set.volume = r.set_volume[m][at];
        set.volume_fraction = r.set_fraction[m][at];
        set.length = r.set_length[m][at];
        if (!(set.length > 0.0))
            set.length = 2.0 * set_up_radius[at];
        set.radius = 0.5 * set.length;
        set.area_ff = r.set_area[m][at];
        set.moles = solids[m].dmolar * set.volume;
        set.solid_fraction = s.volume > 0.0 ? s.solid_fraction * set.volume / s.volume : 0.0;
        if (s.geometry == 1 && a > 0.0) {
            const double c = set.length / a;
            set.prism_c = c;
            set.volume_grain = c * c * set.length;
            set.area_grain = 4.0 * c * set.length + c * c;
        } else {
            set.volume_grain = 4.0 / 3.0 * pi * set.radius * set.radius * set.radius;
            set.area_grain = 4.0 * pi * set.radius * set.radius;
        }
        set.number_density = set.volume_grain > 0.0 ? set.volume / set.volume_grain : 0.0;
    }
}
