#include "eqn_functions.h"

#include "data_struct.h"
#include "water_struct.h"

#include <QDebug>

#include <cmath>

double eqn_functions::Eh_fromLnQ(double eqk10, double lnQ, double ne, double TC)
{
    return -(kBoltzmann_eV * (TC + 273.15) / ne) * (ln10 * eqk10 - lnQ);
}

double eqn_functions::lnQ_fromEh(double eqk10, double Eh, double ne, double TC)
{
    return ln10 * eqk10 + ne * Eh / (kBoltzmann_eV * (TC + 273.15));
}

double eqn_functions::get_Eh_redoxRxnPair(sbatch *, one_rxn *rxn, one_water_result *result, double T)
{
    // ln Q as a sum of logarithms: a product of small activities would underflow.
    double lnQ = 0.0;
    const one_comp_solutes *stoich = rxn->composition;
    if (stoich) {
        for (qsizetype k = 0; k < stoich->solute.size(); ++k) {
            const QString &name = stoich->solute[k];
            const one_waterResult_solute *found = nullptr;
            if (result) {
                for (const one_waterResult_solute *s : result->soln_aq) {
                    if (s->solute == name) {
                        found = s;
                        break;
                    }
                }
            }
            if (!found) {
                qDebug() << "EF: #### solute" << name << "for redox reaction" << rxn->name << "not found";
                continue;
            }
            const double nu = stoich->stoich.value(k);
            if (nu != 0.0)
                lnQ += nu * std::log(found->gamma * found->cmolal);
        }
    }
    return Eh_fromLnQ(rxn->eqk10, lnQ, rxn->ne, T);
}
