// The completion of a speciation result shared by the set-up page and the mixing window,
// on a sodium chloride water the engine speciates: the derived quantities against their
// definitions, the converged-only steps, the Eh rule and the ownership of replaced results.

#include "results/result_completion.h"
#include "results_fixture.h"
#include "tovu_test.h"

#include <QtTest>

#include <cmath>

namespace {

bool close(double a, double b, double rel = 1e-12) { return std::fabs(a - b) <= rel * std::max(std::fabs(b), 1e-300); }

double total(const one_water_result *r, const QString &element)
{
    for (const one_waterResult_element *e : r->soln_elem)
        if (e->element == element)
            return e->cmolal;
    return 0.0;
}

const one_waterResult_element *entry(const one_water_result *r, const QString &element)
{
    for (const one_waterResult_element *e : r->soln_elem)
        if (e->element == element)
            return e;
    return nullptr;
}

} // namespace

class test_result_completion : public QObject
{
    Q_OBJECT

private slots:
    void quantitiesFollowTheirDefinitions()
    {
        results_fixture::speciated_project p;
        QVERIFY(!p.failed);
        sim_data *sd = p.batch.sdata;
        p.water->Ehimposed = 0.3;
        p.water->pHspcn = 0.0; // as a project file without the key leaves it
        const QList<QString> notes = complete_speciation_result(&p.batch, sd, p.water, nullptr, true);
        QVERIFY(notes.isEmpty());
        const one_water_result *r = p.water->results;

        // ppm: mg of the element per kg of solution, the solution being 1 kg of water and
        // the dissolved Na and Cl.
        const double na = total(r, "Na"), cl = total(r, "Cl");
        QVERIFY(close(na, 0.1, 1e-6) && close(cl, 0.1, 1e-6));
        const double solution = 1000.0 + na * 22.98977 + cl * 35.4527;
        QVERIFY(close(entry(r, "Na")->cppm, 1e6 * na * 22.98977 / solution, 1e-9));
        QVERIFY(close(entry(r, "Cl")->cppm, 1e6 * cl * 35.4527 / solution, 1e-9));

        // TDS: the dissolved species' mass per kg of water, in kg.
        double dissolved = 0.0;
        for (const one_waterResult_solute *s : r->soln_aq)
            if (s->solute != "H2O")
                dissolved += s->cmolal * sd->solutes.at(p.batch.find_idxBatch_solute(s->solute))->molwt / 1000.0;
        QVERIFY(close(r->tds, dissolved, 1e-9));

        // The input pH is the water's, the speciated one goes to the water.
        QCOMPARE(r->pH, 7.0);
        QCOMPARE(p.water->pHspcn, r->resultpH);
        QVERIFY(std::fabs(r->resultpH - 7.0) < 1e-6);
        // No redox pair: the imposed Eh is kept, no result Eh.
        QCOMPARE(r->Eh, 0.3);
        QCOMPARE(r->resultEh, 0.0);
        // Log K at the water's temperature reaches the batch's reactions in use.
        QVERIFY(close(sd->rxnsAq.at(0)->eqk10, 13.9951, 1e-9));
        QVERIFY(close(sd->rxnsAq.at(1)->eqk10, 0.777, 1e-9));
        for (const one_waterResult_solute *s : r->soln_aq)
            QCOMPARE(s->cshow, s->cmolal);
    }

    void inputPHOfAnHMolality()
    {
        results_fixture::speciated_project p;
        p.water->typeH = units_H::H;
        p.water->Hmolal = 2.5e-8;
        complete_speciation_result(&p.batch, p.batch.sdata, p.water, nullptr, false);
        QVERIFY(close(p.water->results->pH, -std::log10(2.5e-8)));
    }

    void convergedRunsGetFreshReactionLists_data()
    {
        QTest::addColumn<bool>("converged");
        QTest::newRow("converged") << true;
        QTest::newRow("failed") << false;
    }

    void convergedRunsGetFreshReactionLists()
    {
        QFETCH(bool, converged);
        results_fixture::speciated_project p;
        sim_data *sd = p.batch.sdata;
        QVERIFY(sd->ctrlset);
        sd->ctrlset->dbaccess = true;
        // A solid the run did not know of: only the fresh lists name it.
        results_fixture::builder{sd}.rxn(sd->rxnsSolid, "Halite", " = 1.000 Na+ + 1.000 Cl-",
                                         {{"Na+", 1}, {"Cl-", 1}}, 1.57);
        const QList<one_waterResult_rxn *> engineEntries = p.water->results->soln_aqrxns;
        const QList<one_waterResult_rxn *> engineSolids = p.water->results->soln_solidrxns;
        complete_speciation_result(&p.batch, sd, p.water, nullptr, converged);
        const std::size_t records = sd->record_count();
        complete_speciation_result(&p.batch, sd, p.water, nullptr, converged);
        // A replaced result goes with all its entries: nothing piles up.
        QCOMPARE(sd->record_count(), records);
        const one_water_result *r = p.water->results;
        QVERIFY(sd->owns(r));
        if (!converged) {
            QCOMPARE(r->soln_aqrxns, engineEntries);
            QCOMPARE(r->soln_solidrxns, engineSolids);
            return;
        }
        QCOMPARE(r->soln_aqrxns.size(), sd->rxnsAq.size());
        for (qsizetype i = 0; i < sd->rxnsAq.size(); ++i) {
            QCOMPARE(r->soln_aqrxns.at(i)->name, sd->rxnsAq.at(i)->name);
            QVERIFY(close(r->soln_aqrxns.at(i)->eqk10, sd->rxnsAq.at(i)->eqk10, 1e-9));
        }
        QCOMPARE(r->soln_solidrxns.size(), 1);
        QCOMPARE(r->soln_solidrxns.first()->name, QStringLiteral("Halite"));
        // Saturation ratio IAP / K from the result's own activities.
        double iap = 1.0;
        for (const one_waterResult_solute *s : r->soln_aq)
            if (s->solute == "Na+" || s->solute == "Cl-")
                iap *= s->cmolal * s->gamma;
        QVERIFY(close(r->soln_solidrxns.first()->sat, iap / std::pow(10.0, 1.57), 1e-9));
    }

    void pairAtImposedEhReportsThatEh()
    {
        results_fixture::speciated_project p;
        p.water->Ehimposed = -0.12;
        one_elementComp *na = nullptr;
        for (one_elementComp *c : p.water->composition)
            if (c->element == "Na")
                na = c;
        QVERIFY(na);
        na->compoption = comp_redox;
        na->typeeqn = eqn_nernst;
        complete_speciation_result(&p.batch, p.batch.sdata, p.water, nullptr, false);
        QCOMPARE(p.water->results->resultEh, -0.12);
    }

    void elementWithoutMolecularWeightIsNamed()
    {
        results_fixture::speciated_project p;
        p.batch.sdata->elements.at(p.batch.find_idxBatch_element("Cl"))->molwt = 0.0;
        const QList<QString> notes = complete_speciation_result(&p.batch, p.batch.sdata, p.water, nullptr, false);
        QCOMPARE(notes, QList<QString>{"## result ppm: no molecular weight for element Cl; ppm not computed"});
    }
};

TOVU_TEST_CORE_MAIN(test_result_completion)
#include "test_result_completion.moc"
