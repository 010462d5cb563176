// Recovery of a run: which block it resumes from, the snapshot, what stops it, the
// layouts of older output generations, long and short data lines, and the y column of
// three-dimensional runs.
#include "tovu_test.h"

#include "run_folder.h"
#include "simulator/sim_output_columns.h"

#include <QHash>

#include <cmath>

#include <sys/stat.h>
#include <unistd.h>

using sim_fixture::quiet_sim;
using sim_fixture::replaced;
using sim_fixture::text;
using sim_fixture::write_file;

namespace {

// quartz_batch with output at every step: 15 blocks, step k in block k + 1.
std::string every_step() { return replaced(text("quartz_batch.sdb"), {{"SIMULATION_CONTROL\n", "SIMULATION_CONTROL\n  OUT_STEP 1\n"}}); }

// A run of every_step() whose output a recovery then reads, with its files edited.
struct resumed
{
    run_folder::run first, second;
    explicit resumed(const std::function<void(const QString &out)> &edit = {})
    {
        first.put("case", every_step());
        first.start("case");
        second.put("case", every_step());
        second.take_output(first);
        if (edit)
            edit(second.dir.path() + "/out/case");
    }
    int start(const QStringList &recover) { return second.start("case", QStringList{"-recover"} + recover); }
    QString stop() const { return QString::fromStdString(second.sim->termination_message()); }
};

void rewrite(const QString &path, const std::function<QString(QString)> &edit)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = edit(QString::fromUtf8(f.readAll()));
    f.close();
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

// The data file with block 3 edited: its cell line dropped ("next"), cut to 20 words
// ("short"), or one value set ("porosity -5": the word of variable 9, after x and depth);
// or a word of its SEGMENT line set ("time 5").
QString edit_block_3(const QString &dout, const QString &fault)
{
    QStringList lines = dout.split('\n');
    const qsizetype segment = lines.indexOf(QRegularExpression("^SEGMENT 1 1 70 : 3 .*"));
    if (segment < 0 || segment + 1 >= lines.size())
        return dout;
    const qsizetype cell = segment + 1;
    QStringList words = lines[cell].split(' ', Qt::SkipEmptyParts);
    const QStringList change = fault.split(' ');
    // Variables of quartz_batch's line: sediment 1..16, water 17..25, then the blocks.
    static const QHash<QString, int> variable = {{"porosity", 9},      {"temperature", 7}, {"lithology", 2},
                                                 {"permeability", 12}, {"phi_rate", 10},   {"h2o_evolution", 24},
                                                 {"quartz_area", 69}};
    // Words of the SEGMENT line.
    static const QHash<QString, int> clock = {{"time", 6}, {"steps", 7}, {"dt", 9}};
    if (fault == "next")
        lines.removeAt(cell);
    else if (fault == "short")
        lines[cell] = " " + words.mid(0, 20).join(' ');
    else if (change[0] == "var" && change.size() == 3) {
        words[1 + change[1].toInt()] = change[2];
        lines[cell] = " " + words.join(' ');
    } else if (variable.contains(change[0]) && change.size() == 2) {
        words[1 + variable.value(change[0])] = change[1];
        lines[cell] = " " + words.join(' ');
    } else if (clock.contains(change[0]) && change.size() == 2) {
        QStringList head = lines[segment].split(' ');
        head[clock.value(change[0])] = change[1];
        lines[segment] = head.join(' ');
    }
    return lines.join('\n');
}

// Builds every cell's collector again, after a flag that changes the columns was set.
void collectors_again(tovubk &s)
{
    s.collectors.clear();
    s.collector_grid.clear();
    for (std::size_t p = 1; p < s.cell_list.size(); ++p)
        s.setup_output_collector(s.cell_list[p].cell);
    if (s.wcol)
        s.setup_output_collector_wcol(s.wcol.get());
}

} // namespace

class test_sim_recover : public QObject
{
    Q_OBJECT

private slots:
    void resumes_from_the_block_asked_for();
    void snapshot_whatever_its_count();
    void stops_data();
    void stops();
    void resume_without_a_step_names_its_file();
    void older_layout_data();
    void older_layout();
    void three_dimensional_lines();
    void every_column_round_trip_data();
    void every_column_round_trip();
    void damaged_value_of_each_column_data();
    void damaged_value_of_each_column();
    void recovery_at_the_end_changes_nothing_data();
    void recovery_at_the_end_changes_nothing();
};

void test_sim_recover::resumes_from_the_block_asked_for()
{
    resumed r;
    QCOMPARE(r.first.sim->output_count, 15);
    QCOMPARE(r.start({"dout", "3"}), int(tovubk::run_finished));
    const QString console = r.second.console();
    QVERIFY(console.contains("\t>>  Recover : status TRUE option [ dout ] SEG idx [ 3 ]\n"));
    QVERIFY(console.contains("\t>>  Reading from output file ... \n\t>>  RECOVER: SEGMENT 1\n\t>>  RECOVER: SEGMENT 2\n"
                             "\t>>  RECOVER: SEGMENT 3\n\t>>  RECOVER: READING SEGMENT 3\n done.\n"));
    QVERIFY(!console.contains("RECOVER: SEGMENT 4"));
    // The header stays; blocks 1 to 3 stay, and the resumed run's blocks (its recovery
    // point, then steps 3 to 14) replace the later ones, in both files.
    QCOMPARE(r.second.file("case.lout").count("BEGIN : data header"), 1);
    QCOMPARE(r.second.file("case.dout").count("FORMAT 20131104"), 3 + 1 + 12);
    QCOMPARE(r.second.file("case.lout").count("\nSEGMENT "), 3 + 1 + 12);
    QVERIFY(r.second.file("case.dout").contains("SEGMENT 1 1 70 : 4 0.028125 2 dt 0.015625 yrs "));
}

void test_sim_recover::snapshot_whatever_its_count()
{
    // A run stopped after step 5 leaves the snapshot of that step, output count 6; the
    // snapshot is taken whatever the segment index.
    run_folder::run first;
    first.put("case", every_step());
    run_folder::run second;
    second.put("case", every_step());
    {
        std::unique_ptr<tovubk> sim = std::make_unique<tovubk>();
        first.out.str(std::string());
        sim->console = &first.out;
        sim->console_in = &first.in;
        sim->on_progress = [&](const tovubk_progress &p) {
            if (p.step_count == 5)
                sim->request_stop();
        };
        const std::string folder = first.dir.path().toStdString(), out = folder + "/out";
        const char *argv[] = {"tovubk", "-ip", folder.c_str(), "-i", "case", "-op", out.c_str(), "-os", "1"};
        sim->set_command_argv(9, argv);
        QCOMPARE(sim->tovubk_start(), int(tovubk::run_terminated));
    }
    second.take_output(first);
    QCOMPARE(second.start("case", {"-recover", "sout"}), int(tovubk::run_finished));
    QVERIFY(second.console().contains("\t>>  RECOVER: SEGMENT 6\n\t>>  RECOVER: READING SEGMENT 6\n"));
    QCOMPARE(second.sim->step_count, 14);
    QCOMPARE(second.sim->sim_time, tovubk::sec_year);
}

void test_sim_recover::stops_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("printed");
    QTest::newRow("no list file") << "no list" << "OUTPUT LIST FILE NOT FOUND" << "\t##  ERROR OUTPUT LIST FILE [ ";
    QTest::newRow("list without BEGIN") << "no begin" << "OUTPUT [ out/case.lout ] VAR. LIST FILE CANNOT BE PROCESSED"
                                        << "\t##  EOF, .sdb file; looking for section BEGIN.\n";
    QTest::newRow("block not in the file") << "segment 99" << "OUTPUT DATA SEGMENT IDX [ 99 ] NOT FOUND"
                                           << "\t>>  RECOVER: SEGMENT 15\n";
    QTest::newRow("another grid") << "nx" << "MISMATCHING DIMENSIONS COORD ix 2 iz 1 .SDB (1,1)" << "";
    QTest::newRow("data file ends in the block") << "cut"
                                                 << "RECOVERY FILE [ out/case.dout ] LINE 9 : BLOCK 3 ENDS BEFORE CELL "
                                                    "(1, 1, 1)"
                                                 << "##  [ 21, 21, 21 ] EOF, RECOVERY FILE.\n";
    // A block cut short and followed by another, and damaged values: named by file and line.
    QTest::newRow("block ended by the next") << "next"
                                             << "RECOVERY FILE [ out/case.dout ] LINE 9 : BLOCK 3 ENDS BEFORE CELL "
                                                "(1, 1, 1)"
                                             << "\t##  RECOVERY FILE [ out/case.dout ] LINE 9 : BLOCK 3 ENDS BEFORE "
                                                "CELL (1, 1, 1).\n";
    QTest::newRow("cell line cut short")
        << "short"
        << "RECOVERY FILE [ out/case.dout ] LINE 9 : CELL (1, 1, 1) HOLDS 18 OF ITS 70 "
           "VALUES"
        << "";
    QTest::newRow("porosity -5")
        << "porosity -5"
        << "RECOVERY FILE [ out/case.dout ] LINE 9 : CELL (1, 1, 1) porosity [ -5 ] IS OUTSIDE "
           "0 .. 1"
        << "";
    QTest::newRow("porosity 1e308") << "porosity 1e308"
                                    << "RECOVERY FILE [ out/case.dout ] LINE 9 : CELL (1, 1, 1) porosity [ 1e+308 ] IS "
                                       "OUTSIDE 0 .. 1"
                                    << "";
    // Every value the block sets: derived quantities keep their sign and a size below 1e30,
    // rates written per year are judged per year.
    QTest::newRow("permeability -1")
        << "permeability -1"
        << "RECOVERY FILE [ out/case.dout ] LINE 9 : CELL (1, 1, 1) permeability [ -1 ] IS OUTSIDE 0 .. 1e+30"
        << "";
    QTest::newRow("porosity change rate 1e308")
        << "phi_rate 1e308"
        << "RECOVERY FILE [ out/case.dout ] LINE 9 : CELL (1, 1, 1) porosity change rate [ 1e+308 ] IS OUTSIDE "
           "-1e+30 .. 1e+30"
        << "";
    QTest::newRow("h2o evolution 1e31 a year")
        << "h2o_evolution 1e31"
        << "RECOVERY FILE [ out/case.dout ] LINE 9 : CELL (1, 1, 1) h2o evolution [ 1e+31 ] IS OUTSIDE -1e+30 .. "
           "1e+30"
        << "";
    QTest::newRow("quartz area -1")
        << "quartz_area -1"
        << "RECOVERY FILE [ out/case.dout ] LINE 9 : CELL (1, 1, 1) area(ff) quartz [ -1 ] IS OUTSIDE 0 .. 1e+30"
        << "";
    // The block's clock: a time within the run, a whole step count, a step that is no longer than the run.
    QTest::newRow("time beyond the end")
        << "time 5"
        << "RECOVERY FILE [ out/case.dout ] LINE 8 : SEGMENT TIME [ 5 YRS ] IS OUTSIDE THE RUN, 0 .. 1 YRS"
        << "";
    QTest::newRow("step count -2") << "steps -2"
                                   << "RECOVERY FILE [ out/case.dout ] LINE 8 : SEGMENT STEP COUNT [ -2 ] IS NOT A "
                                      "WHOLE NUMBER IN 0 .. 2147483647"
                                   << "";
    QTest::newRow("step -1")
        << "dt -1"
        << "RECOVERY FILE [ out/case.dout ] LINE 8 : SEGMENT STEP [ -1 YRS ] IS OUTSIDE 0 .. 10 YRS"
        << "";
    QTest::newRow("time inf") << "time inf"
                              << "RECOVERY FILE [ out/case.dout ] LINE 8 : VALUE [ inf ] IS NOT A FINITE DECIMAL NUMBER"
                              << "";
    QTest::newRow("temperature nan")
        << "temperature nan"
        << "RECOVERY FILE [ out/case.dout ] LINE 9 : VALUE [ nan ] IS NOT A FINITE DECIMAL "
           "NUMBER"
        << "";
    QTest::newRow("lithology 2 of 1") << "lithology 2"
                                      << "RECOVERY FILE [ out/case.dout ] LINE 9 : CELL (1, 1, 1) lithology [ 2 ] IS "
                                         "NONE OF 1 .. 1"
                                      << "";
    // Files that are no files are refused before any is opened.
    QTest::newRow("data file a FIFO") << "fifo"
                                      << "OUTPUT DATA FILE [ out/case.dout ] IS A FIFO, NOT A FILE"
                                      << "";
    QTest::newRow("snapshot a directory") << "sout dir"
                                          << "OUTPUT SNAPSHOT FILE [ out/case.sout ] IS A DIRECTORY, NOT A FILE"
                                          << "";
    QTest::newRow("list file a loop of links")
        << "lout loop"
        << "OUTPUT LIST FILE [ out/case.lout ] IS A LOOP OF SYMBOLIC LINKS, NOT A FILE : Too many levels of symbolic "
           "links"
        << "";
    QTest::newRow("block of another model") << "nvar" << "OUTPUT DATA SEGMENT NVAR 69 DOES NOT MATCH THE MODEL (70)"
                                            << "\t##  RECOVER: the block holds 69 values per cell, this model writes 70.\n";
    QTest::newRow("a later format") << "format" << "UNKNOWN OUTPUT FORMAT IN LIST FILE" << "\t##  OUTPUT FORMAT [ 20240101 ]";
}

void test_sim_recover::stops()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    QFETCH(QString, printed);
    resumed r([&](const QString &out) {
        if (fault == "no list")
            QFile::remove(out + ".lout");
        else if (fault == "no begin")
            rewrite(out + ".lout", [](QString t) { return t.replace("BEGIN : data header", "START : data header"); });
        else if (fault == "nx")
            rewrite(out + ".dout", [](QString t) { return t.replace("SEGMENT 1 1 70 : 3 ", "SEGMENT 2 1 70 : 3 "); });
        else if (fault == "cut")
            rewrite(out + ".dout", [](QString t) { return t.left(t.indexOf("SEGMENT 1 1 70 : 3 ")) + "SEGMENT 1 1 70 : 3 0.0225 2 dt 0.01 yrs\n"; });
        else if (fault == "nvar")
            rewrite(out + ".dout", [](QString t) { return t.replace("SEGMENT 1 1 70 : 3 ", "SEGMENT 1 1 69 : 3 "); });
        else if (fault == "format")
            rewrite(out + ".lout", [](QString t) { return t.replace("FORMAT 20131104 ", "FORMAT 20240101 "); });
        else if (fault == "fifo") {
            QFile::remove(out + ".dout");
            QCOMPARE(mkfifo((out + ".dout").toLocal8Bit().constData(), 0600), 0);
        } else if (fault == "lout loop") {
            QFile::remove(out + ".lout");
            QCOMPARE(symlink("case.lout", (out + ".lout").toLocal8Bit().constData()), 0);
        } else if (fault == "sout dir") {
            QFile::remove(out + ".sout");
            QVERIFY(QDir().mkdir(out + ".sout"));
        } else {
            rewrite(out + ".dout", [&](QString t) { return edit_block_3(t, fault); });
        }
    });
    QCOMPARE(r.start({"dout", fault == "segment 99" ? "99" : "3"}), int(tovubk::run_terminated));
    QCOMPARE(r.stop(), message);
    QVERIFY2(r.second.console().contains(printed), qPrintable(r.second.console()));
    // Nothing of a stopped recovery reaches the data file (a FIFO would block this read).
    if (fault != "fifo")
        QVERIFY(!r.second.file("case.dout").contains("SEGMENT 1 1 70 : 16 "));

    // A source other than dout and sout: reached only from code, since the command
    // line refuses one.
    quiet_sim q;
    q.sim.recover_source = "lout";
    QCOMPARE(q.stop_of([](tovubk &s) { s.recover_simulation_driver(); }), std::string("UNKNOWN SIMULATION RECOVER OPTION "));
}

void test_sim_recover::resume_without_a_step_names_its_file()
{
    // A state from which no step goes through ends the run as any such run, and says where
    // the state came from.
    resumed r;
    r.second.prepare = [](tovubk &s) { s.rxn_result_hook = [](double) { return 0; }; };
    QCOMPARE(r.start({"dout", "3"}), int(tovubk::run_incomplete));
    QVERIFY2(r.second.console().contains("TOO SMALL.\n\t  TERMINATING SIMULATION:\n"), qPrintable(r.second.console()));
    QVERIFY(r.second.console().contains(
        "\t##  NO STEP WENT THROUGH FROM THE STATE OF THE RECOVERY FILE [ out/case.dout ].\n"));
}

namespace {

// Value n of a synthetic older data line: its position in thousandths, so every value is
// known by its place and lies in the range of its quantity; the lithology at 2 is 1.7.
double old_value(int n) { return n == 2 ? 1.7 : n / 1000.0; }

} // namespace

void test_sim_recover::older_layout_data()
{
    // The leading part of the generation from 20090802 to 20110201 has 22 values, then the
    // blocks.
    const auto v = old_value;
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<double>("expected");
    QTest::newRow("z, m to cm") << 20100101 << "z" << 100.0 * v(1);
    QTest::newRow("lithology, the integer part") << 20100101 << "lith" << 1.0;
    QTest::newRow("burial rate") << 20100101 << "burial" << v(4);
    QTest::newRow("pressure") << 20100101 << "pressure" << v(8);
    QTest::newRow("speed, per year to per second") << 20100101 << "speed" << v(9) / tovubk::sec_year;
    QTest::newRow("vz, per year to per second") << 20100101 << "vz" << v(11) / tovubk::sec_year;
    QTest::newRow("vz per year") << 20100101 << "vz_yr" << v(13);
    QTest::newRow("temperature") << 20100101 << "temperature" << v(14);
    QTest::newRow("porosity") << 20100101 << "porosity" << v(15);
    QTest::newRow("tortuosity") << 20100101 << "tortuosity" << v(18);
    QTest::newRow("bulk density") << 20100101 << "bulk density" << v(19);
    QTest::newRow("h2o evolution total") << 20100101 << "h2o total" << v(22);
    QTest::newRow("no porosity change in this generation") << 20100101 << "porosity change" << 0.0;
    QTest::newRow("no viscosity") << 20100101 << "viscosity" << 0.0;
    QTest::newRow("no dissolved solids") << 20100101 << "tds" << 0.0;
    QTest::newRow("no flux length") << 20100101 << "flux length" << 0.0;
    QTest::newRow("element water mass, times 1000") << 20100101 << "elem water 2" << v(24) * 1000.0;
    QTest::newRow("solute molarity") << 20100101 << "molar 3" << v(34);
    QTest::newRow("molality from molarity and density") << 20100101 << "molal 3" << v(34) / 1.5;
    QTest::newRow("activity coefficient") << 20100101 << "gamma 1" << v(36);
    QTest::newRow("rate") << 20100101 << "rate_ff" << v(44);
    QTest::newRow("empirical rate") << 20100101 << "rate_empr" << v(45);
    QTest::newRow("saturation") << 20100101 << "saturation" << v(46);
    QTest::newRow("volume fraction") << 20100101 << "vf" << v(48);
    QTest::newRow("one grain set of half the length as radius") << 20100101 << "radius" << 0.5 * v(49);
    QTest::newRow("its number density, the last value") << 20100101 << "number density" << v(51);
    QTest::newRow("the set's volume from the batch cell's bulk") << 20100101 << "set volume" << v(48) * v(6);
    QTest::newRow("no solid fraction") << 20100101 << "solid fraction" << 0.0;
    QTest::newRow("a short line gives 0 past its end") << 20100101 << "short saturation" << 0.0;
    // The leading part moves from one generation to the next: its first and last formats.
    QTest::newRow("oldest: no tortuosity") << 20090801 << "tortuosity" << 0.0;
    QTest::newRow("oldest: h2o total at 21") << 20090801 << "h2o total" << v(21);
    QTest::newRow("to 20110201: h2o total at 22") << 20110201 << "h2o total" << v(22);
    QTest::newRow("from 20110202: porosity change at 17") << 20110202 << "porosity change" << v(17);
    QTest::newRow("to 20110709: h2o total at 24") << 20110709 << "h2o total" << v(24);
    QTest::newRow("from 20110710: temperature at 16") << 20110710 << "temperature" << v(16);
    QTest::newRow("to 20131103: vz per year at 15") << 20131103 << "vz_yr" << v(15);
    QTest::newRow("to 20131103: h2o total at 26") << 20131103 << "h2o total" << v(26);
}

void test_sim_recover::older_layout()
{
    QFETCH(int, format);
    QFETCH(QString, quantity);
    QFETCH(double, expected);
    // quartz_batch: 3 elements, 4 solutes, 1 kinetic reaction, 1 solid: 51 values.
    const int nvar = 51;
    const bool cut = quantity.startsWith("short");
    QString line = " 0.5 0"; // x and depth
    for (int n = 1; n <= (cut ? 45 : nvar); ++n)
        line += QString(60, ' ') + QString::number(old_value(n)); // far beyond one sdb line
    QVERIFY(line.size() > 2001);
    run_folder::run r;
    r.put("case", every_step());
    QDir().mkpath(r.dir.path() + "/out");
    const QString list = QString("FORMAT %1 0 D # an older output header\nBEGIN : data header, variables list\n"
                                 "  1 VAR sediment SPC z UNIT meters\n 51 VAR solid SPC number density\n 51 END LIST\n")
                             .arg(format);
    const QString data = QString("FORMAT %1 0 D FILE case TIMESIM 0.5 TIMEEND 1 (yrs)\n").arg(format) +
                         "SEGMENT 1 1 51 : 4 0.5 7 dt 0.01 yrs 0 : 0 0 hrs x\n" + line + "\n";
    QVERIFY(write_file(r.dir.path() + "/out/case.lout", list.toUtf8()));
    QVERIFY(write_file(r.dir.path() + "/out/case.dout", data.toUtf8()));
    // The start sequence up to the recovery, with a known water density.
    quiet_sim q;
    tovubk *s = &q.sim;
    const QString before = QDir::currentPath();
    QDir::setCurrent(r.dir.path());
    const std::string stop = q.stop_of([&](tovubk &) {
        const char *argv[] = {"tovubk", "-ip", ".", "-i", "case", "-op", "out", "-recover", "dout", "4"};
        s->program_defaults();
        s->command_argv(10, argv);
        s->setup_data(s->sdb_path);
        s->setup_history(s->sdb_path);
        s->setup_domain(s->sdb_path);
        s->allocate_fixed_rxn();
        s->allocate_fixed_pv();
        s->setup_domain_patch();
        s->update_intrinsic_properties();
        s->output_configure();
        s->batch_cell->wat.density = 1.5;
        s->recover_simulation_driver();
    });
    QDir::setCurrent(before);
    QVERIFY2(stop.empty(), stop.c_str());
    QCOMPARE(s->recover_format, format);
    QCOMPARE(s->step_count, 7);
    QCOMPARE(s->sim_time, 0.5 * tovubk::sec_year);
    QCOMPARE(s->output_count, 4);
    const pt_cell &c = *s->batch_cell;
    const std::map<QString, double> got = {
        {"z", c.z},
        {"lith", c.lith},
        {"burial", c.burial_rate_m_my},
        {"pressure", c.flow.pressure},
        {"speed", c.flow.speed},
        {"vz", c.flow.vz},
        {"vz_yr", c.flow.vz_yr},
        {"temperature", c.flow.temperature},
        {"porosity", c.sed.porosity},
        {"tortuosity", c.sed.tortuosity},
        {"bulk density", c.sed.bulk_density},
        {"h2o total", c.h2o_evol_total},
        {"porosity change", c.sed.porosity_change},
        {"viscosity", c.wat.viscosity_kin},
        {"tds", c.wat.tds},
        {"flux length", c.flow.flux_length},
        {"elem water 2", c.elem[2].mass_water},
        {"molar 3", c.solute[3].molar},
        {"molal 3", c.solute[3].molal},
        {"gamma 1", c.solute[1].gamma},
        {"rate_ff", c.rxn_kin[1].rate_ff},
        {"rate_empr", c.rxn_kin[1].rate_empr},
        {"saturation", c.rxn_kin[1].saturation},
        {"short saturation", c.rxn_kin[1].saturation},
        {"vf", c.solid[1].volume_fraction},
        {"radius", c.solid[1].set[1].radius},
        {"number density", c.solid[1].set[1].number_density},
        {"set volume", c.solid[1].set[1].volume},
        {"solid fraction", c.solid[1].solid_fraction},
    };
    QVERIFY(got.count(quantity));
    QCOMPARE(got.at(quantity) + 1.0, expected + 1.0);
    QCOMPARE(c.solid[1].nset, 1);
    QCOMPARE(c.x, 50.0);
}

void test_sim_recover::three_dimensional_lines()
{
    // The SEGMENT line's NY is skipped, not compared; every cell line has a y column.
    quiet_sim q;
    tovubk &s = q.sim;
    s.NX = 2;
    s.NY = 3;
    s.NZ = 1;
    s.end_time = 2.0 * tovubk::sec_year; // as its TIMEEND
    s.recover_source = "dout";
    s.recover_segment = 5;
    std::istringstream list("FORMAT 20131104 3 D # header\nBEGIN : data header, variables list\n"
                            "  1 VAR a\n  2 VAR b\n  2 END LIST\n");
    std::string data = "FORMAT 20131104 3 D FILE x TIMESIM 1.5 TIMEEND 2 (yrs)\n"
                       "SEGMENT 2 7 1 2 : 5 1.5 9 dt 0.25 yrs 0 : 0 0 hrs x\n";
    for (int n = 1; n <= 6; ++n)
        data += QString(" %1 %2 0 %3 %4\n").arg(n).arg(10 * n).arg(100 * n).arg(100 * n + 1).toStdString();
    std::istringstream file(data);
    int nvar = 0;
    QCOMPARE(q.stop_of([&](tovubk &t) {
        nvar = t.recover_from_output_header(list, file);
        t.recover_get_space(nvar);
        t.recover_data_read(file, t.recover_3d, nvar);
    }),
             std::string());
    QVERIFY(s.recover_3d);
    QCOMPARE(nvar, 2);
    QCOMPARE(s.recover_time_yrs, 1.5);
    QCOMPARE(s.recover_step_count, 9);
    QCOMPARE(s.recover_dt_yrs, 0.25);
    // Cell (2, 3, 1) is the sixth line.
    const pt_recover_cell &last = s.recover_cells[s.cell_position(2, 3, 1)];
    QCOMPARE(last.x, 6.0);
    QCOMPARE(last.y, 60.0);
    QCOMPARE(last.values[1], 600.0);
    QCOMPARE(last.values[2], 601.0);
}

void test_sim_recover::every_column_round_trip_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("eqn_terms");
    QTest::newRow("batch") << "quartz_batch.sdb" << false;
    QTest::newRow("batch with the balance terms") << "quartz_batch.sdb" << true;
    QTest::newRow("batch under a water column") << "quartz_wcol.sdb" << false;
    QTest::newRow("vertical column") << "quartz_column.sdb" << false;
}

void test_sim_recover::every_column_round_trip()
{
    // Every column of every cell gets a value of its own, the block is written and read
    // back into cleared cells: each value returns to its place.
    QFETCH(QString, model);
    QFETCH(bool, eqn_terms);
    quiet_sim q;
    tovubk &s = q.sim;
    QCOMPARE(q.set_up(text(model.toUtf8().constData())), std::string());
    s.out_eqn_flag = eqn_terms;
    collectors_again(s);
    s.output_grain_set_counts();
    const int nvar = s.output_variable_count();
    s.output_nvar = nvar;
    s.output_count = 1;
    s.end_time = tovubk::sec_year;

    // The k-th value of the block, as written: k thousandths, within every column's range.
    struct placed
    {
        pt_cell *cell;
        const output_column *column;
        std::size_t member;
        double kept;
    };
    std::vector<placed> all;
    int k = 0;
    for (int i = 1; i <= s.NX; ++i)
        for (int kk = 1; kk <= s.NZ; ++kk) {
            pt_cell *cell = s.cell_at(i, 1, kk);
            pt_watercolumn_property *wcol = cell == s.batch_cell ? s.wcol.get() : nullptr;
            for (const output_column &c : output_columns()) {
                if (!column_written(s, c) || c.ivalue)
                    continue;
                const int members = c.block() ? column_members(s, c) : 1;
                for (int m = c.block() ? 1 : 0; m <= (c.block() ? members : 0); ++m) {
                    double *field = c.value(*cell, wcol, static_cast<std::size_t>(m));
                    QVERIFY(field);
                    // A cell's place is the grid's: it keeps its own.
                    if (std::string_view(c.spc) != "z")
                        *field = (++k % 900 + 1) / 1000.0 / c.scale;
                    all.push_back({cell, &c, static_cast<std::size_t>(m), *field});
                }
            }
        }
    QVERIFY(k > 0);
    std::ostringstream block;
    QCOMPARE(q.stop_of([&](tovubk &t) { t.output_data_dout(block); }), std::string());
    // Each line holds its coordinates and the header's count of values.
    const QStringList lines = QString::fromStdString(block.str()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2 + s.NX * s.NZ);
    for (qsizetype n = 2; n < lines.size(); ++n)
        QCOMPARE(lines[n].split(' ', Qt::SkipEmptyParts).size(), 2 + nvar);

    for (const placed &p : all)
        if (p.column->restored && std::string_view(p.column->spc) != "z")
            *p.column->value(*p.cell, p.cell == s.batch_cell ? s.wcol.get() : nullptr, p.member) = 0.0;
    s.recover_source = "dout";
    s.recover_segment = 1;
    std::istringstream list("FORMAT 20131104 0 D # header\nBEGIN : data header, variables list\n"
                            "  1 VAR a\n  1 END LIST\n");
    std::istringstream data(block.str());
    const std::string stop = q.stop_of([&](tovubk &t) {
        t.recover_get_space(t.recover_from_output_header(list, data));
        t.recover_data_read(data, false, nvar);
        t.recover_data_sorter_20131104();
        t.recover_set_global_data();
    });
    QVERIFY2(stop.empty(), stop.c_str());
    for (const placed &p : all) {
        if (!p.column->restored)
            continue;
        const double got = *p.column->value(*p.cell, p.cell == s.batch_cell ? s.wcol.get() : nullptr, p.member);
        QVERIFY2(std::fabs(got - p.kept) <= 1e-12 * std::fabs(p.kept),
                 qPrintable(QString("%1 %2 member %3: %4, written %5")
                                .arg(p.column->var, p.column->spc)
                                .arg(p.member)
                                .arg(got)
                                .arg(p.kept)));
    }
}

namespace {

// The name a refusal gives variable n of a list header: the SPC field of the cell's own
// quantities, else the VAR and SPC fields.
QString refused_name(const QString &lout, int n)
{
    const QRegularExpression line(QString("^ *%1 VAR (.*) SPC (.*) UNIT ").arg(n), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(lout);
    if (!m.hasMatch())
        return {};
    const QString var = m.captured(1), spc = m.captured(2);
    return var == "sediment" || var == "water" ? spc : var + " " + spc;
}

// The cell lines of the last block of a data file.
QString last_block_lines(const QString &dout)
{
    const qsizetype at = dout.lastIndexOf("\nSEGMENT ");
    return at < 0 ? QString() : dout.mid(dout.indexOf('\n', at + 1));
}

} // namespace

void test_sim_recover::damaged_value_of_each_column_data()
{
    QTest::addColumn<int>("variable");
    QTest::addColumn<QString>("value");
    // quartz_batch's 70 variables, each set to a value it cannot hold: below 0, or for a
    // quantity of either sign (the burial rate and geothermal gradient, the porosity's
    // change, the H2O evolution, the charge balance and the rates) beyond any size; the
    // fractions also above 1.
    static const QList<int> signed_variables = {3, 4, 10, 11, 22, 24, 25, 60, 62};
    for (int n = 1; n <= 70; ++n) {
        const QString value = signed_variables.contains(n) ? "1e+31" : "-1";
        QTest::newRow(qPrintable(QString("variable %1 at %2").arg(n).arg(value))) << n << value;
    }
    for (int n : {9, 56, 64, 65})
        QTest::newRow(qPrintable(QString("variable %1 at 2").arg(n))) << n << "2";
}

void test_sim_recover::damaged_value_of_each_column()
{
    // One value of block 3 damaged: the recovery refuses it, naming the file, the line, the
    // cell and the quantity as the list header names it, or ends as the undamaged one does.
    QFETCH(int, variable);
    QFETCH(QString, value);
    static const QString undamaged = [] {
        resumed r;
        return r.start({"dout", "3"}) == tovubk::run_finished ? last_block_lines(r.second.file("case.dout"))
                                                              : QString();
    }();
    QVERIFY(!undamaged.isEmpty());
    resumed r([&](const QString &out) {
        rewrite(out + ".dout", [&](QString t) { return edit_block_3(t, QString("var %1 %2").arg(variable).arg(value)); });
    });
    const QString name = refused_name(r.second.file("case.lout"), variable);
    QVERIFY(!name.isEmpty());
    const int result = r.start({"dout", "3"});
    if (result == tovubk::run_terminated) {
        const QString refusal =
            QString("RECOVERY FILE [ out/case.dout ] LINE 9 : CELL (1, 1, 1) %1 [ %2 ] IS ").arg(name, value);
        QVERIFY2(r.stop().startsWith(refusal), qPrintable(r.stop()));
        return;
    }
    QCOMPARE(result, int(tovubk::run_finished));
    QCOMPARE(last_block_lines(r.second.file("case.dout")), undamaged);
}

void test_sim_recover::recovery_at_the_end_changes_nothing_data()
{
    QTest::addColumn<QStringList>("source");
    QTest::newRow("the last data block") << QStringList{"dout", "15"};
    QTest::newRow("the snapshot of the end") << QStringList{"sout"};
}

void test_sim_recover::recovery_at_the_end_changes_nothing()
{
    // A run recovered from the state of its end takes no step and writes nothing.
    QFETCH(QStringList, source);
    resumed r;
    QCOMPARE(r.first.sim->output_count, 15);
    const QStringList files = {"case.lout", "case.dout", "case.sout", "case-stat.txt"};
    QStringList before;
    for (const QString &f : files)
        before << r.second.file(f);
    QCOMPARE(r.start(source), int(tovubk::run_finished));
    const QString console = r.second.console();
    QVERIFY2(console.contains("\t>>  RECOVER: THE RUN IS COMPLETE, SEGMENT 15 IS AT ITS END TIME 1 (yrs); NO STEP IS "
                              "TAKEN AND ITS FILES STAY AS THEY ARE.\n"),
             qPrintable(console.right(2000)));
    QVERIFY(!console.contains("RECOVERY-POINT"));
    QCOMPARE(r.second.sim->step_count, r.first.sim->step_count);
    for (qsizetype n = 0; n < files.size(); ++n) {
        QVERIFY(!before[n].isEmpty());
        QCOMPARE(r.second.file(files[n]), before[n]);
    }
}

TOVU_TEST_CORE_MAIN(test_sim_recover)
#include "test_sim_recover.moc"
