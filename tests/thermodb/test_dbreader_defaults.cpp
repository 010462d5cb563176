// Thermodynamic database loader on the four default EQ3/6 databases of the build.

#include "tovu_test.h"

#include "dbreader.h"

#include <QFile>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

class quiet_notice final : public db_version_notice
{
public:
    void show_notice(const QString &text) override { texts.append(text); }
    QStringList texts;
};

// Row count of one table (or of a filtered selection) read with a connection of our own.
int count_rows(const QString &path, const QString &sql)
{
    int n = -1;
    const QString name = QStringLiteral("loader_defaults_check");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql) && q.next())
                n = q.value(0).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return n;
}

} // namespace

class TestDbreaderDefaults : public QObject
{
    Q_OBJECT

private slots:
    void defaultDatabase_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("dbtype");
        QTest::newRow("cmp") << "db-EQ3v1996-cmp.db" << 0;
        QTest::newRow("geo") << "db-EQ3v1996-geo.db" << 1;
        QTest::newRow("sup") << "db-EQ3v1996-sup.db" << 2;
        QTest::newRow("ymp") << "db-EQ3v1996-ymp.db" << 3;
    }
    void defaultDatabase()
    {
        QFETCH(QString, file);
        QFETCH(int, dbtype);
        const QString path = QStringLiteral(TOVU_BUILD_DIR "/thermo/") + file;
        if (!QFile::exists(path))
            QSKIP("default database not built");

        quiet_notice notice;
        dbreader::set_version_notice(&notice);
        one_ctrlset ctrl;
        ctrl.redox = true;
        ctrl.orgcmpd = true;
        sim_data given;
        given.dbtype = dbtype;
        given.dbref = path;
        given.ctrlset = &ctrl;
        dbreader reader;
        const int rc = reader.db_retrieve_data(&given);
        dbreader::set_version_notice(nullptr);
        QCOMPARE(rc, 0);
        QCOMPARE(notice.texts, QStringList()); // the importer writes the current tag
        QCOMPARE(reader.db_manage_data(&given), 0);
        QCOMPARE(reader.db_set_solid_multipleRxns(), 0);
        const sim_data *d = reader.sdata;

        // Every aqueous and redox reaction read is organic, a half reaction or standard,
        // exactly one of the three.
        const QSet<one_rxn *> org(d->rxnsOrg.begin(), d->rxnsOrg.end());
        const QSet<one_rxn *> redox(d->rxnsRedox.begin(), d->rxnsRedox.end());
        const QSet<one_rxn *> standard(d->rxnsStd.begin(), d->rxnsStd.end());
        const QList<one_rxn *> all = d->rxnsAqAll + d->rxnsRedoxAll;
        for (one_rxn *r : all) {
            const bool isOrg = org.contains(r);
            const bool isHalf = redox.contains(r) && !standard.contains(r);
            const bool isStd = standard.contains(r);
            QVERIFY2(int(isOrg) + int(isHalf) + int(isStd) == 1, qPrintable(r->name));
            QCOMPARE(isHalf, r->rdxrxn && !isOrg);
            QVERIFY(!isStd || redox.contains(r));
        }
        QCOMPARE(d->rxnsOrg.size() + d->rxnsRedox.size(), all.size());
        QCOMPARE(d->solutesOrg.size() + d->solutesRedox.size(), d->solutesAll.size());

        // The counts the loader reports are the database's own.
        auto rows = [&](const char *sql) { return count_rows(path, QString::fromLatin1(sql)); };
        QCOMPARE(d->nelements, rows("SELECT count(*) FROM elements"));
        QCOMPARE(int(d->solutesAll.size()), rows("SELECT count(*) FROM solutes"));
        QCOMPARE(d->nsolids, rows("SELECT count(*) FROM solids"));
        QCOMPARE(d->nliquids, rows("SELECT count(*) FROM liquids"));
        QCOMPARE(d->ngases, rows("SELECT count(*) FROM gases"));
        QCOMPARE(int(d->rxnsAqAll.size()),
                 rows("SELECT count(*) FROM reaction WHERE type IN ('aqueous', 'aux')"));
        QCOMPARE(int(d->rxnsRedoxAll.size()),
                 rows("SELECT count(*) FROM reaction WHERE type IN ('redox', 'aux')"));
        QCOMPARE(d->nrxnsSolid, rows("SELECT count(*) FROM reaction WHERE type IN ('solid', 'aux')"));
        QCOMPARE(d->nrxnsLiquid,
                 rows("SELECT count(*) FROM reaction WHERE type IN ('liquid', 'aux')"));
        QCOMPARE(d->nrxnsGas, rows("SELECT count(*) FROM reaction WHERE type IN ('gas', 'aux')"));
        QCOMPARE(d->nsolutes, int(d->solutesAll.size()));
        QCOMPARE(d->nrxnsAq, int(all.size()));
        QCOMPARE(int(d->bdot->TC.size()), rows("SELECT count(*) FROM bdot"));

        // Water, H+ and hydroxide stay active with redox and organic lists on.
        QVERIFY(reader.find_idxDB_solute(d->nameH2O) >= 0);
        QVERIFY(reader.find_idxDB_solute(d->nameHplus) >= 0);
        QVERIFY(reader.find_idxDB_rxn(d->nameOHrxn, data_species_type::aqueous) >= 0);
        QVERIFY(!QSqlDatabase::contains(QString::fromLatin1(QSqlDatabase::defaultConnection)));
    }
};

TOVU_TEST_CORE_MAIN(TestDbreaderDefaults)
#include "test_dbreader_defaults.moc"
