// The result record of a run: molalities, activities, log K and saturation of the
// reactions, pH and the element totals.

#include "sim0D.h"

#include "foundation/conversion.h"
#include "foundation/sim_data.h"
#include "foundation/water_struct.h"

#include <QDateTime>
#include <QDebug>

#include <cmath>
#include <vector>

// Copies the solver's state into a new record that the caller owns: the run's scalars first, then
// one entry for each reaction, species and element. Without a model or a water set the record
// comes back as constructed. Names, solver records and property blocks are matched by position
// alone, so the order in which the transfer filled them has to hold. The species loop also finds
// H+ for the pH, and the element totals come last because their molar values need the density
// taken at the start.
std::unique_ptr<one_water_result> sim0D::results()
{
    auto r = std::make_unique<one_water_result>();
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
    auto rxnEntry = [&](const QString &name, const pt0D_rxn_property &p, bool redoxUsed) {
        auto *e = new one_waterResult_rxn();
        e->name = name;
        e->eqk10 = p.logK;
        // A reaction marked rdxused reports 1 whatever its lnQK holds. For the others lnQK = 0
        // gives 1, and lnQK = 2.303 gives about 10.
        e->sat = redoxUsed ? 1.0 : std::exp(p.lnQK);
        return e;
    };
    for (std::size_t k = 0; k < mdl->rxnsfast.size(); ++k)
        r->soln_aqrxns.append(rxnEntry(fastNames[k], res.rxnsfast_property[k], mdl->rxnsfast[k].rdxused));
    for (std::size_t k = 0; k < mdl->rxnsgas.size(); ++k)
        r->soln_gasrxns.append(rxnEntry(gasNames[k], res.rxnsgas_property[k], false));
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
        e->solute = speciesText[std::size_t(j)].first;
        e->formula = speciesText[std::size_t(j)].second;
        e->cmolal = p.molality;
        e->gamma = p.gamma;
        // Position alone tells the two kinds apart: with 12 species and 2 gases naq is 10, so 0 to
        // 9 are solutes and 10 and 11 are gases.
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
        // With gamma 0.9 and molality 1e-7, aH is 9e-8 and the pH about 7.05.
        r->aH = p.gamma * p.molality;
        r->resultpH = -std::log10(r->aH);
    } else {
        qDebug() << "S0: #### H solute not in results solutes list";
    }

    // Element totals of the dissolved species; H and O are not totalled, and gas
    // fugacities are no amounts of matter.
    // Summed species by species; each total adds its species in species order.
    const int nel = mdl->nelements;
    std::vector<double> totals(std::size_t(nel), 0.0);
    for (int j = 0; j < naq; ++j) {
        const double m = res.solutes_property[std::size_t(j)].molality;
        for (const pt0D_chem_comp &c : mdl->solutes[std::size_t(j)].composition) {
            // Zero coefficients are skipped, not multiplied: 0 times an infinite molality would
            // make the total NaN.
            if (c.stoich != 0.0)
                totals[std::size_t(c.index)] += c.stoich * m;
        }
    }
    cvt_concn cv;
    cv.density = r->densitymass;
    for (int e = 0; e < nel; ++e) {
        const QString &sym = sdata->elements[e]->symbol; // the model's symbols are these, in UTF-8
        const bool counted = sym != sdata->nameH && sym != sdata->nameO;
        cv.names.append(sym);
        cv.molwt.append(mdl->elements[std::size_t(e)].molwt);
        // H and O keep their place with a 0, so that position e means the same element in cv,
        // totals and the model.
        cv.molal.append(counted ? totals[std::size_t(e)] : 0.0);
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
