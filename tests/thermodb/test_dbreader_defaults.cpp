// Thermodynamic database loader on the four default EQ3/6 databases of the build.

#include "tovu_test.h"

#include "thermodb/dbreader.h"
#include "loader_dump.h"

#include <QFile>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>

namespace {

// Collects the notice texts in a list instead of showing them, so a run needs no user and a test
// can compare what was announced with an empty list. The loader is given a bare pointer to it, so
// the object has to outlive its registration.
class quiet_notice final : public db_version_notice
{
public:
    void show_notice(const QString &text) override { texts.append(text); }
    QStringList texts;
};

// Row count of one table (or of a filtered selection) read with a connection of our own.
int count_rows(const QString &path, const QString &sql)
{
    // The -1 survives when the file does not open, the statement fails or no row comes back. A
    // count(*) is never negative, so such a failure cannot pass for an empty table.
    int n = -1;
    const QString name = QStringLiteral("loader_defaults_check");
    {
        // The handle and the query live in a scope of their own because removeDatabase expects
        // that nothing uses the connection any more; Qt warns otherwise. The explicit name keeps
        // Qt's default connection unregistered, which defaultDatabase checks later.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        // Options take effect only when set before open(). Read-only mode also keeps SQLite from
        // creating an empty file when the path does not exist.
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

// The detail rows of every name, read the slow way, one selection per name in table
// order: what the loader gives each species and reaction from its single pass.
class per_name_reference
{
public:
    // Opens one named connection and prepares three statements that every check reuses with a new
    // name bound. Two instances must not exist at once, since both would register the same
    // connection name. ORDER BY rowid matters because the lists are compared position by position.
    explicit per_name_reference(const QString &path) : name(QStringLiteral("loader_reference"))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.setDatabaseName(path);
        db.open();
        comp = std::make_unique<QSqlQuery>(db);
        comp->prepare("SELECT element, element_id, stoich FROM comp_elements WHERE name = ? ORDER BY rowid");
        stoich = std::make_unique<QSqlQuery>(db);
        stoich->prepare("SELECT solute, formulaSTD, solute_id, stoich FROM rxn_stoich WHERE name = ? ORDER BY rowid");
        eqk = std::make_unique<QSqlQuery>(db);
        eqk->prepare("SELECT id, tag, order_idx, coeff, quotient, eqkLog10, temperature FROM eqk"
                     " WHERE name = ? ORDER BY rowid");
    }
    ~per_name_reference()
    {
        // The queries go first, since they hold on to the connection. The handle used for close()
        // is a temporary that is gone at the end of its statement, so nothing refers to the
        // connection when it is removed.
        comp.reset();
        stoich.reset();
        eqk.reset();
        QSqlDatabase::database(name).close();
        QSqlDatabase::removeDatabase(name);
    }

    // Empty when the record holds exactly the rows of its name, else what differs.
    QString check(const QString &species, const one_comp_elements *c)
    {
        one_comp_elements rows;
        // The loop header runs the selection once and then steps through its rows. A name without
        // rows leaves the lists empty, so the record then has to exist with empty lists and a
        // count of 0.
        for (select(*comp, species); comp->next();) {
            rows.element.append(comp->value(0).toString());
            rows.element_id.append(comp->value(1).toInt());
            rows.stoich.append(comp->value(2).toDouble());
        }
        // A null record counts as a difference even when the table has no rows for the name. The
        // doubles are compared exactly, without tolerance, because both sides come from the same
        // stored values.
        const bool same = c && c->element == rows.element && c->element_id == rows.element_id
                          && c->stoich == rows.stoich && c->count == rows.element.size();
        return same ? QString() : QStringLiteral("composition of ") + species;
    }
    // Compares the stoichiometry first and the log K terms second, and reports only the first of
    // the two that differs.
    QString check(const one_rxn *r)
    {
        one_comp_solutes rows;
        for (select(*stoich, r->name); stoich->next();) {
            rows.solute.append(stoich->value(0).toString());
            rows.formulaSTD.append(stoich->value(1).toString());
            rows.solute_id.append(stoich->value(2).toInt());
            rows.stoich.append(stoich->value(3).toDouble());
        }
        const one_comp_solutes *c = r->composition;
        if (!c || c->solute != rows.solute || c->formulaSTD != rows.formulaSTD
            || c->solute_id != rows.solute_id || c->stoich != rows.stoich || c->count != rows.solute.size())
            return QStringLiteral("stoichiometry of ") + r->name;
        one_rxn_eqk terms;
        for (select(*eqk, r->name); eqk->next();) {
            // The id and tag are taken from the first row alone; the still empty list marks that
            // row. With no rows at all, both keep the values of a freshly made one_rxn_eqk, and
            // the loaded record has to match those.
            if (terms.order_idx.isEmpty()) {
                terms.id = eqk->value(0).toInt();
                terms.tag = eqk->value(1).toInt();
            }
            terms.order_idx.append(eqk->value(2).toInt());
            terms.coeff.append(eqk->value(3).toDouble());
            terms.quotient.append(eqk->value(4).toDouble());
            terms.eqkLog10.append(eqk->value(5).toDouble());
            terms.temperature.append(eqk->value(6).toDouble());
        }
        const one_rxn_eqk *k = r->eqk;
        if (!k || k->id != terms.id || k->tag != terms.tag || k->order_idx != terms.order_idx
            || k->coeff != terms.coeff || k->quotient != terms.quotient || k->eqkLog10 != terms.eqkLog10
            || k->temperature != terms.temperature || k->count != terms.order_idx.size())
            return QStringLiteral("log K terms of ") + r->name;
        return QString();
    }

private:
    static void select(QSqlQuery &q, const QString &key)
    {
        q.bindValue(0, key);
        q.exec();
    }

    QString name;
    std::unique_ptr<QSqlQuery> comp, stoich, eqk;
};

// A copy of the database with every index of its own dropped.
bool copy_without_indexes(const QString &from, const QString &to)
{
    // QFile::copy does not overwrite, so an existing target makes this return false.
    if (!QFile::copy(from, to))
        return false;
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
        db.setDatabaseName(to);
        if (db.open()) {
            QSqlQuery q(db);
            QStringList indexes;
            // The indexes of constraints have no statement and cannot be dropped.
            q.exec("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL");
            // All names are gathered and the query is finished before the first drop, because
            // SQLite refuses to drop an index while a selection on the same connection is still
            // being read.
            while (q.next())
                indexes.append(q.value(0).toString());
            q.finish();
            // A database with no index to drop counts as a failure, since the comparison would
            // then be between two identical files.
            ok = !indexes.isEmpty();
            // The exec stands left of && so that it runs even after an earlier failure, while ok
            // stays false from then on. With three indexes and the second failing, ok goes true,
            // false, false, and the third is still dropped.
            for (const QString &index : std::as_const(indexes))
                ok = q.exec(QStringLiteral("DROP INDEX \"%1\"").arg(index)) && ok;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bare"));
    return ok;
}

// A full load as the project page makes it.
std::unique_ptr<dbreader> full_load(const QString &path, thermo_data_type dbtype, one_ctrlset *ctrl, int *rc)
{
    // Returns the reader in every case; the caller must look at rc before using its data, because
    // the two later steps run only after a retrieval that gave 0. The control set stays the
    // caller's.
    sim_data given;
    given.dbtype = dbtype;
    given.dbref = path;
    given.ctrlset = ctrl;
    auto reader = std::make_unique<dbreader>();
    *rc = reader->db_retrieve_data(&given);
    if (*rc == 0) {
        reader->db_manage_data(&given);
        reader->db_set_solid_multipleRxns();
    }
    return reader;
}

} // namespace

// Both tests run once for each of the four databases. The first holds one load against the tables
// themselves, the second holds a load without indexes against a load with them.
class TestDbreaderDefaults : public QObject
{
    Q_OBJECT

private slots:
    void defaultDatabase_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<thermo_data_type>("dbtype");
        QTest::newRow("cmp") << "db-EQ3v1996-cmp.db" << eq36_96_cmp;
        QTest::newRow("geo") << "db-EQ3v1996-geo.db" << eq36_96_geo;
        QTest::newRow("sup") << "db-EQ3v1996-sup.db" << eq36_96_sup;
        QTest::newRow("ymp") << "db-EQ3v1996-ymp.db" << eq36_96_ymp;
    }
    void defaultDatabase()
    {
        QFETCH(QString, file);
        QFETCH(thermo_data_type, dbtype);
        const QString path = QStringLiteral(TOVU_BUILD_DIR "/thermo/") + file;
        TOVU_REQUIRE_DATA(TOVU_HAVE_DEFAULT_DBS, QFile::exists(path), "default database not built");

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
        // Cleared before the first QCOMPARE, because a failing check returns from the function at
        // once and would leave the loader with a pointer to a destroyed local.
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
        // A standard reaction is in both rxnsRedox and rxnsStd, so isHalf is false and the sum is
        // 0 + 0 + 1. A reaction in none of the lists gives 0, and one in both rxnsOrg and
        // rxnsRedox gives 2; both fail.
        for (one_rxn *r : all) {
            const bool isOrg = org.contains(r);
            const bool isHalf = redox.contains(r) && !standard.contains(r);
            const bool isStd = standard.contains(r);
            QVERIFY2(int(isOrg) + int(isHalf) + int(isStd) == 1, qPrintable(r->name));
            QCOMPARE(isHalf, r->rdxrxn && !isOrg);
            QVERIFY(!isStd || redox.contains(r));
        }
        // The sets above hide repeated entries, but the list sizes count them, so this also
        // catches a reaction listed twice or one that neither pass read.
        QCOMPARE(d->rxnsOrg.size() + d->rxnsRedox.size(), all.size());
        QCOMPARE(d->solutesOrg.size() + d->solutesRedox.size(), d->solutesAll.size());

        // The counts the loader reports are the database's own.
        auto rows = [&](const char *sql) { return count_rows(path, QString::fromLatin1(sql)); };
        QCOMPARE(d->nelements, rows("SELECT count(*) FROM elements"));
        QCOMPARE(int(d->solutesAll.size()), rows("SELECT count(*) FROM solutes"));
        QCOMPARE(d->nsolids, rows("SELECT count(*) FROM solids"));
        QCOMPARE(d->nliquids, rows("SELECT count(*) FROM liquids"));
        QCOMPARE(d->ngases, rows("SELECT count(*) FROM gases"));
        // Reactions of type aux belong to each of the five selections. With 10 aqueous, 5 redox
        // and 3 aux rows, this list holds 13 and the redox list 8, so nrxnsAq has to be 21.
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
        // Neither the loader nor the helpers here may leave a connection registered under Qt's
        // default name.
        QVERIFY(!QSqlDatabase::contains(QString::fromLatin1(QSqlDatabase::defaultConnection)));

        // Every species and reaction holds the rows of its name, as one selection per name
        // finds them. The oxygen-gas solute is left out: the post-patch trims it.
        per_name_reference reference(path);
        QStringList wrong;
        for (const one_solute *r : d->solutesAll) {
            const QString lower = r->name.toLower();
            if (lower != QLatin1String("o2(g)") && lower != QLatin1String("o2g"))
                wrong << reference.check(r->name, r->composition);
        }
        for (const one_solid *r : d->solids)
            wrong << reference.check(r->name, r->composition);
        for (const one_liquid *r : d->liquids)
            wrong << reference.check(r->name, r->composition);
        for (const one_gas *r : d->gases)
            wrong << reference.check(r->name, r->composition);
        for (const QList<one_rxn *> &pass : {d->rxnsAqAll, d->rxnsRedoxAll, d->rxnsSolid, d->rxnsLiquid, d->rxnsGas})
            for (const one_rxn *r : pass)
                wrong << reference.check(r);
        // Each matching record added a null string, which compares equal to an empty one, so only
        // real differences remain. The message shows at most five of them.
        wrong.removeAll(QString());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 5).join(", ")));
    }

    // Without its indexes a database loads the same data.
    void withoutIndexes_data() { defaultDatabase_data(); }
    void withoutIndexes()
    {
        QFETCH(QString, file);
        QFETCH(thermo_data_type, dbtype);
        const QString path = QStringLiteral(TOVU_BUILD_DIR "/thermo/") + file;
        TOVU_REQUIRE_DATA(TOVU_HAVE_DEFAULT_DBS, QFile::exists(path), "default database not built");
        // Declared before the readers, so it is destroyed after them and the copy is deleted only
        // once they are gone.
        QTemporaryDir dir;
        const QString bare = dir.filePath(file);
        QVERIFY(copy_without_indexes(path, bare));

        quiet_notice notice;
        dbreader::set_version_notice(&notice);
        one_ctrlset ctrl;
        ctrl.redox = true;
        int rc = -1, rcBare = -1;
        auto indexed = full_load(path, dbtype, &ctrl, &rc);
        auto unindexed = full_load(bare, dbtype, &ctrl, &rcBare);
        dbreader::set_version_notice(nullptr);
        QCOMPARE(rc, 0);
        QCOMPARE(rcBare, 0);
        // Two empty loads would also give equal dumps, so the reference load must hold something.
        QVERIFY(!indexed->sdata->rxnsAqAll.isEmpty());
        // Without indexes SQLite may pick another plan and return unordered rows in another
        // sequence; the loaded data has to come out the same regardless.
        QCOMPARE(loader_dump::dump(*unindexed->sdata), loader_dump::dump(*indexed->sdata));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after it
// for its meta-object code to be compiled.
TOVU_TEST_CORE_MAIN(TestDbreaderDefaults)
#include "test_dbreader_defaults.moc"
