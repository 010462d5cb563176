// The SLOP16 database that the build imports from the public slop16.dat and embeds
// under ":/thermo/", checked against the count summary of slop16.dat itself.
#include "tovu_test.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

// The test reads the count summary of the text file into a map from name to count, then fills a
// second map by querying a copy of the embedded database, and compares the two by name. The SQLite
// connection lives in an inner block, so the comparisons run after it is closed and removed.
class test_thermo_slop16 : public QObject
{
    Q_OBJECT

private slots:
    void embedded_database_matches_the_file();
};

void test_thermo_slop16::embedded_database_matches_the_file()
{
    QFile source(QStringLiteral(TOVU_SHARED_DATA_DIR "/slop/slop16.dat"));
    QVERIFY(source.open(QIODevice::ReadOnly | QIODevice::Text));
    QMap<QString, int> counts;
    // The greedy middle makes the captured name the last bracketed word of the line: "12 text
    // (naqs)" stores 12 under "naqs".
    const QRegularExpression line(QStringLiteral("^\\s*(\\d+)\\s+.*\\((\\w+)\\)\\s*$"));
    for (const QString &l : QString::fromUtf8(source.readAll()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = line.match(l);
        if (m.hasMatch())
            counts[m.captured(2)] = m.captured(1).toInt();
    }
    // QMap::value gives 0 for a missing key, so an empty summary could otherwise match an empty
    // table.
    QCOMPARE(counts.size(), 6);

    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("db-slop16.db"));
    // SQLite opens files of the file system, not Qt resources.
    QVERIFY(QFile::copy(QStringLiteral(":/thermo/db-slop16.db"), copy));
    QMap<QString, int> rows;
    QString info;
    {
        // The handle and its queries must be gone before removeDatabase, hence the block.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("slop16"));
        db.setDatabaseName(copy);
        QVERIFY(db.open());
        for (const char *table : {"solutes", "gases", "INFO"}) {
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table)) && q.next());
            rows[QLatin1String(table)] = q.value(0).toInt();
        }
        QSqlQuery q(db);
        // Rows with equal id - phase count once: ids 7 and 8 with phases 0 and 1 both give 7.
        // nPhases 0 is compared with nmin1.
        QVERIFY(q.exec(QStringLiteral("SELECT nPhases, count(DISTINCT id - phase) FROM solids GROUP BY nPhases")));
        while (q.next())
            rows[QStringLiteral("nmin%1").arg(q.value(0).toInt() + 1)] = q.value(1).toInt();
        QSqlQuery s(db);
        QVERIFY(s.exec(QStringLiteral("SELECT source FROM INFO")) && s.next());
        info = s.value(0).toString();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("slop16"));

    QCOMPARE(info, QStringLiteral("slop16.dat"));
    QCOMPARE(rows.value(QStringLiteral("INFO")), 1);
    QCOMPARE(rows.value(QStringLiteral("solutes")), counts.value(QStringLiteral("naqs")));
    QCOMPARE(rows.value(QStringLiteral("gases")), counts.value(QStringLiteral("ngas")));
    for (const char *block : {"nmin1", "nmin2", "nmin3", "nmin4"})
        QCOMPARE(rows.value(QLatin1String(block)), counts.value(QLatin1String(block)));
}

TOVU_TEST_CORE_MAIN(test_thermo_slop16)
#include "test_thermo_slop16.moc"
