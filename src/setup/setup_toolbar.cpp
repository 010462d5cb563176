// The page's tool bar with the Files, Navigate, Settings and Help/Docs menus, and the
// windows opened from it and from the page's buttons.

#include "setup.h"

#include "config_settings.h"
#include "foundation/ui/dialog_gates.h"
#include "results/export_data.h"
#include "simulator/export_sdb.h"
#include "mixing/model_mixing.h"
#include "foundation/sbatch.h"
#include "setup_platform.h"
#include "foundation/ui/toolbar_menus.h"
#include "ui_setup.h"
#include "results/viewResult_spcn.h"
#include "results/water_manager.h"

#include <QAction>
#include <QDebug>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>

void setup::setup_toolBar()
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    toolbar = new QToolBar(this);
    toolbar->setFixedHeight(fmt.tableCell_height());
    apply_toolbar_style(toolbar);

    toolbar_menus<setup> bar(this, toolbar, menus);
    QMenu *files = bar.menu(tr("Files"));
    bar.entry(files, tr("Save"), QKeySequence(tr("Ctrl+S")), &setup::on_pushButton_Save_clicked);
    bar.entry(files, tr("Save As"), QKeySequence(tr("Ctrl+Shift+S")), &setup::on_pushButton_SaveAs_clicked);
    files->addSeparator();
    bar.entry(files, tr("Close"), QKeySequence(tr("Ctrl+W")), &setup::on_pushButton_Close_clicked);
    bar.divider(files);
    bar.entry(files, tr("Quit"), QKeySequence(tr("Ctrl+Q")), &setup::setup_quit);

    QMenu *navigate = bar.menu(tr("Navigate"));
    bar.entry(navigate, tr("Plots Utility"), QKeySequence(), &setup::setup_plots_utility);
    bar.divider(navigate);
    // For a tab not yet shown, the first three of these only switch to it; the tab bar's change
    // signal then runs the same function again, which does its work.
    act_chem_system = bar.entry(navigate, tr("Chemical System"), QKeySequence(), &setup::tabWidget_chemicalSystem);
    act_rxn_set = bar.entry(navigate, tr("Reaction Set"), QKeySequence(), &setup::tabWidget_rxnsSet);
    act_water_comp = bar.entry(navigate, tr("Water Composition"), QKeySequence(), &setup::tabWidget_waterComposition);
    act_pattern_search = bar.entry(navigate, tr("Pattern Search"), QKeySequence(), &setup::tabWidget_autoConfiguration);
    bar.divider(navigate);
    // The menu calls the slots of the page's own buttons, so both ways in share one path.
    bar.entry(navigate, tr("Water Mixing Model"), QKeySequence(), &setup::on_pushButton_SUMixing_clicked);
    bar.entry(navigate, tr("Water Titration Model"), QKeySequence(), &setup::on_pushButton_SUTitration_clicked);
    bar.divider(navigate);
    bar.entry(navigate, tr("Result Viewer"), QKeySequence(), &setup::on_pushButton_viewResult_clicked);
    bar.divider(navigate);
    bar.entry(navigate, tr("Export Data"), QKeySequence(), &setup::function_exportData);
    bar.entry(navigate, tr("Export SDB File"), QKeySequence(), &setup::function_exportSDB);

    QMenu *settingsMenu = bar.menu(tr("Settings"));
    bar.entry(settingsMenu, tr("Display"), QKeySequence(), &setup::menuSetting_Display_triggered)->setEnabled(false);
    bar.entry(settingsMenu, tr("Control Parameters"), QKeySequence(), &setup::menuSetting_Control_triggered);

    QMenu *help = bar.menu(tr("Help/Docs"));
    bar.entry(help, tr("About Tovu"), QKeySequence(), &setup::docAbout_open);
    bar.entry(help, tr("User Guide"), QKeySequence(), &setup::docUserGuide_open);
    bar.entry(help, tr("Plots Utility"), QKeySequence(), &setup::docPlotsGuide_open);

    layout->addWidget(toolbar);
    layout->setDirection(QBoxLayout::LeftToRight);
    layout->setAlignment(Qt::AlignTop);
}

// Covers the primary screen with the window on the full-screen type and leaves it alone elsewhere.
// Without a primary screen the size stays and only the position changes.
void setup::fit_to_platform(QWidget *window)
{
    if (setup_platform::product_type() != setup_platform::full_screen_type)
        return;
    if (const QScreen *primary = QGuiApplication::primaryScreen())
        window->resize(primary->size());
    window->move(0, 0);
}

// ------------------------------------------------------------------ signals to the main window

void setup::setup_plots_utility() { emit signal_plots(); }
void setup::menuSetting_Display_triggered() {}
void setup::docAbout_open() { emit signal_docAbout_open(); }
void setup::docAbout_close() { emit signal_docAbout_close(); }
void setup::docUserGuide_open() { emit signal_docUserGuide_open(); }
void setup::docUserGuide_close() { emit signal_docUserGuide_close(); }
void setup::docPlotsGuide_open() { emit signal_docPlotsGuide_open(); }
void setup::docPlotsGuide_close() { emit signal_docPlotsGuide_close(); }

// ------------------------------------------------------------------ control set

void setup::menuSetting_Control_triggered()
{
    if (!batch)
        return;
    // The dialog works on a copy: the batch's record changes only when the user saves.
    auto dialog = std::make_unique<config_settings>(nullptr);
    // Set only while the dialog runs. It must be null again before this function returns, as the
    // dialog is freed then.
    dlg_control = dialog.get();
    dialog->setWindowTitle(tr("Control Parameters Manager"));
    dialog->settingsSpcn_numerical(batch->sdata->ctrlset);
    if (setup_platform::product_type() == setup_platform::full_screen_type)
        qDebug() << "MW: resizing display";
    fit_to_platform(dialog.get());
    if (dialog_gates::current().run_dialog(dialog.get()) == QDialog::Accepted) {
        // The batch's data takes the recovered record and hands back the pointer to use. The new
        // address changes system_fingerprint, so outcomes reached under the old settings no longer
        // show.
        batch->sdata->ctrlset = batch->sdata->adopt(dialog->settingsSpcn_recover());
        modified = true;
    }
    dlg_control = nullptr;
}

// ------------------------------------------------------------------ waters and models

void setup::on_pushButton_waterMgr_clicked()
{
    if (!batch)
        return;
    // The dialog lives only as long as this call, and dlg_water_mgr lets the Close button reach it
    // meanwhile. Its parent is the page, but the unique_ptr deletes it first and Qt then drops it
    // from the page's children.
    auto dialog = std::make_unique<water_manager>(batch, this);
    dlg_water_mgr = dialog.get();
    dialog->setWindowTitle(tr("Water Set Manager"));
    dialog->populate_water_manager();
    if (dialog_gates::current().run_dialog(dialog.get()) == QDialog::Accepted) {
        batch->sdata->waters = dialog->results();
        // nwaters repeats the length of the list and has to be set with it.
        batch->sdata->nwaters = int(batch->sdata->waters.size());
        // Waters may be gone or changed: no outcome is kept for any of them.
        run_outcomes.clear();
        accumulate_list_waters();
        // A run or a failed check leaves status_reset false; if it is true there is no status to
        // clear.
        if (!status_reset)
            statusDriver_reset();
        // The manager may have changed the waters even when the run status was already clear.
        modified = true;
    } else {
        message_append(QStringLiteral("##  water manager results not saved."));
        // Renames and notes reach the batch's records at once and outlive Cancel.
        if (dialog->edits_kept())
            newWater_added();
    }
    dlg_water_mgr = nullptr;
}

// Builds a result window and hands it over with no parent, so it stands alone and the caller must
// keep track of it. The scroll area owns the viewer inside it, and callers reach the viewer
// through findChild.
QScrollArea *setup::result_window(const QString &title)
{
    auto *area = new QScrollArea(nullptr);
    area->resize(screen.result_width(), screen.result_height());
    area->setWidget(new viewResult_spcn(area));
    area->setWindowTitle(title);
    screen_info::fit_on_screen(area);
    return area;
}

// Makes the mixing window when there is none and otherwise returns the one it has, shown and
// raised. The signal is connected only on creation; connecting on each call would run
// newWater_added several times for one water.
model_mixing *setup::mixing_window()
{
    if (win_mixing) {
        if (!win_mixing->isVisible())
            win_mixing->show();
        win_mixing->raise();
        return win_mixing;
    }
    win_mixing = new model_mixing(nullptr);
    connect(win_mixing, &model_mixing::signal_newWater_added, this, &setup::newWater_added);
    // The viewer in a scroll area sized as the page's result windows, as they fit a screen.
    win_mixing->set_viewer({[this] { return static_cast<QWidget *>(result_window(tr("Speciation Result"))); },
                            [](QWidget *window, sbatch *b, one_water *model) {
                                // The window arrives as a plain QWidget, so its viewer is searched
                                // for inside; a window without one is left as it is.
                                if (auto *viewer = window->findChild<viewResult_spcn *>())
                                    viewer->update_ui_resultMixedWater(b, model);
                            }});
    win_mixing->show();
    return win_mixing;
}

void setup::on_pushButton_SUMixing_clicked()
{
    mixing_window()->setup_modelData_mixing(batch);
    // A checkable button stays pressed after the click, so it is released once the window has been
    // given its data.
    ui->pushButton_SUMixing->setChecked(false);
}

void setup::on_pushButton_SUTitration_clicked()
{
    mixing_window()->setup_modelData_titration(batch);
    ui->pushButton_SUTitration->setChecked(false);
}

// ------------------------------------------------------------------ exports

void setup::function_exportData()
{
    if (!batch)
        return;
    auto *dialog = new export_data(nullptr);
    // The dialog has no parent and no pointer to it is kept: closing it is what frees it. Each
    // call opens a new one.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(tr("Export Data Manager"));
    // The dialog points into the batch, which the project page frees after the page closes.
    connect(this, &setup::signal_setup_close, dialog, &QWidget::close);
    fit_to_platform(dialog);
    dialog->show();
    dialog->setup_water(batch, batch->sdata->iwater);
}

void setup::function_exportSDB()
{
    if (!batch)
        return;
    auto *window = new export_sdb(nullptr);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(tr("SDB Export Manager"));
    // Qt drops this connection when the window is destroyed, so a window the user has closed
    // already is not called again.
    connect(this, &setup::signal_setup_close, window, &QWidget::close); // sdb export hook: it points into the batch
    fit_to_platform(window);
    window->setup_dataSource(batch);
    window->show();
}

// ------------------------------------------------------------------ results

void setup::on_pushButton_viewResult_clicked()
{
    if (!batch)
        return;
    const sim_data *sd = batch->sdata;
    const int index = sd->iwater;
    // An index below zero or past the end gives a null water, which takes the same way out as a
    // water with no results.
    const one_water *water = index >= 0 && index < sd->waters.size() ? sd->waters.at(index) : nullptr;
    if (!water || !water->results) {
        dialog_gates::current().inform(this, tr("Navigation menu on View Results"),
                                       tr("No results are available for review"));
        return;
    }
    // The last window is used again unless the box asks for a new one or one of its pointers is
    // empty.
    if (win_result && win_result_area && !ui->checkBox_newResultWindow->isChecked()) {
        win_result_area->show();
        win_result_area->raise();
    } else {
        // Closed, not deleted: a kept viewer is shown again by the next View Result.
        QScrollArea *area = result_window(tr("Speciation Result")); // result viewer hook
        // win_result and win_result_area are set together and refer to the newest window. Older
        // ones stay in result_windows, through which the Close button reaches them.
        win_result = area->findChild<viewResult_spcn *>();
        win_result_area = area;
        result_windows.append(area);
        area->show();
    }
    // The position is read before the viewer is filled and set again after, so that the window
    // stays where it was whatever the update does to it.
    const QPoint at = win_result_area->pos();
    win_result->update_ui_result(batch, index);
    win_result_area->move(at);
}
