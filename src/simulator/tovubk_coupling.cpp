// The transport side of the coupling passes: the step's terms, and once the passes have
// settled the correction that gives every face one flux. Each cell was solved with its
// neighbours of the pass before, so a face's flux as one cell took it differs from its
// neighbour's. The correction finds the change y of every cell that makes each cell's
// balance hold with the faces' flux of the state it ends with: its water, its pores and
// its solids' rates. The exchange the closure counts is then that flux across the open
// faces, and the terms the status file reports are the faces' fluxes of that state.
#include "sim_transport.h"

#include <algorithm>
#include <cmath>

void sim_transport::coupling_build_terms(int kind)
{
    transport_terms.clear();
    // The faces and their patches first: the patches' conditions are set on them.
    fdm_build_faces(kind);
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
    coupling_refresh_terms();
}

void sim_transport::coupling_refresh_terms()
{
    // The inlet's boundary cells take the activity coefficients of the first cells.
    for_each_inlet([this](pt_cell &boundary, pt_cell &first) { copy_gamma(first, boundary); });
    // Within a step the coefficients stay; the neighbours' values give new sources.
    fdm_sources();
}

void sim_transport::copy_gamma(const pt_cell &from, pt_cell &to) const
{
    for (int m = 1; m <= NSOLUTE; ++m)
        to.solute[m].gamma = from.solute[m].gamma;
}

void sim_transport::coupling_held_elements()
{
    // Each element's solutes with their coefficients; the solvent is no inventory of one.
    // The elements of the solvent are not held to the closure: water's own dissociation
    // trades them with the solvent.
    pt_coupling &k = coupling;
    if (k.stoich.size() == static_cast<std::size_t>(NELEM) + 1)
        return;
    k.stoich.assign(static_cast<std::size_t>(NELEM) + 1, {});
    k.checked.assign(static_cast<std::size_t>(NELEM) + 1, 0);
    for (int e = 1; e <= NELEM; ++e) {
        for (int m = 1; m <= NSOLUTE; ++m)
            if (elements[e].stoich_solute[m] != 0.0 && m != idaq_h2o)
                k.stoich[static_cast<std::size_t>(e)].push_back({m, elements[e].stoich_solute[m]});
        k.checked[static_cast<std::size_t>(e)] = !(idaq_h2o > 0 && elements[e].stoich_solute[idaq_h2o] != 0.0);
    }
    k.elements_of.assign(static_cast<std::size_t>(NSOLUTE) + 1, {});
    for (int m = 1; m <= NSOLUTE; ++m)
        for (int e = 1; e <= NELEM; ++e)
            if (elements[e].stoich_solute[m] != 0.0)
                k.elements_of[static_cast<std::size_t>(m)].push_back({e, elements[e].stoich_solute[m]});
    k.kept.clear();
    for (int m = 1; m <= NSOLUTE; ++m) {
        bool kept = false;
        for (int e = 1; e <= NELEM; ++e)
            kept = kept || (k.checked[static_cast<std::size_t>(e)] && elements[e].stoich_solute[m] != 0.0);
        if (kept && m != idaq_h2o)
            k.kept.push_back(m);
    }
}

void sim_transport::coupling_faces_apply(const double *y, double *into, int m) const
{
    // Every face's flux of a change y of the cells, into each side: the flux leaves a and
    // enters b, and an open face's boundary water changes only where it follows its cell.
    const pt_transport_terms &t = transport_terms;
    const std::size_t width = static_cast<std::size_t>(NSOLUTE) + 1;
    const std::size_t mm = static_cast<std::size_t>(m);
    for (const pt_transport_face &f : t.faces) {
        const std::size_t a = static_cast<std::size_t>(f.a) * width + mm;
        const double ya = y[a];
        const pt_face_coefs c = fdm_coefs(f, m);
        if (f.b == 0) {
            // The constant part does not answer a change of the cells.
            const double flux = c.a.total() * ya;
            into[a] -= flux / cell_list[static_cast<std::size_t>(f.a)].cell->vol.bulk;
            continue;
        }
        const std::size_t b = static_cast<std::size_t>(f.b) * width + mm;
        const double flux = c.a.total() * ya + c.b.total() * y[b];
        into[a] -= flux / cell_list[static_cast<std::size_t>(f.a)].cell->vol.bulk;
        into[b] += flux / cell_list[static_cast<std::size_t>(f.b)].cell->vol.bulk;
    }
}

bool sim_transport::coupling_closes(double dt)
{
    // d, per cell and kept solute: what the faces pass into the cell at the settled state
    // less what its solve took, which had the neighbours of the pass before. By the flux's
    // form that is the flux of the neighbours' last change.
    coupling_held_elements();
    pt_coupling &k = coupling;
    const pt_transport_terms &t = transport_terms;
    const std::size_t width = static_cast<std::size_t>(NSOLUTE) + 1;
    const std::size_t n = cell_list.size() - 1;
    std::vector<double> &d = k.delta;
    d.assign(cell_list.size() * width, 0.0);
    for (const pt_transport_face &f : t.faces) {
        if (f.b == 0)
            continue;
        const std::size_t a = static_cast<std::size_t>(f.a) * width, b = static_cast<std::size_t>(f.b) * width;
        const double va = cell_list[static_cast<std::size_t>(f.a)].cell->vol.bulk;
        const double vb = cell_list[static_cast<std::size_t>(f.b)].cell->vol.bulk;
        for (int m : k.kept) {
            const std::size_t mm = static_cast<std::size_t>(m);
            const pt_face_coefs c = fdm_coefs(f, m);
            d[a + mm] -= c.b.total() * k.last_change[b + mm] / va;
            d[b + mm] += c.a.total() * k.last_change[a + mm] / vb;
        }
    }
    if (!std::isfinite(k.closure_tolerance))
        return true;
    // The mismatch against all the pass moved: across every cell's faces and by the reactions.
    k.error.assign(static_cast<std::size_t>(NELEM) + 1, 0.0);
    k.moved.assign(static_cast<std::size_t>(NELEM) + 1, 0.0);
    for (std::size_t p = 1; p <= n; ++p) {
        const pt_cell &cell = *cell_list[p].cell;
        const pt_rxn_C &c = rxn_c[p];
        const double litres = cell.vol.bulk * 0.001;
        const std::size_t base = t.at(static_cast<int>(p), 0);
        for (int e = 1; e <= NELEM; ++e) {
            if (!k.checked[static_cast<std::size_t>(e)])
                continue;
            double error = 0.0, moved = 0.0;
            for (const auto &[m, nu] : k.stoich[static_cast<std::size_t>(e)]) {
                const std::size_t at = base + static_cast<std::size_t>(m);
                const double molar = cell.solute[m].molar;
                const double source = t.diffusive_source[at] + t.advective_source[at] + d[at];
                const double diag = t.diffusive_diag[at] + t.advective_diag[at];
                error -= nu * d[at];
                // What the faces carry, and what leaves the cell across them.
                moved += std::fabs(nu * (diag * molar + source)) + std::fabs(nu * diag * molar);
            }
            double reacted = 0.0;
            for (int l = 1; l <= NRXN_KIN; ++l)
                reacted += elements[e].stoich_rxn_kin[l] * c.surface_factor[l] * cell.rxn_kin[l].rate_ff;
            k.error[e] += error * dt * litres;
            k.moved[e] += moved * dt * litres + std::fabs(reacted * litres);
        }
    }
    for (int e = 1; e <= NELEM; ++e)
        if (k.checked[static_cast<std::size_t>(e)] && !(std::fabs(k.error[e]) <= k.closure_tolerance * k.moved[e]))
            return false;
    return true;
}

void sim_transport::coupling_fix_reactions()
{
    // How each kinetic reaction's amount over the step, surface_factor x rate (mol per
    // litre of bulk), follows a change of each kept solute's molar value: the rate's own
    // derivative, as the cell's Newton rows have it. Where a rule holds the rate it stays.
    // With trace elements the host reactions' stoichiometry is the last cell's, so no
    // reaction answers there.
    pt_coupling &k = coupling;
    const std::size_t n = cell_list.size() - 1;
    const std::size_t kept = k.kept.size();
    const std::size_t width = static_cast<std::size_t>(NSOLUTE) + 1;
    const std::size_t per_cell = static_cast<std::size_t>(NRXN_KIN + 1) * kept;
    k.slope.assign((n + 1) * per_cell, 0.0);
    k.damping.assign((n + 1) * width, 0.0);
    // Each reaction's coefficient of each kept solute, and the solid's volume of a mole.
    k.coef.assign(per_cell, 0.0);
    k.volume.assign(static_cast<std::size_t>(NRXN_KIN) + 1, 0.0);
    k.reacts = false;
    for (int l = 1; l <= NRXN_KIN && NTRELEM <= 0; ++l) {
        const int s = rxn_kin[l].solid;
        if (s >= 1 && solids[s].dmolar > 0.0)
            k.volume[static_cast<std::size_t>(l)] = 1.0 / (1000.0 * solids[s].dmolar);
        for (std::size_t j = 0; j < kept; ++j) {
            const double coef = rxn_kin[l].coef_by_solute[static_cast<std::size_t>(k.kept[j])];
            k.coef[static_cast<std::size_t>(l) * kept + j] = coef;
            k.reacts = k.reacts || coef != 0.0;
        }
    }
    if (!k.reacts)
        return;
    for (std::size_t p = 1; p <= n; ++p) {
        const pt_cell &cell = *cell_list[p].cell;
        const pt_rxn_C &c = rxn_c[p];
        for (int l = 1; l <= NRXN_KIN; ++l) {
            if (rate_held(cell, l))
                continue;
            const pt_cell_rxn &r = cell.rxn_kin[l];
            const double *coef = k.coef.data() + static_cast<std::size_t>(l) * kept;
            const double scale = c.rate_deriv[l] * r.rate_const * c.surface_factor[l];
            for (std::size_t j = 0; j < kept; ++j) {
                const int m = k.kept[j];
                const double molar = cell.solute[m].molar;
                if (coef[j] == 0.0 || !(molar > 0.0))
                    continue;
                const double iap = coef[j] < 0.0 ? r.iap_reactants : r.iap_products / r.keq;
                const double slope = -coef[j] * scale * iap / molar;
                if (!std::isfinite(slope))
                    continue;
                k.slope[p * per_cell + static_cast<std::size_t>(l) * kept + j] = slope;
                // The solute's own answer, through the water the reaction gives and the
                // pores its solid leaves.
                k.damping[p * width + static_cast<std::size_t>(m)] +=
                    (k.volume[static_cast<std::size_t>(l)] * molar - coef[j]) * slope;
            }
        }
    }
}

double sim_transport::coupling_pivot(std::size_t p, std::size_t at) const
{
    return rxn_c[p].porosity + std::max(coupling.damping[at], 0.0);
}

double sim_transport::coupling_residual(double dt, bool first)
{
    // R of every cell and kept solute for the change y: the water the cell holds at C + y
    // in the pores its reactions then leave, less what it held as solved, the faces' flux
    // of y and d over the step, and what the reactions give. Returns the largest R as a
    // part of the balance's own terms. The first has y 0, which needs no faces.
    pt_coupling &k = coupling;
    const pt_transport_terms &t = transport_terms;
    const std::size_t width = static_cast<std::size_t>(NSOLUTE) + 1;
    const std::size_t n = cell_list.size() - 1;
    const std::size_t kept = k.kept.size();
    const std::size_t reactions = static_cast<std::size_t>(NRXN_KIN) + 1;
    std::vector<double> &r = k.residual;
    for (int m : k.kept)
        for (std::size_t p = 1; p <= n; ++p)
            r[p * width + static_cast<std::size_t>(m)] = 0.0;
    if (!first)
        for (int m : k.kept)
            coupling_faces_apply(k.change.data(), r.data(), m);
    double worst = 0.0;
    for (std::size_t p = 1; p <= n; ++p) {
        const pt_cell &cell = *cell_list[p].cell;
        const double *y = k.change.data() + p * width;
        double phi = rxn_c[p].porosity;
        // The change of each reaction's amount, and the pores it leaves.
        double *amount = k.reacts && !first ? k.amount.data() + p * reactions : nullptr;
        if (amount) {
            const double *slope = k.slope.data() + p * reactions * kept;
            for (std::size_t l = 1; l < reactions; ++l) {
                double sum = 0.0;
                for (std::size_t j = 0; j < kept; ++j)
                    sum += slope[l * kept + j] * y[k.kept[j]];
                amount[l] = sum;
                phi += sum * k.volume[l];
            }
        }
        for (std::size_t j = 0; j < kept; ++j) {
            const int m = k.kept[j];
            const std::size_t at = p * width + static_cast<std::size_t>(m);
            const double molar = cell.solute[m].molar;
            double given = 0.0;
            for (std::size_t l = 1; amount && l < reactions; ++l)
                given += k.coef[l * kept + j] * amount[l];
            const double faces = dt * (k.delta[at] + r[at]);
            r[at] = phi * (molar + y[m]) - rxn_c[p].porosity * molar - faces - given;
            const double diag = t.diffusive_diag[at] + t.advective_diag[at];
            const double scale =
                rxn_c[p].porosity * molar
                + dt * (std::fabs(diag * molar) + std::fabs(t.diffusive_source[at] + t.advective_source[at]));
            // R left is taken from the water alone, which its faces do not answer: in a cell
            // its flow flushes many times a step that grows by the flushes, and the open
            // faces carry it out of the closure.
            const double flushes = rxn_c[p].porosity > 0.0 ? dt * std::fabs(diag) / rxn_c[p].porosity : 0.0;
            if (scale > 0.0)
                worst = std::max(worst, std::fabs(r[at]) * (1.0 + flushes) / scale);
        }
    }
    return worst;
}

void sim_transport::coupling_row_solve(double dt)
{
    // A row of cells, each linked to the one before and the one after: the bands of
    // (phi + damping - dt A) from the faces' flux, eliminated once for every kept solute.
    pt_coupling &k = coupling;
    const pt_transport_terms &t = transport_terms;
    const std::size_t width = static_cast<std::size_t>(NSOLUTE) + 1;
    const std::size_t n = cell_list.size() - 1;
    for (int m : k.kept) {
        const std::size_t mm = static_cast<std::size_t>(m);
        for (std::size_t p = 1; p <= n; ++p)
            k.lower[p * width + mm] = k.upper[p * width + mm] = 0.0;
    }
    for (const pt_transport_face &f : t.faces) {
        if (f.b == 0)
            continue;
        // Into the upper cell the flux, out of the lower one.
        const std::size_t lo = static_cast<std::size_t>(std::min(f.a, f.b)) * width;
        const std::size_t hi = static_cast<std::size_t>(std::max(f.a, f.b)) * width;
        const double vlo = cell_list[lo / width].cell->vol.bulk, vhi = cell_list[hi / width].cell->vol.bulk;
        for (int m : k.kept) {
            const std::size_t mm = static_cast<std::size_t>(m);
            const pt_face_coefs c = fdm_coefs(f, m);
            k.upper[lo + mm] -= c.b.total() / vlo;
            k.lower[hi + mm] += c.a.total() / vhi;
        }
    }
    for (int m : k.kept) {
        const std::size_t mm = static_cast<std::size_t>(m);
        // Forward elimination (pivot holds the eliminated upper band), back substitution.
        double c_prev = 0.0, r_prev = 0.0;
        for (std::size_t p = 1; p <= n; ++p) {
            const std::size_t at = p * width + mm;
            const double a = -dt * k.lower[at];
            const double b = coupling_pivot(p, at) - dt * (t.diffusive_diag[at] + t.advective_diag[at]);
            const double c = -dt * k.upper[at];
            const double pivot = b - a * c_prev;
            c_prev = c / pivot;
            r_prev = (-k.residual[at] - a * r_prev) / pivot;
            k.pivot[at] = c_prev;
            k.step[at] = r_prev;
        }
        for (std::size_t p = n - 1; p >= 1; --p) {
            const std::size_t at = p * width + mm;
            k.step[at] -= k.pivot[at] * k.step[at + width];
        }
    }
}

void sim_transport::coupling_grid_solve(double dt)
{
    // A grid: (phi + damping - dt A) s = -R for every kept solute by BiCGSTAB, with the
    // diagonal as its preconditioner and the faces' flux as its operator.
    pt_coupling &k = coupling;
    const pt_transport_terms &t = transport_terms;
    const std::size_t width = static_cast<std::size_t>(NSOLUTE) + 1;
    const std::size_t n = cell_list.size() - 1;
    const std::size_t size = cell_list.size() * width;
    // One solute at a time: its slots of seven vectors the size of the others.
    k.krylov.resize(7 * size);
    double *x = k.step.data();
    double *r = k.krylov.data(), *r0 = r + size, *pv = r0 + size, *v = pv + size, *s = v + size, *tv = s + size,
           *z = tv + size;
    auto diagonal = [&](std::size_t p, std::size_t at) {
        return coupling_pivot(p, at) - dt * (t.diffusive_diag[at] + t.advective_diag[at]);
    };
    // out = M in, for the solute's slots; lower holds A in.
    auto apply = [&](const double *in, double *out, int m) {
        const std::size_t mm = static_cast<std::size_t>(m);
        for (std::size_t p = 1; p <= n; ++p)
            k.lower[p * width + mm] = 0.0;
        coupling_faces_apply(in, k.lower.data(), m);
        for (std::size_t p = 1; p <= n; ++p) {
            const std::size_t at = p * width + mm;
            out[at] = coupling_pivot(p, at) * in[at] - dt * k.lower[at];
        }
    };
    for (int m : k.kept) {
        const std::size_t mm = static_cast<std::size_t>(m);
        auto dot = [&](const double *a, const double *b) {
            double sum = 0.0;
            for (std::size_t p = 1; p <= n; ++p)
                sum += a[p * width + mm] * b[p * width + mm];
            return sum;
        };
        double target = 0.0;
        for (std::size_t p = 1; p <= n; ++p) {
            const std::size_t at = p * width + mm;
            x[at] = -k.residual[at] / diagonal(p, at);
            target = std::max(target, std::fabs(k.residual[at]));
        }
        if (!(target > 0.0))
            continue;
        apply(x, tv, m);
        for (std::size_t p = 1; p <= n; ++p) {
            const std::size_t at = p * width + mm;
            r[at] = r0[at] = -k.residual[at] - tv[at];
            pv[at] = v[at] = 0.0;
        }
        double rho = 1.0, alpha = 1.0, omega = 1.0;
        for (int it = 0; it < 200; ++it) {
            double largest = 0.0;
            for (std::size_t p = 1; p <= n; ++p)
                largest = std::max(largest, std::fabs(r[p * width + mm]));
            if (largest <= 1e-13 * target)
                break;
            const double rho_next = dot(r0, r);
            if (rho_next == 0.0 || omega == 0.0)
                break;
            const double beta = rho_next / rho * alpha / omega;
            rho = rho_next;
            for (std::size_t p = 1; p <= n; ++p) {
                const std::size_t at = p * width + mm;
                pv[at] = r[at] + beta * (pv[at] - omega * v[at]);
                z[at] = pv[at] / diagonal(p, at);
            }
            apply(z, v, m);
            const double r0v = dot(r0, v);
            if (r0v == 0.0)
                break;
            alpha = rho / r0v;
            for (std::size_t p = 1; p <= n; ++p) {
                const std::size_t at = p * width + mm;
                x[at] += alpha * z[at];
                s[at] = r[at] - alpha * v[at];
                z[at] = s[at] / diagonal(p, at);
            }
            apply(z, tv, m);
            const double tt = dot(tv, tv);
            omega = tt > 0.0 ? dot(tv, s) / tt : 0.0;
            for (std::size_t p = 1; p <= n; ++p) {
                const std::size_t at = p * width + mm;
                x[at] += omega * z[at];
                r[at] = s[at] - omega * tv[at];
            }
        }
    }
}

bool sim_transport::coupling_fix_apply()
{
    // Each cell's water takes what its balance gives with the change y: what it held as
    // solved, the faces' flux of y and d over the step and its reactions' answer, in the
    // pores those reactions leave; its solids take that from the rates. With R gone this
    // is C + y. Nothing is given while a solute would fall below half its value: another
    // pass is due.
    pt_coupling &k = coupling;
    const std::size_t width = static_cast<std::size_t>(NSOLUTE) + 1;
    const std::size_t reactions = static_cast<std::size_t>(NRXN_KIN) + 1;
    const std::size_t n = cell_list.size() - 1;
    for (std::size_t p = 1; p <= n; ++p) {
        const pt_cell &cell = *cell_list[p].cell;
        double phi = rxn_c[p].porosity;
        const double *amount = k.reacts ? k.amount.data() + p * reactions : nullptr;
        for (std::size_t l = 1; amount && l < reactions; ++l)
            phi += amount[l] * k.volume[l];
        for (int m : k.kept) {
            const std::size_t at = p * width + static_cast<std::size_t>(m);
            const double before = cell.solute[m].molar;
            // R holds phi (C + y) less the balance's water.
            const double molar = before + k.change[at] - k.residual[at] / phi;
            if (!(molar >= 0.5 * before))
                return false;
        }
    }
    for (std::size_t p = 1; p <= n; ++p) {
        pt_cell &cell = *cell_list[p].cell;
        pt_rxn_C &c = rxn_c[p];
        double phi = c.porosity;
        const double *amount = k.reacts ? k.amount.data() + p * reactions : nullptr;
        for (std::size_t l = 1; amount && l < reactions; ++l)
            phi += amount[l] * k.volume[l];
        for (int m : k.kept) {
            const std::size_t at = p * width + static_cast<std::size_t>(m);
            pt_cell_solute &s = cell.solute[m];
            s.molar = s.molar_pass = s.molar + k.change[at] - k.residual[at] / phi;
            s.molal = s.molar / cell.wat.density;
            s.activity = s.molar * s.gamma;
        }
        for (std::size_t l = 1; amount && l < reactions; ++l)
            if (amount[l] != 0.0 && c.surface_factor[l] != 0.0)
                cell.rxn_kin[l].rate_ff += amount[l] / c.surface_factor[l];
        c.porosity = phi;
    }
    return true;
}

bool sim_transport::coupling_conserve(double dt)
{
    // The change y of every cell and kept solute that makes R vanish: each cell's water
    // then holds what its faces' flux of the end state and its reactions give it. R is
    // linear in y but for the pores the reactions leave, so a few rounds of
    // (phi + damping - dt A) s = -R, y += s, bring it to round-off; the first round is
    // what passes run to the end would have added. Only the solutes of the elements held
    // to the closure: the solvent's ions follow their equilibrium, which a correction of
    // their own would upset.
    pt_coupling &k = coupling;
    const std::size_t width = static_cast<std::size_t>(NSOLUTE) + 1;
    const std::size_t size = cell_list.size() * width;
    for (std::vector<double> *v : {&k.change, &k.residual, &k.step, &k.lower, &k.upper, &k.pivot})
        v->resize(size);
    k.amount.assign(cell_list.size() * (static_cast<std::size_t>(NRXN_KIN) + 1), 0.0);
    const std::size_t n = cell_list.size() - 1;
    for (int m : k.kept)
        for (std::size_t p = 1; p <= n; ++p)
            k.change[p * width + static_cast<std::size_t>(m)] = 0.0;
    coupling_fix_reactions();
    const bool row = coupling.kind == coupling_1dx || coupling.kind == coupling_1dz;
    double worst = coupling_residual(dt, true);
    for (int round = 0; round < 8 && worst > 1e-14; ++round) {
        if (row)
            coupling_row_solve(dt);
        else
            coupling_grid_solve(dt);
        for (int m : k.kept)
            for (std::size_t p = 1; p <= n; ++p) {
                const std::size_t at = p * width + static_cast<std::size_t>(m);
                k.change[at] += k.step[at];
            }
        worst = coupling_residual(dt, false);
    }
    return coupling_fix_apply();
}

void sim_transport::coupling_exchange(double dt)
{
    // What the open faces pass at the state the cells end the step with, into the model.
    const pt_coupling &k = coupling;
    for (const pt_transport_face &f : transport_terms.faces) {
        if (f.b != 0)
            continue;
        for (int e = 1; e <= NELEM; ++e)
            for (const auto &[m, nu] : k.stoich[static_cast<std::size_t>(e)])
                step_exchange[static_cast<std::size_t>(e)] -= nu * fdm_flux_now(f, m).total() * dt * 0.001;
    }
}

void sim_transport::set_terms_mass_transfer(double dt)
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
    // The transport of the cells the coupling solved with it: every face's flux of the
    // state the cells end with, its diffusive and its advective part, less into a side
    // what enters it (per litre of bulk over the step).
    const bool all = NX >= 2 && NZ >= 2;
    auto reported = [&](std::size_t p) {
        const pt_cell_entry &entry = cell_list[p];
        return all || (entry.j == 1 && (entry.k == 1 || NX < 2));
    };
    for (std::size_t p = 1; p < cell_list.size(); ++p)
        if (reported(p))
            for (int e = 1; e <= NELEM; ++e)
                cell_list[p].cell->eqn_diffusive[e] = cell_list[p].cell->eqn_advective[e] = 0.0;
    coupling_held_elements();
    for (const pt_transport_face &f : transport_terms.faces) {
        pt_cell *a = reported(static_cast<std::size_t>(f.a)) ? cell_list[static_cast<std::size_t>(f.a)].cell : nullptr;
        pt_cell *b = f.b != 0 && reported(static_cast<std::size_t>(f.b)) ? cell_list[static_cast<std::size_t>(f.b)].cell
                                                                         : nullptr;
        if (!a && !b)
            continue;
        const double to_a = a ? dt / a->vol.bulk : 0.0, to_b = b ? dt / b->vol.bulk : 0.0;
        for (int m = 1; m <= NSOLUTE; ++m) {
            const pt_face_flux flux = fdm_flux_now(f, m);
            for (const auto &[e, stoich] : coupling.elements_of[static_cast<std::size_t>(m)]) {
                if (a) {
                    a->eqn_diffusive[e] += stoich * flux.diffusive * to_a;
                    a->eqn_advective[e] += stoich * flux.advective * to_a;
                }
                if (b) {
                    b->eqn_diffusive[e] -= stoich * flux.diffusive * to_b;
                    b->eqn_advective[e] -= stoich * flux.advective * to_b;
                }
            }
        }
    }
}
