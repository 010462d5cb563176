// The reaction step: refresh of the temperature-dependent constants, the step-start copy
// of the concentrations, the chemistry of the model (one batch cell, or the sequential
// coupling of transport and per-cell chemistry on a grid), then dissolved solids and
// charge balance; and the mass-transfer bookkeeping of the element balances.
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

void tovubk::coupling_build_terms(int kind)
{
    transport_terms.clear();
    fdm_boundary_setup();
    switch (kind) {
    case coupling_1dx:
        fdmx_discretize_diffusive_090616();
        fdmx_discretize_advective_090616();
        break;
    case coupling_1dz:
        fdmz_discretize_diffusive_091027();
        fdmz_discretize_advective_091027();
        break;
    case coupling_2d:
        fdm2d_discretize_diffusive();
        fdm2d_discretize_advective();
        break;
    default:
        fdm3d_discretize_diffusive();
        fdm3d_discretize_advective();
        break;
    }
    coupling_refresh_terms(kind);
}

void tovubk::coupling_refresh_terms(int kind)
{
    // The inlet ghost cells take the activity coefficients of the first cells.
    if (kind == coupling_1dz) {
        for (int i = 1; i <= NX; ++i)
            for (int j = 1; j <= NY; ++j)
                copy_gamma(*cell_at(i, j, 1), *cell_at(i, j, 0));
    } else {
        for (int j = 1; j <= NY; ++j)
            for (int k = 1; k <= NZ; ++k)
                copy_gamma(*cell_at(1, j, k), *cell_at(0, j, k));
    }
    // Within a step the coefficients stay; the neighbours' values give new sources.
    fdm_sources();
}

void tovubk::coupling_held_elements()
{
    // Each element's solutes with their coefficients; the solvent is no inventory of one.
    // The elements of the solvent are not held to the closure: water's own dissociation
    // trades them with the solvent.
    if (coupling_stoich.size() == static_cast<std::size_t>(NELEM) + 1)
        return;
    coupling_stoich.assign(static_cast<std::size_t>(NELEM) + 1, {});
    coupling_checked.assign(static_cast<std::size_t>(NELEM) + 1, 0);
    for (int e = 1; e <= NELEM; ++e) {
        for (int m = 1; m <= NSOLUTE; ++m)
            if (elements[e].stoich_solute[m] != 0.0 && m != idaq_h2o)
                coupling_stoich[static_cast<std::size_t>(e)].push_back({m, elements[e].stoich_solute[m]});
        coupling_checked[static_cast<std::size_t>(e)] = !(idaq_h2o > 0 && elements[e].stoich_solute[idaq_h2o] != 0.0);
    }
    coupling_kept.clear();
    for (int m = 1; m <= NSOLUTE; ++m) {
        bool kept = false;
        for (int e = 1; e <= NELEM; ++e)
            kept = kept || (coupling_checked[static_cast<std::size_t>(e)] && elements[e].stoich_solute[m] != 0.0);
        if (kept && m != idaq_h2o)
            coupling_kept.push_back(m);
    }
}

bool tovubk::coupling_closes(double dt)
{
    // The cells were solved with their neighbours of the pass before: each face's flux as
    // one cell took it differs from its neighbour's by what the last pass still moved.
    // d, per cell and kept solute, is that: the neighbours' last changes times the faces'
    // coefficients, which the correction then mends.
    coupling_held_elements();
    const pt_transport_terms &terms = transport_terms;
    const std::size_t width = static_cast<std::size_t>(NSOLUTE) + 1;
    const std::size_t n = cell_list.size() - 1;
    std::vector<double> &d = coupling_fix_delta;
    d.assign(cell_list.size() * width, 0.0);
    for (std::size_t p = 1; p <= n; ++p)
        for (std::size_t i = terms.first_link[p]; i < terms.first_link[p + 1]; ++i) {
            const pt_transport_link &l = terms.links[i];
            const double *change = coupling_last_change.data() + static_cast<std::size_t>(l.neighbour) * width;
            for (int m : coupling_kept) {
                const double coef =
                    terms.link_coef[l.coefs + static_cast<std::size_t>(m)] * l.inverse_volume + l.inflow;
                d[p * width + static_cast<std::size_t>(m)] += coef * change[m];
            }
        }
    // Only what crosses an open boundary is exchange: a leak must show.
    step_exchange.assign(static_cast<std::size_t>(NELEM) + 1, 0.0);
    for (int p : terms.open_cells) {
        const pt_cell &cell = *cell_list[static_cast<std::size_t>(p)].cell;
        const double f = dt * cell.vol.bulk * 0.001; // mol/L of bulk over the step, to moles
        const std::size_t base = terms.at(p, 0);
        for (int e = 1; e <= NELEM; ++e)
            for (const auto &[m, nu] : coupling_stoich[static_cast<std::size_t>(e)]) {
                const std::size_t t = base + static_cast<std::size_t>(m);
                step_exchange[e] += nu * f *
                                    (terms.boundary_diag[t] * cell.solute[m].molar + terms.fixed_diffusive[t] +
                                     terms.fixed_advective[t]);
            }
    }
    if (!std::isfinite(coupling_closure_tolerance))
        return true;
    // The mismatch against all the pass moved: across every cell's faces and by the reactions.
    coupling_error.assign(static_cast<std::size_t>(NELEM) + 1, 0.0);
    coupling_moved.assign(static_cast<std::size_t>(NELEM) + 1, 0.0);
    for (std::size_t p = 1; p <= n; ++p) {
        const pt_cell &cell = *cell_list[p].cell;
        const pt_rxn_C &c = rxn_c[p];
        const double litres = cell.vol.bulk * 0.001;
        const std::size_t base = terms.at(static_cast<int>(p), 0);
        for (int e = 1; e <= NELEM; ++e) {
            if (!coupling_checked[static_cast<std::size_t>(e)])
                continue;
            double error = 0.0, moved = 0.0;
            for (const auto &[m, nu] : coupling_stoich[static_cast<std::size_t>(e)]) {
                const std::size_t t = base + static_cast<std::size_t>(m);
                const double molar = cell.solute[m].molar;
                const double source = terms.diffusive_source[t] + terms.advective_source[t] + d[t];
                const double diag = terms.diffusive_diag[t] + terms.advective_diag[t];
                error -= nu * d[t];
                // What the faces carry, and what leaves the cell across them.
                moved += std::fabs(nu * (diag * molar + source)) + std::fabs(nu * diag * molar);
            }
            double reacted = 0.0;
            for (int l = 1; l <= NRXN_KIN; ++l)
                reacted += elements[e].stoich_rxn_kin[l] * c.surface_factor[l] * cell.rxn_kin[l].rate_ff;
            coupling_error[e] += error * dt * litres;
            coupling_moved[e] += moved * dt * litres + std::fabs(reacted * litres);
        }
    }
    for (int e = 1; e <= NELEM; ++e)
        if (coupling_checked[static_cast<std::size_t>(e)] &&
            !(std::fabs(coupling_error[e]) <= coupling_closure_tolerance * coupling_moved[e]))
            return false;
    return true;
}

void tovubk::coupling_fix_reactions()
{
    // How each kinetic reaction's amount over the step, surface_factor x rate (mol per
    // litre of bulk), follows a change of each kept solute's molar value: the rate's own
    // derivative, as the cell's Newton rows have it. Where a rule holds the rate it stays.
    // With trace elements the host reactions' stoichiometry is the last cell's, so no
    // reaction answers there.
    const std::size_t n = cell_list.size() - 1;
    const std::size_t kept = coupling_kept.size();
    const std::size_t width = static_cast<std::size_t>(NSOLUTE) + 1;
    const std::size_t per_cell = static_cast<std::size_t>(NRXN_KIN + 1) * kept;
    coupling_fix_slope.assign((n + 1) * per_cell, 0.0);
    coupling_fix_damping.assign((n + 1) * width, 0.0);
    // Each reaction's coefficient of each kept solute, and the solid's volume of a mole.
    coupling_fix_coef.assign(per_cell, 0.0);
    coupling_fix_volume.assign(static_cast<std::size_t>(NRXN_KIN) + 1, 0.0);
    coupling_reacts = false;
    for (int l = 1; l <= NRXN_KIN && NTRELEM <= 0; ++l) {
        const int s = rxn_kin[l].solid;
        if (s >= 1 && solids[s].dmolar > 0.0)
            coupling_fix_volume[static_cast<std::size_t>(l)] = 1.0 / (1000.0 * solids[s].dmolar);
        for (std::size_t j = 0; j < kept; ++j) {
            const double coef = rxn_kin[l].coef_by_solute[static_cast<std::size_t>(coupling_kept[j])];
            coupling_fix_coef[static_cast<std::size_t>(l) * kept + j] = coef;
            coupling_reacts = coupling_reacts || coef != 0.0;
        }
    }
    if (!coupling_reacts)
        return;
    for (std::size_t p = 1; p <= n; ++p) {
        const pt_cell &cell = *cell_list[p].cell;
        const pt_rxn_C &c = rxn_c[p];
        for (int l = 1; l <= NRXN_KIN; ++l) {
            if (rate_held(cell, l))
                continue;
            const pt_cell_rxn &k = cell.rxn_kin[l];
            const double *coef = coupling_fix_coef.data() + static_cast<std::size_t>(l) * kept;
            const double scale = c.rate_deriv[l] * k.rate_const * c.surface_factor[l];
            for (std::size_t j = 0; j < kept; ++j) {
                const int m = coupling_kept[j];
                const double molar = cell.solute[m].molar;
                if (coef[j] == 0.0 || !(molar > 0.0))
                    continue;
                const double iap = coef[j] < 0.0 ? k.iap_reactants : k.iap_products / k.keq;
                const double slope = -coef[j] * scale * iap / molar;
                if (!std::isfinite(slope))
                    continue;
                coupling_fix_slope[p * per_cell + static_cast<std::size_t>(l) * kept + j] = slope;
                // The solute's own answer, when it holds the change back.
                coupling_fix_damping[p * width + static_cast<std::size_t>(m)] += std::max(-coef[j] * slope, 0.0);
            }
        }
    }
}

void tovubk::coupling_fix_solve(double dt)
{
    // y of (phi - dt A + R) y = dt d, R the reactions' answer on each solute's own value.
    const pt_transport_terms &terms = transport_terms;
    const std::size_t width = static_cast<std::size_t>(NSOLUTE) + 1;
    const std::size_t n = cell_list.size() - 1;
    std::vector<double> &d = coupling_fix_delta, &y = coupling_fix_change, &flux = coupling_fix_flux;
    std::vector<double> &lower = coupling_fix_lower, &upper = coupling_fix_upper;
    auto coef = [&](const pt_transport_link &l, int m) {
        return terms.link_coef[l.coefs + static_cast<std::size_t>(m)] * l.inverse_volume + l.inflow;
    };
    auto pivot_of = [&](std::size_t p, std::size_t t) {
        return rxn_c[p].porosity - dt * (terms.diffusive_diag[t] + terms.advective_diag[t]) + coupling_fix_damping[t];
    };
    if (coupling_kind == coupling_1dx || coupling_kind == coupling_1dz) {
        // A row of cells, each linked to the one before and the one after: one solve.
        for (std::size_t p = 1; p <= n; ++p)
            for (std::size_t i = terms.first_link[p]; i < terms.first_link[p + 1]; ++i) {
                const pt_transport_link &l = terms.links[i];
                double *to = (static_cast<std::size_t>(l.neighbour) < p ? lower : upper).data() + p * width;
                for (int m : coupling_kept)
                    to[m] += coef(l, m);
            }
        for (int m : coupling_kept) {
            // Forward elimination (flux holds the eliminated upper band), back substitution.
            double c_prev = 0.0, r_prev = 0.0;
            for (std::size_t p = 1; p <= n; ++p) {
                const std::size_t t = p * width + static_cast<std::size_t>(m);
                const double a = -dt * lower[t], b = pivot_of(p, t), c = -dt * upper[t];
                const double pivot = b - a * c_prev;
                c_prev = c / pivot;
                r_prev = (dt * d[t] - a * r_prev) / pivot;
                flux[t] = c_prev;
                y[t] = r_prev;
            }
            for (std::size_t p = n - 1; p >= 1; --p) {
                const std::size_t t = p * width + static_cast<std::size_t>(m);
                y[t] -= flux[t] * y[t + width];
            }
            for (std::size_t p = 1; p <= n; ++p) {
                const std::size_t t = p * width + static_cast<std::size_t>(m);
                flux[t] = (p > 1 ? lower[t] * y[t - width] : 0.0) + (p < n ? upper[t] * y[t + width] : 0.0);
            }
        }
        return;
    }
    // A grid: a few Jacobi sweeps come close enough; whatever y is, every face counts it
    // once from both sides.
    for (int sweep = 0; sweep <= 12; ++sweep) {
        for (int m : coupling_kept)
            for (std::size_t p = 1; p <= n; ++p)
                flux[p * width + static_cast<std::size_t>(m)] = 0.0;
        for (std::size_t p = 1; p <= n; ++p)
            for (std::size_t i = terms.first_link[p]; i < terms.first_link[p + 1]; ++i) {
                const pt_transport_link &l = terms.links[i];
                double *to = flux.data() + p * width;
                const double *from = y.data() + static_cast<std::size_t>(l.neighbour) * width;
                for (int m : coupling_kept)
                    to[m] += coef(l, m) * from[m];
            }
        if (sweep == 12)
            break;
        for (int m : coupling_kept)
            for (std::size_t p = 1; p <= n; ++p) {
                const std::size_t t = p * width + static_cast<std::size_t>(m);
                y[t] = dt * (d[t] + flux[t]) / pivot_of(p, t);
            }
    }
}

bool tovubk::coupling_fix_apply(double dt)
{
    // Each cell's water takes dt (d + diag y + flux) from its faces and what its reactions
    // give for y; its solids take that from the reactions' rates, and its pores what the
    // solids give up, as the texture step will count them. Nothing is given while a
    // solute would fall below half its value: another pass is due.
    const pt_transport_terms &terms = transport_terms;
    const std::size_t width = static_cast<std::size_t>(NSOLUTE) + 1;
    const std::size_t kept = coupling_kept.size();
    const std::size_t reactions = static_cast<std::size_t>(NRXN_KIN) + 1;
    const std::size_t n = cell_list.size() - 1;
    const double *y = coupling_fix_change.data();
    std::vector<double> &amount = coupling_fix_amount, &molar = coupling_fix_molar, &phi = coupling_fix_porosity;
    molar.resize(coupling_fix_change.size());
    amount.assign(coupling_reacts ? (n + 1) * reactions : 0, 0.0);
    phi.resize(n + 1);
    for (std::size_t p = 1; p <= n; ++p) {
        const pt_cell &cell = *cell_list[p].cell;
        const pt_rxn_C &c = rxn_c[p];
        phi[p] = c.porosity;
        double *reacted = coupling_reacts ? amount.data() + p * reactions : nullptr;
        if (reacted) {
            const double *slope = coupling_fix_slope.data() + p * reactions * kept;
            for (std::size_t l = 1; l < reactions; ++l) {
                double sum = 0.0;
                for (std::size_t j = 0; j < kept; ++j)
                    sum += slope[l * kept + j] * y[p * width + static_cast<std::size_t>(coupling_kept[j])];
                reacted[l] = sum;
                phi[p] += sum * coupling_fix_volume[l];
            }
        }
        for (std::size_t j = 0; j < kept; ++j) {
            const std::size_t t = p * width + static_cast<std::size_t>(coupling_kept[j]);
            double water = dt * (coupling_fix_delta[t] + (terms.diffusive_diag[t] + terms.advective_diag[t]) * y[t] +
                                 coupling_fix_flux[t]);
            for (std::size_t l = 1; reacted && l < reactions; ++l)
                water += coupling_fix_coef[l * kept + j] * reacted[l];
            const double before = cell.solute[static_cast<std::size_t>(coupling_kept[j])].molar;
            molar[t] = (c.porosity * before + water) / phi[p];
            if (!(molar[t] >= 0.5 * before))
                return false;
        }
    }
    for (std::size_t p = 1; p <= n; ++p) {
        pt_cell &cell = *cell_list[p].cell;
        pt_rxn_C &c = rxn_c[p];
        for (int m : coupling_kept) {
            pt_cell_solute &s = cell.solute[m];
            s.molar = s.molar_pass = molar[p * width + static_cast<std::size_t>(m)];
            s.molal = s.molar / cell.wat.density;
            s.activity = s.molar * s.gamma;
        }
        if (coupling_reacts)
            for (std::size_t l = 1; l < reactions; ++l) {
                const double change = amount[p * reactions + l];
                if (change != 0.0 && c.surface_factor[l] != 0.0)
                    cell.rxn_kin[l].rate_ff += change / c.surface_factor[l];
            }
        c.porosity = phi[p];
    }
    return true;
}

bool tovubk::coupling_conserve(double dt)
{
    // Each cell was solved with its neighbours of the pass before, so a face's flux as one
    // cell took it differs from its neighbour's by what the last pass still moved. Each
    // cell takes dt x (d + A y) per bulk volume: d what its neighbours moved since, times
    // the faces' coefficients, and A y the faces' fluxes of a change y of the cells. Any y
    // counts every face once, with opposite signs on its two sides; the y of
    // (phi - dt A + R) y = dt d is what passes run to the end would have added, so the
    // next step starts settled. phi is the porosity each cell's solve gave the step's end,
    // R how its kinetic reactions answer a change: where they hold a solute, the change
    // goes to the solids instead of down the row.
    // Only the solutes of the elements held to the closure: the solvent's ions follow
    // their equilibrium, which a correction of their own would upset.
    const pt_transport_terms &terms = transport_terms;
    const std::size_t width = static_cast<std::size_t>(NSOLUTE) + 1;
    const std::size_t size = cell_list.size() * width;
    const std::size_t n = cell_list.size() - 1;
    for (std::vector<double> *v : {&coupling_fix_change, &coupling_fix_flux, &coupling_fix_lower, &coupling_fix_upper})
        v->resize(size);
    for (int m : coupling_kept)
        for (std::size_t p = 1; p <= n; ++p) {
            const std::size_t t = p * width + static_cast<std::size_t>(m);
            coupling_fix_change[t] = coupling_fix_flux[t] = coupling_fix_lower[t] = coupling_fix_upper[t] = 0.0;
        }
    coupling_fix_reactions();
    coupling_fix_solve(dt);
    if (!coupling_fix_apply(dt))
        return false;
    // What the change moves across an open boundary is exchange too.
    for (std::size_t p = 1; p <= n; ++p)
        for (int m : coupling_kept) {
            const std::size_t t = p * width + static_cast<std::size_t>(m);
            if (terms.boundary_diag[t] == 0.0)
                continue;
            const pt_cell &cell = *cell_list[p].cell;
            const double moved = terms.boundary_diag[t] * coupling_fix_change[t] * dt * cell.vol.bulk * 0.001;
            for (int e = 1; e <= NELEM; ++e)
                step_exchange[e] += elements[e].stoich_solute[m] * moved;
        }
    return true;
}

int tovubk::rxn_sequential(double dt, int kind)
{
    const bool builds = kind == coupling_2d || kind == coupling_3d || OPT_WRMT != 0;
    // Without transport in the cells' balances there is no flux to close.
    const bool closes = builds && OPT_WRMT != 0;
    coupling_kind = kind;
    step_exchange.assign(static_cast<std::size_t>(NELEM) + 1, 0.0);
    const std::size_t width = static_cast<std::size_t>(NSOLUTE) + 1;
    coupling_last_change.resize(cell_list.size() * width);
    int result = 0;
    for (int pass = 0;; ++pass) {
        ++coupling_passes;
        if (builds) {
            if (pass == 0)
                coupling_build_terms(kind);
            else
                coupling_refresh_terms(kind);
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
                coupling_last_change[p * width + static_cast<std::size_t>(m)] = s.molar - s.molar_pass;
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
            if (!closes || (coupling_closes(dt) && coupling_conserve(dt))) {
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

void tovubk::set_terms_mass_transfer3D(double dt) { set_terms_mass_transfer(dt); }

void tovubk::set_terms_mass_transfer(double dt)
{
    if (OPT_WRMT == 0)
        return;
    for (std::size_t p = 1; p < cell_list.size(); ++p) {
        pt_cell &cell = *cell_list[p].cell;
        pt_rxn_C &c = rxn_c[p];
        for (int e = 1; e <= NELEM; ++e)
            cell.eqn_reaction[e] = 0.0;
        for (int l = 1; l <= NRXN_KIN; ++l) {
            const int s = rxn_kin[l].solid;
            c.surface_factor[l] = s >= 1 ? solids[s].dmolar * 1000.0 * dt * cell.solid[s].area_ff : 0.0;
        }
        for (int e = 1; e <= NELEM; ++e)
            for (int l = 1; l <= NRXN_KIN; ++l) {
                const double nu = elements[e].stoich_rxn_kin[l];
                if (nu != 0.0)
                    cell.eqn_reaction[e] -= nu * c.surface_factor[l] * cell.rxn_kin[l].rate_ff;
            }
    }
    // Transport terms of the cells the coupling solved with them.
    const bool all = NX >= 2 && NZ >= 2;
    for (std::size_t p = 1; p < cell_list.size(); ++p) {
        const pt_cell_entry &entry = cell_list[p];
        if (!all && !(entry.j == 1 && (entry.k == 1 || NX < 2)))
            continue;
        pt_cell &cell = *entry.cell;
        for (int e = 1; e <= NELEM; ++e)
            cell.eqn_diffusive[e] = cell.eqn_advective[e] = 0.0;
        for (int e = 1; e <= NELEM; ++e)
            for (int m = 1; m <= NSOLUTE; ++m) {
                const double stoich = elements[e].stoich_solute[m];
                if (stoich == 0.0)
                    continue;
                const double f = -stoich * dt; // the terms are per bulk volume
                const pt_cell_solute &s = cell.solute[m];
                const std::size_t t = transport_terms.at(static_cast<int>(p), m);
                cell.eqn_diffusive[e] +=
                    (transport_terms.diffusive_diag[t] * s.gamma * s.molar + transport_terms.diffusive_source[t]) * f;
                cell.eqn_advective[e] +=
                    (transport_terms.advective_diag[t] * s.molar + transport_terms.advective_source[t]) * f;
            }
    }
}
