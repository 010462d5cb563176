#pragma once
// Writer of the SQLite thermodynamic database (EQ3/6 layout) from a parsed data0 set:
// the INFO row, twelve data tables and three indexes, one transaction and one prepared
// INSERT per table.
//
// The file is built in a temporary copy beside the target and renamed over it only
// when every statement succeeded, so a failed or cancelled write leaves the target as
// it was. Tables of other tools in an existing target (redox_rxns) are kept. The write
// codes (write_ok ...), tag_1996, setVersion and setPrompt come from db_writer_settings.

#include "foundation/data_struct.h"
#include "db_sqlite.h"
#include "foundation/global.h"

#include <QList>
#include <QString>

#include <cstdint>

class dbEQ36v96_read;

class dbEQ36v96_write : public db_writer_settings
{
public:
    // INFO first, then the twelve data tables in creation order: the column names and the
    // CREATE statement as written.
    static const QList<db_table_layout> &layout();

    dbEQ36v96_write();

    int fmEQ3v1996(QString path, dbEQ36v96_read *reader);

    void dbTable_header();
    void dbTable_content(dbEQ36v96_read *reader);
    void dbTable_create_tables();
    void dbTable_add_bdot_properties(one_bdot_properties *bdot);
    void dbTable_add_elements(QList<one_element *> elements);
    void dbTable_add_solutes(QList<one_solute *> solutes);
    void dbTable_add_activityProps(QList<one_solute *> solutes);
    void dbTable_add_solids(QList<one_solid *> solids);
    void dbTable_add_liquids(QList<one_liquid *> liquids);
    void dbTable_add_gases(QList<one_gas *> gases);
    void dbTable_add_eqRxns(QList<one_rxn *> rxns);

    QString db_file;

private:
    // Runs one statement; logs and counts a failure.
    bool exec(const QString &sql, const QString &failure);
    template <class T>
    void addSpecies(const QList<T *> &list, const char *table, const char *rowMsg,
                    const char *compMsg, const char *compAfter, const char *closing);
    void addCompositions(const QList<const one_comp_elements *> &comps, const QList<int> &types,
                         const QList<QString> &names, const char *msg, const char *after);
    void addThermo(const QList<const one_thermoData *> &records, const QList<int> &types,
                   const QList<QString> &names, const QList<int> &ids, const char *msg,
                   const QList<int> &positions);

    global gl;
    QSqlDatabase *db = nullptr; // the open working copy during a write
    int failures = 0;
    uint32_t id_comp_elements = 0;
    uint32_t id_reaction = 0;
    uint32_t id_rxn_stoich = 0;
    uint32_t id_eqk = 0;
    uint32_t id_thermodata = 0;
    int tag = tag_1996;
    QString time;
};
