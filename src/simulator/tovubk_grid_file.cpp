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

void tovubk::grid_refuse(const std::string &what)
{
    say("\t##  GRID FILE [ %s ] : %s.\n", grid_file.c_str(), what.c_str());
    simulation_terminate("GRID FILE : " + what);
}

int tovubk::setup_reservoir_get_grid(std::istream &file, int)
{
    std::string line;
    for (int n = 0; n < 2; ++n)
        if (get_a_line(file, line) == eof_code)
            break;

    grid_props.clear();
    int nsp = -1;
    int props_read = 0;
    bool z_first = false;
    std::vector<std::string> w;
    for (;;) {
        if (get_words(file, w) == eof_code) {
            say("\t##  GRID FILE [ %s ] CONTENT INCOMPLETE.\n", grid_file.c_str());
            simulation_terminate("GRID FILE INFO BLOCK INCOMPLETE");
        }
        if (w.empty())
            continue;
        if (w[0] == "COORDINATES")
            break;
        if (w[0] == "NSP") {
            if (w.size() < 2)
                grid_refuse("NSP WITHOUT ITS COUNT");
            nsp = to_int(w[1]);
            if (nsp < 0 || nsp > 10000)
                grid_refuse("NSP COUNT OUT OF RANGE");
            grid_props.assign(static_cast<std::size_t>(nsp), pt_grid_property{});
            if (word_at(w, 2) == "SWITCH") {
                z_first = true;
                say("\t##  SWITCH_ORDER : COORD in Z, X configuration.\n");
            }
        } else if (w[0] == "PROP") {
            if (nsp < 0)
                grid_refuse("PROP LINE BEFORE NSP");
            if (props_read >= nsp)
                grid_refuse("MORE PROP LINES THAN NSP");
            pt_grid_property &prop = grid_props[static_cast<std::size_t>(props_read++)];
            prop.name = word_at(w, 2);
            prop.solid = to_int(word_at(w, 3));
            prop.text = word_at(w, 4);
        }
    }
    if (nsp < 0)
        nsp = 0;

    // Node counts: x, y, z; or x and z of a grid one cell wide in y.
    const int a = to_int(word_at(w, 1)), b = to_int(word_at(w, 2)), c = to_int(word_at(w, 3));
    const bool three_d = w.size() >= 4 && c >= 1;
    if (three_d && z_first)
        grid_refuse("SWITCH WITH THREE NODE COUNTS");
    NXN = a;
    NYN = three_d ? b : 2;
    NZN = three_d ? c : b;
    if (NXN < 2 || NYN < 2 || NZN < 2 ||
        static_cast<long long>(NXN) * static_cast<long long>(NYN) * static_cast<long long>(NZN) > nodes_limit)
        grid_refuse(sim_text::format("NODE COUNTS %d %d %d", NXN, NYN, NZN));
    if (static_cast<long long>(NXN) * NYN * NZN * static_cast<long long>(grid_props.size()) > values_limit)
        grid_refuse("TOO MANY DATA-SET VALUES");
    NX = NXN - 1;
    NY = NYN - 1;
    NZ = NZN - 1;
    OPT_SIMTYPE = NY == 1 && NZ == 1 ? simtype_1d : NY == 1 ? simtype_2d : simtype_3d;
    if (props_read != nsp) {
        say("\t####  ERR MISMATCH Grid variable count NSP %d and actual count %d", nsp, props_read);
        say("\n");
        get_cr();
    }
    // Node space is taken only for nodes whose lines are in the file.
    const long long total = static_cast<long long>(NXN) * (three_d ? NYN : 1) * NZN;
    const long long ahead = lines_ahead(file, total);
    if (ahead < total) {
        say("\t##  GRID FILE [ %s ] : COORDINATES %d %d %d NEED %lld NODE LINES, THE FILE HOLDS %lld MORE LINES.\n",
            grid_file.c_str(), NXN, three_d ? NYN : 1, NZN, total, ahead);
        simulation_terminate("GRID FILE DATA BLOCK INCOMPLETE");
    }
    setup_node_space();
    for (pt_grid_property &prop : grid_props)
        prop.allocate(NXN, NYN, NZN);

    // Node order: x fastest (z fastest after SWITCH) in 2-D; x, then y, then z in 3-D.
    int i = 1, j = 1, k = 1;
    long long read = 0;
    auto advance = [&]() {
        if (three_d) {
            if (++i > NXN) {
                i = 1;
                if (++j > NYN) {
                    j = 1;
                    ++k;
                }
            }
        } else if (z_first) {
            if (++k > NZN) {
                k = 1;
                ++i;
            }
        } else if (++i > NXN) {
            i = 1;
            ++k;
        }
    };
    for (;;) {
        if (get_words(file, w) == eof_code) {
            if (read == total)
                return 1;
            say("\t##  GRID FILE [ %s ] CONTENT INCOMPLETE\n", grid_file.c_str());
            say("\t    at grid (%d, %d)\n", i, k);
            simulation_terminate("GRID FILE DATA BLOCK INCOMPLETE");
        }
        if (w.empty() || w[0] == "#")
            continue;
        if (w[0] == "END")
            return 1;
        if (read >= total)
            grid_refuse("MORE NODE LINES THAN NODES");
        // Node lines are named by their line in the grid file.
        auto number = [&](const std::string &word) {
            if (sim_text::non_finite(word))
                grid_refuse(sim_text::format("LINE %d : VALUE [ %s ] IS NOT A FINITE NUMBER",
                                             sim_text::line_number(file), word.c_str()));
            return sim_text::to_double(word);
        };
        std::size_t at = 0;
        const double x = number(word_at(w, at++));
        const double y = three_d ? number(word_at(w, at++)) : 0.0;
        const double z = number(word_at(w, at++));
        // Cell widths are differences of neighbouring nodes: each axis must increase.
        const int jn = three_d ? j : 1;
        if (i > 1 && !(x > nodes[i - 1][jn][k].x))
            grid_refuse(sim_text::format("LINE %d : NODE (%d, %d, %d) X %g NOT ABOVE THE X %g BEFORE IT",
                                         sim_text::line_number(file), i, jn, k, x,
                                         nodes[i - 1][jn][k].x));
        if (three_d && j > 1 && !(y > nodes[i][j - 1][k].y))
            grid_refuse(sim_text::format("LINE %d : NODE (%d, %d, %d) Y %g NOT ABOVE THE Y %g BEFORE IT",
                                         sim_text::line_number(file), i, j, k, y,
                                         nodes[i][j - 1][k].y));
        if (k > 1 && !(z > nodes[i][jn][k - 1].z))
            grid_refuse(sim_text::format("LINE %d : NODE (%d, %d, %d) Z %g NOT ABOVE THE Z %g BEFORE IT",
                                         sim_text::line_number(file), i, jn, k, z,
                                         nodes[i][jn][k - 1].z));
        if (three_d) {
            pt_node &node = nodes[i][j][k];
            node.x = x;
            node.y = y;
            node.z = z;
        } else {
            // The two y planes of a grid one cell wide in y.
            for (int jj = 1; jj <= 2; ++jj) {
                pt_node &node = nodes[i][jj][k];
                node.x = x;
                node.y = (jj == 1 ? -0.5 : 0.5) * node_dy;
                node.z = z;
            }
        }
        for (pt_grid_property &prop : grid_props) {
            const std::string &word = word_at(w, at++);
            const std::size_t slot = prop.at(i, three_d ? j : 1, k);
            if (integer_property(prop.name))
                prop.ivalues[slot] = to_int(word);
            else
                prop.values[slot] = number(word);
        }
        ++read;
        advance();
    }
}
