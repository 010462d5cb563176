// The batch cell through the time loop: quartz dissolution against the analytic rate
// law with silicon conserved, and the safeguards of the per-cell Newton solvers.
#include "tovu_test.h"

#include "sim_fixture.h"

#include <cmath>
#include <limits>

using sim_fixture::quiet_sim;
using sim_fixture::replaced;
using sim_fixture::text;

namespace {

// Quartz that dissolves at a rate the test can follow: 100 steps of 0.001 yr.
std::string dissolving_quartz()
{
    return replaced(text("quartz_batch.sdb"), {{"    RATEKDPE 1.0e-10\n", "    RATEKDPE 0.02\n    RATEADJ 1\n"},
                                               {"  SYS_DTINIT    0.01\n", "  SYS_DTINIT    0.001\n  SYS_DTMAX     0.001\n"},
                                               {"  SUBS 1 TC 25", "  SUBS 0.1 TC 25"}});
}

double silicon(const tovubk &s)
{
    const pt_cell_element &e = s.batch_cell->elem[s.index_chem_element("si")];
    return e.moles_water + e.moles_matrix;
}

} // namespace

class test_sim_batch : public QObject
{
    Q_OBJECT

private slots:
    void quartz_dissolution_follows_the_rate_law();
    void fast_kinetics_converge();
    void non_finite_steps_fail_data();
    void non_finite_steps_fail();
    void growth_of_major_solutes_data();
    void growth_of_major_solutes();
    void converged_start_is_kept();
};

void test_sim_batch::quartz_dissolution_follows_the_rate_law()
{
    quiet_sim q;
    QCOMPARE(q.set_up(dissolving_quartz()), std::string());
    tovubk &s = q.sim;
    const int si = s.idaq_sio2;
    const double m0 = s.batch_cell->solute[si].molal;
    s.elemental_mass_batch(*s.batch_cell); // the set-up counts the water before it has a mass
    const double before = silicon(s);
    const double solid_before = s.batch_cell->elem[s.index_chem_element("si")].moles_matrix;
    QCOMPARE(q.stop_of([](tovubk &t) { QCOMPARE(t.core_numerical_system(), int(tovubk::loop_end_reached)); }), std::string());
    QCOMPARE(s.step_count, 100);
    QVERIFY(std::fabs(s.sim_time - 0.1 * tovubk::sec_year) < 1.0);

    // dm/dt = dmolar A k (1 - m / K) per kilogram of water, K = 1e-4, the area constant.
    const pt_cell &c = *s.batch_cell;
    const double k = c.rxn_kin[1].rate_const, area = c.solid[1].area_ff, big_k = 1e-4;
    const double alpha = s.solids[1].dmolar * area * k;
    const double expected = big_k - (big_k - m0) * std::exp(-alpha * s.sim_time / big_k);
    const double m = c.solute[si].molal;
    QVERIFY2(std::fabs(m / expected - 1.0) < 0.01, qPrintable(QString("m %1, analytic %2").arg(m).arg(expected)));
    qInfo("departure from the rate law %.6g", m / expected - 1.0);
    QVERIFY(m > 0.5 * big_k); // about one relaxation time: a real test of the law
    QVERIFY(c.rxn_kin[1].saturation < 1.0);

    // Silicon moves from the grains to the water and none is lost.
    const double after = silicon(s);
    QVERIFY2(std::fabs(after / before - 1.0) < 1e-9, qPrintable(QString::number(after / before - 1.0)));
    const double dissolved = c.elem[s.index_chem_element("si")].moles_water;
    const double lost = solid_before - c.elem[s.index_chem_element("si")].moles_matrix;
    QVERIFY(std::fabs(dissolved - m0 * c.wat.mass_h2o / 1000.0 - lost) < 1e-6 * lost);
}

void test_sim_batch::fast_kinetics_converge()
{
    // Quartz that reaches saturation in a fraction of each step: the Newton system
    // carries the rate's full derivative, Q/K, and converges.
    quiet_sim q;
    QCOMPARE(q.set_up(replaced(dissolving_quartz(), {{"    RATEKDPE 0.02\n", "    RATEKDPE 200\n"}})), std::string());
    tovubk &s = q.sim;
    const pt_cell &c = *s.batch_cell;
    // What the quartz gives the water takes, though the rate is so steep that the last
    // Newton step of each solve is below the rounding of the molality.
    auto water = [&] { return c.solute[s.idaq_sio2].molal * 0.001 * c.wat.mass_h2o; };
    const double water_before = water(), solid_before = c.solid[1].volume * s.solids[1].dmolar;
    for (int n = 0; n < 5; ++n)
        QCOMPARE(q.pass(0.01 * tovubk::sec_year), 1);
    QVERIFY(std::fabs(c.solute[s.idaq_sio2].molal / 1e-4 - 1.0) < 1e-3);
    const double gained = water() - water_before, given = solid_before - c.solid[1].volume * s.solids[1].dmolar;
    // Beside 1e-10 of the water's silica, the rounding of the solid's 26 mol in its change.
    const double rounding = 4.0 * std::numeric_limits<double>::epsilon() * solid_before;
    QVERIFY2(std::fabs(gained - given) < 1e-10 * water() + rounding,
             qPrintable(QString("%1 of the water's").arg((gained - given) / water())));
}

void test_sim_batch::non_finite_steps_fail_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("batch solver") << "quartz_batch.sdb";
    QTest::newRow("standard solver") << "tracer_column.sdb";
}

void test_sim_batch::non_finite_steps_fail()
{
    // A constant that is not a number gives a Newton step that is not either: the solve
    // fails and the cell keeps its values, however small the step's measure looks.
    QFETCH(QString, fixture);
    quiet_sim q;
    QCOMPARE(q.set_up(text(fixture.toUtf8().constData())), std::string());
    tovubk &s = q.sim;
    s.step_count = 5; // no refresh of the constants
    for (std::size_t p = 1; p < s.cell_list.size(); ++p)
        s.cell_list[p].cell->rxn_eq[1].ln_keq = std::numeric_limits<double>::quiet_NaN();
    const pt_cell &c = *s.cell_list[1].cell;
    const double before = c.solute[s.idaq_h].molal;
    QCOMPARE(s.rxn_driver_std(1e4), 0);
    QCOMPARE(c.solute[s.idaq_h].molal, before);
    QVERIFY(std::isfinite(c.solute[s.idaq_oh].molal));
}

void test_sim_batch::growth_of_major_solutes_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("previous");
    QTest::addColumn<int>("result");
    // A solute of 0.02 mol/kg may not grow by 0.5 %; one of 0.005 may.
    QTest::newRow("0.02, 0.5 %") << 0.02 << 0.02 / 1.005 << 0;
    QTest::newRow("0.02, 0.05 %") << 0.02 << 0.02 / 1.0005 << 1;
    QTest::newRow("0.005, 0.5 %") << 0.005 << 0.005 / 1.005 << 1;
}

void test_sim_batch::growth_of_major_solutes()
{
    QFETCH(double, start);
    QFETCH(double, previous);
    QFETCH(int, result);
    quiet_sim q;
    QCOMPARE(q.set_up(text("quartz_batch.sdb")), std::string());
    tovubk &s = q.sim;
    for (pt_cell_solute &c : s.batch_cell->solute)
        c.molal_pass = c.molal_prev; // the step-start copy
    pt_cell_solute &sio2 = s.batch_cell->solute[s.idaq_sio2];
    sio2.molal_pass = start;
    sio2.molal_prev = previous;
    s.equil_constant();
    s.rxn_rate_constant();
    QCOMPARE(s.rxn_csolver_batch(1, 1e4), result);
    QCOMPARE(s.batch_cell->solute[s.idaq_h2o].molal, 1.0);
}

void test_sim_batch::converged_start_is_kept()
{
    // A column at equilibrium without transport converges at once and keeps its values.
    quiet_sim q;
    QCOMPARE(q.set_up(replaced(text("quartz_column.sdb"), {{"    RATEADJ 1\n", ""}})), std::string());
    tovubk &s = q.sim;
    s.OPT_WRMT = 0;
    const double h = s.cell_at(1, 1, 3)->solute[s.idaq_h].molar;
    QCOMPARE(q.pass(1e4), 1);
    QVERIFY(std::fabs(s.cell_at(1, 1, 3)->solute[s.idaq_h].molar / h - 1.0) < 1e-9);
    QCOMPARE(s.cell_at(1, 1, 3)->solute[s.idaq_h2o].molal, 1.0);
    QVERIFY(std::fabs(s.cell_at(1, 1, 3)->h2o_evol_rate) < 1e-12);
}

TOVU_TEST_CORE_MAIN(test_sim_batch)
#include "test_sim_batch.moc"
