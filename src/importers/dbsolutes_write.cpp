/*
 * Builds the solutes reference database from a parsed EQ3/6 data set. setup_solutesDB stores its
 * arguments and calls set_solutesDB_base, which opens a working copy and runs the header, table
 * and populate steps on it in that order. Those steps share the db pointer, which is set only
 * while the copy is open, and the last two report errors through the failures counter rather than
 * their return value. The copy replaces the target only if the header succeeded and the counter is
 * still 0.
 */
#include "dbsolutes_write.h"

#include "dbEQ36v96_read.h"
#include "db_prompt.h"
#include "db_sqlite.h"

#include <QDateTime>
#include <QDebug>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

// The four data tables, in creation order.
const char *const tableNames[] = {"solutes", "stoich_solutes", "solids", "stoich_solids"};
// Paired with tableNames by index, so both arrays must keep the same order and length. The inserts
// name no columns and bind by position, so a column added or moved here needs the same change in
// set_solutesDB_populate.
const char *const tableCreates[] = {
    "CREATE TABLE solutes (id int primary key, type varchar(10), source varchar(30), version varchar(20), "
    "name_std varchar(30), name_alt varchar(30), formula varchar(50), charge double)",
    "CREATE TABLE stoich_solutes (id int primary key, type varchar(10), source varchar(30), version varchar(20), "
    "name_std varchar(30), name_alt varchar(30), element varchar(5), stoich double)",
    "CREATE TABLE solids (id int primary key, type varchar(10), source varchar(30), version varchar(20), "
    "name_std varchar(30), name_alt varchar(30), formula varchar(50))",
    "CREATE TABLE stoich_solids (id int primary key, type varchar(10), source varchar(30), version varchar(20), "
    "name_std varchar(30), name_alt varchar(30), element varchar(5), stoich double)"};

// A null text binds as NULL.
QVariant text(const QString &s) { return QVariant(s); }

// One species of the EQ3/6 result as the tables need it.
struct species_row
{
    // Held as int and cast to data_species_type when its text is written.
    int type;
    QString name;
    QString formula;
    double charge;
    // Borrowed from the reader; null means that the species gets no composition rows.
    const one_comp_elements *comp;
};

} // namespace

dbsolutes_write::dbsolutes_write()
{
    // Taken once at construction, so a writer used for several builds stamps them all with the
    // same time. The number also serves as the id of the header row.
    time_id = int32_t(QDateTime::currentSecsSinceEpoch());
    time_text = QDateTime::currentDateTime().toString();
}

void dbsolutes_write::setPrompt(db_prompt *p) { prompt = p; }

int dbsolutes_write::setup_solutesDB(thermo_data_type type, QString path, dbEQ36v96_read *reader)
{
    db_type = type;
    read_EQ36 = reader;
    path_solutesDB = path;
    return set_solutesDB_base(reader);
}

// Writes to path_solutesDB, which must be set before a direct call; setup_solutesDB does so.
int dbsolutes_write::set_solutesDB_base(dbEQ36v96_read *reader)
{
    qDebug() << "DBH: file_solutesDB " << path_solutesDB;
    // Comes before the question and the file work, so a missing reader neither bothers the user
    // nor touches the disk.
    if (!reader) {
        qDebug() << "DBH: #### no parsed EQ3/6 data to build the solutes database from";
        return write_no_source;
    }
    db_prompt *ask = prompt ? prompt : db_prompt::installed();

    // A thermodynamic database chosen by mistake would lose its solutes and solids.
    if (db_has_table(path_solutesDB, QStringLiteral("INFO"))
        && !ask->confirm(QStringLiteral("This will write over existing database")))
        return write_declined;

    // Declared outside the block below because it must outlive the connection: the copy is
    // committed only after the connection has gone out of scope.
    db_work_copy work(path_solutesDB);
    int result = write_ok;
    {
        db_connection c(work.path(), false);
        if (!work.ready() || !c.open()) {
            ask->inform(QStringLiteral("Cannot open solutes database file \n[ ") + path_solutesDB
                        + QStringLiteral(" ]\nReturning to previous window"));
            // Leaves without a commit, so the target keeps its old content.
            return write_cannot_open;
        }
        // Points into c and is valid only inside this block. The header, table and populate steps
        // use it without a test, so they cannot be called on their own.
        db = &c.db();
        // Starts from 0 for each build, or an earlier failed build with the same writer would
        // spoil this one.
        failures = 0;
        result = set_solutesDB_header(reader);
        // A header failure skips the data tables, and its own code, 100 to 102, goes back to the
        // caller.
        if (result == write_ok) {
            set_solutesDB_tables(reader);
            set_solutesDB_populate(reader);
            if (failures > 0)
                result = write_statement_failed;
        }
        // The connection ends with this block, so the pointer must not survive it.
        db = nullptr;
    }
    // The short circuit matters: commit() is not called after a failed step, whose code is then
    // returned unchanged.
    if (result == write_ok && !work.commit())
        result = write_replace_failed;
    if (result == write_ok) {
        QSettings settings;
        settings.beginGroup(QStringLiteral("DBParser"));
        settings.setValue(QStringLiteral("file_solutesDB"), path_solutesDB);
        settings.endGroup();
    }
    return result;
}

// The three codes at the end stand for a failed drop, create and insert, in that order. A null
// QString would be stored as NULL, hence the swap for an empty text.
int dbsolutes_write::set_solutesDB_header(dbEQ36v96_read *)
{
    // The header's texts are empty, not NULL.
    return db_write_header(*db, QStringLiteral("SOLUTES_INFO"),
                           QStringLiteral("create table SOLUTES_INFO (id int primary key, source varchar(50), "
                                          "version varchar(20), format varchar(20), time varchar(30), comment text)"),
                           {time_id, db_source.isNull() ? QStringLiteral("") : db_source,
                            db_version.isNull() ? QStringLiteral("") : db_version,
                            db_format.isNull() ? QStringLiteral("") : db_format, time_text,
                            QStringLiteral("solutes reference database")},
                           {header_drop_failed, header_create_failed, header_insert_failed});
}

int dbsolutes_write::set_solutesDB_tables(dbEQ36v96_read *)
{
    // Failures are added to the shared counter and the loop goes on, so one bad table does not
    // hide errors in the others.
    for (std::size_t i = 0; i < std::size(tableNames); ++i)
        db_recreate_table(*db, QString::fromLatin1(tableNames[i]), QString::fromLatin1(tableCreates[i]), failures);
    return 0;
}

// Gathers solutes, gases and solids into uniform rows first, so that one pair of helpers can fill
// all four tables.
int dbsolutes_write::set_solutesDB_populate(dbEQ36v96_read *reader)
{
    const QString source = gl.dbtype_toString(reader->dbtype);
    const QVariant version = text(db_version);

    QList<species_row> species;
    for (const one_solute *s : reader->solutes)
        species.append({s->type, s->name, s->formula, s->charge, s->composition});
    // Marks where the gases begin, since both kinds share the table solutes. With 3 solutes and 2
    // gases, rows 0 to 2 are solutes and rows 3 and 4 gases, stored with ids 4 and 5 but logged as
    // gases 0 and 1.
    const qsizetype nAqueous = species.size();
    for (const one_gas *g : reader->gases)
        species.append({g->type, g->name, g->formula, 0.0, g->composition});
    QList<species_row> solids;
    for (const one_solid *s : reader->solids)
        solids.append({s->type, s->name, s->formula, 0.0, s->composition});

    // All four tables in one transaction.
    QSqlQuery(*db).exec(QStringLiteral("BEGIN TRANSACTION"));
    // Runs one insert on an already prepared query. The values must be as many as the placeholders
    // and in column order. A failure is logged and counted but does not stop the pass, so the log
    // shows every failing row.
    auto run = [this](QSqlQuery &q, const QVariantList &values, const QString &failure) {
        for (qsizetype i = 0; i < values.size(); ++i)
            q.bindValue(int(i), values.at(i));
        if (!q.exec()) {
            ++failures;
            qDebug().noquote() << failure << q.lastError().text() << " ]";
        }
    };
    // Writes one row per element of each species. Rows before split take the first log label,
    // those from split on the second.
    auto compositions = [&](QSqlQuery &q, const QList<species_row> &rows, qsizetype split,
                            const char *first, const char *second) {
        // Counts across all species, because id is the table's primary key. If the first species
        // has 2 elements they get ids 1 and 2, and the next species starts at 3.
        int c = 0;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const one_comp_elements *comp = rows.at(i).comp;
            if (!comp)
                continue;
            const QString type = gl.speciesType_toString(data_species_type(rows.at(i).type));
            // Stops at the shorter list, so neither index can run past its end.
            const qsizetype n = std::min(comp->stoich.size(), comp->element.size());
            const qsizetype index = i < split ? i : i - split;
            for (qsizetype k = 0; k < n; ++k) {
                // The name goes into both name_std and name_alt, as the EQ3/6 data gives just one
                // spelling. The standard name is what links these rows to their species.
                run(q, {c + 1, type, source, version, rows.at(i).name, rows.at(i).name, comp->element.at(k), comp->stoich.at(k)},
                    QString::fromLatin1(i < split ? first : second) + QString::number(index) + QStringLiteral(", stoich j ")
                        + QString::number(k) + QStringLiteral(" err msg [ "));
                ++c;
            }
        }
    };

    {
        QSqlQuery q(*db);
        q.prepare(QStringLiteral("INSERT INTO solutes values (:f1,:f2,:f3,:f4,:f5,:f6,:f7,:f8)"));
        for (qsizetype i = 0; i < species.size(); ++i) {
            const species_row &r = species.at(i);
            const bool gas = i >= nAqueous;
            // The id is i + 1 over solutes and gases together, so a gas never takes the key of a
            // solute.
            run(q, {int(i + 1), gl.speciesType_toString(data_species_type(r.type)), source, version, r.name, r.name,
                    text(r.formula), gas ? 0.0 : r.charge},
                (gas ? QStringLiteral("gases i ") + QString::number(i - nAqueous)
                     : QStringLiteral("solutes i ") + QString::number(i))
                    + QStringLiteral(" err msg [ "));
        }
    }
    {
        QSqlQuery q(*db);
        q.prepare(QStringLiteral("INSERT INTO stoich_solutes values (:f1,:f2,:f3,:f4,:f5,:f6,:f7,:f8)"));
        compositions(q, species, nAqueous, "solutes stoich_solutes i ", "gases stoich_solutes i ");
    }
    {
        QSqlQuery q(*db);
        q.prepare(QStringLiteral("INSERT INTO solids values (:f1,:f2,:f3,:f4,:f5,:f6,:f7)"));
        for (qsizetype i = 0; i < solids.size(); ++i) {
            const species_row &r = solids.at(i);
            run(q, {int(i + 1), gl.speciesType_toString(data_species_type(r.type)), source, version, r.name, r.name,
                    text(r.formula)},
                QStringLiteral("solids i ") + QString::number(i) + QStringLiteral(" err msg [ "));
        }
    }
    {
        QSqlQuery q(*db);
        q.prepare(QStringLiteral("INSERT INTO stoich_solids values (:f1,:f2,:f3,:f4,:f5,:f6,:f7,:f8)"));
        // With the split at the end of the list no row reaches the second label, so both are the
        // same text.
        compositions(q, solids, solids.size(), "stoich_solids i ", "stoich_solids i ");
    }
    QSqlQuery end(*db);
    // A failed commit is counted like a failed insert, so set_solutesDB_base returns
    // write_statement_failed and leaves the target alone.
    if (!end.exec(QStringLiteral("END TRANSACTION"))) {
        ++failures;
        qDebug() << "DBH: commit failed [ " << end.lastError().text() << " ]";
    }
    return 0;
}

// Opens no file, but it does replace the stored path, which a later direct call of
// set_solutesDB_base would write to.
int dbsolutes_write::modify_solutesDB_EQ36(thermo_data_type type, QString path, dbEQ36v96_read *reader)
{
    db_type = type;
    path_solutesDB = path;
    read_EQ36 = reader;
    return 0;
}

// Leaves read_EQ36 as it was, since each source has its own pointer.
int dbsolutes_write::modify_solutesDB_PHQ3(thermo_data_type type, QString path, dbPHQC3_read *reader)
{
    db_type = type;
    path_solutesDB = path;
    read_PHQ3 = reader;
    return 0;
}

int dbsolutes_write::modify_solutesDB_SLOP(thermo_data_type type, QString path, dbSlop16 *reader)
{
    db_type = type;
    path_solutesDB = path;
    read_SLOP = reader;
    return 0;
}
