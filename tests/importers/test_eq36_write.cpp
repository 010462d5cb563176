// SQLite writer of the EQ3/6 layout, on the fixture mini.d0.
#include "tovu_test.h"

#include "importers/db_prompt.h"
#include "importers/dbEQ36v96_read.h"
#include "importers/dbEQ36v96_write.h"
#include "importer_fixture.h"

#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>

// The fixture is parsed and written to one database up front, and most slots only query that
// result against the reader it came from. Slots that write again do so to other paths in the
// temporary folder, often to a copy of the first database, so the order of the slots does not
// matter.
class test_eq36_write : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void layout_data();
    void layout();
    void indexes();
    void rows_and_ids();
    void common_columns();
    void unfitted_grids_keep_placeholders();
    void cannot_open();
    void cancel_leaves_target_unchanged();
    void failed_statements_leave_target_unchanged();
    void rewrite_keeps_foreign_tables_and_replaces_layout();

private:
    int write(const QString &path, db_prompt *prompt);

    // Kept for the whole run: it is the input of every write and also the source of the expected
    // row counts.
    dbEQ36v96_read reader;
    QTemporaryDir dir;
    // Database written in initTestCase. Other slots may read or copy it but must not write to it,
    // since the rest depend on its contents.
    QString db;
};

void test_eq36_write::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    QVERIFY(dir.isValid());
    QCOMPARE(reader.fmEQ3v1996(QStringLiteral(TOVU_TEST_DATA_DIR "/importers/mini.d0")), 0);
    db = dir.filePath(QStringLiteral("mini.db"));
    db_prompt_headless yes(true);
    QCOMPARE(write(db, &yes), dbEQ36v96_write::write_ok);
    QCOMPARE(yes.asked, 0); // a new file overwrites nothing
    QVERIFY(!leftovers(db));
}

// A new writer is made for each call, so nothing carries over between writes. The prompt stays
// with the caller, who reads its counters afterwards and must keep it alive during the call.
int test_eq36_write::write(const QString &path, db_prompt *prompt)
{
    dbEQ36v96_write w;
    // These three texts end up in the source, version and format columns of INFO, in this order.
    w.setVersion(QStringLiteral("EQ36 1996: data0.mini"), QStringLiteral("vdb.1.0.3"), QStringLiteral("jsdb.240101"));
    w.setPrompt(prompt);
    return w.fmEQ3v1996(path, &reader);
}

void test_eq36_write::layout_data()
{
    QTest::addColumn<QString>("table");
    // Written exactly as the slot assembles it from the database: name, one space, type, with a
    // comma and a space between columns.
    QTest::addColumn<QString>("columns"); // name and declared type, in order

    QTest::newRow("INFO") << "INFO"
        << "id int, source varchar(20), version varchar(20), format varchar(20), time varchar(30), comment text";
    QTest::newRow("bdot") << "bdot"
        << "id int, tag int, TC double, DHa double, adh double, DHb double, bdh double, DHbdot double, "
           "bdot double, ehLogK double";
    QTest::newRow("elements") << "elements"
        << "id int, tag int, name varchar(5), mol_wt double, basis_id int, basis_name varchar(20), "
           "source varchar(20)";
    QTest::newRow("solutes") << "solutes"
        << "id int, tag int, type varchar(10), name varchar(30), formula varchar(50), formulaSTD varchar(50), "
           "mol_wt double, DHazero double, charge int, date varchar(40), date_revised varchar(40), comment text";
    QTest::newRow("activity") << "activity"
        << "id int, tag int, solute int, name varchar(30), method int, DHazero double, charge int, "
           "coeff double, date varchar(40)";
    QTest::newRow("solids") << "solids"
        << "id int, tag int, type varchar(10), name varchar(30), formula varchar(50), formulaSTD varchar(50), "
           "mol_wt double, molar_volume double, date varchar(40), date_revised varchar(40), comment text";
    // Formula is 30 wide here and for gases but 50 for solids and solutes. SQLite does not enforce
    // such lengths, yet the declared text is compared, so a changed width fails the row.
    QTest::newRow("liquids") << "liquids"
        << "id int, tag int, type varchar(10), name varchar(30), formula varchar(30), formulaSTD varchar(50), "
           "mol_wt double, molar_volume double, date varchar(40), date_revised varchar(40), comment text";
    QTest::newRow("gases") << "gases"
        << "id int, tag int, type varchar(10), name varchar(30), formula varchar(30), formulaSTD varchar(50), "
           "mol_wt double, molar_volume double, date varchar(40), date_revised varchar(40), comment text";
    // This table and rxn_stoich have neither a tag nor a revision date, so common_columns leaves
    // them out of those checks.
    QTest::newRow("comp_elements") << "comp_elements"
        << "id int, type varchar(10), solute_id int, name varchar(30), element varchar(5), element_id int, "
           "stoich double, date varchar(40)";
    QTest::newRow("eqk") << "eqk"
        << "id int, tag int, type varchar(10), id_reaction int, name varchar(30), type_eqn varchar(20), "
           "order_idx int, coeff double, quotient double, eqkLog10 double, temperature double, "
           "date varchar(40), date_revised varchar(40), comment text";
    QTest::newRow("rxn_stoich") << "rxn_stoich"
        << "id int, type varchar(10), rxn_id int, name varchar(30), solute varchar(30), formulaSTD varchar(50), "
           "solute_id int, stoich double, date varchar(40)";
    QTest::newRow("reaction") << "reaction"
        << "id int, tag int, type varchar(10), id_species int, name varchar(30), formula varchar(50), "
           "formulaSTD varchar(50), nEh double, date varchar(40), date_revised varchar(40), comment text";
    QTest::newRow("thermodata") << "thermodata"
        << "id int, tag int, type varchar(20), name varchar(30), id_species int, gibbsFm double, "
           "unitGFm varchar(20), enthalpyFm double, unitHFm varchar(20), entropyFm double, "
           "unitSFm varchar(20), date varchar(40), date_revised varchar(40), comment text";
}

// Reads the columns back from the database itself, so it tests the statements that really ran. A
// missing table gives no rows and shows up as an empty column list.
void test_eq36_write::layout()
{
    QFETCH(QString, table);
    QFETCH(QString, columns);
    QList<QString> got;
    int pk = 0;
    {
        // The inner block ends the life of the connection object and the query before
        // removeDatabase is called; Qt warns of a connection still in use otherwise.
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), importer_fixture::connection);
        d.setDatabaseName(db);
        QVERIFY(d.open());
        QSqlQuery q(d);
        // The table name goes in as text because SQLite does not take bound parameters in this
        // place.
        QVERIFY(q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)));
        while (q.next()) {
            got.append(q.value(1).toString() + QLatin1Char(' ') + q.value(2).toString());
            // Field 5 is the column's place in the primary key, counted from 1, and field 0 its
            // position in the table, counted from 0. For id in first place pk becomes 0 + 1 = 1;
            // it stays 0 without a key.
            if (q.value(5).toInt() == 1)
                pk = q.value(0).toInt() + 1;
        }
        d.close();
    }
    // Frees the connection name, which the next data row registers again.
    QSqlDatabase::removeDatabase(importer_fixture::connection);
    // SQLite reports the declared types in its own case.
    QCOMPARE(got.join(QStringLiteral(", ")).toLower(), columns.toLower());
    QCOMPARE(pk, 1); // id is the primary key
}

void test_eq36_write::indexes()
{
    // A key declared as int rather than integer gets an automatic index in SQLite. Those have no
    // SQL text, so the condition leaves just the indexes created by name.
    const QList<QVariant> rows = column(db, QStringLiteral(
        "SELECT name || ' ' || tbl_name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name"));
    QCOMPARE(rows, (QList<QVariant>{"idx_elements comp_elements", "idx_eqks eqk", "idx_solutes rxn_stoich"}));
    // The indexes are on the owner's name.
    QVERIFY(one(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'idx_eqks'")).toString().contains(QStringLiteral("(name)")));
}

void test_eq36_write::rows_and_ids()
{
    // Joining with || gives NULL as soon as one part is NULL, so this one comparison also shows
    // that all five columns are filled.
    QCOMPARE(column(db, QStringLiteral("SELECT id || '|' || source || '|' || version || '|' || format || '|' || comment FROM INFO")),
             (QList<QVariant>{"820454400|EQ36 1996: data0.mini|vdb.1.0.3|jsdb.240101|thermodynamic database"}));

    // Eight is the number of header temperatures, one bdot row for each; activity has one row per
    // solute and so shares its count.
    const struct { const char *table; qsizetype rows; } counts[] = {
        {"bdot", 8}, {"elements", reader.elements.size()}, {"solutes", reader.solutes.size()},
        {"activity", reader.solutes.size()}, {"solids", reader.solids.size()},
        {"liquids", reader.liquids.size()}, {"gases", reader.gases.size()}};
    for (const auto &c : counts)
        QCOMPARE(one(db, QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(c.table))).toInt(), int(c.rows));

    // Reactions go section by section, ids running on across the five.
    QCOMPARE(column(db, QStringLiteral("SELECT type || ':' || name FROM reaction ORDER BY id")),
             (QList<QVariant>{"aqueous:OH-", "aqueous:NaCl(aq)", "aqueous:CO2(aq)", "aqueous:H2O2(aq)",
                              "redox:O2(aq)", "solid:Halite", "solid:Na2O(g)", "liquid:Sodium(l)",
                              "gas:NaCl(am)", "gas:O2(g)", "gas:CO2(g)"}));
    QCOMPARE(one(db, QStringLiteral("SELECT count(*) FROM reaction WHERE nEh IS NOT NULL")).toInt(), 0);
    // The species id is the position in the list of its own phase and starts at 0 for each type,
    // unlike the running reaction id. It identifies a species only together with the type.
    QCOMPARE(one(db, QStringLiteral("SELECT group_concat(id_species) FROM reaction WHERE type = 'gas'")).toString(),
             QStringLiteral("0,1,2"));

    // One stoichiometry row per entry and one eqk row per grid point.
    int stoich = 0;
    int points = 0;
    for (const QList<one_rxn *> *l : {&reader.rxns_aqueous, &reader.rxns_redox, &reader.rxns_solids,
                                      &reader.rxns_liquids, &reader.rxns_gases})
        for (const one_rxn *r : *l) {
            stoich += r->composition->count;
            points += r->eqk->count;
        }
    QCOMPARE(one(db, QStringLiteral("SELECT count(*) FROM rxn_stoich")).toInt(), stoich);
    // The ids are unique and start at 1, so a highest id equal to the row count means that
    // numbering ran through all sections without a gap.
    QCOMPARE(one(db, QStringLiteral("SELECT max(id) FROM rxn_stoich")).toInt(), stoich);
    QCOMPARE(one(db, QStringLiteral("SELECT count(*) FROM eqk")).toInt(), points);
    QCOMPARE(one(db, QStringLiteral("SELECT max(id) FROM eqk")).toInt(), points);
    // The last value, 0.0, is a real log K and must get its row, while the five gaps of this
    // species have none.
    QCOMPARE(column(db, QStringLiteral("SELECT eqkLog10 FROM eqk WHERE name = 'NaCl(aq)' ORDER BY order_idx")),
             (QList<QVariant>{0.5, 0.4, 0.0}));
    QCOMPARE(column(db, QStringLiteral("SELECT temperature FROM eqk WHERE name = 'NaCl(aq)' ORDER BY order_idx")),
             (QList<QVariant>{0.01, 100.0, 150.0}));
    // The rewritten O2(g) entry keeps the catalogue position of O2(g).
    QCOMPARE(column(db, QStringLiteral("SELECT solute || ' ' || solute_id FROM rxn_stoich WHERE name = 'H2O2(aq)' ORDER BY id")),
             (QList<QVariant>{"H2O2(aq) 11", "H2O 6", "O2(aq) 7"}));

    // comp_elements: solutes first, then solids, liquids, gases; ids never restart.
    int soluteComp = 0;
    // Unread(aq) has no composition, hence the test before the count is read.
    for (const one_solute *s : reader.solutes)
        soluteComp += s->composition ? s->composition->count : 0;
    QCOMPARE(one(db, QStringLiteral("SELECT min(id) FROM comp_elements WHERE type = 'solid'")).toInt(), soluteComp + 1);
    // For a solid, solute_id holds the position among the solids, here 0 for Halite, so it too has
    // a meaning only along with the type.
    QCOMPARE(column(db, QStringLiteral("SELECT solute_id || ' ' || element || ' ' || element_id FROM comp_elements WHERE name = 'Halite'")),
             (QList<QVariant>{"0 Cl 3", "0 Na 5"}));

    // thermodata: the basis species first, then every reaction in section order.
    QCOMPARE(column(db, QStringLiteral("SELECT DISTINCT type FROM thermodata ORDER BY id")),
             (QList<QVariant>{"basis", "aqueous", "redox", "solid", "liquid", "gas"}));
    QCOMPARE(one(db, QStringLiteral("SELECT count(*) FROM thermodata WHERE type = 'basis'")).toInt(), 7);
    // Seven basis species plus eleven reactions: 4 aqueous, 1 redox, 2 solid, 1 liquid and 3 gas.
    QCOMPARE(one(db, QStringLiteral("SELECT count(*) FROM thermodata")).toInt(), 7 + 11);
    QCOMPARE(column(db, QStringLiteral("SELECT gibbsFm || ' ' || unitGFm || ' ' || unitSFm FROM thermodata WHERE name = 'Halite'")),
             (QList<QVariant>{"-91.807 kcal/mol cal/(mol*K)"}));
    // In the result of quote() an empty text is two quotes and a missing one is NULL; this block
    // had no enthalpy, and its unit is stored as empty text.
    QCOMPARE(one(db, QStringLiteral("SELECT quote(unitHFm) FROM thermodata WHERE name = 'NaCl(aq)'")).toString(), QStringLiteral("''"));

    // Values with their storage class; NULL where the reader left a text unset.
    QCOMPARE(one(db, QStringLiteral("SELECT typeof(charge) || ' ' || charge FROM solutes WHERE name = 'PO4---'")).toString(),
             QStringLiteral("integer -3"));
    // The reader leaves the standard formula of liquids null, and that must arrive as NULL and not
    // as an empty text.
    QCOMPARE(one(db, QStringLiteral("SELECT typeof(formulaSTD) FROM liquids")).toString(), QStringLiteral("null"));
    QCOMPARE(one(db, QStringLiteral("SELECT formulaSTD FROM solutes WHERE name = 'Unread(aq)'")).toString(), QStringLiteral("UNDEFINED"));
    QCOMPARE(column(db, QStringLiteral("SELECT basis_id || ' ' || basis_name FROM elements WHERE name IN ('Ar', 'Na') ORDER BY id")),
             (QList<QVariant>{"-9 n/a", "1 Na+"}));
    // Row ids start at 1 and catalogue positions at 0, so row 3 belongs to solute 2, Cl-.
    QCOMPARE(column(db, QStringLiteral("SELECT solute || ' ' || name || ' ' || method || ' ' || coeff FROM activity WHERE id = 3")),
             (QList<QVariant>{"2 Cl- 0 0.0"}));
}

// Checks the columns that hold one value throughout a write: the tag equal to the INFO id, a
// single timestamp and a fixed comment. Each query counts the rows that differ and expects none.
void test_eq36_write::common_columns()
{
    const QString time = one(db, QStringLiteral("SELECT time FROM INFO")).toString();
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$")).match(time).hasMatch());
    // IS NOT counts a NULL as different. With <> the comparison would yield NULL, and an unfilled
    // tag would go unnoticed.
    for (const char *table : {"bdot", "elements", "solutes", "activity", "solids", "liquids", "gases", "eqk",
                              "reaction", "thermodata"})
        QCOMPARE(one(db, QStringLiteral("SELECT count(*) FROM %1 WHERE tag IS NOT 820454400").arg(QLatin1String(table))).toInt(), 0);
    // Includes the two composition tables, which have a date but no tag, and omits bdot and
    // elements, which have no date column.
    for (const char *table : {"solutes", "activity", "solids", "liquids", "gases", "comp_elements", "eqk",
                              "rxn_stoich", "reaction", "thermodata"})
        QCOMPARE(one(db, QStringLiteral("SELECT count(*) FROM %1 WHERE date IS NOT '%2'").arg(QLatin1String(table), time)).toInt(), 0);
    // The revision date repeats the time of the write. The activity table is absent because it has
    // neither this column nor a comment.
    for (const char *table : {"solutes", "solids", "liquids", "gases", "eqk", "reaction", "thermodata"}) {
        QCOMPARE(one(db, QStringLiteral("SELECT count(*) FROM %1 WHERE date_revised IS NOT '%2'").arg(QLatin1String(table), time)).toInt(), 0);
        QCOMPARE(one(db, QStringLiteral("SELECT count(*) FROM %1 WHERE comment IS NOT 'EQ3v1996'").arg(QLatin1String(table))).toInt(), 0);
    }
}

// The reader went straight from parsing to the writer, so no fit has replaced its defaults. A
// single distinct row shows that they are the same for every grid point.
void test_eq36_write::unfitted_grids_keep_placeholders()
{
    // Without the fit the rows carry the reader's placeholders and the pair type.
    QCOMPARE(column(db, QStringLiteral("SELECT DISTINCT type_eqn || ' ' || coeff || ' ' || quotient FROM eqk")),
             (QList<QVariant>{"eqkLog10_TC_pair 0.0 1.0"}));
    // The reader's adh list is empty at this stage; the writer has to store NULL for it rather
    // than read past its end or make up a zero.
    QCOMPARE(one(db, QStringLiteral("SELECT count(*) FROM bdot WHERE adh IS NOT NULL")).toInt(), 0);
}

void test_eq36_write::cannot_open()
{
    // SQLite creates a missing file but not a missing folder, so opening this path fails.
    const QString target = dir.filePath(QStringLiteral("no-such-folder/x.db"));
    db_prompt_headless yes(true);
    QCOMPARE(write(target, &yes), dbEQ36v96_write::write_cannot_open);
    QCOMPARE(yes.informed, 1);
    QCOMPARE(yes.last, QStringLiteral("Cannot open database file.\n Returning to previous window"));
    QCOMPARE(yes.asked, 0); // no question after the error
    QVERIFY(!QFile::exists(target));
}

void test_eq36_write::cancel_leaves_target_unchanged()
{
    // Works on a copy, so that a write that went ahead by mistake would not spoil the database the
    // other slots query.
    const QString target = dir.filePath(QStringLiteral("cancel.db"));
    QVERIFY(QFile::copy(db, target));
    // Comparing the whole file is stricter than comparing rows: even a rewrite with equal contents
    // could change its bytes.
    const QByteArray before = bytes(target);
    db_prompt_headless no(false);
    QCOMPARE(write(target, &no), dbEQ36v96_write::write_cancelled);
    // The question is the last thing the prompt was given, so no further message follows a
    // refusal.
    QCOMPARE(no.last, QStringLiteral("This will write over existing database"));
    QCOMPARE(bytes(target), before);
    QVERIFY(!leftovers(target));
}

void test_eq36_write::failed_statements_leave_target_unchanged()
{
    // A file that is no database: every statement fails.
    const QString target = dir.filePath(QStringLiteral("garbage.db"));
    {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // SQLite does not look at the contents when it opens a file, so the open succeeds and the
        // first statement fails. That is why the code expected below differs from the one in
        // cannot_open. The block closes the file first, which puts the bytes on disk.
        f.write(QByteArray(8192, 'x'));
    }
    const QByteArray before = bytes(target);
    db_prompt_headless yes(true);
    QCOMPARE(write(target, &yes), dbEQ36v96_write::write_statement_failed);
    QCOMPARE(bytes(target), before);
    QVERIFY(!leftovers(target));
}

void test_eq36_write::rewrite_keeps_foreign_tables_and_replaces_layout()
{
    const QString target = dir.filePath(QStringLiteral("again.db"));
    QVERIFY(QFile::copy(db, target));
    // QFile::copy carries over the permissions of the source, so write access for the owner is set
    // explicitly before the statements below change the copy.
    QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // The column helper serves here only to run a statement; its result is not used. The table is
    // not one of the layout's, so the writer has to leave it alone.
    column(target, QStringLiteral("CREATE TABLE redox_rxns (id int primary key, name text)"));
    column(target, QStringLiteral("INSERT INTO redox_rxns VALUES (1, 'kept')"));
    // A stamp has a resolution of one second, so two quick writes could produce the same one. A
    // text that can never be a stamp makes the change certain to show.
    column(target, QStringLiteral("UPDATE INFO SET time = 'old'"));

    db_prompt_headless yes(true);
    QCOMPARE(write(target, &yes), dbEQ36v96_write::write_ok);
    QCOMPARE(one(target, QStringLiteral("SELECT name FROM redox_rxns")).toString(), QStringLiteral("kept"));
    QVERIFY(one(target, QStringLiteral("SELECT time FROM INFO")).toString() != QStringLiteral("old"));
    // Equal counts mean that the old rows were replaced; rows added to the old ones would give
    // larger numbers.
    for (const char *table : {"INFO", "solutes", "eqk", "rxn_stoich", "thermodata"})
        QCOMPARE(one(target, QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))),
                 one(db, QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))));
}

TOVU_TEST_CORE_MAIN(test_eq36_write)
#include "test_eq36_write.moc"
