/*
 * Runs the radar chart panel: it links the form's controls, two tables and the stored preferences
 * to one chart widget. Data enters through setdata or the demo set, goes into the chart first, and
 * is then copied from the chart into the axis and series tables. Control slots forward single
 * values to the chart, while table edits are checked and only the check boxes reach it.
 * Programmatic refills block the tables' signals so that they are not taken for user edits. Fonts,
 * margins and the legend flag come from the "radar" settings scope, shared with the appearance
 * tab.
 */
#include "RadarChartDriver.h"

#include "PlotAppearancePanel.h"
#include "PlotDataText.h"
#include "PlotDemoData.h"
#include "PlotExportControls.h"
#include "PlotSettingsManager.h"
#include "PlotSideColumn.h"
#include "PlotTableCells.h"
#include "WheelGuard.h"
#include "foundation/ui/dialog_gates.h"
#include "ui_RadarChartDriver.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace {

// Right to left, ten characters wide, and a drop-down list wide enough for every entry.
void fitCombo(QComboBox *combo)
{
    combo->setLayoutDirection(Qt::RightToLeft);
    combo->setMinimumContentsLength(10);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Needs the entries in place, since they are measured here. A longest text of 120 pixels asks
    // for a list of 148, unless the combo itself is wider.
    int widest = 0;
    const QFontMetrics metrics(combo->font());
    for (int i = 0; i < combo->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(combo->itemText(i)));
    combo->view()->setMinimumWidth(std::max(combo->width(), widest + 28));
}

// The cases follow the order in which the constructor adds the entries; change both together.
// Index -1, sent when the combo is emptied, lands in the default.
RadarChartWidget::ChartStyle styleAt(int idx)
{
    switch (idx) {
    case 0:
        return RadarChartWidget::RadarPolygon;
    case 2:
        return RadarChartWidget::StarfishBars;
    default:
        return RadarChartWidget::StarfishArms;
    }
}

// Tied to the entry order in the constructor as well; 0 and -1 both mean AutoMax.
RadarChartWidget::ScaleMode scaleAt(int idx)
{
    switch (idx) {
    case 1:
        return RadarChartWidget::FixedMax;
    case 2:
        return RadarChartWidget::Unscaled;
    default:
        return RadarChartWidget::AutoMax;
    }
}

// The item's default flags already let the user toggle the box, so none are set here.
QTableWidgetItem *checkCell(bool checked)
{
    auto *item = new QTableWidgetItem;
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

} // namespace

RadarChartDriver::RadarChartDriver(QWidget *parent) : PlotPanelBase(Radar, parent), ui(new Ui::RadarChartDriver)
{
    ui->setupUi(this);
    PlotUiMetrics::applyStandardControlHeights(this);

    // Widening to QWidget first makes this a run-time test of the widget's real class. When it
    // fails, the constructor reports it and returns before any of its connections are made.
    chart = qobject_cast<RadarChartWidget *>(static_cast<QWidget *>(ui->radarChartWidget));
    if (!chart) {
        dialog_gates::current().critical(
            this, tr("UI Error"),
            tr("radarChartWidget is not a RadarChartWidget.\nDid you promote it in Designer?"));
        return;
    }

    styleCombo = ui->styleCombo;
    scaleModeCombo = ui->scaleModeCombo;
    fixedMaxSpin = ui->fixedMaxSpin;
    ringSpin = ui->ringSpin;
    minorRingsCheck = ui->minorRingsCheck;
    minorPerMajorSpin = ui->minorPerMajorSpin;
    showLabelsCheck = ui->showLabelsCheck;
    showLegendCheck = ui->showLegendCheck;
    freezeScaleCheck = ui->freezeScaleCheck;
    demoButton = ui->demoButton;
    closeButton = ui->pushButton_close;
    axesTable = ui->axesTable;
    seriesTable = ui->seriesTable;
    chart->setMinimumSize(520, 200);
    // Range and decimals come before any value, because the spin box clamps and rounds what it is
    // given.
    fixedMaxSpin->setRange(-1000000.0, 1000000.0);
    fixedMaxSpin->setDecimals(4);

    // Must follow setupUi and precede the connection below, which needs the appearancePanel
    // pointer filled in here.
    sideTabs = PlotSideColumn::build(this, ui->splitterMain, ui->controlsPanel, QStringLiteral("radar"),
                                     &appearancePanel);
    connect(appearancePanel, &PlotAppearancePanel::settingsChanged, this,
            &RadarChartDriver::applyPersistentPlotSettings);

    connect(ui->lineEdit_title, &QLineEdit::textChanged, chart, &RadarChartWidget::setTitle);
    connect(ui->lineEdit_subTitle, &QLineEdit::textChanged, chart, &RadarChartWidget::setSubtitle);
    connect(demoButton, &QPushButton::clicked, this, &RadarChartDriver::resetToDemoData);

    // The lambda reads seriesTable at the moment it is called, so it sees the table's text as it
    // stands then.
    exporter = PlotExportControls::replacing({ui->exportPngButton, ui->exportPdfButton, ui->exportJpgButton}, Radar,
                                             this, chart, ui->actionsLayout,
                                             [this] { return PlotDataText::table(seriesTable); }, closeButton);

    PlotSideColumn::holdGroupHeights(ui->controlsPanel, ui->controlsScrollAreaWidget);

    connect(styleCombo, &QComboBox::currentIndexChanged, this, &RadarChartDriver::onStyleChanged);
    connect(scaleModeCombo, &QComboBox::currentIndexChanged, this, &RadarChartDriver::onScaleModeChanged);
    connect(fixedMaxSpin, &QDoubleSpinBox::valueChanged, this, &RadarChartDriver::onFixedMaxChanged);
    connect(freezeScaleCheck, &QCheckBox::toggled, this, &RadarChartDriver::onFreezeScaleChanged);
    connect(ringSpin, &QSpinBox::valueChanged, this, &RadarChartDriver::onRingCountChanged);
    connect(minorRingsCheck, &QCheckBox::toggled, this, &RadarChartDriver::onMinorRingsToggled);
    connect(minorPerMajorSpin, &QSpinBox::valueChanged, this, &RadarChartDriver::onMinorPerMajorChanged);
    connect(showLabelsCheck, &QCheckBox::toggled, this, &RadarChartDriver::onShowLabelsToggled);
    connect(showLegendCheck, &QCheckBox::toggled, this, &RadarChartDriver::onShowLegendToggled);
    connect(axesTable, &QTableWidget::cellChanged, this, &RadarChartDriver::onAxisTableChanged);
    connect(seriesTable, &QTableWidget::cellChanged, this, &RadarChartDriver::onSeriesTableChanged);

    ui->splitterMain->setStretchFactor(0, 3);
    ui->splitterMain->setStretchFactor(1, 1);
    ui->splitterLeft->setStretchFactor(0, 3);
    ui->splitterLeft->setStretchFactor(1, 1);
    PlotSideColumn::sizeSplitterLater(ui->splitterMain, sideTabs);

    // toggled fires only on a change, so the starting state has to be copied by hand; the
    // connection keeps it in step afterwards.
    minorPerMajorSpin->setEnabled(minorRingsCheck->isChecked());
    connect(minorRingsCheck, &QCheckBox::toggled, minorPerMajorSpin, &QWidget::setEnabled);

    chart->setScaleMode(RadarChartWidget::AutoMax);
    fixedMaxSpin->setEnabled(false);
    chart->setChartStyle(RadarChartWidget::RadarPolygon);
    applyPersistentPlotSettings();
    // The model is filled before the tables, which are built from what the chart holds.
    populateDemoModel();
    refreshAxisTableFromModel();
    refreshSeriesTableFromModel();

    // The slots see these changes: the chart ends as a polygon with one range for all axes.
    styleCombo->clear();
    styleCombo->addItems({tr("Radar Polygon"), tr("Starfish Arms"), tr("Starfish Bars")});
    styleCombo->setCurrentIndex(0);
    scaleModeCombo->clear();
    // An empty combo selects its first entry as items arrive, so onScaleModeChanged runs with 0
    // here and with 2 on the next line. Unscaled thus replaces the AutoMax set earlier.
    scaleModeCombo->addItems({tr("AutoMax"), tr("FixedMax"), tr("Unscaled")});
    scaleModeCombo->setCurrentIndex(2);
    fitCombo(styleCombo);
    fitCombo(scaleModeCombo);

    WheelGuard::install(this);
}

RadarChartDriver::~RadarChartDriver()
{
    // Frees only the struct of pointers; the widgets are children of this panel and go with it.
    delete ui;
}

// Both ways of loading data call this after clearing the chart and before adding series. Style,
// scale mode and fixed maximum are not touched. The legend state set here gives way to the stored
// one, because both callers apply the settings afterwards.
void RadarChartDriver::copyControlsToChart()
{
    if (ringSpin)
        chart->setRingCount(ringSpin->value());
    if (minorRingsCheck)
        chart->setShowMinorRings(minorRingsCheck->isChecked());
    if (minorPerMajorSpin)
        chart->setMinorRingsPerMajor(minorPerMajorSpin->value());
    if (showLabelsCheck)
        chart->setShowAxisLabels(showLabelsCheck->isChecked());
    if (showLegendCheck)
        chart->setShowLegend(showLegendCheck->isChecked());
}

// Reads the given series and hands the chart its own copies; the pointers are neither kept nor
// deleted, so they stay the caller's.
void RadarChartDriver::setdata(QList<RadarChartWidget::Series *> series)
{
    // The first entry supplies the axis labels, so without it the call returns before clearing and
    // the present chart stays.
    if (!chart || series.isEmpty() || !series.first())
        return;
    chart->clear();

    // Every axis spans its values and 0; values beyond the first series' labels have no axis.
    const QStringList labels = series.first()->axisLabels;
    QList<RadarChartWidget::Axis> axes;
    for (int j = 0; j < labels.size(); ++j) {
        // Starting at 0 keeps zero inside each range: values 3 and 7 give 0 to 7, and -4 and -1
        // give -4 to 0. An axis with no usable value gets 0 to 0.
        double lo = 0.0, hi = 0.0;
        for (const RadarChartWidget::Series *s : series) {
            // A series may be shorter than the label list or hold NaN; neither may stretch the
            // range.
            if (!s || j >= s->values.size() || !std::isfinite(s->values[j]))
                continue;
            lo = std::min(lo, s->values[j]);
            hi = std::max(hi, s->values[j]);
        }
        axes.append({labels[j], lo, hi, true});
    }
    chart->setAxes(axes);
    copyControlsToChart();

    for (const RadarChartWidget::Series *given : series) {
        // Null entries are dropped, so a row in the series table counts the series added, not
        // positions in the given list.
        if (!given)
            continue;
        RadarChartWidget::Series s;
        s.name = given->name;
        // A factor of 170 divides the brightness by 1.7, so 255 becomes 150; the fill colour stays
        // as given.
        s.color = given->color.darker(170);
        s.fillColor = given->fillColor;
        s.values = given->values;
        s.penWidth = 2.0;
        s.visible = true;
        chart->addSeries(s);
    }
    // The title fields are left as they are; typing in them replaces these.
    chart->setTitle(PlotDemoData::radarTitle());
    chart->setSubtitle(PlotDemoData::radarSubtitle());

    applyPersistentPlotSettings();
    refreshAxisTableFromModel();
    refreshSeriesTableFromModel();
}

// Leaves the tables alone; a caller must refresh them afterwards, as resetToDemoData and the
// constructor do.
void RadarChartDriver::populateDemoModel()
{
    if (!chart)
        return;
    chart->clear();
    chart->setAxes(PlotDemoData::radarAxes());
    copyControlsToChart();
    for (const RadarChartWidget::Series &s : PlotDemoData::radarSeries())
        chart->addSeries(s);
    chart->setTitle(PlotDemoData::radarTitle());
    chart->setSubtitle(PlotDemoData::radarSubtitle());
    applyPersistentPlotSettings();
}

void RadarChartDriver::resetToDemoData()
{
    populateDemoModel();
    refreshAxisTableFromModel();
    refreshSeriesTableFromModel();
}

void RadarChartDriver::onStyleChanged(int idx)
{
    if (!chart)
        return;
    chart->setChartStyle(styleAt(idx));
    chart->update();
}

void RadarChartDriver::onScaleModeChanged(int idx)
{
    if (!chart)
        return;
    chart->setScaleMode(scaleAt(idx));
    if (!fixedMaxSpin)
        return;
    // The field is open for input only in FixedMax, entry 1 of the combo.
    fixedMaxSpin->setEnabled(idx == 1);
    if (idx != 1)
        return;
    // A field still near its default takes the largest visible value.
    double largest = 0.0;
    // Hidden series and non-finite values do not count; with nothing above 0 the field is given 1.
    for (const RadarChartWidget::Series &s : chart->series())
        if (s.visible)
            for (double v : s.values)
                if (std::isfinite(v))
                    largest = std::max(largest, v);
    if (std::abs(fixedMaxSpin->value()) <= 1.0)
        fixedMaxSpin->setValue(largest > 0.0 ? largest : 1.0);
    // Read back from the field, so its rounding and range apply: a largest value of 3.14159
    // becomes 3.1416. Set explicitly because setValue stays silent when the number does not
    // change.
    chart->setFixedMax(fixedMaxSpin->value());
}

// Also reached when onScaleModeChanged fills the field, whatever the mode.
void RadarChartDriver::onFixedMaxChanged(double v)
{
    if (chart)
        chart->setFixedMax(v);
}

// Takes effect at once but is not stored; among these view controls only the legend box writes to
// the settings.
void RadarChartDriver::onRingCountChanged(int v)
{
    if (chart)
        chart->setRingCount(v);
}

void RadarChartDriver::onMinorRingsToggled(bool on)
{
    if (chart)
        chart->setShowMinorRings(on);
}

void RadarChartDriver::onMinorPerMajorChanged(int v)
{
    if (chart)
        chart->setMinorRingsPerMajor(v);
}

void RadarChartDriver::onShowLabelsToggled(bool on)
{
    if (chart)
        chart->setShowAxisLabels(on);
}

void RadarChartDriver::onShowLegendToggled(bool on)
{
    if (!chart)
        return;
    chart->setShowLegend(on);
    savePersistentPlotSettings();
}

void RadarChartDriver::onFreezeScaleChanged(bool on)
{
    // The fixed maximum already pins the scale.
    if (!chart || chart->scaleMode() == RadarChartWidget::FixedMax)
        return;
    if (on)
        chart->freezeCurrentScale();
    else
        chart->unfreezeScale();
}

// Follows Qt's on_object_signal naming, by which setupUi connects slots; the constructor makes no
// connection for it. The radar signal goes out first, then the base class emits its own and hides
// the panel.
void RadarChartDriver::on_pushButton_close_clicked()
{
    emit signal_close_radarchart();
    requestPanelClose();
}

// Judges one edited number and either remembers its text or puts the previous one back. Returns
// false for a missing cell too.
bool RadarChartDriver::acceptNumberEdit(QTableWidget *table, int row, int col)
{
    QTableWidgetItem *item = table->item(row, col);
    if (!item)
        return false;
    double value = 0.0;
    bool ok = PlotTableCells::finite(item->text(), &value);
    if (ok && table == axesTable) {
        // Columns 2 and 3 hold an axis's minimum and maximum, and the minimum must stay strictly
        // below. With 0 and 10, a new minimum of 9 passes, while 10 is refused and the cell shows
        // 0 again. If the partner is missing or no number, the comparison is skipped.
        const int other = col == 2 ? 3 : 2;
        double otherValue = 0.0;
        const QTableWidgetItem *pair = table->item(row, other);
        if (pair && PlotTableCells::finite(pair->text(), &otherValue))
            ok = col == 2 ? value < otherValue : otherValue < value;
    }
    if (ok)
        PlotTableCells::accept(table, item);
    else
        PlotTableCells::restore(table, item);
    return ok;
}

void RadarChartDriver::onAxisTableChanged(int row, int col)
{
    if (!chart || !axesTable)
        return;
    // Labels and ranges stay in the table (the copy shows them); only the check box counts.
    if (col == 2 || col == 3) {
        acceptNumberEdit(axesTable, row, col);
        return;
    }
    if (col != 1)
        return;
    const QTableWidgetItem *item = axesTable->item(row, col);
    if (!item)
        return;
    // The table row doubles as the chart's axis index, which holds because the refresh writes the
    // axes in chart order.
    chart->setAxisEnabled(row, item->checkState() == Qt::Checked);
    chart->update();
}

void RadarChartDriver::onSeriesTableChanged(int row, int col)
{
    if (!chart || !seriesTable)
        return;
    // Columns from 2 on hold one value per axis and have no partner to compare with, so being
    // finite is enough.
    if (col >= 2) {
        acceptNumberEdit(seriesTable, row, col);
        return;
    }
    if (col != 1)
        return;
    const QTableWidgetItem *item = seriesTable->item(row, col);
    if (!item)
        return;
    chart->setSeriesVisible(row, item->checkState() == Qt::Checked);
    chart->update();
}

void RadarChartDriver::refreshAxisTableFromModel()
{
    if (!chart || !axesTable)
        return;
    // Each setItem would otherwise emit cellChanged and send the check boxes back to the chart
    // while it is being read.
    const QSignalBlocker quiet(axesTable);
    const QList<RadarChartWidget::Axis> &axes = chart->axes();
    axesTable->setRowCount(int(axes.size()));
    for (int i = 0; i < axes.size(); ++i) {
        axesTable->setItem(i, 0, PlotTableCells::text(axes[i].label));
        axesTable->setItem(i, 1, checkCell(axes[i].enabled));
        // Six significant digits are shown: 1234.5678 appears as 1234.57, while the chart keeps
        // the full value.
        axesTable->setItem(i, 2, PlotTableCells::number(axes[i].min, 6));
        axesTable->setItem(i, 3, PlotTableCells::number(axes[i].max, 6));
    }
}

void RadarChartDriver::refreshSeriesTableFromModel()
{
    if (!chart || !seriesTable)
        return;
    const QSignalBlocker quiet(seriesTable);
    // Drops the old items and headers but not the table's dimensions, which are set anew below.
    seriesTable->clear();
    const QList<RadarChartWidget::Axis> &axes = chart->axes();
    const QList<RadarChartWidget::Series> &series = chart->series();
    const int n = int(axes.size());
    // Name and visibility come first, so axis j sits in column j + 2; five axes make seven
    // columns.
    seriesTable->setColumnCount(n + 2);
    seriesTable->setRowCount(int(series.size()));
    QStringList headers{tr("Name"), tr("Visible")};
    for (const RadarChartWidget::Axis &a : axes)
        headers << a.label;
    seriesTable->setHorizontalHeaderLabels(headers);
    for (int i = 0; i < series.size(); ++i) {
        seriesTable->setItem(i, 0, PlotTableCells::text(series[i].name));
        seriesTable->setItem(i, 1, checkCell(series[i].visible));
        // A series with fewer values than axes shows 0 in the remaining cells.
        for (int j = 0; j < n; ++j)
            seriesTable->setItem(i, j + 2, PlotTableCells::number(series[i].values.value(j, 0.0), 6));
    }
}

void RadarChartDriver::applyPersistentPlotSettings()
{
    if (!chart)
        return;
    // Read afresh on each call, so changes saved elsewhere in the panel are picked up.
    const PlotSettings s = PlotSettingsManager(QStringLiteral("radar")).load();

    // The theme is copied, changed and set back, so whatever is not assigned here keeps its value;
    // the layout below is treated the same way.
    RadarChartWidget::Theme theme = chart->theme();
    // Starts from the chart's own font, so family and style follow the widget and only the size is
    // replaced.
    const auto sized = [this](int points) {
        QFont f = chart->font();
        f.setPointSize(points);
        return f;
    };
    theme.titleFont = sized(s.titlePointSize);
    theme.titleFont.setWeight(QFont::Bold);
    theme.subtitleFont = sized(s.subtitlePointSize);
    theme.axisLabelFont = sized(s.axisLabelPointSize);
    theme.legendFont = sized(s.legendPointSize);
    chart->setTheme(theme);

    PlotLayoutConfiguration layout = chart->layoutConfiguration();
    layout.marginLeft = s.minimumLeftMargin;
    layout.marginTop = s.minimumTopMargin;
    layout.marginRight = s.minimumRightMargin;
    layout.marginBottom = s.minimumBottomMargin;
    chart->setLayoutConfiguration(layout);

    if (showLegendCheck) {
        // Without the blocker, setChecked would run onShowLegendToggled, which saves the settings
        // while they are being applied. The chart therefore has to be told directly afterwards.
        const QSignalBlocker quiet(showLegendCheck);
        showLegendCheck->setChecked(s.showLegend);
    }
    chart->setShowLegend(s.showLegend);
}

void RadarChartDriver::savePersistentPlotSettings()
{
    if (!showLegendCheck)
        return;
    const PlotSettingsManager manager(QStringLiteral("radar"));
    // save writes every field, so the record is loaded first and only the legend flag replaced.
    // The read limits apply on the way: a stored title size of 100 goes back as 72.
    PlotSettings s = manager.load();
    s.showLegend = showLegendCheck->isChecked();
    manager.save(s);
    // Lets the appearance tab take up the new flag, so it does not go on with an older record.
    if (appearancePanel)
        appearancePanel->reload();
}

// exporter is assigned only after the constructor has found its chart widget, hence the test here
// and in the five forwarders below.
void RadarChartDriver::exportSelectedFormat()
{
    if (exporter)
        exporter->exportSelectedFormat();
}

void RadarChartDriver::exportPng()
{
    if (exporter)
        exporter->exportPng();
}

void RadarChartDriver::exportJpg()
{
    if (exporter)
        exporter->exportJpg();
}

void RadarChartDriver::exportPdf()
{
    if (exporter)
        exporter->exportPdf();
}

void RadarChartDriver::copyImage()
{
    if (exporter)
        exporter->copyImage();
}

// The exporter's data source is the constructor's lambda, which reads seriesTable rather than the
// chart's own series.
void RadarChartDriver::copyData()
{
    if (exporter)
        exporter->copyData();
}
