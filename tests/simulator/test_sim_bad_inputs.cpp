// Damaged and hostile inputs of the console program: each is refused with a message that
// names the keyword and the line, exit status 1, no hang, and no NaN or Inf in any file
// written; a value that turns non-finite during a run stops it before the data file.
#include "tovu_test.h"

#include "sim_fixture.h"
#include "simulator/sim_text.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using sim_fixture::quiet_sim;
using sim_fixture::replaced;
using sim_fixture::text;

namespace {

using edits = std::vector<std::pair<std::string, std::string>>;

// Writes case.sdb (and case.grd when the case has a grid) into a folder and runs the
// console program there with standard input left open, as a launcher or a pipe does.
struct console_run
{
    // Folder of one run, removed with everything in it when the object goes. The input files lie
    // at its top and the program's output in "out" below it.
    QTemporaryDir dir;
    // A member rather than a local of run(), so that a test can still ask for the exit code and
    // exit status once run() has returned.
    QProcess p;
    // Standard output up to the end of the run, or up to the kill when it timed out. Standard
    // error is not part of it.
    QString out;
    long long file_limit = -1; // RLIMIT_FSIZE of the run, bytes; -1 none
    long long data_limit = -1; // RLIMIT_DATA of the run, bytes; -1 none

    // The result says that the program ended within its time, not that it succeeded: a refused
    // input also gives true, and the caller looks at the exit code. An empty `sdb` or `grid`
    // writes no file, which leaves that path free for a folder, FIFO or link put there beforehand.
    bool run(const std::string &sdb, const std::string &grid = {},
             const QStringList &args = {"-ip", ".", "-i", "case", "-op", "out"})
    {
        // The stream is a temporary and closes at the end of the statement, so all bytes are in
        // the file before the program starts. Binary mode keeps NUL bytes and line feeds as they
        // are given.
        if (!sdb.empty())
            std::ofstream(QDir(dir.path()).filePath("case.sdb").toStdString(), std::ios::binary) << sdb;
        if (!grid.empty())
            std::ofstream(QDir(dir.path()).filePath("case.grd").toStdString(), std::ios::binary) << grid;
        // The relative names in the arguments, and so those in the expected messages
        // ("./case.sdb", "out/case.dout"), count from this folder.
        p.setWorkingDirectory(dir.path());
        if (file_limit >= 0 || data_limit >= 0) {
            // Copied into locals because the lambda takes them by value: it runs in the child,
            // between fork and exec, and needs nothing of this object there.
            const long long size = file_limit, data = data_limit;
            p.setChildProcessModifier([size, data] {
                if (size >= 0) {
                    // Soft and hard limit are the same, so the program cannot raise its soft limit
                    // again.
                    const rlimit l{static_cast<rlim_t>(size), static_cast<rlim_t>(size)};
                    setrlimit(RLIMIT_FSIZE, &l);
                    // A write past the limit raises SIGXFSZ, which by default kills the process.
                    // Ignored, the write fails with "File too large" instead, an error the program
                    // can report. The ignored state survives exec, so setting it here is enough.
                    signal(SIGXFSZ, SIG_IGN);
                }
                if (data >= 0) {
                    const rlimit l{static_cast<rlim_t>(data), static_cast<rlim_t>(data)};
                    // Set in the child alone, so the test process keeps its own limit; the limit
                    // carries over exec to the program.
                    setrlimit(RLIMIT_DATA, &l);
                }
            });
        }
        // QProcess connects standard input to a pipe. Nothing is written to it and it is not
        // closed, so a program that read from it would wait until the timeout below.
        p.start(QStringLiteral(TOVUBK_PROGRAM), args);
        // Sixty seconds, in milliseconds. The call also gives false for a program that could not
        // be started.
        const bool finished = p.waitForFinished(60000);
        if (!finished)
            p.kill();
        out = QString::fromLocal8Bit(p.readAllStandardOutput());
        return finished;
    }
    // True when a word of any file in the output folder reads as NaN or Inf.
    bool non_finite_written() const
    {
        // A refused run may have made no "out" folder; the list of names is then empty and the
        // answer is false.
        const QDir folder(dir.path() + "/out");
        for (const QString &name : folder.entryList(QDir::Files)) {
            QFile f(folder.filePath(name));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            // The check goes word by word over the whole file, whatever its layout, so it needs no
            // knowledge of the columns of the different output files.
            for (const std::string &w : sim_text::words(f.readAll().toStdString()))
                if (sim_text::non_finite(w))
                    return true;
        }
        return false;
    }
};

// The fixture names its grid file quartz_grid.grd, but console_run writes the grid as case.grd.
// Without this edit the simulator would look for a file that the folder does not hold.
std::string grid_sdb() { return replaced(text("quartz_grid.sdb"), {{"GRID2D quartz_grid.grd", "GRID2D case.grd"}}); }

} // namespace

// A slot ending in _data supplies the rows of the slot it is named after. The tests start the
// console program as a process of its own through console_run, apart from the last one, which
// drives the simulator inside the test process to change a cell between two outputs.
class test_sim_bad_inputs : public QObject
{
    Q_OBJECT

private slots:
    void refused_data();
    void refused();
    void output_failures_data();
    void output_failures();
    void model_beyond_memory_data();
    void model_beyond_memory();
    void prompt_never_waits();
    void non_finite_output_stops_the_run();
};

void test_sim_bad_inputs::refused_data()
{
    // The values used are "batch", "column", "wcol", "grid" and "not a file". With the last one no
    // text is edited: `from` then says which input is meant and `to` what is put in its place, as
    // run_on_no_file reads them.
    QTest::addColumn<QString>("fixture"); // quartz_batch, quartz_column, quartz_wcol or the grid case
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // The first line is compared together with the line feed after it, so it must be the whole
    // rest of the printed line and not just its start.
    QTest::addColumn<QString>("message"); // the run's stop, as printed; a second line, printed before it

    // Non-finite numbers: "inf", "nan" and decimal forms beyond the double range.
    QTest::newRow("SUBS time 1e400") << "batch"
                                     << "SUBS 1 TC"
                                     << "SUBS 1e400 TC"
                                     << "SUBS VALUE [ 1e400 ] IS NOT A FINITE NUMBER, LINE 121";
    QTest::newRow("log K nan") << "batch"
                               << "SP -4.0 0"
                               << "SP nan 0"
                               << "SP VALUE [ nan ] IS NOT A FINITE NUMBER, LINE 26";
    QTest::newRow("RATEKDPE nan") << "batch"
                                  << "RATEKDPE 1.0e-10"
                                  << "RATEKDPE nan"
                                  << "RATEKDPE VALUE [ nan ] IS NOT A FINITE NUMBER, LINE 29";
    // The word is quoted as typed, capital included. The keyword named is SP, since GR is a field
    // on an SP line and has no line of its own.
    QTest::newRow("grain radius -inf") << "batch"
                                       << "GR 0.01"
                                       << "GR -Inf"
                                       << "SP VALUE [ -Inf ] IS NOT A FINITE NUMBER, LINE 114";
    QTest::newRow("SYS_DTMAX 1e999") << "batch"
                                     << "  SYS_DTINIT    0.01\n"
                                     << "  SYS_DTINIT 0.01\n  SYS_DTMAX 1e999\n"
                                     << "SYS_DTMAX VALUE [ 1e999 ] IS NOT A FINITE NUMBER, LINE 8";
    // Finite words that overflow in the unit kept, and histories no step counter reaches.
    QTest::newRow("SUBS time 1e308 years") << "batch"
                                           << "SUBS 1 TC"
                                           << "SUBS 1e308 TC"
                                           << "SUBS TIME [ 1e+308 YRS ] IS NOT A FINITE NUMBER OF SECONDS, LINE 121";
    // 1e12 years in steps of at most 10 years need 1e12 / 10 = 1e11 steps, while a 32-bit signed
    // counter ends at 2147483647. The time itself is finite, so a check for infinity alone would
    // let it pass.
    QTest::newRow("SUBS time beyond the step counter")
        << "batch"
        << "SUBS 1 TC"
        << "SUBS 1e12 TC"
        << "SUBS TIME [ 1e+12 YRS ] NEEDS 1e+11 STEPS OF SYS_DTMAX 10 YRS, MORE THAN 2147483647, LINE 121";
    // 1e308 is still a finite double; the largest is about 1.8e308. The conversion to the kept
    // unit is what overflows, hence the "(inf)" in the message beside the word as typed.
    QTest::newRow("SYS_DTINIT 1e308 years")
        << "batch"
        << "  SYS_DTINIT    0.01\n"
        << "  SYS_DTINIT 1e308\n"
        << "SYS_DTINIT VALUE [ 1e308 ] IS NOT A FINITE NUMBER IN THE UNIT KEPT (inf), LINE 7";
    // The second number is held to 0 .. 1, and the range is what the message names, although 1e308
    // is also huge enough to overflow later.
    QTest::newRow("OPT_DIFF_COEF 1e308") << "batch"
                                         << "  SYS_DTINIT    0.01\n"
                                         << "  SYS_DTINIT    0.01\n  OPT_DIFF_COEF 1 1e308\n"
                                         << "OPT_DIFF_COEF VALUE [ 1e308 ] IS OUTSIDE 0 .. 1, LINE 8";
    // The option is read as a whole number, so the form of the word is refused before its size is
    // looked at.
    QTest::newRow("OPT_DIFF_COEF option 1e308") << "batch"
                                                << "  SYS_DTINIT    0.01\n"
                                                << "  SYS_DTINIT    0.01\n  OPT_DIFF_COEF 1e308\n"
                                                << "OPT_DIFF_COEF VALUE [ 1e308 ] IS NOT A WHOLE NUMBER, LINE 8";
    // Physical quantities outside their range.
    QTest::newRow("RATEKDPE -1") << "batch"
                                 << "RATEKDPE 1.0e-10"
                                 << "RATEKDPE -1"
                                 << "RATEKDPE VALUE [ -1 ] IS OUTSIDE 0 .. 1e+10, LINE 29";
    // The lower bound is open and the upper one closed: 0 is refused and 1 is allowed. MOLWT below
    // follows the same pattern with 100000 as its upper end.
    QTest::newRow("DMOLAR 1e308") << "batch"
                                  << "DMOLAR 0.0441"
                                  << "DMOLAR 1e308"
                                  << "DMOLAR VALUE [ 1e308 ] IS NOT ABOVE 0 AND AT MOST 1, LINE 53";
    QTest::newRow("solid MOLWT -1") << "batch"
                                    << "    DMOLAR 0.0441\n"
                                    << "    DMOLAR 0.0441\n    MOLWT -1\n"
                                    << "MOLWT VALUE [ -1 ] IS NOT ABOVE 0 AND AT MOST 100000, LINE 54";
    // The line feed belongs to the pattern: without it "SP 1.0 si" would also match the start of
    // "SP 1.0 sio2aq", the stoichiometry line that the next row edits.
    QTest::newRow("composition coefficient 1e308") << "batch"
                                                   << "SP 1.0 si\n"
                                                   << "SP 1e308 si\n"
                                                   << "SP VALUE [ 1e308 ] IS OUTSIDE 0 .. 1000, LINE 49";
    // An exact 0 is accepted, but a coefficient that is not 0 must have a size from 1e-06 to 1000.
    // 1e-308 is neither, though it is finite and positive.
    QTest::newRow("stoichiometry 1e-308")
        << "batch"
        << "SP 1.0 sio2aq"
        << "SP 1e-308 sio2aq"
        << "SP COEFFICIENT [ 1e-308 ] IS NEITHER 0 NOR OF A SIZE FROM 1e-06 TO 1000, LINE 21";
    QTest::newRow("SUBS DEPTH -1") << "batch"
                                   << "SUBS 1 TC 25 DEPTH 0"
                                   << "SUBS 1 TC 25 DEPTH -1"
                                   << "SUBS DEPTH [ -1 ] IS BELOW 0, LINE 121";
    QTest::newRow("SUBS TC 2000") << "batch"
                                  << "SUBS 1 TC 25"
                                  << "SUBS 1 TC 2000"
                                  << "SUBS TC [ 2000 ] IS ABOVE 1000 C, LINE 121";
    QTest::newRow("VF 2") << "batch"
                          << "VF 0.6"
                          << "VF 2"
                          << "SP VALUE [ 2 ] IS OUTSIDE 0 .. 1, LINE 114";
    QTest::newRow("volume fractions over 1") << "batch"
                                             << "VF 0.6 GR 0.01\n"
                                             << "VF 0.6 GR 0.01\n    SP quartz VF 0.5 GR 0.02\n"
                                             << "LITH [ sand ] VF ADD UP TO 1.1, ABOVE 1, LINE 116";
    QTest::newRow("grain radius -1") << "batch"
                                     << "GR 0.01"
                                     << "GR -1"
                                     << "SP VALUE [ -1 ] IS OUTSIDE 0 .. 1000, LINE 114";
    // Errors the reader once printed and ran on from.
    QTest::newRow("water list entry without its number")
        << "batch"
        << "ID 0 pure_water :"
        << "ID pure_water :"
        << "NAME DOES NOT NAME WATER : OF WATER_COMPOSITION_LIST, LINE 99";
    // The misspelt "quarz" is the point of the row: it must differ from the solid's name on the
    // list.
    QTest::newRow("lithology naming no solid") << "batch"
                                               << "SP quartz VF"
                                               << "SP quarz VF"
                                               << "SP SOLID [ quarz ] IS NOT ON THE SOLIDS LIST, LINE 114";
    QTest::newRow("unknown depth unit") << "batch"
                                        << "  TEMP_INIT 25\n"
                                        << "  TEMP_INIT 25\n  UNIT_BURIAL_DEPTH km\n"
                                        << "UNIT_BURIAL_DEPTH UNIT [ km ] IS NONE OF m, ft, LINE 119";
    QTest::newRow("unknown geotherm unit") << "batch"
                                           << "  TEMP_INIT 25\n"
                                           << "  TEMP_INIT 25\n  UNIT_BURIAL_GEOTHERM km\n"
                                           << "UNIT_BURIAL_GEOTHERM UNIT [ km ] IS NONE OF m, ft, LINE 119";
    QTest::newRow("unknown time unit") << "batch"
                                       << "  TEMP_INIT 25\n"
                                       << "  TEMP_INIT 25\n  TIMEUNIT CENTURIES\n"
                                       << "TIMEUNIT UNIT [ CENTURIES ] IS NONE OF MIN, HRS, DAYS, YRS, KYRS, MYRS, MY, "
                                          "MA, LINE 119";
    // The doubled word is right: the first UNIT is the keyword of the line, the second belongs to
    // the message, as in "TIMEUNIT UNIT [".
    QTest::newRow("unknown water-column unit") << "wcol"
                                               << "UNIT YRS"
                                               << "UNIT WEEKS"
                                               << "UNIT UNIT [ WEEKS ] IS NONE OF YRS, DAYS, HRS, MINS, LINE 135";
    // A value that turns non-finite during the run stops it before any file holds it.
    QTest::newRow("FLUX 1e308") << "column"
                                << "DEPTH 0 FLUX 1 "
                                << "DEPTH 0 FLUX 1e308 "
                                << "NON-FINITE VALUE IN OUTPUT, STATUS REPORT";
    // The value 1e9 would fit the range 1 .. 2147483647 of this option; the exponent form is what
    // gets refused. OUT_STEP -1 further down is a whole number and so gets as far as the range
    // check.
    QTest::newRow("OUT_STEP 1e9 as a whole option") << "batch"
                                                    << "  SYS_DTINIT    0.01\n"
                                                    << "  SYS_DTINIT    0.01\n  OUT_STEP 1e9\n"
                                                    << "OUT_STEP VALUE [ 1e9 ] IS NOT A WHOLE NUMBER, LINE 8";
    QTest::newRow("SUBS WATER 1e308") << "batch"
                                      << "SUBS 1 TC 25 DEPTH 0 WATER 1"
                                      << "SUBS 1 TC 25 DEPTH 0 WATER 1e308"
                                      << "BURIAL HISTORY : WATER INDEX OUT OF RANGE, LINE 121";
    // The coefficient is a finite number, so the check that stops "nan" on this same line passes
    // it and the bound of 1e+08 either way has to catch it.
    QTest::newRow("log K coefficient 1e308") << "batch"
                                             << "SP -4.0 0"
                                             << "SP 1e308 0"
                                             << "SP VALUE [ 1e308 ] IS OUTSIDE -1e+08 .. 1e+08, LINE 26";
    // Counts and settings out of their range.
    QTest::newRow("OUT_STEP -1") << "batch"
                                 << "  SYS_DTINIT    0.01\n"
                                 << "  SYS_DTINIT    0.01\n  OUT_STEP -1\n"
                                 << "OUT_STEP VALUE [ -1 ] IS OUTSIDE 1 .. 2147483647, LINE 8";
    // Zero itself is refused: the bound is "above 0", not "at least 0".
    QTest::newRow("SYS_DTINIT 0") << "batch"
                                  << "SYS_DTINIT    0.01"
                                  << "SYS_DTINIT 0"
                                  << "SYS_DTINIT VALUE [ 0 ] IS NOT ABOVE 0, LINE 7";
    // The word is a valid C hexadecimal float, 2^-10 or about 0.00098, which the standard strtod
    // would accept. The reader takes decimal notation only.
    QTest::newRow("SYS_DTINIT in hexadecimal") << "batch"
                                               << "SYS_DTINIT    0.01"
                                               << "SYS_DTINIT 0x1p-10"
                                               << "SYS_DTINIT VALUE [ 0x1p-10 ] IS NOT A DECIMAL NUMBER, LINE 7";
    // "<NUL>" becomes one zero byte in refused(). The program shows that byte as a blank, which is
    // why two blanks stand before the closing bracket of the quoted line: one for the byte and one
    // of the message itself.
    QTest::newRow("NUL byte after SYS_DTMAX") << "batch"
                                              << "  SYS_DTINIT    0.01\n"
                                              << "  SYS_DTINIT    0.01\n  SYS_DTMAX 0.001<NUL>\n"
                                              << "NUL BYTES IN LINE 8 : NOT A TEXT FILE\n"
                                                 "\t##  LINE 8 [   SYS_DTMAX 0.001  ] : NUL BYTES, NOT A TEXT FILE.";
    QTest::newRow("NRXN 1e9") << "batch"
                              << "  NRXN 1\n  ID quartz"
                              << "  NRXN 1e9\n  ID quartz"
                              << "NRXN COUNT OUT OF RANGE, LINE 10";
    QTest::newRow("NCELLS -1") << "batch"
                               << "NCELLS 1"
                               << "NCELLS -1"
                               << "LITH NCELLS [ -1 ] IS NOT A WHOLE NUMBER IN 0 .. 100000, LINE 108";
    QTest::newRow("OPT_SIMTYPE 99") << "batch"
                                    << "OPT_SIMTYPE   0"
                                    << "OPT_SIMTYPE 99"
                                    << "OPT_SIMTYPE MODEL TYPE [ 99 ] IS NONE OF 0 .. 4, LINE 5";
    // The bound depends on another setting: the message ties "> 0" to OPT_T 0.
    QTest::newRow("TEMP_INIT -5") << "batch"
                                  << "TEMP_INIT 25"
                                  << "TEMP_INIT -5"
                                  << "TEMP_INIT [ -5 ] MUST BE > 0 WITH OPT_T 0, LINE 118";
    // Sections whose lines do not agree with their counts or names.
    QTest::newRow("NSP 100000 with 2 SUBS") << "batch"
                                            << "  NSP 2\n  SUBS 0"
                                            << "  NSP 100000\n  SUBS 0"
                                            << "DATA_SUBS : FEWER SUBS LINES THAN NSP 100000, LINE 119";
    QTest::newRow("history cut short") << "batch"
                                       << "  SUBS 1 TC 25 DEPTH 0 WATER 1 :\nSECTION_END DATA_SUBS\n"
                                       << "  SUBS 1 TC 25 DEP"
                                       << "DATA_SUBS : FEWER SUBS LINES THAN NSP 2, LINE 119";
    // The block's name is changed while the list keeps "sand", so the list and its blocks no
    // longer agree. The message gives the name the list asks for, not the one found.
    QTest::newRow("lithology block of another name") << "batch"
                                                     << "NAME sand\n  TYPE"
                                                     << "NAME nosuch\n  TYPE"
                                                     << "NAME DOES NOT NAME LITHOLOGY sand OF LITHOLOGY_LIST, LINE 111";
    // Compositions that cannot be, in a kinetic column and a batch cell.
    QTest::newRow("solvent of no hydrogen in a column") << "column"
                                                        << "SP 2 h\n"
                                                        << "SP 0 h\n"
                                                        << "SP VALUE [ 0 ] LEAVES THE SOLVENT h2o WITHOUT h, LINE 68";
    // A composition count obeys the same range, 0 .. 1000, as the coefficient 1e308 above, here
    // broken at its lower end.
    QTest::newRow("negative count") << "batch"
                                    << "SP 1 si\n"
                                    << "SP -1 si\n"
                                    << "SP VALUE [ -1 ] IS OUTSIDE 0 .. 1000, LINE 62";
    // Grid files.
    QTest::newRow("grid x decreasing") << "grid"
                                       << "6 0 2 0.6 0.02 1"
                                       << "2 0 2 0.6 0.02 1"
                                       << "GRID FILE : LINE 13 : NODE (3, 1, 1) X 2 NOT ABOVE THE X 3 BEFORE IT";
    QTest::newRow("grid z not increasing") << "grid"
                                           << "0 4 1 0.5"
                                           << "0 2 1 0.5"
                                           << "GRID FILE : LINE 19 : NODE (1, 1, 3) Z 2 NOT ABOVE THE Z 2 BEFORE IT";
    QTest::newRow("grid value nan") << "grid"
                                    << "9 0 2 0.6"
                                    << "9 0 2 nan"
                                    << "GRID FILE : LINE 14 : VALUE [ nan ] IS NOT A FINITE NUMBER";
    // Two counts give a grid of one node in the middle direction: 250000 x 1 x 2 = 500000 lines
    // needed. The comparison with the 14 lines left in the file comes at the counts line, before
    // node lines are read.
    QTest::newRow("grid counts beyond its lines") << "grid"
                                                  << "COORDINATES 4 3"
                                                  << "COORDINATES 250000 2"
                                                  << "GRID FILE DATA BLOCK INCOMPLETE\n"
                                                     "\t##  GRID FILE [ case.grd ] : COORDINATES 250000 1 2 NEED "
                                                     "500000 NODE LINES, THE FILE HOLDS 14 MORE LINES.";
    QTest::newRow("grid line of NUL bytes") << "grid"
                                            << "invented grid of quartz_grid.sdb"
                                            << "<NULS>"
                                            << "GRID FILE : NUL BYTES IN LINE 1 : NOT A TEXT FILE";
    // The blank shown for the zero byte stands beside the one that was there already, so the
    // quoted line has two blanks after 0.6.
    QTest::newRow("grid value with a NUL byte") << "grid"
                                                << "9 0 2 0.6"
                                                << "9 0 2 0.6<NUL>"
                                                << "GRID FILE : NUL BYTES IN LINE 14 : NOT A TEXT FILE\n"
                                                   "\t##  GRID FILE [ case.grd ] : LINE 14 [ 9 0 2 0.6  0.02 1 ] : NUL "
                                                   "BYTES, NOT A TEXT FILE.";
    // Inputs that are no files: refused at once, before anything opens them (a FIFO would
    // wait for a writer, a directory throws at its first read).
    QTest::newRow("sdb a directory") << "not a file"
                                     << "sdb"
                                     << "directory"
                                     << "SDB INPUT FILE [ ./case.sdb ] IS A DIRECTORY, NOT A FILE";
    QTest::newRow("sdb a FIFO") << "not a file"
                                << "sdb"
                                << "fifo"
                                << "SDB INPUT FILE [ ./case.sdb ] IS A FIFO, NOT A FILE";
    // The device is named directly with "-in" and no file is made, so the message has the bare
    // path without the "./" of the other sdb rows.
    QTest::newRow("sdb a device") << "not a file"
                                  << "sdb"
                                  << "device"
                                  << "SDB INPUT FILE [ /dev/zero ] IS A DEVICE, NOT A FILE";
    QTest::newRow("grid file a directory") << "not a file"
                                           << "grid"
                                           << "directory"
                                           << "GRID FILE [ case.grd ] IS A DIRECTORY, NOT A FILE";
    QTest::newRow("grid file a FIFO") << "not a file"
                                      << "grid"
                                      << "fifo"
                                      << "GRID FILE [ case.grd ] IS A FIFO, NOT A FILE";
    // Here the sdb file itself is sound and its GRID2D line names the device.
    QTest::newRow("grid file a device") << "not a file"
                                        << "grid"
                                        << "device"
                                        << "GRID FILE [ /dev/zero ] IS A DEVICE, NOT A FILE";
    // A link that leads back to itself is there: named as a loop, never as missing.
    QTest::newRow("sdb a loop of links") << "not a file"
                                         << "sdb"
                                         << "loop"
                                         << "SDB INPUT FILE [ ./case.sdb ] IS A LOOP OF SYMBOLIC LINKS, NOT A FILE : "
                                            "Too many levels of symbolic links";
    QTest::newRow("grid file a loop of links") << "not a file"
                                               << "grid"
                                               << "loop"
                                               << "GRID FILE [ case.grd ] IS A LOOP OF SYMBOLIC LINKS, NOT A FILE : "
                                                  "Too many levels of symbolic links";
    // The same loop as in the row above, reached by another way: the grid name comes from the "-g"
    // argument and not from a GRID2D line.
    QTest::newRow("column's grid file a loop of links")
        << "not a file"
        << "column grid"
        << "loop"
        << "GRID FILE [ case.grd ] IS A LOOP OF SYMBOLIC LINKS, NOT A FILE : Too many levels of symbolic links";
}

// Makes the input `which` ("sdb", "grid", or "column grid": a column's "-g" file) of a
// run what `kind` says and runs it.
bool run_on_no_file(console_run &r, const QString &which, const QString &kind)
{
    // "grid" and "column grid" both put the obstacle at case.grd; they differ in how the program
    // is told of it.
    const QString name = which == "sdb" ? "case.sdb" : "case.grd";
    const QString path = QDir(r.dir.path()).filePath(name);
    // The return value false stands for a failed set-up as well as for a run that did not end.
    // "device" makes nothing here, since /dev/zero is there already.
    if (kind == "directory" && !QDir().mkdir(path))
        return false;
    if (kind == "fifo" && mkfifo(path.toLocal8Bit().constData(), 0600) != 0)
        return false;
    // The link's target is its own name, looked up in the folder the link lies in, so following it
    // leads back to the link without end.
    if (kind == "loop" && symlink(name.toLocal8Bit().constData(), path.toLocal8Bit().constData()) != 0)
        return false;
    // The sdb text stays empty so that run() does not write to case.sdb: opening a FIFO there for
    // writing would block the test itself, as it has no reader.
    if (which == "sdb")
        return kind == "device" ? r.run({}, {}, {"-in", "/dev/zero", "-op", "out"}) : r.run({});
    // A sound column is written as case.sdb, while the grid text stays empty to leave the folder,
    // FIFO or link at case.grd untouched.
    if (which == "column grid")
        return r.run(text("quartz_column.sdb"), {}, {"-ip", ".", "-i", "case", "-op", "out", "-g", "case.grd"});
    const std::string grid = kind == "device" ? "GRID2D /dev/zero" : "GRID2D case.grd";
    return r.run(replaced(text("quartz_grid.sdb"), {{"GRID2D quartz_grid.grd", grid}}));
}

// One body serves all rows: put the zero bytes in, make the edit, run, then check the stop line,
// the exit and what was written.
void test_sim_bad_inputs::refused()
{
    QFETCH(QString, fixture);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    console_run r;
    // The rows spell zero bytes as "<NUL>" and "<NULS>" because a string literal turned into a
    // QString ends at its first zero byte. The two marks cannot be mistaken for each other: the
    // closing bracket follows the L in one and the S in the other.
    std::string bytes = to.toStdString();
    if (const std::size_t nul = bytes.find("<NUL>"); nul != std::string::npos)
        bytes.replace(nul, 5, std::string(1, '\0'));
    if (const std::size_t nul = bytes.find("<NULS>"); nul != std::string::npos)
        bytes.replace(nul, 6, std::string(3000, '\0'));
    const edits change = {{from.toStdString(), bytes}};
    bool finished = false;
    if (fixture == "batch") {
        const std::string sdb = replaced(text("quartz_batch.sdb"), change);
        // With an empty text run() would write no case.sdb, and the program would stop for a
        // reason other than the one under test.
        QVERIFY(!sdb.empty());
        finished = r.run(sdb);
    } else if (fixture == "wcol") {
        const std::string sdb = replaced(text("quartz_wcol.sdb"), change);
        QVERIFY(!sdb.empty());
        finished = r.run(sdb);
    } else if (fixture == "column") {
        const std::string sdb = replaced(text("quartz_column.sdb"), change);
        QVERIFY(!sdb.empty());
        finished = r.run(sdb);
    } else if (fixture == "grid") {
        const std::string grid = replaced(text("quartz_grid.grd"), change);
        QVERIFY(!grid.empty());
        // The damage is in the grid file, so the sdb goes in with nothing changed but the name of
        // its grid.
        finished = r.run(grid_sdb(), grid);
    } else {
        finished = run_on_no_file(r, from, to);
    }
    // Checked first, because after a timeout the output is cut short and the later checks would
    // fail with a misleading message.
    QVERIFY2(finished, "the run did not end");
    const QStringList lines = message.split('\n');
    QVERIFY2(r.out.contains("  ##  ERROR STATUS : " + lines[0] + "\n"), qPrintable(r.out.right(2000)));
    // The second line is looked for anywhere in the output; its place before the stop is not
    // checked.
    if (lines.size() > 1)
        QVERIFY2(r.out.contains(lines[1] + "\n"), qPrintable(r.out.right(2000)));
    // A program killed by a signal reports a crash here, and its exit code would then mean
    // nothing. This has to hold before the code is compared.
    QCOMPARE(r.p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(r.p.exitCode(), 1);
    QVERIFY(!r.non_finite_written());
    // Input is refused before any output is written; only a value met in the run comes later.
    const bool in_the_run = QByteArray(QTest::currentDataTag()) == "FLUX 1e308";
    // The program makes the "out" folder itself, so its absence shows that the stop came before
    // the output was begun. The exception goes by the row's tag: renaming "FLUX 1e308", or adding
    // another row that fails during the run, needs a change here too.
    QCOMPARE(QDir(r.dir.path() + "/out").exists(), in_the_run);
}

// A row plants one obstacle in the output folder, or sets a limit, while the input stays sound.
// The system's reason is part of the expected text, so the stop must pass it on and not merely say
// that writing failed.
void test_sim_bad_inputs::output_failures_data()
{
    QTest::addColumn<QString>("file");    // the output file that fails, in out/
    // "full": a link to /dev/full; "fifo"; "copy-folder": a folder named as the file's copy; "limit": a
    // file-size limit
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("message");
    QTest::newRow("data file on a full disk") << "case.dout"
                                              << "full"
                                              << "OUTPUT FILE [ out/case.dout ] CANNOT BE WRITTEN : No space left on "
                                                 "device";
    QTest::newRow("list file on a full disk") << "case.lout"
                                              << "full"
                                              << "OUTPUT FILE [ out/case.lout ] CANNOT BE WRITTEN : No space left on "
                                                 "device";
    QTest::newRow("snapshot on a full disk") << "case.sout"
                                             << "full"
                                             << "OUTPUT FILE [ out/case.sout ] CANNOT BE WRITTEN : No space left on "
                                                "device";
    QTest::newRow("status file on a full disk")
        << "case-stat.txt"
        << "full"
        << "OUTPUT FILE [ out/case-stat.txt ] CANNOT BE WRITTEN : No space left "
           "on device";
    // "No such device or address" is what a non-blocking open for writing gives on a FIFO without
    // a reader. A blocking open would wait there and end in the timeout.
    QTest::newRow("data file a FIFO") << "case.dout"
                                      << "fifo"
                                      << "OUTPUT FILE [ out/case.dout ] CANNOT BE OPENED : No such device or address";
    // The list header is written beside its file and renamed over it: the copy is named.
    QTest::newRow("a folder where the list file's copy goes")
        << "case.lout"
        << "copy-folder"
        << "OUTPUT FILE [ out/case.lout ] CANNOT BE OPENED : ITS COPY [ out/case.lout.writing ] CANNOT BE MADE : Is a "
           "directory";
    // Which output file reaches 64 kB first is left open, so no file is given and the message
    // starts in the middle of the printed line.
    QTest::newRow("writes failing at 64 kB") << ""
                                             << "limit"
                                             << " CANNOT BE WRITTEN : File too large";
}

void test_sim_bad_inputs::output_failures()
{
    // A file that cannot be written stops the run, naming it and the reason, exit 1, and
    // the data file keeps whole blocks only, each with its list line.
    QFETCH(QString, file);
    QFETCH(QString, failure);
    QFETCH(QString, message);
    console_run r;
    const QString out = r.dir.path() + "/out";
    // Unlike in refused(), the folder exists before the run, since the obstacle must be in place
    // when the program opens its files.
    QVERIFY(QDir().mkpath(out));
    // Opening the link succeeds and the writes fail for want of space, so the error turns up at a
    // write or flush and not at the open.
    if (failure == "full")
        QVERIFY(QFile::link("/dev/full", out + "/" + file));
    else if (failure == "fifo")
        QCOMPARE(mkfifo((out + "/" + file).toLocal8Bit().constData(), 0600), 0);
    else if (failure == "copy-folder")
        QVERIFY(QDir().mkdir(out + "/" + file + ".writing"));
    else
        r.file_limit = 64 * 1024;
    // The quartz column with an output at every one of its 2000 steps.
    const std::string sdb =
        replaced(text("quartz_column.sdb"),
                 {{"  SYS_DTINIT    0.01\n", "  SYS_DTINIT    0.01\n  OUT_STEP 1\n  SYS_DTMAX 0.0005\n"}});
    QVERIFY2(r.run(sdb), "the run did not end");
    // The free stretch before the message lets the limit row pass without a file name. The message
    // is escaped because its brackets and dots would otherwise act as pattern signs. The closing
    // line must follow at once, so nothing may come after the reason.
    QVERIFY2(r.out.contains(QRegularExpression("  ##  ERROR STATUS : [^\n]*" + QRegularExpression::escape(message)
                                               + "\n      TERMINATING SESSION.  ##\n")),
             qPrintable(r.out.right(1500)));
    QVERIFY(!r.out.contains("END OF SIMULATION REACHED"));
    QCOMPARE(r.p.exitCode(), 1);
    // The data file is the FIFO in this row: opening it for reading below would wait for a writer
    // that does not come.
    if (failure == "fifo")
        return;
    // A case.dout linked to /dev/full must not be read either, as that device yields zero bytes
    // without end; the condition below leaves that row out by its file name.
    QFile dout(out + "/case.dout"), lout(out + "/case.lout");
    // A list that failed at its header leaves no data file.
    if (failure == "limit" || (file != "case.dout" && dout.exists())) {
        QVERIFY(dout.open(QIODevice::ReadOnly));
        const QByteArray data = dout.readAll();
        // An empty file is allowed, for a failure before the first block. Otherwise the last byte
        // must be a line feed, which a line cut in its middle would not have.
        QVERIFY(data.isEmpty() || data.endsWith('\n'));
        // Blocks are counted by the line feed before their heading; a heading at the very start of
        // the file has none and is added by hand.
        const int blocks = static_cast<int>(data.count("\nSEGMENT ")) + (data.startsWith("SEGMENT ") ? 1 : 0);
        const int cells = static_cast<int>(data.count("\n ")); // cell lines begin with a blank
        // The column has 5 cells, so 3 whole blocks give 15 cell lines. If the third were cut
        // after 2 of its lines there would be 12, and the comparison fails.
        QCOMPARE(cells, 5 * blocks);
        // A block and its line in the list belong together, so their numbers must agree even after
        // the failure. This is left out when the list is the file that fails, since it then points
        // to the full device or was not made.
        if (lout.open(QIODevice::ReadOnly) && file != "case.lout")
            QCOMPARE(static_cast<int>(lout.readAll().count("\nSEGMENT ")), blocks);
        // At least two blocks show that the limit struck in the middle of a run that was writing
        // normally, not at its first output.
        if (failure == "limit")
            QVERIFY2(blocks >= 2 && data.size() <= 64 * 1024, qPrintable(QString::number(blocks)));
    }
}

namespace {

// A field of this process's status in kB ("VmData"), in bytes; 0 when absent.
long long own_status_bytes(const char *key)
{
    // Linux only: the kernel produces this text at the moment of reading, so the value is that of
    // the test process just then.
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // A line looks like "VmData:   2048 kB". The colon is compared too, so a longer name with the
    // same start does not match. Past the name and the colon the first word is 2048, and 2048 x
    // 1024 gives 2097152 bytes.
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(QByteArray(key) + ':'))
            return line.mid(static_cast<qsizetype>(std::strlen(key)) + 1).trimmed().split(' ').value(0).toLongLong()
                   * 1024;
    return 0;
}

} // namespace

void test_sim_bad_inputs::model_beyond_memory_data()
{
    // COORDINATES counts nodes and the messages count cells, one fewer in a direction: 101 and 71
    // nodes give 100 x 1 x 70 cells, as two counts mean one cell in the middle direction. A dense
    // matrix over those 7000 cells takes 7000 x 7000 x 8 bytes = 392 MB; over 99^3 = 970299 cells
    // it takes about 7.5 TB.
    QTest::addColumn<QString>("coordinates");
    QTest::addColumn<long long>("headroom"); // data the run may take beyond what this process holds; -1 no limit
    QTest::addColumn<QString>("message");
    // 99^3 cells: its dense pressure matrix alone takes terabytes, beyond any machine.
    QTest::newRow("100 x 100 x 100 nodes") << "COORDINATES 100 100 100" << -1LL << "MODEL OF 99 x 99 x 99 CELLS NEEDS ";
    // 100 x 70 cells take some 400 MB: beyond a data limit of 64 MB over what the run holds.
    QTest::newRow("a grid beyond the data limit")
        << "COORDINATES 101 71" << 64LL * 1024 * 1024 << "MODEL OF 100 x 1 x 70 CELLS NEEDS ";
}

void test_sim_bad_inputs::model_beyond_memory()
{
    // Refused at the node counts, before anything is allocated or a node line read (the
    // grid file holds too few for either), naming what the model needs and what it may take.
    QFETCH(QString, coordinates);
    QFETCH(long long, headroom);
    QFETCH(QString, message);
    console_run r;
    if (headroom >= 0) // the run starts as a copy of this process: what it holds stays below
        r.data_limit = own_status_bytes("VmData") + headroom;
    // Only the counts change; the node lines of the small grid stay. A program that went on to the
    // lines would stop with the complaint about an incomplete data block instead.
    const std::string grid = replaced(text("quartz_grid.grd"), {{"COORDINATES 4 3", coordinates.toStdString()}});
    QVERIFY(!grid.empty());
    QVERIFY2(r.run(grid_sdb(), grid), "the run did not end");
    // The expected text ends before the number of megabytes, so a change in the storage of a cell
    // does not break the test.
    QVERIFY2(r.out.contains("  ##  ERROR STATUS : " + message), qPrintable(r.out.right(1500)));
    // With a data limit the message must name that limit as what is left; without one just the
    // part before the comma and the blank after it is pinned.
    QVERIFY(r.out.contains(headroom >= 0 ? " MB OF STORAGE, THE DATA LIMIT LEAVES " : " MB OF STORAGE, "));
    QCOMPARE(r.p.exitCode(), 1);
}

void test_sim_bad_inputs::prompt_never_waits()
{
    // A grid file naming more data sets than it has asks to go on; standard input is a pipe
    // that stays open, so the prompt counts as answered and the run goes on until it ends,
    // writing no NaN.
    console_run r;
    // The count says 5 while the file still has its 4 data sets, a mismatch the program asks about
    // instead of refusing.
    const std::string grid = replaced(text("quartz_grid.grd"), {{"NSP 4", "NSP 5"}});
    QVERIFY(!grid.empty());
    QVERIFY2(r.run(grid_sdb(), grid), "the run waited at its prompt");
    // The line feed straight after the prompt is part of the check: the output moves on although
    // no answer was sent. The start of the output is shown on failure, because the grid is read
    // early in the run.
    QVERIFY2(
        r.out.contains("ERR MISMATCH Grid variable count NSP 5 and actual count 4\n >  Enter <CR> to continue: \n"),
        qPrintable(r.out.left(3000)));
    QVERIFY(!r.non_finite_written());
}

// Works on a simulator in this process, because no input file can set a cell's value to NaN
// halfway through. Here stop_of gives the message of the stop, or an empty string when the output
// went through.
void test_sim_bad_inputs::non_finite_output_stops_the_run()
{
    // A porosity that turned NaN during a run: the block is refused before a byte of it
    // is written, and the message names the cell and the value.
    quiet_sim q;
    QCOMPARE(q.set_up(text("quartz_batch.sdb")), std::string());
    // The first output is the control: with the cell as set up it goes through, so the refusals
    // below come from the one value changed before them.
    std::ostringstream whole;
    QCOMPARE(q.stop_of([&](tovubk &s) { s.output_data_dout(whole); }), std::string());
    QVERIFY(whole.str().find("nan") == std::string::npos);

    // Set directly in the cell, past the checks of the reader, to stand for a value that went bad
    // during the calculation.
    q.sim.cell_at(1, 1, 1)->sed.porosity = std::nan("");
    std::ostringstream data;
    QCOMPARE(q.stop_of([&](tovubk &s) { s.output_data_dout(data); }),
             std::string("NON-FINITE VALUE IN OUTPUT, CELL (1, 1, 1) VALUE 9"));
    // A stream with nothing in it shows that the values are checked before the block is begun. A
    // check made while writing would leave the values before the ninth behind.
    QVERIFY(data.str().empty());
    // The sign of a NaN carries no meaning and the C library may print it, so both spellings are
    // accepted.
    QVERIFY(q.printed("\t##  OUTPUT 0 : CELL (1, 1, 1) VALUE 9 IS nan.\n")
            || q.printed("\t##  OUTPUT 0 : CELL (1, 1, 1) VALUE 9 IS -nan.\n"));

    // Porosity is put back first, so that the permeability is the only bad value left and infinity
    // is tested apart from NaN.
    q.sim.cell_at(1, 1, 1)->sed.porosity = 0.4;
    q.sim.cell_at(1, 1, 1)->sed.permeability = INFINITY;
    std::ostringstream again;
    // Just the start is compared here; the number under which permeability is written is left
    // open.
    QVERIFY(q.stop_of([&](tovubk &s) { s.output_data_dout(again); }).starts_with("NON-FINITE VALUE IN OUTPUT"));
    QVERIFY(again.str().empty());
}

// The test class is declared in this .cpp, so the moc output included after this line has to come
// below the class; it holds the code that lets the test runner find the slots.
TOVU_TEST_CORE_MAIN(test_sim_bad_inputs)
#include "test_sim_bad_inputs.moc"
