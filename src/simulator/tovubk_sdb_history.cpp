// sdb sections of history: the water list and water compositions, the burial history
// and the water-column history.
#include "tovubk.h"

#include "sim_text.h"

#include <cmath>
#include <istream>

using sim_text::to_int;
using sim_text::word_at;


int tovubk::dbm_water_composition_list(std::istream &file)
{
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
        water.index = ++NWATER;
        std::size_t next = 2;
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
        for (std::size_t i = next; i < w.size() && w[i] != ":"; ++i) {
            const std::string &key = w[i];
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
        water.conc.assign(static_cast<std::size_t>(NSOLUTE) + 1, 0.0);
        water.conc_molal.assign(static_cast<std::size_t>(NSOLUTE) + 1, 0.0);
        waters.push_back(std::move(water));
    }
    // Role lists by priority: outlet, top, bottom, inlet.
    for (int n = 1; n <= NWATER; ++n) {
        pt_water *water = &waters[static_cast<std::size_t>(n)];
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
                const std::size_t at = 2 + 2 * static_cast<std::size_t>(t - 1);
                entry.coef[static_cast<std::size_t>(t)] = stoich_coef(word_at(w, at));
                const std::string &name = word_at(w, at + 1);
                entry.name[static_cast<std::size_t>(t)] = name;
                entry.solute[static_cast<std::size_t>(t)] = index_solute(name);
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
            if (n == 1 && entry.name[1] == "co2aq")
                water.co2aq_entry = sp_filled;
            if (has_cl)
                water.cl_entry = sp_filled;
        }
    }
    return 1;
}

int tovubk::dbm_burial_history_segment(std::istream &file)
{
    std::vector<std::string> w;
    int filled = 0;
    int nsp_line = 0;
    if (get_words(file, w) != eof_code && !(!w.empty() && w[0] == "SECTION_END")) {
        for (;;) {
            if (!w.empty()) {
                const std::string &key = w[0];
                const std::string &v1 = word_at(w, 1);
                if (key == "END" || key == "SECTION_END")
                    break;
                if (key == "UNIT_BURIAL_DEPTH") {
                    UNIT_BURIAL_DEPTH = v1;
                    if (v1 == "m")
                        depth_unit_factor = 1.0;
                    else if (v1 == "ft")
                        depth_unit_factor = 0.3048;
                    else
                        refuse_line(sim_text::format("UNIT [ %s ] IS NONE OF m, ft", v1.c_str()));
                } else if (key == "UNIT_BURIAL_GEOTHERM") {
                    UNIT_BURIAL_GEOTHERM = v1;
                    if (v1 == "m")
                        geotherm_unit_factor = 1.0;
                    else if (v1 == "ft")
                        geotherm_unit_factor = 0.3048;
                } else if (key == "DEPTH") {
                    start_depth = real_in(v1, 0.0, 1e5) * 100.0; // m, to cm
                    start_depth_set = true;
                } else if (key == "TSURFACE") {
                    TSURFACE = real_in(v1, -273.15, 1000.0);
                    tsurface_set = true;
                } else if (key == "TEMP_INIT") {
                    TEMP_INIT = real_in(v1, -273.15, 1000.0);
                    temp_init_set = true;
                    if (OPT_T == 0 && !(TEMP_INIT > 0.0))
                        refuse_line(sim_text::format("[ %s ] MUST BE > 0 WITH OPT_T 0", v1.c_str()));
                } else if (key == "TIMEUNIT") {
                    TIMEUNIT = v1;
                } else if (key == "NSP") {
                    NBURIAL = read_count(v1, "NSP");
                    nsp_line = sim_text::line_number(file);
                    burial_input.assign(static_cast<std::size_t>(NBURIAL) + 1, pt_burial{});
                    filled = 0;
                } else if (key == "SUBS") {
                    if (filled >= NBURIAL) {
                        say("\t##  BURIAL HISTORY : more SUBS lines than NSP %d.\n", NBURIAL);
                        simulation_terminate("BURIAL HISTORY : MORE SUBS LINES THAN NSP");
                    }
                    pt_burial &entry = burial_input[static_cast<std::size_t>(++filled)];
                    entry.entry = filled;
                    entry.time = real(v1);
                    if (std::streambuf *buffer = file.rdbuf())
                        entry.line_end = buffer->pubseekoff(0, std::ios::cur, std::ios::in);
                    // Keywords with one number each; the first other word ends the line.
                    for (std::size_t i = 2; i < w.size(); ++i) {
                        const std::string &word = w[i];
                        const std::string &value_word = word_at(w, i + 1);
                        if (word == "YRS" || word == "KYRS" || word == "MYRS") {
                            TIMEUNIT = word;
                            continue;
                        }
                        static const char *const numeric[] = {"DEPTH",  "T",      "TC",     "TSURFACE", "TSURF",
                                                              "GEOT",   "TGRAD",  "FLUX",   "PFPSI",    "PFBAR",
                                                              "PFATM",  "PFOPSI", "PFOBAR", "PFOATM",   "PCO2",
                                                              "IGV"};
                        bool takes_real = false;
                        for (const char *n : numeric)
                            takes_real = takes_real || word == n;
                        const double v = takes_real ? real(value_word) : 0.0;
                        // Depths, pressures and CO2 pressures are not negative; no temperature
                        // lies at or below absolute zero.
                        const bool temperature = word == "T" || word == "TC" || word == "TSURFACE" || word == "TSURF";
                        if (temperature && v <= -273.15)
                            refuse_line(sim_text::format("%s [ %s ] IS AT OR BELOW ABSOLUTE ZERO", word.c_str(),
                                                         value_word.c_str()));
                        if (v < 0.0 && (word == "DEPTH" || word == "PCO2" || word.starts_with("PF")))
                            refuse_line(sim_text::format("%s [ %s ] IS BELOW 0", word.c_str(), value_word.c_str()));
                        if (temperature && v > 1000.0)
                            refuse_line(sim_text::format("%s [ %s ] IS ABOVE 1000 C", word.c_str(), value_word.c_str()));
                        if (word == "DEPTH" && v > 1e5)
                            refuse_line(sim_text::format("DEPTH [ %s ] IS BELOW THE CRUST, BEYOND 1e+05 m",
                                                         value_word.c_str()));
                        if (word == "DEPTH")
                            entry.depth = v * depth_unit_factor;
                        else if (word == "RATE")
                            say("\t##  BURIAL HISTORY DATA IN INPUT FILE OUTDATED.\n");
                        else if (word == "T" || word == "TC")
                            entry.tc = v;
                        else if (word == "TSURFACE" || word == "TSURF")
                            entry.tsurface = v;
                        else if (word == "GEOT" || word == "TGRAD")
                            entry.geotherm = v * geotherm_unit_factor * 1e-5;
                        else if (word == "FLUX")
                            entry.flux = v;
                        else if (word == "PFPSI" || word == "PFBAR" || word == "PFATM")
                            entry.pf = v * (word == "PFPSI" ? psi_cm : word == "PFBAR" ? bar_cm : atm_cm);
                        else if (word == "PFOPSI" || word == "PFOBAR" || word == "PFOATM")
                            entry.pfo = v * (word == "PFOPSI" ? psi_cm : word == "PFOBAR" ? bar_cm : atm_cm);
                        else if (word == "PCO2") {
                            entry.pco2 = v;
                            entry.pco2_set = true;
                        } else if (word == "WTR" || word == "WATER") {
                            entry.water = to_int(value_word);
                            if (entry.water < 1 || entry.water > NWATER || !sim_text::whole_number(value_word)) {
                                say("\t##  SUBS %d : WATER %d outside 1 .. %d.\n", filled, entry.water, NWATER);
                                simulation_terminate(sim_text::format("BURIAL HISTORY : WATER INDEX OUT OF RANGE, LINE %d",
                                                                      sim_text::line_number(file)));
                            }
                        } else if (word == "IGV")
                            entry.igv = v;
                        else
                            break;
                        ++i;
                    }
                }
            }
            if (get_words(file, w) == eof_code)
                break;
        }
    }
    // Rates and interpolations divide by the time between entries.
    for (int i = 2; i <= filled; ++i)
        if (!(burial_input[static_cast<std::size_t>(i)].time > burial_input[static_cast<std::size_t>(i) - 1].time)) {
            say("\t##  BURIAL HISTORY : SUBS %d at time %lg does not follow SUBS %d at %lg.\n", i,
                burial_input[static_cast<std::size_t>(i)].time, i - 1, burial_input[static_cast<std::size_t>(i) - 1].time);
            simulation_terminate("BURIAL HISTORY : TIMES MUST INCREASE");
        }
    if (OPT_T > 0 && !start_depth_set)
        simulation_terminate("INPUT : STARTING DEPTH NOT SET");
    if (OPT_T > 0 && !tsurface_set)
        simulation_terminate("INPUT : SURFACE TEMPERATURE NOT SET");
    if (OPT_T == 0 && !temp_init_set)
        simulation_terminate("INPUT : STARTING RESERVOIR TEMPERATURE NOT SET");
    // A section cut short leaves zeroed entries: an end time of 0 and a run that ends at once.
    if (filled < NBURIAL) {
        say("\t##  DATA_SUBS : NSP %d (LINE %d) but %d SUBS lines.\n", NBURIAL, nsp_line, filled);
        simulation_terminate(sim_text::format("DATA_SUBS : FEWER SUBS LINES THAN NSP %d, LINE %d", NBURIAL, nsp_line));
    }
    if (filled == 0) {
        say("\t##  DATA_SUBS : no SUBS line.\n");
        simulation_terminate("DATA_SUBS : NO SUBS LINE");
    }
    return 1;
}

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
        } else if (key == "WCOL") {
            if (filled >= NWCOL) {
                say("\t##  SEGMENT_WATERCOLUMN : more WCOL lines than NSP %d.\n", NWCOL);
                simulation_terminate("WATERCOLUMN HISTORY : MORE WCOL LINES THAN NSP");
            }
            pt_wcol_history &entry = wcol_history[static_cast<std::size_t>(++filled)];
            entry.time_s = real(word_at(w, 1)) * wcol_unit;
            if (!std::isfinite(entry.time_s))
                refuse_line(sim_text::format("TIME [ %s ] IS NOT A FINITE NUMBER OF SECONDS", word_at(w, 1).c_str()));
            entry.time_yrs = entry.time_s / sec_year;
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
    for (int n = 2; n <= filled; ++n)
        if (!(wcol_history[static_cast<std::size_t>(n)].time_s > wcol_history[static_cast<std::size_t>(n) - 1].time_s)) {
            say("\t##  SEGMENT_WATERCOLUMN : WCOL %d does not follow WCOL %d in time.\n", n, n - 1);
            simulation_terminate("WATERCOLUMN HISTORY : TIMES MUST INCREASE");
        }
    if (NWCOL > 0) {
        wcol_cursor = 1;
        for (int n = 1; n <= NWCOL; ++n) {
            pt_wcol_history &entry = wcol_history[static_cast<std::size_t>(n)];
            entry.evap /= wcol_unit;
            entry.influx /= wcol_unit;
            entry.efflux /= wcol_unit;
            entry.lith_value /= wcol_unit;
        }
    }
    return 1;
}
