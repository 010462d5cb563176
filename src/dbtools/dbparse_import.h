#pragma once
// One EQ3/6 import, read, fit and write, without a dialog: the Data Parser runs it
// on the user's files and the build runs it on the public data0 files.

#include "importers/dbimport_run.h"
#include "foundation/global.h"

#include <QList>
#include <QString>

class db_prompt;

struct dbparse_import_job
{
    thermo_data_type dbtype = eq36_96_cmp; // which of the four data sets
    QString source;        // data0 file
    QString target;        // SQLite file to write
    QString info_source;   // INFO.source; empty takes the data set's label
    QString info_version;  // INFO.version; empty takes the program's database version
    QString info_format;   // INFO.format; empty takes the program's format tag
};

// Codes and message-pane lines, as the PHREEQC and SLOP16 imports give them.
using dbparse_import_result = dbimport_result;

// Runs the import; questions go to prompt (null: db_prompt::installed()).
dbparse_import_result dbparse_import_eq36(const dbparse_import_job &job, db_prompt *prompt);
