// The chemical-system rules on a database built in the test: the aqueous and solid rules,
// duplicates, the removal cascade and its refusals, gases, Reset Data, a system assembled
// from element names, and the reaction matrix's fixed rule and mark counts.

#include "chemsys_fixture.h"
#include "setup/rxns_matrix_rules.h"
#include "tovu_test.h"

#include <QTest>

using namespace chemsys_fixture;

namespace {

} // namespace

// In these tests m.db() holds the loaded data and m.sd() the batch, whose lists refer to records
// and can drop them without destroying them. Collecting methods return candidates and leave the
// batch alone; adding methods change it and keep its counters in step. Tests compare names in
// order, because the order of elements and reactions decides the order of what is collected.
class TestChemsysRules : public QObject
{
    Q_OBJECT

private slots:
    // ------------------------------------------------------------------ the aqueous rule

    void aqueousRule_data()
    {
        QTest::addColumn<QStringList>("inBatch");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QStringList>("collected");
        // A reaction is collected when it contains the added element and all its other elements
        // are already in the batch. CaCl+ is missing from this row because Cl is absent, and
        // appears in the next one, where Cl is present.
        QTest::newRow("a second element is needed") << QStringList{"H", "O", "C"} << "Ca" << QStringList{"CaCO3(aq)"};
        QTest::newRow("the second element present") << QStringList{"H", "O", "C", "Cl"} << "Ca"
                                                     << QStringList{"CaCO3(aq)", "CaCl+"};
        QTest::newRow("collected with the last element") << QStringList{"H", "O", "Ca"} << "C"
                                                          << QStringList{"CO2(aq)", "CaCO3(aq)"};
        // FeOH++ is written with the redox species Fe+++, and Fe+++ is a redox reaction.
        QTest::newRow("redox reactions and species screened out") << QStringList{"H", "O"} << "Fe" << QStringList{};
        // OH- needs hydrogen and oxygen, so it comes with whichever completes the pair. It is not
        // collected again for calcium in the rows above, since it contains none.
        QTest::newRow("oxygen brings the hydration reaction") << QStringList{"H"} << "O" << QStringList{"OH-"};
    }
    void aqueousRule()
    {
        QFETCH(QStringList, inBatch);
        QFETCH(QString, added);
        QFETCH(QStringList, collected);
        mini m;
        m.basic_species();
        // A calcium species the loaded solutes lack never comes in, whatever the rest.
        m.aqueous("CaX+", {{"CaX+", -1}, {"Ca++", 1}, {"X-", 1}});
        // The added element is left out of the batch on purpose of the call: the method takes its
        // record as an argument and treats it as present while collecting.
        m.with_elements(inBatch);
        chemsys_rules rules = m.rules();
        QCOMPARE(names_of(rules.collect_rxnsAqueous_on_element(m.loaded_element(added))), collected);
        // Collecting has no side effect on the batch; the caller adds what it wants from the
        // returned list.
        QVERIFY(m.sd()->rxnsAq.isEmpty());
    }

    void redoxUseKeepsOnlyThePairsReactions()
    {
        mini m(true);
        m.basic_species();
        m.with_elements({"H", "O"});
        one_element *fe = m.loaded_element("Fe");
        chemsys_rules rules = m.rules();
        // The flag changes the screen that is applied. Without it redox reactions and those using
        // redox species are dropped; with it only reactions belonging to the batch's chosen pairs
        // are kept, hence nothing until redoxpairs is filled.
        fe->redoxuse = true;
        QVERIFY(rules.collect_rxnsAqueous_on_element(fe).isEmpty()); // no pair of iron chosen yet
        rules.compile_redoxPairsList();
        m.sd()->redoxpairs = m.sd()->redoxpairs_compiled;
        QCOMPARE(names_of(rules.collect_rxnsAqueous_on_element(fe)), (QStringList{"FeOH++", "Fe+++"}));
    }

    // ------------------------------------------------------------------ the solid rule

    void solidRule_data()
    {
        QTest::addColumn<QStringList>("solutes");
        QTest::addColumn<QStringList>("elements");
        QTest::addColumn<bool>("collected");
        QTest::newRow("shares its ions") << QStringList{"H2O", "Ca++", "HCO3-"} << QStringList{"H", "O", "C", "Ca"}
                                         << true;
        // The batch's first solute is never compared, whatever it is.
        QTest::newRow("shared solute first in the list") << QStringList{"Ca++", "H2O"}
                                                         << QStringList{"H", "O", "C", "Ca"} << false;
        // One shared solute after the first is enough to collect calcite, even with Ca++ missing.
        // Adding the reaction is stricter and needs all its solutes in the batch.
        QTest::newRow("shared solute second") << QStringList{"H2O", "HCO3-"} << QStringList{"H", "O", "C", "Ca"}
                                              << true;
        // HCO3- is shared, but as the only solute it is also the first, and so it is not compared.
        QTest::newRow("one solute only") << QStringList{"HCO3-"} << QStringList{"H", "O", "C", "Ca"} << false;
        QTest::newRow("water alone is not shared") << QStringList{"H2O"} << QStringList{"H", "O", "C", "Ca"} << false;
        // The solutes alone would qualify, but calcite contains carbon, which is not an element of
        // this batch. Both conditions have to hold.
        QTest::newRow("an element outside the batch") << QStringList{"H2O", "Ca++", "HCO3-"}
                                                      << QStringList{"H", "O", "Ca"} << false;
    }
    void solidRule()
    {
        QFETCH(QStringList, solutes);
        QFETCH(QStringList, elements);
        QFETCH(bool, collected);
        mini m;
        m.basic_species();
        m.with_elements(elements);
        m.with_solutes(solutes);
        QCOMPARE(names_of(m.rules().collect_rxnsSolids_on_element(m.loaded_element("Ca"))),
                 collected ? QStringList{"Calcite"} : QStringList{});
    }

    void solidReactionNeedsEverySolute()
    {
        mini m;
        m.basic_species();
        m.with_elements({"H", "O", "C", "Ca"});
        m.with_solutes({"H2O", "Ca++"});
        chemsys_rules rules = m.rules();
        one_rxn *calcite = m.db()->rxnsSolid.first();

        // HCO3- is loaded but not in the batch: nothing is added, no solute pulled in.
        rules.add_one_rxnSolid(calcite, false);
        QVERIFY(m.sd()->rxnsSolid.isEmpty());
        QCOMPARE(names_of(m.sd()->solutes), (QStringList{"H2O", "Ca++"}));

        // with_solutes adds to what the batch holds, so Ca++ and H2O are still there and calcite
        // now has everything it needs.
        m.with_solutes({"H+", "HCO3-"});
        rules.add_one_rxnSolid(calcite, false);
        QCOMPARE(names_of(m.sd()->rxnsSolid), QStringList{"Calcite"});
        QCOMPARE(names_of(m.sd()->solids), QStringList{"Calcite"});
        QCOMPARE(m.sd()->nrxnsSolid, 1);
        // Adding the same reaction again changes nothing, so callers need not check for it first.
        rules.add_one_rxnSolid(calcite, false);
        QCOMPARE(m.sd()->rxnsSolid.size(), 1);

        // A solid reaction whose solid the loaded data lacks stays added, with a message.
        one_rxn *orphan = m.solid("Orphan", {"Ca"}, {{"Ca++", 1}});
        // The solid record created by the line above is the last one, so this leaves the reaction
        // without its solid. The reaction itself remains in the loaded data.
        m.db()->solids.removeLast();
        rules.add_one_rxnSolid(orphan, false);
        QVERIFY(m.sd()->rxnsSolid.contains(orphan));
        QCOMPARE(rules.messages.last(), QStringLiteral("##  solid reaction Orphan could not be found in database"));
    }

    void listedReactionGetsItsSolid()
    {
        // A project listing the calcite reaction without the calcite solid, as files of
        // earlier builds did: collecting on its element completes it, once.
        mini m;
        m.basic_species();
        m.with_elements({"H", "O", "C", "Ca"});
        m.with_solutes({"H2O", "H+", "Ca++", "HCO3-"});
        one_rxn *calcite = m.db()->rxnsSolid.first();
        // The list is set directly, past the adding method, so the solid is not brought in as it
        // normally would be.
        m.sd()->rxnsSolid = {calcite};
        chemsys_rules rules = m.rules();
        // The first pass supplies the missing solid. The second finds both records present and
        // must add neither again.
        for (int twice = 0; twice < 2; ++twice)
            rules.collect_rxnsSolids_on_elements_list(m.loaded_element("Ca"));
        QCOMPARE(names_of(m.sd()->rxnsSolid), QStringList{"Calcite"});
        QCOMPARE(names_of(m.sd()->solids), QStringList{"Calcite"});
        QVERIFY(rules.messages.isEmpty());
    }

    // ------------------------------------------------------------------ adding one record

    void duplicatesDifferingInCaseAreRefused()
    {
        mini m;
        m.basic_species();
        m.gas("CO2(g)", {"C", "O"}, {{"H2O", -1}, {"H+", 1}, {"HCO3-", 1}});
        chemsys_rules rules = m.rules();
        one_rxn *caco3 = m.db()->rxnsAq.at(m.reader.find_idxDB_rxn("CaCO3(aq)", data_species_type::aqueous));
        // This is a separate loaded record whose name differs from the first in case alone. The
        // duplicate check ignores case, whereas element names in this class are matched with it.
        one_rxn *shout = m.aqueous("CACO3(AQ)", {{"CACO3(AQ)", -1}, {"Ca++", 1}});
        rules.add_one_rxnAqueous(caco3, false);
        rules.add_one_rxnAqueous(shout, false);
        QCOMPARE(names_of(m.sd()->rxnsAq), QStringList{"CaCO3(aq)"});
        QCOMPARE(m.sd()->nrxnsAq, 1);
        // Adding an aqueous reaction also brings in the solutes it names, in the order of its
        // species. The refused reaction contributed nothing.
        QCOMPARE(names_of(m.sd()->solutes), (QStringList{"CaCO3(aq)", "H+", "Ca++", "HCO3-"}));

        one_solute *lower = m.solute("ca++", {"Ca"});
        rules.add_one_solute(lower, false);
        // A gas reaction's name counts as a solute of the batch.
        rules.add_one_rxnAqueous(m.db()->rxnsGas.first(), false);
        one_solute *asGas = m.solute("co2(G)", {"C", "O"});
        rules.add_one_solute(asGas, false);
        // Of the gas reaction's H2O, H+ and HCO3- only H2O was missing, so the count goes from 4
        // to 5. The gas itself is not listed as a solute, and both ca++ and co2(G) were refused.
        QCOMPARE(names_of(m.sd()->solutes), (QStringList{"CaCO3(aq)", "H+", "Ca++", "HCO3-", "H2O"}));
        QCOMPARE(m.sd()->nsolutes, 5);
        QCOMPARE(names_of(m.sd()->rxnsGas), QStringList{"CO2(g)"});
    }

    void missingSolutesOfAReaction()
    {
        mini m;
        m.basic_species();
        m.gas("CO2(g)", {"C", "O"}, {{"H2O", -1}, {"H+", 1}, {"HCO3-", 1}});
        m.with_solutes({"H+"});
        // The five entries cover the separate outcomes: Ca++ is loaded but not in the batch,
        // CO2(g) is a gas, H+ is already in the batch and is therefore not missing, and Xx is
        // unknown everywhere.
        one_rxn *r = m.aqueous("Odd", {{"Ca++", -1}, {"Ca++", -1}, {"CO2(g)", 1}, {"H+", 1}, {"Xx", 1}});
        chemsys_rules rules = m.rules();
        // Twice for a name listed twice; a loaded gas silently; an unknown name reported.
        QCOMPARE(names_of(rules.collect_solutes_on_reactions(r)), (QStringList{"Ca++", "Ca++"}));
        QCOMPARE(rules.messages, QList<QString>{"SS: ## solute [ Xx ] in reaction [ Odd ] not found in database"});
    }

    // ------------------------------------------------------------------ removal

    void removalCascade()
    {
        mini m(true);
        m.basic_species();
        m.gas("CaGas(g)", {"Ca"}, {{"Ca++", 1}});
        m.with_elements({"H", "O", "C", "Ca", "Cl"});
        chemsys_rules rules = m.rules();
        // The batch starts with elements alone; this derives its reactions, solutes and solids
        // from them. The gas and its reaction are added afterwards, so the removal below meets one
        // of every kind.
        rules.reset_data();
        rules.append_gas(m.loaded_gas("CaGas(g)"), false);
        rules.add_one_rxnAqueous(m.db()->rxnsGas.first(), false);
        rules.compile_redoxPairsList();
        // A pair of calcium, as a project could hold it, and the iron pair.
        auto *caPair = m.sd()->make<one_rxnRedox>();
        caPair->element = m.loaded_element("Ca");
        m.sd()->redoxpairs = {caPair, m.sd()->redoxpairs_compiled.first()};
        QVERIFY(names_of(m.sd()->rxnsAq).contains("CaCl+"));
        QCOMPARE(names_of(m.sd()->rxnsSolid), QStringList{"Calcite"});

        chemsys_rules::removed_names removed;
        // Rows count from 0: in H, O, C, Ca, Cl calcium is row 3. The name is passed along with
        // it.
        QCOMPARE(rules.remove_element(3, "Ca", &removed), 0);
        QCOMPARE(removed.rxnsAq, (QStringList{"CaCO3(aq)", "CaCl+"}));
        QCOMPARE(removed.rxnsSolid, QStringList{"Calcite"});
        QCOMPARE(removed.rxnsGas, QStringList{"CaGas(g)"});
        // Solutes go by the element they contain and not by the reactions lost. Cl- was used by
        // CaCl+ but holds no calcium, so it stays in the batch, as the check below confirms.
        QCOMPARE(removed.solutes, (QStringList{"CaCO3(aq)", "Ca++", "CaCl+"}));
        QCOMPARE(removed.gases, QStringList{"CaGas(g)"});
        const sim_data *sd = m.sd();
        QCOMPARE(names_of(sd->rxnsAq), (QStringList{"OH-", "CO2(aq)"}));
        QVERIFY(sd->rxnsSolid.isEmpty() && sd->rxnsGas.isEmpty() && sd->gases.isEmpty());
        QVERIFY(!names_of(sd->solutes).contains("Ca++") && names_of(sd->solutes).contains("Cl-"));
        QCOMPARE(sd->elements.size(), 4);
        QCOMPARE(sd->nelements, 4);
        // The counters are separate fields beside the lists and must be updated on removal too.
        // Four reactions less the two of calcium leave 2.
        QCOMPARE(sd->nrxnsAq, 2);
        QCOMPARE(sd->nsolutes, int(sd->solutes.size()));
        QCOMPARE(sd->redoxpairs.size(), 1); // the calcium pair went, the iron pair stays
        // The solids list keeps its records; the removed ones stay intact with their owner.
        QCOMPARE(names_of(sd->solids), QStringList{"Calcite"});
        // Removal drops references from the batch. The loaded records must survive it, or the
        // element could not be added again from the same data.
        QCOMPARE(m.loaded_element("Ca")->symbol, QStringLiteral("Ca"));
        QCOMPARE(m.db()->rxnsAq.at(m.reader.find_idxDB_rxn("CaCl+", data_species_type::aqueous))->name,
                 QStringLiteral("CaCl+"));
    }

    void removalRefusals_data()
    {
        QTest::addColumn<bool>("gas");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // Row 2 of this batch is calcium, yet hydrogen is still refused as fixed: the decision
        // follows the name given and not the element standing at that row.
        QTest::newRow("hydrogen") << false << "H" << int(chemsys_rules::element_is_fixed)
                                  << "##  element [ H ] is fixed, cannot be removed";
        QTest::newRow("element not in the batch") << false << "Fe" << int(chemsys_rules::element_not_in_batch)
                                                  << "##  delete element: search error, row 2 [ Fe ]";
        // Calcium is in the batch as Ca. Element names are matched with case, so ca is not found,
        // although the row is right.
        QTest::newRow("element differing in case") << false << "ca" << int(chemsys_rules::element_not_in_batch)
                                                   << "##  delete element: search error, row 2 [ ca ]";
        QTest::newRow("fixed gas") << true << "CO2(g)" << int(chemsys_rules::gas_is_fixed)
                                   << "##  gas [ CO2(g) ] is fixed, cannot be removed";
        QTest::newRow("gas not in the batch") << true << "N2(g)" << int(chemsys_rules::gas_not_in_batch)
                                              << "## delete gas: data search error, row 2 [ N2(g) ]";
    }
    void removalRefusals()
    {
        QFETCH(bool, gas);
        QFETCH(QString, name);
        QFETCH(int, status);
        QFETCH(QString, message);
        mini m;
        m.basic_species();
        m.gas("CO2(g)", {"C", "O"}, {{"H2O", -1}, {"H+", 1}, {"HCO3-", 1}});
        m.with_elements({"H", "O", "Ca"});
        chemsys_rules rules = m.rules();
        // The second argument marks the gas as fixed, which is what makes its removal fail in the
        // row above. The other gas tests pass false.
        rules.append_gas(m.loaded_gas("CO2(g)"), true);
        const qsizetype elements = m.sd()->elements.size();
        // A null pointer for the removed names is accepted here. Each row must give its own status
        // and exactly one message, and leave the elements and gases as they were.
        QCOMPARE(gas ? rules.remove_gas(2, name, nullptr) : rules.remove_element(2, name, nullptr), status);
        QCOMPARE(rules.messages, QList<QString>{message});
        QCOMPARE(m.sd()->elements.size(), elements);
        QCOMPARE(m.sd()->gases.size(), 1);
    }

    void gasRemovalTakesItsReactionOnly()
    {
        mini m;
        m.basic_species();
        m.gas("CO2(g)", {"C", "O"}, {{"H2O", -1}, {"H+", 1}, {"HCO3-", 1}});
        m.with_elements({"H", "O", "C"});
        chemsys_rules rules = m.rules();
        rules.append_gas(m.loaded_gas("CO2(g)"), false);
        QVERIFY(rules.add_gas_reaction(m.loaded_gas("CO2(g)")));
        // The solutes are noted after the gas reaction is in, so the comparison at the end covers
        // those it brought along. Removing an element takes its solutes; removing a gas leaves
        // them.
        const QStringList solutes = names_of(m.sd()->solutes);
        QString removed;
        QCOMPARE(rules.remove_gas(0, "CO2(g)", &removed), 0);
        QCOMPARE(removed, QStringLiteral("CO2(g)"));
        QVERIFY(m.sd()->gases.isEmpty() && m.sd()->rxnsGas.isEmpty());
        QCOMPARE(m.sd()->ngases, 0);
        QCOMPARE(names_of(m.sd()->solutes), solutes);
    }

    // ------------------------------------------------------------------ gases

    void gasBringsItsElementsReactionAndPair()
    {
        mini m(true);
        m.basic_species();
        m.gas("CO2(g)", {"C", "O"}, {{"H2O", -1}, {"O2(aq)", 1}, {"HCO3-", 1}});
        m.with_elements({"H", "O"});
        chemsys_rules rules = m.rules();
        one_gas *co2 = m.loaded_gas("CO2(g)");
        // Oxygen is already in the batch, so carbon is the only element the gas would add. The
        // caller has to add it before the reaction.
        QCOMPARE(rules.new_elements_of_gas(co2), QList<QString>{"C"});
        m.with_elements({"C"});
        m.with_solutes({"H2O", "HCO3-"});
        // O2(aq) is the one species of the reaction not yet in the batch, and adding the reaction
        // supplies it. The result is the loaded reaction itself, not a new one.
        QCOMPARE(rules.add_gas_reaction(co2), m.db()->rxnsGas.first());
        QCOMPARE(names_of(m.sd()->rxnsGas), QStringList{"CO2(g)"});
        QVERIFY(names_of(m.sd()->solutes).contains("O2(aq)"));
        // The gas's redox pair: its carbon solute of the reaction.
        QCOMPARE(m.sd()->redoxgases.size(), 1);
        const one_rxnRedoxGas *pair = m.sd()->redoxgases.first();
        QCOMPARE(pair->gas, co2);
        QCOMPARE(pair->redoxpair, m.db()->rxnsGas.first());
        // Of the three species in the reaction, H2O and O2(aq) are left out and only the solute
        // holding the gas's own element is recorded.
        QCOMPARE(pair->solutenames, QList<QString>{"HCO3-"});
        QCOMPARE(pair->direction, 2);
        QVERIFY(m.sd()->owns(pair));

        // This gas has no reaction of its name in the loaded data, so a null pointer comes back
        // and the caller has to test for it.
        auto *lone = m.db()->make<one_gas>();
        lone->name = "Lone(g)";
        QVERIFY(!rules.add_gas_reaction(lone));
    }

    // ------------------------------------------------------------------ rebuilding

    void unusedDissolvedOxygenGoes()
    {
        mini m(true);
        m.basic_species();
        m.with_elements({"H", "O", "Fe"});
        m.with_solutes({"H2O", "O2(aq)", "Fe++"});
        chemsys_rules rules = m.rules();
        one_rxn *pair = m.db()->rxnsRedox.first();
        rules.add_one_rxnAqueous(pair, false);
        QVERIFY(!rules.screen_solutes_on_rxns()); // the half reaction in use names it
        // The reaction stays in the list and is only switched out. That is enough for O2(aq) to
        // count as unused.
        pair->inuse = false;
        // The result tells whether a solute was removed. The last call returns false because there
        // is nothing left to take out, so the screen can be repeated without harm.
        QVERIFY(rules.screen_solutes_on_rxns());
        QVERIFY(!names_of(m.sd()->solutes).contains("O2(aq)"));
        QVERIFY(!rules.screen_solutes_on_rxns());
    }

    void resetRebuildsFromElementsAndGases()
    {
        mini m(true);
        m.basic_species();
        m.gas("CO2(g)", {"C", "O"}, {{"H2O", -1}, {"H+", 1}, {"HCO3-", 1}});
        m.with_elements({"H", "O", "Ca"});
        chemsys_rules rules = m.rules();
        rules.append_gas(m.loaded_gas("CO2(g)"), false);
        // Whatever was there before goes: only references are dropped.
        one_solute *stale = m.solute("Stale", {"Ca"});
        m.sd()->solutes = {stale};
        m.sd()->rxnsAq = {m.db()->rxnsAq.last()};
        rules.reset_data();
        QCOMPARE(names_of(m.sd()->rxnsAq), QStringList{"OH-"}); // calcium alone needs carbon or chlorine
        QCOMPARE(names_of(m.sd()->rxnsGas), QStringList{"CO2(g)"});
        // OH-, H+ and H2O come with the OH- reaction, and the gas reaction adds HCO3-, although
        // carbon is not an element of the batch. O2(aq) stands last and is named by neither
        // reaction.
        QCOMPARE(names_of(m.sd()->solutes), (QStringList{"OH-", "H+", "H2O", "HCO3-", "O2(aq)"}));
        // HCO3- is present through the gas, but calcite still needs carbon among the elements.
        QVERIFY(m.sd()->rxnsSolid.isEmpty());
        QCOMPARE(stale->name, QStringLiteral("Stale"));

        m.with_elements({"C"});
        rules.reset_data();
        // Reactions follow the order of the elements. Here calcium precedes carbon, so CaCO3(aq)
        // comes before CO2(aq); a system assembled with carbon first gives them the other way
        // round.
        QCOMPARE(names_of(m.sd()->rxnsAq), (QStringList{"OH-", "CaCO3(aq)", "CO2(aq)"}));
        QCOMPARE(names_of(m.sd()->rxnsSolid), QStringList{"Calcite"});
        QCOMPARE(m.sd()->nrxnsAq, 3);
        QCOMPARE(m.sd()->nsolutes, int(m.sd()->solutes.size()));
        QCOMPARE(m.sd()->elements.size(), 4);
    }

    void assembleFromElementNames()
    {
        mini m;
        m.basic_species();
        chemsys_rules rules = m.rules();
        // An unknown element does not stop the assembly. The known ones are still added and the
        // failure is reported through the status and one message, so a non-zero status may go with
        // a usable batch.
        QCOMPARE(rules.assemble_system({"C", "Ca", "Xy"}), int(chemsys_rules::element_not_in_database));
        QCOMPARE(rules.messages, QList<QString>{"## element [ Xy ] not found in database"});
        QStringList symbols;
        for (const one_element *e : m.sd()->elements)
            symbols << e->symbol;
        // H and O are put first without being asked for, and they are fixed; the requested
        // elements follow in the order given.
        QCOMPARE(symbols, (QStringList{"H", "O", "C", "Ca"}));
        QVERIFY(m.sd()->elements.at(1)->fixed && !m.sd()->elements.at(2)->fixed);
        QCOMPARE(names_of(m.sd()->rxnsAq), (QStringList{"OH-", "CO2(aq)", "CaCO3(aq)"}));
        QCOMPARE(names_of(m.sd()->rxnsSolid), QStringList{"Calcite"});
        QVERIFY(!m.sd()->rxnH2ORedox); // redox off: no water half reaction
        // With redox off the missing water half reaction is no error. The same check fails once
        // redox is on.
        QCOMPARE(rules.verify_water_redox(), 0);
    }

    // ------------------------------------------------------------------ the water half reaction

    void redoxNeedsTheWaterHalfReaction()
    {
        mini m(true);
        m.basic_species();
        m.with_elements({"H", "O", "Fe"});
        chemsys_rules rules = m.rules();
        rules.compile_redoxPairsList();
        one_rxnRedox *pair = m.sd()->redoxpairs_compiled.first();
        chemsys_rules::redox_choice choice;
        choice.pairs_selected = {pair};
        choice.solutes_all = choice.solutes_selected = pair->solutes;

        // Here redox is on and the half reaction has not been installed. The check reports it, and
        // the otherwise valid choice below is refused without adding a pair or a reaction.
        QCOMPARE(rules.verify_water_redox(), int(chemsys_rules::water_redox_missing));
        QVERIFY(rules.add_redoxComponents(m.loaded_element("Fe"), choice));
        QVERIFY(m.sd()->redoxpairs.isEmpty() && m.sd()->rxnsAq.isEmpty());
        QCOMPARE(rules.messages.last(),
                 QStringLiteral("## ERROR: redox reactions are on, but the water redox half reaction is missing"));

        rules.install_water_redox();
        QCOMPARE(rules.verify_water_redox(), 0);
        // The very same choice now passes, so the half reaction was the only obstacle.
        QVERIFY(!rules.add_redoxComponents(m.loaded_element("Fe"), choice));
        QCOMPARE(m.sd()->redoxpairs, QList<one_rxnRedox *>{pair});
    }

    // ------------------------------------------------------------------ the reaction matrix

    void matrixFixedRule_data()
    {
        QTest::addColumn<QStringList>("species");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("fixed");
        QTest::newRow("two basis species") << QStringList{"R", "Ca++", "HCO3-"} << int(data_species_type::aqueous)
                                           << false;
        // The limit lies between two and three basis species: Ca++ and HCO3- leave the row free,
        // and a third, Cl-, fixes it.
        QTest::newRow("three basis species") << QStringList{"R", "Ca++", "HCO3-", "Cl-"}
                                             << int(data_species_type::aqueous) << true;
        QTest::newRow("water, H+, OH- and O2(aq) not counted")
            << QStringList{"R", "H2O", "H+", "OH-", "O2(aq)", "Ca++", "Cl-"} << int(data_species_type::aqueous)
            << false;
        QTest::newRow("one redox species") << QStringList{"R", "Fe+++", "Cl-"} << int(data_species_type::aqueous)
                                           << false;
        // For redox species the limit is lower: one is allowed and two fix the row. O2x counts as
        // one by its type, although its name resembles that of O2(aq), which is not counted.
        QTest::newRow("two redox species") << QStringList{"R", "Fe+++", "O2x"} << int(data_species_type::aqueous)
                                           << true;
        QTest::newRow("a redox reaction") << QStringList{"R", "Ca++"} << int(data_species_type::redox) << true;
        // A name that is not in the batch is passed over. That leaves Ca++ and HCO3-, two basis
        // species, so the row stays free.
        QTest::newRow("a name the batch lacks") << QStringList{"R", "Nope", "Ca++", "HCO3-"}
                                                << int(data_species_type::aqueous) << false;
    }
    void matrixFixedRule()
    {
        QFETCH(QStringList, species);
        QFETCH(int, type);
        QFETCH(bool, fixed);
        mini m;
        m.basic_species();
        m.solute("O2x", {"O"}, data_species_type::redox);
        m.with_solutes({"H2O", "H+", "OH-", "O2(aq)", "Ca++", "HCO3-", "Cl-", "Fe+++", "O2x"});
        species_list stoich;
        // The reaction's own name gets -1 and every other species 1. The rows above thus differ in
        // which species are named and not in how much of each is used.
        for (const QString &s : species)
            stoich.append({s, s == "R" ? -1.0 : 1.0});
        one_rxn *r = m.aqueous("R", stoich, type);
        const rxns_matrix_fixed record = rxns_matrix_rules(&m.batch).fixed_record(r);
        QCOMPARE(record.fixed, fixed);
        QCOMPARE(record.rxn_name, QStringLiteral("R"));
        QVERIFY(!record.solutes_other.contains("H2O") && !record.solutes_other.contains("O2(aq)"));
    }

    void matrixCountsAndMarks()
    {
        mini m;
        m.basic_species();
        chemsys_rules rules = m.rules();
        QCOMPARE(rules.assemble_system({"C", "Ca", "Cl"}), 0);
        rxns_matrix_rules matrix(&m.batch);
        // The four are OH-, CO2(aq), CaCO3(aq) and CaCl+. Calcite is in the batch as well, but
        // solid reactions are not part of this count.
        QCOMPARE(matrix.rxns_status(), 4);
        const int solutes = matrix.solutes_status();
        QCOMPARE(solutes, int(m.sd()->solutes.size()));

        // Switching out the only reaction that names CaCl+ and Cl- takes both out of use.
        one_rxn *cacl = m.sd()->rxnsAq.at(m.batch.find_idxBatch_rxn("CaCl+", data_species_type::aqueous));
        cacl->inuse = false;
        QCOMPARE(matrix.rxns_status(), 3);
        // This call does more than count: it sets the inuse mark of the solutes from the reactions
        // in use, so it must follow a change to a reaction before those marks are read. Ca++ keeps
        // its mark because CaCO3(aq) still names it, hence a drop of 2 and not 3.
        QCOMPARE(matrix.solutes_status(), solutes - 2);
        QVERIFY(!m.sd()->solutes.at(m.batch.find_idxBatch_solute("CaCl+"))->inuse);
        QVERIFY(!m.sd()->solutes.at(m.batch.find_idxBatch_solute("Cl-"))->inuse);
        cacl->inuse = true;
        QCOMPARE(matrix.solutes_status(), solutes);

        // The element group: calcium's reactions and their solutes in first-seen order.
        const QList<one_rxn *> rows = matrix.rows_of_element("Ca");
        QCOMPARE(names_of(rows), (QStringList{"CaCO3(aq)", "CaCl+"}));
        QCOMPARE(names_of(matrix.columns_of(rows)), (QStringList{"CaCO3(aq)", "H+", "Ca++", "HCO3-", "CaCl+", "Cl-"}));

        // Two rows sharing column 2: out, out, in, in returns every count to zero.
        rxns_matrix_rules::grid counts(2, QList<int>(4, 0));
        const QList<QList<double>> coeffs{{0, 0, 1, 0}, {0, 0, -1, 2}};
        rxns_matrix_rules::switch_row(counts, coeffs, 0, true);
        // Switching out row 0 adds 1 to its own cells from column 2 on, and 1 down column 2, where
        // its coefficient is not zero. Cell (0,2) gets both and becomes 2, (0,3) gets 1 from the
        // row and (1,2) gets 1 from the column.
        QCOMPARE(counts, (rxns_matrix_rules::grid{{0, 0, 2, 1}, {0, 0, 1, 0}}));
        rxns_matrix_rules::switch_row(counts, coeffs, 1, true);
        rxns_matrix_rules::switch_row(counts, coeffs, 0, false);
        // With both rows out, cells (0,2) and (1,2) stand at 3. Bringing row 0 back takes off 2
        // and 1, leaving 1 and 2. Counts are used because a plain flag would be cleared here
        // although row 1 is still out.
        QVERIFY(counts.at(1).at(2) >= 1 && counts.at(0).at(2) >= 1); // still covered by row 1
        rxns_matrix_rules::switch_row(counts, coeffs, 1, false);
        QCOMPARE(counts, (rxns_matrix_rules::grid{{0, 0, 0, 0}, {0, 0, 0, 0}}));
    }
};

TOVU_TEST_CORE_MAIN(TestChemsysRules)
#include "test_chemsys_rules.moc"
