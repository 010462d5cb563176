// The sdb line reader and section search, the format line, and the two settings
// sections SIMULATION_CONTROL and SIMULATION_CONSTANTS.
#include "tovubk.h"

#include "sim_text.h"

#include <istream>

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
            // A text file holds no NUL byte: a device or a binary file would be read forever.
            if (line.find('\0') != std::string::npos) {
                line_text.clear();
                const int number = sim_text::line_number(file) + 1;
                say("\t##  LINE %d : NUL BYTES, NOT A TEXT FILE.\n", number);
                simulation_terminate(sim_text::format("NUL BYTES IN LINE %d : NOT A TEXT FILE", number));
            }
            say(" ##  file string too long :\n  >  [ %s ]\n", line.c_str());
            break;
        }
    }
    line_text = line;
    return code;
}

double tovubk::real(const std::string &word)
{
    if (sim_text::non_finite(word))
        refuse_line(sim_text::format("VALUE [ %s ] IS NOT A FINITE NUMBER", word.c_str()));
    return sim_text::to_double(word);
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
        if (!w.empty() && w[0] == keyword)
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
        simulation_terminate(sim_text::format("%s COUNT OUT OF RANGE", what));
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

// Reads one settings section through the option table; unknown keywords are skipped
// without a message.
void read_settings(tovubk &sim, std::istream &file, const char *name, sim_section section)
{
    if (!settings_start(sim, file, name))
        return;
    std::vector<std::string> w;
    while (settings_line(sim, file, w)) {
        for (const sim_option &row : sim_option_table()) {
            if (row.section != section || !row.keyword || w[0] != row.keyword)
                continue;
            const std::string &v1 = word_at(w, 1);
            switch (row.kind) {
            case sim_kind::whole:
                sim.*row.whole = to_int(v1);
                break;
            case sim_kind::whole_real:
                sim.*row.real = to_int(v1);
                break;
            case sim_kind::real:
                sim.*row.real = sim.real(v1) * row.scale;
                break;
            case sim_kind::special:
                row.read(sim, row, w);
                break;
            }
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
