// sdb reaction, solid and solute sections: the lists, counts and fixed roles of the
// quartz fixture, the rate layouts and codes, the sorters, and every reader limit.
#include "tovu_test.h"

#include "sim_fixture.h"
#include "simulator/sim_text.h"

using sim_fixture::quiet_sim;
using sim_fixture::replaced;
using sim_fixture::text;

namespace {

// Pairs a printable name with a pointer to an int member of tovubk, so one loop can read the same
// role from whichever instance it is given, as in s.*r.index.
struct role
{
    const char *name;
    int tovubk::*index;
};

// The # operator makes the text from the same token as the member pointer, so a printed name
// cannot drift from the field it stands for. The macro is undefined right after the table.
#define ROLE(x) {#x, &tovubk::x}
// The order here is the order of the roles line in dump, which is why the expected text has idch_o
// 2 before idch_h 1. Reordering entries changes that line, and a role left out of the table is
// checked by neither dump nor solid_roles.
const role roles[] = {
    ROLE(idm_quartz_ogr), ROLE(idm_quartz),   ROLE(idm_kfeldspar), ROLE(idm_albite),    ROLE(idm_plag),
    ROLE(idm_kaolinite),  ROLE(idm_chlorite), ROLE(idm_illite_pf), ROLE(idm_illite),    ROLE(idm_smectite),
    ROLE(idm_dolomite),   ROLE(idm_calcite),  ROLE(idm_halite),    ROLE(idm_anhydrite), ROLE(idm_hematite),
    ROLE(idm_glass),      ROLE(idm_jarosite), ROLE(idm_talc),      ROLE(idm_fayalite),  ROLE(idm_ferrosilite),
    ROLE(idaq_h2o),       ROLE(idaq_h),       ROLE(idaq_oh),       ROLE(idaq_sio2),     ROLE(idaq_aloh3),
    ROLE(idaq_al),        ROLE(idaq_k),       ROLE(idaq_fe2),      ROLE(idaq_fe3),      ROLE(idaq_o2),
    ROLE(idaq_h2g),       ROLE(idaq_ch4),     ROLE(idaq_na),       ROLE(idaq_mg),       ROLE(idaq_ca),
    ROLE(idaq_co3),       ROLE(idaq_hco3),    ROLE(idaq_co2aq),    ROLE(idaq_co2g),     ROLE(idaq_hcl),
    ROLE(idaq_cl),        ROLE(idaq_hso4),    ROLE(idaq_so4),      ROLE(idaq_h2s),      ROLE(idaq_mn),
    ROLE(idaq_sr),        ROLE(idaq_o18),     ROLE(idaq_c13),      ROLE(idaq_ach),      ROLE(idaq_ac),
    ROLE(idch_o),         ROLE(idch_h),       ROLE(idch_c),        ROLE(idch_ac),       ROLE(idch_si),
    ROLE(idch_al),        ROLE(idch_k),       ROLE(idch_na),       ROLE(idch_ca),       ROLE(idch_mg),
    ROLE(idch_fe),        ROLE(idch_cl),      ROLE(idch_s),        ROLE(idch_sr),       ROLE(idch_mn),
    ROLE(idch_o18),       ROLE(idch_c13),     ROLE(idch_o2),
};
#undef ROLE

// %g keeps six significant digits and drops trailing zeros, so 1.0 prints as 1 and 2e-9 as 2e-09.
// Two values that differ only beyond the sixth digit give the same text and compare as equal.
std::string g(double x) { return sim_text::format("%g", x); }

// Lists, counts and roles as text, one line per record.
std::string dump(const tovubk &s)
{
    std::string out = sim_text::format("counts kin %d eq %d solids %d solutes %d elements %d\n", s.NRXN_KIN, s.NRXN_EQ,
                                       s.NSOLID, s.NSOLUTE, s.NELEM);
    // Serves both reaction kinds, with tag telling them apart in the text. It captures by
    // reference because it appends to out and needs NSOLUTE from s.
    auto reaction = [&](const char *tag, const pt_rxn &r) {
        out += sim_text::format("%s %d %s", tag, r.index, r.name.c_str());
        // Solid numbers start at 1, so 0 means the reaction has no solid. That is why the eq line
        // of the quartz fixture goes straight from the name to its species.
        if (r.solid)
            out += sim_text::format(" solid %d %s", r.solid, r.solid_name.c_str());
        for (int n = 1; n <= r.nsp; ++n)
            out += " [" + g(r.sp_coef[n]) + " " + r.sp_name[n] + "]";
        out += " eqk";
        for (int n = 1; n <= r.eqk_nterm; ++n)
            out += " [" + g(r.eqk_coef[n]) + " " + g(r.eqk_power[n]) + "]";
        out += " coef";
        // One coefficient for each solute in solute order, zeros included. For h2o_ion this gives
        // -1 1 1 0: one h2o used up, one h+ and one oh- made, sio2aq untouched.
        for (int n = 1; n <= s.NSOLUTE; ++n)
            out += " " + g(r.coef_by_solute[n]);
        out += "\n";
    };
    for (int r = 1; r <= s.NRXN_KIN; ++r)
        reaction("kin", s.rxn_kin[r]);
    for (int r = 1; r <= s.NRXN_EQ; ++r)
        reaction("eq", s.rxn_eq[r]);
    for (int m = 1; m <= s.NSOLID; ++m) {
        // Only the first reaction of a solid is printed, after its reaction count. That covers the
        // fixture, where quartz has one reaction; a solid with two would show 2:1 and leave the
        // second number unseen.
        const pt_solid &x = s.solids[m];
        out += sim_text::format("solid %d %s rxn %d:%d dmolar %g stype %s %d", x.index, x.name.c_str(), x.nrxn,
                                x.rxn[1], x.dmolar, x.stype.c_str(), x.stype_code);
        for (int c = 1; c <= x.ncomp; ++c)
            out += " " + x.comp[c].species + " " + g(x.comp[c].coef);
        out += "\n";
    }
    for (int n = 1; n <= s.NSOLUTE; ++n) {
        const pt_solute &x = s.solutes[n];
        out += sim_text::format("solute %d %s charge %g", x.index, x.name.c_str(), x.charge);
        // The number in brackets is the element's place in the element list, so si(3) 1 o(2) 2
        // ties sio2aq to elements 3 and 2 and shows that the names were resolved.
        for (int c = 1; c <= x.ncomp; ++c)
            out += sim_text::format(" %s(%d) %g", x.comp[c].species.c_str(), x.comp[c].element, x.comp[c].coef);
        out += "\n";
    }
    for (int e = 1; e <= s.NELEM; ++e) {
        const pt_element &x = s.elements[e];
        out += sim_text::format("element %d %s %g solutes", x.index, x.name.c_str(), x.atomic_weight);
        // Appended piece by piece: GCC 12 at -O2 takes "literal" + string for an overlap.
        for (int n = 1; n <= s.NSOLUTE; ++n)
            out.append(" ").append(g(x.stoich_solute[n]));
        // Prints the element's share in solid 1 and in kinetic reaction 1 only, so dump needs at
        // least one of each to exist. A change in a second solid would not show here.
        out.append(" solid ").append(g(x.stoich_solid[1])).append(" kin ").append(g(x.stoich_rxn_kin[1])).append("\n");
    }
    out += "roles";
    // Roles that are 0 were not assigned and are skipped, so the line lists just what was found. A
    // role assigned by mistake appears as extra text and fails the comparison.
    for (const role &r : roles)
        if (s.*r.index != 0)
            out += sim_text::format(" %s %d", r.name, s.*r.index);
    out += "\ninlet";
    for (int n = 1; n <= s.NSOLUTE; ++n)
        out += sim_text::format(" %d", s.bcinlet_flag[n]);
    return out + "\n";
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name without that ending. The pair must keep matching names, or QFETCH finds no
// columns.
class test_sdb_species : public QObject
{
    Q_OBJECT

private slots:
    void quartz_lists_counts_and_roles();
    void reaction_list_keeps_its_count();
    void rate_layouts_data();
    void rate_layouts();
    void texture_codes_data();
    void texture_codes();
    void solid_roles_data();
    void solid_roles();
    void solids_and_solutes_from_reactions();
    void feldspar_stoichiometry_follows_its_reaction();
    void inlet_fixed_items();
    void fractionation_entries();
    void block_given_again_data();
    void block_given_again();
    void stops_data();
    void stops();
};

void test_sdb_species::quartz_lists_counts_and_roles()
{
    quiet_sim q;
    // read_species returns the text of the stop, and an empty string when the read went through.
    // Texts are compared as QString because Qt Test then prints both values on a mismatch.
    QCOMPARE(QString::fromStdString(q.read_species(text("quartz_batch.sdb"))), QString());
    // Solutes of the equilibrium reaction come first, so sio2aq, named only by the kinetic one, is
    // number 4. Element o has kin 2 because the reaction makes one sio2aq, which holds two o; si
    // has kin 1 for the same reason.
    const std::string expected =
        "counts kin 1 eq 1 solids 1 solutes 4 elements 3\n"
        "kin 1 quartz solid 1 quartz [1 sio2aq] eqk [-4 0] coef 0 0 0 1\n"
        "eq 1 h2o_ion [-1 h2o] [1 h+] [1 oh-] eqk [-14 0] coef -1 1 1 0\n"
        "solid 1 quartz rxn 1:1 dmolar 0.0441 stype QUARTZ 10 h 0 o 2 si 1\n"
        "solute 1 h2o charge 0 h(1) 2 o(2) 1\n"
        "solute 2 h+ charge 1 h(1) 1\n"
        "solute 3 oh- charge -1 o(2) 1 h(1) 1\n"
        "solute 4 sio2aq charge 0 si(3) 1 o(2) 2\n"
        "element 1 h 1.008 solutes 2 1 1 0 solid 0 kin 0\n"
        "element 2 o 15.999 solutes 1 0 1 2 solid 2 kin 2\n"
        "element 3 si 28.085 solutes 0 0 0 1 solid 1 kin 1\n"
        "roles idm_quartz 1 idaq_h2o 1 idaq_h 2 idaq_oh 3 idaq_sio2 4 idch_o 2 idch_h 1 idch_si 3\n"
        "inlet 1 1 1 1\n";
    QCOMPARE(QString::fromStdString(dump(q.sim)), QString::fromStdString(expected));
    // The 20040323 rate layout sets the rate and its empirical twin.
    const pt_rxn &quartz = q.sim.rxn_kin[1];
    QCOMPARE(quartz.ratepe, 1e-10);
    QCOMPARE(quartz.empr_ratepe, 1e-10);
    QCOMPARE(quartz.rateea, 72800.0);
    QVERIFY(quartz.rate_use && quartz.empr_use && quartz.empr_arrhenius && quartz.empr_polynomial);
    // With no adjustment in play, the reference coefficients must equal the working ones.
    QCOMPARE(quartz.coef_by_solute_ref, quartz.coef_by_solute);
    QVERIFY(q.printed("\t>>  Solutes data sorter, identified 4 / 4.\n"));
    // This is the wording printed for a solid that fits no role, so its absence shows that quartz
    // was placed.
    QVERIFY(!q.printed("NOT INDEXED"));
}

void test_sdb_species::reaction_list_keeps_its_count()
{
    quiet_sim q;
    // The lines X and Y are no keywords and must be passed over. NRXN 2 sets how many reactions
    // count, so the third one, c, is left out. With no solid given, a reaction's solid takes the
    // reaction's own name, here b.
    std::istringstream file("REACTIONS_KINETIC_LIST\nX\nNRXN 2\nID a\nY\nID b\nID c\nEND\n");
    q.sim.dbm_rxn_kinetic_list(file);
    QCOMPARE(q.sim.NRXN_KIN, 2);
    QCOMPARE(q.sim.rxn_kin[2].name, std::string("b"));
    QCOMPARE(q.sim.rxn_kin[2].solid_name, std::string("b"));

    // A second simulator keeps the console and lists of the first case out of this one. The text
    // ends after one of three promised reactions, which must stop the run instead of leaving a
    // shorter list.
    quiet_sim cut;
    std::istringstream short_list("REACTIONS_EQUILIBRIUM_LIST\nNRXN 3\nID a\n");
    const std::string stop = cut.stop_of([&](tovubk &s) { s.dbm_rxn_equilibrium_list(short_list); });
    QCOMPARE(stop, std::string("INCOMPLETE REACTIONS_EQUILIBRIUM_LIST"));
    QVERIFY(cut.printed("holds 1 of 3 reactions"));
}

void test_sdb_species::rate_layouts_data()
{
    // Body is what the reader gets after the block's name, and expected is the text rate_layouts
    // builds from the reaction. Fields that a body does not mention show their defaults: maq 1 and
    // 0 for the rest.
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("expected");
    // The first END closes the segment, X is skipped, and the second END closes the block. Kinetic
    // keywords must leave the empirical half at its defaults.
    QTest::newRow("20070601 kinetic keywords") << 20070601
        << "SEGMENT_RATE\nUSE YES\nRATEPE_KIN 1e-10\nRATEEA_KIN 5\nRATEMAQ 2\nEND\nX\nEND\n"
        << "use 1 pe 1e-10 ea 5 maq 2 | empr 0 pe 0 arr 0 poly 0 set 0 npc 0";
    QTest::newRow("20070601 USE other word") << 20070601 << "SEGMENT_KINETIC_RATE\nUSE NO\nRATEADJ_KIN 3\nEND\nEND\n"
                                             << "use 0 pe 0 ea 0 maq 1 | empr 0 pe 0 arr 0 poly 0 set 0 npc 0";
    // The mirror of the kinetic row: the empirical values are set while pe on the left stays 0.
    // POLYNOMIAL turns on poly alone, unlike the 20040323 layout, which turns on arr and poly
    // together. PC lines fill the terms in the order they stand.
    QTest::newRow("20070601 empirical segment") << 20070601
        << "SEGMENT_RATE\nEND\nSEGMENT_EMPIRICAL_RATE\nUSE YES\nEQN_TYPE_EMPR POLYNOMIAL\nRATEPE_EMPR 4\n"
           "RATEAN_EMPR 1\nNPC 2\nPC 0.5\nPC 0.25\nEND\nEND\n"
        << "use 0 pe 0 ea 0 maq 1 | empr 1 pe 4 arr 0 poly 1 set 0 npc 2 0.5 0.25";
    // SMECTITE is recorded in set and leaves both arr and poly at 0. No USE line is given, so empr
    // stays 0 as well.
    QTest::newRow("20070601 smectite setting") << 20070601
        << "SEGMENT_RATE\nEND\nSEGMENT_EMPIRICAL_RATE\nEQN_TYPE_EMPR SMECTITE\nEND\nEND\n"
        << "use 0 pe 0 ea 0 maq 1 | empr 0 pe 0 arr 0 poly 0 set 1 npc 0";
    // VFP COEF carries its own index: with NTERMS 2, the line COEF 2 0.75 fills the second term
    // and the first stays 0, hence npc 2 0 0.75. RATEKDPE goes to both halves, as pe 2e-09 on each
    // side shows.
    QTest::newRow("20040323 twin values") << 20040323 << "SEGMENT_RATE\nRATEKDPE 2e-9\nRATEEA 7\nVFP NTERMS 2\n"
                                                         "VFP COEF 2 0.75\nEND\n"
                                          << "use 1 pe 2e-09 ea 7 maq 1 | empr 1 pe 2e-09 arr 1 poly 1 set 0 npc 2 0 0.75";
    // RATEPE 1 fills both halves, then RATEPE_EMPR 3 replaces the empirical value only, so the two
    // end as 1 and 3.
    QTest::newRow("20040323 empirical overrides") << 20040323 << "SEGMENT_RATE\nRATEPE 1\nRATEPE_EMPR 3\nEND\n"
                                                  << "use 1 pe 1 ea 0 maq 1 | empr 1 pe 3 arr 1 poly 1 set 0 npc 0";
}

void test_sdb_species::rate_layouts()
{
    QFETCH(int, format);
    QFETCH(QString, body);
    QFETCH(QString, expected);
    quiet_sim q;
    // The rate readers are called directly, without the file header being read, so the format has
    // to be set by hand.
    q.sim.sdb_format = format;
    pt_rxn r;
    r.name = "x";
    std::istringstream file(body.toStdString());
    // The same boundary picks the reader for both formats under test: 20070601 lies just above
    // 20070600, and 20040323 falls to the older layout.
    if (format > 20070600)
        q.sim.dbm_rxn_data_rate_20070601(file, r);
    else
        q.sim.dbm_rxn_data_rate_20040323(file, r);
    std::string got = sim_text::format("use %d pe %g ea %g maq %g | empr %d pe %g arr %d poly %d set %d npc %d",
                                       r.rate_use, r.ratepe, r.rateea, r.ratemaq, r.empr_use, r.empr_ratepe,
                                       r.empr_arrhenius, r.empr_polynomial, r.empr_setting, r.empr_npc);
    for (int n = 1; n <= r.empr_npc; ++n)
        got += " " + g(r.empr_pc[n]);
    QCOMPARE(QString::fromStdString(got), expected);
    // The 20070601 reader stops at the block's END: nothing of it is left unread.
    std::string rest;
    // The cast gives both sides the type int, as QCOMPARE wants. Rows of the older layout pass
    // through the same check, so their single END must be used up too.
    QCOMPARE(q.sim.get_a_line(file, rest), int(tovubk::eof_code));
}

void test_sdb_species::texture_codes_data()
{
    // A missing STYPE gives 20, while a word that is not known gives 0, so the two cases stay
    // distinct. SHABIT and SGEOM give 0 for both.
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("stype");
    QTest::addColumn<int>("shabit");
    QTest::addColumn<int>("geometry");
    QTest::newRow("oxide") << "STYPE OXIDE" << 19 << 0 << 0;
    QTest::newRow("no STYPE") << "NUCLTH 2" << 20 << 0 << 0;
    // Words are matched with their case: OXIDE is 19, but oxide is unknown and gives 0.
    QTest::newRow("lower case word") << "STYPE oxide" << 0 << 0 << 0;
    // The whole word must match. QUARTZ alone gives 10 in the fixture, and the longer QUARTZ_DET
    // is not taken for it.
    QTest::newRow("detrital quartz") << "STYPE QUARTZ_DET" << 0 << 0 << 0;
    QTest::newRow("feldspar") << "STYPE FELDSPAR" << 11 << 0 << 0;
    QTest::newRow("sulfide") << "STYPE SULFIDE" << 17 << 0 << 0;
    // The three keywords are independent of each other. The next row leaves out STYPE and still
    // gets its habit and geometry codes.
    QTest::newRow("pore filling prism") << "STYPE CLAY\nSHABIT POREFILL\nSGEOM PRISM 3" << 13 << 2 << 1;
    QTest::newRow("nucleating cement") << "SHABIT NUCLEATING\nSGEOM CEMENT" << 20 << 1 << 2;
    QTest::newRow("unknown words") << "SHABIT ODD\nSGEOM CUBE" << 20 << 0 << 0;
}

void test_sdb_species::texture_codes()
{
    QFETCH(QString, body);
    QFETCH(int, stype);
    QFETCH(int, shabit);
    QFETCH(int, geometry);
    quiet_sim q;
    pt_solid solid;
    std::istringstream file(("SEGMENT_TEXTURE\n" + body + "\nEND\n").toStdString());
    // The reader returns 1 for a texture segment it has read. Unknown words therefore do not count
    // as a failure; they show only in the codes.
    QCOMPARE(q.sim.dbm_solids_data_texture(file, solid), 1);
    QCOMPARE(solid.stype_code, stype);
    QCOMPARE(solid.shabit_code, shabit);
    QCOMPARE(solid.geometry, geometry);
}

void test_sdb_species::solid_roles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("role");
    // Longer names must win over the shorter ones they contain: quartz_ogr has its own role, while
    // quartz_det falls back to plain quartz.
    QTest::newRow("overgrowth quartz") << "quartz_ogr" << "idm_quartz_ogr";
    QTest::newRow("quartz") << "quartz_det" << "idm_quartz";
    QTest::newRow("chlorite") << "chlorite" << "idm_chlorite";
    QTest::newRow("chl alone") << "chl_fe" << "idm_chlorite";
    QTest::newRow("illite_pf") << "illite_pf" << "idm_illite_pf";
    // The word muscovite moves an illite to the idm_illite_pf role, yet has no role by itself, as
    // the last row shows. An empty role column means that none may be assigned.
    QTest::newRow("illite with muscovite") << "illite_muscovite" << "idm_illite_pf";
    QTest::newRow("illite") << "illite" << "idm_illite";
    QTest::newRow("plagioclase") << "plag_an50" << "idm_plag";
    QTest::newRow("capital letter") << "K-feldspar" << "";
    QTest::newRow("muscovite alone") << "muscovite" << "";
}

void test_sdb_species::solid_roles()
{
    QFETCH(QString, name);
    QFETCH(QString, role);
    quiet_sim q;
    // Slot 0 is filler, calcite is solid 1 and the name under test is solid 2. Index 2 can thus be
    // confused neither with an unset role, 0, nor with calcite, which also checks that one solid
    // does not disturb the role of another.
    q.sim.solids.assign(3, pt_solid{});
    q.sim.solids[1].name = "calcite";
    q.sim.solids[2].name = name.toStdString();
    q.sim.NSOLID = 2;
    q.sim.set_solid_roles();
    QString found;
    // The :: is needed because the fetched QString named role hides the type. Names are joined in
    // found, so a solid given two roles yields a longer text and fails.
    for (const ::role &r : roles)
        if (q.sim.*r.index == 2)
            found += r.name;
    QCOMPARE(found, role);
    QCOMPARE(q.sim.idm_calcite, 1);
    // The note must appear exactly when no role was found: the comparison fails both when it is
    // missing and when it is printed for a solid that has a role.
    QCOMPARE(q.printed("\t##  SOLID SPECIES [ " + name.toStdString() + " ] NOT INDEXED AS idm_\n"), role.isEmpty());
}

void test_sdb_species::solids_and_solutes_from_reactions()
{
    quiet_sim q;
    tovubk &s = q.sim;
    // Builds a reaction as the sorters expect it, with filler in slot 0 and the species from 1 to
    // nsp. An empty species list is allowed and gives nsp 0.
    auto rxn = [](const char *name, const char *solid, std::vector<std::pair<double, std::string>> sp) {
        pt_rxn r;
        r.name = name;
        r.solid_name = solid;
        r.nsp = static_cast<int>(sp.size());
        r.sp_coef.assign(1, 0.0);
        r.sp_name.assign(1, std::string());
        for (auto &[c, n] : sp) {
            r.sp_coef.push_back(c);
            r.sp_name.push_back(n);
        }
        return r;
    };
    // Calcite is named by reactions 1 and 3, quartz by reaction 2. Solids are listed by first use,
    // so calcite is 1 with reactions 1 and 3, and quartz is 2.
    s.rxn_kin = {pt_rxn{}, rxn("cc_diss", "calcite", {{1, "ca++"}, {1, "co3--"}}), rxn("qz", "quartz", {{1, "sio2aq"}}),
                 rxn("cc_ppt", "calcite", {{-1, "ca++"}, {-1, "co3--"}})};
    s.NRXN_KIN = 3;
    s.rxn_eq = {pt_rxn{}, rxn("w", "", {{-1, "h2o"}, {1, "h+"}, {1, "oh-"}}),
                rxn("c", "", {{1, "co3--"}, {1, "h+"}, {2, "h+"}})};
    s.NRXN_EQ = 2;
    s.dbm_solids_sort_list();
    QCOMPARE(s.NSOLID, 2);
    QCOMPARE(s.solids[1].name, std::string("calcite"));
    QCOMPARE(s.solids[1].nrxn, 2);
    QCOMPARE(s.solids[1].rxn[2], 3);
    QCOMPARE(s.rxn_kin[2].solid, 2);
    // Equilibrium reactions are gone through first: w gives h2o h+ oh-, c adds co3--, and only
    // then do the kinetic ones add ca++ and sio2aq. A species met again gets no second place.
    s.dbm_solutes_sort_list();
    std::string names;
    for (int n = 1; n <= s.NSOLUTE; ++n)
        names += s.solutes[n].name + " ";
    QCOMPARE(names, std::string("h2o h+ oh- co3-- ca++ sio2aq "));
    // A later SP line of one species overwrites the earlier one.
    QCOMPARE(s.rxn_eq[2].coef_by_solute, (std::vector<double>{0, 0, 2, 0, 1, 0, 0}));
    // Slot 0 is filler, so co3-- and ca++, solutes 4 and 5, stand at positions 4 and 5. The -1
    // values belong to cc_ppt, the reverse of cc_diss, and are read from the reference copy.
    QCOMPARE(s.rxn_kin[3].coef_by_solute_ref, (std::vector<double>{0, 0, 0, 0, -1, -1, 0}));

    // Eleven reactions on one solid are more than it holds.
    s.rxn_kin.assign(1, pt_rxn{});
    for (int n = 1; n <= 11; ++n)
        s.rxn_kin.push_back(rxn("r", "calcite", {}));
    // The count is kept apart from the vector, so it must be set by hand to match the eleven
    // reactions added after the filler.
    s.NRXN_KIN = 11;
    QCOMPARE(q.stop_of([](tovubk &t) { t.dbm_solids_sort_list(); }),
             std::string("TOO MANY KINETIC REACTIONS ON ONE SOLID"));
}

void test_sdb_species::feldspar_stoichiometry_follows_its_reaction()
{
    quiet_sim q;
    // With STYPE ALBITE the solid's composition must agree with its reaction. The reaction makes
    // one sio2aq, which holds two o, so the 1.9 written in the solid is reset to 2 and the change
    // is printed.
    const std::string sdb =
        replaced(text("quartz_batch.sdb"), {{"STYPE QUARTZ", "STYPE ALBITE"}, {"SP 2.0 o\n", "SP 1.9 o\n"}});
    QCOMPARE(q.read_species(sdb), std::string());
    QVERIFY2(q.printed("\t##  SOLID 1. quartz ELEM 2. o STOICH. RESET, 1.9 to 2\n"), q.console().c_str());
    QCOMPARE(q.sim.solids[1].comp[2].coef, 2.0);
    QCOMPARE(q.sim.elements[2].stoich_rxn_kin[1], 2.0);
    QCOMPARE(q.sim.elements[2].stoich_rxn_kin_ref[1], 2.0);
    QCOMPARE(q.sim.idm_quartz, 1); // roles come from names, not from STYPE
}

void test_sdb_species::inlet_fixed_items()
{
    const std::string base = text("quartz_batch.sdb");
    quiet_sim q;
    QCOMPARE(q.read_species(replaced(base, {{"  OPT_T         0\n", "  OPT_T 0\n  OPT_BCINLET 0\n  OPT_BCINLET_FIXED h+\n"
                                                                    "  OPT_BCINLET_FIXED zz\n"}})),
             std::string());
    // Slot 0 is filler and h+ is solute 2, so only position 2 is set. The unknown name zz gets a
    // note and does not stop the read.
    QCOMPARE(q.sim.bcinlet_flag, (std::vector<unsigned char>{0, 0, 1, 0, 0}));
    QVERIFY(q.printed("\t >  OPT_BCINLET_FIXED item [ h+ ] set as 'fixed'.\n"));
    QVERIFY(q.printed("\t##  OPT_BCINLET_FIXED item [ zz ] not found.\n"));

    // With OPT_BCINLET 1 every solute is fixed and the names are not looked up.
    quiet_sim all;
    QCOMPARE(all.read_species(replaced(base, {{"  OPT_T         0\n", "  OPT_T 0\n  OPT_BCINLET_FIXED zz\n"}})),
             std::string());
    QCOMPARE(all.sim.bcinlet_flag, (std::vector<unsigned char>{0, 1, 1, 1, 1}));
    QVERIFY(!all.printed("OPT_BCINLET_FIXED item"));
}

void test_sdb_species::fractionation_entries()
{
    const std::string base = text("quartz_batch.sdb");
    quiet_sim q;
    const std::string sdb = replaced(base, {{"  OPT_T         0\n", "  OPT_T 0\n  OPT_TRELEM quartz ca SR 0.05\n"
                                                                     "  OPT_ISOTOPE quartz O OPT 2\n"}});
    QCOMPARE(q.read_species(sdb), std::string());
    // The entry names its reaction, and the solid is reached through it: quartz is reaction 1 on
    // solid 1. A trace solute that is absent is left at 0 without stopping the run.
    const pt_trelem &t = q.sim.trelems[1];
    QCOMPARE(t.rxn, 1);
    QCOMPARE(t.solid, 1);
    QCOMPARE(t.kd, 0.05);
    QCOMPARE(t.trace_solute, 0); // the run has no sr++
    QCOMPARE(q.sim.isotopes[1].opt, 2);
    QVERIFY(q.sim.solids[1].has_trelem && q.sim.solids[1].has_isotope);
    // Both entries name the same solid: it stands once in the list.
    QCOMPARE(q.sim.NFRAC_SOLID, 1);
    QCOMPARE(q.sim.frac_solids, (std::vector<int>{0, 1}));

    quiet_sim missing;
    // Unlike an unknown inlet name, an unknown reaction stops the read. The entry is an isotope
    // one, yet the printed line speaks of trace elements: both kinds share the wording.
    QCOMPARE(missing.read_species(replaced(base, {{"  OPT_T         0\n", "  OPT_T 0\n  OPT_ISOTOPE calcite C\n"}})),
             std::string("CONTROL data on trace element"));
    QVERIFY(missing.printed("\t##  Trace element reaction [ calcite ] not found.\n"));
}

void test_sdb_species::block_given_again_data()
{
    // The text in after must mark the end of the first block, since the second block is put in
    // right behind it.
    QTest::addColumn<QString>("after"); // the end of the first block of the name
    QTest::addColumn<QString>("block"); // a second block of that name, of other content
    QTest::addColumn<QString>("note");
    QTest::newRow("kinetic reaction")
        << "    RATEKDEA 72800\n  END\n"
        << "DATA_RXN_SLOW\n  NAME quartz\n  SEGMENT_STOICH\n    NSP 1\n    SP 2.0 sio2aq\n  END\n  SEGMENT_EQK\n"
           "    NSP 1\n    SP -3.0 0\n  END\n"
        << "DATA_RXN_SLOW quartz OF LINE 32 IS NOT READ : THE ONE OF LINE 17 IS USED";
    QTest::newRow("equilibrium reaction")
        << "    PC -14.0 0\n  END\n"
        << "DATA_RXN_FAST\n  NAME h2o_ion\n  SEGMENT_STOICH\n    NSP 1\n    SP 1.0 h+\n  END\n  SEGMENT_EQK\n"
           "    NPC 1\n    PC -13.0 0\n  END\n"
        << "DATA_RXN_FAST h2o_ion OF LINE 45 IS NOT READ : THE ONE OF LINE 32 IS USED";
    QTest::newRow("solid") << "    STYPE QUARTZ\n  END\n"
                           << "DATA_SOLID\n  NAME quartz\n  SEGMENT_COMPOSITION\n    NSP 1\n    SP 1 si\n  END\n"
                              "  SEGMENT_PROP\n    DMOLAR 0.05\n  END\n  SEGMENT_TEXTURE\n    STYPE CLAY\n  END\n"
                           << "DATA_SOLID quartz OF LINE 58 IS NOT READ : THE ONE OF LINE 45 IS USED";
    // Between the blocks read one after the other: it would take the place of the last.
    QTest::newRow("solute before the others")
        << "    SP 2 o\n  END\n  SEGMENT_PROP\n  END\n"
        << "DATA_SOLUTE\n  NAME sio2aq\n  SEGMENT_COMPOSITION\n    NSP 1\n"
           "    SP 3 si\n  END\n  SEGMENT_PROP\n    ICHARGE 5\n  END\n"
        << "DATA_SOLUTE sio2aq OF LINE 67 IS NOT READ : THE ONE OF LINE 58 IS USED";
    // The second water has one more species and the second lithology another type, fraction and
    // radius, so a block read by mistake changes the text made by histories.
    QTest::newRow("water") << "    SP 1 1.0 h2o C 1.0\n  END\n"
                           << "DATA_WATER\n  NAME pure_water\n  SEGMENT_COMPOSITION\n    NSP 2\n"
                              "    SP 1 1.0 sio2aq C 1e-3\n    SP 1 1.0 h2o C 1.0\n  END\n"
                           << "DATA_WATER pure_water OF LINE 106 IS NOT READ : THE ONE OF LINE 98 IS USED";
    QTest::newRow("lithology") << "END DATA_LITH\n"
                               << "DATA_LITH\n  NAME sand\n  TYPE shale\n  SEGMENT_COMP\n    SP quartz VF 0.5 GR 0.02\n"
                                  "  END\nEND DATA_LITH\n"
                               << "DATA_LITH sand OF LINE 117 IS NOT READ : THE ONE OF LINE 110 IS USED";
}

void test_sdb_species::block_given_again()
{
    // A data block under a name given before is not read: the model is the one of the file
    // without it, and the second block is said once, with both lines.
    QFETCH(QString, after);
    QFETCH(QString, block);
    QFETCH(QString, note);
    const std::string plain = text("quartz_batch.sdb");
    const std::string twice = replaced(plain, {{after.toStdString(), (after + block).toStdString()}});
    QVERIFY(!twice.empty());
    quiet_sim one, two;
    // One text serves as both arguments, since it holds the species blocks as well as the waters
    // and lithologies.
    QCOMPARE(one.read_all(plain, plain), std::string());
    QCOMPARE(two.read_all(twice, twice), std::string());
    QCOMPARE(dump(two.sim), dump(one.sim));
    // Adds what dump leaves out: the values of each water and, for each lithology, its type and
    // the first set of its first solid. Without it the water and lithology rows would compare
    // nothing of their own.
    auto histories = [](const tovubk &s) {
        std::string out;
        for (int n = 1; n <= s.NWATER; ++n)
            for (int e = 1; e <= s.waters[n].nsp; ++e)
                out += " " + g(s.waters[n].species[e].value);
        for (int n = 1; n <= s.NLITH; ++n)
            out += sim_text::format(" lith %d vf %g gr %g", s.liths[n].type, s.liths[n].solid[1].set[1].volume_fraction,
                                    s.liths[n].solid[1].set[1].radius);
        return out;
    };
    QCOMPARE(histories(two.sim), histories(one.sim));
    const std::string said = "\t >  " + note.toStdString() + ".\n";
    const std::string console = two.console();
    // Finding the note at the same place from the front and from the back means it was printed
    // exactly once.
    QVERIFY2(console.find(said) != std::string::npos && console.find(said) == console.rfind(said), console.c_str());
}

void test_sdb_species::stops_data()
{
    // Each row swaps one piece of the fixture. Message is the whole text of the stop, while
    // printed needs only to occur somewhere on the console.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("printed");
    // NAME quartz also stands in the solid block, so the following line is part of the search text
    // to pick the right one. The solid row further down does the same with SEGMENT_COMPOSITION.
    QTest::newRow("kinetic NAME mismatch") << "NAME quartz\n  SEGMENT_STOICH" << "NAME quarz\n  SEGMENT_STOICH"
                                           << "ERROR IN REACTION DATA" << "\t##  Error, reaction data quartz.\n";
    // The reaction is still listed, but no block of the expected kind carries its data, so the
    // search runs to the end of the file.
    QTest::newRow("equilibrium block missing") << "DATA_RXN_FAST" << "DATA_RXN_QUICK" << "ERROR IN REACTION DATA"
                                               << "\t##  EOF, a data file on NAME h2o_ion.\n";
    QTest::newRow("solid NAME mismatch") << "NAME quartz\n  SEGMENT_COMPOSITION" << "NAME qtz\n  SEGMENT_COMPOSITION"
                                         << "ERROR IN SOLID DATA" << "\t##  Error, solid quartz.\n";
    QTest::newRow("unknown log K type") << "EQN_TYPE STD\n    NPC" << "EQN_TYPE LOGK\n    NPC"
                                        << "UNKNOWN EQK EQUATION TYPE"
                                        << "##  ERROR : UNKNOWN 1. [ h2o_ion ] EQK EQUATION TYPE";
    QTest::newRow("obsolete rate keyword") << "RATEKDEA 72800" << "RATEADJ_LITH 2"
                                           << "OBSOLETED LITHOLOGY RATE ADJUSTMENT"
                                           << "\t##  OBSOLETED LITHOLOGY RATE ADJUSTMENT.\n";
    QTest::newRow("SP beyond NSP") << "SP 1.0 sio2aq\n" << "SP 1.0 sio2aq\n    SP 1.0 h+\n"
                                   << "SEGMENT_STOICH : MORE ENTRIES THAN COUNTED, LINE 22" << "more lines than the count 1";
    QTest::newRow("PC beyond NPC") << "PC -14.0 0\n" << "PC -14.0 0\n    PC 1 1\n"
                                   << "SEGMENT_EQK : MORE ENTRIES THAN COUNTED, LINE 44" << "[ h2o_ion ]";
    QTest::newRow("composition SP beyond NSP") << "SP 1 h\n" << "SP 1 h\n    SP 1 o\n"
                                               << "SEGMENT_COMPOSITION : MORE ENTRIES THAN COUNTED, LINE 81" << "[ o ]";
    QTest::newRow("VFP COEF beyond NTERMS") << "RATEKDEA 72800" << "VFP NTERMS 2\n    VFP COEF 3 1"
                                            << "VFP COEF INDEX OUT OF RANGE" << "VFP COEF 3 outside 1 .. 2";
    // Terms are numbered from 1, so index 0 is refused just like 3 of 2: it would land in the
    // filler slot.
    QTest::newRow("VFP COEF 0") << "RATEKDEA 72800" << "VFP NTERMS 2\n    VFP COEF 0 1"
                                << "VFP COEF INDEX OUT OF RANGE" << "VFP COEF 0 outside";
    // The count is checked before any entry is read, and both ends of 0 .. 100000 are allowed. The
    // next row takes 100001, the first value above.
    QTest::newRow("negative count") << "NSP 3" << "NSP -3" << "NSP COUNT OUT OF RANGE, LINE 35" << "[ -3 ] OUTSIDE 0 .. 100000";
    QTest::newRow("huge count") << "NSP 3" << "NSP 100001" << "NSP COUNT OUT OF RANGE, LINE 35" << "[ 100001 ]";
    // Here 4 is the block's place in the file, where sio2aq comes first and oh- fourth; in the
    // solute list oh- is number 3. The two rows after this one count in the same way.
    QTest::newRow("fourth solute block missing") << "DATA_SOLUTE\n  NAME oh-" << "DATA_SOLUTEX\n  NAME oh-"
                                                 << "ERROR IN SOLUTE DATA, COMPONENTS"
                                         << "\t##  Solute 4 name not found.\n\t>>  ##  ERROR : INCOMPLETE SOLUTE DATA.";
    QTest::newRow("solute without properties") << "SEGMENT_PROP\n    ICHARGE -1" << "SEGMENT_PRO\n    ICHARGE -1"
                                               << "ERROR IN SOLUTE DATA, PROPERTIES"
                                               << "\t##  Solute property segment not found, 4 [ oh- ].\n";
    // Only the format in the header changes. The newer format asks for diffusion data, which the
    // fixture does not have, so the first solute block already stops the read.
    QTest::newRow("diffusion data from 20070601") << "20040323 TOVU" << "20070601 TOVU"
                                                  << "ERROR IN SOLUTE DATA, PROPERTIES"
                                                  << "\t##  Solute diffusion data not found, 1 [ sio2aq ].\n";
    // Compositions that cannot be: a negative count, the solvent without its hydrogen or oxygen.
    QTest::newRow("negative count in a solute")
        << "SP 1 si\n"
        << "SP -1 si\n"
        << "SP VALUE [ -1 ] IS OUTSIDE 0 .. 1000, LINE 62"
        << "\t##  LINE 62 [     SP -1 si ] : SP VALUE [ -1 ] IS OUTSIDE 0 .. 1000.\n";
    // The message quotes the value as written, -2.0 and not -2, so it can be found in the file.
    QTest::newRow("negative count in a solid") << "SP 2.0 o\n"
                                               << "SP -2.0 o\n"
                                               << "SP VALUE [ -2.0 ] IS OUTSIDE 0 .. 1000, LINE 50"
                                               << "[     SP -2.0 o ]";
    // Zero lies within 0 .. 1000 and passes the range check; it is refused only because the
    // solvent needs its hydrogen. The next row shows that a word which is no number ends the same
    // way.
    QTest::newRow("solvent of no hydrogen") << "SP 2 h\n"
                                            << "SP 0 h\n"
                                            << "SP VALUE [ 0 ] LEAVES THE SOLVENT h2o WITHOUT h, LINE 71"
                                            << "\t##  LINE 71 [     SP 0 h ] : SP VALUE [ 0 ] LEAVES THE SOLVENT h2o "
                                               "WITHOUT h.\n";
    QTest::newRow("solvent hydrogen count abc") << "SP 2 h\n"
                                                << "SP abc h\n"
                                                << "SP VALUE [ abc ] LEAVES THE SOLVENT h2o WITHOUT h, LINE 71"
                                                << "[     SP abc h ]";
    QTest::newRow("solvent without oxygen") << "    SP 2 h\n    SP 1 o\n"
                                            << "    SP 2 h\n"
                                            << "SEGMENT_COMPOSITION OF THE SOLVENT h2o HOLDS NO o, LINE 72"
                                            << "\t##  LINE 72 : SEGMENT_COMPOSITION OF THE SOLVENT h2o HOLDS NO o.\n";
    // Here the number is the place in the solute list, where h+ is 2, and not the order of blocks
    // in the file. The block for h3o+ matches no listed solute, which leaves 3 of 4.
    QTest::newRow("solute without block") << "NAME h+" << "NAME h3o+" << "ERROR IN SOLUTE DATA SORTER"
                                          << "\t    3 of 4 solutes identified in the input file\n"
                                             "\t    List of unidentified solute(s):\n 2. [ h+ ]\n";
}

void test_sdb_species::stops()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    QFETCH(QString, printed);
    const std::string sdb = replaced(text("quartz_batch.sdb"), {{from.toStdString(), to.toStdString()}});
    QVERIFY(!sdb.empty());
    quiet_sim q;
    // The stop text must match in full, line numbers included. On a failed console check the whole
    // console is shown, since the wording there is usually the quickest clue.
    QCOMPARE(QString::fromStdString(q.read_species(sdb)), message);
    QVERIFY2(q.printed(printed.toStdString()), q.console().c_str());
}

// Supplies the main function for this class. The moc file has to be included after it because a
// class with Q_OBJECT is defined in a source file and not in a header.
TOVU_TEST_CORE_MAIN(test_sdb_species)
#include "test_sdb_species.moc"
