#pragma once
// Helpers shared by the loader's source files: the bounded one-pass table scan and the
// state of one load (the tables' columns, the detail rows by name, the first species of
// each name).

#include "dbreader.h"
#include "data_struct.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>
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

// Everything one load keeps while the connection is open. The detail tables are read
// once, whole, and looked up by name here instead of one query per species.
struct dbreader_load
{
    // The columns of each table the loader reads, lower-cased, by lower-cased table name;
    // a table that is absent has no entry.
    QHash<QString, QStringList> columns;
    // Set by the first refusal; every scan stops at once and the load returns 99.
    bool stopped = false;

    // The detail rows of each name as one record, rows in the order the table holds them;
    // a species or reaction gets a copy (its lists shared until written). False when the
    // table could not be read: each lookup then logs like a failed query.
    bool compRead = false, stoichRead = false, eqkRead = false;
    QHash<QString, one_comp_elements> comp;
    QHash<QString, one_comp_solutes> stoich;
    QHash<QString, eqk_rows> eqk;
    // The reaction table, read once for the five passes.
    bool reactionsRead = false;
    QString reactionsError;
    std::vector<reaction_row> reactions;

    // Position of the first species of each name, filled once its list is read.
    QHash<QString, int> soluteFirst, solidFirst, liquidFirst, gasFirst;
};

// One pass over the named columns of one table: only the columns the table has are
// selected, and the scan refuses a table of too many rows or a text beyond the bound.
// Outside a load (no dbreader_load) it reads without bounds on the default connection.
class table_scan
{
public:
    table_scan(const QSqlDatabase &db, dbreader_load *load, const QString &table,
               std::initializer_list<const char *> wanted, QStringList *problems);

    // Whether the selection ran.
    bool ok() const { return started; }
    QString error() const;
    // Moves to the next row; false at the end and when the load was stopped.
    bool next();

    // Values by the position of the column among the wanted ones.
    int integer(int i) const { return at(i) < 0 ? 0 : query.value(at(i)).toInt(); }
    double real(int i) const { return at(i) < 0 ? 0.0 : query.value(at(i)).toDouble(); }
    QString text(int i) const;
    bool isNull(int i) const { return at(i) < 0 || query.isNull(at(i)); }
    bool isText(int i) const;
    bool has(int i) const { return at(i) >= 0; }

private:
    int at(int i) const { return i < int(positions.size()) ? positions[i] : -1; }
    void stop(const QString &problem) const;

    dbreader_load *load = nullptr;
    QStringList *problems = nullptr;
    QString table;
    QSqlQuery query;
    std::vector<int> positions;
    bool started = false;
    int rows = 0;
};
