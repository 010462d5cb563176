// The Eh a run on the set-up page reports, on the cmp database: the imposed one when a
// redox pair is held at the imposed Eh (whatever O2(aq) molality the water carries),
// else the one computed from O2(aq), which the iron pair then shares.

#include "engine/seawater_case.h"
#include "foundation/eqn_functions.h"
#include "engine/one_chargeBalance_setup.h"
#include "setup/setup.h"
#include "tovu_test.h"

#include <QFileInfo>
#include <QtTest>

#include <cmath>

class TestChemsysEh : public QObject
{
    Q_OBJECT

    seawater_case::database data;

    // Fe and Cl at pH 3 with the Fe+++ couple chosen, O2(aq) at 1e-8 molal; the Fe
    // condition at the imposed Eh, or a plain total.
    bool build(seawater_case::water_case &wc, double Eh, bool ironAtEh)
    {
        wc.init_batch(data);
        sim_data *sd = wc.batch;
        chemsys_rules rules(wc.sb.get(), data.loader.get());
        if (rules.assemble_system({"Fe", "Cl"}) != 0)
            return false;
        rules.compile_redoxPairsList();
        const chemsys_rules::redox_choice choice = seawater_case::couple_choice(sd, "Fe", "Fe+++");
        one_element *fe = sd->elements.at(wc.sb->find_idxBatch_element("Fe"));
        if (choice.pairs_selected.size() != 1 || rules.add_redoxComponents(fe, choice))
            return false;
        if (!wc.add_water({{"Fe", 1e-3}, {"Cl", 1e-2}}, 3.0, 25.0, 1.0, "iron"))
            return false;
        one_water *w = wc.water;
        w->Ehimposed = Eh;
        if (ironAtEh) {
            one_elementComp *c = w->composition.at(wc.sb->find_idxBatch_element("Fe"));
            c->compoption = comp_redox;
            c->redoxname = "Fe+++";
            c->typeeqn = eqn_nernst;
        }
        w->redox = true;
        w->redoxO2g = sd->adopt(wc.sb->setup_one_elementComp(sd->nameO2aq));
        return w->redoxO2g->compoption == comp_total && w->redoxO2g->molal == 1e-8;
    }
    static one_rxn *reaction(sim_data *sd, const QString &name)
    {
        for (one_rxn *r : sd->rxnsAq)
            if (r->name == name)
                return r;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        const QString db = TOVU_BUILD_DIR "/thermo/db-EQ3v1996-cmp.db";
        TOVU_REQUIRE_DATA(TOVU_HAVE_DEFAULT_DBS, QFileInfo::exists(db), "the cmp database has not been built");
        QVERIFY2(data.load(db, true), qPrintable(data.problem));
    }

    void reportedEhIsTheImposedOne_data()
    {
        QTest::addColumn<double>("Eh");
        QTest::newRow("0.65 V") << 0.65;
        QTest::newRow("0.30 V") << 0.30;
    }
    void reportedEhIsTheImposedOne()
    {
        QFETCH(double, Eh);
        seawater_case::water_case wc;
        QVERIFY(build(wc, Eh, true));
        setup page;
        page.set_simType(batchSpcn, nullptr, nullptr, wc.sb.get());
        QVERIFY(!page.speciation_driver(int(wc.batch->waters.indexOf(wc.water))));
        const one_water_result *r = wc.water->results;
        QVERIFY(r && r->converged);
        QCOMPARE(r->resultEh, Eh);
        // The iron pair is at that Eh; the free O2(aq) of 1e-8 molal is not.
        eqn_functions eqn;
        const double pair = eqn.get_Eh_redoxRxnPair(wc.sb.get(), reaction(wc.batch, "Fe+++"), wc.water->results, 25.0);
        QVERIFY2(std::fabs(pair - Eh) < 1e-9, qPrintable(QString::number(pair, 'g', 12)));
        const double oxygen = eqn.get_Eh_redoxRxnPair(wc.sb.get(), wc.batch->rxnH2ORedox, wc.water->results, 25.0);
        QVERIFY(std::fabs(oxygen - Eh) > 0.01);
    }

    // Nothing imposed: the Eh computed from O2(aq) at 1e-8 molal, and the iron pair that
    // O2(aq) governs through the database's couple gives the same Eh.
    void reportedEhIsTheComputedOne()
    {
        seawater_case::water_case wc;
        QVERIFY(build(wc, 0.65, false));
        setup page;
        page.set_simType(batchSpcn, nullptr, nullptr, wc.sb.get());
        QVERIFY(!page.speciation_driver(int(wc.batch->waters.indexOf(wc.water))));
        const one_water_result *r = wc.water->results;
        QVERIFY(r && r->converged);
        eqn_functions eqn;
        const double oxygen = eqn.get_Eh_redoxRxnPair(wc.sb.get(), wc.batch->rxnH2ORedox, wc.water->results, 25.0);
        QCOMPARE(r->resultEh, oxygen);
        QVERIFY(std::fabs(oxygen - 0.65) > 0.01);
        const double pair = eqn.get_Eh_redoxRxnPair(wc.sb.get(), reaction(wc.batch, "Fe+++"), wc.water->results, 25.0);
        QVERIFY2(std::fabs(pair - oxygen) < 1e-9, qPrintable(QString::number(pair - oxygen, 'g', 6)));
    }
};

TOVU_TEST_MAIN(TestChemsysEh)
#include "test_chemsys_eh.moc"
