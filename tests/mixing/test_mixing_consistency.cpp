// Mixing water check: which waters qualify, the report lines, and the results' entries
// brought into the batch's order without losing one.

#include "mixing/mixing_consistency.h"
#include "mixing_fixture.h"
#include "tovu_test.h"

#include <QtTest>

#include <algorithm>

using mixing_consistency::check_waterDataConsistency;

namespace {

// Names in stored order, so that a comparison checks the order of the entries as well as their
// presence.
QStringList element_names(const one_water_result *r)
{
    QStringList out;
    for (const one_waterResult_element *e : r->soln_elem)
        out << e->element;
    return out;
}

QStringList solute_names(const one_water_result *r)
{
    QStringList out;
    for (const one_waterResult_solute *s : r->soln_aq)
        out << s->solute;
    return out;
}

// The order the fixture builds by default, without carbonFirst; both lists must follow any change
// there.
const QStringList batchElements{"O", "H", "Na", "Cl", "Ca", "C"};
const QStringList batchSolutes{"H2O", "H+", "OH-", "O2(aq)", "Na+", "Cl-", "Ca++", "HCO3-", "CaCl+"};

} // namespace

// Each test alters the results of a fresh batch, runs the check and looks at three things: the
// report, the flags and the result lists, which the check reorders in place. Flags follow the
// order of the batch's waters: river 0, sea 1, fresh 2.
class TestMixingConsistency : public QObject
{
    Q_OBJECT

private slots:
    void batchWithoutWaters()
    {
        sbatch batch;
        // Starts with one entry, so the check has to clear what the caller passed in.
        QList<bool> flags{true};
        QVERIFY(check_waterDataConsistency(&batch, flags).isEmpty());
        QVERIFY(flags.isEmpty());
    }

    void onlyConvergedResultsQualify()
    {
        mixing_fixture::batch_case b;
        b.sea->results->converged = false;
        QList<bool> flags;
        // Neither the water without a result nor the unconverged one gets a line.
        QVERIFY(check_waterDataConsistency(&b.batch, flags).isEmpty());
        QCOMPARE(flags, (QList<bool>{true, false, false}));
    }

    void entriesInAnotherOrderArePutInBatchOrder()
    {
        mixing_fixture::batch_case b;
        one_water_result *r = b.sea->results;
        std::reverse(r->soln_elem.begin(), r->soln_elem.end());
        std::reverse(r->soln_aq.begin(), r->soln_aq.end());
        // Reversed, the elements run C, Ca, Cl, Na, H, O, which puts Na at 3. Batch order has it
        // at 2, where its value must arrive along with its name.
        const double na = r->soln_elem.at(3)->cmolal; // Na, from the end
        QList<bool> flags;
        QVERIFY(check_waterDataConsistency(&b.batch, flags).isEmpty());
        QCOMPARE(flags.at(1), true);
        QCOMPARE(element_names(r), batchElements);
        QCOMPARE(solute_names(r), batchSolutes);
        QCOMPARE(r->soln_elem.at(2)->cmolal, na);
    }

    void countsDifferReportsEachList()
    {
        mixing_fixture::batch_case b;
        one_water_result *r = b.sea->results;
        // One entry more than the batch's six elements gives the 7 in the report, and dropping the
        // only gas gives the 0. The solutes still agree in number and get no line.
        r->soln_elem.append(b.batch.sdata->make<one_waterResult_element>());
        r->soln_gas.removeLast();
        QList<bool> flags;
        const QStringList report = check_waterDataConsistency(&b.batch, flags);
        QCOMPARE(report, (QStringList{"inconsistency in water 1. [ sea ]", "    inconsistent elements list 7",
                                      "    inconsistent gases list 0"}));
        QCOMPARE(flags, (QList<bool>{true, false, false}));
    }

    void solutesDifferingInCaseArePlacedButConflict()
    {
        mixing_fixture::batch_case b;
        one_water_result *r = b.river->results;
        r->soln_aq.at(4)->solute = "na+";
        // After the swap Cl- is at 4 and na+ at 5. Placing ignores case and moves na+ back to 4,
        // but the comparison that follows is exact, so the water is refused and the name stays as
        // it was.
        std::swap(r->soln_aq[4], r->soln_aq[5]);
        QList<bool> flags;
        const QStringList report = check_waterDataConsistency(&b.batch, flags);
        QCOMPARE(report, (QStringList{"error, solute name conflict: in result [ na+ ]; in database [ Na+ ]",
                                      "inconsistency in water 0. [ river ]"}));
        QCOMPARE(flags.at(0), false);
        QCOMPARE(r->soln_aq.at(4)->solute, QStringLiteral("na+"));
        QCOMPARE(r->soln_aq.at(5)->solute, QStringLiteral("Cl-"));
    }

    void unplaceableEntriesFailWithoutLoss_data()
    {
        QTest::addColumn<QString>("renamed");
        QTest::addColumn<QStringList>("conflicts");
        // A name the batch lacks, and a name that another entry already takes.
        QTest::newRow("absent") << "Mg" << QStringList{"error, element name conflict: in result [ Mg ]; in database [ Ca ]"};
        // Two entries are now called Na. One fills the Na place, and the other is left over for
        // the place of Ca, which is why the conflict names Ca.
        QTest::newRow("twice") << "Na" << QStringList{"error, element name conflict: in result [ Na ]; in database [ Ca ]"};
    }
    void unplaceableEntriesFailWithoutLoss()
    {
        QFETCH(QString, renamed);
        QFETCH(QStringList, conflicts);
        mixing_fixture::batch_case b;
        one_water_result *r = b.sea->results;
        r->soln_elem.at(4)->element = renamed;       // was Ca
        // With CaCl+ in front, a solute list put in batch order would show at once, as it would
        // begin with H2O.
        std::reverse(r->soln_aq.begin(), r->soln_aq.end());
        const QList<one_waterResult_element *> before = r->soln_elem;
        QList<bool> flags;
        const QStringList report = check_waterDataConsistency(&b.batch, flags);
        QCOMPARE(report, conflicts + QStringList{"inconsistency in water 1. [ sea ]"});
        QCOMPARE(flags.at(1), false);
        // Every entry is still there, once; the solutes are neither moved nor compared.
        QCOMPARE(r->soln_elem.size(), before.size());
        // Counts pointers, not names, so a lost or doubled entry is found whatever order the
        // failed placing left.
        for (one_waterResult_element *e : before)
            QCOMPARE(r->soln_elem.count(e), 1);
        QCOMPARE(solute_names(r).first(), QStringLiteral("CaCl+"));
    }

    void gasesCountOnlyByNumber()
    {
        mixing_fixture::batch_case b;
        // The batch's gas is CO2(g). One gas on each side is enough to pass, whatever the names.
        b.river->results->soln_gas.first()->solute = "O2(g)";
        QList<bool> flags;
        QVERIFY(check_waterDataConsistency(&b.batch, flags).isEmpty());
        QCOMPARE(flags.at(0), true);
    }
};

TOVU_TEST_CORE_MAIN(TestMixingConsistency)
#include "test_mixing_consistency.moc"
