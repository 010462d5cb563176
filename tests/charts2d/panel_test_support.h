#pragma once
// Small helpers of the chart tests: form controls by object name, combo texts, table cells,
// a clean settings store before each test, where snapshots go and where a radar point lies.

#include "charts2d/RadarChartWidget.h"
#include "tovu_test.h"
#include "widget_support.h"

#include <QComboBox>
#include <QDir>
#include <QSettings>
#include <QStringList>
#include <QTableWidget>
#include <QTest>

#include <cmath>

namespace panel_test {

using tovu_test::clearStore;
using tovu_test::store;

// The form's control of that object name; the test fails at once when it is missing.
using ::child;

inline QStringList comboTexts(const QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

inline QStringList column(const QTableWidget *table, int col)
{
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r)
        out << (table->item(r, col) ? table->item(r, col)->text() : QString());
    return out;
}

// Types text into a cell as an editor would: the item changes with the table's signals on.
inline void typeInto(QTableWidget *table, int row, int col, const QString &text)
{
    QTableWidgetItem *item = table->item(row, col);
    if (!item)
        qFatal("no cell %d,%d", row, col);
    item->setText(text);
}

inline void setChecked(QTableWidget *table, int row, int col, bool on)
{
    table->item(row, col)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// A picture's path in the test's own temporary folder, which goes with the test.
inline QString snapshotPath(const QString &name)
{
    static const QTemporaryDir dir;
    return dir.filePath(name);
}

// Where a point at fraction t of the radius lies on an axis of the chart as painted at its
// current size: axis 0 points up and the axes go clockwise.
inline QPointF radarPoint(const RadarChartWidget &r, int axis, double t)
{
    const QRectF plot = r.chartRect();
    const double R = std::min(plot.width(), plot.height()) / 2;
    const double a = axis * 2 * M_PI / r.axes().size() - M_PI / 2;
    return plot.center() + QPointF(t * R * std::cos(a), t * R * std::sin(a));
}

} // namespace panel_test
