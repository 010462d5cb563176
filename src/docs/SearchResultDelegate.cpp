/*
 * Draws a search hit so that its match stands out in the middle of the row. For each row, paint()
 * has split() cut the display text at its bold marks and then places the pieces by measured
 * widths. Text that split() cannot cut goes to the base class's painting instead. Splitting and
 * the page lead are static and need no painter.
 */
#include "SearchResultDelegate.h"

#include <QPainter>
#include <QPdfSearchModel>

namespace {

// The context spans the page's lines; drawn as is, each break shows as a glyph in the row.
QString one_line(QString text)
{
    // The pair goes first, so a Windows line break becomes one blank; the loop below would turn it
    // into two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (const QChar c : {QChar(u'\n'), QChar(u'\r'), QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator)})
        text.replace(c, QLatin1Char(' '));
    return text;
}

} // namespace

SearchResultDelegate::SearchResultDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

SearchResultDelegate::parts SearchResultDelegate::split(const QString &text)
{
    parts p;
    const qsizetype open = text.indexOf(QLatin1String("<b>"), 0, Qt::CaseInsensitive);
    if (open < 0)
        return p;
    // Skips the three characters of the opening mark. In "a<b>cd</b>e" open is 1, start 4 and end
    // 6, so the match is "cd" and the rest begins at 10.
    const qsizetype start = open + 3;
    const qsizetype end = text.indexOf(QLatin1String("</b>"), start, Qt::CaseInsensitive);
    if (end < 0 || end - start <= 0)
        return p;
    p.ok = true;
    p.before = one_line(text.left(open));
    p.match = one_line(text.mid(start, end - start));
    p.after = one_line(text.mid(end + 4));
    return p;
}

QString SearchResultDelegate::page_text(int page) { return tr("Page %1: ").arg(page + 1); }

void SearchResultDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    const parts hit = split(index.data(Qt::DisplayRole).toString());
    if (!hit.ok) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QString pageLabel = page_text(index.data(int(QPdfSearchModel::Role::Page)).toInt());
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, option.palette.highlight());

    const QRect r = option.rect;
    const QFontMetrics metrics = painter->fontMetrics();
    const int pageWidth = metrics.horizontalAdvance(pageLabel);
    // drawText takes the baseline, not the top. With a row 20 high, a font height of 14 and an
    // ascent of 11, y is 3 + 11 = 14 below the row's top.
    const int y = r.top() + (r.height() - metrics.height()) / 2 + metrics.ascent();
    painter->drawText(r.left(), y, pageLabel);

    const QFont regular = painter->font();
    QFont bold = regular;
    bold.setWeight(QFont::Bold);
    const int matchWidth = QFontMetrics(bold).horizontalAdvance(hit.match);
    // The match is measured in bold, as it is drawn. In a row 400 wide, a lead of 60 and a match
    // of 40 leave 150 on each side.
    const int side = (r.width() - pageWidth - matchWidth) / 2;
    const int matchX = r.left() + pageWidth + side;
    painter->setFont(bold);
    painter->drawText(matchX, y, hit.match);
    // The context is measured with the regular font's metrics, so that font must be back before it
    // is drawn.
    painter->setFont(regular);

    const QString after = metrics.elidedText(hit.after, Qt::ElideRight, side);
    painter->drawText(matchX + matchWidth, y, after);
    // Elided on the left, so the words next to the match survive; subtracting the width below
    // makes them end where the match begins.
    const QString before = metrics.elidedText(hit.before, Qt::ElideLeft, side);
    painter->drawText(matchX - metrics.horizontalAdvance(before), y, before);
}
