#pragma once
// Solver-side records of a speciation run. The engine copies the batch and the water
// into these plain records at the start of a run and computes only on them, so a run
// never changes the batch. Names are UTF-8 strings, lists are vectors (a reaction's
// short lists kept in place); every record has value semantics. Species positions
// index every per-species array of the run.

#include "foundation/shared_enums.h"
#include "small_vector.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Control values of one run, from the batch's control set and the water.
struct sim_ctrl
{
    int matsolver = 0;          // 0 sparse LU, 1 dense elimination
    double pivottol = 1e-14;    // pivot tolerance of the sparse method
    int csolvitmax = 301;       // iteration limit
    double csolvcvg = 1e-6;     // convergence limit on the summed |step|
    double csolvcmin = 1e-140;  // lower molality bound
    double csolvcmax = 5.0;     // upper molality bound
    double csdxbound = 5.0;     // step bound
    double csdxreset = 2.0;     // step put in place of one beyond the bound
    bool csolvclip = true;      // clip molalities to [csolvcmin, csolvcmax]
    bool csjtrimflag = true;    // trim small Jacobian entries
    double csjtrim = 1e-14;
    bool cscbtrimflag = true;   // trim the charge-balance row
    double cscbtrim = 1e-10;
    bool csalktrimflag = true;  // trim the alkalinity row
    double csalktrim = 1e-10;
    int idxH = -1;              // species position of H+
    int idxH2O = -1;            // species position of H2O
    int idxO2 = -1;             // species position of O2(aq)
    activity_type activitymethod = ac_ideal;      // the water's model of the solutes
    activityWater_type activitywater = acw_ideal; // the water's model of water activity
};

// One element of the batch.
struct pt0D_chem
{
    std::string element;   // symbol
    double molwt = 0.0;    // g/mol
};

// One element entry of a species' composition. A species lists the elements it holds
// only (a full row per species would cost species x elements); the symbol is a view
// of the model's own element record (sim_model::elements).
struct pt0D_chem_comp
{
    int index = 0;              // position of the element in the batch
    std::string_view element;   // symbol
    double stoich = 0.0;        // atoms of the element in the species
};

// One species (unknown): a solute in use or a gas in use.
struct pt0D_solute
{
    int index = 0;             // batch position (gases: after every batch solute)
    std::string name;
    std::string formula;
    std::string type;          // "aqueous" or "gas"
    double charge = 0.0;
    double DHazero = 0.0;      // ion-size parameter, angstrom
    double molwt = 0.0;
    small_vector<pt0D_chem_comp, 4> composition; // the elements it holds, in its own order
};

// Result entry of one species.
struct pt0D_solutes_property
{
    double molality = 0.0;
    double gamma = 0.0;
    double activity = 0.0;
};

// One solid in use; carried, not solved for.
struct pt0D_solid
{
    int index = 0;
    std::string name;
    std::string formula;
    double densitymolar = 0.0;
    double densitymass = 0.0;
    small_vector<pt0D_chem_comp, 1> composition; // empty: solids are carried, not solved for
};

// Solid results; not filled by this engine.
struct pt0D_solids_property
{
    double moles = 0.0;
    double saturation = 0.0;
};

// One reaction mapped onto the species of the run.
struct pt0D_rxn
{
    int index = 0;                     // position in its batch list
    std::string name;
    // Coefficient of each species in the reaction by species position: the non-zero
    // ones, in species order (a full row per reaction would cost reactions x species).
    small_vector<std::pair<int, double>, 8> stoich;
    // Names in the reaction's own entry order, empty for no species: views of the
    // species' own names (sim_model::solutes, which no longer grows once reactions are made).
    small_vector<std::string_view, 8> species;
    small_vector<double, 8> speciesstoich; // their coefficients, 0 for no species
    int eqntype = -1;                  // 0 polynomial, 3 van't Hoff, -1 unknown form
    int order = 0;                     // number of polynomial terms
    small_vector<double, 8> coeff;
    small_vector<double, 8> quotient;  // powers of T (degC)
    double satfactor = 1.0;            // factor on K
    double lnK25 = 0.0;                // van't Hoff: ln K at 25 degC
    double dH = 0.0;                   // van't Hoff: kcal/mol
    bool rdxused = false;              // serves a redox-pair condition
    double ne = 0.0;                   // electrons, counted as eqn_functions counts them
    double rdxcratio = 1.0;            // concentration ratio of a redox pair
    double o2gShift = 0.0;             // coefficient of O2(g) in the source reaction
    double o2aqShift = 0.0;            // coefficient of O2(aq) in a couple written with it
    bool carrierFolded = false;        // the electron carriers are folded in (couple in electrons)
};

// Per-reaction values at the water temperature.
struct pt0D_rxn_property
{
    double lnK = 0.0;
    double logK = 0.0;
    double lnQK = 0.0;   // residual at the last evaluation
    double TC = 0.0;     // used by the temperature record only
};

// Results of a run.
struct pt0D_results
{
    double chargebalance = 0.0;
    double ionicstrength = 0.0;
    std::unique_ptr<pt0D_rxn_property> tcrecord; // TC holds the water temperature
    std::vector<double> density;                 // first value: the water's densitymass
    std::vector<pt0D_solutes_property> solutes_property;
    std::vector<pt0D_solids_property> solids_property;
    std::vector<pt0D_rxn_property> rxnsfast_property;
    std::vector<pt0D_rxn_property> rxnsgas_property;
    std::vector<pt0D_rxn_property> rxnsslow_property;
    double lnKH2O = 0.0;
    double logKH2O = 0.0;
};

// The chemical system of a run.
struct sim_model
{
    int nelements = 0;
    int nspecies = 0;   // unknowns: solutes in use, then gases in use
    int ngases = 0;     // the last ngases species
    int nsolids = 0;
    int nrxnfast = 0;
    int nrxngas = 0;
    int nrxnslow = 0;
    std::unique_ptr<pt0D_results> results;
    std::vector<pt0D_chem> elements;
    std::vector<pt0D_solute> solutes;
    std::vector<pt0D_solid> solids;
    std::vector<pt0D_rxn> rxnsfast;   // aqueous reactions
    std::vector<pt0D_rxn> rxnsgas;    // gas reactions
    std::vector<pt0D_rxn> rxnsslow;   // swap reactions of the water's conditions
    std::unique_ptr<pt0D_rxn> rxnH2O; // water redox half reaction (redox mode)
    std::vector<double> dx;           // step of the last solve
    bool converged = false;
    double cvgerror = 0.0;
    int iterations = 0;
};

// Concentrations of the iteration, per species.
struct pt0D_rxn_C
{
    std::vector<double> molality;
    std::vector<double> lnmolality;
    std::vector<double> molality_prev;
};

// Debye-Hueckel reference lists copied from the batch's table (not used by the models).
struct pt0D_rxn_DHref
{
    std::vector<double> adh;
    std::vector<double> bdh;
    std::vector<double> bdot;
};

// One composition condition of the water.
struct pt0D_water_set
{
    int index = 0;                 // element position; nelements for O2(aq)
    std::string element;
    int nterms = 0;
    std::vector<int> termidx;      // species position of each term, -9 when none
    std::vector<std::string> terms;
    std::vector<double> termcoef;
    double value = 0.0;            // target of the mass balance (fugacity for a gas swap)
    bool fixedH = false;
    bool fixedpH = false;
    double Hmolal = 0.0;
    double pHcomp = 0.0;
    int swapidx = 0;               // position in rxnsslow, -1 when looked for and missing
    std::string swapname;
    bool swap = false;
    comp_option_type swapkind = comp_total; // what the condition swaps with; comp_total for none
    bool found = true;             // a redox pair also keeps its mass balance
    redox_eqn_type typeeqn = eqn_nernst; // equation of a redox-pair condition
    double solratio = 1.0;
    std::string pair1;
    std::string pair2;
    int pair1idx = -1;
    int pair2idx = -1;
};

// The water's conditions.
struct pt0D_water
{
    double TC = 0.0;
    double densitymass = 0.0;
    double Ehimposed = 0.0;   // volts
    int nsets = 0;
    std::vector<pt0D_water_set> sets;
};
