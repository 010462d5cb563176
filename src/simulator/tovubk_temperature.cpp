// Cell temperatures: constant, interpolated in time from the burial history (the batch
// cell), or a geothermal profile in the cell's elevation z.
#include "tovubk.h"

double tovubk::temperature_burial_history() const
{
    const int c = burial_cursor;
    if (c >= 1 && c < NBURIAL) {
        // The reader refuses equal times, so the interval is never empty.
        const pt_burial &a = burial[static_cast<std::size_t>(c)];
        const pt_burial &b = burial[static_cast<std::size_t>(c) + 1];
        return a.tc + (b.tc - a.tc) * (sim_time - a.time_s) / (b.time_s - a.time_s);
    }
    return TEMP_INIT;
}

void tovubk::temperature_geotherm()
{
    const double g = burial_cursor >= 1 && burial_cursor <= NBURIAL ? burial[static_cast<std::size_t>(burial_cursor)].geotherm
                                                                    : 0.0;
    for (std::size_t p = 1; p < cell_list.size(); ++p) {
        pt_cell &cell = *cell_list[p].cell;
        cell.flow.temperature = TSURFACE - cell.z * g;
    }
}

void tovubk::T_constant_initial()
{
    if (OPT_SIMTYPE == simtype_batch || OPT_SIMTYPE == simtype_batch_wcol) {
        if (batch_cell)
            batch_cell->flow.temperature = temperature_burial_history();
        return;
    }
    for (std::size_t p = 1; p < cell_list.size(); ++p)
        cell_list[p].cell->flow.temperature = TEMP_INIT;
}

void tovubk::T_geotherm_reservoir() { temperature_geotherm(); }

int tovubk::T_driver(double)
{
    if (OPT_T != 0) {
        temperature_geotherm();
    } else if (static_cast<unsigned>(OPT_SIMTYPE) >= static_cast<unsigned>(simtype_1d)) {
        for (std::size_t p = 1; p < cell_list.size(); ++p)
            cell_list[p].cell->flow.temperature = TEMP_INIT;
    } else if (batch_cell) {
        batch_cell->flow.temperature = temperature_burial_history();
    }
    return 1;
}
