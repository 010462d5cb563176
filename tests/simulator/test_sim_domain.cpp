// Domain and water set-up of the four model fixtures (batch, batch under a water column,
// a 1-D column vertical and horizontal, a grid with its grid file), the grid-file
// orders and limits, the water compositions with their charge balance, and the
// growth layers of fractionating runs.
#include "tovu_test.h"

#include "sim_fixture.h"
#include "simulator/sim_text.h"

#include <cmath>
#include <sstream>

using sim_fixture::quiet_sim;
using sim_fixture::replaced;
using sim_fixture::text;
using sim_fixture::write_file;

namespace {

// The tolerance is relative to b above a magnitude of 1 and absolute below it, so b must be the
// expected value. At 100000 a tol of 1e-9 allows 1e-4; at a concentration of 1e-6 it allows 1e-9,
// which is a tenth of a percent of it.
bool near(double a, double b, double tol = 1e-9) { return std::fabs(a - b) <= tol * std::max(1.0, std::fabs(b)); }

// The residuals of a composed water: every mass-action law and every species line.
double water_residual(const tovubk &s, const pt_water &w)
{
    double worst = 0.0;
    // A law holds when the sum of coefficient times (ln molality + ln activity coefficient) equals
    // ln K. The sum starts at minus ln K, so what remains after the loop is the misfit itself.
    auto law = [&](const pt_rxn &rxn) {
        // The factor ln 10 turns the decimal log K into the natural logarithm that the molalities
        // below are taken in. The constant is evaluated at the water's own temperature, not at
        // that of a cell.
        double sum = -s.equil_constant_rxn(rxn, 0.0, w.temperature) * std::log(10.0);
        // Solutes with a zero coefficient are skipped rather than multiplied through: one with
        // zero molality would add 0 times minus infinity, which is not a number and would spoil
        // the sum.
        for (int m = 1; m <= s.NSOLUTE; ++m)
            if (rxn.coef_by_solute[m] != 0.0)
                sum += rxn.coef_by_solute[m] * (std::log(w.conc_molal[m]) + s.rxn_dh_setup.ln_gamma[m]);
        worst = std::max(worst, std::fabs(sum));
    };
    // Equilibrium reactions hold in any composed water, so all of them are tested. Of the kinetic
    // reactions only those the water names as constraints must be at equilibrium; the others may
    // be far from it.
    for (int l = 1; l <= s.NRXN_EQ; ++l)
        law(s.rxn_eq[l]);
    for (int j = 1; j <= w.nrxn; ++j)
        law(s.rxn_kin[w.rxn_index[j]]);
    // A species line fixes a weighted sum of molalities, not always a single one, so its terms are
    // added up before the comparison. Dividing by the target needs a value other than 0, and
    // set-up stops on a line without a positive target.
    for (int e = 1; e <= w.nsp; ++e) {
        const pt_water_species &sp = w.species[e];
        double sum = 0.0;
        for (int t = 1; t <= sp.nterms; ++t)
            sum += sp.coef[t] * w.conc_molal[sp.solute[t]];
        worst = std::max(worst, std::fabs(sum / sp.value - 1.0));
    }
    return worst;
}

// A grid file around the given header and node lines.
std::string grid_text(const std::string &header, const std::string &coordinates, const std::string &nodes)
{
    // The header must bring its own line end, because COORDINATES is appended directly to it. The
    // two free lines come first, so the header starts on the third line of the file.
    return "free text\nfree text\n" + header + "COORDINATES " + coordinates + "\n" + nodes;
}

// The replacement swaps only the digit behind OPT_DIR1D, so the same two lithologies can be laid
// out upwards (0) or along a row (1) and compared cell by cell.
std::string column_text(const std::string &orientation)
{
    return replaced(text("quartz_column.sdb"), {{"OPT_DIR1D     0", "OPT_DIR1D     " + orientation}});
}

} // namespace

// The class holds no state: each test builds its own simulator, so the tests can run alone or in
// any order. Qt Test calls a function with the suffix _data first and then runs the test of the
// same name once per row.
class test_sim_domain : public QObject
{
    Q_OBJECT

private slots:
    void batch_cell();
    void batch_compositions_data();
    void batch_compositions();
    void water_column();
    void vertical_column();
    void horizontal_row();
    void one_cell_columns();
    void nzmax_data();
    void nzmax();
    void grid_model();
    void grid_inlet_distance_data();
    void grid_inlet_distance();
    void grid_lithology_index_data();
    void grid_lithology_index();
    void grid_grain_sets_per_data_set();
    void grid_orders_data();
    void grid_orders();
    void grid_stops_data();
    void grid_stops();
    void grid_truncated_and_garbage();
    void water_shared_by_cells_composed_once();
    void water_composition_edges();
    void water_composition_stops_data();
    void water_composition_stops();
    void chloride_charge_balance();
    void special_water_entries();
    void growth_layers_of_fractionating_runs();
    void illite_rate_patch_data();
    void illite_rate_patch();
};

void test_sim_domain::batch_cell()
{
    quiet_sim q;
    // set_up returns the text of the stop that ended it, so an empty string means the whole set-up
    // went through. The same check opens most tests here; without it the later lines would read a
    // half-built model.
    QCOMPARE(q.set_up(text("quartz_batch.sdb")), std::string());
    const tovubk &s = q.sim;
    QCOMPARE(s.NX * s.NY * s.NZ, 1);
    // Opposite corners at -5 and 5 give a cube of 10 cm around the origin, which is where the
    // centre at 0 and the bulk volume of 1000 further down come from.
    QCOMPARE(s.nodes[1][1][1].x, -5.0);
    QCOMPARE(s.nodes[2][2][2].z, 5.0);
    const pt_cell &c = *s.batch_cell;
    QCOMPARE(c.x, 0.0);
    QCOMPARE(c.z, 0.0);
    QCOMPARE(c.vol.bulk, 1000.0);
    QCOMPARE(c.flow.pressure, tovubk::atm_cm);
    // The list is counted from 1 and slot 0 stays unused, so a model of one cell has a list of
    // size 2. Loops over cells must start at 1.
    QCOMPARE(s.cell_list.size(), std::size_t(2));
    // The water converged: constraints and the water equilibrium hold.
    QVERIFY(s.waters[1].composed);
    QVERIFY(water_residual(s, s.waters[1]) < 1e-9);
    QVERIFY(near(c.solute[s.idaq_sio2].molal, 1e-6, 1e-9));
    // Solid and pore volumes from the porosity.
    QVERIFY(near(c.sed.porosity, 0.4));
    // With a bulk volume of 1000 and a porosity of 0.4 the solids take 1000 x 0.6 = 600 and the
    // pores the remaining 400.
    QVERIFY(near(c.vol.solid, 600.0));
    QVERIFY(near(c.vol.pore, 400.0));
    QCOMPARE(c.wat.mass_h2o, c.wat.volume);
}

// The expected numbers follow from a bulk volume of 1000. Fractions 0.3 and 0.1 leave a porosity
// of 0.6, hence 600 of water beside grain sets of 300 and 100. With BATCH, WVOL 0.5 gives 500 of
// water next to 500 of sediment, so both the porosity and the quartz fraction come out at 0.5.
void test_sim_domain::batch_compositions_data()
{
    QTest::addColumn<QString>("comp");
    QTest::addColumn<double>("water");
    QTest::addColumn<double>("porosity");
    QTest::addColumn<double>("set1");
    QTest::addColumn<double>("set2");
    QTest::addColumn<double>("fraction1");
    QTest::newRow("volume fractions") << "    SP quartz VF 0.3 GR 0.01\n    SP quartz VF 0.1 GR 0.02\n" << 600.0 << 0.6
                                      << 300.0 << 100.0 << 0.3;
    QTest::newRow("BATCH volumes") << "BATCH" << 500.0 << 0.5 << 500.0 << 0.0 << 0.5;
}

void test_sim_domain::batch_compositions()
{
    QFETCH(QString, comp);
    QFETCH(double, water);
    QFETCH(double, porosity);
    QFETCH(double, set1);
    QFETCH(double, set2);
    QFETCH(double, fraction1);
    std::string sdb;
    // The word BATCH in the comp column is a marker, not input text: it selects a different edit
    // of the fixture, in which absolute volumes replace the volume fraction. Any other value is
    // pasted in as the composition lines.
    if (comp == "BATCH")
        sdb = replaced(text("quartz_batch.sdb"), {{"NCELLS 1 WATER 1 :\n", "NCELLS 1 WATER 1 :\n  BATCH WVOL 0.5 SEDVOL 500\n"},
                                                  {"SP quartz VF 0.6 GR 0.01", "SP quartz V 500 GR 0.01"}});
    else
        sdb = replaced(text("quartz_batch.sdb"), {{"    SP quartz VF 0.6 GR 0.01\n", comp.toStdString()}});
    quiet_sim q;
    QCOMPARE(q.set_up(sdb), std::string());
    const pt_cell &c = *q.sim.batch_cell;
    QVERIFY(near(c.wat.volume, water));
    QVERIFY(near(c.sed.porosity, porosity));
    QVERIFY(near(c.sed.porosity_init, porosity));
    const pt_solids_property &quartz = c.solid[1];
    QVERIFY(near(quartz.set[1].volume, set1));
    // The second grain set is compared only where it exists; the 0 in the BATCH row just fills the
    // column.
    if (quartz.nset >= 2)
        QVERIFY(near(quartz.set[2].volume, set2));
    QVERIFY(near(quartz.set[1].volume_fraction, fraction1));
    if (comp != "BATCH")
        QVERIFY(near(q.sim.liths[1].poro_init, porosity));
    // Moles of the grain sets follow the molar density.
    QVERIFY(near(quartz.set[1].moles, set1 * 0.0441));
}

void test_sim_domain::water_column()
{
    quiet_sim q;
    QCOMPARE(q.set_up(text("quartz_wcol.sdb")), std::string());
    QVERIFY(q.printed(" **** wcol setup, H 200, Vw 0, Z 50, PoroSed 0.4\n"));
    const pt_watercolumn_property &w = *q.sim.wcol;
    // Sediment 50 thick at a porosity of 0.4 holds 50 x 0.6 = 30 of solids. The total follows the
    // height of 200, and the water is the difference, 170; it therefore includes the pore water of
    // the sediment.
    QVERIFY(near(w.volume_sediment, 30.0));
    QVERIFY(near(w.volume_total, 200.0));
    QVERIFY(near(w.volume_water, 170.0));
    QVERIFY(near(w.height, 200.0));
    // The first history entry's rate, per second; no concentration yet.
    QVERIFY(near(w.evap_rate, 0.01 / tovubk::sec_year));
    QCOMPARE(w.conc_factor, 1.0);
    // The cell's water takes the column's volume and mass.
    const pt_cell &c = *q.sim.batch_cell;
    QVERIFY(near(c.wat.volume, 170.0));
    QVERIFY(near(c.wat.mass_water, w.mass_water));
    QVERIFY(q.sim.waters[1].composed);

    // A run under the column keeps every step.
    for (int n = 0; n < 5; ++n)
        QCOMPARE(q.pass(0.01 * tovubk::sec_year), 1);
}

// Lithologies are listed from the top down while cells are counted from the bottom up. The sand, 3
// m in 3 cells, fills cells 1 to 3 at 100 cm each; the shale, 1 m in 2 cells, fills cells 4 and 5
// at 50 cm each.
void test_sim_domain::vertical_column()
{
    quiet_sim q;
    QCOMPARE(q.set_up(text("quartz_column.sdb")), std::string());
    const tovubk &s = q.sim;
    QCOMPARE(s.OPT_SIMTYPE, 2);
    QCOMPARE(s.NZ, 5);
    QCOMPARE(s.NX, 1);
    // Lengths are in centimetres here, and the positions grow upwards to the start depth: the top
    // node lies at d itself and the bottom node 400 cm, the total thickness, below it in value.
    const double d = 100000.0; // 1000 m
    // The first lithology on top; nodes from the bottom up to the start depth.
    QCOMPARE(s.cell_at(1, 1, 5)->lith_name, std::string("shale"));
    QCOMPARE(s.cell_at(1, 1, 4)->lith_name, std::string("shale"));
    QCOMPARE(s.cell_at(1, 1, 3)->lith_name, std::string("sand"));
    const double z[] = {d - 400, d - 300, d - 200, d - 100, d - 50, d};
    for (int k = 1; k <= 6; ++k)
        QVERIFY2(near(s.nodes[1][1][k].z, z[k - 1]), qPrintable(QString::number(s.nodes[1][1][k].z)));
    // A cell centre is midway between its two nodes: between d - 400 and d - 300 for the first
    // cell, and between d - 50 and d for the last.
    QVERIFY(near(s.cell_at(1, 1, 1)->z, d - 350));
    QVERIFY(near(s.cell_at(1, 1, 5)->z, d - 25));
    // The volume equals the cell height in number because a column is 1 cm by 1 cm across: 100 for
    // a sand cell, 50 for a shale cell.
    QVERIFY(near(s.cell_at(1, 1, 1)->vol.bulk, 100.0));
    QVERIFY(near(s.cell_at(1, 1, 5)->vol.bulk, 50.0));
    // The bottom ghost lies one cell spacing below the first cell.
    QVERIFY(near(s.bc_length_bottom, 100.0));
    // The first centre is at d - 350, and one spacing of 100 further down gives d - 450. The ghost
    // cell is addressed with index 0, just outside the range of the model cells.
    QVERIFY(near(s.cell_at(1, 1, 0)->z, d - 450));
    // Porosity from the volume fractions; the waters fill every cell.
    QVERIFY(near(s.cell_at(1, 1, 5)->sed.porosity, 0.5));
    QVERIFY(near(s.cell_at(1, 1, 1)->sed.porosity, 0.4));
    QVERIFY(near(s.cell_at(1, 1, 1)->solute[s.idaq_sio2].molar, 1e-4, 1e-9));
    QVERIFY(water_residual(s, s.waters[1]) < 1e-9);
    // In a vertical column the position in the flat cell list equals the vertical index, so entry
    // 5 is the top cell.
    QCOMPARE(s.cell_list[5].k, 5);
}

// Along a row the listing order is kept: the first lithology starts at the inlet, so the shale now
// has cells 1 and 2, the opposite end of the numbering from the vertical layout of the same input.
void test_sim_domain::horizontal_row()
{
    quiet_sim q;
    QCOMPARE(q.set_up(column_text("1")), std::string());
    const tovubk &s = q.sim;
    QCOMPARE(s.NX, 5);
    QCOMPARE(s.NZ, 1);
    QCOMPARE(s.cell_at(1, 1, 1)->lith_name, std::string("shale"));
    QCOMPARE(s.cell_at(3, 1, 1)->lith_name, std::string("sand"));
    const double x[] = {0, 50, 100, 200, 300, 400};
    for (int i = 1; i <= 6; ++i)
        QCOMPARE(s.nodes[i][1][1].x, x[i - 1]);
    QCOMPARE(s.nodes[1][1][1].z, 100000.0); // node layer 1 at the start depth
    // The inlet distance is the width of the first cell, 50, so the ghost centre is 25 - 50 = -25.
    // The outlet side uses the last cell's width instead: its centre is at 350, and 100 more makes
    // 450.
    QVERIFY(near(s.bc_length, 50.0));
    QVERIFY(near(s.cell_at(0, 1, 1)->x, -25.0));
    // The ghost cell beyond the outlet sits one cell width past the last cell.
    QVERIFY(near(s.cell_at(6, 1, 1)->x, 450.0));
}

void test_sim_domain::one_cell_columns()
{
    // The sand keeps its line and its thickness of 3 m but has 0 cells, which is accepted: it adds
    // nothing to the domain. The later variants are edits of this text, so they inherit that line.
    const std::string one = replaced(text("quartz_column.sdb"),
                                     {{"  LITH shale THICK 1 NCELLS 2 WATER 1 :\n", "  LITH shale THICK 1 NCELLS 1 WATER 1 :\n"},
                                      {"  LITH sand THICK 3 NCELLS 3 WATER 1 :\n", "  LITH sand THICK 3 NCELLS 0 WATER 1 :\n"}});
    quiet_sim q;
    QCOMPARE(q.set_up(one), std::string());
    QCOMPARE(q.sim.NZ, 1);
    QCOMPARE(q.sim.OPT_WRMT, 1); // one cell still exchanges with its inlet water
    // Its boundary waters stand one cell height (1 m) below and above it.
    QVERIFY(near(q.sim.cell_at(1, 1, 1)->z - q.sim.cell_at(1, 1, 0)->z, 100.0));
    QVERIFY(near(q.sim.cell_at(1, 1, 2)->z - q.sim.cell_at(1, 1, 1)->z, 100.0));
    // A single cell resets OPT_P1D as a batch run does, but the OPT_WRMT checked above stays on;
    // the two options are decided separately.
    QVERIFY(q.printed("\t##  BATCH: OPT_P1D set to default 0.\n"));

    quiet_sim none;
    // With both lithologies at 0 cells nothing is left to build, and set-up must stop before any
    // cell is addressed. The message names the direction of the layout, Z for the column and X for
    // the row below.
    const std::string empty = replaced(one, {{"THICK 1 NCELLS 1", "THICK 1 NCELLS 0"}});
    QCOMPARE(none.set_up(empty), std::string("NO Z GRIDS DEFINED / USED IN INPUT FILE"));
    QVERIFY(none.printed("\n\t##  ERROR : TOTAL NO. OF Z GRIDS DEFINED = [ 0 ].\n"));
    quiet_sim row;
    QCOMPARE(row.set_up(replaced(empty, {{"OPT_DIR1D     0", "OPT_DIR1D     1"}})),
             std::string("NO X GRIDS DEFINED / USED IN INPUT FILE"));

    // Cells without thickness would leave nodes without positions.
    quiet_sim flat;
    QCOMPARE(flat.set_up(replaced(one, {{"THICK 1 NCELLS 1", "THICK 0 NCELLS 1"}})),
             std::string("LITH WITH CELLS BUT NO THICKNESS"));
}

// The count has to stay below the limit of 211, so 210 is the largest column accepted and a count
// equal to the limit is already refused.
void test_sim_domain::nzmax_data()
{
    QTest::addColumn<int>("cells");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("210") << 210 << true;
    QTest::newRow("211") << 211 << false;
}

void test_sim_domain::nzmax()
{
    QFETCH(int, cells);
    QFETCH(bool, accepted);
    // One lithology must carry the whole count, so the shale line is dropped and NDATA lowered to
    // 1. The shale's own block is disabled by breaking its keyword. The thickness stays at 3 m, so
    // at 210 cells each is about 1.43 cm high.
    const std::string sdb =
        replaced(text("quartz_column.sdb"),
                 {{"  LITH shale THICK 1 NCELLS 2 WATER 1 :\n", ""},
                  {"  NDATA 2\n  LITH sand THICK 3 NCELLS 3", "  NDATA 1\n  LITH sand THICK 3 NCELLS " + std::to_string(cells)},
                  {"DATA_LITH\n  NAME shale", "DATA_LIT\n  NAME shale"}});
    quiet_sim q;
    const std::string stop = q.set_up(sdb);
    if (accepted) {
        QCOMPARE(stop, std::string());
        QCOMPARE(q.sim.NZ, cells);
    } else {
        // The stop text and the console line carry the same numbers, the requested count first and
        // then the limit.
        QCOMPARE(stop, std::string("NZ 211 GREATER THAN NZMAX 211 IN DOMAIN CONFIG"));
        QVERIFY(q.printed("\t####  ERR : NZ 211 GREATER THAN NZMAX 211 IN DOMAIN CONFIG\n"));
    }
}

void test_sim_domain::grid_model()
{
    quiet_sim q;
    QCOMPARE(q.set_up(text("quartz_grid.sdb"), sim_fixture::path("quartz_grid.grd").toStdString()), std::string());
    const tovubk &s = q.sim;
    QCOMPARE(s.OPT_SIMTYPE, 3);
    QCOMPARE(s.NX, 3);
    QCOMPARE(s.NY, 1);
    QCOMPARE(s.NZ, 2);
    // Data sets per cell: lithology, water, volume fraction and grain size.
    const pt_cell &low = *s.cell_at(2, 1, 1);
    const pt_cell &high = *s.cell_at(2, 1, 2);
    QCOMPARE(low.lith_name, std::string("sand"));
    QCOMPARE(high.lith_name, std::string("shale"));
    QCOMPARE(low.water, 1);
    QCOMPARE(high.water, 2);
    QVERIFY(near(low.sed.porosity, 0.4));
    QVERIFY(near(high.sed.porosity, 0.5));
    QVERIFY(near(high.solid[1].set[1].radius, 0.01));
    // Node layer 1 at the start depth; the cells get their bulk volume (3 x 1 x 2 cm).
    QCOMPARE(s.nodes[1][1][1].z, 100000.0);
    // 3 x 1 x 2 cm makes 6; with the lower cell's porosity of 0.4 the pores hold 2.4.
    QVERIFY(near(low.vol.bulk, 6.0));
    QVERIFY(near(low.vol.pore, 6.0 * 0.4));
    // Both waters converged, each in the cells that name it.
    QVERIFY(s.waters[1].composed && s.waters[2].composed);
    QVERIFY(water_residual(s, s.waters[2]) < 1e-9);
    QVERIFY(near(high.solute[s.idaq_sio2].molar, 1e-6, 1e-9));
    QVERIFY(near(low.solute[s.idaq_sio2].molar, 1e-4, 1e-9));
    // A pass of the model accumulates finite flux volumes.
    QCOMPARE(q.pass(86400.0), 1);
    QVERIFY(std::isfinite(high.flow.flux_pore_volumes));
}

// Both rows expect the same result on purpose: the computed 3 cm and the given 5 cm each exceed
// the 2 cm limit, so a setting in the input does not get around the cut.
void test_sim_domain::grid_inlet_distance_data()
{
    QTest::addColumn<QString>("setting");
    QTest::newRow("computed 3 cm") << "";
    QTest::newRow("given 5 cm") << "  OPT_BC_LENGTH 1 5\n";
}

void test_sim_domain::grid_inlet_distance()
{
    QFETCH(QString, setting);
    quiet_sim q;
    const std::string sdb = replaced(text("quartz_grid.sdb"), {{"  OPT_T         0\n", "  OPT_T         0\n" + setting.toStdString()}});
    QCOMPARE(q.set_up(sdb, sim_fixture::path("quartz_grid.grd").toStdString()), std::string());
    // Cut to 2 cm in front of the first cells.
    QCOMPARE(q.sim.bc_length, 2.0);
    QVERIFY(near(q.sim.cell_at(0, 1, 2)->x, q.sim.cell_at(1, 1, 2)->x - 2.0));
    // The inlet cell is shifted along the row only, so it stays level with the cell it feeds.
    QCOMPARE(q.sim.cell_at(0, 1, 2)->z, q.sim.cell_at(1, 1, 2)->z);
}

// Lithology numbers in a grid file count from 1 to the number of lithologies, 2 in this model. The
// rows take the last valid number, the first one above it and 0.
void test_sim_domain::grid_lithology_index_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("stop");
    QTest::newRow("NLITH") << 2 << "";
    QTest::newRow("above NLITH") << 3 << "LITHIDX NOT AVAILABLE IN SDB FILE";
    QTest::newRow("0") << 0 << "LITHIDX NOT AVAILABLE IN SDB FILE";
}

void test_sim_domain::grid_lithology_index()
{
    QFETCH(int, index);
    QFETCH(QString, stop);
    QTemporaryDir dir;
    // The edited line is that of the node at 6 and 2, the third along the row and the second
    // upwards. Its data go to the cell with the same indices, which is why the error names (3,2)
    // and the accepted case looks at that cell.
    const std::string grid = replaced(text("quartz_grid.grd"), {{"6 2 1 0.5", "6 2 " + std::to_string(index) + " 0.5"}});
    const QString path = dir.path() + "/g.grd";
    QVERIFY(write_file(path, QByteArray::fromStdString(grid)));
    quiet_sim q;
    QCOMPARE(QString::fromStdString(q.set_up(text("quartz_grid.sdb"), path.toStdString())), stop);
    if (!stop.isEmpty())
        QVERIFY(q.printed(sim_text::format("\t####  ERR : LITHIDX (3,2) %d not in .sdb file\n", index)));
    else
        QCOMPARE(q.sim.cell_at(3, 1, 2)->lith_name, std::string("sand"));
}

void test_sim_domain::grid_grain_sets_per_data_set()
{
    // Three VF data sets of quartz give every cell three grain sets, in data-set order.
    const std::string header = "NSP 3\nPROP 1 VF 1 a\nPROP 2 VF 1 b\nPROP 3 VF 1 c\n";
    // Nodes at whole-number positions, 3 by 2 of them, make 2 by 1 cells of 1 cm on each side. The
    // bulk volume is then 1, so each set's volume equals its fraction, and 1 - (0.1 + 0.2 + 0.3)
    // leaves the porosity of 0.4.
    std::string nodes;
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 3; ++i)
            nodes += sim_text::format("%d %d 0.1 0.2 0.3\n", i, k);
    QTemporaryDir dir;
    const QString path = dir.path() + "/g.grd";
    QVERIFY(write_file(path, QByteArray::fromStdString(grid_text(header, "3 2", nodes + "END\n"))));
    quiet_sim q;
    QCOMPARE(q.set_up(text("quartz_grid.sdb"), path.toStdString()), std::string());
    const pt_solids_property &quartz = q.sim.cell_at(2, 1, 1)->solid[1];
    QCOMPARE(quartz.nset, 3);
    QCOMPARE(quartz.set[1].volume, 0.1);
    QCOMPARE(quartz.set[3].volume, 0.3);
    QVERIFY(near(q.sim.cell_at(2, 1, 1)->sed.porosity, 0.4));
}

// Counts in the file are nodes, one more than the cells between them: 11 and 21 give 10 and 20.
// The type follows from the shape: 3 for a plane, 2 if only one row of cells is left, 4 for a full
// 3-D grid. SWITCH changes the order of the node lines but not that of the two counts.
void test_sim_domain::grid_orders_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("coordinates");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("nx");
    QTest::addColumn<int>("ny");
    QTest::addColumn<int>("nz");
    QTest::newRow("two counts") << "" << "11 21" << 3 << 10 << 1 << 20;
    QTest::newRow("third count 0") << "" << "11 21 0" << 3 << 10 << 1 << 20;
    QTest::newRow("one row") << "" << "11 2 2" << 2 << 10 << 1 << 1;
    QTest::newRow("three counts") << "" << "11 5 21" << 4 << 10 << 4 << 20;
    QTest::newRow("switch") << "SWITCH" << "3 4" << 3 << 2 << 1 << 3;
}

void test_sim_domain::grid_orders()
{
    QFETCH(QString, header);
    QFETCH(QString, coordinates);
    QFETCH(int, type);
    QFETCH(int, nx);
    QFETCH(int, ny);
    QFETCH(int, nz);
    const QStringList counts = coordinates.split(' ');
    const int xn = counts[0].toInt();
    // A third count of 0 is treated like a missing one, so the second count is then the vertical
    // one. This mirrors the rule the reader is expected to follow.
    const bool three = counts.size() == 3 && counts[2].toInt() >= 1;
    const int yn = three ? counts[1].toInt() : 1;
    const int zn = three ? counts[2].toInt() : counts[1].toInt();
    const bool z_first = header == "SWITCH";
    // Node lines numbered in file order through the POR value; a comment in between.
    std::string nodes = "# a comment line\n";
    int n = 0;
    // Each node's position is its zero-based index, and its data value is its line number in the
    // file, counted from 1. A value found at a node therefore tells which line the reader assigned
    // to it.
    auto line = [&](int i, int j, int k) {
        nodes += three ? sim_text::format("%d %d %d %d\n", i, j, k, ++n) : sim_text::format("%d %d %d\n", i, k, ++n);
    };
    // The first index varies fastest, then the second, then the third. Only with SWITCH is the
    // vertical index the inner loop, so the lines run up one column of nodes before moving to the
    // next.
    if (three)
        for (int k = 0; k < zn; ++k)
            for (int j = 0; j < yn; ++j)
                for (int i = 0; i < xn; ++i)
                    line(i, j, k);
    else if (z_first)
        for (int i = 0; i < xn; ++i)
            for (int k = 0; k < zn; ++k)
                line(i, 0, k);
    else
        for (int k = 0; k < zn; ++k)
            for (int i = 0; i < xn; ++i)
                line(i, 0, k);
    quiet_sim q;
    std::istringstream file(grid_text("NSP 1 " + header.toStdString() + "\nPROP 1 POR 0 p\n", coordinates.toStdString(),
                                      nodes + "END\n"));
    // The reader is called directly on a fresh simulator with the grid as a stream. stop_of turns
    // a stop into its text, so a failure shows up as a message in the comparison.
    QCOMPARE(q.stop_of([&](tovubk &s) { s.setup_reservoir_get_grid(file, 0); }), std::string());
    const tovubk &s = q.sim;
    QCOMPARE(s.OPT_SIMTYPE, type);
    QCOMPARE(s.NX, nx);
    QCOMPARE(s.NY, ny);
    QCOMPARE(s.NZ, nz);
    // The data sets are counted from 0, whereas the node indices passed to value start at 1.
    const pt_grid_property &por = s.grid_props[0];
    // The second line of the file belongs to node (1, 2) after SWITCH, else (2, 1).
    if (z_first) {
        QCOMPARE(por.value(1, 1, 2), 2.0);
        QVERIFY(q.printed("\t##  SWITCH_ORDER : COORD in Z, X configuration.\n"));
    } else {
        QCOMPARE(por.value(2, 1, 1), 2.0);
    }
    QCOMPARE(s.nodes[2][1][1].x, 1.0);
    // A file with two counts says nothing about the third direction, so the reader adds it: a
    // slice 1 cm thick, centred on 0. Cell volumes of 2-D models rest on this thickness.
    if (!three) {
        QCOMPARE(s.nodes[1][1][1].y, -0.5);
        QCOMPARE(s.nodes[1][2][1].y, 0.5);
    }
    // The last node must hold the last line number, for instance 11 x 21 = 231. That proves that
    // no line was skipped, the comment line was not counted and nothing was shifted on the way.
    QCOMPARE(por.value(xn, three ? yn : 1, zn), double(n));
}

// An empty stop means that the file is accepted. The other rows pin the message to the first rule
// broken: PROP lines need a preceding NSP and may not exceed it, and the node lines must match the
// counts exactly.
void test_sim_domain::grid_stops_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("stop");
    const QString nodes = "0 0 1\n1 0 2\n0 1 3\n1 1 4\n";
    QTest::newRow("no coordinates") << "a\nb\nNSP 1\nPROP 1 POR 0 p\n" << "GRID FILE INFO BLOCK INCOMPLETE";
    QTest::newRow("nodes missing") << "a\nb\nNSP 1\nPROP 1 POR 0 p\nCOORDINATES 2 2\n0 0 1\n"
                                   << "GRID FILE DATA BLOCK INCOMPLETE";
    // END is optional: once as many node lines as the counts ask for have been read, the end of
    // the file is accepted. The next row adds a fifth line to a grid of four nodes and is refused.
    QTest::newRow("complete without END") << "a\nb\nNSP 1\nPROP 1 POR 0 p\nCOORDINATES 2 2\n" + nodes << "";
    QTest::newRow("more nodes than counted") << "a\nb\nNSP 1\nPROP 1 POR 0 p\nCOORDINATES 2 2\n" + nodes + "2 2 5\n"
                                             << "GRID FILE : MORE NODE LINES THAN NODES";
    QTest::newRow("PROP before NSP") << "a\nb\nPROP 1 POR 0 p\nNSP 1\nCOORDINATES 2 2\n" + nodes
                                     << "GRID FILE : PROP LINE BEFORE NSP";
    QTest::newRow("PROP beyond NSP") << "a\nb\nNSP 1\nPROP 1 POR 0 p\nPROP 2 VF 1 q\nCOORDINATES 2 2\n" + nodes
                                     << "GRID FILE : MORE PROP LINES THAN NSP";
    // The file gives only 2 and 1, but the message shows three counts: the 2 in the middle is the
    // pair of node layers supplied for a 2-D grid. One node in a direction leaves no cell, hence
    // the stop.
    QTest::newRow("one node in z") << "a\nb\nNSP 0\nCOORDINATES 2 1\n" << "GRID FILE : NODE COUNTS 2 2 1";
    QTest::newRow("SWITCH in 3-D") << "a\nb\nNSP 0 SWITCH\nCOORDINATES 2 2 2\n" << "GRID FILE : SWITCH WITH THREE NODE COUNTS";
}

void test_sim_domain::grid_stops()
{
    QFETCH(QString, grid);
    QFETCH(QString, stop);
    quiet_sim q;
    std::istringstream file(grid.toStdString());
    QCOMPARE(QString::fromStdString(q.stop_of([&](tovubk &s) { s.setup_reservoir_get_grid(file, 0); })), stop);
}

void test_sim_domain::grid_truncated_and_garbage()
{
    // Every cut of the fixture and random bytes: read, or a stop with a grid message.
    const std::string whole = text("quartz_grid.grd");
    std::vector<std::string> inputs;
    // The prefixes are 0, 5, 10 and so on bytes long, so the empty file is among them and cuts
    // fall inside words, numbers and lines alike.
    for (std::size_t cut = 0; cut < whole.size(); cut += 5)
        inputs.push_back(whole.substr(0, cut));
    // The fixed seed makes the noise the same in each run, so a failure can be repeated. Unsigned
    // arithmetic wraps around on overflow, which the generator relies on.
    std::uint32_t seed = 12345;
    for (int n = 0; n < 40; ++n) {
        // The header is valid, so the random characters reach the parser of the node lines instead
        // of being rejected earlier.
        std::string noise = "a\nb\nNSP 2\nPROP 1 POR 0 p\nPROP 2 LITH 0 q\nCOORDINATES 3 3\n";
        for (int c = 0; c < 200; ++c) {
            seed = seed * 1664525u + 1013904223u;
            // The literal has 35 characters, and its closing zero byte is the 36th choice, so the
            // noise can also contain a zero byte. The upper bits of the seed are used because the
            // low bits of such a generator repeat in short cycles.
            noise += "0123456789 .-e\n#ENDCOORDINATESNSP,\t"[(seed >> 16) % 36];
        }
        inputs.push_back(noise);
    }
    // These counts ask for about 1e11 values with no node line behind them. The outcome has to be
    // a grid message, not a failed allocation.
    inputs.push_back("a\nb\nNSP 99999\nCOORDINATES 1000 1000\n");
    for (const std::string &input : inputs) {
        // The console input is a supply of line ends: a mismatch in the header makes the reader
        // wait for Enter, and each wait consumes one.
        quiet_sim q(std::string(1000, '\n'));
        std::istringstream file(input);
        const std::string stop = q.stop_of([&](tovubk &s) { s.setup_reservoir_get_grid(file, 0); });
        // Searching backwards from position 0 can only match at the very start, so this asks
        // whether the message begins with GRID FILE.
        QVERIFY2(stop.empty() || stop.rfind("GRID FILE", 0) == 0, stop.c_str());
    }
}

void test_sim_domain::water_shared_by_cells_composed_once()
{
    // Two PROP lines for an NSP of 3: the mismatch is reported, the run waits for Enter
    // and reads three values per node.
    quiet_sim q("\n");
    // The third number of each line, 7 to 10, belongs to a variable without a PROP line. The count
    // in NSP decides how many values are read, so these are stored too and do not upset the
    // reading of the next line.
    std::istringstream file(grid_text("NSP 3\nPROP 1 POR 0 p\nPROP 2 VX 0 v\n", "2 2",
                                      "0 0 0.1 1 7\n1 0 0.2 2 8\n0 1 0.3 3 9\n1 1 0.4 4 10\nEND\n"));
    QCOMPARE(q.stop_of([&](tovubk &s) { s.setup_reservoir_get_grid(file, 0); }), std::string());
    QVERIFY(q.printed("\t####  ERR MISMATCH Grid variable count NSP 3 and actual count 2\n"
                      " >  Enter <CR> to continue: "));
    QCOMPARE(q.sim.grid_props[2].value(2, 1, 2), 10.0);

    // The column's five cells share one water: composed at the first of them.
    quiet_sim c;
    QCOMPARE(c.set_up(text("quartz_column.sdb")), std::string());
    QCOMPARE(c.sim.waters[1].temperature, c.sim.cell_at(1, 1, 1)->flow.temperature);
    // A composition that fails is reported on the console without ending the run, so the absence
    // of that text is what shows that it converged.
    QCOMPARE(c.console().find("problem resolving"), std::string::npos);
}

void test_sim_domain::water_composition_edges()
{
    quiet_sim q;
    QCOMPARE(q.set_up(text("quartz_batch.sdb")), std::string());
    tovubk &s = q.sim;
    pt_water &w = s.waters[1];
    // A density of 0 or below solves with 1.0; the result does not depend on it.
    const double m = w.conc_molal[s.idaq_sio2];
    // The last two arguments are the temperature and the density. The water has already been
    // composed during set-up, so this is a second solve of the same entry.
    QCOMPARE(q.stop_of([&](tovubk &t) { t.water_composition(w, 0.0, 25.0, -3.0); }), std::string());
    QVERIFY(near(w.conc[s.idaq_sio2], m, 1e-9));
    QVERIFY(w.composed);
    // At 60 degrees every cell's constant holds log K at 60 until the next refresh.
    s.rxn_eq[1].eqk_nterm = 2;
    s.rxn_eq[1].eqk_coef.push_back(0.01);
    s.rxn_eq[1].eqk_power.push_back(1.0);
    QCOMPARE(q.stop_of([&](tovubk &t) { t.water_composition(w, 0.0, 60.0, 1.0); }), std::string());
    QVERIFY(near(s.batch_cell->rxn_eq[1].log_keq, -14.0 + 0.6));
    QVERIFY(water_residual(s, w) < 1e-9);

    // A target beyond the molality bound cannot be met: reported, waited on, not composed.
    quiet_sim far("\n");
    QCOMPARE(far.set_up(replaced(text("quartz_batch.sdb"), {{"SP 1 1.0 sio2aq C 1e-6", "SP 1 1.0 sio2aq C 1e4"}})),
             std::string());
    QVERIFY(!far.sim.waters[1].composed);
    QVERIFY(far.printed("\n  problem resolving water composition 1 temperature 25 (C) :\n"));
    QVERIFY(far.printed("                         sio2aq : [ "));
    QVERIFY(far.printed(" >  Enter <CR> to continue: "));
}

// Each row makes one edit to a working water of three solutes, which needs three constraints. The
// stops come from the checks made before and during the solve, and the message must name the check
// that failed.
void test_sim_domain::water_composition_stops_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("stop");
    QTest::newRow("fewer constraints than solutes") << "    NSP 3\n    SP 1 1.0 sio2aq C 1e-6\n    SP 1 1.0 h+ C 1e-7\n    SP 1 1.0 h2o C 1.0\n"
                                                    << "    NSP 2\n    SP 1 1.0 sio2aq C 1e-6\n    SP 1 1.0 h+ C 1e-7\n"
                                                    << "WATER COMPOSITION : CONSTRAINTS AND SOLUTES DIFFER IN NUMBER";
    // NSP still says 3 while only two lines follow, so the count alone looks right; the third
    // entry is caught because it has no target.
    QTest::newRow("species line missing") << "    SP 1 1.0 h2o C 1.0\n" << "" << "WATER COMPOSITION : SPECIES LINE WITHOUT A POSITIVE TARGET";
    QTest::newRow("target 0") << "SP 1 1.0 h+ C 1e-7" << "SP 1 1.0 h+ C 0" << "WATER COMPOSITION : SPECIES LINE WITHOUT A POSITIVE TARGET";
    // The reaction replaces one species line, so one reaction and two species still make three
    // constraints. The count check passes and the unknown name is what stops the run.
    QTest::newRow("unknown reaction") << "    NSP 3\n    SP 1 1.0 sio2aq C 1e-6\n"
                                      << "    NRXN 1\n    RXN feldspar\n    NSP 2\n" << "WATER COMPOSITION : RXN NOT IN THE KINETIC REACTIONS";
    // Two lines on one species: no zero row, but a zero pivot.
    QTest::newRow("singular") << "SP 1 1.0 h2o C 1.0" << "SP 1 2.0 h+ C 2e-7" << "WATER COMPOSITION : SINGULAR SYSTEM";
    // One balance per element and one law per equilibrium must make one row per solute.
    QTest::newRow("elements and solutes") << "  NAME sio2aq\n  SEGMENT_COMPOSITION\n    NSP 2\n"
                                          << "  NAME sio2aq\n  SEGMENT_COMPOSITION\n    NSP 3\n    SP 1 x\n"
                                          << "ELEMENTS AND EQUILIBRIUM REACTIONS DO NOT MATCH THE SOLUTES";
    QTest::newRow("no composition segment") << "  SEGMENT_COMPOSITION\n    NSP 3" << "  SEGMENT_COMP\n    NSP 3"
                                            << "WATER COMPOSITION SEGMENT NOT FOUND";
}

void test_sim_domain::water_composition_stops()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, stop);
    const std::string sdb = replaced(text("quartz_batch.sdb"), {{from.toStdString(), to.toStdString()}});
    QVERIFY(!sdb.empty());
    quiet_sim q;
    QCOMPARE(QString::fromStdString(q.set_up(sdb)), stop);
    // The text of the stop is also printed, so the reason can be read from the console as well as
    // from the returned string.
    QVERIFY(q.printed("  ##  ERROR STATUS : " + stop.toStdString()));
}

void test_sim_domain::chloride_charge_balance()
{
    // Sodium chloride water with too little chloride: chloride takes up the excess.
    quiet_sim q;
    QCOMPARE(q.set_up(text("brine.sdb")), std::string());
    tovubk &s = q.sim;
    pt_water &w = s.waters[1];
    QVERIFY(w.composed);
    // Sodium is given as 0.1 and chloride as 0.05. The balance raises chloride to about 0.1; the
    // two are compared loosely, since other ions share the charge, while the sum over all solutes
    // further down must vanish to 1e-9.
    const double na = w.conc_molal[s.idaq_na], cl = w.conc_molal[s.idaq_cl];
    QVERIFY2(near(cl, na, 1e-5), qPrintable(QString("na %1 cl %2").arg(na).arg(cl)));
    // The balance rewrites the target of the chloride line itself, so the water still satisfies
    // its own species line afterwards. To repeat a solve from the original input, that target has
    // to be set back, as is done below.
    QVERIFY(near(w.species[w.cl_entry].value, cl, 1e-9));
    QVERIFY(near(na, 0.1, 1e-9));
    double charge = 0.0;
    for (int m = 1; m <= s.NSOLUTE; ++m)
        charge += s.solutes[m].charge * w.conc_molal[m];
    QVERIFY(std::fabs(charge) < 1e-9);

    // A balance that would leave no chloride is skipped with a note.
    s.solutes[s.idaq_cl].charge = 1.0;
    w.species[w.cl_entry].value = 0.05;
    QCOMPARE(q.stop_of([&](tovubk &t) { t.water_composition(w, 0.0, 25.0, 1.0); }), std::string());
    QVERIFY(q.printed("\t >  WATER 1 : charge balance on cl- skipped, imbalance "));
    QCOMPARE(w.species[w.cl_entry].value, 0.05);
    QVERIFY(near(w.conc_molal[s.idaq_cl], 0.05, 1e-9));

    // Without OPT_CHARGE the water keeps its imbalance.
    quiet_sim off;
    QCOMPARE(off.set_up(replaced(text("brine.sdb"), {{"  OPT_CHARGE    1\n", ""}})), std::string());
    QVERIFY(near(off.sim.waters[1].conc_molal[off.sim.idaq_cl], 0.05, 1e-9));
}

void test_sim_domain::special_water_entries()
{
    quiet_sim q;
    QCOMPARE(q.set_up(text("brine.sdb")), std::string());
    tovubk &s = q.sim;
    // The stream is empty because this step works on waters and solute indices that are already
    // loaded. It can therefore be called repeatedly on one model, with the indices changed between
    // the calls.
    std::istringstream none;
    QCOMPARE(q.stop_of([&](tovubk &t) { t.setup_data_water_special(none); }), std::string());
    const pt_water &w = s.waters[1];
    // Entries are counted from 1, so 1 is the water's first species line and 0 means that the
    // water has no such line.
    QCOMPARE(w.sodium_entry, 1);
    QCOMPARE(w.carbon_entry, 0);
    QVERIFY(!s.acetate_flag && !s.co2g_flag);
    // With CO2 gas in the run the carbon entry becomes a constraint on the gas alone
    // (sio2aq stands in for dissolved CO2, h+ for the gas here).
    s.idaq_co2aq = s.idaq_sio2;
    s.idaq_co2g = s.idaq_h;
    QCOMPARE(q.stop_of([&](tovubk &t) { t.setup_data_water_special(none); }), std::string());
    QVERIFY(s.co2g_flag);
    // The last entry on any carbon species: sio2aq is the third, h+ the fourth.
    QCOMPARE(w.carbon_entry, 4);
    // The chosen line is reduced to one term on the gas. The third line, which names the dissolved
    // species, keeps its solute, so just one line changes.
    QCOMPARE(w.species[4].nterms, 1);
    QCOMPARE(w.species[4].solute[1], s.idaq_h);
    QCOMPARE(w.species[3].solute[1], s.idaq_sio2);
    // One acetate solute without the other is an incomplete pair.
    s.idaq_ach = 2;
    QCOMPARE(q.stop_of([&](tovubk &t) { t.setup_data_water_special(none); }),
             std::string("incomplete acetate reaction identification"));
}

void test_sim_domain::growth_layers_of_fractionating_runs()
{
    // The two options switch on trace elements and isotopes for quartz, which is what makes grains
    // carry layers. The quartz is split into two grain sets of 0.3 each, so the total of 0.6 and
    // the porosity stay as in the fixture.
    const std::string sdb = replaced(text("quartz_batch.sdb"),
                                     {{"  OPT_T         0\n", "  OPT_T 0\n  OPT_TRELEM quartz ca SR 0.1\n"
                                                               "  OPT_ISOTOPE quartz O\n"},
                                      {"    SP quartz VF 0.6 GR 0.01\n",
                                       "    SP quartz VF 0.3 GR 0.01\n    SP quartz VF 0.3 GR 0.02\n"}});
    quiet_sim q;
    QCOMPARE(q.set_up(sdb), std::string());
    const pt_cell &c = *q.sim.batch_cell;
    for (int g = 1; g <= 2; ++g) {
        const pt_grain_set &set = c.solid[1].set[g];
        // One layer is in use, but the array already has its full length, with slot 0 unused.
        // Steps can then add layers without resizing, and the first layer begins at the present
        // grain radius.
        QCOMPARE(set.nlayer, 1);
        QCOMPARE(set.layers.size(), std::size_t(tovubk::NLAYER) + 1);
        QCOMPARE(set.layers[1].r1, set.radius);
    }
    // The trace-element and isotope records of the cell keep their own layer counts, which have to
    // start in step with those of the grain sets.
    QCOMPARE(c.trelem[1].nlayer, 1);
    QCOMPARE(c.isotope[1].nlayer, 1);
    QCOMPARE(c.trelem[1].layers.size(), std::size_t(tovubk::NLAYER) + 1);
    // Steps read the present layer without fault.
    for (int n = 0; n < 3; ++n)
        QCOMPARE(q.pass(0.01 * tovubk::sec_year), 1);
}

// The expected factor is minus the smectite's aluminium, 2 throughout, over the illite's: -2/3 for
// 3 and -2/4 = -0.5 for 4. With 0 there is nothing to divide by, so the factor stays 0 and the
// patch is skipped.
void test_sim_domain::illite_rate_patch_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("illite_al");
    QTest::addColumn<double>("rateadj");
    // The illite's own aluminium is the divisor, wherever the illite reaction stands.
    QTest::newRow("illite after smectite") << "smectite illite quartz" << "3" << -2.0 / 3.0;
    QTest::newRow("quartz between") << "smectite quartz illite" << "3" << -2.0 / 3.0;
    QTest::newRow("smectite last") << "illite quartz smectite" << "4" << -0.5;
    QTest::newRow("illite without aluminium") << "smectite illite quartz" << "0" << 0.0;
}

void test_sim_domain::illite_rate_patch()
{
    QFETCH(QString, order);
    QFETCH(QString, illite_al);
    QFETCH(double, rateadj);
    // Three kinetic reactions, each on its own solid; blocks follow the list order.
    const QStringList names = order.split(' ');
    std::string list = "20070601 TOVU 1.1 1.1\nREACTIONS_KINETIC_LIST\n  NRXN 3\n";
    std::string reactions, solids;
    for (const QString &n : names) {
        const std::string name = n.toStdString();
        list += "  ID " + name + "\n";
        const bool quartz = name == "quartz";
        // Both clay reactions release one al+++, so their ratio here would be 1. The expected -2/3
        // can only come from the compositions of the solids, written further down.
        reactions += "DATA_RXN_SLOW\n  NAME " + name + "\n  SEGMENT_STOICH\n" +
                     (quartz ? "    NSP 1\n    SP 1.0 sio2aq\n" : "    NSP 2\n    SP 1.0 sio2aq\n    SP 1.0 al+++\n") +
                     "  END\n  SEGMENT_EQK\n    EQN_TYPE STD\n    NSP 1\n    SP -4.0 0\n  END\n"
                     "  SEGMENT_RATE\n    RATEPE 1e-10\n  END\n";
        // Only the smectite brings a polynomial with its rate and coefficients. The illite gets an
        // empirical segment without any numbers, so whatever it holds after the patch was taken
        // over from the smectite.
        if (name == "smectite")
            reactions += "  SEGMENT_EMPIRICAL_RATE\n    EQN_TYPE_EMPR POLYNOMIAL\n    RATEPE_EMPR 3\n    NPC 2\n"
                         "    PC 0.1\n    PC 0.5\n  END\n";
        if (name == "illite")
            reactions += "  SEGMENT_EMPIRICAL_RATE\n    EQN_SETTING\n  END\n";
        reactions += "END\n";
        // The aluminium of the solid is the quantity varied: fixed at 2 for smectite, taken from
        // the row for illite and 0 for quartz.
        const std::string al = name == "smectite" ? "2" : name == "illite" ? illite_al.toStdString() : "0";
        const std::string stype = name == "smectite" ? "SMECTITE" : name == "illite" ? "ILLITE" : "QUARTZ";
        solids += "DATA_SOLID\n  NAME " + name + "\n  SEGMENT_COMPOSITION\n    NSP 2\n    SP 1.0 si\n    SP " + al +
                  " al\n  END\n  SEGMENT_PROP\n    DMOLAR 0.01\n  END\n  SEGMENT_TEXTURE\n    STYPE " + stype + "\n  END\n";
    }
    const std::string solutes =
        "DATA_SOLUTE\n  NAME sio2aq\n  SEGMENT_COMPOSITION\n    NSP 1\n    SP 1 si\n  END\n  SEGMENT_PROP\n  END\n"
        "  SEGMENT_DIFF\n  END\n"
        "DATA_SOLUTE\n  NAME al+++\n  SEGMENT_COMPOSITION\n    NSP 1\n    SP 1 al\n  END\n  SEGMENT_PROP\n"
        "    ICHARGE 3\n  END\n  SEGMENT_DIFF\n  END\n";
    // The lists come before the blocks they refer to, and the equilibrium list is present but
    // empty. The solids follow the reactions in the same order, so a reaction and its solid share
    // their position.
    const std::string sdb = list + "END\n" + reactions + "REACTIONS_EQUILIBRIUM_LIST\n  NRXN 0\nEND\n" + solids + solutes;
    quiet_sim q;
    QCOMPARE(q.read_species(sdb), std::string());
    tovubk &s = q.sim;
    // Reading the species does not apply the patch by itself; it is a separate step that needs the
    // reactions and solids to be loaded.
    QCOMPARE(q.stop_of([](tovubk &t) { t.setup_patch_rates_std(); }), std::string());
    // The position changes with the order of the row, so the reaction is looked up by name. A
    // fixed index would test the wrong reaction in two of the orders.
    const int illite = s.index_rxn_slow("illite");
    const pt_rxn &r = s.rxn_kin[illite];
    QCOMPARE(r.empr_rateadj, rateadj);
    // A factor of 0 marks the skipped case. Otherwise the illite must have received the whole
    // smectite polynomial: the flag, the rate 3 and both coefficients, of which the last is
    // checked to catch a copy that ends early.
    if (rateadj != 0.0) {
        QVERIFY(r.empr_polynomial);
        QCOMPARE(r.empr_ratepe, 3.0);
        QCOMPARE(r.empr_npc, 2);
        QCOMPARE(r.empr_pc[2], 0.5);
    } else {
        QVERIFY(q.printed("\t >  ILLITE RATE PATCH [ " + std::to_string(illite) +
                          " illite ] skipped: no aluminium to scale by.\n"));
        // A skipped patch leaves the illite without coefficients, not with a smectite polynomial
        // scaled by 0.
        QCOMPARE(r.empr_npc, 0);
    }
}

TOVU_TEST_CORE_MAIN(test_sim_domain)
#include "test_sim_domain.moc"
