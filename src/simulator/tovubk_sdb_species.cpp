// sdb reaction sections: the two reaction lists and the reactions' data blocks
// (stoichiometry, log K equation and the two rate layouts).
#include "tovubk.h"

#include "sim_text.h"

#include <cmath>
#include <istream>

using sim_text::to_int;
using sim_text::word_at;

namespace {

// Reads a counted list of "ID name" lines after its NRXN line.
void read_rxn_list(tovubk &sim, std::istream &file, const char *section, std::vector<pt_rxn> &list, int &count,
                   bool kinetic)
{
    // Clearing comes before the search, so a missing section leaves a count of 0 and just the
    // blank slot 0, not the entries of an earlier read.
    list.assign(1, pt_rxn{});
    count = 0;
    // Starting from the top lets the two lists be read in either order, wherever they stand in the
    // file.
    tovubk::rewind(file);
    if (sim.dbm_locate_keyword(file, section) != tovubk::found)
        return;
    const int wanted = sim.read_list_count(file, "NRXN");
    std::vector<std::string> w;
    while (count < wanted) {
        sim.read_list_id(file, w, section, count, wanted, "reactions");
        pt_rxn rxn;
        // The number is the position in the list, so rxn.index always equals the place in the
        // vector; the ID on the line isn't stored here.
        rxn.index = ++count;
        rxn.name = word_at(w, 1);
        // A kinetic reaction takes its own name as its solid's name, and dbm_solids_sort_list
        // later groups the reactions by it.
        if (kinetic)
            rxn.solid_name = rxn.name;
        list.push_back(std::move(rxn));
    }
}

} // namespace

// Hands out the next slot, counting from 1, for an entry under a counted heading. With a count of
// 2 the calls give 1 and 2, and a third is refused. Callers size their arrays to count + 1 and
// reset filled with each new count, so the result is a valid index.
int tovubk::next_slot(int &filled, int count, const char *what, const std::string &owner)
{
    // With a count of 0 even the first entry is refused, which catches entry lines standing before
    // their count line.
    if (filled >= count) {
        say("\t##  %s : more lines than the count %d, [ %s ].\n", what, count, owner.c_str());
        simulation_terminate(sim_text::format("%s : MORE ENTRIES THAN COUNTED, LINE %d", what,
                                              line_file ? sim_text::line_number(*line_file) : 0));
    }
    return ++filled;
}

// The final flag makes each entry carry a solid name, which the solid list is built from.
void tovubk::dbm_rxn_kinetic_list(std::istream &file)
{
    read_rxn_list(*this, file, "REACTIONS_KINETIC_LIST", rxn_kin, NRXN_KIN, true);
}

// These reactions get no solid name, as the flag is false, and they take no part in building the
// solid list.
void tovubk::dbm_rxn_equilibrium_list(std::istream &file)
{
    read_rxn_list(*this, file, "REACTIONS_EQUILIBRIUM_LIST", rxn_eq, NRXN_EQ, false);
}

// Pass found_segment as true when the caller has already read the SEGMENT_STOICH line; searching
// again would look beyond it. Returns 0 with a message if the search fails.
int tovubk::dbm_rxn_data_stoich(std::istream &file, pt_rxn &rxn, bool found_segment)
{
    if (!found_segment && dbm_locate_keyword(file, "SEGMENT_STOICH") != found) {
        say("\t##  Stoichiometry not found, rxn %d [ %s ].\n", rxn.index, rxn.name.c_str());
        return 0;
    }
    std::vector<std::string> w;
    int filled = 0;
    while (segment_line(file, w)) {
        if (w[0] == "NSP") {
            rxn.nsp = read_count(word_at(w, 1), "NSP");
            // Coefficients and names are parallel arrays sharing one index. If fewer SP lines
            // follow than NSP announces, the rest keep 0 and an empty name, which
            // dbm_solutes_sort_list skips.
            rxn.sp_coef.assign(static_cast<std::size_t>(rxn.nsp) + 1, 0.0);
            rxn.sp_name.assign(static_cast<std::size_t>(rxn.nsp) + 1, std::string());
            filled = 0;
        } else if (w[0] == "SP") {
            const auto n = static_cast<std::size_t>(next_slot(filled, rxn.nsp, "SEGMENT_STOICH", rxn.name));
            rxn.sp_coef[n] = stoich_coef(word_at(w, 1));
            rxn.sp_name[n] = word_at(w, 2);
        }
    }
    return 1;
}

// Reads log K as a list of terms, each a coefficient and a power of temperature. The count line
// must come before the terms because it sizes both arrays.
int tovubk::dbm_rxn_data_eqk(std::istream &file, pt_rxn &rxn)
{
    if (dbm_locate_keyword(file, "SEGMENT_EQK") != found) {
        say("\t##  EQK not found, rxn %d [ %s ].\n", rxn.index, rxn.name.c_str());
        return 0;
    }
    std::vector<std::string> w;
    int filled = 0;
    while (segment_line(file, w)) {
        const std::string &key = w[0];
        if (key == "EQN_TYPE") {
            const std::string &type = word_at(w, 1);
            // STD and PQC are both accepted and both end as eqk_type 0, so nothing after this
            // tells them apart by that field. Other words stop the run instead of being read as if
            // they were one of these.
            if (type != "STD" && type != "PQC") {
                say("##  ERROR : UNKNOWN %d. [ %s ] EQK EQUATION TYPE\n", rxn.index, rxn.name.c_str());
                simulation_terminate("UNKNOWN EQK EQUATION TYPE");
            }
            rxn.eqk_type = 0;
        } else if (key == "NSP" || key == "NPC") {
            // NSP and NPC are two spellings of the same count, as SP and PC are of a term; the key
            // is passed on with the value.
            rxn.eqk_nterm = read_count(word_at(w, 1), key.c_str());
            rxn.eqk_coef.assign(static_cast<std::size_t>(rxn.eqk_nterm) + 1, 0.0);
            rxn.eqk_power.assign(static_cast<std::size_t>(rxn.eqk_nterm) + 1, 0.0);
            filled = 0;
        } else if (key == "SP" || key == "PC") {
            const auto n = static_cast<std::size_t>(next_slot(filled, rxn.eqk_nterm, "SEGMENT_EQK", rxn.name));
            // log K = sum of c T^p: beyond these a term alone overflows K at any temperature.
            rxn.eqk_coef[n] = real_in(word_at(w, 1), -1e8, 1e8);
            // Coefficient and power of a term share slot n. A line "SP 2.5 0" adds 2.5 at every
            // temperature, since T to the power 0 is 1.
            rxn.eqk_power[n] = real_in(word_at(w, 2), -10.0, 10.0);
        }
    }
    return 1;
}

namespace {

// Reads onward to the rate segment's opening line.
bool locate_rate_segment(tovubk &sim, std::istream &file)
{
    // Accepts either spelling of the opening line and leaves the stream just after it, ready for
    // segment_line. When neither turns up, the stream has been read to its end.
    std::vector<std::string> w;
    while (sim.get_words(file, w) != tovubk::eof_code)
        if (!w.empty() && (w[0] == "SEGMENT_RATE" || w[0] == "SEGMENT_KINETIC_RATE"))
            return true;
    sim.say("\t##  EOF, .sdb file; looking for section %s.\n", "SEGMENT_RATE");
    return false;
}

} // namespace

// Reads the layout in which the kinetic and the empirical rate have separate segments, each
// switched on by its own USE YES line. The return value is 1 even without a rate segment: the
// reaction then simply stays switched off.
int tovubk::dbm_rxn_data_rate_20070601(std::istream &file, pt_rxn &rxn)
{
    // The switches are cleared first because the lines below can only turn them on; without this,
    // a flag from an earlier read would survive.
    rxn.rate_use = false;
    rxn.empr_use = false;
    rxn.empr_arrhenius = false;
    rxn.empr_polynomial = false;
    rxn.empr_setting = false;
    rxn.empr_npc = 0;
    // Used when the file gives no RATEMAQ. The other rate constants are not reset here and keep
    // their earlier values if their keys are absent.
    rxn.ratemaq = 1.0;
    if (!locate_rate_segment(*this, file))
        return 1;
    std::vector<std::string> w;
    while (segment_line(file, w)) {
        const std::string &key = w[0];
        const std::string &v1 = word_at(w, 1);
        if (key == "USE") {
            if (v1 == "YES")
                rxn.rate_use = true;
        } else if (key == "RATEPE" || key == "RATEPE_KIN" || key == "RATEKDPE_KIN") {
            // The three spellings fill the same field, so if more than one appears, the last one
            // stands.
            rxn.ratepe = real_in(v1, 0.0, 1e10);
        } else if (key == "RATEEA" || key == "RATEEA_KIN" || key == "RATEKDEA_KIN") {
            rxn.rateea = real_in(v1, -1e6, 1e6);
        } else if (key == "RATEADJ" || key == "RATEADJ_KIN") {
            rxn.rateadj = real_in(v1, 0.0, 1e10);
        } else if (key == "RATEMAQ" || key == "RATEMAQ_KIN") {
            rxn.ratemaq = real(v1);
        }
    }
    // On to the block's END; an empirical segment may stand on the way.
    while (segment_line(file, w)) {
        // The nested call reads the empirical segment to its own end, and this loop then carries
        // on from there towards the end of the block.
        if (w[0] == "SEGMENT_EMPIRICAL_RATE")
            dbm_rxn_data_rate_empirical(file, rxn);
    }
    return 1;
}

// Expects the segment's opening line to be read already and the empirical flags to be cleared,
// both of which dbm_rxn_data_rate_20070601 does before calling it.
int tovubk::dbm_rxn_data_rate_empirical(std::istream &file, pt_rxn &rxn)
{
    std::vector<std::string> w;
    int filled = 0;
    while (segment_line(file, w)) {
        const std::string &key = w[0];
        const std::string &v1 = word_at(w, 1);
        if (key == "USE") {
            if (v1 == "YES")
                rxn.empr_use = true;
        } else if (key == "EQN_TYPE_EMPR") {
            // The name is stored whatever it is, while the flags record the recognised kinds. An
            // unknown name only gives a message, and reading goes on. SMECTITE and PB set the same
            // flag as an EQN_SETTING line.
            rxn.empr_eqn_type = v1;
            if (v1 == "POLYNOMIAL")
                rxn.empr_polynomial = true;
            else if (v1 == "ARRHENIUS")
                rxn.empr_arrhenius = true;
            else if (v1 == "SMECTITE" || v1 == "PB")
                rxn.empr_setting = true;
            else
                say("\t##  EQN_TYPE_EMPR for rxn %s [ %s ] UNKNOWN\n", rxn.name.c_str(), v1.c_str());
        } else if (key == "EQN_SETTING") {
            rxn.empr_setting = true;
        } else if (key == "RATEADJ_EMPR") {
            rxn.empr_rateadj = real_in(v1, 0.0, 1e10);
        } else if (key == "RATEAN_EMPR") {
            // The number serves as a switch: 0 gives false, and any other value gives true.
            rxn.empr_ratean = real(v1) != 0.0;
        } else if (key == "RATESI_EMPR") {
            rxn.empr_ratesi = real(v1) != 0.0;
        } else if (key == "RATEPE_EMPR") {
            rxn.empr_ratepe = real_in(v1, 0.0, 1e10);
        } else if (key == "RATEEA_EMPR") {
            rxn.empr_rateea = real_in(v1, -1e6, 1e6);
        } else if (key == "NPC") {
            rxn.empr_npc = read_count(v1, "NPC");
            // PC lines fill slots 1 to empr_npc in the order they stand, so NPC has to come first;
            // terms without a PC line stay 0.
            rxn.empr_pc.assign(static_cast<std::size_t>(rxn.empr_npc) + 1, 0.0);
            filled = 0;
        } else if (key == "PC") {
            const auto n = static_cast<std::size_t>(next_slot(filled, rxn.empr_npc, "SEGMENT_EMPIRICAL_RATE", rxn.name));
            rxn.empr_pc[n] = real(v1);
        }
    }
    return 1;
}

// Reads the layout in which one segment serves both rates. It has no USE key, so both rates and
// both empirical forms are switched on from the start, and they stay on even when no rate segment
// is found.
int tovubk::dbm_rxn_data_rate_20040323(std::istream &file, pt_rxn &rxn)
{
    rxn.rate_use = true;
    rxn.empr_use = true;
    rxn.empr_arrhenius = true;
    rxn.empr_polynomial = true;
    rxn.empr_npc = 0;
    rxn.ratemaq = 1.0;
    if (!locate_rate_segment(*this, file))
        return 1;
    std::vector<std::string> w;
    while (segment_line(file, w)) {
        const std::string &key = w[0];
        const std::string &v1 = word_at(w, 1);
        if (key == "RATEPE" || key == "RATEKDPE") {
            // The plain key sets the kinetic and the empirical constant together, and a later
            // _EMPR key changes only the second. RATEPE 1e-3 followed by RATEPE_EMPR 2e-3 leaves
            // ratepe at 1e-3 and empr_ratepe at 2e-3; in the opposite order both end at 1e-3.
            rxn.ratepe = rxn.empr_ratepe = real_in(v1, 0.0, 1e10);
        } else if (key == "RATEEA" || key == "RATEKDEA") {
            rxn.rateea = rxn.empr_rateea = real_in(v1, -1e6, 1e6);
        } else if (key == "RATEADJ") {
            rxn.rateadj = rxn.empr_rateadj = real_in(v1, 0.0, 1e10);
        } else if (key == "RATEMAQ_KIN") {
            rxn.ratemaq = real(v1);
        } else if (key == "RATEPE_EMPR") {
            rxn.empr_ratepe = real_in(v1, 0.0, 1e10);
        } else if (key == "RATEEA_EMPR") {
            rxn.empr_rateea = real_in(v1, -1e6, 1e6);
        } else if (key == "RATEADJ_EMPR") {
            rxn.empr_rateadj = real_in(v1, 0.0, 1e10);
        } else if (key == "VFP") {
            if (v1 == "NTERMS") {
                // The count is the third word here, after VFP NTERMS. A repeated NTERMS line sets
                // all the coefficients back to 0.
                rxn.empr_npc = read_count(word_at(w, 2), "VFP NTERMS");
                rxn.empr_pc.assign(static_cast<std::size_t>(rxn.empr_npc) + 1, 0.0);
            } else if (v1 == "COEF") {
                const int i = to_int(word_at(w, 2));
                // Unlike PC lines, these carry their own index, so next_slot can't guard them and
                // the range is tested directly. Before an NTERMS line empr_npc is 0 and every
                // index is refused.
                if (i < 1 || i > rxn.empr_npc) {
                    say("\t##  VFP COEF %d outside 1 .. %d, rxn [ %s ].\n", i, rxn.empr_npc, rxn.name.c_str());
                    simulation_terminate("VFP COEF INDEX OUT OF RANGE");
                }
                // With three terms, "VFP COEF 2 0.5" puts 0.5 in slot 2. The lines may come in any
                // order.
                rxn.empr_pc[static_cast<std::size_t>(i)] = real(word_at(w, 3));
            }
        } else if (key == "RATEADJ_LITH" || key == "RATEADJ_EMPR_LITH" || key == "RATEADJ_FACTOR" ||
                   key == "RATELIMIT_PPCT" || key == "RATELIMIT_DISS") {
            // These keys end the run, whereas other unknown keys are passed over silently:
            // ignoring an adjustment the data asks for would change the rates unnoticed.
            say("\t##  OBSOLETED LITHOLOGY RATE ADJUSTMENT.\n");
            throw tovubk_run_stopped(tovubk_run_stopped::terminated, "OBSOLETED LITHOLOGY RATE ADJUSTMENT");
        }
    }
    return 1;
}
