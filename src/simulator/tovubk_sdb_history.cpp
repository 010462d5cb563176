// sdb sections of history: the water list and water compositions, the burial history
// and the water-column history.
#include "tovubk.h"

#include "sim_text.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <iterator>

using sim_text::to_int;
using sim_text::word_at;


// Reads the water list in one pass, then sorts the waters into role lists in a second. A missing
// keyword or a negative count returns 0 with the lists already emptied, so what an earlier read
// left does not survive a failed one.
int tovubk::dbm_water_composition_list(std::istream &file)
{
    // Slot 0 is a filler, here and in the role lists, so waters run from 1 to NWATER and a water
    // number from the input is its position in the vector.
    waters.assign(1, pt_water{});
    NWATER = 0;
    waters_inlet.assign(1, nullptr);
    waters_outlet.assign(1, nullptr);
    waters_top.assign(1, nullptr);
    waters_bottom.assign(1, nullptr);
    NWATER_INLET = NWATER_OUTLET = NWATER_TOP = NWATER_BOTTOM = 0;
    rewind(file);
    if (dbm_locate_keyword(file, "WATER_COMPOSITION_LIST") != found)
        return 0;
    const int wanted = read_list_count(file, "NDATA");
    if (wanted < 0)
        return 0;
    std::vector<std::string> w;
    while (NWATER < wanted) {
        read_list_id(file, w, "WATER_COMPOSITION_LIST", NWATER, wanted, "waters");
        pt_water water;
        // Raising the count first gives the index at which push_back will place this water: the
        // first gets 1, behind the filler.
        water.index = ++NWATER;
        std::size_t next = 2;
        // Two line layouts. Up to this format number the time is word 1 and the name word 2, so
        // keywords start at word 3. In later formats the name is word 1, keywords start at word 2,
        // and a time comes from WTIME or WTYRS.
        if (sdb_format <= 20070600) {
            water.wtime_myr = real(word_at(w, 1));
            water.wtime_s = water.wtime_myr * sec_myr;
            if (!std::isfinite(water.wtime_s))
                refuse_line(sim_text::format("TIME [ %s ] IS NOT A FINITE NUMBER OF SECONDS", word_at(w, 1).c_str()));
            water.name = word_at(w, 2);
            next = 3;
        } else {
            water.name = word_at(w, 1);
        }
        // A lone colon ends the keywords. A word that matches none is passed over by itself, so a
        // value after it is then tested as a keyword too.
        for (std::size_t i = next; i < w.size() && w[i] != ":"; ++i) {
            const std::string &key = w[i];
            // Reads the word after the keyword without moving i; each caller steps over it with
            // its own ++i. The finiteness test uses the million-year factor for years as well,
            // which is the stricter limit.
            auto value_of = [&] {
                const double value = real(word_at(w, i + 1));
                // Times in million years must stay finite in seconds.
                if (!std::isfinite(value * sec_myr))
                    refuse_line(sim_text::format("%s [ %s ] IS NOT A FINITE NUMBER OF SECONDS", key.c_str(),
                                                 word_at(w, i + 1).c_str()));
                return value;
            };
            if (key == "WTIME") {
                const double value = value_of();
                water.wtime_myr = value;
                water.wtime_s = value * sec_myr;
                ++i;
            } else if (key == "WTYRS") {
                // The number is in years here: 2000 gives 0.002 in wtime_myr and 2000 * sec_year
                // in wtime_s, so both fields hold the same time whichever keyword set them.
                const double value = value_of();
                water.wtime_myr = value * 1e-6;
                water.wtime_s = value * sec_year;
                ++i;
            } else if (key == "RAMP") {
                const double value = value_of();
                water.ramp_myr = value;
                water.ramp_s = value * sec_myr;
                ++i;
            } else if (key == "IMPOSE") {
                water.impose = true;
            } else if (key == "OUTLET") {
                water.outlet = true;
            } else if (key == "TOP") {
                water.top = true;
                ++top_water_count;
            } else if (key == "BOTTOM") {
                water.bottom = true;
                ++bottom_water_count;
            }
        }
        // Sized by the solute count at this moment, with slot 0 unused, so the solutes must be
        // counted before the waters are read.
        water.conc.assign(static_cast<std::size_t>(NSOLUTE) + 1, 0.0);
        water.conc_molal.assign(static_cast<std::size_t>(NSOLUTE) + 1, 0.0);
        waters.push_back(std::move(water));
    }
    // Role lists by priority: outlet, top, bottom, inlet.
    for (int n = 1; n <= NWATER; ++n) {
        // The role lists keep pointers into waters, so they are filled only after the last
        // push_back; growth of the vector could move its elements and leave the pointers dangling.
        // Code that adds waters later has to rebuild these lists.
        pt_water *water = &waters[static_cast<std::size_t>(n)];
        // Each water lands in exactly one list. A line with both OUTLET and TOP goes to the
        // outlets only, and a water with no role word becomes an inlet.
        if (water->outlet) {
            waters_outlet.push_back(water);
            ++NWATER_OUTLET;
        } else if (water->top) {
            waters_top.push_back(water);
            ++NWATER_TOP;
        } else if (water->bottom) {
            waters_bottom.push_back(water);
            ++NWATER_BOTTOM;
        } else {
            waters_inlet.push_back(water);
            ++NWATER_INLET;
        }
    }
    return 1;
}

// Fills one water from its segment. NRXN and NSP size the arrays that RXN and SP lines then fill
// in order, so each count has to come before its lines. A repeated count clears the entries read
// so far and starts again at 1.
int tovubk::dbm_water_composition_segment(std::istream &file, pt_water &water)
{
    std::vector<std::string> w;
    int rxn_filled = 0;
    int sp_filled = 0;
    while (segment_line(file, w)) {
        const std::string &key = w[0];
        if (key == "NRXN") {
            water.nrxn = read_count(word_at(w, 1), "NRXN");
            water.rxn_index.assign(static_cast<std::size_t>(water.nrxn) + 1, 0);
            water.rxn_name.assign(static_cast<std::size_t>(water.nrxn) + 1, std::string());
            rxn_filled = 0;
        } else if (key == "RXN") {
            // Tested before the index is raised, so a surplus line stops the run instead of
            // writing past the end of the arrays.
            if (rxn_filled >= water.nrxn) {
                say("\t##  WATER [ %s ] : more RXN lines than NRXN %d.\n", water.name.c_str(), water.nrxn);
                simulation_terminate("WATER COMPOSITION : MORE RXN LINES THAN NRXN");
            }
            ++rxn_filled;
            water.rxn_name[static_cast<std::size_t>(rxn_filled)] = word_at(w, 1);
            water.rxn_index[static_cast<std::size_t>(rxn_filled)] = index_rxn_slow(word_at(w, 1));
        } else if (key == "NSP") {
            water.nsp = read_count(word_at(w, 1), "NSP");
            water.species.assign(static_cast<std::size_t>(water.nsp) + 1, pt_water_species{});
            sp_filled = 0;
        } else if (key == "SP") {
            if (sp_filled >= water.nsp) {
                say("\t##  WATER [ %s ] : more SP lines than NSP %d.\n", water.name.c_str(), water.nsp);
                simulation_terminate("WATER COMPOSITION : MORE SP LINES THAN NSP");
            }
            const int n = to_int(word_at(w, 1));
            if (!sim_text::whole_number(word_at(w, 1)))
                refuse_line(sim_text::format("TERM COUNT [ %s ] IS NOT A WHOLE NUMBER", word_at(w, 1).c_str()));
            // Each term takes two words: a count beyond the line cannot name its solutes.
            const std::size_t room = w.size() >= 2 ? (w.size() - 2) / 2 : 0;
            // Checked before anything is sized by n. The line SP 2 1 ca+2 2 cl- M 0.5 has 8 words,
            // so room is 3 and its 2 terms pass, while a count of 4 would be refused. The unit and
            // the value count towards room too, so this bound covers the terms alone.
            if (n < 0 || static_cast<std::size_t>(n) > room) {
                say("\t##  WATER [ %s ] : SP line with %d terms holds only %d words.\n", water.name.c_str(), n,
                    static_cast<int>(w.size()));
                simulation_terminate("WATER COMPOSITION : SP LINE SHORTER THAN ITS TERM COUNT");
            }
            pt_water_species &entry = water.species[static_cast<std::size_t>(++sp_filled)];
            entry.nterms = n;
            entry.solute.assign(static_cast<std::size_t>(n) + 1, 0);
            entry.name.assign(static_cast<std::size_t>(n) + 1, std::string());
            entry.coef.assign(static_cast<std::size_t>(n) + 1, 0.0);
            bool has_cl = false;
            for (int t = 1; t <= n; ++t) {
                // Terms are pairs of coefficient and name after the first two words: term 1 sits
                // at words 2 and 3, term 2 at 4 and 5.
                const std::size_t at = 2 + 2 * static_cast<std::size_t>(t - 1);
                entry.coef[static_cast<std::size_t>(t)] = stoich_coef(word_at(w, at));
                const std::string &name = word_at(w, at + 1);
                entry.name[static_cast<std::size_t>(t)] = name;
                entry.solute[static_cast<std::size_t>(t)] = index_solute(name);
                // Index 0 stands for an unknown solute, as solutes are numbered from 1. The name
                // comes from the input and may be long, so the message is cut to message_limit
                // before it is passed on.
                if (entry.solute[static_cast<std::size_t>(t)] == 0) {
                    std::string text = sim_text::format("SOLUTE %s USED IN WATER COMP. NOT DEFINED", name.c_str());
                    if (text.size() > static_cast<std::size_t>(message_limit))
                        text.resize(message_limit);
                    simulation_terminate(text);
                }
                if (name == "cl-")
                    has_cl = true;
            }
            // After the terms: a unit word, then the value, then optional words.
            const std::size_t value_at = 2 + 2 * static_cast<std::size_t>(n) + 1;
            entry.value = real_in(word_at(w, value_at), -1e6, 1e6);
            for (std::size_t i = value_at + 1; i < w.size(); ++i)
                if (w[i] == "FIXED")
                    entry.fixed = true;
            // Remembers which SP entry is co2aq alone; a sum that merely contains co2aq does not
            // count. For cl- below, one term among several is enough. If several lines qualify,
            // the last one wins.
            if (n == 1 && entry.name[1] == "co2aq")
                water.co2aq_entry = sp_filled;
            if (has_cl)
                water.cl_entry = sp_filled;
        }
    }
    return 1;
}

namespace {

// What a burial segment has read so far: its SUBS lines against its NSP count.
struct burial_reading
{
    int filled = 0;   // SUBS lines read
    int nsp_line = 0; // line of the NSP count
};

// The factor of a depth or geotherm unit: m 1, ft 0.3048; any other word is refused, as a
// depth or gradient in an unknown unit would be read in metres.
double burial_unit(tovubk &sim, const std::string &word)
{
    if (word == "m")
        return 1.0;
    if (word == "ft")
        return 0.3048;
    // Nothing is returned after this call, so the function relies on refuse_line not coming back.
    sim.refuse_line(sim_text::format("UNIT [ %s ] IS NONE OF m, ft", word.c_str()));
}

// The history's time unit: one the history configuration converts, or refused, as any other
// word would be read as years.
void burial_time_unit(tovubk &sim, const std::string &word)
{
    // Written as a negated comparison so that a NaN factor is refused along with zero and negative
    // ones. TIMEUNIT changes only after the word has passed.
    if (!(tovubk::history_unit_seconds(word) > 0.0))
        sim.refuse_line(
            sim_text::format("UNIT [ %s ] IS NONE OF %s", word.c_str(), tovubk::history_unit_names().c_str()));
    sim.TIMEUNIT = word;
}

// How a SUBS value is scaled into its field.
enum class subs_scale { one, depth_unit, geotherm_unit, psi, bar, atm };

// A SUBS keyword that takes one number, and the field it sets.
struct subs_keyword
{
    const char *word;
    // A pointer to member, so one assignment in subs_value serves every row. Only fields of type
    // double fit, which is one reason the water index is read apart from the table.
    double pt_burial::*field;
    subs_scale scale;
};

// Several words may share a field: T and TC are synonyms, while PFPSI, PFBAR and PFATM differ only
// in scale. If one line gives two of them, the later overwrites the earlier. A new numeric keyword
// needs a row here, and a limit in subs_value_check if its range is bounded, since that check goes
// by the word.
constexpr subs_keyword subs_keywords[] = {
    {"DEPTH", &pt_burial::depth, subs_scale::depth_unit},
    {"T", &pt_burial::tc, subs_scale::one},
    {"TC", &pt_burial::tc, subs_scale::one},
    {"TSURFACE", &pt_burial::tsurface, subs_scale::one},
    {"TSURF", &pt_burial::tsurface, subs_scale::one},
    {"GEOT", &pt_burial::geotherm, subs_scale::geotherm_unit},
    {"TGRAD", &pt_burial::geotherm, subs_scale::geotherm_unit},
    {"FLUX", &pt_burial::flux, subs_scale::one},
    {"PFPSI", &pt_burial::pf, subs_scale::psi},
    {"PFBAR", &pt_burial::pf, subs_scale::bar},
    {"PFATM", &pt_burial::pf, subs_scale::atm},
    {"PFOPSI", &pt_burial::pfo, subs_scale::psi},
    {"PFOBAR", &pt_burial::pfo, subs_scale::bar},
    {"PFOATM", &pt_burial::pfo, subs_scale::atm},
    {"PCO2", &pt_burial::pco2, subs_scale::one},
    {"IGV", &pt_burial::igv, subs_scale::one},
};

// Uses the unit factors in force when the SUBS line is read, so a unit line affects only the SUBS
// lines after it. With ft, a DEPTH of 1000 becomes 304.8; with m, a GEOT of 30 is stored as 3e-4.
double subs_scaled(const tovubk &sim, subs_scale scale, double v)
{
    switch (scale) {
    case subs_scale::depth_unit:
        return v * sim.depth_unit_factor;
    case subs_scale::geotherm_unit:
        return v * sim.geotherm_unit_factor * 1e-5;
    case subs_scale::psi:
        return v * tovubk::psi_cm;
    case subs_scale::bar:
        return v * tovubk::bar_cm;
    case subs_scale::atm:
        return v * tovubk::atm_cm;
    case subs_scale::one:
        break;
    }
    return v;
}

// Depths, pressures and CO2 pressures are not negative; no temperature lies at or below
// absolute zero or above 1000 C; no depth lies below the crust.
void subs_value_check(tovubk &sim, const std::string &word, const std::string &value_word, double v)
{
    // The checks see the number as typed, before scaling, so a message quotes the user's own word.
    // The PF prefix covers the PFO keywords as well. GEOT, FLUX and IGV have no limits here.
    const bool temperature = word == "T" || word == "TC" || word == "TSURFACE" || word == "TSURF";
    if (temperature && v <= -273.15)
        sim.refuse_line(sim_text::format("%s [ %s ] IS AT OR BELOW ABSOLUTE ZERO", word.c_str(), value_word.c_str()));
    if (v < 0.0 && (word == "DEPTH" || word == "PCO2" || word.starts_with("PF")))
        sim.refuse_line(sim_text::format("%s [ %s ] IS BELOW 0", word.c_str(), value_word.c_str()));
    if (temperature && v > 1000.0)
        sim.refuse_line(sim_text::format("%s [ %s ] IS ABOVE 1000 C", word.c_str(), value_word.c_str()));
    if (word == "DEPTH" && v > 1e5)
        sim.refuse_line(sim_text::format("DEPTH [ %s ] IS BELOW THE CRUST, BEYOND 1e+05 m", value_word.c_str()));
}

// The water of a SUBS entry: an index into the water list.
void subs_water(tovubk &sim, std::istream &file, const std::string &value_word, pt_burial &entry, int filled)
{
    entry.water = to_int(value_word);
    // Depends on NWATER, so the water list must be read before the burial history. Index 0 is
    // refused because it is the filler slot.
    if (entry.water < 1 || entry.water > sim.NWATER || !sim_text::whole_number(value_word)) {
        sim.say("\t##  SUBS %d : WATER %d outside 1 .. %d.\n", filled, entry.water, sim.NWATER);
        sim.simulation_terminate(
            sim_text::format("BURIAL HISTORY : WATER INDEX OUT OF RANGE, LINE %d", sim_text::line_number(file)));
    }
}

// One keyword of a SUBS line with the word after it; false for a word that is none, which
// ends the line.
bool subs_value(tovubk &sim, std::istream &file, const std::string &word, const std::string &value_word,
                pt_burial &entry, int filled)
{
    // The old keyword is reported and its value ignored. Returning true still makes the caller
    // step over that value, so the rest of the line is read.
    if (word == "RATE") {
        sim.say("\t##  BURIAL HISTORY DATA IN INPUT FILE OUTDATED.\n");
        return true;
    }
    if (word == "WTR" || word == "WATER") {
        subs_water(sim, file, value_word, entry, filled);
        return true;
    }
    const auto *key = std::find_if(std::begin(subs_keywords), std::end(subs_keywords),
                                   [&](const subs_keyword &k) { return word == k.word; });
    if (key == std::end(subs_keywords))
        return false;
    const double v = sim.real(value_word);
    subs_value_check(sim, word, value_word, v);
    entry.*key->field = subs_scaled(sim, key->scale, v);
    // Compared by field, not by word, so any synonym added for this field would set the flag too.
    // The flag tells a PCO2 given as 0 from one not given.
    if (key->field == &pt_burial::pco2)
        entry.pco2_set = true;
    return true;
}

// A SUBS line: the next entry of the history, its time and its keywords.
void subs_line(tovubk &sim, std::istream &file, const std::vector<std::string> &w, burial_reading &r)
{
    // Guards the write into burial_input, which NSP sized to NBURIAL + 1; r.filled is the last
    // slot used.
    if (r.filled >= sim.NBURIAL) {
        sim.say("\t##  BURIAL HISTORY : more SUBS lines than NSP %d.\n", sim.NBURIAL);
        sim.simulation_terminate("BURIAL HISTORY : MORE SUBS LINES THAN NSP");
    }
    pt_burial &entry = sim.burial_input[static_cast<std::size_t>(++r.filled)];
    entry.entry = r.filled;
    // Kept in the history's own unit; no conversion to seconds happens here.
    entry.time = sim.real(word_at(w, 1));
    // A seek of 0 from the current position moves nothing and returns where the buffer stands once
    // the SUBS line has been read. Asking the buffer, not tellg, still gives a position when the
    // stream has its end-of-file flag set.
    if (std::streambuf *buffer = file.rdbuf())
        entry.line_end = buffer->pubseekoff(0, std::ios::cur, std::ios::in);
    // Keywords with one number each; a time unit takes none; the first other word ends the line.
    for (std::size_t i = 2; i < w.size(); ++i) {
        // There is one TIMEUNIT for the whole history, so a unit word on any SUBS line applies to
        // all entries, including those already read. It takes no value, hence no extra step of i.
        if (w[i] == "YRS" || w[i] == "KYRS" || w[i] == "MYRS")
            sim.TIMEUNIT = w[i];
        else if (subs_value(sim, file, w[i], word_at(w, i + 1), entry, r.filled))
            ++i;
        else
            break;
    }
}

// One line of the burial segment; a keyword it does not know is skipped.
void burial_line(tovubk &sim, std::istream &file, const std::vector<std::string> &w, burial_reading &r)
{
    const std::string &key = w[0];
    const std::string &v1 = word_at(w, 1);
    if (key == "UNIT_BURIAL_DEPTH") {
        sim.UNIT_BURIAL_DEPTH = v1;
        sim.depth_unit_factor = burial_unit(sim, v1);
    } else if (key == "UNIT_BURIAL_GEOTHERM") {
        sim.UNIT_BURIAL_GEOTHERM = v1;
        sim.geotherm_unit_factor = burial_unit(sim, v1);
    } else if (key == "DEPTH") {
        // The unit factor is not applied here: an input of 1500 is taken as metres and stored as
        // 150000 cm.
        sim.start_depth = sim.real_in(v1, 0.0, 1e5) * 100.0; // m, to cm
        sim.start_depth_set = true;
    } else if (key == "TSURFACE") {
        sim.TSURFACE = sim.real_in(v1, -273.15, 1000.0);
        sim.tsurface_set = true;
    } else if (key == "TEMP_INIT") {
        sim.TEMP_INIT = sim.real_in(v1, -273.15, 1000.0);
        sim.temp_init_set = true;
        // Tests OPT_T, so that option has to be set before this segment is read.
        if (sim.OPT_T == 0 && !(sim.TEMP_INIT > 0.0))
            sim.refuse_line(sim_text::format("[ %s ] MUST BE > 0 WITH OPT_T 0", v1.c_str()));
    } else if (key == "TIMEUNIT") {
        burial_time_unit(sim, v1);
    } else if (key == "NSP") {
        // Replaces all entries and restarts the filling, so SUBS lines before a second NSP are
        // dropped. The line number is kept for the message about missing SUBS lines, which is only
        // known at the end.
        sim.NBURIAL = sim.read_count(v1, "NSP");
        r.nsp_line = sim_text::line_number(file);
        sim.burial_input.assign(static_cast<std::size_t>(sim.NBURIAL) + 1, pt_burial{});
        r.filled = 0;
    } else if (key == "SUBS") {
        subs_line(sim, file, w, r);
    }
}

// The segment's lines up to its END or SECTION_END; a segment that opens with SECTION_END is empty.
void burial_lines(tovubk &sim, std::istream &file, burial_reading &r)
{
    std::vector<std::string> w;
    if (sim.get_words(file, w) == tovubk::eof_code || (!w.empty() && w[0] == "SECTION_END"))
        return;
    do {
        // In a do-while loop, continue jumps to the condition, which reads the next line, so blank
        // lines are skipped without looping on the same one.
        if (w.empty())
            continue;
        if (w[0] == "END" || w[0] == "SECTION_END")
            return;
        burial_line(sim, file, w, r);
    } while (sim.get_words(file, w) != tovubk::eof_code);
}

// Rates and interpolations divide by the time between entries.
void burial_times_increase(tovubk &sim, int filled)
{
    // Covers only the entries filled, so it works before the count is checked; with none or one
    // there is nothing to compare. The negated test also stops equal times and NaN: times 0, 5, 5
    // end the run at entry 3.
    for (int i = 2; i <= filled; ++i) {
        const pt_burial &a = sim.burial_input[static_cast<std::size_t>(i) - 1];
        const pt_burial &b = sim.burial_input[static_cast<std::size_t>(i)];
        if (!(b.time > a.time)) {
            sim.say("\t##  BURIAL HISTORY : SUBS %d at time %lg does not follow SUBS %d at %lg.\n", i, b.time, i - 1,
                    a.time);
            sim.simulation_terminate("BURIAL HISTORY : TIMES MUST INCREASE");
        }
    }
}

// The start conditions of the temperature model.
void burial_start_conditions(tovubk &sim)
{
    // A positive OPT_T needs the starting depth and surface temperature, 0 needs TEMP_INIT, and a
    // negative value asks for none of them. The flags are tested because 0 is a legal depth and
    // surface temperature.
    if (sim.OPT_T > 0 && !sim.start_depth_set)
        sim.simulation_terminate("INPUT : STARTING DEPTH NOT SET");
    if (sim.OPT_T > 0 && !sim.tsurface_set)
        sim.simulation_terminate("INPUT : SURFACE TEMPERATURE NOT SET");
    if (sim.OPT_T == 0 && !sim.temp_init_set)
        sim.simulation_terminate("INPUT : STARTING RESERVOIR TEMPERATURE NOT SET");
}

// A section cut short leaves zeroed entries: an end time of 0 and a run that ends at once.
void burial_entries_complete(tovubk &sim, const burial_reading &r)
{
    if (r.filled < sim.NBURIAL) {
        sim.say("\t##  DATA_SUBS : NSP %d (LINE %d) but %d SUBS lines.\n", sim.NBURIAL, r.nsp_line, r.filled);
        sim.simulation_terminate(
            sim_text::format("DATA_SUBS : FEWER SUBS LINES THAN NSP %d, LINE %d", sim.NBURIAL, r.nsp_line));
    }
    // Needed beside the test above, which an NSP of 0 with no SUBS lines passes, since 0 is not
    // below 0.
    if (r.filled == 0) {
        sim.say("\t##  DATA_SUBS : no SUBS line.\n");
        sim.simulation_terminate("DATA_SUBS : NO SUBS LINE");
    }
}

} // namespace

// Expects the stream to stand at the segment already, as it does no search itself. The checks wait
// until all lines are read because keywords may come in any order. Failures end in
// simulation_terminate, so the return value is 1.
int tovubk::dbm_burial_history_segment(std::istream &file)
{
    burial_reading r;
    burial_lines(*this, file, r);
    burial_times_increase(*this, r.filled);
    burial_start_conditions(*this);
    burial_entries_complete(*this, r);
    return 1;
}

// Reads the optional water-column history. Without the segment it returns 0, leaving no entries
// and the unit at days. Times become seconds as each line is read, but rates are converted after
// the last line, so UNIT belongs before the first WCOL line.
int tovubk::dbm_watercolumn_history_segment(std::istream &file)
{
    NWCOL = 0;
    wcol_history.assign(1, pt_wcol_history{});
    wcol_unit = sec_day;
    if (dbm_locate_keyword(file, "SEGMENT_WATERCOLUMN") != found)
        return 0;
    std::vector<std::string> w;
    int filled = 0;
    while (segment_line(file, w)) {
        const std::string &key = w[0];
        if (key == "NSP") {
            NWCOL = read_count(word_at(w, 1), "NSP");
            wcol_history.assign(static_cast<std::size_t>(NWCOL) + 1, pt_wcol_history{});
            filled = 0;
        } else if (key == "UNIT") {
            const std::string &unit = word_at(w, 1);
            if (unit == "YRS")
                wcol_unit = sec_year;
            else if (unit == "DAYS")
                wcol_unit = sec_day;
            else if (unit == "HRS")
                wcol_unit = 3600.0;
            else if (unit == "MINS")
                wcol_unit = 60.0;
            else // the times and rates would be read in the unit before
                refuse_line(sim_text::format("UNIT [ %s ] IS NONE OF YRS, DAYS, HRS, MINS", unit.c_str()));
        } else if (key == "WCOL") {
            if (filled >= NWCOL) {
                say("\t##  SEGMENT_WATERCOLUMN : more WCOL lines than NSP %d.\n", NWCOL);
                simulation_terminate("WATERCOLUMN HISTORY : MORE WCOL LINES THAN NSP");
            }
            pt_wcol_history &entry = wcol_history[static_cast<std::size_t>(++filled)];
            // With UNIT HRS a time of 2 becomes 7200 s. The finiteness test follows the
            // multiplication, because a finite input can still overflow there.
            entry.time_s = real(word_at(w, 1)) * wcol_unit;
            if (!std::isfinite(entry.time_s))
                refuse_line(sim_text::format("TIME [ %s ] IS NOT A FINITE NUMBER OF SECONDS", word_at(w, 1).c_str()));
            entry.time_yrs = entry.time_s / sec_year;
            // The callback returns how many value words belong to the keyword: 1 for EVAP and
            // EFFLUX, 2 for INFLUX and LITH, which take an index and an amount, and -1 for a word
            // it does not know.
            sim_text::scan_pairs(w, 2, [&](const std::string &word, std::size_t i) {
                if (word == "EVAP") {
                    entry.evap = real(word_at(w, i + 1));
                    return 1;
                }
                if (word == "EFFLUX") {
                    entry.efflux = real(word_at(w, i + 1));
                    return 1;
                }
                if (word == "INFLUX") {
                    entry.influx_id = to_int(word_at(w, i + 1));
                    entry.influx = real(word_at(w, i + 2));
                    return 2;
                }
                if (word == "LITH") {
                    entry.lith_id = to_int(word_at(w, i + 1));
                    // Needs NLITH, so the lithologies must be read before this segment.
                    if (entry.lith_id < 1 || entry.lith_id > NLITH) {
                        say("\t##  WCOL %d : LITH %d outside 1 .. %d.\n", filled, entry.lith_id, NLITH);
                        simulation_terminate("WATERCOLUMN HISTORY : LITHOLOGY INDEX OUT OF RANGE");
                    }
                    entry.lith_value = real(word_at(w, i + 2));
                    return 2;
                }
                return -1;
            });
        }
    }
    // Compares seconds, not the typed numbers, and again refuses equal times.
    for (int n = 2; n <= filled; ++n)
        if (!(wcol_history[static_cast<std::size_t>(n)].time_s > wcol_history[static_cast<std::size_t>(n) - 1].time_s)) {
            say("\t##  SEGMENT_WATERCOLUMN : WCOL %d does not follow WCOL %d in time.\n", n, n - 1);
            simulation_terminate("WATERCOLUMN HISTORY : TIMES MUST INCREASE");
        }
    if (NWCOL > 0) {
        wcol_cursor = 1;
        for (int n = 1; n <= NWCOL; ++n) {
            pt_wcol_history &entry = wcol_history[static_cast<std::size_t>(n)];
            // Rates per chosen unit become rates per second: with HRS, 36 becomes 0.01. The unit
            // used is the one in force after the last line, and the division must run just once
            // per read, as it works in place.
            entry.evap /= wcol_unit;
            entry.influx /= wcol_unit;
            entry.efflux /= wcol_unit;
            entry.lith_value /= wcol_unit;
        }
    }
    return 1;
}
