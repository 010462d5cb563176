// Chemical-system tables of the set-up page: type keys, sort orders, the reaction filter,
// look-ups on the tables, and the water redox half reaction the page installs.

#include "thermodb/data_patches.h"
#include "setup/setup.h"
#include "setup_fixture.h"
#include "tovu_test.h"

#include "foundation/sbatch.h"
#include "foundation/thermo_prop.h"

#include <QComboBox>
#include <QTableWidget>
#include <QTreeWidget>

#include <cmath>

using setup_fixture::column0;

namespace {

// Names come out in list order, so comparing two results checks the sequence of the records as
// well as which ones are present.
QStringList names_of(const QList<one_solute *> &list)
{
    QStringList out;
    for (const one_solute *s : list)
        out << s->name;
    return out;
}

QStringList names_of(const QList<one_rxn *> &list)
{
    QStringList out;
    for (const one_rxn *r : list)
        out << r->name;
    return out;
}

// A page bound to a batch built in the test; no database is needed for the tables.
struct table_page : setup_fixture::bound_page
{
    // Both calls run before a test adds any record, so every test starts from set-up but empty
    // tables. Records added later show only once something refills the table.
    table_page()
    {
        page.setup_tables();
        page.accumulate_list_rxns();
    }
    // Appends to the batch list alone and leaves the table as it is. A test has to sort or call
    // populateTable_solutes before it reads rows.
    one_solute *solute(const QString &name, int type = data_species_type::aqueous)
    {
        auto *s = batch.sdata->make<one_solute>();
        s->name = name;
        s->type = type;
        batch.sdata->solutes.append(s);
        return s;
    }
    // The list and the type are passed separately, so the caller must keep them in step: the list
    // decides which group the reaction belongs to, the type which key its row shows. The
    // expression is a filler, for example "CO2(g) = x".
    one_rxn *rxn(QList<one_rxn *> &list, const QString &name, int type)
    {
        auto *r = batch.sdata->make<one_rxn>();
        r->name = name;
        r->type = type;
        r->expression = name + " = x";
        list.append(r);
        return r;
    }
    QTableWidget *table(const char *name) { return page.findChild<QTableWidget *>(name); }
    QComboBox *combo(const char *name) { return page.findChild<QComboBox *>(name); }
};

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus "_data", and fetches
// the columns by name. A column name and type given to addColumn must therefore match the QFETCH
// that reads it.
class TestSetupChemsys : public QObject
{
    Q_OBJECT

private slots:
    // Types are written as plain numbers so that the table pins the stored values and not just the
    // enumerator names. Solids differ between the two keys: a reaction of type 4 gives "S", a
    // solute of type 4 gives "n/a". Types without a key, such as 0, 7 and 10, fall back to "n/a"
    // for both.
    void typeKeys_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("solute");
        QTest::addColumn<QString>("reaction");
        QTest::newRow("basis") << 1 << "AQ,B" << "AQ,B";
        QTest::newRow("redox") << 2 << "AQ,R" << "AQ,R";
        QTest::newRow("aqueous") << 3 << "AQ" << "AQ";
        QTest::newRow("solid") << 4 << "n/a" << "S";
        QTest::newRow("liquid") << 5 << "L" << "L";
        QTest::newRow("gas") << 6 << "G" << "G";
        QTest::newRow("element") << 0 << "n/a" << "n/a";
        QTest::newRow("organic") << 7 << "n/a" << "n/a";
        QTest::newRow("unknown") << 10 << "n/a" << "n/a";
    }
    void typeKeys()
    {
        QFETCH(int, type);
        QFETCH(QString, solute);
        QFETCH(QString, reaction);
        setup page;
        one_solute s;
        // Only the type is set on either record, and the page has no tables or batch, because the
        // key must follow from the type alone.
        s.type = type;
        one_rxn r;
        r.type = type;
        QCOMPARE(page.typeKey_solute(&s), solute);
        QCOMPARE(page.typeKey_rxn(&r), reaction);
    }

    void solutesSortByCode_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QStringList>("order");
        // Upper case precedes lower case by character code, so "Zn" comes before "ca". Ignoring
        // case, "ca" and "Ca" tie and stay in the order in which the test added them, "ca" first.
        QTest::newRow("case sensitive") << 1 << QStringList{"C", "Ca", "H", "Mg", "O", "Zn", "ca", "mg"};
        // Stable: "Mg" and "mg" keep the order they had.
        QTest::newRow("case insensitive") << 2 << QStringList{"C", "ca", "Ca", "H", "mg", "Mg", "O", "Zn"};
    }
    void solutesSortByCode()
    {
        QFETCH(int, entry);
        QFETCH(QStringList, order);
        table_page t;
        for (const char *name : {"ca", "O", "mg", "Zn", "H", "Ca", "Mg", "C"})
            t.solute(name);
        // Checked before the sort so that the flag found at the end can only come from the sort
        // itself.
        QVERIFY(!t.page.is_modified());
        // Changing the index fires the combo's signal, which is how the sort is started; there is
        // no direct call.
        t.combo("comboBox_sortSolutes")->setCurrentIndex(entry);
        QCOMPARE(names_of(t.batch.sdata->solutes), order);
        QCOMPARE(column0(t.table("tableWidget_solutes")), order);
        // The combo has to fall back to entry 0. Setting an index that is already current sends no
        // signal, so without this the same order could not be picked twice in a row.
        QCOMPARE(t.combo("comboBox_sortSolutes")->currentIndex(), 0);
        QVERIFY(t.page.is_modified()); // the new order is what the next save writes
    }

    // Sorting acts on the reaction lists the filter selects, not on all of them. Both lists start
    // in the wrong order, so a list that was sorted by mistake shows up at once.
    void reactionSortFollowsTheFilter()
    {
        table_page t;
        sim_data *sd = t.batch.sdata;
        t.rxn(sd->rxnsAq, "b", data_species_type::aqueous);
        t.rxn(sd->rxnsAq, "A", data_species_type::aqueous);
        t.rxn(sd->rxnsGas, "z(g)", data_species_type::gas);
        t.rxn(sd->rxnsGas, "CO2(g)", data_species_type::gas);
        QComboBox *filter = t.combo("comboBox_rxnsList");
        QComboBox *sort = t.combo("comboBox_sortRxns");

        // "select" shows nothing new and sorting then changes nothing.
        filter->setCurrentIndex(0);
        sort->setCurrentIndex(1);
        QCOMPARE(names_of(sd->rxnsAq), (QStringList{"b", "A"}));
        QVERIFY(!t.page.is_modified());

        filter->setCurrentIndex(3);
        QCOMPARE(column0(t.table("tableWidget_rxns")), (QStringList{"z(g)", "CO2(g)"}));
        // The same sort entry as before works again because the combo went back to 0 in between.
        // With the gas entry chosen only rxnsGas is reordered, and the aqueous list keeps "b"
        // before "A".
        sort->setCurrentIndex(1);
        QCOMPARE(names_of(sd->rxnsGas), (QStringList{"CO2(g)", "z(g)"}));
        QCOMPARE(names_of(sd->rxnsAq), (QStringList{"b", "A"}));
        // The fill turns the filter to entry 1, the table keeps the sorted gas reactions.
        QCOMPARE(column0(t.table("tableWidget_rxns")), (QStringList{"CO2(g)", "z(g)"}));
        // From here the filter and the table disagree: the filter says entry 1 while the rows are
        // still the gas reactions alone. The next sort goes by the filter, so it covers the
        // aqueous list too.
        QCOMPARE(filter->currentIndex(), 1);

        sort->setCurrentIndex(2);
        QCOMPARE(names_of(sd->rxnsAq), (QStringList{"A", "b"}));
        // Each list is sorted within itself and the lists are then shown one after the other. That
        // is why "A", "b" precede "CO2(g)" although a single sort would put "CO2(g)" between them.
        QCOMPARE(column0(t.table("tableWidget_rxns")), (QStringList{"A", "b", "CO2(g)", "z(g)"}));
        // Row 2 is the first gas row, after the two aqueous ones; column 2 holds the type key.
        QCOMPARE(t.table("tableWidget_rxns")->item(2, 2)->text(), QStringLiteral("G"));
        QCOMPARE(t.table("tableWidget_rxns")->item(0, 3)->text(), QStringLiteral("--"));
    }

    void reactionFilter()
    {
        table_page t;
        sim_data *sd = t.batch.sdata;
        t.rxn(sd->rxnsAq, "CaCO3(aq)", data_species_type::aqueous);
        t.rxn(sd->rxnsGas, "CO2(g)", data_species_type::gas);
        t.rxn(sd->rxnsSolid, "Calcite", data_species_type::solid);
        QComboBox *filter = t.combo("comboBox_rxnsList");
        QCOMPARE(filter->count(), 6);
        QCOMPARE(filter->itemText(3), QStringLiteral("gas (equlibrium)"));
        // Entry 5 is disabled for the user, yet setCurrentIndex can still select it from code, so
        // the page has to handle that case as well.
        QVERIFY(!(filter->model()->flags(filter->model()->index(5, 0)) & Qt::ItemIsEnabled));

        filter->setCurrentIndex(4);
        QCOMPARE(column0(t.table("tableWidget_rxns")), QStringList{"Calcite"});
        QCOMPARE(t.table("tableWidget_rxns")->item(0, 2)->text(), QStringLiteral("S"));
        filter->setCurrentIndex(2);
        QCOMPARE(column0(t.table("tableWidget_rxns")), QStringList{"CaCO3(aq)"});
        // The kinetic entry and "select" return to the entry last shown.
        filter->setCurrentIndex(5);
        QCOMPARE(filter->currentIndex(), 2);
        filter->setCurrentIndex(0);
        QCOMPARE(filter->currentIndex(), 2);
        filter->setCurrentIndex(1);
        // Entry 1 covers aqueous and gas reactions but not solids: Calcite is in rxnsSolid and
        // does not appear.
        QCOMPARE(column0(t.table("tableWidget_rxns")), (QStringList{"CaCO3(aq)", "CO2(g)"}));
        // Filtering only changes what is shown, so it must not leave the page asking to be saved.
        QVERIFY(!t.page.is_modified());
    }

    void longReactionNameShowsWhole()
    {
        // Built before the page and kept alive to the end of the test, because the widths below
        // depend on the style and font in force.
        const setup_fixture::program_look look;
        QVERIFY(look.loaded);
        table_page t;
        sim_data *sd = t.batch.sdata;
        QTableWidget *table = t.table("tableWidget_rxns");
        // Applies the style now instead of at first show, so that the starting widths and the font
        // used for measuring are the final ones.
        table->ensurePolished();
        const int name = table->columnWidth(0);
        const int expression = table->columnWidth(1);
        t.rxn(sd->rxnsAq, "CO3--", data_species_type::aqueous);
        one_rxn *mg = t.rxn(sd->rxnsAq, "Mg4(OH)4++++", data_species_type::aqueous);
        mg->expression = QStringLiteral("Mg4(OH)4++++ + 4 H+ = 4 H2O + 4 Mg++");
        t.rxn(sd->rxnsGas, "CO2(g)", data_species_type::gas);
        QComboBox *filter = t.combo("comboBox_rxnsList");
        const QFontMetrics metrics(table->font());

        // The name column takes what it needs from the expressions, which stay whole.
        filter->setCurrentIndex(2);
        QVERIFY(table->columnWidth(0) > metrics.horizontalAdvance(mg->name));
        QVERIFY(table->columnWidth(1) > metrics.horizontalAdvance(mg->expression));
        // The sum stays constant: whatever the name column gains, the expression column gives up.
        // If the first grows by 30 pixels, the second shrinks by 30.
        QCOMPARE(table->columnWidth(0) + table->columnWidth(1), name + expression);
        // Short names give the room back.
        filter->setCurrentIndex(3);
        QCOMPARE(table->columnWidth(0), name);
        QCOMPARE(table->columnWidth(1), expression);
    }

    void lookUpsMatchExactly()
    {
        table_page t;
        // The index look-ups return -9 when nothing matches, and on an empty table too, whereas a
        // hit is a row number counted from 0.
        QCOMPARE(t.page.find_idx_solute_table("Ca++"), -9);
        QCOMPARE(t.page.find_idx_rxn_table("Calcite"), -9);
        QCOMPARE(t.page.find_idx_gas_table("CO2(g)"), -9);
        QVERIFY(!t.page.locate_element_onTable("Ca"));
        QVERIFY(!t.page.locate_gas_onTable("CO2(g)"));

        t.solute("Ca++");
        t.solute("HCO3-");
        // The look-up reads the table, not the batch list, so the two new solutes cannot be found
        // until the table is filled.
        t.page.populateTable_solutes();
        QCOMPARE(t.page.find_idx_solute_table("HCO3-"), 1);
        QCOMPARE(t.page.find_idx_solute_table("ca++"), -9);

        one_element ca;
        ca.symbol = "Ca";
        one_gas co2;
        co2.name = "CO2(g)";
        t.page.add_one_element(&ca, false);
        t.page.add_one_element(&ca, false); // shown already: nothing happens
        t.page.add_one_gas(&co2, false);
        QVERIFY(t.page.locate_element_onTable("Ca"));
        QVERIFY(!t.page.locate_element_onTable("CA"));
        // The repeated add must double neither the batch list nor the tree, so both counts are
        // checked.
        QCOMPARE(t.batch.sdata->elements.size(), 1);
        QCOMPARE(t.page.findChild<QTreeWidget *>("treeWidget_elements")->topLevelItemCount(), 1);
        QCOMPARE(t.page.find_idx_gas_table("CO2(g)"), 0);
        QVERIFY(!t.page.locate_gas_onTable("co2(g)"));
    }

    void waterHalfReactionLogK_data()
    {
        QTest::addColumn<double>("TC");
        QTest::addColumn<double>("logK");
        QTest::newRow("0.01") << 0.01 << -47.599;
        QTest::newRow("25") << 25.0 << -43.08;
        QTest::newRow("50") << 50.0 << -39.258;
        QTest::newRow("100") << 100.0 << -33.151;
        QTest::newRow("200") << 200.0 << -24.809;
        QTest::newRow("300") << 300.0 << -19.377;
    }
    void waterHalfReactionLogK()
    {
        QFETCH(double, TC);
        QFETCH(double, logK);
        sim_data sd;
        // The builder takes its species and element names from these fields, so they are filled in
        // before the call.
        sd.nameH2O = "H2O";
        sd.nameO2aq = "O2(aq)";
        sd.nameHplus = "H+";
        sd.nameH = "H";
        sd.nameO = "O";
        one_rxn *rxn = sd.adopt(data_patches().set_rxn_h2oRedox(&sd));
        QCOMPARE(rxn->eqk->type_eqn, int(eqk_eqn_type::eqkLog10_vantHoff));
        // The bound is half a unit of the third decimal. At 25 degrees the result must lie between
        // -43.0805 and -43.0795.
        QVERIFY(std::abs(thermo_prop().eqk_Log10(rxn->eqk, TC) - logK) < 5e-4);
    }

    void waterHalfReactionFromTheEssentialNames()
    {
        // Names come from the data set, never from literals.
        sim_data sd;
        // Invented names on purpose: a name hard-coded in the builder would appear here as "H2O"
        // or "H+" and fail the comparison.
        sd.nameH2O = "W";
        sd.nameO2aq = "Ox";
        sd.nameHplus = "P+";
        sd.nameH = "Hy";
        sd.nameO = "Oy";
        data_patches patches;
        one_rxn *rxn = sd.adopt(patches.set_rxn_h2oRedox(&sd));
        QVERIFY(!rxn->inuse);
        QCOMPARE(rxn->composition->solute, (QList<QString>{"W", "Ox", "P+"}));
        QCOMPARE(rxn->composition->formulaSTD, rxn->composition->solute);
        // The coefficients run parallel to the solute list, negative for the left side: W -1, Ox
        // 0.5, P+ 2. The expression follows from them, with the coefficient 1 left out, giving "W
        // = 0.5 Ox + 2 P+".
        QCOMPARE(rxn->composition->stoich, (QList<double>{-1.0, 0.5, 2.0}));
        QCOMPARE(rxn->elemental->element, (QList<QString>{"Hy", "Oy"}));
        QCOMPARE(rxn->elemental->stoich, (QList<double>{2.0, 1.0}));
        QCOMPARE(rxn->expression, QStringLiteral("W = 0.5 Ox + 2 P+"));
        QCOMPARE(rxn->eqk->factor, 1.0);
        sd.rxnH2ORedox = rxn;
        // The pair is derived from the finished reaction, so it is built second and carries the
        // same name and expression.
        one_rxnRedox *pair = sd.adopt(patches.set_rxn_redox_h2oRedox(rxn, &sd));
        QCOMPARE(pair->elemname, QStringLiteral("Hy"));
        QCOMPARE(pair->solutenames, (QList<QString>{"P+", "Ox"}));
        QCOMPARE(pair->rxnname, rxn->name);
        QCOMPARE(pair->expression, rxn->expression);
        // At this stage the pair knows its element and solutes by name only; the element pointer
        // is null and the solute list is empty.
        QVERIFY(pair->inuse && pair->statredox && !pair->statredoxpair && !pair->element && pair->solutes.isEmpty());
        QCOMPARE(pair->direction, 2);
    }
};

TOVU_TEST_MAIN(TestSetupChemsys)
#include "test_setup_chemsys.moc"
