/*
 * Data flows one way here: setup_data or loadDemoData fills seriesModel and pointsModel, the
 * tables are filled from those lists, and rebuildChartFromModel draws from them. A cell edit goes
 * into the lists first and then causes a full rebuild, so the lists, not the cell texts, decide
 * what is drawn. Refills of the tables and titles block signals, which keeps them from being taken
 * for user edits. Grid, legend and appearance values take another path, through the settings
 * stored under "scatter". The constructor connects everything before it applies those settings and
 * loads the demonstration data.
 */
#include "ScatterPlotDriver.h"

#include "PlotAppearancePanel.h"
#include "PlotDataText.h"
#include "PlotDemoData.h"
#include "PlotExportControls.h"
#include "PlotSettingsManager.h"
#include "PlotSideColumn.h"
#include "PlotTableCells.h"
#include "WheelGuard.h"
#include "ui_ScatterPlotDriver.h"

#include <QHeaderView>
#include <QSignalBlocker>

ScatterPlotDriver::ScatterPlotDriver(QWidget *parent)
    : PlotPanelBase(Scatter, parent), ui(new Ui::ScatterPlotDriver)
{
    ui->setupUi(this);
    PlotUiMetrics::applyStandardControlHeights(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setWindowTitle(QString());

    // The cast checks the type at run time and gives null if the form holds another kind of widget
    // at this place.
    chart = qobject_cast<ScatterPlotWidget *>(static_cast<QWidget *>(ui->scatterPlotWidget));
    seriesTable = ui->seriesTable;
    pointsTable = ui->pointsTable;
    rangeModeCombo = ui->rangeModeCombo;
    xminSpin = ui->xminSpin;
    xmaxSpin = ui->xmaxSpin;
    yminSpin = ui->yminSpin;
    ymaxSpin = ui->ymaxSpin;
    gridCheck = ui->gridCheck;
    legendCheck = ui->legendCheck;
    titleEdit = ui->titleEdit;
    subtitleEdit = ui->subtitleEdit;
    demoButton = ui->demoButton;
    closeButton = ui->pushButton_close;

    // This call receives the address of appearancePanel, so it must come before the connect that
    // uses that pointer.
    sideTabs = PlotSideColumn::build(this, ui->splitterMain, ui->controlsPanel, QStringLiteral("scatter"),
                                     &appearancePanel);
    connect(appearancePanel, &PlotAppearancePanel::settingsChanged, this,
            [this] { applyPersistentPlotSettings(false); });

    seriesTable->setColumnCount(3);
    seriesTable->setHorizontalHeaderLabels({tr("Name"), tr("Visible"), tr("Point Size")});
    pointsTable->setColumnCount(3);
    pointsTable->setHorizontalHeaderLabels({tr("Series"), tr("X"), tr("Y")});
    for (QTableWidget *table : {seriesTable, pointsTable}) {
        table->horizontalHeader()->setStretchLastSection(true);
        table->verticalHeader()->hide();
    }

    connect(demoButton, &QPushButton::clicked, this, &ScatterPlotDriver::loadDemoData);
    ui->label_3->setText(tr("Export chart as:"));
    // The lambda reads the lists when it is called, not now, so the text it returns includes later
    // edits.
    exporter = PlotExportControls::replacing(
        {ui->exportPdfButton, ui->exportPngButton, ui->exportJpgButton}, Scatter, this, chart, ui->verticalLayout,
        [this] { return PlotDataText::scatter(seriesModel, pointsModel); }, closeButton);
    PlotSideColumn::holdGroupHeights(ui->controlsPanel, ui->controlsScrollAreaWidget);

    // cellChanged also fires when code puts an item into a table, not just when the user types.
    // The refresh methods therefore block it.
    connect(seriesTable, &QTableWidget::cellChanged, this, &ScatterPlotDriver::onSeriesTableChanged);
    connect(pointsTable, &QTableWidget::cellChanged, this, &ScatterPlotDriver::onPointsTableChanged);
    connect(rangeModeCombo, &QComboBox::currentIndexChanged, this, &ScatterPlotDriver::onRangeModeChanged);
    // The four boxes share one slot, which reads all of them again. It does nothing while the
    // range is automatic.
    for (QDoubleSpinBox *spin : {xminSpin, xmaxSpin, yminSpin, ymaxSpin})
        connect(spin, &QDoubleSpinBox::valueChanged, this, &ScatterPlotDriver::onFixedRangeChanged);
    connect(gridCheck, &QCheckBox::toggled, this, [this](bool on) {
        chart->setShowGrid(on);
        savePersistentPlotSettings();
    });
    connect(legendCheck, &QCheckBox::toggled, this, [this](bool on) {
        chart->setShowLegend(on);
        savePersistentPlotSettings();
    });
    connect(titleEdit, &QLineEdit::textChanged, this, &ScatterPlotDriver::onTitleChanged);
    connect(subtitleEdit, &QLineEdit::textChanged, this, &ScatterPlotDriver::onSubtitleChanged);
    // From here on the controls drive the chart directly. Their values enter neither the lists nor
    // the saved settings.
    connect(ui->xLabelEdit, &QLineEdit::textChanged, chart, &ScatterPlotWidget::setXAxisLabel);
    connect(ui->yLabelEdit, &QLineEdit::textChanged, chart, &ScatterPlotWidget::setYAxisLabel);
    connect(ui->connectCheck, &QCheckBox::toggled, chart, &ScatterPlotWidget::setConnectPoints);
    connect(ui->xGridCountSpin, &QSpinBox::valueChanged, chart, &ScatterPlotWidget::setXGridCount);
    connect(ui->yGridCountSpin, &QSpinBox::valueChanged, chart, &ScatterPlotWidget::setYGridCount);

    // With factors 3 and 1, about 300 of 400 additional pixels go to the first pane and 100 to the
    // second.
    ui->splitterMain->setStretchFactor(0, 3);
    ui->splitterMain->setStretchFactor(1, 1);
    ui->splitterLeft->setStretchFactor(0, 3);
    ui->splitterLeft->setStretchFactor(1, 1);
    PlotSideColumn::sizeSplitterLater(ui->splitterMain, sideTabs);

    chart->setMinimumHeight(220);
    // Set after the connects above, so that a changed count reaches the chart through
    // valueChanged.
    ui->xGridCountSpin->setValue(5);
    ui->yGridCountSpin->setValue(5);

    // This sets the range mode to automatic before the first rebuild, which reads the mode from
    // the combo box.
    applyPersistentPlotSettings(true);
    loadDemoData();
    WheelGuard::install(this);
}

ScatterPlotDriver::~ScatterPlotDriver()
{
    // Frees just the generated structure of pointers. The widgets are children of this panel and
    // are destroyed with it.
    delete ui;
}

QTableWidgetItem *ScatterPlotDriver::makeCheckItem(bool checked)
{
    auto *item = new QTableWidgetItem;
    // ItemIsEditable is left out, so the box can be toggled but no text can be typed into the
    // cell. The item has no owner until setItem hands it to a table.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

void ScatterPlotDriver::setup_data(QList<ScatterPlotWidget::Series *> series,
                                   QList<ScatterPlotWidget::Point *> points)
{
    // Clearing first makes a second call replace the data instead of adding to it. Null entries in
    // either argument are skipped below.
    seriesModel.clear();
    pointsModel.clear();
    for (const ScatterPlotWidget::Series *given : series) {
        if (!given)
            continue;
        ScatterPlotWidget::Series s;
        s.name = given->name;
        s.color = given->color;
        s.pointSize = given->pointSize;
        s.visible = given->visible;
        seriesModel.append(s);
    }
    for (const ScatterPlotWidget::Point *p : points)
        if (p)
            pointsModel.append({p->x, p->y, p->seriesIndex});
    {
        // The blocked signal would have sent the title to the chart; rebuildChartFromModel sends
        // it at the end instead. For that reason the fields must be filled before the rebuild.
        const QSignalBlocker quiet(titleEdit);
        titleEdit->setText(tr("Scatter Plot"));
    }
    {
        const QSignalBlocker quiet(subtitleEdit);
        subtitleEdit->setText(QStringLiteral(" "));
    }
    refreshSeriesTable();
    refreshPointsTable();
    rebuildChartFromModel();
}

void ScatterPlotDriver::loadDemoData()
{
    // Edits made so far are discarded. A fixed range stays in force, because the rebuild takes the
    // mode and limits from the controls, which are not touched here.
    seriesModel = PlotDemoData::scatterSeries();
    pointsModel = PlotDemoData::scatterPoints();
    {
        const QSignalBlocker quiet(titleEdit);
        titleEdit->setText(PlotDemoData::scatterTitle());
    }
    {
        const QSignalBlocker quiet(subtitleEdit);
        subtitleEdit->setText(PlotDemoData::scatterSubtitle());
    }
    refreshSeriesTable();
    refreshPointsTable();
    rebuildChartFromModel();
}

void ScatterPlotDriver::refreshSeriesTable()
{
    // Without the blocker each setItem would call onSeriesTableChanged and rebuild the chart: 30
    // times for 10 series with three cells. The table still repaints, since its item model is a
    // separate object.
    const QSignalBlocker quiet(seriesTable);
    seriesTable->setRowCount(int(seriesModel.size()));
    for (int i = 0; i < seriesModel.size(); ++i) {
        seriesTable->setItem(i, 0, PlotTableCells::text(seriesModel[i].name));
        seriesTable->setItem(i, 1, makeCheckItem(seriesModel[i].visible));
        seriesTable->setItem(i, 2, PlotTableCells::number(seriesModel[i].pointSize, 4));
    }
    seriesTable->setColumnWidth(1, 70);
    seriesTable->setColumnWidth(2, 90);
}

// Row i shows pointsModel[i]. onPointsTableChanged uses the row as list index, so the table must
// stay in list order.
void ScatterPlotDriver::refreshPointsTable()
{
    const QSignalBlocker quiet(pointsTable);
    pointsTable->setRowCount(int(pointsModel.size()));
    for (int i = 0; i < pointsModel.size(); ++i) {
        pointsTable->setItem(i, 0, PlotTableCells::integer(pointsModel[i].seriesIndex));
        pointsTable->setItem(i, 1, PlotTableCells::number(pointsModel[i].x, 8));
        pointsTable->setItem(i, 2, PlotTableCells::number(pointsModel[i].y, 8));
    }
}

void ScatterPlotDriver::enableRangeFields(bool on)
{
    // Disabling a box keeps its value, so the limits are still there when the fixed range is
    // chosen again.
    for (QDoubleSpinBox *spin : {xminSpin, xmaxSpin, yminSpin, ymaxSpin})
        spin->setEnabled(on);
}

void ScatterPlotDriver::rebuildChartFromModel()
{
    if (!chart)
        return;
    chart->clear();
    // Hidden series are added too, with visible false, so the order stays that of seriesModel.
    for (const ScatterPlotWidget::Series &s : seriesModel)
        chart->addSeries(s);
    chart->setPoints(pointsModel);

    // Index 1 means a fixed range; any other index, also -1 for no selection, means automatic.
    const bool fixed = rangeModeCombo->currentIndex() == 1;
    enableRangeFields(fixed);
    chart->setRangeMode(fixed ? ScatterPlotWidget::Fixed : ScatterPlotWidget::Auto);
    if (fixed)
        onFixedRangeChanged();

    chart->setTitle(titleEdit->text());
    chart->setSubtitle(subtitleEdit->text());
}

void ScatterPlotDriver::onSeriesTableChanged(int row, int column)
{
    if (row < 0 || row >= seriesModel.size())
        return;
    QTableWidgetItem *item = seriesTable->item(row, column);
    // A reference into the list, valid because nothing in this method adds or removes entries. A
    // missing item gives an empty name or a hidden series, but leaves the point size alone.
    ScatterPlotWidget::Series &s = seriesModel[row];
    if (column == 0) {
        s.name = item ? item->text() : QString();
    } else if (column == 1) {
        s.visible = item && item->checkState() == Qt::Checked;
    } else if (column == 2 && item) {
        // Any finite size is taken; the chart draws at least a 2-pixel radius.
        double size = 0.0;
        // The number goes into a local first, so refused text leaves the stored size unchanged.
        // The rebuild at the end runs in either case.
        if (PlotTableCells::finite(item->text(), &size)) {
            s.pointSize = size;
            PlotTableCells::accept(seriesTable, item);
        } else {
            PlotTableCells::restore(seriesTable, item);
        }
    }
    rebuildChartFromModel();
}

void ScatterPlotDriver::onPointsTableChanged(int row, int column)
{
    if (row < 0 || row >= pointsModel.size())
        return;
    QTableWidgetItem *item = pointsTable->item(row, column);
    ScatterPlotWidget::Point &p = pointsModel[row];
    if (item && column == 0) {
        bool ok = false;
        // Base 10 reads "010" as ten, and " 2 " passes after trimming, while "1.5" fails. A failed
        // conversion returns 0, which is also a possible index, so ok must be tested.
        const int index = item->text().trimmed().toInt(&ok, 10);
        if (ok) {
            p.seriesIndex = index;
            PlotTableCells::accept(pointsTable, item);
        } else {
            PlotTableCells::restore(pointsTable, item);
        }
    } else if (item && (column == 1 || column == 2)) {
        double v = 0.0;
        if (PlotTableCells::finite(item->text(), &v)) {
            (column == 1 ? p.x : p.y) = v;
            PlotTableCells::accept(pointsTable, item);
        } else {
            PlotTableCells::restore(pointsTable, item);
        }
    }
    rebuildChartFromModel();
}

void ScatterPlotDriver::onRangeModeChanged(int index)
{
    const bool fixed = index == 1;
    enableRangeFields(fixed);
    chart->setRangeMode(fixed ? ScatterPlotWidget::Fixed : ScatterPlotWidget::Auto);
    // Limits edited in automatic mode were not passed on, so they are sent now.
    if (fixed)
        onFixedRangeChanged();
}

void ScatterPlotDriver::onFixedRangeChanged()
{
    // The combo box already holds its new index when onRangeModeChanged calls this, so the test
    // lets that call through.
    if (!chart || rangeModeCombo->currentIndex() != 1)
        return;
    // Equal ends would leave an empty axis: the maximum moves one unit up.
    const double xmin = xminSpin->value();
    const double ymin = yminSpin->value();
    // For example, 5 and 5 give the chart 5 to 6, while the box still shows 5.
    const double xmax = xmaxSpin->value() == xmin ? xmin + 1.0 : xmaxSpin->value();
    const double ymax = ymaxSpin->value() == ymin ? ymin + 1.0 : ymaxSpin->value();
    chart->setFixedXRange(xmin, xmax);
    chart->setFixedYRange(ymin, ymax);
}

void ScatterPlotDriver::onTitleChanged(const QString &text)
{
    if (chart)
        chart->setTitle(text);
}

void ScatterPlotDriver::onSubtitleChanged(const QString &text)
{
    if (chart)
        chart->setSubtitle(text);
}

void ScatterPlotDriver::applyPersistentPlotSettings(bool resetRangeMode)
{
    const PlotSettings s = PlotSettingsManager(QStringLiteral("scatter")).load();
    {
        // Without the blocker, setChecked could run the toggled handler and save settings in the
        // middle of loading them. The chart is therefore told directly below.
        const QSignalBlocker quiet(gridCheck);
        gridCheck->setChecked(s.showGrid);
    }
    chart->setShowGrid(s.showGrid);
    {
        const QSignalBlocker quiet(legendCheck);
        legendCheck->setChecked(s.showLegend);
    }
    chart->setShowLegend(s.showLegend);
    chart->setTitlePointSize(s.titlePointSize);
    chart->setSubtitlePointSize(s.subtitlePointSize);
    chart->setAxisLabelPointSize(s.axisLabelPointSize);
    chart->setTickLabelPointSize(s.tickLabelPointSize);
    chart->setLegendPointSize(s.legendPointSize);
    chart->setAutomaticMargins(s.automaticMargins);
    chart->setMargins(QMarginsF(s.minimumLeftMargin, s.minimumTopMargin, s.minimumRightMargin,
                                s.minimumBottomMargin));
    chart->setRangePaddingFraction(s.paddingFraction);
    // Appearance edits keep a fixed range the user chose; a new panel starts automatic.
    if (resetRangeMode) {
        {
            // With the signal blocked, onRangeModeChanged does not run, so its two effects,
            // disabled fields and automatic mode, are repeated by hand.
            const QSignalBlocker quiet(rangeModeCombo);
            rangeModeCombo->setCurrentIndex(0);
        }
        enableRangeFields(false);
        chart->setRangeMode(ScatterPlotWidget::Auto);
    }
}

void ScatterPlotDriver::savePersistentPlotSettings()
{
    const PlotSettingsManager manager(QStringLiteral("scatter"));
    // Loading first keeps the font sizes, margins and padding already stored; just the two check
    // box values are replaced.
    PlotSettings s = manager.load();
    s.showGrid = gridCheck->isChecked();
    s.showLegend = legendCheck->isChecked();
    manager.save(s);
    // The reload follows the save so that the appearance tab does not go on with older values.
    if (appearancePanel)
        appearancePanel->reload();
}

// setupUi connects this slot by its name to the clicked signal of pushButton_close, so renaming
// either breaks the link. Directly connected receivers of the signal run before the close is
// requested.
void ScatterPlotDriver::on_pushButton_close_clicked()
{
    emit signal_close_scatterPlot();
    requestPanelClose();
}

void ScatterPlotDriver::exportSelectedFormat()
{
    // exporter is set once in the constructor, so this and the forwarding methods below use it
    // without a null test.
    exporter->exportSelectedFormat();
}

void ScatterPlotDriver::exportPng()
{
    exporter->exportPng();
}

void ScatterPlotDriver::exportJpg()
{
    exporter->exportJpg();
}

void ScatterPlotDriver::exportPdf()
{
    exporter->exportPdf();
}

void ScatterPlotDriver::copyImage()
{
    exporter->copyImage();
}

void ScatterPlotDriver::copyData()
{
    exporter->copyData();
}

void ScatterPlotDriver::saveExportPreferences()
{
    exporter->saveExportPreferences();
}
