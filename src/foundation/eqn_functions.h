#pragma once
// Redox potential of a half reaction by the Nernst equation.
//
// Sign convention, shared by the reported Eh and the engine's imposed-Eh row: a half
// reaction with stoichiometry nu_k (negative for reactants, as stored), ne electrons and
// log10 K at the water temperature satisfies
//     Eh = -(k_B T / ne) (ln10 log10K - ln Q),   ln Q = sum_k nu_k ln a_k,
// with k_B in eV/K (so Eh is in volts), T in kelvin and the electrons left out of Q.
// The engine writes its imposed-Eh residual as  sum_k nu_k ln a_k - lnQ_fromEh(...) = 0,
// so a run with an imposed Eh reports that Eh back through get_Eh_redoxRxnPair.

class sbatch;
struct one_rxn;
struct one_water_result;

class eqn_functions
{
public:
    static constexpr double kBoltzmann_eV = 8.617333262e-5; // eV/K
    static constexpr double ln10 = 2.302585092994046;

    eqn_functions() = default;

    // Eh (V) of the half reaction rxn, from the activities (gamma * cmolal) of the
    // result's aqueous solutes and its stored log10 K (eqk10), at T (°C). Solutes of the
    // reaction missing from the result count with activity 1 and are logged.
    double get_Eh_redoxRxnPair(sbatch *batch, one_rxn *rxn, one_water_result *result, double T);

    // Eh (V) from ln Q of the half reaction's solutes, its log10 K and electrons, at TC (°C).
    static double Eh_fromLnQ(double eqk10, double lnQ, double ne, double TC);
    // Inverse of Eh_fromLnQ: the ln Q a half reaction has at the given Eh (V) and TC (°C).
    static double lnQ_fromEh(double eqk10, double Eh, double ne, double TC);
};
