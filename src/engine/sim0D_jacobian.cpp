// Residuals F and Jacobian J = dF/d(ln m) of one Newton pass. Rows: one per aqueous
// reaction (except those serving a redox pair), one per gas reaction, then the rows of
// the water's conditions in their order. The charge-balance and alkalinity rows replace
// the first row of a chosen condition. Activity coefficients are constant within a pass.

#include "sim0D.h"

#include "eqn_functions.h"
#include "sim_data.h"
#include "water_struct.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Largest |entry| of the first n entries; non-numbers are ignored.
double rowMax(const double *row, int n)
{
    double g = 0.0;
    for (int j = 0; j < n; ++j) {
        const double a = std::fabs(row[j]);
        if (a > g)
            g = a;
    }
    return g;
}

void clearRow(double *row, int n, double &rhs)
{
    std::fill(row, row + n + 1, 0.0);
    rhs = 0.0;
}

// Scales a replacement row to largest entry 1 and trims it relative to that entry.
void scaleAndTrim(double *row, int n, double &rhs, bool trim, double trimValue)
{
    const double g = rowMax(row, n);
    const double h = 1.0 / g;
    for (int j = 0; j < n; ++j)
        row[j] *= h;
    rhs *= h;
    if (!trim)
        return;
    const double t = g * trimValue;
    for (int j = 0; j < n; ++j) {
        if (std::fabs(row[j]) < t)
            row[j] = 0.0;
    }
    if (std::fabs(rhs) < t)
        rhs = 0.0;
}

} // namespace

void sim0D::setup_charge_balance()
{
    cbidx = 0;
    const std::string solute = water->chargebalanceSolute.toStdString();
    // The element whose basis species is the balancing solute.
    QString element;
    for (const one_element *e : sdata->elements) {
        if (e->basis == water->chargebalanceSolute) {
            element = e->symbol;
            break;
        }
    }
    if (element.isEmpty())
        element = water->chargebalanceElement;
    const std::string el = element.toStdString();
    for (int k = 0; k < int(wset->sets.size()); ++k) {
        if (wset->sets[std::size_t(k)].element == el) {
            cbidx = k;
            break;
        }
    }
    cbcharge.resize(std::size_t(mdl->nspecies));
    for (int j = 0; j < mdl->nspecies; ++j)
        cbcharge[std::size_t(j)] = mdl->solutes[std::size_t(j)].charge;
}

void sim0D::setup_alkalinity()
{
    alktarget = water->alkmeq;
    alkidx = 0;
    const std::string el = water->alkElem.isEmpty() ? sdata->nameH.toStdString() : water->alkElem.toStdString();
    for (int k = 0; k < int(wset->sets.size()); ++k) {
        if (wset->sets[std::size_t(k)].element == el) {
            alkidx = k;
            break;
        }
    }
    alkweight.assign(std::size_t(mdl->nspecies), 0.0);
    for (int k = 0; k < water->alkSolutes.size(); ++k) {
        const std::string name = water->alkSolutes[k].toStdString();
        for (int j = 0; j < mdl->nspecies; ++j) {
            if (mdl->solutes[std::size_t(j)].name == name) {
                alkweight[std::size_t(j)] = water->alkCoeffs.value(k);
                break;
            }
        }
    }
}

void sim0D::add_reaction_row(int row, const pt0D_rxn &rxn, double lnK, const pt0D_rxn_DH *block,
                             pt0D_rxn_property *prop)
{
    double *J = nmat->jac[std::size_t(row)];
    double F = -lnK;
    for (const auto &[j, nu] : rxn.terms) {
        F += nu * (block->lngamma[std::size_t(j)] + conc->lnmolality[std::size_t(j)]);
        J[j] = nu;
    }
    nmat->rhs[std::size_t(row)] = F;
    if (prop)
        prop->lnQK = F;
}

void sim0D::add_nernst_row(int row, const pt0D_rxn &rxn, const pt0D_rxn_property &prop,
                           const pt0D_rxn_DH *block)
{
    // sum nu ln a = ln Q at the imposed Eh, by the shared Eh function.
    const double lnQ = eqn_functions::lnQ_fromEh(prop.logK, wset->Ehimposed, rxn.ne, wset->TC);
    add_reaction_row(row, rxn, 0.0, block, nullptr);
    nmat->rhs[std::size_t(row)] -= lnQ;
}

void sim0D::add_mass_balance_row(int row, const pt0D_water_set &set)
{
    double *J = nmat->jac[std::size_t(row)];
    double T = 0.0;
    for (int k = 0; k < set.nterms; ++k) {
        const int j = set.termidx[std::size_t(k)];
        if (j >= 0)
            T += set.termcoef[std::size_t(k)] * conc->molality[std::size_t(j)];
    }
    for (int k = 0; k < set.nterms; ++k) {
        const int j = set.termidx[std::size_t(k)];
        if (j >= 0)
            J[j] = set.termcoef[std::size_t(k)] * conc->molality[std::size_t(j)] / T;
    }
    nmat->rhs[std::size_t(row)] = std::log(T) - std::log(set.value);
}

int sim0D::sim0D_spcn_jacobianMatrix(const pt0D_rxn_DH *block)
{
    const int n = mdl->nspecies;
    pt0D_numeric_mat &M = *nmat;
    M.n = n;
    std::fill(M.storage.begin(), M.storage.end(), 0.0);
    std::fill(M.rhs.begin(), M.rhs.end(), 0.0);
    for (int i = 0; i < n; ++i)
        M.colorder[std::size_t(i)] = i;

    pt0D_results &res = *mdl->results;
    int row = 0;
    bool overflow = false;
    auto next = [&]() {
        if (row >= n) {
            overflow = true;
            ++row;
            return -1;
        }
        return row++;
    };

    // Mass action of the aqueous and gas reactions.
    for (std::size_t r = 0; r < mdl->rxnsfast.size(); ++r) {
        if (mdl->rxnsfast[r].rdxused)
            continue;
        const int i = next();
        if (i >= 0)
            add_reaction_row(i, mdl->rxnsfast[r], res.rxnsfast_property[r].lnK, block, &res.rxnsfast_property[r]);
    }
    for (std::size_t r = 0; r < mdl->rxnsgas.size(); ++r) {
        const int i = next();
        if (i >= 0)
            add_reaction_row(i, mdl->rxnsgas[r], res.rxnsgas_property[r].lnK, block, &res.rxnsgas_property[r]);
    }

    // The conditions; each one's first row is kept for the replacement rows.
    condRow.assign(wset->sets.size(), -1);
    const int iH = ctrl->idxH;
    for (std::size_t k = 0; k < wset->sets.size(); ++k) {
        const pt0D_water_set &set = wset->sets[k];
        auto take = [&]() {
            const int i = next();
            if (condRow[k] < 0 && i >= 0)
                condRow[k] = i;
            return i;
        };
        if (set.swap && set.swapkind == 2) {
            const std::size_t s = std::size_t(set.swapidx);
            if (set.found) {
                const int i = take();
                if (i >= 0)
                    add_mass_balance_row(i, set);
            }
            if (set.typeeqn == 0 || set.typeeqn == 1) {
                const int i = take();
                if (i >= 0)
                    add_nernst_row(i, mdl->rxnsslow[s], res.rxnsslow_property[s], block);
            } else if (set.typeeqn == 2) {
                const int i = take();
                if (i >= 0) {
                    double *J = M.jac[std::size_t(i)];
                    const int p1 = set.pair1idx, p2 = set.pair2idx;
                    M.rhs[std::size_t(i)] = std::log(set.solratio) - conc->lnmolality[std::size_t(p1)] +
                                            conc->lnmolality[std::size_t(p2)];
                    J[p1] = -1.0;
                    J[p2] = 1.0;
                }
            } else {
                std::printf("**DBG** water set %d, undefined SWAP_REDOX stat option\n", int(k));
            }
        } else if (set.swap && set.swapkind == 1) {
            const int i = take();
            const std::size_t s = std::size_t(set.swapidx);
            if (i >= 0)
                add_reaction_row(i, mdl->rxnsslow[s], res.rxnsslow_property[s].lnK, block,
                                 &res.rxnsslow_property[s]);
        } else if (set.swap && set.swapkind == 3) {
            const int i = take();
            if (i >= 0) {
                const int g = set.termidx[0];
                M.rhs[std::size_t(i)] = conc->lnmolality[std::size_t(g)] - std::log(set.value);
                M.jac[std::size_t(i)][g] = 1.0;
            }
        } else if (set.swap) {
            std::printf("**DBG** water set idx %d, swap UNCHECKED\n", int(k));
        } else if (set.fixedpH) {
            const int i = take();
            if (i >= 0) {
                M.rhs[std::size_t(i)] = block->lngamma[std::size_t(iH)] + conc->lnmolality[std::size_t(iH)] +
                                        set.pHcomp * 2.302585092994046;
                M.jac[std::size_t(i)][iH] = 1.0;
            }
        } else if (set.fixedH) {
            const int i = take();
            if (i >= 0) {
                M.rhs[std::size_t(i)] = conc->lnmolality[std::size_t(iH)] - std::log(set.Hmolal);
                M.jac[std::size_t(i)][iH] = 1.0;
            }
        } else {
            const int i = take();
            if (i >= 0)
                add_mass_balance_row(i, set);
        }
    }

    const int rows = row;
    if (mdl->iterations == 1 && rows != n)
        qDebug() << "##########  Jacobian rows: " << rows << " != solutes.size() " << n;

    // Charge balance in place of the first row of its condition.
    if (water->chargebalance && cbidx >= 0 && cbidx < int(condRow.size()) && condRow[std::size_t(cbidx)] >= 0) {
        const int i = condRow[std::size_t(cbidx)];
        double *J = M.jac[std::size_t(i)];
        double &F = M.rhs[std::size_t(i)];
        clearRow(J, n, F);
        for (int j = 0; j < n; ++j) {
            const double z = cbcharge[std::size_t(j)];
            if (z != 0.0) {
                const double v = z * conc->molality[std::size_t(j)];
                F += v;
                J[j] = v;
            }
        }
        scaleAndTrim(J, n, F, ctrl->cscbtrimflag, ctrl->cscbtrim);
    }

    // Alkalinity in place of the first row of its condition.
    if (water->alkSet && alkidx >= 0 && alkidx < int(condRow.size()) && condRow[std::size_t(alkidx)] >= 0) {
        const int i = condRow[std::size_t(alkidx)];
        double *J = M.jac[std::size_t(i)];
        double &F = M.rhs[std::size_t(i)];
        clearRow(J, n, F);
        F = -alktarget;
        for (int j = 0; j < n; ++j) {
            const double w = alkweight[std::size_t(j)];
            if (w != 0.0) {
                const double v = w * conc->molality[std::size_t(j)];
                F += v;
                J[j] = v;
            }
        }
        scaleAndTrim(J, n, F, ctrl->csalktrimflag, ctrl->csalktrim);
    }

    // Every row to largest entry 1.
    for (int i = 0; i < n; ++i) {
        double *J = M.jac[std::size_t(i)];
        const double h = 1.0 / rowMax(J, n);
        for (int j = 0; j < n; ++j)
            J[j] *= h;
        M.rhs[std::size_t(i)] *= h;
        if (ctrl->csjtrimflag) {
            const double t = h * ctrl->csjtrim;
            for (int j = 0; j < n; ++j) {
                if (std::fabs(J[j]) < t)
                    J[j] = 0.0;
            }
        }
    }

    if (rows != n || overflow)
        return 1;
    return 0;
}

void sim0D::chargeBalance_system_check(one_chargeBalance_setup *setup, std::vector<double> gamma,
                                       std::vector<double> molality)
{
    if (!setup || setup->elements.isEmpty())
        return;
    for (one_chargeBalance_element &e : setup->elements) {
        if (e.element == sdata->nameO)
            continue;
        double s = 0.0;
        for (const one_chargeBalance_solute &so : e.solutes) {
            if (so.charge == 0.0)
                continue;
            const int j = speciesByName.value(so.solute, engine_not_found);
            if (j >= 0)
                s += so.charge * gamma[std::size_t(j)] * molality[std::size_t(j)] * so.stoich;
        }
        e.chargesumprev = mdl->iterations <= 1 ? s : e.chargesum;
        e.chargesum = s;
    }
}
