// The argument vector, the console set-up of the input file and the console program.
#include "tovu_test.h"

#include "sim_fixture.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

using sim_fixture::quiet_sim;

namespace {

// Parses a vector (the program name first); the message of a stop, or "".
std::string parse(quiet_sim &q, const QStringList &args)
{
    // Owns the characters that argv points to. It starts with the program name, so an empty list
    // still gives a count of 1.
    std::vector<std::string> texts{"prog"};
    for (const QString &a : args)
        texts.push_back(a.toStdString());
    // Taken after the last push_back on texts, because a reallocation there would leave these
    // pointers dangling. No null pointer ends the vector, so the reader has to go by the count.
    std::vector<const char *> argv;
    for (const std::string &t : texts)
        argv.push_back(t.c_str());
    return q.stop_of([&](tovubk &s) { s.command_argv(static_cast<int>(argv.size()), argv.data()); });
}

} // namespace

// Qt Test runs the private slots as tests, with argv_data called first to fill the table that argv
// reads row by row. The tests build their own simulators and share no members; console_questions,
// however, changes the working folder of the whole process for a while.
class test_tovubk_command : public QObject
{
    Q_OBJECT

private slots:
    void argv_data();
    void argv();
    void option_values();
    void argument_record();
    void console_questions();
    void help_stops_the_run();
    void console_program();
};

void test_tovubk_command::argv_data()
{
    // Rows must stream five values in this order, and argv fetches them by these names. Here args
    // leaves out the program name, which parse adds. The sdb and output cells count only where
    // stop is empty.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("sdb");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("stop");
    QTest::newRow("root with .sdb") << QStringList{"-ip", "/data", "-i", "swp01.sdb"} << "swp01" << "/data/swp01.sdb"
                                    << "swp01" << "";
    QTest::newRow("root without .sdb") << QStringList{"-ip", "/data", "-i", "swp01"} << "swp01" << "/data/swp01.sdb"
                                       << "swp01" << "";
    QTest::newRow("sdb synonym") << QStringList{"sdb", "swp01"} << "swp01" << "swp01.sdb" << "swp01" << "";
    // The name ends at the first ".sdb", not the last suffix: "a.sdb.old" gives the root "a", and
    // the suffix is put back to make "a.sdb".
    QTest::newRow("cut at the first .sdb") << QStringList{"-i", "a.sdb.old"} << "a" << "a.sdb" << "a" << "";
    QTest::newRow("output name") << QStringList{"-i", "a", "-o", "out"} << "a" << "a.sdb" << "out" << "";
    // The folder stays in the path to open but is dropped from the root and from the output name.
    QTest::newRow("-in alone keeps its path") << QStringList{"-in", "dir/file.sdb"} << "file" << "dir/file.sdb"
                                              << "file" << "";
    // "sout" takes no index, so the "-o" after it must still be read as an option; swallowing it
    // would lose the output name "b".
    QTest::newRow("recover sout takes two") << QStringList{"-i", "a", "-recover", "sout", "-o", "b"} << "a" << "a.sdb"
                                            << "b" << "";
    QTest::newRow("recover dout takes three") << QStringList{"-i", "a", "-recover", "dout", "4", "-o", "b"} << "a"
                                              << "a.sdb" << "b" << "";
    QTest::newRow("examples and output flag") << QStringList{"-ex", "-out", "-i", "a"} << "a" << "a.sdb" << "a" << "";
    QTest::newRow("recover other word") << QStringList{"-i", "a", "-recover", "zz", "-o", "b"} << "a" << "" << ""
                                        << "UNKNOWN COMMAND-LINE OPTION [ zz ]";
    // The root is still "a" although the unknown option comes first: "4" is passed over as its
    // value and "-i a" is read before the run stops.
    QTest::newRow("unknown option") << QStringList{"-zz", "4", "-i", "a"} << "a" << "" << ""
                                    << "UNKNOWN COMMAND-LINE OPTION [ -zz ]";
    QTest::newRow("unknown option last") << QStringList{"-i", "a", "-zz"} << "a" << "" << ""
                                         << "UNKNOWN COMMAND-LINE OPTION [ -zz ]";
    QTest::newRow("value option last") << QStringList{"-i", "a", "-o"} << "a" << "" << ""
                                       << "COMMAND-LINE OPTION [ -o ] WITHOUT VALUE";
    QTest::newRow("recover last") << QStringList{"-i", "a", "-recover"} << "a" << "" << ""
                                  << "COMMAND-LINE OPTION [ -recover ] WITHOUT VALUE";
    QTest::newRow("recover dout without index") << QStringList{"-i", "a", "-recover", "dout"} << "a" << "" << ""
                                                << "COMMAND-LINE OPTION [ -recover ] WITHOUT VALUE";
    // 1e9 is a whole number in value, but the exponent form is refused. Text that does not begin
    // like a number is treated differently: option_values expects "x7" to give segment 0.
    QTest::newRow("segment in exponent form") << QStringList{"-i", "a", "-recover", "dout", "1e9"} << "a" << "" << ""
                                              << "COMMAND-LINE OPTION [ -recover dout ] VALUE [ 1e9 ] NOT A WHOLE NUMBER";
    QTest::newRow("segment with trailing text")
        << QStringList{"-i", "a", "-recover", "dout", "5abc"} << "a"
        << ""
        << ""
        << "COMMAND-LINE OPTION [ -recover dout ] VALUE [ 5abc ] NOT A WHOLE NUMBER";
    QTest::newRow("segment in hexadecimal")
        << QStringList{"-i", "a", "-recover", "dout", "0x10"} << "a"
        << ""
        << ""
        << "COMMAND-LINE OPTION [ -recover dout ] VALUE [ 0x10 ] NOT A WHOLE NUMBER";
    QTest::newRow("pause interval 3.0") << QStringList{"-i", "a", "-os", "3.0"} << "a"
                                        << ""
                                        << ""
                                        << "COMMAND-LINE OPTION [ -os ] VALUE [ 3.0 ] NOT A WHOLE NUMBER";
    // 99999999999 is well formed but exceeds 2147483647, the largest 32-bit int, and gets the same
    // message as a malformed value.
    QTest::newRow("segment beyond an int") << QStringList{"-i", "a", "-recover", "dout", "99999999999"} << "a" << ""
                                           << ""
                                           << "COMMAND-LINE OPTION [ -recover dout ] VALUE [ 99999999999 ] NOT A "
                                              "WHOLE NUMBER";
    QTest::newRow("fractional processors") << QStringList{"-i", "a", "-omp", "2.5"} << "a" << "" << ""
                                           << "COMMAND-LINE OPTION [ -omp ] VALUE [ 2.5 ] NOT A WHOLE NUMBER";
    // The C library's floating-point parsers accept "inf" and "nan" as numbers, yet neither has an
    // int value, so both must end in a stop.
    QTest::newRow("pause interval inf") << QStringList{"-i", "a", "-os", "inf"} << "a" << "" << ""
                                        << "COMMAND-LINE OPTION [ -os ] VALUE [ inf ] NOT A WHOLE NUMBER";
    QTest::newRow("debug level nan") << QStringList{"-i", "a", "-dbg", "nan"} << "a" << "" << ""
                                     << "COMMAND-LINE OPTION [ -dbg ] VALUE [ nan ] NOT A WHOLE NUMBER";
}

void test_tovubk_command::argv()
{
    QFETCH(QStringList, args);
    QFETCH(QString, root);
    QFETCH(QString, sdb);
    QFETCH(QString, output);
    QFETCH(QString, stop);
    quiet_sim q;
    QCOMPARE(QString::fromStdString(parse(q, args)), stop);
    // Compared before the branch on stop, so rows that expect a stop need the right root too.
    QCOMPARE(QString::fromStdString(q.sim.name_base), root);
    if (!stop.isEmpty()) {
        QVERIFY(q.printed("\t####  " + stop.toStdString() + "\n\t####  Review above errors before continuing.\n"));
        return;
    }
    QCOMPARE(QString::fromStdString(q.sim.sdb_path), sdb);
    QCOMPARE(QString::fromStdString(q.sim.output_name), output);
    // The console set-up switches output on for every run, with or without -out.
    QVERIFY(q.sim.output_enabled);
}

void test_tovubk_command::option_values()
{
    quiet_sim q;
    // Covers the options that take a value in one vector; "x7" at the end is the index for dout.
    QCOMPARE(parse(q, {"-i", "a", "-os", "3", "-dbg", "2", "-omp", "4", "-s", "supp.txt", "-g", "g.grd", "-op", "/tmp/o",
                       "-recover", "dout", "x7"}),
             std::string());
    const tovubk &s = q.sim;
    QVERIFY(s.stat_pause);
    QCOMPARE(s.stat_pause_interval, 3);
    QCOMPARE(s.debug_level, 2);
    QCOMPARE(s.omp_nproc, 4);
    QVERIFY(s.supp_given && s.grid_given);
    QCOMPARE(s.grid_file, std::string("g.grd"));
    QCOMPARE(s.path_out_cmd, std::string("/tmp/o"));
    QVERIFY(s.recover);
    QCOMPARE(s.recover_source, std::string("dout"));
    QCOMPARE(s.recover_segment, 0); // no digits read as 0
    QVERIFY(q.printed("\t>>  Recover : status TRUE option [ dout ] SEG idx [ 0 ]\n"));

    // The stop message is left to the argv table; what matters here is the console line, which
    // pairs the unknown option with the word after it.
    quiet_sim u;
    parse(u, {"-zz", "4", "-i", "a"});
    QVERIFY(u.printed(" ## ERR : unknown command-line input [ -zz : 4 ].\n"));
}

void test_tovubk_command::argument_record()
{
    quiet_sim q;
    QCOMPARE(parse(q, {"-i", "a", "-out", "-o", "b"}), std::string());
    // The two records run in parallel: six words give four entries. "-out" is a flag, yet the word
    // after it, "-o", is noted as its value and still gets an entry of its own with "b".
    QCOMPARE(q.sim.arg_option, (std::vector<std::string>{"prog", "-i", "-out", "-o"}));
    QCOMPARE(q.sim.arg_value, (std::vector<std::string>{"", "a", "-o", "b"}));
    QCOMPARE(q.sim.program_name, std::string("prog"));
}

void test_tovubk_command::console_questions()
{
    // Two failed answers, then the end of input: no third answer is waited for; the
    // usage is shown and the run fails.
    quiet_sim none("\nnothing here\n");
    // The blank line is tried as ".sdb", and "nothing here" as "nothing.sdb", since the first word
    // alone counts.
    QCOMPARE(parse(none, {}), std::string("NO INPUT FILE"));
    QVERIFY(none.printed("\t >  -i { .sdb file rootname }  :  input file.\n"));
    QVERIFY(none.sim.sdb_path.empty());
    const std::string out = none.console();
    std::size_t prompts = 0;
    for (std::size_t at = out.find("(without .sdb)? "); at != std::string::npos; at = out.find("(without .sdb)? ", at + 1))
        ++prompts;
    // Two prompts for the two answers, and a third that meets the end of input.
    QCOMPARE(prompts, std::size_t(3));
    QVERIFY(none.printed("\t##  Could not open nothing.sdb.  Try again ...\n"));
    QVERIFY(none.printed("\t##  Could not open .sdb.  Try again ...\n"));

    // The second answer names a file of the working folder.
    QTemporaryDir dir;
    const QString here = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    QFile file("mini.sdb");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // Leading blanks are skipped and "extra" is dropped, so the second answer opens the empty
    // mini.sdb made above.
    quiet_sim asked("missing\n  mini extra\n");
    const std::string stop = parse(asked, {});
    // Restored before the comparisons, because a failing QCOMPARE returns at once and would leave
    // later tests in a folder that is about to be deleted.
    QDir::setCurrent(here);
    QCOMPARE(stop, std::string());
    QCOMPARE(asked.sim.sdb_path, std::string("mini.sdb"));
    QCOMPARE(asked.sim.name_base, std::string("mini"));
    QCOMPARE(asked.sim.output_name, std::string("mini"));
}

void test_tovubk_command::help_stops_the_run()
{
    std::ostringstream out;
    std::istringstream in;
    tovubk sim;
    // The simulator keeps plain pointers to both streams, so they are declared before it and
    // outlive it.
    sim.console = &out;
    sim.console_in = &in;
    const char *argv[] = {"prog", "-i", "x", "-h", "-zz"};
    // The count includes the program name and must change along with the array.
    sim.set_command_argv(5, argv);
    // Help counts as a stop, not a failure; console_program expects exit code 0 for the same
    // option.
    QCOMPARE(sim.tovubk_start(), tovubk::run_stopped);
    QVERIFY(out.str().find("\t >  -recover { dout SEG-idx | sout } :  recover from .dout or sout.\n") != std::string::npos);
    QVERIFY(out.str().find("unknown") == std::string::npos); // nothing after the help is read
    QVERIFY(out.str().find("SDB INPUT") == std::string::npos);
}

void test_tovubk_command::console_program()
{
    QTemporaryDir dir;
    // Runs the built program in the temporary folder and returns its exit code, or -1 if it does
    // not start or finish within 60 seconds, which matches no expected code.
    auto run = [&](const QStringList &args, QString &output) {
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(QStringLiteral(TOVUBK_PROGRAM), args);
        // Puts standard input at its end; otherwise the question for a file name would wait until
        // the timeout.
        p.closeWriteChannel();
        if (!p.waitForFinished(60000))
            return -1;
        output = QString::fromLocal8Bit(p.readAllStandardOutput());
        return p.exitCode();
    };
    QString out;
    QCOMPARE(run({"-h"}, out), 0);
    QVERIFY(out.contains("\t>>  Command-line options :\n\n"));
    QVERIFY(out.contains("\t >  -op { path }               :  output file path.\n"));
    // Help must leave no files behind. This is checked before the later runs, which share the
    // folder.
    QVERIFY(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

    // No arguments and standard input at its end: one question, the usage, a failure.
    QCOMPARE(run({}, out), 1);
    // One question here against three in console_questions, since no answer comes before the end
    // of input.
    QCOMPARE(out.count("Simulation input data file (without .sdb)? "), 1);
    QVERIFY(out.contains("\t >  -ip { path }               :  input file path.\n"));
    QVERIFY(out.contains("  ##  ERROR STATUS : NO INPUT FILE\n"));

    QCOMPARE(run({"-i", "a", "-zz", "1"}, out), 1);
    QVERIFY(out.contains("  ##  ERROR STATUS : UNKNOWN COMMAND-LINE OPTION [ -zz ]\n"));
}

TOVU_TEST_CORE_MAIN(test_tovubk_command)
#include "test_tovubk_command.moc"
