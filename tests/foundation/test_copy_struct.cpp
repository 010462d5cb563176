/*
 * Checks copy_struct from single records up to a whole water with its result. The tests build a
 * source, copy it, and compare values and then pointers: equal values show that a field was
 * carried, and different pointers show that a nested record is new. Several then edit the copy and
 * read the source again. The expected values also record where a copy differs from its source on
 * purpose, such as fields reset to defaults and solute records that stay shared. Sources and
 * copies are handed to a sim_data, which has to outlive the pointers used in the test.
 */
#include "tovu_test.h"
#include "log_capture.h"

#include "foundation/allocate_struct.h"
#include "foundation/copy_struct.h"
#include "foundation/sim_data.h"

// Deep copies: every field carried, nested records new, a copy independent of its
// source down to the result entries. Copies are adopted into a data set so the
// sanitizer build checks they are freed exactly once.
class TestCopyStruct : public QObject
{
    Q_OBJECT

private:
    // QtTest runs the private slots as tests and takes a name ending in _data as the table for the
    // test it is named after, so shared members and builders stay in this plain private section.
    copy_struct cs;
    allocate_struct factory;

    static one_rxn *sampleRxn(sim_data &d)
    {
        // A static builder cannot reach the factory member, so it makes its own.
        allocate_struct f;
        // The factory reaction already has a thermo record, which is why thermo is written to
        // directly below, while elemental, composition and eqk have to be made. Those three are
        // the parts reactionWithoutParts finds missing.
        one_rxn *r = d.adopt(f.setup_one_rxn());
        r->name = "FeOH+";
        r->id = 11;
        r->type = 3;
        r->ne = 1.0;
        r->expression = "Fe+2 + H2O = FeOH+ + H+";
        // This and rdxcratio are set away from the defaults so that reaction() can see that the
        // copy does not take them over.
        r->rdxdirection = "reduction";
        r->rdxcratio = 4.0;
        r->hasthermo = true;
        r->elements = {"Fe", "O", "H"};
        r->thermo->gibbsFm = -12.5;
        r->elemental = d.make<one_comp_elements>();
        r->elemental->element = {"Fe", "O", "H"};
        r->elemental->stoich = {1, 1, 1};
        r->composition = d.make<one_comp_solutes>();
        r->composition->count = 3;
        r->composition->stoich = {-1, -1, 1};
        r->composition->solute = {"FeOH+", "Fe+2", "H+"};
        r->composition->formulaSTD = {"FeOH+", "Fe+2", "H+"};
        r->composition->solute_id = {7, 3, 1};
        r->eqk = d.make<one_rxn_eqk>();
        r->eqk->coeff = {1.0, 2.0};
        r->eqk->lnK25 = -20.7;
        r->eqk->dH = 13.2;
        r->eqk->factor = 2.0;
        return r;
    }

    // A water with conditions, a fixed gas swap, mixing data and a full result.
    static one_water *sampleWater(sim_data &d)
    {
        allocate_struct f;
        one_water *w = d.adopt(f.setup_one_water());
        w->index = 2;
        w->name = "Well 4";
        // Larger than a signed 32-bit integer can hold (2147483647), so a copy that narrowed the
        // time would change it.
        w->date_utc = 4102444800; // 2100-01-01
        w->TC = 60.0;
        w->alkSolutes = {"HCO3-", "CO3-2"};
        w->alkCoeffs = {1.0, 2.0};
        w->redox = true;
        // redoxO2g comes with the factory water, whereas mixdata and results start out null and
        // are made further down.
        w->redoxO2g->element = "O2(aq)";
        w->redoxO2g->molal = 3e-6;

        auto *co2 = d.make<one_gasComp>();
        // Differs from the value a new gas condition gets, so a copy that forgot the field would
        // show up as true.
        co2->asfloat = false; // fixed
        co2->name = "CO2(g)";
        co2->ecomp = "C";
        co2->typeog = atm;
        co2->concnatm = 0.03;
        w->compositiongas.append(co2);

        auto *c = d.make<one_elementComp>();
        c->element = "C";
        c->compoption = comp_gas;
        c->gasname = "CO2(g)";
        // The same record hangs in two places, here and in compositiongas. A copy has to rebuild
        // this link between its own records; copying each place separately would give two
        // unrelated conditions.
        c->gascomp = co2;
        c->solutesEl = {"HCO3-"};
        w->composition.append(c);
        auto *na = d.make<one_elementComp>();
        na->element = "Na";
        na->molal = 0.01;
        w->composition.append(na);

        // asfloat is left as it is here; the copied entry is expected to have it true, in contrast
        // to the fixed CO2 condition.
        auto *float_gas = d.make<one_gasComp>();
        float_gas->name = "O2(g)";
        w->gascomps.append(float_gas);
        w->ngascomps = 1;

        w->mixdata = d.make<one_water_mixModel>();
        w->mixdata->namewaterone = "Well 1";

        auto *r = d.make<one_water_result>();
        r->date_utc = 4102444800;
        r->aH = 1e-7;
        r->resultEh = 0.21;
        r->Eh = 0.2;
        r->loops = 9;
        r->converged = true;
        // Each of the six result lists gets one entry, because result() compares them pairwise and
        // an empty list would pass without testing anything.
        r->soln_elem.append(d.make<one_waterResult_element>(one_waterResult_element{"Na", 0.01, 0.01, 230.0}));
        r->soln_aq.append(d.make<one_waterResult_solute>());
        r->soln_aq.first()->solute = "Na+";
        r->soln_gas.append(d.make<one_waterResult_solute>());
        r->soln_aqrxns.append(d.make<one_waterResult_rxn>());
        r->soln_aqrxns.first()->name = "NaCO3-";
        r->soln_solidrxns.append(d.make<one_waterResult_rxn>());
        r->soln_gasrxns.append(d.make<one_waterResult_rxn>());
        r->soln_rxnH2O = d.make<one_waterResult_rxn>();
        r->soln_rxnH2O->eqk10 = -83.1;
        w->results = r;
        return w;
    }

private slots:
    void noneGivesDefaultsAndLine_data()
    {
        // The text is compared in full, so changing a log line in copy_struct means changing its
        // row here.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("line");
        QTest::newRow("ctrlset") << "ctrlset" << "CS: ## cannot copy new control settings";
        QTest::newRow("thermo") << "thermo" << "CS: ## cannot copy new thermo data";
        QTest::newRow("element") << "element" << "CS: ## cannot copy new element";
        QTest::newRow("comp elements") << "compElements" << "CS: ## cannot copy new elemental composition";
        QTest::newRow("comp solutes") << "compSolutes" << "CS: ## cannot copy new solute composition";
        QTest::newRow("eqk") << "eqk" << "CS: ## cannot copy new equilibrium rxn";
        QTest::newRow("gas") << "gas" << "CS: ## cannot copy new gas";
        QTest::newRow("rxn") << "rxn" << "CS: ## cannot copy new rxn";
        QTest::newRow("redox") << "redox" << "CS: ## cannot copy new redox rxn";
        QTest::newRow("redox gas") << "redoxGas" << "CS: ## cannot copy new redox rxn gas";
        QTest::newRow("elementComp") << "elementComp" << "CS: ## cannot copy elementComp";
        QTest::newRow("result element") << "resElement" << "CS: ## cannot copy new water result element";
        QTest::newRow("result solute") << "resSolute" << "CS: ## cannot copy new water result solute";
        QTest::newRow("result rxn") << "resRxn" << "CS: ## cannot copy new water result reaction";
        QTest::newRow("result") << "result" << "CS: ## cannot copy new water result";
        QTest::newRow("mix") << "mix" << "CS: ## cannot copy new mixModel";
        QTest::newRow("water") << "water" << "CS: ## cannot copy new water";
    }

    void noneGivesDefaultsAndLine()
    {
        QFETCH(QString, kind);
        QFETCH(QString, line);
        // The data set is built before the capture starts, so anything logged while building it
        // does not count.
        sim_data d;
        LogCapture capture;
        void *made = nullptr;
        // Each copy is adopted at once, so a default record made from null is released with the
        // data set like an ordinary one.
        if (kind == "ctrlset") made = d.adopt(cs.copy_ctrlset(nullptr));
        else if (kind == "thermo") made = d.adopt(cs.copy_thermoData(nullptr));
        else if (kind == "element") made = d.adopt(cs.copy_element(nullptr));
        else if (kind == "compElements") made = d.adopt(cs.copy_comp_elements(nullptr));
        else if (kind == "compSolutes") made = d.adopt(cs.copy_comp_solutes(nullptr));
        else if (kind == "eqk") made = d.adopt(cs.copy_rxn_eqk(nullptr));
        else if (kind == "gas") made = d.adopt(cs.copy_gas(nullptr));
        else if (kind == "rxn") made = d.adopt(cs.copy_rxn(nullptr));
        else if (kind == "redox") made = d.adopt(cs.copy_redoxRxn(nullptr));
        else if (kind == "redoxGas") made = d.adopt(cs.copy_redoxRxnGas(nullptr));
        else if (kind == "elementComp") made = d.adopt(cs.copy_elementComp(nullptr));
        else if (kind == "resElement") made = d.adopt(cs.copy_waterResult_element(nullptr));
        else if (kind == "resSolute") made = d.adopt(cs.copy_waterResult_solute(nullptr));
        else if (kind == "resRxn") made = d.adopt(cs.copy_waterResult_rxn(nullptr));
        else if (kind == "result") made = d.adopt(cs.copy_water_result(nullptr));
        else if (kind == "mix") made = d.adopt(cs.copy_water_mixModel(nullptr));
        else if (kind == "water") made = d.adopt(cs.copy_water(nullptr));
        // A row whose kind matches no branch leaves made null and fails here instead of passing
        // unnoticed.
        QVERIFY(made);
        // Exactly one line is allowed, so a null source must not also log its missing parts.
        // copy_rxn(nullptr) gives one line, while copying a reaction that lacks its parts gives
        // three.
        QCOMPARE(capture.lines, QList<QString>{line});
    }

    void controlSet()
    {
        sim_data d;
        // A null source gives usable solver settings rather than zeros. They are not the values a
        // real source leads to: dbaccess is false, csolvcmin 1e-42 and tlimitlow -0.1 here,
        // against true, 1e-140 and 0.1 in the second half of the test.
        one_ctrlset *none = d.adopt(cs.copy_ctrlset(nullptr));
        QCOMPARE(none->csolvitmax, 101);
        QCOMPARE(none->csolvcmin, 1e-42);
        QCOMPARE(none->tlimithigh, 2000.0);
        QCOMPARE(none->tlimitlow, -0.1);
        QCOMPARE(none->dbaccess, false);

        one_ctrlset *src = d.make<one_ctrlset>();
        src->redox = true;
        src->matsolver = 1;
        src->csolvitmax = 77;
        // This and the next two fields get unusual values in order to show that they are not
        // carried over.
        src->csolvitmaxDef = 50;
        src->csolvcminDef = 1e-30;
        src->csolvcminRedox = 1e-100;
        src->csjtrim = 1e-12;
        src->cstrimchkb = false;
        src->csolvclip = false;
        src->tlimithigh = 300.0;
        one_ctrlset *c = d.adopt(cs.copy_ctrlset(src));
        QVERIFY(c != src);
        // dbaccess, csolvcmin and tlimitlow are not assigned on the source above, so these checks
        // pin what a copy holds when the caller leaves them alone.
        QCOMPARE(c->dbaccess, true);
        QCOMPARE(c->redox, true);
        QCOMPARE(c->matsolver, 1);
        QCOMPARE(c->csolvitmax, 77);
        QCOMPARE(c->csolvcmin, 1e-140);
        QCOMPARE(c->csjtrim, 1e-12);
        QCOMPARE(c->cstrimchkb, false);
        QCOMPARE(c->csolvclip, false);
        QCOMPARE(c->tlimithigh, 300.0);
        QCOMPARE(c->tlimitlow, 0.1);
        // The default halves and redox defaults stay the standard ones.
        QCOMPARE(c->csolvitmaxDef, 101);
        // The source had 1e-30 here and 1e-100 in csolvcminRedox, and neither reaches the copy.
        // Code that changes these defaults has to set them again after copying.
        QCOMPARE(c->csolvcminDef, 1e-42);
        QCOMPARE(c->csolvcminRedox, 1e-140);
    }

    void reaction()
    {
        sim_data d;
        one_rxn *src = sampleRxn(d);
        one_solute *species = d.adopt(factory.setup_one_solute());
        // The species and the reaction now share one composition record. If copy_rxn kept that
        // pointer, editing the copy would also change the species.
        species->composition = src->elemental; // linked as the loader does

        one_rxn *c = d.adopt(cs.copy_rxn(src));
        QCOMPARE(c->name, src->name);
        QCOMPARE(c->id, 11);
        QCOMPARE(c->ne, 1.0);
        QCOMPARE(c->expression, src->expression);
        QCOMPARE(c->hasthermo, true);
        QCOMPARE(c->elements, src->elements);
        // Compared by value here; that the records are separate is checked by pointer below.
        QCOMPARE(c->thermo->gibbsFm, -12.5);
        QCOMPARE(c->composition->solute, src->composition->solute);
        QCOMPARE(c->composition->formulaSTD, src->composition->formulaSTD);
        QCOMPARE(c->composition->solute_id, src->composition->solute_id);
        QCOMPARE(c->composition->stoich, src->composition->stoich);
        QCOMPARE(c->eqk->coeff, src->eqk->coeff);
        QCOMPARE(c->eqk->factor, 2.0);
        // The van't Hoff pair is kept.
        QCOMPARE(c->eqk->lnK25, -20.7);
        QCOMPARE(c->eqk->dH, 13.2);
        // Left at the new record's values.
        QCOMPARE(c->rdxdirection, QString());
        // The source has 4.0 and "reduction"; a copied reaction starts again with 1.0 and an empty
        // direction.
        QCOMPARE(c->rdxcratio, 1.0);

        // Nested records are new: edits to the copy leave the source and its species alone.
        QVERIFY(c->thermo != src->thermo && c->elemental != src->elemental);
        // These pointer checks come before the edits because equal values alone cannot tell a
        // shared record from a copied one.
        QVERIFY(c->composition != src->composition && c->eqk != src->eqk);
        // Writing through a non-const QList detaches its storage, so with separate records the
        // edit stays in the copy. With a shared record it would turn the species' first element
        // into "Zn".
        c->elemental->element[0] = "Zn";
        c->composition->stoich[0] = 9;
        c->eqk->coeff[0] = 9;
        c->thermo->gibbsFm = 0;
        QCOMPARE(species->composition->element.first(), QString("Fe"));
        QCOMPARE(src->composition->stoich.first(), -1.0);
        QCOMPARE(src->eqk->coeff.first(), 1.0);
        QCOMPARE(src->thermo->gibbsFm, -12.5);
    }

    void reactionWithoutParts()
    {
        sim_data d;
        one_rxn *src = d.adopt(factory.setup_one_rxn());
        // Capturing starts after the source is made, so only lines from the copy are counted.
        LogCapture capture;
        one_rxn *c = d.adopt(cs.copy_rxn(src));
        // Missing parts become default records, not null pointers, so users of a copied reaction
        // can follow them without a check.
        QVERIFY(c->eqk && c->composition && c->elemental);
        QCOMPARE(c->eqk->factor, 1.0);
        // The lines must come in the order the parts are copied: elemental, composition, eqk. The
        // outer parentheses keep the macro from splitting its arguments at the commas inside the
        // braces.
        QCOMPARE(capture.lines, (QList<QString>{"CS: ## cannot copy new elemental composition",
                                                "CS: ## cannot copy new solute composition",
                                                "CS: ## cannot copy new equilibrium rxn"}));
    }

    void gas()
    {
        sim_data d;
        one_gas *src = d.adopt(factory.setup_one_gas());
        src->name = "CO2(g)";
        src->fcoeff = 0.9;
        src->fixed = true;
        src->gamma = {1.0, 2.0};
        // The composition is made by hand, so this test covers a gas with its parts present.
        src->composition = d.make<one_comp_elements>();
        src->composition->element = {"C", "O"};
        one_gas *c = d.adopt(cs.copy_gas(src));
        QCOMPARE(c->name, src->name);
        QCOMPARE(c->fcoeff, 0.9);
        QCOMPARE(c->fixed, true);
        QCOMPARE(c->gamma, src->gamma);
        // Two null pointers would be equal and fail here, so this also shows that the records
        // exist.
        QVERIFY(c->composition != src->composition && c->thermo != src->thermo);
        QCOMPARE(c->composition->element, src->composition->element);
    }

    void redoxPair()
    {
        sim_data d;
        auto *src = d.make<one_rxnRedox>();
        src->elemname = "Fe";
        src->rxnname = "Fe+3";
        src->ne = 1.0;
        src->direction = 0;
        src->statredoxpair = true;
        // Set away from 1.0 to show that the ratio is not copied.
        src->concnratio = 5.0;
        src->solutenames = {"Fe+2", "Fe+3"};
        src->element = d.make<one_element>();
        src->element->symbol = "Fe";
        src->redoxpair = sampleRxn(d);
        // These two records stay shared after the copy, unlike element and redoxpair.
        src->solutes = {d.adopt(factory.setup_one_solute()), d.adopt(factory.setup_one_solute())};

        one_rxnRedox *c = d.adopt(cs.copy_redoxRxn(src));
        QCOMPARE(c->elemname, QString("Fe"));
        QCOMPARE(c->ne, 1.0);
        QCOMPARE(c->direction, 0);
        QCOMPARE(c->statredoxpair, true);
        QCOMPARE(c->concnratio, 1.0);
        QCOMPARE(c->solutenames, src->solutenames);
        // The element and the reaction are deep copies, so changing them through the copy does not
        // touch the source.
        QVERIFY(c->element != src->element && c->redoxpair != src->redoxpair);
        QCOMPARE(c->element->symbol, QString("Fe"));
        QCOMPARE(c->redoxpair->name, QString("FeOH+"));
        // Comparing lists of pointers compares addresses, so equality means both pairs refer to
        // the same solutes. A change made through one is seen by the other, and the copy is only
        // usable while those solutes exist.
        QCOMPARE(c->solutes, src->solutes); // the very solute records

        auto *gsrc = d.make<one_rxnRedoxGas>();
        gsrc->gas = d.adopt(factory.setup_one_gas());
        gsrc->gas->name = "O2(g)";
        gsrc->solutes = src->solutes;
        one_rxnRedoxGas *gc = d.adopt(cs.copy_redoxRxnGas(gsrc));
        QVERIFY(gc->gas != gsrc->gas);
        QCOMPARE(gc->gas->name, QString("O2(g)"));
        QVERIFY(gc->redoxpair); // none in the source: a default reaction
        QCOMPARE(gc->solutes, src->solutes);
    }

    void compositionCondition()
    {
        sim_data d;
        auto *gc = d.make<one_gasComp>();
        // Set to false to show that copy_elementComp does not carry it, although it carries the
        // other gas fields.
        gc->asfloat = false;
        gc->name = "CO2(g)";
        gc->ecomp = "C";
        gc->typeog = atm;
        gc->concnatm = 0.03;
        gc->concnfc = 0.02;
        auto *src = d.make<one_elementComp>();
        src->element = "C";
        src->solute = "HCO3-";
        src->molal = 2e-3;
        src->compoption = comp_gas;
        src->gasname = "CO2(g)";
        src->gascomp = gc;
        src->gasesElStoich = {1.0};

        one_elementComp *c = d.adopt(cs.copy_elementComp(src));
        QCOMPARE(c->solute, QString("HCO3-"));
        QCOMPARE(c->molal, 2e-3);
        QCOMPARE(c->gasesElStoich, src->gasesElStoich);
        QVERIFY(c->gascomp && c->gascomp != gc);
        // An element condition copied on its own gets a new gas record with asfloat back at true.
        // A fixed gas stays fixed only through copy_water, which copies compositiongas as it is
        // and points the element at that copy.
        QCOMPARE(c->gascomp->asfloat, true);
        QCOMPARE(c->gascomp->name, QString("CO2(g)"));
        QCOMPARE(c->gascomp->ecomp, QString("C"));
        QCOMPARE(c->gascomp->typeog, atm);
        QCOMPARE(c->gascomp->concnatm, 0.03);
        QCOMPARE(c->gascomp->concnfc, 0.02);

        // The source still has its gascomp pointer; only the name is cleared. The name therefore
        // decides whether the copy gets a gas condition, and code that sets gascomp has to set
        // gasname too.
        src->gasname.clear();
        one_elementComp *noGas = d.adopt(cs.copy_elementComp(src));
        QVERIFY(!noGas->gascomp);
    }

    void water()
    {
        sim_data d;
        one_water *src = sampleWater(d);
        one_water *c = d.adopt(cs.copy_water(src));

        QCOMPARE(c->index, 2);
        QCOMPARE(c->name, QString("Well 4"));
        // The casts give both sides the same type for QCOMPARE, whatever integer type the field
        // has.
        QCOMPARE(qint64(c->date_utc), qint64(4102444800));
        QCOMPARE(c->TC, 60.0);
        QCOMPARE(c->alkSolutes, src->alkSolutes);
        QCOMPARE(c->alkCoeffs, src->alkCoeffs);
        QCOMPARE(c->redox, true);
        QVERIFY(c->redoxO2g != src->redoxO2g);
        QCOMPARE(c->redoxO2g->molal, 3e-6);
        QCOMPARE(c->composition.size(), 2);
        QCOMPARE(c->composition.at(1)->molal, 0.01);
        // New condition records, so editing a concentration in the copied water leaves the source
        // as it was.
        QVERIFY(c->composition.at(0) != src->composition.at(0));
        QCOMPARE(c->gascomps.size(), 1);
        QCOMPARE(c->gascomps.first()->asfloat, true);
        QCOMPARE(c->ngascomps, 1);
        QVERIFY(c->mixdata && c->mixdata != src->mixdata);
        QCOMPARE(c->mixdata->namewaterone, QString("Well 1"));

        // The gas swap survives: its condition is copied as it is and the element's
        // condition points at that copy, not at the source's.
        QCOMPARE(c->compositiongas.size(), 1);
        one_gasComp *gas = c->compositiongas.first();
        QVERIFY(gas != src->compositiongas.first());
        // This would be true if the condition had gone through the path that copy_elementComp
        // uses.
        QCOMPARE(gas->asfloat, false);
        QCOMPARE(gas->typeog, atm);
        QCOMPARE(gas->concnatm, 0.03);
        // Both places must hold one record, as in the source. With two, a change to the pressure
        // in compositiongas would not reach the element's condition.
        QCOMPARE(c->composition.at(0)->gascomp, gas);
        // Raising the copy from 0.03 to 0.5 must leave the source at 0.03.
        gas->concnatm = 0.5;
        QCOMPARE(src->compositiongas.first()->concnatm, 0.03);
    }

    void waterWithoutMixingOrResult()
    {
        sim_data d;
        one_water *src = d.adopt(factory.setup_one_water());
        one_water *c = d.adopt(cs.copy_water(src));
        // Missing mixing data and results stay null, unlike the missing parts of a reaction.
        // Passing null on to copy_water_mixModel would give a default record instead, so
        // copy_water has to tell the two cases apart.
        QVERIFY(!c->mixdata && !c->results);
        QVERIFY(c->redoxO2g && c->redoxO2g != src->redoxO2g);
    }

    void result()
    {
        sim_data d;
        one_water *src = sampleWater(d);
        one_water *c = d.adopt(cs.copy_water(src));
        one_water_result *r = c->results;
        one_water_result *s = src->results;
        // Checked before the fields are read, since a null result would crash the comparisons
        // below.
        QVERIFY(r && r != s);
        QCOMPARE(qint64(r->date_utc), qint64(4102444800));
        QCOMPARE(r->aH, 1e-7);
        QCOMPARE(r->resultEh, 0.21);
        QCOMPARE(r->Eh, 0.2);
        QCOMPARE(r->loops, 9);
        QCOMPARE(r->converged, true);
        QVERIFY(r->soln_rxnH2O && r->soln_rxnH2O != s->soln_rxnH2O);
        QCOMPARE(r->soln_rxnH2O->eqk10, -83.1);

        // Every entry is a record of its own.
        auto allNew = [](const auto &copied, const auto &source) {
            // Lists of different length count as a failure, which also keeps source.at(i) in
            // range. The helper returns a bool because a QVERIFY inside it would leave only the
            // lambda.
            if (copied.size() != source.size())
                return false;
            for (int i = 0; i < copied.size(); ++i) {
                // An entry fails if it is null or is the source's own record.
                if (!copied.at(i) || copied.at(i) == source.at(i))
                    return false;
            }
            return true;
        };
        QVERIFY(allNew(r->soln_elem, s->soln_elem));
        QVERIFY(allNew(r->soln_aq, s->soln_aq));
        QVERIFY(allNew(r->soln_gas, s->soln_gas));
        QVERIFY(allNew(r->soln_aqrxns, s->soln_aqrxns));
        QVERIFY(allNew(r->soln_solidrxns, s->soln_solidrxns));
        QVERIFY(allNew(r->soln_gasrxns, s->soln_gasrxns));
        // The edits go through three of the six lists; the source must still read 230.0, "Na+" and
        // "NaCO3-" afterwards.
        r->soln_elem.first()->cppm = 1.0;
        r->soln_aq.first()->solute = "K+";
        r->soln_aqrxns.first()->name = "x";
        QCOMPARE(s->soln_elem.first()->cppm, 230.0);
        QCOMPARE(s->soln_aq.first()->solute, QString("Na+"));
        QCOMPARE(s->soln_aqrxns.first()->name, QString("NaCO3-"));
        QCOMPARE(r->soln_elem.first()->element, QString("Na"));
    }

    void copiesOutliveTheirSource()
    {
        // A copy adopted elsewhere stays whole when the source's data set goes.
        auto from = std::make_unique<sim_data>();
        // The destination is a separate data set, so destroying the source frees only the source's
        // records.
        sim_data to;
        // Adopting the water takes its nested records along, as the owns checks at the end confirm
        // for one reaction and one gas condition.
        one_water *c = to.adopt(cs.copy_water(sampleWater(*from)));
        from.reset();
        // The source is gone by now. A gascomp still pointing at its gas condition would read
        // freed memory here, which a sanitizer build reports.
        QCOMPARE(c->composition.at(0)->gascomp->name, QString("CO2(g)"));
        QCOMPARE(c->results->soln_aq.first()->solute, QString("Na+"));
        // Records the new data set did not own would have no one to free them.
        QVERIFY(to.owns(c->results->soln_rxnH2O) && to.owns(c->compositiongas.first()));
    }
};

// The moc output is included below because the Q_OBJECT class is declared in this .cpp and not in
// a header.
TOVU_TEST_CORE_MAIN(TestCopyStruct)
#include "test_copy_struct.moc"
