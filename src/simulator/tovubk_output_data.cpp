// The SEGMENT line of the list file and the data block of the data and snapshot files.
#include "tovubk.h"

#include "sim_text.h"

#include <cmath>
#include <ostream>
#include <string_view>

void tovubk::output_update_list(std::ostream &out)
{
    const std::time_t now = std::time(nullptr);
    out << sim_text::format("SEGMENT %d %d %d : %d %lg %d dt %g yrs %ld : %g %g hrs ", NX, NZ, output_nvar,
                            output_count, sim_time_yrs, step_count, time_step / sec_year, static_cast<long>(now),
                            clock_hours(), cpu_hours());
    if (recover)
        say("\t>>  RECOVERY-POINT ");
    out << sim_text::date_24(now) << '\n';
}

void tovubk::refuse_non_finite_output(const std::string &text, const char *what)
{
    const std::string_view all = text;
    for (std::size_t at = all.find_first_not_of(sim_text::delimiters); at != std::string_view::npos;) {
        const std::size_t end = all.find_first_of(sim_text::delimiters, at);
        const std::string_view word = all.substr(at, end == std::string_view::npos ? end : end - at);
        if (sim_text::non_finite(word)) {
            say("\t##  OUTPUT %d : %s HOLDS [ %s ].\n", output_count, what, std::string(word).c_str());
            simulation_terminate(sim_text::format("NON-FINITE VALUE IN OUTPUT, %s", what));
        }
        at = end == std::string_view::npos ? end : all.find_first_not_of(sim_text::delimiters, end);
    }
}

namespace {

// Whether a data line carries y: a 3-D model of a format that knows it.
bool writes_y(const tovubk &sim) { return sim.output_format > 20110709 && sim.OPT_SIMTYPE == simtype_3d; }

// The block's two header lines: format, dimension, file and times; the SEGMENT counts and clocks.
std::string data_block_header(const tovubk &sim, std::time_t now)
{
    std::string header;
    header += sim_text::format("FORMAT %d ", sim.output_format);
    header += sim_text::format("%d D ", tovubk::output_dimension(sim.OPT_SIMTYPE));
    header += sim_text::format("FILE %s TIMESIM %lg TIMEEND %lg (yrs)\n", sim.output_name.c_str(), sim.sim_time_yrs,
                               sim.end_time / tovubk::sec_year);
    if (sim.OPT_SIMTYPE == simtype_3d)
        header += sim_text::format("SEGMENT %d %d %d %d : ", sim.NX, sim.NY, sim.NZ, sim.output_nvar);
    else
        header += sim_text::format("SEGMENT %d %d %d : ", sim.NX, sim.NZ, sim.output_nvar);
    header +=
        sim_text::format("%d %lg %d dt %g yrs %ld : %g %g hrs ", sim.output_count, sim.sim_time_yrs, sim.step_count,
                         sim.time_step / tovubk::sec_year, static_cast<long>(now), sim.clock_hours(), sim.cpu_hours());
    header += sim_text::date_24(now) + '\n';
    return header;
}

// The collector of cell (i, j, k); null where the grid holds none.
const pt_output_collector *collector_at(const tovubk &sim, int i, int j, int k)
{
    const auto &grid = sim.collector_grid;
    const auto ui = static_cast<std::size_t>(i), uj = static_cast<std::size_t>(j), uk = static_cast<std::size_t>(k);
    if (ui >= grid.size() || uj >= grid[ui].size() || uk >= grid[ui][uj].size())
        return nullptr;
    return grid[ui][uj][uk];
}

// A cell's data line as it is built. Each value is checked before it is written, so no
// NaN or Inf reaches a data file: the run stops with the cell and the value, values
// counted from the first after the position.
class cell_line
{
public:
    cell_line(tovubk &sim, std::string &out, int i, int j, int k)
        : sim_(sim), out_(out), i_(i), j_(j), k_(k), value_(writes_y(sim) ? -3 : -2)
    {}

    void number(double x)
    {
        if (!std::isfinite(x))
            refuse(x);
        sim_text::append_g(out_, x);
        ++value_;
    }
    void whole(int n)
    {
        sim_text::append_int(out_, n);
        ++value_;
    }
    const tovubk &sim() const { return sim_; }

private:
    [[noreturn]] void refuse(double x)
    {
        std::string word;
        sim_text::append_g(word, x);
        sim_.say("\t##  OUTPUT %d : CELL (%d, %d, %d) VALUE %d IS %s.\n", sim_.output_count, i_, j_, k_, value_ + 1,
                 word.c_str() + 1);
        sim_.simulation_terminate(
            sim_text::format("NON-FINITE VALUE IN OUTPUT, CELL (%d, %d, %d) VALUE %d", i_, j_, k_, value_ + 1));
    }

    tovubk &sim_;
    std::string &out_;
    int i_, j_, k_;
    int value_; // one less than the number of the next value; the position's are 0 and below
};

// x, y where the model has it, and the depth below the first cell, in metres.
void append_position(cell_line &line, const pt_cell &cell, double z0)
{
    line.number(cell.x * 0.01);
    if (writes_y(line.sim()))
        line.number(cell.y * 0.01);
    line.number((cell.z - z0) * 0.01);
}

// The collector's values in header order: counts as whole numbers, the rest scaled.
void append_collected(cell_line &line, const pt_output_collector *collector)
{
    if (!collector)
        return;
    for (const pt_output_ref &ref : collector->refs) {
        if (ref.ivalue)
            line.whole(*ref.ivalue);
        else
            line.number(ref.value ? *ref.value * ref.scale : 0.0);
    }
}

// One solid's grain sets, group by group (volume, fraction, length, area); a set the
// cell lacks reads 0.
void append_solid_sets(cell_line &line, const pt_solids_property *solid, int nset)
{
    double pt_grain_set::*const groups[] = {&pt_grain_set::volume, &pt_grain_set::volume_fraction,
                                            &pt_grain_set::length, &pt_grain_set::area_ff};
    for (auto field : groups)
        for (int d = 1; d <= nset; ++d) {
            const bool held = solid && d <= solid->nset && d < static_cast<int>(solid->set.size());
            line.number(held ? solid->set[static_cast<std::size_t>(d)].*field : 0.0);
        }
}

// As many grain sets as the header announces, for each solid it gives two or more.
void append_grain_sets(cell_line &line, const pt_cell &cell)
{
    const tovubk &sim = line.sim();
    for (int m = 1; m <= sim.NSOLID && m < static_cast<int>(sim.output_grain_sets.size()); ++m) {
        const int nset = sim.output_grain_sets[static_cast<std::size_t>(m)];
        const auto at = static_cast<std::size_t>(m);
        if (nset >= 2)
            append_solid_sets(line, at < cell.solid.size() ? &cell.solid[at] : nullptr, nset);
    }
}

// Each trace element, then each isotope: its current, layer-average and grain-average values.
void append_fractionation(cell_line &line, const pt_cell &cell)
{
    const tovubk &sim = line.sim();
    for (int n = 1; n <= sim.NTRELEM && n < static_cast<int>(cell.trelem.size()); ++n) {
        line.number(cell.trelem[n].current);
        line.number(cell.trelem[n].layer_avg);
        line.number(cell.trelem[n].grain_avg);
    }
    for (int n = 1; n <= sim.NISOTOPE && n < static_cast<int>(cell.isotope.size()); ++n) {
        line.number(cell.isotope[n].current);
        line.number(cell.isotope[n].layer_avg);
        line.number(cell.isotope[n].grain_avg);
    }
}

// One cell's data line, appended to the block: position, collected values, grain sets,
// fractionation.
void append_cell_line(tovubk &sim, std::string &block, const pt_cell &cell, int i, int j, int k, double z0)
{
    cell_line line(sim, block, i, j, k);
    append_position(line, cell, z0);
    append_collected(line, collector_at(sim, i, j, k));
    append_grain_sets(line, cell);
    append_fractionation(line, cell);
    block += '\n';
}

} // namespace

void tovubk::output_data_dout(std::ostream &out)
{
    // Build the header and check it: the block is written whole or not at all.
    std::string block = data_block_header(*this, std::time(nullptr));
    refuse_non_finite_output(block, "DATA BLOCK HEADER");
    // One line per cell, depths measured from the first cell.
    const pt_cell *origin = cell_at(1, 1, 1);
    const double z0 = origin ? origin->z : 0.0;
    for (int i = 1; i <= NX; ++i)
        for (int j = 1; j <= NY; ++j)
            for (int k = 1; k <= NZ; ++k)
                if (const pt_cell *cell = cell_at(i, j, k))
                    append_cell_line(*this, block, *cell, i, j, k, z0);
    out << block;
    out.flush();
}
