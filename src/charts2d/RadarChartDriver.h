#pragma once
// The control panel of one radar chart: the chart with its axis and series tables, and a side
// column with titles, style, scale, rings, label and legend switches, the demonstration,
// export and clipboard, and the "radar" appearance tab. The chart widget holds the model; the
// tables are views of it whose check boxes alone write back.

#include "PlotPanelBase.h"
#include "RadarChartWidget.h"

#include <QList>

class PlotAppearancePanel;
class PlotExportControls;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTableWidgetItem;
class QTabWidget;

namespace Ui {
class RadarChartDriver;
}

class RadarChartDriver : public PlotPanelBase
{
    Q_OBJECT

public:
    explicit RadarChartDriver(QWidget *parent = nullptr);
    ~RadarChartDriver() override;

    // Replaces the chart's model: one axis per axis label of the first series, each axis
    // spanning its values and 0. The caller keeps the series.
    void setdata(QList<RadarChartWidget::Series *> series);

    RadarChartWidget *chartWidget() const { return chart; }
    PlotExportControls *exportControls() const { return exporter; }
    PlotAppearancePanel *appearance() const { return appearancePanel; }
    QTabWidget *sideColumn() const { return sideTabs; }

public slots:
    void resetToDemoData();
    void onStyleChanged(int idx);
    void onScaleModeChanged(int idx);
    void onFixedMaxChanged(double v);
    void onRingCountChanged(int v);
    void onMinorRingsToggled(bool on);
    void onMinorPerMajorChanged(int v);
    void onShowLabelsToggled(bool on);
    void onShowLegendToggled(bool on);
    void onFreezeScaleChanged(bool on);
    void on_pushButton_close_clicked();
    void onAxisTableChanged(int row, int col);
    void onSeriesTableChanged(int row, int col);
    void exportSelectedFormat();
    void exportPng();
    void exportJpg();
    void exportPdf();
    void copyImage();
    void copyData();

signals:
    void signal_close_radarchart();

private:
    void populateDemoModel();
    void copyControlsToChart();
    void applyPersistentPlotSettings();
    void savePersistentPlotSettings();
    void refreshAxisTableFromModel();
    void refreshSeriesTableFromModel();
    // A number cell keeps its last finite text; an axis keeps a range that is not empty.
    bool acceptNumberEdit(QTableWidget *table, int row, int col);

    Ui::RadarChartDriver *ui = nullptr;
    RadarChartWidget *chart = nullptr;
    QComboBox *styleCombo = nullptr;
    QComboBox *scaleModeCombo = nullptr;
    QDoubleSpinBox *fixedMaxSpin = nullptr;
    QSpinBox *ringSpin = nullptr;
    QCheckBox *minorRingsCheck = nullptr;
    QSpinBox *minorPerMajorSpin = nullptr;
    QCheckBox *showLabelsCheck = nullptr;
    QCheckBox *showLegendCheck = nullptr;
    QCheckBox *freezeScaleCheck = nullptr;
    QPushButton *demoButton = nullptr;
    QPushButton *closeButton = nullptr;
    PlotAppearancePanel *appearancePanel = nullptr;
    PlotExportControls *exporter = nullptr;
    QTableWidget *axesTable = nullptr;
    QTableWidget *seriesTable = nullptr;
    QTabWidget *sideTabs = nullptr;
};
