#include "saturation_indices.h"

#include "foundation/data_struct.h"
#include "foundation/global.h"
#include "foundation/sbatch.h"
#include "foundation/sim_data.h"
#include "foundation/thermo_prop.h"
#include "foundation/water_struct.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

int find_idxResult_solute(const QString &name, const one_water_result *result)
{
    if (!result)
        return tovu_not_found;
    for (qsizetype i = 0; i < result->soln_aq.size(); ++i)
        if (result->soln_aq.at(i)->solute == name)
            return int(i);
    return tovu_not_found;
}

namespace {

// log10 K of a batch reaction at T; a reaction without log K data gives 0, as an
// unknown equation form does.
double logK_at(thermo_prop &thermo, one_rxn *rxn, double T)
{
    return rxn->eqk ? thermo.eqk_Log10(rxn->eqk, T) : 0.0;
}

// The log K of every entry whose name the batch's list of that type holds.
void fill_logK(sbatch *batch, thermo_prop &thermo, const QList<one_waterResult_rxn *> &entries,
               const QList<one_rxn *> &rxns, data_species_type type, double T)
{
    for (one_waterResult_rxn *entry : entries) {
        const int i = batch->find_idxBatch_rxn(entry->name, type);
        if (i == tovu_not_found || i >= rxns.size())
            continue;
        entry->eqk10 = logK_at(thermo, rxns.at(i), T);
    }
}

} // namespace

void get_saturation_indices(sbatch *batch, one_water_result *result)
{
    if (!batch || !result)
        return;
    sim_data *sd = batch->sdata;
    if (!sd->ctrlset || !sd->ctrlset->dbaccess)
        return;
    thermo_prop thermo;
    const double T = result->TC;

    // log10 m and log10 gamma of every species, once per call.
    const qsizetype n = result->soln_aq.size();
    std::vector<double> logm(static_cast<std::size_t>(n)), logg(static_cast<std::size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        logm[std::size_t(i)] = std::log10(result->soln_aq.at(i)->cmolal);
        logg[std::size_t(i)] = std::log10(result->soln_aq.at(i)->gamma);
    }

    fill_logK(batch, thermo, result->soln_aqrxns, sd->rxnsAq, data_species_type::aqueous, T);
    fill_logK(batch, thermo, result->soln_gasrxns, sd->rxnsGas, data_species_type::gas, T);

    // Solid reactions by position, up to the shorter of the two lists.
    const qsizetype nsolid = std::min(sd->rxnsSolid.size(), result->soln_solidrxns.size());
    for (qsizetype i = 0; i < nsolid; ++i) {
        one_rxn *rxn = sd->rxnsSolid.at(i);
        one_waterResult_rxn *entry = result->soln_solidrxns.at(i);
        entry->name = rxn->name;
        const double logK = logK_at(thermo, rxn, T);
        entry->eqk10 = logK;

        // log10 of the ion activity product of the dissolution as written.
        double sum = 0.0;
        bool complete = true;
        if (const one_comp_solutes *st = rxn->composition) {
            const qsizetype ns = std::min(st->solute.size(), st->stoich.size());
            for (qsizetype j = 0; j < ns; ++j) {
                const double nu = st->stoich.at(j);
                if (nu == 0.0)
                    continue;
                const int k = find_idxResult_solute(st->solute.at(j), result);
                if (k == tovu_not_found) {
                    complete = false;
                    break;
                }
                sum += nu * (logm[std::size_t(k)] + logg[std::size_t(k)]);
            }
        }
        entry->sat = complete ? std::pow(10.0, sum - logK) : std::numeric_limits<double>::quiet_NaN();
    }
}
