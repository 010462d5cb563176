// The log K of the water redox half reaction H2O = 0.5 O2(aq) + 2 H+ + 2 e-, taken from
// the loaded database: half of its Eh reaction 2 H2O = O2(g) + 4 H+ + 4 e- less
// O2(aq) = O2(g). Checked against the numbers of the data0 files themselves, read here
// without the importer, and the built-in constants for a database without them.

#include "thermodb/data_patches.h"
#include "thermodb/dbreader.h"
#include "foundation/eqn_functions.h"
#include "foundation/thermo_prop.h"
#include "tovu_test.h"

#include <QFile>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

constexpr double ln10 = 2.302585092994046;

// The first two number lines after the line that starts with `after`, from the first
// such line at or past `from`.
QList<double> grid_after(const QStringList &lines, qsizetype from, const QString &after)
{
    QList<double> out;
    for (qsizetype i = from; i < lines.size(); ++i) {
        if (!lines.at(i).trimmed().startsWith(after))
            continue;
        for (qsizetype j = i + 1; j < lines.size() && out.size() < 8; ++j) {
            if (lines.at(j).startsWith('*'))
                continue;
            for (const QString &t : lines.at(j).split(' ', Qt::SkipEmptyParts))
                out.append(t.toDouble());
        }
        break;
    }
    return out;
}

// A data0 file's Eh reaction grid and its O2(aq) = O2(g) grid (the O2(aq) block).
struct data0_grids
{
    QList<double> eh;
    QList<double> o2aq;

    explicit data0_grids(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return;
        const QStringList lines = QString::fromLatin1(f.readAll()).split('\n');
        eh = grid_after(lines, 0, QStringLiteral("log k for eh reaction"));
        for (qsizetype i = 1; i < lines.size(); ++i) {
            if (lines.at(i).trimmed() == QStringLiteral("O2(aq)") && lines.at(i - 1).startsWith("+----")) {
                o2aq = grid_after(lines, i, QStringLiteral("**** logK grid"));
                break;
            }
        }
    }
};

std::unique_ptr<dbreader> load(const QString &path, thermo_data_type type)
{
    one_ctrlset ctrl;
    ctrl.redox = true;
    sim_data given;
    given.dbtype = type;
    given.dbref = path;
    given.ctrlset = &ctrl;
    auto reader = std::make_unique<dbreader>();
    if (reader->db_retrieve_data(&given) != 0 || reader->db_manage_data(&given) != 0)
        return nullptr;
    return reader;
}

// A loaded data set of the bare minimum: the Eh reaction over four temperatures, the O2
// gas and a reaction between O2(aq) and it, as given.
struct minimal
{
    sim_data d;
    minimal(const QList<QPair<QString, double>> &species, const QList<double> &logK)
    {
        d.nameO = "O";
        d.nameO2aq = "O2(aq)";
        d.bdot = d.make<one_bdot_properties>();
        d.bdot->TC = {0.01, 25.0, 60.0, 100.0};
        d.bdot->ehLogK = {-91.0, -83.0, -74.0, -66.0};
        auto *gas = d.make<one_gas>();
        gas->name = "O2(g)";
        gas->composition = d.make<one_comp_elements>();
        gas->composition->element = {"O"};
        gas->composition->stoich = {2.0};
        d.gases.append(gas);
        auto *r = d.make<one_rxn>();
        r->name = "O2(aq)";
        r->composition = d.make<one_comp_solutes>();
        for (const auto &[name, nu] : species) {
            r->composition->solute.append(name);
            r->composition->stoich.append(nu);
        }
        r->eqk = d.make<one_rxn_eqk>();
        r->eqk->type_eqn = eqkLog10_polynom;
        r->eqk->temperature = d.bdot->TC;
        r->eqk->eqkLog10 = logK;
        r->eqk->coeff = {logK.value(1)}; // constant fit, used off the grid only
        r->eqk->quotient = {0.0};
        d.rxnsRedoxAll.append(r);
    }
};

} // namespace

class TestWaterHalfReaction : public QObject
{
    Q_OBJECT

private slots:
    // Every shipped database carries both reactions; the half reaction's log K at the
    // grid temperatures is half the difference of the data0 numbers, its fit passes
    // through them, and its van't Hoff pair reproduces 25 degC and the slope to 60 degC.
    void derivedFromTheShippedDatabases_data()
    {
        QTest::addColumn<QString>("set");
        QTest::addColumn<thermo_data_type>("type");
        QTest::newRow("cmp") << "cmp" << eq36_96_cmp;
        QTest::newRow("geo") << "geo" << eq36_96_geo;
        QTest::newRow("sup") << "sup" << eq36_96_sup;
        QTest::newRow("ymp") << "ymp" << eq36_96_ymp;
    }
    void derivedFromTheShippedDatabases()
    {
        QFETCH(QString, set);
        QFETCH(thermo_data_type, type);
        const QString db = QStringLiteral(TOVU_BUILD_DIR "/thermo/db-EQ3v1996-") + set + ".db";
        const data0_grids d0(QStringLiteral(TOVU_SHARED_DATA_DIR "/eq36/") + set + ".d0");
        TOVU_REQUIRE_DATA(TOVU_HAVE_DEFAULT_DBS, QFile::exists(db), "default database not built");
        TOVU_REQUIRE_DATA(TOVU_HAVE_EQ36_FILES, d0.eh.size() == 8 && d0.o2aq.size() == 8,
                          "the log K grids of the data0 file are not available");
        const std::unique_ptr<dbreader> reader = load(db, type);
        QVERIFY(reader);

        std::unique_ptr<one_rxn_eqk> eqk(data_patches::derive_eqk(reader->sdata));
        QVERIFY(eqk);
        QCOMPARE(eqk->type_eqn, int(eqkLog10_polynom));
        thermo_prop prop;
        const double TC[] = {0.01, 25.0, 60.0, 100.0};
        for (int i = 0; i < 4; ++i) {
            const double expected = 0.5 * (d0.eh.at(i) - d0.o2aq.at(i));
            QVERIFY2(std::fabs(eqk->eqkLog10.at(i) - expected) < 1e-9, qPrintable(QString::number(TC[i])));
            const double fit = prop.eqk_Log10(eqk.get(), TC[i]);
            QVERIFY2(std::fabs(fit - expected) < 1e-6, qPrintable(QString::number(TC[i]) + ": " + QString::number(fit)));
        }
        const double at25 = 0.5 * (d0.eh.at(1) - d0.o2aq.at(1));
        QVERIFY(std::fabs(eqk->lnK25 / ln10 - at25) < 1e-6);
        const double at60 = 0.5 * (d0.eh.at(2) - d0.o2aq.at(2));
        QVERIFY2(std::fabs(thermo_prop::logK_vantHoff(eqk->lnK25, eqk->dH, 60.0) - at60) < 0.02,
                 qPrintable(QString::number(eqk->dH)));
        qInfo("%s: log K(25 degC) %.6g, dH %.6g kcal/mol", qPrintable(set), eqk->lnK25 / ln10, eqk->dH);

        // The built reaction carries it, and the engine's evaluation reads the same.
        sim_data batch;
        batch.nameH2O = "H2O";
        batch.nameO2aq = "O2(aq)";
        batch.nameHplus = "H+";
        bool derived = false;
        batch.rxnH2ORedox = batch.adopt(data_patches().set_rxn_h2oRedox(&batch, reader->sdata, &derived));
        QVERIFY(derived);
        bool ok = false;
        QVERIFY(std::fabs(eqn_functions::water_half_logK(&batch, 25.0, &ok) - at25) < 1e-6 && ok);
    }

    // The reaction between O2(aq) and O2(g) is read in whatever multiple or direction it
    // is written; without it, or without the Eh reaction, the built-in constants stand.
    void derivation_data()
    {
        using species = QList<QPair<QString, double>>;
        QTest::addColumn<species>("reaction");
        QTest::addColumn<bool>("withEh");
        QTest::addColumn<bool>("derived");
        QTest::addColumn<double>("logK25"); // of the half reaction
        // The O2(aq) grid at 25 degC is 3 in each written form.
        QTest::newRow("O2(aq) = O2(g)") << species{{"O2(aq)", -1}, {"O2(g)", 1}} << true << true << -43.0;
        QTest::newRow("2 O2(g) = 2 O2(aq)") << species{{"O2(g)", -2}, {"O2(aq)", 2}} << true << true << -43.0;
        QTest::newRow("no Eh reaction") << species{{"O2(aq)", -1}, {"O2(g)", 1}} << false << false << -43.08;
        QTest::newRow("a third species") << species{{"O2(aq)", -1}, {"O2(g)", 1}, {"H2O", 0.5}} << true << false
                                         << -43.08;
        QTest::newRow("unbalanced") << species{{"O2(aq)", -1}, {"O2(g)", 0.5}} << true << false << -43.08;
    }
    void derivation()
    {
        using species = QList<QPair<QString, double>>;
        QFETCH(species, reaction);
        QFETCH(bool, withEh);
        QFETCH(bool, derived);
        QFETCH(double, logK25);
        // 2 O2(g) = 2 O2(aq) has log K -6 for the 3 of O2(aq) = O2(g).
        const double k = reaction.first().second == -2 ? -6.0 : 3.0;
        minimal m(reaction, {2.7 * k / 3.0, k, 3.1 * k / 3.0, 3.1 * k / 3.0});
        if (!withEh)
            m.d.bdot->ehLogK.clear();
        sim_data batch;
        batch.nameH2O = "H2O";
        batch.nameO2aq = "O2(aq)";
        batch.nameHplus = "H+";
        bool was = !derived;
        one_rxn *rxn = batch.adopt(data_patches().set_rxn_h2oRedox(&batch, &m.d, &was));
        QCOMPARE(was, derived);
        QCOMPARE(rxn->eqk->type_eqn, int(derived ? eqkLog10_polynom : eqkLog10_vantHoff));
        QVERIFY2(std::fabs(thermo_prop().eqk_Log10(rxn->eqk, 25.0) - logK25) < 1e-9,
                 qPrintable(QString::number(thermo_prop().eqk_Log10(rxn->eqk, 25.0), 'g', 12)));
        if (derived)
            QVERIFY(std::fabs(rxn->eqk->eqkLog10.at(2) - 0.5 * (-74.0 - 3.1)) < 1e-12);
    }

    void noLoadedDataMeansTheBuiltInConstants()
    {
        QVERIFY(!data_patches::derive_eqk(nullptr));
        sim_data empty;
        QVERIFY(!data_patches::derive_eqk(&empty));
        bool derived = true;
        one_rxn *rxn = empty.adopt(data_patches().set_rxn_h2oRedox(&empty, nullptr, &derived));
        QVERIFY(!derived);
        QCOMPARE(rxn->eqk->lnK25, data_patches::fallback_lnK25);
        QCOMPARE(rxn->eqk->dH, data_patches::fallback_dH);
    }
};

TOVU_TEST_CORE_MAIN(TestWaterHalfReaction)
#include "test_water_half_reaction.moc"
