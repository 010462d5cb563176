// Status reports: a detailed report of a single cell, or a profile that sets two cells
// side by side; each also rewrites the status file and the snapshot.
#include "tovubk.h"

#include "sim_text.h"

#include <algorithm>
#include <cstdarg>
#include <sstream>

namespace {

// The test on d comes first so that a zero interval gives false instead of a division by zero. In
// output_status_std, a stat_pause_interval of 0 therefore never pauses the run.
bool multiple_of(int n, int d) { return d > 0 && n % d == 0; }

// The lines of one report, each one formatted print cut to the line's room.
class status_table
{
public:
    // The two limits work differently. room is only carried along for the check in status_file,
    // while width cuts each line as it is added. A width of 120 keeps at most 119 characters, and
    // width must be at least 1 because add subtracts one from it unsigned.
    status_table(std::size_t room, std::size_t width) : room_(room), width_(width) {}

    // The format attribute counts the hidden this pointer as argument 1, so fmt is 2 and the
    // values start at 3. With it the compiler checks every report line against its format string.
    void add(const char *fmt, ...) __attribute__((format(printf, 2, 3)))
    {
        va_list args;
        va_start(args, fmt);
        std::string line = sim_text::vformat(fmt, args);
        va_end(args);
        if (line.size() > width_ - 1)
            line.resize(width_ - 1);
        lines_.push_back(std::move(line));
    }
    std::size_t room() const { return room_; }
    const std::vector<std::string> &lines() const { return lines_; }

private:
    std::size_t room_;
    std::size_t width_;
    std::vector<std::string> lines_;
};

// Step length with its unit.
void step_display(double dt, double &value, const char *&unit)
{
    // Each limit belongs to the larger unit: 7200 s gives 2 hrs, 172800 s gives 2 days, and
    // exactly one sec_day already prints as 1 days rather than 24 hrs.
    if (dt < tovubk::sec_day) {
        value = dt / 3600.0;
        unit = "hrs";
    } else if (dt < tovubk::sec_year) {
        value = dt / tovubk::sec_day;
        unit = "days";
    } else {
        value = dt / tovubk::sec_year;
        unit = "yrs";
    }
}

} // namespace

// Picks the two cells of the profile and the boundary cell printed with them. A single column is
// compared from bottom index to top index; a wider grid is compared along one row at half height.
void tovubk::status_profile_cells(int nx, int nz, cell_ijk &a, cell_ijk &b, cell_ijk &layer)
{
    if (nx < 2) {
        a = {1, 1, 1};
        b = {1, 1, nz};
    } else {
        // Integer halves can reach 0, which is a boundary index here, so both are held at 1 or
        // more. A 10 by 20 grid gives (1, 10) and (5, 10); a 10 by 1 grid takes the full width and
        // gives (1, 1) and (10, 1).
        const int h = std::max(1, nz / 2);
        const int w = nz == 1 ? nx : std::max(1, nx / 2);
        a = {1, 1, h};
        b = {w, 1, h};
    }
    // Index 0 lies outside the grid proper: column 0 is the boundary layer of a grid with width,
    // row 0 that of a single column.
    layer = nx >= 2 ? cell_ijk{0, 1, 1} : cell_ijk{1, 1, 0};
}

// Decides whether this step reports at all, then runs report, optional pause and snapshot in that
// order. Steps that are not due return before changing any state, so a pending force_output stays
// set until a report honours it.
void tovubk::output_status_std()
{
    const std::time_t now = std::time(nullptr);
    const bool pause = stat_pause && multiple_of(step_count, stat_pause_interval);
    // The first step, a forced report, enough wall clock time since the last report, or a step
    // count multiple each suffice. pause is included so that the prompt below always follows a
    // fresh report.
    const bool due = step_count == 1 || force_output || now - stat_last_clock >= OUT_STAT_SEC ||
                     multiple_of(step_count, OUT_STAT_STEP) || pause;
    if (!due)
        return;
    // The clock restarts with every report, whatever caused it, so the timed reports count from
    // the latest one. force_output is cleared here and so buys one report only.
    stat_last_clock = now;
    force_output = false;
    // cell_at may return null here; output_status_one_grid takes that and falls back to the blank
    // cell.
    if (NX == 1 && NZ == 1)
        output_status_one_grid(cell_at(1, 1, 1));
    else
        output_status_profile();
    if (pause) {
        say("  Pausing between status output : ");
        get_cr();
    }
    if (output_enabled) {
        // Replaced whole: a kill or a failed write leaves the old snapshot or the new one.
        std::ostringstream snapshot;
        output_data_dout(snapshot);
        output_put(snapshot_path, snapshot.str(), false);
    }
}

// Prints the report and files it in the status file.
void tovubk::status_file(const std::vector<std::string> &lines, std::size_t room)
{
    // The room is checked only on the first steps and after a recovery. It counts calls of add,
    // not printed rows, and reaching it is already too many: a room of 60 accepts 59 lines.
    if ((step_count < 2 || recover) && lines.size() >= room) {
        say("\t##  STAT LOG ARRAY DIMENSION [ %d ] TOO SMALL\n", static_cast<int>(lines.size()));
        simulation_terminate("STAT LOG ARRAY DIMENSION TOO SMALL");
    }
    // The lines are joined first so that the check and the file both see the report as one text,
    // replaced in a single write.
    std::string whole;
    for (const std::string &line : lines)
        whole += line;
    // This runs before the first line is printed or the file is touched, so a refusal comes ahead
    // of both outputs.
    refuse_non_finite_output(whole, "STATUS REPORT");
    // Each line goes through "%s" because it is already formatted; a percent sign in a solute or
    // file name would otherwise be read as a new conversion.
    for (const std::string &line : lines)
        say("%s", line.c_str());
    if (output_enabled)
        output_put(stat_path, whole, false);
}

// Lets the reports read any position without null checks. Missing cells all share one blank_cell,
// built on first need for the position asked for then and reused for every later one, so a write
// through the returned reference would show up in all of them.
pt_cell &tovubk::cell_or_blank(int i, int j, int k)
{
    if (pt_cell *cell = cell_at(i, j, k))
        return *cell;
    if (!blank_cell)
        blank_cell = allocate_one_cell(i, j, k);
    return *blank_cell;
}

// Builds the full report of one cell. given may be null, in which case cell (1, 1, 1) is reported,
// or the blank cell if that does not exist either.
void tovubk::output_status_one_grid(pt_cell *given)
{
    pt_cell &cell = given ? *given : cell_or_blank(1, 1, 1);
    // The header's temperature comes from cell (1, 1, 1), even when the caller passes another cell
    // for the tables below.
    const pt_cell &origin = cell_or_blank(1, 1, 1);
    // An upper bound on the number of add calls, grown with the model's size: 2 solids, 3 solutes
    // and 4 elements give 6 + 6 + 8 + 40 = 60. Adding a table or more fixed lines means raising it
    // too.
    const std::size_t room = static_cast<std::size_t>(3 * NSOLID + 2 * NSOLUTE + 2 * NELEM + 40);
    status_table t(room, 160);

    double dt_value = 0.0;
    const char *dt_unit = "";
    step_display(time_step, dt_value, dt_unit);
    double total = 0.0;
    const char *total_unit = "";
    // The same unit steps as step_display, with a fourth range above a million years. The year and
    // million-year values are taken from their own fields instead of being divided out here.
    if (sim_time < sec_day) {
        total = sim_time / 3600.0;
        total_unit = "hrs";
    } else if (sim_time < sec_year) {
        total = sim_time / sec_day;
        total_unit = "days";
    } else if (sim_time < sec_myr) {
        total = sim_time_yrs;
        total_unit = "yrs";
    } else {
        total = sim_time_myr;
        total_unit = "my";
    }

    t.add("\n");
    t.add(" NT %d DT %12g %s %12g %s %12g yrs :", step_count, dt_value, dt_unit, total, total_unit, sim_time_yrs);
    t.add(" T %g (dT %g C)\n", origin.flow.temperature, origin.flow.temperature - origin.flow.temperature_prev);
    t.add(" SDB [ %s ] OUTPUT [ %s : %d ] GRID [ %s ] \n", sim_text::or_null(name_base),
          sim_text::or_null(output_name), output_count, sim_text::or_null(grid_file));
    t.add(" [ %s ] ON [ %s ] PID [ %d ] CLOCK %g CPU %g (hrs)\n", sim_text::or_null(program_name),
          sim_text::or_null(env_host), 0, clock_hours(), cpu_hours());
    t.add("\n");
    // Entries count from 1 and slot 0 is unused, so a cell must hold NSOLUTE + 1 slots to show
    // them all. The size test ends the table early for a cell with shorter lists, and the loops
    // below follow the same pattern.
    for (int s = 1; s <= NSOLUTE && s < static_cast<int>(cell.solute.size()); ++s) {
        const pt_cell_solute &c = cell.solute[s];
        t.add(" AQ %2d. %10s [ %10.4g m, %10.4g M ] a %10.4g d(cm) %10.4g D %g\n", s, solutes[s].name.c_str(),
              c.molal, c.molar, c.gamma, c.molal - c.molal_prev, c.diff_coef);
    }
    t.add("\n");
    // The rate is kept per second and multiplied by the seconds of a year for print; the total is
    // printed as stored.
    t.add(" d[H2O]/dt : %10.4lg (moles/yr), %10.4lg (total moles)\n", cell.h2o_evol_rate * sec_year,
          cell.h2o_evol_total);
    t.add(" CHARGE BALANCE : %10.4lg (molar); IONIC STRENGTH : %10.4lg (molar)\n", cell.charge_balance,
          cell.ionic_strength);
    t.add(" WATER DENSITY : mass %10.4lg (g/cc), molar %10.4lg (moles/cc), solutes %10.4lg\n", cell.wat.density,
          cell.wat.density_molar, cell.wat.mass_solute);
    if (OPT_SIMTYPE == simtype_batch_wcol) {
        // A default-made record stands in when there is no water column, so the two lines still
        // print and the number of lines stays the same.
        static const pt_watercolumn_property none;
        const pt_watercolumn_property &w = wcol ? *wcol : none;
        // The last value is a quantity per water volume; the test prints 0 for an empty column
        // instead of dividing by zero.
        t.add(" WATERCOLUMN : H %8.4g / %8.4g, V %8.4g, dz %8.4g, evap %8.4g, cr %8.4g \n", w.height, w.height_init,
              w.volume_water, w.volume_change, w.evap_rate, w.volume_water != 0.0 ? w.cr_quantity / w.volume_water : 0.0);
        t.add("         SED : V %8.4g, dV %8.4g, Z %8.4g\n", w.volume_sediment,
              w.volume_sediment - w.volume_sediment_prev, w.sed_thickness);
    }
    t.add("\n");
    for (int r = 1; r <= NRXN_KIN && r < static_cast<int>(cell.rxn_kin.size()); ++r) {
        const pt_cell_rxn &c = cell.rxn_kin[r];
        const double rm = r < static_cast<int>(cell.solid.size()) ? cell.solid[r].rm : 0.0;
        t.add(" RS %2d. %15s K %10.4g kadj %6.2g kd %10.2g rm %10.4g sat %10.4g\n", r, rxn_kin[r].name.c_str(),
              c.rate_const, rxn_kin[r].rateadj, c.kd, rm, c.saturation);
    }
    t.add("\n");
    t.add("\tporosity %8.3g : perm %10.3g (md)\n", cell.sed.porosity, cell.sed.permeability);
    for (int m = 1; m <= NSOLID && m < static_cast<int>(cell.solid.size()); ++m) {
        const pt_solids_property &c = cell.solid[m];
        // The mol column is a change, not a stock: the volume gained since the previous value
        // times the molar density. A gain of 0.002 cm3 at 0.04 mol/cm3 prints 8e-05, and a
        // dissolving solid prints a negative number.
        t.add(" S  %2d. %15s M/V %10.4g Vf %10.4g mol %10.4g : ND %10.4g L %10.4g\n", m, solids[m].name.c_str(),
              c.volume, c.volume_fraction, (c.volume - c.volume_prev) * solids[m].dmolar, c.number_density, c.length);
    }
    t.add("\n");
    // Gives the name of the host solid, or an empty text for an index outside 1 to NSOLID. The
    // pointer leads into the solids table and is used at once, so nothing is copied.
    auto bound_solid = [this](int solid) {
        return solid >= 1 && solid <= NSOLID ? solids[solid].name.c_str() : "";
    };
    if (NTRELEM > 0) {
        t.add(" Fractionation, trace elements -- : stoich. current (layer, grain avg.)\n");
        for (int n = 1; n <= NTRELEM && n < static_cast<int>(cell.trelem.size()); ++n)
            t.add(" %2d. %18s %2s : %10.4g (%10.4g, %10.4g)\n", n, bound_solid(trelems[n].solid),
                  trelems[n].trace_name.c_str(), cell.trelem[n].current, cell.trelem[n].layer_avg,
                  cell.trelem[n].grain_avg);
    }
    if (NISOTOPE > 0) {
        t.add(" Fractionation, isotopes -------- : stoich. current (layer, grain avg.)\n");
        for (int n = 1; n <= NISOTOPE && n < static_cast<int>(cell.isotope.size()); ++n)
            t.add(" %2d. %18s %2s : %10.4g (%10.4g, %10.4g)\n", n, bound_solid(isotopes[n].solid),
                  isotopes[n].isotope_name.c_str(), cell.isotope[n].current, cell.isotope[n].layer_avg,
                  cell.isotope[n].grain_avg);
    }
    t.add(" elem. moles de/dt total [ matrix, pore water ] (/cc)  net quantity : total  matrix  pore water\n");
    for (int e = 1; e <= NELEM && e < static_cast<int>(cell.elem.size()); ++e) {
        const pt_cell_element &c = cell.elem[e];
        // The first three numbers are plain differences from the stored previous values, and the
        // step length does not enter them. The last three are the present stocks, so a rise in
        // total should equal the sum of the matrix and water changes.
        t.add(" %2d. %3s : %12.4g [ %12.4g %12.4g ] E %12.4g m %12.4g p %12.4g\n", e, elements[e].name.c_str(),
              c.moles_total - c.moles_total_prev, c.moles_matrix - c.moles_matrix_prev,
              c.moles_water - c.moles_water_prev, c.moles_total, c.moles_matrix, c.moles_water);
    }
    t.add("\n");
    status_file(t.lines(), t.room());
}

// Sets two cells side by side, with the boundary layer between the tables. Any of the cells may be
// missing, so all are fetched through cell_or_blank and the rows read through helpers that
// tolerate short lists.
void tovubk::output_status_profile()
{
    cell_ijk ia, ib, il;
    status_profile_cells(NX, NZ, ia, ib, il);
    const pt_cell &a = cell_or_blank(ia.i, ia.j, ia.k);
    const pt_cell &b = cell_or_blank(ib.i, ib.j, ib.k);
    const pt_cell &layer = cell_or_blank(il.i, il.j, il.k);
    const pt_cell &origin = cell_or_blank(1, 1, 1);
    // Counts add calls, not printed rows. The solute table takes NSOLUTE of them, and each set of
    // boundary rows takes another NSOLUTE, because every concentration is added on its own.
    const std::size_t room = static_cast<std::size_t>(4 * NSOLUTE + 2 * NELEM + 3 * NSOLID + 20);
    status_table t(room, 120);

    double dt_value = 0.0;
    const char *dt_unit = "";
    step_display(time_step, dt_value, dt_unit);
    double total = 0.0;
    const char *total_unit = "";
    // There is no hour range here, unlike the single-cell report: six hours print as 0.25 days,
    // and from one day on the total is given in years.
    if (sim_time < sec_day) {
        total = sim_time / sec_day;
        total_unit = "days";
    } else if (sim_time < sec_myr) {
        total = sim_time_yrs;
        total_unit = "yrs";
    } else {
        total = sim_time_myr;
        total_unit = "my";
    }
    // Returns a zero-state entry for an index past the cell's list. none must be static because
    // the lambda hands out a reference to it, which would dangle if it were a local; the next two
    // helpers work the same way.
    auto solute_of = [](const pt_cell &c, int s) -> const pt_cell_solute & {
        static const pt_cell_solute none;
        return s < static_cast<int>(c.solute.size()) ? c.solute[s] : none;
    };
    auto rxn_of = [](const pt_cell &c, int r) -> const pt_cell_rxn & {
        static const pt_cell_rxn none;
        return r < static_cast<int>(c.rxn_kin.size()) ? c.rxn_kin[r] : none;
    };
    auto solid_of = [](const pt_cell &c, int m) -> const pt_solids_property & {
        static const pt_solids_property none;
        return m < static_cast<int>(c.solid.size()) ? c.solid[m] : none;
    };

    t.add("\n");
    t.add(" NT %d DT %g %s %g %s %g yrs :", step_count, dt_value, dt_unit, total, total_unit, sim_time_yrs);
    // z is held in centimetres, so 0.01 turns it into metres.
    t.add(" T %g (dT %g) (C) z %g (m) dz/dt %g (m/my)\n", origin.flow.temperature,
          origin.flow.temperature - origin.flow.temperature_prev, origin.z * 0.01, origin.burial_rate_m_my);
    t.add(" SDB [ %s ] OUTPUT [ %s : %d ] GRID [ %s ]\n", sim_text::or_null(name_base),
          sim_text::or_null(output_name), output_count, sim_text::or_null(grid_file));
    t.add(" [ %s ] ON [ %s ] PID [ %d ] CLOCK %g CPU %g (hrs)\n", sim_text::or_null(program_name),
          sim_text::or_null(env_host), 0, clock_hours(), cpu_hours());
    t.add("\n");
    t.add(" AQ [ (%d, %d) [ %g, %g ] -- (%d, %d) [ %g, %g ] : concn (M, m), D\n", ia.i, ia.k, a.x, a.z, ib.i, ib.k,
          b.x, b.z);
    for (int s = 1; s <= NSOLUTE; ++s) {
        const pt_cell_solute &sa = solute_of(a, s), &sb = solute_of(b, s);
        t.add(" %2d. %18s : %10.2g (%10.2g), %10.2g -- %10.2g (%10.2g), %10.2g\n", s, solutes[s].name.c_str(),
              sa.molar, sa.molal, sa.diff_coef, sb.molar, sb.molal, sb.diff_coef);
    }
    auto boundary_rows = [&](const pt_cell &c) {
        // A line break goes before entries 1, 6, 11 and so on, which gives five concentrations to
        // a printed row. The first break also ends the heading that the caller added without one.
        for (int s = 1; s <= NSOLUTE; ++s)
            t.add("%s %2d.[ %10.3g ]", (s - 1) % 5 == 0 ? "\n   " : "", s, solute_of(c, s).molar);
        t.add("\n");
    };
    t.add(" C BCLAYER [ %d, %d ] : LEFT", il.i, il.k);
    boundary_rows(layer);
    // The row above the grid has index NZ + 1 and is reported only when top_cursor is set.
    if (top_cursor > 0) {
        t.add(" C BCLAYER [ %d, %d ] : TOP", 1, NZ + 1);
        boundary_rows(cell_or_blank(1, 1, NZ + 1));
    }
    t.add(" d[H2O]/dt (moles/yr, total moles) :   %10.4g, %10.4g --              %10.2g, %10.2g\n",
          a.h2o_evol_rate * sec_year, a.h2o_evol_total, b.h2o_evol_rate * sec_year, b.h2o_evol_total);
    t.add(" CHARGE BALANCE / IONIC STRENGTH (M) : %10.4g, %10.4g --              %10.2g, %10.2g\n",
          a.charge_balance, a.ionic_strength, b.charge_balance, b.ionic_strength);
    t.add(" WATER DENSITY (mass, molar; cgs)  :   %10.4g, %10.4g --              %10.2g, %10.2g\n", a.wat.density,
          a.wat.density_molar, b.wat.density, b.wat.density_molar);
    t.add(" RXN ------------------ : R(f) and R(empr), sat. (-)R = ppctn.\n");
    for (int r = 1; r <= NRXN_KIN; ++r) {
        const pt_cell_rxn &ra = rxn_of(a, r), &rb = rxn_of(b, r);
        t.add(" %2d. %18s : %10.2g, %10.2g (%10.4g) -- %10.2g, %10.2g (%10.4g)\n", r, rxn_kin[r].name.c_str(),
              ra.rate_ff, ra.rate_empr, ra.saturation, rb.rate_ff, rb.rate_empr, rb.saturation);
    }
    t.add(" V (cm/yr) -------------- x %8.2g, z %8.2g, pv %8.2g -- x %8.2g, z %8.2g, pv %8.2g\n",
          a.flow.vx * sec_year, a.flow.vz * sec_year, a.flow.pv, b.flow.vx * sec_year, b.flow.vz * sec_year,
          b.flow.pv);
    t.add(" MIN : ---- POR. %10.4g (D %9.3g) PERM (md) %9.3g -- %10.4g (D %9.3g) %9.3g\n", a.sed.porosity,
          a.sed.porosity_rate, a.sed.permeability, b.sed.porosity, b.sed.porosity_rate, b.sed.permeability);
    for (int m = 1; m <= NSOLID; ++m) {
        const pt_solids_property &ma = solid_of(a, m), &mb = solid_of(b, m);
        t.add(" %2d. %18s : %10.2g (%10.2g) L %9.2g -- %10.2g (%10.2g) L %9.2g\n", m, solids[m].name.c_str(),
              ma.volume, ma.mineral_rate, ma.l_value, mb.volume, mb.mineral_rate, mb.l_value);
        // The set rows are printed for the first cell only, and only when it has at least two
        // sets, since a single set would repeat the row above. The brackets hold the change since
        // the previous value.
        if (ma.nset >= 2)
            for (int d = 1; d <= ma.nset && d < static_cast<int>(ma.set.size()); ++d) {
                const pt_grain_set &g = ma.set[d];
                t.add("\tset %d. vf %10.2g (%10.2g), L %10.2g (%10.2g)\n", d, g.volume_fraction,
                      g.volume_fraction - g.volume_fraction_prev, g.length, g.length - g.length_prev);
            }
    }
    if (NFRAC_SOLID > 0) {
        t.add(" Minerals subject to fractionation : grain geometry data\n");
        auto geometry = [&](const pt_cell &c, int m) {
            const pt_solids_property &p = solid_of(c, m);
            // Sets count from 1, so a list needs two slots before set 1 exists. Without it, or
            // with nlayer outside the layer list, the row shows a default geometry.
            if (p.set.size() < 2)
                return pt_grain_geometry{};
            const pt_grain_set &g = p.set[1];
            return g.nlayer >= 0 && g.nlayer < static_cast<int>(g.layers.size()) ? g.layers[g.nlayer]
                                                                                  : pt_grain_geometry{};
        };
        for (int f = 1; f <= NFRAC_SOLID && f < static_cast<int>(frac_solids.size()); ++f) {
            // frac_solids holds solid numbers, so f counts the fractionating minerals and m points
            // into the solids table. Entries outside the table are passed over.
            const int m = frac_solids[f];
            if (m < 1 || m > NSOLID)
                continue;
            const pt_grain_geometry ga = geometry(a, m), gb = geometry(b, m);
            t.add(" %2d. %18s : R %9.3g %9.3g  d(%9.3g) -- R %9.3g %9.3g  d(%9.3g)\n", m, solids[m].name.c_str(),
                  ga.r1, ga.r2, ga.r2 - ga.r1, gb.r1, gb.r2, gb.r2 - gb.r1);
        }
    }
    // One body serves trace elements and isotopes. The pointer to member selects which list of the
    // cell is read, and the two callables supply the host solid and the name, which live in
    // different tables.
    auto fraction_rows = [&](const std::vector<pt_cell_fractionation> pt_cell::*list, int count, auto solid_of_entry,
                             auto word_of_entry) {
        static const pt_cell_fractionation none;
        for (int n = 1; n <= count; ++n) {
            const pt_cell_fractionation &fa = n < static_cast<int>((a.*list).size()) ? (a.*list)[n] : none;
            const pt_cell_fractionation &fb = n < static_cast<int>((b.*list).size()) ? (b.*list)[n] : none;
            const int m = solid_of_entry(n);
            t.add(" %2d. %18s %2s L %3d %8.2g (%8.2g, %8.2g)  L %3d %8.2g (%8.2g, %8.2g)\n", n,
                  m >= 1 && m <= NSOLID ? solids[m].name.c_str() : "", word_of_entry(n), fa.nlayer, fa.current,
                  fa.layer_avg, fa.grain_avg, fb.nlayer, fb.current, fb.layer_avg, fb.grain_avg);
        }
    };
    if (NTRELEM > 0) {
        t.add(" Fractionation, trace elements -- : stoich. current (layer, grain avg.)\n");
        fraction_rows(&pt_cell::trelem, NTRELEM, [this](int n) { return trelems[n].solid; },
                      [this](int n) { return trelems[n].trace_name.c_str(); });
    }
    if (NISOTOPE > 0) {
        t.add(" Fractionation, isotopes -------- : stoich. current (layer, grain avg.)\n");
        fraction_rows(&pt_cell::isotope, NISOTOPE, [this](int n) { return isotopes[n].solid; },
                      [this](int n) { return isotopes[n].isotope_name.c_str(); });
    }
    status_file(t.lines(), t.room());
}

// Prints the balance terms of one cell straight to the output; unlike the two reports above it
// neither builds a table nor rewrites the status file.
void tovubk::output_status_conservation_eqn()
{
    // Samples a point 30 percent across and halfway up: a 10 by 20 grid gives (3, 10). The lower
    // limit of 1 keeps small grids off the boundary index 0.
    const int i = std::max(1, sim_text::whole(NX * 0.3));
    const int k = std::max(1, sim_text::whole(NZ * 0.5));
    const pt_cell &cell = cell_or_blank(i, 1, k);
    say(" ( %3d, %3d) --------------------\n", i, k);
    say("  elem.  de/dt total [ matrix, pore water ] (/cc)   terms : diffusive, advective, reaction (/liter)\n");
    for (int e = 1; e <= NELEM && e < static_cast<int>(cell.elem.size()); ++e) {
        const pt_cell_element &c = cell.elem[e];
        // The three term lists are separate vectors that may be shorter than the element list, so
        // each is checked on its own and a missing term prints as 0.
        const auto term = [&](const std::vector<double> &v) {
            return e < static_cast<int>(v.size()) ? v[e] : 0.0;
        };
        say("  %2d. %3s : %12.4g [ %12.4g %12.4g ] D %12.4g v %12.4g r %12.4g\n", e, elements[e].name.c_str(),
            c.moles_total - c.moles_total_prev, c.moles_matrix - c.moles_matrix_prev,
            c.moles_water - c.moles_water_prev, term(cell.eqn_diffusive), term(cell.eqn_advective),
            term(cell.eqn_reaction));
    }
    say("\n");
}
