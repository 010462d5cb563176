// The plots window's chart docks and chart buttons: numbering, the panel that receives a plot,
// closing one dock or all, and the surface hand-over through the surface provider.

#include "dialog_gates_script.h"
#include "foundation/ui/screen_info.h"
#include "plots_window_support.h"
#include "recording_surface.h"
#include "plots/surface_config.h"
#include "tovu_test.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

using namespace plots_window;

namespace {

// Delivers every pending deleteLater() at once. Such deletions otherwise wait until control
// returns to an event loop, which a test running straight through doesn't do, so a QPointer to a
// closed dock would still be set. Call it only after the checks that still dereference the dock.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}


} // namespace

// Each test builds its own plots_driver, so dock numbers start again at 0 in every one. What the
// tests share is the result folder, written once, and the store, which is cleared before each run.
class test_plots_docks : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;
    // Lies inside tmp, so the result files go away with the temporary directory when the test
    // object is destroyed.
    QString root;

private slots:
    void initTestCase()
    {
        root = tmp.filePath("projects");
        // A failure here makes Qt Test skip all the test functions, so none runs against a folder
        // that is only partly written.
        QVERIFY(write_folder(root));
    }
    // Qt Test calls this before each test function and before each row of a data-driven one, so no
    // row sees what the row before it stored.
    void init() { clear_store(); }

    void docks_are_numbered_and_counted()
    {
        plots_driver w;
        // Generate Plot starts out disabled, since there is no chart to fill yet; opening the
        // first chart enables it.
        QVERIFY(!button(w, "pushButton_plot")->isEnabled());
        button(w, "pushButton_radarChart")->click();
        QVERIFY(button(w, "pushButton_plot")->isEnabled());
        QCOMPARE(w.docks().size(), 1);
        // This reference is used only until the next chart button is pressed. A list that grows
        // can move its elements, so the later checks index docks() afresh.
        const one_dockPanel &first = w.docks()[0];
        // The same dock carries two numbers: the window title counts from 0 and dockName from 1. A
        // change to one of them must leave the other alone.
        QCOMPARE(first.dock->windowTitle(), QString("dock no. 0"));
        QCOMPARE(first.dockName, QString("Dock no. 1"));
        QVERIFY(first.dock->isVisible());
        QVERIFY(first.dock->isWindow());
        // On the screen, title bar included, and at most the chart's own size.
        QVERIFY(first.dock->screen()->availableGeometry().contains(first.dock->geometry()));
        // These are upper limits and not the expected size, because a small screen may force the
        // dock to be smaller.
        QVERIFY(first.dock->width() <= 1180 && first.dock->height() <= 720);
        // DockWidgetClosable is absent, so the title bar offers no closing; a dock goes through
        // its panel's Close button or with the whole window.
        QCOMPARE(first.dock->features(), QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
        // Exactly one of the four panel pointers is set, and that is how the type of a dock is
        // told.
        QVERIFY(first.radar && !first.scatter && !first.bar && !first.surface);
        QCOMPARE(w.lastRadar(), first.radar);

        // A second chart of the same type opens a further dock and leaves the first in place, and
        // lastRadar() moves on to the new panel.
        button(w, "pushButton_radarChart")->click();
        QCOMPARE(w.docks()[1].dock->windowTitle(), QString("dock no. 1"));
        QCOMPARE(w.lastRadar(), w.docks()[1].radar);
        button(w, "pushButton_xyPlot")->click();
        QCOMPARE(w.currentPlotType(), plot_scatter);
        QCOMPARE(w.docks().size(), 3);
        QCOMPARE(w.lastDock(), w.docks()[2].dock);
        QVERIFY(w.docks()[0].dock->isVisible());
        // The count equals the number of open docks here only because none has been closed yet.
        QCOMPARE(w.dockCount(), 3);
    }

    // The plots window and its chart windows inside the available screen: the form's size
    // where the screen has room for it, lower with its menu scrolling where it has not, and
    // charts cascaded so that none hides the one opened before it. Run on several screens.
    void windows_fit_the_screen()
    {
        plots_driver w;
        w.show();
        // The frame around the window is known only once the window system shows it, so
        // frameGeometry() is not read before that.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QRect available = w.screen()->availableGeometry();
        QVERIFY(available.contains(w.frameGeometry()));
        auto *menu = child<QScrollArea>(&w, "scrollArea_menu");
        // The form is 815 pixels high and needs room for a title bar as well, taken from the top
        // margin of unknownFrame. With that room the menu has nothing to scroll, so its scroll
        // bar's maximum is 0.
        if (available.height() >= 815 + screen_info::unknownFrame.top()) {
            QCOMPARE(w.size(), QSize(493, 815));
            QCOMPARE(menu->verticalScrollBar()->maximum(), 0);
        } else {
            QVERIFY(w.height() <= available.height() - screen_info::unknownFrame.top());
            // Nothing is cut off: the menu scrolls down to Generate Plot.
            QVERIFY(menu->verticalScrollBar()->maximum() > 0);
            // visibleRegion() is empty for a widget that its scroll area clips away completely, so
            // a non-empty region after scrolling shows that the button can be reached.
            menu->ensureWidgetVisible(button(w, "pushButton_plot"));
            QVERIFY(!button(w, "pushButton_plot")->visibleRegion().isEmpty());
        }
        QCOMPARE(menu->horizontalScrollBar()->maximum(), 0);

        // The chart panels themselves need a screen of 1280 x 800 at least.
        if (available.width() < 1280 || available.height() < 800) {
            w.close();
            return;
        }
        // Holds the top left corner of each chart window opened so far. Only exact equality counts
        // as a clash, so a shift of one pixel would already pass.
        QList<QPoint> corners;
        for (const char *chart : {"pushButton_radarChart", "pushButton_xyPlot", "pushButton_stackedBarChart"}) {
            button(w, chart)->click();
            const QWidget *dock = w.lastDock();
            const QRect frame = dock->frameGeometry();
            // The outcome depends on the screen of the machine, so the message carries the chart's
            // frame and the position of the plots window to make a failure on another screen
            // understandable.
            QVERIFY2(available.contains(frame), qPrintable(QStringLiteral("%1 at %2,%3 %4 x %5, plots window at %6,%7")
                                                               .arg(chart).arg(frame.x()).arg(frame.y())
                                                               .arg(frame.width()).arg(frame.height())
                                                               .arg(w.x()).arg(w.y())));
            QVERIFY(!corners.contains(dock->pos()));
            corners << dock->pos();
        }
        w.close();
    }

    // The columns describe the controls after a press of the chart button. xLogText is the label
    // of the X logarithm box, "X" for the scatter chart and empty for the other two. The values in
    // a row must follow the order of the addColumn() calls, because QFETCH looks them up by column
    // name and type.
    void chart_buttons_set_the_axis_controls_data()
    {
        QTest::addColumn<QString>("chart");
        QTest::addColumn<QString>("xLogText");
        QTest::addColumn<bool>("yLog");
        QTest::addColumn<bool>("chooseX");
        QTest::addColumn<bool>("split");
        QTest::newRow("radar") << "pushButton_radarChart" << "" << false << false << false;
        QTest::newRow("scatter") << "pushButton_xyPlot" << "X" << true << true << true;
        QTest::newRow("stacked bar") << "pushButton_stackedBarChart" << "" << false << false << false;
    }
    void chart_buttons_set_the_axis_controls()
    {
        QFETCH(QString, chart);
        QFETCH(QString, xLogText);
        QFETCH(bool, yLog);
        QFETCH(bool, chooseX);
        QFETCH(bool, split);
        dialog_gates_script gates;  // the surface button says that it has no provider
        plots_driver w;
        // isVisible() is false for every child of a hidden window. Without show() the checks for a
        // visible control would fail, and those for a hidden one would pass without proving
        // anything.
        w.show();
        // The split box is ticked and a surface asked for before the chart button is pressed, so
        // the checks below see what the button does to a window already in use and not just its
        // starting state.
        child<QCheckBox>(&w, "checkBox_splitFiles")->setChecked(true);
        button(w, "pushButton_surfacePlot")->click();
        button(w, chart.toLatin1().constData())->click();
        QCOMPARE(child<QCheckBox>(&w, "checkBox_axisX_log")->text(), xLogText);
        QCOMPARE(child<QCheckBox>(&w, "checkBox_axisY_log")->isVisible(), yLog);
        QVERIFY(!child<QCheckBox>(&w, "checkBox_axisZ_log")->isVisible());
        QCOMPARE(button(w, "pushButton_setVariableX")->isEnabled(), chooseX);
        QVERIFY(!button(w, "pushButton_setVariableY")->isEnabled());
        // The disabled Y button says where the values come from.
        QVERIFY(button(w, "pushButton_setVariableY")->toolTip().contains("selected in the list"));
        QCOMPARE(child<QCheckBox>(&w, "checkBox_splitFiles")->isVisible(), split);
        QVERIFY(!child<QLineEdit>(&w, "lineEdit_nxSurface")->isVisible());
        // The tick set above must be gone for the stacked bar chart, whose split box is hidden and
        // so could not be cleared by hand. Nothing is asked here about the tick under a radar
        // chart.
        if (chart == "pushButton_stackedBarChart")
            QVERIFY(!child<QCheckBox>(&w, "checkBox_splitFiles")->isChecked());
        w.close();
    }

    // Generate Plot fills the newest panel of the current type; older ones keep their chart.
    void the_newest_panel_gets_the_plot()
    {
        plots_driver w;
        stack(w, root, {{"coast.jsdb", "sea"}});
        select_rows(w, "tableWidget_waterProps", {"water pH"});
        button(w, "pushButton_radarChart")->click();
        // A copy of the series the first radar shows before any plot, to be compared once the
        // second one has been filled. Further down, value(0) gives a default series if the list is
        // empty, where an index would be out of range.
        const QList<RadarChartWidget::Series> before = w.lastRadar()->chartWidget()->series();
        button(w, "pushButton_radarChart")->click();
        button(w, "pushButton_plot")->click();
        // One stacked water makes one series. Its name joins the file name without its extension
        // to the water's name, so "sea" in "coast.jsdb" becomes "coast:sea".
        QCOMPARE(w.docks()[1].radar->chartWidget()->series().size(), 1);
        QCOMPARE(w.docks()[1].radar->chartWidget()->series()[0].name, QString("coast:sea"));
        QCOMPARE(w.docks()[0].radar->chartWidget()->series().size(), before.size());
        QCOMPARE(w.docks()[0].radar->chartWidget()->series().value(0).name, before.value(0).name);
    }

    // The dock of the Close button pressed goes, wherever the focus is.
    void close_removes_the_dock_that_asked()
    {
        plots_driver w;
        button(w, "pushButton_radarChart")->click();
        button(w, "pushButton_xyPlot")->click();
        button(w, "pushButton_stackedBarChart")->click();
        // The radar dock outlives the test's closing step, so a plain pointer will do. The scatter
        // dock is about to be deleted, so it needs a QPointer, which turns null when that happens.
        QDockWidget *radarDock = w.docks()[0].dock;
        QPointer<QDockWidget> scatterDock = w.docks()[1].dock;
        // The radar dock is made active and given the focus, and click() on a button elsewhere
        // doesn't move it. Code that closed the active dock in place of the sender's would remove
        // the radar and fail below.
        QApplication::setActiveWindow(radarDock);
        w.docks()[0].radar->setFocus();
        QVERIFY(radarDock->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(w.activeDock()->dock, radarDock);

        child<QPushButton>(w.docks()[1].scatter, "pushButton_close")->click();
        QCOMPARE(w.docks().size(), 2);
        // The list closes the gap: the radar stays at index 0 and the bar chart moves from 2 to 1.
        QCOMPARE(w.docks()[0].dock, radarDock);
        QVERIFY(w.docks()[1].bar);
        // The dock leaves the list and the screen during the click, but the object lives on until
        // its deferred deletion. It can therefore still be asked here, and is null only after
        // settle().
        QVERIFY(!scatterDock->isVisible());
        settle();
        QVERIFY(scatterDock.isNull());
        QVERIFY(radarDock->isVisible());
    }

    // A plot for a closed panel is never sent: a notice, and Generate Plot waits for a new one.
    void a_closed_panel_gets_no_data()
    {
        dialog_gates_script gates;
        plots_driver w;
        stack(w, root, {{"coast.jsdb", "sea"}});
        select_rows(w, "tableWidget_waterProps", {"water pH"});
        button(w, "pushButton_radarChart")->click();
        button(w, "pushButton_xyPlot")->click();
        child<QPushButton>(w.docks()[1].scatter, "pushButton_close")->click();
        settle();
        QVERIFY(!w.lastScatter());
        // The radar is still open, yet it doesn't receive the plot, because the current type
        // remains scatter after the scatter panel has closed.
        button(w, "pushButton_plot")->click();
        QCOMPARE(gates.texts(), QStringList{"The chart of this plot type has been closed: open a new chart to plot."});
        QVERIFY(!button(w, "pushButton_plot")->isEnabled());
        button(w, "pushButton_radarChart")->click();
        QVERIFY(button(w, "pushButton_plot")->isEnabled());
        button(w, "pushButton_plot")->click();
        // boxes keeps growing over the whole test, so a count still at 1 means that the plot into
        // the new radar raised no notice.
        QCOMPARE(gates.boxes.size(), 1);
        QCOMPARE(w.lastRadar()->chartWidget()->series().size(), 1);
    }

    // Generate Plot with nothing stacked says so in the window, once, for radar and bar charts.
    void generate_plot_without_waters_says_so_data()
    {
        QTest::addColumn<QString>("chart");
        QTest::newRow("radar") << "pushButton_radarChart";
        QTest::newRow("stacked bar") << "pushButton_stackedBarChart";
    }
    void generate_plot_without_waters_says_so()
    {
        QFETCH(QString, chart);
        dialog_gates_script gates;
        plots_driver w;
        button(w, chart.toLatin1().constData())->click();
        button(w, "pushButton_plot")->click();
        // The whole list is compared, so a second notice from the same press would fail as well.
        QCOMPARE(gates.texts(), QStringList{plots_driver::no_water_notice()});
        // With waters stacked the plot goes through without a word.
        stack(w, root, {{"coast.jsdb", "sea"}});
        select_rows(w, "tableWidget_waterProps", {"water pH"});
        button(w, "pushButton_plot")->click();
        QCOMPARE(gates.boxes.size(), 1);
    }

    // Closing the window hides and releases every dock; the numbering goes on afterwards.
    void closing_the_window_cleans_up()
    {
        plots_driver w;
        w.show();
        button(w, "pushButton_radarChart")->click();
        button(w, "pushButton_xyPlot")->click();
        // Taken before close(), since docks() is empty afterwards. The QPointers allow two checks
        // in order: hidden while the objects still exist, then null once settle() has deleted
        // them.
        QList<QPointer<QDockWidget>> docks;
        for (const one_dockPanel &d : w.docks())
            docks << d.dock;
        w.close();
        QVERIFY(w.docks().isEmpty());
        for (const auto &d : docks)
            QVERIFY(!d->isVisible());
        settle();
        for (const auto &d : docks)
            QVERIFY(d.isNull());

        w.show();
        // Closing hid the menu's dock along with the rest, so after a second show() this call has
        // to bring it back.
        w.reset_docks();
        QVERIFY(child<QDockWidget>(&w, "dockWidget_menu")->isVisible());
        button(w, "pushButton_radarChart")->click();
        // The docks opened before the close had the numbers 0 and 1, so the next is "dock no. 2"
        // although it stands at index 0. dockCount() is then 3 with one dock open: it counts the
        // docks opened so far and never goes down on closing.
        QCOMPARE(w.docks()[0].dock->windowTitle(), QString("dock no. 2"));
        QCOMPARE(w.dockCount(), 3);
        w.close();
    }

    void surface_docks_and_grid_fields()
    {
        // While this object exists the surface button has a provider and opens recording panels.
        // It is declared before the window, so it is destroyed after it.
        recording_surface surfaces;
        plots_driver w;
        w.show();
        button(w, "pushButton_surfacePlot")->click();
        QCOMPARE(surfaces.panels.size(), 1);
        QCOMPARE(w.currentPlotType(), plot_surface);
        const one_dockPanel &d = w.docks()[0];
        // A surface dock has no dock features at all, unlike the radar dock, which can be moved
        // and floated.
        QCOMPARE(d.dock->features(), QDockWidget::NoDockWidgetFeatures);
        // The cast goes up to the interface type because QCOMPARE needs both sides to have the
        // same type.
        QCOMPARE(d.surface, static_cast<surface_link::driver *>(surfaces.panels[0]));
        QVERIFY(d.dock->isWindow() && d.dock->isVisible());
        auto *nxField = child<QLineEdit>(&w, "lineEdit_nxSurface");
        QVERIFY(nxField->isVisible() && nxField->isEnabled());
        QCOMPARE(nxField->text(), QString("20"));
        QVERIFY(child<QCheckBox>(&w, "checkBox_axisZ_log")->isVisible());
        QVERIFY(button(w, "pushButton_setVariableY")->isEnabled());

        // The keys are added at the end of the text, so "20" becomes "200". Two more zeros go past
        // the upper limit of 1000, and both the value and the text in the field are brought back
        // to it.
        QTest::keyClicks(nxField, "0");
        QCOMPARE(w.gridNx(), 200);
        QTest::keyClicks(nxField, "00");
        QCOMPARE(w.gridNx(), 1000);
        QCOMPARE(nxField->text(), QString("1000"));
        // setText() isn't held back by an input validator, so this text really arrives. It is no
        // number, and the last good value stays in force.
        nxField->setText("abc");
        QCOMPARE(w.gridNx(), 1000);
        child<QLineEdit>(&w, "lineEdit_nySurface")->setText("7");
        QCOMPARE(w.gridNy(), 7);

        surfaces.panels[0]->closeButton->click();
        QVERIFY(w.docks().isEmpty());
        w.close();
    }

    // Without a surface provider (no OpenGL) the surface button opens nothing and says why,
    // and so does Generate Plot.
    void no_surface_without_a_provider()
    {
        dialog_gates_script gates;
        plots_driver w;
        button(w, "pushButton_surfacePlot")->click();
        QVERIFY(w.docks().isEmpty());
        // A refused surface uses up no dock number.
        QCOMPARE(w.dockCount(), 0);
        const QStringList why{plots_driver::no_surface_notice()};
        QVERIFY(why.first().contains("OpenGL"));
        QCOMPARE(gates.texts(), why);
        // The failed attempt still leaves Generate Plot enabled. Pressing it repeats the notice,
        // hence why + why, and only then is it disabled.
        QVERIFY(button(w, "pushButton_plot")->isEnabled());
        button(w, "pushButton_plot")->click();
        QCOMPARE(gates.texts(), why + why);
        QVERIFY(!button(w, "pushButton_plot")->isEnabled());
    }

    // Two water properties over pH and ionic strength; the logarithm of a zero charge balance
    // leaves no finite point, so that surface is left out with its overlay and styles.
    void surface_hand_over()
    {
        dialog_gates_script gates;
        recording_surface surfaces;
        plots_driver w;
        // Three waters from two files, the smallest number that can span a surface.
        stack(w, root, {{"coast.jsdb", "sea"}, {"coast.jsdb", "river"}, {"lake.summer.jsdb", "W1"}});
        button(w, "pushButton_surfacePlot")->click();
        // The dialog runs inside click(), so its answer must be in place beforehand, and it is
        // replaced before the Y button is pressed.
        gates.onDialog = pick_water_property("water pH");
        button(w, "pushButton_setVariableX")->click();
        gates.onDialog = pick_water_property("ionic strength");
        button(w, "pushButton_setVariableY")->click();
        QCOMPARE(w.axisY().name, QString("ionic strength"));
        select_rows(w, "tableWidget_waterProps", {"charge balance"});
        // The second call adds to the selection of the first, so two properties go into the plot,
        // charge balance ahead of temperature.
        select_rows(w, "tableWidget_waterProps", {"T (deg. C)"});
        child<QCheckBox>(&w, "checkBox_axisZ_log")->setChecked(true);
        child<QLineEdit>(&w, "lineEdit_nxSurface")->setText("5");

        button(w, "pushButton_plot")->click();
        QVERIFY(gates.boxes.isEmpty());
        recording_surface_panel *p = surfaces.panels[0];
        QCOMPARE(p->calls, (QStringList{"frame", "style", "data"}));
        QCOMPARE(p->frame.title, QString("Scattered Data Surface"));
        // Both properties are gridded, each with Nx from the field and Ny at its default of 20,
        // and the surface without finite points is dropped only afterwards.
        QCOMPARE(surfaces.gridded.size(), 2);
        QCOMPARE(surfaces.gridded[0].second, qMakePair(5, 20));
        QCOMPARE(p->data.names, QList<QString>{"T (deg. C)"});
        QCOMPARE(p->data.nx, 5);
        QCOMPARE(p->data.z.size(), 1);
        QCOMPARE(p->data.overlays.size(), 1);
        // Temperature was the second property chosen, but it is the first surface left, so its
        // overlay must point to index 0. Keeping the old index 1 would refer to a surface that
        // isn't there.
        QCOMPARE(p->data.overlays[0].surfaceIndex, 0);
        QCOMPARE(p->data.overlays[0].points.size(), 3);
        QCOMPARE(p->data.overlays[0].points[0].x, 8.1);
        // The overlay points go through the same logarithm as the surface: 12.5 becomes about
        // 1.097. Untransformed points would float far above it.
        QCOMPARE(p->data.overlays[0].points[0].z, std::log10(12.5));
        QCOMPARE(p->style.surfaceStyles.size(), 1);
        QCOMPARE(p->style.pointStyles.size(), 1);

        // Two waters span no surface.
        click(w, {"lake.summer.jsdb", "W1"});
        // The click took W1 off the stack again and left two waters. The record is cleared so that
        // the check below covers this press alone.
        p->calls.clear();
        button(w, "pushButton_plot")->click();
        QCOMPARE(gates.texts(), QStringList{surface_config::three_waters_notice()});
        QVERIFY(p->calls.isEmpty());
    }
};

// The moc output is included after this line because the Q_OBJECT class is defined in a .cpp file.
TOVU_TEST_MAIN(test_plots_docks)
#include "test_plots_docks.moc"
