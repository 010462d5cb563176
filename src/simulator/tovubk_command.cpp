// The argument vector and the console set-up of the input file.
#include "tovubk.h"

#include "sim_text.h"

#include <istream>
#include <ostream>
#include <string>

namespace {

// Matches these four spellings exactly; "--help" is reported as an unknown option.
bool is_help(const std::string &opt) { return opt == "h" || opt == "-h" || opt == "help" || opt == "-help"; }

// Options that take one value word after them.
bool takes_value(const std::string &opt)
{
    // "-recover" is left out because it may take two words; the argument loop tests for it by
    // name.
    return opt == "-ip" || opt == "-i" || opt == "sdb" || opt == "-s" || opt == "-g" || opt == "-dbg" ||
           opt == "-os" || opt == "-op" || opt == "-o" || opt == "-in" || opt == "-omp";
}

// Everything from the first ".sdb" on removed.
std::string root_name(const std::string &value)
{
    // The cut falls at the first match, not the last: "run.sdb.old" gives "run", and a name
    // without ".sdb" comes back whole.
    const std::size_t at = value.find(".sdb");
    return at == std::string::npos ? value : value.substr(0, at);
}

} // namespace

// Reads the options from left to right, a later one replacing an earlier one of the same kind.
// Faults are printed as they are found and the run is stopped only after the loop, so that the
// user sees them all at once. Help ends the reading immediately.
void tovubk::command_argv(int argc, const char *const *argv)
{
    // Never read past the vector, and never dereference an absent entry.
    auto present = [&](int i) { return i >= 0 && i < argc && argv && argv[i]; };
    // An absent word reads as an empty string, which lets the loop look one word ahead at the end
    // of the vector.
    auto arg = [&](int i) { return present(i) ? std::string(argv[i]) : std::string(); };

    program_name = arg(0);
    // Slot 0 holds the program name, so the options count from 1 and both lists stay the same
    // length.
    arg_option.assign(1, program_name);
    arg_value.assign(1, std::string());

    // fault_text keeps only the last fault; the earlier ones are seen in the printed lines alone.
    bool faulty = false;
    std::string fault_text;
    // A number word read whole: its leading digits must not stand for "5abc", "0x10", "1e9"
    // or "2.5". A word that holds no number still reads as 0.
    auto count_word = [&](const std::string &opt, const std::string &word) {
        // "12" gives 12. "2.5" is reported and marks the command line as faulty, while "abc"
        // quietly gives 0. The 0 returned for a faulty word is still stored, but the fault leads
        // to simulation_terminate after the loop.
        if (sim_text::integer_word(word))
            return sim_text::to_int(word);
        if (!sim_text::number_head(word) && !sim_text::non_finite(word))
            return 0;
        say(" ## ERR : command-line option [ %s ] value [ %s ] is not a whole number in range.\n", opt.c_str(),
            word.c_str());
        faulty = true;
        fault_text = sim_text::format("COMMAND-LINE OPTION [ %s ] VALUE [ %s ] NOT A WHOLE NUMBER", opt.c_str(),
                                      word.c_str());
        return 0;
    };
    // i moves on by 1 for an option without a value, by 2 for one with a value, and by 3 for
    // "-recover dout" with its segment.
    int i = 1;
    while (i < argc) {
        const std::string opt = arg(i);
        if (is_help(opt)) {
            say_usage();
            // The empty text goes with a stop that is no error; the words after the help option
            // are not read.
            throw tovubk_run_stopped(tovubk_run_stopped::console, std::string());
        }

        // The header's argument record: every option with the word after it.
        arg_option.push_back(opt);
        // The next word is recorded even for an option that takes none: "-out -i run" stores "-i"
        // as the value of "-out", and then "-i" with "run" as an entry of its own.
        arg_value.push_back(arg(i + 1));

        if (opt == "ex" || opt == "-ex") {
            say("\t>>  Command examples :\n");
            say("\t TOVU : tovu -i fn\n");
            say("\n");
            i += 1;
            continue;
        }
        if (opt == "-out") {
            output_enabled = true;
            i += 1;
            continue;
        }
        // Only the end of the vector counts as a missing value. A following option is taken as the
        // value, so "-i -out" gives the root name "-out".
        if (takes_value(opt) || opt == "-recover") {
            if (!present(i + 1)) {
                say(" ## ERR : command-line option [ %s ] needs a value.\n", opt.c_str());
                faulty = true;
                fault_text = sim_text::format("COMMAND-LINE OPTION [ %s ] WITHOUT VALUE", opt.c_str());
                i += 1;
                continue;
            }
        }
        const std::string value = arg(i + 1);
        if (opt == "-ip") {
            path_in = value;
        } else if (opt == "-i" || opt == "sdb") {
            name_base = root_name(value);
            input_given = true;
        } else if (opt == "-s") {
            supp_file = value;
            supp_given = true;
        } else if (opt == "-g") {
            grid_file = value;
            grid_given = true;
        } else if (opt == "-dbg") {
            debug_level = count_word(opt, value);
        } else if (opt == "-os") {
            stat_pause_interval = count_word(opt, value);
            // Pausing is switched on by the option itself, even when its interval reads as 0.
            stat_pause = true;
        } else if (opt == "-op") {
            path_out_cmd = value;
        } else if (opt == "-o") {
            output_name = value;
        } else if (opt == "-in") {
            // Kept whole, with its extension; setup_sym_general uses it only if "-i" has given no
            // root name.
            sdb_path = value;
            input_given = true;
        } else if (opt == "-omp") {
            omp_nproc = count_word(opt, value);
        } else if (opt == "-recover") {
            recover = true;
            recover_source = value;
            // This source needs a third word: "-recover dout 3" sets recover_segment to 3. With
            // that word absent, i moves past the two that are there.
            if (value == "dout") {
                if (!present(i + 2)) {
                    say(" ## ERR : command-line option [ %s dout ] needs a segment index.\n", opt.c_str());
                    faulty = true;
                    fault_text = sim_text::format("COMMAND-LINE OPTION [ %s ] WITHOUT VALUE", opt.c_str());
                    i += 2;
                    continue;
                }
                recover_segment = count_word(opt + " dout", arg(i + 2));
                say("\t>>  Recover :");
                say(" status TRUE option [ %s ] SEG idx [ %d ]\n", value.c_str(), recover_segment);
                i += 3;
                continue;
            }
            if (value == "sout") {
                say("\t>>  Recover :");
                say(" status TRUE option [ %s ]\n", value.c_str());
                i += 2;
                continue;
            }
            // Does not continue like the two known sources, but falls through to the common step
            // of 2 below.
            say("\t>>  Recover :");
            say(" unknown status; possible error in input\n");
            faulty = true;
            fault_text = sim_text::format("UNKNOWN COMMAND-LINE OPTION [ %s ]", value.c_str());
        } else {
            say(" ## ERR : unknown command-line input [ %s : %s ].\n", opt.c_str(), value.c_str());
            faulty = true;
            fault_text = sim_text::format("UNKNOWN COMMAND-LINE OPTION [ %s ]", opt.c_str());
        }
        i += 2;
    }

    if (faulty) {
        // Option words can be of any length, so the text is cut to message_limit; the loop has
        // already printed the fault itself.
        if (fault_text.size() > static_cast<std::size_t>(message_limit))
            fault_text.resize(message_limit);
        say("\t####  %s\n", fault_text.c_str());
        say("\t####  Review above errors before continuing.\n");
        simulation_terminate(fault_text);
    }
    setup_sym_general();
}

// The list is kept by hand: a new option needs a line here, a branch in command_argv and, if it
// takes a value, an entry in takes_value.
void tovubk::say_usage()
{
    say("\t>>  Command-line options :\n\n");
    say("\n * when using graphic debugger, set: -i basename.sdb -ip /Users../ -op /Users../\n");
    say("\t >  h, -h, help, -help         :  this list.\n");
    say("\t >  ex, -ex                    :  examples.\n");
    say("\n");
    say("\t >  -ip { path }               :  input file path.\n");
    say("\t >  -i { .sdb file rootname }  :  input file.\n");
    say("\t >  -s { data file }           :  supplemental data.\n");
    say("\t >  -g { file name }           :  2D grid file.\n");
    say("\n");
    say("\t >  -dbg { int, 0 .. 5 }       :  level of debug messages.\n");
    say("\t >  -os { pause interval }     :  status output.\n");
    say("\t >  -op { path }               :  output file path.\n");
    say("\t >  -o { output rootname }     :  output file.\n");
    say("\n");
    say("\t >  -omp { n }                 :  openmp, # processors\n");
    say("\n");
    say("\t >  -out { no option }         :  generate output.\n");
    say("\t >  -recover { dout SEG-idx | sout } :  recover from .dout or sout.\n");
    say("\n");
}

// Settles sdb_path, name_base and output_name, from the options if an input was given and
// otherwise by asking on the console. It relies on command_argv having read all options, since
// "-ip" may come after "-i".
void tovubk::setup_sym_general()
{
    output_enabled = true;

    if (input_given) {
        // A root name from "-i" wins over a path from "-in". With path_in "data" and name_base
        // "run" the path becomes "data/run.sdb".
        if (!name_base.empty() || sdb_path.empty()) {
            sdb_path = path_in.empty() ? std::string() : path_in + "/";
            sdb_path += name_base;
            if (name_base.find(".sdb") == std::string::npos)
                sdb_path += ".sdb";
        } else {
            // "-in" alone: the path stands as given; its file name is the root name.
            const std::size_t slash = sdb_path.find_last_of('/');
            // "/d/run.sdb" gives the root "run"; sdb_path itself is left unchanged.
            name_base = root_name(slash == std::string::npos ? sdb_path : sdb_path.substr(slash + 1));
        }
    } else {
        name_base.clear();
        bool opened = false;
        for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
            say("\t>>  Simulation input data file (without .sdb)? ");
            // The prompt ends without a newline, so buffered output might not appear before the
            // program waits for the answer.
            if (console)
                console->flush();
            std::string answer;
            // Standard input at its end will give no name: asking again would only repeat.
            if (!console_in || !std::getline(*console_in, answer)) {
                say("\n");
                break;
            }
            const std::vector<std::string> w = sim_text::words(answer);
            // Only the first word of the answer counts. A blank line makes the name ".sdb" and
            // uses up one of the three attempts. path_in is not put in front of the answer.
            const std::string root = w.empty() ? std::string() : w[0];
            const std::string file = root + ".sdb";
            if (exist(file)) {
                name_base = root;
                sdb_path = file;
                opened = true;
            } else {
                say("\t##  Could not open %s.  Try again ...\n", file.c_str());
            }
        }
        // Reached after three names that were not found or at the end of the input.
        if (!opened) {
            say_usage();
            simulation_terminate("NO INPUT FILE");
        }
    }

    // Comes last because name_base is settled only above. A name from "-o" is kept; otherwise
    // output takes the input's root, including any directory typed with it, as in "sub/run".
    if (output_name.empty())
        output_name = name_base;
}
