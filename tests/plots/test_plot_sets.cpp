// Plot data sets: the per-water lookups, the point sets, series and surface sets built from a
// data stack, and the notices of builds that stop.

#include "plots/plot_sets.h"
#include "plots_fixture.h"
#include "tovu_test.h"
#include "plots/variable_lists.h"

#include <QtTest>

#include <cmath>

using namespace plots_fixture;

namespace {

// Three waters of the coast project, and a lake water whose file name holds two dots.
project_def lake_project()
{
    project_def p;
    p.solutes = standard_solutes();
    water_def w;
    w.name = "W1";
    w.pH = 6.5;
    w.TC = 4.0;
    // The numbers are chosen to disagree: 0.5 × 0.2 is 0.1, not the 0.9 given last, so a test can
    // tell a computed activity from a stored one.
    w.solutes = {aq("Ca++", 0.2, 0.19, 0.5, 0.9)};
    p.waters = {w};
    return p;
}

plot_choices choices_for(const QList<QString> &extraLabels = {})
{
    plot_choices c;
    c.extraLabels = extraLabels;
    // The labels go into both lists because the lookup needs both: a name that is listed here but
    // absent from extraLabels reads as 0.
    c.waterPropNames = variable_lists::water_property_names(extraLabels);
    return c;
}

} // namespace

// Each test builds its own memory_stack from a project and its own plot_choices, then calls
// plot_data directly, without a window. A build returns an empty string on success and a notice
// when it stops, and its output goes into plot_sets.
class test_plot_sets : public QObject
{
    Q_OBJECT

private slots:
    void water_property_lookup_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("expected");
        QTest::newRow("temperature") << "T (deg. C)" << 12.5;
        QTest::newRow("density") << "mass density (g/cc)" << 1.0234;
        QTest::newRow("charge balance") << "charge balance" << -1.5e-9;
        QTest::newRow("ionic strength") << "ionic strength" << 0.712;
        QTest::newRow("alkalinity") << "alkalinity (carb.)" << 0.0024;
        QTest::newRow("pH") << "water pH" << 8.1;
        QTest::newRow("Eh") << "Eh (volts)" << 0.41;
        // The trailing space is part of the label, and the same text has to be used in the extras
        // and in the choices.
        QTest::newRow("extra label") << "redox Fe solutes ratio " << 0.25;
        // A label the window knows but the water lacks gives 0 and no error, just like a name that
        // is not in the list at all.
        QTest::newRow("extra label the water lacks") << "redox N solutes ratio " << 0.0;
        QTest::newRow("unknown name") << "conductivity" << 0.0;
    }
    void water_property_lookup()
    {
        QFETCH(QString, name);
        QFETCH(double, expected);
        project_def p = coast();
        // Values set here override the fixture's; the other expected numbers come from coast() as
        // it stands.
        p.waters[0].chargeBalance = -1.5e-9;
        p.waters[0].Eh = 0.41;
        p.waters[0].extras = {{"redox Fe solutes ratio ", 0.25}};
        memory_stack ms(p);
        const plot_choices c = choices_for({"redox Fe solutes ratio ", "redox N solutes ratio "});
        QCOMPARE(plot_data::collect_variable_waterProps(c, ms.stack[0], name), expected);
    }

    // Past the seven fixed rows with no extra labels in the window there is nothing to read.
    void extra_row_without_labels_is_zero()
    {
        project_def p = coast();
        p.waters[0].extras = {{"label", 3.0}};
        memory_stack ms(p);
        plot_choices c = choices_for();
        // The name is in the property list and the water does hold 3.0 under it, but extraLabels
        // is empty, so the result is 0.
        c.waterPropNames.append("label");
        QCOMPARE(plot_data::collect_variable_waterProps(c, ms.stack[0], "label"), 0.0);
    }

    void solute_quantity_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("expected");
        QTest::newRow("molality") << 0 << 0.2;
        QTest::newRow("molarity") << 1 << 0.19;
        // gamma times molality, not the stored activity of 0.9
        QTest::newRow("activity") << 2 << 0.1;
        QTest::newRow("activity coefficient") << 3 << 0.5;
        QTest::newRow("type out of range") << 4 << 0.0;
    }
    void solute_quantity()
    {
        QFETCH(int, type);
        QFETCH(double, expected);
        memory_stack ms(lake_project(), "lake.summer.jsdb");
        // The same quantity is read by two separate routes, the lookup by name and the point set,
        // and they have to agree for every type. An unknown type gives 0 in both and raises no
        // notice.
        QCOMPARE(plot_data::collect_variable_solutes(ms.stack[0], "Ca++", type), expected);
        plot_choices c = choices_for();
        c.selSolutes = {"Ca++"};
        c.soluteType = type;
        plot_sets sets;
        QVERIFY(plot_data::collect_data0D_solutes(ms.stack, c, sets).isEmpty());
        QCOMPARE(sets.points[0].varValues, QList<double>{expected});
    }

    void solid_quantity()
    {
        memory_stack ms(coast());
        QCOMPARE(plot_data::collect_variable_solids(ms.stack[0], "Calcite", 0), 0.62);
        QCOMPARE(plot_data::collect_variable_solids(ms.stack[0], "Calcite", 1), 1.85);
        // As with solutes, a quantity number outside the known ones reads as 0.
        QCOMPARE(plot_data::collect_variable_solids(ms.stack[0], "Calcite", 2), 0.0);
        QCOMPARE(plot_data::collect_variable_solids(ms.stack[0], "Gypsum", 0), 0.0);
        QCOMPARE(plot_data::collect_variable_gases(ms.stack[0], "CO2(g)"), 0.0);
    }

    // A result that lists a solute twice: point sets take the first, lookups the last.
    void repeated_solute_first_in_sets_last_in_lookups()
    {
        project_def p = lake_project();
        p.waters[0].solutes.append(aq("Ca++", 0.7, 0.7, 1.0));
        memory_stack ms(p);
        plot_choices c = choices_for();
        c.selSolutes = {"Ca++"};
        plot_sets sets;
        plot_data::collect_data0D_solutes(ms.stack, c, sets);
        // The repeated entries differ, 0.2 first and 0.7 second, so each check shows which one was
        // taken. Merging the two searches into one would change one of these results.
        QCOMPARE(sets.points[0].varValues[0], 0.2);
        QCOMPARE(plot_data::collect_variable_solutes(ms.stack[0], "Ca++", 0), 0.7);
    }

    void point_sets_follow_the_selection_order()
    {
        memory_stack ms(coast());
        plot_choices c = choices_for();
        // pH is picked before temperature, and the values must come out in that order.
        c.selWaterProps = {"water pH", "T (deg. C)"};
        plot_sets sets;
        QVERIFY(plot_data::collect_data0D_waterProps(ms.stack, c, sets).isEmpty());
        QCOMPARE(sets.points.size(), 2);
        // Point sets carry short names: "water pH" becomes "pH" and "T (deg. C)" becomes "T (C)".
        QCOMPARE(sets.points[0].varNames, (QList<QString>{"pH", "T (C)"}));
        QCOMPARE(sets.points[0].varValues, (QList<double>{8.1, 12.5}));
        QCOMPARE(sets.points[1].varValues, (QList<double>{7.4, 8.0}));
        QCOMPARE(sets.setLabels, (QList<QString>{"coast:sea", "coast:river"}));
        QCOMPARE(sets.setNames, (QList<QList<QString>>{{"pH", "T (C)"}, {"pH", "T (C)"}}));
    }

    void set_label_is_base_name_and_water()
    {
        memory_stack ms(lake_project(), "lake.summer.jsdb");
        plot_choices c = choices_for();
        c.selSolutes = {"Ca++", "Mg++"};
        plot_sets sets;
        plot_data::collect_data0D_solutes(ms.stack, c, sets);
        // The label keeps the file name only up to its first dot, so "lake.summer.jsdb" gives
        // "lake".
        QCOMPARE(sets.setLabels, QList<QString>{"lake:W1"});
        // A solute the water lacks is 0 at its place.
        QCOMPARE(sets.points[0].varValues, (QList<double>{0.2, 0.0}));
    }

    void empty_selections()
    {
        memory_stack ms(coast());
        plot_sets sets;
        const plot_choices c = choices_for();
        // Water properties never stop: the sets carry empty lists.
        QVERIFY(plot_data::collect_data0D_waterProps(ms.stack, c, sets).isEmpty());
        QCOMPARE(sets.points.size(), 2);
        QVERIFY(sets.points[0].varValues.isEmpty());
        QCOMPARE(plot_data::collect_data0D_solutes(ms.stack, c, sets), QString("variables not selected"));
        // The same plot_sets still held two points from the call above. A build that stops must
        // clear them, or the old data would pass for its result.
        QVERIFY(sets.points.isEmpty());
        plot_choices x = c;
        x.axisX = {cat_waterProperty, "ionic strength", -1};
        QCOMPARE(plot_data::collect_data1Dx_waterProps(ms.stack, x, sets), QString("variables not selected"));
        // No X axis is set in these choices, yet the notice is about the selection, so that check
        // comes before the one on the X values.
        QCOMPARE(plot_data::collect_data1Dx_solutes(ms.stack, c, sets), QString("variables not selected"));
    }

    // The X variable has no series but keeps its place in the colours.
    void series_skip_the_x_variable()
    {
        memory_stack ms(coast());
        plot_choices c = choices_for();
        c.selSolutes = {"Cl-", "Ca++", "Na+"};
        // Ca++ is the middle one of the three selected solutes, so the test shows both that it is
        // skipped and that the ones after it keep their position.
        c.axisX = {cat_solute, "Ca++", 0};
        plot_sets sets;
        QVERIFY(plot_data::collect_data1Dx_solutes(ms.stack, c, sets).isEmpty());
        QCOMPARE(sets.series.size(), 2);
        QCOMPARE(sets.series[0].name, QString("Cl-"));
        QCOMPARE(sets.series[1].name, QString("Na+"));
        QVERIFY(std::fabs(sets.series[0].color.hslHueF() - 0.1) < 1e-6);
        // Na+ is still number 2 of 3: 0.1 + 0.9 × 2 / 4 = 0.55. Counted among the two remaining
        // series it would be 0.1 + 0.9 / 3 = 0.4.
        QVERIFY(std::fabs(sets.series[1].color.hslHueF() - 0.55) < 1e-6);
        QCOMPARE(sets.series[0].x, (QList<double>{0.0101, 0.0011}));
        QCOMPARE(sets.series[0].y, (QList<double>{0.5, 2e-4}));
        // The river has no Na+ value to show, and the 0 holds its place so that y stays as long as
        // x.
        QCOMPARE(sets.series[1].y, (QList<double>{0.469, 0.0}));
        QCOMPARE(sets.series[0].fileNames, (QList<QString>{"coast.jsdb", "coast.jsdb"}));
        QCOMPARE(sets.series[0].waterNames, (QList<QString>{"sea", "river"}));
    }

    void water_data_order_counts_the_stack()
    {
        memory_stack ms(coast());
        plot_choices c = choices_for();
        c.selWaterProps = {"water pH"};
        c.axisX = {cat_waterDataOrder, "Water data order", -2};
        plot_sets sets;
        QVERIFY(plot_data::collect_data1Dx_waterProps(ms.stack, c, sets).isEmpty());
        // X is the position of each water in the stack, counted from 0.
        QCOMPARE(sets.xList, (QList<double>{0.0, 1.0}));
        // Series keep the full property name, unlike point sets, which shorten it to "pH".
        QCOMPARE(sets.series[0].name, QString("water pH"));
        QCOMPARE(sets.series[0].y, (QList<double>{8.1, 7.4}));
    }

    // A gas or unknown X category gives no X values: the series stop instead of reading past
    // the end of the list.
    void series_without_x_values_stop()
    {
        memory_stack ms(coast());
        for (category_variable cat : {cat_gas, cat_unset}) {
            plot_choices c = choices_for();
            c.selSolutes = {"Cl-"};
            c.axisX = {cat, "CO2(g)", 0};
            plot_sets sets;
            // The X list would be shorter than the stack, so the build returns this notice and
            // leaves no partial series behind.
            QCOMPARE(plot_data::collect_data1Dx_solutes(ms.stack, c, sets),
                     QString::fromLatin1(plot_data::notice_shortAxisX));
            QVERIFY(sets.series.isEmpty());
        }
    }

    void surfaces_need_both_axes()
    {
        memory_stack ms(coast());
        plot_choices c = choices_for();
        c.selSolutes = {"Cl-", "Ca++"};
        plot_sets sets;
        QCOMPARE(plot_data::collect_data2D_solutes(ms.stack, c, sets), QString("X axis variable not selected"));
        c.axisX = {cat_waterProperty, "water pH", -1};
        // X is checked before Y, so the second notice appears only once X is set.
        QCOMPARE(plot_data::collect_data2D_solutes(ms.stack, c, sets), QString("Y axis variable not selected"));
        // A build that stops for a missing axis still leaves one surface record per water, with
        // its name but with x at 0 and no values. Callers have to go by the notice, not by the
        // number of surfaces.
        QCOMPARE(sets.surfaces.size(), 2);
        QCOMPARE(sets.surfaces[1].name, QString("river"));
        QCOMPARE(sets.surfaces[1].x, 0.0);
        QVERIFY(sets.surfaces[1].zValues.isEmpty());
    }

    void surfaces_carry_coordinates_and_values()
    {
        memory_stack ms(coast());
        plot_choices c = choices_for();
        c.selSolutes = {"Cl-", "Ca++"};
        // This picks the quantity for the z values only; each axis carries its own type, which is
        // why axisY repeats the 2.
        c.soluteType = 2;
        c.axisX = {cat_waterProperty, "water pH", -1};
        c.axisY = {cat_solute, "Ca++", 2};
        plot_sets sets;
        QVERIFY(plot_data::collect_data2D_solutes(ms.stack, c, sets).isEmpty());
        const set_data2D &sea = sets.surfaces[0];
        QCOMPARE(sea.fileName, QString("coast.jsdb"));
        QCOMPARE(sea.waterName, QString("sea"));
        QCOMPARE(sea.x, 8.1);
        // Type 2 is gamma times molality, here 0.0101 × 0.2468, or about 0.0025. The same number
        // returns below as the second z value, because Ca++ is both the Y axis and a selected
        // solute.
        QCOMPARE(sea.y, 0.0101 * 0.2468);
        // The axis variables are not skipped among the values.
        QCOMPARE(sea.zNames, (QList<QString>{"Cl-", "Ca++"}));
        QCOMPARE(sea.zValues, (QList<double>{0.5 * 0.6412, 0.0101 * 0.2468}));
    }
};

TOVU_TEST_CORE_MAIN(test_plot_sets)
#include "test_plot_sets.moc"
