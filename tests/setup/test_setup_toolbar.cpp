// Set-up page tool bar: its four menus, the control-set dialog, the water manager, the
// mixing window, the exports and the guides, and the full-screen layout of product type 1.

#include "setup/config_settings.h"
#include "dialog_gates_script.h"
#include "results/export_data.h"
#include "simulator/export_sdb.h"
#include "mixing/model_mixing.h"
#include "setup/setup.h"
#include "setup_fixture.h"
#include "setup/setup_platform.h"
#include "tovu_test.h"
#include "results/viewResult_spcn.h"
#include "results/water_manager.h"

#include "foundation/sbatch.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QSignalSpy>
#include <QTextEdit>
#include <QToolButton>

using setup_fixture::bound_page;

namespace {

// Matches the exact button text among the page's tool buttons at any depth and gives null when
// there is none, which menu_entry passes on and menuEntries checks.
QToolButton *menu_button(setup &page, const QString &text)
{
    for (QToolButton *b : page.findChildren<QToolButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Both names are needed because "Plots Utility" stands under Navigate and under Help/Docs. The
// result is null when the button or the entry is absent, and the tests trigger it without a check,
// so the texts passed here must match the ones listed in menuEntries_data.
QAction *menu_entry(setup &page, const QString &menu, const QString &entry)
{
    if (QToolButton *b = menu_button(page, menu))
        for (QAction *a : b->menu()->actions())
            if (a->text() == entry)
                return a;
    return nullptr;
}

// Hidden windows are counted too, since Qt lists every parentless widget whether shown or not. The
// tests use that to tell a window that was kept and hidden from one that was deleted. T must be a
// Q_OBJECT class for qobject_cast.
template <class T>
QList<T *> top_levels()
{
    QList<T *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<T *>(w))
            out << t;
    return out;
}

} // namespace

// Each test builds its own bound_page, drives it by menu entries and buttons found by text or
// object name, and then looks at signals, the batch records or the top-level windows. Dialogs that
// would wait for a user are answered by a dialog_gates_script, which must exist before the action
// that opens them.
class TestSetupToolbar : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and data row, so a setting stored by one test
    // cannot change the next.
    void init() { QSettings().clear(); }
    void cleanup()
    {
        // The pin is dropped here and not at the end of fullScreenOnProductTypeOne, because a
        // failed QCOMPARE returns from the test at once while cleanup still runs.
        setup_platform::pin_product_type(std::nullopt);
        // The export windows are top-level and are not closed by the tests that open them. The
        // exact counts in the two export tests hold only if none is left over from an earlier
        // test.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<export_data *>(w) || qobject_cast<export_sdb *>(w))
                w->close();
    }

    // The three lists of a row run in parallel, one place per action of the menu, so adding or
    // moving an entry means changing all three at the same index.
    void menuEntries_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("shortcuts");
        QTest::addColumn<QList<bool>>("enabled");
        // This is the text of an ordinary action that is disabled, unlike a true separator, which
        // menuEntries turns into an empty string.
        const QString dash = QStringLiteral("-----------------");
        // The empty third text is a real separator and counts as enabled, while the dashed line at
        // the fifth place is a disabled action. Hence the true and the false at those two places.
        QTest::newRow("Files") << "Files" << QStringList{"Save", "Save As", "", "Close", dash, "Quit"}
                               << QStringList{"Ctrl+S", "Ctrl+Shift+S", "", "Ctrl+W", "", "Ctrl+Q"}
                               << QList<bool>{true, true, true, true, false, true};
        // Pattern Search and the four dashed lines are the disabled ones. Result Viewer is enabled
        // even when there is no result; the page then answers with a message box, as
        // resultViewerNeedsAResult checks.
        QTest::newRow("Navigate") << "Navigate"
                                  << QStringList{"Plots Utility", dash, "Chemical System", "Reaction Set",
                                                 "Water Composition", "Pattern Search", dash, "Water Mixing Model",
                                                 "Water Titration Model", dash, "Result Viewer", dash, "Export Data",
                                                 "Export SDB File"}
                                  << QStringList(14, QString())
                                  << QList<bool>{true, false, true, true, true, false, false, true, true, false,
                                                 true, false, true, true};
        QTest::newRow("Settings") << "Settings" << QStringList{"Display", "Control Parameters"}
                                  << QStringList{"", ""} << QList<bool>{false, true};
        QTest::newRow("Help/Docs") << "Help/Docs" << QStringList{"About Tovu", "User Guide", "Plots Utility"}
                                   << QStringList{"", "", ""} << QList<bool>{true, true, true};
    }
    void menuEntries()
    {
        QFETCH(QString, menu);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, shortcuts);
        QFETCH(QList<bool>, enabled);
        bound_page p; // binding disables Pattern Search
        QToolButton *button = menu_button(p.page, menu);
        QVERIFY(button);
        // With InstantPopup a plain click opens the menu at once, with no separate action on the
        // button itself.
        QCOMPARE(button->popupMode(), QToolButton::InstantPopup);
        QStringList texts, keys;
        QList<bool> states;
        for (QAction *a : button->menu()->actions()) {
            texts << (a->isSeparator() ? QString() : a->text());
            // toString without a format gives the portable text, so "Ctrl+S" compares equal on
            // each platform.
            keys << a->shortcut().toString();
            states << a->isEnabled();
            // An action without a tool tip of its own reports its text as the tool tip, so both
            // forms accepted here mean that none was set.
            QVERIFY(a->icon().isNull() && (a->toolTip() == a->text() || a->toolTip().isEmpty()));
        }
        // Whole lists are compared, so a missing, extra or moved action fails as well as a renamed
        // one.
        QCOMPARE(texts, entries);
        QCOMPARE(keys, shortcuts);
        QCOMPARE(states, enabled);
    }

    // The spies are attached before the first trigger and each must count exactly one signal. That
    // also shows that the two "Plots Utility" entries are wired to different signals: a mix-up
    // would give one spy two and the other none.
    void entriesReachTheMainWindow()
    {
        bound_page p;
        QSignalSpy plots(&p.page, &setup::signal_plots);
        QSignalSpy about(&p.page, &setup::signal_docAbout_open);
        QSignalSpy guide(&p.page, &setup::signal_docUserGuide_open);
        QSignalSpy plotsGuide(&p.page, &setup::signal_docPlotsGuide_open);
        QSignalSpy saved(&p.page, &setup::signal_setup_save);
        menu_entry(p.page, "Navigate", "Plots Utility")->trigger();
        menu_entry(p.page, "Help/Docs", "About Tovu")->trigger();
        menu_entry(p.page, "Help/Docs", "User Guide")->trigger();
        menu_entry(p.page, "Help/Docs", "Plots Utility")->trigger();
        menu_entry(p.page, "Files", "Save")->trigger();
        QCOMPARE(plots.size(), 1);
        QCOMPARE(about.size(), 1);
        QCOMPARE(guide.size(), 1);
        QCOMPARE(plotsGuide.size(), 1);
        QCOMPARE(saved.size(), 1);
    }

    void controlSetSavedReplacesTheBatchRecord()
    {
        bound_page p;
        one_ctrlset *before = p.batch.sdata->ctrlset;
        // These two values are not touched by the dialog script below. They must turn up in the
        // new record, which shows that the dialog starts from the current control set and not from
        // defaults.
        before->redox = true;
        before->tlimithigh = 150.0;
        dialog_gates_script gates;
        QString title;
        gates.onDialog = [&](QDialog *d) {
            title = d->windowTitle();
            auto *iterations = d->findChild<QLineEdit *>("lineEditSpcn_iterationLimit");
            iterations->setText("42");
            // QLineEdit sends textEdited only for typing by a user, not for setText, so the script
            // emits it by hand to reach the code that listens for edits.
            emit iterations->textEdited("42");
            d->findChild<QPushButton *>("pushButton_save")->click();
            return d->result();
        };
        menu_entry(p.page, "Settings", "Control Parameters")->trigger();
        QCOMPARE(gates.dialogs, QStringList{"config_settings"});
        QCOMPARE(title, QStringLiteral("Control Parameters Manager"));
        one_ctrlset *after = p.batch.sdata->ctrlset;
        // Saving puts a new record in place of the old one, so the old address is only compared
        // and never read after the save. Code that holds a control set across this dialog has to
        // fetch it again from sdata.
        QVERIFY(after != before);
        QVERIFY(p.batch.sdata->owns(after));
        QCOMPARE(after->csolvitmax, 42);
        QVERIFY(after->redox);
        QCOMPARE(after->tlimithigh, 150.0);
        QVERIFY(p.page.is_modified());
    }

    // The script changes a number and a check box before it cancels, so the test covers edits
    // already made in the dialog and not just an untouched one. The record must stay the same
    // object with the same values.
    void controlSetCancelledChangesNothing()
    {
        bound_page p;
        one_ctrlset *before = p.batch.sdata->ctrlset;
        const int limit = before->csolvitmax;
        dialog_gates_script gates;
        gates.onDialog = [](QDialog *d) {
            auto *pivot = d->findChild<QLineEdit *>("lineEditSpcn_pivotTol");
            pivot->setText("1e-3");
            emit pivot->textEdited("1e-3");
            d->findChild<QCheckBox *>("checkBox_concnClip_flag")->click();
            d->findChild<QPushButton *>("pushButton_cancel")->click();
            return d->result();
        };
        menu_entry(p.page, "Settings", "Control Parameters")->trigger();
        QCOMPARE(p.batch.sdata->ctrlset, before);
        // The script typed 1e-3 here and clicked the clip box, so 1e-14 and a set csolvclip mean
        // that neither edit reached the batch.
        QCOMPARE(before->pivottol, 1e-14);
        QCOMPARE(before->csolvitmax, limit);
        QVERIFY(before->csolvclip);
        QVERIFY(!p.page.is_modified());
    }

    void fullScreenOnProductTypeOne()
    {
        // The type is pinned before the page is built, so the page and all windows it opens see
        // the same type.
        setup_platform::pin_product_type(setup_platform::full_screen_type);
        bound_page p;
        const QSize screen = QGuiApplication::primaryScreen()->size();
        dialog_gates_script gates;
        QSize dialogSize;
        QPoint dialogPos;
        gates.onDialog = [&](QDialog *d) {
            // Size and position are read while the dialog is open, because the pointer is only
            // good inside the handler.
            dialogSize = d->size();
            dialogPos = d->pos();
            d->reject();
            return d->result();
        };
        menu_entry(p.page, "Settings", "Control Parameters")->trigger();
        QCOMPARE(dialogSize, screen);
        QCOMPARE(dialogPos, QPoint(0, 0));

        menu_entry(p.page, "Navigate", "Export Data")->trigger();
        menu_entry(p.page, "Navigate", "Export SDB File")->trigger();
        QCOMPARE(top_levels<export_data>().size(), 1);
        QCOMPARE(top_levels<export_sdb>().size(), 1);
        // The casts give both list elements one type, which the braced list needs for its element
        // type to be deduced.
        for (QWidget *w : {static_cast<QWidget *>(top_levels<export_data>().first()),
                           static_cast<QWidget *>(top_levels<export_sdb>().first())}) {
            QCOMPARE(w->size(), screen);
            QCOMPARE(w->pos(), QPoint(0, 0));
        }
    }

    void exportsGetTheBatchAndCurrentWater()
    {
        bound_page p;
        // A second water is added and made current, so the index 1 expected below cannot be
        // mistaken for a default of 0.
        p.batch.sdata->waters.append(p.batch.sdata->make<one_water>());
        p.batch.sdata->iwater = 1;
        menu_entry(p.page, "Navigate", "Export Data")->trigger();
        menu_entry(p.page, "Navigate", "Export Data")->trigger();
        const QList<export_data *> data = top_levels<export_data>();
        QCOMPARE(data.size(), 2); // a new one at every use
        QCOMPARE(data.first()->water_index(), 1);
        QCOMPARE(data.first()->windowTitle(), QStringLiteral("Export Data Manager"));
        menu_entry(p.page, "Navigate", "Export SDB File")->trigger();
        QCOMPARE(top_levels<export_sdb>().first()->data_source(), &p.batch);
        QCOMPARE(top_levels<export_sdb>().first()->windowTitle(), QStringLiteral("SDB Export Manager"));
    }

    void oneMixingWindowServesBothModels()
    {
        bound_page p;
        auto *mixing = p.page.findChild<QPushButton *>("pushButton_SUMixing");
        auto *titration = p.page.findChild<QPushButton *>("pushButton_SUTitration");
        mixing->click();
        QCOMPARE(top_levels<model_mixing>().size(), 1);
        model_mixing *window = top_levels<model_mixing>().first();
        QCOMPARE(window->prepared_model(), QStringLiteral("mixing"));
        QVERIFY(!mixing->isChecked());
        // Hiding the window first shows that the second button brings the same window back and
        // prepares it for the other model, instead of making a second one.
        window->hide();
        titration->click();
        QCOMPARE(top_levels<model_mixing>().size(), 1);
        QVERIFY(window->isVisible());
        QCOMPARE(window->prepared_model(), QStringLiteral("titration"));
        QVERIFY(!titration->isChecked());
        menu_entry(p.page, "Navigate", "Water Mixing Model")->trigger();
        QCOMPARE(window->prepared_model(), QStringLiteral("mixing"));

        // A water the model saved marks the project and appears in the list.
        emit window->signal_newWater_added();
        QVERIFY(p.page.is_modified());
    }

    void waterManagerAcceptedOrRejected()
    {
        bound_page p;
        dialog_gates_script gates;
        QString title;
        gates.onDialog = [&](QDialog *d) {
            title = d->windowTitle();
            d->reject();
            return d->result();
        };
        p.page.findChild<QPushButton *>("pushButton_waterMgr")->click();
        QCOMPARE(gates.dialogs, QStringList{"water_manager"});
        QCOMPARE(title, QStringLiteral("Water Set Manager"));
        QVERIFY(p.page.findChild<QTextEdit *>("textEdit_Messages")->toPlainText()
                    .contains("##  water manager results not saved."));
        QVERIFY(!p.page.is_modified());

        // Accepted twice: the second time the run status is already clear, the waters may
        // still have changed, so the project counts as edited both times.
        gates.onDialog = [](QDialog *d) {
            d->accept();
            return d->result();
        };
        p.page.findChild<QPushButton *>("pushButton_waterMgr")->click();
        QVERIFY(p.page.is_modified());
        QCOMPARE(p.page.findChild<QLineEdit *>("lineEdit_spcnStat")->styleSheet(),
                 QStringLiteral("background-color: #bbb;"));
        dialog_gates_script fresh; // Close answers "Close"
        // The Close click drops the edited mark, so the last check can only pass if the second
        // acceptance sets it again.
        fresh.answers = {1};
        p.page.findChild<QPushButton *>("pushButton_Close")->click();
        QVERIFY(!p.page.is_modified());
        // The newer script takes the dialogs from here on, so it needs the accepting handler as
        // well.
        fresh.onDialog = gates.onDialog;
        p.page.findChild<QPushButton *>("pushButton_waterMgr")->click();
        QVERIFY(p.page.is_modified());
    }

    void resultViewerKeptOrNew()
    {
        bound_page p;
        sim_data *sd = p.batch.sdata;
        sd->attach_result(sd->waters.first(), new one_water_result);
        menu_entry(p.page, "Navigate", "Result Viewer")->trigger();
        menu_entry(p.page, "Navigate", "Result Viewer")->trigger();
        // The window is a scroll area with the viewer inside it, so the tests count QScrollArea at
        // top level and reach the viewer through widget(). Two triggers give one window; the check
        // box below makes the next trigger add another.
        QCOMPARE(p.page.findChildren<viewResult_spcn *>().size(), 0); // parentless windows
        QCOMPARE(top_levels<QScrollArea>().size(), 1);
        QScrollArea *area = top_levels<QScrollArea>().first();
        QCOMPARE(qobject_cast<viewResult_spcn *>(area->widget())->water_index(), 0);
        p.page.findChild<QCheckBox *>("checkBox_newResultWindow")->setChecked(true);
        menu_entry(p.page, "Navigate", "Result Viewer")->trigger();
        QCOMPARE(top_levels<QScrollArea>().size(), 2);
        // Close closes them all and keeps them.
        dialog_gates_script gates;
        p.page.findChild<QPushButton *>("pushButton_Close")->click();
        QCOMPARE(top_levels<QScrollArea>().size(), 2);
        for (QScrollArea *a : top_levels<QScrollArea>())
            QVERIFY(!a->isVisible());
    }

    // No result is attached to the water here, so the entry must raise exactly one box and open no
    // viewer.
    void resultViewerNeedsAResult()
    {
        bound_page p;
        dialog_gates_script gates;
        menu_entry(p.page, "Navigate", "Result Viewer")->trigger();
        QCOMPARE(gates.boxes.size(), 1);
        QCOMPARE(gates.boxes.first().title, QStringLiteral("Navigation menu on View Results"));
        QCOMPARE(gates.boxes.first().text, QStringLiteral("No results are available for review"));
    }
};

// The .moc include that follows must stay, because a Q_OBJECT class defined in a source file needs
// its moc code compiled in that same file.
TOVU_TEST_MAIN(TestSetupToolbar)
#include "test_setup_toolbar.moc"
