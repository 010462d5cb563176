// Redox pairs on a database built in the test: the redox element of a species, the pairs a
// half reaction forms, their compilation, the checks on a user's choice of pairs with their
// texts, the accepted choice, and the two redox screens of the collection rules.

#include "chemsys_fixture.h"
#include "tovu_test.h"

#include <QTest>

using namespace chemsys_fixture;

namespace {

// Collects the debug lines written while it lives.
struct debug_lines
{
    // A Qt message handler is a plain function pointer, so the lambda installed in the constructor
    // can capture nothing and has no object to write to. The list is static for that reason. It is
    // shared by all instances: constructing a second one while another lives empties what the
    // first has gathered.
    static QStringList &lines()
    {
        static QStringList l;
        return l;
    }
    // The handler in force before this object; the destructor puts it back. Copying is deleted
    // because a copy would restore the same handler a second time, at a moment of its own.
    QtMessageHandler previous;
    debug_lines()
    {
        lines().clear();
        // The message type is ignored, so a warning counts like a debug line, and nothing is
        // passed on to the previous handler. A size check on the list therefore counts every
        // message logged through Qt in the block.
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) { lines() << m; });
    }
    ~debug_lines() { qInstallMessageHandler(previous); }
    debug_lines(const debug_lines &) = delete;
    debug_lines &operator=(const debug_lines &) = delete;
};

} // namespace

// Each slot builds its own mini, so no loader or batch state passes from one test to the next, and
// the records taken from it are used within the slot. A slot with a _data twin runs once per row.
// Expected lists are compared element by element, so the order of pairs, solutes and messages is
// part of what is checked, not just their presence.
class TestChemsysRedox : public QObject
{
    Q_OBJECT

    // Iron and manganese couples on both sides, for the pairing cases.
    static void iron_and_manganese(mini &m)
    {
        m.basic_species();
        // Manganese gets a basis species and a redox species but no reaction joining them. They
        // pair only where a case writes a half reaction naming both; a compilation of the loaded
        // reactions finds no manganese pair.
        m.element("Mn", "Mn++");
        m.solute("Mn++", {"Mn"}, data_species_type::basis, 2);
        m.solute("Mn+++", {"Mn"}, data_species_type::redox, 3);
        m.element("U", "UO2++");
        m.solute("U+4", {"U"}, data_species_type::redox, 4);
        m.solute("UO2++", {"U", "O"}, data_species_type::basis, 2);
    }

private slots:
    void redoxElement_data()
    {
        QTest::addColumn<QString>("species");
        QTest::addColumn<QString>("element");
        // The expected element is the one left after H and O are set aside, provided there is
        // exactly one and it is not carbon: FeOH++ leaves Fe, CaCl+ leaves two and gives an empty
        // string. Having a couple is not required, as Cl- gives Cl although no second chlorine
        // species is involved.
        QTest::newRow("Fe++") << "Fe++" << "Fe";
        QTest::newRow("hydroxide complex") << "FeOH++" << "Fe";
        QTest::newRow("carbon never") << "HCO3-" << "";
        QTest::newRow("carbon with oxygen") << "CO2(aq)" << "";
        QTest::newRow("two elements besides H, O, C") << "CaCl+" << "";
        QTest::newRow("H+") << "H+" << "";
        QTest::newRow("water") << "H2O" << "";
        QTest::newRow("dissolved oxygen") << "O2(aq)" << "";
        QTest::newRow("chloride") << "Cl-" << "Cl";
    }
    void redoxElement()
    {
        QFETCH(QString, species);
        QFETCH(QString, element);
        mini m;
        m.basic_species();
        one_solute *s = m.db()->solutes.at(m.reader.find_idxDB_solute(species));
        QCOMPARE(m.rules().evaluate_redoxElement(s), element);
    }

    void pairsOfAHalfReaction_data()
    {
        QTest::addColumn<species_list>("species");
        QTest::addColumn<QStringList>("solutes"); // of the one record, none when empty
        QTest::addColumn<QString>("element");
        // A negative coefficient puts a species on the left, a positive one on the right. With a
        // single pair the solute of lower charge comes first whichever side it stands on: this row
        // has Fe+++ on the left and the next has it on the right, and both expect Fe++ before
        // Fe+++.
        QTest::newRow("Fe+++ on the left") << species_list{{"Fe+++", -1}, {"H2O", -0.5}, {"O2(aq)", 0.25}, {"Fe++", 1}}
                                           << QStringList{"Fe++", "Fe+++"} << "Fe";
        QTest::newRow("Fe+++ on the right") << species_list{{"Fe++", -1}, {"H+", -1}, {"O2(aq)", -0.25}, {"Fe+++", 1}}
                                            << QStringList{"Fe++", "Fe+++"} << "Fe";
        QTest::newRow("carbon couple") << species_list{{"CO2(aq)", -1}, {"HCO3-", 1}, {"O2(aq)", 1}}
                                       << QStringList{} << "";
        QTest::newRow("water alone") << species_list{{"H2O", -1}, {"O2(aq)", 0.5}, {"H+", 2}} << QStringList{} << "";
        // Two iron species are not enough for a pair. They must stand on opposite sides, and here
        // both coefficients are -1.
        QTest::newRow("same side never pairs") << species_list{{"Fe++", -1}, {"Fe+++", -1}, {"O2(aq)", 1}}
                                               << QStringList{} << "";
        QTest::newRow("a zero coefficient stands nowhere")
            << species_list{{"Fe+++", -1}, {"Fe++", 0}, {"O2(aq)", 1}} << QStringList{} << "";
        // Each pair left before right, in pairing order, unsorted; the last pair's element.
        QTest::newRow("two pairs, one record of four")
            << species_list{{"Fe+++", -1}, {"Mn++", -1}, {"Fe++", 1}, {"Mn+++", 1}}
            << QStringList{"Fe+++", "Fe++", "Mn++", "Mn+++"} << "Mn";
        // One species in two pairs, as S3-- with HS- and S2-- in the EQ3/6 data.
        QTest::newRow("a species in two pairs")
            << species_list{{"Fe+++", -1}, {"Fe++", 1}, {"FeOH++", 1}}
            << QStringList{"Fe+++", "Fe++", "Fe+++", "FeOH++"} << "Fe";
    }
    void pairsOfAHalfReaction()
    {
        QFETCH(species_list, species);
        QFETCH(QStringList, solutes);
        QFETCH(QString, element);
        mini m(true);
        iron_and_manganese(m);
        // The electron count 1.5 equals no charge difference between the paired species, so
        // finding it in ne below shows that it comes from the reaction and is not worked out from
        // the charges.
        one_rxn *r = m.half_reaction("R", species, 1.5);
        const QList<one_rxnRedox *> found = m.rules().evaluate_redoxRxn(r);
        QCOMPARE(found.size(), solutes.isEmpty() ? 0 : 1);
        // A row that expects no record ends here; first() on an empty list is not allowed.
        if (found.isEmpty())
            return;
        one_rxnRedox *p = found.first();
        QCOMPARE(QStringList(p->solutenames), solutes);
        QCOMPARE(names_of(p->solutes), solutes);
        QCOMPARE(p->element->symbol, element);
        QCOMPARE(p->redoxpair, r);
        QCOMPARE(p->rxnname, QStringLiteral("R"));
        QCOMPARE(p->ne, 1.5);
        // A fresh record is marked as redox but not yet as a chosen pair, and its two text fields
        // are still empty. Later steps have to fill these.
        QVERIFY(p->statredox && !p->statredoxpair && p->expression.isEmpty() && p->elemname.isEmpty());
        QCOMPARE(p->direction, 2);
        QCOMPARE(p->concnratio, 1.0);
        // evaluate_redoxRxn hands its records to the caller, who must delete them. Records made by
        // compile_redoxPairsList belong to the batch instead and must not be deleted this way.
        delete p;
    }

    void severalPairsAreLoggedByName()
    {
        mini m(true);
        iron_and_manganese(m);
        one_rxn *r = m.half_reaction("Two", {{"Fe+++", -1}, {"Mn++", -1}, {"Fe++", 1}, {"Mn+++", 1}});
        QList<one_rxnRedox *> found;
        {
            // The inner block bounds the capture: the previous handler is back before the records
            // are deleted. The list of records is declared outside it because they are needed
            // after the capture ends. A failed check returns from the slot and still restores the
            // handler.
            const debug_lines log;
            found = m.rules().evaluate_redoxRxn(r);
            const QStringList &lines = debug_lines::lines();
            // One heading and one line for each of the four species make the five lines counted
            // below. The heading also carries the reaction's name, Two.
            QVERIFY(lines.first().contains("there are more than 2 redox solutes in reaction"));
            QVERIFY(lines.first().contains("Two"));
            // Each species by name, never by address.
            QCOMPARE(lines.size(), 5);
            for (const char *name : {"Fe++", "Fe+++", "Mn++", "Mn+++"})
                QVERIFY2(lines.filter(QString::fromLatin1(name)).size() >= 1, name);
            QVERIFY(lines.filter("0x").isEmpty());
        }
        qDeleteAll(found);
    }

    void aLaterUnknownElementVoidsThePair()
    {
        mini m(true);
        iron_and_manganese(m);
        // Zz has solutes on both sides of a couple, but no element record is registered for it, so
        // the pair is recognised and then fails at the element lookup.
        m.solute("Zz+", {"Zz"}, data_species_type::basis, 1);
        m.solute("Zz++", {"Zz"}, data_species_type::redox, 2);
        // An unknown element before the iron pair leaves the iron record; after it, the
        // failure clears the success and no record comes.
        one_rxn *before = m.half_reaction("Z1", {{"Zz++", -1}, {"Fe+++", -1}, {"Zz+", 1}, {"Fe++", 1}});
        one_rxn *after = m.half_reaction("Z2", {{"Fe+++", -1}, {"Zz++", -1}, {"Fe++", 1}, {"Zz+", 1}});
        QList<one_rxnRedox *> found;
        {
            const debug_lines log;
            found = m.rules().evaluate_redoxRxn(before);
            // The failed lookup is reported and the search goes on to the iron pair, so a record
            // can come back even though messages were logged.
            QCOMPARE(debug_lines::lines().size(), 2);
            QVERIFY(debug_lines::lines().first().contains("redox element"));
        }
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first()->element->symbol, QStringLiteral("Fe"));
        // Only the iron solutes are in the record; the failed pair leaves nothing behind. With one
        // pair left, the lower charge comes first again.
        QCOMPARE(QStringList(found.first()->solutenames), (QStringList{"Fe++", "Fe+++"}));
        qDeleteAll(found);
        QVERIFY(m.rules().evaluate_redoxRxn(after).isEmpty());

        one_rxn *notPair = m.half_reaction("N", {{"Fe+++", -1}, {"Fe++", 1}});
        // The species alone would form an iron pair. Clearing the flag is enough to suppress it,
        // so a reaction has to be marked as a redox pair before its species count.
        notPair->rdxpair = false;
        QVERIFY(m.rules().evaluate_redoxRxn(notPair).isEmpty());
    }

    void compiledPairsPreferTheBatchsRecords()
    {
        mini m(true);
        m.basic_species();
        // Iron and Fe++ as a project holds them: records of the batch, not the loader's.
        auto *fe = m.sd()->make<one_element>();
        fe->symbol = "Fe";
        auto *fe2 = m.sd()->make<one_solute>();
        fe2->name = "Fe++";
        fe2->charge = 2;
        fe2->composition = m.sd()->make<one_comp_elements>();
        fe2->composition->element = {"Fe"};
        // The batch's own iron and Fe++ are distinct objects from the loader's records of the same
        // names. The comparisons further down are by address, which tells the two apart where
        // names could not.
        chemsys_rules rules = m.rules();
        rules.append_element(fe, false);
        rules.add_one_solute(fe2, false);
        // A redox reaction the project holds but the loaded redox reactions lack.
        one_rxn *fromProject = m.sd()->make<one_rxn>();
        fromProject->name = "FeProj";
        fromProject->type = data_species_type::redox;
        fromProject->rdxpair = true;
        // The composition is that of the loaded Fe+++ reaction, so the project's reaction forms
        // the same pair and differs from it in name and record.
        fromProject->composition = m.db()->rxnsRedox.first()->composition;
        m.sd()->rxnsAq.append(fromProject);
        // FeProj can be found among the batch's aqueous reactions, while Gone names no reaction in
        // this test. Gone adds no pair, which is why two pairs are expected and not three.
        m.db()->namesRedox << "FeProj" << "Gone";

        rules.compile_redoxPairsList();
        const QList<one_rxnRedox *> &pairs = m.sd()->redoxpairs_compiled;
        QCOMPARE(pairs.size(), 2);
        QCOMPARE(pairs.at(0)->redoxpair, m.db()->rxnsRedox.first());
        QCOMPARE(pairs.at(1)->redoxpair, fromProject);
        QCOMPARE(pairs.at(0)->element, fe);
        QCOMPARE(pairs.at(0)->solutes.at(0), fe2);
        // Fe+++ is not in the batch, so the loaded record is used. One pair may thus mix a batch
        // solute with a loaded one.
        QCOMPARE(pairs.at(0)->solutes.at(1), m.db()->solutes.at(m.reader.find_idxDB_solute("Fe+++")));
        QVERIFY(m.sd()->owns(pairs.at(0)));
        // A second compilation starts afresh; the earlier records stay valid with their owner.
        one_rxnRedox *earlier = pairs.at(0);
        rules.compile_redoxPairsList();
        QCOMPARE(m.sd()->redoxpairs_compiled.size(), 2);
        QCOMPARE(earlier->rxnname, QStringLiteral("Fe+++"));
    }

    // ------------------------------------------------------------------ a choice of pairs

    void choiceRules_data()
    {
        QTest::addColumn<int>("pairs");    // chosen pairs
        QTest::addColumn<int>("solutes");  // distinct solutes of the chosen pairs
        QTest::addColumn<QString>("basis");
        QTest::addColumn<QStringList>("errors");
        // The reactions are shown under the name of their first solute, A0 and B0, not under their
        // rxnname, RA and RB.
        const QString coupling = " >  redox reactions\n    [ A0 ] using solutes A0 and A1\n    [ B0 ] using solutes B0 and B1";
        QTest::newRow("4 - 2 fails coupling")
            << 2 << 4 << "A0"
            << QStringList{"number of reactions added 2 insufficient for 4 solutes added", coupling,
                           ">>  reactions must be coupled (share a common redox solute)"};
        // Pairs chained through common solutes need at most one solute more than there are pairs.
        // Here 3 - 2 = 1 passes; in the row above 4 - 2 = 2 is too many, because two separate
        // pairs share nothing.
        QTest::newRow("3 - 2 passes") << 2 << 3 << "A0" << QStringList{};
        // With nothing chosen, 0 pairs for 0 solutes does not break the coupling rule, so the
        // missing basis solute is the only complaint and the list after the colon is empty.
        QTest::newRow("no pair chosen")
            << 0 << 0 << "A0"
            << QStringList{" >  basis solute [ A0 ] for element Xe is not in the redox solutes list:",
                           ">>  a reaction with the basis species must be included"};
        // Solute names are compared with case: a0 does not match A0. The message lists the chosen
        // solutes so that the user can see what was on offer.
        QTest::newRow("basis only in another case")
            << 1 << 2 << "a0"
            << QStringList{" >  basis solute [ a0 ] for element Xe is not in the redox solutes list:  [ A0 ]   [ A1 ] ",
                           ">>  a reaction with the basis species must be included"};
    }
    void choiceRules()
    {
        QFETCH(int, pairs);
        QFETCH(int, solutes);
        QFETCH(QString, basis);
        QFETCH(QStringList, errors);
        mini m;
        // With three names RB is A1 and B1 and shares A1 with RA; with four it is B0 and B1 and
        // shares nothing. That common solute decides the coupling check.
        const QStringList names = solutes == 3 ? QStringList{"A0", "A1", "B1"} : QStringList{"A0", "A1", "B0", "B1"};
        QList<one_solute *> records;
        for (const QString &n : names)
            records << m.solute(n, {"Xe"});
        auto *a = m.db()->make<one_rxnRedox>();
        a->rxnname = "RA";
        a->solutes = {records.at(0), records.at(1)};
        auto *b = m.db()->make<one_rxnRedox>();
        b->rxnname = "RB";
        b->solutes = solutes == 3 ? QList<one_solute *>{records.at(1), records.at(2)}
                                  : QList<one_solute *>{records.at(2), records.at(3)};
        chemsys_rules::redox_choice choice;
        choice.pairs_selected = QList<one_rxnRedox *>{a, b}.mid(0, pairs);
        choice.solutes_selected = records.mid(0, solutes);
        one_element *xe = m.element("Xe", basis);
        QCOMPARE(QStringList(m.rules().check_redox_choice(xe, choice)), errors);
    }

    void rejectedChoiceAddsNothing()
    {
        mini m(true);
        m.basic_species();
        m.with_elements({"H", "O", "Fe"});
        chemsys_rules rules = m.rules();
        // The water half reaction must be in place first. Without it add_redoxComponents refuses
        // any choice, and the refusal below would say nothing about the choice itself.
        rules.install_water_redox();
        // The test's database has no Eh reaction: the pane says the built-in log K is used.
        QCOMPARE(rules.messages.size(), 1);
        QVERIFY(rules.messages.first().startsWith("## water redox half reaction H2O = 0.5 O2(aq) + 2 H+"));
        QVERIFY(rules.messages.first().contains("built-in log K -43.08"));
        rules.messages.clear();
        chemsys_rules::redox_choice choice; // ticked, but no pair chosen
        // A true result means refusal, so callers must test for it; the accepted case elsewhere is
        // checked with a negation.
        QVERIFY(rules.add_redoxComponents(m.loaded_element("Fe"), choice));
        QCOMPARE(rules.messages.mid(0, 2), (QList<QString>{QString(), "## ERROR: cannot add redox reactions:"}));
        // A blank line and the heading come first, then the two lines that check_redox_choice
        // gives when no pair is chosen: 2 + 2 = 4.
        QCOMPARE(rules.messages.size(), 4);
        QVERIFY(m.sd()->rxnsAq.isEmpty() && m.sd()->solutes.isEmpty() && m.sd()->redoxpairs.isEmpty());
    }

    void acceptedChoiceAddsWhatThePairsNeed()
    {
        mini m(true);
        iron_and_manganese(m);
        m.aqueous("FeMn", {{"FeMn", -1}, {"Fe++", 1}, {"Mn++", 1}}); // Mn is not in the batch
        m.solute("FeMn", {"Fe", "Mn"});
        m.solute("Fe(OH)3", {"Fe", "O", "H"}, data_species_type::aqueous);
        // Fe++ stands here with coefficient 0. It forms no pair that way, but the reaction still
        // names it, so it is found through either iron solute.
        m.aqueous("Fe(OH)3", {{"Fe(OH)3", -1}, {"Fe+++", 1}, {"Fe++", 0}, {"H2O", 3}});
        // A second couple of iron, Fe++ with a species no chosen pair uses.
        m.solute("FeO4--", {"Fe", "O"}, data_species_type::redox, -2);
        one_rxn *other = m.half_reaction("FeO4--", {{"FeO4--", -1}, {"Fe++", 1}, {"O2(aq)", 1}});
        m.aqueous("FeO4H-", {{"FeO4H-", -1}, {"FeO4--", 1}, {"H+", 1}});
        m.solute("FeO4H-", {"Fe", "O", "H"});
        m.with_elements({"H", "O", "Fe"});
        chemsys_rules rules = m.rules();
        rules.install_water_redox();
        rules.messages.clear();
        rules.compile_redoxPairsList();
        QList<one_rxnRedox *> compiled = m.sd()->redoxpairs_compiled;
        QCOMPARE(compiled.size(), 2);
        one_rxnRedox *chosen = compiled.at(0);
        one_rxnRedox *unused = compiled.at(1);
        QCOMPARE(unused->redoxpair, other);

        chemsys_rules::redox_choice choice;
        QCOMPARE(unused->solutenames, (QList<QString>{"FeO4--", "Fe++"}));
        // Fe++ belongs to both pairs and is listed once, so the list has three solutes and not
        // four.
        choice.solutes_all = {chosen->solutes.at(0), chosen->solutes.at(1), unused->solutes.at(0)};
        choice.pairs_selected = {chosen};
        choice.pairs_unused = {unused};
        choice.solutes_selected = chosen->solutes;
        // A solute shared with a chosen pair counts as selected, so Fe++ is left out here and only
        // FeO4-- is unused.
        choice.solutes_unused = {unused->solutes.at(0)};
        QVERIFY(!rules.add_redoxComponents(m.loaded_element("Fe"), choice));
        // Fe(OH)3 names Fe++ and Fe+++: matched twice, added once. FeMn needs manganese;
        // the unused couple's reaction and FeO4H- use its solute FeO4--.
        QCOMPARE(names_of(m.sd()->rxnsAq), (QStringList{"Fe+++", "Fe(OH)3", "FeOH++"}));
        QVERIFY(!names_of(m.sd()->solutes).contains("FeO4--"));
        QCOMPARE(m.sd()->redoxpairs, QList<one_rxnRedox *>{chosen});
        QVERIFY(rules.messages.isEmpty());
    }

    // ------------------------------------------------------------------ screens

    void redoxScreen_data()
    {
        QTest::addColumn<QStringList>("reactions");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("empty") << QStringList{} << QStringList{};
        QTest::newRow("redox reactions only") << QStringList{"Fe+++"} << QStringList{};
        QTest::newRow("clean reactions kept in order") << QStringList{"CaCl+", "CO2(aq)"}
                                                       << QStringList{"CaCl+", "CO2(aq)"};
        QTest::newRow("a redox solute drops it") << QStringList{"FeOH++", "CaCl+"} << QStringList{"CaCl+"};
        QTest::newRow("an unknown solute drops it") << QStringList{"CaX+", "CaCl+"} << QStringList{"CaCl+"};
    }
    void redoxScreen()
    {
        QFETCH(QStringList, reactions);
        QFETCH(QStringList, kept);
        mini m;
        m.basic_species();
        m.aqueous("CaX+", {{"CaX+", -1}, {"Ca++", 1}, {"X-", 1}});
        QList<one_rxn *> list;
        // The type argument selects the list that is searched. Redox reactions are also held in
        // rxnsAq, so Fe+++ is found under the aqueous type and its index is valid for that list.
        for (const QString &n : reactions)
            list << m.db()->rxnsAq.at(m.reader.find_idxDB_rxn(n, data_species_type::aqueous));
        QCOMPARE(names_of(m.rules().screen_rxnsRedox(list)), kept);
    }

    void supplementsKeepThePairsReactions()
    {
        mini m(true);
        m.basic_species();
        QList<one_rxn *> all = m.db()->rxnsAq;
        chemsys_rules rules = m.rules();
        // No pair has been chosen for the batch yet, so even iron's own reactions are dropped.
        QVERIFY(rules.screen_rxnsRedox_supplements("Fe", all).isEmpty());
        rules.compile_redoxPairsList();
        m.sd()->redoxpairs = m.sd()->redoxpairs_compiled;
        // This is the counterpart of screen_rxnsRedox: FeOH++ and Fe+++, which that screen drops,
        // are what is kept here. The result follows the order of the list passed in. It reads
        // redoxpairs, so compiling alone would not be enough without the assignment above.
        QCOMPARE(names_of(rules.screen_rxnsRedox_supplements("Fe", all)), (QStringList{"FeOH++", "Fe+++"}));
        QVERIFY(rules.screen_rxnsRedox_supplements("fe", all).isEmpty());
    }
};

TOVU_TEST_CORE_MAIN(TestChemsysRedox)
#include "test_chemsys_redox.moc"
