// sdb species sections: the reaction lists and their data blocks, the solid and solute
// lists built from the reactions, and the DATA_SOLID and DATA_SOLUTE blocks.
#include "tovubk.h"

#include "sim_text.h"

#include <istream>

using sim_text::to_double;
using sim_text::to_int;
using sim_text::word_at;

namespace {

// Reads a counted list of "ID name" lines after its NRXN line.
void read_rxn_list(tovubk &sim, std::istream &file, const char *section, std::vector<pt_rxn> &list, int &count,
                   bool kinetic)
{
    list.assign(1, pt_rxn{});
    count = 0;
    tovubk::rewind(file);
    if (sim.dbm_locate_keyword(file, section) != tovubk::found)
        return;
    std::vector<std::string> w;
    int wanted = -1;
    while (wanted < 0) {
        if (sim.get_words(file, w) == tovubk::eof_code)
            return;
        if (!w.empty() && w[0] == "NRXN")
            wanted = sim.read_count(word_at(w, 1), "NRXN");
    }
    while (count < wanted) {
        if (sim.get_words(file, w) == tovubk::eof_code) {
            sim.say("\t##  EOF, %s holds %d of %d reactions.\n", section, count, wanted);
            sim.simulation_terminate(sim_text::format("INCOMPLETE %s", section));
        }
        if (w.empty() || w[0] != "ID")
            continue;
        pt_rxn rxn;
        rxn.index = ++count;
        rxn.name = word_at(w, 1);
        if (kinetic)
            rxn.solid_name = rxn.name;
        list.push_back(std::move(rxn));
    }
}

// Fills the next of `count` slots; more lines than the count end the run.
template <class Fill>
void next_slot(tovubk &sim, int &filled, int count, const char *what, const std::string &owner, Fill fill)
{
    if (filled >= count) {
        sim.say("\t##  %s : more lines than the count %d, [ %s ].\n", what, count, owner.c_str());
        sim.simulation_terminate(sim_text::format("%s : MORE ENTRIES THAN COUNTED", what));
    }
    fill(++filled);
}

} // namespace

void tovubk::dbm_rxn_kinetic_list(std::istream &file)
{
    read_rxn_list(*this, file, "REACTIONS_KINETIC_LIST", rxn_kin, NRXN_KIN, true);
}

void tovubk::dbm_rxn_equilibrium_list(std::istream &file)
{
    read_rxn_list(*this, file, "REACTIONS_EQUILIBRIUM_LIST", rxn_eq, NRXN_EQ, false);
}

int tovubk::dbm_rxn_data_stoich(std::istream &file, pt_rxn &rxn, bool found_segment)
{
    if (!found_segment && dbm_locate_keyword(file, "SEGMENT_STOICH") != found) {
        say("\t##  Stoichiometry not found, rxn %d [ %s ].\n", rxn.index, rxn.name.c_str());
        return 0;
    }
    std::vector<std::string> w;
    int filled = 0;
    while (get_words(file, w) != eof_code) {
        if (w.empty())
            continue;
        if (w[0] == "END")
            break;
        if (w[0] == "NSP") {
            rxn.nsp = read_count(word_at(w, 1), "NSP");
            rxn.sp_coef.assign(static_cast<std::size_t>(rxn.nsp) + 1, 0.0);
            rxn.sp_name.assign(static_cast<std::size_t>(rxn.nsp) + 1, std::string());
            filled = 0;
        } else if (w[0] == "SP") {
            next_slot(*this, filled, rxn.nsp, "SEGMENT_STOICH", rxn.name, [&](int n) {
                rxn.sp_coef[static_cast<std::size_t>(n)] = to_double(word_at(w, 1));
                rxn.sp_name[static_cast<std::size_t>(n)] = word_at(w, 2);
            });
        }
    }
    return 1;
}

int tovubk::dbm_rxn_data_eqk(std::istream &file, pt_rxn &rxn)
{
    if (dbm_locate_keyword(file, "SEGMENT_EQK") != found) {
        say("\t##  EQK not found, rxn %d [ %s ].\n", rxn.index, rxn.name.c_str());
        return 0;
    }
    std::vector<std::string> w;
    int filled = 0;
    while (get_words(file, w) != eof_code) {
        if (w.empty())
            continue;
        const std::string &key = w[0];
        if (key == "END")
            break;
        if (key == "EQN_TYPE") {
            const std::string &type = word_at(w, 1);
            if (type != "STD" && type != "PQC") {
                say("##  ERROR : UNKNOWN %d. [ %s ] EQK EQUATION TYPE\n", rxn.index, rxn.name.c_str());
                simulation_terminate("UNKNOWN EQK EQUATION TYPE");
            }
            rxn.eqk_type = 0;
        } else if (key == "NSP" || key == "NPC") {
            rxn.eqk_nterm = read_count(word_at(w, 1), key.c_str());
            rxn.eqk_coef.assign(static_cast<std::size_t>(rxn.eqk_nterm) + 1, 0.0);
            rxn.eqk_power.assign(static_cast<std::size_t>(rxn.eqk_nterm) + 1, 0.0);
            filled = 0;
        } else if (key == "SP" || key == "PC") {
            next_slot(*this, filled, rxn.eqk_nterm, "SEGMENT_EQK", rxn.name, [&](int n) {
                rxn.eqk_coef[static_cast<std::size_t>(n)] = to_double(word_at(w, 1));
                rxn.eqk_power[static_cast<std::size_t>(n)] = to_double(word_at(w, 2));
            });
        }
    }
    return 1;
}

namespace {

// Reads onward to the rate segment's opening line.
bool locate_rate_segment(tovubk &sim, std::istream &file)
{
    std::vector<std::string> w;
    while (sim.get_words(file, w) != tovubk::eof_code)
        if (!w.empty() && (w[0] == "SEGMENT_RATE" || w[0] == "SEGMENT_KINETIC_RATE"))
            return true;
    sim.say("\t##  EOF, .sdb file; looking for section %s.\n", "SEGMENT_RATE");
    return false;
}

} // namespace

int tovubk::dbm_rxn_data_rate_20070601(std::istream &file, pt_rxn &rxn)
{
    rxn.rate_use = false;
    rxn.empr_use = false;
    rxn.empr_arrhenius = false;
    rxn.empr_polynomial = false;
    rxn.empr_setting = false;
    rxn.empr_npc = 0;
    rxn.ratemaq = 1.0;
    if (!locate_rate_segment(*this, file))
        return 1;
    std::vector<std::string> w;
    while (get_words(file, w) != eof_code) {
        if (w.empty())
            continue;
        const std::string &key = w[0];
        const std::string &v1 = word_at(w, 1);
        if (key == "END")
            break;
        if (key == "USE") {
            if (v1 == "YES")
                rxn.rate_use = true;
        } else if (key == "RATEPE" || key == "RATEPE_KIN" || key == "RATEKDPE_KIN") {
            rxn.ratepe = to_double(v1);
        } else if (key == "RATEEA" || key == "RATEEA_KIN" || key == "RATEKDEA_KIN") {
            rxn.rateea = to_double(v1);
        } else if (key == "RATEADJ" || key == "RATEADJ_KIN") {
            rxn.rateadj = to_double(v1);
        } else if (key == "RATEMAQ" || key == "RATEMAQ_KIN") {
            rxn.ratemaq = to_double(v1);
        }
    }
    // On to the block's END; an empirical segment may stand on the way.
    while (get_words(file, w) != eof_code) {
        if (w.empty())
            continue;
        if (w[0] == "END")
            break;
        if (w[0] == "SEGMENT_EMPIRICAL_RATE")
            dbm_rxn_data_rate_empirical(file, rxn);
    }
    return 1;
}

int tovubk::dbm_rxn_data_rate_empirical(std::istream &file, pt_rxn &rxn)
{
    std::vector<std::string> w;
    int filled = 0;
    while (get_words(file, w) != eof_code) {
        if (w.empty())
            continue;
        const std::string &key = w[0];
        const std::string &v1 = word_at(w, 1);
        if (key == "END")
            break;
        if (key == "USE") {
            if (v1 == "YES")
                rxn.empr_use = true;
        } else if (key == "EQN_TYPE_EMPR") {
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
            rxn.empr_rateadj = to_double(v1);
        } else if (key == "RATEAN_EMPR") {
            rxn.empr_ratean = to_double(v1) != 0.0;
        } else if (key == "RATESI_EMPR") {
            rxn.empr_ratesi = to_double(v1) != 0.0;
        } else if (key == "RATEPE_EMPR") {
            rxn.empr_ratepe = to_double(v1);
        } else if (key == "RATEEA_EMPR") {
            rxn.empr_rateea = to_double(v1);
        } else if (key == "NPC") {
            rxn.empr_npc = read_count(v1, "NPC");
            rxn.empr_pc.assign(static_cast<std::size_t>(rxn.empr_npc) + 1, 0.0);
            filled = 0;
        } else if (key == "PC") {
            next_slot(*this, filled, rxn.empr_npc, "SEGMENT_EMPIRICAL_RATE", rxn.name,
                      [&](int n) { rxn.empr_pc[static_cast<std::size_t>(n)] = to_double(v1); });
        }
    }
    return 1;
}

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
    while (get_words(file, w) != eof_code) {
        if (w.empty())
            continue;
        const std::string &key = w[0];
        const std::string &v1 = word_at(w, 1);
        if (key == "END")
            break;
        if (key == "RATEPE" || key == "RATEKDPE") {
            rxn.ratepe = rxn.empr_ratepe = to_double(v1);
        } else if (key == "RATEEA" || key == "RATEKDEA") {
            rxn.rateea = rxn.empr_rateea = to_double(v1);
        } else if (key == "RATEADJ") {
            rxn.rateadj = rxn.empr_rateadj = to_double(v1);
        } else if (key == "RATEMAQ_KIN") {
            rxn.ratemaq = to_double(v1);
        } else if (key == "RATEPE_EMPR") {
            rxn.empr_ratepe = to_double(v1);
        } else if (key == "RATEEA_EMPR") {
            rxn.empr_rateea = to_double(v1);
        } else if (key == "RATEADJ_EMPR") {
            rxn.empr_rateadj = to_double(v1);
        } else if (key == "VFP") {
            if (v1 == "NTERMS") {
                rxn.empr_npc = read_count(word_at(w, 2), "VFP NTERMS");
                rxn.empr_pc.assign(static_cast<std::size_t>(rxn.empr_npc) + 1, 0.0);
            } else if (v1 == "COEF") {
                const int i = to_int(word_at(w, 2));
                if (i < 1 || i > rxn.empr_npc) {
                    say("\t##  VFP COEF %d outside 1 .. %d, rxn [ %s ].\n", i, rxn.empr_npc, rxn.name.c_str());
                    simulation_terminate("VFP COEF INDEX OUT OF RANGE");
                }
                rxn.empr_pc[static_cast<std::size_t>(i)] = to_double(word_at(w, 3));
            }
        } else if (key == "RATEADJ_LITH" || key == "RATEADJ_EMPR_LITH" || key == "RATEADJ_FACTOR" ||
                   key == "RATELIMIT_PPCT" || key == "RATELIMIT_DISS") {
            say("\t##  OBSOLETED LITHOLOGY RATE ADJUSTMENT.\n");
            throw tovubk_run_stopped(tovubk_run_stopped::terminated, "OBSOLETED LITHOLOGY RATE ADJUSTMENT");
        }
    }
    return 1;
}

void tovubk::dbm_solids_sort_list()
{
    solids.assign(1, pt_solid{});
    NSOLID = 0;
    for (int r = 1; r <= NRXN_KIN; ++r) {
        if (index_solid(rxn_kin[r].solid_name) != 0)
            continue;
        pt_solid solid;
        solid.index = ++NSOLID;
        solid.name = rxn_kin[r].solid_name;
        solids.push_back(std::move(solid));
    }
    for (int r = 1; r <= NRXN_KIN; ++r) {
        const int m = index_solid(rxn_kin[r].solid_name);
        pt_solid &solid = solids[static_cast<std::size_t>(m)];
        if (solid.nrxn >= pt_solid::max_rxn) {
            say("\t##  SOLID [ %s ] : more than %d kinetic reactions.\n", solid.name.c_str(), pt_solid::max_rxn);
            simulation_terminate("TOO MANY KINETIC REACTIONS ON ONE SOLID");
        }
        rxn_kin[r].solid = m;
        solid.rxn[static_cast<std::size_t>(++solid.nrxn)] = r;
    }
}

int tovubk::read_composition(std::istream &file, std::vector<pt_component> &comp, int &ncomp)
{
    std::vector<std::string> w;
    int filled = 0;
    while (get_words(file, w) != eof_code) {
        if (w.empty())
            continue;
        if (w[0] == "END")
            break;
        if (w[0] == "NSP") {
            ncomp = read_count(word_at(w, 1), "NSP");
            comp.assign(static_cast<std::size_t>(ncomp) + 1, pt_component{});
            filled = 0;
        } else if (w[0] == "SP") {
            next_slot(*this, filled, ncomp, "SEGMENT_COMPOSITION", word_at(w, 2), [&](int n) {
                pt_component &c = comp[static_cast<std::size_t>(n)];
                c.index = n;
                c.coef = to_double(word_at(w, 1));
                c.species = word_at(w, 2);
            });
        }
    }
    return 1;
}

int tovubk::dbm_solids_data_components(std::istream &file, pt_solid &solid)
{
    if (dbm_locate_keyword(file, "SEGMENT_COMPOSITION") != found) {
        say("\t##  Solid composition segment not found, %d [ %s ].\n", solid.index, solid.name.c_str());
        return 0;
    }
    return read_composition(file, solid.comp, solid.ncomp);
}

int tovubk::dbm_solids_data_prop(std::istream &file, pt_solid &solid)
{
    if (dbm_locate_keyword(file, "SEGMENT_PROP") != found) {
        say("\t##  Solid property segment not found, %d [ %s ].\n", solid.index, solid.name.c_str());
        return 0;
    }
    std::vector<std::string> w;
    while (get_words(file, w) != eof_code) {
        if (w.empty())
            continue;
        if (w[0] == "END")
            break;
        if (w[0] == "DMOLAR")
            solid.dmolar = to_double(word_at(w, 1));
        else if (w[0] == "DMASS")
            solid.dmass = to_double(word_at(w, 1));
        else if (w[0] == "MOLWT")
            solid.molwt = to_double(word_at(w, 1));
    }
    return 1;
}

int tovubk::dbm_solids_data_texture(std::istream &file, pt_solid &solid)
{
    if (dbm_locate_keyword(file, "SEGMENT_TEXTURE") != found) {
        say("\t##  Solid texture segment not found, %d [ %s ].\n", solid.index, solid.name.c_str());
        return 0;
    }
    std::vector<std::string> w;
    while (get_words(file, w) != eof_code) {
        if (w.empty())
            continue;
        if (w[0] == "END")
            break;
        if (w[0] == "NUCLTH") {
            solid.nuclth = to_double(word_at(w, 1));
        } else if (w[0] == "SHABIT") {
            solid.shabit = word_at(w, 1);
        } else if (w[0] == "STYPE") {
            solid.stype = word_at(w, 1);
        } else if (w[0] == "SGEOM") {
            solid.sgeom = word_at(w, 1);
            solid.sgeom_value = to_double(word_at(w, 2));
        }
    }
    solid.shabit_code = solid.shabit == "NUCLEATING" ? 1 : solid.shabit == "POREFILL" ? 2 : 0;
    solid.geometry = solid.sgeom == "PRISM" ? 1 : solid.sgeom == "CEMENT" ? 2 : 0;
    if (solid.stype.empty()) {
        solid.stype_code = 20;
    } else {
        struct code
        {
            const char *stype;
            int value;
        };
        static const code codes[] = {{"QUARTZ_DET", 0}, {"QUARTZ_OGR", 1}, {"K_FELDSPAR", 2}, {"PLAGIOCLASE", 3},
                                     {"ALBITE", 4},     {"KAOLINITE", 5},  {"ILLITE_PF", 6},  {"CHLORITE", 7},
                                     {"SMECTITE", 8},   {"ILLITE", 9},     {"QUARTZ", 10},    {"FELDSPAR", 11},
                                     {"CARBONATE", 12}, {"CLAY", 13},      {"ROCKFRAG", 14},  {"SULFIDE", 17},
                                     {"SULFATE", 18},   {"OXIDE", 19}};
        solid.stype_code = 0;
        for (const code &c : codes)
            if (solid.stype == c.stype)
                solid.stype_code = c.value;
    }
    return 1;
}

void tovubk::dbm_solutes_sort_list()
{
    solutes.assign(1, pt_solute{});
    NSOLUTE = 0;
    auto take = [this](const pt_rxn &rxn) {
        for (int n = 1; n <= rxn.nsp; ++n) {
            const std::string &name = rxn.sp_name[static_cast<std::size_t>(n)];
            if (name.empty() || index_solute(name) != 0)
                continue; // an unfilled SP slot names no species
            pt_solute solute;
            solute.index = ++NSOLUTE;
            solute.name = name;
            solutes.push_back(std::move(solute));
        }
    };
    for (int r = 1; r <= NRXN_EQ; ++r)
        take(rxn_eq[static_cast<std::size_t>(r)]);
    for (int r = 1; r <= NRXN_KIN; ++r)
        take(rxn_kin[static_cast<std::size_t>(r)]);

    auto spread = [this](pt_rxn &rxn, bool kinetic) {
        rxn.coef_by_solute.assign(static_cast<std::size_t>(NSOLUTE) + 1, 0.0);
        for (int n = 1; n <= rxn.nsp; ++n) {
            const int s = index_solute(rxn.sp_name[static_cast<std::size_t>(n)]);
            if (s > 0)
                rxn.coef_by_solute[static_cast<std::size_t>(s)] = rxn.sp_coef[static_cast<std::size_t>(n)];
        }
        if (kinetic)
            rxn.coef_by_solute_ref = rxn.coef_by_solute;
    };
    for (int r = 1; r <= NRXN_EQ; ++r)
        spread(rxn_eq[static_cast<std::size_t>(r)], false);
    for (int r = 1; r <= NRXN_KIN; ++r)
        spread(rxn_kin[static_cast<std::size_t>(r)], true);
}

int tovubk::dbm_solutes_data_components(std::istream &file, pt_solute &solute, int record)
{
    std::vector<std::string> w;
    for (;;) {
        if (get_words(file, w) == eof_code) {
            say("\t##  Solute %d name not found.\n", record);
            return 0;
        }
        if (!w.empty() && w[0] == "NAME")
            break;
    }
    solute.name = word_at(w, 1);
    if (dbm_locate_keyword(file, "SEGMENT_COMPOSITION") != found) {
        say("\t##  Solute composition segment not found, %d [ %s ].\n", record, solute.name.c_str());
        return 0;
    }
    return read_composition(file, solute.comp, solute.ncomp);
}

int tovubk::dbm_solutes_data_prop(std::istream &file, pt_solute &solute, int record)
{
    if (dbm_locate_keyword(file, "SEGMENT_PROP") != found) {
        say("\t##  Solute property segment not found, %d [ %s ].\n", record, solute.name.c_str());
        return 0;
    }
    std::vector<std::string> w;
    while (get_words(file, w) != eof_code) {
        if (w.empty())
            continue;
        const std::string &key = w[0];
        const double v = to_double(word_at(w, 1));
        if (key == "END" || key == "#END")
            break;
        if (key == "CVT_PPM")
            solute.cvt_ppm = v;
        else if (key == "ICHARGE")
            solute.charge = v;
        else if (key == "BDOTR")
            solute.bdot_radius = v;
        else if (key == "MOLWT")
            solute.molwt = v;
        else if (key == "DCTC")
            solute.dctc = v;
        else if (key == "DCTF")
            solute.dctf = v;
    }
    if (sdb_format < 20070601)
        return 1;
    if (dbm_locate_keyword(file, "SEGMENT_DIFF") != found) {
        say("\t##  Solute diffusion data not found, %d [ %s ].\n", record, solute.name.c_str());
        return 0;
    }
    solute.diff_eqn_type = "STD";
    while (get_words(file, w) != eof_code) {
        if (w.empty())
            continue;
        const std::string &key = w[0];
        if (key == "END")
            break;
        if (key == "EQN_TYPE") {
            solute.diff_eqn_type = word_at(w, 1);
        } else if (key == "DCTC") {
            solute.dctc = to_double(word_at(w, 1));
        } else if (key == "DCTF") {
            solute.dctf = to_double(word_at(w, 1));
        } else if (key == "COEF") {
            const int i = to_int(word_at(w, 1));
            if (i == 0)
                solute.dctc = to_double(word_at(w, 3));
            else if (i == 1)
                solute.dctf = to_double(word_at(w, 3));
        }
    }
    return 1;
}
