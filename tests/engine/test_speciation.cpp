// Speciation runs on small systems built in code: every equation of the converged
// water is checked from the result record alone.

#include "engine_fixture.h"
#include "foundation/eqn_functions.h"
#include "foundation/sbatch.h"
#include "engine/sim0D.h"
#include "tovu_test.h"

#include <QtTest>

#include <cmath>

using engine_fixture::chem;

namespace {

constexpr double ln10 = 2.302585092994046;

struct run
{
    sim0D engine;
    bool failed = true;
    one_water_result *result = nullptr; // attached to the water, owned by its data set

    run(chem &s)
    {
        one_chargeBalance_setup cb;
        failed = engine.driver(s.sd.get(), &cb, s.water);
        result = s.sd->attach_result(s.water, engine.results());
    }
    const one_waterResult_solute *species(const QString &name) const
    {
        for (const auto *s : result->soln_aq + result->soln_gas) {
            if (s->solute == name)
                return s;
        }
        return nullptr;
    }
    double m(const QString &name) const { return species(name)->cmolal; }
    double lna(const QString &name) const
    {
        const auto *s = species(name);
        return std::log(s->gamma * s->cmolal);
    }
    double total(const QString &element) const
    {
        for (const auto *e : result->soln_elem) {
            if (e->element == element)
                return e->cmolal;
        }
        return -1.0;
    }
    // ln(Q/K) of a batch reaction from the result's activities.
    double lnQK(const one_rxn *r) const
    {
        double s = -r->eqk->coeff[0] * ln10;
        for (int j = 0; j < r->composition->solute.size(); ++j)
            s += r->composition->stoich[j] * lna(r->composition->solute[j]);
        return s;
    }
    double chargeSum() const
    {
        double s = 0.0;
        for (const auto &e : engine.model()->solutes) {
            const auto *x = species(QString::fromStdString(e.name));
            s += e.charge * x->cmolal;
        }
        return s;
    }
};

// A batch over a fixture's data set for the reported Eh; the data set goes back to
// the fixture, which owns it.
struct borrowedBatch
{
    sbatch batch;
    sim_data *own;
    explicit borrowedBatch(sim_data *sd) : own(batch.sdata) { batch.sdata = sd; }
    ~borrowedBatch() { batch.sdata = own; }
    borrowedBatch(const borrowedBatch &) = delete;
    borrowedBatch &operator=(const borrowedBatch &) = delete;
};

// Every aqueous and gas reaction of the batch holds to tol.
void verifyMassAction(const chem &s, const run &r, double tol)
{
    for (const one_rxn *x : s.sd->rxnsAq + s.sd->rxnsGas) {
        if (x->ne != 0.0)
            continue; // a half reaction is no mass-action equation
        QVERIFY2(std::fabs(r.lnQK(x)) < tol, qPrintable(x->name + " " + QString::number(r.lnQK(x))));
    }
}

// Sodium carbonate water at a fixed pH.
// A solute out of use.
one_solute *spareSolute()
{
    auto *x = new one_solute;
    x->inuse = false;
    x->name = "Spare";
    return x;
}

void carbonateWater(chem &s, double pH)
{
    s.water_core();
    s.element("C", 12.011, "HCO3-");
    s.element("Na", 22.98977, "Na+");
    s.solute("HCO3-", -1, 4.0, {{"H", 1}, {"C", 1}, {"O", 3}}, 61.017);
    s.solute("CO3--", -2, 4.5, {{"C", 1}, {"O", 3}}, 60.009);
    s.solute("CO2(aq)", 0, 3.0, {{"C", 1}, {"O", 2}}, 44.0098);
    s.solute("Na+", 1, 4.0, {{"Na", 1}}, 22.98977);
    s.aqueous("CO3--", {{"CO3--", -1}, {"H+", -1}, {"HCO3-", 1}}, 10.3288);
    s.aqueous("CO2(aq)", {{"CO2(aq)", -1}, {"H2O", -1}, {"H+", 1}, {"HCO3-", 1}}, -6.3447);
    s.condition("C")->molal = 2e-3;
    s.condition("Na")->molal = 2e-3;
    s.fix_pH(pH);
}

// Ferrous/ferric chloride water at pH 2 with a redox-pair condition on Fe.
void ironWater(chem &s, bool chargeBalance)
{
    s.sd->ctrlset->redox = true;
    s.water_core();
    s.element("Fe", 55.847, "Fe++");
    s.element("Cl", 35.453, "Cl-");
    s.solute("Fe++", 2, 6.0, {{"Fe", 1}}, 55.847);
    s.solute("Fe+++", 3, 9.0, {{"Fe", 1}}, 55.847);
    s.solute("Cl-", -1, 3.0, {{"Cl", 1}}, 35.453);
    // Fe+++ + e- = Fe++, log K 13.02: the half reaction with its electron on the left.
    one_rxn *fe3 = s.aqueous("Fe+++", {{"Fe+++", -1}, {"Fe++", 1}}, 13.02, -1.0);
    s.redox_pair("Fe", fe3, -1.0, {"Fe+++", "Fe++"});
    s.water_half_reaction(-43.08);
    one_elementComp *fe = s.condition("Fe");
    fe->compoption = comp_redox;
    fe->redoxname = "Fe+++";
    fe->typeeqn = eqn_nernst;
    fe->molal = 1e-3;
    s.condition("Cl")->molal = 0.02;
    s.fix_pH(2.0);
    s.water->Ehimposed = 0.75;
    if (chargeBalance) {
        s.water->chargebalance = true;
        s.water->chargebalanceSolute = "Cl-";
    }
}

} // namespace

class TestSpeciation : public QObject
{
    Q_OBJECT

private slots:
    void pureWaterBalancesChargeOnHydrogenIon_data()
    {
        QTest::addColumn<int>("solver");
        QTest::newRow("sparse LU") << 0;
        QTest::newRow("dense pivoting") << 1;
    }
    void pureWaterBalancesChargeOnHydrogenIon()
    {
        QFETCH(int, solver);
        chem s;
        s.water_core();
        s.sd->ctrlset->matsolver = solver;
        s.water->chargebalance = true;
        s.water->chargebalanceSolute = "H+";
        run r(s);
        QVERIFY(!r.failed);
        QVERIFY(r.engine.listErrorMsgs().isEmpty());
        QVERIFY(r.result->converged);
        QVERIFY(std::fabs(r.m("H+") - r.m("OH-")) < 1e-20);
        QVERIFY(std::fabs(r.result->resultpH - 13.9951 / 2) < 1e-4);
        QCOMPARE(r.m("H2O"), 1.0);
        verifyMassAction(s, r, 1e-10);
    }

    // Each run's result replaces the last one; the old one is freed, nothing leaks
    // (LeakSanitizer), and the data set's record count stays where it was.
    void repeatedRunsKeepOneResult()
    {
        chem s;
        carbonateWater(s, 8.3);
        run first(s);
        QVERIFY(!first.failed);
        const std::size_t records = s.sd->record_count();
        for (int i = 0; i < 1000; ++i) {
            run again(s);
            QVERIFY(!again.failed);
            QCOMPARE(s.water->results, again.result);
        }
        QCOMPARE(s.sd->record_count(), records);
    }

    void fixedPHCarbonateWaterHoldsEveryEquation()
    {
        chem s;
        carbonateWater(s, 8.3);
        // A gas holding carbon must not enter the carbon balance.
        s.gas("CO2(g)", {{"C", 1}, {"O", 2}});
        s.gasRxn("CO2(g)", {{"CO2(g)", -1}, {"H2O", -1}, {"H+", 1}, {"HCO3-", 1}}, -7.8136);
        run r(s);
        QVERIFY(!r.failed);
        verifyMassAction(s, r, 1e-8);
        const double C = r.m("HCO3-") + r.m("CO3--") + r.m("CO2(aq)");
        QVERIFY(std::fabs(C / 2e-3 - 1.0) < 1e-8);
        QVERIFY(std::fabs(r.m("Na+") / 2e-3 - 1.0) < 1e-8);
        QVERIFY(std::fabs(r.result->resultpH - 8.3) < 1e-8);
        // Element totals count dissolved species only; H and O are not totalled.
        QVERIFY(std::fabs(r.total("C") / 2e-3 - 1.0) < 1e-8);
        QCOMPARE(r.total("H"), 0.0);
        for (const auto *x : r.result->soln_aq)
            QCOMPARE(x->activity, x->gamma * x->cmolal);
        // The ionic strength of the result is that of its molalities.
        double I = 0.0;
        for (const auto &e : r.engine.model()->solutes)
            I += 0.5 * e.charge * e.charge * r.m(QString::fromStdString(e.name));
        QVERIFY(std::fabs(r.result->ionicstrength / I - 1.0) < 1e-6);
        // Molar totals take the dissolved mass into account.
        for (const auto *e : r.result->soln_elem) {
            if (e->element == "Na") {
                const double S = 2e-3 * 22.98977 + 2e-3 * 12.011;
                QVERIFY(std::fabs(e->cMolar - 1000.0 * 1.0 * 2e-3 / (1000.0 + S)) < 1e-15);
            }
        }
    }

    void alkalinityInPlaceOfThePH()
    {
        // The carbonate alkalinity fixes H in place of the pH: the water must end with
        // exactly that alkalinity and every mass action holding.
        chem s;
        carbonateWater(s, 7.0);
        s.water->alkSet = true;
        s.water->alkElem = "H";
        s.water->alkSolutes = {"HCO3-", "CO3--", "OH-", "H+"};
        s.water->alkCoeffs = {1.0, 2.0, 1.0, -1.0};
        s.water->alkmeq = 1.5e-3;
        run r(s);
        QVERIFY2(!r.failed, qPrintable(r.engine.listErrorMsgs().join('\n')));
        verifyMassAction(s, r, 1e-10);
        const double alk = r.m("HCO3-") + 2.0 * r.m("CO3--") + r.m("OH-") - r.m("H+");
        QVERIFY2(std::fabs(alk / 1.5e-3 - 1.0) < 1e-10, qPrintable(QString::number(alk, 'g', 12)));
        const double C = r.m("HCO3-") + r.m("CO3--") + r.m("CO2(aq)");
        QVERIFY(std::fabs(C / 2e-3 - 1.0) < 1e-10);
        QVERIFY(r.result->resultpH > 6.0 && r.result->resultpH < 8.0);
    }

    void calciteSwapReachesSaturation()
    {
        chem s;
        carbonateWater(s, 7.9);
        s.element("Ca", 40.08, "Ca++");
        s.solute("Ca++", 2, 6.0, {{"Ca", 1}}, 40.08);
        one_rxn *calcite = s.solidRxn("Calcite", {{"Ca++", 1}, {"HCO3-", 1}, {"H+", -1}}, 1.8487);
        one_elementComp *ca = s.condition("Ca");
        ca->compoption = comp_solid;
        ca->solidname = "Calcite";
        run r(s);
        QVERIFY(!r.failed);
        verifyMassAction(s, r, 1e-8);
        const double sat = std::exp(r.lnQK(calcite));
        QVERIFY2(std::fabs(sat - 1.0) < 1e-8, qPrintable(QString::number(sat, 'g', 12)));
        QVERIFY(r.m("Ca++") > 1e-5 && r.m("Ca++") < 1.0);
    }

    void gasSwapHoldsFugacity()
    {
        chem s;
        carbonateWater(s, 6.5);
        s.gas("CO2(g)", {{"C", 1}, {"O", 2}});
        s.gasRxn("CO2(g)", {{"CO2(g)", -1}, {"H2O", -1}, {"H+", 1}, {"HCO3-", 1}}, -7.8136);
        auto *g = s.sd->make<one_gasComp>();
        g->name = "CO2(g)";
        g->concnfc = std::pow(10.0, -3.5);
        one_elementComp *c = s.condition("C");
        c->compoption = comp_gas;
        c->gasname = "CO2(g)";
        c->gascomp = g;
        run r(s);
        QVERIFY(!r.failed);
        QCOMPARE(r.result->soln_gas.size(), 1);
        QVERIFY(std::fabs(r.m("CO2(g)") / g->concnfc - 1.0) < 1e-10);
        verifyMassAction(s, r, 1e-8);
        // log m(CO2(aq)) = log f + log K(gas) - log K(aq) with neutral gamma 1.
        QVERIFY(std::fabs(std::log10(r.m("CO2(aq)")) - (-3.5 - 7.8136 + 6.3447)) < 1e-8);
        // The fugacity is no dissolved carbon.
        const double C = r.m("HCO3-") + r.m("CO3--") + r.m("CO2(aq)");
        QVERIFY(std::fabs(r.total("C") / C - 1.0) < 1e-12);
    }

    void redoxPairThenChargeBalance()
    {
        // Elements O, H, Fe, Cl: the Fe pair gives two rows, so the charge balance on
        // Cl must replace the row after them, not the Nernst row.
        chem s;
        ironWater(s, true);
        s.condition("Cl")->molal = 0.0; // the balanced element needs no total
        run r(s);
        QVERIFY2(!r.failed, qPrintable(r.engine.listErrorMsgs().join('\n')));
        const std::vector<int> &rows = r.engine.condition_rows();
        QCOMPARE(int(rows.size()), 4);
        QCOMPARE(rows[3], rows[2] + 2);
        QCOMPARE(r.engine.charge_balance_condition(), 3);
        QVERIFY(std::fabs(r.chargeSum()) < 1e-14);
        QVERIFY(std::fabs((r.m("Fe++") + r.m("Fe+++")) / 1e-3 - 1.0) < 1e-10);
        const double eh = eqn_functions::Eh_fromLnQ(13.02, r.lna("Fe++") - r.lna("Fe+++"), -1.0, 25.0);
        QVERIFY(std::fabs(eh - 0.75) < 1e-9);
        QVERIFY(std::fabs(r.result->resultpH - 2.0) < 1e-9);
        QVERIFY(r.m("Cl-") > 0.01); // balances the acid and the iron
        // The pair's aqueous reaction has no row and reports saturation 1.
        for (const auto *x : r.result->soln_aqrxns) {
            if (x->name == "Fe+++")
                QCOMPARE(x->sat, 1.0);
        }
    }

    void imposedEhComesBack_data()
    {
        QTest::addColumn<int>("couple");
        QTest::addColumn<double>("Eh");
        QTest::newRow("Fe couple in electrons") << 0 << 0.62;
        QTest::newRow("Fe couple in electrons, low Eh") << 0 << 0.30;
        QTest::newRow("water couple with water activity") << 1 << 0.80;
        QTest::newRow("Fe couple written with O2(g)") << 2 << 0.77;
        QTest::newRow("Fe couple written with O2(aq)") << 3 << 0.77;
        QTest::newRow("Fe couple written with O2(aq), low Eh") << 3 << 0.45;
    }
    void imposedEhComesBack()
    {
        QFETCH(int, couple);
        QFETCH(double, Eh);
        chem s;
        ironWater(s, false);
        s.water->Ehimposed = Eh;
        s.water->activitywater = acw_dh_bdot;
        one_rxn *reported = s.sd->rxnsAq.back();
        if (couple == 1) {
            // Eh fixes O2(aq) through the water half reaction; Fe is a plain total.
            s.solute("O2(aq)", 0, 3.0, {{"O", 2}}, 31.9988);
            s.sd->rxnsAq.removeLast();
            s.sd->redoxpairs.clear();
            s.sd->solutes.removeOne(s.sd->solutes.at(s.sd->solutes.size() - 3)); // Fe+++
            s.condition("Fe")->compoption = comp_total;
            s.condition("Fe")->solutesEl = {"Fe++"};
            s.condition("Fe")->solutesElStoich = {1.0};
            auto *o2 = s.sd->make<one_elementComp>();
            o2->element = "O2(aq)";
            o2->compoption = comp_redox;
            o2->typeeqn = eqn_nernst_h2o;
            o2->redoxname = "H2O";
            s.water->redox = true;
            s.water->redoxO2g = o2;
            reported = s.sd->rxnH2ORedox;
        } else if (couple == 2) {
            // The EQ3/6 form Fe+++ + 0.5 H2O = Fe++ + H+ + 0.25 O2(g), with the Eh
            // reaction 2 H2O = O2(g) + 4 H+ + 4 e- of log K -83.1049 at 25 degC.
            s.gas("O2(g)", {{"O", 2}}, false);
            one_rxn *fe3 = s.sd->rxnsAq.back();
            fe3->composition->solute = {"Fe+++", "H2O", "Fe++", "H+", "O2(g)"};
            fe3->composition->stoich = {-1.0, -0.5, 1.0, 1.0, 0.25};
            fe3->eqk->coeff = {13.02 - 0.25 * 83.1049};
            fe3->ne = 0.0;
            s.sd->redoxpairs.first()->ne = 0.0;
            auto *t = s.sd->make<one_bdot_properties>();
            t->TC = {0.01, 25.0, 60.0, 100.0, 150.0, 200.0, 250.0, 300.0};
            t->ehLogK = {-91.0448, -83.1049, -74.0534, -65.8641, -57.8929, -51.6848, -46.7256, -42.6828};
            s.sd->bdot = t;
        } else if (couple == 3) {
            // As the importer writes it: Fe+++ + 0.5 H2O = Fe++ + H+ + 0.25 O2(aq), with
            // the loader's electron count 1; O2(aq) fixed by the same Eh through the
            // water half reaction (log K -43.08).
            s.solute("O2(aq)", 0, 3.0, {{"O", 2}}, 31.9988);
            one_rxn *fe3 = s.sd->rxnsAq.back();
            fe3->composition->solute = {"Fe+++", "H2O", "Fe++", "H+", "O2(aq)"};
            fe3->composition->stoich = {-1.0, -0.5, 1.0, 1.0, 0.25};
            fe3->eqk->coeff = {13.02 + 0.25 * 2.0 * -43.08};
            fe3->ne = 1.0;
            s.sd->redoxpairs.first()->ne = 1.0;
            auto *o2 = s.sd->make<one_elementComp>();
            o2->element = "O2(aq)";
            o2->compoption = comp_redox;
            o2->typeeqn = eqn_nernst_h2o;
            o2->redoxname = "H2O";
            s.water->redox = true;
            s.water->redoxO2g = o2;
        }
        run r(s);
        QVERIFY2(!r.failed, qPrintable(r.engine.listErrorMsgs().join('\n')));

        // The reported Eh, by the shared function, gives the imposed one back; an
        // O2(g) couple is reported as written, the function folds it.
        reported->eqk10 = reported->eqk->coeff[0];
        borrowedBatch b(s.sd.get());
        const double eh = eqn_functions().get_Eh_redoxRxnPair(&b.batch, reported, r.result, 25.0);
        QVERIFY2(std::fabs(eh - Eh) < 1e-9, qPrintable(QString::number(eh, 'g', 12)));
        if (couple >= 2) {
            // Its own E0, 13.02 x 59.16 mV = 0.770 V: equal Fe activities at 0.77 V.
            const double E0 = Eh + eqn_functions::kBoltzmann_eV * 298.15 * (r.lna("Fe++") - r.lna("Fe+++"));
            QVERIFY2(std::fabs(E0 - 13.02 * 0.05915934968378567) < 1e-9, qPrintable(QString::number(E0, 'g', 12)));
        }
        if (couple == 3) {
            // The water half reaction gives the same Eh back from O2(aq) and H+.
            s.sd->rxnH2ORedox->eqk10 = -43.08;
            const double water = eqn_functions().get_Eh_redoxRxnPair(&b.batch, s.sd->rxnH2ORedox, r.result, 25.0);
            QVERIFY2(std::fabs(water - Eh) < 1e-9, qPrintable(QString::number(water, 'g', 12)));
        }
    }

    void badDataEndsTheRunWithAnError_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("text");
        QTest::newRow("no water species") << 0 << "H2O is not among the species";
        QTest::newRow("unknown log K form") << 1 << "unknown log K form";
        QTest::newRow("fewer powers than coefficients") << 2 << "fewer powers than log K coefficients";
        QTest::newRow("gas swap without gas condition") << 3 << "has no gas condition";
        QTest::newRow("gas swap on a gas not in use") << 4 << "is not among the species";
        QTest::newRow("ratio pair missing a solute") << 5 << "are not both among the species";
        QTest::newRow("redox mode without water half reaction") << 6 << "has no water half reaction";
        QTest::newRow("fixed pH without H+") << 7 << "fixes H+";
        QTest::newRow("alkalinity and charge balance on one row") << 8 << "on the same condition";
        QTest::newRow("element unknown to the batch") << 9 << "idx of element [ Xx ] not found";
        QTest::newRow("more equations than unknowns") << 10 << "one equation per unknown";
        QTest::newRow("O2(g) couple without Eh reaction") << 11 << "no Eh reaction log K";
        QTest::newRow("O2(aq) couple without water half reaction") << 20 << "no water half reaction log K";
        QTest::newRow("water composition too short") << 12 << "composition entries";
        QTest::newRow("solid swap not in the batch") << 13 << "swap reaction Calcite is not in this set";
        QTest::newRow("zero element total") << 14 << "has no positive target";
        QTest::newRow("fixed H+ of zero") << 15 << "at a molality that is not positive";
        QTest::newRow("stoichiometry shorter than its species") << 16 << "stoichiometry shorter than its species list";
        QTest::newRow("unknown matrix solver") << 17 << "matrix solver type 7 unknown";
        QTest::newRow("total above the upper bound") << 18 << "Na+ is held at the upper molality bound 5";
        QTest::newRow("log K not a number") << 19 << "a Newton step was not a finite number on pass 1";
    }
    void badDataEndsTheRunWithAnError()
    {
        QFETCH(int, fault);
        QFETCH(QString, text);
        chem s;
        if (fault == 11 || fault == 20)
            ironWater(s, false);
        else
            carbonateWater(s, 8.0);
        switch (fault) {
        case 0:
            s.sd->solutes.first()->inuse = false;
            break;
        case 1:
            s.sd->rxnsAq.first()->eqk->type_eqn = 2;
            break;
        case 2:
            s.sd->rxnsAq.first()->eqk->coeff = {1.0, 2.0};
            break;
        case 3:
        case 4: {
            s.gas("CO2(g)", {{"C", 1}, {"O", 2}}, fault == 3);
            s.gasRxn("CO2(g)", {{"CO2(g)", -1}, {"H2O", -1}, {"H+", 1}, {"HCO3-", 1}}, -7.8);
            one_elementComp *c = s.condition("C");
            c->compoption = comp_gas;
            c->gasname = "CO2(g)";
            if (fault == 4) {
                c->gascomp = s.sd->make<one_gasComp>();
                c->gascomp->concnfc = 1e-3;
            }
            break;
        }
        case 5: {
            one_rxn *x = s.aqueous("NaX", {{"Na+", -1}}, 1.0, 1.0);
            s.redox_pair("Na", x, 1.0, {"Na+", "Na(s)"});
            one_elementComp *c = s.condition("Na");
            c->compoption = comp_redox;
            c->redoxname = "NaX";
            c->typeeqn = eqn_solutes_ratio;
            break;
        }
        case 6:
            s.sd->ctrlset->redox = true;
            break;
        case 7:
            s.sd->solutes[1]->inuse = false;
            break;
        case 8:
            s.water->chargebalance = true;
            s.water->chargebalanceSolute = "H+";
            s.water->alkSet = true;
            s.water->alkElem = "H";
            s.water->alkSolutes = {"HCO3-"};
            s.water->alkCoeffs = {1.0};
            break;
        case 9:
            s.solute("XxO", 0, 3.0, {{"Xx", 1}});
            break;
        case 10:
            s.aqueous("Spare", {{"Na+", -1}, {"HCO3-", 1}}, 1.0);
            break;
        case 11: {
            s.gas("O2(g)", {{"O", 2}}, false);
            one_rxn *fe3 = s.sd->rxnsAq.back();
            fe3->composition->solute = {"Fe+++", "H2O", "Fe++", "H+", "O2(g)"};
            fe3->composition->stoich = {-1.0, -0.5, 1.0, 1.0, 0.25};
            break;
        }
        case 12:
            s.water->composition.removeLast();
            break;
        case 13:
            s.condition("Na")->compoption = comp_solid;
            s.condition("Na")->solidname = "Calcite";
            break;
        case 14:
            s.condition("Na")->molal = 0.0;
            break;
        case 15:
            s.water->typeH = units_H::H;
            s.water->Hmolal = 0.0;
            break;
        case 16:
            s.sd->rxnsAq.last()->composition->stoich.removeLast();
            break;
        case 17:
            s.sd->ctrlset->matsolver = 7;
            break;
        case 18:
            s.condition("Na")->molal = 6.0;
            break;
        case 19:
            s.sd->rxnsAq.last()->eqk->coeff = {std::nan("")};
            break;
        case 20: {
            s.sd->ctrlset->redox = false;
            s.sd->rxnH2ORedox = nullptr;
            one_rxn *fe3 = s.sd->rxnsAq.back();
            fe3->composition->solute = {"Fe+++", "H2O", "Fe++", "H+", "O2(aq)"};
            fe3->composition->stoich = {-1.0, -0.5, 1.0, 1.0, 0.25};
            break;
        }
        }
        run r(s);
        QVERIFY(r.failed);
        const QString all = r.engine.listErrorMsgs().join('\n');
        QVERIFY2(all.contains(text), qPrintable(all));
        // A failed run is still a complete result.
        QVERIFY(!r.result->converged);
        QCOMPARE(r.result->soln_aq.size(), r.engine.model()->nspecies - r.engine.model()->ngases);
    }

    void solutesRatioFixesThePair()
    {
        chem s;
        ironWater(s, false);
        one_elementComp *fe = s.condition("Fe");
        fe->typeeqn = eqn_solutes_ratio;
        fe->solratio = 0.25;
        run r(s);
        QVERIFY2(!r.failed, qPrintable(r.engine.listErrorMsgs().join('\n')));
        QVERIFY(std::fabs(r.m("Fe+++") / r.m("Fe++") - 0.25) < 1e-12);
        QVERIFY(std::fabs((r.m("Fe++") + r.m("Fe+++")) / 1e-3 - 1.0) < 1e-10);
    }

    void speciesInUseAreNumberedInOrder()
    {
        chem s;
        carbonateWater(s, 8.0);
        // A solute before H2O and a gas out of use: positions stay consecutive.
        s.sd->solutes.prepend(s.sd->adopt(spareSolute()));
        s.gas("O2(g)", {{"O", 2}}, false);
        s.gas("CO2(g)", {{"C", 1}, {"O", 2}});
        s.gasRxn("CO2(g)", {{"CO2(g)", -1}, {"H2O", -1}, {"H+", 1}, {"HCO3-", 1}}, -7.8136);
        run r(s);
        QVERIFY(!r.failed);
        const sim_model *m = r.engine.model();
        QCOMPARE(r.engine.control()->idxH2O, 0);
        QCOMPARE(r.engine.control()->idxH, 1);
        QCOMPARE(m->solutes[0].index, 1);
        QCOMPARE(m->ngases, 1);
        QCOMPARE(m->solutes.back().name, std::string("CO2(g)"));
        QCOMPARE(m->solutes.back().index, int(s.sd->solutes.size()));
        // Every row of the full system is scaled to largest entry 1.
        QCOMPARE(r.engine.sim0D_spcn_jacobianMatrix(r.engine.activity_block()), 0);
        const pt0D_numeric_mat *mat = r.engine.numeric_mat();
        for (int i = 0; i < mat->n; ++i) {
            double g = 0.0;
            for (int j = 0; j < mat->n; ++j)
                g = std::max(g, std::fabs(mat->jac[std::size_t(i)][j]));
            QVERIFY(std::fabs(g - 1.0) < 1e-12);
        }
    }

    void singularSystemFailsOnFirstPass_data()
    {
        QTest::addColumn<int>("solver");
        QTest::newRow("sparse LU") << 0;
        QTest::newRow("dense pivoting") << 1;
    }
    void singularSystemFailsOnFirstPass()
    {
        QFETCH(int, solver);
        // The O condition on H+ and the fixed pH give two rows in H+ alone.
        chem s;
        s.water_core();
        s.sd->ctrlset->matsolver = solver;
        one_elementComp *o = s.condition("O");
        o->element = "Ox";
        o->solute = "H+";
        o->molal = 1e-7;
        s.fix_pH(7.0);
        run r(s);
        QVERIFY(r.failed);
        QCOMPARE(r.engine.listErrorMsgs(), QList<QString>{"#### error : matrix solver error type 1"});
        QCOMPARE(r.result->loops, 1);
        QCOMPARE(r.result->cvgerror, 0.0);
        QCOMPARE(r.m("OH-"), 1e-6);
        QCOMPARE(r.m("H2O"), 1.0);
    }

    void chargeCheckSumsEachElement()
    {
        chem s;
        ironWater(s, true);
        one_chargeBalance_setup cb;
        one_chargeBalance_element fe;
        fe.element = "Fe";
        fe.solutes = {{0, "Fe++", 1.0, 2.0}, {1, "Fe+++", 1.0, 3.0}, {2, "Absent", 1.0, 1.0}};
        one_chargeBalance_element o;
        o.element = "O";
        o.solutes = {{0, "OH-", 1.0, -1.0}};
        cb.elements = {fe, o};
        sim0D engine;
        QVERIFY(!engine.driver(s.sd.get(), &cb, s.water));
        const one_water_result *r = s.sd->attach_result(s.water, engine.results());
        double expected = 0.0;
        for (const auto *x : r->soln_aq) {
            if (x->solute == "Fe++")
                expected += 2.0 * x->gamma * x->cmolal;
            if (x->solute == "Fe+++")
                expected += 3.0 * x->gamma * x->cmolal;
        }
        // The sums use the molalities after the last step with that pass's gammas.
        QVERIFY(std::fabs(cb.elements[0].chargesum / expected - 1.0) < 1e-6);
        QVERIFY(std::fabs(cb.elements[0].chargesumprev / expected - 1.0) < 1e-3);
        QCOMPARE(cb.elements[1].chargesum, 0.0);
    }

    void missingInputsFailWithoutACrash()
    {
        sim0D engine;
        QVERIFY(engine.driver(nullptr, nullptr, nullptr));
        QCOMPARE(engine.listErrorMsgs().size(), 1);
        sim_data owner;
        auto *water = owner.make<one_water>();
        const one_water_result *r = owner.attach_result(water, engine.results());
        QVERIFY(!r->converged);
        QVERIFY(r->soln_aq.isEmpty());
    }

    // The passes go on while their count is at most csolvitmax: one more than the limit,
    // and always one.
    void passLimitIsHonouredExactly_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("passes");
        QTest::newRow("below zero, one made") << -1 << 1;
        QTest::newRow("none asked, one made") << 0 << 1;
        QTest::newRow("one") << 1 << 2;
        QTest::newRow("two") << 2 << 3;
    }
    void passLimitIsHonouredExactly()
    {
        QFETCH(int, limit);
        QFETCH(int, passes);
        chem s;
        carbonateWater(s, 8.0);
        s.sd->ctrlset->csolvitmax = limit;
        s.sd->ctrlset->csolvcvg = 0.0; // never met
        run r(s);
        QVERIFY(r.failed);
        QCOMPARE(r.result->loops, passes);
        QCOMPARE(r.engine.listErrorMsgs(),
                 QList<QString>{QString("#### error : no convergence in %1 passes (sum of the last steps %2)")
                                    .arg(passes)
                                    .arg(r.result->cvgerror, 0, 'g', 3)});
    }

    // A step that is not a number freezes its species and the run can no longer converge;
    // it still makes every pass, and its message names the first such pass.
    void nonFiniteStepMakesEveryPass()
    {
        chem s;
        carbonateWater(s, 8.0);
        s.sd->rxnsAq.last()->eqk->coeff = {std::nan("")};
        s.sd->ctrlset->csolvitmax = 4;
        run r(s);
        QVERIFY(r.failed);
        QVERIFY(!r.result->converged);
        QCOMPARE(r.result->loops, 5);
        QCOMPARE(r.engine.listErrorMsgs(),
                 QList<QString>{QStringLiteral("#### error : a Newton step was not a finite number on pass 1")});
    }

    void shortStepsKeepTheMassActionRows()
    {
        // With a tiny step bound the basis hardly moves, yet every pass leaves the
        // secondary species on their mass action at that pass's coefficients.
        chem s;
        carbonateWater(s, 8.0);
        s.sd->ctrlset->csolvcvg = 0.0;
        s.sd->ctrlset->csdxbound = 1e-9;
        s.sd->ctrlset->csdxreset = 1e-9;
        s.sd->ctrlset->csolvitmax = 2;
        run r(s);
        QVERIFY(r.failed);
        const sim_reduced_step &red = r.engine.reduction();
        for (int b : red.basis())
            QVERIFY(std::fabs(r.engine.model()->dx[std::size_t(b)]) <= 1e-9 * (1 + 1e-12));
        verifyMassAction(s, r, 1e-10);

        s.sd->ctrlset->csolvcvg = 1e-6;
        s.sd->ctrlset->csdxbound = 5.0;
        s.sd->ctrlset->csdxreset = 2.0;
        s.sd->ctrlset->csolvitmax = 301;
        run all(s);
        QVERIFY(!all.failed);
        QVERIFY(all.result->cvgerror < 1e-6);
    }
};

TOVU_TEST_CORE_MAIN(TestSpeciation)
#include "test_speciation.moc"
