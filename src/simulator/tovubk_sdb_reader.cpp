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

// Solver names by stored code; the two sections share one code set.
const char *solver_name(int code)
{
    switch (code) {
    case 0:
        return "DEFAULT";
    case 1:
        return "GJBAND";
    case 2:
        return "GJPIVOT";
    case 3:
        return "GJRDXN";
    case 4:
        return "LAPACK";
    case 5:
        return "SUPERLU";
    default:
        return "";
    }
}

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

} // namespace

void tovubk::dbm_simulation_control(std::istream &file)
{
    if (!settings_start(*this, file, "SIMULATION_CONTROL"))
        return;
    std::vector<std::string> w;
    while (settings_line(*this, file, w)) {
        const std::string &key = w[0];
        const std::string &v1 = word_at(w, 1);
        const std::string &v2 = word_at(w, 2);
        if (key == "OPT_SIMTYPE") {
            if ((OPT_SIMTYPE == 3 || OPT_SIMTYPE == 4) && grid_given)
                say("\t##  OPT_SIMTYPE [ %s ] IN INPUT FILE IGNORED.\n", v1.c_str());
            else if (to_int(v1) < 0 || to_int(v1) > 4 || !sim_text::whole_number(v1))
                refuse_line(sim_text::format("MODEL TYPE [ %s ] IS NONE OF 0 .. 4", v1.c_str()));
            else
                OPT_SIMTYPE = to_int(v1);
        } else if (key == "OPT_DIR1D" || key == "OPT_ORIENTATION") {
            OPT_DIR1D = to_int(v1);
        } else if (key == "OPT_VZ") {
            OPT_VZ = to_int(v1);
        } else if (key == "OPT_WRI") {
            OPT_WRI = to_int(v1);
        } else if (key == "OPT_WRMT") {
            OPT_WRMT = to_int(v1);
        } else if (key == "OPT_CHARGE") {
            OPT_CHARGE = to_int(v1);
        } else if (key == "OPT_T") {
            OPT_T = to_int(v1);
        } else if (key == "OPT_P1D") {
            OPT_P1D = to_int(v1);
        } else if (key == "OPT_CSEQ_METHOD") {
            OPT_CSEQ_METHOD = to_int(v1);
        } else if (key == "OPT_SLVR_RXN" || key == "OPT_SLVR_PF") {
            const bool rxn = key == "OPT_SLVR_RXN";
            const int n = to_int(v1);
            static const int rxn_codes[] = {0, 2, 4, 5};
            static const int pf_codes[] = {0, 2, 3, 1};
            say("\t##  %s : %d, [ ", key.c_str(), n);
            if (n >= 0 && n <= 3) {
                int &setting = rxn ? OPT_SLVR_RXN : OPT_SLVR_PF;
                setting = rxn ? rxn_codes[n] : pf_codes[n];
                say("%s", solver_name(setting));
            }
            say(" ]\n");
        } else if (key == "OPT_TORTUOSITY") {
            OPT_TORTUOSITY = to_int(v1);
        } else if (key == "OPT_H2O_COMP") {
            OPT_H2O_COMP = to_int(v1);
        } else if (key == "OPT_DIFF_COEF") {
            OPT_DIFF_COEF = to_int(v1);
            if (OPT_DIFF_COEF == 1)
                diff_coef_const = real(v2);
        } else if (key == "OPT_BC_LENGTH" || key == "OPT_BC_LENGTH_X" || key == "OPT_BC_DIST" ||
                   key == "OPT_BC_LENGTH_TOP" || key == "OPT_BC_LENGTH_BOTTOM") {
            int &option = key == "OPT_BC_LENGTH_TOP"      ? OPT_BC_LENGTH_TOP
                          : key == "OPT_BC_LENGTH_BOTTOM" ? OPT_BC_LENGTH_BOTTOM
                                                          : OPT_BC_LENGTH;
            double &length = key == "OPT_BC_LENGTH_TOP"      ? bc_length_top
                             : key == "OPT_BC_LENGTH_BOTTOM" ? bc_length_bottom
                                                             : bc_length;
            option = to_int(v1);
            length = option >= 1 ? real(v2) : 0.0;
        } else if (key == "OPT_BCLAYER" || key == "OPT_BCINLET") {
            OPT_BCINLET = to_int(v1);
        } else if (key == "OPT_BCLAYER_FIXED" || key == "OPT_BCINLET_FIXED") {
            if (NBCINLET_FIXED >= bcinlet_capacity) {
                say("\t##  %s [ %s ] : more than %d items.\n", key.c_str(), v1.c_str(), bcinlet_capacity);
                simulation_terminate("TOO MANY OPT_BCINLET_FIXED ITEMS");
            }
            bcinlet_fixed.push_back(v1);
            ++NBCINLET_FIXED;
        } else if (key == "OPT_TRELEM") {
            if (NTRELEM >= species_capacity - 1) {
                say("\t##  OPT_TRELEM [ %s ] : more than %d entries.\n", v1.c_str(), species_capacity - 1);
                simulation_terminate("TOO MANY OPT_TRELEM ENTRIES");
            }
            pt_trelem &t = trelems[static_cast<std::size_t>(++NTRELEM)];
            t = pt_trelem{};
            t.index = NTRELEM;
            t.rxn_name = v1;
            t.host_name = v2;
            t.trace_name = word_at(w, 3);
            t.kd = real(word_at(w, 4));
        } else if (key == "OPT_ISOTOPE") {
            if (NISOTOPE >= species_capacity - 1) {
                say("\t##  OPT_ISOTOPE [ %s ] : more than %d entries.\n", v1.c_str(), species_capacity - 1);
                simulation_terminate("TOO MANY OPT_ISOTOPE ENTRIES");
            }
            pt_isotope &t = isotopes[static_cast<std::size_t>(++NISOTOPE)];
            t = pt_isotope{};
            t.index = NISOTOPE;
            t.rxn_name = v1;
            t.isotope_name = v2;
            if (word_at(w, 3) == "OPT")
                t.opt = to_int(word_at(w, 4));
        } else if (key == "OPT_TXTR") {
            OPT_TXTR = to_int(v1);
        } else if (key == "SYS_DTINIT" || key == "SYS_DTMAX" || key == "SYS_DTTOL") {
            double &setting = key == "SYS_DTINIT" ? SYS_DTINIT : key == "SYS_DTMAX" ? SYS_DTMAX : SYS_DTTOL;
            setting = real(v1) * (key == "SYS_DTTOL" ? 1.0 : sec_year);
            if (!(setting > 0.0)) {
                say("%%  ERR : %s %lg ", key.c_str(), setting);
                get_cr();
            }
        } else if (key == "SYS_ITER_MT") {
            SYS_ITER_MT = to_int(v1);
        } else if (key == "SYS_ITER_C") {
            SYS_ITER_C = to_int(v1);
        } else if (key == "SYS_CVG_MT") {
            SYS_CVG_MT = real(v1);
        } else if (key == "SYS_CVG_CLN") {
            SYS_CVG_CLN = real(v1);
        } else if (key == "SYS_CVG_CLOW") {
            SYS_CVG_CLOW = real(v1);
        } else if (key == "SYS_CVG_CHIGH") {
            SYS_CVG_CHIGH = real(v1);
        } else if (key == "SYS_CVG_CLIMIT") {
            SYS_CVG_CLIMIT = real(v1);
        } else if (key == "SYS_PV_PERM") {
            SYS_PV_PERM = real(v1);
        } else if (key == "OUT_INTERVALS") {
            OUT_INTERVALS = to_int(v1);
        } else if (key == "OUT_STEP") {
            OUT_STEP = to_int(v1);
        } else if (key == "OUT_SIM_YRS") {
            OUT_SIM_YRS = real(v1);
        } else if (key == "OUT_CLOCK_SEC") {
            OUT_CLOCK_SEC = to_int(v1);
        } else if (key == "OUT_STAT_SEC") {
            OUT_STAT_SEC = to_int(v1);
        } else if (key == "OUT_STAT_STEP") {
            OUT_STAT_STEP = to_int(v1);
        } else if (key == "OUT_MSG_SEC") {
            OUT_MSG_SEC = to_int(v1);
        } else if (key == "OUT_MSG_STEP") {
            OUT_MSG_STEP = to_int(v1);
        } else if (key == "OUT_MSG_NDT") {
            OUT_MSG_NDT = to_int(v1);
        } else if (key == "OUT_MSG_LINES") {
            OUT_MSG_LINES = to_int(v1);
        }
        // Unknown keywords are skipped without a message.
    }
}

void tovubk::dbm_simulation_constants(std::istream &file)
{
    if (!settings_start(*this, file, "SIMULATION_CONSTANTS"))
        return;
    std::vector<std::string> w;
    while (settings_line(*this, file, w)) {
        const std::string &key = w[0];
        const std::string &v1 = word_at(w, 1);
        if (key == "PERM_MODEL") {
            PERM_MODEL = to_int(v1);
        } else if (key == "PERM_POW_R") {
            PERM_POW_R = real(v1);
        } else if (key == "PERM_POW_P") {
            PERM_POW_P = real(v1);
        } else if (key == "PERM_POW_S") {
            PERM_POW_S = real(v1);
        } else if (key == "PERM_COEF") {
            PERM_COEF = real(v1);
        } else if (key == "PERM_FIXED") {
            PERM_FIXED = real(v1);
            SYS_PV_PERM = 0.0;
        } else if (key == "BC_P_OUTLET_MIRROR") {
            if (to_int(v1) != 0) {
                BC_P_OUTLET_MIRROR = true;
                say("\t >  BC_P_OUTLET_MIRROR : outlet BC = inlet BC.\n");
            }
        } else if (key == "BC_P_INLET") {
            double x = real(v1);
            // Values just above 1 atm are a scaled form of the pressure equation.
            if (x > 1.0 && x < 1.001) {
                say("\t >  BC_P_INLET : converted from %g to %g", x, (x - 1.0) * 1e9);
                say(" for P equation scale conversion.\n");
                x = (x - 1.0) * 1e9;
            }
            BC_P_INLET = x * atm_cm;
        } else if (key == "BC_P_OUTLET") {
            BC_P_OUTLET = real(v1) * atm_cm;
        } else if (key == "BC_P_PATTERN") {
            if (v1.size() > static_cast<std::size_t>(pattern_limit)) {
                say("\t####  BC_P_PATTERN NAME [ %s ] LONGER THAN %d CHARACTERS\n", v1.c_str(), pattern_limit);
                simulation_terminate("BC_P_PATTERN NAME TOO LONG");
            }
            BC_P_PATTERN = v1;
            BC_P_PATTERN_PCT = real(word_at(w, 2));
            if (BC_P_PATTERN_PCT > 1.0 || BC_P_PATTERN_PCT < 0.0) {
                say("\t####  BC_P_PATTERN PCT SET AT %g\n", BC_P_PATTERN_PCT);
                simulation_terminate("BC_P_PATTERN PCT VALUE MUST BE BETWEEN 0 AND 1");
            }
        } else if (key == "DOL_PERM_MODEL") {
            DOL_PERM_MODEL = to_int(v1);
        } else if (key == "DOL_CONFIG") {
            DOL_CONFIG = to_int(v1);
        } else if (key == "DOL_VF_OPTION") {
            DOL_VF_OPTION = to_int(v1);
        } else if (key == "DOL_VF_NORM") {
            DOL_VF_NORM = real(v1);
        } else if (key == "DOL_VF_BRACKET") {
            DOL_VF_BRACKET = real(v1);
        } else if (key == "DOL_GR_OPTION") {
            DOL_GR_OPTION = to_int(v1);
        } else if (key == "DOL_GR_NORM") {
            DOL_GR_NORM = real(v1) * 0.1;
        } else if (key == "DOL_GR_BRACKET") {
            DOL_GR_BRACKET = real(v1);
        } else if (key == "CBC_CONFIG") {
            CBC_CONFIG = to_int(v1);
        } else if (key == "FEOX_CONFIG") {
            say("\t## NOTE : FEOX_ notation replaced by CBC_ in sdb file.\n");
            simulation_terminate("BC notation FEOX_ replaced by CBC_");
        } else if (key == "CBC_CL_INFLUX" || key == "CBC_SO4_INFLUX" || key == "CBC_SO4_INLET" ||
                   key == "CBC_SO4_OUTLET" || key == "CBC_FE2_INLET" || key == "CBC_FE2_OUTLET" ||
                   key == "CBC_O2G_INLET" || key == "CBC_O2G_OUTLET") {
            double &setting = key == "CBC_CL_INFLUX"    ? CBC_CL_INFLUX
                              : key == "CBC_SO4_INFLUX" ? CBC_SO4_INFLUX
                              : key == "CBC_SO4_INLET"  ? CBC_SO4_INLET
                              : key == "CBC_SO4_OUTLET" ? CBC_SO4_OUTLET
                              : key == "CBC_FE2_INLET"  ? CBC_FE2_INLET
                              : key == "CBC_FE2_OUTLET" ? CBC_FE2_OUTLET
                              : key == "CBC_O2G_INLET"  ? CBC_O2G_INLET
                                                        : CBC_O2G_OUTLET;
            setting = real(v1);
            say("\t>>  %s set to %lg.\n", key.c_str(), setting);
        } else if (key == "RATE_ADJ_MICROBE") {
            if (NMICROBE >= microbe_capacity) {
                say("\t##  RATE_ADJ_MICROBE [ %s ] : more than %d entries.\n", v1.c_str(), microbe_capacity);
                simulation_terminate("TOO MANY RATE_ADJ_MICROBE ENTRIES");
            }
            rate_adj_microbe.push_back(to_int(v1));
            ++NMICROBE;
            rate_adj_microbe_on = true;
            out_microbe = true;
        } else if (key == "RATE_ADJ_A") {
            RATE_ADJ_A = real(v1);
        } else if (key == "RATE_ADJ_B") {
            RATE_ADJ_B = real(v1);
        } else if (key == "RATE_ADJ_C") {
            RATE_ADJ_C = real(v1);
        } else if (key == "RATE_ADJ_PF") {
            RATE_ADJ_PF = real(v1);
        } else if (key == "RATE_ADJ_XN") {
            RATE_ADJ_XN = real(v1);
        } else if (key == "EVAP_FLUX") {
            EVAP_FLUX = real(v1);
        }
    }
}
