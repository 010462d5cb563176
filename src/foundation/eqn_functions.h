#pragma once
// Redox potential of a half reaction by the Nernst equation.
//
// Sign convention, shared by the reported Eh and the engine's imposed-Eh row: a half
// reaction with stoichiometry nu_k (negative for reactants, as stored), ne electrons
// (positive on the product side, so Fe+++ + e- = Fe++ has ne = -1) and log10 K at the
// water temperature satisfies
//     Eh = -(k_B T / ne) (ln10 log10K - ln Q),   ln Q = sum_k nu_k ln a_k,
// with k_B in eV/K (so Eh is in volts), T in kelvin and the electrons left out of Q.
// The engine writes its imposed-Eh residual as  sum_k nu_k ln a_k - lnQ_fromEh(...) = 0,
// so a run with an imposed Eh reports that Eh back through get_Eh_redoxRxnPair.
//
// Couples written with O2(g) in place of electrons (the EQ3/6 form) are first combined
// with the Eh reaction 2 H2O = O2(g) + 4 H+ + 4 e-, so that both sides see the couple's
// own potential and not one shifted by the O2(g) term. Couples written with O2(aq) (the
// importer's rewrite of that form) are combined with twice the water half reaction
// H2O = 0.5 O2(aq) + 2 H+ + 2 e-, the carrier through which the water's Eh is reported.

#include <QSet>
#include <QString>

class sbatch;
struct sim_data;
struct one_rxn;
struct one_water_result;
struct one_bdot_properties;

class eqn_functions
{
public:
    static constexpr double kBoltzmann_eV = 8.617333262e-5; // eV/K
    static constexpr double ln10 = 2.302585092994046;

    // What taking c times the Eh reaction away from a couple with c O2(g) (stored sign)
    // does to it: the changes of the H2O and H+ coefficients, its electrons and log K.
    struct o2g_fold
    {
        double dH2O = 0.0;   // +2c
        double dHplus = 0.0; // -4c
        double ne = 0.0;     // -4c, the couple's electrons after the fold
        double logK = 0.0;   // eqk10 - c logK_Eh
    };

    eqn_functions() = default;

    // Eh (V) of the half reaction rxn, from the activities (gamma * cmolal) of the
    // result's aqueous solutes and its stored log10 K (eqk10), at T (°C). A couple with
    // O2(g) (recognised in the batch's gases) is folded with the batch's Eh reaction,
    // water taken at its activity in the result; without an Eh reaction log K the Eh is
    // NaN. A couple with O2(aq) and species other than H2O and H+ is folded with the
    // batch's water half reaction at T; without one the Eh is NaN. Solutes of the
    // reaction missing from the result count with activity 1 and are logged.
    double get_Eh_redoxRxnPair(sbatch *batch, one_rxn *rxn, one_water_result *result, double T);

    // Eh (V) from ln Q of the half reaction's solutes, its log10 K and electrons, at TC (°C).
    static double Eh_fromLnQ(double eqk10, double lnQ, double ne, double TC);
    // Inverse of Eh_fromLnQ: the ln Q a half reaction has at the given Eh (V) and TC (°C).
    static double lnQ_fromEh(double eqk10, double Eh, double ne, double TC);

    // log10 K of the Eh reaction at TC (°C), by Lagrange interpolation through the
    // table's temperatures; *ok is false (and 0 returned) when the table has no such
    // column of the length of its temperatures, or the value is not finite.
    static double eh_reaction_logK(const one_bdot_properties *table, double TC, bool *ok);
    // log10 K at TC (°C) of the data set's water half reaction (rxnH2ORedox) from its
    // log K data; *ok is false (and 0 returned) without one or for a value not finite.
    static double water_half_logK(const sim_data *sd, double TC, bool *ok);
    // The fold of a couple with O2 coefficient c and log10 K eqk10 (see o2g_fold), by a
    // carrier of log10 K logKEh for 4 electrons.
    static o2g_fold fold_o2g_couple(double c, double eqk10, double logKEh);
    // True when name is the data set's O2 gas: a gas made of the essential oxygen
    // element alone, two atoms.
    static bool is_O2_gas(const sim_data *sd, const QString &name);
    // The names of the batch's gases that is_O2_gas takes for O2, in one pass over them.
    static QSet<QString> O2_gas_names(const sim_data *sd);
};
