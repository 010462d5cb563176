// Rules shared by the water manager and the new-water dialog: the names of new and
// duplicated waters, the lookups and the stable sort orders.

#include "tovu_test.h"
#include "results/water_list.h"
#include "foundation/water_struct.h"

#include <memory>
#include <vector>

namespace {

// Waters by name (and creation time), kept alive for one test.
struct waters
{
    // Owns the waters while list holds bare pointers to them. Each water has its own heap
    // allocation, so the pointers stay valid when the vector grows.
    std::vector<std::unique_ptr<one_water>> keep;
    QList<one_water *> list;

    explicit waters(const QStringList &names, const QList<qint64> &dates = {})
    {
        for (int i = 0; i < names.size(); ++i) {
            keep.push_back(std::make_unique<one_water>());
            keep.back()->name = names.at(i);
            // value() gives 0 past the end of the dates, so tests that care only about names can
            // leave them out.
            keep.back()->date_utc = dates.value(i);
            list << keep.back().get();
        }
    }
    QStringList names() const
    {
        QStringList out;
        for (const one_water *w : list)
            out << w->name;
        return out;
    }
};

} // namespace

// Each slot ending in _data supplies the rows for the slot of the same name without the suffix. As
// the class sits in a .cpp file, its moc output has to be included at the end.
class TestWaterList : public QObject
{
    Q_OBJECT

private slots:
    void newWaterName_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty list") << QStringList{} << "new water 0";
        // Numbers count from 0 and the lowest free one wins: 0 and 2 are taken, so 1 is expected,
        // not 3.
        QTest::newRow("first gap") << QStringList{"new water 0", "new water 2"} << "new water 1";
        QTest::newRow("after the run") << QStringList{"new water 1", "new water 0"} << "new water 2";
        // Names are compared exactly here, so neither spelling in other case blocks "new water 0".
        QTest::newRow("case counts") << QStringList{"New Water 0", "NEW WATER 0"} << "new water 0";
        QTest::newRow("trailing blank is another name") << QStringList{"new water 0 "} << "new water 0";
    }
    void newWaterName()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, expected);
        const waters w(present);
        QCOMPARE(water_list::name_new(w.list), expected);
    }

    // Copies count from 1 and, unlike new waters, are checked without regard to case: "a DUPL1"
    // blocks "A dupl1", so the next copy is "A dupl2".
    void duplicateName_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first copy") << "A" << QStringList{"A"} << "A dupl1";
        QTest::newRow("second copy") << "A" << QStringList{"A", "A dupl1"} << "A dupl2";
        QTest::newRow("case ignored") << "A" << QStringList{"A", "a DUPL1"} << "A dupl2";
        QTest::newRow("gap filled") << "A" << QStringList{"A dupl2"} << "A dupl1";
        QTest::newRow("source outside the list") << "river" << QStringList{} << "river dupl1";
        // The suffix goes after the whole source name; an existing "dupl1" is neither stripped nor
        // counted up.
        QTest::newRow("copy of a copy") << "A dupl1" << QStringList{"A dupl1"} << "A dupl1 dupl1";
    }
    void duplicateName()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, present);
        QFETCH(QString, expected);
        const waters w(present);
        QCOMPARE(water_list::name_duplicate(source, w.list), expected);
    }

    // Both lookups return a list index, or -9 when nothing matches.
    void lookups()
    {
        const waters none({});
        QCOMPARE(water_list::find_exact(none.list, "sea"), -9);
        QCOMPARE(water_list::find_nocase(none.list, "sea"), -9);
        const waters w({"Sea", "sea", "river"});
        QCOMPARE(water_list::find_exact(w.list, "sea"), 1);
        // The first match from the front wins: "SEA" gives 0 for "Sea", although "sea" follows at
        // 1.
        QCOMPARE(water_list::find_nocase(w.list, "SEA"), 0);
        QCOMPARE(water_list::find_exact(w.list, "River"), -9);
        QCOMPARE(water_list::find_nocase(w.list, "River"), 2);
    }

    void sorts_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("changed");
        // Names and creation times: b 20, A 10, a 30, C 10.
        QTest::newRow("sort order") << 0 << QStringList{"b", "A", "a", "C"} << false;
        QTest::newRow("alphabetical, equal names keep order") << 1 << QStringList{"A", "a", "b", "C"} << true;
        // The dates run 30, 20, 10, 10. A and C tie at 10, and A stays first because it came first
        // in the input.
        QTest::newRow("most recent at top, ties keep order") << 2 << QStringList{"a", "b", "A", "C"} << true;
        QTest::newRow("most recent at bottom, ties keep order") << 3 << QStringList{"A", "C", "b", "a"} << true;
    }
    void sorts()
    {
        QFETCH(int, order);
        QFETCH(QStringList, expected);
        QFETCH(bool, changed);
        waters w({"b", "A", "a", "C"}, {20, 10, 30, 10});
        // The return value tells whether the order changed, which is why order 0 expects false and
        // an untouched list.
        QCOMPARE(water_list::sort(w.list, water_list::sort_order(order)), changed);
        QCOMPARE(w.names(), expected);
        // Sorting a sorted list again changes nothing.
        QVERIFY(!water_list::sort(w.list, water_list::sort_order(order)));
    }
};

TOVU_TEST_CORE_MAIN(TestWaterList)
#include "test_water_list.moc"
