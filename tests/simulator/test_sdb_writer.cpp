// The sdb writer without its window: the golden file of a small batch, the rules of the
// section writers, what the export refuses or leaves out, the file written whole or not
// at all, and an exported file that the simulator reads without a complaint and runs.
#include "tovu_test.h"

#include "export_fixture.h"
#include "simulator/sdb_writer.h"
#include "sim_fixture.h"

#include "foundation/thermo_prop.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>

using export_fixture::chemistry;
using sim_fixture::file_text;
using sim_fixture::write_file;

namespace {

// The writer of the fixture with calcite exported.
sdb_writer writer_of(chemistry &c, bool with_calcite = true)
{
    sdb_writer w;
    w.batch = &c.batch;
    if (with_calcite)
        w.rxnsExport << c.solid_rxn();
    w.elementsComp = sdb_writer::element_rows(&c.batch);
    w.sdbRoot = "calcite.sdb";
    w.generated = QDateTime(QDate(2026, 3, 1), QTime(9, 30, 5));
    return w;
}

QString joined(const QStringList &lines) { return lines.join(QString()); }

// The generation time, masked.
QString masked(QString text)
{
    return text.replace(QRegularExpression("^time generated : \\S+$", QRegularExpression::MultilineOption),
                        "time generated : <time>");
}

} // namespace

class test_sdb_writer : public QObject
{
    Q_OBJECT

private slots:
    void golden_file();
    void line_rules_data();
    void line_rules();
    void element_rows();
    void waters_and_lithology();
    void log_k_with_powers_and_factor();
    void names_become_single_words();
    void refusals_data();
    void refusals();
    void couple_without_its_carrier_left_out();
    void vant_hoff_written_as_its_fit();
    void file_written_whole_or_not_at_all();
    void simulator_reads_and_runs_the_export_data();
    void simulator_reads_and_runs_the_export();
};

void test_sdb_writer::golden_file()
{
    chemistry c;
    const QString text = masked(joined(writer_of(c).compile_sdbFile()));
    const QString golden = QStringLiteral(TOVU_TEST_DATA_DIR "/simulator/golden/calcite_export.sdb");
    if (qEnvironmentVariableIsSet("TOVU_WRITE_GOLDEN"))
        QVERIFY(write_file(golden, text.toUtf8()));
    QCOMPARE(text, file_text(golden));
}

void test_sdb_writer::line_rules_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QStringList>("expected");
    const QString rule = QString(50, '-') + "\n";
    QTest::newRow("no solid reaction chosen")
        << "no solids"
        << QStringList{"NRXN 0 : \nEND REACTIONS_KINETIC_LIST\n",
                       "# content, solid properties\n" + rule + "SECTION_END DATA_SOLID\n",
                       "# content, kinetic reaction properties\n" + rule + "SECTION_END DATA_RXN_SLOW\n",
                       "SEGMENT_COMP \nEND SEGMENT_COMP \n"};
    QTest::newRow("dissolved oxygen is its own component")
        << "O2(aq)" << QStringList{"NAME o2(aq) \nSEGMENT_COMPOSITION \nNSP 1 \nSP  1  o2(aq) \nEND SEGMENT_COMPOSITION \n"};
    QTest::newRow("o2(aq) is not the batch's dissolved oxygen")
        << "o2(aq)" << QStringList{"NAME o2(aq) \nSEGMENT_COMPOSITION \nNSP 1 \nSP 2  o \nEND SEGMENT_COMPOSITION \n"};
    QTest::newRow("reaction without log K coefficients")
        << "no coefficients" << QStringList{"SEGMENT_EQK \nNSP 0 \nEND SEGMENT_EQK \n"};
    QTest::newRow("reals as %g writes them")
        << "numbers" << QStringList{"MOLWT 1.23457e+06 \n", "DMOLAR 1e-05 \n", "ICHARGE 2 \n", "ICHARGE -1 \n",
                                    "MOLWT 100.087 \n"};
}

void test_sdb_writer::line_rules()
{
    QFETCH(QString, variant);
    QFETCH(QStringList, expected);
    chemistry c;
    sdb_writer w = writer_of(c, variant != "no solids");
    if (variant == "O2(aq)" || variant == "o2(aq)") {
        c.solute(variant, 0, 3, 31.998, {{"O", 2}});
        c.sd->rxnsAq << c.rxn("O2 half reaction", {{variant, -1}, {"H2O", 1}}, {-2.9});
    }
    else if (variant == "no coefficients")
        c.solid_rxn()->eqk->coeff.clear();
    else if (variant == "numbers") {
        c.sd->solids.first()->molwt = 1234567;
        c.sd->solids.first()->densitymolar = 0.00001;
    }
    const QString text = joined(w.compile_sdbFile());
    for (const QString &part : expected)
        QVERIFY2(text.contains(part), qPrintable(part));
    // No line is empty, every line ends with its line feed.
    for (const QString &line : w.compile_sdbFile()) {
        QVERIFY(line.endsWith('\n'));
        QVERIFY(line.size() > 1);
    }
}

void test_sdb_writer::element_rows()
{
    chemistry c;
    auto rows = [&] {
        QStringList out;
        for (const one_elementComp &r : sdb_writer::element_rows(&c.batch))
            out << QString("%1 %2 %3").arg(r.element, r.solute).arg(r.molal);
        return out;
    };
    // Hydrogen and oxygen come last, as the hydrogen ion and water; Na has no solute.
    QCOMPARE(rows(), (QStringList{"Ca Ca++ 0.0098", "C HCO3- 0.0019", "Na  0", "H H+ 4.2e-09", "O H2O 1"}));

    // The largest molality wins, the first on a tie; a result solute the batch lacks is
    // passed over, whatever its molality.
    c.sd->solutes.at(1)->inuse = true;
    c.solute("NaCl(aq)", 0, 3, 58.44, {{"Na", 1}, {"Cl", 1}});
    one_water_result *result = c.sd->waters.first()->results;
    for (const auto &[name, molal] : QList<QPair<QString, double>>{{"NaSO4-", 0.5}, {"Na+", 0.01}, {"NaCl(aq)", 0.001}}) {
        auto *s = c.sd->adopt(new one_waterResult_solute);
        s->solute = name;
        s->cmolal = molal;
        result->soln_aq.append(s);
    }
    auto *tie = c.sd->adopt(new one_waterResult_solute);
    tie->solute = "CO3--";
    tie->cmolal = 0.0019; // as much as HCO3-, but later
    result->soln_aq.append(tie);
    auto *o2 = c.sd->adopt(new one_waterResult_solute);
    o2->solute = "O2(aq)";
    o2->cmolal = 2.5e-4;
    result->soln_aq.append(o2);
    QCOMPARE(rows(), (QStringList{"Ca Ca++ 0.0098", "C HCO3- 0.0019", "Na Na+ 0.01", "H H+ 4.2e-09", "O H2O 1",
                                  "O2(aq) O2(aq) 0.00025"}));

    // Without a result there are no rows.
    c.sd->discard(result);
    c.sd->waters.first()->results = nullptr;
    QVERIFY(rows().isEmpty());
}

void test_sdb_writer::waters_and_lithology()
{
    chemistry c;
    auto *second = c.sd->make<one_water>();
    second->name = "River";
    c.sd->waters.append(second);
    for (const char *name : {"Aragonite", "Dolomite"}) {
        one_rxn *r = c.rxn(name, {{"Ca++", 1}}, {1.0});
        r->elemental = c.sd->make<one_comp_elements>();
        c.sd->rxnsSolid << r;
    }
    sdb_writer w = writer_of(c, false);
    w.rxnsExport = c.sd->rxnsSolid;
    const QString water = joined(w.compile_water());
    QVERIFY(water.contains("NDATA 2 \nID 0  default_set : \nID 1  River : \nEND WATER_COMPOSITION_LIST\n"));
    const QString sp = "NSP 4 \nSP  1  1 ca++  C 0.0098 \nSP  1  1 hco3-  C 0.0019 \nSP  1  1 h+  C 4.2e-09 \n"
                       "SP  1  1 h2o  C 1 \nEND SEGMENT_COMPOSITION\n";
    QVERIFY(water.contains("DATA_WATER 0 \nNAME  default_set \nSEGMENT_COMPOSITION\nNRXN 0 \n" + sp));
    QVERIFY(water.contains("DATA_WATER 1 \nNAME  River \nSEGMENT_COMPOSITION\nNRXN 0 \n" + sp));
    // The row without a solute is left out, and said so.
    QCOMPARE(w.notes(), QStringList{"Element [ Na ]: no solute of the water's result holds it; it is left out of the "
                                    "water compositions."});
    QVERIFY(joined(w.compile_lithologies())
                .contains("SEGMENT_COMP \nSP calcite  VF 0.20  GR 0.001  NSET 1 \nSP aragonite  VF 0.0  GR 0.001  "
                          "NSET 1 \nSP dolomite  VF 0.0  GR 0.001  NSET 1 \nEND SEGMENT_COMP \n"));

    // No element rows: every water block has none.
    w.elementsComp.clear();
    QCOMPARE(joined(w.compile_water()).count("NRXN 0 \nNSP 0 \nEND SEGMENT_COMPOSITION\n"), 2);
    QVERIFY(w.notes().isEmpty());
}

void test_sdb_writer::log_k_with_powers_and_factor()
{
    // log K = c0 + sum c_k T^q_k: the stored powers, the factor on K in the constant.
    chemistry c;
    one_rxn_eqk *eqk = c.solid_rxn()->eqk;
    eqk->coeff = {1.5, 0.02, -3e-4, 7e-3};
    eqk->quotient = {9, 1, 2, 0.5}; // the constant's own power is never used
    eqk->factor = 100.0;
    sdb_writer w = writer_of(c);
    const QString text = joined(w.compile_rxns_kinetic());
    QVERIFY(text.contains("NSP 4 \nSP 3.5  0 : \nSP 0.02  1 : \nSP -0.0003  2 : \nSP 0.007  0.5 : \n"));

    // The simulator's log K of the exported reaction is the batch's at every temperature.
    QTemporaryDir dir;
    QStringList lines;
    QCOMPARE(w.write(dir.path() + "/k.sdb", lines), int(sdb_writer::export_done));
    sim_fixture::quiet_sim q;
    std::istringstream file(file_text(dir.path() + "/k.sdb").toStdString());
    QCOMPARE(q.read_species(file.str()), std::string());
    thermo_prop props;
    for (double t : {0.01, 25.0, 60.0, 150.0, 300.0})
        QCOMPARE(q.sim.equil_constant_rxn(q.sim.rxn_kin[1], 0.0, t), props.eqk_Log10(eqk, t));
}

void test_sdb_writer::names_become_single_words()
{
    // Blanks, commas and line breaks would split a name, and a line break could even
    // start a keyword line of its own.
    chemistry c;
    c.sd->waters.first()->name = "sea water,\nEND DATA_WATER";
    c.solid_rxn()->name = "Mg Calcite\r\nSP x";
    const QString text = joined(writer_of(c).compile_sdbFile());
    QVERIFY(text.contains("ID 0  sea_water__END_DATA_WATER : \n"));
    QVERIFY(text.contains("NAME  sea_water__END_DATA_WATER \n"));
    QVERIFY(text.contains("ID mg_calcite__sp_x : \n"));
    QVERIFY(text.contains("DATA_RXN_SLOW 0 \nNAME mg_calcite__sp_x \n"));
    QCOMPARE(text.count("\nEND DATA_WATER\n"), 1);
    QCOMPARE(sdb_writer::sdb_name("Ab\tC"), QString("ab_c"));
    QCOMPARE(sdb_writer::sdb_name("Ab C", true), QString("Ab_C"));
    QCOMPARE(sdb_writer::sdb_name(""), QString("_"));
}

void test_sdb_writer::refusals_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("aqueous reaction in van't Hoff form is written as its fit") << "vant hoff aqueous" << "";
    QTest::newRow("solid reaction in van't Hoff form is written as its fit") << "vant hoff solid" << "";
    QTest::newRow("reaction without log K data") << "no eqk" << "Reaction [ CO3-- ]: it has no log K polynomial.";
    QTest::newRow("solid not in the batch")
        << "no solid" << "Solid reaction [ Calcite ]: its solid [ Aragonite ] is not in the chemical system.";
    QTest::newRow("species not in use")
        << "species not in use" << "Reaction [ Calcite ]: its species [ Na+ ] is not a solute in use.";
    QTest::newRow("no batch") << "no batch" << "No chemical system to export.";
    // Water's log K 0 would put 1e8 mol/kg of OH- beside the water's H+: found at export.
    QTest::newRow("water the simulator cannot resolve")
        << "unresolved"
        << "The simulator cannot resolve the water [ default_set ] at 30 C: its conditions contradict "
           "the equilibria of the exported reactions there.";
    QTest::newRow("reaction not in use is not checked") << "not in use" << "";
    QTest::newRow("van't Hoff type with a polynomial is written") << "both forms" << "";
}

void test_sdb_writer::refusals()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    chemistry c;
    sdb_writer w = writer_of(c);
    // The same log K at 25 C, as van't Hoff gives it: the water still resolves.
    auto vant_hoff = [](one_rxn *r) {
        r->eqk->type_eqn = eqkLog10_vantHoff;
        r->eqk->lnK25 = r->eqk->coeff.value(0) * std::log(10.0);
        r->eqk->coeff.clear();
    };
    if (fault == "vant hoff aqueous")
        vant_hoff(c.sd->rxnsAq.at(0));
    else if (fault == "vant hoff solid")
        vant_hoff(c.solid_rxn());
    else if (fault == "no eqk")
        c.sd->rxnsAq.at(1)->eqk = nullptr;
    else if (fault == "no solid")
        c.solid_rxn()->name_species = "Aragonite";
    else if (fault == "species not in use") {
        c.solid_rxn()->composition->solute << "Na+";
        c.solid_rxn()->composition->stoich << 1.0;
    } else if (fault == "no batch")
        w.batch = nullptr;
    else if (fault == "unresolved")
        c.sd->rxnsAq.at(0)->eqk->coeff = {0.0};
    else if (fault == "not in use")
        vant_hoff(c.sd->rxnsAq.at(2));
    else if (fault == "both forms")
        c.sd->rxnsAq.at(0)->eqk->type_eqn = eqkLog10_vantHoff;

    QTemporaryDir dir;
    const QString path = dir.path() + "/out.sdb";
    QStringList lines;
    const int status = w.write(path, lines);
    if (message.isEmpty()) {
        QVERIFY2(status == int(sdb_writer::export_done), qPrintable(lines.join('\n')));
        QVERIFY(QFile::exists(path));
    } else {
        QCOMPARE(status, int(sdb_writer::export_refused));
        QCOMPARE(lines, QStringList{message});
        QVERIFY(!QFile::exists(path));
    }
}

void test_sdb_writer::couple_without_its_carrier_left_out()
{
    // A reduced water holds no dissolved oxygen: the couple written with O2(aq) cannot be
    // carried, and neither can what is built on its oxidised species. They go, with a
    // note each; a chosen solid that needs them is refused.
    chemistry c;
    c.solute("Fe+++", 3, 9, 55.845, {{"Fe", 1}});
    c.solute("FeOH++", 2, 4.5, 72.852, {{"Fe", 1}, {"O", 1}, {"H", 1}});
    c.sd->rxnsAq << c.rxn("Fe+++", {{"Fe+++", -1}, {"H2O", -0.5}, {"O2(aq)", 0.25}, {"H+", 1}}, {-8.49})
                 << c.rxn("FeOH++", {{"FeOH++", -1}, {"H+", -1}, {"Fe+++", 1}, {"H2O", 1}}, {2.19});
    sdb_writer w = writer_of(c);
    QTemporaryDir dir;
    QStringList lines;
    QCOMPARE(w.write(dir.path() + "/fe.sdb", lines), int(sdb_writer::export_done));
    QVERIFY(lines.contains("Reaction [ Fe+++ ]: its species [ O2(aq) ] is not a solute in use, so the simulator "
                           "cannot hold it; it is left out."));
    QVERIFY(lines.contains("Reaction [ FeOH++ ]: its species [ Fe+++ ] is left out of the file; it is left out too."));
    const QString text = file_text(dir.path() + "/fe.sdb");
    QVERIFY(!text.contains("NAME fe+++"));
    QVERIFY(!text.contains("NAME feoh++"));
    sim_fixture::quiet_sim q;
    QCOMPARE(q.read_species(text.toStdString()), std::string());

    c.solid_rxn()->composition->solute << "FeOH++";
    c.solid_rxn()->composition->stoich << 1.0;
    QCOMPARE(w.write(dir.path() + "/refused.sdb", lines), int(sdb_writer::export_refused));
    QCOMPARE(lines, QStringList{"Reaction [ Calcite ]: its species [ FeOH++ ] is left out of the file, with the "
                                "aqueous reaction that forms it."});
}

void test_sdb_writer::vant_hoff_written_as_its_fit()
{
    // Calcite-like numbers: log K 1.85 at 25 degC, an enthalpy of -2.3 kcal/mol.
    chemistry c;
    one_rxn_eqk *eqk = c.solid_rxn()->eqk;
    eqk->type_eqn = eqkLog10_vantHoff;
    eqk->coeff.clear();
    eqk->lnK25 = 1.85 * std::log(10.0);
    eqk->dH = -2.3;
    sdb_writer w = writer_of(c);
    QTemporaryDir dir;
    QStringList lines;
    QCOMPARE(w.write(dir.path() + "/k.sdb", lines), int(sdb_writer::export_done));
    sim_fixture::quiet_sim q;
    QCOMPARE(q.read_species(file_text(dir.path() + "/k.sdb").toStdString()), std::string());
    // The simulator's log K follows van't Hoff over 0 to 300 degC, as closely as the fit
    // says, and that is close.
    const double worst = sdb_writer::vant_hoff_worst_deviation(eqk->lnK25, eqk->dH);
    QVERIFY2(worst < 1e-3, qPrintable(QString::number(worst)));
    double seen = 0.0;
    for (double t = 0.0; t <= 300.0; t += 7.5)
        seen = std::max(seen, std::fabs(q.sim.equil_constant_rxn(q.sim.rxn_kin[1], 0.0, t) -
                                        thermo_prop::logK_vantHoff(eqk->lnK25, eqk->dH, t)));
    QVERIFY(seen <= worst * (1.0 + 1e-9));
    QVERIFY(std::fabs(q.sim.equil_constant_rxn(q.sim.rxn_kin[1], 0.0, 25.0) - 1.85) <= worst);
    qInfo("worst deviation of the van't Hoff fit: %g (log units)", worst);
}

void test_sdb_writer::file_written_whole_or_not_at_all()
{
    chemistry c;
    sdb_writer w = writer_of(c);
    QTemporaryDir dir;
    const QString path = dir.path() + "/calcite.sdb";
    QVERIFY(write_file(path, "an earlier export\n"));
    QStringList lines;

    // A refused export leaves the earlier file as it was.
    c.solid_rxn()->eqk->coeff.clear();
    QCOMPARE(w.write(path, lines), int(sdb_writer::export_refused));
    QCOMPARE(file_text(path), QString("an earlier export\n"));

    // A file that cannot be made says so.
    c.solid_rxn()->eqk->coeff = {1.0};
    QVERIFY(QDir(dir.path()).mkdir("taken.sdb"));
    QCOMPARE(w.write(dir.path() + "/taken.sdb", lines), int(sdb_writer::export_not_written));
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines.first().startsWith("The file [ " + dir.path() + "/taken.sdb ] cannot be written: "));
    QCOMPARE(w.write(QString(), lines), int(sdb_writer::export_not_written));

    // A written export replaces the file whole and leaves nothing else behind.
    QCOMPARE(w.write(path, lines), int(sdb_writer::export_done));
    QCOMPARE(file_text(path), joined(w.compile_sdbFile()));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"calcite.sdb"});
}

void test_sdb_writer::simulator_reads_and_runs_the_export_data()
{
    QTest::addColumn<bool>("unnamed_solute");
    QTest::addColumn<QStringList>("notes");
    QTest::newRow("calcite batch") << false
                                   << QStringList{"Element [ Na ]: no solute of the water's result holds it; it is "
                                                  "left out of the water compositions."};
    // Na+ in use and in the result, but no reaction names it: its block would take the
    // place of one the reader needs.
    QTest::newRow("a solute in use that no reaction names")
        << true
        << QStringList{"Solute [ Na+ ]: no exported reaction names it, so the simulator has no use for it; it is "
                       "left out.",
                       "Element [ Na ]: its solute [ Na+ ] is in no exported reaction; it is left out of the water "
                       "compositions."};
}

void test_sdb_writer::simulator_reads_and_runs_the_export()
{
    QFETCH(bool, unnamed_solute);
    QFETCH(QStringList, notes);
    chemistry c;
    if (unnamed_solute) {
        c.sd->solutes.at(1)->inuse = true;
        auto *na = c.sd->adopt(new one_waterResult_solute);
        na->solute = "Na+";
        na->cmolal = 0.01;
        c.sd->waters.first()->results->soln_aq.append(na);
    }
    QTemporaryDir dir;
    QStringList lines;
    const sdb_writer w = writer_of(c);
    QCOMPARE(w.write(dir.path() + "/calcite.sdb", lines), int(sdb_writer::export_done));
    QCOMPARE(lines, notes);
    QVERIFY(!file_text(dir.path() + "/calcite.sdb").contains("na+"));
    std::ostringstream out;
    std::istringstream in;
    tovubk sim;
    sim.console = &out;
    sim.console_in = &in;
    const std::string folder = dir.path().toStdString();
    const char *argv[] = {"tovubk", "-ip", folder.c_str(), "-i", "calcite", "-op", folder.c_str()};
    sim.set_command_argv(7, argv);
    QCOMPARE(sim.tovubk_start(), int(tovubk::run_finished));
    const QString console = QString::fromStdString(out.str());
    QVERIFY(console.contains("\t>>  Solutes data sorter, identified 7 / 7.\n"));
    QVERIFY(console.contains("\t  END OF SIMULATION REACHED.\n"));
    QCOMPARE(sim.sim_time, 0.98 * tovubk::sec_year);
    // The reader's only "##" lines are its notes of the solver and of solutes without
    // a fixed role: no complaint about the file.
    const QRegularExpression note("^\t##  (OPT_SLVR_RXN : 0, \\[ DEFAULT \\]|SOLUTE SPECIES \\[ \\S+ \\] NOT INDEXED AS idaq_)$");
    for (const QString &line : console.split('\n'))
        if (line.contains("##"))
            QVERIFY2(note.match(line).hasMatch(), qPrintable(line));
}

TOVU_TEST_CORE_MAIN(test_sdb_writer)
#include "test_sdb_writer.moc"
