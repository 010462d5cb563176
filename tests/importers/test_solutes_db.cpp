// Solutes reference database: the writer on a small hand-made EQ3/6 result, and the
// reader on what it wrote.
#include "tovu_test.h"

#include "counting_prompt.h"
#include "importers/dbEQ36v96_read.h"
#include "importers/dbsolutes.h"
#include "importers/dbsolutes_write.h"
#include "importer_fixture.h"
#include "foundation/sim_data.h"

#include <QDateTime>
#include <QFile>
#include <QLoggingCategory>
#include <QSettings>

namespace {

// Read anew from the settings on each call, so a test can compare the path before and after a
// build and see whether the writer stored it.
QString storedPath()
{
    QSettings s;
    return s.value(QStringLiteral("DBParser/file_solutesDB")).toString();
}

// A parsed EQ3/6 result made by hand: three aqueous species (one with an apostrophe in
// its name, one without composition entries), a gas, two solids and a liquid.
struct eq36_fixture
{
    // The species and compositions are made here, and the reader's lists hold bare pointers to
    // them. Declared before the reader, the store is destroyed after it.
    sim_data store;
    dbEQ36v96_read reader;

    // Fills three parallel lists together, so index i means the same element in each. An empty
    // argument still gives an object with count 0, not a null pointer; the X- species depends on
    // this.
    one_comp_elements *comp(std::initializer_list<std::pair<const char *, double>> entries)
    {
        one_comp_elements *c = store.make<one_comp_elements>();
        for (const auto &e : entries) {
            c->element.append(QLatin1String(e.first));
            // An arbitrary nonzero id: reader_records expects 0 for the elements it reads back, so
            // this value must not turn up there.
            c->element_id.append(7);
            c->stoich.append(e.second);
        }
        c->count = int(c->element.size());
        return c;
    }
    // Appends in call order, which the expected row ids follow. The pointer is returned so that
    // the caller can set a charge; species left alone are expected to show 0.0 in the database.
    template <class T>
    T *species(QList<T *> &list, const char *name, const char *formula, int type, one_comp_elements *c)
    {
        T *s = store.make<T>();
        s->name = QLatin1String(name);
        s->formula = QLatin1String(formula);
        s->type = type;
        s->composition = c;
        list.append(s);
        return s;
    }

    eq36_fixture()
    {
        // Differs from the eq36_96_cmp that build() passes to the writer. The source column is
        // expected to read eq36_96_geo, so the rows must take their source from the reader, not
        // from the argument.
        reader.dbtype = eq36_96_geo;
        // The order of these calls matters: the three solutes get ids 1 to 3 and the gas follows
        // as 4, while solids are numbered apart. A species added here shifts the ids and counts
        // the tests expect.
        species(reader.solutes, "HCO3-", "HCO3-", basis, comp({{"C", 1}, {"H", 1}, {"O", 3}}))->charge = -1;
        species(reader.solutes, "X-", "X-", aqueous, comp({}))->charge = -1;
        species(reader.solutes, "NaCl'(aq)", "NaCl", aqueous, comp({{"Na", 1}, {"Cl", 1}}));
        species(reader.gases, "CO2(g)", "CO2", gas, comp({{"C", 1}, {"O", 2}}));
        species(reader.solids, "Halite", "NaCl", solid, comp({{"Na", 1}, {"Cl", 1}}));
        species(reader.solids, "Calcite", "CaCO3", solid, comp({{"Ca", 1}, {"C", 1}, {"O", 3}}));
        species(reader.liquids, "Quicksilver", "Hg", liquid, comp({{"Hg", 1}}));
    }
};

// Makes a new writer for each build, so no writer state carries over from one build to the next. A
// null reader is passed on as it is, for the case without a source.
int build(const QString &path, dbEQ36v96_read *reader, counting_prompt *prompt)
{
    dbsolutes_write w;
    w.setPrompt(prompt);
    return w.setup_solutesDB(eq36_96_cmp, path, reader);
}

} // namespace

class test_solutes_db : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void header_row();
    void species_rows();
    void composition_rows();
    void reader_records();
    void reader_missing_files();
    void reader_shared_names();
    void rebuild_replaces_tables();
    void thermodynamic_database_needs_confirmation();
    void cannot_open_and_no_source();
    void modify_entry_points_write_nothing();

private:
    eq36_fixture fx;
    QTemporaryDir dir;
    // Set in initTestCase, which Qt Test runs before the other slots. Tests that write afterwards
    // use files of their own, so this one keeps its first contents.
    QString db;
};

void test_solutes_db::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    db = dir.filePath(QStringLiteral("solutes.db"));
    counting_prompt prompt;
    QCOMPARE(build(db, &fx.reader, &prompt), dbsolutes_write::write_ok);
    QVERIFY(prompt.questions.isEmpty()); // a new file needs no question
    QCOMPARE(storedPath(), db);
}

void test_solutes_db::header_row()
{
    const QList<QVariantList> info = rows(db, QStringLiteral("SELECT id, source, version, format, time, comment FROM SOLUTES_INFO"));
    QCOMPARE(info.size(), 1);
    // The id is the time of writing in seconds since the epoch, so it cannot be compared exactly;
    // 600 seconds leave room between the build and this query.
    QVERIFY(qAbs(info.at(0).value(0).toLongLong() - QDateTime::currentSecsSinceEpoch()) < 600);
    // Columns 1 to 3 are source, version and format. A NULL would also turn into a string equal to
    // QString(), so the null check is what tells an empty text from a missing one.
    for (int i : {1, 2, 3}) {
        QVERIFY(!info.at(0).value(i).isNull());
        QCOMPARE(info.at(0).value(i).toString(), QString());
    }
    QVERIFY(!info.at(0).value(4).toString().isEmpty());
    QCOMPARE(info.at(0).value(5).toString(), QStringLiteral("solutes reference database"));
}

void test_solutes_db::species_rows()
{
    // Gases share this table with the solutes and continue their ids, hence CO2(g) at 4. The
    // alternative name repeats the standard one, and the apostrophe must come through unchanged.
    QCOMPARE(rows(db, QStringLiteral("SELECT id, type, source, name_std, name_alt, formula, charge FROM solutes ORDER BY id")),
             (QList<QVariantList>{{1, "basis", "eq36_96_geo", "HCO3-", "HCO3-", "HCO3-", -1.0},
                                  {2, "aqueous", "eq36_96_geo", "X-", "X-", "X-", -1.0},
                                  {3, "aqueous", "eq36_96_geo", "NaCl'(aq)", "NaCl'(aq)", "NaCl", 0.0},
                                  {4, "gas", "eq36_96_geo", "CO2(g)", "CO2(g)", "CO2", 0.0}}));
    QCOMPARE(rows(db, QStringLiteral("SELECT id, type, name_std, formula FROM solids ORDER BY id")),
             (QList<QVariantList>{{1, "solid", "Halite", "NaCl"}, {2, "solid", "Calcite", "CaCO3"}}));
    // The version of every data row is NULL; liquids are in no table.
    for (const char *table : {"solutes", "stoich_solutes", "solids", "stoich_solids"}) {
        QCOMPARE(one(db, QStringLiteral("SELECT count(*) FROM %1 WHERE version IS NOT NULL").arg(QLatin1String(table))).toInt(), 0);
        QCOMPARE(one(db, QStringLiteral("SELECT count(*) FROM %1 WHERE name_std = 'Quicksilver'").arg(QLatin1String(table))).toInt(), 0);
    }
}

void test_solutes_db::composition_rows()
{
    // 3 entries, none, 2 and the gas's 2: ids 1-3, 4-5, 6-7 without a gap.
    QCOMPARE(rows(db, QStringLiteral("SELECT id, type, name_std, element, stoich FROM stoich_solutes ORDER BY id")),
             (QList<QVariantList>{{1, "basis", "HCO3-", "C", 1.0}, {2, "basis", "HCO3-", "H", 1.0},
                                  {3, "basis", "HCO3-", "O", 3.0}, {4, "aqueous", "NaCl'(aq)", "Na", 1.0},
                                  {5, "aqueous", "NaCl'(aq)", "Cl", 1.0}, {6, "gas", "CO2(g)", "C", 1.0},
                                  {7, "gas", "CO2(g)", "O", 2.0}}));
    QCOMPARE(rows(db, QStringLiteral("SELECT id, name_std, element FROM stoich_solids ORDER BY id")),
             (QList<QVariantList>{{1, "Halite", "Na"}, {2, "Halite", "Cl"}, {3, "Calcite", "Ca"},
                                  {4, "Calcite", "C"}, {5, "Calcite", "O"}}));
}

void test_solutes_db::reader_records()
{
    dbsolutes reader;
    QCOMPARE(reader.setup(db), dbsolutes::setup_ok);
    const QList<one_solute_crossRef *> refs = reader.retrieve_solutesDB();
    QCOMPARE(refs.size(), 4);
    QCOMPARE(refs.at(0)->id, 1);
    QCOMPARE(refs.at(0)->type, int(basis));
    QCOMPARE(render(refs.at(0)->composition), QStringLiteral("C 1, H 1, O 3"));
    QCOMPARE(refs.at(0)->composition->element_id, (QList<int>{0, 0, 0}));
    QCOMPARE(refs.at(0)->charge, -1.0);
    QCOMPARE(refs.at(0)->mol_wt, 0.0);
    // No composition rows: an empty composition, not none.
    QVERIFY(refs.at(1)->composition);
    QCOMPARE(refs.at(1)->composition->count, 0);
    // The apostrophe is bound, so the name still finds its rows.
    QCOMPARE(refs.at(2)->name_std, QStringLiteral("NaCl'(aq)"));
    QCOMPARE(render(refs.at(2)->composition), QStringLiteral("Na 1, Cl 1"));
    QCOMPARE(refs.at(3)->type, int(gas));
    QCOMPARE(refs.at(3)->charge, 0.0);
    QVERIFY(reader.retrieve_errMessages().isEmpty());
}

void test_solutes_db::reader_missing_files()
{
    counting_prompt prompt;
    dbsolutes reader;
    reader.setPrompt(&prompt);
    QCOMPARE(reader.setup(db), 0);
    const QString missing = dir.filePath(QStringLiteral("missing.db"));
    QCOMPARE(reader.setup(missing), dbsolutes::setup_cannot_open);
    QCOMPARE(reader.setup(QString()), dbsolutes::setup_cannot_open);
    QVERIFY(prompt.notices.isEmpty());
    // Two setups have failed by now, yet one message is left: messages do not pile up over calls.
    QCOMPARE(reader.retrieve_errMessages().size(), 1);
    QVERIFY(!QFile::exists(missing)); // opened read-only: nothing is created

    // A file without the tables reads as an empty list.
    const QString other = dir.filePath(QStringLiteral("other.db"));
    exec(other, {QStringLiteral("CREATE TABLE notes (t text)")});
    dbsolutes second;
    QCOMPARE(second.setup(other), 0);
    QVERIFY(second.retrieve_solutesDB().isEmpty());
}

void test_solutes_db::reader_shared_names()
{
    // Two rows with one standard name each receive every composition row of that name;
    // a second setup gives the second file's records only.
    eq36_fixture twice;
    // Appended after the three solutes, so it becomes record 3 and the gas moves to 4. It is
    // aqueous where the first HCO3- is basis, which shows that the type plays no part in matching
    // composition rows.
    twice.species(twice.reader.solutes, "HCO3-", "HCO3-", aqueous, twice.comp({{"C", 1}}));
    const QString path = dir.filePath(QStringLiteral("twice.db"));
    counting_prompt prompt;
    QCOMPARE(build(path, &twice.reader, &prompt), 0);
    dbsolutes reader;
    QCOMPARE(reader.setup(db), 0);
    // Had the records of the first setup been kept, the size below would be 4 + 5 = 9 instead of
    // 5.
    QCOMPARE(reader.setup(path), 0);
    const QList<one_solute_crossRef *> refs = reader.retrieve_solutesDB();
    QCOMPARE(refs.size(), 5);
    QCOMPARE(refs.at(0)->name_std, QStringLiteral("HCO3-"));
    QCOMPARE(refs.at(3)->name_std, QStringLiteral("HCO3-"));
    // The 3 entries of the first HCO3- and the 1 of the second give 4 for both records. C stays
    // listed twice and is not summed to 2.
    QCOMPARE(render(refs.at(0)->composition), QStringLiteral("C 1, H 1, O 3, C 1"));
    QCOMPARE(render(refs.at(3)->composition), QStringLiteral("C 1, H 1, O 3, C 1"));
}

void test_solutes_db::rebuild_replaces_tables()
{
    const QString path = dir.filePath(QStringLiteral("rebuild.db"));
    counting_prompt prompt;
    QCOMPARE(build(path, &fx.reader, &prompt), 0);
    // The row with id 99 sits in a table that the writer replaces and must vanish; notes is
    // foreign to the writer and must survive, so a rebuild may not simply delete the file.
    exec(path, {QStringLiteral("CREATE TABLE notes (t text)"), QStringLiteral("INSERT INTO notes VALUES ('kept')"),
                QStringLiteral("INSERT INTO solutes (id) VALUES (99)")});
    QCOMPARE(build(path, &fx.reader, &prompt), 0);
    QVERIFY(prompt.questions.isEmpty());
    QCOMPARE(one(path, QStringLiteral("SELECT count(*) FROM solutes")).toInt(), 4);
    QCOMPARE(one(path, QStringLiteral("SELECT count(*) FROM SOLUTES_INFO")).toInt(), 1);
    QCOMPARE(one(path, QStringLiteral("SELECT t FROM notes")).toString(), QStringLiteral("kept"));
}

void test_solutes_db::thermodynamic_database_needs_confirmation()
{
    // A thermodynamic database chosen by mistake keeps its solutes unless confirmed.
    const QString path = dir.filePath(QStringLiteral("thermo.db"));
    // A table named INFO, where the solutes database has SOLUTES_INFO, and a solutes table with
    // other columns imitate a thermodynamic database.
    exec(path, {QStringLiteral("CREATE TABLE INFO (id int primary key, source varchar(20))"),
                QStringLiteral("CREATE TABLE solutes (id int primary key, name varchar(30))"),
                QStringLiteral("INSERT INTO solutes VALUES (1, 'Ca++')")});
    const QByteArray before = bytes(path);
    const QString stored = storedPath();

    counting_prompt no(false);
    QCOMPARE(build(path, &fx.reader, &no), dbsolutes_write::write_declined);
    QCOMPARE(no.questions, (QList<QString>{"This will write over existing database"}));
    // Comparing the whole file also catches a change that leaves the rows alone, such as a table
    // created before the question was asked.
    QCOMPARE(bytes(path), before);
    QCOMPARE(storedPath(), stored);

    counting_prompt yes(true);
    QCOMPARE(build(path, &fx.reader, &yes), dbsolutes_write::write_ok);
    QCOMPARE(yes.questions.size(), 1);
    QCOMPARE(one(path, QStringLiteral("SELECT count(*) FROM solutes")).toInt(), 4);
    QCOMPARE(one(path, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'INFO'")).toInt(), 1);
    QCOMPARE(storedPath(), path);
}

void test_solutes_db::cannot_open_and_no_source()
{
    const QString stored = storedPath();
    // The folder does not exist, and SQLite creates a missing file but not a missing folder, so
    // opening fails.
    const QString path = dir.filePath(QStringLiteral("no folder/solutes.db"));
    counting_prompt prompt;
    QCOMPARE(build(path, &fx.reader, &prompt), dbsolutes_write::write_cannot_open);
    QCOMPARE(prompt.notices, (QList<QString>{QStringLiteral("Cannot open solutes database file \n[ ") + path
                                             + QStringLiteral(" ]\nReturning to previous window")}));
    QCOMPARE(storedPath(), stored);

    const QString none = dir.filePath(QStringLiteral("none.db"));
    QCOMPARE(build(none, nullptr, &prompt), dbsolutes_write::write_no_source);
    QVERIFY(!QFile::exists(none));
    // Still the one notice from the failed open above: a missing source is told by the return code
    // alone.
    QCOMPARE(prompt.notices.size(), 1);
}

void test_solutes_db::modify_entry_points_write_nothing()
{
    const QString path = dir.filePath(QStringLiteral("modify.db"));
    dbsolutes_write w;
    QCOMPARE(w.modify_solutesDB_EQ36(eq36_96_cmp, path, &fx.reader), 0);
    QCOMPARE(w.modify_solutesDB_PHQ3(pqc_3_dat, path, nullptr), 0);
    QCOMPARE(w.modify_solutesDB_SLOP(llnl_slop16, path, nullptr), 0);
    // The last call decides type and path, while read_EQ36 still holds the reader from the first
    // call: the two later calls leave it as it was.
    QCOMPARE(w.db_type, llnl_slop16);
    QCOMPARE(w.path_solutesDB, path);
    QCOMPARE(w.read_EQ36, &fx.reader);
    QVERIFY(!QFile::exists(path));
}

TOVU_TEST_CORE_MAIN(test_solutes_db)
#include "test_solutes_db.moc"
