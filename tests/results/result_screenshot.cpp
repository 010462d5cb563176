// Tried as a new user would: opens the shipped swmaj example on the set-up page, presses Run,
// then View Result, and saves a picture of the viewer: the first tab with the species in
// activities (H2O gives a_w) beside the second tab, where the solid reactions stand by
// saturation ratio with the details of calcite clicked. Run under Xvfb: result_screenshot <out.png>

#include "setup_page_shot.h"
#include "tovu_test.h"
#include "results/viewResult_spcn.h"
#include "widget_support.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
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
        QTest::mouseClick(shot.page->findChild<QPushButton *>("pushButton_viewResult"), Qt::LeftButton);
        viewResult_spcn *viewer = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *a = qobject_cast<QScrollArea *>(top); a && a->isVisible())
                if (auto *v = qobject_cast<viewResult_spcn *>(a->widget()))
                    viewer = v;
        if (!viewer) {
            app.quit();
            return;
        }
        viewer->findChild<QComboBox *>("comboBox_soluteUnits")->setCurrentIndex(2);
        QTimer::singleShot(300, &app, [&, viewer, status] {
            const QPixmap first = viewer->grab();
            auto *tabs = viewer->findChild<QTabWidget *>("tabWidget_view");
            tabs->setCurrentIndex(1);
            auto *sat = viewer->findChild<QTableWidget *>("tableWidget_saturation");
            for (int r = 0; r < sat->rowCount(); ++r)
                if (sat->item(r, 0)->text().startsWith("Calcite")) {
                    sat->setCurrentCell(r, 0);
                    emit sat->cellClicked(r, 0);
                }
            QTimer::singleShot(300, &app, [&, viewer, first, status] {
                const QImage both = screenshot::side_by_side(first, viewer->grab(), 10, Qt::white);
                rc = status == QStringLiteral("     DONE") && both.save(out) ? 0 : 1;
                app.quit();
            });
        });
    });
    app.exec();
    return rc;
}
