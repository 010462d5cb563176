// Shows the set-up page on the fixture project with the cmp database, as the main window
// does (inside a scroll area of the set-up page's size), and saves a picture of it.
// Run under Xvfb: setup_screenshot <out.png> [tab index | elements | gases] [redox]
// "elements" and "gases" picture the browsers, with an element or a gas clicked.

#include "setup/setup_add_element.h"
#include "setup/setup_add_gas.h"
#include "setup_fixture.h"
#include "tovu_test.h"
#include "widget_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

int main(int argc, char *argv[])
{
    tovu_test::isolateSettings();
    QApplication app(argc, argv);
    screenshot::prepare(app);
    if (argc < 2 || !QFile::exists(setup_fixture::cmp_path()))
        return 2;

    const QString what = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QJsonObject doc = setup_fixture::project_document();
    if (argc > 3 && QString::fromLocal8Bit(argv[3]) == "redox")
        setup_fixture::set_key(doc, "control parameters", "redox", "1");
    setup_fixture::project p = setup_fixture::open_project(doc);
    if (!p.reader)
        return 3;
    auto *page = new setup(nullptr);
    QScrollArea area;
    area.setWidgetResizable(false);
    area.setWidget(page);
    area.resize(1028, 1028);
    area.show();
    setup_fixture::show_on(*page, p);
    // A browser with the row of the name clicked, shown beside the page.
    QWidget *shot = &area;
    const auto click = [](QDialog *d, const char *table, const QString &name) {
        auto *t = d->findChild<QTableWidget *>(table);
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, 0)->text() == name)
                emit t->cellClicked(r, 0);
    };
    if (what == "elements") {
        auto *d = new setup_add_element(p.batch.get(), p.reader, page);
        d->setWindowTitle(QStringLiteral("Elements Browser"));
        d->show();
        click(d, "tableWidget_elements", QStringLiteral("Fe"));
        if (auto *box = d->findChild<QCheckBox *>("checkBox_redox"); box && box->isEnabled())
            box->click();
        shot = d;
    } else if (what == "gases") {
        auto *d = new setup_add_gas(p.batch.get(), p.reader, page);
        d->setWindowTitle(QStringLiteral("Gases Browser"));
        d->show();
        click(d, "tableWidget_gases", QStringLiteral("H2S(g)"));
        shot = d;
    } else if (!what.isEmpty()) {
        page->findChild<QTabWidget *>("tabWidget_Setup")->setCurrentIndex(what.toInt());
    }

    const QString out = QString::fromLocal8Bit(argv[1]);
    int rc = 1;
    QTimer::singleShot(500, &app, [&] {
        rc = shot->grab().save(out) ? 0 : 1;
        app.quit();
    });
    app.exec();
    return rc;
}
