#pragma once
// The control panel of the stacked bar chart: the chart with a legend beside it, the group and
// item tables below, and a side column with modes, labels, grid, values, tool tips, "Scale bar
// to 100%", a fixed Y range, an inverted axis, titles, two demonstrations, export and the "bar"
// appearance tab. The panel keeps a working copy of the groups; every check-box edit changes
// the copy, hands it whole to the chart and rebuilds the tables from it.

#include "PlotPanelBase.h"
#include "StackedBarChartWidget.h"

#include <QList>

class PlotAppearancePanel;
class PlotExportControls;
class QCheckBox;
class QTableWidgetItem;
class QTabWidget;

namespace Ui {
class StackedBarChartDriver;
}

class StackedBarChartDriver : public PlotPanelBase
{
    Q_OBJECT

public:
    explicit StackedBarChartDriver(QWidget *parent = nullptr);
    ~StackedBarChartDriver() override;

    // Shows new data; a chart mode other than stacked needs shared items, else it becomes stacked.
    void setPlotData(const StackedBarChartWidget::StackedBarPlotData &plotData);
    // Groups whose items i take name and colour of the first group's item i, matched by place;
    // a group loses the items beyond the first group's count. All three modes are 0.
    static StackedBarChartWidget::StackedBarPlotData
    makeSharedItemsPlotDataFromGroupedItems(const QList<StackedBarChartWidget::BarGroup> &groups,
                                            StackedBarChartWidget::ChartMode mode);

    const QList<StackedBarChartWidget::BarGroup> &plotGroups() const { return groups; }
    int plotLegendMode() const { return legendMode; }
    StackedBarChartWidget *chartWidget() const { return chart; }
    PlotExportControls *exportControls() const { return exporter; }
    PlotAppearancePanel *appearance() const { return appearancePanel; }
    QTabWidget *sideColumn() const { return sideTabs; }

    void saveExportPreferences();

public slots:
    void onChartModeChanged(int index);
    void onLabelModeChanged(int index);
    void onLegendSelectionChanged(int index);
    void onShowGridToggled(bool on);
    void onShowValuesToggled(bool on);
    void onEnableHoverToggled(bool on);
    void resetToStackedDemoData();
    void resetToGroupedDemoData();
    void onGroupItemChanged(QTableWidgetItem *item);
    void onStackItemChanged(QTableWidgetItem *item);
    void onGroupSelectionChanged();
    void exportPdf();
    void exportJpg();
    void exportPng();
    void exportSelectedFormat();
    void copyImage();
    void copyData();
    void on_pushButton_close_clicked();

private:
    void applyPersistentPlotSettings();
    void savePersistentPlotSettings();
    void onInvertYAxisToggled(bool on);
    void onFixedYRangeToggled(bool on);
    void onFixedYRangeEdited();
    // While the range is fixed the two fields show the ends in force.
    void showFixedRangeInFields();
    void setDemoTexts(const QStringList &texts);

    // Data side.
    void setGroups(const QList<StackedBarChartWidget::BarGroup> &newGroups);
    static bool hasCompatibleSharedItems(const QList<StackedBarChartWidget::BarGroup> &list);
    void updateTableTitles();
    void updateChartModeCombo();
    void populateGroupTable();
    void populateStackTable(int row);
    void populateLegendCombo();
    void populateLegendTable(int comboIndex);
    int selectedGroupIndex() const;
    void selectGroupRow(int row);
    void applyGroupsToChart();

    Ui::StackedBarChartDriver *ui = nullptr;
    StackedBarChartWidget *chart = nullptr;
    QList<StackedBarChartWidget::BarGroup> groups;
    int legendMode = StackedBarChartWidget::PerGroupItems;
    QCheckBox *invertYAxisCheck = nullptr;
    PlotAppearancePanel *appearancePanel = nullptr;
    PlotExportControls *exporter = nullptr;
    QTabWidget *sideTabs = nullptr;
};
