// End to end: an acid ferrous/ferric chloride water at an imposed Eh, with the chemical
// system that the collection rules and the Fe+++ redox pair bring from the cmp
// database. The database writes its couples with O2(aq) in place of electrons
// (Fe+++ + 0.5 H2O = Fe++ + H+ + 0.25 O2(aq)), so the engine must turn the couple into
// Fe+++ + e- = Fe++ through the water half reaction before the Nernst equation means
// anything, and the Eh reported from the result must be the one imposed.

#include "seawater_case.h"
#include "foundation/eqn_functions.h"
#include "engine/sim0D.h"
#include "tovu_test.h"

#include <QFileInfo>
#include <QtTest>

#include <cmath>

namespace {

constexpr double ln10 = 2.302585092994046;
constexpr double kB = 8.617333262e-5; // eV/K

// From the cmp data0 file itself: the log K grid (0.01, 25, 60, 100 ... degC) of the
// Eh reaction, or of the species block of that name.
QList<double> data0_grid(const QString &block)
{
    QFile f(QStringLiteral(TOVU_SHARED_DATA_DIR "/eq36/cmp.d0"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromLatin1(f.readAll()).split('\n');
    qsizetype i = 0;
    if (block.isEmpty()) {
        while (i < lines.size() && !lines.at(i).startsWith("log k for eh reaction"))
            ++i;
    } else {
        while (i + 1 < lines.size() && !(lines.at(i).startsWith("+----") && lines.at(i + 1).trimmed() == block))
            ++i;
        while (i < lines.size() && !lines.at(i).startsWith("**** logK grid"))
            ++i;
    }
    QList<double> out;
    for (++i; i < lines.size() && out.size() < 8; ++i) {
        if (lines.at(i).startsWith('*'))
            continue;
        for (const QString &t : lines.at(i).split(' ', Qt::SkipEmptyParts))
            out.append(t.toDouble());
    }
    return out;
}

// The water of one run: its case, engine and result (attached to the water).
struct iron_run
{
    seawater_case::water_case wc;
    sim0D engine;
    one_water_result *result = nullptr;
    bool failed = true;

    double activity(const QString &name) const
    {
        for (const auto *s : result->soln_aq) {
            if (s->solute == name)
                return s->activity;
        }
        return std::nan("");
    }
    one_rxn *reaction(const QString &name) const
    {
        for (one_rxn *r : wc.batch->rxnsAq) {
            if (r->name == name)
                return r;
        }
        return nullptr;
    }
    // As the set-up page does after a run: every reaction in use, and the water half
    // reaction, take the log K the engine used at the water temperature.
    void store_logK() const
    {
        qsizetype k = 0;
        for (one_rxn *r : wc.batch->rxnsAq) {
            if (r->inuse && k < result->soln_aqrxns.size())
                r->eqk10 = result->soln_aqrxns.at(k++)->eqk10;
        }
        if (wc.batch->rxnH2ORedox && result->soln_rxnH2O)
            wc.batch->rxnH2ORedox->eqk10 = result->soln_rxnH2O->eqk10;
    }
    double reported_eh(one_rxn *rxn) const
    {
        return eqn_functions().get_Eh_redoxRxnPair(wc.sb.get(), rxn, result, wc.water->TC);
    }
};

} // namespace

class TestRedoxCmp : public QObject
{
    Q_OBJECT

    seawater_case::database data;

    // Fe and Cl at pH 3 with the Fe+++ couple as the Fe condition ("Nernst Eqn" at Eh);
    // O2(aq) either fixed by the same Eh through the water redox pair, or at a molality.
    void run(iron_run &r, double Eh, double TC, bool oxygenByEh, double oxygenMolal = 1e-8)
    {
        r.wc.init_batch(data);
        sbatch *sb = r.wc.sb.get();
        sim_data *sd = r.wc.batch;
        chemsys_rules rules(sb, data.loader.get());
        QCOMPARE(rules.assemble_system({"Fe", "Cl"}), 0);
        rules.compile_redoxPairsList();

        // The element browser's choice: the Fe+++ couple, the other iron couples unused.
        const chemsys_rules::redox_choice choice = seawater_case::couple_choice(sd, "Fe", "Fe+++");
        QCOMPARE(choice.pairs_selected.size(), 1);
        one_element *fe = sd->elements.at(sb->find_idxBatch_element("Fe"));
        QVERIFY2(!rules.add_redoxComponents(fe, choice), qPrintable(rules.messages.join('\n')));
        one_rxn *couple = r.reaction("Fe+++");
        QVERIFY(couple);
        QVERIFY(couple->composition->solute.contains(sd->nameO2aq));

        QVERIFY2(r.wc.add_water({{"Fe", 1e-3}, {"Cl", 1e-2}}, 3.0, TC, 1.0, "iron"), qPrintable(r.wc.problem));
        one_water *w = r.wc.water;
        w->Ehimposed = Eh;
        one_elementComp *c = w->composition.at(sb->find_idxBatch_element("Fe"));
        c->compoption = comp_redox;
        c->redoxname = "Fe+++";
        c->typeeqn = eqn_nernst;
        w->redox = true;
        w->redoxO2g = sd->adopt(sb->setup_one_elementComp(sd->nameO2aq));
        w->redoxO2g->molal = oxygenMolal;
        if (oxygenByEh) {
            w->redoxO2g->compoption = comp_redox;
            w->redoxO2g->typeeqn = eqn_nernst_h2o;
            w->redoxO2g->redoxname = sd->rxnH2ORedox->name;
        }

        one_chargeBalance_setup cb;
        r.failed = r.engine.driver(sd, &cb, w);
        r.result = sd->attach_result(w, r.engine.results());
        QVERIFY2(!r.failed, qPrintable(r.engine.listErrorMsgs().join('\n')));
        r.store_logK();
    }

private slots:
    void initTestCase()
    {
        const QString db = TOVU_BUILD_DIR "/thermo/db-EQ3v1996-cmp.db";
        TOVU_REQUIRE_DATA(TOVU_HAVE_DEFAULT_DBS, QFileInfo::exists(db), "the cmp database has not been built");
        QVERIFY2(data.load(db, true), qPrintable(data.problem));
    }

    // Equal Fe++ and Fe+++ activities sit at the couple's own E0, whatever Eh is
    // imposed: 0.772 V at 25 degC from the cmp log K and the water half reaction, 0.771 V
    // in the usual tables.
    void ironFollowsItsOwnStandardPotential_data()
    {
        QTest::addColumn<double>("Eh");
        QTest::newRow("0.77 V") << 0.77;
        QTest::newRow("0.60 V") << 0.60;
        QTest::newRow("0.90 V") << 0.90;
    }
    void ironFollowsItsOwnStandardPotential()
    {
        QFETCH(double, Eh);
        iron_run r;
        run(r, Eh, 25.0, true);
        if (QTest::currentTestFailed())
            return;
        const double E0 = Eh + kB * 298.15 * std::log(r.activity("Fe++") / r.activity("Fe+++"));
        QVERIFY2(std::fabs(E0 - 0.771) < 0.003, qPrintable(QString::number(E0, 'g', 8)));
    }

    // The iron ratio at an imposed Eh is the Nernst equation's with the database's own E0:
    // its couple Fe+++ + 0.5 H2O = Fe++ + H+ + 0.25 O2(g) less a quarter of its Eh reaction
    // 2 H2O = O2(g) + 4 H+ + 4 e-, both from the data0 file, not through the importer.
    void ironAtTheDatabasesOwnE0_data()
    {
        QTest::addColumn<double>("Eh");
        QTest::addColumn<double>("TC");
        QTest::addColumn<bool>("oxygenByEh");
        QTest::addColumn<int>("grid"); // position of TC in the data0 grid
        QTest::newRow("0.65 V, 25 degC, O2(aq) at Eh") << 0.65 << 25.0 << true << 1;
        QTest::newRow("0.80 V, 25 degC, O2(aq) 1e-8 molal") << 0.80 << 25.0 << false << 1;
        QTest::newRow("0.70 V, 60 degC, O2(aq) at Eh") << 0.70 << 60.0 << true << 2;
        QTest::newRow("0.60 V, 100 degC, O2(aq) 1e-8 molal") << 0.60 << 100.0 << false << 3;
    }
    void ironAtTheDatabasesOwnE0()
    {
        QFETCH(double, Eh);
        QFETCH(double, TC);
        QFETCH(bool, oxygenByEh);
        QFETCH(int, grid);
        const QList<double> couple = data0_grid(QStringLiteral("Fe+++"));
        const QList<double> eh = data0_grid(QString());
        TOVU_REQUIRE_DATA(TOVU_HAVE_EQ36_FILES, couple.size() == 8 && eh.size() == 8,
                          "the log K grids of cmp.d0 are not available");
        const double kT = kB * (TC + 273.15);
        const double E0 = kT * ln10 * (couple.at(grid) - 0.25 * eh.at(grid));
        iron_run r;
        run(r, Eh, TC, oxygenByEh);
        if (QTest::currentTestFailed())
            return;
        const double lnRatio = std::log(r.activity("Fe++") / r.activity("Fe+++"));
        QVERIFY2(std::fabs(lnRatio - (E0 - Eh) / kT) < 1e-6,
                 qPrintable(QString::number(lnRatio, 'g', 10) + " against " + QString::number((E0 - Eh) / kT, 'g', 10)));
    }

    // The lone basis species: no aqueous reaction of cmp names MoO4--, yet molybdenum
    // brings it, with its own mass balance, and it holds the whole Mo total.
    void molybdenumAsItsBasisSpecies()
    {
        iron_run r;
        r.wc.init_batch(data);
        chemsys_rules rules(r.wc.sb.get(), data.loader.get());
        QCOMPARE(rules.assemble_system({"Mo", "Na"}), 0);
        QVERIFY(r.wc.sb->find_idxBatch_solute("MoO4--") >= 0);
        QVERIFY2(r.wc.add_water({{"Mo", 5e-8}, {"Na", 1e-3}}, 8.0, 25.0, 1.0, "mo"), qPrintable(r.wc.problem));
        one_water *w = r.wc.water;
        w->redox = true;
        w->redoxO2g = r.wc.batch->adopt(r.wc.sb->setup_one_elementComp(r.wc.batch->nameO2aq));
        one_chargeBalance_setup cb;
        r.failed = r.engine.driver(r.wc.batch, &cb, w);
        r.result = r.wc.batch->attach_result(w, r.engine.results());
        QVERIFY2(!r.failed, qPrintable(r.engine.listErrorMsgs().join('\n')));
        double mo = 0.0;
        for (const auto *s : r.result->soln_aq)
            if (s->solute == "MoO4--")
                mo = s->cmolal;
        QVERIFY2(std::fabs(mo / 5e-8 - 1.0) < 1e-9, qPrintable(QString::number(mo, 'g', 10)));
    }

    // With O2(aq) fixed by the same Eh, the water is at one Eh throughout: the Eh
    // reported from the water half reaction and from the pair are the imposed one, and
    // the database's couple, written with O2(aq), holds at the result.
    void oneEhThroughout_data()
    {
        QTest::addColumn<double>("Eh");
        QTest::addColumn<double>("TC");
        QTest::newRow("0.77 V, 25 degC") << 0.77 << 25.0;
        QTest::newRow("0.45 V, 25 degC") << 0.45 << 25.0;
        QTest::newRow("0.70 V, 60 degC") << 0.70 << 60.0;
    }
    void oneEhThroughout()
    {
        QFETCH(double, Eh);
        QFETCH(double, TC);
        iron_run r;
        run(r, Eh, TC, true);
        if (QTest::currentTestFailed())
            return;
        const sim_data *sd = r.wc.batch;
        const double water = r.reported_eh(sd->rxnH2ORedox);
        QVERIFY2(std::fabs(water - Eh) < 1e-9, qPrintable(QString::number(water, 'g', 12)));
        one_rxn *couple = r.reaction("Fe+++");
        const double pair = r.reported_eh(couple);
        QVERIFY2(std::fabs(pair - Eh) < 1e-9, qPrintable(QString::number(pair, 'g', 12)));

        double lnQK = -ln10 * couple->eqk10;
        for (int k = 0; k < couple->composition->solute.size(); ++k)
            lnQK += couple->composition->stoich.at(k) * std::log(r.activity(couple->composition->solute.at(k)));
        QVERIFY2(std::fabs(lnQK) < 1e-8, qPrintable(QString::number(lnQK)));
    }

    // O2(aq) given as a molality is the user's own redox level: iron still follows the
    // imposed Eh, unmoved by the oxygen, and the pair reports that Eh.
    void ironIgnoresAnOxygenMolality()
    {
        iron_run byEh, low, high;
        run(byEh, 0.65, 25.0, true);
        run(low, 0.65, 25.0, false, 1e-8);
        run(high, 0.65, 25.0, false, 2.5e-4);
        if (QTest::currentTestFailed())
            return;
        const double ratio = byEh.activity("Fe++") / byEh.activity("Fe+++");
        for (const iron_run *r : {&low, &high}) {
            const double other = r->activity("Fe++") / r->activity("Fe+++");
            QVERIFY2(std::fabs(other / ratio - 1.0) < 1e-8, qPrintable(QString::number(other / ratio, 'g', 12)));
            const double pair = r->reported_eh(r->reaction("Fe+++"));
            QVERIFY2(std::fabs(pair - 0.65) < 1e-9, qPrintable(QString::number(pair, 'g', 12)));
        }
    }
};

TOVU_TEST_CORE_MAIN(TestRedoxCmp)
#include "test_redox_cmp.moc"
