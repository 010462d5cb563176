/*
 * Runs one simulation at a time on a worker thread while the window stays responsive. The worker
 * touches no widget: its callbacks leave text in pending_lines and pending_status under
 * pending_mutex, and a timer on the window's thread moves it to the screen. A non-null worker
 * marks a run in progress, from the start click until run_finished has cleaned up, and decides
 * whether the button starts or stops.
 */
#include "tovubk_main.h"

#include "ui_tovubk_main.h"

#include "sim_console_buffer.h"
#include "tovubk.h"

#include <QDir>
#include <QFontDatabase>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTextDocument>
#include <QTextCursor>
#include <QThread>
#include <QTimer>
#include <QtDebug>

#include <iostream>
#include <ostream>

tovubk_main::tovubk_main(QWidget *parent) : QMainWindow(parent), ui(new Ui::tovubk_main)
{
    ui->setupUi(this);
    // The simulator writes columns: keep them in a fixed-width font, unwrapped.
    ui->textEdit_message->setReadOnly(true);
    ui->textEdit_message->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    ui->textEdit_message->setLineWrapMode(QTextEdit::NoWrap);
    ui->textEdit_message->document()->setMaximumBlockCount(5000);
    folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Tovu/tovubk");
    show_timer = new QTimer(this);
    show_timer->setInterval(100);
    // Connected once here; the timer itself ticks only between a start and run_finished.
    connect(show_timer, &QTimer::timeout, this, &tovubk_main::show_pending);
}

// The worker uses sim, the console streams and the mutex, so it must have ended before these
// members are destroyed. The wait lasts until the run heeds the stop request.
tovubk_main::~tovubk_main()
{
    if (worker) {
        sim->request_stop();
        worker->wait();
        delete worker;
        worker = nullptr;
    }
    delete ui;
}

void tovubk_main::setup_initial() { settings_read(); }

void tovubk_main::settings_read()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("tovubk_main"));
    restoreGeometry(settings.value(QStringLiteral("geometry")).toByteArray());
    text1 = settings.value(QStringLiteral("example")).toString();
    settings.value(QStringLiteral("example_number")).toInt();
    settings.endGroup();
}

void tovubk_main::settings_write()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("tovubk_main"));
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.setValue(QStringLiteral("example"), QStringLiteral("example"));
    settings.setValue(QStringLiteral("example_number"), 2);
    settings.endGroup();
    settings.sync();
}

void tovubk_main::on_pushButton_open_clicked() {}

void tovubk_main::on_pushButton_start_clicked()
{
    // While a run goes on, the button stops it.
    if (worker) {
        // This only asks: worker stays set until run_finished, so a further click repeats the
        // request and cannot start a second run.
        sim->request_stop();
        ui->statusbar->showMessage(tr("Stopping the run ..."));
        return;
    }

    // Replaces the simulator of the previous run, so a pointer taken from simulator() earlier is
    // no longer valid.
    sim = std::make_unique<tovubk>();
    const std::string dir = QDir::toNativeSeparators(folder).toStdString();
    argv_texts = {"executable_str", "-ip", dir, "-i", "swp01", "-op", dir, "-o", "test", "-os", "1"};
    argv_pointers.clear();
    // The pointers refer into argv_texts, which must not change while the simulator may read them.
    for (const std::string &text : argv_texts)
        argv_pointers.push_back(text.c_str());
    sim->set_command_argv(static_cast<int>(argv_pointers.size()), argv_pointers.data());

    // Console lines go to standard output and, by the show timer, to the window.
    console_buffer = std::make_unique<sim_console_buffer>([this](const std::string &line) {
        std::cout << line << '\n';
        const QString text = QString::fromLocal8Bit(line.data(), static_cast<qsizetype>(line.size()));
        const std::lock_guard<std::mutex> lock(pending_mutex);
        pending_lines << text;
    });
    console_out = std::make_unique<std::ostream>(console_buffer.get());
    console_in.str(std::string());
    // Emptying the text does not reset an end-of-file state left by an earlier run's reads; this
    // does.
    console_in.clear();
    sim->console = console_out.get();
    sim->console_in = &console_in;
    sim->on_progress = [this](const tovubk_progress &p) {
        const QString text = tr("Step %1: %2 of %3 years").arg(p.step_count).arg(p.time_yrs).arg(p.end_yrs);
        const std::lock_guard<std::mutex> lock(pending_mutex);
        // Overwritten, not queued: only the latest progress is worth showing.
        pending_status = text;
    };

    ui->textEdit_message->clear();
    ui->pushButton_start->setText(tr("Stop"));
    ui->statusbar->showMessage(tr("Running ..."));
    show_timer->start();
    tovubk *run = sim.get();
    worker = QThread::create([this, run] {
        run_result = run->tovubk_start();
        run->console->flush();
    });
    // The signal comes from the worker's thread, so Qt queues run_finished onto the window's
    // thread.
    connect(worker, &QThread::finished, this, &tovubk_main::run_finished);
    worker->start();
}

void tovubk_main::run_finished()
{
    // The finished signal is sent just before the thread really ends, and deleting a running
    // QThread is fatal. The wait also makes run_result ready to read.
    worker->wait();
    delete worker;
    worker = nullptr;
    show_timer->stop();
    // Fetches what came after the last tick. It must precede the final status message, or a
    // leftover progress text would replace it.
    show_pending();
    ui->pushButton_start->setText(tr("Start"));
    const QString message = QString::fromStdString(sim->termination_message());
    if (run_result == tovubk::run_terminated || run_result == tovubk::run_incomplete)
        ui->statusbar->showMessage(tr("Run stopped: %1").arg(message));
    else
        ui->statusbar->showMessage(tr("Run finished after %1 steps").arg(sim->step_count));
    qDebug() << "TB: run ended" << run_result << message;
    // Sent last, when running() is already false, so a receiver may start another run.
    emit signal_tovubk_finished(run_result, message);
}

void tovubk_main::show_pending()
{
    QStringList lines;
    QString status;
    {
        const std::lock_guard<std::mutex> lock(pending_mutex);
        // Swapping keeps the lock short: the worker is not held up by the slow text insertion
        // below.
        lines.swap(pending_lines);
        status.swap(pending_status);
    }
    if (!lines.isEmpty()) {
        // One insertion for all of them; the document keeps its last lines only.
        QTextCursor end(ui->textEdit_message->document());
        end.movePosition(QTextCursor::End);
        // An empty document already has one block; another would leave a blank first line.
        if (!ui->textEdit_message->document()->isEmpty())
            end.insertBlock();
        end.insertText(lines.join(QLatin1Char('\n')));
        // Follow the newest line from its start, not from its far end.
        end.movePosition(QTextCursor::StartOfBlock);
        ui->textEdit_message->setTextCursor(end);
        ui->textEdit_message->ensureCursorVisible();
    }
    // Empty means no progress since the last call, so the message on show stays.
    if (!status.isEmpty())
        ui->statusbar->showMessage(status);
}

void tovubk_main::on_pushButton_close_clicked()
{
    settings_write();
    emit signal_tovubk_close();
}
