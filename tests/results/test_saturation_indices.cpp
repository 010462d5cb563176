// Log K and saturation ratios of a result's reactions, on a small batch built in the test:
// calcite and gypsum dissolutions, one aqueous and one gas reaction, log K in the van't
// Hoff form with no enthalpy so that log K is the same at every temperature.

#include "results/saturation_indices.h"

#include "foundation/sbatch.h"
#include "tovu_test.h"

#include <QtTest>

#include <cmath>

namespace {

struct fixture
{
    sbatch batch;
    sim_data *sd = batch.sdata;
    one_water_result *result = nullptr;

    fixture()
    {
        sd->ctrlset = sd->make<one_ctrlset>();
        result = sd->make<one_water_result>();
        result->TC = 40.0;
    }

    one_rxn *rxn(QList<one_rxn *> &list, const QString &name, double logK,
                 const QList<QPair<QString, double>> &species)
    {
        auto *r = sd->make<one_rxn>();
        r->name = name;
        r->eqk = sd->make<one_rxn_eqk>();
        r->eqk->type_eqn = eqkLog10_vantHoff;
        r->eqk->lnK25 = logK * std::log(10.0);
        r->composition = sd->make<one_comp_solutes>();
        for (const auto &[n, nu] : species) {
            r->composition->solute.append(n);
            r->composition->stoich.append(nu);
        }
        r->composition->count = int(species.size());
        list.append(r);
        return r;
    }

    // A species with molality m and activity coefficient g.
    void species(const QString &name, double m, double g)
    {
        auto *s = sd->make<one_waterResult_solute>();
        s->solute = name;
        s->cmolal = m;
        s->gamma = g;
        result->soln_aq.append(s);
    }

    one_waterResult_rxn *entry(QList<one_waterResult_rxn *> &list, const QString &name)
    {
        auto *e = sd->make<one_waterResult_rxn>();
        e->name = name;
        list.append(e);
        return e;
    }

    // Calcite as the issue gives it: a(Ca++) 1e-3, a(HCO3-) 10^-2.5, a(H+) 1e-8.
    void calcite_water()
    {
        rxn(sd->rxnsSolid, "Calcite", 1.8487, {{"H+", -1}, {"Ca++", 1}, {"HCO3-", 1}});
        species("H+", 1e-8 / 0.8, 0.8);
        species("Ca++", 1e-3 / 0.25, 0.25);
        species("HCO3-", std::pow(10.0, -2.5) / 0.7, 0.7);
        species("H2O", 55.5, 1.0 / 55.5);
    }
};

bool near(double a, double b, double rel = 1e-4) { return std::fabs(a - b) <= rel * std::fabs(b); }

} // namespace

class TestSaturationIndices : public QObject
{
    Q_OBJECT

private slots:
    void calciteSaturationRatio()
    {
        fixture f;
        f.calcite_water();
        one_waterResult_rxn *e = f.entry(f.result->soln_solidrxns, "stale name");
        get_saturation_indices(&f.batch, f.result);
        QCOMPARE(e->name, QString("Calcite"));
        QVERIFY(near(e->eqk10, 1.8487, 1e-12));
        QVERIFY2(near(e->sat, 4.4802), qPrintable(QString::number(e->sat, 'g', 8)));
        // Recomputed from the inputs: a second call gives the same values.
        get_saturation_indices(&f.batch, f.result);
        QVERIFY(near(e->sat, 4.4802));
    }

    void waterAndSaturationAtOne()
    {
        // Gypsum with water at +2: water counts by its activity like any other species.
        fixture f;
        f.species("Ca++", 1e-2, 0.5);
        f.species("SO4--", 1e-2, 0.5);
        f.species("H2O", 55.5, 1.0 / 55.5 * 0.9);
        const double logIAP = 2 * std::log10(0.005) + 2 * std::log10(0.9);
        f.rxn(f.sd->rxnsSolid, "Gypsum", logIAP, {{"Ca++", 1}, {"SO4--", 1}, {"H2O", 2}});
        one_waterResult_rxn *e = f.entry(f.result->soln_solidrxns, "Gypsum");
        get_saturation_indices(&f.batch, f.result);
        QVERIFY(near(e->sat, 1.0, 1e-12));
    }

    void missingSpeciesIsNotComputable_data()
    {
        QTest::addColumn<QString>("species");
        QTest::newRow("absent species") << "CO3--";
        QTest::newRow("case differs") << "h+";
    }
    void missingSpeciesIsNotComputable()
    {
        QFETCH(QString, species);
        fixture f;
        f.calcite_water();
        f.rxn(f.sd->rxnsSolid, "Other", 1.0, {{"Ca++", 1}, {species, 1}});
        f.entry(f.result->soln_solidrxns, "Calcite");
        one_waterResult_rxn *e = f.entry(f.result->soln_solidrxns, "Other");
        get_saturation_indices(&f.batch, f.result);
        QVERIFY(std::isnan(e->sat));
        QVERIFY(near(e->eqk10, 1.0, 1e-12));
        QVERIFY(near(f.result->soln_solidrxns.first()->sat, 4.4802));
    }

    void emptyStoichiometryAndZeroCoefficient()
    {
        fixture f;
        f.calcite_water();
        f.rxn(f.sd->rxnsSolid, "Bare", 2.0, {});
        // A zero coefficient adds nothing, even for a species the result lacks.
        f.rxn(f.sd->rxnsSolid, "Zero", 0.5, {{"Ca++", 1}, {"Nothing", 0}});
        f.entry(f.result->soln_solidrxns, "Calcite");
        one_waterResult_rxn *bare = f.entry(f.result->soln_solidrxns, "Bare");
        one_waterResult_rxn *zero = f.entry(f.result->soln_solidrxns, "Zero");
        get_saturation_indices(&f.batch, f.result);
        QVERIFY(near(bare->sat, 0.01, 1e-12));
        QVERIFY(near(zero->sat, std::pow(10.0, -3.0 - 0.5), 1e-10));
    }

    void listsOfDifferentLengths()
    {
        fixture f;
        f.calcite_water();
        f.rxn(f.sd->rxnsSolid, "Unlisted", 3.0, {});
        // One result entry for two batch solids: the second batch solid is skipped.
        one_waterResult_rxn *first = f.entry(f.result->soln_solidrxns, "x");
        get_saturation_indices(&f.batch, f.result);
        QCOMPARE(f.result->soln_solidrxns.size(), 1);
        QCOMPARE(first->name, QString("Calcite"));

        // Extra result entries beyond the batch's list keep their names and values.
        fixture g;
        g.calcite_water();
        g.entry(g.result->soln_solidrxns, "Calcite");
        one_waterResult_rxn *extra = g.entry(g.result->soln_solidrxns, "Extra");
        extra->eqk10 = 7.0;
        extra->sat = 8.0;
        get_saturation_indices(&g.batch, g.result);
        QCOMPARE(extra->name, QString("Extra"));
        QCOMPARE(extra->eqk10, 7.0);
        QCOMPARE(extra->sat, 8.0);
    }

    void aqueousAndGasReactionsByName()
    {
        fixture f;
        f.calcite_water();
        f.rxn(f.sd->rxnsAq, "CO3--", -10.3, {{"CO3--", -1}, {"H+", -1}, {"HCO3-", 1}});
        f.rxn(f.sd->rxnsGas, "CO2(g)", -7.8, {{"CO2(g)", -1}});
        one_waterResult_rxn *aq = f.entry(f.result->soln_aqrxns, "co3--"); // case ignored
        one_waterResult_rxn *gas = f.entry(f.result->soln_gasrxns, "CO2(g)");
        one_waterResult_rxn *unknown = f.entry(f.result->soln_aqrxns, "Unknown");
        unknown->eqk10 = 4.0;
        aq->sat = 3.0;
        get_saturation_indices(&f.batch, f.result);
        QVERIFY(near(aq->eqk10, -10.3, 1e-12));
        QVERIFY(near(gas->eqk10, -7.8, 1e-12));
        QCOMPARE(unknown->eqk10, 4.0);
        QCOMPARE(aq->sat, 3.0); // only solids get a saturation
    }

    void databaseAccessOffLeavesResult()
    {
        fixture f;
        f.calcite_water();
        f.sd->ctrlset->dbaccess = false;
        one_waterResult_rxn *e = f.entry(f.result->soln_solidrxns, "stale");
        e->eqk10 = 5.0;
        e->sat = 6.0;
        get_saturation_indices(&f.batch, f.result);
        QCOMPARE(e->name, QString("stale"));
        QCOMPARE(e->eqk10, 5.0);
        QCOMPARE(e->sat, 6.0);
    }

    void findSolute()
    {
        fixture f;
        f.species("Na+", 1, 1);
        f.species("Cl-", 1, 1);
        f.species("Na+", 2, 1);
        QCOMPARE(find_idxResult_solute("Na+", f.result), 0);
        QCOMPARE(find_idxResult_solute("Cl-", f.result), 1);
        QCOMPARE(find_idxResult_solute("cl-", f.result), tovu_not_found);
        QCOMPARE(find_idxResult_solute("Na+", nullptr), tovu_not_found);
    }
};

TOVU_TEST_CORE_MAIN(TestSaturationIndices)
#include "test_saturation_indices.moc"
