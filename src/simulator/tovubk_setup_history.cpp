// History set-up: waters, lithologies, the burial history and its configured table,
// the pressure reconciliation and the initial-temperature check.
#include "tovubk.h"

#include "sim_text.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>

// Reads waters, lithologies and burial history from an .sdb stream and prepares the time table
// that the simulation follows. The burial entries are converted from the file's time unit to
// seconds, and end_time, the burial rates and the step-count check all rest on that table.
// Pressures are settled afterwards, once the table holds the values read. The species set-up must
// have run before, since lithologies are completed per solid and setup_data_water_special works on
// solute roles. Faulty blocks stop the run, while a missing initial temperature makes
// setup_history return 0.
int tovubk::setup_history(const std::string &path)
{
    std::ifstream file;
    open_sdb_input(file, path);
    return setup_history(file);
}

int tovubk::setup_history(std::istream &file)
{
    // The species set-up has said them; this file's own positions are found again.
    dbm_repeated_blocks(file, false);
    setup_data_water(file);
    inlet_water_id = 1;
    inlet_water_pos = 1;
    outlet_cursor = 0;
    top_cursor = 0;
    setup_domain_get_lithologies(file);
    setup_burial_history(file);
    // Comes after the burial history because it inspects and may overwrite the pressures that the
    // configured table has just received.
    setup_patch_bc_p();
    // Written as a negated comparison so that a temperature that is not a number is refused along
    // with zero and negative values. Other values of OPT_T skip the test.
    if (OPT_T == 0 && !(TEMP_INIT > 0.0)) {
        say("\t##  OPT_T [ %d ], TEMP_INIT must be > 0 in .sdb file.\n", OPT_T);
        return 0;
    }
    return 1;
}

// The list gives names and count first; the n-th block located must then bear the n-th name, and
// its constraints are read into that water.
int tovubk::setup_data_water(std::istream &file)
{
    dbm_water_composition_list(file);
    for (int n = 1; n <= NWATER; ++n) {
        pt_water &water = waters[static_cast<std::size_t>(n)];
        dbm_locate_keyword(file, "DATA_WATER");
        // A block of another name would compose the wrong water into the cells.
        if (dbm_verify_name(file, water.name, "setup_data_water") != 1) {
            say("\t##  Error, water composition %s.\n", water.name.c_str());
            refuse_line(sim_text::format("DOES NOT NAME WATER %s OF WATER_COMPOSITION_LIST", water.name.c_str()));
        }
        // A water without its constraints cannot be composed: the run stops here rather
        // than at the first cell that uses it.
        if (dbm_locate_keyword(file, "SEGMENT_COMPOSITION") != found)
            simulation_terminate("WATER COMPOSITION SEGMENT NOT FOUND");
        dbm_water_composition_segment(file, water);
    }
    return 1;
}

// Reads each lithology and completes it, so that later code finds an entry with at least one grain
// set for each solid.
int tovubk::setup_domain_get_lithologies(std::istream &file)
{
    dbm_lithology_list(file);
    for (int n = 1; n <= NLITH; ++n) {
        pt_lith &lith = liths[static_cast<std::size_t>(n)];
        dbm_locate_keyword(file, "DATA_LITH");
        if (dbm_verify_name(file, lith.name, "setup_domain_..") != 1) {
            say("\t##  Error, lithology name, %s.\n", lith.name.c_str());
            refuse_line(sim_text::format("DOES NOT NAME LITHOLOGY %s OF LITHOLOGY_LIST", lith.name.c_str()));
        }
        dbm_lithology_data_set(file, lith);
        // The domain set-up reads every lithology's composition.
        if (!lith.has_composition && NSOLID == 0)
            lith.solid.assign(1, pt_solids_property{});
        else if (!lith.has_composition) {
            say("\t##  LITH [ %d ] %s : DATA_LITH block without SEGMENT_COMP.\n", lith.index, lith.name.c_str());
            simulation_terminate("LITH : NO SEGMENT_COMP");
        }
        for (int m = 1; m <= NSOLID; ++m) {
            pt_solids_property &entry = lith.solid[static_cast<std::size_t>(m)];
            // A solid for which no grain set was read gets one default set. The array has two
            // slots because sets are numbered from 1.
            if (entry.nset == 0) {
                entry.nset = 1;
                entry.set.assign(2, pt_grain_set{});
            }
        }
        // Every lithology starts with a single share in slot 1; slot 0 is filler.
        lith.shares.assign(2, pt_lith::share{});
        lith.shares[1] = {1.0, 2e-5};
    }
    return 1;
}

// Scans on from where the stream stands, without rewinding here, until the section opens. Both
// "SECTION_START DATA_SUBS" and a line beginning with DATA_SUBS are accepted; reaching the end of
// the file stops the run.
int tovubk::setup_burial_history(std::istream &file)
{
    std::vector<std::string> w;
    for (;;) {
        if (get_words(file, w) == eof_code) {
            say("\t##  EOF, .sdb file; looking for section %s.\n", "DATA_SUBS");
            simulation_terminate("BURIAL HISTORY DATA_SUBS NOT FOUND");
        }
        if (!w.empty() && ((w[0] == "SECTION_START" && sim_text::word_at(w, 1) == "DATA_SUBS") || w[0] == "DATA_SUBS"))
            break;
    }
    dbm_burial_history_segment(file);
    burial_history_configure();
    // Taken from the last configured entry, so it has to follow the conversion to seconds and
    // precede the time check, which uses it. An empty history ends at 0.
    end_time = NBURIAL > 0 ? burial[static_cast<std::size_t>(NBURIAL)].time_s : 0.0;
    burial_history_check_times(file);
    burial_cursor_prev = 0;
    burial_cursor = 1;
    // The water-column history is read from the same stream straight after the burial data, for
    // this simulation type alone.
    if (OPT_SIMTYPE == simtype_batch_wcol) {
        wcol_cursor = 0;
        dbm_watercolumn_history_segment(file);
    }
    return 1;
}

namespace {

// One table serves both the conversion and the list of accepted names, so a unit added here is
// known to both.
struct history_unit
{
    const char *name;
    double seconds;
};

constexpr history_unit history_units[] = {
    {"MIN", 60.0},          {"HRS", 3600.0},           {"DAYS", tovubk::sec_day}, {"YRS", tovubk::sec_year},
    {"KYRS", 3.1558464e10}, {"MYRS", tovubk::sec_myr}, {"MY", tovubk::sec_myr},   {"MA", tovubk::sec_myr},
};

} // namespace

// The match is exact and case-sensitive. An unknown or empty unit gives 0.0, which no listed unit
// has, so callers can use it as "not found".
double tovubk::history_unit_seconds(const std::string &unit)
{
    for (const history_unit &u : history_units)
        if (unit == u.name)
            return u.seconds;
    return 0.0;
}

// Joins the names with commas, giving "MIN, HRS, DAYS" and so on in table order, with no comma
// before the first.
std::string tovubk::history_unit_names()
{
    std::string names;
    for (const history_unit &u : history_units)
        names += (names.empty() ? "" : ", ") + std::string(u.name);
    return names;
}

// Derives the working table from burial_input, which is left as read. With the unit HRS, an entry
// at time 2 gets time_s 7200.
void tovubk::burial_history_configure()
{
    // The reader refuses any other unit; a history that names none is in years.
    const double unit = history_unit_seconds(TIMEUNIT);
    const double factor = unit > 0.0 ? unit : sec_year;
    burial.assign(static_cast<std::size_t>(NBURIAL) + 1, pt_burial{});
    for (int i = 1; i <= NBURIAL; ++i) {
        const pt_burial &in = burial_input[static_cast<std::size_t>(i)];
        pt_burial &out = burial[static_cast<std::size_t>(i)];
        out.index = out.entry = i;
        out.time_s = in.time * factor;
        // Years and millions of years are derived from the seconds, not from the input, so the
        // three times agree whatever unit the file uses.
        out.time_myr = out.time_s / sec_myr;
        out.time_yrs = out.time_s / sec_year;
        out.depth = in.depth;
        out.geotherm = in.geotherm;
        out.flux = in.flux;
        out.pf = in.pf;
        out.pfo = in.pfo;
        out.pco2 = in.pco2;
        out.pco2_set = in.pco2_set;
        out.tc = in.tc;
        out.water = in.water;
    }
    // Burial rates in cm/s towards the next entry (the reader refuses equal times).
    for (int i = 1; i < NBURIAL; ++i) {
        pt_burial &a = burial[static_cast<std::size_t>(i)];
        const pt_burial &b = burial[static_cast<std::size_t>(i) + 1];
        // The factor 100 turns metres into centimetres: from 0 to 50 m in 1000 s gives 5 cm/s. A
        // decreasing depth gives a negative rate.
        a.burial_rate = (b.depth - a.depth) * 100.0 / (b.time_s - a.time_s);
    }
    // The last entry has no successor and takes over the rate before it. A single entry keeps its
    // default rate.
    if (NBURIAL >= 2)
        burial[static_cast<std::size_t>(NBURIAL)].burial_rate = burial[static_cast<std::size_t>(NBURIAL) - 1].burial_rate;
}

// Stops the run with the line of the offending entry when a time cannot be used. With fewer than
// two entries, or without a positive SYS_DTMAX, just the finiteness test applies.
void tovubk::burial_history_check_times(std::istream &file)
{
    auto refuse = [&](int i, const std::string &what) {
        const int line = sim_text::line_number(file, burial[static_cast<std::size_t>(i)].line_end);
        say("\t##  DATA_SUBS : SUBS %d %s, LINE %d.\n", i, what.c_str(), line);
        simulation_terminate(sim_text::format("SUBS %s, LINE %d", what.c_str(), line));
    };
    // A time finite in its unit can overflow in seconds.
    for (int i = 1; i <= NBURIAL; ++i) {
        // The position in the file is copied here, ahead of the tests, because refuse takes it
        // from the configured table to work out the line number.
        burial[static_cast<std::size_t>(i)].line_end = burial_input[static_cast<std::size_t>(i)].line_end;
        if (!std::isfinite(burial[static_cast<std::size_t>(i)].time_s))
            refuse(i, sim_text::format("TIME [ %lg %s ] IS NOT A FINITE NUMBER OF SECONDS",
                                       burial_input[static_cast<std::size_t>(i)].time,
                                       TIMEUNIT.empty() ? "YRS" : TIMEUNIT.c_str()));
    }
    // The step counter must reach the end time with steps of at most SYS_DTMAX, and each
    // step must still move a time of that size.
    if (NBURIAL < 2 || !(SYS_DTMAX > 0.0))
        return;
    const double span = end_time - burial[1].time_s;
    const double steps = span / SYS_DTMAX;
    const double last = std::max(std::fabs(end_time), std::fabs(burial[1].time_s));
    // Both tests are negated so that a result that is not a number also fails. A span of 1e12 s
    // with steps of 100 s needs 1e10 steps, beyond INT_MAX. The second test catches lost
    // precision: near 1e17 neighbouring doubles lie 16 apart, so adding 1 s would leave the time
    // unchanged.
    if (!(steps <= static_cast<double>(INT_MAX)) || !(last + SYS_DTMAX > last))
        refuse(NBURIAL, sim_text::format("TIME [ %lg YRS ] NEEDS %lg STEPS OF SYS_DTMAX %lg YRS, MORE THAN %d",
                                         span / sec_year, steps, SYS_DTMAX / sec_year, INT_MAX));
}

// The choice holds for the whole table: one entry with a positive pf keeps the burial pressures
// everywhere, and without one all entries take the BC_P values for both pf and pfo. Only pf
// decides.
void tovubk::setup_patch_bc_p()
{
    if (NBURIAL < 1)
        return;
    bool any = false;
    for (int i = 1; i <= NBURIAL; ++i)
        if (burial[static_cast<std::size_t>(i)].pf > 0.0)
            any = true;
    if (!any) {
        for (int i = 1; i <= NBURIAL; ++i) {
            burial[static_cast<std::size_t>(i)].pf = BC_P_INLET;
            burial[static_cast<std::size_t>(i)].pfo = BC_P_OUTLET;
        }
        return;
    }
    say("\t##  WARNING : using both BC_P.. and BURIAL P.. conditions.\n");
    say("\t##    BURIAL P conditions will supercede BC_P.. settings.\n");
}

// Adapts the waters to the solutes present: it notes which entry constrains acetate, carbon,
// sodium and potassium, rewrites carbon when CO2 gas exists, and shifts isotope values. Where
// several entries fit, the last one is kept.
int tovubk::setup_data_water_special(std::istream &)
{
    // The solute of an entry's first term, or 0 for an entry without terms.
    auto first = [](const pt_water_species &entry) { return entry.nterms >= 1 ? entry.solute[1] : 0; };
    // A role of 0 means that the species is absent, and an entry without terms also yields 0.
    // Without the first test such an entry would match every absent species.
    auto is = [](int solute, int role) { return role != 0 && solute == role; };

    acetate_flag = false;
    // The acid and its ion are needed together; one without the other stops the run, while having
    // neither leaves acetate_flag false.
    if ((idaq_ach != 0) != (idaq_ac != 0))
        simulation_terminate("incomplete acetate reaction identification");
    if (idaq_ach != 0 && idaq_ac != 0) {
        acetate_flag = true;
        for (int n = 1; n <= NWATER; ++n) {
            pt_water &w = waters[static_cast<std::size_t>(n)];
            for (int e = 1; e <= w.nsp; ++e)
                if (is(first(w.species[e]), idaq_ach) || is(first(w.species[e]), idaq_ac))
                    w.acetate_entry = e;
        }
    }
    for (int n = 1; n <= NWATER; ++n) {
        pt_water &w = waters[static_cast<std::size_t>(n)];
        for (int e = 1; e <= w.nsp; ++e) {
            const int s = first(w.species[e]);
            if (is(s, idaq_co2g) || is(s, idaq_co2aq) || is(s, idaq_hco3) || is(s, idaq_co3))
                w.carbon_entry = e;
            if (is(s, idaq_na))
                w.sodium_entry = e;
            if (is(s, idaq_k))
                w.potassium_entry = e;
        }
    }
    co2g_flag = idaq_co2g != 0;
    if (co2g_flag)
        for (int n = 1; n <= NWATER; ++n) {
            pt_water &w = waters[static_cast<std::size_t>(n)];
            if (w.carbon_entry < 1)
                continue;
            // The carbon constraint becomes one on CO2 gas alone.
            pt_water_species &entry = w.species[w.carbon_entry];
            // The entry's value is kept and only its terms change. The arrays get two slots
            // because terms are numbered from 1.
            entry.nterms = 1;
            entry.solute.assign(2, idaq_co2g);
            entry.name.assign(2, solutes[static_cast<std::size_t>(idaq_co2g)].name);
            entry.coef.assign(2, 1.0);
        }
    for (int n = 1; n <= NWATER; ++n) {
        pt_water &w = waters[static_cast<std::size_t>(n)];
        for (int e = 1; e <= w.nsp; ++e) {
            const int s = first(w.species[e]);
            // The shifts are added to the stored values, so a second call on the same waters would
            // shift them again.
            if (is(s, idaq_o18))
                w.species[e].value += oxygen18_shift;
            if (is(s, idaq_c13))
                w.species[e].value += carbon13_shift;
        }
    }
    return 1;
}
