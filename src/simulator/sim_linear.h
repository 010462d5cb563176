#pragma once
// Dense linear solvers on 1-based square systems, in place: LU decomposition with
// back-substitution, and Gauss-Jordan elimination with full pivoting, without
// pivoting and inside a band.

#include "sim_arrays.h"

#include <vector>

namespace sim_linear {

constexpr int lu_done = 0;
constexpr int lu_zero_row = -1;  // a row of zeros
constexpr int lu_singular = -2;  // a zero pivot after pivoting
// LU decomposition in place; lu_done, lu_zero_row or lu_singular.
int ludcmp(sim_array_2d &a, int n, std::vector<int> &pivot, double &parity, std::vector<double> &scale);
void lubksb(const sim_array_2d &a, int n, const std::vector<int> &pivot, std::vector<double> &b);
// Elimination solvers: 0 solved (b holds x), 1 a zero pivot (b unchanged). Rows of
// the first two hold n + 2 doubles; perm is the identity on entry.
int gauss_jordan_pivot(int n, sim_array_2d &a, std::vector<int> &perm, std::vector<double> &b);
int gauss_jordan_reduction(int n, sim_array_2d &a, std::vector<int> &perm, std::vector<double> &b);
int gauss_jordan_band_diagonal(int n, sim_array_2d &a, std::vector<int> &perm, std::vector<double> &b,
                               int half_width);
// The largest |column - row| of a non-zero entry.
int matrix_half_width(const sim_array_2d &a, int n);

} // namespace sim_linear
