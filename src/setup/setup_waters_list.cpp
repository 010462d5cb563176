// The waters of the batch on the Water Composition tab: the unit list, the admission of a
// project's waters, the waters list, and the run-status field that an edit clears.

#include "setup.h"

#include "sbatch.h"
#include "ui_setup.h"

void setup::accumulate_list_options_water()
{
    QComboBox *box = ui->comboBox_elementUnits;
    box->clear();
    box->addItems({glob.unitConcn_toString(units_concn::molal), glob.unitConcn_toString(units_concn::Molar),
                   glob.unitConcn_toString(units_concn::ppm)});
    box->setCurrentIndex(0);
    unit_idx = 0;
}

void setup::add_one_water(one_water *water)
{
    if (!water)
        return;
    sim_data *sd = batch->sdata;
    if (batch->find_idxBatch_water(water->name) != tovu_not_found) {
        message_append("water composition [ " + water->name + " ] already in use.");
        message_append(QStringLiteral("  this water is not added to the configuration data."));
        return;
    }
    sd->waters.append(water);
    sd->nwaters = int(sd->waters.size());
}

void setup::accumulate_list_waters()
{
    // Refilling the list is no edit of the project.
    const bool wasModified = modified;
    QComboBox *box = ui->comboBox_waters;
    const QString previous = box->currentText();
    box->clear();
    for (const one_water *w : std::as_const(batch->sdata->waters))
        box->addItem(w->name);
    if (batch->sdata->waters.isEmpty())
        message_append(QStringLiteral("##  no water composition found in this configuration file."));
    const int found = box->findText(previous, Qt::MatchExactly | Qt::MatchCaseSensitive);
    box->setCurrentIndex(found >= 1 ? found : 0);
    modified = wasModified;
}

void setup::statusDriver_reset()
{
    status_reset = true;
    ui->lineEdit_spcnStat->setStyleSheet(QStringLiteral("background-color: #bbb;"));
    ui->lineEdit_spcnStat->clear();
    modified = true;
}
