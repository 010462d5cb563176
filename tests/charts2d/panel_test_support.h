#pragma once
// Small helpers of the chart panel tests: form controls by object name, combo texts, table
// cells and a clean settings store before each test.

#include "widget_support.h"

#include <QComboBox>
#include <QSettings>
#include <QStringList>
#include <QTableWidget>
#include <QTest>

namespace panel_test {

inline QSettings store()
{
    return QSettings(QStringLiteral("Corvane"), QStringLiteral("Tovu"));
}

inline void clearStore()
{
    QSettings s = store();
    s.clear();
    s.sync();
}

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

} // namespace panel_test
