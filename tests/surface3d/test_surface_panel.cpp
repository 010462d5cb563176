// Surface plots: the panel (controls bound to frame and style, stored preferences, the slice
// controls, wheel turns over unfocused controls, the plane view closing with the panel).

#include "surface3d/GraphGridGenerator.h"
#include "surface3d/GraphSlicePlaneView.h"
#include "surface3d/GraphSurfaceDriver.h"
#include "surface3d/GraphSurfacePanel.h"
#include "surface3d/GraphSurfaceWidget.h"
#include "dialog_gates_script.h"
#include "recording_scene.h"
#include "surface_test_support.h"
#include "tovu_test.h"
#include "ui_GraphSurfacePanel.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>

#include <functional>

namespace {

using surface_test::store;

// What the plots window hands over: two gridded sets and a free overlay.
void handOver(GraphSurfaceDriver *d, int surfaces = 2)
{
    // Each set is the four corners of one rectangle, x 6 to 9 and y 0.01 to 0.1, with values from
    // 1 + k to 5 + k. Later tests count on these numbers: two sets span the values 1 to 6, three
    // span 1 to 7, and the middle of x is 7.5. Change a corner here and their expected values must
    // change too.
    QList<GraphIrregularSurfaceData> sets;
    for (int k = 0; k < surfaces; ++k)
        sets.append({QStringLiteral("V%1").arg(k),
                     {{6, 0.01, 1.0 + k}, {9, 0.01, 2.0 + k}, {6, 0.1, 3.0 + k}, {9, 0.1, 5.0 + k}}});
    GraphPlotData data = GraphGridGenerator::gridSets(sets, 5, 5);
    // The last field, -1, marks the overlay as belonging to no surface. It is appended behind the
    // surfaces' own point series, so with two surfaces its index is 2 and with three it is 3.
    data.overlays.append(GraphPointSeriesData{QString(), {{7, 0.05, 2}}, -1});
    GraphPlotStyle style;
    // One style per surface, in surface order, so that the tests can read surfaceStyles[k] as the
    // style of surface k.
    for (int k = 0; k < surfaces; ++k) {
        GraphSurfaceSeriesStyle s;
        s.surfaceIndex = k;
        style.surfaceStyles.append(s);
    }
    // Sized after the overlay was appended, so the free overlay has a default point style as well.
    // An overlay a test adds later has none until the style is set again.
    style.pointStyles = QList<GraphPointSeriesStyle>(data.overlays.size());
    GraphPlotFrame frame;
    frame.title = QStringLiteral("Scattered Data Surface");
    frame.xAxis.title = QStringLiteral("pH");
    d->setFrame(frame);
    d->setStyle(style);
    d->setData(data);
}

// Sets a control the way a user would end up with it.
void setControl(QWidget *w, const QVariant &v)
{
    // The casts are tried in turn and the first that fits sets the control, converting the variant
    // to the type that control holds. A widget of another kind, or a null pointer, matches no
    // branch and is left alone without a failure, so callers check the pointer first.
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        e->setText(v.toString());
        // setText() does not emit editingFinished, so it is emitted by hand; without it a handler
        // bound to that signal would not see the new text.
        emit e->editingFinished();
    } else if (auto *s = qobject_cast<QSpinBox *>(w)) {
        // Like the other setters below, setValue() signals only a real change. A value equal to
        // the current one would leave the handlers uncalled, so a test has to pass a value that
        // differs from the control's.
        s->setValue(v.toInt());
    } else if (auto *ds = qobject_cast<QDoubleSpinBox *>(w)) {
        ds->setValue(v.toDouble());
    } else if (auto *c = qobject_cast<QCheckBox *>(w)) {
        c->setChecked(v.toBool());
    } else if (auto *b = qobject_cast<QComboBox *>(w)) {
        b->setCurrentIndex(v.toInt());
    } else if (auto *sl = qobject_cast<QSlider *>(w)) {
        sl->setValue(v.toInt());
    }
}

using Read = std::function<QVariant(const GraphSurfaceDriver *)>;

// Readers for the record behind each control, keyed by the name used in the "field" column. The
// map is const, so looking up a misspelt key gives an empty function, and calling that throws
// instead of adding an entry.
const QMap<QString, Read> &fields()
{
    // The indices carry meaning. Draw mode, colour mode and opacity are read from surface 1
    // because the test sets them with surface 0 selected; "visible" and "points" are read from
    // surface 0, the one selected after handOver(); the overlay entries read point style 2, behind
    // the two surfaces' own points.
    static const QMap<QString, Read> map{
        {"title", [](auto d) { return QVariant(d->currentFrame().title); }},
        {"subtitle", [](auto d) { return QVariant(d->currentFrame().subtitle); }},
        {"z title", [](auto d) { return QVariant(d->currentFrame().zAxis.title); }},
        {"title size", [](auto d) { return QVariant(d->currentFrame().titleFontSize); }},
        {"legend size", [](auto d) { return QVariant(d->currentFrame().legendFontSize); }},
        {"y segments", [](auto d) { return QVariant(d->currentFrame().yAxis.segments); }},
        {"grid", [](auto d) { return QVariant(d->currentFrame().showGrid); }},
        {"labels", [](auto d) { return QVariant(d->currentFrame().zAxis.labelsVisible); }},
        {"auto range", [](auto d) { return QVariant(d->currentFrame().xAxis.autoRange); }},
        {"draw mode", [](auto d) { return QVariant(d->currentStyle().surfaceStyles[1].drawMode); }},
        {"colour mode", [](auto d) { return QVariant(d->currentStyle().surfaceStyles[1].colorMode); }},
        {"opacity", [](auto d) { return QVariant(d->currentStyle().surfaceStyles[1].opacity); }},
        {"visible", [](auto d) { return QVariant(d->currentStyle().surfaceStyles[0].visible); }},
        {"points", [](auto d) { return QVariant(d->currentStyle().pointStyles[0].visible); }},
        {"legend", [](auto d) { return QVariant(d->currentStyle().showLegend); }},
        {"theme", [](auto d) { return QVariant(d->currentStyle().colorTheme); }},
        {"projection", [](auto d) { return QVariant(d->currentStyle().projection); }},
        {"zoom", [](auto d) { return QVariant(d->currentStyle().zoom); }},
        {"turn", [](auto d) { return QVariant(d->currentStyle().horizontalRotation); }},
        {"elevation", [](auto d) { return QVariant(d->currentStyle().verticalRotation); }},
        {"background", [](auto d) { return QVariant(d->currentStyle().backgroundVisible); }},
        {"shadows", [](auto d) { return QVariant(d->currentStyle().shadowQuality); }},
        {"selected", [](auto d) { return QVariant(d->currentStyle().selectedSurface); }},
        {"overlay shown", [](auto d) { return QVariant(d->currentStyle().pointStyles[2].visible); }},
        {"overlay size", [](auto d) { return QVariant(d->currentStyle().pointStyles[2].size); }},
    };
    return map;
}

} // namespace

// Each test builds its own panel, fills it through handOver() and compares three views of one
// setting: the control, the driver's frame or style, and at times the store or the scene. The
// recording member is set up before the first test runs, so the panels' scenes can be inspected
// through RecordingScene.
class test_surface_panel : public QObject
{
    Q_OBJECT

    RecordingSceneInstall recording;

private slots:
    // Qt Test calls this before each test function and again before each data row, so preferences
    // saved by one panel do not become the starting values of the next.
    void init() { surface_test::clearStore(); }

    // A row names a control by its object name, the value to put in it, the key of a reader in
    // fields() and what that reader must return. The expected value has the record's type, which
    // may differ from the control's: an integer slider at 250 is a zoom of 250.0.
    void each_control_changes_its_field_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("title") << "titleLineEdit" << QVariant("Ca") << "title" << QVariant("Ca");
        QTest::newRow("subtitle") << "subtitleLineEdit" << QVariant("sub") << "subtitle" << QVariant("sub");
        QTest::newRow("z axis title") << "zAxisTitleLineEdit" << QVariant("log a") << "z title" << QVariant("log a");
        QTest::newRow("title size") << "titleFontSizeSpinBox" << QVariant(20) << "title size" << QVariant(20);
        QTest::newRow("legend size") << "legendFontSizeSpinBox" << QVariant(9) << "legend size" << QVariant(9);
        QTest::newRow("y divisions") << "yGridDivisionsSpinBox" << QVariant(7) << "y segments" << QVariant(7);
        QTest::newRow("grid") << "gridCheckBox" << QVariant(false) << "grid" << QVariant(false);
        QTest::newRow("tick marks") << "axisLabelsCheckBox" << QVariant(false) << "labels" << QVariant(false);
        QTest::newRow("automatic ranges") << "autoRangeCheckBox" << QVariant(false) << "auto range" << QVariant(false);
        QTest::newRow("draw mode, every surface") << "drawModeComboBox" << QVariant(2) << "draw mode" << QVariant(2);
        QTest::newRow("colour mode, every surface") << "colorModeComboBox" << QVariant(1) << "colour mode" << QVariant(1);
        QTest::newRow("opacity, every surface") << "opacitySlider" << QVariant(40) << "opacity" << QVariant(0.4);
        // 0.29 * 100 comes out just below 29 in double arithmetic, so turning the record back into
        // a slider position by cutting off the fraction would give 28. The slider check at the end
        // of the test catches that.
        QTest::newRow("opacity 29 %") << "opacitySlider" << QVariant(29) << "opacity" << QVariant(0.29);
        QTest::newRow("selected surface shown") << "surfaceVisibleCheckBox" << QVariant(false) << "visible" << QVariant(false);
        QTest::newRow("its points") << "showDataPointsCheckBox" << QVariant(false) << "points" << QVariant(false);
        QTest::newRow("legend") << "showLegendCheckBox" << QVariant(false) << "legend" << QVariant(false);
        QTest::newRow("colour theme") << "themeComboBox" << QVariant(5) << "theme" << QVariant(5);
        QTest::newRow("projection") << "projectionComboBox" << QVariant(1) << "projection" << QVariant(1);
        QTest::newRow("zoom") << "zoomSlider" << QVariant(250) << "zoom" << QVariant(250.0);
        QTest::newRow("horizontal rotation") << "horizontalRotationSlider" << QVariant(-45) << "turn" << QVariant(-45.0);
        QTest::newRow("vertical rotation") << "verticalRotationSlider" << QVariant(60) << "elevation" << QVariant(60.0);
        QTest::newRow("background") << "backgroundCheckBox" << QVariant(false) << "background" << QVariant(false);
        QTest::newRow("shadows") << "shadowQualityComboBox" << QVariant(4) << "shadows" << QVariant(4);
        QTest::newRow("surface / field") << "resultSetComboBox" << QVariant(1) << "selected" << QVariant(1);
        // This row and the next reach point style 2, the free overlay, since it is the first entry
        // the overlay box offers.
        QTest::newRow("overlay shown") << "overlayVisibleCheckBox" << QVariant(false) << "overlay shown" << QVariant(false);
        QTest::newRow("overlay size") << "overlaySizeDoubleSpinBox" << QVariant(0.07) << "overlay size" << QVariant(0.07);
    }
    void each_control_changes_its_field()
    {
        QFETCH(QString, control);
        QFETCH(QVariant, value);
        QFETCH(QString, field);
        QFETCH(QVariant, expected);
        GraphSurfacePanel panel;
        handOver(panel.driver());
        // These three apply to all surfaces whatever is selected. Selecting surface 0 and reading
        // surface 1 tells that apart from a change to the selected surface alone.
        if (field == QLatin1String("draw mode") || field == QLatin1String("colour mode") ||
            field == QLatin1String("opacity"))
            panel.form()->resultSetComboBox->setCurrentIndex(0); // set on the first, seen on all
        auto *w = panel.findChild<QWidget *>(control);
        // A renamed control stops the row here; setControl() would pass over the null pointer and
        // the row would fail later with a puzzling value.
        QVERIFY(w);
        setControl(w, value);
        QCOMPARE(fields()[field](panel.driver()), expected);
        // Refreshed from the record, the slider stays where it was put.
        if (field == QLatin1String("opacity"))
            QCOMPARE(panel.form()->opacitySlider->value(), value.toInt());
    }

    void refreshed_controls_show_the_records()
    {
        GraphSurfacePanel panel;
        Ui_GraphSurfacePanel *ui = panel.form();
        GraphSurfaceDriver *d = panel.driver();
        handOver(d, 3);
        // A copy is edited and handed back through setData(), which is what makes the panel
        // refresh its boxes.
        GraphPlotData data = d->currentData();
        // A name of blanks counts as no name, so the box falls back to the surface's place counted
        // from one: index 1 becomes "Surface 2". The overlay added next has blanks around its
        // name, which are trimmed for display.
        data.names[1] = QStringLiteral("   ");
        data.overlays.append(GraphPointSeriesData{QStringLiteral(" named "), {}, -1});
        d->setData(data);
        QCOMPARE(ui->resultSetComboBox->itemText(0), QStringLiteral("V0"));
        QCOMPARE(ui->resultSetComboBox->itemText(1), QStringLiteral("Surface 2"));
        QCOMPARE(ui->resultSetComboBox->itemData(2).toInt(), 2);
        // Only free overlays, numbered by their place in the box.
        QCOMPARE(ui->overlaySeriesComboBox->count(), 2);
        QCOMPARE(ui->overlaySeriesComboBox->itemText(0), QStringLiteral("Overlay 1"));
        QCOMPARE(ui->overlaySeriesComboBox->itemText(1), QStringLiteral("named"));
        // The item data holds the index in the full overlay list, not the place in the box: three
        // surfaces' points take 0 to 2, the overlay from handOver() is 3 and the added one is 4.
        QCOMPARE(ui->overlaySeriesComboBox->itemData(1).toInt(), 4);
        ui->overlaySeriesComboBox->setCurrentIndex(1);
        d->setData(data); // the same overlay stays chosen
        QCOMPARE(ui->overlaySeriesComboBox->currentIndex(), 1);
        // handOver() made four point styles, 0 to 3, and setData() alone adds none, so overlay 4
        // has no record for the check box to change.
        QVERIFY(!ui->overlayVisibleCheckBox->isEnabled()); // it has no point style
        QCOMPARE(ui->dataModeComboBox->currentIndex(), 0);

        GraphPlotFrame f = d->currentFrame();
        // An axis with no segments is shown as 1 in the division box.
        f.xAxis.segments = 0;
        d->setFrame(f);
        QCOMPARE(ui->xGridDivisionsSpinBox->value(), 1);
        // Ranges are automatic here, so the edits show the extent of the data: 9 is the largest x,
        // and 7 on the next line is the top of the third surface, 5 + 2.
        QCOMPARE(ui->xMaxLineEdit->text(), QLocale().toString(9.0, 'g', 15));
        QCOMPARE(ui->zMaxLineEdit->text(), QLocale().toString(7.0, 'g', 15));

        GraphPlotStyle s = d->currentStyle();
        // A zoom beyond the slider's reach shows at 500, its upper end.
        s.zoom = 1000;
        d->setStyle(s);
        QCOMPARE(ui->zoomSlider->value(), 500);
        // Grids of the wrong length: the Z range edits show the axis's own limits.
        for (QList<double> &z : data.z)
            z.removeLast();
        // The refused data still has an effect. With the same frame set again, the upper Z edit
        // goes from 7, taken from the grids, to 1, taken from the axis.
        QVERIFY(!d->setData(data));
        d->setFrame(f);
        QCOMPARE(ui->zMinLineEdit->text(), QStringLiteral("0"));
        QCOMPARE(ui->zMaxLineEdit->text(), QStringLiteral("1"));
    }

    void preferences_round_trip()
    {
        {
            // This panel lives in its own block and is destroyed before the store is read, so the
            // checks hold whether a preference is written at once or on closing.
            GraphSurfacePanel panel;
            Ui_GraphSurfacePanel *ui = panel.form();
            handOver(panel.driver());
            ui->themeComboBox->setCurrentIndex(3);
            ui->selectedSurfaceOnlyCheckBox->setChecked(true);
            ui->projectionComboBox->setCurrentIndex(1);
            ui->backgroundCheckBox->setChecked(false);
            ui->shadowQualityComboBox->setCurrentIndex(5);
            ui->titleFontSizeSpinBox->setValue(22);
            ui->tickMarkFontSizeSpinBox->setValue(9);
            ui->gridCheckBox->setChecked(false);
            ui->autoRangeCheckBox->setChecked(false);
            ui->showLegendCheckBox->setChecked(false);
            ui->drawModeComboBox->setCurrentIndex(1);
            ui->opacitySlider->setValue(55);
        }
        // The keys are read straight from the store. A renamed key would still round-trip between
        // two panels, but it would lose what users have already saved, and only these checks would
        // show it.
        QSettings s = store();
        s.beginGroup(QStringLiteral("plots/surface"));
        QCOMPARE(s.value("colorTheme").toInt(), 3);
        QCOMPARE(s.value("range/mode").toInt(), 2);
        QCOMPARE(s.value("fonts/titlePointSize").toInt(), 22);
        QCOMPARE(s.value("series/drawMode").toInt(), 1);
        QCOMPARE(s.value("selectionMode").toInt(), 1);
        QCOMPARE(s.value("showLegend").toBool(), false);
        s.endGroup();

        GraphSurfacePanel again;
        Ui_GraphSurfacePanel *ui = again.form();
        // These controls are checked before any data is handed over, so their values can only come
        // from the stored preferences.
        QCOMPARE(ui->themeComboBox->currentIndex(), 3);
        QVERIFY(ui->selectedSurfaceOnlyCheckBox->isChecked());
        QCOMPARE(ui->projectionComboBox->currentIndex(), 1);
        QVERIFY(!ui->backgroundCheckBox->isChecked());
        QCOMPARE(ui->shadowQualityComboBox->currentIndex(), 5);
        QCOMPARE(ui->titleFontSizeSpinBox->value(), 22);
        QCOMPARE(ui->tickMarkFontSizeSpinBox->value(), 9);
        QVERIFY(!ui->gridCheckBox->isChecked());
        QVERIFY(!ui->autoRangeCheckBox->isChecked());
        QVERIFY(ui->xMinLineEdit->isEnabled());
        QVERIFY(!ui->showLegendCheckBox->isChecked());
        // The series keys reach the surfaces the plots window hands over later.
        handOver(again.driver());
        QCOMPARE(again.driver()->currentStyle().surfaceStyles[1].drawMode, 1);
        QCOMPARE(again.driver()->currentStyle().surfaceStyles[1].opacity, 0.55);
        QCOMPARE(ui->opacitySlider->value(), 55);
        // handOver() passes a frame that sets only titles, yet the stored size 9 is in the
        // driver's frame afterwards: the preference outlasts a new frame.
        QCOMPARE(again.driver()->currentFrame().tickLabelFontSize, 9);

        // The legend comes back from the plot settings, not from the "showLegend" key.
        QSettings t = store();
        // The first panel left this key false. Setting it to true makes the two sources disagree,
        // so an unchecked box shows which one the panel follows.
        t.setValue(QStringLiteral("plots/surface/showLegend"), true);
        t.sync();
        GraphSurfacePanel third;
        QVERIFY(!third.form()->showLegendCheckBox->isChecked());
    }

    void typed_axis_limits()
    {
        GraphSurfacePanel panel;
        Ui_GraphSurfacePanel *ui = panel.form();
        handOver(panel.driver());
        QVERIFY(!ui->xMinLineEdit->isEnabled());
        ui->autoRangeCheckBox->setChecked(false);
        QVERIFY(ui->xMinLineEdit->isEnabled());
        // Switching automatic ranges off takes over the limits on display, here the smallest x, so
        // the plot does not jump to the axis's default range.
        QCOMPARE(panel.driver()->currentFrame().xAxis.min, 6.0); // what the edits showed
        // The text is built with the user's locale because the edit is read in that locale; a
        // fixed "0.0025" could fail where the decimal sign is a comma.
        setControl(ui->yMaxLineEdit, QLocale().toString(2.5e-3));
        QCOMPARE(panel.driver()->currentFrame().yAxis.max, 2.5e-3);
        // Text that is not a number leaves the last good limit, 0.0025, in force.
        setControl(ui->yMaxLineEdit, QStringLiteral("abc"));
        QCOMPARE(panel.driver()->currentFrame().yAxis.max, 2.5e-3);
    }

    void theme_on_the_selected_surface_only()
    {
        GraphSurfacePanel panel;
        Ui_GraphSurfacePanel *ui = panel.form();
        handOver(panel.driver(), 3);
        ui->resultSetComboBox->setCurrentIndex(1);
        // Copied before the theme changes, since the check below needs the old colour of a surface
        // that is not selected.
        const QColor first = panel.driver()->currentStyle().surfaceStyles[0].color;
        ui->selectedSurfaceOnlyCheckBox->setChecked(true); // alone, it recolours too
        ui->themeComboBox->setCurrentIndex(6);
        const GraphPlotStyle &s = panel.driver()->currentStyle();
        QCOMPARE(s.surfaceStyles[0].color, first);
        QCOMPARE(s.surfaceStyles[1].color, QColor(142, 68, 173));
    }

    void camera_presets()
    {
        GraphSurfacePanel panel;
        Ui_GraphSurfacePanel *ui = panel.form();
        handOver(panel.driver());
        ui->cameraPresetComboBox->setCurrentText(QStringLiteral("Directly above"));
        // The preset is read from the scene, the angle from the driver's style and again from the
        // slider, so one choice is followed to all three places.
        QCOMPARE(RecordingScene::last->preset, SurfaceScene::CameraDirectlyAbove);
        QCOMPARE(panel.driver()->currentStyle().verticalRotation, 90.0);
        QCOMPARE(ui->verticalRotationSlider->value(), 90);
        ui->cameraPresetComboBox->setCurrentText(QStringLiteral("Right"));
        // The entry "Right" reaches the scene as CameraLeft with a turn of 90 degrees. Box texts
        // and scene presets do not pair up by name, so keep this mapping in mind when adding an
        // entry.
        QCOMPARE(RecordingScene::last->preset, SurfaceScene::CameraLeft);
        QCOMPARE(ui->horizontalRotationSlider->value(), 90);
        ui->cameraPresetComboBox->setCurrentText(QStringLiteral("Front low"));
        QCOMPARE(RecordingScene::last->preset, SurfaceScene::CameraFrontLow);
    }

    void slider_and_position_in_step()
    {
        GraphSurfacePanel panel;
        Ui_GraphSurfacePanel *ui = panel.form();
        handOver(panel.driver());
        QDoubleSpinBox *spin = ui->slicePlanePositionSpinBox;
        QSlider *slider = ui->slicePlanePositionSlider;
        // Values run from 1 to 6 over both grids.
        QCOMPARE(spin->minimum(), 1.0);
        QCOMPARE(spin->maximum(), 6.0);
        // The slider's 0 to 1000 is spread evenly over the axis's extent, here 1 to 6. Going back,
        // 2.25 lies 1.25 into a span of 5, a quarter of the way, hence 250.
        slider->setValue(0);
        QCOMPARE(spin->value(), 1.0);
        slider->setValue(1000);
        QCOMPARE(spin->value(), 6.0);
        spin->setValue(2.25);
        QCOMPARE(slider->value(), 250);
        ui->slicePlaneEnabledCheckBox->setChecked(true);
        QCOMPARE(panel.driver()->slicePosition(), 2.25);
        QVERIFY(!panel.driver()->renderer()->sliceContours().isEmpty());

        // A position outside the new axis's extent moves to its middle.
        ui->slicePlaneAxisComboBox->setCurrentIndex(1);
        // Axis 1 runs from 6 to 9. The old position 2.25 is outside, so it moves to (6 + 9) / 2 =
        // 7.5, and the slider follows to 500.
        QCOMPARE(spin->minimum(), 6.0);
        QCOMPARE(spin->value(), 7.5);
        QCOMPARE(slider->value(), 500);
        QCOMPARE(panel.driver()->sliceAxis(), 1);
        // Small extents keep enough decimals to move through them.
        ui->slicePlaneAxisComboBox->setCurrentIndex(2);
        QCOMPARE(spin->maximum(), 0.1);
        slider->setValue(100);
        // A tenth of the way from 0.01 to 0.1 is 0.01 + 0.009 = 0.019. With two decimals the box
        // would round it to 0.02.
        QCOMPARE(spin->value(), 0.019);
    }

    void plane_view_closes_with_the_panel()
    {
        GraphSurfacePanel panel;
        Ui_GraphSurfacePanel *ui = panel.form();
        handOver(panel.driver());
        // The panel has to be on screen, as hiding a widget that was not shown sends no hide event
        // and the hide() step below would test nothing.
        panel.show();
        QVERIFY(!ui->slicePlaneViewCheckBox->isEnabled());
        ui->slicePlaneEnabledCheckBox->setChecked(true);
        ui->slicePlaneViewCheckBox->setChecked(true);
        QVERIFY(panel.driver()->planeView());
        // Turning the slice off must both untick the view box and close the view; a box left
        // ticked would claim a window that is gone.
        ui->slicePlaneEnabledCheckBox->setChecked(false);
        QVERIFY(!ui->slicePlaneViewCheckBox->isChecked());
        QVERIFY(!panel.driver()->planeView());

        ui->slicePlaneEnabledCheckBox->setChecked(true);
        ui->slicePlaneViewCheckBox->setChecked(true);
        panel.hide();
        QVERIFY(!panel.driver()->planeView());

        panel.show();
        // Opened through the driver and not the check box, so closing must not depend on the box's
        // state.
        panel.driver()->setPlaneViewVisible(true);
        // A spy records only what is emitted after it is made, so it has to exist before the
        // click.
        QSignalSpy closed(&panel, &GraphSurfacePanel::signal_close_panel);
        ui->closePushButton->click();
        QCOMPARE(closed.size(), 1);
        QVERIFY(!panel.driver()->planeView());
    }

    // In a chart dock of the plots window the side column shows all four tab titles whole.
    void every_tab_title_shows()
    {
        GraphSurfacePanel panel;
        panel.resize(1180, 720);
        panel.show();
        // Tab rectangles are measured once the window is exposed, when the layout has given the
        // tab bar its real width.
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        const QTabBar *tabs = panel.form()->controlTabWidget->tabBar();
        QCOMPARE(tabs->count(), 4);
        const QRect last = tabs->tabRect(tabs->count() - 1);
        // QRect::right() is the last pixel inside, left + width - 1, so a tab ending flush with a
        // bar 300 wide has 299 and passes. Looking at the last tab is enough, as the others lie
        // before it.
        QVERIFY2(last.right() < tabs->width(), qPrintable(QString("%1 of %2").arg(last.right()).arg(tabs->width())));
    }

    void unfocused_wheel_changes_nothing()
    {
        GraphSurfacePanel panel;
        Ui_GraphSurfacePanel *ui = panel.form();
        handOver(panel.driver());
        panel.show();
        // Keyboard focus is given only within an active window; without this wait, hasFocus()
        // below could fail for reasons outside the panel.
        QVERIFY(QTest::qWaitForWindowActive(&panel));
        QComboBox *combo = ui->shadowQualityComboBox;
        // The combo box sits on this tab, and a widget on a hidden page cannot take the focus.
        ui->controlTabWidget->setCurrentIndex(2);
        const int before = combo->currentIndex();
        // One wheel notch towards the user, -120, sent straight to the combo box wherever the
        // pointer is. sendEvent() returns after the event is handled, so the index can be compared
        // at once.
        const auto turn = [combo] {
            const QPoint at = combo->rect().center();
            QWheelEvent wheel(at, combo->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(combo, &wheel);
        };
        turn();
        QCOMPARE(combo->currentIndex(), before);
        combo->setFocus();
        QVERIFY(combo->hasFocus());
        turn();
        // The same notch now moves one entry down, which proves that the first turn was ignored
        // for want of focus and not because the event had no effect.
        QCOMPARE(combo->currentIndex(), before + 1);
        QCOMPARE(panel.driver()->currentStyle().shadowQuality, before + 1);
    }

    // The control the 3-D library cannot follow says so, while opacity works; the export
    // controls stay in view below the Plot tab's scrolling part.
    void what_the_library_cannot_do_and_the_export_controls()
    {
        GraphSurfacePanel panel;
        Ui_GraphSurfacePanel *ui = panel.form();
        QVERIFY(!ui->axisLabelFontSizeSpinBox->isEnabled());
        QVERIFY(ui->axisLabelFontSizeSpinBox->toolTip().contains(QStringLiteral("Tick Marks")));
        QVERIFY(ui->opacitySlider->isEnabled());
        QVERIFY(ui->opacitySlider->toolTip().isEmpty());
        // The two checks belong together: the export group lies outside the scrolling area, yet
        // its button is still somewhere inside the same tab.
        QVERIFY(!ui->appearanceScrollArea->isAncestorOf(ui->exportGroupBox));
        QVERIFY(ui->appearanceTab->isAncestorOf(ui->exportPushButton));
    }

    void export_button_passes_scale_and_format()
    {
        dialog_gates_script gates;
        QTemporaryDir dir;
        GraphSurfacePanel panel;
        Ui_GraphSurfacePanel *ui = panel.form();
        handOver(panel.driver());
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        ui->imageScaleLineEdit->setText(QStringLiteral("0"));
        // The file name is queued before the click because the export runs inside click(), and the
        // image is read right after it. The name has no suffix; the panel adds ".png" from the
        // chosen format.
        gates.saveAnswers << dir.filePath(QStringLiteral("surface"));
        ui->exportPushButton->click();
        // A scale of 0 gives an image as large as a plain capture. A file that was not written
        // loads as a null image of size 0 x 0 and fails here as well.
        QCOMPARE(QImage(dir.filePath(QStringLiteral("surface.png"))).size(), panel.driver()->capture(false).size());
        // Transparency is offered for format 0 but not for format 2. Switching away only disables
        // the box, so its tick is still there on the way back.
        ui->exportFormatComboBox->setCurrentIndex(2);
        QVERIFY(!ui->transparentPngCheckBox->isEnabled());
        ui->exportFormatComboBox->setCurrentIndex(0);
        QVERIFY(ui->transparentPngCheckBox->isEnabled());
        QVERIFY(ui->transparentPngCheckBox->isChecked());
    }
};

TOVU_TEST_MAIN(test_surface_panel)
#include "test_surface_panel.moc"
