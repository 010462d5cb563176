#pragma once
// Paints one search hit of the guide viewer as "Page n: ", then the match in bold centred in
// the rest of the row, with as much of its context on each side as fits.

#include <QStyledItemDelegate>

class SearchResultDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // A hit's display text split at its "<b>" and "</b>" marks (found ignoring case), each
    // part on one line: line breaks become blanks.
    struct parts
    {
        bool ok = false;   // false: a mark is missing or nothing lies between them
        QString before;
        QString match;
        QString after;
    };
    static parts split(const QString &text);
    // The row's lead, "Page n: ", numbered from 1 as the window title counts pages.
    static QString page_text(int page);

    explicit SearchResultDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
