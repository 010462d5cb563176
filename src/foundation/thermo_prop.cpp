/*
 * Evaluates log10 K of reactions and the Debye-Hückel coefficients as functions of temperature.
 * eqk_Log10 picks the form of a record: the polynomial path checks the lists and then calls
 * logK_polynom, the van't Hoff path goes straight to logK_vantHoff. Powers of temperature come
 * from a temperature_powers cache, which a caller can pass in to share among reactions at one
 * temperature. The coefficients A, B and B-dot are degree-7 polynomials evaluated by fit7 from the
 * table built in the constructor.
 */
#include "thermo_prop.h"

#include "data_struct.h"
#include "global.h"

#include <QDebug>

#include <cmath>

namespace {

constexpr double ln10 = 2.302585092994046;
// Gas constant, cal/(mol K), to match reaction enthalpies in kcal/mol.
constexpr double gasConstant = 1.9872042586408;
constexpr double invT25 = 0.0033540164346805303; // 1 / 298.15 K

// Sum of k[i] T^i, i = 0..7, from power 0 upward; the powers are built per call.
double fit7(const QList<double> &k, double T)
{
    double power = 1.0;
    double sum = 0.0;
    for (int i = 0; i < 8; ++i) {
        sum += k.value(i) * power; // a short table counts its missing terms as 0
        power *= T;
    }
    return sum;
}

} // namespace

thermo_prop::thermo_prop()
    : table(set_DebyeHuckel_coeffsEQ36())
{
}

thermo_prop::~thermo_prop() = default;

one_bdot_properties *thermo_prop::set_DebyeHuckel_coeffsEQ36()
{
    auto *t = new one_bdot_properties;
    // Eight temperatures fix a degree-7 polynomial, so each fit below belongs to its column: at 25
    // °C adh gives 0.5114, as in DHa. The coefficient methods evaluate only the fits, so changing
    // a column alone has no effect on them.
    t->TC = {0.01, 25.0, 60.0, 100.0, 150.0, 200.0, 250.0, 300.0};
    t->DHa = {0.4939, 0.5114, 0.5465, 0.5995, 0.6855, 0.7994, 0.9593, 1.218};
    t->DHb = {0.3253, 0.3288, 0.3346, 0.3421, 0.3525, 0.3639, 0.3766, 0.3925};
    t->DHbdot = {0.0394, 0.041, 0.0438, 0.046, 0.047, 0.047, 0.034, 0.0};
    // Degree-7 interpolating fits of the three columns in °C, power 0 first.
    t->adh = {0.493894475990494,     0.000552337013387924,  6.39369025442344e-06,
              -2.10553069416984e-08, 7.55667998164976e-11,  7.86207975159314e-14,
              -1.10637539892099e-15, 2.53714510221952e-18};
    t->bdh = {0.325298745635324,     0.00012542968109955,   6.78531742241474e-07,
              -4.33596736242584e-09, 2.56558310311852e-11,  -8.99139990397001e-14,
              1.47721517100764e-16,  -5.22843513248335e-20};
    t->bdot = {0.0393993685285575,    6.31524599296867e-05,  -5.31953176745855e-07,
               3.53432659237501e-08,  -6.05555951257854e-10, 4.2817606312762e-12,
               -1.35667862791248e-14, 1.56642641432456e-17};
    return t;
}

double thermo_prop::eqk_Log10(one_rxn_eqk *eqk, double T)
{
    // A null record and an unknown form both end in the log line and 0.0, which a caller cannot
    // tell from a real log K of 0.
    if (eqk) {
        switch (eqk->type_eqn) {
        case eqkLog10_polynom:
            return eqk_Log10_polynom(eqk, T);
        case eqkLog10_vantHoff:
            return logK_vantHoff(eqk->lnK25, eqk->dH, T);
        default:
            break;
        }
    }
    qDebug() << "PR: ####  unknown equilibrium constant equation form";
    return 0.0;
}

double thermo_prop::eqk_Log10_polynom(one_rxn_eqk *eqk, double T)
{
    if (!eqk) {
        qDebug() << "PR: #### no log K data";
        return 0.0;
    }
    const QList<double> &c = eqk->coeff;
    const QList<double> &q = eqk->quotient;
    if (c.isEmpty() || q.size() < c.size()) {
        qDebug() << "PR: #### incomplete log K polynomial," << c.size() << "coefficients," << q.size() << "powers";
        return 0.0;
    }

    return logK_polynom(c.constData(), q.constData(), int(c.size()), eqk->factor, T);
}

// Searches by exact comparison, so exponents differing in the last bit take separate slots. Once
// 16 are stored, further ones are computed on each call and not kept.
double temperature_powers::operator()(double q)
{
    for (int k = 0; k < count; ++k) {
        if (exponent[k] == q)
            return value[k];
    }
    const double v = std::pow(T, q);
    if (count < 16) {
        exponent[count] = q;
        value[count++] = v;
    }
    return v;
}

double thermo_prop::logK_polynom(const double *c, const double *q, int order, double factor, double T)
{
    temperature_powers powers(T);
    return logK_polynom(c, q, order, factor, powers);
}

double thermo_prop::logK_polynom(const double *c, const double *q, int order, double factor, temperature_powers &T)
{
    // The constant term is taken as it is; q[0] is never read.
    double v = c[0];
    for (int i = 1; i < order; ++i)
        v += c[i] * T(q[i]);

    // log10(10^v * factor) overflows for the 500 that data files use for missing log K.
    if (!(factor == 1.0))
        v += std::log10(factor);
    return v;
}

double thermo_prop::logK_vantHoff(double lnK25, double dH, double T)
{
    // T is in °C and converted to kelvin here, while the polynomial form raises °C directly. With
    // lnK25 = 0, dH = 10 and T = 60 the result is about 0.77; at 25 °C the enthalpy term vanishes.
    return (lnK25 - (1000.0 * dH / gasConstant) * (1.0 / (T + 273.15) - invT25)) / ln10;
}

double thermo_prop::DebyeHuckel_coefA(const QList<double> &, double T)
{
    return fit7(table->adh, T);
}

double thermo_prop::DebyeHuckel_coefB(const QList<double> &, double T)
{
    return fit7(table->bdh, T);
}

double thermo_prop::DebyeHuckel_bDot(const QList<double> &, double T)
{
    return fit7(table->bdot, T);
}
