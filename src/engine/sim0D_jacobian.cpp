// Residuals F and Jacobian J = dF/d(ln m) of one Newton pass. Rows: one per aqueous
// reaction (except those serving a redox pair), one per gas reaction, then the rows of
// the water's conditions in their order. The charge-balance and alkalinity rows replace
// the first row of a chosen condition. Activity coefficients are constant within a pass.
//
// The rows are built sparse, one entry per species they hold; an entry set twice keeps
// the later value, as a dense row would. sim0D_spcn_jacobianMatrix spreads them into
// the dense system for inspection; the iteration works on the sparse rows.

#include "sim0D.h"

#include "foundation/eqn_functions.h"
#include "foundation/data_struct.h"
#include "foundation/sim_data.h"
#include "foundation/water_struct.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double ln10 = 2.302585092994046;

// Largest |entry| of a row; non-numbers are ignored.
double rowMax(const pt0D_eqn_row &r)
{
    double g = 0.0;
    for (const auto &e : r.J) {
        const double a = std::fabs(e.second);
        if (a > g)
            g = a;
    }
    return g;
}

void dropBelow(pt0D_eqn_row &r, double t)
{
    r.J.erase(std::remove_if(r.J.begin(), r.J.end(), [t](const auto &e) { return std::fabs(e.second) < t; }),
              r.J.end());
}

// Scales a replacement row to largest entry 1 and trims it relative to that entry.
void scaleAndTrim(pt0D_eqn_row &r, bool trim, double trimValue)
{
    const double g = rowMax(r);
    const double h = 1.0 / g;
    for (auto &e : r.J)
        e.second *= h;
    r.F *= h;
    if (!trim)
        return;
    const double t = g * trimValue;
    dropBelow(r, t);
    if (std::fabs(r.F) < t)
        r.F = 0.0;
}

} // namespace

void sim0D::setup_charge_balance()
{
    cbidx = 0;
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

pt0D_eqn_row &sim0D::begin_row(int i, row_kind kind, int cond, int prefer)
{
    ++rowStamp;
    rowKind[std::size_t(i)] = kind;
    rowCond[std::size_t(i)] = cond;
    rowPrefer[std::size_t(i)] = prefer;
    // A constant row keeps the Jacobian of its first build; only F is new.
    frozenRow = !rowFrozen.empty() && rowFrozen[std::size_t(i)];
    pt0D_eqn_row &r = eqn[std::size_t(i)];
    if (!frozenRow)
        r.J.clear();
    r.F = 0.0;
    return r;
}

void sim0D::set_entry(pt0D_eqn_row &r, int j, double v)
{
    if (frozenRow)
        return;
    if (markStamp[std::size_t(j)] == rowStamp) {
        r.J[std::size_t(markPos[std::size_t(j)])].second = v;
        return;
    }
    markStamp[std::size_t(j)] = rowStamp;
    markPos[std::size_t(j)] = int(r.J.size());
    r.J.push_back({j, v});
}

void sim0D::add_reaction_row(pt0D_eqn_row &r, const pt0D_rxn &rxn, double lnK, const pt0D_rxn_DH *block,
                             pt0D_rxn_property *prop)
{
    double F = -lnK;
    for (const auto &[j, nu] : rxn.stoich)
        F += nu * (block->lngamma[std::size_t(j)] + conc->lnmolality[std::size_t(j)]);
    // One entry per species: the coefficients are listed once each.
    if (!frozenRow)
        r.J.assign(rxn.stoich.begin(), rxn.stoich.end());
    r.F = F;
    if (prop)
        prop->lnQK = F;
}

void sim0D::add_nernst_row(pt0D_eqn_row &r, const pt0D_rxn &rxn, const pt0D_rxn_property &prop,
                           const pt0D_rxn_DH *block)
{
    // sum nu ln a = ln Q at the imposed Eh, by the shared Eh function.
    const double lnQ = eqn_functions::lnQ_fromEh(prop.logK, wset->Ehimposed, rxn.ne, wset->TC);
    add_reaction_row(r, rxn, 0.0, block, nullptr);
    r.F -= lnQ;
}

void sim0D::add_mass_balance_row(pt0D_eqn_row &r, const pt0D_water_set &set, bool distinct)
{
    double T = 0.0;
    for (int k = 0; k < set.nterms; ++k) {
        const int j = set.termidx[std::size_t(k)];
        if (j >= 0)
            T += set.termcoef[std::size_t(k)] * conc->molality[std::size_t(j)];
    }
    if (!frozenRow) {
        r.J.reserve(std::size_t(set.nterms));
        // Terms of distinct species are entries as they come; a species named twice
        // keeps its later value.
        for (int k = 0; k < set.nterms; ++k) {
            const int j = set.termidx[std::size_t(k)];
            if (j < 0)
                continue;
            const double v = set.termcoef[std::size_t(k)] * conc->molality[std::size_t(j)] / T;
            if (distinct)
                r.J.push_back({j, v});
            else
                set_entry(r, j, v);
        }
    }
    r.F = std::log(T) - std::log(set.value);
}

// Where the next row of a build goes, and whether the build writes every row or only
// the constant ones.
struct sim0D::row_cursor
{
    int row = 0;
    int n = 0;
    bool constantOnly = false;
    const std::vector<char> &frozen; // the constant rows once factorised, empty before

    // The next row number, or -1 once the rows run past the unknowns (still counted).
    int next() { return row < n ? row++ : (++row, -1); }
    // Whether row i is built: every row, or with constantOnly the constant ones.
    bool wanted(int i) const { return i >= 0 && (!constantOnly || (!frozen.empty() && frozen[std::size_t(i)])); }
};

int sim0D::build_equations(const pt0D_rxn_DH *block, bool constantOnly)
{
    // Sizes and packed terms of the rows, once per run.
    if (!eqnReady)
        prepare_equations();
    row_cursor c{0, mdl->nspecies, constantOnly, rowFrozen};
    // Mass action of the aqueous and gas reactions.
    build_reaction_rows(c, block);
    // The rows of the water's conditions, in their order.
    build_condition_rows(c, block);
    eqnRows = c.row;
    report_row_count(c.row);
    // Charge balance, then alkalinity, in place of the first row of their condition.
    if (water->chargebalance && !constantOnly)
        build_weighted_row(replaced_row(cbidx), row_kind::charge_balance, cbidx, cbcharge, 0.0, ctrl->cscbtrimflag,
                           ctrl->cscbtrim);
    if (water->alkSet && !constantOnly)
        build_weighted_row(replaced_row(alkidx), row_kind::alkalinity, alkidx, alkweight, -alktarget,
                           ctrl->csalktrimflag, ctrl->csalktrim);
    // Every row to largest entry 1, with the trim.
    scale_rows(c);
    return c.row != c.n ? 1 : 0;
}

void sim0D::prepare_equations()
{
    eqnReady = true;
    const std::size_t n = std::size_t(mdl->nspecies);
    eqn.assign(n, pt0D_eqn_row());
    rowKind.assign(n, row_kind::none);
    rowCond.assign(n, -1);
    rowPrefer.assign(n, -1);
    markStamp.assign(n, 0);
    markPos.assign(n, 0);
    rowScale.assign(n, 1.0);
    // Whether each balance names no species twice.
    mark_distinct_balances();
    // The mass-action rows' terms, packed in row order.
    pack_reaction_rows();
}

void sim0D::mark_distinct_balances()
{
    setDistinct.assign(wset->sets.size(), 1);
    for (std::size_t k = 0; k < wset->sets.size(); ++k) {
        ++rowStamp;
        for (int j : wset->sets[k].termidx) {
            if (j < 0)
                continue;
            if (markStamp[std::size_t(j)] == rowStamp)
                setDistinct[k] = 0;
            markStamp[std::size_t(j)] = rowStamp;
        }
    }
}

void sim0D::pack_reaction_rows()
{
    // A pass reads the packed terms, not the reaction records.
    packedTerms.clear();
    packedRows.clear();
    pt0D_results &res = *mdl->results;
    auto pack = [&](const pt0D_rxn &rxn, pt0D_rxn_property &prop, int prefer) {
        packedRows.push_back({&rxn, &prop, prefer, packedTerms.size(), 0});
        packedTerms.insert(packedTerms.end(), rxn.stoich.begin(), rxn.stoich.end());
        packedRows.back().end = packedTerms.size();
    };
    for (std::size_t r = 0; r < mdl->rxnsfast.size(); ++r) {
        if (!mdl->rxnsfast[r].rdxused)
            pack(mdl->rxnsfast[r], res.rxnsfast_property[r], formed[r]);
    }
    for (std::size_t r = 0; r < mdl->rxnsgas.size(); ++r)
        pack(mdl->rxnsgas[r], res.rxnsgas_property[r], formed[mdl->rxnsfast.size() + r]);
}

void sim0D::build_reaction_rows(row_cursor &c, const pt0D_rxn_DH *block)
{
    for (const packed_row &p : packedRows) {
        const int i = c.next();
        if (!c.wanted(i))
            continue;
        if (!rowFrozen.empty() && rowFrozen[std::size_t(i)]) {
            // A constant row keeps its Jacobian: only the residual, from the packed terms.
            double F = -p.prop->lnK;
            for (std::size_t t = p.begin; t < p.end; ++t) {
                const auto [j, nu] = packedTerms[t];
                F += nu * (block->lngamma[std::size_t(j)] + conc->lnmolality[std::size_t(j)]);
            }
            eqn[std::size_t(i)].F = F;
            p.prop->lnQK = F;
        } else {
            add_reaction_row(begin_row(i, row_kind::reaction, -1, p.prefer), *p.rxn, p.prop->lnK, block, p.prop);
        }
    }
}

void sim0D::build_condition_rows(row_cursor &c, const pt0D_rxn_DH *block)
{
    // Each condition's first row is kept for the replacement rows.
    condRow.assign(wset->sets.size(), -1);
    for (std::size_t k = 0; k < wset->sets.size(); ++k)
        build_condition_row(c, k, block);
}

int sim0D::take_row(row_cursor &c, std::size_t k)
{
    const int i = c.next();
    if (condRow[k] < 0 && i >= 0)
        condRow[k] = i;
    return i;
}

void sim0D::build_condition_row(row_cursor &c, std::size_t k, const pt0D_rxn_DH *block)
{
    const pt0D_water_set &set = wset->sets[k];
    if (set.swap && set.swapkind == comp_redox) {
        build_redox_rows(c, k, block);
        return;
    }
    if (set.swap && set.swapkind != comp_solid && set.swapkind != comp_gas) {
        qDebug() << "S0: #### water set" << k << ", swap of unknown kind" << set.swapkind;
        return;
    }
    const int i = take_row(c, k);
    if (!c.wanted(i))
        return;
    const int cond = int(k);
    const int iH = ctrl->idxH;
    if (set.swap && set.swapkind == comp_solid) {
        // Saturation with the solid: the swap reaction's mass action.
        const std::size_t s = std::size_t(std::max(set.swapidx, 0));
        pt0D_rxn_property &prop = mdl->results->rxnsslow_property[s];
        add_reaction_row(begin_row(i, row_kind::fixed, cond, formed[swap_formed(s)]), mdl->rxnsslow[s], prop.lnK,
                         block, &prop);
    } else if (set.swap) {
        // The gas at its fugacity.
        pt0D_eqn_row &r = begin_row(i, row_kind::fixed, cond, -1);
        const int g = set.termidx[0];
        r.F = conc->lnmolality[std::size_t(g)] - std::log(set.value);
        set_entry(r, g, 1.0);
    } else if (set.fixedpH) {
        pt0D_eqn_row &r = begin_row(i, row_kind::fixed, cond, iH);
        r.F = block->lngamma[std::size_t(iH)] + conc->lnmolality[std::size_t(iH)] + set.pHcomp * ln10;
        set_entry(r, iH, 1.0);
    } else if (set.fixedH) {
        pt0D_eqn_row &r = begin_row(i, row_kind::fixed, cond, iH);
        r.F = conc->lnmolality[std::size_t(iH)] - std::log(set.Hmolal);
        set_entry(r, iH, 1.0);
    } else {
        add_mass_balance_row(begin_row(i, row_kind::mass_balance, cond, -1), set, setDistinct[k]);
    }
}

void sim0D::build_redox_rows(row_cursor &c, std::size_t k, const pt0D_rxn_DH *block)
{
    const pt0D_water_set &set = wset->sets[k];
    const int cond = int(k);
    const std::size_t s = std::size_t(std::max(set.swapidx, 0));
    // The element's mass balance, in the row the couple's aqueous reaction gives up.
    if (set.found) {
        const int i = take_row(c, k);
        if (c.wanted(i))
            add_mass_balance_row(begin_row(i, row_kind::mass_balance, cond, -1), set, setDistinct[k]);
    }
    if (set.typeeqn == eqn_nernst || set.typeeqn == eqn_nernst_h2o) {
        // The couple at the imposed Eh.
        const int i = take_row(c, k);
        if (c.wanted(i))
            add_nernst_row(begin_row(i, row_kind::fixed, cond, formed[swap_formed(s)]), mdl->rxnsslow[s],
                           mdl->results->rxnsslow_property[s], block);
    } else if (set.typeeqn == eqn_solutes_ratio) {
        // The pair's two solutes at their ratio.
        const int i = take_row(c, k);
        if (c.wanted(i)) {
            pt0D_eqn_row &r = begin_row(i, row_kind::fixed, cond, -1);
            const int p1 = set.pair1idx, p2 = set.pair2idx;
            r.F = std::log(set.solratio) - conc->lnmolality[std::size_t(p1)] + conc->lnmolality[std::size_t(p2)];
            set_entry(r, p1, -1.0);
            set_entry(r, p2, 1.0);
        }
    } else {
        qDebug() << "S0: #### water set" << k << ", undefined redox equation" << set.typeeqn;
    }
}

std::size_t sim0D::swap_formed(std::size_t s) const
{
    return mdl->rxnsfast.size() + mdl->rxnsgas.size() + s;
}

void sim0D::report_row_count(int rows)
{
    const int n = mdl->nspecies;
    if (mdl->iterations <= 1 && rows != n && !rowCountReported) {
        qDebug() << "##########  Jacobian rows: " << rows << " != solutes.size() " << n;
        rowCountReported = true;
    }
}

int sim0D::replaced_row(int cond) const
{
    if (cond < 0 || cond >= int(condRow.size()))
        return -1;
    return condRow[std::size_t(cond)];
}

void sim0D::build_weighted_row(int i, row_kind kind, int cond, const std::vector<double> &weight, double start,
                               bool trim, double trimValue)
{
    if (i < 0)
        return;
    // F = start + sum w m over the species of a non-zero weight; J = w m.
    pt0D_eqn_row &r = begin_row(i, kind, cond, -1);
    r.F = start;
    const int n = mdl->nspecies;
    for (int j = 0; j < n; ++j) {
        const double w = weight[std::size_t(j)];
        if (w != 0.0) {
            const double v = w * conc->molality[std::size_t(j)];
            r.F += v;
            if (!frozenRow)
                r.J.push_back({j, v}); // one entry per species
        }
    }
    scaleAndTrim(r, trim, trimValue);
}

void sim0D::scale_rows(const row_cursor &c)
{
    // The trim drops entries below csjtrim before scaling; a constant row keeps the
    // scale of its first build.
    const int rows = std::min(c.row, c.n);
    const bool constantOnly = c.constantOnly;
    for (int i = 0; i < rows; ++i) {
        pt0D_eqn_row &r = eqn[std::size_t(i)];
        if (!rowFrozen.empty() && rowFrozen[std::size_t(i)]) {
            r.F *= rowScale[std::size_t(i)];
            continue;
        }
        if (constantOnly)
            continue;
        const double h = 1.0 / rowMax(r);
        rowScale[std::size_t(i)] = h;
        for (auto &e : r.J)
            e.second *= h;
        r.F *= h;
        if (ctrl->csjtrimflag)
            dropBelow(r, h * ctrl->csjtrim);
    }
}

bool sim0D::row_is_constant(int i) const
{
    switch (rowKind[std::size_t(i)]) {
    case row_kind::reaction:
    case row_kind::fixed:
        return true;
    case row_kind::mass_balance: {
        // A balance over one species is ln m + ln c - ln(value): linear in ln m.
        const pt0D_water_set &set = wset->sets[std::size_t(rowCond[std::size_t(i)])];
        int only = -1;
        for (int j : set.termidx) {
            if (j < 0 || j == only)
                continue;
            if (only >= 0)
                return false;
            only = j;
        }
        return true;
    }
    default:
        return false;
    }
}

int sim0D::sim0D_spcn_jacobianMatrix(const pt0D_rxn_DH *block)
{
    const int status = build_equations(block);
    const int n = mdl->nspecies;
    if (!fullmat || fullmat->n != n)
        fullmat = std::make_unique<pt0D_numeric_mat>(n);
    pt0D_numeric_mat &M = *fullmat;
    std::fill(M.storage.begin(), M.storage.end(), 0.0);
    for (int i = 0; i < n; ++i) {
        M.colorder[std::size_t(i)] = i;
        const pt0D_eqn_row &r = eqn[std::size_t(i)];
        M.rhs[std::size_t(i)] = r.F;
        double *J = M.jac[std::size_t(i)];
        // An empty row scaled by 1/0 is all non-numbers.
        if (i >= eqnRows || r.J.empty()) {
            std::fill(J, J + n, std::numeric_limits<double>::quiet_NaN());
            continue;
        }
        for (const auto &[j, v] : r.J)
            J[j] = v;
    }
    return status;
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
            const int j = speciesByName.value(so.solute, tovu_not_found);
            if (j >= 0)
                s += so.charge * gamma[std::size_t(j)] * molality[std::size_t(j)] * so.stoich;
        }
        e.chargesumprev = mdl->iterations <= 1 ? s : e.chargesum;
        e.chargesum = s;
    }
}
