#pragma once
// The guide viewer's marks on the search hits. Qt 6.4's QPdfView has no search model of its
// own, so this transparent layer over the view's viewport paints the hits of the visible pages:
// each hit's rectangles, in page points, placed the way the view lays its pages out (zoom mode
// and factor, page spacing, document margins, page mode) and moved by the scroll bars. The
// current hit is drawn stronger than the others.

#include <QHash>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QWidget>

class QPdfSearchModel;
class QPdfView;

class SearchHitMarks : public QWidget
{
    Q_OBJECT

public:
    SearchHitMarks(QPdfView *view, QPdfSearchModel *hits);

    // The hit drawn as current (a row of the search model), or -1 for none.
    void setCurrentRow(int row);
    int currentRow() const { return current; }

    // Where a page lies on the viewport as the view draws it; empty when the view shows it not.
    QRect pageRect(int page) const;
    // The rectangles of one hit on the viewport, one a line.
    QList<QRectF> marksOf(int row) const;
    // Scrolls the view, when needed, until the current hit is on screen: the view's own jump
    // shows only the top of the hit's page.
    void revealCurrent();

    static QColor hitColor();
    static QColor currentColor();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Page geometries in the view's document coordinates, as QPdfView 6.4 computes them.
    QHash<int, QRect> pageLayout() const;
    // Page points to viewport pixels for one page laid out at geometry.
    QList<QRectF> toViewport(int page, const QRect &geometry, const QList<QRectF> &points) const;

    QPdfView *view;
    QPdfSearchModel *hits;
    int current = -1;
};
