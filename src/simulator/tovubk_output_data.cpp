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

void tovubk::output_data_dout(std::ostream &out)
{
    const std::time_t now = std::time(nullptr);
    // The block is built whole and checked before any of it is written.
    std::string block;
    block += sim_text::format("FORMAT %d ", output_format);
    block += sim_text::format("%d D ", output_dimension(OPT_SIMTYPE));
    block += sim_text::format("FILE %s TIMESIM %lg TIMEEND %lg (yrs)\n", output_name.c_str(), sim_time_yrs,
                            end_time / sec_year);
    if (OPT_SIMTYPE == simtype_3d)
        block += sim_text::format("SEGMENT %d %d %d %d : ", NX, NY, NZ, output_nvar);
    else
        block += sim_text::format("SEGMENT %d %d %d : ", NX, NZ, output_nvar);
    block += sim_text::format("%d %lg %d dt %g yrs %ld : %g %g hrs ", output_count, sim_time_yrs, step_count,
                            time_step / sec_year, static_cast<long>(now), clock_hours(), cpu_hours());
    block += sim_text::date_24(now) + '\n';
    refuse_non_finite_output(block, "DATA BLOCK HEADER");

    const pt_cell *origin = cell_at(1, 1, 1);
    const double z0 = origin ? origin->z : 0.0;
    for (int i = 1; i <= NX; ++i)
        for (int j = 1; j <= NY; ++j)
            for (int k = 1; k <= NZ; ++k) {
                const pt_cell *cell = cell_at(i, j, k);
                if (!cell)
                    continue;
                std::string line = sim_text::format(" %lg", cell->x * 0.01);
                if (output_format > 20110709 && OPT_SIMTYPE == simtype_3d)
                    line += sim_text::format(" %lg", cell->y * 0.01);
                line += sim_text::format(" %lg", (cell->z - z0) * 0.01);

                // The collector's values, then the grain sets of this cell, then fractionation.
                const pt_output_collector *collector =
                    static_cast<std::size_t>(i) < collector_grid.size() &&
                            static_cast<std::size_t>(j) < collector_grid[i].size() &&
                            static_cast<std::size_t>(k) < collector_grid[i][j].size()
                        ? collector_grid[i][j][k]
                        : nullptr;
                if (collector)
                    for (const pt_output_ref &ref : collector->refs) {
                        if (ref.ivalue)
                            line += sim_text::format(" %d", *ref.ivalue);
                        else
                            line += sim_text::format(" %lg", ref.value ? *ref.value * ref.scale : 0.0);
                    }
                // As many grain sets as the header announces; a set this cell lacks reads 0.
                for (int m = 1; m <= NSOLID && m < static_cast<int>(output_grain_sets.size()); ++m) {
                    const int nset = output_grain_sets[static_cast<std::size_t>(m)];
                    if (nset < 2)
                        continue;
                    const pt_solids_property *solid =
                        m < static_cast<int>(cell->solid.size()) ? &cell->solid[static_cast<std::size_t>(m)] : nullptr;
                    double pt_grain_set::*const groups[] = {&pt_grain_set::volume, &pt_grain_set::volume_fraction,
                                                            &pt_grain_set::length, &pt_grain_set::area_ff};
                    for (auto field : groups)
                        for (int d = 1; d <= nset; ++d) {
                            const bool held = solid && d <= solid->nset && d < static_cast<int>(solid->set.size());
                            line += sim_text::format(" %lg", held ? solid->set[static_cast<std::size_t>(d)].*field : 0.0);
                        }
                }
                for (int n = 1; n <= NTRELEM && n < static_cast<int>(cell->trelem.size()); ++n)
                    line += sim_text::format(" %lg %lg %lg", cell->trelem[n].current, cell->trelem[n].layer_avg,
                                             cell->trelem[n].grain_avg);
                for (int n = 1; n <= NISOTOPE && n < static_cast<int>(cell->isotope.size()); ++n)
                    line += sim_text::format(" %lg %lg %lg", cell->isotope[n].current, cell->isotope[n].layer_avg,
                                             cell->isotope[n].grain_avg);
                // No NaN or Inf reaches a data file: the run stops with the cell and the value.
                const std::vector<std::string> words = sim_text::words(line);
                for (std::size_t n = 0; n < words.size(); ++n)
                    if (sim_text::non_finite(words[n])) {
                        const int coordinates = output_format > 20110709 && OPT_SIMTYPE == simtype_3d ? 3 : 2;
                        say("\t##  OUTPUT %d : CELL (%d, %d, %d) VALUE %d IS %s.\n", output_count, i, j, k,
                            static_cast<int>(n) + 1 - coordinates, words[n].c_str());
                        simulation_terminate(
                            sim_text::format("NON-FINITE VALUE IN OUTPUT, CELL (%d, %d, %d) VALUE %d", i, j, k,
                                             static_cast<int>(n) + 1 - coordinates));
                    }
                block += line;
                block += '\n';
            }
    out << block;
    out.flush();
}
