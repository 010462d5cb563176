// Control-set dialog: the working copy, the defaults with and without redox, typed values,
// the Default boxes, the help boxes, Save and Cancel.

#include "setup/config_settings.h"
#include "dialog_gates_script.h"
#include "tovu_test.h"

#include "foundation/sim_data.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include <memory>

namespace {

// Looks a widget up by object name anywhere below w. findChild gives null when either the name or
// the type T does not match, so the strings used in these tests must follow the object names set
// in the dialog.
template <class T>
T *child(QWidget *w, const QString &name)
{
    return w->findChild<T *>(name);
}

// A record as a project might hold it: every value away from its default.
one_ctrlset edited_record(bool redox)
{
    // Fields not assigned here keep the initial values of one_ctrlset, and tests lean on that: the
    // concentration Default box is expected to open checked, and the charge-balance and alkalinity
    // trim switches are expected to start on.
    one_ctrlset c;
    c.redox = redox;
    c.dbaccess = true;
    // Tied to redox, so a redox record has redox, dbaccess and orgcmpd all true and the Save test
    // can check the three in one line.
    c.orgcmpd = redox;
    c.matsolver = 1;
    c.pivottol = 1e-12;
    c.csolvitmax = 55;
    c.csolvcvg = 1e-5;
    c.csolvcmax = 4.0;
    c.csolvcmin = 1e-30;
    c.csdxbound = 3.0;
    c.csdxreset = 1.5;
    c.csjtrim = 1e-13;
    c.cscbtrim = 1e-9;
    c.csalktrim = 1e-8;
    c.csolvclip = false;
    c.csjtrimflag = false;
    c.pivottolchkb = false;
    c.csolvcvgchkb = false;
    c.tlimithigh = 120.0;
    c.tlimitlow = 5.0;
    return c;
}

// Types text into a field key by key, as the user does, then leaves it.
void type_into(QLineEdit *field, const QString &text)
{
    field->setFocus();
    // Selecting everything makes the first key replace the old text; without it the typed digits
    // would be added to what the field already shows, such as 77 to an existing 55.
    field->selectAll();
    QTest::keyClicks(field, text);
    // Emitted by hand because keyClicks sends only the characters: no Return is pressed and the
    // focus does not move, so the field would not report the end of editing by itself.
    emit field->editingFinished();
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. Every test builds its own record and dialog, so no test depends on the edits of
// another.
class TestConfigSettings : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and every data row. The geometry checks in the Save and
    // Cancel test need this empty start, or a key left by an earlier run would count as saved.
    void init() { QSettings().clear(); }

    void defaultsShown_data()
    {
        QTest::addColumn<bool>("redox");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        // Ten fields for each of the two modes give twenty rows. Only the iteration limit and the
        // low concentration differ between modes; the other eight must read the same in both.
        for (bool redox : {false, true}) {
            const char *tag = redox ? "redox" : "plain";
            // The expected values are compared as text, not as numbers, so the spelling matters:
            // 1e-06 with its two-digit exponent matches, 1e-6 would not.
            QTest::addRow("%s pivot", tag) << redox << "lineEditSpcn_pivotTol_default" << "1e-14";
            QTest::addRow("%s iterations", tag) << redox << "lineEditSpcn_iterationLimit_default"
                                                << (redox ? "301" : "101");
            QTest::addRow("%s convergence", tag) << redox << "lineEditSpcn_convergenceLimit_default" << "1e-06";
            QTest::addRow("%s high", tag) << redox << "lineEditSpcn_concnHigh_default" << "5";
            QTest::addRow("%s low", tag) << redox << "lineEditSpcn_concnLow_default"
                                         << (redox ? "1e-140" : "1e-42");
            QTest::addRow("%s dx bound", tag) << redox << "lineEdit_dxCtrl_bound_default" << "5";
            QTest::addRow("%s dx reset", tag) << redox << "lineEdit_dxCtrl_resetValue_default" << "2";
            QTest::addRow("%s jacobian", tag) << redox << "lineEdit_jacobianTrim_default" << "1e-14";
            QTest::addRow("%s charge", tag) << redox << "lineEdit_chargeBalanceTrim_default" << "1e-10";
            QTest::addRow("%s alkalinity", tag) << redox << "lineEdit_alkalinityTrim_default" << "1e-10";
        }
    }
    void defaultsShown()
    {
        QFETCH(bool, redox);
        QFETCH(QString, field);
        QFETCH(QString, text);
        // Whatever the batch's record holds, the defaults are the dialog's own.
        one_ctrlset record = edited_record(redox);
        // Planted defaults that must not show up. If the dialog took them from the record, the
        // iterations row would read 7 instead of 101 or 301, and the low row would show 1e-3
        // instead of its own limit.
        record.csolvitmaxDef = 7;
        record.csolvcminDef = 1e-3;
        config_settings dlg;
        dlg.settingsSpcn_numerical(&record);
        QCOMPARE(child<QLineEdit>(&dlg, field)->text(), text);
        QVERIFY(child<QLineEdit>(&dlg, field)->isReadOnly());
    }

    void openingShowsTheRecordAndEditsACopy()
    {
        one_ctrlset record = edited_record(false);
        config_settings dlg;
        dlg.settingsSpcn_numerical(&record);
        QCOMPARE(child<QLabel>(&dlg, "label_properties")->text(),
                 QStringLiteral("Speciation numerical methods and iteration parameters"));
        QCOMPARE(child<QComboBox>(&dlg, "comboBox_matrixSolver")->currentIndex(), 1);
        // The leading space is part of the item text and of the comparison.
        QCOMPARE(child<QComboBox>(&dlg, "comboBox_matrixSolver")->itemText(0),
                 QStringLiteral(" Sparse LU Decomposition, partial pivot"));
        QCOMPARE(child<QLineEdit>(&dlg, "lineEditSpcn_iterationLimit")->text(), QStringLiteral("55"));
        QCOMPARE(child<QLineEdit>(&dlg, "lineEditSpcn_concnLow")->text(), QStringLiteral("1e-30"));
        // The three boxes mirror separate fields: pivottolchkb is false in the record,
        // csolvclipchkb was left at its initial value, and csolvclip, the clipping switch itself,
        // is false.
        QVERIFY(!child<QCheckBox>(&dlg, "checkBox_MatSolv_default")->isChecked());
        QVERIFY(child<QCheckBox>(&dlg, "checkBox_concnClip_default")->isChecked());
        QVERIFY(!child<QCheckBox>(&dlg, "checkBox_concnClip_flag")->isChecked());
        QVERIFY(dlg.working_copy() != &record);

        // The edit must reach the working copy at once, while the record still holds 55. Together
        // with the pointer check this shows that the dialog does not write through to the caller
        // before Save.
        type_into(child<QLineEdit>(&dlg, "lineEditSpcn_iterationLimit"), "77");
        QCOMPARE(dlg.working_copy()->csolvitmax, 77);
        QCOMPARE(record.csolvitmax, 55);
    }

    void typedValues_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        // One double column serves the integer limit too, so its rows say 55.0 and 250.0: Qt Test
        // requires the streamed type to match the column type.
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("box");
        // Starting from a record with iterations 55, convergence 1e-5, high 4, low 1e-30.
        QTest::newRow("zero keeps the limit") << "lineEditSpcn_iterationLimit" << "0" << 55.0
                                              << "checkBox_NRIteration_default";
        // 99999999999 is above 2147483647, the largest 32-bit int, so the stored limit has to stay
        // at 55 rather than wrap or be cut.
        QTest::newRow("beyond int keeps the limit") << "lineEditSpcn_iterationLimit" << "99999999999" << 55.0
                                                    << "checkBox_NRIteration_default";
        QTest::newRow("limit") << "lineEditSpcn_iterationLimit" << "250" << 250.0 << "checkBox_NRIteration_default";
        QTest::newRow("convergence") << "lineEditSpcn_convergenceLimit" << "1e-8" << 1e-8
                                     << "checkBox_NRIteration_default";
        QTest::newRow("text keeps the bound") << "lineEditSpcn_concnHigh" << "abc" << 4.0
                                              << "checkBox_concnClip_default";
        QTest::newRow("negative keeps the bound") << "lineEditSpcn_concnLow" << "-1" << 1e-30
                                                  << "checkBox_concnClip_default";
        QTest::newRow("jacobian trim") << "lineEdit_jacobianTrim" << "2e-15" << 2e-15
                                       << "checkBox_CTruncation_default";
        QTest::newRow("dx reset") << "lineEdit_dxCtrl_resetValue" << "0.5" << 0.5 << "checkBox_dxControl_default";
    }
    void typedValues()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(QString, box);
        one_ctrlset record = edited_record(false);
        // All four group flags start on, so that the later check for false proves that the typing
        // cleared one of them.
        record.csolvcvgchkb = record.csolvclipchkb = record.cstrimchkb = record.csdxchkb = true;
        config_settings dlg;
        dlg.settingsSpcn_numerical(&record);
        QVERIFY(child<QCheckBox>(&dlg, box)->isChecked());

        auto *edit = child<QLineEdit>(&dlg, field);
        // As a paste: one change with the whole text.
        edit->setText(text);
        // setText emits textChanged but not textEdited, which Qt keeps for changes by the user, so
        // the signal is raised here to stand for the paste.
        emit edit->textEdited(text);
        // Stored while typing, in the editing colour.
        QCOMPARE(edit->styleSheet(), QStringLiteral("background: #e6f7ff;"));
        const one_ctrlset *c = dlg.working_copy();
        // Read after the edit, so it holds the stored results. It covers just the fields named in
        // the rows; a row for another field needs an entry here, since value() returns 0.0 for an
        // unknown key.
        const QHash<QString, double> current{
            {"lineEditSpcn_iterationLimit", double(c->csolvitmax)}, {"lineEditSpcn_convergenceLimit", c->csolvcvg},
            {"lineEditSpcn_concnHigh", c->csolvcmax},               {"lineEditSpcn_concnLow", c->csolvcmin},
            {"lineEdit_jacobianTrim", c->csjtrim},                  {"lineEdit_dxCtrl_resetValue", c->csdxreset}};
        QCOMPARE(current.value(field), value);
        // Any typing leaves the group off its defaults.
        QVERIFY(!child<QCheckBox>(&dlg, box)->isChecked());
        // A row with a new box needs an entry here as well: value() gives false for an unknown
        // key, which is also the expected result.
        const QHash<QString, bool> flags{{"checkBox_NRIteration_default", c->csolvcvgchkb},
                                         {"checkBox_concnClip_default", c->csolvclipchkb},
                                         {"checkBox_CTruncation_default", c->cstrimchkb},
                                         {"checkBox_dxControl_default", c->csdxchkb}};
        QCOMPARE(flags.value(box), false);
        // Leaving the field restores the resting colour in every row, including those whose text
        // was refused.
        emit edit->editingFinished();
        QCOMPARE(edit->styleSheet(), QStringLiteral("background: #f6f6f6;"));
    }

    void defaultBoxesRestoreTheirGroup_data()
    {
        QTest::addColumn<bool>("redox");
        QTest::newRow("plain") << false;
        QTest::newRow("redox") << true;
    }
    void defaultBoxesRestoreTheirGroup()
    {
        QFETCH(bool, redox);
        one_ctrlset record = edited_record(redox);
        // A click toggles, so the boxes must start unchecked for the first click to switch them
        // on. The pivot and convergence flags are already false in edited_record.
        record.csolvclipchkb = false;
        record.csdxchkb = false;
        record.cstrimchkb = false;
        config_settings dlg;
        dlg.settingsSpcn_numerical(&record);
        // Fetched once and read after each click, so the test also expects the dialog to change
        // this same copy in place.
        const one_ctrlset *c = dlg.working_copy();

        child<QCheckBox>(&dlg, "checkBox_MatSolv_default")->click();
        QCOMPARE(c->pivottol, 1e-14);
        QCOMPARE(c->matsolver, 1); // Gauss-Jordan stays
        QVERIFY(c->pivottolchkb);

        child<QCheckBox>(&dlg, "checkBox_NRIteration_default")->click();
        QCOMPARE(c->csolvitmax, redox ? 301 : 101);
        QCOMPARE(c->csolvcvg, 1e-6);
        // The visible field has to follow the restored value, not just the stored one.
        QCOMPARE(child<QLineEdit>(&dlg, "lineEditSpcn_iterationLimit")->text(), redox ? "301" : "101");

        child<QCheckBox>(&dlg, "checkBox_concnClip_default")->click();
        QCOMPARE(c->csolvcmax, 5.0);
        QCOMPARE(c->csolvcmin, redox ? 1e-140 : 1e-42);

        child<QCheckBox>(&dlg, "checkBox_dxControl_default")->click();
        QCOMPARE(c->csdxbound, 5.0);
        QCOMPARE(c->csdxreset, 2.0);

        child<QCheckBox>(&dlg, "checkBox_CTruncation_default")->click();
        QCOMPARE(c->csjtrim, 1e-14);
        QCOMPARE(c->cscbtrim, 1e-10);
        QCOMPARE(c->csalktrim, 1e-10);

        // Unchecking only clears the flag.
        child<QCheckBox>(&dlg, "checkBox_dxControl_default")->click();
        QVERIFY(!c->csdxchkb);
        QCOMPARE(c->csdxbound, 5.0);
    }

    void switchesAndSolver()
    {
        one_ctrlset record = edited_record(false);
        config_settings dlg;
        dlg.settingsSpcn_numerical(&record);
        child<QCheckBox>(&dlg, "checkBox_concnClip_flag")->click();
        child<QCheckBox>(&dlg, "checkBox_jacobianTrim_flag")->click();
        child<QCheckBox>(&dlg, "checkBox_alkalinityTrim_flag")->click();
        // Going from index 1 to 0 is a real change and emits currentIndexChanged; setting the
        // index it already had would emit nothing.
        child<QComboBox>(&dlg, "comboBox_matrixSolver")->setCurrentIndex(0);
        const one_ctrlset *c = dlg.working_copy();
        // Each clicked switch flips: clipping and Jacobian trim go from off to on, alkalinity trim
        // from on to off. The charge-balance switch is not clicked and must stay on.
        QVERIFY(c->csolvclip && c->csjtrimflag && !c->csalktrimflag && c->cscbtrimflag);
        QCOMPARE(c->matsolver, 0);
    }

    void helpBoxes_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("redox");
        QTest::addColumn<QString>("text");
        QTest::newRow("iteration") << "pushButton_QNewtonRaphson" << false
                                   << "Newton-Raphson Iteration Parameters\nDefault values\n\n"
                                      "  iteration limit: 101\n  convergence criteria: 1e-06";
        QTest::newRow("iteration, redox") << "pushButton_QNewtonRaphson" << true
                                          << "Newton-Raphson Iteration Parameters\nDefault values\n\n"
                                             "  iteration limit: 301\n  convergence criteria: 1e-06";
        // Unlike the iteration text, this one lists both minimums, 1e-42 and 1e-140, even for a
        // record without redox.
        QTest::newRow("bounds") << "pushButton_QConcnLimit" << false
                                << "Concentration limits\n  constrain values to within\n  acceptable bounds during "
                                   "iteration\n\nDefault values\n  max: 5\n  min: 1e-42\n\nFor redox system \n"
                                   "  min: 1e-140";
        QTest::newRow("truncation") << "pushButton_QJCoeffCut" << false
                                    << "Matrix pivot truncation\n  diagonal element values below\n  shown limits are "
                                       "not used in\n  row-rotation during reduction\n\nDefault values\n  Jacobian: "
                                       "1e-14\n  Charge balance: 1e-10\n  Alkalinity: 1e-10";
    }
    void helpBoxes()
    {
        QFETCH(QString, button);
        QFETCH(bool, redox);
        QFETCH(QString, text);
        one_ctrlset record = edited_record(redox);
        config_settings dlg;
        dlg.settingsSpcn_numerical(&record);
        // Has to exist before the click, because it collects the boxes that the click brings up.
        dialog_gates_script gates;
        child<QPushButton>(&dlg, button)->click();
        // Comparing with a one-element list also proves that exactly one box appeared, which makes
        // first() below valid.
        QCOMPARE(gates.texts(), QStringList{text});
        QCOMPARE(gates.boxes.first().buttons, QStringList{"OK"});
    }

    void cancelDiscardsSaveHandsTheCopyBack()
    {
        one_ctrlset record = edited_record(true);
        {
            config_settings dlg;
            dlg.settingsSpcn_numerical(&record);
            type_into(child<QLineEdit>(&dlg, "lineEditSpcn_pivotTol"), "1e-9");
            child<QPushButton>(&dlg, "pushButton_cancel")->click();
            QCOMPARE(dlg.result(), int(QDialog::Rejected));
        }
        QCOMPARE(record.pivottol, 1e-12);
        // Cancel must leave the stored geometry alone; the same key is expected after Save further
        // down.
        QVERIFY(!QSettings().contains("WATERMGR/geometry"));

        config_settings dlg;
        dlg.settingsSpcn_numerical(&record);
        type_into(child<QLineEdit>(&dlg, "lineEditSpcn_pivotTol"), "1e-9");
        child<QPushButton>(&dlg, "pushButton_save")->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(QSettings().contains("WATERMGR/geometry"));
        // The caller owns the recovered copy, hence the unique_ptr. Recovering hands it over once,
        // so the second call must return null.
        std::unique_ptr<one_ctrlset> copy(dlg.settingsSpcn_recover());
        QVERIFY(copy && copy.get() != &record);
        QVERIFY(!dlg.settingsSpcn_recover());
        QCOMPARE(copy->pivottol, 1e-9);
        QCOMPARE(record.pivottol, 1e-12);
        // The flags and limits travel with the copy; the defaults are the dialog's.
        QVERIFY(copy->redox && copy->dbaccess && copy->orgcmpd);
        QCOMPARE(copy->tlimithigh, 120.0);
        QCOMPARE(copy->tlimitlow, 5.0);
        // Only the pivot tolerance was typed, so the limit keeps the record's 55.
        QCOMPARE(copy->csolvitmax, 55);
        // The plain default stays 101 even though this record is redox; the redox minimum has a
        // field of its own, csolvcminRedox.
        QCOMPARE(copy->csolvitmaxDef, 101);
        QCOMPARE(copy->csolvcminRedox, 1e-140);
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the moc output included after this line must come
// after the class definition.
TOVU_TEST_MAIN(TestConfigSettings)
#include "test_config_settings.moc"
