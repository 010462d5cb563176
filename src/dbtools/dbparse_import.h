#pragma once
// One EQ3/6 import, read, fit and write, without a dialog: the Data Parser runs it
// on the user's files and the build runs it on the public data0 files.

#include "global.h"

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

struct dbparse_import_result
{
    int read = 0;          // the reader's code (0 when it read the whole file)
    int write = -1;        // the writer's code; -1 when the writer did not run
    QList<QString> messages; // message-pane lines of the import
    bool ok() const { return read == 0 && write == 0; }
};

// Runs the import; questions go to prompt (null: db_prompt::installed()).
dbparse_import_result dbparse_import_eq36(const dbparse_import_job &job, db_prompt *prompt);
