/*
 * Connects a form of check boxes, text fields and tables to a stacked bar chart and carries user
 * edits over to it. The constructor gives controls their starting state before connecting them,
 * then pushes the saved settings and the combo choices to the chart. Grid, legend, font sizes and
 * margins come from the settings stored under "bar", while the Y inversion has a key of its own.
 * If the form holds no usable chart, the constructor stops early and leaves the chart, exporter
 * and appearance pointers null, which is why the slots test them. Exports are passed on to the
 * exporter, which reads the current groups.
 */
#include "StackedBarChartDriver.h"

#include "PlotAppearancePanel.h"
#include "PlotDataText.h"
#include "PlotDemoData.h"
#include "PlotExportControls.h"
#include "PlotSettingsManager.h"
#include "PlotSideColumn.h"
#include "PlotTableCells.h"
#include "WheelGuard.h"
#include "foundation/ui/dialog_gates.h"
#include "ui_StackedBarChartDriver.h"

#include <QHeaderView>
#include <QSettings>
#include <QSignalBlocker>

namespace {

// QSettings cannot be copied, so returning it by value relies on the guaranteed copy elision of
// C++17. Each call opens its own object on the same stored settings.
QSettings store()
{
    return QSettings(QStringLiteral("Corvane"), QStringLiteral("Tovu"));
}

// Read once in the constructor and written on each toggle, directly through store() and not
// through PlotSettingsManager.
const QString invertKey = QStringLiteral("plots/bar/invertYAxis");

} // namespace

StackedBarChartDriver::StackedBarChartDriver(QWidget *parent)
    : PlotPanelBase(StackedBar, parent), ui(new Ui::StackedBarChartDriver)
{
    // setupUi also connects slots named on_<object>_<signal>, which is how
    // on_pushButton_close_clicked gets its signal.
    ui->setupUi(this);
    PlotUiMetrics::applyStandardControlHeights(this);

    // Going through QWidget lets this compile whatever class the form gives the member;
    // qobject_cast then checks the real type at run time and yields null on a mismatch.
    chart = qobject_cast<StackedBarChartWidget *>(static_cast<QWidget *>(ui->stackedBarChartWidget));
    // Everything below uses the chart without testing it, so construction ends here and the
    // remaining members keep their null defaults.
    if (!chart) {
        dialog_gates::current().critical(this, tr("UI Error"),
                                         tr("stackedBarChartWidget is not a StackedBarChartWidget.\n"
                                            "Promote it in Designer if you edit the .ui file."));
        return;
    }

    // build() hands back the appearance panel through its last argument, so this call must come
    // before the connect that uses the pointer.
    sideTabs = PlotSideColumn::build(this, ui->splitterMain, ui->controlsPanel, QStringLiteral("bar"),
                                     &appearancePanel);
    connect(appearancePanel, &PlotAppearancePanel::settingsChanged, this,
            &StackedBarChartDriver::applyPersistentPlotSettings);

    // Filled before the combo is connected, so no slot runs yet; the end of the constructor calls
    // the two mode slots by hand instead.
    ui->chartModeCombo->addItems({QStringLiteral("Stacked bars"), QStringLiteral("Grouped bars")});
    ui->chartModeCombo->setCurrentIndex(0);
    // The order matters: onLabelModeChanged casts the index straight to XLabelMode.
    ui->labelModeCombo->addItems({QStringLiteral("Bottom horizontal"), QStringLiteral("Bottom vertical"),
                                  QStringLiteral("Top horizontal"), QStringLiteral("Top vertical")});
    ui->labelModeCombo->setCurrentIndex(0);
    ui->groupTable->setColumnCount(3);
    ui->groupTable->setHorizontalHeaderLabels(
        {QStringLiteral("Plot"), QStringLiteral("Group"), QStringLiteral("Total")});
    ui->stackTable->setColumnCount(4);
    ui->stackTable->setHorizontalHeaderLabels(
        {QStringLiteral("Plot"), QStringLiteral("Subitem"), QStringLiteral("Value"), QStringLiteral("Fraction")});
    ui->legendTable->setColumnCount(2);
    ui->legendTable->setHorizontalHeaderLabels({QString(), QStringLiteral("Solute")});
    ui->legendTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    ui->legendTable->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    ui->legendTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (QTableWidget *table : {ui->groupTable, ui->stackTable, ui->legendTable}) {
        table->horizontalHeader()->setStretchLastSection(true);
        table->verticalHeader()->hide();
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
    }

    // Before the fields are connected: the chart keeps its own titles until a field changes.
    const QStringList texts = PlotDemoData::stackedBarTexts();
    // Indexing needs at least four texts here, whereas setDemoTexts uses value(), which gives an
    // empty string past the end.
    ui->lineEdit_title->setText(texts[0]);
    ui->lineEdit_subTitle->setText(texts[1]);
    ui->lineEdit_xAxisTitle->setText(texts[2]);
    ui->lineEdit_yAxisTitle->setText(texts[3]);

    // The spin box is not connected yet, so its value has to be handed to the chart explicitly.
    ui->gridCountSpin->setValue(5);
    chart->setGridCount(ui->gridCountSpin->value());
    // A starting state only: applyPersistentPlotSettings replaces it with the saved choice further
    // down.
    ui->showLegendCheck->setChecked(true);
    ui->legendPanel->show();

    invertYAxisCheck = new QCheckBox(tr("Invert Y axis"), ui->groupBox_plot);
    ui->formLayout_plot->addRow(tr("Y axis"), invertYAxisCheck);
    const bool inverted = store().value(invertKey, false).toBool();
    // Set before the connect below, so restoring the saved state does not write it back to the
    // store.
    invertYAxisCheck->setChecked(inverted);
    // invertYAxis is a plain field, not a setter, so the repaint has to be requested separately.
    chart->invertYAxis = inverted;
    chart->update();
    connect(invertYAxisCheck, &QCheckBox::toggled, this, &StackedBarChartDriver::onInvertYAxisToggled);

    chart->setValueMode(ui->normalizePercentCheck->isChecked() ? StackedBarChartWidget::Percent
                                                               : StackedBarChartWidget::Absolute);

    connect(ui->lineEdit_title, &QLineEdit::textChanged, chart, &StackedBarChartWidget::setTitle);
    connect(ui->lineEdit_subTitle, &QLineEdit::textChanged, chart, &StackedBarChartWidget::setSubtitle);
    connect(ui->lineEdit_xAxisTitle, &QLineEdit::textChanged, chart, &StackedBarChartWidget::setXAxisTitle);
    connect(ui->lineEdit_yAxisTitle, &QLineEdit::textChanged, chart, &StackedBarChartWidget::setYAxisTitle);
    connect(ui->chartModeCombo, &QComboBox::currentIndexChanged, this, &StackedBarChartDriver::onChartModeChanged);
    connect(ui->labelModeCombo, &QComboBox::currentIndexChanged, this, &StackedBarChartDriver::onLabelModeChanged);
    connect(ui->legendCombo, &QComboBox::currentIndexChanged, this,
            &StackedBarChartDriver::onLegendSelectionChanged);
    connect(ui->showGridCheck, &QCheckBox::toggled, this, &StackedBarChartDriver::onShowGridToggled);
    connect(ui->showValuesCheck, &QCheckBox::toggled, this, &StackedBarChartDriver::onShowValuesToggled);
    connect(ui->verticalValueLabels, &QCheckBox::toggled, this, [this](bool on) {
        if (chart)
            chart->setValueLabelsVertical(on);
    });
    connect(ui->fixedYRangeCheck, &QCheckBox::toggled, this, &StackedBarChartDriver::onFixedYRangeToggled);
    // editingFinished comes on Return or loss of focus, so a half-typed number is not judged while
    // the user is still typing.
    connect(ui->fixedYRangeMin, &QLineEdit::editingFinished, this, &StackedBarChartDriver::onFixedYRangeEdited);
    connect(ui->fixedYRangeMax, &QLineEdit::editingFinished, this, &StackedBarChartDriver::onFixedYRangeEdited);
    connect(ui->enableHoverCheck, &QCheckBox::toggled, this, &StackedBarChartDriver::onEnableHoverToggled);
    connect(ui->demoButtonGrouped, &QPushButton::clicked, this, &StackedBarChartDriver::resetToGroupedDemoData);
    connect(ui->demoButtonStacked, &QPushButton::clicked, this, &StackedBarChartDriver::resetToStackedDemoData);
    connect(ui->exportPdfButton, &QPushButton::clicked, this, &StackedBarChartDriver::exportPdf);
    connect(ui->exportJpgButton, &QPushButton::clicked, this, &StackedBarChartDriver::exportJpg);
    connect(ui->exportPngButton, &QPushButton::clicked, this, &StackedBarChartDriver::exportPng);

    ui->label_export->setText(tr("Export chart as:"));
    // The lambda reads the working copy each time it is called, so exported text follows the
    // groups as they are then and not as they were at construction.
    exporter = PlotExportControls::replacing({ui->exportPdfButton, ui->exportJpgButton, ui->exportPngButton},
                                             StackedBar, this, chart, ui->verticalLayout,
                                             [this] { return PlotDataText::bars(groups); }, ui->pushButton_close);

    // itemChanged also fires when code fills a cell, so the methods that fill these tables block
    // the table's signals while they work.
    connect(ui->groupTable, &QTableWidget::itemChanged, this, &StackedBarChartDriver::onGroupItemChanged);
    connect(ui->groupTable, &QTableWidget::itemSelectionChanged, this,
            &StackedBarChartDriver::onGroupSelectionChanged);
    connect(ui->stackTable, &QTableWidget::itemChanged, this, &StackedBarChartDriver::onStackItemChanged);
    connect(ui->gridCountSpin, &QSpinBox::valueChanged, chart, &StackedBarChartWidget::setGridCount);
    connect(ui->showLegendCheck, &QCheckBox::toggled, this, [this](bool on) {
        ui->legendPanel->setVisible(on);
        savePersistentPlotSettings();
    });
    // The value mode is kept only in the chart; onChartModeChanged and applyGroupsToChart read it
    // back from there when they build new plot data.
    connect(ui->normalizePercentCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (chart)
            chart->setValueMode(on ? StackedBarChartWidget::Percent : StackedBarChartWidget::Absolute);
    });

    ui->splitterMain->setStretchFactor(0, 4);
    ui->splitterMain->setStretchFactor(1, 1);
    ui->splitterPlotTables->setStretchFactor(0, 4);
    ui->splitterPlotTables->setStretchFactor(1, 1);
    ui->splitterPlotLegend->setStretchFactor(0, 5);
    ui->splitterPlotLegend->setStretchFactor(1, 1);
    ui->controlsPanel->setMinimumWidth(280);
    ui->legendPanel->setMinimumWidth(150);
    ui->legendPanel->setMaximumWidth(240);
    ui->tablesPanel->setMinimumHeight(180);
    chart->setMinimumHeight(300);
    PlotSideColumn::sizeSplitterLater(ui->splitterMain, sideTabs);

    // Runs after the connections but blocks the two check boxes it sets, so loading does not
    // trigger a save.
    applyPersistentPlotSettings();
    // The working copy is still empty here, so this hands the chart an empty group list and gives
    // the legend combo its first entry.
    onChartModeChanged(ui->chartModeCombo->currentIndex());
    onLabelModeChanged(ui->labelModeCombo->currentIndex());
    WheelGuard::install(this);
}

StackedBarChartDriver::~StackedBarChartDriver()
{
    // Frees only the struct of pointers; the widgets are children of this panel and go with the
    // QWidget base afterwards.
    delete ui;
}

void StackedBarChartDriver::onLabelModeChanged(int index)
{
    // A combo without a current entry reports -1, which must not reach the enum cast.
    if (chart && index >= 0 && index <= 3)
        chart->setXLabelMode(StackedBarChartWidget::XLabelMode(index));
}

void StackedBarChartDriver::onShowGridToggled(bool on)
{
    if (chart)
        chart->setShowGrid(on);
    // The check box already holds its new state when toggled fires, so the save can read it from
    // there.
    savePersistentPlotSettings();
}

void StackedBarChartDriver::onShowValuesToggled(bool on)
{
    if (chart)
        chart->setShowValueLabels(on);
}

void StackedBarChartDriver::onEnableHoverToggled(bool on)
{
    if (chart)
        chart->setHoverEnabled(on);
}

void StackedBarChartDriver::onInvertYAxisToggled(bool on)
{
    if (chart) {
        chart->invertYAxis = on;
        chart->update();
    }
    QSettings s = store();
    s.setValue(invertKey, on);
}

// Compares numbers, not text, so an equivalent spelling stays as typed: with a minimum of 2.5,
// "2.50" is left alone. Text that finite() turns down, or another number, is replaced. setText
// does not emit editingFinished, so this cannot call onFixedYRangeEdited again.
void StackedBarChartDriver::showFixedRangeInFields()
{
    const auto show = [](QLineEdit *field, double end) {
        double shown = 0.0;
        if (!PlotTableCells::finite(field->text(), &shown) || shown != end)
            field->setText(QString::number(end, 'g', 15));
    };
    show(ui->fixedYRangeMin, chart->yAxis().minimum);
    show(ui->fixedYRangeMax, chart->yAxis().maximum);
}

void StackedBarChartDriver::onFixedYRangeToggled(bool on)
{
    if (!chart)
        return;
    // Switching off returns the chart to its automatic range but leaves the stored ends and the
    // two fields untouched.
    chart->setUseFixedYRange(on);
    if (!on)
        return;
    // Text that is no number counts as 0; the chart keeps its range for a pair it refuses.
    chart->setFixedYRange(ui->fixedYRangeMin->text().toDouble(), ui->fixedYRangeMax->text().toDouble());
    // Needed after a refusal: two empty fields give the pair 0 and 0, which the chart turns down,
    // and the fields then show the ends it kept.
    showFixedRangeInFields();
}

// Both fields are judged as a pair. With 0 to 10 in force, typing 20 as the minimum fails 20 < 10
// and the field returns to 0; to reach 20 to 30, enter the maximum first. The check-box test
// matters because setFixedYRange would itself switch the fixed range on.
void StackedBarChartDriver::onFixedYRangeEdited()
{
    if (!chart || !ui->fixedYRangeCheck->isChecked())
        return;
    double lo = 0.0, hi = 0.0;
    if (PlotTableCells::finite(ui->fixedYRangeMin->text(), &lo) &&
        PlotTableCells::finite(ui->fixedYRangeMax->text(), &hi) && lo < hi)
        chart->setFixedYRange(lo, hi);
    showFixedRangeInFields();
}

// Loads the stored settings afresh and pushes them to the controls and the chart. It runs at
// construction and whenever the appearance panel reports a change.
void StackedBarChartDriver::applyPersistentPlotSettings()
{
    if (!chart)
        return;
    const PlotSettings s = PlotSettingsManager(QStringLiteral("bar")).load();
    {
        // Without the blocker, setChecked would run onShowGridToggled, which saves and reloads the
        // appearance panel in the middle of applying.
        const QSignalBlocker quiet(ui->showGridCheck);
        ui->showGridCheck->setChecked(s.showGrid);
    }
    chart->setShowGrid(s.showGrid);
    {
        const QSignalBlocker quiet(ui->showLegendCheck);
        ui->showLegendCheck->setChecked(s.showLegend);
    }
    ui->legendPanel->setVisible(s.showLegend);
    chart->setTitlePointSize(s.titlePointSize);
    chart->setSubtitlePointSize(s.subtitlePointSize);
    chart->setAxisLabelPointSize(s.axisLabelPointSize);
    chart->setTickLabelPointSize(s.tickLabelPointSize);
    chart->setAutomaticMargins(s.automaticMargins);
    chart->setMargins(QMarginsF(s.minimumLeftMargin, s.minimumTopMargin, s.minimumRightMargin,
                                s.minimumBottomMargin));
    chart->setRangePaddingFraction(s.paddingFraction);
    // The legend is a table beside the chart and not part of its drawing, so the chart's size
    // setters do not reach it.
    QFont legendFont = ui->legendTable->font();
    legendFont.setPointSize(s.legendPointSize);
    ui->legendTable->setFont(legendFont);
    ui->legendTitleLabel->setFont(legendFont);
}

void StackedBarChartDriver::savePersistentPlotSettings()
{
    const PlotSettingsManager manager(QStringLiteral("bar"));
    // Loads first and changes two fields, so the sizes, margins and padding already stored survive
    // the save.
    PlotSettings s = manager.load();
    s.showGrid = ui->showGridCheck->isChecked();
    s.showLegend = ui->showLegendCheck->isChecked();
    manager.save(s);
    // Comes after the save, because a reload before it would still find the old values.
    if (appearancePanel)
        appearancePanel->reload();
}

// The constructor fills the fields with the stacked texts before connecting them, so a first press
// of the stacked demo changes no field and only the direct calls below reach the chart.
void StackedBarChartDriver::setDemoTexts(const QStringList &texts)
{
    ui->lineEdit_title->setText(texts.value(0));
    ui->lineEdit_subTitle->setText(texts.value(1));
    ui->lineEdit_xAxisTitle->setText(texts.value(2));
    ui->lineEdit_yAxisTitle->setText(texts.value(3));
    // A field that already held its text sends no change, yet the chart must show it.
    if (!chart)
        return;
    chart->setTitle(texts.value(0));
    chart->setSubtitle(texts.value(1));
    chart->setXAxisTitle(texts.value(2));
    chart->setYAxisTitle(texts.value(3));
}

// Goes through setPlotData, so the working copy, mode combo, tables and legend change together
// with the chart.
void StackedBarChartDriver::resetToGroupedDemoData()
{
    setPlotData(PlotDemoData::groupedBars());
    setDemoTexts(PlotDemoData::groupedBarTexts());
}

void StackedBarChartDriver::resetToStackedDemoData()
{
    setPlotData(PlotDemoData::stackedBars());
    setDemoTexts(PlotDemoData::stackedBarTexts());
}

// Connected through its name by setupUi; renaming the slot or the button breaks the link without a
// compile error.
void StackedBarChartDriver::on_pushButton_close_clicked()
{
    requestPanelClose();
}

// This and the other export calls do nothing when the constructor stopped before creating the
// exporter.
void StackedBarChartDriver::exportPdf()
{
    if (exporter)
        exporter->exportPdf();
}

void StackedBarChartDriver::exportJpg()
{
    if (exporter)
        exporter->exportJpg();
}

void StackedBarChartDriver::exportPng()
{
    if (exporter)
        exporter->exportPng();
}

void StackedBarChartDriver::exportSelectedFormat()
{
    if (exporter)
        exporter->exportSelectedFormat();
}

void StackedBarChartDriver::copyImage()
{
    if (exporter)
        exporter->copyImage();
}

void StackedBarChartDriver::copyData()
{
    if (exporter)
        exporter->copyData();
}

void StackedBarChartDriver::saveExportPreferences()
{
    if (exporter)
        exporter->saveExportPreferences();
}
