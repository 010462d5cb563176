// The option table: every SIMULATION_CONTROL and SIMULATION_CONSTANTS keyword with its
// member, its reading, its default and its scale, and the readers of the options that
// check, convert or say what they read.
#include "sim_options.h"

#include "sim_text.h"
#include "tovubk.h"

#include <array>

namespace {

using words = std::vector<std::string>;
using sim_text::to_int;
using sim_text::word_at;

// Solver names by stored code; the two solver options share one code set.
const char *solver_name(int code)
{
    // These are the codes kept in the options, not the numbers of the input file; read_solver
    // translates between the two. An unlisted code gives an empty text rather than a null pointer,
    // so the result can go straight to a %s.
    switch (code) {
    case 0:
        return "DEFAULT";
    case 1:
        return "GJBAND";
    case 2:
        return "GJPIVOT";
    case 3:
        return "GJRDXN";
    case 4:
        return "LAPACK";
    case 5:
        return "SUPERLU";
    default:
        return "";
    }
}

// Accepts a whole number from simtype_batch to simtype_3d and refuses the line otherwise. The
// option's row is not needed, because this reader serves one member only.
void read_simtype(tovubk &sim, const sim_option &, const words &w)
{
    const std::string &v1 = word_at(w, 1);
    // This test comes first: once a grid has been given under a two- or three-dimensional type, a
    // later line cannot change the type the grid was read for, and even a malformed value is then
    // ignored instead of refused.
    if ((sim.OPT_SIMTYPE == simtype_2d || sim.OPT_SIMTYPE == simtype_3d) && sim.grid_given)
        sim.say("\t##  OPT_SIMTYPE [ %s ] IN INPUT FILE IGNORED.\n", v1.c_str());
    else if (to_int(v1) < simtype_batch || to_int(v1) > simtype_3d || !sim_text::whole_number(v1))
        sim.refuse_line(sim_text::format("MODEL TYPE [ %s ] IS NONE OF 0 .. 4", v1.c_str()));
    else
        sim.OPT_SIMTYPE = to_int(v1);
}

// The file's solver numbers 0..3 stand for stored codes; others leave the option.
template <int rxn_or_pf>
void read_solver(tovubk &sim, const sim_option &row, const words &w)
{
    // The file's number is the index, the entry the code that solver_name knows. For the chemistry
    // 2 gives 4, LAPACK; for the fluid pressure the same 2 gives 3, GJRDXN, and 3 gives 1, GJBAND.
    // A new solver number needs an entry in the array and a wider range test below.
    static constexpr int rxn_codes[] = {0, 2, 4, 5};
    static constexpr int pf_codes[] = {0, 2, 3, 1};
    const int n = to_int(word_at(w, 1));
    sim.say("\t##  %s : %d, [ ", w[0].c_str(), n);
    // The range test also keeps the array index within its four entries. For another number the
    // message closes with nothing between its brackets.
    if (n >= 0 && n <= 3) {
        // The row says which member to set and the template argument which array to use, so the
        // two must agree in the table. A row with this reader must have an int member, since the
        // pointer is used without a test.
        int &setting = sim.*row.whole;
        setting = rxn_or_pf == 0 ? rxn_codes[n] : pf_codes[n];
        sim.say("%s", solver_name(setting));
    }
    sim.say(" ]\n");
}

// The constant is the second value of the same line and is read for option 1 alone. With another
// option diff_coef_const keeps what it had, which is 1e-6 if only the defaults have set it.
void read_diff_coef(tovubk &sim, const sim_option &, const words &w)
{
    if (!sim_text::whole_number(word_at(w, 1)))
        sim.refuse_line(sim_text::format("VALUE [ %s ] IS NOT A WHOLE NUMBER", word_at(w, 1).c_str()));
    sim.OPT_DIFF_COEF = to_int(word_at(w, 1));
    // cm2/s: a gas diffuses at about 0.1, a solute in water at about 1e-5.
    if (sim.OPT_DIFF_COEF == 1)
        sim.diff_coef_const = sim.real_in(word_at(w, 2), 0.0, 1.0);
}

// A boundary-layer option and its length, which is read only when the option is on.
void read_bc_length(tovubk &sim, const sim_option &row, const words &w)
{
    // The row supplies both members, so one reader serves the inlet, the top and the bottom as
    // well as the older keywords. Both pointers must be set in such a row.
    int &option = sim.*row.whole;
    option = to_int(word_at(w, 1));
    // An option of 0 or less also sets the length to 0, so a length from an earlier line does not
    // outlive the option that asked for it.
    sim.*row.real = option >= 1 ? sim.real(word_at(w, 2)) : 0.0;
}

// Adds one solute name for each call. The name is stored as read; nothing here compares it with
// the solutes of the run.
void read_bcinlet_fixed(tovubk &sim, const sim_option &, const words &w)
{
    const std::string &v1 = word_at(w, 1);
    // The test comes before the append: with bcinlet_capacity names already held, the next one
    // ends the run and the list stays within its limit.
    if (sim.NBCINLET_FIXED >= tovubk::bcinlet_capacity) {
        sim.say("\t##  %s [ %s ] : more than %d items.\n", w[0].c_str(), v1.c_str(), tovubk::bcinlet_capacity);
        sim.simulation_terminate("TOO MANY OPT_BCINLET_FIXED ITEMS");
    }
    // sim_options_defaults leaves one empty string in slot 0, so the first name lands at index 1
    // and NBCINLET_FIXED is both the number of names and the index of the last. The append and the
    // count must stay together.
    sim.bcinlet_fixed.push_back(v1);
    ++sim.NBCINLET_FIXED;
}

// The next entry of a trace-element or isotope list, cleared and numbered; a full list ends the run.
template <class T>
T &next_entry(tovubk &sim, std::vector<T> &list, int &count, const words &w)
{
    // Entries are numbered from 1, so the count is also the last index used, and species_capacity
    // - 1 is the highest allowed. The list is indexed and not grown here: it must already have
    // those slots. Control must not return from simulation_terminate, or the code below would go
    // past the limit.
    if (count >= tovubk::species_capacity - 1) {
        sim.say("\t##  %s [ %s ] : more than %d entries.\n", w[0].c_str(), word_at(w, 1).c_str(),
                tovubk::species_capacity - 1);
        sim.simulation_terminate(sim_text::format("TOO MANY %s ENTRIES", w[0].c_str()));
    }
    // The count goes up before it is used as the index: the first entry takes slot 1 and slot 0
    // stays unused.
    T &t = list[static_cast<std::size_t>(++count)];
    // Fields that the calling reader does not set fall back to their defaults this way, whatever
    // the slot held before.
    t = T{};
    t.index = count;
    return t;
}

// The words are taken by position and the three names kept as text; matching them to reactions and
// solutes is not done here. The reference from next_entry points into the list, so the fields are
// filled in place.
void read_trelem(tovubk &sim, const sim_option &, const words &w)
{
    pt_trelem &t = next_entry(sim, sim.trelems, sim.NTRELEM, w);
    t.rxn_name = word_at(w, 1);
    t.host_name = word_at(w, 2);
    t.trace_name = word_at(w, 3);
    t.kd = sim.real(word_at(w, 4));
}

void read_isotope(tovubk &sim, const sim_option &, const words &w)
{
    pt_isotope &t = next_entry(sim, sim.isotopes, sim.NISOTOPE, w);
    t.rxn_name = word_at(w, 1);
    t.isotope_name = word_at(w, 2);
    // The number counts only behind the literal word OPT. A line that ends after the isotope's
    // name, or has another third word, leaves opt at the default that next_entry gave it.
    if (word_at(w, 3) == "OPT")
        t.opt = to_int(word_at(w, 4));
}

// A step setting that is not positive would never move the clock: refused before the run.
void read_step(tovubk &sim, const sim_option &row, const words &w)
{
    double &setting = sim.*row.real;
    // The row's scale turns years into seconds for SYS_DTINIT and SYS_DTMAX: 0.5 in the file is
    // stored as half of sec_year. SYS_DTTOL is a plain factor and has scale 1.
    setting = sim.real(word_at(w, 1)) * row.scale;
    // Written as a negated comparison so that a value that is not a number is refused too: every
    // ordered comparison with it is false, and a test for 0 or less would let it through.
    if (!(setting > 0.0))
        sim.refuse_line(sim_text::format("VALUE [ %s ] IS NOT ABOVE 0", word_at(w, 1).c_str()));
}

// A fixed permeability switches the permeability change test off.
void read_perm_fixed(tovubk &sim, const sim_option &, const words &w)
{
    // This reader touches two options: besides its own member it overrides SYS_PV_PERM, which has
    // a row and a keyword of its own, so a value read for that one earlier is lost.
    sim.PERM_FIXED = sim.real(word_at(w, 1));
    sim.SYS_PV_PERM = 0.0;
}

void read_outlet_mirror(tovubk &sim, const sim_option &, const words &w)
{
    // A zero does not clear the flag; it only leaves it as it stands, which is false after
    // sim_options_defaults.
    if (to_int(word_at(w, 1)) != 0) {
        sim.BC_P_OUTLET_MIRROR = true;
        sim.say("\t >  BC_P_OUTLET_MIRROR : outlet BC = inlet BC.\n");
    }
}

void read_p_inlet(tovubk &sim, const sim_option &row, const words &w)
{
    double x = sim.real(word_at(w, 1));
    // Values just above 1 atm are a scaled form of the pressure equation.
    if (x > 1.0 && x < 1.001) {
        // With 1.0000001 in the file, x - 1 is 1e-7 and the pressure becomes 100 atm, apart from
        // rounding. The bounds themselves are excluded, so 1 and 1.001 are taken as plain
        // pressures. The message has to come before x is overwritten, since it shows the value as
        // read.
        sim.say("\t >  BC_P_INLET : converted from %g to %g", x, (x - 1.0) * 1e9);
        sim.say(" for P equation scale conversion.\n");
        x = (x - 1.0) * 1e9;
    }
    // The factor to g/cm2 applies to both forms, after the conversion; the messages above
    // therefore speak of atm.
    sim.BC_P_INLET = x * row.scale;
}

void read_p_pattern(tovubk &sim, const sim_option &, const words &w)
{
    const std::string &v1 = word_at(w, 1);
    // The length is tested before the name is stored. A name of exactly pattern_limit characters
    // is still accepted.
    if (v1.size() > static_cast<std::size_t>(tovubk::pattern_limit)) {
        sim.say("\t####  BC_P_PATTERN NAME [ %s ] LONGER THAN %d CHARACTERS\n", v1.c_str(), tovubk::pattern_limit);
        sim.simulation_terminate("BC_P_PATTERN NAME TOO LONG");
    }
    sim.BC_P_PATTERN = v1;
    sim.BC_P_PATTERN_PCT = sim.real(word_at(w, 2));
    // The value is a fraction in spite of its name: 0.5 means a half, and 50 ends the run. Both 0
    // and 1 are allowed.
    if (sim.BC_P_PATTERN_PCT > 1.0 || sim.BC_P_PATTERN_PCT < 0.0) {
        sim.say("\t####  BC_P_PATTERN PCT SET AT %g\n", sim.BC_P_PATTERN_PCT);
        sim.simulation_terminate("BC_P_PATTERN PCT VALUE MUST BE BETWEEN 0 AND 1");
    }
}

// The keyword alone ends the run; its value is not looked at, so even a 0 behind it does not help.
void read_feox(tovubk &sim, const sim_option &, const words &)
{
    sim.say("\t## NOTE : FEOX_ notation replaced by CBC_ in sdb file.\n");
    sim.simulation_terminate("BC notation FEOX_ replaced by CBC_");
}

// Serves the CBC_ rows that have a double member. The number is stored as read, without the row's
// scale, and the message names the keyword from the line itself.
void read_cbc(tovubk &sim, const sim_option &row, const words &w)
{
    double &setting = sim.*row.real;
    setting = sim.real(word_at(w, 1));
    sim.say("\t>>  %s set to %lg.\n", w[0].c_str(), setting);
}

void read_microbe(tovubk &sim, const sim_option &, const words &w)
{
    const std::string &v1 = word_at(w, 1);
    if (sim.NMICROBE >= tovubk::microbe_capacity) {
        sim.say("\t##  RATE_ADJ_MICROBE [ %s ] : more than %d entries.\n", v1.c_str(), tovubk::microbe_capacity);
        sim.simulation_terminate("TOO MANY RATE_ADJ_MICROBE ENTRIES");
    }
    // Slot 0 holds a placeholder from sim_options_defaults, so entries start at index 1 and
    // NMICROBE is the index of the last one.
    sim.rate_adj_microbe.push_back(to_int(v1));
    ++sim.NMICROBE;
    // One entry is enough, whatever its value: a 0 switches both flags on as well. They go off
    // again only through sim_options_defaults.
    sim.rate_adj_microbe_on = true;
    sim.out_microbe = true;
}

using o = sim_options;
constexpr auto C = sim_section::control;
constexpr auto K = sim_section::constants;

// The builders fill sim_option by position, so the order of values here must follow the order of
// its fields: key, section, kind, int member, double member, default, scale, reader, meaning. A
// field added in the middle of the struct shifts them all.
constexpr sim_option whole(const char *key, sim_section s, int o::*m, double fallback, const char *meaning)
{
    return {key, s, sim_kind::whole, m, nullptr, fallback, 1.0, nullptr, meaning};
}
// A count or an interval: a whole number from low to high.
constexpr sim_option count(const char *key, sim_section s, int o::*m, double fallback, int low, int high,
                           const char *meaning)
{
    // The two bounds are only stored in the row here. OUT_STEP, for example, carries 1 to INT_MAX,
    // while OUT_INTERVALS may also be 0.
    return {key, s, sim_kind::whole, m, nullptr, fallback, 1.0, nullptr, meaning, low, high};
}
constexpr sim_option real(const char *key, sim_section s, double o::*m, double fallback, const char *meaning)
{
    return {key, s, sim_kind::real, nullptr, m, fallback, 1.0, nullptr, meaning};
}
// The scale is meant for a value from the file; the default is stored as given.
constexpr sim_option scaled(const char *key, sim_section s, double o::*m, double fallback, double scale,
                            const char *meaning)
{
    return {key, s, sim_kind::real, nullptr, m, fallback, scale, nullptr, meaning};
}
// For a keyword with a reader of its own. Either member may be null, as for OPT_TRELEM, whose
// reader fills a list, and both may be set, as for OPT_BC_LENGTH. A member named here still gets
// its default from the row. Taking the reader's type from the field keeps the two in step.
constexpr sim_option special(const char *key, sim_section s, int o::*i, double o::*d, double fallback,
                             decltype(sim_option::read) read, const char *meaning)
{
    return {key, s, sim_kind::special, i, d, fallback, 1.0, read, meaning};
}
// The same with a scale, told apart by the extra argument. The reader has to apply the scale
// itself, as read_step does. The default is already in the stored unit: SYS_DTINIT gives 86400 s,
// and SYS_DTMAX multiplies its 10 years by sec_year in the row.
constexpr sim_option special(const char *key, sim_section s, int o::*i, double o::*d, double fallback,
                             decltype(sim_option::read) read, double scale, const char *meaning)
{
    return {key, s, sim_kind::special, i, d, fallback, scale, read, meaning};
}

// The row, each of its lines read.
constexpr sim_option each_line(sim_option row)
{
    // The row is a copy, so the flag can be added to what another builder returns while the table
    // is still evaluated at compile time.
    row.every_line = true;
    return row;
}

constexpr double sec_year = tovubk::sec_year;
constexpr double atm_cm = tovubk::atm_cm;

// One option a line; a keyword-less line is a default of a value read with another keyword.
// clang-format off
constexpr sim_option table[] = {
    // SIMULATION_CONTROL.
    special("OPT_SIMTYPE", C, &o::OPT_SIMTYPE, nullptr, 0, read_simtype,
        "model: 0 batch cell, 1 batch under a water column, 2 column, 3 and 4 two- and three-dimensional grids"),
    whole("OPT_DIR1D", C, &o::OPT_DIR1D, 1, "orientation of a column: 0 vertical, 1 horizontal"),
    whole("OPT_ORIENTATION", C, &o::OPT_DIR1D, 1, "older keyword of OPT_DIR1D"),
    whole("OPT_VZ", C, &o::OPT_VZ, 1, "direction of a vertical column's flow: positive up, negative down"),
    whole("OPT_WRI", C, &o::OPT_WRI, 1, "1 or 3: the boundary waters are composed afresh at every step"),
    whole("OPT_WRMT", C, &o::OPT_WRMT, 1, "transport in the cells' balances; 0 leaves it out"),
    whole("OPT_CHARGE", C, &o::OPT_CHARGE, 0, "1: the water compositions are charge-balanced on chloride"),
    whole("OPT_T", C, &o::OPT_T, 1, "temperature: 0 holds TEMP_INIT, otherwise the burial history's geotherm"),
    whole("OPT_P1D", C, &o::OPT_P1D, 0, "1: the fluid pressure of a column is solved"),
    whole("OPT_CSEQ_METHOD", C, &o::OPT_CSEQ_METHOD, 0, "coupling method; kept, every value couples alike"),
    special("OPT_SLVR_RXN", C, &o::OPT_SLVR_RXN, nullptr, 0, read_solver<0>,
        "solver of the cells' chemistry: 0 default, 1 pivoting, 2 LAPACK, 3 SuperLU"),
    special("OPT_SLVR_PF", C, &o::OPT_SLVR_PF, nullptr, 1, read_solver<1>,
        "solver of the fluid pressure: 0 default, 1 pivoting, 2 reduction, 3 band"), // GJBAND
    whole("OPT_TORTUOSITY", C, &o::OPT_TORTUOSITY, 0, "tortuosity: 1 to 3 one of three laws in porosity, otherwise 3.75"),
    whole("OPT_H2O_COMP", C, &o::OPT_H2O_COMP, 0, "1: the water the reactions make or use changes the pore volume"),
    special("OPT_DIFF_COEF", C, &o::OPT_DIFF_COEF, nullptr, 0, read_diff_coef,
        "diffusion coefficients: 0 from the solutes' data, 1 the constant that follows"),
    real(nullptr, C, &o::diff_coef_const, 1e-6, "the constant diffusion coefficient of OPT_DIFF_COEF 1 (cm2/s)"),
    special("OPT_BC_LENGTH", C, &o::OPT_BC_LENGTH, &o::bc_length, 0, read_bc_length,
        "a boundary layer before the inlet, with its length when 1 or more"),
    special("OPT_BC_LENGTH_X", C, &o::OPT_BC_LENGTH, &o::bc_length, 0, read_bc_length,
        "older keyword of OPT_BC_LENGTH"),
    special("OPT_BC_DIST", C, &o::OPT_BC_LENGTH, &o::bc_length, 0, read_bc_length, "older keyword of OPT_BC_LENGTH"),
    special("OPT_BC_LENGTH_TOP", C, &o::OPT_BC_LENGTH_TOP, &o::bc_length_top, 0, read_bc_length,
        "a boundary layer above the top, with its length when 1 or more"),
    special("OPT_BC_LENGTH_BOTTOM", C, &o::OPT_BC_LENGTH_BOTTOM, &o::bc_length_bottom, 0, read_bc_length,
        "a boundary layer below the bottom, with its length when 1 or more"),
    whole("OPT_BCLAYER", C, &o::OPT_BCINLET, 1, "older keyword of OPT_BCINLET"),
    whole("OPT_BCINLET", C, &o::OPT_BCINLET, 1, "inlet: nonzero imposes the inlet water, 0 copies the first cells"),
    special("OPT_BCLAYER_FIXED", C, nullptr, nullptr, 0, read_bcinlet_fixed, "older keyword of OPT_BCINLET_FIXED"),
    special("OPT_BCINLET_FIXED", C, nullptr, nullptr, 0, read_bcinlet_fixed,
        "a solute the inlet holds when it copies the first cells (one a line)"),
    special("OPT_TRELEM", C, nullptr, nullptr, 0, read_trelem,
        "a trace element: kinetic reaction, host, trace and distribution coefficient"),
    special("OPT_ISOTOPE", C, nullptr, nullptr, 0, read_isotope,
        "an isotope: kinetic reaction, isotope, and its option after OPT"),
    whole("OPT_TXTR", C, &o::OPT_TXTR, 0, "mineral texture option; kept"),
    special("SYS_DTINIT", C, nullptr, &o::SYS_DTINIT, 86400.0, read_step, sec_year,
        "first time step (yr, kept in s)"),
    special("SYS_DTMAX", C, nullptr, &o::SYS_DTMAX, 10.0 * sec_year, read_step, sec_year,
        "largest time step (yr, kept in s)"),
    special("SYS_DTTOL", C, nullptr, &o::SYS_DTTOL, 100.0, read_step, "factor of the flow limit of the time step"),
    count("SYS_ITER_MT", C, &o::SYS_ITER_MT, 21, 0, tovubk::count_limit, "most coupling passes of a step"),
    count("SYS_ITER_C", C, &o::SYS_ITER_C, 41, 0, tovubk::count_limit,
        "most Newton iterations of a cell's chemistry"),
    real("SYS_CVG_MT", C, &o::SYS_CVG_MT, 0.001, "the coupling has settled below this relative change"),
    real("SYS_CVG_CLN", C, &o::SYS_CVG_CLN, 1e-6,
        "a cell's Newton iteration has converged below this step in ln molality"),
    real("SYS_CVG_CLOW", C, &o::SYS_CVG_CLOW, 1e-36, "smallest molality a cell's solve keeps"),
    real("SYS_CVG_CHIGH", C, &o::SYS_CVG_CHIGH, 50.0, "largest molality a cell's solve keeps"),
    real("SYS_CVG_CLIMIT", C, &o::SYS_CVG_CLIMIT, 1e-14, "a product at or below this molality stops precipitation"),
    real("SYS_PV_PERM", C, &o::SYS_PV_PERM, 0.0, "a permeability change beyond this solves the fluid pressure again"),
    real(nullptr, C, &o::cvg_rel_tolerance, 1e-6, "relative convergence of a cell's Newton iteration"),
    count("OUT_INTERVALS", C, &o::OUT_INTERVALS, 20, 0, tovubk::count_limit,
        "interval outputs over the run at least: caps OUT_SIM_YRS"),
    count("OUT_STEP", C, &o::OUT_STEP, 5000, 1, INT_MAX, "steps between outputs"),
    real("OUT_SIM_YRS", C, &o::OUT_SIM_YRS, 0.0, "simulated years between outputs"),
    count("OUT_CLOCK_SEC", C, &o::OUT_CLOCK_SEC, 3600, 1, INT_MAX, "wall-clock seconds between outputs"),
    count("OUT_STAT_SEC", C, &o::OUT_STAT_SEC, 20, 1, INT_MAX, "wall-clock seconds between status outputs"),
    count("OUT_STAT_STEP", C, &o::OUT_STAT_STEP, 10000, 1, INT_MAX, "steps between status outputs"),
    count("OUT_MSG_SEC", C, &o::OUT_MSG_SEC, 30, 1, INT_MAX,
        "wall-clock seconds between flushes of the message log"),
    count("OUT_MSG_STEP", C, &o::OUT_MSG_STEP, 100, 1, INT_MAX, "steps between flushes of the message log"),
    count("OUT_MSG_NDT", C, &o::OUT_MSG_NDT, 5, 1, INT_MAX,
        "the run log starts afresh at every step number it divides"),
    count("OUT_MSG_LINES", C, &o::OUT_MSG_LINES, 500, 1, INT_MAX, "capacity of the message log (lines)"),

    // SIMULATION_CONSTANTS.
    {"PERM_MODEL", K, sim_kind::whole_real, nullptr, &o::PERM_MODEL, 0.0, 1.0, nullptr,
        "permeability: 0 grain-size power law, 1 exponential in porosity"},
    real("PERM_POW_R", K, &o::PERM_POW_R, 2.0, "power law: exponent of the grain size"),
    real("PERM_POW_P", K, &o::PERM_POW_P, 4.0, "power law: exponent of the porosity"),
    real("PERM_POW_S", K, &o::PERM_POW_S, 2.0, "power law: exponent of the solid fraction, dividing"),
    real("PERM_COEF", K, &o::PERM_COEF, 1e-5, "power law: coefficient"),
    special("PERM_FIXED", K, nullptr, &o::PERM_FIXED, 0.0, read_perm_fixed,
        "a fixed permeability (darcy); the permeability test is then off"),
    special("BC_P_OUTLET_MIRROR", K, nullptr, nullptr, 0, read_outlet_mirror,
        "nonzero: the outlet takes the inlet's pressure"),
    // The default is kept unconverted; a file value is converted.
    special("BC_P_INLET", K, nullptr, &o::BC_P_INLET, 1.007, read_p_inlet, atm_cm,
        "inlet fluid pressure (atm, kept in g/cm2)"),
    scaled("BC_P_OUTLET", K, &o::BC_P_OUTLET, 1.0, atm_cm, "outlet fluid pressure (atm, kept in g/cm2)"),
    each_line(special("BC_P_PATTERN", K, nullptr, &o::BC_P_PATTERN_PCT, 1.0, read_p_pattern,
        "the inlet pressure's pattern, a name of up to 7 characters, and its fraction (0..1)")),
    whole("DOL_PERM_MODEL", K, &o::DOL_PERM_MODEL, 2, "dolomite permeability model; kept"),
    whole("DOL_CONFIG", K, &o::DOL_CONFIG, 1, "dolomite set-up; kept"),
    whole("DOL_VF_OPTION", K, &o::DOL_VF_OPTION, 0, "dolomite volume-fraction option; kept"),
    real("DOL_VF_NORM", K, &o::DOL_VF_NORM, 0.55, "dolomite volume-fraction norm; kept"),
    real("DOL_VF_BRACKET", K, &o::DOL_VF_BRACKET, 0.1, "dolomite volume-fraction bracket; kept"),
    whole("DOL_GR_OPTION", K, &o::DOL_GR_OPTION, 0, "dolomite grain-radius option; kept"),
    scaled("DOL_GR_NORM", K, &o::DOL_GR_NORM, 0.04, 0.1,
        "dolomite grain-radius norm, a tenth of the file's value; kept"),
    real("DOL_GR_BRACKET", K, &o::DOL_GR_BRACKET, 0.0, "dolomite grain-radius bracket; kept"),
    whole("CBC_CONFIG", K, &o::CBC_CONFIG, 0,
        "nonzero: the CBC_ concentrations are held at the inlet and the outlet"),
    special("FEOX_CONFIG", K, nullptr, nullptr, 0, read_feox, "old notation: the run ends, CBC_ replaces it"),
    special("CBC_CL_INFLUX", K, nullptr, &o::CBC_CL_INFLUX, 0.0, read_cbc, "chloride influx; kept"),
    special("CBC_SO4_INFLUX", K, nullptr, &o::CBC_SO4_INFLUX, 0.0, read_cbc, "sulphate influx; kept"),
    special("CBC_SO4_INLET", K, nullptr, &o::CBC_SO4_INLET, 0.0, read_cbc, "sulphate at the inlet; kept"),
    special("CBC_SO4_OUTLET", K, nullptr, &o::CBC_SO4_OUTLET, 0.0, read_cbc, "sulphate at the outlet; kept"),
    special("CBC_FE2_INLET", K, nullptr, &o::CBC_FE2_INLET, 0.0, read_cbc, "Fe++ held in the first cells (mol/L)"),
    special("CBC_FE2_OUTLET", K, nullptr, &o::CBC_FE2_OUTLET, 0.0, read_cbc, "Fe++ held in the last cells (mol/L)"),
    special("CBC_O2G_INLET", K, nullptr, &o::CBC_O2G_INLET, 0.0, read_cbc, "O2(aq) held in the first cells (mol/L)"),
    special("CBC_O2G_OUTLET", K, nullptr, &o::CBC_O2G_OUTLET, 0.0, read_cbc, "O2(aq) held in the last cells (mol/L)"),
    special("RATE_ADJ_MICROBE", K, nullptr, nullptr, 0, read_microbe,
        "a microbial rate adjustment (one a line); switches it and its output on"),
    real("RATE_ADJ_A", K, &o::RATE_ADJ_A, 1.0, "microbial rate adjustment A; kept"),
    real("RATE_ADJ_B", K, &o::RATE_ADJ_B, 1.0, "microbial rate adjustment B; kept"),
    real("RATE_ADJ_C", K, &o::RATE_ADJ_C, 0.5, "microbial rate adjustment C; kept"),
    real("RATE_ADJ_PF", K, &o::RATE_ADJ_PF, 1.0, "microbial rate adjustment PF; kept"),
    real("RATE_ADJ_XN", K, &o::RATE_ADJ_XN, 1e-10, "microbial rate adjustment XN; kept"),
    real("EVAP_FLUX", K, &o::EVAP_FLUX, 0.0, "evaporation flux; kept"),
};
// clang-format on

} // namespace

// The table has static storage, so the span stays valid for the whole run and copies nothing. Two
// rows, those of diff_coef_const and cvg_rel_tolerance, have a null key; a search by keyword must
// test for that before comparing.
std::span<const sim_option> sim_option_table() { return table; }

// Puts the options into the state the readers build on, so it has to run before any of them: it
// also clears the counts, flags and lists that they add to.
void sim_options_defaults(sim_options &opt)
{
    // Where several rows name one member, the last one in the table decides. Older keywords must
    // therefore repeat the default of the newer: OPT_ORIENTATION and OPT_DIR1D both give 1.
    for (const sim_option &row : table) {
        // The default is a stored value, not one of the file's: OPT_SLVR_PF gets 1, the code of
        // GJBAND, which a file asks for with 3.
        if (row.whole)
            opt.*row.whole = static_cast<int>(row.fallback);
        // A separate test and not an alternative, because a row such as OPT_BC_LENGTH names an int
        // and a double member and both need the default.
        if (row.real)
            opt.*row.real = row.fallback;
    }
    // From here on come members that no row points to, which the loop cannot reach; a new one
    // needs its own line. One empty string is left in the list as the unused slot 0, so that
    // appended names start at index 1.
    opt.bcinlet_fixed.assign(1, std::string());
    opt.NBCINLET_FIXED = 0;
    opt.BC_P_OUTLET_MIRROR = false;
    opt.BC_P_PATTERN.assign(1, 'U'); // not = "U": GCC 12 at -O2 takes that copy for an overlap (-Wrestrict)
    // As with the inlet names, the single 0 is the placeholder in front of the first entry.
    opt.rate_adj_microbe.assign(1, 0);
    opt.NMICROBE = 0;
    opt.rate_adj_microbe_on = false;
    opt.out_microbe = false;
}
