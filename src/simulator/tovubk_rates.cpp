// Kinetic rates: saturation state and rate per unit free-face area of every kinetic
// reaction of a cell (transition-state form k |1 - Q/K|^n, Lasaga 1981), with the rules
// for absent solids, nucleation and depleted solutes; and the trace-element substitution
// (Sr, Mn for Ca) that revises the host reaction's stoichiometry in every iteration.
#include "tovubk.h"

#include <cmath>

void tovubk::rxn_saturation(pt_cell &cell, const pt_rxn_C &c, const pt_rxn_DH &dh)
{
    for (int l = 1; l <= NRXN_KIN; ++l) {
        const std::vector<double> &nu = rxn_kin[l].coef_by_solute;
        double reactants = 0.0, products = 0.0;
        for (int m = 1; m <= NSOLUTE; ++m) {
            if (nu[m] == 0.0)
                continue;
            const double ln_a = c.ln_molal[m] + dh.ln_gamma[m];
            if (nu[m] < 0.0)
                reactants -= nu[m] * ln_a;
            else
                products += nu[m] * ln_a;
        }
        pt_cell_rxn &k = cell.rxn_kin[l];
        k.iap_reactants = std::exp(reactants);
        k.iap_products = std::exp(products);
        k.rate_drive = k.iap_reactants - k.iap_products / k.keq;
        k.saturation = (k.iap_products / k.iap_reactants) / k.keq;
        if (!std::isfinite(k.saturation))
            k.saturation = 1e-40;
    }
}

void tovubk::rxn_rate_driver(pt_cell &cell, const pt_rxn_C &c, const pt_rxn_DH &dh)
{
    rxn_saturation(cell, c, dh);
    for (int l = 1; l <= NRXN_KIN; ++l) {
        pt_cell_rxn &k = cell.rxn_kin[l];
        if (k.rate_const == 0.0) {
            k.rate_ff = 0.0;
            continue;
        }
        const double d = k.rate_drive;
        double rate = k.rate_const * std::pow(std::fabs(d), rxn_kin[l].ratemaq);
        if (d < 0.0)
            rate = -rate;
        // No precipitation that would consume a depleted product (the cell's stored value).
        if (rate < 0.0) {
            const std::vector<double> &nu = rxn_kin[l].coef_by_solute;
            for (int m = 1; m <= NSOLUTE; ++m)
                if (nu[m] > 0.0 && cell.solute[m].molal <= SYS_CVG_CLIMIT) {
                    rate = 0.0;
                    break;
                }
        }
        if (!std::isfinite(rate))
            rate = 1e-35;
        k.rate_ff = rate;
    }
    // An absent solid cannot dissolve; it precipitates only at its nucleation threshold.
    for (int l = 1; l <= NRXN_KIN; ++l) {
        const int s = rxn_kin[l].solid;
        if (s < 1 || s > NSOLID || cell.solid[s].volume > 0.0)
            continue;
        pt_cell_rxn &k = cell.rxn_kin[l];
        if (k.rate_ff > 0.0) {
            k.rate_ff = 0.0;
        } else if (!(solids[s].nuclth <= k.saturation)) {
            k.rate_drive = 0.0;
            k.rate_ff = 0.0;
        }
    }
    rxn_rate_exhaustion(cell, c);
}

void tovubk::rxn_rate_exhaustion(pt_cell &cell, const pt_rxn_C &c)
{
    // A solid gives no more over the step than it holds: where its reactions would
    // dissolve more, they share what is left and hold their rates there, or the water
    // would gain what the solid never had.
    for (int l = 1; l <= NRXN_KIN; ++l)
        cell.rxn_kin[l].exhausts = false;
    for (int s = 1; s <= NSOLID; ++s) {
        const double held = cell.solid[s].volume * solids[s].dmolar * c.solid_content;
        if (!(held > 0.0))
            continue;
        double taken = 0.0;
        for (int l = 1; l <= NRXN_KIN; ++l)
            if (rxn_kin[l].solid == s && cell.rxn_kin[l].rate_ff > 0.0)
                taken += c.surface_factor[l] * cell.rxn_kin[l].rate_ff;
        if (!(taken > held))
            continue;
        const double share = held / taken;
        for (int l = 1; l <= NRXN_KIN; ++l) {
            pt_cell_rxn &k = cell.rxn_kin[l];
            if (rxn_kin[l].solid == s && k.rate_ff > 0.0) {
                k.rate_ff *= share;
                k.exhausts = true;
            }
        }
    }
}

double tovubk::rxn_rate_one_solid_ff(const pt_cell &cell, int solid) const
{
    double sum = 0.0;
    for (int l = 1; l <= NRXN_KIN; ++l)
        if (rxn_kin[l].solid == solid)
            sum += cell.rxn_kin[l].rate_ff;
    return sum;
}

void tovubk::trace_element_stoich_restore()
{
    const std::pair<int, int> pairs[] = {{idch_ca, idaq_ca}, {idch_sr, idaq_sr}, {idch_mn, idaq_mn}};
    for (int l = 1; l <= NRXN_KIN; ++l)
        for (const auto &[element, solute] : pairs) {
            if (element < 1 || solute < 1)
                continue;
            const double ref = elements[element].stoich_rxn_kin_ref[l];
            elements[element].stoich_rxn_kin[l] = ref;
            rxn_kin[l].coef_by_solute[solute] = ref;
        }
}

void tovubk::trace_element_stoich_revise(pt_cell &cell, double)
{
    if (NTRELEM < 1 || NRXN_KIN < 1 || idch_ca < 1 || idaq_ca < 1)
        return;
    for (int l = 1; l <= NRXN_KIN; ++l) {
        const double s = cell.rxn_kin[l].saturation;
        if (std::isnan(s))
            continue;
        double host = elements[idch_ca].stoich_rxn_kin_ref[l];
        bool any = false;
        for (int t = 1; t <= NTRELEM; ++t) {
            const pt_trelem &entry = trelems[t];
            if (entry.rxn != l || entry.trace_solute < 1 || entry.trace_element < 1)
                continue;
            pt_cell_fractionation &ct = cell.trelem[t];
            double x;
            if (s >= 1.0) {
                // Growth: the end-member fraction follows the pore water.
                const double host_molar = cell.solute[entry.host_solute].molar;
                const double trace_molar = cell.solute[entry.trace_solute].molar;
                // Without host in the water the new solid is all trace end member.
                if (host_molar > 0.0) {
                    const double r = trace_molar / host_molar * entry.kd;
                    x = r / (r + 1.0);
                } else {
                    x = trace_molar > 0.0 ? 1.0 : 0.0;
                }
            } else {
                // Dissolution releases the present growth layer.
                x = ct.nlayer >= 1 && ct.nlayer < static_cast<int>(ct.layers.size()) ? ct.layers[ct.nlayer].composition
                                                                                      : 0.0;
            }
            rxn_kin[l].coef_by_solute[entry.trace_solute] = x;
            elements[entry.trace_element].stoich_rxn_kin[l] = x;
            ct.current = x;
            host -= x;
            any = true;
        }
        if (any) {
            rxn_kin[l].coef_by_solute[idaq_ca] = host;
            elements[idch_ca].stoich_rxn_kin[l] = host;
        }
    }
}
