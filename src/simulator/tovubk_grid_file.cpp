// Reader of the grid file of a grid model: two lines of free text, a header with the
// data sets ("NSP", "PROP"), the node counts after "COORDINATES", then one line per node
// with its coordinates and one value per data set, up to "END".
#include "tovubk.h"

#include "sim_text.h"

#include <istream>

using sim_text::to_int;
using sim_text::word_at;

namespace {

constexpr long long nodes_limit = 1000000;
constexpr long long values_limit = 20000000; // data-set values of all nodes together

bool integer_property(const std::string &name) { return name == "LITH" || name == "LITHIDX" || name == "WATERIDX"; }

// Line feeds from the current position on, counted up to `enough`; the position is kept.
// A stream that cannot seek counts as holding enough.
long long lines_ahead(std::istream &file, long long enough)
{
    std::streambuf *buffer = file.rdbuf();
    const std::streampos here = buffer ? buffer->pubseekoff(0, std::ios::cur, std::ios::in) : std::streampos(-1);
    if (here == std::streampos(-1))
        return enough;
    long long n = 0;
    for (int c = buffer->sbumpc(); n < enough && c != std::char_traits<char>::eof(); c = buffer->sbumpc())
        if (c == '\n')
            ++n;
    buffer->pubseekpos(here, std::ios::in);
    return n;
}

} // namespace

void pt_grid_property::allocate(int nx, int ny, int nz)
{
    nxn = nx;
    nyn = ny;
    nzn = nz;
    const std::size_t size = static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny) * static_cast<std::size_t>(nz);
    if (integer_property(name))
        ivalues.assign(size, 0);
    else
        values.assign(size, 0.0);
}

std::size_t pt_grid_property::at(int i, int j, int k) const
{
    return (static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(nyn) + static_cast<std::size_t>(j - 1)) *
               static_cast<std::size_t>(nzn) +
           static_cast<std::size_t>(k - 1);
}

double pt_grid_property::value(int i, int j, int k) const { return values.empty() ? 0.0 : values[at(i, j, k)]; }

int pt_grid_property::ivalue(int i, int j, int k) const { return ivalues.empty() ? 0 : ivalues[at(i, j, k)]; }

namespace {

// Ends the run for a faulty grid file, naming the fault.
[[noreturn]] void grid_refuse(tovubk &sim, const std::string &what)
{
    sim.say("\t##  GRID FILE [ %s ] : %s.\n", sim.grid_file.c_str(), what.c_str());
    sim.simulation_terminate("GRID FILE : " + what);
}

// The line reader names the grid file in its refusals while the grid is read.
struct grid_source_scope
{
    tovubk &sim;
    explicit grid_source_scope(tovubk &s) : sim(s)
    {
        sim.line_source = "GRID FILE";
        sim.line_source_path = sim.grid_file;
    }
    ~grid_source_scope()
    {
        sim.line_source.clear();
        sim.line_source_path.clear();
    }
    grid_source_scope(const grid_source_scope &) = delete;
    grid_source_scope &operator=(const grid_source_scope &) = delete;
};

// What the reader has learnt of a grid file so far.
struct grid_reading
{
    int nsp = -1;                         // data sets named by NSP; -1 before its line
    int props_read = 0;                   // PROP lines read
    bool z_first = false;                 // SWITCH: node lines in z, x order
    bool three_d = false;                 // three node counts: x, y, z
    std::vector<std::string> coordinates; // the words of the COORDINATES line
    long long total = 0;                  // node lines the counts ask for
    int i = 1, j = 1, k = 1;              // the node of the next line
    long long read = 0;                   // node lines read
};

// NSP: the number of data sets, and SWITCH for node lines in z, x order.
void grid_nsp_line(tovubk &sim, const std::vector<std::string> &w, grid_reading &g)
{
    if (w.size() < 2)
        grid_refuse(sim, "NSP WITHOUT ITS COUNT");
    g.nsp = to_int(w[1]);
    if (g.nsp < 0 || g.nsp > 10000)
        grid_refuse(sim, "NSP COUNT OUT OF RANGE");
    sim.grid_props.assign(static_cast<std::size_t>(g.nsp), pt_grid_property{});
    if (word_at(w, 2) == "SWITCH") {
        g.z_first = true;
        sim.say("\t##  SWITCH_ORDER : COORD in Z, X configuration.\n");
    }
}

// PROP: the next data set's name and solid.
void grid_prop_line(tovubk &sim, const std::vector<std::string> &w, grid_reading &g)
{
    if (g.nsp < 0)
        grid_refuse(sim, "PROP LINE BEFORE NSP");
    if (g.props_read >= g.nsp)
        grid_refuse(sim, "MORE PROP LINES THAN NSP");
    pt_grid_property &prop = sim.grid_props[static_cast<std::size_t>(g.props_read++)];
    prop.name = word_at(w, 2);
    prop.solid = to_int(word_at(w, 3));
    prop.text = word_at(w, 4);
}

// The header up to COORDINATES: the data-set count and one PROP line per data set.
void grid_header(tovubk &sim, std::istream &file, grid_reading &g)
{
    std::vector<std::string> &w = g.coordinates;
    for (;;) {
        if (sim.get_words(file, w) == tovubk::eof_code) {
            sim.say("\t##  GRID FILE [ %s ] CONTENT INCOMPLETE.\n", sim.grid_file.c_str());
            sim.simulation_terminate("GRID FILE INFO BLOCK INCOMPLETE");
        }
        if (w.empty())
            continue;
        if (w[0] == "COORDINATES")
            break;
        if (w[0] == "NSP")
            grid_nsp_line(sim, w, g);
        else if (w[0] == "PROP")
            grid_prop_line(sim, w, g);
    }
    if (g.nsp < 0)
        g.nsp = 0;
}

// Node counts: x, y, z; or x and z of a grid one cell wide in y. They set the model's shape.
void grid_counts(tovubk &sim, grid_reading &g)
{
    const std::vector<std::string> &w = g.coordinates;
    const int a = to_int(word_at(w, 1)), b = to_int(word_at(w, 2)), c = to_int(word_at(w, 3));
    g.three_d = w.size() >= 4 && c >= 1;
    if (g.three_d && g.z_first)
        grid_refuse(sim, "SWITCH WITH THREE NODE COUNTS");
    sim.NXN = a;
    sim.NYN = g.three_d ? b : 2;
    sim.NZN = g.three_d ? c : b;
    if (sim.NXN < 2 || sim.NYN < 2 || sim.NZN < 2
        || static_cast<long long>(sim.NXN) * static_cast<long long>(sim.NYN) * static_cast<long long>(sim.NZN)
               > nodes_limit)
        grid_refuse(sim, sim_text::format("NODE COUNTS %d %d %d", sim.NXN, sim.NYN, sim.NZN));
    if (static_cast<long long>(sim.NXN) * sim.NYN * sim.NZN * static_cast<long long>(sim.grid_props.size())
        > values_limit)
        grid_refuse(sim, "TOO MANY DATA-SET VALUES");
    sim.NX = sim.NXN - 1;
    sim.NY = sim.NYN - 1;
    sim.NZ = sim.NZN - 1;
    sim.OPT_SIMTYPE = sim.NY == 1 && sim.NZ == 1 ? simtype_1d : sim.NY == 1 ? simtype_2d : simtype_3d;
    g.total = static_cast<long long>(sim.NXN) * (g.three_d ? sim.NYN : 1) * sim.NZN;
}

// A PROP count other than NSP is said and waited on; the values read follow NSP.
void grid_prop_count(tovubk &sim, const grid_reading &g)
{
    if (g.props_read == g.nsp)
        return;
    sim.say("\t####  ERR MISMATCH Grid variable count NSP %d and actual count %d", g.nsp, g.props_read);
    sim.say("\n");
    sim.get_cr();
}

// Node space is taken only for nodes whose lines are in the file.
void grid_lines_present(tovubk &sim, std::istream &file, const grid_reading &g)
{
    const long long ahead = lines_ahead(file, g.total);
    if (ahead >= g.total)
        return;
    sim.say("\t##  GRID FILE [ %s ] : COORDINATES %d %d %d NEED %lld NODE LINES, THE FILE HOLDS %lld MORE LINES.\n",
            sim.grid_file.c_str(), sim.NXN, g.three_d ? sim.NYN : 1, sim.NZN, g.total, ahead);
    sim.simulation_terminate("GRID FILE DATA BLOCK INCOMPLETE");
}

// A number of a node line, named by its line in the grid file.
double grid_number(tovubk &sim, std::istream &file, const std::string &word)
{
    if (sim_text::non_finite(word))
        grid_refuse(sim, sim_text::format("LINE %d : VALUE [ %s ] IS NOT A FINITE NUMBER", sim_text::line_number(file),
                                          word.c_str()));
    if (sim_text::hex_form(word))
        grid_refuse(sim, sim_text::format("LINE %d : VALUE [ %s ] IS NOT A DECIMAL NUMBER", sim_text::line_number(file),
                                          word.c_str()));
    return sim_text::to_double(word);
}

// Cell widths are differences of neighbouring nodes: each axis must increase.
void grid_node_order(tovubk &sim, std::istream &file, const grid_reading &g, double x, double y, double z)
{
    const int i = g.i, j = g.j, k = g.k;
    const int jn = g.three_d ? j : 1;
    const auto &nodes = sim.nodes;
    if (i > 1 && !(x > nodes[i - 1][jn][k].x))
        grid_refuse(sim, sim_text::format("LINE %d : NODE (%d, %d, %d) X %g NOT ABOVE THE X %g BEFORE IT",
                                          sim_text::line_number(file), i, jn, k, x, nodes[i - 1][jn][k].x));
    if (g.three_d && j > 1 && !(y > nodes[i][j - 1][k].y))
        grid_refuse(sim, sim_text::format("LINE %d : NODE (%d, %d, %d) Y %g NOT ABOVE THE Y %g BEFORE IT",
                                          sim_text::line_number(file), i, j, k, y, nodes[i][j - 1][k].y));
    if (k > 1 && !(z > nodes[i][jn][k - 1].z))
        grid_refuse(sim, sim_text::format("LINE %d : NODE (%d, %d, %d) Z %g NOT ABOVE THE Z %g BEFORE IT",
                                          sim_text::line_number(file), i, jn, k, z, nodes[i][jn][k - 1].z));
}

// One node line: the node's coordinates, then one value per data set for the cell at it.
void grid_node_line(tovubk &sim, std::istream &file, const std::vector<std::string> &w, const grid_reading &g)
{
    std::size_t at = 0;
    const double x = grid_number(sim, file, word_at(w, at++));
    const double y = g.three_d ? grid_number(sim, file, word_at(w, at++)) : 0.0;
    const double z = grid_number(sim, file, word_at(w, at++));
    grid_node_order(sim, file, g, x, y, z);
    const int i = g.i, j = g.j, k = g.k;
    if (g.three_d) {
        pt_node &node = sim.nodes[i][j][k];
        node.x = x;
        node.y = y;
        node.z = z;
    } else {
        // The two y planes of a grid one cell wide in y.
        for (int jj = 1; jj <= 2; ++jj) {
            pt_node &node = sim.nodes[i][jj][k];
            node.x = x;
            node.y = (jj == 1 ? -0.5 : 0.5) * sim.node_dy;
            node.z = z;
        }
    }
    for (pt_grid_property &prop : sim.grid_props) {
        const std::string &word = word_at(w, at++);
        const std::size_t slot = prop.at(i, g.three_d ? j : 1, k);
        if (integer_property(prop.name))
            prop.ivalues[slot] = to_int(word);
        else
            prop.values[slot] = grid_number(sim, file, word);
    }
}

// The node after (i, j, k): x fastest (z fastest after SWITCH) in 2-D; x, then y, then z in 3-D.
void grid_next_node(const tovubk &sim, grid_reading &g)
{
    if (g.three_d) {
        if (++g.i > sim.NXN) {
            g.i = 1;
            if (++g.j > sim.NYN) {
                g.j = 1;
                ++g.k;
            }
        }
    } else if (g.z_first) {
        if (++g.k > sim.NZN) {
            g.k = 1;
            ++g.i;
        }
    } else if (++g.i > sim.NXN) {
        g.i = 1;
        ++g.k;
    }
}

// The node lines up to END or the end of the file, which must hold every node.
void grid_nodes(tovubk &sim, std::istream &file, grid_reading &g)
{
    std::vector<std::string> w;
    for (;;) {
        if (sim.get_words(file, w) == tovubk::eof_code) {
            if (g.read == g.total)
                return;
            sim.say("\t##  GRID FILE [ %s ] CONTENT INCOMPLETE\n", sim.grid_file.c_str());
            sim.say("\t    at grid (%d, %d)\n", g.i, g.k);
            sim.simulation_terminate("GRID FILE DATA BLOCK INCOMPLETE");
        }
        if (w.empty() || w[0] == "#")
            continue;
        if (w[0] == "END")
            return;
        if (g.read >= g.total)
            grid_refuse(sim, "MORE NODE LINES THAN NODES");
        grid_node_line(sim, file, w, g);
        ++g.read;
        grid_next_node(sim, g);
    }
}

} // namespace

int tovubk::setup_reservoir_get_grid(std::istream &file, int)
{
    const grid_source_scope source(*this);
    // Two lines of free text.
    std::string line;
    for (int n = 0; n < 2; ++n)
        if (get_a_line(file, line) == eof_code)
            break;
    grid_props.clear();
    grid_reading g;
    grid_header(*this, file, g);
    grid_counts(*this, g);
    // The grid's cells and its ghosts, and the data sets' values.
    check_model_storage(static_cast<long long>(NX + 2) * (NY + 2) * (NZ + 2),
                        static_cast<double>(NXN) * NYN * NZN * static_cast<double>(grid_props.size()) * sizeof(double));
    grid_prop_count(*this, g);
    grid_lines_present(*this, file, g);
    setup_node_space();
    for (pt_grid_property &prop : grid_props)
        prop.allocate(NXN, NYN, NZN);
    grid_nodes(*this, file, g);
    return 1;
}
