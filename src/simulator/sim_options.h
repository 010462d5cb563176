#pragma once
// The run options of the simulator: what SIMULATION_CONTROL and SIMULATION_CONSTANTS
// set, and the table of their keywords that both the defaults and the sdb reader walk,
// so that an option is one member and one table line.

#include <climits>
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
    int OPT_DIR1D = 0;               // a column's orientation: 0 vertical, 1 horizontal
    int OPT_VZ = 0;                  // advection in a vertical column: >0 along rising k, <0 along falling k, 0 none
    int OPT_WRI = 0;        // water-rock interaction: 0 or less no chemistry; 1 or 3 also fresh boundary waters a step
    int OPT_WRMT = 0;       // nonzero: transport enters the cells' chemical balances
    int OPT_CHARGE = 0;     // 1: the waters are charge-balanced on chloride
    int OPT_H2O_COMP = 0;   // 1: water the reactions make or use changes a cell's porosity
    int OPT_TORTUOSITY = 0; // tortuosity law: 1 to 3 one of three in porosity, otherwise 3.75
    int OPT_TXTR = 0;       // texture option; read and kept, not used
    int OPT_BCINLET = 0;    // nonzero: the inlet holds every solute; 0 only bcinlet_fixed's, the rest follow the cells
    std::vector<std::string> bcinlet_fixed; // [1..NBCINLET_FIXED] names of the solutes the inlet holds
    int NBCINLET_FIXED = 0;                 // names in bcinlet_fixed
    int OPT_BC_LENGTH = 0;                  // 1 or more: the inlet boundary cell lies bc_length before the first cell
    double bc_length = 0.0;                 // distance of the inlet boundary cell, cm; the first spacing when not given
    int OPT_BC_LENGTH_TOP = 0;              // 1 or more: the top boundary cell lies bc_length_top above the top cell
    double bc_length_top = 0.0;             // distance of the top boundary cell, cm; the last spacing when not given
    int OPT_BC_LENGTH_BOTTOM = 0;           // 1 or more: the bottom boundary cell lies bc_length_bottom below
    double bc_length_bottom = 0.0; // distance of the bottom boundary cell, cm; the first spacing when not given
    int OPT_T = 0;                 // temperature: 0 TEMP_INIT throughout, otherwise the burial history's geotherm
    int OPT_DIFF_COEF = 0;         // diffusion coefficients: 0 from the solutes' data, 1 diff_coef_const
    double diff_coef_const = 0.0;  // diffusion coefficient of every solute under OPT_DIFF_COEF 1, cm2/s
    int OPT_P1D = 0;               // 1: a column's fluid pressure is solved; 0 its flow is the imposed flux
    int OPT_SLVR_PF = 0;           // pressure solver, stored code: 1 band, 2 pivoting, 3 reduction, otherwise LU
    int OPT_CSEQ_METHOD = 0;       // coupling method; read and kept, every value couples alike
    // Cell chemistry solver, stored code: 2 pivoting, 4 LAPACK and 5 SuperLU (both refused), otherwise LU.
    int OPT_SLVR_RXN = 0;

    // SIMULATION_CONTROL: step and convergence controls.
    double SYS_DTINIT = 0.0;     // first time step, s (given in years)
    double SYS_DTMAX = 0.0;      // largest time step, s (given in years)
    double SYS_DTTOL = 0.0;      // most cell spacings the flow may carry water in one step
    int SYS_ITER_MT = 0;         // most transport-chemistry coupling passes of a step
    int SYS_ITER_C = 0;          // most Newton iterations of one cell's chemistry
    double SYS_CVG_MT = 0.0;     // the coupling has settled below this relative change of a molarity
    double SYS_CVG_CLN = 0.0;    // a cell's Newton solve has converged below this step in ln molality
    double SYS_CVG_CLOW = 0.0;   // least molality (and molarity) a cell's solve keeps
    double SYS_CVG_CHIGH = 0.0;  // a Newton step to a molality above this is not taken
    double SYS_CVG_CLIMIT = 0.0; // a solute at or below this molality stops the precipitation that makes it
    double SYS_PV_PERM = 0.0;    // part the permeability must rise by before the pressure is solved again; 0 every step
    double cvg_rel_tolerance = 0.0; // of the standard cell solver; no keyword

    // SIMULATION_CONTROL: output controls.
    int OUT_INTERVALS = 0;    // caps OUT_SIM_YRS at the run's length over this: so many interval outputs at least
    int OUT_STEP = 0;         // steps between outputs
    double OUT_SIM_YRS = 0.0; // simulated time between outputs, years; 0 none
    int OUT_CLOCK_SEC = 0;    // wall-clock time between outputs, s
    int OUT_STAT_SEC = 0;     // wall-clock time between status reports, s
    int OUT_STAT_STEP = 0;    // a status report at every step number this divides
    int OUT_MSG_SEC = 0;      // wall-clock time between flushes of the message log, s
    int OUT_MSG_STEP = 0;     // steps between flushes of the message log
    int OUT_MSG_NDT = 0;      // the run log starts afresh at every step number this divides
    // Messages the log holds before it is flushed.
    int OUT_MSG_LINES = 0;

    // SIMULATION_CONSTANTS.
    double PERM_MODEL = 0.0;  // permeability law: 0 power law, 1 exponential in porosity (a whole number)
    double PERM_POW_R = 0.0;  // power law: exponent of the grain size
    double PERM_POW_P = 0.0;  // power law: exponent of the porosity
    double PERM_POW_S = 0.0;  // power law: exponent of the solid fraction, dividing
    double PERM_COEF = 0.0;   // power law: coefficient
    double PERM_FIXED = 0.0;  // permeability of every cell when nonzero, darcy
    double BC_P_INLET = 0.0;  // inlet fluid pressure, cm of water (given in atm); a burial history's pf replaces it
    double BC_P_OUTLET = 0.0; // outlet fluid pressure, cm of water (given in atm); a burial history's pfo replaces it
    bool BC_P_OUTLET_MIRROR = false; // the outlet of a 2-D grid takes the inlet's pressure pattern
    std::string BC_P_PATTERN; // inlet pressure pattern of a grid: B bottom, C centre, T top raised; U (or other) even
    double BC_P_PATTERN_PCT = 0.0; // part of the inlet face the pattern raises, 0 to 1
    int DOL_CONFIG = 0;            // dolomite set-up; read and kept, not used
    int DOL_VF_OPTION = 0;         // dolomite volume-fraction option; read and kept, not used
    double DOL_VF_NORM = 0.0;      // dolomite volume-fraction norm; read and kept, not used
    double DOL_VF_BRACKET = 0.0;   // dolomite volume-fraction bracket; read and kept, not used
    int DOL_GR_OPTION = 0;         // dolomite grain option; read and kept, not used
    double DOL_GR_NORM = 0.0;      // dolomite grain norm, a tenth of the file's value; read and kept, not used
    double DOL_GR_BRACKET = 0.0;   // dolomite grain bracket; read and kept, not used
    int DOL_PERM_MODEL = 0;        // dolomite permeability model; read and kept, not used
    int CBC_CONFIG = 0;            // nonzero: the CBC_FE2_ and CBC_O2G_ values are held in the first and last cells
    // Chloride and sulphate influx, sulphate at the inlet and the outlet; read and kept, not used.
    double CBC_CL_INFLUX = 0.0, CBC_SO4_INFLUX = 0.0, CBC_SO4_INLET = 0.0, CBC_SO4_OUTLET = 0.0;
    // O2(aq) and Fe++ held in the first (inlet) and last (outlet) cells, mol/L; 0 holds none.
    double CBC_O2G_INLET = 0.0, CBC_O2G_OUTLET = 0.0, CBC_FE2_INLET = 0.0, CBC_FE2_OUTLET = 0.0;
    double RATE_ADJ_A = 0.0;           // microbial rate adjustment A; read and kept, not used
    double RATE_ADJ_B = 0.0;           // microbial rate adjustment B; read and kept, not used
    double RATE_ADJ_C = 0.0;           // microbial rate adjustment C; read and kept, not used
    double RATE_ADJ_PF = 0.0;          // microbial rate adjustment PF; read and kept, not used
    double RATE_ADJ_XN = 0.0;          // microbial rate adjustment XN; read and kept, not used
    std::vector<int> rate_adj_microbe; // [1..NMICROBE] the RATE_ADJ_MICROBE entries; kept, not used
    int NMICROBE = 0;                  // entries in rate_adj_microbe
    bool rate_adj_microbe_on = false;  // an entry was read: recovering a pre-2013-11-04 data file skips its rates
    bool out_microbe = false;          // an entry was read; not used further
    // Evaporation flux; read and kept, not used.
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
    const char *keyword;       // the sdb keyword; null for a default-only row
    sim_section section;       // the section it is read in
    sim_kind kind;             // how its first value is read
    int sim_options::*whole;   // its whole-number member, or null
    double sim_options::*real; // its real member, or null
    double fallback;           // the default, in the member's own unit
    double scale;              // factor from the file's unit to the member's
    // For special rows: reads the line's words (w[0] the keyword) into the run.
    void (*read)(tovubk &sim, const sim_option &row, const std::vector<std::string> &w);
    const char *meaning; // one line on what the option does
    int low = INT_MIN;   // a whole value below this is refused
    int high = INT_MAX;  // a whole value above this is refused
    // Every line of the keyword is read, not only the last: a value that ends the run
    // does so even where a later line would replace it.
    bool every_line = false;
};

// Every option, in the order of the sections.
std::span<const sim_option> sim_option_table();
