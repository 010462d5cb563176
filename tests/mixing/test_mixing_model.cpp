// Mixing model arithmetic: the composition of a mixture, the element interpolation, the pH
// bisection driven by stand-in pH(u) curves, the run checks and the row sort.

#include "foundation/copy_struct.h"
#include "mixing_fixture.h"
#include "mixing/mixing_model.h"
#include "mixing/mixing_rows.h"
#include "foundation/properties_water.h"
#include "tovu_test.h"

#include <QtTest>

#include <cmath>

using namespace mixing_model;

namespace {

using mixing_fixture::entry;

// A model water made the way the window makes it: a deep copy of water one.
one_water *copy_of(sim_data *sd, one_water *w) { return sd->adopt(copy_struct().copy_water(w)); }

// Kilograms of water in a litre of the water, from its density and the dissolved mass the
// foundation counts.
double per_litre(mixing_fixture::batch_case &b, one_water *w)
{
    // Density is kilograms of solution per litre, and each kilogram of water carries the dissolved
    // mass with it. At density 1.025 and 0.035 kg dissolved per kg of water, a litre holds 1.025 /
    // 1.035 = 0.990 kg of water.
    return w->densitymass / (1.0 + properties_water().total_dissolvedSolid(&b.batch, w->results));
}

// The tolerance is relative to b, so the expected value goes second. With b = 0 only an exact 0
// passes, and a NaN on either side fails.
bool close(double a, double b, double tolerance = 1e-12) { return std::fabs(a - b) <= tolerance * std::fabs(b); }

} // namespace

// The tests follow the path of a mixing run in pieces: composing the model water, finding the
// fraction for an element or pH target, checking the typed input, and ordering the rows of the
// result. No engine is run here; the bisection gets its pH from lambdas.
class TestMixingModel : public QObject
{
    Q_OBJECT

private slots:
    void compositionMixesTotalsDensityAndFreeHydrogen_data()
    {
        // The same mixture is composed under both kinds of H condition, as each keeps its value in
        // a different field of the water.
        QTest::addColumn<units_H>("typeH");
        QTest::newRow("pH condition") << units_H::pH;
        QTest::newRow("[H+] condition") << units_H::H;
    }
    void compositionMixesTotalsDensityAndFreeHydrogen()
    {
        QFETCH(units_H, typeH);
        mixing_fixture::batch_case b;
        sim_data *sd = b.batch.sdata;
        // Only the results are changed; the waters' own conditions stay at pH 6 and 8. The
        // expected hydrogen below therefore holds only if the mixing reads the speciated pH.
        b.river->results->resultpH = 4.0;
        b.sea->results->resultpH = 6.0;
        // The model starts with river's values throughout, so a field that compose_water leaves
        // alone would still show river's.
        one_water *model = copy_of(sd, b.river);
        model->typeH = typeH;
        compose_water(model, b.river, b.sea, 0.5, 21.5, sd);

        // Linear in [H+], not in pH: 0.5e-4 + 0.5e-6.
        const double h = 5.05e-5;
        QVERIFY(std::fabs(entry(model, "H")->molal / h - 1.0) < 1e-12);
        // The engine fixes H from the H condition, which must carry the mixture's value.
        if (typeH == units_H::pH) {
            // The pH is about 4.30, well below the mean of 5, because the acid water supplies
            // nearly all the free hydrogen.
            QVERIFY(std::fabs(model->pHcomp + std::log10(h)) < 1e-12);
        } else {
            QVERIFY(std::fabs(model->Hmolal / h - 1.0) < 1e-12);
        }

        // Density is weighted by volume, giving 1.0125, while the molalities below are weighted by
        // the mass of water.
        const double density = 0.5 * 1.000 + 0.5 * 1.025;
        QCOMPARE(model->densitymass, density);
        QCOMPARE(model->TC, 21.5);
        // Amounts mix: a litre of each water brings its own mass of water.
        const double a1 = 0.5 * per_litre(b, b.river);
        const double a2 = 0.5 * per_litre(b, b.sea);
        // The two weights must differ clearly. If they were equal, a plain average of the
        // molalities would pass the sodium check too.
        QVERIFY(std::fabs(a1 - a2) > 1e-3 * a1);
        const double na = (a1 * mixing_fixture::riverTotals.Na + a2 * mixing_fixture::seaTotals.Na) / (a1 + a2);
        QVERIFY(close(entry(model, "Na")->molal, na));
        QVERIFY(close(entry(model, "Na")->Molar, na * density));
        QVERIFY(close(entry(model, "Na")->ppm, na * 1000.0 * 22.98977));
        // Oxygen stays water: 1 molal whatever the waters hold.
        QCOMPARE(entry(model, "O")->molal, 1.0);
        // Molarity is molality times the mixture's density, so for 1 molal it is the density
        // itself.
        QCOMPARE(entry(model, "O")->Molar, density);
        QCOMPARE(entry(model, "O")->ppm, 1000.0 * 15.9994);
    }

    void compositionConservesAmountsWaterAndCharge_data()
    {
        // The volume fraction of water one; water two supplies the remaining 1 - x.
        QTest::addColumn<double>("x");
        QTest::newRow("half and half") << 0.5;
        QTest::newRow("a quarter of water one") << 0.25;
        QTest::newRow("nearly all water one") << 0.999;
    }
    void compositionConservesAmountsWaterAndCharge()
    {
        QFETCH(double, x);
        mixing_fixture::batch_case b;
        sim_data *sd = b.batch.sdata;
        // The fixture leaves the charge balance unset. Opposite signs and unequal sizes make a
        // swapped weight or a lost sign visible.
        b.river->results->chargebalance = 2.0e-5;
        b.sea->results->chargebalance = -3.0e-4;
        one_water *model = copy_of(sd, b.river);
        const mixture m = compose_water(model, b.river, b.sea, x, 15.0, sd);

        // What a litre of each water brings: its water, the moles of each element, its charge.
        const double a1 = x * per_litre(b, b.river);
        const double a2 = (1.0 - x) * per_litre(b, b.sea);
        // The returned water is the kilograms in one litre made up of x of water one and 1 - x of
        // water two, with no change of volume on mixing.
        QVERIFY(close(m.water, a1 + a2));
        // H and O are left out because they are not mixed as totals: H follows the free ion and O
        // stays at 1 molal.
        for (const char *e : {"Na", "Cl", "Ca", "C"}) {
            // The conditions stand in for the results here, since the fixture gives both the same
            // molality for these four elements.
            const double brought = a1 * entry(b.river, e)->molal + a2 * entry(b.sea, e)->molal;
            QVERIFY2(close(entry(model, e)->molal * m.water, brought), e);
        }
        // The mixture's charge is per kilogram of water, so it is multiplied by the water before
        // it is compared with the sum brought in.
        QVERIFY(close(m.charge * m.water, a1 * 2.0e-5 - a2 * 3.0e-4));
        // The run starts at the free hydrogen ion mixed by volume.
        QVERIFY(std::fabs(model->pHcomp + std::log10(x * 1e-6 + (1.0 - x) * 1e-8)) < 1e-12);
    }

    void elementMissingFromAResultCountsAsZero()
    {
        mixing_fixture::batch_case b;
        sim_data *sd = b.batch.sdata;
        one_water_result *r = b.sea->results;
        // Found by name, since the position depends on the element order of the batch. The sea's
        // condition still lists Cl; only its result lacks it.
        r->soln_elem.removeAt(mixing_model::find_element(r, "Cl")); // still owned by sd
        one_water *model = copy_of(sd, b.river);
        const mixture m = compose_water(model, b.river, b.sea, 0.5, 25.0, sd);
        // The sea brings no chloride but still dilutes the river's, as its water is part of
        // m.water.
        QVERIFY(
            close(entry(model, "Cl")->molal, 0.5 * per_litre(b, b.river) * mixing_fixture::riverTotals.Cl / m.water));
    }

    void elementInterpolation_data()
    {
        // c1 and c2 are what the two waters hold, t is the target, and a1 and a2 weigh a litre of
        // each. The fraction of water one is (t - c2) a2 / ((t - c2) a2 + (c1 - t) a1).
        QTest::addColumn<double>("c1");
        QTest::addColumn<double>("c2");
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("one");
        QTest::addColumn<QString>("ratio");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<double>("a1");
        QTest::addColumn<double>("a2");
        const QString range = "target concentration is out of range of two elements selected";
        const QString comp = "titration model elemental composition error";
        QTest::newRow("water one richer") << 2.0 << 1.0 << 1.5 << 50.0 << "1" << QStringList() << 1.0 << 1.0;
        // (2.5 - 3) / ((2.5 - 3) + (1 - 2.5)) = 0.25, so 25 % of water one and 75 % of water two,
        // a ratio of 3.
        QTest::newRow("water two richer") << 1.0 << 3.0 << 2.5 << 25.0 << "3" << QStringList() << 1.0 << 1.0;
        // None of water one is needed, and 100 / 0 gives the infinite ratio. The target still
        // counts as within range, so only the composition error is reported.
        QTest::newRow("target at water two") << 1.0 << 3.0 << 3.0 << 0.0 << "inf" << QStringList{comp} << 1.0 << 1.0;
        // The formula extrapolates to -50 % and 150 %. The numbers are returned as they come,
        // together with both errors.
        QTest::newRow("target beyond both")
            << 1.0 << 3.0 << 4.0 << -50.0 << "-3" << QStringList{range, comp} << 1.0 << 1.0;
        // Water one brings twice as much of the counted quantity per litre: a third of it.
        QTest::newRow("weighed by what a litre holds")
            << 2.0 << 1.0 << 1.5 << 100.0 / 3.0 << "2" << QStringList() << 2.0 << 1.0;
        // Any fraction would do, and the formula becomes 0 / 0. The NaN reaches the caller along
        // with the error.
        QTest::newRow("equal waters") << 2.0 << 2.0 << 2.0 << qQNaN() << "nan" << QStringList{comp} << 1.0 << 1.0;
    }
    void elementInterpolation()
    {
        QFETCH(double, c1);
        QFETCH(double, c2);
        QFETCH(double, t);
        QFETCH(double, one);
        QFETCH(QString, ratio);
        QFETCH(QStringList, errors);
        QFETCH(double, a1);
        QFETCH(double, a2);
        const element_titration found = interpolate_element(c1, c2, t, a1, a2);
        // NaN is unequal to everything, itself included, so this row needs its own test and has no
        // mixture to check.
        if (std::isnan(one)) {
            QVERIFY(std::isnan(found.percent_one));
        } else {
            QVERIFY(std::fabs(found.percent_one - one) < 1e-12);
            QVERIFY(std::fabs(found.percent_two - (100.0 - one)) < 1e-12);
            // The mixture of the fraction found holds the target.
            const double p = found.x * a1;
            // This also holds outside the range: x = -0.5 in the row beyond both gives -0.5 * 1 +
            // 1.5 * 3 = 4, the target. In the weighed row p and q are both 2/3, giving 1.5.
            const double q = (1.0 - found.x) * a2;
            QVERIFY(std::fabs((p * c1 + q * c2) / (p + q) - t) < 1e-12);
        }
        // The ratio is water two over water one, compared as text because that also covers "inf"
        // and "nan".
        QCOMPARE(number(found.percent_two / found.percent_one), ratio);
        QCOMPARE(found.errors, errors);
    }

    void bisectionStepsTowardsTheTarget_data()
    {
        QTest::addColumn<double>("pH1");
        QTest::addColumn<double>("pH2");
        // The values of u expected from the first two runs; u is the fraction of water two.
        QTest::addColumn<QList<double>>("firstSteps");
        // First mixture below the target both times: towards the basic water.
        QTest::newRow("water one basic") << 8.0 << 6.0 << QList<double>{0.5, 0.25};
        // At u = 0.5 the mixture has pH 6.30, below 7. The basic water is now water two, so the
        // next step goes up to 0.75 instead of down to 0.25.
        QTest::newRow("water two basic") << 6.0 << 8.0 << QList<double>{0.5, 0.75};
    }
    void bisectionStepsTowardsTheTarget()
    {
        QFETCH(double, pH1);
        QFETCH(double, pH2);
        QFETCH(QList<double>, firstSteps);
        // Free [H+] mixed linearly: the mixture at u = 0.5 lies below the mean pH 7.
        const auto pHat = [&](double u) { return -std::log10((1.0 - u) * std::pow(10.0, -pH1) + u * std::pow(10.0, -pH2)); };
        QList<double> us;
        // The callback hands back the pH through its second argument and returns true when a run
        // fails.
        const ph_bisection found = bisect_pH(pH1, pH2, 7.0, [&](double u, double &pH) {
            us << u;
            pH = pHat(u);
            return false;
        });
        QCOMPARE(us.mid(0, 2), firstSteps);
        QVERIFY(found.converged);
        QVERIFY(!found.failed);
        // The count includes the run that met the target.
        QCOMPARE(found.runs, int(us.size()));
        QVERIFY(std::fabs(pHat(found.u) - 7.0) < ph_tolerance);
        // The u returned is the one last run, not a further midpoint, so whatever the last run
        // left behind belongs to it.
        QCOMPARE(found.u, us.last());
    }

    void bisectionStopsAfterItsLastRun()
    {
        // A curve that never reaches the target: every run is made, then it gives up.
        int runs = 0;
        const ph_bisection found = bisect_pH(8.0, 6.0, 7.0, [&](double, double &pH) {
            ++runs;
            pH = 7.5;
            return false;
        });
        QCOMPARE(runs, ph_max_runs);
        // The literal fixes the limit itself; the comparison above would pass for any value of
        // ph_max_runs.
        QCOMPARE(found.runs, 151);
        QVERIFY(!found.converged);
        QVERIFY(!found.failed);
    }

    void bisectionFailedRunIsNeverConverged()
    {
        // The failed run leaves the pH of the water it started from, right at the target.
        int runs = 0;
        // The pH handed back is only 5e-5 from the target, so the result of the callback has to be
        // looked at before the pH.
        const ph_bisection found = bisect_pH(8.0, 6.0, 7.00005, [&](double, double &pH) {
            ++runs;
            pH = 7.0;
            return true;
        });
        QCOMPARE(runs, 1);
        QVERIFY(found.failed);
        QVERIFY(!found.converged);
    }

    void mixingCheck_data()
    {
        // Positions of the chosen waters, -1 for none. The percentages and the temperature are
        // text, as typed.
        QTest::addColumn<int>("one");
        QTest::addColumn<int>("two");
        QTest::addColumn<QString>("p1");
        QTest::addColumn<QString>("p2");
        QTest::addColumn<QString>("TC");
        QTest::addColumn<bool>("o2two");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("complete") << 0 << 1 << "33.3" << "66.7" << "25" << false << QStringList();
        // The oxygen flags differ here too, yet no message says so: they are not compared while
        // the waters are unchosen.
        QTest::newRow("nothing chosen")
            << -1 << -1 << "" << "" << "" << true
            << QStringList{"Water One selection is incomplete", "Water Two selection is incomplete",
                           "Volume percent of mix for water one is incomplete",
                           "Volume percent of mix for water two is incomplete", "sum of two waters do not come to 100 %",
                           "target temperature has not been set"};
        // The sum is right, but 100 and 0 are both refused, so a mixture needs a share of each
        // water.
        QTest::newRow("all of water one")
            << 0 << 1 << "100" << "0" << "25" << false
            << QStringList{"Volume percent of mix for water one is incomplete",
                           "Volume percent of mix for water two is incomplete"};
        // A third typed to seven digits, its complement shown to six: no exact 100.
        QTest::newRow("rounded complement") << 0 << 1 << "33.33333"
                                            << "66.6667"
                                            << "25" << false << QStringList{"sum of two waters do not come to 100 %"};
        // Within a relative 1e-9 of 100 is 100.
        QTest::newRow("complement to nine digits") << 0 << 1 << "33.333333333"
                                                   << "66.6666667"
                                                   << "25" << false << QStringList();
        // The sum is 100.0000033, off by a relative 3.3e-8: one digit fewer than in the row above
        // takes it past the limit.
        QTest::newRow("complement to seven digits")
            << 0 << 1 << "33.333333333"
            << "66.66667"
            << "25" << false << QStringList{"sum of two waters do not come to 100 %"};
        // The text counts as 0, which gives two messages: one for the share itself and one for the
        // sum of 50.
        QTest::newRow("text that is no number") << 0 << 1 << "half"
                                                << "50"
                                                << "25" << false
                                                << QStringList{"Volume percent of mix for water one is incomplete",
                                                               "sum of two waters do not come to 100 %"};
        QTest::newRow("oxygen flags differ") << 0 << 1 << "50" << "50" << "25" << true
                                             << QStringList{"O2(aq) utilization flags (stat_O2aq) do not match"};
    }
    void mixingCheck()
    {
        QFETCH(int, one);
        QFETCH(int, two);
        QFETCH(QString, p1);
        QFETCH(QString, p2);
        QFETCH(QString, TC);
        QFETCH(bool, o2two);
        QFETCH(QStringList, messages);
        check_inputs in;
        in.idx_one = one;
        in.idx_two = two;
        in.percent_one = p1;
        in.percent_two = p2;
        in.TC_target = TC;
        in.o2_two = o2two;
        // Values that no row expects, so both outputs must have been written, also when the check
        // finds errors. Text that is no number comes back as 0.
        double v1 = -1.0;
        double v2 = -1.0;
        QCOMPARE(check_mixing(in, &v1, &v2), messages);
        QCOMPARE(v1, p1.toDouble());
        QCOMPARE(v2, p2.toDouble());
    }

    void titrationCheck_data()
    {
        QTest::addColumn<bool>("pHTarget");
        // Entry 0 stands for no element chosen.
        QTest::addColumn<int>("element");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("element inside") << false << 3 << "1.5" << QStringList();
        QTest::newRow("pH inside") << true << 0 << "7.5" << QStringList();
        // The target lies between 1 and 2, so the bounds add no message of their own.
        QTest::newRow("no element, no pH")
            << false << 0 << "1.5"
            << QStringList{"Element selection is incomplete", "neither pH or element is selected for titration"};
        // The bounds are exclusive: a target equal to either water's value is refused, as the next
        // row shows for the smaller one.
        QTest::newRow("target at the larger value") << true << 0 << "8"
                                                    << QStringList{"target concentration 8 is out of bounds"};
        QTest::newRow("target at the smaller value") << false << 3 << "1" << QStringList{"target concentration 1 is out of bounds"};
    }
    void titrationCheck()
    {
        QFETCH(bool, pHTarget);
        QFETCH(int, element);
        QFETCH(QString, target);
        QFETCH(QStringList, messages);
        check_inputs in;
        in.idx_one = 0;
        in.idx_two = 1;
        in.TC_target = "25";
        in.pH_target = pHTarget;
        in.element_entry = element;
        in.target = target;
        // Water one has the larger value in both cases, so the bounds have to be ordered before
        // the target is compared.
        in.concn_one = pHTarget ? "8" : "2";
        in.concn_two = pHTarget ? "6" : "1";
        QCOMPARE(check_titration(in), messages);
    }

    void rowsSortByName()
    {
        QList<one_sorter> rows;
        for (const char *name : {"b", "Ca++", "a", "Cl-", "a", "B"})
            rows.append({name});
        // Marks the two rows named "a", the first with 1 and the second with 2, to tell them apart
        // after sorting.
        rows[2].valuesOne = {1.0, 0.0};
        rows[4].valuesOne = {2.0, 0.0};
        const auto names = [](const QList<one_sorter> &list) {
            QStringList out;
            for (const one_sorter &r : list)
                out << r.name;
            return out;
        };
        QList<one_sorter> sensitive = rows;
        mixing_rows::sort_rows(sensitive, Qt::CaseSensitive);
        // Capitals sort before small letters, so "B" comes first and "b" last.
        QCOMPARE(names(sensitive), (QStringList{"B", "Ca++", "Cl-", "a", "a", "b"}));
        // Equal names keep their order.
        QCOMPARE(sensitive[3].valuesOne.first(), 1.0);
        QCOMPARE(sensitive[4].valuesOne.first(), 2.0);
        QList<one_sorter> insensitive = rows;
        mixing_rows::sort_rows(insensitive, Qt::CaseInsensitive);
        // Without case "b" and "B" are equal, and "b" stays in front because it was added first.
        QCOMPARE(names(insensitive), (QStringList{"a", "a", "b", "B", "Ca++", "Cl-"}));
    }

    void rowsLeaveOutHydrogenIonAndOxygen()
    {
        mixing_fixture::batch_case b;
        // Two of the nine solutes are dropped and the other seven keep batch order. Na+ is thus
        // row 2 here although it is solute 4 of the batch, and the values must be taken by the
        // batch position.
        const QList<one_sorter> rows = mixing_rows::solute_rows(b.batch.sdata, b.river->results, nullptr, nullptr);
        QStringList names;
        for (const one_sorter &r : rows)
            names << r.name;
        QCOMPARE(names, (QStringList{"H2O", "OH-", "Na+", "Cl-", "Ca++", "HCO3-", "CaCl+"}));
        // Values of entry i of the result: Na+ is batch solute 4.
        QCOMPARE(rows.at(2).valuesOne, (QList<double>{5e-3, 5e-3}));
        // A water without a result gives zeros, not an empty list.
        QCOMPARE(rows.at(2).valuesTwo, (QList<double>{0.0, 0.0}));
        // Now water one is the missing one. The sea is at pH 8, for which the fixture sets the gas
        // to 3e-4.
        const QList<one_sorter> gases = mixing_rows::gas_rows(b.batch.sdata, nullptr, b.sea->results, nullptr);
        QCOMPARE(gases.size(), 1);
        QCOMPARE(gases.first().valuesTwo.first(), 3e-4);
    }
};

TOVU_TEST_CORE_MAIN(TestMixingModel)
#include "test_mixing_model.moc"
