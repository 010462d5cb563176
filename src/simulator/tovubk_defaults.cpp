// Starting values of every run option, capacity and counter, and the environment.
#include "tovubk.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

std::string env_text(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

// The working folder, or "." when it cannot be read, so that output folders built
// on it never land in the filesystem root.
std::string working_folder()
{
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    if (ec || here.empty())
        return ".";
    return here.string();
}

} // namespace

void tovubk::program_defaults()
{
    // SIMULATION_CONTROL and SIMULATION_CONSTANTS.
    sim_options_defaults(*this);
    trelems.assign(species_capacity, pt_trelem{});
    isotopes.assign(species_capacity, pt_isotope{});
    NTRELEM = 0;
    NISOTOPE = 0;

    // Burial-history settings.
    start_depth = 0.0;
    TSURFACE = 25.0;
    TEMP_INIT = 25.0;
    TIMEUNIT = "YRS";
    UNIT_BURIAL_DEPTH.clear();
    UNIT_BURIAL_GEOTHERM.clear();
    depth_unit_factor = 1.0;
    geotherm_unit_factor = 1.0;

    // Format information.
    sdb_format = 20040323;
    sdb_version[0] = "1.1";
    sdb_version[1] = "TOVU";
    sdb_version[2] = "1.1";
    output_format = 20131104;

    // Command-line settings.
    stat_pause = false;
    stat_pause_interval = 10000;
    debug_level = 0;
    omp_nproc = 1;
    recover = false;
    recover_segment = 1;
    output_enabled = false;
    input_given = false;
    supp_given = false;
    grid_given = false;

    // Grid and sizes.
    NZMAX = 211;
    NX = NY = NZ = 1;
    NXN = NYN = NZN = 2;
    node_dx = node_dy = node_dz = 1.0;
    batch_dx = 10.0;
    oxygen18_shift = 0.0;
    carbon13_shift = 0.0;

    // Run state.
    step_count = 0;
    time_step = time_step_prev = 0.0;
    sim_time = sim_time_yrs = sim_time_myr = 0.0;
    end_time = 0.0;
    time_step_min = 1e-24;
    output_count = 0;
    out_interval_count = 0;
    wall_start = std::time(nullptr);
    cpu_start = std::clock();

    // Output layout.
    out_elem_flag = true;
    out_eqn_flag = false;

    // Environment.
    env_home = env_text("HOME");
    env_ostype = env_text("OSTYPE");
    env_host = env_text("HOST");
    env_user = env_text("USER");
    path_proj = working_folder();
}
