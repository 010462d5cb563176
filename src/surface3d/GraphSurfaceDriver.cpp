/*
 * Builds the plot's widget tree once, then pushes three stored records (data, frame and style)
 * into the engine, labels, legend and tables. setFrame and setStyle first merge stored preferences
 * into what they receive, so the records a caller reads back can differ from those it passed in.
 * The renderer is looked up inside the engine on demand, and slice calls go straight to it. The
 * plane view is a separate window owned by the driver's top-level window; it is fed by slice
 * changes and by the renderer's contour signal, and its pointer is cleared on every path that
 * closes it here.
 */
#include "GraphSurfaceDriver.h"

#include "ExportManager.h"
#include "GraphColorThemes.h"
#include "GraphPlotEngine.h"
#include "GraphPlotLegend.h"
#include "GraphSliceMath.h"
#include "GraphSlicePlaneView.h"
#include "GraphSurfaceWidget.h"
#include "charts2d/PlotSettingsManager.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Hands the new table back through the reference parameter, so the caller's member is set by the
// time this returns. The table belongs to the page and the page to the tabs, so neither needs
// deleting by hand.
QWidget *tabPage(QTabWidget *tabs, QTableWidget *&table, const QString &title)
{
    auto *page = new QWidget(tabs);
    auto *box = new QVBoxLayout(page);
    box->setContentsMargins(2, 2, 2, 2);
    box->setSpacing(0);
    table = new QTableWidget(page);
    box->addWidget(table);
    tabs->addTab(page, title);
    return page;
}

} // namespace

// The order matters at the end: tables and legend must exist before the connections and the first
// refreshes, which then run on empty records and bring the labels and the info region into their
// empty state.
GraphSurfaceDriver::GraphSurfaceDriver(QWidget *parent) : QWidget(parent)
{
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(6);
    content = new QWidget(this);
    outer->addWidget(content, 1);
    auto *contentBox = new QVBoxLayout(content);
    contentBox->setContentsMargins(0, 0, 0, 0);
    contentBox->setSpacing(4);

    auto *plotArea = new QWidget(content);
    plotArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *plotBox = new QVBoxLayout(plotArea);
    plotBox->setContentsMargins(0, 0, 0, 0);
    plotBox->setSpacing(2);
    title = new QLabel(plotArea);
    title->setAlignment(Qt::AlignCenter);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    subtitle = new QLabel(plotArea);
    subtitle->setAlignment(Qt::AlignCenter);
    auto *plotHost = new QWidget(plotArea);
    plotHost->setMinimumSize(0, 0);
    // A vertical policy of Ignored with a zero minimum lets the plot shrink below the engine's
    // size hint, so a low window takes height from the plot and not from the fixed region under
    // it.
    plotHost->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    auto *hostBox = new QVBoxLayout(plotHost);
    hostBox->setContentsMargins(0, 0, 0, 0);
    hostBox->setSpacing(0);
    plotEngine = new GraphPlotEngine(plotHost);
    plotEngine->setMinimumSize(0, 0);
    plotEngine->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    hostBox->addWidget(plotEngine);
    plotBox->addWidget(title, 0);
    plotBox->addWidget(subtitle, 0);
    plotBox->addWidget(plotHost, 1);

    infoRegion = new QWidget(content);
    infoRegion->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The fixed heights depend on each other: 200 less the 1 pixel top margin, 2 pixels of spacing
    // and 170 for the tabs leaves 27 for the legend. Change one and the others need adjusting.
    infoRegion->setFixedHeight(200);
    auto *infoBox = new QVBoxLayout(infoRegion);
    infoBox->setContentsMargins(0, 1, 0, 0);
    infoBox->setSpacing(2);
    plotLegend = new GraphPlotLegend(infoRegion);
    tabs = new QTabWidget(infoRegion);
    tabs->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    tabs->setFixedHeight(170);
    tabPage(tabs, seriesTab, tr("Series"));
    tabPage(tabs, dataTab, tr("Data"));
    infoBox->addWidget(plotLegend);
    infoBox->addWidget(tabs);

    contentBox->addWidget(plotArea, 1);
    contentBox->addWidget(infoRegion, 0);

    seriesTab->setColumnCount(3);
    seriesTab->setHorizontalHeaderLabels({tr("Variable"), tr("Visible"), tr("Type")});
    seriesTab->verticalHeader()->hide();
    seriesTab->setSelectionBehavior(QAbstractItemView::SelectRows);
    seriesTab->setSelectionMode(QAbstractItemView::SingleSelection);
    seriesTab->setEditTriggers(QAbstractItemView::NoEditTriggers);
    seriesTab->horizontalHeader()->setStretchLastSection(false);
    seriesTab->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    seriesTab->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    seriesTab->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);

    dataTab->setColumnCount(3);
    dataTab->setHorizontalHeaderLabels({tr("X"), tr("Y"), tr("Z")});
    dataTab->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    dataTab->verticalHeader()->hide();
    dataTab->setSelectionBehavior(QAbstractItemView::SelectRows);
    dataTab->setSelectionMode(QAbstractItemView::SingleSelection);
    dataTab->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // Qt emits itemChanged for changes made by code as well as by the user, so anything that fills
    // this table must reckon with onSeriesItemChanged being called.
    connect(seriesTab, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem *item) { onSeriesItemChanged(item->row(), item->column()); });
    // The data table follows the current row of the series table; the handler ignores the cell
    // numbers because refreshDataTable takes no arguments.
    connect(seriesTab, &QTableWidget::currentCellChanged, this,
            [this](int, int, int, int) { refreshDataTable(); });

    exporter = new ExportManager(this);
    refreshTitleLabels();
    refreshLegend();
    refreshSeriesTable();
    refreshDataTable();
    applyInfoRegionRule();
    plotEngine->setStyle(plotStyle);
}

GraphSurfaceDriver::~GraphSurfaceDriver()
{
    // The contour connection made in setPlaneViewVisible has the view as its context object while
    // its lambda captures this driver. Destroying the driver would therefore not end it, which is
    // why the destructor cuts it explicitly below.
    if (watchedWindow)
        watchedWindow->removeEventFilter(this);
    // The renderer goes down after us and reports its emptied contours on the way; a plane view
    // still waiting for deletion must not hear of it through us.
    if (GraphSurfaceWidget *r = renderer())
        disconnect(r, &GraphSurfaceWidget::sliceContoursChanged, nullptr, nullptr);
}

// Searches the engine's descendants on each call instead of caching, so a renderer that is
// replaced is picked up. The result is null while the engine holds none, and callers have to
// check.
GraphSurfaceWidget *GraphSurfaceDriver::renderer() const
{
    return plotEngine ? plotEngine->findChild<GraphSurfaceWidget *>() : nullptr;
}

void GraphSurfaceDriver::applyInfoRegionRule()
{
    // The legend lies inside the region: it counts only while the region is shown.
    const bool legendShown = !infoRegion->isHidden() && !plotLegend->isHidden();
    // isHidden() reads the widget's own flag, not whether its window is on screen, so the rule
    // also works before the first show. Once the region is hidden the legend no longer counts, and
    // only a row in the series table brings it back.
    infoRegion->setVisible(seriesTab->rowCount() > 0 || legendShown);
}

bool GraphSurfaceDriver::setData(const GraphPlotData &d)
{
    // Stored before the engine is asked, so after a refusal currentData() already returns the new
    // data while legend and tables still show the earlier state.
    plotData = d;
    if (!plotEngine || !plotEngine->setData(plotData))
        return false;
    // setFrame holds the frame back from the engine while there is no data. In the usual order of
    // frame, style, data this is where the engine first receives it.
    plotEngine->setFrame(plotFrame);
    refreshLegend();
    refreshSeriesTable();
    refreshDataTable();
    applyInfoRegionRule();
    emit dataChanged();
    emit frameChanged();
    return true;
}

void GraphSurfaceDriver::setFrame(const GraphPlotFrame &frame)
{
    // The preferences are loaded anew on each call, so a changed preference takes effect with the
    // next frame. The caller's own font sizes, grid flag and autoRange values are overwritten; all
    // three axes share one autoRange value, which is false only for range mode 2.
    plotFrame = frame;
    const PlotSettings s = PlotSettingsManager(QStringLiteral("surface")).load();
    plotFrame.titleFontSize = s.titlePointSize;
    plotFrame.subtitleFontSize = s.subtitlePointSize;
    plotFrame.axisLabelFontSize = s.axisLabelPointSize;
    plotFrame.tickLabelFontSize = s.tickLabelPointSize;
    plotFrame.legendFontSize = s.legendPointSize;
    plotFrame.showGrid = s.showGrid;
    const bool automatic = s.rangeMode != 2;
    plotFrame.xAxis.autoRange = automatic;
    plotFrame.yAxis.autoRange = automatic;
    plotFrame.zAxis.autoRange = automatic;

    // Until x, y and z all hold values the frame is only stored; setData passes it on later. The
    // labels and legend below are refreshed regardless.
    if (plotEngine && !plotData.x.isEmpty() && !plotData.y.isEmpty() && !plotData.z.isEmpty())
        plotEngine->setFrame(plotFrame);
    refreshTitleLabels();
    refreshLegend();
    if (view) {
        view->setAxisLabels(plotFrame.xAxis.title, plotFrame.yAxis.title);
        view->setGridDivisions(plotFrame.xAxis.segments, plotFrame.yAxis.segments);
    }
    emit frameChanged();
}

void GraphSurfaceDriver::setStyle(const GraphPlotStyle &style)
{
    plotStyle = style;
    plotStyle.showLegend = PlotSettingsManager(QStringLiteral("surface")).load().showLegend;

    QSettings s(QStringLiteral("Corvane"), QStringLiteral("Tovu"));
    s.beginGroup(QStringLiteral("plots/surface"));
    // The incoming value serves as the default here, so a key that was never stored leaves the
    // caller's choice in place.
    plotStyle.colorTheme = s.value("colorTheme", plotStyle.colorTheme).toInt();
    plotStyle.colorThemeSelectedOnly =
        s.value("colorThemeSelectedOnly", plotStyle.colorThemeSelectedOnly).toBool();
    plotStyle.projection = s.value("projection", plotStyle.projection).toInt();
    plotStyle.backgroundVisible = s.value("backgroundVisible", plotStyle.backgroundVisible).toBool();
    plotStyle.shadowQuality = s.value("shadowQuality", plotStyle.shadowQuality).toInt();
    plotStyle.selectionMode = GraphSelectionItem;
    // These three differ from the values above: a missing key falls back to 0, 1.0 and 0, not to
    // the caller's style. The loop then writes them to every surface, so per-surface draw mode,
    // opacity and colour mode do not survive setStyle.
    const int drawMode = s.value("series/drawMode", 0).toInt();
    const double opacity = graphOpacity(s.value("series/opacity", 1.0).toDouble());
    const int colorMode = s.value("series/colorMode", 0).toInt();
    s.endGroup();
    for (GraphSurfaceSeriesStyle &st : plotStyle.surfaceStyles) {
        st.drawMode = drawMode;
        st.opacity = opacity;
        st.colorMode = colorMode;
    }
    GraphColorThemes::apply(plotStyle.surfaceStyles, plotStyle.colorTheme,
                            plotStyle.colorThemeSelectedOnly, plotStyle.selectedSurface);

    if (plotEngine)
        plotEngine->setStyle(plotStyle);
    refreshLegend();
    refreshSeriesTable();
    refreshDataTable();
    applyInfoRegionRule();
    emit styleChanged();
    emit frameChanged();
}

void GraphSurfaceDriver::refreshTitleLabels()
{
    const auto show = [](QLabel *label, const QString &text, int size, int weight) {
        if (!label)
            return;
        label->setText(text);
        // Blank text, including spaces only, hides the label so that it takes no height from the
        // plot.
        label->setVisible(!text.trimmed().isEmpty());
        QFont f = label->font();
        f.setWeight(QFont::Weight(weight));
        // Keeps the size usable by QFont, which rejects sizes of zero or less: 0 becomes 6 and 100
        // becomes 72.
        f.setPointSize(std::clamp(size, 6, 72));
        label->setFont(f);
    };
    show(title, plotFrame.title, plotFrame.titleFontSize, 700);
    show(subtitle, plotFrame.subtitle, plotFrame.subtitleFontSize, 400);
}

// The visibility rule comes last because it reads the row count and legend state that the
// refreshes may change.
void GraphSurfaceDriver::refreshInfoRegion()
{
    refreshLegend();
    refreshSeriesTable();
    refreshDataTable();
    applyInfoRegionRule();
}

// Starts from the current style, so camera, theme and the other plot-wide settings stay and only
// the tag is new. Each new series then looks for a current style by name, next by position, and
// otherwise keeps its own. With current surfaces A, B and new ones B, A, C, the first two swap
// styles by name and C, having no third position to fall back on, keeps the new style.
GraphPlotStyle GraphSurfaceDriver::styleForReplot(const GraphPlotStyle &newStyle,
                                                  const GraphPlotData &newData) const
{
    // Without a current plot there is nothing to carry over. This check also guarantees at least
    // one surface style further down, where a clamp up to size minus one would be undefined for an
    // empty list.
    if (plotData.z.isEmpty() || plotStyle.surfaceStyles.isEmpty())
        return newStyle;
    GraphPlotStyle out = plotStyle;
    out.tag = newStyle.tag;

    const auto nameIn = [](const GraphPlotData &d, int k) {
        return (k >= 0 && k < d.names.size()) ? d.names[k].trimmed() : QString();
    };
    const QList<GraphSurfaceSeriesStyle> &current = plotStyle.surfaceStyles;
    // Marks styles already handed out, so each is used at most once. Two surfaces with the same
    // name thus receive two different current styles, in list order.
    QList<bool> taken(current.size(), false);
    QList<GraphSurfaceSeriesStyle> surfaces;
    for (qsizetype i = 0; i < newStyle.surfaceStyles.size(); ++i) {
        const GraphSurfaceSeriesStyle &e = newStyle.surfaceStyles[i];
        const QString name = nameIn(newData, e.surfaceIndex);
        qsizetype match = -1;
        if (!name.isEmpty())
            for (qsizetype j = 0; j < current.size() && match < 0; ++j)
                if (!taken[j] && nameIn(plotData, current[j].surfaceIndex) == name)
                    match = j;
        if (match < 0 && i < current.size() && !taken[i])
            match = i;
        if (match >= 0) {
            GraphSurfaceSeriesStyle copy = current[match];
            // The index must come from the new style, since it points into the names of the new
            // data; the copied one refers to the old data.
            copy.surfaceIndex = e.surfaceIndex;
            surfaces.append(copy);
            taken[match] = true;
        } else {
            surfaces.append(e);
        }
    }
    out.surfaceStyles = surfaces;

    // The selection follows its surface's name into the new plot.
    int selected = -1;
    const int cur = std::clamp(plotStyle.selectedSurface, 0, int(current.size()) - 1);
    const QString selectedName = nameIn(plotData, current[cur].surfaceIndex);
    if (!selectedName.isEmpty())
        for (qsizetype i = 0; i < newStyle.surfaceStyles.size() && selected < 0; ++i)
            if (nameIn(newData, newStyle.surfaceStyles[i].surfaceIndex) == selectedName)
                selected = int(i);
    // With no name match the old position is kept within the new list: position 2 with two new
    // surfaces becomes 1, and an empty list gives 0. The value is a position in the style list,
    // not a surfaceIndex.
    if (selected < 0)
        selected = surfaces.isEmpty() ? 0 : std::clamp(plotStyle.selectedSurface, 0, int(surfaces.size()) - 1);
    out.selectedSurface = selected;

    // Point styles follow the same two steps, but their names come from the overlay at the same
    // position, so no index needs rewriting. A style without an overlay has no name and is matched
    // by position alone.
    QList<bool> pointTaken(plotStyle.pointStyles.size(), false);
    QList<GraphPointSeriesStyle> points;
    for (qsizetype i = 0; i < newStyle.pointStyles.size(); ++i) {
        const QString name = i < newData.overlays.size() ? newData.overlays[i].name.trimmed() : QString();
        qsizetype match = -1;
        if (!name.isEmpty())
            for (qsizetype j = 0; j < plotData.overlays.size() && match < 0; ++j)
                if (j < plotStyle.pointStyles.size() && !pointTaken[j] &&
                    plotData.overlays[j].name.trimmed() == name)
                    match = j;
        if (match < 0 && i < plotStyle.pointStyles.size() && !pointTaken[i])
            match = i;
        if (match >= 0) {
            points.append(plotStyle.pointStyles[match]);
            pointTaken[match] = true;
        } else {
            points.append(newStyle.pointStyles[i]);
        }
    }
    out.pointStyles = points;
    return out;
}

// The camera presets only pass through to the engine: they leave the stored style untouched and
// emit no signal.
void GraphSurfaceDriver::cameraReset()
{
    if (plotEngine)
        plotEngine->cameraReset();
}

void GraphSurfaceDriver::cameraTop()
{
    if (plotEngine)
        plotEngine->cameraTop();
}

void GraphSurfaceDriver::cameraFront()
{
    if (plotEngine)
        plotEngine->cameraFront();
}

void GraphSurfaceDriver::cameraSide()
{
    if (plotEngine)
        plotEngine->cameraSide();
}

void GraphSurfaceDriver::cameraIsometric()
{
    if (plotEngine)
        plotEngine->cameraIsometric();
}

// The single-value setters from here on record the value even without an engine, forward just that
// value and emit styleChanged. They skip the preference merge and the legend and table refreshes
// of setStyle.
void GraphSurfaceDriver::setProjection(GraphProjectionMode mode)
{
    plotStyle.projection = mode;
    if (plotEngine)
        plotEngine->setProjection(mode);
    emit styleChanged();
}

void GraphSurfaceDriver::setCameraZoom(double zoom)
{
    plotStyle.zoom = zoom;
    if (plotEngine)
        plotEngine->setCameraZoom(zoom);
    emit styleChanged();
}

void GraphSurfaceDriver::setCameraHorizontalRotation(double degrees)
{
    plotStyle.horizontalRotation = degrees;
    if (plotEngine)
        plotEngine->setCameraHorizontalRotation(degrees);
    emit styleChanged();
}

void GraphSurfaceDriver::setCameraVerticalRotation(double degrees)
{
    plotStyle.verticalRotation = degrees;
    if (plotEngine)
        plotEngine->setCameraVerticalRotation(degrees);
    emit styleChanged();
}

// Nothing is written to the stored preferences, so the next setStyle replaces this with the stored
// value if there is one.
void GraphSurfaceDriver::setBackgroundVisible(bool visible)
{
    plotStyle.backgroundVisible = visible;
    if (plotEngine)
        plotEngine->setBackgroundVisible(visible);
    emit styleChanged();
}

void GraphSurfaceDriver::setShadowQuality(GraphShadowQuality quality)
{
    plotStyle.shadowQuality = quality;
    if (plotEngine)
        plotEngine->setShadowQuality(quality);
    emit styleChanged();
}

// The mode lasts until the next setStyle, which puts GraphSelectionItem back.
void GraphSurfaceDriver::setSelectionMode(GraphSelectionMode mode)
{
    plotStyle.selectionMode = mode;
    if (plotEngine)
        plotEngine->setSelectionMode(mode);
    emit styleChanged();
}

void GraphSurfaceDriver::setTheme(GraphThemePreset preset)
{
    plotStyle.themePreset = preset;
    if (plotEngine) {
        plotEngine->setTheme(preset);
        // The whole style follows the preset, so the stored style is what the engine receives
        // last.
        plotEngine->setStyle(plotStyle);
    }
    emit styleChanged();
}

void GraphSurfaceDriver::setSlicePlane(bool enabled, int sliceAxis, double slicePosition)
{
    if (!plotEngine)
        return;
    // Position and axis are kept before the renderer is looked up, so the getters report them even
    // when no renderer exists yet. The kept axis is limited to 0..2, so 5 is stored as 2; the
    // enabled flag is not kept.
    position = slicePosition;
    axis = std::clamp(sliceAxis, 0, 2);
    GraphSurfaceWidget *r = renderer();
    if (!r)
        return;
    // The renderer has to move the plane first, because the contours read below are its result.
    r->setSlicePlane(enabled, sliceAxis, slicePosition);
    if (view) {
        view->setContours(r->sliceContours());
        view->setSlicePosition(position);
        updatePlaneViewContext();
    }
}

void GraphSurfaceDriver::updatePlaneViewContext()
{
    if (!view)
        return;
    view->setLegendSeries(listedSeries(true), plotFrame.legendFontSize);

    // The plane lives in the same ranges as the slice through the surfaces.
    const SliceRanges r = GraphSliceMath::ranges(plotFrame, plotData);
    const double x0 = r.xMin, x1 = r.xMax;
    const double y0 = r.yMin, y1 = r.yMax;
    const double z0 = r.vMin, z1 = r.vMax;

    // In each case the slice axis label goes first: a new axis clears the label edits, and
    // setAxisLabels fills only empty ones. The other way round, the new titles would be wiped. The
    // sliced axis drops out and the other two span the drawing; for axis 1, y runs across and the
    // heights run up.
    switch (axis) {
    case 1:
        view->setSliceAxisLabel(QStringLiteral("X"));
        view->setAxisLabels(plotFrame.yAxis.title, plotFrame.zAxis.title);
        view->setGridDivisions(plotFrame.yAxis.segments, plotFrame.zAxis.segments);
        view->setBounds(y0, y1, z0, z1);
        break;
    case 2:
        view->setSliceAxisLabel(QStringLiteral("Y"));
        view->setAxisLabels(plotFrame.xAxis.title, plotFrame.zAxis.title);
        view->setGridDivisions(plotFrame.xAxis.segments, plotFrame.zAxis.segments);
        view->setBounds(x0, x1, z0, z1);
        break;
    default:
        view->setSliceAxisLabel(QStringLiteral("Z"));
        view->setAxisLabels(plotFrame.xAxis.title, plotFrame.yAxis.title);
        view->setGridDivisions(plotFrame.xAxis.segments, plotFrame.yAxis.segments);
        view->setBounds(x0, x1, y0, y1);
        break;
    }
}

// Goes to the renderer alone and is not remembered, so a call made before a renderer exists has no
// effect. setDisplayScaleFactors works the same way.
void GraphSurfaceDriver::setSlicePlaneOpacity(double opacity)
{
    if (GraphSurfaceWidget *r = plotEngine ? renderer() : nullptr)
        r->setSlicePlaneOpacity(opacity);
}

void GraphSurfaceDriver::setDisplayScaleFactors(double x, double y, double z)
{
    if (GraphSurfaceWidget *r = plotEngine ? renderer() : nullptr)
        r->setDisplayScaleFactors(x, y, z);
}

void GraphSurfaceDriver::setPlaneViewVisible(bool visible)
{
    if (!visible) {
        if (view) {
            view->close();
            // Deferred deletion keeps the view alive until control is back in the event loop, so
            // the request may come from one of its own handlers. The pointer is cleared at once,
            // so other methods treat the view as gone.
            view->deleteLater();
            view = nullptr;
        }
        if (watchedWindow) {
            watchedWindow->removeEventFilter(this);
            watchedWindow = nullptr;
        }
        return;
    }
    // Reached with a view already open, the call skips creation and only updates, shows and raises
    // it, so the connections are made once per view.
    if (!view) {
        QWidget *top = window();
        watchedWindow = top;
        if (top)
            top->installEventFilter(this);
        view = new GraphSlicePlaneView(top);
        // The view has a parent for ownership, and a child widget would be drawn inside it; the
        // window flag makes it a separate window.
        view->setWindowFlag(Qt::Window, true);
        connect(view, &QObject::destroyed, this, [this] { view = nullptr; });
        // The top window owns the view and takes it along when destroyed, so both pointers are
        // dropped here to keep them from dangling.
        if (top)
            connect(top, &QObject::destroyed, this, [this] {
                view = nullptr;
                watchedWindow = nullptr;
            });
        if (GraphSurfaceWidget *r = renderer()) {
            // With the view as context the connection ends when the view is deleted. The check
            // inside covers the time between closing and the deferred deletion.
            connect(r, &GraphSurfaceWidget::sliceContoursChanged, view, [this, r] {
                if (view) {
                    view->setContours(r->sliceContours());
                    view->setSlicePosition(position);
                }
            });
            // The signal reports later changes only, so the present contours are fetched once by
            // hand.
            view->setContours(r->sliceContours());
        }
    }
    updatePlaneViewContext();
    view->setSlicePosition(position);
    view->show();
    view->raise();
}

bool GraphSurfaceDriver::eventFilter(QObject *watched, QEvent *event)
{
    // Acts on the close event before the window handles it and lets it pass on, so the window
    // closes as usual.
    if (watched == watchedWindow && event->type() == QEvent::Close) {
        if (view) {
            view->close();
            view->deleteLater();
            view = nullptr;
        }
        // Qt allows a filter to be removed while it is running. Opening the view again installs a
        // fresh one on whatever window holds the driver by then.
        watchedWindow->removeEventFilter(this);
        watchedWindow = nullptr;
    }
    return QWidget::eventFilter(watched, event);
}
