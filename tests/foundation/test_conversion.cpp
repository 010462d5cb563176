/*
 * Checks the conversion class against worked numbers. The first test runs one set of species
 * through the six direct conversions and three round trips; its expected values follow from a mass
 * balance on 1 kg of water, where the dissolved mass S is the sum of molal times molwt and the
 * solution weighs 1000 + S grams. The other tests cover the water fraction behind ppm, the
 * preparation of a cvt_concn from a water and a batch, and the molarities written into a water
 * result. The last two build their batch and water in code.
 */
#include "tovu_test.h"

#include "foundation/conversion.h"
#include "foundation/sbatch.h"
#include "foundation/sim_data.h"
#include "foundation/water_struct.h"

#include <cmath>
#include <memory>

namespace {

// The tolerance scales with the larger magnitude, so one rel serves both 0.01 molal and 28335 ppm.
// Two zeros pass as 0 <= 0, and NaN fails. Two equal infinities fail as well, because their
// difference is NaN, so infinite results need std::isinf.
bool closeRel(double a, double b, double rel)
{
    return qAbs(a - b) <= rel * qMax(qAbs(a), qAbs(b));
}

QString listText(const QList<double> &v)
{
    // 17 significant digits identify a double exactly; the default of 6 would hide a miss near the
    // 1e-12 tolerance in the failure text.
    QStringList parts;
    for (double d : v)
        parts << QString::number(d, 'g', 17);
    return parts.join(", ");
}

} // namespace

// Unit conversions between molal, Molar and ppm over whole sets of species.
class TestConversion : public QObject
{
    Q_OBJECT
private slots:
    // Each row is one set given in all three units; every conversion must take any
    // unit to the other two, and back.
    void conversions_data()
    {
        QTest::addColumn<double>("density");
        QTest::addColumn<QList<double>>("molwt");
        QTest::addColumn<QList<double>>("molal");
        QTest::addColumn<QList<double>>("Molar");
        QTest::addColumn<QList<double>>("ppm");

        // S = 0.01 * 100 = 1 g, so Molar = 0.01 * 1000 * 1.0 / 1001 = 0.00999001 and ppm = 1 * 1e6
        // / 1001 = 999.001. The ppm is mg per kg of solution, so density does not enter it.
        QTest::newRow("0.01 molal, MW 100, density 1")
            << 1.0 << QList<double>{100} << QList<double>{0.01} << QList<double>{0.00999000999000999}
            << QList<double>{999.000999000999};
        // S = 29.22 + 2.0018 = 31.2218 g covers both species, so both molalities are scaled to
        // Molar by the same factor, 1020 / 1031.2218 = 0.98912. Converting each species on its own
        // would miss these values.
        QTest::newRow("brine of two species")
            << 1.02 << QList<double>{58.44, 100.09} << QList<double>{0.5, 0.02}
            << QList<double>{0.4945589784855208, 0.019782359139420832}
            << QList<double>{28335.32029675866, 1941.1924767300304};
        QTest::newRow("sea-water majors")
            << 1.0245 << QList<double>{22.98977, 35.453, 24.305, 96.0626}
            << QList<double>{0.4860, 0.5657, 0.0547, 0.0293}
            << QList<double>{0.4808962994422875, 0.5597593345565886, 0.05412557115122042, 0.028992307764730503}
            << QList<double>{10791.30826552398, 19370.568753572217, 1284.0624761643849, 2718.4738544462666};
        // With no species the value loops do not run, so this row rests on the size checks: empty
        // in, empty out.
        QTest::newRow("empty set") << 1.0 << QList<double>{} << QList<double>{} << QList<double>{}
                                   << QList<double>{};
    }
    void conversions()
    {
        QFETCH(double, density);
        QFETCH(QList<double>, molwt);
        QFETCH(QList<double>, molal);
        QFETCH(QList<double>, Molar);
        QFETCH(QList<double>, ppm);

        conversion cv;
        // Pointers to members let one loop drive all six conversions: from names the list to fill
        // and convert the method to call.
        struct Case
        {
            const char *name;
            QList<double> cvt_concn::*from;
            QList<double> (conversion::*convert)(cvt_concn *);
            QList<double> expected;
        };
        const Case cases[] = {
            {"molal to Molar", &cvt_concn::molal, &conversion::cvt_molal_to_Molar, Molar},
            {"molal to ppm", &cvt_concn::molal, &conversion::cvt_molal_to_ppm, ppm},
            {"Molar to molal", &cvt_concn::Molar, &conversion::cvt_Molar_to_molal, molal},
            {"Molar to ppm", &cvt_concn::Molar, &conversion::cvt_Molar_to_ppm, ppm},
            {"ppm to Molar", &cvt_concn::ppm, &conversion::cvt_ppm_to_Molar, Molar},
            {"ppm to molal", &cvt_concn::ppm, &conversion::cvt_ppm_to_molal, molal},
        };
        // Runs parallel to cases: entry g is the input for case g, in the unit its from member
        // names. Reordering or adding a case means doing the same here.
        const QList<double> given[] = {molal, molal, Molar, Molar, ppm, ppm};

        int g = 0;
        for (const Case &c : cases) {
            cvt_concn data;
            data.density = density;
            data.molwt = molwt;
            // Only the source unit is filled; the other two lists stay empty, so a conversion that
            // read the wrong one would fail. The member access binds tighter than the
            // pointer-to-member operator, so this is data.*(c.from).
            data.*c.from = given[g++];
            const cvt_concn before = data;

            const QList<double> out = (cv.*c.convert)(&data);
            // QVERIFY2 leaves the test on failure, so the loop below cannot index past the end of
            // expected.
            QVERIFY2(out.size() == c.expected.size(), c.name);
            for (qsizetype i = 0; i < out.size(); ++i)
                QVERIFY2(closeRel(out[i], c.expected[i], 1e-12),
                         qPrintable(QString("%1: %2").arg(c.name, listText(out))));
            // The record is not changed.
            QCOMPARE(data.molal, before.molal);
            QCOMPARE(data.Molar, before.Molar);
            QCOMPARE(data.ppm, before.ppm);
        }

        // Round trips through each pair of units.
        auto roundTrip = [&](QList<double> cvt_concn::*a, QList<double> (conversion::*there)(cvt_concn *),
                             QList<double> cvt_concn::*b, QList<double> (conversion::*back)(cvt_concn *),
                             const QList<double> &start) {
            // The lambda reports a miss as false because QVERIFY expands to a bare return, which
            // does not fit a lambda returning bool and would not end the test itself.
            cvt_concn data;
            data.density = density;
            data.molwt = molwt;
            data.*a = start;
            data.*b = (cv.*there)(&data);
            const QList<double> again = (cv.*back)(&data);
            for (qsizetype i = 0; i < start.size(); ++i)
                if (!closeRel(again[i], start[i], 1e-12))
                    return false;
            return again.size() == start.size();
        };
        QVERIFY(roundTrip(&cvt_concn::molal, &conversion::cvt_molal_to_Molar, &cvt_concn::Molar,
                          &conversion::cvt_Molar_to_molal, molal));
        QVERIFY(roundTrip(&cvt_concn::molal, &conversion::cvt_molal_to_ppm, &cvt_concn::ppm,
                          &conversion::cvt_ppm_to_molal, molal));
        QVERIFY(roundTrip(&cvt_concn::Molar, &conversion::cvt_Molar_to_ppm, &cvt_concn::ppm,
                          &conversion::cvt_ppm_to_Molar, Molar));
    }

    // The water fraction in ppm to molal comes from the ppm of every species together.
    void ppmToMolalUsesWholeSet()
    {
        // 1e5 ppm of solute leaves a water fraction of 1 - 1e5/1e6 = 0.9, giving 1e5 / (0.9 * 1000
        // * 100) = 1.1111 molal.
        conversion cv;
        cvt_concn one;
        one.density = 1.0;
        one.molwt = {100.0};
        one.ppm = {1e5};
        QVERIFY(closeRel(cv.cvt_ppm_to_molal(&one).value(0), 1e5 / (0.9 * 1000 * 100), 1e-14));

        // The first species keeps its ppm and molwt; only the added 1e5 ppm lowers the water
        // fraction to 0.8 and raises its molality from 1.1111 to 1.25.
        cvt_concn two = one;
        two.molwt = {100.0, 50.0};
        two.ppm = {1e5, 1e5};
        QVERIFY(closeRel(cv.cvt_ppm_to_molal(&two).value(0), 1e5 / (0.8 * 1000 * 100), 1e-14));

        // The solutes now add up to 1e6 ppm, so no water is left and the division by zero gives
        // infinity for both species.
        two.ppm = {5e5, 5e5};
        const QList<double> m = cv.cvt_ppm_to_molal(&two);
        QVERIFY(std::isinf(m.value(0)) && std::isinf(m.value(1)));
    }

    void prepElementsComp_data()
    {
        // elements is the request; the other columns are the expected result. idxcomp holds
        // positions in the water's composition list, not in the request.
        QTest::addColumn<QStringList>("elements");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("idxcomp");
        QTest::addColumn<QList<double>>("molwt");
        QTest::addColumn<QStringList>("messages");

        // Composition of the fixture water: Na, C as HCO3-, S, Fe as Fe++ (in that order).
        QTest::newRow("element as total") << QStringList{"Na"} << QStringList{"Na"} << QList<int>{0}
                                          << QList<double>{22.98977} << QStringList{};
        // The batch holds this solute as "hco3-", yet it is found and its 61.0168 is used rather
        // than carbon's 12.011. The name reported is the water's spelling.
        QTest::newRow("element given as a solute, any case in the batch")
            << QStringList{"C"} << QStringList{"HCO3-"} << QList<int>{1} << QList<double>{61.0168} << QStringList{};
        // A species the batch does not know stays in the result with a molwt of 1.0 and a message;
        // it is not dropped.
        QTest::newRow("element missing from the batch")
            << QStringList{"S"} << QStringList{"S"} << QList<int>{2} << QList<double>{1.0}
            << QStringList{"unit conversion: element S not found"};
        QTest::newRow("solute missing from the batch")
            << QStringList{"Fe"} << QStringList{"Fe++"} << QList<int>{3} << QList<double>{1.0}
            << QStringList{"unit conversion: element Fe++ not found"};
        // "na" matches no composition entry, so it adds a message but no name, index or weight:
        // three requests give two entries. The indices 3, 0 follow the order of the request, not
        // that of the water.
        QTest::newRow("element missing from the water, case matters")
            << QStringList{"Fe", "na", "Na"} << QStringList{"Fe++", "Na"} << QList<int>{3, 0}
            << QList<double>{1.0, 22.98977}
            << QStringList{"unit conversion: element Fe++ not found", "FC: #### composition element nanot found"};
        QTest::newRow("no elements") << QStringList{} << QStringList{} << QList<int>{} << QList<double>{}
                                     << QStringList{};
    }
    void prepElementsComp()
    {
        QFETCH(QStringList, elements);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, idxcomp);
        QFETCH(QList<double>, molwt);
        QFETCH(QStringList, messages);

        sbatch batch;
        sim_data *sd = batch.sdata;
        for (auto [symbol, mw] : {std::pair{"Na", 22.98977}, std::pair{"C", 12.011}}) {
            one_element *e = sd->make<one_element>();
            e->symbol = symbol;
            e->molwt = mw;
            sd->elements.append(e);
        }
        one_solute *bicarbonate = sd->make<one_solute>();
        bicarbonate->name = "hco3-";
        bicarbonate->molwt = 61.0168;
        sd->solutes.append(bicarbonate);

        one_water *water = sd->make<one_water>();
        water->densitymass = 1.0245;
        // The order fixes the expected idxcomp values 0 to 3. Na repeats its element name and gets
        // the element's weight, while HCO3- gets the solute's.
        for (auto [element, solute] : {std::pair{"Na", "Na"}, std::pair{"C", "HCO3-"}, std::pair{"S", "S"}, std::pair{"Fe", "Fe++"}}) {
            one_elementComp *c = sd->make<one_elementComp>();
            c->element = element;
            c->solute = solute;
            water->composition.append(c);
        }

        // The returned record belongs to the caller, so the unique_ptr frees it even when a check
        // below leaves early.
        std::unique_ptr<cvt_concn> data(conversion().cvt_prep_elementsComp(water, elements, &batch));
        QCOMPARE(data->density, 1.0245);
        QCOMPARE(QStringList(data->names), names);
        QCOMPARE(data->idxcomp, idxcomp);
        QCOMPARE(data->molwt, molwt);
        QCOMPARE(QStringList(data->messages), messages);
        // Preparation supplies names, indices and weights only; the concentrations are left to the
        // caller.
        QVERIFY(data->molal.isEmpty() && data->Molar.isEmpty() && data->ppm.isEmpty());
    }

    // Molarities of a result: water stays out of the dissolved mass and keeps its value.
    void concnWaterResult()
    {
        sbatch batch;
        sim_data *sd = batch.sdata;
        sd->nameH2O = "H2O";
        sd->nameO = "O";
        // Water has a weight here too: counted as a solute it would add 55.508 * 18.0153, about
        // 1000 g, to S and nearly halve the molarities.
        for (auto [name, mw] : {std::pair{"Na+", 22.98977}, std::pair{"Cl-", 35.453}, std::pair{"H2O", 18.0153}}) {
            one_solute *s = sd->make<one_solute>();
            s->name = name;
            s->molwt = mw;
            sd->solutes.append(s);
        }

        one_water *water = sd->make<one_water>();
        water->densitymass = 1.02;
        water->results = sd->make<one_water_result>();
        struct Row
        {
            const char *name;
            double molal;
        };
        for (Row r : {Row{"H2O", 55.508}, Row{"Na+", 0.5}, Row{"Cl-", 0.5}, Row{"Xx", 0.01}}) {
            one_waterResult_solute *s = sd->make<one_waterResult_solute>();
            s->solute = r.name;
            s->cmolal = r.molal;
            // A marker no real molarity can equal: it shows which entries the conversion wrote and
            // which it left alone.
            s->cMolar = -1.0;
            water->results->soln_aq.append(s);
        }

        // This has to come before the call; QtTest fails the test if the announced message does
        // not arrive.
        QTest::ignoreMessage(QtDebugMsg,
                             "CONV: #### could not find solute \"Xx\" in database while converting unit");
        conversion().cvt_concn_waterResult(water, &batch);

        // Dissolved mass per kg of water: Na+ and Cl- and the unknown species at MW 1.
        const double S = 0.5 * 22.98977 + 0.5 * 35.453 + 0.01 * 1.0;
        // S = 29.2314 g, so scale = 1020 / 1029.2314 = 0.99103 and 0.5 molal becomes about 0.4955
        // Molar.
        const double scale = 1000.0 * 1.02 / (S + 1000.0);
        const QList<one_waterResult_solute *> &aq = water->results->soln_aq;
        QCOMPARE(aq[0]->cMolar, -1.0);
        QVERIFY(closeRel(aq[1]->cMolar, 0.5 * scale, 1e-14));
        QVERIFY(closeRel(aq[2]->cMolar, 0.5 * scale, 1e-14));
        QVERIFY(closeRel(aq[3]->cMolar, 0.01 * scale, 1e-14));
    }
};

TOVU_TEST_CORE_MAIN(TestConversion)
#include "test_conversion.moc"
