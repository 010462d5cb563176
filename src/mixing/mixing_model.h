#pragma once
// The arithmetic of the mixing and titration models, free of widgets: the composition of
// a model water between two speciated waters, the interpolation of an element titration,
// the bisection of a pH titration and the checks that precede a run.
//
// Amounts mix, not molalities: a litre of mixture at the volume fraction x of water one
// holds x w1 + (1 - x) w2 kg of water (w the kg of water in a litre of each water) and
// x w1 m1 + (1 - x) w2 m2 moles of each element, and so does its net charge. Oxygen and
// water stay at 1 molal. Hydrogen follows from the charge: the engine finds the pH at which
// the mixture's net charge is the mixed one; the free hydrogen ion mixed linearly in the
// volume fraction, 10^-pH, only starts it.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class sbatch;
struct sim_data;
struct one_water;
struct one_water_result;

namespace mixing_model {

inline constexpr double ph_tolerance = 1e-4; // a pH titration is done within this of its target
inline constexpr int ph_max_runs = 151;       // engine runs of one pH titration at most

// A number as the mixing window writes it: general format, six significant digits.
QString number(double value);

// The percent that completes percent to 100, in six significant digits when these come to
// 100 with it within the mixing check's tolerance, else in as many more as that needs.
QString percent_complement(double percent);

// Index of the first entry of the result's element totals named exactly so, or -9.
int find_element(const one_water_result *result, const QString &name);
// Index of the first entry of the result's aqueous species named exactly so, or -9.
int find_solute(const one_water_result *result, const QString &name);
// Index of the first entry of the result's gases named exactly so, or -9.
int find_gas(const one_water_result *result, const QString &name);

// Kilograms of water in a litre of the speciated water: its density less the mass of its
// dissolved species, counted as the unit conversions count it; 0 without a result.
double water_per_litre(const one_water *w, const sim_data *sd);

// What a litre of mixture holds besides its element totals.
struct mixture
{
    double water = 0.0;  // kg of water
    double charge = 0.0; // net charge, eq per kg of water
};

// Recomposes model from w1 and w2, at the volume fraction x (0..1) of w1, at TC degrees C.
// The composition lists of w1, w2's result and model follow the element order of sd. The
// H entry and the H condition (pHcomp, or Hmolal for a condition on [H+]) get the mixed
// free [H+], the start of the run. An element that a result lacks counts as 0.
mixture compose_water(one_water *model, const one_water *w1, const one_water *w2, double x, double TC,
                      const sim_data *sd);

// The fraction of water one that gives the target t of an element between the waters'
// values c1 and c2, with the percents and the problems found. a1 and a2 are what a litre
// of each water holds of the quantity the values are counted in (kg of water for molal,
// 1 for Molar, kg of solution for ppm): the mixture holds x a1 c1 + (1 - x) a2 c2 of the
// element in x a1 + (1 - x) a2 of it.
struct element_titration
{
    double x = 0.0;            // volume fraction of water one
    double percent_one = 0.0;  // 100 x
    double percent_two = 0.0;  // 100 (1 - x)
    QStringList errors;        // in the order found; empty when the mixture can be made
};
element_titration interpolate_element(double c1, double c2, double t, double a1 = 1.0, double a2 = 1.0);

// One engine run of a pH titration: composes the mixture with the fraction u of water two,
// speciates it and leaves its pH in pH (unchanged when the run failed); true when it failed.
using ph_run = std::function<bool(double u, double &pH)>;

struct ph_bisection
{
    double u = 0.0;          // fraction of water two of the last run
    int runs = 0;            // engine runs made
    bool converged = false;  // the last run is within ph_tolerance of the target
    bool failed = false;     // the last run failed
};
// Bisection on u between water one (u = 0, pH1) and water two (u = 1, pH2) towards the
// target pH; stops when converged, at a failed run, or after ph_max_runs runs. A failed
// run never counts as converged, whatever pH it left.
ph_bisection bisect_pH(double pH1, double pH2, double target, const ph_run &run);

// What the run checks read from the window: the batch positions of the chosen waters (-1
// for none), the texts of the fields and the waters' O2(aq) flags.
struct check_inputs
{
    int idx_one = -1;
    int idx_two = -1;
    QString percent_one;       // volume percents typed
    QString percent_two;
    QString TC_target;         // target temperature typed
    bool o2_one = false;       // the waters use their O2(aq) condition
    bool o2_two = false;
    bool pH_target = false;    // titration on pH rather than on an element
    int element_entry = 0;     // entry of the element list; 0 is its title
    QString target;            // titration target typed
    QString concn_one;         // the two waters' values of the titrated quantity
    QString concn_two;
};

// Problems of a mixing run, in order; volume_one and volume_two get the percents read.
// The percents must come to 100 within a relative 1e-9, so typed digits are not refused.
QStringList check_mixing(const check_inputs &in, double *volume_one, double *volume_two);
// Problems of a titration run, in order.
QStringList check_titration(const check_inputs &in);

// Gives every composition entry of the water that lists no solutes of its element the
// solutes of the batch holding it, and their coefficients.
void complete_composition(sbatch *batch, one_water *water);

} // namespace mixing_model
