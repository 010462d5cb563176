// data0 reader on the hand-written fixture tests/data/importers/mini.d0 and on
// one-line variants of it.
#include "tovu_test.h"

#include "importers/dbEQ36v96_read.h"
#include "importer_fixture.h"

#include <QFile>
#include <QLoggingCategory>

namespace {

QString fixture() { return fixtureFile("mini.d0"); }

// Looks the symbol up by exact match in list order and hands back the pointer the reader's own
// list holds, so it may be used only while that reader lives. A symbol that is not in the list
// gives null, which the caller checks before it reads a field.
one_element *elementOf(const dbEQ36v96_read &r, const QString &symbol)
{
    for (one_element *e : r.elements)
        if (e->symbol == symbol)
            return e;
    return nullptr;
}

} // namespace

// Each slot parses into readers of its own, so no result carries over from one slot to the next;
// the one shared thing is the fixture text, loaded before the other slots run. The success slots
// read it unchanged and check lists, ids and grids, while the failure slots cut or alter copies of
// it and check the code and the line named. Expected positions and line numbers are tied to
// mini.d0, so an edit there moves them.
class test_eq36_read : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void header_and_catalogue();
    void elements_and_basis_marks();
    void reaction_sections();
    void log_k_grids();
    void o2g_rewrite_pairs_by_temperature();
    void formulas();
    void path_stream_and_text_agree();
    void failure_codes_data();
    void failure_codes();
    void public_files_refused_data();
    void public_files_refused();
    void every_truncation_is_an_error();

private:
    // Whole fixture, set once and then only read; variants are built from copies so that one data
    // row cannot affect the next.
    QString text;
};

void test_eq36_read::initTestCase()
{
    // The reader's per-record debug lines are not what these tests look at.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    text = fixture();
    // A failure here makes Qt Test skip the remaining slots, so they can rely on a non-empty text.
    QVERIFY2(!text.isEmpty(), "fixture mini.d0 not found");
}

void test_eq36_read::header_and_catalogue()
{
    dbEQ36v96_read r;
    // Compared before any parsing, so this value comes from the constructed reader and not from
    // the fixture.
    QCOMPARE(r.date, QStringLiteral("20221214"));
    QCOMPARE(r.fmEQ3v1996_text(text), dbEQ36v96_read::read_ok);
    QCOMPARE(r.title, QStringLiteral("data0.mini.T1"));

    // Has to come before the lines that dereference bdot: a failed QVERIFY leaves the slot at
    // once.
    QVERIFY(r.bdot);
    QCOMPARE(r.bdot->TC, (QList<double>{0.01, 25, 60, 100, 150, 200, 250, 300}));
    QCOMPARE(r.bdot->pressure.size(), 8);
    QCOMPARE(r.bdot->DHa.first(), 0.4939);
    QCOMPARE(r.bdot->DHb.last(), 0.3925);
    QCOMPARE(r.bdot->DHbdot.last(), 0.0);
    QCOMPARE(r.bdot->ehLogK.first(), -91.0448);
    QCOMPARE(r.bdot->hdrlist, (QList<double>{-1.0312, 0.0012806, 255.9, 0.4445, -0.001606}));
    QVERIFY(r.bdot->adh.isEmpty()); // the fit fills it

    // One catalogue entry per B-dot line, the comment line skipped; ids are positions.
    QCOMPARE(r.solutes.size(), 13);
    // The separate counter has to agree with the list size.
    QCOMPARE(r.n_solutes, 13);
    for (qsizetype i = 0; i < r.solutes.size(); ++i)
        QCOMPARE(r.solutes.at(i)->id, int(i));
    // A basis species has no reaction of its own to carry its thermodynamic values, so they sit on
    // the catalogue entry, flagged by hasthermo.
    const one_solute *h2o = byName(r.solutes, QStringLiteral("H2O"));
    QCOMPARE(h2o->type, int(basis));
    QCOMPARE(h2o->formula, QStringLiteral("H2O"));
    QVERIFY(h2o->hasthermo);
    QCOMPARE(h2o->thermo->gibbsFm, -56.688);
    QCOMPARE(h2o->thermo->unitGFm, QStringLiteral("kcal/mol"));
    QCOMPARE(h2o->thermo->entropyFm, 16.712);
    QCOMPARE(h2o->thermo->unitSFm, QStringLiteral("cal/(mol*K)"));
    const one_solute *po4 = byName(r.solutes, QStringLiteral("PO4---"));
    QCOMPARE(po4->charge, -3.0);
    QCOMPARE(po4->molwt, 94.971);
    // A catalogue entry that no block completes keeps the factory defaults.
    const one_solute *unread = byName(r.solutes, QStringLiteral("Unread(aq)"));
    QCOMPARE(unread->type, 0);
    // The composition pointer stays null for such an entry, so code that walks all solutes must
    // test it first.
    QVERIFY(!unread->composition);
}

void test_eq36_read::elements_and_basis_marks()
{
    dbEQ36v96_read r;
    // Set ahead of the read, because the source text of the elements is taken from it while
    // parsing.
    r.dbtype = eq36_96_sup;
    QCOMPARE(r.fmEQ3v1996_text(text), dbEQ36v96_read::read_ok);

    // The comment line that opens the block is no element.
    QCOMPARE(r.elements.size(), 7);
    QCOMPARE(r.elements.first()->symbol, QStringLiteral("O"));
    QCOMPARE(r.elements.first()->source, QStringLiteral("eq36_96_sup"));

    // The numbers follow the basis species: for P, the charge -3 with four O at -2 gives -3 + 8 =
    // 5.
    const struct { const char *symbol; const char *basis; int ox; } rows[] = {
        {"O", "O2(g)", -2},   // H2O marks nothing; the one-element O2(g) marks O
        {"Ar", "n/a", 0},     // no basis species
        {"C", "HCO3-", 0},
        {"Cl", "Cl-", -1},
        {"H", "H+", 1},
        {"Na", "Na+", 1},
        {"P", "PO4---", 5}};  // O of PO4--- is passed over
    for (const auto &row : rows) {
        const one_element *e = elementOf(r, QLatin1String(row.symbol));
        QVERIFY2(e, row.symbol);
        QCOMPARE(e->basis, QLatin1String(row.basis));
        // An element without a basis species carries -9, the value find_idx_solute also gives for
        // an unknown name. Writing it out here keeps the expectation for Ar independent of that
        // lookup.
        const int idx = e->basis == QLatin1String("n/a") ? -9 : r.find_idx_solute(e->basis);
        QCOMPARE(e->basis_id, idx);
        QCOMPARE(r.ox_state.value(r.find_idx_element(e->symbol)), row.ox);
    }
    // The two lookups answer a miss differently: an unknown element gives 0, which is also the
    // position of O in this list, while an unknown solute gives -9, which is no position at all.
    QCOMPARE(r.find_idx_element(QStringLiteral("Zz")), 0);
    QCOMPARE(r.find_idx_solute(QStringLiteral("Zz")), -9);
}

void test_eq36_read::reaction_sections()
{
    dbEQ36v96_read r;
    QCOMPARE(r.fmEQ3v1996_text(text), dbEQ36v96_read::read_ok);

    // Reduces a reaction list to its names, so that one comparison checks membership, count and
    // order together.
    auto names = [](const QList<one_rxn *> &l) {
        QList<QString> n;
        for (const one_rxn *x : l)
            n.append(x->name);
        return n;
    };
    // O2(aq) has a list of its own because its grid is the reference for replacing O2(g)
    // elsewhere. It therefore takes no place among the aqueous reactions, and H2O2(aq) is at index
    // 3 there.
    QCOMPARE(names(r.rxns_redox), (QList<QString>{"O2(aq)"}));
    QCOMPARE(names(r.rxns_aqueous), (QList<QString>{"OH-", "NaCl(aq)", "CO2(aq)", "H2O2(aq)"}));
    // The commented-out block is passed by whole; the all-500 solid is left out; the
    // block typed solid among the gases is a solid, the gas-typed one among solids a gas.
    QCOMPARE(names(r.rxns_solids), (QList<QString>{"Halite", "Na2O(g)"}));
    QCOMPARE(names(r.rxns_liquids), (QList<QString>{"Sodium(l)"}));
    QCOMPARE(names(r.rxns_gases), (QList<QString>{"NaCl(am)", "O2(g)", "CO2(g)"}));
    // A reaction without a single usable log K is recorded here by name. It gets no phase object
    // either, which is why the solids below number two, matching the two solid reactions.
    QCOMPARE(r.dropped_rxns, (QList<QString>{"Cement(C3A)"}));
    QCOMPARE(r.solids.size(), 2);
    QCOMPARE(r.liquids.size(), 1);
    QCOMPARE(r.gases.size(), 3);
    QCOMPARE(r.n_rxns_aqueous, 4);
    QCOMPARE(r.n_gases, 3);

    // Reaction and phase ids are positions in their lists.
    for (const QList<one_rxn *> *l : {&r.rxns_redox, &r.rxns_aqueous, &r.rxns_solids, &r.rxns_liquids, &r.rxns_gases})
        for (qsizetype i = 0; i < l->size(); ++i)
            QCOMPARE(l->at(i)->id, int(i));
    for (qsizetype i = 0; i < r.gases.size(); ++i)
        QCOMPARE(r.gases.at(i)->id, int(i));

    // A solid's reaction loses its first entry (the solid itself), in any section.
    const one_rxn *halite = r.rxns_solids.at(0);
    // The count has to shrink with the lists when the first entry goes, since it tells users of
    // the composition how many entries to take.
    QCOMPARE(halite->composition->count, 2);
    QCOMPARE(halite->composition->solute, (QList<QString>{"Cl-", "Na+"}));
    // Ids are catalogue positions, not places in the reaction: Na+ stands at 1 and Cl- at 2.
    QCOMPARE(halite->composition->solute_id, (QList<int>{2, 1}));
    // Na2O(g) stands in the gas section but is typed solid, so the removal of the first entry
    // follows the type. What remains still balances in charge: -2 for H+ and +2 for Na+.
    const one_rxn *na2o = r.rxns_solids.at(1);
    QCOMPARE(na2o->composition->solute, (QList<QString>{"H+", "Na+", "H2O"}));
    QCOMPARE(na2o->composition->stoich, (QList<double>{-2.0, 2.0, 1.0}));
    // Other sections keep the species they form.
    QCOMPARE(r.rxns_aqueous.at(2)->composition->solute,
             (QList<QString>{"CO2(aq)", "H2O", "H+", "HCO3-"}));

    const one_solid *s = r.solids.at(0);
    QCOMPARE(s->formula, QStringLiteral("NaCl"));
    QCOMPARE(s->molarvolume, 27.015);
    QCOMPARE(s->composition->element, (QList<QString>{"Cl", "Na"}));
    // Positions in the element list O, Ar, C, Cl, H, Na, P, counted from 0.
    QCOMPARE(s->composition->element_id, (QList<int>{3, 5}));
    QCOMPARE(halite->thermo->enthalpyFm, -98.26);
    QVERIFY(halite->hasthermo);
    // A block without thermodynamic lines gives zeros and empty units.
    const one_rxn *nacl = r.rxns_aqueous.at(1);
    QCOMPARE(nacl->thermo->gibbsFm, 0.0);
    // A missing value is stored as 0.0, so the empty unit is what tells it from a real zero.
    QVERIFY(nacl->thermo->unitGFm.isEmpty());
    // Aqueous blocks complete their catalogue entry.
    const one_solute *co2 = byName(r.solutes, QStringLiteral("CO2(aq)"));
    QCOMPARE(co2->type, int(aqueous));
    QCOMPARE(co2->molwt, 44.01);
    QCOMPARE(co2->composition->stoich, (QList<double>{1.0, 2.0}));
}

void test_eq36_read::log_k_grids()
{
    dbEQ36v96_read r;
    QCOMPARE(r.fmEQ3v1996_text(text), dbEQ36v96_read::read_ok);

    // 500.0 is a gap; 0.0 is a value (K = 1).
    const one_rxn_eqk *nacl = r.rxns_aqueous.at(1)->eqk;
    QCOMPARE(nacl->type_eqn, int(eqkLog10_TC_pair));
    // Only three of the eight header temperatures survive for this species; 25, 60, 200, 250 and
    // 300 C are gaps. A gap is taken out of the log K list and the temperature list together, so
    // index i still means the same point in both.
    QCOMPARE(nacl->eqkLog10, (QList<double>{0.5, 0.4, 0.0}));
    QCOMPARE(nacl->temperature, (QList<double>{0.01, 100, 150}));
    QCOMPARE(nacl->count, 3);
    QCOMPARE(nacl->order_idx, (QList<int>{0, 1, 2}));
    // Until a fit runs, coefficients are 0.0 and quotients 1.0, one per remaining point, so that
    // all lists of the grid have the length given by count.
    QCOMPARE(nacl->coeff, (QList<double>{0.0, 0.0, 0.0}));
    QCOMPARE(nacl->quotient, (QList<double>{1.0, 1.0, 1.0}));

    const one_rxn_eqk *o2g = r.rxns_gases.at(1)->eqk;
    QCOMPARE(o2g->count, 8);
    QCOMPARE(o2g->eqkLog10, QList<double>(8, 0.0));
}

void test_eq36_read::o2g_rewrite_pairs_by_temperature()
{
    dbEQ36v96_read r;
    QCOMPARE(r.fmEQ3v1996_text(text), dbEQ36v96_read::read_ok);
    // Log K of the O2(aq) reaction at 0.01, 25, 60, 100, 150, 200 and 250 C; the check near the
    // end of this slot ties these numbers to the parsed grid.
    const QList<double> ref = {2.6567, 2.8983, 3.0633, 3.1076, 3.0354, 2.8742, 2.6488};

    // H2O2(aq) lacks 25 C, O2(aq) lacks 300 C: equal positions are not equal temperatures.
    const one_rxn *h2o2 = r.rxns_aqueous.at(3);
    QCOMPARE(h2o2->composition->solute.at(2), QStringLiteral("O2(aq)"));
    QCOMPARE(h2o2->composition->formulaSTD.at(2), QStringLiteral("O2(aq)"));
    QCOMPARE(h2o2->composition->stoich.at(2), 0.5);
    // Only the name and formula change to O2(aq). The id still points at O2(g) in the catalogue,
    // so it must not be used to look up the new name.
    QCOMPARE(h2o2->composition->solute_id.at(2), r.find_idx_solute(QStringLiteral("O2(g)")));
    // Only temperatures known to both reactions remain: of the eight, 25 C goes for H2O2(aq) and
    // 300 C for O2(aq), leaving six.
    QCOMPARE(h2o2->eqk->temperature, (QList<double>{0.01, 60, 100, 150, 200, 250}));
    // Positions in ref for those six temperatures, passing over 1, which is 25 C. At 60 C the
    // result is 10.0 - 0.5 * 3.0633 = 8.46835; pairing by position would take 2.8983 and give
    // 8.55085.
    const int refIdx[] = {0, 2, 3, 4, 5, 6};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(h2o2->eqk->eqkLog10.at(i), 10.0 - 0.5 * ref.at(refIdx[i]));
    // Dropping 300 C from the seven points of H2O2(aq) must also shorten the count and the order
    // list, or they would run past the grid.
    QCOMPARE(h2o2->eqk->count, 6);
    QCOMPARE(h2o2->eqk->order_idx.size(), 6);

    const one_rxn *sodium = r.rxns_liquids.at(0);
    QCOMPARE(sodium->composition->solute.at(2), QStringLiteral("O2(aq)"));
    // The rule is the same, log K minus stoichiometry times reference, and the plus sign fits a
    // stoichiometry of -0.25: 50.0 + 0.25 * 2.6567 = 50.664175.
    QCOMPARE(sodium->eqk->eqkLog10.first(), 50.0 + 0.25 * ref.first());
    QCOMPARE(sodium->eqk->count, 7);

    // The reference reaction and the O2(g) gas keep their O2(g) entries and grids.
    QCOMPARE(r.rxns_redox.at(0)->composition->solute.at(1), QStringLiteral("O2(g)"));
    // Later rewrites need the reference grid as it was read, so the rewrite must not touch it.
    QCOMPARE(r.rxns_redox.at(0)->eqk->eqkLog10, ref);
    QCOMPARE(r.rxns_gases.at(1)->composition->solute,
             (QList<QString>{"O2(g)", "O2(g)"}));
    QCOMPARE(r.rxns_gases.at(1)->eqk->eqkLog10, QList<double>(8, 0.0));
}

void test_eq36_read::formulas()
{
    dbEQ36v96_read r;
    QCOMPARE(r.fmEQ3v1996_text(text), dbEQ36v96_read::read_ok);
    QCOMPARE(byName(r.solutes, QStringLiteral("PO4---"))->formulaSTD, QStringLiteral("PO4---"));
    // The (g) suffix is dropped from the standard formula, whereas the (aq) of NaCl(aq) further
    // down and the charge signs above are kept.
    QCOMPARE(byName(r.solutes, QStringLiteral("O2(g)"))->formulaSTD, QStringLiteral("O2"));
    // Never completed, so its empty formula is rejected.
    QCOMPARE(byName(r.solutes, QStringLiteral("Unread(aq)"))->formulaSTD, QStringLiteral("UNDEFINED"));
    QCOMPARE(r.solids.at(0)->formulaSTD, QStringLiteral("NaCl"));
    QCOMPARE(r.rxns_aqueous.at(1)->formulaSTD, QStringLiteral("NaCl(aq)"));
    // Stoichiometry entries take their catalogue species' formula ...
    QCOMPARE(r.rxns_solids.at(0)->composition->formulaSTD, (QList<QString>{"Cl-", "Na+"}));
    // ... except entry 0 of a gas reaction, which takes the gas reaction's own.
    const one_rxn *co2g = r.rxns_gases.at(2);
    QCOMPARE(co2g->formulaSTD, QStringLiteral("CO2"));
    QCOMPARE(co2g->composition->formulaSTD.first(), QStringLiteral("CO2"));
    // Liquids are left alone.
    QVERIFY(r.liquids.at(0)->formulaSTD.isNull());
    QVERIFY(r.rxns_liquids.at(0)->formulaSTD.isNull());
    // The entries inside a liquid's reaction are filled all the same, although the reaction itself
    // has no standard formula.
    QCOMPARE(r.rxns_liquids.at(0)->composition->formulaSTD.first(), QStringLiteral("Sodium(l)"));
}

void test_eq36_read::path_stream_and_text_agree()
{
    dbEQ36v96_read fromPath;
    dbEQ36v96_read fromText;
    QCOMPARE(fromPath.fmEQ3v1996(QStringLiteral(TOVU_TEST_DATA_DIR "/importers/mini.d0")), 0);
    QCOMPARE(fromText.fmEQ3v1996_text(text), 0);
    QCOMPARE(fromPath.solutes.size(), fromText.solutes.size());
    QCOMPARE(fromPath.rxns_solids.size(), fromText.rxns_solids.size());
    // This grid has been through gap removal and the O2(g) rewrite, so its equality shows that
    // both entry points run the whole sequence and not just the parsing.
    QCOMPARE(fromPath.rxns_aqueous.at(3)->eqk->eqkLog10, fromText.rxns_aqueous.at(3)->eqk->eqkLog10);

    dbEQ36v96_read missing;
    // A file that cannot be opened shares its code with a malformed header and likewise leaves no
    // header object behind.
    QCOMPARE(missing.fmEQ3v1996(QStringLiteral(TOVU_TEST_DATA_DIR "/importers/no-such.d0")),
             dbEQ36v96_read::read_bad_file);
    QVERIFY(!missing.bdot);
}

// A row changes one place of the fixture and names the code and line expected from the result. The
// text to change must occur exactly once, so many patterns include neighbouring lines to be
// unique.
void test_eq36_read::failure_codes_data()
{
    QTest::addColumn<QString>("from");  // text of the fixture to change
    QTest::addColumn<QString>("to");    // its replacement; null cuts the file there
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("where"); // the line the failure names

    // Qt Test checks the type of every value put into a row against its column; the int locals
    // match the code column whatever type the reader's constants have.
    const int bad = dbEQ36v96_read::read_bad_file;
    const int type = dbEQ36v96_read::read_bad_species_type;
    const int comp = dbEQ36v96_read::read_bad_composition;
    const int cut = dbEQ36v96_read::read_truncated;

    QTest::newRow("marker in lower case") << "Miscellaneous parameters"
                                          << "miscellaneous parameters" << bad << QStringLiteral("line 398");
    QTest::newRow("header of another layout") << "debye huckel b (bdh)"
                                              << "debye huckel bphi" << bad << QStringLiteral("line 22");
    QTest::newRow("temperatures not increasing") << "0.0100   25.0000   60.0000"
                                                 << "0.0100   60.0000   25.0000" << bad << QStringLiteral("line 14");
    // This leaves six temperatures where the header needs eight.
    QTest::newRow("short temperature line") << "150.0000  200.0000  250.0000  300.0000"
                                            << "150.0000  200.0000" << bad << QStringLiteral("line 15");
    // The title opens the file, so cutting there leaves an empty text. That counts as a bad file
    // and not as a truncated one.
    QTest::newRow("empty file") << "data0.mini.T1" << QString() << bad << QStringLiteral("line 1");

    QTest::newRow("basis in a reaction section") << "OH-\n     sp.type =  aqueous"
                                                 << "OH-\n     sp.type =  basis" << type << QStringLiteral("line 175");
    QTest::newRow("ideal solid") << "NaCl\n     sp.type =  solid\n*    EQ3/6"
                                 << "NaCl\n     sp.type =  ideal\n*    EQ3/6" << type << QStringLiteral("line 248");
    // Type texts are compared with case too, so Gas is not gas.
    QTest::newRow("unknown type text") << "sp.type =  gas     refstate"
                                       << "sp.type =  Gas     refstate" << type << QStringLiteral("line 342");
    QTest::newRow("no sp.type line") << "NaCl(aq)\n     sp.type =  aqueous\n"
                                     << "NaCl(aq)\n"
                                     << type << QStringLiteral("line 193");

    // Only the count is raised; the two pairs stay and other text follows them. The reader
    // therefore reports a composition error rather than an early end.
    QTest::newRow("element count above its pairs")
        << "0.000 cm**3/mol\n****\n     2 element(s):\n      1.0000 C"
        << "0.000 cm**3/mol\n****\n     3 element(s):\n      1.0000 C" << comp << QStringLiteral("line 365");
    QTest::newRow("species count above its pairs")
        << "     4 species in aqueous dissociation reaction:\n    -1.0000  CO2(aq)"
        << "     5 species in aqueous dissociation reaction:\n    -1.0000  CO2(aq)" << comp
        << QStringLiteral("line 222");

    // This row and the four after it end the file at different depths, from a whole missing
    // section down to the middle of a log K grid, and all must give the truncation code.
    QTest::newRow("ends before solid solutions") << "solid solutions" << QString() << cut << QStringLiteral("line 391");
    QTest::newRow("ends in the basis block")
        << "auxiliary basis species" << QString() << cut << QStringLiteral("line 149");
    QTest::newRow("ends in property lines")
        << "     revised =  15-sep-1993" << QString() << cut << QStringLiteral("line 319");
    QTest::newRow("ends in a log K grid")
        << "         1.4499    1.2422" << QString() << cut << QStringLiteral("line 262");
    QTest::newRow("ends before a separator")
        << "*         delG0f =    -91.807" << QString() << cut << QStringLiteral("line 264");
}

void test_eq36_read::failure_codes()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, code);
    QFETCH(QString, where);

    const qsizetype at = text.indexOf(from);
    // With a second occurrence the change could land in the wrong block, and the row would test
    // something other than its name says.
    QVERIFY2(at >= 0 && text.indexOf(from, at + 1) < 0, "the changed text must occur once");
    // Replacing works in place, so it is done on a copy. A null replacement cuts the text, while
    // an empty one would merely delete the pattern.
    const QString variant = to.isNull() ? text.left(at) : QString(text).replace(at, from.size(), to);

    dbEQ36v96_read r;
    QCOMPARE(r.fmEQ3v1996_text(variant), code);
    QVERIFY2(r.failure().startsWith(where + QStringLiteral(": ")), qPrintable(r.failure()));
    // A bad file must leave nothing behind in the reader. For the other codes no such promise is
    // checked, as parsing may have filled some lists by then.
    if (code == dbEQ36v96_read::read_bad_file) {
        QVERIFY(!r.bdot);
        QVERIFY(r.rxns_aqueous.isEmpty());
        QCOMPARE(r.n_rxns_aqueous, 0);
    }
}

void test_eq36_read::public_files_refused_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<qsizetype>("bytes"); // the file cut after so many bytes; -1 whole
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("failure");
    // The casts give each value exactly the type of its column, which Qt Test insists on.
    QTest::newRow("Pitzer file") << "hmw.d0" << qsizetype(-1) << int(dbEQ36v96_read::read_bad_file)
                                 << "line 18: the header holds [ debye huckel aphi ] where a B-dot data0 header "
                                    "holds [ debye huckel a (adh) ]";
    // Cut inside a reaction line, halfway through the file.
    QTest::newRow("cmp cut in half") << "cmp.d0" << qsizetype(1550000) << int(dbEQ36v96_read::read_bad_composition)
                                     << "line 43943: the reaction of [ UI+++ ] (block at line 43931) lists 1 species "
                                        "where its count gives 3; the file ends on this line, cut short";
}

void test_eq36_read::public_files_refused()
{
    QFETCH(QString, file);
    QFETCH(qsizetype, bytes);
    QFETCH(int, code);
    QFETCH(QString, failure);
    QFile f(QStringLiteral(TOVU_SHARED_DATA_DIR "/eq36/") + file);
    TOVU_REQUIRE_DATA(TOVU_HAVE_EQ36_FILES, f.open(QIODevice::ReadOnly), "public data0 file not available");
    // The file is opened without text mode, so line ends are not translated and the cut falls on
    // the exact byte.
    const QByteArray content = bytes < 0 ? f.readAll() : f.read(bytes);
    dbEQ36v96_read r;
    // Latin-1 turns each byte into one character, so a cut at any offset cannot split a character.
    QCOMPARE(r.fmEQ3v1996_text(QString::fromLatin1(content)), code);
    QCOMPARE(r.failure(), failure);
    if (code == dbEQ36v96_read::read_bad_file) {
        QVERIFY(!r.bdot);
        QVERIFY(r.solutes.isEmpty());
    }
}

void test_eq36_read::every_truncation_is_an_error()
{
    // Cut the file at every line: each cut before the last heading is an error, never a crash.
    const qsizetype lastHeading = text.indexOf(QStringLiteral("solid solutions"));
    qsizetype pos = 0;
    // Starting each search one past the last hit moves the cut on by a line; the -1 after the last
    // newline ends the loop.
    while ((pos = text.indexOf(QLatin1Char('\n'), pos + 1)) > 0 && pos < lastHeading) {
        dbEQ36v96_read r;
        // The newline is kept, so these cuts fall on line ends; cuts within a line are left to the
        // public file above.
        const int code = r.fmEQ3v1996_text(text.left(pos + 1));
        QVERIFY2(code != 0, qPrintable(QStringLiteral("cut at %1 read as complete").arg(pos)));
        // Each refusal names the line it stopped at.
        QVERIFY2(r.failure().startsWith(QStringLiteral("line ")), qPrintable(r.failure()));
    }
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
TOVU_TEST_CORE_MAIN(test_eq36_read)
#include "test_eq36_read.moc"
