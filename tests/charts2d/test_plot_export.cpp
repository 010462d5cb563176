// Export service: image sizes, backgrounds, the export marks on the widget, and the PDF page.

#include "charts2d/PlotExportService.h"
#include "tovu_test.h"

#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QTemporaryDir>
#include <QWidget>

namespace {

// Paints like a chart: white unless a transparent raster export runs, a black block inside.
class ProbeWidget : public QWidget
{
public:
    // A widget may be painted more than once, so the tests look at the last entry, which belongs
    // to the export just made.
    QList<QPair<bool, bool>> seen; // the two marks at each paint

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The export service talks to the widget through these two dynamic properties. One that is
        // not set reads as false, so an ordinary paint on screen gets the white background.
        const bool raster = property("plotRasterExport").toBool();
        const bool transparent = property("plotExportTransparent").toBool();
        seen.append({raster, transparent});
        QPainter p(this);
        if (!raster || !transparent)
            p.fillRect(rect(), Qt::white);
        // A quarter is cut off on each side, leaving a centred block of half the width and height:
        // 200 x 150 in a 400 x 300 widget. The PDF test measures this block.
        p.fillRect(rect().adjusted(width() / 4, height() / 4, -width() / 4, -height() / 4), Qt::black);
    }
};

// Bounding box of the dark pixels of an image.
QRect darkBox(const QImage &image)
{
    // The box starts null, and uniting a null rectangle with a pixel gives that pixel. An image
    // without dark pixels therefore returns a null box. The alpha condition matters because a
    // fully transparent pixel usually reads as black.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 64 && qAlpha(image.pixel(x, y)) > 200)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

// The tests export a ProbeWidget and look at both sides: the written file read back from disk, and
// the marks the widget saw or kept. The files go to one temporary folder that is removed with the
// test object, so paths are shared between the rows of a test.
class test_plot_export : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;

private slots:
    void raster_sizes_and_backgrounds_data()
    {
        QTest::addColumn<QSize>("widget");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("transparent");
        QTest::addColumn<bool>("jpeg");
        QTest::addColumn<QSize>("image");
        QTest::addColumn<int>("cornerAlpha");
        QTest::newRow("png transparent x2") << QSize(700, 500) << 2.0 << true << false << QSize(1400, 1000) << 0;
        // A fractional scale that still gives whole pixels: 400 * 1.25 = 500 and 300 * 1.25 = 375.
        QTest::newRow("png opaque x1.25") << QSize(400, 300) << 1.25 << false << false << QSize(500, 375) << 255;
        QTest::newRow("jpeg ignores transparent") << QSize(400, 300) << 2.0 << true << true << QSize(800, 600) << 255;
    }
    void raster_sizes_and_backgrounds()
    {
        QFETCH(QSize, widget);
        QFETCH(double, scale);
        QFETCH(bool, transparent);
        QFETCH(bool, jpeg);
        QFETCH(int, cornerAlpha);
        ProbeWidget w;
        w.resize(widget);
        // The suffix has to agree with the function called below, as both depend on the same flag.
        const QString path = tmp.filePath(QStringLiteral("out.") + (jpeg ? "jpg" : "png"));
        const PlotExportService::RasterOptions options{scale, transparent, -1};
        QVERIFY(jpeg ? PlotExportService::exportJpg(&w, path, options)
                     : PlotExportService::exportPng(&w, path, options));

        const QImage image(path);
        QTEST(image.size(), "image");
        QCOMPARE(qAlpha(image.pixel(0, 0)), cornerAlpha);
        if (cornerAlpha == 255)
            QCOMPARE(QColor(image.pixel(0, 0)), QColor(Qt::white));
        // The centre lies in the black block. The limit of 30 leaves room for JPEG, which does not
        // store colours exactly.
        QVERIFY(qGray(image.pixel(image.width() / 2, image.height() / 2)) < 30);

        // The widget saw both marks while it rendered, and has none afterwards.
        QCOMPARE(w.seen.last(), qMakePair(true, transparent && !jpeg));
        // An invalid variant means the property is gone altogether; a leftover false would not
        // pass.
        QVERIFY(!w.property("plotRasterExport").isValid());
        QVERIFY(!w.property("plotExportTransparent").isValid());
    }

    void marks_put_back_as_they_were()
    {
        ProbeWidget w;
        w.resize(100, 80);
        // A string rather than a bool, so that restoring a mere true or false in its place would
        // be noticed.
        w.setProperty("plotRasterExport", QStringLiteral("kept"));
        QVERIFY(PlotExportService::exportPng(&w, tmp.filePath("kept.png")));
        QCOMPARE(w.property("plotRasterExport").toString(), QStringLiteral("kept"));
        QVERIFY(!w.property("plotExportTransparent").isValid());

        // Also when the file cannot be written.
        QVERIFY(!PlotExportService::exportPng(&w, tmp.filePath("no/such/folder/x.png")));
        QCOMPARE(w.property("plotRasterExport").toString(), QStringLiteral("kept"));
    }

    void refused_exports_write_nothing_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("nullWidget");
        QTest::addColumn<bool>("emptyPath");
        QTest::newRow("scale 0") << QSize(100, 100) << 0.0 << false << false;
        QTest::newRow("scale -1") << QSize(100, 100) << -1.0 << false << false;
        // NaN is neither above nor below 0, so a check written as scale <= 0 would let it through.
        QTest::newRow("scale NaN") << QSize(100, 100) << qQNaN() << false << false;
        QTest::newRow("no widget") << QSize(100, 100) << 2.0 << true << false;
        QTest::newRow("no path") << QSize(100, 100) << 2.0 << false << true;
        QTest::newRow("zero width") << QSize(0, 100) << 2.0 << false << false;
        // 100 * 1e9 = 1e11 pixels per side, far beyond what an int can hold.
        QTest::newRow("image too large") << QSize(100, 100) << 1e9 << false << false;
    }
    void refused_exports_write_nothing()
    {
        QFETCH(QSize, size);
        QFETCH(double, scale);
        QFETCH(bool, nullWidget);
        QFETCH(bool, emptyPath);
        ProbeWidget w;
        w.resize(size);
        const QString path = tmp.filePath(QStringLiteral("refused.png"));
        // The rows share this path, so a file left by an earlier row must not be mistaken for
        // output of this one.
        QFile::remove(path);
        QVERIFY(!PlotExportService::exportPng(nullWidget ? nullptr : &w, emptyPath ? QString() : path,
                                              {scale, false, -1}));
        QVERIFY(!QFile::exists(path));
        QVERIFY(!w.property("plotRasterExport").isValid());
    }

    void pdf_page_by_aspect_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("portrait");
        QTest::newRow("taller than wide") << QSize(300, 500) << true;
        // A square counts as landscape: portrait needs a height strictly greater than the width.
        QTest::newRow("square") << QSize(500, 500) << false;
        QTest::newRow("wider than tall") << QSize(700, 400) << false;
    }
    void pdf_page_by_aspect()
    {
        QFETCH(QSize, size);
        QFETCH(bool, portrait);
        ProbeWidget w;
        w.resize(size);
        const QString path = tmp.filePath(QStringLiteral("page.pdf"));
        QVERIFY(PlotExportService::exportPdf(&w, path));
        // A PDF export sets neither mark, so the probe fills its white background.
        QVERIFY(w.seen.last() == qMakePair(false, false)); // paints as on screen

        QPdfDocument doc;
        QCOMPARE(doc.load(path), QPdfDocument::Error::None);
        QCOMPARE(doc.pageCount(), 1);
        const QSizeF page = doc.pagePointSize(0);
        QCOMPARE(page.height() > page.width(), portrait);

        // The drawing keeps its aspect and sits centred in the page inside 10 mm margins.
        const QImage image = doc.render(0, page.toSize());
        const QRect box = darkBox(image);
        // Millimetres to points: 10 / 25.4 * 72 is about 28.3.
        const double margin = 10.0 / 25.4 * 72.0;
        const QRectF area(margin, margin, page.width() - 2 * margin, page.height() - 2 * margin);
        // The smaller of the two ratios is the largest scale at which both width and height still
        // fit between the margins.
        const double s = std::min(area.width() / size.width(), area.height() / size.height());
        QVERIFY2(std::abs(box.center().x() - area.center().x()) < 2.0, qPrintable(QString::number(box.center().x())));
        QVERIFY2(std::abs(box.center().y() - area.center().y()) < 2.0, qPrintable(QString::number(box.center().y())));
        // The black block is half the widget, so a 300 wide widget should show 150 * s. The margin
        // of 3 allows for rounding and soft edges.
        QVERIFY(std::abs(box.width() - size.width() / 2 * s) < 3.0);
        QVERIFY(std::abs(box.height() - size.height() / 2 * s) < 3.0);
    }

    void pdf_refusals()
    {
        ProbeWidget w;
        w.resize(100, 100);
        QVERIFY(!PlotExportService::exportPdf(nullptr, tmp.filePath("x.pdf")));
        QVERIFY(!PlotExportService::exportPdf(&w, QString()));
        // The size is taken away last, so the two refusals above happen with a widget that could
        // be exported and are due to the missing widget and the empty path.
        w.resize(0, 0);
        QVERIFY(!PlotExportService::exportPdf(&w, tmp.filePath("empty.pdf")));
    }
};

TOVU_TEST_MAIN(test_plot_export)
#include "test_plot_export.moc"
