/*
 * Checks polynom_curvFit against polynomials whose coefficients are known, lowest power first.
 * Hand-made rows cover small degrees and empty or unequal input, and a second pair of slots refits
 * the three columns of the Debye-Hückel table that thermo_prop builds. Each test slot runs once
 * per row of its _data slot, and the fit takes the ordinates before the abscissae.
 */
#include "tovu_test.h"

#include "foundation/data_struct.h"
#include "foundation/polynom.h"
#include "foundation/thermo_prop.h"

#include <memory>

// Interpolating polynomial fits: exact small cases, and the fit of the built-in
// Debye-Hückel table that must give back its stored coefficients.
class TestPolynom : public QObject
{
    Q_OBJECT
private slots:
    void curvFit_data()
    {
        QTest::addColumn<QList<double>>("x");
        QTest::addColumn<QList<double>>("y");
        QTest::addColumn<QList<double>>("expected");

        QTest::newRow("line through two points") << QList<double>{0, 1} << QList<double>{1, 3} << QList<double>{1, 2};
        QTest::newRow("parabola") << QList<double>{0, 1, 2} << QList<double>{0, 1, 4} << QList<double>{0, 0, 1};
        QTest::newRow("one point") << QList<double>{5} << QList<double>{7} << QList<double>{7};
        // x^3 - 2x + 1 sampled away from the origin, in no particular order.
        QTest::newRow("cubic, unordered abscissae")
            << QList<double>{3, -1, 4, 0.5} << QList<double>{22, 2, 57, 0.125} << QList<double>{1, -2, 0, 1};
        // With both lists empty the result is a single zero coefficient, while abscissae without
        // values give an empty list, as do lists of unequal length.
        QTest::newRow("empty abscissae") << QList<double>{} << QList<double>{} << QList<double>{0.0};
        QTest::newRow("empty values") << QList<double>{1, 2} << QList<double>{} << QList<double>{};
        QTest::newRow("lengths differ") << QList<double>{1, 2, 3} << QList<double>{1, 2} << QList<double>{};
    }
    void curvFit()
    {
        QFETCH(QList<double>, x);
        QFETCH(QList<double>, y);
        QFETCH(QList<double>, expected);

        const QList<double> c = polynom().polynom_curvFit(y, x);
        // The size check comes first because QCOMPARE leaves the function on failure, which keeps
        // expected[i] within range in the loop.
        QCOMPARE(c.size(), expected.size());
        // The 1.0 term gives an absolute bound of 1e-12 where the expected coefficient is 0, as in
        // the parabola.
        for (qsizetype i = 0; i < c.size(); ++i)
            QVERIFY2(qAbs(c[i] - expected[i]) <= 1e-12 * (1.0 + qAbs(expected[i])),
                     qPrintable(QString("c[%1] = %2").arg(i).arg(c[i], 0, 'g', 17)));
    }

    // Each column of the built-in table fits back to its stored coefficients.
    void debyeHuckelTableFit_data()
    {
        QTest::addColumn<int>("column");
        QTest::newRow("A") << 0;
        QTest::newRow("B") << 1;
        QTest::newRow("B-dot") << 2;
    }
    void debyeHuckelTableFit()
    {
        QFETCH(int, column);
        std::unique_ptr<one_bdot_properties> t(thermo_prop().set_DebyeHuckel_coeffsEQ36());
        const QList<double> values[] = {t->DHa, t->DHb, t->DHbdot};
        const QList<double> stored[] = {t->adh, t->bdh, t->bdot};

        const QList<double> c = polynom().polynom_curvFit(values[column], t->TC);
        QCOMPARE(c.size(), 8);
        // Here the bound is purely relative, so a small coefficient of a high power is checked to
        // as many digits as the first.
        for (int i = 0; i < 8; ++i)
            QVERIFY2(qAbs(c[i] - stored[column][i]) <= 1e-12 * qAbs(stored[column][i]),
                     qPrintable(QString("power %1: fit %2, stored %3")
                                    .arg(i)
                                    .arg(c[i], 0, 'g', 17)
                                    .arg(stored[column][i], 0, 'g', 17)));
    }
};

TOVU_TEST_CORE_MAIN(TestPolynom)
#include "test_polynom.moc"
