// PHREEQC reader: keyword blocks, markers, entries and option lines on the fixture
// tests/data/importers/mini_phreeqc.dat and inline variants of it, and on the public
// phreeqc.dat (made into the marker layout here), llnl.dat, wateq4f.dat and minteq.v4.dat.
#include "tovu_test.h"

#include "counting_prompt.h"
#include "importers/dbPHQC3_read.h"
#include "importer_fixture.h"

#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cctype>

namespace {

QString fixture() { return fixtureFile("mini_phreeqc.dat"); }

// Reads text with no reference database.
int readText(dbPHQC3_read &reader, const QString &text)
{
    reader.setSolutesDBPath(QString());
    return reader.fmPHQC3_text(text);
}

// The text up to the line that holds marker; with through, that line included.
QString cutAt(const QString &text, const QString &marker, bool through = false)
{
    // The search takes the first occurrence, and the cut falls at the marker itself, so a marker
    // should start its line; otherwise the start of that line stays in the text. A marker that
    // isn't found returns the text whole, and a row that expects a refusal then fails on its code.
    const qsizetype at = text.indexOf(marker);
    if (at < 0)
        return text;
    if (!through)
        return text.left(at);
    const qsizetype eol = text.indexOf(QLatin1Char('\n'), at);
    // With no newline after the marker, the marker's line is the last one and the whole text is
    // returned. Otherwise the newline is kept, which is why one caller chops one character to test
    // a last line without a line end.
    return text.left(eol < 0 ? text.size() : eol + 1);
}

// Basis and aqueous species share the list phqcAqueous, so its size alone can't tell how many came
// from which part of the species block.
int countType(const QList<phqc_species *> &list, int type)
{
    int n = 0;
    for (const phqc_species *s : list)
        n += s->type == type;
    return n;
}

// A small database around a species block; the markers stand where %1 and %2 are.
QString speciesSnippet(const QString &first, const QString &second)
{
    // The two-argument form of arg() fills both places in one pass, so text put in for %1 is not
    // searched for %2. An empty argument leaves a blank line. Without markers the block has four
    // entries in a row: H+, H2O, Hdg and OH-.
    return QStringLiteral("SOLUTION_MASTER_SPECIES\nH H+ -1 H 1.008\nO H2O 0 O 16\n# redox-uncoupled\n"
                          "SOLUTION_SPECIES\nH+ = H+\nH2O = H2O\n%1\nHdg = Hdg\n%2\nH2O = OH- + H+\n\t-log_k -14\n"
                          "PHASES\nGAS_BINARY_PARAMETERS\n")
        .arg(first, second);
}

// Entry counts of a file in the marker layout, by a plain walk over its lines: what
// the reader must find, taken from the file itself.
struct file_counts
{
    // Lines for E, for names with a parenthesis such as Fe(+3), and for names longer than two
    // letters do not count here, to match the list r.elements.
    int elements = 0;     // distinct element symbols of kept master lines
    int basis = 0;        // species entries before the gas marker ("e-" included)
    int gasSpecies = 0;
    int aqueous = 0;
    int aqueousHalf = 0;  // aqueous entries whose reaction holds the electron
    int solids = 0;
    int solidsHalf = 0;
    int gasPhases = 0;
    int gasPhasesHalf = 0;
};

// The electron has to stand as an item of its own, with at most digits and dots joined in front.
// "4e-" counts; "HSe-" does not, because letters come before the "e-". Text after the first # is
// cut off before the match.
bool holdsElectron(const QString &line)
{
    static const QRegularExpression item(QStringLiteral("(^|\\s)[0-9.]*e-(\\s|$)"));
    return item.match(line.section(QLatin1Char('#'), 0, 0)).hasMatch();
}

// A state machine that only moves forward: each keyword or end marker takes it to the next block,
// and the line that causes the move is not counted as an entry. It shares no code with the reader,
// so agreement between the two means something.
file_counts countFile(const QString &text)
{
    file_counts c;
    const QList<QString> lines = text.split(QLatin1Char('\n'));
    enum { before, master, between, species, phases, done } where = before;
    // Number of marker groups passed in the current block. In the species block 0 is basis, 1 is
    // gas and 2 or more is aqueous; in the phases block 0 is solid and anything higher is gas.
    int segment = 0;
    // A marker only sets this flag, and the next entry then moves the segment on. Two markers with
    // no entry between them, such as "# Gases..." followed by "# redox-uncoupled gases", thus
    // advance the segment by one and not by two.
    bool advance = false;
    QList<QString> symbols;
    QString phaseName;
    for (qsizetype i = 0; i < lines.size() && where != done; ++i) {
        const QString &l = lines.at(i);
        // An entry starts in the first column. Options and indented reaction lines are left out by
        // their leading blank, and so is a line that holds nothing but a carriage return.
        const bool entry = !l.isEmpty() && !l.at(0).isSpace() && !l.startsWith(QLatin1Char('#'));
        switch (where) {
        case before:
            if (l.contains(QLatin1String("SOLUTION_MASTER_SPECIES")))
                where = master;
            break;
        case master:
            if (l.contains(QLatin1String("redox-uncoupled"))) {
                where = between;
            } else if (entry) {
                const QString symbol = l.split(QRegularExpression(QStringLiteral("\\s+"))).first();
                // The symbol list doubles as the duplicate check: a second line for an element
                // such as Ca adds nothing, and the final count is the size of the list.
                if (!symbol.contains(QLatin1Char('(')) && symbol != QLatin1String("E") && symbol.size() <= 2
                    && !symbols.contains(symbol))
                    symbols.append(symbol);
            }
            break;
        case between:
            if (l.contains(QLatin1String("SOLUTION_SPECIES"))) {
                where = species;
                segment = 0;
            }
            break;
        case species:
            // Markers are tested before entries because a marker may stand without a comment sign
            // and would then look like an entry in the first column. The match is case-sensitive,
            // as in the reader.
            if (l.contains(QLatin1String("redox-uncoupled gases")) || l.contains(QLatin1String("aqueous species"))) {
                advance = true;
            } else if (l.contains(QLatin1String("PHASES"))) {
                where = phases;
                // Segments start again at 0 for the phases. A marker still pending from the
                // species block must not carry over, or the first mineral would count as a gas.
                segment = 0;
                advance = false;
            } else if (entry) {
                // The flag adds 0 or 1. It has to be applied before the entry is counted, since
                // the entry after a marker already belongs to the new segment.
                segment += advance;
                advance = false;
                if (segment == 0)
                    ++c.basis;
                else if (segment == 1)
                    ++c.gasSpecies;
                else {
                    // Half reactions are counted in both numbers, because their species is kept
                    // while their reaction is set aside. The plain reactions are therefore aqueous
                    // less aqueousHalf.
                    ++c.aqueous;
                    c.aqueousHalf += holdsElectron(l);
                }
            }
            break;
        case phases:
            if (l.contains(QLatin1String("Gases...")) || l.contains(QLatin1String("redox-uncoupled gases"))) {
                advance = true;
            } else if (l.contains(QLatin1String("GAS_BINARY_PARAMETERS"))) {
                where = done;
            } else if (entry) {
                segment += advance;
                advance = false;
                // The reaction is the next line that is not a comment.
                QString reaction;
                // Empty lines leave the reaction empty, so the search goes on past them. The outer
                // index does not move: the outer loop meets the reaction line again and, as it is
                // indented, does not take it for an entry.
                for (qsizetype k = i + 1; k < lines.size() && reaction.isEmpty(); ++k)
                    if (!lines.at(k).trimmed().startsWith(QLatin1Char('#')))
                        reaction = lines.at(k);
                (segment == 0 ? c.solids : c.gasPhases) += 1;
                (segment == 0 ? c.solidsHalf : c.gasPhasesHalf) += holdsElectron(reaction);
            }
            break;
        case done:
            break;
        }
    }
    c.elements = int(symbols.size());
    return c;
}

// phreeqc.dat in the marker layout: the minerals that follow the redox-uncoupled gas
// phases move above "# Gases...", so that every phase after that line is a gas.
QByteArray modifiedPhreeqcDat()
{
    // Returns an empty array both when the file does not open and when the expected blocks are not
    // found; the caller treats the two alike.
    QFile f(QStringLiteral(TOVU_SHARED_DATA_DIR "/phreeqc/phreeqc.dat"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> lines = f.readAll().split('\n');
    // Line indexes, with -1 for not found yet. They divide the file into four runs: before gases,
    // gases to minerals, minerals to binary, and binary to the end.
    qsizetype gases = -1, uncoupled = -1, minerals = -1, binary = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Each index is sought only once the one before it is known. That order matters because
        // the text "redox-uncoupled gases" also marks the gases of the species block, further up.
        // The cast to uchar is needed since std::isspace is undefined for negative char values.
        const QByteArray &l = lines.at(i);
        if (gases < 0 && l.contains("# Gases..."))
            gases = i;
        else if (gases >= 0 && uncoupled < 0 && l.contains("redox-uncoupled gases"))
            uncoupled = i;
        else if (uncoupled >= 0 && minerals < 0 && !l.isEmpty() && !std::isspace(uchar(l.at(0))) && !l.startsWith('#')
                 && !l.split(' ').first().trimmed().endsWith("(g)"))
            minerals = i;
        if (l.startsWith("GAS_BINARY_PARAMETERS"))
            binary = i;
    }
    // uncoupled needs no test of its own, because minerals is only set after it. A binary of -1 is
    // caught by the last comparison, as minerals is at least 0 by then.
    if (gases < 0 || minerals < 0 || binary < minerals)
        return {};
    QList<QByteArray> out = lines.mid(0, gases);
    out += lines.mid(minerals, binary - minerals);
    out += lines.mid(gases, minerals - gases);
    out += lines.mid(binary);
    return out.join('\n');
}

} // namespace

// Qt Test runs the private slots as test functions. A slot whose name ends in _data fills the
// table for the slot of the same name, which then runs once per row; column names there must match
// those in QFETCH. Each test makes its own reader, so no state passes from one to another.
class test_phreeqc_read : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void blocks_and_segments();
    void status_codes_data();
    void status_codes();
    void every_prefix_gives_a_code();
    void species_markers_data();
    void species_markers();
    void phases_markers_data();
    void phases_markers();
    void master_lines();
    void option_lines_data();
    void option_lines();
    void entry_lines_and_names();
    void half_reactions_data();
    void half_reactions();
    void token_access_is_bounded();
    void second_read_starts_afresh();
    void path_stream_and_text_agree();
    void wait_cursor_is_restored_once();
    void modified_phreeqc_dat();
    void stock_phreeqc_dat_is_refused();
    void damaged_lines_are_refused_data();
    void damaged_lines_are_refused();
    void unprepared_public_files_data();
    void unprepared_public_files();
};

void test_phreeqc_read::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    // The other tests are built on the fixture. When initTestCase fails, Qt Test does not run
    // them, so a missing file shows up as one failure here and not as many puzzling ones.
    QVERIFY(!fixture().isEmpty());
}

void test_phreeqc_read::blocks_and_segments()
{
    dbPHQC3_read r;
    QCOMPARE(readText(r, fixture()), dbPHQC3_read::read_ok);

    // 12 kept master lines (E, Alkalinity and the second Ca included), 9 elements.
    QCOMPARE(r.phqcElements.size(), 12);
    // The kept master lines and the elements made from them are separate lists. The order checked
    // here is that of first appearance, and the fixed indexes below rely on it: Ca is at 4.
    QList<QString> symbols;
    for (const one_element *e : r.elements)
        symbols.append(e->symbol);
    QCOMPARE(symbols, (QList<QString>{"H", "O", "Na", "Cl", "Ca", "C", "Fe", "S", "Se"}));
    QCOMPARE(byName(r.phqcElements, QStringLiteral("Ca"))->mol_wt, 40.08); // the first line wins
    QCOMPARE(r.elements.at(4)->molwt, 40.08);
    QCOMPARE(r.elements.at(4)->basis, QStringLiteral("Ca+2"));
    QCOMPARE(r.elements.at(4)->source, QStringLiteral("pqc_3_dat"));

    // Ten basis entries less e-, nine aqueous ones; one gas species and two gas phases.
    QCOMPARE(countType(r.phqcAqueous, basis), 9);
    QCOMPARE(countType(r.phqcAqueous, aqueous), 9);
    // The gas species and the gas phases end up in one list, the species first because their block
    // comes first in the file.
    QCOMPARE(r.phqcGases.size(), 3);
    QCOMPARE(r.phqcGases.at(0)->name, QStringLiteral("Hdg"));
    QCOMPARE(r.phqcGases.at(1)->name, QStringLiteral("CO2(g)"));
    QCOMPARE(r.phqcGases.at(2)->name, QStringLiteral("Hdg(g)"));
    // Hdg of the species block takes index 0 but has no entry in phqcRxnsGases, so the reaction at
    // index 1 belongs to the gas at index 2. The two lists must not be walked with one index.
    QCOMPARE(r.phqcRxnsGases.at(1)->id_species, 2); // its species' index in phqcGases

    // Half reactions are set aside (in reverse file order) and never transferred.
    QCOMPARE(r.phqcRxnsAqueous.size(), 7);
    QCOMPARE(r.phqcRxnsAqueousRedox.size(), 2);
    QCOMPARE(r.phqcRxnsAqueousRedox.at(0)->name, QStringLiteral("HS-"));
    QCOMPARE(r.phqcRxnsAqueousRedox.at(1)->name, QStringLiteral("Fe+3"));
    QCOMPARE(r.phqcRxnsSolids.size(), 2);
    QCOMPARE(r.phqcRxnsSolidsRedox.size(), 1);
    QCOMPARE(r.phqcRxnsGases.size(), 2);

    // Nine basis and nine aqueous species give 18 solutes: species formed in half reactions are
    // transferred although their reactions are not.
    QCOMPARE(r.solutes.size(), 18);
    QCOMPARE(r.gases.size(), 3);
    QCOMPARE(r.rxns_aqueous.size(), 7);
    QCOMPARE(r.rxns_solids.size(), 2);
    QCOMPARE(r.rxns_gases.size(), 2);
    // The minerals arrive as reactions in rxns_solids, and the half reactions that were set aside
    // do not turn up in rxns_redox. Both lists stay empty after a good read.
    QVERIFY(r.solids.isEmpty());
    QVERIFY(r.rxns_redox.isEmpty());
}

void test_phreeqc_read::status_codes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("where"); // the line a refusal names
    const QString f = fixture();
    QTest::newRow("complete") << f << 0 << QString();
    QTest::newRow("empty input") << QString() << 1001 << QStringLiteral("line 1");
    QTest::newRow("no master keyword") << QString(f).replace(QStringLiteral("SOLUTION_MASTER_SPECIES"),
                                                             QStringLiteral("MASTER"))
                                       << 1001 << QStringLiteral("line 90");
    QTest::newRow("ends in the master block")
        << cutAt(f, QStringLiteral("#   redox-uncoupled")) << 1101 << QStringLiteral("line 22");
    // The end marker as the last line ends the block; the species keyword is then missing.
    QTest::newRow("master end marker is the last line")
        << cutAt(f, QStringLiteral("#   redox-uncoupled"), true) << 1001 << QStringLiteral("line 23");
    // SOLUTION_MASTER_SPECIES does not contain the text SOLUTION_SPECIES, so this replacement
    // leaves the master block as it was and the read gets past it.
    QTest::newRow("no species keyword") << QString(f).replace(QStringLiteral("SOLUTION_SPECIES"),
                                                              QStringLiteral("SPECIES"))
                                        << 1001 << QStringLiteral("line 90");
    QTest::newRow("ends after the first species line")
        << cutAt(f, QStringLiteral("H+ = H+"), true) << 1201 << QStringLiteral("line 27");
    QTest::newRow("ends in the species block")
        << cutAt(f, QStringLiteral("PHASES")) << 1201 << QStringLiteral("line 68");
    QTest::newRow("ends in the phases block")
        << cutAt(f, QStringLiteral("GAS_BINARY_PARAMETERS")) << 1301 << QStringLiteral("line 88");
    // GAS_BINARY_PARAMETERS closes the read, so nothing has to follow it. The next row takes away
    // its newline too.
    QTest::newRow("phases end marker is the last line")
        << cutAt(f, QStringLiteral("GAS_BINARY_PARAMETERS"), true) << 0 << QString();
    QTest::newRow("phases end marker without line end")
        << cutAt(f, QStringLiteral("GAS_BINARY_PARAMETERS"), true).chopped(1) << 0 << QString();
}

void test_phreeqc_read::status_codes()
{
    QFETCH(QString, text);
    QFETCH(int, code);
    QFETCH(QString, where);
    dbPHQC3_read r;
    QCOMPARE(readText(r, text), code);
    QVERIFY2(code == 0 ? r.failure().isEmpty() : r.failure().startsWith(where + QStringLiteral(": ")),
             qPrintable(r.failure()));
    // A failed read transfers nothing.
    if (code != 0) {
        QVERIFY(r.solutes.isEmpty());
        QVERIFY(r.elements.isEmpty());
        QVERIFY(r.rxns_aqueous.isEmpty());
    }
}

void test_phreeqc_read::every_prefix_gives_a_code()
{
    const QList<QString> lines = fixture().split(QLatin1Char('\n'));
    // This indexOf works on a list and wants a line equal to the keyword, not one that merely
    // contains it.
    const qsizetype binary = lines.indexOf(QStringLiteral("GAS_BINARY_PARAMETERS"));
    QVERIFY(binary > 0);
    // Both ends are included: n = 0 gives empty input, and n = lines.size() gives the whole
    // fixture.
    for (qsizetype n = 0; n <= lines.size(); ++n) {
        dbPHQC3_read r;
        const int code = readText(r, lines.mid(0, n).join(QLatin1Char('\n')));
        QVERIFY2(code == 0 || code == 1001 || code == 1101 || code == 1201 || code == 1301,
                 qPrintable(QString::number(n)));
        // The first n lines hold the line at index binary only if n is greater than binary. With
        // the marker at index 88, 88 lines still lack it and must be refused, while 89 lines have
        // it and must read.
        QVERIFY2((code == 0) == (n > binary), qPrintable(QString::number(n)));
    }
}

void test_phreeqc_read::species_markers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("basisSpecies");
    QTest::addColumn<int>("gasSpecies");
    QTest::addColumn<int>("aqueousSpecies");
    QTest::newRow("comment markers") << speciesSnippet("# redox-uncoupled gases", "# aqueous species") << 2 << 1 << 1;
    QTest::newRow("markers without comment sign") << speciesSnippet("redox-uncoupled gases", "aqueous species") << 2 << 1 << 1;
    // Markers are matched by case. "# Aqueous species" is passed over as a comment, so OH- stays
    // in the gas segment with Hdg, which gives two gases and no aqueous species.
    QTest::newRow("aqueous marker in capitals") << speciesSnippet("# redox-uncoupled gases", "# Aqueous species") << 2 << 2 << 0;
    QTest::newRow("no aqueous marker") << speciesSnippet("# redox-uncoupled gases", "") << 2 << 2 << 0;
    // Both markers come before Hdg and move the reader on by one segment only. Hdg is a gas as
    // expected, but OH- after it is a gas too.
    QTest::newRow("adjacent markers advance once")
        << speciesSnippet("# redox-uncoupled gases\n# aqueous species", "") << 2 << 2 << 0;
    // With no marker the four entries are basis species, the gas Hdg and the reaction for OH-
    // among them. The read still succeeds.
    QTest::newRow("no markers") << speciesSnippet("", "") << 4 << 0 << 0;
}

void test_phreeqc_read::species_markers()
{
    QFETCH(QString, text);
    QFETCH(int, basisSpecies);
    QFETCH(int, gasSpecies);
    QFETCH(int, aqueousSpecies);
    dbPHQC3_read r;
    QCOMPARE(readText(r, text), 0);
    QCOMPARE(countType(r.phqcAqueous, basis), basisSpecies);
    // The snippet has an empty PHASES block, so the gases counted here can only come from the
    // species block.
    QCOMPARE(r.phqcGases.size(), gasSpecies);
    QCOMPARE(countType(r.phqcAqueous, aqueous), aqueousSpecies);
}

void test_phreeqc_read::phases_markers_data()
{
    QTest::addColumn<QString>("markers");
    QTest::addColumn<int>("solids");
    QTest::addColumn<int>("gases");
    // pitzer.dat has no "# Gases..." line: its redox-uncoupled marker opens the gases.
    QTest::newRow("both markers") << "# Gases...\n# redox-uncoupled gases" << 1 << 2;
    QTest::newRow("only the uncoupled marker") << "# redox-uncoupled gases" << 1 << 2;
    // Without a marker the phases stay solids, CO2(g) and CH4(g) included: the ending "(g)" alone
    // does not make a phase a gas.
    QTest::newRow("no marker") << "" << 3 << 0;
}

void test_phreeqc_read::phases_markers()
{
    QFETCH(QString, markers);
    QFETCH(int, solids);
    QFETCH(int, gases);
    // None of the three reactions holds the electron. A half reaction would be set aside in
    // another list, and the counts would then no longer follow the markers alone.
    const QString text = QStringLiteral("SOLUTION_MASTER_SPECIES\nC CO3-2 2 HCO3 12.0111\nredox-uncoupled\n"
                                        "SOLUTION_SPECIES\nCO3-2 = CO3-2\nPHASES\nCalcite\n\tCaCO3 = CO3-2 + Ca+2\n"
                                        "%1\nCO2(g)\n\tCO2 = CO2\nCH4(g)\n\tCH4 = CH4\nGAS_BINARY_PARAMETERS\n")
                             .arg(markers);
    dbPHQC3_read r;
    QCOMPARE(readText(r, text), 0);
    QCOMPARE(r.phqcRxnsSolids.size(), solids);
    QCOMPARE(r.phqcRxnsGases.size(), gases);
}

void test_phreeqc_read::master_lines()
{
    // Short lines read what they have; blank, indented and comment lines are skipped.
    const QString text = QStringLiteral("SOLUTION_MASTER_SPECIES\n#\nH   H+  -1  H  1.008\nFe(+3) Fe+3 -2 Fe\n"
                                        "E   e-  1   0  0\nXy\nZz  Zz+2\n   \n\t# indented comment\n"
                                        "Alkalinity CO3-2 1 Ca0.5(CO3)0.5 50.05\nredox-uncoupled\n"
                                        "SOLUTION_SPECIES\nH+ = H+\nPHASES\nGAS_BINARY_PARAMETERS\n");
    dbPHQC3_read r;
    QCOMPARE(readText(r, text), 0);
    QList<QString> names;
    for (const phqc_element *e : r.phqcElements)
        names.append(e->name);
    // Fe(+3) is dropped for its parenthesis, while Xy is kept although it has nothing but a name.
    // E stays in this list and is left out later, when the elements are made.
    QCOMPARE(names, (QList<QString>{"H", "E", "Xy", "Zz", "Alkalinity"}));
    QCOMPARE(r.phqcElements.at(1)->mol_wt, 0.0);
    QCOMPARE(r.phqcElements.at(2)->master_species, QString());
    QCOMPARE(r.phqcElements.at(3)->master_species, QStringLiteral("Zz+2"));
    QCOMPARE(r.phqcElements.at(4)->mol_wt, 50.05);
    // Ids count kept lines, not lines read: the dropped Fe(+3) line uses up no id, so the fifth
    // kept name has id 4.
    QCOMPARE(r.phqcElements.at(4)->id, 4);
    // Neither E nor a name longer than two letters becomes an element.
    QCOMPARE(r.elements.size(), 3);
}

void test_phreeqc_read::option_lines_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QList<double>>("values");
    using L = QList<double>;
    QTest::newRow("list") << "\t-gamma 5.0 0.2" << "gamma" << L{5.0, 0.2};
    QTest::newRow("no value") << "\t-gamma" << "gamma" << L{};
    // The value is stored as it stands, -2.0, with no conversion from kcal. The unit word neither
    // becomes a value nor spoils the one before it.
    QTest::newRow("unit word after one value") << "\tdelta_h -2.0 kcal" << "delta_h" << L{-2.0};
    QTest::newRow("unit word ends a list") << "\t-Vm 36.9 cm3/mol" << "Vm" << L{36.9};
    // A semicolon separates options on one line. This row and the next read the same line and
    // check that neither option takes the other's numbers.
    QTest::newRow("options sharing a line: first") << "\t-log_k -14; -delta_h 56.4" << "log_k" << L{-14.0};
    QTest::newRow("options sharing a line: second") << "\t-log_k -14; -delta_h 56.4" << "delta_h" << L{56.4};
    // Keywords are found inside longer words, so "-llnl_gamma" fills gamma, and in the next row
    // "-analytical_expression" fills analytic.
    QTest::newRow("keyword inside a longer one") << "\t-llnl_gamma 4.0" << "gamma" << L{4.0};
    QTest::newRow("analytical expression") << "\t-analytical_expression 1 2e-3 -3" << "analytic" << L{1.0, 2e-3, -3.0};
    QTest::newRow("comment after the values") << "\t-log_k 1.5 # was 2" << "log_k" << L{1.5};
    QTest::newRow("later line wins") << "\t-log_k 1\n\t-log_k 2" << "log_k" << L{2.0};
    // The lower-case keyword is not found in "DELTA_H", so the line is passed over and delta_h
    // keeps its starting value of 0.
    QTest::newRow("keyword in capitals is unparsed") << "\tDELTA_H 14.0" << "delta_h" << L{0.0};
    QTest::newRow("dw and viscosity") << "\t-dw 1e-9 2; -viscosity 0.1" << "viscosity" << L{0.1};
}

void test_phreeqc_read::option_lines()
{
    QFETCH(QString, option);
    QFETCH(QString, field);
    QFETCH(QList<double>, values);
    const QString text = QStringLiteral("SOLUTION_MASTER_SPECIES\nH H+ -1 H 1.008\nO H2O 0 O 16\nredox-uncoupled\n"
                                        "SOLUTION_SPECIES\nH+ = H+\nH2O = H2O\nredox-uncoupled gases\nHdg = Hdg\n"
                                        "aqueous species\nH2O = OH- + H+\n%1\nPHASES\nGAS_BINARY_PARAMETERS\n")
                             .arg(option);
    dbPHQC3_read r;
    QCOMPARE(readText(r, text), 0);
    // The options follow the entry for OH-, and one entry feeds two records: gamma, Vm and
    // viscosity go to the species, while log_k, analytic and delta_h go to its reaction. Both are
    // looked up by name because H+ and H2O come before OH-.
    const phqc_species *s = byName(r.phqcAqueous, QStringLiteral("OH-"));
    const phqc_reactions *x = byName(r.phqcRxnsAqueous, QStringLiteral("OH-"));
    QVERIFY(s && x);
    QList<double> got;
    if (field == QLatin1String("gamma"))
        got = s->gamma;
    else if (field == QLatin1String("Vm"))
        got = s->Vm;
    else if (field == QLatin1String("viscosity"))
        got = s->viscosity;
    else if (field == QLatin1String("log_k"))
        got = x->log_k;
    else if (field == QLatin1String("analytic"))
        got = x->analytic;
    else if (field == QLatin1String("delta_h"))
        got = {x->delta_h};
    QCOMPARE(got, values);
}

void test_phreeqc_read::entry_lines_and_names()
{
    dbPHQC3_read r;
    QString text = fixture();
    // The newlines on both sides limit the change to a line that is just "H+ = H+". The tab and
    // the double blank show whether the reader rewrites the spacing.
    text.replace(QStringLiteral("\nH+ = H+\n"), QStringLiteral("\nH+\t=  H+\n"));
    QCOMPARE(readText(r, text), 0);

    // The first entry of a block keeps its line as read; later ones are normalised.
    QCOMPARE(r.phqcAqueous.at(0)->expression, QStringLiteral("H+\t=  H+"));
    // The blanks are part of the expected value: a normalised entry ends with one blank, and a
    // phase's reaction also starts with one.
    QCOMPARE(byName(r.phqcAqueous, QStringLiteral("Na+"))->expression, QStringLiteral("Na+ = Na+ "));
    QCOMPARE(byName(r.phqcRxnsSolids, QStringLiteral("Calcite"))->expression, QStringLiteral(" CaCO3 = CO3-2 + Ca+2 "));

    // The species a reaction forms names it, also where the electron stands beside it.
    QVERIFY(byName(r.phqcAqueous, QStringLiteral("CaOH+")));
    QVERIFY(byName(r.phqcAqueous, QStringLiteral("Fe+3")));
    // The charge is written differently after the transfer: Fe+3 in the species list is Fe+++
    // among the solutes. A search has to use the form that belongs to its list.
    QVERIFY(byName(r.solutes, QStringLiteral("Fe+++")));
    QVERIFY(!byName(r.phqcAqueous, QStringLiteral("e-")));

    // Ids are not renumbered when e- leaves: the species after it run one ahead.
    const qsizetype h2o = r.phqcAqueous.indexOf(byName(r.phqcAqueous, QStringLiteral("H2O")));
    QCOMPARE(h2o, 1);
    // In the file e- stands between H+ and H2O and took id 1. Once it is removed, H2O sits at
    // index 1 but keeps id 2.
    QCOMPARE(r.phqcAqueous.at(h2o)->id, 2);
    const phqc_reactions *oh = byName(r.phqcRxnsAqueous, QStringLiteral("OH-"));
    QCOMPARE(oh->id, 0);
    // For aqueous reactions id_species is the species' id and not its place in phqcAqueous; the
    // two differ after e- is gone. The reaction's own id counts reactions and starts at 0.
    QCOMPARE(byName(r.phqcAqueous, QStringLiteral("OH-"))->id, oh->id_species);

    // A gas of the species block keeps the line's first item.
    QCOMPARE(r.phqcGases.at(0)->name_expr, QStringLiteral("Hdg"));
}

void test_phreeqc_read::half_reactions_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("half");
    QTest::newRow("electron") << "Fe+2 = Fe+3 + e-" << true;
    QTest::newRow("with a coefficient") << "SO4-2 + 9 H+ + 8 e- = HS- + 4 H2O" << true;
    QTest::newRow("coefficient joined") << "O2 + 4e- + 4 H+ = 2 H2O" << true;
    QTest::newRow("electron alone") << "e-" << true;
    // A plain search for "e-" would take the selenium species for an electron and set an ordinary
    // acid reaction aside as a half reaction.
    QTest::newRow("inside a name (llnl.dat)") << "HSe- = Se-2 + H+" << false;
    QTest::newRow("inside a name, at the end") << " Se-2 + H+ = HSe- " << false;
    QTest::newRow("in a comment") << "H2O = OH- + H+ # not e-" << false;
}

void test_phreeqc_read::half_reactions()
{
    QFETCH(QString, line);
    QFETCH(bool, half);
    QCOMPARE(dbPHQC3_read::is_half_reaction(line), half);
}

void test_phreeqc_read::token_access_is_bounded()
{
    // A comment right after each keyword, a phase without a reaction line, a phase name
    // that ends the input's phases, and lines of one token.
    const QString text = QStringLiteral("SOLUTION_MASTER_SPECIES\nH\nredox-uncoupled\n"
                                        "SOLUTION_SPECIES\n# first line is a comment\nH+ = H+\n\t-gamma\nX\n"
                                        "PHASES\n\nLonely\nCalcite\n\tCaCO3 = CO3-2 + Ca+2\n\t-log_k\nLast\n"
                                        "GAS_BINARY_PARAMETERS\n");
    dbPHQC3_read r;
    QCOMPARE(readText(r, text), 0);
    // A reaction line needs more than one token to give a species. X is dropped, and the read goes
    // on.
    QCOMPARE(r.phqcAqueous.size(), 1); // X alone has one token
    QCOMPARE(r.phqcAqueous.first()->name, QStringLiteral("H+"));
    // Lonely and Last have no reaction line: what follows each is another first-column line. They
    // are dropped and do not borrow the reaction of the phase after them.
    QCOMPARE(r.phqcRxnsSolids.size(), 1);
    QCOMPARE(r.phqcRxnsSolids.first()->name, QStringLiteral("Calcite"));
    QVERIFY(r.phqcRxnsSolids.first()->log_k.isEmpty());
}

void test_phreeqc_read::second_read_starts_afresh()
{
    dbPHQC3_read r;
    QCOMPARE(readText(r, fixture()), 0);
    // The same object reads twice. If the first read's lists were kept, there would be 24 master
    // lines, 36 solutes and 14 aqueous reactions, and the ids would not start at 0 again.
    QCOMPARE(readText(r, fixture()), 0);
    QCOMPARE(r.phqcElements.size(), 12);
    QCOMPARE(r.phqcElements.first()->id, 0);
    QCOMPARE(r.solutes.size(), 18);
    QCOMPARE(r.rxns_aqueous.size(), 7);
    QCOMPARE(r.phqcRxnsAqueous.first()->id, 0);
}

void test_phreeqc_read::path_stream_and_text_agree()
{
    counting_prompt prompt;
    dbPHQC3_read fromPath;
    // The reader gets the address of the prompt, so the prompt is declared first; locals are
    // destroyed in reverse order, and it outlives the reader.
    fromPath.setPrompt(&prompt);
    fromPath.setSolutesDBPath(QString());
    QCOMPARE(fromPath.fmPHQC3(QStringLiteral(TOVU_TEST_DATA_DIR "/importers/mini_phreeqc.dat")), 0);
    QCOMPARE(prompt.notices, (QList<QString>{"Be sure to select modified phreeqc.dat."}));

    dbPHQC3_read fromText;
    QCOMPARE(readText(fromText, fixture()), 0);
    // The sizes are compared first, so the loop below can use one index for both lists without
    // running past the end of either.
    QCOMPARE(fromPath.solutes.size(), fromText.solutes.size());
    for (qsizetype i = 0; i < fromText.solutes.size(); ++i) {
        QCOMPARE(fromPath.solutes.at(i)->name, fromText.solutes.at(i)->name);
        QCOMPARE(fromPath.solutes.at(i)->phqc_expression, fromText.solutes.at(i)->phqc_expression);
    }

    counting_prompt missingPrompt;
    dbPHQC3_read missing;
    missing.setPrompt(&missingPrompt);
    // A file that can't be opened gives the same code as one without the master keyword, so the
    // code alone does not tell the two apart.
    QCOMPARE(missing.fmPHQC3(QStringLiteral(TOVU_TEST_DATA_DIR "/importers/no such file.dat")), 1001);
    QCOMPARE(missingPrompt.shown, 0); // no wait cursor for a file that does not open
}

void test_phreeqc_read::wait_cursor_is_restored_once()
{
    const QString f = fixture();
    // The three texts leave the read in different ways: success, an end inside the species block,
    // and empty input. The cursor has to be restored on each of them.
    for (const QString &text : {f, cutAt(f, QStringLiteral("PHASES")), QString()}) {
        counting_prompt prompt;
        dbPHQC3_read r;
        r.setPrompt(&prompt);
        readText(r, text);
        QCOMPARE(prompt.shown, 1);
        QCOMPARE(prompt.deepest, 1);
        QCOMPARE(prompt.depth, 0);
    }
}

void test_phreeqc_read::modified_phreeqc_dat()
{
    const QByteArray bytes = modifiedPhreeqcDat();
    TOVU_REQUIRE_DATA(TOVU_HAVE_PHREEQC_FILES, !bytes.isEmpty(),
                      "phreeqc.dat not found in the shared data folder, or not with its gas and mineral blocks");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("phreeqc-modified.dat"));
    {
        // The inner scope closes the file before the reader opens it. Without that, bytes could
        // still be in the write buffer and the reader would see a cut file.
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    const file_counts c = countFile(QString::fromUtf8(bytes));
    // A fixed number checks the walk itself. If the walk went wrong, the comparisons below would
    // be measured against a wrong count.
    QCOMPARE(c.elements, 25);

    counting_prompt prompt;
    dbPHQC3_read r;
    r.setPrompt(&prompt);
    r.setSolutesDBPath(QString());
    QCOMPARE(r.fmPHQC3(path), 0);
    QCOMPARE(r.elements.size(), 25);
    // The walk counts e- as a basis entry and the reader drops it, hence the 1 taken off. Aqueous
    // species of half reactions are included here, and are taken off only in the reaction counts.
    QCOMPARE(r.phqcAqueous.size(), c.basis - 1 + c.aqueous);
    QCOMPARE(r.solutes.size(), c.basis - 1 + c.aqueous);
    QCOMPARE(r.gases.size(), c.gasSpecies + c.gasPhases);
    QCOMPARE(r.rxns_aqueous.size(), c.aqueous - c.aqueousHalf);
    QCOMPARE(r.rxns_solids.size(), c.solids - c.solidsHalf);
    QCOMPARE(r.rxns_gases.size(), c.gasPhases - c.gasPhasesHalf);
    QCOMPARE(r.phqcRxnsAqueousRedox.size(), c.aqueousHalf);
    // Makes sure the file does contain half reactions; with none, the subtractions above would
    // prove nothing.
    QVERIFY(c.aqueousHalf > 0);

    // Weights from the file's own element weights.
    QCOMPARE(byName(r.solutes, QStringLiteral("CO3--"))->molwt, 60.0111);
    // Taken apart, the formula gives 55.847 + 2 × (16 + 1.008) = 89.863, so the factor behind the
    // parenthesis must apply to both O and H. CO3-- above is 12.0111 + 3 × 16 = 60.0111.
    QVERIFY(qFuzzyCompare(byName(r.solutes, QStringLiteral("Fe(OH)2+"))->molwt, 89.863));
    QVERIFY(qFuzzyCompare(byName(r.gases, QStringLiteral("H2(g)"))->molwt, 2.016));
    // Species formed beside the electron are kept.
    QVERIFY(byName(r.solutes, QStringLiteral("O2")));
    QVERIFY(byName(r.solutes, QStringLiteral("Fe+++")));
    // The minerals moved above "# Gases..." are solids, and no gas lacks its weight.
    QVERIFY(!byName(r.gases, QStringLiteral("Melanterite")));
    QVERIFY(byName(r.rxns_solids, QStringLiteral("Melanterite")));
}

void test_phreeqc_read::stock_phreeqc_dat_is_refused()
{
    const QString path = QStringLiteral(TOVU_SHARED_DATA_DIR "/phreeqc/phreeqc.dat");
    TOVU_REQUIRE_DATA(TOVU_HAVE_PHREEQC_FILES, QFile::exists(path), "phreeqc.dat not found in the shared data folder");
    // The first phase after the last gas marker that is no gas, found by a plain walk.
    const QList<QString> lines = readFile(path).split(QLatin1Char('\n'));
    qsizetype marker = -1, mineral = -1;
    for (qsizetype i = 0; i < lines.size() && mineral < 0; ++i) {
        const QString &l = lines.at(i);
        // The uncoupled marker counts only after "# Gases..." was seen, as the same text stands in
        // the species block. Later markers replace earlier ones, so this ends as the nearest
        // marker above the mineral, the one the message must quote.
        if (l.contains(QLatin1String("# Gases...")) || (marker >= 0 && l.contains(QLatin1String("redox-uncoupled gases"))))
            marker = i;
        else if (marker >= 0 && !l.isEmpty() && !l.at(0).isSpace() && !l.startsWith(QLatin1Char('#'))
                 && !l.split(QLatin1Char(' ')).first().contains(QLatin1String("(g)")))
            mineral = i;
    }
    QVERIFY(mineral > marker && marker > 0);
    const QString name = lines.at(mineral).split(QLatin1Char(' ')).first().trimmed();
    QCOMPARE(name, QStringLiteral("Melanterite"));

    counting_prompt prompt;
    dbPHQC3_read r;
    r.setPrompt(&prompt);
    r.setSolutesDBPath(QString());
    QCOMPARE(r.fmPHQC3(path), dbPHQC3_read::read_phase_not_gas);
    const QString failure = r.failure();
    // Indexes here start at 0 and the message counts lines from 1, hence the + 1 on both. The name
    // and the marker go in with one arg() call, so neither is searched for the place that is still
    // open.
    QVERIFY2(failure.startsWith(QStringLiteral("line %1: phase [ %2 ] stands after the gas marker \"%3\" (line %4)")
                                    .arg(mineral + 1)
                                    .arg(name, lines.at(marker).trimmed())
                                    .arg(marker + 1)),
             qPrintable(failure));
    // It says which marker lines the reader needs, and where.
    for (const char *needed : {"\"# Gases...\"", "\"# redox-uncoupled gases\"", "\"GAS_BINARY_PARAMETERS\"",
                               "move the minerals that follow the gases above"})
        QVERIFY2(failure.contains(QLatin1String(needed)), needed);
    // Gases and solids read before the offending phase are not handed over either: a refusal is
    // all or nothing for the transferred lists.
    QVERIFY(r.solutes.isEmpty() && r.gases.isEmpty() && r.rxns_solids.isEmpty());
    QCOMPARE(dbPHQC3_read::reason(r.read_phase_not_gas), QStringLiteral("a phase after the gas marker lines of PHASES is no gas"));
    QCOMPARE(prompt.depth, 0);
}

void test_phreeqc_read::damaged_lines_are_refused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("failure");
    const QString f = fixture();
    // One character past the limit, and exactly at it. The messages below spell out 4097 and 4
    // 096, so a change of text_limit needs new texts there.
    const QString tooLong(dbPHQC3_read::text_limit + 1, QLatin1Char('N'));
    const QString longest(dbPHQC3_read::text_limit, QLatin1Char('N'));
    // A NUL on every line dropped log K rows; on one line it now refuses the file.
    QTest::newRow("NUL in a log K line")
        << QString(f).replace(QStringLiteral("log_k 10.329"), QStringLiteral("log_k 10") + QChar(0) + QStringLiteral(".329"))
        << 1401 << QStringLiteral("line 51: the line holds a NUL byte; the file is damaged");
    // The check for NUL covers comments too, unlike the length limit: the last row of this table
    // has a comment of more than 4097 characters and still reads.
    QTest::newRow("NUL in a comment")
        << QString(f).replace(QStringLiteral("# H2"), QStringLiteral("# H") + QChar(0)) << 1401
        << QStringLiteral("line 43: the line holds a NUL byte; the file is damaged");
    QTest::newRow("species name over the limit")
        << QString(f).replace(QStringLiteral("= NaCl\n"), QStringLiteral("= ") + tooLong + QStringLiteral("\n")) << 1401
        << QStringLiteral("line 55: a name or formula of 4097 characters, longer than the 4 096 a database may hold");
    QTest::newRow("phase name over the limit")
        << QString(f).replace(QStringLiteral("Gypsum\n"), tooLong + QStringLiteral("\n")) << 1401
        << QStringLiteral("line 74: a name or formula of 4097 characters, longer than the 4 096 a database may hold");
    QTest::newRow("a name at the limit") << QString(f).replace(QStringLiteral("Gypsum\n"), longest + QStringLiteral("\n"))
                                         << 0 << QString();
    QTest::newRow("a long comment") << QString(f).replace(QStringLiteral("# H2"), QStringLiteral("# ") + tooLong) << 0
                                    << QString();
}

void test_phreeqc_read::damaged_lines_are_refused()
{
    QFETCH(QString, text);
    QFETCH(int, code);
    QFETCH(QString, failure);
    dbPHQC3_read r;
    QCOMPARE(readText(r, text), code);
    // The whole message is compared, line and wording included. For the rows that read, it has to
    // be empty.
    QCOMPARE(r.failure(), failure);
    if (code != 0)
        QVERIFY(r.solutes.isEmpty() && r.rxns_aqueous.isEmpty());
}

void test_phreeqc_read::unprepared_public_files_data()
{
    QTest::addColumn<QString>("file");
    // None of them has the "redox-uncoupled" line that ends the master species.
    QTest::newRow("llnl.dat") << "llnl.dat";
    QTest::newRow("wateq4f.dat") << "wateq4f.dat";
    QTest::newRow("minteq.v4.dat") << "minteq.v4.dat";
}

void test_phreeqc_read::unprepared_public_files()
{
    QFETCH(QString, file);
    const QString path = QStringLiteral(TOVU_SHARED_DATA_DIR "/phreeqc/") + file;
    TOVU_REQUIRE_DATA(TOVU_HAVE_PHREEQC_FILES, QFile::exists(path), "public PHREEQC file not found");
    counting_prompt prompt;
    dbPHQC3_read r;
    r.setPrompt(&prompt);
    r.setSolutesDBPath(QString());
    QCOMPARE(r.fmPHQC3(path), 1101);
    // The read did get into the master block before it ran out of input. A refused read can leave
    // the phqc lists partly filled; it is the transferred lists, such as solutes, that stay empty.
    QVERIFY(r.phqcElements.size() > 20);
    QVERIFY(r.solutes.isEmpty());
    QCOMPARE(prompt.depth, 0);
}

// A class with Q_OBJECT that is defined in a .cpp file needs its generated .moc included after the
// definition, or the program does not link.
TOVU_TEST_CORE_MAIN(test_phreeqc_read)
#include "test_phreeqc_read.moc"
