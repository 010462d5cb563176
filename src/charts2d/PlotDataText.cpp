/*
 * Turns a table widget or chart data into tab-separated lines, one for each row, point or bar
 * item. The chart texts pass their values through number() with 15 significant digits, while
 * table() copies the texts the cells already hold. A missing header, cell or finite value leaves
 * an empty field, so the later columns keep their places.
 */
#include "PlotDataText.h"

#include <QTableWidget>

#include <cmath>

QString PlotDataText::number(double value, int precision)
{
    return std::isfinite(value) ? QString::number(value, 'g', precision) : QString();
}

QString PlotDataText::table(const QTableWidget *table)
{
    if (!table)
        return QString();
    QString out;
    QStringList cells;
    for (int c = 0; c < table->columnCount(); ++c) {
        const QTableWidgetItem *header = table->horizontalHeaderItem(c);
        cells << (header ? header->text() : QString());
    }
    out += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (int r = 0; r < table->rowCount(); ++r) {
        cells.clear();
        for (int c = 0; c < table->columnCount(); ++c) {
            // item() is null for a cell that was never filled. A check state that was never set
            // reads as an invalid variant, which tells plain cells from check boxes; a partly
            // checked box gives "0".
            const QTableWidgetItem *item = table->item(r, c);
            if (!item)
                cells << QString();
            else if (item->data(Qt::CheckStateRole).isValid())
                cells << (item->checkState() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"));
            else
                cells << item->text();
        }
        out += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return out;
}

QString PlotDataText::scatter(const QList<ScatterPlotWidget::Series> &series,
                              const QList<ScatterPlotWidget::Point> &points)
{
    QString out = QStringLiteral("series\tx\ty\n");
    for (const ScatterPlotWidget::Point &p : points) {
        // A point whose index fits no series is still written, with the index in place of the
        // name.
        const bool known = p.seriesIndex >= 0 && p.seriesIndex < series.size();
        // The several-argument arg() replaces all markers in one pass, so a "%2" inside a series
        // name stays as text.
        out += QStringLiteral("%1\t%2\t%3\n")
                   .arg(known ? series[p.seriesIndex].name : QString::number(p.seriesIndex),
                        number(p.x, 15), number(p.y, 15));
    }
    return out;
}

QString PlotDataText::bars(const QList<StackedBarChartWidget::BarGroup> &groups)
{
    QString out = QStringLiteral("group\titem\tvalue\tvisible\n");
    // An item counts as visible only when its group is visible too.
    for (const StackedBarChartWidget::BarGroup &g : groups)
        for (const StackedBarChartWidget::StackItem &item : g.items)
            out += QStringLiteral("%1\t%2\t%3\t%4\n")
                       .arg(g.name, item.name, number(item.value, 15),
                            (g.visible && item.visible) ? QStringLiteral("1") : QStringLiteral("0"));
    return out;
}
