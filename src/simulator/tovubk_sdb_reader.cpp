// The sdb line reader and section search, the format line, and the two settings
// sections SIMULATION_CONTROL and SIMULATION_CONSTANTS.
#include "tovubk.h"

#include "sim_text.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <map>

using sim_text::to_int;
using sim_text::word_at;

int tovubk::get_a_line(std::istream &file, std::string &line)
{
    line.clear();
    line_file = &file;
    std::streambuf *buffer = file.rdbuf();
    if (!buffer)
        return eof_code;
    int code = 0;
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            // A last line without its line feed is not read.
            file.setstate(std::ios::eofbit);
            code = eof_code;
            break;
        }
        if (c == '\n')
            break;
        line.push_back(static_cast<char>(c));
        if (line.size() == static_cast<std::size_t>(line_limit)) {
            const int next = buffer->sgetc();
            if (next == '\n') {
                buffer->sbumpc();
                break;
            }
            if (next == std::char_traits<char>::eof())
                continue; // ends as a last line without line feed
            // A binary file would be read forever, a line of its bytes at a time.
            refuse_nul_bytes(file, line);
            // The rest of the line is no value of any keyword: it is skipped whole, with one
            // message, so a long line cannot flood the console with its pieces.
            long long rest = 0;
            for (int skip = buffer->sbumpc(); skip != std::char_traits<char>::eof() && skip != '\n';
                 skip = buffer->sbumpc())
                ++rest;
            // The file is read in several passes: each long line is said once.
            const long long end = buffer->pubseekoff(0, std::ios::cur, std::ios::in);
            if (std::find(long_lines_said.begin(), long_lines_said.end(), end) == long_lines_said.end()) {
                long_lines_said.push_back(end);
                say(" ##  file string too long :\n  >  [ %s ]\n", line.c_str());
                say("\t##  LINE %d : ITS LAST %lld CHARACTERS ARE NOT READ.\n", sim_text::line_number(file), rest);
            }
            break;
        }
    }
    if (code != eof_code)
        refuse_nul_bytes(file, line);
    line_text = line;
    return code;
}

void tovubk::refuse_nul_bytes(std::istream &file, const std::string &line)
{
    // A text file holds no NUL byte; the words around one would be read without it.
    if (line.find('\0') == std::string::npos)
        return;
    // The line read, or read so far: the one the position is in or has just ended.
    const int number = sim_text::line_number(file);
    std::string shown = line.substr(0, static_cast<std::size_t>(message_limit));
    for (char &c : shown)
        if (c == '\0' || c == '\r')
            c = ' ';
    line_text.clear();
    const std::string fault = sim_text::format("NUL BYTES IN LINE %d : NOT A TEXT FILE", number);
    if (line_source.empty()) {
        say("\t##  LINE %d [ %s ] : NUL BYTES, NOT A TEXT FILE.\n", number, shown.c_str());
        simulation_terminate(fault);
    }
    say("\t##  %s [ %s ] : LINE %d [ %s ] : NUL BYTES, NOT A TEXT FILE.\n", line_source.c_str(),
        line_source_path.c_str(), number, shown.c_str());
    simulation_terminate(line_source + " : " + fault);
}

double tovubk::real(const std::string &word)
{
    if (sim_text::non_finite(word))
        refuse_line(sim_text::format("VALUE [ %s ] IS NOT A FINITE NUMBER", word.c_str()));
    if (sim_text::hex_form(word))
        refuse_line(sim_text::format("VALUE [ %s ] IS NOT A DECIMAL NUMBER", word.c_str()));
    return sim_text::to_double(word);
}

double tovubk::real_in(const std::string &word, double low, double high)
{
    const double v = real(word);
    if (!(v >= low && v <= high))
        refuse_line(std::isinf(high) ? sim_text::format("VALUE [ %s ] IS BELOW %lg", word.c_str(), low)
                                     : sim_text::format("VALUE [ %s ] IS OUTSIDE %lg .. %lg", word.c_str(), low, high));
    return v;
}

double tovubk::positive_up_to(const std::string &word, double high)
{
    const double v = real(word);
    if (!(v > 0.0 && v <= high))
        refuse_line(sim_text::format("VALUE [ %s ] IS NOT ABOVE 0 AND AT MOST %lg", word.c_str(), high));
    return v;
}

double tovubk::stoich_coef(const std::string &word)
{
    // Beyond these the balances lose every digit of the other species.
    const double v = real_in(word, -1000.0, 1000.0);
    if (v != 0.0 && std::fabs(v) < 1e-6)
        refuse_line(sim_text::format("COEFFICIENT [ %s ] IS NEITHER 0 NOR OF A SIZE FROM 1e-06 TO 1000", word.c_str()));
    return v;
}

void tovubk::refuse_line(const std::string &what)
{
    const std::vector<std::string> w = sim_text::words(line_text);
    const std::string keyword = w.empty() ? std::string("(empty line)") : w[0];
    const int number = line_file ? sim_text::line_number(*line_file) : 0;
    std::string shown = line_text;
    if (shown.size() > static_cast<std::size_t>(message_limit))
        shown.resize(message_limit);
    for (char &c : shown)
        if (c == '\0' || c == '\r')
            c = ' ';
    say("\t##  LINE %d [ %s ] : %s %s.\n", number, shown.c_str(), keyword.c_str(), what.c_str());
    simulation_terminate(sim_text::format("%s %s, LINE %d", keyword.c_str(), what.c_str(), number));
}

int tovubk::get_words(std::istream &file, std::vector<std::string> &words)
{
    std::string line;
    const int code = get_a_line(file, line);
    words = code == eof_code ? std::vector<std::string>() : sim_text::words(line);
    return code;
}

bool tovubk::segment_line(std::istream &file, std::vector<std::string> &words)
{
    while (get_words(file, words) != eof_code)
        if (!words.empty())
            return words[0] != "END";
    return false;
}

void tovubk::rewind(std::istream &file)
{
    file.clear();
    file.seekg(0);
}

int tovubk::dbm_locate_keyword(std::istream &file, const std::string &keyword)
{
    std::vector<std::string> w;
    while (get_words(file, w) != eof_code)
        if (!w.empty() && w[0] == keyword && !unread_block_here(file))
            return found;
    say("\t##  EOF, .sdb file; looking for section %s.\n", keyword.c_str());
    return eof_code;
}

int tovubk::dbm_verify_name(std::istream &file, const std::string &name, const std::string &caller)
{
    std::vector<std::string> w;
    for (;;) {
        if (get_words(file, w) == eof_code) {
            say("\t##  EOF, a data file on NAME %s.\n", name.c_str());
            return 0;
        }
        if (w.empty())
            continue;
        if (w[0] == "SECTION") {
            say("\t##  NAME not in data file for %s.\n", name.c_str());
            return 0;
        }
        if (w[0] != "NAME")
            continue;
        if (word_at(w, 1) == name)
            return 1;
        say("\t##  Inconsistent NAME [ %s ],\n", word_at(w, 1).c_str());
        say("\t    in data file for [ %s ] from [ %s ].\n", name.c_str(), caller.c_str());
        return 0;
    }
}

int tovubk::read_count(const std::string &word, const char *what)
{
    const int n = to_int(word);
    if (n < 0 || n > count_limit || !sim_text::whole_number(word)) {
        const int number = line_file ? sim_text::line_number(*line_file) : 0;
        say("\t##  %s COUNT [ %s ] OUTSIDE 0 .. %d or not a whole number, LINE %d.\n", what, word.c_str(),
            count_limit, number);
        simulation_terminate(sim_text::format("%s COUNT OUT OF RANGE, LINE %d", what, number));
    }
    return n;
}

int tovubk::read_list_count(std::istream &file, const char *keyword)
{
    std::vector<std::string> w;
    while (get_words(file, w) != eof_code)
        if (!w.empty() && w[0] == keyword)
            return read_count(word_at(w, 1), keyword);
    return -1;
}

void tovubk::read_list_id(std::istream &file, std::vector<std::string> &words, const char *section, int have,
                          int wanted, const char *what)
{
    for (;;) {
        if (get_words(file, words) == eof_code) {
            say("\t##  EOF, %s holds %d of %d %s.\n", section, have, wanted, what);
            simulation_terminate(sim_text::format("INCOMPLETE %s", section));
        }
        if (!words.empty() && words[0] == "ID")
            return;
    }
}

void tovubk::dbm_repeated_blocks(std::istream &file, bool say_notes)
{
    // The settings sections are read once, from the top; a data block is looked up by
    // its name, so only the first block of a name is ever meant.
    static const char *const read_once[] = {"SIMULATION_CONTROL", "SIMULATION_CONSTANTS"};
    static const char *const named[] = {"DATA_RXN_SLOW", "DATA_RXN_FAST", "DATA_SOLID",
                                        "DATA_SOLUTE",   "DATA_WATER",    "DATA_LITH"};
    // The lines that open a section or block, and so end the block before them.
    static const char *const headers[] = {
        "SIMULATION_CONTROL", "SIMULATION_CONSTANTS",   "REACTIONS_KINETIC_LIST", "REACTIONS_EQUILIBRIUM_LIST",
        "DATA_RXN_SLOW",      "DATA_RXN_FAST",          "DATA_SOLID",             "DATA_SOLUTE",
        "WATER_COMPOSITION_LIST", "DATA_WATER",         "LITHOLOGY_LIST",         "DATA_LITH",
        "SECTION_START",      "SEGMENT_WATERCOLUMN",    "DATA_SUBS"};
    auto among = [](const auto &list, const std::string &word) {
        return std::find_if(std::begin(list), std::end(list), [&](const char *h) { return word == h; })
               != std::end(list);
    };
    auto note = [&](const std::string &what, int line, int first) {
        if (!say_notes)
            return;
        const std::string text =
            sim_text::format("%s OF LINE %d IS NOT READ : THE ONE OF LINE %d IS USED", what.c_str(), line, first);
        say("\t >  %s.\n", text.c_str());
        message_add(text);
    };
    std::map<std::string, int> first_line; // by the section's name, or a block's keyword and name
    struct block
    {
        std::string key;
        int line = 0;
        long long at = -1; // where the reader stands after its first line
        bool named = false;
    } current;
    unread_blocks.clear();
    rewind(file);
    std::vector<std::string> w;
    int line = 0;
    while (get_words(file, w) != eof_code) {
        ++line;
        if (w.empty())
            continue;
        if (among(headers, w[0])) {
            current = {w[0], line, static_cast<long long>(file.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in)),
                       false};
            if (among(read_once, w[0])) {
                const auto [at, fresh] = first_line.try_emplace(w[0], line);
                if (!fresh)
                    note(w[0], line, at->second);
            }
            continue;
        }
        if (w[0] != "NAME" || current.named || !among(named, current.key))
            continue;
        current.named = true;
        const std::string what = current.key + " " + word_at(w, 1);
        const auto [at, fresh] = first_line.try_emplace(what, current.line);
        if (fresh)
            continue;
        note(what, current.line, at->second);
        if (current.at >= 0)
            unread_blocks.push_back(current.at);
    }
    rewind(file);
}

bool tovubk::unread_block_here(std::istream &file) const
{
    if (unread_blocks.empty())
        return false;
    const long long here = file.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in);
    return std::find(unread_blocks.begin(), unread_blocks.end(), here) != unread_blocks.end();
}

void tovubk::dbm_format_info(std::istream &file)
{
    rewind(file);
    std::vector<std::string> w;
    if (get_words(file, w) == eof_code) {
        say("\t##  EOF while trying to read file format information.\n");
        return;
    }
    sdb_format = to_int(word_at(w, 0));
    for (std::size_t v = 0; v < 3; ++v)
        if (v + 1 < w.size())
            sdb_version[v] = w[v + 1];
}

namespace {

// Finds a settings section from the top of the file; false, and said, when it is missing.
bool settings_start(tovubk &sim, std::istream &file, const char *section)
{
    tovubk::rewind(file);
    if (sim.dbm_locate_keyword(file, section) == tovubk::found)
        return true;
    sim.say("\t##  EOF while looking for header information.\n");
    return false;
}

// The next non-empty line of a settings section; false at its END line, and said at the end of the file.
bool settings_line(tovubk &sim, std::istream &file, std::vector<std::string> &w)
{
    for (;;) {
        if (sim.get_words(file, w) == tovubk::eof_code) {
            sim.say("\t##  EOF while looking for header information.\n");
            return false;
        }
        if (!w.empty())
            return w[0] != "END";
    }
}

// The same setting: word for word, or the same number in another form ("0.01", "1e-2").
bool same_values(const std::vector<std::string> &a, const std::vector<std::string> &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 1; i < a.size(); ++i)
        if (a[i] != b[i] && (sim_text::non_finite(a[i]) || sim_text::non_finite(b[i]) ||
                             sim_text::to_double(a[i]) != sim_text::to_double(b[i])))
            return false;
    return true;
}

std::string value_text(const std::vector<std::string> &w)
{
    std::string out;
    for (std::size_t i = 1; i < w.size(); ++i)
        out += (i > 1 ? " " : "") + w[i];
    return out;
}

// A keyword given again in its section is said, naming both lines.
struct settings_seen
{
    struct entry
    {
        std::vector<std::string> words;
        int line;
    };
    std::map<std::string, entry> by_keyword;

    void read(tovubk &sim, const std::vector<std::string> &w, int line)
    {
        const auto at = by_keyword.find(w[0]);
        if (at != by_keyword.end() && !same_values(at->second.words, w)) {
            const std::string note =
                sim_text::format("%s [ %s ] OF LINE %d REPLACES [ %s ] OF LINE %d", w[0].c_str(), value_text(w).c_str(),
                                 line, value_text(at->second.words).c_str(), at->second.line);
            sim.say("\t >  %s.\n", note.c_str());
            sim.message_add(note);
        }
        by_keyword[w[0]] = {w, line};
    }
};

// The row of a keyword that sets one value; the rows of lists, one entry a line
// (OPT_TRELEM, RATE_ADJ_MICROBE), have no member and may repeat.
const sim_option *settings_row(const std::vector<std::string> &w, sim_section section)
{
    for (const sim_option &row : sim_option_table())
        if (row.section == section && row.keyword && w[0] == row.keyword)
            return row.whole || row.real ? &row : nullptr;
    return nullptr;
}

// The line that sets each option last. The older keywords of an option share its members,
// so the last line of any of them wins.
struct last_lines
{
    std::vector<std::pair<const sim_option *, int>> by_option;

    void mark(const sim_option &row, int line)
    {
        for (auto &[option, at] : by_option)
            if (option->whole == row.whole && option->real == row.real) {
                at = line;
                return;
            }
        by_option.emplace_back(&row, line);
    }
    // False for a line a later line of its option replaces.
    bool wins(const sim_option &row, int line) const
    {
        for (const auto &[option, at] : by_option)
            if (option->whole == row.whole && option->real == row.real)
                return at == line;
        return true;
    }
};

// Finds the last line of each option of a section without a word on the console. With a
// grid file every OPT_SIMTYPE line is read in turn, as the first of a grid's type fixes it.
last_lines settings_last_lines(tovubk &sim, std::istream &file, const char *name, sim_section section)
{
    last_lines last;
    tovubk::rewind(file);
    std::vector<std::string> w;
    bool inside = false;
    while (sim.get_words(file, w) != tovubk::eof_code) {
        if (w.empty())
            continue;
        if (!inside) {
            inside = w[0] == name;
            continue;
        }
        if (w[0] == "END")
            break;
        const sim_option *row = settings_row(w, section);
        if (row && !(w[0] == "OPT_SIMTYPE" && sim.grid_given))
            last.mark(*row, sim_text::line_number(file));
    }
    return last;
}

// Reads one settings section through the option table; unknown keywords are skipped
// without a message. Of an option given again only its last line is read, and checked,
// unless its row reads every line.
void read_settings(tovubk &sim, std::istream &file, const char *name, sim_section section)
{
    const last_lines last = settings_last_lines(sim, file, name, section);
    if (!settings_start(sim, file, name))
        return;
    settings_seen seen;
    std::vector<std::string> w;
    while (settings_line(sim, file, w)) {
        const int line = sim_text::line_number(file);
        // With a grid file, the grid's model type stands and the line is ignored (said).
        const bool ignored =
            w[0] == "OPT_SIMTYPE" && sim.grid_given && (sim.OPT_SIMTYPE == simtype_2d || sim.OPT_SIMTYPE == simtype_3d);
        const sim_option *single = settings_row(w, section);
        if (!ignored && single)
            seen.read(sim, w, line);
        if (single && !single->every_line && !last.wins(*single, line))
            continue;
        for (const sim_option &row : sim_option_table()) {
            if (row.section != section || !row.keyword || w[0] != row.keyword)
                continue;
            const std::string &v1 = word_at(w, 1);
            switch (row.kind) {
            // "1e9" or "nan" must not pass as its leading digits; a word without them reads as 0.
            case sim_kind::whole:
                if (!sim_text::whole_number(v1))
                    sim.refuse_line(sim_text::format("VALUE [ %s ] IS NOT A WHOLE NUMBER", v1.c_str()));
                // Counts and intervals out of their range would run without meaning: OUT_STEP
                // -1 writes an output at every step.
                if (to_int(v1) < row.low || to_int(v1) > row.high)
                    sim.refuse_line(
                        sim_text::format("VALUE [ %s ] IS OUTSIDE %d .. %d", v1.c_str(), row.low, row.high));
                sim.*row.whole = to_int(v1);
                break;
            case sim_kind::whole_real:
                if (!sim_text::whole_number(v1))
                    sim.refuse_line(sim_text::format("VALUE [ %s ] IS NOT A WHOLE NUMBER", v1.c_str()));
                sim.*row.real = to_int(v1);
                break;
            case sim_kind::real:
                sim.*row.real = sim.real(v1) * row.scale;
                break;
            case sim_kind::special:
                row.read(sim, row, w);
                break;
            }
            // A finite word can still overflow in its unit ("1e308" years in seconds).
            if (row.real && !std::isfinite(sim.*row.real))
                sim.refuse_line(sim_text::format("VALUE [ %s ] IS NOT A FINITE NUMBER IN THE UNIT KEPT (%lg)",
                                                 value_text(w).c_str(), sim.*row.real));
            break;
        }
    }
}

} // namespace

void tovubk::dbm_simulation_control(std::istream &file)
{
    read_settings(*this, file, "SIMULATION_CONTROL", sim_section::control);
}

void tovubk::dbm_simulation_constants(std::istream &file)
{
    read_settings(*this, file, "SIMULATION_CONSTANTS", sim_section::constants);
}
