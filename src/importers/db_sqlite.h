#pragma once
// SQLite plumbing shared by the PHREEQC, SLOP16 and solutes-reference readers and
// writers: a connection of its own per operation, a working copy that replaces its
// target only when complete, and one prepared INSERT per table inside a transaction.

#include "foundation/sql_names.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <algorithm>
#include <functional>
#include <initializer_list>

class db_prompt;

// One SQLite connection under a name of its own, closed and removed with the object,
// so the application's default connection is never replaced behind its users' back.
class db_connection
{
public:
    // A read-only connection never creates the file it is given.
    db_connection(const QString &path, bool readOnly);
    ~db_connection();
    db_connection(const db_connection &) = delete;
    db_connection &operator=(const db_connection &) = delete;

    bool open();
    QSqlDatabase &db() { return handle; }

private:
    QString name;
    QSqlDatabase handle;
};

// A writer's working file beside its target: a copy of the target when one exists, so
// tables of other layouts survive, renamed over the target by commit() and removed
// otherwise. The target itself is never opened for writing. Copies that imports of
// stopped processes left beside the same target are removed first.
class db_work_copy
{
public:
    explicit db_work_copy(const QString &target);
    ~db_work_copy();
    db_work_copy(const db_work_copy &) = delete;
    db_work_copy &operator=(const db_work_copy &) = delete;

    // False when the target's folder is missing or the copy could not be made.
    bool ready() const { return usable; }
    // The system's error when the copy could not be made (ENOSPC, EFBIG, EISDIR ...), else 0.
    int failure() const { return error; }
    // Whether the target was there when the copy was made.
    bool target_there() const { return existed; }
    QString path() const { return work; }
    // Replaces the target in one step; false (target untouched) when that fails.
    bool commit();
    // Removes "<target>.writing-<pid>" files (and their journals) of processes that are gone.
    static void remove_stale(const QString &target);

private:
    QString target;
    QString work;
    bool usable = false;
    int error = 0;
    bool existed = false;
    bool committed = false;
};

// One table's rows: BEGIN, one prepared INSERT with :f1..:fN, END. Counts each failed
// row and a failed commit in failures.
class db_row_batch
{
public:
    db_row_batch(QSqlDatabase &db, const QString &table, int columns, int &failures);
    ~db_row_batch();
    db_row_batch(const db_row_batch &) = delete;
    db_row_batch &operator=(const db_row_batch &) = delete;

    // Binds the values in column order and runs the row; error gets the driver's text.
    bool row(const QVariantList &values, QString &error);

private:
    QString table;
    int &failures;
    QSqlQuery query;
    QSqlQuery end;
    bool begun = false;
};

// One table of a writer's layout: its name, its columns and its CREATE statement. The
// statement is built from the columns ("name type") unless the layout gives it as
// written (statement), the columns then being the names alone.
struct db_table_layout
{
    const char *name;
    QList<QString> columns;
    const char *statement = nullptr;

    QString create() const;
    int width() const { return int(columns.size()); }
};

// Width of the table of that name in layout; 0 when layout has none.
int db_table_width(const QList<db_table_layout> &layout, const char *table);

// Results of db_write_pass, shared by the EQ3/6, PHREEQC and SLOP16 writers.
namespace db_write {
constexpr int ok = 0;
constexpr int cannot_open = 1;       // target (or its folder) not writable
constexpr int cancelled = 2;         // the overwrite question was declined
constexpr int statement_failed = 3;  // a statement failed; target untouched
constexpr int replace_failed = 4;    // the finished file could not replace the target
constexpr int no_room = 5;           // the disk had no room for the new file; target untouched
constexpr int size_limit = 6;        // the new file reached the file-size limit; target untouched
} // namespace db_write

// What every database writer is told before it writes: the source, version and format of
// its INFO row, and where its questions and notices go.
class db_writer_settings
{
public:
    // Results of a write (db_write).
    static constexpr int write_ok = db_write::ok;
    static constexpr int write_cannot_open = db_write::cannot_open;
    static constexpr int write_cancelled = db_write::cancelled;
    static constexpr int write_statement_failed = db_write::statement_failed;
    static constexpr int write_replace_failed = db_write::replace_failed;
    static constexpr int write_no_room = db_write::no_room;
    static constexpr int write_size_limit = db_write::size_limit;

    // Fixed tag of every row and the INFO id: 1996-01-01 00:00:00 UTC in Unix seconds.
    static constexpr int tag_1996 = 820454400;

    void setVersion(QString source, QString version, QString format);
    // Questions and notices go to prompt; null uses db_prompt::installed().
    void setPrompt(db_prompt *prompt);

    QString source;
    QString version;
    QString format;

protected:
    db_prompt *prompt = nullptr;
};


// What a db_write code means, as the message pane and the programs say it. For the code of
// this thread's last db_write_pass it says what that pass met: a target that was not there is
// "not created", and a working copy that could not be made is named with the system's reason.
QString db_write_reason(int code);

// One writer's whole pass on target: asks before writing over a target that exists,
// then opens a working copy, runs fill on the open copy under the wait cursor and renames the copy over the
// target only when fill returns no failures. fill returns its count of failed statements.
// A copy or a fill that ran out of disk gives db_write::no_room, one stopped by the process's
// file-size limit db_write::size_limit.
int db_write_pass(const QString &target, db_prompt *ask, const std::function<int(QSqlDatabase &)> &fill);

// Writes a header table anew: drops main.table, runs create and inserts the one row. 0, or
// the code of the last step that failed (codes: drop, create, insert), each failure logged
// as "  MSG <code>. [ " with the driver's text.
int db_write_header(QSqlDatabase &db, const QString &table, const QString &create, const QVariantList &row,
                    const int (&codes)[3]);

// Creates the by-name indexes of comp_elements, rxn_stoich and eqk; each failure logged
// and counted in failures.
void db_create_name_indexes(QSqlDatabase &db, int &failures);

// Drops table name if it exists and creates it anew; a failed CREATE logs
// "Trouble creating table " with shown (name when empty) and counts in failures.
bool db_recreate_table(QSqlDatabase &db, const QString &name, const QString &create, int &failures,
                       const QString &shown = QString());

// Runs one statement on db; on failure logs prefix, the driver's text and " ]", and
// counts it in failures.
bool db_exec(QSqlDatabase &db, const QString &sql, const QString &prefix, int &failures);

// True when the SQLite file at path holds a table of that name (opened read-only).
bool db_has_table(const QString &path, const QString &table);

// Rows to write of a record's parallel lists: n (at least 0), cut to the shortest list.
inline qsizetype db_bounded(qsizetype n, std::initializer_list<qsizetype> sizes)
{
    n = std::max<qsizetype>(n, 0);
    for (qsizetype s : sizes)
        n = std::min(n, s);
    return n;
}

