#pragma once
// Property evaluator of a speciation run: log10 K of the run's reactions at the water
// temperature, and per pass the ionic strength, the activity coefficients of every
// species and the activity of water.
//
// Models (log10 gamma, A, B and B-dot from the built-in EQ3/6 table at T):
//   limiting law            -A z^2 sqrt(I)                                (Debye-Hueckel 1923)
//   extended Debye-Hueckel  -A z^2 sqrt(I) / (1 + a B sqrt(I))
//   B-dot                   -A z^2 sqrt(I) / (1 + a B sqrt(I)) + Bdot I   (Helgeson 1969)
//   Davies                  -A z^2 (sqrt(I) / (1 + sqrt(I)) - 0.3 I)      (Davies 1962)
// Water activity:
//   B-dot                   log a_w = [-S/ln10 + 2/3 A I^1.5 sigma(4 B sqrt(I)) - Bdot I^2] / 55.508,
//                           sigma(x) = 3/x^3 (1 + x - 1/(1 + x) - 2 ln(1 + x)), S the
//                           summed solute molality (Helgeson 1969, as EQ3/6 evaluates it)
//   mole fraction           a_w = 55.508 / (55.508 + S)
// S counts every species but water and the gases.

#include "sim_records.h"
#include "foundation/thermo_prop.h"

#include <memory>

// Activity block of one pass, one entry per species.
struct pt0D_rxn_DH
{
    std::vector<double> gamma;       // activity coefficient (water: its activity)
    std::vector<double> lngamma;
    std::vector<double> log10gamma;
    double ionicstrength = 0.0;
    double DHa = 0.0;                // A used by the pass, 0 when none
    double DHb = 0.0;
    double DHbdot = 0.0;
};

class sim_rxn_prop : public thermo_prop
{
public:
    // Moles of water in 1 kg.
    static constexpr double waterMolality = 55.508;
    // Ion size of the water-activity term of the B-dot model, angstrom.
    static constexpr double waterIonSize = 4.0;

    sim_rxn_prop() = default;

    // log10 K of the reaction at T (degC); *known is cleared for an unknown form or an
    // incomplete polynomial (the value is then NaN).
    double eqk_Log10(const pt0D_rxn &rxn, double T, bool *known = nullptr);

    // New activity block for the current molalities; the caller owns it.
    std::unique_ptr<pt0D_rxn_DH> ionic_strength_correction_driver(const sim_ctrl *ctrl, const sim_model *model,
                                                                  const pt0D_rxn_C *conc,
                                                                  const pt0D_rxn_DHref *ref);

    static double ionic_strength(int count, const std::vector<pt0D_solute> &species, const pt0D_rxn_C *conc);

    std::unique_ptr<pt0D_rxn_DH> activityCoef_ideal(int count, const std::vector<pt0D_solute> &species,
                                                    const pt0D_rxn_C *conc);
    std::unique_ptr<pt0D_rxn_DH> activityCoef_dh(int count, const std::vector<pt0D_solute> &species, double T,
                                                 const pt0D_rxn_C *conc, const pt0D_rxn_DHref *ref);
    std::unique_ptr<pt0D_rxn_DH> activityCoef_dhExt(int count, const std::vector<pt0D_solute> &species, double T,
                                                    const pt0D_rxn_C *conc, const pt0D_rxn_DHref *ref);
    std::unique_ptr<pt0D_rxn_DH> activityCoef_bdot(int count, const std::vector<pt0D_solute> &species, double T,
                                                   const pt0D_rxn_C *conc, const pt0D_rxn_DHref *ref);
    std::unique_ptr<pt0D_rxn_DH> activityCoef_Davies(int count, const std::vector<pt0D_solute> &species, double T,
                                                     const pt0D_rxn_C *conc, const pt0D_rxn_DHref *ref);

    // log10 a_w by the B-dot rule, with the ionic strength already in block.
    double activityCoefWater_bdot(int count, const std::vector<pt0D_solute> &species, int iw, double T,
                                  const pt0D_rxn_C *conc, const pt0D_rxn_DH *block);
    // a_w as the mole fraction of water.
    double activityCoefWater_molfr(int count, const std::vector<pt0D_solute> &species, int iw,
                                   const pt0D_rxn_C *conc);

private:
    // Summed molality of the solutes other than water (position iw) and the gases.
    static double solute_molality(int count, const std::vector<pt0D_solute> &species, int iw,
                                  const pt0D_rxn_C *conc);
    enum class dh_form { limiting, extended, bdot };
    std::unique_ptr<pt0D_rxn_DH> debye_hueckel(dh_form form, int count, const std::vector<pt0D_solute> &species,
                                               double T, const pt0D_rxn_C *conc);
    temperature_powers powers; // of the last temperature asked for
};
