// Shows the set-up page on the fixture project with the cmp database, as the main window
// does (inside a scroll area of the set-up page's size), and saves a picture of it.
// Run under Xvfb: setup_screenshot <out.png> [tab index]

#include "setup_fixture.h"
#include "tovu_test.h"

#include <QApplication>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>

int main(int argc, char *argv[])
{
    tovu_test::isolateSettings();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Corvane");
    QCoreApplication::setApplicationName("Tovu");
    if (argc < 2 || !QFile::exists(setup_fixture::cmp_path()))
        return 2;

    // The program's own look, as the main window loads it.
    QFile sheet(QStringLiteral(":/styleSheets/qss_primary_std.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromLatin1(sheet.readAll()));

    setup_fixture::project p = setup_fixture::open_project(setup_fixture::project_document());
    if (!p.reader)
        return 3;
    auto *page = new setup(nullptr);
    QScrollArea area;
    area.setWidgetResizable(false);
    area.setWidget(page);
    area.resize(1028, 1028);
    area.show();
    setup_fixture::show_on(*page, p);
    if (argc > 2)
        page->findChild<QTabWidget *>("tabWidget_Setup")->setCurrentIndex(QString(argv[2]).toInt());

    const QString out = QString::fromLocal8Bit(argv[1]);
    int rc = 1;
    QTimer::singleShot(500, &app, [&] {
        rc = area.grab().save(out) ? 0 : 1;
        app.quit();
    });
    app.exec();
    return rc;
}
