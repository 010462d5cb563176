// Tried as a new user would: opens the shipped swmaj example on the set-up page, shows the
// Water Composition tab, presses Run and saves a picture of the page once the status reads
// "     DONE". Run under Xvfb: water_screenshot <out.png> [tab index]
// With a tab index, that tab of the page is pictured after the run.

#include "setup_page_shot.h"
#include "tovu_test.h"
#include "widget_support.h"

#include <QApplication>
#include <QTabWidget>
#include <QTimer>

int main(int argc, char *argv[])
{
    tovu_test::isolateSettings();
    QApplication app(argc, argv);
    screenshot::prepare(app);
    setup_page_shot shot;
    if (const int rc = shot.start(argc))
        return rc;

    const QString out = QString::fromLocal8Bit(argv[1]);
    int rc = 1;
    QTimer::singleShot(300, &app, [&] {
        const QString status = shot.run();
        QTimer::singleShot(300, &app, [&, status] {
            if (argc > 2)
                shot.page->findChild<QTabWidget *>("tabWidget_Setup")->setCurrentIndex(QString::fromLocal8Bit(argv[2]).toInt());
            QApplication::processEvents();
            rc = status == QStringLiteral("     DONE") && shot.area.grab().save(out) ? 0 : 1;
            app.quit();
        });
    });
    app.exec();
    return rc;
}
