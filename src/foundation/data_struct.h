#pragma once
// Records of the chemical data model: elements, species, reactions and their parts.
//
// Records are plain structures created one at a time on the heap. Lists of records
// are non-owning QList<T*>: one record is often reachable from several lists and data
// sets at once. Each heap record has exactly one owner, the sim_data that made or
// adopted it (sim_data.h); clearing a list only drops references.
//
// -9 marks an absent id or position (see tovu_not_found).

#include "global.h"

#include <QList>
#include <QString>

// Standard properties of formation of one species (table thermodata).
struct one_thermoData
{
    int id = 0;            // row id in the database
    int tag = 0;           // the row's tag
    QString name;          // name of the species
    int type = 0;          // data_species_type of the species
    int id_species = 0;    // id of the species
    QString date;
    QString date_revised;
    QString comment;
    double gibbsFm = 0.0;  // Gibbs energy of formation
    QString unitGFm;       // unit of gibbsFm as stored
    double enthalpyFm = 0.0; // enthalpy of formation
    QString unitHFm;       // unit of enthalpyFm
    double entropyFm = 0.0; // entropy
    QString unitSFm;       // unit of entropyFm
};

// A chemical element (table elements).
struct one_element
{
    bool iduse = true;       // the element is in use
    bool redoxuse = false;   // the element takes part in redox reactions
    int id = 0;              // row id
    int tag = 0;             // the row's tag
    QString symbol;          // element symbol, e.g. "Fe" (column name)
    QString source;          // where the element came from
    double molwt = 0.0;      // atomic weight, g/mol (column mol_wt)
    double cvtmtoppm = 1.0;  // molality to ppm factor, set by the loader
    int basis_id = tovu_not_found; // id of the basis species, -9 when none
    QString basis;           // name of the basis species (column basis_name)
    int ox_state = 0;        // fixed oxidation state, 0 when none
    // Not stored and not read by the core.
    bool fixed = false;      // the set-up page may not remove the element
    QString comment;         // spare text
};

// Elemental composition of a species (table comp_elements, one row per element).
// The three lists are parallel.
struct one_comp_elements
{
    int count = 0;             // number of elements (length of element)
    QList<double> stoich;      // atoms of each element per formula unit
    QList<QString> element;    // element symbols
    QList<int> element_id;     // element ids
    // Spare texts, carried by copies.
    QString name;
    QString formula;
    QString source;
};

// Stoichiometry of a reaction (table rxn_stoich, one row per species).
// The four lists are parallel; a negative stoich is a left-side species.
struct one_comp_solutes
{
    int count = 0;             // number of entries
    QList<double> stoich;      // stoichiometric coefficients
    QList<QString> solute;     // species names
    QList<QString> formulaSTD; // standard formulas of the species
    QList<int> solute_id;      // species ids
    // Spare texts, carried by copies.
    QString name;
    QString formula;
    QString source;
};

// Log K data of one reaction (table eqk, one row per term).
// order_idx, coeff and quotient are parallel; so are eqkLog10 and temperature.
struct one_rxn_eqk
{
    int id = 0;                // id of the first row
    int tag = 0;               // tag of the first row
    int type_eqn = 0;          // eqk_eqn_type
    int count = 0;             // number of terms read
    QList<int> order_idx;      // order of each polynomial term
    QList<double> coeff;       // polynomial coefficients of log10 K
    QList<double> quotient;    // power of T (degC) of each coefficient
    QList<double> eqkLog10;    // tabulated log10 K
    QList<double> temperature; // temperatures of the tabulated values, degC
    double lnK25 = 0.0;        // ln K at 25 degC (van't Hoff form)
    double dH = 0.0;           // reaction enthalpy, kcal/mol (van't Hoff form)
    double factor = 1.0;       // multiplier on K
};

// An aqueous species; basis, redox and organic species are solutes too (by type).
struct one_solute
{
    bool inuse = true;         // part of the chemical system
    int id = 0;                // row id
    int tag = 0;               // the row's tag
    QString name;              // species name, the search key of lists
    QString formula;           // formula as written in the source
    QString formulaSTD;        // standard formula
    QString date;
    QString date_revised;
    QString comment;
    QString phqc_name;         // name as a PHREEQC file writes it
    QString phqc_expression;   // PHREEQC reaction line
    int type = 0;              // data_species_type: 1 basis, 2 redox, 3 aqueous, 7 organic
    double charge = 0.0;       // electric charge, a whole number
    double molwt = 0.0;        // molecular weight, g/mol
    double DHazero = 0.0;      // Debye-Hueckel ion-size parameter
    bool hasthermo = false;    // carries thermodynamic data of its own
    one_thermoData *thermo = nullptr;           // the factory gives a fresh record
    one_comp_elements *composition = nullptr;   // elemental composition
    QList<double> gamma;       // activity-coefficient parameters (PHREEQC)
    QList<double> viscosity;   // viscosity parameters (PHREEQC)
    QList<double> dw;          // diffusion-coefficient parameters (PHREEQC)
    QList<double> pmolvolume;  // partial-molar-volume parameters (PHREEQC)
    int idx = tovu_not_found;  // spare index
};

// A mineral.
struct one_solid
{
    bool inuse = true;         // part of the chemical system
    bool usable = true;        // cleared by the loader for non-positive volume or density
    int id = 0;
    int tag = 0;
    QString name;
    QString formula;
    QString formulaSTD;
    QString date;
    QString date_revised;
    QString comment;
    QString phqc_name;
    QString phqc_expression;
    int type = 0;              // data_species_type (4 solid)
    bool orgcmpd = false;      // organic compound
    one_thermoData *thermo = nullptr;
    int nrxns = 0;             // number of reactions linked to the solid
    QList<int> idrxns;         // positions of its reactions in the solid-reaction list
    double molwt = 0.0;        // g/mol
    double molarvolume = 0.0;  // column molar_volume
    double densitymass = 0.0;  // molwt / molarvolume
    double densitymolar = 0.0; // 1 / molarvolume
    one_comp_elements *composition = nullptr;
    bool fixeduse = false;     // kept and stored for the set-up page
};

// A liquid phase.
struct one_liquid
{
    bool inuse = true;
    int id = 0;
    int tag = 0;
    QString name;
    QString formula;
    QString formulaSTD;
    QString date;
    QString date_revised;
    QString comment;
    QString phqc_name;
    QString phqc_expression;
    int type = 0;              // data_species_type (5 liquid)
    one_thermoData *thermo = nullptr;
    double molwt = 0.0;        // g/mol
    double molarvolume = 0.0;
    one_comp_elements *composition = nullptr;
};

// A gas species.
struct one_gas
{
    bool inuse = true;
    int id = 0;
    int tag = 0;
    QString name;
    QString formula;
    QString formulaSTD;
    QString date;
    QString date_revised;
    QString comment;
    QString phqc_name;
    QString phqc_expression;
    one_comp_elements *composition = nullptr;
    double molwt = 0.0;        // g/mol
    int type = 0;              // data_species_type; the loader sets 6 (gas)
    one_thermoData *thermo = nullptr;
    double fcoeff = 0.0;       // fugacity coefficient
    QList<double> gamma;       // as for solutes (PHREEQC)
    QList<double> viscosity;
    QList<double> dw;
    QList<double> pmolvolume;
    // Not stored and not read by the core.
    bool fixed = false;        // the set-up page may not remove the gas
    double molarvolume = 0.0;  // spare
    int usable = 0;            // spare integer; the factory sets 1
};

// A reaction that forms one species from basis species (tables reaction, rxn_stoich, eqk).
struct one_rxn
{
    bool inuse = true;           // part of the chemical system
    int id = 0;                  // row id
    int tag = 0;                 // the row's tag
    QString name;                // equals the name of the species formed
    QString formula;             // formula of the species formed
    QString formulaSTD;          // standard formula
    QString name_species;        // linked species, empty when none was found
    QString date;
    QString date_revised;
    QString comment;
    QString expression;          // reactants before products, with species names
    QString expressionFormula;   // the same with formulas
    int type = 0;                // data_species_type of the species formed
    int listtype = 0;            // data_species_type of the list it was read into
    bool rdxrxn = false;         // a redox half reaction
    bool rdxpair = false;        // may serve as an Eh pair
    bool orgcmpd = false;        // organic reaction
    double ne = 0.0;             // electrons of the half reaction
    QString rdxdirection;        // "reduction", "oxidation" or "none"
    double satfactor = 1.0;      // saturation factor
    double rdxcratio = 1.0;      // concentration ratio used with the redox pair
    one_comp_elements *elemental = nullptr; // the linked species' composition record
    one_comp_solutes *composition = nullptr; // stoichiometry
    QList<QString> elements;     // symbols of the elements involved
    one_rxn_eqk *eqk = nullptr;  // log K data
    double eqk10 = 0.0;          // log10 K at the current water's temperature
    double preexp = 0.0;         // rate law: pre-exponential factor
    double ea = 0.0;             // rate law: activation energy
    double adjust = 1.0;         // rate law: adjustment factor
    bool hasthermo = false;
    one_thermoData *thermo = nullptr;
    // PHREEQC data, filled only by its importer.
    QString phqc_name;
    QString phqc_expression;
    QList<double> analytic;      // analytical log K expression
    QList<double> log_k;         // log K values
    double delta_h = 0.0;
    double P_c = 0.0;
    double T_c = 0.0;
    double Omega = 0.0;
};

// The redox pair of an element: its half reaction as the set-up page and engine use it.
struct one_rxnRedox
{
    bool inuse = true;           // set whenever a pair is built
    QString expression;          // the pair reaction's expression
    bool statredox = true;       // status flag kept for the set-up page
    bool statredoxpair = false;  // second status flag
    double ne = 0.0;             // electrons of the half reaction
    int direction = 2;           // direction code
    double concnratio = 1.0;     // concentration ratio of the pair
    QString elemname;            // element symbol
    QString rxnname;             // name of the pair reaction
    QList<QString> solutenames;  // names of the pair's solutes
    one_element *element = nullptr;   // the element
    one_rxn *redoxpair = nullptr;     // the pair reaction
    QList<one_solute *> solutes;      // the pair's solutes (shared, never copied)
};

// The redox pair of a gas; as one_rxnRedox with the gas in place of the element.
struct one_rxnRedoxGas
{
    bool inuse = true;
    QString expression;
    bool statredox = true;
    bool statredoxpair = false;
    double ne = 0.0;
    int direction = 2;
    double concnratio = 1.0;
    QString elemname;
    QString rxnname;
    QList<QString> solutenames;
    one_gas *gas = nullptr;           // the gas
    one_rxn *redoxpair = nullptr;
    QList<one_solute *> solutes;
};

// Debye-Hueckel table over temperature (table bdot, one entry per row).
struct one_bdot_properties
{
    QList<double> TC;        // temperatures, degC
    QList<double> pressure;  // pressures
    QList<double> DHa;       // A at each temperature
    QList<double> DHb;       // B at each temperature
    QList<double> DHbdot;    // B-dot at each temperature
    QList<double> adh;       // fit of A, powers 0..7 of T (degC)
    QList<double> bdh;       // fit of B
    QList<double> bdot;      // fit of B-dot
    QList<double> hdrlist;   // header values of a data file, not read by any calculation
    QList<double> ehLogK;    // log K of the Eh reaction at each temperature
};

// The records of one source data file as an importer read it. Its lists do not own
// their records: destroying it leaves every record intact.
struct one_dbStd
{
    QString date;
    QString version;
    QString header;          // free header text of the source file
    QString file_source;     // the source data file
    QString file_target;     // the database written from it or read back
    thermo_data_type dbtype = eq36_96_cmp;
    QList<one_element *> elements;
    QList<one_solute *> solutes;
    QList<one_gas *> gases;
    QList<one_liquid *> liquids;
    QList<one_solid *> solids;
    QList<one_rxn *> rxns_aqueous;
    QList<one_rxn *> rxns_redox;   // auxiliary basis reactions
    QList<one_rxn *> rxns_gases;
    QList<one_rxn *> rxns_liquids;
    QList<one_rxn *> rxns_solids;
};
