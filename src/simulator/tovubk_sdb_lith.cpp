// sdb lithology sections: the lithology list with its batch and water-column lines, and
// the DATA_LITH blocks with their sediment, composition and rate-adjustment segments.
#include "tovubk.h"

#include "sim_text.h"

#include <istream>

using sim_text::to_int;
using sim_text::word_at;

int tovubk::dbm_lithology_list(std::istream &file)
{
    liths.assign(1, pt_lith{});
    NLITH = 0;
    std::vector<std::string> w;
    for (;;) {
        if (get_words(file, w) == eof_code) {
            say("\t##  EOF, .sdb file; looking for section %s.\n", "LITHOLOGY_LIST");
            return 0;
        }
        if (!w.empty() && ((w[0] == "SECTION_START" && word_at(w, 1) == "SED_COLUMN") || w[0] == "LITHOLOGY_LIST"))
            break;
    }
    int wanted = -1;
    while (wanted < 0) {
        if (get_words(file, w) == eof_code) {
            say("\t##  EOF, LITHOLOGY_LIST without NDATA.\n");
            return 0;
        }
        if (w.empty())
            continue;
        if (w[0] == "GRID2D")
            grid_file = word_at(w, 1);
        else if (w[0] == "NDATA")
            wanted = read_count(word_at(w, 1), "NDATA");
    }
    if (OPT_SIMTYPE == simtype_batch_wcol) {
        wcol = std::make_unique<pt_watercolumn_property>();
        wcol->elem.assign(static_cast<std::size_t>(NELEM) + 1, pt_watercolumn_element{});
        setup_output_collector_wcol(wcol.get());
    }

    auto current = [&](const char *keyword) -> pt_lith & {
        if (NLITH == 0) {
            say("\t##  LITHOLOGY_LIST : %s line before any LITH line.\n", keyword);
            simulation_terminate(sim_text::format("LITHOLOGY_LIST : %s BEFORE LITH", keyword));
        }
        return liths.back();
    };
    while (segment_line(file, w)) {
        if (w[0] == "LITH") {
            if (NLITH >= wanted) {
                say("\t##  LITHOLOGY_LIST : more LITH lines than NDATA %d.\n", wanted);
                simulation_terminate("LITHOLOGY_LIST : MORE LITH LINES THAN NDATA");
            }
            pt_lith lith;
            lith.index = ++NLITH;
            lith.water = 1;
            lith.name = word_at(w, 1);
            sim_text::scan_pairs(w, 2, [&](const std::string &key, std::size_t i) {
                const std::string &value = word_at(w, i + 1);
                if (key == "THICK") {
                    // Thicker than any basin is no layer: its cells' volumes would overflow.
                    lith.thick = real(value) * 100.0;
                    if (lith.thick < 0.0)
                        refuse_line(sim_text::format("THICK [ %s ] IS NEGATIVE", value.c_str()));
                    if (lith.thick > 1e8)
                        refuse_line(sim_text::format("THICK [ %s ] IS BEYOND 1e+06 m", value.c_str()));
                } else if (key == "NCELLS" || key == "NPT") {
                    lith.ncells = to_int(value);
                    if (lith.ncells < 0 || lith.ncells > count_limit || !sim_text::whole_number(value))
                        refuse_line(sim_text::format("%s [ %s ] IS NOT A WHOLE NUMBER IN 0 .. %d", key.c_str(),
                                                     value.c_str(), count_limit));
                } else if (key == "WATER") {
                    lith.water = to_int(value);
                    if (lith.water < 1 || lith.water > NWATER || !sim_text::whole_number(value)) {
                        say("\t##  LITH [ %s ] WATER %d outside 1 .. %d.\n", lith.name.c_str(), lith.water, NWATER);
                        simulation_terminate(sim_text::format("LITH : WATER INDEX OUT OF RANGE, LINE %d",
                                                              sim_text::line_number(file)));
                    }
                } else {
                    return -1;
                }
                return 1;
            });
            liths.push_back(std::move(lith));
        } else if (w[0] == "BATCH") {
            pt_lith &lith = current("BATCH");
            lith.batch = true;
            sim_text::scan_pairs(w, 1, [&](const std::string &key, std::size_t i) {
                if (key != "WVOL" && key != "SEDVOL" && key != "SEDWT")
                    return -1;
                const double value = real_in(word_at(w, i + 1), 0.0, 1e15); // cm3, g
                if (key == "WVOL")
                    lith.wvol = value;
                else if (key == "SEDVOL")
                    lith.sedvol = value;
                else if (key == "SEDWT")
                    lith.sedwt = value;
                else
                    return -1;
                return 1;
            });
        } else if (w[0] == "WCOL") {
            pt_lith &lith = current("WCOL");
            lith.batch = true;
            lith.wcol_height = lith.wcol_sed = lith.wcol_sedporo = 0.0;
            sim_text::scan_pairs(w, 1, [&](const std::string &key, std::size_t i) {
                if (key != "HEIGHT" && key != "SED" && key != "SEDPORO")
                    return -1;
                // Height in m, up to the deepest sea; sediment in cm; porosity a fraction.
                const double high = key == "HEIGHT" ? 1e5 : key == "SED" ? 1e7 : 1.0;
                const double value = real_in(word_at(w, i + 1), 0.0, high);
                if (key == "HEIGHT")
                    lith.wcol_height = value * 100.0;
                else if (key == "SED")
                    lith.wcol_sed = value;
                else if (key == "SEDPORO")
                    lith.wcol_sedporo = value;
                else
                    return -1;
                return 1;
            });
        }
    }
    // The DATA_LITH blocks are looked up by these names, so every slot must be named.
    if (NLITH != wanted) {
        say("\t##  LITHOLOGY_LIST : NDATA %d but %d LITH lines.\n", wanted, NLITH);
        simulation_terminate("LITHOLOGY_LIST : NDATA AND LITH LINES DIFFER");
    }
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
