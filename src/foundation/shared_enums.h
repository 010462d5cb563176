#pragma once
// The enums that records, project files and databases share. Qt-free, so that the engine's
// plain records can hold them; global converts them to and from their stored texts.
// Every enum has int as its type: a record may hold a value beyond the named ones (an
// unknown stored text reads as one), and readers treat such a value as unknown.

// Position or id that is absent; lookups that find nothing return it too.
inline constexpr int tovu_not_found = -9;

// Thermodynamic database a project uses; stored as "eq36_96_cmp"...
enum thermo_data_type : int {
    eq36_96_cmp = 0,
    eq36_96_geo = 1,
    eq36_96_sup = 2,
    eq36_96_ymp = 3,
    pqc_3_dat = 4,
    llnl_slop16 = 5,
    thermoddem_19 = 6
};

enum simulation_type : int { batchSpcn = 0, batchKin = 1 };

// Activity-coefficient model of the solutes.
enum activity_type : int { ac_ideal = 0, ac_dh = 1, ac_dh_ext = 2, ac_dh_davies = 3, ac_dh_bdot = 4 };

// Activity model of water.
enum activityWater_type : int { acw_ideal = 0, acw_mol_fr = 1, acw_dh_bdot = 2 };

// Kind of a species, or of the species a reaction forms.
enum data_species_type : int {
    element = 0,
    basis = 1,
    redox = 2,
    aqueous = 3,
    solid = 4,
    liquid = 5,
    gas = 6,
    organic = 7,
    organicsolid = 8,
    ideal = 9,
    unknown_data_species_type = 10 // what an unrecognised text reads as
};

// Form of the log K data of a reaction.
enum eqk_eqn_type : int {
    eqkLog10_polynom = 0,
    eqk_TC_pair = 1,
    eqkLog10_TC_pair = 2,
    eqkLog10_vantHoff = 3
};

enum units_concn : int { molal = 0, Molar = 1, ppm = 2 };

enum units_concn_gas : int { atm = 0, fugacity = 1 };

// How the hydrogen-ion condition of a water is given.
enum units_H : int { H = 0, pH = 1 };

// How a water's condition fixes an element (one_elementComp::compoption): by its concentration,
// or by a swap to a solid, a redox pair or a gas.
enum comp_option_type : int { comp_total = 0, comp_solid = 1, comp_redox = 2, comp_gas = 3 };

// The equation of a redox-pair condition (one_elementComp::typeeqn).
enum redox_eqn_type : int { eqn_nernst = 0, eqn_nernst_h2o = 1, eqn_solutes_ratio = 2 };

// The value at position index of a list that shows E's values 0 to last in order, such as a
// combo box; fallback for a position outside them (-1: nothing chosen).
template <class E>
constexpr E enum_at(int index, E last, E fallback)
{
    return index >= 0 && index <= int(last) ? E(index) : fallback;
}
