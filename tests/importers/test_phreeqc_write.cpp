// SQLite writer of the PHREEQC layout, on the result of reading the fixture
// tests/data/importers/mini_phreeqc.dat.
#include "tovu_test.h"

#include "counting_prompt.h"
#include "importers/dbPHQC3_read.h"
#include "importers/dbPHQC3_write.h"
#include "importer_fixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QLoggingCategory>

// Writes the PHREEQC records of one parsed fixture into SQLite files in a temporary folder and
// checks the result by SQL. The reader is filled and the shared database written once, before the
// other tests; the tests of layout, rows, options, constants and tags then only query that
// database, so it must stay unaltered. Tests that overwrite, cancel or fail use paths of their
// own, some of them copies of the shared file. A prompt object answers the writer's questions and
// records them, and byte comparisons show whether a refused write touched its target.
class test_phreeqc_write : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void layout_data();
    void layout();
    void rows_and_ids();
    void option_rows();
    void log_k_rows();
    void tags_and_dates();
    void empty_reader();
    void cannot_open();
    void no_work_copy_before_the_answer();
    void stale_work_copies_removed();
    void cancel_leaves_target_unchanged();
    void rewrite_keeps_foreign_tables();
    void failed_statement_leaves_target_unchanged();

private:
    int write(const QString &path, dbPHQC3_read *r, counting_prompt *prompt);

    // Parsed once in initTestCase and then passed to the writer again and again, so writing must
    // not use up or change its records.
    dbPHQC3_read reader;
    // Files stay here from one test to the next, so each test needs a file name of its own. The
    // folder goes when the test object is destroyed.
    QTemporaryDir dir;
    QString db;
};

// Qt Test calls this slot first and runs none of the others if it fails, so they may rely on a
// parsed reader and a complete db.
void test_phreeqc_write::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    QFile f(QStringLiteral(TOVU_TEST_DATA_DIR "/importers/mini_phreeqc.dat"));
    QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
    reader.setSolutesDBPath(QString());
    QCOMPARE(reader.fmPHQC3_text(QString::fromUtf8(f.readAll())), 0);
    db = dir.filePath(QStringLiteral("pqc.db"));
    counting_prompt prompt;
    QCOMPARE(write(db, &reader, &prompt), dbPHQC3_write::write_ok);
    // A new file overwrites nothing: no question.
    QVERIFY(prompt.questions.isEmpty());
    // A completed write leaves shown at 1 and depth at 0. In cannot_open shown stays 0, since that
    // write ends before its work begins.
    QCOMPARE(prompt.shown, 1);
    QCOMPARE(prompt.depth, 0);
    // The writer works in a copy beside the target; after success that copy must be gone.
    QVERIFY(!leftovers(db));
}

// Makes a new writer for each call, so nothing carries over between writes but the reader and the
// prompt. The first version string is the one rows_and_ids expects as INFO.source.
int test_phreeqc_write::write(const QString &path, dbPHQC3_read *r, counting_prompt *prompt)
{
    dbPHQC3_write w;
    w.setVersion(QStringLiteral("PHREEQC.3"), QStringLiteral("vdb.1.0.3"), QStringLiteral("jsdb.260801"));
    w.setPrompt(prompt);
    return w.fmPHQC3(path, r);
}

// One row for each of the 12 tables, with its column names in table order and one blank between
// them. Both names and order are checked, so a moved column fails as well.
void test_phreeqc_write::layout_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("columns");
    QTest::newRow("INFO") << "INFO" << "id source version format time comment";
    QTest::newRow("elements") << "elements" << "id tag name mol_wt basis_id basis_name source";
    QTest::newRow("solutes") << "solutes" << "id tag type name formula mol_wt charge date date_revised comment";
    QTest::newRow("solutes_props") << "solutes_props"
                                   << "id tag id_solute order_idx name gamma viscosity dw pmolvolume date comment";
    QTest::newRow("gases") << "gases" << "id tag type name formula mol_wt charge date date_revised comment";
    QTest::newRow("gases_props") << "gases_props"
                                 << "id tag id_gas order_idx name gamma viscosity dw pmolvolume date comment";
    QTest::newRow("solids") << "solids" << "id tag name formula mol_wt molar_volume date date_revised comment";
    QTest::newRow("comp_elements") << "comp_elements" << "id type solute_id name element element_id stoich date";
    // Adjacent literals join without a separator: the blank after "temperature" keeps it apart
    // from "date".
    QTest::newRow("eqk") << "eqk"
                         << "id tag type id_reaction name type_eqn order_idx coeff quotient eqkLog10 temperature "
                            "date date_revised comment";
    QTest::newRow("rxn_stoich") << "rxn_stoich" << "id type rxn_id name solute solute_id stoich date";
    QTest::newRow("reaction") << "reaction" << "id name tag type id_species date date_revised comment";
    QTest::newRow("thermodata") << "thermodata"
                                << "id tag type name id_species gibbsFm unitGFm enthalpyFm unitHFm entropyFm "
                                   "unitSFm date date_revised comment";
}

void test_phreeqc_write::layout()
{
    QFETCH(QString, table);
    QFETCH(QString, columns);
    QList<QString> names;
    for (const QVariantList &row : rows(db, QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        names.append(row.value(1).toString());
    QCOMPARE(names.join(QLatin1Char(' ')), columns);
    // The indexes belong to the whole database, so one data row is enough to check them.
    if (table == QLatin1String("INFO")) {
        // SQLite names the indexes it makes for its own constraints with the prefix sqlite; the
        // filter leaves those out.
        const QList<QVariantList> indexes =
            rows(db, QStringLiteral("SELECT name, tbl_name FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite%' ORDER BY name"));
        QCOMPARE(indexes, (QList<QVariantList>{{"idx_elements", "comp_elements"}, {"idx_eqks", "eqk"},
                                               {"idx_solutes", "rxn_stoich"}}));
    }
}

void test_phreeqc_write::rows_and_ids()
{
    QCOMPARE(rows(db, QStringLiteral("SELECT * FROM INFO")).size(), 1);
    QCOMPARE(one(db, QStringLiteral("SELECT source FROM INFO")).toString(), QStringLiteral("PHREEQC.3"));
    QCOMPARE(one(db, QStringLiteral("SELECT comment FROM INFO")).toString(), QStringLiteral("new table"));
    // basis_name keeps the file's spelling Ca+2, while the solutes table names the same species
    // Ca++, as option_rows shows.
    QCOMPARE(rows(db, QStringLiteral("SELECT id, name, mol_wt, basis_id, basis_name, source FROM elements WHERE id = 5")),
             (QList<QVariantList>{{5, "Ca", 40.08, -9, "Ca+2", "pqc_3_dat"}}));
    QCOMPARE(one(db, QStringLiteral("SELECT count(*) FROM solutes")).toInt(), 18);
    QCOMPARE(rows(db, QStringLiteral("SELECT type, formula, charge, comment FROM solutes WHERE name = 'CO3--'")),
             (QList<QVariantList>{{"basis", "CO3--", -2, "pqc_3_dat"}}));

    // Reaction ids run on over the aqueous (7), gas (2) and solid (2) lists.
    QCOMPARE(rows(db, QStringLiteral("SELECT id, name, type, id_species FROM reaction WHERE id IN (1, 8, 10)")),
             (QList<QVariantList>{{1, "OH-", "aqueous", 0}, {8, "CO2(g)", "gas", 0}, {10, "Calcite", "solid", 0}}));
    // 7 + 2 + 2 = 11: aqueous reactions take ids 1 to 7, gases 8 and 9, solids 10 and 11.
    // id_species starts again at 0 in each list, so it identifies a species only together with
    // type.
    QCOMPARE(one(db, QStringLiteral("SELECT max(id) FROM reaction")).toInt(), 11);
    // Only the marker gas reaction has stoichiometry.
    QCOMPARE(rows(db, QStringLiteral("SELECT id, type, rxn_id, name, solute, solute_id, stoich FROM rxn_stoich")),
             (QList<QVariantList>{{1, "gas", 0, "H2(g)", "H2(g)", -9, 1.0}}));

    // comp_elements ids run on from the solutes to the gases; solute_id restarts.
    const int soluteRows = one(db, QStringLiteral("SELECT count(*) FROM comp_elements WHERE type <> 'gas'")).toInt();
    // The expected id is built from the number of rows before the gases, so it holds however many
    // elements the solutes have.
    QCOMPARE(rows(db, QStringLiteral("SELECT id, solute_id, name, element, element_id, stoich FROM comp_elements "
                                     "WHERE type = 'gas' ORDER BY id LIMIT 1")),
             (QList<QVariantList>{{soluteRows + 1, 0, "H2(g)", "H", 0, 2.0}}));
    // The group in brackets is multiplied out: (OH)2 gives O and H a stoich of 2 each beside one
    // Fe. The charge sign adds no row, and the three rows share solute_id 15.
    QCOMPARE(rows(db, QStringLiteral("SELECT solute_id, element, element_id, stoich FROM comp_elements "
                                     "WHERE name = 'Fe(OH)2+' ORDER BY id")),
             (QList<QVariantList>{{15, "Fe", 6, 1.0}, {15, "O", 1, 2.0}, {15, "H", 0, 2.0}}));
    // The two solids of the fixture appear as reaction and eqk rows; the solids and thermodata
    // tables exist but get no rows.
    QCOMPARE(one(db, QStringLiteral("SELECT count(*) FROM solids")).toInt(), 0);
    QCOMPARE(one(db, QStringLiteral("SELECT count(*) FROM thermodata")).toInt(), 0);
}

void test_phreeqc_write::option_rows()
{
    // Ca+2: gamma rows named as the file spells it, Vm rows under its standard name.
    const int id = one(db, QStringLiteral("SELECT id FROM solutes WHERE name = 'Ca++'")).toInt();
    // Ordering by id gives the order of writing, on which the checks by position below depend.
    const QList<QVariantList> ca = rows(db, QStringLiteral("SELECT id_solute, order_idx, name, gamma, viscosity, dw, "
                                                           "pmolvolume FROM solutes_props WHERE id_solute = %1 ORDER BY id")
                                                .arg(id));
    QCOMPARE(ca.size(), 12);
    // In the rows checked here one value column is filled and the others are 0. order_idx counts
    // within an option: gamma takes 1 and 2, and the third row starts again at 1 for Vm.
    QCOMPARE(ca.at(0), (QVariantList{id, 1, "Ca+2", 5.0, 0.0, 0.0, 0.0}));
    QCOMPARE(ca.at(1), (QVariantList{id, 2, "Ca+2", 0.165, 0.0, 0.0, 0.0}));
    QCOMPARE(ca.at(2), (QVariantList{id, 1, "Ca++", 0.0, 0.0, 0.0, -0.3456}));
    QCOMPARE(one(db, QStringLiteral("SELECT min(id) FROM solutes_props")).toInt(), 1);

    // Gas rows name the gas and count it from 0.
    QCOMPARE(rows(db, QStringLiteral("SELECT id, id_gas, order_idx, name, dw FROM gases_props")),
             (QList<QVariantList>{{1, 0, 1, "H2(g)", 5.13e-9}}));
    // The formula loses the (g) that the name keeps.
    QCOMPARE(rows(db, QStringLiteral("SELECT name, formula, charge FROM gases WHERE id = 2")),
             (QList<QVariantList>{{"CO2(g)", "CO2", 0}}));
}

void test_phreeqc_write::log_k_rows()
{
    // Every log_k value, the delta_h and the analytic terms of a reaction, tied to its row.
    const QList<QVariantList> oh = rows(db, QStringLiteral("SELECT id_reaction, type, type_eqn, order_idx, coeff, quotient, "
                                                           "eqkLog10, temperature FROM eqk WHERE name = 'OH-' ORDER BY id"));
    // One log_k row, one delta_h row and six analytic terms make 8.
    QCOMPARE(oh.size(), 8);
    // A log_k value is stored twice, as coeff and as eqkLog10.
    QCOMPARE(oh.at(0), (QVariantList{1, "aqueous", "log_k", 1, -14.0, 0.0, -14.0, 25.0}));
    // Only the first five fields are compared here, because quotient and eqkLog10 must be NULL.
    // They are tested apart, so that a 0, as in the log_k row's quotient, does not pass for NULL.
    QCOMPARE(oh.at(1).mid(0, 5), (QVariantList{1, "aqueous", "delta_h", 1, 56.4}));
    QVERIFY(oh.at(1).value(5).isNull() && oh.at(1).value(6).isNull());
    QCOMPARE(oh.at(1).value(7), QVariant(25.0));
    // For analytic terms quotient holds the power of T that the coefficient is multiplied by: 0
    // for the constant, then 1, -1, none for the logarithm, -2 and 2. The last row, with order_idx
    // 6, thus stands for -6.996455e-5 * T^2.
    QCOMPARE(oh.at(2).mid(2, 4), (QVariantList{"analytic", 1, 293.29227, 0.0}));
    QCOMPARE(oh.at(3).value(5), QVariant(1.0));
    QCOMPARE(oh.at(4).value(5), QVariant(-1.0));
    QVERIFY(oh.at(5).value(5).isNull()); // the log10 T term
    QCOMPARE(oh.at(6).value(5), QVariant(-2.0));
    QCOMPARE(oh.at(7).mid(3, 3), (QVariantList{6, -6.996455e-5, 2.0}));

    // id_reaction 10 is the id Calcite has in the reaction table, so the key runs over all three
    // lists here too.
    QCOMPARE(rows(db, QStringLiteral("SELECT id_reaction, type, type_eqn, coeff FROM eqk WHERE name = 'Calcite'")),
             (QList<QVariantList>{{10, "solid", "log_k", -8.48}}));
    QCOMPARE(rows(db, QStringLiteral("SELECT type_eqn, coeff FROM eqk WHERE name = 'H2(g)'")),
             (QList<QVariantList>{{"log_k", -3.1}}));
    // A reaction without delta_h has no delta_h row.
    QCOMPARE(one(db, QStringLiteral("SELECT count(*) FROM eqk WHERE name = 'NaCl'")).toInt(), 1);
}

void test_phreeqc_write::tags_and_dates()
{
    // This one time is the reference for the date columns below: all rows of a write must carry
    // the same stamp as INFO.
    const QString time = one(db, QStringLiteral("SELECT time FROM INFO")).toString();
    QVERIFY(QDateTime::fromString(time, Qt::ISODate).isValid());
    // The INFO id is the same number the data tables carry as tag, which ties their rows to the
    // INFO row.
    QCOMPARE(one(db, QStringLiteral("SELECT id FROM INFO")).toInt(), 820454400);
    for (const char *table : {"elements", "solutes", "solutes_props", "gases", "gases_props", "eqk", "reaction"}) {
        QCOMPARE(one(db, QStringLiteral("SELECT count(*) FROM %1 WHERE tag <> 820454400").arg(QLatin1String(table))).toInt(), 0);
        // Without this an empty table would pass the tag check, having no row that could differ.
        // The solids and thermodata tables are not in the list because this fixture leaves them
        // empty.
        QVERIFY(one(db, QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).toInt() > 0);
    }
    // The two-argument arg fills %1 and both places of %2 in one pass.
    for (const char *table : {"solutes", "gases", "reaction", "eqk"})
        QCOMPARE(one(db, QStringLiteral("SELECT count(*) FROM %1 WHERE date <> '%2' OR date_revised <> '%2'")
                             .arg(QLatin1String(table), time))
                     .toInt(),
                 0);
}

// A reader that has parsed nothing still gives a complete database: all tables, all indexes and
// the INFO row, but no reactions.
void test_phreeqc_write::empty_reader()
{
    dbPHQC3_read empty;
    const QString path = dir.filePath(QStringLiteral("empty.db"));
    counting_prompt prompt;
    QCOMPARE(write(path, &empty, &prompt), dbPHQC3_write::write_ok);
    // The count takes in every table, so an AUTOINCREMENT column, for which SQLite adds a
    // sqlite_sequence table, would break it.
    QCOMPARE(one(path, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'")).toInt(), 12);
    QCOMPARE(one(path, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite%'")).toInt(), 3);
    QCOMPARE(one(path, QStringLiteral("SELECT count(*) FROM INFO")).toInt(), 1);
    QCOMPARE(one(path, QStringLiteral("SELECT count(*) FROM reaction")).toInt(), 0);
}

void test_phreeqc_write::cannot_open()
{
    // SQLite creates a missing file but not a missing folder, so opening fails here.
    const QString path = dir.filePath(QStringLiteral("no such folder/x.db"));
    counting_prompt prompt;
    QCOMPARE(write(path, &reader, &prompt), dbPHQC3_write::write_cannot_open);
    QCOMPARE(prompt.notices, (QList<QString>{"Cannot open database file.\n Returning to previous window"}));
    QVERIFY(prompt.questions.isEmpty());
    QCOMPARE(prompt.shown, 0);
    QVERIFY(!QFile::exists(path));
}

void test_phreeqc_write::cancel_leaves_target_unchanged()
{
    const QString path = dir.filePath(QStringLiteral("cancel.db"));
    counting_prompt no(false);
    // The target has to exist, or the writer would ask nothing and there would be nothing to
    // cancel.
    QVERIFY(QFile::copy(db, path));
    const QByteArray before = bytes(path);
    QCOMPARE(write(path, &reader, &no), dbPHQC3_write::write_cancelled);
    QCOMPARE(bytes(path), before);
    QVERIFY(!leftovers(path));
}

void test_phreeqc_write::rewrite_keeps_foreign_tables()
{
    const QString path = dir.filePath(QStringLiteral("rewrite.db"));
    QVERIFY(QFile::copy(db, path));
    // QFile::copy carries the permissions over, so the owner's right to write is made sure of
    // before the file is changed.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner);
    exec(path, {QStringLiteral("CREATE TABLE redox_rxns (id int, name text)")});
    exec(path, {QStringLiteral("INSERT INTO redox_rxns VALUES (1, 'kept')")});
    counting_prompt prompt;
    QCOMPARE(write(path, &reader, &prompt), dbPHQC3_write::write_ok);
    QCOMPARE(one(path, QStringLiteral("SELECT name FROM redox_rxns")).toString(), QStringLiteral("kept"));
    // One INFO row and 18 solutes, as after the first write: the writer replaces its own tables
    // instead of adding to them.
    QCOMPARE(one(path, QStringLiteral("SELECT count(*) FROM INFO")).toInt(), 1);
    QCOMPARE(one(path, QStringLiteral("SELECT count(*) FROM solutes")).toInt(), 18);
    QCOMPARE(one(path, QStringLiteral("SELECT min(id) FROM reaction")).toInt(), 1);
}

void test_phreeqc_write::failed_statement_leaves_target_unchanged()
{
    // A view named like a table of the layout cannot be dropped as a table.
    const QString path = dir.filePath(QStringLiteral("view.db"));
    // The file does not exist yet; this statement creates it with the view as its only content.
    exec(path, {QStringLiteral("CREATE VIEW elements AS SELECT 1 AS one")});
    const QByteArray before = bytes(path);
    // Makes sure that the view was really stored; an empty file would not make the write fail.
    QVERIFY(!before.isEmpty());
    counting_prompt prompt;
    QCOMPARE(write(path, &reader, &prompt), dbPHQC3_write::write_statement_failed);
    QCOMPARE(bytes(path), before);
    QVERIFY(!leftovers(path));
    QCOMPARE(prompt.depth, 0);
}

namespace {

// Records, at each question, whether a work copy stood beside the target already.
class looking_prompt : public counting_prompt
{
public:
    looking_prompt(const QString &t, bool reply) : counting_prompt(reply), target(t) {}
    // Looks before it hands the question on, so the state is that at the moment of asking. Once a
    // copy has been seen the flag stays true, whatever later questions find.
    bool confirm(const QString &text) override
    {
        copyAtQuestion = copyAtQuestion || leftovers(target);
        return counting_prompt::confirm(text);
    }
    // Must be the same path as the one given to the writer, since leftovers searches beside it.
    QString target;
    bool copyAtQuestion = false;
};

} // namespace

void test_phreeqc_write::no_work_copy_before_the_answer()
{
    const QString path = dir.filePath(QStringLiteral("answer.db"));
    // A file that is not there is written without a question.
    looking_prompt fresh(path, true);
    QCOMPARE(write(path, &reader, &fresh), dbPHQC3_write::write_ok);
    QVERIFY(fresh.questions.isEmpty());
    // Over an existing one: asked first, and nothing is made while the question is open.
    const QByteArray before = bytes(path);
    // The refusal has to come first: the accepted write replaces the file, after which the bytes
    // saved above no longer serve for comparison.
    for (bool reply : {false, true}) {
        looking_prompt ask(path, reply);
        QCOMPARE(write(path, &reader, &ask), reply ? dbPHQC3_write::write_ok : dbPHQC3_write::write_cancelled);
        QCOMPARE(ask.questions, (QList<QString>{"This will write over existing database"}));
        QVERIFY(!ask.copyAtQuestion);
        QVERIFY(!leftovers(path));
        if (!reply)
            QCOMPARE(bytes(path), before);
    }
}

void test_phreeqc_write::stale_work_copies_removed()
{
    const QString path = dir.filePath(QStringLiteral("stale.db"));
    // The id of a process that has ended: a child run to its end. Its temporary folders go into
    // ours, as Qt Test ends a listing run without removing them.
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), dir.path());
    child.setProcessEnvironment(env);
    // With -functions the test program prints the names of its tests and ends without running
    // them, so this test does not start itself again.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("-functions")});
    QVERIFY(child.waitForStarted());
    // Has to be read while the child runs; QProcess reports 0 once it has ended.
    const qint64 gone = child.processId();
    QVERIFY(child.waitForFinished());
    auto touch = [&](const QString &name) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("partial");
    };
    // A work copy is named after its target, with .writing- and the id of the writing process. The
    // id tells a later write whether the owner still runs.
    const QString dead = QStringLiteral("stale.db.writing-%1").arg(gone);
    touch(dead);
    // SQLite keeps its rollback journal beside the database under this suffix, so a broken-off
    // write can leave two files.
    touch(dead + QStringLiteral("-journal"));
    touch(QStringLiteral("stale.db.writing-1")); // a live process: left alone
    touch(QStringLiteral("other.db.writing-%1").arg(gone)); // another target: left alone
    counting_prompt yes;
    QCOMPARE(write(path, &reader, &yes), dbPHQC3_write::write_ok);
    QVERIFY(!QFile::exists(dir.filePath(dead)));
    QVERIFY(!QFile::exists(dir.filePath(dead + QStringLiteral("-journal"))));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("stale.db.writing-1"))));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("other.db.writing-%1").arg(gone))));
    QCOMPARE(one(path, QStringLiteral("SELECT count(*) FROM INFO")).toInt(), 1);
}

TOVU_TEST_CORE_MAIN(test_phreeqc_write)
#include "test_phreeqc_write.moc"
