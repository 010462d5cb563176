// Dense linear solvers of the simulator: LU decomposition with partial pivoting and
// implicit row scaling (Crout), Gaussian elimination with complete pivoting, without
// pivoting and inside a band.
// Press et al., Numerical Recipes, ch. 2.1 and 2.3. Everything is 1-based and in place.
#include "sim_linear.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sim_linear {

int ludcmp(sim_array_2d &a, int n, std::vector<int> &pivot, double &parity, std::vector<double> &scale)
{
    parity = 1.0;
    if (n < 1)
        return lu_done;

    // Implicit scaling: every row is weighed by its largest entry.
    bool zero_row = false;
    for (int i = 1; i <= n; ++i) {
        double big = 0.0;
        for (int j = 1; j <= n; ++j)
            big = std::max(big, std::fabs(a[i][j]));
        if (big == 0.0)
            zero_row = true;
        else
            scale[i] = 1.0 / big;
    }
    if (zero_row)
        return lu_zero_row;

    for (int j = 1; j <= n; ++j) {
        for (int i = 1; i < j; ++i) {
            double sum = a[i][j];
            for (int k = 1; k < i; ++k)
                sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
        }
        // The pivot row: largest scaled entry of the column, the later row on ties.
        double big = 0.0;
        int p = j;
        for (int i = j; i <= n; ++i) {
            double sum = a[i][j];
            for (int k = 1; k < j; ++k)
                sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
            const double weighed = scale[i] * std::fabs(sum);
            if (weighed >= big) {
                big = weighed;
                p = i;
            }
        }
        if (p != j) {
            for (int k = 1; k <= n; ++k)
                std::swap(a[p][k], a[j][k]);
            parity = -parity;
            scale[p] = scale[j];
        }
        pivot[j] = p;
        // A zero pivot after pivoting means the column is zero below the diagonal: the
        // matrix is singular, and a substituted tiny pivot would only hide it.
        if (a[j][j] == 0.0)
            return lu_singular;
        if (j < n) {
            const double inverse = 1.0 / a[j][j];
            for (int i = j + 1; i <= n; ++i)
                a[i][j] *= inverse;
        }
    }
    return lu_done;
}

void lubksb(const sim_array_2d &a, int n, const std::vector<int> &pivot, std::vector<double> &b)
{
    // Forward pass; leading zeros of the permuted right-hand side cost nothing.
    int first = 0;
    for (int i = 1; i <= n; ++i) {
        const int p = pivot[i];
        double sum = b[p];
        b[p] = b[i];
        if (first != 0) {
            for (int j = first; j < i; ++j)
                sum -= a[i][j] * b[j];
        } else if (sum != 0.0) {
            first = i;
        }
        b[i] = sum;
    }
    for (int i = n; i >= 1; --i) {
        double sum = b[i];
        for (int j = i + 1; j <= n; ++j)
            sum -= a[i][j] * b[j];
        b[i] = sum / a[i][i];
    }
}

namespace {

// Back substitution of an upper unit-diagonal system held with its right-hand side in
// column n+1, then the scatter of the unknowns through the permutation.
void back_substitute(int n, const sim_array_2d &a, const std::vector<int> &perm, std::vector<double> &b)
{
    std::vector<double> x(static_cast<std::size_t>(n) + 2, 0.0);
    x[n] = a[n][n + 1] / a[n][n];
    for (int i = n - 1; i >= 1; --i) {
        if (a[i][i] == 0.0) {
            x[i] = 0.0;
            continue;
        }
        double sum = a[i][n + 1];
        for (int k = i + 1; k <= n; ++k)
            sum -= a[i][k] * x[k];
        x[i] = sum / a[i][i];
    }
    for (int i = 1; i <= n; ++i)
        b[perm[i]] = x[i];
}

// Elimination of column j below row j, with row j normalised first.
void eliminate(int n, sim_array_2d &a, int j)
{
    const double d = a[j][j];
    for (int k = j + 1; k <= n + 1; ++k)
        a[j][k] /= d;
    a[j][j] = 1.0;
    for (int r = j + 1; r <= n; ++r) {
        const double f = a[r][j];
        if (f == 0.0)
            continue;
        for (int k = j; k <= n + 1; ++k)
            a[r][k] -= f * a[j][k];
    }
}

} // namespace

int gauss_jordan_pivot(int n, sim_array_2d &a, std::vector<int> &perm, std::vector<double> &b)
{
    if (n < 1)
        return 0;
    for (int i = 1; i <= n; ++i)
        a[i][n + 1] = b[i];
    for (int j = 1; j <= n; ++j) {
        // Largest entry of the remaining block; the first in row-major order on ties.
        int r = j, c = j;
        double big = std::fabs(a[j][j]);
        for (int row = j; row <= n; ++row)
            for (int col = j; col <= n; ++col)
                if (std::fabs(a[row][col]) > big) {
                    big = std::fabs(a[row][col]);
                    r = row;
                    c = col;
                }
        if (r != j)
            for (int k = j; k <= n + 1; ++k)
                std::swap(a[r][k], a[j][k]);
        if (c != j) {
            for (int row = 1; row <= n; ++row)
                std::swap(a[row][c], a[row][j]);
            std::swap(perm[j], perm[c]);
        }
        if (a[j][j] == 0.0)
            return 1;
        eliminate(n, a, j);
    }
    back_substitute(n, a, perm, b);
    return 0;
}

int gauss_jordan_reduction(int n, sim_array_2d &a, std::vector<int> &perm, std::vector<double> &b)
{
    if (n < 1)
        return 0;
    for (int i = 1; i <= n; ++i)
        a[i][n + 1] = b[i];
    for (int j = 1; j <= n; ++j) {
        if (a[j][j] == 0.0)
            return 1;
        eliminate(n, a, j);
    }
    back_substitute(n, a, perm, b);
    return 0;
}

int gauss_jordan_band_diagonal(int n, sim_array_2d &a, std::vector<int> &perm, std::vector<double> &b,
                                       int half_width)
{
    if (n < 1)
        return 0;
    std::vector<double> c(b.begin(), b.begin() + n + 1);
    c.resize(static_cast<std::size_t>(n) + 2, 0.0);
    for (int k = 1; k <= n; ++k) {
        if (a[k][k] == 0.0)
            return 1;
        const int u = std::min(n, k + 1 + half_width);
        const double d = a[k][k];
        c[k] /= d;
        for (int m = u; m > k; --m)
            a[k][m] /= d;
        a[k][k] = 1.0;
        // Rows outside the band hold zeros in column k; they need no update.
        for (int r = k + 1; r <= n; ++r) {
            const double f = a[r][k];
            if (f == 0.0)
                continue;
            for (int m = k; m <= u; ++m)
                a[r][m] -= f * a[k][m];
            c[r] -= f * c[k];
        }
    }
    std::vector<double> x(static_cast<std::size_t>(n) + 2, 0.0);
    x[n] = c[n] / a[n][n];
    for (int i = n - 1; i >= 1; --i) {
        if (a[i][i] == 0.0) {
            x[i] = 0.0;
            continue;
        }
        double sum = c[i];
        const int u = std::min(n, i + 1 + half_width);
        for (int m = i + 1; m <= u; ++m)
            sum -= a[i][m] * x[m];
        x[i] = sum / a[i][i];
    }
    for (int i = 1; i <= n; ++i)
        b[perm[i]] = x[i];
    return 0;
}

int matrix_half_width(const sim_array_2d &a, int n)
{
    int w = 0;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            if (a[i][j] != 0.0)
                w = std::max(w, std::abs(j - i));
    return w;
}

} // namespace sim_linear
