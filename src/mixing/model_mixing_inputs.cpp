// The slots of the user's choices: the two water lists, the element and its unit, the pH
// box, the percent, temperature and target fields, and Close.

#include "model_mixing.h"

#include "mixing_model.h"
#include "foundation/sbatch.h"
#include "foundation/sim_data.h"
#include "ui_model_mixing.h"
#include "foundation/water_struct.h"

#include <QSignalBlocker>

#include <algorithm>

using mixing_model::number;

namespace {

// Total of the element in the water's result, in the unit asked for; 0 when there is none.
double element_total(const one_water *water, const QString &element, units_concn unit)
{
    // A null water takes the not-found value without a lookup, so the test below relies on that
    // value being negative.
    const int k = water ? mixing_model::find_element(water->results, element) : tovu_not_found;
    if (k < 0)
        return 0.0;
    const one_waterResult_element *e = water->results->soln_elem.at(k);
    // Molar and ppm are named here and every other unit falls to the molal total, without a
    // message.
    return unit == Molar ? e->cMolar : (unit == ppm ? e->cppm : e->cmolal);
}

} // namespace

// The element is a zero-based position in the batch's list, one less than the index in the
// elements box, whose entry 0 is a title. The batch is used unchecked, so a caller must test it
// first. An index outside the list gives 0.0, the same answer as an element the result does not
// hold.
double model_mixing::element_value(const one_water *water, int element, units_concn unit) const
{
    const QList<one_element *> &elements = batch->sdata->elements;
    if (element < 0 || element >= elements.size())
        return 0.0;
    return element_total(water, elements.at(element)->symbol, unit);
}

// ------------------------------------------------------------------ water lists

void model_mixing::on_comboBox_waterOne_currentIndexChanged(int index) { water_chosen(index, true); }

// Both lists share water_chosen; the flag tells it which side's widgets, members and table column
// to work on.
void model_mixing::on_comboBox_waterTwo_currentIndexChanged(int index) { water_chosen(index, false); }

// The index counts the title as 0, so entry a stands for batch water a - 1. There are three
// outcomes: the title empties the side, a water already held by the other list is refused, and any
// other existing water is accepted and shown. The bookkeeping after the branches runs for all of
// them.
void model_mixing::water_chosen(int a, bool first)
{
    if (!batch)
        return;
    QComboBox *self = first ? ui->comboBox_waterOne : ui->comboBox_waterTwo;
    const QComboBox *other = first ? ui->comboBox_waterTwo : ui->comboBox_waterOne;
    // A reference, so that the branches below write straight into the member of the chosen side.
    // It holds the last index that was accepted, which is what a refused choice falls back to.
    int &accepted = first ? idx_comboWaterOne : idx_comboWaterTwo;
    const int column = first ? 1 : 2;

    if (a == 0) {
        clear_solutes_columnWater(column);
        (first ? idx_waterOne : idx_waterTwo) = 0;
        accepted = 0;
    } else if (a >= 1 && other->currentIndex() == a) {
        // The same water may not stand on both sides. If list two shows entry 2 and the user picks
        // entry 2 in list one, list one goes back to its accepted index and keeps its fields and
        // column.
        const one_water *w = batch_water(a - 1);
        {
            // Without the blocker, setting the index back would emit the change signal and enter
            // this method again.
            const QSignalBlocker block(self);
            self->setCurrentIndex(accepted);
        }
        log("water [ " + (w ? w->name : QString()) + (first ? " ] in use as Water 2" : " ] in use as Water 1"));
    } else if (one_water *w = a >= 1 ? batch_water(a - 1) : nullptr) {
        // Recorded only here, once the batch has supplied a water; an index without one takes no
        // branch and leaves the old value.
        accepted = a;
        (first ? ui->lineEdit_TC_one : ui->lineEdit_TC_two)->setText(number(w->TC));
        QLineEdit *mine = first ? ui->lineEdit_mixPercent_one : ui->lineEdit_mixPercent_two;
        const QLineEdit *theirs = first ? ui->lineEdit_mixPercent_two : ui->lineEdit_mixPercent_one;
        // This side's share is worked out from what the other side shows; a blank field there
        // reads as 0.
        mine->setText(mixing_model::percent_complement(theirs->text().toDouble()));
        // Only water one sets the target temperature. The field and the member change together,
        // because a target typed out of range is later replaced by the member's value.
        if (first) {
            ui->lineEdit_TC_target->setText(number(w->TC));
            TC_target = w->TC;
        }
        // The concentration field shows pH when the H box is ticked, else the total of the chosen
        // element, else 0. The element's unit follows the solutes unit box: entry 0 gives molal
        // and any other entry Molar.
        double c = 0.0;
        if (ui->checkBox_H->isChecked())
            c = w->results ? w->results->resultpH : 0.0;
        else if (ui->comboBox_elements->currentIndex() >= 1)
            c = element_value(w, ui->comboBox_elements->currentIndex() - 1,
                              ui->comboBox_concnUnits->currentIndex() != 0 ? Molar : molal);
        (first ? ui->lineEdit_concn_one : ui->lineEdit_concn_two)->setText(number(c));
        populate_solutes_columnWater(w, column);
    }

    // A target lies between two waters, so the field opens only when both lists are past their
    // title.
    if (ui->comboBox_waterOne->currentIndex() > 0 && ui->comboBox_waterTwo->currentIndex() > 0)
        ui->lineEdit_concn_target->setEnabled(true);
    // Raised after every branch, so the next mix or titration starts without asking whether to
    // repeat an unchanged run.
    changed_mixing = true;
    changed_titration = true;
    ui->lineEdit_volumeRatio->clear();
    // In a titration the percentages are results, not input, so the share filled in above is wiped
    // as well.
    if (is_titration) {
        ui->lineEdit_mixPercent_one->clear();
        ui->lineEdit_mixPercent_two->clear();
    }
}

// ------------------------------------------------------------------ titration target

void model_mixing::on_comboBox_elements_currentIndexChanged(int a)
{
    if (!batch)
        return;
    // Both the title, index 0, and an empty list, index -1, count as no choice. The blocker below
    // keeps the return to the title from running this slot again.
    if (ui->comboBox_waterOne->currentIndex() <= 0 || ui->comboBox_waterTwo->currentIndex() <= 0) {
        log(QStringLiteral("# waters have not been selected"));
        const QSignalBlocker block(ui->comboBox_elements);
        ui->comboBox_elements->setCurrentIndex(0);
        return;
    }
    // The waters are looked up by the text shown, so with equal names the first one in the batch
    // is used.
    const one_water *one = batch_water(find_idxWater_Batch(ui->comboBox_waterOne->currentText()));
    const one_water *two = batch_water(find_idxWater_Batch(ui->comboBox_waterTwo->currentText()));
    double c1 = 0.0;
    double c2 = 0.0;
    // The title entry skips this block: both concentrations become 0 and the unit labels stay as
    // they are.
    if (a >= 1) {
        forget_titration_run();
        // In the unit of the solutes table, which the labels then name.
        const units_concn unit = idx_concnUnit == Molar ? Molar : molal;
        c1 = element_value(one, a - 1, unit);
        c2 = element_value(two, a - 1, unit);
        ui->lineEdit_concn_target->clear();
        // The labels must change with the numbers: waterTitration_element_prep reads the first
        // label to learn what unit the concentration fields are in.
        const QString text = ui->comboBox_concnUnits->currentText();
        for (QLabel *l : {ui->label_concnUnit_one, ui->label_concnUnit_two, ui->label_concnUnit_target})
            l->setText(text);
    }
    ui->lineEdit_concn_one->setText(number(c1));
    ui->lineEdit_concn_two->setText(number(c2));
    // The ratio and the percentages belonged to the element chosen before.
    ui->lineEdit_volumeRatio->clear();
    ui->lineEdit_mixPercent_one->clear();
    ui->lineEdit_mixPercent_two->clear();
}

void model_mixing::on_comboBoxMix_concnUnits_currentIndexChanged(int)
{
    const QString text = ui->comboBoxMix_concnUnits->currentText();
    // Stored ahead of the early return, so the unit reaches attach_mixdata even if it was picked
    // before an element.
    idx_concnUnitMix = glb.unitConcn_toEnum(text);
    const int element = ui->comboBox_elements->currentIndex() - 1;
    if (!batch || element < 0)
        return;
    const bool known = text == glb.unitConcn_toString(molal) || text == glb.unitConcn_toString(Molar) ||
                       text == glb.unitConcn_toString(ppm);
    // Value for one water list: 0 for an unchosen water, and 0 with a message for an unknown unit.
    // The message is therefore logged once for each chosen water.
    const auto value = [&](const QComboBox *combo) {
        if (combo->currentIndex() <= 0)
            return 0.0;
        if (!known) {
            log("## titration, unknown element concentration unit [ " + text + " ]");
            return 0.0;
        }
        return element_value(batch_water(combo->currentIndex() - 1), element, units_concn(idx_concnUnitMix));
    };
    ui->lineEdit_concn_one->setText(number(value(ui->comboBox_waterOne)));
    ui->lineEdit_concn_two->setText(number(value(ui->comboBox_waterTwo)));
    for (QLabel *l : {ui->label_concnUnit_one, ui->label_concnUnit_two, ui->label_concnUnit_target})
        l->setText(text);
}

void model_mixing::on_checkBox_H_clicked(bool checked)
{
    if (!batch)
        return;
    if (ui->comboBox_waterOne->currentIndex() <= 0 || ui->comboBox_waterTwo->currentIndex() <= 0) {
        log(QStringLiteral("# waters have not been selected"));
        // The slot listens to clicked, which setChecked does not emit, so undoing the tick does
        // not come back here.
        ui->checkBox_H->setChecked(false);
        return;
    }
    const one_water *one = batch_water(find_idxWater_Batch(ui->comboBox_waterOne->currentText()));
    const one_water *two = batch_water(find_idxWater_Batch(ui->comboBox_waterTwo->currentText()));
    const QList<QLabel *> units{ui->label_concnUnit_one, ui->label_concnUnit_two, ui->label_concnUnit_target};
    // Going from pH to an element, or back, changes the quantity titrated, so the earlier model is
    // dropped before the fields are refilled.
    forget_titration_run();
    ui->lineEdit_mixPercent_one->clear();
    ui->lineEdit_mixPercent_two->clear();
    double c1 = 0.0;
    double c2 = 0.0;
    if (checked) {
        // The element and its unit have no part in a pH titration; the boxes are locked until the
        // tick is removed.
        ui->comboBoxMix_concnUnits->setEnabled(false);
        ui->comboBox_elements->setEnabled(false);
        c1 = one ? one->pHspcn : 0.0;
        c2 = two ? two->pHspcn : 0.0;
        ui->label_concn_one->setText(QStringLiteral("pH"));
        ui->label_concn_two->setText(QStringLiteral("pH"));
        ui->label_concn_target->setText(QStringLiteral("Target\npH"));
        // pH carries no unit, so the three unit labels go blank.
        for (QLabel *l : units)
            l->clear();
    } else {
        ui->comboBoxMix_concnUnits->setEnabled(true);
        ui->comboBox_elements->setEnabled(true);
        if (const int element = ui->comboBox_elements->currentIndex() - 1; element >= 0) {
            c1 = element_value(one, element, molal);
            c2 = element_value(two, element, molal);
            // If this changes the index, on_comboBoxMix_concnUnits_currentIndexChanged runs at
            // once and fills the concentration fields; the lines after the branch then write them
            // again from c1 and c2.
            ui->comboBoxMix_concnUnits->setCurrentIndex(0);
        }
        ui->label_concn_one->setText(QStringLiteral("concn"));
        ui->label_concn_two->setText(QStringLiteral("concn"));
        ui->label_concn_target->setText(QStringLiteral("Target\nConcn"));
        for (QLabel *l : units)
            l->setText(ui->comboBoxMix_concnUnits->currentText());
    }
    // A target typed as a pH has no meaning as a concentration, nor the reverse.
    ui->lineEdit_concn_target->clear();
    ui->lineEdit_concn_one->setText(number(c1));
    ui->lineEdit_concn_two->setText(number(c2));
    changed_titration = true;
    ui->lineEdit_volumeRatio->clear();
}

void model_mixing::forget_titration_run()
{
    // The last run titrated on another quantity: its model column and its result are not
    // this titration's.
    clear_solutes_columnWater(3);
    ui->pushButton_viewTitrationModel->setEnabled(false);
    ui->pushButton_saveWater_titration->setEnabled(false);
    // Only the pointer is let go: new_model_water handed the water itself to models. The mixing
    // and titration runs share this pointer, and the table code takes null to mean there is no
    // model column to fill.
    water_model = nullptr;
}

// ------------------------------------------------------------------ typed numbers

void model_mixing::on_lineEdit_mixPercent_one_textEdited(const QString &)
{
    // The active colour marks text that is typed but not yet taken; the editingFinished slot takes
    // the value and restores the normal colour. textEdited fires for the user's typing only, so
    // setText elsewhere does not colour the field.
    ui->lineEdit_mixPercent_one->setStyleSheet("background: " + style.field_colorActive() + ";");
}

void model_mixing::on_lineEdit_mixPercent_two_textEdited(const QString &)
{
    ui->lineEdit_mixPercent_two->setStyleSheet("background: " + style.field_colorActive() + ";");
}

void model_mixing::on_lineEdit_TC_target_textEdited(const QString &)
{
    ui->lineEdit_TC_target->setStyleSheet("background: " + style.field_colorActive() + ";");
}

void model_mixing::on_lineEdit_concn_target_textEdited(const QString &)
{
    ui->lineEdit_concn_target->setStyleSheet("background: " + style.field_colorActive() + ";");
}

// Takes a typed share and keeps the pair adding up to 100. Typing 30 for water one stores 30 and
// 70 and rewrites the other field; typing 130 puts back the last accepted share. Both 0 and 100
// are allowed, and text that is not a number reads as 0.
void model_mixing::percent_typed(bool first)
{
    QLineEdit *mine = first ? ui->lineEdit_mixPercent_one : ui->lineEdit_mixPercent_two;
    QLineEdit *theirs = first ? ui->lineEdit_mixPercent_two : ui->lineEdit_mixPercent_one;
    mine->setStyleSheet("background: " + style.field_colorNormal() + ";");
    const double x = mine->text().toDouble();
    if (x >= 0.0 && x <= 100.0) {
        (first ? percent_one : percent_two) = x;
        (first ? percent_two : percent_one) = 100.0 - x;
        theirs->setText(mixing_model::percent_complement(x));
        // The pair to return to when a later entry is out of range.
        percent_one_last = percent_one;
        percent_two_last = percent_two;
    } else {
        mine->setText(number(first ? percent_one_last : percent_two_last));
    }
    changed_mixing = true;
}

void model_mixing::on_lineEdit_mixPercent_one_editingFinished() { percent_typed(true); }

void model_mixing::on_lineEdit_mixPercent_two_editingFinished() { percent_typed(false); }

void model_mixing::on_lineEdit_TC_target_editingFinished()
{
    ui->lineEdit_TC_target->setStyleSheet("background: " + style.field_colorNormal() + ";");
    const one_ctrlset defaults;
    // Without a batch, or with a batch that has no control set, the limits come from a default
    // one. It is a local object, so the pointer must not be kept beyond this call.
    const one_ctrlset *cs = batch && batch->sdata->ctrlset ? batch->sdata->ctrlset : &defaults;
    const double h = ui->lineEdit_TC_target->text().toDouble();
    const double low = cs->tlimitlow;
    const double high = cs->tlimithigh;
    // The lower limit itself is refused and the upper one accepted. A refused entry is replaced by
    // the last valid target.
    if (low < h && h <= high) {
        TC_target = h;
    } else {
        log("# TC " + number(h) + " out of range (between " + number(low) + " and " + number(high) + ").");
        ui->lineEdit_TC_target->setText(number(TC_target));
    }
    changed_mixing = true;
    changed_titration = true;
    ui->lineEdit_volumeRatio->clear();
}

void model_mixing::on_lineEdit_concn_target_editingFinished()
{
    ui->lineEdit_concn_target->setStyleSheet("background: " + style.field_colorNormal() + ";");
    if (batch && ui->comboBox_waterOne->currentIndex() > 0 && ui->comboBox_waterTwo->currentIndex() > 0) {
        const double b = ui->lineEdit_concn_target->text().toDouble();
        concn_target = b;
        // Only a positive target is compared with the waters. The member is zeroed first, so a
        // refused target leaves 0 and not the number typed.
        if (b > 0.0) {
            concn_target = 0.0;
            const double c1 = ui->lineEdit_concn_one->text().toDouble();
            const double c2 = ui->lineEdit_concn_two->text().toDouble();
            const one_ctrlset defaults;
            const one_ctrlset *cs = batch->sdata->ctrlset ? batch->sdata->ctrlset : &defaults;
            // With waters at 0.001 and 0.010 and solver limits lying outside them, low is 0.001
            // and high 0.010. A target of 0.004 passes, while 0.010 is refused because both
            // comparisons are strict.
            const double low = std::min({c1, c2, cs->csolvcmax});
            const double high = std::max({c1, c2, cs->csolvcmin});
            if (low < b && b < high) {
                concn_target = b;
            } else {
                log("# elemental composition must be between " + number(low) + " and " + number(high));
                ui->lineEdit_concn_target->clear();
            }
        }
    }
    changed_titration = true;
    ui->lineEdit_volumeRatio->clear();
}

// ------------------------------------------------------------------ frame buttons

void model_mixing::on_pushButton_close_clicked()
{
    // The settings are written before the window closes.
    settings_write();
    close();
}

void model_mixing::on_comboBox_path_activated(int) {}

void model_mixing::on_pushButton_saveConfig_clicked() {}

void model_mixing::on_pushButton_saveAsConfig_clicked() {}
