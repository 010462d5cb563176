/*
 * Solves one linear system in place, so the right-hand side vector goes in and the solution comes
 * out of the same storage. The driver picks the sparse factorisation or the dense elimination by
 * solver type and remembers the system's address without owning it. The copy routine reads the
 * solution back through that address, so the system must still exist then.
 */
#include "mat_solver.h"

#include "SparseLUSolver.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

pt0D_numeric_mat &pt0D_numeric_mat::operator=(const pt0D_numeric_mat &other)
{
    if (this == &other)
        return *this;
    n = other.n;
    colorder = other.colorder;
    rhs = other.rhs;
    storage = other.storage;
    // Copied row pointers would still lead into the other object's storage, so they are rebuilt on
    // this one's.
    const std::size_t width = std::size_t(n) + 1;
    jac.resize(std::size_t(n));
    for (std::size_t i = 0; i < jac.size(); ++i)
        jac[i] = storage.data() + i * width;
    return *this;
}

void pt0D_numeric_mat::resize(int size)
{
    n = size < 0 ? 0 : size;
    const std::size_t width = std::size_t(n) + 1;
    // Must come before the row pointers are set, since assign may move the buffer. With n = 3 the
    // width is 4, so row 2 starts at offset 8 of 12.
    storage.assign(std::size_t(n) * width, 0.0);
    rhs.assign(std::size_t(n), 0.0);
    colorder.resize(std::size_t(n));
    jac.resize(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        colorder[std::size_t(i)] = i;
        jac[std::size_t(i)] = storage.data() + std::size_t(i) * width;
    }
}

bool mat_solver::driver(pt0D_numeric_mat *system)
{
    mat = system;
    const int n = system->n;
    if (solverType == 1)
        return gjpivot(n, system->jac.data(), system->colorder.data(), system->rhs.data());
    if (solverType != 0) {
        std::printf("MS: #### matrix solver type %d unknown\n", solverType);
        return false;
    }

    SparseLUSolver &lu = sparse;
    lu.setMatrix(n, system->jac.data());
    b.resize(n);
    double *bp = b.data();
    // Solves for the negated right-hand side; the sign is turned back below, so the two negations
    // must change together.
    for (int i = 0; i < n; ++i)
        bp[i] = -system->rhs[std::size_t(i)];
    if (lu.factorize(pivotTol) && lu.solve(b, x)) {
        const double *xp = x.constData();
        for (int i = 0; i < n; ++i)
            system->rhs[std::size_t(i)] = -xp[i];
        return false;
    }
    errorMsg = lu.errorMessage().toStdString();
    return true;
}

// Expects colorder to be the identity on entry, as resize leaves it. The matrix is overwritten,
// but rhs is written only after every pivot is found.
bool mat_solver::gjpivot(int n, double **a, int *colorder, double *rhs)
{
    std::vector<double> y(std::size_t(n) + 1, 0.0);
    for (int i = 0; i < n; ++i)
        a[i][n] = rhs[i];

    for (int t = 0; t < n; ++t) {
        // Complete pivoting: largest magnitude of the remaining block, earliest on ties.
        int pr = t, pc = t;
        double best = std::fabs(a[t][t]);
        for (int r = t; r < n; ++r) {
            for (int c = t; c < n; ++c) {
                const double m = std::fabs(a[r][c]);
                if (m > best) {
                    best = m;
                    pr = r;
                    pc = c;
                }
            }
        }
        if (pr != t) {
            for (int c = t; c <= n; ++c)
                std::swap(a[t][c], a[pr][c]);
        }
        if (pc != t) {
            // Finished rows are swapped too, because back substitution still reads their
            // coefficients.
            for (int r = 0; r < n; ++r)
                std::swap(a[r][t], a[r][pc]);
            std::swap(colorder[t], colorder[pc]);
        }
        if (a[t][t] == 0.0) {
            qDebug() << "MS: matrix solver, GJR, diagonal element " << t << " failed.";
            return true;
        }
        const double d = a[t][t];
        for (int c = n; c > t; --c)
            a[t][c] /= d;
        // An exact 1 makes the elimination below leave exact zeros in this column.
        a[t][t] = 1.0;
        for (int r = t + 1; r < n; ++r) {
            const double m = a[r][t];
            if (m == 0.0)
                continue;
            for (int c = t; c <= n; ++c)
                a[r][c] -= m * a[t][c];
        }
    }

    if (n > 0) {
        y[std::size_t(n - 1)] = a[n - 1][n] / a[n - 1][n - 1];
        for (int m = n - 2; m >= 0; --m) {
            double s = a[m][n];
            for (int e = m + 1; e < n; ++e)
                s -= a[m][e] * y[std::size_t(e)];
            y[std::size_t(m)] = s / a[m][m];
        }
    }
    // Undoes the column swaps: with colorder {1, 0}, y[0] is the value of unknown 1.
    for (int i = 0; i < n; ++i)
        rhs[colorder[i]] = y[std::size_t(i)];
    return false;
}

double *mat_solver::bvector()
{
    const int n = mat ? mat->n : 0;
    // Release with delete[], also when no system was solved and the array is empty.
    auto *v = new double[std::size_t(n)]();
    if (!mat)
        return v;
    if (solverType == 0 || solverType == 1)
        std::copy(mat->rhs.begin(), mat->rhs.begin() + n, v);
    else
        std::printf("MS: #### matrix solver type %d unknown\n", solverType);
    return v;
}
