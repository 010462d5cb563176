// Linear solvers of the Newton passes: sparse LU and dense complete pivoting.

#include "engine/SparseLUSolver.h"
#include "engine/mat_solver.h"
#include "tovu_test.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>

// Checks the two linear solvers on systems whose answers are known beforehand. Most tests go
// through mat_solver::driver, which returns true on failure and on success leaves the solution in
// the right-hand side; solverType 0 is the sparse method and 1 the dense one. SparseLUSolver is
// also called directly, where the order setEntry, factorize, solve matters and the return values
// mean the opposite: true is success. The failure tests fix the error texts and that the
// right-hand side stays as it was.
class TestLinearSolvers : public QObject
{
    Q_OBJECT

private:
    // A random sparse system with a dominant, shuffled diagonal: a row permutation is
    // needed, and the solution is known.
    static pt0D_numeric_mat randomSystem(quint32 seed, int n, double density, std::vector<double> &x)
    {
        // The fixed seed makes a row repeatable, but only while the order of the draws below stays
        // the same.
        QRandomGenerator rng(seed);
        pt0D_numeric_mat m(n);
        std::vector<int> perm(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            perm[std::size_t(i)] = i;
        // Shuffles from the end, swapping each place with one at or below it, so perm stays a
        // permutation and each column gets exactly one large entry.
        for (int i = n - 1; i > 0; --i)
            std::swap(perm[std::size_t(i)], perm[std::size_t(rng.bounded(i + 1))]);
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                // Draws lie in [0, 1), so density 0 fills nothing and density 1 fills every place.
                if (rng.generateDouble() < density)
                    m.jac[std::size_t(i)][j] = rng.generateDouble() * 2.0 - 1.0;
            }
            // Set after the random fill so that it overwrites whatever was drawn there. At 5 or
            // more against at most 1 elsewhere, it is the largest entry of its row, and with
            // density 0 the matrix still has an inverse.
            m.jac[std::size_t(i)][perm[std::size_t(i)]] = 5.0 + rng.generateDouble();
        }
        x.resize(std::size_t(n));
        for (int j = 0; j < n; ++j)
            x[std::size_t(j)] = rng.generateDouble() * 10.0 - 5.0;
        // The right-hand side is computed from the chosen x, which makes x the solution up to
        // rounding.
        for (int i = 0; i < n; ++i) {
            double s = 0.0;
            for (int j = 0; j < n; ++j)
                s += m.jac[std::size_t(i)][j] * x[std::size_t(j)];
            m.rhs[std::size_t(i)] = s;
        }
        return m;
    }

private slots:
    void bothMethodsSolveRandomSparseSystems_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("density");
        // With one unknown and density 0 the matrix is just its single large entry.
        QTest::newRow("n1") << 1u << 1 << 0.0;
        QTest::newRow("n5 dense") << 2u << 5 << 1.0;
        QTest::newRow("n20 sparse") << 3u << 20 << 0.1;
        QTest::newRow("n60 sparse") << 4u << 60 << 0.05;
        QTest::newRow("n60 half") << 5u << 60 << 0.5;
        // Beyond the size eliminated in a dense array: rows merged with fill-in.
        QTest::newRow("n150 sparse") << 6u << 150 << 0.02;
        QTest::newRow("n97 half") << 7u << 97 << 0.5;
    }
    void bothMethodsSolveRandomSparseSystems()
    {
        QFETCH(quint32, seed);
        QFETCH(int, n);
        QFETCH(double, density);
        std::vector<double> x;
        const pt0D_numeric_mat original = randomSystem(seed, n, density, x);
        for (int type : {0, 1}) {
            // Each method needs a fresh copy, because driver writes the solution over the
            // right-hand side.
            pt0D_numeric_mat m = original;
            mat_solver solver;
            solver.solverType = type;
            QVERIFY(!solver.driver(&m));
            // The caller owns the returned array, so it is held in a pointer that frees it with
            // delete[].
            std::unique_ptr<double[]> d(solver.bvector());
            for (int j = 0; j < n; ++j) {
                QVERIFY2(std::fabs(d[std::size_t(j)] - x[std::size_t(j)]) < 1e-10,
                         qPrintable(QString("type %1, unknown %2").arg(type).arg(j)));
                // The solution is delivered twice, in the array and in place of the right-hand
                // side, and both must agree.
                QCOMPARE(m.rhs[std::size_t(j)], d[std::size_t(j)]);
            }
        }
    }

    void pivotToleranceBoundary_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("ok");
        // A pivot exactly as large as the tolerance is still accepted; only a smaller one counts
        // as singular.
        QTest::newRow("tolerance equal to the pivot") << 1.0 << true;
        QTest::newRow("tolerance just above the pivot") << 1.0 + 1e-9 << false;
    }
    void pivotToleranceBoundary()
    {
        QFETCH(double, scale);
        QFETCH(bool, ok);
        // The second pivot is about 1e-6 after the first elimination step.
        SparseLUSolver lu(2);
        lu.setEntry(0, 0, 1.0);
        lu.setEntry(0, 1, 1.0);
        lu.setEntry(1, 0, 1.0);
        lu.setEntry(1, 1, 1.0 + 1e-6);
        // Computed by the same subtraction as the elimination step, so it has the same rounding.
        // The literal 1e-6 is slightly larger than this result and would not test equality.
        const double pivot = (1.0 + 1e-6) - 1.0;
        QCOMPARE(lu.factorize(pivot * scale), ok);
        QCOMPARE(lu.isFactorized(), ok);
        if (ok) {
            QList<double> x;
            // The right-hand side is the row sums, so the solution is 1 and 1. The small pivot
            // magnifies rounding by about 1e6, which is why the limit is 1e-8.
            QVERIFY(lu.solve({2.0, 2.0 + 1e-6}, x));
            QVERIFY(std::fabs(x[0] - 1.0) < 1e-8 && std::fabs(x[1] - 1.0) < 1e-8);
        } else {
            // Steps are counted from 0, so step 1 is the second pivot.
            QCOMPARE(lu.errorMessage(),
                     QString("Singular matrix at elimination step 1 (largest pivot magnitude = 1e-06)."));
        }
    }

    void sparseFailuresLeaveRhsAndReport()
    {
        // Column 1 has no entry: singular at step 1 with magnitude 0.
        pt0D_numeric_mat m(2);
        m.jac[0][0] = 2.0;
        m.jac[1][0] = 1.0;
        m.rhs = {1.0, 2.0};
        mat_solver solver;
        // solverType is left at its default here, and the text checked below is that of the sparse
        // solver.
        QVERIFY(solver.driver(&m));
        QCOMPARE(m.rhs, (std::vector<double>{1.0, 2.0}));
        QCOMPARE(QString::fromStdString(solver.error_msg()),
                 QString("Singular matrix at elimination step 1 (largest pivot magnitude = 0)."));

        SparseLUSolver lu(2);
        QList<double> x;
        // A new object has no factors yet, so solve must refuse and say why.
        QVERIFY(!lu.solve({1.0, 1.0}, x));
        QCOMPARE(lu.errorMessage(), QString("solve() called before a successful factorize()."));
        lu.setEntry(0, 0, 1.0);
        lu.setEntry(1, 1, 1.0);
        QVERIFY(lu.factorize(1e-14));
        // The factors are valid at this point, so only the length of b can be the cause of the
        // refusal.
        QVERIFY(!lu.solve({1.0}, x));
        QCOMPARE(lu.errorMessage(), QString("Size mismatch: b.size()=1, matrix n=2."));
        // Any change of the matrix needs a new factorisation.
        lu.setEntry(1, 1, 3.0);
        QVERIFY(!lu.isFactorized());
    }

    void zeroAndNaNRemoveEntries()
    {
        SparseLUSolver lu(2);
        lu.setEntry(0, 1, 4.0);
        lu.setEntry(0, 1, 0.0);
        QCOMPARE(lu.entry(0, 1), 0.0);
        lu.setEntry(1, 0, 4.0);
        // A NaN must not be stored: the entry reads back as 0, just as after writing a zero over
        // the earlier 4.
        lu.setEntry(1, 0, std::nan(""));
        QCOMPARE(lu.entry(1, 0), 0.0);
    }

    // The dense method has no lower limit for a pivot other than zero: 1e-300 / 1e-300 gives 1.
    void denseUsesTinyPivotsAndFailsOnZero()
    {
        pt0D_numeric_mat m(1);
        m.jac[0][0] = 1e-300;
        m.rhs = {1e-300};
        mat_solver dense;
        dense.solverType = 1;
        QVERIFY(!dense.driver(&m));
        QCOMPARE(m.rhs[0], 1.0);

        pt0D_numeric_mat z(2);
        // The second column is empty, so after the first pivot only zeros are left to choose from.
        z.jac[0][0] = 1.0;
        z.jac[1][0] = 2.0;
        z.rhs = {3.0, 4.0};
        QVERIFY(dense.driver(&z));
        QCOMPARE(z.rhs, (std::vector<double>{3.0, 4.0}));
    }

    // With no unknowns there is no pivot to find, and neither method may report this as singular.
    void emptySystemSucceeds()
    {
        for (int type : {0, 1}) {
            pt0D_numeric_mat m(0);
            mat_solver solver;
            solver.solverType = type;
            QVERIFY(!solver.driver(&m));
        }
    }
};

TOVU_TEST_CORE_MAIN(TestLinearSolvers)
#include "test_linear_solvers.moc"
