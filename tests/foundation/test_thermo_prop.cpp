/*
 * Checks the Debye-Hückel coefficients and the equilibrium constants that thermo_prop computes at
 * a temperature in Celsius. Table rows supply the inputs and expected results, and a single
 * evaluator serves them all, so state left over from one temperature would show up in a later row.
 * The last test builds evaluators of its own, because it alters their tables and would spoil the
 * shared one.
 */
#include "tovu_test.h"

#include "foundation/data_struct.h"
#include "foundation/thermo_prop.h"

#include <cmath>
#include <limits>
#include <memory>

// log10 K forms and the Debye-Hückel parameters of the built-in EQ3/6 table.
class TestThermoProp : public QObject
{
    Q_OBJECT

    // One evaluator for all rows: each call must be independent of the ones before.
    thermo_prop evaluator;

private slots:
    // The row column is the index in the built-in table, which rises with temperature from 0 at
    // 0.01 C to 7 at 300 C; the order of the rows here is deliberately different.
    void debyeHuckel_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<double>("T");
        QTest::addColumn<double>("A");
        QTest::addColumn<double>("B");
        QTest::addColumn<double>("Bdot");

        // Rows run on one evaluator, from hot to cold and back.
        QTest::newRow("300 C") << 7 << 300.0 << 1.218 << 0.3925 << 0.0;
        QTest::newRow("25 C") << 1 << 25.0 << 0.5114 << 0.3288 << 0.041;
        QTest::newRow("100 C after 25 C") << 3 << 100.0 << 0.5995 << 0.3421 << 0.046;
        QTest::newRow("0.01 C") << 0 << 0.01 << 0.4939 << 0.3253 << 0.0394;
        QTest::newRow("60 C") << 2 << 60.0 << 0.5465 << 0.3346 << 0.0438;
        QTest::newRow("150 C") << 4 << 150.0 << 0.6855 << 0.3525 << 0.047;
        QTest::newRow("200 C") << 5 << 200.0 << 0.7994 << 0.3639 << 0.047;
        QTest::newRow("250 C") << 6 << 250.0 << 0.9593 << 0.3766 << 0.034;
    }
    void debyeHuckel()
    {
        QFETCH(int, row);
        QFETCH(double, T);
        QFETCH(double, A);
        QFETCH(double, B);
        QFETCH(double, Bdot);

        // The tabulated points themselves.
        const one_bdot_properties *t = evaluator.bdot_table();
        QCOMPARE(t->TC.value(row), T);
        QCOMPARE(t->DHa.value(row), A);
        QCOMPARE(t->DHb.value(row), B);
        // QCOMPARE on doubles allows a relative difference, which shrinks to nothing at zero, so
        // the 0.0 at 300 C must match exactly.
        QCOMPARE(t->DHbdot.value(row), Bdot);

        // The stored 15-digit fits reproduce them to about 2e-12 (worst at 250 C).
        const QList<double> molalities{0.1, 0.2};
        QVERIFY(qAbs(evaluator.DebyeHuckel_coefA(molalities, T) - A) < 3e-12);
        QVERIFY(qAbs(evaluator.DebyeHuckel_coefB(molalities, T) - B) < 3e-12);
        // An absolute bound is needed for a fitted value: against the 0.0 at 300 C a relative one
        // would reject even a tiny residue.
        QVERIFY(qAbs(evaluator.DebyeHuckel_bDot(molalities, T) - Bdot) < 1e-13);
    }

    void eqkLog10_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QList<double>>("coeff");
        QTest::addColumn<QList<double>>("quotient");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("lnK25");
        QTest::addColumn<double>("dH");
        QTest::addColumn<double>("T");
        QTest::addColumn<double>("expected");
        QTest::addColumn<QString>("logLine");

        const QList<double> none;
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const QString unknownForm = "PR: ####  unknown equilibrium constant equation form";
        // Values must be streamed in the order of the columns above. Leaving out log gives an
        // empty string, which means no message is expected.
        auto row = [](const char *name, int form, const QList<double> &coeff, const QList<double> &quotient,
                      double factor, double lnK25, double dH, double T, double expected, const QString &log = {}) {
            QTest::newRow(name) << form << coeff << quotient << factor << lnK25 << dH << T << expected << log;
        };

        row("polynomial, one coefficient", 0, {3.2}, {0}, 1.0, 0, 0, 25.0, 3.2);
        // The factor multiplies K, so its logarithm is added: 3.2 + 0.301 = 3.501.
        row("polynomial, factor 2", 0, {3.2}, {0}, 2.0, 0, 0, 25.0, 3.2 + std::log10(2.0));
        // The first power is never read: the first coefficient is the constant term.
        row("polynomial, quadratic", 0, {1, 2, 3}, {9, 1, 2}, 1.0, 0, 0, 10.0, 321.0);
        // Powers may be fractional: -1 + 0.5 * sqrt(16) = 1.
        row("polynomial, half power", 0, {-1, 0.5}, {0, 0.5}, 1.0, 0, 0, 16.0, 1.0);
        // Missing-data marker: 10^500 overflows, the factor must still apply.
        row("polynomial, 500 marker with factor 10", 0, {500}, {0}, 10.0, 0, 0, 25.0, 501.0);
        row("polynomial, NaN factor", 0, {3.2}, {0}, nan, 0, 0, 25.0, nan);
        row("polynomial, no coefficient", 0, none, none, 1.0, 0, 0, 25.0, 0.0,
            "PR: #### incomplete log K polynomial, 0 coefficients, 0 powers");
        // Unequal list lengths yield 0.0 and a message, not a partial sum.
        row("polynomial, fewer powers than coefficients", 0, {1, 2}, {0}, 1.0, 0, 0, 25.0, 0.0,
            "PR: #### incomplete log K polynomial, 2 coefficients, 1 powers");
        // The factor of 5 must have no effect in this form; applied, it would add log10(5) =
        // 0.699.
        row("van't Hoff at 25 C", 3, none, none, 5.0, -23.4, -57.3, 25.0, -23.4 / 2.302585092994046);
        // 10 kcal/mol endothermic: K grows by 10^1.473 from 25 to 100 C.
        row("van't Hoff at 100 C", 3, none, none, 1.0, 0.0, 10.0, 100.0, 1.4732783464742532);
        // ln K of 4.6 is 1.998 in log10. The reaction gives off heat, so cooling raises it by
        // 0.335 to 2.333.
        row("van't Hoff at 0.01 C", 3, none, none, 1.0, 4.6, -5.0, 0.01, 2.3330488969453667);
        // Forms 1 and 2 have names but are answered like the unknown form 7: 0.0 and a message,
        // even with usable coefficients.
        row("temperature pairs", 1, {3.2}, {0}, 1.0, 0, 0, 25.0, 0.0, unknownForm);
        row("log10 temperature pairs", 2, {3.2}, {0}, 1.0, 0, 0, 25.0, 0.0, unknownForm);
        row("unknown form", 7, {3.2}, {0}, 1.0, 0, 0, 25.0, 0.0, unknownForm);
    }
    void eqkLog10()
    {
        QFETCH(int, form);
        QFETCH(QList<double>, coeff);
        QFETCH(QList<double>, quotient);
        QFETCH(double, factor);
        QFETCH(double, lnK25);
        QFETCH(double, dH);
        QFETCH(double, T);
        QFETCH(double, expected);
        QFETCH(QString, logLine);

        one_rxn_eqk eqk;
        eqk.type_eqn = form;
        eqk.coeff = coeff;
        eqk.quotient = quotient;
        eqk.factor = factor;
        eqk.lnK25 = lnK25;
        eqk.dH = dH;

        // Must be registered before the call. It also works as a check, since Qt Test fails the
        // row when the announced message does not arrive.
        if (!logLine.isEmpty())
            QTest::ignoreMessage(QtDebugMsg, qPrintable(logLine));
        // The result is kept because three kinds of check follow: NaN is tested as such, the 25 C
        // van't Hoff row needs strict equality, and the others accept QCOMPARE's small tolerance.
        const double value = evaluator.eqk_Log10(&eqk, T);
        if (std::isnan(expected))
            QVERIFY(std::isnan(value));
        else if (form == 3 && T == 25.0)
            QVERIFY(value == expected); // exactly, whatever dH is
        else
            QCOMPARE(value, expected);
    }

    void tablesAreIndependent()
    {
        thermo_prop first;
        thermo_prop second;
        // The caller owns the returned table, so the unique_ptr frees it.
        std::unique_ptr<one_bdot_properties> returned(first.set_DebyeHuckel_coeffsEQ36());
        QVERIFY(first.bdot_table() != second.bdot_table());
        QVERIFY(returned.get() != first.bdot_table());

        // The two changes hit different coefficients in different tables, so each check below can
        // tell which table leaked into which.
        first.bdot_table()->adh[0] += 1.0;
        returned->bdh[0] += 1.0;
        QVERIFY(qAbs(second.DebyeHuckel_coefA({}, 25.0) - 0.5114) < 1e-12);
        // The first coefficient enters A unscaled, so adding 1.0 moves it from 0.5114 to 1.5114.
        // This proves that the evaluator reads its own table at each call.
        QVERIFY(qAbs(first.DebyeHuckel_coefA({}, 25.0) - 1.5114) < 1e-12);
        // B stays at 0.3288 although the returned copy was changed.
        QVERIFY(qAbs(first.DebyeHuckel_coefB({}, 25.0) - 0.3288) < 1e-12);
        QCOMPARE(returned->adh[0], second.bdot_table()->adh[0]);
    }
};

// No widget or screen is involved, so the core variant of the macro is enough.
TOVU_TEST_CORE_MAIN(TestThermoProp)
#include "test_thermo_prop.moc"
