// The simulator launcher: settings and close signal, a run on a worker thread that
// survives a fatal input error, never waits on a terminal, and can be stopped.
#include "tovu_test.h"

#include "sim_fixture.h"
#include "simulator/tovubk_main.h"

#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextEdit>

#include <fstream>

using sim_fixture::replaced;
using sim_fixture::text;

namespace {

void write_input(const QString &folder, const std::string &sdb)
{
    std::ofstream file((folder + "/swp01.sdb").toStdString(), std::ios::binary);
    file << sdb;
}

QPushButton *button(tovubk_main &w, const char *name) { return w.findChild<QPushButton *>(name); }

// A run long enough to be caught while it goes on: a million years.
std::string long_run() { return replaced(text("quartz_batch.sdb"), {{"SUBS 1 TC", "SUBS 1000000 TC"}}); }

} // namespace

class test_tovubk_main : public QObject
{
    Q_OBJECT

private slots:
    void close_writes_settings_and_signals();
    void start_survives_a_fatal_input_error();
    void start_button_stops_a_run();
    void closing_the_window_stops_a_run();
};

void test_tovubk_main::close_writes_settings_and_signals()
{
    tovubk_main w;
    QSignalSpy closed(&w, &tovubk_main::signal_tovubk_close);
    QCOMPARE(w.windowTitle(), QString("tovubk_main"));
    QCOMPARE(w.size(), QSize(760, 500));
    button(w, "pushButton_close")->click();
    QCOMPARE(closed.count(), 1);
    QSettings settings;
    settings.beginGroup("tovubk_main");
    QVERIFY(!settings.value("geometry").toByteArray().isEmpty());
    QCOMPARE(settings.value("example").toString(), QString("example"));
    QCOMPARE(settings.value("example_number").toInt(), 2);
    w.setup_initial(); // reads them back without complaint
}

void test_tovubk_main::start_survives_a_fatal_input_error()
{
    QTemporaryDir folder;
    tovubk_main w;
    w.set_run_folder(folder.path());
    QSignalSpy finished(&w, &tovubk_main::signal_tovubk_finished);
    QPushButton *start = button(w, "pushButton_start");

    start->click(); // the folder holds no swp01.sdb
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.at(0).at(0).toInt(), tovubk::run_terminated);
    QCOMPARE(finished.at(0).at(1).toString(), QString("SDB INPUT FILE NOT FOUND"));
    QVERIFY(!w.running());
    QCOMPARE(start->text(), QString("Start"));
    QVERIFY(w.statusBar()->currentMessage().contains("SDB INPUT FILE NOT FOUND"));
    QTRY_VERIFY(w.findChild<QTextEdit *>("textEdit_message")->toPlainText().contains("ERROR STATUS"));

    // The window stays usable: a new Start runs the input once it is there.
    write_input(folder.path(), text("quartz_batch.sdb"));
    start->click();
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.at(1).at(0).toInt(), tovubk::run_finished);
    QCOMPARE(w.simulator()->step_count, 14);
    QVERIFY(QFileInfo::exists(folder.path() + "/test.lout"));
    QVERIFY(QFileInfo::exists(folder.path() + "/test-stat.txt"));
    // "-os 1" pauses after every status; the run's console input is never a terminal.
    QTRY_VERIFY(w.findChild<QTextEdit *>("textEdit_message")->toPlainText().contains("END OF SIMULATION REACHED."));
    QVERIFY(w.findChild<QTextEdit *>("textEdit_message")->toPlainText().contains("Pausing between status output"));

    // A run that gives up before its end time is no finished run.
    write_input(folder.path(), replaced(text("quartz_batch.sdb"), {{"SYS_DTINIT    0.01", "SYS_DTINIT 1e-40"}}));
    start->click();
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.at(2).at(0).toInt(), tovubk::run_incomplete);
    QCOMPARE(finished.at(2).at(1).toString(), QString("TIMESTEP TOO SMALL"));
    QCOMPARE(w.statusBar()->currentMessage(), QString("Run stopped: TIMESTEP TOO SMALL"));
}

void test_tovubk_main::start_button_stops_a_run()
{
    QTemporaryDir folder;
    write_input(folder.path(), long_run());
    tovubk_main w;
    w.set_run_folder(folder.path());
    QSignalSpy finished(&w, &tovubk_main::signal_tovubk_finished);
    QPushButton *start = button(w, "pushButton_start");
    start->click();
    QVERIFY(w.running());
    QCOMPARE(start->text(), QString("Stop"));
    QTRY_VERIFY_WITH_TIMEOUT(w.statusBar()->currentMessage().startsWith("Step "), 60000);
    start->click();
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.at(0).at(0).toInt(), tovubk::run_terminated);
    QCOMPARE(finished.at(0).at(1).toString(), QString("RUN STOPPED BY THE USER"));
    QVERIFY(w.simulator()->sim_time_yrs < 1000000.0);
}

void test_tovubk_main::closing_the_window_stops_a_run()
{
    QTemporaryDir folder;
    write_input(folder.path(), long_run());
    auto w = std::make_unique<tovubk_main>();
    w->set_run_folder(folder.path());
    button(*w, "pushButton_start")->click();
    QVERIFY(w->running());
    w.reset(); // asks the run to stop and waits for it
    QVERIFY(QFileInfo::exists(folder.path() + "/test.lout"));
}

TOVU_TEST_MAIN(test_tovubk_main)
#include "test_tovubk_main.moc"
