/*
 * Completes a water's speciation result after a run: log K values go back to the batch's
 * reactions, and pH, element ppm, alkalinity, dissolved solids, other properties and Eh are stored
 * in the result. complete_speciation_result() drives the steps and their order matters, since
 * early steps read entries that a later one replaces. For a converged run it also converts
 * concentrations, swaps in a result with new reaction lists and computes saturation indices on it.
 * The origin of the Eh is chosen separately from its value, so a label and the number can rest on
 * the same choice.
 */
#include "result_completion.h"

#include "foundation/conversion.h"
#include "foundation/copy_struct.h"
#include "foundation/data_struct.h"
#include "foundation/eqn_functions.h"
#include "foundation/global.h"
#include "foundation/properties_water.h"
#include "saturation_indices.h"
#include "foundation/sbatch.h"
#include "foundation/sim_data.h"
#include "foundation/water_struct.h"

#include <cmath>
#include <utility>

namespace {

double input_pH(const one_water &w)
{
    // A pH entry is taken as it is; otherwise the pH is the negative logarithm of the hydrogen
    // molality, so 1e-7 gives 7. A molality of zero or less has no logarithm and yields 0.
    if (w.typeH == units_H::pH)
        return w.pHcomp;
    return w.Hmolal > 0.0 ? -std::log10(w.Hmolal) : 0.0;
}

// One zero entry per reaction, with its name and formula, in list order.
QList<one_waterResult_rxn *> fresh_entries(const QList<one_rxn *> &rxns)
{
    QList<one_waterResult_rxn *> out;
    for (const one_rxn *rxn : rxns) {
        // The entries are allocated here and belong to the result that takes the list.
        auto *e = new one_waterResult_rxn();
        e->name = rxn->name;
        e->formula = rxn->formula;
        out.append(e);
    }
    return out;
}

// Log K at the water's temperature: the k-th reaction in use takes the k-th entry.
void store_logK(sim_data *sd, const one_water_result *r)
{
    qsizetype k = 0;
    for (one_rxn *rxn : std::as_const(sd->rxnsAq)) {
        // Skipped reactions do not advance k. With A and C in use and B not, A takes entry 0, C
        // takes entry 1 and B keeps its old log K.
        if (!rxn->inuse)
            continue;
        // If the result has fewer entries than reactions in use, the remaining reactions keep the
        // log K they had.
        if (k < r->soln_aqrxns.size())
            rxn->eqk10 = r->soln_aqrxns.at(k)->eqk10;
        ++k;
    }
    if (sd->ctrlset && sd->ctrlset->redox && sd->rxnH2ORedox && r->soln_rxnH2O)
        sd->rxnH2ORedox->eqk10 = r->soln_rxnH2O->eqk10;
}

// Element totals in ppm by the same definition as the composition's (mg per kg of
// solution): the dissolved mass sum runs over the elements other than H and O.
void element_ppm(sbatch *batch, one_water *water, one_water_result *r, QList<QString> &notes)
{
    sim_data *sd = batch->sdata;
    cvt_concn totals;
    totals.density = water->densitymass;
    QList<one_waterResult_element *> listed;
    for (one_waterResult_element *e : std::as_const(r->soln_elem)) {
        if (e->element == sd->nameH || e->element == sd->nameO)
            continue;
        const int i = batch->find_idxBatch_element(e->element);
        // The index is tested first, because at(i) needs a valid one. An element skipped here
        // keeps its earlier ppm and adds nothing to the dissolved mass.
        if (i == tovu_not_found || !(sd->elements.at(i)->molwt > 0.0)) {
            notes.append("## result ppm: no molecular weight for element " + e->element + "; ppm not computed");
            continue;
        }
        // listed and the lists in totals grow together, so one index means the same element in all
        // of them.
        listed.append(e);
        totals.names.append(e->element);
        totals.molwt.append(sd->elements.at(i)->molwt);
        totals.molal.append(e->cmolal);
    }
    const QList<double> ppm = conversion().cvt_molal_to_ppm(&totals);
    double dissolved = 0.0;
    for (qsizetype i = 0; i < listed.size(); ++i) {
        listed.at(i)->cppm = ppm.value(i);
        dissolved += totals.molal.at(i) * totals.molwt.at(i);
    }
    // H and O need a second pass because their ppm divides by the finished dissolved sum plus 1000
    // g of water. With 35 g dissolved, 111.9 g of hydrogen gives 1e6 * 111.9 / 1035, about 108116
    // ppm.
    for (one_waterResult_element *e : std::as_const(r->soln_elem)) {
        if (e->element != sd->nameH && e->element != sd->nameO)
            continue;
        const int i = batch->find_idxBatch_element(e->element);
        if (i != tovu_not_found)
            e->cppm = 1e6 * e->cmolal * sd->elements.at(i)->molwt / (dissolved + 1000.0);
    }
}

double result_Eh(sbatch *batch, one_water *water, one_water_result *r)
{
    // The choice is left to result_Eh_origin(), so the value follows the same priority as the
    // origin's text. Without an origin the Eh is 0.
    const eh_origin from = result_Eh_origin(batch, water);
    switch (from.kind) {
    case eh_origin::imposed:
        return water->Ehimposed;
    case eh_origin::water_half:
    case eh_origin::couple:
        return eqn_functions().get_Eh_redoxRxnPair(batch, from.rxn, r, water->TC);
    case eh_origin::none:
        break;
    }
    return 0.0;
}

} // namespace

eh_origin result_Eh_origin(sbatch *batch, const one_water *water)
{
    eh_origin out;
    const sim_data *sd = batch ? batch->sdata : nullptr;
    if (!sd || !water)
        return out;
    // A redox pair held at the imposed Eh: that Eh, not the one of an O2(aq) molality the
    // run left free.
    const auto atEh = [](const one_elementComp *c) {
        return c && c->compoption == comp_redox && (c->typeeqn == eqn_nernst || c->typeeqn == eqn_nernst_h2o);
    };
    // The O2(aq) condition is looked at before the composition, and the first record that matches
    // ends the search.
    const one_elementComp *imposed = water->redox && atEh(water->redoxO2g) ? water->redoxO2g : nullptr;
    for (qsizetype i = 0; !imposed && i < water->composition.size(); ++i)
        if (atEh(water->composition.at(i)))
            imposed = water->composition.at(i);
    if (imposed) {
        out.kind = eh_origin::imposed;
        out.text = "imposed Eh (" + imposed->element + ")";
        return out;
    }

    if (water->redox && sd->rxnH2ORedox) {
        out.kind = eh_origin::water_half;
        out.rxn = sd->rxnH2ORedox;
        out.text = "O2(aq) condition";
        return out;
    }

    // The batch's first pair.
    const auto reaction = [sd](const QString &name) -> one_rxn * {
        for (one_rxn *rxn : sd->rxnsAq)
            if (rxn->name == name)
                return rxn;
        return nullptr;
    };
    // Only the first pair is tried. If its reaction is not among the aqueous ones, no origin is
    // set.
    const one_rxnRedox *pair = sd->redoxpairs.isEmpty() ? nullptr : sd->redoxpairs.first();
    if (one_rxn *rxn = pair ? reaction(pair->rxnname) : nullptr) {
        out.kind = eh_origin::couple;
        out.rxn = rxn;
        // Solutes named "Fe+3" and "Fe+2" give "Fe+3/Fe+2 couple"; with fewer than two names the
        // reaction's name is used.
        out.text = (pair->solutenames.size() >= 2 ? pair->solutenames.mid(0, 2).join('/') : pair->rxnname)
                   + " couple";
    }
    return out;
}

QList<QString> complete_speciation_result(sbatch *batch, sim_data *owner, one_water *water, dbreader *loader,
                                          bool converged)
{
    QList<QString> notes;
    if (!batch || !owner || !water || !water->results)
        return notes;
    one_water_result *r = water->results;
    sim_data *sd = batch->sdata;

    // Must run before fresh_reaction_lists(), which replaces the entries holding these log K
    // values. It also comes before result_Eh(), which hands on the same reactions.
    store_logK(sd, r);
    r->pH = input_pH(*water);
    element_ppm(batch, water, r, notes);
    show_molalities(r);
    water->pHspcn = r->resultpH;

    properties_water props;
    props.setup_properties(batch, loader);
    r->alkCarb = props.total_carbAlkalinity(water, r);
    r->tds = props.total_dissolvedSolid(batch, r);
    r->conduct = props.conductivity(r);
    r->dielectConst = props.dielectricConst(r);
    r->Eh = water->Ehimposed;
    r->resultEh = result_Eh(batch, water, r);

    // A run that did not converge keeps the values above but gets no converted concentrations, new
    // reaction lists or saturation indices.
    if (converged) {
        conversion().cvt_concn_waterResult(water, batch);
        fresh_reaction_lists(batch, owner, water);
        // Read water->results again here: the call above may have replaced the result, and r would
        // then point to the old one.
        get_saturation_indices(batch, water->results);
    }
    return notes;
}

void show_molalities(one_water_result *r)
{
    if (!r)
        return;
    for (one_waterResult_solute *s : std::as_const(r->soln_aq))
        s->cshow = s->cmolal;
    for (one_waterResult_solute *s : std::as_const(r->soln_gas))
        s->cshow = s->cmolal;
}

// The stored value is a mass fraction: 0.035 gives 35000 mg/kg.
double tds_mgkg(const one_water_result &r) { return r.tds * 1.0e6; }

void fresh_reaction_lists(sbatch *batch, sim_data *owner, one_water *water)
{
    sim_data *sd = batch ? batch->sdata : nullptr;
    // Without database access, or with a record missing, the water keeps its present result and
    // lists.
    if (!water || !water->results || !owner || !sd || !sd->ctrlset || !sd->ctrlset->dbaccess)
        return;
    // A copy without the reaction lists replaces the result; the owner frees the old one
    // with its entries.
    one_water_result *old = water->results;
    // Emptying the lists for the copy keeps their entries out of it. They are moved back
    // afterwards so that the old result still owns them when it is freed.
    auto aq = std::exchange(old->soln_aqrxns, {});
    auto gas = std::exchange(old->soln_gasrxns, {});
    auto solid = std::exchange(old->soln_solidrxns, {});
    one_water_result *fresh = copy_struct().copy_water_result(old);
    old->soln_aqrxns = std::move(aq);
    old->soln_gasrxns = std::move(gas);
    old->soln_solidrxns = std::move(solid);
    fresh->soln_aqrxns = fresh_entries(sd->rxnsAq);
    fresh->soln_gasrxns = fresh_entries(sd->rxnsGas);
    fresh->soln_solidrxns = fresh_entries(sd->rxnsSolid);
    owner->attach_result(water, fresh);
}
