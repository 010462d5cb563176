// The simulator's time loop on a horizontal column of 100, 200 and 400 cells of quartz
// sand through which undersaturated water flows: 1000 steps of transport coupled with
// quartz dissolution. Reported per cell and step, with the coupling passes a step takes.

#include "simulator/tovubk.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

namespace {

constexpr int steps = 1000;

// The sdb input of a column of `cells` cells of 1 cm; 1000 steps of 0.01 yr.
std::string column(int cells)
{
    std::string sdb = R"(20040323 TOVU 1.1 1.1
SIMULATION_CONTROL
  OPT_SIMTYPE   2
  OPT_DIR1D     1
  OPT_T         0
  OPT_DIFF_COEF 1 1e-5
  SYS_DTINIT    0.01
  SYS_DTMAX     0.01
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
    RATEKDPE 0.02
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
  NDATA 1
  ID 0 inflow :
DATA_WATER
  NAME inflow
  SEGMENT_COMPOSITION
    NSP 3
    SP 1 1.0 sio2aq C 1e-5
    SP 1 1.0 h+ C 1e-7
    SP 1 1.0 h2o C 1.0
  END
LITHOLOGY_LIST
  NDATA 1
)";
    sdb += "  LITH sand THICK " + std::to_string(cells / 100.0) + " NCELLS " + std::to_string(cells) + " WATER 1 :\n";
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
  SUBS 0 TC 25 DEPTH 0 FLUX 10 WATER 1 :
  SUBS 10 TC 25 DEPTH 0 FLUX 10 WATER 1 :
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

void BM_column(benchmark::State &state)
{
    const int cells = static_cast<int>(state.range(0));
    const std::string sdb = column(cells);
    long long cell_steps = 0, steps_taken = 0, passes = 0;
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
        if (result != tovubk::loop_end_reached || sim.step_count < steps) {
            state.SkipWithError("the run did not take its 1000 steps");
            break;
        }
        cell_steps += static_cast<long long>(sim.step_count) * cells;
        steps_taken += sim.step_count;
        passes += sim.coupling_passes;
        state.ResumeTiming();
    }
    state.counters["s_per_cell_step"] =
        benchmark::Counter(static_cast<double>(cell_steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Coupling passes (one chemical solve of every cell each) per accepted step.
    state.counters["passes_per_step"] =
        steps_taken > 0 ? static_cast<double>(passes) / static_cast<double>(steps_taken) : 0.0;
}

} // namespace

BENCHMARK(BM_column)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();
