// The simulator's time loop on horizontal columns of quartz sand through which water
// flows: the column of 100, 200 and 400 cells for 1000 steps of transport coupled with
// quartz dissolution; a kinetic column whose steps grow while it runs to its steady
// state; and an advective column, in which a front of inflowing water crosses sand that
// does not react. Reported per cell and step, with the coupling passes a step takes. And
// the storage a 3-D grid takes at its peak against what the check before it estimates.
// And the data block an output writes of the kinetic column, per value.

#include "simulator/tovubk.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// One column of `cells` cells of 1 cm.
struct column_case
{
    int cells = 100;
    double rate = 0.02;      // RATEKDPE of the quartz
    double flux = 10.0;      // cm/yr
    double dt_max = 0.01;    // yr
    double years = 10.0;     // the run's length
    double formation = 1e-5; // silica of the water the sand holds at the start
    int steps = 1000;        // the least number of steps a whole run takes
};

// The sdb input of a column: inflow water with 1e-5 silica.
std::string column(const column_case &c)
{
    std::string sdb = R"(20040323 TOVU 1.1 1.1
SIMULATION_CONTROL
  OPT_SIMTYPE   2
  OPT_DIR1D     1
  OPT_T         0
  OPT_DIFF_COEF 1 1e-5
  SYS_DTINIT    0.01
  SYS_DTMAX     )" + std::to_string(c.dt_max) + R"(
END
REACTIONS_KINETIC_LIST
  NRXN 1
  ID quartz
END
REACTIONS_EQUILIBRIUM_LIST
  NRXN 1
  ID h2o_ion
END
DATA_RXN_SLOW
  NAME quartz
  SEGMENT_STOICH
    NSP 1
    SP 1.0 sio2aq
  END
  SEGMENT_EQK
    NSP 1
    SP -4.0 0
  END
  SEGMENT_RATE
    RATEKDPE )" + std::to_string(c.rate) + R"(
    RATEKDEA 72800
    RATEADJ 1
  END
DATA_RXN_FAST
  NAME h2o_ion
  SEGMENT_STOICH
    NSP 3
    SP -1.0 h2o
    SP 1.0 h+
    SP 1.0 oh-
  END
  SEGMENT_EQK
    NSP 1
    SP -14.0 0
  END
DATA_SOLID
  NAME quartz
  SEGMENT_COMPOSITION
    NSP 2
    SP 1.0 si
    SP 2.0 o
  END
  SEGMENT_PROP
    DMOLAR 0.0441
    DMASS 2.65
    MOLWT 60.08
  END
  SEGMENT_TEXTURE
    STYPE QUARTZ
  END
DATA_SOLUTE
  NAME h2o
  SEGMENT_COMPOSITION
    NSP 2
    SP 2 h
    SP 1 o
  END
  SEGMENT_PROP
  END
DATA_SOLUTE
  NAME h+
  SEGMENT_COMPOSITION
    NSP 1
    SP 1 h
  END
  SEGMENT_PROP
    ICHARGE 1
    BDOTR 9
  END
DATA_SOLUTE
  NAME oh-
  SEGMENT_COMPOSITION
    NSP 2
    SP 1 o
    SP 1 h
  END
  SEGMENT_PROP
    ICHARGE -1
    BDOTR 3.5
  END
DATA_SOLUTE
  NAME sio2aq
  SEGMENT_COMPOSITION
    NSP 2
    SP 1 si
    SP 2 o
  END
  SEGMENT_PROP
    MOLWT 60.08
  END
WATER_COMPOSITION_LIST
  NDATA 2
  ID 0 inflow :
  ID 0 formation :
DATA_WATER
  NAME inflow
  SEGMENT_COMPOSITION
    NSP 3
    SP 1 1.0 sio2aq C 1e-5
    SP 1 1.0 h+ C 1e-7
    SP 1 1.0 h2o C 1.0
  END
DATA_WATER
  NAME formation
  SEGMENT_COMPOSITION
    NSP 3
    SP 1 1.0 sio2aq C )" + std::to_string(c.formation) + R"(
    SP 1 1.0 h+ C 1e-7
    SP 1 1.0 h2o C 1.0
  END
LITHOLOGY_LIST
  NDATA 1
)";
    sdb += "  LITH sand THICK " + std::to_string(c.cells / 100.0) + " NCELLS " + std::to_string(c.cells) +
           " WATER 2 :\n";
    sdb += R"(END
DATA_LITH
  NAME sand
  TYPE sand
  SEGMENT_COMP
    SP quartz VF 0.6 GR 0.01
  END
END DATA_LITH
SECTION_START DATA_SUBS
  TEMP_INIT 25
  NSP 2
  SUBS 0 TC 25 DEPTH 0 FLUX )" + std::to_string(c.flux) + R"( WATER 1 :
  SUBS )" + std::to_string(c.years) + " TC 25 DEPTH 0 FLUX " + std::to_string(c.flux) + R"( WATER 1 :
SECTION_END DATA_SUBS
)";
    return sdb;
}

// The start sequence of a run without command line and output files.
void set_up(tovubk &sim, const std::string &sdb)
{
    sim.program_defaults();
    sim.setup_from_text(sdb);
    sim.closure_reset();
    sim.global_data_update();
}

// Whole runs of one column case, timed without their set-up.
void run_column(benchmark::State &state, const column_case &c)
{
    const std::string sdb = column(c);
    long long cell_steps = 0, steps_taken = 0, passes = 0;
    double worst = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        tovubk sim;
        std::ostringstream console;
        sim.console = &console;
        set_up(sim, sdb);
        state.ResumeTiming();
        const int result = sim.core_numerical_system();
        state.PauseTiming();
        // The last step may be a sliver that ends the run exactly on time.
        if (result != tovubk::loop_end_reached || sim.step_count < c.steps) {
            state.SkipWithError("the run ended early or took fewer steps than its length needs");
            break;
        }
        cell_steps += static_cast<long long>(sim.step_count) * c.cells;
        steps_taken += sim.step_count;
        passes += sim.coupling.passes;
        // Silica's closure as a part of the dissolved silica (the solvent's h and o aside).
        const int si = sim.index_chem_element("si");
        worst = std::max(worst, std::fabs(sim.closure_of(si) / sim.closure_dissolved(si)));
        state.ResumeTiming();
    }
    state.counters["s_per_cell_step"] =
        benchmark::Counter(static_cast<double>(cell_steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Coupling passes (one chemical solve of every cell each) per accepted step.
    state.counters["passes_per_step"] =
        steps_taken > 0 ? static_cast<double>(passes) / static_cast<double>(steps_taken) : 0.0;
    state.counters["steps_per_run"] =
        benchmark::Counter(static_cast<double>(steps_taken), benchmark::Counter::kAvgIterations);
    state.counters["si_closure_of_dissolved"] = worst;
}

// 1000 steps of 0.01 yr.
void BM_column(benchmark::State &state)
{
    column_case c;
    c.cells = static_cast<int>(state.range(0));
    run_column(state, c);
}

// Undersaturated water through fast-dissolving quartz, with steps growing to 0.5 yr
// while the silica settles into its steady profile over 100 years, ten times the water's
// passage.
const column_case kinetic_column{.cells = 250, .rate = 2.0, .dt_max = 0.5, .years = 100.0, .steps = 200};

// Inflow of 1e-5 silica displacing the 1e-4 of sand whose quartz does not react, a cell
// a step: the front crosses the column in about 4 years.
const column_case advective_column{
    .cells = 200, .rate = 0.0, .flux = 20.0, .dt_max = 0.02, .years = 5.0, .formation = 1e-4, .steps = 250};

// A resident-set figure of this process in bytes ("VmHWM:" the high-water mark, "VmRSS:" now).
double resident(const char *key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(std::string(key).size())) * 1024.0;
    return -1.0;
}

// A grid of n x n x n cells of 1 cm along which the column's water flows, the inflow's in
// the first half.
std::string grid_of(int n)
{
    std::string out = "invented grid\nSDB grid\nNSP 1\nPROP 1 WATERIDX 0 water\n";
    out += "COORDINATES " + std::to_string(n + 1) + " " + std::to_string(n + 1) + " " + std::to_string(n + 1) + "\n";
    for (int k = 0; k <= n; ++k)
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i)
                out += std::to_string(i) + " " + std::to_string(j) + " " + std::to_string(k) + (2 * i < n ? " 1\n" : " 2\n");
    return out + "END\n";
}

// The peak a 3-D grid takes over its set-up and three steps, in a fresh child process, and
// the model storage the check estimates before it allocates: the estimate must not be
// below the peak.
void BM_model_storage(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    std::string folder = (std::filesystem::temp_directory_path() / "tovu-storage-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string grid = folder + "/grid.grd";
    std::ofstream(grid) << grid_of(n);
    std::string sdb = column(column_case{});
    const std::string row = "  OPT_SIMTYPE   2\n  OPT_DIR1D     1\n";
    sdb.replace(sdb.find(row), row.size(), "  OPT_SIMTYPE   4\n");
    for (auto _ : state) {
        int pipe_fd[2];
        if (pipe(pipe_fd) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        const pid_t child = fork();
        if (child == 0) {
            close(pipe_fd[0]);
            const double before = resident("VmRSS:");
            tovubk sim;
            std::ostringstream console;
            sim.console = &console;
            sim.program_defaults();
            sim.setup_from_text(sdb, grid);
            const double estimate = sim.model_storage(static_cast<long long>(sim.NX + 2) * (sim.NY + 2) * (sim.NZ + 2));
            sim.closure_reset();
            sim.global_data_update();
            for (int step = 0; step < 3; ++step) {
                sim.time_step = 1e4;
                sim.T_driver(1e4);
                sim.PV_driver(1e4, 1);
                sim.update_intrinsic_properties();
                if (sim.rxn_driver_std(1e4) == 1)
                    sim.texture_driver(1e4);
                sim.global_data_update();
            }
            const std::string figures = std::to_string(resident("VmHWM:") - before) + " " + std::to_string(estimate);
            (void)!write(pipe_fd[1], figures.data(), figures.size());
            _exit(0);
        }
        close(pipe_fd[1]);
        char buffer[128] = {};
        const ssize_t got = read(pipe_fd[0], buffer, sizeof buffer - 1);
        close(pipe_fd[0]);
        int status = 0;
        waitpid(child, &status, 0);
        double peak = 0.0, estimate = 0.0;
        if (got <= 0 || std::sscanf(buffer, "%lf %lf", &peak, &estimate) != 2) {
            state.SkipWithError("the child reported nothing");
            break;
        }
        state.counters["peak_MB"] = peak / 1e6;
        state.counters["estimate_MB"] = estimate / 1e6;
        state.counters["estimate_over_peak"] = estimate / peak;
    }
    std::remove(grid.c_str());
    rmdir(folder.c_str());
}

// The data block of the kinetic column's 250 cells at their start, built and checked as
// an output writes it.
void BM_data_block(benchmark::State &state)
{
    tovubk sim;
    std::ostringstream console;
    sim.console = &console;
    set_up(sim, column(kinetic_column));
    long long values = 0;
    for (auto _ : state) {
        std::ostringstream block;
        sim.output_data_dout(block);
        benchmark::DoNotOptimize(block.str().size());
        values += static_cast<long long>(sim.NX) * sim.NY * sim.NZ * sim.output_variable_count();
    }
    state.counters["s_per_value"] =
        benchmark::Counter(static_cast<double>(values), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_column)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(run_column, kinetic_column, kinetic_column)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(run_column, advective_column, advective_column)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_data_block)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_model_storage)->Arg(8)->Arg(15)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
