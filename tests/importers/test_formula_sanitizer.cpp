// Strict formula normaliser of the EQ3/6 importer.
#include "tovu_test.h"

#include "importers/FormulaSanitizer.h"

#include <string>

// Runs a table of formulas through FormulaSanitizer::trySanitizeStrict and then tests what the
// table leaves out: reuse after a failure, a charge count of twenty digits and very deep nesting.
// Qt Test calls sanitize_data() first and then sanitize() once for each row, which fetches the
// columns by name. For a good formula the expected column holds the normalised text, for a bad one
// the error text. Each test builds its own sanitizer, so no state passes from one to the next.
class test_formula_sanitizer : public QObject
{
    Q_OBJECT

private slots:
    void sanitize_data();
    void sanitize();
    void failure_clears_result_and_error_is_optional();
    void oversized_charge_fails_as_an_ordinary_failure();
    void deep_nesting_fails_without_crashing();
};

void test_formula_sanitizer::sanitize_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected"); // normalised text, or the failure text
    QTest::addColumn<bool>("ok");

    // A count followed by one sign in parentheses becomes that many signs: 3 and + give Fe+++. A
    // number after a group is a subscript and stays, so in the next row only the final (6-) is
    // expanded.
    QTest::newRow("charge 3+") << QByteArray("Fe(3+)") << QByteArray("Fe+++") << true;
    QTest::newRow("charge 6-") << QByteArray("(UO2)3(CO3)6(6-)") << QByteArray("(UO2)3(CO3)6------") << true;
    QTest::newRow("charge 5+") << QByteArray("Al3(OH)4(5+)") << QByteArray("Al3(OH)4+++++") << true;
    QTest::newRow("am is no marker") << QByteArray("Am(OH)3(am)") << QByteArray("Am(OH)3") << true;
    QTest::newRow("organic group dropped") << QByteArray("H(o-Phthalate)-") << QByteArray("H-") << true;
    QTest::newRow("group dropped, marker kept") << QByteArray("Ba(o-Phthalate)(aq)") << QByteArray("Ba(aq)") << true;
    QTest::newRow("slash dropped") << QByteArray("CaSO4:1/2H2O") << QByteArray("CaSO4:12H2O") << true;
    QTest::newRow("brackets dropped") << QByteArray("Na2[B4O5(OH)4]:8H2O") << QByteArray("Na2B4O5(OH)4:8H2O") << true;
    QTest::newRow("charge 2-") << QByteArray("SO4(2-)") << QByteArray("SO4--") << true;
    QTest::newRow("blank inside charge") << QByteArray("Fe(2 +)") << QByteArray("Fe++") << true;
    QTest::newRow("nested groups and charge") << QByteArray("UO2(CO3)3(4-)") << QByteArray("UO2(CO3)3----") << true;
    QTest::newRow("plain group") << QByteArray("Ca(HCO3)2") << QByteArray("Ca(HCO3)2") << true;
    QTest::newRow("solid marker") << QByteArray("Fe(OH)2(s)") << QByteArray("Fe(OH)2(s)") << true;
    QTest::newRow("aq marker") << QByteArray("NaCl(aq)") << QByteArray("NaCl(aq)") << true;
    QTest::newRow("blank before marker") << QByteArray("CO2 (g)") << QByteArray("CO2(g)") << true;
    // A marker does not keep its place: taken from the front, it is put back after the charge.
    // When there are two, as in O2(aq)(g), only the later one is put back.
    QTest::newRow("leading marker moves to the end") << QByteArray("(aq)Na+") << QByteArray("Na+(aq)") << true;
    QTest::newRow("last marker wins") << QByteArray("O2(aq)(g)") << QByteArray("O2(g)") << true;
    QTest::newRow("capital marker is no marker") << QByteArray("NaCl(AQ)") << QByteArray("NaCl") << true;
    QTest::newRow("roman numeral of iodine symbols") << QByteArray("Am(III)") << QByteArray("Am(III)") << true;
    QTest::newRow("unknown group") << QByteArray("Fe(x)") << QByteArray("Fe") << true;
    QTest::newRow("sign first is chemical content") << QByteArray("Fe(+2)") << QByteArray("Fe(+2)") << true;
    // Writing the sign zero times would leave nothing, so a count of zero is not expanded and the
    // text stays as it was.
    QTest::newRow("zero charge is content") << QByteArray("(0+)") << QByteArray("(0+)") << true;
    // The digits go with the dropped symbol; a 2 left behind would turn Xx2O into 2O, a different
    // formula. In the next row Cx is dropped whole and not read as carbon followed by a stray x.
    QTest::newRow("unknown symbol takes its digits") << QByteArray("Xx2O") << QByteArray("O") << true;
    QTest::newRow("no one-letter fallback") << QByteArray("Cx2O") << QByteArray("O") << true;
    QTest::newRow("hydrate") << QByteArray("NaCl:2H2O") << QByteArray("NaCl:2H2O") << true;
    QTest::newRow("comma dropped") << QByteArray("Mg,SO4") << QByteArray("MgSO4") << true;
    QTest::newRow("square brackets") << QByteArray("K[Fe]") << QByteArray("KFe") << true;
    QTest::newRow("lone closing parenthesis kept") << QByteArray("Na)") << QByteArray("Na)") << true;
    QTest::newRow("electron") << QByteArray("e-") << QByteArray("-") << true;
    QTest::newRow("deuterium is no element") << QByteArray("D2O") << QByteArray("O") << true;
    // The literal is split because C is a hexadecimal digit: written in one piece, the escape
    // before it would take in the C of Cl.
    QTest::newRow("byte above 127 dropped") << QByteArray("Na\xC3\xA9" "Cl") << QByteArray("NaCl") << true;

    QTest::newRow("empty") << QByteArray("") << QByteArray("Empty formula string") << false;
    QTest::newRow("only a marker") << QByteArray("(aq)") << QByteArray("Formula reduced to empty after sanitization") << false;
    QTest::newRow("unmatched parenthesis") << QByteArray("Fe(OH") << QByteArray("Unmatched '(' in formula") << false;
    // An empty group fails the whole formula with the same text as an empty input. A group holding
    // one blank is not empty at first, only once the blank is gone, hence the other message in the
    // next row.
    QTest::newRow("empty group") << QByteArray("Fe()") << QByteArray("Empty formula string") << false;
    QTest::newRow("blank group") << QByteArray("Fe( )") << QByteArray("Formula reduced to empty after sanitization") << false;
    QTest::newRow("only punctuation") << QByteArray("?!") << QByteArray("Formula reduced to empty after sanitization") << false;
}

void test_formula_sanitizer::sanitize()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QFETCH(bool, ok);

    const FormulaSanitizer fs;
    // Starts non-empty so that a failure which forgets to clear the output is caught below.
    std::string result = "stale";
    std::string error;
    QCOMPARE(fs.trySanitizeStrict(input.toStdString(), result, &error), ok);
    if (ok) {
        QCOMPARE(QByteArray::fromStdString(result), expected);
    } else {
        QVERIFY(result.empty());
        QCOMPARE(QByteArray::fromStdString(error), expected);
    }
}

void test_formula_sanitizer::failure_clears_result_and_error_is_optional()
{
    const FormulaSanitizer fs;
    std::string result = "stale";
    QVERIFY(!fs.trySanitizeStrict("Fe(OH", result));
    QVERIFY(result.empty());
    // One object serves many formulas: a failure leaves it usable.
    QVERIFY(fs.trySanitizeStrict("SO4(2-)", result));
    QCOMPARE(result, std::string("SO4--"));
}

void test_formula_sanitizer::oversized_charge_fails_as_an_ordinary_failure()
{
    const FormulaSanitizer fs;
    std::string result;
    std::string error;
    // Twenty nines exceed the range of a 64-bit integer. The call must still return false with
    // some error text and let no exception out; the wording is left open.
    QVERIFY(!fs.trySanitizeStrict("Fe(99999999999999999999+)", result, &error));
    QVERIFY(result.empty());
    QVERIFY(!error.empty());
    QVERIFY(fs.trySanitizeStrict("Fe(64+)", result, &error));
    // Two letters of Fe and 64 plus signs, 66 characters.
    QCOMPARE(result.size(), size_t(2 + 64));
}

void test_formula_sanitizer::deep_nesting_fails_without_crashing()
{
    const FormulaSanitizer fs;
    std::string nested = "Fe";
    // Each pass adds one pair of parentheses, so the text ends as 5000 opening ones, Fe and 5000
    // closing ones: 10002 characters.
    for (int i = 0; i < 5000; ++i)
        nested = "(" + nested + ")";
    std::string result;
    std::string error;
    // Either answer is fine; the stack must survive.
    fs.trySanitizeStrict(nested, result, &error);
    QVERIFY(result.empty() || result.find("Fe") != std::string::npos);
}

TOVU_TEST_CORE_MAIN(test_formula_sanitizer)
#include "test_formula_sanitizer.moc"
