// The solution properties of the current water: temperature, density and imposed Eh,
// charge balance, alkalinity, the activity models, and the water's O2(aq) bookkeeping.

#include "setup.h"

#include "foundation/conversion.h"
#include "fit_text.h"
#include "foundation/sbatch.h"
#include "results/result_completion.h"
#include "ui_setup.h"
#include "foundation/ui/field_notes.h"

#include <QAbstractItemView>
#include <QDebug>
#include <QStandardItemModel>

namespace {

// Six significant digits, with an exponent for very small or large values: 0.0000123456789 is
// shown as 1.23457e-05.
QString num(double v) { return QString::number(v, 'g', 6); }

const QString tip_temperature = QStringLiteral("Temperature set for simulation");
const QString tip_density = QStringLiteral("Water bulk mass density");

// Milligrams per milli-equivalent of alkalinity, and the mole/mmole factors.
const double mg_per_meq = 61.03;

// The closed combo shows its longest model whole: it widens to the group's right edge,
// where it stands, and what still does not fit is drawn in a smaller font.
void fit_in_activity_group(QComboBox *box)
{
    // The width from the combo's left edge to the right edge of its parent, less a margin of 6
    // pixels.
    const int room = box->parentWidget()->width() - box->x() - 6;
    fit_text::widen_combo(box, room);
    const int needed = fit_text::combo_width(box);
    if (needed <= box->width())
        return;
    // The style sheet sets the combos' font, so the smaller size goes there too.
    const QFont base = box->font();
    // Longest is judged by the number of characters, not by drawn width; that text then stands for
    // the whole list.
    QString longest;
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).size() > longest.size())
            longest = box->itemText(i);
    // What the combo needs besides the text, kept constant while the font shrinks. If 300 pixels
    // are needed and the text takes 270, the frame is 30, and a box 260 wide takes a font that
    // draws the text in 230 or less.
    const int frame = needed - QFontMetrics(base).horizontalAdvance(longest);
    QFont font = base;
    // pixelSize is -1 for a font that was set in points; QFontInfo then gives the size in pixels.
    const int px = base.pixelSize() > 0 ? base.pixelSize() : QFontInfo(base).pixelSize();
    // Sizes are tried downwards and the first that fits is used, so the text stays as large as
    // possible. If even 10 pixels are too wide, the style is left alone.
    for (int size = px - 1; size >= 10; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(longest) + frame <= box->width()) {
            box->setStyleSheet(QStringLiteral("font-size: %1px;").arg(size));
            return;
        }
    }
}

void disable_item(QComboBox *box, int index)
{
    if (auto *model = qobject_cast<QStandardItemModel *>(box->model()))
        if (QStandardItem *item = model->item(index))
            item->setEnabled(false);
}

} // namespace

// Explains a refusal; the caller has to keep or restore the stored value itself. The reason goes
// in front of the field's normal tip, which the temperature and density slots set again once a
// value is accepted.
void setup::refuse_at_field(QLineEdit *field, const QString &tip, const QString &reason)
{
    // The message pane may lie below the fold: the field says why it shows the old value,
    // at once and on hovering until a value is accepted.
    field->setToolTip(reason + "\n\n" + tip);
    field_notes::show_now(field, reason);
}

void setup::offer_field(QWidget *field, bool enabled, const QString &note)
{
    field->setEnabled(enabled);
    field_notes::set(field, note);
    // A colour of the field's own would hide the style sheet's disabled look.
    if (!enabled && qobject_cast<QLineEdit *>(field))
        field->setStyleSheet(QString());
}

void setup::offer_alkalinity_fields(bool checked)
{
    const QString why = checked ? QString() : tr("Tick Alkalinity to use it");
    for (QWidget *w : std::initializer_list<QWidget *>{ui->lineEdit_alkalinity, ui->comboBox_alkalinityUnit,
                                                       ui->radioButton_alkalinityPH, ui->radioButton_alkalinityCarb})
        offer_field(w, checked, why);
}

void setup::offer_chargeBalance_list(bool checked)
{
    offer_field(ui->comboBox_chargeBalance, checked, checked ? QString() : tr("Tick Charge Balance to choose the species"));
}

void setup::offer_Eh_field(const one_water *water)
{
    const sim_data *sd = batch ? batch->sdata : nullptr;
    // Without a batch or a control set the field is treated as with redox off: it is disabled and
    // the note says how to enable it.
    if (!sd || !sd->ctrlset || !sd->ctrlset->redox) {
        offer_field(ui->lineEdit_solutionEh, false,
                    tr("Used only with redox reactions on: tick Redox on the\n"
                       "project page and load the database again"));
        return;
    }
    // From here the field stays enabled in each case and just the note differs, so an Eh can be
    // entered even while no condition of the water uses it.
    const eh_origin from = result_Eh_origin(batch, water);
    QString use;
    if (from.kind == eh_origin::imposed)
        use = tr("This water's Eh is this value: a redox pair of it\nis held at the Nernst equation");
    else if (from.kind == eh_origin::none)
        use = tr("No condition of this water uses it: the water\nhas no redox condition");
    else
        use = tr("No condition of this water uses it: its Eh\ncomes from the ") + from.text;
    offer_field(ui->lineEdit_solutionEh, true, use);
}

void setup::reset_run_status()
{
    // The water's result no longer answers its conditions.
    run_outcomes.remove(current_water());
    if (!status_reset)
        statusDriver_reset();
}

// ------------------------------------------------------------------ typing colours

void setup::on_lineEdit_temperature_textEdited(const QString &)
{
    // textEdited is sent for typing and not for setText, so filling the field from the stored
    // water does not colour it. The editingFinished slot brings the normal colour back.
    ui->lineEdit_temperature->setStyleSheet("background: " + fmt.field_colorActive() + ";");
}

void setup::on_lineEdit_waterMassDensity_textEdited(const QString &)
{
    ui->lineEdit_waterMassDensity->setStyleSheet("background: " + fmt.field_colorActive() + ";");
}

void setup::on_lineEdit_solutionEh_textEdited(const QString &)
{
    ui->lineEdit_solutionEh->setStyleSheet("background: " + fmt.field_colorActive() + ";");
}

void setup::on_lineEdit_alkalinity_textEdited(const QString &)
{
    ui->lineEdit_alkalinity->setStyleSheet(QStringLiteral("background: #e6f7ff;"));
}

// ------------------------------------------------------------------ temperature, density, Eh

void setup::on_lineEdit_temperature_editingFinished()
{
    QLineEdit *field = ui->lineEdit_temperature;
    // The colour goes back before the water is looked up, so the field does not stay in its typing
    // colour when the slot returns early.
    field->setStyleSheet("background: " + fmt.field_colorNormal() + ";");
    one_water *water = current_water_for(QStringLiteral("the temperature"));
    if (!water)
        return;
    const double v = field->text().toDouble();
    // Both limits are excluded: 299.9 is stored, 300 is refused. Text that is not a number reads
    // as 0 and is refused as well.
    if (v > 0.0 && v < 300.0) {
        field->setToolTip(tip_temperature);
        water->TC = v;
        reset_run_status();
        return;
    }
    const QString reason = "simulation temperature: value [ " + num(v) + " ] entered is incorrect.";
    message_append(reason);
    // The stored temperature is shown again, so field and water agree after a refusal. setText
    // does not send editingFinished, so this does not run the slot a second time.
    field->setText(num(water->TC));
    refuse_at_field(field, tip_temperature, reason + "\n(above 0 and below 300 Deg. C)");
}

void setup::on_lineEdit_waterMassDensity_editingFinished()
{
    QLineEdit *field = ui->lineEdit_waterMassDensity;
    field->setStyleSheet("background: " + fmt.field_colorNormal() + ";");
    one_water *water = current_water_for(QStringLiteral("the density"));
    if (!water)
        return;
    const double v = field->text().toDouble();
    // Negated comparisons also refuse NaN, for which a plain v <= 0 or v >= 55 would be false.
    if (!(v > 0.0) || !(v < 55.0)) {
        const QString reason = "water mass density: value [ " + num(v) + " ] entered is incorrect.";
        message_append(reason);
        field->setText(num(water->densitymass));
        refuse_at_field(field, tip_density, reason + "\n(above 0 and below 55 g/cc)");
        return;
    }
    field->setToolTip(tip_density);
    // The density is stored before the conversions below, because they are handed the water and
    // not the new value.
    water->densitymass = v;

    // The molal values are what the engine takes: they stay, whatever unit is shown, and
    // Molar and ppm follow them by the same conversion a change of unit uses, so that a
    // later change of unit gives the molal values back.
    const sim_data *sd = batch->sdata;
    // H2O and O hold a fixed 1.0 and hydrogen has its own fields, so these three stay out of the
    // conversion.
    QList<QString> names;
    for (const one_elementComp *c : std::as_const(water->composition))
        if (c->element != sd->nameH2O && c->element != sd->nameO && c->element != sd->nameH)
            names.append(c->element);
    convert_composition(water, names, units_concn::molal);

    // A water that has been solved also holds concentrations in its result, and these follow the
    // new density. For the dissolved gases the step is density times molal: at 1.02, a cmolal of
    // 0.001 becomes a cMolar of 0.00102.
    if (one_water_result *r = water->results) {
        conversion().cvt_concn_waterResult(water, batch);
        for (one_waterResult_solute *g : std::as_const(r->soln_gas))
            g->cMolar = v * g->cmolal;
    }

    update_stackedWidget_Waters(water);
    reset_run_status();
}

void setup::on_lineEdit_solutionEh_editingFinished()
{
    QLineEdit *field = ui->lineEdit_solutionEh;
    field->setStyleSheet("background: " + fmt.field_colorNormal() + ";");
    one_water *water = current_water();
    if (!water)
        return;
    // Zero and negative potentials are valid, so no range is tested. Text that is not a number
    // becomes 0, and the field then shows that 0.
    const double v = field->text().toDouble();
    // Leaving the field unchanged is no edit; a new Eh makes the result (its input Eh) stale.
    const bool changed = v != water->Ehimposed;
    water->Ehimposed = v;
    field->setText(num(v));
    if (changed) {
        reset_run_status();
        modified = true;
    }
}

// ------------------------------------------------------------------ charge balance

void setup::on_checkBox_chargeBalance_clicked(bool checked)
{
    one_water *water = current_water_for(QStringLiteral("charge balance"));
    if (!water)
        return;
    water->chargebalance = checked;
    offer_chargeBalance_list(checked);
    // A count of 1 is just the title, so the list is built when first needed and an existing list
    // is kept.
    if (checked && ui->comboBox_chargeBalance->count() <= 1)
        comboBox_chargeBalance_basesList();
    reset_run_status();
}

void setup::on_comboBox_chargeBalance_currentIndexChanged(int index)
{
    // Index 0 is the title and -1 an emptied list; neither is a choice of species.
    if (index <= 0)
        return;
    one_water *water = current_water();
    if (!water)
        return;
    water->chargebalanceSolute = ui->comboBox_chargeBalance->currentText();
    // The species chosen is an element's basis, and this look-up leads back to that element. Its
    // symbol is stored beside the species and marks the row in the table.
    const int e = batch->find_idxBatch_elementBasis(water->chargebalanceSolute);
    if (e == tovu_not_found)
        return;
    water->chargebalanceElement = batch->sdata->elements.at(e)->symbol;
    mark_chargeBalance_element(water->chargebalanceElement);
    reset_run_status();
}

void setup::mark_chargeBalance_element(const QString &symbol)
{
    QTableWidget *t = ui->tableWidgetWaters_elements;
    // Changing an item's colour also reports an item change, so the signals are blocked to keep it
    // from being taken for a typed concentration.
    const QSignalBlocker block(t);
    int last = -1;
    for (int r = 0; r < t->rowCount(); ++r) {
        auto *box = qobject_cast<QComboBox *>(t->cellWidget(r, 0));
        if (!box)
            continue;
        // Each row goes back to black first, so the mark of an earlier choice disappears. The red
        // is set after the loop, on the last row whose element matches.
        if (QTableWidgetItem *item = t->item(r, col_water_a))
            item->setForeground(QBrush(Qt::black));
        if (box->itemText(0) == symbol)
            last = r;
    }
    if (last >= 0)
        if (QTableWidgetItem *item = t->item(last, col_water_a))
            item->setForeground(QBrush(Qt::red));
}

// ------------------------------------------------------------------ alkalinity

void setup::on_checkBox_alkalinity_clicked(bool checked)
{
    one_water *water = current_water_for(QStringLiteral("alkalinity"));
    if (!water)
        return;
    water->alkSet = checked;
    offer_alkalinity_fields(checked);
    reset_run_status();
    modified = true;
}

void setup::alkalinity_element_chosen(const QString &element)
{
    one_water *water = current_water();
    if (!water)
        return;
    // Compared before the new element is stored, so clicking the button that is already chosen
    // keeps the result.
    if (water->alkElem != element)
        reset_run_status();
    water->alkElem = element;
    modified = true;
}

void setup::on_radioButton_alkalinityPH_clicked(bool) { alkalinity_element_chosen(batch->sdata->nameH); }

void setup::on_radioButton_alkalinityCarb_clicked(bool) { alkalinity_element_chosen(batch->sdata->nameC); }

void setup::on_lineEdit_alkalinity_editingFinished()
{
    const double v = ui->lineEdit_alkalinity->text().toDouble();
    ui->lineEdit_alkalinity->setStyleSheet(QStringLiteral("background: #f6f6f6;"));
    one_water *water = current_water();
    if (!water)
        return;
    // A refused value changes nothing in the water. The field's normal tip is read from its
    // form_tip property, because the tip now showing may be that of an earlier refusal.
    if (!(v > 0.0)) {
        qDebug() << "SP: #####  alkalinity must be a positive real number";
        refuse_at_field(ui->lineEdit_alkalinity, ui->lineEdit_alkalinity->property("form_tip").toString(),
                        tr("alkalinity must be a positive number: the stored value is kept"));
        return;
    }
    // Called without a note to take away the one left by an earlier refusal.
    offer_field(ui->lineEdit_alkalinity, true);
    const double before = water->alkmeq;
    // The three amounts are kept in step, whichever unit was typed. Here alkmeq is in mole/kg,
    // alkmmeq in mmole/kg and alkmgeq in mg/kg: typing 2 mmole/kg stores 0.002, 2 and 122.06.
    // Typing 122.06 mg/kg gives the same three.
    switch (water->alkUnit) {
    case 1: // mmole/kg
        water->alkmmeq = v;
        water->alkmeq = 0.001 * v;
        water->alkmgeq = mg_per_meq * v;
        break;
    case 0: // mole/kg
        water->alkmmeq = 1000.0 * v;
        water->alkmeq = v;
        water->alkmgeq = mg_per_meq * 1000.0 * v;
        break;
    case 2: // mg/kg
        water->alkmmeq = v / mg_per_meq;
        water->alkmeq = (0.001 * v) / mg_per_meq;
        water->alkmgeq = v;
        break;
    default:
        qDebug() << "SP: #####  alkalinity unit unknown";
        break;
    }
    // The mole/kg amount decides whether the result is stale, since it is kept for each unit.
    if (water->alkmeq != before)
        reset_run_status();
    modified = true;
}

void setup::on_comboBox_alkalinityUnit_currentIndexChanged(int index)
{
    // Item 0 of the unit list stores no unit, and -1 is sent when the list is emptied.
    if (index <= 0 || !batch)
        return;
    one_water *water = current_water();
    if (!water)
        return;
    double shown = 0.0;
    // The position in the list is not the unit code: items 1, 2 and 3 stand for codes 1, 0 and 2.
    // The amounts are not converted here, since the three are already stored; the field just shows
    // another one.
    switch (index) {
    case 1:
        water->alkUnit = 1;
        shown = water->alkmmeq;
        break;
    case 2:
        water->alkUnit = 0;
        shown = water->alkmeq;
        break;
    case 3:
        water->alkUnit = 2;
        shown = water->alkmgeq;
        break;
    default:
        return;
    }
    ui->lineEdit_alkalinity->setText(num(shown));
    modified = true;
}

// ------------------------------------------------------------------ activity models

void setup::accumulate_list_acSolutes()
{
    // Filling the list is no edit of the project.
    const bool wasModified = modified;
    one_water *water = current_water();
    const activity_type remembered = water ? water->activitymethod : ac_ideal;
    QComboBox *box = ui->comboBox_acSolutes;
    // Emptying and refilling the list would otherwise run the index slot, which writes to the
    // water and marks the project as modified.
    const QSignalBlocker quiet(box);
    box->clear();
    // The texts must stand in the order of activity_type, because the enum value is used as the
    // item's index here and when an item is chosen.
    box->addItems({QStringLiteral("ideal solution"), QStringLiteral("Debye-Huckel (I << 0.1 m)"),
                   QStringLiteral("Extended Debye-Huckel (I < 0.1 m)"), QStringLiteral("Davies (Debye-Huckel; I < 0.5 m)"),
                   QStringLiteral("EQ36 B-dot (Extended Debye-Huckel; I < 1.0+)")});
    fit_in_activity_group(box);
    box->view()->setMinimumWidth(box->minimumSizeHint().width() + 10);
    // The extended model is greyed for any database, the B-dot model unless the database is of
    // type eq36_96_cmp. Greying stops a new choice but not setCurrentIndex below, so a water that
    // already uses such a model still shows it.
    disable_item(box, ac_dh_ext);
    if (!batch || batch->sdata->dbtype != eq36_96_cmp)
        disable_item(box, ac_dh_bdot);
    if (water)
        water->activitymethod = remembered;
    box->setCurrentIndex(remembered);
    modified = wasModified;
}

void setup::accumulate_list_acWater()
{
    // Filling the list is no edit of the project.
    const bool wasModified = modified;
    one_water *water = current_water();
    const activityWater_type remembered = water ? water->activitywater : acw_ideal;
    QComboBox *box = ui->comboBox_acWater;
    const QSignalBlocker quiet(box);
    box->clear();
    // The order follows activityWater_type, as the stored value is used directly as the item's
    // index.
    box->addItems({QStringLiteral("ideal solution"), QStringLiteral("mole fraction of water"),
                   QStringLiteral("EQ36 B-dot (Extended Debye-Huckel")});
    fit_in_activity_group(box);
    box->view()->setMinimumWidth(box->minimumSizeHint().width() + 10);
    if (water)
        water->activitywater = remembered;
    box->setCurrentIndex(remembered);
    modified = wasModified;
}

// Another activity model makes the result stale; showing a water's own model does not.
void setup::on_comboBox_acSolutes_currentIndexChanged(int index)
{
    if (one_water *water = current_water()) {
        const activity_type chosen = enum_at(index, ac_dh_bdot, water->activitymethod);
        // Compared before the new model is stored, since afterwards the two would be equal and the
        // result would be kept for the wrong model.
        if (chosen != water->activitymethod)
            reset_run_status();
        water->activitymethod = chosen;
    }
    modified = true;
}

void setup::on_comboBox_acWater_currentIndexChanged(int index)
{
    if (one_water *water = current_water()) {
        const activityWater_type chosen = enum_at(index, acw_dh_bdot, water->activitywater);
        if (chosen != water->activitywater)
            reset_run_status();
        water->activitywater = chosen;
    }
    modified = true;
}

// ------------------------------------------------------------------ O2(aq)

void setup::cleanup_batch_solute_O2aq()
{
    one_water *water = current_water();
    if (!water)
        return;
    sim_data *sd = batch->sdata;
    const int i = batch->find_idxBatch_solute(sd->nameO2aq);
    // A database without O2(aq) among its solutes cannot support redox for this water, so the flag
    // is cleared and there is nothing further to look for.
    if (i == tovu_not_found) {
        water->redox = false;
        modified = true;
        return;
    }
    water->redox = true;
    // Tells whether a list has a reaction that contains O2(aq). With inUseOnly, reactions not in
    // use are passed over; those without a composition are skipped in either case.
    const auto uses = [&](const QList<one_rxn *> &rxns, bool inUseOnly) {
        for (const one_rxn *r : rxns) {
            if ((inUseOnly && !r->inuse) || !r->composition)
                continue;
            if (r->composition->solute.contains(sd->nameO2aq))
                return true;
        }
        return false;
    };
    // Solid and gas reactions count even when they are not in use, aqueous ones only when they
    // are. A single hit keeps O2(aq) in use and the redox flag on.
    if (uses(sd->rxnsSolid, false) || uses(sd->rxnsAq, true) || uses(sd->rxnsGas, false))
        return;
    // No reaction needs O2(aq): the solute stays in the list, so indices do not shift, and is just
    // marked as not in use.
    sd->solutes.at(i)->inuse = false;
    water->redox = false;
    modified = true;
}
