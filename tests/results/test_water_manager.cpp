// The water manager: names of added and duplicated waters, deep copies, removal, moves,
// sorts, renames (unique, also by Enter) and notes, and what Save and Cancel hand back.

#include "results_fixture.h"
#include "foundation/sbatch.h"
#include "tovu_test.h"
#include "results/water_list.h"
#include "results/water_manager.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>

namespace {

// A batch with H, O, Ca and C and three waters; the first has a result.
struct three_waters
{
    sbatch batch;
    // Holds pointers, not copies. Comparing it with a list checks which waters are there and in
    // what order, while changes to a water's fields show through it.
    QList<one_water *> before;

    three_waters()
    {
        sim_data *sd = batch.sdata;
        batch.simData_init(sd);
        results_fixture::essential_names(sd);
        results_fixture::builder b{sd};
        b.element("H", 1.00794, "H+");
        b.element("O", 15.9994, "H2O");
        b.element("Ca", 40.078, "Ca++");
        b.element("C", 12.011, "HCO3-");
        b.solute("Ca++", "Ca+2", 2, 40.078, {{"Ca", 1}});
        sd->waters.first()->name = "Sea";
        sd->waters.first()->date_utc = 300;
        // Dates 300, 100 and 200 for Sea, river and lake make list order, name order and both date
        // orders differ, so a sort test cannot pass by applying the wrong one.
        for (const auto &[name, date] : QList<QPair<QString, qint64>>{{"river", 100}, {"lake", 200}}) {
            // The data set adopts the water before it is listed, so that it has an owner; being in
            // the waters list is a separate matter.
            one_water *w = sd->adopt(batch.simData_init_water());
            w->name = name;
            w->date_utc = date;
            sd->waters.append(w);
        }
        one_water *sea = sd->waters.first();
        b.condition(sea, "Ca", 0.01, 0.0101, 400.0, {"Ca++"});
        auto *r = new one_water_result();
        r->date_str = "2026-02-03T04:05:06";
        r->resultpH = 8.1;
        b.species(r, "Ca++", "Ca+2", 0.0098, 0.0099, 0.3);
        sd->attach_result(sea, r);
        // The water's own pH, apart from its result's, as a project file may hold them.
        sea->pHspcn = 8.05;
        // Taken last so that it covers all three waters.
        before = sd->waters;
    }
    sim_data *sd() { return batch.sdata; }
};

struct manager
{
    // Must stay declared before the dialog, which is given the batch's address. Members are
    // destroyed in reverse order, so the batch also outlives the dialog.
    three_waters waters;
    water_manager dialog{&waters.batch};

    manager() { dialog.populate_water_manager(); }

    // The name has to match the widget's object name and T its class; findChild() returns null
    // otherwise.
    template <class T>
    T *child(const char *name) { return dialog.findChild<T *>(QLatin1String(name)); }
    QTableWidget *table() { return child<QTableWidget>("tableWidget_waters"); }
    QLineEdit *nameField() { return child<QLineEdit>("lineEdit_waterName"); }
    // click() does nothing on a disabled button, just as for a user.
    void click(const char *name) { child<QAbstractButton>(name)->click(); }
    // setCurrentCell() does not emit cellClicked, so the signal is sent by hand. It goes first, so
    // a directly connected handler gets the new row as its argument while the table's current row
    // is still the old one.
    void select(int row) { emit table()->cellClicked(row, 0), table()->setCurrentCell(row, 0); }
    // Reads the names from the dialog's waters, whereas shown() reads them from the table cells.
    // Comparing the two catches a table that has fallen out of step with the list.
    QStringList listed()
    {
        QStringList out;
        for (const one_water *w : dialog.results())
            out << w->name;
        return out;
    }
    QStringList shown()
    {
        QStringList out;
        for (int i = 0; i < table()->rowCount(); ++i)
            out << table()->item(i, 0)->text();
        return out;
    }
    // Gives each row of the data table as "label=value". Tests use mid(2) on it to skip the name
    // and the creation date.
    QStringList info()
    {
        QStringList out;
        auto *t = child<QTableWidget>("tableWidget_waterData");
        for (int i = 0; i < t->rowCount(); ++i)
            out << t->item(i, 0)->text() + "=" + t->item(i, 1)->text();
        return out;
    }
    // Types into the name field as a user does, then presses Enter.
    void typeName(const QString &text, bool enter)
    {
        // Selecting the old text first makes the typed keys replace it instead of adding to it.
        nameField()->selectAll();
        QTest::keyClicks(nameField(), text);
        // Without Enter, the end of editing is signalled by hand, as when the field loses focus,
        // and nothing has asked for a save yet.
        if (enter)
            QTest::keyClick(nameField(), Qt::Key_Return);
        else
            emit nameField()->editingFinished();
    }
};

} // namespace

class TestWaterManager : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and every data row. Stored settings start empty, so a
    // geometry value found at the end of a test was written during that test.
    void init() { QSettings().clear(); }

    void formAfterPopulate()
    {
        manager m;
        QCOMPARE(m.shown(), (QStringList{"Sea", "river", "lake"}));
        // No row is current after filling the table, so there is no water to rename and the name
        // field stays disabled.
        QCOMPARE(m.table()->currentRow(), -1);
        QVERIFY(!m.nameField()->isEnabled());
        // An auto-default button in a dialog is pressed by Enter, so Enter in the name field would
        // set off a button as well as the rename.
        for (QPushButton *b : m.dialog.findChildren<QPushButton *>())
            QVERIFY2(!b->autoDefault(), qPrintable(b->objectName()));
        auto *sort = m.child<QComboBox>("comboBox_sort");
        QCOMPARE(sort->itemText(3), QStringLiteral("   ..         (most recent at bottom)"));
        QVERIFY(!m.child<QToolButton>("toolButton_moveUp")->icon().isNull());
    }

    void selectedWaterInfo()
    {
        manager m;
        m.select(0);
        QCOMPARE(m.nameField()->text(), QStringLiteral("Sea"));
        QVERIFY(m.nameField()->isEnabled() && m.child<QPushButton>("pushButton_saveName")->isEnabled());
        // The pH shown is the water's own 8.05, not the 8.1 held in its result. The mixing and
        // titration rows are absent because this water has neither flag set.
        QCOMPARE(m.info(), (QStringList{"General Info=Sea", "date created=" + m.waters.before[0]->date_str,
                                        "speciation result=yes", "result produced on=2026-02-03T04:05:06",
                                        "redox reactions=unused", "temperature=25", "water pH=8.05"}));
        // A water not run shows the pH it was made with.
        m.waters.before[1]->statmixing = m.waters.before[1]->stattitrate = m.waters.before[1]->redox = true;
        m.select(1);
        // This water has no result, so the "result produced on" row drops out, while each model
        // flag that was set adds a row of its own.
        QCOMPARE(m.info().mid(2), (QStringList{"speciation result=no", "redox reactions=used", "mixing model=true",
                                               "titration model=true", "temperature=25", "water pH=7"}));
        // Showing a water's notes is no edit of them.
        QVERIFY(!m.dialog.edits_kept());
    }

    // The second click has to see the water added by the first. That one is in the dialog's list
    // but not yet in the batch, so names must be checked against the dialog's list to reach "new
    // water 1".
    void addGivesDefaultWaters()
    {
        manager m;
        m.click("pushButton_add");
        m.click("pushButton_add");
        QCOMPARE(m.listed(), (QStringList{"Sea", "river", "lake", "new water 0", "new water 1"}));
        QCOMPARE(m.shown(), m.listed());
        QCOMPARE(m.table()->currentRow(), 4);
        QCOMPARE(m.nameField()->text(), QStringLiteral("new water 1"));
        QCOMPARE(m.info().mid(2),
                 (QStringList{"speciation result=no", "redox reactions=unused", "temperature=25", "water pH=7"}));
        // Index 3 is the first added water, right after the three from the batch; its index field
        // has to agree with that position.
        const one_water *w = m.dialog.results().at(3);
        QCOMPARE(w->index, 3);
        QVERIFY(!w->redox && !w->alkSet);
        QCOMPARE(w->alkElem, QStringLiteral("C"));
        QCOMPARE(w->description, "date added: " + w->date_str);
        QStringList elements;
        for (const one_elementComp *c : w->composition)
            elements << c->element;
        // A new water gets one composition entry for each element of the batch, in the batch's
        // order, with the solutes of that element filled in: Ca, at position 2, lists "Ca++".
        QCOMPARE(elements, (QStringList{"H", "O", "Ca", "C"}));
        QCOMPARE(w->composition.at(2)->solutesEl, QList<QString>{"Ca++"});
        QCOMPARE(w->redoxO2g->element, QStringLiteral("O2(aq)"));
        QCOMPARE(m.waters.sd()->waters, m.waters.before); // the batch waits for Save
    }

    void duplicateIsADeepCopyBelowItsSource()
    {
        manager m;
        // Has to come before the click. The expected message is then swallowed, and the test fails
        // if it is not printed.
        QTest::ignoreMessage(QtDebugMsg, "WM: ##  No water selected for duplication");
        m.click("pushButton_duplicate");
        QCOMPARE(m.listed().size(), 3);
        auto *duplicate = m.child<QPushButton>("pushButton_duplicate");
        QVERIFY(duplicate->toolTip().startsWith("Select the water to duplicate first"));

        m.select(0);
        m.click("pushButton_duplicate");
        // Duplicating moves the selection to the copy at row 1, so the source must be selected
        // again; otherwise the second click would make a copy of the copy.
        m.select(0);
        m.click("pushButton_duplicate");
        // Each copy goes directly below its source, so the later "Sea dupl2" pushes "Sea dupl1"
        // down to index 2.
        QCOMPARE(m.listed(), (QStringList{"Sea", "Sea dupl2", "Sea dupl1", "river", "lake"}));
        QCOMPARE(duplicate->toolTip(), QStringLiteral("Duplicate the selected water"));
        QCOMPARE(m.shown(), m.listed());
        QCOMPARE(m.table()->currentRow(), 1);

        one_water *source = m.dialog.results().at(0);
        one_water *copy = m.dialog.results().at(1);
        // Different pointers alone do not prove the copy right, so the edits below write through
        // the copy, and the source must still hold the fixture's 0.01 and 0.0098.
        QVERIFY(copy->composition.first() != source->composition.first());
        QVERIFY(copy->results && copy->results != source->results);
        copy->composition.first()->molal = 9.0;
        copy->results->soln_aq.first()->cmolal = 9.0;
        copy->description = "edited";
        QCOMPARE(source->composition.first()->molal, 0.01);
        QCOMPARE(source->results->soln_aq.first()->cmolal, 0.0098);
        QCOMPARE(source->name, QStringLiteral("Sea"));
        QVERIFY(source->description != copy->description);
    }

    // The mixing window's copy: the dialog's duplicate, named against the batch's waters,
    // made without a dialog.
    void duplicateForTheMixingWindow()
    {
        three_waters w;
        one_water *copy = water_list::duplicate(w.before[2], w.sd()->waters);
        QCOMPARE(copy->name, QStringLiteral("lake dupl1"));
        // duplicate() only reads the given list to find a free name; it does not add the copy to
        // it.
        QCOMPARE(w.sd()->waters, w.before);
        QVERIFY(!sim_data::owner_of(copy)); // the caller's to keep
        // The copy comes back without an owner, so the test hands it to the data set, which then
        // keeps it.
        w.sd()->adopt(copy);
    }

    void removeKeepsOneWater()
    {
        manager m;
        m.select(2);
        m.click("pushButton_remove");
        QCOMPARE(m.listed(), (QStringList{"Sea", "river"}));
        // After the bottom row 2 goes, the selection falls back to row 1. Removing row 0 further
        // down keeps row 0 current, where river has moved up. In both cases a water stays
        // selected, so another remove can follow at once.
        QCOMPARE(m.table()->currentRow(), 1); // the new last row
        QCOMPARE(m.nameField()->text(), QStringLiteral("river"));
        m.select(0);
        m.click("pushButton_remove");
        QCOMPARE(m.listed(), QStringList{"river"});
        QCOMPARE(m.table()->currentRow(), 0); // the row that moved into its place
        // With one water left, the click only prints this message and the list stays as it is.
        QTest::ignoreMessage(QtDebugMsg, "WM: ####  cannot remove the last remaining water.");
        m.click("pushButton_remove");
        QCOMPARE(m.listed(), QStringList{"river"});
        QVERIFY(m.child<QPushButton>("pushButton_remove")->toolTip().startsWith("A project keeps at least one water"));
        QCOMPARE(m.shown(), m.listed());
    }

    void movesReachBothEnds()
    {
        manager m;
        m.select(1);
        m.click("toolButton_moveUp");
        QCOMPARE(m.listed(), (QStringList{"river", "Sea", "lake"}));
        // The selection follows the moved water: river goes from row 1 to row 0, so a second click
        // acts on river again.
        QCOMPARE(m.table()->currentRow(), 0);
        // River is already at the top, so this click must change nothing; the second move down
        // below checks the same for Sea at the bottom.
        m.click("toolButton_moveUp");
        QCOMPARE(m.listed(), (QStringList{"river", "Sea", "lake"}));
        m.select(1);
        m.click("toolButton_moveDown");
        QCOMPARE(m.listed(), (QStringList{"river", "lake", "Sea"}));
        QCOMPARE(m.table()->currentRow(), 2);
        m.click("toolButton_moveDown");
        QCOMPARE(m.listed(), (QStringList{"river", "lake", "Sea"}));
        QCOMPARE(m.shown(), m.listed());
    }

    void sortsRebuildTheTable_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("sort order") << 0 << QStringList{"Sea", "river", "lake"};
        // Case is ignored here. An exact comparison would put "Sea" first, because capitals sort
        // before small letters.
        QTest::newRow("alphabetical") << 1 << QStringList{"lake", "river", "Sea"};
        QTest::newRow("most recent at top") << 2 << QStringList{"Sea", "lake", "river"};
        QTest::newRow("most recent at bottom") << 3 << QStringList{"river", "lake", "Sea"};
    }
    void sortsRebuildTheTable()
    {
        QFETCH(int, order);
        QFETCH(QStringList, expected);
        manager m;
        auto *sort = m.child<QComboBox>("comboBox_sort");
        sort->setCurrentIndex(order);
        // Index 0 is already current, so setCurrentIndex(0) emits nothing and the signal has to be
        // sent by hand to reach the handler.
        if (order == 0)
            emit sort->currentIndexChanged(0);
        QCOMPARE(m.listed(), expected);
        QCOMPARE(m.shown(), expected);
        // The box returns to its first entry after a sort. It signals only a change of index, so
        // this lets the same order be picked twice in a row. The selection is cleared as well.
        QCOMPARE(sort->currentIndex(), 0);
        QCOMPARE(m.table()->currentRow(), -1);
    }

    // Names stay unique: Enter runs the same check as the save-name button.
    void renameChecks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<bool>("saved");
        QTest::newRow("free name, Enter") << "creek" << true << true;
        QTest::newRow("another batch water, Enter") << "Sea" << true << false;
        // Uniqueness is checked with case, so "sea" is allowed beside "Sea".
        QTest::newRow("other case, Enter") << "sea" << true << true;
        // The name is taken by the water that the test adds before typing, which is in the
        // dialog's list but not in the batch.
        QTest::newRow("a water added here, Enter") << "new water 0" << true << false;
        QTest::newRow("free name, button") << "creek" << false << true;
        QTest::newRow("another batch water, button") << "lake" << false << false;
    }
    void renameChecks()
    {
        QFETCH(QString, text);
        QFETCH(bool, enter);
        QFETCH(bool, saved);
        manager m;
        m.click("pushButton_add");
        // Row 1 is river, the name that must remain when a rename is refused.
        m.select(1);
        m.typeName(text, enter);
        auto *button = m.child<QPushButton>("pushButton_saveName");
        if (!enter) {
            // Finishing the edit already decides whether the name is free, and the button is
            // enabled only then.
            QCOMPARE(button->isEnabled(), saved);
            m.click("pushButton_saveName"); // the button refuses a taken name even when pressed
        }
        QCOMPARE(m.dialog.results().at(1)->name, saved ? text : QStringLiteral("river"));
        QCOMPARE(m.table()->item(1, 0)->text(), m.dialog.results().at(1)->name);
        // The General Info shows the name at once.
        QCOMPARE(m.info().first(), "General Info=" + m.dialog.results().at(1)->name);
        // A saved name closes the field, while a refused one leaves it open so that the user can
        // correct it. The button ends up disabled either way.
        QCOMPARE(m.nameField()->isEnabled(), !saved);
        QVERIFY(!button->isEnabled());
        // A taken name says so at the field and at its button.
        QCOMPARE(m.nameField()->toolTip().startsWith("Another water has this name"), !saved);
        QCOMPARE(button->toolTip().startsWith("Another water has this name"), !saved);
        // A field done with takes the style sheet's disabled look, not its resting colour.
        QCOMPARE(m.nameField()->styleSheet(), saved ? QString() : QStringLiteral("background: #f6f6f6;"));
    }

    void editingColours()
    {
        manager m;
        m.select(0);
        // One typed key is enough to switch the field to its editing colour; the end of editing
        // brings back the resting colour without the name being saved.
        QTest::keyClick(m.nameField(), Qt::Key_X);
        QCOMPARE(m.nameField()->styleSheet(), QStringLiteral("background: #e6f7ff;"));
        emit m.nameField()->editingFinished();
        QCOMPARE(m.nameField()->styleSheet(), QStringLiteral("background: #f6f6f6;"));
    }

    // A rename and a note are written to the water records that the dialog shares with the batch,
    // so Cancel does not undo them. Added and duplicated waters exist only in the dialog's own
    // list and are dropped with it.
    void renameAndNotesSurviveCancelWhileAddsDoNot()
    {
        manager m;
        m.select(1);
        m.typeName("creek", true);
        m.select(2);
        // The keys go into the notes of lake, the water selected just before, so its description
        // in the batch must read "shallow" afterwards.
        QTest::keyClicks(m.child<QTextEdit>("textEdit_description"), "shallow");
        m.click("pushButton_add");
        m.select(0);
        m.click("pushButton_duplicate");
        m.click("pushButton_cancel");
        QCOMPARE(m.dialog.result(), int(QDialog::Rejected));
        // Stays true although the dialog was rejected, because the batch's records did change.
        QVERIFY(m.dialog.edits_kept());
        // The page keeps its list; the shared records carry the rename and the note.
        const QList<one_water *> &batch = m.waters.sd()->waters;
        QCOMPARE(batch, m.waters.before);
        QCOMPARE(batch.at(1)->name, QStringLiteral("creek"));
        QCOMPARE(batch.at(2)->description, QStringLiteral("shallow"));
        // The window geometry is stored on Cancel too, not only on Save.
        QVERIFY(!QSettings().value("CTRLSETTINGS/geometry").toByteArray().isEmpty());
    }

    void cancelWithoutEditsKeepsNothing()
    {
        manager m;
        m.click("pushButton_add");
        m.select(0);
        // A move reorders only the dialog's list. Together with the added water it is lost on
        // Cancel, so no edit counts as kept.
        m.click("toolButton_moveDown");
        m.click("pushButton_cancel");
        QVERIFY(!m.dialog.edits_kept());
    }

    void saveHandsNewWatersToTheBatch()
    {
        manager m;
        m.click("pushButton_add");
        m.select(0);
        m.click("pushButton_duplicate");
        m.click("pushButton_save");
        QCOMPARE(m.dialog.result(), int(QDialog::Accepted));
        QVERIFY(m.dialog.edits_kept());
        const QList<one_water *> list = m.dialog.results();
        // Three waters, one added and one duplicated make five: the copy of Sea sits at index 1
        // and the added water has moved from index 3 to index 4.
        QCOMPARE(list.size(), 5);
        // Every water of the list now belongs to the batch's data set, the copy's result too.
        for (const one_water *w : list)
            QVERIFY2(m.waters.sd()->owns(w), qPrintable(w->name));
        // Ownership has to reach the parts of a water as well: the copied result here and the
        // redoxO2g entry of the added water below.
        QVERIFY(m.waters.sd()->owns(list.at(1)->results));
        QVERIFY(m.waters.sd()->owns(list.at(4)->redoxO2g));
        // The test does the caller's part by storing the returned list in the batch.
        m.waters.sd()->waters = list;
        QVERIFY(!QSettings().value("CTRLSETTINGS/geometry").toByteArray().isEmpty());
    }
};

TOVU_TEST_MAIN(TestWaterManager)
#include "test_water_manager.moc"
