// Tables of the SQLite thermodynamic database (EQ3/6 layout), in creation order.
#include "dbEQ36v96_write.h"

// Each entry holds a table name, its column names and the SQL statement that creates it. The
// column names repeat those of the statement in the same order, and nothing here compares the two,
// so a column added, renamed or moved has to be changed in both places. No statement has IF NOT
// EXISTS, so SQLite reports an error when the table is already there; they suit a database that
// does not yet hold these tables.
const QList<db_table_layout> &dbEQ36v96_write::layout()
{
    // SQLite gives "int primary key" a unique index but does not number the rows, as it would for
    // "integer primary key", so each row needs its id from the writer. The lengths in varchar(n)
    // are not enforced; the formula column is 50 wide in solids and 30 in liquids and gases
    // without any effect on what is stored. No foreign keys are declared: columns such as
    // solute_id, element_id and rxn_id are plain integers, and SQLite accepts a value that matches
    // no row.
    static const QList<db_table_layout> tables = {
        {"INFO",
         {"id", "source", "version", "format", "time", "comment"},
         "CREATE TABLE INFO (id int primary key, source varchar(20), version varchar(20), "
         "format varchar(20), time varchar(30), comment text)"},
        {"bdot",
         {"id", "tag", "TC", "DHa", "adh", "DHb", "bdh", "DHbdot", "bdot", "ehLogK"},
         "CREATE TABLE bdot (id int primary key, tag int, TC double, DHa double, adh double, "
         "DHb double, bdh double, DHbdot double, bdot double, ehLogK double)"},
        {"elements",
         {"id", "tag", "name", "mol_wt", "basis_id", "basis_name", "source"},
         "CREATE TABLE elements (id int primary key, tag int, name varchar(5), mol_wt double, "
         "basis_id int, basis_name varchar(20), source varchar(20))"},
        {"solutes",
         {"id", "tag", "type", "name", "formula", "formulaSTD", "mol_wt", "DHazero", "charge",
          "date", "date_revised", "comment"},
         "CREATE TABLE solutes (id int primary key, tag int, type varchar(10), name varchar(30), "
         "formula varchar(50),formulaSTD varchar(50), mol_wt double, DHazero double, charge int, "
         "date varchar(40), date_revised varchar(40), comment text)"},
        {"activity",
         {"id", "tag", "solute", "name", "method", "DHazero", "charge", "coeff", "date"},
         "CREATE TABLE activity (id int primary key, tag int, solute int, name varchar(30), "
         "method int, DHazero double, charge int, coeff double, date varchar(40))"},
        {"solids",
         {"id", "tag", "type", "name", "formula", "formulaSTD", "mol_wt", "molar_volume", "date",
          "date_revised", "comment"},
         "CREATE TABLE solids (id int primary key, tag int, type varchar(10), name varchar(30), "
         "formula varchar(50), formulaSTD varchar(50), mol_wt double, molar_volume double, "
         "date varchar(40), date_revised varchar(40), comment text)"},
        {"liquids",
         {"id", "tag", "type", "name", "formula", "formulaSTD", "mol_wt", "molar_volume", "date",
          "date_revised", "comment"},
         "CREATE TABLE liquids (id int primary key, tag int, type varchar(10), name varchar(30), "
         "formula varchar(30), formulaSTD varchar(50), mol_wt double, molar_volume double, "
         "date varchar(40), date_revised varchar(40), comment text)"},
        {"gases",
         {"id", "tag", "type", "name", "formula", "formulaSTD", "mol_wt", "molar_volume", "date",
          "date_revised", "comment"},
         "CREATE TABLE gases (id int primary key, tag int, type varchar(10), name varchar(30), "
         "formula varchar(30), formulaSTD varchar(50), mol_wt double, molar_volume double, "
         "date varchar(40), date_revised varchar(40), comment text)"},
        {"comp_elements",
         {"id", "type", "solute_id", "name", "element", "element_id", "stoich", "date"},
         "CREATE TABLE comp_elements (id int primary key, type varchar(10), solute_id int, "
         "name varchar(30), element varchar(5), element_id int, stoich double, date varchar(40))"},
        {"eqk",
         {"id", "tag", "type", "id_reaction", "name", "type_eqn", "order_idx", "coeff", "quotient",
          "eqkLog10", "temperature", "date", "date_revised", "comment"},
         "CREATE TABLE eqk (id int primary key, tag int, type varchar(10), id_reaction int, "
         "name varchar(30), type_eqn varchar(20), order_idx int, coeff double, quotient double, "
         "eqkLog10 double, temperature double, date varchar(40), date_revised varchar(40), "
         "comment text)"},
        {"rxn_stoich",
         {"id", "type", "rxn_id", "name", "solute", "formulaSTD", "solute_id", "stoich", "date"},
         "CREATE TABLE rxn_stoich (id int primary key, type varchar(10), rxn_id int, "
         "name varchar(30), solute varchar(30), formulaSTD varchar(50), solute_id int, "
         "stoich double, date varchar(40))"},
        {"reaction",
         {"id", "tag", "type", "id_species", "name", "formula", "formulaSTD", "nEh", "date",
          "date_revised", "comment"},
         "CREATE TABLE reaction (id int primary key, tag int, type varchar(10), id_species int, "
         "name varchar(30), formula varchar(50), formulaSTD varchar(50), nEh double, "
         "date varchar(40), date_revised varchar(40), comment text)"},
        {"thermodata",
         {"id", "tag", "type", "name", "id_species", "gibbsFm", "unitGFm", "enthalpyFm", "unitHFm",
          "entropyFm", "unitSFm", "date", "date_revised", "comment"},
         "CREATE TABLE thermodata (id int primary key, tag int, type varchar(20), name varchar(30), "
         "id_species int, gibbsFm double, unitGFm varchar(20), enthalpyFm double, "
         "unitHFm varchar(20), entropyFm double, unitSFm varchar(20), date varchar(40), "
         "date_revised varchar(40), comment text)"},
    };
    // The list is built on the first call, and later calls return the same object, so the
    // reference stays valid until static objects are destroyed at program exit. Being const, it
    // can be read by several callers, and C++ guarantees that it is initialised once even when
    // threads make the first call together. Since no statement refers to another table, SQLite
    // itself does not depend on the order of the entries; code that goes by position in the list
    // would.
    return tables;
}
