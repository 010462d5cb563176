// The reaction step: refresh of the temperature-dependent constants, the step-start copy
// of the concentrations, the chemistry of the model (one batch cell, or the sequential
// passes of transport and per-cell chemistry on a grid, whose correction and exchange are
// in tovubk_coupling.cpp), then dissolved solids and charge balance.
#include "tovubk.h"

#include <algorithm>
#include <cmath>

int tovubk::rxn_driver_std(double dt)
{
    if (OPT_WRI <= 0)
        return 1;
    if (rxn_result_hook) {
        const int hooked = rxn_result_hook(dt);
        if (hooked >= 0)
            return hooked;
    }
    if (constants_due()) {
        equil_constant();
        rxn_rate_constant();
        diffusion_coef();
    }
    if (NX >= 1 && NY >= 1 && NZ >= 1 && NSOLUTE >= 1)
        for (std::size_t p = 1; p < cell_list.size(); ++p)
            for (int m = 1; m <= NSOLUTE; ++m) {
                pt_cell_solute &s = cell_list[p].cell->solute[m];
                s.molar = s.molar_pass = s.molar_prev;
                s.molal = s.molal_pass = s.molal_prev;
            }

    int result = 1;
    switch (OPT_SIMTYPE) {
    case simtype_batch:
    case simtype_batch_wcol:
        result = rxn_csolver_batch(1, dt);
        break;
    case simtype_1d:
        if (NX >= 2 && NZ == 1)
            result = rxn_sequential_1DX(dt);
        else if (NX == 1 && NZ >= 2)
            result = rxn_sequential_1DZ(dt);
        else if (NX == 1 && NZ == 1)
            result = OPT_DIR1D == 0 ? rxn_sequential_1DZ(dt) : rxn_sequential_1DX(dt);
        break;
    case simtype_2d:
        result = rxn_sequential_2D(dt);
        break;
    case simtype_3d:
        result = rxn_sequential_3D(dt);
        break;
    default:
        break;
    }
    if (result != 1)
        return result;
    get_total_dissolved_solids();
    set_solute_charge_balance();
    return 1;
}

int tovubk::rxn_sequential_1DX(double dt) { return rxn_sequential(dt, coupling_1dx); }
int tovubk::rxn_sequential_1DZ(double dt) { return rxn_sequential(dt, coupling_1dz); }
int tovubk::rxn_sequential_2D(double dt) { return rxn_sequential(dt, coupling_2d); }
int tovubk::rxn_sequential_3D(double dt) { return rxn_sequential(dt, coupling_3d); }

int tovubk::rxn_sequential(double dt, int kind)
{
    const bool builds = kind == coupling_2d || kind == coupling_3d || OPT_WRMT != 0;
    // Without transport in the cells' balances there is no flux to close.
    const bool closes = builds && OPT_WRMT != 0;
    coupling.kind = kind;
    step_exchange.assign(static_cast<std::size_t>(NELEM) + 1, 0.0);
    const std::size_t width = static_cast<std::size_t>(NSOLUTE) + 1;
    coupling.last_change.resize(cell_list.size() * width);
    int result = 0;
    for (int pass = 0;; ++pass) {
        ++coupling.passes;
        if (builds) {
            if (pass == 0)
                transport.coupling_build_terms(kind);
            else
                transport.coupling_refresh_terms();
        }
        for (std::size_t p = 1; p < cell_list.size(); ++p)
            if (rxn_csolver_std(static_cast<int>(p), dt) == 0)
                return 0;

        // Largest weighted relative change since the last pass; O2 and Fe(II) weigh little
        // except in 3-D.
        double measure = 0.0;
        bool diverged = false;
        for (std::size_t p = 1; p < cell_list.size(); ++p) {
            pt_cell &cell = *cell_list[p].cell;
            for (int m = 1; m <= NSOLUTE; ++m) {
                pt_cell_solute &s = cell.solute[m];
                const double weight =
                    kind != coupling_3d && (m == idaq_o2 || m == idaq_fe2) ? 1e-10 : 1.0;
                const double term = weight * std::fabs(s.molar_pass / s.molar - 1.0);
                coupling.last_change[p * width + static_cast<std::size_t>(m)] = s.molar - s.molar_pass;
                s.molar_pass = s.molar;
                if (std::isinf(term))
                    diverged = true;
                else if (term > measure)
                    measure = term;
            }
        }
        if (pass >= SYS_ITER_MT) {
            result = 0;
            break;
        }
        if (!diverged && measure < SYS_CVG_MT) {
            // Settled by the measure; the correction then gives every face one flux. Where
            // it cannot, another pass follows.
            if (!closes || (transport.coupling_closes(dt) && transport.coupling_conserve(dt))) {
                if (closes)
                    transport.coupling_exchange(dt);
                transport.book_writes();
                result = 1;
                break;
            }
        }
    }
    set_terms_mass_transfer(dt);
    return result;
}

void tovubk::copy_gamma(const pt_cell &from, pt_cell &to)
{
    for (int m = 1; m <= NSOLUTE; ++m)
        to.solute[m].gamma = from.solute[m].gamma;
}

void tovubk::get_total_dissolved_solids()
{
    for (std::size_t p = 1; p < cell_list.size(); ++p) {
        pt_cell &cell = *cell_list[p].cell;
        double tds = 0.0;
        for (int m = 1; m <= NSOLUTE; ++m)
            if (m != idaq_h2o && m != idaq_h && m != idaq_oh)
                tds += cell.solute[m].molal * solutes[m].molwt;
        cell.wat.tds = tds;
    }
}

void tovubk::set_solute_charge_balance()
{
    for (std::size_t p = 1; p < cell_list.size(); ++p) {
        pt_cell &cell = *cell_list[p].cell;
        double charge = 0.0;
        for (int m = 1; m <= NSOLUTE; ++m)
            charge += cell.solute[m].molal * solutes[m].charge;
        // Per bulk volume, as the element balances are.
        cell.charge_balance = cell.sed.porosity * charge;
    }
}
