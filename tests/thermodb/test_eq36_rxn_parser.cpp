// Reaction-line and formula reader: terms, normalisation, charge suffixes, element counts,
// oxidation states, the mixed-valence test and the 3x3 solver.

#include "tovu_test.h"

#include "thermodb/Eq36RxnParser.h"

#include <algorithm>
#include <stdexcept>

namespace {

// "species coef" per term, in line order.
QStringList termsText(const std::vector<Eq36RxnParser::Term> &terms)
{
    QStringList out;
    // The 'g' format drops trailing zeros, so a coefficient read from "1e1" prints as "10", and an
    // infinite one as "inf". The tables can then hold plain strings instead of doubles.
    for (const auto &t : terms)
        out << QString::fromStdString(t.species) + ' ' + QString::number(t.coef, 'g', 12);
    return out;
}

// Element counts sorted by symbol, e.g. "C1 Ca1 O3".
QString countsText(const Eq36RxnParser::ParsedFormula &f)
{
    QStringList parts;
    for (const auto &[symbol, count] : f.counts)
        parts << QString::fromStdString(symbol) + QString::number(count);
    // Sorting makes the text independent of the order of the container. It compares whole parts,
    // so "C1" comes before "Ca1" because '1' sorts before 'a'. Elements with a zero count stay in,
    // as "C0".
    std::sort(parts.begin(), parts.end());
    return parts.join(' ');
}

// The message of the runtime error that `call` throws; empty when it throws none.
template <class F>
QString errorOf(F call)
{
    // Only std::runtime_error becomes text. Any other exception, such as std::out_of_range,
    // escapes to the test framework, so a wrong exception type cannot pass for an expected
    // message.
    try {
        call();
    } catch (const std::runtime_error &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data runs first and fills the table,
// then its partner runs once per row and fetches the columns by name. The slots share no state, so
// rows and tests can be added or reordered freely.
class TestEq36RxnParser : public QObject {
    Q_OBJECT

private slots:
    void parseReactionLine_data();
    void parseReactionLine();
    void normSpecies_data();
    void normSpecies();
    void replaceAll_data();
    void replaceAll();
    void chargeSuffix_data();
    void chargeSuffix();
    void formula_data();
    void formula();
    void oxidationState_data();
    void oxidationState();
    void mixedValence_data();
    void mixedValence();
    void solve3();
    void malformedInputEndsInDocumentedErrors_data();
    void malformedInputEndsInDocumentedErrors();
};

void TestEq36RxnParser::parseReactionLine_data()
{
    // The sides are compared only when the error column is empty, so rows that expect an error
    // leave both lists empty.
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("right");
    QTest::addColumn<QString>("error");

    // A plus standing alone between blanks separates terms, while one attached to a name belongs
    // to its charge. A term without a number gets coefficient 1.
    QTest::newRow("ferric reduction") << "Fe+++ + e- = Fe++" << QStringList{"Fe+++ 1", "e- 1"}
                                      << QStringList{"Fe++ 1"} << "";
    QTest::newRow("arrow, phase and comment")
        << "2 H2O -> O2(g) + 4 H+ + 4 e-  # water" << QStringList{"H2O 2"}
        << QStringList{"O2 1", "H+ 4", "e- 4"} << "";
    // A term with coefficient zero leaves the list altogether instead of staying with a zero.
    QTest::newRow("zero term dropped") << "0 Na+ + Cl- = NaCl" << QStringList{"Cl- 1"} << QStringList{"NaCl 1"} << "";
    // A coefficient counts as one only when a blank follows it. "2H2O" stays one name with
    // coefficient 1.
    QTest::newRow("glued coefficient is a species")
        << "2H2O = O2" << QStringList{"2H2O 1"} << QStringList{"O2 1"} << "";
    // The plus between terms is optional: two names in a row make two terms.
    QTest::newRow("bare e is the electron") << "H2O e = X" << QStringList{"H2O 1", "e- 1"} << QStringList{"X 1"} << "";
    QTest::newRow("negative and fractional coefficients")
        << "-0.5 A + .25 B = 1e1 C" << QStringList{"A -0.5", "B 0.25"} << QStringList{"C 10"} << "";
    // Only a lone plus is skipped. A lone minus becomes a term of its own and does not negate what
    // follows, so B keeps +1.
    QTest::newRow("a lone sign is a species") << "A - B = C" << QStringList{"A 1", "- 1", "B 1"}
                                              << QStringList{"C 1"} << "";
    // Everything after the first '=' belongs to the right side, where the second one is read as a
    // name.
    QTest::newRow("only the first = splits") << "A = B = C" << QStringList{"A 1"}
                                             << QStringList{"B 1", "= 1", "C 1"} << "";
    // A line that holds just the '=' is a valid reaction with no terms, unlike a blank line, which
    // is an error.
    QTest::newRow("empty sides") << " = " << QStringList{} << QStringList{} << "";
    QTest::newRow("overflowing coefficient reads as infinity")
        << "1e999 A = B" << QStringList{"A inf"} << QStringList{"B 1"} << "";
    // 1e-999 is below the smallest double and becomes 0, so the term is dropped like the one with
    // a written zero.
    QTest::newRow("underflowing coefficient reads as zero") << "1e-999 A = B" << QStringList{}
                                                            << QStringList{"B 1"} << "";
    // The comment is cut before the check for an empty line, so this row gives the same message as
    // an empty text.
    QTest::newRow("comment only") << "   # nothing" << QStringList{} << QStringList{} << "Empty reaction line";
    QTest::newRow("empty") << "" << QStringList{} << QStringList{} << "Empty reaction line";
    QTest::newRow("no equals") << "A B" << QStringList{} << QStringList{} << "No '=' found";
    // The number waits for a name, but the side ends at the '=' before one comes.
    QTest::newRow("trailing coefficient") << "2 = Fe++" << QStringList{} << QStringList{}
                                          << "Coefficient without species";
    // The token is not blank in the line; normalisation removes all of it. The error therefore has
    // to be raised after normSpecies, not while splitting.
    QTest::newRow("phase only species") << "(aq) = B" << QStringList{} << QStringList{} << "Empty species token";
    QTest::newRow("separator only species") << "A = ;" << QStringList{} << QStringList{} << "Empty species token";
}

void TestEq36RxnParser::parseReactionLine()
{
    QFETCH(QString, line);
    QFETCH(QStringList, left);
    QFETCH(QStringList, right);
    QFETCH(QString, error);

    Eq36RxnParser parser;
    Eq36RxnParser::Reaction r;
    // The message is compared first, so an unexpected error shows its text here. When the call
    // throws, r is never assigned, hence the return before the sides are looked at.
    QCOMPARE(errorOf([&] { r = parser.parseReactionLine(line.toStdString()); }), error);
    if (!error.isEmpty())
        return;
    QCOMPARE(termsText(r.left), left);
    QCOMPARE(termsText(r.right), right);
}

void TestEq36RxnParser::normSpecies_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("normalised");

    QTest::newRow("aqueous") << "  CaCO3(aq) " << "CaCO3";
    QTest::newRow("every phase mark, anywhere") << "A(g)B(l)C(s)" << "ABC";
    // Separators and blanks are stripped from the end as one mixed run, and the phase mark in
    // front of them goes too.
    QTest::newRow("trailing separators") << "CO2(g),;, " << "CO2";
    QTest::newRow("electron") << " e " << "e-";
    QTest::newRow("electron with mark") << "e-(aq)" << "e-";
    // Cutting the inner mark joins the outer pieces into a new "(aq)", which stays: the text is
    // searched once, not until no mark is left.
    QTest::newRow("removal does not rescan") << "((aq)aq)" << "(aq)";
    // An empty result is no error at this level; parseReactionLine is what turns it into "Empty
    // species token".
    QTest::newRow("separators only") << ";," << "";
}

void TestEq36RxnParser::normSpecies()
{
    QFETCH(QString, text);
    QFETCH(QString, normalised);
    QCOMPARE(QString::fromStdString(Eq36RxnParser::normSpecies(text.toStdString())), normalised);
}

void TestEq36RxnParser::replaceAll_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("result");

    // The search goes on behind the inserted text, so two letters become four. Searching from the
    // same place again would find the new "a" forever.
    QTest::newRow("inserted text is not searched again") << "aa" << "a" << "aa" << "aaaa";
    // An empty pattern matches at every position, so it has to be handled apart; the text is left
    // as it is.
    QTest::newRow("empty pattern") << "abc" << "" << "x" << "abc";
    QTest::newRow("arrow") << "A->B->C" << "->" << "=" << "A=B=C";
}

void TestEq36RxnParser::replaceAll()
{
    QFETCH(QString, text);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, result);
    // replaceAll changes its argument in place, so the test needs a named string to inspect
    // afterwards.
    std::string s = text.toStdString();
    Eq36RxnParser::replaceAll(s, from.toStdString(), to.toStdString());
    QCOMPARE(QString::fromStdString(s), result);
}

void TestEq36RxnParser::chargeSuffix_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("charge");
    // The index just past the formula proper, where the charge suffix starts. With no charge it is
    // the length of the text without trailing blanks.
    QTest::addColumn<int>("coreEnd");

    QTest::newRow("run of plus") << "Fe+++" << 3 << 2;
    QTest::newRow("run of minus") << "SO4--" << -2 << 3;
    // The digit before the sign is an atom count, not a charge: the core is "Fe3" and the charge
    // +1. Ferric iron is written "Fe+++", "Fe+3" or "Fe(3+)".
    QTest::newRow("only the last run counts") << "Fe3+" << 1 << 3;
    // Digits after a sign are its size. The core "UO2(CO3)3" has 9 characters, so its own trailing
    // 3 is kept.
    QTest::newRow("sign then digits") << "UO2(CO3)3-4" << -4 << 9;
    QTest::newRow("zero counts as one") << "X-0" << -1 << 1;
    // Trailing digits with no sign in front of them are a count, so nothing is cut off.
    QTest::newRow("digits without sign") << "CaCO3" << 0 << 5;
    QTest::newRow("digits reach start") << "12" << 0 << 2;
    // Within brackets the number may stand on either side of the sign, and the whole bracket is
    // cut from the core.
    QTest::newRow("bracket digits sign") << "Fe(3+)" << 3 << 2;
    QTest::newRow("bracket sign digits") << "Fe(+3)" << 3 << 2;
    QTest::newRow("bracket sign alone") << "Fe(+)" << 1 << 2;
    QTest::newRow("bracket with blanks") << "Fe( 2 - )" << -2 << 2;
    // A bracket that does not read as a charge is a group of atoms and stays in the core, all 6
    // characters of it.
    QTest::newRow("bracket holds no charge") << "Ca(OH)" << 0 << 6;
    QTest::newRow("empty bracket") << "X()" << 0 << 3;
    QTest::newRow("close without open") << "X)" << 0 << 2;
    QTest::newRow("trailing blanks") << "Na+  " << 1 << 2;
    QTest::newRow("all blanks") << "   " << 0 << 0;
    QTest::newRow("empty") << "" << 0 << 0;
    // The size does not fit an int, so no charge is reported and the suffix stays in the core: 1
    // letter, 1 sign and 11 digits make 13.
    QTest::newRow("charge too large for int") << "X+99999999999" << 0 << 13;
    QTest::newRow("bracket charge too large") << "X(99999999999+)" << 0 << 15;
}

void TestEq36RxnParser::chargeSuffix()
{
    QFETCH(QString, text);
    QFETCH(int, charge);
    QFETCH(int, coreEnd);
    const auto [z, end] = Eq36RxnParser::parseChargeSuffix(text.toStdString());
    QCOMPARE(z, charge);
    // QCOMPARE needs both sides to be of one type, hence the cast of the table's int.
    QCOMPARE(end, std::size_t(coreEnd));
}

void TestEq36RxnParser::formula_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("counts");
    QTest::addColumn<int>("charge");
    QTest::addColumn<QString>("core");
    QTest::addColumn<QString>("error");

    QTest::newRow("water from the table") << "H2O" << "H2 O1" << 0 << "H2O" << "";
    // The electron has no atoms, just its charge, and its core carries no sign even though
    // normalisation writes "e-".
    QTest::newRow("electron from the table") << "e" << "" << -1 << "e" << "";
    QTest::newRow("hydroxide from the table") << "OH-" << "H1 O1" << -1 << "OH" << "";
    QTest::newRow("aqueous calcite") << "CaCO3(aq)" << "C1 Ca1 O3" << 0 << "CaCO3" << "";
    QTest::newRow("trailing separator") << "NaCl;" << "Cl1 Na1" << 0 << "NaCl" << "";
    QTest::newRow("three iron atoms") << "Fe3+" << "Fe3" << 1 << "Fe3" << "";
    // The multiplier applies to the whole group: oxygen is 2 + 3 * 3 = 11 and carbon 1 * 3 = 3.
    QTest::newRow("nested groups") << "UO2(CO3)3-4" << "C3 O11 U1" << -4 << "UO2(CO3)3" << "";
    // Multipliers of nested groups multiply: 1 * 2 * 3 = 6.
    QTest::newRow("deep nesting with multipliers") << "((H)2)3" << "H6" << 0 << "((H)2)3" << "";
    QTest::newRow("bracket is no charge") << "Ca(OH)" << "Ca1 H1 O1" << 0 << "Ca(OH)" << "";
    // The end of the text closes an open group, with multiplier 1.
    QTest::newRow("unclosed group") << "Ca(OH" << "Ca1 H1 O1" << 0 << "Ca(OH" << "";
    // An element written with zero keeps its entry, so finding a symbol in the counts does not
    // prove that an atom is there.
    QTest::newRow("explicit zero") << "C0O2" << "C0 O2" << 0 << "C0O2" << "";
    QTest::newRow("zero multiplier") << "Na(Cl)0" << "Cl0 Na1" << 0 << "Na(Cl)0" << "";
    QTest::newRow("dots and blanks") << "Ca . Cl2" << "Ca1 Cl2" << 0 << "Ca . Cl2" << "";
    QTest::newRow("zero charge is one") << "X+0" << "X1" << 1 << "X" << "";
    // The dot is skipped like a blank and opens no multiplied part, so the 2 behind it has no
    // symbol or group to belong to.
    QTest::newRow("hydrate digit") << "CaSO4.2H2O" << "" << 0 << "" << "Unexpected char in formula: 2";
    // A symbol is a capital and at most one small letter here: "Ac" is taken as a symbol and the
    // next "e" cannot start another.
    QTest::newRow("a name") << "Acetate" << "" << 0 << "" << "Unexpected char in formula: e";
    QTest::newRow("glued coefficient") << "2H2O" << "" << 0 << "" << "Unexpected char in formula: 2";
    QTest::newRow("bracket of another kind") << "[Fe]" << "" << 0 << "" << "Unexpected char in formula: [";
    // The unmatched bracket ends the parse at the outer level, and the message quotes what follows
    // it.
    QTest::newRow("unmatched close") << "Ca)2" << "" << 0 << "" << "Unparsed tail in formula core: 2";
    // Only the last "+" is taken as the charge, which leaves "Fe+3" as the core; parsing stops at
    // the sign within it.
    QTest::newRow("stray charge") << "Fe+3+" << "" << 0 << "" << "Unparsed tail in formula core: +3";
    QTest::newRow("charge too large") << "X+99999999999" << "" << 0 << ""
                                      << "Unparsed tail in formula core: +99999999999";
    QTest::newRow("count too large") << "H99999999999" << "" << 0 << "" << "Unexpected char in formula: 9";
    // Each factor fits an int, but 65536 * 65536 = 4294967296 does not. The product has to be
    // checked before it is formed, as signed overflow is undefined.
    QTest::newRow("product too large") << "(H65536)65536" << "" << 0 << "" << "Unexpected char in formula: 6";
    // The first count is the largest 32-bit int, so adding a single further atom overflows; here
    // the message names the symbol, not a digit.
    QTest::newRow("sum too large") << "H2147483647H" << "" << 0 << "" << "Unexpected char in formula: H";
}

void TestEq36RxnParser::formula()
{
    QFETCH(QString, text);
    QFETCH(QString, counts);
    QFETCH(int, charge);
    QFETCH(QString, core);
    QFETCH(QString, error);

    Eq36RxnParser::ParsedFormula f;
    QCOMPARE(errorOf([&] { f = Eq36RxnParser::parseFormulaWithCharge(text.toStdString()); }), error);
    if (!error.isEmpty())
        return;
    QCOMPARE(countsText(f), counts);
    QCOMPARE(f.charge, charge);
    QCOMPARE(QString::fromStdString(f.core), core);
}

void TestEq36RxnParser::oxidationState_data()
{
    QTest::addColumn<QString>("species");
    QTest::addColumn<QString>("element");
    QTest::addColumn<bool>("present");
    QTest::addColumn<double>("state");

    // The state is whatever balances the charge once the other elements have their usual values: S
    // + 4 * (-2) = -2 gives 6.
    QTest::newRow("sulfate S") << "SO4--" << "S" << true << 6.0;
    QTest::newRow("bisulfide S") << "HS-" << "S" << true << -2.0;
    QTest::newRow("thiosulfate S") << "S2O3--" << "S" << true << 2.0;
    // The result is an average over the atoms and need not be whole: 4 S + 6 * (-2) = -2 gives
    // 2.5.
    QTest::newRow("tetrathionate S") << "S4O6--" << "S" << true << 2.5;
    QTest::newRow("magnetite Fe") << "Fe3O4" << "Fe" << true << 8.0 / 3.0;
    QTest::newRow("ferric hydroxide Fe") << "Fe(OH)2+" << "Fe" << true << 3.0;
    // Carbon counts as +4 here, which leaves uranium as the one unknown: U + 3 * 4 + 11 * (-2) =
    // -4 gives 6.
    QTest::newRow("uranyl carbonate U") << "UO2(CO3)3-4" << "U" << true << 6.0;
    QTest::newRow("ammonium N") << "NH4+" << "N" << true << -3.0;
    QTest::newRow("nitrate N") << "NO3-" << "N" << true << 5.0;
    QTest::newRow("methane C") << "CH4" << "C" << true << -4.0;
    QTest::newRow("carbon dioxide C") << "CO2" << "C" << true << 4.0;
    // Chlorine counts as -1 beside chromium: Cr + 3 * (-2) - 1 = -1 gives 6. In ClO4- it is itself
    // the unknown and comes out as 7.
    QTest::newRow("chlorochromate Cr") << "CrO3Cl-" << "Cr" << true << 6.0;
    QTest::newRow("chlorochromate Cl") << "CrO3Cl-" << "Cl" << true << -1.0;
    QTest::newRow("hypoiodous I by balance") << "HIO" << "I" << true << 1.0;
    QTest::newRow("iodate I") << "IO3-" << "I" << true << 5.0;
    QTest::newRow("perchlorate Cl") << "ClO4-" << "Cl" << true << 7.0;
    QTest::newRow("bromite Br") << "BrO2-" << "Br" << true << 3.0;
    QTest::newRow("peroxide O") << "H2O2" << "O" << true << -2.0;
    QTest::newRow("peroxide H") << "H2O2" << "H" << true << 1.0;
    // With one element alone the usual value does not apply: the state is the charge over the
    // count, 0 / 2 here and -1 / 3 for I3-.
    QTest::newRow("oxygen") << "O2" << "O" << true << 0.0;
    QTest::newRow("triiodide") << "I3-" << "I" << true << -1.0 / 3.0;
    QTest::newRow("disulfide") << "S2--" << "S" << true << -1.0;
    // Hydrogen counts as -1 when bound to boron without oxygen: B + 4 * (-1) = -1 gives 3. In
    // B(OH)3 it is +1 again, and beside phosphorus in PH3 as well.
    QTest::newRow("borohydride B") << "BH4-" << "B" << true << 3.0;
    QTest::newRow("borohydride H") << "BH4-" << "H" << true << -1.0;
    QTest::newRow("boric acid H") << "B(OH)3" << "H" << true << 1.0;
    QTest::newRow("alanate H") << "AlH4-" << "H" << true << -1.0;
    QTest::newRow("silane H") << "SiH4" << "H" << true << -1.0;
    QTest::newRow("phosphine P") << "PH3" << "P" << true << -3.0;
    QTest::newRow("aluminate by balance") << "Al(OH)4-" << "Al" << true << 3.0;
    QTest::newRow("magnesium sulfate S") << "MgSO4" << "S" << true << 6.0;
    // Magnesium enters the sulfur balance as +2, yet a query for its own state returns no value.
    QTest::newRow("magnesium sulfate Mg") << "MgSO4" << "Mg" << false << 0.0;
    // Carbon and nitrogen would both be unknown, and one charge balance cannot settle two states.
    QTest::newRow("cyanide C") << "CN-" << "C" << false << 0.0;
    QTest::newRow("element missing") << "SO4--" << "Fe" << false << 0.0;
    // A zero count is treated like a missing element, as there is no atom to share the balance.
    QTest::newRow("explicit zero count") << "C0O2" << "C" << false << 0.0;
}

void TestEq36RxnParser::oxidationState()
{
    QFETCH(QString, species);
    QFETCH(QString, element);
    QFETCH(bool, present);
    QFETCH(double, state);
    const auto f = Eq36RxnParser::parseFormulaWithCharge(species.toStdString());
    const std::optional<double> os = Eq36RxnParser::oxidationStateOfElement(f, element.toStdString());
    QCOMPARE(os.has_value(), present);
    if (present)
        QVERIFY2(std::fabs(*os - state) < 1e-12, qPrintable(QString::number(*os, 'g', 17)));
}

void TestEq36RxnParser::mixedValence_data()
{
    QTest::addColumn<QString>("species");
    QTest::addColumn<bool>("mixed");

    // A whole-number average does not rule mixing out: sulfur averages 2 here and carbon 3 in
    // oxalate, and both are reported.
    QTest::newRow("thiosulfate") << "S2O3--" << true;
    QTest::newRow("magnetite") << "Fe3O4" << true;
    QTest::newRow("hausmannite") << "Mn3O4" << true;
    QTest::newRow("oxalate") << "C2O4--" << true;
    // True means possible, not proven: the one uranium atom here has the single state 6.
    QTest::newRow("uranyl carbonate") << "UO2(CO3)3-4" << true;
    QTest::newRow("polysulfide") << "S3--" << true;
    QTest::newRow("sulfate") << "SO4--" << false;
    QTest::newRow("disulfide with hydrogen") << "HS2-" << false;
    QTest::newRow("two irons") << "Fe2O3" << false;
}

void TestEq36RxnParser::mixedValence()
{
    QFETCH(QString, species);
    QFETCH(bool, mixed);
    QCOMPARE(Eq36RxnParser::isPotentialMixedValenceSpecies(Eq36RxnParser::parseFormulaWithCharge(species.toStdString())),
             mixed);
}

void TestEq36RxnParser::solve3()
{
    // Needs a row exchange in the first column; the solution is (1, 2, 3).
    double A[3][3] = {{0, 1, 1}, {2, 0, 1}, {1, 1, 0}};
    // Worked out for (1, 2, 3): 2 + 3 = 5, 2 * 1 + 3 = 5 and 1 + 2 = 3. The zero at the top left
    // cannot serve as a pivot.
    double b[3] = {5, 5, 3};
    double x[3] = {0, 0, 0};
    Eq36RxnParser::solve3(A, b, x);
    QVERIFY(std::fabs(x[0] - 1) < 1e-12 && std::fabs(x[1] - 2) < 1e-12 && std::fabs(x[2] - 3) < 1e-12);

    // The second row is twice the first. The right side agrees with that, so solutions exist, but
    // none is unique and the solver must still throw.
    double S[3][3] = {{1, 2, 3}, {2, 4, 6}, {1, 0, 1}};
    double c[3] = {1, 2, 3};
    QCOMPARE(errorOf([&] { Eq36RxnParser::solve3(S, c, x); }), QString("Singular system in solve3"));
}

void TestEq36RxnParser::malformedInputEndsInDocumentedErrors_data()
{
    QTest::addColumn<QByteArray>("text");

    // A reader that recurses once per bracket can run out of stack at this depth, which would end
    // the process instead of failing a row.
    QTest::newRow("deep open brackets") << QByteArray(200000, '(');
    QTest::newRow("deep closed brackets") << QByteArray(100000, '(') + "H" + QByteArray(100000, ')');
    QTest::newRow("long sign run") << QByteArray("Fe") + QByteArray(100000, '+');
    QTest::newRow("long digit run") << QByteArray("Fe+") + QByteArray(100000, '7');
    // Erasing each mark in place moves the whole rest of the text every time, so the work would
    // grow with the square of the number of marks.
    QTest::newRow("many phase marks") << QByteArray("(aq)").repeated(100000) + "Fe";
    QTest::newRow("truncated bracket charge") << QByteArray("Fe(3");
    QTest::newRow("lone close") << QByteArray(")");
    QTest::newRow("lone sign") << QByteArray("-");
    // Both bytes are negative where char is signed, and the C character tests such as isalpha are
    // undefined for such values unless cast to unsigned char.
    QTest::newRow("bytes of a UTF-8 character") << QByteArray("Fe\xc3\xa9+");
    // The explicit length keeps the zero byte and the sign behind it; without it the array would
    // end after "Fe".
    QTest::newRow("embedded NUL") << QByteArray("Fe\0+", 4);
    QTest::newRow("huge number token") << QByteArray("1") + QByteArray(5000, '0') + " A = B";
    QTest::newRow("hex and special numbers") << QByteArray("0x1p4 A + inf B + nan C + 0x D = -0x1p-99999 E");
}

void TestEq36RxnParser::malformedInputEndsInDocumentedErrors()
{
    QFETCH(QByteArray, text);
    // Built from pointer and length, so a zero byte does not cut the text short.
    const std::string s(text.constData(), std::size_t(text.size()));
    const QStringList documented = {"Empty reaction line", "No '=' found", "Coefficient without species",
                                    "Empty species token", "Unexpected char in formula: ",
                                    "Unparsed tail in formula core: "};
    // An empty message, meaning the text was accepted, is fine too. Entries ending in a blank are
    // prefixes, since the offending text follows them; the others must match in full.
    auto isDocumented = [&](const QString &msg) {
        return msg.isEmpty() || std::any_of(documented.begin(), documented.end(), [&](const QString &d) {
                   return d.endsWith(' ') ? msg.startsWith(d) : msg == d;
               });
    };
    Eq36RxnParser parser;
    QString msg = errorOf([&] { Eq36RxnParser::parseFormulaWithCharge(s); });
    QVERIFY2(isDocumented(msg), qPrintable(msg));
    // The text stands on both sides, so each side meets the malformed input. toHalfReaction runs
    // only if the line parses, and its errors have to be in the same list.
    msg = errorOf([&] {
        const auto r = parser.parseReactionLine(s + " = " + s);
        parser.toHalfReaction(r);
    });
    QVERIFY2(isDocumented(msg), qPrintable(msg));
}

// The class with Q_OBJECT is defined in this source file, so moc's output has to be included below
// it, or its meta-object is missing at link time.
TOVU_TEST_CORE_MAIN(TestEq36RxnParser)
#include "test_eq36_rxn_parser.moc"
