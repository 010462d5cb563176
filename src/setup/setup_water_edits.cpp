// Edits of the current water's composition: the choice of water and of concentration
// unit, typed concentrations, the hydrogen type and carrier solutes, saturation factors
// and solutes ratios, and the values the tables show.

#include "setup.h"

#include "foundation/conversion.h"
#include "foundation/sbatch.h"
#include "ui_setup.h"

#include <QComboBox>
#include <QDebug>
#include <QSignalBlocker>
#include <QTableWidget>

#include <memory>

namespace {

// The unit of a unit-combo text; -1 for any other text.
int unit_of(const QString &text)
{
    // The match is exact and case-sensitive, so "molar" gives -1. Callers test for that before
    // they cast the result to units_concn.
    if (text == QLatin1String("molal"))
        return units_concn::molal;
    if (text == QLatin1String("Molar"))
        return units_concn::Molar;
    if (text == QLatin1String("ppm"))
        return units_concn::ppm;
    return -1;
}

// A positive number typed in a swap table goes to the water's conditions of that row's
// element that name that row's partner (column 1) in partner; true when a value changed.
bool store_swap_value(const QTableWidget *t, one_water *water, const QTableWidgetItem *item,
                      QString one_elementComp::*partner, double one_elementComp::*value)
{
    if (!item || !water || t->rowCount() == 0)
        return false;
    const double x = item->text().toDouble();
    if (!(x > 0.0))
        return false;
    // A row may lack an item in either column; it then reads as an empty name instead of a null
    // pointer being followed.
    const QString element = t->item(item->row(), 0) ? t->item(item->row(), 0)->text() : QString();
    const QString name = t->item(item->row(), 1) ? t->item(item->row(), 1)->text() : QString();
    bool changed = false;
    // Element and partner must both match, and the value must differ. With a stored 1, a cell
    // rewritten as 1 returns false and leaves the run status alone, while 0.5 is stored and
    // returns true.
    for (one_elementComp *c : std::as_const(water->composition))
        if (c->element == element && c->*partner == name && c->*value != x) {
            c->*value = x;
            changed = true;
        }
    return changed;
}

} // namespace

// ------------------------------------------------------------------ conversions

QList<QString> setup::water_table_elements()
{
    // The element's name is read from item 0 of the combo in column 0, not from the combo's
    // current text, which may be a carrier solute. O and H2O are left out because their entries
    // hold a fixed 1.0 rather than a concentration.
    const sim_data *sd = batch->sdata;
    QList<QString> names;
    QTableWidget *t = ui->tableWidgetWaters_elements;
    for (int r = 0; r < t->rowCount(); ++r) {
        auto *box = qobject_cast<QComboBox *>(t->cellWidget(r, 0));
        if (!box || box->count() == 0)
            continue;
        const QString e = box->itemText(0);
        if (e != sd->nameO && e != sd->nameH2O)
            names.append(e);
    }
    return names;
}

// Takes the values held in the unit from as the truth and overwrites the other two units of the
// named entries. The entries are converted together, so one changed value can move the derived
// values of the others. The run status is left to the caller.
void setup::convert_composition(one_water *water, const QList<QString> &elements, units_concn from)
{
    const sim_data *sd = batch->sdata;
    // Only entries with a known molecular weight take part: a guessed weight would give
    // wrong values for every entry, since the sums couple them.
    QList<QString> usable;
    for (const QString &name : elements) {
        const one_elementComp *comp = nullptr;
        // The first entry of that name is the one checked; a name the water has no entry for is
        // passed over without a message.
        for (const one_elementComp *c : std::as_const(water->composition))
            if (c->element == name) {
                comp = c;
                break;
            }
        if (!comp)
            continue;
        double w = 0.0;
        // The weight belongs to whatever carries the element. An entry for C with the solute HCO3-
        // is looked up among the solutes, while one whose solute is still C takes the element's
        // weight.
        const bool bySolute = comp->solute != comp->element;
        const int i = bySolute ? batch->find_idxBatch_solute(comp->solute) : batch->find_idxBatch_element(comp->element);
        if (i != tovu_not_found)
            w = bySolute ? sd->solutes.at(i)->molwt : sd->elements.at(i)->molwt;
        // A failed look-up leaves w at 0, so it ends here just like a stored weight of 0. The
        // entry keeps its three values and the remaining names are still converted.
        if (!(w > 0.0)) {
            message_append("## unit conversion: no molecular weight for " + (bySolute ? comp->solute : comp->element)
                           + "; its concentrations are not converted");
            continue;
        }
        usable.append(name);
    }
    if (usable.isEmpty())
        return;

    conversion conv;
    // The record belongs to this function, and the smart pointer frees it on each way out, the
    // early return for an unknown unit included.
    const std::unique_ptr<cvt_concn> rec(conv.cvt_prep_elementsComp(water, usable, batch));
    for (const QString &m : std::as_const(rec->messages))
        message_append("## " + m);
    // idxcomp holds positions in water->composition. The three lists are filled in its order, so
    // value j of each list belongs to entry idxcomp[j]; the write-back below relies on this.
    for (const int k : std::as_const(rec->idxcomp)) {
        const one_elementComp *c = water->composition.at(k);
        rec->molal.append(c->molal);
        rec->Molar.append(c->Molar);
        rec->ppm.append(c->ppm);
    }
    // What a and b hold depends on the source unit: from molal they are Molar and ppm, from Molar
    // they are molal and ppm, from ppm they are molal and Molar. The second switch must pair them
    // in the same way.
    QList<double> a, b;
    switch (from) {
    case units_concn::molal:
        a = conv.cvt_molal_to_Molar(rec.get());
        b = conv.cvt_molal_to_ppm(rec.get());
        break;
    case units_concn::Molar:
        a = conv.cvt_Molar_to_molal(rec.get());
        b = conv.cvt_Molar_to_ppm(rec.get());
        break;
    case units_concn::ppm:
        a = conv.cvt_ppm_to_molal(rec.get());
        b = conv.cvt_ppm_to_Molar(rec.get());
        break;
    default:
        qDebug() << "SWS: #### concentration unit " << int(from) << "unknown";
        return;
    }
    // The loop stops at the shortest of the three lists, so a conversion that gives back fewer
    // values leaves the remaining entries as they were instead of reading past the end.
    for (qsizetype j = 0; j < rec->idxcomp.size() && j < a.size() && j < b.size(); ++j) {
        one_elementComp *c = water->composition.at(rec->idxcomp.at(j));
        switch (from) {
        case units_concn::molal:
            c->Molar = a.at(j);
            c->ppm = b.at(j);
            break;
        case units_concn::Molar:
            c->molal = a.at(j);
            c->ppm = b.at(j);
            break;
        case units_concn::ppm:
            c->molal = a.at(j);
            c->Molar = b.at(j);
            break;
        }
    }
}

// ------------------------------------------------------------------ water and unit

void setup::on_comboBox_waters_currentIndexChanged(int index)
{
    // Qt reports index -1 when a combo is emptied, which is no choice of a water.
    if (!batch || index < 0)
        return;
    sim_data *sd = batch->sdata;
    const int i = batch->find_idxBatch_water(ui->comboBox_waters->itemText(index));
    if (i == tovu_not_found || i >= sd->waters.size())
        return;
    // The new index is stored before the unit combo is touched: setCurrentIndex runs the unit slot
    // at once if the unit changes, and that slot must already work on the new water.
    sd->iwater = i;
    one_water *water = sd->waters.at(i);
    // Back to molal; a unit shown until now converts the new water from that unit.
    ui->comboBox_elementUnits->setCurrentIndex(0);
    update_stackedWidget_Waters(water);
    populate_stackedWidget_Waters(water);
}

void setup::on_comboBox_elementUnits_currentIndexChanged(int index)
{
    if (!batch || index < 0)
        return;
    // unit_idx remembers the unit shown until now, which the slot needs because the combo already
    // reports the new one. A negative value means none was recorded, and the new index then stands
    // in for it.
    if (unit_idx < 0)
        unit_idx = index;
    one_water *water = current_water();
    // Without a water there is nothing to convert, but the unit is still recorded so that the next
    // change starts from what the combo shows.
    if (!water) {
        unit_idx = index;
        return;
    }
    const sim_data *sd = batch->sdata;
    const QList<QString> names = water_table_elements();
    // The combo's index doubles as the units_concn value, so the order of its items must follow
    // the enum. The range test keeps the cast within the enum; outside it the stored values are
    // shown unconverted.
    if (unit_idx >= units_concn::molal && unit_idx <= units_concn::ppm)
        convert_composition(water, names, units_concn(unit_idx));
    else
        qDebug() << "SWS: #### concentration unit " << unit_idx << "unknown";

    // Show the new unit. The values are converted already: the writes must not come
    // back as edits.
    QTableWidget *t = ui->tableWidgetWaters_elements;
    const QSignalBlocker block(t);
    for (int r = 0; r < t->rowCount(); ++r) {
        auto *box = qobject_cast<QComboBox *>(t->cellWidget(r, 0));
        if (!box || box->count() == 0)
            continue;
        const QString e = box->itemText(0);
        if (e == sd->nameO)
            continue;
        for (const one_elementComp *c : std::as_const(water->composition)) {
            if (c->element != e)
                continue;
            const double v = index == 0 ? c->molal : index == 1 ? c->Molar : c->ppm;
            if (QTableWidgetItem *item = t->item(r, col_water_a))
                item->setData(Qt::EditRole, v);
            break;
        }
    }
    // Recorded last: the conversion above still needed the old unit as its source. Going from
    // molal to ppm, unit_idx is 0 during the conversion and 2 from here on.
    unit_idx = index;
}

// ------------------------------------------------------------------ typed values

void setup::on_tableWidgetWaters_elements_itemChanged(QTableWidgetItem *item)
{
    if (!item || item->column() != col_water_a || !batch)
        return;
    QTableWidget *t = ui->tableWidgetWaters_elements;
    auto *box = qobject_cast<QComboBox *>(t->cellWidget(item->row(), 0));
    if (!box || box->count() == 0)
        return;
    one_water *water = current_water();
    if (!water)
        return;
    const sim_data *sd = batch->sdata;
    const QString element = box->itemText(0);
    // The look-up appends an entry when the water has none for this element, so a negative result
    // means an empty name or a water index out of range, not a missing element.
    const int idx = find_idxElement_waterComp(sd->iwater, element);
    if (idx < 0)
        return;
    one_elementComp *comp = water->composition.at(idx);

    // O and H2O carry 1.0 in the three units whatever is typed. They are settled here, before the
    // value is read, and the run status stays.
    if (element == sd->nameO || element == sd->nameH2O) {
        comp->molal = comp->Molar = comp->ppm = 1.0;
        return;
    }
    if (batch->find_idxBatch_element(element) == tovu_not_found)
        return;

    const double v = item->data(Qt::EditRole).toDouble();
    const int unit = unit_of(ui->comboBox_elementUnits->currentText());
    // Showing the stored value is no edit: converting again from it would move the others.
    const double stored = unit == units_concn::molal ? comp->molal : unit == units_concn::Molar ? comp->Molar : comp->ppm;
    if (unit >= 0 && v == stored)
        return;
    switch (unit) {
    case units_concn::molal:
        comp->molal = v;
        break;
    case units_concn::Molar:
        comp->Molar = v;
        break;
    case units_concn::ppm:
        comp->ppm = v;
        break;
    default:
        return;
    }
    // The typed unit is the source for the whole table, not just for this row. After an entry in
    // ppm, the ppm values of the listed elements stand and their molal and Molar values are worked
    // out again from them.
    convert_composition(water, water_table_elements(), units_concn(unit));
    reset_run_status();
}

void setup::on_tableWidgetWaters_element_H_itemChanged(QTableWidgetItem *item)
{
    if (!item || !batch)
        return;
    one_water *water = current_water();
    if (!water)
        return;
    // The O2 row below divides by the density, so a value of zero or less is replaced before any
    // cell is handled. This comes ahead of the column test and therefore applies to a change in
    // any column of this table.
    if (water->densitymass <= 0.0) {
        water->densitymass = 1.0;
        message_append(QStringLiteral("##  water mass density is not set."));
        message_append(QStringLiteral("    it is reset to 1.0."));
    }
    QTableWidget *h = ui->tableWidgetWaters_element_H;
    if (item->column() != col_water_a)
        return;
    const double v = item->data(Qt::EditRole).toDouble();
    const QString unit = ui->comboBox_elementUnits->currentText();
    // When both flags are false the unit is ppm or an unknown text, and the hydrogen and O2
    // amounts are refused in that case.
    const bool molal = unit == QLatin1String("molal");
    const bool molar = unit == QLatin1String("Molar");
    // A value that cannot be stored is refused where it was typed; the water and its run
    // status stay as they were.
    const auto too_small = [&v](const QString &what) {
        return what + ": value [ " + QString::number(v, 'g', 6) + " ] entered is incorrect.\n(above 0)";
    };

    if (item->row() == 0) {
        auto *type = qobject_cast<QComboBox *>(h->cellWidget(0, 0));
        if (!type)
            return;
        // Item 1 is pH and item 0 is [H+], in the order comboBox_Water_typeH adds them.
        const bool pH = type->currentIndex() == 1;
        // In ppm the cell keeps the molal value the page last showed.
        const double shown = pH ? water->pHcomp : molar ? water->HMolar : water->Hmolal;
        // Written as a negation so that NaN is refused too. Text that is not a number reads as 0
        // and ends here, and so does a typed pH of 0 or below.
        if (!(v > 0.0)) {
            refuse_at_cell(h, item, shown, too_small(pH ? QStringLiteral("pH") : QStringLiteral("[H+]")));
            return;
        }
        // pH does not depend on the concentration unit, so it is accepted while the page shows
        // ppm; [H+] is not.
        if (!pH && !molal && !molar) {
            refuse_at_cell(h, item, shown,
                           QStringLiteral("[H+] can be set as molal or Molar quantities only;\n"
                                          "choose molal or Molar, or give the hydrogen as pH."));
            return;
        }
        if (pH)
            water->pHcomp = v;
        else if (molal)
            water->Hmolal = v;
        else
            water->HMolar = v;
        accept_at_cell(item);
        reset_run_status();
    } else if (item->row() == 1 && water->redoxO2g) {
        one_elementComp *o2 = water->redoxO2g;
        if (!(v > 0.0)) {
            refuse_at_cell(h, item, o2->molal, too_small(batch->sdata->nameO2aq));
            return;
        }
        if (!molal && !molar) {
            // The stored amount stays and the cell shows it again.
            refuse_at_cell(h, item, o2->molal, QStringLiteral("O2g can be set as molal or Molar quantities only."));
            return;
        }
        // Molar is density times molal. With a density of 1.02, a typed molal 0.5 stores 0.51
        // Molar, and a typed 0.51 Molar gives 0.5 molal back. The reset at the top of the slot
        // keeps rho above 0.
        const double rho = water->densitymass;
        if (molal) {
            o2->molal = v;
            o2->Molar = rho * v;
        } else {
            o2->Molar = v;
            o2->molal = v / rho;
        }
        accept_at_cell(item);
        reset_run_status();
    }
}

// Puts the stored value back into the cell and gives the reason in the message pane, in the cell's
// tip and in the line beside the tables. The signals are blocked because both setData and
// setToolTip report an item change, which would run the edit slot again on the restored value.
void setup::refuse_at_cell(QTableWidget *table, QTableWidgetItem *item, double shown, const QString &reason)
{
    message_append(reason);
    {
        const QSignalBlocker block(table);
        item->setData(Qt::EditRole, shown);
        item->setToolTip(reason);
    }
    // A tip at the cell goes as the editor closes and the pane may lie below the fold: the
    // line beside the tables keeps the reason in view. The run status stays as it was.
    ui->label_spcnReason->setText(reason);
    ui->label_spcnReason->setVisible(true);
}

void setup::accept_at_cell(QTableWidgetItem *item)
{
    // The tip is read before it is cleared because it tells whose reason the shared line shows. If
    // the line holds the reason of another cell, the texts differ and it stays in view.
    const QString refused = item->toolTip();
    item->setToolTip(QString());
    if (!refused.isEmpty() && ui->label_spcnReason->text() == refused) {
        ui->label_spcnReason->clear();
        ui->label_spcnReason->setVisible(false);
    }
}

void setup::waterElement_soluteChanged_H(int index)
{
    // sender() is set only while a signal is being delivered, so a direct call of this slot finds
    // no combo and returns.
    auto *box = qobject_cast<QComboBox *>(sender());
    one_water *water = current_water();
    if (!box || !water)
        return;
    // Any text that does not convert to pH counts as [H+]. The cell is then refilled with the
    // stored value of the new type, with signals blocked so that showing it is not taken for an
    // entry.
    water->typeH = glob.unitH_toEnum(box->currentText()) == units_H::pH ? units_H::pH : units_H::H;
    if (QTableWidgetItem *item = ui->tableWidgetWaters_element_H->item(0, col_water_a)) {
        const QSignalBlocker block(ui->tableWidgetWaters_element_H);
        item->setData(Qt::EditRole, select_concn_typeH(water, index));
    }
    reset_run_status();
}

void setup::waterElement_soluteChanged(int index)
{
    // Item 0 is the element itself and the carrier solutes follow. Choosing item 0 sets solute
    // back to the element's name, which makes convert_composition use the element's weight again.
    if (auto *box = qobject_cast<QComboBox *>(sender()); box && box->count() > 0 && batch) {
        const QString element = box->itemText(0);
        const int idx = find_idxElement_waterComp(batch->sdata->iwater, element);
        if (one_water *water = current_water(); water && idx >= 0 && index >= 0)
            water->composition.at(idx)->solute = box->itemText(index);
    }
    reset_run_status();
}

// A changed saturation factor or solutes ratio is a changed condition: the result is stale.
void setup::on_tableWidgetWaters_compSolids_itemChanged(QTableWidgetItem *item)
{
    if (store_swap_value(ui->tableWidgetWaters_compSolids, current_water(), item, &one_elementComp::solidname,
                         &one_elementComp::satfactor)) {
        reset_run_status();
        modified = true;
    }
}

void setup::on_tableWidgetWaters_compRedox_itemChanged(QTableWidgetItem *item)
{
    if (store_swap_value(ui->tableWidgetWaters_compRedox, current_water(), item, &one_elementComp::redoxname,
                         &one_elementComp::solratio)) {
        reset_run_status();
        modified = true;
    }
}

void setup::on_tableWidgetWaters_elements_cellClicked(int, int) {}
void setup::on_tableWidgetWaters_compSolids_cellClicked(int, int) {}
void setup::on_tableWidgetWaters_compGases_cellClicked(int, int) {}
void setup::on_tableWidgetWaters_compRedox_cellClicked(int, int) {}

// A click on the hydrogen row's option column offers nothing: its option combo does it.
void setup::on_tableWidgetWaters_element_H_cellClicked(int, int) {}

// ------------------------------------------------------------------ values shown

double setup::select_concn_typeH(one_water *water, int type)
{
    if (!water || water->composition.isEmpty())
        return 0.0;
    // This look-up can change the water: it appends an entry for H when the composition has none.
    // The entry itself is not read, since the hydrogen values are fields of the water.
    const int idx = find_idxElement_waterComp(batch->sdata->iwater, batch->sdata->nameH);
    if (idx < 0)
        return 0.0;
    if (type == 1)
        return water->pHcomp;
    if (type == 0) {
        const QString unit = ui->comboBox_elementUnits->currentText();
        if (unit == QLatin1String("Molar"))
            return water->HMolar;
        // There is no ppm value for hydrogen, so the cell gets 0 and the message says why. pH has
        // returned above and is shown under any unit.
        if (unit == QLatin1String("ppm")) {
            message_append("## unknown elemental composition concn unit [ " + unit + " ] ");
            return 0.0;
        }
        return water->Hmolal;
    }
    message_append(QStringLiteral("## unknown H concentration type"));
    return 0.0;
}

double setup::select_concn_typeO2aq(one_water *water, units_concn_gas)
{
    if (!water || !water->redoxO2g)
        return 0.0;
    // A missing amount is raised in the water itself, not just in the value returned: after this
    // call the stored molal is at least 1e-8. The unit argument is ignored and the result is
    // molal.
    if (water->redoxO2g->molal <= 0.0)
        water->redoxO2g->molal = 1e-8;
    return water->redoxO2g->molal;
}

double setup::select_concn_element(one_water *water, units_concn unit, QString element)
{
    if (!water || water->composition.isEmpty())
        return 0.001;
    // The index comes from the water passed in, so this also works for one that is not the current
    // water. A water outside the list gives index -1, the look-up fails and the default 0.001 is
    // returned.
    const int idx = find_idxElement_waterComp(batch->sdata->waters.indexOf(water), element);
    if (idx < 0)
        return 0.001;
    const one_elementComp *c = water->composition.at(idx);
    switch (unit) {
    case units_concn::molal:
        return c->molal;
    case units_concn::Molar:
        return c->Molar;
    case units_concn::ppm:
        return c->ppm;
    }
    message_append("cannot process element concn, unit type [ " + glob.unitConcn_toString(unit) + " ] in water.");
    return 0.001;
}

// Gives the position in the combo built by comboBox_Water_solutesList, where item 0 is the element
// and the solutes start at 1. The second name in solutesEl gives 2; an unknown solute or a null
// entry gives 0, the element itself.
int setup::find_elementsSoluteIdx(one_elementComp *comp, QString solute)
{
    if (!comp)
        return 0;
    const qsizetype i = comp->solutesEl.indexOf(solute);
    return i < 0 ? 0 : int(i) + 1;
}
