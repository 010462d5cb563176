// Half-reaction analysis: the H2O/H+/e- balance, carrier tagging, electron count, direction,
// primary element and the redox and reaction classes.

#include "tovu_test.h"

#include "thermodb/Eq36RxnParser.h"

#include <cmath>
#include <stdexcept>

namespace {

using Dir = Eq36RxnParser::RedoxDirection;

// Carriers as "Fe +1, O -1".
QString carriersText(const Eq36RxnParser::CarrierTagResult &tags)
{
    // The text follows the order in which the parser lists the carriers, so the expected strings
    // depend on that order too. Twelve significant digits hide rounding noise, and a negative
    // value brings its own minus sign.
    QStringList parts;
    for (const auto &c : tags.carriers)
        parts << QString::fromStdString(c.element) + (c.delta_os_total > 0 ? " +" : " ")
                + QString::number(c.delta_os_total, 'g', 12);
    return parts.join(", ");
}

QStringList toList(const std::vector<std::string> &v)
{
    QStringList out;
    for (const auto &s : v)
        out << QString::fromStdString(s);
    return out;
}

// Runs the line through both parser steps. Exceptions pass through, so a row with an unreadable
// species fails its test.
Eq36RxnParser::HalfReactionResult analyse(const QString &line)
{
    Eq36RxnParser parser;
    return parser.toHalfReaction(parser.parseReactionLine(line.toStdString()));
}

} // namespace

class TestEq36HalfReaction : public QObject {
    Q_OBJECT

private slots:
    void halfReaction_data();
    void halfReaction();
    void balanceTerms_data();
    void balanceTerms();
    void reviewCases_data();
    void reviewCases();
    void nonRedoxClasses_data();
    void nonRedoxClasses();
    void unreadableSpeciesFailsTheReaction();
    void directionToString_data();
    void directionToString();
};

void TestEq36HalfReaction::halfReaction_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<double>("n");
    // nu_e holds only the electrons the balance had to add, negative when they go to the right.
    // Electrons already written in the line leave it at 0, while n still counts them.
    QTest::addColumn<double>("nu_e");
    // The direction travels as an int, so the column needs no metatype for the enum.
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("carriers");
    QTest::addColumn<QString>("primary");
    QTest::addColumn<QString>("redoxClass");
    QTest::addColumn<QString>("reactionClass");
    QTest::addColumn<bool>("eh");

    // The charge is +2 on the left and +3 on the right, so one electron is added on the right:
    // nu_e is -1 and n is 1.
    QTest::newRow("ferrous oxidation, electron added") << "Fe++ = Fe+++" << 1.0 << -1.0 << int(Dir::Oxidation)
        << "Fe +1" << "Fe" << "single_nonHO_redox_pair" << "redox_eh_candidate" << true;
    QTest::newRow("ferric reduction, electron written") << "Fe+++ + e- = Fe++" << 1.0 << 0.0 << int(Dir::Reduction)
        << "Fe -1" << "Fe" << "single_nonHO_redox_pair" << "redox_eh_candidate" << true;
    // Iron rises by 1. The 0.25 O2 holds half an oxygen atom pair's worth of change: 0.5 atoms
    // going from 0 to -2 give -1. Oxygen as a carrier does not stop iron from being the single
    // pair.
    QTest::newRow("ferrous by oxygen") << "Fe++ + 0.25 O2(aq) + H+ = Fe+++ + 0.5 H2O" << 1.0 << 0.0
        << int(Dir::Oxidation) << "Fe +1, O -1" << "Fe" << "single_nonHO_redox_pair" << "redox_eh_candidate" << true;
    // Sulfur goes from -2 to +6, which is +8, and four oxygen atoms go from 0 to -2, which is -8.
    // The direction follows sulfur, the carrier other than H and O.
    QTest::newRow("sulfide by oxygen") << "HS- + 2 O2(aq) = SO4-- + H+" << 8.0 << 0.0 << int(Dir::Oxidation)
        << "O -8, S +8" << "S" << "single_nonHO_redox_pair" << "redox_eh_candidate" << true;
    QTest::newRow("nitrate to ammonium") << "NO3- + 10 H+ + 8 e- = NH4+ + 3 H2O" << 8.0 << 0.0
        << int(Dir::Reduction) << "N -8" << "N" << "single_nonHO_redox_pair" << "redox_eh_candidate" << true;
    // Two oxygen atoms go from 0 to -2. With only oxygen changing there is still a direction, but
    // no primary element and no Eh eligibility.
    QTest::newRow("oxygen reduction") << "O2(aq) + 4 H+ + 4 e- = 2 H2O" << 4.0 << 0.0 << int(Dir::Reduction)
        << "O -4" << "" << "redox_HO_only" << "redox_not_eh_pair" << false;
    QTest::newRow("water oxidation") << "H2O = 0.5 O2(aq) + 2 H+ + 2 e-" << 2.0 << 0.0 << int(Dir::Oxidation)
        << "O +2" << "" << "redox_HO_only" << "redox_not_eh_pair" << false;
    // Two carriers besides H and O move in opposite senses, so neither becomes primary and the
    // direction stays None, although n is 1.
    QTest::newRow("iron and manganese exchange") << "Fe++ + Mn+++ = Fe+++ + Mn++" << 1.0 << 0.0 << int(Dir::None)
        << "Fe +1, Mn -1" << "" << "multi_nonHO_redox" << "redox_multi_carrier" << false;
    // Boron stays at +3 while its four hydrogen atoms go from -1 to +1, which gives +8. Hydrogen
    // and oxygen offset each other, so no direction is left.
    QTest::newRow("borohydride by oxygen") << "BH4- + 2 O2(aq) + H+ = B(OH)3(aq) + H2O" << 8.0 << 0.0
        << int(Dir::None) << "H +8, O -8" << "" << "redox_HO_only" << "redox_not_eh_pair" << false;
    QTest::newRow("bicarbonate") << "HCO3- = H+ + CO3--" << 0.0 << 0.0 << int(Dir::None) << "" << ""
        << "non_redox" << "non_redox_acid_base" << false;
    QTest::newRow("calcium carbonate") << "CaCO3(aq) = Ca++ + CO3--" << 0.0 << 0.0 << int(Dir::None) << "" << ""
        << "non_redox" << "non_redox_complexation_or_dissociation" << false;
    QTest::newRow("carbon dioxide dissolution") << "CO2(aq) = CO2(g)" << 0.0 << 0.0 << int(Dir::None) << "" << ""
        << "non_redox" << "non_redox_gas_exchange" << false;
}

void TestEq36HalfReaction::halfReaction()
{
    QFETCH(QString, line);
    QFETCH(double, n);
    QFETCH(double, nu_e);
    QFETCH(int, direction);
    QFETCH(QString, carriers);
    QFETCH(QString, primary);
    QFETCH(QString, redoxClass);
    QFETCH(QString, reactionClass);
    QFETCH(bool, eh);

    const auto r = analyse(line);
    QVERIFY2(std::fabs(r.n - n) < 1e-9, qPrintable(QString::number(r.n)));
    QVERIFY2(std::fabs(r.nu_e - nu_e) < 1e-9, qPrintable(QString::number(r.nu_e)));
    QCOMPARE(int(r.direction), direction);
    QCOMPARE(carriersText(r.carrier_tags), carriers);
    QCOMPARE(QString::fromStdString(r.primary_element), primary);
    QCOMPARE(QString::fromStdString(r.redox_class), redoxClass);
    QCOMPARE(QString::fromStdString(r.reaction_class), reactionClass);
    QCOMPARE(r.eh_eligible, eh);
    // The carriers and the flag have to agree: a reaction is redox exactly when some element
    // changed its total oxidation state.
    QCOMPARE(r.is_redox, !carriers.isEmpty());
    // The primary direction is tied to a primary element. Oxygen reduction has direction
    // Reduction, yet its primary direction is None.
    QCOMPARE(int(r.primary_direction), primary.isEmpty() ? int(Dir::None) : direction);
}

void TestEq36HalfReaction::balanceTerms_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("addedLeft");
    QTest::addColumn<QStringList>("addedRight");
    // The nu values are signed by side: positive for terms added on the left, negative for terms
    // added on the right.
    QTest::addColumn<double>("nu_h2o");
    QTest::addColumn<double>("nu_hplus");

    QTest::newRow("electron to the right") << "Fe++ = Fe+++" << QStringList{} << QStringList{"e- 1"} << 0.0 << 0.0;
    // Four H2O supply the oxygen. The left then has 1 + 8 = 9 hydrogen atoms, so 9 H+ go to the
    // right. The charges are now -1 and -2 + 9 = +7, which takes 8 electrons on the right.
    QTest::newRow("water and protons for sulfate")
        << "HS- = SO4--" << QStringList{"H2O 4"} << QStringList{"H+ 9", "e- 8"} << 4.0 << -9.0;
    // The added water stays a term of its own and is not merged into the H2O already written. Two
    // H2O then give 4 H+, and their charge needs 4 electrons.
    QTest::newRow("added even when the species stands there")
        << "H2O = O2" << QStringList{"H2O 1"} << QStringList{"H+ 4", "e- 4"} << 1.0 << -4.0;
    QTest::newRow("balanced line gets nothing") << "HCO3- = H+ + CO3--" << QStringList{} << QStringList{} << 0.0
                                                << 0.0;
}

void TestEq36HalfReaction::balanceTerms()
{
    QFETCH(QString, line);
    QFETCH(QStringList, addedLeft);
    QFETCH(QStringList, addedRight);
    QFETCH(double, nu_h2o);
    QFETCH(double, nu_hplus);

    Eq36RxnParser parser;
    // The input is kept because its side lengths mark where the added terms begin. This relies on
    // the balance appending after the original terms and leaving those in place.
    const auto input = parser.parseReactionLine(line.toStdString());
    const auto r = parser.toHalfReaction(input);
    auto tail = [](const std::vector<Eq36RxnParser::Term> &all, std::size_t from) {
        QStringList out;
        for (std::size_t i = from; i < all.size(); ++i)
            out << QString::fromStdString(all[i].species) + ' ' + QString::number(all[i].coef, 'g', 12);
        return out;
    };
    QCOMPARE(tail(r.balanced.left, input.left.size()), addedLeft);
    QCOMPARE(tail(r.balanced.right, input.right.size()), addedRight);
    QVERIFY(std::fabs(r.nu_h2o - nu_h2o) < 1e-9);
    QVERIFY(std::fabs(r.nu_hplus - nu_hplus) < 1e-9);
}

void TestEq36HalfReaction::reviewCases_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("redox");
    QTest::addColumn<QStringList>("ambiguous");
    QTest::addColumn<QStringList>("mixedSpecies");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<QString>("redoxClass");
    QTest::addColumn<QString>("reactionClass");

    const QString mixed = "mixed_valence_possible: oxidation states are average formula-based values";
    const QString ambiguous = "ambiguous_oxidation_state: one or more candidate elements could not be resolved";

    // The two sulfur atoms of thiosulfate average +2, in total +4. On the right S has 0 and SO3--
    // has +4, so the total is unchanged and no carrier appears; only the mixed-valence warning
    // remains.
    QTest::newRow("thiosulfate disproportion is no redox") << "S2O3-- = S + SO3--" << false << QStringList{}
        << QStringList{"S2O3--"} << QStringList{mixed} << "non_redox" << "non_redox_complexation_or_dissociation";
    QTest::newRow("magnesium sulfate") << "MgSO4 = Mg++ + SO4--" << false << QStringList{"Mg"} << QStringList{}
        << QStringList{ambiguous} << "non_redox" << "non_redox_complexation_or_dissociation";
    QTest::newRow("iron sulfide") << "FeS = Fe++ + S--" << false << QStringList{"Fe", "S"} << QStringList{}
        << QStringList{ambiguous} << "non_redox" << "non_redox_complexation_or_dissociation";
    // Three iron atoms average +8/3, in total +8, and become 3 x +2 = +6. That is a real change of
    // -2, but the average state sends the reaction to review instead of the single-pair class.
    QTest::newRow("magnetite reduction") << "Fe3O4 + 8 H+ + 2 e- = 3 Fe++ + 4 H2O" << true << QStringList{}
        << QStringList{"Fe3O4"} << QStringList{mixed} << "mixed_valence_review" << "redox_mixed_valence_review";
    // Iron changes from +2 to +3, but the unresolved Mg elsewhere in the line is enough to move
    // the whole reaction to review.
    QTest::newRow("iron beside an unresolved species") << "MgSO4 + Fe++ = MgSO4 + Fe+++" << true << QStringList{"Mg"}
        << QStringList{} << QStringList{ambiguous} << "ambiguous_review" << "redox_ambiguous_review";
    // The list is compared in order, so the mixed-valence warning has to come before the ambiguous
    // one. Warnings alone do not make a reaction redox.
    QTest::newRow("both warnings") << "MgSO4 + Fe3O4 = MgSO4 + Fe3O4" << false << QStringList{"Mg"}
        << QStringList{"Fe3O4"} << QStringList{mixed, ambiguous} << "non_redox" << "non_redox_association_dissociation";
}

void TestEq36HalfReaction::reviewCases()
{
    QFETCH(QString, line);
    QFETCH(bool, redox);
    QFETCH(QStringList, ambiguous);
    QFETCH(QStringList, mixedSpecies);
    QFETCH(QStringList, warnings);
    QFETCH(QString, redoxClass);
    QFETCH(QString, reactionClass);

    const auto r = analyse(line);
    QCOMPARE(r.is_redox, redox);
    QCOMPARE(toList(r.carrier_tags.ambiguous), ambiguous);
    QCOMPARE(r.mixed_valence, !mixedSpecies.isEmpty());
    QCOMPARE(toList(r.mixed_species), mixedSpecies);
    QCOMPARE(toList(r.warnings), warnings);
    QCOMPARE(QString::fromStdString(r.redox_class), redoxClass);
    QCOMPARE(QString::fromStdString(r.reaction_class), reactionClass);
    // This holds for the redox rows as well: a reaction marked for review is not offered for Eh.
    QVERIFY(!r.eh_eligible);
}

void TestEq36HalfReaction::nonRedoxClasses_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("reactionClass");

    // The rows pin the order of the class rules. This one is also one term against two, which
    // would be complexation, but the proton decides first.
    QTest::newRow("proton before complexation") << "HSO4- = H+ + SO4--" << "non_redox_acid_base";
    QTest::newRow("proton on one side only") << "MgOH+ + H+ = Mg++ + H2O" << "non_redox_acid_base";
    // Without water the line is one term against one, yet water on one side makes it hydrolysis
    // and not association.
    QTest::newRow("water does not count as a term") << "CaSO4 + 2 H2O = CaSO4(H2O)2" << "non_redox_hydrolysis";
    QTest::newRow("gas on a side") << "NH3 = NH3(g)" << "non_redox_gas_exchange";
    QTest::newRow("one against one") << "NaCl = ClNa" << "non_redox_association_dissociation";
    // If the tiny X counted, the left would have two terms and the class would be complexation. X
    // must not trip the formula reader or the balance either.
    QTest::newRow("tiny terms do not count") << "NaCl + 1e-15 X = ClNa" << "non_redox_association_dissociation";
    QTest::newRow("one against several") << "CaCl+ = Ca++ + Cl-" << "non_redox_complexation_or_dissociation";
}

void TestEq36HalfReaction::nonRedoxClasses()
{
    QFETCH(QString, line);
    QFETCH(QString, reactionClass);
    const auto r = analyse(line);
    QVERIFY(!r.is_redox);
    QCOMPARE(QString::fromStdString(r.reaction_class), reactionClass);
}

void TestEq36HalfReaction::unreadableSpeciesFailsTheReaction()
{
    Eq36RxnParser parser;
    // Stands outside the try because splitting the line accepts names; the formulas are read only
    // in toHalfReaction. There "Ac" passes as an element symbol and the e after it is refused.
    const auto reaction = parser.parseReactionLine("Acetate + H+ = Acetic_acid");
    try {
        parser.toHalfReaction(reaction);
        // Without this line a call that throws nothing would let the test pass.
        QFAIL("a name is no formula");
    } catch (const std::runtime_error &e) {
        QCOMPARE(QString(e.what()), QString("Unexpected char in formula: e"));
    }
}

void TestEq36HalfReaction::directionToString_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("text");
    // Plain numbers pin the values of the enumerators, so reordering the enum fails here. A value
    // outside it has to read as "none".
    QTest::newRow("none") << 0 << "none";
    QTest::newRow("reduction") << 1 << "reduction";
    QTest::newRow("oxidation") << 2 << "oxidation";
    QTest::newRow("out of range") << 7 << "none";
}

void TestEq36HalfReaction::directionToString()
{
    QFETCH(int, direction);
    QFETCH(QString, text);
    QCOMPARE(QString(Eq36RxnParser::directionToString(static_cast<Dir>(direction))), text);
}

TOVU_TEST_CORE_MAIN(TestEq36HalfReaction)
#include "test_eq36_half_reaction.moc"
