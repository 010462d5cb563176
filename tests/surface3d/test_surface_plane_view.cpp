// Surface plots: the plane view window (canvas ranges and drawing, labels, legend, export and
// copied text).

#include "surface3d/GraphSliceCanvas.h"
#include "surface3d/GraphSliceLegendPane.h"
#include "surface3d/GraphSlicePlaneView.h"
#include "dialog_gates_script.h"
#include "tovu_test.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QSplitter>
#include <QTemporaryDir>

namespace {

// Checks the plane view window from outside, through its public widgets and state: the canvas
// ranges and painting, the label rules, the legend, the copied text and the exported files. Small
// contours are built by a helper and given either to a bare canvas or to a whole view, and the
// results are read back as numbers, pixels, text or image files. Each test makes its own widgets,
// so none depends on another's order. The export test answers its save dialogs from a script, one
// queued path per export, and counts the message boxes raised.
GraphSliceContour contour(const QList<QPointF> &points, const QColor &colour = QColor(Qt::red),
                          const QString &name = QStringLiteral("Ca++"), int surface = 0)
{
    GraphSliceContour c;
    c.surface = surface;
    c.name = name;
    c.color = colour;
    c.points = points;
    return c;
}

// An exact match on one pixel is enough. Pixels blended at a curve's edge do not count, so the
// curve must leave some pixel in its pure colour.
bool holds(const QImage &image, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

} // namespace

class test_surface_plane_view : public QObject
{
    Q_OBJECT

private slots:
    void image_scale_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("scale");
        // Text that is no number, or a number not above zero, gives the neutral scale 1. Other
        // values are clamped to 0.25 through 8, so 20 becomes 8 and 0.1 becomes 0.25.
        QTest::newRow("not a number") << "abc" << 1.0;
        QTest::newRow("zero") << "0" << 1.0;
        QTest::newRow("negative") << "-3" << 1.0;
        QTest::newRow("too large") << "20" << 8.0;
        QTest::newRow("too small") << "0.1" << 0.25;
        QTest::newRow("in range") << "2.0" << 2.0;
    }
    void image_scale()
    {
        QFETCH(QString, text);
        QFETCH(double, scale);
        QCOMPARE(GraphSlicePlaneView::parseScale(text), scale);
    }

    void canvas_ranges()
    {
        GraphSliceCanvas canvas;
        // With neither contours nor bounds the canvas shows the unit square, widened by 4 % of its
        // extent on each side: 0 - 0.04 and 1 + 0.04.
        QRectF r = canvas.plotRanges();
        QCOMPARE(GraphSliceCanvas::numberText(r.left()), QStringLiteral("-0.04"));
        QCOMPARE(GraphSliceCanvas::numberText(r.right()), QStringLiteral("1.04"));
        QCOMPARE(GraphSliceCanvas::numberText(r.top()), QStringLiteral("-0.04"));

        // The NaN point has to be skipped whole: were its y of 99 counted, the upper limit would
        // not be 30.8.
        canvas.contours = {contour({QPointF(2, 10), QPointF(4, 30), QPointF(NAN, 99)})};
        canvas.setBounds(1, 1, 0, 5); // no extent: ignored
        QVERIFY(!canvas.boundsValid);
        r = canvas.plotRanges();
        // x runs from 2 to 4, so the margin is 0.04 · 2 = 0.08; y runs from 10 to 30, so it is
        // 0.04 · 20 = 0.8. The rectangle's bottom() holds the largest y.
        QCOMPARE(r.left(), 2 - 0.08);
        QCOMPARE(r.bottom(), 30 + 0.8);
        // An infinite limit is refused just as an empty extent is.
        canvas.setBounds(0, 10, 0, INFINITY);
        QVERIFY(!canvas.boundsValid);
        canvas.setBounds(0, 10, -1, 1);
        QVERIFY(canvas.boundsValid);
        // Valid bounds take the place of the contours' own range: 10 + 0.04 · 10 = 10.4, where the
        // points alone would give 4.08.
        QCOMPARE(canvas.plotRanges().right(), 10.4);
    }

    void canvas_draws_curves_of_two_points_or_more()
    {
        GraphSliceCanvas canvas;
        canvas.resize(500, 400);
        // Three cases in one drawing: a coloured curve, a single point that must leave no blue,
        // and a curve with an invalid colour, which falls back to the palette's highlight.
        canvas.contours = {contour({QPointF(0, 0), QPointF(1, 1)}, QColor(255, 0, 0)),
                           contour({QPointF(0.5, 0.5)}, QColor(0, 0, 255)),
                           contour({QPointF(0, 1), QPointF(1, 0)}, QColor())};
        const QImage image = canvas.grab().toImage();
        QVERIFY(holds(image, QColor(255, 0, 0)));
        QVERIFY(!holds(image, QColor(0, 0, 255)));
        QVERIFY(holds(image, canvas.palette().color(QPalette::Highlight)));
    }

    void labels_follow_the_slice_axis()
    {
        GraphSlicePlaneView view;
        // The slice axis is set before the axis titles, because it is the change of axis that
        // drops typed labels and lets the new titles in.
        view.setSliceAxisLabel(QStringLiteral("Z"));
        view.setAxisLabels(QStringLiteral("pH"), QStringLiteral("I"));
        QCOMPARE(view.canvas()->horizontalLabel, QStringLiteral("pH"));
        // Typed labels survive further slices along the same axis.
        view.horizontalLabelEdit->setText(QStringLiteral("acidity"));
        view.setSliceAxisLabel(QStringLiteral("Z"));
        view.setAxisLabels(QStringLiteral("pH"), QStringLiteral("I"));
        QCOMPARE(view.canvas()->horizontalLabel, QStringLiteral("acidity"));
        // A new axis clears them for its own titles.
        view.setSliceAxisLabel(QStringLiteral("X"));
        view.setAxisLabels(QStringLiteral("I"), QStringLiteral("log a"));
        QCOMPARE(view.canvas()->horizontalLabel, QStringLiteral("I"));
        QCOMPARE(view.canvas()->verticalLabel, QStringLiteral("log a"));
        // An empty name falls back to Z; it does not keep the X set before.
        view.setSliceAxisLabel(QString());
        QCOMPARE(view.canvas()->sliceAxisLabel, QStringLiteral("Z"));

        // Divisions have a floor of one, so 0 becomes 1 while 5 is kept.
        view.setGridDivisions(0, 5);
        QCOMPARE(view.canvas()->horizontalDivisions, 1);
        QCOMPARE(view.canvas()->verticalDivisions, 5);
        view.setSlicePosition(2.5);
        QCOMPARE(view.canvas()->slicePosition, 2.5);
        view.titleFontSpin->setValue(20);
        QCOMPARE(view.canvas()->titleFontSize, 20);
        view.showGridBox->setChecked(false);
        QVERIFY(!view.canvas()->showGrid);

        // Index 1 is JPEG, which has no alpha channel, so the transparency box is disabled; index
        // 0 is PNG and enables it again.
        view.formatCombo->setCurrentIndex(1);
        QVERIFY(!view.transparentBox->isEnabled());
        view.formatCombo->setCurrentIndex(0);
        QVERIFY(view.transparentBox->isEnabled());
    }

    void legend_pane()
    {
        GraphSliceLegendPane pane;
        GraphSeriesDescriptor surface;
        surface.name = QStringLiteral("Ca++");
        surface.color = QColor(10, 20, 30);
        GraphSeriesDescriptor points;
        points.type = GraphSeriesPoints;
        points.name = QStringLiteral("samples");
        // The font size of 99 is capped at 72 points, as the labels show below.
        pane.setSeries({surface, points}, 99);
        QVERIFY(!pane.isHidden());
        const QList<QLabel *> labels = pane.findChildren<QLabel *>();
        QCOMPARE(labels.size(), 2);
        QCOMPARE(labels[0]->font().pointSize(), 72);
        // QLabel derives from QFrame, so this search finds the text labels too; the 10 by 10 size
        // picks out the swatches.
        const QList<QFrame *> swatches = pane.findChildren<QFrame *>(Qt::FindChildrenRecursively);
        QStringList sheets;
        for (QFrame *f : swatches)
            if (f->size() == QSize(10, 10))
                sheets << f->styleSheet();
        QCOMPARE(sheets.size(), 2);
        // The colour is written as alpha, red, green, blue in hex: 10, 20, 30 become 0a, 14, 1e
        // after ff. A surface has a square swatch with radius 0, and points a round one with 5px,
        // half the side.
        QVERIFY(sheets[0].contains(QStringLiteral("#ff0a141e")) && sheets[0].contains(QStringLiteral("0px")));
        QVERIFY(sheets[1].contains(QStringLiteral("5px")));
        // An empty series list hides the pane.
        pane.setSeries({}, 11);
        QVERIFY(pane.isHidden());
    }

    void copied_text_data()
    {
        QTest::addColumn<QString>("axis");
        QTest::addColumn<QString>("header");
        // The sliced axis leads the coordinate columns, in lower case, and the other two follow in
        // their usual order. A label that is not X or Y is laid out like Z.
        QTest::newRow("Z slice") << "Z" << "surface\tcurve\tz\tx\ty\n";
        QTest::newRow("X slice") << "X" << "surface\tcurve\tx\ty\tz\n";
        QTest::newRow("Y slice") << "Y" << "surface\tcurve\ty\tx\tz\n";
        QTest::newRow("a longer label") << "Value" << "surface\tcurve\tvalue\tx\ty\n";
    }
    void copied_text()
    {
        QFETCH(QString, axis);
        QFETCH(QString, header);
        GraphSlicePlaneView view;
        view.setSliceAxisLabel(axis);
        // A third has no finite decimal form, so it shows that numbers are written with 15
        // significant digits.
        view.setSlicePosition(1.0 / 3);
        // The second contour is empty, and the last two have no name, so the text must number
        // curves by list position and make up a name from the surface index, 1 giving "Surface 2".
        view.setContours({contour({QPointF(0.1, 2)}), contour({}, QColor(), QString(), 4),
                          contour({QPointF(1e-5, -7), QPointF(3, 4)}, QColor(), QString(), 1)});
        const QString text = view.dataText();
        QVERIFY(text.startsWith(header));
        QVERIFY(text.contains(QStringLiteral("\nCa++\t1\t0.333333333333333\t0.1\t2\n")));
        // A contour without points still takes its number.
        QVERIFY(text.contains(QStringLiteral("\nSurface 2\t3\t0.333333333333333\t1e-05\t-7\n")));
        // One header line, one row for the first contour, none for the empty one and two for the
        // third make four line ends.
        QCOMPARE(text.count(QLatin1Char('\n')), 4);
        QVERIFY(view.copyData());
        QCOMPARE(QApplication::clipboard()->text(), text);
    }

    void export_of_the_drawing()
    {
        dialog_gates_script gates;
        QTemporaryDir dir;
        GraphSlicePlaneView view;
        view.setContours({contour({QPointF(0, 0), QPointF(1, 1)})});
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The size is read once the window is exposed and laid out, since the later image sizes
        // are compared with it.
        const QSize area = view.exportedArea()->size();

        // Unreadable scale text exports at scale 1, so the file has exactly the area's size. The
        // name without a suffix gains ".png".
        view.scaleEdit->setText(QStringLiteral("abc"));
        gates.saveAnswers << dir.filePath(QStringLiteral("cut"));
        QVERIFY(view.exportImage());
        QCOMPARE(QImage(dir.filePath(QStringLiteral("cut.png"))).size(), area);

        view.formatCombo->setCurrentIndex(1);
        view.scaleEdit->setText(QStringLiteral("0.5"));
        // An existing jpg suffix is accepted in any letter case and left as typed.
        gates.saveAnswers << dir.filePath(QStringLiteral("cut.JPG"));
        QVERIFY(view.exportImage());
        const QImage jpg(dir.filePath(QStringLiteral("cut.JPG")));
        QVERIFY(!jpg.hasAlphaChannel());
        QCOMPARE(jpg.width(), qRound(area.width() * 0.5));

        // "jpeg" does not count as the format's suffix, so ".jpg" is appended after it.
        gates.saveAnswers << dir.filePath(QStringLiteral("cut.jpeg"));
        QVERIFY(view.exportImage());
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("cut.jpeg.jpg"))));

        view.formatCombo->setCurrentIndex(2);
        gates.saveAnswers << dir.filePath(QStringLiteral("cut"));
        QVERIFY(view.exportImage());
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("cut.pdf"))));
        QVERIFY(gates.boxes.isEmpty());

        // Cancelled: nothing said. A file that cannot be written: said.
        QVERIFY(!view.exportImage());
        // No answer is queued for this export, which stands for a cancelled dialog: it returns
        // false without a message.
        QVERIFY(gates.boxes.isEmpty());
        gates.saveAnswers << dir.filePath(QStringLiteral("no/such/cut"));
        QVERIFY(!view.exportImage());
        QCOMPARE(gates.texts(), QStringList{QStringLiteral("Unable to create the PDF document.")});
        view.formatCombo->setCurrentIndex(0);
        gates.saveAnswers << dir.filePath(QStringLiteral("no/such/cut"));
        QVERIFY(!view.exportImage());
        QVERIFY(gates.boxes.last().text.startsWith(QStringLiteral("Unable to write the image:\n")));

        // The scale field still reads 0.5 here, yet the copied picture has the full area's size:
        // the scale applies to exported files, not to the clipboard.
        QVERIFY(view.copyImage());
        QCOMPARE(QApplication::clipboard()->pixmap().size(), area);
    }
};

TOVU_TEST_MAIN(test_surface_plane_view)
#include "test_surface_plane_view.moc"
