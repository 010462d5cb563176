/*
 * Splits input lines into words, turns words into numbers under strict decimal rules, and builds
 * output text. The conversions never report failure: they return 0 or a clamped value, so a caller
 * that must reject bad input asks the predicates first. Those predicates build on the conversions,
 * comparing or testing what they return. The functions keep no state between calls; the appending
 * ones only extend the string they are given.
 */
#include "sim_text.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <system_error>

namespace sim_text {

std::vector<std::string> words(std::string_view line)
{
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos < line.size()) {
        pos = line.find_first_not_of(delimiters, pos);
        if (pos == std::string_view::npos)
            break;
        const std::size_t end = line.find_first_of(delimiters, pos);
        // At the last word `end` is npos: substr then takes the rest, and `pos` becomes npos,
        // which ends the loop.
        out.emplace_back(line.substr(pos, end == std::string_view::npos ? end : end - pos));
        pos = end;
    }
    return out;
}

int to_int(std::string_view word)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < word.size() && (word[i] == '+' || word[i] == '-'))
        negative = word[i++] == '-';
    long long value = 0;
    bool any = false;
    for (; i < word.size() && std::isdigit(static_cast<unsigned char>(word[i])); ++i) {
        any = true;
        // Once the value passes this bound further digits are dropped, so the multiplication
        // cannot overflow. The value is by then far beyond the int range, so the clamps below
        // still give the right limit.
        if (value <= LLONG_MAX / 10 - 10)
            value = value * 10 + (word[i] - '0');
    }
    if (!any)
        return 0;
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

double to_double(std::string_view word)
{
    // Take only the leading decimal form, so "inf", "nan" and hex floats read as 0
    // and "12abc" as 12.
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t start = i;
        while (i < word.size() && std::isdigit(static_cast<unsigned char>(word[i])))
            ++i;
        return i > start;
    };
    if (i < word.size() && (word[i] == '+' || word[i] == '-'))
        ++i;
    bool mantissa = digits();
    if (i < word.size() && word[i] == '.') {
        ++i;
        // digits() comes first so that it runs even when a whole part was found; the other order
        // would short-circuit and leave the fraction of "2.5" unread.
        mantissa = digits() || mantissa;
    }
    if (!mantissa)
        return 0.0;
    std::size_t end = i;
    if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
        ++i;
        if (i < word.size() && (word[i] == '+' || word[i] == '-'))
            ++i;
        // The exponent counts only if it has digits: "3e" and "3e+" leave `end` before the "e" and
        // read as 3.
        if (digits())
            end = i;
    }
    // strtod needs a terminated text, which a string_view does not promise; the copy also cuts off
    // whatever follows the number.
    const std::string text(word.substr(0, end));
    return std::strtod(text.c_str(), nullptr);
}

bool non_finite(std::string_view word)
{
    std::size_t i = 0;
    if (i < word.size() && (word[i] == '+' || word[i] == '-'))
        ++i;
    // Compares three letters only, so "infinity" matches as well.
    auto is = [&](const char *name) {
        for (std::size_t n = 0; n < 3; ++n)
            if (i + n >= word.size() || std::tolower(static_cast<unsigned char>(word[i + n])) != name[n])
                return false;
        return true;
    };
    if (is("nan") || is("inf"))
        return true;
    // Without an exponent a decimal form needs more than 308 digits to pass the double range.
    if (word.size() < 300 && word.find_first_of("eE") == std::string_view::npos)
        return false;
    return !std::isfinite(to_double(word));
}

bool whole_number(std::string_view word)
{
    // "2.5" fails as 2.5 against 2, "1e9" as 1000000000 against 1, and "3000000000" because to_int
    // clamps it. "abc" passes, both readings being 0.
    return !non_finite(word) && !hex_form(word) && to_double(word) == static_cast<double>(to_int(word));
}

bool hex_form(std::string_view word)
{
    if (!word.empty() && (word[0] == '+' || word[0] == '-'))
        word.remove_prefix(1);
    return word.size() >= 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
}

bool integer_word(std::string_view word)
{
    // from_chars takes a minus sign but no plus, so the plus is removed here.
    if (!word.empty() && word[0] == '+')
        word.remove_prefix(1);
    if (word.empty() || word[0] == '+')
        return false;
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc() && end == word.data() + word.size();
}

bool number_head(std::string_view word)
{
    std::size_t i = 0;
    if (i < word.size() && (word[i] == '+' || word[i] == '-'))
        ++i;
    if (i < word.size() && word[i] == '.')
        ++i;
    return i < word.size() && std::isdigit(static_cast<unsigned char>(word[i]));
}

int line_number(std::istream &file, long long at)
{
    // Works on the buffer rather than the stream, so an end-of-file or fail flag already set does
    // not stop the count and is left as it was.
    std::streambuf *buffer = file.rdbuf();
    if (!buffer)
        return 0;
    const std::streampos here = buffer->pubseekoff(0, std::ios::cur, std::ios::in);
    if (here == std::streampos(-1))
        return 0;
    const long long end = at < 0 ? static_cast<long long>(here) : at;
    if (buffer->pubseekpos(0, std::ios::in) == std::streampos(-1))
        return 0;
    int lines = 0;
    bool open_line = false;
    for (long long n = 0; n < end; ++n) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof())
            break;
        open_line = c != '\n';
        if (!open_line)
            ++lines;
    }
    buffer->pubseekpos(here, std::ios::in);
    return open_line ? lines + 1 : lines;
}

std::string to_lower(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void append_g(std::string &out, double x)
{
    char buffer[32];
    buffer[0] = ' ';
    if (!std::isfinite(x)) {
        // The C library's own words for them ("nan", "-nan", "inf", "-inf").
        const int n = std::snprintf(buffer + 1, sizeof buffer - 1, "%g", x);
        out.append(buffer, static_cast<std::size_t>(n) + 1);
        return;
    }
    // The same digits as "%g": to_chars with a precision rounds as printf does.
    const auto [end, error] = std::to_chars(buffer + 1, buffer + sizeof buffer, x, std::chars_format::general, 6);
    out.append(buffer, error == std::errc() ? static_cast<std::size_t>(end - buffer) : 1);
}

void append_int(std::string &out, int n)
{
    char buffer[16];
    buffer[0] = ' ';
    const auto [end, error] = std::to_chars(buffer + 1, buffer + sizeof buffer, n);
    out.append(buffer, error == std::errc() ? static_cast<std::size_t>(end - buffer) : 1);
}

std::string vformat(const char *fmt, va_list args)
{
    va_list copy;
    // The measuring pass uses up its argument list, so it gets a copy and `args` stays fresh for
    // the second pass.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0)
        return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    return out;
}

std::string format(const char *fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string out = vformat(fmt, args);
    va_end(args);
    return out;
}

std::string date_24(std::time_t when)
{
    std::tm parts{};
    localtime_r(&when, &parts);
    char buffer[64];
    std::strftime(buffer, sizeof buffer, "%a %b %e %H:%M:%S %Y", &parts);
    return buffer;
}

int whole(double x)
{
    // NaN fails both comparisons below and would reach the cast, which is undefined for values an
    // int cannot hold. The cast drops the fraction, so -2.7 gives -2.
    if (std::isnan(x))
        return 0;
    if (x >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (x <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(x);
}

} // namespace sim_text
