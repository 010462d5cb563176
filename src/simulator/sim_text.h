#pragma once
// Text helpers of the simulator: the sdb word rules, the C-style number reading and
// printf-style formatting into std::string. Standard library only.

#include <cstdarg>
#include <ctime>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace sim_text {

// Word separators of the sdb and grid files: blank, comma, tab, line feed, carriage return.
inline constexpr std::string_view delimiters = " ,\t\n\r";

// The words of a line, split at any run of delimiters.
std::vector<std::string> words(std::string_view line);

// The leading decimal integer of a word (optional sign), 0 when there is none;
// values beyond the int range are clamped.
int to_int(std::string_view word);
// The leading decimal number of a word (sign, fraction, exponent), 0 when there is none.
double to_double(std::string_view word);

// True when a word reads as a number that is not finite: "nan" or "inf" (any case, with a
// sign), or a decimal form beyond the double range ("1e400").
bool non_finite(std::string_view word);
// True when a word reads as a whole number: its decimal form equals its leading integer
// ("12", "12.0", a word without a number), so "1e9" or "2.5" as a count is caught, and it
// is no hexadecimal form.
bool whole_number(std::string_view word);
// True when a word is written in the C library's hexadecimal form ("0x10", "-0x1p-10"),
// which is no number of the simulator's files: it would read as its leading 0.
bool hex_form(std::string_view word);

// True when the whole word is a decimal integer within the int range: an optional sign
// and digits, nothing after them ("5abc", "0x10", "2.5" and "1e9" are not).
bool integer_word(std::string_view word);
// True when a word begins with a number ("12", "-.5", "5abc"), whatever follows it.
bool number_head(std::string_view word);

// The 1-based number of the line that ends before position `at` of a seekable stream
// (the current position when `at` is -1): the line feeds before it, plus one for a last
// line without one. 0 when the stream cannot seek. The stream's position is kept.
int line_number(std::istream &file, long long at = -1);

// Word i of a list, or an empty text when the list is shorter.
inline const std::string &word_at(const std::vector<std::string> &w, std::size_t i)
{
    static const std::string none;
    return i < w.size() ? w[i] : none;
}

// A lower-case copy (ASCII).
std::string to_lower(std::string_view text);

// Appends a blank and x as "%g" prints it (six significant digits), without printf:
// the data lines write thousands of numbers an output.
void append_g(std::string &out, double x);
// Appends a blank and n in decimal.
void append_int(std::string &out, int n);

// printf into a std::string.
std::string format(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
std::string vformat(const char *fmt, va_list args);

// The standard 24-character local date and time ("Mon Jan  5 10:20:30 2026").
std::string date_24(std::time_t when);

// What a null text prints as in the simulator's formatted output.
inline const char *or_null(const std::string &text) { return text.empty() ? "(null)" : text.c_str(); }

// The whole part of x as an int, clamped into the int range (0 for NaN).
int whole(double x);

// Scans keyword-value pairs from word `from` on: a known keyword takes its value words,
// any other word is skipped on its own. `take(word, position)` returns how many value
// words it used, or -1 for a word it does not know.
template <class Take>
void scan_pairs(const std::vector<std::string> &w, std::size_t from, Take take)
{
    std::size_t i = from;
    while (i < w.size()) {
        const int used = take(w[i], i);
        i += used < 0 ? 1 : static_cast<std::size_t>(used) + 1;
    }
}

} // namespace sim_text
