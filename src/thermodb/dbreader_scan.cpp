// Opening a database for a load, the checks of its schema and the bounded table scan.

#include "dbreader.h"
#include "dbreader_private.h"
#include "foundation/sql_names.h"

#include <QDebug>

#include <algorithm>


namespace {

// Every table the loader reads; INFO alone does not make a database of ours.
const char *const loader_tables[] = {"INFO",   "bdot",    "elements",   "solutes",
                                     "solids", "liquids", "gases",      "reaction",
                                     "thermodata", "comp_elements", "rxn_stoich", "eqk"};


} // namespace

QStringList table_columns(const sqlite_file &file, const QString &table, bool *computed)
{
    QStringList columns;
    if (computed)
        *computed = false;
    sqlite_rows info(&file, QStringLiteral("PRAGMA table_xinfo(") + db_quoted(table) + QLatin1Char(')'));
    // Columns: cid, name, type, notnull, dflt_value, pk, hidden.
    while (info.next()) {
        // Generated columns are computed on every read, like a view.
        if (computed && info.integer(6) != 0)
            *computed = true;
        columns.append(info.text(1).toLower());
    }
    return columns;
}

// ---------------------------------------------------------------- table scan

QString table_scan::selection(const scan_context *context, const QString &table,
                              std::span<const char *const> wanted, const row_range *range,
                              std::vector<int> &positions)
{
    if (!context || context->stopped)
        return QString();
    // SQL names are matched without case, as SQLite matches them.
    const auto it = context->columns->constFind(table.toLower());
    // Absent: let the selection fail with SQLite's own message.
    if (it == context->columns->constEnd())
        return QStringLiteral("SELECT 0 FROM ") + db_quoted(table);
    const QStringList &present = it.value();

    QStringList selected;
    for (const char *name : wanted) {
        const QString column = QString::fromLatin1(name);
        if (present.contains(column.toLower())) {
            positions.push_back(int(selected.size()));
            selected.append(db_quoted(column));
        } else {
            positions.push_back(-1);
        }
    }
    // A table that has none of the columns still counts its rows.
    const QString list = selected.isEmpty() ? QStringLiteral("0") : selected.join(QLatin1Char(','));
    QString sql = QStringLiteral("SELECT ") + list + QStringLiteral(" FROM ") + db_quoted(table);
    if (range)
        sql += QStringLiteral(" WHERE rowid BETWEEN %1 AND %2").arg(range->first).arg(range->last);
    return sql;
}

table_scan::table_scan(const sqlite_file *file, scan_context *c, const QString &t,
                       std::span<const char *const> wanted, const row_range *range)
    : context(c), table(t), rows(file, selection(c, t, wanted, range, positions)), last(positions.size()),
      shared(range ? range->rows : nullptr)
{
    started = rows.ok();
}

bool table_scan::next()
{
    if (!started || context->stopped)
        return false;
    const bool more = rows.next();
    if (more)
        ++count;
    // The parts of one table add their rows to the common count now and then, and at
    // their end, so the last part to end sees the whole count.
    int counted = count;
    if (shared && (!more || count % 1024 == 0)) {
        counted = shared->fetch_add(count - added, std::memory_order_relaxed) + (count - added);
        added = count;
    } else if (shared) {
        counted = 0;
    }
    if (counted > dbreader::max_table_rows) {
        stop(QStringLiteral("The database's table \"%1\" holds more than %2 rows; the load was stopped.")
                 .arg(table)
                 .arg(dbreader::max_table_rows));
        return false;
    }
    return more;
}

QString table_scan::text(int i) const
{
    if (at(i) < 0)
        return QString();
    // A text takes at least one character for every three of its bytes: one far too long is
    // refused before it is copied and converted, which would cost several times its size.
    if (rows.stored_bytes(at(i)) > 3 * qint64(dbreader::max_text_length)) {
        too_long();
        return QString();
    }
    QString value;
    if (rows.type(at(i)) == sqlite_rows::kind::text) {
        last_text &l = last[std::size_t(i)];
        const std::string_view bytes = rows.utf8(at(i));
        if (!l.set || bytes != l.bytes) {
            l.bytes.assign(bytes);
            l.set = true;
            // A name, its formula and its standard formula are often one text.
            const auto same = std::find_if(last.cbegin(), last.cend(),
                                           [&](const last_text &o) { return &o != &l && o.set && o.bytes == bytes; });
            l.value = same != last.cend() ? same->value : QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
        }
        value = l.value;
    } else {
        value = rows.text(at(i));
    }
    if (value.size() > dbreader::max_text_length) {
        too_long();
        return QString();
    }
    return value;
}

void table_scan::too_long() const
{
    stop(QStringLiteral("A text in the database's table \"%1\" is longer than %2 characters; the load was stopped.")
             .arg(table)
             .arg(dbreader::max_text_length));
}

void table_scan::stop(const QString &problem) const
{
    if (context->stopped)
        return;
    context->stopped = true;
    qDebug() << "DD : #### " << problem;
    context->problems.append(problem);
}

// ---------------------------------------------------------------- opening and schema

bool dbreader::open_connection(const QString &path)
{
    load = std::make_unique<dbreader_load>();
    load->path = path;
    // Immutable: the reference files are never written while loaded.
    load->file = std::make_unique<sqlite_file>(path, true);
    return load->file->ok();
}

void dbreader::refuse(const QString &problem)
{
    qDebug() << "DD : #### " << problem;
    problemLines.append(problem);
    if (load)
        load->stopped = true;
}

bool dbreader::check_schema()
{
    QStringList lowered;
    for (const char *table : loader_tables)
        lowered.append(QLatin1Char('\'') + QString::fromLatin1(table).toLower() + QLatin1Char('\''));
    sqlite_rows q(load->file.get(), QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE type IN ('table', 'view')"
                                              " AND lower(name) IN (")
                                   + lowered.join(QLatin1Char(',')) + QStringLiteral(")"));
    if (!q.ok()) {
        refuse(QStringLiteral("The schema of the database could not be read: ") + q.error());
        return false;
    }
    QStringList tables;
    while (q.next()) {
        const QString type = q.text(0);
        const QString name = q.text(1);
        // A view or a virtual table computes its rows when read: a few bytes can stand for
        // an endless result.
        if (type == QLatin1String("view")) {
            refuse(QStringLiteral("The database's \"%1\" is a view, not a table; the file is refused.").arg(name));
            return false;
        }
        if (q.text(2).simplified().startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive)) {
            refuse(QStringLiteral("The database's \"%1\" is not a plain table; the file is refused.").arg(name));
            return false;
        }
        tables.append(name);
    }
    if (!q.error().isEmpty()) {
        refuse(QStringLiteral("The schema of the database could not be read: ") + q.error());
        return false;
    }

    bool data = false;
    for (const QString &table : std::as_const(tables)) {
        bool computed = false;
        const QStringList columns = table_columns(*load->file, table, &computed);
        if (columns.isEmpty()) {
            refuse(QStringLiteral("The columns of the database's table \"%1\" could not be read.").arg(table));
            return false;
        }
        if (computed) {
            refuse(QStringLiteral("The database's table \"%1\" has computed columns; the file is refused.")
                       .arg(table));
            return false;
        }
        load->columns.insert(table.toLower(), columns);
        if (table.compare(QLatin1String("INFO"), Qt::CaseInsensitive) != 0)
            data = true;
    }
    // An empty file opens as an empty database.
    if (!data) {
        refuse(QStringLiteral("The file holds none of the tables of a thermodynamic database."));
        return false;
    }
    return true;
}
