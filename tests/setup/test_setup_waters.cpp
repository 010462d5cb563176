// The water pages of the set-up page: the number cells, the unit conversions of a water's
// composition, the solution-property fields, the refresh of the pages and the option
// combos, on the shipped sea-water example (cmp database).

#include "setup/ScientificDoubleDelegate.h"
#include "tovu_test.h"
#include "water_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QMap>
#include <QStandardItemModel>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace water_fixture;

namespace {

// The tests rely on this example having redox off and on the iron one having it on.
const QString swmaj = QStringLiteral("swmaj-seawater.jsdb");
const QString iron = QStringLiteral("iron-redox-calcite.jsdb");

// The tolerance is relative to b, the expected value, so the order of the arguments matters. With
// b at 0 only an exact 0 passes, and a NaN on either side fails.
bool near(double a, double b, double rel) { return std::fabs(a - b) <= rel * std::fabs(b); }

// False also means that the row does not exist or the model is of another kind. A negated check
// therefore proves a disabled row only when the row count is known, as optionCombos makes sure
// first.
bool item_enabled(QComboBox *box, int i)
{
    auto *m = qobject_cast<QStandardItemModel *>(box->model());
    return m && m->item(i) && m->item(i)->isEnabled();
}

// Every element of the water but Na and Cl at zero, Na and Cl at 0.01 molal, density 1.
void sodium_chloride(water_page &w)
{
    // O and H are left out of the loop because they are not typed as element amounts: the O cell
    // is read-only and H has a table of its own. With the rest at zero, Na and Cl alone make up
    // the dissolved mass.
    w.field("lineEdit_waterMassDensity", "1");
    for (const one_elementComp *c : w.water()->composition)
        if (c->element != "O" && c->element != "H")
            w.type(c->element, 0.0);
    w.type("Na", 0.01);
    w.type("Cl", 0.01);
}

} // namespace

// Most tests load a shipped example into a water_page, edit through its fields, cells and unit
// choice as a user would, and then compare the stored water with what the page shows. Both sides
// are checked because a refused edit has to leave the record alone and also put the old value back
// on screen.
class TestSetupWaters : public QObject
{
    Q_OBJECT

private slots:
    // Sizes from 0.001 up to but not including 10000 are shown plainly with at most ten
    // significant digits. Other numbers get four decimals and an exponent, so 0.000999 reads
    // 9.9900e-04 and 10000 reads 1.0000e+04. Zero is an exception and reads 0, and the sign does
    // not count towards the size.
    void delegateDisplay_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("lower bound") << 0.001 << "0.001";
        QTest::newRow("below") << 0.000999 << "9.9900e-04";
        QTest::newRow("upper side") << 9999.5 << "9999.5";
        QTest::newRow("upper bound") << 10000.0 << "1.0000e+04";
        QTest::newRow("negative") << -0.5 << "-0.5";
        QTest::newRow("a third") << 1.0 / 3.0 << "0.3333333333";
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << "nan";
    }
    void delegateDisplay()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(ScientificDoubleDelegate().displayText(value, QLocale::c()), text);
    }

    // The cell holds 7 before the edit, so a row that expects 7 is one whose text is refused. A
    // decimal comma is refused and not read as 1 or 15.
    void delegateStoresOnlyNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        QTest::newRow("exponent") << "1.5e-3" << 0.0015;
        QTest::newRow("decimal comma") << "1,5" << 7.0;
        QTest::newRow("text") << "abc" << 7.0;
    }
    void delegateStoresOnlyNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(double, stored);
        QTableWidget table(1, 1);
        auto *item = new QTableWidgetItem;
        item->setData(Qt::EditRole, 7.0);
        table.setItem(0, 0, item);
        ScientificDoubleDelegate delegate;
        const QModelIndex index = table.model()->index(0, 0);
        // The editor is declared after the table and so is destroyed first. A child widget deleted
        // before its parent leaves the parent's list, so it is not deleted twice.
        std::unique_ptr<QWidget> editor(delegate.createEditor(&table, {}, index));
        auto *line = qobject_cast<QLineEdit *>(editor.get());
        QVERIFY(line);
        delegate.setEditorData(line, index);
        QCOMPARE(line->text(), QStringLiteral("7"));
        line->setText(typed);
        delegate.setModelData(line, table.model(), index);
        QCOMPARE(item->data(Qt::EditRole).toDouble(), stored);
    }

    // The values go from molal through Molar and ppm and back to molal. All three are stored for
    // each element, and the tight tolerance on the way back shows that no rounding from the
    // displayed text gets into the record.
    void unitRoundTrip()
    {
        WATER_REQUIRE_EXAMPLE(swmaj);
        water_page w(swmaj);
        sodium_chloride(w);
        one_elementComp *na = w.entry("Na");
        one_elementComp *cl = w.entry("Cl");
        QVERIFY(na && cl);
        // Typing in molal fills the other units at once.
        QVERIFY(near(na->Molar, 0.00999416, 1e-6));
        QVERIFY2(near(na->ppm, 229.763, 5e-6), qPrintable(QString::number(na->ppm, 'g', 10)));
        // 354.323 with Cl at 35.453; the cmp database gives Cl 35.4527.
        const double wNa = w.sd()->elements.at(w.p.batch->find_idxBatch_element("Na"))->molwt;
        const double wCl = w.sd()->elements.at(w.p.batch->find_idxBatch_element("Cl"))->molwt;
        // The solutes weigh 0.01 times the two weights, about 0.584 g per kg of water. For Cl that
        // gives 1e6 * 0.01 * 35.4527 / 1000.584, or about 354.32 ppm. The same divisor gives the
        // Molar value of Na: 1000 * 0.01 / 1000.584 = 0.00999416 at density 1.
        const double expectedCl = 1e6 * 0.01 * wCl / (1000.0 + 0.01 * (wNa + wCl));
        QVERIFY2(near(cl->ppm, expectedCl, 1e-12), qPrintable(QString::number(cl->ppm, 'g', 10)));

        w.unit("Molar");
        QVERIFY(near(w.shown("Na"), 0.00999416, 1e-6));
        w.unit("ppm");
        QVERIFY(near(w.shown("Cl"), expectedCl, 1e-12));
        w.unit("molal");
        QVERIFY(near(na->molal, 0.01, 1e-12));
        QVERIFY(near(cl->molal, 0.01, 1e-12));
        QVERIFY(near(w.shown("Na"), 0.01, 1e-12));

        // Showing the water again converts nothing.
        for (int i = 0; i < 3; ++i)
            w.page.update_stackedWidget_Waters(w.water());
        QVERIFY(near(na->molal, 0.01, 1e-12));
        QVERIFY2(near(na->ppm, 229.763, 5e-6), qPrintable(QString::number(na->ppm, 'g', 10)));
    }

    // The displayed unit is varied because molal has to stay the reference whichever unit is on
    // screen. If the displayed ppm or Molar number were taken as the fixed one, molal would change
    // with the density.
    void densityEditKeepsMolal_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::newRow("molal shown") << "molal";
        QTest::newRow("Molar shown") << "Molar";
        QTest::newRow("ppm shown") << "ppm";
    }
    void densityEditKeepsMolal()
    {
        WATER_REQUIRE_EXAMPLE(swmaj);
        QFETCH(QString, shown);
        // The sea water as shipped: many elements, so the dissolved mass matters.
        water_page w(swmaj);
        // The unit is switched before the molal values are noted, so the exact comparison below
        // covers the density edits alone.
        w.unit(shown);
        QMap<QString, double> molal;
        for (const one_elementComp *c : w.water()->composition)
            molal.insert(c->element, c->molal);
        // Repeated edits do not compound.
        for (const char *rho : {"1.05", "1.1", "1.07"})
            w.field("lineEdit_waterMassDensity", rho);
        // This must be the last density typed in the loop above, since the expected values are
        // worked out from it.
        const double rho = 1.07;
        QCOMPARE(w.water()->densitymass, rho);
        // Compared with == on purpose: the density edit must not recompute molal at all, not even
        // to a value that differs in the last digit.
        for (const one_elementComp *c : w.water()->composition)
            QVERIFY2(c->molal == molal.value(c->element), qPrintable(c->element));

        // Molar and ppm by the definitions, from the kept molal values and the elements'
        // weights: mass per kg of water S, solution mass 1000 + S grams.
        double S = 0.0;
        QList<const one_elementComp *> listed;
        for (const one_elementComp *c : w.water()->composition) {
            if (c->element == "H" || c->element == "O")
                continue;
            listed.append(c);
            S += c->molal * w.sd()->elements.at(w.p.batch->find_idxBatch_element(c->element))->molwt;
        }
        // This guards the loop below, which would pass without checking anything if the list were
        // empty.
        QVERIFY(listed.size() >= 5);
        for (const one_elementComp *c : listed) {
            const double mw = w.sd()->elements.at(w.p.batch->find_idxBatch_element(c->element))->molwt;
            // For example, with S at 35 g, a molal value of 0.5 and density 1.07, Molar is 1000 *
            // 1.07 * 0.5 / 1035, about 0.517. The sum S spans all listed elements, so a change to
            // one of them shifts the Molar and ppm values of the others too.
            QVERIFY2(near(c->Molar, 1000.0 * rho * c->molal / (1000.0 + S), 1e-12), qPrintable(c->element));
            // Density does not enter here, since ppm is mass per mass of solution.
            QVERIFY2(near(c->ppm, 1e6 * c->molal * mw / (1000.0 + S), 1e-12), qPrintable(c->element));
        }
        // The table shows the unit chosen, and going back to molal gives the same values.
        const one_elementComp *na = w.entry("Na");
        QCOMPARE(w.shown("Na"), shown == "molal" ? na->molal : shown == "Molar" ? na->Molar : na->ppm);
        w.unit("molal");
        QVERIFY(near(na->molal, molal.value("Na"), 1e-12));
        QVERIFY(near(w.shown("Na"), molal.value("Na"), 1e-12));
    }

    // Both ranges leave out their ends: temperature lies between 0 and 300 and density between 0
    // and 55. The rows sit on the limits and just inside them.
    void temperatureAndDensityLimits_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("T 300") << "lineEdit_temperature" << "300" << false;
        QTest::newRow("T 0") << "lineEdit_temperature" << "0" << false;
        QTest::newRow("T text") << "lineEdit_temperature" << "warm" << false;
        QTest::newRow("T 299.9") << "lineEdit_temperature" << "299.9" << true;
        QTest::newRow("T 0.01") << "lineEdit_temperature" << "0.01" << true;
        QTest::newRow("rho 55") << "lineEdit_waterMassDensity" << "55" << false;
        QTest::newRow("rho 0") << "lineEdit_waterMassDensity" << "0" << false;
        QTest::newRow("rho 54.9") << "lineEdit_waterMassDensity" << "54.9" << true;
    }
    void temperatureAndDensityLimits()
    {
        WATER_REQUIRE_EXAMPLE(swmaj);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        water_page w(swmaj);
        const bool temperature = field == "lineEdit_temperature";
        // A reference into the water record, so reading it after the edit gives the new state,
        // while the copy in the next line keeps the old one.
        double &stored = temperature ? w.water()->TC : w.water()->densitymass;
        const double before = stored;
        w.field(field.toLatin1().constData(), typed);
        if (accepted) {
            QCOMPARE(stored, typed.toDouble());
            QVERIFY(w.page.is_modified());
        } else {
            QCOMPARE(stored, before);
            QCOMPARE(w.child<QLineEdit>(field.toLatin1().constData())->text(), QString::number(before, 'g', 6));
            // Text that is no number converts to 0, so typing "warm" is reported as value [ 0 ]
            // and falls under the lower limit.
            const QString reason = (temperature ? "simulation temperature: value [ " : "water mass density: value [ ")
                                   + QString::number(typed.toDouble(), 'g', 6) + " ] entered is incorrect.";
            QVERIFY(w.messages().contains(reason));
            // The field itself says why it went back, and says it no more once a value is taken.
            auto *f = w.child<QLineEdit>(field.toLatin1().constData());
            QVERIFY2(f->toolTip().startsWith(reason), qPrintable(f->toolTip()));
            // 1.5 lies inside both ranges, so one value serves to clear the refusal of either
            // field.
            w.field(field.toLatin1().constData(), "1.5");
            QCOMPARE(f->toolTip(), temperature ? QStringLiteral("Temperature set for simulation")
                                               : QStringLiteral("Water bulk mass density"));
        }
    }

    // The alkalinity is stored in several units at once and each edit refreshes them all. One
    // mmole/kg corresponds to 61.03 mg/kg, so 2 mmole/kg gives 0.002 and 122.06 in the other two
    // fields.
    void alkalinityUnits()
    {
        WATER_REQUIRE_EXAMPLE(swmaj);
        water_page w(swmaj);
        one_water *water = w.water();
        // The alkalinity fields are disabled until this box is ticked, so the click has to come
        // before the unit and the value.
        w.child<QCheckBox>("checkBox_alkalinity")->click();
        QVERIFY(water->alkSet);
        w.child<QComboBox>("comboBox_alkalinityUnit")->setCurrentIndex(1); // mmole/kg
        w.field("lineEdit_alkalinity", "2");
        QCOMPARE(water->alkmmeq, 2.0);
        QVERIFY(near(water->alkmeq, 0.002, 1e-12));
        QVERIFY(near(water->alkmgeq, 122.06, 1e-12));
        // Changing the unit rewrites the shown number from the stored one; the water itself stays
        // the same. A value typed afterwards is read in the new unit, so 61.03 now means 1
        // mmole/kg.
        w.child<QComboBox>("comboBox_alkalinityUnit")->setCurrentIndex(3); // mg/kg
        QCOMPARE(w.child<QLineEdit>("lineEdit_alkalinity")->text(), QStringLiteral("122.06"));
        w.field("lineEdit_alkalinity", "61.03");
        QVERIFY(near(water->alkmmeq, 1.0, 1e-12));
        QVERIFY(near(water->alkmeq, 0.001, 1e-12));

        // A non-positive value stores nothing and is no edit.
        QTest::ignoreMessage(QtDebugMsg, "SP: #####  alkalinity must be a positive real number");
        QVERIFY(w.page.is_modified());
        // The earlier edits have marked the page as modified. The mark is reset here so that the
        // refused value can be seen not to set it again.
        w.page.setup_save_status(0);
        w.field("lineEdit_alkalinity", "-1");
        QCOMPARE(water->alkmgeq, 61.03);
        QVERIFY(!w.page.is_modified());
        // The field says why, not only the diagnostic output; a good value clears it.
        auto *alkalinity = w.child<QLineEdit>("lineEdit_alkalinity");
        QVERIFY(alkalinity->toolTip().startsWith("alkalinity must be a positive number"));
        w.field("lineEdit_alkalinity", "2");
        QCOMPARE(alkalinity->toolTip(), QStringLiteral("Enter total carbonate alkalinity"));
    }

    // A field the water cannot use is disabled, looks it under the program's style sheet
    // (a resting colour of its own does not hide that), and its tool tip says why.
    void disabledFieldsLookDisabledAndSayWhy()
    {
        WATER_REQUIRE_EXAMPLE(iron);
        // The style sheet has to be in force for the pixel comparisons below, which look at the
        // drawn fields and not at their enabled state.
        const setup_fixture::program_look look;
        QVERIFY(look.loaded);
        // Redox is on for the iron water, though none of its conditions uses the Eh.
        water_page w(iron);
        auto *eh = w.child<QLineEdit>("lineEdit_solutionEh");
        QVERIFY(eh->isEnabled());
        QVERIFY2(eh->toolTip().contains("its Eh\ncomes from the Fe+++/Fe++ couple"), qPrintable(eh->toolTip()));
        // The edit leaves the field with a style sheet of its own, and the colour check further
        // down runs with it still in place.
        w.field("lineEdit_solutionEh", "0.2");
        QVERIFY(!eh->styleSheet().isEmpty());

        // The sea water next on the same page: no redox reactions.
        setup_fixture::project sea = setup_fixture::open_project(example_document(swmaj), swmaj);
        setup_fixture::show_on(w.page, sea);
        // Index 2 is the water tab. The page is reused for the second project, so the field
        // pointer taken above is still good.
        w.page.findChild<QTabWidget *>("tabWidget_Setup")->setCurrentIndex(2);
        QVERIFY(!eh->isEnabled());
        QVERIFY(eh->toolTip().startsWith("Used only with redox reactions on"));
        auto *temperature = w.child<QLineEdit>("lineEdit_temperature");
        // Takes the colour of one pixel near the left edge at half height, from the field as it is
        // really drawn. The enabled temperature field serves as the reference.
        const auto background = [](QLineEdit *f) { return f->grab().toImage().pixelColor(5, f->height() / 2); };
        QVERIFY(background(eh) != background(temperature));

        // The alkalinity fields wait for their box, and say so.
        auto *alkalinity = w.child<QLineEdit>("lineEdit_alkalinity");
        QVERIFY(!alkalinity->isEnabled());
        QVERIFY(alkalinity->toolTip().startsWith("Tick Alkalinity to use it"));
        QVERIFY(background(alkalinity) != background(temperature));
        w.child<QCheckBox>("checkBox_alkalinity")->click();
        QVERIFY(alkalinity->isEnabled());
        QCOMPARE(alkalinity->toolTip(), QStringLiteral("Enter total carbonate alkalinity"));
    }

    void oxygenAmountInPpmIsRefused()
    {
        WATER_REQUIRE_EXAMPLE(iron);
        water_page w(iron, with_dissolved_oxygen);
        one_water *water = w.water();
        QVERIFY(water->redox && water->redoxO2g);
        auto *h = w.child<QTableWidget>("tableWidgetWaters_element_H");
        // Row 0 of this table is hydrogen and row 1 is the dissolved oxygen, present here because
        // the example was loaded with oxygen added.
        QCOMPARE(h->rowCount(), 2);
        QCOMPARE(h->item(1, 0)->text(), QStringLiteral("O2(aq)"));
        // Writing the edit role makes the table report a changed cell, just as a finished edit by
        // the user does.
        h->item(1, 1)->setData(Qt::EditRole, 2e-6);
        QCOMPARE(water->redoxO2g->molal, 2e-6);
        w.unit("ppm");
        h->item(1, 1)->setData(Qt::EditRole, 5.0);
        QVERIFY(w.messages().contains("O2g can be set as molal or Molar quantities only."));
        QCOMPARE(water->redoxO2g->molal, 2e-6);
        QVERIFY(water->redoxO2g->Molar > 0.0);
        // After the refusal the cell shows the molal amount again although ppm is the unit chosen,
        // since this entry has no ppm value to show.
        QCOMPARE(h->item(1, 1)->data(Qt::EditRole).toDouble(), 2e-6);
    }

    // A hydrogen value the page cannot store is refused where it was typed: the reason in
    // the pane, at the cell and on the line beside the tables, the stored value shown
    // again, the run status as it was; the next value stored takes the reason away.
    void hydrogenValueThePageCannotStoreIsRefused_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("typed");
        QTest::addColumn<QString>("reason"); // empty: stored
        // Only [H+] depends on the unit: ppm is refused for it, while a pH is stored under any of
        // the units tried. The values have limits of their own, so [H+] of zero and a negative pH
        // are refused even where the unit is no obstacle.
        QTest::newRow("[H+] in ppm") << "[H+]" << "ppm" << 3e-7 << "[H+] can be set as molal or Molar quantities only";
        QTest::newRow("[H+] of zero") << "[H+]" << "molal" << 0.0 << "[H+]: value [ 0 ] entered is incorrect.";
        QTest::newRow("negative pH") << "pH" << "ppm" << -2.0 << "pH: value [ -2 ] entered is incorrect.";
        QTest::newRow("[H+] in Molar") << "[H+]" << "Molar" << 2e-8 << "";
        QTest::newRow("pH in ppm") << "pH" << "ppm" << 7.5 << "";
    }
    void hydrogenValueThePageCannotStoreIsRefused()
    {
        WATER_REQUIRE_EXAMPLE(swmaj);
        QFETCH(QString, type);
        QFETCH(QString, unit);
        QFETCH(double, typed);
        QFETCH(QString, reason);
        water_page w(swmaj);
        one_water *water = w.water();
        auto *h = w.child<QTableWidget>("tableWidgetWaters_element_H");
        auto *types = qobject_cast<QComboBox *>(h->cellWidget(0, 0));
        QVERIFY(types);
        types->setCurrentIndex(types->findText(type));
        w.unit(unit);
        // A run gives the page a status text. Without it the check that a refusal keeps the status
        // would compare two empty strings and prove nothing.
        w.run();
        const QString status = w.status();
        QVERIFY(!status.isEmpty());
        const double shown = h->item(0, 1)->data(Qt::EditRole).toDouble();
        // All three forms of the hydrogen amount are noted, because a refused value must not slip
        // into any of them, including those not on display.
        const QList<double> before{water->pHcomp, water->Hmolal, water->HMolar};
        auto *line = w.child<QLabel>("label_spcnReason");

        h->item(0, 1)->setData(Qt::EditRole, typed);
        if (reason.isEmpty()) {
            // The rows that are stored are a pH and an [H+] in Molar, so these two fields cover
            // them. An accepted value also clears the run status, since the last run no longer
            // matches the water.
            QCOMPARE(type == "pH" ? water->pHcomp : water->HMolar, typed);
            QCOMPARE(w.status(), QString());
            QCOMPARE(h->item(0, 1)->toolTip(), QString());
            QVERIFY(line->isHidden());
            return;
        }
        // The extra brackets keep the macro from splitting its arguments at the commas inside the
        // braces.
        QCOMPARE((QList<double>{water->pHcomp, water->Hmolal, water->HMolar}), before);
        QCOMPARE(w.status(), status);
        QCOMPARE(h->item(0, 1)->data(Qt::EditRole).toDouble(), shown);
        QVERIFY2(w.messages().contains(reason), qPrintable(w.messages()));
        QVERIFY2(h->item(0, 1)->toolTip().startsWith(reason), qPrintable(h->item(0, 1)->toolTip()));
        QVERIFY(!line->isHidden());
        QVERIFY2(line->text().startsWith(reason), qPrintable(line->text()));

        // Molal is a unit that [H+] accepts, so the next value is stored in either case and must
        // take away both the tool tip and the line.
        w.unit("molal");
        h->item(0, 1)->setData(Qt::EditRole, type == "pH" ? 7.5 : 2e-8);
        QCOMPARE(type == "pH" ? water->pHcomp : water->Hmolal, type == "pH" ? 7.5 : 2e-8);
        QCOMPARE(h->item(0, 1)->toolTip(), QString());
        QVERIFY(line->isHidden());
    }

    void unknownMolecularWeightIsReportedAndSkipped()
    {
        WATER_REQUIRE_EXAMPLE(swmaj);
        water_page w(swmaj);
        sodium_chloride(w);
        // The entry is changed directly in the record, past the page, to give it a solute the
        // batch does not know. The amounts 0.5 and 0.25 do not fit each other, so any conversion
        // of this entry would show as a changed Molar value.
        one_elementComp *ca = w.entry("Ca");
        ca->solute = QStringLiteral("Nowhere++");
        ca->molal = 0.5;
        ca->Molar = 0.25;
        w.unit("Molar");
        QVERIFY(w.messages().contains("## unit conversion: no molecular weight for Nowhere++"));
        // The entry must also stay out of the dissolved mass. Counted at calcium's weight of about
        // 40, its 0.5 molal would add 20 g and pull the Molar value of Na down to about 0.0098.
        QCOMPARE(ca->Molar, 0.25);
        // The others convert as if the entry were not there.
        QVERIFY(near(w.entry("Na")->Molar, 0.00999416, 1e-6));
    }

    void noWaterMeansNothingToDo()
    {
        WATER_REQUIRE_EXAMPLE(swmaj);
        water_page w(swmaj);
        // The list and its separate count are both brought to zero so that they agree.
        w.sd()->waters.clear();
        w.sd()->nwaters = 0;
        dialog_gates_script gates;
        w.run();
        QVERIFY(w.messages().contains("##  no water in this configuration: Run does nothing."));
        w.field("lineEdit_temperature", "30");
        // The button is enabled by hand so that the click reaches the handler, which has to cope
        // without a water.
        w.child<QPushButton>("pushButton_viewResult")->setEnabled(true);
        w.child<QPushButton>("pushButton_viewResult")->click();
        QCOMPARE(gates.texts(), QStringList{"No results are available for review"});
        // Leaving the water tab and coming back makes the page refresh with no water to show.
        w.page.findChild<QTabWidget *>("tabWidget_Setup")->setCurrentIndex(0);
        w.page.findChild<QTabWidget *>("tabWidget_Setup")->setCurrentIndex(2);
        QCOMPARE(w.status(), QString());
    }

    void consistencyPassAndOrder()
    {
        // The document is changed before it is loaded, because the repair happens on the way in.
        // Qt's JSON objects are handed out as copies, so each changed level has to be inserted
        // back into the one above it, from the composition up to the document.
        WATER_REQUIRE_EXAMPLE(swmaj);
        // A water without Na and with an element the batch lacks.
        water_page w(swmaj, [](QJsonObject &doc) {
            QJsonObject waters = doc.value("waters").toObject();
            QJsonObject all = waters.value("allwaters").toObject();
            QJsonObject water = all.value("water_idx_0").toObject();
            QJsonArray comp = water.value("composition").toArray();
            for (qsizetype i = 0; i < comp.size(); ++i) {
                QJsonObject c = comp.at(i).toObject();
                if (c.value("element").toString() == "Na") {
                    c.insert("element", "Zz");
                    c.insert("solute", "Zz");
                    comp[i] = c;
                }
            }
            water.insert("composition", comp);
            all.insert("water_idx_0", water);
            waters.insert("allwaters", all);
            doc.insert("waters", waters);
        });
        QVERIFY(w.messages().contains("removing excess element, water [ swmaj ] element Zz"));
        QVERIFY(w.entry("Na"));
        // An element that the batch has and the water lacks is added with a small starting amount
        // of 1e-4 molal, not with zero.
        QCOMPARE(w.entry("Na")->molal, 1e-4);
        QVERIFY(!w.entry("Zz"));
        QStringList order;
        for (const one_elementComp *c : w.water()->composition)
            order << c->element;
        // The list ends up sorted by symbol, so the added Na does not stay at the end. It includes
        // H and O, although H gets no row in the element table.
        QCOMPARE(order, (QStringList{"C", "Ca", "Cl", "H", "K", "Mg", "Na", "O", "S"}));
        // Hydrogen is the H table's row 0, never an element row.
        QCOMPARE(w.row_of("H"), -1);
        auto *h = w.child<QTableWidget>("tableWidgetWaters_element_H");
        QCOMPARE(h->item(0, 3)->text(), QStringLiteral("H+"));
        QCOMPARE(h->item(0, 1)->data(Qt::EditRole).toDouble(), 8.22);
    }

    void optionCombos()
    {
        WATER_REQUIRE_EXAMPLE(swmaj);
        water_page w(swmaj);
        // Oxygen has neither options nor an editable amount.
        QCOMPARE(w.option_combo("O")->count(), 0);
        QVERIFY(!(w.elements()->item(w.row_of("O"), 1)->flags() & Qt::ItemIsEditable));
        QComboBox *ca = w.option_combo("Ca");
        // The options are known by position: 2 is the solid, 3 the redox swap and 4 the gas. Rows
        // that do not apply are disabled and not removed, so the positions stay the same for every
        // element that has options.
        QCOMPARE(ca->count(), 5);
        QCOMPARE(ca->itemText(0), QStringLiteral("select"));
        QCOMPARE(ca->itemData(4).toString(), QStringLiteral("Ca"));
        QVERIFY(item_enabled(ca, 2));  // a solid is always offered
        QVERIFY(!item_enabled(ca, 3)); // redox off
        QVERIFY(!item_enabled(ca, 4)); // no gas holds Ca
        auto *solutes = qobject_cast<QComboBox *>(w.elements()->cellWidget(w.row_of("C"), 0));
        QCOMPARE(solutes->itemText(0), QStringLiteral("C"));
        // findText gives -1 when nothing matches and 0 is the element's own symbol, so the test
        // asks for more than 0.
        QVERIFY(solutes->findText("HCO3-") > 0);

        // With redox on and the Fe pair, Fe offers the redox swap and shows its pair.
        WATER_REQUIRE_EXAMPLE(iron);
        water_page r(iron);
        QComboBox *fe = r.option_combo("Fe");
        // The first item carries the current choice: the redox partner for Fe and the mineral for
        // Ca, where an element without a choice shows "select".
        QCOMPARE(fe->itemText(0), QStringLiteral("Fe+++"));
        QVERIFY(item_enabled(fe, 3));
        QCOMPARE(r.option_combo("Ca")->itemText(0), QStringLiteral("Calcite"));
        QCOMPARE(r.page.find_idxRxn_redoxPair("Fe+++"), 0);
        // The lookup respects case, so "FE+++" is not taken for "Fe+++".
        QCOMPARE(r.page.find_idxRxn_redoxPair("FE+++"), tovu_not_found);
    }

    void chargeBalanceList()
    {
        WATER_REQUIRE_EXAMPLE(swmaj);
        water_page w(swmaj);
        w.child<QCheckBox>("checkBox_chargeBalance")->click();
        auto *box = w.child<QComboBox>("comboBox_chargeBalance");
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        QCOMPARE(items.first(), QStringLiteral(" options "));
        // The expected list is built from the batch's elements in their own order, so the test
        // also fixes the order of the combo. The first item is a heading and not a solute.
        QStringList expected{" options "};
        for (const one_element *e : w.sd()->elements)
            if (e->symbol != "O")
                expected << e->basis;
        QCOMPARE(items, expected); // every basis but water's is charged here
        box->setCurrentText("Cl-");
        // Choosing a solute stores both its name and its element. The amount of that element then
        // turns red in the table, as the one the charge balance is set on, while the others stay
        // black.
        QCOMPARE(w.water()->chargebalanceSolute, QStringLiteral("Cl-"));
        QCOMPARE(w.water()->chargebalanceElement, QStringLiteral("Cl"));
        QCOMPARE(w.elements()->item(w.row_of("Cl"), 1)->foreground().color(), QColor(Qt::red));
        QCOMPARE(w.elements()->item(w.row_of("Na"), 1)->foreground().color(), QColor(Qt::black));
    }
};

TOVU_TEST_MAIN(TestSetupWaters)
#include "test_setup_waters.moc"
