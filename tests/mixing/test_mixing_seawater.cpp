// Mixing and titration with the real engine and the cmp database: the swmaj sea water
// and a dilute river water, mixed half and half and titrated to a pH between them.

#include "mixing_model.h"
#include "model_mixing.h"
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

private slots:
    void initTestCase()
    {
        const QString db = TOVU_BUILD_DIR "/thermo/db-EQ3v1996-cmp.db";
        const QString input = TOVU_SHARED_DATA_DIR "/eq36/eq3nr/cmp/swmaj.3i";
        if (!QFileInfo::exists(db))
            QSKIP("the cmp database has not been built");
        if (!QFileInfo::exists(input))
            QSKIP("the EQ3NR test case swmaj is not available");
        waters = std::make_unique<seawater_river::pair>();
        QVERIFY2(waters->setup(db, input), qPrintable(waters->problem));
        QVERIFY(waters->sea->results->resultpH > waters->river->results->resultpH + 1.0);
    }

    void init()
    {
        window = std::make_unique<model_mixing>();
    }

    void halfAndHalfMixture()
    {
        window->setup_modelData_mixing(&waters->batch);
        QVERIFY(log().join("").isEmpty()); // both waters pass the water check
        find<QComboBox>("comboBox_waterOne")->setCurrentIndex(1);
        find<QComboBox>("comboBox_waterTwo")->setCurrentIndex(2);
        type("lineEdit_mixPercent_one", "50");
        find<QPushButton>("pushButton_mix")->click();

        const one_water *model = window->model_water();
        QVERIFY2(model && model->results && model->results->converged, qPrintable(log().join('\n')));
        QVERIFY(find<QPushButton>("pushButton_saveWater_mixing")->isEnabled());
        const double pH = model->results->resultpH;
        QVERIFY2(pH > waters->river->results->resultpH && pH < waters->sea->results->resultpH,
                 qPrintable(QString::number(pH)));
        // -log10 of the mixed free [H+], to the engine's tolerance.
        const double h = 0.5 * std::pow(10.0, -waters->sea->results->resultpH) +
                         0.5 * std::pow(10.0, -waters->river->results->resultpH);
        QVERIFY(std::fabs(pH + std::log10(h)) < 1e-5);

        // Every element total is the mixture's.
        const sim_data *sd = waters->batch.sdata;
        int checked = 0;
        for (const one_element *e : sd->elements) {
            if (e->symbol == sd->nameH || e->symbol == sd->nameO)
                continue;
            const auto total = [&](const one_water *w) {
                return w->results->soln_elem.at(mixing_model::find_element(w->results, e->symbol))->cmolal;
            };
            const double mixed = 0.5 * total(waters->sea) + 0.5 * total(waters->river);
            QVERIFY2(std::fabs(total(model) / mixed - 1.0) < 1e-5,
                     qPrintable(QString("%1: %2, mixed %3").arg(e->symbol).arg(total(model)).arg(mixed)));
            ++checked;
        }
        QCOMPARE(checked, 7); // Na K Ca Mg C Cl S
        QVERIFY(model->results->tds > 0.0);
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
