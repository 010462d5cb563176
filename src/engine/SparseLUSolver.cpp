#include "SparseLUSolver.h"

#include <algorithm>
#include <cmath>

namespace {

// Largest system eliminated densely: the reduced systems of sea waters have some 30 rows.
constexpr int denseLimit = 96;

// Columns of a dense row are updated four at a time; a row's stride leaves room for the
// last four past the matrix, which stay zero, so no update needs a scalar remainder.
constexpr std::size_t lanes = 4;
std::size_t denseStride(int n)
{
    return (std::size_t(n) + 2 * lanes - 1) / lanes * lanes;
}

// On x86-64 built for wider vectors as well, taken where the processor has them: the row
// updates are a multiply and a subtract either way (no fused form), so the factors are
// the same.
#if defined(__x86_64__) && defined(__GNUC__)
#define TOVU_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define TOVU_WIDE_VECTORS
#endif

// LU with row partial pivoting of n rows of stride w in a, rows taken through perm.
// Returns n, or the step whose largest pivot (in *bestMag) is missing or below tol.
TOVU_WIDE_VECTORS int eliminateDense(double *a, std::size_t w, int *perm, int n, double tol, double *bestMag)
{
    for (int k = 0; k < n; ++k) {
        // Pivot: largest magnitude in column k; the first position wins a tie.
        int best = -1;
        double mag = 0.0;
        for (int p = k; p < n; ++p) {
            const double v = std::fabs(a[std::size_t(perm[p]) * w + std::size_t(k)]);
            if (v > mag) {
                mag = v;
                best = p;
            }
        }
        *bestMag = mag;
        if (best < 0 || tol > mag)
            return k;
        if (best != k)
            std::swap(perm[k], perm[best]);
        const double *P = a + std::size_t(perm[k]) * w + std::size_t(k) + 1;
        const double f = P[-1];
        const std::size_t blocks = (std::size_t(n - k - 1) + lanes - 1) / lanes;
        for (int j = k + 1; j < n; ++j) {
            double *R = a + std::size_t(perm[j]) * w + std::size_t(k);
            // A row without an entry in column k is left as it is, as a sparse row would be.
            if (R[0] == 0.0)
                continue;
            const double mult = R[0] / f;
            R[0] = mult;
            ++R;
            for (std::size_t b = 0; b < blocks; ++b)
                for (std::size_t u = 0; u < lanes; ++u)
                    R[b * lanes + u] = R[b * lanes + u] - mult * P[b * lanes + u];
        }
    }
    return n;
}

} // namespace

SparseLUSolver::SparseLUSolver(int size)
{
    setSize(size);
}

void SparseLUSolver::setSize(int size)
{
    n = std::max(size, 0);
    enteredDense = false;
    rows.resize(std::size_t(n));
    for (Row &r : rows)
        r.clear();
    // The factors keep their buffers for the next factorize; they are unused until then.
    factorized = false;
    errorText = QString();
}

const double *SparseLUSolver::find(const Row &row, int col)
{
    auto it = std::lower_bound(row.begin(), row.end(), col,
                               [](const std::pair<int, double> &e, int c) { return e.first < c; });
    return (it != row.end() && it->first == col) ? &it->second : nullptr;
}

void SparseLUSolver::setMatrix(int size, const double *const *a)
{
    setSize(size);
    if (n > denseLimit) {
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                if (a[i][j] < 0.0 || a[i][j] > 0.0)
                    rows[std::size_t(i)].push_back({j, a[i][j]});
        return;
    }
    const std::size_t w = std::size_t(n);
    entered.resize(w * w);
    for (std::size_t i = 0; i < w; ++i)
        for (std::size_t j = 0; j < w; ++j) {
            const double v = a[i][j];
            entered[i * w + j] = (v < 0.0 || v > 0.0) ? v : 0.0;
        }
    enteredDense = true;
}

double SparseLUSolver::entry(int row, int col) const
{
    if (enteredDense)
        return entered[std::size_t(row) * std::size_t(n) + std::size_t(col)];
    const double *v = find(rows[std::size_t(row)], col);
    return v ? *v : 0.0;
}

void SparseLUSolver::setEntry(int row, int col, double value)
{
    factorized = false;
    if (enteredDense) {
        entered[std::size_t(row) * std::size_t(n) + std::size_t(col)] = (value < 0.0 || value > 0.0) ? value : 0.0;
        return;
    }
    Row &r = rows[std::size_t(row)];
    // Entries given in column order, as the linear systems of a pass are, append.
    if ((value < 0.0 || value > 0.0) && (r.empty() || r.back().first < col)) {
        r.push_back({col, value});
        return;
    }
    auto it = std::lower_bound(r.begin(), r.end(), col,
                               [](const std::pair<int, double> &e, int c) { return e.first < c; });
    const bool present = it != r.end() && it->first == col;
    if (value < 0.0 || value > 0.0) {
        if (present)
            it->second = value;
        else
            r.insert(it, {col, value});
    } else if (present) {
        r.erase(it);
    }
}

bool SparseLUSolver::singular(int k, double bestMag)
{
    errorText = QStringLiteral("Singular matrix at elimination step %1 (largest pivot magnitude = %2).")
                    .arg(k)
                    .arg(bestMag, 0, 'g', 6);
    return false;
}

bool SparseLUSolver::factorize(double tol)
{
    factorized = false;
    pivotTol = tol;
    errorText = QString();
    perm.resize(std::size_t(n));
    for (int i = 0; i < n; ++i)
        perm[std::size_t(i)] = i;
    denseFactors = n <= denseLimit;
    factorized = denseFactors ? factorizeDense(tol) : factorizeSparse(tol);
    return factorized;
}

bool SparseLUSolver::factorizeDense(double tol)
{
    const std::size_t w = std::size_t(n), ds = denseStride(n);
    dense.resize(w * ds);
    for (std::size_t r = 0; r < w; ++r) {
        double *D = dense.data() + r * ds;
        if (enteredDense) {
            std::copy_n(entered.data() + r * w, w, D);
        } else {
            std::fill_n(D, w, 0.0);
            for (const auto &[c, v] : rows[r])
                D[c] = v;
        }
        std::fill(D + w, D + ds, 0.0);
    }
    double bestMag = 0.0;
    const int k = eliminateDense(dense.data(), ds, perm.data(), n, tol, &bestMag);
    return k < n ? singular(k, bestMag) : true;
}

bool SparseLUSolver::factorizeSparse(double tol)
{
    lu = rows; // keeps the capacity of earlier factors
    // cur[r]: index in row r of its first entry at a column not yet eliminated. Columns
    // left of it hold the row's multipliers, so the entry at column k, if any, sits there.
    cur.assign(std::size_t(n), 0);
    for (int k = 0; k < n; ++k) {
        // Pivot: largest magnitude in column k; the first position wins a tie.
        int best = -1;
        double bestMag = 0.0;
        for (int p = k; p < n; ++p) {
            const int r = perm[std::size_t(p)];
            const Row &R = lu[std::size_t(r)];
            const std::size_t c = cur[std::size_t(r)];
            if (c < R.size() && R[c].first == k && std::fabs(R[c].second) > bestMag) {
                bestMag = std::fabs(R[c].second);
                best = p;
            }
        }
        if (best < 0 || tol > bestMag)
            return singular(k, bestMag);
        if (best != k)
            std::swap(perm[std::size_t(k)], perm[std::size_t(best)]);
        const int pr = perm[std::size_t(k)];
        const Row &P = lu[std::size_t(pr)];
        const std::size_t pk = cur[std::size_t(pr)];
        const double f = P[pk].second;
        const auto pStart = P.begin() + std::ptrdiff_t(pk + 1);

        for (int j = k + 1; j < n; ++j) {
            const int rr = perm[std::size_t(j)];
            Row &R = lu[std::size_t(rr)];
            const std::size_t rc = cur[std::size_t(rr)];
            if (rc >= R.size() || R[rc].first != k)
                continue;
            const double mult = R[rc].second / f;
            R[rc].second = mult;
            cur[std::size_t(rr)] = rc + 1;
            // R[c] -= mult * P[c] for c > k. When R already holds every column of P's
            // tail (a dense block), in place; otherwise merge the sorted tails, filling in.
            {
                auto r = R.begin() + std::ptrdiff_t(rc + 1);
                auto p = pStart;
                while (p != P.end() && r != R.end()) {
                    if (r->first < p->first)
                        ++r;
                    else if (r->first == p->first)
                        ++r, ++p;
                    else
                        break;
                }
                if (p == P.end()) {
                    r = R.begin() + std::ptrdiff_t(rc + 1);
                    for (p = pStart; p != P.end(); ++p) {
                        while (r->first < p->first)
                            ++r;
                        r->second = r->second - mult * p->second;
                    }
                    continue;
                }
            }
            merged.clear();
            merged.insert(merged.end(), R.begin(), R.begin() + std::ptrdiff_t(rc + 1));
            auto r = R.begin() + std::ptrdiff_t(rc + 1);
            auto p = pStart;
            while (r != R.end() || p != P.end()) {
                if (p == P.end() || (r != R.end() && r->first < p->first)) {
                    merged.push_back(*r++);
                } else if (r == R.end() || p->first < r->first) {
                    merged.push_back({p->first, 0.0 - mult * p->second});
                    ++p;
                } else {
                    merged.push_back({r->first, r->second - mult * p->second});
                    ++r;
                    ++p;
                }
            }
            R.swap(merged);
        }
        cur[std::size_t(pr)] = pk + 1;
    }
    return true;
}

bool SparseLUSolver::solve(const QList<double> &b, QList<double> &x) const
{
    if (!factorized) {
        errorText = QStringLiteral("solve() called before a successful factorize().");
        return false;
    }
    if (b.size() != n) {
        errorText = QStringLiteral("Size mismatch: b.size()=%1, matrix n=%2.").arg(b.size()).arg(n);
        return false;
    }
    x.resize(n);
    y.assign(std::size_t(n), 0.0);
    // Plain pointers: an element access of a non-const QList checks for sharing each time.
    const double *bp = b.constData();
    double *xp = x.data();
    double *yp = y.data();
    if (denseFactors) {
        const std::size_t w = denseStride(n);
        for (int i = 0; i < n; ++i) {
            const double *R = dense.data() + std::size_t(perm[std::size_t(i)]) * w;
            double s = bp[perm[std::size_t(i)]];
            for (int c = 0; c < i; ++c)
                s -= R[c] * yp[c];
            yp[i] = s;
        }
        for (int i = n - 1; i >= 0; --i) {
            const double *R = dense.data() + std::size_t(perm[std::size_t(i)]) * w;
            double s = yp[i];
            for (int c = i + 1; c < n; ++c)
                s -= R[c] * xp[c];
            const double g = R[i];
            if (pivotTol > std::fabs(g)) {
                errorText = QStringLiteral("Near-zero diagonal in U at position %1 during back-substitution.").arg(i);
                return false;
            }
            xp[i] = s / g;
        }
        return true;
    }
    for (int i = 0; i < n; ++i) {
        const int r = perm[std::size_t(i)];
        double s = bp[r];
        for (const auto &[c, v] : lu[std::size_t(r)]) {
            if (c >= i)
                break;
            s -= v * yp[c];
        }
        yp[i] = s;
    }
    for (int i = n - 1; i >= 0; --i) {
        const Row &R = lu[std::size_t(perm[std::size_t(i)])];
        double s = yp[i];
        double g = 0.0;
        for (const auto &[c, v] : R) {
            if (c > i)
                s -= v * xp[c];
            else if (c == i)
                g = v;
        }
        if (pivotTol > std::fabs(g)) {
            errorText = QStringLiteral("Near-zero diagonal in U at position %1 during back-substitution.").arg(i);
            return false;
        }
        xp[i] = s / g;
    }
    return true;
}
