// The check a water passes before a run, without a page: one row per rule on a small batch
// built in the test (each row one change of a water that passes), and the list of items
// not in use.

#include "setup/run_check.h"

#include "foundation/sbatch.h"
#include "foundation/sim_data.h"
#include "foundation/water_struct.h"
#include "tovu_test.h"

#include <QTest>

#include <functional>

using namespace run_check;

namespace {

// Elements Na, C and H with one entry each and their three solutes in use, no reaction:
// three unknowns, three conditions. The water passes as it stands.
struct check_batch
{
    // The member order matters: sd is initialised from batch.sdata, so batch has to be declared,
    // and therefore constructed, first. Swapping the two lines would read sdata from an object
    // that does not exist yet.
    sbatch batch;
    sim_data *sd = batch.sdata;
    // Kept here and not on the water because check_water takes it as a separate argument. It stays
    // empty unless a row calls balance().
    QString balancing; // the charge-balance solute the page would hand in

    // Builds the smallest batch that passes. Three solutes in use are the unknowns; no reaction
    // plus three composition entries are the conditions, so 3 = 0 + 3. A row that adds or removes
    // a solute, gas, reaction or entry has to keep both sides equal, or it gets incomplete_system
    // on top of the finding it is after.
    check_batch()
    {
        // Has to come before the first call of water(), which takes waters.first() and so needs a
        // list that is not empty.
        batch.simData_init(sd);
        // The rows use these same spellings for the elements and the solute they put in, for
        // example "C" in alkalinity("C") and "O2(aq)" in solute().
        sd->nameH = "H";
        sd->nameO = "O";
        sd->nameC = "C";
        sd->nameO2aq = "O2(aq)";
        // Starts from an empty composition, so that the entries counted as conditions are exactly
        // the ones added below.
        water()->composition.clear();
        water()->TC = 25.0;
        for (const char *e : {"Na", "C", "H"})
            element(e);
        for (const char *s : {"Na+", "HCO3-", "H+"})
            solute(s, true);
    }
    one_water *water() { return sd->waters.first(); }
    // Returns the first entry with exactly this symbol, or nullptr. The rows use the result
    // without a test, so they may only ask for an element that has an entry. With two entries for
    // Na it finds the older one, which the rows on the last entry depend on.
    one_elementComp *entry(const QString &element)
    {
        for (one_elementComp *c : water()->composition)
            if (c->element == element)
                return c;
        return nullptr;
    }
    // Adds the element to the data set and gives it an entry in the water. For a second entry of
    // an element that is already there, call append_entry() alone.
    one_elementComp *element(const QString &symbol)
    {
        auto *e = sd->make<one_element>();
        e->symbol = symbol;
        sd->elements.append(e);
        return append_entry(symbol);
    }
    one_elementComp *append_entry(const QString &symbol)
    {
        // The new entry is handed to the data set through adopt(); the composition only lists the
        // pointer.
        one_elementComp *c = sd->adopt(batch.setup_one_elementComp(symbol));
        // Above zero, so that a new entry passes the composition rule until a row changes it.
        c->molal = 1e-3;
        water()->composition.append(c);
        return c;
    }
    // Takes away one condition and one unknown together, so the count stays even: 3 = 0 + 3
    // becomes 2 = 0 + 2. Without the second half, a row meant for a missing element would also
    // report an incomplete system. The solute stays in the list and is only marked as not in use.
    void drop(const QString &element, const QString &solute)
    {
        water()->composition.removeOne(entry(element));
        for (one_solute *s : sd->solutes)
            if (s->name == solute)
                s->inuse = false;
    }
    one_solute *solute(const QString &name, bool inuse)
    {
        auto *s = sd->make<one_solute>();
        s->name = name;
        s->inuse = inuse;
        sd->solutes.append(s);
        return s;
    }
    // The caller picks the list, and with it the kind of reaction: rxnsAq, rxnsGas or rxnsSolid.
    // The position in that list is what the unused-items text prints.
    one_rxn *rxn(QList<one_rxn *> &list, const QString &name, bool inuse)
    {
        auto *r = sd->make<one_rxn>();
        r->name = name;
        r->inuse = inuse;
        list.append(r);
        return r;
    }
    // One solid swap on the element, to a solid reaction of the batch.
    void swap(one_elementComp *c, const QString &solid)
    {
        // Both halves are needed. A solidname with no such reaction in the batch does not count as
        // a swap, as the row on calcite without its reaction shows. The solid reaction in use does
        // not upset the count either: the swap rows expect no incomplete_system.
        rxn(sd->rxnsSolid, solid, true);
        c->solidname = solid;
    }
    void alkalinity(const QString &element)
    {
        water()->alkSet = true;
        water()->alkElem = element;
        // Both values start at 1, so a row that spoils one of them still shows the other as 1 in
        // the message.
        water()->alkmmeq = water()->alkmgeq = 1.0;
    }
    // The flag and the element go to the water, the solute only to the batch's own field. The two
    // are independent, so a row can name a solute of one element and the entry of another.
    void balance(const QString &solute, const QString &element)
    {
        water()->chargebalance = true;
        water()->chargebalanceElement = element;
        balancing = solute;
    }
};

using edit = std::function<void(check_batch &)>;

} // namespace

Q_DECLARE_METATYPE(edit)

class TestRunCheck : public QObject
{
    Q_OBJECT

private slots:
    // Each row holds one change and everything the check must then return: the kinds in order, the
    // decision, the printed lines and the first reason. Kinds and decision travel as plain int, so
    // the enums need no registration.
    void rules_data()
    {
        // The cells of a row are streamed in the order of these columns, and rules() fetches them
        // by the same names and types. A change here has to be made in both places.
        QTest::addColumn<edit>("change");
        QTest::addColumn<QList<int>>("kinds");
        QTest::addColumn<int>("decision");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("reason");
        const QList<int> none;

        // The control row. While it passes, a finding in another row can be put down to that row's
        // change.
        QTest::newRow("as built") << edit([](check_batch &) {}) << none << int(passed) << QStringList{} << QString();

        // Temperature.
        QTest::newRow("1 degree C") << edit([](check_batch &b) { b.water()->TC = 1.0; }) << none << int(passed)
                                    << QStringList{} << QString();
        // One text serves as the printed line and as the reason. The limit itself is allowed: 1.0
        // passes in the row above and 0.5 is blocked here.
        const QString cold = QStringLiteral("temperature: current value is less than 1 degrees C");
        QTest::newRow("0.5 degrees C") << edit([](check_batch &b) { b.water()->TC = 0.5; }) << QList<int>{too_cold}
                                       << int(blocked) << QStringList{cold} << cold;

        // Completeness: 5 solutes in use and 1 gas against the reactions in use and 2 conditions.
        const auto five_and_a_gas = [](check_batch &b, int inUse) {
            // Replaces the small batch with a larger one: entries for Na and Cl make 2 conditions,
            // five solutes and one gas make 6 unknowns. Na needs only a new entry, since clearing
            // the composition leaves its element record in place; Cl is new and needs both.
            b.water()->composition.clear();
            b.sd->solutes.clear(); // the data set still owns them
            b.append_entry("Na");
            b.element("Cl");
            for (const char *n : {"Na+", "Cl-", "NaCl(aq)", "H+", "OH-"})
                b.solute(n, true);
            b.sd->gases.append(b.sd->make<one_gas>());
            // Four reactions are added each time and the first inUse of them are switched on. With
            // 4 the sum is 4 + 2 = 6 and the system is complete; with 3, r3 is off and 3 + 2 = 5
            // falls one short of 6.
            for (int i = 0; i < 4; ++i)
                b.rxn(b.sd->rxnsAq, "r" + QString::number(i), i < inUse);
        };
        // The helper is captured by value because the row runs after this function has returned. A
        // captured reference would then point at a local that is gone.
        QTest::newRow("S = R + C") << edit([five_and_a_gas](check_batch &b) { five_and_a_gas(b, 4); }) << none
                                   << int(passed) << QStringList{} << QString();
        // The count printed as solutes is 6 because it includes the gas. The reason joins the two
        // lines and drops their indent, while the alkalinity rows below keep their second line out
        // of the reason.
        QTest::newRow("one reaction short")
            << edit([five_and_a_gas](check_batch &b) { five_and_a_gas(b, 3); }) << QList<int>{incomplete_system}
            << int(blocked)
            << QStringList{"  INCOMPLETE SYSTEM", "  no. solutes in use: 6  rxns in use: 3  comp. conditions: 2"}
            << "INCOMPLETE SYSTEM\nno. solutes in use: 6  rxns in use: 3  comp. conditions: 2";
        // The gas is one unknown more and its reaction one equation more, so 3 + 1 = 1 + 3.
        QTest::newRow("a gas reaction in use is an equation")
            << edit([](check_batch &b) {
                   b.sd->gases.append(b.sd->make<one_gas>());
                   b.rxn(b.sd->rxnsGas, "CO2(g)", true);
               })
            << none << int(passed) << QStringList{} << QString();
        // Here the gas comes without a reaction: 4 unknowns stand against 0 + 3.
        QTest::newRow("a gas not in use is still an unknown")
            << edit([](check_batch &b) { b.sd->gases.append(b.sd->make<one_gas>()); })
            << QList<int>{incomplete_system} << int(blocked)
            << QStringList{"  INCOMPLETE SYSTEM", "  no. solutes in use: 4  rxns in use: 0  comp. conditions: 3"}
            << "INCOMPLETE SYSTEM\nno. solutes in use: 4  rxns in use: 0  comp. conditions: 3";
        QTest::newRow("a solute not in use is no unknown") << edit([](check_batch &b) { b.solute("CO3--", false); })
                                                           << none << int(passed) << QStringList{} << QString();

        // O2(aq): the solute counts one condition whatever the water's flag; a mismatch is
        // reported and lets the run go on.
        const QString solute_only =
            QStringLiteral("inconsistent O2(aq) accounting:\n  O2(aq) among solute; stat_O2aq set to 'false'");
        // The added solute makes 4 unknowns and itself brings the fourth condition, so no
        // incomplete_system joins the report.
        QTest::newRow("O2(aq) solute without the condition")
            << edit([](check_batch &b) { b.solute("O2(aq)", true); }) << QList<int>{o2aq_solute_only}
            << int(reported) << QStringList{solute_only} << solute_only;
        const QString condition_only =
            QStringLiteral("inconsistent O2(aq) accounting:\n  O2(aq) not among solute; stat_O2aq set to 'true'");
        // The flag alone adds no condition to the count: 3 solutes still meet 3 conditions, and
        // the mismatch is the only finding.
        QTest::newRow("O2(aq) condition without the solute")
            << edit([](check_batch &b) { b.water()->redox = true; }) << QList<int>{o2aq_condition_only}
            << int(reported) << QStringList{condition_only} << condition_only;
        QTest::newRow("O2(aq) solute and condition") << edit([](check_batch &b) {
            b.solute("O2(aq)", true);
            b.water()->redox = true;
        }) << none << int(passed) << QStringList{} << QString();
        // With the condition on, its molal has to be above zero like that of a composition entry,
        // and the message has the same form.
        QTest::newRow("O2(aq) condition at 0") << edit([](check_batch &b) {
            b.solute("O2(aq)", true);
            b.water()->redox = true;
            b.water()->redoxO2g->molal = 0.0;
        }) << QList<int>{o2aq_not_positive} << int(blocked)
                                               << QStringList{"composition set for [ O2(aq) ] is 0"}
                                               << "composition set for [ O2(aq) ] is 0";
        // The zero stays behind while the flag ends up false. The value is judged only while the
        // condition is on, so the mismatch is reported and the zero is not.
        QTest::newRow("O2(aq) at 0 without the condition") << edit([](check_batch &b) {
            b.solute("O2(aq)", true);
            b.water()->redox = true;
            b.water()->redoxO2g->molal = 0.0;
            b.water()->redox = false;
        }) << QList<int>{o2aq_solute_only} << int(reported) << QStringList{solute_only} << solute_only;
        // The blocking finding sets the decision for the whole outcome, yet the reported one keeps
        // its place in the findings and its line in the output.
        QTest::newRow("a report with a blocking finding blocks") << edit([](check_batch &b) {
            b.solute("O2(aq)", true);
            b.water()->TC = 0.5;
        }) << QList<int>{too_cold, o2aq_solute_only} << int(blocked) << QStringList{cold, solute_only} << cold;

        // Composition values.
        QTest::newRow("molality 0") << edit([](check_batch &b) { b.entry("Na")->molal = 0.0; })
                                    << QList<int>{composition_not_positive} << int(blocked)
                                    << QStringList{"composition set for [ Na ] is 0"} << "composition set for [ Na ] is 0";
        // Each bad entry gives its own finding, in composition order, so Na comes before H. The
        // reason holds the first one only.
        QTest::newRow("molality -1 and 0") << edit([](check_batch &b) {
            b.entry("Na")->molal = -1.0;
            b.entry("H")->molal = 0.0;
        }) << QList<int>{composition_not_positive, composition_not_positive}
                                           << int(blocked)
                                           << QStringList{"composition set for [ Na ] is -1",
                                                          "composition set for [ H ] is 0"}
                                           << "composition set for [ Na ] is -1";

        // Alkalinity.
        QTest::newRow("alkalinity on C") << edit([](check_batch &b) { b.alkalinity("C"); }) << none << int(passed)
                                         << QStringList{} << QString();
        // One of the two values at or below zero is enough; this row spoils mmol/kg and the next
        // one mg/kg. The values go into the second line, and the reason stops after the first.
        QTest::newRow("alkalinity 0 mmol/kg") << edit([](check_batch &b) {
            b.alkalinity("C");
            b.water()->alkmmeq = 0.0;
        }) << QList<int>{alkalinity_not_positive} << int(blocked)
                                              << QStringList{"alkalinity value must be greater than zero",
                                                             " mmol/kg 0 mg/kg 1"}
                                              << "alkalinity value must be greater than zero";
        QTest::newRow("alkalinity -1 mg/kg") << edit([](check_batch &b) {
            b.alkalinity("C");
            b.water()->alkmgeq = -1.0;
        }) << QList<int>{alkalinity_not_positive} << int(blocked)
                                             << QStringList{"alkalinity value must be greater than zero",
                                                            " mmol/kg 1 mg/kg -1"}
                                             << "alkalinity value must be greater than zero";
        // The drop removes HCO3- along with the C entry, which leaves 2 = 0 + 2, so the missing
        // carbon is the only finding.
        QTest::newRow("alkalinity on C without C") << edit([](check_batch &b) {
            b.drop("C", "HCO3-");
            b.alkalinity("C");
        }) << QList<int>{alkalinity_C_absent} << int(blocked)
            << QStringList{"C (carbon) is not used in this system; alkalinity for carbon cannot be used"}
            << "C (carbon) is not used in this system; alkalinity for carbon cannot be used";
        QTest::newRow("alkalinity on C swapped to calcite") << edit([](check_batch &b) {
            b.swap(b.entry("C"), "Calcite");
            b.alkalinity("C");
        }) << QList<int>{alkalinity_C_swapped} << int(blocked)
            << QStringList{"C element composition condition cannot uses both swap reaction and alkalinity condition",
                           "  swap reaction in use: Calcite"}
            << "C element composition condition cannot uses both swap reaction and alkalinity condition";
        // Only the name is set and no reaction is added, so alkalinity on C is still allowed.
        QTest::newRow("a swap to a solid the batch lacks is no swap") << edit([](check_batch &b) {
            b.entry("C")->solidname = "Calcite";
            b.alkalinity("C");
        }) << none << int(passed) << QStringList{} << QString();
        QTest::newRow("alkalinity on C balancing the charge") << edit([](check_batch &b) {
            b.alkalinity("C");
            b.balance("HCO3-", "C");
        }) << QList<int>{alkalinity_C_balanced} << int(blocked)
            << QStringList{"C is used for both charge balance and alkalinity"}
            << "C is used for both charge balance and alkalinity";
        QTest::newRow("alkalinity on H") << edit([](check_batch &b) { b.alkalinity("H"); }) << none << int(passed)
                                         << QStringList{} << QString();
        QTest::newRow("alkalinity on H swapped") << edit([](check_batch &b) {
            b.swap(b.entry("H"), "Gibbsite");
            b.alkalinity("H");
        }) << QList<int>{alkalinity_H_swapped} << int(blocked)
            << QStringList{"H element composition condition uses both swap reaction and alkalinity condition",
                           "  swap reaction in use: Gibbsite"}
            << "H element composition condition uses both swap reaction and alkalinity condition";
        QTest::newRow("alkalinity on H balancing the charge") << edit([](check_batch &b) {
            b.alkalinity("H");
            b.balance("H+", "H");
        }) << QList<int>{alkalinity_H_balanced} << int(blocked)
            << QStringList{"H is used for both charge balance and alkalinity"}
            << "H is used for both charge balance and alkalinity";
        // Not the same as for carbon: an absent H entry is no finding when alkalinity is set on H.
        QTest::newRow("alkalinity on H without H") << edit([](check_batch &b) {
            b.drop("H", "H+");
            b.alkalinity("H");
        }) << none << int(passed) << QStringList{} << QString();
        QTest::newRow("alkalinity on Na") << edit([](check_batch &b) { b.alkalinity("Na"); })
                                          << QList<int>{alkalinity_element_unknown} << int(blocked)
                                          << QStringList{"alkalinity-fixed element [ Na ] is unrecognized"}
                                          << "alkalinity-fixed element [ Na ] is unrecognized";
        // Element names are matched with their case, so "c" is not C. The balancing solute further
        // down is matched without regard to case.
        QTest::newRow("alkalinity on c, case kept") << edit([](check_batch &b) { b.alkalinity("c"); })
                                                    << QList<int>{alkalinity_element_unknown} << int(blocked)
                                                    << QStringList{"alkalinity-fixed element [ c ] is unrecognized"}
                                                    << "alkalinity-fixed element [ c ] is unrecognized";

        // Charge balance: the solute the page shows, and the element's own entry.
        QTest::newRow("balanced by Na+") << edit([](check_batch &b) { b.balance("Na+", "Na"); }) << none
                                         << int(passed) << QStringList{} << QString();
        QTest::newRow("balanced by na+, case ignored") << edit([](check_batch &b) { b.balance("na+", "Na"); })
                                                       << none << int(passed) << QStringList{} << QString();
        // The text " options " names no solute of the batch. An empty string, two rows further on,
        // gives the same finding.
        QTest::newRow("no solute chosen") << edit([](check_batch &b) { b.balance(" options ", "Na"); })
                                          << QList<int>{balance_solute_not_chosen} << int(blocked)
                                          << QStringList{"charge balance: solute has not been selected"}
                                          << "charge balance: solute has not been selected";
        // Na+ is a solute of the batch, so the solute passes; Cl has no entry in the composition,
        // so only the element fails.
        QTest::newRow("balancing element without entry") << edit([](check_batch &b) { b.balance("Na+", "Cl"); })
                                                         << QList<int>{balance_element_absent} << int(blocked)
                                                         << QStringList{"charge blance element cannot be found in data set"}
                                                         << "charge blance element cannot be found in data set";
        // The solute and the element are checked on their own, so both findings appear, the
        // solute's first.
        QTest::newRow("nothing chosen at all") << edit([](check_batch &b) { b.balance(QString(), QString()); })
                                               << QList<int>{balance_solute_not_chosen, balance_element_absent}
                                               << int(blocked)
                                               << QStringList{"charge balance: solute has not been selected",
                                                              "charge blance element cannot be found in data set"}
                                               << "charge balance: solute has not been selected";
        const QString swapped = QStringLiteral("element assigned for charge balance is also set with swap reaction");
        QTest::newRow("balancing element swapped") << edit([](check_batch &b) {
            b.swap(b.entry("Na"), "Halite");
            b.balance("Na+", "Na");
        }) << QList<int>{balance_element_swapped} << int(blocked) << QStringList{swapped} << swapped;
        // A second Na entry is one condition more, and one solute more keeps the count.
        QTest::newRow("the last entry of the element decides: swapped") << edit([](check_batch &b) {
            b.solute("NaHCO3(aq)", true);
            // append_entry() returns the new entry, so the swap lands on the later of the two.
            // Going through entry("Na") would mark the first one.
            b.swap(b.append_entry("Na"), "Halite");
            b.balance("Na+", "Na");
        }) << QList<int>{balance_element_swapped} << int(blocked) << QStringList{swapped} << swapped;
        QTest::newRow("the last entry of the element decides: free") << edit([](check_batch &b) {
            b.solute("NaHCO3(aq)", true);
            // The reverse case: the first entry carries the swap and the later one is free, which
            // passes. Together the two rows show that the earlier entry has no say.
            b.swap(b.entry("Na"), "Halite");
            b.append_entry("Na");
            b.balance("Na+", "Na");
        }) << none << int(passed) << QStringList{} << QString();

        // One finding each from temperature, composition, alkalinity and charge balance, which
        // pins down their order. A reordering inside the check would change the lines and the
        // first reason shown to the user.
        QTest::newRow("every finding, in the check's order") << edit([](check_batch &b) {
            b.water()->TC = 0.5;
            b.entry("Na")->molal = 0.0;
            b.alkalinity("Na");
            b.balance(" options ", "Na");
        }) << QList<int>{too_cold, composition_not_positive, alkalinity_element_unknown, balance_solute_not_chosen}
            << int(blocked)
            << QStringList{cold, "composition set for [ Na ] is 0", "alkalinity-fixed element [ Na ] is unrecognized",
                           "charge balance: solute has not been selected"}
            << cold;
    }
    void rules()
    {
        QFETCH(edit, change);
        QFETCH(QList<int>, kinds);
        QFETCH(int, decision);
        QFETCH(QStringList, lines);
        QFETCH(QString, reason);
        // A new batch for each row, so that no change carries over to the next one.
        check_batch b;
        change(b);
        // The balancing solute is passed next to the water, as the page would do it, and is empty
        // in most rows.
        const outcome found = check_water(&b.batch, b.water(), b.balancing);
        QList<int> foundKinds;
        for (const finding &f : found.findings) {
            foundKinds.append(f.kind);
            // Only the O2(aq) accounting reports let the run go on.
            QCOMPARE(f.blocking, f.kind != o2aq_solute_only && f.kind != o2aq_condition_only);
        }
        // Compared ahead of the texts: QCOMPARE leaves the function at the first mismatch, and a
        // wrong kind says more than a wrong string.
        QCOMPARE(foundKinds, kinds);
        QCOMPARE(int(found.decision()), decision);
        QCOMPARE(found.lines(), lines);
        QCOMPARE(found.first_reason(), reason);
    }

    // Reactions and solutes not in use are listed with their positions, for the
    // diagnostic output only.
    void unusedItemsListed()
    {
        // The count stays even here too: CO3-- is a fourth unknown and its reaction the one
        // equation, so 4 = 1 + 3. The items not in use add to neither side.
        check_batch b;
        b.rxn(b.sd->rxnsAq, "CO3--", true);
        b.rxn(b.sd->rxnsAq, "NaCO3-", false);
        b.rxn(b.sd->rxnsGas, "CO2(g)", false);
        b.solute("CO3--", true);
        b.solute("NaCO3-", false);
        const outcome found = check_water(&b.batch, b.water(), QString());
        // Positions start at 0 and run within each list, counting items in use as well. NaCO3- is
        // second among the aqueous reactions, hence 1; as a solute it follows the three built in
        // and CO3--, hence 4.
        QCOMPARE(found.unused, (QList<QString>{"SS: equil. rxn 1.NaCO3- not in use", "SS: gas. rxn 0.CO2(g) not in use",
                                               "SS: solute 4.NaCO3- not in use"}));
        // Unused items are kept apart from the findings and leave the decision at passed.
        QCOMPARE(found.decision(), passed);
    }
};

// The class with Q_OBJECT is defined in this source file, so the generated .moc has to be included
// after it; without that the test does not link.
TOVU_TEST_CORE_MAIN(TestRunCheck)
#include "test_run_check.moc"
