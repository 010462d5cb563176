// The result viewer: on the sea-water example speciated through the set-up page (the load's
// default view, the six solute sorts, units, element groups, search and the saturation table
// against the run), and on a small batch built here for the edge cases: waters without a
// result, case ties, missing species, reaction details and the mixed-water view.

#include "foundation/copy_struct.h"
#include "dialog_gates_script.h"
#include "results_fixture.h"
#include "results/saturation_indices.h"
#include "setup/water_fixture.h"
#include "tovu_test.h"
#include "results/viewResult_spcn.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

using results_fixture::Stoich;

namespace {

const QString swmaj = QStringLiteral("swmaj-seawater.jsdb");

QString num(double v) { return QString::number(v, 'g', 6); }

template <class T>
T *child(const viewResult_spcn &v, const char *name)
{
    return v.findChild<T *>(QLatin1String(name));
}
QComboBox *combo(const viewResult_spcn &v, const char *name) { return child<QComboBox>(v, name); }
QTableWidget *table(const viewResult_spcn &v, const char *name) { return child<QTableWidget>(v, name); }

QStringList column(const QTableWidget *t, int c)
{
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r)
        out << (t->item(r, c) ? t->item(r, c)->text() : QStringLiteral("<none>"));
    return out;
}

// The value shown in the properties table for a row text, or "<absent>".
QString shown_property(const viewResult_spcn &v, const QString &row)
{
    const QTableWidget *t = table(v, "tableWidget_properties");
    for (int r = 0; r < t->rowCount(); ++r)
        if (t->item(r, 0)->text() == row)
            return t->item(r, 1)->text();
    return QStringLiteral("<absent>");
}

// Chooses an entry as the user does: the list's own signal runs the handler.
void choose(viewResult_spcn &v, const char *list, int index) { combo(v, list)->setCurrentIndex(index); }

bool enabled_entry(QComboBox *box, int i)
{
    return qobject_cast<QStandardItemModel *>(box->model())->item(i)->isEnabled();
}

// Element groups as the table shows them: header symbol -> member names, in order.
QList<QPair<QString, QStringList>> groups_of(const QTableWidget *t)
{
    QList<QPair<QString, QStringList>> out;
    for (int r = 0; r < t->rowCount(); ++r) {
        const QTableWidgetItem *item = t->item(r, 0);
        if (item->foreground().color() == QColor(Qt::red))
            out.append({item->text(), {}});
        else if (!out.isEmpty())
            out.last().second << item->text();
    }
    return out;
}

// The element total of a result.
const one_waterResult_element *total(const one_water_result *r, const QString &symbol)
{
    for (const one_waterResult_element *e : r->soln_elem)
        if (e->element == symbol)
            return e;
    return nullptr;
}

// A species of a result by its exact name.
const one_waterResult_solute *species(const one_water_result *r, const QString &name)
{
    const int i = find_idxResult_solute(name, r);
    return i < 0 ? nullptr : r->soln_aq.at(i);
}

QStringList members(const QList<QPair<QString, QStringList>> &groups, const QString &symbol)
{
    for (const auto &g : groups)
        if (g.first == symbol)
            return g.second;
    return {QStringLiteral("<no group>")};
}

// A batch of six elements, eight solutes and three waters, of which the second has no
// result. Element order Ca, C, Na, K after O and H; K has no species in any result.
struct small_batch
{
    sbatch batch;
    sim_data *sd = batch.sdata;
    results_fixture::builder b{sd};

    small_batch()
    {
        batch.simData_init(sd);
        results_fixture::essential_names(sd);
        sd->file = "projects/coast.jsdb";
        b.element("O", 15.9994, "H2O");
        b.element("H", 1.00794, "H+");
        b.element("Ca", 40.078, "Ca+2");
        b.element("C", 12.011, "HCO3-");
        b.element("Na", 22.98977, "Na+");
        b.element("K", 39.0983, "K+");
        b.solute("H2O", "H2O", 0, 18.0153, {{"H", 2}, {"O", 1}});
        b.solute("H+", "H+", 1, 1.00794, {{"H", 1}});
        b.solute("Ca+2", "Ca+2", 2, 40.078, {{"Ca", 1}});
        b.solute("HCO3-", "HCO3-", -1, 61.0171, {{"H", 1}, {"C", 1}, {"O", 3}});
        b.solute("CaHCO3+", "CaHCO3+", 1, 101.095, {{"Ca", 1}, {"H", 1}, {"C", 1}, {"O", 3}});
        b.solute("CaCO3(aq)", "CaCO3", 0, 100.087, {{"Ca", 1}, {"C", 1}, {"O", 3}});
        b.solute("Na+", "Na+", 1, 22.98977, {{"Na", 1}});
        b.solute("O2(aq)", "O2", 0, 31.9988, {{"O", 2}});
        b.rxn(sd->rxnsAq, "OH-", "1.000 H2O = 1.000 OH- + 1.000 H+", {}, 13.99);
        b.rxn(sd->rxnsAq, "CaHCO3+", "1.000 Ca+2 + 1.000 HCO3- = 1.000 CaHCO3+", {}, 1.0);
        b.rxn(sd->rxnsAq, "CaCO3(aq)", "1.000 Ca+2 + 1.000 HCO3- = 1.000 CaCO3(aq) + 1.000 H+", {}, -7.0);
        b.rxn(sd->rxnsGas, "CO2(g)", " = 1.000 CO2(aq)", {}, -1.47);
        // Calcite from the result's activities; Halite needs Cl-, which no result holds.
        b.rxn(sd->rxnsSolid, "Calcite", "1.000 H+ = 1.000 Ca+2 + 1.000 HCO3-",
              {{"H+", -1}, {"Ca+2", 1}, {"HCO3-", 1}}, 1.85);
        b.rxn(sd->rxnsSolid, "Halite", " = 1.000 Na+ + 1.000 Cl-", {{"Na+", 1}, {"Cl-", 1}}, 1.58);
        b.rxn(sd->rxnsSolid, "X", "=", {}, 0.0);

        one_water *bay = sd->waters.first();
        bay->name = "Bay";
        one_water *well = sd->adopt(batch.simData_init_water());
        well->name = "Well";
        one_water *spring = sd->adopt(batch.simData_init_water());
        spring->name = "Spring of the long valley";
        sd->waters << well << spring;
        sd->attach_result(bay, result(1.0));
        sd->attach_result(spring, result(2.0));
    }

    // A result in which every concentration is scale times the first water's.
    one_water_result *result(double scale)
    {
        auto *r = new one_water_result();
        r->TC = 25.0;
        r->densitymass = 1.02;
        r->chargebalance = 1.5e-12;
        r->ionicstrength = 0.25;
        r->resultpH = 8.0987654;
        r->alkCarb = 0.0026;
        r->tds = 0.0345678; // kg per kg of water
        b.species(r, "H2O", "H2O", 1.0, 0.0, 0.98);
        b.species(r, "Na+", "Na+", 0.4 * scale, 0.39 * scale, 0.67);
        b.species(r, "HCO3-", "HCO3-", 0.002 * scale, 0.00195 * scale, 0.67);
        b.species(r, "ca+2", "ca+2", 0.01 * scale, 0.0098 * scale, 0.25);
        b.species(r, "Ca+2", "Ca+2", 0.01 * scale, 0.0098 * scale, 0.25);
        b.species(r, "CaHCO3+", "CaHCO3+", 3e-4 * scale, 2.9e-4 * scale, 0.67);
        b.species(r, "CaCO3(aq)", "CaCO3", 3e-4 * scale, 2.9e-4 * scale, 1.0);
        b.species(r, "H+", "H+", 1e-8, 0.98e-8, 0.8);
        b.species(r, "Xx", "Xx", 1.5e-12, 1.5e-12, 1.0);
        for (const auto &[el, m] : QList<QPair<QString, double>>{{"Ca", 0.0206}, {"C", 0.0026}, {"Na", 0.4}}) {
            auto *e = new one_waterResult_element();
            e->element = el;
            e->cmolal = m * scale;
            e->cMolar = 0.98 * m * scale;
            r->soln_elem.append(e);
        }
        auto *gas = new one_waterResult_solute();
        gas->solute = "CO2(g)";
        gas->formula = "CO2";
        gas->cmolal = 3.5e-4;
        gas->gamma = 0.99;
        r->soln_gas.append(gas);
        const auto rxn = [](QList<one_waterResult_rxn *> &list, const QString &name, const QString &formula,
                            double eqk, double sat) {
            auto *x = new one_waterResult_rxn();
            x->name = name;
            x->formula = formula;
            x->eqk10 = eqk;
            x->sat = sat;
            list.append(x);
        };
        rxn(r->soln_aqrxns, "OH-", "OH-", 13.99, 0);
        rxn(r->soln_aqrxns, "CaHCO3+", "CaHCO3+", 1.0, 0);
        rxn(r->soln_aqrxns, "CaCO3(aq)", "CaCO3", 1.0, 0);
        rxn(r->soln_aqrxns, "bicarbonate", "HCO3-", 0.5, 0);
        rxn(r->soln_gasrxns, "CO2(g)", "CO2", -1.47, 0);
        rxn(r->soln_solidrxns, "Calcite", "CaCO3", 1.85, 0.5 * scale);
        rxn(r->soln_solidrxns, "Halite", "NaCl", 1.58, 4.0 * scale);
        rxn(r->soln_solidrxns, "X", "X", 0.0, 0.5 * scale);
        return r;
    }

    one_water *water(int i) { return sd->waters.at(i); }
};

} // namespace

class TestViewResult : public QObject
{
    Q_OBJECT

    std::unique_ptr<water_fixture::water_page> sea; // the sea water, run once

    // The sea water speciated through the page; null when its run does not end DONE.
    water_fixture::water_page *seawater()
    {
        if (!sea) {
            sea = std::make_unique<water_fixture::water_page>(swmaj);
            sea->run();
        }
        return sea->status() == QStringLiteral("     DONE") ? sea.get() : nullptr;
    }

// A run that does not end DONE is a fault, not a reason to skip.
#define REQUIRE_SEAWATER(w)                                                    \
    WATER_REQUIRE_EXAMPLE(swmaj);                                              \
    water_fixture::water_page *w = seawater();                                 \
    QVERIFY2(w, "the sea-water example does not run to DONE");

private slots:
    void init() { QSettings().clear(); }
    void cleanupTestCase() { sea.reset(); }

    // ------------------------------------------------------------------ sea water

    void seawaterDefaultView()
    {
        REQUIRE_SEAWATER(w);
        const one_water_result *r = w->water()->results;
        viewResult_spcn v;
        v.update_ui_result(w->p.batch.get(), 0);

        // The lists: titles shown, element groups recorded, solids by saturation.
        QCOMPARE(combo(v, "comboBox_sortSolutes")->currentText(), QStringLiteral("sort order"));
        QCOMPARE(v.recorded_soluteSort(), 6);
        QCOMPARE(combo(v, "comboBox_soluteUnits")->currentText(), QStringLiteral("molal"));
        QCOMPARE(combo(v, "comboBox_gasUnits")->currentText(), QStringLiteral("fugacity"));
        QCOMPARE(combo(v, "comboBox_rxnTypes")->currentText(), QStringLiteral("solid reactions"));
        QCOMPARE(combo(v, "comboBox_sortSaturation")->currentText(), QStringLiteral("saturation index"));
        QCOMPARE(combo(v, "comboBox_waters")->currentIndex(), 1);
        QCOMPARE(combo(v, "comboBox_waters")->itemText(1), QStringLiteral("swmaj"));
        QCOMPARE(child<QLineEdit>(v, "lineEdit_configFile")->text(), swmaj);
        auto *tabs = child<QTabWidget>(v, "tabWidget_view");
        QCOMPARE(tabs->currentIndex(), 0);
        QVERIFY(tabs->isTabEnabled(1));
        QCOMPARE(tabs->tabText(1), QStringLiteral("reactions / saturation"));

        // Properties as a geochemist reads them; TDS in mg/kg, not the stored kg/kg.
        QCOMPARE(shown_property(v, "pH (result)"), QStringLiteral("8.22"));
        QCOMPARE(shown_property(v, "Ionic strength"), num(r->ionicstrength));
        QVERIFY(std::fabs(r->ionicstrength - 0.6227) < 0.01);
        QCOMPARE(shown_property(v, "TDS (mg/Kg)"), num(r->tds * 1e6));
        QVERIFY2(r->tds * 1e6 > 30000 && r->tds * 1e6 < 40000, qPrintable(num(r->tds)));
        QCOMPARE(shown_property(v, "Eh (result, eV/K)"), QStringLiteral("<absent>"));
        QCOMPARE(table(v, "tableWidget_properties")->rowCount(), 9);

        // Element groups: H+ first, then every element but H and O in the batch's order,
        // each with its total and its species by value, high to low.
        const QTableWidget *sol = table(v, "tableWidget_solutes");
        QCOMPARE(sol->item(0, 0)->text(), QStringLiteral("H+"));
        QCOMPARE(sol->item(0, 1)->text(), num(r->soln_aq.at(find_idxResult_solute("H+", r))->cmolal));
        const auto groups = groups_of(sol);
        QStringList symbols;
        for (const auto &g : groups)
            symbols << g.first;
        QCOMPARE(symbols, (QStringList{"C", "Ca", "Cl", "K", "Mg", "Na", "S"}));
        QVERIFY(members(groups, "Ca").contains("CaHCO3+"));
        QVERIFY(members(groups, "C").contains("CaHCO3+"));
        QVERIFY(!members(groups, "Na").contains("CaHCO3+"));
        QVERIFY(members(groups, "Mg").contains("Mg4(OH)4++++"));
        for (int row = 0; row < sol->rowCount(); ++row) {
            if (sol->item(row, 0)->text() != "Ca")
                continue;
            QCOMPARE(sol->item(row, 1)->text(), "total: " + num(total(r, "Ca")->cmolal));
            QCOMPARE(sol->item(row, 1)->foreground().color(), QColor(Qt::red));
            QCOMPARE(sol->rowHeight(row), 16);
            QCOMPARE(sol->rowHeight(row + 1), 28);
            double previous = std::numeric_limits<double>::infinity();
            for (int m = row + 1; m < sol->rowCount(); ++m) {
                if (sol->item(m, 0)->foreground().color() == QColor(Qt::red))
                    break;
                const double value = sol->item(m, 1)->text().toDouble();
                QVERIFY2(value <= previous, qPrintable(sol->item(m, 0)->text()));
                previous = value;
            }
        }

        // Saturation: the run's ratios, highest first; calcite supersaturated.
        const QTableWidget *sat = table(v, "tableWidget_saturation");
        QCOMPARE(sat->horizontalHeaderItem(2)->text(), QStringLiteral("Sat.Index"));
        QCOMPARE(sat->rowCount(), int(r->soln_solidrxns.size()));
        double previous = std::numeric_limits<double>::infinity();
        for (int row = 0; row < sat->rowCount(); ++row) {
            const QString name = sat->item(row, 0)->text().section('\n', 0, 0);
            const one_waterResult_rxn *run = nullptr;
            for (const one_waterResult_rxn *x : r->soln_solidrxns)
                if (x->name == name)
                    run = x;
            QVERIFY2(run, qPrintable(name));
            QCOMPARE(sat->item(row, 1)->text(), num(run->eqk10));
            QCOMPARE(sat->item(row, 2)->text(), num(run->sat));
            QVERIFY(run->sat <= previous);
            previous = run->sat;
            if (name == "Calcite") {
                QVERIFY(run->sat > 1.0);
                QCOMPARE(sat->item(row, 0)->text(), QStringLiteral("Calcite\n(CaCO3)"));
                QCOMPARE(sat->rowHeight(row), 39);
            }
        }
    }

    // Each sort from the list, on a list full of ties (activity coefficients after a
    // case-sensitive alphabetical order): ties keep the order the previous sort left.
    void seawaterSolutesSorts_data()
    {
        QTest::addColumn<int>("sort");
        QTest::newRow("default") << 1;
        QTest::newRow("alphabetical, case insensitive") << 2;
        QTest::newRow("case sensitive") << 3;
        QTest::newRow("high to low") << 4;
        QTest::newRow("low to high") << 5;
        QTest::newRow("elemental groups") << 6;
    }
    void seawaterSolutesSorts()
    {
        REQUIRE_SEAWATER(w);
        QFETCH(int, sort);
        const one_water_result *r = w->water()->results;
        viewResult_spcn v;
        v.update_ui_result(w->p.batch.get(), 0);
        choose(v, "comboBox_sortSolutes", 3);
        choose(v, "comboBox_soluteUnits", 3); // gamma, plain list
        const QTableWidget *sol = table(v, "tableWidget_solutes");
        const QStringList before = column(sol, 0);
        QCOMPARE(before.size(), int(r->soln_aq.size()));

        choose(v, "comboBox_sortSolutes", sort);
        QCOMPARE(combo(v, "comboBox_sortSolutes")->currentIndex(), 0);
        QCOMPARE(v.recorded_soluteSort(), 0);
        const QStringList names = column(sol, 0);

        if (sort == 1) {
            // Stored order, in molal, and the unit list says so.
            QStringList stored;
            for (const one_waterResult_solute *s : r->soln_aq)
                stored << s->solute;
            QCOMPARE(names, stored);
            QCOMPARE(column(sol, 1).first(), num(r->soln_aq.first()->cmolal));
            QCOMPARE(combo(v, "comboBox_soluteUnits")->currentIndex(), 0);
            return;
        }
        if (sort == 6) {
            // Within a group equal gammas keep the case-sensitive alphabetical order.
            for (const auto &g : groups_of(sol)) {
                for (qsizetype i = 1; i < g.second.size(); ++i) {
                    const double a = species(r, g.second.at(i - 1))->gamma;
                    const double b = species(r, g.second.at(i))->gamma;
                    QVERIFY(a >= b);
                    if (a == b)
                        QVERIFY2(before.indexOf(g.second.at(i - 1)) < before.indexOf(g.second.at(i)),
                                 qPrintable(g.first + ": " + g.second.at(i)));
                }
            }
            QVERIFY(members(groups_of(sol), "Ca").contains("CaHCO3+"));
            QVERIFY(members(groups_of(sol), "C").contains("CaHCO3+"));
            return;
        }
        QCOMPARE(names.size(), before.size());
        int ties = 0;
        for (qsizetype i = 1; i < names.size(); ++i) {
            int order = 0; // < 0 strictly ordered, 0 tie
            if (sort == 2)
                order = QString::compare(names.at(i - 1), names.at(i), Qt::CaseInsensitive);
            else if (sort == 3)
                order = QString::compare(names.at(i - 1), names.at(i), Qt::CaseSensitive);
            else {
                const double a = species(r, names.at(i - 1))->gamma, b = species(r, names.at(i))->gamma;
                order = a == b ? 0 : ((sort == 4) == (a > b) ? -1 : 1);
            }
            QVERIFY2(order <= 0, qPrintable(names.at(i - 1) + " / " + names.at(i)));
            if (order == 0) {
                ++ties;
                QVERIFY2(before.indexOf(names.at(i - 1)) < before.indexOf(names.at(i)), qPrintable(names.at(i)));
            }
        }
        if (sort >= 4) {
            QVERIFY(ties > 5); // the gammas 1 and 0.672206 repeat
            QCOMPARE(column(sol, 1).first(), num(species(r, names.first())->gamma));
        }
        if (sort == 2)
            QVERIFY(names.indexOf("Ca++") < names.indexOf("CO2(aq)"));
        if (sort == 3)
            QVERIFY(names.indexOf("CO2(aq)") < names.indexOf("Ca++"));
    }

    void seawaterUnits()
    {
        REQUIRE_SEAWATER(w);
        const one_water_result *r = w->water()->results;
        viewResult_spcn v;
        v.update_ui_result(w->p.batch.get(), 0);
        const QTableWidget *sol = table(v, "tableWidget_solutes");
        const QStringList groups = column(sol, 0);
        const int ca = find_idxResult_solute("Ca++", r);
        const auto shown = [&](const QString &name) { return column(sol, 1).value(column(sol, 0).indexOf(name)); };

        // gamma right after the load: greyed, and the list and the entry say why; chosen
        // all the same, the groups stay, in molal, and the list says molal.
        auto *units = combo(v, "comboBox_soluteUnits");
        const auto *gamma = qobject_cast<QStandardItemModel *>(units->model())->item(3);
        QVERIFY(!gamma->isEnabled());
        QVERIFY(gamma->toolTip().contains("element groups"));
        QVERIFY(units->toolTip().contains("element groups"));
        choose(v, "comboBox_soluteUnits", 3);
        QCOMPARE(column(sol, 0), groups);
        QCOMPARE(units->currentIndex(), 0);

        // Molar, then back to molal: the plain list in each unit.
        choose(v, "comboBox_soluteUnits", 1);
        QCOMPARE(sol->rowCount(), int(r->soln_aq.size()));
        QCOMPARE(shown("Ca++"), num(r->soln_aq.at(ca)->cMolar));
        choose(v, "comboBox_soluteUnits", 2);
        QCOMPARE(shown("Ca++"), num(r->soln_aq.at(ca)->activity));
        choose(v, "comboBox_soluteUnits", 0);
        QCOMPARE(shown("Ca++"), num(r->soln_aq.at(ca)->cmolal));

        // Molar, then the groups: members and totals in Molar.
        choose(v, "comboBox_soluteUnits", 1);
        choose(v, "comboBox_sortSolutes", 6);
        QCOMPARE(shown("Ca++"), num(r->soln_aq.at(ca)->cMolar));
        QCOMPARE(shown("Ca"), "total: " + num(total(r, "Ca")->cMolar));

        // High to low after Molar follows the molarities.
        choose(v, "comboBox_sortSolutes", 4);
        QCOMPARE(column(sol, 1).first(), num(r->soln_aq.at(find_idxResult_solute("Cl-", r))->cMolar));

        // gamma after the groups were chosen in the list (recorded sort 0): offered, the gammas.
        choose(v, "comboBox_sortSolutes", 6);
        QVERIFY(gamma->isEnabled());
        QCOMPARE(units->toolTip(), QStringLiteral("Concentration unit of solutes"));
        choose(v, "comboBox_soluteUnits", 3);
        QCOMPARE(sol->rowCount(), int(r->soln_aq.size()));
        QCOMPARE(shown("Ca++"), num(r->soln_aq.at(ca)->gamma));
    }

    void seawaterSearchAndSorts()
    {
        REQUIRE_SEAWATER(w);
        const one_water_result *r = w->water()->results;
        viewResult_spcn v;
        v.update_ui_result(w->p.batch.get(), 0);
        auto *search = child<QLineEdit>(v, "lineEdit_searchRxn");
        const QTableWidget *sat = table(v, "tableWidget_saturation");
        const auto names = [&] {
            QStringList out;
            for (const QString &cell : column(sat, 0))
                out << cell.section('\n', 0, 0);
            return out;
        };
        QStringList stored;
        for (const one_waterResult_rxn *x : r->soln_solidrxns)
            stored << x->name;

        // Found in the formula only (CaSO4, CaSO4:0.5H2O, CaSO4:2H2O), whatever the case of the text.
        search->setText("caSO4");
        QCOMPARE(names(), (QStringList{"Anhydrite", "Bassanite", "CaSO4:0.5H2O(beta)", "Gypsum"}));
        search->setText("CALC");
        QCOMPARE(names(), (QStringList{"Calcite", "Monohydrocalcite"}));
        search->setText(QString());
        QCOMPARE(names(), stored);

        // A sort clears the search; by name, then by log K highest first.
        search->setText("ite");
        choose(v, "comboBox_sortSaturation", 2);
        QCOMPARE(search->text(), QString());
        QStringList byName = stored;
        std::sort(byName.begin(), byName.end());
        QCOMPARE(names(), byName);
        choose(v, "comboBox_sortSaturation", 3);
        for (int row = 1; row < sat->rowCount(); ++row)
            QVERIFY(sat->item(row - 1, 1)->text().toDouble() >= sat->item(row, 1)->text().toDouble());
        choose(v, "comboBox_sortSaturation", 1);
        QCOMPARE(names(), stored);

        // Aqueous reactions: log K only.
        choose(v, "comboBox_rxnTypes", 0);
        QCOMPARE(sat->rowCount(), int(r->soln_aqrxns.size()));
        QCOMPARE(sat->horizontalHeaderItem(2)->text(), QString());
        QCOMPARE(sat->item(0, 2)->text(), QString());
    }

    void seawaterMixedWater()
    {
        REQUIRE_SEAWATER(w);
        one_water *sea_water = w->water();
        const one_water_result *r = sea_water->results;
        QList<double> runSat;
        for (const one_waterResult_rxn *x : r->soln_solidrxns)
            runSat << x->sat;

        // A model water as the mixing window makes one: a copy, not in the batch, whose
        // stored saturations the viewer shows; the batch water's values it leaves alone.
        sim_data models;
        one_water *model = models.adopt(copy_struct().copy_water(sea_water));
        model->name = "swmaj 50% + swmaj 50%";
        for (one_waterResult_rxn *x : sea_water->results->soln_solidrxns)
            x->sat = -1.0;

        viewResult_spcn v;
        v.update_ui_result(w->p.batch.get(), 0); // a load before leaves nothing behind
        v.update_ui_resultMixedWater(w->p.batch.get(), model);

        QComboBox *list = combo(v, "comboBox_waters");
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->currentIndex(), 2);
        QCOMPARE(list->currentText(), model->name);
        QCOMPARE(v.water_index(), 1);
        QCOMPARE(v.recorded_soluteSort(), 0);
        QCOMPARE(combo(v, "comboBox_rxnTypes")->currentText(), QStringLiteral("aqueous reactions"));
        QCOMPARE(combo(v, "comboBox_sortSaturation")->currentIndex(), 0);
        QStringList stored;
        for (const one_waterResult_solute *s : model->results->soln_aq)
            stored << s->solute;
        QCOMPARE(column(table(v, "tableWidget_solutes"), 0), stored);
        QCOMPARE(column(table(v, "tableWidget_solutes"), 1).first(), num(model->results->soln_aq.first()->cmolal));

        // The viewer reads what the runs stored: nothing is recomputed.
        for (qsizetype i = 0; i < runSat.size(); ++i) {
            QCOMPARE(sea_water->results->soln_solidrxns.at(i)->sat, -1.0);
            QCOMPARE(model->results->soln_solidrxns.at(i)->sat, runSat.at(i));
        }

        // Search and the solid default order work on the model water.
        for (one_waterResult_rxn *x : model->results->soln_solidrxns)
            if (x->name == "Calcite")
                x->sat = 123.0;
        choose(v, "comboBox_rxnTypes", 2);
        child<QLineEdit>(v, "lineEdit_searchRxn")->setText("calcite");
        QCOMPARE(table(v, "tableWidget_saturation")->item(0, 2)->text(), QStringLiteral("123"));
        choose(v, "comboBox_sortSaturation", 1);
        QCOMPARE(table(v, "tableWidget_saturation")->rowCount(), int(runSat.size()));
        QVERIFY(column(table(v, "tableWidget_saturation"), 2).contains("123"));

        // Back to the batch water by the list: its own result.
        choose(v, "comboBox_waters", 1);
        QCOMPARE(v.water_index(), 0);
        QCOMPARE(shown_property(v, "pH (result)"), QStringLiteral("8.22"));
    }

    void viewResultOnThePage()
    {
        REQUIRE_SEAWATER(w);
        w->child<QPushButton>("pushButton_viewResult")->click();
        QScrollArea *area = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *a = qobject_cast<QScrollArea *>(top); a && qobject_cast<viewResult_spcn *>(a->widget()))
                area = a;
        QVERIFY(area);
        QVERIFY(area->isVisible());
        QCOMPARE(area->windowTitle(), QStringLiteral("Speciation Result"));
        auto *v = qobject_cast<viewResult_spcn *>(area->widget());
        QCOMPARE(v->water_index(), w->sd()->iwater);
        QCOMPARE(shown_property(*v, "pH (result)"), QStringLiteral("8.22"));

        // Close stores the geometry and hides the window that holds the viewer.
        child<QPushButton>(*v, "pushButton_close")->click();
        QVERIFY(!area->isVisible());
        QVERIFY(!QSettings().value("viewspcn/geometry").toByteArray().isEmpty());
    }

    // ------------------------------------------------------------------ small batch

    void waterListAndMissingResult()
    {
        small_batch s;
        dialog_gates_script gates;
        viewResult_spcn v;
        v.update_ui_result(&s.batch, 0);
        QVERIFY(gates.boxes.isEmpty());
        QComboBox *list = combo(v, "comboBox_waters");
        QCOMPARE(list->count(), 4);
        QCOMPARE(list->itemText(0), QStringLiteral("select"));
        QVERIFY(enabled_entry(list, 1) && !enabled_entry(list, 2) && enabled_entry(list, 3));
        QVERIFY(list->view()->minimumWidth() >= 9 * int(s.water(2)->name.size()));
        QCOMPARE(child<QLineEdit>(v, "lineEdit_configFile")->text(), QStringLiteral("coast.jsdb"));
        QCOMPARE(combo(v, "comboBox_path")->itemText(1), QStringLiteral("projects"));

        // "select" puts the list back and leaves the tables alone.
        const QStringList shown = column(table(v, "tableWidget_solutes"), 1);
        choose(v, "comboBox_waters", 0);
        QCOMPARE(list->currentIndex(), 1);
        QCOMPARE(v.water_index(), 0);
        QCOMPARE(column(table(v, "tableWidget_solutes"), 1), shown);

        // Another water keeps the chosen unit: Molar of the third water.
        choose(v, "comboBox_soluteUnits", 1);
        choose(v, "comboBox_waters", 3);
        QCOMPARE(v.water_index(), 2);
        QCOMPARE(combo(v, "comboBox_soluteUnits")->currentIndex(), 1);
        const QTableWidget *sol = table(v, "tableWidget_solutes");
        QCOMPARE(sol->item(1, 1)->text(), num(0.39 * 2.0));

        // Loading the water without a result: one warning through the seam, empty tables.
        v.update_ui_result(&s.batch, 1);
        QCOMPARE(gates.boxes.size(), 1);
        QCOMPARE(gates.boxes.first().title, QStringLiteral("Result Viewer"));
        QCOMPARE(gates.boxes.first().text, QStringLiteral("No results are available for this water"));
        QCOMPARE(gates.boxes.first().kind, dialog_gates::icon::warning);
        QCOMPARE(table(v, "tableWidget_solutes")->rowCount(), 0);
        QCOMPARE(table(v, "tableWidget_saturation")->rowCount(), 0);
        QCOMPARE(table(v, "tableWidget_properties")->rowCount(), 0);
        child<QLineEdit>(v, "lineEdit_searchRxn")->setText("cal");
        choose(v, "comboBox_sortSaturation", 1);
        QCOMPARE(table(v, "tableWidget_saturation")->rowCount(), 0);

        // Database access off: the reaction tab is disabled, its lists still filled.
        s.sd->ctrlset->dbaccess = false;
        v.update_ui_result(&s.batch, 0);
        QVERIFY(!child<QTabWidget>(v, "tabWidget_view")->isTabEnabled(1));
        QCOMPARE(combo(v, "comboBox_rxnTypes")->count(), 3);
    }

    void propertiesAndSpeciesRows()
    {
        small_batch s;
        // The water's pH, kept apart from its result's (8.09877), as a project file may hold them.
        s.water(0)->pHspcn = 8.05;
        viewResult_spcn v;
        v.update_ui_result(&s.batch, 0);
        QCOMPARE(table(v, "tableWidget_properties")->rowCount(), 9);
        QCOMPARE(shown_property(v, "pH (result)"), QStringLiteral("8.05"));
        // Stored as kg per kg of water; shown in mg/kg.
        QCOMPARE(shown_property(v, "TDS (mg/Kg)"), QStringLiteral("34567.8"));
        QCOMPARE(s.water(0)->results->tds, 0.0345678);
        QCOMPARE(shown_property(v, "Net charge balance"), QStringLiteral("1.5e-12"));
        QCOMPARE(shown_property(v, "Redox reactions"), QStringLiteral("inactive"));
        QCOMPARE(table(v, "tableWidget_options")->columnCount(), 3);
        QCOMPARE(table(v, "tableWidget_options")->rowCount(), 0);

        s.water(0)->redox = true;
        s.sd->ctrlset->redox = true;
        v.update_ui_result(&s.batch, 0);
        // The two Eh rows join a water whose redox flag is set, and nothing else.
        QCOMPARE(table(v, "tableWidget_properties")->rowCount(), 11);
        QCOMPARE(shown_property(v, "Redox reactions"), QStringLiteral("active"));
        QVERIFY(shown_property(v, "Eh (input, eV/K)") != QStringLiteral("<absent>"));
        QCOMPARE(shown_property(v, "Eh computed from"), QStringLiteral("<absent>"));

        // One line when name and formula agree, two in a taller row when they differ.
        choose(v, "comboBox_sortSolutes", 1);
        const QTableWidget *sol = table(v, "tableWidget_solutes");
        QCOMPARE(sol->item(4, 0)->text(), QStringLiteral("Ca+2"));
        QCOMPARE(sol->rowHeight(4), 28);
        QCOMPARE(sol->item(6, 0)->text(), QStringLiteral("CaCO3(aq)\n(CaCO3)"));
        QCOMPARE(sol->rowHeight(6), 39);
        QCOMPARE(sol->item(8, 1)->text(), QStringLiteral("1.5e-12"));
        QCOMPARE(sol->item(6, 1)->text(), QStringLiteral("0.0003"));
        QVERIFY(sol->item(0, 0)->textAlignment() == Qt::AlignCenter);

        // Gases: fugacity, then gamma; no column header.
        const QTableWidget *gas = table(v, "tableWidget_gases");
        QVERIFY(!gas->horizontalHeader()->isVisible());
        QCOMPARE(gas->item(0, 1)->text(), QStringLiteral("0.00035"));
        choose(v, "comboBox_gasUnits", 1);
        QCOMPARE(gas->item(0, 1)->text(), QStringLiteral("0.99"));
    }

    // Units and sorts act on the viewer's copies: the stored result is only read, and one
    // read from a file, which keeps no display values, is shown in molal all the same.
    void storedResultIsOnlyRead()
    {
        small_batch s;
        const one_water_result *r = s.water(0)->results;
        for (one_waterResult_solute *x : r->soln_aq + r->soln_gas)
            x->cshow = -1.0;
        viewResult_spcn v;
        v.update_ui_result(&s.batch, 0);
        const QTableWidget *sol = table(v, "tableWidget_solutes");
        const QTableWidget *gas = table(v, "tableWidget_gases");
        const auto storedOrderInMolal = [&] {
            QCOMPARE(sol->rowCount(), int(r->soln_aq.size()));
            for (int row = 0; row < sol->rowCount(); ++row)
                QCOMPARE(sol->item(row, 1)->text(), num(r->soln_aq.at(row)->cmolal));
        };
        QCOMPARE(gas->item(0, 1)->text(), num(r->soln_gas.at(0)->cmolal));
        choose(v, "comboBox_sortSolutes", 1);
        storedOrderInMolal();
        choose(v, "comboBox_soluteUnits", 1);
        choose(v, "comboBox_sortSolutes", 4);
        choose(v, "comboBox_gasUnits", 1);
        choose(v, "comboBox_sortSolutes", 1);
        storedOrderInMolal();
        for (const one_waterResult_solute *x : r->soln_aq + r->soln_gas)
            QCOMPARE(x->cshow, -1.0);
    }

    void alphabeticalCaseTies()
    {
        small_batch s;
        viewResult_spcn v;
        v.update_ui_result(&s.batch, 0);
        const QTableWidget *sol = table(v, "tableWidget_solutes");
        const auto order = [&] {
            const QStringList names = column(sol, 0);
            return QPair<int, int>(int(names.indexOf("ca+2")), int(names.indexOf("Ca+2")));
        };
        choose(v, "comboBox_sortSolutes", 2);
        QVERIFY(order().first < order().second); // result order kept for the tie
        choose(v, "comboBox_sortSolutes", 3);
        QVERIFY(order().second < order().first); // by character code
        choose(v, "comboBox_sortSolutes", 2);
        QVERIFY(order().second < order().first); // the tie keeps what the last sort left
        choose(v, "comboBox_sortSolutes", 4);    // equal values too
        QVERIFY(order().second < order().first);
    }

    void elementGroupsOfTheSmallBatch()
    {
        small_batch s;
        viewResult_spcn v;
        v.update_ui_result(&s.batch, 0);
        const QTableWidget *sol = table(v, "tableWidget_solutes");
        QCOMPARE(column(sol, 0),
                 (QStringList{"H+", "Ca", "ca+2", "Ca+2", "CaHCO3+", "CaCO3(aq)", "C", "HCO3-", "CaHCO3+", "CaCO3(aq)",
                              "Na", "Na+", "K"}));
        QCOMPARE(sol->item(0, 1)->text(), QStringLiteral("1e-08"));
        QCOMPARE(sol->item(1, 1)->text(), QStringLiteral("total: 0.0206"));
        QCOMPARE(sol->item(12, 1)->text(), QString()); // K: no total in the result
        QCOMPARE(sol->rowHeight(5), 28);              // members carry no formula line
        QVERIFY(!column(sol, 0).contains("Xx"));       // in no batch list, in no group

        // With the redox flag, O2(aq) stands second; the result lacks it, so it shows no value
        // (not the value of the species beside it).
        s.water(0)->redox = true;
        v.update_ui_result(&s.batch, 0);
        QCOMPARE(sol->item(1, 0)->text(), QStringLiteral("O2(aq)"));
        QCOMPARE(sol->item(1, 1)->text(), QString());
        QCOMPARE(sol->item(2, 0)->text(), QStringLiteral("Ca"));

        // The H+ value is that of H+ whatever order the working copies are in.
        choose(v, "comboBox_sortSolutes", 5);
        choose(v, "comboBox_sortSolutes", 6);
        QCOMPARE(sol->item(0, 1)->text(), QStringLiteral("1e-08"));
        // In activities the groups show no totals.
        choose(v, "comboBox_soluteUnits", 2);
        choose(v, "comboBox_sortSolutes", 6);
        QCOMPARE(sol->item(2, 1)->text(), QString());
        QCOMPARE(sol->item(3, 1)->text(), num(0.01 * 0.25));
    }

    void reactionSorts()
    {
        small_batch s;
        viewResult_spcn v;
        v.update_ui_result(&s.batch, 0);
        const QTableWidget *sat = table(v, "tableWidget_saturation");
        auto *search = child<QLineEdit>(v, "lineEdit_searchRxn");
        const auto first_lines = [&] {
            QStringList out;
            for (const QString &cell : column(sat, 0))
                out << cell.section('\n', 0, 0);
            return out;
        };
        // The load's view: solids by saturation, the tie in stored order.
        QCOMPARE(first_lines(), (QStringList{"Halite", "Calcite", "X"}));

        // Aqueous: by name in character codes, by log K with the tie kept.
        choose(v, "comboBox_rxnTypes", 0);
        choose(v, "comboBox_sortSaturation", 2);
        QCOMPARE(first_lines(), (QStringList{"CaCO3(aq)", "CaHCO3+", "OH-", "bicarbonate"}));
        choose(v, "comboBox_sortSaturation", 3);
        QCOMPARE(first_lines(), (QStringList{"OH-", "CaCO3(aq)", "CaHCO3+", "bicarbonate"}));
        // "default order" shows the last sorted order of the copies.
        choose(v, "comboBox_sortSaturation", 1);
        QCOMPARE(first_lines(), (QStringList{"OH-", "CaCO3(aq)", "CaHCO3+", "bicarbonate"}));
        // "saturation index" on aqueous reactions only clears the search.
        search->setText("ca");
        QCOMPARE(sat->rowCount(), 3); // CaHCO3+, CaCO3(aq), bicarbonate
        choose(v, "comboBox_sortSaturation", 4);
        QCOMPARE(search->text(), QString());
        QCOMPARE(first_lines(), (QStringList{"OH-", "CaHCO3+", "CaCO3(aq)", "bicarbonate"}));

        // Gas reactions have no sort: not even the search field changes.
        choose(v, "comboBox_rxnTypes", 1);
        search->setText("co2");
        choose(v, "comboBox_sortSaturation", 2);
        QCOMPARE(search->text(), QStringLiteral("co2"));
        QCOMPARE(first_lines(), QStringList{"CO2(g)"});

        // Solids: "default order" is always the stored order.
        choose(v, "comboBox_rxnTypes", 2);
        choose(v, "comboBox_sortSaturation", 4);
        choose(v, "comboBox_sortSaturation", 1);
        QCOMPARE(first_lines(), (QStringList{"Calcite", "Halite", "X"}));
    }

    // A species of a solid reaction that the result lacks: the ratio is not computable,
    // shown as nan and sorted last, never computed from another species' activity.
    void missingSpeciesSaturation()
    {
        small_batch s;
        sim_data models;
        one_water *model = models.adopt(copy_struct().copy_water(s.water(0)));
        model->name = "model";
        // As the run completes the results it stores.
        get_saturation_indices(&s.batch, model->results);
        get_saturation_indices(&s.batch, s.water(2)->results);
        viewResult_spcn v;
        v.update_ui_resultMixedWater(&s.batch, model);
        QCOMPARE(combo(v, "comboBox_waters")->count(), 5);
        const one_water_result *r = model->results;
        QVERIFY(std::isnan(r->soln_solidrxns.at(1)->sat));
        const double calcite = std::pow(10.0, std::log10(0.01 * 0.25) + std::log10(0.002 * 0.67)
                                                  - std::log10(1e-8 * 0.8) - 1.85);
        QVERIFY(std::fabs(r->soln_solidrxns.at(0)->sat / calcite - 1.0) < 1e-12);
        QCOMPARE(r->soln_solidrxns.at(2)->sat, 1.0); // nothing dissolved, log K 0: saturated
        // The other listed water's ratio comes from its own activities.
        const double spring =
            std::pow(10.0, std::log10(0.02 * 0.25) + std::log10(0.004 * 0.67) - std::log10(1e-8 * 0.8) - 1.85);
        QVERIFY(std::fabs(s.water(2)->results->soln_solidrxns.at(0)->sat / spring - 1.0) < 1e-12);

        choose(v, "comboBox_rxnTypes", 2);
        choose(v, "comboBox_sortSaturation", 4);
        const QTableWidget *sat = table(v, "tableWidget_saturation");
        QCOMPARE(sat->item(2, 0)->text(), QStringLiteral("Halite\n(NaCl)"));
        QCOMPARE(sat->item(2, 2)->text(), QStringLiteral("nan"));
        QCOMPARE(sat->item(0, 2)->text(), num(calcite));
        QCOMPARE(sat->item(1, 2)->text(), QStringLiteral("1"));
    }

    void reactionDetails_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("line"); // empty: nothing appended
        QTest::newRow("aqueous: the expression") << 0 << "CaHCO3+" << 0 << "1.000 Ca+2 + 1.000 HCO3- = 1.000 CaHCO3+";
        QTest::newRow("gas without reactants") << 1 << "CO2(g)" << 0 << "CO2(g)  = 1.000 CO2(aq)";
        QTest::newRow("solid with reactants") << 2 << "Calcite" << 0 << "Calcite + 1.000 H+ = 1.000 Ca+2 + 1.000 HCO3-";
        QTest::newRow("solid, one-character expression") << 2 << "X" << 0 << "X =";
        QTest::newRow("log K column") << 2 << "Calcite" << 1 << "";
        QTest::newRow("saturation column") << 2 << "Calcite" << 2 << "";
        QTest::newRow("not in the batch") << 0 << "bicarbonate" << 0 << "";
    }
    void reactionDetails()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        QFETCH(int, column);
        QFETCH(QString, line);
        small_batch s;
        viewResult_spcn v;
        v.update_ui_result(&s.batch, 0);
        choose(v, "comboBox_rxnTypes", type);
        QTableWidget *sat = table(v, "tableWidget_saturation");
        int row = -1;
        for (int r = 0; r < sat->rowCount(); ++r)
            if (sat->item(r, 0)->text().section('\n', 0, 0) == name)
                row = r;
        QVERIFY(row >= 0);
        auto *info = child<QTextEdit>(v, "textEdit_info");
        info->setPlainText("earlier");
        emit sat->cellClicked(row, column);
        const QString expected = line.isEmpty() ? QStringLiteral("earlier")
                                                : "earlier\n----------\nreaction: " + name + "\nexpression:\n" + line;
        QCOMPARE(info->toPlainText(), expected);
    }
};

TOVU_TEST_MAIN(TestViewResult)
#include "test_viewResult_spcn.moc"
