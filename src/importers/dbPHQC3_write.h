#pragma once
// Writer of the SQLite thermodynamic database in the PHREEQC layout from a PHREEQC
// reader's result: the INFO row, eleven data tables and three indexes, one
// transaction and one prepared INSERT per table. Nothing in the program reads this
// layout back; it is an export.
//
// Each reaction's log_k values, delta_h and analytic terms go to table eqk, one row per
// value, with type_eqn "log_k", "delta_h" or "analytic" and id_reaction the reaction's
// row id; analytic rows carry in quotient the power of T (K) of their term, NULL for
// the log10 T term.
//
// The file is built in a copy beside the target and renamed over it only when every
// statement succeeded, so a failed or cancelled write leaves the target as it was.
// Tables of other layouts in an existing target are kept. The write codes (write_ok ...),
// tag_1996, setVersion and setPrompt come from db_writer_settings.

#include "foundation/data_struct.h"
#include "db_sqlite.h"
#include "foundation/global.h"

#include <QList>
#include <QString>

#include <cstdint>

class QSqlDatabase;
class dbPHQC3_read;

class dbPHQC3_write : public db_writer_settings
{
public:
    // INFO first, then the eleven data tables in creation order, columns "name type".
    static const QList<db_table_layout> &layout();

    dbPHQC3_write();

    int fmPHQC3(QString file_db, dbPHQC3_read *reader);

    QString file_db;

private:
    void dbTable_header();
    void dbTable_content(dbPHQC3_read *reader);
    void dbTable_create_tables();
    void dbTable_add_elements(QList<one_element *> elements);
    void dbTable_add_solutes(QList<one_solute *> solutes);
    void dbTable_add_gases(QList<one_gas *> gases);
    void dbTable_add_solids(QList<one_solid *> solids);
    void dbTable_add_eqRxns(QList<one_rxn *> rxns);
    // The option-value rows of species (solutes_props or gases_props).
    template <class T>
    void addProps(const QList<T *> &species, const char *table, bool gasIds, const char *msg);
    // The comp_elements rows of one species list.
    void addCompositions(const QList<const one_comp_elements *> &comps, const QList<int> &types,
                         const QList<QString> &names, bool byCount, const char *msg);

    global gl;
    QSqlDatabase *db = nullptr; // the open working copy during a write
    int failures = 0;
    uint32_t id_comp_elements = 0;
    uint32_t id_reaction = 0;
    uint32_t id_rxn_stoich = 0;
    uint32_t id_thermodata = 0;
    uint32_t id_eqk = 0;
    int tag = tag_1996;
    QString time;
};
