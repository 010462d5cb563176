/*
 * Turns the text of a reaction line into terms, and the text of a species into element counts, a
 * charge and average oxidation states. parseReactionLine cuts the line at its separator and
 * readSide pairs each coefficient with a normalised species. Terms stay text until
 * parseFormulaWithCharge takes the charge off the end and hands the remaining core to parseGroup
 * for counting. The oxidation-state rules then work on that ParsedFormula, from tabled states
 * through context to a charge balance. These steps share only constant tables. solve3 stands apart
 * as a solver for three linear equations.
 */
#include "Eq36RxnParser.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace {

// The C-locale isspace set, without depending on the process locale.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Plain comparisons are also defined for the bytes of UTF-8 text above 127, where the ctype
// functions need a cast to unsigned char first.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isSign(char c) { return c == '+' || c == '-'; }

// Value of the digits [first, last); empty when it does not fit an int.
std::optional<int> digitsValue(const std::string &text, std::size_t first, std::size_t last)
{
    std::int64_t value = 0;
    for (std::size_t i = first; i < last; ++i) {
        // The check after each digit keeps value within INT_MAX before the next step, so this
        // 64-bit arithmetic cannot overflow however long the run of digits is.
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX)
            return std::nullopt;
    }
    return static_cast<int>(value);
}

// Rough decimal (or binary, for hex) exponent of a number that from_chars found out of range,
// so that an overflow reads as infinity and an underflow as zero, as strtod gives them.
bool outOfRangeIsOverflow(const char *p, const char *last, bool hex)
{
    // A hex digit is worth four binary places, because a "p" exponent counts powers of two; a
    // decimal digit is worth one power of ten.
    const int digitWeight = hex ? 4 : 1;
    auto isMantissaDigit = [hex](char c) {
        return isDigit(c) || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
    };
    std::int64_t magnitude = 0;
    bool seenNonZero = false;
    bool afterPoint = false;
    for (; p != last; ++p) {
        const char c = *p;
        if (c == '.') {
            afterPoint = true;
        } else if (isMantissaDigit(c)) {
            if (c != '0')
                seenNonZero = true;
            // Digits before the point count from the first nonzero one, and zeros behind the point
            // count downwards until a nonzero digit appears: "123.4" gives 3 and "0.001" gives -2.
            if (!afterPoint && seenNonZero)
                magnitude += digitWeight;
            else if (afterPoint && !seenNonZero)
                magnitude -= digitWeight;
        } else {
            break;
        }
    }
    if (p != last && (*p == 'e' || *p == 'E' || *p == 'p' || *p == 'P')) {
        ++p;
        bool negative = false;
        if (p != last && isSign(*p)) {
            negative = *p == '-';
            ++p;
        }
        std::int64_t exponent = 0;
        // The cap leaves room for the next multiplication by ten and for adding the mantissa's
        // share, so a very long exponent saturates instead of overflowing.
        for (; p != last && isDigit(*p); ++p)
            exponent = std::min<std::int64_t>(exponent * 10 + (*p - '0'), INT64_MAX / 100);
        magnitude += negative ? -exponent : exponent;
    }
    // "1e400" gives 1 + 400 = 401 and counts as overflow; "1e-400" gives 1 - 400 = -399 and counts
    // as underflow.
    return magnitude > 0;
}

// Reads a token by the C-locale strtod grammar; true when the whole token is one number.
bool readWholeNumber(const std::string &token, double &value)
{
    const char *p = token.data();
    const char *last = p + token.size();
    bool negative = false;
    // from_chars accepts a leading minus but no plus, so the sign is read here. A second sign is
    // refused below, because from_chars would otherwise take "+-3" as -3.
    if (p != last && isSign(*p)) {
        negative = *p == '-';
        ++p;
    }
    if (p == last || isSign(*p))
        return false;
    // from_chars does not accept a "0x" prefix, so it is skipped by hand; a prefix with nothing or
    // a sign behind it is no number.
    const bool hex = last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
    const char *digits = hex ? p + 2 : p;
    if (hex && (digits == last || isSign(*digits)))
        return false;
    double v = 0.0;
    const auto result = std::from_chars(digits, last, v, hex ? std::chars_format::hex : std::chars_format::general);
    // A token such as "2H2O" stops from_chars at the "H", so it is no number and readSide keeps it
    // whole as species text.
    if (result.ec == std::errc::invalid_argument || result.ptr != last)
        return false;
    // from_chars leaves v untouched when the value is out of range, so the result has to be chosen
    // here.
    if (result.ec == std::errc::result_out_of_range)
        v = outOfRangeIsOverflow(digits, last, hex) ? HUGE_VAL : 0.0;
    value = negative ? -v : v;
    return true;
}

// Runs of white space yield no empty tokens, which is what lets readSide look at token[0] without
// a check.
std::vector<std::string> splitWhitespace(const std::string &text)
{
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSpace(text[i]))
            ++i;
        std::size_t start = i;
        while (i < text.size() && !isSpace(text[i]))
            ++i;
        if (i > start)
            tokens.push_back(text.substr(start, i - start));
    }
    return tokens;
}

// A number binds to the token right behind it, so "2 H2O + O2" gives H2O with 2 and O2 with 1.
// Only a plus standing alone separates terms; the one in "Fe+3" stays part of the species. An
// empty side gives an empty list.
std::vector<Eq36RxnParser::Term> readSide(const std::string &side)
{
    std::vector<Eq36RxnParser::Term> terms;
    const std::vector<std::string> tokens = splitWhitespace(side);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string &token = tokens[i];
        if (token == "+")
            continue;
        double coef = 1.0;
        std::string species = token;
        const char first = token[0];
        // Without this test a token of letters that from_chars accepts, such as "nan", would be
        // taken for a coefficient.
        if (isDigit(first) || first == '+' || first == '-' || first == '.') {
            double value = 0.0;
            if (readWholeNumber(token, value)) {
                if (i + 1 >= tokens.size())
                    throw std::runtime_error("Coefficient without species");
                coef = value;
                // The increment consumes the species together with its coefficient, so the loop
                // does not read it again as a term of its own.
                species = tokens[++i];
            }
        }
        species = Eq36RxnParser::normSpecies(species);
        if (species.empty())
            throw std::runtime_error("Empty species token");
        // A zero coefficient drops the term only after its species has been consumed and checked,
        // so "0 H2O + O2" leaves just O2.
        if (coef == 0.0)
            continue;
        terms.push_back({species, coef});
    }
    return terms;
}

bool contains(const std::string &text, const char *part) { return text.find(part) != std::string::npos; }

// An element written with a count of 0 still has an entry, so it is present here although countOf
// gives 0.
bool hasElement(const Eq36RxnParser::ParsedFormula &f, const char *element)
{
    return f.counts.find(element) != f.counts.end();
}

int countOf(const Eq36RxnParser::ParsedFormula &f, const char *element)
{
    const auto it = f.counts.find(element);
    return it == f.counts.end() ? 0 : it->second;
}

// Adds `add` to `into`, refusing a sum that leaves the int range.
void addCount(std::unordered_map<std::string, int> &into, const std::string &symbol, std::int64_t add, char culprit)
{
    // operator[] starts a new symbol at 0, so repeated symbols add up: "CH3COOH" ends with C 2, H
    // 4 and O 2.
    const std::int64_t sum = static_cast<std::int64_t>(into[symbol]) + add;
    if (sum > INT_MAX || sum < INT_MIN)
        throw std::runtime_error(std::string("Unexpected char in formula: ") + culprit);
    into[symbol] = static_cast<int>(sum);
}

// Reads the digits at `pos` as a count; none means 1. A count beyond int is refused at its digit.
int readMultiplier(const std::string &text, std::size_t &pos)
{
    const std::size_t start = pos;
    while (pos < text.size() && isDigit(text[pos]))
        ++pos;
    if (pos == start)
        return 1;
    std::int64_t value = 0;
    for (std::size_t i = start; i < pos; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX)
            throw std::runtime_error(std::string("Unexpected char in formula: ") + text[i]);
    }
    return static_cast<int>(value);
}

// Inner groups are merged before the outer multiplier is applied, so multipliers compound:
// "(Ca(OH)2)3" gives Ca 3, O 6 and H 6. The product of two ints fits 64 bits, so the range test
// comes after it; culprit is only the character shown in the error.
void mergeScaled(std::unordered_map<std::string, int> &into, const std::unordered_map<std::string, int> &nested,
                 int multiplier, char culprit)
{
    for (const auto &[symbol, count] : nested) {
        const std::int64_t scaled = static_cast<std::int64_t>(count) * multiplier;
        if (scaled > INT_MAX || scaled < INT_MIN)
            throw std::runtime_error(std::string("Unexpected char in formula: ") + culprit);
        addCount(into, symbol, scaled, culprit);
    }
}


} // namespace

Eq36RxnParser::Eq36RxnParser()
    : redoxCandidates_{"Fe", "Mn", "Cr", "V", "U", "Np", "Pu", "Am", "Eu", "As",
                       "Se", "S",  "N",  "C", "B", "H",  "O",  "Al", "Si"}
{
}

std::string Eq36RxnParser::trim(std::string text)
{
    std::size_t first = 0;
    while (first < text.size() && isSpace(text[first]))
        ++first;
    std::size_t last = text.size();
    while (last > first && isSpace(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

void Eq36RxnParser::replaceAll(std::string &text, const std::string &from, const std::string &to)
{
    // An empty search text would match at done without moving it forward, and the loop below would
    // not end.
    if (from.empty())
        return;
    // Searching on behind each inserted text is a left-to-right scan of the original for
    // non-overlapping hits; building a new string keeps that linear on long input.
    std::string out;
    std::size_t done = 0;
    for (std::size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, done)) {
        out.append(text, done, pos - done);
        out += to;
        done = pos + from.size();
    }
    if (done == 0)
        return;
    out.append(text, done, std::string::npos);
    text = std::move(out);
}

// Phase marks have to go before parsing, since parseGroup would open a group at "(aq)" and refuse
// the lower-case "a". They are removed wherever they stand, not just at the end.
std::string Eq36RxnParser::normSpecies(std::string text)
{
    text = trim(std::move(text));
    for (const char *phase : {"(aq)", "(g)", "(l)", "(s)"})
        replaceAll(text, phase, "");
    text = trim(std::move(text));
    if (text == "e" || text == "e-")
        return "e-";
    // parseChargeSuffix looks at the last character, so a separator left in "Fe+3;" would hide the
    // charge.
    while (!text.empty() && (text.back() == ';' || text.back() == ','))
        text.pop_back();
    return trim(std::move(text));
}

Eq36RxnParser::Reaction Eq36RxnParser::parseReactionLine(const std::string &line) const
{
    std::string text = line.substr(0, line.find('#'));
    text = trim(std::move(text));
    if (text.empty())
        throw std::runtime_error("Empty reaction line");
    // Both arrow forms become one separator before the split. Only the first "=" divides the line;
    // a later one stays in the text of the right side.
    replaceAll(text, "->", "=");
    const std::size_t eq = text.find('=');
    if (eq == std::string::npos)
        throw std::runtime_error("No '=' found");
    Reaction reaction;
    reaction.left = readSide(trim(text.substr(0, eq)));
    reaction.right = readSide(trim(text.substr(eq + 1)));
    return reaction;
}

// Reads backwards from the last character that is not white space and returns the charge with the
// index where the core ends: "Fe+++" gives {3, 2}, "SO4-2" gives {-2, 3} and "Fe(3+)" gives {3,
// 2}. Text that fits no form counts as uncharged, with the whole text as its core.
std::pair<int, std::size_t> Eq36RxnParser::parseChargeSuffix(const std::string &text)
{
    std::size_t end = text.size();
    while (end > 0 && isSpace(text[end - 1]))
        --end;
    if (end == 0)
        return {0, 0};
    const std::size_t k = end - 1;
    const char c = text[k];
    const std::pair<int, std::size_t> none{0, text.size()};

    if (isSign(c)) {
        std::size_t start = k;
        // Only equal signs in a row are counted. Digits in front of them remain in the core as an
        // atom count, so "Fe2+" reads as two Fe with charge +1; "Fe+2" or "Fe(2+)" gives one Fe
        // with charge 2.
        while (start > 0 && text[start - 1] == c)
            --start;
        const std::size_t run = k - start + 1;
        if (run > static_cast<std::size_t>(INT_MAX))
            return none;
        const int m = static_cast<int>(run);
        return {c == '+' ? m : -m, start};
    }
    if (isDigit(c)) {
        std::size_t start = k;
        while (start > 0 && isDigit(text[start - 1]))
            --start;
        // Digits with no sign in front are an atom count, as in "H2O2" or "Fe(OH)3", and belong to
        // the core.
        if (start == 0 || !isSign(text[start - 1]))
            return none;
        const std::optional<int> value = digitsValue(text, start, k + 1);
        if (!value)
            return none;
        const int magnitude = *value == 0 ? 1 : *value;
        return {text[start - 1] == '+' ? magnitude : -magnitude, start - 1};
    }
    if (c == ')') {
        // With k at 0, the k - 1 below would wrap around to the largest size_t.
        if (k == 0)
            return none;
        const std::size_t open = text.rfind('(', k - 1);
        if (open == std::string::npos)
            return none;
        const std::string content = trim(text.substr(open + 1, k - open - 1));
        if (content.empty())
            return none;
        char sign = 0;
        std::string digits;
        // The sign may stand on either side of the digits, as in "(+3)" or "(3+)". Brackets
        // without one, as in "Al(OH)", are a group of atoms and stay in the core.
        if (isSign(content.front())) {
            sign = content.front();
            digits = trim(content.substr(1));
        } else if (isSign(content.back())) {
            sign = content.back();
            digits = trim(content.substr(0, content.size() - 1));
        } else {
            return none;
        }
        // all_of is true for empty text, so "(+)" passes and keeps the magnitude 1.
        if (!std::all_of(digits.begin(), digits.end(), isDigit))
            return none;
        int magnitude = 1;
        if (!digits.empty()) {
            const std::optional<int> value = digitsValue(digits, 0, digits.size());
            if (!value)
                return none;
            magnitude = *value == 0 ? 1 : *value;
        }
        return {sign == '+' ? magnitude : -magnitude, open};
    }
    return none;
}

// stack[0] holds the outermost counts and each "(" adds a level. For "Fe(OH)3", Fe 1 lies at the
// bottom, O 1 and H 1 above it; the ")" reads the 3 and merges them down to Fe 1, O 3, H 3.
std::unordered_map<std::string, int> Eq36RxnParser::parseGroup(const std::string &text, std::size_t &pos)
{
    // Nested groups are kept on an explicit stack, so deep nesting cannot exhaust the call stack.
    std::vector<std::unordered_map<std::string, int>> stack(1);
    // Closes the innermost open group with the multiplier that follows it.
    auto closeGroup = [&]() {
        std::unordered_map<std::string, int> nested = std::move(stack.back());
        stack.pop_back();
        const int multiplier = readMultiplier(text, pos);
        // A group was opened, so at least one character lies behind pos.
        mergeScaled(stack.back(), nested, multiplier, text[pos - 1]);
    };
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == '(') {
            ++pos;
            stack.emplace_back();
        } else if (c == ')') {
            ++pos;
            // A ")" with no open group ends the reading with pos behind it, and the caller judges
            // whatever text remains.
            if (stack.size() == 1)
                return std::move(stack.back());
            closeGroup();
        } else if (isUpper(c)) {
            std::string symbol(1, c);
            ++pos;
            // At most one lower-case letter joins a symbol, so "Co" is one element while "CO" is
            // two.
            if (pos < text.size() && isLower(text[pos]))
                symbol += text[pos++];
            const int count = readMultiplier(text, pos);
            addCount(stack.back(), symbol, count, text[pos - 1]);
        } else if (c == '.' || isSpace(c)) {
            // A dot merely separates parts, so the water in "CaSO4.H2O" adds to the same counts.
            // Digits are read as a count only behind a symbol or a ")".
            ++pos;
        } else if (isSign(c)) {
            // pos stays on the sign, so the caller finds it in the unread tail.
            break;
        } else {
            throw std::runtime_error(std::string("Unexpected char in formula: ") + c);
        }
    }
    // The end of the text, or a sign, closes every open group with no multiplier behind it.
    while (stack.size() > 1)
        closeGroup();
    return std::move(stack.back());
}

Eq36RxnParser::ParsedFormula Eq36RxnParser::parseFormulaWithCharge(std::string text)
{
    text = normSpecies(std::move(text));
    ParsedFormula f;
    if (text == "H2O") {
        f.counts = {{"H", 2}, {"O", 1}};
        f.core = "H2O";
        return f;
    }
    if (text == "OH-") {
        f.counts = {{"O", 1}, {"H", 1}};
        f.charge = -1;
        f.core = "OH";
        return f;
    }
    if (text == "H+") {
        f.counts = {{"H", 1}};
        f.charge = 1;
        f.core = "H";
        return f;
    }
    if (text == "O2" || text == "H2") {
        f.counts = {{text.substr(0, 1), 2}};
        f.core = text;
        return f;
    }
    // The electron needs its own case, because parseGroup would refuse the lower-case "e". Its
    // counts stay empty, so it carries charge but no atoms.
    if (text == "e-") {
        f.charge = -1;
        f.core = "e";
        return f;
    }
    // The charge comes off first because parseGroup stops at a sign, which would leave the "+3" of
    // "Fe+3" behind as an unparsed tail.
    const auto [charge, coreEnd] = parseChargeSuffix(text);
    f.charge = charge;
    f.core = text.substr(0, coreEnd);
    std::size_t pos = 0;
    f.counts = parseGroup(f.core, pos);
    if (pos < f.core.size()) {
        const std::string tail = f.core.substr(pos);
        if (!std::all_of(tail.begin(), tail.end(), isSpace))
            throw std::runtime_error("Unparsed tail in formula core: " + tail);
    }
    return f;
}

// On a miss, state keeps its old value. The negative halogen entries do not hold in oxo-anions, so
// contextualFixedOS tests for those before it comes here.
bool Eq36RxnParser::fixedOS(const std::string &element, int &state)
{
    static const std::unordered_map<std::string, int> table = {
        {"H", 1},  {"O", -2}, {"F", -1},  {"Cl", -1}, {"Br", -1}, {"I", -1},  {"Li", 1},
        {"Na", 1}, {"K", 1},  {"Rb", 1},  {"Cs", 1},  {"Be", 2},  {"Mg", 2},  {"Ca", 2},
        {"Sr", 2}, {"Ba", 2}, {"Al", 3}};
    const auto it = table.find(element);
    if (it == table.end())
        return false;
    state = it->second;
    return true;
}

bool Eq36RxnParser::contextualFixedOS(const ParsedFormula &formula, const std::string &element, int &state)
{
    struct Marker {
        const char *text;
        int state;
    };
    // Markers are searched as plain text in the core and the first hit wins, so longer ones must
    // come first: "ClO" also occurs in "ClO4" and would give 1 instead of 7.
    auto firstMarker = [&](std::initializer_list<Marker> markers) {
        for (const Marker &m : markers) {
            if (contains(formula.core, m.text)) {
                state = m.state;
                return true;
            }
        }
        return false;
    };
    if (element == "I") {
        if (firstMarker({{"IO4", 7}, {"IO3", 5}, {"IO2", 3}}))
            return true;
        // Beside oxygen but without a matching marker, the halogen's state is left unknown rather
        // than taken as -1 from the table.
        if (hasElement(formula, "O"))
            return false;
    } else if (element == "Br") {
        if (firstMarker({{"BrO4", 7}, {"BrO3", 5}, {"BrO2", 3}, {"BrO", 1}}))
            return true;
        if (hasElement(formula, "O"))
            return false;
    } else if (element == "Cl") {
        // In "CrO3Cl" the chlorine counts as chloride; without its marker the oxygen test below
        // would leave it unknown.
        if (firstMarker({{"ClO4", 7}, {"ClO3", 5}, {"ClO2", 3}, {"ClO", 1}, {"CrO3Cl", -1}}))
            return true;
        if (hasElement(formula, "O"))
            return false;
    } else if (element == "C") {
        // Carbon has no table entry, so outside carbonate the lookup fails and the charge balance
        // decides: CO2 gives (0 + 4) / 1 = 4.
        if (firstMarker({{"CO3", 4}, {"HCO3", 4}}))
            return true;
    } else if (element == "S") {
        if (firstMarker({{"S2O3", 2}}))
            return true;
    }
    return fixedOS(element, state);
}

// The order of the stages matters: a lone element, then the listed molecules, then states taken
// directly, and last the charge balance. Each earlier stage covers cases that a later one would
// answer differently or not at all.
std::optional<double> Eq36RxnParser::oxidationStateOfElement(const ParsedFormula &formula, const std::string &element)
{
    const auto self = formula.counts.find(element);
    // An element written with a count of 0 has an entry too; stopping here avoids dividing by
    // zero.
    if (self == formula.counts.end() || self->second == 0)
        return std::nullopt;
    const double c = self->second;
    // A species of one element shares its charge evenly, so "Fe+3" gives 3 and "O2" gives 0. This
    // must precede the table, which would give oxygen -2.
    if (formula.counts.size() == 1)
        return formula.charge / c;

    // Hydrides and a few molecules whose states the balance alone would get wrong.
    struct Fixed {
        int charge;
        std::vector<std::pair<const char *, int>> composition;
        std::vector<std::pair<const char *, int>> states;
    };
    static const std::vector<Fixed> molecules = {
        {-1, {{"B", 1}, {"H", 4}}, {{"H", -1}, {"B", 3}}},
        {0, {{"B", 1}, {"O", 3}, {"H", 3}}, {{"O", -2}, {"B", 3}, {"H", 1}}},
        {-1, {{"Al", 1}, {"H", 4}}, {{"Al", 3}, {"H", -1}}},
        {0, {{"Si", 1}, {"H", 4}}, {{"Si", 4}, {"H", -1}}},
        {0, {{"P", 1}, {"H", 3}}, {{"P", -3}, {"H", 1}}},
    };
    for (const Fixed &m : molecules) {
        // Equal sizes plus a match for each listed element mean that the compositions are
        // identical, with no further element present.
        if (formula.charge != m.charge || formula.counts.size() != m.composition.size())
            continue;
        const bool same = std::all_of(m.composition.begin(), m.composition.end(), [&](const auto &entry) {
            const auto it = formula.counts.find(entry.first);
            return it != formula.counts.end() && it->second == entry.second;
        });
        if (!same)
            continue;
        for (const auto &[symbol, st] : m.states)
            if (element == symbol)
                return static_cast<double>(st);
    }

    int state = 0;
    static const std::vector<std::string> takenDirectly = {"H", "O", "F", "Cl", "Br", "I", "S", "C"};
    // Other elements with a fixed state, such as Ca or Al, are not returned here; when asked for,
    // they go through the balance.
    if (contextualFixedOS(formula, element, state)
        && std::find(takenDirectly.begin(), takenDirectly.end(), element) != takenDirectly.end())
        return static_cast<double>(state);

    // Charge balance over the elements whose states are known.
    double known = 0.0;
    for (const auto &[symbol, count] : formula.counts) {
        if (symbol == element)
            continue;
        int s = 0;
        // A second element of unknown state leaves the single balance equation without a unique
        // answer, so FeS yields nothing for either element.
        if (!contextualFixedOS(formula, symbol, s))
            return std::nullopt;
        known += static_cast<double>(s) * count;
    }
    // MnO4- gives (-1 + 8) / 1 = 7 for Mn. The result is an average and may be fractional: Fe3O4
    // gives (0 + 8) / 3, about 2.67, for Fe.
    return (formula.charge - known) / c;
}

// Flags species by atom counts alone, where an average could hide atoms in different states. Fe3O4
// qualifies with three Fe beside oxygen, Fe2O3 with two does not; more than one carbon is enough
// by itself.
bool Eq36RxnParser::isPotentialMixedValenceSpecies(const ParsedFormula &formula)
{
    const int s = countOf(formula, "S");
    const int o = countOf(formula, "O");
    return (s > 1 && o > 0) || (s > 1 && formula.counts.size() == 1) || (countOf(formula, "Fe") > 2 && o > 0)
        || (countOf(formula, "Mn") > 2 && o > 0) || (countOf(formula, "U") > 2 && o > 0)
        || countOf(formula, "C") > 1;
}

void Eq36RxnParser::solve3(double A[3][3], double b[3], double x[3])
{
    for (int i = 0; i < 3; ++i) {
        int pivotRow = i;
        // Taking the largest remaining entry of the column avoids dividing by a zero or tiny pivot
        // while another row offers a better one.
        for (int r = i + 1; r < 3; ++r)
            if (std::fabs(A[r][i]) > std::fabs(A[pivotRow][i]))
                pivotRow = r;
        // The limit is absolute, so it depends on the scale of the coefficients. When this throws
        // in a later column, A and b have already been changed.
        if (std::fabs(A[pivotRow][i]) < 1e-14)
            throw std::runtime_error("Singular system in solve3");
        if (pivotRow != i) {
            std::swap(A[pivotRow], A[i]);
            std::swap(b[pivotRow], b[i]);
        }
        // The pivot is copied first because the loop turns A[i][i] into 1, and the later columns
        // and b[i] still need the old value.
        const double pivot = A[i][i];
        for (int col = 0; col < 3; ++col)
            A[i][col] /= pivot;
        b[i] /= pivot;
        for (int r = 0; r < 3; ++r) {
            if (r == i)
                continue;
            // The factor is copied for the same reason: the loop clears A[r][i] before b[r] is
            // updated.
            const double factor = A[r][i];
            for (int col = 0; col < 3; ++col)
                A[r][col] -= factor * A[i][col];
            b[r] -= factor * b[i];
        }
    }
    // A has been reduced to the identity matrix, so b now holds the solution in the order of the
    // unknowns.
    for (int i = 0; i < 3; ++i)
        x[i] = b[i];
}
