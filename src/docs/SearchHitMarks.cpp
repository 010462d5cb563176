/*
 * Draws search hits as translucent strokes on a child widget that covers the PDF view's viewport.
 * Nothing about the layout is cached: scrolling, zooming, page or model changes only ask for a
 * repaint, and each paint works out the page rectangles anew. Positions go from page points to
 * document pixels through pageLayout, then to viewport pixels by taking off the scroll bar values.
 * Marks therefore sit right only as long as pageLayout gives the same sizes and rounding as the
 * view itself.
 */
#include "SearchHitMarks.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfLink>
#include <QPdfPageNavigator>
#include <QPdfSearchModel>
#include <QPdfView>
#include <QScreen>
#include <QScrollBar>

// As a child of the viewport, the layer is deleted with it and shares its coordinates, with (0, 0)
// at the viewport's top left corner.
SearchHitMarks::SearchHitMarks(QPdfView *pdfView, QPdfSearchModel *model)
    : QWidget(pdfView->viewport()), view(pdfView), hits(model)
{
    setObjectName(QStringLiteral("searchHitMarks"));
    // Clicks, drags and wheel turns must reach the view underneath, which this layer covers
    // completely.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    resize(view->viewport()->size());
    // No layout manages this widget, so the filter is what keeps it as large as the viewport.
    view->viewport()->installEventFilter(this);

    const auto repaint = [this] { update(); };
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    connect(view, &QPdfView::zoomModeChanged, this, repaint);
    connect(view, &QPdfView::zoomFactorChanged, this, repaint);
    connect(view, &QPdfView::pageModeChanged, this, repaint);
    connect(view, &QPdfView::pageSpacingChanged, this, repaint);
    connect(view, &QPdfView::documentMarginsChanged, this, repaint);
    connect(view->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this, repaint);
    connect(hits, &QAbstractItemModel::modelReset, this, repaint);
    connect(hits, &QAbstractItemModel::rowsInserted, this, repaint);
    connect(hits, &QAbstractItemModel::rowsRemoved, this, repaint);
    connect(hits, &QAbstractItemModel::dataChanged, this, repaint);
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    show();
}

// The low alpha, 80 of 255, lets the page text show through the mark.
QColor SearchHitMarks::hitColor() { return QColor(255, 214, 0, 80); }

QColor SearchHitMarks::currentColor() { return QColor(255, 128, 0, 110); }

// Only stores the row and repaints; scrolling to the hit is left to revealCurrent.
void SearchHitMarks::setCurrentRow(int row)
{
    current = row;
    update();
}

// The event is only observed: the base class result is passed on, so the viewport still handles
// its own resize.
bool SearchHitMarks::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view->viewport() && event->type() == QEvent::Resize) {
        resize(view->viewport()->size());
        update();
    }
    return QWidget::eventFilter(watched, event);
}

// Works in two passes, because centring needs the width of the widest page: the first sizes the
// pages, the second stacks them downwards. A missing document, or one that is not ready, gives an
// empty hash, and then no marks are drawn.
QHash<int, QRect> SearchHitMarks::pageLayout() const
{
    QHash<int, QRect> pages;
    QPdfDocument *doc = view->document();
    if (!doc || doc->status() != QPdfDocument::Status::Ready)
        return pages;

    // The view sizes pages by the primary screen's logical resolution, not the window's.
    const qreal resolution = QGuiApplication::primaryScreen()->logicalDotsPerInch() / 72.0;
    const QMargins margins = view->documentMargins();
    const QSize viewport = view->viewport()->size();
    const bool single = view->pageMode() == QPdfView::PageMode::SinglePage;
    // Single page mode lays out just the current page, at the top margin; hits on other pages then
    // have no geometry.
    const int first = single ? view->pageNavigator()->currentPage() : 0;
    const int last = single ? first + 1 : doc->pageCount();

    int totalWidth = 0;
    for (int page = first; page < last; ++page) {
        // A point is 1/72 inch, so a page of 612 x 792 points at 96 dpi becomes 816 x 1056 pixels
        // before zooming.
        QSize size = QSizeF(doc->pagePointSize(page) * resolution).toSize();
        switch (view->zoomMode()) {
        case QPdfView::ZoomMode::Custom:
            // Computed again from the points, because scaling the already rounded size would round
            // twice.
            size = QSizeF(doc->pagePointSize(page) * resolution * view->zoomFactor()).toSize();
            break;
        case QPdfView::ZoomMode::FitToWidth:
            // With 988 pixels between the margins, an 816 x 1056 page is scaled by about 1.211 to
            // 988 x 1279. The test avoids dividing by a zero width.
            if (size.width() > 0)
                size *= qreal(viewport.width() - margins.left() - margins.right()) / qreal(size.width());
            break;
        case QPdfView::ZoomMode::FitInView:
            // The height gives up the page spacing, not the top and bottom margins.
            size = size.scaled(viewport + QSize(-margins.left() - margins.right(), -view->pageSpacing()),
                               Qt::KeepAspectRatio);
            break;
        }
        totalWidth = qMax(totalWidth, size.width());
        pages.insert(page, QRect(QPoint(0, 0), size));
    }
    totalWidth += margins.left() + margins.right();

    int y = margins.top();
    for (int page = first; page < last; ++page) {
        QRect &geometry = pages[page];
        // Centred in the viewport or in the widest page plus margins, whichever is wider: an 816
        // pixel page in a 1000 pixel viewport starts at x = 92.
        geometry.moveTopLeft(QPoint((qMax(totalWidth, viewport.width()) - geometry.width()) / 2, y));
        y += geometry.height() + view->pageSpacing();
    }
    return pages;
}

// Document position minus scroll position gives the viewport position, so the result holds only
// until the next scroll or zoom.
QRect SearchHitMarks::pageRect(int page) const
{
    const QHash<int, QRect> pages = pageLayout();
    const auto found = pages.constFind(page);
    if (found == pages.constEnd())
        return {};
    return found->translated(-view->horizontalScrollBar()->value(), -view->verticalScrollBar()->value());
}

namespace {
// A hit comes as one rectangle per letter: joined into one per line, its mark reads as a
// highlighter stroke instead of a row of boxes.
QList<QRectF> joined(const QList<QRectF> &letters)
{
    QList<QRectF> lines;
    for (const QRectF &r : letters) {
        if (!lines.isEmpty()) {
            QRectF &line = lines.last();
            // A letter belongs to the line if its vertical centre lies inside the stroke so far,
            // so letters of different heights still join.
            const bool sameLine = r.center().y() > line.top() && r.center().y() < line.bottom();
            // Gaps up to one line height are bridged, which covers spaces between words. With a
            // stroke ending at x = 100 and 12 high, a letter at 110 joins and one at 115 starts a
            // new stroke.
            if (sameLine && r.left() <= line.right() + line.height()) {
                line = line.united(r);
                continue;
            }
        }
        lines << r;
    }
    return lines;
}
} // namespace

QList<QRectF> SearchHitMarks::toViewport(int page, const QRect &geometry, const QList<QRectF> &points) const
{
    QList<QRectF> out;
    const QSizeF pointSize = view->document()->pagePointSize(page);
    // An empty page size would make the scale factors below divide by zero.
    if (pointSize.width() <= 0 || pointSize.height() <= 0)
        return out;
    // The page's own pixel size, so the rounding of the layout is the view's.
    const qreal sx = geometry.width() / pointSize.width();
    const qreal sy = geometry.height() / pointSize.height();
    const QPointF origin = QPointF(geometry.topLeft())
                           - QPointF(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value());
    for (const QRectF &r : joined(points))
        out << QRectF(origin.x() + r.x() * sx, origin.y() + r.y() * sy, r.width() * sx, r.height() * sy);
    return out;
}

// Gives an empty list for a row outside the model, -1 included, and for a hit on a page that is
// not laid out.
QList<QRectF> SearchHitMarks::marksOf(int row) const
{
    if (row < 0 || row >= hits->rowCount(QModelIndex()))
        return {};
    const QPdfLink hit = hits->resultAtIndex(row);
    const QHash<int, QRect> pages = pageLayout();
    const auto found = pages.constFind(hit.page());
    if (found == pages.constEnd())
        return {};
    return toViewport(hit.page(), *found, hit.rectangles());
}

void SearchHitMarks::revealCurrent()
{
    // Uniting with an empty rectangle yields the other one, so the bounds grow from the first
    // stroke to cover hits that run over several lines.
    QRectF bounds;
    for (const QRectF &r : marksOf(current))
        bounds = bounds.united(r);
    // In single page mode a hit on another page has no marks, so the view must already be on the
    // hit's page before this is called.
    if (bounds.isEmpty())
        return;
    const QRect shown = view->viewport()->rect();
    const QRect hit = bounds.toAlignedRect();
    // Each direction moves only if the hit sticks out that way, and then centres it: in an 800
    // pixel wide viewport with centre 399, a hit centred at 950 moves the bar by 551. The bar
    // limits the value to its own range.
    if (hit.left() < shown.left() || hit.right() > shown.right())
        view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value() + hit.center().x()
                                              - shown.center().x());
    if (hit.top() < shown.top() || hit.bottom() > shown.bottom())
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + hit.center().y()
                                            - shown.center().y());
}

void SearchHitMarks::paintEvent(QPaintEvent *)
{
    if (hits->rowCount(QModelIndex()) == 0)
        return;
    const QHash<int, QRect> pages = pageLayout();
    // The visible area in document coordinates, to match pageLayout; pages outside it are skipped
    // before their hits are fetched.
    const QRect shown(QPoint(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value()),
                      view->viewport()->size());
    // A default link is invalid, so with no current row nothing is drawn as current.
    const QPdfLink currentHit = current >= 0 ? hits->resultAtIndex(current) : QPdfLink();

    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    for (auto it = pages.constBegin(); it != pages.constEnd(); ++it) {
        if (!it.value().intersects(shown))
            continue;
        const QList<QPdfLink> onPage = hits->resultsOnPage(it.key());
        for (const QPdfLink &hit : onPage) {
            // The hits of a page come without their row in the model, so the current one is
            // recognised by its page and rectangles.
            const bool isCurrent = currentHit.isValid() && hit.page() == currentHit.page()
                                   && hit.rectangles() == currentHit.rectangles();
            painter.setBrush(isCurrent ? currentColor() : hitColor());
            for (const QRectF &r : toViewport(it.key(), it.value(), hit.rectangles()))
                painter.drawRect(r);
        }
    }
    // The current hit last, with an outline, so no other mark covers it.
    if (currentHit.isValid() && pages.contains(currentHit.page())) {
        // The loop has already filled this hit, so only the outline is added; a second fill would
        // darken it.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(currentColor().darker(140), 1));
        for (const QRectF &r : toViewport(currentHit.page(), pages.value(currentHit.page()), currentHit.rectangles()))
            painter.drawRect(r.adjusted(-1, -1, 0, 0));
    }
}
