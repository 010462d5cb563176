// Stress: a thousand waters drawn with a fixed seed from realistic ranges (fresh water
// to brine, pH 2 to 12, 5 to 30 elements of the cmp basis), speciated with the cmp
// database. Each run either converges, with finite values and its balances holding, or
// ends with an error text; none may crash or hang. The saltiest brines ask for more
// sodium or chloride than the upper molality bound (5) allows: they must say so.
//
// The collection rules take about a second per water in the sanitizer build (name
// look-ups over the whole database), so the stress test collects its systems itself:
// every active aqueous reaction whose species' elements all lie in the water's element
// set and which can be reached from water, H+ and the elements' basis species.

#include "seawater_case.h"
#include "engine/sim0D.h"
#include "tovu_test.h"

#include <QFileInfo>
#include <QtTest>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <map>
#include <random>
#include <vector>

namespace {

using element_mask = std::bitset<128>;

// The loaded database's aqueous reactions indexed by the elements of their species.
struct reaction_index
{
    QHash<QString, int> elementPos;          // element symbol -> bit
    QHash<const one_solute *, element_mask> solutMask;
    std::vector<one_rxn *> reactions;        // aqueous reactions with a composition
    std::vector<element_mask> reactionMask;  // elements of each reaction's species
    std::vector<bool> reactionKnown;         // every species of the reaction is in the database

    explicit reaction_index(const seawater_case::database &d)
    {
        const sim_data *db = d.db;
        for (int e = 0; e < db->elements.size() && e < 128; ++e)
            elementPos.insert(db->elements[e]->symbol, e);
        for (const one_solute *s : db->solutes) {
            element_mask m;
            if (s->composition) {
                for (const QString &x : s->composition->element)
                    m.set(std::size_t(elementPos.value(x, 127)));
            }
            solutMask.insert(s, m);
        }
        for (one_rxn *r : db->rxnsAq) {
            if (!r->composition || r->composition->solute.isEmpty())
                continue;
            element_mask m;
            bool known = true;
            for (const QString &sp : r->composition->solute) {
                const one_solute *s = d.solute.value(sp);
                known = known && s;
                if (s)
                    m |= solutMask.value(s);
            }
            reactions.push_back(r);
            reactionMask.push_back(m);
            reactionKnown.push_back(known);
        }
    }

    element_mask mask_of(const QSet<QString> &elements) const
    {
        element_mask m;
        for (const QString &e : elements)
            m.set(std::size_t(elementPos.value(e, 127)));
        return m;
    }

    // The batch of wc over the element set (H and O added) and its water; false with
    // the case's problem set.
    bool build(const seawater_case::database &d, seawater_case::water_case &wc, const QSet<QString> &elementSet,
               const QHash<QString, double> &totals, double pH, const QString &name) const
    {
        const sim_data *db = d.db;
        wc.init_batch(d);
        sim_data *batch = wc.batch;
        chemsys_rules(wc.sb.get(), d.loader.get()).copy_essentials();
        QSet<QString> elements = elementSet;
        elements.insert(db->nameH);
        elements.insert(db->nameO);
        const element_mask inside = mask_of(elements);
        for (one_element *e : db->elements) {
            if (elements.contains(e->symbol))
                batch->elements.append(e);
        }

        // A reaction taken when all its other species are known adds the species it
        // forms. O is fixed through water (its database basis is O2(g)), H through H+.
        QSet<QString> names{db->nameH2O, db->nameHplus};
        for (const one_element *e : batch->elements) {
            if (e->symbol != db->nameO && e->symbol != db->nameH)
                names.insert(e->basis);
        }
        std::vector<std::size_t> candidates;
        for (std::size_t k = 0; k < reactions.size(); ++k) {
            if (reactionKnown[k] && (reactionMask[k] & ~inside).none())
                candidates.push_back(k);
        }
        std::vector<bool> taken(reactions.size(), false);
        for (bool grew = true; grew;) {
            grew = false;
            for (std::size_t k : candidates) {
                if (taken[k])
                    continue;
                const QList<QString> &sp = reactions[k]->composition->solute;
                bool known = true;
                for (int j = 1; j < sp.size() && known; ++j)
                    known = names.contains(sp[j]);
                if (known) {
                    taken[k] = true;
                    names.insert(sp[0]);
                    grew = true;
                }
            }
        }
        for (std::size_t k : candidates) {
            if (taken[k])
                batch->rxnsAq.append(reactions[k]);
        }
        for (one_solute *s : db->solutes) {
            if (names.contains(s->name) && !batch->solutes.contains(s))
                batch->solutes.append(s);
        }
        return wc.add_water(totals, pH, 25.0, 1.0, name);
    }
};

} // namespace

class TestRandomWaters : public QObject
{
    Q_OBJECT

    seawater_case::database data;

private slots:
    void initTestCase()
    {
        const QString db = TOVU_BUILD_DIR "/thermo/db-EQ3v1996-cmp.db";
        TOVU_REQUIRE_DATA(TOVU_HAVE_DEFAULT_DBS, QFileInfo::exists(db), "the cmp database has not been built");
        QVERIFY2(data.load(db), qPrintable(data.problem));
    }

    void everyWaterConvergesOrSaysWhy()
    {
        const sim_data *db = data.db;
        const reaction_index index(data);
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
            QVERIFY2(index.build(data, wc, elements, totals, pH, name), qPrintable(wc.problem));
            sim0D engine;
            one_chargeBalance_setup cb;
            const bool failed = engine.driver(wc.batch, &cb, wc.water);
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
