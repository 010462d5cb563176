// sdb lithology sections: the lithology list with its batch and water-column lines, and
// the DATA_LITH blocks with their sediment, composition and rate-adjustment segments.
#include "tovubk.h"

#include "sim_text.h"

#include <istream>

using sim_text::to_int;
using sim_text::word_at;

namespace {

// Reads onward to the list's first line, LITHOLOGY_LIST or SECTION_START SED_COLUMN; false
// (said) at the end of the file.
bool lith_list_start(tovubk &sim, std::istream &file)
{
    std::vector<std::string> w;
    for (;;) {
        if (sim.get_words(file, w) == tovubk::eof_code) {
            sim.say("\t##  EOF, .sdb file; looking for section %s.\n", "LITHOLOGY_LIST");
            return false;
        }
        if (!w.empty() && ((w[0] == "SECTION_START" && word_at(w, 1) == "SED_COLUMN") || w[0] == "LITHOLOGY_LIST"))
            return true;
    }
}

// Reads on to the NDATA count, taking the grid file of a GRID2D line on the way; the count,
// or -1 (said) at the end of the file.
int lith_list_count(tovubk &sim, std::istream &file)
{
    std::vector<std::string> w;
    for (;;) {
        if (sim.get_words(file, w) == tovubk::eof_code) {
            sim.say("\t##  EOF, LITHOLOGY_LIST without NDATA.\n");
            return -1;
        }
        if (w.empty())
            continue;
        if (w[0] == "GRID2D")
            sim.grid_file = word_at(w, 1);
        else if (w[0] == "NDATA")
            return sim.read_count(word_at(w, 1), "NDATA");
    }
}

// The water column over a batch cell, with one entry per element, and its output collector.
void lith_water_column(tovubk &sim)
{
    sim.wcol = std::make_unique<pt_watercolumn_property>();
    sim.wcol->elem.assign(static_cast<std::size_t>(sim.NELEM) + 1, pt_watercolumn_element{});
    sim.setup_output_collector_wcol(sim.wcol.get());
}

// The lithology of the list's last LITH line; a line of `keyword` before any ends the run.
pt_lith &lith_current(tovubk &sim, const char *keyword)
{
    if (sim.NLITH == 0) {
        sim.say("\t##  LITHOLOGY_LIST : %s line before any LITH line.\n", keyword);
        sim.simulation_terminate(sim_text::format("LITHOLOGY_LIST : %s BEFORE LITH", keyword));
    }
    return sim.liths.back();
}

// One value of a LITH line; false for a key that is none, which ends the line.
bool lith_value(tovubk &sim, std::istream &file, pt_lith &lith, const std::string &key, const std::string &value)
{
    if (key == "THICK") {
        // Thicker than any basin is no layer: its cells' volumes would overflow.
        lith.thick = sim.real(value) * 100.0;
        if (lith.thick < 0.0)
            sim.refuse_line(sim_text::format("THICK [ %s ] IS NEGATIVE", value.c_str()));
        if (lith.thick > 1e8)
            sim.refuse_line(sim_text::format("THICK [ %s ] IS BEYOND 1e+06 m", value.c_str()));
    } else if (key == "NCELLS" || key == "NPT") {
        lith.ncells = to_int(value);
        if (lith.ncells < 0 || lith.ncells > tovubk::count_limit || !sim_text::whole_number(value))
            sim.refuse_line(sim_text::format("%s [ %s ] IS NOT A WHOLE NUMBER IN 0 .. %d", key.c_str(), value.c_str(),
                                             tovubk::count_limit));
    } else if (key == "WATER") {
        lith.water = to_int(value);
        if (lith.water < 1 || lith.water > sim.NWATER || !sim_text::whole_number(value)) {
            sim.say("\t##  LITH [ %s ] WATER %d outside 1 .. %d.\n", lith.name.c_str(), lith.water, sim.NWATER);
            sim.simulation_terminate(
                sim_text::format("LITH : WATER INDEX OUT OF RANGE, LINE %d", sim_text::line_number(file)));
        }
    } else {
        return false;
    }
    return true;
}

// A LITH line: the next of the `wanted` lithologies, its name and its values.
void lith_line(tovubk &sim, std::istream &file, const std::vector<std::string> &w, int wanted)
{
    if (sim.NLITH >= wanted) {
        sim.say("\t##  LITHOLOGY_LIST : more LITH lines than NDATA %d.\n", wanted);
        sim.simulation_terminate("LITHOLOGY_LIST : MORE LITH LINES THAN NDATA");
    }
    pt_lith lith;
    lith.index = ++sim.NLITH;
    lith.water = 1;
    lith.name = word_at(w, 1);
    sim_text::scan_pairs(w, 2, [&](const std::string &key, std::size_t i) {
        return lith_value(sim, file, lith, key, word_at(w, i + 1)) ? 1 : -1;
    });
    sim.liths.push_back(std::move(lith));
}

// A BATCH line: the batch cell's water and sediment volumes (cm3) and sediment weight (g).
void batch_line(tovubk &sim, const std::vector<std::string> &w)
{
    pt_lith &lith = lith_current(sim, "BATCH");
    lith.batch = true;
    sim_text::scan_pairs(w, 1, [&](const std::string &key, std::size_t i) {
        double pt_lith::*field = key == "WVOL"     ? &pt_lith::wvol
                                 : key == "SEDVOL" ? &pt_lith::sedvol
                                 : key == "SEDWT"  ? &pt_lith::sedwt
                                                   : nullptr;
        if (!field)
            return -1;
        lith.*field = sim.real_in(word_at(w, i + 1), 0.0, 1e15);
        return 1;
    });
}

// A WCOL line: the water column's height (m, up to the deepest sea), the sediment under it
// (cm) and that sediment's porosity.
void wcol_line(tovubk &sim, const std::vector<std::string> &w)
{
    pt_lith &lith = lith_current(sim, "WCOL");
    lith.batch = true;
    lith.wcol_height = lith.wcol_sed = lith.wcol_sedporo = 0.0;
    sim_text::scan_pairs(w, 1, [&](const std::string &key, std::size_t i) {
        if (key != "HEIGHT" && key != "SED" && key != "SEDPORO")
            return -1;
        const double high = key == "HEIGHT" ? 1e5 : key == "SED" ? 1e7 : 1.0;
        const double value = sim.real_in(word_at(w, i + 1), 0.0, high);
        if (key == "HEIGHT")
            lith.wcol_height = value * 100.0;
        else if (key == "SED")
            lith.wcol_sed = value;
        else
            lith.wcol_sedporo = value;
        return 1;
    });
}

// The DATA_LITH blocks are looked up by the list's names, so every slot must be named.
void lith_list_complete(tovubk &sim, int wanted)
{
    if (sim.NLITH == wanted)
        return;
    sim.say("\t##  LITHOLOGY_LIST : NDATA %d but %d LITH lines.\n", wanted, sim.NLITH);
    sim.simulation_terminate("LITHOLOGY_LIST : NDATA AND LITH LINES DIFFER");
}

} // namespace

int tovubk::dbm_lithology_list(std::istream &file)
{
    liths.assign(1, pt_lith{});
    NLITH = 0;
    if (!lith_list_start(*this, file))
        return 0;
    const int wanted = lith_list_count(*this, file);
    if (wanted < 0)
        return 0;
    if (OPT_SIMTYPE == simtype_batch_wcol)
        lith_water_column(*this);
    // One lithology a LITH line; a BATCH or WCOL line adds to the one before it.
    std::vector<std::string> w;
    while (segment_line(file, w)) {
        if (w[0] == "LITH")
            lith_line(*this, file, w, wanted);
        else if (w[0] == "BATCH")
            batch_line(*this, w);
        else if (w[0] == "WCOL")
            wcol_line(*this, w);
    }
    lith_list_complete(*this, wanted);
    return 1;
}

int tovubk::dbm_lithology_data_set(std::istream &file, pt_lith &lith)
{
    lith.poro_init = lith.poro_pres = 0.0;
    lith.adj_shale_qtz = lith.adj_shale_fsp = lith.adj_shale_cc = lith.adj_shale_ill_pf = 1.0;
    std::vector<std::string> w;
    while (get_words(file, w) != eof_code) {
        if (w.empty())
            continue;
        const std::string &key = w[0];
        if (key == "END" && word_at(w, 1) == "DATA_LITH")
            break;
        if (key == "NAME") {
            lith.name = word_at(w, 1);
        } else if (key == "TYPE") {
            const std::string type = sim_text::to_lower(word_at(w, 1));
            auto has = [&type](const char *part) { return type.find(part) != std::string::npos; };
            if (has("sand"))
                lith.type = 1;
            else if (has("shale") || has("mud"))
                lith.type = 3;
            else if (has("silt"))
                lith.type = 2;
            else if (has("limestone"))
                lith.type = 4;
            else if (has("dolomite"))
                lith.type = 5;
            else
                say("\t##  UNKNOWN LITHOLOGY TYPE %s, lith. # %d\n", type.c_str(), lith.index);
        } else if (key == "SEGMENT_SED") {
            dbm_lithology_data_sed_segment(file, lith);
        } else if (key == "SEGMENT_COMP") {
            dbm_lithology_data_comp_segment(file, lith);
        } else if (key == "SEGMENT_RXN_ADJ") {
            dbm_lithology_data_rxn_adj(file, lith);
        }
    }
    return 1;
}

int tovubk::dbm_lithology_data_sed_segment(std::istream &file, pt_lith &lith)
{
    std::vector<std::string> w;
    while (segment_line(file, w)) {
        if (w[0] == "PORO_INIT")
            lith.poro_init = real_in(word_at(w, 1), 0.0, 1.0);
        else if (w[0] == "PORO_PRES")
            lith.poro_pres = real_in(word_at(w, 1), 0.0, 1.0);
    }
    return 1;
}

int tovubk::dbm_lithology_data_comp_segment(std::istream &file, pt_lith &lith)
{
    lith.solid.assign(static_cast<std::size_t>(NSOLID) + 1, pt_solids_property{});
    for (int m = 0; m <= NSOLID; ++m) {
        lith.solid[static_cast<std::size_t>(m)].index = m;
        lith.solid[static_cast<std::size_t>(m)].set.assign(1, pt_grain_set{});
    }
    lith.has_composition = true;
    std::vector<std::string> w;
    while (segment_line(file, w)) {
        if (w[0] != "SP")
            continue;
        const std::string &name = word_at(w, 1);
        const int m = index_solid(name);
        if (m == 0) {
            say("\t##  ERR: while reading lithology data\n");
            say("      SOLID [ %s ] not found on the solids list\n", name.c_str());
            refuse_line(sim_text::format("SOLID [ %s ] IS NOT ON THE SOLIDS LIST", name.c_str()));
        }
        pt_solids_property &entry = lith.solid[static_cast<std::size_t>(m)];
        if (entry.nset >= pt_lith::max_sets) {
            say("\t##  ERR: LITH [ %d ] mineral [ %s ] has more than %d grain sets\n", lith.index, name.c_str(),
                pt_lith::max_sets);
            simulation_terminate("LITH : MORE THAN 11 GRAIN SETS FOR ONE MINERAL");
        }
        ++entry.nset;
        entry.set.push_back(pt_grain_set{});
        pt_grain_set &set = entry.set.back();
        sim_text::scan_pairs(w, 2, [&](const std::string &key, std::size_t i) {
            if (key != "V" && key != "VF" && key != "GR")
                return -1;
            // A volume (cm3), a volume fraction, a grain radius (cm).
            const double value = real_in(word_at(w, i + 1), 0.0, key == "V" ? 1e15 : key == "VF" ? 1.0 : 1e3);
            if (key == "V")
                set.volume = value;
            else if (key == "VF")
                set.volume_fraction = value;
            else if (key == "GR")
                set.radius = value;
            else
                return -1;
            return 1;
        });
        if ((set.volume > 0.0 || set.volume_fraction > 0.0) && !(set.radius > 0.0)) {
            say("\t##  ERR: LITH [ %d ] mineral [ %s ] volume fraction [ %g ] radii [ %g ]\n", lith.index,
                name.c_str(), set.volume_fraction, set.radius);
            simulation_terminate("LITH : mineral with vf > 0 must have radii > 0");
        }
    }
    // The solids' fractions leave the pore space: together they cannot exceed the whole.
    double solid = 0.0;
    for (const pt_solids_property &entry : lith.solid)
        for (const pt_grain_set &set : entry.set)
            solid += set.volume_fraction;
    if (solid > 1.0) {
        const int line = sim_text::line_number(file);
        say("\t##  LITH [ %s ] : VF ADD UP TO %lg, ABOVE 1, LINE %d.\n", lith.name.c_str(), solid, line);
        simulation_terminate(
            sim_text::format("LITH [ %s ] VF ADD UP TO %lg, ABOVE 1, LINE %d", lith.name.c_str(), solid, line));
    }
    return 1;
}

int tovubk::dbm_lithology_data_rxn_adj(std::istream &file, pt_lith &lith)
{
    std::vector<std::string> w;
    while (segment_line(file, w)) {
        const std::string &key = w[0];
        if (key != "ADJ_SHALE_QTZ" && key != "ADJ_SHALE_FSP" && key != "ADJ_SHALE_CC" && key != "ADJ_SHALE_ILL_PF")
            continue;
        const double value = real(word_at(w, 1));
        if (key == "ADJ_SHALE_QTZ")
            lith.adj_shale_qtz = value;
        else if (key == "ADJ_SHALE_FSP")
            lith.adj_shale_fsp = value;
        else if (key == "ADJ_SHALE_CC")
            lith.adj_shale_cc = value;
        else if (key == "ADJ_SHALE_ILL_PF")
            lith.adj_shale_ill_pf = value;
    }
    return 1;
}
