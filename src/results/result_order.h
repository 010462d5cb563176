#pragma once
// Orderings shared by the result viewer's stable sorts.

#include <cmath>

// True when a goes before b in a sort by value; NaN (a value not computable) goes last in
// either direction, which keeps the ordering strict and weak.
inline bool value_before(double a, double b, bool highFirst)
{
    if (std::isnan(a))
        return false;
    if (std::isnan(b))
        return true;
    return highFirst ? a > b : a < b;
}
