// Dense linear solvers: the four routines against known solutions of random diagonally
// dominant systems, their pivot rules, the singular systems and the dispatcher.
#include "tovu_test.h"

#include "sim_fixture.h"

#include <cmath>
#include <random>

using sim_fixture::quiet_sim;

namespace {

// Both vectors and the matrix are used from index 1, with slot 0 left idle. The solvers overwrite
// b with the answer, so x is kept beside it for the comparison.
struct system_1
{
    sim_array_2d a;
    std::vector<double> x, b;
};

// A random system of order n, diagonally dominant, with a known solution; non-zero
// entries only within `width` of the diagonal.
system_1 random_system(int n, int width, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    system_1 s;
    s.a = allocate_double_2d(n, n + 1);
    s.x.assign(static_cast<std::size_t>(n) + 1, 0.0);
    s.b.assign(static_cast<std::size_t>(n) + 1, 0.0);
    for (int i = 1; i <= n; ++i) {
        // The diagonal's size is the sum of the row's other magnitudes plus 1: off-diagonals
        // summing to 2.3 give 3.3 or -3.3. Every row is thus strictly dominant and the matrix
        // cannot be singular. For n = 1 the entry is 1 or -1.
        double off = 0.0;
        for (int j = 1; j <= n; ++j)
            if (i != j && std::abs(i - j) <= width) {
                s.a[i][j] = u(gen);
                off += std::fabs(s.a[i][j]);
            }
        s.a[i][i] = (off + 1.0) * (u(gen) < 0.0 ? -1.0 : 1.0);
        s.x[i] = 10.0 * u(gen);
    }
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            s.b[i] += s.a[i][j] * s.x[j];
    return s;
}

// Solves with one routine by name; 0 on success.
int solve(const QString &solver, int n, sim_array_2d &a, std::vector<double> &b, int width)
{
    // Every routine gets the identity order to start from, slot 0 included.
    std::vector<int> perm(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i <= n; ++i)
        perm[static_cast<std::size_t>(i)] = i;
    if (solver == "lu") {
        std::vector<double> scale(static_cast<std::size_t>(n) + 1, 0.0);
        double parity = 0.0;
        const int r = tovubk::ludcmp(a, n, perm, parity, scale);
        // Back substitution needs finished factors. After a failure b keeps the right-hand side
        // and the caller gets the routine's own code.
        if (r == tovubk::lu_done)
            tovubk::lubksb(a, n, perm, b);
        return r;
    }
    if (solver == "pivot")
        return tovubk::gauss_jordan_pivot(n, a, perm, b);
    if (solver == "reduction")
        return tovubk::gauss_jordan_reduction(n, a, perm, b);
    // Any name not matched above lands here, and only this routine uses the width.
    return tovubk::gauss_jordan_band_diagonal(n, a, perm, b, width);
}

// Fills the one-based matrix row by row, so {1, 3, 2, 1} puts 3 in a[1][2]. The list must hold at
// least n * n values, since the iterator is not checked against its end.
sim_array_2d matrix(int n, std::initializer_list<double> values)
{
    sim_array_2d a = allocate_double_2d(n, n + 1);
    auto v = values.begin();
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            a[i][j] = *v++;
    return a;
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first for its rows. The tests share no fields, so each builds its own systems.
class test_sim_linear : public QObject
{
    Q_OBJECT

private slots:
    void random_systems_data();
    void random_systems();
    void band_needs_the_ordering_width();
    void pivot_rules();
    void singular_systems_data();
    void singular_systems();
    void empty_and_single_systems();
    void dispatcher();
};

void test_sim_linear::random_systems_data()
{
    QTest::addColumn<QString>("solver");
    QTest::addColumn<int>("width");
    // A width of 1000 exceeds the largest order tried, 40, so these matrices have no entries left
    // out.
    QTest::newRow("LU, dense") << "lu" << 1000;
    QTest::newRow("complete pivoting, dense") << "pivot" << 1000;
    QTest::newRow("reduction, dense") << "reduction" << 1000;
    QTest::newRow("band, dense") << "band" << 1000;
    QTest::newRow("LU, half-width 3") << "lu" << 3;
    QTest::newRow("band, half-width 3") << "band" << 3;
    QTest::newRow("band, tridiagonal") << "band" << 1;
}

void test_sim_linear::random_systems()
{
    QFETCH(QString, solver);
    QFETCH(int, width);
    for (int n : {1, 2, 5, 12, 40})
        for (unsigned seed = 1; seed <= 3; ++seed) {
            // The orders stay below the multiplier, so each pair of seed and order gets its own
            // generator seed: seed 1 with n = 5 gives 7924.
            system_1 s = random_system(n, width, seed * 7919u + static_cast<unsigned>(n));
            // The width is cut to n, which still covers the matrix because no entry lies further
            // than n - 1 from the diagonal.
            QCOMPARE(solve(solver, n, s.a, s.b, std::min(width, n)), 0);
            for (int i = 1; i <= n; ++i)
                QVERIFY2(std::fabs(s.b[i] - s.x[i]) < 1e-10 * (1.0 + std::fabs(s.x[i])),
                         qPrintable(QString("n %1 i %2: %3 for %4").arg(n).arg(i).arg(s.b[i]).arg(s.x[i])));
        }
}

void test_sim_linear::band_needs_the_ordering_width()
{
    // Couplings 4 apart: the band finds them only with a half-width of at least 4.
    system_1 s = random_system(12, 4, 99);
    // Clearing entries leaves the diagonal as it was, so the rows stay dominant, but b no longer
    // matches and is summed again below.
    for (int i = 1; i <= 12; ++i)
        for (int j = 1; j <= 12; ++j)
            if (std::abs(i - j) != 4 && i != j)
                s.a[i][j] = 0.0;
    for (int i = 1; i <= 12; ++i) {
        s.b[i] = 0.0;
        for (int j = 1; j <= 12; ++j)
            s.b[i] += s.a[i][j] * s.x[j];
    }
    QCOMPARE(tovubk::matrix_half_width(s.a, 12), 4);
    system_1 narrow = s;
    // Too narrow a band is not reported: the routine still returns 0, and only the values show
    // that couplings were ignored.
    QCOMPARE(solve("band", 12, narrow.a, narrow.b, 2), 0);
    double error = 0.0;
    for (int i = 1; i <= 12; ++i)
        error = std::max(error, std::fabs(narrow.b[i] - s.x[i]));
    QVERIFY(error > 1e-3);
    QCOMPARE(solve("band", 12, s.a, s.b, tovubk::matrix_half_width(s.a, 12)), 0);
    for (int i = 1; i <= 12; ++i)
        QVERIFY(std::fabs(s.b[i] - s.x[i]) < 1e-10 * (1.0 + std::fabs(s.x[i])));
}

void test_sim_linear::pivot_rules()
{
    // LU: equal scaled candidates, the later row wins.
    sim_array_2d a = matrix(2, {1, 0, 1, 1});
    std::vector<int> pivot(3, 0);
    std::vector<double> scale(3, 0.0), b = {0, 1, 3};
    double parity = 0.0;
    QCOMPARE(tovubk::ludcmp(a, 2, pivot, parity, scale), tovubk::lu_done);
    QCOMPARE(pivot[1], 2);
    QCOMPARE(parity, -1.0);
    QCOMPARE(scale[1], 1.0);
    tovubk::lubksb(a, 2, pivot, b);
    QCOMPARE(b[1], 1.0);
    QCOMPARE(b[2], 2.0);
    // A right-hand side whose permuted head is zero gives the same solution.
    sim_array_2d c = matrix(3, {4, 1, 0, 1, 4, 1, 0, 1, 4});
    std::vector<int> p3(4, 0);
    std::vector<double> s3(4, 0.0), zero_head = {0, 0, 0, 2};
    QCOMPARE(tovubk::ludcmp(c, 3, p3, parity, s3), tovubk::lu_done);
    tovubk::lubksb(c, 3, p3, zero_head);
    QVERIFY(std::fabs(zero_head[1] - 1.0 / 28.0) < 1e-15);
    QVERIFY(std::fabs(zero_head[3] - 15.0 / 28.0) < 1e-15);

    // Complete pivoting: the first largest entry in row-major order; the unknowns come
    // back in the caller's order after the column interchange.
    sim_array_2d g = matrix(2, {1, 3, 2, 1});
    std::vector<int> perm = {0, 1, 2};
    std::vector<double> gb = {0, 7, 4};
    QCOMPARE(tovubk::gauss_jordan_pivot(2, g, perm, gb), 0);
    QCOMPARE(perm[1], 2);
    QVERIFY(std::fabs(gb[1] - 1.0) < 1e-15);
    QVERIFY(std::fabs(gb[2] - 2.0) < 1e-15);
}

void test_sim_linear::singular_systems_data()
{
    QTest::addColumn<QString>("solver");
    QTest::addColumn<int>("result");
    QTest::newRow("LU") << "lu" << tovubk::lu_singular;
    QTest::newRow("complete pivoting") << "pivot" << 1;
    QTest::newRow("reduction") << "reduction" << 1;
    QTest::newRow("band") << "band" << 1;
}

void test_sim_linear::singular_systems()
{
    QFETCH(QString, solver);
    QFETCH(int, result);
    // No row of zeros, yet singular: reported, never solved with a substitute pivot.
    sim_array_2d a = matrix(2, {1, 1, 1, 1});
    std::vector<double> b = {0, 1, 2};
    QCOMPARE(solve(solver, 2, a, b, 1), result);
    // The elimination routines are handed b and must leave it alone on failure. For LU the check
    // would prove nothing, as ludcmp never receives b.
    if (solver != "lu") {
        QCOMPARE(b[1], 1.0);
        QCOMPARE(b[2], 2.0);
    }
    // A row of zeros: LU reports it and leaves the matrix as it was.
    if (solver == "lu") {
        sim_array_2d z = matrix(2, {2, 1, 0, 0});
        std::vector<double> zb = {0, 1, 2};
        QCOMPARE(solve(solver, 2, z, zb, 1), tovubk::lu_zero_row);
        QCOMPARE(z[1][1], 2.0);
        QCOMPARE(z[1][2], 1.0);
    }
}

void test_sim_linear::empty_and_single_systems()
{
    for (const char *solver : {"lu", "pivot", "reduction", "band"}) {
        sim_array_2d a = matrix(1, {4});
        std::vector<double> b = {0, 2};
        QCOMPARE(solve(solver, 1, a, b, 1), 0);
        // The quotient 2 / 4 is exact in binary, so no tolerance is needed.
        QCOMPARE(b[1], 0.5);
        // Order 0 counts as solved, and slot 0, which lies outside the one-based system, must keep
        // its 7.
        sim_array_2d none = allocate_double_2d(0, 1);
        std::vector<double> nb = {7};
        QCOMPARE(solve(solver, 0, none, nb, 1), 0);
        QCOMPARE(nb[0], 7.0);
    }
    // A single zero is reported as a row of zeros, not as lu_singular.
    sim_array_2d zero = matrix(1, {0});
    std::vector<double> zb = {0, 1};
    QCOMPARE(solve("lu", 1, zero, zb, 1), tovubk::lu_zero_row);
}

void test_sim_linear::dispatcher()
{
    quiet_sim q;
    tovubk &s = q.sim;
    pt_numeric_mat mat = tovubk::allocate_numeric_mat(2);
    // Solving overwrites the matrix and right-hand side, so each call that is to solve needs a
    // fresh load.
    auto load = [&](std::initializer_list<double> values) {
        mat.matrix = matrix(2, values);
        mat.rhs = {0, 3, 5};
        mat.pivot = {0, 1, 2};
    };
    for (int code : {0, 2}) {
        s.OPT_SLVR_RXN = code;
        load({2, 1, 1, 3});
        // The driver returns 1 for solved and 0 for singular, the reverse of the routines' 0 for
        // success. Here 2 * 0.8 + 1.4 = 3 and 0.8 + 3 * 1.4 = 5.
        QCOMPARE(s.rxn_matsolver_driver(mat), 1);
        QVERIFY(std::fabs(mat.rhs[1] - 0.8) < 1e-15);
        QVERIFY(std::fabs(mat.rhs[2] - 1.4) < 1e-15);
        load({1, 1, 1, 1});
        QCOMPARE(s.rxn_matsolver_driver(mat), 0);
    }
    pt_numeric_mat empty = tovubk::allocate_numeric_mat(0);
    s.OPT_SLVR_RXN = 0;
    QCOMPARE(s.rxn_matsolver_driver(empty), 1);
    s.OPT_SLVR_RXN = 4;
    QCOMPARE(q.stop_of([&](tovubk &t) { t.rxn_matsolver_driver(mat); }), std::string("matsolver, LAPACK not yet available"));
    QVERIFY(q.printed("##  matsolver, LAPACK not available.  ##  ERROR STATUS : "));
    s.OPT_SLVR_RXN = 5;
    QCOMPARE(q.stop_of([&](tovubk &t) { t.rxn_matsolver_driver(mat); }), std::string("matsolver, SUPERLU not yet available"));
}

TOVU_TEST_CORE_MAIN(test_sim_linear)
#include "test_sim_linear.moc"
