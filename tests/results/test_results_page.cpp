// The set-up page with the windows of this folder: every change the water manager makes
// to the batch's waters marks the project edited, and an open export closes with the page.

#include "dialog_gates_script.h"
#include "results/export_data.h"
#include "foundation/sbatch.h"
#include "setup/setup.h"
#include "tovu_test.h"
#include "results/water_manager.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>

#include <functional>

namespace {

// A page bound to a bare batch with two waters; no database is needed here.
struct bound_page
{
    // Declared before page, so it is destroyed after it: the page is given a pointer to this batch
    // and must not outlive it.
    sbatch batch;
    setup page;
    bound_page()
    {
        // Must run first, since the next line takes waters.first() and needs the list to hold a
        // water already.
        batch.simData_init(batch.sdata);
        batch.sdata->waters.first()->name = "Sea";
        one_water *river = batch.sdata->adopt(batch.simData_init_water());
        river->name = "river";
        batch.sdata->waters.append(river);
        page.set_simType(batchSpcn, nullptr, nullptr, &batch);
        // Runs after both waters are named and listed, because the test compares the page's list
        // with these names.
        page.accumulate_list_waters();
    }
};

// Setting the current cell does not emit cellClicked, which Qt sends for a mouse press, so the
// signal is emitted by hand.
void select(QDialog *d, int row)
{
    auto *table = d->findChild<QTableWidget *>("tableWidget_waters");
    table->setCurrentCell(row, 0);
    emit table->cellClicked(row, 0);
}

// Looks up QAbstractButton so that one helper serves both push buttons and tool buttons such as
// toolButton_moveDown.
void click(QDialog *d, const char *name) { d->findChild<QAbstractButton *>(QLatin1String(name))->click(); }

using action = std::function<void(QDialog *)>;

} // namespace

// Has to stand at global scope and ahead of the addColumn and QFETCH calls that carry the type.
Q_DECLARE_METATYPE(action)

class TestResultsPage : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test row, so settings stored by one row cannot reach the next.
    void init() { QSettings().clear(); }

    // Each action gives two rows. Save expects a modified project even for "nothing"; Cancel
    // expects it only for "rename" and "note", so "add, Cancel" expects false and "rename, Cancel"
    // true.
    void managerChangesMarkTheProject_data()
    {
        QTest::addColumn<action>("act");
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("modified");
        const QList<QPair<const char *, action>> acts{
            {"rename",
             [](QDialog *d) {
                 select(d, 0);
                 auto *field = d->findChild<QLineEdit *>("lineEdit_waterName");
                 field->setText("Gulf");
                 // setText alone emits neither returnPressed nor editingFinished; the Return key
                 // ends the edit as a user would.
                 QTest::keyClick(field, Qt::Key_Return);
             }},
            {"note", [](QDialog *d) {
                 select(d, 1);
                 QTest::keyClicks(d->findChild<QTextEdit *>("textEdit_description"), "x");
             }},
            {"add", [](QDialog *d) { click(d, "pushButton_add"); }},
            {"duplicate", [](QDialog *d) { select(d, 0), click(d, "pushButton_duplicate"); }},
            {"remove", [](QDialog *d) { select(d, 0), click(d, "pushButton_remove"); }},
            {"move", [](QDialog *d) { select(d, 0), click(d, "toolButton_moveDown"); }},
            {"sort", [](QDialog *d) { d->findChild<QComboBox *>("comboBox_sort")->setCurrentIndex(1); }},
            {"nothing", [](QDialog *) {}},
        };
        for (const auto &[name, act] : acts) {
            // name is a plain char pointer, so it is wrapped in QByteArray to compare the text and
            // not the addresses.
            const bool kept = QByteArray(name) == "rename" || QByteArray(name) == "note";
            QTest::addRow("%s, Save", name) << act << true << true;
            QTest::addRow("%s, Cancel", name) << act << false << kept;
        }
    }
    void managerChangesMarkTheProject()
    {
        QFETCH(action, act);
        QFETCH(bool, save);
        QFETCH(bool, modified);
        bound_page p;
        // Without a clean start the later check could pass whatever the manager did.
        QVERIFY(!p.page.is_modified());
        dialog_gates_script gates;
        // Set before the click that opens the manager: the script performs the row's action, then
        // ends the dialog with Save or Cancel and hands back its result.
        gates.onDialog = [&](QDialog *d) {
            act(d);
            click(d, save ? "pushButton_save" : "pushButton_cancel");
            return d->result();
        };
        p.page.findChild<QPushButton *>("pushButton_waterMgr")->click();
        QCOMPARE(gates.dialogs, QStringList{"water_manager"});
        QCOMPARE(p.page.is_modified(), modified);
        // The page's list shows the batch's names, a rename kept by Cancel included.
        auto *list = p.page.findChild<QComboBox *>("comboBox_waters");
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown << list->itemText(i);
        QStringList names;
        for (const one_water *w : p.batch.sdata->waters)
            names << w->name;
        // Order and count must match too, so a placeholder entry in the list would fail here.
        QCOMPARE(shown, names);
    }

    void openExportClosesWithThePage()
    {
        bound_page p;
        QAction *entry = nullptr;
        for (QToolButton *b : p.page.findChildren<QToolButton *>())
            if (b->menu())
                for (QAction *a : b->menu()->actions())
                    if (a->text() == "Export Data")
                        entry = a;
        QVERIFY(entry);
        entry->trigger();
        // A QPointer turns null when its object is destroyed, so the last check proves deletion
        // and not mere hiding.
        QPointer<export_data> dialog;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *e = qobject_cast<export_data *>(w))
                dialog = e;
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->chosen_water(), p.batch.sdata->waters.first());
        dialog_gates_script gates;
        p.page.findChild<QPushButton *>("pushButton_Close")->click();
        // deleteLater only posts an event, and no event loop runs here, so pending deletions are
        // delivered by hand before the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!dialog);
    }
};

TOVU_TEST_MAIN(TestResultsPage)
#include "test_results_page.moc"
