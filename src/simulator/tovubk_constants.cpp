// Temperature-dependent constants of every cell: equilibrium constants (log K as a power
// series in T), Arrhenius rate constants, B-dot activity coefficients and free-water and
// effective diffusion coefficients.
// B-dot: Helgeson (1969), Am. J. Sci. 267, 729-804; the A, B and B-dot polynomials in T
// are those of dh_coef (tovubk_work_storage.cpp).
#include "tovubk.h"

#include <cmath>

namespace {

constexpr double ln10 = 2.302585092994046;

} // namespace

double tovubk::equil_constant_rxn(const pt_rxn &rxn, double, double temperature) const
{
    if (rxn.eqk_type != 0 || rxn.eqk_nterm < 1)
        return 0.0;
    // The first coefficient is the constant term, whatever power is stored with it.
    double log_k = rxn.eqk_coef[1];
    for (int n = 2; n <= rxn.eqk_nterm; ++n)
        log_k += rxn.eqk_coef[n] * std::pow(temperature, rxn.eqk_power[n]);
    return log_k;
}

bool tovubk::constants_due() const
{
    const pt_cell *first = cell_at(1, 1, 1);
    // A NaN temperature compares unequal and so counts as a change.
    const bool changed = first && !(first->flow.temperature == first->flow.temperature_prev);
    return changed || step_count < 2 || recover;
}

void tovubk::equil_constant()
{
    auto set = [](pt_cell_rxn &c, double log_k) {
        c.keq = std::pow(10.0, log_k);
        c.ln_keq = log_k * ln10;
        c.log_keq = log_k;
    };
    for (std::size_t p = 1; p < cell_list.size(); ++p) {
        pt_cell &cell = *cell_list[p].cell;
        const double t = cell.flow.temperature;
        for (int l = 1; l <= NRXN_EQ; ++l)
            set(cell.rxn_eq[l], equil_constant_rxn(rxn_eq[l], cell.flow.pressure, t));
        for (int l = 1; l <= NRXN_KIN; ++l)
            set(cell.rxn_kin[l], equil_constant_rxn(rxn_kin[l], cell.flow.pressure, t));
    }
}

void tovubk::rxn_rate_constant()
{
    for (std::size_t p = 1; p < cell_list.size(); ++p) {
        pt_cell &cell = *cell_list[p].cell;
        const double rt = (cell.flow.temperature + 273.15) * gas_constant;
        // Rates of silts and shales carry no porosity factor.
        const bool porous = cell.lith_type != 2 && cell.lith_type != 3;
        const double factor = porous ? std::exp(-std::pow(0.04 / cell.sed.porosity, 3.0)) : 1.0;
        for (int l = 1; l <= NRXN_KIN; ++l) {
            const pt_rxn &rxn = rxn_kin[l];
            cell.rxn_kin[l].rate_const = rxn.ratepe * std::exp(-rxn.rateea / rt) * rxn.rateadj * factor;
        }
    }
}

void tovubk::ionic_strength_correction(double temperature, const pt_rxn_C &c, pt_rxn_DH &dh) const
{
    double ionic = 0.0;
    for (int s = 1; s <= NSOLUTE; ++s) {
        const double z = solutes[s].charge;
        ionic += 0.5 * c.molal[s] * z * z;
    }
    dh.ionic_strength = ionic;

    // A, B and B-dot at T.
    double coef[3] = {0.0, 0.0, 0.0};
    for (int n = 0; n < 3; ++n) {
        double power = 1.0;
        for (int a = 1; a <= 8; ++a) {
            coef[n] += dh_coef[n][a] * power;
            power *= temperature;
        }
    }
    const double sqrt_i = std::sqrt(ionic);
    for (int s = 1; s <= NSOLUTE; ++s) {
        const double z = solutes[s].charge;
        // Neutral species get no B-dot term.
        const double log_g =
            z != 0.0 ? coef[2] * ionic - z * z * coef[0] * sqrt_i / (1.0 + solutes[s].bdot_radius * coef[1] * sqrt_i)
                     : 0.0;
        dh.log_gamma[s] = log_g;
        dh.gamma[s] = std::pow(10.0, log_g);
        dh.ln_gamma[s] = std::log(dh.gamma[s]);
    }
}

void tovubk::diffusion_coef()
{
    if (constants_due()) {
        if (OPT_DIFF_COEF == 0) {
            for (std::size_t p = 1; p < cell_list.size(); ++p) {
                pt_cell &cell = *cell_list[p].cell;
                const double t = cell.flow.temperature;
                const double tk = t + 273.15;
                for (int s = 1; s <= NSOLUTE; ++s)
                    cell.solute[s].diff_free = (solutes[s].dctf * t + solutes[s].dctc) * 1e-6;
                // Gases dissolved in water: Arrhenius fits, and Wilke-Chang for O2 and H2S.
                if (idaq_co2aq > 0)
                    cell.solute[idaq_co2aq].diff_free = 0.05019 * std::exp(-19510.0 / (tk * gas_constant));
                if (idaq_ch4 > 0)
                    cell.solute[idaq_ch4].diff_free = 0.03047 * std::exp(-18360.0 / (tk * gas_constant));
                const double mu = cell.wat.viscosity;
                if (idaq_o2 > 0)
                    cell.solute[idaq_o2].diff_free = 4.72e-9 * tk / (mu * 7.36821893853486) * 0.95;
                if (idaq_h2s > 0)
                    cell.solute[idaq_h2s].diff_free = 4.72e-9 * tk / (mu * 8.470822823374276);
            }
        } else if (OPT_DIFF_COEF == 1) {
            for (std::size_t p = 1; p < cell_list.size(); ++p)
                for (int s = 1; s <= NSOLUTE; ++s)
                    cell_list[p].cell->solute[s].diff_free = diff_coef_const;
        } else {
            say("\t####  ERROR : UNKNOWN OPT_DIFF_COEF OPTION\n");
            simulation_terminate("ERROR : UNKNOWN OPT_DIFF_COEF OPTION");
        }
    }
    for (std::size_t p = 1; p < cell_list.size(); ++p) {
        pt_cell &cell = *cell_list[p].cell;
        for (int s = 1; s <= NSOLUTE; ++s)
            cell.solute[s].diff_coef = cell.solute[s].diff_free / cell.sed.tortuosity;
    }
}
