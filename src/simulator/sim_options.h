#pragma once
// The run options of the simulator: what SIMULATION_CONTROL and SIMULATION_CONSTANTS
// set, and the table of their keywords that both the defaults and the sdb reader walk,
// so that an option is one member and one table line.

#include <span>
#include <string>
#include <vector>

class tovubk;

// Simulation types (OPT_SIMTYPE): the model's shape.
enum sim_type : int {
    simtype_batch = 0,      // one batch cell
    simtype_batch_wcol = 1, // a batch cell under a water column
    simtype_1d = 2,         // a one-dimensional column
    simtype_2d = 3,         // a two-dimensional domain
    simtype_3d = 4,         // a three-dimensional domain
};

// The settings of one run. Every member starts at zero; sim_options_defaults gives the
// run its defaults and dbm_simulation_control / dbm_simulation_constants read the file.
struct sim_options
{
    // SIMULATION_CONTROL: model and options.
    int OPT_SIMTYPE = simtype_batch; // a sim_type; kept an int, as files and callers give any number
    int OPT_DIR1D = 0;
    int OPT_VZ = 0;
    int OPT_WRI = 0;
    int OPT_WRMT = 0;
    int OPT_CHARGE = 0;
    int OPT_H2O_COMP = 0;
    int OPT_TORTUOSITY = 0;
    int OPT_TXTR = 0;
    int OPT_BCINLET = 0;
    std::vector<std::string> bcinlet_fixed; // [1..NBCINLET_FIXED]
    int NBCINLET_FIXED = 0;
    int OPT_BC_LENGTH = 0;
    double bc_length = 0.0;
    int OPT_BC_LENGTH_TOP = 0;
    double bc_length_top = 0.0;
    int OPT_BC_LENGTH_BOTTOM = 0;
    double bc_length_bottom = 0.0;
    int OPT_T = 0;
    int OPT_DIFF_COEF = 0;
    double diff_coef_const = 0.0;
    int OPT_P1D = 0;
    int OPT_SLVR_PF = 0;
    int OPT_CSEQ_METHOD = 0;
    int OPT_SLVR_RXN = 0;

    // SIMULATION_CONTROL: step and convergence controls.
    double SYS_DTINIT = 0.0;
    double SYS_DTMAX = 0.0;
    double SYS_DTTOL = 0.0;
    int SYS_ITER_MT = 0;
    int SYS_ITER_C = 0;
    double SYS_CVG_MT = 0.0;
    double SYS_CVG_CLN = 0.0;
    double SYS_CVG_CLOW = 0.0;
    double SYS_CVG_CHIGH = 0.0;
    double SYS_CVG_CLIMIT = 0.0;
    double SYS_PV_PERM = 0.0;
    double cvg_rel_tolerance = 0.0; // of the standard cell solver; no keyword

    // SIMULATION_CONTROL: output controls.
    int OUT_INTERVALS = 0;
    int OUT_STEP = 0;
    double OUT_SIM_YRS = 0.0;
    int OUT_CLOCK_SEC = 0;
    int OUT_STAT_SEC = 0;
    int OUT_STAT_STEP = 0;
    int OUT_MSG_SEC = 0;
    int OUT_MSG_STEP = 0;
    int OUT_MSG_NDT = 0;
    int OUT_MSG_LINES = 0;

    // SIMULATION_CONSTANTS.
    double PERM_MODEL = 0.0;
    double PERM_POW_R = 0.0;
    double PERM_POW_P = 0.0;
    double PERM_POW_S = 0.0;
    double PERM_COEF = 0.0;
    double PERM_FIXED = 0.0;
    double BC_P_INLET = 0.0;
    double BC_P_OUTLET = 0.0;
    bool BC_P_OUTLET_MIRROR = false;
    std::string BC_P_PATTERN;
    double BC_P_PATTERN_PCT = 0.0;
    int DOL_CONFIG = 0;
    int DOL_VF_OPTION = 0;
    double DOL_VF_NORM = 0.0;
    double DOL_VF_BRACKET = 0.0;
    int DOL_GR_OPTION = 0;
    double DOL_GR_NORM = 0.0;
    double DOL_GR_BRACKET = 0.0;
    int DOL_PERM_MODEL = 0;
    int CBC_CONFIG = 0;
    double CBC_CL_INFLUX = 0.0, CBC_SO4_INFLUX = 0.0, CBC_SO4_INLET = 0.0, CBC_SO4_OUTLET = 0.0;
    double CBC_O2G_INLET = 0.0, CBC_O2G_OUTLET = 0.0, CBC_FE2_INLET = 0.0, CBC_FE2_OUTLET = 0.0;
    double RATE_ADJ_A = 0.0;
    double RATE_ADJ_B = 0.0;
    double RATE_ADJ_C = 0.0;
    double RATE_ADJ_PF = 0.0;
    double RATE_ADJ_XN = 0.0;
    std::vector<int> rate_adj_microbe; // [1..NMICROBE]
    int NMICROBE = 0;
    bool rate_adj_microbe_on = false;
    bool out_microbe = false;
    double EVAP_FLUX = 0.0;
};

// Sets every option of the table to its default and empties the option lists.
void sim_options_defaults(sim_options &o);

// The section an option is read in.
enum class sim_section { control, constants };

// How a keyword's first value is read.
enum class sim_kind {
    whole,      // leading digits (a word without them gives 0)
    real,       // a finite number, times the scale
    whole_real, // leading digits into a real member
    special     // by the row's own reader
};

// One option: its keyword, its member (whole or real), how it is read, its default and
// the factor of a file value. A row without a keyword gives a default only; several
// rows may share a member (the older keywords of an option).
struct sim_option
{
    const char *keyword;
    sim_section section;
    sim_kind kind;
    int sim_options::*whole;
    double sim_options::*real;
    double fallback;
    double scale;
    // For special rows: reads the line's words (w[0] the keyword) into the run.
    void (*read)(tovubk &sim, const sim_option &row, const std::vector<std::string> &w);
    const char *meaning; // one line on what the option does
};

// Every option, in the order of the sections.
std::span<const sim_option> sim_option_table();
