// The export of the sea-water example as a user makes it: the water run on the set-up page,
// Navigate > Export Data, the three "All" boxes, Export. Every row of the file is checked
// against the water and its result, read from the records, not from the export's own code.

#include "dialog_gates_script.h"
#include "results/export_data.h"
#include "setup/water_fixture.h"
#include "tovu_test.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace water_fixture;

namespace {

// Drives the export dialog through its widgets and walks the written file from top to bottom. The
// set-up page runs the water and opens the dialog, the check boxes select the sections, and a
// scripted file name receives the export. A running index then moves through the non-blank lines,
// each compared with text rebuilt here from the project, water and result records. The order of
// the checks is therefore the order of the file, and a section added to the export needs its rows
// added at the same place.
const QString swmaj = QStringLiteral("swmaj-seawater.jsdb");

// Six significant digits without trailing zeros: 8.22 gives "8.22" and 35000.0 gives "35000".
QString n(double v) { return QString::number(v, 'g', 6); }

// Pads with dashes to 57 characters: "MODEL SETUP" takes 14 with its "# " and spaces, so 43 dashes
// follow. A longer title would not be cut.
QString heading(const char *title) { return (QStringLiteral("# ") + title + ' ').leftJustified(57, '-'); }

// Finds the dialog among the application's top-level windows, because the page call that opens it
// hands back no pointer. Hidden dialogs are passed over, and null means none is showing.
export_data *open_export()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<export_data *>(w); d && d->isVisible())
            return d;
    return nullptr;
}

} // namespace

class TestExportSeawater : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function, so no stored setting carries over from an earlier run.
    void init() { QSettings().clear(); }

    void everyRowOfTheSeaWater()
    {
        WATER_REQUIRE_EXAMPLE(swmaj);
        water_page w(swmaj);
        w.run();
        QCOMPARE(w.status(), QStringLiteral("     DONE"));
        const sim_data *sd = w.sd();
        const one_water *water = w.water();
        const one_water_result *r = water->results;
        QVERIFY(r);

        w.page.function_exportData();
        export_data *d = open_export();
        QVERIFY(d);
        // A failed check returns from the test at once, so the deletion is tied to the scope.
        // Declared after the page, the guard deletes the dialog before the page is destroyed.
        const auto guard = qScopeGuard([d] { delete d; });
        // The click order matters: the status lines compared below appear in the same order as
        // these three boxes.
        for (const char *all : {"checkBox_modelAll", "checkBox_waterAll", "checkBox_resultAll"})
            d->findChild<QCheckBox *>(all)->click();
        // The dialog's "description" box is its status pane: the user cannot type there, and
        // none of its status lines may reach the file.
        auto *pane = d->findChild<QTextEdit *>("textEdit_message");
        QVERIFY(!pane->isEnabled());
        const QStringList status = pane->toPlainText().split('\n');
        QCOMPARE(status, (QStringList{"Adding all system configuration data.", "Adding all water composition data.",
                                      "Adding all parts of results."}));

        dialog_gates_script gates;
        QTemporaryDir dir;
        const QString path = dir.filePath("sea.csv");
        // The answer must be in place before the click, which runs the whole export before it
        // returns.
        gates.saveAnswers = {path};
        d->findChild<QPushButton *>("pushButton_exportFile")->click();
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
        // Dropping blank lines lets the index count only lines with text, and the final newline
        // adds no extra entry to the closing count.
        const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
        for (const QString &s : status)
            QVERIFY2(!lines.join('\n').contains(s), qPrintable(s));

        int at = 0;
        // Compares one whole line and steps on. A failed check leaves only this lambda, before the
        // index moves, so the rows after it are compared with the same line and the first failure
        // is the one to read.
        const auto row = [&](const QStringList &cells) {
            QVERIFY2(at < lines.size(), "the file ends early");
            QCOMPARE(lines.at(at), cells.join(','));
            ++at;
        };

        // Header.
        row({"# tovu model setup and results"});
        // The rest of this line and of the next is not compared, only the start. Both bypass the
        // row helper, so they advance the index themselves.
        QVERIFY(lines.at(at++).startsWith("# 1.0.3  "));
        QVERIFY(lines.at(at++).startsWith("# this file produced on "));
        row({"# configuration file [ " + sd->file + " ]"});
        row({"# water [ " + water->name + " ]"});
        row({"# thermo database [ eq36_96_cmp ]"});
        row({"#     source file [ " + sd->dbref + " ]"});
        row({sd->ctrlset->redox ? "redox reactions [ active ]" : "redox reactions [ inactive ]"});
        row({sd->ctrlset->orgcmpd ? "organic compound reactions [ active ]" : "organic compound reactions [ inactive ]"});
        row({"#"});

        // Model set-up: the sea water at 25 C without charge balance or alkalinity, B-dot.
        row({heading("MODEL SETUP")});
        row({"temperature (deg. C)", n(water->TC)});
        row({"water density (g/cc)", n(water->densitymass)});
        // The two fixed "none" rows below hold only under this condition, so it is checked first.
        QVERIFY(!water->chargebalance && !water->alkSet);
        row({"charge balance", "none"});
        row({"alkalinity", "none"});
        QCOMPARE(water->activitymethod, ac_dh_bdot);
        row({"activity correction solute", "EQ36 B-Dot"});
        row({"activity correction water", water->activitywater == acw_mol_fr ? "mole fraction" : "EQ36 B-Dot"});

        row({heading("MODEL SOLUTES")});
        row({"# no. of solutes : " + QString::number(sd->solutes.size())});
        row({"# solute", "formula", "mol.wt.", "charge"});
        for (const one_solute *s : sd->solutes)
            row({s->name, s->formula, n(s->molwt), n(s->charge)});

        row({heading("MODEL REACTIONS EQUILIBRIUM")});
        // Aqueous and gas reactions share one section: the count is their sum, and the aqueous
        // ones are listed first.
        row({"# no. of reactions : " + QString::number(sd->rxnsAq.size() + sd->rxnsGas.size())});
        row({"# reaction name", "expression"});
        for (const QList<one_rxn *> *list : {&sd->rxnsAq, &sd->rxnsGas})
            for (const one_rxn *x : *list)
                row({x->name, x->expression});
        row({heading("MODEL REACTIONS MINERALS SATURATION")});
        row({"# no. of solid reactions : " + QString::number(sd->rxnsSolid.size())});
        row({"# reaction name", "expression"});
        for (const one_rxn *x : sd->rxnsSolid)
            row({x->name, x->expression});

        // The composition as entered: no swaps, no charge balance in the sea water.
        row({heading("WATER COMPOSITION")});
        row({"# element", "molal", "Molar", "ppm", "solutes", "alternate options"});
        for (const one_elementComp *c : water->composition) {
            // No element may be swapped for a solid, which is why the swap section further down is
            // expected to have a heading and no rows.
            QVERIFY(c->solidname.isEmpty());
            if (c->element == "H")
                row({"H", n(c->molal), n(c->Molar), n(c->ppm), "H+"});
            else if (c->element == "O")
                row({"O", "1.0", "1.0", "1.0", "H2O"});
            else
                row(QStringList{c->element, n(c->molal), n(c->Molar), n(c->ppm)} + c->solutesEl);
        }
        // The redox row follows all the elements and is expected only when the water has redox on.
        if (water->redox)
            row({"O2(aq)", n(water->redoxO2g->molal), n(water->redoxO2g->Molar), n(water->redoxO2g->ppm), "O2(aq)"});
        row({"# SWAP REACTIONS"});
        row({heading("WATER OPTIONS")});
        row({"# WATER MIXING", "0"});
        row({"# WATER TITRATION", "0"});

        // The result: the pH the water was given, and the engine's values.
        row({heading("RESULT WATER SOLUTION PROPERTIES")});
        row({"temperature (C)", n(r->TC)});
        QCOMPARE(r->TC, water->TC);
        row({"water density (g/cc)", n(r->densitymass)});
        row({"pH input", "8.22"});
        // Ties the literal in the row above to the water's record, so a changed example fails here
        // as well.
        QCOMPARE(water->pHcomp, 8.22);
        row({"pH result", n(r->resultpH)});
        // The speciated pH is calculated, so it may differ slightly from the input: 8.18 would
        // pass, 8.10 would not.
        QVERIFY(std::fabs(r->resultpH - 8.22) < 0.05);
        row({"charge balance", n(r->chargebalance)});
        row({"ionic strenght", n(r->ionicstrength)});
        row({"alkalinity (carb; mole-equiv.)", n(r->alkCarb)});
        QVERIFY(r->alkCarb > 0.0);
        // The result holds a mass fraction in kg per kg, and the factor 1e6 turns it into mg:
        // 0.035 becomes 35000.
        row({"TDS (mg/Kg)", n(r->tds * 1e6)});

        row({heading("RESULT WATER SOLUTE CONCENTRATIONS")});
        row({"no. of solutes : " + QString::number(r->soln_aq.size())});
        row({"# Solute name", "formula", "molal", "Molar", "activity coef."});
        for (const one_waterResult_solute *s : r->soln_aq)
            row({s->solute, s->formula, n(s->cmolal), n(s->cMolar), n(s->gamma)});
        row({heading("END OF DATA")});
        // Every non-blank line must have been used up, so anything written after the closing
        // heading fails.
        QCOMPARE(at, int(lines.size()));
    }
};

TOVU_TEST_MAIN(TestExportSeawater)
#include "test_export_seawater.moc"
