// The element and gas browsers on a database built in the test: lists and searches, the
// choice of an element and of its redox pairs, the tree's check rules and the results the
// page reads, and the gas data with its O2(aq) note.

#include "chemsys_fixture.h"
#include "setup/setup_add_element.h"
#include "setup/setup_add_gas.h"
#include "setup_fixture.h"
#include "tovu_test.h"

#include "foundation/ui/format_style.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QTreeWidget>

using namespace chemsys_fixture;
using namespace setup_fixture;

namespace {

// Clicks the check column of a tree row as the user does: the state flips, then the signal.
void click_check(QTreeWidget *tree, QTreeWidgetItem *item)
{
    // Setting the state from code does not emit itemClicked, so the signal is sent by hand
    // afterwards. The order counts: a slot on the signal must find the new state, as after a real
    // click.
    item->setCheckState(2, item->checkState(2) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    emit tree->itemClicked(item, 2);
}

// Reads the tree from top to bottom, each pair row followed by its solute rows. A pair with two
// solutes gives three values, so three pairs give nine: positions 0, 3 and 6 are pairs, the others
// solutes.
QList<Qt::CheckState> states(QTreeWidget *tree)
{
    QList<Qt::CheckState> out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        out << tree->topLevelItem(i)->checkState(2);
        for (int k = 0; k < tree->topLevelItem(i)->childCount(); ++k)
            out << tree->topLevelItem(i)->child(k)->checkState(2);
    }
    return out;
}

// Three couples of iron: Fe++/Fe+++, FeO+/Fe++ and FeO2-/Fe+++.
void three_iron_pairs(mini &m)
{
    m.solute("FeO+", {"Fe", "O"}, data_species_type::redox, 1);
    m.solute("FeO2-", {"Fe", "O"}, data_species_type::redox, -1);
    m.half_reaction("FeO+", {{"FeO+", -1}, {"Fe++", 1}, {"O2(aq)", 0.25}});
    m.half_reaction("FeO2-", {{"FeO2-", -1}, {"Fe+++", 1}, {"O2(aq)", 0.25}});
}

} // namespace

// Short names so that a whole tree state fits on one line of a comparison.
constexpr Qt::CheckState On = Qt::Checked;
constexpr Qt::CheckState Off = Qt::Unchecked;

// Every test first calls make() and then opens a dialog on the batch. The dialogs are never shown
// or run: widgets are found by object name and driven through click(), setText() or a signal sent
// by hand, so the checks follow at once without an event loop.
class TestSetupBrowsers : public QObject
{
    Q_OBJECT

    std::unique_ptr<mini> m;

    // The database with the page's batch holding H and O, pairs compiled when redox is on.
    void make(bool redox, bool threePairs = false)
    {
        // Replaces the database of an earlier test. The dialog must be created after this call and
        // must not outlive it, since it works on this batch and reader.
        m = std::make_unique<mini>(redox);
        m->basic_species();
        // The extra couples have to be in the database before the pairs are compiled below, or the
        // dialog would offer only the first one.
        if (threePairs)
            three_iron_pairs(*m);
        m->with_elements({"H", "O"});
        if (redox)
            m->rules().compile_redoxPairsList();
    }

private slots:
    // QTest calls this before each test function. Without it, the geometry saved by one test would
    // be restored in the next, and settingsByMode could not count on a first opening.
    void init() { QSettings().clear(); }

    // ------------------------------------------------------------------ elements

    void elementListAndSearch()
    {
        make(false);
        setup_add_element dlg(&m->batch, &m->reader);
        auto *table = child<QTableWidget>(&dlg, "tableWidget_elements");
        // H and O lead and the rest follows by name. The other tests click by row number in this
        // order: 0 is H, 3 is Ca and 5 is Fe. A new element in the basic species would shift those
        // rows.
        QCOMPARE(column0(table), (QStringList{"H", "O", "C", "Ca", "Cl", "Fe", "Na"}));
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("H+"));
        // Elements already in the system are listed, in the in-use colour.
        const QColor inUse = format_style().tableCell_inUse();
        QCOMPARE(table->item(1, 0)->background().color(), inUse);
        QCOMPARE(table->item(1, 1)->background().color(), inUse);
        // Row 2 is C, which is not in the batch. No brush means that no background was set at all,
        // not that it happens to be white.
        QVERIFY(table->item(2, 0)->background().style() == Qt::NoBrush);

        auto *search = child<QLineEdit>(&dlg, "lineEdit_search");
        // The search ignores case: "FE" finds Fe, and "c" below finds C, Ca and Cl.
        search->setText("FE");
        QCOMPARE(column0(table), QStringList{"Fe"});
        search->setText("c");
        QCOMPARE(column0(table), (QStringList{"C", "Ca", "Cl"}));
        // After a search, row 0 is the first element shown.
        emit table->cellClicked(1, 0);
        // In the full list row 1 is O. Getting Ca shows that a click is looked up in the filtered
        // list and not in the complete one.
        QCOMPARE(dlg.selectedElement()->symbol, QStringLiteral("Ca"));
        search->clear();
        QCOMPARE(table->rowCount(), 7);
    }

    void standardModeClick()
    {
        make(false);
        setup_add_element dlg(&m->batch, &m->reader);
        // isHidden() is used because the dialog is never shown: isVisible() would be false for
        // every widget in it and would prove nothing.
        QVERIFY(child<QGroupBox>(&dlg, "groupBox_redox")->isHidden());
        QVERIFY(child<QCheckBox>(&dlg, "checkBox_redox")->isHidden());
        auto *select = child<QPushButton>(&dlg, "pushButton_select");
        QVERIFY(!select->isEnabled());
        one_element *ca = m->loaded_element("Ca");
        // Both flags are set to the opposite of what is expected, so the check after the click can
        // only pass if the click itself wrote them.
        ca->iduse = false;
        ca->redoxuse = true;
        ca->molwt = 40.078;
        // The click goes to column 1, so the row alone decides which element is taken.
        emit child<QTableWidget>(&dlg, "tableWidget_elements")->cellClicked(3, 1);
        QVERIFY(select->isEnabled());
        QCOMPARE(child<QTextEdit>(&dlg, "textEdit_description")->toPlainText(), "data tag : " + QString::number(ca->tag));
        QCOMPARE(child<QLineEdit>(&dlg, "lineEdit_element")->text(), QStringLiteral("Ca"));
        QCOMPARE(child<QLineEdit>(&dlg, "lineEdit_basis")->text(), QStringLiteral("Ca++"));
        QCOMPARE(child<QLineEdit>(&dlg, "lineEdit_molwt")->text(), QStringLiteral("40.078"));
        QVERIFY(ca->iduse && !ca->redoxuse);
        QVERIFY(!dlg.usage_redoxPairs());
    }

    void onePairIsTakenWhole()
    {
        make(true);
        setup_add_element dlg(&m->batch, &m->reader);
        auto *tree = child<QTreeWidget>(&dlg, "treeWidget_redoxPairs");
        auto *all = child<QCheckBox>(&dlg, "checkBox_redoxAllRxns");
        auto *redox = child<QCheckBox>(&dlg, "checkBox_redox");
        // The box waits for an element that has pairs; the click on Fe below enables it.
        QVERIFY(!redox->isEnabled());
        emit child<QTableWidget>(&dlg, "tableWidget_elements")->cellClicked(5, 0); // Fe
        QCOMPARE(tree->topLevelItemCount(), 1);
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("1"));
        QCOMPARE(tree->topLevelItem(0)->text(1), QStringLiteral("Fe++ / Fe+++"));
        QCOMPARE(tree->topLevelItem(0)->text(3), m->db()->rxnsRedox.first()->expression);
        // With a single pair there is nothing to choose: the pair and both its solutes start
        // checked. With three pairs the pair rows start unchecked, see treeCheckRules.
        QCOMPARE(states(tree), (QList<Qt::CheckState>{On, On, On}));
        // isEnabledTo() the parent asks for the box's own state. isEnabled() would also be false
        // because the surrounding group is still disabled, and so could not tell a locked box from
        // a waiting one.
        QVERIFY(all->isChecked() && !all->isEnabledTo(all->parentWidget()));
        QVERIFY(redox->isEnabled());

        redox->click();
        QVERIFY(child<QGroupBox>(&dlg, "groupBox_redox")->isEnabled());
        QVERIFY(m->loaded_element("Fe")->redoxuse);
        QCOMPARE(child<QTextEdit>(&dlg, "textEdit_redoxSetup")->toPlainText(),
                 QStringLiteral("Redox reactions enabled:\nSelect from available reactions"));
        QVERIFY(dlg.usage_redoxPairs());

        one_rxnRedox *pair = m->sd()->redoxpairs_compiled.first();
        QCOMPARE(dlg.allRedoxSolutes(), pair->solutes);
        QCOMPARE(dlg.selectedRedoxPairs(), QList<one_rxnRedox *>{pair});
        // The compiled pair is marked with the element it was taken for. The mark sits in the
        // batch's data and not in the dialog, so it has to be removed again when the choice is
        // dropped.
        QCOMPARE(pair->elemname, QStringLiteral("Fe"));
        QVERIFY(dlg.unusedRedoxPairs().isEmpty());
        QCOMPARE(dlg.selectedRedoxSolutes(), pair->solutes);
        QVERIFY(dlg.unusedRedoxSolutes().isEmpty());

        // The second click takes the tick away. Only the end of the text is compared, so earlier
        // messages may stand before it.
        redox->click();
        QVERIFY(child<QTextEdit>(&dlg, "textEdit_redoxSetup")->toPlainText().endsWith("Redox reactions disabled"));
        QVERIFY(!m->loaded_element("Fe")->redoxuse);
    }

    // An element already in the system leaves nothing of the element before it selectable.
    void elementInTheBatchClearsThePairs()
    {
        make(true);
        setup_add_element dlg(&m->batch, &m->reader);
        auto *table = child<QTableWidget>(&dlg, "tableWidget_elements");
        emit table->cellClicked(5, 0); // Fe, with its pair
        child<QCheckBox>(&dlg, "checkBox_redox")->click();
        // H is listed although it is in use, so it can be clicked; the click then has to undo all
        // that the one on Fe had set up.
        emit table->cellClicked(0, 0); // H, in the batch
        QCOMPARE(child<QTextEdit>(&dlg, "textEdit_description")->toPlainText(),
                 QStringLiteral("This element was already selected.\n"));
        QCOMPARE(child<QTreeWidget>(&dlg, "treeWidget_redoxPairs")->topLevelItemCount(), 0);
        QVERIFY(!child<QPushButton>(&dlg, "pushButton_select")->isEnabled());
        QVERIFY(dlg.allRedoxSolutes().isEmpty());
        QVERIFY(dlg.selectedRedoxPairs().isEmpty());
        // The pair outlives the dialog in the batch's data, so a name left here would still tie it
        // to Fe.
        QVERIFY(m->sd()->redoxpairs_compiled.first()->elemname.isEmpty());
    }

    void elementWithoutPairsDropsAnEarlierTick()
    {
        make(true);
        setup_add_element dlg(&m->batch, &m->reader);
        auto *table = child<QTableWidget>(&dlg, "tableWidget_elements");
        auto *redox = child<QCheckBox>(&dlg, "checkBox_redox");
        auto *tree = child<QTreeWidget>(&dlg, "treeWidget_redoxPairs");
        emit table->cellClicked(5, 0);
        redox->click();
        // Ca is a valid choice without pairs. The tree is greyed and the tick removed, but unlike
        // for H the select button stays enabled.
        emit table->cellClicked(3, 0); // Ca has no pair
        QVERIFY(!tree->isEnabled());
        QCOMPARE(tree->styleSheet(), QStringLiteral("background-color: #ddd;"));
        QVERIFY(!redox->isEnabled() && !redox->isChecked());
        QVERIFY(!dlg.usage_redoxPairs());
        QVERIFY(dlg.allRedoxSolutes().isEmpty());
        QVERIFY(child<QPushButton>(&dlg, "pushButton_select")->isEnabled());
    }

    void treeCheckRules()
    {
        make(true, true);
        setup_add_element dlg(&m->batch, &m->reader);
        auto *tree = child<QTreeWidget>(&dlg, "treeWidget_redoxPairs");
        auto *all = child<QCheckBox>(&dlg, "checkBox_redoxAllRxns");
        auto *select = child<QPushButton>(&dlg, "pushButton_select");
        emit child<QTableWidget>(&dlg, "tableWidget_elements")->cellClicked(5, 0);
        QCOMPARE(tree->topLevelItemCount(), 3);
        QCOMPARE(tree->topLevelItem(2)->text(0), QStringLiteral("3"));
        QCOMPARE(tree->topLevelItem(1)->text(1), QStringLiteral("FeO+ / Fe++"));
        // Each group of three is a pair row and its two solutes. With more than one pair no pair
        // is chosen in advance, while the solutes start checked.
        QCOMPARE(states(tree), (QList<Qt::CheckState>{Off, On, On, Off, On, On, Off, On, On}));
        QVERIFY(!all->isChecked() && all->isEnabledTo(all->parentWidget())); // the group itself waits for the tick
        // The pair rows decide what is selected; checked solutes under an unchecked pair do not
        // count.
        QVERIFY(dlg.selectedRedoxPairs().isEmpty());
        QCOMPARE(names_of(dlg.allRedoxSolutes()), (QStringList{"Fe++", "Fe+++", "FeO+", "FeO2-"}));

        // Unchecking Fe++ under the first pair unchecks every Fe++ row.
        click_check(tree, tree->topLevelItem(0)->child(0));
        // Fe++ is at position 1 under the first pair and at position 5 under the second. Both go
        // off with one click; the third pair has no Fe++ and stays as it was.
        QCOMPARE(states(tree), (QList<Qt::CheckState>{Off, Off, On, Off, On, Off, Off, On, On}));
        QVERIFY(!all->isChecked());
        // No pair is checked at this point, only solutes, and the button is still enabled. It goes
        // off at the end of the test, when all nine rows are unchecked.
        QVERIFY(select->isEnabled());

        // Pair rows one by one: their solutes follow, and "Select All" with the last.
        click_check(tree, tree->topLevelItem(0));
        // Checking the first pair brings back its own Fe++ and, at position 5, the one under the
        // second pair, which is itself still unchecked.
        QCOMPARE(states(tree), (QList<Qt::CheckState>{On, On, On, Off, On, On, Off, On, On}));
        click_check(tree, tree->topLevelItem(1));
        QVERIFY(!all->isChecked());
        // A copy of the list of pairs in their compiled order, which is also the order of the rows
        // in the tree.
        const QList<one_rxnRedox *> pairs = m->sd()->redoxpairs_compiled;
        QCOMPARE(dlg.selectedRedoxPairs(), (QList<one_rxnRedox *>{pairs.at(0), pairs.at(1)}));
        QCOMPARE(dlg.unusedRedoxPairs(), QList<one_rxnRedox *>{pairs.at(2)});
        // Two pairs sharing Fe++: three solutes, the shared one once, where it first came.
        QCOMPARE(names_of(dlg.selectedRedoxSolutes()), (QStringList{"Fe++", "Fe+++", "FeO+"}));
        QCOMPARE(names_of(dlg.unusedRedoxSolutes()), QStringList{"FeO2-"});
        click_check(tree, tree->topLevelItem(2));
        QVERIFY(all->isChecked());
        // Unchecking one pair is enough to clear "Select All" again.
        click_check(tree, tree->topLevelItem(2));
        QVERIFY(!all->isChecked());

        // "Select All" takes every row; nothing is left unused. The pair group works once
        // the redox box is ticked.
        child<QCheckBox>(&dlg, "checkBox_redox")->click();
        all->click();
        // Nine rows: three pairs with two solutes each.
        QCOMPARE(states(tree), QList<Qt::CheckState>(9, On));
        QVERIFY(select->isEnabled());
        QCOMPARE(dlg.selectedRedoxPairs(), pairs);
        QVERIFY(dlg.unusedRedoxPairs().isEmpty());
        // The result is not used. As elsewhere in these tests, the unused solutes are read only
        // after the selected ones have been asked for; keep that order.
        dlg.selectedRedoxSolutes();
        QVERIFY(dlg.unusedRedoxSolutes().isEmpty());
        all->click();
        QCOMPARE(states(tree), QList<Qt::CheckState>(9, Off));
        QVERIFY(!select->isEnabled());
    }

    void settingsByMode()
    {
        make(true);
        {
            // The block destroys the first dialog before the settings are read and the second one
            // is opened.
            setup_add_element dlg(&m->batch, &m->reader);
            // A first opening shows the whole form, buttons included.
            QVERIFY(dlg.height() > child<QPushButton>(&dlg, "pushButton_select")->geometry().bottom());
            dlg.resize(640, 500);
            // Leaving through cancel stores the geometry as well; the new size does not depend on
            // an element being selected.
            child<QPushButton>(&dlg, "pushButton_cancel")->click();
        }
        QSettings s;
        s.beginGroup("ELEMENTS_LIST");
        // The keys carry the mode as a prefix. This dialog ran with redox on, so only the redox_
        // keys exist and the size for the standard mode is untouched.
        QVERIFY(s.contains("redox_geometry") && s.contains("redox_wx") && s.contains("redox_height"));
        QVERIFY(!s.contains("std_geometry"));
        s.endGroup();
        setup_add_element again(&m->batch, &m->reader);
        QCOMPARE(again.size(), QSize(640, 500));
    }

    void quickGuideThroughItsHook()
    {
        make(true);
        setup_add_element dlg(&m->batch, &m->reader);
        // Has to run before a maker is installed, since the hook is static and shared by all
        // dialogs of the class.
        dlg.on_pushButton_redoxQ1_clicked(); // no maker installed: nothing happens
        int made = 0;
        setup_add_element::set_quick_guide_maker([&made](QWidget *parent) {
            ++made;
            // The guide gets the dialog as its parent, so it is deleted with it. Qt::Window makes
            // it a window of its own in spite of the parent, which the search below relies on.
            return new QWidget(parent, Qt::Window);
        });
        dlg.on_pushButton_redoxQ1_clicked();
        dlg.on_pushButton_redoxQ1_clicked();
        // The maker holds a reference to the local counter, so it has to be removed before this
        // function ends. It is done ahead of the comparisons because a failing QCOMPARE returns at
        // once and would leave the hook in place.
        setup_add_element::set_quick_guide_maker(nullptr);
        // Two clicks, one call: the second click uses the window that is already there.
        QCOMPARE(made, 1);
        QList<QWidget *> windows;
        for (QWidget *w : dlg.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (w->isWindow())
                windows << w;
        QCOMPARE(windows.size(), 1);
        // The maker sets no title, so this one comes from the dialog.
        QCOMPARE(windows.first()->windowTitle(), QStringLiteral("Quick Guide: Redox Reaction Pairs"));
    }

    // ------------------------------------------------------------------ gases

    void gasListAndSearch()
    {
        make(false);
        m->gas("CO2(g)", {"C", "O"}, {{"H2O", -1}, {"H+", 1}, {"HCO3-", 1}});
        m->gas("H2(g)", {"H"}, {{"O2(aq)", -0.5}, {"H2O", 1}});
        m->gas("CH4(g)", {"C", "H"}, {{"HCO3-", 1}});
        // The batch's gas differs only in case and still hides the database's.
        auto *own = m->sd()->make<one_gas>();
        own->name = "co2(G)";
        // Put into the batch before the dialog is created, because the list checked below is read
        // straight after opening.
        m->rules().append_gas(own, false);
        setup_add_gas dlg(&m->batch, &m->reader);
        auto *table = child<QTableWidget>(&dlg, "tableWidget_gases");
        // CO2(g) is left out, and the rest keeps the order of the database: H2(g) before CH4(g),
        // not sorted by name.
        QCOMPARE(column0(table), (QStringList{"H2(g)", "CH4(g)"}));
        QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("gases"));
        auto *search = child<QLineEdit>(&dlg, "lineEdit_search");
        search->setText("CH");
        // The result for "CH" is kept and compared with that for "ch", so the two searches must
        // agree before the content itself is checked.
        const QStringList upper = column0(table);
        search->setText("ch");
        QCOMPARE(column0(table), upper);
        QCOMPARE(upper, QStringList{"CH4(g)"});
        // Row 0 is now CH4(g).
        emit table->cellClicked(0, 0);
        QCOMPARE(dlg.gas_selected(), m->loaded_gas("CH4(g)"));
        search->clear();
        // Two rows and not three: clearing the search does not bring back the gas that the batch
        // already has. The choice made in the filtered list also survives, although its row has
        // moved.
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(dlg.gas_selected(), m->loaded_gas("CH4(g)"));
    }

    void gasDataAndTheO2Note()
    {
        make(true);
        // H2(g) is added first, so it is row 0 of the table and its reaction is rxnsGas.first()
        // below.
        m->gas("H2(g)", {"H"}, {{"O2(aq)", -0.5}, {"H2O", 1}});
        m->gas("CO2(g)", {"C", "O"}, {{"H2O", -1}, {"H+", 1}, {"HCO3-", 1}});
        one_gas *h2 = m->loaded_gas("H2(g)");
        h2->tag = 7;
        h2->molwt = 2.01588;
        h2->molarvolume = 24.5;
        h2->fcoeff = 0.98;
        setup_add_gas dlg(&m->batch, &m->reader);
        auto *select = child<QPushButton>(&dlg, "pushButton_select");
        auto *text = child<QTextEdit>(&dlg, "textEdit_description");
        QVERIFY(!select->isEnabled());
        emit child<QTableWidget>(&dlg, "tableWidget_gases")->cellClicked(0, 0);
        QVERIFY(select->isEnabled());
        QCOMPARE(child<QLineEdit>(&dlg, "lineEdit_element")->text(), QStringLiteral("H2(g)"));
        QCOMPARE(child<QLineEdit>(&dlg, "lineEdit_molwt")->text(), QStringLiteral("2.01588"));
        const QString expression = m->db()->rxnsGas.first()->expression;
        QCOMPARE(text->toPlainText(), "data tag : 7\nmolar volume : 24.5\nfugacity coef. : 0.98\n\nnote O2(aq) in reaction:\n"
                                          + expression);
        // Blocks are counted from 0: tag, molar volume, fugacity coefficient, an empty line, then
        // the note as number 4 and the expression as number 5.
        const QTextBlock note = text->document()->findBlockByNumber(4);
        QCOMPARE(note.begin().fragment().charFormat().foreground().color(), QColor(0xff, 0, 0));
        // The red must end with the note; without a reset of the text colour, the expression below
        // it would turn red as well.
        QVERIFY(text->document()->findBlockByNumber(5).begin().fragment().charFormat().foreground().style()
                == Qt::NoBrush);

        // Without redox reactions on, or for a gas without O2(aq), there is no note.
        emit child<QTableWidget>(&dlg, "tableWidget_gases")->cellClicked(1, 0);
        QVERIFY(!text->toPlainText().contains("note O2(aq)"));
    }

    void gasWithoutDataKeepsTheEarlierChoice()
    {
        make(false);
        m->gas("CO2(g)", {"C", "O"}, {{"H2O", -1}, {"H+", 1}, {"HCO3-", 1}});
        m->gas("Ghost(g)", {"C"}, {{"HCO3-", 1}});
        // Works because Ghost(g) was added last. The row still appears in the table, so a click
        // can land on a reaction that has no gas record.
        m->db()->gases.removeLast(); // its reaction stays, its gas record goes
        setup_add_gas dlg(&m->batch, &m->reader);
        auto *table = child<QTableWidget>(&dlg, "tableWidget_gases");
        emit table->cellClicked(0, 0);
        // Kept in order to show that the error is added below the data of CO2(g) and does not
        // replace it.
        const QString before = child<QTextEdit>(&dlg, "textEdit_description")->toPlainText();
        emit table->cellClicked(1, 0);
        // The failed click leaves CO2(g) chosen, so the button still has something valid to
        // accept.
        QVERIFY(child<QPushButton>(&dlg, "pushButton_select")->isEnabled());
        QCOMPARE(dlg.gas_selected(), m->loaded_gas("CO2(g)"));
        QCOMPARE(child<QTextEdit>(&dlg, "textEdit_description")->toPlainText(),
                 before + "\n## ERROR: gas data for gas rxn [ Ghost(g) ] not found.");

        // The dialog closes as accepted without having been shown, and the geometry is stored on
        // this way out too.
        child<QPushButton>(&dlg, "pushButton_select")->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(QSettings().contains("GASES_LIST/geometry"));
    }
};

// As in any test whose Q_OBJECT class sits in the source file, the .moc has to be included below
// the class.
TOVU_TEST_MAIN(TestSetupBrowsers)
#include "test_setup_browsers.moc"
