#pragma once
// Writer of the solutes reference database from a parsed EQ3/6 data set: the header
// SOLUTES_INFO and the tables solutes, stoich_solutes, solids and stoich_solids,
// rebuilt whole in one pass. Species are linked to their composition rows by name.
//
// The file is built in a copy beside the target and renamed over it only when every
// statement succeeded. A target that holds a thermodynamic database (an INFO table)
// is written only after the user confirms, since its solutes and solids would go.
// After a successful build the path is stored as "DBParser"/"file_solutesDB", where
// the PHREEQC importer finds it.

#include "foundation/global.h"

#include <QString>

#include <cstdint>

class QSqlDatabase;
class dbEQ36v96_read;
class dbPHQC3_read;
class dbSlop16;
class db_prompt;

class dbsolutes_write
{
public:
    // Results of setup_solutesDB and set_solutesDB_base.
    static constexpr int write_ok = 0;
    static constexpr int header_drop_failed = 100;
    static constexpr int header_create_failed = 101;
    static constexpr int header_insert_failed = 102;
    static constexpr int write_cannot_open = 102;       // the target (or its folder) cannot be opened
    static constexpr int write_declined = 110;          // a thermodynamic database was not to be overwritten
    static constexpr int write_no_source = 111;         // no parsed EQ3/6 data was given
    static constexpr int write_statement_failed = 112;  // a data statement failed; target untouched
    static constexpr int write_replace_failed = 113;    // the finished file could not replace the target

    dbsolutes_write();

    // Questions and notices go to prompt; null uses db_prompt::installed().
    void setPrompt(db_prompt *prompt);

    // Builds the reference database at path from the EQ3/6 result.
    int setup_solutesDB(thermo_data_type type, QString path, dbEQ36v96_read *reader);
    int set_solutesDB_base(dbEQ36v96_read *reader);
    int set_solutesDB_header(dbEQ36v96_read *reader);
    int set_solutesDB_tables(dbEQ36v96_read *reader);
    int set_solutesDB_populate(dbEQ36v96_read *reader);

    // Record their arguments only; merging other sources into a reference is not done.
    int modify_solutesDB_EQ36(thermo_data_type type, QString path, dbEQ36v96_read *reader);
    int modify_solutesDB_PHQ3(thermo_data_type type, QString path, dbPHQC3_read *reader);
    int modify_solutesDB_SLOP(thermo_data_type type, QString path, dbSlop16 *reader);

    QString db_source;  // SOLUTES_INFO.source; never set
    QString db_format;  // SOLUTES_INFO.format; never set
    QString db_version; // SOLUTES_INFO.version and every row's version (NULL); never set
    thermo_data_type db_type = eq36_96_cmp;
    QString path_solutesDB;
    dbEQ36v96_read *read_EQ36 = nullptr; // not owned
    dbPHQC3_read *read_PHQ3 = nullptr;   // not owned
    dbSlop16 *read_SLOP = nullptr;       // not owned
    int32_t time_id = 0;                 // creation time, Unix seconds
    QString time_text;                   // creation time, Qt's text date format

private:
    global gl;
    db_prompt *prompt = nullptr;
    QSqlDatabase *db = nullptr; // the open working copy during a write
    int failures = 0;
};
