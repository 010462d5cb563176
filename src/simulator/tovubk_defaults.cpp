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
    // SIMULATION_CONTROL options.
    OPT_SIMTYPE = 0;
    OPT_DIR1D = 1;
    OPT_VZ = 1;
    OPT_WRI = 1;
    OPT_WRMT = 1;
    OPT_CHARGE = 0;
    OPT_H2O_COMP = 0;
    OPT_TORTUOSITY = 0;
    OPT_TXTR = 0;
    OPT_BCINLET = 1;
    bcinlet_fixed.assign(1, std::string());
    NBCINLET_FIXED = 0;
    OPT_BC_LENGTH = 0;
    bc_length = 0.0;
    OPT_BC_LENGTH_TOP = 0;
    bc_length_top = 0.0;
    OPT_BC_LENGTH_BOTTOM = 0;
    bc_length_bottom = 0.0;
    OPT_T = 1;
    OPT_DIFF_COEF = 0;
    diff_coef_const = 1e-6;
    OPT_P1D = 0;
    OPT_SLVR_PF = 1; // GJBAND
    OPT_CSEQ_METHOD = 0;
    OPT_SLVR_RXN = 0;
    trelems.assign(species_capacity, pt_trelem{});
    isotopes.assign(species_capacity, pt_isotope{});
    NTRELEM = 0;
    NISOTOPE = 0;

    // Step and convergence controls.
    SYS_DTINIT = 86400.0;
    SYS_DTMAX = 10.0 * sec_year;
    SYS_DTTOL = 100.0;
    SYS_ITER_MT = 21;
    SYS_ITER_C = 41;
    SYS_CVG_MT = 0.001;
    SYS_CVG_CLN = 1e-6;
    SYS_CVG_CLOW = 1e-36;
    SYS_CVG_CHIGH = 50.0;
    SYS_CVG_CLIMIT = 1e-14;
    SYS_PV_PERM = 0.0;
    cvg_rel_tolerance = 1e-6;

    // Output controls.
    OUT_INTERVALS = 20;
    OUT_STEP = 5000;
    OUT_SIM_YRS = 0.0;
    OUT_CLOCK_SEC = 3600;
    OUT_STAT_SEC = 20;
    OUT_STAT_STEP = 10000;
    OUT_MSG_SEC = 30;
    OUT_MSG_STEP = 100;
    OUT_MSG_NDT = 5;
    OUT_MSG_LINES = 500;

    // SIMULATION_CONSTANTS.
    PERM_MODEL = 0.0;
    PERM_POW_R = 2.0;
    PERM_POW_P = 4.0;
    PERM_POW_S = 2.0;
    PERM_COEF = 1e-5;
    PERM_FIXED = 0.0;
    BC_P_INLET = 1.007; // kept unconverted; a file value is converted
    BC_P_OUTLET = 1.0;
    BC_P_OUTLET_MIRROR = false;
    BC_P_PATTERN.assign(1, 'U'); // not = "U": GCC 12 at -O2 takes that copy for an overlap (-Wrestrict)
    BC_P_PATTERN_PCT = 1.0;
    DOL_CONFIG = 1;
    DOL_VF_OPTION = 0;
    DOL_VF_NORM = 0.55;
    DOL_VF_BRACKET = 0.1;
    DOL_GR_OPTION = 0;
    DOL_GR_NORM = 0.04;
    DOL_GR_BRACKET = 0.0;
    DOL_PERM_MODEL = 2;
    CBC_CONFIG = 0;
    CBC_CL_INFLUX = CBC_SO4_INFLUX = CBC_SO4_INLET = CBC_SO4_OUTLET = 0.0;
    CBC_O2G_INLET = CBC_O2G_OUTLET = CBC_FE2_INLET = CBC_FE2_OUTLET = 0.0;
    RATE_ADJ_A = 1.0;
    RATE_ADJ_B = 1.0;
    RATE_ADJ_C = 0.5;
    RATE_ADJ_PF = 1.0;
    RATE_ADJ_XN = 1e-10;
    rate_adj_microbe.assign(1, 0);
    NMICROBE = 0;
    rate_adj_microbe_on = false;
    out_microbe = false;
    EVAP_FLUX = 0.0;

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
