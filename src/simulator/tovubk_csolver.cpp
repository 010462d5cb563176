// Per-cell chemical solver: a safeguarded Newton iteration on ln(molality) for one
// element balance per element (with transport and the kinetic reactions) and one
// mass-action law per equilibrium reaction. The standard variant serves the grid cells
// inside the transport coupling; the batch variant the single cell of a batch model.
#include "tovubk.h"

#include <algorithm>
#include <cmath>

namespace {

// The largest step in ln molality an iterate takes where the whole step would leave the
// range the solve keeps.
constexpr double max_log_step = 5.0;

// Whether every entry of a Newton step is a number; NaN must never pass for convergence.
bool finite_step(const std::vector<double> &d, int n)
{
    for (int m = 1; m <= n; ++m)
        if (!std::isfinite(d[m]))
            return false;
    return true;
}

} // namespace

void tovubk::csolver_clear(pt_numeric_mat &mat)
{
    mat.n = NSOLUTE;
    for (int i = 1; i <= NSOLUTE; ++i) {
        mat.rhs[i] = 0.0;
        mat.scale[i] = 0.0;
        mat.pivot[i] = i;
        std::fill(mat.matrix[i].begin(), mat.matrix[i].end(), 0.0);
    }
}

void tovubk::csolver_kinetic_rows(const pt_cell &cell, const pt_rxn_C &c, pt_numeric_mat &mat)
{
    for (int e = 1; e <= NELEM; ++e) {
        const pt_element &element = elements[e];
        for (int l = 1; l <= NRXN_KIN; ++l) {
            const double nu = element.stoich_rxn_kin[l];
            if (nu == 0.0)
                continue;
            const pt_cell_rxn &k = cell.rxn_kin[l];
            mat.rhs[e] -= nu * c.surface_factor[l] * k.rate_ff;
            const double g = -nu * c.surface_factor[l] * c.rate_deriv[l] * k.rate_const;
            if (g == 0.0)
                continue;
            // d(drive)/d ln m: the reactant product for reactants, Q/K for products.
            const std::vector<double> &coef = rxn_kin[l].coef_by_solute;
            for (int m = 1; m <= NSOLUTE; ++m) {
                if (coef[m] < 0.0)
                    mat.matrix[e][m] -= coef[m] * g * k.iap_reactants;
                else if (coef[m] > 0.0)
                    mat.matrix[e][m] -= coef[m] * g * k.iap_products / k.keq;
            }
        }
    }
}

void tovubk::csolver_mass_action_rows(const pt_cell &cell, const pt_rxn_C &c, const pt_rxn_DH &dh, pt_numeric_mat &mat)
{
    for (int l = 1; l <= NRXN_EQ; ++l) {
        const int r = NELEM + l;
        if (r > NSOLUTE)
            break;
        const std::vector<double> &coef = rxn_eq[l].coef_by_solute;
        double sum = 0.0;
        for (int m = 1; m <= NSOLUTE; ++m) {
            if (coef[m] != 0.0)
                sum += coef[m] * (c.ln_molal[m] + dh.ln_gamma[m]);
            mat.matrix[r][m] = coef[m];
        }
        mat.rhs[r] = sum - cell.rxn_eq[l].ln_keq;
    }
}

double tovubk::csolver_pore_growth(const pt_cell &cell, const pt_rxn_C &c) const
{
    // surface_factor x rate is mol per litre of bulk; over 1000 cm3/L and the solid's
    // mol/cm3 it is the solid's volume per cm3 of bulk.
    double growth = 0.0;
    for (int l = 1; l <= NRXN_KIN; ++l) {
        const int s = rxn_kin[l].solid;
        if (s >= 1 && solids[s].dmolar > 0.0)
            growth += c.surface_factor[l] * cell.rxn_kin[l].rate_ff / (1000.0 * solids[s].dmolar);
    }
    return growth;
}

bool tovubk::rate_held(const pt_cell &cell, int l) const
{
    // A rule holds the rate: no rate constant, no solid present, a depleted product, or a
    // solid the step exhausts.
    const pt_cell_rxn &k = cell.rxn_kin[l];
    const int s = rxn_kin[l].solid;
    return k.rate_const == 0.0 || s < 1 || !(cell.solid[s].volume > 0.0) || (k.rate_ff == 0.0 && k.rate_drive != 0.0) ||
           k.exhausts;
}

void tovubk::csolver_rates_follow_step(pt_cell &cell, const pt_rxn_C &c, const pt_numeric_mat &mat)
{
    // d rate / d ln m as the kinetic rows have it, times the step each solute took (a
    // rejected step holds 0). A fast reaction's slope is so steep that its step may be
    // below the rounding of the molality: the rate still takes it, as the balance did.
    for (int l = 1; l <= NRXN_KIN; ++l) {
        if (rate_held(cell, l))
            continue;
        pt_cell_rxn &k = cell.rxn_kin[l];
        const std::vector<double> &coef = rxn_kin[l].coef_by_solute;
        double change = 0.0;
        for (int m = 1; m <= NSOLUTE; ++m)
            if (coef[m] != 0.0)
                change += coef[m] * (coef[m] < 0.0 ? k.iap_reactants : k.iap_products / k.keq) * mat.rhs[m];
        k.rate_ff += c.rate_deriv[l] * k.rate_const * change;
    }
}

void tovubk::csolver_rate_derivatives(const pt_cell &cell, pt_rxn_C &c)
{
    for (int l = 1; l <= NRXN_KIN; ++l) {
        const double q = rxn_kin[l].ratemaq;
        c.rate_deriv[l] = cell.rxn_kin[l].exhausts ? 0.0 : q * std::pow(std::fabs(cell.rxn_kin[l].rate_drive), q - 1.0);
    }
}

void tovubk::csolver_pores_follow_rates(int position, pt_rxn_C &c, double phi_from, double phi_to, double dt) const
{
    // (phi_to - dt diag) c' = (phi_from - dt diag) c: every element balance that held in
    // phi_from holds in phi_to. The balances count the water in molal terms.
    const double rho = cell_list[static_cast<std::size_t>(position)].cell->wat.density;
    for (int m = 1; m <= NSOLUTE; ++m) {
        const std::size_t t = transport_terms.at(position, m);
        const double diag =
            OPT_WRMT != 0 ? (transport_terms.diffusive_diag[t] + transport_terms.advective_diag[t]) * rho : 0.0;
        const double factor = (phi_from - dt * diag) / (phi_to - dt * diag);
        if (!(factor > 0.0) || !std::isfinite(factor))
            continue;
        c.molar[m] *= factor;
        c.molal[m] *= factor;
    }
}

int tovubk::rxn_csolver_std(int position, double dt)
{
    pt_cell &cell = *cell_list[static_cast<std::size_t>(position)].cell;
    pt_rxn_C &c = rxn_c[static_cast<std::size_t>(position)];
    pt_rxn_DH &dh = rxn_dh[static_cast<std::size_t>(position)];
    pt_numeric_mat &mat = rxn_mat[static_cast<std::size_t>(position)];
    // The porosity of the step's start; the step's own follows its reactions.
    const double phi_start = cell.sed.porosity;
    const double rho = cell.wat.density;
    const double low = SYS_CVG_CLOW;

    for (int m = 1; m <= NSOLUTE; ++m) {
        const double molar = std::max(cell.solute[m].molar_pass, low);
        const double molal = std::max(cell.solute[m].molar_pass / rho, low);
        c.molar[m] = c.molar_old[m] = molar;
        c.molal[m] = c.molal_old[m] = molal;
        c.ln_molal[m] = std::log(molal);
    }
    // Element totals of the step's start, not of the last coupling pass: every pass
    // solves the same step, so that the passes converge on it and not on a steady state.
    for (int e = 1; e <= NELEM; ++e) {
        double total = 0.0;
        for (int m = 1; m <= NSOLUTE; ++m)
            total += elements[e].stoich_solute[m] * phi_start * std::max(cell.solute[m].molar_prev / rho, low);
        c.total_start[e] = total;
    }
    // mol/cm3 of solid times cm2/cm3 of surface times cm/s, per litre of cell.
    c.solid_content = 1000.0;
    for (int l = 1; l <= NRXN_KIN; ++l) {
        const int s = rxn_kin[l].solid;
        c.surface_factor[l] = s >= 1 ? solids[s].dmolar * 1000.0 * dt * cell.solid[s].area_ff : 0.0;
    }

    int status = 0;
    double phi = phi_start;
    for (int it = 0;; ++it) {
        if (NTRELEM > 0)
            trace_element_stoich_restore();
        ionic_strength_correction(cell.flow.temperature, c, dh);
        rxn_rate_driver(cell, c, dh);
        trace_element_stoich_revise(cell, dt);
        csolver_rate_derivatives(cell, c);
        csolver_clear(mat);
        // The pores at the step's end: the start's and the volume the solids lose, as the
        // texture step will take it from these rates.
        phi = phi_start + csolver_pore_growth(cell, c);

        // Element balances per bulk volume: water, porosity change, transport, kinetics.
        for (int e = 1; e <= NELEM; ++e) {
            const std::vector<double> &stoich = elements[e].stoich_solute;
            double sum = 0.0;
            for (int m = 1; m <= NSOLUTE; ++m) {
                sum += stoich[m] * c.molal[m];
                mat.matrix[e][m] += stoich[m] * phi * c.molar[m];
            }
            mat.rhs[e] += phi * sum - c.total_start[e];
            if (OPT_WRMT == 0)
                continue;
            for (int m = 1; m <= NSOLUTE; ++m) {
                if (stoich[m] == 0.0)
                    continue;
                const std::size_t t = transport_terms.at(position, m);
                const double diag = transport_terms.diffusive_diag[t] + transport_terms.advective_diag[t];
                const double f = -stoich[m] * dt; // the terms are per bulk volume
                mat.rhs[e] += (diag * c.molar[m] + transport_terms.diffusive_source[t] +
                               transport_terms.advective_source[t]) *
                              f;
                mat.matrix[e][m] += diag * f * c.molar[m];
            }
        }
        csolver_kinetic_rows(cell, c, mat);
        csolver_mass_action_rows(cell, c, dh, mat);

        status = rxn_matsolver_driver(mat);
        if (status == 0 || !finite_step(mat.rhs, NSOLUTE)) {
            status = 0;
            break;
        }
        double largest_step = 0.0, largest_change = 0.0;
        for (int m = 1; m <= NSOLUTE; ++m) {
            const double d = mat.rhs[m];
            c.molal_old[m] = c.molal[m];
            c.molar_old[m] = c.molar[m];
            const double x = std::fabs(d) < 1e-2 ? c.molal[m] * (1.0 - d) : std::exp(std::log(c.molal[m]) - d);
            // A step that would leave the range is cut to 5 in ln molality: left where it
            // was, the solute made every later iteration repeat this one, so a water far
            // from its solids (an imposed water, every step) failed at any longer step.
            auto in_range = [low, this](double v) { return v >= low && v <= SYS_CVG_CHIGH && std::isfinite(v); };
            const double cut = std::clamp(d, -max_log_step, max_log_step);
            if (in_range(x)) {
                c.molal[m] = x;
            } else if (const double y = std::exp(std::log(c.molal[m]) - cut); in_range(y)) {
                c.molal[m] = y;
                mat.rhs[m] = cut;
            } else {
                mat.rhs[m] = 0.0;
            }
            largest_step = std::max(largest_step, std::fabs(d));
            const double change = std::fabs(x / c.molal_old[m] - 1.0);
            if (!std::isnan(change))
                largest_change = std::max(largest_change, change);
        }
        for (int m = 1; m <= NSOLUTE; ++m) {
            c.ln_molal[m] = std::log(c.molal[m]);
            c.molar[m] = c.molal[m] * rho;
        }
        if (largest_step < SYS_CVG_CLN || largest_change < cvg_rel_tolerance)
            break;
        if (it >= SYS_ITER_C) {
            status = 0;
            break;
        }
    }

    // The element balances hold the water to the rates of the last iterate plus what its
    // Newton step changes them by; the solids take the same, or the last step's change of
    // the rates would be left to the water alone.
    if (status != 0 && NRXN_KIN > 0) {
        csolver_rates_follow_step(cell, c, mat);
        // The balances held the water in the pores of the last iterate's rates; the rates
        // that follow its step leave other pores. Each solute moves so that it holds in
        // them what it held, less what its own transport then carries.
        const double phi_balanced = phi;
        phi = phi_start + csolver_pore_growth(cell, c);
        if (phi != phi_balanced)
            csolver_pores_follow_rates(position, c, phi_balanced, phi, dt);
    }
    c.porosity = phi;
    // Water made or used by the reactions is reported, and the solvent reset to 1 mol/kg.
    const int w = idaq_h2o;
    if (w > 0) {
        cell.h2o_evol_rate = dt > 0.0 ? (c.molar[w] - 1.0) / dt : 0.0; // a step of no time has no rate
        if (OPT_H2O_COMP == 1) {
            const double phi_new = phi - (c.molar[w] - 1.0) * phi / cell.wat.density_molar;
            for (int m = 1; m <= NSOLUTE; ++m)
                c.molar[m] *= phi / phi_new;
        }
        c.molal[w] = 1.0;
    }
    if (status != 0) {
        for (int m = 1; m <= NSOLUTE; ++m) {
            pt_cell_solute &s = cell.solute[m];
            s.molar = c.molar[m];
            s.molal = c.molal[m];
            s.gamma = dh.gamma[m];
            s.activity = c.molar[m] * dh.gamma[m];
        }
        cell.ionic_strength = dh.ionic_strength;
    }
    return status;
}

int tovubk::rxn_csolver_batch(int position, double dt)
{
    pt_cell &cell = *cell_list[static_cast<std::size_t>(position)].cell;
    pt_rxn_C &c = rxn_c[static_cast<std::size_t>(position)];
    pt_rxn_DH &dh = rxn_dh[static_cast<std::size_t>(position)];
    pt_numeric_mat &mat = rxn_mat[static_cast<std::size_t>(position)];
    const double rho = cell.wat.density;
    const double low = SYS_CVG_CLOW;

    for (int m = 1; m <= NSOLUTE; ++m) {
        c.molal[m] = c.molal_old[m] = std::max(cell.solute[m].molal_pass, low);
        c.ln_molal[m] = std::log(c.molal[m]);
    }
    // Under a water column evaporation concentrates what the water held.
    const double factor = OPT_SIMTYPE == simtype_batch_wcol && wcol ? wcol->conc_factor : 1.0;
    for (int e = 1; e <= NELEM; ++e) {
        double total = 0.0;
        for (int m = 1; m <= NSOLUTE; ++m)
            total += elements[e].stoich_solute[m] * c.molal_old[m];
        c.total_start[e] = total * factor;
    }
    // Per kilogram of the cell's water, as its solids' volumes are whole amounts.
    c.solid_content = cell.wat.mass_h2o > 0.0 ? 1000.0 / cell.wat.mass_h2o : 0.0;
    for (int l = 1; l <= NRXN_KIN; ++l) {
        const int s = rxn_kin[l].solid;
        c.surface_factor[l] = s >= 1 ? solids[s].dmolar * dt * cell.solid[s].area_ff : 0.0;
    }

    bool solved = false;
    bool converged = false;
    for (int it = 0;; ++it) {
        ionic_strength_correction(cell.flow.temperature, c, dh);
        rxn_rate_driver(cell, c, dh);
        csolver_rate_derivatives(cell, c);
        csolver_clear(mat);
        for (int e = 1; e <= NELEM; ++e) {
            const std::vector<double> &stoich = elements[e].stoich_solute;
            double sum = 0.0;
            for (int m = 1; m <= NSOLUTE; ++m) {
                sum += stoich[m] * c.molal[m];
                mat.matrix[e][m] += stoich[m] * c.molal[m];
            }
            mat.rhs[e] += sum - c.total_start[e];
        }
        if (NELEM > 0 && NRXN_KIN > 0)
            csolver_kinetic_rows(cell, c, mat);
        csolver_mass_action_rows(cell, c, dh, mat);

        // Every row scaled by its largest entry; a row of zeros is left to the solver.
        for (int i = 1; i <= NSOLUTE; ++i) {
            double big = 0.0;
            for (int m = 1; m <= NSOLUTE; ++m)
                big = std::max(big, std::fabs(mat.matrix[i][m]));
            if (big == 0.0)
                continue;
            for (int m = 1; m <= NSOLUTE; ++m)
                mat.matrix[i][m] /= big;
            mat.rhs[i] /= big;
        }

        solved = rxn_matsolver_driver(mat) != 0 && finite_step(mat.rhs, NSOLUTE);
        if (!solved)
            break;
        double measure = 0.0;
        for (int m = 1; m <= NSOLUTE; ++m) {
            c.molal_old[m] = c.molal[m];
            double d = mat.rhs[m];
            if (c.molal[m] < low && d > 0.0)
                d = 0.0; // never drive a vanishing solute further down
            else if (std::fabs(d) > 10.0)
                d = d / (std::fabs(d) * 0.2);
            mat.rhs[m] = d;
            c.molal[m] = std::exp(c.ln_molal[m] - d);
            c.ln_molal[m] = std::log(c.molal[m]);
            measure += std::fabs(d);
        }
        converged = measure < SYS_CVG_CLN;
        if (converged || it >= SYS_ITER_C) {
            if (it >= SYS_ITER_C)
                converged = false;
            break;
        }
    }
    const bool ok = solved && converged;
    if (!ok && debug_level > 0) {
        int at = 1;
        for (int m = 2; m <= NSOLUTE; ++m)
            if (std::fabs(mat.rhs[m]) > std::fabs(mat.rhs[at]))
                at = m;
        if (NSOLUTE >= 1)
            say(" ** csolver: nt %9d. max-b %10.3lg / %10.3lg, sp. %2d\r", step_count, mat.rhs[at], c.ln_molal[at], at);
    }

    const int w = idaq_h2o;
    if (w > 0) {
        cell.h2o_evol_rate = dt > 0.0 ? (c.molal[w] * rho - 1.0) / dt : 0.0;
        c.molal[w] = 1.0;
    }
    if (!ok)
        return 0;
    // A major solute may not grow by more than 0.1 % in one step.
    for (int m = 1; m <= NSOLUTE; ++m)
        if (c.molal_old[m] > 0.01 && c.molal[m] / cell.solute[m].molal_prev > 1.001)
            return 0;
    // The solids take what the water's balance gave, its last step included.
    if (NRXN_KIN > 0)
        csolver_rates_follow_step(cell, c, mat);
    for (int m = 1; m <= NSOLUTE; ++m) {
        pt_cell_solute &s = cell.solute[m];
        s.molal = c.molal[m];
        s.molar = c.molal[m] * rho;
        s.gamma = dh.gamma[m];
        s.activity = c.molal[m] * dh.gamma[m];
    }
    cell.ionic_strength = dh.ionic_strength;
    return 1;
}
