// The page's chemical-system edits on a database built in the test: Add Element and Add
// Gas through their browsers, removal from the tree and the gas table, Reset Data, and the
// reaction matrix with its switches, colours, highlights and element group.

#include "chemsys_fixture.h"
#include "dialog_gates_script.h"
#include "setup/setup.h"
#include "setup/setup_add_element.h"
#include "setup_fixture.h"
#include "tovu_test.h"

#include "foundation/ui/format_style.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>

using namespace chemsys_fixture;
using setup_fixture::child;
using setup_fixture::column0;

namespace {

// Reads the top-level items only, in display order, so a position in the result is also the index
// to pass to topLevelItem.
QStringList tree_names(QTreeWidget *tree)
{
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        out << tree->topLevelItem(i)->text(0);
    return out;
}

// Plays a browser: clicks the row showing the name in its list, then Select.
std::function<int(QDialog *)> choose(const QString &name, bool redoxPairs = false)
{
    // The name and the flag are captured by value because the function runs later, when the dialog
    // opens, long after the arguments of choose are gone.
    return [name, redoxPairs](QDialog *d) {
        auto *table = d->findChild<QTableWidget *>("tableWidget_elements");
        // One function serves both browsers: if the dialog has no element table, it must be the
        // gas browser.
        if (!table)
            table = d->findChild<QTableWidget *>("tableWidget_gases");
        const int row = int(column0(table).indexOf(name));
        // The signal is emitted directly, without a mouse event. A name the browser does not list
        // gives row -1, so the test depends on the entry being there.
        emit table->cellClicked(row, 0);
        if (redoxPairs)
            child<QCheckBox>(d, "checkBox_redox")->click();
        // Select comes last because it ends the dialog; the row and the redox box must be set by
        // then. The result is what the page sees as the dialog's return code.
        child<QPushButton>(d, "pushButton_select")->click();
        return d->result();
    };
}

// Background colour of every cell of a table, row by row.
QList<QList<QColor>> colours(QTableWidget *t)
{
    // Every cell must have an item, since each one is dereferenced. Comparing two such snapshots
    // with QCOMPARE catches a change in any single cell, which checks on selected cells would
    // miss.
    QList<QList<QColor>> out;
    for (int r = 0; r < t->rowCount(); ++r) {
        out.append(QList<QColor>());
        for (int c = 0; c < t->columnCount(); ++c)
            out.last().append(t->item(r, c)->background().color());
    }
    return out;
}

// A page bound to the mini database with the given elements, built by Reset Data.
struct edit_page
{
    // The database is declared before the page, so it is built first and destroyed last. The page
    // holds pointers to its reader and batch and must not outlive them.
    mini m;
    setup page;
    explicit edit_page(const QStringList &elements, bool redox = false) : m(redox)
    {
        m.basic_species();
        // The reaction stands for CO2(g) + H2O = H+ + HCO3-, with negative coefficients for what
        // is consumed beside the gas.
        m.gas("CO2(g)", {"C", "O"}, {{"H2O", -1}, {"H+", 1}, {"HCO3-", 1}});
        // The page is bound to the reader and the batch first; the table set-up, the elements and
        // Reset Data that follow all work on that batch.
        page.set_simType(batchSpcn, nullptr, &m.reader, &m.batch);
        page.setup_tables();
        page.accumulate_list_rxns();
        // The flag is true for H and O only, which makes them fixed elements that the remove
        // column refuses to delete.
        for (const QString &s : elements)
            page.add_one_element(m.loaded_element(s), s == "H" || s == "O");
        // Adding the elements is not enough: Reset Data collects the reactions and solutes that
        // belong to them. It also leaves the page modified, so a test cannot take a clean flag as
        // its starting point.
        page.on_pushButton_resetData_clicked();
    }
    QTableWidget *table(const char *name) { return child<QTableWidget>(&page, name); }
    QTreeWidget *tree() { return child<QTreeWidget>(&page, "treeWidget_elements"); }
    // Messages are appended one per line, so the last entry is the most recent one.
    QStringList messages() { return child<QTextEdit>(&page, "textEdit_Messages")->toPlainText().split('\n'); }
    int matrix_row(const QString &name) { return int(column0(table("tableWidget_rxnsMatrix")).indexOf(name)); }
    // Solutes start at column 2, after the name and the "active" check. The result is a table
    // column that can go straight into item(), or -1 if the solute has no column.
    int matrix_column(const QString &solute)
    {
        QTableWidget *t = table("tableWidget_rxnsMatrix");
        for (int c = 2; c < t->columnCount(); ++c)
            if (t->horizontalHeaderItem(c)->text() == solute)
                return c;
        return -1;
    }
};

} // namespace

class TestSetupChemsysEdit : public QObject
{
    Q_OBJECT

    const QColor base = format_style().tableCell_background();
    // Marks the row and the solute columns of a reaction that was switched off. The colours are
    // read from the style and not written out, so a change of palette does not break the tests.
    const QColor mark = format_style().tableCell_selected();
    // Marks the row and columns of a reaction whose name was clicked; it says nothing about
    // whether the reaction is in use.
    const QColor highlight = format_style().tableCell_inUse();

private slots:
    // ------------------------------------------------------------------ elements

    void resetDataFillsTheTables()
    {
        // Chlorine is left out, so CaCl+ must not come: a reaction is taken only when all its
        // elements are in the system.
        edit_page p({"H", "O", "C", "Ca"});
        const sim_data *sd = p.m.sd();
        QCOMPARE(names_of(sd->rxnsAq), (QStringList{"OH-", "CO2(aq)", "CaCO3(aq)"}));
        QCOMPARE(column0(p.table("tableWidget_rxns")), names_of(sd->rxnsAq));
        QCOMPARE(column0(p.table("tableWidget_solutes")), names_of(sd->solutes));
        QCOMPARE(child<QComboBox>(&p.page, "comboBox_rxnsList")->currentIndex(), 1);
        // Calcite is collected into the solids but has no row in the reaction table, which was
        // just shown to equal the aqueous list.
        QCOMPARE(names_of(sd->rxnsSolid), QStringList{"Calcite"});
        QVERIFY(p.page.is_modified());
    }

    void addElementThroughTheBrowser()
    {
        edit_page p({"H", "O", "C"});
        // The script answers the dialogs and message boxes the page opens and records them in
        // dialogs and boxes. Both lists keep growing through the test, so an empty boxes list
        // means no warning so far.
        dialog_gates_script gates;
        gates.onDialog = choose("Ca");
        p.page.on_pushButton_addElement_clicked();
        QCOMPARE(gates.dialogs, QStringList{"setup_add_element"});
        // A new element goes to the end of the tree, behind those already there.
        QCOMPARE(tree_names(p.tree()), (QStringList{"H", "O", "C", "Ca"}));
        const sim_data *sd = p.m.sd();
        QVERIFY(names_of(sd->rxnsAq).contains("CaCO3(aq)"));
        QCOMPARE(names_of(sd->rxnsSolid), QStringList{"Calcite"});
        QCOMPARE(column0(p.table("tableWidget_rxns")), names_of(sd->rxnsAq));
        QVERIFY(column0(p.table("tableWidget_solutes")).contains("Ca++"));
        QCOMPARE(child<QComboBox>(&p.page, "comboBox_rxnsList")->currentIndex(), 1);
        QVERIFY(gates.boxes.isEmpty());

        // No reaction names Na+: sodium brings its basis species alone, without a warning.
        gates.onDialog = choose("Na");
        p.page.on_pushButton_addElement_clicked();
        QVERIFY(gates.boxes.isEmpty());
        QCOMPARE(tree_names(p.tree()).last(), QStringLiteral("Na"));
        QVERIFY(column0(p.table("tableWidget_solutes")).contains("Na+"));

        // Chloride's only reaction needs calcium: nothing comes, the element stays, with a
        // warning.
        edit_page q({"H", "O", "C"});
        gates.onDialog = choose("Cl");
        q.page.on_pushButton_addElement_clicked();
        QCOMPARE(gates.boxes.size(), 1);
        QCOMPARE(gates.boxes.first().title, QStringLiteral("Adding Chemical Element"));
        QCOMPARE(gates.boxes.first().text, QStringLiteral("No new reaction or solute added.\nAdd another element that "
                                                          "complexes\n  with this element\nor delete this element."));
        QCOMPARE(tree_names(q.tree()).last(), QStringLiteral("Cl"));
        // The element stays in the tree but its basis species is not added, unlike sodium, whose
        // Na+ came in without any reaction.
        QVERIFY(!names_of(q.m.sd()->solutes).contains("Cl-"));

        // Cancelled: nothing changes.
        gates.onDialog = [](QDialog *d) { d->reject(); return d->result(); };
        p.page.on_pushButton_addElement_clicked();
        // Five elements are left from before: H, O, C, Ca and Na.
        QCOMPARE(p.tree()->topLevelItemCount(), 5);
    }

    void addElementWithItsRedoxPair()
    {
        edit_page p({"H", "O"}, true);
        chemsys_rules rules = p.m.rules();
        // The water reaction is installed before the pairs are compiled, and both steps are done
        // before the browser opens, as its redox box needs the compiled list.
        rules.install_water_redox();
        rules.compile_redoxPairsList();
        dialog_gates_script gates;
        gates.onDialog = choose("Fe", true);
        p.page.on_pushButton_addElement_clicked();
        const sim_data *sd = p.m.sd();
        // The comparison is by pointer: the chosen pair is the compiled record itself, not a copy
        // of it.
        QCOMPARE(sd->redoxpairs, QList<one_rxnRedox *>{sd->redoxpairs_compiled.first()});
        QCOMPARE(sd->redoxpairs.first()->elemname, QStringLiteral("Fe"));
        // The pair brings Fe+++ as a redox reaction, and with Fe+++ present FeOH++ follows. Row 1
        // of the table is therefore the redox one, with the key "AQ,R".
        QCOMPARE(names_of(sd->rxnsAq), (QStringList{"OH-", "Fe+++", "FeOH++"}));
        QVERIFY(names_of(sd->solutes).contains("Fe+++"));
        QCOMPARE(column0(p.table("tableWidget_rxns")), names_of(sd->rxnsAq));
        QCOMPARE(p.table("tableWidget_rxns")->item(1, 2)->text(), QStringLiteral("AQ,R"));
    }

    void removalFromTheTree()
    {
        edit_page p({"H", "O", "C", "Ca", "Cl"});
        QTreeWidget *tree = p.tree();
        // Makes the item current before emitting the signal, as a real click would, so the page
        // finds the same state whichever of the two it reads.
        const auto click = [&](const QString &symbol, int column) {
            QTreeWidgetItem *item = tree->topLevelItem(int(tree_names(tree).indexOf(symbol)));
            tree->setCurrentItem(item);
            emit tree->itemClicked(item, column);
        };
        click("Ca", 0); // only the remove column acts
        QCOMPARE(tree->topLevelItemCount(), 5);

        click("Ca", 1);
        // Only calcium leaves the tree. Chlorine stays although its one reaction, CaCl+, went with
        // the calcium, just as an added element may stay without reactions.
        QCOMPARE(tree_names(tree), (QStringList{"H", "O", "C", "Cl"}));
        QCOMPARE(column0(p.table("tableWidget_rxns")), (QStringList{"OH-", "CO2(aq)"}));
        QCOMPARE(column0(p.table("tableWidget_solutes")), names_of(p.m.sd()->solutes));
        QVERIFY(!column0(p.table("tableWidget_solutes")).contains("Ca++"));
        QVERIFY(p.m.sd()->rxnsSolid.isEmpty());

        click("H", 1);
        QCOMPARE(p.messages().last(), QStringLiteral("##  element [ H ] is fixed, cannot be removed"));
        QCOMPARE(tree->topLevelItemCount(), 4);
        // A fixed element shows "--" in the remove column instead of an icon; item 0 is H.
        QVERIFY(p.tree()->topLevelItem(0)->icon(1).isNull());
        QCOMPARE(p.tree()->topLevelItem(0)->text(1), QStringLiteral("--"));

        // Reset Data after the removal rebuilds from what is left.
        p.page.on_pushButton_resetData_clicked();
        QCOMPARE(names_of(p.m.sd()->rxnsAq), (QStringList{"OH-", "CO2(aq)"}));
    }

    // ------------------------------------------------------------------ gases

    void gasThroughTheBrowserAndBack()
    {
        edit_page p({"H", "O", "C"});
        // Added after the page was built, and the browser still lists it. The element Na is not in
        // the system at this point, which the second half of the test needs.
        p.m.gas("NaGas(g)", {"Na"}, {{"Na+", 1}});
        dialog_gates_script gates;
        gates.onDialog = choose("CO2(g)");
        p.page.on_pushButton_addGas_clicked();
        QCOMPARE(gates.dialogs, QStringList{"setup_add_gas"});
        QCOMPARE(column0(p.table("tableWidget_gases")), QStringList{"CO2(g)"});
        QTableWidget *rxns = p.table("tableWidget_rxns");
        // Gas reactions are listed after the aqueous ones, so the new gas is expected in the last
        // row.
        QCOMPARE(column0(rxns).last(), QStringLiteral("CO2(g)"));
        QCOMPARE(rxns->item(rxns->rowCount() - 1, 2)->text(), QStringLiteral("G"));

        // A gas of an element outside the system brings the element with it.
        gates.onDialog = choose("NaGas(g)");
        p.page.on_pushButton_addGas_clicked();
        QCOMPARE(tree_names(p.tree()).last(), QStringLiteral("Na"));
        QCOMPARE(column0(p.table("tableWidget_gases")), (QStringList{"CO2(g)", "NaGas(g)"}));
        QVERIFY(names_of(p.m.sd()->solutes).contains("Na+"));

        emit p.table("tableWidget_gases")->cellClicked(0, 0); // only the remove column acts
        QCOMPARE(p.m.sd()->gases.size(), 2);
        // Removing the gas also drops its reaction from rxnsGas and from the reaction table, while
        // the second gas and the element it brought remain.
        emit p.table("tableWidget_gases")->cellClicked(0, 1);
        QCOMPARE(column0(p.table("tableWidget_gases")), QStringList{"NaGas(g)"});
        QVERIFY(!column0(rxns).contains("CO2(g)"));
        QCOMPARE(names_of(p.m.sd()->rxnsGas), QStringList{"NaGas(g)"});
    }

    // ------------------------------------------------------------------ a project

    // Loading ends with the solids, the compiled pairs and the matrix; removal and Reset
    // Data unlink the project's and the reader's records without freeing them.
    void projectRecordsOutliveRemovalAndReset()
    {
        SETUP_REQUIRE_CMP();
        QJsonObject doc = setup_fixture::project_document();
        // Redox is switched on in the document before the project is opened, so that loading has
        // pairs to compile; the check on redoxpairs_compiled relies on it.
        setup_fixture::set_key(doc, "control parameters", "redox", "1");
        setup_fixture::project p = setup_fixture::open_project(doc);
        const sim_data *project = p.mgr->sdata;
        // The names are copied out now, because the same records are read again at the end and
        // need something independent to be compared with.
        const QStringList projectRxns = names_of(project->rxnsAq);
        const QStringList projectSolutes = names_of(project->solutes);
        {
            // The page lives in an inner scope so that its destructor has run before the final
            // checks, and records it wrongly freed would be noticed there too.
            setup page;
            setup_fixture::show_on(page, p);
            const sim_data *sd = p.sd();
            QVERIFY(p.batch->find_idxBatch_solidRxn("Calcite") != tovu_not_found);
            QVERIFY(p.batch->find_idxBatch_solid("Calcite") != tovu_not_found);
            QVERIFY(!sd->redoxpairs_compiled.isEmpty());
            QCOMPARE(child<QTableWidget>(&page, "tableWidget_rxnsMatrix")->rowCount(), int(sd->rxnsAq.size()));
            // Loading fills the tables and the matrix through the same page, but must not count as
            // an edit.
            QVERIFY(!page.is_modified());

            QTreeWidget *tree = child<QTreeWidget>(&page, "treeWidget_elements");
            tree->setCurrentItem(tree->topLevelItem(1)); // Ca, the project's own record
            QCOMPARE(tree->currentItem()->text(0), QStringLiteral("Ca"));
            emit tree->itemClicked(tree->currentItem(), 1);
            QVERIFY(p.batch->find_idxBatch_solute("Ca++") == tovu_not_found);
            page.on_pushButton_resetData_clicked();
            // Reset Data rebuilds from the remaining elements, so without calcium Calcite must not
            // come back.
            QVERIFY(p.batch->find_idxBatch_solidRxn("Calcite") == tovu_not_found);
        }
        // The page is gone; every record the project read is still whole.
        QCOMPARE(names_of(project->rxnsAq), projectRxns);
        QCOMPARE(names_of(project->solutes), projectSolutes);
        QCOMPARE(project->elements.at(1)->symbol, QStringLiteral("Ca"));
        for (const one_rxn *r : p.sd()->rxnsAq)
            QVERIFY(!r->name.isEmpty());
    }

    // ------------------------------------------------------------------ the reaction matrix

    void matrixTogglesRestoreTheirColours()
    {
        edit_page p({"H", "O", "C", "Ca", "Cl"});
        p.page.rxnsMatrix_setup_initial();
        QTableWidget *t = p.table("tableWidget_rxnsMatrix");
        const sim_data *sd = p.m.sd();
        // The four rows are OH-, CO2(aq), CaCO3(aq) and CaCl+. The nine solutes are these four
        // species and the five basis species H2O, H+, HCO3-, Ca++ and Cl-.
        QCOMPARE(t->rowCount(), 4);
        QCOMPARE(t->columnCount(), int(sd->solutes.size()) + 2);
        QCOMPARE(t->horizontalHeaderItem(1)->text(), QStringLiteral("active"));
        QCOMPARE(t->horizontalHeaderItem(2)->toolTip(), " 1.  " + sd->solutes.first()->name);
        QCOMPARE(child<QLineEdit>(&p.page, "lineEdit_rxnsMat_nRxns")->text(), QStringLiteral("4 / 4"));
        QCOMPARE(child<QLineEdit>(&p.page, "lineEdit_rxnsMat_nSolutes")->text(), QStringLiteral("9 / 9"));
        QCOMPARE(child<QLineEdit>(&p.page, "lineEdit_rxnsMat_nElements")->text(), QStringLiteral("5"));
        const int cacl = p.matrix_row("CaCl+");
        const int caco3 = p.matrix_row("CaCO3(aq)");
        // The formed species has -1 and its constituents are positive, as in CaCl+ = Ca++ + Cl-.
        QCOMPARE(t->item(cacl, p.matrix_column("Cl-"))->text(), QStringLiteral("1"));
        QCOMPARE(t->item(cacl, p.matrix_column("CaCl+"))->text(), QStringLiteral("-1"));
        const QList<QList<QColor>> before = colours(t);
        QCOMPARE(before.at(0).at(3), base);

        // CaCl+ out: its row and the columns of its solutes take the mark.
        emit t->cellClicked(cacl, 1);
        QCOMPARE(t->item(cacl, 1)->checkState(), Qt::Unchecked);
        QVERIFY(!sd->rxnsAq.at(p.m.batch.find_idxBatch_rxn("CaCl+", data_species_type::aqueous))->inuse);
        // Row 0 is OH-, which has no calcium: the mark covers whole columns, not just the cells
        // with a coefficient. In the same way the row of CaCl+ is marked across H2O, which it does
        // not contain.
        QCOMPARE(t->item(0, p.matrix_column("Ca++"))->background().color(), mark);
        QCOMPARE(t->item(cacl, p.matrix_column("H2O"))->background().color(), mark);
        QCOMPARE(t->item(0, p.matrix_column("H2O"))->background().color(), base);
        QCOMPARE(child<QLineEdit>(&p.page, "lineEdit_rxnsMat_nRxns")->text(), QStringLiteral("3 / 4"));
        // Two solutes drop out, CaCl+ and Cl-, so 9 becomes 7. Ca++ still counts because CaCO3(aq)
        // uses it, even though its column is marked.
        QCOMPARE(child<QLineEdit>(&p.page, "lineEdit_rxnsMat_nSolutes")->text(), QStringLiteral("7 / 9"));
        QVERIFY(p.page.is_modified());

        // Two reactions sharing Ca++ both out; CaCl+ back in keeps the shared column marked.
        emit t->cellClicked(caco3, 1);
        emit t->cellClicked(cacl, 1);
        // A column loses its mark only when no switched-off reaction holds it any more. Ca++ is
        // still held by CaCO3(aq), Cl- belonged to CaCl+ alone.
        QCOMPARE(t->item(cacl, p.matrix_column("Ca++"))->background().color(), mark);
        QCOMPARE(t->item(cacl, p.matrix_column("Cl-"))->background().color(), base);
        emit t->cellClicked(caco3, 1);
        QCOMPARE(colours(t), before);
        QCOMPARE(child<QLineEdit>(&p.page, "lineEdit_rxnsMat_nRxns")->text(), QStringLiteral("4 / 4"));

        // A name clicked twice highlights its row and columns, then clears them.
        emit t->cellClicked(cacl, 0);
        QCOMPARE(t->item(cacl, p.matrix_column("H2O"))->background().color(), highlight);
        QCOMPARE(t->item(0, p.matrix_column("Cl-"))->background().color(), highlight);
        QCOMPARE(t->item(0, p.matrix_column("H2O"))->background().color(), base);
        emit t->cellClicked(cacl, 0);
        QCOMPARE(colours(t), before);
    }

    void matrixFixedAndStoredOutOfUse()
    {
        edit_page p({"H", "O", "C", "Ca", "Cl"});
        sim_data *sd = p.m.sd();
        one_rxn *redox = p.m.db()->rxnsRedox.first();
        sd->rxnsAq.append(redox); // a redox reaction cannot be switched from the matrix
        one_rxn *co2 = sd->rxnsAq.at(p.m.batch.find_idxBatch_rxn("CO2(aq)", data_species_type::aqueous));
        // Set before the matrix is built, so the reaction enters it as already out of use and not
        // as switched off by a click.
        co2->inuse = false;
        p.page.rxnsMatrix_setup_initial();
        QTableWidget *t = p.table("tableWidget_rxnsMatrix");
        const int fe = p.matrix_row("Fe+++");
        QCOMPARE(t->item(fe, 1)->flags(), Qt::NoItemFlags);
        // Emitting the signal bypasses the item's flags, which would stop a user's click, so this
        // shows that the page itself refuses the switch.
        emit t->cellClicked(fe, 1);
        QVERIFY(redox->inuse);
        QCOMPARE(t->item(fe, 1)->checkState(), Qt::Checked);

        // Stored out of use: unchecked, in the base colour; in and out again marks it.
        const int row = p.matrix_row("CO2(aq)");
        QCOMPARE(t->item(row, 1)->checkState(), Qt::Unchecked);
        QCOMPARE(t->item(row, 3)->background().color(), base);
        emit t->cellClicked(row, 1);
        // The first click puts CO2(aq) in use and the second takes it out, and only this switching
        // paints the mark that the stored state did not have.
        emit t->cellClicked(row, 1);
        QCOMPARE(t->item(row, 3)->background().color(), mark);
        QCOMPARE(t->item(0, p.matrix_column("HCO3-"))->background().color(), mark);

        // Reset Selections: every reaction in use again, the matrix rebuilt.
        child<QPushButton>(&p.page, "pushButton_rxnsMatrix_reset")->click();
        QVERIFY(co2->inuse);
        // The row number found earlier is still valid, as the rebuild keeps the order of the
        // reactions.
        QCOMPARE(t->item(row, 1)->checkState(), Qt::Checked);
        QCOMPARE(t->item(row, 3)->background().color(), base);
    }

    void matrixElementGroup()
    {
        edit_page p({"H", "O", "C", "Ca", "Cl"});
        p.page.rxnsMatrix_setup_initial();
        auto *group = child<QComboBox>(&p.page, "comboBox_rxnsMatrix_elements");
        QStringList entries;
        for (int i = 0; i < group->count(); ++i)
            entries << group->itemText(i);
        // H and O are not offered as groups, although both are in the system. Entry 3 is therefore
        // Cl.
        QCOMPARE(entries, (QStringList{"select", "C", "Ca", "Cl"}));
        group->setCurrentIndex(3);
        QTableWidget *t = p.table("tableWidget_rxnsMatrix");
        QCOMPARE(column0(t), QStringList{"CaCl+"});
        QStringList headers;
        for (int c = 2; c < t->columnCount(); ++c)
            headers << t->horizontalHeaderItem(c)->text();
        // The columns shrink with the rows: only solutes of the reactions shown are kept, so a
        // column number from the full matrix does not hold here.
        QCOMPARE(headers, (QStringList{"CaCl+", "Ca++", "Cl-"}));
        emit t->cellClicked(0, 1);
        // The count covers the whole system, not the group: one row is shown, yet switching it off
        // gives 3 of 4.
        QCOMPARE(child<QLineEdit>(&p.page, "lineEdit_rxnsMat_nRxns")->text(), QStringLiteral("3 / 4"));
        group->setCurrentIndex(0);
        QCOMPARE(t->rowCount(), 4);

        // A matrix without solutes: names and checks only; a name click paints nothing.
        p.page.rxnsMatrix_setup_matrix(p.m.sd()->rxnsAq, {});
        QCOMPARE(t->columnCount(), 2);
        emit t->cellClicked(0, 0);
        emit t->cellClicked(0, 1);
        QCOMPARE(t->item(0, 0)->background().color(), base);
    }
};

TOVU_TEST_MAIN(TestSetupChemsysEdit)
#include "test_setup_chemsys_edit.moc"
