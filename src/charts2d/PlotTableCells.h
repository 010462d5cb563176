#pragma once
// Table cells of the chart panels. A number cell remembers the last text that was accepted for
// it, so an edit the panel refuses puts that text back instead of leaving a value on show that
// the chart does not have.

#include <QString>

class QTableWidget;
class QTableWidgetItem;

class PlotTableCells
{
public:
    // An editable text cell.
    static QTableWidgetItem *text(const QString &text);
    // An editable number cell, 'g' with precision; a value that is not finite shows empty.
    static QTableWidgetItem *number(double value, int precision);
    // An editable whole-number cell.
    static QTableWidgetItem *integer(int value);
    // Whether text reads as a finite number (C form, or the user's locale).
    static bool finite(const QString &text, double *value);
    // The cell's current text becomes its accepted text.
    static void accept(QTableWidget *table, QTableWidgetItem *item);
    // The cell shows its accepted text again; the table's signals stay quiet meanwhile.
    static void restore(QTableWidget *table, QTableWidgetItem *item);
};
