// Save, Save As, Close and Quit of the set-up page, and its notes field. The page writes no
// file itself: it asks the main window through signal_setup_save and takes the writer's
// status back through setup_save_status.

#include "setup.h"

#include "foundation/ui/dialog_gates.h"
#include "mixing/model_mixing.h"
#include "foundation/sbatch.h"
#include "setup_add_element.h"
#include "setup_add_gas.h"
#include "ui_setup.h"
#include "results/viewResult_spcn.h"
#include "results/water_manager.h"

#include <QScrollArea>

void setup::on_pushButton_Save_clicked()
{
    if (!batch)
        return;
    pending_save = save_request::save;
    path_before_save = batch->sdata->file;
    emit signal_setup_save();
}

void setup::on_pushButton_SaveAs_clicked()
{
    if (!batch)
        return;
    settings_write();
    QString name = dialog_gates::current().save_file(this, tr("newfile.jsdb"), glob.settings_read_jsdbPath(),
                                                     QString());
    if (name.isEmpty())
        return;
    // A name that already ends in the extension, in any case, is taken as it is.
    if (!name.endsWith(QStringLiteral(".jsdb"), Qt::CaseInsensitive))
        name += QStringLiteral(".jsdb");
    pending_save = save_request::save_as;
    path_before_save = batch->sdata->file;
    batch->sdata->file = name;
    emit signal_setup_save();
}

void setup::setup_save_status(int status)
{
    const save_request request = pending_save;
    pending_save = save_request::none;
    if (!batch)
        return;
    if (status == 0) {
        modified = false;
        if (request == save_request::save_as) {
            set_jsdbFile_fields(batch->sdata->file);
            // Open result windows name the project's file too.
            for (const QPointer<QScrollArea> &area : std::as_const(result_windows))
                if (auto *viewer = area ? qobject_cast<viewResult_spcn *>(area->widget()) : nullptr)
                    viewer->project_file_changed(batch);
            if (win_mixing)
                for (QWidget *w : win_mixing->open_viewers())
                    if (auto *viewer = w->findChild<viewResult_spcn *>())
                        viewer->project_file_changed(batch);
        }
        return;
    }
    // Nothing was written: the edits are still unsaved and the project keeps its file.
    message_append("##  Could not save configuration file " + batch->sdata->file);
    if (request == save_request::save_as)
        batch->sdata->file = path_before_save;
}

void setup::on_pushButton_Close_clicked()
{
    if (modified) {
        dialog_gates::message_box box;
        box.parent = this;
        box.text = tr("Be sure to <i><font color=\"red\">SAVE</font></i> any changes made before closing.\n"
                      "Close this window?");
        box.rich_text = true;
        box.buttons = {tr("Cancel"), tr("Close")};
        box.default_button = 1;
        box.escape_button = 0;
        box.pos = mapToGlobal(QPoint(0, 0)) + QPoint(500, 100);
        if (dialog_gates::current().message(box) != 1)
            return;
    }
    modified = false;
    settings_write();

    if (dlg_water_mgr)
        dlg_water_mgr->close();
    for (const QPointer<QScrollArea> &area : std::as_const(result_windows))
        if (area)
            area->close();
    if (dlg_add_element)
        dlg_add_element->close();
    if (dlg_add_gas)
        dlg_add_gas->close();
    if (win_mixing) {
        win_mixing->close_viewers();
        win_mixing->close();
    }
    if (win_result)
        win_result->close();

    emit signal_setup_close();
}

void setup::close_discarding()
{
    modified = false;
    on_pushButton_Close_clicked();
}

void setup::setup_quit()
{
    // The window that holds the page asks about unsaved edits, and may stay open.
    if (!window()->close())
        return;
    modified = false;
    dialog_gates::current().quit();
}

void setup::on_textEdit_Notes_textChanged()
{
    modified = true;
    if (batch)
        batch->sdata->description = ui->textEdit_Notes->toPlainText();
}

void setup::newWater_added()
{
    modified = true;
    accumulate_list_waters();
}
