// sdb lithology, water, burial-history and water-column sections, read after the
// species of the quartz fixture, with their limits.
#include "tovu_test.h"

#include "sim_fixture.h"

using sim_fixture::quiet_sim;
using sim_fixture::replaced;
using sim_fixture::text;

namespace {

// A simulator that has read the quartz species and is set for the history fixture:
// its format number (the line that one sdb file would share), a temperature model
// that needs depth and surface temperature, and a water column.
struct history_sim : quiet_sim
{
    // The species come first because the water SP lines name solutes such as h+ and sio2aq, which
    // are looked up among those already read. An opt_t of 0 makes setup_history ask for TEMP_INIT
    // instead of DEPTH and TSURFACE.
    explicit history_sim(int opt_t = 1, const std::string &species = text("quartz_batch.sdb"))
    {
        read_species(species);
        // Has to be set before the histories are read, since the layout of a water ID line depends
        // on it. At 20070600 the time stands before the name, as water_id_before_20070601 shows.
        sim.sdb_format = 20070601;
        sim.OPT_T = opt_t;
        sim.OPT_SIMTYPE = 1;
    }
    // Gives back the stop message, or an empty string when the whole text was read, so a test can
    // compare one value for both outcomes. The value setup_history returns is kept apart in
    // result.
    std::string read(const std::string &histories)
    {
        return stop_of([&](tovubk &s) {
            std::istringstream file(histories);
            result = s.setup_history(file);
        });
    }
    // Stays -1 until setup_history returns, so a 1 found here proves the reading ran to its end.
    int result = -1;
};

// The tolerance is relative: for 304.8 a difference of about 3e-7 passes, while for burial rates
// near 1e-10 only about 1e-19 does. Zero is therefore near nothing but zero. It is used where unit
// factors are multiplied in an order that may differ in the last bits.
bool near(double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(std::abs(a), std::abs(b)); }

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the rows for the slot
// of the same name without that ending. A pair must be renamed together. The tests build their own
// simulators, so none depends on what another has read.
class test_sdb_history : public QObject
{
    Q_OBJECT

private slots:
    void waters();
    void lithologies();
    void burial_history();
    void water_column_history();
    void lith_line_keywords();
    void lithology_types_data();
    void lithology_types();
    void water_id_before_20070601();
    void burial_table_edges();
    void time_units_data();
    void time_units();
    void pressures_from_the_constants();
    void stops_data();
    void stops();
};

void test_sdb_history::waters()
{
    history_sim h;
    // A failed QCOMPARE leaves the slot at once, so the indexing below is not reached after a
    // stop.
    QCOMPARE(h.read(text("histories.sdb")), std::string());
    const tovubk &s = h.sim;
    QCOMPARE(s.NWATER, 4);
    // Waters, their species and their reactions are numbered from 1, and slot 0 is padding.
    const pt_water &a = s.waters[1];
    QCOMPARE(a.name, std::string("inlet_a"));
    QCOMPARE(a.wtime_myr, 1.0);
    // A year counts 365.26 days of 86400 s, which is 31558464 s, so a million years is
    // 3.1558464e13 s.
    QCOMPARE(a.wtime_s, 3.1558464e13);
    QCOMPARE(a.ramp_s, 0.5 * 3.1558464e13);
    QCOMPARE(a.nrxn, 1);
    QCOMPARE(a.rxn_index[1], 1);
    QCOMPARE(a.nsp, 3);
    QCOMPARE(a.species[1].solute[1], 4); // sio2aq
    QCOMPARE(a.species[1].value, 1e-4);
    QVERIFY(a.species[1].fixed);
    QCOMPARE(a.species[2].nterms, 2);
    // The whole vector is compared, padding included. Solutes 2 and 3 are h+ and oh-, and with
    // coefficients 1 and -1 the entry constrains their difference, as in the line SP 2 1.0 h+ -1.0
    // oh- C 0.0.
    QCOMPARE(a.species[2].solute, (std::vector<int>{0, 2, 3}));
    QCOMPARE(a.species[2].coef, (std::vector<double>{0, 1.0, -1.0}));
    QVERIFY(!a.species[2].fixed);
    QCOMPARE(a.species[3].value, 55.5);
    // One place for each of the four solutes of the fixture, plus slot 0.
    QCOMPARE(a.conc.size(), std::size_t(5));

    QCOMPARE(s.waters[2].species[1].value, 1e-8);
    QVERIFY(s.waters[2].outlet && s.waters[2].top && s.waters[2].impose);
    QCOMPARE(s.waters[3].nsp, 0);
    QCOMPARE(s.waters[4].wtime_myr, 2.0);
    QCOMPARE(s.waters[4].species[2].nterms, 0); // counted but not given

    // Role lists by priority; the counts follow every TOP and BOTTOM word.
    QCOMPARE(s.NWATER_OUTLET, 1);
    QCOMPARE(s.waters_outlet[1]->name, std::string("sea"));
    // Water 2, the sea, is marked both outlet and top but is listed as outlet only, so the first
    // top water is rain. The top count below still includes the sea, which makes it 2, while the
    // inlet, top and bottom lists hold one water each.
    QCOMPARE(s.waters_top[1]->name, std::string("rain"));
    QCOMPARE(s.waters_bottom[1]->name, std::string("brine"));
    QCOMPARE(s.waters_inlet[1]->name, std::string("inlet_a"));
    QCOMPARE(s.NWATER_INLET + s.NWATER_TOP + s.NWATER_BOTTOM, 3);
    QCOMPARE(s.top_water_count, 2);
    QCOMPARE(s.bottom_water_count, 1);
    QCOMPARE(s.inlet_water_pos, 1);

    // Special entries: a single co2aq term, and the last entry with a cl- term.
    history_sim c(1, replaced(text("quartz_batch.sdb"),
                            {{"SP 1.0 h+\n    SP 1.0 oh-", "SP 1.0 h+\n    SP 1.0 oh-\n    SP 0 co2aq\n    SP 0 cl-"},
                             {"NSP 3\n    SP -1.0 h2o", "NSP 5\n    SP -1.0 h2o"},
                             {"WATER_COMPOSITION_LIST",
                              "DATA_SOLUTE\n NAME co2aq\n SEGMENT_COMPOSITION\n END\n SEGMENT_PROP\n END\n"
                              "DATA_SOLUTE\n NAME cl-\n SEGMENT_COMPOSITION\n END\n SEGMENT_PROP\n END\n"
                              "WATER_COMPOSITION_LIST"}}));
    // Four solutes of the fixture and the two inserted ones. The reaction's NSP had to grow from 3
    // to 5 with them, and their coefficient of 0 keeps them out of its stoichiometry.
    QCOMPARE(c.sim.NSOLUTE, 6);
    // An SP line gives its term count, then pairs of coefficient and solute, then C and the value.
    // The edits turn the third entry of water 1 into a lone co2aq term and add a cl- term to the
    // first entry of water 2, hence the positions 3 and 1 expected below.
    const std::string waters = replaced(text("histories.sdb"),
                                        {{"    SP 1 1.0 h2o C 55.5\n", "    SP 1 1.0 co2aq C 1e-3\n"},
                                         {"    SP 1 1.0 h+ C 1e-8\n", "    SP 2 1 h+ 1 cl- C 1e-8\n"}});
    QCOMPARE(QString::fromStdString(c.read(waters)), QString());
    QCOMPARE(c.sim.waters[1].co2aq_entry, 3);
    QCOMPARE(c.sim.waters[2].cl_entry, 1);
}

void test_sdb_history::lithologies()
{
    history_sim h;
    QCOMPARE(h.read(text("histories.sdb")), std::string());
    const tovubk &s = h.sim;
    QCOMPARE(s.grid_file, std::string("grids/column.grd"));
    QVERIFY(!s.grid_given); // GRID2D is not the command-line option
    QCOMPARE(s.NLITH, 2);
    const pt_lith &cap = s.liths[1];
    // Lengths are kept in centimetres: the line says THICK 2.5, in metres.
    QCOMPARE(cap.thick, 250.0);
    QCOMPARE(cap.water, 2);
    // Code 3 is the one shale and mud words lead to; lithology_types_data lists the codes.
    QCOMPARE(cap.type, 3);
    QCOMPARE(cap.poro_init, 0.35);
    QCOMPARE(cap.poro_pres, 0.1);
    QCOMPARE(cap.adj_shale_qtz, 0.5);
    QCOMPARE(cap.adj_shale_fsp, 1.0);
    QVERIFY(!cap.batch);
    QCOMPARE(cap.solid[1].nset, 2);
    // From the line SP quartz VF 0.2 GR 0.001. A volume above 0 needs a radius above 0, which a
    // row of stops_data checks.
    QCOMPARE(cap.solid[1].set[1].volume_fraction, 0.2);
    QCOMPARE(cap.solid[1].set[1].radius, 0.001);

    const pt_lith &sandy = s.liths[2];
    QCOMPARE(sandy.name, std::string("sandy"));
    QVERIFY(!h.printed("Error, lithology name"));
    QCOMPARE(sandy.type, 1);
    QCOMPARE(sandy.ncells, 4);
    QVERIFY(sandy.batch);
    // Metres to centimetres again, as HEIGHT 2 becomes 200 in lith_line_keywords.
    QCOMPARE(sandy.wcol_height, 200.0);
    QCOMPARE(sandy.wcol_sedporo, 0.3);
    // A solid without grain sets gets one empty set.
    QCOMPARE(sandy.solid[1].nset, 1);
    // Slot 0 and the one empty set, so a loop from 1 to nset finds an element to look at.
    QCOMPARE(sandy.solid[1].set.size(), std::size_t(2));
    QCOMPARE(sandy.shares[1].value, 2e-5);
}

void test_sdb_history::burial_history()
{
    history_sim h;
    QCOMPARE(h.read(text("histories.sdb")), std::string());
    QCOMPARE(h.result, 1);
    const tovubk &s = h.sim;
    QCOMPARE(s.start_depth, 1000.0); // metres to cm, without the depth unit
    QCOMPARE(s.TSURFACE, 20.0);
    QCOMPARE(s.TIMEUNIT, std::string("MA"));
    QCOMPARE(s.NBURIAL, 3);
    const pt_burial &first = s.burial[1];
    QCOMPARE(first.tc, 30.0);
    QVERIFY(near(first.geotherm, 10 * 0.3048 * 1e-5));
    QCOMPARE(s.burial_input[1].tsurface, 25.0);
    QCOMPARE(first.water, 1);
    const pt_burial &second = s.burial[2];
    // Entry depths follow the depth unit, here feet, and are kept in metres: 1000 ft is 304.8 m.
    // The starting depth above is taken as metres whatever the unit.
    QVERIFY(near(second.depth, 304.8));
    // PFBAR 1 and PFOATM 1 on the line end up in gram-force per square centimetre, where 1 bar is
    // 1019.716213 and 1 atm is 1033.227453.
    QCOMPARE(second.pf, 1019.716213);
    QCOMPARE(second.pfo, 1033.227453);
    QVERIFY(second.pco2_set);
    QCOMPARE(second.water, 2);
    QCOMPARE(s.burial[3].tc, 90.0);
    QVERIFY(h.printed("\t##  BURIAL HISTORY DATA IN INPUT FILE OUTDATED.\n"));

    // Times by the unit, rates in cm/s, the last rate repeated, the end at the last time.
    QCOMPARE(s.burial[2].time_myr, 10.0);
    QCOMPARE(s.burial[3].time_s, 20 * 3.1558464e13);
    QCOMPARE(s.end_time, 20 * 3.1558464e13);
    // The rate of an entry leads to the next one: 304.8 m is 30480 cm, and over 10 million years,
    // 3.1558464e14 s, that gives about 9.66e-11 cm/s.
    QVERIFY(near(s.burial[1].burial_rate, 304.8 * 100 / (10 * 3.1558464e13)));
    QVERIFY(near(s.burial[2].burial_rate, (914.4 - 304.8) * 100 / (10 * 3.1558464e13)));
    // No entry follows the third, so there is no difference to divide and it takes over the rate
    // of the second.
    QCOMPARE(s.burial[3].burial_rate, s.burial[2].burial_rate);
    QCOMPARE(s.burial_cursor, 1);

    // One entry has a pressure: both warnings, and the table keeps its own pressures.
    QVERIFY(h.printed("\t##  WARNING : using both BC_P.. and BURIAL P.. conditions.\n"
                      "\t##    BURIAL P conditions will supercede BC_P.. settings.\n"));
    // Only the second entry gives a pressure. The first is left at 0 and is not filled with the
    // constant 1.007 that it gets in pressures_from_the_constants.
    QCOMPARE(s.burial[1].pf, 0.0);
}

void test_sdb_history::water_column_history()
{
    history_sim h;
    QCOMPARE(h.read(text("histories.sdb")), std::string());
    const tovubk &s = h.sim;
    // Checked before the element size, which is read through it.
    QVERIFY(s.wcol);
    QCOMPARE(s.wcol->elem.size(), std::size_t(s.NELEM + 1));
    QCOMPARE(s.NWCOL, 2);
    QCOMPARE(s.wcol_cursor, 1);
    // Times by the unit in force on their line; rates by the unit at the end.
    QCOMPARE(s.wcol_history[1].time_s, 0.0);
    QCOMPARE(s.wcol_history[2].time_s, 31558464.0);
    QCOMPARE(s.wcol_history[2].time_yrs, 1.0);
    // The first entry is read while days are in force, yet its rate is divided by the seconds of a
    // year, because the rates are converted together after the unit has changed to years.
    // Converting line by line would give 1 / 86400 here.
    QCOMPARE(s.wcol_history[1].evap, 1 / 31558464.0);
    QCOMPARE(s.wcol_history[2].evap, 2 / 31558464.0);
    QCOMPARE(s.wcol_history[2].influx_id, 3);
    QCOMPARE(s.wcol_history[2].influx, 0.5 / 31558464.0);
    QCOMPARE(s.wcol_history[2].efflux, 4 / 31558464.0);
    QCOMPARE(s.wcol_history[2].lith_id, 2);
    QCOMPARE(s.wcol_history[2].lith_value, 6 / 31558464.0);

    // Without a water column the segment is not read.
    history_sim batch;
    // Overrides the constructor's 1, and must do so before read, where the option decides whether
    // the water column is set up.
    batch.sim.OPT_SIMTYPE = 0;
    QCOMPARE(batch.read(text("histories.sdb")), std::string());
    QCOMPARE(batch.sim.NWCOL, 0);
    QVERIFY(!batch.sim.wcol);
}

void test_sdb_history::lith_line_keywords()
{
    quiet_sim q;
    // The list is read on its own, without waters before it. WATER indices are checked against
    // NWATER, so WATER 1 needs a count of at least 1.
    q.sim.NWATER = 1;
    // The number after the first name and the closing colon belong to no keyword and must not
    // disturb the values around them. The second LITH line has a name only, which brings out the
    // defaults.
    std::istringstream file("LITHOLOGY_LIST\nNDATA 2\nLITH generic 20040323 THICK 1 NCELLS 1 WATER 1 : \n"
                            "LITH plain\nWCOL HEIGHT 2\nEND\n");
    QCOMPARE(q.sim.dbm_lithology_list(file), 1);
    const pt_lith &a = q.sim.liths[1];
    QCOMPARE(a.name, std::string("generic"));
    QCOMPARE(a.thick, 100.0);
    QCOMPARE(a.ncells, 1);
    QCOMPARE(a.water, 1);
    const pt_lith &b = q.sim.liths[2];
    QCOMPARE(b.water, 1); // without WATER
    QVERIFY(b.batch);
    QCOMPARE(b.wcol_height, 200.0);
    QCOMPARE(b.wcol_sed, 0.0);
}

// The word is matched without regard to case and by a part of it, and the order of the tries
// matters: sand wins over shale, and shale over silt. So sandy_shale is 1 and silty_shale is 3,
// although each contains two known names.
void test_sdb_history::lithology_types_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("type");
    QTest::newRow("sand before shale") << "sandy_shale" << 1;
    QTest::newRow("capital mud") << "Mudstone" << 3;
    QTest::newRow("silt") << "siltstone" << 2;
    QTest::newRow("shale before silt") << "silty_shale" << 3;
    QTest::newRow("limestone") << "LIMESTONE" << 4;
    QTest::newRow("dolomite") << "dolomite_2" << 5;
    QTest::newRow("unknown keeps the type") << "Chalk" << 7;
}

void test_sdb_history::lithology_types()
{
    QFETCH(QString, word);
    QFETCH(int, type);
    quiet_sim q;
    pt_lith lith;
    lith.index = 4;
    // A value outside the codes 1 to 5, so a type left alone can be told from one that was set.
    lith.type = 7;
    // The second TYPE line stands behind END DATA_LITH. If the block were read past its end, sand
    // would turn the type of each row into 1.
    std::istringstream file(("TYPE " + word + "\nEND OTHER\nEND DATA_LITH\nTYPE sand\n").toStdString());
    q.sim.dbm_lithology_data_set(file, lith);
    QCOMPARE(lith.type, type);
    // Compared with type == 7 so that both directions are tested: the message appears for the
    // unknown word, and known words stay silent. It shows the word in lower case and the
    // lithology's own index, 4.
    QCOMPARE(q.printed("\t##  UNKNOWN LITHOLOGY TYPE chalk, lith. # 4\n"), type == 7);
}

void test_sdb_history::water_id_before_20070601()
{
    quiet_sim q;
    // One below the number history_sim uses, the last value for which the time precedes the name
    // on the ID line.
    q.sim.sdb_format = 20070600;
    std::istringstream file("WATER_COMPOSITION_LIST\nNDATA 1\nID 0.25 old_water RAMP 1 :\n");
    QCOMPARE(q.sim.dbm_water_composition_list(file), 1);
    QCOMPARE(q.sim.waters[1].name, std::string("old_water"));
    QCOMPARE(q.sim.waters[1].wtime_myr, 0.25);
    QCOMPARE(q.sim.waters[1].ramp_myr, 1.0);
}

void test_sdb_history::burial_table_edges()
{
    // With OPT_T 0 a TEMP_INIT line is enough, so the bodies can be this short. The simulator
    // belongs to the caller, which looks at the table and the printed text after the call.
    auto read = [](const char *body, quiet_sim &q) {
        q.sim.OPT_T = 0;
        q.sim.NWATER = 1;
        std::istringstream file(body);
        return q.stop_of([&](tovubk &s) { s.setup_burial_history(file); });
    };
    quiet_sim single;
    // A single entry has no neighbour to form a rate with: the rate is 0, and the end time is
    // simply that entry's time.
    QCOMPARE(read("DATA_SUBS\nTEMP_INIT 1\nNSP 1\nSUBS 3\nEND\n", single), std::string());
    QCOMPARE(single.sim.burial[1].burial_rate, 0.0);
    QCOMPARE(single.sim.end_time, 3 * 31558464.0); // years when no unit is given

    // A unit the history cannot convert would be read as years: refused, lower case too.
    for (const char *unit : {"EONS", "ma"}) {
        quiet_sim unknown;
        const std::string body = std::string("DATA_SUBS\nTEMP_INIT 1\nTIMEUNIT ") + unit + "\nNSP 1\nSUBS 3\nEND\n";
        QCOMPARE(read(body.c_str(), unknown), "TIMEUNIT UNIT [ " + std::string(unit)
                                                  + " ] IS NONE OF MIN, HRS, DAYS, YRS, KYRS, MYRS, MY, MA, LINE 3");
    }

    // Rates and interpolations divide by the time between entries: equal times are refused.
    quiet_sim same;
    QCOMPARE(read("SECTION_START DATA_SUBS\nTEMP_INIT 1\nNSP 2\nSUBS 1 DEPTH 5\nSUBS 1 DEPTH 9\nSECTION_END\n", same),
             std::string("BURIAL HISTORY : TIMES MUST INCREASE"));
    QVERIFY(same.printed("\t##  BURIAL HISTORY : SUBS 2 at time 1 does not follow SUBS 1 at 1.\n"));

    quiet_sim empty;
    // An empty section is reported through the first thing it lacks, the starting temperature.
    QCOMPARE(read("DATA_SUBS\nSECTION_END DATA_SUBS\n", empty), std::string("INPUT : STARTING RESERVOIR TEMPERATURE NOT SET"));

    // TEMP_INIT 0 is given but not above 0: refused at its line.
    history_sim zero(0);
    QCOMPARE(zero.read(replaced(text("histories.sdb"), {{"  TSURFACE 20\n", "  TSURFACE 20\n  TEMP_INIT 0\n"}})),
             std::string("TEMP_INIT [ 0 ] MUST BE > 0 WITH OPT_T 0, LINE 73"));
}

void test_sdb_history::time_units_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("seconds");
    QTest::newRow("MIN") << "MIN" << 60.0;
    QTest::newRow("HRS") << "HRS" << 3600.0;
    QTest::newRow("DAYS") << "DAYS" << 86400.0;
    // 365.26 days of 86400 s; the two longer units are 1000 and 1000000 times this.
    QTest::newRow("YRS") << "YRS" << 31558464.0;
    QTest::newRow("KYRS") << "KYRS" << 3.1558464e10;
    QTest::newRow("MYRS") << "MYRS" << 3.1558464e13;
    QTest::newRow("MY") << "MY" << 3.1558464e13;
    QTest::newRow("MA") << "MA" << 3.1558464e13;
}

void test_sdb_history::time_units()
{
    QFETCH(QString, unit);
    QFETCH(double, seconds);
    quiet_sim q;
    q.sim.OPT_T = 0;
    // Two entries two units apart, 50 m deeper at the second. Neither is at time 1, so a factor
    // applied twice or left out shows in the end time.
    std::istringstream file("DATA_SUBS\nTEMP_INIT 20\nTIMEUNIT " + unit.toStdString() +
                            "\nNSP 2\nSUBS 0 DEPTH 0\nSUBS 2 DEPTH 50\nEND\n");
    QCOMPARE(q.stop_of([&](tovubk &s) { s.setup_burial_history(file); }), std::string());
    QCOMPARE(q.sim.end_time, 2.0 * seconds);
    QCOMPARE(q.sim.burial[2].time_yrs, 2.0 * seconds / 31558464.0);
    // 50 m is 5000 cm. For MIN that is 5000 / 120, about 41.7 cm/s.
    QVERIFY(near(q.sim.burial[1].burial_rate, 5000.0 / (2.0 * seconds)));
}

void test_sdb_history::pressures_from_the_constants()
{
    history_sim h;
    // Removes the only pressure given in the burial table. With no entry setting one, the
    // constants fill all three entries and there is no conflict to warn about.
    const std::string body = replaced(text("histories.sdb"), {{" PFBAR 1 PFOATM 1", ""}});
    QCOMPARE(h.read(body), std::string());
    for (int n = 1; n <= 3; ++n) {
        QCOMPARE(h.sim.burial[n].pf, 1.007);
        QCOMPARE(h.sim.burial[n].pfo, 1.0);
    }
    QVERIFY(!h.printed("WARNING"));
}

void test_sdb_history::stops_data()
{
    // Each row replaces one piece of the fixture and names the stop expected from it. An empty
    // message means the changed text must still be read without a stop.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("opt_t");
    QTest::addColumn<QString>("message");
    const QString set = "    SP quartz V 0 VF 0\n";
    QTest::newRow("water block of another name") << "  NAME sea\n" << "  NAME sea_water\n" << 1
                                                 << "NAME DOES NOT NAME WATER sea OF WATER_COMPOSITION_LIST, LINE 23";
    QTest::newRow("lithology water index") << "THICK 2.5 WATER 2" << "THICK 2.5 WATER 5" << 1
                                           << "LITH : WATER INDEX OUT OF RANGE, LINE 41";
    // Numbering starts at 1, so 0 must be refused too and not lead to the padding in slot 0.
    QTest::newRow("lithology water index 0") << "THICK 2.5 WATER 2" << "THICK 2.5 WATER 0" << 1
                                             << "LITH : WATER INDEX OUT OF RANGE, LINE 41";
    QTest::newRow("burial water index") << "WTR 2" << "WTR 9" << 1 << "BURIAL HISTORY : WATER INDEX OUT OF RANGE, LINE 76";
    QTest::newRow("water-column lithology index") << "LITH 2 6" << "LITH 3 6" << 1
                                                  << "WATERCOLUMN HISTORY : LITHOLOGY INDEX OUT OF RANGE";
    // NDATA is held against the LITH lines in both directions. Here 3 are announced and 2 found,
    // which shows only at the end of the list; in the next row the second LITH line is already one
    // too many.
    QTest::newRow("NDATA above the LITH lines") << "NDATA 2\n  LITH cap" << "NDATA 3\n  LITH cap" << 1
                                                << "LITHOLOGY_LIST : NDATA AND LITH LINES DIFFER";
    QTest::newRow("LITH lines above NDATA") << "NDATA 2\n  LITH cap" << "NDATA 1\n  LITH cap" << 1
                                            << "LITHOLOGY_LIST : MORE LITH LINES THAN NDATA";
    QTest::newRow("BATCH before LITH") << "NDATA 2\n  LITH cap" << "NDATA 2\n  BATCH WVOL 1\n  LITH cap" << 1
                                       << "LITHOLOGY_LIST : BATCH BEFORE LITH";
    QTest::newRow("WCOL before LITH") << "NDATA 2\n  LITH cap" << "NDATA 2\n  WCOL HEIGHT 1\n  LITH cap" << 1
                                      << "LITHOLOGY_LIST : WCOL BEFORE LITH";
    QTest::newRow("volume without radius") << "SP quartz VF 0.2 GR 0.001" << "SP quartz VF 0.2" << 1
                                           << "LITH : mineral with vf > 0 must have radii > 0";
    // The mineral has two sets and this line is one of them, so ten copies in its place give 1 +
    // 10 = 11, the largest number allowed. Eleven copies in the next row give 12.
    QTest::newRow("11 grain sets") << set << set.repeated(10) << 1 << "";
    QTest::newRow("12 grain sets") << set << set.repeated(11) << 1 << "LITH : MORE THAN 11 GRAIN SETS FOR ONE MINERAL";
    QTest::newRow("no composition segment") << "  SEGMENT_COMP\n  END\nEND DATA_LITH" << "END DATA_LITH" << 1
                                            << "LITH : NO SEGMENT_COMP";
    QTest::newRow("undefined water solute") << "SP 1 1.0 h+ C 1e-8" << "SP 1 1.0 na+ C 1e-8" << 1
                                            << "SOLUTE na+ USED IN WATER COMP. NOT DEFINED";
    // The count promises four pairs, but only two stand before C, so the reader must stop and not
    // run past the end of the line.
    QTest::newRow("term count beyond the line") << "SP 2 1.0 h+ -1.0 oh- C 0.0" << "SP 4 1.0 h+ -1.0 oh- C 0.0" << 1
                                                << "WATER COMPOSITION : SP LINE SHORTER THAN ITS TERM COUNT";
    QTest::newRow("water SP beyond NSP") << "SP 1 1.0 h+ C 1e-8\n" << "SP 1 1.0 h+ C 1e-8\n    SP 1 1.0 h+ C 1\n" << 1
                                         << "WATER COMPOSITION : MORE SP LINES THAN NSP";
    QTest::newRow("water RXN beyond NRXN") << "RXN quartz\n" << "RXN quartz\n    RXN quartz\n" << 1
                                           << "WATER COMPOSITION : MORE RXN LINES THAN NRXN";
    QTest::newRow("water list cut short") << "NDATA 4" << "NDATA 5" << 1 << "INCOMPLETE WATER_COMPOSITION_LIST";
    QTest::newRow("no burial history") << "SECTION_START DATA_SUBS" << "SECTION_START DATA_SUBZ" << 1
                                       << "BURIAL HISTORY DATA_SUBS NOT FOUND";
    QTest::newRow("SUBS beyond NSP") << "NSP 3\n  SUBS 0" << "NSP 2\n  SUBS 0" << 1 << "BURIAL HISTORY : MORE SUBS LINES THAN NSP";
    // 365.26 days before the switch to years is the second entry's one year.
    QTest::newRow("water-column times equal") << "WCOL 0 EVAP" << "WCOL 365.26 EVAP" << 1
                                              << "WATERCOLUMN HISTORY : TIMES MUST INCREASE";
    QTest::newRow("burial times falling") << "SUBS 20 DEPTH 3000" << "SUBS 5 DEPTH 3000" << 1
                                          << "BURIAL HISTORY : TIMES MUST INCREASE";
    QTest::newRow("WCOL beyond NSP") << "NSP 2\n  WCOL 0" << "NSP 1\n  WCOL 0" << 1
                                     << "WATERCOLUMN HISTORY : MORE WCOL LINES THAN NSP";
    // Both lines are removed, and the one message expected fixes the order of the checks: depth
    // before surface temperature.
    QTest::newRow("depth reported first") << "  DEPTH 10\n  TSURFACE 20\n" << "" << 1 << "INPUT : STARTING DEPTH NOT SET";
    QTest::newRow("surface temperature") << "  TSURFACE 20\n" << "" << 1 << "INPUT : SURFACE TEMPERATURE NOT SET";
    // The text is left as it is. Only OPT_T changes, and the fixture has no TEMP_INIT, which OPT_T
    // 0 requires.
    QTest::newRow("constant temperature") << "  DEPTH 10\n" << "  DEPTH 10\n" << 0
                                          << "INPUT : STARTING RESERVOIR TEMPERATURE NOT SET";
}

void test_sdb_history::stops()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, opt_t);
    QFETCH(QString, message);
    const std::string body = replaced(text("histories.sdb"), {{from.toStdString(), to.toStdString()}});
    // An empty text would stop with a message of its own, so it is caught before the simulator is
    // built.
    QVERIFY(!body.empty());
    history_sim h(opt_t);
    QCOMPARE(QString::fromStdString(h.read(body)), message);
    // A stop has to reach the user as well: the same message is printed behind the status prefix.
    // The row without a message has nothing to look for.
    if (!message.isEmpty())
        QVERIFY(h.printed("  ##  ERROR STATUS : " + message.toStdString()));
}

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after it
// for the slots to be found and linked.
TOVU_TEST_CORE_MAIN(test_sdb_history)
#include "test_sdb_history.moc"
