// The boundary conditions that write into the model's own cells (an imposed outlet water,
// the fixed concentrations): each write replaces what the cell's water held, so the moles
// it adds or takes cross the model's boundary as surely as a face's flux, and go into the
// exchange the closure counts.
#include "sim_transport.h"

#include <algorithm>

void sim_transport::writes_begin() { written.clear(); }

void sim_transport::write_into_cell(pt_cell &cell, int m, double molar)
{
    cell.solute[m].molar = cell.solute[m].molar_prev = molar;
    if (std::find(written.begin(), written.end(), &cell) == written.end())
        written.push_back(&cell);
}

void sim_transport::book_writes()
{
    // What a written cell's water holds at the step's start now, against what the last
    // commit left it: a failed pass may have written the same already, so the values it
    // replaced are not at hand, but the commit's inventory is.
    for (const pt_cell *cell : written)
        for (int e = 1; e <= NELEM && static_cast<std::size_t>(e) < step_exchange.size(); ++e) {
            if (static_cast<std::size_t>(e) >= cell->elem.size())
                continue;
            double water = 0.0;
            for (int j = 1; j <= NSOLUTE; ++j)
                if (j != idaq_h2o)
                    water += elements[e].stoich_solute[j] * cell->sed.porosity * cell->solute[j].molar_prev * 0.001;
            step_exchange[static_cast<std::size_t>(e)] +=
                (water - cell->elem[static_cast<std::size_t>(e)].moles_water_prev) * cell->vol.bulk;
        }
    writes_begin();
}
