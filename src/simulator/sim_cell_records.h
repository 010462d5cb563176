#pragma once
// Records of the reactive-transport simulator: species lists, grid nodes and cells.
//
// Every list is 1-based: count + 1 slots, slot 0 never used, and each record holds its
// own position in `index`. Records start zero-filled (the member initialisers below) and
// live until the simulator object is discarded. Units: cm, cm3, g, s, Celsius, md.
// Names are compared exactly, byte for byte.

#include <memory>
#include <string>
#include <vector>

// One chemical element, built from the compositions of solutes and solids.
struct pt_element
{
    int index = 0;
    std::string name;                     // lower-case symbol as written ("si", "o")
    double atomic_weight = 0.0;           // g/mol, 0 when the name is not in the table
    std::vector<double> stoich_solute;    // [1..NSOLUTE] moles per mole of solute
    std::vector<double> stoich_solid;     // [1..NSOLID] moles per mole of solid
    std::vector<double> stoich_rxn_kin;   // [1..NRXN_KIN] per mole of the reaction's solid
    std::vector<double> stoich_rxn_kin_ref; // the same values as read
};

// One entry of a solute's or solid's composition.
struct pt_component
{
    int index = 0;       // position in the composition
    int element = 0;     // index in the element list, once it exists
    std::string species; // element name as written
    double coef = 0.0;   // moles of element per mole
};

// One dissolved species.
struct pt_solute
{
    int index = 0;
    std::string name;
    double cvt_ppm = 0.0;       // CVT_PPM
    double charge = 0.0;        // ICHARGE
    double bdot_radius = 0.0;   // BDOTR, ion size of the B-dot model
    double molwt = 0.0;         // MOLWT, g/mol
    std::string diff_eqn_type;  // EQN_TYPE of SEGMENT_DIFF ("STD" without one)
    double dctc = 0.0;          // constant term of the diffusion coefficient
    double dctf = 0.0;          // factor term of the diffusion coefficient
    int ncomp = 0;              // NSP of SEGMENT_COMPOSITION
    std::vector<pt_component> comp; // [1..ncomp]
};

// One solid (a mineral), from the kinetic reactions and its DATA_SOLID block.
struct pt_solid
{
    static constexpr int max_rxn = 10; // kinetic reactions per solid

    int index = 0;
    std::string name;
    int nrxn = 0;                          // kinetic reactions of this solid
    std::vector<int> rxn = std::vector<int>(max_rxn + 1, 0); // [1..nrxn] their indices
    double dmolar = 0.0;                   // DMOLAR, mol/cm3
    double dmass = 0.0;                    // DMASS, g/cm3
    double molwt = 0.0;                    // MOLWT, g/mol
    double nuclth = 0.0;                   // NUCLTH, nucleation threshold
    double sgeom_value = 0.0;              // number after SGEOM
    std::string stype;                     // STYPE
    std::string shabit;                    // SHABIT
    std::string sgeom;                     // SGEOM
    int stype_code = 0;                    // code of stype; 20 when none given
    int shabit_code = 0;                   // 0 framework, 1 nucleating, 2 pore-filling
    int geometry = 0;                      // 0 sphere, 1 prism, 2 cement
    int ncomp = 0;                         // NSP of SEGMENT_COMPOSITION
    std::vector<pt_component> comp;        // [1..ncomp]
    bool has_trelem = false;               // carries an OPT_TRELEM entry
    bool has_isotope = false;              // carries an OPT_ISOTOPE entry
};

// One reaction; the same record serves kinetic and equilibrium reactions.
struct pt_rxn
{
    int index = 0;
    std::string name;
    std::vector<double> coef_by_solute;     // [1..NSOLUTE] coefficient of every solute
    std::vector<double> coef_by_solute_ref; // kinetic: the same values as read
    int nsp = 0;                            // NSP of SEGMENT_STOICH
    std::vector<double> sp_coef;            // [1..nsp]
    std::vector<std::string> sp_name;       // [1..nsp]
    int solid = 0;                          // kinetic: index of its solid
    std::string solid_name;                 // kinetic: SOLID line, else its own name
    int eqk_type = 0;                       // 0 for "STD" and "PQC"
    int eqk_nterm = 0;                      // NSP or NPC of SEGMENT_EQK
    std::vector<double> eqk_coef;           // [1..eqk_nterm] log K = sum coef * T^power
    std::vector<double> eqk_power;          // [1..eqk_nterm]
    bool rate_use = false;                  // USE YES
    double ratepe = 0.0;                    // pre-exponential rate factor
    double rateea = 0.0;                    // activation energy
    double rateadj = 0.0;                   // rate adjustment
    double ratemaq = 0.0;                   // RATEMAQ, 1 unless given
    std::string empr_eqn_type;              // EQN_TYPE_EMPR
    bool empr_use = false;
    bool empr_arrhenius = false;
    bool empr_polynomial = false;
    bool empr_ratean = false;
    bool empr_ratesi = false;
    bool empr_setting = false;              // EQN_SETTING
    double empr_ratepe = 0.0;
    double empr_rateea = 0.0;
    double empr_rateadj = 0.0;
    int empr_npc = 0;                       // NPC
    std::vector<double> empr_pc;            // [1..empr_npc]
};

// One OPT_TRELEM line, completed by the fractionation set-up.
struct pt_trelem
{
    int index = 0;
    int solid = 0;           // solid of the named kinetic reaction
    std::string rxn_name;    // first word
    int rxn = 0;             // index of that kinetic reaction
    std::string host_name;   // second word
    int host_element = 0;    // "ca"
    int host_solute = 0;     // "ca++"
    std::string trace_name;  // third word, "SR" or "MN"
    int trace_element = 0;
    int trace_solute = 0;
    double kd = 0.0;         // fourth word, distribution coefficient
};

// One OPT_ISOTOPE line.
struct pt_isotope
{
    int index = 0;
    int solid = 0;
    std::string rxn_name;     // first word
    int rxn = 0;
    int element = 0;          // "o18" or "c13"
    int solute = 0;
    std::string isotope_name; // second word, "O" or "C"
    int opt = 0;              // fourth word when the third is "OPT"
};

// One grid node.
struct pt_node
{
    int i = 0, j = 0, k = 0;
    double x = 0.0, x_init = 0.0, y = 0.0, y_init = 0.0, z = 0.0, z_init = 0.0;
};

struct pt_cell_volume
{
    double bulk = 0.0, bulk_init = 0.0, bulk_prev = 0.0;
    double solid = 0.0, solid_init = 0.0, solid_prev = 0.0;
    double pore = 0.0, pore_init = 0.0, pore_prev = 0.0;
};

struct pt_cell_flow
{
    double pressure = 0.0, pressure_prev = 0.0; // g/cm2 of water column
    double pressure_ref = 0.0;
    double speed = 0.0;
    double vx = 0.0, vx_2 = 0.0, vy = 0.0, vy_2 = 0.0, vz = 0.0, vz_2 = 0.0; // cm/s
    double vx_yr = 0.0, vy_yr = 0.0, vz_yr = 0.0;
    double flux_length = 0.0;
    double flux_pore_volumes = 0.0;
    double pv = 0.0;                            // the pv value shown in the status
    double temperature = 0.0, temperature_prev = 0.0; // Celsius
};

struct pt_cell_sediment
{
    double porosity = 0.0, porosity_prev = 0.0;
    double porosity_rate = 0.0, porosity_rate_prev = 0.0; // per second
    double porosity_init = 0.0;
    double porosity_change = 0.0;
    double permeability_cm2 = 0.0, permeability_cm2_prev = 0.0;
    double permeability_flow = 0.0;
    double permeability = 0.0; // md
    double tortuosity = 0.0;
    double bulk_density = 0.0;
    double solid_mass_density = 0.0;
    double cement_area_fw = 0.0, cement_factor = 0.0, cement_porosity0 = 0.0;
    double cement_norm = 0.0, cement_exponent = 0.0;
};

struct pt_cell_water
{
    double mass_water = 0.0, mass_water_prev = 0.0;
    double mass_h2o = 0.0, mass_h2o_prev = 0.0;
    double mass_solute = 0.0, mass_solute_prev = 0.0;
    double volume = 0.0, volume_prev = 0.0;
    double density = 0.0, density_prev = 0.0;
    double density_molar = 0.0;
    double viscosity_kin = 0.0;
    double viscosity = 0.0;
    double tds = 0.0;
};

struct pt_cell_element
{
    int index = 0;
    double moles_water = 0.0, moles_water_prev = 0.0;
    double moles_matrix = 0.0, moles_matrix_prev = 0.0;
    double moles_total = 0.0, moles_total_prev = 0.0;
    double mass_water = 0.0, mass_matrix = 0.0, mass_total = 0.0;
};

struct pt_cell_solute
{
    int index = 0;
    std::string name;
    double molar = 0.0, molar_prev = 0.0;
    double molal = 0.0, molal_prev = 0.0;
    double molar_pass = 0.0, molal_pass = 0.0;
    double activity = 0.0, gamma = 0.0;
    double diff_free = 0.0, diff_free_prev = 0.0;
    double diff_coef = 0.0;
};

// Geometry record of a grain set (the two R values of the fractionation output).
struct pt_grain_geometry
{
    double r1 = 0.0, r2 = 0.0;
};

// One population of like grains of a solid.
struct pt_grain_set
{
    double radius = 0.0, radius_prev = 0.0;
    double length = 0.0, length_prev = 0.0;
    double prism_c = 0.0, prism_c_prev = 0.0;
    double area_grain = 0.0, area_grain_prev = 0.0;
    double area_ff = 0.0, area_ff_prev = 0.0;
    double number_density = 0.0, number_density_prev = 0.0;
    double volume_grain = 0.0;
    double volume = 0.0, volume_prev = 0.0, volume_start = 0.0;
    double volume_carry = 0.0; // what the volume's last bits could not hold of its changes
    double volume_fraction = 0.0, volume_fraction_prev = 0.0, volume_fraction_start = 0.0;
    double solid_fraction = 0.0;
    double moles = 0.0, moles_prev = 0.0;
    double empr_factor = 0.0;                   // empirical-rate factor of the rate patch
    int nlayer = 0, nlayer_prev = 0;            // present growth layer
    std::vector<pt_grain_geometry> layers;      // growth layers of fractionating solids
};

// One solid in one cell; the same layout holds a lithology's initial composition.
struct pt_solids_property
{
    int index = 0;
    std::string name;
    int stype_code = 0, shabit_code = 0, geometry = 0;
    int nset = 0;
    std::vector<pt_grain_set> set; // [1..nset]
    double nucl_density = 0.0, nucl_threshold = 0.0;
    double number_density_sum = 0.0, number_density = 0.0;
    double radius = 0.0, length = 0.0, area_ff = 0.0;
    double mass = 0.0, mass_prev = 0.0;
    double moles = 0.0, moles_prev = 0.0;
    double volume = 0.0, volume_prev = 0.0;
    double volume_fraction = 0.0, volume_fraction_prev = 0.0;
    double solid_fraction = 0.0;
    double mineral_rate = 0.0;
    double moles_change = 0.0;
    double rm = 0.0;          // rm value of the status report
    double l_value = 0.0;     // L value of the profile report
};

// One reaction in one cell.
struct pt_cell_rxn
{
    int index = 0;
    std::string name;
    double keq = 0.0, ln_keq = 0.0, log_keq = 0.0;
    double rate_const = 0.0;
    double kd = 0.0;
    double rate_ff = 0.0, rate_ff_prev = 0.0;     // cm/s, positive for dissolution
    double rate_empr = 0.0, rate_empr_prev = 0.0;
    double iap_reactants = 0.0, iap_products = 0.0, rate_drive = 0.0;
    double saturation = 0.0, saturation_prev = 0.0;
    bool exhausts = false; // the step's dissolution takes all that is left of the solid
};

// One growth layer of a cell's trace-element or isotope entry.
struct pt_growth_layer
{
    double composition = 0.0; // mole fraction of the trace end member (or delta value)
};

// One trace-element or isotope entry of a cell.
struct pt_cell_fractionation
{
    int index = 0;
    int entry = 0; // position in the global list
    double current = 0.0, layer_avg = 0.0, grain_avg = 0.0;
    int nlayer = 0, nlayer_prev = 0;
    std::vector<pt_growth_layer> layers; // [1..NLAYER]; layer 1 made by the domain set-up
};

// One grid cell.
struct pt_cell
{
    int i = 0, j = 0, k = 0;
    int lith = 0;
    int water = 0;
    std::string lith_name;
    int lith_type = 0;
    double x = 0.0, x_init = 0.0, y = 0.0, y_init = 0.0, z = 0.0, z_init = 0.0;
    double burial_depth = 0.0, burial_depth_prev = 0.0;
    double burial_depth_2 = 0.0, burial_depth_2_prev = 0.0;
    double burial_rate = 0.0;       // cm/s
    double burial_rate_m_my = 0.0;  // m/My
    double geotherm = 0.0;          // degrees per cm
    double geotherm_c_km = 0.0;     // degrees per km
    double h2o_evol_rate = 0.0;     // per second
    double h2o_evol_total = 0.0;
    double charge_balance = 0.0;
    double ionic_strength = 0.0;
    pt_cell_volume vol;
    pt_cell_flow flow;
    pt_cell_sediment sed;
    pt_cell_water wat;
    std::vector<pt_cell_element> elem;        // [1..NELEM]
    std::vector<pt_cell_solute> solute;       // [1..NSOLUTE]
    std::vector<pt_solids_property> solid;    // [1..NSOLID]
    std::vector<pt_cell_fractionation> trelem;  // [1..NTRELEM]
    std::vector<pt_cell_fractionation> isotope; // [1..NISOTOPE]
    std::vector<pt_cell_rxn> rxn_eq;          // [1..NRXN_EQ]
    std::vector<pt_cell_rxn> rxn_kin;         // [1..NRXN_KIN]
    std::vector<double> eqn_diffusive;        // [1..NELEM] mol/L
    std::vector<double> eqn_advective;
    std::vector<double> eqn_reaction;
};

// One entry of the flat cell list.
struct pt_cell_entry
{
    int n = 0;
    int i = 0, j = 0, k = 0;
    pt_cell *cell = nullptr;
};

// Water column of a batch cell (OPT_SIMTYPE 1).
struct pt_watercolumn_element
{
    double mass_water = 0.0, mass_matrix = 0.0, mass_total = 0.0;
    double moles_water = 0.0, moles_matrix = 0.0, moles_total = 0.0;
};

struct pt_watercolumn_property
{
    // Heights and volumes per unit of horizontal area: `height` equals `volume_total`.
    double height_init = 0.0;   // cm, WCOL HEIGHT
    double sed_init = 0.0;      // WCOL SED
    double sed_porosity = 0.0;  // WCOL SEDPORO
    double volume_init = 0.0;   // water volume of the column as read
    std::vector<pt_watercolumn_element> elem; // [1..NELEM]
    double height = 0.0, height_prev = 0.0;
    double mass_h2o = 0.0, mass_h2o_prev = 0.0;       // g of solvent
    double mass_solute = 0.0, mass_solute_prev = 0.0; // g of dissolved elements
    double mass_water = 0.0, mass_water_prev = 0.0;   // g of solution
    double volume_water = 0.0, volume_water_prev = 0.0;
    double mass_sediment = 0.0, mass_sediment_prev = 0.0;
    double volume_sediment = 0.0, volume_sediment_prev = 0.0;
    double volume_total = 0.0, volume_total_prev = 0.0;
    double mass_total = 0.0, mass_total_prev = 0.0;
    double sed_thickness = 0.0, sed_thickness_prev = 0.0; // cm
    double void_ratio = 0.0, void_ratio_prev = 0.0;
    double conc_factor = 0.0;   // concentration factor of the step (evaporation)
    double volume_change = 0.0; // change of the water height in the step, cm
    double evap_rate = 0.0, influx_rate = 0.0, efflux_rate = 0.0; // cm/s, evaporation negative
    double cr_quantity = 0.0;   // shown divided by the water volume in the status report
};

// One value of a cell's data line: a double or an int, scaled on output.
struct pt_output_ref
{
    const double *value = nullptr;
    const int *ivalue = nullptr;
    double scale = 1.0;
};

// References to a cell's quantities in the order of the header's variables (after the
// coordinates, which the data writer takes from the cell itself).
struct pt_output_collector
{
    pt_cell *cell = nullptr;
    std::vector<pt_output_ref> refs;
};

// The values of a cell that a step keeps beside their previous value, as (value,
// previous) pairs: the commit of a step copies each value to its previous one, and a
// failed pass copies them back. The solids and the fractionation lists are the
// commit's alone, since only the texture step after a good pass changes them.
template <typename F>
void for_each_kept_value(pt_cell &cell, F &&f)
{
    f(cell.burial_depth, cell.burial_depth_prev);
    f(cell.burial_depth_2, cell.burial_depth_2_prev);
    f(cell.vol.bulk, cell.vol.bulk_prev);
    f(cell.vol.solid, cell.vol.solid_prev);
    f(cell.vol.pore, cell.vol.pore_prev);
    f(cell.flow.temperature, cell.flow.temperature_prev);
    f(cell.flow.pressure, cell.flow.pressure_prev);
    f(cell.sed.porosity, cell.sed.porosity_prev);
    f(cell.sed.porosity_rate, cell.sed.porosity_rate_prev);
    f(cell.sed.permeability_cm2, cell.sed.permeability_cm2_prev);
    f(cell.wat.mass_water, cell.wat.mass_water_prev);
    f(cell.wat.mass_h2o, cell.wat.mass_h2o_prev);
    f(cell.wat.mass_solute, cell.wat.mass_solute_prev);
    f(cell.wat.volume, cell.wat.volume_prev);
    f(cell.wat.density, cell.wat.density_prev);
    for (pt_cell_solute &c : cell.solute) {
        f(c.molar, c.molar_prev);
        f(c.molal, c.molal_prev);
        f(c.diff_free, c.diff_free_prev);
    }
    for (pt_cell_element &e : cell.elem) {
        f(e.moles_water, e.moles_water_prev);
        f(e.moles_matrix, e.moles_matrix_prev);
        f(e.moles_total, e.moles_total_prev);
    }
    for (pt_cell_rxn &r : cell.rxn_kin) {
        f(r.rate_ff, r.rate_ff_prev);
        f(r.rate_empr, r.rate_empr_prev);
        f(r.saturation, r.saturation_prev);
    }
}

// One data set of a grid file ("PROP" line): one value per node, read by the cell at it.
struct pt_grid_property
{
    std::string name;            // "LITHIDX", "VF", "POR", ...
    int solid = 0;               // the solid of "VF", "GR", "NUCL" and "NUCLTH"
    std::string text;            // fifth word of the line, kept
    int nxn = 0, nyn = 0, nzn = 0;
    std::vector<int> ivalues;    // "LITH", "LITHIDX", "WATERIDX"
    std::vector<double> values;  // every other data set

    void allocate(int nx, int ny, int nz);
    std::size_t at(int i, int j, int k) const;
    double value(int i, int j, int k) const;
    int ivalue(int i, int j, int k) const;
};

// One cell's line of a data block read back by a recovery, and its values by column.
// Lists are 1-based like the model's; a column the layout does not carry is empty and
// keeps the model's value.
struct pt_recover_cell
{
    enum layout { own_layout, older_layout }; // which factors the values were written with

    std::vector<double> values; // [1..NVAR] as read
    double x = 0.0, y = 0.0, depth = 0.0; // m
    // Per row of the output table: the values as written, [0] for a column of the cell,
    // [1..count] for a block; empty where the line lacks the column.
    std::vector<std::vector<double>> columns;
    layout layout_scale = own_layout;
    // Per solid of two or more grain sets: volume, volume fraction, length and free-face
    // area of each set, [1..NSOLID][1..nset]; empty for the others.
    std::vector<std::vector<double>> set_volume, set_fraction, set_length, set_area;
    std::vector<double> trelem_grain_avg;  // [1..NTRELEM]
    std::vector<double> isotope_grain_avg; // [1..NISOTOPE]
};
