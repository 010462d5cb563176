// The Newton step on the reduced system against the step of the full system, on
// seeded random systems shaped like speciation systems: constant rows that each form
// one unknown from others (as reactions do), and dense variable rows (as balances are).

#include "engine/mat_solver.h"
#include "engine/sim_reduced_step.h"
#include "tovu_test.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// Builds seeded random linear systems and checks that sim_reduced_step gives the same Newton step
// as elimination of the whole system. random_system makes constant rows that each form one unknown
// and variable rows that couple the rest, and full_step supplies the reference answer. The tests
// call analyse first, then reduce, then solve the small matrix in place with mat_solver, then pass
// its right-hand side to expand, which returns the step over the whole set of unknowns. Further
// tests cover shortened steps, sensitivities, and constant rows that analyse must refuse.
struct random_system
{
    int n = 0;
    // rows, constant and prefer run in parallel, one entry per row; keep is indexed by unknown.
    // prefer names the unknown a constant row forms, and is -1 for a variable row.
    std::vector<pt0D_eqn_row> rows;
    std::vector<char> constant;
    std::vector<char> keep;
    std::vector<int> prefer;
    std::vector<int> basis; // the unknowns no constant row forms

    random_system(int size, int nbasis, unsigned seed)
    {
        n = size;
        std::mt19937 rng(seed);
        auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
        auto pick = [&](int k) { return std::uniform_int_distribution<int>(0, k - 1)(rng); };
        std::vector<int> order(static_cast<std::size_t>(n));
        for (int j = 0; j < n; ++j)
            order[std::size_t(j)] = j;
        // The shuffled order scatters the basis over the columns. A later constant row refers only
        // to unknowns earlier in this order, so the constant rows are triangular with -1 on the
        // diagonal and therefore independent.
        std::shuffle(order.begin(), order.end(), rng);
        basis.assign(order.begin(), order.begin() + nbasis);
        keep.assign(std::size_t(n), 0);
        for (int b : basis)
            keep[std::size_t(b)] = 1;
        // Each constant row forms its unknown from basis unknowns and, now and then, an
        // unknown formed before it, with stoichiometric coefficients.
        for (int t = nbasis; t < n; ++t) {
            pt0D_eqn_row r;
            r.J.push_back({order[std::size_t(t)], -1.0});
            // With no basis the first row (t = 0) has nothing earlier to refer to, so it gets no
            // terms; pick(0) would ask for an empty range.
            for (int k = 0, terms = t > 0 ? 1 + pick(4) : 0; k < terms; ++k) {
                // Four times in five a basis unknown, otherwise any unknown earlier in the order.
                // With nbasis = 0 the test short-circuits to pick(t).
                const int j = order[std::size_t(nbasis > 0 && pick(5) > 0 ? pick(nbasis) : pick(t))];
                // A column enters a row once only, since full_step assigns entries and does not
                // add up repeated ones.
                if (std::none_of(r.J.begin(), r.J.end(), [j](const auto &e) { return e.first == j; }))
                    r.J.push_back({j, double(1 + pick(4)) * (pick(2) ? 1.0 : -1.0)});
            }
            r.F = uniform(-1.0, 1.0);
            rows.push_back(r);
            constant.push_back(1);
            prefer.push_back(order[std::size_t(t)]);
        }
        // One variable row per basis unknown makes the system square. The added 3.0 puts that
        // unknown's coefficient between 2 and 4, against -1 to 1 for the others, each present
        // about one time in three.
        for (int k = 0; k < nbasis; ++k) {
            pt0D_eqn_row r;
            for (int j = 0; j < n; ++j) {
                if (j == basis[std::size_t(k)] || pick(3) == 0)
                    r.J.push_back({j, uniform(-1.0, 1.0) + (j == basis[std::size_t(k)] ? 3.0 : 0.0)});
            }
            r.F = uniform(-1.0, 1.0);
            rows.push_back(r);
            constant.push_back(0);
            prefer.push_back(-1);
        }
        // Rows in any order: the constant ones need not come first.
        std::vector<int> perm(rows.size());
        for (std::size_t i = 0; i < perm.size(); ++i)
            perm[i] = int(i);
        std::shuffle(perm.begin(), perm.end(), rng);
        std::vector<pt0D_eqn_row> r2;
        std::vector<char> c2;
        std::vector<int> p2;
        // The three per-row arrays take the same permutation, or flags and preferences would point
        // at the wrong rows. keep and basis go by unknown and stay as they are.
        for (int i : perm) {
            r2.push_back(rows[std::size_t(i)]);
            c2.push_back(constant[std::size_t(i)]);
            p2.push_back(prefer[std::size_t(i)]);
        }
        rows = r2;
        constant = c2;
        prefer = p2;
    }

    // d of J d = F by dense elimination of the whole system.
    std::vector<double> full_step() const
    {
        pt0D_numeric_mat m(n);
        for (int i = 0; i < n; ++i) {
            for (const auto &[j, v] : rows[std::size_t(i)].J)
                m.jac[std::size_t(i)][j] = v;
            m.rhs[std::size_t(i)] = rows[std::size_t(i)].F;
        }
        mat_solver s;
        s.solverType = 1;
        // A nonzero return means failure; the empty result then fails the caller's size check. On
        // success the solution has replaced the right-hand side.
        if (s.driver(&m))
            return {};
        return m.rhs;
    }
};

// max |a - b| over max |b|.
double relativeGap(const std::vector<double> &a, const std::vector<double> &b)
{
    // a must be at least as long as b, and b needs a nonzero entry, or the quotient is 0/0.
    double gap = 0.0, size = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        gap = std::max(gap, std::fabs(a[i] - b[i]));
        size = std::max(size, std::fabs(b[i]));
    }
    return gap / size;
}

} // namespace

class TestReducedStep : public QObject
{
    Q_OBJECT

private slots:
    void sameStepAsTheFullSystem_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("nbasis");
        QTest::addColumn<int>("solver");
        QTest::addColumn<bool>("preferences");
        QTest::newRow("12 unknowns, 4 basis, sparse LU") << 12 << 4 << 0 << true;
        QTest::newRow("12 unknowns, 4 basis, dense") << 12 << 4 << 1 << true;
        QTest::newRow("250 unknowns, 27 basis, sparse LU") << 250 << 27 << 0 << true;
        QTest::newRow("250 unknowns, 27 basis, dense") << 250 << 27 << 1 << true;
        QTest::newRow("250 unknowns, no preferences") << 250 << 27 << 0 << false;
        // The two extremes: nothing to eliminate, so the reduced system keeps all 20 unknowns, and
        // everything eliminated, so it has none and the solver must accept an empty matrix.
        QTest::newRow("every row variable") << 20 << 20 << 0 << true;
        QTest::newRow("every row constant") << 20 << 0 << 1 << true;
    }
    void sameStepAsTheFullSystem()
    {
        QFETCH(int, n);
        QFETCH(int, nbasis);
        QFETCH(int, solver);
        QFETCH(bool, preferences);
        // The seed depends on the sizes alone, so the sparse and dense cases of 12 and 4 both
        // solve system 1016.
        random_system sys(n, nbasis, 1000u + unsigned(n + nbasis));
        const std::vector<double> full = sys.full_step();
        QCOMPARE(int(full.size()), n);

        // Without hints the choice of basis is open, so only its size is checked below; the step
        // must still agree.
        if (!preferences) {
            std::fill(sys.keep.begin(), sys.keep.end(), 0);
            std::fill(sys.prefer.begin(), sys.prefer.end(), -1);
        }
        sim_reduced_step red;
        QVERIFY(red.analyse(n, sys.rows, sys.constant, sys.keep, sys.prefer));
        QCOMPARE(int(red.basis().size()), nbasis);
        if (preferences) {
            std::vector<int> expected = sys.basis;
            // basis() is expected in ascending order, while sys.basis is in shuffled order.
            std::sort(expected.begin(), expected.end());
            QCOMPARE(red.basis(), expected);
        }
        pt0D_numeric_mat reduced;
        red.reduce(sys.rows, reduced);
        mat_solver s;
        s.solverType = solver;
        QVERIFY(!s.driver(&reduced));
        std::vector<double> d;
        red.expand(reduced.rhs.data(), 1.0, d);
        QVERIFY2(relativeGap(d, full) < 1e-10, qPrintable(QString::number(relativeGap(d, full))));
    }

    // Shortening the whole step to 0.3 would leave a gap of 0.7 |F| in each row. Here only the
    // basis part is shortened and the formed unknowns are recomputed, so the constant rows must
    // still hold in full; the variable rows are not checked.
    void shortStepKeepsTheConstantRows()
    {
        random_system sys(60, 8, 7u);
        sim_reduced_step red;
        QVERIFY(red.analyse(sys.n, sys.rows, sys.constant, sys.keep, sys.prefer));
        pt0D_numeric_mat reduced;
        red.reduce(sys.rows, reduced);
        mat_solver s;
        QVERIFY(!s.driver(&reduced));
        std::vector<double> d;
        red.expand(reduced.rhs.data(), 0.3, d);
        for (std::size_t i = 0; i < sys.rows.size(); ++i) {
            double Jd = 0.0;
            for (const auto &[j, v] : sys.rows[i].J)
                Jd += v * d[std::size_t(j)];
            const double gap = std::fabs(Jd - sys.rows[i].F);
            if (sys.constant[i])
                QVERIFY2(gap < 1e-12, qPrintable(QString::number(gap)));
        }
        // The basis part is the shortened one.
        std::vector<double> d1;
        red.expand(reduced.rhs.data(), 1.0, d1);
        for (int b : red.basis())
            QVERIFY(std::fabs(d[std::size_t(b)] - 0.3 * d1[std::size_t(b)]) <= 1e-15 * std::fabs(d1[std::size_t(b)]));
    }

    void sensitivitiesFollowTheConstantRows()
    {
        // u1 = u0 + 2 u2 (row 0), u3 = u1 - u2 (row 1): du1/du0 = 1, du3/du2 = 1.
        std::vector<pt0D_eqn_row> rows(4);
        rows[0].J = {{1, -1.0}, {0, 1.0}, {2, 2.0}};
        rows[1].J = {{3, -1.0}, {1, 1.0}, {2, -1.0}};
        rows[2].J = {{0, 1.0}, {1, 1.0}};
        rows[3].J = {{2, 1.0}, {3, 1.0}};
        sim_reduced_step red;
        QVERIFY(red.analyse(4, rows, {1, 1, 0, 0}, {1, 0, 1, 0}, {1, 3, -1, -1}));
        QCOMPARE(red.basis(), (std::vector<int>{0, 2}));
        QCOMPARE(red.sensitivity(1, 0), 1.0);
        // The second argument is a position in basis(), not an unknown: position 1 is u2. Row 1
        // goes through u1, so du3/du2 = 2 - 1 = 1.
        QCOMPARE(red.sensitivity(1, 1), 2.0);
        QCOMPARE(red.sensitivity(3, 0), 1.0);
        QCOMPARE(red.sensitivity(3, 1), 1.0);
        // A basis unknown has sensitivity 1 to itself and 0 to the other.
        QCOMPARE(red.sensitivity(0, 0), 1.0);
        QCOMPARE(red.sensitivity(2, 0), 0.0);
    }

    void dependentConstantRowsAreSingular_data()
    {
        QTest::addColumn<int>("fault");
        QTest::newRow("two rows fixing one unknown") << 0;
        QTest::newRow("a row the others add up to") << 1;
        QTest::newRow("an empty constant row") << 2;
    }
    void dependentConstantRowsAreSingular()
    {
        QFETCH(int, fault);
        std::vector<pt0D_eqn_row> rows(3);
        rows[0].J = {{0, 1.0}};
        rows[2].J = {{0, 1.0}, {1, 1.0}, {2, 1.0}};
        if (fault == 0)
            rows[1].J = {{0, 2.0}};
        else if (fault == 1)
            rows[1].J = {{1, 1.0}, {2, 1.0}, {0, 1.0}};
        // In case 1, row 1 repeats row 2 with its entries in another order, so row 2 must be
        // constant too for the dependence to lie among constant rows. In case 2, row 1 stays
        // empty.
        const std::vector<char> constant = {1, 1, fault == 1 ? char(1) : char(0)};
        sim_reduced_step red;
        QVERIFY(!red.analyse(3, rows, constant, {0, 0, 0}, {-1, -1, -1}));
    }
};

TOVU_TEST_CORE_MAIN(TestReducedStep)
#include "test_reduced_step.moc"
