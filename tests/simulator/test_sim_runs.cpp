// Whole runs of the four models (batch, batch under a water column, column, grid): their
// output files against golden copies, and a run resumed from its own data file that
// ends where the uninterrupted run ends.
#include "tovu_test.h"

#include "run_folder.h"

#include <cmath>

using run_folder::masked;
using sim_fixture::file_text;
using sim_fixture::replaced;
using sim_fixture::text;
using sim_fixture::write_file;

namespace {

// The golden copy of one output file; TOVU_WRITE_GOLDEN writes it afresh.
QString golden(const QString &name, const QString &content)
{
    const QString path = QStringLiteral(TOVU_TEST_DATA_DIR "/simulator/golden/") + name;
    if (qEnvironmentVariableIsSet("TOVU_WRITE_GOLDEN"))
        write_file(path, content.toUtf8());
    return file_text(path);
}

// Agreement to the six digits the data file holds, on the scale of the value or of
// the quantity it is the small difference of.
bool six_digits(double a, double b, double scale = 0.0)
{
    scale = std::max({std::fabs(a), std::fabs(b), scale});
    return std::fabs(a - b) <= 2e-5 * scale || std::fabs(a - b) < 1e-30;
}

// Position on a cell line (x and depth first) of variable n of the list header.
constexpr std::size_t at(int n) { return static_cast<std::size_t>(n) + 1; }

// The values of one block that differ from another's beyond the printed digits. The
// porosity's rate and change are small differences of porosities; a batch cell's charge
// balance is the small sum of the charges of its ionic strength.
QStringList differences(const QString &name, const std::vector<std::vector<double>> &want,
                        const std::vector<std::vector<double>> &got, const QString &where)
{
    QStringList bad;
    for (std::size_t c = 0; c < want.size() && c < got.size(); ++c) {
        if (want[c].size() != got[c].size()) {
            bad << QString("%1 cell %2: %3 values and %4").arg(where).arg(c + 1).arg(want[c].size()).arg(got[c].size());
            continue;
        }
        std::vector<double> scale(want[c].size(), 0.0);
        scale[at(10)] = scale[at(11)] = want[c][at(9)];
        if (name == "quartz_batch")
            scale[at(22)] = want[c][at(23)];
        for (std::size_t v = 0; v < want[c].size(); ++v)
            if (!six_digits(want[c][v], got[c][v], scale[v]))
                bad << QString("%1 cell %2 value %3: %4 and %5")
                           .arg(where).arg(c + 1).arg(v + 1).arg(want[c][v]).arg(got[c][v]);
    }
    return bad;
}

} // namespace

class test_sim_runs : public QObject
{
    Q_OBJECT

private slots:
    void golden_output_data();
    void golden_output();
    void resumed_run_ends_as_the_whole_run_data();
    void resumed_run_ends_as_the_whole_run();
    void recovered_run_writes_what_the_whole_run_wrote_data();
    void recovered_run_writes_what_the_whole_run_wrote();
    void every_line_holds_the_header_count();
    void drying_water_column_is_no_finished_run();
};

void test_sim_runs::golden_output_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("copies");
    QTest::newRow("batch") << "quartz_batch" << QStringList();
    QTest::newRow("batch under a water column") << "quartz_wcol" << QStringList();
    QTest::newRow("vertical column") << "quartz_column" << QStringList();
    QTest::newRow("two-dimensional grid") << "quartz_grid" << QStringList{"quartz_grid.grd"};
}

void test_sim_runs::golden_output()
{
    QFETCH(QString, name);
    QFETCH(QStringList, copies);
    run_folder::run r;
    r.put(name, text((name + ".sdb").toUtf8().constData()), copies);
    QCOMPARE(r.start(name), int(tovubk::run_finished));
    QVERIFY2(r.console().contains("\t  END OF SIMULATION REACHED.\n"), qPrintable(r.console().right(2000)));
    for (const char *suffix : {".lout", ".dout", ".sout", "-stat.txt"}) {
        const QString content = masked(r.file(name + suffix));
        QVERIFY(!content.isEmpty());
        QCOMPARE(content, golden(name + suffix, content));
    }
}

void test_sim_runs::resumed_run_ends_as_the_whole_run_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("copies");
    QTest::addColumn<int>("block");
    QTest::newRow("batch") << "quartz_batch" << QStringList() << 8;
    QTest::newRow("batch under a water column") << "quartz_wcol" << QStringList() << 8;
    QTest::newRow("vertical column") << "quartz_column" << QStringList() << 8;
    QTest::newRow("two-dimensional grid") << "quartz_grid" << QStringList{"quartz_grid.grd"} << 9;
}

void test_sim_runs::resumed_run_ends_as_the_whole_run()
{
    QFETCH(QString, name);
    QFETCH(QStringList, copies);
    QFETCH(int, block);
    // Output at every step: block k holds the state after step k - 1.
    const std::string sdb = replaced(text((name + ".sdb").toUtf8().constData()),
                                     {{"SIMULATION_CONTROL\n", "SIMULATION_CONTROL\n  OUT_STEP 1\n"}});
    run_folder::run whole;
    whole.put(name, sdb, copies);
    QCOMPARE(whole.start(name), int(tovubk::run_finished));
    const int steps = whole.sim->step_count;
    QVERIFY(steps > block);

    // The same input resumed from the block of the whole run's data file.
    run_folder::run resumed;
    resumed.put(name, sdb, copies);
    resumed.take_output(whole);
    QCOMPARE(resumed.start(name, {"-recover", "dout", QString::number(block)}), int(tovubk::run_finished));
    const QString console = resumed.console();
    QVERIFY2(console.contains(QString("\t>>  RECOVER: READING SEGMENT %1\n").arg(block)), qPrintable(console));
    QVERIFY(console.contains(" done.\n"));
    QVERIFY(console.contains("\t  END OF SIMULATION REACHED.\n"));
    QCOMPARE(resumed.sim->step_count, steps);
    QCOMPARE(resumed.sim->sim_time, whole.sim->sim_time);
    // The resumed run's first output announces the recovery point, and counts on.
    QVERIFY(console.contains("\t>>  RECOVERY-POINT "));
    QCOMPARE(resumed.sim->output_count, block + 1 + steps - (block - 1));

    const auto a = run_folder::last_block(whole.file(name + ".dout"));
    const auto b = run_folder::last_block(resumed.file(name + ".dout"));
    QCOMPARE(a.size(), b.size());
    const QStringList bad = differences(name, a, b, "last block");
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join("\n")));
}

void test_sim_runs::recovered_run_writes_what_the_whole_run_wrote_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("copies");
    QTest::addColumn<QString>("source");
    for (const char *source : {"dout", "sout"}) {
        const QString s = QString::fromLatin1(source);
        QTest::newRow(qPrintable("batch, " + s)) << "quartz_batch" << QStringList() << s;
        QTest::newRow(qPrintable("batch under a water column, " + s)) << "quartz_wcol" << QStringList() << s;
        QTest::newRow(qPrintable("vertical column, " + s)) << "quartz_column" << QStringList() << s;
        QTest::newRow(qPrintable("two-dimensional grid, " + s)) << "quartz_grid" << QStringList{"quartz_grid.grd"}
                                                                << s;
    }
}

void test_sim_runs::recovered_run_writes_what_the_whole_run_wrote()
{
    QFETCH(QString, name);
    QFETCH(QStringList, copies);
    QFETCH(QString, source);
    // Output and a snapshot at every step: block k holds the state after step k - 1.
    const std::string sdb = replaced(text((name + ".sdb").toUtf8().constData()),
                                     {{"SIMULATION_CONTROL\n", "SIMULATION_CONTROL\n  OUT_STEP 1\n  OUT_STAT_STEP 1\n"}});
    run_folder::run whole;
    whole.put(name, sdb, copies);
    QCOMPARE(whole.start(name), int(tovubk::run_finished));
    const auto expected = run_folder::blocks(whole.file(name + ".dout"));
    const int stop_at = 6;
    QVERIFY(static_cast<int>(expected.size()) > stop_at + 2);

    // The same run stopped after step 6, as a kill between two steps leaves it.
    run_folder::run cut;
    cut.put(name, sdb, copies);
    cut.prepare = [&](tovubk &s) {
        s.on_progress = [&s, stop_at](const tovubk_progress &p) {
            if (p.step_count == stop_at)
                s.request_stop();
        };
    };
    QCOMPARE(cut.start(name), int(tovubk::run_terminated));
    run_folder::run resumed;
    resumed.put(name, sdb, copies);
    resumed.take_output(cut);
    const QStringList how = source == "dout" ? QStringList{"-recover", "dout", QString::number(stop_at + 1)}
                                             : QStringList{"-recover", "sout"};
    QCOMPARE(resumed.start(name, how), int(tovubk::run_finished));
    QCOMPARE(resumed.sim->step_count, whole.sim->step_count);

    // Every block from the resume point on holds what the whole run wrote, to its digits;
    // the resume point's block repeats the block resumed from.
    const auto got = run_folder::blocks(resumed.file(name + ".dout"));
    QCOMPARE(got.size(), expected.size() + 1);
    QStringList bad;
    for (std::size_t b = static_cast<std::size_t>(stop_at) + 1; b < got.size(); ++b) {
        QCOMPARE(got[b].size(), expected[b - 1].size());
        bad << differences(name, expected[b - 1], got[b], QString("block %1").arg(b + 1));
    }
    QVERIFY2(bad.isEmpty(), qPrintable(bad.mid(0, 40).join("\n")));
}

void test_sim_runs::every_line_holds_the_header_count()
{
    // Two grain sets of quartz in the shale, three in the sand: the header counts the
    // sets of cell (1, 1, 1), and every line has as many values, a missing set as 0.
    const std::string sdb = replaced(text("quartz_column.sdb"),
                                     {{"    SP quartz VF 0.5 GR 0.002\n", "    SP quartz VF 0.3 GR 0.002\n    SP quartz VF 0.2 GR 0.004\n"},
                                      {"    SP quartz VF 0.6 GR 0.01\n",
                                       "    SP quartz VF 0.2 GR 0.01\n    SP quartz VF 0.2 GR 0.02\n    SP quartz VF 0.2 GR 0.03\n"}});
    run_folder::run r;
    r.put("column", sdb);
    QCOMPARE(r.start("column"), int(tovubk::run_finished));
    const int first = r.sim->cell_at(1, 1, 1)->solid[1].nset;
    QVERIFY(first == 2 || first == 3);
    QCOMPARE(r.sim->output_nvar, 61 + 4 * first);
    QVERIFY(r.file("column.lout").contains(QString("VAR area subset %1 SPC quartz UNIT NA").arg(first)));
    int lines = 0;
    for (const QString &line : r.file("column.dout").split('\n'))
        if (line.startsWith(' ')) {
            QCOMPARE(line.split(' ', Qt::SkipEmptyParts).size(), 2 + r.sim->output_nvar);
            ++lines;
        }
    QCOMPARE(lines, 5 * r.sim->output_count);
    // The cell with fewer sets writes 0 for the sets it lacks.
    bool padded = false;
    for (int k = 1; k <= r.sim->NZ; ++k)
        padded = padded || r.sim->cell_at(1, 1, k)->solid[1].nset < first;
    QCOMPARE(padded, first == 3);
}

void test_sim_runs::drying_water_column_is_no_finished_run()
{
    // The column's water is gone after a year of a two-year history: the run says why it
    // stopped and reports itself incomplete, so the console program exits non-zero.
    const std::string sdb = replaced(text("quartz_wcol.sdb"),
                                     {{"WCOL 0 EVAP 0.01 :\n  WCOL 1 EVAP 0.01 :", "WCOL 0 EVAP 201 :\n  WCOL 1 EVAP 201 :"},
                                      {"  SUBS 1 TC 25", "  SUBS 2 TC 25"}});
    QVERIFY(!sdb.empty());
    run_folder::run r;
    r.put("dry", sdb);
    QCOMPARE(r.start("dry"), int(tovubk::run_incomplete));
    const QString console = r.console();
    QVERIFY2(console.contains("\t##  WATERCOLUMN HEIGHT "), qPrintable(console.right(2000)));
    QVERIFY(console.contains("\t##  WATER COLUMN DRIED OUT BEFORE THE END TIME.\n\t  TERMINATING SIMULATION:\n"));
    QVERIFY(!console.contains("END OF SIMULATION REACHED"));
    QCOMPARE(QString::fromStdString(r.sim->termination_message()), QString("WATER COLUMN DRIED OUT"));
    QVERIFY(r.sim->sim_time < r.sim->end_time);
}

TOVU_TEST_CORE_MAIN(test_sim_runs)
#include "test_sim_runs.moc"
