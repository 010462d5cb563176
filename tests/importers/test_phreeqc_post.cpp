// PHREEQC post-processing: the formula parser, charges and standard spellings, the
// marker gases, the solutes reference database and the transfer into the shared
// records, on the fixture tests/data/importers/mini_phreeqc.dat.
#include "tovu_test.h"

#include "counting_prompt.h"
#include "importers/dbEQ36v96_read.h"
#include "importers/dbPHQC3_read.h"
#include "importers/dbsolutes_write.h"
#include "importer_fixture.h"

#include <QLoggingCategory>
#include <QTemporaryDir>

namespace {

// Checks how dbPHQC3_read turns PHREEQC text into solutes, gases and reactions with standard
// names, compositions, charges and weights. initTestCase() parses the fixture once into
// fixtureReader without a solutes reference database, and most tests then call its helper methods
// or look at the records it holds. The marker gas test and the reference test each parse with a
// reader of their own, since they need another text or another setting. The reference path has to
// be set before the text is parsed, because names and compositions are settled during that call.
QString fixture() { return fixtureFile("mini_phreeqc.dat"); }

// Five redox-uncoupled gases, two of them with a second marker in the name.
QString markerGases()
{
    // Holds one phase for each row of marker_gases_data(). HdgOxg has two markers in its name and
    // CO2 has none, so it shows what an ordinary gas looks like. The master species give H, O, C,
    // N and S their weights, so the rewritten compositions can be weighed.
    return QStringLiteral("SOLUTION_MASTER_SPECIES\nH H+ -1 H 1.008\nO H2O 0 O 16\nC CO3-2 2 HCO3 12.0111\n"
                          "N NO3- 0 N 14.0067\nS SO4-2 0 SO4 32.064\nredox-uncoupled\nSOLUTION_SPECIES\nH+ = H+\n"
                          "PHASES\n# Gases...\nHdg(g)\n\tHdg = Hdg\nOxg(g)\n\tOxg = Oxg\nMtg(g)\n\tMtg = Mtg\n"
                          "Ntg(g)\n\tNtg = Ntg\nH2Sg(g)\n\tH2Sg = H+ + HSg-\nHdgOxg(g)\n\tHdgOxg = HdgOxg\n"
                          "CO2(g)\n\tCO2 = CO2\nGAS_BINARY_PARAMETERS\n");
}

} // namespace

class test_phreeqc_post : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void formula_parser_data();
    void formula_parser();
    void element_ids_and_weights();
    void charges_data();
    void charges();
    void standard_spellings_data();
    void standard_spellings();
    void marker_gases_data();
    void marker_gases();
    void transfer_without_reference();
    void transfer_with_reference();
    void reaction_names_and_data();

private:
    // Filled by initTestCase(), which Qt Test runs before the other tests. If that parse fails,
    // the tests that read its records or element list have nothing to work on.
    dbPHQC3_read fixtureReader;
};

void test_phreeqc_post::initTestCase()
{
    // Turns off debug output of the default logging category, so that qDebug() messages do not
    // clutter the test log.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    // An empty path means no reference database: standard names then come from the PHREEQC
    // spellings alone, which transfer_without_reference() depends on.
    fixtureReader.setSolutesDBPath(QString());
    QCOMPARE(fixtureReader.fmPHQC3_text(fixture()), 0);
}

void test_phreeqc_post::formula_parser_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("composition");
    QTest::newRow("cation") << "Ca+2" << "Ca 1";
    // The trailing -2 is a charge and adds no atoms. Elements are listed in the order in which
    // they first appear, here C before O.
    QTest::newRow("anion") << "CO3-2" << "C 1, O 3";
    QTest::newRow("group") << "Fe(OH)2+" << "Fe 1, O 2, H 2";
    QTest::newRow("phase tag") << "CO2(g)" << "C 1, O 2";
    QTest::newRow("aqueous tag") << "NaCl(aq)" << "Na 1, Cl 1";
    // The number after the colon multiplies what follows it: O is 4 + 2 x 1 = 6 and H is 2 x 2 =
    // 4. With 0.5 in place of 2, two rows down, they are 4.5 and 1.
    QTest::newRow("hydrate") << "CaSO4:2H2O" << "Ca 1, S 1, O 6, H 4";
    QTest::newRow("hydrate in parentheses") << "CaSO4:2(H2O)" << "Ca 1, S 1, O 6, H 4";
    QTest::newRow("hydrate with decimals") << "CaSO4:0.5H2O" << "Ca 1, S 1, O 4.5, H 1";
    // Each group has its own multiplier and the sums meet in one entry per element: O is 2 x 2
    // from the uranyl groups plus 2 from the hydroxides, 6 in all. The last 2 follows the sign and
    // is charge.
    QTest::newRow("two groups") << "(UO2)2(OH)2+2" << "U 2, O 6, H 2";
    QTest::newRow("element after a group") << "Fe3(OH)4+5" << "Fe 3, O 4, H 4";
    // Multipliers of nested groups multiply each other: O and H are each 1 x 4 x 2 = 8, while Al
    // is only inside the outer group and gets 2.
    QTest::newRow("nested groups") << "Ca(Al(OH)4)2" << "Ca 1, Al 2, O 8, H 8";
    QTest::newRow("repeated element") << "CH3COOH" << "C 2, H 4, O 2";
    QTest::newRow("fractions") << "Ca0.5(CO3)0.5" << "Ca 0.5, C 0.5, O 1.5";
    QTest::newRow("marker spelling") << "Hdg" << "Hdg 1";
    // A number in front of the formula multiplies it, whereas the same number just after an
    // opening parenthesis, as in (2Fe) below, is ignored.
    QTest::newRow("leading coefficient") << "2H2O" << "H 4, O 2";
    // Unbalanced parentheses are tolerated, not refused: an unclosed group counts once, and in the
    // next row a stray closing parenthesis is skipped together with the 2 behind it.
    QTest::newRow("unclosed group") << "Fe(OH" << "Fe 1, O 1, H 1";
    QTest::newRow("stray closing parenthesis") << "Fe)2O" << "Fe 1, O 1";
    QTest::newRow("coefficient after an opening parenthesis") << "(2Fe)" << "Fe 1";
    QTest::newRow("lower case first") << "xFe" << "Fe 1";
    QTest::newRow("charge in parentheses") << "U(5+)" << "U 1";
    QTest::newRow("electron") << "e-" << "";
    QTest::newRow("empty") << "" << "";
}

void test_phreeqc_post::formula_parser()
{
    QFETCH(QString, formula);
    QFETCH(QString, composition);
    one_comp_elements *c = fixtureReader.parse_compElements(formula);
    QCOMPARE(render(c), composition);
    // The count and the id list must keep step with the element list, since they are read by the
    // same index; this holds for the empty composition too.
    QCOMPARE(c->count, int(c->element.size()));
    QCOMPARE(c->element_id.size(), c->element.size());
}

void test_phreeqc_post::element_ids_and_weights()
{
    // Ids are positions in the element list (H O Na Cl Ca C Fe S Se); unknown ones 0.
    one_comp_elements *c = fixtureReader.parse_compElements(QStringLiteral("NaClU"));
    // Na is at position 2 and Cl at 3, counting from 0. H is at position 0, so an id of 0 can mean
    // H or an element that is not in the list; the name in the element list tells them apart.
    QCOMPARE(c->element_id, (QList<int>{2, 3, 0}));
    // Weights from the file's element weights; U has none and adds nothing.
    QCOMPARE(fixtureReader.set_solute_MolWt(c), 22.9898 + 35.453);
    // A null composition is accepted and weighs nothing, as does an unknown symbol; the lookup by
    // symbol respects case, so ca is not Ca.
    QCOMPARE(fixtureReader.set_solute_MolWt(nullptr), 0.0);
    QCOMPARE(fixtureReader.find_element_MolWt(QStringLiteral("Ca")), 40.08);
    QCOMPARE(fixtureReader.find_element_MolWt(QStringLiteral("ca")), 0.0);
    QVERIFY(qFuzzyCompare(byName(fixtureReader.solutes, QStringLiteral("Fe(OH)2+"))->molwt, 89.863));
    // 12.0111 for C plus 3 x 16 for O.
    QCOMPARE(byName(fixtureReader.solutes, QStringLiteral("CO3--"))->molwt, 60.0111);
}

void test_phreeqc_post::charges_data()
{
    QTest::addColumn<QString>("spelling");
    QTest::addColumn<double>("charge");
    QTest::newRow("+1") << "Na+" << 1.0;
    QTest::newRow("+2") << "Ca+2" << 2.0;
    QTest::newRow("+3") << "Fe+3" << 3.0;
    QTest::newRow("+4") << "U+4" << 4.0;
    QTest::newRow("+5") << "Fe3(OH)4+5" << 5.0;
    QTest::newRow("-1") << "Cl-" << -1.0;
    QTest::newRow("-2") << "CO3-2" << -2.0;
    QTest::newRow("-3") << "PO4-3" << -3.0;
    QTest::newRow("-4") << "P2O7-4" << -4.0;
    // Digits before the sign are a subscript, so this is +1 and not +2. Only inside parentheses,
    // as in X(5+), does the count stand before the sign.
    QTest::newRow("group before the sign") << "Fe(OH)2+" << 1.0;
    QTest::newRow("repeated signs") << "Fe+++" << 3.0;
    QTest::newRow("count in parentheses") << "X(5+)" << 5.0;
    QTest::newRow("negative count in parentheses") << "X(5-)" << -5.0;
    QTest::newRow("two digits") << "X-12" << -12.0;
    // Without a sign the final 4 is a subscript and the charge is 0.
    QTest::newRow("neutral with a final subscript") << "H4SiO4" << 0.0;
    QTest::newRow("neutral") << "Hdg" << 0.0;
    // A count of more than two digits is not taken as a charge and gives 0. The next row has 400
    // nines, more than even a double can hold, and must also end as 0 and not as infinity.
    QTest::newRow("count above 99") << "X+100" << 0.0;
    QTest::newRow("huge count") << QStringLiteral("X+") + QString(400, QLatin1Char('9')) << 0.0;
}

void test_phreeqc_post::charges()
{
    QFETCH(QString, spelling);
    QFETCH(double, charge);
    QCOMPARE(fixtureReader.set_solute_charge(spelling), charge);
}

void test_phreeqc_post::standard_spellings_data()
{
    QTest::addColumn<QString>("spelling");
    QTest::addColumn<QString>("standard");
    // Charges of 2 to 4 are written as repeated signs. From 5 on the count goes into parentheses,
    // as in X(5+), a form that set_solute_charge() reads back as 5.
    QTest::newRow("+2") << "Ca+2" << "Ca++";
    QTest::newRow("+3") << "Fe+3" << "Fe+++";
    QTest::newRow("+4") << "U+4" << "U++++";
    QTest::newRow("+5") << "X+5" << "X(5+)";
    QTest::newRow("-2") << "CO3-2" << "CO3--";
    QTest::newRow("-3") << "PO4-3" << "PO4---";
    QTest::newRow("-4") << "P2O7-4" << "P2O7----";
    QTest::newRow("-5") << "X-5" << "X(5-)";
    // The g here is part of the PHREEQC spelling; it becomes (g) in front of the charge, and the
    // sign stays last.
    QTest::newRow("HSg") << "HSg-" << "HS(g)-";
    QTest::newRow("H2Sg") << "H2Sg" << "H2S(g)";
    QTest::newRow("unchanged") << "Na+" << "Na+";
    QTest::newRow("case matters") << "hsg" << "hsg";
}

void test_phreeqc_post::standard_spellings()
{
    QFETCH(QString, spelling);
    QFETCH(QString, standard);
    QCOMPARE(fixtureReader.set_nameStd_aqueous(spelling), standard);
}

void test_phreeqc_post::marker_gases_data()
{
    QTest::addColumn<QString>("gas");
    QTest::addColumn<QString>("standard");
    QTest::addColumn<QString>("composition");
    QTest::addColumn<QString>("reaction");
    QTest::addColumn<QString>("stoich");
    QTest::newRow("Hdg") << "Hdg(g)" << "H2(g)" << "H 2" << " H2 = H2 " << "H2(g)";
    QTest::newRow("Oxg") << "Oxg(g)" << "O2(g)" << "O 2" << " O2 = O2 " << "O2(g)";
    QTest::newRow("Mtg") << "Mtg(g)" << "CH4(g)" << "C 1, H 4" << " CH4 = CH4 " << "CH4(g)";
    QTest::newRow("Ntg") << "Ntg(g)" << "N2(g)" << "N 2" << " N2 = N2 " << "N2(g)";
    // Only the gas's own spelling is replaced in the reaction: H2Sg becomes H2S, while HSg- on the
    // right keeps its PHREEQC form.
    QTest::newRow("H2Sg") << "H2Sg(g)" << "H2S(g)" << "H 2, S 1" << " H2S = H+ + HSg- " << "H2S(g)";
    // Only Hdg is replaced, and the name and composition are those of H2 alone. The Oxg left in
    // the reaction shows that no second replacement follows.
    QTest::newRow("first marker row wins") << "HdgOxg(g)" << "H2(g)" << "H 2" << " H2Oxg = H2Oxg " << "H2(g)";
    // An ordinary gas keeps its name and gets no entry in the reaction's composition, which the
    // empty stoich column stands for.
    QTest::newRow("no marker") << "CO2(g)" << "CO2(g)" << "C 1, O 2" << " CO2 = CO2 " << "";
}

void test_phreeqc_post::marker_gases()
{
    QFETCH(QString, gas);
    QFETCH(QString, standard);
    QFETCH(QString, composition);
    QFETCH(QString, reaction);
    QFETCH(QString, stoich);
    dbPHQC3_read r;
    r.setSolutesDBPath(QString());
    QCOMPARE(r.fmPHQC3_text(markerGases()), 0);
    const one_gas *g = nullptr;
    // The PHREEQC name is the key because the standard name is not unique here: Hdg(g) and
    // HdgOxg(g) both become H2(g).
    for (const one_gas *x : r.gases)
        if (x->phqc_name == gas)
            g = x;
    const one_rxn *x = nullptr;
    for (const one_rxn *y : r.rxns_gases)
        if (y->phqc_name == gas)
            x = y;
    // Stops the test when either record was not found, before the pointers are used below.
    QVERIFY(g && x);
    QCOMPARE(x->name, standard);
    QCOMPARE(g->name, standard);
    QCOMPARE(render(g->composition), composition);
    // The local string gas, made by QFETCH, hides the enumerator of the same name, so the global
    // scope has to be spelled out.
    QCOMPARE(g->type, int(::gas));
    // qFuzzyCompare() compares relative to the values and is of no use close to zero, hence the
    // 1.0 added to both sides.
    QVERIFY(qFuzzyCompare(1.0 + g->molwt, 1.0 + r.set_solute_MolWt(g->composition)));
    QCOMPARE(x->phqc_expression, reaction);
    QCOMPARE(x->phqc_name, gas);
    QCOMPARE(x->composition->count, stoich.isEmpty() ? 0 : 1);
    if (!stoich.isEmpty()) {
        // value(0) gives a default when the list is empty, so a list that does not match its count
        // fails the comparison instead of stopping the program on an index out of range.
        QCOMPARE(x->composition->solute.value(0), stoich);
        QCOMPARE(x->composition->stoich.value(0), 1.0);
        QCOMPARE(x->composition->solute_id.value(0), -9);
    }
}

void test_phreeqc_post::transfer_without_reference()
{
    const dbPHQC3_read &r = fixtureReader;
    // Standard names derived from the spellings, with their own compositions and charges.
    const one_solute *ca = byName(r.solutes, QStringLiteral("Ca++"));
    QVERIFY(ca);
    QCOMPARE(ca->phqc_name, QStringLiteral("Ca+2"));
    QCOMPARE(ca->formula, QStringLiteral("Ca++"));
    QCOMPARE(ca->charge, 2.0);
    QCOMPARE(ca->type, int(basis));
    QCOMPARE(render(ca->composition), QStringLiteral("Ca 1"));
    // Ca is at position 4 in the fixture's element list, counted from 0.
    QCOMPARE(ca->composition->element_id, (QList<int>{4}));
    QCOMPARE(ca->gamma, (QList<double>{5.0, 0.165}));
    QCOMPARE(ca->pmolvolume.size(), 10);
    QVERIFY(ca->thermo == nullptr);

    const one_solute *co3 = byName(r.solutes, QStringLiteral("CO3--"));
    QCOMPARE(co3->charge, -2.0);
    QCOMPARE(render(co3->composition), QStringLiteral("C 1, O 3"));

    const one_solute *cl = byName(r.solutes, QStringLiteral("Cl-"));
    QCOMPARE(cl->charge, -1.0);
    const one_solute *oh = byName(r.solutes, QStringLiteral("OH-"));
    QCOMPARE(oh->type, int(aqueous));
    QCOMPARE(oh->phqc_expression, QStringLiteral("H2O = OH- + H+ "));
    QCOMPARE(oh->gamma, (QList<double>{3.5, 0.0}));
    QCOMPARE(byName(r.solutes, QStringLiteral("Fe(OH)2+"))->charge, 1.0);

    // The species-block gas is a marker gas; the phase gases follow it.
    QCOMPARE(r.gases.at(0)->name, QStringLiteral("H2(g)"));
    QCOMPARE(r.gases.at(0)->phqc_name, QStringLiteral("Hdg"));
    QCOMPARE(r.gases.at(0)->dw, (QList<double>{5.13e-9}));
    QCOMPARE(r.gases.at(1)->name, QStringLiteral("CO2(g)"));
    QCOMPARE(r.gases.at(1)->formula, QStringLiteral("CO2"));
    QCOMPARE(r.gases.at(1)->usable, 1);
    QVERIFY(r.gases.at(1)->thermo == nullptr);
}

void test_phreeqc_post::transfer_with_reference()
{
    // A reference database built from the EQ3/6 fixture gives standard names, formulas,
    // charges and compositions; weights still come from the PHREEQC element weights.
    QTemporaryDir dir;
    const QString refPath = dir.filePath(QStringLiteral("solutes.db"));
    {
        // The inner block destroys the EQ3/6 reader and the writer before the PHREEQC reader opens
        // the finished database.
        dbEQ36v96_read eq36;
        QCOMPARE(eq36.fmEQ3v1996(QStringLiteral(TOVU_TEST_DATA_DIR "/importers/mini.d0")), 0);
        counting_prompt prompt;
        dbsolutes_write writer;
        writer.setPrompt(&prompt);
        QCOMPARE(writer.setup_solutesDB(eq36_96_cmp, refPath, &eq36), 0);
    }
    dbPHQC3_read r;
    r.setSolutesDBPath(refPath);
    QCOMPARE(r.fmPHQC3_text(fixture()), 0);
    // Shows that the reference was really loaded. Without this check an empty one would appear
    // only as a missing name further down.
    QVERIFY(r.count_solutesDB > 5);

    // A neutral species is found under its name followed by "(aq)".
    const one_solute *co2 = byName(r.solutes, QStringLiteral("CO2(aq)"));
    QVERIFY(co2);
    QCOMPARE(co2->phqc_name, QStringLiteral("CO2"));
    QCOMPARE(render(co2->composition), QStringLiteral("C 1, O 2"));
    // The ids are positions in the PHREEQC file's element list, C at 5 and O at 1, even though the
    // composition comes from the reference.
    QCOMPARE(co2->composition->element_id, (QList<int>{5, 1}));
    QCOMPARE(co2->molwt, 12.0111 + 32.0);
    const one_solute *nacl = byName(r.solutes, QStringLiteral("NaCl(aq)"));
    QVERIFY(nacl);
    QCOMPARE(nacl->charge, 0.0);
    const one_solute *hco3 = byName(r.solutes, QStringLiteral("HCO3-"));
    QCOMPARE(hco3->charge, -1.0);
    // C before H shows where this came from: the parser lists elements as they appear in the
    // spelling and would have put H first.
    QCOMPARE(render(hco3->composition), QStringLiteral("C 1, H 1, O 3"));
    // Species the reference lacks keep the names derived from their spellings.
    QVERIFY(byName(r.solutes, QStringLiteral("CaOH+")));
    QVERIFY(byName(r.solutes, QStringLiteral("Ca++")));
    // The total is fixed so that a species lost or entered twice while names are matched with the
    // reference is noticed.
    QCOMPARE(r.solutes.size(), 18);
}

void test_phreeqc_post::reaction_names_and_data()
{
    const dbPHQC3_read &r = fixtureReader;
    // Aqueous reactions carry the standard name of the species they form, solids their
    // PHREEQC name; the PHREEQC name stays in phqc_name.
    QList<QString> aq;
    for (const one_rxn *x : r.rxns_aqueous)
        aq.append(x->name);
    // This reader has no reference, so the neutral CO2 and NaCl carry no (aq) here, unlike the
    // solutes in transfer_with_reference(). The order matters too, as the checks below pick
    // reactions by position.
    QCOMPARE(aq, (QList<QString>{"OH-", "HCO3-", "CO2", "NaCl", "CaOH+", "Fe(OH)2+", "Se--"}));
    QCOMPARE(r.rxns_aqueous.at(6)->phqc_name, QStringLiteral("Se-2"));
    QCOMPARE(r.rxns_solids.at(0)->name, QStringLiteral("Calcite"));
    QCOMPARE(r.rxns_solids.at(1)->name, QStringLiteral("Gypsum"));

    const one_rxn *oh = r.rxns_aqueous.at(0);
    QCOMPARE(oh->log_k, (QList<double>{-14.0}));
    QCOMPARE(oh->delta_h, 56.4);
    QCOMPARE(oh->analytic.size(), 6);
    QCOMPARE(oh->type, int(aqueous));
    // The composition object exists but is empty, so code that reads its count needs no null check
    // for this reaction.
    QVERIFY(oh->composition && oh->composition->count == 0);
    QCOMPARE(r.rxns_aqueous.at(1)->delta_h, -3.561); // "kcal" is not converted
    QCOMPARE(r.rxns_aqueous.at(4)->delta_h, 0.0);    // DELTA_H is no keyword

    const one_rxn *co2 = byName(r.rxns_gases, QStringLiteral("CO2(g)"));
    QCOMPARE(co2->T_c, 304.2);
    QCOMPARE(co2->P_c, 72.86);
    QCOMPARE(co2->Omega, 0.225);
    // A solid has no such gas data, and its field reads 0 instead of being left unset.
    QCOMPARE(r.rxns_solids.at(0)->P_c, 0.0);
    QVERIFY(r.rxns_aqueous.at(0)->formula.isEmpty());
    QVERIFY(r.rxns_aqueous.at(0)->expression.isEmpty());
}

TOVU_TEST_CORE_MAIN(test_phreeqc_post)
#include "test_phreeqc_post.moc"
