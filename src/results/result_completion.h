#pragma once
// The page-side completion of a speciation result: the one place where the quantities an
// engine run leaves to its callers are derived, so the set-up page and the mixing window
// give the same result for the same water, and a new quantity or a unit fix is made once.

#include <QList>
#include <QString>

class dbreader;
class sbatch;
struct sim_data;
struct one_water;
struct one_water_result;
struct one_rxn;

// Completes the result the engine has just hung on water (owned by owner; the chemical
// system is batch's):
// - the log K of the batch's aqueous reactions in use (and of the water half reaction
//   with redox on) at the water's temperature, from the result's reaction entries;
// - element ppm, display concentrations, the water's pHspcn, the result's input pH (the
//   water's pH, or that of its H+ molality), carbonate alkalinity (the water's equation
//   must be built), TDS, conductivity, dielectric constant, Eh and resultEh;
// - when converged: Molar values, fresh reaction lists (database access on) and their
//   log K and saturation.
// resultEh is computed from what result_Eh_origin names. Returns the notes for the
// caller's log (elements whose ppm could not be computed). Water without a result is left
// alone.
QList<QString> complete_speciation_result(sbatch *batch, sim_data *owner, one_water *water, dbreader *loader,
                                          bool converged);

// Sets the display concentration of every solute and gas of the result to its molality,
// as a result is first shown.
void show_molalities(one_water_result *r);

// TDS in mg/kg, as every window shows it; a result keeps it in kg per kg of water.
double tds_mgkg(const one_water_result &r);

// Replaces the reaction lists of water's result by one zero entry per batch reaction of
// each kind (name and formula), in batch order, when database access is on. The result
// is replaced through owner, which frees the one it replaces.
void fresh_reaction_lists(sbatch *batch, sim_data *owner, one_water *water);

// Where a water's resultEh comes from, in this order: a redox pair held at the imposed Eh
// (that Eh); the water's O2(aq) condition (the water half reaction); the couple of the
// water's first solutes-ratio condition, else the batch's first redox pair; else none (0).
struct eh_origin
{
    enum kind_t { none, imposed, water_half, couple };
    kind_t kind = none;
    one_rxn *rxn = nullptr; // the half reaction of water_half and couple
    QString text;           // for the user, e.g. "Fe+++/Fe++ couple"; empty for none
};
eh_origin result_Eh_origin(sbatch *batch, const one_water *water);
