// The reaction step: refresh of the temperature-dependent constants, the step-start copy
// of the concentrations, the chemistry of the model (one batch cell, or the sequential
// coupling of transport and per-cell chemistry on a grid), then dissolved solids and
// charge balance; and the mass-transfer bookkeeping of the element balances.
#include "tovubk.h"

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
    coupling_refresh_terms(kind, 0.0);
}

void tovubk::coupling_refresh_terms(int kind, double ahead)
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
    fdm_sources(ahead);
}

bool tovubk::coupling_closes(double dt)
{
    // The cells were solved with their neighbours of the pass before; rebuilt from the
    // final concentrations, the terms show what that cost: each cell's share of a face
    // flux no longer matches its neighbour's. That mismatch is mass made or lost.
    const std::size_t size = transport_terms.diffusive_source.size();
    coupling_used_source.resize(size);
    for (std::size_t t = 0; t < size; ++t)
        coupling_used_source[t] = transport_terms.diffusive_source[t] + transport_terms.advective_source[t];
    coupling_refresh_terms(coupling_kind, 0.0);
    coupling_error.assign(static_cast<std::size_t>(NELEM) + 1, 0.0);
    coupling_moved.assign(static_cast<std::size_t>(NELEM) + 1, 0.0);
    step_exchange.assign(static_cast<std::size_t>(NELEM) + 1, 0.0);
    std::vector<double> &exchange_scale = coupling_scale;
    exchange_scale.assign(static_cast<std::size_t>(NELEM) + 1, 0.0);
    // Each element's solutes with their coefficients; the solvent is no inventory of one.
    // The elements of the solvent are not held to the closure: water's own dissociation
    // trades them with the solvent.
    if (coupling_stoich.size() != static_cast<std::size_t>(NELEM) + 1) {
        coupling_stoich.assign(static_cast<std::size_t>(NELEM) + 1, {});
        coupling_checked.assign(static_cast<std::size_t>(NELEM) + 1, 0);
        for (int e = 1; e <= NELEM; ++e) {
            for (int m = 1; m <= NSOLUTE; ++m)
                if (elements[e].stoich_solute[m] != 0.0 && m != idaq_h2o)
                    coupling_stoich[static_cast<std::size_t>(e)].push_back({m, elements[e].stoich_solute[m]});
            coupling_checked[static_cast<std::size_t>(e)] =
                !(idaq_h2o > 0 && elements[e].stoich_solute[idaq_h2o] != 0.0);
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
    const pt_transport_terms &terms = transport_terms;
    for (std::size_t p = 1; p < cell_list.size(); ++p) {
        const pt_cell &cell = *cell_list[p].cell;
        const pt_rxn_C &c = rxn_c[p];
        // mol/L of bulk over the step, to moles of the cell.
        const double litres = cell.vol.bulk * 0.001;
        const double f = dt * litres;
        const std::size_t base = terms.at(static_cast<int>(p), 0);
        for (int e = 1; e <= NELEM; ++e) {
            double error = 0.0, carried = 0.0, exchanged = 0.0, crossed = 0.0;
            const bool checked = coupling_checked[static_cast<std::size_t>(e)] != 0;
            for (const auto &[m, nu] : coupling_stoich[static_cast<std::size_t>(e)]) {
                const std::size_t t = base + static_cast<std::size_t>(m);
                const double molar = cell.solute[m].molar;
                // Only what crosses an open boundary is exchange: a leak must show.
                crossed += nu * (terms.boundary_diag[t] * molar + terms.fixed_diffusive[t] + terms.fixed_advective[t]);
                if (!checked)
                    continue;
                const double source = terms.diffusive_source[t] + terms.advective_source[t];
                const double diag = terms.diffusive_diag[t] + terms.advective_diag[t];
                error += nu * (coupling_used_source[t] - source);
                carried += nu * (diag * molar + source);
                exchanged += std::fabs(nu * diag * molar); // what leaves the cell
            }
            step_exchange[e] += crossed * f;
            if (!checked)
                continue;
            double reacted = 0.0;
            for (int l = 1; l <= NRXN_KIN; ++l)
                reacted += elements[e].stoich_rxn_kin[l] * c.surface_factor[l] * cell.rxn_kin[l].rate_ff;
            coupling_error[e] += error * f;
            coupling_moved[e] += std::fabs(carried * f) + std::fabs(reacted * litres);
            exchange_scale[e] += exchanged * f;
        }
    }
    // Measured against all the pass moved: out of every cell across its faces, and by
    // the reactions.
    for (int e = 1; e <= NELEM; ++e) {
        if (!coupling_checked[static_cast<std::size_t>(e)])
            continue;
        if (!(std::fabs(coupling_error[e]) <= coupling_closure_tolerance * (coupling_moved[e] + exchange_scale[e])))
            return false;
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
    // (phi - dt A) y = dt d is what passes run to the end would have added, so the next
    // step starts settled. phi is the porosity each cell's solve gave the step's end.
    // Only the solutes of the elements held to the closure: the solvent's ions follow
    // their equilibrium, which a correction of their own would upset.
    const pt_transport_terms &terms = transport_terms;
    const std::size_t width = static_cast<std::size_t>(NSOLUTE) + 1;
    const std::size_t size = cell_list.size() * width;
    const std::size_t n = cell_list.size() - 1;
    std::vector<double> &d = coupling_fix_delta, &y = coupling_fix_change, &flux = coupling_fix_flux;
    std::vector<double> &lower = coupling_fix_lower, &upper = coupling_fix_upper;
    for (std::vector<double> *v : {&d, &y, &flux, &lower, &upper})
        v->resize(size);
    for (int m : coupling_kept)
        for (std::size_t p = 1; p <= n; ++p) {
            const std::size_t t = p * width + static_cast<std::size_t>(m);
            d[t] = terms.diffusive_source[t] + terms.advective_source[t] - coupling_used_source[t];
            y[t] = flux[t] = lower[t] = upper[t] = 0.0;
        }
    auto coef = [&](const pt_transport_link &l, int m) {
        return l.diffusive ? terms.link_coef[l.coefs + static_cast<std::size_t>(m)] : l.coef;
    };
    auto diag = [&](std::size_t t) { return terms.diffusive_diag[t] + terms.advective_diag[t]; };
    auto porosity = [&](std::size_t p) { return rxn_c[p].porosity; };
    if (coupling_kind == coupling_1dx || coupling_kind == coupling_1dz) {
        // A row of cells, each linked to the one before and the one after: one solve.
        for (const pt_transport_link &l : terms.links) {
            double *to = (l.neighbour < l.position ? lower : upper).data() + static_cast<std::size_t>(l.position) * width;
            for (int m : coupling_kept)
                to[m] += coef(l, m);
        }
        for (int m : coupling_kept) {
            // Forward elimination (flux holds the eliminated upper band), back substitution.
            double c_prev = 0.0, r_prev = 0.0;
            for (std::size_t p = 1; p <= n; ++p) {
                const std::size_t t = p * width + static_cast<std::size_t>(m);
                const double a = -dt * lower[t], b = porosity(p) - dt * diag(t), c = -dt * upper[t];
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
    } else {
        // A grid: a few Jacobi sweeps come close enough.
        for (int sweep = 0; sweep <= 12; ++sweep) {
            for (int m : coupling_kept)
                for (std::size_t p = 1; p <= n; ++p)
                    flux[p * width + static_cast<std::size_t>(m)] = 0.0;
            for (const pt_transport_link &l : terms.links) {
                double *to = flux.data() + static_cast<std::size_t>(l.position) * width;
                const double *from = y.data() + static_cast<std::size_t>(l.neighbour) * width;
                for (int m : coupling_kept)
                    to[m] += coef(l, m) * from[m];
            }
            if (sweep == 12)
                break;
            for (int m : coupling_kept)
                for (std::size_t p = 1; p <= n; ++p) {
                    const std::size_t t = p * width + static_cast<std::size_t>(m);
                    y[t] = dt * (d[t] + flux[t]) / (porosity(p) - dt * diag(t));
                }
        }
    }
    // Per kilogram of water a cell takes its bulk change over its porosity. A first sweep only looks:
    // a cell pushed below half its value needs another pass.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t p = 1; p <= n; ++p) {
            pt_cell &cell = *cell_list[p].cell;
            for (int m : coupling_kept) {
                const std::size_t t = p * width + static_cast<std::size_t>(m);
                pt_cell_solute &s = cell.solute[m];
                const double molal = s.molal + dt * (d[t] + diag(t) * y[t] + flux[t]) / porosity(p);
                if (pass == 0) {
                    if (!(molal >= 0.5 * s.molal))
                        return false;
                    continue;
                }
                s.molal = molal;
                s.molar = s.molar_pass = molal * cell.wat.density;
                s.activity = s.molar * s.gamma;
            }
        }
    // What the change moves across an open boundary is exchange too.
    for (std::size_t p = 1; p <= n; ++p)
        for (int m : coupling_kept) {
            const std::size_t t = p * width + static_cast<std::size_t>(m);
            if (terms.boundary_diag[t] == 0.0)
                continue;
            const pt_cell &cell = *cell_list[p].cell;
            const double moved = terms.boundary_diag[t] * y[t] * dt * cell.vol.bulk * 0.001;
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
    coupling_change.assign(cell_list.size() * width, 0.0);
    // The passes converge geometrically: after three plain ones in a row, the ratio of
    // their last two changes says how far the solutes still go, and the next pass's
    // terms are built there (Aitken's extrapolation). One pass then closes the mass
    // where plain ones would need many.
    double last_change = 0.0, ahead = 0.0;
    int plain = 0;
    bool fresh_terms = false;
    int result = 0;
    for (int pass = 0;; ++pass) {
        ++coupling_passes;
        if (builds && !fresh_terms) {
            if (pass == 0)
                coupling_build_terms(kind);
            else
                coupling_refresh_terms(kind, ahead);
        }
        fresh_terms = false;
        for (std::size_t p = 1; p < cell_list.size(); ++p)
            if (rxn_csolver_std(static_cast<int>(p), dt) == 0)
                return 0;

        // Largest weighted relative change since the last pass; O2 and Fe(II) weigh little
        // except in 3-D.
        double measure = 0.0, change = 0.0;
        bool diverged = false;
        for (std::size_t p = 1; p < cell_list.size(); ++p) {
            pt_cell &cell = *cell_list[p].cell;
            for (int m = 1; m <= NSOLUTE; ++m) {
                pt_cell_solute &s = cell.solute[m];
                const double weight =
                    kind != coupling_3d && (m == idaq_o2 || m == idaq_fe2) ? 1e-10 : 1.0;
                const double term = weight * std::fabs(s.molar_pass / s.molar - 1.0);
                const double d = s.molar - s.molar_pass;
                coupling_change[p * width + static_cast<std::size_t>(m)] = d;
                // The first pass's change is the step's own, not one of the passes.
                if (pass > 0)
                    change += d * d / (s.molar * s.molar);
                s.molar_pass = s.molar;
                if (std::isinf(term))
                    diverged = true;
                else if (term > measure)
                    measure = term;
            }
        }
        plain = ahead > 0.0 ? 0 : plain + 1;
        ahead = 0.0;
        if (plain >= 3 && last_change > 0.0 && std::isfinite(change)) {
            const double ratio = std::sqrt(change / last_change);
            if (ratio > 0.0 && ratio < 0.95)
                ahead = ratio / (1.0 - ratio);
        }
        last_change = change;
        if (pass >= SYS_ITER_MT) {
            result = 0;
            break;
        }
        if (!diverged && measure < SYS_CVG_MT) {
            // Settled by the measure; accepted once its mass closes too. Otherwise the
            // next pass goes on from the terms just built, or from extrapolated ones.
            if (!closes || (coupling_closes(dt) && coupling_conserve(dt))) {
                result = 1;
                break;
            }
            fresh_terms = ahead == 0.0;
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
