#pragma once
// One PHREEQC or SLOP16 import, read and write, without a dialog: the Data Parser runs
// it on the user's files, the build and the headless programs on the public files.

#include <QList>
#include <QString>

class db_prompt;
class dbEQ36v96_read;
class dbPHQC3_read;
class dbSlop16;

struct dbimport_job
{
    QString source;        // data file to read
    QString target;        // SQLite file to write
    QString info_source;   // INFO.source; empty takes "PHREEQC.3" or "slop16.dat"
    QString info_version;  // INFO.version; empty takes the program's database version
    QString info_format;   // INFO.format; empty takes the program's format tag
    QString solutesDB;     // PHREEQC: reference database, when solutesDB_set
    bool solutesDB_set = false; // false takes "DBParser"/"file_solutesDB"
};

struct dbimport_result
{
    int read = 0;            // the reader's code (0 when it read the whole file)
    int write = -1;          // the writer's code; -1 when the writer did not run
    QList<QString> messages; // message-pane lines of the import
    QList<QString> reasons;  // why it failed: what the code means, then where; empty on success
    QList<QString> notes;    // what the read passed by, though it succeeded
    bool ok() const { return read == 0 && write == 0; }
};

// The lines that say why a read failed (code's meaning, then the reader's line of where).
QList<QString> dbimport_read_reasons(const dbPHQC3_read &reader, int code);
QList<QString> dbimport_read_reasons(const dbSlop16 &slop, int code);
QList<QString> dbimport_read_reasons(const dbEQ36v96_read &reader, int code);
// The line that names the data0 blocks left out for want of a catalogue species.
QList<QString> dbimport_read_notes(const dbEQ36v96_read &reader);

// Both run the import; questions go to prompt (null: db_prompt::installed()).
dbimport_result dbimport_phreeqc(const dbimport_job &job, db_prompt *prompt);
dbimport_result dbimport_slop16(const dbimport_job &job, db_prompt *prompt);

// The message-pane lines after a complete read: what the file held, by kind. The Data
// Parser shows the same lines.
QList<QString> dbimport_read_summary(const dbEQ36v96_read &reader);
QList<QString> dbimport_read_summary(const dbPHQC3_read &reader);
QList<QString> dbimport_read_summary(const dbSlop16 &slop);
