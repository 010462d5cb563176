// The guide viewer on the user guide built into the resources: title, bookmarks, thumbnails,
// search with wrap-around, zoom, page moves, the stored geometry, and the "Failed to open" box
// for a guide that is missing, damaged or not a local file.

#include "tovu_test.h"
#include "qt_pdf_leaks.h"
#include "dialog_gates_script.h"
#include "docs/SearchHitMarks.h"
#include "docs/ZoomSelector.h"
#include "docs/pdfPageSelector.h"
#include "docs/pdfWindow.h"

#include <QAction>
#include <QLineEdit>
#include <QListView>
#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfSearchModel>
#include <QPainter>
#include <QPdfView>
#include <QScrollBar>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeView>

#include <cmath>

namespace {
// A path that starts with ":/" names a Qt resource. The tests still pass it through
// QUrl::fromLocalFile(), since the viewer turns down a URL that is not a local file.
const QString userGuide = QStringLiteral(":/userguide/tovu-userguide-v1-0-3.pdf");

// The chapters of the user guide, in the order the guide promises them.
const QStringList chapters = {QStringLiteral("Installing and starting Tovu"),
                              QStringLiteral("The project page"),
                              QStringLiteral("Setting up and running a speciation"),
                              QStringLiteral("Results"),
                              QStringLiteral("Mixing and titration"),
                              QStringLiteral("Databases and imports"),
                              QStringLiteral("Plots"),
                              QStringLiteral("The simulator")};

// Finds a child by type, and by object name too if one is given. Without a name it suits only
// types of which the viewer has one that matters. A missing part ends the whole program with its
// name, where a null pointer would crash without saying which part it was.
template <typename T> T *part(pdfWindow &w, const char *name = nullptr)
{
    T *found = name ? w.findChild<T *>(QLatin1String(name)) : w.findChild<T *>();
    if (!found)
        qFatal("no %s in the viewer", name ? name : T::staticMetaObject.className());
    return found;
}

QAction *action(pdfWindow &w, const char *name) { return part<QAction>(w, name); }

// Share of dark pixels: letters.
double ink_of(const QImage &image)
{
    int dark = 0;
    // Grey runs from 0 for black to 255 for white, and a pixel below 128 counts as dark. 60 dark
    // pixels in an image of 100 by 10 give 0.06.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    // An empty image has no pixels to divide by and counts as having no ink.
    return image.isNull() ? 0 : double(dark) / (image.width() * image.height());
}

// Pearson correlation of the grey levels of two images of one size.
double correlation(const QImage &a, const QImage &b)
{
    // Images that cannot be compared get the lowest value a correlation can take, so they fail
    // each threshold used here.
    if (a.size() != b.size() || a.isNull())
        return -1;
    const int n = a.width() * a.height();
    // One pass gathers the sums of both images, of their squares and of their products. They are
    // doubles because one white pixel alone adds 65025 to a sum of squares.
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const double u = qGray(a.pixel(x, y)), v = qGray(b.pixel(x, y));
            sa += u, sb += v, saa += u * u, sbb += v * v, sab += u * v;
        }
    // These are n times the covariance and variances; the factor cancels in the quotient. For the
    // pixels 0, 255 against 0, 255 all three are 32512.5 and the result is 1. Against 255, 0 the
    // covariance is -32512.5 and the result is -1.
    const double cov = sab - sa * sb / n, va = saa - sa * sa / n, vb = sbb - sb * sb / n;
    // An image of one flat colour has no variance and would divide by zero, so it counts as
    // unrelated. The test for less than zero covers rounding.
    return va <= 0 || vb <= 0 ? 0 : cov / std::sqrt(va * vb);
}

// The shift of region on the shown image, within 6 pixels, that matches expected best.
QPoint best_shift(const QImage &shown, const QRect &region, const QImage &expected)
{
    QPoint best;
    // Lower than any correlation, so the first shift that fits is always taken.
    double top = -2;
    // 13 steps each way give 169 shifts.
    for (int dy = -6; dy <= 6; ++dy)
        for (int dx = -6; dx <= 6; ++dx) {
            const QRect at = region.translated(dx, dy);
            // A copy that ran past the edge would be filled with pixels that are not part of the
            // view.
            if (!shown.rect().contains(at))
                continue;
            const double c = correlation(shown.copy(at), expected);
            // Only a better value replaces the best, so ties keep the first shift tried. A page
            // still blank gives 0 for each shift and so returns the first that fits, normally (-6,
            // -6). That is what keeps a caller waiting for (0, 0) from taking a blank page for a
            // match.
            if (c > top)
                top = c, best = QPoint(dx, dy);
        }
    return best;
}

// The lightest pixel of a region: paper, not ink.
QPoint brightest(const QImage &image, const QRect &region)
{
    QPoint best = region.topLeft();
    // bottom() and right() of a QRect are its last row and column, hence the <= in both loops.
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (qGray(image.pixel(x, y)) > qGray(image.pixel(best)))
                best = QPoint(x, y);
    return best;
}
} // namespace

// The tests work the viewer through its child widgets and actions, found with part() and action(),
// and read the result from the view, its navigator and the models. Those that need a guide call
// open_guide() first, and those that search must let settled_count() finish before they rely on a
// row number.
class test_pdf_window : public QObject
{
    Q_OBJECT

    // A viewer showing the user guide.
    static void open_guide(pdfWindow &w)
    {
        w.open(QUrl::fromLocalFile(userGuide));
        // The page count is read straight after open(), so the guide has to be loaded by then. As
        // in write_file-like helpers, a failed check here leaves only the helper, not the test
        // that called it.
        QVERIFY(part<QPdfView>(w)->document()->pageCount() > 5);
    }

    // The search model goes through the pages in the background and says nothing when it is
    // done: wait until its count has held for over a second.
    static int settled_count(QAbstractItemModel *hits)
    {
        // No row count is -1, so the first reading never counts as a repeat.
        int last = -1;
        for (int i = 0, stable = 0; i < 200 && stable < 8; ++i) {
            QTest::qWait(150);
            const int now = hits->rowCount();
            // A changed count starts the wait again. Eight repeats at 150 ms make 1.2 seconds, and
            // 200 rounds cap the whole wait at about 30 seconds; the last count read is returned
            // in either case.
            stable = now == last ? stable + 1 : 0;
            last = now;
        }
        return last;
    }

    static QPdfPageNavigator *navigator(pdfWindow &w) { return part<QPdfView>(w)->pageNavigator(); }

private slots:
    // Clears any geometry a closed viewer has stored, which would otherwise size the windows of
    // later tests and upset those that expect a first start.
    void init() { QSettings().clear(); }

    void startsEmpty()
    {
        pdfWindow w;
        QCOMPARE(w.windowTitle(), QStringLiteral("PDF Viewer"));
        // The group has no suffix until set_identifier() is called; with "userguide" it becomes
        // "pdfvieweruserguide".
        QCOMPARE(w.settings_group(), QStringLiteral("pdfviewer"));
        QCOMPARE(part<QTabWidget>(w)->currentWidget()->objectName(), QStringLiteral("bookmarkTab"));
        auto *view = part<QPdfView>(w);
        QCOMPARE(view->pageMode(), QPdfView::PageMode::MultiPage);
        // A custom zoom of 1.0 is what the box shows as 100%. The mode, the factor and the box are
        // three separate states that have to agree.
        QCOMPARE(view->zoomMode(), QPdfView::ZoomMode::Custom);
        QCOMPARE(view->zoomFactor(), 1.0);
        QCOMPARE(part<ZoomSelector>(w)->currentText(), QStringLiteral("100%"));
        // The action's check mark has to match the view's multi-page mode from the start, or its
        // first click would go the wrong way.
        QVERIFY(action(w, "actionContinuous")->isChecked());
        QVERIFY(!action(w, "actionBack")->isEnabled());
        QVERIFY(!action(w, "actionForward")->isEnabled());
    }

    void opensTheUserGuide()
    {
        pdfWindow w;
        open_guide(w);
        QPdfDocument *doc = part<QPdfView>(w)->document();
        // Pages are counted from 0 in the document and from 1 in the title.
        QCOMPARE(w.windowTitle(),
                 QStringLiteral("Tovu User Guide: page %1 (1 of %2)").arg(doc->pageLabel(0)).arg(doc->pageCount()));

        // Bookmarks: the chapters in order, each opened out with its sections under it.
        auto *tree = part<QTreeView>(w, "bookmarkView");
        QAbstractItemModel *marks = tree->model();
        QStringList titles;
        // Starting from 0 with a strict comparison also keeps the first chapter off page 0, the
        // front page.
        int lastPage = 0;
        for (int r = 0; r < marks->rowCount(); ++r) {
            const QModelIndex chapter = marks->index(r, 0);
            titles << chapter.data().toString();
            const int page = chapter.data(int(QPdfBookmarkModel::Role::Page)).toInt();
            QVERIFY2(page > lastPage, qPrintable(titles.last()));   // each chapter on a page of its own
            lastPage = page;
            // Only chapters with sections are checked, as there is nothing to open out in the
            // others.
            if (marks->rowCount(chapter) > 0)
                QVERIFY(tree->isExpanded(chapter));
        }
        QCOMPARE(titles, chapters);
        const QModelIndex first = marks->index(0, 0);
        QVERIFY(marks->rowCount(first) >= 5);
        QCOMPARE(marks->index(0, 0, first).data().toString(), QStringLiteral("Building and first start"));

        // Thumbnails: one per page, a rendered picture no larger than 128 pixels.
        QAbstractItemModel *thumbs = part<QListView>(w, "thumbnailsView")->model();
        QCOMPARE(thumbs->rowCount(), doc->pageCount());
        // The first and last page stand for the rest, as asking for a thumbnail renders it.
        for (int page : {0, doc->pageCount() - 1}) {
            const QImage image = thumbs->index(page, 0).data(Qt::DecorationRole).value<QImage>();
            QVERIFY(!image.isNull());
            // The longer side is exactly 128, so the picture fills its square whether the page is
            // upright or wide.
            QCOMPARE(qMax(image.width(), image.height()), 128);
        }
    }

    void bookmarkAndThumbnailJump()
    {
        pdfWindow w;
        open_guide(w);
        QAbstractItemModel *marks = part<QTreeView>(w, "bookmarkView")->model();
        // Row 1 is the second chapter, away from the page the viewer opens at, so staying put
        // would not pass.
        const QModelIndex projectPage = marks->index(1, 0);
        const int page = projectPage.data(int(QPdfBookmarkModel::Role::Page)).toInt();
        // Calls the slot directly with the index that a click in the tree would deliver.
        w.bookmarkSelected(projectPage);
        QCOMPARE(navigator(w)->currentPage(), page);
        // The view, the page box and the title must move together after a jump.
        QCOMPARE(part<pdfPageSelector>(w)->currentPage(), page);
        QVERIFY(w.windowTitle().endsWith(QStringLiteral("(%1 of %2)").arg(page + 1).arg(part<QPdfView>(w)->document()->pageCount())));
        QVERIFY(action(w, "actionBack")->isEnabled());
        // An invalid index, as when nothing is selected, must leave the page where it is.
        w.bookmarkSelected(QModelIndex());
        QCOMPARE(navigator(w)->currentPage(), page);

        QAbstractItemModel *thumbs = part<QListView>(w, "thumbnailsView")->model();
        // The row of a thumbnail is its page number, counted from 0.
        w.on_thumbnailsView_activated(thumbs->index(3, 0));
        QCOMPARE(navigator(w)->currentPage(), 3);
    }

    void pageMovesStayInTheDocument()
    {
        pdfWindow w;
        open_guide(w);
        const int last = part<QPdfView>(w)->document()->pageCount() - 1;
        // On page 0 there is nothing before, and the page must neither go negative nor wrap to the
        // end.
        action(w, "actionPrevious_Page")->trigger();
        QCOMPARE(navigator(w)->currentPage(), 0);
        action(w, "actionNext_Page")->trigger();
        action(w, "actionNext_Page")->trigger();
        QCOMPARE(navigator(w)->currentPage(), 2);
        QVERIFY(w.windowTitle().contains(QStringLiteral("(3 of ")));

        // The two steps are two entries in the history, so Back from page 2 leads to 1 and not to
        // the start at 0.
        action(w, "actionBack")->trigger();
        QCOMPARE(navigator(w)->currentPage(), 1);
        QVERIFY(action(w, "actionForward")->isEnabled());
        action(w, "actionForward")->trigger();
        QCOMPARE(navigator(w)->currentPage(), 2);

        // Setting the page in the box drives the view as well, the reverse of the bookmark test,
        // where the box followed.
        part<pdfPageSelector>(w)->setCurrentPage(last);
        QCOMPARE(navigator(w)->currentPage(), last);
        // At the last page the move is ignored; only the search wraps around.
        action(w, "actionNext_Page")->trigger();
        QCOMPARE(navigator(w)->currentPage(), last);
    }

    void findWrapsAround()
    {
        pdfWindow w;
        open_guide(w);
        auto *field = part<QLineEdit>(w, "lineEdit_find");
        QCOMPARE(field->placeholderText(), QStringLiteral("Find in document"));
        // Typed keys count as an edit by the user, which is what starts the search and brings its
        // tab to the front.
        QTest::keyClicks(field, QStringLiteral("speciation"));
        QCOMPARE(part<QTabWidget>(w)->currentWidget()->objectName(), QStringLiteral("searchResultsTab"));

        auto *results = part<QListView>(w, "searchResultsView");
        QAbstractItemModel *hits = results->model();
        // The number of hits still grows while the search runs, so the last row is known only once
        // the count has settled.
        const int count = settled_count(hits);
        QVERIFY(count > 5);
        // Finding hits does not select one: -1 means none is current.
        QCOMPARE(w.currentSearchResult(), -1);

        QAction *next = action(w, "actionFindNext");
        QAction *previous = action(w, "actionFindPrevious");
        next->trigger();
        QCOMPARE(results->currentIndex().row(), 0);
        QCOMPARE(w.currentSearchResult(), 0);
        const int firstPage = hits->index(0, 0).data(int(QPdfSearchModel::Role::Page)).toInt();
        QCOMPARE(navigator(w)->currentPage(), firstPage);

        // Stepping back from row 0 must give count - 1. With 12 hits that is row 11, and the next
        // step forward returns to 0.
        previous->trigger();   // before the first: the last
        QCOMPARE(results->currentIndex().row(), count - 1);
        QCOMPARE(navigator(w)->currentPage(), hits->index(count - 1, 0).data(int(QPdfSearchModel::Role::Page)).toInt());
        next->trigger();       // after the last: the first
        QCOMPARE(results->currentIndex().row(), 0);
        next->trigger();
        QCOMPARE(w.currentSearchResult(), 1);

        // With no current row there is no place to step back from, so the search begins at the
        // end.
        results->setCurrentIndex(QModelIndex());
        previous->trigger();   // none current: the last
        QCOMPARE(results->currentIndex().row(), count - 1);
    }

    void noHitsLeavesNothingCurrent()
    {
        pdfWindow w;
        open_guide(w);
        QTest::keyClicks(part<QLineEdit>(w, "lineEdit_find"), QStringLiteral("qqzzxxnothere"));
        auto *results = part<QListView>(w, "searchResultsView");
        // Zero also has to hold through the full wait, as the search could still come to a hit on
        // a later page.
        QCOMPARE(settled_count(results->model()), 0);
        // With no rows there is nothing to wrap to, and no row may be made current in either
        // direction.
        action(w, "actionFindNext")->trigger();
        QVERIFY(!results->currentIndex().isValid());
        action(w, "actionFindPrevious")->trigger();
        QVERIFY(!results->currentIndex().isValid());
        QCOMPARE(w.currentSearchResult(), -1);
    }

    void textSetFromCodeDoesNotSearch()
    {
        pdfWindow w;
        open_guide(w);
        // QLineEdit emits textEdited for typing but not for setText(). So the field can be filled
        // by code without a search starting or the tab changing.
        part<QLineEdit>(w, "lineEdit_find")->setText(QStringLiteral("speciation"));
        QCOMPARE(part<QTabWidget>(w)->currentWidget()->objectName(), QStringLiteral("bookmarkTab"));
        QCOMPARE(w.findChild<QPdfSearchModel *>()->searchString(), QString());
    }

    void findKeyFocusesTheField()
    {
        pdfWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // A window must be active before one of its widgets can hold the keyboard focus.
        w.activateWindow();
        // Puts the focus elsewhere first, so the check below cannot pass just because the field
        // had it from the start.
        part<QPdfView>(w)->setFocus();
        QTest::keySequence(&w, QKeySequence::Find);
        // Focus may change only after further events, so the check is repeated for a while.
        QTRY_VERIFY(part<QLineEdit>(w, "lineEdit_find")->hasFocus());
    }

    void zoomStepsSettleOnWholePercent()
    {
        pdfWindow w;
        open_guide(w);
        auto *view = part<QPdfView>(w);
        auto *box = part<ZoomSelector>(w);
        // The figures fit a step of the square root of 2, rounded to whole percent: 100 gives
        // 141.4, so 141; 141 gives 199.4, so 199; and 199 divided by it gives 140.7, so 141 again.
        // As the factor is the rounded figure, box and view show the same value.
        action(w, "actionZoom_In")->trigger();
        QCOMPARE(box->currentText(), QStringLiteral("141%"));
        QCOMPARE(view->zoomFactor(), 1.41);
        action(w, "actionZoom_In")->trigger();
        QCOMPARE(box->currentText(), QStringLiteral("199%"));
        QCOMPARE(view->zoomFactor(), 1.99);
        action(w, "actionZoom_Out")->trigger();
        QCOMPARE(box->currentText(), QStringLiteral("141%"));

        box->setCurrentText(QStringLiteral("Fit Width"));
        QCOMPARE(view->zoomMode(), QPdfView::ZoomMode::FitToWidth);
        // The viewer starts in continuous mode, so one trigger switches it off.
        action(w, "actionContinuous")->trigger();
        QCOMPARE(view->pageMode(), QPdfView::PageMode::SinglePage);
    }

    void failedToOpen_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing guide") << "missing";
        QTest::newRow("damaged guide") << "damaged";
        QTest::newRow("not a local file") << "remote";
    }
    void failedToOpen()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QUrl url;
        if (kind == QLatin1String("missing")) {
            // The folder exists but no file of this name is put in it.
            url = QUrl::fromLocalFile(dir.filePath(QStringLiteral("tovu-userguide.pdf")));
        } else if (kind == QLatin1String("damaged")) {
            QFile file(dir.filePath(QStringLiteral("damaged.pdf")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The start looks like a PDF, but the object is cut short and there is no trailer, so
            // loading has to fail on the content and not on the name.
            file.write("%PDF-1.4\n1 0 obj << /Type /Catalog trailing garbage");
            // Closed first, so that the bytes are on disk before the viewer reads them.
            file.close();
            url = QUrl::fromLocalFile(file.fileName());
        } else {
            url = QUrl(QStringLiteral("https://www.corvane.example/tovu-userguide.pdf"));
        }

        // Records the message boxes in place of showing them, so that the test can read kind,
        // title and text and does not wait for a click.
        dialog_gates_script gates;
        pdfWindow w;
        w.open(url);
        // Exactly one box for each failed open; a second would mean the failure was reported at
        // two levels.
        QCOMPARE(gates.boxes.size(), 1);
        QCOMPARE(gates.boxes[0].kind, dialog_gates::icon::critical);
        QCOMPARE(gates.boxes[0].title, QStringLiteral("Failed to open"));
        if (kind == QLatin1String("remote"))
            QCOMPARE(gates.boxes[0].text, url.toString() + QStringLiteral(" is not a valid local file"));
        else
            QVERIFY(gates.boxes[0].text.startsWith(url.toLocalFile() + QStringLiteral(" could not be opened")));
        // After a failure the viewer is as it was at the start, with no pages and the plain title.
        QCOMPARE(part<QPdfView>(w)->document()->pageCount(), 0);
        QCOMPARE(w.windowTitle(), QStringLiteral("PDF Viewer"));

        // A good guide still opens in the same window afterwards.
        w.open(QUrl::fromLocalFile(userGuide));
        // Still the one box from before: a guide that opens adds none.
        QCOMPARE(gates.boxes.size(), 1);
        QVERIFY(w.windowTitle().startsWith(QStringLiteral("Tovu User Guide: page")));
    }

    void viewersShareTheirGeometry()
    {
        const QRect placed(200, 150, 640, 480);
        {
            pdfWindow w;
            w.set_identifier(QStringLiteral("userguide"));
            QCOMPARE(w.settings_group(), QStringLiteral("pdfvieweruserguide"));
            w.setGeometry(placed);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            // Closing the window stores its geometry, under the group its identifier gives.
            w.close();
        }
        QVERIFY(!QSettings().value(QStringLiteral("pdfvieweruserguide/geometry")).toByteArray().isEmpty());
        // Nothing may go to the group without a suffix, or viewers with different identifiers
        // would overwrite each other's place.
        QVERIFY(!QSettings().contains(QStringLiteral("pdfviewer/geometry")));

        pdfWindow again;
        again.set_identifier(QStringLiteral("userguide"));
        // The window has not been shown yet, so the stored geometry must already be applied when
        // set_identifier() returns.
        QCOMPARE(again.size(), placed.size());
    }

    void quitGoesThroughTheSeam()
    {
        dialog_gates_script gates;
        pdfWindow w;
        // It ends the program, not the viewer.
        QCOMPARE(action(w, "actionQuit")->text(), QStringLiteral("Quit"));
        // The test goes on after this line, so the action must ask the gate to quit, which counts
        // the request, and must not end the program itself.
        action(w, "actionQuit")->trigger();
        QCOMPARE(gates.quits, 1);
    }

    // Without a stored geometry an opened guide shows its first page whole in width at 100 %
    // where the screen is wide enough, and never more than the available screen; a stored
    // geometry stays. Run on several screens.
    void opensAtAReadableSize()
    {
        pdfWindow w;
        w.set_identifier(QStringLiteral("userguide"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The guide is opened after the window is shown, so the size has to be changed on a window
        // already on screen.
        open_guide(w);
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(w.size(), w.readable_size());
        // boundedTo() takes the smaller width and the smaller height. The result equals the
        // window's size only if the window exceeds the screen in neither direction.
        QVERIFY(available.size().boundedTo(w.size()) == w.size());
        // On a screen with 800 pixels available the window must be at least 640 high.
        QVERIFY(w.height() >= available.height() * 0.8);
        auto *view = part<QPdfView>(w);
        auto *marks = part<SearchHitMarks>(w);
        // The page has no place until the view has laid out the document, so wait for a rectangle
        // that is not empty.
        QTRY_VERIFY(!marks->pageRect(0).isEmpty());
        const QRect page = marks->pageRect(0);
        if (available.width() >= 1280) {
            // A strip one pixel high and as wide as the page, so only the width is tested: at 100
            // % a page may well be taller than the view.
            QVERIFY2(view->viewport()->rect().contains(QRect(page.left(), 0, page.width(), 1)),
                     qPrintable(QStringLiteral("page %1 px wide, view %2").arg(page.width()).arg(view->viewport()->width())));
            QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
        }
        // This stores the readable size. The next viewer replaces it with 640 by 480 when it is
        // closed, and that is the size the third one has to keep on opening a guide.
        w.close();

        pdfWindow placed;
        placed.set_identifier(QStringLiteral("userguide"));
        placed.resize(640, 480);
        placed.show();
        QVERIFY(QTest::qWaitForWindowExposed(&placed));
        placed.close();
        pdfWindow again;
        again.set_identifier(QStringLiteral("userguide"));
        open_guide(again);
        QCOMPARE(again.size(), QSize(640, 480));
    }

    void hitMarksSitOnTheWords_data()
    {
        // The rows differ in how the page is placed: scaled to the width, at fixed zooms where the
        // page may be narrower or wider than the view, and alone without the pages before it.
        QTest::addColumn<QString>("zoom");
        QTest::addColumn<bool>("continuous");
        QTest::newRow("fit width, continuous") << "Fit Width" << true;
        QTest::newRow("100 %, continuous") << "100%" << true;
        QTest::newRow("150 %, continuous") << "150%" << true;
        QTest::newRow("fit page, one page") << "Fit Page" << false;
    }

    // The marks are placed by the view's layout: under each one the view shows what the page,
    // rendered alone by the document, has at the hit's own rectangle, and that is ink.
    void hitMarksSitOnTheWords()
    {
        QFETCH(QString, zoom);
        QFETCH(bool, continuous);
        pdfWindow w;
        w.resize(700, 600);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        open_guide(w);
        auto *view = part<QPdfView>(w);
        auto *marks = part<SearchHitMarks>(w);
        part<ZoomSelector>(w)->setCurrentText(zoom);
        // The action toggles, so it is triggered only when the present state is not the one
        // wanted.
        if (action(w, "actionContinuous")->isChecked() != continuous)
            action(w, "actionContinuous")->trigger();
        QTest::keyClicks(part<QLineEdit>(w, "lineEdit_find"), QStringLiteral("speciation"));
        auto *results = part<QListView>(w, "searchResultsView");
        const int count = settled_count(results->model());
        QVERIFY(count > 5);
        // A hit well into the guide, so the view has scrolled past pages, margins and gaps.
        const int row = count / 2;
        // Making a row current is enough to scroll the view to the hit and mark it, as a click in
        // the list does.
        results->setCurrentIndex(results->model()->index(row, 0));
        QCOMPARE(marks->currentRow(), row);
        const QPdfLink hit = w.findChild<QPdfSearchModel *>()->resultAtIndex(row);
        QVERIFY(hit.page() > 0);
        if (continuous)
            QVERIFY(view->verticalScrollBar()->value() > 0);

        const QList<QRectF> rects = marks->marksOf(row);
        // There may be fewer marks than rectangles in the hit, but not more, and at least one.
        QVERIFY(!rects.isEmpty() && rects.size() <= hit.rectangles().size());
        const QRect mark = rects.first().toAlignedRect();
        // The marks and the page are both in the view's coordinates, which change with scrolling,
        // so they are read after the hit has been selected.
        const QRect page = marks->pageRect(hit.page());
        QVERIFY(page.contains(mark));

        QRectF bounds;
        for (const QRectF &r : rects)
            bounds = bounds.united(r);
        // Two pixels of margin give the comparison some edge around the word. Clipping to the page
        // keeps the copy from the page image inside it.
        const QRect region = bounds.toAlignedRect().adjusted(-2, -2, 2, 2) & page;
        // The document renders on a clear ground; the view puts its pages on white paper.
        QImage alone(page.size(), QImage::Format_RGB32);
        alone.fill(Qt::white);
        QPainter(&alone).drawImage(0, 0, view->document()->render(hit.page(), page.size()));
        // Subtracting the page's corner turns view coordinates into page coordinates. With the
        // page at (50, -300), a region at (120, 40) lies at (70, 340) on the page.
        const QImage expected = alone.copy(region.translated(-page.topLeft()));
        // More than one pixel in twenty must be dark, so a mark over blank paper or a margin
        // fails.
        QVERIFY2(ink_of(alone.copy(mark.translated(-page.topLeft()))) > 0.05,
                 "the hit's rectangle on the page holds no letters");
        // The word's ink lies inside the marks: a ring around them holds little more.
        const QRect inner = bounds.toAlignedRect().translated(-page.topLeft());
        const QRect outer = inner.adjusted(-2, -2, 2, 2);
        // ink_of() gives a share, and multiplying by the area turns it back into a number of dark
        // pixels, so that two rectangles of different size can be compared.
        const double inside = ink_of(alone.copy(inner)) * inner.width() * inner.height();
        const double around = ink_of(alone.copy(outer)) * outer.width() * outer.height();
        // With 200 dark pixels in the wider rectangle at least 180 must lie inside the marks. A
        // mark that cut through the letters would leave more of them in the ring.
        QVERIFY2(inside >= 0.9 * around, qPrintable(QStringLiteral("%1 of %2 dark pixels").arg(inside).arg(around)));

        // The view draws its pages in the background: wait until this one shows the words, where
        // the view's pixels match the page alone best with no shift at all.
        marks->hide();
        QImage shown;
        QPoint best;
        // The comma expression takes a new picture and a new shift at each try, and only its last
        // part is the condition. It is given 10 seconds, as the page may not be drawn yet.
        QTRY_VERIFY_WITH_TIMEOUT((shown = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32),
                                  best = best_shift(shown, region, expected), best == QPoint(0, 0)),
                                 10000);
        // best_shift() tells which shift is best but not how good it is, and gives (0, 0) when
        // none fits in the picture, so the match itself is checked as well.
        QVERIFY(correlation(shown.copy(region), expected) > 0.8);
        QVERIFY(view->viewport()->rect().contains(bounds.toAlignedRect()));

        // Shown, the mark tints the paper under the current hit.
        marks->show();
        QImage marked;
        QTRY_VERIFY((marked = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32),
                     marked.size() == shown.size()));
        // Yellow to orange over white: blue goes, red stays.
        const QPoint paper = brightest(shown, mark.adjusted(1, 1, -1, -1));
        // On white paper blue starts at 255 and has to fall below 195, while red may move by no
        // more than 11. A grey or blue tint would fail one of the two.
        QVERIFY(qBlue(marked.pixel(paper)) < qBlue(shown.pixel(paper)) - 60);
        QVERIFY(qAbs(qRed(marked.pixel(paper)) - qRed(shown.pixel(paper))) < 12);
    }

};

TOVU_TEST_MAIN(test_pdf_window)
#include "test_pdf_window.moc"
