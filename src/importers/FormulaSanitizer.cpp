/*
 * Rewrites a chemical formula in one pass from left to right, after its phase markers have been
 * taken out. trySanitizeStrict is the way in and turns the exceptions of sanitizeStrictImpl into a
 * false return. A parenthesised group is tried as a charge, then as chemistry, in which case
 * sanitizeStrictImpl calls itself on the content; otherwise the group is dropped. For example
 * "Ca(2+)(aq)" loses "(aq)", becomes "Ca++" and ends as "Ca++(aq)". The symbol and phase tables
 * are filled in the constructor and only read afterwards.
 */
#include "FormulaSanitizer.h"

#include <cstring>
#include <stdexcept>

namespace {

const char *const elementSymbols[] = {
    "H",  "He", "Li", "Be", "B",  "C",  "N",  "O",  "F",  "Ne", "Na", "Mg", "Al", "Si", "P",
    "S",  "Cl", "Ar", "K",  "Ca", "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn",
    "Ga", "Ge", "As", "Se", "Br", "Kr", "Rb", "Sr", "Y",  "Zr", "Nb", "Mo", "Tc", "Ru", "Rh",
    "Pd", "Ag", "Cd", "In", "Sn", "Sb", "Te", "I",  "Xe", "Cs", "Ba", "La", "Ce", "Pr", "Nd",
    "Pm", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho", "Er", "Tm", "Yb", "Lu", "Hf", "Ta", "W",  "Re",
    "Os", "Ir", "Pt", "Au", "Hg", "Tl", "Pb", "Bi", "Po", "At", "Rn", "Fr", "Ra", "Ac", "Th",
    "Pa", "U",  "Np", "Pu", "Am", "Cm", "Bk", "Cf", "Es", "Fm", "Md", "No", "Lr", "Rf", "Db",
    "Sg", "Bh", "Hs", "Mt", "Ds", "Rg", "Cn", "Nh", "Fl", "Mc", "Lv", "Ts", "Og"};

// Nesting depth past which a formula is refused instead of recursing further.
constexpr int maxDepth = 64;

// Plain ASCII comparisons, unlike the <cctype> functions, do not depend on the locale and accept
// negative char values, so bytes of UTF-8 text simply match none of these tests.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }

// Position of the ")" closing the "(" at open, counting nesting; npos when none.
size_t closingParen(const std::string &text, size_t open)
{
    // The parenthesis at open itself raises depth to 1, so in "((A)B)" the one at position 3
    // brings it back to 1 and the one at 5 is returned.
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        if (text[i] == '(')
            ++depth;
        else if (text[i] == ')' && --depth == 0)
            return i;
    }
    return std::string::npos;
}

} // namespace

FormulaSanitizer::FormulaSanitizer()
    : phases{"(s)", "(aq)", "(l)", "(c)", "(g)"}
{
    for (const char *s : elementSymbols)
        symbols.insert(s);
}

FormulaSanitizer::~FormulaSanitizer() = default;

bool FormulaSanitizer::trySanitizeStrict(const std::string &formula, std::string &result,
                                         std::string *error) const
{
    try {
        result = sanitizeStrictImpl(formula, 0);
        return true;
    } catch (const std::exception &e) {
        result.clear();
        if (error)
            *error = e.what();
    } catch (...) {
        result.clear();
        if (error)
            *error = "Unknown error in FormulaSanitizer";
    }
    return false;
}

size_t FormulaSanitizer::symbolAt(const std::string &text, size_t pos) const
{
    if (pos >= text.size() || !isUpper(text[pos]))
        return 0;
    // A lower-case letter always joins the symbol: "Co" is one symbol, "CO" starts with "C", and
    // "Hx" gives 0 with no second try as "H".
    const size_t len = (pos + 1 < text.size() && isLower(text[pos + 1])) ? 2 : 1;
    return symbols.count(text.substr(pos, len)) ? len : 0;
}

std::string FormulaSanitizer::sanitizeStrictImpl(const std::string &formula, int depth) const
{
    if (formula.empty())
        throw std::runtime_error("Empty formula string");
    if (depth > maxDepth)
        throw std::runtime_error("Formula nested too deeply");

    std::string phase;
    // Markers must go before the loop, which would take "(aq)" for a group without chemistry and
    // drop it.
    const std::string body = stripAndCapturePhase(formula, phase);

    std::string out;
    out.reserve(body.size());
    size_t i = 0;
    while (i < body.size()) {
        const char c = body[i];
        if (isSpace(c) || c == ',' || c == ';') {
            ++i;
        } else if (c == '+' || c == '-' || c == ':' || c == ')' || c == '.' || isDigit(c)) {
            out += c;
            ++i;
        } else if (c == '(') {
            const size_t close = closingParen(body, i);
            if (close == std::string::npos)
                throw std::runtime_error("Unmatched '(' in formula");
            const std::string content = body.substr(i + 1, close - i - 1);
            int count = 0;
            char sign = 0;
            // The charge test comes first because digits and signs also pass as chemical content;
            // "(2+)" would otherwise be copied with its parentheses.
            if (parseParenCharge(content, count, sign)) {
                if (count > max_charge)
                    throw std::runtime_error("Charge too large in formula");
                // "(3+)" becomes "+++"; the limit checked above bounds the length of this run.
                out.append(size_t(count), sign);
            } else if (isChemicalParenContent(content, depth + 1)) {
                out += '(';
                out += sanitizeStrictImpl(content, depth + 1);
                out += ')';
            }
            i = close + 1;
        } else if (isUpper(c)) {
            const size_t len = (i + 1 < body.size() && isLower(body[i + 1])) ? 2 : 1;
            const std::string sym = body.substr(i, len);
            i += len;
            if (symbols.count(sym)) {
                out += sym;
            } else {
                // An unknown symbol takes its count with it.
                while (i < body.size() && (isDigit(body[i]) || body[i] == '.'))
                    ++i;
            }
        } else {
            ++i;
        }
    }
    // The phase does not count as content: "(aq)" alone leaves an empty body and fails.
    if (out.empty())
        throw std::runtime_error("Formula reduced to empty after sanitization");
    return out + phase;
}

std::string FormulaSanitizer::stripAndCapturePhase(const std::string &text, std::string &phase) const
{
    std::string body;
    body.reserve(text.size());
    phase.clear();
    size_t i = 0;
    while (i < text.size()) {
        std::string found;
        size_t len = 0;
        if (text[i] == '(' && matchAllowedPhase(text, i, found, len)) {
            // Markers are removed wherever they stand and the last one wins, so a text with "(s)"
            // and later "(aq)" ends with "(aq)" only.
            phase = found;
            i += len;
        } else {
            body += text[i++];
        }
    }
    return body;
}

bool FormulaSanitizer::matchAllowedPhase(const std::string &text, size_t pos, std::string &phase,
                                         size_t &length) const
{
    for (const std::string &p : phases) {
        // The comparison is case-sensitive, so "(S)" stays a sulfur group. Near the end of the
        // text compare takes the shorter rest, which then does not match.
        if (text.compare(pos, p.size(), p) == 0) {
            phase = p;
            length = p.size();
            return true;
        }
    }
    return false;
}

// Accepts digits followed by one sign, with spaces allowed around both, as in "2+" or " 3 - ". A
// missing number, a zero count or further text gives false, and count and sign are set only on
// success.
bool FormulaSanitizer::parseParenCharge(const std::string &content, int &count, char &sign)
{
    size_t i = 0;
    const size_t n = content.size();
    while (i < n && isSpace(content[i]))
        ++i;
    const size_t digitsStart = i;
    long long value = 0;
    while (i < n && isDigit(content[i])) {
        // Saturate: a count this large is refused by the caller anyway.
        if (value < 1000000000LL)
            value = value * 10 + (content[i] - '0');
        ++i;
    }
    if (i == digitsStart)
        return false;
    while (i < n && isSpace(content[i]))
        ++i;
    if (i >= n || (content[i] != '+' && content[i] != '-'))
        return false;
    const char s = content[i++];
    while (i < n && isSpace(content[i]))
        ++i;
    if (i != n || value <= 0)
        return false;
    count = value > 2147483647LL ? 2147483647 : int(value);
    sign = s;
    return true;
}

// Stricter than the main loop, which skips what it does not know: here one unknown symbol, comma
// or lower-case letter outside a symbol rejects the whole group. Empty content passes, so "()"
// reaches the recursive call, which throws, and the whole formula fails.
bool FormulaSanitizer::isChemicalParenContent(const std::string &content, int depth) const
{
    if (depth > maxDepth)
        return false;
    size_t i = 0;
    while (i < content.size()) {
        const char c = content[i];
        if (isSpace(c) || c == '+' || c == '-' || c == '.' || c == ':' || isDigit(c)) {
            ++i;
        } else if (isUpper(c)) {
            const size_t len = symbolAt(content, i);
            if (len == 0)
                return false;
            i += len;
            while (i < content.size() && (isDigit(content[i]) || content[i] == '.'))
                ++i;
        } else if (c == '(') {
            const size_t close = closingParen(content, i);
            if (close == std::string::npos)
                return false;
            if (!isChemicalParenContent(content.substr(i + 1, close - i - 1), depth + 1))
                return false;
            i = close + 1;
        } else {
            return false;
        }
    }
    return true;
}
