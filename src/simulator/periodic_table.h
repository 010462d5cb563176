#pragma once
// Standard atomic weights of the 118 elements by lower-case symbol, in atomic-number order.

#include <string_view>

struct periodic_entry
{
    std::string_view symbol;
    double weight;
};

// The whole table (118 entries).
extern const periodic_entry periodic_table[118];

// Atomic weight of a lower-case symbol (exact comparison); 0 for an empty or unknown name.
double periodic_weight(std::string_view symbol);
