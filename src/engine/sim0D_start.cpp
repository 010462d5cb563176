// Starting point of the iteration, from the element totals and the mass-action
// equations. Each basis species that a mass balance starts from takes the element's
// total, as if it held all of it, and the activity coefficients follow from the ionic
// strength of these molalities. Then, at fixed coefficients, every other species comes
// from the constant rows, and sweeps correct one basis species at a time by its own
// row (Newton's rule in that species alone, the others held, every secondary species
// following through the factors, as the continued-fraction start of the
// ion-association codes does). The coefficients are updated and the sweeps repeated
// until the ionic strength settles. No linear system is solved: a sweep costs a small
// part of a pass.

#include "sim0D.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Rounds of activity coefficients, sweeps per round, and the residual that ends them:
// |ln(total/target)| of a balance, |charge or alkalinity| over its largest term.
constexpr int maxRounds = 4;
constexpr int maxSweeps = 30;
constexpr double sweepTolerance = 1e-4;
// Relative change of the ionic strength below which the coefficients have settled.
constexpr double settledI = 1e-3;
// ln molalities beyond which e^u is not taken as it stands.
constexpr double hugeLn = 600.0;
// exp() of a ln molality, kept finite.
double expFinite(double u)
{
    return std::exp(std::clamp(u, -745.0, hugeLn));
}

} // namespace

void sim0D::start_values(sim_rxn_prop &prop)
{
    const int n = mdl->nspecies;
    const double lnMin = std::log(ctrl->csolvcmin);
    const double lnMax = std::log(ctrl->csolvcmax);
    const std::vector<int> &rows = reduced.variable_rows();
    std::vector<double> u = conc->lnmolality;
    // m = e^u of every species, kept up to date with u (most updates are a product).
    std::vector<double> mu(static_cast<std::size_t>(n));
    // Right after store(): the stored molality is e^u wherever u needed no clip.
    auto refresh = [&]() {
        for (int j = 0; j < n; ++j) {
            const double uj = u[std::size_t(j)];
            mu[std::size_t(j)] = conc->lnmolality[std::size_t(j)] == uj && uj >= -745.0 && uj <= hugeLn
                                     ? conc->molality[std::size_t(j)]
                                     : expFinite(uj);
        }
    };
    auto store = [&]() {
        for (int j = 0; j < n; ++j) {
            double lnm = u[std::size_t(j)];
            if (ctrl->csolvclip)
                lnm = std::clamp(lnm, lnMin, lnMax);
            conc->lnmolality[std::size_t(j)] = lnm;
            conc->molality[std::size_t(j)] = std::exp(lnm);
        }
    };

    // The mass balance of reduced row k, or null.
    auto balance = [&](std::size_t k) -> const pt0D_water_set * {
        const int i = rows[k];
        if (rowOwner[k] < 0 || rowKind[std::size_t(i)] != row_kind::mass_balance)
            return nullptr;
        const pt0D_water_set &set = wset->sets[std::size_t(rowCond[std::size_t(i)])];
        return set.value > 0.0 ? &set : nullptr;
    };
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const pt0D_water_set *set = balance(k);
        if (!set)
            continue;
        double c = 0.0;
        for (int t = 0; t < set->nterms; ++t) {
            if (set->termidx[std::size_t(t)] == rowOwner[k])
                c = set->termcoef[std::size_t(t)];
        }
        if (c > 0.0)
            u[std::size_t(rowOwner[k])] = std::log(set->value / c);
    }
    store();

    // The terms of each balance with their sensitivity to the row's owner, and ln of
    // its target: both hold for the whole start.
    struct balance_term
    {
        int j;
        double coef;
        double sens;
    };
    std::vector<balance_term> terms;
    std::vector<std::size_t> termStart(rows.size() + 1, 0);
    std::vector<double> lnTarget(rows.size(), 0.0);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        termStart[k] = terms.size();
        const pt0D_water_set *set = balance(k);
        if (!set)
            continue;
        const int kb = reduced.basis_position(rowOwner[k]);
        for (int t = 0; t < set->nterms; ++t) {
            const int j = set->termidx[std::size_t(t)];
            if (j >= 0)
                terms.push_back({j, set->termcoef[std::size_t(t)], reduced.sensitivity(j, kb)});
        }
        lnTarget[k] = std::log(set->value);
    }
    termStart[rows.size()] = terms.size();

    // The step of row k's owner in ln m and the row's residual; false when the row has
    // nothing to say.
    auto rowStep = [&](std::size_t k, double *step, double *residual) {
        const int b = rowOwner[k];
        if (b < 0)
            return false;
        const int kb = reduced.basis_position(b);
        const row_kind kind = rowKind[std::size_t(rows[k])];
        if (balance(k)) {
            // ln T against ln(value); T summed relative to its largest term when a term
            // is too large for e^u (found on the way, and then summed again).
            double top = -1e300;
            double T = 0.0, D = 0.0;
            auto sum = [&](bool huge) {
                T = 0.0;
                D = 0.0;
                for (std::size_t t = termStart[k]; t < termStart[k + 1]; ++t) {
                    const auto [j, c, sens] = terms[t];
                    if (c > 0.0)
                        top = std::max(top, u[std::size_t(j)]);
                    const double cm = c * (huge ? std::exp(u[std::size_t(j)] - top) : mu[std::size_t(j)]);
                    T += cm;
                    D += cm * sens;
                }
            };
            sum(false);
            const bool huge = top > hugeLn;
            if (huge)
                sum(true);
            const double F = (huge ? top : 0.0) + std::log(T) - lnTarget[k];
            if (!std::isfinite(F) || !(D > 0.0))
                return false;
            *residual = std::fabs(F);
            *step = F * T / D;
            return true;
        }
        if (kind != row_kind::charge_balance && kind != row_kind::alkalinity)
            return false;
        // G = sum w m (- target), solved for the owner's molality along its column.
        const std::vector<double> &w = kind == row_kind::charge_balance ? cbcharge : alkweight;
        double G = kind == row_kind::alkalinity ? -alktarget : 0.0, scale = std::fabs(G);
        for (int j = 0; j < n; ++j) {
            if (w[std::size_t(j)] != 0.0) {
                const double v = w[std::size_t(j)] * mu[std::size_t(j)];
                G += v;
                scale = std::max(scale, std::fabs(v));
            }
        }
        double dG = 0.0; // dG/d(ln m_b)
        for (const auto &[j, sens] : reduced.column(kb)) {
            if (w[std::size_t(j)] != 0.0)
                dG += w[std::size_t(j)] * mu[std::size_t(j)] * sens;
        }
        if (!(scale > 0.0) || dG == 0.0 || !std::isfinite(G) || !std::isfinite(dG))
            return false;
        *residual = std::fabs(G) / scale;
        // Newton in the molality of b; a molality that would turn negative is cut.
        const double mb = mu[std::size_t(b)];
        const double mNew = mb - G / (dG / mb);
        *step = mNew > 0.0 ? std::log(mb / mNew) : ctrl->csdxbound;
        return true;
    };

    std::vector<double> d;
    double Iprev = -1.0;
    startSweeps = 0;
    for (int round = 0; round < maxRounds; ++round) {
        // Coefficients of the current molalities, then every secondary species from the
        // constant rows at those coefficients.
        lastBlock = prop.ionic_strength_correction_driver(ctrl.get(), mdl.get(), conc.get(), dhref.get());
        build_equations(lastBlock.get(), true);
        reduced.project(eqn);
        reduced.expand(nullptr, 0.0, d);
        for (int j = 0; j < n; ++j) {
            if (reduced.basis_position(j) < 0 && std::isfinite(d[std::size_t(j)]))
                u[std::size_t(j)] = conc->lnmolality[std::size_t(j)] - d[std::size_t(j)];
        }
        store();
        refresh();
        const double I = lastBlock->ionicstrength;
        if (Iprev >= 0.0 && std::fabs(I - Iprev) <= settledI * std::max(I, 1e-12))
            break;
        Iprev = I;

        for (int sweep = 0; sweep < maxSweeps; ++sweep) {
            ++startSweeps;
            double worst = 0.0;
            for (std::size_t k = 0; k < rows.size(); ++k) {
                double step = 0.0, residual = 0.0;
                if (!rowStep(k, &step, &residual))
                    continue;
                worst = std::max(worst, residual);
                step = std::clamp(step, -ctrl->csdxbound, ctrl->csdxbound);
                // m of a species with a small whole sensitivity follows by products.
                const double f = std::exp(-step);
                for (const auto &[j, sens] : reduced.column(reduced.basis_position(rowOwner[k]))) {
                    double &uj = u[std::size_t(j)];
                    double &mj = mu[std::size_t(j)];
                    uj -= sens * step;
                    if (sens == 1.0 && std::fabs(uj) < hugeLn)
                        mj *= f;
                    else if (sens == -1.0 && std::fabs(uj) < hugeLn)
                        mj /= f;
                    else
                        mj = expFinite(uj);
                }
            }
            if (worst < sweepTolerance)
                break;
        }
        store();
    }
    conc->molality_prev = conc->molality;
}
