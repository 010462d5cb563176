// Tried as a new user would: opens the shipped swmaj example on the set-up page, shows the
// Water Composition tab, presses Run and saves a picture of the page once the status reads
// "     DONE". Run under Xvfb: water_screenshot <out.png>

#include "tovu_test.h"
#include "water_fixture.h"

#include <QApplication>
#include <QScrollArea>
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
    area.setWidgetResizable(false);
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
        QTimer::singleShot(300, &app, [&, status] {
            rc = status == QStringLiteral("     DONE") && area.grab().save(out) ? 0 : 1;
            app.quit();
        });
    });
    app.exec();
    return rc;
}
