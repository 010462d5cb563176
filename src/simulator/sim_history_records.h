#pragma once
// Records of the sdb sections that describe materials and history: lithologies,
// water compositions, the burial history and the water-column history.
// Same rules as sim_cell_records.h: 1-based lists, zero-filled records, units cm and s.

#include "sim_cell_records.h"

#include <string>
#include <vector>

// One lithology of the LITHOLOGY_LIST and its DATA_LITH block.
struct pt_lith
{
    static constexpr int max_sets = 11; // grain sets per solid

    int index = 0;
    int water = 0;           // water composition that fills its cells
    std::string name;
    int type = 0;            // 1 sand, 2 silt, 3 shale or mud, 4 limestone, 5 dolomite
    int ncells = 0;          // NCELLS or NPT
    double thick = 0.0;      // THICK in cm
    double poro_init = 0.0;  // PORO_INIT
    double poro_pres = 0.0;  // PORO_PRES
    std::vector<pt_solids_property> solid; // [0..NSOLID] grain sets per solid
    bool has_composition = false;          // a SEGMENT_COMP was read
    bool batch = false;      // BATCH or WCOL line
    double wvol = 0.0, sedvol = 0.0, sedwt = 0.0;
    double wcol_height = 0.0; // cm
    double wcol_sed = 0.0;
    double wcol_sedporo = 0.0;
    double wcol_vw = 0.0;
    double adj_shale_qtz = 1.0, adj_shale_fsp = 1.0, adj_shale_cc = 1.0, adj_shale_ill_pf = 1.0;
    struct share
    {
        double share = 0.0;
        double value = 0.0;
    };
    std::vector<share> shares; // [1..n], made by the domain set-up
};

// One SP line of a water's composition.
struct pt_water_species
{
    int nterms = 0;
    std::vector<int> solute;        // [1..nterms] index in the solute list
    std::vector<std::string> name;  // [1..nterms]
    std::vector<double> coef;       // [1..nterms]
    double value = 0.0;             // target of the combination
    bool fixed = false;             // FIXED
};

// One water composition.
struct pt_water
{
    int index = 0;
    std::string name;
    bool composed = false;
    bool impose = false;
    double wtime_myr = 0.0, wtime_s = 0.0;
    double ramp_myr = 0.0, ramp_s = 0.0;
    bool outlet = false, top = false, bottom = false;
    bool activated[3] = {false, false, false}; // outlet, top, bottom schedules
    double pressure = 0.0, temperature = 0.0;
    double density = 0.0;
    int nrxn = 0;
    std::vector<int> rxn_index;             // [1..nrxn]
    std::vector<std::string> rxn_name;      // [1..nrxn]
    int co2aq_entry = 0;
    int cl_entry = 0;
    int nsp = 0;
    std::vector<pt_water_species> species;  // [0..nsp]
    int carbon_entry = 0, acetate_entry = 0, sodium_entry = 0, potassium_entry = 0;
    std::vector<double> conc;               // [1..NSOLUTE] per volume
    std::vector<double> conc_molal;         // [1..NSOLUTE] per kg of water
};

// One entry of the burial history, as read and as configured.
struct pt_burial
{
    int index = 0;
    int entry = 0;
    double time = 0.0;          // in the history's time unit (input entries)
    double time_myr = 0.0, time_yrs = 0.0, time_s = 0.0;
    double depth = 0.0;         // m
    double burial_rate = 0.0;   // cm/s
    double geotherm = 0.0;
    double flux = 0.0;
    double pf = 0.0, pfo = 0.0; // g/cm2
    double igv = 0.0;
    double pco2 = 0.0;
    bool pco2_set = false;
    double tc = 0.0;
    double tsurface = 0.0;
    int water = 0;
    long long line_end = 0; // where its SUBS line ends in the file, for the messages that name it
};

// One entry of the water-column history.
struct pt_wcol_history
{
    double time_yrs = 0.0, time_s = 0.0;
    double evap = 0.0;          // per second after reading
    double influx = 0.0;
    int influx_id = 0;
    double efflux = 0.0;
    double lith_value = 0.0;
    int lith_id = 0;
};
