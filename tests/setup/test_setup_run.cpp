// The speciation run of the set-up page: the consistency and completeness check as the page
// shows it, on a small batch built in the test, the charge-balance record, and Run end to
// end on the shipped sea-water example against the EQ3NR output of swmaj.

#include "engine/one_chargeBalance_setup.h"
#include "foundation/copy_struct.h"
#include "project/jsdbfile_mgr.h"
#include "results/saturation_indices.h"
#include "tovu_test.h"
#include "results/viewResult_spcn.h"
#include "setup/run_check.h"
#include "water_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace water_fixture;

namespace {

const QString swmaj = QStringLiteral("swmaj-seawater.jsdb");
const QString iron = QStringLiteral("iron-redox-calcite.jsdb");

// The value column of the viewer's property row of that text, or "<absent>".
QString shown_property(const viewResult_spcn &v, const QString &row)
{
    const auto *t = v.findChild<QTableWidget *>(QStringLiteral("tableWidget_properties"));
    for (int r = 0; t && r < t->rowCount(); ++r)
        if (t->item(r, 0) && t->item(r, 0)->text() == row)
            return t->item(r, 1)->text();
    return QStringLiteral("<absent>");
}

// A batch of hand-made records: elements, solutes (in use), reactions and gases by name.
struct small_batch
{
    sbatch batch;
    sim_data *sd = batch.sdata;
    setup page;

    small_batch()
    {
        batch.simData_init(sd);
        sd->nameH = "H";
        sd->nameO = "O";
        sd->nameC = "C";
        sd->nameO2aq = "O2(aq)";
        page.set_simType(batchSpcn, nullptr, nullptr, &batch);
    }
    one_water *water() { return sd->waters.first(); }
    void element(const QString &symbol)
    {
        auto *e = sd->make<one_element>();
        e->symbol = symbol;
        sd->elements.append(e);
        auto *c = sd->adopt(batch.setup_one_elementComp(symbol));
        water()->composition.append(c);
    }
    one_solute *solute(const QString &name, double charge, const QList<QPair<QString, double>> &elements)
    {
        auto *s = sd->make<one_solute>();
        s->name = name;
        s->charge = charge;
        s->composition = sd->make<one_comp_elements>();
        for (const auto &[e, n] : elements) {
            s->composition->element.append(e);
            s->composition->stoich.append(n);
        }
        sd->solutes.append(s);
        return s;
    }
    one_rxn *rxn(const QString &name, bool inuse)
    {
        auto *r = sd->make<one_rxn>();
        r->name = name;
        r->inuse = inuse;
        sd->rxnsAq.append(r);
        return r;
    }
    QString messages() { return page.findChild<QTextEdit *>("textEdit_Messages")->toPlainText(); }
};

} // namespace

class TestSetupRun : public QObject
{
    Q_OBJECT

private slots:
    // The page hands the check its water and the charge-balance solute it shows, and paints
    // what the check found: the block in the pane, "Config ERR", the first reason beside it.
    // The rules themselves are test_run_check's rows.
    void checkIsPainted_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("blocking");
        QTest::newRow("cold") << "cold" << "temperature: current value is less than 1 degrees C" << true;
        QTest::newRow("one reaction short") << "short" << "  no. solutes in use: 2  rxns in use: 0  comp. conditions: 1" << true;
        QTest::newRow("charge balance without solute") << "cb" << "charge balance: solute has not been selected" << true;
        QTest::newRow("O2(aq) solute, no condition") << "o2" << "  O2(aq) among solute; stat_O2aq set to 'false'" << false;
        QTest::newRow("nothing found") << "none" << "" << false;
    }
    void checkIsPainted()
    {
        QFETCH(QString, what);
        QFETCH(QString, message);
        QFETCH(bool, blocking);
        small_batch s;
        s.water()->composition.clear();
        s.element("Na");
        s.solute("Na+", 1, {{"Na", 1}});
        // One solute, no reaction, one condition: complete.
        one_water *w = s.water();
        w->TC = 25.0;
        if (what == "cold") {
            w->TC = 0.5;
        } else if (what == "short") {
            s.solute("NaOH(aq)", 0, {{"Na", 1}});
        } else if (what == "cb") {
            // The combo shows no solute of the batch.
            w->chargebalance = true;
            w->chargebalanceElement = "Na";
        } else if (what == "o2") {
            s.solute("O2(aq)", 0, {{"O", 2}});
            w->redox = false;
        }
        auto *status = s.page.findChild<QLineEdit *>("lineEdit_spcnStat");
        auto *reason = s.page.findChild<QLabel *>("label_spcnReason");
        const QString shown = s.page.findChild<QComboBox *>("comboBox_chargeBalance")->currentText();
        const run_check::outcome found = run_check::check_water(&s.batch, w, shown);
        QCOMPARE(s.page.check_dataConsistency(0), blocking);
        const QString header = QStringLiteral("#####  ERROR: speciation data consistency/completeness check:");
        if (what == "none") {
            QCOMPARE(found.decision(), run_check::passed);
            QVERIFY(!s.messages().contains(header));
            QCOMPARE(status->text(), QString());
            QVERIFY(reason->isHidden());
            return;
        }
        QVERIFY2(s.messages().contains(message), qPrintable(s.messages()));
        QCOMPARE(s.messages().section(header + "\n", 1), found.lines().join('\n'));
        QCOMPARE(status->text(), QStringLiteral("Config ERR"));
        QCOMPARE(status->styleSheet(), QStringLiteral("background-color: #fd7;"));
        // The first reason stands beside the status, where the user is looking.
        const QString first = s.messages().section(header + "\n", 1).section('\n', 0, 0).trimmed();
        QVERIFY(!first.isEmpty());
        QCOMPARE(reason->text(), found.first_reason());
        QVERIFY2(reason->text().startsWith(first), qPrintable(reason->text() + " / " + first));
        QVERIFY(!reason->isHidden());
        QVERIFY(status->toolTip().startsWith(reason->text()));
    }

    void runStopsBeforeTheEngine()
    {
        // Alkalinity on in a batch without carbon: the equation fails and nothing runs.
        small_batch s;
        s.water()->composition.clear();
        s.element("Na");
        s.solute("Na+", 1, {{"Na", 1}});
        s.water()->alkSet = true;
        s.water()->alkElem = "H";
        s.water()->alkmmeq = s.water()->alkmgeq = 1.0;
        s.page.on_pushButton_run_clicked();
        QVERIFY(s.messages().contains("## error found while preparing for speciation simulation"));
        QVERIFY(s.messages().contains("SWS: ## Failed to construct alkalinity equation."));
        QVERIFY(!s.water()->results);
    }

    void chargeBalanceRecord()
    {
        small_batch s;
        s.water()->composition.clear();
        for (const char *e : {"O", "Na", "Cl"})
            s.element(e);
        s.solute("Na+", 1, {{"Na", 1}});
        s.solute("Cl-", -1, {{"Cl", 1}});
        s.solute("NaCl(aq)", 0, {{"Na", 1}, {"Cl", 1}});
        s.solute("NaSO4-", -1, {{"Na", 1}, {"S", 1}, {"O", 4}});
        const std::unique_ptr<one_chargeBalance_setup> cb = s.page.chargeBalance_system_setup();
        QCOMPARE(cb->elements.size(), 2); // no O
        const one_chargeBalance_element &na = cb->elements.at(0);
        QCOMPARE(na.element, QStringLiteral("Na"));
        QCOMPARE(na.solutes.size(), 4);
        QCOMPARE(na.solutes.at(3).index, 3);
        QCOMPARE(na.solutes.at(3).stoich, 1.0);
        QCOMPARE(na.solutes.at(3).charge, -1.0);
        const one_chargeBalance_element &cl = cb->elements.at(1);
        QCOMPARE(cl.solutes.at(0).solute, QStringLiteral("Na+"));
        QCOMPARE(cl.solutes.at(0).stoich, 0.0);
        QCOMPARE(cl.solutes.at(0).charge, 0.0);
        QCOMPARE(cl.solutes.at(1).charge, -1.0);
        QCOMPARE(na.chargesum, 0.0);
    }

    void seawaterEndToEnd()
    {
        WATER_REQUIRE_EXAMPLE(swmaj);
        water_page w(swmaj);
        QVERIFY(!w.page.is_modified());
        w.run();
        QCOMPARE(w.status(), QStringLiteral("     DONE"));
        // The new result is unsaved work: Close must ask.
        QVERIFY(w.page.is_modified());
        QCOMPARE(w.child<QLineEdit>("lineEdit_spcnStat")->styleSheet(), QStringLiteral("background-color: #adf;"));
        QVERIFY(w.messages().contains(">> Speciation completed"));
        QVERIFY(w.messages().contains("   iteration count "));
        QVERIFY(w.child<QPushButton>("pushButton_viewResult")->isEnabled());
        const one_water_result *r = w.water()->results;
        QVERIFY(r && r->converged);
        QVERIFY2(std::fabs(r->ionicstrength / 0.62268 - 1.0) < 0.01, qPrintable(QString::number(r->ionicstrength)));
        const int iw = find_idxResult_solute("H2O", r);
        QVERIFY(iw >= 0);
        QVERIFY2(std::fabs(r->soln_aq.at(iw)->gamma - 0.98233) < 0.001, qPrintable(QString::number(r->soln_aq.at(iw)->gamma)));
        QCOMPARE(w.water()->pHspcn, r->resultpH);
        // The pH the run was given is kept with the result.
        QCOMPARE(w.water()->typeH, units_H::pH);
        QCOMPARE(r->pH, w.water()->pHcomp);
        QCOMPARE(r->pH, 8.22);
        QVERIFY(w.child<QLabel>("label_spcnReason")->isHidden());

        // Calcite as the engine's activities give it: supersaturated sea water.
        const one_waterResult_rxn *calcite = nullptr;
        for (const one_waterResult_rxn *x : r->soln_solidrxns)
            if (x->name == "Calcite")
                calcite = x;
        QVERIFY(calcite);
        const auto lga = [&](const char *n) {
            const one_waterResult_solute *s = r->soln_aq.at(find_idxResult_solute(n, r));
            return std::log10(s->cmolal * s->gamma);
        };
        const double logIAP = lga("Ca++") + lga("HCO3-") - lga("H+");
        QVERIFY(std::fabs(std::log10(calcite->sat) - (logIAP - calcite->eqk10)) < 1e-10);
        QVERIFY(calcite->sat > 1.0);
        QCOMPARE(r->soln_solidrxns.size(), w.sd()->rxnsSolid.size());
        QCOMPARE(r->soln_aqrxns.size(), w.sd()->rxnsAq.size());

        // The result's ppm is the composition's ppm: the water comes back as entered.
        w.unit("ppm");
        for (const one_waterResult_element *e : r->soln_elem)
            if (e->element == "Na" || e->element == "Mg" || e->element == "S")
                QVERIFY2(std::fabs(e->cppm / w.entry(e->element)->ppm - 1.0) < 1e-4,
                         qPrintable(e->element + ": " + QString::number(e->cppm) + " against "
                                    + QString::number(w.entry(e->element)->ppm)));

        // The first edit after the run clears the status and marks the page modified.
        w.page.setup_save_status(0);
        w.field("lineEdit_temperature", "20");
        QCOMPARE(w.status(), QString());
        QVERIFY(w.page.is_modified());
    }

    // The iron example is the ferrous water its description names: its Eh is the Fe
    // couple's, the Nernst equation with the database's E0 and the result's own Fe+++ and
    // Fe++ activities, and it follows the ratio typed into the Redox Pairs table. The
    // viewer shows no Eh rows for it, as the description says.
    void ironWaterEhIsItsCouples_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::newRow("as described") << 1e-13;
        QTest::newRow("typed 1e-10") << 1e-10;
    }
    void ironWaterEhIsItsCouples()
    {
        QFETCH(double, ratio);
        WATER_REQUIRE_EXAMPLE(iron);
        water_page w(iron);
        QVERIFY(w.sd()->description.contains("Fe+++/Fe++ = 1e-13"));
        QVERIFY(w.sd()->description.contains("the result viewer shows no Eh rows"));
        QVERIFY(!w.water()->redox); // no O2(aq) condition beside the couple
        w.child<QTabWidget>("tabWidget_rxnsSpecial")->setCurrentIndex(2);
        auto *pairs = w.child<QTableWidget>("tableWidgetWaters_compRedox");
        QCOMPARE(pairs->item(0, 1)->text(), QStringLiteral("Fe+++"));
        pairs->item(0, 2)->setText(QString::number(ratio));
        QCOMPARE(w.entry("Fe")->solratio, ratio);
        w.run();
        QCOMPARE(w.status(), QStringLiteral("     DONE"));
        const one_water_result *r = w.water()->results;
        QVERIFY(r && r->converged);

        // Fe+++ + e- = Fe++: the database's Fe+++ reaction (Fe+++ + 0.5 H2O = Fe++ + H+
        // + 0.25 O2(aq)) less half the water half reaction (H2O = 0.5 O2(aq) + 2 H+ + 2 e-).
        const one_rxn *fe3 = nullptr;
        for (const one_rxn *x : w.sd()->rxnsAq)
            if (x->name == "Fe+++")
                fe3 = x;
        QVERIFY(fe3 && w.sd()->rxnH2ORedox);
        const double RT_F = 8.617333262e-5 * (25.0 + 273.15);
        const double E0 = RT_F * std::log(10.0) * (fe3->eqk10 - 0.5 * w.sd()->rxnH2ORedox->eqk10);
        QVERIFY2(std::fabs(E0 - 0.771) < 0.01, qPrintable(QString::number(E0))); // the tabled 0.771 V
        const auto activity = [r](const char *name) {
            const one_waterResult_solute *s = r->soln_aq.at(find_idxResult_solute(name, r));
            return s->gamma * s->cmolal;
        };
        const auto molal = [r](const char *name) { return r->soln_aq.at(find_idxResult_solute(name, r))->cmolal; };
        QVERIFY(std::fabs(molal("Fe+++") / molal("Fe++") / ratio - 1.0) < 1e-9);
        const double nernst = E0 + RT_F * std::log(activity("Fe+++") / activity("Fe++"));
        QVERIFY2(std::fabs(r->resultEh - nernst) < 1e-9,
                 qPrintable(QString::number(r->resultEh, 'g', 12) + " against " + QString::number(nernst, 'g', 12)));
        if (ratio == 1e-13)
            QVERIFY2(std::fabs(r->resultEh) < 0.05, qPrintable(QString::number(r->resultEh)));

        // The water's redox flag is clear: the viewer shows no Eh rows, though the result
        // holds the couple's Eh.
        viewResult_spcn v;
        v.update_ui_result(w.p.batch.get(), w.sd()->iwater);
        QCOMPARE(shown_property(v, "Eh (result, eV/K)"), QStringLiteral("<absent>"));
        QCOMPARE(shown_property(v, "Eh computed from"), QStringLiteral("<absent>"));
    }

    // The run status is the shown water's: the outcome of its last run until one of its
    // conditions changes, kept across Save with the unit shown.
    void statusFollowsTheWaterShown()
    {
        WATER_REQUIRE_EXAMPLE(swmaj);
        water_page w(swmaj);
        one_water *sea = w.water();
        one_water *copy = w.sd()->adopt(copy_struct().copy_water(sea));
        copy->name = QStringLiteral("swmaj copy");
        w.sd()->waters.append(copy);
        w.sd()->nwaters = int(w.sd()->waters.size());
        auto *waters = w.child<QComboBox>("comboBox_waters");
        w.page.findChild<QTabWidget *>("tabWidget_Setup")->setCurrentIndex(0);
        w.page.findChild<QTabWidget *>("tabWidget_Setup")->setCurrentIndex(2);
        QCOMPARE(waters->count(), 2);

        w.run();
        QCOMPARE(w.status(), QStringLiteral("     DONE"));
        waters->setCurrentIndex(1); // never run in this session
        QCOMPARE(w.status(), QString());
        waters->setCurrentIndex(0);
        QCOMPARE(w.status(), QStringLiteral("     DONE"));

        // Save keeps the unit shown and the status.
        QTemporaryDir dir;
        w.sd()->file = dir.filePath("saved.jsdb");
        QObject::connect(&w.page, &setup::signal_setup_save, &w.page, [&w] {
            w.page.setup_save_status(jsdbfile_mgr::jsdbfile_json_save(w.page.retrieve_sbatch()));
        });
        w.unit("ppm");
        const double ppm = w.shown("Na");
        w.child<QPushButton>("pushButton_Save")->click();
        QVERIFY(QFile::exists(dir.filePath("saved.jsdb")));
        QVERIFY(!w.page.is_modified());
        QCOMPARE(w.child<QComboBox>("comboBox_elementUnits")->currentText(), QStringLiteral("ppm"));
        QCOMPARE(w.shown("Na"), ppm);
        QCOMPARE(w.status(), QStringLiteral("     DONE"));

        // An edit makes the result stale: the status stays clear when the water is shown again.
        w.field("lineEdit_temperature", "20");
        QCOMPARE(w.status(), QString());
        waters->setCurrentIndex(1);
        waters->setCurrentIndex(0);
        QCOMPARE(w.status(), QString());

        // So does a change of the chemical system or of the control set, seen on coming
        // back to the water; sorting a table changes neither.
        auto *tabs = w.page.findChild<QTabWidget *>("tabWidget_Setup");
        w.run();
        tabs->setCurrentIndex(0);
        w.child<QComboBox>("comboBox_sortSolutes")->setCurrentIndex(1);
        tabs->setCurrentIndex(2);
        QCOMPARE(w.status(), QStringLiteral("     DONE"));
        dialog_gates_script gates;
        gates.onDialog = [](QDialog *d) {
            d->findChild<QPushButton *>(QStringLiteral("pushButton_save"))->click();
            return d->result();
        };
        w.page.menuSetting_Control_triggered();
        tabs->setCurrentIndex(0);
        tabs->setCurrentIndex(2);
        QCOMPARE(w.status(), QString());
    }

    // The example as it was, with O2(aq) at 1e-4 molal beside the couple: the Eh is then
    // the O2(aq) condition's, and the viewer shows it in its two Eh rows.
    void dissolvedOxygenConditionSetsTheEh()
    {
        WATER_REQUIRE_EXAMPLE(iron);
        water_page w(iron, with_dissolved_oxygen);
        QVERIFY(w.water()->redox);
        w.run();
        QCOMPARE(w.status(), QStringLiteral("     DONE"));
        viewResult_spcn v;
        v.update_ui_result(w.p.batch.get(), w.sd()->iwater);
        QVERIFY(w.water()->results->resultEh > 0.7);
        QCOMPARE(shown_property(v, "Eh (result, eV/K)"), QString::number(w.water()->results->resultEh, 'g', 6));
        QCOMPARE(shown_property(v, "Eh computed from"), QStringLiteral("<absent>"));
    }

    void badInputEndsInTheMessagePane_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("T 0.5") << "cold";
        QTest::newRow("swap without partner") << "swap";
    }
    void badInputEndsInTheMessagePane()
    {
        WATER_REQUIRE_EXAMPLE(swmaj);
        QFETCH(QString, what);
        water_page w(swmaj);
        const one_water_result *before = w.water()->results;
        if (what == "cold") {
            w.water()->TC = 0.5;
        } else {
            w.entry("Ca")->compoption = comp_solid;
            w.entry("Ca")->solidname = QStringLiteral("Nothing");
            w.water()->pHspcn = -1.0; // no pH a run gives
        }
        w.run();
        QVERIFY(w.status() != QStringLiteral("     DONE"));
        auto *reason = w.child<QLabel>("label_spcnReason");
        QVERIFY(!reason->isHidden());
        if (what == "cold") {
            QCOMPARE(w.status(), QStringLiteral("Config ERR"));
            QCOMPARE(reason->text(), QStringLiteral("temperature: current value is less than 1 degrees C"));
            QVERIFY(w.messages().contains("temperature: current value is less than 1 degrees C"));
            QVERIFY(w.messages().contains("inconsistency found in simulation setup"));
            QCOMPARE(w.water()->results, before); // the engine never ran
            QVERIFY(!w.page.is_modified());
        } else {
            QCOMPARE(w.status(), QStringLiteral("   CVG ERR"));
            QCOMPARE(reason->text(), QStringLiteral("#### error : condition on Ca: swap reaction Nothing is not in this set"));
            QVERIFY(w.messages().contains("#### error : condition on Ca: swap reaction Nothing is not in this set"));
            QVERIFY(w.messages().contains(">> #### Failed to converge"));
            QVERIFY(w.page.is_modified());
            // The run reached the engine: the water takes the failed result's pH.
            QCOMPARE(w.water()->pHspcn, w.water()->results->resultpH);
        }
        // The first edit clears the reason with the status.
        w.field("lineEdit_temperature", "20");
        QCOMPARE(w.status(), QString());
        QVERIFY(reason->isHidden());
    }

    // A refused composition value is named beside the status, not only in the pane below.
    void refusedRunNamesItsReason()
    {
        WATER_REQUIRE_EXAMPLE(swmaj);
        water_page w(swmaj);
        w.entry("Ca")->molal = -1.0;
        w.run();
        QCOMPARE(w.status(), QStringLiteral("Config ERR"));
        auto *reason = w.child<QLabel>("label_spcnReason");
        QCOMPARE(reason->text(), QStringLiteral("composition set for [ Ca ] is -1"));
        QVERIFY(!reason->isHidden());
        // Beside the run column, inside the tab, clear of the tables and the groups.
        QWidget *tab = w.child<QWidget>("tabWidget_waterComp");
        QCOMPARE(reason->parentWidget(), tab);
        QVERIFY(reason->y() > w.child<QWidget>("pushButton_viewResult")->geometry().bottom());
        QVERIFY(reason->geometry().right() < w.child<QWidget>("groupBox_solution")->x());
        QVERIFY(reason->x() > w.elements()->geometry().right());
        QVERIFY(w.child<QLineEdit>("lineEdit_spcnStat")->toolTip().startsWith("composition set for [ Ca ] is -1"));
    }

    // State that follows the project: a new binding clears the last run's status, and the
    // result windows name the file a Save As chose.
    void statusAndViewerFollowTheProject()
    {
        WATER_REQUIRE_EXAMPLE(swmaj);
        water_page w(swmaj);
        w.run();
        QCOMPARE(w.status(), QStringLiteral("     DONE"));
        w.child<QPushButton>("pushButton_viewResult")->click();
        viewResult_spcn *viewer = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (!viewer && top->isVisible())
                viewer = top->findChild<viewResult_spcn *>();
        QVERIFY(viewer);
        auto *file = viewer->findChild<QLineEdit *>("lineEdit_configFile");
        QCOMPARE(file->text(), QStringLiteral("swmaj-seawater.jsdb"));

        dialog_gates_script gates;
        QTemporaryDir dir;
        gates.saveAnswers = {dir.filePath("renamed")};
        w.child<QPushButton>("pushButton_SaveAs")->click();
        w.page.setup_save_status(0); // as the main window answers a written file
        QCOMPARE(file->text(), QStringLiteral("renamed.jsdb"));
        QCOMPARE(w.child<QLineEdit>("lineEdit_configFile")->text(), QStringLiteral("renamed.jsdb"));

        // Another project bound to the page: no status of a run it never had.
        setup_fixture::project other = setup_fixture::open_project(example_document(swmaj), swmaj);
        setup_fixture::show_on(w.page, other);
        QCOMPARE(w.status(), QString());
        QVERIFY(w.child<QLabel>("label_spcnReason")->isHidden());
    }
};

TOVU_TEST_MAIN(TestSetupRun)
#include "test_setup_run.moc"
