// The chart buttons, "Generate Plot" and the configurations that feed the chart panels.

#include "plots_driver.h"

#include "charts2d/RadarChartDriver.h"
#include "charts2d/ScatterPlotDriver.h"
#include "charts2d/StackedBarChartDriver.h"
#include "chart_config.h"
#include "surface_config.h"
#include "ui_plots_driver.h"

#include <QDebug>
#include <QDockWidget>
#include <QSignalBlocker>

// Taken afresh for each plot: the selections are in the order follow_selection keeps, and the
// solute and solid types are read from the combo boxes at this moment, which is why their change
// slots do nothing.
plot_choices plots_driver::choices() const
{
    plot_choices c;
    c.waterPropNames = namesWaterProps;
    c.extraLabels = listExtraLabels;
    c.selWaterProps = selWaterProps;
    c.selSolutes = selSolutes;
    c.selSolids = selSolids;
    c.soluteType = form->comboBox_solutesType->currentIndex();
    c.solidType = form->comboBox_solidsType->currentIndex();
    c.axisX = choiceX;
    c.axisY = choiceY;
    return c;
}

// Serves the radar, scatter and bar charts; the surface button sets the same controls by itself,
// so a control added here has to be handled there as well. Hidden check boxes keep their state,
// since hiding does not untick them.
void plots_driver::set_axis_controls(plotType type)
{
    const bool scatter = type == plot_scatter;
    form->checkBox_axisX_log->setEnabled(true);
    // Radar and bar charts have one logarithm switch, and the X box serves as it without a label.
    form->checkBox_axisX_log->setText(scatter ? QStringLiteral("X") : QString());
    form->checkBox_axisX_log->show();
    form->checkBox_axisY_log->setEnabled(scatter);
    form->checkBox_axisY_log->setText(QStringLiteral("Y"));
    form->checkBox_axisY_log->setVisible(scatter);
    form->checkBox_axisZ_log->setEnabled(false);
    form->checkBox_axisZ_log->hide();
    form->pushButton_setVariableX->setEnabled(scatter);
    form->pushButton_setVariableY->setEnabled(false);
    // A disabled button says nothing by itself: tell where the values come from.
    form->pushButton_setVariableY->setToolTip(
        scatter ? tr("The Y values of a scatter plot are the variables selected in the list; "
                     "a Y axis variable is chosen for surface plots only.")
                : tr("Radar and bar charts plot the variables selected in the list; "
                     "a Y axis variable is chosen for surface plots only."));
    // The split is read only for scatter and surface plots. A bar chart clears it for the next one
    // of those, while a radar chart leaves the tick in place.
    if (type == plot_stackedBar)
        form->checkBox_splitFiles->setChecked(false);
    form->checkBox_splitFiles->setEnabled(scatter);
    form->checkBox_splitFiles->setVisible(scatter);
    for (QWidget *w : std::initializer_list<QWidget *>{form->label_grids, form->label_nxSurface, form->label_nySurface,
                                                      form->lineEdit_nxSurface, form->lineEdit_nySurface})
        w->hide();
    form->lineEdit_nxSurface->setEnabled(false);
    form->lineEdit_nySurface->setEnabled(false);
}

void plots_driver::on_pushButton_radarChart_clicked()
{
    set_axis_controls(plot_radar);
    setup_chart_panel(plot_radar);
}

void plots_driver::on_pushButton_xyPlot_clicked()
{
    set_axis_controls(plot_scatter);
    setup_chart_panel(plot_scatter);
}

void plots_driver::on_pushButton_stackedBarChart_clicked()
{
    set_axis_controls(plot_stackedBar);
    setup_chart_panel(plot_stackedBar);
}

void plots_driver::on_pushButton_groupedBarChart_clicked()
{
    on_pushButton_stackedBarChart_clicked();
}

void plots_driver::on_pushButton_surfacePlot_clicked()
{
    for (QCheckBox *box : {form->checkBox_axisX_log, form->checkBox_axisY_log, form->checkBox_axisZ_log}) {
        box->setEnabled(true);
        box->show();
    }
    form->checkBox_axisX_log->setText(QStringLiteral("X"));
    form->checkBox_axisY_log->setText(QStringLiteral("Y"));
    form->checkBox_axisZ_log->setText(QStringLiteral("Z"));
    form->pushButton_setVariableX->setEnabled(true);
    form->pushButton_setVariableY->setEnabled(true);
    form->pushButton_setVariableY->setToolTip(tr("Choose the Y axis variable of the surface."));
    form->checkBox_splitFiles->setEnabled(true);
    form->checkBox_splitFiles->show();
    for (QWidget *w : std::initializer_list<QWidget *>{form->label_grids, form->label_nxSurface, form->label_nySurface,
                                                      form->lineEdit_nxSurface, form->lineEdit_nySurface})
        w->show();
    form->lineEdit_nxSurface->setEnabled(true);
    form->lineEdit_nySurface->setEnabled(true);
    {
        // Without the blockers setText would fire the textChanged slots, which parse the text back
        // into nx and ny.
        const QSignalBlocker b1(form->lineEdit_nxSurface), b2(form->lineEdit_nySurface);
        form->lineEdit_nxSurface->setText(QString::number(nx));
        form->lineEdit_nySurface->setText(QString::number(ny));
    }
    setup_chart_panel(plot_surface);
}

// parse_grid_size gets the present nx along with the text. The field is rewritten only when the
// value was capped, so half-typed text stays as the user left it; the blocker keeps that rewrite
// from entering this slot again.
void plots_driver::on_lineEdit_nxSurface_textChanged(const QString &text)
{
    bool capped = false;
    nx = surface_config::parse_grid_size(text, nx, &capped);
    if (capped) {
        const QSignalBlocker block(form->lineEdit_nxSurface);
        form->lineEdit_nxSurface->setText(QString::number(nx));
    }
}

void plots_driver::on_lineEdit_nySurface_textChanged(const QString &text)
{
    bool capped = false;
    ny = surface_config::parse_grid_size(text, ny, &capped);
    if (capped) {
        const QSignalBlocker block(form->lineEdit_nySurface);
        form->lineEdit_nySurface->setText(QString::number(ny));
    }
}

// The log and split boxes are read when a plot is made, so a click changes nothing until the next
// Generate Plot.
void plots_driver::on_checkBox_splitFiles_clicked(bool) {}

void plots_driver::on_checkBox_axisX_log_clicked(bool) {}

void plots_driver::on_checkBox_axisY_log_clicked(bool) {}

// The category picks the builders and the selection list, and currentType picks the chart: solutes
// on a scatter panel run plot_Solutes, then plot_category with solutes_builders, then
// plot_config_xyPlot. Only a scatter plot is stopped here for want of an X variable.
void plots_driver::on_pushButton_plot_clicked()
{
    if (!target_panel_open())
        return;
    if (currentType == plot_scatter && choiceX.name.isEmpty()) {
        notice(QString::fromLatin1(plot_data::notice_noAxisX));
        qDebug() << " ####  X axis variable not selected";
        return;
    }
    switch (form->comboBox_category->currentIndex()) {
    case page_water: plot_WaterProps(); break;
    case page_solutes: plot_Solutes(); break;
    case page_solids: plot_Solids(); break;
    default: break;
    }
}

QString plots_driver::no_water_notice()
{
    return tr("No water is stacked: choose the waters to plot in the File Browser tab, then Generate Plot.");
}

// A builder fills plotSets from the stacked waters and returns a message, which is empty if it
// went through. After a message, radar, bar and surface plots still go on to their plot_config
// method with what plotSets holds; only scatter stops. The message is tested first, so it is shown
// instead of the no-water notice, not along with it.
void plots_driver::plot_category(const plot_data::category_builders &build, const QList<QString> &labels)
{
    const plot_choices c = choices();
    QString stop;
    switch (currentType) {
    case plot_radar:
        stop = build.data0D(dataStack, c, plotSets, false);
        if (!stop.isEmpty())
            notice(stop);
        else if (plotSets.points.isEmpty())
            notice(no_water_notice());
        plot_config_radarChart(labels);
        break;
    case plot_scatter:
        // A series build that stops leaves the chart as it was.
        stop = build.data1Dx(dataStack, c, plotSets);
        if (!stop.isEmpty())
            notice(stop);
        else
            plot_config_xyPlot();
        break;
    case plot_stackedBar:
        stop = build.data0D(dataStack, c, plotSets, false);
        if (!stop.isEmpty())
            notice(stop);
        else if (plotSets.points.isEmpty())
            notice(no_water_notice());
        // The bar path has no later test for empty points, so an empty set is handed to the panel,
        // whereas plot_config_radarChart returns and leaves its chart alone.
        plot_config_stackedBarChart(labels);
        break;
    case plot_surface:
        stop = build.data2D(dataStack, c, plotSets);
        if (!stop.isEmpty())
            notice(stop);
        plot_config_surfacePlot();
        break;
    default:
        break;
    }
}

void plots_driver::plot_WaterProps()
{
    plot_category(plot_data::waterProps_builders, selWaterProps);
}

void plots_driver::plot_Solutes()
{
    plot_category(plot_data::solutes_builders, selSolutes);
}

void plots_driver::plot_Solids()
{
    plot_category(plot_data::solids_builders, selSolids);
}

void plots_driver::plot_config_radarChart(QList<QString> labels)
{
    if (plotSets.points.isEmpty()) {
        qDebug() << "##  config_radarChart: no data selected";
        return;
    }
    QList<RadarChartWidget::Series> series = chart_config::radar_series(
        plotSets.points, plotSets.setLabels, labels, form->checkBox_axisX_log->isChecked());
    // These pointers lead into the local list series, which ends with this method, so setdata must
    // not keep them. The loop has to run by reference, because the address of a loop copy would
    // not lead to a list entry.
    QList<RadarChartWidget::Series *> handed;
    for (RadarChartWidget::Series &s : series)
        handed.append(&s);
    if (lastDockWindow)
        lastDockWindow->raise();
    if (lastRadarPanel)
        lastRadarPanel->setdata(handed);
}

void plots_driver::plot_config_stackedBarChart(QList<QString> labels)
{
    const StackedBarChartWidget::StackedBarPlotData barData = chart_config::bar_data(
        plotSets.points, plotSets.setLabels, labels, form->checkBox_axisX_log->isChecked());
    if (lastBarPanel)
        lastBarPanel->setPlotData(barData);
}

void plots_driver::plot_config_xyPlot()
{
    // Works in place on plotSets.series, so it must come before the split and scatter_records,
    // which read the values to be drawn.
    chart_config::log_series(plotSets.series, form->checkBox_axisX_log->isChecked(),
                             form->checkBox_axisY_log->isChecked());
    const QList<set_data1D> plotted =
        form->checkBox_splitFiles->isChecked() ? chart_config::split_by_file(plotSets.series) : plotSets.series;
    // This object holds the series and points, and the two pointer lists below only refer to it.
    // It has to outlive the setup_data call, and its lists must not grow once the addresses are
    // taken.
    chart_config::scatter_input in = chart_config::scatter_records(plotted);
    QList<ScatterPlotWidget::Series *> series;
    for (ScatterPlotWidget::Series &s : in.series)
        series.append(&s);
    QList<ScatterPlotWidget::Point *> points;
    for (ScatterPlotWidget::Point &p : in.points)
        points.append(&p);
    if (lastDockWindow)
        lastDockWindow->raise();
    if (lastScatterPanel)
        lastScatterPanel->setup_data(series, points);
}

bool plots_driver::evaluate_data1D(QList<set_data2D> sets)
{
    return surface_config::is_one_dimensional(sets);
}

void plots_driver::plot_config_surfacePlot()
{
    // Tested on the values drawn: the logarithms change which points lie on a line.
    surface_config::log_sets(plotSets.surfaces, form->checkBox_axisX_log->isChecked(),
                             form->checkBox_axisY_log->isChecked(), form->checkBox_axisZ_log->isChecked());
    // Points on one line span no area to grid. The chart keeps what it showed before, as nothing
    // has been handed over yet.
    if (evaluate_data1D(plotSets.surfaces)) {
        notice(surface_config::flat_notice(plotSets.surfaces));
        return;
    }
    const bool split = form->checkBox_splitFiles->isChecked();
    const QList<GraphIrregularSurfaceData> surfaces = surface_config::scattered(plotSets.surfaces, split);
    // An empty list ends here only without the split; with it, the empty list goes on to the grid
    // step.
    if (!split && surfaces.isEmpty()) {
        qDebug() << "PDC: ## no variables chosen for surface plots";
        return;
    }
    surface_link::provider *provider = surface_link::provider::current();
    if (!provider || !lastSurfacePanel || !lastSurfaceDriver)
        return;
    // All surfaces on one grid, so none is drawn over coordinates that are not its own.
    const surface_config::gridded g = surface_config::grid_surfaces(surfaces, provider->gridSets(surfaces, nx, ny));
    // Stops only if there were surfaces and none was kept: of three, two kept are still handed
    // over, while none kept returns here. An empty split list passes, as the first test is false.
    if (!surfaces.isEmpty() && g.kept.isEmpty()) {
        qDebug() << "#### Failed to generate one or more surface grids";
        return;
    }
    surface_config::hand_over(lastSurfaceDriver, g, lastDockWindow);
}

// Neither plotSets nor the selections are passed on, so the demo does not depend on the stacked
// waters.
void plots_driver::plot_config_surfacePlot_demo()
{
    surface_config::show_demo(surface_link::provider::current(), lastSurfaceDriver, lastDockWindow);
}
