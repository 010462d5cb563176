#pragma once
// 1-based dense arrays of the simulator: row 0 (and slot 0 of each row) unused.

#include <vector>

using sim_array_2d = std::vector<std::vector<double>>;
using sim_array_3d = std::vector<std::vector<std::vector<double>>>;

// n + 1 rows; row 0 empty, rows 1..n hold m + 1 zeroed doubles.
sim_array_2d allocate_double_2d(int n, int m);
// n + 1 entries; for i in 1..n, m + 1 rows; for j in 1..m, l + 1 zeroed doubles.
// With m < 1 the second-level arrays hold no rows.
sim_array_3d allocate_double_3d(int n, int m, int l);
