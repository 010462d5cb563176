// The redox-reaction page: lists, search, the three selection modes, and the save into
// redox_rxns in one transaction.
#include "tovu_test.h"

#include "dbtools/dbevaluate.h"
#include "dbtools_fixture.h"
#include "dialog_gates_script.h"
#include "widget_support.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTextEdit>

#include <memory>
#include <vector>

using namespace dbtools_fixture;

namespace {
// A data set of eight aqueous reactions, two auxiliary ones and a solid, with a database
// file beside it.
struct data_set
{
    // Owns the reactions; the lists in set hold bare pointers to them. Because each record sits
    // behind its own unique_ptr, a pointer already handed out stays valid when the vector grows,
    // as it does in the 500-row case below. A data_set therefore has to live as long as a page
    // uses its reactions.
    std::vector<std::unique_ptr<one_rxn>> records;
    one_dbStd set;

    // Puts one reaction into the given list and returns it for further changes. formulaSTD gets a
    // "_std" ending so that it differs from formula: the save test finds "O2_std" in the formula
    // column and so knows which of the two was written.
    one_rxn *add(QList<one_rxn *> &list, const QString &name, const QString &formula, int type, double ne)
    {
        records.push_back(std::make_unique<one_rxn>());
        one_rxn *r = records.back().get();
        r->name = name;
        r->formula = formula;
        r->formulaSTD = formula + QStringLiteral("_std");
        r->type = type;
        r->ne = ne;
        list.append(r);
        return r;
    }
    // Records the file name without creating the file. Tests that save have to make the database
    // first, and the refusal test relies on it being absent.
    explicit data_set(const QString &file)
    {
        set.dbtype = eq36_96_sup;
        set.file_target = file;
        // The spellings matter to the search test: "fe" has to match Fe+++, FeOH++ and the
        // lower-case feCl+, while "(oh)" occurs in the formula Fe(OH)++ and in no name.
        const QStringList names = {"Fe+++", "FeOH++", "HS-", "SO4--", "Mn+++", "NO3-", "feCl+", "HCO3-"};
        const QStringList formulas = {"Fe+++", "Fe(OH)++", "HS-", "SO4-2", "Mn+3", "NO3-", "FeCl+", "CO3H-"};
        // The electrons cycle through 0.5, 1.0 and 1.5; index 4, for example, gives 4 % 3 = 1 and
        // so 1.0.
        for (qsizetype i = 0; i < names.size(); ++i)
            add(set.rxns_aqueous, names.at(i), formulas.at(i), aqueous, double(i % 3) * 0.5 + 0.5);
        // The values 4.0 and 2.0 lie on either side of the limit 3 that the rollback test puts on
        // its table.
        add(set.rxns_redox, QStringLiteral("O2(aq)"), QStringLiteral("O2"), redox, 4.0);
        add(set.rxns_redox, QStringLiteral("H2(aq)"), QStringLiteral("H2"), redox, 2.0);
        add(set.rxns_solids, QStringLiteral("Pyrite"), QStringLiteral("FeS2"), solid, 2.0);
    }
};

struct page
{
    // Declared before the page, so the scripted answers exist when the page is built and are
    // destroyed after it.
    dialog_gates_script gates;
    dbevaluate w;

    // The page is shown because click_row works with real positions in the table's viewport.
    page() { w.resize(671, 600); w.show(); }
    QTableWidget *table() { return child<QTableWidget>(&w, "tableWidget_listRedoxRxns"); }
    QComboBox *types() { return child<QComboBox>(&w, "comboBox_rxnType"); }
    QLineEdit *search() { return child<QLineEdit>(&w, "lineEdit_search"); }
    QPushButton *button(const char *name) { return child<QPushButton>(&w, name); }
    QRadioButton *radio(const char *name) { return child<QRadioButton>(&w, name); }
    // Splitting an empty text still gives one empty string, so a size of 1 does not prove that a
    // message was written.
    QStringList messages() { return child<QTextEdit>(&w, "textEdit_messages")->toPlainText().split('\n'); }
    // Sends a real mouse click to the middle of the row's first cell. The row is scrolled into
    // view first, since the rectangle is in viewport coordinates and its centre could otherwise
    // lie outside. The row must exist: item() returns null past the end.
    void click_row(int row)
    {
        QTableWidgetItem *item = table()->item(row, 0);
        table()->scrollToItem(item);
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, table()->visualItemRect(item).center());
    }
    // Indexes of the page's own selection, in the order the page reports them. This is separate
    // from what the table highlights, which selectedRows counts.
    QList<int> picked()
    {
        QList<int> out;
        for (const one_selectedRxn &s : w.selection())
            out << s.idx;
        return out;
    }
    // The selection model lists cells, so a row selected across several columns would count more
    // than once; counting the cells of column 0 gives one per row.
    int selectedRows()
    {
        int n = 0;
        for (const QModelIndex &i : table()->selectionModel()->selectedIndexes())
            n += i.column() == 0;
        return n;
    }
};
} // namespace

class test_dbevaluate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false")); }
    // Runs before every test function and every data row, so no stored value carries over. Without
    // it the geometry check in close_and_cancel_signal could pass on a key left by an earlier
    // test.
    void init() { QSettings().clear(); }

    void rows_show_name_and_formula();
    void search_ignores_case_data();
    void search_ignores_case();
    void selection_modes();
    void new_setup_clears_stale_rows_and_picks();
    void loaded_database_lists();
    void save_upserts_in_one_transaction();
    void failed_row_rolls_back_the_save();
    void missing_file_is_refused();
    void close_and_cancel_signal();
    void narrow_page_scrolls_to_every_control();
};

void test_dbevaluate::rows_show_name_and_formula()
{
    data_set d(QString{});
    page p;
    p.w.setup_redoxRxns(&d.set);
    QCOMPARE(child<QLineEdit>(&p.w, "lineEdit_databaseType")->text(), QStringLiteral("eq36_96_sup"));
    // Entry 0 of the type box is a header. The tests use 1 for the aqueous list, 2 for redox, 3
    // for liquids and 4 for solids.
    p.types()->setCurrentIndex(1);
    QCOMPARE(p.table()->rowCount(), 8);
    QCOMPARE(child<QLineEdit>(&p.w, "lineEdit_nRedoxRxns")->text(), QStringLiteral("8"));
    // Fe+++ holds its formula: one line; FeOH++ does not: name, then the formula.
    QCOMPARE(p.table()->item(0, 0)->text(), QStringLiteral("Fe+++"));
    // A one-line row is 24 pixels high, a two-line row 40; the second row below checks the taller
    // case.
    QCOMPARE(p.table()->rowHeight(0), 24);
    QCOMPARE(p.table()->item(1, 0)->text(), QStringLiteral("FeOH++\n(Fe(OH)++)"));
    QCOMPARE(p.table()->rowHeight(1), 40);
    // The second column keeps the bare name, without the added formula line.
    QCOMPARE(p.table()->item(1, 1)->text(), QStringLiteral("FeOH++"));

    // A long list, then a short one: only the short one's rows remain.
    data_set big(QString{});
    // Together with Pyrite from the constructor these make the 501 rows expected below.
    for (int i = 0; i < 500; ++i)
        big.add(big.set.rxns_solids, QStringLiteral("S%1").arg(i), QStringLiteral("X%1").arg(i), solid, 0.0);
    p.w.setup_redoxRxns(&big.set);
    p.types()->setCurrentIndex(4);
    QCOMPARE(p.table()->rowCount(), 501);
    p.types()->setCurrentIndex(1);
    QCOMPARE(p.table()->rowCount(), 8);
}

// "fe" and "FE" must give the same three rows, Fe+++, FeOH++ and feCl+. An empty text brings back
// the full list of 8.
void test_dbevaluate::search_ignores_case_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rows");
    QTest::newRow("fe") << "fe" << 3;
    QTest::newRow("FE") << "FE" << 3;
    QTest::newRow("in formula only") << "(oh)" << 1;
    QTest::newRow("none") << "zz" << 0;
    QTest::newRow("empty") << "" << 8;
}

void test_dbevaluate::search_ignores_case()
{
    QFETCH(QString, text);
    QFETCH(int, rows);
    data_set d(QString{});
    page p;
    p.w.setup_redoxRxns(&d.set);
    p.types()->setCurrentIndex(1);
    p.radio("radioButton_redoxRxns_all")->click();
    QCOMPARE(p.w.selection().size(), 8);
    // QLineEdit reports a text change only when the new text differs. Going through "x" first
    // makes the last call a change even in the row with the empty text.
    p.search()->setText(QStringLiteral("x"));
    p.search()->setText(text);
    QCOMPARE(p.table()->rowCount(), rows);
    QCOMPARE(child<QLineEdit>(&p.w, "lineEdit_nRedoxRxns")->text(), QString::number(rows));
    // The eight picks made with All are gone after searching, also when the final text is empty
    // and the full list shows again.
    QVERIFY(p.w.selection().isEmpty());

    // At the header entry the field keeps the word "search".
    p.types()->setCurrentIndex(0);
    QTest::keyClicks(p.search(), QStringLiteral("fe"));
    QCOMPARE(p.search()->text(), QStringLiteral("search"));
}

// One page goes through the modes in turn, and each block starts from the picks and the mode the
// previous block left. Moving a block changes the expected numbers of those after it.
void test_dbevaluate::selection_modes()
{
    data_set d(QString{});
    page p;
    p.w.setup_redoxRxns(&d.set);
    p.types()->setCurrentIndex(1);

    // single: each click replaces the pick.
    p.click_row(3);
    p.click_row(6);
    QCOMPARE(p.picked(), QList<int>{6});
    QCOMPARE(p.selectedRows(), 1);
    // A single pick carries over into Multiple.
    p.radio("radioButton_redoxRxns_multiple")->click();
    QCOMPARE(p.picked(), QList<int>{6});
    p.click_row(6); // toggles it off
    QVERIFY(p.picked().isEmpty());
    p.click_row(7);
    p.click_row(2);
    p.click_row(5);
    // Clicked as 7, 2, 5 but reported as 2, 5, 7: the selection follows the list, not the order of
    // the clicks.
    QCOMPARE(p.picked(), (QList<int>{2, 5, 7}));
    // Compares pointers: the selection refers to the data set's own reaction NO3- and not to a
    // copy of it.
    QCOMPARE(p.w.selection().at(1).rxn, d.set.rxns_aqueous.at(5));
    p.click_row(5);
    QCOMPARE(p.picked(), (QList<int>{2, 7}));

    p.radio("radioButton_redoxRxns_all")->click();
    QCOMPARE(p.picked(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    QCOMPARE(p.selectedRows(), 8);
    // Multiple over two or more picks starts afresh.
    p.radio("radioButton_redoxRxns_multiple")->click();
    QVERIFY(p.picked().isEmpty());
    p.radio("radioButton_redoxRxns_all")->click();
    p.button("pushButton_listRedoxRxns_clear")->click();
    QVERIFY(p.picked().isEmpty());
    // Clear resets the mode as well as the picks.
    QVERIFY(p.radio("radioButton_redoxRxns_single")->isChecked());

    // "All" with the header entry current does nothing; All after a search still takes
    // the whole list.
    p.types()->setCurrentIndex(0);
    p.radio("radioButton_redoxRxns_all")->click();
    QVERIFY(p.picked().isEmpty());
    p.types()->setCurrentIndex(1);
    p.search()->setText(QStringLiteral("hs"));
    p.radio("radioButton_redoxRxns_all")->click();
    // The search "hs" leaves one row, HS-, yet All picks the eight reactions of the whole type.
    // The table can highlight just the visible one, so the two counts differ on purpose.
    QCOMPARE(p.picked().size(), 8);
    QCOMPARE(p.selectedRows(), 1);

    QStringList described = child<QTextEdit>(&p.w, "textEdit_redoxRxnsData")->toPlainText().split('\n');
    // The description does not open with index 0: SO4-- is index 3 in the list, and the last of
    // the eight names alphabetically when case is ignored.
    QCOMPARE(described.first(), QStringLiteral(">> SO4--"));
}

void test_dbevaluate::new_setup_clears_stale_rows_and_picks()
{
    QTemporaryDir dir;
    data_set first(dir.filePath(QStringLiteral("first.db")));
    // Holds the same names as the first set but separate records, so a pick surviving the change
    // would point into the old set.
    data_set second(dir.filePath(QStringLiteral("second.db")));
    page p;
    p.w.setup_redoxRxns(&first.set);
    p.types()->setCurrentIndex(1);
    p.click_row(0);
    QCOMPARE(p.w.selection().size(), 1);
    p.w.setup_redoxRxns(&second.set);
    QVERIFY(p.w.selection().isEmpty());
    QCOMPARE(p.table()->rowCount(), 0);
    QCOMPARE(child<QLineEdit>(&p.w, "lineEdit_databaseFile")->text(), second.set.file_target);
    // The second set does hold Fe+++, but after a new set-up the lookup finds nothing until a type
    // is chosen.
    QCOMPARE(p.w.find_rxn_listAll(QStringLiteral("Fe+++")).rxn, nullptr);
}

void test_dbevaluate::loaded_database_lists()
{
    // Supplies the reactions here; the page gets its type and file from the sim_data below, so
    // this file name must not turn up.
    data_set d(QStringLiteral("loaded.db"));
    sim_data loaded;
    loaded.dbtype = eq36_96_geo;
    loaded.dbref = QStringLiteral("/tmp/loaded.db");
    loaded.rxnsAqAll = d.set.rxns_aqueous;
    loaded.rxnsRedoxAll = d.set.rxns_redox;
    loaded.rxnsSolid = d.set.rxns_solids;
    page p;
    p.w.setup_redoxRxns(&loaded);
    QCOMPARE(child<QLineEdit>(&p.w, "lineEdit_databaseType")->text(), QStringLiteral("eq36_96_geo"));
    // The page turns a loaded database into its own data set, with dbref as the file to save into.
    // The liquids were not given, so entry 3 stays empty.
    QCOMPARE(p.w.data_set()->file_target, loaded.dbref);
    p.types()->setCurrentIndex(2);
    QCOMPARE(p.table()->rowCount(), 2);
    p.types()->setCurrentIndex(3);
    QCOMPARE(p.table()->rowCount(), 0);
    QVERIFY(p.w.data_set()->rxns_liquids.isEmpty());
}

void test_dbevaluate::save_upserts_in_one_transaction()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("thermo.db"));
    // The save needs an existing file but no redox_rxns table, which it creates itself. INFO
    // stands in for the other tables and is checked again at the end.
    QVERIFY(exec_sql(file, {QStringLiteral("CREATE TABLE INFO (id int primary key)")}));
    data_set d(file);
    page p;
    p.w.setup_redoxRxns(&d.set);
    p.types()->setCurrentIndex(2);
    p.radio("radioButton_redoxRxns_all")->click();
    // Evaluate enables Save, and a finished save disables it again, so storing once more takes
    // another Evaluate.
    QVERIFY(!p.button("pushButton_save_redoxRxns")->isEnabled());
    p.button("pushButton_evaluate")->click();
    QVERIFY(p.button("pushButton_save_redoxRxns")->isEnabled());
    p.button("pushButton_save_redoxRxns")->click();
    QVERIFY(!p.button("pushButton_save_redoxRxns")->isEnabled());
    QCOMPARE(p.messages(), (QStringList{QStringLiteral(" * redox rxn O2(aq) data inserted"),
                                        QStringLiteral(" * redox rxn H2(aq) data inserted")}));
    const QStringList first = query_rows(file, QStringLiteral("SELECT id, type, name, formula, nEh, date FROM redox_rxns ORDER BY id"));
    QCOMPARE(first.size(), 2);
    QVERIFY(first.at(0).startsWith(QStringLiteral("1|redox|O2(aq)|O2_std|4.0|")));
    QVERIFY(first.at(1).startsWith(QStringLiteral("2|redox|H2(aq)|H2_std|2.0|")));
    // Section 5 is the date column; both rows of one save carry the same time stamp.
    QCOMPARE(first.at(0).section('|', 5), first.at(1).section('|', 5));
    QCOMPARE(QDateTime::fromString(first.at(0).section('|', 5), QStringLiteral("yyyy-MM-ddTHH:mm:ss")).isValid(), true);

    // The second save updates the row it finds, keeping its id.
    d.set.rxns_redox.at(1)->ne = 0.5;
    // Leaves the list and returns to it after the change to ne. The single new message below shows
    // that just H2(aq) is saved, so the two picks made with All are gone by then.
    p.types()->setCurrentIndex(1);
    p.types()->setCurrentIndex(2);
    p.click_row(1);
    p.button("pushButton_evaluate")->click();
    p.button("pushButton_save_redoxRxns")->click();
    QCOMPARE(p.messages().last(), QStringLiteral(" > redox rxn H2(aq) data updated"));
    // Messages add up over saves: two inserts and one update.
    QCOMPARE(p.messages().size(), 3);
    const QStringList second = query_rows(file, QStringLiteral("SELECT id, nEh FROM redox_rxns WHERE name = 'H2(aq)'"));
    // The id is still 2, so the row was updated in place and not replaced by a new one.
    QCOMPARE(second, QStringList{QStringLiteral("2|0.5")});
    // The thermodynamic tables are left alone.
    QCOMPARE(query_rows(file, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'INFO'")),
             QStringList{QStringLiteral("1")});

    // An empty selection writes nothing and says nothing.
    p.button("pushButton_listRedoxRxns_clear")->click();
    p.button("pushButton_evaluate")->click();
    p.button("pushButton_save_redoxRxns")->click();
    QCOMPARE(p.messages().size(), 3);
    QVERIFY(!p.button("pushButton_save_redoxRxns")->isEnabled());
}

void test_dbevaluate::failed_row_rolls_back_the_save()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("thermo.db"));
    // A table whose check refuses the second reaction's electrons (compared as text).
    QVERIFY(exec_sql(file, {QStringLiteral("CREATE TABLE redox_rxns (id INTEGER PRIMARY KEY AUTOINCREMENT, type TEXT, "
                                           "name TEXT UNIQUE, formula TEXT, nEh TEXT CHECK (nEh > 3), date TEXT)")}));
    data_set d(file);
    page p;
    p.w.setup_redoxRxns(&d.set);
    p.types()->setCurrentIndex(2);
    p.radio("radioButton_redoxRxns_multiple")->click();
    // Clicked in reverse, but the save follows the list order: O2(aq) goes in first and H2(aq)
    // fails after it. The rollback is tested only if a good row precedes the bad one.
    p.click_row(1);
    p.click_row(0);
    p.button("pushButton_evaluate")->click();
    p.button("pushButton_save_redoxRxns")->click();
    const QStringList lines = p.messages();
    // The check compares text: "4.0" sorts after "3" and passes, "2.0" sorts before it and is
    // refused.
    QCOMPARE(lines.first(), QStringLiteral(" * redox rxn O2(aq) data inserted"));
    QCOMPARE(lines.at(1), QStringLiteral(" * redox rxn H2(aq) result could not be inserted"));
    QCOMPARE(lines.last(), QStringLiteral(" > nothing was stored"));
    QVERIFY(!p.button("pushButton_save_redoxRxns")->isEnabled());
    // The first row was reported as inserted, yet the table is empty, because both rows shared the
    // transaction that was rolled back.
    QCOMPARE(query_rows(file, QStringLiteral("SELECT count(*) FROM redox_rxns")), QStringList{QStringLiteral("0")});
}

void test_dbevaluate::missing_file_is_refused()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("none.db"));
    data_set d(file);
    page p;
    QSettings().setValue(QStringLiteral("DBParser/x"), 40);
    QSettings().setValue(QStringLiteral("DBParser/y"), 60);
    p.w.setup_redoxRxns(&d.set);
    p.types()->setCurrentIndex(2);
    p.click_row(0);
    p.button("pushButton_evaluate")->click();
    p.button("pushButton_save_redoxRxns")->click();
    QCOMPARE(p.gates.texts(), QStringList{QStringLiteral("Cannot open database file.\n Returning to previous window")});
    // Save stays enabled when the file cannot be opened, unlike after the rolled-back save above.
    QVERIFY(p.button("pushButton_save_redoxRxns")->isEnabled());
    // SQLite by default creates a missing file on opening, so a refusal that came too late would
    // leave an empty database behind.
    QVERIFY(!QFile::exists(file));
}

void test_dbevaluate::close_and_cancel_signal()
{
    // No data set is given, so both buttons have to work on a page that was not set up.
    page p;
    QSignalSpy closed(&p.w, &dbevaluate::signal_evaluateRedoxRxns_close);
    QSignalSpy cancelled(&p.w, &dbevaluate::signal_evaluate_cancel);
    p.button("pushButton_close")->click();
    p.button("pushButton_cancel")->click();
    QCOMPARE(closed.size(), 1);
    QCOMPARE(cancelled.size(), 1);
    QVERIFY(QSettings().contains(QStringLiteral("DBevaluate/geometry")));
}

// The Data Parser's page is narrower than the form: the page scrolls to its right-most
// controls instead of cutting them off.
void test_dbevaluate::narrow_page_scrolls_to_every_control()
{
    // The page's room in the 640 px wide dialog, less the dialog's layout margins.
    QWidget parser;
    parser.resize(618, 680);
    // Owned by the parent widget, which deletes it when the test ends.
    auto *w = new dbevaluate(&parser);
    w->setGeometry(0, 0, 618, 680);
    parser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parser));
    auto *area = w->findChild<QScrollArea *>();
    QVERIFY(area);
    for (const char *name : {"pushButton_close", "lineEdit_databaseFile"}) {
        QWidget *control = child<QWidget>(w, name);
        area->ensureWidgetVisible(control, 0, 0);
        // visibleRegion is clipped by the enclosing widgets, so it equals the full rectangle only
        // when no edge of the control is cut off.
        QCOMPARE(control->visibleRegion().boundingRect(), control->rect());
    }
    // Proves that scrolling was needed; on a form that fitted the width the loop would pass
    // without testing anything.
    QVERIFY(area->horizontalScrollBar()->value() > 0);
}

TOVU_TEST_MAIN(test_dbevaluate)
#include "test_dbevaluate.moc"
