#pragma once
// Table cells of the result viewer's tabs.

#include <QString>
#include <QTableWidgetItem>

namespace result_cells {

// A new cell with its text centred; the table takes it.
inline QTableWidgetItem *centred(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

} // namespace result_cells
