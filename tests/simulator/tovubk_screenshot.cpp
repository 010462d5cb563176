// Not a test: a user's way from the set-up page to the simulator launcher. The sea-water
// example is exported with magnesite as its kinetic solid into a run folder as the
// launcher's input, the launcher starts it, and pictures are taken while it runs and
// when it has ended. Run under Xvfb: tovubk_screenshot <end.png> [<running.png>]

#include "dialog_gates_script.h"
#include "simulator/export_sdb.h"
#include "setup/water_fixture.h"
#include "tovu_test.h"
#include "simulator/tovubk_main.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMenu>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstdio>

int main(int argc, char *argv[])
{
    tovu_test::isolateSettings();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Corvane");
    QCoreApplication::setApplicationName("Tovu");
    if (argc < 2 || !QFile::exists(water_fixture::example_path("swmaj-seawater.jsdb")))
        return 2;
    QFile sheet(QStringLiteral(":/styleSheets/qss_primary_std.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromLatin1(sheet.readAll()));

    // The export, as on the set-up page.
    QTemporaryDir folder;
    {
        dialog_gates_script gates;
        water_fixture::water_page w("swmaj-seawater.jsdb");
        w.run();
        for (QToolButton *b : w.page.findChildren<QToolButton *>())
            if (b->text() == "Navigate")
                for (QAction *a : b->menu()->actions())
                    if (a->text() == "Export SDB File")
                        a->trigger();
        export_sdb *window = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *e = qobject_cast<export_sdb *>(top))
                window = e;
        if (!window)
            return 3;
        window->findChild<QComboBox *>("comboBox_rxnType")->setCurrentIndex(2);
        const auto found = window->findChild<QTableWidget *>("tableWidget_rxns")->findItems("Magnesite", Qt::MatchExactly);
        if (found.isEmpty())
            return 4;
        found.first()->setSelected(true);
        window->findChild<QPushButton *>("pushButton_rxnsSelect")->click();
        gates.saveAnswers << folder.path() + "/swp01.sdb";
        window->findChild<QPushButton *>("pushButton_locate")->click();
        window->findChild<QPushButton *>("pushButton_export")->click();
        window->close();
        if (!QFile::exists(folder.path() + "/swp01.sdb"))
            return 5;
    }

    // The launcher: Start, watch, the end.
    tovubk_main launcher;
    launcher.set_run_folder(folder.path());
    launcher.setup_initial();
    launcher.setWindowTitle(QStringLiteral("Tovu.BK Simulator"));
    launcher.resize(900, 600);
    launcher.show();
    QObject::connect(&launcher, &tovubk_main::signal_tovubk_finished, &app, [](int result, const QString &message) {
        std::printf("run ended: %d %s\n", result, qPrintable(message));
    });
    launcher.findChild<QPushButton *>("pushButton_start")->click();
    QElapsedTimer clock;
    clock.start();
    bool running_shot = false;
    while (launcher.running() && clock.elapsed() < 600000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!running_shot && argc > 2 && clock.elapsed() > 1500) {
            launcher.grab().save(QString::fromLocal8Bit(argv[2]));
            std::printf("running: %s\n", qPrintable(launcher.statusBar()->currentMessage()));
            running_shot = true;
        }
    }
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    std::printf("status: %s\n", qPrintable(launcher.statusBar()->currentMessage()));
    return launcher.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
