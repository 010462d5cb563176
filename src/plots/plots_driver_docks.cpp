// The chart docks: one top-level dock window per chart panel.

#include "plots_driver.h"

#include "dock_placement.h"
#include "foundation/ui/screen_info.h"

#include "charts2d/RadarChartDriver.h"
#include "charts2d/ScatterPlotDriver.h"
#include "charts2d/StackedBarChartDriver.h"
#include "ui_plots_driver.h"

#include <QApplication>
#include <QDebug>
#include <QDockWidget>

// Sets currentType even when the request is refused, so the next Generate Plot is judged by the
// type asked for last. An accepted type gets a dock, a panel, a record in dockList and a pointer
// to the newest panel, which the plot_config methods feed. Both ways out enable the plot button
// again, which target_panel_open may have switched off.
void plots_driver::setup_chart_panel(plotType type)
{
    currentType = type;
    surface_link::provider *provider = surface_link::provider::current();
    // A surface counts as known only with a provider installed; the default branch of the switch
    // below relies on this when it calls provider->make_panel() without a test.
    const bool known = type == plot_radar || type == plot_scatter || type == plot_stackedBar
                       || (type == plot_surface && provider);
    if (!known) {
        if (type == plot_surface) {
            qDebug() << "PDC: no surface plots here";
            notice(no_surface_notice());
        }
        form->pushButton_plot->setEnabled(true);
        return;
    }

    auto *dock = new QDockWidget(this);
    dock->setFeatures(type == plot_surface ? QDockWidget::NoDockWidgetFeatures
                                           : QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    dock->setWindowTitle(QStringLiteral("dock no. ") + QString::number(countDocks));
    ++countDocks;

    one_dockPanel record;
    record.dockName = QStringLiteral("Dock no. ") + QString::number(countDocks);
    switch (type) {
    case plot_radar: {
        auto *panel = new RadarChartDriver(nullptr);
        connect(panel, &PlotPanelBase::signal_close_panel, this, &plots_driver::close_a_panel);
        lastRadarPanel = panel;
        record.radar = panel;
        record.panel = panel;
        dock->setWidget(panel);
        addDockWidget(Qt::RightDockWidgetArea, dock);
        break;
    }
    case plot_scatter: {
        dock->setFloating(true);
        auto *panel = new ScatterPlotDriver(nullptr);
        connect(panel, &PlotPanelBase::signal_close_panel, this, &plots_driver::close_a_panel);
        lastScatterPanel = panel;
        record.scatter = panel;
        record.panel = panel;
        dock->setWidget(panel);
        addDockWidget(Qt::RightDockWidgetArea, dock);
        break;
    }
    case plot_stackedBar: {
        dock->setFloating(true);
        auto *panel = new StackedBarChartDriver(nullptr);
        connect(panel, &PlotPanelBase::signal_close_panel, this, &plots_driver::close_a_panel);
        lastBarPanel = panel;
        record.bar = panel;
        record.panel = panel;
        dock->setWidget(panel);
        addDockWidget(Qt::RightDockWidgetArea, dock);
        break;
    }
    default: {
        dock->setFloating(true);
        const surface_link::provider::panel made = provider->make_panel();
        // The string form looks both names up at run time, so close_a_panel must stay declared as
        // a slot. A misspelt name would still compile and merely log a warning.
        connect(made.widget, SIGNAL(signal_close_panel()), this, SLOT(close_a_panel()));
        lastSurfacePanel = made.widget;
        lastSurfaceDriver = made.surfaceDriver;
        record.surface = made.surfaceDriver;
        record.panel = made.widget;
        dock->setWidget(made.widget);
        break;
    }
    }

    // Every chart dock is a window of its own, whatever its dock features say.
    dock->setParent(nullptr);
    lastDockWindow = dock;
    // The geometry is worked out before the record is appended, so dockList.size() there counts
    // the charts already listed: 0 for the first, 1 for the second.
    dock->setGeometry(chart_window_geometry(dock));
    dock->raise();
    // Changing the parent hides a widget, so the dock would stay invisible without this call.
    // Having no parent, it is not deleted with the main window either; remove_dock does that.
    dock->show();

    record.dock = dock;
    dockList.append(record);
    allDocks.append(dock);
    form->pushButton_plot->setEnabled(true);
}

QRect plots_driver::chart_window_geometry(const QWidget *dock) const
{
    const QSize minimum = dock->minimumSizeHint().expandedTo(QSize(480, 360));
    return dock_placement::place(screen_info::available_of(*this), frameGeometry(), QSize(1180, 720), minimum,
                                 screen_info::frame_of(*this), int(dockList.size()));
}

// The record leaves dockList first, so dock_listed denies the panel at once, although dock and
// panel live on until the event loop runs the deferred deletion. The index must be valid, since
// takeAt does not accept one out of range.
void plots_driver::remove_dock(int index)
{
    const one_dockPanel record = dockList.takeAt(index);
    removeDockWidget(record.dock);
    record.dock->hide();
    // The panel may be inside its own Close handler.
    record.dock->deleteLater();
}

void plots_driver::close_a_panel()
{
    // The panel that asked, not the focus: the focus may sit in another dock.
    const QObject *asking = sender();
    if (!asking)
        return;
    for (int k = int(dockList.size()) - 1; k >= 0; --k) {
        const one_dockPanel &d = dockList[k];
        // The sender may be the panel itself or a widget inside its dock. isWidgetType() has to
        // come before the static_cast, because a plain QObject must not be treated as a QWidget.
        if (d.panel == asking || (d.dock && asking->isWidgetType() && d.dock->isAncestorOf(static_cast<const QWidget *>(asking)))) {
            remove_dock(k);
            return;
        }
    }
}

void plots_driver::cleanupPlotWindows()
{
    // Counting down keeps the remaining indexes right while takeAt shrinks the list: three docks
    // go as 2, 1, 0.
    for (int k = int(dockList.size()) - 1; k >= 0; --k)
        remove_dock(k);
}

// The pointer leads into dockList, so it is good only until a dock is added or removed.
one_dockPanel *plots_driver::activeDock()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return nullptr;
    for (one_dockPanel &d : dockList) {
        if (d.dock && d.dock->isAncestorOf(focus))
            return &d;
    }
    return nullptr;
}

bool plots_driver::dock_listed(const QWidget *panel) const
{
    if (!panel)
        return false;
    for (const one_dockPanel &d : dockList) {
        if (d.panel == panel)
            return true;
    }
    return false;
}

QString plots_driver::no_surface_notice()
{
    // The program installs the surface provider only where OpenGL works.
    return tr("Three-dimensional surface plots need OpenGL, which this display does not provide.");
}

// Looks at the panel opened last for the current type, not at older ones: open two radar charts,
// close the second, and the answer is false although the first is still listed. A false answer
// also disables the plot button until setup_chart_panel runs again.
bool plots_driver::target_panel_open()
{
    bool open = true;
    switch (currentType) {
    case plot_radar: open = dock_listed(lastRadarPanel); break;
    case plot_scatter: open = dock_listed(lastScatterPanel); break;
    case plot_stackedBar: open = dock_listed(lastBarPanel); break;
    case plot_surface:
        if (!surface_link::provider::current()) {
            notice(no_surface_notice());
            form->pushButton_plot->setEnabled(false);
            return false;
        }
        open = lastSurfaceDriver && dock_listed(lastSurfacePanel);
        break;
    default: break;
    }
    if (!open) {
        notice(tr("The chart of this plot type has been closed: open a new chart to plot."));
        form->pushButton_plot->setEnabled(false);
    }
    return open;
}
