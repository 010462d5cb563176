// Mass conservation of whole runs, where nothing may be gained or lost but what crosses
// an open boundary: a tracer row whose first steps fail and are retried, a closed row
// held to round-off and to the analytic profile, a row of unlike cells, a row of
// dissolving quartz at the default coupling tolerance, closed and open rows and grids
// kept in every element (a salt that opens the pores beside an open inlet among them, a
// sparing salt at rate constants up to equilibrium, a salt that feeds a crust), a cell
// that its solids fill, one mineral in two grain sets, the written inventories, and the
// exit status of runs that end before their end time.
#include "tovu_test.h"

#include "model_generator.h"
#include "run_folder.h"

#include <QProcess>

#include <cmath>

using sim_fixture::replaced;
using sim_fixture::text;

namespace {

// Moles of one element in the pore water of every cell, from the concentrations
// themselves: porosity x mol/L x 1e-3 L/cm3 x bulk volume.
double water_moles(const tovubk &s, int element)
{
    double total = 0.0;
    for (std::size_t p = 1; p < s.cell_list.size(); ++p) {
        const pt_cell &cell = *s.cell_list[p].cell;
        for (int m = 1; m <= s.NSOLUTE; ++m)
            if (m != s.index_solute("h2o"))
                total += s.elements[element].stoich_solute[m] * cell.sed.porosity * cell.solute[m].molar * 1e-3 *
                         cell.vol.bulk;
    }
    return total;
}

// Moles of one element in the solids of every cell, from the solids' volumes.
double matrix_moles(const tovubk &s, int element)
{
    double total = 0.0;
    for (std::size_t p = 1; p < s.cell_list.size(); ++p) {
        const pt_cell &cell = *s.cell_list[p].cell;
        for (int j = 1; j <= s.NSOLID; ++j)
            total += s.elements[element].stoich_solid[j] * cell.solid[j].volume * s.solids[j].dmolar * cell.vol.bulk;
    }
    return total;
}

// A batch of quartz dissolving fast in pure water, its quartz in the grain sets given.
std::string quartz_batch(const std::string &sets)
{
    return replaced(text("quartz_batch.sdb"), {{"    SP quartz VF 0.6 GR 0.01\n", sets}, {"RATEKDPE 1.0e-10", "RATEKDPE 1.0e-4\n    RATEADJ 1"}});
}

// A grid file of nx x ny x nz cells of 1 cm (ny 0: a 2-D grid in x and z), the second
// water in the cells of the first half along every axis, the first in the rest.
QString grid_file(int nx, int ny, int nz)
{
    QString out = "invented grid, cells of 1 cm\nSDB grid\nNSP 1\nPROP 1 WATERIDX 0 water\n";
    out += ny > 0 ? QString("COORDINATES %1 %2 %3\n").arg(nx + 1).arg(ny + 1).arg(nz + 1)
                  : QString("COORDINATES %1 %2\n").arg(nx + 1).arg(nz + 1);
    for (int k = 0; k <= nz; ++k)
        for (int j = 0; j <= std::max(ny, 0); ++j)
            for (int i = 0; i <= nx; ++i) {
                const int w = 2 * i < nx && 2 * j <= ny && 2 * k < nz ? 2 : 1;
                out += ny > 0 ? QString("%1 %2 %3 %4\n").arg(i).arg(j).arg(k).arg(w)
                              : QString("%1 %2 %3\n").arg(i).arg(k).arg(w);
            }
    return out + "END\n";
}

// A grid file of unlike cells for salt_sand.sdb, its nodes at the coordinates given (no
// ys: a 2-D grid in x and z): salt in the cells of the first two node columns (10 %) and
// of the third (5 %), none further on; the marked water in the far half of the lower cells.
QString salt_grid(const QList<double> &xs, const QList<double> &ys, const QList<double> &zs)
{
    const bool flat = ys.isEmpty();
    QString out = "invented grid of unlike cells\nSDB salt_sand\nNSP 3\nPROP 1 VF 3 salt\nPROP 2 GR 3 salt\n"
                  "PROP 3 WATERIDX 0 water\n";
    out += flat ? QString("COORDINATES %1 %2\n").arg(xs.size()).arg(zs.size())
                : QString("COORDINATES %1 %2 %3\n").arg(xs.size()).arg(ys.size()).arg(zs.size());
    const QList<double> plane = flat ? QList<double>{0.0} : ys;
    for (qsizetype k = 0; k < zs.size(); ++k)
        for (qsizetype j = 0; j < plane.size(); ++j)
            for (qsizetype i = 0; i < xs.size(); ++i) {
                const double salt = i < 2 ? 0.1 : i < 3 ? 0.05 : 0.0;
                const int water = 2 * i >= xs.size() && 2 * k < zs.size() ? 2 : 1;
                const QString at = flat ? QString("%1 %2").arg(xs[i]).arg(zs[k])
                                        : QString("%1 %2 %3").arg(xs[i]).arg(ys[j]).arg(zs[k]);
                out += QString("%1 %2 0.01 %3\n").arg(at).arg(salt).arg(water);
            }
    return out + "END\n";
}

} // namespace

class test_sim_mass : public QObject
{
    Q_OBJECT

private slots:
    void failed_first_steps_leave_the_tracer();
    void closed_column_keeps_its_tracer_data();
    void closed_column_keeps_its_tracer();
    void uneven_row_keeps_its_tracer();
    void dissolving_column_closes_at_the_default_tolerance();
    void models_keep_every_element_data();
    void models_keep_every_element();
    void filled_pores_end_the_run();
    void two_grain_sets_transfer_what_one_set_does();
    void recovered_grain_sets_go_on_as_the_whole_run();
    void first_output_holds_the_start_data();
    void first_output_holds_the_start();
    void water_alone_runs_to_its_end();
    void exit_status_of_the_ends_data();
    void exit_status_of_the_ends();
};

void test_sim_mass::failed_first_steps_leave_the_tracer()
{
    run_folder::run r;
    r.put("closed", text("closed_tracer.sdb"));
    QCOMPARE(r.start("closed"), int(tovubk::run_finished));
    const tovubk &s = *r.sim;
    // The first step of 0.001 yr failed and was retried shorter, more than once.
    QVERIFY(r.console().count("TIMESTEP") == 0);
    QVERIFY(s.step_count > 10);

    // 30 cells of 1 cm3 at 1e-3 and 30 at 1e-9, in the pores of half their volume.
    const int x = s.index_chem_element("x");
    const double start = 30 * 0.5 * 1e-3 * (1e-3 + 1e-9);
    const double now = water_moles(s, x);
    QVERIFY2(std::fabs(now / start - 1.0) < 1e-9, qPrintable(QString::number(now / start - 1.0)));
    qInfo("tracer kept to %g", now / start - 1.0);
    // The tracer has spread across the middle, and no cell of the first half rose.
    QVERIFY(s.cell_at(31, 1, 1)->solute[s.index_solute("tr")].molar > 1e-6);
    QVERIFY(s.cell_at(1, 1, 1)->solute[s.index_solute("tr")].molar <= 1e-3 * (1.0 + 1e-9));

    // The written inventory is the pore water's amount per cm3 of bulk, and the total
    // adds the solid's.
    const pt_cell &cell = *s.cell_at(30, 1, 1);
    const pt_cell_element &e = cell.elem[x];
    QVERIFY(std::fabs(e.moles_water / (cell.sed.porosity * cell.solute[s.index_solute("tr")].molar * 1e-3) - 1.0) <
            1e-12);
    QVERIFY(std::fabs(e.moles_total - e.moles_water - e.moles_matrix) <= 1e-15 * e.moles_total);
    QVERIFY(std::fabs(e.moles_matrix - 0.5 * 0.01) < 1e-15);
    // The list file reports the closure at every output and at the end, near zero here.
    const QString list = r.file("closed.lout");
    QVERIFY(list.count("MASS CLOSURE AT OUTPUT") >= 2);
    QVERIFY(list.contains("MASS CLOSURE AT END (mol, part of start) : h "));
    QVERIFY(std::fabs(s.closure_of(x)) < 1e-9 * start);
    // Beside the start, solid and all, the closure is given against the water's moles,
    // which the line names first.
    const QRegularExpressionMatch dissolved =
        QRegularExpression("\nMASS CLOSURE AT END \\(mol dissolved, part of dissolved\\) :.* x (\\S+) (\\S+)\n")
            .match(list);
    QVERIFY2(dissolved.hasMatch(), qPrintable(list.right(400)));
    QVERIFY(std::fabs(dissolved.captured(1).toDouble() / now - 1.0) < 1e-5);
    const double part = s.closure_of(x) / now;
    QVERIFY(std::fabs(dissolved.captured(2).toDouble() - part) <= 1e-5 * std::fabs(part));
    QVERIFY(r.console().contains("\t  MASS CLOSURE AT END (mol dissolved, part of dissolved) : h "));
}

void test_sim_mass::closed_column_keeps_its_tracer_data()
{
    QTest::addColumn<double>("tolerance");
    // Passes until the coupling has settled, and the default, whose passes stop while the
    // neighbours still move: either way each face carries as much out of one cell as into
    // the other.
    QTest::newRow("coupling settled") << 1e-13;
    QTest::newRow("default coupling") << 0.0;
}

void test_sim_mass::closed_column_keeps_its_tracer()
{
    QFETCH(double, tolerance);
    // The tracer stands in the first 5 of 60 cells of a closed row, so the first cell
    // loses most of it: an inlet face that let any through would show at once.
    const std::string sdb = replaced(text("closed_tracer.sdb"), {{"SYS_DTMAX     0.01", "SYS_DTMAX     0.05"},
                                                                 {"THICK 0.3 NCELLS 30", "THICK 0.05 NCELLS 5"},
                                                                 {"THICK 0.3 NCELLS 30", "THICK 0.55 NCELLS 55"},
                                                                 {"SUBS 0.1 TC", "SUBS 1 TC"}});
    sim_fixture::quiet_sim before;
    QCOMPARE(before.set_up(sdb), std::string());
    run_folder::run r;
    if (tolerance > 0.0)
        r.prepare = [tolerance](tovubk &s) { s.coupling.closure_tolerance = tolerance; };
    r.put("closed", sdb);
    QCOMPARE(r.start("closed"), int(tovubk::run_finished));
    const tovubk &s = *r.sim;
    QCOMPARE(s.NX, 60);
    const int x = s.index_chem_element("x");
    const int tr = s.index_solute("tr");
    const double start = water_moles(before.sim, x);
    QVERIFY(std::fabs(start / (0.5 * 1e-3 * (5 * 1e-3 + 55 * 1e-9)) - 1.0) < 1e-9);
    QCOMPARE(s.closure_exchange[x], 0.0);
    // The element's start, in the pore water and the inert matrix, as the closure has it.
    const double element = s.closure_start[x];
    const double kept = water_moles(s, x) / start - 1.0;
    const double closure = s.closure_of(x) / element;
    // What the row lost or gained is what the closure reports.
    QVERIFY2(std::fabs(s.closure_of(x) - kept * start) < 1e-14 * element,
             qPrintable(QString("closure %1 mol, water %2 mol").arg(s.closure_of(x)).arg(kept * start)));
    qInfo("closed column: closure %g of the element, pore-water tracer kept to %g, in %d steps", closure, kept,
          s.step_count);
    QVERIFY2(std::fabs(closure) < 1e-12, qPrintable(QString::number(closure)));
    // The pore water alone keeps its tracer but for what each cell's own solve leaves at
    // its convergence limit (a step of 1e-6 in ln molality): a few 1e-12 over the run.
    QVERIFY2(std::fabs(kept) < (tolerance > 0.0 ? 1e-12 : 1e-11), qPrintable(QString::number(kept)));
    QVERIFY(s.cell_at(1, 1, 1)->solute[tr].molar < 0.5e-3);

    // The profile of diffusion in a closed row of 60 cm after a year: the mean plus the
    // decaying cosine modes of the first 5 cm at 1e-3 (the 1e-9 rest is left out). The
    // far tail, a thousandth of the start, takes more from the steps' own error.
    const double length = 60.0, step = 5.0, c0 = 1e-3;
    const double d = s.cell_at(1, 1, 1)->solute[tr].diff_coef;
    const double t = s.sim_time;
    for (int i : {1, 5, 10, 20}) {
        const double pos = i - 0.5;
        double c = c0 * step / length;
        for (int n = 1; n <= 400; ++n) {
            const double k = n * M_PI / length;
            c += 2.0 * c0 / (n * M_PI) * std::sin(k * step) * std::cos(k * pos) * std::exp(-d * k * k * t);
        }
        const double got = s.cell_at(i, 1, 1)->solute[tr].molar;
        QVERIFY2(std::fabs(got / c - 1.0) < 0.02, qPrintable(QString("cell %1: %2 against %3").arg(i).arg(got).arg(c)));
    }
}

void test_sim_mass::uneven_row_keeps_its_tracer()
{
    // Cells of 1 cm, then of 3 cm: each face passes one flux, from the distance between
    // the two centres, to both sides. Nothing crosses the row's closed ends, so the row
    // keeps its tracer, and the closure says so.
    const std::string sdb =
        replaced(text("closed_tracer.sdb"), {{"THICK 0.3 NCELLS 30 WATER 2", "THICK 0.3 NCELLS 10 WATER 2"}});
    QVERIFY(!sdb.empty());
    run_folder::run r;
    r.put("uneven", sdb);
    QCOMPARE(r.start("uneven"), int(tovubk::run_finished));
    const tovubk &s = *r.sim;
    QCOMPARE(s.NX, 40);
    const int x = s.index_chem_element("x");
    const double start = 0.5 * 1e-3 * (30 * 1e-3 + 30 * 1e-9);
    const double gained = water_moles(s, x) - start;
    QVERIFY2(std::fabs(gained) < 1e-11 * start, qPrintable(QString::number(gained / start)));
    // The closure counts the inert solid too.
    QVERIFY2(std::fabs(s.closure_of(x) - gained) < 1e-14 * s.closure_start[x],
             qPrintable(QString("closure %1, gained %2").arg(s.closure_of(x)).arg(gained)));
    QCOMPARE(s.closure_exchange[x], 0.0);
    // The tracer crossed the change of size.
    QVERIFY(s.cell_at(35, 1, 1)->solute[s.index_solute("tr")].molar > 1e-6);
}

void test_sim_mass::dissolving_column_closes_at_the_default_tolerance()
{
    run_folder::run r;
    r.put("quartz", text("quartz_closed.sdb"));
    QCOMPARE(r.start("quartz"), int(tovubk::run_finished));
    const tovubk &s = *r.sim;
    QCOMPARE(s.SYS_CVG_MT, 1e-3);
    const int si = s.index_chem_element("si");
    // 40 cells of 1 cm3: quartz 0.3 of each, pore water 0.7 at 1e-7 silica.
    const double solid_start = 40 * 0.3 * 0.0441;
    const double water_start = 40 * 0.7 * 1e-7 * 1e-3;
    const double dissolved = solid_start - matrix_moles(s, si);
    QVERIFY(dissolved > 1e-8);
    // Nothing crosses the row's closed ends: what the water gained is what dissolved, and
    // the closure reports any difference.
    QCOMPARE(s.closure_exchange[si], 0.0);
    const double gained = water_moles(s, si) - water_start;
    QVERIFY2(std::fabs(gained - dissolved) < 1e-3 * dissolved,
             qPrintable(QString("gained %1, dissolved %2").arg(gained).arg(dissolved)));
    QVERIFY(std::fabs(s.closure_of(si) - (gained - dissolved)) < 1e-6 * dissolved);
    qInfo("closure %g of %g dissolved", gained - dissolved, dissolved);
}

void test_sim_mass::models_keep_every_element_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<double>("of_start");
    QTest::addColumn<double>("of_dissolved");
    const QString control = "  OPT_T         0\n";
    const QString constants = "END\nREACTIONS_KINETIC_LIST";
    auto with = [&](const QString &lines) {
        return QStringList{constants, "END\nSIMULATION_CONSTANTS\n" + lines + "END\nREACTIONS_KINETIC_LIST"};
    };
    // Rows of dissolving quartz with closed ends, and a grid of unlike waters in one sand
    // whose closed inlet's boundary cells stand 2 cm before cells 3 cm apart: whatever the
    // coupling's passes leave, each element keeps what it had.
    QTest::newRow("quartz row") << "quartz_closed" << "" << QStringList() << 1e-12 << 1e-6;
    QTest::newRow("2-D grid, all sand, closed inlet")
        << "quartz_grid" << "sand" << QStringList{control, control + "  OPT_BCINLET   0\n"} << 1e-12 << 1e-6;
    // Open models: what crosses the inlet and outlet is exchange, the rest must keep.
    QTest::newRow("2-D grid, shale over sand") << "quartz_grid" << "" << QStringList() << 1e-12 << 1e-6;
    QTest::newRow("2-D grid, all sand") << "quartz_grid" << "sand" << QStringList() << 1e-12 << 1e-6;
    QTest::newRow("2-D grid, shale over sand, closed inlet")
        << "quartz_grid" << "" << QStringList{control, control + "  OPT_BCINLET   0\n"} << 1e-12 << 1e-6;
    // Flow raised at the bottom of the inlet rises through the layers, the water crossing
    // the grid twice in the run; nothing may cross the closed top and bottom faces.
    QTest::newRow("2-D grid, rising flow")
        << "tracer_sand" << "6 0 4" << with("  BC_P_PATTERN B 1.0\n  PERM_FIXED 1\n") << 1e-8 << 1e-6;
    QTest::newRow("3-D grid with flow")
        << "tracer_sand" << "4 3 3" << with("  BC_P_INLET 1.05\n  BC_P_OUTLET 1\n") << 1e-8 << 1e-6;
    // Water through a row of fast quartz, which holds the silica near saturation, in steps
    // of up to half a year: what the solid gives the water takes, at the rates of the
    // final state. The inflow brings tracer too, so the row never runs out of it.
    QTest::newRow("open row, fast quartz")
        << "tracer_sand" << ""
        << QStringList{"  OPT_SIMTYPE   3\n", "  OPT_SIMTYPE   2\n  OPT_DIR1D     1\n", "SYS_DTMAX     0.05",
                       "SYS_DTMAX     0.5", "SP 1 1.0 tr C 1e-9", "SP 1 1.0 tr C 1e-4", "RATEKDPE 1.0e-4",
                       "RATEKDPE 2.0", "FLUX 0 WATER 1 :\n  SUBS 1",
                       "FLUX 10 WATER 1 :\n  SUBS 20", "DEPTH 0 FLUX 0 WATER 1 :\nSECTION_END",
                       "DEPTH 0 FLUX 10 WATER 1 :\nSECTION_END"}
        << 1e-8 << 1e-6;
    // Pores nearly full of a growing bloom under a strong flow, which flushes each cell
    // many times a step: the tracer, which no reaction touches, keeps what crossed.
    QTest::newRow("row of nearly full pores, strong flow")
        << "generated filling 7" << "" << QStringList() << 1e-10 << 1e-10;
    QTest::newRow("row of nearly full pores, stronger flow")
        << "generated filling 15" << "" << QStringList() << 1e-10 << 1e-10;
    // A closed row whose quartz dissolves: the pores grow, the tracer must not.
    QTest::newRow("closed row, dissolving quartz")
        << "tracer_sand" << ""
        << QStringList{"  OPT_SIMTYPE   3\n", "  OPT_SIMTYPE   2\n  OPT_DIR1D     1\n  OPT_BCINLET   0\n"} << 1e-8 << 1e-6;
    // A salt beside the inlet dissolves and opens the pores by about 0.1 in a year: open to
    // the inlet water, with only the outlet open (the inlet's boundary cells follow the first
    // cells), and closed; as a row, a grid of unlike cells and a 3-D grid; with and without
    // flow, and at a tenth of the step. Each element keeps to the rounding of what its water
    // holds at the end.
    const QStringList grid2 = {"  OPT_SIMTYPE   2\n  OPT_DIR1D     1\n", "  OPT_SIMTYPE   3\n"};
    const QStringList grid3 = {"  OPT_SIMTYPE   2\n  OPT_DIR1D     1\n", "  OPT_SIMTYPE   4\n"};
    const QStringList still = with("  BC_P_INLET 1\n  BC_P_OUTLET 1\n  PERM_FIXED 1\n");
    const QStringList flows = with("  BC_P_INLET 1.005\n  BC_P_OUTLET 1\n  PERM_FIXED 1\n");
    const QStringList row_flows = {"FLUX 0 WATER 1 :\n  SUBS 1", "FLUX 10 WATER 1 :\n  SUBS 1",
                                   "DEPTH 0 FLUX 0 WATER 1 :\nSECTION_END", "DEPTH 0 FLUX 10 WATER 1 :\nSECTION_END"};
    const QStringList inlet_closed = {control, control + "  OPT_BCINLET   0\n"};
    const QStringList tenth = {"SYS_DTMAX     0.05", "SYS_DTMAX     0.005"};
    const struct
    {
        const char *shape, *grid;
        QStringList kind, still, flows;
    } shapes[] = {{"row", "", {}, {}, row_flows},
                  {"2-D grid", "salt 2-D", grid2, still, flows},
                  {"3-D grid", "salt 3-D", grid3, still, flows}};
    for (const auto &m : shapes) {
        const QString shape = m.shape;
        QTest::newRow(qPrintable("salt " + shape + ", inlet open"))
            << "salt_sand" << m.grid << m.kind + m.still << 1e-9 << 1e-9;
        QTest::newRow(qPrintable("salt " + shape + ", inlet open, flow"))
            << "salt_sand" << m.grid << m.kind + m.flows << 1e-9 << 1e-9;
        QTest::newRow(qPrintable("salt " + shape + ", outlet open, flow"))
            << "salt_sand" << m.grid << m.kind + m.flows + inlet_closed << 1e-9 << 1e-9;
        QTest::newRow(qPrintable("salt " + shape + ", closed"))
            << "salt_sand" << m.grid << m.kind + m.still + inlet_closed << 1e-9 << 1e-9;
    }
    QTest::newRow("salt row, inlet open, a tenth of the step") << "salt_sand" << "" << tenth << 1e-9 << 1e-9;
    QTest::newRow("salt 2-D grid, inlet open, flow, a tenth of the step")
        << "salt_sand" << "salt 2-D" << grid2 + flows + tenth << 1e-9 << 1e-9;
    // A grid one cell long along the flow: its water enters at the inlet and leaves at
    // the outlet of its one cell, and diffuses little, so the salt is not washed out.
    const QStringList slow = {"OPT_DIFF_COEF 1 1e-5", "OPT_DIFF_COEF 1 1e-8"};
    QTest::newRow("salt grid one cell long, flow")
        << "salt_sand" << "salt one cell long" << grid2 + still + slow << 1e-9 << 1e-9;
    // A salt a thousand times less soluble, its rate constant from slow to so fast that it
    // stands at equilibrium: the steeper its rate, the smaller the Newton step that its
    // balance takes, down below the rounding of the molality. What it gives the water
    // takes, at every rate.
    const QStringList sparing = {"SP -0.5 0", "SP -4.0 0"};
    auto rate = [](const char *k) { return QStringList{"RATEKDPE 1.0e-6", QString("RATEKDPE ") + k}; };
    for (const char *k : {"1e-5", "1e-3", "1e-1", "10"})
        QTest::newRow(qPrintable(QString("sparing salt, closed row, rate constant ") + k))
            << "salt_sand" << "" << sparing + rate(k) + inlet_closed << 1e-10 << 1e-10;
    for (const char *k : {"1e-6", "1e-2", "1e-1"})
        QTest::newRow(qPrintable(QString("sparing salt, row, inlet open, flow, rate constant ") + k))
            << "salt_sand" << "" << sparing + rate(k) + row_flows << 1e-10 << 1e-10;
    QTest::newRow("sparing salt, 2-D grid, inlet open, flow, rate constant 1e-1")
        << "salt_sand" << "salt 2-D" << grid2 + flows + sparing + rate("1e-1") << 1e-10 << 1e-10;
    QTest::newRow("sparing salt, 3-D grid, closed, rate constant 1e-1")
        << "salt_sand" << "salt 3-D" << grid3 + still + inlet_closed + sparing + rate("1e-1") << 1e-10 << 1e-10;
    // One solid dissolves while another of its element grows on what it gives.
    QTest::newRow("salt to crust, row, inlet open") << "salt_crust_sand" << "" << QStringList() << 1e-10 << 1e-10;
    QTest::newRow("salt to crust, closed row") << "salt_crust_sand" << "" << inlet_closed << 1e-10 << 1e-10;
    // The crust absent at the start: it nucleates where the salt's water reaches its
    // threshold, and the grains of its nuclei come out of that water.
    const QStringList nucleates = {"    SP crust VF 0.01 GR 0.01\n", "", "    SP crust VF 0.01 GR 0.01\n", "",
                                   "MOLWT 80\n  END\n  SEGMENT_TEXTURE\n    NUCLTH 100",
                                   "MOLWT 80\n  END\n  SEGMENT_TEXTURE\n    NUCLTH 1.5"};
    QTest::newRow("salt to a crust that nucleates, row, inlet open")
        << "salt_crust_sand" << "" << nucleates << 1e-10 << 1e-10;
    QTest::newRow("salt to a crust that nucleates, closed row")
        << "salt_crust_sand" << "" << nucleates + inlet_closed << 1e-10 << 1e-10;
}

void test_sim_mass::models_keep_every_element()
{
    QFETCH(QString, name);
    QFETCH(QString, grid);
    QFETCH(QStringList, edits);
    QFETCH(double, of_start);
    QFETCH(double, of_dissolved);
    // "generated <family> <seed>": a model of the generator, its sdb made here.
    const QStringList generated = name.split(' ');
    std::string sdb = generated.size() == 3 && generated[0] == "generated"
                          ? model_generator::sdb(model_generator::generate(generated[1].toStdString(),
                                                                           generated[2].toULongLong()))
                          : text((name + ".sdb").toUtf8().constData());
    const QString run_name = generated.size() == 3 ? "gen" + generated[2] : name;
    for (qsizetype e = 0; e + 1 < edits.size(); e += 2)
        sdb = replaced(sdb, {{edits[e].toStdString(), edits[e + 1].toStdString()}});
    QVERIFY(!sdb.empty());
    run_folder::run r;
    r.put(run_name, sdb);
    QString cells;
    if (name == "quartz_grid") {
        // Every cell of the sand, or the shipped grid.
        cells = QString::fromStdString(text("quartz_grid.grd"));
        if (grid == "sand")
            cells.replace(" 1 0.5 0.02 ", " 2 0.6 0.02 ");
    } else if (grid == "salt 2-D") {
        cells = salt_grid({0, 1, 3, 4, 7, 9, 10}, {}, {0, 1, 1.5, 3, 4});
    } else if (grid == "salt 3-D") {
        cells = salt_grid({0, 1, 3, 4.5, 6}, {0, 2, 3, 5}, {0, 1, 2.5, 3});
    } else if (grid == "salt one cell long") {
        // One column of three cells, the marked water in them, each with its own velocity
        // along x, which no pressure solve of one cell gives.
        cells = "invented grid one cell long\nSDB salt_sand\nNSP 4\nPROP 1 VF 3 salt\nPROP 2 GR 3 salt\n"
                "PROP 3 WATERIDX 0 water\nPROP 4 VX 0 vx\nCOORDINATES 2 4\n";
        for (int k = 0; k <= 3; ++k)
            for (int i = 0; i <= 1; ++i)
                cells += QString("%1 %2 0.1 0.01 2 1e-8\n").arg(i).arg(k);
        cells += "END\n";
    } else if (!grid.isEmpty()) {
        // Cells of 1 cm; the marked water in a corner.
        const QStringList n = grid.split(' ');
        cells = grid_file(n[0].toInt(), n[1].toInt(), n[2].toInt());
    }
    if (!cells.isEmpty()) {
        QFile file(r.dir.path() + "/" + name + ".grd");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(cells.toUtf8());
    }
    QVERIFY2(r.start(run_name) == int(tovubk::run_finished), qPrintable(r.console().right(1500)));
    const tovubk &s = *r.sim;
    QVERIFY(s.step_count > 1);
    // The pore water's own elements grow and shrink with the porosity; the rest must keep,
    // against all of the element and against what the water holds.
    const int water = s.index_solute("h2o");
    QStringList bad;
    for (int e = 1; e <= s.NELEM; ++e) {
        const std::size_t x = static_cast<std::size_t>(e);
        double dissolved = 0.0;
        for (std::size_t p = 1; p < s.cell_list.size(); ++p)
            dissolved += s.cell_list[p].cell->elem[x].moles_water * s.cell_list[p].cell->vol.bulk;
        const double closure = s.closure_of(e);
        const QString line = QString("%1: closure %2 of the start, %3 of the dissolved, exchange %4")
                                 .arg(QString::fromStdString(s.elements[x].name))
                                 .arg(closure / s.closure_start[x], 0, 'g', 3)
                                 .arg(closure / dissolved, 0, 'g', 3)
                                 .arg(s.closure_exchange[x], 0, 'g', 3);
        qInfo("%s", qPrintable(line));
        if (s.elements[x].stoich_solute[static_cast<std::size_t>(water)] == 0.0 &&
            !(std::fabs(closure) <= of_start * s.closure_start[x] && std::fabs(closure) <= of_dissolved * dissolved))
            bad << line;
    }
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join("; ")));
}

void test_sim_mass::filled_pores_end_the_run()
{
    // Water far above the sparing salt's solubility flows in fast: the salt grows in the
    // first cell until it fills its pores. No state with solids in place of water goes
    // on: the run stops at the step that would fill the cell, naming it and the time.
    const std::string sdb = replaced(
        text("salt_sand.sdb"), {{"SP -0.5 0", "SP -4.0 0"},
                                {"RATEKDPE 1.0e-6", "RATEKDPE 1.0e-3"},
                                {"NUCLTH 100", "NUCLTH 1e9"},
                                {"SP 1 1.0 s C 1e-6", "SP 1 1.0 s C 1.0"},
                                {"FLUX 0 WATER 1 :\n  SUBS 1", "FLUX 100 WATER 1 :\n  SUBS 1"},
                                {"DEPTH 0 FLUX 0 WATER 1 :\nSECTION_END", "DEPTH 0 FLUX 100 WATER 1 :\nSECTION_END"}});
    QVERIFY(!sdb.empty());
    run_folder::run r;
    r.put("fills", sdb);
    QCOMPARE(r.start("fills"), int(tovubk::run_terminated));
    const tovubk &s = *r.sim;
    const QRegularExpressionMatch said =
        QRegularExpression("SOLIDS FILL CELL \\(1, 1, 1\\) AT (\\S+) \\(yrs\\) : (\\S+) OF ITS VOLUME").match(r.console());
    QVERIFY2(said.hasMatch(), qPrintable(r.console().right(600)));
    // The time named is the end of the step that fills, after the last one taken.
    const double at = said.captured(1).toDouble();
    QVERIFY2(at > s.sim_time_yrs && at <= (s.sim_time + s.time_step) / tovubk::sec_year * (1.0 + 1e-5),
             qPrintable(QString("%1 after %2").arg(at).arg(s.sim_time_yrs)));
    QVERIFY(said.captured(2).toDouble() >= 1.0);
    QVERIFY(at < 1.0);
    QVERIFY(r.console().contains("ERROR STATUS : SOLIDS FILL CELL (1, 1, 1) AT "));
    // What the cells hold is what the closure booked: the step that would fill is undone,
    // its water and its solids alike.
    QStringList bad;
    for (int e = 1; e <= s.NELEM; ++e) {
        const std::size_t x = static_cast<std::size_t>(e);
        const std::string &element = s.elements[x].name;
        if (element == "h" || element == "o")
            continue;
        const double held = water_moles(s, e) + matrix_moles(s, e);
        const double gained = held - s.closure_start[x] - s.closure_exchange[x];
        if (!(std::fabs(gained - s.closure_of(e)) <= 1e-10 * water_moles(s, e) + 4e-16 * s.closure_start[x]))
            bad << QString("%1: the cells gained %2 mol, the closure %3").arg(element.c_str()).arg(gained).arg(s.closure_of(e));
    }
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join("; ")));
}

void test_sim_mass::two_grain_sets_transfer_what_one_set_does()
{
    // Two equal sets of the same grains hold what one set of their total holds.
    run_folder::run one, two;
    one.put("q", quartz_batch("    SP quartz VF 0.6 GR 0.01\n"));
    two.put("q", quartz_batch("    SP quartz VF 0.2 GR 0.01\n    SP quartz VF 0.4 GR 0.01\n"));
    QCOMPARE(one.start("q"), int(tovubk::run_finished));
    QCOMPARE(two.start("q"), int(tovubk::run_finished));
    const tovubk &a = *one.sim, &b = *two.sim;
    const int si = a.index_chem_element("si");
    const pt_cell &ca = *a.batch_cell, &cb = *b.batch_cell;
    QCOMPARE(cb.solid[1].nset, 2);
    const double solid_a = ca.solid[1].moles, solid_b = cb.solid[1].moles;
    const double dissolved = 0.6 * 1000.0 * 0.0441 - solid_a;
    QVERIFY2(dissolved > 1e-3 * ca.elem[si].moles_water, qPrintable(QString::number(dissolved)));
    QVERIFY2(std::fabs(solid_b / solid_a - 1.0) < 1e-12, qPrintable(QString::number(solid_b / solid_a - 1.0)));
    QVERIFY(std::fabs(cb.solute[4].molal / ca.solute[4].molal - 1.0) < 1e-9);
    // The sets shared the change by their surface: their volumes keep the ratio 1 : 2.
    QVERIFY(std::fabs(cb.solid[1].set[2].volume / cb.solid[1].set[1].volume - 2.0) < 1e-6);
    // What the solid lost the water gained, but for the rounding of the solid's own 600 cm3
    // in each step's change of it (the closure counts every step's change).
    for (const tovubk *s : {&a, &b}) {
        const pt_cell &cell = *s->batch_cell;
        const double rounding = 2.2e-16 * cell.solid[1].moles * s->step_count;
        QVERIFY2(std::fabs(s->closure_of(si)) < rounding,
                 qPrintable(QString("%1 mol, %2 of the water's")
                                .arg(s->closure_of(si))
                                .arg(s->closure_of(si) / cell.elem[si].moles_water)));
    }
}

void test_sim_mass::recovered_grain_sets_go_on_as_the_whole_run()
{
    // Two sets of unlike grains, output at every step; the second run resumes from the
    // fourth block of the first one's data file.
    const std::string sdb = replaced(quartz_batch("    SP quartz VF 0.2 GR 0.01\n    SP quartz VF 0.4 GR 0.003\n"),
                                     {{"SIMULATION_CONTROL\n", "SIMULATION_CONTROL\n  OUT_STEP 1\n"}});
    run_folder::run whole, resumed;
    whole.put("case", sdb);
    QCOMPARE(whole.start("case"), int(tovubk::run_finished));
    resumed.put("case", sdb);
    resumed.take_output(whole);
    QCOMPARE(resumed.start("case", {"-recover", "dout", "4"}), int(tovubk::run_finished));
    const pt_solids_property &a = whole.sim->batch_cell->solid[1], &b = resumed.sim->batch_cell->solid[1];
    QCOMPARE(b.nset, 2);
    QCOMPARE(resumed.sim->step_count, whole.sim->step_count);
    // The data file holds six digits; the rest of the run keeps to them.
    for (int g = 1; g <= 2; ++g) {
        const pt_grain_set &x = a.set[g], &y = b.set[g];
        QVERIFY2(std::fabs(y.volume / x.volume - 1.0) < 1e-5, qPrintable(QString("set %1").arg(g)));
        QVERIFY2(std::fabs(y.length / x.length - 1.0) < 1e-5, qPrintable(QString("%1 %2 n %3 %4").arg(x.length).arg(y.length).arg(x.number_density).arg(y.number_density)));
        QVERIFY(std::fabs(y.area_ff / x.area_ff - 1.0) < 1e-5);
        QVERIFY(std::fabs(y.number_density / x.number_density - 1.0) < 1e-4);
    }
    QVERIFY(std::fabs(b.volume / a.volume - 1.0) < 1e-5);
}

void test_sim_mass::first_output_holds_the_start_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("batch") << "quartz_batch";
    QTest::newRow("batch under a water column") << "quartz_wcol";
    QTest::newRow("vertical column") << "quartz_column";
}

void test_sim_mass::first_output_holds_the_start()
{
    // The block at time 0 writes what the pore water holds, and the closure then is 0.
    QFETCH(QString, name);
    run_folder::run r;
    r.put(name, text((name + ".sdb").toUtf8().constData()));
    QCOMPARE(r.start(name), int(tovubk::run_finished));
    const QString list = r.file(name + ".lout");
    const int at = list.indexOf("MASS CLOSURE AT OUTPUT (mol, part of start) :");
    QVERIFY(at >= 0);
    const QString first = list.mid(at, list.indexOf('\n', at) - at);
    QCOMPARE(first, QStringLiteral("MASS CLOSURE AT OUTPUT (mol, part of start) : h 0 0 o 0 0 si 0 0"));
    const qsizetype from = at + first.size() + 1;
    const QString next = list.mid(from, list.indexOf('\n', from) - from);
    QVERIFY2(QRegularExpression("^MASS CLOSURE AT OUTPUT \\(mol dissolved, part of dissolved\\) : h \\S+ 0 o \\S+ 0 si "
                                "\\S+ 0$")
                 .match(next)
                 .hasMatch(),
             qPrintable(next));
    if (name != "quartz_batch")
        return;
    // The batch cell's silica in its pore water, as the start of the closure counts it.
    const tovubk &s = *r.sim;
    const std::vector<std::vector<double>> block = run_folder::first_block(r.file(name + ".dout"));
    QCOMPARE(block.size(), std::size_t(1));
    const int si = s.index_chem_element("si");
    const QRegularExpression var(QString("^ *(\\d+) VAR moles, water SPC si UNIT"),
                                 QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = var.match(list);
    QVERIFY(m.hasMatch());
    const double written = block[0][static_cast<std::size_t>(m.captured(1).toInt()) + 1];
    QVERIFY(si > 0 && written > 0.0);
    const double start = s.closure_start[si] - s.batch_cell->elem[si].moles_matrix;
    QVERIFY2(std::fabs(written / start - 1.0) < 1e-5, qPrintable(QString("%1 against %2").arg(written).arg(start)));
}

void test_sim_mass::water_alone_runs_to_its_end()
{
    // A batch cell without any solid is water alone: porosity 1 is its state, not a
    // failure, and its water keeps what it holds. (The quartz reaction goes, and with it
    // the silica: its water line and its solute block, hidden under another keyword.)
    const std::string sdb =
        replaced(text("quartz_batch.sdb"), {{"  NRXN 1\n  ID quartz\n", "  NRXN 0\n"},
                                            {"    NSP 3\n    SP 1 1.0 sio2aq C 1e-6\n", "    NSP 2\n"},
                                            {"    SP quartz VF 0.6 GR 0.01\n", ""},
                                            {"DATA_SOLUTE\n  NAME sio2aq\n", "SILICA\n"}});
    QVERIFY(!sdb.empty());
    run_folder::run r;
    r.put("water", sdb);
    QVERIFY2(r.start("water") == int(tovubk::run_finished), qPrintable(r.console().right(1500)));
    const tovubk &s = *r.sim;
    QCOMPARE(s.NSOLID, 0);
    QCOMPARE(s.batch_cell->sed.porosity, 1.0);
    QVERIFY(!r.console().contains("POROSITY"));
    for (int e = 1; e <= s.NELEM; ++e)
        QVERIFY(std::fabs(s.closure_of(e)) <= 1e-12 * s.closure_start[static_cast<std::size_t>(e)]);
}

void test_sim_mass::exit_status_of_the_ends_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("line");
    QTest::newRow("end reached") << "quartz_batch.sdb" << "" << "" << 0 << "END OF SIMULATION REACHED.";
    QTest::newRow("step too small") << "quartz_batch.sdb" << "SYS_DTINIT    0.01" << "SYS_DTINIT 1e-40" << 1
                                    << "TOO SMALL.";
    QTest::newRow("error status") << "closed_tracer.sdb" << "OPT_DIR1D     1" << "OPT_DIR1D     7" << 1
                                  << "ERROR STATUS";
    // A row of cells without a solid has no porosity below 1: the run stops and says why.
    QTest::newRow("porosity") << "tracer_column.sdb"
                              << ""
                              << "" << 1 << "\t##  POROSITY OUT OF RANGE.\n\t  TERMINATING SIMULATION:\n";
}

void test_sim_mass::exit_status_of_the_ends()
{
    QFETCH(QString, fixture);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, code);
    QFETCH(QString, line);
    std::string sdb = text(fixture.toUtf8().constData());
    if (!from.isEmpty())
        sdb = replaced(sdb, {{from.toStdString(), to.toStdString()}});
    QVERIFY(!sdb.empty());
    run_folder::run r;
    r.put("case", sdb);
    QProcess p;
    p.setWorkingDirectory(r.dir.path());
    p.start(QStringLiteral(TOVUBK_PROGRAM), {"-ip", ".", "-i", "case", "-op", "out"});
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished(120000));
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    QVERIFY2(out.contains(line), qPrintable(out.right(400)));
    QCOMPARE(p.exitCode(), code);
}

TOVU_TEST_CORE_MAIN(test_sim_mass)
#include "test_sim_mass.moc"
