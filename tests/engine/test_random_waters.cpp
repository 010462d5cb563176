// Stress: a thousand waters drawn with a fixed seed from realistic ranges (fresh water
// to brine, pH 2 to 12, 5 to 30 elements of the cmp basis), speciated with the cmp
// database. Each run either converges, with finite values and its balances holding, or
// ends with an error text; none may crash or hang. The saltiest brines ask for more
// sodium or chloride than the upper molality bound (5) allows: they must say so.

#include "seawater_case.h"
#include "sim0D.h"
#include "tovu_test.h"

#include <QFileInfo>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

class TestRandomWaters : public QObject
{
    Q_OBJECT

    seawater_case::database data;

private slots:
    void initTestCase()
    {
        const QString db = TOVU_BUILD_DIR "/thermo/db-EQ3v1996-cmp.db";
        if (!QFileInfo::exists(db))
            QSKIP("the cmp database has not been built");
        QVERIFY2(data.load(db), qPrintable(data.problem));
    }

    void everyWaterConvergesOrSaysWhy()
    {
        const sim_data *db = data.db;
        // Sea water's major elements per mol/kg of chloride; the rest come in traces.
        const QList<QPair<QString, double>> major{{"Cl", 1.0},    {"Na", 0.86},  {"Mg", 0.097}, {"S", 0.052},
                                                  {"Ca", 0.019}, {"K", 0.019}, {"C", 0.004}};
        QList<QString> trace;
        for (const one_element *e : db->elements) {
            const bool isMajor =
                std::any_of(major.begin(), major.end(), [&](const auto &m) { return m.first == e->symbol; });
            if (e->symbol != db->nameH && e->symbol != db->nameO && !isMajor)
                trace.append(e->symbol);
        }

        std::mt19937 rng(20261226);
        auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
        const int waters = 1000;
        int converged = 0;
        std::map<int, int> passes;
        QStringList failures;
        for (int w = 0; w < waters; ++w) {
            // 5 to 30 elements with H and O; each major element four times in five.
            const int count = std::uniform_int_distribution<int>(5, 30)(rng);
            const double salinity = std::pow(10.0, uniform(-4.0, 0.5)); // mol/kg of chloride
            QSet<QString> elements;
            QHash<QString, double> totals;
            for (const auto &[symbol, perChloride] : major) {
                if (int(elements.size()) + 2 < count && uniform(0.0, 1.0) < 0.8) {
                    elements.insert(symbol);
                    totals.insert(symbol, salinity * perChloride * std::pow(10.0, uniform(-0.3, 0.3)));
                }
            }
            std::shuffle(trace.begin(), trace.end(), rng);
            for (int k = 0; int(elements.size()) + 2 < count; ++k) {
                elements.insert(trace[k]);
                totals.insert(trace[k], std::pow(10.0, uniform(-9.0, -5.0)));
            }
            const double pH = uniform(2.0, 12.0);

            seawater_case::water_case wc;
            const QString name = QString("random %1").arg(w);
            QVERIFY2(wc.build(data, elements, totals, pH, 25.0, 1.0, name), qPrintable(wc.problem));
            sim0D engine;
            one_chargeBalance_setup cb;
            const bool failed = engine.driver(wc.batch.get(), &cb, wc.water);
            const one_water_result *r = wc.batch->attach_result(wc.water, engine.results());
            if (failed) {
                // The one way out allowed here: a brine whose sodium or chloride would
                // exceed the upper molality bound.
                QVERIFY2(engine.listErrorMsgs().join('\n').contains("held at the upper molality bound"),
                         qPrintable(name + ": " + engine.listErrorMsgs().join('\n')));
                QVERIFY(!r->converged);
                failures.append(name + ", pH " + QString::number(pH, 'f', 2) + ": " +
                                engine.listErrorMsgs().join("; "));
                continue;
            }
            ++converged;
            ++passes[r->loops];
            QVERIFY(r->converged);
            QVERIFY(engine.listErrorMsgs().isEmpty());
            QVERIFY2(std::isfinite(r->ionicstrength) && std::isfinite(r->resultpH), qPrintable(name));
            for (const auto *s : r->soln_aq) {
                QVERIFY2(std::isfinite(s->cmolal) && s->cmolal > 0.0 && std::isfinite(s->gamma) &&
                             std::isfinite(s->activity),
                         qPrintable(name + " " + s->solute));
            }
            QVERIFY2(std::fabs(r->resultpH - pH) < 1e-6, qPrintable(name));
            for (const auto *e : r->soln_elem) {
                if (!totals.contains(e->element))
                    continue;
                QVERIFY2(std::fabs(e->cmolal / totals[e->element] - 1.0) < 1e-6,
                         qPrintable(name + " " + e->element + " " + QString::number(e->cmolal / totals[e->element])));
            }
        }

        QString histogram;
        for (const auto &[k, n] : passes)
            histogram += QString(" %1:%2").arg(k).arg(n);
        qInfo().noquote() << QString("%1 of %2 waters converged; passes (passes:waters)%3")
                                 .arg(converged)
                                 .arg(waters)
                                 .arg(histogram);
        for (const QString &f : failures)
            qInfo().noquote() << f;
        QVERIFY2(converged >= waters * 95 / 100, qPrintable(failures.join('\n')));
    }
};

TOVU_TEST_CORE_MAIN(TestRandomWaters)
#include "test_random_waters.moc"
