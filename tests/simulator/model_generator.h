#pragma once
// A seeded generator of small simulator models: rows, uneven 2-D grids and 3-D grids of
// a sand in which a salt dissolves and a second salt of the same element grows, with the
// inlet open, the outlet alone open or everything closed, boundary waters that are imposed
// or change during the run, and concentrations held in the first or last cells. Each model
// is its sdb text and, for a grid, its grid file; the same family and seed always give the
// same model.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace model_generator {

// A small random source of its own, so that a seed gives the same model with any
// standard library (the standard distributions are not fixed from one to another).
class draw
{
public:
    // The seed is mixed before use, so that neighbouring seeds give unrelated streams.
    explicit draw(std::uint64_t seed) : state(mix(seed + 0x632BE59BD9B4E019ull)) {}
    std::uint64_t next() { return mix(state += 0x9E3779B97F4A7C15ull); }
    // Uniform in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double between(double low, double high) { return low + (high - low) * unit(); }
    // Uniform in the logarithm, from low to high.
    double log_between(double low, double high) { return std::exp(between(std::log(low), std::log(high))); }
    int pick(int count) { return static_cast<int>(next() % static_cast<std::uint64_t>(count)); }
    bool chance(double p) { return unit() < p; }

private:
    static std::uint64_t mix(std::uint64_t z)
    {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::uint64_t state;
};

enum class boundary { inlet_open, outlet_only, closed };

inline const char *boundary_name(boundary b)
{
    switch (b) {
    case boundary::inlet_open:
        return "inlet open";
    case boundary::outlet_only:
        return "outlet only";
    case boundary::closed:
        return "closed";
    }
    return "?";
}

// One generated model. Solids: quartz (inert, si), salt and bloom (both of element y, in
// the solute s); the tracer tr (element x) is in the waters only, its solid in no cell, and
// so is o2aq (element z) in the models that hold it fixed.
struct model
{
    std::string family;
    std::uint64_t seed = 0;
    int dims = 1;                   // 1 a row, 2 a grid in x and z, 3 a grid in x, y and z
    std::vector<double> widths;     // a row's cells, cm
    std::vector<double> xs, ys, zs; // a grid's node coordinates, cm
    boundary bounds = boundary::closed;
    double flux = 0.0;                          // a row's flux, cm/yr
    double p_inlet = 1.0;                       // a grid's inlet pressure, atm (outlet 1)
    double rate_salt = 1e-6, rate_bloom = 1e-6; // RATEKDPE
    double logk_salt = -0.5, logk_bloom = -3.0;
    double vf_quartz = 0.5, vf_salt = 0.1, vf_bloom = 0.0;
    double gr_salt = 0.01, gr_bloom = 0.01;
    double s_formation = 1e-6, s_inflow = 1e-6, s_second = 1e-6, s_outlet = 1e-6; // mol/L
    double tr_formation = 1e-9, tr_inflow = 1e-3, tr_second = 1e-5, tr_outlet = 1e-4;
    bool imposed_outlet = false;              // an OUTLET IMPOSE water
    double outlet_from = 0.0;                 // when it starts, yr
    bool top_water = false;                   // a TOP IMPOSE water (grids)
    double cbc_inlet = 0.0, cbc_outlet = 0.0; // o2aq held in the first and the last cells (0: not)
    bool inlet_changes = false;               // the burial history switches the inlet water
    double change_at = 0.0;                   // yr
    double years = 0.5, dt_max = 0.05;
    bool may_fill = false; // its solids may fill the pores during the run

    int cells() const
    {
        if (dims == 1)
            return static_cast<int>(widths.size());
        const int ny = dims == 3 ? static_cast<int>(ys.size()) - 1 : 1;
        return (static_cast<int>(xs.size()) - 1) * ny * (static_cast<int>(zs.size()) - 1);
    }
    bool fixed() const { return cbc_inlet > 0.0 || cbc_outlet > 0.0; }
    // Moles may cross its boundary: an open face, or a water or concentration written there.
    bool open() const { return bounds != boundary::closed || imposed_outlet || top_water || fixed(); }
};

// Families: what each one is about; the seed draws the rest.
inline const std::vector<std::string> &families()
{
    static const std::vector<std::string> all = {"row dissolving",  "row soluble",         "row growing",    "row both",
                                                 "row running out", "one-cell row",        "2-D uneven",     "3-D",
                                                 "imposed outlet",  "fixed concentration", "changing inlet", "filling"};
    return all;
}

inline std::string number(double v)
{
    std::ostringstream out;
    out.precision(6);
    out << v;
    return out.str();
}

// Node coordinates from 0, each interval drawn from a few unlike sizes.
inline std::vector<double> nodes(draw &d, int intervals)
{
    static const double sizes[] = {0.5, 1.0, 2.0, 3.0};
    std::vector<double> at = {0.0};
    for (int i = 0; i < intervals; ++i)
        at.push_back(at.back() + sizes[d.pick(4)]);
    return at;
}

inline model generate(const std::string &family, std::uint64_t seed)
{
    // The family's name takes part in the seed (FNV-1a), so that families differ at one seed.
    std::uint64_t name = 0xcbf29ce484222325ull;
    for (const char c : family)
        name = (name ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    draw d(seed ^ name);
    model m;
    m.family = family;
    m.seed = seed;
    // Common draws: shape, boundary, rates, log K and volume fractions.
    m.dims = 1;
    const int n = 1 + d.pick(6);
    static const double widths[] = {0.5, 1.0, 2.0};
    for (int i = 0; i < n; ++i)
        m.widths.push_back(widths[d.pick(3)]);
    m.bounds = static_cast<boundary>(d.pick(3));
    m.rate_salt = d.log_between(1e-8, 1e-1);
    m.rate_bloom = d.log_between(1e-8, 1e-1);
    m.logk_salt = d.between(-4.0, -2.0);
    m.logk_bloom = d.between(-4.0, -2.5);
    m.vf_quartz = d.between(0.05, 0.6);
    // The salt may all turn into the bloom, whose moles take a quarter more room: only the
    // family that fills its pores may come near full.
    m.vf_salt = d.log_between(1e-4, 0.6 * (1.0 - m.vf_quartz));
    m.vf_bloom = 0.0;
    m.gr_salt = d.log_between(1e-3, 3e-2);
    m.gr_bloom = d.log_between(1e-3, 3e-2);
    m.s_formation = d.log_between(1e-7, 1e-5);
    m.s_inflow = d.log_between(1e-7, 1e-5);
    m.tr_inflow = d.log_between(1e-6, 1e-3);
    // The formation holds enough tracer that its start is a measure of the closure.
    m.tr_formation = m.tr_inflow * d.log_between(1e-2, 10.0);
    m.years = d.between(0.2, 0.6);
    m.dt_max = d.between(0.02, 0.06);

    // The flow: none in a closed model, and none or some beside an open inlet.
    auto flows = [&] {
        const bool still = m.bounds == boundary::closed || (m.bounds == boundary::inlet_open && d.chance(0.3));
        m.flux = still ? 0.0 : d.log_between(1.0, 30.0);
        m.p_inlet = still ? 1.0 : 1.0 + d.log_between(0.002, 0.02);
    };
    flows();
    // A grid instead of the row: x intervals along the flow, the others across it.
    auto as_grid = [&](int dims, int along) {
        m.dims = dims;
        m.widths.clear();
        m.xs = nodes(d, along);
        m.ys = dims == 3 ? nodes(d, 1 + d.pick(2)) : std::vector<double>{};
        m.zs = nodes(d, dims == 3 ? 2 : 1 + d.pick(2));
    };

    // The boundary families keep their solids slow, so that what they show is the boundary's.
    if (family == "one-cell row" || family == "imposed outlet" || family == "fixed concentration"
        || family == "changing inlet") {
        m.rate_salt = d.log_between(1e-8, 1e-7);
        m.rate_bloom = d.log_between(1e-8, 1e-7);
    }
    if (family == "row growing") {
        // The water is above the bloom's solubility; the salt holds back.
        m.vf_salt = 0.0;
        m.vf_bloom = d.log_between(1e-4, 0.3);
        m.s_formation = std::pow(10.0, m.logk_bloom) * d.log_between(2.0, 10.0);
        m.s_inflow = std::pow(10.0, m.logk_bloom) * d.log_between(2.0, 10.0);
    } else if (family == "row both") {
        // The salt dissolves into a water the bloom grows from.
        m.vf_bloom = d.log_between(1e-4, 0.05);
        m.s_formation = std::pow(10.0, m.logk_bloom) * d.log_between(0.5, 5.0);
    } else if (family == "row soluble") {
        // A salt of high solubility, up to about 1 mol/L: the bloom, far less soluble,
        // nucleates and grows from it, so much of the salt passes through the water.
        m.logk_salt = d.between(-1.0, 0.0);
        m.vf_salt = d.log_between(1e-3, 0.6 * (1.0 - m.vf_quartz));
    } else if (family == "row running out") {
        // Little salt, fast, in undersaturated water: it is gone long before the end.
        m.vf_salt = d.log_between(1e-6, 1e-4);
        m.gr_salt = d.log_between(1e-4, 1e-3);
        m.rate_salt = d.log_between(1e-4, 1e-1);
    } else if (family == "one-cell row") {
        // A row of one cell, or a grid one cell long, mostly beside an open inlet.
        m.widths = {widths[d.pick(3)]};
        m.bounds = d.chance(0.6) ? boundary::inlet_open : static_cast<boundary>(d.pick(3));
        flows();
        if (m.bounds == boundary::inlet_open && m.flux == 0.0) {
            m.flux = d.log_between(1.0, 30.0);
            m.p_inlet = 1.0 + d.log_between(0.002, 0.02);
        }
        if (d.chance(0.3))
            as_grid(2 + d.pick(2), 1);
    } else if (family == "2-D uneven" || family == "3-D") {
        as_grid(family == "3-D" ? 3 : 2, family == "3-D" ? 2 : 2 + d.pick(2));
        m.vf_bloom = d.chance(0.5) ? d.log_between(1e-4, 0.05) : 0.0;
        if (m.vf_bloom > 0.0)
            m.s_inflow = std::pow(10.0, m.logk_bloom) * d.log_between(0.5, 10.0);
        m.top_water = m.dims == 2 && d.chance(0.4);
    } else if (family == "imposed outlet") {
        // A water imposed on the last cells, from the start or from a time in the run.
        m.imposed_outlet = true;
        m.outlet_from = d.chance(0.5) ? 0.0 : d.between(0.05, 0.8) * m.years;
        m.s_outlet = d.log_between(1e-7, 1e-2);
        m.tr_outlet = d.log_between(1e-7, 1e-2);
        if (m.widths.size() < 2)
            m.widths.push_back(1.0);
        if (d.chance(0.3))
            as_grid(2, 2);
    } else if (family == "fixed concentration") {
        // Dissolved oxygen held in the first cells, the last or both.
        const int which = d.pick(3);
        m.cbc_inlet = which != 1 ? d.log_between(1e-7, 1e-3) : 0.0;
        m.cbc_outlet = which != 0 ? d.log_between(1e-7, 1e-3) : 0.0;
        if (m.widths.size() < 2)
            m.widths.push_back(1.0);
        if (d.chance(0.3))
            as_grid(2, 2);
    } else if (family == "changing inlet") {
        // The burial history switches the inlet water during the run.
        m.inlet_changes = true;
        m.change_at = d.between(0.2, 0.8) * m.years;
        m.s_second = d.log_between(1e-7, 1e-2);
        m.tr_second = d.log_between(1e-7, 1e-2);
        if (m.bounds == boundary::closed) {
            m.bounds = boundary::inlet_open;
            flows();
        }
        if (d.chance(0.3))
            as_grid(2, 2);
    } else if (family == "filling") {
        // A strongly supersaturated inflow into pores that are nearly full of the bloom.
        m.bounds = boundary::inlet_open;
        m.flux = d.log_between(20.0, 100.0);
        m.vf_quartz = d.between(0.3, 0.6);
        m.vf_salt = 0.0;
        m.vf_bloom = 1.0 - m.vf_quartz - d.log_between(0.01, 0.08);
        m.rate_bloom = d.log_between(1e-3, 1e-1);
        m.s_inflow = std::pow(10.0, m.logk_bloom) * d.log_between(300.0, 1000.0);
        m.may_fill = true;
    }
    return m;
}

// The chemistry every model shares.
inline std::string species(const model &m)
{
    auto slow = [](const char *name, const char *solute, double logk, double rate) {
        return std::string("DATA_RXN_SLOW\n  NAME ") + name + "\n  SEGMENT_STOICH\n    NSP 1\n    SP 1.0 " + solute
               + "\n  END\n  SEGMENT_EQK\n    EQN_TYPE STD\n    NSP 1\n    SP " + number(logk)
               + " 0\n  END\n  SEGMENT_RATE\n    RATEKDPE " + number(rate) + "\n    RATEKDEA 0\n    RATEADJ 1\n  END\n";
    };
    auto solid = [](const char *name, const char *element, double dmolar, double molwt) {
        return std::string("DATA_SOLID\n  NAME ") + name + "\n  SEGMENT_COMPOSITION\n    NSP 1\n    SP 1.0 " + element
               + "\n  END\n  SEGMENT_PROP\n    DMOLAR " + number(dmolar) + "\n    DMASS " + number(dmolar * molwt)
               + "\n    MOLWT " + number(molwt) + "\n  END\n  SEGMENT_TEXTURE\n    NUCLTH 100\n  END\n";
    };
    auto solute = [](const char *name, const std::string &composition, const std::string &prop) {
        return std::string("DATA_SOLUTE\n  NAME ") + name + "\n  SEGMENT_COMPOSITION\n" + composition
               + "  END\n  SEGMENT_PROP\n" + prop + "  END\n";
    };
    std::string out = std::string("REACTIONS_KINETIC_LIST\n  NRXN ") + (m.fixed() ? "5" : "4")
                      + "\n  ID quartz\n  ID salt\n  ID bloom\n  ID trace\n" + (m.fixed() ? "  ID oxide\n" : "")
                      + "END\nREACTIONS_EQUILIBRIUM_LIST\n  NRXN 1\n  ID h2o_ion\nEND\n";
    out += slow("quartz", "sio2aq", -4.0, 0.0);
    out += slow("salt", "s", m.logk_salt, m.rate_salt);
    out += slow("bloom", "s", m.logk_bloom, m.rate_bloom);
    // The tracer's solid is in no cell; its reaction gives the tracer its place.
    out += slow("trace", "tr", -4.0, 0.0);
    // Dissolved oxygen stands for an element z of its own, so that its closure is counted.
    if (m.fixed())
        out += slow("oxide", "o2aq", -4.0, 0.0);
    out += "DATA_RXN_FAST\n  NAME h2o_ion\n  SEGMENT_STOICH\n    NSP 3\n    SP -1.0 h2o\n    SP 1.0 h+\n"
           "    SP 1.0 oh-\n  END\n  SEGMENT_EQK\n    EQN_TYPE STD\n    NPC 1\n    PC -14.0 0\n  END\n";
    out += "DATA_SOLID\n  NAME quartz\n  SEGMENT_COMPOSITION\n    NSP 2\n    SP 1.0 si\n    SP 2.0 o\n  END\n"
           "  SEGMENT_PROP\n    DMOLAR 0.0441\n    DMASS 2.65\n    MOLWT 60.08\n  END\n"
           "  SEGMENT_TEXTURE\n    STYPE QUARTZ\n  END\n";
    out += solid("salt", "y", 0.0372, 58.44);
    out += solid("bloom", "y", 0.03, 58.44);
    out += solid("trace", "x", 0.01, 100.0);
    if (m.fixed())
        out += solid("oxide", "z", 0.01, 32.0);
    out += solute("s", "    NSP 1\n    SP 1 y\n", "    MOLWT 58.44\n");
    out += solute("h2o", "    NSP 2\n    SP 2 h\n    SP 1 o\n", "    MOLWT 18.015\n");
    out += solute("h+", "    NSP 1\n    SP 1 h\n", "    ICHARGE 1\n    BDOTR 9\n    MOLWT 1.008\n");
    out += solute("oh-", "    NSP 2\n    SP 1 o\n    SP 1 h\n", "    ICHARGE -1\n    BDOTR 3.5\n    MOLWT 17.007\n");
    out += solute("sio2aq", "    NSP 2\n    SP 1 si\n    SP 2 o\n", "    MOLWT 60.08\n");
    out += solute("tr", "    NSP 1\n    SP 1 x\n", "    MOLWT 100\n");
    if (m.fixed())
        out += solute("o2aq", "    NSP 1\n    SP 1 z\n", "    MOLWT 32\n");
    return out;
}

// Waters: 1 the inflow, 2 the formation's, 3 the inflow after the change, then the
// imposed outlet and top waters when the model has them.
inline std::string waters(const model &m)
{
    struct water
    {
        std::string id, name;
        double s, tr;
    };
    std::vector<water> list = {{"ID 0 inflow :", "inflow", m.s_inflow, m.tr_inflow},
                               {"ID 0 formation :", "formation", m.s_formation, m.tr_formation},
                               {"ID 0 second :", "second", m.s_second, m.tr_second}};
    if (m.imposed_outlet)
        list.push_back(
            {"ID 0 sea OUTLET IMPOSE WTYRS " + number(m.outlet_from) + " :", "sea", m.s_outlet, m.tr_outlet});
    if (m.top_water)
        list.push_back({"ID 0 rain TOP IMPOSE :", "rain", m.s_outlet, m.tr_outlet});
    std::string out = "WATER_COMPOSITION_LIST\n  NDATA " + std::to_string(list.size()) + "\n";
    for (const water &w : list)
        out += "  " + w.id + "\n";
    for (const water &w : list)
        out += "DATA_WATER\n  NAME " + w.name + "\n  SEGMENT_COMPOSITION\n    NSP " + (m.fixed() ? "6" : "5")
               + "\n    SP 1 1.0 s C " + number(w.s) + "\n    SP 1 1.0 tr C " + number(w.tr)
               + (m.fixed() ? "\n    SP 1 1.0 o2aq C 1e-6" : "")
               + "\n    SP 1 1.0 sio2aq C 1e-6\n    SP 1 1.0 h+ C 1e-7\n    SP 1 1.0 h2o C 1.0\n  END\n";
    return out;
}

inline std::string grid_name(const model &m) { return "gen" + std::to_string(m.seed) + ".grd"; }

// The sdb text of a model.
inline std::string sdb(const model &m)
{
    std::string out = "20040323 TOVU 1.1 1.1\n#=====  generated: " + m.family + ", seed " + std::to_string(m.seed)
                      + "\nSIMULATION_CONTROL\n";
    out += m.dims == 1 ? "  OPT_SIMTYPE   2\n" : m.dims == 2 ? "  OPT_SIMTYPE   3\n" : "  OPT_SIMTYPE   4\n";
    out += "  OPT_DIR1D     1\n  OPT_T         0\n  OPT_DIFF_COEF 1 1e-5\n";
    out += std::string("  OPT_BCINLET   ") + (m.bounds == boundary::inlet_open ? "1" : "0") + "\n";
    out += "  SYS_DTINIT    0.01\n  SYS_DTMAX     " + number(m.dt_max) + "\n  OUT_STEP      1000\nEND\n";
    if (m.dims > 1 || m.fixed()) {
        out += "SIMULATION_CONSTANTS\n";
        if (m.dims > 1)
            out += "  BC_P_INLET " + number(m.p_inlet) + "\n  BC_P_OUTLET 1\n  PERM_FIXED 1\n";
        if (m.fixed())
            out += "  CBC_CONFIG 1\n  CBC_O2G_INLET " + number(m.cbc_inlet) + "\n  CBC_O2G_OUTLET "
                   + number(m.cbc_outlet) + "\n";
        out += "END\n";
    }
    out += species(m);
    out += waters(m);
    out += "LITHOLOGY_LIST\n";
    if (m.dims > 1)
        out += "  GRID2D " + grid_name(m) + "\n";
    // One lithology per run of equal cells, all of the same sand.
    std::vector<std::pair<double, int>> runs;
    for (double w : m.widths)
        if (!runs.empty() && runs.back().first == w)
            ++runs.back().second;
        else
            runs.emplace_back(w, 1);
    if (m.dims > 1)
        runs = {{1.0, 1}};
    out += "  NDATA " + std::to_string(runs.size()) + "\n";
    for (std::size_t l = 0; l < runs.size(); ++l)
        out += "  LITH sand" + std::to_string(l + 1) + " THICK " + number(runs[l].first * runs[l].second / 100.0)
               + " NCELLS " + std::to_string(runs[l].second) + " WATER 2 :\n";
    out += "END\n";
    for (std::size_t l = 0; l < runs.size(); ++l) {
        out += "DATA_LITH\n  NAME sand" + std::to_string(l + 1) + "\n  TYPE sand\n  SEGMENT_COMP\n    SP quartz VF "
               + number(m.vf_quartz) + " GR 0.01\n";
        if (m.vf_salt > 0.0)
            out += "    SP salt VF " + number(m.vf_salt) + " GR " + number(m.gr_salt) + "\n";
        if (m.vf_bloom > 0.0)
            out += "    SP bloom VF " + number(m.vf_bloom) + " GR " + number(m.gr_bloom) + "\n";
        out += "  END\nEND DATA_LITH\n";
    }
    const std::string flux = number(m.dims == 1 ? m.flux : 0.0);
    out += "SECTION_START DATA_SUBS\n  DEPTH 1000\n  TEMP_INIT 25\n";
    if (m.inlet_changes)
        out += "  NSP 3\n  SUBS 0 TC 25 DEPTH 0 FLUX " + flux + " WATER 1 :\n  SUBS " + number(m.change_at)
               + " TC 25 DEPTH 0 FLUX " + flux + " WATER 3 :\n  SUBS " + number(m.years) + " TC 25 DEPTH 0 FLUX " + flux
               + " WATER 3 :\n";
    else
        out += "  NSP 2\n  SUBS 0 TC 25 DEPTH 0 FLUX " + flux + " WATER 1 :\n  SUBS " + number(m.years)
               + " TC 25 DEPTH 0 FLUX " + flux + " WATER 1 :\n";
    out += "SECTION_END DATA_SUBS\n";
    return out;
}

// The grid file of a grid model: the lithology's sand in every cell, its salt fraction
// drawn node by node (the salt is the second solid), the formation water in every cell.
inline std::string grid(const model &m)
{
    if (m.dims == 1)
        return {};
    draw d(m.seed * 7919 + 17);
    std::string out = "generated grid, " + m.family + ", seed " + std::to_string(m.seed)
                      + "\nSDB gen\nNSP 3\nPROP 1 VF 2 salt\nPROP 2 GR 2 salt\nPROP 3 WATERIDX 0 water\n";
    const std::vector<double> plane = m.dims == 3 ? m.ys : std::vector<double>{0.0};
    out += m.dims == 3 ? "COORDINATES " + std::to_string(m.xs.size()) + " " + std::to_string(m.ys.size()) + " "
                             + std::to_string(m.zs.size()) + "\n"
                       : "COORDINATES " + std::to_string(m.xs.size()) + " " + std::to_string(m.zs.size()) + "\n";
    for (double z : m.zs)
        for (double y : plane)
            for (double x : m.xs) {
                const double vf = m.vf_salt > 0.0 ? m.vf_salt * d.between(0.2, 1.0) : 0.0;
                out += number(x) + " " + (m.dims == 3 ? number(y) + " " : std::string()) + number(z) + " " + number(vf)
                       + " " + number(m.gr_salt) + " 2\n";
            }
    return out + "END\n";
}

// One line that says what the model is, for a failure's message.
inline std::string describe(const model &m)
{
    std::ostringstream out;
    out << m.family << ", seed " << m.seed << ": " << m.dims << "-D, " << m.cells() << " cells, "
        << boundary_name(m.bounds) << ", flux " << m.flux << " cm/yr, p_inlet " << m.p_inlet << ", k salt "
        << m.rate_salt << " bloom " << m.rate_bloom << ", log K " << m.logk_salt << " / " << m.logk_bloom
        << ", VF quartz " << m.vf_quartz << " salt " << m.vf_salt << " bloom " << m.vf_bloom << ", s " << m.s_formation
        << " / in " << m.s_inflow << (m.imposed_outlet ? ", imposed outlet" : "") << (m.top_water ? ", top water" : "")
        << (m.fixed() ? ", o2aq held at " + number(m.cbc_inlet) + " / " + number(m.cbc_outlet) : std::string())
        << (m.inlet_changes ? ", inlet changes" : "") << ", " << m.years << " yr";
    return out.str();
}

} // namespace model_generator
