// The plots window's Variables tab: the tables built from the stacked waters, their sorts and
// views, the selected-variable lists, and the axis-variable chooser.

#include "dialog_gates_script.h"
#include "plots_window_support.h"
#include "plots/setVariable.h"
#include "tovu_test.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabWidget>

using namespace plots_window;

namespace {

// A window with these waters of the folder stacked, on the Variables tab.
struct window
{
    // Each test builds its own window as a local, so selections, stack and axis variables end with
    // the test that made them.
    plots_driver w;

    // Each inner list is a path in the file tree, the file name and then the water, and the waters
    // are stacked in the order given.
    window(const QString &root, const QList<QStringList> &waters) { stack(w, root, waters); }
    void enter_variables() { plots_window::enter_variables(w); }
    QTableWidget *table(const char *name) { return child<QTableWidget>(&w, name); }
    QComboBox *combo(const char *name) { return child<QComboBox>(&w, name); }
    QPushButton *button(const char *name) { return child<QPushButton>(&w, name); }
    // A click on a row of a multi-selection table toggles it.
    void click_row(const char *tableName, const QString &text)
    {
        // The row is toggled through its item and not by a mouse event. The text must match column
        // 0 exactly, leading blanks included, and the search stops at the first match, so a name
        // listed twice can be reached here at its upper row only.
        QTableWidget *t = table(tableName);
        for (int r = 0; r < t->rowCount(); ++r) {
            if (t->item(r, 0)->text() == text) {
                t->item(r, 0)->setSelected(!t->item(r, 0)->isSelected());
                return;
            }
        }
        // qFatal ends the whole test program, so a misspelt row name cannot pass as a click that
        // changed nothing.
        qFatal("no row %s", qPrintable(text));
    }
};

// Plays the chooser: a category button, a row and a type entry, then Select.
std::function<int(QDialog *)> choose(const char *radio, const QString &row, int type, QList<bool> *selectable = nullptr)
{
    // The lambda copies its captures, but radio and selectable are pointers: the characters and
    // the list they point to must still exist when the dialog opens, which is after choose has
    // returned.
    return [=](QDialog *d) {
        if (radio)
            child<QRadioButton>(d, radio)->click();
        // The rows are searched after the category click because each category fills the same
        // table with its own names. If no row matches, the dialog keeps its own choice.
        auto *t = child<QTableWidget>(d, "tableWidget_variables");
        for (int r = 0; r < t->rowCount(); ++r) {
            if (t->item(r, 0)->text() == row) {
                // Setting the current cell does not emit itemClicked, which Qt sends for mouse
                // clicks, so the signal is emitted by hand as well.
                t->setCurrentCell(r, 0);
                emit t->itemClicked(t->item(r, 0));
            }
        }
        auto *select = child<QPushButton>(d, "pushButton_select");
        // The state of Select is noted twice, before and after the type is set, so a caller gets
        // two entries per dialog.
        if (selectable)
            selectable->append(select->isEnabled());
        // A negative type leaves the type box as the dialog set it.
        if (type >= 0)
            child<QComboBox>(d, "comboBox_types")->setCurrentIndex(type);
        if (selectable)
            selectable->append(select->isEnabled());
        // Clicking a disabled button does nothing and would leave the dialog open, so Cancel
        // closes it in that case. The result code returned is the one the clicked button left in
        // the dialog.
        if (select->isEnabled())
            select->click();
        else
            child<QPushButton>(d, "pushButton_cancel")->click();
        return d->result();
    };
}

} // namespace

// Drives the tab through its widgets and compares what the tables show with the lists the window
// reports. The tests share one folder of result files, written once, while the store is cleared
// before each test and each data row.
class test_plots_variables : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;
    QString root;

private slots:
    void initTestCase()
    {
        // A failure here makes Qt Test skip the tests that follow, so none of them runs on a
        // half-written folder.
        root = tmp.filePath("projects");
        QVERIFY(write_folder(root));
    }
    void init() { clear_store(); }

    void tables_of_the_stacked_waters()
    {
        window v(root, {{"coast.jsdb", "sea"}, {"coast.jsdb", "river"}, {"lake.summer.jsdb", "W1"}});
        // Seven of these rows also appear for "sea" alone; the eighth is the extra label that W1
        // brings, and the blank at its end is part of the text.
        QCOMPARE(column(v.table("tableWidget_waterProps")),
                 (QStringList{"T (deg. C)", "mass density (g/cc)", "charge balance", "ionic strength",
                              "alkalinity (carb.)", "water pH", "Eh (volts)", "redox Fe+++/Fe++ solutes ratio "}));
        // A solute found in several waters is listed once: "sea" alone already gives these same
        // five names.
        QCOMPARE(column(v.table("tableWidget_solutes")), (QStringList{"Ca++", "CaCl+", "Cl-", "HCO3-", "Na+"}));
        QCOMPARE(column(v.table("tableWidget_solids")), (QStringList{"albite", "Calcite", "Halite"}));
        QCOMPARE(v.w.gasNames(), QList<QString>{"CO2(g)"});
        QCOMPARE(v.table("tableWidget_solutes")->rowHeight(0), 20);
        QCOMPARE(v.table("tableWidget_waterProps")->rowHeight(0), 14);

        // An empty stack leaves the fixed rows only.
        child<QPushButton>(&v.w, "pushButton_filesClearSelection")->click();
        // The tab is entered anew so that the tables are read as built from the empty stack.
        v.enter_variables();
        QCOMPARE(v.table("tableWidget_solutes")->rowCount(), 0);
        // Still eight and not seven: the window keeps an extra label after the water that brought
        // it has left the stack.
        QCOMPARE(v.table("tableWidget_waterProps")->rowCount(), 8);
    }

    void solute_views()
    {
        window v(root, {{"coast.jsdb", "sea"}});
        QComboBox *sort = v.combo("comboBox_solutesSort");
        QTableWidget *t = v.table("tableWidget_solutes");
        sort->setCurrentIndex(1);
        // This view leaves out CaCl+, the one solute here that the next view lists under two
        // elements.
        QCOMPARE(column(t), (QStringList{"Ca++", "Cl-", "HCO3-", "Na+"}));
        sort->setCurrentIndex(2);
        // Element headings are ordinary rows, told apart by eight leading blanks. CaCl+ stands at
        // rows 6 and 8, under Ca and under Cl, and H+, OH- and H2O appear in this view only.
        QCOMPARE(column(t), (QStringList{"        H", "H+", "OH-", "H2O", "        Ca", "Ca++", "CaCl+", "        Cl",
                                         "CaCl+", "Cl-", "        C", "HCO3-", "        Na", "Na+"}));
        QCOMPARE(t->item(0, 0)->foreground().color(), QColor(Qt::red));
        QVERIFY(t->item(0, 0)->textAlignment() & Qt::AlignLeft);
        QVERIFY(t->item(0, 0)->flags() & Qt::ItemIsSelectable);

        // A solute under two elements: each row selected adds it; Select All takes its first row.
        v.click_row("tableWidget_solutes", "CaCl+");
        // Row 8 is taken by its index, as a search for the text would stop at row 6 and toggle
        // that one off again.
        t->item(8, 0)->setSelected(true);
        QCOMPARE(v.w.selectedSolutes(), (QList<QString>{"CaCl+", "CaCl+"}));
        v.button("pushButton_clearListSolutes")->click();
        QVERIFY(v.w.selectedSolutes().isEmpty());
        // Clearing has to empty both the list and the highlighted rows, or the next click would
        // toggle a row the list no longer holds.
        QVERIFY(t->selectedItems().isEmpty());
        t->item(0, 0)->setSelected(true);
        QCOMPARE(v.w.selectedSolutes(), QList<QString>{"        H"});
        v.button("pushButton_allListSolutes")->click();
        // The heading chosen before stays in front, and Select All appends five names after it. It
        // skips the other headings and H+, OH- and H2O, and takes CaCl+ once although it has two
        // rows.
        QCOMPARE(v.w.selectedSolutes(),
                 (QList<QString>{"        H", "Ca++", "CaCl+", "Cl-", "HCO3-", "Na+"}));

        // Another view empties the selection.
        sort->setCurrentIndex(0);
        QVERIFY(v.w.selectedSolutes().isEmpty());
        QCOMPARE(column(t), (QStringList{"Ca++", "CaCl+", "Cl-", "HCO3-", "Na+"}));
    }

    void solid_views()
    {
        window v(root, {{"coast.jsdb", "sea"}, {"coast.jsdb", "river"}});
        QComboBox *sort = v.combo("comboBox_solidsSort");
        QCOMPARE(sort->itemText(2), QString("              case sensitive"));
        sort->setCurrentIndex(2);
        // Capitals sort before small letters when case counts, so "albite" moves from first place
        // to last.
        QCOMPARE(column(v.table("tableWidget_solids")), (QStringList{"Calcite", "Halite", "albite"}));
        sort->setCurrentIndex(1);
        QCOMPARE(column(v.table("tableWidget_solids")), (QStringList{"albite", "Calcite", "Halite"}));
        QCOMPARE(v.w.solidNames(), (QList<QString>{"albite", "Calcite", "Halite"}));
    }

    // The selected lists keep the order of the clicks, and Select All appends top to bottom.
    void selection_order_is_kept()
    {
        window v(root, {{"coast.jsdb", "sea"}});
        v.click_row("tableWidget_waterProps", "water pH");
        v.click_row("tableWidget_waterProps", "T (deg. C)");
        v.click_row("tableWidget_waterProps", "ionic strength");
        QCOMPARE(v.w.selectedWaterProps(), (QList<QString>{"water pH", "T (deg. C)", "ionic strength"}));
        v.click_row("tableWidget_waterProps", "T (deg. C)");
        // The second click on "T (deg. C)" removes it and closes the gap; the other two keep their
        // order.
        QCOMPARE(v.w.selectedWaterProps(), (QList<QString>{"water pH", "ionic strength"}));
        v.button("pushButton_allListWaterprops")->click();
        // The two names already chosen are neither repeated nor moved. The remaining five follow
        // in table order, which puts the temperature third although it is the table's first row.
        QCOMPARE(v.w.selectedWaterProps(),
                 (QList<QString>{"water pH", "ionic strength", "T (deg. C)", "mass density (g/cc)", "charge balance",
                                 "alkalinity (carb.)", "Eh (volts)"}));
        v.button("pushButton_clearListWaterProps")->click();
        QVERIFY(v.w.selectedWaterProps().isEmpty());

        v.combo("comboBox_category")->setCurrentIndex(2);
        v.click_row("tableWidget_solids", "Halite");
        v.click_row("tableWidget_solids", "Calcite");
        // The table lists Calcite above Halite, so this order can come from the clicks alone.
        QCOMPARE(v.w.selectedSolids(), (QList<QString>{"Halite", "Calcite"}));
    }

    void category_box_and_pages()
    {
        window v(root, {{"coast.jsdb", "sea"}});
        auto *pages = child<QStackedWidget>(&v.w, "stackedWidget_variables");
        QComboBox *category = v.combo("comboBox_category");
        QCOMPARE(category->count(), 4);
        auto *model = qobject_cast<QStandardItemModel *>(category->model());
        // The fourth entry is present but cannot be chosen. The combo box has no call of its own
        // for this flag, hence the look into its item model.
        QVERIFY(!model->item(3)->isEnabled());
        // The box index is also the page index. Leaving both at 2 with a solid selected lets the
        // checks below tell a reset from a fresh window.
        category->setCurrentIndex(2);
        QCOMPARE(pages->currentIndex(), 2);
        v.click_row("tableWidget_solids", "Halite");
        // Entering the tab again returns to the water page with nothing selected.
        v.enter_variables();
        QCOMPARE(category->currentIndex(), 0);
        QCOMPARE(pages->currentIndex(), 0);
        QVERIFY(v.w.selectedSolids().isEmpty());
    }

    void chooser_needs_stacked_waters()
    {
        dialog_gates_script gates;
        plots_driver w;
        // The button is enabled by hand, since a click on a disabled button would do nothing and
        // the message could not be checked.
        child<QPushButton>(&w, "pushButton_setVariableX")->setEnabled(true);
        child<QPushButton>(&w, "pushButton_setVariableX")->click();
        QCOMPARE(gates.texts(), QStringList{"No data set has been selected"});
        QVERIFY(gates.dialogs.isEmpty());
    }

    void chooser_results_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("row");
        // "type" is the entry to pick in the type box, with -1 for none, and "typeIndex" is what
        // the axis must report. Entry 0 is no real type, so a picked entry reports one less: 3
        // gives 2 and 2 gives 1. A water property reports -1 and the data order -2.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("typeIndex");
        QTest::newRow("accepted at once") << "" << "" << -1 << 0 << "T (deg. C)" << -1;
        QTest::newRow("water property") << "radioButton_waterProp" << "ionic strength" << -1 << 0 << "ionic strength"
                                        << -1;
        QTest::newRow("solute activity") << "radioButton_solute" << "Cl-" << 3 << 1 << "Cl-" << 2;
        QTest::newRow("solid log K") << "radioButton_solid" << "Halite" << 2 << 2 << "Halite" << 1;
        QTest::newRow("water data order") << "radioButton_dataOrder" << "" << -1 << 4 << "Water data order" << -2;
    }
    void chooser_results()
    {
        QFETCH(QString, radio);
        QFETCH(QString, row);
        QFETCH(int, type);
        QFETCH(int, category);
        QFETCH(QString, name);
        QFETCH(int, typeIndex);
        dialog_gates_script gates;
        window v(root, {{"coast.jsdb", "sea"}});
        // This array must outlive the click below, because choose keeps only the pointer to its
        // characters.
        const QByteArray r = radio.toLatin1();
        gates.onDialog = choose(radio.isEmpty() ? nullptr : r.constData(), row, type);
        child<QPushButton>(&v.w, "pushButton_setVariableX")->setEnabled(true);
        child<QPushButton>(&v.w, "pushButton_setVariableX")->click();
        QCOMPARE(gates.dialogs, QStringList{"setVariable"});
        QCOMPARE(int(v.w.axisX().category), category);
        QCOMPARE(v.w.axisX().name, name);
        QCOMPARE(v.w.axisX().typeIndex, typeIndex);
        QCOMPARE(child<QLineEdit>(&v.w, "lineEdit_variableX")->text(), name);
        // Choosing for X must leave the Y axis unset.
        QVERIFY(v.w.axisY().name.isEmpty());
    }

    // A solute or solid needs a real type: " Select" keeps Select disabled.
    void chooser_needs_a_type()
    {
        dialog_gates_script gates;
        window v(root, {{"coast.jsdb", "sea"}});
        QList<bool> selectable;
        gates.onDialog = choose("radioButton_solute", "Na+", 0, &selectable);
        child<QPushButton>(&v.w, "pushButton_setVariableY")->setEnabled(true);
        child<QPushButton>(&v.w, "pushButton_setVariableY")->click();
        // Neither the row nor entry 0 enables Select, so the player takes Cancel and the Y axis
        // stays as it was.
        QCOMPARE(selectable, (QList<bool>{false, false}));
        QVERIFY(v.w.axisY().name.isEmpty());
        QVERIFY(child<QLineEdit>(&v.w, "lineEdit_variableY")->text().isEmpty());
    }

    // Within one dialog each category keeps its row and type; a new dialog starts afresh.
    void chooser_remembers_per_category()
    {
        window v(root, {{"coast.jsdb", "sea"}});
        setVariable d(&v.w);
        // The last two arguments name a solute, yet the dialog opens on the first water property,
        // as the next check shows.
        d.setup_axisVariable(v.w.waterPropNames(), v.w.soluteNames(), v.w.solidNames(), v.w.gasNames(), {},
                             variable_lists::solute_types(), variable_lists::solid_types(), {}, cat_solute, "Na+");
        auto *types = child<QComboBox>(&d, "comboBox_types");
        auto *t = child<QTableWidget>(&d, "tableWidget_variables");
        auto *variable = child<QLineEdit>(&d, "lineEdit_variable");
        QCOMPARE(variable->text(), QString("T (deg. C)"));
        QCOMPARE(types->itemText(0), QString(" N/A"));
        child<QRadioButton>(&d, "radioButton_solute")->click();
        // Entry 0 plus four real types, so entry 4 chosen below comes back as type index 3.
        QCOMPARE(types->count(), 5);
        // Row 3 of the solutes of "sea" is HCO3-.
        t->setCurrentCell(3, 0);
        emit t->itemClicked(t->item(3, 0));
        types->setCurrentIndex(4);
        child<QRadioButton>(&d, "radioButton_solid")->click();
        QCOMPARE(column(t), (QStringList{"Calcite", "Halite"}));
        // The solids have not been given a type yet, so the solutes' entry 4 must not carry over
        // to them.
        QCOMPARE(types->currentIndex(), 0);
        child<QRadioButton>(&d, "radioButton_solute")->click();
        QCOMPARE(t->currentRow(), 3);
        QCOMPARE(variable->text(), QString("HCO3-"));
        QCOMPARE(types->currentIndex(), 4);
        QCOMPARE(d.result_typeIndex(), 3);
        QVERIFY(child<QPushButton>(&d, "pushButton_select")->isEnabled());
        // The gas button is off even though gas names were passed in.
        QVERIFY(!child<QRadioButton>(&d, "radioButton_gas")->isEnabled());
        QCOMPARE(setVariable::convert_category_string(cat_gas), QString("Gas"));
        QVERIFY(setVariable::convert_category_string(cat_unset).isEmpty());

        dialog_gates_script gates;
        QList<QString> starts;
        // The start state is recorded before the chooser plays, since its clicks change the field.
        gates.onDialog = [&](QDialog *dlg) {
            starts << child<QLineEdit>(dlg, "lineEdit_variable")->text() + "|" + dlg->windowTitle();
            return choose("radioButton_solute", "Na+", 1)(dlg);
        };
        child<QPushButton>(&v.w, "pushButton_setVariableX")->setEnabled(true);
        child<QPushButton>(&v.w, "pushButton_setVariableX")->click();
        // The axis already holds Na+ from the first click, so this second dialog shows that an
        // earlier choice is not carried into a new one.
        child<QPushButton>(&v.w, "pushButton_setVariableX")->click();
        QCOMPARE(starts, (QList<QString>{"T (deg. C)|X Variable Selection", "T (deg. C)|X Variable Selection"}));
        QCOMPARE(v.w.axisX().name, QString("Na+"));
        QVERIFY(!QSettings().value("variableX/geometry").toByteArray().isEmpty());
    }
};

TOVU_TEST_MAIN(test_plots_variables)
#include "test_plots_variables.moc"
