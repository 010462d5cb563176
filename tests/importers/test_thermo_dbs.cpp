// The four default databases that the build imports from the public data0 files,
// checked against counts taken from the data0 files themselves, and their embedded copies.
#include "tovu_test.h"

#include "foundation/global.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextStream>

#include <cmath>

namespace {

// Qt keeps connections by name for the whole process, so one sql_reader at a time may exist; a
// second would take over the connection of the first.
const QString conn = QStringLiteral("test_thermo_dbs");

// Block counts of a data0 file, by a plain walk over its sections.
struct data0_counts
{
    int bdot = 0;
    int elements = 0;
    int basis = 0;
    QMap<QString, int> byType;  // kept reactions by table type text
    int dropped = 0;            // blocks whose log K is 500.0 everywhere
    int logKPoints = 0;         // grid values other than 500.0 of the kept blocks
};

// Collects the lines of a block and classifies the block when its separator comes. A file that
// cannot be opened gives zeros, which the caller rejects before it compares.
data0_counts count(const QString &path)
{
    data0_counts c;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return c;
    QTextStream in(&f);
    const QList<QString> headings = {"bdot parameters", "elements", "basis species", "auxiliary basis species",
                                     "aqueous species", "solids", "liquids", "gases", "solid solutions"};
    QString section;
    QList<QString> block;
    QString previous;
    auto closeBlock = [&]() {
        if (block.isEmpty() || block.first().startsWith(QLatin1Char('*')))
            return; // empty, or commented out
        // Basis species are counted by block alone; they add no reaction, so neither grid nor type
        // is looked at.
        if (section == QLatin1String("basis species")) {
            ++c.basis;
            return;
        }
        QString type;
        QList<double> grid;
        for (qsizetype i = 0; i < block.size(); ++i) {
            const QList<QString> t = block.at(i).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // For a line such as "sp.type = aqueous" the parts are sp.type, = and aqueous, so
            // index 2 is the type. value() gives an empty string when a part is missing, as on a
            // blank line.
            if (t.value(0) == QLatin1String("sp.type"))
                type = t.value(2);
            // The first grid counts; a later one is commented out (Sn(OH)4(aq) of geo, ymp).
            if (grid.isEmpty() && block.at(i).contains(QLatin1String("logK grid")))
                for (qsizetype g = i + 1; g <= i + 2 && g < block.size(); ++g)
                    for (const QString &v : block.at(g).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                        grid.append(v.toDouble());
        }
        // With 8 grid values of which two are 500.0, kept is 6 and the block counts as one
        // reaction with 6 points. The exact comparison works because a double holds 500.0 without
        // rounding.
        int kept = 0;
        for (double v : grid)
            kept += v != 500.0;
        if (kept == 0) {
            ++c.dropped;
            return;
        }
        c.logKPoints += kept;
        c.byType[type == QLatin1String("aux") ? QStringLiteral("redox") : type] += 1;
    };
    while (!in.atEnd()) {
        const QString line = in.readLine();
        // A heading counts only right after a separator, so a line inside a block with the same
        // text does not start a section.
        if (previous.startsWith(QLatin1String("+-")) && headings.contains(line.trimmed())) {
            closeBlock();
            block.clear();
            section = line.trimmed();
            previous = line;
            in.readLine(); // the separator under the heading
            // The separator just skipped takes the place of the heading as the previous line, so
            // that an empty section can be followed at once by the next heading.
            previous = QStringLiteral("+-");
            continue;
        }
        if (section == QLatin1String("bdot parameters") || section == QLatin1String("elements")) {
            if (!line.startsWith(QLatin1String("+-")) && !line.startsWith(QLatin1Char('*')))
                ++(section == QLatin1String("elements") ? c.elements : c.bdot);
        } else if (!section.isEmpty() && section != QLatin1String("solid solutions")) {
            if (line.startsWith(QLatin1String("+-")) || line.startsWith(QLatin1String("*---"))) {
                closeBlock();
                block.clear();
            } else {
                block.append(line);
            }
        }
        previous = line;
    }
    return c;
}

struct sql_reader
{
    explicit sql_reader(const QString &path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
        db.setDatabaseName(path);
        // Read-only mode keeps the built database untouched, and SQLite then does not create an
        // empty file when the path is missing.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        open = db.open();
    }
    // Qt wants no handle in use when a connection is removed. The handle here is a temporary that
    // ends with its statement; queries on the connection must be gone before this runs, as q in
    // database() is, being declared later than the reader.
    ~sql_reader() { QSqlDatabase::database(conn, false).close(); QSqlDatabase::removeDatabase(conn); }
    QVariant one(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(conn, false));
        // A failed query, or one without rows, gives an invalid QVariant, which count() turns into
        // 0.
        return q.exec(sql) && q.next() ? q.value(0) : QVariant();
    }
    int count(const QString &sql) { return one(sql).toInt(); }
    bool open = false;
};

} // namespace

class test_thermo_dbs : public QObject
{
    Q_OBJECT

private slots:
    void database_data();
    void database();
    void embedded_copy();
};

void test_thermo_dbs::database_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<int>("type");
    // The number serves both as index into dbtypes_list() and as thermo_data_type, so these rows
    // must keep to that order.
    QTest::newRow("cmp") << "cmp" << 0;
    QTest::newRow("geo") << "geo" << 1;
    QTest::newRow("sup") << "sup" << 2;
    QTest::newRow("ymp") << "ymp" << 3;
}

void test_thermo_dbs::database()
{
    QFETCH(QString, set);
    QFETCH(int, type);
    const QString source = QStringLiteral(TOVU_SHARED_DATA_DIR "/eq36/%1.d0").arg(set);
    const QString path = QStringLiteral(TOVU_BUILD_DIR "/thermo/db-EQ3v1996-%1.db").arg(set);
    TOVU_REQUIRE_DATA(TOVU_HAVE_EQ36_FILES, QFile::exists(source), "public data0 file not available");
    TOVU_REQUIRE_DATA(TOVU_HAVE_DEFAULT_DBS, QFile::exists(path), "default database not built");

    const data0_counts c = count(source);
    // Zeros from an unread file would agree with an empty database, so they are ruled out first.
    QVERIFY(c.bdot > 0 && c.elements > 0 && c.basis > 0);
    sql_reader db(path);
    QVERIFY(db.open);

    global gl;
    // A fixed id, not the time of the build, so it can be compared exactly.
    QCOMPARE(db.one(QStringLiteral("SELECT id FROM INFO")).toInt(), 820454400);
    QCOMPARE(db.one(QStringLiteral("SELECT source FROM INFO")).toString(), gl.dbtypes_list().value(type));
    QCOMPARE(db.one(QStringLiteral("SELECT version FROM INFO")).toString(), gl.version_database());
    QCOMPARE(db.one(QStringLiteral("SELECT format FROM INFO")).toString(), QStringLiteral("jsdb.240101"));
    QCOMPARE(db.one(QStringLiteral("SELECT comment FROM INFO")).toString(), QStringLiteral("thermodynamic database"));
    QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM INFO")), 1);

    QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM bdot")), 8);
    QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM solutes")), c.bdot);
    QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM activity")), c.bdot);
    QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM elements")), c.elements);
    QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM elements WHERE name LIKE '%*%'")), 0);
    QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM solutes WHERE type = 'basis'")), c.basis);
    QCOMPARE(db.one(QStringLiteral("SELECT DISTINCT source FROM elements")).toString(),
             gl.dbtype_toString(thermo_data_type(type)));

    int reactions = 0;
    for (const QString &t : {QStringLiteral("redox"), QStringLiteral("aqueous"), QStringLiteral("solid"),
                             QStringLiteral("liquid"), QStringLiteral("gas")}) {
        QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM reaction WHERE type = '%1'").arg(t)), c.byType.value(t));
        reactions += c.byType.value(t);
    }
    QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM solids")), c.byType.value(QStringLiteral("solid")));
    QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM liquids")), c.byType.value(QStringLiteral("liquid")));
    QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM gases")), c.byType.value(QStringLiteral("gas")));
    QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM solutes WHERE type = 'aqueous'")), c.byType.value(QStringLiteral("aqueous")));
    // Basis species have a row here too, although they add no reaction: 3 basis species and 10
    // reactions would give 13.
    QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM thermodata")), c.basis + reactions);
    QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM eqk")), c.logKPoints);
    QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM eqk WHERE type_eqn <> 'eqkLog10_polynom'")), 0);
    // Every reaction has its log K rows and its stoichiometry.
    QCOMPARE(db.count(QStringLiteral("SELECT count(*) FROM reaction r WHERE NOT EXISTS "
                                     "(SELECT 1 FROM eqk e WHERE e.name = r.name AND e.type = r.type)")), 0);
    // A reaction can have several stoichiometry rows, so distinct keys are counted. With the type
    // in the key, a name used under two types counts as two reactions.
    QCOMPARE(db.count(QStringLiteral("SELECT count(DISTINCT type || name) FROM rxn_stoich")), reactions);

    // The fitted coefficients of the B-dot table reproduce the tabulated A, B and B-dot.
    QSqlQuery q(QSqlDatabase::database(conn, false));
    // The order by id matters: the row number is the power of TC that the row's coefficients
    // belong to. Tabulated values sit in the odd columns, each followed by its coefficient.
    QVERIFY(q.exec(QStringLiteral("SELECT TC, DHa, adh, DHb, bdh, DHbdot, bdot FROM bdot ORDER BY id")));
    QList<QList<double>> rows;
    while (q.next()) {
        QList<double> row;
        for (int i = 0; i < 7; ++i)
            row.append(q.value(i).toDouble());
        rows.append(row);
    }
    QCOMPARE(rows.size(), 8);
    for (const QList<double> &row : rows) {
        // For value 1 the sum is adh of row k times TC to the power k, with k from 0 to 7, and
        // must give DHa. Eight coefficients can pass through eight points, so the margin is for
        // rounding. At TC 0 just the first coefficient remains, as std::pow(0, 0) is 1.
        for (int value : {1, 3, 5}) {
            double fit = 0.0;
            for (int k = 0; k < rows.size(); ++k)
                fit += rows.at(k).at(value + 1) * std::pow(row.at(0), k);
            QVERIFY2(std::abs(fit - row.at(value)) < 1e-8,
                     qPrintable(QStringLiteral("column %1 at %2 C: %3 vs %4").arg(value).arg(row.at(0)).arg(fit).arg(row.at(value))));
        }
    }
}

void test_thermo_dbs::embedded_copy()
{
    const QString built = QStringLiteral(TOVU_BUILD_DIR "/thermo/db-EQ3v1996-cmp.db");
    TOVU_REQUIRE_DATA(TOVU_HAVE_DEFAULT_DBS, QFile::exists(built), "default databases not built");
    QFile embedded(QStringLiteral(":/thermo/db-EQ3v1996-cmp.db"));
    QVERIFY2(embedded.open(QIODevice::ReadOnly), "resource missing: the initialiser was not linked");
    QFile onDisk(built);
    QVERIFY(onDisk.open(QIODevice::ReadOnly));
    QCOMPARE(embedded.readAll(), onDisk.readAll());
    for (const char *set : {"geo", "sup", "ymp"})
        QVERIFY(QFile::exists(QStringLiteral(":/thermo/db-EQ3v1996-%1.db").arg(QLatin1String(set))));

    // SQLite cannot read a resource in place: a copy opens as a database.
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("cmp.db"));
    QVERIFY(QFile::copy(embedded.fileName(), copy));
    // A file copied out of a Qt resource is read-only; without write permission some platforms
    // refuse to delete it when the temporary folder is removed.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    // Declared after dir, so the connection is closed before the folder and the copy are deleted.
    sql_reader db(copy);
    QVERIFY(db.open);
    QCOMPARE(db.one(QStringLiteral("SELECT source FROM INFO")).toString(), global().dbtypes_list().value(0));
}

TOVU_TEST_CORE_MAIN(test_thermo_dbs)
#include "test_thermo_dbs.moc"
