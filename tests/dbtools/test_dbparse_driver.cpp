// The Data Parser dialog: defaults, the three importer kinds, failures of readers and
// writers, the follow-up actions and the stored rows.
#include "tovu_test.h"

#include "importers/dbEQ36v96_read.h"
#include "importers/db_prompt.h"
#include "dbtools/dbevaluate.h"
#include "dbtools/dbparse_driver.h"
#include "dbtools_fixture.h"
#include "dialog_gates_script.h"
#include "widget_support.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTextEdit>

#include <csignal>

#include <sys/resource.h>

using namespace dbtools_fixture;

namespace {
// TOVU_TEST_DATA_DIR is joined to the rest of the path by literal concatenation, so the build must
// define it as a string literal. Tests that need a damaged source write an altered copy to a
// temporary folder and leave these three as they are.
const QString mini_d0 = QStringLiteral(TOVU_TEST_DATA_DIR "/importers/mini.d0");
const QString mini_phreeqc = QStringLiteral(TOVU_TEST_DATA_DIR "/importers/mini_phreeqc.dat");
const QString mini_slop16 = QStringLiteral(TOVU_TEST_DATA_DIR "/importers/mini_slop16.dat");

// Drives one dialog: picks a type, a source and a target through the scripted file
// dialogs, and parses.
struct parser
{
    // Declared before dlg, so the script exists before the dialog is built and outlives it.
    dialog_gates_script gates;
    dbparse_driver dlg{nullptr};

    // Widgets are found by object name; renaming one in the dialog means changing the string here
    // too.
    QPushButton *button(const char *name) { return child<QPushButton>(&dlg, name); }
    QRadioButton *radio(const char *name) { return child<QRadioButton>(&dlg, name); }
    QComboBox *types() { return child<QComboBox>(&dlg, "comboBox_DBTypes"); }
    QStackedWidget *stack() { return child<QStackedWidget>(&dlg, "stackedWidget"); }

    // Sets the type first, because source and target are kept per type. Each answer is queued
    // before its click, since click() runs the handler before it returns. A click with nothing
    // queued counts as a cancelled file dialog, which picked_target_counts_until_retyped uses.
    void choose(int position, const QString &source, const QString &target)
    {
        types()->setCurrentIndex(position);
        gates.openAnswers << source;
        button("pushButton_Source")->click();
        gates.saveAnswers << target;
        button("pushButton_Target")->click();
    }
    // click() does nothing on a disabled button. If choose() leaves Parse off, nothing is parsed
    // here and only the caller's checks of the pane show it.
    void parse(int position, const QString &source, const QString &target)
    {
        choose(position, source, target);
        button("pushButton_Parse")->click();
    }
    // Returns a snapshot: lines added by a later click are not in it, so tests call this again
    // after each action.
    QStringList pane() const { return dlg.messages(); }
    // The follow-up controls a parse may turn on.
    bool followUpsOff()
    {
        return !radio("radioButton_dbParser")->isEnabled() && !button("pushButton_evaluateRedox")->isEnabled()
               && !button("pushButton_solutesDB")->isEnabled();
    }
};
} // namespace

// Qt Test runs the slots in the order of their declaration, and a slot named X_data fills the
// table for X before X runs once per row.
class test_dbparse_driver : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first test. The installed prompt answers yes to overwrite questions; a
    // test that needs another answer installs its own and puts this one back.
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
        db_prompt::install(&yes);
    }
    // Called before each test function and again before each data row. A test that writes settings
    // of its own therefore does so after this call and before it builds its dialog.
    void init() { startup_settings(); }

    void defaults_report_missing_files_and_keep_parse_off();
    void eq36_parse_reports_counts_and_enables_follow_ups();
    void reader_failure_reports_its_code_data();
    void reader_failure_reports_its_code();
    void writer_that_wrote_nothing_is_not_success_data();
    void writer_that_wrote_nothing_is_not_success();
    void phreeqc_and_slop16_write_their_layouts_data();
    void phreeqc_and_slop16_write_their_layouts();
    void follow_ups_refused_without_a_successful_eq36_parse();
    void solutes_button_builds_the_reference_database();
    void read_database_and_redox_page();
    void rows_are_stored_and_bounds_checked();
    void picked_target_counts_until_retyped();
    void position_without_importer_is_reported();

private:
    // Lives as long as the test object, because the prompt is installed by pointer. Nothing here
    // resets its asked count, so a test that raises a question must not be moved ahead of the one
    // that expects 0.
    db_prompt_headless yes{true};
};

// Looks at a freshly built dialog: nothing has been chosen or clicked, so text and button states
// come from the constructor and the startup settings.
void test_dbparse_driver::defaults_report_missing_files_and_keep_parse_off()
{
    parser p;
    const QStringList pane = p.pane();
    QVERIFY(pane.contains(QStringLiteral(" > Source data file not found")));
    QVERIFY(pane.contains(QStringLiteral(" > Target data file not found")));
    QVERIFY(!p.button("pushButton_Parse")->isEnabled());
    // Reading is offered even without a target file; a load that fails is reported in the pane
    // instead.
    QVERIFY(p.button("pushButton_readDB")->isEnabled());
    QVERIFY(!p.button("pushButton_evaluateOrgCmpd")->isEnabled());
    QVERIFY(p.followUpsOff());
    QVERIFY(!p.radio("radioButton_dbSaved")->isEnabled());
    QCOMPARE(p.button("pushButton_solutesDB")->text(), QStringLiteral("Setup Solutes DB"));
    // The four EQ3/6 types of the settings, then the parser's own two kinds.
    QCOMPARE(p.types()->count(), 6);
    // These positions are the numbers the other tests pass to choose() and parse(): 0 to 3 are
    // EQ3/6 types, 4 is PHREEQC and 5 is SLOP16.
    QCOMPARE(p.types()->itemText(2), global().dbtypes_list().at(2));
    QCOMPARE(p.types()->itemText(4), dbparse_driver::label_phreeqc());
    QCOMPARE(p.types()->itemText(5), dbparse_driver::label_slop16());
    // With no path stored for the type, the field shows this text in place of a path.
    QCOMPARE(child<QLineEdit>(&p.dlg, "lineEdit_Source")->text(), QStringLiteral("source database file not set"));
}

// Parses in two steps, so that the Parse button can be checked between choosing the files and
// clicking, then compares the pane with counts from a second, separate read of the same file.
void test_dbparse_driver::eq36_parse_reports_counts_and_enables_follow_ups()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("mini.db"));
    parser p;
    p.choose(0, mini_d0, target);
    QVERIFY(p.button("pushButton_Parse")->isEnabled());
    p.button("pushButton_Parse")->click();

    const QStringList pane = p.pane();
    // Takes the last such line, so the checks below look at this parse and not at messages from
    // building the dialog or choosing files.
    const qsizetype start = pane.lastIndexOf(QStringLiteral(">> Parsing selected data file"));
    QVERIFY(start >= 0);
    QCOMPARE(pane.at(start + 1), mini_d0);
    // Each label carries the size of its own list.
    dbEQ36v96_read reader;
    // The expected counts come from running the reader directly; 0 is its success code.
    QCOMPARE(reader.fmEQ3v1996(mini_d0), 0);
    // If both lists had the same size, a pane that swapped the redox and aqueous counts would
    // still pass. This keeps the sample file able to tell them apart.
    QVERIFY(reader.rxns_aqueous.size() != reader.rxns_redox.size());
    const auto n = [](qsizetype size) { return QString::number(size); };
    // Takes everything from this line to the end of the pane, so an extra, missing or reordered
    // line fails the comparison. If the line is absent, the comparison fails too.
    const QStringList tail = pane.mid(pane.indexOf(QStringLiteral(">>  data read completed"), start));
    QCOMPARE(tail, (QStringList{QStringLiteral(">>  data read completed"),
                                QStringLiteral("    no. of solutes : 13"),
                                QStringLiteral("           reactions, redox : ") + n(reader.rxns_redox.size()),
                                QStringLiteral("                      equil. (aqueous) : ") + n(reader.rxns_aqueous.size()),
                                QStringLiteral("                      solid : ") + n(reader.rxns_solids.size()),
                                QStringLiteral("                      gas : 3"),
                                QStringLiteral(" Error code : 0"),
                                QStringLiteral(">> datafile processed with no error.")}));

    QVERIFY(p.radio("radioButton_dbParser")->isEnabled());
    QVERIFY(p.radio("radioButton_dbParser")->isChecked());
    QVERIFY(!p.radio("radioButton_dbSaved")->isChecked());
    QVERIFY(p.button("pushButton_evaluateRedox")->isEnabled());
    QVERIFY(p.button("pushButton_solutesDB")->isEnabled());
    QCOMPARE(p.button("pushButton_solutesDB")->text(), QStringLiteral("Setup Solutes DB"));
    // For an EQ3/6 parse the stored source is the name of the chosen type, here the one at
    // position 0. query_rows joins the columns of a row with a bar.
    QCOMPARE(query_rows(target, QStringLiteral("SELECT source, version, format FROM INFO")),
             QStringList{global().dbtypes_list().at(0) + QStringLiteral("|vdb.1.0.3|jsdb.260801")});
    QCOMPARE(yes.asked, 0); // a new target overwrites nothing
}

// Builds damaged sources by editing the good samples in memory. The line numbers in the expected
// reasons depend on the layout of those samples, so adding or removing a sample line shifts them.
void test_dbparse_driver::reader_failure_reports_its_code_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QByteArray>("text"); // the source file; empty: removed after it was chosen
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("reason"); // the pane's lines after the code

    QFile phreeqc(mini_phreeqc);
    QVERIFY(phreeqc.open(QIODevice::ReadOnly));
    const QByteArray pqc = phreeqc.readAll();
    const QList<QByteArray> pqcLines = pqc.split('\n');
    // Keeps the text ahead of the marker. If the marker vanished from the sample, indexOf would
    // give -1 and left() an empty text, which the test treats as a removed file; the row would
    // then fail on its code.
    auto upTo = [&](const char *marker) { return pqc.left(pqc.indexOf(marker)); };
    QFile slop(mini_slop16);
    QVERIFY(slop.open(QIODevice::ReadOnly));
    const QByteArray slp = slop.readAll();
    // The NUL is added as a separate one-byte array, because a plain C string would end at it. The
    // 9 is the length of "Ca+2 = Ca", so the right-hand side becomes Ca, NUL, +2.
    QByteArray nul = pqc;
    nul.replace("Ca+2 = Ca+2", QByteArray("Ca+2 = Ca", 9) + QByteArray(1, '\0') + "+2");
    // 5000 characters is above the limit of 4096, so the name itself is refused although the line
    // is otherwise well formed.
    QByteArray longName = pqc;
    longName.replace("NaCl\n", QByteArray(5000, 'N') + "\n");
    // Puts a solid directly above the line that closes PHASES, and so behind the gases.
    QByteArray mineralAfterGases = pqc;
    mineralAfterGases.replace("GAS_BINARY_PARAMETERS", "Halite\n\tNaCl = Na+ + Cl-\nGAS_BINARY_PARAMETERS");
    // Raises only the count in the heading from 2 to 3; the two records stay as they were, so the
    // mismatch is the sole damage.
    QByteArray slopCount = slp;
    slopCount.replace("        2  aqueous species", "        3  aqueous species");
    // Returns an empty array if the file cannot be opened, since QVERIFY returns no value and
    // cannot be used in this lambda. The row would then run as a removed file and fail, because it
    // expects 130.
    QByteArray data0 = [] {
        QFile f(mini_d0);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    data0.replace("data0", QByteArray("data", 4) + QByteArray(1, '\0'));

    const QString eofSpecies = QStringLiteral("input ends inside SOLUTION_SPECIES: premature end-of-file encountered");
    // The %1 stands for the source path, which is unknown here because each run makes its own
    // temporary folder; the test fills it in.
    QTest::newRow("eq36 file missing")
        << 0 << QByteArray() << 1
        << QStringList{QStringLiteral("file cannot be opened, or its header is no data0 B-dot header"),
                       QStringLiteral("cannot open [ %1 ]: No such file or directory")};
    // Uses position 2 to show that another EQ3/6 type reaches the same reader. The text has two
    // lines, and its closing newline does not count as a third.
    QTest::newRow("eq36 not a data0")
        << 2 << QByteArray("this is not\na data0 file\n") << 1
        << QStringList{QStringLiteral("file cannot be opened, or its header is no data0 B-dot header"),
                       QStringLiteral("line 2: the file ends without the \"Miscellaneous\" line of a data0 header")};
    QTest::newRow("eq36 NUL byte") << 0 << data0 << 130
        << QStringList{QStringLiteral("a line holds a NUL byte or a name longer than 4 096 characters"),
                       QStringLiteral("line 1: the line holds a NUL byte; the file is damaged")};
    QTest::newRow("phreeqc file missing")
        << 4 << QByteArray() << 1001
        << QStringList{
               QStringLiteral("file cannot be opened, or SOLUTION_MASTER_SPECIES or SOLUTION_SPECIES not found"),
               QStringLiteral("cannot open [ %1 ]: No such file or directory")};
    QTest::newRow("phreeqc ends in master species") << 4 << upTo("#   redox-uncoupled") << 1101
        << QStringList{QStringLiteral("input ends inside SOLUTION_MASTER_SPECIES: premature end-of-file encountered"),
                       QStringLiteral("line 22: the file ends inside SOLUTION_MASTER_SPECIES (line 6) before the "
                                      "\"redox-uncoupled\" line that ends it")};
    QTest::newRow("phreeqc ends in species") << 4 << pqcLines.mid(0, 40).join('\n') << 1201
        << QStringList{eofSpecies, QStringLiteral("line 40: the file ends inside SOLUTION_SPECIES (line 26) before "
                                                  "the PHASES line that ends it")};
    // The cut leaves 88 lines, so the closing line stood at 89. That is where the next row's
    // inserted Halite is reported.
    QTest::newRow("phreeqc ends in phases") << 4 << upTo("GAS_BINARY_PARAMETERS") << 1301
        << QStringList{QStringLiteral("input ends inside PHASES: premature end-of-file encountered"),
                       QStringLiteral("line 88: the file ends inside PHASES (line 69) before the "
                                      "GAS_BINARY_PARAMETERS line that ends it")};
    QTest::newRow("phreeqc mineral after the gases") << 4 << mineralAfterGases << 1302
        << QStringList{QStringLiteral("a phase after the gas marker lines of PHASES is no gas"),
                       QStringLiteral("line 89: phase [ Halite ] stands after the gas marker \"# redox-uncoupled "
                                      "gases\" (line 85) but is no gas (no \"(g)\" in its name). In PHASES the "
                                      "reader takes the solids first, then the gases after the marker lines \"# "
                                      "Gases...\" and \"# redox-uncoupled gases\", up to \"GAS_BINARY_PARAMETERS\": "
                                      "move the minerals that follow the gases above \"# Gases...\"")};
    // This row and the next share code 1401; only the second reason line tells a NUL byte from an
    // overlong name.
    QTest::newRow("phreeqc NUL byte") << 4 << nul << 1401
        << QStringList{QStringLiteral("a line holds a NUL byte or a name longer than 4 096 characters"),
                       QStringLiteral("line 35: the line holds a NUL byte; the file is damaged")};
    QTest::newRow("phreeqc long name") << 4 << longName << 1401
        << QStringList{QStringLiteral("a line holds a NUL byte or a name longer than 4 096 characters"),
                       QStringLiteral("line 55: a name or formula of 5000 characters, longer than the 4 096 a "
                                      "database may hold")};
    // Codes 1001 and 1101 also occur for PHREEQC, with other texts. The number alone does not fix
    // the message; the importer behind the position does.
    QTest::newRow("slop16 no heading")
        << 5 << QByteArray("*****\n nothing here\n") << 1001
        << QStringList{QStringLiteral("file cannot be opened, or no \"minerals that do not\" heading"),
                       QStringLiteral("line 2: the file ends without a \"minerals that do not\" heading: no SLOP "
                                      "data file")};
    QTest::newRow("slop16 cut in a record") << 5 << slp.left(slp.indexOf(" Cl(1)-(1)")) << 1101
        << QStringList{QStringLiteral("input ends inside a record or a block: premature end-of-file encountered"),
                       QStringLiteral("line 73: record [ CL- ] of the aqueous species (line 72) is cut short by "
                                      "the end of the file")};
    QTest::newRow("slop16 count") << 5 << slopCount << 1102
        << QStringList{QStringLiteral("a block holds fewer or more records than the file's own count"),
                       QStringLiteral("line 84: the file counts 3 aqueous species, but its block holds 2 records")};
}

// Each row must end the pane with the code and its reasons, leave the follow-ups off and create no
// target.
void test_dbparse_driver::reader_failure_reports_its_code()
{
    QFETCH(int, position);
    QFETCH(QByteArray, text);
    QFETCH(int, code);
    QFETCH(QStringList, reason);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.txt"));
    // The source has to exist while it is chosen, or Parse would stay off and the later click
    // would do nothing. Rows with an empty text therefore get filler content and lose the file
    // after choose().
    QVERIFY(write_file(source, text.isEmpty() ? QByteArray("gone soon") : text));
    const QString target = dir.filePath(QStringLiteral("never.db"));
    parser p;
    p.choose(position, source, target);
    if (text.isEmpty())
        QVERIFY(QFile::remove(source));
    // Parse stays on until the next check of the files.
    p.button("pushButton_Parse")->click();
    const QStringList pane = p.pane();
    // Builds the exact end of the pane: the code line, then each reason with the " > " prefix.
    // arg() is applied only to lines holding %1, because Qt prints a warning when a string has no
    // place marker.
    QStringList expected{QStringLiteral(" Error code : ") + QString::number(code)};
    for (const QString &line : reason)
        expected.append(QStringLiteral(" > ") + (line.contains(QLatin1String("%1")) ? line.arg(source) : line));
    QCOMPARE(pane.mid(pane.size() - expected.size()), expected);
    // Catches a reader code that has no text of its own.
    QVERIFY(!pane.join(QLatin1Char('\n')).contains(QLatin1String("unknown error code")));
    QVERIFY(!pane.contains(QStringLiteral(">>  data read completed")));
    QVERIFY(p.followUpsOff());
    QVERIFY(!QFile::exists(target));
}

// In these rows the reader succeeds and the writer gives up. Code 1 here means the target could
// not be opened, while code 1 from the EQ3/6 reader concerns the source, so the text depends on
// the stage as well as the number.
void test_dbparse_driver::writer_that_wrote_nothing_is_not_success_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("answer");  // the overwrite question
    QTest::addColumn<bool>("folder");  // the target's folder exists
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("full"); // the file-size limit leaves no room for a copy of the old file
    QTest::newRow("eq36 cancelled") << 1 << mini_d0 << false << true << 2
                                    << QStringLiteral(" > writing cancelled: nothing written") << false;
    QTest::newRow("eq36 cannot open") << 0 << mini_d0 << true << false << 1
                                      << QStringLiteral(" > target database file cannot be opened: nothing written")
                                      << false;
    QTest::newRow("phreeqc cancelled") << 4 << mini_phreeqc << false << true << 2
                                       << QStringLiteral(" > writing cancelled: nothing written") << false;
    QTest::newRow("slop16 cannot open") << 5 << mini_slop16 << true << false << 1
                                        << QStringLiteral(" > target database file cannot be opened: nothing written")
                                        << false;
    // The answer is yes, so the writer gets past the question and fails while copying the old
    // file.
    QTest::newRow("phreeqc under a file-size limit")
        << 4 << mini_phreeqc << true << true << 6
        << QStringLiteral(" > the file-size limit of the process was reached: nothing written, the target database is as it was")
        << true;
}

// Checks that a completed read is not reported as success when no database was written, and that
// an existing target keeps its bytes.
void test_dbparse_driver::writer_that_wrote_nothing_is_not_success()
{
    QFETCH(int, position);
    QFETCH(QString, source);
    QFETCH(bool, answer);
    QFETCH(bool, folder);
    QFETCH(int, code);
    QFETCH(QString, line);
    QFETCH(bool, full);
    QTemporaryDir dir;
    // Without the folder, the path leads into "gone", a directory that does not exist, so the
    // target cannot be created.
    const QString target = folder ? dir.filePath(QStringLiteral("old.db")) : dir.filePath(QStringLiteral("gone/new.db"));
    // The old file makes the writer ask before overwriting and gives the last check something to
    // compare.
    if (folder)
        QVERIFY(write_file(target, "the user's old file"));
    // A local object installed by pointer: yes must be installed again before this one goes out of
    // scope. No check stands between the two installs, because a failing QVERIFY returns at once
    // and would skip the restoring.
    db_prompt_headless reply(answer);
    db_prompt::install(&reply);
    parser p;
    // A file-size limit below the old file's size stops its copy.
    rlimit old_limit{};
    getrlimit(RLIMIT_FSIZE, &old_limit);
    void (*previous)(int) = SIG_DFL;
    if (full) {
        // Only the soft limit is lowered; the hard limit stays, so the old value can be set again
        // without privileges. The old file has 19 bytes, so with a limit of 8 its copy cannot be
        // completed.
        rlimit small = old_limit;
        small.rlim_cur = 8;
        // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that
        // the writer can report. It has to be ignored before the limit drops.
        previous = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &small);
    }
    p.parse(position, source, target);
    if (full) {
        // The limit goes up before the signal's handling is put back, in the reverse order of
        // setting them. It applies to any file the process writes, so it covers nothing but the
        // parse.
        setrlimit(RLIMIT_FSIZE, &old_limit);
        std::signal(SIGXFSZ, previous);
    }
    db_prompt::install(&yes);

    const QStringList pane = p.pane();
    // Proves that the read succeeded and that the code below comes from the writer.
    QVERIFY(pane.contains(QStringLiteral(">>  data read completed")));
    QCOMPARE(pane.mid(pane.size() - 2), (QStringList{QStringLiteral(" Error code : ") + QString::number(code), line}));
    QVERIFY(!pane.contains(QStringLiteral(">> datafile processed with no error.")));
    QVERIFY(p.followUpsOff());
    if (folder) {
        QFile old(target);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("the user's old file"));
    }
}

// The info column is the source name expected in the INFO table, and labels are the beginnings of
// the count lines in pane order.
void test_dbparse_driver::phreeqc_and_slop16_write_their_layouts_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("info");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("phreeqc") << 4 << mini_phreeqc << QStringLiteral("PHREEQC.3")
                             << QStringList{QStringLiteral("    no. of solutes: "),
                                            QStringLiteral("           equil. (aqueous): "),
                                            QStringLiteral("           solid: "), QStringLiteral("           gas: ")};
    QTest::newRow("slop16") << 5 << mini_slop16 << QStringLiteral("slop16.dat")
                            << QStringList{QStringLiteral("    no. minerals, 0 phase change  : "),
                                           QStringLiteral("                  1 phase change  : "),
                                           QStringLiteral("                  2 phase changes : "),
                                           QStringLiteral("                  3 phase changes : "),
                                           QStringLiteral("        gases : "), QStringLiteral("        aqueous : ")};
}

void test_dbparse_driver::phreeqc_and_slop16_write_their_layouts()
{
    QFETCH(int, position);
    QFETCH(QString, source);
    QFETCH(QString, info);
    QFETCH(QStringList, labels);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("out.db"));
    parser p;
    p.parse(position, source, target);

    const QStringList pane = p.pane();
    const qsizetype read = pane.indexOf(QStringLiteral(">>  data read completed"));
    QVERIFY(read >= 0);
    // Checks each count line for its label and a whole number, without fixing the value. value()
    // gives an empty string past the end of the pane, so a missing line fails on its label instead
    // of reading out of range.
    for (qsizetype i = 0; i < labels.size(); ++i) {
        const QString shown = pane.value(read + 1 + i);
        QVERIFY2(shown.startsWith(labels.at(i)), qPrintable(shown));
        bool number = false;
        // toInt() returns 0 for text that is no number, which would pass the first comparison; the
        // flag it sets rules that out.
        QVERIFY(shown.mid(labels.at(i).size()).toInt(&number) >= 0 && number);
    }
    QCOMPARE(pane.mid(pane.size() - 2),
             (QStringList{QStringLiteral(" Error code : 0"), QStringLiteral(">> datafile processed with no error.")}));
    QCOMPARE(query_rows(target, QStringLiteral("SELECT source, version, format FROM INFO")),
             QStringList{info + QStringLiteral("|vdb.1.0.3|jsdb.260801")});
    // Nothing of these layouts can be evaluated or turned into the solutes reference.
    QVERIFY(p.followUpsOff());

    // The parser's own rows stay out of the array the main window checks.
    QSettings settings;
    settings.beginGroup(QStringLiteral("DBParser"));
    // beginReadArray returns the stored row count. This array must stay at 4 even after a parse of
    // position 4 or 5.
    QCOMPARE(settings.beginReadArray(QStringLiteral("file_types")), 4);
    settings.endArray();
    QCOMPARE(settings.beginReadArray(QStringLiteral("file_types_extra")), 2);
    // The extra array counts from 0, so position 4 is row 0 and position 5 is row 1. The
    // dbtype_enum value keeps the position in the dialog, not the row.
    settings.setArrayIndex(position - 4);
    QCOMPARE(settings.value(QStringLiteral("file_source")).toString(), source);
    QCOMPARE(settings.value(QStringLiteral("dbtype_enum")).toInt(), position);
    settings.endArray();
}

// A failed parse turns off only the solutes button. The redox button stays enabled from the parse
// before it, so its handler has to refuse by itself.
void test_dbparse_driver::follow_ups_refused_without_a_successful_eq36_parse()
{
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.d0"));
    QVERIFY(write_file(bad, "not a data0\n"));
    parser p;
    p.parse(0, mini_d0, dir.filePath(QStringLiteral("good.db")));
    QVERIFY(p.button("pushButton_solutesDB")->isEnabled());
    // A later parse that fails leaves a reader that must not be evaluated.
    p.parse(0, bad, dir.filePath(QStringLiteral("good.db")));
    QVERIFY(!p.button("pushButton_solutesDB")->isEnabled());
    QVERIFY(p.radio("radioButton_dbParser")->isChecked());
    QVERIFY(p.button("pushButton_evaluateRedox")->isEnabled());
    p.button("pushButton_evaluateRedox")->click();
    QCOMPARE(p.pane().last(), QStringLiteral(" > Redox Reactions needs a successful parse of an EQ3/6 data file"));
    QCOMPARE(p.stack()->currentIndex(), 0);
    // The button is disabled and would ignore click(), so the slot is called by name to reach its
    // own check. invokeMethod returns false if no such slot exists.
    QVERIFY(QMetaObject::invokeMethod(&p.dlg, "on_pushButton_solutesDB_clicked"));
    QCOMPARE(p.pane().last(), QStringLiteral(" > Solutes DB needs a successful parse of the selected data type"));

    // A PHREEQC parse enables nothing either.
    parser q;
    // Needs a fresh dialog: in p the redox button is still on from the first parse.
    q.parse(4, mini_phreeqc, dir.filePath(QStringLiteral("phreeqc.db")));
    QVERIFY(q.followUpsOff());
}

// Follows one set of parsed data across a change of type: it is parsed at position 2, where the
// button records without creating the file, and written after switching to position 0 with no
// second parse.
void test_dbparse_driver::solutes_button_builds_the_reference_database()
{
    QTemporaryDir dir;
    parser p;
    p.parse(2, mini_d0, dir.filePath(QStringLiteral("sup.db")));
    QCOMPARE(p.button("pushButton_solutesDB")->text(), QStringLiteral("Add to Solutes DB"));
    QVERIFY(p.button("pushButton_solutesDB")->isEnabled());
    // Position 2 only records; the first type builds the file, and the text stays.
    const QString solutes = dir.filePath(QStringLiteral("solutes.db"));
    p.gates.saveAnswers << solutes;
    p.button("pushButton_fileSolutesDB")->click();
    p.button("pushButton_solutesDB")->click();
    QVERIFY(!QFile::exists(solutes));
    p.types()->setCurrentIndex(0);
    QCOMPARE(p.button("pushButton_solutesDB")->text(), QStringLiteral("Add to Solutes DB"));
    p.button("pushButton_solutesDB")->click();
    QCOMPARE(p.pane().last(), QStringLiteral(" > Solutes database written : ") + solutes);
    // value(0) of an empty result is an empty string, which converts to 0, so a failed query fails
    // this check too.
    QVERIFY(query_rows(solutes, QStringLiteral("SELECT count(*) FROM solutes")).value(0).toInt() > 0);
    QCOMPARE(QSettings().value(QStringLiteral("DBParser/file_solutesDB")).toString(), solutes);
}

// Goes through the sources the redox page can get its data from, first the parser and then the
// saved database, and after that the cases in which loading or the page is refused.
void test_dbparse_driver::read_database_and_redox_page()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("mini.db"));
    parser p;
    p.parse(0, mini_d0, target);

    // Parsed data first.
    p.button("pushButton_evaluateRedox")->click();
    // The cast gives null if the stack still shows another page, so this also checks that the
    // click switched pages.
    auto *page = qobject_cast<dbevaluate *>(p.stack()->currentWidget());
    QVERIFY(page);
    QCOMPARE(page->data_set()->file_target, target);
    QCOMPARE(page->data_set()->rxns_aqueous.size(), 4);
    // Cancel must return to page 0 but keep the page object, which the second opening below is
    // expected to reuse.
    child<QPushButton>(page, "pushButton_cancel")->click();
    QCOMPARE(p.stack()->currentIndex(), 0);

    // Reads back the database the parse has just written; success moves the selection from parser
    // data to saved data.
    p.button("pushButton_readDB")->click();
    QVERIFY(p.radio("radioButton_dbSaved")->isEnabled());
    QVERIFY(p.radio("radioButton_dbSaved")->isChecked());
    QVERIFY(!p.radio("radioButton_dbParser")->isChecked());
    p.button("pushButton_evaluateRedox")->click();
    QCOMPARE(p.stack()->currentWidget(), page);
    QCOMPARE(page->data_set()->file_target, target);
    QVERIFY(page->data_set()->rxns_aqueous.size() > 0);
    QCOMPARE(child<QLineEdit>(page, "lineEdit_databaseType")->text(), QStringLiteral("eq36_96_cmp"));
    child<QPushButton>(page, "pushButton_close")->click();
    QCOMPARE(p.stack()->currentIndex(), 0);

    // A load that fails changes no control and says why; Redox away from position 0
    // shows no page and says why.
    p.parse(4, mini_phreeqc, dir.filePath(QStringLiteral("phreeqc.db")));
    // The earlier load left the saved data selected. Choosing the parser data again makes a
    // wrongly moved selection visible after the load that fails.
    p.radio("radioButton_dbParser")->setChecked(true);
    p.button("pushButton_readDB")->click();
    QVERIFY(p.radio("radioButton_dbParser")->isChecked());
    QStringList pane = p.pane();
    QCOMPARE(pane.mid(pane.size() - 2),
             (QStringList{QStringLiteral(" > Read Database failed, code 98"),
                          QStringLiteral(" > the database loader reads the four EQ3/6 data types only")}));
    p.button("pushButton_evaluateRedox")->click();
    QCOMPARE(p.stack()->currentIndex(), 0);
    QCOMPARE(p.pane().last(), QStringLiteral(" > Redox Reactions works on the first data type only [ ")
                                  + global().dbtypes_list().at(0) + QStringLiteral(" ]"));

    // A target that is no database of ours: the loader's reason in the pane.
    const QString junk = dir.filePath(QStringLiteral("junk.db"));
    QVERIFY(write_file(junk, "no database"));
    // Back to position 0, so the loader is not refused for the type and gets as far as the file's
    // content.
    p.choose(0, mini_d0, junk);
    p.button("pushButton_readDB")->click();
    pane = p.pane();
    QVERIFY(pane.contains(QStringLiteral(" > Read Database failed, code 99")));
    QVERIFY(pane.last().startsWith(QStringLiteral(" > ")));
    // The prefix " > " is 3 characters long, so a longer line means that a reason really follows
    // it.
    QVERIFY(pane.last().size() > 3);
}

// First checks that paths survive from one dialog to the next, then that a stored array shorter
// than the type list is read within its bounds and written back whole.
void test_dbparse_driver::rows_are_stored_and_bounds_checked()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("geo.d0"));
    QVERIFY(QFile::copy(mini_d0, source));
    {
        // The block destroys this dialog before the next one is built, so the paths seen there can
        // only come from the settings.
        parser p;
        p.choose(1, source, dir.filePath(QStringLiteral("geo.db")));
        p.button("pushButton_Close")->click();
    }
    {
        parser p;
        p.types()->setCurrentIndex(1);
        QCOMPARE(child<QLineEdit>(&p.dlg, "lineEdit_Source")->text(), source);
        QCOMPARE(child<QLineEdit>(&p.dlg, "lineEdit_Target")->text(), dir.filePath(QStringLiteral("geo.db")));
        // The source copy exists, but geo.db was only picked and never written, so the target is
        // what the check reports.
        QCOMPARE(p.pane().last(), QStringLiteral(" > Target data file not found"));
    }

    // Fewer stored rows than types: the missing rows read as not set.
    QSettings settings;
    settings.beginGroup(QStringLiteral("DBParser"));
    // Sets the stored size to 1 but does not remove keys of higher rows. The dialog must go by the
    // size and treat position 3 as not set.
    settings.beginWriteArray(QStringLiteral("file_types"), 1);
    settings.setArrayIndex(0);
    settings.setValue(QStringLiteral("file_source"), source);
    settings.endArray();
    settings.endGroup();
    settings.sync();
    parser p;
    p.types()->setCurrentIndex(3);
    QCOMPARE(child<QLineEdit>(&p.dlg, "lineEdit_Source")->text(), QStringLiteral("source database file not set"));
    p.button("pushButton_Close")->click();
    settings.beginGroup(QStringLiteral("DBParser"));
    // Closing the dialog writes the array out in full, which brings its size from 1 back to 4.
    QCOMPARE(settings.beginReadArray(QStringLiteral("file_types")), 4);
    settings.endArray();
    settings.endGroup();
}

// A target just picked in the file dialog enables Parse although the file does not exist yet.
// Changing the type checks the stored paths afresh, and then the missing file turns Parse off.
void test_dbparse_driver::picked_target_counts_until_retyped()
{
    QTemporaryDir dir;
    parser p;
    p.choose(0, mini_d0, dir.filePath(QStringLiteral("new.db")));
    QVERIFY(p.button("pushButton_Parse")->isEnabled());
    // Goes to another type and back, because setting the current index again signals no change and
    // would start no check.
    p.types()->setCurrentIndex(1);
    p.types()->setCurrentIndex(0);
    QVERIFY(!p.button("pushButton_Parse")->isEnabled());
    // Cancelled file dialogs keep the paths.
    p.button("pushButton_Source")->click();
    QCOMPARE(p.pane().last(), QStringLiteral(" > no change"));
    QCOMPARE(child<QLineEdit>(&p.dlg, "lineEdit_Source")->text(), mini_d0);
}

void test_dbparse_driver::position_without_importer_is_reported()
{
    // Seven stored names: position 6 has no importer.
    QSettings settings;
    // The type names must be stored before the dialog is built, since it fills its list on
    // construction.
    settings.beginGroup(QStringLiteral("DEFAULT"));
    settings.beginWriteArray(QStringLiteral("DBTypes"), 7);
    for (int i = 0; i < 7; ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("aDBType"), QStringLiteral("type %1").arg(i));
    }
    settings.endArray();
    settings.endGroup();
    settings.sync();
    QTemporaryDir dir;
    parser p;
    // Four stored names give 4 + 2 = 6 entries in the first test; here the count stays 7 and does
    // not grow to 9.
    QCOMPARE(p.types()->count(), 7);
    p.parse(6, mini_d0, dir.filePath(QStringLiteral("never.db")));
    const QStringList pane = p.pane();
    // The name in the message is the stored one for index 6, so the lookup works even for a
    // position no importer handles.
    QCOMPARE(pane.mid(pane.size() - 2),
             (QStringList{QStringLiteral(" Error code : -9"), QStringLiteral(" > no importer for data type [ type 6 ]")}));
    QVERIFY(p.followUpsOff());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("never.db"))));
}

// The moc output is included after this line because the Q_OBJECT class is defined in a .cpp file
// and its generated code needs the full definition.
TOVU_TEST_MAIN(test_dbparse_driver)
#include "test_dbparse_driver.moc"
