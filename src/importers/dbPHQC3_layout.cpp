// Tables of the SQLite thermodynamic database (PHREEQC layout), in creation order.
#include "dbPHQC3_write.h"

// Describes each table as a name and its column definitions, from which the column count and the
// CREATE statement can be drawn. Column order is part of the contract for inserts that bind values
// by position, and it is not uniform: reaction has name before tag, while comp_elements and
// rxn_stoich have no tag at all. The ids need explicit values, because SQLite numbers rows by
// itself only for a column declared integer primary key, not int primary key. It does not enforce
// the varchar lengths either, so a longer name is stored whole.
const QList<db_table_layout> &dbPHQC3_write::layout()
{
    // Built on the first call and kept for the rest of the program, so later calls cost nothing
    // and the returned reference stays valid.
    static const QList<db_table_layout> tables = {
        {"INFO",
         {"id int primary key", "source varchar(20)", "version varchar(20)", "format varchar(20)", "time varchar(30)",
          "comment text"}},
        {"elements",
         {"id int primary key", "tag int", "name varchar(5)", "mol_wt double", "basis_id int", "basis_name varchar(20)",
          "source varchar(20)"}},
        {"solutes",
         {"id int primary key", "tag int", "type varchar(10)", "name varchar(30)", "formula varchar(50)",
          "mol_wt double", "charge int", "date varchar(40)", "date_revised varchar(40)", "comment text"}},
        {"solutes_props",
         {"id int primary key", "tag int", "id_solute int", "order_idx int", "name varchar(30)", "gamma double",
          "viscosity double", "dw double", "pmolvolume double", "date varchar(40)", "comment text"}},
        {"gases",
         {"id int primary key", "tag int", "type varchar(10)", "name varchar(30)", "formula varchar(50)",
          "mol_wt double", "charge int", "date varchar(40)", "date_revised varchar(40)", "comment text"}},
        {"gases_props",
         {"id int primary key", "tag int", "id_gas int", "order_idx int", "name varchar(30)", "gamma double",
          "viscosity double", "dw double", "pmolvolume double", "date varchar(40)", "comment text"}},
        {"solids",
         {"id int primary key", "tag int", "name varchar(30)", "formula varchar(50)", "mol_wt double",
          "molar_volume double", "date varchar(40)", "date_revised varchar(40)", "comment text"}},
        {"comp_elements",
         {"id int primary key", "type varchar(10)", "solute_id int", "name varchar(30)", "element varchar(5)",
          "element_id int", "stoich double", "date varchar(40)"}},
        {"eqk",
         {"id int primary key", "tag int", "type varchar(10)", "id_reaction int", "name varchar(30)",
          "type_eqn varchar(20)", "order_idx int", "coeff double", "quotient double", "eqkLog10 double",
          "temperature double", "date varchar(40)", "date_revised varchar(40)", "comment text"}},
        {"rxn_stoich",
         {"id int primary key", "type varchar(10)", "rxn_id int", "name varchar(30)", "solute varchar(30)",
          "solute_id int", "stoich double", "date varchar(40)"}},
        {"reaction",
         {"id int primary key", "name varchar(30)", "tag int", "type varchar(10)", "id_species int",
          "date varchar(40)", "date_revised varchar(40)", "comment text"}},
        {"thermodata",
         {"id int primary key", "tag int", "type varchar(20)", "name varchar(30)", "id_species int",
          "gibbsFm double", "unitGFm varchar(20)", "enthalpyFm double", "unitHFm varchar(20)", "entropyFm double",
          "unitSFm varchar(20)", "date varchar(40)", "date_revised varchar(40)", "comment text"}},
    };
    // Callers share this one list by const reference, so a change to a table above reaches every
    // user of the layout at once.
    return tables;
}
