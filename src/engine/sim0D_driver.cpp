// The run: log K at the water temperature, start values, the damped Newton-Raphson
// passes on ln(molality), the final quantities and the result record.

#include "sim0D.h"

#include "conversion.h"
#include "eqn_functions.h"
#include "sim_data.h"
#include "water_struct.h"

#include <QDateTime>
#include <QDebug>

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
    // 1, 2. Store the inputs and transfer them.
    sdata = batch;
    water = w;
    cbsetup = cb;
    errors.clear();
    runError = false;
    if (!sdata || !water)
        return fail(QStringLiteral("#### error : speciation model, no batch or no water to speciate"));
    transfer_data();
    setup_mat_solver();

    // 3. Temperature record and property evaluator.
    mdl->results->tcrecord = std::make_unique<pt0D_rxn_property>();
    mdl->results->tcrecord->TC = water->TC;
    sim_rxn_prop prop;

    // 4. log K of every reaction at the water temperature.
    const double T = water->TC;
    // An unknown form gives NaN here and an error text from the model check below.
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
        if (mdl->rxnsslow[r].o2gFolded) {
            bool ok = false;
            const double logKEh = eh_reaction_logK(T, &ok);
            if (!ok)
                errors.append("#### error : redox couple " + QString::fromStdString(mdl->rxnsslow[r].name) +
                              " is written with O2(g), and the batch has no Eh reaction log K");
            p.logK = eqn_functions::fold_o2g_couple(mdl->rxnsslow[r].o2gShift, p.logK, logKEh).logK;
            p.lnK = p.logK * ln10;
        }
    }
    if (sdata->ctrlset && sdata->ctrlset->redox && mdl->rxnH2O) {
        mdl->results->logKH2O = prop.eqk_Log10(*mdl->rxnH2O, T);
        mdl->results->lnKH2O = mdl->results->logKH2O * ln10;
    }

    // 5. Start values: 1e-6 molal, water 1.
    setup_pt_rxn_C();
    const double lnStart = -13.815510557964274;
    std::fill(conc->molality.begin(), conc->molality.end(), 1e-6);
    std::fill(conc->lnmolality.begin(), conc->lnmolality.end(), lnStart);
    if (ctrl->idxH2O >= 0) {
        conc->molality[std::size_t(ctrl->idxH2O)] = 1.0;
        conc->lnmolality[std::size_t(ctrl->idxH2O)] = 0.0;
    }
    conc->molality_prev = conc->molality;

    // 6. Linear solver.
    msolver.solverType = ctrl->matsolver;
    msolver.pivotTol = ctrl->pivottol;

    // 7. Charge balance and alkalinity.
    if (water->chargebalance)
        setup_charge_balance();
    if (water->alkSet)
        setup_alkalinity();
    check_model();
    if (water->chargebalance && water->alkSet && cbidx == alkidx)
        errors.append("#### error : charge balance and alkalinity are set on the same condition (" +
                      QString::fromStdString(wset->sets.empty() ? std::string() : wset->sets[std::size_t(cbidx)].element) +
                      ")");

    // 8, 9. The passes; any error found so far stops the run before the first one.
    mdl->converged = false;
    mdl->iterations = 0;
    if (!errors.isEmpty()) {
        runError = true;
        lastBlock = prop.ionic_strength_correction_driver(ctrl.get(), mdl.get(), conc.get(), dhref.get());
    } else {
        const double lnMin = std::log(ctrl->csolvcmin);
        const double lnMax = std::log(ctrl->csolvcmax);
        const int n = mdl->nspecies;
        bool nonFinite = false;
        for (;;) {
            ++mdl->iterations;
            lastBlock = prop.ionic_strength_correction_driver(ctrl.get(), mdl.get(), conc.get(), dhref.get());
            if (sim0D_spcn_jacobianMatrix(lastBlock.get()) != 0) {
                mdl->cvgerror = 0.0;
                errors.append(QStringLiteral("#### error : the reactions and conditions do not give one equation per "
                                             "unknown (%1 unknowns)")
                                  .arg(n));
                fail(QStringLiteral("#### error : speciation model, Jacobian setup 1"));
                break;
            }
            const bool solveFailed = msolver.driver(nmat.get());
            mdl->cvgerror = 0.0;
            if (solveFailed) {
                if (!msolver.error_msg().empty())
                    qDebug() << "S0: ####" << QString::fromStdString(msolver.error_msg());
                fail(QStringLiteral("#### error : matrix solver error type 1"));
                break;
            }
            std::unique_ptr<double[]> d(msolver.bvector());
            mdl->dx.assign(d.get(), d.get() + n);

            for (int i = 0; i < n; ++i) {
                double di = mdl->dx[std::size_t(i)];
                if (!std::isfinite(di)) {
                    nonFinite = true;
                    continue;
                }
                conc->molality_prev[std::size_t(i)] = conc->molality[std::size_t(i)];
                if (std::fabs(di) > ctrl->csdxbound) {
                    di = std::copysign(std::fabs(ctrl->csdxreset), di);
                    mdl->dx[std::size_t(i)] = di;
                }
                double &lnm = conc->lnmolality[std::size_t(i)];
                double &m = conc->molality[std::size_t(i)];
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
                mdl->cvgerror += std::fabs(di);
            }

            if (ctrl->csolvcvg > mdl->cvgerror)
                mdl->converged = true;
            if (nonFinite)
                mdl->converged = false;

            if (cbsetup && !cbsetup->elements.isEmpty())
                chargeBalance_system_check(cbsetup, lastBlock->gamma, conc->molality);

            if (mdl->converged || mdl->iterations > ctrl->csolvitmax)
                break;
        }
    }

    // 10. Final quantities, on every way out.
    final_quantities();

    // 11. Failure: an error or no convergence.
    return runError || !errors.isEmpty() || !mdl->converged;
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

one_water_result *sim0D::results()
{
    auto *r = new one_water_result();
    if (!mdl || !wset)
        return r;
    const pt0D_results &res = *mdl->results;
    const QDateTime now = QDateTime::currentDateTime();
    r->date_str = now.toString(Qt::ISODate);
    r->date_utc = now.toSecsSinceEpoch(); // 64-bit: a 32-bit stamp ends in 2038
    r->loops = mdl->iterations;
    r->converged = mdl->converged;
    r->cvgerror = mdl->cvgerror;
    r->TC = wset->TC;
    r->densitymass = res.density.empty() ? 0.0 : res.density[0];
    r->ionicstrength = res.ionicstrength;
    r->chargebalance = res.chargebalance;

    // Reactions: log K and saturation Q/K = exp(lnQK).
    auto rxnEntry = [&](const pt0D_rxn &x, const pt0D_rxn_property &p, bool redoxUsed) {
        auto *e = new one_waterResult_rxn();
        e->name = QString::fromStdString(x.name);
        e->eqk10 = p.logK;
        e->sat = redoxUsed ? 1.0 : std::exp(p.lnQK);
        return e;
    };
    for (std::size_t k = 0; k < mdl->rxnsfast.size(); ++k)
        r->soln_aqrxns.append(rxnEntry(mdl->rxnsfast[k], res.rxnsfast_property[k], mdl->rxnsfast[k].rdxused));
    for (std::size_t k = 0; k < mdl->rxnsgas.size(); ++k)
        r->soln_gasrxns.append(rxnEntry(mdl->rxnsgas[k], res.rxnsgas_property[k], false));
    if (sdata->ctrlset && sdata->ctrlset->redox) {
        r->soln_rxnH2O = new one_waterResult_rxn();
        r->soln_rxnH2O->eqk10 = res.logKH2O;
    }

    // Species.
    const int naq = mdl->nspecies - mdl->ngases;
    int iH = -1;
    const std::string Hplus = sdata->nameHplus.toStdString();
    for (int j = 0; j < mdl->nspecies; ++j) {
        const pt0D_solute &s = mdl->solutes[std::size_t(j)];
        const pt0D_solutes_property &p = res.solutes_property[std::size_t(j)];
        auto *e = new one_waterResult_solute();
        e->solute = QString::fromStdString(s.name);
        e->formula = QString::fromStdString(s.formula);
        e->cmolal = p.molality;
        e->gamma = p.gamma;
        if (j < naq) {
            e->activity = p.activity;
            if (s.name == Hplus)
                iH = j;
            r->soln_aq.append(e);
        } else {
            e->cMolar = p.molality * r->densitymass;
            r->soln_gas.append(e);
        }
    }
    if (iH >= 0) {
        const pt0D_solutes_property &p = res.solutes_property[std::size_t(iH)];
        r->aH = p.gamma * p.molality;
        r->resultpH = -std::log10(r->aH);
    } else {
        qDebug() << "S0: #### H solute not in results solutes list";
    }

    // Element totals of the dissolved species; H and O are not totalled, and gas
    // fugacities are no amounts of matter.
    cvt_concn cv;
    cv.density = r->densitymass;
    for (int e = 0; e < mdl->nelements; ++e) {
        const QString sym = QString::fromStdString(mdl->elements[std::size_t(e)].element);
        double total = 0.0;
        if (sym != sdata->nameH && sym != sdata->nameO) {
            for (int j = 0; j < naq; ++j) {
                const double a = mdl->solutes[std::size_t(j)].composition[std::size_t(e)].stoich;
                if (a != 0.0)
                    total += a * res.solutes_property[std::size_t(j)].molality;
            }
        }
        cv.names.append(sym);
        cv.molwt.append(mdl->elements[std::size_t(e)].molwt);
        cv.molal.append(total);
    }
    conversion cvt;
    const QList<double> molar = cvt.cvt_molal_to_Molar(&cv);
    for (int e = 0; e < mdl->nelements; ++e) {
        auto *x = new one_waterResult_element();
        x->element = cv.names[e];
        x->cmolal = cv.molal[e];
        x->cMolar = molar.value(e);
        r->soln_elem.append(x);
    }
    return r;
}
