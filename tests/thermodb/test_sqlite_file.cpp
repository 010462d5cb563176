// The loader's read-only SQLite layer: values convert as the Qt driver and QVariant
// converted them, so loads read what they read before; files that are not databases fail.

#include "thermodb/sqlite_file.h"
#include "tovu_test.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

// initTestCase runs once before the other tests and writes the database they read. The temporary
// directory belongs to the fixture, so every file made in it disappears with the object.
class TestSqliteFile : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString path;

private slots:
    void initTestCase()
    {
        path = dir.filePath(QStringLiteral("values.db"));
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        // No declared type: every value keeps the storage class it is given.
        const char *sql = "CREATE TABLE v (tag TEXT, x);"
                          "INSERT INTO v VALUES ('integer', 12), ('real', 2.7), ('negative half', -2.5),"
                          " ('real beyond int', 3e10), ('integer beyond int', 5000000000),"
                          " ('long real', 123456789.123), ('text number', '12'), ('text blanks', ' 12 '),"
                          " ('text trailing', '12abc'), ('text real', '1.5'), ('text exponent', '1e3'),"
                          " ('text', 'abc'), ('null', NULL), ('blob', X'37'), ('utf-8', 'Fe+++ é');";
        QCOMPARE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    // Each row name must equal a tag stored by initTestCase, because conversions() selects its
    // value by that name.
    void conversions_data()
    {
        QTest::addColumn<int>("integer");
        QTest::addColumn<double>("real");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isText");
        QTest::newRow("integer") << 12 << 12.0 << "12" << false;
        // A real rounds half away from zero, as QVariant rounds it.
        QTest::newRow("real") << 3 << 2.7 << "2.7" << false;
        // Halves go away from zero, so -2.5 gives -3, where adding a half and rounding down would
        // give -2.
        QTest::newRow("negative half") << -3 << -2.5 << "-2.5" << false;
        // The rounded value keeps its low 32 bits: 30000000000 - 7 * 4294967296 = -64771072.
        QTest::newRow("real beyond int") << -64771072 << 3e10 << "3e+10" << false;
        // The same cut to 32 bits: 5000000000 - 4294967296 = 705032704.
        QTest::newRow("integer beyond int") << 705032704 << 5e9 << "5000000000" << false;
        QTest::newRow("long real") << 123456789 << 123456789.123 << "123456789.123" << false;
        QTest::newRow("text number") << 12 << 12.0 << "12" << true;
        QTest::newRow("text blanks") << 12 << 12.0 << " 12 " << true;
        // Only a whole text that is a number is one.
        QTest::newRow("text trailing") << 0 << 0.0 << "12abc" << true;
        // The integer is not taken by way of the real: "1.5" is no whole integer text and gives 0,
        // while its real value is 1.5.
        QTest::newRow("text real") << 0 << 1.5 << "1.5" << true;
        QTest::newRow("text exponent") << 0 << 1000.0 << "1e3" << true;
        QTest::newRow("text") << 0 << 0.0 << "abc" << true;
        QTest::newRow("null") << 0 << 0.0 << QString() << false;
        // The blob is the single byte 0x37, the character '7'. It converts like that text, but its
        // kind is not text.
        QTest::newRow("blob") << 7 << 7.0 << "7" << false;
        QTest::newRow("utf-8") << 0 << 0.0 << QStringLiteral("Fe+++ é") << true;
    }
    void conversions()
    {
        QFETCH(int, integer);
        QFETCH(double, real);
        QFETCH(QString, text);
        QFETCH(bool, isText);
        const sqlite_file file(path, true);
        QVERIFY2(file.ok(), qPrintable(file.error()));
        // The row name goes into a quoted SQL literal as it is, so it must not contain an
        // apostrophe.
        sqlite_rows rows(&file, QStringLiteral("SELECT x FROM v WHERE tag = '%1'").arg(QTest::currentDataTag()));
        QVERIFY(rows.next());
        QCOMPARE(rows.integer(0), integer);
        QCOMPARE(rows.real(0), real);
        QCOMPARE(rows.text(0), text);
        // QCOMPARE takes a null and an empty QString as equal, so SQL NULL needs this separate
        // check.
        QCOMPARE(rows.text(0).isNull(), text.isNull());
        QCOMPARE(rows.type(0) == sqlite_rows::kind::text, isText);
        QVERIFY(!rows.next());
        // sqlite3_step starts a finished statement over when it is called again, so the end has to
        // be remembered for this to hold.
        QVERIFY(!rows.next()); // past the end it stays there
        QCOMPARE(rows.error(), QString());
    }

    void notADatabase_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // null: no file
        // SQLite opens such a file without complaint and reads its header only on first use, so
        // ok() can be false here only if opening also touches the content.
        QTest::newRow("text file") << "notes.txt" << QByteArray("this is not a database\n");
        QTest::newRow("missing") << "missing.db" << QByteArray();
        // SQLite takes an empty name as a request for a temporary database and opens it, so this
        // case has to be refused separately.
        QTest::newRow("no name") << QString() << QByteArray();
    }
    void notADatabase()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        const QString file = name.isEmpty() ? QString() : dir.filePath(name);
        if (!content.isNull()) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        const sqlite_file db(file, true);
        QVERIFY(!db.ok());
        QVERIFY(!db.error().isEmpty());
        // Rows built on a file that failed to open must not run anything; they pass on the file's
        // own error.
        sqlite_rows rows(&db, QStringLiteral("SELECT 1"));
        QVERIFY(!rows.ok() && !rows.next());
        QCOMPARE(rows.error(), db.error());
        if (content.isNull() && !file.isEmpty())
            QVERIFY(!QFile::exists(file)); // read-only: never created
    }

    void failedStatementSaysWhy()
    {
        const sqlite_file file(path, true);
        sqlite_rows rows(&file, QStringLiteral("SELECT x FROM absent"));
        QVERIFY(!rows.ok());
        QVERIFY2(rows.error().contains(QLatin1String("no such table")), qPrintable(rows.error()));
        // A null file is allowed and gives an error text of its own, not a crash.
        sqlite_rows none(nullptr, QStringLiteral("SELECT 1"));
        QCOMPARE(none.error(), QStringLiteral("no database is open"));
    }
};

TOVU_TEST_CORE_MAIN(TestSqliteFile)
#include "test_sqlite_file.moc"
