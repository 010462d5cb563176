// Life of a run: the start sequence, the time loop, the end test and the stop of a run.
#include "tovubk.h"

#include "sim_text.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <new>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

const char *build_info() { return "n/a"; }

tovubk::tovubk() : console(&std::cout), console_in(&std::cin) {}

tovubk::~tovubk() = default;

sim_transport_view tovubk::transport_view()
{
    return {NX,
            NY,
            NZ,
            NSOLUTE,
            NELEM,
            NRXN_KIN,
            NTRELEM,
            OPT_DIR1D,
            OPT_WRI,
            OPT_BCINLET,
            OPT_SIMTYPE,
            OPT_P1D,
            OPT_VZ,
            OPT_WRMT,
            idaq_h2o,
            idaq_co2aq,
            top_water_count,
            bottom_water_count,
            cell_list,
            nodes,
            elements,
            solids,
            rxn_kin,
            rxn_c,
            bcinlet_flag,
            step_exchange,
            [this](int i, int j, int k) { return cell_at(i, j, k); },
            [this](int axis) { return pv_spacing(axis); },
            [this] { return burial_entry(); },
            [this](const pt_cell &cell, int l) { return rate_held(cell, l); },
            [this](const std::string &message) {
                say("\n\t####  %s\n", message.c_str());
                simulation_terminate(message);
            }};
}

void tovubk::set_command_argv(int argc, const char *const *argv)
{
    argc_ = argc;
    argv_ = argv;
}

int tovubk::tovubk_start()
{
    stop_message.clear();
    try {
        say(">>  tovu build: %s \n", build_info());
        program_defaults();
        message_configure();
        command_argv(argc_, argv_);
        setup_openmp_init();
        setup_data(sdb_path);
        setup_history(sdb_path);
        setup_domain(sdb_path);
        setup_start_state();
        if (output_enabled)
            output_configure();
        if (recover)
            recover_simulation_driver();
        if (recover && recover_run_complete())
            return run_finished;
        closure_reset();
        force_output = true;
        if (output_enabled)
            output_update();
        output_status_std();
        global_data_update();

        const int loop = core_numerical_system();
        if (loop == loop_abnormal_end)
            say("\t##  POROSITY OUT OF RANGE.\n");
        if (loop == loop_water_dry)
            say("\t##  WATER COLUMN DRIED OUT BEFORE THE END TIME.\n");
        if (loop == loop_end_reached)
            say("\t  END OF SIMULATION REACHED.\n");
        else
            say("\t  TERMINATING SIMULATION:\n");
        say("\t  timestep %d, total time %lg (days) : output seq. %d\n", step_count, sim_time / sec_day,
            output_count);
        // A run that could not take one step from the state it resumed from names that state.
        if (!recover_path.empty() && loop != loop_end_reached && step_count == recover_step_count)
            say("\t##  NO STEP WENT THROUGH FROM THE STATE OF THE RECOVERY FILE [ %s ].\n", recover_path.c_str());
        output_closure_end();
        console->flush();
        if (loop == loop_end_reached)
            return run_finished;
        // The end time was not reached: the caller must not take the files for a whole run.
        // A stalled loop has left its own reason.
        if (loop != loop_stalled)
            stop_message = loop == loop_dt_too_small ? "TIMESTEP TOO SMALL"
                           : loop == loop_water_dry  ? "WATER COLUMN DRIED OUT"
                                                     : "POROSITY OUT OF RANGE";
        return run_incomplete;
    } catch (const tovubk_run_stopped &stop) {
        // Every file of the run is a scoped stream, so unwinding to here has closed them.
        stop_message = stop.what();
        console->flush();
        return stop.kind == tovubk_run_stopped::terminated ? run_terminated : run_stopped;
    } catch (const std::bad_alloc &) {
        stop_message = "OUT OF MEMORY";
        say("  ##  ERROR STATUS : %s\n      TERMINATING SESSION.  ##\n", stop_message.c_str());
        console->flush();
        return run_terminated;
    } catch (const std::exception &fault) {
        // A failure no check foresaw still stops the run with its reason, not the process.
        stop_message = sim_text::format("UNEXPECTED FAULT : %s", fault.what());
        say("  ##  ERROR STATUS : %s\n      TERMINATING SESSION.  ##\n", stop_message.c_str());
        console->flush();
        return run_terminated;
    }
}

void tovubk::setup_from_text(const std::string &sdb, const std::string &grid)
{
    std::istringstream species(sdb), histories(sdb);
    setup_data(species);
    setup_history(histories);
    if (!grid.empty()) {
        grid_file = grid;
        grid_given = true;
    }
    setup_domain(std::string());
    setup_start_state();
}

void tovubk::setup_start_state()
{
    setup_patch_rates_std();
    time_step = SYS_DTINIT;
    allocate_fixed_rxn();
    allocate_fixed_pv();
    setup_domain_patch();
    update_intrinsic_properties();
}

namespace {

// Whether the steps still carry the run through its history. A step that no longer moves
// the clock stops it at once; otherwise, over each window of accepted steps, the longest
// of them must still reach the end time within the steps the counter can count. Failed
// attempts hold the step short without ever letting it collapse: such a run would crawl
// on for ever.
class step_pace
{
public:
    static constexpr int window = 10000; // accepted steps a pace is judged on

    // A failed attempt.
    void failed() { ++failures_; }
    // An accepted step of length dt that moved the clock from `before` to `after`.
    void accepted(double dt, double before, double after)
    {
        ++steps_;
        longest_ = std::max(longest_, dt);
        frozen_ = frozen_ || after == before;
    }
    // True when the run cannot go on; `said` and `reason` then tell why.
    bool stalled(const tovubk &sim)
    {
        constexpr double yr = tovubk::sec_year;
        if (frozen_) {
            said = sim_text::format("TIME %lg (yrs) NO LONGER GROWS WITH A STEP OF %lg (yrs)", sim.sim_time / yr,
                                    sim.time_step_prev / yr);
            reason = "TIME NO LONGER GROWS WITH THE STEP";
            return true;
        }
        if (steps_ < window)
            return false;
        const double left = sim.end_time - sim.sim_time;
        const double needed = left / longest_;
        const int room = INT_MAX - sim.step_count;
        const int failures = failures_;
        const double longest = longest_;
        *this = step_pace();
        if (!(needed > room))
            return false;
        said = failures > 0 ? sim_text::format("%d FAILED ATTEMPTS HELD THE LAST %d STEPS TO %lg (yrs) OR LESS",
                                               failures, window, longest / yr)
                            : sim_text::format("THE LAST %d STEPS WERE %lg (yrs) OR LESS", window, longest / yr);
        said +=
            sim_text::format(": THE %lg (yrs) LEFT WOULD TAKE %lg STEPS, MORE THAN THE %d THE STEP COUNTER HAS LEFT",
                             left / yr, needed, room);
        reason = "STEPS NO LONGER ADVANCE THE RUN";
        return true;
    }
    std::string said;   // what stopped the run, for the console
    std::string reason; // the run's stop message

private:
    int steps_ = 0;        // accepted in the window
    int failures_ = 0;     // attempts that failed in the window
    double longest_ = 0.0; // the longest step accepted in the window, s
    bool frozen_ = false;  // a step left the clock where it was
};

} // namespace

int tovubk::core_numerical_system()
{
    int boundary_status = 1;
    int flow_status = 1;
    bool end = false;
    step_pace pace;
    force_output = false;
    for (;;) {
        if (stop_requested)
            simulation_terminate("RUN STOPPED BY THE USER");
        pass_state_keep();
        // Step length by the boundary schedule; then temperature, boundary waters, flow.
        time_step = update_boundary_conditions(boundary_status, time_step);
        T_driver(time_step);
        if (OPT_WRI == 1 || OPT_WRI == 3)
            update_boundary_conditions_water();
        int result = PV_driver(time_step, flow_status);
        update_intrinsic_properties();

        // Chemistry and texture only after a successful flow step.
        if (result == 1) {
            const int rxn = rxn_driver_std(time_step);
            flow_status = rxn != 0 ? 1 : 0;
            result = rxn == 1 ? texture_driver(time_step) : rxn;
        }
        message_output(false);
        recover = false;

        if (result == 1) {
            closure_commit();
            ++step_count;
            end = check_end_simulation();
            time_step_prev = time_step;
            const double before = sim_time;
            sim_time += time_step;
            pace.accepted(time_step, before, sim_time);
            sim_time_yrs = sim_time / sec_year;
            sim_time_myr = sim_time / sec_myr;
            if (output_enabled)
                output_update();
            output_status_std();
            if (on_progress)
                on_progress({step_count, sim_time_yrs, end_time / sec_year, time_step / sec_year});
        }
        // A failed attempt is retried with a shorter step from the state of the step's
        // start: nothing of its half-solved values may be committed.
        boundary_status = result;
        const bool failed = result != 1;
        if (failed) {
            pass_state_restore();
            pace.failed();
        }

        if (time_step < time_step_min && !end) {
            output_status_std();
            say("\n");
            say("\t##  TIMESTEP %lg (yrs) TOO SMALL.\n", time_step / sec_year);
            if (!failed)
                global_data_update();
            return loop_dt_too_small;
        }
        if (!end && !failed && pace.stalled(*this)) {
            output_status_std();
            say("\n");
            say("\t##  %s.\n", pace.said.c_str());
            stop_message = pace.reason;
            global_data_update();
            return loop_stalled;
        }
        if (!failed)
            global_data_update();
        if (end)
            return porosity_failed ? loop_abnormal_end : water_column_dry ? loop_water_dry : loop_end_reached;
    }
}

void tovubk::output_closure_end()
{
    std::ostringstream line;
    output_closure_list(line, "AT END");
    refuse_non_finite_output(line.str(), "CLOSURE AT END");
    std::istringstream lines(line.str());
    for (std::string one; std::getline(lines, one);)
        say("\t  %s\n", one.c_str());
    if (!output_enabled)
        return;
    output_put(list_path, line.str(), true);
}

void tovubk::pass_state_keep()
{
    // The water column's record and nodes are small; their values without a previous
    // value are kept whole.
    if (wcol) {
        if (!pass_wcol)
            pass_wcol = std::make_unique<pt_watercolumn_property>();
        *pass_wcol = *wcol;
        pass_nodes = nodes;
    }
}

void tovubk::pass_state_restore()
{
    if (wcol && pass_wcol) {
        *wcol = *pass_wcol;
        nodes = pass_nodes;
    }
    // The commit's values in reverse: each cell value kept with a previous value gets it
    // back. A failed pass has not run the texture step, so the solids are as they were;
    // what has no previous value is computed afresh by the next pass.
    for (const std::unique_ptr<pt_cell> &owned : cell_store) {
        if (!owned)
            continue;
        pt_cell &cell = *owned;
        for_each_kept_value(cell, [](double &value, double previous) { value = previous; });
        for (pt_cell_solute &c : cell.solute) {
            c.molar_pass = c.molar;
            c.molal_pass = c.molal;
        }
    }
}

bool tovubk::check_end_simulation()
{
    const double t = sim_time + time_step;
    bool end = false;
    if (t >= end_time || end_time - t < end_tolerance) {
        end = true;
    } else if (OPT_SIMTYPE == simtype_batch && NSOLID == 0) {
        // A batch cell without solids is water alone: its porosity is 1 and stays so.
    } else if (OPT_SIMTYPE != simtype_batch_wcol) {
        // Every cell outside (0, 1) is reported before the run ends.
        for (int i = 1; i <= NX; ++i)
            for (int j = 1; j <= NY; ++j)
                for (int k = 1; k <= NZ; ++k) {
                    const pt_cell *cell = cell_at(i, j, k);
                    if (!cell)
                        continue;
                    const double phi = cell->sed.porosity;
                    if (phi >= 1.0 || phi <= 0.0) {
                        say("\t##  POROSITY %lg\n", phi);
                        end = true;
                        porosity_failed = true;
                    }
                }
    } else {
        const double height = wcol ? wcol->height : 0.0;
        const double volume = wcol ? wcol->volume_water : 0.0;
        if (height < 1.0 || volume < 1.0) {
            say("\t##  WATERCOLUMN HEIGHT %lg, WATER VOLUME %lg\n", height, volume);
            end = true;
            water_column_dry = true;
        }
    }
    if (end)
        force_output = true;
    return end;
}

void tovubk::update_time(double dt)
{
    time_step_prev = dt;
    sim_time += dt;
    sim_time_yrs = sim_time / sec_year;
    sim_time_myr = sim_time / sec_myr;
}

void tovubk::simulation_completed(const std::string &)
{
    say("\t  SIMULATION COMPLETED.\n");
    throw tovubk_run_stopped(tovubk_run_stopped::console, "SIMULATION COMPLETED");
}

void tovubk::simulation_terminate(const std::string &message)
{
    say("  ##  ERROR STATUS : %s\n", message.c_str());
    say("      TERMINATING SESSION.  ##\n");
    throw tovubk_run_stopped(tovubk_run_stopped::terminated, message);
}

void tovubk::say(const char *fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    const std::string text = sim_text::vformat(fmt, args);
    va_end(args);
    if (console)
        *console << text;
}

bool tovubk::exist(const std::string &path) { return !path.empty() && path != "./" && access(path.c_str(), R_OK) == 0; }

void tovubk::refuse_unless_regular(const std::string &path, const char *what)
{
    struct stat info = {};
    if (path.empty())
        return;
    if (stat(path.c_str(), &info) != 0) {
        // A loop of links is there, yet leads to nothing: not a file, and not missing.
        if (errno == ELOOP) {
            const char *reason = std::strerror(ELOOP);
            say("\t##  %s [ %s ] IS A LOOP OF SYMBOLIC LINKS, NOT A FILE : %s.\n", what, path.c_str(), reason);
            simulation_terminate(
                sim_text::format("%s [ %s ] IS A LOOP OF SYMBOLIC LINKS, NOT A FILE : %s", what, path.c_str(), reason));
        }
        return;
    }
    if (S_ISREG(info.st_mode))
        return;
    const char *kind = S_ISDIR(info.st_mode)                            ? "A DIRECTORY"
                       : S_ISFIFO(info.st_mode)                         ? "A FIFO"
                       : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "A DEVICE"
                       : S_ISSOCK(info.st_mode)                         ? "A SOCKET"
                                                                        : "NO REGULAR FILE";
    say("\t##  %s [ %s ] IS %s, NOT A FILE.\n", what, path.c_str(), kind);
    simulation_terminate(sim_text::format("%s [ %s ] IS %s, NOT A FILE", what, path.c_str(), kind));
}

bool tovubk::open_input_file(std::ifstream &file, const std::string &path, const char *what)
{
    if (path.empty() || path == "./")
        return false;
    refuse_unless_regular(path, what);
    file.open(path, std::ios::in | std::ios::binary);
    return file.is_open();
}

void tovubk::get_cr()
{
    say(" >  Enter <CR> to continue: ");
    if (console)
        console->flush();
    // Standard input that is no terminal (a pipe left open, a launcher) would never answer.
    if (console_in == &std::cin && !isatty(STDIN_FILENO)) {
        say("\n");
        return;
    }
    std::string line;
    if (console_in)
        std::getline(*console_in, line);
}

double tovubk::clock_hours() const
{
    return static_cast<double>(std::time(nullptr) - wall_start) / 3600.0;
}

double tovubk::cpu_hours() const
{
    // clock_t is 64 bits here; dividing by CLOCKS_PER_SEC keeps the hours right on every
    // platform and cannot wrap within any run.
    return static_cast<double>(std::clock() - cpu_start) / static_cast<double>(CLOCKS_PER_SEC) / 3600.0;
}
