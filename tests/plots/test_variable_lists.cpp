// Variable lists: the name sorts, the variables found on a data stack, the basis and element
// views, and the order of the selected rows.

#include "plots_fixture.h"
#include "tovu_test.h"
#include "plots/variable_lists.h"

#include <QtTest>

using namespace plots_fixture;
using variable_lists::table_row;

namespace {

QList<QString> texts(const QList<table_row> &rows)
{
    QList<QString> out;
    for (const table_row &r : rows)
        out.append(r.header ? "[" + r.text.trimmed() + "]" : r.text);
    return out;
}

} // namespace

class test_variable_lists : public QObject
{
    Q_OBJECT

private slots:
    void name_sorts_data()
    {
        QTest::addColumn<QList<QString>>("names");
        QTest::addColumn<int>("view");
        QTest::addColumn<QList<QString>>("rows");
        const QList<QString> solids{"Calcite", "albite", "Quartz"};
        QTest::newRow("default") << solids << 0 << solids;
        QTest::newRow("case ignored") << solids << 1 << QList<QString>{"albite", "Calcite", "Quartz"};
        QTest::newRow("by character code") << solids << 2 << QList<QString>{"Calcite", "Quartz", "albite"};
        // Names that differ in case only stay in the order they came.
        QTest::newRow("stable") << QList<QString>{"ca+2", "Na+", "Ca+2"} << 1
                                << QList<QString>{"ca+2", "Ca+2", "Na+"};
    }
    void name_sorts()
    {
        QFETCH(QList<QString>, names);
        QFETCH(int, view);
        QFETCH(QList<QString>, rows);
        QCOMPARE(variable_lists::solid_rows(names, view), rows);
    }

    void variables_of_the_stack()
    {
        memory_stack ms(coast());
        const variable_lists::stack_variables v = variable_lists::collect(ms.stack);
        // Each name once over both waters, sorted case ignored.
        QCOMPARE(v.solutes, (QList<QString>{"Ca++", "CaCl+", "Cl-", "HCO3-", "Na+"}));
        QCOMPARE(v.soluteRecords.size(), v.solutes.size());
        for (int k = 0; k < v.solutes.size(); ++k)
            QCOMPARE(v.soluteRecords[k]->name, v.solutes[k]);
        QCOMPARE(v.solids, (QList<QString>{"albite", "Calcite", "Halite"}));
        QCOMPARE(v.gases, QList<QString>{"CO2(g)"});
        QCOMPARE(v.gasRecords[0]->name, QString("CO2(g)"));
        QVERIFY(variable_lists::collect({}).solutes.isEmpty());
    }

    // A solute the file does not list takes the file's first solute as its record; a file that
    // lists none leaves the record empty, and the views skip it.
    void solutes_the_file_does_not_list()
    {
        project_def p = coast();
        p.waters[0].solutes.append(aq("Mg++", 0.05, 0.05, 0.3));
        memory_stack ms(p);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("failed to locate solute.*Mg\\+\\+"));
        variable_lists::stack_variables v = variable_lists::collect(ms.stack);
        QCOMPARE(v.soluteRecords[v.solutes.indexOf("Mg++")]->name, QString("H2O"));

        p.solutes.clear();
        p.gases.clear();
        memory_stack bare(p);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("failed to locate solute"));
        v = variable_lists::collect(bare.stack);
        QVERIFY(!v.solutes.isEmpty());
        QCOMPARE(v.soluteRecords.count(nullptr), v.solutes.size());
        QCOMPARE(v.gasRecords.value(0), nullptr);
        QVERIFY(variable_lists::basis_rows(v).isEmpty());
        QCOMPARE(texts(variable_lists::element_rows(v, bare.stack)), (QList<QString>{"[H]", "H+", "OH-", "H2O"}));
    }

    void basis_view()
    {
        memory_stack ms(coast());
        const auto v = variable_lists::collect(ms.stack);
        QCOMPARE(variable_lists::basis_rows(v), (QList<QString>{"Ca++", "Cl-", "HCO3-", "Na+"}));
    }

    // Hydrogen comes first with the first water's H+, OH- and H2O; oxygen has no group; a
    // solute of two elements is listed under both.
    void element_view()
    {
        memory_stack ms(coast());
        const auto v = variable_lists::collect(ms.stack);
        const QList<table_row> rows = variable_lists::element_rows(v, ms.stack);
        QCOMPARE(texts(rows), (QList<QString>{"[H]", "H+", "OH-", "H2O", "[Ca]", "Ca++", "CaCl+", "[Cl]", "CaCl+",
                                              "Cl-", "[C]", "HCO3-", "[Na]", "Na+"}));
        QCOMPARE(rows[0].text, QString("        H"));
        QVERIFY(variable_lists::element_rows(v, {}).isEmpty());
    }

    void selection_order_data()
    {
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<QList<int>>("now");
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("first click") << QList<int>{} << QList<int>{4} << QList<int>{4};
        QTest::newRow("lower row after a higher one") << QList<int>{4} << QList<int>{1, 4} << QList<int>{4, 1};
        QTest::newRow("one row deselected") << QList<int>{4, 1, 6} << QList<int>{6, 4} << QList<int>{4, 6};
        QTest::newRow("several at once, top down") << QList<int>{5} << QList<int>{7, 5, 0, 2}
                                                   << QList<int>{5, 0, 2, 7};
        QTest::newRow("cleared") << QList<int>{1, 2} << QList<int>{} << QList<int>{};
    }
    void selection_order()
    {
        QFETCH(QList<int>, before);
        QFETCH(QList<int>, now);
        QFETCH(QList<int>, order);
        QCOMPARE(variable_lists::selection_order(before, now), order);
    }

    // Select All skips headings and rows whose text is selected elsewhere already.
    void select_all_rows()
    {
        const QList<QString> rows{"        H", "H+", "        Ca", "CaCl+", "        Cl", "CaCl+", "Cl-"};
        const QList<QString> names{"H+", "CaCl+", "Cl-"};
        QCOMPARE(variable_lists::select_all_rows(rows, names, {}), (QList<int>{1, 3, 6}));
        QCOMPARE(variable_lists::select_all_rows(rows, names, {5}), (QList<int>{1, 6}));
    }
};

TOVU_TEST_CORE_MAIN(test_variable_lists)
#include "test_variable_lists.moc"
