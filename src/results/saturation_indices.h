#pragma once
// Log K and saturation of the reactions of a speciation result: the one place where the
// saturation of solid reactions is computed. complete_speciation_result calls it for every
// converged run, of the set-up page and of the mixing window alike; the result viewer only
// shows what the result holds.
//
// sat is the saturation ratio IAP/K of a solid reaction (1 at saturation), not its
// logarithm; log10 a is taken as log10 m + log10 gamma of the result's species.

#include <QString>

class sbatch;
struct one_water_result;

// Index of the first aqueous species of the result named exactly name, or -9.
int find_idxResult_solute(const QString &name, const one_water_result *result);

// Writes eqk10 (log10 K at the result's TC) into every entry of the result's aqueous, gas
// and solid reaction lists and sat into the solid ones, from the batch's reactions.
// Does nothing when the batch's control set has database access off. Solid entries are
// matched to the batch's solid reactions by position, up to the shorter list; a solid
// reaction with a species the result lacks gets sat NaN (not computable).
void get_saturation_indices(sbatch *batch, one_water_result *result);
