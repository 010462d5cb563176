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

// The working state of the start: the ln molalities u being improved, m = e^u kept up
// to date with them (most updates are a product), and the balances of the reduced rows
// with each term's sensitivity to the row's owner, which hold for the whole start.
struct sim0D::start_point
{
    struct balance_term
    {
        int j;
        double coef;
        double sens;
    };

    sim0D &e;
    const int n;
    const double lnMin, lnMax;
    const std::vector<int> &rows; // the reduced rows
    std::vector<double> u;
    std::vector<double> mu;
    std::vector<balance_term> terms;
    std::vector<std::size_t> termStart; // terms of reduced row k: termStart[k] to termStart[k + 1]
    std::vector<double> lnTarget;       // ln of each balance's target
    std::vector<double> d;              // the secondary step of the constant rows

    explicit start_point(sim0D &engine)
        : e(engine), n(engine.mdl->nspecies), lnMin(std::log(engine.ctrl->csolvcmin)),
          lnMax(std::log(engine.ctrl->csolvcmax)), rows(engine.reduced.variable_rows()),
          u(engine.conc->lnmolality), mu(static_cast<std::size_t>(n))
    {
    }

    // The mass balance of reduced row k with a positive target, or null.
    const pt0D_water_set *balance(std::size_t k) const
    {
        const int i = rows[k];
        if (e.rowOwner[k] < 0 || e.rowKind[std::size_t(i)] != row_kind::mass_balance)
            return nullptr;
        const pt0D_water_set &set = e.wset->sets[std::size_t(e.rowCond[std::size_t(i)])];
        return set.value > 0.0 ? &set : nullptr;
    }

    // Each basis species a balance starts from takes the element's whole total.
    void seed_from_totals()
    {
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const pt0D_water_set *set = balance(k);
            if (!set)
                continue;
            double c = 0.0;
            for (int t = 0; t < set->nterms; ++t) {
                if (set->termidx[std::size_t(t)] == e.rowOwner[k])
                    c = set->termcoef[std::size_t(t)];
            }
            if (c > 0.0)
                u[std::size_t(e.rowOwner[k])] = std::log(set->value / c);
        }
    }

    // The terms of every balance with their sensitivity to the owner, and ln of its target.
    void collect_balance_terms()
    {
        termStart.assign(rows.size() + 1, 0);
        lnTarget.assign(rows.size(), 0.0);
        for (std::size_t k = 0; k < rows.size(); ++k) {
            termStart[k] = terms.size();
            const pt0D_water_set *set = balance(k);
            if (!set)
                continue;
            const int kb = e.reduced.basis_position(e.rowOwner[k]);
            for (int t = 0; t < set->nterms; ++t) {
                const int j = set->termidx[std::size_t(t)];
                if (j >= 0)
                    terms.push_back({j, set->termcoef[std::size_t(t)], e.reduced.sensitivity(j, kb)});
            }
            lnTarget[k] = std::log(set->value);
        }
        termStart[rows.size()] = terms.size();
    }

    // u into the concentrations, clipped to the bounds when the run clips.
    void store()
    {
        for (int j = 0; j < n; ++j) {
            double lnm = u[std::size_t(j)];
            if (e.ctrl->csolvclip)
                lnm = std::clamp(lnm, lnMin, lnMax);
            e.conc->lnmolality[std::size_t(j)] = lnm;
            e.conc->molality[std::size_t(j)] = std::exp(lnm);
        }
    }

    // mu from u right after store(): the stored molality is e^u wherever u needed no clip.
    void refresh()
    {
        for (int j = 0; j < n; ++j) {
            const double uj = u[std::size_t(j)];
            mu[std::size_t(j)] = e.conc->lnmolality[std::size_t(j)] == uj && uj >= -745.0 && uj <= hugeLn
                                     ? e.conc->molality[std::size_t(j)]
                                     : expFinite(uj);
        }
    }

    // Every secondary species from the constant rows at the coefficients of block.
    void follow_secondaries(const pt0D_rxn_DH *block)
    {
        e.build_equations(block, true);
        e.reduced.project(e.eqn);
        e.reduced.expand(nullptr, 0.0, d);
        for (int j = 0; j < n; ++j) {
            if (e.reduced.basis_position(j) < 0 && std::isfinite(d[std::size_t(j)]))
                u[std::size_t(j)] = e.conc->lnmolality[std::size_t(j)] - d[std::size_t(j)];
        }
        store();
        refresh();
    }

    // One correction of every owner by its own row; returns the largest residual.
    double sweep()
    {
        double worst = 0.0;
        for (std::size_t k = 0; k < rows.size(); ++k) {
            double step = 0.0, residual = 0.0;
            if (!row_step(k, &step, &residual))
                continue;
            worst = std::max(worst, residual);
            move_owner(k, std::clamp(step, -e.ctrl->csdxbound, e.ctrl->csdxbound));
        }
        return worst;
    }

    // The owner of row k moved by step in ln m, the species of its column with it; m of a
    // species with a small whole sensitivity follows by products.
    void move_owner(std::size_t k, double step)
    {
        const double f = std::exp(-step);
        for (const auto &[j, sens] : e.reduced.column(e.reduced.basis_position(e.rowOwner[k]))) {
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

    // The step of row k's owner in ln m and the row's residual; false when the row has
    // nothing to say.
    bool row_step(std::size_t k, double *step, double *residual) const
    {
        if (e.rowOwner[k] < 0)
            return false;
        if (balance(k))
            return balance_step(k, step, residual);
        const row_kind kind = e.rowKind[std::size_t(rows[k])];
        if (kind != row_kind::charge_balance && kind != row_kind::alkalinity)
            return false;
        return weighted_step(k, kind, step, residual);
    }

    // The step of a mass balance, ln T against ln(value) along the owner's column; T is
    // summed relative to its largest term when a term is too large for e^u (found on the
    // way, and then summed again).
    bool balance_step(std::size_t k, double *step, double *residual) const
    {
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

    // The step of a charge-balance or alkalinity row: G = sum w m (- target), solved for
    // the owner's molality along its column.
    bool weighted_step(std::size_t k, row_kind kind, double *step, double *residual) const
    {
        const int b = e.rowOwner[k];
        const int kb = e.reduced.basis_position(b);
        const std::vector<double> &w = kind == row_kind::charge_balance ? e.cbcharge : e.alkweight;
        double G = kind == row_kind::alkalinity ? -e.alktarget : 0.0, scale = std::fabs(G);
        for (int j = 0; j < n; ++j) {
            if (w[std::size_t(j)] != 0.0) {
                const double v = w[std::size_t(j)] * mu[std::size_t(j)];
                G += v;
                scale = std::max(scale, std::fabs(v));
            }
        }
        double dG = 0.0; // dG/d(ln m_b)
        for (const auto &[j, sens] : e.reduced.column(kb)) {
            if (w[std::size_t(j)] != 0.0)
                dG += w[std::size_t(j)] * mu[std::size_t(j)] * sens;
        }
        if (!(scale > 0.0) || dG == 0.0 || !std::isfinite(G) || !std::isfinite(dG))
            return false;
        *residual = std::fabs(G) / scale;
        // Newton in the molality of b; a molality that would turn negative is cut.
        const double mb = mu[std::size_t(b)];
        const double mNew = mb - G / (dG / mb);
        *step = mNew > 0.0 ? std::log(mb / mNew) : e.ctrl->csdxbound;
        return true;
    }
};

void sim0D::start_values(sim_rxn_prop &prop)
{
    start_point sp(*this);
    // Each basis species a mass balance starts from takes the element's whole total.
    sp.seed_from_totals();
    sp.store();
    // The terms of each balance with their sensitivity to its owner, and ln of its target.
    sp.collect_balance_terms();

    double Iprev = -1.0;
    startSweeps = 0;
    for (int round = 0; round < maxRounds; ++round) {
        // Coefficients of the current molalities; every secondary species follows from
        // the constant rows at those coefficients.
        lastBlock = prop.ionic_strength_correction_driver(ctrl.get(), mdl.get(), conc.get(), dhref.get());
        sp.follow_secondaries(lastBlock.get());
        // The coefficients have settled once the ionic strength no longer moves.
        const double I = lastBlock->ionicstrength;
        if (Iprev >= 0.0 && std::fabs(I - Iprev) <= settledI * std::max(I, 1e-12))
            break;
        Iprev = I;
        // Sweeps over the basis species, each corrected by its own row, until the
        // residuals are small.
        for (int sweep = 0; sweep < maxSweeps; ++sweep) {
            ++startSweeps;
            if (sp.sweep() < sweepTolerance)
                break;
        }
        sp.store();
    }
    conc->molality_prev = conc->molality;
}
