#pragma once
// The control panel of the scatter chart. It owns an editable copy of the plot data (series and
// points), shows it in two tables and rebuilds the chart from it after every edit; the chart
// never writes back. Titles, axis labels, automatic or fixed ranges, grid, legend and lines,
// the "scatter" appearance tab, export, clipboard and a demonstration sit in the side column.

#include "PlotPanelBase.h"
#include "ScatterPlotWidget.h"

#include <QList>

class PlotAppearancePanel;
class PlotExportControls;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QTabWidget;

namespace Ui {
class ScatterPlotDriver;
}

class ScatterPlotDriver : public PlotPanelBase
{
    Q_OBJECT

public:
    explicit ScatterPlotDriver(QWidget *parent = nullptr);
    ~ScatterPlotDriver() override;

    // Replaces the data with copies: of each series only name, colour, point size and
    // visibility. The caller keeps the records.
    void setup_data(QList<ScatterPlotWidget::Series *> series, QList<ScatterPlotWidget::Point *> points);

    const QList<ScatterPlotWidget::Series> &series() const { return seriesModel; }
    const QList<ScatterPlotWidget::Point> &points() const { return pointsModel; }
    ScatterPlotWidget *chartWidget() const { return chart; }
    PlotExportControls *exportControls() const { return exporter; }
    PlotAppearancePanel *appearance() const { return appearancePanel; }
    QTabWidget *sideColumn() const { return sideTabs; }

    void exportSelectedFormat();
    void copyImage();
    void copyData();
    void saveExportPreferences();

    // A cell that shows a check box only.
    static QTableWidgetItem *makeCheckItem(bool checked);

public slots:
    void loadDemoData();
    void exportPng();
    void exportJpg();
    void exportPdf();
    void onSeriesTableChanged(int row, int column);
    void onPointsTableChanged(int row, int column);
    void onRangeModeChanged(int index);
    void onFixedRangeChanged();
    void onTitleChanged(const QString &text);
    void onSubtitleChanged(const QString &text);
    void on_pushButton_close_clicked();

signals:
    void signal_close_scatterPlot();

private:
    void applyPersistentPlotSettings(bool resetRangeMode);
    void savePersistentPlotSettings();
    void refreshSeriesTable();
    void refreshPointsTable();
    void rebuildChartFromModel();
    void enableRangeFields(bool on);

    Ui::ScatterPlotDriver *ui = nullptr;
    ScatterPlotWidget *chart = nullptr;
    QTableWidget *seriesTable = nullptr;
    QTableWidget *pointsTable = nullptr;
    QComboBox *rangeModeCombo = nullptr;
    QDoubleSpinBox *xminSpin = nullptr;
    QDoubleSpinBox *xmaxSpin = nullptr;
    QDoubleSpinBox *yminSpin = nullptr;
    QDoubleSpinBox *ymaxSpin = nullptr;
    QCheckBox *gridCheck = nullptr;
    QCheckBox *legendCheck = nullptr;
    QLineEdit *titleEdit = nullptr;
    QLineEdit *subtitleEdit = nullptr;
    QPushButton *demoButton = nullptr;
    PlotExportControls *exporter = nullptr;
    QPushButton *closeButton = nullptr;
    PlotAppearancePanel *appearancePanel = nullptr;
    QTabWidget *sideTabs = nullptr;
    QList<ScatterPlotWidget::Series> seriesModel;
    QList<ScatterPlotWidget::Point> pointsModel;
};
