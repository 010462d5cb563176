// sdb line reader, word and number rules, keyword search and the NAME check.
#include "tovu_test.h"

#include "sim_fixture.h"
#include "simulator/sim_text.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

using sim_fixture::quiet_sim;

class test_sdb_lines : public QObject
{
    Q_OBJECT

private slots:
    void numbers_data();
    void numbers();
    void words_split_at_every_delimiter();
    void non_finite_words_data();
    void non_finite_words();
    void numbers_print_as_printf_data();
    void numbers_print_as_printf();
    void numbers_print_as_printf_across_the_range();
    void line_ends_data();
    void line_ends();
    void long_lines_are_cut();
    void locate_keyword();
    void verify_name_data();
    void verify_name();
};

// Each word goes through both to_int and to_double, since one word can be valid for both and still
// give different numbers.
void test_sdb_lines::numbers_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("integer");
    QTest::addColumn<double>("real");
    QTest::newRow("plain") << "42" << 42 << 42.0;
    QTest::newRow("trailing colon") << "2:" << 2 << 2.0;
    QTest::newRow("leading part") << "12abc" << 12 << 12.0;
    QTest::newRow("word") << "two" << 0 << 0.0;
    // The integer ends at the point and gives -3, while the real number takes the exponent too and
    // ends at the x.
    QTest::newRow("signed exponent") << "-3.5e2x" << -3 << -350.0;
    // An e without digits after it is not part of the number, so the 1 before it still counts.
    QTest::newRow("exponent without digits") << "1e" << 1 << 1.0;
    QTest::newRow("fraction only") << ".5" << 0 << 0.5;
    QTest::newRow("plus sign") << "+7" << 7 << 7.0;
    QTest::newRow("inf is no number") << "inf" << 0 << 0.0;
    QTest::newRow("nan is no number") << "nan" << 0 << 0.0;
    // Reading ends at the x. The C function strtod would take the word as hexadecimal and return
    // 8, and it would also accept inf and nan above.
    QTest::newRow("hex is decimal zero") << "0x1p3" << 0 << 0.0;
    // Too large for an int, so it is held at INT_MAX. As a double the twenty nines round to 1e20.
    QTest::newRow("int range clamped") << "99999999999999999999" << INT_MAX << 1e20;
    QTest::newRow("empty") << "" << 0 << 0.0;
}

void test_sdb_lines::numbers()
{
    QFETCH(QString, word);
    QFETCH(int, integer);
    QFETCH(double, real);
    QCOMPARE(sim_text::to_int(word.toStdString()), integer);
    QCOMPARE(sim_text::to_double(word.toStdString()), real);
}

// Blank, comma, tab, CR and LF all separate, and a run of them counts as one separator, so no
// empty words arise. A line of separators alone gives no words.
void test_sdb_lines::words_split_at_every_delimiter()
{
    const std::vector<std::string> w = sim_text::words(" SP,1.0\t\tsio2aq\r\n");
    QCOMPARE(w, (std::vector<std::string>{"SP", "1.0", "sio2aq"}));
    QVERIFY(sim_text::words(" ,\t\r\n").empty());
}

void test_sdb_lines::non_finite_words_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("non_finite");
    QTest::newRow("nan") << "nan" << true;
    QTest::newRow("signed nan, any case") << "-NaN" << true;
    QTest::newRow("inf") << "+inf" << true;
    QTest::newRow("infinity") << "Infinity" << true;
    QTest::newRow("beyond the range") << "1e400" << true;
    QTest::newRow("beyond the range, negative") << "-1.8E308" << true;
    // This is how %g prints DBL_MAX. It lies just below the limit and must be accepted, while
    // 1.8E308 in the row above lies beyond it.
    QTest::newRow("largest printed") << "1.79769e+308" << false;
    QTest::newRow("underflow is finite") << "1e-400" << false;
    // 309 nines are almost 1e309, above the largest double of about 1.8e308, though no exponent is
    // written. The 299 nines below stay within the range.
    QTest::newRow("309 digits") << QString(309, '9') << true;
    QTest::newRow("299 digits") << QString(299, '9') << false;
    QTest::newRow("plain") << "-3.5" << false;
    QTest::newRow("a word") << "SEGMENT" << false;
    QTest::newRow("short word") << "in" << false;
    QTest::newRow("empty") << "" << false;
}

void test_sdb_lines::non_finite_words()
{
    QFETCH(QString, word);
    QFETCH(bool, non_finite);
    QCOMPARE(sim_text::non_finite(word.toStdString()), non_finite);
}

namespace {

// What the C library prints for " %g".
std::string printf_g(double x)
{
    // The longest outcome, such as " -1.79769e+308", has 14 characters, so 64 leave ample room.
    char text[64];
    std::snprintf(text, sizeof text, " %g", x);
    return text;
}

// The string starts with a character of its own to show that append_g adds to what is there. If it
// replaced the text, cutting off the first character would spoil the number and the comparison
// would fail.
std::string appended_g(double x)
{
    std::string out = "x";
    sim_text::append_g(out, x);
    return out.substr(1);
}

} // namespace

void test_sdb_lines::numbers_print_as_printf_data()
{
    QTest::addColumn<double>("x");
    QTest::newRow("zero") << 0.0;
    // Compared as text, so the sign counts: printf gives -0, although the two zeros are equal as
    // numbers.
    QTest::newRow("negative zero") << -0.0;
    QTest::newRow("whole") << 42.0;
    QTest::newRow("fraction") << 0.1;
    QTest::newRow("six digits") << 123456.0;
    QTest::newRow("seven digits go to an exponent") << 1234567.0;
    // Six digits cannot hold the half, and rounding carries into a seventh place, so the result
    // changes form to 1e+06. The exponent has to be chosen after rounding.
    QTest::newRow("rounds up into an exponent") << 999999.5;
    // The dropped digit is exactly 5: 123456 is even and stays, giving 1.23456e+06. In the next
    // row 123457 is odd and goes up to 1.23458e+06.
    QTest::newRow("tie rounds to even, down") << 1234565.0;
    QTest::newRow("tie rounds to even, up") << 1234575.0;
    QTest::newRow("tie of a fraction") << 0.125;
    QTest::newRow("small, fixed") << 0.0001;
    QTest::newRow("small, exponent") << 0.00001;
    // The reverse carry: the value starts below 1e-4, where %g uses an exponent, but rounds up to
    // 0.0001, which is printed in fixed form.
    QTest::newRow("rounds up to fixed") << 9.9999995e-5;
    QTest::newRow("negative") << -2.5e-7;
    QTest::newRow("three-digit exponent") << 1e100;
    QTest::newRow("largest") << DBL_MAX;
    QTest::newRow("smallest normal") << DBL_MIN;
    QTest::newRow("smallest subnormal") << 4.9406564584124654e-324;
    QTest::newRow("nan") << std::nan("");
    QTest::newRow("negative nan") << -std::nan("");
    QTest::newRow("inf") << HUGE_VAL;
    QTest::newRow("negative inf") << -HUGE_VAL;
}

// The expected text comes from the C library at run time, so spellings that differ between
// platforms, such as that of a negative nan, follow the library in use.
void test_sdb_lines::numbers_print_as_printf()
{
    QFETCH(double, x);
    QCOMPARE(appended_g(x), printf_g(x));
}

void test_sdb_lines::numbers_print_as_printf_across_the_range()
{
    // The numbers are added to one string, each with its own leading blank. INT_MIN is included
    // because its absolute value does not fit an int.
    std::string whole;
    for (int n : {INT_MIN, -7, 0, 12, INT_MAX})
        sim_text::append_int(whole, n);
    QCOMPARE(whole, std::string(" -2147483648 -7 0 12 2147483647"));
    // Doubles of every exponent, and numbers of few digits near the rounding ties that
    // the data files are full of.
    std::mt19937_64 bits(20261228);
    // The generator has a fixed seed, so a failing value comes up again when the test is repeated
    // with the same standard library.
    std::uniform_int_distribution<int> digits(0, 9999999);
    std::uniform_int_distribution<int> exponent(-12, 12);
    for (int n = 0; n < 20000; ++n) {
        double x = 0.0;
        const std::uint64_t b = bits();
        // Copying 64 random bits spreads the values over the whole range of exponents, which a
        // uniform distribution of doubles would not do. Patterns that are inf or nan are passed
        // over, as the fixed rows cover them.
        std::memcpy(&x, &b, sizeof x);
        if (std::isfinite(x))
            QCOMPARE(appended_g(x), printf_g(x));
        const double near_tie = digits(bits) * std::pow(10.0, exponent(bits)) * 0.1;
        QCOMPARE(appended_g(near_tie), printf_g(near_tie));
        // Seven-digit whole numbers ending in 5 are exact ties at six digits.
        const double tie = digits(bits) / 10 * 10 + 5;
        QCOMPARE(appended_g(tie), printf_g(tie));
    }
}

void test_sdb_lines::line_ends_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("LF") << QByteArray("A 1\nB 2\n") << QStringList{"A 1", "B 2"};
    QTest::newRow("CR LF reads the same") << QByteArray("A 1\r\nB 2\r\n") << QStringList{"A 1", "B 2"};
    // A line counts only once its LF is read, so an END at the very end of a file without LF is
    // lost.
    QTest::newRow("last line without LF is not read") << QByteArray("A 1\nEND") << QStringList{"A 1"};
    QTest::newRow("empty lines kept") << QByteArray("\n\nA\n") << QStringList{"", "", "A"};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
}

void test_sdb_lines::line_ends()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, lines);
    quiet_sim q;
    std::istringstream file(body.toStdString());
    QStringList read;
    std::vector<std::string> w;
    // An empty line gives no words but is not the end, so the loop must test the return code and
    // not whether w is empty.
    while (q.sim.get_words(file, w) != tovubk::eof_code) {
        QStringList joined;
        for (const std::string &word : w)
            joined << QString::fromStdString(word);
        read << joined.join(' ');
    }
    QCOMPARE(read, lines);
}

void test_sdb_lines::long_lines_are_cut()
{
    // 2001 characters and a line feed make one line; a longer line is read to 2001
    // characters and the rest of it skipped, with one message however often it is read.
    const std::string exact(2001, 'x');
    // Past the first 2001 characters come "z TAIL", which are the 6 characters the message reports
    // as not read.
    const std::string longer = std::string(2001, 'y') + "z TAIL";
    quiet_sim q;
    std::istringstream file(exact + "\n" + longer + "\nNEXT\n" + std::string(4500, 'w') + "\n");
    std::string line;
    QCOMPARE(q.sim.get_a_line(file, line), 0);
    QCOMPARE(line.size(), std::size_t(2001));
    QVERIFY(!q.printed("too long"));
    QCOMPARE(q.sim.get_a_line(file, line), 0);
    QCOMPARE(line, std::string(2001, 'y'));
    QVERIFY(q.printed(" ##  file string too long :\n  >  [ yyy"));
    QVERIFY(q.printed("\t##  LINE 2 : ITS LAST 6 CHARACTERS ARE NOT READ.\n"));
    QCOMPARE(q.sim.get_a_line(file, line), 0);
    QCOMPARE(line, std::string("NEXT"));
    QCOMPARE(q.sim.get_a_line(file, line), 0);
    QCOMPARE(line, std::string(2001, 'w'));
    QCOMPARE(q.sim.get_a_line(file, line), int(tovubk::eof_code));

    const std::string once = q.out.str();
    // Each of the two long lines, the second and the fourth, prints three lines of text, which
    // makes 6.
    QCOMPARE(std::count(once.begin(), once.end(), '\n'), 6);
    tovubk::rewind(file);
    while (q.sim.get_a_line(file, line) != tovubk::eof_code) {
    }
    // The second pass meets both long lines again and must add nothing to the output.
    QCOMPARE(q.out.str(), once);
}

void test_sdb_lines::locate_keyword()
{
    quiet_sim q;
    std::istringstream file("\nX DATA_SOLID\nDATA_SOLIDS\n DATA_SOLID extra\nNAME a\n");
    // The keyword must be the first word and match as a whole: the line with X before it and
    // DATA_SOLIDS are passed over, while a leading blank and a word after it do no harm.
    QCOMPARE(q.sim.dbm_locate_keyword(file, "DATA_SOLID"), int(tovubk::found));
    std::string line;
    q.sim.get_a_line(file, line);
    QCOMPARE(line, std::string("NAME a")); // the line found was consumed
    // The search runs forward from the current position, so the section already passed is not
    // found again.
    QCOMPARE(q.sim.dbm_locate_keyword(file, "DATA_SOLID"), int(tovubk::eof_code));
    QVERIFY(q.printed("\t##  EOF, .sdb file; looking for section DATA_SOLID.\n"));
}

void test_sdb_lines::verify_name_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message");
    QTest::newRow("match after other lines") << "X\n\nNAME quartz extra\n" << 1 << "";
    QTest::newRow("other name") << "NAME quarz\n" << 0
                                << "\t##  Inconsistent NAME [ quarz ],\n\t    in data file for [ quartz ] from "
                                   "[ caller ].\n";
    QTest::newRow("case matters") << "NAME Quartz\n" << 0 << "Inconsistent NAME [ Quartz ]";
    // A SECTION line ends the search, so the matching NAME behind it, which belongs to that
    // section, is not accepted.
    QTest::newRow("SECTION first") << "SECTION x\nNAME quartz\n" << 0 << "\t##  NAME not in data file for quartz.";
    QTest::newRow("end of file") << "X\n" << 0 << "\t##  EOF, a data file on NAME quartz.\n";
}

void test_sdb_lines::verify_name()
{
    QFETCH(QString, body);
    QFETCH(int, result);
    QFETCH(QString, message);
    quiet_sim q;
    std::istringstream file(body.toStdString());
    QCOMPARE(q.sim.dbm_verify_name(file, "quartz", "caller"), result);
    // On failure the whole console text is shown, since the expected message alone would not tell
    // what was printed instead.
    QVERIFY2(q.printed(message.toStdString()), q.console().c_str());
}

TOVU_TEST_CORE_MAIN(test_sdb_lines)
#include "test_sdb_lines.moc"
