/*
 * Labels a species name as inorganic, organic or metal-organic by text rules alone, with a short
 * reason beside the label. classify() derives several readings of the name: a small-letter copy
 * for substring searches, and a core without phase and charge, in its own letter case, for the
 * element and metal tests. From these it sets flags, then walks an ordered list of rules in which
 * the first match returns, so moving a rule can change labels. The signal functions look for plain
 * substrings and expect small-letter text. Nothing is kept between calls but constant word lists.
 */
#include "Eq36OrganicClassifier.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace {

// Plain byte ranges, independent of the locale: a byte outside ASCII is neither a letter nor a
// digit, so a name holding one can be neither a strict formula nor name-like.
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isLetter(char c) { return isUpper(c) || isLower(c); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSign(char c) { return c == '+' || c == '-'; }
// The C-locale isspace set.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
// The four blanks that trimming and the strict formula test pass over.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }
bool startsWith(std::string_view text, std::string_view part) { return text.substr(0, part.size()) == part; }
bool endsWith(std::string_view text, std::string_view part)
{
    // The size test comes first because the unsigned subtraction would wrap for a part longer than
    // the text, and substr would throw.
    return text.size() >= part.size() && text.substr(text.size() - part.size()) == part;
}

// Every element symbol, hydrogen to oganesson, in byte order for bisection.
constexpr std::array<std::string_view, 118> kSyms = {
    "Ac", "Ag", "Al", "Am", "Ar", "As", "At", "Au", "B",  "Ba", "Be", "Bh", "Bi", "Bk", "Br", "C",  "Ca",
    "Cd", "Ce", "Cf", "Cl", "Cm", "Cn", "Co", "Cr", "Cs", "Cu", "Db", "Ds", "Dy", "Er", "Es", "Eu", "F",
    "Fe", "Fl", "Fm", "Fr", "Ga", "Gd", "Ge", "H",  "He", "Hf", "Hg", "Ho", "Hs", "I",  "In", "Ir", "K",
    "Kr", "La", "Li", "Lr", "Lu", "Lv", "Mc", "Md", "Mg", "Mn", "Mo", "Mt", "N",  "Na", "Nb", "Nd", "Ne",
    "Nh", "Ni", "No", "Np", "O",  "Og", "Os", "P",  "Pa", "Pb", "Pd", "Pm", "Po", "Pr", "Pt", "Pu", "Ra",
    "Rb", "Re", "Rf", "Rg", "Rh", "Rn", "Ru", "S",  "Sb", "Sc", "Se", "Sg", "Si", "Sm", "Sn", "Sr", "Ta",
    "Tb", "Tc", "Te", "Th", "Ti", "Tl", "Tm", "Ts", "U",  "V",  "W",  "Xe", "Y",  "Yb", "Zn", "Zr"};
// Bisection needs the order. Too few entries would fail here as well, since the array would end in
// empty views, which sort before every symbol.
static_assert(std::is_sorted(kSyms.begin(), kSyms.end()));

const std::vector<std::string> &inorganicFormulaExceptions()
{
    // Entries must be in small letters, as classify() looks up the core in that form.
    static const std::vector<std::string> list = {"h2o", "o2", "o3",  "h2", "n2",  "nh3", "co",
                                                  "co2", "so2", "so3", "no", "no2", "n2o", "h2s"};
    return list;
}

const std::vector<std::string> &metals()
{
    // Spelled with the capital first, the way scanForMetal() builds its tokens. The search is
    // linear, so the order is free.
    static const std::vector<std::string> list = {
        "Li", "Be", "Na", "Mg", "Al", "K",  "Ca", "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co",
        "Ni", "Cu", "Zn", "Ga", "Ge", "Rb", "Sr", "Y",  "Zr", "Nb", "Mo", "Ru", "Rh", "Pd",
        "Ag", "Cd", "In", "Sn", "Cs", "Ba", "La", "Ce", "Pr", "Nd", "Pm", "Sm", "Eu", "Gd",
        "Tb", "Dy", "Ho", "Er", "Tm", "Yb", "Lu", "Hf", "Ta", "W",  "Re", "Os", "Ir", "Pt",
        "Au", "Hg", "Tl", "Pb", "Bi", "Th", "U",  "Np", "Pu", "Am", "Cm", "Ra", "Ac", "Pa"};
    return list;
}

std::string toLowerCopy(std::string_view s)
{
    std::string out(s);
    for (char &c : out)
        if (isUpper(c))
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string trimCopy(std::string_view s)
{
    std::size_t first = 0;
    while (first < s.size() && isBlank(s[first]))
        ++first;
    std::size_t last = s.size();
    // Stopping at first makes a text of blanks alone come out empty instead of running below its
    // start.
    while (last > first && isBlank(s[last - 1]))
        --last;
    return std::string(s.substr(first, last - first));
}

std::string stripAqSuffix(std::string_view s)
{
    // Trimmed before the test and again after the cut, so "X (aq) " gives "X". One suffix is
    // removed, in either letter case.
    std::string t = trimCopy(s);
    if (t.size() >= 4 && toLowerCopy(std::string_view(t).substr(t.size() - 4)) == "(aq)")
        t = trimCopy(std::string_view(t).substr(0, t.size() - 4));
    return t;
}

// Letter case decides: Co is a symbol, while CO is not, because its second letter is a capital;
// symbolLength() splits it into C and O.
bool isElementSymbol(std::string_view t)
{
    if (t.empty() || t.size() > 2 || !isUpper(t[0]) || (t.size() == 2 && !isLower(t[1])))
        return false;
    return std::binary_search(kSyms.begin(), kSyms.end(), t);
}

// Length of the symbol candidate at i: a capital and a directly following small letter.
std::size_t symbolLength(std::string_view s, std::size_t i)
{
    return i + 1 < s.size() && isLower(s[i + 1]) ? 2 : 1;
}

// Strict test: nothing but element symbols, digits, brackets, dots, colons and blanks.
bool isLikelyFormulaAscii(std::string_view s)
{
    if (s.find_first_not_of(" \t\n\r") == std::string_view::npos)
        return false;
    if (contains(s, "-") || contains(s, "_"))
        return false;
    bool sawSymbol = false;
    std::size_t i = 0;
    while (i < s.size() && isBlank(s[i]))
        ++i;
    while (i < s.size()) {
        const char c = s[i];
        if (isBlank(c) || c == '(' || c == ')' || c == '[' || c == ']' || c == '.' || c == ':' || isDigit(c)) {
            ++i;
        } else if (isUpper(c)) {
            // A following small letter is always taken into the symbol, with no second try at one
            // letter. In Ethanol the candidate is Et, which is no symbol, so the whole text fails.
            const std::size_t len = symbolLength(s, i);
            if (!isElementSymbol(s.substr(i, len)))
                return false;
            sawSymbol = true;
            i += len;
        } else {
            return false;
        }
    }
    return sawSymbol;
}

// Loose test: charge marks, groups, digits or capitals make a text formula-like.
bool isFormulaLike(std::string_view s)
{
    // The suffix has to go first, or its bracketed letters would count as a group below and make
    // every dissolved species formula-like.
    const std::string t = stripAqSuffix(s);
    if (t.empty())
        return false;
    // These position prefixes must be ruled out before the sign test: in 2-propanol the hyphen
    // follows a digit and would pass for a charge.
    if (t.size() >= 2) {
        for (const char *prefix : {"1-", "2-", "3-", "4-", "n-", "i-"})
            if (startsWith(t, prefix))
                return false;
    }
    for (const char *prefix : {"iso-", "sec-", "tert-", "o-", "m-", "p-", "a-", "b-"})
        if (startsWith(t, prefix))
            return false;

    if (isSign(t[0]) && (t.size() == 1 || isSign(t[1])))
        return true;
    // A sign inside the text counts as a charge only at the end, before another sign, or after a
    // digit or closing bracket. The hyphen of acetic-acid meets none of these, so that text stays
    // a name.
    for (std::size_t i = 1; i < t.size(); ++i) {
        if (!isSign(t[i]))
            continue;
        if (i + 1 == t.size() || isSign(t[i + 1]) || t[i - 1] == ')' || isDigit(t[i - 1]))
            return true;
    }

    // Each closing bracket is paired with the nearest opening one before it. A group counts once
    // it holds a letter, digit or sign; an empty one does not.
    std::size_t open = std::string::npos;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '(') {
            open = i;
        } else if (t[i] == ')' && open != std::string::npos) {
            for (std::size_t j = open + 1; j < i; ++j)
                if (isLetter(t[j]) || isDigit(t[j]) || isSign(t[j]))
                    return true;
            open = std::string::npos;
        }
    }

    if (isDigit(t[0]) && (t.size() == 1 || t[1] != '-'))
        return true;
    // Letter case plays no part here, so c6h6 is formula-like in small letters too.
    for (std::size_t i = 1; i < t.size(); ++i)
        if (isDigit(t[i]))
            return true;

    // Counts capitals followed by a letter or digit; one at the very end is left out. NaCl scores
    // 2 and passes, CO scores 1 and does not. Small-letter text scores 0 and depends on the tests
    // above.
    int capitals = 0;
    for (std::size_t i = 0; i + 1 < t.size(); ++i)
        if (isUpper(t[i]) && (isLetter(t[i + 1]) || isDigit(t[i + 1])))
            ++capitals;
    return capitals >= 2;
}

// Only a capital starts a token, so text in small letters yields 0 and no carbon, and unknown
// tokens are passed over. NaHCO3 gives Na, H, C and O, so 4 with both flags set; repeats do not
// add to the count.
int countDistinctElementsLocal(std::string_view s, bool &hasCarbon, bool &hasHydrogen)
{
    hasCarbon = false;
    hasHydrogen = false;
    std::vector<std::string_view> seen;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (!isUpper(s[i]))
            continue;
        const std::size_t len = symbolLength(s, i);
        const std::string_view token = s.substr(i, len);
        if (!isElementSymbol(token))
            continue;
        if (std::find(seen.begin(), seen.end(), token) == seen.end())
            seen.push_back(token);
        if (token == "C")
            hasCarbon = true;
        if (token == "H")
            hasHydrogen = true;
        // The loop adds 1 itself, so a two-letter symbol moves on by 2 in all.
        i += len - 1;
    }
    return static_cast<int>(seen.size());
}

// A small letter is no boundary, which keeps the start of a longer word from being read as a
// symbol.
bool isMetalBoundary(char c)
{
    return isDigit(c) || isUpper(c) || std::string_view(" ()*+-./\\_").find(c) != std::string_view::npos;
}

// Looks for a listed metal symbol standing on its own in the core.
bool scanForMetal(std::string_view core)
{
    const std::vector<std::string> &list = metals();
    for (std::size_t i = 0; i < core.size(); ++i) {
        if (!isLetter(core[i]))
            continue;
        // Raising a small first letter lets ca(oh)2 yield Ca just as Ca(OH)2 does.
        std::string token(1, isLower(core[i]) ? static_cast<char>(core[i] - 'a' + 'A') : core[i]);
        if (i + 1 < core.size() && isLower(core[i + 1]))
            token += core[i + 1];
        const std::size_t after = i + token.size();
        if (token.size() == 2 && after < core.size() && isLower(core[after]))
            continue; // part of a word
        const bool boundary = after == core.size() || isMetalBoundary(core[after]);
        if (boundary && std::find(list.begin(), list.end(), token) != list.end())
            return true;
    }
    return false;
}

// One or more signs; digits then signs; or one sign then digits.
bool isChargeMarker(std::string_view m)
{
    if (m.empty())
        return false;
    // With "2-" one digit and one sign use up the text, so it passes. "+2" stops after its sign
    // and is caught by the second form. A bare "2" has no sign and fails, so a bracketed number is
    // not taken for a charge.
    std::size_t i = 0;
    while (i < m.size() && isDigit(m[i]))
        ++i;
    const std::size_t digits = i;
    while (i < m.size() && isSign(m[i]))
        ++i;
    if (i == m.size() && i > digits)
        return true; // [digits]signs
    if (m.size() >= 2 && isSign(m[0]))
        return std::all_of(m.begin() + 1, m.end(), isDigit);
    return false;
}

// The formula without phase and charge notation, in the letter case of the input.
std::string coreOf(std::string text)
{
    // The small-letter copy has the same length as the text, so a suffix found in it can be cut
    // from the text by count. At most one phase mark is removed, and the copy is not shortened
    // along with the text.
    const std::string lowered = toLowerCopy(text);
    if (endsWith(lowered, "(aq)")) {
        text.resize(text.size() - 4);
    } else {
        for (const char *phase : {"(s)", "(l)", "(g)"}) {
            if (endsWith(lowered, phase)) {
                text.resize(text.size() - 3);
                break;
            }
        }
    }
    // SO4(2-) has its last opening bracket at index 3; the 7 - 3 - 2 = 2 characters inside are
    // "2-", a charge, so the text is cut to SO4. Brackets around anything else, as in Cu(gly),
    // stay.
    if (text.size() >= 3 && text.back() == ')') {
        const std::size_t open = text.rfind('(', text.size() - 2);
        if (open != std::string::npos && open + 1 < text.size() - 1
            && isChargeMarker(std::string_view(text).substr(open + 1, text.size() - open - 2)))
            text.resize(open);
    }
    // Ca++ loses both signs, and Ca+2 loses the digits together with the sign before them. Digits
    // with no sign before them belong to the formula, so SO4 keeps its 4. After trailing signs are
    // dropped the digits are left alone: Fe2+ becomes Fe2.
    if (!text.empty() && isSign(text.back())) {
        while (!text.empty() && isSign(text.back()))
            text.pop_back();
    } else if (text.size() >= 2 && isDigit(text.back())) {
        std::size_t start = text.size() - 1;
        while (start > 0 && isDigit(text[start - 1]))
            --start;
        if (start > 0 && isSign(text[start - 1]))
            text.resize(start - 1);
    }
    return text;
}

// True when the carbon shows only as CO3 or CO2 and no organic or CN signal is found. The core is
// passed in its own letter case because the element count must tell C from Ca or Cl; the signals
// are searched in the small-letter text.
bool isCarbonateOnlyCarbonComplex(const std::string &lowered, const std::string &core)
{
    using namespace eq36_organic_signals;
    bool hasCarbon = false, hasHydrogen = false;
    countDistinctElementsLocal(core, hasCarbon, hasHydrogen);
    return hasCarbon && (contains(lowered, "co3") || contains(lowered, "co2"))
        && !hasCarboxylateLigandSignal(lowered) && !hasInorganicCarbonLigandCNFamily(lowered)
        && !hasOtherOrganicSignals(lowered) && !hasKnownOrganicLigandSignal(lowered)
        && !hasAminoAcidLigandSignal(lowered);
}

bool containsAny(const std::string &text, const std::vector<std::string> &list)
{
    // Empty entries are skipped because an empty string is found in every text and would make the
    // whole list match.
    return std::any_of(list.begin(), list.end(),
                       [&](const std::string &entry) { return !entry.empty() && contains(text, entry); });
}

} // namespace

namespace eq36_organic_signals {

// One substring covers CN, OCN and SCN alike.
bool hasInorganicCarbonLigandCNFamily(const std::string &text) { return contains(text, "cn"); }

bool hasCarboxylateLigandSignal(const std::string &text)
{
    static const std::vector<std::string> patterns = {"coo", "ch3coo", "hcoo", "cho2", "c2o4", "c2h3o2", "c3h5o3"};
    // Any "co3" in the text switches this signal off, even beside a listed pattern. "coo" alone
    // already matches ch3coo and hcoo.
    return !contains(text, "co3") && containsAny(text, patterns);
}

bool hasAminoAcidLigandSignal(const std::string &text)
{
    static const std::vector<std::string> fullNames = {
        "glycine",   "alanine",   "valine",     "leucine",       "isoleucine", "serine",
        "threonine", "aspartic",  "aspartate",  "glutamic",      "glutamate",  "asparagine",
        "glutamine", "phenylalanine", "tyrosine", "tryptophan",  "methionine", "cysteine",
        "histidine", "lysine",    "arginine",   "proline"};
    // Three-letter codes count only in brackets or next to an underscore; bare ones would turn up
    // inside ordinary words, as "met" does in methane.
    static const std::vector<std::string> abbrevTokens = {
        "(gly)", "(ala)", "(val)", "(leu)", "(ile)", "(ser)", "(thr)", "(asp)", "(glu)", "(asn)",
        "(gln)", "(phe)", "(tyr)", "(trp)", "(met)", "(cys)", "(his)", "(lys)", "(arg)", "(pro)"};
    static const std::vector<std::string> separated = {
        "gly_", "ala_", "val_", "leu_", "ile_", "ser_", "thr_", "asp_", "glu_", "asn_",
        "gln_", "phe_", "tyr_", "trp_", "met_", "cys_", "his_", "lys_", "arg_", "pro_",
        "_gly", "_ala", "_val", "_leu", "_ile", "_ser", "_thr", "_asp", "_glu", "_asn",
        "_gln", "_phe", "_tyr", "_trp", "_met", "_cys", "_his", "_lys", "_arg", "_pro"};
    if (containsAny(text, fullNames) || containsAny(text, abbrevTokens))
        return true;
    // "amino" needs an acid or salt ending beside it: aminobenzoate passes through its final
    // "ate", while a plain amine name does not.
    if (contains(text, "amino")
        && (contains(text, "acid") || contains(text, "carboxy") || endsWith(text, "ate") || contains(text, "ate(")
            || contains(text, "_ate")))
        return true;
    return containsAny(text, separated);
}

bool hasAbbrevLigandToken(const std::string &text)
{
    static const std::vector<std::string> toks = {"(ala)", "(for)", "(lac)", "(glyc)", "(gly)", "(but)", "(prop)", "(pent)"};
    return containsAny(text, toks);
}

bool hasKnownOrganicLigandSignal(const std::string &text)
{
    static const std::vector<std::string> nameTokens = {
        "acetate", "formate",   "oxalate", "malonate", "succinate", "glutarate", "adipate",
        "pimelate", "suberate", "azelate", "sebacate", "lactate",   "glycolate", "benzoate",
        "toluate", "phthalate", "phenol",  "benzene",  "toluene",   "urea"};
    static const std::vector<std::string> inorganicAcids = {
        "nitric_acid",       "sulfuric_acid",     "phosphoric_acid", "hydrochloric_acid",
        "hydrofluoric_acid", "hydrobromic_acid", "hydroiodic_acid", "carbonic_acid"};
    if (containsAny(text, nameTokens))
        return true;
    // The general "_acid" ending counts as organic unless a listed mineral acid is in the text:
    // acetic_acid passes, sulfuric_acid does not. The underscore must be in the name itself, as
    // classify() drops only whitespace.
    if (contains(text, "_acid") && !containsAny(text, inorganicAcids))
        return true;
    return hasAbbrevLigandToken(text);
}

bool hasOtherOrganicSignals(const std::string &text)
{
    static const std::vector<std::string> patterns = {"ch3", "c2h", "c3h", "c4h",  "c5h",  "c6h",  "c7h",
                                                      "c8h", "c9h", "c10h", "c11h", "c12h", "c6h5", "c6h6"};
    // A carbonate group vetoes these patterns, as it does in hasCarboxylateLigandSignal().
    return !contains(text, "co3") && containsAny(text, patterns);
}

bool looksLikeOrganicCHFormula(const std::string &text)
{
    // Looks at the first c and the next h after it, with nothing but digits allowed between. c6h6
    // has "6" there and passes; ch4 has nothing there and passes too; ca(oh)2 has "a(o" and fails.
    const std::size_t c = text.find('c');
    if (c == std::string::npos || contains(text, "co3") || contains(text, "hco3"))
        return false;
    const std::size_t h = text.find('h', c + 1);
    if (h == std::string::npos)
        return false;
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(c) + 1, text.begin() + static_cast<std::ptrdiff_t>(h),
                       isDigit);
}

bool hasNeutralOrganicNameSignal(const std::string &text)
{
    static const std::vector<std::string> explicitHits = {"benzene",      "toluene",      "phenol",
                                                          "methanol",     "ethanol",      "acetone",
                                                          "acetaldehyde", "formaldehyde", "urea"};
    if (containsAny(text, explicitHits))
        return true;
    // The text arrives with its phase mark on, so the mark must go before the endings are
    // compared: propanol(aq) is then seen to end in "ol". The explicit names above match anywhere
    // and do not need this.
    std::string_view t(text);
    if (endsWith(t, "(aq)"))
        t.remove_suffix(4);
    for (const char *suffix : {"ol", "one", "al", "amine", "ane", "ene", "yne"})
        if (endsWith(t, suffix))
            return true;
    return false;
}

} // namespace eq36_organic_signals

// An empty or all-blank name matches no rule and reaches the final return as inorganic.
Eq36OrganicClassifier::Result Eq36OrganicClassifier::classify(const std::string &name) const
{
    using namespace eq36_organic_signals;

    std::string compact;
    for (char c : name)
        if (!isSpace(c))
            compact += c;
    const std::string lowered = toLowerCopy(compact);

    const std::string t = stripAqSuffix(lowered);
    // The text is in small letters here, so the capitals count of isFormulaLike() cannot apply;
    // digits, charges and bracketed groups are what mark a formula. NaCl therefore counts as
    // name-like, and the strict formula rules below settle it first.
    const bool nameLike = !t.empty() && !isFormulaLike(t)
        && std::all_of(t.begin(), t.end(),
                       [](char c) {
                           return isLetter(c) || isDigit(c) || c == ' ' || c == '\'' || c == '(' || c == ')'
                               || c == '-' || c == '.' || c == '_';
                       })
        && std::any_of(t.begin(), t.end(), isLetter);

    // Built from the text in its own letter case, which the element tests need to tell CO from Co.
    const std::string core = coreOf(compact);
    // Names are kept out of the metal scan so that pieces of words are not taken for metal
    // symbols.
    const bool metalPresent = isFormulaLike(core) && !nameLike && scanForMetal(core);

    const bool isFormula = isLikelyFormulaAscii(core);
    // These stay at 0 and false for a core that is no strict formula, so the rules that read them
    // sit inside the isFormula block.
    int elementCount = 0;
    bool hasCarbon = false, hasHydrogen = false;
    if (isFormula)
        elementCount = countDistinctElementsLocal(core, hasCarbon, hasHydrogen);

    // Amino acid words count only in a name-like text; the other two signals count in formulas as
    // well.
    const bool organicLigand = hasCarboxylateLigandSignal(lowered) || (nameLike && hasAminoAcidLigandSignal(lowered))
        || hasKnownOrganicLigandSignal(lowered);
    const bool ammonium = contains(lowered, "nh4") || contains(lowered, "(nh2)2");

    auto result = [](const std::string &label, const char *reason) { return Result{label, reason}; };
    const std::string coreLower = toLowerCopy(core);
    const std::vector<std::string> &exceptions = inorganicFormulaExceptions();

    // Comes before the exception list, where Co and No in small letters would equal the entries
    // for CO and NO.
    if (isElementSymbol(core))
        return result(inorganicLabel, "single element species");
    if (isFormula && std::find(exceptions.begin(), exceptions.end(), coreLower) != exceptions.end())
        return result(inorganicLabel, "explicit inorganic small molecule");
    if (isFormula) {
        if (!hasCarbon)
            return result(inorganicLabel, "no carbon (formula) -> inorganic");
        if (elementCount == 1)
            return result(inorganicLabel, "single element species");
        // Oxalate is settled ahead of the general ligand rules: CaC2O4 has the metal Ca and is
        // metal-organic, while H2C2O4 has none and falls to the next test as organic.
        if (metalPresent && contains(lowered, "c2o4"))
            return result(metalOrganicLabel, "metal\u2013oxalate complex");
        if (contains(lowered, "c2o4"))
            return result(organicLabel, "oxalate (organic ligand)");
        // CCl4 holds C and Cl, 2 elements without H, and ends here. CH4 also holds 2 but has H, so
        // it goes on and is caught by looksLikeOrganicCHFormula().
        if (elementCount <= 2 && !hasHydrogen)
            return result(inorganicLabel, "simple carbon compound (no H) -> inorganic");
    }
    // Must precede the C+H rule below, which would take HCN as organic for its c, h and n. It also
    // wins over any ligand found in the same text.
    if (hasInorganicCarbonLigandCNFamily(lowered))
        return result(inorganicLabel, "inorganic-carbon ligand (CN/OCN/SCN family)");
    // Must precede the C+H rule as well: NaHCO3 holds c, h and o and would otherwise come out
    // organic.
    if (isCarbonateOnlyCarbonComplex(lowered, core))
        return result(inorganicLabel, "carbonate-only carbon");
    // Cu(gly) arrives here: the bracketed group makes it formula-like, Cu stands before a bracket
    // and is found as a metal, and "(gly)" is a listed ligand.
    if (organicLigand && metalPresent)
        return result(metalOrganicLabel, "metal\u2013organic (known organic ligand/name)");
    // Gives the same label as the next rule; only the reason differs.
    if (organicLigand && ammonium)
        return result(organicLabel, "organic salt (ammonium counterion)");
    if (organicLigand)
        return result(organicLabel, "organic (known organic ligand/name)");
    // Carbon is already certain for a strict formula here, as those without it returned above.
    // CH4N2O passes with c, h and o.
    if (isFormula && contains(coreLower, "c") && contains(coreLower, "h")
        && (contains(coreLower, "o") || contains(coreLower, "n") || contains(coreLower, "s")))
        return result(organicLabel, "organic formula (C+H with heteroatoms)");
    // CH3Hg+ shows the path: its core CH3Hg has no o, n or s, so the rule above lets it go; "ch3"
    // and the metal Hg then make it metal-organic.
    if (hasOtherOrganicSignals(lowered) && metalPresent)
        return result(metalOrganicLabel, "metal\u2013organic complex (metal present with carboxylate/organic signals)");
    // Takes metal species without any organic signal, such as ca(oh)2 in small letters, which is
    // no strict formula. The rules after this one can rely on no metal having been found.
    if (metalPresent)
        return result(inorganicLabel, "default (no organic ligand signals detected)");
    if (looksLikeOrganicCHFormula(lowered))
        return result(organicLabel, "organic compound/ligand (organic signals; no metal present)");
    if (nameLike && hasNeutralOrganicNameSignal(lowered))
        return result(organicLabel, "neutral organic compound (organic signals; no metal present)");
    // The two defaults differ: a name that matched nothing counts as organic, any other text as
    // inorganic.
    if (nameLike)
        return result(organicLabel, "organic compound (name-like species)");
    return result(inorganicLabel, "default (no organic ligand signals detected)");
}
