// Transport and its coupling with the chemistry on a row of tracer cells: the faces'
// terms, a grid one cell long that passes its inlet water, the reported terms against the
// solve's, mass conservation of closed diffusion, a diffusion front against erfc,
// advection-diffusion fronts against Ogata-Banks in both directions, and the reaction
// step's own rules.
#include "tovu_test.h"

#include "sim_fixture.h"
#include "simulator/sim_text.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

using sim_fixture::quiet_sim;
using sim_fixture::replaced;
using sim_fixture::text;

namespace {

// The tracer row with edits of its settings.
std::string tracer(const std::vector<std::pair<std::string, std::string>> &edits = {})
{
    return replaced(text("tracer_column.sdb"), edits);
}

// Sets the tracer of every cell (ghost cells included) from a profile along the row.
void set_tracer(tovubk &s, const std::function<double(int i)> &profile)
{
    const int tr = s.index_solute("tr");
    for (const std::unique_ptr<pt_cell> &cell : s.cell_store) {
        pt_cell_solute &c = cell->solute[tr];
        const double value = profile(cell->i);
        c.molar = c.molar_prev = c.molar_pass = value;
        c.molal = c.molal_prev = c.molal_pass = value / (cell->wat.density > 0.0 ? cell->wat.density : 1.0);
    }
}

double tracer_at(const tovubk &s, int i) { return s.cell_at(i, 1, 1)->solute[s.index_solute("tr")].molar; }

// Pore velocity of the row through the burial history's flux (cm/yr over porosity).
void set_velocity(tovubk &s, double v)
{
    for (int n = 1; n <= s.NBURIAL; ++n)
        s.burial[n].flux = v * tovubk::sec_year; // porosity 1: no solids
}

// Ogata and Banks (1961): c/c0 at distance x from the inflow face.
double ogata_banks(double x, double v, double d, double t)
{
    const double s = 2.0 * std::sqrt(d * t);
    return 0.5 * (std::erfc((x - v * t) / s) + std::exp(v * x / d) * std::erfc((x + v * t) / s));
}

// Distance from the inflow face where a profile, sampled at distances xs, falls to half.
double half_point(const std::vector<double> &xs, const std::vector<double> &c)
{
    for (std::size_t n = 1; n < xs.size(); ++n)
        if ((c[n - 1] - 0.5) * (c[n] - 0.5) <= 0.0)
            return xs[n - 1] + (0.5 - c[n - 1]) / (c[n] - c[n - 1]) * (xs[n] - xs[n - 1]);
    return -1.0;
}

} // namespace

class test_sim_transport : public QObject
{
    Q_OBJECT

private slots:
    void discretisation_of_a_vertical_column();
    void discretisation_of_a_grid();
    void solved_flow_passes_a_uniform_water_unchanged();
    void open_faces_take_what_their_patch_holds_data();
    void open_faces_take_what_their_patch_holds();
    void one_cell_long_grid_takes_its_inlet_water();
    void reported_transport_is_the_solves();
    void vertical_flow_needs_a_direction();
    void closed_diffusion_conserves_mass();
    void diffusion_front_follows_erfc();
    void advection_front_follows_ogata_banks_data();
    void advection_front_follows_ogata_banks();
    void coupling_pass_limit();
    void reaction_step_rules();
};

void test_sim_transport::discretisation_of_a_vertical_column()
{
    quiet_sim q;
    QCOMPARE(q.set_up(tracer({{"OPT_DIR1D     1", "OPT_DIR1D     0"}})), std::string());
    tovubk &s = q.sim;
    QCOMPARE(s.NZ, 60);
    const double v = 3e-6, h = 1.0;
    for (int k = 1; k <= s.NZ; ++k)
        s.cell_at(1, 1, k)->flow.vz = v;
    s.diffusion_coef();
    const int tr = s.index_solute("tr");
    const double d = s.cell_at(1, 1, 5)->solute[tr].diff_coef;
    QVERIFY(std::fabs(d - 1e-5 / 3.75) < 1e-15);
    set_tracer(s, [](int) { return 0.0; });
    for (int k = 0; k <= s.NZ + 1; ++k)
        s.cell_at(1, 1, k)->solute[tr].molar = 1e-3 * k;
    s.transport_terms.clear();
    s.transport.fdmz_discretize_diffusive_091027();
    s.transport.fdmz_discretize_advective_091027();
    s.transport.fdm_sources();
    const pt_transport_terms &t = s.transport_terms;
    // Interior: centred diffusion and upwind advection.
    const std::size_t mid = t.at(s.cell_position(1, 1, 10), tr);
    QVERIFY(std::fabs(t.diffusive_diag[mid] + 2.0 * d / (h * h)) < 1e-15);
    QVERIFY(std::fabs(t.advective_diag[mid] + v / h) < 1e-15);
    QVERIFY(std::fabs(t.advective_source[mid] - v * 9e-3 / h) < 1e-18);
    // A linear profile has no diffusive rate inside.
    QVERIFY(std::fabs(t.diffusive_diag[mid] * 1e-2 + t.diffusive_source[mid]) < 1e-18);
    // The last cell: one-sided toward the cell below it.
    const std::size_t last = t.at(s.cell_position(1, 1, s.NZ), tr);
    QVERIFY(std::fabs(t.diffusive_diag[last] + d / (h * h)) < 1e-15);
    QVERIFY(std::fabs(t.diffusive_source[last] - d * 59e-3 / (h * h)) < 1e-18);
    // The first cell takes the ghost below as its lower neighbour and upwind cell.
    const std::size_t first = t.at(s.cell_position(1, 1, 1), tr);
    QVERIFY(std::fabs(t.advective_source[first] - 0.0) < 1e-18);
    QVERIFY(std::fabs(t.diffusive_source[first] - 2e-3 * d) < 1e-18);

    // A downward flow enters from the top ghost, one cell above the last.
    s.OPT_VZ = -1;
    for (int k = 1; k <= s.NZ; ++k)
        s.cell_at(1, 1, k)->flow.vz = -v;
    s.transport_terms.clear();
    s.transport.fdmz_discretize_advective_091027();
    s.transport.fdm_sources();
    QVERIFY(std::fabs(t.advective_diag[last] + v / h) < 1e-15);
    QVERIFY(std::fabs(t.advective_source[last] - v * 61e-3 / h) < 1e-18);
}

void test_sim_transport::discretisation_of_a_grid()
{
    // Shale over sand, cells 3 cm wide and 2 cm high, the inlet's boundary cells 2 cm
    // before the first column: faces between unlike cells and at unlike distances.
    quiet_sim q;
    QCOMPARE(q.set_up(text("quartz_grid.sdb"), sim_fixture::path("quartz_grid.grd").toStdString()), std::string());
    tovubk &s = q.sim;
    QCOMPARE(s.NX, 3);
    QCOMPARE(s.NZ, 2);
    s.diffusion_coef();
    const pt_transport_terms &t = s.transport_terms;
    auto build = [&] {
        s.transport_terms.clear();
        s.transport.fdm2d_discretize_diffusive();
        s.transport.fdm2d_discretize_advective();
        s.transport.fdm_sources();
    };
    // A uniform field, equal in the ghost cells, has no diffusive rate anywhere.
    for (const std::unique_ptr<pt_cell> &c : s.cell_store)
        for (int m = 1; m <= s.NSOLUTE; ++m)
            c->solute[m].molar = 0.25 * m;
    build();
    for (int p = 1; p <= 6; ++p)
        for (int m = 1; m <= s.NSOLUTE; ++m) {
            const std::size_t at = t.at(p, m);
            QVERIFY(std::fabs(t.diffusive_diag[at] * 0.25 * m + t.diffusive_source[at]) < 1e-18);
        }

    // Water rising through the grid as it flows along it, an uneven field, and ghost rows
    // above and below far from it: without top or bottom water nothing may read them.
    for (int i = 1; i <= s.NX; ++i)
        for (int k = 1; k <= s.NZ; ++k) {
            pt_cell &c = *s.cell_at(i, 1, k);
            c.flow.pressure = 1100.0 - 10.0 * i - 5.0 * k;
            c.sed.permeability_flow = 1e-9;
        }
    for (const std::unique_ptr<pt_cell> &c : s.cell_store)
        for (int m = 1; m <= s.NSOLUTE; ++m)
            c->solute[m].molar = c->k == 0 || c->k == s.NZ + 1 ? 1e3 : 1e-4 * m * (1 + c->i + 3 * c->k);
    build();
    QVERIFY(t.advective_diag[t.at(s.cell_position(2, 1, 1), 1)] < 0.0);
    for (int m = 1; m <= s.NSOLUTE; ++m) {
        // Every face moves as much out of one cell as into the other: together the cells
        // gain what crosses the inlet and outlet faces, and no more.
        double gained = 0.0, crossed = 0.0, moved = 0.0;
        for (int p = 1; p <= 6; ++p) {
            const pt_cell &c = *s.cell_list[static_cast<std::size_t>(p)].cell;
            const std::size_t at = t.at(p, m);
            const double rate = (t.diffusive_diag[at] + t.advective_diag[at]) * c.solute[m].molar +
                                t.diffusive_source[at] + t.advective_source[at];
            gained += rate * c.vol.bulk;
            moved += std::fabs(t.advective_diag[at] * c.solute[m].molar) * c.vol.bulk;
        }
        // What the open faces' flux brings in, each face once.
        for (const pt_transport_face &f : t.faces)
            if (f.b == 0)
                crossed -= s.transport.fdm_flux_now(f, m).total();
        QVERIFY(moved > 0.0);
        QVERIFY2(std::fabs(gained - crossed) < 1e-12 * moved, qPrintable(QString("%1 %2").arg(gained).arg(crossed)));
    }
    // The middle column has no boundary water: its top and bottom faces are closed, so no
    // face but those between cells touches it.
    for (const pt_transport_face &f : t.faces)
        QVERIFY(f.b != 0 || s.cell_list[static_cast<std::size_t>(f.a)].cell->i != 2);
}

void test_sim_transport::open_faces_take_what_their_patch_holds_data()
{
    QTest::addColumn<QString>("bcinlet");
    QTest::addColumn<bool>("follows");
    // The inlet's boundary cells hold the inlet water, or copy the first cells.
    QTest::newRow("inlet water") << "  OPT_BCINLET   1\n" << false;
    QTest::newRow("inlet follows its cells") << "  OPT_BCINLET   0\n" << true;
}

void test_sim_transport::open_faces_take_what_their_patch_holds()
{
    QFETCH(QString, bcinlet);
    QFETCH(bool, follows);
    const std::string sdb =
        replaced(text("quartz_grid.sdb"), {{"  OPT_T         0\n", "  OPT_T         0\n" + bcinlet.toStdString()}});
    quiet_sim q;
    QCOMPARE(q.set_up(sdb, sim_fixture::path("quartz_grid.grd").toStdString()), std::string());
    tovubk &s = q.sim;
    QCOMPARE(s.OPT_BCINLET, follows ? 0 : 1);
    QCOMPARE(s.PV_driver(1e5, 1), 1);
    // Unlike values everywhere, the boundary cells' apart from the model's.
    for (const std::unique_ptr<pt_cell> &c : s.cell_store)
        for (int m = 1; m <= s.NSOLUTE; ++m)
            c->solute[m].molar = c->i == 0 || c->i > s.NX ? 2e-3 * m : 1e-4 * m * (1 + c->i + 3 * c->k);
    s.transport.coupling_build_terms(sim_transport::coupling_2d);
    const pt_transport_terms &t = s.transport_terms;
    // Every open face lies in the one patch of its side; the inlet and the outlet have one.
    int inlets = 0, outlets = 0;
    for (std::size_t i = 0; i < t.faces.size(); ++i) {
        const pt_transport_face &f = t.faces[i];
        if (f.b != 0) {
            QCOMPARE(f.patch, -1);
            continue;
        }
        QVERIFY(f.patch >= 0);
        const pt_boundary_patch &patch = s.transport.patches[static_cast<std::size_t>(f.patch)];
        QVERIFY(patch.kind == f.kind);
        QVERIFY(std::find(patch.faces.begin(), patch.faces.end(), i) != patch.faces.end());
        inlets += f.kind == pt_face_kind::inlet;
        outlets += f.kind == pt_face_kind::outlet;
    }
    QCOMPARE(inlets, s.NZ);
    QCOMPARE(outlets, s.NZ);
    // Each face's flux from its coefficients is the flux of its two sides: diffusion by
    // the conductance, the water with its upstream side's value, and across an open face
    // the boundary water or, where it follows, the cell's own.
    for (const pt_transport_face &f : t.faces)
        for (int m = 1; m <= s.NSOLUTE; ++m) {
            const double a = s.cell_list[static_cast<std::size_t>(f.a)].cell->solute[m].molar;
            double b = f.b != 0 ? s.cell_list[static_cast<std::size_t>(f.b)].cell->solute[m].molar
                                : f.outer->solute[m].molar;
            if (f.kind == pt_face_kind::inlet && follows)
                b = a;
            const double g = t.conductance[f.coefs + static_cast<std::size_t>(m)];
            const double expected = g * (a - b) + (f.flow > 0.0 ? f.flow * a : f.flow * b);
            const pt_face_flux got = s.transport.fdm_flux_now(f, m);
            const double scale = std::fabs(g * a) + std::fabs(f.flow * a) + 1e-300;
            QVERIFY2(std::fabs(got.total() - expected) <= 1e-12 * scale,
                     qPrintable(QString("face %1-%2 solute %3: %4 against %5")
                                    .arg(f.a)
                                    .arg(f.b)
                                    .arg(m)
                                    .arg(got.total())
                                    .arg(expected)));
            // Where the boundary water stands, the flux with the cell at 0 is its constant
            // part, which the cell's fixed term holds.
            const pt_face_coefs c = s.transport.fdm_coefs(f, m);
            if (f.b == 0 && !(f.kind == pt_face_kind::inlet && follows))
                QVERIFY(std::fabs(c.constant.total() - (-g * b + (f.flow > 0.0 ? 0.0 : f.flow * b))) <=
                        1e-12 * (std::fabs(g * b) + std::fabs(f.flow * b) + 1e-300));
        }
    // Water enters at the inlet; where the inlet follows, it brings the first cells' own.
    bool inflow = false;
    for (const pt_transport_face &f : t.faces)
        inflow = inflow || (f.kind == pt_face_kind::inlet && f.flow < 0.0);
    QVERIFY(inflow);
}

void test_sim_transport::solved_flow_passes_a_uniform_water_unchanged()
{
    // Flow raised at the bottom of the inlet: the first column's cells hold pressures that
    // fall upwards, so water rises through them and along the grid under its closed top.
    const std::string raised = "END\nSIMULATION_CONSTANTS\n  BC_P_PATTERN B 1.0\n  PERM_FIXED 1\nEND\nREACTIONS_KINETIC_LIST";
    const std::string sdb = replaced(text("quartz_grid.sdb"), {{"END\nREACTIONS_KINETIC_LIST", raised}});
    quiet_sim q;
    QCOMPARE(q.set_up(sdb, sim_fixture::path("quartz_grid.grd").toStdString()), std::string());
    tovubk &s = q.sim;
    QCOMPARE(s.PV_driver(1e5, 1), 1);
    QVERIFY(s.cell_at(1, 1, 1)->flow.pressure > s.cell_at(1, 1, 2)->flow.pressure);
    // One water everywhere, the boundary cells' too.
    for (const std::unique_ptr<pt_cell> &c : s.cell_store)
        for (int m = 1; m <= s.NSOLUTE; ++m)
            c->solute[m].molar = 1e-3 * m;
    s.transport_terms.clear();
    s.transport.fdm2d_discretize_advective();
    s.transport.fdm_sources();
    const pt_transport_terms &t = s.transport_terms;
    // Each face passes one flux and every cell passes on the water it takes in, so the
    // water stays as it is: the solved field, its inlet and outlet faces, and no flow
    // across the top and bottom.
    bool rises = false;
    for (const pt_transport_face &f : t.faces)
        rises = rises || (f.axis == 2 && f.b != 0 && f.flow > 0.0);
    QVERIFY(rises);
    for (int p = 1; p <= 6; ++p) {
        const std::size_t at = t.at(p, 1);
        const double through = t.advective_diag[at] * 1e-3;
        QVERIFY(through < 0.0);
        QVERIFY2(std::fabs(through + t.advective_source[at]) < 1e-12 * std::fabs(through),
                 qPrintable(QString("cell %1: %2 out, %3 in").arg(p).arg(through).arg(t.advective_source[at])));
    }
}

void test_sim_transport::one_cell_long_grid_takes_its_inlet_water()
{
    // A grid one cell long in x: each cell's inlet face brings the inlet water at the
    // cell's own Darcy flux, as the ghost column does, and its outlet face passes as much
    // on, so the water flows through. No pressure solve of one cell gives a velocity: the
    // grid file's does.
    QTemporaryDir dir;
    QString cells = "invented grid one cell long\nSDB tracer_sand\nNSP 2\nPROP 1 WATERIDX 0 water\n"
                    "PROP 2 VX 0 vx\nCOORDINATES 2 4\n";
    const double v = 1e-7, width = 2.0;
    for (int k = 0; k <= 3; ++k)
        for (int i = 0; i <= 1; ++i)
            cells += QString("%1 %2 2 %3\n").arg(i * width).arg(k).arg(v);
    QFile grid(dir.path() + "/one.grd");
    QVERIFY(grid.open(QIODevice::WriteOnly));
    grid.write((cells + "END\n").toUtf8());
    grid.close();
    const std::string sdb = replaced(
        text("tracer_sand.sdb"),
        {{"GRID2D tracer_sand.grd", "GRID2D one.grd"},
         {"END\nREACTIONS_KINETIC_LIST", "END\nSIMULATION_CONSTANTS\n  BC_P_INLET 1\n  BC_P_OUTLET 1\n  PERM_FIXED 1\n"
                                         "END\nREACTIONS_KINETIC_LIST"}});
    quiet_sim q;
    QCOMPARE(q.set_up(sdb, grid.fileName().toStdString()), std::string());
    tovubk &s = q.sim;
    QCOMPARE(s.NX, 1);
    QCOMPARE(s.NZ, 3);
    const int tr = s.index_solute("tr");
    // The inlet water in the ghost column, the marked water in the cells.
    const double inlet = 1e-9;
    for (int k = 1; k <= 3; ++k)
        s.cell_at(0, 1, k)->solute[tr].molar = inlet;
    QVERIFY(s.cell_at(1, 1, 2)->solute[tr].molar > 1e3 * inlet);
    s.transport_terms.clear();
    s.transport.fdm2d_discretize_advective();
    s.transport.fdm_sources();
    const pt_transport_terms &t = s.transport_terms;
    for (int k = 1; k <= 3; ++k) {
        const pt_cell &c = *s.cell_at(1, 1, k);
        const std::size_t at = t.at(s.cell_position(1, 1, k), tr);
        const double through = c.sed.porosity * v / width; // per litre of bulk and second
        QVERIFY2(std::fabs(t.advective_diag[at] + through) < 1e-12 * through,
                 qPrintable(QString::number(t.advective_diag[at])));
        QVERIFY(std::fabs(t.advective_source[at] - through * inlet) < 1e-12 * through * inlet);
    }
    // Run: the cells' tracer falls toward the inlet water's.
    const double before = s.cell_at(1, 1, 2)->solute[tr].molar;
    for (int n = 0; n < 40; ++n)
        QCOMPARE(q.pass(1e6), 1);
    const double after = s.cell_at(1, 1, 2)->solute[tr].molar;
    QVERIFY2(after < 0.2 * before && after > inlet, qPrintable(QString("%1 -> %2").arg(before).arg(after)));
}

void test_sim_transport::reported_transport_is_the_solves()
{
    // A charged tracer, whose activity coefficient is well below 1, flows and diffuses along
    // the row: the terms the status file reports are the faces' flux of the state the step
    // ends with, part by part, which is what each cell's balance took.
    const std::string sdb =
        replaced(tracer(), {{"    MOLWT 100\n  END\nWATER_COMPOSITION_LIST",
                             "    ICHARGE 2\n    BDOTR 4\n    MOLWT 100\n  END\nWATER_COMPOSITION_LIST"}});
    quiet_sim q;
    QCOMPARE(q.set_up(sdb), std::string());
    tovubk &s = q.sim;
    set_velocity(s, 2e-6);
    set_tracer(s, [](int i) { return 1e-9 + 1e-3 * std::exp(-(i - 10.5) * (i - 10.5) / 8.0); });
    const double dt = 1e5;
    s.time_step = dt;
    s.T_driver(dt);
    s.PV_driver(dt, 1);
    s.update_intrinsic_properties();
    QCOMPARE(s.rxn_driver_std(dt), 1);
    const int tr = s.index_solute("tr"), x = s.index_chem_element("x");
    QVERIFY(s.cell_at(10, 1, 1)->solute[tr].gamma < 0.9);
    // The cells' terms with their neighbours' end values.
    s.transport.fdm_sources();
    const pt_transport_terms &t = s.transport_terms;
    for (int i = 1; i <= s.NX; ++i) {
        const pt_cell &c = *s.cell_at(i, 1, 1);
        const std::size_t at = t.at(s.cell_position(i, 1, 1), tr);
        const double molar = c.solute[tr].molar;
        const double diffusive = dt * (t.diffusive_diag[at] * molar + t.diffusive_source[at]);
        const double advective = dt * (t.advective_diag[at] * molar + t.advective_source[at]);
        const double scale = dt * (std::fabs(t.diffusive_diag[at]) + std::fabs(t.advective_diag[at])) * molar + 1e-30;
        QVERIFY2(std::fabs(-c.eqn_diffusive[x] - diffusive) < 1e-12 * scale,
                 qPrintable(QString("cell %1: %2 reported, %3 solved").arg(i).arg(-c.eqn_diffusive[x]).arg(diffusive)));
        QVERIFY(std::fabs(-c.eqn_advective[x] - advective) < 1e-12 * scale);
        // And what the cell's water gained by them.
        const double gained =
            s.rxn_c[static_cast<std::size_t>(i)].porosity * molar - c.sed.porosity * c.solute[tr].molar_prev;
        QVERIFY2(std::fabs(gained - diffusive - advective) < 1e-12 * scale,
                 qPrintable(QString("cell %1: %2 gained, %3 carried").arg(i).arg(gained).arg(diffusive + advective)));
    }
}

void test_sim_transport::vertical_flow_needs_a_direction()
{
    quiet_sim q;
    QCOMPARE(q.set_up(tracer({{"OPT_DIR1D     1", "OPT_DIR1D     0\n  OPT_VZ 0"}})), std::string());
    QCOMPARE(q.pass(1e4), -1);
    QVERIFY(q.printed("\n\t####  discretize_advective : flow direction unknown.\n"));
    QVERIFY(q.printed("  ##  ERROR STATUS : discretize_advective : flow direction unknown."));
}

void test_sim_transport::closed_diffusion_conserves_mass()
{
    // A smooth pulse far from both ends of the row, on a background equal to the ghosts.
    quiet_sim q;
    QCOMPARE(q.set_up(tracer({{"  SYS_DTINIT    0.01\n", "  SYS_DTINIT    0.01\n  SYS_CVG_MT 1e-13\n  SYS_ITER_MT 200\n"}})),
             std::string());
    tovubk &s = q.sim;
    set_velocity(s, 0.0);
    set_tracer(s, [](int i) { return 1e-6 + 1e-3 * std::exp(-(i - 30.5) * (i - 30.5) / 18.0); });
    auto total = [&] {
        double sum = 0.0;
        for (int i = 1; i <= s.NX; ++i)
            sum += tracer_at(s, i) * s.cell_at(i, 1, 1)->vol.pore;
        return sum;
    };
    const double before = total();
    for (int n = 0; n < 50; ++n)
        QCOMPARE(q.pass(1e4), 1);
    QVERIFY2(std::fabs(total() / before - 1.0) < 1e-9, qPrintable(QString::number(total() / before - 1.0)));
    // The pulse has spread, symmetrically.
    QVERIFY(tracer_at(s, 30) < 0.9e-3);
    QVERIFY(tracer_at(s, 26) > 1e-5);
    QVERIFY(std::fabs(tracer_at(s, 27) / tracer_at(s, 34) - 1.0) < 1e-6);
    // The element inventory of a cell follows its tracer.
    QVERIFY(s.cell_at(30, 1, 1)->elem[s.index_chem_element("x")].moles_water > 0.0);
}

void test_sim_transport::diffusion_front_follows_erfc()
{
    quiet_sim q;
    QCOMPARE(q.set_up(tracer({{"OPT_DIFF_COEF 1 1e-5", "OPT_DIFF_COEF 1 1e-4"},
                              {"  SYS_DTINIT    0.01\n", "  SYS_DTINIT    0.01\n  SYS_ITER_MT 100\n"}})),
             std::string());
    tovubk &s = q.sim;
    set_velocity(s, 0.0);
    // The fixed value sits at the inlet ghost's centre; the row starts from the front
    // of an early time on a faint background.
    const double c0 = 1e-3, cb = 1e-9, d = 1e-4 / 3.75, t0 = 1e5, dt = 1e4;
    const double x0 = s.cell_at(0, 1, 1)->x;
    auto front = [&](double x, double t) { return std::erfc((x - x0) / (2.0 * std::sqrt(d * t))); };
    set_tracer(s, [&](int i) { return i == 0 ? c0 : cb + (c0 - cb) * front(s.cell_at(i, 1, 1)->x, t0); });
    for (int n = 0; n < 100; ++n)
        QCOMPARE(q.pass(dt), 1);
    double worst = 0.0;
    for (int i = 1; i <= 30; ++i) {
        const double expected = front(s.cell_at(i, 1, 1)->x, t0 + 100 * dt);
        worst = std::max(worst, std::fabs((tracer_at(s, i) - cb) / (c0 - cb) - expected));
    }
    qInfo("erfc: largest departure %.4g", worst);
    QVERIFY2(worst < 0.03, qPrintable(QString::number(worst)));
}

void test_sim_transport::advection_front_follows_ogata_banks_data()
{
    QTest::addColumn<double>("v");
    QTest::newRow("vx > 0") << 1e-5;
    QTest::newRow("vx < 0") << -1e-5;
}

void test_sim_transport::advection_front_follows_ogata_banks()
{
    QFETCH(double, v);
    quiet_sim q;
    QCOMPARE(q.set_up(tracer({{"  SYS_DTINIT    0.01\n", "  SYS_DTINIT    0.01\n  SYS_ITER_MT 100\n"}})), std::string());
    tovubk &s = q.sim;
    set_velocity(s, v);
    const double c0 = 1e-3, cb = 1e-9;
    const double d = 1e-5 / 3.75, speed = std::fabs(v);
    const double dt = 2.5e4, t0 = 2.5e5;
    const int steps = 90;
    // Distances from the inflow face: x = 0 for a flow along x, the far end against it.
    const double length = s.nodes[s.NX + 1][1][1].x;
    auto distance = [&](int i) { return v > 0.0 ? s.cell_at(i, 1, 1)->x : length - s.cell_at(i, 1, 1)->x; };
    const int inlet = v > 0.0 ? 0 : s.NX + 1;
    // The row starts from the front of an early time.
    set_tracer(s, [&](int i) {
        return i == inlet ? c0 : i == s.NX + 1 - inlet ? cb : cb + (c0 - cb) * ogata_banks(distance(i), speed, d, t0);
    });
    for (int n = 0; n < steps; ++n)
        QCOMPARE(q.pass(dt), 1);
    QVERIFY(std::fabs(s.cell_at(10, 1, 1)->flow.vx - v) < 1e-18);

    std::vector<double> xs, c;
    for (int n = 1; n <= s.NX; ++n) {
        const int i = v > 0.0 ? n : s.NX + 1 - n;
        xs.push_back(distance(i));
        c.push_back((tracer_at(s, i) - cb) / (c0 - cb));
    }
    const double t = t0 + steps * dt;
    std::vector<double> analytic;
    for (double x : xs)
        analytic.push_back(ogata_banks(x, speed, d, t));
    const double numeric_front = half_point(xs, c), exact_front = half_point(xs, analytic);
    double worst = 0.0;
    for (std::size_t n = 0; n < c.size(); ++n)
        worst = std::max(worst, std::fabs(c[n] - analytic[n]));
    qInfo("Ogata-Banks: front %.4g cm from the analytic one, largest departure %.4g", numeric_front - exact_front,
          worst);
    QVERIFY2(std::fabs(exact_front - speed * t) < 1.0, qPrintable(QString::number(exact_front)));
    QVERIFY2(std::fabs(numeric_front - exact_front) < 1.0,
             qPrintable(QString("front %1, analytic %2").arg(numeric_front).arg(exact_front)));
    // Stable: no overshoot, and the far end still at the background.
    for (double value : c)
        QVERIFY(value <= 1.0 + 1e-9 && value >= -1e-9);
    QVERIFY(c.back() < 1e-3);
}

void test_sim_transport::coupling_pass_limit()
{
    // With no pass beyond the first, the coupling always fails; the step is retried.
    quiet_sim q;
    QCOMPARE(q.set_up(tracer({{"  SYS_DTINIT    0.01\n", "  SYS_DTINIT    0.01\n  SYS_ITER_MT 0\n"}})), std::string());
    QCOMPARE(q.pass(1e4), 0);
    QCOMPARE(q.sim.step_count, 0);
}

void test_sim_transport::reaction_step_rules()
{
    quiet_sim q;
    QCOMPARE(q.set_up(tracer()), std::string());
    tovubk &s = q.sim;
    const int tr = s.index_solute("tr");
    set_tracer(s, [](int) { return 2e-3; });
    // OPT_WRI 0: nothing at all, not even the step-start copy.
    s.OPT_WRI = 0;
    s.cell_at(3, 1, 1)->solute[tr].molar = 5.0;
    QCOMPARE(s.rxn_driver_std(1e4), 1);
    QCOMPARE(s.cell_at(3, 1, 1)->solute[tr].molar, 5.0);
    s.OPT_WRI = 1;

    // Dissolved solids leave out water, H+ and OH-; the charge balance is per bulk volume.
    QCOMPARE(s.rxn_driver_std(1e4), 1);
    const pt_cell &c = *s.cell_at(3, 1, 1);
    QVERIFY(std::fabs(c.wat.tds - c.solute[tr].molal * 100.0) < 1e-12);
    double charge = 0.0;
    for (int m = 1; m <= s.NSOLUTE; ++m)
        charge += c.solute[m].molal * s.solutes[m].charge;
    QVERIFY(std::fabs(c.charge_balance - c.sed.porosity * charge) < 1e-20);

    // Constants follow cell (1, 1, 1) only, once the first two steps are done.
    s.step_count = 5;
    s.cell_at(2, 1, 1)->flow.temperature = 80.0;
    s.cell_at(2, 1, 1)->rxn_eq[1].log_keq = 0.0;
    QCOMPARE(s.rxn_driver_std(1e4), 1);
    QCOMPARE(s.cell_at(2, 1, 1)->rxn_eq[1].log_keq, 0.0);
    s.cell_at(1, 1, 1)->flow.temperature = 30.0;
    QCOMPARE(s.rxn_driver_std(1e4), 1);
    QCOMPARE(s.cell_at(2, 1, 1)->rxn_eq[1].log_keq, -14.0);
}

TOVU_TEST_CORE_MAIN(test_sim_transport)
#include "test_sim_transport.moc"
