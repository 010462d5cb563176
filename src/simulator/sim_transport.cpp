// The boundary conditions that write into the model's own cells (an imposed outlet water,
// the fixed concentrations): each write replaces what the cell's water held, so the moles
// it adds or takes cross the model's boundary as surely as a face's flux, and go into the
// exchange the closure counts.
#include "sim_transport.h"

void sim_transport::writes_begin() { written.assign(static_cast<std::size_t>(NELEM) + 1, 0.0); }

void sim_transport::write_into_cell(pt_cell &cell, int m, double molar)
{
    if (written.size() != static_cast<std::size_t>(NELEM) + 1)
        writes_begin();
    pt_cell_solute &s = cell.solute[m];
    // The solvent is no dissolved mass of its elements.
    const double litres = cell.sed.porosity * cell.vol.bulk * 0.001;
    const double change = (molar - s.molar) * litres;
    s.molar = s.molar_prev = molar;
    if (m == idaq_h2o || change == 0.0)
        return;
    for (int e = 1; e <= NELEM; ++e)
        written[static_cast<std::size_t>(e)] += elements[e].stoich_solute[m] * change;
}

void sim_transport::book_writes()
{
    for (std::size_t e = 1; e < written.size() && e < step_exchange.size(); ++e)
        step_exchange[e] += written[e];
    writes_begin();
}
