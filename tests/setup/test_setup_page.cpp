// Set-up page: construction, binding and loading a project, Save, Save As, Close and Quit,
// the notes, the tabs, and the unsaved-edits flag through all of them.

#include "dialog_gates_script.h"
#include "setup_fixture.h"
#include "tovu_test.h"

#include "project/jsdbfile_mgr.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

using namespace setup_fixture;

namespace {

QStringList combo_items(QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// An empty pane still gives a list of one empty string, because split never returns an empty list
// here. Tests that expect no output therefore compare the pane's plain text instead.
QStringList message_lines(setup &page)
{
    return child<QTextEdit>(&page, "textEdit_Messages")->toPlainText().split('\n');
}

// The search goes by visible text: first the tool button whose label is the menu name, then the
// entry in its menu. Callers use the result without a null check, so a changed label on the page
// crashes the test run instead of failing one comparison.
QAction *menu_entry(setup &page, const QString &menu, const QString &entry)
{
    for (QToolButton *b : page.findChildren<QToolButton *>())
        if (b->text() == menu && b->menu())
            for (QAction *a : b->menu()->actions())
                if (a->text() == entry)
                    return a;
    return nullptr;
}

// Child rows are skipped; the lists compared against this hold one entry per top-level row.
QStringList tree_column(QTreeWidget *tree, int column)
{
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        out << tree->topLevelItem(i)->text(column);
    return out;
}

// A cell without an item gives an empty string and is not dropped, so the result has one entry per
// row and its size can stand for the row count.
QStringList table_column(QTableWidget *table, int column)
{
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r)
        out << (table->item(r, column) ? table->item(r, column)->text() : QString());
    return out;
}

// The fixture document with one more element record.
QJsonObject with_element(QJsonObject top, const QString &symbol, const QString &basis, double molwt)
{
    // QJsonObject hands out copies, so changing sec, props or e leaves top as it was. Each level
    // has to be inserted back into the one above, innermost first, or the new record is lost.
    QJsonObject sec = top.value("elements").toObject();
    QJsonObject props = sec.value("properties").toObject();
    // The record starts as a copy of C, so fields not overwritten below keep carbon's values. For
    // O with basis H2O and 15.9994, the stored molwt is the string "15.9994", since
    // QString::number keeps six significant digits by default.
    QJsonObject e = props.value("C").toObject();
    e.insert("symbol", symbol);
    e.insert("basis", basis);
    e.insert("molwt", QString::number(molwt));
    props.insert(symbol, e);
    sec.insert("properties", props);
    top.insert("elements", sec);
    return top;
}

// The fixture document with one more solute record, made from the H+ record.
QJsonObject with_solute(QJsonObject top, const QString &name, const QString &element, bool inuse)
{
    QJsonObject sec = top.value("solutes").toObject();
    QJsonObject all = sec.value("allsolutes").toObject();
    // Only the fields set below differ from H+; the rest of the record is inherited from it.
    // Numbers and flags are written as strings, so a solute out of use carries inuse "0".
    QJsonObject s = all.value("H+").toObject();
    s.insert("name", name);
    s.insert("formula", name);
    s.insert("formulaSTD", name);
    s.insert("charge", "0");
    s.insert("type", "aqueous");
    s.insert("inuse", inuse ? "1" : "0");
    // The composition has a single entry with a stoichiometry of 2. For the name O2(aq) and
    // element O that reads as two O per solute, which is the one case used in this file.
    s.insert("composition", QJsonArray{QJsonObject{{"idx", "0"}, {"name", element}, {"stoich", "2"}}});
    all.insert(name, s);
    sec.insert("allsolutes", all);
    top.insert("solutes", sec);
    return top;
}

} // namespace

// Each private slot is a test that Qt Test finds through the meta-object, and a slot ending in
// _data supplies the rows for the slot of the same name. The tests share no members: each builds
// its own page and project, and what could pass between them is the stored QSettings.
class TestSetupPage : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every data row. Pages write geometry and
    // other values to QSettings, so without the clearing a page would start from what an earlier
    // test stored, and checks on the presence of a key would prove nothing.
    void init() { QSettings().clear(); }

    // --- the page before any project

    void constructedPage()
    {
        setup page;
        auto *tabs = child<QTabWidget>(&page, "tabWidget_Setup");
        QStringList titles;
        for (int i = 0; i < tabs->count(); ++i)
            titles << tabs->tabText(i);
        QCOMPARE(titles, (QStringList{"Chemical System", "Reactions Set", "Water Composition", "Auto Config"}));
        QCOMPARE(tabs->currentIndex(), 0);
        // Tab 3 is Auto Config. Before a project is loaded it is both disabled and without child
        // widgets, so code that looks up its controls at this stage finds none.
        QVERIFY(!tabs->isTabEnabled(3));
        QVERIFY(tabs->widget(3)->children().isEmpty());

        // The entries are compared character for character, including the five leading spaces and
        // the quotation mark in the third one. Both sort boxes must offer the same list.
        const QStringList sorts{"sort order", "alphabetical, case sensitive", "     \"           case insensitive"};
        QCOMPARE(combo_items(child<QComboBox>(&page, "comboBox_sortSolutes")), sorts);
        QCOMPARE(combo_items(child<QComboBox>(&page, "comboBox_sortRxns")), sorts);
        QCOMPARE(child<QComboBox>(&page, "comboBox_sortRxns")->currentIndex(), 0);
        QCOMPARE(combo_items(child<QComboBox>(&page, "comboBox_alkalinityUnit")),
                 (QStringList{"unit", "mmole/kg", "mole/kg", "mg/kg"}));

        QVERIFY(!child<QPushButton>(&page, "pushButton_viewResult")->isEnabled());
        QVERIFY(child<QPushButton>(&page, "pushButton_SUMixing")->isCheckable());
        QVERIFY(child<QPushButton>(&page, "pushButton_SUTitration")->isEnabled());
        auto *redox = child<QCheckBox>(&page, "checkBox_redox");
        QVERIFY(!redox->isEnabled() && !redox->isChecked());
        QVERIFY(child<QTextEdit>(&page, "textEdit_Messages")->isReadOnly());
        QVERIFY(!page.is_modified());
    }

    // --- binding and loading

    void bindingWritesTheDatabaseSummary()
    {
        SETUP_REQUIRE_CMP();
        project p = open_project(project_document());
        QVERIFY(p.reader);
        setup page;
        // Binding alone has to write the summary; setup_system has not run yet when the lines are
        // read below.
        page.set_simType(batchSpcn, p.mgr.get(), p.reader, p.batch.get());
        // The expected counts come from the reader's own data, so the test follows the installed
        // database and needs no change when its records do.
        const sim_data *db = p.reader->sdata;
        const QStringList lines = message_lines(page);
        QCOMPARE(lines.value(0), QStringLiteral("SF > database content summary:"));
        QCOMPARE(lines.value(1), QString("      no. elements %1;  solutes %2;  solids %3;  gases %4")
                                     .arg(db->elements.size()).arg(db->solutes.size())
                                     .arg(db->solids.size()).arg(db->gases.size()));
        QCOMPARE(lines.value(2), QString("      no. reactions, (aqueous) equil. %1;  solids %2;  gas %3")
                                     .arg(db->rxnsAq.size()).arg(db->rxnsSolid.size()).arg(db->rxnsGas.size()));
        QCOMPARE(child<QLineEdit>(&page, "lineEdit_refDatabase")->text(), QStringLiteral("eq36_96_cmp"));

        // Loading enables the Auto Config tab; Pattern Search stays off.
        QVERIFY(!menu_entry(page, "Navigate", "Pattern Search")->isEnabled());
        page.settings_read();
        page.setup_system();
        auto *tabs = child<QTabWidget>(&page, "tabWidget_Setup");
        QVERIFY(tabs->isTabEnabled(3));
        QVERIFY(!menu_entry(page, "Navigate", "Pattern Search")->isEnabled());
    }

    void noSummaryWithoutDatabaseAccess()
    {
        QJsonObject doc = project_document();
        // With access switched off the reader object still exists, as the next check shows, so the
        // page cannot use a non-null reader as the sign that a summary is due.
        set_key(doc, "control parameters", "dbaccess", "0");
        project p = open_project(doc);
        QVERIFY(p.reader);
        setup page;
        page.set_simType(batchSpcn, p.mgr.get(), p.reader, p.batch.get());
        QVERIFY(child<QTextEdit>(&page, "textEdit_Messages")->toPlainText().isEmpty());
    }

    void loadingAddsHydrogenOxygenAndHydration()
    {
        SETUP_REQUIRE_CMP();
        project p = open_project(project_document());
        setup page;
        show_on(page, p);

        const QStringList lines = message_lines(page);
        const qsizetype h = lines.indexOf("Added element H during initial setup");
        const qsizetype o = lines.indexOf("Added element O during initial setup");
        const qsizetype w = lines.indexOf("Added hydration reaction during initial setup");
        // H and O must be reported on neighbouring lines, while other messages may stand between
        // them and the hydration reaction. Since indexOf gives -1 for a missing line, h >= 0 is
        // enough to rule out all three being absent: a missing O would need h to be -2, and a
        // missing hydration line could not exceed o.
        QVERIFY(h >= 0 && o == h + 1 && w > o);

        auto *tree = child<QTreeWidget>(&page, "treeWidget_elements");
        QCOMPARE(tree_column(tree, 3), (QStringList{"C", "Ca", "Cl", "H", "O"}));
        // The added H and O rows carry "--" in column 1, where the project's own three elements
        // have an empty text.
        QCOMPARE(tree_column(tree, 1), (QStringList{"", "", "", "--", "--"}));
        const sim_data *sd = p.sd();
        QCOMPARE(sd->elements.size(), 5);
        QVERIFY(sd->elements.at(3)->fixed && sd->elements.at(4)->fixed && !sd->elements.at(0)->fixed);
        // The added records are the reader's own, not copies.
        QCOMPARE(sd->elements.at(3), p.reader->sdata->elements.at(p.reader->find_idxDB_element("H")));

        // The hydration reaction brings its solutes; the table shows aqueous then gas reactions.
        QVERIFY(p.batch->find_idxBatch_rxn("OH-", data_species_type::aqueous) >= 0);
        // A negative index means not found, so index 0 is a valid hit and the comparison has to be
        // >= 0.
        QVERIFY(p.batch->find_idxBatch_solute("OH-") >= 0);
        auto *rxns = child<QTableWidget>(&page, "tableWidget_rxns");
        // The order counts as well as the content: aqueous reactions in batch order, then the one
        // gas reaction. Building the list from rxnsAq keeps the test independent of how many
        // aqueous reactions the load brings in.
        QStringList expected;
        for (const one_rxn *r : sd->rxnsAq)
            expected << r->name;
        expected << "CO2(g)";
        QCOMPARE(table_column(rxns, 0), expected);
        QCOMPARE(table_column(rxns, 2).last(), QStringLiteral("G"));
        QCOMPARE(child<QComboBox>(&page, "comboBox_rxnsList")->currentIndex(), 1);
        QCOMPARE(table_column(child<QTableWidget>(&page, "tableWidget_solutes"), 0).size(), sd->solutes.size());
        QCOMPARE(table_column(child<QTableWidget>(&page, "tableWidget_gases"), 0), QStringList{"CO2(g)"});

        QCOMPARE(child<QTabWidget>(&page, "tabWidget_Setup")->currentIndex(), 0);
        // Additions made by the load itself do not count as edits. If they did, Close would ask
        // about unsaved changes on a project nobody had touched.
        QVERIFY(!page.is_modified());
    }

    void oxygenPresentAddsOnlyHydrogen()
    {
        SETUP_REQUIRE_CMP();
        // O is now in the project file itself, so the load should find it and leave only H to add.
        project p = open_project(with_element(project_document(), "O", "H2O", 15.9994));
        setup page;
        show_on(page, p);
        const QStringList lines = message_lines(page);
        QVERIFY(lines.contains("Added element H during initial setup"));
        QVERIFY(!lines.contains("Added element O during initial setup"));
        const int o = p.batch->find_idxBatch_element("O");
        QVERIFY(o >= 0);
        // An O that came from the project is marked fixed just like one the load adds, so the mark
        // depends on the element and not on where its record came from.
        QVERIFY(p.sd()->elements.at(o)->fixed);
        QCOMPARE(p.sd()->elements.at(o), p.mgr->sdata->elements.at(3)); // the project's own record
    }

    // A saved batch already contains H, O and the hydration reaction. Loading it again must
    // recognise them; otherwise each save and reopen would add them once more.
    void savedProjectReopensWithoutAdditions()
    {
        SETUP_REQUIRE_CMP();
        QTemporaryDir dir;
        const QString path = dir.filePath("again.jsdb");
        {
            project p = open_project(project_document());
            setup page;
            show_on(page, p);
            // The save takes its target from the batch's file field, so the path has to be set
            // before the call. The inner block then destroys the page and the project, and the
            // second half depends on the file alone.
            p.sd()->file = path;
            QCOMPARE(jsdbfile_mgr::jsdbfile_json_save(p.batch.get()), 0);
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Text that cannot be parsed gives an empty object here and no error. The element count
        // further down would expose that, as it expects five: C, Ca and Cl from the fixture plus
        // the saved H and O.
        project p = open_project(QJsonDocument::fromJson(f.readAll()).object());
        setup page;
        show_on(page, p);
        const QString pane = child<QTextEdit>(&page, "textEdit_Messages")->toPlainText();
        QVERIFY(!pane.contains("during initial setup"));
        QCOMPARE(p.sd()->elements.size(), 5);
        QCOMPARE(p.batch->find_idxBatch_rxn("OH-", data_species_type::aqueous) >= 0, true);
    }

    void secondProjectOnTheSamePage()
    {
        SETUP_REQUIRE_CMP();
        setup page;
        project first = open_project(project_document());
        show_on(page, first);
        // The tables show the project being loaded, never the one before: a gas both hold
        // is the second batch's too.
        project second = open_project(project_document());
        show_on(page, second);
        // The first project is still alive at this point, and both hold CO2(g). A duplicate check
        // that looked at leftover table rows would refuse the second project's gas and leave this
        // count at 0.
        QCOMPARE(second.sd()->gases.size(), 1);
        QCOMPARE(table_column(child<QTableWidget>(&page, "tableWidget_gases"), 0), QStringList{"CO2(g)"});
        QCOMPARE(second.sd()->elements.size(), 5);
        QCOMPARE(child<QTreeWidget>(&page, "treeWidget_elements")->topLevelItemCount(), 5);
        QVERIFY(!page.is_modified());
        // The message pane speaks of the second project only.
        const QStringList lines = message_lines(page);
        // A count of exactly 1 shows that the pane was emptied between the loads; text appended to
        // the first project's messages would give 2.
        QCOMPARE(lines.count("SF > database content summary:"), 1);
        QCOMPARE(lines.count("Added element H during initial setup"), 1);
        QCOMPARE(lines.value(0), QStringLiteral("SF > database content summary:"));
    }

    void namesAndNotesStayPlainText()
    {
        SETUP_REQUIRE_CMP();
        project p = open_project(project_document());
        setup page;
        show_on(page, p);
        // Read as HTML, the b tags would vanish from the plain text and the comparison would fail.
        // The same applies to the water names below, which contain i tags.
        QCOMPARE(child<QTextEdit>(&page, "textEdit_Notes")->toPlainText(),
                 QStringLiteral("Calcite water <b>not bold</b> & notes"));
        const QStringList lines = message_lines(page);
        // The refused name is "<i>sea</i>" and the one kept is "<i>Sea</i>", so water names that
        // differ only in case count as the same water. The first one stays in use and the second
        // is reported and left out.
        QVERIFY(lines.contains("water composition [ <i>sea</i> ] already in use."));
        QVERIFY(lines.contains("  this water is not added to the configuration data."));
        QCOMPARE(p.sd()->waters.size(), 1);
        QCOMPARE(combo_items(child<QComboBox>(&page, "comboBox_waters")), QStringList{"<i>Sea</i>"});
        // The description is the project's, untouched by the fill.
        QCOMPARE(p.sd()->description, p.mgr->sdata->description);
    }

    void oxygenConditionFollowsTheO2Solute_data()
    {
        // The column present decides whether an O2(aq) record is put into the document, and flag
        // is the redox value each water must have after loading.
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("flag");
        QTest::newRow("absent") << false << false;
        // Loading puts every project solute in use, whatever the file says; the water pages,
        // filled on load, then switch off an O2(aq) that no reaction in use names.
        QTest::newRow("stored out of use") << true << false;
    }
    void oxygenConditionFollowsTheO2Solute()
    {
        SETUP_REQUIRE_CMP();
        QFETCH(bool, present);
        QFETCH(bool, flag);
        QJsonObject doc = project_document();
        if (present)
            doc = with_solute(doc, "O2(aq)", "O", false);
        // Before the load, each water's redox is set to the opposite of the expected value. With
        // flag false the waters start at true, so a load that never touched the field would be
        // caught instead of passing by luck.
        project p = open_project(doc);
        // The flag is read from the project; loading sets it in place.
        for (one_water *w : p.mgr->sdata->waters)
            w->redox = !flag;
        setup page;
        show_on(page, p);
        // Without this check an empty list would skip the loop below and the test would pass
        // without comparing anything.
        QVERIFY(!p.sd()->waters.isEmpty());
        for (const one_water *w : p.sd()->waters)
            QCOMPARE(w->redox, flag);
    }

    // The first block covers redox switched off, where both pointers must stay null and the check
    // box has no style. The second sets the control parameter to "1" and expects the pair to be
    // built.
    void waterRedoxHalfReactionOnlyWithRedox()
    {
        SETUP_REQUIRE_CMP();
        {
            project p = open_project(project_document());
            setup page;
            show_on(page, p);
            QVERIFY(!p.sd()->rxnH2ORedox && !p.sd()->rxnRedox_h2oRedox);
            QVERIFY(child<QCheckBox>(&page, "checkBox_redox")->styleSheet().isEmpty());
        }
        QJsonObject doc = project_document();
        set_key(doc, "control parameters", "redox", "1");
        project p = open_project(doc);
        setup page;
        show_on(page, p);
        const sim_data *sd = p.sd();
        QVERIFY(sd->rxnH2ORedox && sd->rxnRedox_h2oRedox);
        QCOMPARE(sd->rxnH2ORedox->expression, QStringLiteral("H2O = 0.5 O2(aq) + 2 H+"));
        // The pair refers to the very same reaction object, not to an equal one. The batch owns
        // that object although it appears in no reaction list, so code that walks rxnsAq will not
        // reach it.
        QCOMPARE(sd->rxnRedox_h2oRedox->redoxpair, sd->rxnH2ORedox);
        QVERIFY(sd->owns(sd->rxnH2ORedox));
        // Not a reaction of the system: neither listed nor shown.
        QVERIFY(!sd->rxnsAq.contains(sd->rxnH2ORedox));
        QCOMPARE(child<QTableWidget>(&page, "tableWidget_rxns")->findItems("H2O", Qt::MatchExactly).size(), 0);
        auto *redox = child<QCheckBox>(&page, "checkBox_redox");
        QCOMPARE(redox->styleSheet(), QStringLiteral("QCheckBox::indicator {background-color: #37f;};"));
        // Only the indicator's colour tells that redox is on. The box itself stays unchecked and
        // disabled, so its checked state must not be read as the setting.
        QVERIFY(!redox->isChecked() && !redox->isEnabled());
    }

    void projectRedoxPairsAreBoundToTheBatch()
    {
        SETUP_REQUIRE_CMP();
        QJsonObject doc = project_document();
        QJsonObject redox = doc.value("redox").toObject();
        // One partner, HCO3-, exists in the batch and the other does not, so a single pair
        // exercises both a successful and a failed lookup.
        redox.insert("redoxpairs",
                     QJsonArray{QJsonObject{{"element", "C"}, {"redoxpair", "CO2(aq)"},
                                            {"solutes", QJsonArray{"HCO3-", "Missing"}}}});
        doc.insert("redox", redox);
        project p = open_project(doc);
        QCOMPARE(p.mgr->sdata->redoxpairs.size(), 1);
        setup page;
        page.set_simType(batchSpcn, p.mgr.get(), p.reader, p.batch.get());
        page.setup_system();
        const sim_data *sd = p.sd();
        QCOMPARE(sd->redoxpairs.size(), 1);
        const one_rxnRedox *pair = sd->redoxpairs.first();
        QVERIFY(pair != p.mgr->sdata->redoxpairs.first()); // a copy, owned by the batch
        QVERIFY(sd->owns(pair));
        // The unmatched name keeps its place, so the list has two entries and not one. Position 0
        // must be the batch's own HCO3- record, found by pointer and not just by name.
        QCOMPARE(pair->solutes.size(), 2);
        QCOMPARE(pair->solutes.at(0), sd->solutes.at(p.batch->find_idxBatch_solute("HCO3-")));
        QVERIFY(pair->redoxpair && pair->redoxpair->name == QStringLiteral("CO2(aq)"));
        QCOMPARE(page.collect_redoxRxns(), true); // "Missing" is no batch solute
    }

    // --- Save, Save As, Close, Quit

    void failedSaveKeepsTheEdits()
    {
        SETUP_REQUIRE_CMP();
        project p = open_project(project_document());
        setup page;
        show_on(page, p);
        // The main window writes and answers with the writer's status.
        int status = jsdbfile_mgr::err_write_open;
        // The lambda captures status by reference, so setting it to 0 further down turns the same
        // connection from a failing writer into a succeeding one.
        connect(&page, &setup::signal_setup_save, &page, [&] { page.setup_save_status(status); });

        child<QTextEdit>(&page, "textEdit_Notes")->setPlainText("edited");
        QVERIFY(page.is_modified());
        // An edit in the notes goes straight into the batch, before any save. A failed save
        // therefore has nothing to restore; it only has to leave the modified flag set.
        QCOMPARE(p.sd()->description, QStringLiteral("edited"));
        child<QPushButton>(&page, "pushButton_Save")->click();
        QVERIFY(page.is_modified());
        QVERIFY(message_lines(page).contains("##  Could not save configuration file calcite.jsdb"));

        // The script object has to exist before the click, since it supplies the answer to the
        // question box. Answers are button positions: 0 is Cancel and 1 is Close.
        dialog_gates_script gates;
        gates.answers = {0}; // Cancel
        QSignalSpy closed(&page, &setup::signal_setup_close);
        child<QPushButton>(&page, "pushButton_Close")->click();
        QCOMPARE(gates.boxes.size(), 1);
        QCOMPARE(closed.size(), 0);

        status = 0;
        child<QPushButton>(&page, "pushButton_Save")->click();
        QVERIFY(!page.is_modified());
    }

    void saveAsNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        // The three rows fix the naming rule: the extension is added when it is missing, and an
        // existing one is recognised in any case and kept as typed, so "x.JSDB" does not become
        // "x.JSDB.jsdb".
        QTest::newRow("no extension") << "x" << "x.jsdb";
        QTest::newRow("extension") << "x.jsdb" << "x.jsdb";
        QTest::newRow("capitals") << "x.JSDB" << "x.JSDB";
    }
    void saveAsNames()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        sbatch batch;
        // A bare batch without manager or reader is enough for the file handling, so this test
        // needs neither a project document nor the database. The binding must accept null for
        // both.
        batch.simData_init(batch.sdata);
        batch.sdata->file = "old.jsdb";
        setup page;
        page.set_simType(batchSpcn, nullptr, nullptr, &batch);
        QTemporaryDir dir;
        dialog_gates_script gates;
        gates.saveAnswers = {dir.filePath(typed)};
        QStringList written;
        connect(&page, &setup::signal_setup_save, &page, [&] {
            // Recording the name inside the slot shows that the batch already has the new path
            // when the signal goes out; the writer reads it from there.
            written << batch.sdata->file;
            page.setup_save_status(0);
        });
        child<QTextEdit>(&page, "textEdit_Notes")->setPlainText("edited");
        child<QPushButton>(&page, "pushButton_SaveAs")->click();
        QCOMPARE(written, QStringList{dir.filePath(saved)});
        QVERIFY(!page.is_modified());
        // After a successful save the chosen path is shown in two parts: the bare file name here,
        // and the folder as a new entry in the path box, behind its "Path" heading.
        QCOMPARE(child<QLineEdit>(&page, "lineEdit_configFile")->text(), saved);
        auto *folder = child<QComboBox>(&page, "comboBox_simFilePath");
        QCOMPARE(combo_items(folder), (QStringList{"Path", dir.path()}));
    }

    void saveAsCancelledOrFailedKeepsTheProject()
    {
        sbatch batch;
        batch.simData_init(batch.sdata);
        batch.sdata->file = "old.jsdb";
        setup page;
        page.set_simType(batchSpcn, nullptr, nullptr, &batch);
        child<QTextEdit>(&page, "textEdit_Notes")->setPlainText("edited");
        QSignalSpy saves(&page, &setup::signal_setup_save);
        dialog_gates_script gates;
        // No save answer has been given to the script, which stands for a cancelled file dialog:
        // no signal is sent, and the file name and the modified flag stay as they were.
        child<QPushButton>(&page, "pushButton_SaveAs")->click();
        QCOMPARE(saves.size(), 0);
        QCOMPARE(batch.sdata->file, QStringLiteral("old.jsdb"));
        QVERIFY(page.is_modified());
        QVERIFY(QSettings().contains("SETUP/geometry")); // the page settings are written all the same

        connect(&page, &setup::signal_setup_save, &page, [&] { page.setup_save_status(jsdbfile_mgr::err_write_failed); });
        gates.saveAnswers = {"new"};
        child<QPushButton>(&page, "pushButton_SaveAs")->click();
        QCOMPARE(saves.size(), 1);
        // During the save the batch carries the new name, so a failure must put "old.jsdb" back.
        // Otherwise the next plain Save would write to a file the user never got.
        QCOMPARE(batch.sdata->file, QStringLiteral("old.jsdb"));
        QVERIFY(page.is_modified());
    }

    void closeAsksOnlyWithUnsavedEdits()
    {
        SETUP_REQUIRE_CMP();
        project p = open_project(project_document());
        setup page;
        show_on(page, p);
        dialog_gates_script gates;
        QSignalSpy closed(&page, &setup::signal_setup_close);

        // A freshly opened project, looked at on every tab, closes without a question.
        for (const char *entry : {"Reaction Set", "Water Composition", "Pattern Search", "Chemical System"})
            menu_entry(page, "Navigate", entry)->trigger();
        // No answer is prepared for this click because no question may appear. The signal count of
        // 1 below is the baseline for the two later attempts.
        child<QPushButton>(&page, "pushButton_Close")->click();
        QCOMPARE(gates.boxes.size(), 0);
        QCOMPARE(closed.size(), 1);

        child<QTextEdit>(&page, "textEdit_Notes")->setPlainText("edited");
        gates.answers = {0};
        child<QPushButton>(&page, "pushButton_Close")->click();
        QCOMPARE(gates.boxes.size(), 1);
        QCOMPARE(gates.boxes.first().buttons, (QStringList{"Cancel", "Close"}));
        QVERIFY(gates.boxes.first().text.startsWith("Be sure to <i><font color=\"red\">SAVE</font></i>"));
        // Still 1 from the earlier close, so Cancel sent no signal, and the edits remain marked as
        // unsaved.
        QCOMPARE(closed.size(), 1);
        QVERIFY(page.is_modified());

        gates.answers = {1};
        child<QPushButton>(&page, "pushButton_Close")->click();
        QCOMPARE(closed.size(), 2);
        // Choosing Close gives up the edits, and the flag is cleared along with it, so a further
        // Close would not ask again.
        QVERIFY(!page.is_modified());
    }

    void quitAsksNothing()
    {
        sbatch batch;
        batch.simData_init(batch.sdata);
        setup page;
        page.set_simType(batchSpcn, nullptr, nullptr, &batch);
        child<QTextEdit>(&page, "textEdit_Notes")->setPlainText("edited");
        dialog_gates_script gates;
        // The script counts the quit request, which lets the test carry on and look at the page
        // afterwards. Quit clears the modified flag without a question, unlike Close.
        menu_entry(page, "Files", "Quit")->trigger();
        QCOMPARE(gates.quits, 1);
        QCOMPARE(gates.boxes.size(), 0);
        QVERIFY(!page.is_modified());
    }

    void settingsOfThePage()
    {
        sbatch batch;
        batch.simData_init(batch.sdata);
        batch.sdata->iwater = 0;
        setup page;
        page.set_simType(batchSpcn, nullptr, nullptr, &batch);
        page.move(40, 60);
        page.settings_write();
        // This is a separate QSettings object from the one the page used. Within one process Qt
        // makes written values visible to other instances at once, so no sync is needed before
        // reading.
        QSettings s;
        s.beginGroup("SETUP");
        for (const char *key : {"geometry", "wx", "wy", "width", "height", "idx_water"})
            QVERIFY2(s.contains(key), key);
        QVERIFY(!s.contains("SAwidth")); // only inside the main window's scroll area
        QCOMPARE(s.value("wx").toInt(), 40);
    }

    void embeddedPageKeepsItsPlace()
    {
        // Stored far away, as a page shown on its own may have left it.
        QSettings().setValue("SETUP/geometry", QByteArray());
        QScrollArea area;
        // The scroll area takes ownership in setWidget, so the page is created with new and never
        // deleted here; a page on the stack would be destroyed twice.
        auto *page = new setup;
        area.setWidget(page);
        area.resize(600, 400);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        page->settings_read();
        QCOMPARE(page->pos(), QPoint(0, 0));

        setup alone;
        // Starting from the origin makes the later check meaningful: if settings_read did nothing,
        // the position would still be (0, 0).
        alone.move(0, 0);
        alone.settings_read();
        QVERIFY(alone.pos() != QPoint(0, 0)); // a page of its own is centred
    }

    // --- texts shown whole

    void longEntriesShowWhole_data()
    {
        QTest::addColumn<QString>("combo");
        QTest::addColumn<int>("entry");
        QTest::addColumn<bool>("closed"); // whole in the closed box; else in its list
        QTest::newRow("reaction filter") << "comboBox_rxnsList" << 1 << true;
        QTest::newRow("alkalinity unit") << "comboBox_alkalinityUnit" << 1 << true;
        QTest::newRow("activity of solutes") << "comboBox_acSolutes" << 4 << true;
        QTest::newRow("activity of water") << "comboBox_acWater" << 2 << true;
        // The same entry as in the row above, this time measured against the drop-down list and
        // not the closed box.
        QTest::newRow("activity of solutes, list") << "comboBox_acSolutes" << 4 << false;
    }
    void longEntriesShowWhole()
    {
        SETUP_REQUIRE_CMP();
        QFETCH(QString, combo);
        QFETCH(int, entry);
        QFETCH(bool, closed);
        // Declared before the page and kept until the end of the test, so the page is built and
        // measured while it is in place.
        const program_look look;
        QVERIFY(look.loaded);
        project p = open_project(project_document());
        setup page;
        show_on(page, p);
        auto *box = page.findChild<QComboBox *>(combo);
        // An index beyond the end would give an empty text of width 0, which fits everywhere, so
        // the range is checked before anything is measured.
        QVERIFY(box && entry < box->count());
        const QString text = box->itemText(entry);
        if (!closed) {
            QVERIFY2(box->view()->minimumWidth() >= box->view()->fontMetrics().horizontalAdvance(text),
                     qPrintable(text));
            return;
        }
        QStyleOptionComboBox option;
        option.initFrom(box);
        // The style reports the part of the box left for text, without frame and arrow. Comparing
        // with the whole box width would accept a text that runs under the arrow.
        const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
        QVERIFY2(field.width() >= box->fontMetrics().horizontalAdvance(text),
                 qPrintable(text + " in " + QString::number(field.width())));
    }

    void widenedCombosKeepTheirPlace()
    {
        // The sort combo stays left of the filter, both over the reaction table; the unit
        // stays inside its group.
        SETUP_REQUIRE_CMP();
        const program_look look;
        project p = open_project(project_document());
        setup page;
        show_on(page, p);
        const QRect filter = child<QComboBox>(&page, "comboBox_rxnsList")->geometry();
        const QRect sort = child<QComboBox>(&page, "comboBox_sortRxns")->geometry();
        const QRect table = child<QTableWidget>(&page, "tableWidget_rxns")->geometry();
        // Geometry is relative to the parent widget, so these comparisons rely on both combos and
        // the table sharing one parent.
        QVERIFY(filter.right() <= table.right());
        QVERIFY(sort.right() < filter.left());
        QVERIFY(sort.left() >= table.left());
        QCOMPARE(filter.y(), sort.y());
        auto *unit = child<QComboBox>(&page, "comboBox_alkalinityUnit");
        // QRect::right() is left + width - 1, which is why the strict comparison is the exact
        // limit: a box filling a parent 100 pixels wide has right() 99 and still passes.
        QVERIFY(unit->geometry().right() < unit->parentWidget()->width());
        // The activity models stay beside their labels, inside their group.
        for (const char *name : {"comboBox_acSolutes", "comboBox_acWater"}) {
            auto *box = child<QComboBox>(&page, name);
            QCOMPARE(box->pos().x(), 90);
            QCOMPARE(box->parentWidget()->objectName(), QStringLiteral("groupBox_activity"));
            QVERIFY(box->geometry().right() < box->parentWidget()->width());
        }
    }

    // --- tabs

    void reactionsSetNeverOffersHydrogenOrOxygen()
    {
        SETUP_REQUIRE_CMP();
        project p = open_project(project_document());
        setup page;
        show_on(page, p);
        menu_entry(page, "Navigate", "Reaction Set")->trigger();
        QCOMPARE(child<QTabWidget>(&page, "tabWidget_Setup")->currentIndex(), 1);
        // The batch holds five elements after loading, but only the project's three are offered,
        // behind the "select" heading.
        QCOMPARE(combo_items(child<QComboBox>(&page, "comboBox_rxnsMatrix_elements")),
                 (QStringList{"select", "C", "Ca", "Cl"}));
        QVERIFY(!page.is_modified());
    }

    void newWaterFromAModelMarksTheProject()
    {
        sbatch batch;
        batch.simData_init(batch.sdata);
        setup page;
        page.set_simType(batchSpcn, nullptr, nullptr, &batch);
        // The water is made by the batch's data and appended to its list before the page is told.
        // newWater_added takes no argument, so the page can only find the new water in the batch.
        batch.sdata->waters.append(batch.sdata->make<one_water>());
        batch.sdata->waters.last()->name = "mixed";
        page.newWater_added();
        QVERIFY(page.is_modified());
        // A first water is already in the batch before "mixed" is appended. Its name is read from
        // the batch and not written out here, so the test does not depend on the default name.
        QCOMPARE(combo_items(child<QComboBox>(&page, "comboBox_waters")),
                 (QStringList{batch.sdata->waters.first()->name, "mixed"}));
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included at the end of
// this same file; without it the meta-object code is missing and linking fails.
TOVU_TEST_MAIN(TestSetupPage)
#include "test_setup_page.moc"
