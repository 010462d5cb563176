// What the three chart panels share: the side column, the wheel guard, export and clipboard
// through the panel, and snapshots of each panel with its demonstration, written into the
// build tree.

#include "charts2d/PlotAppearancePanel.h"
#include "charts2d/PlotExportControls.h"
#include "charts2d/RadarChartDriver.h"
#include "charts2d/ScatterPlotDriver.h"
#include "charts2d/StackedBarChartDriver.h"
#include "dialog_gates_script.h"
#include "panel_test_support.h"
#include "tovu_test.h"

#include <QAbstractSpinBox>
#include <QClipboard>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <memory>

using namespace panel_test;

namespace {

// A panel of one kind with the accessors the tests need, whatever its class.
struct Panel {
    // The one owning member. The pointers below are never deleted through Panel and are used only
    // while this widget lives.
    std::unique_ptr<PlotPanelBase> widget;
    QWidget *chart = nullptr;
    PlotExportControls *exporter = nullptr;
    PlotAppearancePanel *appearance = nullptr;
    QTabWidget *side = nullptr;
    QPushButton *close = nullptr;
};

Panel make(int type)
{
    Panel p;
    if (type == Radar) {
        auto *w = new RadarChartDriver;
        p = {std::unique_ptr<PlotPanelBase>(w), w->chartWidget(), w->exportControls(), w->appearance(), w->sideColumn()};
    } else if (type == Scatter) {
        auto *w = new ScatterPlotDriver;
        p = {std::unique_ptr<PlotPanelBase>(w), w->chartWidget(), w->exportControls(), w->appearance(), w->sideColumn()};
    } else {
        auto *w = new StackedBarChartDriver;
        // The bar chart is given its stacked data here; the other two kinds are used as
        // constructed, and the copy test expects their sample rows without a further call.
        w->resetToStackedDemoData();
        p = {std::unique_ptr<PlotPanelBase>(w), w->chartWidget(), w->exportControls(), w->appearance(), w->sideColumn()};
    }
    // The braces above stop at side, so close is still null until this lookup by object name.
    p.close = p.widget->findChild<QPushButton *>("pushButton_close");
    return p;
}

void addPanelRows()
{
    // Stored as int, the type every QFETCH of this column names, so the rows cast the enum values.
    QTest::addColumn<int>("type");
    QTest::newRow("radar") << int(Radar);
    QTest::newRow("scatter") << int(Scatter);
    QTest::newRow("bar") << int(StackedBar);
}

// Returns nothing because QVERIFY leaves by a bare return. That leaves only this helper: the
// failure is recorded and the calling test goes on.
void showAndSettle(QWidget *w, QSize size)
{
    w->resize(size);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCoreApplication::processEvents(); // the side column's one-time sizing
}

// A value that the wheel would move.
QString state(QWidget *control)
{
    // The base class gives the shown text for whole and decimal spin boxes alike; whatever is not
    // a spin box must be a combo box, as the cast below does not check.
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(control))
        return spin->text();
    return QString::number(static_cast<QComboBox *>(control)->currentIndex());
}

// Turns the wheel by whole notches of 120 units: 1 turns up and raises a spin box, -1 turns down.
void wheel(QWidget *control, int steps)
{
    const QPointF local = QRectF(control->rect()).center();
    QWheelEvent e(local, control->mapToGlobal(local), QPoint(), QPoint(0, 120 * steps), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    // Delivered at once and straight to the control, whatever has the focus. A wheel event the
    // control ignores is passed on to its parents, which is how a turn can reach the scroll area.
    QApplication::sendEvent(control, &e);
}

// True as soon as one pixel is close enough in all three channels: for (220, 80, 60) at 20, red
// 200 to 240, green 60 to 100 and blue 40 to 80. The area is cut to the image first; with no
// overlap the loops do not run and the answer is false.
bool containsColour(const QImage &image, const QRect &area, const QColor &colour, int tolerance = 20)
{
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance &&
                std::abs(c.blue() - colour.blue()) <= tolerance)
                return true;
        }
    return false;
}

} // namespace

class test_chart_panels : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;

private slots:
    // Qt Test calls this before each data row, not just once per slot, so every panel is built on
    // a cleared store.
    void init() { clearStore(); }

    void side_column_data() { addPanelRows(); }
    // The export buttons are checked with isHidden, which for a child tells an explicit hide and
    // so means something before the panel is shown.
    void side_column()
    {
        QFETCH(int, type);
        Panel p = make(type);
        QCOMPARE(p.widget->canvasType(), PlotCanvasType(type));
        QCOMPARE(p.side->tabText(0), QString("Plot"));
        QCOMPARE(p.side->tabText(1), QString("Appearance"));
        QCOMPARE(p.side->widget(1), p.appearance);
        // Indexed by the enum value, so the order here is that of PlotCanvasType: scatter 0, radar
        // 1, bar 2.
        const QString scopes[] = {"scatter", "radar", "bar"};
        QCOMPARE(p.appearance->settingsScope(), scopes[type]);
        QCOMPARE(p.side->minimumWidth(), 250);
        QCOMPARE(p.side->maximumWidth(), 310);

        // The form's own export buttons give way to the shared rows; Close comes last.
        for (const char *name : {"exportPngButton", "exportPdfButton", "exportJpgButton"})
            QVERIFY(child<QPushButton>(p.widget.get(), name)->isHidden());
        QLayout *actions = p.close->parentWidget()->layout();
        QCOMPARE(actions->itemAt(actions->count() - 1)->widget(), p.close);
        QCOMPARE(p.exporter->formatCombo->parentWidget(), p.close->parentWidget());

        showAndSettle(p.widget.get(), QSize(1400, 900));
        // In a window 1400 wide the column takes its full maximum; the width is read only after
        // the events that size it have run.
        QCOMPARE(p.side->width(), 310);

        // The spy must exist before the click. Close has to hide the panel without deleting it,
        // since p.widget still owns it and is read afterwards.
        QSignalSpy closed(p.widget.get(), &PlotPanelBase::signal_close_panel);
        p.close->click();
        QCOMPARE(closed.size(), 1);
        QVERIFY(p.widget->isHidden());
    }

    void wheel_guard_data() { addPanelRows(); }
    void wheel_guard()
    {
        QFETCH(int, type);
        Panel p = make(type);
        showAndSettle(p.widget.get(), QSize(1000, 420)); // short enough for the controls to scroll

        QList<QWidget *> controls;
        for (QWidget *w : p.widget->findChildren<QWidget *>())
            if (qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QComboBox *>(w))
                controls << w;
        // With an empty list the loops below would pass without testing anything.
        QVERIFY(controls.size() >= 3);
        // A focused field may take the wheel, as the next test requires, so none may hold the
        // focus here.
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        // The scroll area that holds the export format box.
        QWidget *up = p.exporter->formatCombo->parentWidget();
        while (up && !qobject_cast<QScrollArea *>(up))
            up = up->parentWidget();
        auto *scroll = qobject_cast<QScrollArea *>(up);
        QVERIFY(scroll);
        // The column must start at the top and have room to move, or the last check would prove
        // nothing.
        QCOMPARE(scroll->verticalScrollBar()->value(), 0);
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0);

        QStringList before, after;
        for (QWidget *c : controls)
            before << c->objectName() + "=" + state(c);
        for (QWidget *c : controls) {
            // StrongFocus leaves out focus by wheel, which WheelFocus would allow: a turn over the
            // field must not first focus it.
            QCOMPARE(c->focusPolicy(), Qt::StrongFocus);
            // The three turns add up to one down, so a spin box at 5 that followed them would go
            // 4, 5, 4 and show up in the comparison.
            wheel(c, -1);
            wheel(c, 1);
            wheel(c, -1);
        }
        for (QWidget *c : controls)
            after << c->objectName() + "=" + state(c);
        QCOMPARE(after, before);
        // The turns went to the column of controls instead.
        QVERIFY(scroll->verticalScrollBar()->value() > 0);
    }

    // The counterpart of wheel_guard: with the focus, the same event must change the value. The
    // window has to be active first, because hasFocus is false in an inactive one. With a step of
    // one, 6 means the field opened at 5.
    void wheel_moves_a_focused_field()
    {
        ScatterPlotDriver panel;
        showAndSettle(&panel, QSize(1000, 700));
        panel.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&panel));
        auto *spin = child<QSpinBox>(&panel, "xGridCountSpin");
        spin->setFocus();
        QVERIFY(spin->hasFocus());
        wheel(spin, 1);
        QCOMPARE(spin->value(), 6);
    }

    // The sizes follow from a chart of 400 by 300: scale 2 gives 800 by 600, and 0.3 is raised to
    // 0.5, giving 200 by 150 instead of 120 by 90. A typed name without a suffix gains ".png",
    // while "chart.PNG" keeps its spelling.
    void export_through_the_panel_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("scale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("defaultName");
        QTest::newRow("radar at 2") << int(Radar) << "2" << "chart" << "chart.png" << QSize(800, 600) << "radar_chart.png";
        QTest::newRow("scatter 0.3 exported at 0.5")
            << int(Scatter) << "0.3" << "chart.PNG" << "chart.PNG" << QSize(200, 150) << "scatter_plot.png";
        QTest::newRow("bar at 2") << int(StackedBar) << "2.0" << "bars.png" << "bars.png" << QSize(800, 600)
                                  << "stacked_bar_chart.png";
    }
    void export_through_the_panel()
    {
        QFETCH(int, type);
        QFETCH(QString, scale);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        dialog_gates_script gates;
        // The answer is queued before the click, as the file name is asked for while the click is
        // handled.
        gates.saveAnswers << tmp.filePath(typed);
        Panel p = make(type);
        // A resize cannot go below the minimum size, so that is lifted first to make 400 by 300
        // hold.
        p.chart->setMinimumSize(0, 0);
        p.chart->resize(400, 300);
        p.exporter->scaleEdit->setText(scale);
        p.exporter->exportButton->click();
        // A file that is missing or unreadable loads as a null image of size 0 by 0 and fails here
        // too.
        QTEST(QImage(tmp.filePath(written)).size(), "size");
        QTEST(gates.fileStarts.value(0), "defaultName");
        // The rows share tmp, and "chart.png" and "chart.PNG" are one file where names ignore
        // case.
        QFile::remove(tmp.filePath(written));
    }

    // Each expected text is only a beginning: the header and the first cells. The radar's stops
    // inside its first row, after 250.
    void copy_data_through_the_panel_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("start");
        QTest::newRow("radar: the series table") << int(Radar) << "Name\tVisible\tpH\tEh (mV)\tAlkalinity\tHardness\tTDS\tDO\n"
                                                                  "Sample A and a long legend\t1\t7.4\t250\t";
        QTest::newRow("scatter: the points") << int(Scatter) << "series\tx\ty\nSample A\t0\t9.5\nSample A\t0.65\t9.95\n";
        QTest::newRow("bar: the groups") << int(StackedBar) << "group\titem\tvalue\tvisible\nCa\tCa++\t8.2\t1\n";
    }
    void copy_data_through_the_panel()
    {
        QFETCH(int, type);
        QFETCH(QString, start);
        Panel p = make(type);
        p.exporter->copyDataButton->click();
        const QString text = QGuiApplication::clipboard()->text();
        // A failure prints the first 200 characters of what was copied.
        QVERIFY2(text.startsWith(start), qPrintable(text.left(200)));
    }

    void snapshots_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QColor>("colour"); // a series colour the chart must show
        QTest::newRow("radar") << int(Radar) << false << "panel_radar.png" << QColor(30, 90, 200);
        QTest::newRow("scatter") << int(Scatter) << false << "panel_scatter.png" << QColor(220, 80, 60);
        QTest::newRow("grouped bars") << int(StackedBar) << true << "panel_bar_grouped.png" << QColor(100, 160, 110);
        QTest::newRow("stacked bars") << int(StackedBar) << false << "panel_bar_stacked.png" << QColor(150, 110, 170);
    }
    void snapshots()
    {
        QFETCH(int, type);
        QFETCH(bool, grouped);
        QFETCH(QString, file);
        QFETCH(QColor, colour);
        Panel p = make(type);
        // Replaces the stacked data that make loaded, before anything is painted. The cast is
        // valid because only a bar row sets grouped.
        if (grouped)
            static_cast<StackedBarChartDriver *>(p.widget.get())->resetToGroupedDemoData();
        showAndSettle(p.widget.get(), QSize(1400, 900));
        const QImage image = p.widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(image.save(snapshotPath(file)));
        // Moves the chart's rectangle into the panel's coordinates, which match the pixels of the
        // grabbed image at a device pixel ratio of 1. The colour is then looked for in the chart
        // alone, not in the side column.
        const QRect chartArea(p.chart->mapTo(p.widget.get(), QPoint(0, 0)), p.chart->size());
        QVERIFY(chartArea.width() > 600 && chartArea.height() > 300);
        QVERIFY(containsColour(image, chartArea, colour));
    }
};

// The class has Q_OBJECT in a .cpp file, so its moc output is included below, after the class
// definition.
TOVU_TEST_MAIN(test_chart_panels)
#include "test_chart_panels.moc"
