#pragma once
// Helpers shared by the loader's source files: column access by name and the statements
// that run once per species or reaction.

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlRecord>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <initializer_list>
#include <optional>

// A column the table lacks (index -1) and an SQL NULL read as 0 or an empty text.
namespace dbrow {
inline int integer(const QSqlQuery &q, int col) { return col < 0 ? 0 : q.value(col).toInt(); }
inline double real(const QSqlQuery &q, int col) { return col < 0 ? 0.0 : q.value(col).toDouble(); }
inline QString text(const QSqlQuery &q, int col) { return col < 0 ? QString() : q.value(col).toString(); }
} // namespace dbrow

// The per-name selections, prepared once on the open connection of a load. Each asks
// only for the columns the loader reads that its table has; a column the table lacks
// still reads as 0 or an empty text, as with "SELECT *", at a fraction of the cost.
struct dbreader_queries
{
    explicit dbreader_queries(const QSqlDatabase &db)
        : comp(db), stoich(db), eqk(db), begin(db), end(db)
    {
        for (QSqlQuery *q : {&comp, &stoich, &eqk})
            q->setForwardOnly(true);
        // A table that is missing fails here and again, with its log line, at each use.
        comp.prepare(select_named(db, QStringLiteral("comp_elements"),
                                  {"element", "element_id", "stoich"}));
        stoich.prepare(select_named(db, QStringLiteral("rxn_stoich"),
                                    {"solute", "formulaSTD", "solute_id", "stoich"}));
        eqk.prepare(select_named(db, QStringLiteral("eqk"),
                                 {"id", "tag", "type_eqn", "order_idx", "coeff", "quotient",
                                  "eqkLog10", "temperature"}));
        begin.prepare(QStringLiteral("BEGIN TRANSACTION"));
        end.prepare(QStringLiteral("END TRANSACTION"));
    }

    static QString select_named(const QSqlDatabase &db, const QString &table,
                                std::initializer_list<const char *> wanted)
    {
        const QSqlRecord present = db.record(table);
        QStringList columns;
        for (const char *name : wanted)
            if (present.indexOf(QLatin1String(name)) >= 0)
                columns.append(db.driver()->escapeIdentifier(QLatin1String(name),
                                                             QSqlDriver::FieldName));
        const QString list = columns.isEmpty() ? QStringLiteral("*") : columns.join(QLatin1Char(','));
        return QStringLiteral("SELECT ") + list + QStringLiteral(" FROM ")
               + db.driver()->escapeIdentifier(table, QSqlDriver::TableName)
               + QStringLiteral(" WHERE name = ?");
    }

    QSqlQuery comp, stoich, eqk, begin, end;
    // Column positions of each statement, found by name on its first result.
    std::optional<std::array<int, 3>> compColumns;
    std::optional<std::array<int, 4>> stoichColumns;
    std::optional<std::array<int, 8>> eqkColumns;
};
