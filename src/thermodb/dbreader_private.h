#pragma once
// Helpers shared by the loader's source files: the bounded one-pass table scan and the
// state of one load (the tables' columns, the detail rows by name, the first species of
// each name).

#include "dbreader.h"
#include "foundation/data_struct.h"
#include "sqlite_file.h"
#include "work_pool.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <span>
#include <string>
#include <vector>

// The log K rows of one name, with the equation type of its first row as the text read.
struct eqk_rows
{
    one_rxn_eqk terms;
    QString typeText;
};

// One row of the reaction table. A pass selects a row by its type only when the cell holds
// a text, as an SQL comparison with a text would.
struct reaction_row
{
    int id = 0;
    int tag = 0;
    QString type;
    bool typeIsText = false;
    QString name;
    QString formula;
    QString formulaSTD;
    QString date;
    QString date_revised;
    QString comment;
};

// What the scans of one task share: the schema the check read, and the first refusal.
// Each task of a load's read has its own, so nothing here is written by two threads.
struct scan_context
{
    // The columns of each table, lower-cased, by lower-cased table name, as the check read
    // them; a table that is absent has no entry.
    const QHash<QString, QStringList> *columns = nullptr;
    // Set by the first refusal; every later scan of this context reads nothing.
    bool stopped = false;
    QStringList problems;
};

// The rows of one table as read, or why the selection failed.
template <class T>
struct table_rows
{
    bool read = false;
    QString error;
    std::vector<T> rows;
};

// One row of a species table; `real` and `integer` hold the table's own columns
// (DHazero and charge of a solute, the molar volume of a solid or liquid).
struct species_row
{
    int id = 0;
    int tag = 0;
    QString type;
    QString name;
    QString formula;
    QString formulaSTD;
    double molwt = 0.0;
    QString date;
    QString date_revised;
    QString comment;
    double real = 0.0;
    int integer = 0;
};

// The row of INFO that counts, the last one.
struct info_row
{
    QString source, version, format, time, comment;
};

// Every table of a load, read once, whole, on the pool's threads, before any record is
// made from them. The detail tables are held by name: a species or reaction gets a copy
// of its rows (lists shared until written).
struct load_tables
{
    table_rows<info_row> info;
    table_rows<one_bdot_properties> bdot;
    table_rows<one_element> elements;
    table_rows<species_row> solutes, solids, liquids, gases;
    table_rows<reaction_row> reactions;
    table_rows<one_thermoData> thermodata;
    // False when the table could not be read: each lookup then logs like a failed query.
    bool compRead = false, stoichRead = false, eqkRead = false;
    QHash<QString, one_comp_elements> comp;
    QHash<QString, one_comp_solutes> stoich;
    QHash<QString, eqk_rows> eqk;
};

// The threads of every load, made with the first: as many as the reading can use, no more
// than the system runs at once.
inline work_pool &load_pool()
{
    static work_pool pool(int(std::clamp(std::thread::hardware_concurrency(), 2u, 12u)));
    return pool;
}

// Everything one load keeps while the connection is open.
struct dbreader_load
{
    // The file of the load, opened by the loader; the worker threads open their own.
    QString path;
    std::unique_ptr<sqlite_file> file;
    // The threads of the load: its reading and its costly loops.
    work_pool &pool = load_pool();
    // Filled by the schema check.
    QHash<QString, QStringList> columns;
    // Set by the first refusal; the load then returns 99.
    bool stopped = false;
    load_tables tables;

    // Position of the first species of each name, filled once its list is read.
    QHash<QString, int> soluteFirst, solidFirst, liquidFirst, gasFirst;
};

// A part of a table by rowid, first and last included, read as a task of its own; the rows
// of all parts of one table count toward one bound.
struct row_range
{
    qint64 first = 0;
    qint64 last = 0;
    std::atomic<int> *rows = nullptr;
};

// One pass over the named columns of one table, or of a part of it: only the columns the
// table has are selected, and the scan refuses a table of too many rows or a text beyond
// the bound.
class table_scan
{
public:
    table_scan(const sqlite_file *file, scan_context *context, const QString &table,
               std::span<const char *const> wanted, const row_range *range = nullptr);

    // Whether the selection ran.
    bool ok() const { return started; }
    QString error() const { return rows.error(); }
    // Moves to the next row; false at the end and when the load was stopped.
    bool next();

    // Values by the position of the column among the wanted ones.
    int integer(int i) const { return at(i) < 0 ? 0 : rows.integer(at(i)); }
    double real(int i) const { return at(i) < 0 ? 0.0 : rows.real(at(i)); }
    QString text(int i) const;
    bool isNull(int i) const { return at(i) < 0 || rows.type(at(i)) == sqlite_rows::kind::null; }
    bool isText(int i) const { return at(i) >= 0 && rows.type(at(i)) == sqlite_rows::kind::text; }
    bool has(int i) const { return at(i) >= 0; }
    // The stored bytes of a text cell, empty for any other; valid until the next row.
    std::string_view utf8(int i) const { return isText(i) ? rows.utf8(at(i)) : std::string_view(); }

private:
    static QString selection(const scan_context *context, const QString &table,
                             std::span<const char *const> wanted, const row_range *range,
                             std::vector<int> &positions);
    int at(int i) const { return i < int(positions.size()) ? positions[i] : -1; }
    void stop(const QString &problem) const;
    // Stops the load: a text of the table is longer than the loader takes.
    void too_long() const;

    // The last text of each column: the same date, type or comment stands in row after
    // row, and one shared copy spares a conversion and an allocation for each.
    struct last_text
    {
        std::string bytes;
        QString value;
        bool set = false;
    };

    scan_context *context;
    QString table;
    std::vector<int> positions;
    sqlite_rows rows;
    mutable std::vector<last_text> last;
    std::atomic<int> *shared = nullptr;
    bool started = false;
    int count = 0;
    // Of count, the rows already added to the shared count.
    int added = 0;
};

// The lower-cased column names of a table, read from its schema; empty when it is absent.
QStringList table_columns(const sqlite_file &file, const QString &table, bool *computed = nullptr);
