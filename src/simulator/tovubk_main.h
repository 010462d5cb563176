#pragma once
// Launcher of the reactive-transport simulator: Start runs one simulation with a fixed
// argument vector on a worker thread, shows its console lines and progress, and can
// stop it; Close saves the window's settings and asks the main window to leave.

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

class QThread;
class QTimer;
class sim_console_buffer;
class tovubk;

namespace Ui {
class tovubk_main;
}

class tovubk_main : public QMainWindow
{
    Q_OBJECT

public:
    explicit tovubk_main(QWidget *parent = nullptr);
    ~tovubk_main() override;

    void setup_initial();
    void settings_read();
    void settings_write();

    // Folder of the input "swp01.sdb" and of the output files of Start.
    QString run_folder() const { return folder; }
    void set_run_folder(const QString &path) { folder = path; }
    // True while a simulation runs.
    bool running() const { return worker != nullptr; }
    // The simulator of the last Start (none before the first).
    const tovubk *simulator() const { return sim.get(); }

signals:
    void signal_tovubk_close();
    // A run ended: tovubk_start's result and the message of a stopped run.
    void signal_tovubk_finished(int result, const QString &message);

private slots:
    void on_pushButton_open_clicked();
    void on_pushButton_start_clicked();
    void on_pushButton_close_clicked();

private:
    void run_finished();
    // Shows the console lines and the progress the run left since the last call.
    void show_pending();

    Ui::tovubk_main *ui;
    std::unique_ptr<tovubk> sim;
    QStringList arguments;                       // not used
    QString text1, text2, text3, text4, text5;   // not used
    QString folder;
    QThread *worker = nullptr;
    int run_result = 0;
    // Held for the whole run: the argument texts, their vector and the console streams.
    std::vector<std::string> argv_texts;
    std::vector<const char *> argv_pointers;
    std::unique_ptr<sim_console_buffer> console_buffer;
    std::unique_ptr<std::ostream> console_out;
    std::istringstream console_in; // always empty: a pause never waits on a terminal
    // A run prints far faster than a text edit takes single lines: its lines and its
    // latest progress wait here, and a timer shows them in one go.
    std::mutex pending_mutex;
    QStringList pending_lines;
    QString pending_status;
    QTimer *show_timer = nullptr;
};
