// Composition conditions changed through the option combos of the water tables: solid,
// redox-pair and gas swaps set, replaced, removed and cancelled through the dialogs, which
// the test plays through the dialog seam.

#include "setup/gasComp_options.h"
#include "project/jsdbfile_mgr.h"
#include "tovu_test.h"
#include "water_fixture.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QtTest>

using namespace water_fixture;

namespace {

// Both names serve twice in a slot: WATER_REQUIRE_EXAMPLE checks the example under that name and
// water_page opens it. The data rows further down pass them on as the "example" column.
const QString swmaj = QStringLiteral("swmaj-seawater.jsdb");
const QString iron = QStringLiteral("iron-redox-calcite.jsdb");

// The sea water with CO2(g) in the batch and, when given, a gas condition of the water.
one_gasComp *with_co2(water_page &w, bool fixed)
{
    // The gas record comes from the reader's database, and its pointer is appended to the batch
    // list as it is. No copy is made here, so a change made through the batch's entry would also
    // show in the database's list.
    const sim_data *db = w.p.reader->sdata;
    for (one_gas *g : db->gases)
        if (g->name == "CO2(g)")
            w.sd()->gases.append(g);
    // The condition itself is a new record made by the batch's sim_data. It names both the gas and
    // the element it stands for, here CO2(g) for C.
    auto *gc = w.sd()->make<one_gasComp>();
    gc->name = QStringLiteral("CO2(g)");
    gc->ecomp = QStringLiteral("C");
    // Three fields describe one state and have to agree: a fixed gas has asfloat false, typeog 2
    // and a concnfc of 1e-3, a floating one has asfloat true, typeog 1 and 0.0. The slots below
    // check these same values after a dialog was saved or cancelled.
    gc->asfloat = !fixed;
    gc->typeog = fixed ? 2 : 1;
    gc->concnfc = fixed ? 1e-3 : 0.0;
    w.water()->compositiongas.append(gc);
    // The gas and its condition were put into the data without the page taking part, so the water
    // tables are filled again. Callers can then rely on the option combos reflecting the new gas.
    w.page.populate_stackedWidget_Waters(w.water());
    return gc;
}

// Answers false as well when the box has another kind of model or no item at that index. A check
// that an item is disabled therefore needs the item count checked first, as
// fixedGasIsNeverPreselected does.
bool item_enabled(QComboBox *box, int i)
{
    auto *m = qobject_cast<QStandardItemModel *>(box->model());
    return m && m->item(i) && m->item(i)->isEnabled();
}

} // namespace

// Each slot opens its own water_page, so nothing set in one reaches the next. The option combo is
// driven by index: 1 is the plain total, 2 a solid, 3 a redox pair and 4 a gas, while item 0 shows
// the present partner or "select". A dialog script has to be installed before choose_option,
// because the dialog is opened and answered inside that call.
class TestSetupSwaps : public QObject
{
    Q_OBJECT

private slots:
    // One calcium condition goes through its whole life: total to Calcite, a cancelled second
    // dialog, then back to total. After the steps that change it, the record and the solids table
    // are both checked, since the page has to keep the two in step.
    void solidSwapSetCancelledRemoved()
    {
        WATER_REQUIRE_EXAMPLE(swmaj);
        water_page w(swmaj);
        dialog_gates_script gates;
        gates.onDialog = pick_row("Calcite");
        w.choose_option("Ca", 2);
        QCOMPARE(gates.dialogs, QStringList{"comp_options"});
        // The pointer is held across all the following steps, so the slot also relies on swaps
        // being written into this same record and not into a replacement.
        one_elementComp *ca = w.entry("Ca");
        QCOMPARE(ca->compoption, comp_solid);
        QCOMPARE(ca->solidname, QStringLiteral("Calcite"));
        QCOMPARE(w.option_combo("Ca")->itemText(0), QStringLiteral("Calcite"));
        auto *solids = w.child<QTableWidget>("tableWidgetWaters_compSolids");
        QCOMPARE(solids->rowCount(), 1);
        QCOMPARE(solids->item(0, 1)->text(), QStringLiteral("Calcite"));
        QCOMPARE(solids->item(0, 3)->text(), QStringLiteral("Solid (Mineral)"));

        // Cancelled: nothing changes, the tables are refilled.
        gates.onDialog = [](QDialog *d) { d->reject(); return d->result(); };
        w.choose_option("Ca", 2);
        QCOMPARE(ca->solidname, QStringLiteral("Calcite"));
        QCOMPARE(ca->compoption, comp_solid);

        // Going back to the total has to clear the solid's name along with the option. The table
        // loses its row and item 0 falls back to "select", so no trace of Calcite is left.
        w.choose_option("Ca", 1);
        QCOMPARE(ca->compoption, comp_total);
        QVERIFY(ca->solidname.isEmpty());
        QCOMPARE(solids->rowCount(), 0);
        QCOMPARE(w.option_combo("Ca")->itemText(0), QStringLiteral("select"));
    }

    // Covers a partner that the dialog offers but the batch no longer has when the choice is
    // applied. The condition must stay a total with no solid name, and the message pane must name
    // the reaction that was not found.
    void partnerOutsideTheBatchChangesNothing()
    {
        WATER_REQUIRE_EXAMPLE(swmaj);
        water_page w(swmaj);
        dialog_gates_script gates;
        QString chosen;
        sbatch *batch = w.p.batch.get();
        // A database solid of calcium that the batch does not hold: loading collects every
        // solid of the batch's elements, so the first one listed is dropped from the batch.
        gates.onDialog = [&](QDialog *d) {
            auto *list = d->findChild<QTableWidget *>("tableWidget_list");
            // With nothing listed, chosen stays empty and the check after choose_option fails, so
            // an empty list cannot pass for a refused partner.
            if (list->rowCount() == 0)
                return int(QDialog::Rejected);
            chosen = list->item(0, 0)->text();
            // The solid is removed while the dialog is open. Its list is already filled, so the
            // row can still be picked although the batch lookup that follows will miss it.
            // Removing it before the dialog opened could change what is listed.
            const int held = batch->find_idxBatch_solidRxn(chosen);
            if (held != tovu_not_found)
                batch->sdata->rxnsSolid.removeAt(held);
            // The click slot is called by name through the meta-object system, with the item a
            // real click would pass. It comes before the save button so that the dialog has a
            // selection to save.
            QMetaObject::invokeMethod(d, "on_tableWidget_list_itemClicked", Q_ARG(QTableWidgetItem *, list->item(0, 0)));
            d->findChild<QPushButton *>("pushButton_save")->click();
            return d->result();
        };
        w.choose_option("Ca", 2);
        QVERIFY(!chosen.isEmpty());
        QCOMPARE(w.entry("Ca")->compoption, comp_total);
        QVERIFY(w.entry("Ca")->solidname.isEmpty());
        QVERIFY(w.messages().contains("SWS: ##  could not find swap reaction [" + chosen + "] in water data"));
    }

    // The same edits, fixed at a fugacity of 0.5, are made twice and differ only in the button
    // that ends the dialog. Cancel must leave the floating condition at typeog 1 and 0.0; save
    // must turn it into typeog 2 and 0.5.
    void gasDialogCancelUndoesSaveKeeps()
    {
        WATER_REQUIRE_EXAMPLE(swmaj);
        water_page w(swmaj);
        one_gasComp *gc = with_co2(w, false);
        QVERIFY(item_enabled(w.option_combo("C"), 4));
        dialog_gates_script gates;
        // Builds a dialog script for a given fugacity and closing button. The inner lambda
        // captures both by value because it runs later, inside choose_option, when the parameters
        // of this call are gone.
        const auto fix_at = [](const QString &fugacity, const char *button) {
            return [fugacity, button](QDialog *d) {
                d->findChild<QRadioButton *>("radioButton_optionFixed")->click();
                auto *concn = d->findChild<QLineEdit *>("lineEdit_concn");
                concn->setText(fugacity);
                // QLineEdit::setText does not emit editingFinished, so the signal is sent by hand.
                // Without it, a handler tied to the end of an edit would not see the new value.
                emit concn->editingFinished();
                d->findChild<QPushButton *>(button)->click();
                return d->result();
            };
        };
        gates.onDialog = fix_at("0.5", "pushButton_cancel");
        w.choose_option("C", 4);
        QCOMPARE(gates.dialogs, QStringList{"gasComp_options"});
        QCOMPARE(gc->typeog, 1);
        QCOMPARE(gc->concnfc, 0.0);
        QVERIFY(gc->asfloat);
        QCOMPARE(w.entry("C")->compoption, comp_total);

        gates.onDialog = fix_at("0.5", "pushButton_save");
        w.choose_option("C", 4);
        // Still one condition: saving changes the existing CO2(g) record and does not append a
        // second one for the same gas. The link checked below must point to that very record.
        QCOMPARE(w.water()->compositiongas.size(), 1);
        QCOMPARE(gc->typeog, 2);
        QCOMPARE(gc->concnfc, 0.5);
        QVERIFY(!gc->asfloat);
        one_elementComp *c = w.entry("C");
        QCOMPARE(c->compoption, comp_gas);
        QCOMPARE(c->gasname, QStringLiteral("CO2(g)"));
        QCOMPARE(c->gascomp, gc);
        auto *gases = w.child<QTableWidget>("tableWidgetWaters_compGases");
        QCOMPARE(gases->item(0, 1)->text(), QStringLiteral("C"));
        QCOMPARE(gases->item(0, 2)->text(), QStringLiteral("0.5"));
    }

    // With gascomp null, the page can reach the gas condition only by other means, such as its
    // name. Both ways out of the swap are tried, replacement by a solid and removal, and each must
    // set the condition floating again; otherwise CO2(g) would stay fixed with no element using
    // it.
    void gasSwapWithoutLinkIsReplacedAndRemoved()
    {
        WATER_REQUIRE_EXAMPLE(swmaj);
        water_page w(swmaj);
        one_gasComp *gc = with_co2(w, true);
        // As the reader may leave it: a gas swap whose link is unset.
        one_elementComp *c = w.entry("C");
        c->compoption = comp_gas;
        c->gasname = QStringLiteral("CO2(g)");
        c->gascomp = nullptr;
        dialog_gates_script gates;
        gates.onDialog = pick_row("Calcite");
        w.choose_option("C", 2);
        QCOMPARE(c->compoption, comp_solid);
        QVERIFY(c->gasname.isEmpty());
        QVERIFY(gc->asfloat);

        // Puts back the state from before the first swap by hand: the gas fixed again, the solid
        // name gone and the link unset. The removal below thus starts from the same point as the
        // replacement did.
        gc->asfloat = false;
        c->solidname.clear();
        c->compoption = comp_gas;
        c->gasname = QStringLiteral("CO2(g)");
        c->gascomp = nullptr;
        w.choose_option("C", 1);
        QCOMPARE(c->compoption, comp_total);
        QVERIFY(c->gasname.isEmpty());
        QVERIFY(gc->asfloat);
    }

    void fixedGasIsNeverPreselected()
    {
        WATER_REQUIRE_EXAMPLE(swmaj);
        water_page w(swmaj);
        with_co2(w, true);
        // CO2(g) is held fixed for C: offered for O but not preselected, and not pickable.
        gasComp_options held;
        // The index -1 stands for an element with no gas condition yet, while the 0 used further
        // down is the position of CO2(g) in the water's compositiongas list.
        held.setup_initial_element(w.p.batch.get(), w.water(), -1, "O", 1);
        auto *box = held.findChild<QComboBox *>("comboBox_gases");
        // Two entries are a leading one that is not a gas choice plus CO2(g). Staying on index 0,
        // with saving disabled and an empty name in the edited record, shows that the held gas was
        // not taken over by default.
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->currentIndex(), 0);
        QVERIFY(!item_enabled(box, 1));
        QVERIFY(!held.findChild<QPushButton *>("pushButton_save")->isEnabled());
        QVERIFY(held.edited()->name.isEmpty());

        // The water's own condition opens on its gas and its fixed state.
        gasComp_options own;
        own.setup_initial_element(w.p.batch.get(), w.water(), 0, "C", 1);
        QCOMPARE(own.findChild<QComboBox *>("comboBox_gases")->currentText(), QStringLiteral("CO2(g)"));
        QVERIFY(own.findChild<QRadioButton *>("radioButton_optionFixed")->isChecked());
        // The 1e-3 that with_co2 set for a fixed gas is shown as 0.001.
        QCOMPARE(own.findChild<QLineEdit *>("lineEdit_concn")->text(), QStringLiteral("0.001"));
    }

    // An element has one partner at a time. Going from redox pair to Siderite must empty
    // redoxname, and going back must empty solidname, so a name left over from the earlier swap
    // fails the slot.
    void redoxSwapReplacedBySolidAndBack()
    {
        WATER_REQUIRE_EXAMPLE(iron);
        water_page w(iron);
        one_elementComp *fe = w.entry("Fe");
        QCOMPARE(fe->compoption, comp_redox);
        QCOMPARE(fe->typeeqn, eqn_solutes_ratio);
        auto *redox = w.child<QTableWidget>("tableWidgetWaters_compRedox");
        QCOMPARE(redox->item(0, 3)->text(), QStringLiteral("Solutes ratio"));
        QCOMPARE(redox->item(0, 2)->text(), QStringLiteral("1e-13"));
        dialog_gates_script gates;
        gates.onDialog = pick_row("Siderite");
        w.choose_option("Fe", 2);
        QCOMPARE(fe->compoption, comp_solid);
        QCOMPARE(fe->solidname, QStringLiteral("Siderite"));
        QVERIFY(fe->redoxname.isEmpty());

        gates.onDialog = pick_row("Fe+++");
        w.choose_option("Fe", 3);
        QCOMPARE(fe->compoption, comp_redox);
        QCOMPARE(fe->redoxname, QStringLiteral("Fe+++"));
        QCOMPARE(fe->typeeqn, eqn_nernst); // opened without the solid's record: Nernst
        QVERIFY(fe->solidname.isEmpty());

        // Calcite is Ca's: it shows in use and cannot be picked for C.
        QString flags;
        // The flags are noted while the dialog is open, because its table is not there to be asked
        // afterwards. If Calcite were not listed at all, flags would stay empty and the comparison
        // with "none" would fail.
        gates.onDialog = [&](QDialog *d) {
            auto *list = d->findChild<QTableWidget *>("tableWidget_list");
            for (int i = 0; i < list->rowCount(); ++i)
                if (list->item(i, 0)->text() == "Calcite")
                    flags = list->item(i, 0)->flags() == Qt::NoItemFlags ? "none" : "some";
            d->reject();
            return d->result();
        };
        w.choose_option("C", 2);
        QCOMPARE(flags, QStringLiteral("none"));
    }

    // Every condition edit that changes the water's data marks the page, so that Close asks,
    // and makes the last run's result stale: the run status clears. A cancelled dialog or
    // an unchanged value changes nothing and marks nothing.
    void conditionEditsMarkThePage_data()
    {
        // The columns have to be filled in this order by every row, and the test function fetches
        // them by these names. The edit text selects the branch to play; marks is compared with
        // the page's modified state and stale with the run status.
        QTest::addColumn<QString>("example");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("marks");
        QTest::addColumn<bool>("stale");
        QTest::newRow("solid swap") << swmaj << "solid" << true << true;
        QTest::newRow("solid swap cancelled") << swmaj << "solid cancelled" << false << false;
        QTest::newRow("gas swap") << swmaj << "gas" << true << true;
        QTest::newRow("swap removed") << swmaj << "remove" << true << true;
        QTest::newRow("remove without swap") << swmaj << "remove none" << false << false;
        QTest::newRow("saturation factor") << swmaj << "satfactor" << true << true;
        QTest::newRow("saturation factor unchanged") << swmaj << "satfactor same" << false << false;
        QTest::newRow("alkalinity on") << swmaj << "alkalinity" << true << true;
        QTest::newRow("activity model") << swmaj << "activity" << true << true;
        QTest::newRow("redox swap") << iron << "redox" << true << true;
        QTest::newRow("solutes ratio") << iron << "solratio" << true << true;
        QTest::newRow("imposed Eh") << iron << "Eh" << true << true;
        QTest::newRow("imposed Eh unchanged") << iron << "Eh same" << false << false;
    }
    // The order matters: prepare the water, run it, declare it saved, make one edit, then compare.
    // An edit made before the run, or a missing save, would leave the page marked for a reason
    // other than the edit under test.
    void conditionEditsMarkThePage()
    {
        QFETCH(QString, example);
        QFETCH(QString, edit);
        QFETCH(bool, marks);
        QFETCH(bool, stale);
        WATER_REQUIRE_EXAMPLE(example);
        water_page w(example);
        dialog_gates_script gates;
        auto *solids = w.child<QTableWidget>("tableWidgetWaters_compSolids");
        // These rows need a solid condition to work on, so Calcite is set for Ca ahead of the run.
        // The swap is then part of the saved starting point and not of the edit being judged.
        if (edit.startsWith("satfactor") || edit == "remove") {
            gates.onDialog = pick_row("Calcite");
            w.choose_option("Ca", 2);
            QCOMPARE(w.entry("Ca")->compoption, comp_solid);
        }
        if (edit == "gas")
            with_co2(w, false);
        // A run's outcome, and what loading and the set-up above did is saved: only the
        // edit below may mark the page or clear the status.
        w.run();
        // The text is kept whatever the run ended with, since these rows do not depend on
        // convergence. It must not be empty, or a cleared status could not be told from an
        // untouched one.
        const QString outcome = w.status();
        QVERIFY(!outcome.isEmpty());
        w.page.setup_save_status(0);
        QVERIFY(!w.page.is_modified());

        if (edit == "solid") {
            gates.onDialog = pick_row("Calcite");
            w.choose_option("Ca", 2);
        } else if (edit == "solid cancelled") {
            gates.onDialog = [](QDialog *d) { d->reject(); return d->result(); };
            w.choose_option("Ca", 2);
        } else if (edit == "gas") {
            gates.onDialog = [](QDialog *d) {
                d->findChild<QRadioButton *>("radioButton_optionFixed")->click();
                auto *concn = d->findChild<QLineEdit *>("lineEdit_concn");
                concn->setText("0.5");
                emit concn->editingFinished();
                d->findChild<QPushButton *>("pushButton_save")->click();
                return d->result();
            };
            w.choose_option("C", 4);
            QCOMPARE(w.entry("C")->compoption, comp_gas);
        } else if (edit == "remove") {
            w.choose_option("Ca", 1);
            QCOMPARE(w.entry("Ca")->compoption, comp_total);
        } else if (edit == "remove none") {
            // Na has no swap in this example, so choosing the total again asks for what is already
            // there and must count as no change.
            w.choose_option("Na", 1);
        } else if (edit.startsWith("satfactor")) {
            // The unchanged case types the present factor back, written with six significant
            // digits; the other case types 2.5. Both go through the same table cell, so only the
            // value decides whether the page is marked.
            const QString value = edit == "satfactor" ? "2.5" : QString::number(w.entry("Ca")->satfactor, 'g', 6);
            solids->item(0, 2)->setText(value);
            QCOMPARE(w.entry("Ca")->satfactor, value.toDouble());
        } else if (edit == "redox") {
            // Fe already is a redox-pair condition in the iron example. This row saves the dialog
            // over an existing pair and expects that to count as an edit.
            gates.onDialog = pick_row("Fe+++");
            w.choose_option("Fe", 3);
            QCOMPARE(w.entry("Fe")->redoxname, QStringLiteral("Fe+++"));
        } else if (edit == "solratio") {
            auto *redox = w.child<QTableWidget>("tableWidgetWaters_compRedox");
            redox->item(0, 2)->setText("1e-12");
            QCOMPARE(w.entry("Fe")->solratio, 1e-12);
        } else if (edit.startsWith("Eh")) {
            auto *eh = w.child<QLineEdit>("lineEdit_solutionEh");
            QVERIFY(eh->isEnabled());
            // For the unchanged case the field's own text is entered again, which passes through
            // the same edit path with an equal value.
            w.field("lineEdit_solutionEh", edit == "Eh" ? "0.25" : eh->text());
            if (edit == "Eh")
                QCOMPARE(w.water()->Ehimposed, 0.25);
        } else if (edit == "alkalinity") {
            w.child<QCheckBox>("checkBox_alkalinity")->click();
            QVERIFY(w.water()->alkSet);
        } else if (edit == "activity") {
            // The enum value is used directly as the combo index, so the order of the combo's
            // items has to match the enum. The check below would catch a shift between them.
            w.child<QComboBox>("comboBox_acSolutes")->setCurrentIndex(ac_dh_davies);
            QCOMPARE(w.water()->activitymethod, ac_dh_davies);
        }
        QCOMPARE(w.page.is_modified(), marks);
        QCOMPARE(w.status(), stale ? QString() : outcome);

        // Close asks exactly when there is something to save; Cancel keeps the page.
        gates.answers = {0};
        w.child<QPushButton>("pushButton_Close")->click();
        // An unmarked page must close without any box, and a marked one must ask exactly once. The
        // number of boxes recorded by the script tells the two apart.
        QCOMPARE(gates.boxes.size(), marks ? 1 : 0);
        if (marks) {
            QVERIFY(gates.boxes.first().text.startsWith("Be sure to <i><font color=\"red\">SAVE</font></i>"));
            QVERIFY(w.page.is_modified());
        }
    }

    // The two solute names of a redox-pair condition are kept, saved and read back; a file
    // written before they were kept reads as no names.
    void redoxSoluteNamesSurviveSaveAndLoad()
    {
        WATER_REQUIRE_EXAMPLE(iron);
        // Without the key, as files written before the names were kept: no names.
        water_page w(iron, [](QJsonObject &doc) {
            // Qt's JSON objects and arrays are values, so each level taken out here is a copy.
            // After the key is removed, every level is written back into its parent, from the
            // composition entry out to the document; leaving out one step would lose the change.
            QJsonObject waters = doc.value("waters").toObject();
            QJsonObject all = waters.value("allwaters").toObject();
            // keys() returns a separate list, so writing the changed waters back into the object
            // inside the loop does not disturb the iteration.
            for (const QString &key : all.keys()) {
                QJsonObject water = all.value(key).toObject();
                QJsonArray comp = water.value("composition").toArray();
                for (qsizetype i = 0; i < comp.size(); ++i) {
                    QJsonObject e = comp.at(i).toObject();
                    e.remove("solutenames");
                    comp[i] = e;
                }
                water.insert("composition", comp);
                all.insert(key, water);
            }
            waters.insert("allwaters", all);
            doc.insert("waters", waters);
        });
        one_elementComp *fe = w.entry("Fe");
        QCOMPARE(fe->compoption, comp_redox);
        QVERIFY(fe->solutenames.isEmpty());
        dialog_gates_script gates;
        QStringList shown;
        gates.onDialog = [&](QDialog *d) {
            auto *list = d->findChild<QTableWidget *>("tableWidget_list");
            for (int i = 0; i < list->rowCount(); ++i)
                if (list->item(i, 0)->text() == "Fe+++")
                    QMetaObject::invokeMethod(d, "on_tableWidget_list_itemClicked", Q_ARG(QTableWidgetItem *, list->item(i, 0)));
            // The ratio option is chosen after the Fe+++ row, and the two names are read before
            // saving. The record is thus compared with what the dialog showed and not with names
            // written into the test.
            d->findChild<QRadioButton *>("radioButton_solRatio")->click();
            shown = {d->findChild<QLineEdit *>("lineEdit_redoxSolute0")->text(),
                     d->findChild<QLineEdit *>("lineEdit_redoxSolute1")->text()};
            d->findChild<QPushButton *>("pushButton_save")->click();
            return d->result();
        };
        w.choose_option("Fe", 3);
        QCOMPARE(shown.size(), 2);
        // Two empty, "n/a" or identical names would make the later comparisons pass without
        // proving much, so real and different names are required first.
        QVERIFY(!shown.first().isEmpty() && shown.first() != "n/a" && shown.first() != shown.last());
        QCOMPARE(fe->typeeqn, eqn_solutes_ratio);
        QCOMPARE(fe->solutenames, shown);

        jsdbfile_mgr back;
        // The batch is written to JSON text and parsed back by a second manager, all in memory.
        // The parse result is negated because it is false on success. Reading from a separate
        // object shows that the names really passed through the document.
        QVERIFY(!back.jsdbfile_json_parse(QJsonDocument(jsdbfile_mgr::json_document(w.p.batch.get())).toJson()));
        // QList::value gives a null pointer for an index out of range, which the next check turns
        // into a plain test failure.
        const one_water *read = back.sdata->waters.value(w.sd()->iwater);
        QVERIFY(read);
        const one_elementComp *readFe = nullptr;
        for (const one_elementComp *c : read->composition)
            if (c->element == "Fe")
                readFe = c;
        QVERIFY(readFe);
        QCOMPARE(readFe->solutenames, shown);
        QCOMPARE(readFe->redoxname, QStringLiteral("Fe+++"));

        // Replaced by a solid, the pair goes and its names with it.
        gates.onDialog = pick_row("Siderite");
        w.choose_option("Fe", 2);
        QVERIFY(fe->solutenames.isEmpty());
    }
};

// The class carries Q_OBJECT inside a .cpp file, so the moc file has to be included below it;
// otherwise the meta-object code that Qt Test uses to find the slots would not be linked in.
TOVU_TEST_MAIN(TestSetupSwaps)
#include "test_setup_swaps.moc"
