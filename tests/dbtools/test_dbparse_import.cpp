// The headless EQ3/6 import: read, fit and write as one call.
#include "tovu_test.h"

#include "importers/db_prompt.h"
#include "dbtools/dbparse_import.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cmath>

// Runs dbparse_import_eq36 on jobs in temporary folders and judges it by the result record and the
// files left behind. A job names source and target, and db_prompt_headless answers in place of a
// user and counts the questions. One test reads the written SQLite file back and recomputes its
// log K, one names a source that does not exist, and one changes a species name in the fixture to
// bring out the warning.
class test_dbparse_import : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false")); }
    void import_writes_fitted_polynomials();
    void failed_read_writes_nothing();
    void missing_species_are_named();
};

void test_dbparse_import::import_writes_fitted_polynomials()
{
    QTemporaryDir dir;
    dbparse_import_job job;
    job.dbtype = eq36_96_geo;
    job.source = QStringLiteral(TOVU_TEST_DATA_DIR "/importers/mini.d0");
    job.target = dir.filePath(QStringLiteral("mini.db"));
    db_prompt_headless yes(true);
    const dbparse_import_result r = dbparse_import_eq36(job, &yes);
    QVERIFY(r.ok());
    QCOMPARE(r.messages.first(), QStringLiteral(">> Parsing selected data file"));
    QVERIFY(r.messages.contains(QStringLiteral("    no. of solutes : 13")));
    QVERIFY(r.messages.contains(QStringLiteral("                      gas : 3")));

    QList<QString> failures;
    {
        // The connection and its queries live in this inner block because removeDatabase() below
        // needs them gone; otherwise Qt warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("imp"));
        db.setDatabaseName(job.target);
        QVERIFY(db.open());
        QSqlQuery info(db);
        QVERIFY(info.exec(QStringLiteral("SELECT source, version, format FROM INFO")) && info.next());
        QCOMPARE(info.value(0).toString(), global().dbtypes_list().value(1));
        QCOMPARE(info.value(1).toString(), QStringLiteral("vdb.1.0.3"));
        QCOMPARE(info.value(2).toString(), QStringLiteral("jsdb.260801"));
        // Each reaction's rows, summed as coeff * T^quotient, give back its tabulated log K.
        QSqlQuery q(db);
        // A row of eqk holds a tabulated point and a coefficient side by side. The subquery sums
        // all terms of the same name and type at the outer row's temperature. power() needs an
        // SQLite built with its math functions.
        QVERIFY(q.exec(QStringLiteral("SELECT a.type, a.name, a.temperature, a.eqkLog10, "
                                      "(SELECT sum(b.coeff * power(a.temperature, b.quotient)) FROM eqk b "
                                      " WHERE b.name = a.name AND b.type = a.type), a.type_eqn FROM eqk a")));
        int rows = 0;
        while (q.next()) {
            ++rows;
            QCOMPARE(q.value(5).toString(), QStringLiteral("eqkLog10_polynom"));
            // The tolerance is relative above 1 and absolute below: about 1.5e-5 for a log K of
            // 14.94, 1e-6 for 0. Names are collected so that one run lists all misses.
            if (std::abs(q.value(4).toDouble() - q.value(3).toDouble()) > 1e-6 * std::max(1.0, std::abs(q.value(3).toDouble())))
                failures.append(q.value(1).toString());
        }
        // Without this an empty eqk table would pass.
        QVERIFY(rows > 0);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("imp"));
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char(' '))));
}

void test_dbparse_import::failed_read_writes_nothing()
{
    QTemporaryDir dir;
    dbparse_import_job job;
    job.source = QStringLiteral(TOVU_TEST_DATA_DIR "/importers/no-such.d0");
    job.target = dir.filePath(QStringLiteral("never.db"));
    db_prompt_headless yes(true);
    const dbparse_import_result r = dbparse_import_eq36(job, &yes);
    QCOMPARE(r.read, 1);
    // A write status of -1 rather than 0 keeps a read that failed apart from a completed import.
    QCOMPARE(r.write, -1);
    QVERIFY(!r.ok());
    QCOMPARE(yes.asked, 0);
    QVERIFY(!QFile::exists(job.target));
}

void test_dbparse_import::missing_species_are_named()
{
    // An aqueous block whose species the catalogue lacks: left out, and said so.
    QFile f(QStringLiteral(TOVU_TEST_DATA_DIR "/importers/mini.d0"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QByteArray text = f.readAll();
    const QByteArray block = "+--------------------------------------------------------------------\nOH-\n";
    // replace() does nothing when the text is absent, so a changed fixture has to fail here. The
    // rule line in the pattern keeps other mentions of OH- as they are.
    QVERIFY(text.contains(block));
    text.replace(block, "+--------------------------------------------------------------------\nNoSuchIon-\n");
    QTemporaryDir dir;
    dbparse_import_job job;
    job.source = dir.filePath(QStringLiteral("missing.d0"));
    job.target = dir.filePath(QStringLiteral("missing.db"));
    {
        // The inner block closes the file, and so flushes it, before the import reads it.
        QFile out(job.source);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(text);
    }
    db_prompt_headless yes(true);
    const dbparse_import_result r = dbparse_import_eq36(job, &yes);
    // Only a warning, and it says why: the rest of the file is written whole.
    QVERIFY(r.ok());
    // The line number in the text counts lines of the fixture, so lines added to mini.d0 above
    // this block change it.
    const QList<QString> notes{
        QStringLiteral("warning: 1 species not in the catalogue of the bdot block, their blocks left out: "
                       "NoSuchIon- (line 174)"),
        QStringLiteral("only a warning: every other block was read whole and is written; a species without its "
                       "bdot line has no ion size, so it and its reaction stay out")};
    QCOMPARE(r.notes, notes);
    // The same notes go into messages, there with a " > " in front.
    for (const QString &note : notes)
        QVERIFY(r.messages.contains(QStringLiteral(" > ") + note));
}

TOVU_TEST_CORE_MAIN(test_dbparse_import)
#include "test_dbparse_import.moc"
