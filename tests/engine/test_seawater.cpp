// End to end: the major-ion sea water of the EQ3NR test case swmaj, speciated with the
// cmp database that our importer builds, against the EQ3NR output.

#include "seawater_case.h"
#include "engine/sim0D.h"
#include "tovu_test.h"

#include <QFileInfo>
#include <QtTest>

#include <cmath>

// Runs the engine once on one sea water and checks the stored result from several sides.
// initTestCase reads the EQ3NR output into ref, sets up batch and water in sw, drives the engine
// and keeps the result record; the later slots only read these members. One group of checks
// compares with stored figures to 1e-6, which catches small numerical drift. The other compares
// with EQ3NR to between 0.1 and 5 percent, since the two codes are not expected to agree exactly.
class TestSeawater : public QObject
{
    Q_OBJECT

    seawater_case::seawater sw;
    seawater_case::reference ref;
    // Kept alive after the run because majorIons reads the charges from its model and
    // convergesInFewPasses its messages.
    std::unique_ptr<sim0D> engine;
    one_water_result *result = nullptr; // attached to the water
    bool failed = true;

    // Linear search by exact name. It returns nullptr for an unknown species, so callers verify
    // the pointer before they read it.
    const one_waterResult_solute *species(const QString &name) const
    {
        for (const auto *s : result->soln_aq) {
            if (s->solute == name)
                return s;
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        const QString db = TOVU_BUILD_DIR "/thermo/db-EQ3v1996-cmp.db";
        const QString input = TOVU_SHARED_DATA_DIR "/eq36/eq3nr/cmp/swmaj.3i";
        const QString output = TOVU_SHARED_DATA_DIR "/eq36/eq3nr/cmp/swmaj.3o";
        TOVU_REQUIRE_DATA(TOVU_HAVE_DEFAULT_DBS, QFileInfo::exists(db), "the cmp database has not been built");
        TOVU_REQUIRE_DATA(TOVU_HAVE_EQ36_FILES, QFileInfo::exists(input) && QFileInfo::exists(output),
                          "the EQ3NR test case swmaj is not available");
        QVERIFY(ref.read(output));
        QVERIFY2(sw.setup(db, input, 25.0, 1.02336), qPrintable(sw.problem));
        engine = std::make_unique<sim0D>();
        one_chargeBalance_setup cb;
        // The driver returns true on failure. The flag is stored here and judged in
        // convergesInFewPasses, so that the engine's messages are shown with it.
        failed = engine->driver(sw.batch, &cb, sw.water);
        result = sw.batch->attach_result(sw.water, engine->results());
    }

    void convergesInFewPasses()
    {
        QVERIFY2(!failed, qPrintable(engine->listErrorMsgs().join('\n')));
        QVERIFY(result->converged);
        QVERIFY2(result->loops <= 8, qPrintable(QString::number(result->loops)));
        // The pH is an input of this case, so it must come back almost exactly, not just within
        // the tolerance of a computed figure.
        QVERIFY(std::fabs(result->resultpH - 8.22) < 1e-8);
    }

    // The solution does not depend on the way to it: the figures of the former
    // full-system solver (19 passes from 1e-6 molal), to 1e-6 relative.
    void figuresOfTheFormerSolver_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("molality");
        QTest::addColumn<double>("gamma");
        QTest::newRow("Na+") << "Na+" << 4.448714456952e-01 << 6.722059443891e-01;
        QTest::newRow("Cl-") << "Cl-" << 5.243520254732e-01 << 6.289427913173e-01;
        QTest::newRow("Mg++") << "Mg++" << 4.072034366962e-02 << 3.167405393028e-01;
        QTest::newRow("Ca++") << "Ca++" << 9.267152041739e-03 << 2.478482459930e-01;
        QTest::newRow("SO4--") << "SO4--" << 1.321883856879e-02 << 1.711672797064e-01;
        QTest::newRow("HCO3-") << "HCO3-" << 1.274751985053e-03 << 6.722059443891e-01;
        QTest::newRow("CO3--") << "CO3--" << 3.493813309075e-05 << 1.909098562931e-01;
        QTest::newRow("MgSO4(aq)") << "MgSO4(aq)" << 7.530592268859e-03 << 1.0;
        // For water the gamma column holds its activity, 0.9823, and the molality column is fixed
        // at 1.
        QTest::newRow("water") << "H2O" << 1.0 << 9.823256952710e-01;
    }
    void figuresOfTheFormerSolver()
    {
        QFETCH(QString, name);
        QFETCH(double, molality);
        QFETCH(double, gamma);
        const one_waterResult_solute *s = species(name);
        QVERIFY(s);
        // Relative error, so that CO3-- at 3.5e-5 is held as tightly as Cl- at 0.52. A failure
        // prints 13 digits for comparison with the table.
        QVERIFY2(std::fabs(s->cmolal / molality - 1.0) < 1e-6, qPrintable(QString::number(s->cmolal, 'g', 13)));
        QVERIFY2(std::fabs(s->gamma / gamma - 1.0) < 1e-6, qPrintable(QString::number(s->gamma, 'g', 13)));
        QVERIFY(std::fabs(result->ionicstrength / 0.6226719187 - 1.0) < 1e-6);
    }

    void ionicStrengthAndWaterActivity()
    {
        QVERIFY2(std::fabs(result->ionicstrength / ref.ionicStrength - 1.0) < 0.01,
                 qPrintable(QString("I %1, EQ3NR %2").arg(result->ionicstrength).arg(ref.ionicStrength)));
        const one_waterResult_solute *w = species("H2O");
        QVERIFY(w);
        // An absolute limit is enough here, as the activity of water lies close to 1.
        QVERIFY2(std::fabs(w->gamma - ref.waterActivity) < 0.001,
                 qPrintable(QString("a_w %1, EQ3NR %2").arg(w->gamma).arg(ref.waterActivity)));
    }

    void majorIons_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *n : {"Na+", "Cl-", "Mg++", "Ca++", "SO4--"})
            QTest::newRow(n) << QString(n);
    }
    void majorIons()
    {
        QFETCH(QString, name);
        const one_waterResult_solute *s = species(name);
        QVERIFY(s);
        // Must come before the lookups below, which could not tell a missing species from one with
        // zero values.
        QVERIFY(ref.species.contains(name) && ref.species.contains("Cl-"));
        const double mRef = ref.species[name].first;
        QVERIFY2(std::fabs(s->cmolal / mRef - 1.0) < 0.02,
                 qPrintable(QString("m %1, EQ3NR %2").arg(s->cmolal).arg(mRef)));

        // EQ3NR prints single-ion gammas on the NBS pH scale: every log gamma shifted by
        // z s so that Cl- takes the Bates-Guggenheim value. Undo the shift with the
        // B-dot value of Cl- at the reference ionic strength (25 degC, a = 3 angstrom).
        const double I = ref.ionicStrength, sqrtI = std::sqrt(I);
        // At I = 0.6227, for example, this is -0.2269 + 0.0255 = -0.2014, a gamma of 0.629, in
        // line with the Cl- figure in the table above.
        const double clBdot = -0.5114 * sqrtI / (1.0 + 3.0 * 0.3288 * sqrtI) + 0.041 * I;
        const double shift = clBdot - ref.species["Cl-"].second;
        double z = 0.0;
        for (const auto &e : engine->model()->solutes) {
            if (QString::fromStdString(e.name) == name)
                z = e.charge;
        }
        // The shift grows with the charge: Mg++ loses twice the shift and SO4-- gains twice. For
        // Cl- itself the printed value cancels out and lgRef equals clBdot, so that row tests the
        // engine against the B-dot formula.
        const double lgRef = ref.species[name].second - z * shift;
        const double lg = std::log10(s->gamma);
        // 0.02 in log10 allows about 4.7 percent in gamma.
        QVERIFY2(std::fabs(lg - lgRef) < 0.02, qPrintable(QString("log gamma %1, EQ3NR %2 (printed %3)")
                                                              .arg(lg)
                                                              .arg(lgRef)
                                                              .arg(ref.species[name].second)));
    }
};

// The class is declared in a .cpp file, so the moc output has to be included below it.
TOVU_TEST_CORE_MAIN(TestSeawater)
#include "test_seawater.moc"
