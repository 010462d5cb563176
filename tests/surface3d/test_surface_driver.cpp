// Surface plots: the driver (preferences laid over frame and style, colour themes, series list,
// legend and tables, the plane view, export and clipboard), headless on a recording scene.

#include "surface3d/GraphGridGenerator.h"
#include "surface3d/GraphPlotEngine.h"
#include "surface3d/GraphPlotLegend.h"
#include "surface3d/GraphSlicePlaneView.h"
#include "surface3d/GraphSliceCanvas.h"
#include "surface3d/GraphImageFile.h"
#include "surface3d/GraphSurfaceDriver.h"
#include "surface3d/GraphSurfaceWidget.h"
#include "dialog_gates_script.h"
#include "recording_scene.h"
#include "surface_test_support.h"
#include "tovu_test.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

using surface_test::store;

// Plants a preference in the tests' store. The driver consults the store again when a frame or
// style is set, so a value put here works on a driver that already exists, but only from its next
// setter on.
void put(const QString &key, const QVariant &value)
{
    QSettings s = store();
    s.setValue(key, value);
    s.sync();
}

// Two scattered sets gridded together, with the style the plots window builds.
struct Plot {
    GraphPlotData data;
    GraphPlotStyle style;
    GraphPlotFrame frame;
};

// Each set has samples at the four corners of x 6..9 and y 0.01..0.1, with z = 1, 2, 3, 4 plus k.
// Gridded 4 by 3 this gives x = 6, 7, 8, 9 and y = 0.01, 0.055, 0.1, figures the tests below rely
// on. The gridder also returns each set's samples as an overlay attached to its surface.
Plot plot(int surfaces = 2)
{
    QList<GraphIrregularSurfaceData> sets;
    for (int k = 0; k < surfaces; ++k)
        sets.append({QStringLiteral("V%1").arg(k),
                     {{6, 0.01, 1.0 + k}, {9, 0.01, 2.0 + k}, {6, 0.1, 3.0 + k}, {9, 0.1, 4.0 + k}}});
    Plot p;
    p.data = GraphGridGenerator::gridSets(sets, 4, 3);
    for (int k = 0; k < surfaces; ++k) {
        GraphSurfaceSeriesStyle s;
        // Ties the style to its surface by index. The point style added next belongs to that
        // surface's sample overlay, so both style lists run parallel to the data.
        s.surfaceIndex = k;
        p.style.surfaceStyles.append(s);
        p.style.pointStyles.append(GraphPointSeriesStyle());
    }
    p.frame.title = QStringLiteral("Scattered Data Surface");
    p.frame.xAxis.title = QStringLiteral("pH");
    p.frame.yAxis.title = QStringLiteral("I");
    p.frame.zAxis.title = QStringLiteral("log a");
    return p;
}

// Frame and style go first because setData is the step that hands them to the engine together with
// the data. A failed QVERIFY leaves only this helper; the calling test is marked as failed but
// runs on.
void show(GraphSurfaceDriver &d, const Plot &p)
{
    d.setFrame(p.frame);
    d.setStyle(p.style);
    QVERIFY(d.setData(p.data));
}

QStringList column(const QTableWidget *t, int c)
{
    QStringList out;
    // A cell without an item gives an empty string, so the list has one entry per row and
    // positions stay comparable.
    for (int r = 0; r < t->rowCount(); ++r)
        out << (t->item(r, c) ? t->item(r, c)->text() : QString());
    return out;
}

} // namespace

// The recording member is built with the test object, before any slot runs, so the drivers made in
// the tests below get a recording scene and need no graphics.
class test_surface_driver : public QObject
{
    Q_OBJECT

    RecordingSceneInstall recording;

private slots:
    // Preferences override what a test passes in, so one left over from an earlier test would
    // change the results of the next.
    void init() { surface_test::clearStore(); }

    void colour_themes_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<bool>("selectedOnly");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("surfaces");
        QTest::addColumn<int>("position");
        QTest::addColumn<QColor>("colour");
        // The palette has eight colours, so position 8 takes the first again and position 9 the
        // second.
        QTest::newRow("mixed series wraps after eight") << 2 << false << 0 << 10 << 8 << QColor(52, 152, 219);
        QTest::newRow("and again") << 2 << false << 0 << 10 << 9 << QColor(230, 126, 34);
        // With four colours, position 5 takes entry 5 - 4 = 1, the second.
        QTest::newRow("four-colour table wraps") << 5 << false << 0 << 6 << 5 << QColor(41, 128, 185);
        QTest::newRow("unknown theme is mixed series") << 12 << false << 0 << 3 << 2 << QColor(46, 204, 113);
        // Selection 7 with three surfaces is brought back to the last, position 2. The next row
        // checks position 0 of the same set-up, which keeps its colour.
        QTest::newRow("selected only, past the end") << 0 << true << 7 << 3 << 2 << QColor(0, 140, 140);
        QTest::newRow("selected only, untouched") << 0 << true << 7 << 3 << 0 << QColor(1, 1, 1);
        // A negative selection is brought up to the first surface.
        QTest::newRow("selected only, negative") << 0 << true << -1 << 3 << 0 << QColor(0, 170, 127);
    }
    void colour_themes()
    {
        QFETCH(int, theme);
        QFETCH(bool, selectedOnly);
        QFETCH(int, selected);
        QFETCH(int, surfaces);
        QFETCH(int, position);
        QFETCH(QColor, colour);
        put(QStringLiteral("plots/surface/colorTheme"), theme);
        put(QStringLiteral("plots/surface/colorThemeSelectedOnly"), selectedOnly);
        GraphPlotStyle st;
        st.surfaceStyles = QList<GraphSurfaceSeriesStyle>(surfaces);
        // A marker colour shows afterwards whether the theme wrote to a surface or left it alone.
        for (GraphSurfaceSeriesStyle &s : st.surfaceStyles)
            s.color = QColor(1, 1, 1);
        st.selectedSurface = selected;
        GraphSurfaceDriver d;
        // The theme is applied while the style is set, so the preferences had to be in the store
        // before this line.
        d.setStyle(st);
        QCOMPARE(d.currentStyle().surfaceStyles[position].color, colour);
    }

    void stored_preferences_overlay_frame_and_style()
    {
        GraphSurfaceDriver d;
        Plot p = plot();
        // These values differ on purpose from the preference defaults, to show which side wins.
        p.frame.titleFontSize = 30;
        p.frame.showGrid = false;
        p.style.selectionMode = 0;
        p.style.surfaceStyles[1].drawMode = 1;
        d.setFrame(p.frame);
        // The store is empty, yet 30 becomes 16 and the grid is switched on: the defaults of the
        // preferences also override the caller's frame.
        QCOMPARE(d.currentFrame().titleFontSize, 16);
        QVERIFY(d.currentFrame().showGrid);
        QVERIFY(d.currentFrame().zAxis.autoRange);

        // Beyond the limit on purpose: 100 points come out as 72, and the opacity 1.7 further down
        // as 1.0.
        put(QStringLiteral("plots/surface/fonts/titlePointSize"), 100);
        put(QStringLiteral("plots/surface/range/mode"), 2);
        put(QStringLiteral("plots/surface/appearance/showLegend"), false);
        put(QStringLiteral("plots/surface/series/opacity"), 1.7);
        put(QStringLiteral("plots/surface/series/drawMode"), 2);
        put(QStringLiteral("plots/surface/projection"), 1);
        put(QStringLiteral("plots/surface/shadowQuality"), 5);
        d.setFrame(p.frame);
        QCOMPARE(d.currentFrame().titleFontSize, 72);
        // Range mode 2 switches automatic ranges off, here checked on the two axes the earlier
        // check did not cover.
        QVERIFY(!d.currentFrame().xAxis.autoRange && !d.currentFrame().yAxis.autoRange);
        d.setStyle(p.style);
        const GraphPlotStyle &s = d.currentStyle();
        // Nothing was stored for the selection mode, so the 0 of the passed style gives way to the
        // default 1.
        QCOMPARE(s.selectionMode, 1);
        QVERIFY(!s.showLegend);
        QCOMPARE(s.projection, 1);
        QCOMPARE(s.shadowQuality, 5);
        // The stored opacity and draw mode go to all surfaces, so the mode 1 given to the second
        // surface alone is overwritten as well.
        for (const GraphSurfaceSeriesStyle &st : s.surfaceStyles) {
            QCOMPARE(st.opacity, 1.0);
            QCOMPARE(st.drawMode, 2);
        }
        // The lower limit: -0.2 comes out as 0.0.
        put(QStringLiteral("plots/surface/series/opacity"), -0.2);
        d.setStyle(p.style);
        QCOMPARE(d.currentStyle().surfaceStyles[0].opacity, 0.0);
    }

    void frame_reaches_the_engine_with_the_data()
    {
        GraphSurfaceDriver d;
        QSignalSpy frames(&d, &GraphSurfaceDriver::frameChanged);
        QSignalSpy datas(&d, &GraphSurfaceDriver::dataChanged);
        const Plot p = plot();
        d.setFrame(p.frame);
        // The title label changes at once, while the engine keeps its blank frame until data
        // arrives. Code that reads the renderer's frame between the two calls sees the old one.
        QCOMPARE(d.renderer()->currentFrame().title, QString());
        QCOMPARE(d.titleLabel()->text(), p.frame.title);
        QVERIFY(d.titleLabel()->font().bold());
        d.setStyle(p.style);
        QVERIFY(d.setData(p.data));
        QCOMPARE(d.renderer()->currentFrame().title, p.frame.title);
        QCOMPARE(datas.size(), 1);
        // Setting the style or the data announces the frame too, so a listener must expect more
        // signals than calls to setFrame.
        QCOMPARE(frames.size(), 3); // setFrame, setStyle, setData

        GraphPlotFrame blank = p.frame;
        // A title of blanks alone counts as no title, and its label gives up its space.
        blank.title = QStringLiteral("   ");
        d.setFrame(blank);
        QVERIFY(d.titleLabel()->isHidden());

        // Data the engine draws nothing of is kept but changes nothing else.
        datas.clear();
        // The refused data replaces currentData, but no dataChanged is sent and the table still
        // lists the two series of the plot before. A false from setData therefore does not mean
        // that the old data is still held.
        GraphPlotData none;
        QVERIFY(!d.setData(none));
        QCOMPARE(d.currentData().nx, 0);
        QVERIFY(datas.isEmpty());
        QCOMPARE(d.seriesTable()->rowCount(), 2);
    }

    void series_names_legend_and_rows()
    {
        GraphSurfaceDriver d;
        Plot p = plot();
        // No data name exists at index 9, so the label falls back to the position in the style
        // list, 0 + 1, giving "Surface 1". The descriptor still reports the 9.
        p.style.surfaceStyles[0].surfaceIndex = 9; // past the names
        // The -1 marks an overlay that belongs to no surface. It needs a point style of its own,
        // added next, to keep the two lists in step.
        p.data.overlays.append(GraphPointSeriesData{QString(), {{7, 0.05, 1}}, -1});
        p.style.pointStyles.append(GraphPointSeriesStyle());
        // Without a name, an attached overlay is called after its place among the overlays, here
        // "Surface points 2".
        p.data.overlays[1].name.clear();
        show(d, p);

        const QList<GraphSeriesDescriptor> all = d.seriesDescriptors();
        // The two surfaces come first, then the three overlays, attached ones included.
        QCOMPARE(all.size(), 5);
        QCOMPARE(all[0].name, QStringLiteral("Surface 1"));
        QCOMPARE(all[0].dataIndex, 9);
        QCOMPARE(all[3].name, QStringLiteral("Surface points 2"));
        QCOMPARE(all[4].name, QStringLiteral("Overlay 3"));
        // Attached overlays are neither in the table nor in the legend.
        QCOMPARE(column(d.seriesTable(), 0),
                 (QStringList{QStringLiteral("Surface 1"), QStringLiteral("V1"), QStringLiteral("Overlay 3")}));
        QCOMPARE(column(d.seriesTable(), 2),
                 (QStringList{QStringLiteral("Surface"), QStringLiteral("Surface"), QStringLiteral("Overlay")}));
        // Two surfaces and the free overlay. The legend and the table agree as long as nothing is
        // hidden.
        QCOMPARE(d.legend()->series().size(), 3);
        QVERIFY(!d.informationRegion()->isHidden());

        // A hidden surface stays in the table, unchecked, and leaves the legend.
        QVERIFY(d.setSeriesVisible(GraphSeriesSurface, 1, false));
        QCOMPARE(d.seriesTable()->rowCount(), 3);
        QCOMPARE(d.seriesTable()->item(1, 1)->checkState(), Qt::Unchecked);
        QCOMPARE(d.legend()->series().size(), 2);
        // Unchecking a box in the table hides its series.
        d.seriesTable()->item(2, 1)->setCheckState(Qt::Unchecked);
        // Table row 2 is the free overlay, which is also number 2 among the overlays. The numbers
        // match only because there are as many surfaces as attached overlays; a row is not an
        // overlay index in general.
        QVERIFY(!d.currentStyle().pointStyles[2].visible);
        // Index 3 is one past the three point styles, and 4 is no series type. Both are refused
        // with false.
        QVERIFY(!d.setSeriesVisible(GraphSeriesPoints, 3, false));
        QVERIFY(!d.setSeriesVisible(GraphSeriesType(4), 0, false));
        // The second surface and the free overlay are already off, so this hides the last entry
        // and the empty legend goes with it.
        d.setSeriesVisible(GraphSeriesSurface, 0, false);
        QVERIFY(d.legend()->isHidden());

        // With the legend switched off it stays hidden whatever the series.
        put(QStringLiteral("plots/surface/appearance/showLegend"), false);
        d.setSeriesVisible(GraphSeriesSurface, 0, true);
        QVERIFY(d.legend()->isHidden());
        // The legend's list is filled even while the preference hides it, so it is up to date when
        // it is shown again.
        QCOMPARE(d.legend()->series().size(), 1);

        // Sizes are held between 6 and 72 points: 3 becomes 6 and 90 becomes 72.
        GraphPlotLegend legend;
        legend.setPointSize(3);
        QCOMPARE(legend.pointSize(), 6);
        legend.setPointSize(90);
        QCOMPARE(legend.pointSize(), 72);
    }

    void information_region_needs_rows_or_legend()
    {
        GraphSurfaceDriver fresh;
        QVERIFY(fresh.informationRegion()->isHidden());
        // No surface to draw and no free overlay: the engine refuses the data, nothing is listed.
        Plot p = plot(1);
        // The data still has a grid and samples, but without a surface style there is no surface
        // to draw, and samples attached to a surface do not count on their own.
        p.style.surfaceStyles.clear();
        fresh.setStyle(p.style);
        QVERIFY(!fresh.setData(p.data));
        QVERIFY(fresh.informationRegion()->isHidden());
        p = plot(1);
        // The same driver takes a full plot after the refusal, so a failed setData leaves nothing
        // that blocks the next one.
        show(fresh, p);
        QVERIFY(!fresh.informationRegion()->isHidden());
    }

    void data_table_rows()
    {
        GraphSurfaceDriver d;
        Plot p = plot(1);
        // Without overlays the table has no samples to list and falls back to the grid, 4 x 3 = 12
        // rows.
        p.data.overlays.clear();
        p.style.pointStyles.clear();
        // The sum is 0.30000000000000004 in a double; the table has to round it to a readable
        // "0.3".
        p.data.z[0][0] = 0.1 + 0.2;
        show(d, p);
        // Neither overlay nor samples: the whole grid, x fastest.
        QCOMPARE(d.dataTable()->rowCount(), 12);
        QCOMPARE(d.dataTable()->item(0, 2)->text(), QStringLiteral("0.3"));
        // Row 1 is one step along x, 6 + 1 = 7. Row 4 starts the second line of the grid, where y
        // is halfway from 0.01 to 0.1, 0.055.
        QCOMPARE(d.dataTable()->item(1, 0)->text(), QStringLiteral("7"));
        QCOMPARE(d.dataTable()->item(4, 1)->text(), QStringLiteral("0.055"));

        // Samples of the surface come before its grid; the current row survives a restyle.
        Plot q = plot(2);
        show(d, q);
        // Selecting V1 switches the data table to its four samples instead of the twelve grid
        // points. The last one has z = 4 + 1 = 5.
        d.seriesTable()->setCurrentCell(1, 0);
        QCOMPARE(d.dataTable()->rowCount(), 4);
        QCOMPARE(d.dataTable()->item(3, 2)->text(), QStringLiteral("5"));
        d.setStyle(q.style);
        QCOMPARE(d.seriesTable()->currentRow(), 1);
    }

    void copied_data_text()
    {
        GraphSurfaceDriver d;
        Plot p = plot(1);
        p.data.names = {QStringLiteral("Zn")};
        // The "%2" is a trap: text built with chained QString::arg calls would take it for a
        // placeholder and garble the name.
        p.data.overlays[0].name = QStringLiteral("Zn%2 points");
        // One value needs an exponent and the other has no finite decimal form, which pins the
        // format to 15 significant digits.
        p.data.overlays[0].points = {{0.1, 2, 0.00001}, {1.0 / 3, 0, 0}};
        show(d, p);
        const QString text = d.dataText();
        QVERIFY(text.startsWith(QStringLiteral("series\tx\ty\tz\n")));
        QVERIFY(text.contains(QStringLiteral("\nZn\t0.1\t2\t1e-05\n")));
        QVERIFY(text.contains(QStringLiteral("\nZn\t0.333333333333333\t0\t0\n")));
        // The surface's own overlay counts again under its own name.
        QVERIFY(text.contains(QStringLiteral("\nZn%2 points\t0.1\t2\t1e-05\n")));
        // The header, two lines for the surface's samples and the same two under the overlay's
        // name make five line ends, the last line included.
        QCOMPARE(text.count(QLatin1Char('\n')), 5);

        // Hidden series are left out of the text, so only the header remains. Copying that still
        // succeeds.
        d.setSeriesVisible(GraphSeriesSurface, 0, false);
        d.setSeriesVisible(GraphSeriesPoints, 0, false);
        QCOMPARE(d.dataText(), QStringLiteral("series\tx\ty\tz\n"));
        QVERIFY(d.copyDataToClipboard());
        QCOMPARE(QApplication::clipboard()->text(), d.dataText());
    }

    void export_suffixes_data()
    {
        // Unlike the export manager, which keeps ".JPEG", this function takes only ".jpg" as the
        // ending of a JPEG. Case does not matter in either.
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("PNG in capitals") << 0 << "plot.PNG" << "plot.PNG";
        QTest::newRow("PNG without suffix") << 0 << "plot" << "plot.png";
        QTest::newRow("only .jpg counts for a JPEG") << 1 << "plot.jpeg" << "plot.jpeg.jpg";
        QTest::newRow("PNG name for a JPEG") << 1 << "plot.png" << "plot.png.jpg";
        QTest::newRow("JPG") << 1 << "plot.Jpg" << "plot.Jpg";
        // The part after the last dot is not taken for a suffix to replace, so a name with a dot
        // in it is kept whole.
        QTest::newRow("PDF") << 2 << "a.b" << "a.b.pdf";
    }
    void export_suffixes()
    {
        QFETCH(int, format);
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QCOMPARE(GraphImageFile::withSuffix(chosen, ExportFormat(format)), written);
    }

    void export_scales_data()
    {
        QTest::addColumn<QSize>("captured");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QSize>("exported");
        // Scales are held between 0.25 and 8, so 0.1 gives 800 x 0.25 = 200 and 20 gives 10 x 8 =
        // 80.
        QTest::newRow("0.1 is 0.25") << QSize(800, 400) << 0.1 << QSize(200, 100);
        QTest::newRow("20 is 8") << QSize(10, 5) << 20.0 << QSize(80, 40);
        // A scale this close to 1 must not shift an odd size by a pixel through rounding.
        QTest::newRow("nearly 1 is 1") << QSize(801, 401) << 1.0000000000001 << QSize(801, 401);
        // A quarter of a pixel would round to 0, and an image without pixels cannot be written, so
        // each side is at least 1.
        QTest::newRow("1 x 1 at a quarter") << QSize(1, 1) << 0.25 << QSize(1, 1);
        QTest::newRow("1.5") << QSize(800, 400) << 1.5 << QSize(1200, 600);
        // 3 x 0.5 = 1.5 becomes 2.
        QTest::newRow("halves round up") << QSize(3, 3) << 0.5 << QSize(2, 2);
    }
    void export_scales()
    {
        QFETCH(QSize, captured);
        QFETCH(double, scale);
        QFETCH(QSize, exported);
        QCOMPARE(GraphSurfaceDriver::exportSize(captured, scale), exported);
    }

    void export_writes_what_is_shown()
    {
        dialog_gates_script gates;
        QTemporaryDir dir;
        GraphSurfaceDriver d;
        d.resize(700, 600);
        show(d, plot());
        d.show();
        // The layout gives the content widget and the graph view their final sizes only once the
        // window is shown, and the positions below depend on them.
        QVERIFY(QTest::qWaitForWindowExposed(&d));

        gates.saveAnswers << dir.filePath(QStringLiteral("plot"));
        QVERIFY(d.exportPlot(ExportPng, 1.0, true));
        QImage png(dir.filePath(QStringLiteral("plot.png")));
        // The content widget: titles, graph, legend and tables.
        QCOMPARE(png.size(), d.capture(false).size());
        QCOMPARE(png.size(), d.contentWidget()->size());
        // The 3-D area holds the graph's own rendering, not the blank of a window container;
        // around it the picture is clear, as asked.
        QWidget *view = d.renderer()->graphScene()->view();
        // The picture has the size of the content widget, so the centre of the view in that
        // widget's coordinates is also a pixel position in the picture.
        const QPoint mid = view->mapTo(d.contentWidget(), view->rect().center());
        // The fill colour of the recording scene. It can only get here if the scene's own image
        // was laid over the captured widgets.
        QCOMPARE(png.pixelColor(mid), QColor(200, 30, 30));
        QVERIFY(png.hasAlphaChannel());
        QCOMPARE(png.pixelColor(0, 0).alpha(), 0);
        QVERIFY(RecordingScene::last->background); // switched back on after the capture
        // A written file needs no box; only a failure says why.
        QVERIFY(gates.boxes.isEmpty());

        gates.saveAnswers << dir.filePath(QStringLiteral("plot.jpeg"));
        QVERIFY(d.exportPlot(ExportJpg, 0.5, false));
        const QImage jpeg(dir.filePath(QStringLiteral("plot.jpeg.jpg")));
        QCOMPARE(jpeg.size(), GraphSurfaceDriver::exportSize(d.capture(false).size(), 0.5));
        // JPEG has no alpha channel, so the corner that was clear in the PNG is opaque here.
        QCOMPARE(jpeg.pixelColor(0, 0).alpha(), 255);
        // The typed name gained ".jpg", so no file may appear under the name as typed.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("plot.jpeg"))));

        gates.saveAnswers << dir.filePath(QStringLiteral("plot.pdf"));
        QVERIFY(d.exportPlot(ExportPdf, 3.0, false));
        QFile pdf(dir.filePath(QStringLiteral("plot.pdf")));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // Only the signature at the start of the file is checked, which tells a PDF from an image
        // saved under that name.
        QVERIFY(pdf.read(4) == "%PDF");
        QVERIFY(gates.boxes.isEmpty());

        // A cancelled dialog says nothing; every failure says why.
        QVERIFY(!d.exportPlot(ExportPng, 1.0, false));
        QVERIFY(gates.boxes.isEmpty());
        // The subfolder does not exist, so writing fails after the dialog was answered. That is a
        // failure to report, unlike the cancelled dialog before.
        gates.saveAnswers << dir.filePath(QStringLiteral("missing/plot.png"));
        QVERIFY(!d.exportPlot(ExportPng, 1.0, false));
        QCOMPARE(gates.boxes.size(), 1);
        QVERIFY(gates.boxes[0].text.startsWith(QStringLiteral("Unable to write the image:\n")));
        gates.saveAnswers << dir.filePath(QStringLiteral("missing/plot.pdf"));
        QVERIFY(!d.exportPlot(ExportPdf, 1.0, false));
        QCOMPARE(gates.boxes.last().text, QStringLiteral("Unable to create the PDF document."));

        QVERIFY(d.copyImageToClipboard());
        QCOMPARE(QApplication::clipboard()->image().size(), d.contentWidget()->size());
    }

    void plane_view_follows_the_slice()
    {
        QWidget window;
        // The window owns the driver and deletes it, so the driver must not be an object on the
        // stack here.
        auto *d = new GraphSurfaceDriver(&window);
        window.resize(600, 500);
        Plot p = plot();
        // Different segment counts on x and z show below which axis ends up horizontal and which
        // vertical.
        p.frame.xAxis.segments = 4;
        p.frame.zAxis.segments = 7;
        show(*d, p);
        window.show();

        // The driver limits axis 5 to 2 for itself but passes the 5 on unchanged.
        d->setSlicePlane(true, 5, 0.3);
        QCOMPARE(d->sliceAxis(), 2);
        QVERIFY(d->renderer()->sliceContours().isEmpty()); // the renderer got axis 5: no slice

        d->setPlaneViewVisible(true);
        GraphSlicePlaneView *view = d->planeView();
        QVERIFY(view && view->isVisible());
        // The plane view belongs to the window and not to the driver, which is why closing the
        // window has to take it along.
        QCOMPARE(view->parentWidget(), &window);
        // Axis 2 cuts at a fixed y, so x runs across and z upwards, with the titles and segment
        // counts of those axes.
        QCOMPARE(view->canvas()->sliceAxisLabel, QStringLiteral("Y"));
        QCOMPARE(view->horizontalLabelEdit->text(), QStringLiteral("pH"));
        QCOMPARE(view->verticalLabelEdit->text(), QStringLiteral("log a"));
        QCOMPARE(view->canvas()->horizontalDivisions, 4);
        QCOMPARE(view->canvas()->verticalDivisions, 7);
        QCOMPARE(view->canvas()->horizontalMin, 6.0);
        // The highest value of both surfaces together: V1 reaches 4 + 1 = 5, V0 only 4.
        QCOMPARE(view->canvas()->verticalMax, 5.0);
        d->setPlaneViewVisible(true);
        // Showing the view a second time reuses it; a new one would lose what the user had set.
        QCOMPARE(d->planeView(), view);

        // Contours arrive through the renderer's signal.
        d->setSlicePlane(true, 1, 7.5);
        QCOMPARE(view->canvas()->sliceAxisLabel, QStringLiteral("X"));
        // One contour for each of the two surfaces. The position 7.5 lies between the grid columns
        // 7 and 8, so the values are interpolated.
        QCOMPARE(view->canvas()->contours.size(), 2);
        QCOMPARE(view->canvas()->slicePosition, 7.5);
        QCOMPARE(view->horizontalLabelEdit->text(), QStringLiteral("I"));
        d->setSlicePlaneOpacity(0.5);
        // A change of opacity also passes through the slice settings, and must not empty the
        // contours on show.
        QCOMPARE(view->canvas()->contours.size(), 2);

        // Only non-finite values: the Z block's own range.
        GraphPlotData nan = p.data;
        for (QList<double> &z : nan.z)
            z.fill(std::nan(""));
        // The samples are finite and would still supply a z range, so they have to go too.
        nan.overlays.clear();
        d->setStyle(p.style);
        d->setData(nan);
        d->setSlicePlane(true, 0, 0);
        // Axis 0 cuts at a fixed z, so the vertical axis is y and keeps its range although no z is
        // finite.
        QCOMPARE(view->canvas()->verticalMax, p.data.y.last());
        d->setSlicePlane(true, 1, 7);
        // Cut along x, the vertical axis is z, which has no finite value left, so the range 0 to 1
        // stands in.
        QCOMPARE(view->canvas()->verticalMin, 0.0);
        QCOMPARE(view->canvas()->verticalMax, 1.0);

        // Closing the window that held the driver closes the view; the window still closes.
        QPointer<GraphSlicePlaneView> watched(view);
        window.close();
        QVERIFY(!window.isVisible());
        // The driver lets go of the view at once, but the object itself is deleted later by the
        // event loop, hence the waiting check that follows.
        QVERIFY(!d->planeView());
        QTRY_VERIFY(watched.isNull());
        // Hiding a view that no longer exists must do nothing, and must not create one.
        d->setPlaneViewVisible(false);
    }

    void replot_keeps_the_styling_of_names()
    {
        GraphSurfaceDriver d;
        Plot p = plot(2);
        show(d, p);
        GraphPlotStyle styled = d.currentStyle();
        // A value away from the default 1 makes it visible where the styling of V1 goes.
        styled.surfaceStyles[1].smoothing = 4;
        styled.selectedSurface = 1;
        d.setStyle(styled);

        // The new plot holds V1 first, then a new variable.
        Plot next = plot(2);
        next.data.names = {QStringLiteral("V1"), QStringLiteral("W")};
        next.style.tag = 5;
        // Styles are matched by variable name and not by position: V1 moves from second to first
        // and takes its smoothing 4 along, while W starts with the new style's default of 1.
        const GraphPlotStyle carried = d.styleForReplot(next.style, next.data);
        QCOMPARE(carried.tag, 5);
        QCOMPARE(carried.surfaceStyles[0].smoothing, 4);
        // Only the look is carried over. The index has to be the new one, or the style would point
        // at the surface W.
        QCOMPARE(carried.surfaceStyles[0].surfaceIndex, 0);
        QCOMPARE(carried.surfaceStyles[1].smoothing, 1);
        // The selection follows the name as well, from position 1 to 0.
        QCOMPARE(carried.selectedSurface, 0);

        GraphSurfaceDriver fresh;
        // With no earlier plot there is nothing to carry, and the new style comes back with its
        // tag.
        QCOMPARE(fresh.styleForReplot(next.style, next.data).tag, 5);
    }

    void single_setters_store_and_signal()
    {
        GraphSurfaceDriver d;
        QSignalSpy styles(&d, &GraphSurfaceDriver::styleChanged);
        d.setTheme(GraphThemeBlueSeries);
        d.setCameraZoom(250);
        d.setProjection(GraphProjectionOrthographic);
        d.setShadowQuality(GraphShadowHigh);
        // One signal for each of the four setters, so a listener does not redo its work several
        // times per change.
        QCOMPARE(styles.size(), 4);
        QCOMPARE(d.currentStyle().themePreset, 5);
        QCOMPARE(d.currentStyle().zoom, 250.0);
        // The value has to reach the scene as well as the stored style, without another call to
        // setStyle.
        QCOMPARE(RecordingScene::last->theme, 5);
        QCOMPARE(RecordingScene::last->zoom, 250.0f);
        QVERIFY(RecordingScene::last->orthographic);
        d.cameraTop();
        QCOMPARE(RecordingScene::last->preset, SurfaceScene::CameraDirectlyAbove);
        // A camera preset moves the scene only; it is no part of the announced style, so the count
        // stays at four.
        QCOMPARE(styles.size(), 4);
    }
};

TOVU_TEST_MAIN(test_surface_driver)
#include "test_surface_driver.moc"
