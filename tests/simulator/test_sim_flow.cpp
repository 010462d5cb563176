// Flow and temperature: the pressure solves (a 3-cell column, a grid whose band is its
// ordering's), the re-solve test, velocities from the pressures or from a prescribed
// flux, the boundary profiles, and the three temperature modes.
#include "tovu_test.h"

#include "sim_fixture.h"
#include "simulator/sim_text.h"

#include <cmath>

using sim_fixture::quiet_sim;
using sim_fixture::replaced;
using sim_fixture::text;
using sim_fixture::write_file;

namespace {

bool near(double a, double b, double tol = 1e-9) { return std::fabs(a - b) <= tol * std::max(1.0, std::fabs(b)); }

// The tracer row as a vertical column of `cells` cells with pressure solves.
std::string column(int cells)
{
    return replaced(text("tracer_column.sdb"), {{"OPT_DIR1D     1", "OPT_DIR1D     0\n  OPT_P1D 1"},
                                                {"THICK 0.6 NCELLS 60", "THICK " + sim_text::format("%g", cells / 100.0) +
                                                                            " NCELLS " + std::to_string(cells)}});
}

// Boundary pressures of every burial entry.
void set_pressures(tovubk &s, double inlet, double outlet)
{
    for (int n = 1; n <= s.NBURIAL; ++n) {
        s.burial[n].pf = inlet;
        s.burial[n].pfo = outlet;
    }
}

// A grid of nx x nz cells, 1 cm apart, whose quartz fraction varies from cell to cell.
std::string grid(int nx, int nz)
{
    std::string g = "free\nfree\nNSP 2\nPROP 1 VF 1 quartz\nPROP 2 GR 1 quartz\n" +
                    sim_text::format("COORDINATES %d %d\n", nx + 1, nz + 1);
    for (int k = 0; k <= nz; ++k)
        for (int i = 0; i <= nx; ++i)
            g += sim_text::format("%d %d %g 0.02\n", i, k, 0.3 + 0.04 * ((3 * i + 5 * k) % 7));
    return g + "END\n";
}

} // namespace

class test_sim_flow : public QObject
{
    Q_OBJECT

private slots:
    void three_cell_column();
    void band_solve_of_a_tall_grid_data();
    void band_solve_of_a_tall_grid();
    void grid_one_cell_long_says_no_pressure_drives_it_data();
    void grid_one_cell_long_says_no_pressure_drives_it();
    void re_solve_test();
    void velocities_and_speed();
    void flux_velocities_data();
    void flux_velocities();
    void boundary_profiles();
    void unknown_model_type();
    void temperatures_data();
    void temperatures();
};

void test_sim_flow::three_cell_column()
{
    quiet_sim q;
    QCOMPARE(q.set_up(column(3)), std::string());
    tovubk &s = q.sim;
    QCOMPARE(s.NZ, 3);
    set_pressures(s, 2.0, 0.0);
    QCOMPARE(s.PV_driver(1e4, 1), 1);
    // Equal conductances and no storage change: the middle pressure lies half way.
    QVERIFY(near(s.cell_at(1, 1, 1)->flow.pressure, 2.0));
    QVERIFY(near(s.cell_at(1, 1, 2)->flow.pressure, 1.0));
    QVERIFY(std::fabs(s.cell_at(1, 1, 3)->flow.pressure) < 1e-12);
    QCOMPARE(s.cell_at(1, 1, 2)->flow.pressure_ref, s.cell_at(1, 1, 2)->flow.pressure);
    // Darcy: pressure drop over the spacing times k / (porosity nu), forward then backward.
    const pt_cell &c = *s.cell_at(1, 1, 1);
    const double k = c.sed.permeability_cm2 / (c.sed.porosity * c.wat.viscosity_kin);
    QVERIFY(near(c.flow.vz, 1.0 * k));
    QVERIFY(near(s.cell_at(1, 1, 3)->flow.vz, 1.0 * k));
    QCOMPARE(c.flow.vz_2, c.flow.vz);
    QVERIFY(near(c.flow.vz_yr, c.flow.vz * tovubk::sec_year));

    // A retried pass goes back to the last solve, whatever the boundaries say now.
    set_pressures(s, 5.0, 0.0);
    s.cell_at(1, 1, 2)->flow.pressure = 9.0;
    QCOMPARE(s.PV_driver(1e4, 0), 1);
    QVERIFY(near(s.cell_at(1, 1, 2)->flow.pressure, 1.0));
}

void test_sim_flow::band_solve_of_a_tall_grid_data()
{
    QTest::addColumn<int>("nx");
    QTest::addColumn<int>("nz");
    QTest::newRow("NZ > NX + 1") << 3 << 6;
    QTest::newRow("NZ < NX") << 6 << 3;
}

void test_sim_flow::grid_one_cell_long_says_no_pressure_drives_it_data()
{
    QTest::addColumn<int>("nx");
    QTest::addColumn<bool>("said");
    QTest::newRow("one cell long") << 1 << true;
    QTest::newRow("two cells long") << 2 << false;
}

void test_sim_flow::grid_one_cell_long_says_no_pressure_drives_it()
{
    QFETCH(int, nx);
    QFETCH(bool, said);
    QTemporaryDir dir;
    const QString path = dir.path() + "/short.grd";
    QVERIFY(write_file(path, QByteArray::fromStdString(grid(nx, 3))));
    quiet_sim q;
    QCOMPARE(q.set_up(text("quartz_grid.sdb"), path.toStdString()), std::string());
    QCOMPARE(q.sim.NX, nx);
    // Both fixed pressures fall on the one column: the run is told, by their keywords.
    QCOMPARE(q.printed("BC_P_INLET AND BC_P_OUTLET HOLD THE SAME CELLS, NO PRESSURE DIFFERENCE DRIVES ITS WATER"),
             said);
}

void test_sim_flow::band_solve_of_a_tall_grid()
{
    QFETCH(int, nx);
    QFETCH(int, nz);
    QTemporaryDir dir;
    const QString path = dir.path() + "/tall.grd";
    QVERIFY(write_file(path, QByteArray::fromStdString(grid(nx, nz))));
    // The same grid solved by LU and by the band routine gives the same field.
    std::vector<double> fields[2];
    for (int solver : {0, 1}) {
        quiet_sim q;
        QCOMPARE(q.set_up(text("quartz_grid.sdb"), path.toStdString()), std::string());
        tovubk &s = q.sim;
        s.OPT_SLVR_PF = solver;
        s.BC_P_INLET = 3.0;
        s.BC_P_OUTLET = 1.0;
        QCOMPARE(s.PV_fdsolver2D_linbcg(1e4), 1);
        for (int i = 1; i <= nx; ++i)
            for (int k = 1; k <= nz; ++k)
                fields[solver].push_back(s.cell_at(i, 1, k)->flow.pressure);
    }
    double spread = 0.0;
    for (std::size_t n = 0; n < fields[0].size(); ++n) {
        QVERIFY2(std::fabs(fields[0][n] - fields[1][n]) < 1e-12, qPrintable(QString::number(n)));
        spread = std::max(spread, std::fabs(fields[0][n] - fields[0][0]));
    }
    QVERIFY2(spread > 0.5, qPrintable(QString("%1 %2 %3").arg(fields[0][0]).arg(fields[0][1]).arg(fields[0].back()))); // a field, not a constant
}

void test_sim_flow::re_solve_test()
{
    quiet_sim q;
    QCOMPARE(q.set_up(column(3)), std::string());
    tovubk &s = q.sim;
    // Threshold 0: every pass solves.
    QVERIFY(s.PV_perm_change());
    s.SYS_PV_PERM = 0.1;
    auto perm = [&](double factor) {
        for (std::size_t p = 1; p < s.cell_list.size(); ++p)
            s.cell_list[p].cell->sed.permeability_cm2 = s.cell_list[p].cell->sed.permeability_flow * factor;
    };
    perm(1.05); // a rise of under 10 %
    QVERIFY(!s.PV_perm_change());
    perm(0.5); // falls never count
    QVERIFY(!s.PV_perm_change());
    perm(1.2);
    QVERIFY(s.PV_perm_change());
    QCOMPARE(s.cell_at(1, 1, 2)->sed.permeability_flow, s.cell_at(1, 1, 2)->sed.permeability_cm2);
    perm(1.0);
    s.inlet_water_changed = true;
    QVERIFY(s.PV_perm_change());
}

void test_sim_flow::velocities_and_speed()
{
    quiet_sim q;
    QCOMPARE(q.set_up(column(3)), std::string());
    tovubk &s = q.sim;
    s.OPT_SIMTYPE = 0; // no solve: velocities stay as set
    s.cell_at(1, 1, 1)->flow.vx = 3e-8;
    s.cell_at(1, 1, 1)->flow.vz = 4e-8;
    QCOMPARE(s.PV_driver(1e4, 1), 1);
    QVERIFY(near(s.cell_at(1, 1, 1)->flow.speed, 5e-8));
    QVERIFY(std::fabs(s.cell_at(1, 1, 1)->flow.vz_yr - 1.262) < 1e-3);
    // Flux volumes: porosity, step and the face-weighted speeds over the pore volume.
    s.time_step = 100.0;
    const double before = s.cell_at(1, 1, 1)->flow.flux_pore_volumes;
    s.PV_water_flux_volume_history();
    const pt_cell &c = *s.cell_at(1, 1, 1);
    QVERIFY(near(c.flow.flux_length, 100.0 * 7e-8));
    QVERIFY(near(c.flow.flux_pore_volumes - before, 100.0 * (1.0 * 1.0 * 3e-8 + 1.0 * 1.0 * 4e-8) / c.vol.pore));
    // A cell without pore volume counts no pore volumes.
    s.cell_at(1, 1, 2)->vol.pore = 0.0;
    s.cell_at(1, 1, 2)->flow.vz = 1e-8;
    s.PV_water_flux_volume_history();
    QCOMPARE(s.cell_at(1, 1, 2)->flow.flux_pore_volumes, 0.0);
    QVERIFY(s.cell_at(1, 1, 2)->flow.flux_length > 0.0);
}

void test_sim_flow::flux_velocities_data()
{
    QTest::addColumn<int>("orientation");
    QTest::newRow("vertical") << 0;
    QTest::newRow("horizontal") << 1;
}

void test_sim_flow::flux_velocities()
{
    QFETCH(int, orientation);
    quiet_sim q;
    QCOMPARE(q.set_up(text("quartz_column.sdb")), std::string());
    tovubk &s = q.sim;
    s.OPT_DIR1D = orientation;
    for (int n = 1; n <= s.NBURIAL; ++n)
        s.burial[n].flux = tovubk::sec_year; // cm/yr
    QCOMPARE(s.PV_driver(1e4, 1), 1);
    const pt_cell &c = *s.cell_list[1].cell;
    const double v = 1.0 / c.sed.porosity;
    QVERIFY(near(orientation == 0 ? c.flow.vz : c.flow.vx, v));
    QCOMPARE(orientation == 0 ? c.flow.vx : c.flow.vz, 0.0);
    // Horizontal runs interpolate the flux in time.
    s.burial[2].flux = 3.0 * tovubk::sec_year;
    s.sim_time = 0.5 * s.burial[2].time_s;
    QCOMPARE(s.PV_driver(1e4, 1), 1);
    QVERIFY(near(orientation == 0 ? c.flow.vz : c.flow.vx, (orientation == 0 ? 1.0 : 2.0) * v));
}

void test_sim_flow::boundary_profiles()
{
    quiet_sim q;
    const std::string sdb = replaced(text("quartz_grid.sdb"), {{"END\nREACTIONS_KINETIC_LIST", "END\nSIMULATION_CONSTANTS\n"
                                                                                            "  BC_P_OUTLET_MIRROR 1\n"
                                                                                            "END\nREACTIONS_KINETIC_LIST"}});
    QCOMPARE(q.set_up(sdb, sim_fixture::path("quartz_grid.grd").toStdString()), std::string());
    tovubk &s = q.sim;
    set_pressures(s, 3.0, 1.0);
    QCOMPARE(s.PV_driver(1e4, 1), 1);
    QVERIFY(q.printed("\t##  P : MIRROR OUTLET BC CONDITION.\n"));
    // Pattern "U": the whole inlet face at the inlet pressure; the mirror outlet alike.
    for (int k = 1; k <= s.NZ; ++k) {
        QCOMPARE(s.pv_inlet_pattern[1][k], 1.0);
        QCOMPARE(s.cell_at(1, 1, k)->flow.pressure, 3.0);
        QCOMPARE(s.cell_at(s.NX, 1, k)->flow.pressure, 1.0);
    }
    QVERIFY(s.cell_at(2, 1, 1)->flow.vx > 0.0);
}

void test_sim_flow::unknown_model_type()
{
    quiet_sim q;
    QCOMPARE(q.set_up(column(3)), std::string());
    q.sim.OPT_SIMTYPE = 5;
    QCOMPARE(q.stop_of([](tovubk &s) { s.PV_driver(1.0, 1); }), std::string("UNKNOWN OPT_SIMTYPE, PV DRIVER."));
    QVERIFY(q.printed("\t#### ERR. UNKNOWN OPT_SIMTYPE, PV DRIVER.\n"));
}

void test_sim_flow::temperatures_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("opt_t");
    QTest::addColumn<QString>("burial");
    QTest::addColumn<double>("time");
    QTest::addColumn<double>("expected");
    const QString two = "  NSP 2\n  SUBS 0 TC 20 DEPTH 0 GEOT 3 WATER 1 :\n  SUBS 10 TC 40 DEPTH 0 GEOT 3 WATER 1 :\n";
    // Half way in time between 20 and 40 degrees.
    QTest::newRow("batch, burial history") << "quartz_batch.sdb" << 0 << two << 5.0 << 30.0;
    // A single entry: the cursor stands on the last entry, so TEMP_INIT.
    QTest::newRow("batch, one entry") << "quartz_batch.sdb" << 0 << "  NSP 1\n  SUBS 0 TC 60 DEPTH 0 WATER 1 :\n" << 0.0
                                      << 25.0;
    // TSURFACE 25 less z times the gradient (3e-5 degrees per cm), at the cell's elevation.
    QTest::newRow("geotherm") << "quartz_column.sdb" << 1 << two << 0.0 << 0.0;
    QTest::newRow("OPT_T 2 as 1") << "quartz_column.sdb" << 2 << two << 0.0 << 0.0;
    QTest::newRow("spatial, constant") << "quartz_column.sdb" << 0 << two << 5.0 << 25.0;
}

void test_sim_flow::temperatures()
{
    QFETCH(QString, fixture);
    QFETCH(int, opt_t);
    QFETCH(QString, burial);
    QFETCH(double, time);
    QFETCH(double, expected);
    const std::string body = text(fixture.toUtf8().constData());
    const std::size_t from = body.find("  NSP 2\n  SUBS 0");
    const std::size_t to = body.find("SECTION_END DATA_SUBS");
    std::string sdb = body.substr(0, from) + burial.toStdString() + body.substr(to);
    sdb = replaced(sdb, {{"  OPT_T         0\n", "  OPT_T " + std::to_string(opt_t) + "\n"},
                         {"  TEMP_INIT 25\n", "  TEMP_INIT 25\n  TSURFACE 25\n  DEPTH 0\n"}});
    QVERIFY(!sdb.empty());
    quiet_sim q;
    QCOMPARE(q.set_up(sdb), std::string());
    tovubk &s = q.sim;
    s.sim_time = time * tovubk::sec_year;
    QCOMPARE(s.T_driver(1.0), 1);
    const pt_cell &c = *s.cell_list[1].cell;
    if (opt_t != 0) {
        // The cell's elevation with its sign: z of cell 1, 350 cm below the top at 0.
        QVERIFY(near(c.flow.temperature, 25.0 - c.z * 3e-5));
        QVERIFY(c.z < 0.0);
    } else {
        QVERIFY2(near(c.flow.temperature, expected), qPrintable(QString::number(c.flow.temperature)));
    }
}

TOVU_TEST_CORE_MAIN(test_sim_flow)
#include "test_sim_flow.moc"
