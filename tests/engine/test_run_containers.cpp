// The containers of a run: the in-place vector of the engine's records, checked
// against std::vector through random sequences of the operations the engine uses,
// across the in-place limit; the name index against QHash.

#include "engine/name_index.h"
#include "engine/small_vector.h"
#include "tovu_test.h"

#include <QHash>
#include <QtTest>

#include <random>
#include <utility>
#include <vector>

namespace {

using entry = std::pair<int, double>;
using small = small_vector<entry, 4>;

bool same(const small &s, const std::vector<entry> &v)
{
    return s.size() == v.size() && std::equal(s.begin(), s.end(), v.begin());
}

} // namespace

class TestRunContainers : public QObject
{
    Q_OBJECT

private slots:
    void followsStdVector_data()
    {
        QTest::addColumn<unsigned>("seed");
        for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u})
            QTest::newRow(qPrintable(QString("seed %1").arg(seed))) << seed;
    }

    void followsStdVector()
    {
        QFETCH(unsigned, seed);
        std::mt19937 rng(seed);
        auto pick = [&](int n) { return int(rng() % unsigned(n)); };
        small s;
        std::vector<entry> v;
        for (int step = 0; step < 400; ++step) {
            const int k = pick(9);
            if (k < 3) {
                const entry e{pick(100), double(step)};
                s.push_back(e);
                v.push_back(e);
            } else if (k == 3 && !v.empty()) {
                // An element of the vector itself, pushed while the vector grows.
                const std::size_t i = std::size_t(pick(int(v.size())));
                s.push_back(s[i]);
                v.push_back(v[i]);
            } else if (k == 4 && !v.empty()) {
                const int a = pick(int(v.size())), b = a + pick(int(v.size()) - a + 1);
                s.erase(s.begin() + a, s.begin() + b);
                v.erase(v.begin() + a, v.begin() + b);
            } else if (k == 5) {
                const std::size_t n = std::size_t(pick(10));
                s.assign(n, entry{step, -1.0});
                v.assign(n, entry{step, -1.0});
            } else if (k == 6) {
                // Copy, then move, the way records are copied and moved in a vector.
                small copy(s);
                QVERIFY(same(copy, v));
                small moved(std::move(copy));
                QVERIFY(same(moved, v));
                QVERIFY(copy.empty());
                s = moved;
                QVERIFY(same(s, v));
                small target = {entry{7, 7.0}};
                target = std::move(moved);
                s = std::move(target);
            } else if (k == 7) {
                const std::size_t n = std::size_t(pick(12));
                s.resize(n, entry{-step, 2.0});
                v.resize(n, entry{-step, 2.0});
            } else if (k == 8) {
                s.clear();
                v.clear();
            }
            QVERIFY2(same(s, v), qPrintable(QString("step %1").arg(step)));
        }
    }

    // Names of every length (the hash reads eight bytes at a time), repeated names,
    // the empty name and non-ASCII ones, through several regrowths.
    void nameIndexKeepsFirstPositions()
    {
        std::mt19937 rng(7);
        const QString letters = QStringLiteral("ABCabc()+-0123456789\u00e9\u03b1");
        name_index index;
        QHash<QString, int> reference;
        QStringList names{QString(), QStringLiteral("H2O"), QStringLiteral("H2O")};
        for (int k = 0; k < 600; ++k) {
            QString name;
            for (int c = int(rng() % 20); c > 0; --c)
                name += letters[int(rng() % unsigned(letters.size()))];
            names.append(name);
        }
        for (int k = 0; k < names.size(); ++k) {
            index.insert_first(names[k], k);
            if (!reference.contains(names[k]))
                reference.insert(names[k], k);
        }
        for (const QString &name : names)
            QCOMPARE(index.value(name, -9), reference.value(name));
        QCOMPARE(index.value(QStringLiteral("not a name"), -9), -9);
        QVERIFY(!index.contains(QStringLiteral("H2O2")));
        QCOMPARE(name_index().value(QStringLiteral("H2O"), -9), -9);
    }
};

TOVU_TEST_CORE_MAIN(TestRunContainers)
#include "test_run_containers.moc"
