/*
 * Checks window sizing and placement as plain arithmetic, then the widget that applies the same
 * arithmetic to a real screen. Qt Test feeds the rows of each _data method, one at a time, to the
 * method of the same name without the suffix. screen_sizes::from_screen takes a literal size and
 * geometry, so those expectations hold on any machine, while the screen_info tests derive theirs
 * from the primary screen at run time. The helper's fixed 678 x 590 size links the two halves,
 * since it is passed to standard_position in both.
 */
#include "tovu_test.h"
#include "log_capture.h"

#include "foundation/ui/format_style.h"
#include "foundation/ui/screen_info.h"

#include <QColor>
#include <QGuiApplication>
#include <QScreen>

// Window sizes for several screens, the standard window position and the style
// constants. The sizes are computed from a given screen, so no real one is needed.
class TestScreenInfo : public QObject
{
    Q_OBJECT

private slots:
    // The main window takes 90% of the screen with fractions cut off. The setup height is 1028
    // once the main height reaches 1028 and the main height minus 50 below that; the result height
    // follows the same rule with 900.
    void sizes_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("mainWidth");
        QTest::addColumn<int>("mainHeight");
        QTest::addColumn<int>("setupHeight");
        QTest::addColumn<int>("resultHeight");
        // Main height 972 is short of 1028, so setup gets 972 - 50 = 922, but it is past 900, so
        // result stays at 900.
        QTest::newRow("1920x1080") << QSize(1920, 1080) << 1728 << 972 << 922 << 900;
        QTest::newRow("1366x768") << QSize(1366, 768) << 1229 << 691 << 641 << 641;
        QTest::newRow("2560x1440") << QSize(2560, 1440) << 2304 << 1296 << 1028 << 900;
        // Both steps, one pixel apart.
        QTest::newRow("H90 1027") << QSize(1600, 1142) << 1440 << 1027 << 977 << 900;
        // 1143 * 0.9 = 1028.7 is cut to 1028 and reaches the step. The row before has 1027.8,
        // which rounding instead of cutting would also turn into 1028.
        QTest::newRow("H90 1028") << QSize(1600, 1143) << 1440 << 1028 << 1028 << 900;
        QTest::newRow("H90 899") << QSize(1600, 999) << 1440 << 899 << 849 << 849;
        QTest::newRow("H90 900") << QSize(1600, 1000) << 1440 << 900 << 850 << 900;
    }

    void sizes()
    {
        QFETCH(QSize, screen);
        QFETCH(int, mainWidth);
        QFETCH(int, mainHeight);
        QFETCH(int, setupHeight);
        QFETCH(int, resultHeight);
        // The geometry equals the whole screen here, so it never limits the 90% size.
        const screen_sizes s = screen_sizes::from_screen(screen, QRect(QPoint(0, 0), screen));
        QCOMPARE(s.scrSize90, QSize(mainWidth, mainHeight));
        QCOMPARE(s.window_main_width(), mainWidth);
        QCOMPARE(s.window_main_height(), mainHeight);
        QCOMPARE(s.setup_height(), setupHeight);
        QCOMPARE(s.result_height(), resultHeight);
    }

    void mainWindowFitsGeometry()
    {
        // A geometry smaller than 90% of the size bounds the main window.
        const screen_sizes s = screen_sizes::from_screen(QSize(2000, 1000), QRect(0, 0, 1500, 800));
        // 90% of 2000 x 1000 is 1800 x 900, so width and height are both cut down to the geometry.
        QCOMPARE(s.window_main_width(), 1500);
        QCOMPARE(s.window_main_height(), 800);
    }

    void position_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        // x centres the helper: (1920 - 678) / 2 = 621. y is 65, higher than the centred (1080 -
        // 590) / 2 = 245.
        QTest::newRow("top left corner") << QSize(1920, 1080) << QPoint(0, 0) << QPoint(621, 65);
        QTest::newRow("x below 10") << QSize(1920, 1080) << QPoint(9, 300) << QPoint(621, 65);
        QTest::newRow("y below 10") << QSize(1920, 1080) << QPoint(300, 9) << QPoint(621, 65);
        // A position counts as chosen only when x and y are both at least 10; the two rows before
        // show that one smaller coordinate is enough to move the window.
        QTest::newRow("placed already") << QSize(1920, 1080) << QPoint(10, 10) << QPoint(10, 10);
        // (1365 - 678) / 2 = 343.5 is cut to 343. The centred y would be only 89, and the raised
        // one ends at the top edge, 0.
        QTest::newRow("odd width") << QSize(1365, 768) << QPoint(0, 0) << QPoint(343, 0);
        // Smaller than the helper itself: kept on the screen.
        QTest::newRow("small screen") << QSize(640, 480) << QPoint(0, 0) << QPoint(0, 0);
        QTest::newRow("off screen start") << QSize(1920, 1080) << QPoint(-500, -40) << QPoint(621, 65);
    }

    void position()
    {
        QFETCH(QSize, screen);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        const screen_sizes s = screen_sizes::from_screen(screen, QRect(QPoint(0, 0), screen));
        QCOMPARE(s.standard_position(from, QSize(678, 590)), to);
    }

    // A window's frame kept inside the available area of a 1280 x 800 screen whose panel
    // takes its top 30 px: shrunk to the area at most, moved no more than needed.
    void insideAvailableArea_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("placed");
        const QRect area(0, 30, 1280, 770);
        QTest::newRow("inside already") << QRect(100, 100, 740, 619) << QRect(100, 100, 740, 619);
        QTest::newRow("mixing window, too tall") << QRect(301, 0, 830, 1019) << QRect(301, 30, 830, 770);
        // The right edge would be 301 + 1028 = 1329, so x drops to 1280 - 1028 = 252 and the size
        // is kept.
        QTest::newRow("off the right edge") << QRect(301, 40, 1028, 670) << QRect(252, 40, 1028, 670);
        // The area ends at 30 + 770 = 800, so y becomes 800 - 670 = 130.
        QTest::newRow("off the bottom") << QRect(10, 500, 780, 670) << QRect(10, 130, 780, 670);
        QTest::newRow("above and left") << QRect(-50, -20, 300, 200) << QRect(0, 30, 300, 200);
        QTest::newRow("larger both ways") << QRect(0, 0, 2000, 1200) << area;
        QTest::newRow("exactly the area") << area << area;
    }
    void insideAvailableArea()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, placed);
        const QRect area(0, 30, 1280, 770);
        QCOMPARE(screen_sizes::inside(frame, area), placed);
        // Holds for each row whatever its expected rectangle says, so a wrong entry in the table
        // cannot hide a frame that sticks out.
        QVERIFY(area.contains(screen_sizes::inside(frame, area)));
    }

    // A shown window larger than the screen is shrunk and moved onto it.
    void fitOnScreenKeepsTheFrameInside()
    {
        QWidget w;
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        w.resize(available.width() + 300, available.height() + 200);
        w.move(available.x() + 40, available.y() + 40);
        w.show();
        // The frame around a window is known only once the window system has shown it, so the fit
        // must come after this wait.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        screen_info::fit_on_screen(&w);
        QVERIFY(available.contains(w.frameGeometry()));
        // Containment alone would also pass for a window shrunk to almost nothing; this demands
        // that it still fills over half of each dimension.
        QVERIFY(w.width() > available.width() / 2 && w.height() > available.height() / 2);
    }

    void positionOnScreenWithOffset()
    {
        const screen_sizes s = screen_sizes::from_screen(QSize(800, 600), QRect(100, 50, 800, 600));
        // Centring gives (800 - 678) / 2 = 61, left of the screen's own edge at 100, and the
        // expected position is that screen's top left corner.
        QCOMPARE(s.standard_position(QPoint(0, 0), QSize(678, 590)), QPoint(100, 50));
    }

    void widgetUsesItsOwnSize()
    {
        screen_info info;
        QCOMPARE(info.size(), QSize(678, 590));
        QScreen *screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        QCOMPARE(info.scrGeometry, screen->geometry());
        QCOMPARE(info.scrSize, screen->geometry().size());
        QCOMPARE(info.scrSize90, QSize(int(screen->size().width() * 0.9), int(screen->size().height() * 0.9)));
        QCOMPARE(info.productType, QSysInfo::productType());

        // Whatever the window's size, the helper's own 678 x 590 sets the position.
        QWidget w;
        w.resize(100, 100);
        w.move(0, 0);
        info.scrPosition_center(&w);
        const screen_sizes s = screen_sizes::from_screen(screen->size(), screen->geometry());
        QCOMPARE(w.pos(), s.standard_position(QPoint(0, 0), QSize(678, 590)));
        // Both coordinates are at least 10, so the second call must leave the window where it is.
        w.move(20, 30);
        info.scrPosition_center(&w);
        QCOMPARE(w.pos(), QPoint(20, 30));

        QCOMPARE(info.login_width(), 580);
        QCOMPARE(info.login_height(), 680);
        QCOMPARE(info.mainMenu_width(), 700);
        QCOMPARE(info.mainMenu_height(), 540);
        QCOMPARE(info.simfile_width(), 800);
        QCOMPARE(info.simfile_height(), 540);
        QCOMPARE(info.setup_width(), 1028);
        QCOMPARE(info.result_width(), 780);
        // Compared with the computed value, not a number, because this height depends on the
        // screen the test runs on.
        QCOMPARE(info.setup_height(), s.setup_height());
    }

    void platformInfo()
    {
        screen_info info;
        // Set by hand so that the captured text does not depend on the machine.
        info.kernelType = "linux";
        LogCapture capture;
        info.platformInfo();
        // A failed QCOMPARE leaves the method, so the accesses below never run on an empty list.
        QCOMPARE(capture.lines.size(), 9);
        QCOMPARE(capture.lines.first(), QString(" -----  OS DETAILS  -----"));
        QCOMPARE(capture.lines.at(1), QString("          kernel type [  \"linux\"  ]"));
        QCOMPARE(capture.lines.last(), QString(" ------------------------"));
    }

    void styleConstants()
    {
        format_style style;
        QCOMPARE(style.tableCell_height(), 28);
        QCOMPARE(style.field_colorNormal(), QString("#f6f6f6"));
        QCOMPARE(style.field_colorActive(), QString("#e6f7ff"));
        QCOMPARE(style.tableCell_background(), QColor(245, 245, 245));
        QCOMPARE(style.tableCell_selected(), QColor(240, 240, 220));
        QCOMPARE(style.tableCell_inUse(), QColor(225, 231, 243));
        QCOMPARE(style.tableCell_inUse().alpha(), 255);
    }
};

// QWidget needs a running QApplication, so this test cannot use the core variant of the macro.
TOVU_TEST_MAIN(TestScreenInfo)
#include "test_screen_info.moc"
