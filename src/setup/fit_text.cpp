/*
 * Measures texts with the control's own font and turns the widest one into a pixel width. Combo
 * boxes get their extra room from the style, table columns from a fixed padding, and share_columns
 * uses column_width for both of its columns.
 */
#include "fit_text.h"

#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableWidget>

#include <algorithm>

namespace {

// Room an item view leaves around a cell's text (margins and focus frame).
constexpr int cell_padding = 12;

} // namespace

namespace fit_text {

int combo_width(const QComboBox *box)
{
    // Polishing first applies the style's font, so the metrics match the text as drawn.
    box->ensurePolished();
    const QFontMetrics metrics = box->fontMetrics();
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(box->itemText(i)));
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    const QSize contents(widest, metrics.height());
    return box->style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, box).width();
}

void widen_combo(QComboBox *box, int room)
{
    const int wanted = std::min(combo_width(box), room);
    if (wanted > box->width())
        box->resize(wanted, box->height());
}

int column_width(const QTableWidget *table, const QStringList &texts)
{
    table->ensurePolished();
    const QFontMetrics metrics(table->font());
    int widest = 0;
    for (const QString &text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    return widest + cell_padding;
}

void share_columns(QTableWidget *table, const column &taker, const column &giver)
{
    const int spare = std::max(0, giver.width - column_width(table, giver.texts));
    // std::clamp needs its lower bound not above the upper one, hence the floor of 0 on spare. A
    // giver of 200 needing 150 spares 50; a taker of 100 needing 180 lacks 80 and gets 50, so both
    // end at 150 and the sum stays 300.
    const int moved = std::clamp(column_width(table, taker.texts) - taker.width, 0, spare);
    table->setColumnWidth(taker.index, taker.width + moved);
    table->setColumnWidth(giver.index, giver.width - moved);
}

} // namespace fit_text
