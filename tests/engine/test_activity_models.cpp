// Activity models, water activity and log K forms of the property evaluator.

#include "foundation/global.h"
#include "engine/sim_rxn_prop.h"
#include "tovu_test.h"

#include <QtTest>

#include <cmath>

namespace {

// Water, one ion of the given charge and its counter-ion, at ionic strength I.
struct ionFixture
{
    // Index order in this list is fixed by the constructor: 0 water, 1 the ion, 2 its counter-ion,
    // 3 the gas. The checks read gamma by these positions, and the vectors in conc run parallel to
    // it.
    std::vector<pt0D_solute> species;
    pt0D_rxn_C conc;
    sim_ctrl ctrl;
    sim_model model;

    // The same ion size serves both ions, and the counter-ion has charge -1, so z is expected to
    // be positive.
    ionFixture(double z, double azero, double I)
    {
        // Appends one species to all three parallel lists at once, so they cannot drift apart. The
        // molality must be above zero, because its logarithm is stored as well.
        auto add = [&](const char *name, double charge, double a, double m, const char *type = "aqueous") {
            pt0D_solute s;
            s.name = name;
            s.charge = charge;
            s.DHazero = a;
            s.type = type;
            species.push_back(s);
            conc.molality.push_back(m);
            conc.lnmolality.push_back(std::log(m));
        };
        // A z:1 salt: I = (z^2 m + z m) / 2.
        const double m = 2.0 * I / (z * z + z);
        // For z 2 and I 0.1, m is 0.2 / 6 = 0.0333 and the counter-ion gets 0.0667; back through
        // the formula, (4 * 0.0333 + 0.0667) / 2 = 0.1.
        add("H2O", 0.0, 3.0, 1.0);
        add("ion", z, azero, m);
        add("counter", -1.0, azero, z * m);
        add("CO2(g)", 0.0, 0.0, 0.5, "gas");
        // The gas is counted here too: four species, of which one is a gas.
        model.nspecies = int(species.size());
        model.ngases = 1;
        model.solutes = species;
        model.results = std::make_unique<pt0D_results>();
        model.results->tcrecord = std::make_unique<pt0D_rxn_property>();
        // Matches the 25 degC at which the expected values of the activity tests hold.
        model.results->tcrecord->TC = 25.0;
        ctrl.idxH2O = 0;
    }
};

} // namespace

// Checks the property evaluator against values worked out by hand or taken from the literature. Qt
// Test runs each slot once per row of the slot with the same name and the ending _data. The two
// activity tests build an ionFixture, choose the methods in its ctrl and read the block returned
// by ionic_strength_correction_driver. The log K test needs no fixture: it fills one reaction and
// calls eqk_Log10 directly.
class TestActivityModels : public QObject
{
    Q_OBJECT

private slots:
    void ionModels_data()
    {
        // Expected log10 gamma from the formulas with A 0.5114, B 0.3288, B-dot 0.041
        // (EQ3/6 table at 25 degC) and an ion size of 4 angstrom.
        QTest::addColumn<activity_type>("method");
        QTest::addColumn<double>("I");
        QTest::addColumn<double>("z");
        QTest::addColumn<double>("expected");
        // Worked for I 0.1, z 1: the limiting law gives -0.5114 * 0.31623 = -0.161719; dividing by
        // 1 + 0.3288 * 4 * 0.31623 = 1.41590 gives -0.114216; adding 0.041 * 0.1 gives -0.110116.
        // The B-dot term is not multiplied by z^2, so it is the same 0.0041 for z 2.
        const struct { double I, z, dh, ext, bdot, davies; } rows[] = {
            {0.001, 1, -0.016172, -0.015526, -0.015485, -0.015523},
            {0.001, 2, -0.064688, -0.062105, -0.062064, -0.062091},
            {0.01, 1, -0.051140, -0.045196, -0.044786, -0.044957},
            {0.01, 2, -0.204560, -0.180783, -0.180373, -0.179827},
            {0.1, 1, -0.161719, -0.114216, -0.110116, -0.107523},
            {0.1, 2, -0.646876, -0.456864, -0.452764, -0.430094},
            {0.5, 1, -0.361614, -0.187366, -0.166866, -0.135119},
            {0.5, 2, -1.446458, -0.749465, -0.728965, -0.540475},
        };
        for (const auto &r : rows) {
            const QString tag = QString("I %1 z %2 ").arg(r.I).arg(r.z);
            QTest::newRow(qPrintable(tag + "limiting law")) << ac_dh << r.I << r.z << r.dh;
            QTest::newRow(qPrintable(tag + "extended DH")) << ac_dh_ext << r.I << r.z << r.ext;
            QTest::newRow(qPrintable(tag + "B-dot")) << ac_dh_bdot << r.I << r.z << r.bdot;
            QTest::newRow(qPrintable(tag + "Davies")) << ac_dh_davies << r.I << r.z << r.davies;
        }
        // A doubly charged ion at high ionic strength, where a correction applied by mistake would
        // show clearly.
        QTest::newRow("ideal") << ac_ideal << 0.5 << 2.0 << 0.0;
        // The expected value is the B-dot one of the row I 0.1, z 1, which pins the fallback for a
        // value outside the known methods.
        QTest::newRow("unknown method is B-dot") << activity_type(17) << 0.1 << 1.0 << -0.110116;
    }
    void ionModels()
    {
        QFETCH(activity_type, method);
        QFETCH(double, I);
        QFETCH(double, z);
        QFETCH(double, expected);
        ionFixture f(z, 4.0, I);
        f.ctrl.activitymethod = method;
        f.ctrl.activitywater = acw_ideal;
        sim_rxn_prop prop;
        auto block = prop.ionic_strength_correction_driver(&f.ctrl, &f.model, &f.conc, nullptr);
        // Also shows that the uncharged water and gas add nothing to the sum.
        QVERIFY(std::fabs(block->ionicstrength - I) < 1e-12);
        QVERIFY2(std::fabs(block->log10gamma[1] - expected) < 2e-5,
                 qPrintable(QString::number(block->log10gamma[1], 'g', 8)));
        // An error of 2e-5 in log10 gamma is at most about 4.6e-5 in a gamma up to 1, hence the
        // wider limit.
        QVERIFY(std::fabs(block->gamma[1] - std::pow(10.0, expected)) < 1e-4);
        QVERIFY(std::fabs(block->lngamma[1] - std::log(block->gamma[1])) < 1e-12);
        // Neutral species and the gas stay at 1; water is ideal here.
        QCOMPARE(block->gamma[0], 1.0);
        QCOMPARE(block->gamma[3], 1.0);
    }

    // The reference follows from ln a_w = -2 * 0.936 / 55.508 = -0.03373, where 2 is the molality
    // of both ions together.
    void waterActivity_data()
    {
        QTest::addColumn<activityWater_type>("rule");
        QTest::addColumn<double>("expected");
        QTest::addColumn<double>("tolerance");
        // 1 molal NaCl at 25 degC: osmotic coefficient 0.936 (Robinson and Stokes) gives
        // a_w = 0.96684; the B-dot rule of EQ3/6 comes within a few 1e-4 of it.
        QTest::newRow("B-dot") << acw_dh_bdot << 0.96684 << 5e-4;
        // 55.508 mol of water in 1 kg, over that plus 2 mol of ions. Counting the 0.5 of gas as
        // well would give 0.9569 and fail the row.
        QTest::newRow("mole fraction") << acw_mol_fr << 55.508 / 57.508 << 1e-12;
        QTest::newRow("ideal") << acw_ideal << 1.0 << 0.0;
    }
    void waterActivity()
    {
        QFETCH(activityWater_type, rule);
        QFETCH(double, expected);
        QFETCH(double, tolerance);
        ionFixture f(1.0, 4.0, 1.0); // 1 molal NaCl, plus a gas that must not count
        f.ctrl.activitymethod = ac_dh_bdot;
        f.ctrl.activitywater = rule;
        sim_rxn_prop prop;
        auto block = prop.ionic_strength_correction_driver(&f.ctrl, &f.model, &f.conc, nullptr);
        // The comparison must allow equality, as the ideal row has a tolerance of 0 and so demands
        // exactly 1.
        QVERIFY2(std::fabs(block->gamma[0] - expected) <= tolerance, qPrintable(QString::number(block->gamma[0], 'g', 8)));
        QVERIFY(std::fabs(block->log10gamma[0] - std::log10(block->gamma[0])) < 1e-12);
    }

    // The factor enters the polynomial form as its log10: 2 + 0.25 + 0.0625 = 2.3125 at 25 degC,
    // and factor 10 adds 1.
    void logKForms_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<double>("T");
        QTest::addColumn<double>("satfactor");
        QTest::addColumn<double>("expected");
        QTest::addColumn<bool>("known");
        // Polynomial 2 + 0.01 T + 1e-4 T^2.
        QTest::newRow("polynomial 25") << 0 << 25.0 << 1.0 << 2.3125 << true;
        QTest::newRow("polynomial with factor 10") << 0 << 25.0 << 10.0 << 3.3125 << true;
        QTest::newRow("polynomial 100") << 0 << 100.0 << 1.0 << 4.0 << true;
        // van't Hoff: ln K25 = 10 ln 10, dH = 5 kcal/mol.
        QTest::newRow("van't Hoff 25 ignores factor") << 3 << 25.0 << 10.0 << 10.0 << true;
        // With a positive dH, log K rises with temperature, here from 10 to about 10.385. The 5
        // kcal are written as 5000 cal to suit the gas constant in cal/(mol K).
        QTest::newRow("van't Hoff 60") << 3 << 60.0 << 1.0
                                       << 10.0 - 5000.0 / 1.9872042586408 * (1.0 / 333.15 - 1.0 / 298.15) / std::log(10.0)
                                       << true;
        // The 0.0 is only a filler; the test does not compare it when known is false.
        QTest::newRow("tabulated pairs are unknown") << 1 << 25.0 << 1.0 << 0.0 << false;
    }
    void logKForms()
    {
        QFETCH(int, form);
        QFETCH(double, T);
        QFETCH(double, satfactor);
        QFETCH(double, expected);
        QFETCH(bool, known);
        pt0D_rxn r;
        // The data for both forms are filled in for every row, so this code alone decides which of
        // them count.
        r.eqntype = form;
        r.order = 3;
        r.coeff = {2.0, 0.01, 1e-4};
        // The powers of T that belong to the coefficients at the same positions.
        r.quotient = {0.0, 1.0, 2.0};
        // Stored as a natural logarithm, while eqk_Log10 returns log10, so 10 ln 10 must come back
        // as 10.
        r.lnK25 = 10.0 * std::log(10.0);
        r.dH = 5.0;
        r.satfactor = satfactor;
        sim_rxn_prop prop;
        // Starts as true, so a false seen below must have been set by the call.
        bool ok = true;
        const double v = prop.eqk_Log10(r, T, &ok);
        QCOMPARE(ok, known);
        if (known)
            QVERIFY2(std::fabs(v - expected) < 1e-10, qPrintable(QString::number(v, 'g', 12)));
        else
            QVERIFY(std::isnan(v));
    }
};

TOVU_TEST_CORE_MAIN(TestActivityModels)
#include "test_activity_models.moc"
