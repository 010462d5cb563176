// Tried as a new user would: opens the shipped swmaj example on the set-up page, presses Run,
// then View Result, and saves a picture of the viewer: the first tab with the species in
// activities (H2O gives a_w) beside the second tab, where the solid reactions stand by
// saturation ratio with the details of calcite clicked. Run under Xvfb: result_screenshot <out.png>

#include "tovu_test.h"
#include "viewResult_spcn.h"
#include "water_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    tovu_test::isolateSettings();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Corvane");
    QCoreApplication::setApplicationName("Tovu");
    const QString example = QStringLiteral("swmaj-seawater.jsdb");
    if (argc < 2 || !QFile::exists(setup_fixture::cmp_path()) || !QFile::exists(water_fixture::example_path(example)))
        return 2;

    QFile sheet(QStringLiteral(":/styleSheets/qss_primary_std.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromLatin1(sheet.readAll()));

    setup_fixture::project p = setup_fixture::open_project(water_fixture::example_document(example), example);
    if (!p.reader)
        return 3;
    auto *page = new setup(nullptr);
    QScrollArea area;
    area.setWidget(page);
    area.resize(1028, 1028);
    area.show();
    setup_fixture::show_on(*page, p);
    page->findChild<QTabWidget *>("tabWidget_Setup")->setCurrentIndex(2);

    const QString out = QString::fromLocal8Bit(argv[1]);
    int rc = 1;
    QTimer::singleShot(300, &app, [&] {
        QTest::mouseClick(page->findChild<QPushButton *>("pushButton_run"), Qt::LeftButton);
        const QString status = page->findChild<QLineEdit *>("lineEdit_spcnStat")->text();
        std::printf("status \"%s\"\n", qPrintable(status));
        QTest::mouseClick(page->findChild<QPushButton *>("pushButton_viewResult"), Qt::LeftButton);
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
                const QPixmap second = viewer->grab();
                QPixmap both(first.width() + second.width() + 10, std::max(first.height(), second.height()));
                both.fill(Qt::white);
                QPainter paint(&both);
                paint.drawPixmap(0, 0, first);
                paint.drawPixmap(first.width() + 10, 0, second);
                paint.end();
                rc = status == QStringLiteral("     DONE") && both.save(out) ? 0 : 1;
                app.quit();
            });
        });
    });
    app.exec();
    return rc;
}
