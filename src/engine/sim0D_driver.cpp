// The run: log K at the water temperature, the starting point, the damped
// Newton-Raphson passes on ln(molality) and the final quantities.
//
// Each pass solves J d = F on the reduced system (sim_reduced_step): the basis step
// comes from the small system of the mass balances, the secondary steps follow from
// the factors of the constant rows. A basis step longer than the step bound is
// shortened as a whole to the reset length; the secondary species follow it through
// the factors, so the mass-action rows hold to first order however short the step.

#include "sim0D.h"

#include "foundation/eqn_functions.h"
#include "foundation/sim_data.h"
#include "foundation/water_struct.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace {
constexpr double ln10 = 2.302585092994046;
}

sim0D::sim0D() = default;
sim0D::~sim0D() = default;

bool sim0D::fail(const QString &text)
{
    errors.append(text);
    runError = true;
    return true;
}

bool sim0D::driver(sim_data *batch, one_chargeBalance_setup *cb, one_water *w)
{
    sdata = batch;
    water = w;
    cbsetup = cb;
    errors.clear();
    runError = false;
    if (!sdata || !water)
        return fail(QStringLiteral("#### error : speciation model, no batch or no water to speciate"));
    transfer_data();
    setup_mat_solver();

    mdl->results->tcrecord = std::make_unique<pt0D_rxn_property>();
    mdl->results->tcrecord->TC = water->TC;
    sim_rxn_prop prop;

    // log K of every reaction at the water temperature; an unknown form gives NaN here
    // and an error text from the model check below.
    evaluate_log_k(prop);
    // Raw start values, 1e-6 molal and water 1; the starting point replaces them once
    // the equations are known to be solvable.
    raw_start_values();

    msolver.solverType = ctrl->matsolver;
    msolver.pivotTol = ctrl->pivottol;

    if (water->chargebalance)
        setup_charge_balance();
    if (water->alkSet)
        setup_alkalinity();
    check_model();
    if (water->chargebalance && water->alkSet && cbidx == alkidx)
        errors.append("#### error : charge balance and alkalinity are set on the same condition (" +
                      QString::fromStdString(wset->sets.empty() ? std::string()
                                                                : wset->sets[std::size_t(cbidx)].element) +
                      ")");

    // Any error found so far stops the run before the first pass.
    mdl->converged = false;
    mdl->iterations = 0;
    if (!errors.isEmpty()) {
        runError = true;
        lastBlock = prop.ionic_strength_correction_driver(ctrl.get(), mdl.get(), conc.get(), dhref.get());
    } else {
        run_passes(prop);
    }

    final_quantities();
    return runError || !errors.isEmpty() || !mdl->converged;
}

void sim0D::evaluate_log_k(sim_rxn_prop &prop)
{
    const double T = water->TC;
    auto evalK = [&](const pt0D_rxn &r, pt0D_rxn_property &p) {
        p.logK = prop.eqk_Log10(r, T);
        p.lnK = p.logK * ln10;
    };
    for (std::size_t r = 0; r < mdl->rxnsfast.size(); ++r)
        evalK(mdl->rxnsfast[r], mdl->results->rxnsfast_property[r]);
    for (std::size_t r = 0; r < mdl->rxnsgas.size(); ++r)
        evalK(mdl->rxnsgas[r], mdl->results->rxnsgas_property[r]);
    for (std::size_t r = 0; r < mdl->rxnsslow.size(); ++r) {
        pt0D_rxn_property &p = mdl->results->rxnsslow_property[r];
        evalK(mdl->rxnsslow[r], p);
        if (mdl->rxnsslow[r].carrierFolded)
            fold_carrier_log_k(mdl->rxnsslow[r], p, T);
    }
    if (sdata->ctrlset && sdata->ctrlset->redox && mdl->rxnH2O) {
        mdl->results->logKH2O = prop.eqk_Log10(*mdl->rxnH2O, T);
        mdl->results->lnKH2O = mdl->results->logKH2O * ln10;
    }
}

void sim0D::fold_carrier_log_k(const pt0D_rxn &s, pt0D_rxn_property &p, double T)
{
    const QString name = QString::fromStdString(s.name);
    if (s.o2gShift != 0.0) {
        bool ok = false;
        const double logKEh = eh_reaction_logK(T, &ok);
        if (!ok)
            errors.append("#### error : redox couple " + name +
                          " is written with O2(g), and the batch has no Eh reaction log K");
        p.logK = eqn_functions::fold_o2g_couple(s.o2gShift, p.logK, logKEh).logK;
    }
    if (s.o2aqShift != 0.0) {
        // Twice the water half reaction: 2 H2O = O2(aq) + 4 H+ + 4 e-.
        bool ok = false;
        const double logKW = eqn_functions::water_half_logK(sdata, T, &ok);
        if (!ok)
            errors.append("#### error : redox couple " + name + " is written with " + sdata->nameO2aq +
                          ", and the batch has no water half reaction log K");
        p.logK = eqn_functions::fold_o2g_couple(s.o2aqShift, p.logK, 2.0 * logKW).logK;
    }
    p.lnK = p.logK * ln10;
}

void sim0D::raw_start_values()
{
    setup_pt_rxn_C();
    const double lnStart = -13.815510557964274;
    std::fill(conc->molality.begin(), conc->molality.end(), 1e-6);
    std::fill(conc->lnmolality.begin(), conc->lnmolality.end(), lnStart);
    if (ctrl->idxH2O >= 0) {
        conc->molality[std::size_t(ctrl->idxH2O)] = 1.0;
        conc->lnmolality[std::size_t(ctrl->idxH2O)] = 0.0;
    }
    conc->molality_prev = conc->molality;
}

bool sim0D::analyse_equations()
{
    const int n = mdl->nspecies;
    std::vector<char> constant(std::size_t(n), 0);
    for (int i = 0; i < n; ++i)
        constant[std::size_t(i)] = row_is_constant(i) ? 1 : 0;

    // Species the variable rows start from stay in the basis: the basis species of the
    // element of a mass balance, the balancing solute of the charge balance, the
    // species of the condition the alkalinity replaces.
    std::vector<int> wanted(std::size_t(n), -1);
    std::vector<char> keep(std::size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        if (constant[std::size_t(i)] || rowCond[std::size_t(i)] < 0)
            continue;
        const pt0D_water_set &set = wset->sets[std::size_t(rowCond[std::size_t(i)])];
        const auto &terms = set.termidx;
        int b = -1;
        if (rowKind[std::size_t(i)] == row_kind::charge_balance)
            b = speciesByName.value(water->chargebalanceSolute, -1);
        if (b < 0 && set.index >= 0 && set.index < sdata->elements.size()) {
            const int basis = speciesByName.value(sdata->elements[set.index]->basis, -1);
            if (basis >= 0 && std::find(terms.begin(), terms.end(), basis) != terms.end())
                b = basis;
        }
        if (b < 0 && (set.fixedpH || set.fixedH))
            b = ctrl->idxH;
        if (b < 0) {
            auto first = std::find_if(terms.begin(), terms.end(), [](int j) { return j >= 0; });
            b = first != terms.end() ? *first : -1;
        }
        wanted[std::size_t(i)] = b;
        if (b >= 0)
            keep[std::size_t(b)] = 1;
    }
    if (!reduced.analyse(n, eqn, constant, keep, rowPrefer))
        return false;
    rowFrozen = constant;

    // Each reduced row starts from its wanted species, else from its largest basis entry.
    const std::vector<int> &rows = reduced.variable_rows();
    rowOwner.assign(rows.size(), -1);
    std::vector<char> owned(std::size_t(n), 0);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const int b = wanted[std::size_t(rows[k])];
        if (b >= 0 && reduced.basis_position(b) >= 0 && !owned[std::size_t(b)]) {
            rowOwner[k] = b;
            owned[std::size_t(b)] = 1;
        }
    }
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (rowOwner[k] >= 0)
            continue;
        double best = 0.0;
        for (const auto &[j, v] : eqn[std::size_t(rows[k])].J) {
            if (reduced.basis_position(j) >= 0 && !owned[std::size_t(j)] && std::fabs(v) > best) {
                best = std::fabs(v);
                rowOwner[k] = j;
            }
        }
        if (rowOwner[k] >= 0)
            owned[std::size_t(rowOwner[k])] = 1;
    }
    nmat->resize(int(rows.size()));
    return true;
}

double sim0D::apply_step(bool *nonFinite, std::vector<int> *held, std::vector<int> *pressing)
{
    const double lnMin = std::log(ctrl->csolvcmin);
    const double lnMax = std::log(ctrl->csolvcmax);
    double sum = 0.0;
    if (held)
        held->clear();
    if (pressing)
        pressing->clear();
    for (int i = 0; i < mdl->nspecies; ++i) {
        const double di = mdl->dx[std::size_t(i)];
        if (!std::isfinite(di)) {
            *nonFinite = true;
            continue;
        }
        double &lnm = conc->lnmolality[std::size_t(i)];
        double &m = conc->molality[std::size_t(i)];
        conc->molality_prev[std::size_t(i)] = m;
        // A species held at the lower bound whose step points further below is settled
        // there: its equilibrium molality is below the bound, and its step says nothing
        // about the convergence of the others.
        const bool atLower = ctrl->csolvclip && lnm <= lnMin;
        const bool atUpper = ctrl->csolvclip && lnm >= lnMax;
        if (atUpper && di < 0.0 && pressing)
            pressing->push_back(i);
        lnm -= di;
        m = std::exp(lnm);
        if (ctrl->csolvclip) {
            if (m > ctrl->csolvcmax) {
                m = ctrl->csolvcmax;
                lnm = lnMax;
            } else if (m < ctrl->csolvcmin) {
                m = ctrl->csolvcmin;
                lnm = lnMin;
            }
        }
        if (atLower && di > 0.0) {
            if (held)
                held->push_back(i);
            continue;
        }
        sum += std::fabs(di);
    }
    return sum;
}

void sim0D::run_passes(sim_rxn_prop &prop)
{
    // The structure of the equations: one row per unknown, the constant rows factorised.
    if (!structure_equations(prop))
        return;
    start_values(prop);

    bool nonFinite = false;
    int firstNonFinite = 0;
    for (;;) {
        ++mdl->iterations;
        // Activity coefficients, equations and the reduced system of the current molalities.
        lastBlock = prop.ionic_strength_correction_driver(ctrl.get(), mdl.get(), conc.get(), dhref.get());
        build_equations(lastBlock.get());
        reduced.reduce(eqn, *nmat);
        // The basis step from the reduced system.
        const bool solveFailed = msolver.driver(nmat.get());
        mdl->cvgerror = 0.0;
        if (solveFailed) {
            if (!msolver.error_msg().empty())
                qDebug() << "S0: ####" << QString::fromStdString(msolver.error_msg());
            fail(QStringLiteral("#### error : matrix solver error type 1"));
            break;
        }
        std::unique_ptr<double[]> dB(msolver.bvector());
        // The full step, the basis step shortened as a whole to the bound, applied.
        reduced.expand(dB.get(), basis_step_scale(dB.get()), mdl->dx);
        mdl->cvgerror = apply_step(&nonFinite, &belowBound, &aboveBound);
        if (nonFinite && firstNonFinite == 0)
            firstNonFinite = mdl->iterations;

        if (ctrl->csolvcvg > mdl->cvgerror)
            mdl->converged = true;
        if (nonFinite)
            mdl->converged = false;

        if (cbsetup && !cbsetup->elements.isEmpty())
            chargeBalance_system_check(cbsetup, lastBlock->gamma, conc->molality);

        // The pass after the csolvitmax-th is the last; one is always made.
        if (mdl->converged || mdl->iterations > ctrl->csolvitmax)
            break;
    }
    report_end_of_passes(firstNonFinite);
}

bool sim0D::structure_equations(sim_rxn_prop &prop)
{
    lastBlock = prop.ionic_strength_correction_driver(ctrl.get(), mdl.get(), conc.get(), dhref.get());
    const int n = mdl->nspecies;
    if (build_equations(lastBlock.get()) != 0) {
        mdl->iterations = 1;
        mdl->cvgerror = 0.0;
        errors.append(QStringLiteral("#### error : the reactions and conditions do not give one equation per "
                                     "unknown (%1 unknowns)")
                          .arg(n));
        fail(QStringLiteral("#### error : speciation model, Jacobian setup 1"));
        return false;
    }
    if (!analyse_equations()) {
        mdl->iterations = 1;
        mdl->cvgerror = 0.0;
        qDebug() << "S0: #### the equations of fixed species and mass action are not independent";
        fail(QStringLiteral("#### error : matrix solver error type 1"));
        return false;
    }
    return true;
}

double sim0D::basis_step_scale(const double *dB) const
{
    // A basis step beyond the bound is shortened as a whole to the reset length.
    double longest = 0.0;
    for (int k = 0; k < nmat->n; ++k) {
        if (std::isfinite(dB[std::size_t(k)]))
            longest = std::max(longest, std::fabs(dB[std::size_t(k)]));
    }
    return longest > ctrl->csdxbound ? std::fabs(ctrl->csdxreset) / longest : 1.0;
}

void sim0D::report_end_of_passes(int firstNonFinite)
{
    if (firstNonFinite > 0)
        errors.append(QStringLiteral("#### error : a Newton step was not a finite number on pass %1")
                          .arg(firstNonFinite));
    else if (!mdl->converged && !runError)
        errors.append(QStringLiteral("#### error : no convergence in %1 passes (sum of the last steps %2)")
                          .arg(mdl->iterations)
                          .arg(mdl->cvgerror, 0, 'g', 3));
    // A species the equations push past the upper bound cannot meet them: say which.
    if (!mdl->converged && !runError) {
        for (int i : aboveBound)
            errors.append(QStringLiteral("#### error : %1 is held at the upper molality bound %2; its equations "
                                         "ask for more")
                              .arg(QString::fromStdString(mdl->solutes[std::size_t(i)].name))
                              .arg(ctrl->csolvcmax));
    }
    if (mdl->converged) {
        for (int i : belowBound)
            qDebug() << "S0: species" << QString::fromStdString(mdl->solutes[std::size_t(i)].name)
                     << "held at the lower molality bound" << ctrl->csolvcmin << "; its equilibrium molality is below";
    } else {
        belowBound.clear();
    }
}

void sim0D::final_quantities()
{
    pt0D_results &res = *mdl->results;
    const int n = mdl->nspecies;
    double cb = 0.0;
    for (int j = 0; j < n; ++j) {
        const double z = mdl->solutes[std::size_t(j)].charge;
        if (z != 0.0)
            cb += z * conc->molality[std::size_t(j)];
    }
    res.chargebalance = cb;
    res.ionicstrength = lastBlock ? lastBlock->ionicstrength : 0.0;
    for (int j = 0; j < n; ++j) {
        pt0D_solutes_property &p = res.solutes_property[std::size_t(j)];
        p.molality = conc->molality[std::size_t(j)];
        p.gamma = lastBlock ? lastBlock->gamma[std::size_t(j)] : 1.0;
        p.activity = p.gamma * p.molality;
    }
    if (runError)
        mdl->cvgerror = 0.0;
}
