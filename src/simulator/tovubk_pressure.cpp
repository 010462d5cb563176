// Pressure systems of the flow step: a finite-difference pressure equation per cell,
// sum over the neighbours of C (P(n) - P(c)) = -q(c), with fixed pressures on the inlet
// and outlet faces, assembled densely and solved directly. The grid spacing is taken
// once from the first two cells of each direction.
#include "tovubk.h"

// Solves the n by n system held in pv_matrix and pv_rhs, 1-based, and leaves the pressures in
// pv_rhs, where the callers read them back. Returns 1 on success and 0 on failure; callers write
// to their cells only after a 1. half_width matters to solver 1 alone.
int tovubk::pv_solve(int n, int half_width, bool always_lu)
{
    for (int i = 1; i <= n; ++i)
        pv_pivot[i] = i;
    // Any option other than 1, 2 or 3 also falls through to the LU branch.
    const int solver = always_lu ? 0 : OPT_SLVR_PF;
    int failed = 0;
    switch (solver) {
    case 1:
        failed = gauss_jordan_band_diagonal(n, pv_matrix, pv_pivot, pv_rhs, half_width);
        break;
    case 2:
        failed = gauss_jordan_pivot(n, pv_matrix, pv_pivot, pv_rhs);
        break;
    case 3:
        failed = gauss_jordan_reduction(n, pv_matrix, pv_pivot, pv_rhs);
        break;
    default: {
        double parity = 1.0;
        failed = ludcmp(pv_matrix, n, pv_pivot, parity, pv_scale);
        if (failed == lu_done)
            lubksb(pv_matrix, n, pv_pivot, pv_rhs);
        break;
    }
    }
    if (failed != 0) {
        say("\t##  P : PRESSURE SYSTEM SINGULAR, PRESSURES KEPT.\n");
        return 0;
    }
    return 1;
}

// Zeroes only the leading n by n block. The assembly adds interior terms with += and sets just the
// diagonal of fixed-pressure rows, so leftovers of an earlier solve would otherwise stay in the
// system.
void tovubk::pv_clear(int n)
{
    for (int i = 1; i <= n; ++i) {
        pv_rhs[i] = 0.0;
        pv_scale[i] = 0.0;
        std::fill(pv_matrix[i].begin() + 1, pv_matrix[i].begin() + n + 1, 0.0);
    }
}

// Common one-dimensional solver: cell_of maps positions 1..count to cells, and axis only selects
// the grid spacing.
int tovubk::pv_solve_line(int count, int axis, bool always_lu, double dt,
                          const std::function<pt_cell *(int)> &cell_of)
{
    // Index 0 is unused, so the matrix needs at least count + 1 rows.
    if (count < 1 || static_cast<int>(pv_matrix.size()) <= count)
        return 0;
    for (int n = 1; n <= count; ++n)
        PV_fdsolver_coeffs_1(*cell_of(n), n, dt);
    pv_clear(count);
    // A single cell has no spacing to measure; the 1.0 never enters a row, because that cell is
    // the fixed inlet.
    const double h = count >= 2 ? pv_spacing(axis) : 1.0;
    const double h2 = h * h;
    for (int n = 1; n <= count; ++n) {
        if (n == 1 || n == count) {
            pv_matrix[n][n] = 1.0;
            pv_rhs[n] = n == 1 ? BC_P_INLET : BC_P_OUTLET;
            continue;
        }
        // Each row uses the cell's own conductance.
        const double a = pv_conductance[n];
        // With a = 2 and h = 2 each neighbour gets 0.5 and the diagonal -1, so the row sums to
        // zero and a uniform pressure drives no flow.
        pv_matrix[n][n - 1] += a / h2;
        pv_matrix[n][n + 1] += a / h2;
        pv_matrix[n][n] -= 2.0 * a / h2;
        // In that example, neighbours at 10 and an accumulation of 1 give 10 - P = -1, hence P =
        // 11: a positive accumulation raises the pressure.
        pv_rhs[n] = -pv_accumulation[n];
    }
    if (pv_solve(count, 1, always_lu) == 0)
        return 0;
    for (int n = 1; n <= count; ++n) {
        pt_cell_flow &f = cell_of(n)->flow;
        f.pressure = f.pressure_ref = pv_rhs[n];
    }
    return 1;
}

int tovubk::PV_fdsolver1D_linbcg_vertical(double dt)
{
    // The fixed pressures sit at k = 1 and k = NZ here, and OPT_SLVR_PF is ignored.
    return pv_solve_line(NZ, 2, true, dt, [this](int k) { return cell_at(1, 1, k); });
}

int tovubk::PV_fdsolver1D_linbcg_horizontal(double dt)
{
    return pv_solve_line(NX, 0, false, dt, [this](int i) { return cell_at(i, 1, 1); });
}

int tovubk::PV_fdsolver2D_linbcg(double dt)
{
    const int n = NX * NZ;
    if (n < 1 || static_cast<int>(pv_matrix.size()) <= n)
        return 0;
    // Unknown of cell (i, 1, k): (i - 1) NZ + k, so x neighbours lie NZ apart.
    auto index = [this](int i, int k) { return (i - 1) * NZ + k; };
    // All cells get their coefficients before any row is built, since a face averages in
    // neighbours with higher indices.
    for (int i = 1; i <= NX; ++i)
        for (int k = 1; k <= NZ; ++k)
            PV_fdsolver_coeffs_1(*cell_at(i, 1, k), index(i, k), dt);
    pv_clear(n);
    const double hx = NX >= 2 ? pv_spacing(0) : 1.0;
    const double hz = NZ >= 2 ? pv_spacing(2) : 1.0;
    for (int i = 1; i <= NX; ++i)
        for (int k = 1; k <= NZ; ++k) {
            const int c = index(i, k);
            // Fixing both end columns also guarantees that i - 1 and i + 1 exist for the rows
            // below.
            if (i == 1 || i == NX) {
                pv_matrix[c][c] = 1.0;
                pv_rhs[c] = i == 1 ? pv_inlet_pattern[1][k] * BC_P_INLET : pv_outlet_pattern[1][k] * BC_P_OUTLET;
                continue;
            }
            // Adds one face to row c using the arithmetic mean: conductances 1 and 3 with h = 2
            // give 0.5. Two interior cells compute the same value for their shared face, so what
            // leaves one enters the other.
            auto face = [&](int nb, double h) {
                const double conductance = 0.5 * (pv_conductance[c] + pv_conductance[nb]) / (h * h);
                pv_matrix[c][nb] += conductance;
                pv_matrix[c][c] -= conductance;
            };
            face(index(i - 1, k), hx);
            face(index(i + 1, k), hx);
            // No flow across the top and bottom faces of the plane.
            if (k > 1)
                face(index(i, k - 1), hz);
            if (k < NZ)
                face(index(i, k + 1), hz);
            pv_rhs[c] = -pv_accumulation[c];
        }
    // The x neighbours set the half width: with NZ = 4, cell (3, 1, 2) is unknown 10 and couples
    // to 6 and 14.
    if (pv_solve(n, NZ, false) == 0)
        return 0;
    for (int i = 1; i <= NX; ++i)
        for (int k = 1; k <= NZ; ++k) {
            pt_cell_flow &f = cell_at(i, 1, k)->flow;
            f.pressure = f.pressure_ref = pv_rhs[index(i, k)];
        }
    return 1;
}

int tovubk::PV_fdsolver3D_linbcg(double dt)
{
    const int n = NX * NY * NZ;
    if (n < 1 || static_cast<int>(pv_matrix.size()) <= n)
        return 0;
    // Unknown of cell (i, j, k): i + NX (j - 1) + NX NY (k - 1); z neighbours lie NX NY apart.
    auto index = [this](int i, int j, int k) { return i + NX * (j - 1) + NX * NY * (k - 1); };
    for (int i = 1; i <= NX; ++i)
        for (int j = 1; j <= NY; ++j)
            for (int k = 1; k <= NZ; ++k)
                PV_fdsolver_coeffs_1(*cell_at(i, j, k), index(i, j, k), dt);
    pv_clear(n);
    const double hx = NX >= 2 ? pv_spacing(0) : 1.0;
    const double hy = NY >= 2 ? pv_spacing(1) : 1.0;
    const double hz = NZ >= 2 ? pv_spacing(2) : 1.0;
    for (int i = 1; i <= NX; ++i)
        for (int j = 1; j <= NY; ++j)
            for (int k = 1; k <= NZ; ++k) {
                const int c = index(i, j, k);
                // Every cell of an end face takes the same pressure here; the inlet and outlet
                // patterns of the plane solver are not applied.
                if (i == 1 || i == NX) {
                    pv_matrix[c][c] = 1.0;
                    pv_rhs[c] = i == 1 ? BC_P_INLET : BC_P_OUTLET;
                    continue;
                }
                auto face = [&](int nb, double h) {
                    const double conductance = 0.5 * (pv_conductance[c] + pv_conductance[nb]) / (h * h);
                    pv_matrix[c][nb] += conductance;
                    pv_matrix[c][c] -= conductance;
                };
                face(index(i - 1, j, k), hx);
                face(index(i + 1, j, k), hx);
                // Leaving out a face term makes that boundary closed to flow; with NY = 1 both y
                // terms vanish and hy goes unused.
                if (j > 1)
                    face(index(i, j - 1, k), hy);
                if (j < NY)
                    face(index(i, j + 1, k), hy);
                if (k > 1)
                    face(index(i, j, k - 1), hz);
                if (k < NZ)
                    face(index(i, j, k + 1), hz);
                pv_rhs[c] = -pv_accumulation[c];
            }
    // The farthest coupling is along z: with NX = 4 and NY = 3 the neighbours lie 1, 4 and 12
    // unknowns away, so the half width is 12.
    if (pv_solve(n, NX * NY, false) == 0)
        return 0;
    for (int i = 1; i <= NX; ++i)
        for (int j = 1; j <= NY; ++j)
            for (int k = 1; k <= NZ; ++k) {
                pt_cell_flow &f = cell_at(i, j, k)->flow;
                f.pressure = f.pressure_ref = pv_rhs[index(i, j, k)];
            }
    return 1;
}
