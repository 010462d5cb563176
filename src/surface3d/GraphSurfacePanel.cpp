/*
 * Keeps a form of plot controls in step with the driver that draws the surface. The constructor
 * prepares the widgets, creates the driver, loads the stored preferences into it, connects the
 * controls and then fills them. The refresh methods copy the driver's data, frame and style into
 * the widgets. They share the updating flag: each returns at once while it is set and holds it
 * while filling, so one that calls another must clear it first. Wheel turns over unfocused
 * controls are sent on to the surrounding scroll area.
 */
#include "GraphSurfacePanel.h"

#include "GraphPlotUI.h"
#include "GraphSurfaceDriver.h"
#include "ui_GraphSurfacePanel.h"

#include <QAbstractScrollArea>
#include <QCloseEvent>
#include <QDebug>
#include <QDoubleValidator>
#include <QLocale>
#include <QSettings>
#include <QSignalBlocker>
#include <QTabBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// The first overlay that belongs to the surface style at position, when it has a point style.
int attachedOverlay(const GraphPlotData &plot, const GraphPlotStyle &style, int position)
{
    // The first match decides: if that overlay has no point style yet, the result is -1 and later
    // overlays are not tried. A result of 0 or more is thus a valid index into pointStyles.
    for (qsizetype i = 0; i < plot.overlays.size(); ++i)
        if (plot.overlays[i].surfaceIndex == position)
            return i < style.pointStyles.size() ? int(i) : -1;
    return -1;
}

} // namespace

GraphSurfacePanel::GraphSurfacePanel(QWidget *parent) : QWidget(parent), ui(new Ui_GraphSurfacePanel)
{
    ui->setupUi(this);
    PlotUiMetrics::applyStandardControlHeights(this);
    GraphPlotUI::normalizeControls(this, 24);
    // Its text runs over two lines, which a 24-pixel box cuts off.
    ui->selectedSurfaceOnlyCheckBox->setFixedHeight(
        std::max(24, ui->selectedSurfaceOnlyCheckBox->sizeHint().height()));

    // Controls take focus by tab and click only, so a wheel turn scrolls the page instead.
    QList<QWidget *> watched;
    // The list is taken before the driver exists, so the driver's own widgets are not watched and
    // keep their wheel handling.
    for (QWidget *w : findChildren<QWidget *>())
        if (qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QComboBox *>(w) ||
            qobject_cast<QSlider *>(w) || qobject_cast<QLineEdit *>(w))
            watched.append(w);
    for (QWidget *w : std::as_const(watched)) {
        w->setFocusPolicy(Qt::StrongFocus);
        w->installEventFilter(this);
    }

    // Scientific notation must be accepted because refreshFrameControls writes the limits in 'g'
    // format, which turns very small or large values into exponent form. Each validator is owned
    // by its line edit.
    for (QLineEdit *edit : {ui->xMinLineEdit, ui->xMaxLineEdit, ui->yMinLineEdit, ui->yMaxLineEdit,
                            ui->zMaxLineEdit, ui->zMinLineEdit}) {
        auto *v = new QDoubleValidator(edit);
        v->setNotation(QDoubleValidator::ScientificNotation);
        edit->setValidator(v);
    }

    surfaceDriver = new GraphSurfaceDriver(this);
    ui->plotHostLayout->addWidget(surfaceDriver);
    ui->plotPlaceholderLabel->hide();

    ui->slicePlanePositionSpinBox->setReadOnly(false);
    // Without keyboard tracking the box reports a typed position once it is finished, not after
    // each digit.
    ui->slicePlanePositionSpinBox->setKeyboardTracking(false);
    ui->slicePlanePositionSpinBox->setFocusPolicy(Qt::StrongFocus);

    // Wide enough for all four tab titles: without scroll buttons the last one is cut off.
    ui->controlTabWidget->tabBar()->ensurePolished();
    ui->controlTabWidget->setMinimumWidth(
        std::max(ui->controlTabWidget->minimumWidth(), ui->controlTabWidget->tabBar()->sizeHint().width() + 4));
    // Extra width goes to the plot when the window grows, while the control tabs keep theirs; the
    // sizes below only set the starting split.
    ui->mainSplitter->setStretchFactor(0, 1);
    ui->mainSplitter->setStretchFactor(1, 0);
    ui->mainSplitter->setSizes({900, 260});

    ui->surfaceLabelLineEdit->setReadOnly(true);
    ui->dataModeComboBox->setEnabled(false);
    ui->exportFormatComboBox->setEnabled(true);
    ui->exportPushButton->setEnabled(true);

    // What the 3-D library cannot do: the value stays in the style and the settings, unused.
    const QString oneFont = tr("The 3-D graph draws axis titles and tick labels in one font: its size is "
                               "the Tick Marks size.");
    // The casts give the list one element type, since a spin box and a label would not deduce to a
    // common one.
    for (QWidget *w : {static_cast<QWidget *>(ui->axisLabelFontSizeSpinBox), static_cast<QWidget *>(ui->axisLabelFontSizeLabel)}) {
        w->setEnabled(false);
        w->setToolTip(oneFont);
    }

    // The limits match the clamp in GraphSurfaceDriver::exportSize, so an accepted factor is used
    // as typed.
    auto *scale = new QDoubleValidator(0.25, 8.0, 2, ui->imageScaleLineEdit);
    scale->setNotation(QDoubleValidator::StandardNotation);
    ui->imageScaleLineEdit->setValidator(scale);

    ui->transparentPngCheckBox->setChecked(true);
    // The box is usable only while the first export format is chosen.
    ui->transparentPngCheckBox->setEnabled(ui->exportFormatComboBox->currentIndex() == 0);

    // The order matters: loading needs the driver and returns without it, and it comes before
    // connecting so that the controls' handlers play no part in it. The refreshes come last and
    // show what was loaded.
    loadPersistentSettings();
    connectControls();
    refreshDataControls();
    refreshFrameControls();
    refreshStyleControls();
}

GraphSurfacePanel::~GraphSurfacePanel()
{
    // The driver is a child widget, so it is still alive here and goes only when the base
    // destructor deletes the children. The form object is no widget and has to be deleted by hand.
    if (surfaceDriver)
        surfaceDriver->setPlaneViewVisible(false);
    delete ui;
}

// Closes the plane view and announces the wish to close; hiding or removing the panel is left to
// whoever receives the signal.
void GraphSurfacePanel::closePanel()
{
    if (surfaceDriver)
        surfaceDriver->setPlaneViewVisible(false);
    emit signal_close_panel();
}

void GraphSurfacePanel::closeEvent(QCloseEvent *event)
{
    qDebug() << "GraphSurfacePanel::closeEvent";
    if (surfaceDriver)
        surfaceDriver->setPlaneViewVisible(false);
    QWidget::closeEvent(event);
}

// Also reached when a parent hides the panel without closing it, so the plane view does not stay
// open on its own.
void GraphSurfacePanel::hideEvent(QHideEvent *event)
{
    if (surfaceDriver)
        surfaceDriver->setPlaneViewVisible(false);
    QWidget::hideEvent(event);
}

// Lays the stored preferences over the driver's present frame and style. Both start as copies of
// the current ones, so fields that are not stored, such as titles and axis limits, survive.
void GraphSurfacePanel::loadPersistentSettings()
{
    if (!surfaceDriver)
        return;
    cachedSettings = settingsManager.load();

    GraphPlotFrame frame = surfaceDriver->currentFrame();
    frame.titleFontSize = cachedSettings.titlePointSize;
    frame.subtitleFontSize = cachedSettings.subtitlePointSize;
    frame.axisLabelFontSize = cachedSettings.axisLabelPointSize;
    frame.tickLabelFontSize = cachedSettings.tickLabelPointSize;
    frame.legendFontSize = cachedSettings.legendPointSize;
    frame.showGrid = cachedSettings.showGrid;
    // One stored mode serves all three axes: 2 turns automatic ranges off, and every other value
    // turns them on.
    const bool automatic = cachedSettings.rangeMode != 2;
    frame.xAxis.autoRange = frame.yAxis.autoRange = frame.zAxis.autoRange = automatic;
    surfaceDriver->setFrame(frame);

    GraphPlotStyle style = surfaceDriver->currentStyle();
    style.showLegend = cachedSettings.showLegend;
    QSettings s(QStringLiteral("Corvane"), QStringLiteral("Tovu"));
    s.beginGroup(QStringLiteral("plots/surface"));
    // The current style value is the default for each key, so a setting that was never saved
    // changes nothing.
    style.colorTheme = s.value("colorTheme", style.colorTheme).toInt();
    style.colorThemeSelectedOnly = s.value("colorThemeSelectedOnly", style.colorThemeSelectedOnly).toBool();
    style.projection = s.value("projection", style.projection).toInt();
    style.backgroundVisible = s.value("backgroundVisible", style.backgroundVisible).toBool();
    style.shadowQuality = s.value("shadowQuality", style.shadowQuality).toInt();
    s.endGroup();
    // Set on every load and not read from the settings, so item selection replaces whatever mode
    // the style had.
    style.selectionMode = GraphSelectionItem;
    surfaceDriver->setStyle(style);
}

// Refills the surface and overlay lists from the driver, then brings the controls that depend on
// them up to date.
void GraphSurfacePanel::refreshDataControls()
{
    if (!surfaceDriver || updating)
        return;
    updating = true;
    const GraphPlotData &plot = surfaceDriver->currentData();
    const GraphPlotStyle &style = surfaceDriver->currentStyle();

    // Clearing and filling would send index changes for half-built lists, so signals stay off
    // until the selection is back.
    ui->resultSetComboBox->blockSignals(true);
    ui->resultSetComboBox->clear();
    for (qsizetype n = 0; n < style.surfaceStyles.size(); ++n) {
        const int k = style.surfaceStyles[n].surfaceIndex;
        const bool named = k >= 0 && k < plot.names.size() && !plot.names[k].trimmed().isEmpty();
        // The item data is the surface's index in the data, not its row. A style at row 0 with
        // surfaceIndex 2 shows names[2] and stores 2.
        ui->resultSetComboBox->addItem(named ? plot.names[k] : tr("Surface %1").arg(n + 1), k);
    }
    if (ui->resultSetComboBox->count() == 0) {
        ui->surfaceLabelLineEdit->clear();
    } else {
        // A selection left over from longer data is pulled into range: selectedSurface 5 with
        // three surfaces selects row 2.
        ui->resultSetComboBox->setCurrentIndex(
            std::clamp(style.selectedSurface, 0, ui->resultSetComboBox->count() - 1));
        ui->surfaceLabelLineEdit->setText(ui->resultSetComboBox->currentText());
    }

    {
        const QSignalBlocker blocker(ui->overlaySeriesComboBox);
        // The overlay is remembered by its index in the data, since its row can shift when the
        // list is rebuilt.
        const int remembered = ui->overlaySeriesComboBox->currentIndex() >= 0
                                   ? ui->overlaySeriesComboBox->currentData().toInt()
                                   : 0;
        ui->overlaySeriesComboBox->clear();
        for (qsizetype j = 0; j < plot.overlays.size(); ++j) {
            // Overlays attached to a surface are left out, so rows and overlay indexes differ.
            // With an attached overlay at 0 and free ones at 1 and 2, rows 0 and 1 store 1 and 2.
            if (plot.overlays[j].surfaceIndex != -1)
                continue;
            const QString name = plot.overlays[j].name.trimmed();
            ui->overlaySeriesComboBox->addItem(
                name.isEmpty() ? tr("Overlay %1").arg(ui->overlaySeriesComboBox->count() + 1) : name,
                int(j));
        }
        const int again = ui->overlaySeriesComboBox->findData(remembered);
        ui->overlaySeriesComboBox->setCurrentIndex(again >= 0 ? again
                                                   : ui->overlaySeriesComboBox->count() > 0 ? 0
                                                                                            : -1);
    }

    ui->dataModeComboBox->setCurrentIndex(plot.sourceSets.isEmpty() ? 0 : 1);
    ui->resultSetComboBox->blockSignals(false);
    // Cleared before the next two calls, which would return at once if the flag were still set.
    updating = false;
    refreshOverlayControls();
    // "Show points" depends on the data's overlays, and new data brings no style signal.
    refreshStyleControls();
}

// Shows the driver's frame in the controls. For axes on automatic range the limit boxes show the
// extent of the data; the frame itself is only read for this.
void GraphSurfacePanel::refreshFrameControls()
{
    if (!surfaceDriver || updating)
        return;
    updating = true;
    const GraphPlotFrame &frame = surfaceDriver->currentFrame();
    const GraphPlotData &plot = surfaceDriver->currentData();

    ui->titleLineEdit->setText(frame.title);
    ui->subtitleLineEdit->setText(frame.subtitle);
    ui->titleFontSizeSpinBox->setValue(frame.titleFontSize);
    ui->subtitleFontSizeSpinBox->setValue(frame.subtitleFontSize);
    ui->axisLabelFontSizeSpinBox->setValue(frame.axisLabelFontSize);
    ui->tickMarkFontSizeSpinBox->setValue(frame.tickLabelFontSize);
    ui->legendFontSizeSpinBox->setValue(frame.legendFontSize);
    ui->xAxisTitleLineEdit->setText(frame.xAxis.title);
    ui->yAxisTitleLineEdit->setText(frame.yAxis.title);
    ui->zAxisTitleLineEdit->setText(frame.zAxis.title);
    // One box stands for three axes and is checked only when all of them are automatic, so a mixed
    // frame leaves the limits editable.
    ui->autoRangeCheckBox->setChecked(frame.xAxis.autoRange && frame.yAxis.autoRange &&
                                      frame.zAxis.autoRange);

    // The frame's own limits are the starting values and remain when the axis is fixed or there is
    // no data. The same holds for y and z below.
    double x0 = frame.xAxis.min, x1 = frame.xAxis.max;
    if (frame.xAxis.autoRange && !plot.x.isEmpty()) {
        x0 = *std::min_element(plot.x.cbegin(), plot.x.cend());
        x1 = *std::max_element(plot.x.cbegin(), plot.x.cend());
    }
    double y0 = frame.yAxis.min, y1 = frame.yAxis.max;
    if (frame.yAxis.autoRange && !plot.y.isEmpty()) {
        y0 = *std::min_element(plot.y.cbegin(), plot.y.cend());
        y1 = *std::max_element(plot.y.cbegin(), plot.y.cend());
    }
    double z0 = frame.zAxis.min, z1 = frame.zAxis.max;
    if (frame.zAxis.autoRange && plot.nx > 1 && plot.ny > 1 && plot.x.size() == plot.nx &&
        plot.y.size() == plot.ny && !plot.z.isEmpty()) {
        bool any = false;
        for (const QList<double> &z : plot.z) {
            // Surfaces that do not match the grid are skipped. The product is taken in qsizetype
            // because nx * ny could overflow an int.
            if (z.size() != qsizetype(plot.nx) * plot.ny)
                continue;
            for (double v : z) {
                if (!std::isfinite(v))
                    continue;
                // The first finite value sets both limits and later ones widen them: NaN, 3, -1
                // gives -1 to 3. Without a finite value the frame's limits stay.
                z0 = any ? std::min(z0, v) : v;
                z1 = any ? std::max(z1, v) : v;
                any = true;
            }
        }
    }
    // The default locale is also the one the validators use, so a decimal comma written here is
    // accepted when the text is read or edited.
    const QLocale locale;
    const auto text = [&locale](double v) { return locale.toString(v, 'g', 15); };
    ui->xMinLineEdit->setText(text(x0));
    ui->xMaxLineEdit->setText(text(x1));
    ui->yMinLineEdit->setText(text(y0));
    ui->yMaxLineEdit->setText(text(y1));
    ui->zMinLineEdit->setText(text(z0));
    ui->zMaxLineEdit->setText(text(z1));

    ui->axisLabelsCheckBox->setChecked(frame.xAxis.labelsVisible && frame.yAxis.labelsVisible &&
                                       frame.zAxis.labelsVisible);
    ui->gridCheckBox->setChecked(frame.showGrid);
    ui->xGridDivisionsSpinBox->setValue(std::max(1, frame.xAxis.segments));
    ui->yGridDivisionsSpinBox->setValue(std::max(1, frame.yAxis.segments));
    ui->zGridDivisionsSpinBox->setValue(std::max(1, frame.zAxis.segments));

    // Reads the automatic range box, so it has to come after that box has been set.
    updateRangeControlState();
    updateSlicePositionRange(false);
    applySlicePlaneControls();
    updating = false;
}

void GraphSurfacePanel::refreshStyleControls()
{
    if (!surfaceDriver || updating)
        return;
    updating = true;
    const GraphPlotStyle &style = surfaceDriver->currentStyle();
    const GraphPlotData &plot = surfaceDriver->currentData();
    const bool any = !style.surfaceStyles.isEmpty();
    // The selection is clamped for display only; -1 stands for no surfaces and also switches off
    // "Show points".
    const int selected = any ? std::clamp(style.selectedSurface, 0, int(style.surfaceStyles.size()) - 1) : -1;

    const int overlay = any ? attachedOverlay(plot, style, selected) : -1;
    ui->showDataPointsCheckBox->setEnabled(overlay >= 0);
    // The overlay test must come first, since it keeps -1 from being used as an index.
    ui->showDataPointsCheckBox->setChecked(overlay >= 0 && style.pointStyles[overlay].visible);

    // Without a surface these controls keep their last values, as there is nothing to show in
    // them.
    if (any) {
        const GraphSurfaceSeriesStyle &s = style.surfaceStyles[selected];
        ui->surfaceVisibleCheckBox->setChecked(s.visible);
        ui->drawModeComboBox->setCurrentIndex(s.drawMode);
        // Truncated percent; the nudge keeps a slider value v, stored as v / 100, at v.
        ui->opacitySlider->setValue(int(graphOpacity(s.opacity) * 100 + 1e-9));
        ui->colorModeComboBox->setCurrentIndex(s.colorMode);
    }
    ui->showLegendCheckBox->setChecked(style.showLegend);
    // Any projection other than 1 shows as the first entry.
    ui->projectionComboBox->setCurrentIndex(style.projection == 1 ? 1 : 0);
    // The sliders hold whole numbers within their limits, so the fraction is dropped: a zoom of
    // 123.7 shows as 123. The style keeps the exact value.
    ui->zoomSlider->setValue(int(std::clamp(style.zoom, 10.0, 500.0)));
    ui->horizontalRotationSlider->setValue(int(std::clamp(style.horizontalRotation, -180.0, 180.0)));
    ui->verticalRotationSlider->setValue(int(std::clamp(style.verticalRotation, -90.0, 90.0)));
    ui->backgroundCheckBox->setChecked(style.backgroundVisible);
    ui->shadowQualityComboBox->setCurrentIndex(style.shadowQuality);
    ui->themeComboBox->setCurrentIndex(style.colorTheme);
    ui->selectedSurfaceOnlyCheckBox->setChecked(style.colorThemeSelectedOnly);
    updating = false;
}

void GraphSurfacePanel::refreshOverlayControls()
{
    if (!surfaceDriver || updating)
        return;
    updating = true;
    const GraphPlotStyle &style = surfaceDriver->currentStyle();
    const int i = ui->overlaySeriesComboBox->currentIndex() >= 0
                      ? ui->overlaySeriesComboBox->currentData().toInt()
                      : -1;
    // The item data serves as an index into pointStyles, which may be shorter than the overlay
    // list. Such an overlay leaves the controls disabled and the visibility box unchecked, while
    // the size box keeps its last number.
    const bool valid = ui->overlaySeriesComboBox->currentIndex() >= 0 && i >= 0 &&
                       i < style.pointStyles.size();
    ui->overlayVisibleCheckBox->setEnabled(valid);
    ui->overlaySizeDoubleSpinBox->setEnabled(valid);
    if (valid) {
        ui->overlayVisibleCheckBox->setChecked(style.pointStyles[i].visible);
        ui->overlaySizeDoubleSpinBox->setValue(style.pointStyles[i].size);
    } else {
        ui->overlayVisibleCheckBox->setChecked(false);
    }
    updating = false;
}

void GraphSurfacePanel::refreshAllControls()
{
    refreshDataControls();
    refreshFrameControls();
    refreshStyleControls();
}

void GraphSurfacePanel::updateRangeControlState()
{
    const bool editable = !ui->autoRangeCheckBox->isChecked();
    for (QLineEdit *edit : {ui->xMinLineEdit, ui->xMaxLineEdit, ui->yMinLineEdit, ui->yMaxLineEdit,
                            ui->zMinLineEdit, ui->zMaxLineEdit})
        edit->setEnabled(editable);
}

// Installed on the spin boxes, combo boxes, sliders and line edits. Only a wheel turn over one
// without focus is redirected; all other events take the normal path.
bool GraphSurfacePanel::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (event->type() == QEvent::Wheel && widget && !widget->hasFocus()) {
        // Pass the turn to the page around the control instead.
        auto *wheel = static_cast<QWheelEvent *>(event);
        // Climbs to the nearest scroll area and stops there, so outer areas do not get the turn
        // from this loop.
        for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
            auto *area = qobject_cast<QAbstractScrollArea *>(up);
            if (!area)
                continue;
            if (QWidget *port = area->viewport()) {
                const QPoint global = wheel->globalPosition().toPoint();
                // The event needs a position in the viewport's coordinates, so the global point is
                // mapped anew; everything else is carried over. Sending is synchronous, so an
                // event on the stack is enough.
                QWheelEvent moved(port->mapFromGlobal(global), wheel->globalPosition(),
                                  wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                                  wheel->modifiers(), wheel->phase(), wheel->inverted(),
                                  wheel->source(), wheel->pointingDevice());
                QCoreApplication::sendEvent(port, &moved);
            }
            break;
        }
        // Consumed even when no scroll area was found, so the control's value does not change
        // under a passing wheel.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
