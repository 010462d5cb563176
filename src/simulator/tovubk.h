#pragma once
// The reactive-transport simulator: one plain object per run.
//
// A run is `set_command_argv` then `tovubk_start`: defaults, command line, the sdb input
// database, the domain, the output files and the time loop. Every fatal error goes
// through `simulation_terminate`, which throws `tovubk_run_stopped`; `tovubk_start`
// catches it, so open files close (they are scoped streams) and the caller gets the
// message back instead of a dead process.
//
// Console text goes to `console` and prompts read `console_in` (standard output and
// input by default); a launcher points them elsewhere so a run never waits on a terminal.
//
// Lists are 1-based std::vectors with their counts beside them (slot 0 unused). Every
// field starts at zero; `program_defaults` gives the run its defaults. Standard library
// only: this class must not depend on Qt.

#include "sim_arrays.h"
#include "sim_history_records.h"
#include "sim_linear.h"
#include "sim_message_log.h"
#include "sim_options.h"
#include "sim_transport.h"
#include "sim_cell_records.h"
#include "sim_work_records.h"

#include <atomic>
#include <ctime>
#include <functional>
#include <iosfwd>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// How a run was stopped before its end.
class tovubk_run_stopped : public std::runtime_error
{
public:
    enum kind_t {
        terminated, // simulation_terminate: a fatal error with its message
        console     // help text, or no input file named at the console
    };
    tovubk_run_stopped(kind_t k, const std::string &message) : std::runtime_error(message), kind(k) {}
    kind_t kind; // how the run was stopped
};

// Progress of a run, reported after every successful step.
struct tovubk_progress
{
    int step_count = 0;    // steps taken
    double time_yrs = 0.0; // simulated time, years
    double end_yrs = 0.0;  // end of the run, years
    // Length of the step just taken, years.
    double dt_yrs = 0.0;
};

// The run options and the message log are plain bases: their fields are the object's own.
class tovubk : public sim_options, public sim_message_log
{
public:
    // Results of tovubk_start.
    static constexpr int run_finished = 0;   // the time loop reached the end time
    static constexpr int run_terminated = 1; // a fatal error; see termination_message
    static constexpr int run_stopped = 2;    // help shown
    static constexpr int run_incomplete = 3; // the time loop gave up before the end time

    // Results of core_numerical_system.
    static constexpr int loop_dt_too_small = 0; // the step fell below time_step_min
    static constexpr int loop_end_reached = 1;  // the end time was reached
    static constexpr int loop_abnormal_end = 2; // a cell's porosity left (0, 1)
    static constexpr int loop_water_dry = 3;    // the water column ran dry before the end time
    static constexpr int loop_stalled = 4;      // the steps no longer carried the run to its end time

    // Results of the readers' keyword search.
    static constexpr int found = 0; // the keyword's line was read
    // The file ended first.
    static constexpr int eof_code = 255;

    // Time and units.
    static constexpr double sec_year = 31558464.0;   // 365.26 days
    static constexpr double sec_day = 86400.0;       // one day, s
    static constexpr double sec_myr = 3.1558464e13;  // a million years, s
    static constexpr double atm_cm = 1033.227453;    // one atmosphere, g/cm2 of water
    static constexpr double bar_cm = 1019.716213;    // one bar, g/cm2 of water
    static constexpr double psi_cm = 70.30695497;    // one psi, g/cm2 of water
    static constexpr double dt_growth = 1.25;        // step factor after a step that went through
    static constexpr double dt_reduction = 0.85;     // step factor after a failed step
    static constexpr double end_tolerance = 1e-14;   // s

    // Physical constants.
    static constexpr double gravity = 980.665;           // cm/s2
    static constexpr double gas_constant_cal = 1.985;    // cal/(mol K)
    static constexpr double gas_constant = 8.314;        // J/(mol K)
    static constexpr double faraday = 96485.332;         // C/mol
    static constexpr double faraday_cal = 23060.548;     // cal/(V mol)
    static constexpr double pi = 3.141592653589793;
    static constexpr double water_density_ref = 1.0;     // g/cc
    static constexpr double water_molar_mass = 18.02;    // g/mol
    static constexpr double water_expansion = 3e-4;      // per degree
    static constexpr double water_t_ref = 4.0;           // Celsius
    static constexpr double water_t_ref_k = 277.15;      // K
    // Compressibility of water.
    static constexpr double water_compressibility = 1e-11;

    // Capacities.
    static constexpr int species_capacity = 235;  // slots of the trace-element and isotope lists
    static constexpr int bcinlet_capacity = 235;  // OPT_BCINLET_FIXED names
    static constexpr int microbe_capacity = 130;  // RATE_ADJ_MICROBE entries
    static constexpr int NLAYER = 200;            // growth layers per grain set
    static constexpr int line_limit = 2001;       // characters of one sdb line
    static constexpr int pattern_limit = 7;       // characters of a BC_P_PATTERN word
    static constexpr int count_limit = 100000;    // largest count an sdb line may give

    // An object with every field zero; program_defaults gives it a run's values.
    tovubk();
    // Frees the cells and the lists.
    ~tovubk();
    // Not copyable: a run owns its cells and streams.
    tovubk(const tovubk &) = delete;
    // Not copyable: a run owns its cells and streams.
    tovubk &operator=(const tovubk &) = delete;

    // ---- Driver and time loop ----------------------------------------------------
    // Stores the argument vector (borrowed: it must outlive the run).
    void set_command_argv(int argc, const char *const *argv);
    // Runs one whole simulation; run_finished, run_terminated, run_stopped or run_incomplete.
    int tovubk_start();
    // The start of a run on an sdb text, as tovubk_start sets one up but without command
    // line and output files: species, histories, domain (on the grid file, when one is
    // named), rate patches, work storage, the cells' waters and properties. The defaults
    // must be set.
    void setup_from_text(const std::string &sdb, const std::string &grid = std::string());
    // After the domain: rate patches, the first step, work storage, the cells' waters and
    // their properties.
    void setup_start_state();
    // The message of the last stop (empty after a finished run).
    const std::string &termination_message() const { return stop_message; }
    // The time loop; loop_end_reached, loop_dt_too_small, loop_abnormal_end, loop_water_dry or loop_stalled.
    int core_numerical_system();
    // Mass closure per element: what the model holds (water and matrix) against its
    // start and what transport carried in or out, in moles.
    void closure_reset();
    // Adds the exchange of the step just accepted to the run's total.
    void closure_commit();
    // The moles of an element the model holds now, water and matrix.
    double closure_inventory(int element) const;
    // An element's closure: what the cells gained less what transport carried, in moles.
    double closure_of(int element) const;
    // The moles of an element the model's water holds now.
    double closure_dissolved(int element) const;
    // Writes the closure table of every element, headed by `when`: against the start,
    // then against what the water holds.
    void output_closure_list(std::ostream &out, const char *when);
    // Prints and files the closure table at the end of a run.
    void output_closure_end();
    std::vector<double> closure_start, closure_exchange; // [1..NELEM] moles
    std::vector<double> closure_gain;                    // [1..NELEM] moles the cells gained, step by step
    std::vector<double> closure_rounding;                // the rounding of the gain's and the exchange's sums
    std::vector<double> step_exchange;                   // carried in by the last coupling
    // A failed pass leaves nothing: what it changed goes back to the step's start.
    void pass_state_keep();
    // Puts the cells and the water column back to the state kept at the step's start.
    void pass_state_restore();
    // Gives a solid of a recovered cell the grain sets of its record.
    void recover_grain_sets(pt_solids_property &s, const pt_recover_cell &r, std::size_t m);
    // True when the run ends with the step just taken; sets force_output then.
    bool check_end_simulation();
    // Advances the clock by dt: previous step, total time, years and millions of years.
    void update_time(double dt);
    // Prints the completion line and stops the run; the text is not used.
    [[noreturn]] void simulation_completed(const std::string &text);
    // Prints the error lines and stops the run with the message (throws tovubk_run_stopped).
    [[noreturn]] void simulation_terminate(const std::string &message);
    // No effect: the run has one thread.
    void setup_openmp_init() {}
    // Asks a running loop to stop after its current pass (any thread).
    void request_stop() { stop_requested = true; }

    // ---- Defaults, command line, console -----------------------------------------
    // Sets every run option, capacity, counter and the environment to its start value.
    void program_defaults();
    // Reads the argument vector into the object, then calls setup_sym_general.
    void command_argv(int argc, const char *const *argv);
    // Console set-up: the sdb path (asked at the console when none was given) and the output name.
    void setup_sym_general();
    // Prints the command-line options.
    void say_usage();
    // True when the path names something that can be read (not "./"); it is not opened, so a
    // FIFO never blocks the test.
    static bool exist(const std::string &path);
    // Opens a file the run reads; false when it cannot be opened. A path that names no
    // regular file (a directory, a FIFO, a device, a socket, a loop of links) ends the run
    // at once, naming it as `what`, before anything opens it: opening a FIFO would wait for
    // a writer.
    bool open_input_file(std::ifstream &file, const std::string &path, const char *what);
    // Ends the run when an existing path names no regular file (see open_input_file).
    void refuse_unless_regular(const std::string &path, const char *what);
    // Prompt and wait for one line of console input (or its end).
    void get_cr();
    // printf to the console.
    void say(const char *fmt, ...) __attribute__((format(printf, 2, 3)));

    // ---- Message log -----------------------------------------------------------------
    // Empties the message table, sizes it by OUT_MSG_LINES and names the log file.
    void message_configure();
    // Holds a message (its first 120 characters); a full table is flushed at once.
    void message_add(const std::string &text);
    // Flushes the log when forced, full, OUT_MSG_SEC old or on an OUT_MSG_STEP step.
    void message_output(bool force);
    // Writes the held messages to SIM_LOG.txt; nothing when none are held.
    void message_update();
    // Appends the held messages to the list file as a start-up block.
    void message_output_lout();

    // ---- Output files, headers and status ---------------------------------------------
    // Makes the output folders and paths, writes the header and the first output.
    void output_configure();
    // Writes the list file's header: run, grid, species and the variable lines.
    void output_setup_header();
    // Writes the run options and constants block of the header.
    void output_setup_header_parameters(std::ostream &out);
    // The grain sets of the header and the data lines, from cell (1, 1, 1).
    void output_grain_set_counts();
    // The number of values a data line of this model holds (NVAR of its header).
    int output_variable_count() const;
    // The dimension the list header and the data blocks name ("%d D"): 0 for a batch cell,
    // with or without a water column, 1 to 3 for a column and the grids.
    static int output_dimension(int simtype);
    // Writes an output block when the step, clock, interval or end criteria ask for one.
    void output_update();
    // Writes the SEGMENT line of one output to the list file.
    void output_update_list(std::ostream &out);
    // Writes the data block of one output (every cell's values).
    void output_data_dout(std::ostream &out);
    // Ends the run when a word of a text about to be written to an output file is NaN or Inf.
    void refuse_non_finite_output(const std::string &text, const char *what);
    // Builds the list of a cell's values that each data line writes.
    void setup_output_collector(pt_cell *cell);
    // Builds the list of the water column's values that each data line writes.
    void setup_output_collector_wcol(pt_watercolumn_property *record);
    // Writes the status report when its step or clock interval has come, or when forced.
    void output_status_std();
    // The status report of a batch cell.
    void output_status_one_grid(pt_cell *cell);
    // The status report of a spatial model: cells A, B and the boundary-layer cell.
    void output_status_profile();
    // The mass-conservation terms of the status report.
    void output_status_conservation_eqn();
    // Cells of the profile report: A, B and the boundary-layer cell.
    struct cell_ijk
    {
        int i = 0, j = 0, k = 0; // the cell's indices along x, y and z
    };
    // Picks the profile report's cells A, B and the boundary-layer cell of an nx by nz grid.
    static void status_profile_cells(int nx, int nz, cell_ijk &a, cell_ijk &b, cell_ijk &layer);
    // Prints a report and writes it to the status file; a first report too long for its
    // table ends the run.
    void status_file(const std::vector<std::string> &lines, std::size_t room);
    // The cell at (i, j, k), or an all-zero cell when there is none.
    pt_cell &cell_or_blank(int i, int j, int k);
    // Wall-clock hours since the run's start.
    double clock_hours() const;
    // Processor hours since the run's start.
    double cpu_hours() const;
    // Writes a text to an output file, appended or as its whole content. A file that cannot
    // be opened or written ends the run naming it and the reason. A failed append is cut
    // back first, so no part of it stays for a recovery to read as whole; a whole content
    // is written beside the file and renamed over it, so a failure leaves the file as it was.
    void output_put(const std::string &path, const std::string &text, bool append);

    // ---- sdb reader: lines, sections, header, control and constants ---------------------
    // Reads one line; 0, or eof_code when the file ends before a line feed.
    int get_a_line(std::istream &file, std::string &line);
    // Ends the run when the line read (or read so far) holds a NUL byte, naming it.
    void refuse_nul_bytes(std::istream &file, const std::string &line);
    // Reads one line and splits it; 0, or eof_code at the end of the file.
    int get_words(std::istream &file, std::vector<std::string> &words);
    // Clears the stream's state and goes back to its start.
    static void rewind(std::istream &file);
    // Reads onward to a line whose first word is the keyword; found, or eof_code (said).
    int dbm_locate_keyword(std::istream &file, const std::string &keyword);
    // Reads onward to the NAME line; 1 when it names `name`, 0 (said) otherwise.
    int dbm_verify_name(std::istream &file, const std::string &name, const std::string &caller);
    // Reads the format line: the sdb format number and the three version texts.
    void dbm_format_info(std::istream &file);
    // Reads SIMULATION_CONTROL through the option table; a missing section keeps the defaults.
    void dbm_simulation_control(std::istream &file);
    // Reads SIMULATION_CONSTANTS through the option table; a missing section keeps the defaults.
    void dbm_simulation_constants(std::istream &file);
    // A count word checked against 0..count_limit; a bad count ends the run.
    int read_count(const std::string &word, const char *what);
    // Reads onward to a counted list's count line ("keyword n"); the count, or -1 at the end of the file.
    int read_list_count(std::istream &file, const char *keyword);
    // Reads onward to the list's next ID line; the file ending first (`have` of `wanted` read) ends the run.
    void read_list_id(std::istream &file, std::vector<std::string> &words, const char *section, int have, int wanted,
                      const char *what);
    // The next of `count` slots (from 1); a line beyond the count ends the run.
    int next_slot(int &filled, int count, const char *what, const std::string &owner);
    // Reads the next non-empty line of a segment; false at its END line or at the end of the file.
    bool segment_line(std::istream &file, std::vector<std::string> &words);
    // A real value of the line just read; inf, nan and numbers beyond the double range are refused.
    double real(const std::string &word);
    // Ends the run for the line just read: names its number, its keyword and its text.
    [[noreturn]] void refuse_line(const std::string &what);
    // real(word), refused for the line just read when outside low .. high.
    double real_in(const std::string &word, double low, double high);
    // A stoichiometric or composition coefficient: 0, or of a size from 1e-6 to 1000.
    double stoich_coef(const std::string &word);
    // real(word), refused unless above 0 and at most high.
    double positive_up_to(const std::string &word, double high);

    // ---- sdb reader: reactions, solids, solutes --------------------------------------
    // Reads the names of the kinetic reactions (REACTIONS_KINETIC_LIST).
    void dbm_rxn_kinetic_list(std::istream &file);
    // Reads the names of the equilibrium reactions (REACTIONS_EQUILIBRIUM_LIST).
    void dbm_rxn_equilibrium_list(std::istream &file);
    // Reads a reaction's stoichiometry; 1 read, 0 missing or faulty (said).
    int dbm_rxn_data_stoich(std::istream &file, pt_rxn &rxn, bool found_segment);
    // Reads a reaction's log K polynomial; 1 read, 0 missing (said).
    int dbm_rxn_data_eqk(std::istream &file, pt_rxn &rxn);
    // Reads a reaction's rate law in the format of 2007-06-01 and later; always 1.
    int dbm_rxn_data_rate_20070601(std::istream &file, pt_rxn &rxn);
    // Reads a reaction's rate law in the format of 2004-03-23; always 1.
    int dbm_rxn_data_rate_20040323(std::istream &file, pt_rxn &rxn);
    // Reads a reaction's empirical rate law; always 1.
    int dbm_rxn_data_rate_empirical(std::istream &file, pt_rxn &rxn);
    // Builds the solids list from the kinetic reactions' solids.
    void dbm_solids_sort_list();
    // Reads a solid's composition; 1 read, 0 missing.
    int dbm_solids_data_components(std::istream &file, pt_solid &solid);
    // Reads a solid's properties; 1 read, 0 missing.
    int dbm_solids_data_prop(std::istream &file, pt_solid &solid);
    // Reads a solid's texture settings; 1 read, 0 missing.
    int dbm_solids_data_texture(std::istream &file, pt_solid &solid);
    // Builds the solutes list from the reactions' species.
    void dbm_solutes_sort_list();
    // Reads a solute's composition; 1 read, 0 missing.
    int dbm_solutes_data_components(std::istream &file, pt_solute &solute, int record);
    // Reads a solute's properties; 1 read, 0 missing.
    int dbm_solutes_data_prop(std::istream &file, pt_solute &solute, int record);
    // Reads a SEGMENT_COMPOSITION body (NSP, SP c element, END) into comp; always 1. A
    // negative count, and of the solvent a composition without h or o, end the run.
    int read_composition(std::istream &file, std::vector<pt_component> &comp, int &ncomp, bool solvent = false);

    // ---- Species set-up ------------------------------------------------------------------
    // Opens the sdb input; a file that cannot be opened ends the run.
    void open_sdb_input(std::ifstream &file, const std::string &path);
    // Reads the species and settings of an sdb file; 1 read, 0 a reaction faulty.
    int setup_data(const std::string &path);
    // Reads the species and settings of an sdb file; 1 read, 0 a reaction faulty.
    int setup_data(std::istream &file);
    // Reads every reaction's data; 1 read, 0 a reaction's data missing.
    int setup_data_reactions(std::istream &file);
    // Reads every solid's data; 1 read, 0 a solid's data missing.
    int setup_data_solids(std::istream &file);
    // Reads every solute's data; 1 read, 0 a solute's data missing.
    int setup_data_solutes(std::istream &file);
    // Orders the solute records as the solutes list; always 1.
    int setup_data_solute_sorter(std::vector<pt_solute> &records);
    // Builds the element list from the species' compositions.
    void setup_data_elements();
    // Rewrites every solid's composition by element position (entry j is element j).
    void reset_species_stoich();
    // Resets the feldspar-type solids' compositions to what their reactions' solutes hold.
    void reset_data_elements();
    // Flags the solutes named by OPT_BCINLET_FIXED.
    void setup_bcinlet_fixed();
    // Sets the trace-element and isotope entries' start values.
    void setup_fractionation_initial_prop();
    // Sets every element's atomic weight from the periodic table.
    void setup_data_elements_patch();
    // The atomic weight of an element by its name, or 0.
    static double atomic_weight_lc(const std::string &name);
    // Sets the idm_ positions of the solids with fixed names.
    void set_solid_roles();
    // Sets the idaq_ positions of the solutes with fixed names.
    void set_solute_roles();
    // Sets the idch_ positions of the elements with fixed names.
    void set_element_roles();

    // ---- sdb reader: lithologies, waters, histories ---------------------------------------
    // Reads LITHOLOGY_LIST; 1 read, 0 the section or its NDATA missing (said).
    int dbm_lithology_list(std::istream &file);
    // Reads one lithology's settings; always 1.
    int dbm_lithology_data_set(std::istream &file, pt_lith &lith);
    // Reads a lithology's sediment segment; always 1.
    int dbm_lithology_data_sed_segment(std::istream &file, pt_lith &lith);
    // Reads a lithology's grain sets; 1 read, 0 a solid not on the list.
    int dbm_lithology_data_comp_segment(std::istream &file, pt_lith &lith);
    // Reads a lithology's rate adjustments; always 1.
    int dbm_lithology_data_rxn_adj(std::istream &file, pt_lith &lith);
    // Reads WATER_COMPOSITION_LIST; 1 read, 0 the section or its NDATA missing.
    int dbm_water_composition_list(std::istream &file);
    // Reads one water's composition segment; always 1.
    int dbm_water_composition_segment(std::istream &file, pt_water &water);
    // Reads SEGMENT_BURIAL_HISTORY into the burial table as read; always 1.
    int dbm_burial_history_segment(std::istream &file);
    // Reads SEGMENT_WATERCOLUMN; 1 read, 0 the segment missing.
    int dbm_watercolumn_history_segment(std::istream &file);

    // ---- History set-up ------------------------------------------------------------------
    // Reads the waters, lithologies and burial history of an sdb file; 1 read, 0 TEMP_INIT missing with OPT_T 0.
    int setup_history(const std::string &path);
    // Reads the waters, lithologies and burial history of an sdb file; 1 read, 0 TEMP_INIT missing with OPT_T 0.
    int setup_history(std::istream &file);
    // Reads the water compositions and sorts them by role; always 1.
    int setup_data_water(std::istream &file);
    // Reads the lithology list and each lithology's data; always 1.
    int setup_domain_get_lithologies(std::istream &file);
    // Reads the burial and water-column histories and sets the end time; always 1.
    int setup_burial_history(std::istream &file);
    // Builds the burial table in run units from the history as read.
    void burial_history_configure();
    // Seconds of one unit of the burial history's times ("YRS", "MA"); 0 for a word that
    // names none.
    static double history_unit_seconds(const std::string &unit);
    // The names of those units, as a refusal lists them ("MIN, HRS, ...").
    static std::string history_unit_names();
    // Finds the settings sections and the named data blocks given again: only the first is
    // read, and each later one is said (when say_notes) and kept in unread_blocks.
    void dbm_repeated_blocks(std::istream &file, bool say_notes = true);
    // True when the reader stands just after the first line of a block unread_blocks holds.
    bool unread_block_here(std::istream &file) const;
    std::vector<long long> unread_blocks; // file positions just after the first line of each unread block
    // Refuses history times that overflow in seconds or that the step counter cannot reach.
    void burial_history_check_times(std::istream &file);
    // Sets the inlet and outlet pressure conditions from the options.
    void setup_patch_bc_p();
    // Acetate, carbon, sodium and potassium entries of the waters; CO2 gas as the carbon
    // constraint. Reads nothing from the file; the start sequence does not call it; always 1.
    int setup_data_water_special(std::istream &file);

    // ---- Records and lookups -------------------------------------------------------------
    // allocate_one_cell: a new cell with one entry per element, solute, solid, reaction.
    std::unique_ptr<pt_cell> allocate_one_cell(int i, int j, int k) const;
    // Makes the node table [0..NXN][0..NYN][0..NZN].
    void setup_node_space();
    // The 1-based position of the first entry with exactly this name, or 0.
    int index_chem_element(const std::string &name) const;
    // The 1-based position of the first solute with exactly this name, or 0.
    int index_solute(const std::string &name) const;
    // The 1-based position of the first solid with exactly this name, or 0.
    int index_solid(const std::string &name) const;
    // The 1-based position of the first kinetic reaction with exactly this name, or 0.
    int index_rxn_slow(const std::string &name) const;
    // The cell at (i, j, k), or null outside the grid.
    pt_cell *cell_at(int i, int j, int k) const;
    // Makes the cell table [0..NX+1][0..NY+1][0..NZ+1] (all empty).
    void setup_cell_space();
    // Puts a cell into the table and takes ownership.
    pt_cell *place_cell(std::unique_ptr<pt_cell> cell);

    // ---- Domain set-up (tovubk_domain.cpp, tovubk_reservoir.cpp, tovubk_grid_file.cpp) ----
    // Builds the domain of the simulation type: batch or grid; always 1.
    int setup_domain(const std::string &path);
    // Builds the batch cell (and its water column for type 1); 1 built.
    int setup_domain_batch_0D(const std::string &path);
    // Builds the grid of a spatial model from the lithologies or the grid file; always 1.
    int setup_domain_nD(const std::string &path);
    // Makes the batch cell and places it; always 1.
    int setup_cell_batch_0D();
    // Fills the batch cell from its lithology and water.
    void setup_domain_composition_0D(pt_cell &cell, pt_lith &lith);
    // Fills the batch cell under a water column from its lithology and water.
    void setup_domain_composition_0DW(pt_cell &cell, pt_lith &lith);
    // Makes the water column of a batch cell under standing water.
    void setup_watercolumn_batchopen(const pt_lith &lith);
    // Fills a cell's matrix (solids and grain sets) from its lithology.
    void setup_domain_composition_matrix(pt_cell &cell, const pt_lith &lith);
    // Builds a one-dimensional column along its direction; always 1.
    int setup_reservoir_1D();
    // Builds a vertical column from the lithology list; always 1.
    int setup_reservoir_1D_vertical();
    // Builds a horizontal column from the lithology list; always 1.
    int setup_reservoir_1D_horizontal();
    // Reads the grid file and builds its cells; 1 built.
    int setup_reservoir_domain_STD();
    // Reads an open grid file from its start; always 1 (a faulty file ends the run); the count is not used.
    int setup_reservoir_get_grid(std::istream &file, int count);
    // Bytes a model of NX by NY by NZ cells takes, `allocated_cells` with its ghosts: cells,
    // chemistry and transport work storage, output collectors, flow storage and nodes.
    double model_storage(long long allocated_cells) const;
    // Ends the run, before anything is allocated, when the model and `extra_bytes` cannot
    // fit in the memory the run may still take, naming both.
    void check_model_storage(long long allocated_cells, double extra_bytes);
    // The grid model's cells from the grid just read; always 1.
    int setup_reservoir_grid_cells();
    // Completes the cells after set-up, by simulation type; always 1.
    int setup_domain_patch();
    // Completes the batch cell; always 1.
    int setup_domain_patch_0D();
    // Completes the batch cell under a water column; always 1.
    int setup_domain_patch_0DW();
    // Completes the cells of a spatial model; always 1.
    int setup_domain_patch_nD();
    // Growth layer 1 of the fractionating grain sets and of the cells' fractionation entries.
    void setup_growth_layers();
    // Ends the run when NZ is not below NZMAX.
    void check_nzmax();
    // Sets a cell's centre from its nodes.
    void cell_centre(pt_cell &cell);
    // The water of a cell; an index outside the list ends the run.
    pt_water &water_of(const pt_cell &cell);
    // Copies a water's composition into a cell.
    void fill_cell_water(pt_cell &cell, const pt_water &water);

    // ---- Species rate patches (tovubk_rate_patch.cpp) ----
    // Rate settings of the standard rate laws.
    void setup_patch_rates_std();
    // Rate settings common to every model.
    void setup_patch_rates_common();
    // Rate settings of the extended rate laws.
    void setup_patch_rates_ext();

    // ---- Water compositions (tovubk_water_composition.cpp) ----
    // Speciates a water at the given pressure, temperature and density.
    void water_composition(pt_water &water, double pressure, double temperature, double density);
    // Speciates a water at the given pressure, temperature and density, keeping its totals.
    void water_composition_set(pt_water &water, double pressure, double temperature, double density);
    // The waters whose composition did not converge, with the temperature tried.
    std::vector<std::string> unresolved_waters;

    // ---- Boundary conditions (tovubk_boundary.cpp) ----
    // The step of this pass from the last one and the outcome of its pass (0 failed).
    double update_boundary_conditions(int status, double dt);
    // Flow limit and burial of a spatial run.
    double update_boundary_conditions_nD(double dt);
    // Evaporation of the water column; the step, kept short enough for the water left.
    double update_boundary_conditions_evaporation(double dt);
    // Sets the boundary waters of this step by the model's shape.
    void update_boundary_conditions_water();
    // Top and bottom waters of a vertical model.
    void update_bc_water_vertical();
    // Inlet and outlet waters of a horizontal model.
    void update_bc_water_horizontal();
    // Gives the inlet's boundary cells the inlet water, or the first cells' values.
    void update_bcinlet_water();
    // Visits each inlet boundary cell with the model cell next to it.
    void for_each_inlet(const std::function<void(pt_cell &boundary, pt_cell &first)> &visit)
    {
        transport.for_each_inlet(visit);
    }
    // Imposes a water on a model cell; the moles that moves are booked as exchange.
    void impose_in_cell(pt_cell *cell, const pt_water &water);
    // Applies the CBC_ fixed concentrations to the boundary waters.
    void update_const_cbc_water();
    // Commits a pass: every value kept with a previous value takes the current one.
    void global_data_update();
    // The inlet water of the cursors, or null.
    pt_water *inlet_water() const;
    // The burial-history entry of the cursors, or null.
    const pt_burial *burial_entry() const;

    // ---- Recovery (tovubk_recover.cpp) ----
    // Resumes a run from its list and data files or its snapshot (the -recover option).
    void recover_simulation_driver();
    // Reads the list file's header back; the number of values of a data line.
    int recover_from_output_header(std::istream &list, std::istream &data);
    // Ends the run for a block whose time lies outside the run, whose step count is no
    // whole number from 0, or whose step is negative or longer than the run.
    void recover_check_clock(double time_yrs, const std::string &steps, double dt_yrs);
    // Makes room for the recovered cells' values.
    void recover_get_space(int nvar);
    // Reads the recovered data block into recover_cells.
    void recover_data_read(std::istream &data, bool y_column, int nvar);
    // Ends the run for a line of the recovery file, naming the file and the line.
    [[noreturn]] void recover_refuse_line(int line, const std::string &what);
    // A value of a recovered cell line; NaN, Inf and hexadecimal words end the run.
    double recover_number(const std::string &word);
    // Sorts the recovered values of output formats before 2013-11-04 into the cells.
    void recover_data_sorter_pre20131104();
    // Sorts the recovered values of the 2013-11-04 output format into the cells.
    void recover_data_sorter_20131104();
    // Sets the run's clock and step from the block resumed from.
    void recover_set_global_data();
    // Cuts the data and list files back to the output `count` resumed from: a block or line
    // cut by a kill, and the output the resumed run writes again, go.
    void recover_cut_output(int count);
    // The output count of the status snapshot's block; -1 without one.
    int snapshot_count() const;
    // True when the state recovered is already at the run's end time: says so, and the run
    // ends as finished without a step, leaving its files as they are.
    bool recover_run_complete();

    // ---- Temperature (tovubk_temperature.cpp) ----
    // Sets the cells' temperatures for the step (geotherm, constant or burial); always 1.
    int T_driver(double dt);
    // Gives every cell TEMP_INIT.
    void T_constant_initial();
    // Gives every cell the geotherm's temperature at its depth.
    void T_geotherm_reservoir();
    // The batch cell's temperature interpolated in time from the burial history.
    double temperature_burial_history() const;

    // ---- Flow and pressure (tovubk_flow.cpp, tovubk_pressure.cpp) ----
    // Makes the pressure work storage of the grid.
    void allocate_fixed_pv();
    // The pressure and velocity step by simulation type; always 1 (an unknown type ends the run).
    int PV_driver(double dt, int status);
    // True when permeability changed by more than SYS_PV_PERM since the last solve.
    bool PV_perm_change();
    // A cell's conductance and accumulation terms of the pressure equation.
    void PV_fdsolver_coeffs_1(const pt_cell &cell, int position, double dt);
    // Solves the pressure of a vertical column; 1 solved, 0 singular.
    int PV_fdsolver1D_linbcg_vertical(double dt);
    // Solves the pressure of a horizontal column; 1 solved, 0 singular.
    int PV_fdsolver1D_linbcg_horizontal(double dt);
    // Solves the pressure of a two-dimensional grid; 1 solved, 0 singular.
    int PV_fdsolver2D_linbcg(double dt);
    // Solves the pressure of a three-dimensional grid; 1 solved, 0 singular.
    int PV_fdsolver3D_linbcg(double dt);
    // Velocities of a column from the imposed flux.
    void PV_flux_velocities();
    // Velocities of a vertical column from its pressures.
    void PV_P1D_velocities_vertical();
    // Velocities of a horizontal column from its pressures.
    void PV_P1D_velocities_horizontal();
    // Velocities of a two-dimensional grid from its pressures.
    void PV_P2D_velocities_131107();
    // Velocities of a three-dimensional grid from its pressures.
    void PV_P3D_velocities();
    // Inlet pressures of a two-dimensional grid (BC_P_PATTERN).
    void PV_P2D_inlet_boundary();
    // Outlet pressures of a two-dimensional grid.
    void PV_P2D_outlet_boundary();
    // Inlet pressures of a three-dimensional grid (BC_P_PATTERN).
    void PV_P3D_inlet_boundary();
    // Outlet pressures of a three-dimensional grid.
    void PV_P3D_outlet_boundary();
    // Adds the step's water flux to the volume history.
    void PV_water_flux_volume_history();

    // ---- Sediment and water properties (tovubk_sediment.cpp, tovubk_water_props.cpp) ----
    // Every cell's porosity, tortuosity and permeability after the step.
    void update_intrinsic_properties();
    // A cell's start volumes: bulk, pore and solids.
    void cell_volume_initial(pt_cell &cell);
    // The batch cell's porosity from its solids.
    void sediment_porosity_batch(pt_cell &cell);
    // A cell's porosity from its solids; one outside (0, 1) marks the run failed.
    void sediment_porosity(pt_cell &cell);
    // A cell's tortuosity by OPT_TORTUOSITY.
    void sediment_tortuosity(pt_cell &cell);
    // A cell's permeability by PERM_MODEL.
    void sediment_permeability(pt_cell &cell);
    // Every cell's water density from temperature and pressure.
    void water_property_density();
    // Every cell's water viscosity from temperature.
    void water_property_viscosity();
    // The density of a water of the list.
    double water_property_density_waterset(const pt_water &w) const;
    // The density of the water column's water.
    double water_property_density_watercolumn() const;
    // A new water column with one entry per element and solute.
    std::unique_ptr<pt_watercolumn_property> allocate_watercolumn() const;
    // The water column's masses from its volume and composition.
    void update_watercolumn_mass();
    // The water column's volume and composition after the step's fluxes.
    void update_watercolumn_properties(double dt);
    // The batch cell's volumes and water after the step.
    void update_batch_properties(double dt);

    // ---- Reaction step (tovubk_rxn_driver.cpp) ----
    // The chemistry of the step by simulation type; 1 done, 0 failed (or the test hook's result).
    int rxn_driver_std(double dt);
    // Transport and chemistry passes of a horizontal column; 1 settled, 0 failed.
    int rxn_sequential_1DX(double dt);
    // Transport and chemistry passes of a vertical column; 1 settled, 0 failed.
    int rxn_sequential_1DZ(double dt);
    // Transport and chemistry passes of a two-dimensional grid; 1 settled, 0 failed.
    int rxn_sequential_2D(double dt);
    // Transport and chemistry passes of a three-dimensional grid; 1 settled, 0 failed.
    int rxn_sequential_3D(double dt);
    // Every cell's total dissolved solids.
    void get_total_dissolved_solids();
    // Every cell's charge balance of its solutes.
    void set_solute_charge_balance();
    // The transport terms of the step, one- or two-dimensional.
    void set_terms_mass_transfer(double dt) { transport.set_terms_mass_transfer(dt); }
    void set_terms_mass_transfer3D(double dt) { transport.set_terms_mass_transfer(dt); }
    // Test seam: when set, a result of 0 or more replaces the chemistry of the step.
    std::function<int(double dt)> rxn_result_hook;

    // ---- Constants, activity and diffusion (tovubk_constants.cpp) ----
    // log K of a reaction at T (Celsius); the pressure is not used.
    double equil_constant_rxn(const pt_rxn &rxn, double pressure, double temperature) const;
    // Every cell's log K of every reaction at its temperature.
    void equil_constant();
    // Every cell's rate constants at its temperature.
    void rxn_rate_constant();
    // The activity coefficients of a cell's solutes at its ionic strength.
    void ionic_strength_correction(double temperature, const pt_rxn_C &c, pt_rxn_DH &dh) const;
    // Every cell's diffusion coefficients by OPT_DIFF_COEF.
    void diffusion_coef();
    // Whether the constants are refreshed: cell (1, 1, 1) changed temperature, the first
    // two steps, or a recovery.
    bool constants_due() const;

    // ---- Per-cell chemical solver and rates (tovubk_csolver.cpp, tovubk_rates.cpp) ----
    // Solves the chemistry of one cell of a spatial model; 1 solved, 0 failed.
    int rxn_csolver_std(int position, double dt);
    // Solves the chemistry of the batch cell; 1 solved, 0 failed.
    int rxn_csolver_batch(int position, double dt);
    // A cell's saturation index of every reaction.
    void rxn_saturation(pt_cell &cell, const pt_rxn_C &c, const pt_rxn_DH &dh);
    // A cell's rate of every kinetic reaction.
    void rxn_rate_driver(pt_cell &cell, const pt_rxn_C &c, const pt_rxn_DH &dh);
    // Holds the dissolution of a solid that the step would exhaust at what it holds.
    void rxn_rate_exhaustion(pt_cell &cell, const pt_rxn_C &c);
    // The far-from-equilibrium rate of one solid in a cell.
    double rxn_rate_one_solid_ff(const pt_cell &cell, int solid) const;
    // Puts the host reactions' stoichiometry back after trace-element revision.
    void trace_element_stoich_restore();
    // Revises the host reactions' stoichiometry for the cell's trace elements.
    void trace_element_stoich_revise(pt_cell &cell, double dt);

    // Position of cell (i, j, k) in the flat cell list.
    int cell_position(int i, int j, int k) const;

    // ---- Dense linear solvers (free functions of sim_linear.h), by their old names ----
    static constexpr int lu_done = sim_linear::lu_done;
    static constexpr int lu_zero_row = sim_linear::lu_zero_row;
    static constexpr int lu_singular = sim_linear::lu_singular;
    static constexpr auto ludcmp = &sim_linear::ludcmp;
    static constexpr auto lubksb = &sim_linear::lubksb;
    static constexpr auto gauss_jordan_pivot = &sim_linear::gauss_jordan_pivot;
    static constexpr auto gauss_jordan_reduction = &sim_linear::gauss_jordan_reduction;
    static constexpr auto gauss_jordan_band_diagonal = &sim_linear::gauss_jordan_band_diagonal;
    static constexpr auto matrix_half_width = &sim_linear::matrix_half_width;
    // Solves a chemical system by OPT_SLVR_RXN: 1 solved, 0 singular.
    int rxn_matsolver_driver(pt_numeric_mat &mat);

    // ---- Texture (tovubk_texture.cpp) ----
    // The texture step, batch or spatial; always 1.
    int texture_driver(double dt);
    // Texture step of the batch cell; always 1.
    int texture_driver_batch(double dt);
    // Texture step of every cell of a spatial model; always 1.
    int texture_driver_std(double dt);
    // Grows or dissolves solid m's grain sets in a cell by the step's volume change; always 1.
    int texture_update_geometric_models(double dt, double scale, pt_cell &cell, int m);
    // A cell's grain-set totals after the texture step; always 1.
    int texture_update_core(pt_cell &cell);
    // Shares a volume change among the sphere grain sets of a solid.
    void texture_update_spheres(pt_solids_property &p, double dv);
    // Grows a prism grain set by a volume change.
    void texture_update_prism(pt_solids_property &p, double dv);
    // Grows a cement grain set by a volume change.
    void texture_update_cement(pt_cell &cell, pt_solids_property &p, double dv);
    // Starts new grains of solid m in a cell when it nucleates.
    void texture_nucleation_driver(pt_cell &cell, int m);
    // Nucleates a sphere grain set.
    void texture_nucleation_sphere(pt_solids_property &p);
    // Nucleates a prism grain set.
    void texture_nucleation_prism(pt_solids_property &p);
    // A cell's start texture from its grain sets.
    void sediment_texture_init(pt_cell &cell);
    // Start values of the cementing grain sets.
    void texture_cementation_initialization();
    // A cell's element masses per unit volume.
    void elemental_mass_unit_volume(pt_cell &cell);
    // The batch cell's element masses.
    void elemental_mass_batch(pt_cell &cell);

    // ---- Work storage (tovubk_work_storage.cpp) ----
    // Makes the chemistry work storage of every cell and of the water set-up.
    void allocate_fixed_rxn();
    // Chemistry work storage of one cell.
    pt_rxn_C allocate_rxn_c() const;
    // Activity work storage of one cell.
    pt_rxn_DH allocate_rxn_dh() const;
    // A dense system of n unknowns.
    static pt_numeric_mat allocate_numeric_mat(int n);

    // ==== State =================================================================

    // Console.
    std::ostream *console;    // where console text goes; standard output by default
    std::istream *console_in; // where prompts read; standard input by default
    // Called after every successful step (from the run's thread).
    std::function<void(const tovubk_progress &)> on_progress;
    std::atomic<bool> stop_requested{false};  // request_stop was called: the loop ends after its pass
    std::string stop_message;                 // the message of the last stop; empty after a finished run
    std::unique_ptr<pt_watercolumn_property> pass_wcol; // the water column as at the step's start
    // The node table as at the step's start.
    std::vector<std::vector<std::vector<pt_node>>> pass_nodes;

    // Command line (borrowed).
    int argc_ = 0; // argument count of set_command_argv
    // Argument vector of set_command_argv.
    const char *const *argv_ = nullptr;

    // Run state.
    int step_count = 0;              // steps taken
    double time_step = 0.0;          // length of the step under way, s
    double time_step_prev = 0.0;     // length of the last step taken, s
    double time_step_min = 0.0;      // a step shorter than this ends the loop, s
    double sim_time = 0.0;           // simulated time, s
    double sim_time_yrs = 0.0;       // simulated time, years
    double sim_time_myr = 0.0;       // simulated time, millions of years
    double end_time = 0.0;           // end of the run: the burial history's last time, s
    std::time_t wall_start = 0;      // wall clock at the run's start, s since 1970
    std::clock_t cpu_start = 0;      // processor clock at the run's start, clock ticks
    bool force_output = false;       // the next output and status report are written whatever their schedule
    bool recover = false;            // -recover given; cleared after the first pass
    std::string recover_source;      // what -recover resumes from: "dout" the data file, "sout" the snapshot
    int recover_segment = 0;         // output count of the data block resumed from
    int recover_format = 0;          // FORMAT of the list file read back
    bool recover_3d = false;         // the list file is of a three-dimensional run
    double recover_time_yrs = 0.0;   // simulated time of the block resumed from, years
    int recover_step_count = 0;      // step counter of the block resumed from
    double recover_dt_yrs = 0.0;     // the step that ended at the block, years
    std::vector<pt_recover_cell> recover_cells; // [1..NX*NY*NZ] by flat position
    std::string recover_path;                   // the file resumed from: the data file or the snapshot
    int recover_line = 0;                       // lines of recover_path read so far
    std::vector<int> recover_lines;             // [1..NX*NY*NZ] the line of recover_path each cell came from
    bool output_enabled = false;                // output files are written (the console set-up turns it on)
    // A cell's porosity left (0, 1): the run ends abnormally.
    bool porosity_failed = false;
    bool water_column_dry = false; // the loop ended on the water column, not the end time

    // Burial-history settings.
    double start_depth = 0.0;                            // the history's DEPTH, where the sediment starts, cm
    bool start_depth_set = false;                        // DEPTH was read
    double TSURFACE = 0.0;                               // surface temperature, Celsius
    bool tsurface_set = false;                           // TSURFACE was read
    double TEMP_INIT = 0.0;                              // initial temperature, Celsius
    bool temp_init_set = false;                          // TEMP_INIT was read
    std::string TIMEUNIT;                                // time unit of the history: YRS, KYRS or MYRS
    std::string UNIT_BURIAL_DEPTH, UNIT_BURIAL_GEOTHERM; // unit names of the depths and geotherms, m or ft
    double depth_unit_factor = 0.0; // factor of a history depth by UNIT_BURIAL_DEPTH: 1 m, 0.3048 ft
    // Factor of a history geotherm by UNIT_BURIAL_GEOTHERM: 1 m, 0.3048 ft.
    double geotherm_unit_factor = 0.0;

    // Format information.
    int sdb_format = 0; // format code of the sdb file: which reader variants apply
    // The line the reader read last, and its file, for the messages that name it.
    std::string line_text;
    std::istream *line_file = nullptr;
    // The file the line reader reads when it is not the sdb input ("GRID FILE") and its
    // path, for the refusals that name it.
    std::string line_source, line_source_path;
    std::vector<long long> long_lines_said; // end positions of the lines said too long
    std::string sdb_version[3]; // the format line's three version texts
    // Format code of the output files, written as FORMAT.
    int output_format = 0;

    // Command line.
    std::vector<std::string> arg_option; // [0..n] option texts, 0 the program name
    std::vector<std::string> arg_value;  // [0..n] the argument after each
    std::string program_name;            // argument 0
    std::string path_in;      // -ip
    std::string name_base;    // -i, the input root name
    std::string sdb_path;     // the sdb file
    std::string supp_file;    // -s
    std::string grid_file;    // -g or GRID2D
    std::string path_out_cmd; // -op
    std::string output_name;  // -o
    bool input_given = false; // -i or -in given
    bool grid_given = false;  // -g given, or GRID2D read
    bool supp_given = false;  // -s given; not used further
    bool stat_pause = false;  // -os given: a status report every stat_pause_interval steps
    int stat_pause_interval = 0; // -os, steps
    int debug_level = 0;         // -dbg; above 0 a failed cell solve names its largest step
    // -omp, processors asked for; not used: the run has one thread.
    int omp_nproc = 0;

    // Environment.
    std::string env_home, env_ostype, env_host, env_user; // HOME, OSTYPE, HOST and USER; empty when unset
    std::string path_proj; // working folder

    // Output.
    std::string path_out, path_stat; // folders of the output files and of the status file
    // The list (.lout), data (.dout), snapshot (.sout) and status files; bc_path (.bout) is not written.
    std::string list_path, data_path, snapshot_path, stat_path, bc_path;
    int output_count = 0;           // outputs written
    std::time_t out_last_clock = 0; // wall clock of the last output, s since 1970
    int out_last_step = 0;          // step counter at the last output
    double out_last_yrs = 0.0;      // simulated time at the last output, years
    int out_interval_count = 0;     // OUT_SIM_YRS intervals completed
    int output_nvar = 0;            // variables of the list header (NVAR)
    // Grain sets written per solid ([1..NSOLID]; 0 below two sets), from cell (1, 1, 1)
    // at set-up, so every data line holds the header's count of values.
    std::vector<int> output_grain_sets;
    bool out_elem_flag = false;                                   // the output holds the per-element variables
    bool out_eqn_flag = false;                                    // the output holds the mass-balance terms per element
    std::vector<std::unique_ptr<pt_output_collector>> collectors; // one per cell
    std::vector<std::vector<std::vector<pt_output_collector *>>> collector_grid; // [i][j][k]
    // Wall clock of the last status report, s since 1970.
    std::time_t stat_last_clock = 0;

    // Species.
    // Counts of the elements, solutes, solids, kinetic and equilibrium reactions.
    int NELEM = 0, NSOLUTE = 0, NSOLID = 0, NRXN_KIN = 0, NRXN_EQ = 0;
    int NTRELEM = 0, NISOTOPE = 0, NFRAC_SOLID = 0; // trace-element and isotope entries, fractionating solids
    std::vector<pt_element> elements;               // [1..NELEM]
    std::vector<pt_solute> solutes;                 // [1..NSOLUTE]
    std::vector<pt_solid> solids;                   // [1..NSOLID]
    std::vector<pt_rxn> rxn_kin;                    // [1..NRXN_KIN] kinetic reactions
    std::vector<pt_rxn> rxn_eq;                     // [1..NRXN_EQ] equilibrium reactions
    std::vector<pt_trelem> trelems;   // species_capacity slots
    std::vector<pt_isotope> isotopes; // species_capacity slots
    std::vector<int> frac_solids;     // [1..NFRAC_SOLID] the solids a trace element or isotope binds to
    std::vector<unsigned char> bcinlet_flag;  // [1..NSOLUTE] the inlet holds this solute fixed
    std::vector<unsigned char> inlet_follows; // [1..NSOLUTE] the inlet copies the first cells

    // Fixed roles: 1-based list positions, 0 when absent.
    int idm_quartz_ogr = 0, idm_quartz = 0, idm_kfeldspar = 0, idm_albite = 0, idm_plag = 0;      // in solids
    int idm_kaolinite = 0, idm_chlorite = 0, idm_illite_pf = 0, idm_illite = 0, idm_smectite = 0; // in solids
    int idm_dolomite = 0, idm_calcite = 0, idm_halite = 0, idm_anhydrite = 0, idm_hematite = 0;   // in solids
    int idm_glass = 0, idm_jarosite = 0, idm_talc = 0, idm_fayalite = 0, idm_ferrosilite = 0;     // in solids
    int idaq_h2o = 0, idaq_h = 0, idaq_oh = 0, idaq_sio2 = 0, idaq_aloh3 = 0, idaq_al = 0;        // in solutes
    int idaq_k = 0, idaq_fe2 = 0, idaq_fe3 = 0, idaq_o2 = 0, idaq_h2g = 0, idaq_ch4 = 0;          // in solutes
    int idaq_na = 0, idaq_mg = 0, idaq_ca = 0, idaq_co3 = 0, idaq_hco3 = 0, idaq_co2aq = 0;       // in solutes
    int idaq_co2g = 0, idaq_hcl = 0, idaq_cl = 0, idaq_hso4 = 0, idaq_so4 = 0, idaq_h2s = 0;      // in solutes
    int idaq_mn = 0, idaq_sr = 0, idaq_o18 = 0, idaq_c13 = 0, idaq_ach = 0, idaq_ac = 0;          // in solutes
    int idch_o = 0, idch_h = 0, idch_c = 0, idch_ac = 0, idch_si = 0, idch_al = 0;                // in elements
    int idch_k = 0, idch_na = 0, idch_ca = 0, idch_mg = 0, idch_fe = 0, idch_cl = 0;              // in elements
    // In elements.
    int idch_s = 0, idch_sr = 0, idch_mn = 0, idch_o18 = 0, idch_c13 = 0, idch_o2 = 0;

    // Lithologies, waters, histories.
    int NLITH = 0;                                                                  // lithologies
    std::vector<pt_lith> liths;                                                     // [1..NLITH]
    int NWATER = 0;                                                                 // waters
    std::vector<pt_water> waters;                                                   // [1..NWATER]
    std::vector<pt_water *> waters_inlet, waters_outlet, waters_top, waters_bottom; // 1-based
    int NWATER_INLET = 0, NWATER_OUTLET = 0, NWATER_TOP = 0, NWATER_BOTTOM = 0;     // lengths of those lists
    int top_water_count = 0, bottom_water_count = 0; // waters marked TOP and BOTTOM in the list
    int NBURIAL = 0;                                 // burial-history entries
    std::vector<pt_burial> burial_input; // as read
    std::vector<pt_burial> burial;       // configured table
    int NWCOL = 0;                       // water-column history entries
    std::vector<pt_wcol_history> wcol_history;   // [1..NWCOL]
    double wcol_unit = 0.0;                      // the water-column history's time unit, s
    int inlet_water_id = 0, inlet_water_pos = 0; // the inlet water: its index in waters, its place in waters_inlet
    int outlet_cursor = 0, top_cursor = 0, bottom_cursor = 0; // waters of each list made active so far
    // Burial-history entry of now and the one before it; water-column history entry of now.
    int burial_cursor = 0, burial_cursor_prev = 0, wcol_cursor = 0;
    // The water column of a batch cell under water; null otherwise.
    std::unique_ptr<pt_watercolumn_property> wcol;

    // Grid.
    int NX = 0, NY = 0, NZ = 0, NZMAX = 0;                     // cells along x, y and z; most cells along z
    int NXN = 0, NYN = 0, NZN = 0;                             // nodes along x, y and z
    double node_dx = 0.0, node_dy = 0.0, node_dz = 0.0;        // one-dimensional spacings, cm
    double batch_dx = 0.0;                                     // batch cell size, cm
    double oxygen18_shift = 0.0, carbon13_shift = 0.0;         // added to the waters' O-18 and C-13 entries
    std::vector<std::vector<std::vector<pt_node>>> nodes;      // [0..NXN][0..NYN][0..NZN]
    std::vector<std::vector<std::vector<pt_cell *>>> cells;    // [0..NX+1][0..NY+1][0..NZ+1]
    std::vector<std::unique_ptr<pt_cell>> cell_store;          // owner of every cell
    std::vector<pt_cell_entry> cell_list;                      // [1..NX*NY*NZ]
    pt_cell *batch_cell = nullptr;                             // the cell of a batch run; null otherwise
    std::unique_ptr<pt_cell> blank_cell; // stands in for absent cells in the reports
    std::vector<pt_grid_property> grid_props; // data sets of the grid file, in file order
    bool inlet_water_changed = false;         // the inlet water changed in this pass
    bool acetate_flag = false;                // the run has both acetate solutes
    bool co2g_flag = false;                   // the run has CO2 gas as a solute

    // Chemistry work storage, per flat cell position, and one set for water compositions.
    std::vector<pt_rxn_C> rxn_c;         // [1..] the Newton iterate: concentrations, rate factors
    std::vector<pt_rxn_DH> rxn_dh;       // [1..] activity coefficients and ionic strength
    std::vector<pt_numeric_mat> rxn_mat; // [1..] the Newton system of each cell
    pt_rxn_C rxn_c_setup;                // as rxn_c, for the water compositions
    pt_rxn_DH rxn_dh_setup;              // as rxn_dh, for the water compositions
    pt_numeric_mat rxn_mat_setup;        // as rxn_mat, for the water compositions
    pt_nucl_solids nucl_solids;          // the grain set a nucleation starts with
    double dh_coef[3][9] = {}; // A, B, B-dot: coefficients 1..8 of a polynomial in T

    // Flow work storage, per flat position (the unknown's index of the solve).
    sim_array_2d pv_matrix;               // [1..d][1..d+1]
    std::vector<double> pv_conductance;   // a of every cell
    std::vector<double> pv_accumulation;  // q of every cell
    // The right-hand side (the pressures after a solve), LU's row scales; pv_solution is not used.
    std::vector<double> pv_solution, pv_rhs, pv_scale;
    std::vector<int> pv_pivot; // row order of the solve
    // Factors on BC_P_INLET and BC_P_OUTLET over the inlet and outlet faces.
    sim_array_2d pv_inlet_pattern, pv_outlet_pattern; // [1..NY][1..NZ]

    // The transport of the run; the chemistry reads its terms, the passes its coupling.
    sim_transport transport{transport_view()};
    pt_transport_terms &transport_terms = transport.transport_terms;
    pt_coupling &coupling = transport.coupling;

private:
    // What the transport sees of the run.
    sim_transport_view transport_view();
    // Coupling kinds of the sequential transport-chemistry passes.
    static constexpr int coupling_1dx = sim_transport::coupling_1dx, coupling_1dz = sim_transport::coupling_1dz;
    static constexpr int coupling_2d = sim_transport::coupling_2d, coupling_3d = sim_transport::coupling_3d;
    // Coupling passes until the solutes settle and the mass closes; 1 settled, 0 failed.
    int rxn_sequential(double dt, int kind);
    // Copies the activity coefficients of one cell to another.
    void copy_gamma(const pt_cell &from, pt_cell &to);
    // Zeroes a system's matrix and right-hand side.
    void csolver_clear(pt_numeric_mat &mat);
    // The rows of a cell's kinetic reactions.
    void csolver_kinetic_rows(const pt_cell &cell, const pt_rxn_C &c, pt_numeric_mat &mat);
    // The rows of a cell's equilibrium reactions.
    void csolver_mass_action_rows(const pt_cell &cell, const pt_rxn_C &c, const pt_rxn_DH &dh, pt_numeric_mat &mat);
    // The porosity a cell's solids give up over the step at the rates of its iterate.
    double csolver_pore_growth(const pt_cell &cell, const pt_rxn_C &c) const;
    // Whether a rule holds a kinetic reaction's rate in a cell (no constant, no solid, a
    // depleted product).
    bool rate_held(const pt_cell &cell, int l) const;
    // The cell's rates moved by the Newton step just taken, to first order.
    void csolver_rates_follow_step(pt_cell &cell, const pt_rxn_C &c, const pt_numeric_mat &mat);
    // Moves a cell's solutes from the pores their balances held to the pores of the
    // final rates, keeping every balance.
    void csolver_pores_follow_rates(int position, pt_rxn_C &c, double phi_from, double phi_to, double dt) const;
    // The rates' derivatives by the solutes of a cell.
    void csolver_rate_derivatives(const pt_cell &cell, pt_rxn_C &c);
    // Every cell's temperature from the burial history's geotherm.
    void temperature_geotherm();
    // Marks the run failed when a cell's porosity left (0, 1).
    void porosity_tail(pt_cell &cell);
    // Clears a grain set's nucleation state.
    void reset_nucleation(const pt_solids_property &p);
    // A cell's element masses, for a batch cell or per unit volume.
    void elemental_mass(pt_cell &cell, bool batch);
    // Ends the run for a water without the solutes its speciation needs.
    void water_composition_check(const pt_water &water);
    // Balances a water's charge on its charge-balance solute.
    void water_charge_balance(pt_water &water);
    // A cell's lithology fields: porosity, density and the like.
    void compose_lithology_fields(pt_cell &cell, const pt_lith &lith);
    // A cell's growth-layer arrays.
    void compose_growth_arrays(pt_cell &cell);
    // A cell's provisional grain geometry from its lithology.
    void compose_provisional_geometry(pt_cell &cell, const pt_lith &lith);
    // The batch cell's grain sets for its water volume.
    void compose_batch_sets(pt_cell &cell, const pt_lith &lith, double water);
    // The last completions of the batch cell.
    void batch_patch_tail(pt_cell &cell);
    // The number of cells along an axis from the lithology list.
    int reservoir_cell_count(const char *axis);
    // The inlet ghost column 0, a distance `d` before the first cell of each row.
    void place_inlet_ghosts(double d);
    // The outlet ghost column after the last cell of each row.
    void place_outlet_ghosts();
    // Sets the cells' properties from the grid file's data sets.
    void apply_grid_properties();
    // A cell's permeability over viscosity.
    double pv_mobility(const pt_cell &cell) const;
    // The node spacing along an axis.
    double pv_spacing(int axis) const;
    // Velocities along a line of cells from their pressures.
    void pv_line_velocities(int count, int axis, const std::function<pt_cell *(int)> &cell_of);
    // Centred velocities along a line of cells.
    void pv_centred_velocities(int count, int axis, const std::function<pt_cell *(int)> &cell_of);
    // Zeroes the pressure system of n unknowns.
    void pv_clear(int n);
    // Solves the pressure system by OPT_SLVR_PF; 1 solved, 0 singular.
    int pv_solve(int n, int half_width, bool always_lu);
    // Solves the pressure along a line of cells; 1 solved, 0 singular.
    int pv_solve_line(int count, int axis, bool always_lu, double dt, const std::function<pt_cell *(int)> &cell_of);
};

// The build text of the simulator.
const char *build_info();
