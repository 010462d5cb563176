/*
 * Builds zeroed nested vectors, returned by value, each one slot longer than its count so that
 * callers index from 1 to the count inclusive.
 */
#include "sim_arrays.h"

#include <algorithm>

sim_array_2d allocate_double_2d(int n, int m)
{
    // Clamped before the cast, since a negative n would wrap to a huge size; n = -2 gives one
    // empty row.
    sim_array_2d a(static_cast<std::size_t>(std::max(n, 0)) + 1);
    for (int i = 1; i <= n; ++i)
        a[i].assign(static_cast<std::size_t>(std::max(m, 0)) + 1, 0.0);
    return a;
}

sim_array_3d allocate_double_3d(int n, int m, int l)
{
    sim_array_3d a(static_cast<std::size_t>(std::max(n, 0)) + 1);
    for (int i = 1; i <= n; ++i) {
        // Leaves a[i] without even a slot 0, so a[i][0] is out of range here.
        if (m < 1)
            continue;
        a[i].resize(static_cast<std::size_t>(m) + 1);
        for (int j = 1; j <= m; ++j)
            a[i][j].assign(static_cast<std::size_t>(std::max(l, 0)) + 1, 0.0);
    }
    return a;
}
