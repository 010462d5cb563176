// Reads every species name and reaction of the public EQ3/6 file cmp.d0 through the reaction
// parser, the half-reaction analysis and the organic classifier. Only the parser's own errors may
// come out; the counts per class are printed for review.

#include "tovu_test.h"

#include "thermodb/Eq36OrganicClassifier.h"
#include "thermodb/Eq36RxnParser.h"

#include <QFile>
#include <QMap>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// readData0 fills this by position, so the order of the three fields has to match the append
// there.
struct Data0Reaction {
    QString species;      // the species the block describes
    std::string line;     // "a A + b B = c C + ..." from the block's coefficients
    QString firstSpecies; // the first species listed, the one formed
};

// The lists are not parallel: a block adds its name at its first line, but adds a reaction only
// when a reaction heading follows, so an index into one says nothing about the other.
struct Data0Content {
    QStringList names;
    QList<Data0Reaction> reactions;
};

const QStringList kSpeciesSections = {"basis species", "auxiliary basis species", "aqueous species", "solids",
                                      "liquids", "gases"};

// Just enough of the data0 layout for this test: block names and reaction coefficient lines.
Data0Content readData0(const QString &path)
{
    // A file that cannot be opened gives empty content, not an error; initTestCase turns that into
    // a failure.
    Data0Content out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    const QList<QByteArray> lines = file.readAll().split('\n');
    bool inSpecies = false;
    QString current;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = QString::fromLatin1(lines[i]).trimmed();
        if (line == "solid solutions" || line == "references") {
            inSpecies = false;
        } else if (kSpeciesSections.contains(line)) {
            inSpecies = true;
        } else if (inSpecies && i > 0 && lines[i - 1].startsWith("+----") && !line.isEmpty()) {
            // The name is the first word directly under a "+----" rule. Headings are tested
            // earlier in the chain, so one that stands under a rule switches the section and is
            // not taken for a species.
            current = line.split(' ', Qt::SkipEmptyParts).first();
            out.names << current;
        } else if (inSpecies
                   && (line.endsWith("species in aqueous dissociation reaction:")
                       || line.endsWith("species in reaction:"))) {
            QStringList left, right;
            QString first;
            // The leading ++i steps over the heading, whose own words would otherwise be read as
            // pairs. The index is shared with the outer loop, which then passes the '*' line that
            // ends the block.
            for (++i; i < lines.size() && !lines[i].startsWith('*'); ++i) {
                const QStringList tokens = QString::fromLatin1(lines[i]).split(' ', Qt::SkipEmptyParts);
                // Tokens alternate between coefficient and species; the bound t + 1 drops a last
                // token that has no partner.
                for (qsizetype t = 0; t + 1 < tokens.size(); t += 2) {
                    if (first.isEmpty())
                        first = tokens[t + 1];
                    // The sign picks the side and is then cut off: "-1.0 HS- -2.0 O2(aq) 1.0 H+
                    // 1.0 SO4--" becomes "1.0 HS- + 2.0 O2(aq) = 1.0 H+ + 1.0 SO4--".
                    const bool onLeft = tokens[t].startsWith('-');
                    const QString coef = onLeft ? tokens[t].mid(1) : tokens[t];
                    (onLeft ? left : right) << coef + ' ' + tokens[t + 1];
                }
            }
            out.reactions.append({current, (left.join(" + ") + " = " + right.join(" + ")).toStdString(), first});
        }
    }
    return out;
}

QString data0Path() { return QStringLiteral(TOVU_SHARED_DATA_DIR "/eq36/cmp.d0"); }

// The first words of an error message, so that messages that carry the offending text group together.
QString errorKind(const QString &message)
{
    // "Unexpected char in formula: l" and the same message ending in "e" both become "Unexpected
    // char in formula:", so they share one counter.
    for (const char *prefix : {"Unexpected char in formula: ", "Unparsed tail in formula core: "})
        if (message.startsWith(prefix))
            return QString(prefix).trimmed();
    return message;
}

bool isDocumentedError(const QString &message)
{
    static const QStringList exact = {"Empty reaction line", "No '=' found", "Coefficient without species",
                                      "Empty species token"};
    return exact.contains(message) || message.startsWith("Unexpected char in formula: ")
        || message.startsWith("Unparsed tail in formula core: ");
}

void printCounts(const char *title, const QMap<QString, int> &counts)
{
    qInfo().noquote() << title;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        qInfo().noquote() << "   " << it.key() << it.value();
}

} // namespace

class TestEq36CmpSmoke : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void knownReactions_data();
    void knownReactions();
    void everySpeciesAndReaction();

private:
    // Filled once by initTestCase, which Qt Test runs before the other slots, and only read after
    // that.
    Data0Content data;
};

void TestEq36CmpSmoke::initTestCase()
{
    TOVU_REQUIRE_DATA(TOVU_HAVE_EQ36_FILES, QFile::exists(data0Path()), "public EQ3/6 file cmp.d0 not available");
    data = readData0(data0Path());
    // Without this check an unreadable or empty file would let everySpeciesAndReaction loop over
    // nothing and pass.
    QVERIFY(!data.reactions.isEmpty());
}

void TestEq36CmpSmoke::knownReactions_data()
{
    QTest::addColumn<QString>("species");
    QTest::addColumn<QString>("reactionClass");
    QTest::addColumn<double>("n");
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QString>("primary");
    QTest::addColumn<QString>("error");

    // Sulfur goes from -2 in HS- to +6 in sulfate, which makes n = 8; iron in the next row goes
    // from +3 to +2, so n = 1.
    QTest::newRow("bisulfide to sulfate") << "HS-" << "redox_eh_candidate" << 8.0 << "oxidation" << "S" << "";
    QTest::newRow("ferric to ferrous") << "Fe+++" << "redox_eh_candidate" << 1.0 << "reduction" << "Fe" << "";
    QTest::newRow("carbonate") << "CO3--" << "non_redox_acid_base" << 0.0 << "none" << "" << "";
    QTest::newRow("ammonium") << "NH4+" << "non_redox_acid_base" << 0.0 << "none" << "" << "";
    // Data0 reactions name minerals; only a reaction written with formulas can be read.
    QTest::newRow("calcite by name") << "Calcite" << "" << 0.0 << "none" << "" << "Unexpected char in formula: l";
}

void TestEq36CmpSmoke::knownReactions()
{
    QFETCH(QString, species);
    QFETCH(QString, reactionClass);
    QFETCH(double, n);
    QFETCH(QString, direction);
    QFETCH(QString, primary);
    QFETCH(QString, error);

    const auto it = std::find_if(data.reactions.begin(), data.reactions.end(),
                                 [&](const Data0Reaction &r) { return r.species == species; });
    // The iterator is dereferenced below, so a species that is absent from the file has to stop
    // the test here.
    QVERIFY2(it != data.reactions.end(), qPrintable(species));
    Eq36RxnParser parser;
    Eq36RxnParser::HalfReactionResult r;
    try {
        r = parser.toHalfReaction(parser.parseReactionLine(it->line));
    } catch (const std::runtime_error &e) {
        // Rows that expect success carry an empty error, so an unexpected exception fails this
        // comparison. The check after the catch covers the reverse case, an expected error that
        // did not come.
        QCOMPARE(QString::fromUtf8(e.what()), error);
        return;
    }
    QVERIFY(error.isEmpty());
    QCOMPARE(QString::fromStdString(r.reaction_class), reactionClass);
    QVERIFY2(std::fabs(r.n - n) < 1e-9, qPrintable(QString::number(r.n)));
    QCOMPARE(QString(Eq36RxnParser::directionToString(r.direction)), direction);
    QCOMPARE(QString::fromStdString(r.primary_element), primary);
}

void TestEq36CmpSmoke::everySpeciesAndReaction()
{
    const Eq36OrganicClassifier classifier;
    QMap<QString, int> speciesCategories, formulaErrors, reactionClasses, reactionErrors, formedCategories;

    for (const QString &name : std::as_const(data.names)) {
        const std::string text = name.toStdString();
        speciesCategories[QString::fromStdString(classifier.classify(text).category)]++;
        try {
            // The parsed formula is dropped; what counts is whether the call throws.
            Eq36RxnParser::parseFormulaWithCharge(text);
        } catch (const std::runtime_error &e) {
            const QString message = QString::fromUtf8(e.what());
            // A failed check returns from the whole test, so the first undocumented message ends
            // the run before the counts are printed.
            QVERIFY2(isDocumentedError(message), qPrintable(name + ": " + message));
            formulaErrors[errorKind(message)]++;
        }
    }

    for (const Data0Reaction &reaction : std::as_const(data.reactions)) {
        // Counted before the try, so reactions that the parser rejects are included and these
        // counts add up to the number of reactions. The reaction classes and the rejections reach
        // that total only together.
        formedCategories[QString::fromStdString(classifier.classify(reaction.firstSpecies.toStdString()).category)]++;
        try {
            Eq36RxnParser parser;
            const auto result = parser.toHalfReaction(parser.parseReactionLine(reaction.line));
            reactionClasses[QString::fromStdString(result.reaction_class)]++;
        } catch (const std::runtime_error &e) {
            const QString message = QString::fromUtf8(e.what());
            QVERIFY2(isDocumentedError(message), qPrintable(reaction.species + ": " + message));
            reactionErrors[errorKind(message)]++;
        }
    }

    qInfo().noquote() << "cmp.d0:" << data.names.size() << "species," << data.reactions.size() << "reactions";
    printCounts("species by classifier category:", speciesCategories);
    printCounts("species names the formula reader rejects:", formulaErrors);
    printCounts("reactions by the category of the species formed:", formedCategories);
    printCounts("reactions by reaction class:", reactionClasses);
    printCounts("reactions the parser rejects:", reactionErrors);
}

TOVU_TEST_CORE_MAIN(TestEq36CmpSmoke)
#include "test_eq36_cmp_smoke.moc"
