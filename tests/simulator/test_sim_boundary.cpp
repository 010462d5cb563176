// Boundary conditions of a pass: the step rule, the schedules of boundary waters, the
// burial history and its inlet water, the water-column history and evaporation, the
// flow limit and burial of a spatial run, the waters written into the boundary cells,
// and the commit of a pass.
#include "tovu_test.h"

#include "model_generator.h"
#include "run_folder.h"
#include "sim_fixture.h"

#include <cmath>
#include <memory>

using sim_fixture::quiet_sim;
using sim_fixture::replaced;
using sim_fixture::text;

namespace {

constexpr double year = tovubk::sec_year;

// The batch fixture with a second water and a burial history that switches to it at
// half a year.
std::string two_waters()
{
    return replaced(text("quartz_batch.sdb"),
                    {{"  NDATA 1\n  ID 0 pure_water :\n", "  NDATA 2\n  ID 0 pure_water :\n  ID 0 rain :\n"},
                     {"LITHOLOGY_LIST", "DATA_WATER\n  NAME rain\n  SEGMENT_COMPOSITION\n    NSP 3\n"
                                        "    SP 1 1.0 sio2aq C 1e-7\n    SP 1 1.0 h+ C 1e-6\n    SP 1 1.0 h2o C 1.0\n"
                                        "  END\nLITHOLOGY_LIST"},
                     {"  NSP 2\n  SUBS 0 TC 25 DEPTH 0 WATER 1 :\n",
                      "  NSP 3\n  SUBS 0 TC 25 DEPTH 0 WATER 1 :\n  SUBS 0.5 TC 25 DEPTH 0 WATER 2 :\n"},
                     {"  SUBS 1 TC 25 DEPTH 0 WATER 1 :\n", "  SUBS 1 TC 25 DEPTH 0 WATER 2 :\n"}});
}

// Ends a pass as the time loop does after a successful one.
void advance(tovubk &s, double dt)
{
    ++s.step_count;
    s.time_step = dt;
    s.sim_time += dt;
}

// Scheduled waters of a list, by their start times in years.
struct schedule
{
    std::vector<std::unique_ptr<pt_water>> waters;
    void fill(std::vector<pt_water *> &list, int &count, const std::vector<double> &starts)
    {
        list.assign(1, nullptr);
        for (double t : starts) {
            waters.push_back(std::make_unique<pt_water>());
            waters.back()->wtime_s = t * year;
            list.push_back(waters.back().get());
        }
        count = static_cast<int>(starts.size());
    }
};

} // namespace

class test_sim_boundary : public QObject
{
    Q_OBJECT

private slots:
    void step_rule_data();
    void step_rule();
    void scheduled_waters();
    void burial_history_switches_the_inlet_water();
    void inlet_water_misplaced();
    void water_column_history_and_evaporation_data();
    void water_column_history_and_evaporation();
    void flow_limit_and_burial();
    void boundary_waters_of_a_horizontal_column();
    void boundary_waters_of_a_vertical_column();
    void commit_of_a_pass();
    void writes_into_model_cells_are_booked_data();
    void writes_into_model_cells_are_booked();
    void row_of_one_cell_passes_its_inlet_water_data();
    void row_of_one_cell_passes_its_inlet_water();
    void imposed_water_far_from_its_solids_data();
    void imposed_water_far_from_its_solids();
};

void test_sim_boundary::step_rule_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<double>("dt");
    QTest::addColumn<double>("now");
    QTest::addColumn<double>("expected");
    // quartz_batch: the run ends at one year; SYS_DTMAX is 10 years by default.
    QTest::newRow("a success grows the step") << 1 << 0.01 << 0.0 << 0.0125;
    QTest::newRow("a failure shrinks it") << 0 << 0.01 << 0.0 << 0.0085;
    QTest::newRow("any status but 0 is a success") << 2 << 0.01 << 0.0 << 0.0125;
    QTest::newRow("no step passes the end") << 1 << 0.4 << 0.7 << 0.3;
    QTest::newRow("at the end the step is 0") << 1 << 0.4 << 1.0 << 0.0;
}

void test_sim_boundary::step_rule()
{
    QFETCH(int, status);
    QFETCH(double, dt);
    QFETCH(double, now);
    QFETCH(double, expected);
    quiet_sim q;
    QCOMPARE(q.set_up(text("quartz_batch.sdb")), std::string());
    q.sim.sim_time = now * year;
    q.sim.inlet_water_changed = true;
    QCOMPARE(q.sim.update_boundary_conditions(status, dt * year) / year + 1.0, expected + 1.0);
    QVERIFY(!q.sim.inlet_water_changed);
    // SYS_DTMAX caps every step.
    q.sim.SYS_DTMAX = 0.002 * year;
    q.sim.sim_time = 0.0;
    QCOMPARE(q.sim.update_boundary_conditions(1, 0.01 * year), 0.002 * year);
}

void test_sim_boundary::scheduled_waters()
{
    quiet_sim q;
    QCOMPARE(q.set_up(text("tracer_column.sdb")), std::string());
    tovubk &s = q.sim;
    schedule outlet, top;
    // A water from time 0 is active in the first pass without shortening it; two waters
    // due in one step come one pass after the other, each cutting its pass at its start.
    outlet.fill(s.waters_outlet, s.NWATER_OUTLET, {0.0, 0.03, 0.031});
    top.fill(s.waters_top, s.NWATER_TOP, {0.5});
    s.SYS_DTTOL = 1e9; // no flow limit here

    double dt = s.update_boundary_conditions(1, 0.016 * year);
    QCOMPARE(dt, 0.02 * year);
    QCOMPARE(s.outlet_cursor, 1);
    QVERIFY(outlet.waters[0]->activated[0]);
    QCOMPARE(s.top_cursor, 0);
    advance(s, dt);

    dt = s.update_boundary_conditions(1, dt);
    QCOMPARE(s.outlet_cursor, 2);
    QVERIFY(outlet.waters[1]->activated[0]);
    QVERIFY(!outlet.waters[2]->activated[0]);
    QCOMPARE(dt / year + 1.0, 0.01 + 1.0); // cut at the second water's start
    advance(s, dt);
    dt = s.update_boundary_conditions(1, dt);
    QCOMPARE(s.outlet_cursor, 3);
    QCOMPARE(dt / year + 1.0, 0.001 + 1.0); // and the third's, one pass later
    QVERIFY(outlet.waters[2]->activated[0]);
    QVERIFY(!outlet.waters[2]->activated[1] && !outlet.waters[2]->activated[2]); // one flag per schedule

    // The top water cuts the pass that reaches it.
    s.sim_time = 0.45 * year;
    dt = s.update_boundary_conditions(1, 0.1 * year);
    QCOMPARE(dt / year + 1.0, 0.05 + 1.0);
    QCOMPARE(s.top_cursor, 1);
    QVERIFY(top.waters[0]->activated[1]);
}

void test_sim_boundary::burial_history_switches_the_inlet_water()
{
    for (int steps_before : {1, 2}) {
        quiet_sim q;
        QCOMPARE(q.set_up(two_waters()), std::string());
        tovubk &s = q.sim;
        QCOMPARE(s.NWATER_INLET, 2);
        s.step_count = steps_before - 1;
        double dt = s.update_boundary_conditions(1, 0.3 * year);
        QCOMPARE(dt / year, 0.375);
        advance(s, dt);
        QVERIFY(!s.force_output);
        // The step that would pass the entry at half a year ends there.
        dt = s.update_boundary_conditions(1, dt);
        QCOMPARE(dt / year + 1.0, 0.125 + 1.0);
        // From step 2 on the shortened pass forces its output.
        QCOMPARE(s.force_output, s.step_count >= 2);
        QCOMPARE(s.inlet_water_pos, 1);
        advance(s, dt);
        QCOMPARE(s.sim_time, 0.5 * year);

        // The next pass takes the entry's water as the inlet water.
        dt = s.update_boundary_conditions(1, dt);
        QCOMPARE(s.burial_cursor, 2);
        QCOMPARE(s.inlet_water_id, 2);
        QCOMPARE(s.inlet_water_pos, 2);
        QVERIFY(s.inlet_water_changed);
        QCOMPARE(s.inlet_water()->name, std::string("rain"));
        advance(s, dt);
        s.update_boundary_conditions(1, dt);
        QVERIFY(!s.inlet_water_changed); // for one pass only
    }
}

void test_sim_boundary::inlet_water_misplaced()
{
    quiet_sim q;
    QCOMPARE(q.set_up(two_waters()), std::string());
    q.sim.burial[2].water = 3;
    q.sim.sim_time = q.sim.burial[2].time_s;
    const std::string stop = q.stop_of([](tovubk &s) { s.update_boundary_conditions(1, 0.01 * year); });
    QCOMPARE(stop, std::string("INLET WATER MISPLACED"));
    QVERIFY(q.printed("####  ERR : inlet water 3 misplaced\n"));
}

void test_sim_boundary::water_column_history_and_evaporation_data()
{
    QTest::addColumn<QString>("history");
    QTest::addColumn<double>("now");
    QTest::addColumn<double>("dt");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<double>("evap");
    // Evaporation in cm per year; the history in years.
    QTest::newRow("no evaporation") << "WCOL 0 EVAP 0 :\n  WCOL 1 EVAP 0 :" << 0.0 << 0.1 << 0.125 << 1 << 0.0;
    QTest::newRow("constant evaporation") << "WCOL 0 EVAP 2 :\n  WCOL 1 EVAP 2 :" << 0.0 << 0.1 << 0.125 << 1 << 2.0;
    QTest::newRow("interpolated at the end of the step")
        << "WCOL 0 EVAP 0 :\n  WCOL 1 EVAP 4 :" << 0.0 << 0.4 << 0.5 << 1 << 2.0;
    QTest::newRow("a step stops at the next entry")
        << "WCOL 0 EVAP 1 :\n  WCOL 0.3 EVAP 1 :\n  WCOL 1 EVAP 3 :" << 0.1 << 0.4 << 0.2 << 2 << 1.0;
    QTest::newRow("after the last entry")
        << "WCOL 0 EVAP 1 :\n  WCOL 0.3 EVAP 5 :" << 0.5 << 0.1 << 0.125 << 2 << 5.0;
    QTest::newRow("no step evaporates more than the column holds")
        << "WCOL 0 EVAP 600 :\n  WCOL 1 EVAP 600 :" << 0.0 << 0.4 << -1.0 << 1 << 600.0;
}

void test_sim_boundary::water_column_history_and_evaporation()
{
    QFETCH(QString, history);
    QFETCH(double, now);
    QFETCH(double, dt);
    QFETCH(double, step);
    QFETCH(int, cursor);
    QFETCH(double, evap);
    const int entries = static_cast<int>(history.count("WCOL"));
    const std::string sdb = replaced(text("quartz_wcol.sdb"),
                                     {{"  NSP 2\n  UNIT YRS\n  WCOL 0 EVAP 0.01 :\n  WCOL 1 EVAP 0.01 :\n",
                                       "  NSP " + std::to_string(entries) + "\n  UNIT YRS\n  " + history.toStdString() +
                                           "\n"}});
    quiet_sim q;
    QCOMPARE(q.set_up(sdb), std::string());
    tovubk &s = q.sim;
    s.sim_time = now * year;
    const double got = s.update_boundary_conditions(1, dt * year);
    const pt_watercolumn_property &w = *s.wcol;
    const double e = evap / year; // cm/s
    if (step < 0.0) {
        QCOMPARE(got, w.volume_water / e); // the time to evaporate the column's water
    } else {
        QCOMPARE(got / year + 1.0, step + 1.0);
    }
    QCOMPARE(s.wcol_cursor, cursor);
    QCOMPARE(w.evap_rate * year + 1.0, -evap + 1.0);
    QCOMPARE(w.influx_rate, 0.0);
    QCOMPARE(w.efflux_rate, 0.0);
    // The column's change is that of the step before evaporation shortens it.
    QCOMPARE(w.volume_change * 1e6 + 1.0, -e * (step < 0.0 ? 1.25 * dt : step) * year * 1e6 + 1.0);
    // The water left concentrates what it holds.
    const double held = w.mass_h2o_prev + w.mass_solute_prev;
    QCOMPARE(w.conc_factor, held / (held - got * e * s.batch_cell->wat.density));
    if (evap == 0.0)
        QCOMPARE(w.conc_factor, 1.0);
}

void test_sim_boundary::flow_limit_and_burial()
{
    quiet_sim q;
    const std::string sdb = replaced(text("tracer_column.sdb"),
                                     {{"  SUBS 1 TC 25 DEPTH 0 FLUX 1 WATER 1 :", "  SUBS 1 TC 25 DEPTH 10 FLUX 1 WATER 1 :"}});
    QCOMPARE(q.set_up(sdb), std::string());
    tovubk &s = q.sim;
    for (int i = 0; i <= s.NX + 1; ++i)
        if (pt_cell *c = s.cell_at(i, 1, 1))
            c->flow.vx = 0.0;
    s.SYS_DTTOL = 2.0;
    // Only a positive face velocity limits the step: at most SYS_DTTOL cells a step.
    s.cell_at(7, 1, 1)->flow.vx = -1e-3;
    QCOMPARE(s.update_boundary_conditions_nD(1e6), 1e6);
    s.cell_at(5, 1, 1)->flow.vx = 1e-3;
    s.cell_at(9, 1, 1)->flow.vx = 2e-4;
    const double dx = s.cell_at(6, 1, 1)->x - s.cell_at(5, 1, 1)->x;
    QCOMPARE(s.update_boundary_conditions_nD(1e6), 2.0 * dx / 1e-3);
    // The last cell has no neighbour ahead of it.
    s.cell_at(5, 1, 1)->flow.vx = s.cell_at(9, 1, 1)->flow.vx = 0.0;
    s.cell_at(s.NX, 1, 1)->flow.vx = 1.0;
    QCOMPARE(s.update_boundary_conditions_nD(1e6), 1e6);

    // Every column sinks at the entry's rate, the boundary row with it.
    const double r = s.burial[1].burial_rate;
    QCOMPARE(r, 10.0 * 100.0 / year);
    const double before = s.cell_at(3, 1, 1)->burial_depth;
    s.update_boundary_conditions_nD(1000.0);
    for (int k = 0; k <= s.NZ; ++k)
        if (const pt_cell *c = s.cell_at(3, 1, k)) {
            QCOMPARE(c->burial_rate, r);
            QCOMPARE(c->burial_rate_m_my, 0.01 * r * tovubk::sec_myr);
            QCOMPARE(c->geotherm_c_km, 1e5 * s.burial[1].geotherm);
        }
    QCOMPARE(s.cell_at(3, 1, 1)->burial_depth - before, r * 1000.0);
    QCOMPARE(s.cell_at(3, 1, 1)->burial_depth_2, s.cell_at(3, 1, 1)->burial_depth);
}

void test_sim_boundary::boundary_waters_of_a_horizontal_column()
{
    quiet_sim q;
    QCOMPARE(q.set_up(text("tracer_column.sdb")), std::string());
    tovubk &s = q.sim;
    const int tr = s.index_solute("tr");
    const int h = s.index_solute("h+");
    pt_water &inlet = *s.waters_inlet[1];
    inlet.conc[tr] = 7e-3;
    s.cell_at(1, 1, 1)->solute[tr].molar = 3e-3;
    s.cell_at(1, 1, 1)->solute[h].molar = 4e-7;
    pt_cell &boundary = *s.cell_at(0, 1, 1);

    // Every solute fixed (OPT_BCINLET 1): the boundary takes the inlet water.
    s.update_boundary_conditions_water();
    QCOMPARE(boundary.solute[tr].molar, 7e-3);

    // Only h+ fixed: the tracer follows the first cell, h+ keeps its boundary value.
    s.OPT_BCINLET = 0;
    s.bcinlet_fixed = {"", "h+"};
    s.NBCINLET_FIXED = 1;
    s.setup_bcinlet_fixed();
    QVERIFY(q.printed("\t >  OPT_BCINLET_FIXED item [ h+ ] set as 'fixed'.\n"));
    boundary.solute[h].molar = 1e-7;
    s.update_boundary_conditions_water();
    QCOMPARE(boundary.solute[tr].molar, 3e-3);
    QCOMPARE(boundary.solute[h].molar, 1e-7);

    // An imposed water sets both values before the refresh; an outlet water imposed on
    // the last column and a top water on the row above it.
    inlet.impose = true;
    boundary.solute[h].molar_prev = 0.0;
    s.update_boundary_conditions_water();
    QCOMPARE(boundary.solute[h].molar_prev, inlet.conc[h]);
    QCOMPARE(boundary.solute[tr].molar_prev, 7e-3);
    QCOMPARE(boundary.solute[tr].molar, 3e-3); // then follows the first cell again

    // Fixed concentrations: with only CBC_FE2_OUTLET set, fe++ of the last column alone
    // (the tracer and h+ stand in for fe++ and o2aq).
    s.idaq_fe2 = tr;
    s.idaq_o2 = h;
    s.CBC_CONFIG = 1;
    s.CBC_FE2_OUTLET = 1e-3;
    pt_cell &last = *s.cell_at(s.NX, 1, 1);
    const double o2 = last.solute[h].molar;
    const double first = s.cell_at(1, 1, 1)->solute[tr].molar;
    s.update_boundary_conditions_water();
    QCOMPARE(last.solute[tr].molar, 1e-3);
    QCOMPARE(last.solute[tr].molar_prev, 1e-3);
    QCOMPARE(last.solute[h].molar, o2);
    QCOMPARE(s.cell_at(1, 1, 1)->solute[tr].molar, first);

    // An orientation that is neither ends the run.
    s.OPT_DIR1D = 2;
    QCOMPARE(q.stop_of([](tovubk &t) { t.update_boundary_conditions_water(); }),
             std::string("WATER BC OPT_ORIENTATION NOT VERTICAL OR HORIZONTAL"));
    QVERIFY(q.printed("\t####  WATER BC OPT_ORIENTATION NOT VERTICAL OR HORIZONTAL"));
}

void test_sim_boundary::boundary_waters_of_a_vertical_column()
{
    quiet_sim q;
    QCOMPARE(q.set_up(text("quartz_column.sdb")), std::string());
    tovubk &s = q.sim;
    const int si = s.index_solute("sio2aq");
    schedule outlet, top;
    outlet.fill(s.waters_outlet, s.NWATER_OUTLET, {0.0});
    top.fill(s.waters_top, s.NWATER_TOP, {0.0});
    for (auto *w : {outlet.waters[0].get(), top.waters[0].get()}) {
        *w = *s.waters_inlet[1];
        w->wtime_s = 0.0;
        w->impose = true;
        w->conc[si] = 5e-3;
    }
    s.update_boundary_conditions(1, 0.01 * year);
    QCOMPARE(s.outlet_cursor, 1);
    QCOMPARE(s.top_cursor, 1);
    const double above = s.cell_at(1, 1, s.NZ + 1) ? s.cell_at(1, 1, s.NZ + 1)->solute[si].molar : -1.0;
    s.update_boundary_conditions_water();
    // The outlet water reaches the last cell of the column; the top water nothing.
    QCOMPARE(s.cell_at(1, 1, s.NZ)->solute[si].molar, 5e-3);
    QCOMPARE(s.cell_at(1, 1, s.NZ)->solute[si].molar_prev, 5e-3);
    if (const pt_cell *c = s.cell_at(1, 1, s.NZ + 1))
        QCOMPARE(c->solute[si].molar, above);
    // The inlet below the column holds the inlet water (every solute fixed).
    QCOMPARE(s.cell_at(1, 1, 0)->solute[si].molar, s.waters_inlet[1]->conc[si]);
}

void test_sim_boundary::commit_of_a_pass()
{
    quiet_sim q;
    QCOMPARE(q.set_up(text("quartz_batch.sdb")), std::string());
    tovubk &s = q.sim;
    pt_cell &c = *s.batch_cell;
    c.solute[1].molar = 0.5;
    c.solute[1].molal = 0.6;
    c.sed.porosity = 0.35;
    c.solid[1].set[1].radius = 0.02;
    c.rxn_kin[1].saturation = 3.0;
    c.h2o_evol_rate = 2.0;
    s.time_step = 10.0;
    const double total = c.h2o_evol_total;
    s.global_data_update();
    QCOMPARE(c.solute[1].molar_prev, 0.5);
    QCOMPARE(c.solute[1].molal_prev, 0.6);
    QCOMPARE(c.sed.porosity_prev, 0.35);
    QCOMPARE(c.solid[1].set[1].radius_prev, 0.02);
    QCOMPARE(c.rxn_kin[1].saturation_prev, 3.0);
    QCOMPARE(c.h2o_evol_total, total + 20.0);
}

void test_sim_boundary::writes_into_model_cells_are_booked_data()
{
    QTest::addColumn<std::string>("sdb");
    QTest::addColumn<double>("sign");
    // The closed tracer row, whose first steps fail and are retried: what a boundary
    // condition writes into its first or last cell is the only way in or out. The
    // tracer is "fe++" where the fixed concentrations name it.
    const std::string row =
        replaced(text("closed_tracer.sdb"), {{"  OUT_STEP      1000\n", "  OUT_STEP      1000\n  OPT_WRI       1\n"}});
    const std::string outlet_water =
        replaced(row, {{"  NDATA 2\n  ID 0 high :\n  ID 0 low :\n",
                        "  NDATA 3\n  ID 0 high :\n  ID 0 low :\n  ID 0 out OUTLET IMPOSE :\n"},
                       {"LITHOLOGY_LIST", "DATA_WATER\n  NAME out\n  SEGMENT_COMPOSITION\n    NSP 3\n"
                                          "    SP 1 1.0 tr C 1e-5\n    SP 1 1.0 h+ C 1e-7\n    SP 1 1.0 h2o C 1.0\n"
                                          "  END\nLITHOLOGY_LIST"}});
    const std::string iron = replaced(row, {{"SP 1.0 tr\n", "SP 1.0 fe++\n"},
                                            {"  NAME tr\n", "  NAME fe++\n"},
                                            {"SP 1 1.0 tr C 1e-3", "SP 1 1.0 fe++ C 1e-3"},
                                            {"SP 1 1.0 tr C 1e-9", "SP 1 1.0 fe++ C 1e-9"}});
    auto fixed = [&](const std::string &lines) {
        return replaced(iron, {{"SECTION_START DATA_SUBS",
                                "SIMULATION_CONSTANTS\n  CBC_CONFIG 1\n" + lines + "END\nSECTION_START DATA_SUBS"}});
    };
    // 1e-5 in the last cell, above the 1e-9 there, brings tracer in; in the first,
    // below the 1e-3 there, takes it out.
    QTest::newRow("imposed outlet water") << outlet_water << 1.0;
    QTest::newRow("CBC_FE2_OUTLET, above the row") << fixed("  CBC_FE2_OUTLET 1e-5\n") << 1.0;
    QTest::newRow("CBC_FE2_INLET, below the first cells") << fixed("  CBC_FE2_INLET 1e-5\n") << -1.0;
}

void test_sim_boundary::writes_into_model_cells_are_booked()
{
    QFETCH(std::string, sdb);
    QFETCH(double, sign);
    QVERIFY(!sdb.empty());
    run_folder::run r;
    r.put("written", sdb);
    QCOMPARE(r.start("written"), int(tovubk::run_finished));
    const tovubk &s = *r.sim;
    const int x = s.index_chem_element("x");
    // The moles the writes moved are exchange, and nothing else moved the element.
    double dissolved = 0.0;
    for (std::size_t p = 1; p < s.cell_list.size(); ++p)
        dissolved += s.cell_list[p].cell->elem[x].moles_water * s.cell_list[p].cell->vol.bulk;
    QVERIFY(sign * s.closure_exchange[x] > 1e-3 * dissolved);
    QVERIFY2(std::fabs(s.closure_of(x)) < 1e-12 * dissolved,
             qPrintable(QString("closure %1 of the dissolved").arg(s.closure_of(x) / dissolved)));
}

void test_sim_boundary::row_of_one_cell_passes_its_inlet_water_data()
{
    QTest::addColumn<double>("flux");
    QTest::addColumn<int>("orientation");
    // Water through it, and none: the inlet water then enters by diffusion alone; as a
    // row and as a column, whose inlet lies below it.
    QTest::newRow("row, 10 cm/yr through it") << 10.0 << 1;
    QTest::newRow("row, no flow") << 0.0 << 1;
    QTest::newRow("column, 10 cm/yr through it") << 10.0 << 0;
    QTest::newRow("column, no flow") << 0.0 << 0;
}

void test_sim_boundary::row_of_one_cell_passes_its_inlet_water()
{
    QFETCH(double, flux);
    QFETCH(int, orientation);
    // One cell of 0.1 mm at 1e-9 beside an imposed inlet water at 1e-3: in a tenth of a
    // year the inlet water fills it, and every mole that came in crossed the inlet.
    const std::string f = QByteArray::number(flux).toStdString();
    const std::string sdb = replaced(
        text("closed_tracer.sdb"),
        {{"  OPT_BCINLET   0\n", "  OPT_BCINLET   1\n  OPT_WRI       1\n"},
         {"OPT_DIR1D     1", "OPT_DIR1D     " + std::to_string(orientation)},
         {"SYS_DTINIT    0.001", "SYS_DTINIT    0.0001"},
         {"  NDATA 2\n  LITH open THICK 0.3 NCELLS 30 WATER 1 :\n  LITH open2 THICK 0.3 NCELLS 30 WATER 2 :\n",
          "  NDATA 1\n  LITH open THICK 0.01 NCELLS 1 WATER 2 :\n"},
         {"FLUX 0 WATER 1 :\n  SUBS 0.1", "FLUX " + f + " WATER 1 :\n  SUBS 0.1"},
         {"DEPTH 0 FLUX 0 WATER 1 :\nSECTION_END", "DEPTH 0 FLUX " + f + " WATER 1 :\nSECTION_END"}});
    QVERIFY(!sdb.empty());
    run_folder::run r;
    r.put("one", sdb);
    QCOMPARE(r.start("one"), int(tovubk::run_finished));
    const tovubk &s = *r.sim;
    QCOMPARE(s.NX, 1);
    QCOMPARE(s.NZ, 1);
    const pt_cell &cell = *s.cell_at(1, 1, 1);
    const int x = s.index_chem_element("x");
    const double molar = cell.solute[s.index_solute("tr")].molar;
    QVERIFY2(std::fabs(molar / 1e-3 - 1.0) < 1e-2, qPrintable(QString::number(molar)));
    // What the cell's water gained is what crossed its inlet.
    const double gained = (molar - 1e-9) * cell.sed.porosity * 1e-3 * cell.vol.bulk;
    QVERIFY2(std::fabs(s.closure_exchange[x] / gained - 1.0) < 1e-6,
             qPrintable(QString("exchange %1, gained %2").arg(s.closure_exchange[x]).arg(gained)));
    QVERIFY2(std::fabs(s.closure_of(x)) < 1e-10 * gained, qPrintable(QString::number(s.closure_of(x) / gained)));
}

void test_sim_boundary::imposed_water_far_from_its_solids_data()
{
    QTest::addColumn<int>("cells"); // of a row; 0 a 2-D grid
    QTest::newRow("row of 2 cells") << 2;
    QTest::newRow("row of 7 cells") << 7;
    QTest::newRow("2-D grid of 3 x 2 cells") << 0;
}

void test_sim_boundary::imposed_water_far_from_its_solids()
{
    QFETCH(int, cells);
    // A closed model whose salt dissolves fast into a formation water far below its
    // solubility, with a water of still less salt imposed on its last cells: every step
    // starts those cells thousands of times below what their salt gives them within it.
    // The run takes no more steps than the same model without the imposed water would
    // take twice over, and closes.
    model_generator::model m;
    m.family = "imposed outlet";
    m.seed = 1;
    for (int i = 0; i < cells; ++i)
        m.widths.push_back(i % 2 == 0 ? 2.0 : 0.5);
    if (cells == 0) {
        m.dims = 2;
        m.xs = {0.0, 2.0, 2.5, 3.5};
        m.zs = {0.0, 1.0, 3.0};
    }
    m.bounds = model_generator::boundary::closed;
    m.rate_salt = 1.4e-8;
    m.rate_bloom = 2.2e-8;
    m.logk_salt = m.logk_bloom = -3.4;
    m.vf_quartz = 0.22;
    m.vf_salt = 0.025;
    m.gr_salt = 0.025;
    m.s_formation = 1.5e-6;
    m.tr_formation = 1.3e-5;
    m.years = 0.2;
    m.dt_max = 0.05;
    auto run = [&m](bool imposed, int budget) {
        m.imposed_outlet = imposed;
        m.s_outlet = 1e-7;
        m.tr_outlet = 1e-6;
        auto r = std::make_unique<run_folder::run>();
        r->put("far", model_generator::sdb(m));
        const std::string grid = model_generator::grid(m);
        if (!grid.empty())
            sim_fixture::write_file(r->dir.path() + "/" + QString::fromStdString(model_generator::grid_name(m)),
                                    QByteArray::fromStdString(grid));
        // A run held to tiny steps is stopped at its budget.
        r->prepare = [budget](tovubk &s) {
            s.on_progress = [&s, budget](const tovubk_progress &p) {
                if (p.step_count >= budget)
                    s.request_stop();
            };
        };
        r->start("far");
        return r;
    };
    const int unhindered = run(false, 2000)->sim->step_count;
    const std::unique_ptr<run_folder::run> r = run(true, 2 * unhindered + 1);
    const tovubk &s = *r->sim;
    qInfo("%d cells: %d steps, %d without the imposed water", int(s.cell_list.size()) - 1, s.step_count, unhindered);
    QVERIFY2(std::fabs(s.sim_time_yrs / m.years - 1.0) < 1e-9 && s.step_count <= 2 * unhindered,
             qPrintable(QString("%1 steps to %2 of %3 yr, %4 without the imposed water")
                            .arg(s.step_count)
                            .arg(s.sim_time_yrs)
                            .arg(m.years)
                            .arg(unhindered)));
    for (const char *element : {"x", "y"}) {
        const int e = s.index_chem_element(element);
        const double of_water = s.closure_of(e) / s.closure_dissolved(e);
        QVERIFY2(std::fabs(of_water) < 1e-10,
                 qPrintable(QString("%1: closure %2 of the water").arg(element).arg(of_water)));
    }
    // The imposed water holds less of both than the model: they leave through it.
    QVERIFY(s.closure_exchange[s.index_chem_element("x")] < 0.0);
    QVERIFY(s.closure_exchange[s.index_chem_element("y")] < 0.0);
}

TOVU_TEST_CORE_MAIN(test_sim_boundary)
#include "test_sim_boundary.moc"
