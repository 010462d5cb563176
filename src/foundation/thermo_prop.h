#pragma once
// Temperature-dependent thermodynamic quantities: log10 K of a reaction from its log K
// data, and the Debye-Hückel A, B and B-dot of the extended (B-dot) activity model
// (Helgeson 1969) from the degree-7 fits of the EQ3/6 table.

#include <QList>

#include <memory>

struct one_bdot_properties;
struct one_rxn_eqk;

// The powers T^q of one temperature, each exponent raised once: a speciation run
// evaluates every reaction at the water temperature, and the exponents of the log K
// polynomials repeat from reaction to reaction. Each value is std::pow(T, q).
class temperature_powers
{
public:
    explicit temperature_powers(double TC = 25.0) : T(TC) {}
    double temperature() const { return T; }
    double operator()(double q);

private:
    double T;
    int count = 0;
    double exponent[16];
    double value[16];
};

class thermo_prop
{
public:
    // The evaluator carries its own copy of the built-in EQ3/6 table.
    thermo_prop();
    ~thermo_prop();
    thermo_prop(const thermo_prop &) = delete;
    thermo_prop &operator=(const thermo_prop &) = delete;

    // New built-in EQ3/6 Debye-Hückel table with its fits; the caller owns it.
    one_bdot_properties *set_DebyeHuckel_coeffsEQ36();

    // log10 K at T (°C): polynomial form 0 or van't Hoff form 3; any other form logs
    // one line and gives 0.
    double eqk_Log10(one_rxn_eqk *eqk, double T);
    // Polynomial form: c[0] + sum c[i] T^q[i], plus log10(factor) when factor is not 1.
    // A record without coefficients, or with fewer powers than coefficients, gives 0.
    double eqk_Log10_polynom(one_rxn_eqk *eqk, double T);

    // The two forms on plain values, shared with the engine's own reaction records.
    // Polynomial: c[0] + sum c[i] T^q[i] for i < order, plus log10(factor) when factor
    // is not 1; the caller guarantees order >= 1 entries in c and q.
    static double logK_polynom(const double *c, const double *q, int order, double factor, double T);
    static double logK_polynom(const double *c, const double *q, int order, double factor, temperature_powers &T);
    // van't Hoff with the reaction enthalpy dH (kcal/mol) constant about 25 °C.
    static double logK_vantHoff(double lnK25, double dH, double T);

    // A, B and B-dot at T (°C) from this evaluator's table; the list is not read.
    double DebyeHuckel_coefA(const QList<double> &values, double T);
    double DebyeHuckel_coefB(const QList<double> &values, double T);
    double DebyeHuckel_bDot(const QList<double> &values, double T);

    // The evaluator's own table (the fits above come from it).
    one_bdot_properties *bdot_table() const { return table.get(); }

private:
    std::unique_ptr<one_bdot_properties> table;
};
