#pragma once
// The water redox half reaction H2O = 0.5 O2(aq) + 2 H+ (two electrons), built in code
// from a data set's essential names, and its redox-pair record. Eh of a water comes
// from it. Its log K is taken from the loaded database where that carries both the Eh
// reaction 2 H2O = O2(g) + 4 H+ + 4 e- and O2(aq) = O2(g): half their difference, so
// that every redox ratio agrees with the database it was computed with. A database
// without them gets the built-in van't Hoff form, log K(25 degC) = -43.08.

#include "foundation/data_struct.h"
#include "foundation/sim_data.h"

class data_patches
{
public:
    data_patches() {}

    // Built-in log K data of the half reaction: ln K at 25 degC and the reaction
    // enthalpy (kcal/mol) of the van't Hoff form.
    static constexpr double fallback_lnK25 = -99.19536580618349; // -43.08 ln 10
    static constexpr double fallback_dH = 67.395;

    // New water redox half reaction (not in use); the caller adopts it. Its log K comes
    // from loaded (the database reader's data) when derive_eqk succeeds there, else from
    // the built-in constants; *derived (when given) tells which.
    one_rxn *set_rxn_h2oRedox(sim_data *sdata, const sim_data *loaded = nullptr, bool *derived = nullptr);
    // New redox-pair record of that reaction; sdata->rxnH2ORedox must already be rxn.
    one_rxnRedox *set_rxn_redox_h2oRedox(one_rxn *rxn, sim_data *sdata);

    // Polynomial log K data of the half reaction from the loaded data's Eh reaction grid
    // (its B-dot table) and its O2(aq) = O2(g) reaction, at the table's temperatures,
    // with the van't Hoff pair at 25 degC from the same fit. Null when the data lacks
    // either, or their values are not usable; the caller owns the record.
    static one_rxn_eqk *derive_eqk(const sim_data *loaded);
};
