#pragma once
// Widths that let fixed-pixel controls show their texts whole: the forms are placed in
// pixels, and a long entry or name would otherwise be cut.

#include <QStringList>

class QComboBox;
class QTableWidget;

namespace fit_text {

// Width the combo needs to show its widest entry whole, frame and arrow included.
int combo_width(const QComboBox *box);

// Widens the combo (never narrows it) to show its widest entry, to at most `room` pixels.
void widen_combo(QComboBox *box, int room);

// Width a column of the table needs to show each text whole in the table's font.
int column_width(const QTableWidget *table, const QStringList &texts);

// A column with its planned width and the texts it shows.
struct column
{
    int index = 0;
    int width = 0;
    QStringList texts;
};

// Sets the two columns to their planned widths, then moves width from the giver to the taker
// until the taker's texts fit, as far as the giver's own texts allow.
void share_columns(QTableWidget *table, const column &taker, const column &giver);

} // namespace fit_text
