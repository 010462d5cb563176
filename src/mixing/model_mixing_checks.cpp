// The checks before a run, the view of the model water and its saving as a new water.

#include "model_mixing.h"

#include "foundation/ui/dialog_gates.h"
#include "mixing_model.h"
#include "results/result_handler.h"
#include "foundation/sbatch.h"
#include "foundation/sim_data.h"
#include "ui_model_mixing.h"
#include "foundation/water_struct.h"

#include <QDateTime>
#include <QDebug>

using mixing_model::number;

namespace {

// The inputs both checks read; a list entry that stands for no batch water counts as none.
mixing_model::check_inputs read_inputs(int one, int two, const one_water *w1, const one_water *w2)
{
    // Fills only what mixing and titration share. The target temperature, percents and titration
    // fields are left to the two prepCheck methods.
    mixing_model::check_inputs in;
    in.idx_one = w1 ? one : -1;
    in.idx_two = w2 ? two : -1;
    in.o2_one = w1 && w1->redox;
    in.o2_two = w2 && w2->redox;
    return in;
}

} // namespace

mixing_model::check_inputs model_mixing::chosen_waters()
{
    // Entry 3 is batch water 2, and the heading gives -1, for which batch_water returns null. The
    // positions are kept in members because describe_model_water names the waters from them later.
    idx_waterOne = ui->comboBox_waterOne->currentIndex() - 1;
    idx_waterTwo = ui->comboBox_waterTwo->currentIndex() - 1;
    one_water *one = batch_water(idx_waterOne);
    one_water *two = batch_water(idx_waterTwo);
    mixing_model::complete_composition(batch, one);
    mixing_model::complete_composition(batch, two);
    return read_inputs(idx_waterOne, idx_waterTwo, one, two);
}

bool model_mixing::report_problems(const QString &heading, const QStringList &problems)
{
    // With no problems not even the heading is logged.
    if (problems.isEmpty())
        return false;
    log(heading);
    for (const QString &p : problems)
        log("  " + p);
    return true;
}

bool model_mixing::waterMixing_prepCheck()
{
    // The percents are handed over as text; check_mixing gives the numbers back through volume_one
    // and volume_two.
    mixing_model::check_inputs in = chosen_waters();
    in.percent_one = ui->lineEdit_mixPercent_one->text();
    in.percent_two = ui->lineEdit_mixPercent_two->text();
    in.TC_target = ui->lineEdit_TC_target->text();
    return report_problems(QStringLiteral("## mixing water model setting errors:"),
                           mixing_model::check_mixing(in, &volume_one, &volume_two));
}

bool model_mixing::waterTitration_prepCheck()
{
    // Two countings are in use: idx_element is the position in the batch, -1 for the heading,
    // while element_entry below is the raw list index, where 0 is the heading. Element 4 is thus
    // entry 5.
    idx_element = ui->comboBox_elements->currentIndex() - 1;
    mixing_model::check_inputs in = chosen_waters();
    in.TC_target = ui->lineEdit_TC_target->text();
    in.pH_target = ui->checkBox_H->isChecked();
    in.element_entry = ui->comboBox_elements->currentIndex();
    in.target = ui->lineEdit_concn_target->text();
    in.concn_one = ui->lineEdit_concn_one->text();
    in.concn_two = ui->lineEdit_concn_two->text();
    return report_problems(QStringLiteral("mixing water model setting errors:"), mixing_model::check_titration(in));
}

// ------------------------------------------------------------------ view

void model_mixing::view_modelResults()
{
    if (!water_model || !water_model->results || !batch)
        return;
    if (!viewer.create || !viewer.show_mixed) {
        qDebug() << "MM: no result viewer installed";
        return;
    }

    // The QPointer is null when no viewer was opened, when the last one was destroyed, or after a
    // mixing set-up; a new viewer is made in these cases.
    if (!viewer_model) {
        QWidget *v = viewer.create();
        if (!v)
            return;
        v->setWindowTitle(tr("Speciation Result"));
        viewer_model = v;
        // The viewer has no parent to delete it, so it must be listed here for close_viewers to
        // find.
        viewers.append(v);
        v->show();
    } else {
        if (!viewer_model->isVisible())
            viewer_model->show();
        viewer_model->raise();
    }
    // Loaded on every call, so a reused viewer changes to the model water of the latest run.
    viewer.show_mixed(viewer_model, batch, water_model);
}

void model_mixing::on_pushButton_viewMixingModel_clicked() { view_modelResults(); }

void model_mixing::on_pushButton_viewTitrationModel_clicked() { view_modelResults(); }

// ------------------------------------------------------------------ save

void model_mixing::describe_model_water(const QString &heading)
{
    // One reading of the clock serves both the text and the seconds, so they name the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    water_model->date_str = now.toString(Qt::ISODate);
    water_model->date_utc = now.toSecsSinceEpoch();
    const one_water *one = batch_water(idx_waterOne);
    const one_water *two = batch_water(idx_waterTwo);
    // The lines are appended, so text the description already holds is kept.
    water_model->description += "-----" + water_model->date_str + ": " + heading + "\n";
    water_model->description += "waters : 1. " + (one ? one->name : QString()) + "; 2. " +
                                (two ? two->name : QString()) + "\n";
}

void model_mixing::on_pushButton_saveWater_mixing_clicked()
{
    if (!water_model)
        return;
    // The description is completed before the dialog opens, because the dialog is set up from this
    // water.
    describe_model_water(QStringLiteral("water mixing setup and results"));
    water_model->description += "volume fractions: 1. " + number(percent_one) + "; 2. " + number(percent_two) + "\n";
    water_model->description += "target T(C): " + number(TC_target) + "\n";
    save_result_newWater(water_model);
}

void model_mixing::on_pushButton_saveWater_titration_clicked()
{
    if (!water_model)
        return;
    describe_model_water(QStringLiteral("titration setup and results"));
    if (ui->checkBox_H->isChecked()) {
        water_model->description += "pH target: " + number(concn_target) + "\n";
    } else {
        // The unit comes from the record of the run, not from the unit list, whose choice may have
        // changed since; without a record unit 0 is used.
        const int unit = water_model->mixdata ? water_model->mixdata->targetcunit : 0;
        water_model->description += "element compsition target: " + number(concn_target) + " " +
                                    glb.unitConcn_toString(units_concn(unit)) + "\n";
    }
    water_model->description += "target T(C): " + number(TC_target) + "\n";
    save_result_newWater(water_model);
}

void model_mixing::save_result_newWater(one_water *water)
{
    if (!water || !batch)
        return;
    result_handler dialog(batch, this);
    dialog.setWindowTitle(tr("Water Set Manager"));
    dialog.setup_resultHandler(water);
    // Any answer but Accepted leaves the batch and the save buttons as they are.
    if (dialog_gates::current().run_dialog(&dialog) != QDialog::Accepted)
        return;
    sim_data *sd = batch->sdata;
    // The batch's sim_data adopts the new water, and its list gets the pointer.
    sd->waters.append(sd->adopt(dialog.retrieve_newWater()));
    // The count is stored apart from the list and has to follow each change of it.
    sd->nwaters = int(sd->waters.size());
    // Both buttons go off, so the same result is not added a second time by another click.
    ui->pushButton_saveWater_mixing->setEnabled(false);
    ui->pushButton_saveWater_titration->setEnabled(false);
    // Emitted last, so receivers find the new water in the list and the count up to date.
    emit signal_newWater_added();
}
