// Mixing window: its two modes, the water lists and typed fields, the mixing and titration
// runs on a stand-in engine, the saving of a model water and the result viewer hook.

#include "dialog_gates_script.h"
#include "mixing_fixture.h"
#include "mixing/mixing_model.h"
#include "mixing/model_mixing.h"
#include "foundation/properties_water.h"
#include "results/result_handler.h"
#include "tovu_test.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTextEdit>
#include <QtTest>

#include <cmath>

namespace {

using mixing_fixture::entry;

// A window on the fixture batch, running the stand-in engine; every box is answered with
// its first button.
struct window_case
{
    // Members are destroyed in reverse order, so the window goes first, while the batch it was set
    // up on and the gates that answer its boxes still exist. Keep gates and b declared above
    // window.
    dialog_gates_script gates;
    mixing_fixture::batch_case b;
    model_mixing window;
    // Not owned: set_engine takes the engine over, and this pointer only lets a test read the run
    // counters or script the next run. It holds for as long as the window keeps that engine.
    mixing_fixture::fake_engine *engine = nullptr;

    // titration picks the set-up the window starts in. carbonFirst is handed to the batch, whose
    // element list then begins with C instead of O and H.
    explicit window_case(bool titration = false, bool carbonFirst = false) : b(carbonFirst)
    {
        auto e = std::make_unique<mixing_fixture::fake_engine>();
        // The plain pointer is taken before the move, because the unique_ptr is null afterwards.
        engine = e.get();
        window.set_engine(std::move(e));
        if (titration)
            window.setup_modelData_titration(&b.batch);
        else
            window.setup_modelData_mixing(&b.batch);
    }

    template <class T>
    T *find(const char *name)
    {
        // A name missing from the form ends the whole test program with that name in the message,
        // so the callers can use the pointer unchecked.
        T *w = window.findChild<T *>(QString::fromLatin1(name));
        if (!w)
            qFatal("no widget %s", name);
        return w;
    }
    QLineEdit *edit(const char *name) { return find<QLineEdit>(name); }
    QComboBox *combo(const char *name) { return find<QComboBox>(name); }
    QPushButton *button(const char *name) { return find<QPushButton>(name); }
    QTableWidget *table(const char *name) { return find<QTableWidget>(name); }
    // Empty lines are dropped, so an empty pane gives an empty list rather than a list holding one
    // empty string, and the line counts in the tests are counts of messages.
    QStringList log() { return find<QTextEdit>("textEdit_message")->toPlainText().split('\n', Qt::SkipEmptyParts); }

    // Types into a field and leaves it.
    void type(const char *field, const QString &text)
    {
        // setText does not emit editingFinished, which a line edit sends on Return or on losing
        // focus. The signal is sent by hand so that the window takes the value in as it would from
        // a user.
        QLineEdit *e = edit(field);
        e->setText(text);
        emit e->editingFinished();
    }
    // Chooses batch waters one and two (positions in the batch).
    void choose(int one, int two)
    {
        // Entry 0 of both lists is the heading "list of waters", so batch position 0 is entry 1.
        // Position -1 would choose the heading.
        combo("comboBox_waterOne")->setCurrentIndex(one + 1);
        combo("comboBox_waterTwo")->setCurrentIndex(two + 1);
    }
    // River and sea, mixed 30 to 70 at 20 degC.
    void mixing_inputs()
    {
        // The waters come first because choosing water one fills its percent and the target
        // temperature. Typed before, the 30 and the 20 would be at risk of being overwritten.
        // Typing 30 for water one also sets water two to 70.
        choose(0, 1);
        type("lineEdit_mixPercent_one", "30");
        type("lineEdit_TC_target", "20");
    }
    QString cell(const char *tableName, int row, int column)
    {
        const QTableWidgetItem *item = table(tableName)->item(row, column);
        return item ? item->text() : QStringLiteral("<none>");
    }
};

// Kilograms of water in a litre of the water, from its density and the dissolved mass the
// foundation counts.
double per_litre(mixing_fixture::batch_case &b, one_water *w)
{
    // The mass of a litre is its water times one plus the dissolved kilograms per kilogram of
    // water. A litre of 1.025 kg with 0.035 kg dissolved per kilogram of water holds 1.025 / 1.035
    // = 0.990 kg of water.
    return w->densitymass / (1.0 + properties_water().total_dissolvedSolid(&b.batch, w->results));
}

bool entry_enabled(QComboBox *combo, int row)
{
    // A combo box has a QStandardItemModel unless it is given another model. With another one the
    // cast gives null and the entry counts as not enabled. The row must exist, since item()
    // returns null past the end.
    const auto *model = qobject_cast<QStandardItemModel *>(combo->model());
    return model && model->item(row)->flags() != Qt::NoItemFlags;
}

QStringList entries(QComboBox *combo)
{
    // The heading at index 0 is included, so the positions in this list are the ones
    // setCurrentIndex takes.
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

} // namespace

// Each test builds its own window_case, so the batch, window and engine start fresh and a test may
// alter the waters freely. Expected values are worked out from the fixture's totals, densities and
// charges, while the engine only records what it was given and returns scripted results. The
// stored settings are the state that could pass from one test to the next.
class TestModelMixing : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and again before each data row, so a geometry
    // stored by closing one window is not there for the next.
    void init() { QSettings().clear(); }

    void setupModesShareTheWindow()
    {
        // One window object goes through both set-ups, so the second half also shows that nothing
        // of the mixing mode is left in the titles, the page or the percent field.
        window_case c;
        QCOMPARE(c.window.windowTitle(), QStringLiteral("Water Mixing Model"));
        QCOMPARE(c.find<QLabel>("label_process")->text(), QStringLiteral("Water Mixing Model"));
        QCOMPARE(c.find<QStackedWidget>("stackedWidget")->currentWidget()->objectName(), QStringLiteral("page_waterMixing"));
        QVERIFY(c.edit("lineEdit_mixPercent_one")->isEnabled());
        QCOMPARE(c.edit("lineEdit_mixPercent_one")->styleSheet(), QStringLiteral("QLineEdit {background-color: #fff;}"));
        QCOMPARE(c.edit("lineEdit_configFile")->text(), QStringLiteral("estuary.jsdb"));
        QCOMPARE(entries(c.combo("comboBox_path")), (QStringList{"Path", "projects"}));
        QCOMPARE(entries(c.combo("comboBox_concnUnits")), (QStringList{"molal", "Molar"}));
        QCOMPARE(entries(c.combo("comboBox_concnUnits_gas")), (QStringList{"fugacity"}));
        QCOMPARE(entries(c.combo("comboBoxMix_concnUnits")), (QStringList{"molal", "Molar", "ppm"}));
        // One entry per water; the water without a result is shown but cannot be chosen.
        QComboBox *one = c.combo("comboBox_waterOne");
        QCOMPARE(entries(one), (QStringList{"list of waters", "river", "sea", "fresh"}));
        QVERIFY(entry_enabled(one, 1) && entry_enabled(one, 2) && !entry_enabled(one, 3));
        QVERIFY(c.log().isEmpty());

        c.window.setup_modelData_titration(&c.b.batch);
        QCOMPARE(c.window.windowTitle(), QStringLiteral("Titration Model"));
        QCOMPARE(c.find<QLabel>("label_process")->text(), QStringLiteral("Water Titration Model"));
        QCOMPARE(c.find<QStackedWidget>("stackedWidget")->currentWidget()->objectName(),
                 QStringLiteral("page_waterTitration"));
        // In titration the percents are a result, not an input: the run writes the ones it finds
        // into this field, which is therefore greyed and closed to typing.
        QVERIFY(!c.edit("lineEdit_mixPercent_one")->isEnabled());
        QCOMPARE(c.edit("lineEdit_mixPercent_one")->styleSheet(), QStringLiteral("QLineEdit {background-color: #ddd;}"));
        QComboBox *elements = c.combo("comboBox_elements");
        QCOMPARE(entries(elements), (QStringList{"elements", "O", "H", "Na", "Cl", "Ca", "C"}));
        // O and H stay in the list to keep its positions in step with the batch's elements, but
        // they cannot be chosen. Entry 3, Na, is the first that can. The pH has its own check box.
        QVERIFY(!entry_enabled(elements, 1) && !entry_enabled(elements, 2) && entry_enabled(elements, 3));
        QCOMPARE(c.find<QLabel>("label_concnUnit_target")->text(), QStringLiteral("molal"));
        QCOMPARE(c.window.prepared_model(), QStringLiteral("titration"));
    }

    void setupLogShowsOnlyTheWaterCheck()
    {
        window_case c;
        // The water still has a result, but its gas list no longer fits the batch. The window
        // notices this at the next set-up, not here.
        c.b.sea->results->soln_gas.clear();
        c.choose(0, 1);
        // 400 is above the temperature limit, so this puts a line into the log that the following
        // set-up has to clear away.
        c.type("lineEdit_TC_target", "400");
        QVERIFY(!c.log().isEmpty());
        c.window.setup_modelData_mixing(&c.b.batch);
        // The number in the message is the batch position counted from 0, so the sea water is 1
        // here although it is entry 2 of the lists.
        QCOMPARE(c.log(), (QStringList{"inconsistency in water 1. [ sea ]", "    inconsistent gases list 0"}));
        QVERIFY(!entry_enabled(c.combo("comboBox_waterTwo"), 2));
        // Fields, columns and buttons start afresh.
        QVERIFY(c.edit("lineEdit_TC_target")->text().isEmpty());
        QCOMPARE(c.cell("tableWidget_solutes", 0, 1), QString());
        QVERIFY(!c.button("pushButton_saveWater_mixing")->isEnabled());
    }

    void choosingAWaterFillsItsFields()
    {
        window_case c;
        // The river is at 12 degC. Choosing it as water one fills both its own temperature field
        // and the target, which a typed value can then replace.
        c.combo("comboBox_waterOne")->setCurrentIndex(1);
        QCOMPARE(c.edit("lineEdit_TC_one")->text(), QStringLiteral("12"));
        QCOMPARE(c.edit("lineEdit_TC_target")->text(), QStringLiteral("12"));
        // Water two's percent is empty: water one takes all.
        QCOMPARE(c.edit("lineEdit_mixPercent_one")->text(), QStringLiteral("100"));
        // Column 1: the river's species; Na+ (batch solute 4) is row 2 of the table.
        QCOMPARE(c.cell("tableWidget_solutes", 2, 0), QStringLiteral("Na+"));
        QCOMPARE(c.cell("tableWidget_solutes", 2, 1), QStringLiteral("0.005"));
        // H+ is kept out of the solutes table and has its own. 1e-06 molal is the river's pH of 6.
        QCOMPARE(c.cell("tableWidget_H", 0, 1), QStringLiteral("1e-06"));
        QCOMPARE(c.cell("tableWidget_gases", 0, 1), QStringLiteral("0.01"));
    }

    void theSameWaterCannotBeBothWaters()
    {
        window_case c;
        QComboBox *two = c.combo("comboBox_waterTwo");
        c.combo("comboBox_waterOne")->setCurrentIndex(1);
        // The river is already water one, so the choice is refused with one log line and the list
        // returns to the last choice it accepted.
        two->setCurrentIndex(1);
        QCOMPARE(c.log(), (QStringList{"water [ river ] in use as Water 1"}));
        // No earlier choice of its own: the list ends with none.
        QCOMPARE(two->currentIndex(), -1);
        two->setCurrentIndex(2);
        two->setCurrentIndex(1);
        // This time there is an earlier choice to return to, the sea at entry 2. The log has one
        // line for each of the two refusals, and accepting the sea added none.
        QCOMPARE(two->currentIndex(), 2);
        QCOMPARE(c.log().size(), 2);
    }

    void typedFields_data()
    {
        // "shown" is the text left in the field after the entry. "other" is the twin percent and
        // is compared for the percent fields only, so its empty value in the temperature rows
        // checks nothing. "logged" is the whole log, not just its last line.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QStringList>("logged");
        QTest::newRow("TC above the limit") << "lineEdit_TC_target"
                                            << "400"
                                            << "12"
                                            << "" << QStringList{"# TC 400 out of range (between 0.1 and 350)."};
        // The lower limit is itself refused, while the upper limit in the next row is accepted:
        // the range is above 0.1 and up to 350.
        QTest::newRow("TC at the lower limit") << "lineEdit_TC_target"
                                               << "0.1"
                                               << "12"
                                               << "" << QStringList{"# TC 0.1 out of range (between 0.1 and 350)."};
        QTest::newRow("TC at the upper limit") << "lineEdit_TC_target"
                                               << "350"
                                               << "350"
                                               << "" << QStringList();
        QTest::newRow("percent accepted") << "lineEdit_mixPercent_one"
                                          << "30"
                                          << "30"
                                          << "70" << QStringList();
        QTest::newRow("percent 100 accepted") << "lineEdit_mixPercent_one"
                                              << "100"
                                              << "100"
                                              << "0" << QStringList();
        // Refused without a log line: the field shows 100 and the twin stays empty. An accepted
        // 100, in the row before, writes 0 into the twin.
        QTest::newRow("percent above 100") << "lineEdit_mixPercent_one"
                                           << "101"
                                           << "100"
                                           << "" << QStringList();
        // Its complement in as many digits as bring the two to 100.
        QTest::newRow("percent to seven digits") << "lineEdit_mixPercent_one"
                                                 << "33.33333"
                                                 << "33.33333"
                                                 << "66.66667" << QStringList();
        // The complement works in both directions: 25 for water two gives 100 - 25 = 75 for water
        // one.
        QTest::newRow("percent of water two") << "lineEdit_mixPercent_two"
                                              << "25"
                                              << "25"
                                              << "75" << QStringList();
    }
    void typedFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, other);
        QFETCH(QStringList, logged);
        window_case c;
        // Gives the target temperature the river's 12, the value a refused temperature has to fall
        // back to.
        c.combo("comboBox_waterOne")->setCurrentIndex(1);
        // Choosing water one has just filled in 100 percent. Clearing it lets each row start with
        // both percents empty.
        c.edit("lineEdit_mixPercent_one")->clear();
        // A real key press is needed here, because setText does not send textEdited. The digit
        // itself does not matter, since type() replaces the whole text afterwards. Only the colour
        // of a field being edited is checked in between.
        QTest::keyClick(c.edit(qPrintable(field)), Qt::Key_5);
        QCOMPARE(c.edit(qPrintable(field))->styleSheet(), QStringLiteral("background: #e6f7ff;"));
        c.type(qPrintable(field), typed);
        QCOMPARE(c.edit(qPrintable(field))->text(), shown);
        QCOMPARE(c.edit(qPrintable(field))->styleSheet(), QStringLiteral("background: #f6f6f6;"));
        if (field.contains("mixPercent")) {
            // Only the percents come in pairs. A temperature has no twin, so its rows skip this
            // comparison.
            const char *twin = field.endsWith("one") ? "lineEdit_mixPercent_two" : "lineEdit_mixPercent_one";
            QCOMPARE(c.edit(twin)->text(), other);
        }
        QCOMPARE(c.log(), logged);
    }

    void titrationTargetBounds()
    {
        window_case c(true);
        c.choose(0, 1);
        // Counted with the heading: elements, O, H, Na.
        c.combo("comboBox_elements")->setCurrentIndex(3); // Na
        QCOMPARE(c.edit("lineEdit_concn_one")->text(), QStringLiteral("0.00027"));
        QCOMPARE(c.edit("lineEdit_concn_two")->text(), QStringLiteral("0.4689"));
        // The target must lie between the two waters' totals, since no mixture of them can hold 1
        // molal when the richer one has 0.4689. The value is cleared rather than pulled to the
        // nearer bound.
        c.type("lineEdit_concn_target", "1");
        QCOMPARE(c.log(), (QStringList{"# elemental composition must be between 0.00027 and 0.4689"}));
        QVERIFY(c.edit("lineEdit_concn_target")->text().isEmpty());
        c.type("lineEdit_concn_target", "0.2");
        QCOMPARE(c.log().size(), 1);
        QCOMPARE(c.edit("lineEdit_concn_target")->text(), QStringLiteral("0.2"));

        // The element's own unit list converts the two values.
        c.combo("comboBoxMix_concnUnits")->setCurrentIndex(1);
        QCOMPARE(c.edit("lineEdit_concn_two")->text(), mixing_model::number(0.4689 * 1.025));
        c.combo("comboBoxMix_concnUnits")->setCurrentIndex(2);
        // 0.4689 molal times 1000 times the atomic weight 22.98977 is about 10780 ppm. The list
        // stood on Molar just before, so the conversion has to start from the stored molal total
        // and not from the 0.4806 on display.
        QCOMPARE(c.edit("lineEdit_concn_two")->text(), mixing_model::number(0.4689 * 1000.0 * 22.98977));
        QCOMPARE(c.find<QLabel>("label_concnUnit_one")->text(), QStringLiteral("ppm"));
    }

    void mixingRunBuildsTheModelWater()
    {
        window_case c;
        // Water one balances charge on a solid, with an alkalinity condition.
        one_elementComp *ca = entry(c.b.river, "Ca");
        // These conditions belong to the river alone. The model starts as a copy of water one, so
        // they would come along unless the window resets them.
        ca->compoption = comp_solid;
        ca->solidname = "Calcite";
        c.b.river->alkSet = true;
        c.b.river->chargebalance = true;
        // The charges have opposite signs and different sizes, so a run held to zero, to one
        // water's charge or to a plain average would not give the expected value.
        c.b.river->results->chargebalance = 4.0e-5;
        c.b.sea->results->chargebalance = -1.0e-5;
        c.mixing_inputs();
        c.button("pushButton_mix")->click();

        QCOMPARE(c.engine->runs, 1);
        // The model is a water of its own and not the river, which is why its name, flags and
        // composition can change without touching the batch.
        one_water *m = c.window.model_water();
        QVERIFY(m && m != c.b.river);
        QCOMPARE(m->name, QStringLiteral("mixing water model"));
        QVERIFY(m->statmixing && !m->stattitrate);
        QVERIFY(!m->chargebalance && !m->alkSet);
        QCOMPARE(entry(m, "Ca")->compoption, comp_total);
        QVERIFY(entry(m, "Ca")->solidname.isEmpty());
        QCOMPARE(m->TC, 20.0);
        // Density is mixed by volume: 0.3 x 1.000 + 0.7 x 1.025 = 1.0175.
        QCOMPARE(m->densitymass, 0.3 * 1.000 + 0.7 * 1.025);
        // Amounts mix: moles and water that 30 % river and 70 % sea water bring.
        const double a1 = 0.3 * per_litre(c.b, c.b.river);
        const double a2 = 0.7 * per_litre(c.b, c.b.sea);
        // Totals are per kilogram of water, so they are weighted by the water each part brings and
        // not by the volumes. Weighting by 0.3 and 0.7 alone would miss the tolerance of 1e-12,
        // because a litre of each water holds a different mass of water.
        const double cl = (a1 * mixing_fixture::riverTotals.Cl + a2 * mixing_fixture::seaTotals.Cl) / (a1 + a2);
        QVERIFY(std::fabs(entry(m, "Cl")->molal / cl - 1.0) < 1e-12);
        // The run is held to the mixed net charge, from the mixed free hydrogen ion; the
        // model keeps that start as its H condition and none of the run's.
        const double charge = (a1 * 4.0e-5 - a2 * 1.0e-5) / (a1 + a2);
        // If both waters held the same water per litre this would be (0.3 x 4 - 0.7 x 1) x 1e-5 =
        // 5e-6. The real weights a1 and a2 move it slightly.
        QVERIFY(std::fabs(c.engine->charges.first() / charge - 1.0) < 1e-12);
        QVERIFY(!m->alkSet && m->alkElem == c.b.river->alkElem);
        // Hydrogen ion is mixed by volume, not pH: 0.3e-6 + 0.7e-8 = 3.07e-7, which is pH 6.513.
        // Averaging the pH values would give 7.4.
        const double pH = -std::log10(0.3e-6 + 0.7e-8);
        QVERIFY(std::fabs(c.engine->pHs.first() - pH) < 1e-12);
        QVERIFY(std::fabs(m->pHspcn - pH) < 1e-12);
        QVERIFY(m->mixdata);
        QCOMPARE(m->mixdata->namewaterone, QStringLiteral("river"));
        // The position in the batch counted from 0, one less than the entry in the list of waters.
        QCOMPARE(m->mixdata->idwatertwo, 1);
        QCOMPARE(m->mixdata->volumeone, 30.0);
        QCOMPARE(m->mixdata->volumetwo, 70.0);
        QCOMPARE(m->mixdata->targetTC, 20.0);
        QVERIFY(!m->mixdata->titrationph);
        // Water one itself is left as it was.
        QCOMPARE(ca->compoption, comp_solid);
        QVERIFY(c.b.river->alkSet);

        QCOMPARE(c.log().last(), QStringLiteral("--  model completed, cvg err 2.5e-09; iteration 4"));
        // Column 3 holds the model water, after columns 1 and 2 for the two waters.
        QCOMPARE(c.cell("tableWidget_solutes", 2, 3), QStringLiteral("0.002"));
        QVERIFY(c.button("pushButton_viewMixingModel")->isEnabled());
        QVERIFY(c.button("pushButton_saveWater_mixing")->isEnabled());
    }

    void mixAgainWithoutAnEditAsks()
    {
        window_case c;
        dialog_gates_script &gates = c.gates;
        c.mixing_inputs();
        c.button("pushButton_mix")->click();
        // The inputs were typed since the set-up, so the first run starts without a question.
        QVERIFY(gates.boxes.isEmpty());

        // Answers are button positions in the box, and they must be set before the click that
        // opens it. Without them the first button, Yes, would be pressed.
        gates.answers = {1}; // No
        c.button("pushButton_mix")->click();
        QCOMPARE(gates.boxes.size(), 1);
        QCOMPARE(gates.boxes.first().title, QStringLiteral("Water Mixing Model"));
        QCOMPARE(gates.boxes.first().text, QStringLiteral("No data appears to have changed.\nContinue with new simulation?"));
        QCOMPARE(gates.boxes.first().buttons, (QStringList{"Yes", "No"}));
        QCOMPARE(c.engine->runs, 1);
        // The old model column is emptied before the question is put, so it stays empty even when
        // the answer is No.
        QCOMPARE(c.cell("tableWidget_solutes", 2, 3), QString());

        gates.answers = {0};
        c.button("pushButton_mix")->click();
        QCOMPARE(c.engine->runs, 2);
    }

    void mixingCheckStopsTheRun()
    {
        window_case c;
        // No answer is scripted, so the box gets its first button, Yes, and control goes on to the
        // input check, which then stops the run.
        c.button("pushButton_mix")->click();
        // Nothing edited since the set-up: asked first.
        QCOMPARE(c.gates.boxes.size(), 1);
        QCOMPARE(c.engine->runs, 0);
        // The check does not stop at the first fault: each missing input gets its own line, so the
        // user can mend them all in one go.
        QCOMPARE(c.log(), (QStringList{"## mixing water model setting errors:", "  Water One selection is incomplete",
                                       "  Water Two selection is incomplete",
                                       "  Volume percent of mix for water one is incomplete",
                                       "  Volume percent of mix for water two is incomplete",
                                       "  sum of two waters do not come to 100 %", "  target temperature has not been set"}));
        // The model water is built only after the check has passed.
        QVERIFY(!c.window.model_water());
    }

    void failedRunLogsTheEngineTexts()
    {
        window_case c;
        // Runs are counted from 1, so the very first one fails.
        c.engine->fail_at = 1;
        c.mixing_inputs();
        c.button("pushButton_mix")->click();
        QCOMPARE(c.log(), (QStringList{"#### error : stand-in run 1 failed"}));
        QVERIFY(!c.button("pushButton_saveWater_mixing")->isEnabled());
        // The model keeps the copy of water one's result and pH.
        QCOMPARE(c.window.model_water()->results->resultpH, 6.0);
        QCOMPARE(c.window.model_water()->pHspcn, 6.0);
    }

    void elementTitrationReachesItsTarget()
    {
        window_case c(true);
        c.choose(0, 1);
        c.combo("comboBox_elements")->setCurrentIndex(4); // Cl
        const double c1 = mixing_fixture::riverTotals.Cl;
        const double c2 = mixing_fixture::seaTotals.Cl;
        c.type("lineEdit_concn_target", "0.1");
        c.button("pushButton_titrate")->click();

        // The percents for an element follow from a balance that can be solved directly, so one
        // run is enough. Only pH needs a search.
        QCOMPARE(c.engine->runs, 1);
        one_water *m = c.window.model_water();
        QCOMPARE(m->name, QStringLiteral("titration model"));
        QVERIFY(m->stattitrate && !m->statmixing);
        // The fields count molal: the mixture of the percents found holds 0.1 mol per kg of water.
        const double a1 = per_litre(c.b, c.b.river);
        const double a2 = per_litre(c.b, c.b.sea);
        // The share x of water one solves x a1 (0.1 - c1) = (1 - x) a2 (c2 - 0.1). With a1 = a2,
        // c1 = 0 and c2 = 0.5 it would be 0.4 / 0.5 = 0.8, and the other 0.2 of a 0.5 molal water
        // does bring 0.1.
        const double x = a2 * (c2 - 0.1) / (a2 * (c2 - 0.1) + a1 * (0.1 - c1));
        QVERIFY(std::fabs(entry(m, "Cl")->molal - 0.1) < 1e-12);
        QCOMPARE(c.edit("lineEdit_mixPercent_one")->text(), mixing_model::number(100.0 * x));
        // The ratio is water two over water one, so it would be infinite without any water one.
        // For x = 0.8 it is 0.25.
        QCOMPARE(c.edit("lineEdit_volumeRatio")->text(), mixing_model::number((1.0 - x) / x));
        QCOMPARE(m->mixdata->symbolelement, QStringLiteral("Cl"));
        // Counted from 0 in the batch's elements O, H, Na, Cl, so one less than the list entry 4.
        QCOMPARE(m->mixdata->idelement, 3);
        QCOMPARE(m->mixdata->targetconcn, 0.1);
        // The percents found are shown in the fields, while the stored setup data of a titration
        // leaves the volume at 0.
        QCOMPARE(m->mixdata->volumeone, 0.0);
        QVERIFY(c.button("pushButton_saveWater_titration")->isEnabled());
    }

    void titrationOfTheFirstElement()
    {
        // With C first its batch position is 0, which must count as a chosen element and not as no
        // choice.
        window_case c(true, true);
        c.choose(0, 1);
        QComboBox *elements = c.combo("comboBox_elements");
        QCOMPARE(elements->itemText(1), QStringLiteral("C"));
        elements->setCurrentIndex(1);
        const QString river = mixing_model::number(mixing_fixture::riverTotals.C);
        const QString sea = mixing_model::number(mixing_fixture::seaTotals.C);
        QCOMPARE(c.edit("lineEdit_concn_one")->text(), river);
        QCOMPARE(c.edit("lineEdit_concn_two")->text(), sea);
        // Choosing the waters again shows the element's totals again, not 0.
        c.combo("comboBox_waterTwo")->setCurrentIndex(0);
        c.combo("comboBox_waterTwo")->setCurrentIndex(2);
        c.combo("comboBox_waterOne")->setCurrentIndex(0);
        c.combo("comboBox_waterOne")->setCurrentIndex(1);
        QCOMPARE(c.edit("lineEdit_concn_one")->text(), river);
        QCOMPARE(c.edit("lineEdit_concn_two")->text(), sea);

        c.type("lineEdit_concn_target", "0.0015");
        c.button("pushButton_titrate")->click();
        one_water *m = c.window.model_water();
        QVERIFY(m && m->results);
        QVERIFY(std::fabs(entry(m, "C")->molal / 0.0015 - 1.0) < 1e-12);
        // The result's element list follows the batch order, so its first entry is C here.
        QVERIFY(std::fabs(m->results->soln_elem.first()->cmolal / 0.0015 - 1.0) < 1e-12);
        QCOMPARE(m->mixdata->symbolelement, QStringLiteral("C"));
        QCOMPARE(m->mixdata->idelement, 0);
        QVERIFY(c.log().last().startsWith("--  model completed"));
    }

    void titrationCheckLogsItsHeader()
    {
        window_case c(true);
        c.choose(0, 1);
        c.button("pushButton_titrate")->click();
        // Unlike the mixing check, this header has no leading marks and a closing error line
        // follows. The empty percents are not reported, since a titration finds them itself.
        QCOMPARE(c.log(), (QStringList{"mixing water model setting errors:", "  Element selection is incomplete",
                                       "  neither pH or element is selected for titration",
                                       ">>  ERROR: during titration pre-check"}));
        QCOMPARE(c.engine->runs, 0);
    }

    void pHTitrationBisects()
    {
        window_case c(true);
        // Water one's swaps, charge balance and alkalinity are not the mixture's.
        entry(c.b.river, "Ca")->compoption = comp_solid;
        entry(c.b.river, "Ca")->solidname = "Calcite";
        entry(c.b.river, "C")->compoption = comp_gas;
        entry(c.b.river, "C")->gasname = "CO2(g)";
        c.b.river->chargebalance = true;
        c.b.river->alkSet = true;
        c.choose(0, 1);
        // click() is used rather than setChecked(), because it also sends the clicked signal, as a
        // user's click does.
        c.find<QCheckBox>("checkBox_H")->click();
        QCOMPARE(c.edit("lineEdit_concn_one")->text(), QStringLiteral("6"));
        QCOMPARE(c.edit("lineEdit_concn_two")->text(), QStringLiteral("8"));
        QCOMPARE(c.find<QLabel>("label_concn_target")->text(), QStringLiteral("Target\npH"));
        // The search opens at half and half: 0.5e-6 + 0.5e-8 = 5.05e-7, pH 6.297. That is below 7,
        // so it must move towards the sea. On mixed hydrogen ion alone pH 7 lies at about 9
        // percent river, since 0.0909e-6 + 0.909e-8 = 1e-7.
        c.type("lineEdit_concn_target", "7");
        c.button("pushButton_titrate")->click();

        // Each step is speciated at the pH of its own mixture.
        QVERIFY(std::fabs(c.engine->pHs.first() + std::log10(0.5e-6 + 0.5e-8)) < 1e-12);
        one_water *m = c.window.model_water();
        QVERIFY(std::fabs(m->pHspcn - 7.0) < mixing_model::ph_tolerance);
        QVERIFY(!m->chargebalance && !m->alkSet);
        QCOMPARE(entry(m, "Ca")->compoption, comp_total);
        QVERIFY(entry(m, "Ca")->solidname.isEmpty());
        QCOMPARE(entry(m, "C")->compoption, comp_total);
        // The net charge has to be passed on at each step of the search, not just at the first.
        // as_const keeps the loop from detaching the shared Qt container.
        for (double q : std::as_const(c.engine->charges))
            QVERIFY(!std::isnan(q));
        const QStringList log = c.log();
        // Each step logs its own completion line, so the number of these lines must equal the
        // engine's runs and the iteration count reported at the end.
        QCOMPARE(log.count(QStringLiteral("--  model completed, cvg err 2.5e-09; iteration 4")), c.engine->runs);
        QCOMPARE(log.mid(log.size() - 3), (QStringList{"titration on pH completed",
                                                        "bisection iteration count = " + QString::number(c.engine->runs),
                                                        "----------"}));
        QVERIFY(m->mixdata->titrationph);
        QCOMPARE(m->mixdata->targetph, 7.0);
        // The sea and the river lie on either side of the target, so the mixture found needs some
        // of both.
        const double one = c.edit("lineEdit_mixPercent_one")->text().toDouble();
        QVERIFY(one > 0.0 && one < 100.0);
        QVERIFY(c.button("pushButton_viewTitrationModel")->isEnabled());
    }

    void pHTitrationGivesUp()
    {
        window_case c(true);
        // A pH that does not depend on the mixture can never come within tolerance of 7, so only
        // the limit on iterations can end the search.
        c.engine->pH_of = [](const one_water *) { return 7.5; };
        c.choose(0, 1);
        c.find<QCheckBox>("checkBox_H")->click();
        c.type("lineEdit_concn_target", "7");
        c.button("pushButton_titrate")->click();
        // The limit bounds the time a hopeless titration takes. The log must name the same number.
        QCOMPARE(c.engine->runs, 151);
        const QStringList log = c.log();
        QCOMPARE(log.mid(log.size() - 3), (QStringList{"titration on pH failed after 151 iterations", "----------",
                                                        ">>  ERROR: titration simulation incomplete."}));
        QVERIFY(!c.button("pushButton_saveWater_titration")->isEnabled());
        // The last trial mixture stays as the model and is marked as a titration, but the save
        // button above keeps it out of the batch.
        QVERIFY(c.window.model_water()->stattitrate);
    }

    void saveAppendsTheNamedCopy()
    {
        window_case c;
        dialog_gates_script &gates = c.gates;
        c.mixing_inputs();
        c.button("pushButton_mix")->click();
        one_water *m = c.window.model_water();
        // The spy is attached after the run and before the first save, so it counts the signals of
        // the two saves only.
        QSignalSpy added(&c.window, &model_mixing::signal_newWater_added);
        sim_data *sd = c.b.batch.sdata;

        // Cancelled: the batch is left alone, the summary stays on the model.
        c.button("pushButton_saveWater_mixing")->click();
        // No onDialog handler is set yet, so the dialog closes without a save.
        QCOMPARE(gates.dialogs, (QStringList{"result_handler"}));
        QCOMPARE(sd->waters.size(), 3);
        QCOMPARE(added.count(), 0);
        // The summary is added to the model's description before the dialog opens, and cancelling
        // does not take it back. The second save therefore finds one there already.
        QCOMPARE(m->description.count("water mixing setup and results"), 1);

        QString title;
        // The handler plays the user while the dialog is open: it names the water, leaves the
        // field so that the name is taken in, and saves. Its return value stands for the dialog's
        // result. title is captured by reference, so it must outlive the click below.
        gates.onDialog = [&](QDialog *d) {
            title = d->windowTitle();
            auto *name = d->findChild<QLineEdit *>("lineEdit_newWater");
            name->setText("estuary mix");
            emit name->editingFinished();
            d->findChild<QPushButton *>("pushButton_save")->click();
            return d->result();
        };
        c.button("pushButton_saveWater_mixing")->click();
        QCOMPARE(title, QStringLiteral("Water Set Manager"));
        QCOMPARE(added.count(), 1);
        QCOMPARE(sd->waters.size(), 4);
        // nwaters repeats the length of the list and has to be raised along with it.
        QCOMPARE(sd->nwaters, 4);
        one_water *saved = sd->waters.last();
        // The batch owns the saved water, and its mixdata and results are copies too. Sharing them
        // with the model would tie the saved water to an object that the next run or set-up
        // replaces.
        QVERIFY(saved != m && sd->owns(saved));
        QCOMPARE(saved->name, QStringLiteral("estuary mix"));
        QVERIFY(saved->statmixing && saved->mixdata && saved->mixdata != m->mixdata);
        QVERIFY(saved->results && saved->results != m->results);
        QCOMPARE(saved->results->resultpH, m->results->resultpH);
        // Two summaries now: the cancelled save's and this one's.
        QCOMPARE(saved->description.count("water mixing setup and results"), 2);
        QVERIFY(saved->description.contains("waters : 1. river; 2. sea\n"));
        QVERIFY(saved->description.contains("volume fractions: 1. 30; 2. 70\n"));
        QVERIFY(saved->description.endsWith("target T(C): 20\n"));
        // One model water can be saved once. Both save buttons go off, whichever mode made the
        // model.
        QVERIFY(!c.button("pushButton_saveWater_mixing")->isEnabled());
        QVERIFY(!c.button("pushButton_saveWater_titration")->isEnabled());
    }

    void viewUsesOneViewer()
    {
        window_case c;
        // QPointer turns null when the window deletes a viewer, so the list can keep counting the
        // viewers made without holding a dangling pointer.
        QList<QPointer<QWidget>> made;
        QList<one_water *> shown;
        const auto install = [&] {
            // The hook has two parts: the first makes the viewer widget, the second loads a model
            // water into it. Here both just record that they were called.
            c.window.set_viewer({[&] {
                                     made << new QWidget();
                                     return made.last().data();
                                 },
                                 [&](QWidget *, sbatch *, one_water *model) { shown << model; }});
        };

        c.mixing_inputs();
        c.button("pushButton_mix")->click();
        // The viewer reads what the runs stored: the stored saturation stays, viewer or not.
        auto *stale = c.b.batch.sdata->make<one_waterResult_rxn>();
        // The entry serves as a marker: if viewing worked out the saturation again, the list would
        // no longer hold just this pointer.
        stale->sat = 0.5;
        c.b.sea->results->soln_solidrxns = {stale};
        // The first view runs before the recording hook is installed, so it adds nothing to made
        // or shown.
        c.button("pushButton_viewMixingModel")->click();
        QCOMPARE(c.b.sea->results->soln_solidrxns, (QList<one_waterResult_rxn *>{stale}));

        install();
        c.button("pushButton_viewMixingModel")->click();
        c.button("pushButton_viewMixingModel")->click();
        QCOMPARE(made.size(), 1);
        QCOMPARE(made.first()->windowTitle(), QStringLiteral("Speciation Result"));
        // The viewer is made once but loaded at each click, so it shows the current model and not
        // the one it was opened with.
        QCOMPARE(shown, (QList<one_water *>{c.window.model_water(), c.window.model_water()}));
        QCOMPARE(c.b.sea->results->soln_solidrxns, (QList<one_waterResult_rxn *>{stale}));

        // A titration set-up keeps the viewer, a mixing set-up opens a new one.
        c.window.setup_modelData_titration(&c.b.batch);
        c.window.setup_modelData_mixing(&c.b.batch);
        // The set-up emptied the fields, so the inputs are typed again before there is a new model
        // to view.
        c.mixing_inputs();
        c.button("pushButton_mix")->click();
        c.button("pushButton_viewMixingModel")->click();
        QCOMPARE(made.size(), 2);
    }

    void HRowShowsConcentrationOrPH()
    {
        window_case c;
        c.choose(0, 1);
        // The selector is a widget placed in the cell, not an item, so cell() cannot read it.
        auto *selector = qobject_cast<QComboBox *>(c.table("tableWidget_H")->cellWidget(0, 0));
        QVERIFY(selector);
        QCOMPARE(entries(selector), (QStringList{"[H+]", "pH"}));
        selector->setCurrentIndex(1);
        QCOMPARE(c.cell("tableWidget_H", 0, 1), QStringLiteral("6"));
        // pH is taken from molarity: the sea's 1e-8 molal times its density 1.025 is 1.025e-8, and
        // minus its logarithm is 7.98928. The river's density is 1.000, so its value stays at
        // exactly 6.
        QCOMPARE(c.cell("tableWidget_H", 0, 2), QStringLiteral("7.98928")); // Molarity 1.025e-8
        QCOMPARE(c.cell("tableWidget_H", 0, 3), QStringLiteral("0"));
        c.combo("comboBox_concnUnits")->setCurrentIndex(1);
        selector->setCurrentIndex(0);
        QCOMPARE(c.cell("tableWidget_H", 0, 2), QStringLiteral("1.025e-08"));

        // The form chosen survives a set-up.
        c.window.setup_modelData_mixing(&c.b.batch);
        // A set-up may put a new selector into the cell, so it is fetched again instead of using
        // the old pointer.
        selector = qobject_cast<QComboBox *>(c.table("tableWidget_H")->cellWidget(0, 0));
        QCOMPARE(selector->currentIndex(), 0);
        // Choosing the other form before the second set-up shows that the choice itself is kept. A
        // selector that simply started at one fixed entry would fail one of the two checks.
        selector->setCurrentIndex(1);
        c.window.setup_modelData_titration(&c.b.batch);
        selector = qobject_cast<QComboBox *>(c.table("tableWidget_H")->cellWidget(0, 0));
        QCOMPARE(selector->currentText(), QStringLiteral("pH"));
    }

    void redoxBatchShowsDissolvedOxygen()
    {
        window_case c;
        // The flag is read when the window is set up, so the set-up is repeated after changing it.
        c.b.batch.sdata->ctrlset->redox = true;
        c.window.setup_modelData_mixing(&c.b.batch);
        QTableWidget *H = c.table("tableWidget_H");
        QCOMPARE(H->rowCount(), 2);
        QCOMPARE(H->height(), 56);
        QCOMPARE(c.cell("tableWidget_H", 1, 0), QStringLiteral("O2(aq)"));
        QTableWidget *solutes = c.table("tableWidget_solutes");
        // The H table has grown by the oxygen row, so the solutes table starts 10 pixels below its
        // new end and still stops 20 pixels above the gas units. Its height gives way, and the
        // controls below stay put.
        QCOMPARE(solutes->y(), H->y() + H->height() + 10);
        QCOMPARE(solutes->y() + solutes->height(), c.combo("comboBox_concnUnits_gas")->y() - 20);
        c.combo("comboBox_waterOne")->setCurrentIndex(1);
        QCOMPARE(c.cell("tableWidget_H", 1, 1), QStringLiteral("0.004")); // O2(aq), batch solute 3
    }

    void sortRewritesTheSoluteRows()
    {
        window_case c;
        c.choose(0, 1);
        QComboBox *sort = c.combo("comboBox_sortOrder");
        // The list acts as a menu: the order is applied and the entry returns to the heading, so
        // the same order can be chosen again and still send a signal.
        sort->setCurrentIndex(2);
        QCOMPARE(sort->currentIndex(), 0);
        QStringList names;
        for (int r = 0; r < c.table("tableWidget_solutes")->rowCount(); ++r)
            names << c.cell("tableWidget_solutes", r, 0);
        // Names are sorted by character, so Ca++ comes before CaCl+ and H2O before HCO3-. H+ is
        // missing because it has its own table.
        QCOMPARE(names, (QStringList{"Ca++", "CaCl+", "Cl-", "H2O", "HCO3-", "Na+", "OH-"}));
        // Na+ keeps its values in its new row; no model water yet: 0.
        QCOMPARE(c.cell("tableWidget_solutes", 5, 1), QStringLiteral("0.005"));
        QCOMPARE(c.cell("tableWidget_solutes", 5, 3), QStringLiteral("0"));
    }

    // Another titration quantity after a run: the model column and the view and save
    // buttons of that run go, and so does its model water.
    void newTitrationQuantityForgetsTheLastRun_data()
    {
        // Both directions are needed, because the quantity is changed through different controls:
        // the element list in one row and the pH box in the other.
        QTest::addColumn<bool>("pHFirst");
        QTest::newRow("pH, then an element") << true;
        QTest::newRow("an element, then pH") << false;
    }
    void newTitrationQuantityForgetsTheLastRun()
    {
        QFETCH(bool, pHFirst);
        window_case c(true);
        c.choose(0, 1);
        auto *pH = c.find<QCheckBox>("checkBox_H");
        if (pHFirst) {
            pH->click();
            c.type("lineEdit_concn_target", "7");
        } else {
            c.combo("comboBox_elements")->setCurrentIndex(4); // Cl
            c.type("lineEdit_concn_target", "0.1");
        }
        c.button("pushButton_titrate")->click();
        QVERIFY(c.window.model_water());
        QVERIFY(c.button("pushButton_viewTitrationModel")->isEnabled());
        QVERIFY(c.button("pushButton_saveWater_titration")->isEnabled());
        // Checked before the change, so that the empty cells further down are known to have been
        // filled by the run.
        QVERIFY(!c.cell("tableWidget_solutes", 0, 3).isEmpty());
        QVERIFY(!c.edit("lineEdit_mixPercent_one")->text().isEmpty());

        if (pHFirst) {
            // The second click takes the pH tick away, and then Cl is chosen. In the other
            // direction one click on the pH box is enough, with the element still chosen.
            pH->click();
            c.combo("comboBox_elements")->setCurrentIndex(4);
        } else {
            pH->click();
        }
        QVERIFY(!c.window.model_water());
        QVERIFY(!c.button("pushButton_viewTitrationModel")->isEnabled());
        QVERIFY(!c.button("pushButton_saveWater_titration")->isEnabled());
        for (int row = 0; row < c.table("tableWidget_solutes")->rowCount(); ++row)
            QCOMPARE(c.cell("tableWidget_solutes", row, 3), QString());
        QCOMPARE(c.cell("tableWidget_H", 0, 3), QString());
        // These were found by the last run and answer its target only, so they must not be left
        // standing beside another quantity.
        QVERIFY(c.edit("lineEdit_mixPercent_one")->text().isEmpty());
        QVERIFY(c.edit("lineEdit_volumeRatio")->text().isEmpty());
    }

    // The form is taller than the test screen: the window stays inside the screen and
    // scrolls to the message pane, which shows its newest line.
    void windowFitsTheScreenAndLogFollowsItsNewestLine()
    {
        window_case c(true);
        c.window.show();
        // The position and the frame are settled only once the window system has shown the window,
        // so the geometry is read after this wait.
        QVERIFY(QTest::qWaitForWindowExposed(&c.window));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The form is 987 pixels tall. On a taller screen it would fit without scrolling and the
        // checks below would prove nothing.
        QVERIFY2(screen.height() < 987, "the test screen is as tall as the form");
        QVERIFY2(screen.contains(c.window.frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6").arg(c.window.frameGeometry().x()).arg(c.window.frameGeometry().y())
                                .arg(c.window.frameGeometry().width()).arg(c.window.frameGeometry().height())
                                .arg(screen.width()).arg(screen.height())));
        auto *area = c.window.findChild<QScrollArea *>();
        QVERIFY(area);
        auto *pane = c.find<QTextEdit>("textEdit_message");
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        // visibleRegion is clipped by the scroll area, so it equals the whole rectangle only when
        // no part of the pane is cut off.
        QCOMPARE(pane->visibleRegion().boundingRect(), pane->rect());

        for (int i = 0; i < 40; ++i)
            c.find<QCheckBox>("checkBox_H")->click(); // no waters chosen: one line each
        QCOMPARE(c.log().size(), 40);
        QScrollBar *bar = pane->verticalScrollBar();
        // Guards the next line: without overflow both values would be 0 and equal even if the pane
        // did not follow its newest line.
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
    }

    void closeStoresTheGeometry()
    {
        window_case c;
        // The window is shown first so that the later check of its visibility tests the close and
        // does not pass by default.
        c.window.show();
        c.button("pushButton_close")->click();
        QVERIFY(!c.window.isVisible());
        // init() emptied the settings, so the key can only come from this window.
        QVERIFY(QSettings().contains("MIXMODEL/geometry"));
    }
};

// The class is declared in a source file, so its moc output is included below the class. Without
// that include the Q_OBJECT members would be undefined at link time.
TOVU_TEST_MAIN(TestModelMixing)
#include "test_model_mixing.moc"
