/*
 * Checks three quantities computed for an aqueous solution, namely alkalinity, dissolved solids
 * and the Eh of a redox reaction, against known numbers. Each test builds an sbatch, fills its
 * sim_data through fillBatch or addEhReaction where names, weights or oxygen reactions are needed,
 * and passes a result from makeResult to the function under test. The alkalinity equation belongs
 * to the water: setup_alkalinityEqn stores names and weights there, and total_carbAlkalinity
 * combines them with a result's molalities. The Eh tests end with a round trip between lnQ_fromEh
 * and the reported Eh.
 */
#include "tovu_test.h"

#include "foundation/data_struct.h"
#include "foundation/eqn_functions.h"
#include "foundation/properties_water.h"
#include "foundation/sbatch.h"
#include "foundation/sim_data.h"
#include "foundation/water_struct.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// A batch with the given solutes (name, molecular weight) and, optionally, carbon.
void fillBatch(sbatch &batch, const QList<std::pair<QString, double>> &solutes, bool carbon = true)
{
    // No database is loaded here, so the names and the carbon element that the functions look up
    // have to be set by hand.
    sim_data *sd = batch.sdata;
    sd->nameH2O = "H2O";
    sd->nameO = "O";
    // Alkalinity setup reports failure when the batch has no carbon element; the flag exists for
    // that case.
    if (carbon) {
        one_element *c = sd->make<one_element>();
        c->symbol = "C";
        c->molwt = 12.011;
        sd->elements.append(c);
    }
    for (const auto &[name, mw] : solutes) {
        one_solute *s = sd->make<one_solute>();
        s->name = name;
        s->molwt = mw;
        sd->solutes.append(s);
    }
}

// A result whose aqueous solutes have the given names, molalities and activity coefficients.
one_water_result *makeResult(sim_data *sd, const QStringList &names, const QList<double> &molal,
                             const QList<double> &gamma = {})
{
    one_water_result *r = sd->make<one_water_result>();
    // names and molal run in parallel, so molal needs at least as many entries as names. A missing
    // gamma entry becomes 1, which makes the activity equal to the molality.
    for (qsizetype i = 0; i < names.size(); ++i) {
        one_waterResult_solute *s = sd->make<one_waterResult_solute>();
        s->solute = names[i];
        s->cmolal = molal[i];
        s->gamma = gamma.value(i, 1.0);
        r->soln_aq.append(s);
    }
    return r;
}

// The data set's O2 gas, H2O, H+ and O2(aq) names, its Eh reaction 2 H2O = O2(g) + 4 H+ +
// 4 e- and its water half reaction H2O = 0.5 O2(aq) + 2 H+ + 2 e- (log K -43.08 at 25 C).
void addEhReaction(sim_data *sd)
{
    sd->nameO = "O";
    sd->nameH2O = "H2O";
    sd->nameHplus = "H+";
    sd->nameO2aq = "O2(aq)";
    sd->rxnH2ORedox = sd->make<one_rxn>();
    sd->rxnH2ORedox->name = "H2O";
    sd->rxnH2ORedox->eqk = sd->make<one_rxn_eqk>();
    sd->rxnH2ORedox->eqk->type_eqn = eqkLog10_vantHoff;
    // lnK25 is a natural logarithm, so the decimal log K is multiplied by ln 10, giving about
    // -99.2. The enthalpy has no effect at 25 C, the temperature of the rows that use this
    // reaction.
    sd->rxnH2ORedox->eqk->lnK25 = -43.08 * 2.302585092994046;
    sd->rxnH2ORedox->eqk->dH = 67.395;
    // The composition, two O and nothing else, is what marks this gas as oxygen; see
    // oxygenGasRecognised.
    one_gas *g = sd->make<one_gas>();
    g->name = "O2(g)";
    g->composition = sd->make<one_comp_elements>();
    g->composition->element = {"O"};
    g->composition->stoich = {2.0};
    sd->gases.append(g);
    sd->bdot = sd->make<one_bdot_properties>();
    // TC and ehLogK are parallel: the second entries pair 25 C with -83.1049, the value that the
    // O2(g) rows of Eh_data are worked out with.
    sd->bdot->TC = {0.01, 25.0, 60.0, 100.0, 150.0, 200.0, 250.0, 300.0};
    sd->bdot->ehLogK = {-91.0448, -83.1049, -74.0534, -65.8641, -57.8929, -51.6848, -46.7256, -42.6828};
}

} // namespace

// Alkalinity equation and total, total dissolved solids, and Eh of a half reaction.
class TestPropertiesWater : public QObject
{
    Q_OBJECT
private slots:
    void alkalinityEqn_data()
    {
        // batchSolutes is what the batch holds; solutes and coeffs are the equation expected
        // afterwards. failed is the expected return value, true for failure, and missing is the
        // component the log must name.
        QTest::addColumn<QStringList>("batchSolutes");
        QTest::addColumn<bool>("carbon");
        QTest::addColumn<QStringList>("solutes");
        QTest::addColumn<QList<double>>("coeffs");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QString>("missing");

        // The weights are charge equivalents: 1 for HCO3- and OH-, 2 for carbonate, -1 for H+. The
        // terms come out in this order although the batch lists H+ first, and CO3-- is taken ahead
        // of CO32- when both are present.
        QTest::newRow("all components") << QStringList{"H+", "OH-", "CO3--", "CO32-", "HCO3-"} << true
                                        << QStringList{"HCO3-", "CO3--", "OH-", "H+"}
                                        << QList<double>{1, 2, 1, -1} << false << QString();
        QTest::newRow("carbonate spelled CO32-, names as in the batch")
            << QStringList{"hco3-", "CO32-", "oh-", "H+"} << true << QStringList{"hco3-", "CO32-", "oh-", "H+"}
            << QList<double>{1, 2, 1, -1} << false << QString();
        // A missing component does not empty the equation: the three terms found are stored and
        // the call still returns true.
        QTest::newRow("no hydroxide") << QStringList{"HCO3-", "CO3--", "H+"} << true
                                      << QStringList{"HCO3-", "CO3--", "H+"} << QList<double>{1, 2, -1} << true
                                      << QString("OH-");
        QTest::newRow("no carbonate, last spelling named")
            << QStringList{"HCO3-", "OH-", "H+"} << true << QStringList{"HCO3-", "OH-", "H+"}
            << QList<double>{1, 1, -1} << true << QString("CO32-");
        // With no carbon element the call returns true but leaves the water as it was, so the
        // equation set up beforehand survives.
        QTest::newRow("no carbon keeps the earlier equation")
            << QStringList{"HCO3-", "CO3--", "OH-", "H+"} << false << QStringList{"earlier"} << QList<double>{7}
            << true << QString();
    }
    void alkalinityEqn()
    {
        QFETCH(QStringList, batchSolutes);
        QFETCH(bool, carbon);
        QFETCH(QStringList, solutes);
        QFETCH(QList<double>, coeffs);
        QFETCH(bool, failed);
        QFETCH(QString, missing);

        sbatch batch;
        QList<std::pair<QString, double>> list;
        for (const QString &s : batchSolutes)
            list.append({s, 1.0});
        fillBatch(batch, list, carbon);

        one_water *water = batch.sdata->make<one_water>();
        // A recognisable old equation lets the test tell a replaced equation from an untouched
        // one.
        water->alkSolutes = {"earlier"};
        water->alkCoeffs = {7};

        // ignoreMessage also fails the test if the message never arrives, so these lines check the
        // log as well. The name is escaped because a species name may hold characters that mean
        // something in a pattern.
        if (!missing.isEmpty()) {
            QTest::ignoreMessage(QtDebugMsg, "##  error constructing alkalinity equation");
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^ +\"alkalinity expression component \\[ "
                                                                + QRegularExpression::escape(missing)
                                                                + " \\] not found in database\"$"));
        }
        QCOMPARE(properties_water().setup_alkalinityEqn(&batch, *water), failed);
        QCOMPARE(QStringList(water->alkSolutes), solutes);
        QCOMPARE(water->alkCoeffs, coeffs);
    }

    void carbAlkalinity_data()
    {
        QTest::addColumn<QStringList>("alkSolutes");
        QTest::addColumn<QList<double>>("alkCoeffs");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<double>>("molal");
        QTest::addColumn<double>("expected");
        QTest::addColumn<QString>("notFound");

        const QStringList eqn{"HCO3-", "CO3--", "OH-", "H+"};
        const QList<double> w{1, 2, 1, -1};
        QTest::newRow("no equation") << QStringList{} << QList<double>{} << QStringList{"HCO3-"}
                                     << QList<double>{0.002} << 0.0 << QString();
        // The result lists its species in another order than the equation, so terms must be
        // matched by name and not by position. CO3-- at 1e-4 counts as 2e-4 and H+ is subtracted,
        // for a total of 2.20099e-3.
        QTest::newRow("all four terms")
            << eqn << w << QStringList{"H+", "HCO3-", "CO3--", "OH-"} << QList<double>{1e-8, 2e-3, 1e-4, 1e-6}
            << 2e-3 + 2e-4 + 1e-6 - 1e-8 << QString();
        // Unlike setup_alkalinityEqn, which accepts hco3- for its bicarbonate term, this lookup
        // respects case; a term not found adds nothing and is logged.
        QTest::newRow("names compared with case")
            << QStringList{"HCO3-"} << QList<double>{1} << QStringList{"hco3-"} << QList<double>{0.002} << 0.0
            << QString("HCO3-");
    }
    void carbAlkalinity()
    {
        QFETCH(QStringList, alkSolutes);
        QFETCH(QList<double>, alkCoeffs);
        QFETCH(QStringList, names);
        QFETCH(QList<double>, molal);
        QFETCH(double, expected);
        QFETCH(QString, notFound);

        sbatch batch;
        one_water *water = batch.sdata->make<one_water>();
        water->alkSolutes = alkSolutes;
        water->alkCoeffs = alkCoeffs;
        one_water_result *result = makeResult(batch.sdata, names, molal);

        if (!notFound.isEmpty())
            QTest::ignoreMessage(QtDebugMsg,
                                 qPrintable("PW: alkalinity equation, did not find  \"" + notFound + "\" ."));
        // QCOMPARE on doubles uses a relative tolerance, which shrinks to nothing around an
        // expected 0. Adding 1 to both sides turns it into an absolute bound of about 1e-12, still
        // far below the smallest term, 1e-8.
        QCOMPARE(properties_water().total_carbAlkalinity(water, result) + 1.0, expected + 1.0);
    }

    void totalDissolvedSolid_data()
    {
        // Expected values are kg of solutes per kg of water: molality times molecular weight over
        // 1000, summed over the species.
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<double>>("molal");
        QTest::addColumn<double>("expected");
        QTest::addColumn<QString>("notFound");

        // 2 mmol/kg of HCO3- weighs 122 mg, not the 24 mg of its carbon.
        QTest::newRow("bicarbonate counts its oxygen")
            << QStringList{"HCO3-"} << QList<double>{0.002} << 0.0001220336 << QString();
        QTest::newRow("species of molecular weight 50") << QStringList{"Xy"} << QList<double>{0.002} << 0.0001
                                                        << QString();
        // Major ions of sea water, about 35 g per kg of solution.
        QTest::newRow("sea water, water left out")
            << QStringList{"H2O", "O", "Na+", "Mg++", "Ca++", "K+", "Cl-", "SO4--", "HCO3-"}
            << QList<double>{55.508, 1.0, 0.4860, 0.0547, 0.0107, 0.0106, 0.5657, 0.0293, 0.0021}
            << 0.03634431986000001 << QString();
        // Zz has a molality of 0.5 but no weight in the batch, so it is logged and left out while
        // Na+ still counts.
        QTest::newRow("species missing from the batch")
            << QStringList{"Na+", "Zz"} << QList<double>{0.1, 0.5} << 0.1 * 22.98977 / 1000 << QString("Zz");
        QTest::newRow("no species") << QStringList{} << QList<double>{} << 0.0 << QString();
    }
    void totalDissolvedSolid()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<double>, molal);
        QFETCH(double, expected);
        QFETCH(QString, notFound);

        sbatch batch;
        // Water is spelled h2o here and H2O in the result, so the sea-water row also covers a
        // difference in case. If it were counted, 55.508 mol at 18.0153 would add about 1.0 and
        // swamp the 0.036 of the ions.
        fillBatch(batch, {{"h2o", 18.0153}, {"Na+", 22.98977}, {"Mg++", 24.305}, {"Ca++", 40.078},
                          {"K+", 39.0983}, {"Cl-", 35.453}, {"SO4--", 96.0626}, {"HCO3-", 61.0168},
                          {"Xy", 50.0}});
        one_water_result *result = makeResult(batch.sdata, names, molal);

        if (!notFound.isEmpty())
            QTest::ignoreMessage(QtDebugMsg, qPrintable("PW: tds calculation, solute \"" + notFound + "\" not found"));
        const double tds = properties_water().total_dissolvedSolid(&batch, result);
        QVERIFY2(qAbs(tds - expected) <= 1e-14 * qMax(1.0, expected), qPrintable(QString::number(tds, 'g', 17)));
    }

    void Eh_data()
    {
        // With Q the product of the activities raised to their stoichiometric coefficients, the
        // expected Eh is (kT / ne)(ln Q - ln10 eqk10), kT being in volts. ne counts electrons on
        // the product side.
        QTest::addColumn<double>("eqk10");
        QTest::addColumn<double>("ne");
        QTest::addColumn<double>("T");
        QTest::addColumn<QStringList>("rxnSolutes");
        QTest::addColumn<QList<double>>("stoich");
        QTest::addColumn<QList<double>>("molal");
        QTest::addColumn<QList<double>>("gamma");
        QTest::addColumn<double>("expected");

        const QStringList pair{"Fe+++", "Fe++"};
        // Both activities are 1, so ln Q is 0 and Eh is -0.05916 x log K.
        QTest::newRow("unit activities, log K 1, 25 C")
            << 1.0 << 1.0 << 25.0 << pair << QList<double>{-1, 1} << QList<double>{1, 1} << QList<double>{1, 1}
            << -0.05915934968378567;
        QTest::newRow("no solutes, log K 10") << 10.0 << 1.0 << 25.0 << QStringList{} << QList<double>{}
                                              << QList<double>{} << QList<double>{} << -0.5915934968378567;
        // Fe+++/Fe++ activities 1e-3 / 1e-2 with gamma 0.5.
        QTest::newRow("activities of the result")
            << -13.0 << 1.0 << 25.0 << pair << QList<double>{-1, 1} << QList<double>{2e-3, 0.02}
            << QList<double>{0.5, 0.5} << 0.8282308955729994;
        // Log Q is 2 x (-4) - log(8e-4) = -4.903; minus the log K of 5 that is -9.903, and times
        // 0.07404 V at 373.15 K over 2 electrons it gives -0.3666 V.
        QTest::newRow("two electrons at 100 C")
            << 5.0 << 2.0 << 100.0 << QStringList{"A", "B"} << QList<double>{2, -1} << QList<double>{1e-4, 1e-3}
            << QList<double>{1.0, 0.8} << -0.36661713002928464;
        // Couples written with O2(g) take away c times the Eh reaction of the fixture
        // (log K -83.1049 at 25 C); the O2(g) entry of the result and the stored ne
        // (given a wrong 1 here) play no part.
        // Fe+++ + 0.5 H2O = Fe++ + H+ + 0.25 O2(g) is Fe+++ + e- = Fe++ of log K 13.02:
        // equal Fe activities give its E0, 13.02 x 59.16 mV.
        QTest::newRow("Fe couple written with O2(g), equal activities")
            << 13.02 + 0.25 * -83.1049 << 1.0 << 25.0 << QStringList{"Fe+++", "H2O", "Fe++", "H+", "O2(g)"}
            << QList<double>{-1, -0.5, 1, 1, 0.25} << QList<double>{1e-3, 1, 1e-3, 1e-2, 1e-3}
            << QList<double>{0.4, 0.98, 0.4, 0.9, 1} << 13.02 * 0.05915934968378567;
        // NO3- + H+ + H2O = NH3(aq) + 2 O2(g), log K -62.1, is NO3- + 9 H+ + 8 e- =
        // NH3(aq) + 3 H2O of log K 104.1098; a_w 0.98 and pH 7.05 enter its Q:
        // Eh = (kT/8)(ln10 104.1098 - ln a(NH3) - 3 ln a_w + 9 ln a(H+) + ln a(NO3-)).
        // The importer writes that couple with O2(aq): it takes away twice the water
        // half reaction (log K -43.08 at 25 C), and again gives its E0.
        QTest::newRow("Fe couple written with O2(aq), equal activities")
            << 13.02 + 0.25 * 2 * -43.08 << 1.0 << 25.0 << QStringList{"Fe+++", "H2O", "Fe++", "H+", "O2(aq)"}
            << QList<double>{-1, -0.5, 1, 1, 0.25} << QList<double>{1e-3, 1, 1e-3, 1e-2, 1e-3}
            << QList<double>{0.4, 0.98, 0.4, 0.9, 1} << 13.02 * 0.05915934968378567;
        // The water half reaction is the carrier itself: its O2(aq) stays in its Q.
        QTest::newRow("water half reaction, O2(aq) 2.5e-4 at pH 7")
            << -43.08 << 2.0 << 25.0 << QStringList{"H2O", "O2(aq)", "H+"} << QList<double>{-1, 0.5, 2}
            << QList<double>{1, 2.5e-4, 1e-7} << QList<double>{0.98, 1, 1} << 0.8071625925781106;
        // Twice the Eh reaction is taken away: log K becomes -62.1 + 2 x 83.1049 = 104.1098, H+
        // goes from -1 to -9, H2O from -1 to +3, and 8 electrons end up on the left. Log Q is then
        // about 61.48, so Eh = 0.05916 x (104.11 - 61.48) / 8 = 0.3152 V.
        QTest::newRow("nitrate couple written with O2(g), water activity 0.98")
            << -62.1 << 1.0 << 25.0 << QStringList{"NO3-", "H+", "H2O", "NH3(aq)", "O2(g)"}
            << QList<double>{-1, -1, -1, 1, 2} << QList<double>{1e-4, 1e-7, 1, 1e-6, 1e-3}
            << QList<double>{0.8, 0.9, 0.98, 1, 1} << 0.31522611601958717;
    }
    void Eh()
    {
        QFETCH(double, eqk10);
        QFETCH(double, ne);
        QFETCH(double, T);
        QFETCH(QStringList, rxnSolutes);
        QFETCH(QList<double>, stoich);
        QFETCH(QList<double>, molal);
        QFETCH(QList<double>, gamma);
        QFETCH(double, expected);

        sbatch batch;
        addEhReaction(batch.sdata);
        one_rxn *rxn = batch.sdata->make<one_rxn>();
        rxn->name = "half";
        rxn->ne = ne;
        rxn->eqk10 = eqk10;
        rxn->composition = batch.sdata->make<one_comp_solutes>();
        rxn->composition->solute = rxnSolutes;
        rxn->composition->stoich = stoich;
        one_water_result *result = makeResult(batch.sdata, rxnSolutes, molal, gamma);

        const double eh = eqn_functions().get_Eh_redoxRxnPair(&batch, rxn, result, T);
        QVERIFY2(qAbs(eh - expected) <= 1e-13, qPrintable(QString::number(eh, 'g', 17)));
        // Only the first row has log K 1. There -0.0591593 V times 1e5 rounds to -5916, and
        // dividing by 100 leaves -59.16 mV.
        if (eqk10 == 1.0)
            QCOMPARE(std::round(eh * 1e5) / 100, -59.16); // mV per unit of log K
    }

    // A solute of the reaction absent from the result counts with activity 1.
    void EhSkipsMissingSolute()
    {
        sbatch batch;
        one_rxn *rxn = batch.sdata->make<one_rxn>();
        rxn->name = "half";
        rxn->ne = 1;
        rxn->eqk10 = 2.0;
        rxn->composition = batch.sdata->make<one_comp_solutes>();
        rxn->composition->solute = {"Fe+++", "Fe++"};
        rxn->composition->stoich = {-1, 1};
        // The result holds only Fe+++, at 1e-3 with gamma 1. Its coefficient of -1 gives ln Q =
        // 6.908, or log Q = 3, and Fe++ adds ln 1 = 0; with log K 2 the Eh is about +0.0592 V.
        one_water_result *result = makeResult(batch.sdata, {"Fe+++"}, {1e-3});

        QTest::ignoreMessage(QtDebugMsg, "EF: #### solute \"Fe++\" for redox reaction \"half\" not found");
        const double eh = eqn_functions().get_Eh_redoxRxnPair(&batch, rxn, result, 25.0);
        QVERIFY(qAbs(eh - eqn_functions::Eh_fromLnQ(2.0, -std::log(1e-3), 1.0, 25.0)) < 1e-15);
    }

    // Without the Eh reaction an O2(g) couple has no Eh: NaN, not the shifted value.
    void EhOfO2gCoupleNeedsTheEhReaction()
    {
        sbatch batch;
        addEhReaction(batch.sdata);
        // Only the log K table is emptied. The O2(g) gas, the names and the water half reaction
        // stay, so the NaN can be put down to the missing table.
        batch.sdata->bdot->ehLogK.clear();
        one_rxn *rxn = batch.sdata->make<one_rxn>();
        rxn->name = "Fe+++";
        rxn->eqk10 = -7.756;
        rxn->composition = batch.sdata->make<one_comp_solutes>();
        rxn->composition->solute = {"Fe+++", "H2O", "Fe++", "H+", "O2(g)"};
        rxn->composition->stoich = {-1, -0.5, 1, 1, 0.25};
        one_water_result *result = makeResult(batch.sdata, rxn->composition->solute, {1e-3, 1, 1e-3, 1e-2, 1});

        QTest::ignoreMessage(QtDebugMsg, "EF: #### redox reaction \"Fe+++\" is written with O2(g), and the batch "
                                         "has no Eh reaction log K");
        QVERIFY(std::isnan(eqn_functions().get_Eh_redoxRxnPair(&batch, rxn, result, 25.0)));
    }

    // Without the water half reaction an O2(aq) couple has no Eh either.
    void EhOfO2aqCoupleNeedsTheWaterHalfReaction()
    {
        sbatch batch;
        addEhReaction(batch.sdata);
        // The Eh reaction table stays in place, which shows that it does not stand in for the
        // water half reaction when the couple uses O2(aq).
        batch.sdata->rxnH2ORedox = nullptr;
        one_rxn *rxn = batch.sdata->make<one_rxn>();
        rxn->name = "Fe+++";
        rxn->eqk10 = -8.49;
        rxn->composition = batch.sdata->make<one_comp_solutes>();
        rxn->composition->solute = {"Fe+++", "H2O", "Fe++", "H+", "O2(aq)"};
        rxn->composition->stoich = {-1, -0.5, 1, 1, 0.25};
        one_water_result *result = makeResult(batch.sdata, rxn->composition->solute, {1e-3, 1, 1e-3, 1e-2, 1e-8});

        QTest::ignoreMessage(QtDebugMsg, "EF: #### redox reaction \"Fe+++\" is written with \"O2(aq)\" and the batch "
                                         "has no water half reaction");
        QVERIFY(std::isnan(eqn_functions().get_Eh_redoxRxnPair(&batch, rxn, result, 25.0)));
    }

    // The engine imposes an Eh through lnQ_fromEh; the reported Eh must be the one imposed.
    void oxygenGasRecognised_data()
    {
        QTest::addColumn<QStringList>("elements");
        QTest::addColumn<QList<double>>("stoich");
        QTest::addColumn<bool>("oxygen");
        QTest::newRow("O2") << QStringList{"O"} << QList<double>{2} << true;
        // As the loader gives it: the gas's row and the one of the basis species O2(g).
        QTest::newRow("O2 listed twice") << QStringList{"O", "O"} << QList<double>{2, 2} << true;
        // Oxygen with a coefficient of 2 is not enough: a second element rules the gas out, and so
        // does a coefficient of 3 in the next row.
        QTest::newRow("CO2") << QStringList{"C", "O"} << QList<double>{1, 2} << false;
        QTest::newRow("O3") << QStringList{"O"} << QList<double>{3} << false;
        QTest::newRow("no rows") << QStringList{} << QList<double>{} << false;
    }
    void oxygenGasRecognised()
    {
        QFETCH(QStringList, elements);
        QFETCH(QList<double>, stoich);
        QFETCH(bool, oxygen);
        sbatch batch;
        sim_data *sd = batch.sdata;
        sd->nameO = "O";
        auto *g = new one_gas;
        g->name = "O2(g)";
        g->composition = new one_comp_elements;
        g->composition->element = elements;
        g->composition->stoich = stoich;
        g->composition->count = int(elements.size());
        sd->gases.append(sd->adopt(g));
        QCOMPARE(eqn_functions::is_O2_gas(sd, "O2(g)"), oxygen);
        QVERIFY(!eqn_functions::is_O2_gas(sd, "CO2(g)"));
    }

    void imposedEhIsReportedBack_data()
    {
        QTest::addColumn<double>("Eh");
        QTest::addColumn<double>("eqk10");
        QTest::addColumn<double>("ne");
        QTest::addColumn<double>("T");
        QTest::newRow("oxidising, 25 C") << 0.45 << 13.0 << 1.0 << 25.0;
        QTest::newRow("reducing, 4 electrons, 80 C") << -0.3 << -86.0 << 4.0 << 80.0;
        // An Eh of 0 means ln Q = ln10 x log K, here 5.756 for 2.5, whatever ne and T are.
        QTest::newRow("zero Eh") << 0.0 << 2.5 << 2.0 << 10.0;
    }
    void imposedEhIsReportedBack()
    {
        QFETCH(double, Eh);
        QFETCH(double, eqk10);
        QFETCH(double, ne);
        QFETCH(double, T);

        // A one-solute half reaction whose activity meets the imposed Eh.
        const double lnQ = eqn_functions::lnQ_fromEh(eqk10, Eh, ne, T);
        sbatch batch;
        one_rxn *rxn = batch.sdata->make<one_rxn>();
        rxn->ne = ne;
        rxn->eqk10 = eqk10;
        rxn->composition = batch.sdata->make<one_comp_solutes>();
        rxn->composition->solute = {"X"};
        rxn->composition->stoich = {2.0};
        // With a coefficient of 2 the reaction has ln Q = 2 ln a, so the activity has to be exp(ln
        // Q / 2). gamma defaults to 1, so the molality can be given that value directly.
        one_water_result *result = makeResult(batch.sdata, {"X"}, {std::exp(lnQ / 2.0)});

        // The first check goes through exp and log and allows 1e-12; the second applies the two
        // static formulas back to back and is held to 1e-14.
        QVERIFY(qAbs(eqn_functions().get_Eh_redoxRxnPair(&batch, rxn, result, T) - Eh) < 1e-12);
        QVERIFY(qAbs(eqn_functions::Eh_fromLnQ(eqk10, lnQ, ne, T) - Eh) < 1e-14);
    }
};

TOVU_TEST_CORE_MAIN(TestPropertiesWater)
#include "test_properties_water.moc"
