/*
 * Makes editable cells and keeps, under a private data role, the text last accepted for each
 * number. number and integer store their first text there; after an edit the caller tests it with
 * finite, then calls accept or restore.
 */
#include "PlotTableCells.h"

#include "PlotDataText.h"

#include <QLocale>
#include <QSignalBlocker>
#include <QTableWidget>

#include <cmath>

namespace {

// Cells made by text alone have nothing under this role, so restoring one would empty it.
constexpr int acceptedRole = Qt::UserRole + 1;

} // namespace

QTableWidgetItem *PlotTableCells::text(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
    return item;
}

QTableWidgetItem *PlotTableCells::number(double value, int precision)
{
    const QString shown = PlotDataText::number(value, precision);
    QTableWidgetItem *item = text(shown);
    item->setData(acceptedRole, shown);
    return item;
}

QTableWidgetItem *PlotTableCells::integer(int value)
{
    const QString shown = QString::number(value);
    QTableWidgetItem *item = text(shown);
    item->setData(acceptedRole, shown);
    return item;
}

bool PlotTableCells::finite(const QString &text, double *value)
{
    bool ok = false;
    double v = text.trimmed().toDouble(&ok);
    // The C form is tried first: "1.5" reads as 1.5 under every locale, and "1,5" gets its chance
    // with a decimal-comma locale.
    if (!ok)
        v = QLocale().toDouble(text.trimmed(), &ok);
    // The conversion also takes "inf" and "nan", so a successful parse is not enough.
    if (!ok || !std::isfinite(v))
        return false;
    if (value)
        *value = v;
    return true;
}

void PlotTableCells::accept(QTableWidget *table, QTableWidgetItem *item)
{
    if (!item)
        return;
    // Storing the role counts as a cell change and would call the table's edit slot again.
    const QSignalBlocker quiet(table);
    item->setData(acceptedRole, item->text());
}

void PlotTableCells::restore(QTableWidget *table, QTableWidgetItem *item)
{
    if (!item)
        return;
    const QSignalBlocker quiet(table);
    item->setText(item->data(acceptedRole).toString());
}
