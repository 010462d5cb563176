// The guide viewer's own parts: the zoom box's texts and signals, the split and painting of a
// search hit, and the page selector over a document's pages.

#include "tovu_test.h"
#include "qt_pdf_leaks.h"
#include "docs/SearchResultDelegate.h"
#include "docs/ZoomSelector.h"
#include "docs/pdfPageSelector.h"

#include <QBuffer>
#include <QLineEdit>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfSearchModel>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QStandardItemModel>

// Each slot with a matching _data slot runs once per row and builds its own widget, so nothing
// carries over between rows. Signals are counted with spies attached only after the setup steps,
// which keeps the signals of the setup out of the counts.
class test_viewer_parts : public QObject
{
    Q_OBJECT

    // A PDF of the given number of pages, each with its number written on it.
    static QByteArray pages_pdf(int pages)
    {
        QByteArray bytes;
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        QPdfWriter writer(&out);
        QPainter p(&writer);
        for (int i = 0; i < pages; ++i) {
            // A new QPdfWriter already has its first page, so newPage() is called only from the
            // second one on; calling it for i = 0 would leave a blank page in front and make the
            // count one too high.
            if (i)
                writer.newPage();
            p.drawText(100, 100, QStringLiteral("page %1").arg(i + 1));
        }
        // Ending the painter finishes the PDF and writes its closing part into the buffer; bytes
        // returned earlier would not be a complete document.
        p.end();
        return bytes;
    }

    // The item painted by the delegate, and by the standard one, into images of their own.
    static QPair<QImage, QImage> paint_hit(const QString &text)
    {
        QStandardItemModel model;
        auto *item = new QStandardItem(text);
        item->setData(3, int(QPdfSearchModel::Role::Page));
        model.appendRow(item);
        QStyleOptionViewItem option;
        // No view fills in the option here, so the rectangle, palette and font are set by hand.
        // Both delegates get the same option and index, so a difference between the images can
        // come only from the painting.
        option.rect = QRect(0, 0, 400, 20);
        option.palette = QApplication::palette();
        option.font = QApplication::font();
        option.fontMetrics = QFontMetrics(option.font);
        SearchResultDelegate ours;
        QStyledItemDelegate standard;
        QPair<QImage, QImage> images{QImage(400, 20, QImage::Format_ARGB32), QImage(400, 20, QImage::Format_ARGB32)};
        // The pointers lead into the pair itself, so the painting lands in the images that are
        // returned. Each painter is destroyed at the end of its pass, before its image is read.
        for (auto [image, delegate] : {std::pair<QImage *, QStyledItemDelegate *>{&images.first, &ours},
                                       {&images.second, &standard}}) {
            // A new QImage has uninitialised pixels; without the fill, areas that neither delegate
            // paints could differ by chance and break the comparison.
            image->fill(Qt::white);
            QPainter p(image);
            delegate->paint(&p, option, model.index(0, 0));
        }
        return images;
    }

private slots:
    void zoomText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("mode");       // -1: no signal at all
        QTest::addColumn<double>("factor");  // -1: no factor sent
        const int custom = int(QPdfView::ZoomMode::Custom);
        QTest::newRow("fit width") << "Fit Width" << int(QPdfView::ZoomMode::FitToWidth) << -1.0;
        QTest::newRow("fit page") << "Fit Page" << int(QPdfView::ZoomMode::FitInView) << -1.0;
        // The preset names match by exact case. This text is therefore read as a number, fails,
        // and falls back to factor 1.0.
        QTest::newRow("fit width, other case") << "fit width" << custom << 1.0;
        QTest::newRow("percent") << "150%" << custom << 1.5;
        QTest::newRow("bare number") << "150" << custom << 1.5;
        // Percent signs are dropped wherever they stand: "%40%0" becomes "400", which gives 4.0.
        QTest::newRow("several percent signs") << "%40%0" << custom << 4.0;
        // Only whole percents are read, so "12.5" counts as unreadable and gives 1.0, not 0.125.
        QTest::newRow("fraction") << "12.5%" << custom << 1.0;
        QTest::newRow("words") << "abc" << custom << 1.0;
        QTest::newRow("empty") << "" << custom << 1.0;
        // A number that is read but not positive sends nothing at all, unlike unreadable text,
        // which sends Custom and 1.0.
        QTest::newRow("zero") << "0%" << -1 << -1.0;
        QTest::newRow("negative") << "-50%" << -1 << -1.0;
    }
    void zoomText()
    {
        QFETCH(QString, text);
        QFETCH(int, mode);
        QFETCH(double, factor);
        ZoomSelector box;
        QSignalSpy modes(&box, &ZoomSelector::zoomModeChanged);
        QSignalSpy factors(&box, &ZoomSelector::zoomFactorChanged);
        // The slot is called directly, so each text is applied exactly once and the counts below
        // can be exact.
        box.onCurrentTextChanged(text);
        QCOMPARE(modes.size(), mode < 0 ? 0 : 1);
        if (mode >= 0)
            QCOMPARE(int(modes[0][0].value<QPdfView::ZoomMode>()), mode);
        QCOMPARE(factors.size(), factor < 0 ? 0 : 1);
        if (factor >= 0)
            QCOMPARE(factors[0][0].toReal(), factor);
    }

    void typingAppliesEveryText()
    {
        ZoomSelector box;
        // Clearing comes before the spy, so the first recorded factor belongs to the first key
        // typed.
        box.lineEdit()->clear();
        QSignalSpy factors(&box, &ZoomSelector::zoomFactorChanged);
        QTest::keyClicks(box.lineEdit(), QStringLiteral("150"));
        QTest::keyClick(box.lineEdit(), Qt::Key_Return);
        QList<qreal> sent;
        for (const auto &args : factors)
            sent << args[0].toReal();
        // Each keystroke is applied, and once more when editing ends.
        QVERIFY(sent.size() >= 4);
        // The text grows as "1", "15", "150", which gives 0.01, 0.15 and 1.5.
        QCOMPARE(sent.mid(0, 3), (QList<qreal>{0.01, 0.15, 1.5}));
        QCOMPARE(sent.last(), 1.5);
    }

    void zoomFactorText_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<QString>("text");
        // 0.125 is exact in binary, so this is a true tie at 12.5; rounding halves to even would
        // show 12%.
        QTest::newRow("half rounds away from zero") << 0.125 << "13%";
        QTest::newRow("root two") << 1.4142135623730951 << "141%";
        // The second step starts from the shown 141%, not from the exact root: 1.41 * 1.41421 =
        // 1.994, hence 199% and not 200%.
        QTest::newRow("two zoom-in steps") << 1.41 * 1.4142135623730951 << "199%";
        QTest::newRow("whole") << 1.0 << "100%";
        QTest::newRow("tiny") << 0.004 << "0%";
    }
    void zoomFactorText()
    {
        QFETCH(double, factor);
        QFETCH(QString, text);
        ZoomSelector box;
        box.setZoomFactor(factor);
        QCOMPARE(box.currentText(), text);
    }

    void resetSelectsHundredPercent()
    {
        ZoomSelector box;
        // Index 0 is selected before the spy is attached, so the single signal counted below comes
        // from reset().
        box.setCurrentIndex(0);
        QSignalSpy factors(&box, &ZoomSelector::zoomFactorChanged);
        box.reset();
        QCOMPARE(box.count(), 13);
        QCOMPARE(box.currentIndex(), ZoomSelector::resetIndex);
        QCOMPARE(box.currentText(), QStringLiteral("100%"));
        QCOMPARE(factors.size(), 1);
        QCOMPARE(factors[0][0].toReal(), 1.0);
    }

    void splitHit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("match");
        QTest::addColumn<QString>("after");
        QTest::newRow("marked") << "runs a <b>speciation</b> of the water" << true << "runs a " << "speciation"
                                << " of the water";
        QTest::newRow("capital marks") << "a <B>pH</B> b" << true << "a " << "pH" << " b";
        QTest::newRow("match at the start") << "<b>Eh</b> and more" << true << "" << "Eh" << " and more";
        // The close mark is looked for after the open mark; an earlier one stays in the text as
        // ordinary characters.
        QTest::newRow("close before open") << "x </b> y <b>z</b>" << true << "x </b> y " << "z" << "";
        QTest::newRow("no open mark") << "plain text</b>" << false << "" << "" << "";
        QTest::newRow("no close mark") << "a <b>dangling" << false << "" << "" << "";
        // An empty match counts as no match. In the rows that are not ok the three parts are blank
        // fillers, since splitHit() returns before comparing them.
        QTest::newRow("nothing between") << "a <b></b> b" << false << "" << "" << "";
        // Each kind of line break becomes one space, and the pair \r\n becomes a single space too,
        // as "Eh value" shows.
        QTest::newRow("line breaks") << QString::fromUtf8("two\nlines <b>Eh\r\nvalue</b>\rof\u2029the\u2028water") << true
                                     << "two lines " << "Eh value" << " of the water";
    }
    void splitHit()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        const SearchResultDelegate::parts p = SearchResultDelegate::split(text);
        QCOMPARE(p.ok, ok);
        if (!ok)
            return;
        QTEST(p.before, "before");
        QTEST(p.match, "match");
        QTEST(p.after, "after");
    }

    void hitPaintedOnlyWhenMarked()
    {
        // Pages count from 1 in the row, as in the window title.
        QCOMPARE(SearchResultDelegate::page_text(0), QStringLiteral("Page 1: "));
        // A hit without marks must look exactly like the standard delegate's painting, pixel for
        // pixel. For a marked hit only a difference is required, so the test does not depend on
        // fonts or colours.
        const auto plain = paint_hit(QStringLiteral("no marks in this hit"));
        QCOMPARE(plain.first, plain.second);
        const auto marked = paint_hit(QStringLiteral("before <b>speciation</b> after"));
        QVERIFY(marked.first != marked.second);
    }

    void pageSelectorFollowsDocument()
    {
        // The document reads from the buffer without owning it, so bytes and source are declared
        // first and outlive doc.
        QByteArray bytes = pages_pdf(4);
        QBuffer source(&bytes);
        source.open(QIODevice::ReadOnly);
        QPdfDocument doc;
        doc.load(&source);
        // Loading from a device may finish later through the event loop, so the page count is
        // polled.
        QTRY_COMPARE(doc.pageCount(), 4);

        pdfPageSelector selector;
        QCOMPARE(selector.currentPageLabel(), QString());
        selector.setDocument(&doc);
        // Pages are indexed from 0, so four pages give a maximum of 3.
        QCOMPARE(selector.maximum(), 3);
        QSignalSpy changed(&selector, &pdfPageSelector::currentPageChanged);
        selector.setCurrentPage(2);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed[0][0].toInt(), 2);
        QCOMPARE(selector.currentPageLabel(), doc.pageLabel(2));
        QCOMPARE(selector.text(), doc.pageLabel(2));

        // A typed label or page number selects its page; past the last page is refused.
        selector.findChild<QLineEdit *>()->selectAll();
        // The old label was selected just before, so the typed "4" replaces it instead of joining
        // it; Return then commits the text, and page number 4 is index 3.
        QTest::keyClicks(&selector, QStringLiteral("4"));
        QTest::keyClick(&selector, Qt::Key_Return);
        QCOMPARE(selector.currentPage(), 3);
        selector.setCurrentPage(9);
        QCOMPARE(selector.currentPage(), 3);

        doc.close();
        QCOMPARE(selector.maximum(), 0);
    }
};

TOVU_TEST_MAIN(test_viewer_parts)
#include "test_viewer_parts.moc"
