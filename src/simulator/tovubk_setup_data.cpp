// Species set-up: drives the sdb species readers in order, then builds the element list,
// the fixed roles, the feldspar stoichiometry, the fractionation entries and the
// inlet flags.
#include "tovubk.h"

#include "periodic_table.h"
#include "sim_text.h"

#include <fstream>

namespace {

// Turns the species blocks of an .sdb stream into tables that refer to one another by position.
// Names are resolved once: solids, solutes and elements are numbered from 1, slot 0 stays unused,
// and role members such as idaq_ca hold a position or 0 when the species is absent. The stream
// overload of setup_data fixes the order: reactions, solids and solutes are read first, the
// element list is gathered from their compositions, solid compositions are re-indexed by element,
// and feldspar-type solids are then recomputed from their reactions. Fractionation and inlet flags
// come last because they look up the finished positions.
bool contains(const std::string &text, const char *part) { return text.find(part) != std::string::npos; }

// A fixed role: the member that holds the position of the species of exactly this name.
struct named_role
{
    const char *name;
    int tovubk::*index;
};

// Sets every role to the position of its name in records [1..count], 0 when absent; a record
// that takes no role is said ("<what> [ name ] NOT INDEXED AS <prefix>").
template <class Record, std::size_t N>
void assign_roles(tovubk &sim, const named_role (&roles)[N], const std::vector<Record> &records, int count,
                  const char *what, const char *prefix)
{
    // Cleared in a pass of its own, before any search: with two names sharing a member, clearing
    // one name's role during the search could wipe the position the other had just set.
    for (const named_role &r : roles)
        sim.*r.index = 0;
    for (int n = 1; n <= count; ++n) {
        const std::string &name = records[static_cast<std::size_t>(n)].name;
        bool matched = false;
        for (const named_role &r : roles)
            if (name == r.name) {
                // When two records bear the same name, the later position replaces the earlier
                // one. The break is harmless to aliases, since a record has one name and can equal
                // one role name at most.
                sim.*r.index = n;
                matched = true;
                break;
            }
        if (!matched)
            sim.say("\t##  %s\n", sim_text::format("%s [ %s ] NOT INDEXED AS %s", what, name.c_str(), prefix).c_str());
    }
}

} // namespace

void tovubk::open_sdb_input(std::ifstream &file, const std::string &path)
{
    if (!open_input_file(file, path, "SDB INPUT FILE")) {
        say("\t##  COULD NOT OPEN SDB INPUT FILE [ %s ].\n", path.c_str());
        simulation_terminate("SDB INPUT FILE NOT FOUND");
    }
}

// Keeps the stream open for the whole species set-up, since the readers rewind and scan the same
// file several times.
int tovubk::setup_data(const std::string &path)
{
    std::ifstream file;
    open_sdb_input(file, path);
    return setup_data(file);
}

// Each step leans on the ones before it, so the order is part of the contract. The value handed
// back is that of the reaction step; the readers of the other blocks report bad data by stopping
// the run.
int tovubk::setup_data(std::istream &file)
{
    dbm_format_info(file);
    dbm_repeated_blocks(file);
    dbm_simulation_control(file);
    dbm_simulation_constants(file);
    const int result = setup_data_reactions(file);
    dbm_solids_sort_list();
    setup_data_solids(file);
    dbm_solutes_sort_list();
    setup_data_solutes(file);
    // Needs the final order of solutes and solids, because the stoichiometry arrays built here are
    // indexed by those positions.
    setup_data_elements();
    // Must follow setup_data_elements, which stores in each composition entry the element number
    // used here, and precede reset_data_elements, which takes composition entry e to be element e.
    reset_species_stoich();
    reset_data_elements();
    // Reads the strontium, manganese, calcium and isotope roles, so both the solute and the
    // element roles have to be set by now.
    setup_fractionation_initial_prop();
    setup_bcinlet_fixed();
    return result;
}

// Fills the slow reactions, then the fast ones. The r-th block located is checked against the r-th
// name of the list read just before, so a block of another name stops the run instead of filling
// the wrong reaction. With no reactions of either kind the result stays 1.
int tovubk::setup_data_reactions(std::istream &file)
{
    int result = 1;
    rewind(file);
    dbm_rxn_kinetic_list(file);
    std::vector<std::string> w;
    for (int r = 1; r <= NRXN_KIN; ++r) {
        pt_rxn &rxn = rxn_kin[static_cast<std::size_t>(r)];
        dbm_locate_keyword(file, "DATA_RXN_SLOW");
        if (dbm_verify_name(file, rxn.name, "setup_data_reactions #1") != 1) {
            // Running on with the later reactions unread would compute on zero data.
            say("\t##  Error, reaction data %s.\n", rxn.name.c_str());
            simulation_terminate("ERROR IN REACTION DATA");
        }
        // Records whether the scan below has already consumed the SEGMENT_STOICH line. The
        // stoichiometry reader is told so, as a search for that keyword from here would run past
        // its own segment.
        bool at_stoich = false;
        // Looks for the solid's name, which may be left out: the scan ends at SOLID or NAME, at
        // SEGMENT_STOICH, or at the end of the file. For a line "SOLID calcite" the second word,
        // calcite, becomes solid_name.
        while (get_words(file, w) != eof_code) {
            if (w.empty())
                continue;
            if (w[0] == "SOLID" || w[0] == "NAME") {
                rxn.solid_name = sim_text::word_at(w, 1);
                say("\t >  KINETIC REACTION [ %d %s ] SOLID SET TO [ %s ]\n", r, rxn.name.c_str(),
                    rxn.solid_name.c_str());
                break;
            }
            if (w[0] == "SEGMENT_STOICH") {
                at_stoich = true;
                break;
            }
        }
        dbm_rxn_data_stoich(file, rxn, at_stoich);
        dbm_rxn_data_eqk(file, rxn);
        // Zeroed before the rate reader runs, so terms the block does not give count as zero
        // rather than keeping values from an earlier set-up.
        rxn.ratepe = rxn.rateea = rxn.rateadj = 0.0;
        rxn.empr_ratepe = rxn.empr_rateea = rxn.empr_rateadj = 0.0;
        // The file's format number picks the layout of the rate data. The comparison is strict, so
        // a format equal to the threshold still goes to the second reader.
        result = sdb_format > 20070600 ? dbm_rxn_data_rate_20070601(file, rxn) : dbm_rxn_data_rate_20040323(file, rxn);
    }

    dbm_rxn_equilibrium_list(file);
    for (int r = 1; r <= NRXN_EQ; ++r) {
        pt_rxn &rxn = rxn_eq[static_cast<std::size_t>(r)];
        dbm_locate_keyword(file, "DATA_RXN_FAST");
        if (dbm_verify_name(file, rxn.name, "setup_data_reactions #2") != 1) {
            say("\t##  Error, reaction data %s.\n", rxn.name.c_str());
            simulation_terminate("ERROR IN REACTION DATA");
        }
        // No scan for a solid comes before this call, so the segment keyword is still ahead in the
        // stream and the flag is false.
        dbm_rxn_data_stoich(file, rxn, false);
        result = dbm_rxn_data_eqk(file, rxn);
    }
    return result;
}

// Reads composition, properties and texture of each listed solid in that order from one block. The
// names must already stand in solids, as they are what the blocks are checked against.
int tovubk::setup_data_solids(std::istream &file)
{
    int result = 1;
    rewind(file);
    for (int m = 1; m <= NSOLID; ++m) {
        pt_solid &solid = solids[static_cast<std::size_t>(m)];
        dbm_locate_keyword(file, "DATA_SOLID");
        if (dbm_verify_name(file, solid.name, "setup_data_solids") != 1) {
            say("\t##  Error, solid %s.\n", solid.name.c_str());
            simulation_terminate("ERROR IN SOLID DATA");
        }
        dbm_solids_data_components(file, solid);
        dbm_solids_data_prop(file, solid);
        result = dbm_solids_data_texture(file, solid);
    }
    // Waits until the loop is done because a role is the solid's position in the table, and the
    // search runs over all names at once.
    set_solid_roles();
    return result;
}

// Solids are matched by a part of their name, unlike solutes and elements, which need the whole
// name. The first pattern that fits decides, so the order of the table matters: "quartz_ogr"
// stands before "quartz", which it also contains. If several solids fit one role, the last of them
// holds it.
void tovubk::set_solid_roles()
{
    struct role
    {
        const char *pattern;
        int tovubk::*index;
    };
    static const role roles[] = {
        {"quartz_ogr", &tovubk::idm_quartz_ogr}, {"quartz", &tovubk::idm_quartz},
        {"k-feldspar", &tovubk::idm_kfeldspar},  {"albite", &tovubk::idm_albite},
        {"plag", &tovubk::idm_plag},             {"kaolinite", &tovubk::idm_kaolinite},
        {"chl", &tovubk::idm_chlorite},          {"illite", nullptr},
        {"smectite", &tovubk::idm_smectite},     {"dolomite", &tovubk::idm_dolomite},
        {"calcite", &tovubk::idm_calcite},       {"halite", &tovubk::idm_halite},
        {"anhydrite", &tovubk::idm_anhydrite},   {"hematite", &tovubk::idm_hematite},
        {"glass", &tovubk::idm_glass},           {"jarosite", &tovubk::idm_jarosite},
        {"talc", &tovubk::idm_talc},             {"fayalite", &tovubk::idm_fayalite},
        {"ferrosilite", &tovubk::idm_ferrosilite}};
    // The illite row carries a null member because its target depends on a second look at the
    // name, so it is skipped here and its two members are cleared separately.
    for (const role &r : roles)
        if (r.index)
            this->*r.index = 0;
    idm_illite = idm_illite_pf = 0;

    for (int m = 1; m <= NSOLID; ++m) {
        const std::string &name = solids[static_cast<std::size_t>(m)].name;
        bool matched = false;
        for (const role &r : roles) {
            // A name with parts of two patterns goes to the earlier row: "illite_smectite" is
            // taken by "illite" and leaves idm_smectite alone.
            if (!contains(name, r.pattern))
                continue;
            if (r.index)
                this->*r.index = m;
            else if (contains(name, "illite_pf") || contains(name, "muscovite"))
                idm_illite_pf = m;
            else
                idm_illite = m;
            matched = true;
            break;
        }
        if (!matched)
            say("\t##  %s\n", sim_text::format("SOLID SPECIES [ %s ] NOT INDEXED AS idm_", name.c_str()).c_str());
    }
}

// Reads the blocks in file order into a scratch table and lets the sorter bring them into list
// order. That is why, unlike the solids, solute blocks may stand in the file in another order than
// the list.
int tovubk::setup_data_solutes(std::istream &file)
{
    rewind(file);
    std::vector<pt_solute> records(static_cast<std::size_t>(NSOLUTE) + 1);
    for (int n = 1; n <= NSOLUTE; ++n) {
        pt_solute &record = records[static_cast<std::size_t>(n)];
        // A provisional number, the place in the file; the sorter replaces it with the place in
        // the list.
        record.index = n;
        dbm_locate_keyword(file, "DATA_SOLUTE");
        if (dbm_solutes_data_components(file, record, n) != 1) {
            say("\t>>  ##  ERROR : INCOMPLETE SOLUTE DATA.\n");
            simulation_terminate("ERROR IN SOLUTE DATA, COMPONENTS");
        }
        if (dbm_solutes_data_prop(file, record, n) != 1) {
            say("\t>>  ##  ERROR : INCOMPLETE SOLUTE DATA.\n");
            simulation_terminate("ERROR IN SOLUTE DATA, PROPERTIES");
        }
    }
    const int result = setup_data_solute_sorter(records);
    // Must come after the sorter: positions taken from the scratch order would point at other
    // solutes.
    set_solute_roles();
    return result;
}

// Puts the records read from the file into the order of the names in solutes. With the list h2o,
// h+, k+ and blocks k+, h2o, h+, slot 1 takes record 2, slot 2 takes record 3 and slot 3 takes
// record 1. The table is replaced only when every listed name was found.
int tovubk::setup_data_solute_sorter(std::vector<pt_solute> &records)
{
    std::vector<pt_solute> sorted(static_cast<std::size_t>(NSOLUTE) + 1);
    std::vector<bool> identified(static_cast<std::size_t>(NSOLUTE) + 1, false);
    int count = 0;
    for (int i = 1; i <= NSOLUTE; ++i) {
        const std::string &name = solutes[static_cast<std::size_t>(i)].name;
        for (std::size_t r = 1; r < records.size(); ++r)
            if (records[r].name == name) {
                // Copied, not moved, so the scratch record stays intact and its name can still be
                // compared for later list entries. The first record of a given name is the one
                // used.
                sorted[static_cast<std::size_t>(i)] = records[r];
                sorted[static_cast<std::size_t>(i)].index = i;
                identified[static_cast<std::size_t>(i)] = true;
                ++count;
                break;
            }
    }
    // A list entry adds at most one to the count, so equality means that none is missing. An empty
    // list also passes and leaves just the unused slot 0.
    if (count == NSOLUTE) {
        say("\t>>  Solutes data sorter, identified %d / %d.\n", NSOLUTE, NSOLUTE);
        solutes = std::move(sorted);
        return 1;
    }
    say("\t>>  #### CRITICAL ERROR : SOLUTE DATA SORTER\n");
    say("\t    %d of %d solutes identified in the input file\n", count, NSOLUTE);
    say("\t    List of unidentified solute(s):\n");
    // The listed names are still in solutes at this point, because the sorted table has not
    // replaced them.
    for (int i = 1; i <= NSOLUTE; ++i)
        if (!identified[static_cast<std::size_t>(i)])
            say(" %d. [ %s ]", i, solutes[static_cast<std::size_t>(i)].name.c_str());
    say("\n");
    // This call must not come back, as the function has no value to return after it.
    simulation_terminate("ERROR IN SOLUTE DATA SORTER");
}

// Whole names are compared, so "co3--" is not taken for "hco3-". Both spellings of dissolved
// oxygen lead to idaq_o2; if a file had both, the one later in the solute list would hold the
// role.
void tovubk::set_solute_roles()
{
    static const named_role roles[] = {
        {"h2o", &tovubk::idaq_h2o},     {"h+", &tovubk::idaq_h},        {"oh-", &tovubk::idaq_oh},
        {"sio2aq", &tovubk::idaq_sio2}, {"aloh3aq", &tovubk::idaq_aloh3}, {"al+++", &tovubk::idaq_al},
        {"k+", &tovubk::idaq_k},        {"fe++", &tovubk::idaq_fe2},    {"fe+++", &tovubk::idaq_fe3},
        {"o2aq", &tovubk::idaq_o2},     {"o2(aq)", &tovubk::idaq_o2},   {"h2g", &tovubk::idaq_h2g},
        {"ch4aq", &tovubk::idaq_ch4},   {"na+", &tovubk::idaq_na},      {"mg++", &tovubk::idaq_mg},
        {"ca++", &tovubk::idaq_ca},     {"co3--", &tovubk::idaq_co3},   {"hco3-", &tovubk::idaq_hco3},
        {"co2aq", &tovubk::idaq_co2aq}, {"co2g", &tovubk::idaq_co2g},   {"hcl", &tovubk::idaq_hcl},
        {"cl-", &tovubk::idaq_cl},      {"hso4-", &tovubk::idaq_hso4},  {"so4--", &tovubk::idaq_so4},
        {"h2s", &tovubk::idaq_h2s},     {"mn++", &tovubk::idaq_mn},     {"sr++", &tovubk::idaq_sr},
        {"o18", &tovubk::idaq_o18},     {"c13", &tovubk::idaq_c13},     {"ach", &tovubk::idaq_ach},
        {"ac-", &tovubk::idaq_ac}};
    assign_roles(*this, roles, solutes, NSOLUTE, "SOLUTE SPECIES", "idaq_");
}

// The list of elements comes from the compositions, so names such as "ac-" or "o2aq" can act as
// elements here when a composition uses them as components.
void tovubk::set_element_roles()
{
    static const named_role roles[] = {
        {"o", &tovubk::idch_o},     {"h", &tovubk::idch_h},     {"c", &tovubk::idch_c},
        {"ac-", &tovubk::idch_ac},  {"si", &tovubk::idch_si},   {"al", &tovubk::idch_al},
        {"k", &tovubk::idch_k},     {"na", &tovubk::idch_na},   {"ca", &tovubk::idch_ca},
        {"mg", &tovubk::idch_mg},   {"fe", &tovubk::idch_fe},   {"cl", &tovubk::idch_cl},
        {"s", &tovubk::idch_s},     {"sr", &tovubk::idch_sr},   {"mn", &tovubk::idch_mn},
        {"o18", &tovubk::idch_o18}, {"c13", &tovubk::idch_c13}, {"o2aq", &tovubk::idch_o2},
        {"o2(aq)", &tovubk::idch_o2}};
    assign_roles(*this, roles, elements, NELEM, "CHEMICAL ELEMENT", "idch_");
}

// Builds the element list and the element-by-species coefficient tables in two passes. The first
// pass only collects names, so that NELEM and the array sizes are settled before the second pass
// stores coefficients. If h2o comes first and lists h 2 and o 1, h becomes element 1 and o element
// 2, with stoich_solute[1] equal to 2 and 1.
void tovubk::setup_data_elements()
{
    // Distinct element names of the compositions, solutes first, in order of appearance.
    elements.assign(1, pt_element{});
    NELEM = 0;
    auto gather = [this](const std::vector<pt_component> &comp, int ncomp) {
        // Bounded by the declared count and by the real length of the array, so a count larger
        // than the data cannot read past the end.
        for (int c = 1; c <= ncomp && c < static_cast<int>(comp.size()); ++c) {
            const std::string &name = comp[static_cast<std::size_t>(c)].species;
            if (index_chem_element(name) != 0)
                continue;
            pt_element element;
            // Counter and list grow together, which keeps NELEM equal to the last valid position
            // in elements.
            element.index = ++NELEM;
            element.name = name;
            elements.push_back(std::move(element));
        }
    };
    for (int s = 1; s <= NSOLUTE; ++s)
        gather(solutes[static_cast<std::size_t>(s)].comp, solutes[static_cast<std::size_t>(s)].ncomp);
    for (int m = 1; m <= NSOLID; ++m)
        gather(solids[static_cast<std::size_t>(m)].comp, solids[static_cast<std::size_t>(m)].ncomp);

    for (int e = 1; e <= NELEM; ++e) {
        pt_element &element = elements[static_cast<std::size_t>(e)];
        // Zero means that the species does not contain the element; the loops below write just the
        // coefficients that a composition names.
        element.stoich_solute.assign(static_cast<std::size_t>(NSOLUTE) + 1, 0.0);
        element.stoich_solid.assign(static_cast<std::size_t>(NSOLID) + 1, 0.0);
        element.stoich_rxn_kin.assign(static_cast<std::size_t>(NRXN_KIN) + 1, 0.0);
        element.stoich_rxn_kin_ref.assign(static_cast<std::size_t>(NRXN_KIN) + 1, 0.0);
    }
    set_element_roles();

    for (int s = 1; s <= NSOLUTE; ++s) {
        pt_solute &solute = solutes[static_cast<std::size_t>(s)];
        for (int c = 1; c <= solute.ncomp && c < static_cast<int>(solute.comp.size()); ++c) {
            pt_component &entry = solute.comp[static_cast<std::size_t>(c)];
            entry.element = index_chem_element(entry.species);
            // The coefficient is assigned, not added, so when a composition names an element twice
            // the last value stands.
            if (entry.element > 0)
                elements[static_cast<std::size_t>(entry.element)].stoich_solute[static_cast<std::size_t>(s)] =
                    entry.coef;
        }
    }
    for (int m = 1; m <= NSOLID; ++m) {
        pt_solid &solid = solids[static_cast<std::size_t>(m)];
        for (int c = 1; c <= solid.ncomp && c < static_cast<int>(solid.comp.size()); ++c) {
            pt_component &entry = solid.comp[static_cast<std::size_t>(c)];
            entry.element = index_chem_element(entry.species);
            if (entry.element > 0)
                elements[static_cast<std::size_t>(entry.element)].stoich_solid[static_cast<std::size_t>(m)] =
                    entry.coef;
        }
    }
    for (int r = 1; r <= NRXN_KIN; ++r) {
        const int m = rxn_kin[static_cast<std::size_t>(r)].solid;
        // A reaction need not have a solid in the table; its row then stays at zero.
        if (m < 1 || m > NSOLID)
            continue;
        pt_solid &solid = solids[static_cast<std::size_t>(m)];
        for (int c = 1; c <= solid.ncomp && c < static_cast<int>(solid.comp.size()); ++c) {
            pt_component &entry = solid.comp[static_cast<std::size_t>(c)];
            entry.element = index_chem_element(entry.species);
            if (entry.element < 1)
                continue;
            pt_element &element = elements[static_cast<std::size_t>(entry.element)];
            // A kinetic reaction takes over the composition of its solid. The second array starts
            // with the same value, and reset_data_elements likewise writes both together.
            element.stoich_rxn_kin[static_cast<std::size_t>(r)] = entry.coef;
            element.stoich_rxn_kin_ref[static_cast<std::size_t>(r)] = entry.coef;
        }
    }
    setup_data_elements_patch();
}

// Looks weights up by the element's name, so it has to run after the list is complete.
void tovubk::setup_data_elements_patch()
{
    for (int e = 1; e <= NELEM; ++e)
        elements[static_cast<std::size_t>(e)].atomic_weight = periodic_weight(elements[static_cast<std::size_t>(e)].name);
}

// Uses the same table as setup_data_elements_patch, so a name gives the same weight by either way.
double tovubk::atomic_weight_lc(const std::string &name) { return periodic_weight(name); }

// Replaces the short list of components with one entry per element, zero where the solid lacks it.
// With elements o, h, si and al, a solid listing si 1 and o 2 ends with coefficients 2, 0, 1, 0
// and ncomp 4.
void tovubk::reset_species_stoich()
{
    // From here on a solid's composition entry j is element j.
    for (int m = 1; m <= NSOLID; ++m) {
        pt_solid &solid = solids[static_cast<std::size_t>(m)];
        // The coefficients are gathered here first because the assignment below wipes the
        // composition they are read from.
        std::vector<double> dense(static_cast<std::size_t>(NELEM) + 1, 0.0);
        for (int c = 1; c <= solid.ncomp && c < static_cast<int>(solid.comp.size()); ++c) {
            const pt_component &entry = solid.comp[static_cast<std::size_t>(c)];
            if (entry.element >= 1 && entry.element <= NELEM)
                dense[static_cast<std::size_t>(entry.element)] = entry.coef;
        }
        solid.comp.assign(static_cast<std::size_t>(NELEM) + 1, pt_component{});
        for (int e = 1; e <= NELEM; ++e) {
            pt_component &entry = solid.comp[static_cast<std::size_t>(e)];
            entry.index = e;
            entry.element = e;
            entry.species = elements[static_cast<std::size_t>(e)].name;
            entry.coef = dense[static_cast<std::size_t>(e)];
        }
        solid.ncomp = NELEM;
    }
}

// Applies to solids with one of the four type codes tested below. The other solids keep the
// composition read from the file, and a reaction without a valid solid is passed over.
void tovubk::reset_data_elements()
{
    for (int r = 1; r <= NRXN_KIN; ++r) {
        const pt_rxn &rxn = rxn_kin[static_cast<std::size_t>(r)];
        if (rxn.solid < 1 || rxn.solid > NSOLID)
            continue;
        pt_solid &solid = solids[static_cast<std::size_t>(rxn.solid)];
        const int code = solid.stype_code;
        if (code != 2 && code != 3 && code != 4 && code != 11)
            continue;
        // The feldspar's composition follows from its reaction's solutes.
        for (int e = 1; e <= NELEM; ++e) {
            pt_element &element = elements[static_cast<std::size_t>(e)];
            double sum = 0.0;
            // Sums, over the solutes, the element's content times the reaction coefficient. A
            // solute holding 2 of the element with coefficient 3 and another holding 1 with
            // coefficient -1 give 6 - 1 = 5.
            for (int s = 1; s <= NSOLUTE; ++s)
                sum += element.stoich_solute[static_cast<std::size_t>(s)] * rxn.coef_by_solute[static_cast<std::size_t>(s)];
            pt_component &entry = solid.comp[static_cast<std::size_t>(e)];
            // The comparison is exact, so even a rounding difference is reported and replaced by
            // the sum.
            if (sum != entry.coef) {
                say("\t##  SOLID %d. %s ELEM %d. %s", rxn.solid, solid.name.c_str(), e, element.name.c_str());
                say(" STOICH. RESET, %lg to %lg\n", entry.coef, sum);
                entry.coef = sum;
            }
            // Written even when the composition did not change, so the reaction's row equals the
            // sum in either case.
            element.stoich_rxn_kin[static_cast<std::size_t>(r)] = sum;
            element.stoich_rxn_kin_ref[static_cast<std::size_t>(r)] = sum;
        }
    }
}

// Builds one flag per solute. A nonzero OPT_BCINLET flags all solutes and the list of names is not
// consulted; otherwise the named ones are flagged, and a name that is not a solute is reported
// without stopping the run.
void tovubk::setup_bcinlet_fixed()
{
    bcinlet_flag.assign(static_cast<std::size_t>(NSOLUTE) + 1, 0);
    if (OPT_BCINLET != 0) {
        for (int s = 1; s <= NSOLUTE; ++s)
            bcinlet_flag[static_cast<std::size_t>(s)] = 1;
        return;
    }
    for (int n = 1; n <= NBCINLET_FIXED; ++n) {
        const std::string &name = bcinlet_fixed[static_cast<std::size_t>(n)];
        const int s = index_solute(name);
        if (s > 0) {
            bcinlet_flag[static_cast<std::size_t>(s)] = 1;
            say("\t >  OPT_BCINLET_FIXED item [ %s ] set as 'fixed'.\n", name.c_str());
        } else {
            say("\t##  OPT_BCINLET_FIXED item [ %s ] not found.\n", name.c_str());
        }
    }
}

// Links trace-element and isotope entries to their solutes, elements, reaction and solid, marks
// those solids, and collects them without duplicates. Entries whose solids are 5, 5 and 7 give
// NFRAC_SOLID 2 and positions 5 and 7.
void tovubk::setup_fractionation_initial_prop()
{
    // Resolves a reaction name to its position and to that reaction's solid. An unknown name stops
    // the run, since position 0 is no reaction. The solid itself may still be outside the table,
    // which is why the callers test its range.
    auto bind = [this](const std::string &rxn_name, int &rxn, int &solid) {
        rxn = index_rxn_slow(rxn_name);
        if (rxn == 0) {
            say("\t##  Trace element reaction [ %s ] not found.\n", rxn_name.c_str());
            simulation_terminate("CONTROL data on trace element");
        }
        solid = rxn_kin[static_cast<std::size_t>(rxn)].solid;
    };
    frac_solids.assign(1, 0);
    NFRAC_SOLID = 0;
    auto add_solid = [this](int m) {
        if (m < 1 || m > NSOLID)
            return;
        for (int f = 1; f <= NFRAC_SOLID; ++f)
            if (frac_solids[static_cast<std::size_t>(f)] == m)
                return;
        frac_solids.push_back(m);
        ++NFRAC_SOLID;
    };
    for (int n = 1; n <= NTRELEM; ++n) {
        pt_trelem &t = trelems[static_cast<std::size_t>(n)];
        if (t.trace_name == "SR") {
            t.trace_solute = idaq_sr;
            t.trace_element = idch_sr;
        } else if (t.trace_name == "MN") {
            t.trace_solute = idaq_mn;
            t.trace_element = idch_mn;
        }
        // Calcium is the host whichever trace element the entry names.
        t.host_solute = idaq_ca;
        t.host_element = idch_ca;
        bind(t.rxn_name, t.rxn, t.solid);
        if (t.solid >= 1 && t.solid <= NSOLID)
            solids[static_cast<std::size_t>(t.solid)].has_trelem = true;
    }
    for (int n = 1; n <= NISOTOPE; ++n) {
        pt_isotope &t = isotopes[static_cast<std::size_t>(n)];
        if (t.isotope_name == "O") {
            t.solute = idaq_o18;
            t.element = idch_o18;
        } else if (t.isotope_name == "C") {
            t.solute = idaq_c13;
            t.element = idch_c13;
        }
        bind(t.rxn_name, t.rxn, t.solid);
        if (t.solid >= 1 && t.solid <= NSOLID)
            solids[static_cast<std::size_t>(t.solid)].has_isotope = true;
    }
    // Trace elements are added before isotopes, so a solid that has both keeps the place its trace
    // element gave it.
    for (int n = 1; n <= NTRELEM; ++n)
        add_solid(trelems[static_cast<std::size_t>(n)].solid);
    for (int n = 1; n <= NISOTOPE; ++n)
        add_solid(isotopes[static_cast<std::size_t>(n)].solid);
}
