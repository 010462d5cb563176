// Where new chart windows go on screens of 1280×800 and 1600×1000 (and one too small for
// them): inside the available area with the title bar on screen, beside the plots window
// where there is room, cascaded from it where there is not.

#include "plots/dock_placement.h"
#include "tovu_test.h"

namespace {

const QMargins frame(1, 30, 1, 1);          // title bar of 30 pixels, 1-pixel borders
const QSize wanted(1180, 720);

} // namespace

class test_dock_placement : public QObject
{
    Q_OBJECT

private slots:
    void placement_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<int>("index");
        QTest::addColumn<QRect>("expected");
        // A panel at the bottom of the screen takes 30 pixels; the plots window sits top left.
        const QRect small(0, 0, 1280, 770), large(0, 0, 1600, 970);
        const QRect plots(0, 0, 495, 760);
        // Beside the plots window: narrowed to the room, the title bar at the plots window's.
        QTest::newRow("1280x800 beside") << small << plots << QSize(600, 400) << 0 << QRect(496, 30, 783, 720);
        // The next one goes down only, so it never covers the plots window, and wraps round
        // in the 19 pixels that the screen leaves.
        QTest::newRow("1280x800 beside, second") << small << plots << QSize(600, 400) << 1 << QRect(496, 42, 783, 720);
        QTest::newRow("1600x1000 beside") << large << plots << QSize(600, 400) << 0 << QRect(496, 30, 1103, 720);
        QTest::newRow("1600x1000 beside, third") << large << plots << QSize(600, 400) << 2
                                                 << QRect(496, 94, 1103, 720);
        // No room for the panel beside: over the plots window, cascaded from it.
        QTest::newRow("1280x800 over") << small << plots << QSize(900, 400) << 0 << QRect(33, 30, 1180, 720);
        QTest::newRow("1280x800 over, second") << small << plots << QSize(900, 400) << 1 << QRect(65, 42, 1180, 720);
        // A plots window moved right and down: the chart still fits the screen.
        QTest::newRow("1600x1000 plots moved") << large << QRect(700, 400, 495, 560) << QSize(900, 400) << 0
                                               << QRect(419, 249, 1180, 720);
        // The screen is smaller than the chart: it shrinks to the screen, title bar on it.
        QTest::newRow("800x600") << QRect(0, 0, 800, 600) << plots << QSize(900, 400) << 0
                                 << QRect(1, 30, 798, 569);
        // Available areas need not start at 0: a panel at the top, a second screen on the right.
        QTest::newRow("1600x1000 right of another, top panel")
            << QRect(1280, 28, 1600, 972) << QRect(1280, 28, 495, 760) << QSize(600, 400) << 0
            << QRect(1776, 58, 1103, 720);
    }

    void placement()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, anchor);
        QFETCH(QSize, minimum);
        QFETCH(int, index);
        QFETCH(QRect, expected);
        const QRect client = dock_placement::place(available, anchor, wanted, minimum, frame, index);
        QCOMPARE(client, expected);
        // The whole window, title bar included, lies on the screen.
        QVERIFY(available.contains(client.marginsAdded(frame)));
        QVERIFY(client.width() <= wanted.width() && client.height() <= wanted.height());
    }

    // A run of charts: every one on the screen, each placed apart from the one before it.
    void cascade_keeps_every_window_reachable_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("minimum");
        QTest::newRow("1280x800 beside") << QRect(0, 0, 1280, 770) << QSize(600, 400);
        QTest::newRow("1280x800 over") << QRect(0, 0, 1280, 770) << QSize(900, 400);
        QTest::newRow("1600x1000 beside") << QRect(0, 0, 1600, 970) << QSize(600, 400);
        QTest::newRow("1600x1000 over") << QRect(0, 0, 1600, 970) << QSize(1200, 400);
    }

    void cascade_keeps_every_window_reachable()
    {
        QFETCH(QRect, available);
        QFETCH(QSize, minimum);
        const QRect plots(0, 0, 495, 760);
        QRect previous;
        for (int k = 0; k < 20; ++k) {
            const QRect client = dock_placement::place(available, plots, wanted, minimum, frame, k);
            QVERIFY2(available.contains(client.marginsAdded(frame)), qPrintable(QString::number(k)));
            if (k % dock_placement::cascadeSteps != 0)
                QVERIFY(client.topLeft() != previous.topLeft());
            previous = client;
        }
    }
};

TOVU_TEST_MAIN(test_dock_placement)
#include "test_dock_placement.moc"
