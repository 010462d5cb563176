// Cell properties and coefficients: log K, rate constants, B-dot activity coefficients
// and diffusion coefficients at worked values; porosity, tortuosity, permeability and
// water density; kinetic rates and their rules; grain texture and nucleation.
#include "tovu_test.h"

#include "sim_fixture.h"
#include "simulator/sim_text.h"

#include <cmath>

using sim_fixture::quiet_sim;
using sim_fixture::replaced;
using sim_fixture::text;

namespace {

bool near(double a, double b, double tol = 1e-9) { return std::fabs(a - b) <= tol * std::max(1.0, std::fabs(b)); }
bool close(double a, double b, double rel) { return std::fabs(a - b) <= rel * std::fabs(b); }

// A batch of the quartz fixture, set up.
struct batch
{
    quiet_sim q;
    tovubk &s = q.sim;
    pt_cell &cell;
    explicit batch(const std::string &sdb = text("quartz_batch.sdb"))
        : cell(*(q.set_up(sdb).empty() ? q.sim.batch_cell : nullptr))
    {
    }
};

} // namespace

class test_sim_properties : public QObject
{
    Q_OBJECT

private slots:
    void log_k_forms_data();
    void log_k_forms();
    void rate_constants_data();
    void rate_constants();
    void bdot_activity_data();
    void bdot_activity();
    void diffusion_coefficients_data();
    void diffusion_coefficients();
    void porosity();
    void tortuosity_data();
    void tortuosity();
    void permeability_data();
    void permeability();
    void water_density();
    void saturation_and_rates();
    void absent_solids_and_depletion();
    void trace_element_substitution();
    void nucleation_densities_data();
    void nucleation_densities();
    void sphere_growth_and_dissolution();
    void prism_growth();
};

void test_sim_properties::log_k_forms_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<double>>("coef");
    QTest::addColumn<QList<double>>("power");
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("log_k");
    QTest::newRow("one term") << 0 << QList<double>{-4.0} << QList<double>{3.0} << 80.0 << -4.0;
    QTest::newRow("power series") << 0 << QList<double>{-4.0, 0.01, -2e-5} << QList<double>{5.0, 1.0, 2.0} << 100.0
                                  << -4.0 + 1.0 - 0.2;
    QTest::newRow("no terms") << 0 << QList<double>{} << QList<double>{} << 25.0 << 0.0;
    QTest::newRow("other type") << 1 << QList<double>{-4.0} << QList<double>{0.0} << 25.0 << 0.0;
}

void test_sim_properties::log_k_forms()
{
    QFETCH(int, type);
    QFETCH(QList<double>, coef);
    QFETCH(QList<double>, power);
    QFETCH(double, t);
    QFETCH(double, log_k);
    quiet_sim q;
    pt_rxn rxn;
    rxn.eqk_type = type;
    rxn.eqk_nterm = static_cast<int>(coef.size());
    rxn.eqk_coef.assign(1, 0.0);
    rxn.eqk_power.assign(1, 0.0);
    for (int n = 0; n < coef.size(); ++n) {
        rxn.eqk_coef.push_back(coef[n]);
        rxn.eqk_power.push_back(power[n]);
    }
    QVERIFY(near(q.sim.equil_constant_rxn(rxn, 0.0, t), log_k));
}

void test_sim_properties::rate_constants_data()
{
    QTest::addColumn<int>("lith_type");
    QTest::addColumn<double>("porosity");
    QTest::addColumn<double>("factor");
    QTest::newRow("sand at porosity 0.04") << 1 << 0.04 << std::exp(-1.0);
    QTest::newRow("silt") << 2 << 0.04 << 1.0;
    QTest::newRow("shale") << 3 << 0.04 << 1.0;
    QTest::newRow("no porosity") << 1 << 0.0 << 0.0;
}

void test_sim_properties::rate_constants()
{
    QFETCH(int, lith_type);
    QFETCH(double, porosity);
    QFETCH(double, factor);
    batch b;
    b.s.rxn_kin[1].rateadj = 2.0;
    b.cell.lith_type = lith_type;
    b.cell.sed.porosity = porosity;
    b.cell.flow.temperature = 25.0;
    b.s.rxn_rate_constant();
    // Arrhenius: 1e-10 exp(-72800 / (R T)) at 25 degrees is 1.7590660e-23.
    QVERIFY(close(b.cell.rxn_kin[1].rate_const, 2.0 * 1.7590659635e-23 * factor, 1e-9));
}

void test_sim_properties::bdot_activity_data()
{
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("charge");
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("ionic");
    QTest::addColumn<double>("log_gamma");
    // A, B, B-dot 0.5114, 0.3288, 0.041 at 25 degrees; 0.5995, 0.3421, 0.046 at 100.
    QTest::newRow("z 1, 4 A, I 0.1, 25 C") << 25.0 << 1.0 << 4.0 << 0.1 << -0.1101160932;
    QTest::newRow("z 2, 6 A, I 0.5, 100 C") << 100.0 << 2.0 << 6.0 << 0.5 << -0.6687014480;
    QTest::newRow("neutral") << 25.0 << 0.0 << 4.0 << 0.5 << 0.0;
    QTest::newRow("pure water") << 25.0 << 1.0 << 4.0 << 0.0 << 0.0;
}

void test_sim_properties::bdot_activity()
{
    QFETCH(double, t);
    QFETCH(double, charge);
    QFETCH(double, size);
    QFETCH(double, ionic);
    QFETCH(double, log_gamma);
    batch b;
    tovubk &s = b.s;
    // h+ and oh- carry the ionic strength; sio2aq takes the charge and size of the row.
    pt_rxn_C c = s.allocate_rxn_c();
    pt_rxn_DH dh = s.allocate_rxn_dh();
    QCOMPARE(dh.gamma[1], 1.0);
    c.molal[s.idaq_h] = c.molal[s.idaq_oh] = ionic;
    s.solutes[s.idaq_sio2].charge = charge;
    s.solutes[s.idaq_sio2].bdot_radius = size;
    c.molal[s.idaq_sio2] = 0.0;
    s.ionic_strength_correction(t, c, dh);
    QVERIFY(near(dh.ionic_strength, ionic));
    QVERIFY2(std::fabs(dh.log_gamma[s.idaq_sio2] - log_gamma) < 1e-8, qPrintable(QString::number(dh.log_gamma[4], 'g', 12)));
    QVERIFY(near(dh.gamma[s.idaq_sio2], std::pow(10.0, log_gamma)));
    QVERIFY(near(dh.ln_gamma[s.idaq_sio2], log_gamma * std::log(10.0)));
    QCOMPARE(dh.gamma[s.idaq_h2o], 1.0);
}

void test_sim_properties::diffusion_coefficients_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<int>("option");
    QTest::addColumn<double>("free");
    // DCTF 0.02 and DCTC 1 at 25 degrees: (0.02 T + 1) 1e-6.
    QTest::newRow("linear in T") << "" << 0 << 1.5e-6;
    QTest::newRow("co2aq") << "co2" << 0 << 1.9161208039e-05;
    QTest::newRow("ch4aq") << "ch4" << 0 << 1.8499527605e-05;
    QTest::newRow("o2aq") << "o2" << 0 << 1.8144202977e-05;
    QTest::newRow("h2s") << "h2s" << 0 << 1.6613120465e-05;
    QTest::newRow("constant") << "" << 1 << 1e-6;
}

void test_sim_properties::diffusion_coefficients()
{
    QFETCH(QString, role);
    QFETCH(int, option);
    QFETCH(double, free);
    batch b;
    tovubk &s = b.s;
    const int m = s.idaq_sio2;
    s.solutes[m].dctf = 0.02;
    s.solutes[m].dctc = 1.0;
    // The named rules apply to whichever solute holds the role.
    if (role == "co2")
        s.idaq_co2aq = m;
    else if (role == "ch4")
        s.idaq_ch4 = m;
    else if (role == "o2")
        s.idaq_o2 = m;
    else if (role == "h2s")
        s.idaq_h2s = m;
    s.OPT_DIFF_COEF = option;
    b.cell.flow.temperature = 25.0;
    b.cell.wat.viscosity = 0.01;
    b.cell.sed.tortuosity = 2.0;
    s.step_count = 0;
    s.diffusion_coef();
    QVERIFY2(close(b.cell.solute[m].diff_free, free, 1e-9), qPrintable(QString::number(b.cell.solute[m].diff_free, 'g', 12)));
    QVERIFY(close(b.cell.solute[m].diff_coef, b.cell.solute[m].diff_free / 2.0, 1e-12));
    // Later, at the same temperature, only the effective coefficient follows the tortuosity.
    s.step_count = 5;
    b.cell.solute[m].diff_free = 7e-6;
    b.cell.sed.tortuosity = 7.0;
    s.diffusion_coef();
    QCOMPARE(b.cell.solute[m].diff_free, 7e-6);
    QVERIFY(close(b.cell.solute[m].diff_coef, 1e-6, 1e-12));
    s.step_count = 0;
    s.OPT_DIFF_COEF = 2;
    QCOMPARE(b.q.stop_of([](tovubk &t) { t.diffusion_coef(); }), std::string("ERROR : UNKNOWN OPT_DIFF_COEF OPTION"));
}

void test_sim_properties::porosity()
{
    batch b;
    pt_cell &c = b.cell;
    pt_grain_set &set = c.solid[1].set[1];
    // Batch: 30 cm3 of solids and 70 of water.
    set.volume = 30.0;
    c.wat.volume = 70.0;
    b.s.sediment_porosity_batch(c);
    QVERIFY(near(c.sed.porosity, 0.7));
    QVERIFY(near(set.volume_fraction, 0.3));
    QVERIFY(near(set.solid_fraction, 1.0));
    // Spatial: solids per bulk volume. Solids that fill the cell leave its water no pores:
    // the run stops, naming the cell and the time the step reaches, and keeps the porosity
    // it had, whether they fill it exactly or overfill it.
    const double step = b.s.time_step;
    for (const double solids : {30.0, 1.0}) {
        set.volume = solids;
        b.s.sim_time = 0.5 * tovubk::sec_year;
        b.s.time_step = 0.25 * tovubk::sec_year;
        QCOMPARE(b.q.stop_of([&c](tovubk &t) { t.sediment_porosity(c); }), std::string("SOLIDS FILL CELL (1, 1, 1) AT 0.75 (yrs)"));
        QVERIFY(near(c.sed.porosity, 0.7));
    }
    b.s.sim_time = 0.0;
    b.s.time_step = step;
    set.volume = 0.25;
    b.s.sediment_porosity(c);
    QVERIFY(near(c.sed.porosity, 0.75));
    QVERIFY(near(c.vol.pore, 0.75 * c.vol.bulk));
    // Every solid gone: porosity 1, fractions 0, and nothing divided by zero.
    for (int variant = 0; variant < 2; ++variant) {
        set.volume = 0.0;
        set.volume_fraction = set.solid_fraction = 5.0;
        if (variant == 0)
            b.s.sediment_porosity(c);
        else
            b.s.sediment_porosity_batch(c);
        QCOMPARE(c.sed.porosity, 1.0);
        QCOMPARE(set.solid_fraction, 0.0);
        QCOMPARE(c.solid[1].solid_fraction, 0.0);
        QVERIFY(std::isfinite(c.sed.porosity_rate));
        b.s.sediment_permeability(c);
        QCOMPARE(c.sed.permeability_cm2, 1e-7);
        QVERIFY(std::isfinite(c.sed.permeability));
    }
    // Without a step length the porosity rate is 0.
    b.s.time_step = 0.0;
    b.s.sediment_porosity(c);
    QCOMPARE(c.sed.porosity_rate, 0.0);
}

void test_sim_properties::tortuosity_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<double>("porosity");
    QTest::addColumn<double>("tortuosity");
    QTest::newRow("Archie, porosity 1") << 1 << 1.0 << 1.0;
    QTest::newRow("Archie") << 1 << 0.3 << 1.0 - 2.02 * std::log(0.3);
    QTest::newRow("linear") << 2 << 0.3 << 0.3 + 3.79 * 0.7;
    QTest::newRow("power") << 3 << 0.3 << std::pow(0.3, -1.14);
    QTest::newRow("default") << 0 << 0.3 << 3.75;
}

void test_sim_properties::tortuosity()
{
    QFETCH(int, option);
    QFETCH(double, porosity);
    QFETCH(double, tortuosity);
    batch b;
    b.s.OPT_TORTUOSITY = option;
    b.cell.sed.porosity = porosity;
    b.s.sediment_tortuosity(b.cell);
    QVERIFY(near(b.cell.sed.tortuosity, tortuosity));
}

void test_sim_properties::permeability_data()
{
    QTest::addColumn<double>("fixed");
    QTest::addColumn<double>("model");
    QTest::addColumn<double>("porosity");
    QTest::addColumn<double>("cm2");
    QTest::addColumn<double>("md");
    QTest::newRow("fixed 2 darcy") << 2.0 << 0.0 << 0.3 << 2e-8 << 2000.0;
    QTest::newRow("fixed 20 darcy, capped") << 20.0 << 0.0 << 0.3 << 1e-7 << 20000.0;
    QTest::newRow("exponential at 0") << 0.0 << 1.0 << 0.0 << 8.4e-15 << 8.4e-4;
    // Power law of the quartz set: G = vg^0.33 v, radius 0.01, volume 600.
    const double vg = 4.0 / 3.0 * 3.141592653589793 * 1e-6;
    const double g = std::pow(vg, 0.33) * 600.0;
    const double k = g * g * 0.5 / 0.6 * 1e-5 * std::pow(0.4, 4.0) / std::pow(0.6, 2.0);
    QTest::newRow("power law") << 0.0 << 0.0 << 0.4 << std::min(k, 1e-7) << k * 1e11;
}

void test_sim_properties::permeability()
{
    QFETCH(double, fixed);
    QFETCH(double, model);
    QFETCH(double, porosity);
    QFETCH(double, cm2);
    QFETCH(double, md);
    batch b;
    b.s.PERM_FIXED = fixed;
    b.s.PERM_MODEL = model;
    b.cell.sed.porosity = porosity;
    b.s.sediment_permeability(b.cell);
    QVERIFY2(close(b.cell.sed.permeability_cm2, cm2, 1e-9), qPrintable(QString::number(b.cell.sed.permeability_cm2)));
    QVERIFY(close(b.cell.sed.permeability, md, 1e-9));
    // Without grains of positive radius the power law gives nothing.
    if (fixed == 0.0 && model == 0.0) {
        b.cell.solid[1].set[1].radius = 0.0;
        b.s.sediment_permeability(b.cell);
        QCOMPARE(b.cell.sed.permeability_cm2, 0.0);
        b.s.PERM_MODEL = 2.0;
        QCOMPARE(b.q.stop_of([&](tovubk &t) { t.sediment_permeability(b.cell); }),
                 std::string("UNKNOWN PERM_MODEL IN INPUT FILE"));
        QVERIFY(b.q.printed("\t####  ERR : UNKNOWN PERM_MODEL IN INPUT FILE\n"));
    }
}

void test_sim_properties::water_density()
{
    batch b;
    tovubk &s = b.s;
    pt_cell_water &w = b.cell.wat;
    w.mass_h2o = 1000.0;
    w.mass_solute = 35.0;
    s.water_property_density();
    s.water_property_viscosity();
    QVERIFY(near(w.density, 1.035));
    QVERIFY(near(w.viscosity, 0.01035));
    QCOMPARE(w.viscosity_kin, 0.01);
    QVERIFY(near(w.density_molar, 1.0 / 18.02));
    w.mass_h2o = 0.0;
    s.water_property_density();
    QCOMPARE(w.density, 1.0);

    // 0.5 mol/kg of a solute of 58.44 g/mol: 1.02922.
    pt_water water = s.waters[1];
    std::fill(water.conc_molal.begin(), water.conc_molal.end(), 0.0);
    s.solutes[s.idaq_sio2].molwt = 58.44;
    water.conc_molal[s.idaq_sio2] = 0.5;
    QVERIFY(near(s.water_property_density_waterset(water), 1.02922));

    // The water column: no solvent gives 1.02; evaporation of -1e-8 cm/s for 1e6 s takes 0.01 g.
    quiet_sim wq;
    QCOMPARE(wq.set_up(text("quartz_wcol.sdb")), std::string());
    pt_watercolumn_property &col = *wq.sim.wcol;
    const double h2o = col.mass_h2o;
    col.mass_h2o = 0.0;
    QCOMPARE(wq.sim.water_property_density_watercolumn(), 1.02);
    col.mass_h2o = h2o;
    col.mass_h2o_prev = h2o;
    col.evap_rate = -1e-8;
    wq.sim.update_watercolumn_properties(1e6);
    QVERIFY(near(col.mass_h2o, h2o - 0.01));
    QCOMPARE(wq.sim.batch_cell->wat.mass_h2o, col.mass_h2o);
    QVERIFY(near(col.height, col.volume_total));
    // The solvent never counts as dissolved mass.
    const pt_watercolumn_element &o = col.elem[wq.sim.index_chem_element("o")];
    const double oh = wq.sim.batch_cell->solute[wq.sim.idaq_oh].molal;
    const double sio2 = wq.sim.batch_cell->solute[wq.sim.idaq_sio2].molal;
    QVERIFY(near(o.moles_water, (oh + 2.0 * sio2) * 0.001 * col.mass_h2o));
}

void test_sim_properties::saturation_and_rates()
{
    batch b;
    tovubk &s = b.s;
    pt_cell &c = b.cell;
    pt_rxn_C w = s.allocate_rxn_c();
    pt_rxn_DH dh = s.allocate_rxn_dh();
    pt_cell_rxn &k = c.rxn_kin[1];
    k.keq = 1e-4;
    k.rate_const = 2e-12;
    // At equilibrium: no drive, saturation 1, no rate.
    w.ln_molal[s.idaq_sio2] = std::log(1e-4);
    s.rxn_rate_driver(c, w, dh);
    QVERIFY(std::fabs(k.rate_drive) < 1e-12);
    QVERIFY(near(k.saturation, 1.0));
    QVERIFY(std::fabs(k.rate_ff) < 1e-20);
    // Order 2 and a drive of -0.5: -0.25 k.
    s.rxn_kin[1].ratemaq = 2.0;
    w.ln_molal[s.idaq_sio2] = std::log(1.5e-4);
    s.rxn_rate_driver(c, w, dh);
    QVERIFY(near(k.rate_drive, -0.5));
    QVERIFY(close(k.rate_ff, -0.25 * 2e-12, 1e-9));
    // No rate constant, no rate.
    k.rate_const = 0.0;
    s.rxn_rate_driver(c, w, dh);
    QCOMPARE(k.rate_ff, 0.0);
    // Two reactions on one solid: their rates add.
    c.rxn_kin[1].rate_ff = 3e-12;
    QCOMPARE(s.rxn_rate_one_solid_ff(c, 1), 3e-12);
    QCOMPARE(s.rxn_rate_one_solid_ff(c, 2), 0.0);
}

void test_sim_properties::absent_solids_and_depletion()
{
    batch b;
    tovubk &s = b.s;
    pt_cell &c = b.cell;
    pt_rxn_C w = s.allocate_rxn_c();
    pt_rxn_DH dh = s.allocate_rxn_dh();
    pt_cell_rxn &k = c.rxn_kin[1];
    k.keq = 1e-4;
    k.rate_const = 1e-12;
    c.solid[1].volume = 0.0;
    s.solids[1].nuclth = 2.0;
    // Undersaturated and absent: nothing dissolves.
    w.ln_molal[s.idaq_sio2] = std::log(1e-5);
    s.rxn_rate_driver(c, w, dh);
    QCOMPARE(k.rate_ff, 0.0);
    // Supersaturated below the threshold: no nucleus, and no drive either.
    w.ln_molal[s.idaq_sio2] = std::log(1.5e-4);
    s.rxn_rate_driver(c, w, dh);
    QCOMPARE(k.rate_ff, 0.0);
    QCOMPARE(k.rate_drive, 0.0);
    // Above the threshold it precipitates.
    w.ln_molal[s.idaq_sio2] = std::log(3e-4);
    s.rxn_rate_driver(c, w, dh);
    QVERIFY(k.rate_ff < 0.0);
    // Unless the product is depleted in the cell.
    c.solute[s.idaq_sio2].molal = 1e-14;
    s.rxn_rate_driver(c, w, dh);
    QCOMPARE(k.rate_ff, 0.0);
}

void test_sim_properties::trace_element_substitution()
{
    // Strontium with kd 1 in water with equal strontium and calcium: x = 0.5.
    batch b(replaced(text("quartz_batch.sdb"), {{"  OPT_T         0\n", "  OPT_T 0\n  OPT_TRELEM quartz ca SR 1\n"}}));
    tovubk &s = b.s;
    // The quartz fixture has no calcium: silicon and sio2aq stand in for the host, h and
    // h+ for the trace element.
    s.idch_ca = s.index_chem_element("si");
    s.idaq_ca = s.idaq_sio2;
    pt_trelem &t = s.trelems[1];
    t.host_solute = s.idaq_sio2;
    t.trace_solute = s.idaq_h;
    t.trace_element = s.index_chem_element("h");
    b.cell.solute[s.idaq_sio2].molar = b.cell.solute[s.idaq_h].molar = 2e-3;
    b.cell.rxn_kin[1].saturation = 2.0;
    s.trace_element_stoich_revise(b.cell, 1.0);
    QVERIFY(near(b.cell.trelem[1].current, 0.5));
    QVERIFY(near(s.rxn_kin[1].coef_by_solute[s.idaq_sio2], 0.5));
    QVERIFY(near(s.elements[s.idch_ca].stoich_rxn_kin[1], 0.5));
    QVERIFY(near(s.rxn_kin[1].coef_by_solute[s.idaq_h], 0.5));
    // Dissolution releases the present growth layer (created with nothing in it).
    b.cell.rxn_kin[1].saturation = 0.5;
    s.trace_element_stoich_restore();
    s.trace_element_stoich_revise(b.cell, 1.0);
    QCOMPARE(b.cell.trelem[1].current, 0.0);
    QVERIFY(near(s.rxn_kin[1].coef_by_solute[s.idaq_sio2], 1.0));
}

void test_sim_properties::nucleation_densities_data()
{
    QTest::addColumn<QString>("stype");
    QTest::addColumn<int>("simtype");
    QTest::addColumn<double>("density");
    QTest::newRow("quartz, batch") << "QUARTZ" << 0 << 2e7;
    QTest::newRow("quartz, column") << "QUARTZ" << 2 << 20000.0;
    QTest::newRow("carbonate") << "CARBONATE" << 2 << 350000.0;
    QTest::newRow("clay") << "CLAY" << 2 << 7e8;
    QTest::newRow("oxide") << "OXIDE" << 2 << 350000.0;
    QTest::newRow("no STYPE") << "" << 2 << 2e7;
}

void test_sim_properties::nucleation_densities()
{
    QFETCH(QString, stype);
    QFETCH(int, simtype);
    QFETCH(double, density);
    const std::string line = stype.isEmpty() ? "" : "    STYPE " + stype.toStdString() + "\n";
    batch b(replaced(text("quartz_batch.sdb"), {{"    STYPE QUARTZ\n", line}}));
    tovubk &s = b.s;
    s.OPT_SIMTYPE = simtype;
    pt_solids_property &p = b.cell.solid[1];
    pt_grain_set &set = p.set[1];
    set.volume = 0.0;
    p.volume = 0.0;
    s.texture_nucleation_driver(b.cell, 1);
    QCOMPARE(set.number_density, density);
    QCOMPARE(set.radius, 1e-5);
    QVERIFY(near(set.volume, density * 4.0 / 3.0 * tovubk::pi * 1e-15));
    QVERIFY(near(set.area_ff_prev, density * 4.0 * tovubk::pi * 1e-10));
}

void test_sim_properties::sphere_growth_and_dissolution()
{
    batch b;
    tovubk &s = b.s;
    pt_cell &c = b.cell;
    pt_solids_property &p = c.solid[1];
    pt_grain_set &set = p.set[1];
    // Set-up geometry: n = V / (4/3 pi r^3), area = n 4 pi r^2.
    QVERIFY(near(set.number_density, 600.0 / (4.0 / 3.0 * tovubk::pi * 1e-6)));
    QVERIFY(near(p.area_ff, set.number_density * 4.0 * tovubk::pi * 1e-4));
    QVERIFY(near(p.mass, 0.0)); // DMASS not given
    QVERIFY(near(p.moles, 600.0 * 0.0441));
    // Growth: the radius follows the volume and never falls below its previous value.
    c.rxn_kin[1].rate_ff = -1e-8;
    const double radius = set.radius, area = p.area_ff, n = set.number_density;
    s.texture_update_geometric_models(1e4, 1.0, c, 1);
    QVERIFY(near(set.volume, 600.0 + 1e-8 * area * 1e4));
    QVERIFY(near(set.radius, std::cbrt(set.volume / n * 3.0 / (4.0 * tovubk::pi)), 1e-9));
    QVERIFY(set.radius > radius);
    QVERIFY(near(p.moles_change, 0.0441 * 1e-8 * area * 1e4));
    // Dissolution of more than the whole set empties it.
    s.global_data_update();
    c.rxn_kin[1].rate_ff = 1.0;
    s.texture_update_geometric_models(1e4, 1.0, c, 1);
    QCOMPARE(set.volume, 0.0);
    QCOMPARE(set.radius, 0.0);
    QCOMPARE(set.area_ff, 0.0);
    s.texture_update_core(c);
    QCOMPARE(p.volume, 0.0);

    // A nucleus forms where the solid precipitates at or above its threshold; with one
    // grain set it keeps no volume in that step and its rate becomes -0.
    c.rxn_kin[1].rate_ff = -1e-9;
    c.rxn_kin[1].saturation = 3.0;
    s.solids[1].nuclth = 3.0;
    s.texture_update_geometric_models(1e4, 1.0, c, 1);
    QVERIFY(set.number_density > 0.0);
    QCOMPARE(p.volume, 0.0);
    QCOMPARE(c.rxn_kin[1].rate_ff, 0.0);
}

void test_sim_properties::prism_growth()
{
    batch b(replaced(text("quartz_batch.sdb"), {{"    STYPE QUARTZ\n", "    STYPE QUARTZ\n    SGEOM PRISM 3\n"}}));
    tovubk &s = b.s;
    pt_solids_property &p = b.cell.solid[1];
    pt_grain_set &set = p.set[1];
    QCOMPARE(p.geometry, 1);
    // Set-up: c = (v / a)^0.33 per grain, length a c.
    QVERIFY(near(set.length, 3.0 * set.prism_c));
    QVERIFY(near(set.number_density, 600.0 / (3.0 * std::pow(set.prism_c, 3.0))));
    // A prism shorter than a c grows in length only.
    set.area_ff_prev = 1.0;
    set.length_prev = 2.0 * set.prism_c;
    set.prism_c_prev = set.prism_c;
    const double c0 = set.prism_c;
    s.texture_update_prism(p, 1e-3);
    QCOMPARE(set.prism_c, c0);
    QVERIFY(set.length > 2.0 * c0);
    // At a c or longer it grows in cross-section.
    set.length_prev = 3.0 * c0;
    s.texture_update_prism(p, 1e-3);
    QVERIFY(set.prism_c > c0);
    QVERIFY(near(set.length, 3.0 * set.prism_c));
    // Dissolving it all empties the set.
    s.texture_update_prism(p, -1e9);
    QCOMPARE(set.volume, 0.0);
    QCOMPARE(set.length, 0.0);
}

TOVU_TEST_CORE_MAIN(test_sim_properties)
#include "test_sim_properties.moc"
