/*
 * Computes equilibrium constants for reactions, and activity coefficients with the water activity
 * for a set of molalities. ionic_strength_correction_driver picks the activity model, which sums
 * the ionic strength first, fills a new block from it and hands the block back. Only then is the
 * water entry replaced, because the B-dot water rule reads the ionic strength stored in that
 * block. The limiting, extended and B-dot models share one loop in debye_hueckel, while Davies and
 * the ideal case fill the block themselves. eqk_Log10 stands apart and keeps the temperature
 * powers between calls, so calls grouped by temperature cost least.
 */
#include "sim_rxn_prop.h"

#include "foundation/global.h"

#include <QDebug>
#include <QList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>

namespace {

constexpr double ln10 = 2.302585092994046;

const QList<double> &noTable()
{
    // Static, so the returned reference stays valid after the call and no list is built per pass.
    static const QList<double> none;
    return none;
}

// 10^x as e^(x ln 10): the same value to rounding, at a fraction of pow's cost. Species
// of one charge and ion size share their coefficient, so the values already taken are
// kept by x (a few dozen distinct ones among hundreds of species).
class ten_to
{
public:
    // NaN compares unequal to everything, itself included, so an unused slot can never pass for a
    // hit and value needs no initial contents.
    ten_to() { std::fill(std::begin(key), std::end(key), std::numeric_limits<double>::quiet_NaN()); }
    double operator()(double x)
    {
        // Catches -0.0 as well, whose bit pattern differs from 0.0, and spares neutral species the
        // lookup.
        if (x == 0.0)
            return 1.0;
        std::uint64_t bits = 0;
        std::memcpy(&bits, &x, sizeof bits);
        // The top 6 bits of the product give a slot from 0 to 63. Two values of x may share a
        // slot; the later one then replaces the earlier. That costs a recomputation but never a
        // wrong result, since the full key is compared.
        const std::size_t slot = std::size_t((bits * 0x9E3779B97F4A7C15ull) >> 58);
        if (key[slot] == x)
            return value[slot];
        key[slot] = x;
        value[slot] = std::exp(x * ln10);
        return value[slot];
    }

private:
    double key[64];
    double value[64];
};

// Entry j of a block sized by size(): log10 gamma, ln gamma and gamma.
void setEntry(pt0D_rxn_DH &b, std::size_t j, double log10g, ten_to &tenTo)
{
    b.gamma[j] = tenTo(log10g);
    // Taken from the logarithm and not from gamma, so it stays finite where gamma underflows: at
    // log10g = -400 gamma is 0 but ln gamma is about -921.
    b.lngamma[j] = log10g * ln10;
    b.log10gamma[j] = log10g;
}

// setEntry writes by index without growing the vectors, so this has to run before the first entry
// is set.
void size(pt0D_rxn_DH &b, int count)
{
    b.gamma.resize(std::size_t(count));
    b.lngamma.resize(std::size_t(count));
    b.log10gamma.resize(std::size_t(count));
}

} // namespace

double sim_rxn_prop::eqk_Log10(const pt0D_rxn &rxn, double T, bool *known)
{
    // Set first, so that the successful returns below need not touch it; only the shared failure
    // exit clears it.
    if (known)
        *known = true;
    switch (rxn.eqntype) {
    case eqkLog10_polynom:
        // Both arrays must hold at least order terms, because logK_polynom gets bare pointers and
        // cannot check their length. A short one leaves the switch for the failure exit.
        if (rxn.order < 1 || int(rxn.coeff.size()) < rxn.order || int(rxn.quotient.size()) < rxn.order)
            break;
        // The powers are rebuilt only when the temperature changes. The negated equality also
        // rebuilds them when either side is NaN, which a plain != would do too but an ordering
        // test would not.
        if (!(powers.temperature() == T))
            powers = temperature_powers(T);
        return logK_polynom(rxn.coeff.data(), rxn.quotient.data(), rxn.order, rxn.satfactor, powers);
    case eqkLog10_vantHoff:
        return logK_vantHoff(rxn.lnK25, rxn.dH, T);
    default:
        break;
    }
    qDebug() << "PR: ####  unknown equilibrium constant equation form" << QString::fromStdString(rxn.name);
    if (known)
        *known = false;
    return std::numeric_limits<double>::quiet_NaN();
}

double sim_rxn_prop::ionic_strength(int count, const std::vector<pt0D_solute> &species, const pt0D_rxn_C *conc)
{
    double I = 0.0;
    for (int i = 0; i < count; ++i) {
        const double z = species[std::size_t(i)].charge;
        // I = 1/2 sum m z^2. For 0.1 molal CaCl2 this gives 0.5 * 0.1 * 4 + 0.5 * 0.2 * 1 = 0.3.
        // Neutral species add nothing, so water needs no exclusion here.
        I += 0.5 * conc->molality[std::size_t(i)] * z * z;
    }
    return I;
}

double sim_rxn_prop::solute_molality(int count, const std::vector<pt0D_solute> &species, int iw,
                                     const pt0D_rxn_C *conc)
{
    double s = 0.0;
    for (int i = 0; i < count; ++i) {
        if (i != iw && species[std::size_t(i)].type != "gas")
            s += conc->molality[std::size_t(i)];
    }
    return s;
}

std::unique_ptr<pt0D_rxn_DH> sim_rxn_prop::ionic_strength_correction_driver(const sim_ctrl *ctrl,
                                                                          const sim_model *model,
                                                                          const pt0D_rxn_C *conc,
                                                                          const pt0D_rxn_DHref *ref)
{
    // Falls back to 25 degC when the model has no results or no temperature record yet.
    const double T = model->results && model->results->tcrecord ? model->results->tcrecord->TC : 25.0;
    const int n = model->nspecies;
    const std::vector<pt0D_solute> &sp = model->solutes;

    std::unique_ptr<pt0D_rxn_DH> block;
    switch (ctrl->activitymethod) {
    case ac_ideal:
        block = activityCoef_ideal(n, sp, conc);
        break;
    case ac_dh:
        block = activityCoef_dh(n, sp, T, conc, ref);
        break;
    case ac_dh_ext:
        block = activityCoef_dhExt(n, sp, T, conc, ref);
        break;
    case ac_dh_davies:
        block = activityCoef_Davies(n, sp, T, conc, ref);
        break;
    default:
        block = activityCoef_bdot(n, sp, T, conc, ref);
        break;
    }

    // Without a valid water position the block is returned as the model left it.
    const int iw = ctrl->idxH2O;
    if (iw < 0 || iw >= n)
        return block;
    // A water method not listed below keeps log a_w at 0, that is, an activity of 1.
    double logaw = 0.0;
    switch (ctrl->activitywater) {
    case acw_mol_fr:
        // This rule returns the activity itself, hence the log10; the B-dot rule below already
        // returns the logarithm.
        logaw = std::log10(activityCoefWater_molfr(n, sp, iw, conc));
        break;
    case acw_dh_bdot:
        logaw = activityCoefWater_bdot(n, sp, iw, T, conc, block.get());
        break;
    default:
        break;
    }
    // Overwrites what the species model stored for water, in all three forms, so that they stay
    // consistent with each other.
    block->gamma[std::size_t(iw)] = std::exp(logaw * ln10);
    block->lngamma[std::size_t(iw)] = logaw * ln10;
    block->log10gamma[std::size_t(iw)] = logaw;
    return block;
}

std::unique_ptr<pt0D_rxn_DH> sim_rxn_prop::activityCoef_ideal(int count, const std::vector<pt0D_solute> &species,
                                                              const pt0D_rxn_C *conc)
{
    auto b = std::make_unique<pt0D_rxn_DH>();
    // Stored although the coefficients do not need it: the B-dot water rule may still read it from
    // the block.
    b->ionicstrength = ionic_strength(count, species, conc);
    b->gamma.assign(std::size_t(count), 1.0);
    b->lngamma.assign(std::size_t(count), 0.0);
    b->log10gamma.assign(std::size_t(count), 0.0);
    return b;
}

std::unique_ptr<pt0D_rxn_DH> sim_rxn_prop::debye_hueckel(dh_form form, int count,
                                                         const std::vector<pt0D_solute> &species, double T,
                                                         const pt0D_rxn_C *conc)
{
    auto b = std::make_unique<pt0D_rxn_DH>();
    size(*b, count);
    const double I = ionic_strength(count, species, conc);
    const double sqrtI = std::sqrt(I);
    b->ionicstrength = I;
    b->DHa = DebyeHuckel_coefA(noTable(), T);
    // Coefficients that a form does not use stay 0 in the block. The extended form relies on this:
    // it shares the B-dot formula below, and DHbdot = 0 drops the last term.
    if (form != dh_form::limiting)
        b->DHb = DebyeHuckel_coefB(noTable(), T);
    if (form == dh_form::bdot)
        b->DHbdot = DebyeHuckel_bDot(noTable(), T);
    ten_to tenTo;
    for (int j = 0; j < count; ++j) {
        const pt0D_solute &s = species[std::size_t(j)];
        double lg = 0.0;
        if (s.charge != 0.0) {
            // With A = 0.51, z = 2 and I = 0.01 the limiting law gives -0.51 * 4 * 0.1 = -0.204,
            // so gamma is about 0.63.
            const double z2 = s.charge * s.charge;
            if (form == dh_form::limiting)
                lg = -b->DHa * z2 * sqrtI;
            else
                lg = -b->DHa * z2 * sqrtI / (1.0 + s.DHazero * b->DHb * sqrtI) + b->DHbdot * I;
        }
        setEntry(*b, std::size_t(j), lg, tenTo);
    }
    return b;
}

std::unique_ptr<pt0D_rxn_DH> sim_rxn_prop::activityCoef_dh(int count, const std::vector<pt0D_solute> &species,
                                                           double T, const pt0D_rxn_C *conc, const pt0D_rxn_DHref *)
{
    return debye_hueckel(dh_form::limiting, count, species, T, conc);
}

std::unique_ptr<pt0D_rxn_DH> sim_rxn_prop::activityCoef_dhExt(int count, const std::vector<pt0D_solute> &species,
                                                              double T, const pt0D_rxn_C *conc,
                                                              const pt0D_rxn_DHref *)
{
    return debye_hueckel(dh_form::extended, count, species, T, conc);
}

std::unique_ptr<pt0D_rxn_DH> sim_rxn_prop::activityCoef_bdot(int count, const std::vector<pt0D_solute> &species,
                                                             double T, const pt0D_rxn_C *conc,
                                                             const pt0D_rxn_DHref *)
{
    return debye_hueckel(dh_form::bdot, count, species, T, conc);
}

std::unique_ptr<pt0D_rxn_DH> sim_rxn_prop::activityCoef_Davies(int count, const std::vector<pt0D_solute> &species,
                                                               double T, const pt0D_rxn_C *conc,
                                                               const pt0D_rxn_DHref *)
{
    auto b = std::make_unique<pt0D_rxn_DH>();
    size(*b, count);
    const double I = ionic_strength(count, species, conc);
    const double sqrtI = std::sqrt(I);
    b->ionicstrength = I;
    b->DHa = DebyeHuckel_coefA(noTable(), T);
    // The part common to all ions, taken once per pass; charge enters only as z^2. At I = 0.1 it
    // is 0.3162 / 1.3162 - 0.03 = 0.210.
    const double f = sqrtI / (1.0 + sqrtI) - 0.3 * I;
    ten_to tenTo;
    for (int j = 0; j < count; ++j) {
        const double z = species[std::size_t(j)].charge;
        setEntry(*b, std::size_t(j), z == 0.0 ? 0.0 : -b->DHa * z * z * f, tenTo);
    }
    return b;
}

double sim_rxn_prop::activityCoefWater_bdot(int count, const std::vector<pt0D_solute> &species, int iw, double T,
                                            const pt0D_rxn_C *conc, const pt0D_rxn_DH *block)
{
    // Read afresh and not from the block, whose DHb and DHbdot are 0 when the species model did
    // not use them.
    const double A = DebyeHuckel_coefA(noTable(), T);
    const double B = DebyeHuckel_coefB(noTable(), T);
    const double bdot = DebyeHuckel_bDot(noTable(), T);
    const double I = block->ionicstrength;
    const double sqrtI = std::sqrt(I);
    const double S = solute_molality(count, species, iw, conc);

    // sigma(x) = sum 3 (-1)^n (n + 1) / (n + 3) x^n near 0, where the closed form cancels.
    const double x = waterIonSize * B * sqrtI;
    double sigma = 0.0;
    // The series starts 1 - 1.5 x + 1.8 x^2, so pure water (x = 0) gets sigma = 1 where the closed
    // form would divide by zero. Below 0.1 the 16 terms reach rounding level.
    if (x < 0.1) {
        double p = 1.0;
        for (int k = 0; k < 16; ++k, p *= -x)
            sigma += 3.0 * (k + 1) / (k + 3) * p;
    } else {
        sigma = 3.0 / (x * x * x) * (1.0 + x - 1.0 / (1.0 + x) - 2.0 * std::log1p(x));
    }

    // The solute term dominates in dilute water: S = 0.1 with I = 0 gives -0.0434 / 55.508 =
    // -0.00078, an activity of about 0.998.
    return (-S / ln10 + (2.0 / 3.0) * A * I * sqrtI * sigma - bdot * I * I) / waterMolality;
}

double sim_rxn_prop::activityCoefWater_molfr(int count, const std::vector<pt0D_solute> &species, int iw,
                                             const pt0D_rxn_C *conc)
{
    // For S = 1 this is 55.508 / 56.508 = 0.982; with no solutes it is exactly 1.
    return waterMolality / (waterMolality + solute_molality(count, species, iw, conc));
}
