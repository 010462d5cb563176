// Opening a database for a load, the checks of its schema, the bounded table scan and the
// one-pass reading of the detail tables.

#include "dbreader.h"
#include "dbreader_private.h"

#include <QDebug>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QUrl>

namespace {

// Every table the loader reads; INFO alone does not make a database of ours.
const char *const loader_tables[] = {"INFO",   "bdot",    "elements",   "solutes",
                                     "solids", "liquids", "gases",      "reaction",
                                     "thermodata", "comp_elements", "rxn_stoich", "eqk"};

QString quoted(const QSqlDatabase &db, const QString &name, QSqlDriver::IdentifierType type)
{
    return db.driver()->escapeIdentifier(name, type);
}

} // namespace

// ---------------------------------------------------------------- table scan

table_scan::table_scan(const QSqlDatabase &db, dbreader_load *l, const QString &t,
                       std::initializer_list<const char *> wanted, QStringList *p)
    : load(l), problems(p), table(t), query(db)
{
    query.setForwardOnly(true);
    if (load && load->stopped)
        return;
    // SQL names are matched without case, as SQLite matches them.
    QStringList present;
    if (load) {
        const auto it = load->columns.constFind(table.toLower());
        if (it == load->columns.constEnd()) {
            // Absent: let the selection fail with SQLite's own message.
            started = query.exec(QStringLiteral("SELECT 0 FROM ") + quoted(db, table, QSqlDriver::TableName));
            return;
        }
        present = it.value();
    } else {
        const QSqlRecord rec = db.record(table);
        for (int i = 0; i < rec.count(); ++i)
            present.append(rec.fieldName(i).toLower());
    }

    QStringList selected;
    for (const char *name : wanted) {
        const QString column = QString::fromLatin1(name);
        if (present.contains(column.toLower())) {
            positions.push_back(int(selected.size()));
            selected.append(quoted(db, column, QSqlDriver::FieldName));
        } else {
            positions.push_back(-1);
        }
    }
    // A table that has none of the columns still counts its rows.
    const QString list = selected.isEmpty() ? QStringLiteral("0") : selected.join(QLatin1Char(','));
    started = query.exec(QStringLiteral("SELECT ") + list + QStringLiteral(" FROM ")
                         + quoted(db, table, QSqlDriver::TableName));
}

QString table_scan::error() const { return query.lastError().text(); }

bool table_scan::next()
{
    if (!started || (load && load->stopped))
        return false;
    if (!query.next())
        return false;
    if (load && ++rows > dbreader::max_table_rows) {
        stop(QStringLiteral("The database's table \"%1\" holds more than %2 rows; the load was stopped.")
                 .arg(table)
                 .arg(dbreader::max_table_rows));
        return false;
    }
    return true;
}

QString table_scan::text(int i) const
{
    if (at(i) < 0)
        return QString();
    QString value = query.value(at(i)).toString();
    if (load && value.size() > dbreader::max_text_length) {
        stop(QStringLiteral("A text in the database's table \"%1\" is longer than %2 characters; the load was stopped.")
                 .arg(table)
                 .arg(dbreader::max_text_length));
        return QString();
    }
    return value;
}

bool table_scan::isText(int i) const
{
    if (isNull(i))
        return false;
    return query.value(at(i)).typeId() == QMetaType::QString;
}

void table_scan::stop(const QString &problem) const
{
    if (load->stopped)
        return;
    load->stopped = true;
    qDebug() << "DD : #### " << problem;
    if (problems)
        problems->append(problem);
}

// ---------------------------------------------------------------- opening and schema

bool dbreader::open_connection(const QString &path)
{
    db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    // Immutable: SQLite takes no locks and makes no "-wal", "-shm" or journal file, even for
    // a database in WAL mode; the reference files are never written while loaded.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    db.setDatabaseName(url.toString(QUrl::FullyEncoded) + QStringLiteral("?immutable=1"));
    // SQLite opens an empty name as a private scratch database; it is not a database file.
    if (path.isEmpty() || !db.open())
        return false;
    // SQLite reads a file only when first asked: a file that is not a database fails here.
    QSqlQuery probe(db);
    return probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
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
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE type IN ('table', 'view')"
                               " AND lower(name) IN (")
                + lowered.join(QLatin1Char(',')) + QStringLiteral(")"))) {
        refuse(QStringLiteral("The schema of the database could not be read: ") + q.lastError().text());
        return false;
    }
    QStringList tables;
    while (q.next()) {
        const QString type = q.value(0).toString();
        const QString name = q.value(1).toString();
        // A view or a virtual table computes its rows when read: a few bytes can stand for
        // an endless result.
        if (type == QLatin1String("view")) {
            refuse(QStringLiteral("The database's \"%1\" is a view, not a table; the file is refused.").arg(name));
            return false;
        }
        if (q.value(2).toString().simplified().startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive)) {
            refuse(QStringLiteral("The database's \"%1\" is not a plain table; the file is refused.").arg(name));
            return false;
        }
        tables.append(name);
    }
    q.finish();

    bool data = false;
    for (const QString &table : std::as_const(tables)) {
        QSqlQuery info(db);
        info.setForwardOnly(true);
        if (!info.exec(QStringLiteral("PRAGMA table_xinfo(") + quoted(db, table, QSqlDriver::TableName)
                       + QStringLiteral(")"))) {
            refuse(QStringLiteral("The columns of the database's table \"%1\" could not be read.").arg(table));
            return false;
        }
        const int cName = info.record().indexOf(QStringLiteral("name"));
        const int cHidden = info.record().indexOf(QStringLiteral("hidden"));
        QStringList columns;
        while (info.next()) {
            // Generated columns are computed on every read, like a view.
            if (info.value(cHidden).toInt() != 0) {
                refuse(QStringLiteral("The database's table \"%1\" has computed columns; the file is refused.")
                           .arg(table));
                return false;
            }
            columns.append(info.value(cName).toString().toLower());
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

// ---------------------------------------------------------------- detail tables

QSqlDatabase dbreader::connection() const
{
    return db.isValid() ? db : QSqlDatabase::database();
}

std::unique_ptr<dbreader_load> dbreader::read_scratch()
{
    auto scratch = std::make_unique<dbreader_load>();
    read_detail_tables(*scratch, nullptr);
    return scratch;
}

void dbreader::read_detail_tables(dbreader_load &into, dbreader_load *bounds)
{
    const QSqlDatabase c = connection();
    {
        table_scan s(c, bounds, QStringLiteral("comp_elements"),
                     {"name", "element", "element_id", "stoich"}, &problemLines);
        into.compRead = s.ok() && s.has(0);
        while (into.compRead && s.next()) {
            // Rows are found by an exact text match of their name, never by a NULL.
            if (!s.isText(0))
                continue;
            one_comp_elements &comp = into.comp[s.text(0)];
            comp.element.append(s.text(1));
            comp.element_id.append(s.integer(2));
            comp.stoich.append(s.real(3));
            ++comp.count;
        }
    }
    {
        table_scan s(c, bounds, QStringLiteral("rxn_stoich"),
                     {"name", "solute", "formulaSTD", "solute_id", "stoich"}, &problemLines);
        into.stoichRead = s.ok() && s.has(0);
        while (into.stoichRead && s.next()) {
            if (!s.isText(0))
                continue;
            one_comp_solutes &comp = into.stoich[s.text(0)];
            comp.solute.append(s.text(1));
            comp.formulaSTD.append(s.text(2));
            comp.solute_id.append(s.integer(3));
            comp.stoich.append(s.real(4));
            ++comp.count;
        }
    }
    {
        table_scan s(c, bounds, QStringLiteral("eqk"),
                     {"name", "id", "tag", "type_eqn", "order_idx", "coeff", "quotient", "eqkLog10",
                      "temperature"},
                     &problemLines);
        into.eqkRead = s.ok() && s.has(0);
        while (into.eqkRead && s.next()) {
            if (!s.isText(0))
                continue;
            eqk_rows &rows = into.eqk[s.text(0)];
            one_rxn_eqk &k = rows.terms;
            // The header fields come from the first row.
            if (k.count == 0) {
                k.id = s.integer(1);
                k.tag = s.integer(2);
                rows.typeText = s.text(3);
            }
            k.order_idx.append(s.integer(4));
            k.coeff.append(s.real(5));
            k.quotient.append(s.real(6));
            k.eqkLog10.append(s.real(7));
            k.temperature.append(s.real(8));
            ++k.count;
        }
    }
    {
        table_scan s(c, bounds, QStringLiteral("reaction"),
                     {"id", "tag", "type", "name", "formula", "formulaSTD", "date", "date_revised",
                      "comment"},
                     &problemLines);
        into.reactionsRead = s.ok();
        if (!into.reactionsRead)
            into.reactionsError = s.error();
        while (s.next()) {
            reaction_row r;
            r.id = s.integer(0);
            r.tag = s.integer(1);
            r.typeIsText = s.isText(2);
            r.type = s.text(2);
            r.name = s.text(3);
            r.formula = s.text(4);
            r.formulaSTD = s.text(5);
            r.date = s.text(6);
            r.date_revised = s.text(7);
            r.comment = s.text(8);
            into.reactions.push_back(std::move(r));
        }
    }
}

// ---------------------------------------------------------------- per-name queries

one_comp_elements *dbreader::db_comp_elements_fmEQ3v1996(const QString &name)
{
    std::unique_ptr<dbreader_load> scratch;
    const dbreader_load &d = load ? *load : *(scratch = read_scratch());
    if (!d.compRead) {
        qDebug() << "DD : #### query of elemental composition data returned error.";
        return new one_comp_elements();
    }
    return new one_comp_elements(d.comp.value(name));
}

one_comp_solutes *dbreader::db_comp_solutes_fmEQ3v1996(const QString &name)
{
    std::unique_ptr<dbreader_load> scratch;
    const dbreader_load &d = load ? *load : *(scratch = read_scratch());
    if (!d.stoichRead) {
        qDebug() << "DD : #### query of solute stoichiometric composition data returned error.";
        return new one_comp_solutes();
    }
    return new one_comp_solutes(d.stoich.value(name));
}

one_rxn_eqk *dbreader::db_rxn_eqk_fmEQ3v1996(const QString &name)
{
    std::unique_ptr<dbreader_load> scratch;
    const dbreader_load &d = load ? *load : *(scratch = read_scratch());
    if (!d.eqkRead) {
        qDebug() << "DD : #### query of log K data returned error.";
        return new one_rxn_eqk();
    }
    const auto it = d.eqk.constFind(name);
    if (it == d.eqk.constEnd())
        return new one_rxn_eqk();
    auto *eqk = new one_rxn_eqk(it->terms);
    eqk->type_eqn = gl.eqkType_toEnum(it->typeText);
    return eqk;
}
