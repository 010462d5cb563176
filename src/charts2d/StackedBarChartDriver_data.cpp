// The data side of the stacked bar panel: the working copy of the groups, the chart-mode rules,
// the group, item and legend tables and their check boxes.

#include "StackedBarChartDriver.h"

#include "PlotDataText.h"
#include "ui_StackedBarChartDriver.h"

#include <QHeaderView>
#include <QPixmap>
#include <QSignalBlocker>

#include <cmath>

namespace {

using Chart = StackedBarChartWidget;

// The sum over the visible items with a positive value.
double groupTotal(const Chart::BarGroup &g)
{
    // Items of 3, -2, a hidden 5 and an infinity total 3. The finite test keeps one infinite value
    // from swamping the sum, which is also the divisor for the Fraction column.
    double total = 0.0;
    for (const Chart::StackItem &item : g.items)
        if (item.visible && std::isfinite(item.value) && item.value > 0.0)
            total += item.value;
    return total;
}

// Leaves out ItemIsEditable, so a click can only flip the tick, and that reaches the panel as
// itemChanged. The table given the cell through setItem owns it.
QTableWidgetItem *checkCell(bool checked)
{
    auto *item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

QTableWidgetItem *readOnlyCell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

QIcon swatch(const QColor &colour)
{
    QPixmap square(14, 14);
    square.fill(colour);
    return QIcon(square);
}

} // namespace

// Replaces the working copy, the chart's data and all tables in one go. The chart must be given
// its data before updateChartModeCombo, which reads the mode back from it, and the group table
// must be filled before a row can be selected.
void StackedBarChartDriver::setPlotData(const StackedBarChartWidget::StackedBarPlotData &plotData)
{
    if (!chart)
        return;
    // Works on a copy so the mode can be corrected first. Grouped bars with per-group items become
    // stacked here; otherwise the chart would switch its own legend mode to shared and disagree
    // with the panel's.
    Chart::StackedBarPlotData copy = plotData;
    if (copy.legendMode == Chart::PerGroupItems && copy.chartMode != Chart::Stacked)
        copy.chartMode = Chart::Stacked;
    groups = copy.groups;
    legendMode = copy.legendMode;
    chart->setPlotData(copy);

    updateChartModeCombo();
    populateGroupTable();
    populateLegendCombo();
    if (!groups.isEmpty()) {
        selectGroupRow(0);
    } else {
        const QSignalBlocker quiet(ui->stackTable);
        ui->stackTable->setRowCount(0);
    }
    // Not left to the selection signal: if row 0 was already selected, selecting it again sends
    // none and the item table would keep the old data. Without groups the index is -1, which
    // empties the table.
    populateStackTable(selectedGroupIndex());
    populateLegendTable(ui->legendCombo->currentIndex());
}

// The chart mode argument is ignored, and the result keeps the default modes of a new
// StackedBarPlotData. Values and visibility stay with each group; only names and colours are taken
// from the first.
StackedBarChartWidget::StackedBarPlotData StackedBarChartDriver::makeSharedItemsPlotDataFromGroupedItems(
    const QList<StackedBarChartWidget::BarGroup> &input, StackedBarChartWidget::ChartMode)
{
    Chart::StackedBarPlotData result;
    if (input.isEmpty())
        return result;
    const Chart::BarGroup &first = input.first();
    for (const Chart::BarGroup &g : input) {
        Chart::BarGroup out;
        out.name = g.name;
        out.visible = g.visible;
        // With three items in the first group, a group of five keeps its first three and a group
        // of two stays at two, as nothing is padded.
        const qsizetype n = std::min(g.items.size(), first.items.size());
        for (qsizetype i = 0; i < n; ++i)
            out.items.append({first.items[i].name, g.items[i].value, first.items[i].color, g.items[i].visible});
        result.groups.append(out);
    }
    return result;
}

void StackedBarChartDriver::setGroups(const QList<StackedBarChartWidget::BarGroup> &newGroups)
{
    if (!chart)
        return;
    groups = newGroups;
    applyGroupsToChart();
    populateGroupTable();
    populateLegendCombo();
    populateLegendTable(ui->legendCombo->currentIndex());
    if (!groups.isEmpty()) {
        selectGroupRow(0);
    } else {
        const QSignalBlocker quiet(ui->stackTable);
        ui->stackTable->setRowCount(0);
    }
}

bool StackedBarChartDriver::hasCompatibleSharedItems(const QList<StackedBarChartWidget::BarGroup> &list)
{
    if (list.isEmpty())
        return false;
    for (const Chart::BarGroup &g : list)
        if (g.items.size() != list.first().items.size())
            return false;
    return true;
}

void StackedBarChartDriver::updateTableTitles()
{
    if (!chart)
        return;
    const bool grouped = chart->chartMode == Chart::Grouped;
    ui->groupBox_groups->setTitle(grouped ? tr("Groups / Categories") : tr("Groups"));
    ui->groupBox_subitems->setTitle(grouped ? tr("Samples for Selected Group") : tr("Subitems for Selected Group"));
    ui->stackTable->setHorizontalHeaderLabels(
        {tr("Plot"), grouped ? tr("Sample") : tr("Subitem"), tr("Value"), tr("Fraction")});
}

// Rebuilds the entries because "Grouped bars" is offered only with shared items. Its place at
// index 1 is what onChartModeChanged tests for.
void StackedBarChartDriver::updateChartModeCombo()
{
    if (!chart)
        return;
    // Without the blocker, clear() would report index -1, onChartModeChanged would set the chart
    // to stacked, and the test for Grouped below would find the mode already lost.
    const QSignalBlocker quiet(ui->chartModeCombo);
    ui->chartModeCombo->clear();
    ui->chartModeCombo->addItem(QStringLiteral("Stacked bars"));
    if (legendMode == Chart::SharedItems) {
        ui->chartModeCombo->addItem(QStringLiteral("Grouped bars"));
        ui->chartModeCombo->setCurrentIndex(chart->chartMode == Chart::Grouped ? 1 : 0);
    } else {
        ui->chartModeCombo->setCurrentIndex(0);
    }
}

// Builds complete plot data from the working copy instead of calling the chart's setChartMode, so
// groups, legend mode and chart mode arrive together. The value mode comes from the chart because
// the percent check box writes it only there.
void StackedBarChartDriver::onChartModeChanged(int index)
{
    if (!chart)
        return;
    Chart::StackedBarPlotData next;
    next.groups = groups;
    next.legendMode = legendMode;
    next.valueMode = chart->valueMode;
    // Grouped bars only with shared items.
    next.chartMode = (index == 1 && legendMode == Chart::SharedItems) ? Chart::Grouped : Chart::Stacked;
    chart->setPlotData(next);
    // Resets the legend choice to its first entry, then fills the table by hand since the combo's
    // signals are blocked during the rebuild.
    populateLegendCombo();
    populateLegendTable(ui->legendCombo->currentIndex());
}

// Sends the edited groups while keeping the modes the chart has now, so ticking a box does not
// change how the bars are drawn. The int cast gives both branches of the conditional one type.
void StackedBarChartDriver::applyGroupsToChart()
{
    if (!chart)
        return;
    Chart::StackedBarPlotData next;
    next.groups = groups;
    next.chartMode = chart->chartMode;
    next.valueMode = chart->valueMode;
    next.legendMode = chart->chartMode == Chart::Grouped ? int(Chart::SharedItems) : chart->legendMode;
    chart->setPlotData(next);
}

void StackedBarChartDriver::populateGroupTable()
{
    QTableWidget *table = ui->groupTable;
    // setItem emits itemChanged, so without this each tick cell placed would re-enter
    // onGroupItemChanged while the table is half filled.
    const QSignalBlocker quiet(table);
    table->setRowCount(int(groups.size()));
    for (int r = 0; r < groups.size(); ++r) {
        table->setItem(r, 0, checkCell(groups[r].visible));
        table->setItem(r, 1, readOnlyCell(groups[r].name));
        table->setItem(r, 2, readOnlyCell(QString::number(groupTotal(groups[r]), 'g', 6)));
    }
    table->resizeColumnsToContents();
}

void StackedBarChartDriver::populateStackTable(int row)
{
    QTableWidget *table = ui->stackTable;
    const QSignalBlocker quiet(table);
    // Covers -1 from selectedGroupIndex when no row is selected.
    if (row < 0 || row >= groups.size()) {
        table->setRowCount(0);
        return;
    }
    const Chart::BarGroup &g = groups[row];
    const double total = groupTotal(g);
    const bool shared = chart && legendMode == Chart::SharedItems;
    table->setRowCount(int(g.items.size()));
    for (int i = 0; i < g.items.size(); ++i) {
        const Chart::StackItem &item = g.items[i];
        // With shared items the first group's names stand for all groups; an item beyond that
        // group's count keeps its own name.
        QString name = item.name;
        if (shared && i < groups.first().items.size())
            name = groups.first().items[i].name;
        // With a total of 8, a visible value of 2 gives "25.00%". Hidden or non-finite items, and
        // groups whose total is 0, show a plain "0", which also avoids dividing by zero.
        QString fraction = QStringLiteral("0");
        if (total > 0.0 && item.visible && std::isfinite(item.value))
            fraction = QString::number(item.value * 100.0 / total, 'f', 2) + QStringLiteral("%");
        table->setItem(i, 0, checkCell(item.visible));
        table->setItem(i, 1, readOnlyCell(name));
        table->setItem(i, 2, readOnlyCell(PlotDataText::number(item.value, 6)));
        table->setItem(i, 3, readOnlyCell(fraction));
    }
    table->resizeColumnsToContents();
}

// Each entry carries a group index as its data, or -1 for the whole chart, and populateLegendTable
// reads that number instead of the entry's position. Callers fill the legend table themselves, as
// no signal leaves this rebuild.
void StackedBarChartDriver::populateLegendCombo()
{
    QComboBox *combo = ui->legendCombo;
    const QSignalBlocker quiet(combo);
    combo->clear();
    if (legendMode == Chart::SharedItems) {
        combo->addItem(tr("Shared items"), -1);
    } else {
        combo->addItem(tr("All solutes"), -1);
        for (int g = 0; g < groups.size(); ++g)
            combo->addItem(groups[g].name, g);
    }
    // A previous choice is not restored, so rebuilding returns the legend to its first entry.
    combo->setCurrentIndex(0);
}

void StackedBarChartDriver::populateLegendTable(int comboIndex)
{
    QTableWidget *table = ui->legendTable;
    const QSignalBlocker quiet(table);
    table->setRowCount(0);
    if (!chart)
        return;
    // Each swatch takes the colour the chart draws the item in.
    const auto addRow = [table](const QColor &colour, const QString &name) {
        const int r = table->rowCount();
        table->insertRow(r);
        auto *swatchCell = new QTableWidgetItem;
        swatchCell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        swatchCell->setIcon(swatch(colour));
        table->setItem(r, 0, swatchCell);
        table->setItem(r, 1, readOnlyCell(name));
    };

    // Per-group legends list visible items only, whereas the shared legend below lists each item
    // of the first group, hidden or not. With data 1 and three groups, just group 1 contributes
    // rows; -1 lets all three through.
    if (legendMode != Chart::SharedItems) {
        const int c = ui->legendCombo->itemData(comboIndex).toInt();
        if (c < 0)
            ui->legendTitleLabel->setText(tr("Legend: All solutes"));
        else if (c < groups.size())
            ui->legendTitleLabel->setText(tr("Legend: %1").arg(groups[c].name));
        else
            ui->legendTitleLabel->setText(tr("Legend"));
        // The colour is asked for with the item's own indices, so skipping hidden items does not
        // shift the colours of those after them.
        for (int g = 0; g < groups.size(); ++g) {
            if (c >= 0 && g != c)
                continue;
            for (int j = 0; j < groups[g].items.size(); ++j)
                if (groups[g].items[j].visible)
                    addRow(chart->stackColor(g, j), groups[g].items[j].name);
        }
        table->resizeColumnToContents(0);
        return;
    }
    if (groups.isEmpty())
        return;
    ui->legendTitleLabel->setText(tr("Legend: shared items"));
    for (int j = 0; j < groups.first().items.size(); ++j)
        addRow(chart->stackColor(0, j), groups.first().items[j].name);
    table->resizeColumnToContents(0);
}

void StackedBarChartDriver::onLegendSelectionChanged(int index)
{
    populateLegendTable(index);
}

// Returns the topmost selected row, or -1 without a selection. The table allows a single
// selection, so this is normally the only one.
int StackedBarChartDriver::selectedGroupIndex() const
{
    const QList<QTableWidgetSelectionRange> ranges = ui->groupTable->selectedRanges();
    int row = -1;
    for (const QTableWidgetSelectionRange &range : ranges)
        if (row < 0 || range.topRow() < row)
            row = range.topRow();
    return row;
}

void StackedBarChartDriver::selectGroupRow(int row)
{
    // With signals on, so the item table follows the selection.
    if (row >= 0 && row < ui->groupTable->rowCount())
        ui->groupTable->selectRow(row);
}

void StackedBarChartDriver::onGroupItemChanged(QTableWidgetItem *item)
{
    if (!chart || !item || item->column() != 0)
        return;
    // The row and check state are read before the tables are rebuilt: populateGroupTable replaces
    // this cell, and the table deletes the old one, so item must not be used after that call.
    const int r = item->row();
    if (r < 0 || r >= groups.size())
        return;
    groups[r].visible = item->checkState() == Qt::Checked;
    applyGroupsToChart();
    populateGroupTable();
    populateLegendCombo();
    populateLegendTable(ui->legendCombo->currentIndex());
    // Makes the ticked group the selected one; if it was not selected before, the signal refreshes
    // the item table as well.
    selectGroupRow(r);
}

void StackedBarChartDriver::onStackItemChanged(QTableWidgetItem *item)
{
    if (!chart || !item || item->column() != 0)
        return;
    // The item table does not store its group, so the row selected in the group table decides
    // which group the tick belongs to.
    const int r = selectedGroupIndex();
    const int i = item->row();
    if (r < 0 || i < 0 || r >= groups.size() || i >= groups[r].items.size())
        return;
    // Read now because populateStackTable below replaces the cell that item points to.
    const bool visible = item->checkState() == Qt::Checked;
    if (legendMode == Chart::SharedItems) {
        // One series across the groups.
        for (Chart::BarGroup &g : groups)
            if (i < g.items.size())
                g.items[i].visible = visible;
    } else {
        groups[r].items[i].visible = visible;
    }
    applyGroupsToChart();
    populateGroupTable();
    selectGroupRow(r);
    // Called directly because the row is usually still selected, in which case selectGroupRow
    // sends no signal. It refreshes the fractions, which depend on the new total.
    populateStackTable(r);
    // Refills with the current combo entry and leaves the combo alone, so the chosen group's
    // legend stays in view.
    populateLegendTable(ui->legendCombo->currentIndex());
}

void StackedBarChartDriver::onGroupSelectionChanged()
{
    populateStackTable(selectedGroupIndex());
}
