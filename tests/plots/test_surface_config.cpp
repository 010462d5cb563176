// Surface configuration: the one-dimensional test, the scattered surfaces, the grids kept and
// left out, the frame and style, and the grid-size fields.

#include "plots/surface_config.h"
#include "recording_surface.h"
#include "tovu_test.h"

#include <QDockWidget>
#include <QtTest>

#include <cmath>

namespace {

using points = QList<QPair<double, double>>;

// The sets carry no z names or values, as the one-dimensional test looks at x and y alone.
QList<set_data2D> sets_at(const points &xy, const QString &file = "a.jsdb")
{
    QList<set_data2D> sets;
    for (const auto &[x, y] : xy) {
        set_data2D s;
        s.fileName = file;
        s.x = x;
        s.y = y;
        sets.append(s);
    }
    return sets;
}

// Names and values run in parallel: z[k] is the value of names[k], so both lists need the same
// length.
set_data2D valued(const QString &file, double x, double y, const QList<QString> &names, const QList<double> &z)
{
    set_data2D s;
    s.fileName = file;
    s.x = x;
    s.y = y;
    s.zNames = names;
    s.zValues = z;
    return s;
}

// A grid of the asked size from the points' box, or none for surfaces named "fail...";
// "odd..." surfaces come back one column wider.
GraphPlotData fake_grid(const GraphIrregularSurfaceData &s, int nx, int ny)
{
    GraphPlotData d;
    // An empty result is how a gridder reports failure to grid_surfaces.
    if (s.name.startsWith("fail"))
        return d;
    // Asked for 5 by 5, an "odd" surface returns 6 by 5, thus 30 values where its neighbours have
    // 25.
    if (s.name.startsWith("odd"))
        ++nx;
    d.nx = nx;
    d.ny = ny;
    for (int i = 0; i < nx; ++i)
        d.x.append(i);
    for (int j = 0; j < ny; ++j)
        d.y.append(j);
    // The whole grid holds the z of the surface's first point, so a test can tell from any grid
    // value which surface it came from.
    d.z.append(QList<double>(nx * ny, s.points.isEmpty() ? 0.0 : s.points.first().z));
    d.names.append(s.name);
    return d;
}

// Each surface has three corner points, enough to span a plane, and its position in the list as z:
// the fourth name gets 3.0 throughout.
QList<GraphIrregularSurfaceData> named(const QList<QString> &names)
{
    QList<GraphIrregularSurfaceData> out;
    for (int k = 0; k < names.size(); ++k)
        out.append({names[k], {{0, 0, double(k)}, {1, 0, double(k)}, {0, 1, double(k)}}});
    return out;
}

} // namespace

// Checks the steps from sets of values to a drawn surface mostly as plain function calls, with a
// fake gridder in place of a real triangulation. Only the demonstration goes through a provider
// and a panel, which record what they receive.
class test_surface_config : public QObject
{
    Q_OBJECT

private slots:
    // Which sets span a surface, and what the window says of those that do not: sets sharing
    // their x or their y are "1D"; too few points or a slanted line need a third water off it.
    void one_dimensional_data()
    {
        QTest::addColumn<points>("xy");
        QTest::addColumn<QString>("notice");
        const QString line = surface_config::one_dimensional_notice();
        const QString three = surface_config::three_waters_notice();
        QTest::newRow("one water") << points{{1, 5}} << three;
        QTest::newRow("shared y") << points{{1, 5}, {2, 5}, {7, 5}} << line;
        QTest::newRow("shared x") << points{{3, 1}, {3, 2}, {3, 9}} << line;
        // Two points always lie on a line: no surface spans them.
        QTest::newRow("two waters") << points{{1, 5}, {2, 6}} << three;
        // The number of points is judged before the shared coordinate, so two waters get the
        // notice about a third water and not the one-dimensional one.
        QTest::newRow("two waters, shared y") << points{{1, 5}, {2, 5}} << three;
        QTest::newRow("diagonal line") << points{{0, 0}, {1, 1}, {2, 2}, {5, 5}} << three;
        QTest::newRow("L shape") << points{{0, 0}, {1, 0}, {0, 1}} << QString();
        // A tolerance taken from the first x alone would be zero here; the three points are well
        // off a common line and must pass as a surface.
        QTest::newRow("first at x = 0") << points{{0, 0}, {1, 2}, {3, 1}} << QString();
        // A negative first x gives no negative tolerance: a shared y is still one-dimensional.
        QTest::newRow("negative first x, shared y") << points{{-2, 5}, {1, 5}, {4, 5}} << line;
        QTest::newRow("negative first x, spread") << points{{-2, 5}, {1, 6}, {4, 2}} << QString();
        // The x values differ by 2e-3 around 1e6, a relative spread of 2e-9, and count as shared.
        // The y values do differ, so x alone makes this a line.
        QTest::newRow("within the tolerance") << points{{1e6, 1}, {1e6 + 1e-3, 2}, {1e6 - 1e-3, 3}} << line;
        QTest::newRow("large x, spread") << points{{1e6, 1}, {2e6, 2}, {1e6, 3}} << QString();
    }
    void one_dimensional()
    {
        QFETCH(points, xy);
        QFETCH(QString, notice);
        // Both kinds of notice go with a true result; an empty notice is the sign of a surface.
        QCOMPARE(surface_config::is_one_dimensional(sets_at(xy)), !notice.isEmpty());
        QCOMPARE(surface_config::flat_notice(sets_at(xy)), notice);
    }

    // Four waters at pH 7, 8, 9 and 7.5 against a variable of scale·(1, 3, 2, 4): a surface at
    // every scale, with or without logarithms; a shared variable value, or a variable
    // proportional to the pH, is a line at every scale.
    void scale_free_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("logs");
        // Six scales, each with and without logarithms, give twelve rows. A fixed tolerance would
        // fail at the small scales, where all the variable's values lie close to zero.
        for (const double scale : {1e-12, 1e-9, 1e-7, 1e-2, 1.0, 1e3}) {
            for (const bool logs : {false, true}) {
                const QByteArray row = QByteArray::number(scale, 'g', 1) + (logs ? " log" : " linear");
                QTest::newRow(row.constData()) << scale << logs;
            }
        }
    }
    void scale_free()
    {
        QFETCH(double, scale);
        QFETCH(bool, logs);
        const QList<double> ph{7, 8, 9, 7.5};
        const QList<double> factor{1, 3, 2, 4};
        // Takes a function from the water's index to its y value, so the three cases below differ
        // in that function only. The logarithms are applied to x and y together and never to z.
        auto tested = [&](auto y) {
            QList<set_data2D> sets;
            for (int k = 0; k < ph.size(); ++k)
                sets.append(valued("a", ph[k], y(k), {"v"}, {1.0}));
            surface_config::log_sets(sets, logs, logs, false);
            return surface_config::is_one_dimensional(sets);
        };
        // On a logarithmic axis the scale only shifts the points, as log(scale·f) is log(scale) +
        // log(f), so the shape stays the same.
        QVERIFY(!tested([&](int k) { return scale * factor[k]; }));
        QVERIFY(tested([&](int) { return scale * 2; }));
        // Proportional values stay on a line in both modes: with logarithms the slope becomes 1
        // and the scale an offset.
        QVERIFY(tested([&](int k) { return scale * ph[k]; }));
        // The same spread on x, around a large value, is still a surface.
        QList<set_data2D> wide;
        for (int k = 0; k < ph.size(); ++k)
            wide.append(valued("a", 1e3 + scale * 1e3 * ph[k], scale * factor[k], {"v"}, {1.0}));
        surface_config::log_sets(wide, logs, logs, false);
        // Without logarithms, a small scale spreads x by about twice the scale relative to its
        // size. At 1e-9 that is 2e-9 and counts as a shared x; at 1e-7 it is 2e-7 and gives a
        // surface. The two smallest scales are therefore expected to be lines.
        QCOMPARE(surface_config::is_one_dimensional(wide), scale < 1e-8);
    }

    // Points whose logarithm is not finite are not drawn and do not count.
    void unloggable_points_do_not_count()
    {
        QList<set_data2D> sets{valued("a", 1, 1, {}, {}), valued("a", 2, 3, {}, {}), valued("a", 3, 0, {}, {}),
                               valued("a", 4, -2, {}, {})};
        // Of the y values 1, 3, 0 and -2, the first two become 0 and 0.477. The others turn into
        // minus infinity and not-a-number, which leaves two usable points, too few for a surface.
        surface_config::log_sets(sets, false, true, false);
        QVERIFY(surface_config::is_one_dimensional(sets));
        // This set is added after log_sets has run, so its y is given as a logarithm already. At
        // (5, 0.845) it lies off the line through (1, 0) and (2, 0.477).
        sets.append(valued("a", 5, std::log10(7.0), {}, {}));
        QVERIFY(!surface_config::is_one_dimensional(sets));
    }

    void scattered_without_split()
    {
        const QList<set_data2D> sets{valued("a", 1, 2, {"Ca++", "Cl-"}, {0.1, 0.2}),
                                     valued("b", 3, 4, {"Cl-", "Na+", "Cl-"}, {0.3, 0.4, 0.9})};
        const auto s = surface_config::scattered(sets, false);
        // One surface per distinct name, in the order in which the names are first met.
        QCOMPARE(s.size(), 3);
        QCOMPARE(s[0].name, QString("Ca++"));
        QCOMPARE(s[1].name, QString("Cl-"));
        QCOMPARE(s[2].name, QString("Na+"));
        QCOMPARE(s[1].points.size(), 2);
        // The first place of the name counts.
        QCOMPARE(s[1].points[1].z, 0.3);
        QCOMPARE(s[1].points[1].x, 3.0);
        // A set without the name adds no point, so Ca++ has the one from "a" only.
        QCOMPARE(s[0].points.size(), 1);
    }

    void scattered_split_by_file()
    {
        const QList<set_data2D> sets{valued("a", 1, 2, {"v1", "v2"}, {1, 2}), valued("b", 3, 4, {"v1", "v2"}, {3, 4}),
                                     valued("a", 5, 6, {"v1", "v2"}, {5, 6})};
        const auto s = surface_config::scattered(sets, true);
        QList<QString> names;
        for (const auto &x : s)
            names.append(x.name);
        // The number in brackets is the file's place by first appearance, a being 0 and b being 1.
        // The third set belongs to "a" again, so it adds its points to the surfaces marked (0) and
        // opens no new ones.
        QCOMPARE(names, (QList<QString>{"v1(0)", "v2(0)", "v1(1)", "v2(1)"}));
        QCOMPARE(s[0].points.size(), 2);
        QCOMPARE(s[0].points[1].z, 5.0);
        QCOMPARE(s[3].points.size(), 1);
        QCOMPARE(s[3].points[0].z, 4.0);
        QVERIFY(surface_config::scattered({}, true).isEmpty());
    }

    void grids_share_the_first_grid()
    {
        // The gridder is passed in as a function, which lets this test choose which surfaces fail
        // or come back in another size.
        const auto g = surface_config::grid_surfaces(named({"a", "b", "c"}), 4, 3, fake_grid);
        QCOMPARE(g.data.nx, 4);
        QCOMPARE(g.data.z.size(), 3);
        QCOMPARE(g.data.names, (QList<QString>{"a", "b", "c"}));
        QCOMPARE(g.data.overlays.size(), 3);
        // An overlay is the surface's scattered points; surfaceIndex ties it to its entry in z and
        // names.
        QCOMPARE(g.data.overlays[2].surfaceIndex, 2);
        QCOMPARE(g.data.overlays[2].name, QString("c"));
        QCOMPARE(g.data.overlays[2].points.size(), 3);
        QVERIFY(g.dropped.isEmpty());
        QCOMPARE(surface_config::style(3).surfaceStyles.size(), 3);
        QCOMPARE(surface_config::style(3).pointStyles.size(), 3);
    }

    // A surface that cannot be gridded, or whose grid has another size, goes with its overlay;
    // a failed first surface leaves the grid to the next.
    void failed_and_odd_grids_are_left_out()
    {
        const auto g = surface_config::grid_surfaces(named({"fail0", "b", "odd2", "d", "fail4"}), 5, 5, fake_grid);
        // "fail0" yields no grid, so "b" sets the size of 5 by 5. "odd2" then returns 6 columns
        // and is refused, "d" fits, and "fail4" yields nothing.
        QCOMPARE(g.dropped, (QList<QString>{"fail0", "odd2", "fail4"}));
        QCOMPARE(g.data.names, (QList<QString>{"b", "d"}));
        QCOMPARE(g.data.z.size(), 2);
        QCOMPARE(g.data.z[1].size(), 25);
        // The value 3.0 is the position of "d" in the input, which proves that its own grid moved
        // up and not that of a dropped surface.
        QCOMPARE(g.data.z[1][0], 3.0);
        QCOMPARE(g.data.overlays.size(), 2);
        QCOMPARE(g.data.overlays[1].name, QString("d"));
        // The index counts the surfaces kept: "d" was at 3 in the input and is at 1 here. The old
        // index would point past the two grids in z.
        QCOMPARE(g.data.overlays[1].surfaceIndex, 1);
        QCOMPARE(g.kept.size(), 2);

        const auto none = surface_config::grid_surfaces(named({"fail0", "fail1"}), 5, 5, fake_grid);
        QVERIFY(none.kept.isEmpty());
        // With no surface kept there is no grid to share, and callers can find that out through
        // grid_usable.
        QVERIFY(!surface_config::grid_usable(none.data));
    }

    void frame_and_style()
    {
        const GraphPlotFrame f = surface_config::frame();
        QCOMPARE(f.title, QString("Scattered Data Surface"));
        QCOMPARE(f.subtitle, QString("Delaunay / linear interpolation"));
        QCOMPARE(f.zAxis.title, QString("Z"));
        QVERIFY(f.xAxis.autoRange && f.yAxis.autoRange && f.zAxis.autoRange);
        // Two surfaces are asked for so that the second entry shows its surfaceIndex following its
        // position.
        const GraphPlotStyle st = surface_config::style(2);
        QCOMPARE(st.surfaceStyles[1].surfaceIndex, 1);
        QCOMPARE(st.surfaceStyles[1].color, QColor(70, 130, 180));
        QCOMPARE(st.surfaceStyles[1].smoothing, 1);
        QCOMPARE(st.pointStyles[0].color, QColor(Qt::lightGray));
        QCOMPARE(st.pointStyles[0].size, 0.03);
        QCOMPARE(st.colorTheme, 2);
    }

    // The demonstration: two fixed surfaces gridded at 40 by 40 and handed over as a plot of
    // results is; a grid that fails hands nothing over.
    void demonstration_surfaces()
    {
        const QList<GraphIrregularSurfaceData> demo = surface_config::demo_surfaces();
        QCOMPARE(demo.size(), 2);
        QCOMPARE(demo[0].name, QString("log a(Ca++)"));
        QCOMPARE(demo[1].name, QString("log a(HCO3-)"));
        QCOMPARE(demo[0].points.size(), 48);
        for (const GraphXYZPoint &p : demo[1].points) {
            QVERIFY(p.x >= 6 && p.x <= 9);
            QVERIFY(p.y >= 5 && p.y <= 45);
        }
        // A second call must give the same z values, so the demonstration looks the same each
        // time.
        QCOMPARE(surface_config::demo_surfaces()[1].points[7].z, demo[1].points[7].z); // fixed

        recording_surface provider;
        QDockWidget dock;
        const surface_link::provider::panel panel = provider.make_panel();
        // Taken right after make_panel, so the last recorded panel is the one whose driver is used
        // below.
        auto *shown = provider.panels.last();
        QVERIFY(surface_config::show_demo(&provider, panel.surfaceDriver, &dock));
        // The driver gets frame and style before the data.
        QCOMPARE(shown->calls, (QStringList{"frame", "style", "data"}));
        QCOMPARE(provider.gridded.size(), 2);
        QCOMPARE(provider.gridded[1], qMakePair(QString("log a(HCO3-)"), qMakePair(40, 40)));
        QCOMPARE(shown->data.names, (QList<QString>{"log a(Ca++)", "log a(HCO3-)"}));
        QCOMPARE(shown->data.z.size(), 2);
        // 40 times 40 values for each surface.
        QCOMPARE(shown->data.z[1].size(), 1600);
        QCOMPARE(shown->data.overlays.size(), 2);
        QCOMPARE(shown->data.overlays[1].surfaceIndex, 1);
        QCOMPARE(shown->data.overlays[1].points.size(), 48);
        QCOMPARE(shown->style.surfaceStyles.size(), 2);
        QCOMPARE(shown->frame.title, QString("Scattered Data Surface"));

        // A gridder that fails the second surface: nothing reaches the driver.
        struct failing : recording_surface
        {
            // Fails for the HCO3- surface alone, so the first grid succeeds and the test covers a
            // failure halfway through.
            GraphPlotData delaunayLinear(const GraphIrregularSurfaceData &s, int nx, int ny) override
            {
                return s.name.contains("HCO3") ? GraphPlotData() : recording_surface::delaunayLinear(s, nx, ny);
            }
        };
        // Emptied so that the check below sees only what the failing provider causes.
        shown->calls.clear();
        {
            failing broken;
            // This has to be announced before the call that prints it; Qt Test also fails the test
            // if the message never comes.
            QTest::ignoreMessage(QtDebugMsg, "#### Failed to generate one or more surface grids");
            QVERIFY(!surface_config::show_demo(&broken, panel.surfaceDriver, nullptr));
        }
        QVERIFY(shown->calls.isEmpty());
        // Without a driver there is nothing to hand the plot to, and the call reports false.
        QVERIFY(!surface_config::show_demo(&provider, nullptr, nullptr));
        // Deleted last, as the checks above still use the panel's driver.
        delete panel.widget;
    }

    void grid_size_field_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("capped");
        QTest::newRow("zero") << "0" << 20 << false;
        QTest::newRow("negative") << "-3" << 20 << false;
        QTest::newRow("letters") << "abc" << 20 << false;
        QTest::newRow("empty") << "" << 20 << false;
        QTest::newRow("five") << "5" << 5 << false;
        QTest::newRow("one") << "1" << 1 << false;
        QTest::newRow("the cap") << "1000" << 1000 << false;
        QTest::newRow("above the cap") << "50000" << 1000 << true;
        // The number does not fit an int, so it counts as unreadable and gives the default of 20,
        // not the cap of 1000 that "50000" gets.
        QTest::newRow("beyond int") << "99999999999" << 20 << false;
    }
    void grid_size_field()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QFETCH(bool, capped);
        // Starts as the opposite of the expected flag, so the check below fails if parse_grid_size
        // leaves it unwritten.
        bool cut = !capped;
        QCOMPARE(surface_config::parse_grid_size(text, 20, &cut), expected);
        QCOMPARE(cut, capped);
    }

    void logarithms_of_the_sets()
    {
        QList<set_data2D> sets{valued("a", 100, 0.01, {"v"}, {0.0})};
        // The three flags stand for x, y and z in that order. With y off, 0.01 stays as it is
        // while x goes from 100 to 2.
        surface_config::log_sets(sets, true, false, true);
        QCOMPARE(sets[0].x, 2.0);
        QCOMPARE(sets[0].y, 0.01);
        // The logarithm of zero stays in the set as an infinite value; log_sets does not remove
        // the point.
        QVERIFY(std::isinf(sets[0].zValues[0]));
    }
};

TOVU_TEST_MAIN(test_surface_config)
#include "test_surface_config.moc"
