#pragma once
// Raw records of a PHREEQC version-3 database as its reader gathers them, before
// post-processing maps them onto the shared species and reaction records.

#include "foundation/data_struct.h"

#include <QList>
#include <QString>

// One kept line of the SOLUTION_MASTER_SPECIES block.
struct phqc_element
{
    int id = 0;                // running number of the kept lines, from 0
    QString name;              // column 1: Ca, Alkalinity, E ...
    QString master_species;    // column 2: Ca+2 ...
    QString dbtype;            // text of the reader's database type
    double mol_wt = 0.0;       // column 5, gram formula weight; 0 when absent
};

// One species of SOLUTION_SPECIES, or one gas phase of PHASES.
struct phqc_species
{
    int id = 0;                // index in its list when appended
    int id_rxn = 0;            // aqueous species: index of its reaction
    QString name;
    QString name_std;          // set by post-processing
    QString expression;        // the defining reaction line
    QString name_expr;         // gas species of SOLUTION_SPECIES: first item of the line
    QString formula;           // nothing fills it; carried to the gas record
    double mol_wt = 0.0;       // gases: set by post-processing
    one_comp_elements *comp = nullptr; // gases: set by post-processing
    int type = 0;              // data_species_type: 1 basis, 3 aqueous, 6 gas
    QList<double> gamma;
    QList<double> dw;
    QList<double> Vm;
    QList<double> viscosity;
};

// The reaction of one aqueous species, solid phase or gas phase.
struct phqc_reactions
{
    int id = 0;                // index in its list when appended
    int id_species = 0;        // aqueous and gas phases: id of its species; 0 for solids
    QString name;
    QString name_std;          // set by post-processing
    QString expression;        // the reaction line
    one_comp_solutes *stoich = nullptr; // set by post-processing
    int type = 0;              // data_species_type: 3 aqueous, 4 solid, 6 gas
    QList<double> analytic;
    QList<double> log_k;
    double delta_h = 0.0;      // first value of "delta_h", 0 when absent
    QList<double> Vm;          // solid phases
    double P_c = 0.0;          // gas phases
    double T_c = 0.0;
    double Omega = 0.0;
};
