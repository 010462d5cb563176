// Thermodynamic database loader: load sequence, table readers, sorting, active lists,
// reaction texts and name lookups, on a fixture database written by the test.

#include "tovu_test.h"

#include "loader_dump.h"
#include "loader_fixture.h"

#include "thermodb/data_patches.h"
#include "thermodb/dbreader.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace {

const QString default_connection = QString::fromLatin1(QSqlDatabase::defaultConnection);

// Keeps every notice a load sends.
class notice_recorder final : public db_version_notice
{
public:
    void show_notice(const QString &text) override { texts.append(text); }
    QStringList texts;
};

template <class T>
T *named(const QList<T *> &list, const QString &name)
{
    for (T *r : list)
        if (r->name == name)
            return r;
    return nullptr;
}

// SHA-256 of a file's bytes; empty when it cannot be read.
QByteArray digest(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

// Every file of a folder with its size and digest.
QStringList folder_state(const QString &folder)
{
    QStringList state;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo &f : files)
        state.append(f.fileName() + QLatin1Char(' ') + QString::number(f.size()) + QLatin1Char(' ')
                     + QString::fromLatin1(digest(f.filePath()).toHex()));
    return state;
}

template <class T>
QStringList names_of(const QList<T *> &list)
{
    QStringList names;
    for (const T *r : list)
        names.append(r->name);
    return names;
}

} // namespace

class TestDbreader : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    notice_recorder notices;
    one_ctrlset ctrl;
    QString lastPath; // the fixture file of the latest load()

    // A loaded (and assigned, linked) fixture database; nullptr when the load failed.
    std::unique_ptr<dbreader> load(const QStringList &changes = {}, int *rc = nullptr,
                                   thermo_data_type dbtype = eq36_96_cmp)
    {
        static int serial = 0;
        const QString path = dir.filePath(QStringLiteral("fixture%1.db").arg(++serial));
        lastPath = path;
        const QString error = loader_fixture::build(path, changes);
        if (!error.isEmpty())
            qWarning() << error;
        sim_data given;
        given.dbtype = dbtype;
        given.dbref = path;
        given.ctrlset = &ctrl;
        auto reader = std::make_unique<dbreader>();
        const int code = reader->db_retrieve_data(&given);
        if (rc)
            *rc = code;
        if (code == 0) {
            reader->db_manage_data(&given);
            reader->db_set_solid_multipleRxns();
        }
        return reader;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        dbreader::set_version_notice(&notices);
    }
    void init()
    {
        notices.texts.clear();
        ctrl = one_ctrlset();
    }
    void cleanupTestCase() { dbreader::set_version_notice(nullptr); }

    // --- load sequence

    void returnCodes_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<thermo_data_type>("dbtype");
        QTest::addColumn<int>("code");
        QTest::newRow("fixture") << "fixture" << eq36_96_cmp << 0;
        QTest::newRow("fixture as type 3") << "fixture" << eq36_96_ymp << 0;
        QTest::newRow("PHREEQC type") << "fixture" << pqc_3_dat << 98;
        QTest::newRow("missing file") << "absent.db" << eq36_96_cmp << 99;
        QTest::newRow("empty path") << "" << eq36_96_cmp << 99;
        QTest::newRow("text file") << "text" << eq36_96_cmp << 99;
        // SQLite opens an empty file as an empty database.
        QTest::newRow("0 bytes") << "empty" << eq36_96_cmp << 99;
        QTest::newRow("no table of ours") << "foreign" << eq36_96_cmp << 99;
        QTest::newRow("INFO alone") << "info only" << eq36_96_cmp << 99;
        // The file is opened by address: blanks, '#', '?' and '%' must not end its path.
        QTest::newRow("odd characters in the path") << "odd path" << eq36_96_cmp << 0;
    }
    void returnCodes()
    {
        QFETCH(QString, file);
        QFETCH(thermo_data_type, dbtype);
        QFETCH(int, code);
        QString path = file.isEmpty() ? QString() : dir.filePath(file);
        if (file == QLatin1String("fixture")) {
            path = dir.filePath(QStringLiteral("codes-%1.db").arg(QTest::currentDataTag()));
            QCOMPARE(loader_fixture::build(path), QString());
        } else if (file == QLatin1String("odd path")) {
            QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("a b#c?d%41")));
            path = dir.filePath(QStringLiteral("a b#c?d%41/x?y.db"));
            QCOMPARE(loader_fixture::build(path), QString());
        } else if (file == QLatin1String("text")) {
            path = dir.filePath(QStringLiteral("notes.txt"));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("this is not a database\n");
        } else if (file == QLatin1String("empty")) {
            path = dir.filePath(QStringLiteral("empty.db"));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (file == QLatin1String("foreign") || file == QLatin1String("info only")) {
            path = dir.filePath(file + QStringLiteral(".db"));
            QString error;
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
                db.setDatabaseName(path);
                QVERIFY(db.open());
                const QString sql = file == QLatin1String("foreign")
                                        ? QStringLiteral("CREATE TABLE notes (id INTEGER, text TEXT)")
                                        : QStringLiteral("CREATE TABLE INFO (version TEXT)");
                loader_fixture::exec(db, sql, {}, &error);
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
            QCOMPARE(error, QString());
        }
        const QByteArray before = digest(path);
        sim_data given;
        given.dbtype = dbtype;
        given.dbref = path;
        given.ctrlset = &ctrl;
        dbreader reader;
        QCOMPARE(reader.db_retrieve_data(&given), code);
        QCOMPARE(digest(path), before); // opened read-only, never written

        // The default connection is gone after every load.
        QVERIFY(!QSqlDatabase::contains(default_connection));
        QCOMPARE(reader.sdata->ctrlset, &ctrl);
        QCOMPARE(reader.sdata->nameOHrxn, QStringLiteral("OH-"));
        // A refused file says why, for the page that shows it.
        QCOMPARE(reader.problems().isEmpty(), code != 99);
        if (code == 0) {
            QVERIFY(!reader.sdata->elements.isEmpty());
            QCOMPARE(reader.sdata->bdot->TC, (QList<double>{0.01, 25.0, 60.0}));
        } else {
            QVERIFY(reader.sdata->elements.isEmpty());
            QVERIFY(reader.sdata->solutes.isEmpty());
            QVERIFY(reader.sdata->rxnsAq.isEmpty());
            QCOMPARE(reader.sdata->bdot->TC.size(), 8); // the built-in table
        }
        if (file == QLatin1String("absent.db"))
            QVERIFY(!QFile::exists(path));
    }

    void prePatchOnly()
    {
        dbreader reader;
        reader.db_essential_prePatch(thermo_data_type::pqc_3_dat);
        const sim_data *d = reader.sdata;
        QCOMPARE((QStringList{d->nameH, d->nameO, d->nameC, d->nameHplus, d->nameOHminus,
                              d->nameH2O, d->nameClminus, d->nameO2aq, d->nameH2g, d->nameOHrxn}),
                 (QStringList{"H", "O", "C", "H+", "OH-", "H2O", "Cl-", "O2(aq)", "H2(g)", "OH-"}));
        QCOMPARE(d->bdot->TC.size(), 8);
        QVERIFY(d->elements.isEmpty() && d->solutesAll.isEmpty() && d->rxnsSolid.isEmpty());
        QCOMPARE(d->formatcode, 240101);
    }

    void manageDataUnknownType()
    {
        auto reader = load();
        const QList<one_rxn *> before = reader->sdata->rxnsAq;
        sim_data given;
        given.dbtype = llnl_slop16;
        given.ctrlset = &ctrl;
        ctrl.redox = true;
        QCOMPARE(reader->db_manage_data(&given), 901);
        QCOMPARE(reader->sdata->rxnsAq, before);
    }

    void versionNotice_data()
    {
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QString>("found"); // empty: no notice expected
        QTest::newRow("current") << QStringList() << QString();
        QTest::newRow("older")
            << QStringList{"UPDATE INFO SET version = 'vdb.1.0.2'"} << QStringLiteral("vdb.1.0.2");
        QTest::newRow("other case")
            << QStringList{"UPDATE INFO SET version = 'VDB.1.0.3'"} << QStringLiteral("VDB.1.0.3");
        QTest::newRow("last row counts")
            << QStringList{"INSERT INTO INFO (version) VALUES ('vdb.0.9')"}
            << QStringLiteral("vdb.0.9");
        QTest::newRow("no INFO table") << QStringList{"DROP TABLE INFO"} << QString(" ");
    }
    void versionNotice()
    {
        QFETCH(QStringList, changes);
        QFETCH(QString, found);
        int rc = -1;
        auto reader = load(changes, &rc);
        QCOMPARE(rc, 0); // the check never stops a load
        if (found.isEmpty()) {
            QVERIFY(notices.texts.isEmpty());
            return;
        }
        const QString version = found.trimmed();
        QCOMPARE(notices.texts,
                 QStringList{"Database version code " + version + " found in INFO table\n"
                             "does not match current system version code vdb.1.0.3.\n"});
        QVERIFY(!reader->sdata->elements.isEmpty());
    }

    void secondLoadOnOneReader()
    {
        auto reader = load();
        sim_data given;
        given.dbref = lastPath;
        given.ctrlset = &ctrl;
        const one_element *first = reader->sdata->elements.first();
        QCOMPARE(reader->db_retrieve_data(&given), 0);
        QVERIFY(reader->sdata->elements.first() != first); // fresh records
        QCOMPARE(reader->sdata->elements.size(), 9);
        QVERIFY(!QSqlDatabase::contains(default_connection));
    }


    // --- hostile files: refused before anything is read

    void refusedDatabases_data()
    {
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QString>("problem");
        QTest::newRow("eqk a view")
            << QStringList{"ALTER TABLE eqk RENAME TO eqk_rows", "CREATE VIEW eqk AS SELECT * FROM eqk_rows"}
            << "\"eqk\" is a view";
        // Before the check this one never returned.
        QTest::newRow("reaction a recursive view")
            << QStringList{"DROP TABLE reaction",
                           "CREATE VIEW reaction AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL"
                           " SELECT i + 1 FROM n) SELECT i AS id, 'aqueous' AS type, 'R' || i AS name FROM n"}
            << "\"reaction\" is a view";
        QTest::newRow("INFO a view") << QStringList{"DROP TABLE INFO",
                                                    "CREATE VIEW INFO AS SELECT 'vdb.1.0.3' AS version"}
                                     << "\"INFO\" is a view";
        // SQLite finds a table whatever the case of its name.
        QTest::newRow("a view named in capitals")
            << QStringList{"ALTER TABLE solids RENAME TO solid_rows", "CREATE VIEW SOLIDS AS SELECT * FROM solid_rows"}
            << "\"SOLIDS\" is a view";
        QTest::newRow("a virtual table") << QStringList{"DROP TABLE liquids",
                                                        "CREATE VIRTUAL TABLE liquids USING fts5(name, formula)"}
                                         << "\"liquids\" is not a plain table";
        QTest::newRow("a computed column")
            << QStringList{"ALTER TABLE liquids DROP COLUMN comment",
                           "ALTER TABLE liquids ADD COLUMN comment TEXT GENERATED ALWAYS AS"
                           " (printf('%.*c', 100000000, 'x')) VIRTUAL"}
            << "\"liquids\" has computed columns";
        QTest::newRow("a text beyond the bound")
            << QStringList{QStringLiteral("UPDATE solutes SET comment = printf('%.*c', %1, 'x') WHERE name = 'Cl-'")
                               .arg(dbreader::max_text_length + 1)}
            << "table \"solutes\" is longer than";
        // Refused by its stored size, before it is copied or converted.
        QTest::newRow("a text far beyond the bound")
            << QStringList{"UPDATE INFO SET version = printf('%.*c', 10000000, 'x')"}
            << "table \"INFO\" is longer than";
        QTest::newRow("a blob beyond the bound")
            << QStringList{"UPDATE solutes SET comment = zeroblob(100000) WHERE name = 'Cl-'"}
            << "table \"solutes\" is longer than";
        QTest::newRow("more rows than the bound")
            << QStringList{QStringLiteral("INSERT INTO comp_elements (name, element, stoich) WITH RECURSIVE"
                                          " n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                                          " SELECT 'filler', 'H', 1 FROM n")
                               .arg(dbreader::max_table_rows)}
            << "table \"comp_elements\" holds more than";
    }
    void refusedDatabases()
    {
        QFETCH(QStringList, changes);
        QFETCH(QString, problem);
        // A reader that loaded a good file before: the refusal must not leave that load behind.
        auto reader = load();
        QVERIFY(!reader->sdata->elements.isEmpty());

        const QString path = dir.filePath(QStringLiteral("refused-%1.db").arg(QTest::currentDataTag()));
        QCOMPARE(loader_fixture::build(path, changes), QString());
        const QByteArray before = digest(path);
        sim_data given;
        given.dbref = path;
        given.ctrlset = &ctrl;
        QCOMPARE(reader->db_retrieve_data(&given), 99);
        QVERIFY2(reader->problems().join('\n').contains(problem), qPrintable(reader->problems().join('\n')));
        QCOMPARE(digest(path), before);
        QVERIFY(!QSqlDatabase::contains(default_connection));

        const sim_data *d = reader->sdata;
        QVERIFY(d->elements.isEmpty() && d->solutesAll.isEmpty() && d->solutes.isEmpty());
        QVERIFY(d->rxnsAqAll.isEmpty() && d->rxnsAq.isEmpty() && d->rxnsStd.isEmpty());
        QVERIFY(d->rxnsSolid.isEmpty() && d->solids.isEmpty() && d->gases.isEmpty());
        QCOMPARE(d->nrxnsAq, 0);
        QCOMPARE(d->bdot->TC.size(), 8); // the built-in table
        QCOMPARE(d->nameH2O, QStringLiteral("H2O"));
    }

    // Nothing may appear beside a reference database while it is read: no "-wal", "-shm"
    // or journal, whatever its journal mode.
    void nothingWrittenBeside_data()
    {
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<bool>("wal");
        QTest::newRow("rollback journal") << QStringList() << false;
        QTest::newRow("WAL mode") << QStringList{"PRAGMA journal_mode=WAL"} << true;
        QTest::newRow("a trigger") << QStringList{"CREATE TRIGGER log_solutes AFTER UPDATE ON solutes"
                                                  " BEGIN INSERT INTO INFO (version) VALUES ('x'); END"}
                                   << false;
    }
    void nothingWrittenBeside()
    {
        QFETCH(QStringList, changes);
        QFETCH(bool, wal);
        const QString folder = dir.filePath(QStringLiteral("beside-%1").arg(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/reference.db");
        QCOMPARE(loader_fixture::build(path, changes), QString());
        // Bytes 18 and 19 of the header are 2 in WAL mode.
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.read(20).at(18) == 2, wal);
        }
        const QStringList before = folder_state(folder);
        QCOMPARE(before.size(), 1);

        sim_data given;
        given.dbref = path;
        given.ctrlset = &ctrl;
        dbreader reader;
        QCOMPARE(reader.db_retrieve_data(&given), 0);
        QCOMPARE(reader.sdata->elements.size(), 9);
        QCOMPARE(reader.sdata->solutesAll.size(), 16);
        QCOMPARE(folder_state(folder), before);
    }

    // The load reads each table once, so indexes change nothing of what it reads.
    void indexesChangeNothing()
    {
        auto indexed = load();
        const QString withIndexes = loader_dump::dump(*indexed->sdata);
        auto bare = load({"DROP INDEX comp_name", "DROP INDEX stoich_name", "DROP INDEX eqk_name"});
        QCOMPARE(loader_dump::dump(*bare->sdata), withIndexes);
    }

    // The large tables are read in parts by rowid; a table that has no rowid to cut by, or
    // a column that hides it, is read whole, and the rows of a name keep the table's order.
    void tablesReadInParts_data()
    {
        QTest::addColumn<QStringList>("changes");
        QTest::newRow("without rowid")
            << QStringList{"CREATE TABLE eqk_w (id INTEGER PRIMARY KEY, tag INTEGER, type TEXT, id_reaction"
                           " INTEGER, name TEXT, type_eqn TEXT, order_idx INTEGER, coeff REAL, quotient REAL,"
                           " eqkLog10 REAL, temperature REAL, date TEXT, date_revised TEXT, comment TEXT)"
                           " WITHOUT ROWID",
                           "INSERT INTO eqk_w SELECT * FROM eqk", "DROP TABLE eqk",
                           "ALTER TABLE eqk_w RENAME TO eqk"};
        // Parts by rowid would lose every row whose column "rowid" is NULL.
        QTest::newRow("a column named rowid")
            << QStringList{"ALTER TABLE eqk ADD COLUMN rowid INTEGER", "UPDATE eqk SET rowid = id WHERE id > 3",
                           "ALTER TABLE rxn_stoich ADD COLUMN oid INTEGER", "UPDATE rxn_stoich SET oid = 7"};
        // The ids of these two tables are not read.
        QTest::newRow("rowids far apart") << QStringList{"UPDATE rxn_stoich SET id = id * 1000003",
                                                         "UPDATE comp_elements SET id = id * id * id"};
        QTest::newRow("rowids at both ends")
            << QStringList{"UPDATE comp_elements SET id = -9223372036854775807 - 1 WHERE id = 1",
                           "UPDATE comp_elements SET id = 9223372036854775807"
                           " WHERE id = (SELECT max(id) FROM comp_elements)"};
    }
    void tablesReadInParts()
    {
        QFETCH(QStringList, changes);
        const QString plain = loader_dump::dump(*load()->sdata);
        int rc = -1;
        auto changed = load(changes, &rc);
        QCOMPARE(rc, 0);
        QCOMPARE(loader_dump::dump(*changed->sdata), plain);
    }

    void rowsOfANameApart()
    {
        // The first log K row of OH- moved behind every other row of the table.
        auto reader = load({"UPDATE eqk SET id = 1000 WHERE name = 'OH-' AND order_idx = 0"});
        const int at = reader->find_idxDB_rxn(QStringLiteral("OH-"), data_species_type::aqueous);
        QVERIFY(at >= 0);
        const one_rxn_eqk *eqk = reader->sdata->rxnsAq.at(at)->eqk;
        QCOMPARE(eqk->order_idx, (QList<int>{1, 2, 3, 4, 5, 6, 7, 0}));
        QCOMPARE(eqk->eqkLog10.last(), 14.9);
        QCOMPARE(eqk->tag, 41); // the first row in table order
    }

    // --- table readers and patches

    void elementsSortedWithoutCase()
    {
        auto reader = load();
        QStringList symbols;
        for (const one_element *e : reader->sdata->elements)
            symbols.append(e->symbol);
        // "fe" stands before "Fe" in the table and keeps that place.
        QCOMPARE(symbols, (QStringList{"ag", "C", "Ca", "Cl", "fe", "Fe", "H", "Na", "O"}));
        const one_element *ca = reader->sdata->elements.at(reader->find_idxDB_element("Ca"));
        QCOMPARE(ca->id, 3);
        QCOMPARE(ca->tag, 103);
        QCOMPARE(ca->basis, QStringLiteral("Ca+"));
        QCOMPARE(ca->cvtmtoppm, 40.08 * 1000.0);
    }

    void speciesRecords()
    {
        auto reader = load();
        sim_data *d = reader->sdata;

        const one_solute *cl = named(d->solutesAll, "Cl-");
        QVERIFY(cl);
        QCOMPARE(cl->charge, -1.0);
        QCOMPARE(cl->type, int(data_species_type::basis));
        QCOMPARE(cl->formula, QStringLiteral("Cl-_f"));
        QCOMPARE(cl->DHazero, 4.5);
        QCOMPARE(cl->comment, QStringLiteral("c"));
        QCOMPARE(named(d->solutesAll, "Fe+++")->type, int(data_species_type::redox)); // "aux"

        // Missing molecular weights come from the compositions, exact symbols only.
        QCOMPARE(named(d->solutesAll, "CaCl+")->molwt, 40.08 + 35.45);
        QCOMPARE(named(d->solutesAll, "Fe++")->molwt, 55.845);
        QCOMPARE(named(d->solutesAll, "CaCl'+")->composition->element,
                 (QList<QString>{"Ca", "Cl"}));

        // The oxygen gas keeps its oxygen, wherever the stray element stood.
        const one_comp_elements *o2 = named(d->solutesAll, "O2(g)")->composition;
        QCOMPARE(o2->element, QList<QString>{"O"});
        QCOMPARE(o2->stoich, QList<double>{2.0});
        QCOMPARE(o2->element_id.size(), 1);
        QCOMPARE(o2->count, 1);
        // The aqueous-pass record of the "aux" reaction shares that composition.
        QCOMPARE(named(d->rxnsAqAll, "O2(g)")->elemental, o2);

        const one_gas *co2 = named(d->gases, "CO2(g)");
        QCOMPARE(co2->type, int(data_species_type::gas)); // row says "aqueous"
        QCOMPARE(named(d->liquids, "Mercury")->formulaSTD, QString());
        QCOMPARE(named(d->liquids, "Mercury")->molarvolume, 14.8);

        // Thermodynamic data go to the species of the row's type only.
        QCOMPARE(named(d->solutesAll, "Ca++")->thermo->gibbsFm, -132120.0);
        QCOMPARE(named(d->solutesAll, "Ca++")->thermo->unitSFm, QStringLiteral("cal/mol/K"));
        QCOMPARE(named(d->gases, "O2(g)")->thermo->gibbsFm, 11.0);
        QCOMPARE(named(d->solutesAll, "O2(g)")->thermo->gibbsFm, 0.0);
        QCOMPARE(named(d->solutesAll, "H2O")->thermo->gibbsFm, 0.0);
        QCOMPARE(named(d->solids, "Calcite")->thermo->gibbsFm, -269880.0);
        QCOMPARE(named(d->solids, "Halite")->thermo->gibbsFm, 0.0);
        QCOMPARE(d->bdot->ehLogK, (QList<double>{-91.0, -83.1, -73.0}));
        QCOMPARE(d->bdot->bdot, (QList<double>{0.039, 1e-5, 4e-8}));
    }

    void solidDensities_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("molwt");
        QTest::addColumn<double>("densitymass");
        QTest::addColumn<double>("densitymolar");
        QTest::addColumn<bool>("usable");
        QTest::newRow("volume 25") << "Calcite" << 100.0 << 4.0 << 0.04 << true;
        QTest::newRow("placeholder 500") << "Halite" << 58.44 << 0.0 << 0.0 << false;
        QTest::newRow("weight from composition")
            << "Lime" << 40.08 + 15.999 << (40.08 + 15.999) / 20.0 << 0.05 << true;
    }
    void solidDensities()
    {
        QFETCH(QString, name);
        QFETCH(double, molwt);
        QFETCH(double, densitymass);
        QFETCH(double, densitymolar);
        QFETCH(bool, usable);
        auto reader = load();
        const one_solid *s = named(reader->sdata->solids, name);
        QVERIFY(s);
        QCOMPARE(s->molwt, molwt);
        QCOMPARE(s->densitymass, densitymass);
        QCOMPARE(s->densitymolar, densitymolar);
        QCOMPARE(s->usable, usable);
    }

    void reactionRecords()
    {
        auto reader = load();
        sim_data *d = reader->sdata;

        const one_rxn *oh = named(d->rxnsAqAll, "OH-");
        QCOMPARE(oh->expression, QStringLiteral("OH- + H+ = H2O"));
        QCOMPARE(oh->name_species, QStringLiteral("OH-"));
        QCOMPARE(oh->formula, QStringLiteral("OH-_f")); // the species' formula
        QCOMPARE(oh->elemental, named(d->solutesAll, "OH-")->composition);
        QCOMPARE(oh->elements, (QList<QString>{"O", "H"}));
        QCOMPARE(oh->listtype, int(data_species_type::aqueous));
        QCOMPARE(oh->eqk->count, 8);
        QCOMPARE(oh->eqk->order_idx, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
        QCOMPARE(oh->eqk->eqkLog10.first(), 14.9);
        QCOMPARE(oh->eqk->eqkLog10.last(), 11.3);
        QCOMPARE(oh->eqk->temperature.size(), 8);
        QCOMPARE(oh->eqk->tag, 40); // first row
        QCOMPARE(oh->eqk->type_eqn, int(eqk_eqn_type::eqkLog10_polynom));

        // A reaction of no species keeps its row's formula and has no elemental record.
        const one_rxn *x = named(d->rxnsAqAll, "CaX+");
        QCOMPARE(x->name_species, QString());
        QCOMPARE(x->formula, QStringLiteral("CaX+_row"));
        QCOMPARE(x->elemental, nullptr);

        // The name with an apostrophe reaches its rows like any other.
        const one_rxn *apostrophe = named(d->rxnsAqAll, "CaCl'+");
        QCOMPARE(apostrophe->composition->count, 3);
        QCOMPARE(apostrophe->eqk->count, 1);

        // A solid reaction's rows leave out the solid; its formula leads the formula text.
        const one_rxn *halite = named(d->rxnsSolid, "Halite");
        QCOMPARE(halite->expression, QStringLiteral(" = Na+ + Cl-"));
        QCOMPARE(halite->expressionFormula, QStringLiteral("NaCl = Na+ + Cl-"));
        const one_rxn *acetate = named(d->rxnsSolid, "Sodium-acetate");
        QCOMPARE(acetate->expressionFormula, QStringLiteral("NaCH3COO = Na+ + CH3COO-"));
        one_rxn calcite;
        one_comp_solutes stoich;
        stoich.solute = stoich.formulaSTD = {"H+", "Ca++", "HCO3-"};
        stoich.stoich = {-1, 1, 1};
        calcite.composition = &stoich;
        calcite.formulaSTD = QStringLiteral("CaCO3");
        calcite.type = data_species_type::solid;
        QCOMPARE(reader->rxn_build_expression_formula(&calcite),
                 QStringLiteral("CaCO3 + H+ = Ca++ + HCO3-"));
        QCOMPARE(stoich.solute.size(), 3);

        const one_rxn *co2 = named(d->rxnsGas, "CO2(g)");
        QCOMPARE(co2->elements, (QList<QString>{"C", "O", "H"})); // gas composition first
        QCOMPARE(co2->elemental, named(d->gases, "CO2(g)")->composition);
    }

    void auxRowsInEveryPass()
    {
        auto reader = load();
        sim_data *d = reader->sdata;
        const QList<QList<one_rxn *>> passes = {d->rxnsAqAll, d->rxnsRedoxAll, d->rxnsSolid,
                                                d->rxnsLiquid, d->rxnsGas};
        const int listtypes[] = {3, 2, 4, 5, 6};
        QList<const one_rxn *> seen;
        for (int i = 0; i < passes.size(); ++i) {
            const one_rxn *fe = named(passes.at(i), "Fe+++");
            QVERIFY(fe);
            QCOMPARE(fe->type, int(data_species_type::redox));
            QCOMPARE(fe->listtype, listtypes[i]);
            QVERIFY(!seen.contains(fe)); // a record of its own per pass
            seen.append(fe);
        }
        // Only the gas pass finds a gas named like the "aux" species.
        QCOMPARE(named(d->rxnsGas, "O2(g)")->elemental, named(d->gases, "O2(g)")->composition);
        QCOMPARE(named(d->rxnsSolid, "O2(g)")->elemental, nullptr);
        QCOMPARE(names_of(d->rxnsLiquid), (QStringList{"Fe+++", "O2(g)"}));
    }

    void solidLinks()
    {
        auto reader = load();
        sim_data *d = reader->sdata;
        // rxnsSolid: Fe+++ and O2(g) ("aux"), Calcite, Halite, Calcite, Sodium-acetate.
        QCOMPARE(names_of(d->rxnsSolid),
                 (QStringList{"Fe+++", "O2(g)", "Calcite", "Halite", "Calcite", "Sodium-acetate"}));
        for (int pass = 0; pass < 2; ++pass) {
            QCOMPARE(reader->db_set_solid_multipleRxns(), 0);
            QCOMPARE(named(d->solids, "Calcite")->idrxns, (QList<int>{2, 4}));
            QCOMPARE(named(d->solids, "Calcite")->nrxns, 2);
            QCOMPARE(named(d->solids, "Halite")->idrxns, QList<int>{3});
            QCOMPARE(named(d->solids, "Lime")->idrxns, QList<int>());
            QCOMPARE(named(d->solids, "Lime")->nrxns, 0);
        }
        QCOMPARE(reader->db_get_solidRxns("calcite"), QList<int>());
    }

    // --- sorting and active lists

    void sorting()
    {
        auto reader = load();
        sim_data *d = reader->sdata;

        QCOMPARE(names_of(d->rxnsOrg), (QStringList{"CH3COO-", "NaCH3COO(aq)"}));
        for (const one_rxn *r : d->rxnsOrg) {
            QVERIFY(r->orgcmpd);
            QCOMPARE(r->type, int(data_species_type::organic));
            QVERIFY(!d->rxnsRedox.contains(r));
        }
        QCOMPARE(names_of(d->solutesOrg), QStringList{"CH3COO-"});
        QCOMPARE(named(d->solutesAll, "CH3COO-")->type, int(data_species_type::organic));
        // A metal-organic complex is not organic.
        QVERIFY(d->solutesStd.contains(named(d->solutesAll, "NaCH3COO(aq)")));
        QCOMPARE(d->solutesStd, d->solutesRedox);

        // The half reaction of iron is redox only; the rejected text is standard.
        const one_rxn *fe = named(d->rxnsAqAll, "Fe+++");
        QVERIFY(fe->rdxrxn);
        QVERIFY(fe->ne > 0);
        QVERIFY(d->rxnsRedox.contains(fe) && !d->rxnsStd.contains(fe));
        QVERIFY(d->namesRedox.contains("Fe+++"));
        const one_rxn *junk = named(d->rxnsAqAll, "CaX+");
        QVERIFY(!junk->rdxrxn);
        QVERIFY(d->rxnsStd.contains(junk) && d->rxnsRedox.contains(junk));
        for (const char *name : {"OH-", "CaCl+", "CaCl'+"}) {
            const one_rxn *r = named(d->rxnsAqAll, name);
            QVERIFY2(d->rxnsStd.contains(r) && !r->rdxrxn && !r->orgcmpd, name);
        }
        // The standard list keeps the order of the full lists.
        QCOMPARE(d->rxnsStd.indexOf(named(d->rxnsAqAll, "OH-")) <
                     d->rxnsStd.indexOf(named(d->rxnsAqAll, "CaCl+")),
                 true);

        const one_rxn *acetate = named(d->rxnsSolid, "Sodium-acetate");
        QCOMPARE(acetate->type, int(data_species_type::organicsolid));
        QVERIFY(acetate->orgcmpd);
        QCOMPARE(d->rxnsOrgSolid, QList<one_rxn *>{const_cast<one_rxn *>(acetate)});
        QCOMPARE(d->namesOrgSolid, QList<QString>{"Sodium-acetate"});
        QVERIFY(!named(d->rxnsSolid, "Calcite")->orgcmpd);
        QVERIFY(d->rxnsPair.isEmpty());
    }

    void activeLists_data()
    {
        QTest::addColumn<bool>("redox");
        QTest::addColumn<bool>("organic");
        QTest::newRow("standard") << false << false;
        QTest::newRow("organic without redox") << false << true;
        QTest::newRow("redox") << true << false;
        QTest::newRow("redox and organic") << true << true;
    }
    void activeLists()
    {
        QFETCH(bool, redox);
        QFETCH(bool, organic);
        auto reader = load();
        sim_data *d = reader->sdata;
        ctrl.redox = redox;
        ctrl.orgcmpd = organic;
        for (int pass = 0; pass < 2; ++pass) { // repeating gives the same lists
            QCOMPARE(reader->db_assign_fmEQ3v1996(&ctrl), 0);

            QList<one_solute *> solutes = redox ? d->solutesRedox : d->solutesStd;
            QList<one_rxn *> rxns = redox ? d->rxnsRedox : d->rxnsStd;
            if (redox && organic) {
                solutes += d->solutesOrg;
                rxns += d->rxnsOrg;
            }
            QCOMPARE(d->solutes, solutes);
            QCOMPARE(d->rxnsAq, rxns);
            // Every chemical system needs water and H+, and the hydroxide reaction.
            QVERIFY(reader->find_idxDB_solute(d->nameH2O) >= 0);
            QVERIFY(reader->find_idxDB_solute(d->nameHplus) >= 0);
            QVERIFY(reader->find_idxDB_rxn(d->nameOHrxn, data_species_type::aqueous) >= 0);
            // The iron half reaction is active with redox only; the redox list keeps it.
            QCOMPARE(reader->find_idxDB_rxn("Fe+++", data_species_type::aqueous) >= 0, redox);
            QVERIFY(reader->find_idxDB_rxn("Fe+++", data_species_type::redox) >= 0);
            QCOMPARE(reader->find_idxDB_rxn("CH3COO-", data_species_type::aqueous) >= 0,
                     redox && organic);

            QCOMPARE(d->nsolutes, int(d->solutes.size()));
            QCOMPARE(d->nrxnsAq, int(d->rxnsAq.size()));
            QCOMPARE(d->nelements, 9);
            QCOMPARE(d->nsolids, 4);
            QCOMPARE(d->nliquids, 1);
            QCOMPARE(d->ngases, 2);
            QCOMPARE(d->nrxnsSolid, 6);
            QCOMPARE(d->nrxnsLiquid, 2);
            QCOMPARE(d->nrxnsGas, 3);
        }
        QVERIFY(d->redoxpairs.isEmpty() && d->redoxRxnsSel.isEmpty());
    }

    // --- a database that lacks a table or a column

    void missingTableOrColumn_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("no liquids table") << "DROP TABLE liquids";
        QTest::newRow("no DHazero column") << "ALTER TABLE solutes DROP COLUMN DHazero";
        QTest::newRow("no charge column") << "ALTER TABLE solutes DROP COLUMN charge";
        QTest::newRow("no eqk table") << "DROP TABLE eqk";
        QTest::newRow("no quotient column") << "ALTER TABLE eqk DROP COLUMN quotient";
        QTest::newRow("no element_id column") << "ALTER TABLE comp_elements DROP COLUMN element_id";
        QTest::newRow("no rxn_stoich table") << "DROP TABLE rxn_stoich";
        QTest::newRow("no comp_elements table") << "DROP TABLE comp_elements";
        QTest::newRow("no bdot table") << "DROP TABLE bdot";
        QTest::newRow("no thermodata table") << "DROP TABLE thermodata";
    }
    void missingTableOrColumn()
    {
        QFETCH(QString, change);
        int rc = -1;
        auto reader = load({change}, &rc);
        QCOMPARE(rc, 0);
        QVERIFY(!QSqlDatabase::contains(default_connection));
        sim_data *d = reader->sdata;
        const one_solute *cl = named(d->solutesAll, "Cl-");
        const one_rxn *oh = named(d->rxnsAqAll, "OH-");
        QVERIFY(cl && oh);

        QCOMPARE(d->liquids.size(), change.contains("liquids") ? 0 : 1);
        QCOMPARE(cl->DHazero, change.contains("DHazero") ? 0.0 : 4.5);
        QCOMPARE(cl->charge, change.contains("charge") ? 0.0 : -1.0);
        const bool noEqk = change.contains("DROP TABLE eqk");
        const bool noComp = change.contains("DROP TABLE comp_elements");
        const QList<double> quotient = noEqk ? QList<double>()
                                       : change.contains("quotient") ? QList<double>(8, 0.0)
                                                                     : QList<double>{0, 1, 2, 3, 4, 5, 6, 7};
        QCOMPARE(oh->eqk->count, noEqk ? 0 : 8);
        QCOMPARE(oh->eqk->quotient, quotient);
        const QList<int> elementId = noComp ? QList<int>()
                                     : change.contains("element_id") ? QList<int>{0}
                                                                     : QList<int>{7};
        QCOMPARE(cl->composition->element_id, elementId);
        QCOMPARE(oh->expression, change.contains("rxn_stoich") ? QStringLiteral(" = ")
                                                               : QStringLiteral("OH- + H+ = H2O"));
        QCOMPARE(cl->composition->count, noComp ? 0 : 1);
        QCOMPARE(d->bdot->TC.size(), change.contains("bdot") ? 0 : 3);
        QCOMPARE(named(d->solids, "Calcite")->thermo->gibbsFm,
                 change.contains("thermodata") ? 0.0 : -269880.0);
    }

    // --- reaction texts and lookups

    void expressionText_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<double>>("stoich");
        QTest::addColumn<QString>("text");
        QTest::newRow("coefficients")
            << QStringList{"(NpO2)2(OH)2++", "H+", "H2O", "NpO2++"}
            << QList<double>{-1, -2, 2, 2} << "(NpO2)2(OH)2++ + 2 H+ = 2 H2O + 2 NpO2++";
        QTest::newRow("no left side") << QStringList{"Na+", "Cl-"} << QList<double>{1, 1}
                                      << " = Na+ + Cl-";
        QTest::newRow("empty") << QStringList() << QList<double>() << " = ";
        QTest::newRow("almost one") << QStringList{"A", "B"} << QList<double>{-1.0000001, 0.25}
                                    << "1 A = 0.25 B";
        QTest::newRow("small and zero") << QStringList{"A", "B", "C"}
                                        << QList<double>{-1.5e-7, 0.0, 1}
                                        << "1.5e-07 A = C";
        QTest::newRow("not a number") << QStringList{"A", "B"} << QList<double>{-1, std::nan("")}
                                      << "A = ";
        // Whole numbers up to six digits as they are, a million in exponent notation.
        QTest::newRow("whole numbers") << QStringList{"A", "B", "C", "D"}
                                       << QList<double>{-999999, -12, 1e6, 2.5}
                                       << "999999 A + 12 B = 1e+06 C + 2.5 D";
    }
    void expressionText()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<double>, stoich);
        QFETCH(QString, text);
        one_comp_solutes comp;
        comp.solute = names;
        comp.formulaSTD = names;
        comp.stoich = stoich;
        dbreader reader;
        QCOMPARE(reader.rxn_build_expression(&comp), text);
        one_rxn rxn;
        rxn.composition = &comp;
        rxn.type = data_species_type::aqueous;
        QCOMPARE(reader.rxn_build_expression_formula(&rxn), text);
        QCOMPARE(rxn.composition->solute, names); // the formula text works on a copy
    }

    void lookups()
    {
        auto reader = load();
        QCOMPARE(reader->find_idxDB_element("ca"), -9);
        QCOMPARE(reader->find_idxDB_solute(" Ca++"), -9);
        QCOMPARE(reader->find_idxDB_solute("ca++"), -9);
        QVERIFY(reader->find_idxDB_solute("Ca++") >= 0);
        QCOMPARE(reader->find_idxDB_gas("CO2(g)"), 1);
        QCOMPARE(reader->find_idxSD_liquid("Mercury"), 0);
        QCOMPARE(reader->find_idxDB_rxn("Calcite", data_species_type::solid), 2);
        QCOMPARE(reader->find_idxDB_rxn("CH3COO-", data_species_type::organic), -9);
        QCOMPARE(reader->find_idxDB_rxn("Calcite", data_species_type::organicsolid), -9);
        dbreader empty;
        QCOMPARE(empty.find_idxDB_solid("Calcite"), -9);
    }

    // --- the water redox half reaction

    void waterRedoxHalfReaction()
    {
        dbreader reader;
        reader.db_essential_prePatch(thermo_data_type::eq36_96_cmp);
        sim_data *d = reader.sdata;
        data_patches patches;
        one_rxn *rxn = d->adopt(patches.set_rxn_h2oRedox(d));
        QVERIFY(!rxn->inuse);
        QVERIFY(rxn->rdxrxn);
        QCOMPARE(rxn->ne, 2.0);
        QCOMPARE(rxn->rdxdirection, QStringLiteral("reduction"));
        QCOMPARE(rxn->expression, QStringLiteral("H2O = 0.5 O2(aq) + 2 H+"));
        QCOMPARE(rxn->expressionFormula, QStringLiteral("H2O = 0.5 O2(aq) + 2 H+"));
        QCOMPARE(rxn->elemental->element, (QList<QString>{"H", "O"}));
        QCOMPARE(rxn->eqk->type_eqn, int(eqk_eqn_type::eqkLog10_vantHoff));
        QVERIFY(std::abs(rxn->eqk->lnK25 / std::log(10.0) + 43.08) < 1e-12);
        d->rxnH2ORedox = rxn;
        one_rxnRedox *pair = d->adopt(patches.set_rxn_redox_h2oRedox(rxn, d));
        QCOMPARE(pair->elemname, QStringLiteral("H"));
        QCOMPARE(pair->solutenames, (QList<QString>{"H+", "O2(aq)"}));
        QCOMPARE(pair->rxnname, QStringLiteral("H2O"));
        QCOMPARE(pair->redoxpair, rxn);
        QCOMPARE(pair->ne, 2.0);
        QVERIFY(d->rxnsAq.isEmpty());
    }
};

TOVU_TEST_CORE_MAIN(TestDbreader)
#include "test_dbreader.moc"
