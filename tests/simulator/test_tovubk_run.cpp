// Whole runs of the stubbed batch model: the time loop and its step length, the end
// of a run, the output files and their header, status reports, the message log, the
// clocks and the working folder, and the stops of a run.
#include "tovu_test.h"

#include "sim_fixture.h"
#include "simulator/sim_text.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <csignal>
#include <fstream>
#include <stdexcept>

#include <sys/resource.h>
#include <unistd.h>

using sim_fixture::quiet_sim;
using sim_fixture::replaced;
using sim_fixture::text;

namespace {

// One run of an sdb text named "case" in a temporary folder, with output in "out".
struct run_case
{
    // The order of these members matters: they are destroyed from the last to the first, so sim
    // goes before the two streams it points to, and the folder is removed after everything that
    // may still use it.
    QTemporaryDir dir;
    std::ostringstream out;
    std::istringstream in;
    tovubk sim;
    // These strings own the characters that argv points to. Both are members so that the pointers
    // stay valid for as long as sim may read its command line.
    std::vector<std::string> texts;
    std::vector<const char *> argv;
    int result = -1;

    // With no answers the input stream is empty, so a read from it meets the end of input at once
    // instead of waiting for a key.
    explicit run_case(const std::string &answers = {}) : in(answers)
    {
        sim.console = &out;
        sim.console_in = &in;
    }
    // Extra arguments go after the standard ones. The return value is that of tovubk_start and is
    // also kept in result, which stays -1 until a run has ended.
    int run(const std::string &sdb, const QStringList &extra = {})
    {
        // An empty text writes no input file, which lets a test leave the file out or put
        // something else in its place.
        if (!sdb.empty()) {
            // The stream closes at the end of this block, so the whole text is on disk before the
            // run opens it.
            std::ofstream file((dir.path() + "/case.sdb").toStdString(), std::ios::binary);
            file << sdb;
        }
        texts = {"prog", "-ip", dir.path().toStdString(), "-i", "case"};
        // A test that passes its own -op replaces the default output folder, so the option appears
        // only once in the command line.
        if (!extra.contains("-op"))
            texts.insert(texts.end(), {"-op", (dir.path() + "/out").toStdString()});
        for (const QString &e : extra)
            texts.push_back(e.toStdString());
        // The pointers are taken only when texts is complete: adding a string can move the earlier
        // ones and leave their c_str() pointers dangling.
        argv.clear();
        for (const std::string &t : texts)
            argv.push_back(t.c_str());
        sim.set_command_argv(static_cast<int>(argv.size()), argv.data());
        result = sim.tovubk_start();
        return result;
    }
    QString console() const { return QString::fromStdString(out.str()); }
    // Gives an empty string when the file cannot be opened. It looks only in the default "out"
    // folder, so it finds nothing of a run that was given another -op.
    QString file(const char *suffix) const
    {
        QFile f(dir.path() + "/out/case" + suffix);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

// Checks the variable lines of a list header: numbered from 1 without gaps, closed by
// END LIST with the last number. Returns that number, or -1.
int header_variables(const QString &lout)
{
    const QStringList lines = lout.split('\n');
    int expected = 1;
    bool inside = false;
    for (const QString &line : lines) {
        if (line == "BEGIN : data header, variables list") {
            inside = true;
            continue;
        }
        if (!inside)
            continue;
        // Empty parts are dropped because the numbers are padded with blanks, as in " 44 VAR". A
        // first word that is no number converts to 0 and so never equals expected, which starts at
        // 1.
        const QStringList w = line.split(' ', Qt::SkipEmptyParts);
        if (w.size() == 3 && w[1] == "END" && w[2] == "LIST")
            return w[0].toInt() == expected - 1 ? expected - 1 : -1;
        if (w.size() < 2 || w[0].toInt() != expected || w[1] != "VAR" || !line.contains(" TYPE ") ||
            !line.contains(" LABEL "))
            return -1;
        ++expected;
    }
    // Reached when the BEGIN line is missing or the list is never closed, as in a header that was
    // cut off.
    return -1;
}

} // namespace

// Qt Test calls the private slots in the order declared. A slot whose name ends in _data fills the
// table for the slot of the same name, which then runs once for each row. The class stands in a
// source file, so its moc output has to be included at the end.
class test_tovubk_run : public QObject
{
    Q_OBJECT

private slots:
    void batch_run_of_the_console_program();
    void header_and_data_lines_agree();
    void dt_grows_and_shrinks();
    void failing_steps_end_with_a_small_timestep();
    void steps_that_no_longer_advance_end_the_run_data();
    void steps_that_no_longer_advance_end_the_run();
    void end_time_zero_ends_after_one_step();
    void porosity_failure_is_an_abnormal_end();
    void file_failures_data();
    void file_failures();
    void whole_files_kept_when_a_write_fails_data();
    void whole_files_kept_when_a_write_fails();
    void status_pause_never_waits();
    void unforeseen_exception_stops_the_run();
    void stop_request();
    void output_interval_in_years();
    void output_interval_capped();
    void message_log();
    void repeated_setting_is_noted_in_the_list_file();
    void clocks();
    void working_folder();
    void profile_cells_data();
    void profile_cells();
    void end_test_by_porosity_data();
    void end_test_by_porosity();
    void status_report_too_long();
    void dimension_of_each_model_data();
    void dimension_of_each_model();
};

// The one test here that starts the real program as a separate process, so it also covers the exit
// code and standard output, which the tests on a tovubk object do not see.
void test_tovubk_run::batch_run_of_the_console_program()
{
    QTemporaryDir dir;
    QProcess p;
    // The relative "out" below is resolved against this folder, so the files land in the temporary
    // folder and not where the test was started.
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral(TOVUBK_PROGRAM), {"-ip", QStringLiteral(TOVU_TEST_DATA_DIR "/simulator"), "-i",
                                             "quartz_batch", "-op", "out"});
    // The program sees the end of its input at once. With the channel left open, a prompt would
    // wait until the limit of two minutes below runs out.
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished(120000));
    QCOMPARE(p.exitCode(), 0);
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    QVERIFY2(out.contains("\t  END OF SIMULATION REACHED.\n"
                          "\t  timestep 14, total time 365.26 (days) : output seq. 3\n"),
             qPrintable(out));

    // A file that cannot be opened reads as an empty text, so a missing file shows up as a failed
    // check on its contents.
    auto read = [&](const char *name) {
        QFile f(dir.path() + "/out/" + name);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    const QString lout = read("quartz_batch.lout");
    QVERIFY(lout.startsWith("FORMAT 20131104 0 D # TOVU output header file\n"));
    QVERIFY(lout.contains("\t  -op out\n  -------------------------  environment and system\n"
                          "  INPUT SDB   [ quartz_batch ]\n  GRID FILE   [ (null) ]\n"));
    // 16 sediment, 9 water, 6 x 3 elements, 4 x 4 solutes, 2 x 1 reactions, 9 x 1 solids.
    QCOMPARE(header_variables(lout), 70);
    // The number follows from the groups before it: 16 sediment, 9 water and 18 element values
    // take 1 to 43, so the first solute is 44.
    QVERIFY(lout.contains(" 44 VAR c molal SPC h2o UNIT moles/kg(solvent) TYPE SOLUTE IDX 1 LABEL VAR_SOLUTE_1\n"));
    const QStringList segments = lout.split('\n').filter(QRegularExpression("^SEGMENT "));
    QCOMPARE(segments.size(), 3);
    // The last segment repeats numbers checked above: 70 variables, output sequence 3 and timestep
    // 14.
    QVERIFY(segments[2].startsWith("SEGMENT 1 1 70 : 3 1 14 dt "));

    const QString dout = read("quartz_batch.dout");
    // The data file gains a block with each of the three outputs, while the snapshot file checked
    // below holds a single one at the end.
    QCOMPARE(dout.count("FORMAT 20131104 0 D FILE quartz_batch TIMESIM "), 3);
    QVERIFY(dout.contains("TIMESIM 1 TIMEEND 1 (yrs)\nSEGMENT 1 1 70 : 3 1 14 dt "));
    QCOMPARE(read("quartz_batch.sout").count("FORMAT "), 1);
    QVERIFY(read("quartz_batch-stat.txt").contains(" NT 14 DT "));
    QVERIFY(!QFileInfo::exists(dir.path() + "/OUTPUT")); // -op puts every file in one folder
}

void test_tovubk_run::header_and_data_lines_agree()
{
    // Two grain sets, a trace element and an isotope add their own variables.
    run_case r;
    // The two grain sets share the volume of the one they replace, 0.3 + 0.3 = 0.6, so the
    // porosity of the cell stays as it was.
    const std::string sdb = replaced(text("quartz_batch.sdb"),
                                     {{"  OPT_T         0\n", "  OPT_T 0\n  OPT_TRELEM quartz ca SR 0.1\n"
                                                               "  OPT_ISOTOPE quartz O\n"},
                                      {"    SP quartz VF 0.6 GR 0.01\n",
                                       "    SP quartz VF 0.3 GR 0.01\n    SP quartz VF 0.3 GR 0.02\n"}});
    QCOMPARE(r.run(sdb), int(tovubk::run_finished));
    const QString lout = r.file(".lout");
    const int nvar = header_variables(lout);
    // The two grain sets add 4 x 2 = 8, the trace element 3 and the isotope 3, which makes 84. The
    // trace element therefore takes 79 to 81 and the isotope 82 to 84, as the first and last
    // labels below confirm.
    QCOMPARE(nvar, 70 + 4 * 2 + 3 + 3);
    QVERIFY(lout.contains(" 72 VAR volume subset 2 SPC quartz UNIT NA TYPE SOLID IDX 2 LABEL VAR_SOLID_12\n"));
    QVERIFY(lout.contains(" 79 VAR SR-ca current SPC quartz UNIT mole-% TYPE TRACE_ELEM IDX 1 LABEL VAR_TRELEM_A1\n"));
    QVERIFY(lout.contains(" 84 VAR O grain-avg SPC quartz UNIT delta TYPE ISOTOPE IDX 1 LABEL VAR_ISOTOPE_C1\n"));
    // Every cell line holds the two coordinates and one value per variable.
    int cells = 0;
    // Only the lines with cell values begin with a blank; the FORMAT, TIMESIM and SEGMENT lines do
    // not.
    for (const QString &line : r.file(".dout").split('\n')) {
        if (!line.startsWith(' '))
            continue;
        QCOMPARE(line.split(' ', Qt::SkipEmptyParts).size(), 2 + nvar);
        ++cells;
    }
    // The grid has one cell, so each output contributes exactly one such line.
    QCOMPARE(cells, r.sim.output_count);
    QVERIFY(r.console().contains(" Fractionation, trace elements -- : stoich. current (layer, grain avg.)\n"
                                 "  1.             quartz SR :"));

    // Under a water column: its 12 values and 12 element groups instead of 9 and 6.
    run_case w;
    const std::string column = replaced(text("quartz_batch.sdb"),
                                        {{"OPT_SIMTYPE   0", "OPT_SIMTYPE   1"},
                                         {"NCELLS 1 WATER 1 :\n", "NCELLS 1 WATER 1 :\n  WCOL HEIGHT 2\n"}}) +
                                "SEGMENT_WATERCOLUMN\n  NSP 1\n  WCOL 0 EVAP 1 :\nEND\n";
    // The column dries out before the end time: its last steps become too small.
    QCOMPARE(w.run(column), int(tovubk::run_incomplete));
    const QString wlout = w.file(".lout");
    QVERIFY(wlout.startsWith("FORMAT 20131104 0 D "));
    // The sum is 16 + 12 + 36 + 16 + 2 + 9 = 91, the count used for the data lines below. The
    // column values take the place of the water values, so the first of them is number 17.
    QCOMPARE(header_variables(wlout), 16 + 12 + 12 * 3 + 16 + 2 + 9);
    QVERIFY(wlout.contains(" 17 VAR watercolumn SPC volume total UNIT cc TYPE WATERCOLUMN IDX 0 LABEL WCOL_17\n"));
    for (const QString &line : w.file(".dout").split('\n'))
        if (line.startsWith(' '))
            QCOMPARE(line.split(' ', Qt::SkipEmptyParts).size(), 2 + 91);
    QVERIFY(w.console().contains(" WATERCOLUMN : H      200 /      200, V      200,"));
}

void test_tovubk_run::dt_grows_and_shrinks()
{
    run_case r;
    // Taken at the moment of an attempt, before its outcome is known: the length tried, the steps
    // completed so far and the time reached.
    struct attempt
    {
        double dt;
        int steps;
        double time;
    };
    std::vector<attempt> attempts;
    // The hook decides each attempt: 0 makes it fail and 1 lets it through.
    r.sim.rxn_result_hook = [&](double dt) {
        attempts.push_back({dt, r.sim.step_count, r.sim.sim_time});
        return attempts.size() == 1 ? 0 : 1; // the first attempt fails
    };
    QCOMPARE(r.run(text("quartz_batch.sdb")), int(tovubk::run_finished));
    // The input sets SYS_DTINIT to 0.01 years, and the model counts in seconds.
    const double d = 0.01 * tovubk::sec_year;
    // Guards the fixed indexes below; a failed check leaves the test before they are read.
    QVERIFY(attempts.size() > 4);
    // The growth factor is applied before the first attempt, so that one is already 0.0125 years
    // long and not 0.01.
    QCOMPARE(attempts[0].dt, 1.25 * d);
    // Retried shorter, without advancing time or the step counter.
    QCOMPARE(attempts[1].dt, 0.85 * 1.25 * d);
    QCOMPARE(attempts[1].steps, 0);
    QCOMPARE(attempts[1].time, 0.0);
    // The step grows again from the length that went through: 0.0125 x 0.85 = 0.010625 years, and
    // 1.25 times that is 0.01328125.
    QCOMPARE(attempts[2].dt, 1.25 * 0.85 * 1.25 * d);
    QCOMPARE(attempts[2].steps, 1);
    QCOMPARE(attempts[2].time, attempts[1].dt);
    // The last step is cut at the end time, one year.
    QCOMPARE(r.sim.sim_time, tovubk::sec_year);
    // An uncut step after a success would be exactly 1.25 times the one before it, so a shorter
    // one shows that the end time limited it.
    QVERIFY(attempts.back().dt < 1.25 * attempts[attempts.size() - 2].dt);
    QVERIFY(r.console().contains("\t  END OF SIMULATION REACHED.\n"));
}

// No attempt ever succeeds, so neither the clock nor the step counter moves and the run ends as
// incomplete with only its first output written.
void test_tovubk_run::failing_steps_end_with_a_small_timestep()
{
    run_case r;
    int attempts = 0;
    r.sim.rxn_result_hook = [&](double) {
        ++attempts;
        return 0;
    };
    QCOMPARE(r.run(text("quartz_batch.sdb")), int(tovubk::run_incomplete));
    QCOMPARE(r.sim.step_count, 0);
    QVERIFY(r.sim.time_step < 1e-24);
    // The first attempt lasts about 394481 s. Shrinking by 0.85 each time, it takes some 420
    // failures to fall below 1e-24 s, so 300 leaves a margin.
    QVERIFY(attempts > 300);
    QVERIFY(r.console().contains(" (yrs) TOO SMALL.\n\t  TERMINATING SIMULATION:\n"
                                 "\t  timestep 0, total time 0 (days) : output seq. 1\n"));
}

void test_tovubk_run::steps_that_no_longer_advance_end_the_run_data()
{
    QTest::addColumn<bool>("first");     // the first step goes through, whatever its length
    QTest::addColumn<double>("longest"); // s: every other attempt longer than this fails
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("said"); // on the console
    QTest::addColumn<QString>("stop");
    // Held at a millisecond, the year would take some 3e10 steps: ended after one window.
    QTest::newRow("held short by failures")
        << false << 1e-3 << int(tovubk::run_incomplete)
        << " FAILED ATTEMPTS HELD THE LAST 10000 STEPS TO 3.16871e-11 (yrs) OR LESS: THE 1 (yrs) LEFT "
           "WOULD TAKE 3.15585e+10 STEPS, MORE THAN THE 2147473647 THE STEP "
           "COUNTER HAS LEFT.\n"
        << "STEPS NO LONGER ADVANCE THE RUN";
    // After a first step of 0.0125 yr a step of a picosecond no longer moves the clock.
    QTest::newRow("time that no longer grows")
        << true << 1e-12 << int(tovubk::run_incomplete) << "\t##  TIME 0.0125 (yrs) NO LONGER GROWS WITH A STEP OF 3"
        << "TIME NO LONGER GROWS WITH THE STEP";
    // Steps of half an hour are slow but reach the end: more than a window, and no stop.
    QTest::newRow("slow steps that reach the end")
        << false << 2000.0 << int(tovubk::run_finished) << "\t  END OF SIMULATION REACHED.\n"
        << "";
}

void test_tovubk_run::steps_that_no_longer_advance_end_the_run()
{
    // A step held short by failing attempts never falls below the smallest step; the loop
    // ends the run once its pace can no longer reach the end time, and says what held it.
    QFETCH(bool, first);
    QFETCH(double, longest);
    QFETCH(int, result);
    QFETCH(QString, said);
    QFETCH(QString, stop);
    run_case r;
    // Accepted steps grow and fail, then shrink until they pass again. From an accepted step of 1,
    // the attempts are 1.25 and 1.0625, too long when the limit is 1, and then 0.903. The length
    // hovers below the limit and never reaches the smallest step.
    r.sim.rxn_result_hook = [&](double dt) { return (first && r.sim.step_count == 0) || dt <= longest ? 1 : 0; };
    QCOMPARE(r.run(text("quartz_batch.sdb")), result);
    // Only the end of the console text is shown on a failure, since these runs can print a great
    // deal.
    QVERIFY2(r.console().contains(said), qPrintable(r.console().right(1500)));
    QCOMPARE(QString::fromStdString(r.sim.termination_message()), stop);
    if (result == tovubk::run_incomplete)
        QVERIFY(r.console().contains(".\n\t  TERMINATING SIMULATION:\n"));
}

// The second SUBS entry is taken out and NSP lowered to match, so time 0 is all that is left to
// simulate.
void test_tovubk_run::end_time_zero_ends_after_one_step()
{
    run_case r;
    const std::string sdb =
        replaced(text("quartz_batch.sdb"), {{"  NSP 2\n  SUBS 0", "  NSP 1\n  SUBS 0"}, {"  SUBS 1 TC 25 DEPTH 0 WATER 1 :\n", ""}});
    QCOMPARE(r.run(sdb), int(tovubk::run_finished));
    // The step is counted although the time stays at 0. Its output is the second, after that of
    // the starting state.
    QCOMPARE(r.sim.step_count, 1);
    QVERIFY(r.console().contains("\t  END OF SIMULATION REACHED.\n\t  timestep 1, total time 0 (days) : output seq. 2\n"));
}

void test_tovubk_run::porosity_failure_is_an_abnormal_end()
{
    run_case r;
    // Quartz then fills the whole volume, 1 - 1.0 = 0, so no pore space is left. The end test
    // finds this after the first step, and the run counts as incomplete, not as terminated.
    const std::string sdb = replaced(text("quartz_batch.sdb"), {{"SP quartz VF 0.6", "SP quartz VF 1.0"}});
    QCOMPARE(r.run(sdb), int(tovubk::run_incomplete));
    QVERIFY(r.console().contains("\t##  POROSITY 0\n"));
    QVERIFY(!r.console().contains("END OF SIMULATION REACHED."));
    QVERIFY(r.console().contains("\t  TERMINATING SIMULATION:\n\t  timestep 1, "));
    QCOMPARE(r.sim.output_count, 2); // the final state is still written
}

void test_tovubk_run::file_failures_data()
{
    // The first column selects the obstacle that the test sets up, the second is the exact
    // termination message, and the third is a part of the console text. The marks <dir> and <long>
    // are filled in by the test, as the temporary folder is not known here.
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("printed");
    QTest::newRow("missing input") << "input" << "SDB INPUT FILE NOT FOUND" << "\t##  COULD NOT OPEN SDB INPUT FILE [ ";
    QTest::newRow("input is a folder") << "folder"
                                       << "SDB INPUT FILE [ <dir>/case.sdb ] IS A DIRECTORY, NOT A FILE"
                                       << "\t##  SDB INPUT FILE [ <dir>/case.sdb ] IS A DIRECTORY, NOT A FILE.\n";
    QTest::newRow("output folder under a file")
        << "under-file" << "ERROR CREATING OUTPUT SUBDIRECTORY [ <dir>/blocker/out ] : Not a directory"
        << "\t>>  ##  ERROR CREATING OUTPUT SUBDIRECTORY [ <dir>/blocker/out ] : Not a directory\n";
    QTest::newRow("output folder name too long")
        << "long-name" << "ERROR CREATING OUTPUT SUBDIRECTORY [ <dir>/<long> ] : File name too long"
        << "\t>>  OUTPUT subdirectory doesn't exist, creating : message [ \t>>  ##  ERROR CREATING OUTPUT "
           "SUBDIRECTORY [ <dir>/<long> ] : File name too long\n";
    QTest::newRow("list file cannot be made") << "list"
                                              << "OUTPUT FILE [ <dir>/out/case.lout ] CANNOT BE OPENED : Is a directory"
                                              << "\t##  COULD NOT OPEN OUTPUT FILE [ <dir>/out/case.lout ] : Is a "
                                                 "directory.\n";
}

void test_tovubk_run::file_failures()
{
    QFETCH(QString, failure);
    QFETCH(QString, message);
    QFETCH(QString, printed);
    run_case r;
    const QString long_name(300, 'x'); // beyond the 255 bytes a name may have
    // Both expected texts are local copies, so the replacement does not touch the table.
    for (QString *t : {&message, &printed})
        t->replace("<dir>", r.dir.path()).replace("<long>", long_name);
    QStringList extra;
    std::string sdb = text("quartz_batch.sdb");
    if (failure == "input") {
        sdb.clear();
    } else if (failure == "folder") {
        sdb.clear();
        // A folder with the name of the input file: the path exists, but it cannot be read as a
        // file.
        QVERIFY(QDir(r.dir.path()).mkdir("case.sdb"));
    } else if (failure == "under-file") {
        QFile blocker(r.dir.path() + "/blocker");
        // Opening creates an empty regular file. A path that goes on below it fails with "Not a
        // directory".
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        extra = {"-op", r.dir.path() + "/blocker/out"};
    } else if (failure == "long-name") {
        extra = {"-op", r.dir.path() + "/" + long_name};
    } else {
        // The branch for "list": the output folder exists, but a folder already has the name of
        // the list file, so opening that name for writing fails.
        QVERIFY(QDir(r.dir.path()).mkpath("out/case.lout"));
    }
    // Each of these failures stops the run with a message. That is run_terminated, as opposed to
    // the run_incomplete of a run that breaks off in its time loop.
    QCOMPARE(r.run(sdb, extra), int(tovubk::run_terminated));
    QCOMPARE(QString::fromStdString(r.sim.termination_message()), message);
    QVERIFY2(r.console().contains(printed), qPrintable(r.console()));
    QVERIFY(r.console().contains("  ##  ERROR STATUS : " + message + "\n      TERMINATING SESSION.  ##\n"));
    // The object of a stopped run is done with: a new one runs the same input again.
    run_case again;
    QCOMPARE(again.run(text("quartz_batch.sdb")), int(tovubk::run_finished));
}

void test_tovubk_run::whole_files_kept_when_a_write_fails_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("linked"); // the file is a link to one beside it
    QTest::newRow("status file") << "case-stat.txt" << false;
    QTest::newRow("status file through a link") << "case-stat.txt" << true;
    QTest::newRow("snapshot") << "case.sout" << false;
    QTest::newRow("list header") << "case.lout" << false;
    QTest::newRow("run log") << "SIM_LOG.txt" << false;
}

// The test writes the same file twice through one lambda, first under a size limit and then
// without it, and looks at the contents and the folder listing after each.
void test_tovubk_run::whole_files_kept_when_a_write_fails()
{
    // A file written whole whose write fails for want of room keeps what it held, with no
    // part-written copy beside it; the run stops naming it. The same write with room
    // replaces it, and a link stays a link.
    QFETCH(QString, file);
    QFETCH(bool, linked);
    QTemporaryDir dir;
    quiet_sim q;
    QCOMPARE(q.set_up(text("quartz_batch.sdb")), std::string());
    tovubk &s = q.sim;
    const QString path = dir.path() + "/" + file;
    // This is the file that really holds the contents: the target when path is a link, otherwise
    // path itself.
    const QString held = linked ? dir.path() + "/held.txt" : path;
    const QByteArray before = "what the last write left\n";
    QVERIFY(sim_fixture::write_file(held, before));
    // The target is given as a bare name, which the system resolves in the folder of the link.
    if (linked)
        QCOMPARE(symlink("held.txt", path.toLocal8Bit().constData()), 0);
    // This call sets msg_log_path, so it has to come before the paths are replaced below.
    s.message_configure();
    // The step's other files go nowhere.
    s.stat_path = s.snapshot_path = s.list_path = s.msg_log_path = "/dev/null";
    // Pairs each file name with the member that holds its path, so that only the file of this row
    // leads to the temporary folder.
    for (auto [name, member] : {std::pair{"case-stat.txt", &tovubk::stat_path}, {"case.sout", &tovubk::snapshot_path},
                                {"case.lout", &tovubk::list_path}, {"SIM_LOG.txt", &tovubk::msg_log_path}})
        if (file == name)
            s.*member = path.toStdString();
    s.output_enabled = true;
    s.step_count = 5; // a step on which the run log starts afresh
    auto write = [&](tovubk &t) {
        if (file == "case.lout") {
            t.output_setup_header();
        } else if (file == "SIM_LOG.txt") {
            t.message_add("a note");
            t.message_output(true);
        } else {
            t.force_output = true;
            t.output_status_std();
        }
    };

    // A file-size limit below what is written, the way a full disk stops a write.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, so an ordinary user can raise the soft
    // one again. 16 bytes is also less than the 25 that the file already holds.
    small.rlim_cur = 16;
    // By default this signal kills the process when a write passes the limit. With the signal
    // ignored, the write returns the error "File too large" and the model can report it.
    auto *previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    // The result is stored and checked only after the limit is lifted. A failed check returns from
    // the test at once and would leave the whole process, with all later tests, under the limit.
    const std::string stop = q.stop_of(write);
    // The limit goes back before the signal does; in the other order a write in between could end
    // the process.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    QCOMPARE(QString::fromStdString(stop), "OUTPUT FILE [ " + path + " ] CANNOT BE WRITTEN : File too large");
    QVERIFY(q.printed("\t##  COULD NOT WRITE OUTPUT FILE [ " + path.toStdString() + " ] : File too large.\n"));
    QFile f(held);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    f.close();
    // The folder may hold only the file itself and, for a link, its target. Hidden and system
    // entries are listed too, so that a leftover copy under a dotted name is found.
    QStringList left{file};
    if (linked)
        left << "held.txt";
    left.sort();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), left);

    QCOMPARE(q.stop_of(write), std::string());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll() != before);
    QCOMPARE(QFileInfo(path).isSymLink(), linked);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), left);
}

void test_tovubk_run::status_pause_never_waits()
{
    run_case r; // an empty console input, as in the launcher
    QCOMPARE(r.run(text("quartz_batch.sdb"), {"-os", "1"}), int(tovubk::run_finished));
    const QString out = r.console();
    const int reports = out.count(QRegularExpression("\n NT \\d+ DT "));
    // There is one report for each step and one for the starting state.
    QCOMPARE(reports, r.sim.step_count + 1);
    // The prompt is still printed with each report; the empty input answers it at once.
    QCOMPARE(out.count("  Pausing between status output :  >  Enter <CR> to continue: "), reports);
}

void test_tovubk_run::unforeseen_exception_stops_the_run()
{
    // An exception no check foresaw ends the run with its reason; the caller goes on.
    run_case r;
    // The lambda only throws, so its return type has to be written out to fit a hook that returns
    // int.
    r.sim.rxn_result_hook = [](double) -> int { throw std::runtime_error("a fault of the library"); };
    // tovubk_start hands back a result instead of letting the exception through to its caller.
    QCOMPARE(r.run(text("quartz_batch.sdb")), int(tovubk::run_terminated));
    QCOMPARE(r.sim.termination_message(), std::string("UNEXPECTED FAULT : a fault of the library"));
    QVERIFY(r.console().contains("  ##  ERROR STATUS : UNEXPECTED FAULT : a fault of the library\n"
                                 "      TERMINATING SESSION.  ##\n"));
}

void test_tovubk_run::stop_request()
{
    run_case r;
    // The request is made from the progress callback, while the run is going on. The step counter
    // still reads 3 afterwards, so no further step was begun.
    r.sim.on_progress = [&](const tovubk_progress &p) {
        if (p.step_count == 3)
            r.sim.request_stop();
    };
    QCOMPARE(r.run(text("quartz_batch.sdb")), int(tovubk::run_terminated));
    QCOMPARE(r.sim.termination_message(), std::string("RUN STOPPED BY THE USER"));
    QCOMPARE(r.sim.step_count, 3);
    QCOMPARE(header_variables(r.file(".lout")), 70); // what was written stays
}

void test_tovubk_run::output_interval_in_years()
{
    QTemporaryDir dir;
    quiet_sim q;
    tovubk &s = q.sim;
    s.list_path = (dir.path() + "/a.lout").toStdString();
    s.data_path = (dir.path() + "/a.dout").toStdString();
    s.OUT_SIM_YRS = 10;
    // Both step counters start level and the clock below is set to now, so the steps and seconds
    // since the last output stay small and the simulated time is what decides.
    s.step_count = s.out_last_step = 5;
    s.out_last_clock = std::time(nullptr);
    std::vector<int> counts;
    // The time has to pass a multiple of 10 years, not just reach it: 9.0 and 10.0 write nothing,
    // 10.5 writes the first output and 21.0, beyond 20, the second.
    for (double t : {9.0, 10.0, 10.5, 21.0}) {
        ++s.step_count;
        s.sim_time_yrs = t;
        s.output_update();
        counts.push_back(s.output_count);
    }
    QCOMPARE(counts, (std::vector<int>{0, 0, 1, 2}));
    QCOMPARE(s.out_interval_count, 2);
}

void test_tovubk_run::output_interval_capped()
{
    run_case r;
    // The run is stretched to 100 years. The interval of 8 is then lowered to 5, a twentieth of
    // that length.
    const std::string sdb = replaced(text("quartz_batch.sdb"),
                                     {{"  OPT_T         0\n", "  OPT_T 0\n  OUT_SIM_YRS 8\n"}, {"SUBS 1 TC", "SUBS 100 TC"}});
    QCOMPARE(r.run(sdb), int(tovubk::run_finished));
    QVERIFY(r.console().contains("\t >  OUT_SIM_YRS reset from 8 to 5 (yrs)\n"));
    QCOMPARE(r.sim.OUT_SIM_YRS, 5.0);
}

void test_tovubk_run::message_log()
{
    QTemporaryDir dir;
    quiet_sim q;
    tovubk &s = q.sim;
    // The project path has to be set first, since message_configure builds the path of the log
    // from it.
    s.path_proj = dir.path().toStdString();
    s.message_configure();
    const QString log = dir.path() + "/SIM_LOG.txt";
    auto content = [&] {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    s.message_output(true);
    s.message_output_lout();
    QVERIFY(!QFileInfo::exists(log)); // nothing held, nothing written

    s.step_count = 3;
    s.message_add("first");
    s.message_output(true);
    s.step_count = 4;
    // The word and its blank take 7 characters, so 113 of the 130 letters fit within the limit of
    // 120.
    s.message_add("second " + std::string(130, 'x'));
    s.message_output(true);
    QVERIFY(content().startsWith("----------  NT 3. TIME 0 (yrs), DT 0 (yrs) ----------\n"
                                 "            No. of messages : 1.\nfirst\n----------  NT 4."));
    QVERIFY(content().contains("second " + QString(113, 'x') + "\n")); // cut at 120 characters
    QVERIFY(!content().contains(QString(114, 'x')));
    // Step 4 was added after step 3, but at step 5 the log is started anew, so only the third
    // message is left in it.
    s.step_count = 5;
    s.message_add("third");
    s.message_output(true);
    QCOMPARE(content(), QString("----------  NT 5. TIME 0 (yrs), DT 0 (yrs) ----------\n"
                                "            No. of messages : 1.\nthird\n"));

    // Without force: held while under the line, time and step limits.
    s.step_count = 7;
    s.message_add("held");
    s.message_output(false);
    QCOMPARE(s.msg_count, 1);
    // Nothing is added here: the steps passed since the last flush are enough to send out the held
    // message without force.
    s.step_count = 100;
    s.message_output(false);
    QCOMPARE(s.msg_count, 0);
    // Reaching OUT_MSG_LINES flushes at once.
    s.OUT_MSG_LINES = 2;
    // The first message stays held; the second makes the count equal to the limit, and message_add
    // itself empties the store.
    s.message_add("one");
    s.message_add("two");
    QCOMPARE(s.msg_count, 0);

    // These messages go to the list file and not to the run log. The closing line checked below is
    // the last thing in the file, as nothing else has written to it.
    s.list_path = (dir.path() + "/run.lout").toStdString();
    s.message_add("startup note");
    s.message_output_lout();
    QFile lout(dir.path() + "/run.lout");
    QVERIFY(lout.open(QIODevice::ReadOnly));
    const QString list = QString::fromUtf8(lout.readAll());
    QVERIFY(list.startsWith("  ==========  STARTUP MESSAGES : "));
    QVERIFY(list.endsWith("\n    1. startup note\n  ==========  END OF STARTUP MESSAGES  ==========\n"));

    // A run log that cannot be written stops the run, naming it and the reason.
    s.msg_log_path = "/dev/full";
    s.message_add("lost");
    QCOMPARE(q.stop_of([](tovubk &t) { t.message_output(true); }),
             std::string("OUTPUT FILE [ /dev/full ] CANNOT BE WRITTEN : No space left on device"));
}

void test_tovubk_run::repeated_setting_is_noted_in_the_list_file()
{
    // The last line wins; a second settings section and a second block of a name are not
    // read. The list file says which lines, between its header and its first output.
    run_case r;
    // The second DTINIT line moves everything after it down by one, and the line numbers expected
    // below depend on the whole input. A change to the number of lines in quartz_batch.sdb needs
    // new numbers here.
    const std::string sdb = replaced(
        text("quartz_batch.sdb"), {{"  SYS_DTINIT    0.01\n", "  SYS_DTINIT    0.01\n  SYS_DTINIT 0.02\n"},
                                   {"SECTION_END DATA_SUBS\n", "SECTION_END DATA_SUBS\nSIMULATION_CONTROL\n  OPT_T 1\n"
                                                               "END\nDATA_SOLID\n  NAME quartz\n  SEGMENT_PROP\n"
                                                               "    DMOLAR 0.05\n  END\n"}});
    QVERIFY(!sdb.empty());
    QCOMPARE(r.run(sdb), int(tovubk::run_finished));
    // The later setting of 0.02 years, converted to seconds. The two checks after it show the
    // opposite rule for whole sections and blocks, where the first one counts: OPT_T stays 0 and
    // the molar density stays 0.0441, not 0.05.
    QCOMPARE(r.sim.SYS_DTINIT, 0.02 * 31558464.0);
    QCOMPARE(r.sim.OPT_T, 0);
    QCOMPARE(r.sim.solids[1].dmolar, 0.0441);
    const QString lout = r.file(".lout");
    const qsizetype block = lout.indexOf("  ==========  STARTUP MESSAGES : ");
    // A search that finds nothing gives -1. If the block is missing, the first comparison fails as
    // long as the header is there.
    QVERIFY2(block > lout.indexOf(" END LIST\n") && block < lout.indexOf("\nSEGMENT "), qPrintable(lout));
    QVERIFY2(lout.contains("    1. SIMULATION_CONTROL OF LINE 124 IS NOT READ : THE ONE OF LINE 4 IS USED\n"
                           "    2. DATA_SOLID quartz OF LINE 127 IS NOT READ : THE ONE OF LINE 46 IS USED\n"
                           "    3. SYS_DTINIT [ 0.02 ] OF LINE 8 REPLACES [ 0.01 ] OF LINE 7\n"
                           "  ==========  END OF STARTUP MESSAGES  ==========\n"),
             qPrintable(lout));
    QVERIFY(r.console().contains("\t >  DATA_SOLID quartz OF LINE 127 IS NOT READ : THE ONE OF LINE 46 IS USED.\n"));
}

void test_tovubk_run::clocks()
{
    quiet_sim q;
    // One processor hour reads as 1, not as the 1000 that ticks / 1000 would give.
    q.sim.cpu_start = std::clock() - static_cast<std::clock_t>(3600) * CLOCKS_PER_SEC;
    QVERIFY(std::abs(q.sim.cpu_hours() - 1.0) < 0.01);
    q.sim.wall_start = std::time(nullptr) - 7200;
    QVERIFY(std::abs(q.sim.clock_hours() - 2.0) < 0.01);
    // Far beyond 36 processor minutes nothing wraps.
    q.sim.cpu_start = std::clock() - static_cast<std::clock_t>(100 * 3600) * CLOCKS_PER_SEC;
    QVERIFY(std::abs(q.sim.cpu_hours() - 100.0) < 0.01);
}

void test_tovubk_run::working_folder()
{
    const QString here = QDir::currentPath();
    QTemporaryDir dir;
    // The system reports the working folder with its links resolved, so the expected path has to
    // be resolved as well.
    QString deep = QDir(dir.path()).canonicalPath();
    while (deep.size() < 300)
        deep += "/a_folder_with_a_long_name";
    QVERIFY(QDir().mkpath(deep));
    QVERIFY(QDir::setCurrent(deep));
    // The object picks up the working folder when it is built, so it is made between the two
    // changes of folder. The old folder is restored before the check, as a failed check would
    // otherwise leave later tests in a folder about to be deleted.
    quiet_sim q;
    QDir::setCurrent(here);
    QCOMPARE(QString::fromStdString(q.sim.path_proj), deep);

    // A working folder that no longer exists: output goes below ".", never below "/".
    const QString gone = dir.path() + "/gone";
    QVERIFY(QDir().mkdir(gone));
    QVERIFY(QDir::setCurrent(gone));
    // Linux lets a folder be removed while a process still works in it. Asking for the current
    // path then fails, and this is the state in which the next object is built.
    QVERIFY(QDir().rmdir(gone));
    quiet_sim lost;
    QDir::setCurrent(here);
    QCOMPARE(lost.sim.path_proj, std::string("."));
    lost.sim.message_configure();
    QCOMPARE(lost.sim.msg_log_path, std::string("./SIM_LOG.txt"));
}

void test_tovubk_run::profile_cells_data()
{
    QTest::addColumn<int>("nx");
    QTest::addColumn<int>("nz");
    QTest::addColumn<QString>("cells");
    QTest::newRow("column") << 1 << 10 << "(1,1,1) (1,1,10) layer (1,1,0)";
    QTest::newRow("row") << 10 << 1 << "(1,1,1) (10,1,1) layer (0,1,1)";
    // In a section the row at half height is used, from the first cell to the middle one: 6 / 2 =
    // 3 and 10 / 2 = 5.
    QTest::newRow("section") << 10 << 6 << "(1,1,3) (5,1,3) layer (0,1,1)";
    // Integer halves round down, 3 / 2 = 1, so both profile cells fall on the same cell.
    QTest::newRow("narrow section") << 3 << 3 << "(1,1,1) (1,1,1) layer (0,1,1)";
}

void test_tovubk_run::profile_cells()
{
    QFETCH(int, nx);
    QFETCH(int, nz);
    QFETCH(QString, cells);
    tovubk::cell_ijk a, b, layer;
    // A static function that fills its last three arguments, so it needs no simulator object and
    // no grid.
    tovubk::status_profile_cells(nx, nz, a, b, layer);
    QCOMPARE(QString("(%1,%2,%3) (%4,%5,%6) layer (%7,%8,%9)")
                 .arg(a.i).arg(a.j).arg(a.k).arg(b.i).arg(b.j).arg(b.k).arg(layer.i).arg(layer.j).arg(layer.k),
             cells);
}

void test_tovubk_run::end_test_by_porosity_data()
{
    QTest::addColumn<int>("simtype");
    QTest::addColumn<int>("solids");
    QTest::addColumn<double>("porosity");
    QTest::addColumn<bool>("ends");
    QTest::newRow("batch, 0") << 0 << 1 << 0.0 << true;
    QTest::newRow("batch, 1") << 0 << 1 << 1.0 << true;
    QTest::newRow("batch, inside") << 0 << 1 << 0.4 << false;
    // Water alone, without a solid to lose: all pore, and rightly so.
    QTest::newRow("batch without solids, 1") << 0 << 0 << 1.0 << false;
    QTest::newRow("column, 1.2") << 2 << 1 << 1.2 << true;
    QTest::newRow("column without solids, 1") << 2 << 0 << 1.0 << true;
    // Under a water column neither limit of the porosity ends the run, whereas a batch cell with a
    // solid ends at both.
    QTest::newRow("water column, 0") << 1 << 1 << 0.0 << false;
    QTest::newRow("water column, 1") << 1 << 1 << 1.0 << false;
}

void test_tovubk_run::end_test_by_porosity()
{
    QFETCH(int, simtype);
    QFETCH(int, solids);
    QFETCH(double, porosity);
    QFETCH(bool, ends);
    quiet_sim q;
    tovubk &s = q.sim;
    s.OPT_SIMTYPE = simtype;
    // The end lies far beyond the current time, so the clock cannot be what ends the run.
    s.end_time = 1e12;
    s.time_step = 1.0;
    s.NX = 2;
    s.setup_cell_space();
    s.place_cell(s.allocate_one_cell(1, 1, 1))->sed.porosity = porosity;
    s.place_cell(s.allocate_one_cell(2, 1, 1))->sed.porosity = porosity;
    s.NSOLID = solids; // a count only: the end test reads no solid
    // The column is given height and water so that a dried-out column is not taken as the reason
    // to end.
    s.wcol = std::make_unique<pt_watercolumn_property>();
    s.wcol->height = s.wcol->volume_water = 5.0;
    QCOMPARE(s.check_end_simulation(), ends);
    // An end found by the test also asks for a last output, whatever the output interval says.
    QCOMPARE(s.force_output, ends);
    // Every offending cell is reported.
    QCOMPARE(QString::fromStdString(q.console()).count("\t##  POROSITY "), ends ? 2 : 0);
}

void test_tovubk_run::status_report_too_long()
{
    // Fifty kinetic reactions and nothing else: 66 lines for a table of 40.
    auto report = [](int step) {
        // Each call builds a new object, so nothing the first report leaves in its object can help
        // the later one.
        auto q = std::make_unique<quiet_sim>();
        tovubk &s = q->sim;
        // Reactions are counted from 1, so 50 of them need 51 entries, with entry 0 unused.
        s.rxn_kin.assign(51, pt_rxn{});
        s.NRXN_KIN = 50;
        s.step_count = step;
        q->stop_of([](tovubk &t) { t.output_status_one_grid(nullptr); });
        return q;
    };
    // At step 1 the report gives the size it would need and prints no reaction lines. At step 7
    // there is no such message, and the lines run through to reaction 50.
    const auto first = report(1);
    QVERIFY(first->printed("\t##  STAT LOG ARRAY DIMENSION [ 66 ] TOO SMALL\n"));
    QVERIFY(!first->printed(" RS "));
    const auto later = report(7);
    QVERIFY(!later->printed("TOO SMALL"));
    QVERIFY(later->printed(" RS 50. "));
}

void test_tovubk_run::dimension_of_each_model_data()
{
    QTest::addColumn<int>("simtype");
    QTest::addColumn<int>("dimension");
    QTest::newRow("batch cell") << int(simtype_batch) << 0;
    QTest::newRow("under a water column") << int(simtype_batch_wcol) << 0;
    QTest::newRow("column") << int(simtype_1d) << 1;
    QTest::newRow("2-D grid") << int(simtype_2d) << 2;
    QTest::newRow("3-D grid") << int(simtype_3d) << 3;
    // A number outside the known models gives dimension 0, the same as a batch cell, on either
    // side of the range.
    QTest::newRow("unknown above") << 5 << 0;
    QTest::newRow("unknown below") << -1 << 0;
}

// The list header and a data block name the same dimension.
void test_tovubk_run::dimension_of_each_model()
{
    QFETCH(int, simtype);
    QFETCH(int, dimension);
    QTemporaryDir dir;
    quiet_sim q;
    tovubk &s = q.sim;
    s.OPT_SIMTYPE = simtype;
    // Set by hand because no run is started here; both writers print this number at the start of
    // their first line.
    s.output_format = 20131104;
    s.list_path = (dir.path() + "/case.lout").toStdString();
    s.output_setup_header();
    std::ostringstream data;
    // The data block goes to a stream in memory, so its first line can be compared with that of
    // the list file without a data file.
    s.output_data_dout(data);
    const QString named = QStringLiteral("FORMAT 20131104 %1 D ").arg(dimension);
    QVERIFY(sim_fixture::file_text(QString::fromStdString(s.list_path)).startsWith(named));
    QVERIFY(QString::fromStdString(data.str()).startsWith(named));
}

TOVU_TEST_CORE_MAIN(test_tovubk_run)
#include "test_tovubk_run.moc"
