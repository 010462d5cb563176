// Organic classifier: the ordered rules with their reasons, and the keyword signals they use.

#include "tovu_test.h"

#include "thermodb/Eq36OrganicClassifier.h"

#include <functional>

using Signal = std::function<bool(const std::string &)>;
// Lets QVariant carry a Signal, which the test data column and QFETCH need. It has to stand at
// global scope, before the first use of the type in a column.
Q_DECLARE_METATYPE(Signal)

class TestEq36OrganicClassifier : public QObject {
    Q_OBJECT

private slots:
    void classify_data();
    void classify();
    void keywordSignals_data();
    void keywordSignals();
};

void TestEq36OrganicClassifier::classify_data()
{
    // Raw bytes, because some rows hold control characters or bytes outside ASCII that must reach
    // the classifier unchanged.
    QTest::addColumn<QByteArray>("species");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("reason");

    // Several rules lead to the same category, so the exact reason is what shows which rule fired.
    // Rewording a reason in the classifier breaks these rows.
    const QString single = "single element species";
    const QString fallback = "default (no organic ligand signals detected)";
    const QString smallMolecule = "explicit inorganic small molecule";
    const QString noCarbon = "no carbon (formula) -> inorganic";
    const QString simpleCarbon = "simple carbon compound (no H) -> inorganic";
    const QString cnFamily = "inorganic-carbon ligand (CN/OCN/SCN family)";
    const QString carbonate = "carbonate-only carbon";
    const QString known = "organic (known organic ligand/name)";
    // These three reasons carry an EN DASH (U+2013).
    const QString metalKnown = QString::fromUtf8("metal\xe2\x80\x93organic (known organic ligand/name)");
    // The hex escape ends only because the o of "oxalate" is no hex digit. A word starting with a
    // to f would be swallowed by the escape and would need a split literal.
    const QString metalOxalate = QString::fromUtf8("metal\xe2\x80\x93oxalate complex");
    const QString metalOther =
        QString::fromUtf8("metal\xe2\x80\x93organic complex (metal present with carboxylate/organic signals)");

    QTest::newRow("empty") << QByteArray() << "Inorganic" << fallback;
    // The charge notations Fe+2, Fe(2+) and Fe++ have to give the same result, so neither the
    // digit nor the parentheses may be read as part of the composition.
    QTest::newRow("Fe+2") << QByteArray("Fe+2") << "Inorganic" << single;
    QTest::newRow("Fe(2+)") << QByteArray("Fe(2+)") << "Inorganic" << single;
    QTest::newRow("Fe++") << QByteArray("Fe++") << "Inorganic" << single;
    QTest::newRow("Na+") << QByteArray("Na+") << "Inorganic" << single;
    QTest::newRow("Cl-") << QByteArray("Cl-") << "Inorganic" << single;
    QTest::newRow("H+") << QByteArray("H+") << "Inorganic" << single;
    QTest::newRow("C(s)") << QByteArray("C(s)") << "Inorganic" << single;
    QTest::newRow("e-") << QByteArray("e-") << "Inorganic" << fallback;
    QTest::newRow("O2(aq)") << QByteArray("O2(aq)") << "Inorganic" << smallMolecule;
    QTest::newRow("CO2(aq)") << QByteArray("CO2(aq)") << "Inorganic" << smallMolecule;
    QTest::newRow("H2S(aq)") << QByteArray("H2S(aq)") << "Inorganic" << smallMolecule;
    QTest::newRow("H2O") << QByteArray("H2O") << "Inorganic" << smallMolecule;
    // The phase suffix is recognised in either case, so (G) has to be treated like (g) and not as
    // part of the formula.
    QTest::newRow("CO(g) upper case phase") << QByteArray("CO(G)") << "Inorganic" << smallMolecule;
    QTest::newRow("NH4+") << QByteArray("NH4+") << "Inorganic" << noCarbon;
    QTest::newRow("UO2++") << QByteArray("UO2++") << "Inorganic" << noCarbon;
    QTest::newRow("Al(OH)4-") << QByteArray("Al(OH)4-") << "Inorganic" << noCarbon;
    QTest::newRow("Fe(OH)2+") << QByteArray("Fe(OH)2+") << "Inorganic" << noCarbon;
    QTest::newRow("C2 single element formula") << QByteArray("C2") << "Inorganic" << single;
    // Carbonate ion meets the simple-carbon rule before the carbonate one. HCO3- with its hydrogen
    // and CaCO3(aq) with its metal pass that rule and get the carbonate reason further down.
    QTest::newRow("CO3--") << QByteArray("CO3--") << "Inorganic" << simpleCarbon;
    QTest::newRow("CN-") << QByteArray("CN-") << "Inorganic" << simpleCarbon;
    // CN- is caught by the simple-carbon rule above; with sulfur or a metal added, the cyanide
    // family rule gives the reason.
    QTest::newRow("SCN-") << QByteArray("SCN-") << "Inorganic" << cnFamily;
    QTest::newRow("Co(CN)6---") << QByteArray("Co(CN)6---") << "Inorganic" << cnFamily;
    QTest::newRow("HCO3-") << QByteArray("HCO3-") << "Inorganic" << carbonate;
    QTest::newRow("CaCO3(aq)") << QByteArray("CaCO3(aq)") << "Inorganic" << carbonate;
    QTest::newRow("MgHCO3+") << QByteArray("MgHCO3+") << "Inorganic" << carbonate;
    // Oxalate has carbon and no hydrogen, so the simple-carbon rule would fit it as well. The
    // oxalate rule has to win to make it organic.
    QTest::newRow("C2O4-2") << QByteArray("C2O4-2") << "Organic" << "oxalate (organic ligand)";
    QTest::newRow("Fe(C2O4)+") << QByteArray("Fe(C2O4)+") << "MetalOrganic" << metalOxalate;
    QTest::newRow("CH3COO-") << QByteArray("CH3COO-") << "Organic" << known;
    QTest::newRow("HCOO-") << QByteArray("HCOO-") << "Organic" << known;
    QTest::newRow("Acetate") << QByteArray("Acetate") << "Organic" << known;
    QTest::newRow("Glycine(aq)") << QByteArray("Glycine(aq)") << "Organic" << known;
    QTest::newRow("Urea(aq)") << QByteArray("Urea(aq)") << "Organic" << known;
    QTest::newRow("Acetic_acid(aq)") << QByteArray("Acetic_acid(aq)") << "Organic" << known;
    QTest::newRow("Fe(CH3COO)+") << QByteArray("Fe(CH3COO)+") << "MetalOrganic" << metalKnown;
    // Sodium counts as a metal here, so the salt is MetalOrganic; the ammonium salt below has no
    // metal and gets a reason of its own.
    QTest::newRow("NaCH3COO(aq)") << QByteArray("NaCH3COO(aq)") << "MetalOrganic" << metalKnown;
    QTest::newRow("Cu(gly)+") << QByteArray("Cu(gly)+") << "MetalOrganic" << metalKnown;
    QTest::newRow("NH4(CH3COO)") << QByteArray("NH4(CH3COO)") << "Organic" << "organic salt (ammonium counterion)";
    // Urea written as a formula carries no name to match, so it is found by its composition:
    // carbon and hydrogen together with N and O.
    QTest::newRow("CO(NH2)2") << QByteArray("CO(NH2)2") << "Organic" << "organic formula (C+H with heteroatoms)";
    QTest::newRow("Hg(CH3)2") << QByteArray("Hg(CH3)2") << "MetalOrganic" << metalOther;
    QTest::newRow("Cu(Glycinate)+") << QByteArray("Cu(Glycinate)+") << "Inorganic" << fallback;
    // CH4 and C2H6 contain no heteroatom and match no known ligand name, so they reach the general
    // organic reason near the end of the rules.
    QTest::newRow("CH4(aq)") << QByteArray("CH4(aq)") << "Organic"
                             << "organic compound/ligand (organic signals; no metal present)";
    QTest::newRow("C2H6(aq)") << QByteArray("C2H6(aq)") << "Organic"
                              << "organic compound/ligand (organic signals; no metal present)";
    const QString neutral = "neutral organic compound (organic signals; no metal present)";
    QTest::newRow("Ethanol(aq)") << QByteArray("Ethanol(aq)") << "Organic" << neutral;
    QTest::newRow("Methane(aq)") << QByteArray("Methane(aq)") << "Organic" << neutral;
    QTest::newRow("1-Butanol") << QByteArray("1-Butanol") << "Organic" << neutral;
    const QString nameLike = "organic compound (name-like species)";
    QTest::newRow("Quartz") << QByteArray("Quartz") << "Organic" << nameLike;
    QTest::newRow("Graphite") << QByteArray("Graphite") << "Organic" << nameLike;
    QTest::newRow("Nitric_acid") << QByteArray("Nitric_acid") << "Organic" << nameLike;
    // With the blanks removed this is Fe+2. The next row likewise becomes H2O once the tab and the
    // line feed are gone.
    QTest::newRow("blanks are ignored") << QByteArray(" Fe + 2 ") << "Inorganic" << single;
    QTest::newRow("tab and line feed") << QByteArray("H\t2\nO") << "Inorganic" << smallMolecule;
    QTest::newRow("signs only") << QByteArray("+++") << "Inorganic" << fallback;
    // The two bytes after Fe form one accented letter. They must not throw or be read as an
    // element; the name falls through to the default.
    QTest::newRow("bytes of a UTF-8 character") << QByteArray("Fe\xc3\xa9+") << "Inorganic" << fallback;
    QTest::newRow("unclosed group") << QByteArray("Fe(") << "Inorganic" << noCarbon;
}

void TestEq36OrganicClassifier::classify()
{
    QFETCH(QByteArray, species);
    QFETCH(QString, category);
    QFETCH(QString, reason);

    const Eq36OrganicClassifier classifier;
    const auto r = classifier.classify(species.toStdString());
    QCOMPARE(QString::fromStdString(r.category), category);
    // The reason is decoded as UTF-8 so that the en dash compares equal to the expected text.
    QCOMPARE(QString::fromUtf8(r.reason.c_str()), reason);
}

void TestEq36OrganicClassifier::keywordSignals_data()
{
    using namespace eq36_organic_signals;
    QTest::addColumn<Signal>("signal");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");

    // The functions are wrapped in Signal first because the type streamed into a row has to be the
    // type of its column; a bare function name would not match.
    const Signal carboxylate = hasCarboxylateLigandSignal;
    const Signal other = hasOtherOrganicSignals;
    const Signal knownLigand = hasKnownOrganicLigandSignal;
    const Signal amino = hasAminoAcidLigandSignal;
    const Signal chFormula = looksLikeOrganicCHFormula;
    const Signal neutral = hasNeutralOrganicNameSignal;
    const Signal cn = hasInorganicCarbonLigandCNFamily;
    const Signal abbrev = hasAbbrevLigandToken;

    // Both texts start with "hco", but "co3" blocks the carboxylate signal while "coo" sets it.
    // The texts in this table are lower case, unlike most names in the classify table.
    QTest::newRow("carbonate vetoes carboxylate") << carboxylate << "hco3-" << false;
    QTest::newRow("formate is carboxylate") << carboxylate << "hcoo-" << true;
    // The methyl group alone would set the signal, as it does for ch3cooh below; the carbonate
    // part overrules it.
    QTest::newRow("carbonate vetoes hydrocarbon") << other << "ch3co3" << false;
    QTest::newRow("acetic acid is hydrocarbon") << other << "ch3cooh" << true;
    QTest::newRow("organic acid") << knownLigand << "acetic_acid(aq)" << true;
    // The ending "_acid" is not enough: acetic acid sets the signal, while nitric and carbonic
    // acid must not.
    QTest::newRow("nitric acid") << knownLigand << "nitric_acid" << false;
    QTest::newRow("carbonic acid") << knownLigand << "carbonic_acid" << false;
    QTest::newRow("glycine token") << knownLigand << "cu(gly)+" << true;
    QTest::newRow("glycinate is unlisted") << knownLigand << "cu(glycinate)+" << false;
    QTest::newRow("lactate token") << abbrev << "fe(lac)+" << true;
    QTest::newRow("aminobutyrate") << amino << "aminobutyrate" << true;
    QTest::newRow("amino acid wording") << amino << "aminoacid" << true;
    // A short code such as gly counts when a separator sets it apart, here the underscore and in
    // cu(gly)+ the parentheses.
    QTest::newRow("separated code") << amino << "cu_gly" << true;
    QTest::newRow("full name") << amino << "glycine(aq)" << true;
    QTest::newRow("amine is no amino acid") << amino << "amine" << false;
    // The pattern is c, an optional count, then h directly after it: c2h6 and ch4 fit, and so does
    // c12h22o11 with its two-digit count. In co2h an o stands between, and in hco3- the h comes
    // before the c.
    QTest::newRow("ethane formula") << chFormula << "c2h6(aq)" << true;
    QTest::newRow("methane formula") << chFormula << "ch4" << true;
    QTest::newRow("multi-digit carbon count") << chFormula << "c12h22o11" << true;
    QTest::newRow("oxygen between") << chFormula << "co2h" << false;
    QTest::newRow("bicarbonate") << chFormula << "hco3-" << false;
    QTest::newRow("no h after c") << chFormula << "hc" << false;
    QTest::newRow("alcohol with phase") << neutral << "propanol(aq)" << true;
    QTest::newRow("alkane with phase") << neutral << "methane(aq)" << true;
    QTest::newRow("urea") << neutral << "urea" << true;
    QTest::newRow("quartz") << neutral << "quartz" << false;
    QTest::newRow("thiocyanate") << cn << "scn-" << true;
    QTest::newRow("cobalt cyanide") << cn << "co(cn)6---" << true;
    // The signal is also true for a nitrile with a methyl group, so by itself it does not show
    // that a species is inorganic.
    QTest::newRow("nitrile") << cn << "ch3cn" << true;
    // Runs the eight signals on empty text, which has to give false and not read past the end. The
    // signal name goes into the row name so that a failure tells which one it was.
    for (const auto &[name, signal] : std::initializer_list<std::pair<const char *, Signal>>{
             {"carboxylate", carboxylate}, {"other", other}, {"known", knownLigand}, {"amino", amino},
             {"ch formula", chFormula}, {"neutral", neutral}, {"cn", cn}, {"abbrev", abbrev}})
        QTest::newRow(qPrintable(QString("empty text, ") + name)) << signal << "" << false;
}

void TestEq36OrganicClassifier::keywordSignals()
{
    QFETCH(Signal, signal);
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(signal(text.toStdString()), expected);
}

TOVU_TEST_CORE_MAIN(TestEq36OrganicClassifier)
#include "test_eq36_organic_classifier.moc"
