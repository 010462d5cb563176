// Mixing and titration with the real engine and the cmp database: the swmaj sea water
// and a dilute river water mixed and titrated to a pH between them, and an acid and a
// base water mixed. A mixture holds the elements, the water and the charge that its
// parts bring.

#include "foundation/copy_struct.h"
#include "mixing/mixing_model.h"
#include "mixing/model_mixing.h"
#include "foundation/properties_water.h"
#include "seawater_river_case.h"
#include "tovu_test.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include <cmath>
#include <memory>

class TestMixingSeawater : public QObject
{
    Q_OBJECT

    std::unique_ptr<seawater_river::pair> waters;
    std::unique_ptr<model_mixing> window;

    template <class T>
    T *find(const char *name)
    {
        return window->findChild<T *>(QString::fromLatin1(name));
    }
    void type(const char *field, const QString &text)
    {
        find<QLineEdit>(field)->setText(text);
        emit find<QLineEdit>(field)->editingFinished();
    }
    QStringList log() { return find<QTextEdit>("textEdit_message")->toPlainText().split('\n'); }

    // Kilograms of water in a litre of the water, from its density and dissolved mass.
    double per_litre(one_water *w)
    {
        return w->densitymass / (1.0 + properties_water().total_dissolvedSolid(&waters->batch, w->results));
    }
    static double total(const one_water *w, const QString &element)
    {
        const int k = mixing_model::find_element(w->results, element);
        return k >= 0 ? w->results->soln_elem.at(k)->cmolal : 0.0;
    }
    // Mixes batch waters one and two (positions) at the percent of water one.
    const one_water *mix(int one, int two, const QString &percent)
    {
        window->setup_modelData_mixing(&waters->batch);
        find<QComboBox>("comboBox_waterOne")->setCurrentIndex(one + 1);
        find<QComboBox>("comboBox_waterTwo")->setCurrentIndex(two + 1);
        type("lineEdit_mixPercent_one", percent);
        find<QPushButton>("pushButton_mix")->click();
        return window->model_water();
    }
    // A water of the batch at pH: Na and Cl as given, the charge balanced on the solute
    // named, every other element a trace.
    one_water *add_water(const QString &name, double pH, double na, double cl, const QString &balance)
    {
        sim_data *sd = waters->batch.sdata;
        one_water *w = sd->adopt(copy_struct().copy_water(waters->river));
        w->name = name;
        w->pHcomp = pH;
        for (one_elementComp *c : w->composition) {
            if (c->element != sd->nameH && c->element != sd->nameO)
                c->molal = c->element == "Na" ? na : c->element == "Cl" ? cl : 1e-12;
        }
        w->chargebalance = true;
        w->chargebalanceSolute = balance;
        w->chargebalanceElement = balance == sd->nameHplus ? sd->nameH : QStringLiteral("Cl");
        sim0D engine;
        one_chargeBalance_setup cb;
        if (engine.driver(sd, &cb, w))
            return nullptr;
        sd->attach_result(w, engine.results());
        conversion().cvt_concn_waterResult(w, &waters->batch);
        w->pHspcn = w->results->resultpH;
        sd->waters.append(w);
        sd->nwaters = int(sd->waters.size());
        return w;
    }

private slots:
    void initTestCase()
    {
        const QString db = TOVU_BUILD_DIR "/thermo/db-EQ3v1996-cmp.db";
        const QString input = TOVU_SHARED_DATA_DIR "/eq36/eq3nr/cmp/swmaj.3i";
        TOVU_REQUIRE_DATA(TOVU_HAVE_DEFAULT_DBS, QFileInfo::exists(db), "the cmp database has not been built");
        TOVU_REQUIRE_DATA(TOVU_HAVE_EQ36_FILES, QFileInfo::exists(input), "the EQ3NR test case swmaj is not available");
        waters = std::make_unique<seawater_river::pair>();
        QVERIFY2(waters->setup(db, input), qPrintable(waters->problem));
        QVERIFY(waters->sea->results->resultpH > waters->river->results->resultpH + 1.0);
        // Neither water is balanced: the mixture's net charge is theirs, not 0.
        QVERIFY(waters->river->results->chargebalance > 1e-4);
    }

    void init() { window = std::make_unique<model_mixing>(); }

    void mixtureConservesElementsWaterAndCharge_data()
    {
        QTest::addColumn<double>("x");
        QTest::newRow("half and half") << 0.5;
        QTest::newRow("30 % sea water") << 0.3;
    }
    void mixtureConservesElementsWaterAndCharge()
    {
        QFETCH(double, x);
        one_water *sea = waters->sea;
        one_water *river = waters->river;
        const one_water *model = mix(0, 1, QString::number(100.0 * x));
        QVERIFY2(model && model->results && model->results->converged, qPrintable(log().join('\n')));
        QVERIFY(find<QPushButton>("pushButton_saveWater_mixing")->isEnabled());

        // What a litre of each water brings.
        const double a1 = x * per_litre(sea);
        const double a2 = (1.0 - x) * per_litre(river);
        sim_data *sd = waters->batch.sdata;
        sim_data scratch;
        one_water *copy = scratch.adopt(copy_struct().copy_water(sea));
        QVERIFY(std::fabs(mixing_model::compose_water(copy, sea, river, x, 25.0, sd).water / (a1 + a2) - 1.0) < 1e-12);
        int checked = 0;
        for (const one_element *e : sd->elements) {
            if (e->symbol == sd->nameH || e->symbol == sd->nameO)
                continue;
            const double brought = a1 * total(sea, e->symbol) + a2 * total(river, e->symbol);
            QVERIFY2(std::fabs(total(model, e->symbol) * (a1 + a2) / brought - 1.0) < 1e-12,
                     qPrintable(QString("%1: %2 mol, brought %3")
                                    .arg(e->symbol)
                                    .arg(total(model, e->symbol) * (a1 + a2))
                                    .arg(brought)));
            ++checked;
        }
        QCOMPARE(checked, 7); // Na K Ca Mg C Cl S

        // The charge the two waters bring, to the engine's tolerance of the charges summed.
        const double charge = (a1 * sea->results->chargebalance + a2 * river->results->chargebalance) / (a1 + a2);
        double charges = 0.0;
        const QList<one_waterResult_solute *> &aq = model->results->soln_aq;
        for (qsizetype i = 0; i < aq.size(); ++i)
            charges += std::fabs(sd->solutes.at(i)->charge) * aq.at(i)->cmolal;
        QVERIFY(charges > 0.1);
        QVERIFY2(std::fabs(model->results->chargebalance - charge) < 1e-9 * charges,
                 qPrintable(QString("%1 against %2").arg(model->results->chargebalance).arg(charge)));
        const double pH = model->results->resultpH;
        QVERIFY2(pH > river->results->resultpH && pH < sea->results->resultpH, qPrintable(QString::number(pH)));
        // Not the pH of the free hydrogen ion mixed by volume.
        const double h =
            x * std::pow(10.0, -sea->results->resultpH) + (1.0 - x) * std::pow(10.0, -river->results->resultpH);
        QVERIFY(pH + std::log10(h) > 0.1);
        QVERIFY(model->results->tds > 0.0);
        // Completed as the set-up page completes a run: the pH the run was given (the mixed
        // H+), element ppm and saturation of the batch's solids.
        QVERIFY(std::fabs(model->results->pH + std::log10(h)) < 1e-9);
        for (const one_waterResult_element *e : model->results->soln_elem)
            if (e->element == "Na")
                QVERIFY(e->cppm > 0.0);
        QCOMPARE(model->results->soln_solidrxns.size(), sd->rxnsSolid.size());
    }

    void acidAndBaseMixToNeutral()
    {
        // HCl in a little NaCl at pH 3, and as much NaOH in as little NaCl.
        const one_water *acid = add_water("acid", 3.0, 1e-3, 1e-3, QStringLiteral("Cl-"));
        QVERIFY(acid);
        const double excess = total(acid, "Cl") - 1e-3;
        const one_water *base = add_water("base", 11.0, 1e-3 + excess, 1e-3, waters->batch.sdata->nameHplus);
        QVERIFY(base);
        QVERIFY(std::fabs(base->results->resultpH - 11.0) < 0.05);
        const int n = int(waters->batch.sdata->waters.size());
        const one_water *model = mix(n - 2, n - 1, "50");
        QVERIFY2(model && model->results && model->results->converged, qPrintable(log().join('\n')));
        QVERIFY2(std::fabs(model->results->resultpH - 7.0) < 0.1,
                 qPrintable(QString::number(model->results->resultpH)));
    }

    void pHTitrationReachesItsTarget()
    {
        window->setup_modelData_titration(&waters->batch);
        find<QComboBox>("comboBox_waterOne")->setCurrentIndex(1);
        find<QComboBox>("comboBox_waterTwo")->setCurrentIndex(2);
        find<QCheckBox>("checkBox_H")->click();
        type("lineEdit_concn_target", "7.5");
        find<QPushButton>("pushButton_titrate")->click();

        const one_water *model = window->model_water();
        QVERIFY2(model && model->results && model->results->converged, qPrintable(log().join('\n')));
        QVERIFY(std::fabs(model->results->resultpH - 7.5) < mixing_model::ph_tolerance);
        const QStringList lines = log();
        const int runs = int(lines.filter("--  model completed, cvg err ").size());
        QVERIFY(lines.contains("bisection iteration count = " + QString::number(runs)));
        QVERIFY2(runs < 40, qPrintable(QString::number(runs)));
        const double one = find<QLineEdit>("lineEdit_mixPercent_one")->text().toDouble();
        QVERIFY(one > 0.0 && one < 100.0);
    }
};

TOVU_TEST_MAIN(TestMixingSeawater)
#include "test_mixing_seawater.moc"
