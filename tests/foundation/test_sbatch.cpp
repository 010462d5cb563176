/*
 * Exercises sbatch, which keeps its chemical data in one sim_data. fill builds a small system
 * whose list positions are the indices the lookup tests expect, so reordering it breaks them. The
 * tests cover three areas: simData_init, which empties the working lists and installs a default
 * water and control set; setup_one_elementComp and the set_commonElement functions, which choose
 * start values and collect the species holding an element; and the find_idxBatch lookups, which
 * return a list position or -9.
 */
#include "tovu_test.h"
#include "log_capture.h"

#include "foundation/sbatch.h"

// The batch: reset of data sets, default water, start concentrations of the
// composition conditions, species holding an element, and name lookups.
class TestSbatch : public QObject
{
    Q_OBJECT

private:
    // Gives the data set the essential names a database load installs.
    static void setEssentialNames(sim_data *d)
    {
        // setup_one_elementComp compares an element with these names to choose start values, so
        // tests that need the special cases call this first.
        d->nameH = "H";
        d->nameO = "O";
        d->nameC = "C";
        d->nameHplus = "H+";
        d->nameOHminus = "OH-";
        d->nameH2O = "H2O";
        d->nameClminus = "Cl-";
        d->nameO2aq = "O2(aq)";
        d->nameH2g = "H2(g)";
        d->nameOHrxn = "OH-";
    }

    static one_comp_elements *composition(sim_data *d, QList<QString> elements, QList<double> stoich)
    {
        auto *c = d->make<one_comp_elements>();
        c->element = elements;
        c->stoich = stoich;
        // count repeats the length of the two parallel lists and has to agree with them.
        c->count = int(elements.size());
        return c;
    }

    static one_solute *addSolute(sbatch &b, const QString &name, QList<QString> el, QList<double> st,
                                 bool inuse = true)
    {
        // The factory builds the object and adopt hands it to the data set; the list holds only a
        // pointer.
        one_solute *s = b.sdata->adopt(b.factory.setup_one_solute());
        s->name = name;
        s->inuse = inuse;
        s->composition = composition(b.sdata, el, st);
        b.sdata->solutes.append(s);
        return s;
    }

    static one_rxn *addRxn(sbatch &b, QList<one_rxn *> &list, const QString &name)
    {
        one_rxn *r = b.sdata->adopt(b.factory.setup_one_rxn());
        r->name = name;
        list.append(r);
        return r;
    }

    // A small chemical system: elements, solutes, a solid, gases, reactions, one water.
    static void fill(sbatch &b)
    {
        setEssentialNames(b.sdata);
        // Symbol and basis are searched by separate lookups, and Fe, C and Na get indices 0, 1 and
        // 2.
        for (auto [sym, basis] : {std::pair{"Fe", "Fe+2"}, std::pair{"C", "HCO3-"}, std::pair{"Na", "Na+"}}) {
            one_element *e = b.sdata->make<one_element>();
            e->symbol = sym;
            e->basis = basis;
            b.sdata->elements.append(e);
        }
        // Indices 0 to 4 follow the order of these calls. NaCO3- at 3 is the only one not in use
        // and the only one holding Na.
        addSolute(b, "Fe+2", {"Fe"}, {1.0});
        addSolute(b, "HCO3-", {"H", "C", "O"}, {1.0, 1.0, 3.0});
        addSolute(b, "CO3-2", {"C", "O"}, {1.0, 3.0});
        addSolute(b, "NaCO3-", {"Na", "C", "O"}, {1.0, 1.0, 3.0}, false);
        addSolute(b, "Fe2(OH)2+4", {"Fe", "O", "H"}, {2.0, 2.0, 2.0});
        one_solid *calcite = b.sdata->adopt(b.factory.setup_one_solid());
        calcite->name = "Calcite";
        b.sdata->solids.append(calcite);
        // The number is the carbon coefficient; 0 marks O2(g), which is given two O instead and is
        // not in use.
        for (auto [name, st] : {std::pair{"CO2(g)", 1.0}, std::pair{"CH4(g)", 1.0}, std::pair{"O2(g)", 0.0}}) {
            one_gas *g = b.sdata->adopt(b.factory.setup_one_gas());
            g->name = name;
            g->inuse = st > 0; // gases are searched whether in use or not
            g->composition = st > 0 ? composition(b.sdata, {"C"}, {st}) : composition(b.sdata, {"O"}, {2.0});
            b.sdata->gases.append(g);
        }
        // One reaction per list. H2S(g) exists only as a gas reaction and not as a gas, which
        // soluteInBatch relies on.
        addRxn(b, b.sdata->rxnsAq, "FeOH+");
        addRxn(b, b.sdata->rxnsSolid, "Calcite");
        addRxn(b, b.sdata->rxnsLiquid, "Mercury");
        addRxn(b, b.sdata->rxnsGas, "H2S(g)");
        one_water *w = b.sdata->adopt(b.factory.setup_one_water());
        w->name = "Spring A";
        b.sdata->waters.append(w);
    }

private slots:
    // A new batch has its data set but no water or control set; those come with simData_init.
    void newBatch()
    {
        sbatch b;
        QVERIFY(b.sdata);
        QCOMPARE(b.sdata->formatcode, 240101);
        QVERIFY(!b.sdata->ctrlset);
        QVERIFY(b.sdata->waters.isEmpty());
    }

    void reset()
    {
        sbatch b;
        fill(b);
        one_rxn *std = addRxn(b, b.sdata->rxnsStd, "FeOH+");
        // solutesAll gets the same pointers as solutes, so it shows afterwards that the reset
        // empties the working list without dropping the objects.
        b.sdata->solutesAll = b.sdata->solutes;
        // The counters are separate from the lists and fill does not set them, so they get nonzero
        // values here for the reset to clear.
        b.sdata->nsolutes = 5;
        b.sdata->nrxnsGas = 1;
        b.sdata->dbref = "ref.db";
        b.sdata->iwater = 3;
        one_ctrlset *old = b.sdata->make<one_ctrlset>();
        old->csolvitmax = 12;
        b.sdata->ctrlset = old;
        one_solute *kept = b.sdata->solutes.first();

        QCOMPARE(b.simData_init(b.sdata), 1);

        sim_data *d = b.sdata;
        QVERIFY(d->elements.isEmpty() && d->solutes.isEmpty() && d->solids.isEmpty());
        QVERIFY(d->gases.isEmpty() && d->rxnsAq.isEmpty() && d->rxnsSolid.isEmpty());
        QVERIFY(d->rxnsGas.isEmpty() && d->rxnsLiquid.isEmpty());
        QCOMPARE(d->nsolutes + d->nrxnsGas, 0);
        QCOMPARE(d->waters.size(), 1);
        QCOMPARE(d->waters.first()->name, QString("default set"));
        QCOMPARE(d->nwaters, 1);
        QCOMPARE(d->iwater, 0);
        QVERIFY(d->ctrlset && d->ctrlset != old);
        QCOMPARE(d->ctrlset->csolvitmax, 301);
        QCOMPARE(old->csolvitmax, 12); // the old one is still valid for its sharers
        // Untouched by a reset.
        QCOMPARE(d->solutesAll.size(), 5);
        QCOMPARE(d->solutesAll.first(), kept);
        QCOMPARE(d->rxnsStd, QList<one_rxn *>{std});
        QCOMPARE(d->dbref, QString("ref.db"));
        QCOMPARE(d->nameO2aq, QString("O2(aq)"));
        // The default water's oxygen condition is that of O2(aq).
        QCOMPARE(d->waters.first()->redoxO2g->element, QString("O2(aq)"));
        QCOMPARE(d->waters.first()->redoxO2g->molal, 1e-8);
    }

    void resetOtherDataSet()
    {
        // The O2(aq) name comes from the batch's own data set.
        sbatch b;
        // Only the batch's own data set gets the names; other has none, so the O2(aq) found in its
        // default water has to come from here.
        setEssentialNames(b.sdata);
        sim_data other;
        QCOMPARE(b.simData_init(&other), 1);
        QCOMPARE(other.waters.first()->redoxO2g->element, QString("O2(aq)"));
        // The new objects belong to the data set that was reset, not to the batch's own.
        QVERIFY(other.owns(other.waters.first()));
        QVERIFY(other.owns(other.ctrlset));
        QVERIFY(b.sdata->waters.isEmpty());
    }

    void startConcentrations_data()
    {
        QTest::addColumn<bool>("names");
        QTest::addColumn<QString>("element");
        QTest::addColumn<double>("molal");
        QTest::addColumn<double>("Molar");
        QTest::addColumn<double>("ppm");
        // O and water start at 1, H at 1e-7, and O2(aq) and H2(g) at 1e-8, each with ppm equal to
        // molal. Other elements get 1e-4 with ppm 1.
        QTest::newRow("O") << true << "O" << 1.0 << 1.0 << 1.0;
        QTest::newRow("H2O") << true << "H2O" << 1.0 << 1.0 << 1.0;
        QTest::newRow("H") << true << "H" << 1e-7 << 1e-7 << 1e-7;
        QTest::newRow("O2(aq)") << true << "O2(aq)" << 1e-8 << 1e-8 << 1e-8;
        QTest::newRow("H2(g)") << true << "H2(g)" << 1e-8 << 1e-8 << 1e-8;
        QTest::newRow("Fe") << true << "Fe" << 1e-4 << 1e-4 << 1.0;
        QTest::newRow("o, case counts") << true << "o" << 1e-4 << 1e-4 << 1.0;
        QTest::newRow("C, no special case") << true << "C" << 1e-4 << 1e-4 << 1.0;
        // Without the installed names O and H get the general values, so the special cases rest on
        // the data set's names and not on fixed strings.
        QTest::newRow("O without names") << false << "O" << 1e-4 << 1e-4 << 1.0;
        QTest::newRow("H without names") << false << "H" << 1e-4 << 1e-4 << 1.0;
        QTest::newRow("empty without names") << false << "" << 1e-4 << 1e-4 << 1.0;
    }

    void startConcentrations()
    {
        QFETCH(bool, names);
        QFETCH(QString, element);
        QFETCH(double, molal);
        QFETCH(double, Molar);
        QFETCH(double, ppm);
        sbatch b;
        if (names)
            setEssentialNames(b.sdata);
        std::unique_ptr<one_elementComp> c(b.setup_one_elementComp(element));
        QCOMPARE(c->element, element);
        QCOMPARE(c->solute, element);
        QCOMPARE(c->molal, molal);
        QCOMPARE(c->Molar, Molar);
        QCOMPARE(c->ppm, ppm);
        QCOMPARE(c->compoption, comp_total);
        QCOMPARE(c->satfactor, 1.0);
        QCOMPARE(c->solratio, 1.0);
        QVERIFY(!c->gascomp);
    }

    void speciesHoldingElement_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QList<QString>>("solutes");
        QTest::addColumn<QList<double>>("solutesStoich");
        QTest::addColumn<QList<QString>>("gases");
        QTest::addColumn<QList<double>>("gasesStoich");
        // NaCO3- is not in use: skipped for solutes; gases count whether in use or not.
        QTest::newRow("C") << "C" << QList<QString>{"HCO3-", "CO3-2"} << QList<double>{1.0, 1.0}
                           << QList<QString>{"CO2(g)", "CH4(g)"} << QList<double>{1.0, 1.0};
        QTest::newRow("Fe") << "Fe" << QList<QString>{"Fe+2", "Fe2(OH)2+4"} << QList<double>{1.0, 2.0}
                            << QList<QString>{} << QList<double>{};
        // Oxygen and hydrogen name water and H+, while their coefficients come from every solute.
        QTest::newRow("O") << "O" << QList<QString>{"H2O"} << QList<double>{3.0, 3.0, 2.0}
                           << QList<QString>{"O2(g)"} << QList<double>{2.0};
        QTest::newRow("H") << "H" << QList<QString>{"H+"} << QList<double>{1.0, 2.0}
                           << QList<QString>{} << QList<double>{};
        QTest::newRow("held by none in use") << "Na" << QList<QString>{} << QList<double>{}
                                             << QList<QString>{} << QList<double>{};
        QTest::newRow("case counts") << "fe" << QList<QString>{} << QList<double>{}
                                     << QList<QString>{} << QList<double>{};
    }

    void speciesHoldingElement()
    {
        QFETCH(QString, element);
        QFETCH(QList<QString>, solutes);
        QFETCH(QList<double>, solutesStoich);
        QFETCH(QList<QString>, gases);
        QFETCH(QList<double>, gasesStoich);
        sbatch b;
        fill(b);
        // For O and H the two solute lists are not parallel: O gives the one name H2O but three
        // coefficients, 3 from HCO3-, 3 from CO3-2 and 2 from Fe2(OH)2+4. Code that pairs the
        // lists by index must treat these two elements apart.
        QCOMPARE(b.set_commonElement_solutes(element), solutes);
        QCOMPARE(b.set_commonElement_solutes_stoich(element), solutesStoich);
        QCOMPARE(b.set_commonElement_gases(element), gases);
        QCOMPARE(b.set_commonElement_gases_stoich(element), gasesStoich);

        // The composition condition carries the same lists.
        std::unique_ptr<one_elementComp> c(b.setup_one_elementComp(element));
        QCOMPARE(c->solutesEl, solutes);
        QCOMPARE(c->gasesElStoich, gasesStoich);
    }

    void speciesListsStayParallel()
    {
        // Two solutes of one name (a data file may repeat one): one entry per solute on both lists.
        sbatch b;
        fill(b);
        // The Fe entries now have coefficients 1, 2 and 3. Looking a coefficient up by name would
        // give 1 for both Fe+2 entries, so each has to come from its own solute.
        addSolute(b, "Fe+2", {"Fe"}, {3.0});
        const QList<QString> names = b.set_commonElement_solutes("Fe");
        const QList<double> stoich = b.set_commonElement_solutes_stoich("Fe");
        QCOMPARE(names, (QList<QString>{"Fe+2", "Fe2(OH)2+4", "Fe+2"}));
        QCOMPARE(stoich, (QList<double>{1.0, 2.0, 3.0}));
    }

    void lookups_data()
    {
        QTest::addColumn<QString>("lookup");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        // -9 means not found. Element symbols are compared with case, while the basis, solute,
        // solid, gas, solid reaction and water lookups ignore it.
        QTest::newRow("element") << "element" << "C" << 1;
        QTest::newRow("element, other case") << "element" << "c" << -9;
        QTest::newRow("element absent") << "element" << "Zn" << -9;
        QTest::newRow("element basis, other case") << "elementBasis" << "hco3-" << 1;
        QTest::newRow("element basis absent") << "elementBasis" << "Fe" << -9;
        QTest::newRow("solute") << "solute" << "CO3-2" << 2;
        QTest::newRow("solute, other case") << "solute" << "fe2(oh)2+4" << 4;
        // The search ignores the in-use flag, unlike set_commonElement_solutes.
        QTest::newRow("solute not in use") << "solute" << "NaCO3-" << 3;
        QTest::newRow("solute absent") << "solute" << "Fe+3" << -9;
        QTest::newRow("solid, other case") << "solid" << "CALCITE" << 0;
        QTest::newRow("solid absent") << "solid" << "Quartz" << -9;
        QTest::newRow("gas, other case") << "gas" << "ch4(G)" << 1;
        QTest::newRow("gas absent") << "gas" << "N2(g)" << -9;
        QTest::newRow("solid reaction") << "solidRxn" << "calcite" << 0;
        QTest::newRow("solid reaction absent") << "solidRxn" << "Fe+2" << -9;
        QTest::newRow("water, other case") << "water" << "spring a" << 0;
        // A leading part of a name is no match; the whole name has to agree.
        QTest::newRow("water absent") << "water" << "Spring" << -9;
    }

    void lookups()
    {
        QFETCH(QString, lookup);
        QFETCH(QString, name);
        QFETCH(int, index);
        sbatch b;
        fill(b);
        // The starting 0 is a valid index and not a failure value; QFAIL leaves the function
        // before an unknown lookup can reach the comparison.
        int found = 0;
        if (lookup == "element") found = b.find_idxBatch_element(name);
        else if (lookup == "elementBasis") found = b.find_idxBatch_elementBasis(name);
        else if (lookup == "solute") found = b.find_idxBatch_solute(name);
        else if (lookup == "solid") found = b.find_idxBatch_solid(name);
        else if (lookup == "gas") found = b.find_idxBatch_gas(name);
        else if (lookup == "solidRxn") found = b.find_idxBatch_solidRxn(name);
        else if (lookup == "water") found = b.find_idxBatch_water(name);
        else QFAIL("unknown lookup");
        QCOMPARE(found, index);
    }

    void lookupsInEmptyLists()
    {
        sbatch b;
        QCOMPARE(b.find_idxBatch_element("H"), -9);
        QCOMPARE(b.find_idxBatch_solute(""), -9);
        // This is the name simData_init gives its water, and no reset has run here.
        QCOMPARE(b.find_idxBatch_water("default set"), -9);
        QCOMPARE(b.find_idxBatch_rxn("x", aqueous), -9);
        QVERIFY(!b.verify_solute_inBatch(""));
    }

    void firstOfTwoNamesDifferingInCase()
    {
        sbatch b;
        addSolute(b, "Fe", {}, {});
        addSolute(b, "FE", {}, {});
        // The first match in list order wins: FE at index 1 has the exact spelling, yet both
        // searches return 0.
        QCOMPARE(b.find_idxBatch_solute("FE"), 0);
        QCOMPARE(b.find_idxBatch_solute("fe"), 0);
    }

    void reactionLookups_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("index");
        QTest::addColumn<QList<QString>>("log");
        QTest::newRow("aqueous") << "feoh+" << int(aqueous) << 0 << QList<QString>();
        QTest::newRow("redox searches the aqueous list") << "FeOH+" << int(redox) << 0 << QList<QString>();
        QTest::newRow("solid") << "Calcite" << int(solid) << 0 << QList<QString>();
        QTest::newRow("liquid") << "MERCURY" << int(liquid) << 0 << QList<QString>();
        QTest::newRow("gas") << "h2s(g)" << int(gas) << 0 << QList<QString>();
        // Only the list for the given type is searched, so a name present as a solid reaction is a
        // plain miss for gas, and nothing is logged.
        QTest::newRow("in another list") << "Calcite" << int(gas) << -9 << QList<QString>();
        QTest::newRow("organic solid") << "Calcite" << int(organicsolid) << -9
            << QList<QString>{"DD idx : organic reaction (solid)  \"Calcite\"  not in use"};
        // The number in the text is the value of the data_species_type entry, so renumbering the
        // enum changes the expected lines here and in the next row.
        QTest::newRow("organic") << "FeOH+" << int(organic) << -9
            << QList<QString>{"DD idx : ##### cannot find reaction [  \"FeOH+\"  ], unknown type [  7  ]"};
        QTest::newRow("basis") << "FeOH+" << int(basis) << -9
            << QList<QString>{"DD idx : ##### cannot find reaction [  \"FeOH+\"  ], unknown type [  1  ]"};
    }

    void reactionLookups()
    {
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(int, index);
        QFETCH(QList<QString>, log);
        sbatch b;
        fill(b);
        // Capture starts after fill, so lines holds only what the lookup itself logs.
        LogCapture capture;
        QCOMPARE(b.find_idxBatch_rxn(name, data_species_type(type)), index);
        QCOMPARE(capture.lines, log);
    }

    void soluteInBatch()
    {
        sbatch b;
        fill(b);
        QVERIFY(b.verify_solute_inBatch("hco3-"));
        QVERIFY(b.verify_solute_inBatch("H2S(G)")); // only a gas reaction carries it
        // Being a solid and a solid reaction does not make Calcite a solute.
        QVERIFY(!b.verify_solute_inBatch("Calcite"));
    }
};

// Q_OBJECT is used in a .cpp, so the moc output has to be included below, where the class
// definition is already visible to it.
TOVU_TEST_CORE_MAIN(TestSbatch)
#include "test_sbatch.moc"
