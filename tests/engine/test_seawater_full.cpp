// End to end: the full sea water of the EQ3NR test case swtst without its redox
// elements (27 elements, 236 species), speciated with the cmp database. Cd4(OH)4++++
// has log K 362 there; its equilibrium molality, near 1e-376, lies far below the lower
// molality bound, where the run must hold it without being kept from converging.

#include "seawater_case.h"
#include "engine/sim0D.h"
#include "tovu_test.h"

#include <QFileInfo>
#include <QtTest>

#include <cmath>

namespace {

// Speciates a large sea water and checks the result against its own equations, not against
// reference figures. initTestCase builds the batch once and makes a first run with solver 0; the
// following slots check convergence, the species held at the bound, mass action and mass balance
// on that result. The last two slots run the same batch again with another solver or pass limit,
// so they replace the shared result and depend on the control settings being put back.
constexpr double ln10 = 2.302585092994046;

} // namespace

class TestSeawaterFull : public QObject
{
    Q_OBJECT

    seawater_case::seawater sw;
    std::unique_ptr<sim0D> engine;
    one_water_result *result = nullptr; // attached to the water
    bool failed = true;

    // Each call uses a fresh engine, while the settings in ctrlset belong to the batch and carry
    // over to the next run. The new result replaces the one attached to the water, so pointers
    // into the earlier record must not be used afterwards. It is attached after a failed run too,
    // which passLimitIsHonoured relies on.
    void run(int solver)
    {
        sw.batch->ctrlset->matsolver = solver;
        engine = std::make_unique<sim0D>();
        one_chargeBalance_setup cb;
        failed = engine->driver(sw.batch, &cb, sw.water);
        result = sw.batch->attach_result(sw.water, engine->results());
    }
    const one_waterResult_solute *species(const QString &name) const
    {
        for (const auto *s : result->soln_aq) {
            if (s->solute == name)
                return s;
        }
        return nullptr;
    }
    // Copies the values out by name, so they outlive the result record that the next run replaces.
    QHash<QString, double> molalities() const
    {
        QHash<QString, double> m;
        for (const auto *s : result->soln_aq)
            m.insert(s->solute, s->cmolal);
        return m;
    }

private slots:
    void initTestCase()
    {
        const QString db = TOVU_BUILD_DIR "/thermo/db-EQ3v1996-cmp.db";
        const QString input = TOVU_SHARED_DATA_DIR "/eq36/eq3nr/cmp/swtst.3i";
        TOVU_REQUIRE_DATA(TOVU_HAVE_DEFAULT_DBS, QFileInfo::exists(db), "the cmp database has not been built");
        TOVU_REQUIRE_DATA(TOVU_HAVE_EQ36_FILES, QFileInfo::exists(input), "the EQ3NR test case swtst is not available");
        QVERIFY2(sw.setup(db, input, 25.0, 1.02336, seawater_case::redox_elements(), 0, "swtst"),
                 qPrintable(sw.problem));
        // Guards the size of the case: with elements lost in the setup, the later checks would
        // pass on an easier system.
        QCOMPARE(sw.batch->elements.size(), 27);
        run(0);
    }

    void convergesInFewPasses()
    {
        QVERIFY2(!failed, qPrintable(engine->listErrorMsgs().join('\n')));
        QVERIFY(result->converged);
        QVERIFY(engine->listErrorMsgs().isEmpty());
        QVERIFY2(result->loops <= 12, qPrintable(QString::number(result->loops)));
        QVERIFY(std::fabs(result->resultpH - 8.22) < 1e-8);
    }

    void cadmiumPolymerSitsAtTheBound()
    {
        const one_waterResult_solute *cd4 = species("Cd4(OH)4++++");
        QVERIFY(cd4);
        QCOMPARE(cd4->cmolal, sw.batch->ctrlset->csolvcmin);
        QCOMPARE(int(engine->species_below_bound().size()), 1);
        // The list holds positions in the model's solutes, not names.
        const int j = engine->species_below_bound().front();
        QCOMPARE(engine->model()->solutes[std::size_t(j)].name, std::string("Cd4(OH)4++++"));
        // Held far above its equilibrium: its dissociation is far from saturation.
        for (const auto *x : result->soln_aqrxns) {
            // The polymer is the reactant, so its excess lowers Q/K by the same factor. With
            // equilibrium near 1e-376, below the smallest double, any held molality above about
            // 1e-276 gives less than 1e-100.
            if (x->name == "Cd4(OH)4++++")
                QVERIFY(x->sat < 1e-100);
        }
    }

    // Every mass-action equation holds to 1e-8 in ln(Q/K) at the reported activities,
    // except that of the species held at the bound.
    void massActionHolds()
    {
        QHash<QString, double> lna;
        for (const auto *s : result->soln_aq)
            lna.insert(s->solute, std::log(s->activity));
        int checked = 0;
        for (int k = 0; k < sw.batch->rxnsAq.size(); ++k) {
            const one_rxn *x = sw.batch->rxnsAq[k];
            if (x->name == "Cd4(OH)4++++")
                continue;
            // Result and batch reactions are paired by position; the name check proves the pairing
            // before index k is used on both.
            QCOMPARE(result->soln_aqrxns[k]->name, x->name);
            // The sum starts at -ln K, converted from log10: a log K of 2 gives -4.605. Adding
            // each stoichiometric coefficient times ln a then leaves ln(Q/K), zero at equilibrium.
            double lnQK = -result->soln_aqrxns[k]->eqk10 * ln10;
            for (int j = 0; j < x->composition->solute.size(); ++j) {
                // Without this check, operator[] would insert 0 for a missing species, which reads
                // as activity 1.
                QVERIFY2(lna.contains(x->composition->solute[j]), qPrintable(x->composition->solute[j]));
                lnQK += x->composition->stoich[j] * lna[x->composition->solute[j]];
            }
            QVERIFY2(std::fabs(lnQK) < 1e-8, qPrintable(x->name + " " + QString::number(lnQK)));
            ++checked;
        }
        // Exactly one reaction may be skipped, so the loop cannot pass by checking too few.
        QCOMPARE(checked, sw.batch->rxnsAq.size() - 1);
    }

    void massBalancesHold()
    {
        for (const one_elementComp *c : sw.water->composition) {
            // H and O are not totalled in the result, so there is nothing to compare.
            if (c->element == sw.batch->nameH || c->element == sw.batch->nameO)
                continue;
            // A negative start makes an element missing from the result fail: the ratio to a
            // positive target is below zero, more than 1 away from 1.
            double total = -1.0;
            for (const auto *e : result->soln_elem) {
                if (e->element == c->element)
                    total = e->cmolal;
            }
            QVERIFY2(std::fabs(total / c->molal - 1.0) < 1e-8,
                     qPrintable(c->element + " " + QString::number(total / c->molal - 1.0)));
        }
    }

    void denseSolverGivesTheSameWater()
    {
        // Has to be copied before run(1) replaces the result.
        const QHash<QString, double> sparse = molalities();
        const int passes = result->loops;
        run(1);
        QVERIFY(!failed);
        QCOMPARE(result->loops, passes);
        for (const auto *s : result->soln_aq) {
            // A species absent from the sparse run gives 0 here, and the division then fails the
            // check.
            const double m = sparse.value(s->solute);
            QVERIFY2(std::fabs(s->cmolal / m - 1.0) < 1e-9, qPrintable(s->solute));
        }
        // Puts the solver setting and the shared result back to those of initTestCase.
        run(0);
    }

    void passLimitIsHonoured()
    {
        sw.batch->ctrlset->csolvitmax = 2;
        run(0);
        // Restored before the checks, because a failing check leaves the slot at once. The result
        // stays that of the failed run, so slots that need a converged water belong above this
        // one.
        sw.batch->ctrlset->csolvitmax = 301;
        QVERIFY(failed);
        // Passes go on while their count is at most the limit, so a limit of 2 ends after the
        // third.
        QCOMPARE(result->loops, 3);
        QVERIFY(engine->listErrorMsgs().join('\n').contains("no convergence in 3 passes"));
    }
};

TOVU_TEST_CORE_MAIN(TestSeawaterFull)
#include "test_seawater_full.moc"
