// What the panel's controls do: each change goes into a copy of the driver's frame or style,
// the preferences to keep are written first (the driver reads them back), and the copy is handed
// to the driver. The slice, scale, camera preset, export and clipboard controls call the driver.

#include "GraphColorThemes.h"
#include "GraphSliceMath.h"
#include "GraphSurfaceDriver.h"
#include "GraphSurfacePanel.h"
#include "ui_GraphSurfacePanel.h"

#include <QLocale>
#include <QSettings>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace {

// The surface preferences of the group "plots/surface", written at once.
void saveSurfacePreferences(const GraphPlotStyle &style)
{
    // Instances of QSettings with the same organisation and application share their values within
    // the process, so a reader sees these keys even before the sync below.
    QSettings s(QStringLiteral("Corvane"), QStringLiteral("Tovu"));
    s.beginGroup(QStringLiteral("plots/surface"));
    s.setValue("colorTheme", style.colorTheme);
    s.setValue("colorThemeSelectedOnly", style.colorThemeSelectedOnly);
    s.setValue("showLegend", style.showLegend);
    s.setValue("projection", style.projection);
    s.setValue("backgroundVisible", style.backgroundVisible);
    s.setValue("shadowQuality", style.shadowQuality);
    s.setValue("selectionMode", style.selectionMode);
    // The series keys come from one surface, the selected one. With no surface styles they are
    // left unwritten, so values stored earlier survive, and the upper bound of the clamp cannot
    // become -1.
    if (!style.surfaceStyles.isEmpty()) {
        // A selectedSurface of 5 with three styles gives index 2, and -1 gives 0.
        const GraphSurfaceSeriesStyle &selected = style.surfaceStyles[std::clamp(
            style.selectedSurface, 0, int(style.surfaceStyles.size()) - 1)];
        s.setValue("series/drawMode", selected.drawMode);
        s.setValue("series/opacity", selected.opacity);
        s.setValue("series/colorMode", selected.colorMode);
    }
    s.endGroup();
    s.sync();
}

} // namespace

// Joins both directions: driver signals refresh the controls, control signals lead to the driver.
// It needs ui and surfaceDriver to be set and should run once, since a second call would double
// each connection.
void GraphSurfacePanel::connectControls()
{
    GraphSurfaceDriver *d = surfaceDriver;
    connect(d, &GraphSurfaceDriver::dataChanged, this, &GraphSurfacePanel::refreshDataControls);
    connect(d, &GraphSurfaceDriver::frameChanged, this, &GraphSurfacePanel::refreshFrameControls);
    connect(d, &GraphSurfaceDriver::styleChanged, this, &GraphSurfacePanel::refreshStyleControls);

    // The driver takes the three factors together, so a change in one box sends the current values
    // of all three.
    const auto scales = [this] {
        surfaceDriver->setDisplayScaleFactors(ui->xScaleSpinBox->value(), ui->yScaleSpinBox->value(),
                                              ui->zScaleSpinBox->value());
    };
    for (QDoubleSpinBox *s : {ui->xScaleSpinBox, ui->yScaleSpinBox, ui->zScaleSpinBox})
        connect(s, &QDoubleSpinBox::valueChanged, this, scales);

    connect(ui->resultSetComboBox, &QComboBox::currentIndexChanged, this, &GraphSurfacePanel::applySelectedField);
    // Picking another overlay leads to the refresh and not to applyOverlayControls, so the choice
    // itself does not write the previous overlay's visibility and size into the new one.
    connect(ui->overlaySeriesComboBox, &QComboBox::currentIndexChanged, this,
            &GraphSurfacePanel::refreshOverlayControls);
    connect(ui->overlayVisibleCheckBox, &QCheckBox::toggled, this, &GraphSurfacePanel::applyOverlayControls);
    connect(ui->overlaySizeDoubleSpinBox, &QDoubleSpinBox::valueChanged, this,
            &GraphSurfacePanel::applyOverlayControls);
    // Turning automatic ranges off makes applyFrameControls read the six range fields at once, so
    // the limits they show at that moment become the axis limits.
    connect(ui->autoRangeCheckBox, &QCheckBox::toggled, this, [this] {
        updateRangeControlState();
        applyFrameControls();
    });
    for (QLineEdit *e : {ui->titleLineEdit, ui->subtitleLineEdit})
        connect(e, &QLineEdit::textChanged, this, &GraphSurfacePanel::applyFrameControls);
    for (QSpinBox *s : {ui->titleFontSizeSpinBox, ui->subtitleFontSizeSpinBox, ui->axisLabelFontSizeSpinBox,
                        ui->tickMarkFontSizeSpinBox, ui->legendFontSizeSpinBox})
        connect(s, &QSpinBox::valueChanged, this, &GraphSurfacePanel::applyFrameControls);
    for (QLineEdit *e : {ui->xAxisTitleLineEdit, ui->yAxisTitleLineEdit, ui->zAxisTitleLineEdit})
        connect(e, &QLineEdit::textChanged, this, &GraphSurfacePanel::applyFrameControls);
    // Range limits wait for Return or loss of focus, so a half typed number, such as the 1 on the
    // way to 150, does not move the axis by itself.
    for (QLineEdit *e : {ui->xMinLineEdit, ui->xMaxLineEdit, ui->yMinLineEdit, ui->yMaxLineEdit,
                         ui->zMaxLineEdit, ui->zMinLineEdit})
        connect(e, &QLineEdit::editingFinished, this, &GraphSurfacePanel::applyFrameControls);
    for (QCheckBox *c : {ui->axisLabelsCheckBox, ui->gridCheckBox})
        connect(c, &QCheckBox::toggled, this, &GraphSurfacePanel::applyFrameControls);
    for (QSpinBox *s : {ui->xGridDivisionsSpinBox, ui->yGridDivisionsSpinBox, ui->zGridDivisionsSpinBox})
        connect(s, &QSpinBox::valueChanged, this, &GraphSurfacePanel::applyFrameControls);
    for (QCheckBox *c : {ui->surfaceVisibleCheckBox, ui->showDataPointsCheckBox, ui->showLegendCheckBox})
        connect(c, &QCheckBox::toggled, this, &GraphSurfacePanel::applyStyleControls);
    connect(ui->drawModeComboBox, &QComboBox::currentIndexChanged, this, &GraphSurfacePanel::applyStyleControls);
    connect(ui->opacitySlider, &QSlider::valueChanged, this, &GraphSurfacePanel::applyStyleControls);
    connect(ui->cameraPresetComboBox, &QComboBox::currentIndexChanged, this,
            &GraphSurfacePanel::applyCameraPreset);
    connect(ui->resetViewPushButton, &QPushButton::clicked, d, &GraphSurfaceDriver::cameraReset);
    connect(ui->closePushButton, &QPushButton::clicked, this, &GraphSurfacePanel::closePanel);
    // Transparency is offered for the first format only. Disabling the box does not clear its
    // tick, so the choice is still there when that format is picked again.
    connect(ui->exportFormatComboBox, &QComboBox::currentIndexChanged, this,
            [this](int index) { ui->transparentPngCheckBox->setEnabled(index == 0); });
    connect(ui->exportPushButton, &QPushButton::clicked, this, &GraphSurfacePanel::exportPlot);
    connect(ui->copyImagePushButton, &QPushButton::clicked, this, [this] {
        if (surfaceDriver)
            surfaceDriver->copyImageToClipboard();
    });
    connect(ui->copyDataPushButton, &QPushButton::clicked, this, [this] {
        if (surfaceDriver)
            surfaceDriver->copyDataToClipboard();
    });
    connect(ui->projectionComboBox, &QComboBox::currentIndexChanged, this, &GraphSurfacePanel::applyViewControls);
    for (QSlider *s : {ui->zoomSlider, ui->horizontalRotationSlider, ui->verticalRotationSlider})
        connect(s, &QSlider::valueChanged, this, &GraphSurfacePanel::applyViewControls);
    connect(ui->backgroundCheckBox, &QCheckBox::toggled, this, &GraphSurfacePanel::applyViewControls);
    connect(ui->shadowQualityComboBox, &QComboBox::currentIndexChanged, this,
            &GraphSurfacePanel::applyViewControls);
    connect(ui->themeComboBox, &QComboBox::currentIndexChanged, this, &GraphSurfacePanel::applyStyleControls);
    connect(ui->selectedSurfaceOnlyCheckBox, &QCheckBox::toggled, this, &GraphSurfacePanel::applyStyleControls);
    connect(ui->slicePlaneEnabledCheckBox, &QCheckBox::toggled, this,
            &GraphSurfacePanel::applySlicePlaneControls);
    connect(ui->slicePlaneViewCheckBox, &QCheckBox::toggled, this, [this](bool on) {
        if (surfaceDriver)
            surfaceDriver->setPlaneViewVisible(on);
    });
    // The range goes first: applySlicePlaneControls sends the spin box value, which must by then
    // lie inside the extent of the new axis. Passing true lets a position outside that extent move
    // to its middle.
    connect(ui->slicePlaneAxisComboBox, &QComboBox::currentIndexChanged, this, [this] {
        updateSlicePositionRange(true);
        applySlicePlaneControls();
    });
    connect(ui->slicePlanePositionSlider, &QSlider::valueChanged, this,
            &GraphSurfacePanel::updateSlicePositionFromSlider);
    // The slider counts in percent, so 35 is sent as 0.35. The plane's axis and position are not
    // touched.
    connect(ui->slicePlaneOpacitySlider, &QSlider::valueChanged, this, [this](int value) {
        if (surfaceDriver)
            surfaceDriver->setSlicePlaneOpacity(value / 100.0);
    });
    // A typed or stepped position moves the slider first, then the plane. The slider is set with
    // its signals blocked; otherwise updateSlicePositionFromSlider would overwrite the exact
    // number with one rounded to a slider step.
    const auto positionChanged = [this] {
        updateSliceSliderFromPosition();
        applySlicePlaneControls();
    };
    connect(ui->slicePlanePositionSpinBox, &QDoubleSpinBox::valueChanged, this, positionChanged);
    connect(ui->slicePlanePositionSpinBox, &QDoubleSpinBox::editingFinished, this, positionChanged);
    connect(ui->colorModeComboBox, &QComboBox::currentIndexChanged, this, &GraphSurfacePanel::applyStyleControls);
}

// One changed control rewrites all the frame fields assigned here. Fields not assigned, such as
// the axis units and notation, keep the driver's values because the copy starts from currentFrame.
void GraphSurfacePanel::applyFrameControls()
{
    // While updating is set, control signals are dropped. Otherwise filling the controls one at a
    // time would send the driver a mix of new and old values.
    if (updating || !surfaceDriver)
        return;
    GraphPlotFrame f = surfaceDriver->currentFrame();
    f.title = ui->titleLineEdit->text();
    f.subtitle = ui->subtitleLineEdit->text();
    f.titleFontSize = ui->titleFontSizeSpinBox->value();
    f.subtitleFontSize = ui->subtitleFontSizeSpinBox->value();
    f.axisLabelFontSize = ui->axisLabelFontSizeSpinBox->value();
    f.tickLabelFontSize = ui->tickMarkFontSizeSpinBox->value();
    f.legendFontSize = ui->legendFontSizeSpinBox->value();
    f.xAxis.title = ui->xAxisTitleLineEdit->text();
    f.yAxis.title = ui->yAxisTitleLineEdit->text();
    f.zAxis.title = ui->zAxisTitleLineEdit->text();

    const bool automatic = ui->autoRangeCheckBox->isChecked();
    // One check box rules all three axes. When it is ticked, the limits in the copy stay as the
    // driver had them and the range fields are not read.
    f.xAxis.autoRange = f.yAxis.autoRange = f.zAxis.autoRange = automatic;
    if (!automatic) {
        // A default QLocale reads numbers in the application's default locale: under a German one,
        // "1,5" gives 1.5.
        const QLocale locale;
        const auto read = [&locale](const QLineEdit *edit, double &into) {
            bool ok = false;
            const double v = locale.toDouble(edit->text(), &ok);
            if (ok)
                into = v;
        };
        read(ui->xMinLineEdit, f.xAxis.min);
        read(ui->xMaxLineEdit, f.xAxis.max);
        read(ui->yMinLineEdit, f.yAxis.min);
        read(ui->yMaxLineEdit, f.yAxis.max);
        read(ui->zMinLineEdit, f.zAxis.min);
        read(ui->zMaxLineEdit, f.zAxis.max);
    }
    f.xAxis.segments = ui->xGridDivisionsSpinBox->value();
    f.yAxis.segments = ui->yGridDivisionsSpinBox->value();
    f.zAxis.segments = ui->zGridDivisionsSpinBox->value();
    const bool labels = ui->axisLabelsCheckBox->isChecked();
    f.xAxis.labelsVisible = f.yAxis.labelsVisible = f.zAxis.labelsVisible = labels;
    f.showGrid = ui->gridCheckBox->isChecked();

    // Saved first: the driver lays the stored fonts, grid and range mode over every frame.
    cachedSettings.titlePointSize = f.titleFontSize;
    cachedSettings.subtitlePointSize = f.subtitleFontSize;
    cachedSettings.axisLabelPointSize = f.axisLabelFontSize;
    cachedSettings.tickLabelPointSize = f.tickLabelFontSize;
    cachedSettings.legendPointSize = f.legendFontSize;
    cachedSettings.showGrid = f.showGrid;
    // 0 stores automatic ranges and 2 stores manual ones, the same two codes that
    // saveFramePreferences writes.
    cachedSettings.rangeMode = automatic ? 0 : 2;
    settingsManager.save(cachedSettings);
    surfaceDriver->setFrame(f);
}

// Edits the selected surface and the plot-wide style in one copy. The control values go into the
// surface first, then a changed theme may work on the styles, and only the finished copy is saved
// and sent.
void GraphSurfacePanel::applyStyleControls()
{
    if (updating || !surfaceDriver)
        return;
    GraphPlotStyle s = surfaceDriver->currentStyle();
    const bool any = !s.surfaceStyles.isEmpty();
    // The 0 for an empty list is only a filler; the uses of this index below depend on "any" being
    // true.
    const int selected = any ? std::clamp(s.selectedSurface, 0, int(s.surfaceStyles.size()) - 1) : 0;
    if (any) {
        GraphSurfaceSeriesStyle &st = s.surfaceStyles[selected];
        st.visible = ui->surfaceVisibleCheckBox->isChecked();
        st.drawMode = ui->drawModeComboBox->currentIndex();
        st.opacity = ui->opacitySlider->value() / 100.0;
        st.colorMode = ui->colorModeComboBox->currentIndex();
        const GraphPlotData &plot = surfaceDriver->currentData();
        // The data points box acts on the first overlay of the selected surface, and later ones
        // with the same surfaceIndex are left alone. Overlays and pointStyles are paired by
        // position, so an overlay may lie beyond the end of the styles.
        for (qsizetype i = 0; i < plot.overlays.size(); ++i)
            if (plot.overlays[i].surfaceIndex == selected) {
                if (i < s.pointStyles.size())
                    s.pointStyles[i].visible = ui->showDataPointsCheckBox->isChecked();
                break;
            }
    }
    s.showLegend = ui->showLegendCheckBox->isChecked();

    const int theme = ui->themeComboBox->currentIndex();
    const bool selectedOnly = ui->selectedSurfaceOnlyCheckBox->isChecked();
    // The theme runs only when it or its scope differs from the driver's style, so moving the
    // opacity slider, for instance, does not apply it to the surfaces again.
    if ((theme != s.colorTheme || selectedOnly != s.colorThemeSelectedOnly) && any)
        GraphColorThemes::apply(s.surfaceStyles, theme, selectedOnly, selected);
    s.colorTheme = theme;
    s.colorThemeSelectedOnly = selectedOnly;

    // Saved first: the driver reads both stores back inside setStyle.
    cachedSettings.showLegend = s.showLegend;
    // The legend flag lives in two stores, these settings and the "plots/surface" group, so both
    // are written before the style is set.
    settingsManager.save(cachedSettings);
    saveSurfacePreferences(s);
    surfaceDriver->setStyle(s);
}

// Changes visibility and size of the one overlay chosen in the combo box. Unlike
// applyStyleControls, it writes no preferences itself.
void GraphSurfacePanel::applyOverlayControls()
{
    if (updating || !surfaceDriver || ui->overlaySeriesComboBox->currentIndex() < 0)
        return;
    // The item data, not the row, is the index into pointStyles. Data that is missing converts to
    // 0, and the range test below stops an index left over from a longer list.
    const int i = ui->overlaySeriesComboBox->currentData().toInt();
    GraphPlotStyle s = surfaceDriver->currentStyle();
    if (i < 0 || i >= s.pointStyles.size())
        return;
    s.pointStyles[i].visible = ui->overlayVisibleCheckBox->isChecked();
    s.pointStyles[i].size = ui->overlaySizeDoubleSpinBox->value();
    surfaceDriver->setStyle(s);
}

void GraphSurfacePanel::applySelectedField()
{
    if (updating || !surfaceDriver || ui->resultSetComboBox->currentIndex() < 0)
        return;
    GraphPlotStyle s = surfaceDriver->currentStyle();
    const int index = ui->resultSetComboBox->currentIndex();
    // Rows of the combo box are taken as positions in surfaceStyles. A row beyond the list changes
    // no style, though its text still goes into the label field.
    if (index < s.surfaceStyles.size()) {
        s.selectedSurface = index;
        surfaceDriver->setStyle(s);
        // The style controls must show the newly selected surface before the next edit, because
        // applyStyleControls writes whatever they show into the selected surface.
        refreshStyleControls();
    }
    ui->surfaceLabelLineEdit->setText(ui->resultSetComboBox->currentText());
}

void GraphSurfacePanel::applyCameraPreset()
{
    if (updating || !surfaceDriver)
        return;
    GraphSurfaceDriver *d = surfaceDriver;
    // Presets are matched by their translated text, so the entries must carry the same tr()
    // strings as the branches. A text that matches none, an empty one included, resets the camera.
    const QString preset = ui->cameraPresetComboBox->currentText();
    if (preset == tr("Directly above")) {
        d->cameraTop();
        d->setCameraHorizontalRotation(0);
        d->setCameraVerticalRotation(90);
    } else if (preset == tr("Left")) {
        // Left and Right share cameraSide and differ only in the horizontal angle, so the angle
        // has to be set after that call.
        d->cameraSide();
        d->setCameraHorizontalRotation(-90);
    } else if (preset == tr("Right")) {
        d->cameraSide();
        d->setCameraHorizontalRotation(90);
    } else if (preset == tr("Front")) {
        d->cameraFront();
        d->setCameraHorizontalRotation(0);
    } else if (preset == tr("Front high")) {
        d->cameraIsometric();
        d->setCameraHorizontalRotation(45);
        d->setCameraVerticalRotation(45);
    } else if (preset == tr("Behind")) {
        d->cameraFront();
        d->setCameraHorizontalRotation(180);
    } else {
        d->cameraReset();
    }
}

void GraphSurfacePanel::applyViewControls()
{
    if (updating || !surfaceDriver)
        return;
    GraphPlotStyle s = surfaceDriver->currentStyle();
    // Only row 1 gives 1; any other row, also -1 for no choice, falls back to 0.
    s.projection = ui->projectionComboBox->currentIndex() == 1 ? 1 : 0;
    s.zoom = ui->zoomSlider->value();
    s.horizontalRotation = ui->horizontalRotationSlider->value();
    s.verticalRotation = ui->verticalRotationSlider->value();
    s.backgroundVisible = ui->backgroundCheckBox->isChecked();
    s.shadowQuality = ui->shadowQualityComboBox->currentIndex();
    // Item selection is written on each change of the view, whatever mode the style held before.
    s.selectionMode = GraphSelectionItem;
    saveSurfacePreferences(s);
    surfaceDriver->setStyle(s);
    // The camera needs its own calls: GraphSurfaceWidget::applyStyle reads neither the zoom nor
    // the rotations of a style, so the widget does not turn the view for them.
    surfaceDriver->setCameraZoom(ui->zoomSlider->value());
    surfaceDriver->setCameraHorizontalRotation(ui->horizontalRotationSlider->value());
    surfaceDriver->setCameraVerticalRotation(ui->verticalRotationSlider->value());
}

// Sends the whole slice state at once. There is no test of updating here, so code that fills these
// controls must block their signals itself, as the slice methods below do.
void GraphSurfacePanel::applySlicePlaneControls()
{
    if (!surfaceDriver)
        return;
    const bool enabled = ui->slicePlaneEnabledCheckBox->isChecked();
    ui->slicePlaneViewCheckBox->setEnabled(enabled);
    // The plane view does not stay ticked without a plane. With the signals blocked, the box's own
    // handler does not run and the driver is told once, directly.
    if (!enabled && ui->slicePlaneViewCheckBox->isChecked()) {
        const QSignalBlocker blocker(ui->slicePlaneViewCheckBox);
        ui->slicePlaneViewCheckBox->setChecked(false);
        surfaceDriver->setPlaneViewVisible(false);
    }
    surfaceDriver->setSlicePlaneOpacity(ui->slicePlaneOpacitySlider->value() / 100.0);
    surfaceDriver->setSlicePlane(enabled, ui->slicePlaneAxisComboBox->currentIndex(),
                                 ui->slicePlanePositionSpinBox->value());
}

// Turns a slider step into a position by linear interpolation: with a range of 2 to 10, a slider
// maximum of 100 and step 25, the position is 2 + 8 * 25 / 100 = 4. Steps are counted from 0, so
// the slider's minimum has to be 0.
void GraphSurfacePanel::updateSlicePositionFromSlider(int value)
{
    QDoubleSpinBox *spin = ui->slicePlanePositionSpinBox;
    const double lo = spin->minimum(), hi = spin->maximum();
    const int m = ui->slicePlanePositionSlider->maximum();
    if (lo >= hi || m < 1)
        return;
    {
        // Without the blocker valueChanged would run the spin box handler, which sets the slider
        // while it is being dragged and sends the plane a second time.
        const QSignalBlocker blocker(spin);
        spin->setValue(lo + (hi - lo) * value / m);
    }
    applySlicePlaneControls();
}

void GraphSurfacePanel::updateSliceSliderFromPosition()
{
    QDoubleSpinBox *spin = ui->slicePlanePositionSpinBox;
    QSlider *slider = ui->slicePlanePositionSlider;
    const double lo = spin->minimum(), hi = spin->maximum();
    if (!surfaceDriver || !slider->isEnabled() || hi - lo <= 0)
        return;
    // The inverse of the slider mapping: position 5 in a range of 2 to 10 gives 0.375, and a
    // slider maximum of 100 turns that into 37.5, rounded to 38. The spin box keeps its exact 5.
    const double t = std::clamp((spin->value() - lo) / (hi - lo), 0.0, 1.0);
    const QSignalBlocker blocker(slider);
    slider->setValue(int(std::round(slider->maximum() * t)));
}

// Fits the position controls to the extent of the chosen axis: row 1 takes x, row 2 takes y, any
// other row the value range. It sets controls only; the plane follows when the caller goes on to
// applySlicePlaneControls.
void GraphSurfacePanel::updateSlicePositionRange(bool reset)
{
    if (!surfaceDriver)
        return;
    const GraphPlotFrame &frame = surfaceDriver->currentFrame();
    const GraphPlotData &plot = surfaceDriver->currentData();
    const SliceRanges r = GraphSliceMath::ranges(frame, plot);
    double a = r.vMin, b = r.vMax;
    switch (ui->slicePlaneAxisComboBox->currentIndex()) {
    case 1:
        a = r.xMin;
        b = r.xMax;
        break;
    case 2:
        a = r.yMin;
        b = r.yMax;
        break;
    default:
        break;
    }
    const double lo = std::min(a, b), hi = std::max(a, b);
    QDoubleSpinBox *spin = ui->slicePlanePositionSpinBox;
    // An extent that is zero, infinite or NaN offers no position to choose, so both controls are
    // disabled and keep their old values.
    if (!(std::isfinite(lo) && std::isfinite(hi) && lo < hi)) {
        ui->slicePlanePositionSlider->setEnabled(false);
        spin->setEnabled(false);
        return;
    }
    // Enabled before the slider is set at the end, because updateSliceSliderFromPosition returns
    // early for a disabled slider.
    ui->slicePlanePositionSlider->setEnabled(true);
    spin->setEnabled(true);
    {
        const QSignalBlocker blocker(spin);
        // Read before the decimals and range change, since the spin box rounds and clamps its
        // value to them, which would hide that the old position lay outside.
        const double p = spin->value();
        // Enough decimals for a hundredth of the extent (molalities span 1e-6 and less).
        spin->setDecimals(std::clamp(int(std::ceil(-std::log10((hi - lo) / 1000.0))), 6, 15));
        // The decimals come before the range because the spin box rounds its limits to them. For
        // an extent of 2e-6, -log10(2e-9) is about 8.7, which gives 9 decimals for a step of 2e-8;
        // an extent of 50 gives 2, raised to 6.
        spin->setRange(lo, hi);
        spin->setSingleStep((hi - lo) / 100.0);
        // With a range of 0 to 10, an old position of 25 becomes 5 when reset is true and 10 when
        // it is false; 7 stays 7 either way.
        spin->setValue((reset && (p < lo || p > hi)) ? (lo + hi) / 2.0 : std::clamp(p, lo, hi));
    }
    updateSliceSliderFromPosition();
}

void GraphSurfacePanel::exportPlot()
{
    if (!surfaceDriver || ui->exportFormatComboBox->currentIndex() < 0)
        return;
    // The row number is cast to the format, so the entries must stand in the order of the enum.
    const ExportFormat format = ExportFormat(ui->exportFormatComboBox->currentIndex());
    bool ok = false;
    double scale = ui->imageScaleLineEdit->text().toDouble(&ok);
    // Written as a negated comparison so that NaN is refused together with zero and negative
    // numbers; these and unreadable text export at scale 1.
    if (!ok || !(scale > 0))
        scale = 1.0;
    surfaceDriver->exportPlot(format, scale, ui->transparentPngCheckBox->isChecked());
}

// Stores what the driver holds, not what the controls show. The fields are those that
// applyFrameControls saves, so a preference added to one method belongs in the other too.
void GraphSurfacePanel::saveFramePreferences()
{
    if (!surfaceDriver)
        return;
    const GraphPlotFrame &f = surfaceDriver->currentFrame();
    cachedSettings.titlePointSize = f.titleFontSize;
    cachedSettings.subtitlePointSize = f.subtitleFontSize;
    cachedSettings.axisLabelPointSize = f.axisLabelFontSize;
    cachedSettings.tickLabelPointSize = f.tickLabelFontSize;
    cachedSettings.legendPointSize = f.legendFontSize;
    cachedSettings.showGrid = f.showGrid;
    // The x axis stands for all three, as applyFrameControls gives them one common range mode.
    cachedSettings.rangeMode = f.xAxis.autoRange ? 0 : 2;
    settingsManager.save(cachedSettings);
}

void GraphSurfacePanel::saveStylePreferences()
{
    if (!surfaceDriver)
        return;
    cachedSettings.showLegend = surfaceDriver->currentStyle().showLegend;
    settingsManager.save(cachedSettings);
    saveSurfacePreferences(surfaceDriver->currentStyle());
}
