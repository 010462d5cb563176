// The SEGMENT line of the list file and the data block of the data and snapshot files.
#include "tovubk.h"

#include "sim_text.h"

#include <ostream>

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
    for (const std::string &word : sim_text::words(text))
        if (sim_text::non_finite(word)) {
            say("\t##  OUTPUT %d : %s HOLDS [ %s ].\n", output_count, what, word.c_str());
            simulation_terminate(sim_text::format("NON-FINITE VALUE IN OUTPUT, %s", what));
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

// x, y where the model has it, and the depth below the first cell, in metres.
void append_position(std::string &line, const tovubk &sim, const pt_cell &cell, double z0)
{
    line += sim_text::format(" %lg", cell.x * 0.01);
    if (writes_y(sim))
        line += sim_text::format(" %lg", cell.y * 0.01);
    line += sim_text::format(" %lg", (cell.z - z0) * 0.01);
}

// The collector's values in header order: counts as whole numbers, the rest scaled.
void append_collected(std::string &line, const pt_output_collector *collector)
{
    if (!collector)
        return;
    for (const pt_output_ref &ref : collector->refs) {
        if (ref.ivalue)
            line += sim_text::format(" %d", *ref.ivalue);
        else
            line += sim_text::format(" %lg", ref.value ? *ref.value * ref.scale : 0.0);
    }
}

// One solid's grain sets, group by group (volume, fraction, length, area); a set the
// cell lacks reads 0.
void append_solid_sets(std::string &line, const pt_solids_property *solid, int nset)
{
    double pt_grain_set::*const groups[] = {&pt_grain_set::volume, &pt_grain_set::volume_fraction,
                                            &pt_grain_set::length, &pt_grain_set::area_ff};
    for (auto field : groups)
        for (int d = 1; d <= nset; ++d) {
            const bool held = solid && d <= solid->nset && d < static_cast<int>(solid->set.size());
            line += sim_text::format(" %lg", held ? solid->set[static_cast<std::size_t>(d)].*field : 0.0);
        }
}

// As many grain sets as the header announces, for each solid it gives two or more.
void append_grain_sets(std::string &line, const tovubk &sim, const pt_cell &cell)
{
    for (int m = 1; m <= sim.NSOLID && m < static_cast<int>(sim.output_grain_sets.size()); ++m) {
        const int nset = sim.output_grain_sets[static_cast<std::size_t>(m)];
        const auto at = static_cast<std::size_t>(m);
        if (nset >= 2)
            append_solid_sets(line, at < cell.solid.size() ? &cell.solid[at] : nullptr, nset);
    }
}

// Each trace element, then each isotope: its current, layer-average and grain-average values.
void append_fractionation(std::string &line, const tovubk &sim, const pt_cell &cell)
{
    for (int n = 1; n <= sim.NTRELEM && n < static_cast<int>(cell.trelem.size()); ++n)
        line += sim_text::format(" %lg %lg %lg", cell.trelem[n].current, cell.trelem[n].layer_avg,
                                 cell.trelem[n].grain_avg);
    for (int n = 1; n <= sim.NISOTOPE && n < static_cast<int>(cell.isotope.size()); ++n)
        line += sim_text::format(" %lg %lg %lg", cell.isotope[n].current, cell.isotope[n].layer_avg,
                                 cell.isotope[n].grain_avg);
}

// No NaN or Inf reaches a data file: the run stops with the cell and the value.
void refuse_non_finite_cell(tovubk &sim, const std::string &line, int i, int j, int k)
{
    const std::vector<std::string> words = sim_text::words(line);
    const int coordinates = writes_y(sim) ? 3 : 2;
    for (std::size_t n = 0; n < words.size(); ++n)
        if (sim_text::non_finite(words[n])) {
            const int value = static_cast<int>(n) + 1 - coordinates;
            sim.say("\t##  OUTPUT %d : CELL (%d, %d, %d) VALUE %d IS %s.\n", sim.output_count, i, j, k, value,
                    words[n].c_str());
            sim.simulation_terminate(
                sim_text::format("NON-FINITE VALUE IN OUTPUT, CELL (%d, %d, %d) VALUE %d", i, j, k, value));
        }
}

// One cell's data line: position, collected values, grain sets, fractionation; checked whole.
std::string cell_data_line(tovubk &sim, const pt_cell &cell, int i, int j, int k, double z0)
{
    std::string line;
    append_position(line, sim, cell, z0);
    append_collected(line, collector_at(sim, i, j, k));
    append_grain_sets(line, sim, cell);
    append_fractionation(line, sim, cell);
    refuse_non_finite_cell(sim, line, i, j, k);
    return line + '\n';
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
                    block += cell_data_line(*this, *cell, i, j, k, z0);
    out << block;
    out.flush();
}
