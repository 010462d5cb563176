// The new-water dialog: the list of batch waters with the copy last, the placeholder
// name, the exact-name check on Enter, at the end of editing and after a click on a
// listed water, the notes, and what Save and Cancel leave.

#include "results/result_handler.h"
#include "results_fixture.h"
#include "foundation/sbatch.h"
#include "tovu_test.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTextEdit>

namespace {

// A batch of two waters and a model water outside it, as the mixing window holds one.
struct named_model
{
    results_fixture::export_project project;
    one_water *model = nullptr;
    result_handler dialog{&project.batch};

    named_model()
    {
        sim_data *sd = project.batch.sdata;
        one_water *river = sd->adopt(project.batch.simData_init_water());
        river->name = "river";
        sd->waters.append(river);
        model = sd->adopt(copy_struct().copy_water(project.water));
        model->name = "mix 1";
        model->description = "mixing of Sea and river";
        dialog.setup_resultHandler(model);
    }
    template <class T>
    T *child(const char *name) { return dialog.findChild<T *>(QLatin1String(name)); }
    QLineEdit *field() { return child<QLineEdit>("lineEdit_newWater"); }
    QPushButton *save() { return child<QPushButton>("pushButton_save"); }
    QTableWidget *table() { return child<QTableWidget>("tableWidget_listWaters"); }
    QStringList listed()
    {
        QStringList out;
        for (int i = 0; i < table()->rowCount(); ++i)
            out << table()->item(i, 0)->text();
        return out;
    }
};

} // namespace

class TestResultHandler : public QObject
{
    Q_OBJECT

private slots:
    void init() { QSettings().clear(); }

    void listsTheBatchThenTheCopy()
    {
        named_model m;
        QCOMPARE(m.listed(), (QStringList{"Sea, north", "river", "mix 1"}));
        QCOMPARE(m.table()->horizontalHeaderItem(0)->text(), QStringLiteral("waters"));
        QCOMPARE(m.field()->text(), QStringLiteral(" enter new water name "));
        QCOMPARE(m.child<QTextEdit>("textEdit_notes")->toPlainText(), QStringLiteral("mixing of Sea and river"));
        QVERIFY(m.save()->isEnabled());
        QVERIFY(!m.save()->autoDefault() && !m.child<QPushButton>("pushButton_cancel")->autoDefault());
        QCOMPARE(m.project.batch.sdata->waters.size(), 2);
    }

    void saveUntouchedGivesThePlaceholder()
    {
        named_model m;
        m.save()->click();
        QCOMPARE(m.dialog.result(), int(QDialog::Accepted));
        one_water *named = m.dialog.retrieve_newWater();
        QCOMPARE(named->name, QStringLiteral(" enter new water name "));
        QVERIFY(named != m.model);
        QCOMPARE(m.model->name, QStringLiteral("mix 1"));
        // A deep copy, result included, that no data set owns until the caller takes it.
        QVERIFY(named->results && named->results != m.model->results);
        QCOMPARE(named->results->soln_aq.size(), m.model->results->soln_aq.size());
        QVERIFY(!sim_data::owner_of(named));
        m.project.batch.sdata->adopt(named);
        QVERIFY(!QSettings().value("spcn_mix_result/geometry").toByteArray().isEmpty());
    }

    void nameCheck_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("batch name, Enter") << "river" << true << false;
        QTest::newRow("batch name in other case, Enter") << "RIVER" << true << true;
        QTest::newRow("one character off, Enter") << "rivers" << true << true;
        QTest::newRow("batch name, focus lost") << "Sea, north" << false << false;
        QTest::newRow("empty") << "" << true << true;
        QTest::newRow("the copy's own old name") << "mix 1" << true << true;
    }
    void nameCheck()
    {
        QFETCH(QString, text);
        QFETCH(bool, enter);
        QFETCH(bool, enabled);
        named_model m;
        m.field()->clear();
        QTest::keyClicks(m.field(), text);
        QCOMPARE(m.field()->styleSheet(), text.isEmpty() ? QString() : QStringLiteral("background: #e6f7ff;"));
        QVERIFY(m.save()->isEnabled()); // typing alone checks nothing
        if (enter)
            QTest::keyClick(m.field(), Qt::Key_Return);
        else
            emit m.field()->editingFinished();
        QCOMPARE(m.save()->isEnabled(), enabled);
        QCOMPARE(m.listed().last(), text);
        QCOMPARE(m.dialog.result(), 0); // Enter presses no button
    }

    void clickOnAListedWater()
    {
        named_model m;
        emit m.table()->cellClicked(1, 0);
        QCOMPARE(m.field()->text(), QStringLiteral("river"));
        QVERIFY(!m.save()->isEnabled()); // a batch water's name is refused at once
        m.field()->setText("creek");
        emit m.field()->editingFinished();
        QVERIFY(m.save()->isEnabled());
        // The copy's row shows the typed name, which no batch water carries.
        emit m.table()->cellClicked(2, 0);
        QCOMPARE(m.field()->text(), QStringLiteral("creek"));
        QVERIFY(m.save()->isEnabled());
    }

    void notesAndNameAreSaved()
    {
        named_model m;
        auto *notes = m.child<QTextEdit>("textEdit_notes");
        notes->clear();
        QTest::keyClicks(notes, "<b>25 % river</b>");
        m.field()->setText("blend");
        m.save()->click();
        one_water *named = m.dialog.retrieve_newWater();
        QCOMPARE(named->name, QStringLiteral("blend"));
        QCOMPARE(named->description, QStringLiteral("<b>25 % river</b>"));
        QCOMPARE(m.model->description, QStringLiteral("mixing of Sea and river"));
        m.project.batch.sdata->adopt(named);
    }

    void cancelLeavesTheBatch()
    {
        named_model m;
        m.field()->setText("blend");
        m.child<QPushButton>("pushButton_cancel")->click();
        QCOMPARE(m.dialog.result(), int(QDialog::Rejected));
        QCOMPARE(m.project.batch.sdata->waters.size(), 2);
        QVERIFY(QSettings().value("spcn_mix_result/geometry").toByteArray().isEmpty());
        // The copy is not taken and goes with the dialog.
    }
};

TOVU_TEST_MAIN(TestResultHandler)
#include "test_result_handler.moc"
