#include "VerticalHeaderView.h"

#include <QPainter>

#include <algorithm>

VerticalHeaderView::VerticalHeaderView(Qt::Orientation orientation, QWidget *parent)
    : QHeaderView(orientation, parent)
{
}

VerticalHeaderView::~VerticalHeaderView() = default;

void VerticalHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!painter || rect.isEmpty())
        return;

    // Frame and background from the style, without the label. The style may leave a
    // clip of its own behind, so its drawing gets a state of its own.
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = rect;
    opt.section = logicalIndex;
    opt.text = QString();
    painter->save();
    style()->drawControl(QStyle::CE_Header, &opt, painter, this);
    painter->restore();

    // The label, turned to read from the bottom of the section upward.
    painter->save();
    painter->setPen(palette().color(QPalette::ButtonText));
    const QString text = model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString()
                                 : QString();
    painter->translate(rect.center());
    painter->rotate(-90);
    painter->drawText(QRect(-(rect.height() / 2), -(rect.width() / 2), rect.height(), rect.width()),
                      Qt::AlignLeft, text);
    painter->restore();
}

QSize VerticalHeaderView::sectionSizeFromContents(int logicalIndex) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    const QString text = model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString()
                                 : QString();
    const QFontMetrics metrics(font());
    size.setWidth(metrics.height() + 12);
    size.setHeight(std::max(size.height(), metrics.horizontalAdvance(text) + 12));
    return size;
}
