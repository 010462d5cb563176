// sdb solid and solute sections: the solid and solute lists built from the reactions,
// and the DATA_SOLID and DATA_SOLUTE blocks.
#include "tovubk.h"

#include "sim_text.h"

#include <algorithm>
#include <istream>

using sim_text::to_int;
using sim_text::word_at;

// Works in two passes over the kinetic reactions: the first gives each distinct solid name a
// number in order of first appearance, the second links reactions and solids both ways. Reactions
// on A, B, A give A number 1 and B number 2, then A holds reactions 1 and 3 and B holds reaction
// 2. The kinetic list must have been read first.
void tovubk::dbm_solids_sort_list()
{
    // Slot 0 is a blank placeholder, so a solid's number is also its place in the vector and 0 is
    // free to mean "not listed yet" in the test below.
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
        // The reference stays valid because this pass adds nothing to solids; a push_back here
        // could move the storage under it.
        pt_solid &solid = solids[static_cast<std::size_t>(m)];
        // nrxn counts the slots already used and is raised before the write, so the test has to
        // come first: with max_rxn reactions held, the next would land in slot max_rxn + 1.
        if (solid.nrxn >= pt_solid::max_rxn) {
            say("\t##  SOLID [ %s ] : more than %d kinetic reactions.\n", solid.name.c_str(), pt_solid::max_rxn);
            simulation_terminate("TOO MANY KINETIC REACTIONS ON ONE SOLID");
        }
        rxn_kin[r].solid = m;
        solid.rxn[static_cast<std::size_t>(++solid.nrxn)] = r;
    }
}

// Shared by solids and solutes. Entries are numbered by their order in the segment, and lines with
// other keys are skipped. The return value is 1 whenever the method returns; bad input is handed
// to the refusing helpers or to simulation_terminate instead. The solvent flag adds the checks on
// hydrogen and oxygen.
int tovubk::read_composition(std::istream &file, std::vector<pt_component> &comp, int &ncomp, bool solvent)
{
    std::vector<std::string> w;
    int filled = 0;
    while (segment_line(file, w)) {
        if (w[0] == "NSP") {
            ncomp = read_count(word_at(w, 1), "NSP");
            // The extra element is the unused slot 0. A second NSP line throws away the entries
            // read so far, which is why filled goes back to 0 with it.
            comp.assign(static_cast<std::size_t>(ncomp) + 1, pt_component{});
            filled = 0;
        } else if (w[0] == "SP") {
            const int n = next_slot(filled, ncomp, "SEGMENT_COMPOSITION", word_at(w, 2));
            pt_component &c = comp[static_cast<std::size_t>(n)];
            c.index = n;
            // An element's count in a formula: a negative one would make matter out of nothing.
            real_in(word_at(w, 1), 0.0, 1000.0);
            // The range check just above is called only for its refusal; the stored value comes
            // from this separate conversion.
            c.coef = stoich_coef(word_at(w, 1));
            c.species = word_at(w, 2);
            // Written as "not greater than zero" so that a NaN is refused along with 0. For other
            // solutes and for solids a zero count passes.
            if (solvent && (c.species == "h" || c.species == "o") && !(c.coef > 0.0))
                refuse_line(sim_text::format("VALUE [ %s ] LEAVES THE SOLVENT h2o WITHOUT %s", word_at(w, 1).c_str(),
                                             c.species.c_str()));
        }
    }
    // Water without its hydrogen or oxygen leaves the water reaction unbalanced: steps fail
    // until they are too short to move the run, which then crawls on for ever.
    for (const char *element : {"h", "o"}) {
        // Slot 0 has an empty species name and can't match, so scanning from begin() does no harm.
        // A segment without any SP lines fails here on "h" at once.
        if (!solvent
            || std::any_of(comp.begin(), comp.end(), [&](const pt_component &c) { return c.species == element; }))
            continue;
        // By now the whole segment has been read, so this is the place where reading stopped, not
        // the line of a particular SP entry.
        const int line = sim_text::line_number(file);
        say("\t##  LINE %d : SEGMENT_COMPOSITION OF THE SOLVENT h2o HOLDS NO %s.\n", line, element);
        simulation_terminate(
            sim_text::format("SEGMENT_COMPOSITION OF THE SOLVENT h2o HOLDS NO %s, LINE %d", element, line));
    }
    return 1;
}

// Returns 0 after a message when the segment is missing and leaves comp and ncomp untouched. It
// doesn't rewind the stream itself.
int tovubk::dbm_solids_data_components(std::istream &file, pt_solid &solid)
{
    if (dbm_locate_keyword(file, "SEGMENT_COMPOSITION") != found) {
        say("\t##  Solid composition segment not found, %d [ %s ].\n", solid.index, solid.name.c_str());
        return 0;
    }
    return read_composition(file, solid.comp, solid.ncomp);
}

// A key that is absent leaves its field as it was, and unknown keys are passed over. A missing
// segment gives a message and 0.
int tovubk::dbm_solids_data_prop(std::istream &file, pt_solid &solid)
{
    if (dbm_locate_keyword(file, "SEGMENT_PROP") != found) {
        say("\t##  Solid property segment not found, %d [ %s ].\n", solid.index, solid.name.c_str());
        return 0;
    }
    std::vector<std::string> w;
    while (segment_line(file, w)) {
        // Molar density (mol/cm3), density (g/cm3) and molar weight (g/mol) of a solid:
        // positive, and no denser or heavier than any mineral.
        if (w[0] == "DMOLAR")
            solid.dmolar = positive_up_to(word_at(w, 1), 1.0);
        else if (w[0] == "DMASS")
            solid.dmass = positive_up_to(word_at(w, 1), 30.0);
        else if (w[0] == "MOLWT")
            solid.molwt = positive_up_to(word_at(w, 1), 1e5);
    }
    return 1;
}

// Stores the texture words as read, then turns them into the integer codes once the segment is
// finished, so the order of the lines in the file doesn't matter.
int tovubk::dbm_solids_data_texture(std::istream &file, pt_solid &solid)
{
    if (dbm_locate_keyword(file, "SEGMENT_TEXTURE") != found) {
        say("\t##  Solid texture segment not found, %d [ %s ].\n", solid.index, solid.name.c_str());
        return 0;
    }
    std::vector<std::string> w;
    while (segment_line(file, w)) {
        if (w[0] == "NUCLTH") {
            solid.nuclth = real(word_at(w, 1));
        } else if (w[0] == "SHABIT") {
            solid.shabit = word_at(w, 1);
        } else if (w[0] == "STYPE") {
            solid.stype = word_at(w, 1);
        } else if (w[0] == "SGEOM") {
            solid.sgeom = word_at(w, 1);
            solid.sgeom_value = real(word_at(w, 2));
        }
    }
    // An absent or unrecognised word gives 0 for both codes. For example, POREFILL gives
    // shabit_code 2 and CEMENT gives geometry 2.
    solid.shabit_code = solid.shabit == "NUCLEATING" ? 1 : solid.shabit == "POREFILL" ? 2 : 0;
    solid.geometry = solid.sgeom == "PRISM" ? 1 : solid.sgeom == "CEMENT" ? 2 : 0;
    // A solid with no STYPE gets 20, a code that no name in the table carries, so it stays
    // distinct from the named types.
    if (solid.stype.empty()) {
        solid.stype_code = 20;
    } else {
        struct code
        {
            const char *stype;
            int value;
        };
        // Names must match exactly, including case. The values are not consecutive (14 is followed
        // by 17), so a code can't be replaced by the entry's position in the table.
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

// Numbers each distinct species found in the reactions, then gives each reaction a row of
// coefficients indexed by those numbers. Both reaction lists and their stoichiometry must be in
// place beforehand, because the names come from the SP slots.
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
    // Equilibrium reactions go first, so their species take the lowest numbers; a species met
    // again in a kinetic reaction keeps the number it has. Swapping the loops would renumber the
    // solutes.
    for (int r = 1; r <= NRXN_EQ; ++r)
        take(rxn_eq[static_cast<std::size_t>(r)]);
    for (int r = 1; r <= NRXN_KIN; ++r)
        take(rxn_kin[static_cast<std::size_t>(r)]);

    // Expands the short species list into a row of NSOLUTE + 1 values, zero where a solute takes
    // no part. With four solutes, a reaction holding solute 2 at -1 and solute 4 at 2 gets 0, 0,
    // -1, 0, 2, counting the unused slot 0.
    auto spread = [this](pt_rxn &rxn, bool kinetic) {
        rxn.coef_by_solute.assign(static_cast<std::size_t>(NSOLUTE) + 1, 0.0);
        for (int n = 1; n <= rxn.nsp; ++n) {
            const int s = index_solute(rxn.sp_name[static_cast<std::size_t>(n)]);
            if (s > 0)
                rxn.coef_by_solute[static_cast<std::size_t>(s)] = rxn.sp_coef[static_cast<std::size_t>(n)];
        }
        // Kinetic reactions keep a second copy of the row as first built; for equilibrium
        // reactions the reference row is not set here.
        if (kinetic)
            rxn.coef_by_solute_ref = rxn.coef_by_solute;
    };
    // Spreading must wait until both take loops are done, since the row length depends on the
    // final NSOLUTE.
    for (int r = 1; r <= NRXN_EQ; ++r)
        spread(rxn_eq[static_cast<std::size_t>(r)], false);
    for (int r = 1; r <= NRXN_KIN; ++r)
        spread(rxn_kin[static_cast<std::size_t>(r)], true);
}

// Reads on to the next NAME line and takes the solute's name from it, then reads the composition.
// Returns 0 when the file ends before a NAME or when the segment is missing; record serves only to
// identify the solute in messages.
int tovubk::dbm_solutes_data_components(std::istream &file, pt_solute &solute, int record)
{
    std::vector<std::string> w;
    for (;;) {
        if (get_words(file, w) == eof_code) {
            say("\t##  Solute %d name not found.\n", record);
            return 0;
        }
        // get_words can hand back an empty line, so emptiness is tested before w[0] is touched.
        if (!w.empty() && w[0] == "NAME")
            break;
    }
    solute.name = word_at(w, 1);
    if (dbm_locate_keyword(file, "SEGMENT_COMPOSITION") != found) {
        say("\t##  Solute composition segment not found, %d [ %s ].\n", record, solute.name.c_str());
        return 0;
    }
    // Only the exact name h2o turns on the solvent checks, so the name has to be stored before
    // this call.
    return read_composition(file, solute.comp, solute.ncomp, solute.name == "h2o");
}

// Takes the properties from SEGMENT_PROP and, for sdb formats from 20070601 on, the diffusion data
// from SEGMENT_DIFF. A 0 for a missing diffusion segment still leaves the properties already read
// in the solute.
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
        if (key == "END" || key == "#END")
            break;
        // Other keys are dropped before the conversion below, so their second word is never read
        // as a number.
        if (key != "CVT_PPM" && key != "ICHARGE" && key != "BDOTR" && key != "MOLWT" && key != "DCTC" && key != "DCTF")
            continue;
        const double v = real(word_at(w, 1));
        if (key == "CVT_PPM")
            solute.cvt_ppm = v;
        else if (key == "ICHARGE")
            solute.charge = v;
        else if (key == "BDOTR")
            solute.bdot_radius = real_in(word_at(w, 1), 0.0, 100.0); // ion size, angstrom
        else if (key == "MOLWT")
            solute.molwt = real_in(word_at(w, 1), 0.0, 1e5);
        else if (key == "DCTC")
            solute.dctc = v;
        else if (key == "DCTF")
            solute.dctf = v;
    }
    // An older format, such as 20040323, ends here and keeps the DCTC and DCTF values of the
    // property segment. In newer ones the segment below is required and its values replace them.
    if (sdb_format < 20070601)
        return 1;
    if (dbm_locate_keyword(file, "SEGMENT_DIFF") != found) {
        say("\t##  Solute diffusion data not found, %d [ %s ].\n", record, solute.name.c_str());
        return 0;
    }
    // Stands unless an EQN_TYPE line says otherwise.
    solute.diff_eqn_type = "STD";
    while (segment_line(file, w)) {
        const std::string &key = w[0];
        if (key == "EQN_TYPE") {
            solute.diff_eqn_type = word_at(w, 1);
        } else if (key == "DCTC") {
            solute.dctc = real(word_at(w, 1));
        } else if (key == "DCTF") {
            solute.dctf = real(word_at(w, 1));
        } else if (key == "COEF") {
            // The index is the second word and the value the fourth; the third is not used. A line
            // "COEF 1 x 5.0" sets dctf to 5.0, index 0 sets dctc, and other indices are ignored.
            // These share their fields with the DCTC and DCTF keys, so the later line wins.
            const int i = to_int(word_at(w, 1));
            if (i == 0)
                solute.dctc = real(word_at(w, 3));
            else if (i == 1)
                solute.dctf = real(word_at(w, 3));
        }
    }
    return 1;
}
