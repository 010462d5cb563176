// Changes of an element's composition condition through its option combo: back to the
// total concentration, or a swap with a solid, a redox pair or a gas, chosen in the
// composition option and gas condition dialogs.

#include "setup.h"

#include "comp_options.h"
#include "foundation/ui/dialog_gates.h"
#include "gasComp_options.h"
#include "foundation/sbatch.h"
#include "ui_setup.h"

#include <QComboBox>
#include <QDebug>

// The gas condition stays in the water's list and is set to float rather than removed, so
// apply_option_gas can find it again by its element later. Every condition with the matching name
// is changed, as the loop does not stop at the first.
void setup::release_gas_swap(one_water *water, one_elementComp *comp)
{
    // The link may be unset by the reader; the water's gas conditions are the reference.
    for (one_gasComp *g : std::as_const(water->compositiongas))
        if (g->name == comp->gasname)
            g->asfloat = true;
    comp->gascomp = nullptr;
    // Cleared after the loop, which compares against this name; clearing it earlier would leave
    // the matching gas condition fixed.
    comp->gasname.clear();
}

// Gives up whatever swap the element holds and returns whether there was one. Choosing the total
// for an element that already has it returns false, so apply_option_choice keeps the run status
// and the modified flag as they were.
bool setup::remove_option(one_water *water, one_elementComp *comp)
{
    // Read before compoption is overwritten below.
    const bool swapped = comp->compoption != comp_total;
    switch (comp->compoption) {
    case comp_solid:
        comp->solidname.clear();
        break;
    case comp_redox:
        comp->redoxname.clear();
        comp->solutenames.clear();
        break;
    case comp_gas:
        release_gas_swap(water, comp);
        break;
    default:
        break;
    }
    comp->compoption = comp_total;
    return swapped;
}

// Nothing in comp changes until the dialog is accepted and the batch knows the reaction, so a
// cancel or an unknown name leaves the old condition whole. Only then is the previous swap's data
// dropped.
bool setup::apply_option_solid(one_water *water, one_elementComp *comp, const QString &element)
{
    // An element now in a redox swap opens the dialog blank, with an empty name and no record;
    // otherwise its solid name and record are passed as the starting values.
    const bool wasRedox = comp->compoption == comp_redox;
    comp_options dialog(nullptr);
    dialog.set_swap_solid(element, wasRedox ? QString() : comp->solidname, wasRedox ? nullptr : comp, batch, db_reader,
                          water);
    if (dialog_gates::current().run_dialog(&dialog) != QDialog::Accepted)
        return false;
    const QString name = dialog.retrieve_name_rxn();
    if (batch->find_idxBatch_solidRxn(name) == tovu_not_found) {
        message_append("SWS: ##  could not find swap reaction [" + name + "] in water data");
        return false;
    }
    // The old option decides what has to be released. From solid to solid neither branch runs,
    // since the new name has already replaced the old one.
    const comp_option_type previous = comp->compoption;
    comp->solidname = name;
    comp->satfactor = dialog.retrieve_satFactor();
    comp->statsat = dialog.retrieve_stat_satFactor();
    if (previous == comp_redox) {
        comp->redoxname.clear();
        comp->solutenames.clear();
    } else if (previous == comp_gas) {
        release_gas_swap(water, comp);
    }
    comp->compoption = comp_solid;
    return true;
}

// Mirrors apply_option_solid: the checks come first, then the new values, then the release of the
// previous swap. A false return means comp is untouched.
bool setup::apply_option_redox(one_water *water, one_elementComp *comp, const QString &element)
{
    const bool wasSolid = comp->compoption == comp_solid;
    comp_options dialog(nullptr);
    dialog.set_swap_redox(element, wasSolid ? QString() : comp->redoxname, wasSolid ? nullptr : comp, batch, db_reader,
                          water);
    if (dialog_gates::current().run_dialog(&dialog) != QDialog::Accepted)
        return false;
    const QString name = dialog.retrieve_name_rxn();
    const int type = dialog.retrieve_eqn_type();
    // The water redox pair (type 1) is the batch's own; any other pair must be listed.
    if (type != eqn_nernst_h2o && name != comp->redoxname && find_idxRxn_redoxPair(name) == tovu_not_found) {
        message_append("SWS: ##  could not find swap redox pair [" + name + "] in water data");
        return false;
    }
    // From redox to redox nothing needs releasing, because the assignments below overwrite the
    // pair and its solutes.
    const comp_option_type previous = comp->compoption;
    comp->redoxname = name;
    comp->typeeqn = enum_at(type, eqn_solutes_ratio, eqn_nernst);
    comp->solratio = dialog.retrieve_solutesRatio();
    comp->solutenames = dialog.retrieve_solutesName();
    if (previous == comp_solid)
        comp->solidname.clear();
    else if (previous == comp_gas)
        release_gas_swap(water, comp);
    comp->compoption = comp_redox;
    return true;
}

bool setup::apply_option_gas(one_water *water, one_elementComp *comp, const QString &element)
{
    // Stays tovu_not_found when no gas condition of this water names the element; the dialog
    // receives it either way, and it later decides whether the record is appended.
    int position = tovu_not_found;
    for (qsizetype i = 0; i < water->compositiongas.size(); ++i)
        if (water->compositiongas.at(i)->ecomp == element) {
            position = int(i);
            break;
        }
    gasComp_options dialog(nullptr);
    dialog.setup_initial_element(batch, water, position, element, 1);
    if (dialog_gates::current().run_dialog(&dialog) != QDialog::Accepted)
        return false;
    one_gasComp *record = dialog.retrieve_gasComp();
    if (!record)
        return false;
    // Appended only if the search found none, so editing an existing condition does not add a
    // second entry for the element.
    if (position == tovu_not_found)
        water->compositiongas.append(batch->sdata->adopt(record));
    // Saved, the gas condition itself has changed even when it floats.
    if (record->asfloat) {
        qDebug() << "SWS: composition condition set as float";
        return true;
    }
    if (comp->compoption == comp_solid) {
        comp->solidname.clear();
    } else if (comp->compoption == comp_redox) {
        comp->redoxname.clear();
        comp->solutenames.clear();
    }
    comp->compoption = comp_gas;
    comp->gasname = record->name;
    comp->gascomp = record;
    return true;
}

// Works only as a slot: the element is found through the combo that sent the signal, which must
// carry the element's name as the data of its first item.
void setup::waterElement_optionChanged(int index)
{
    auto *box = qobject_cast<QComboBox *>(sender());
    one_water *water = current_water();
    if (!box || !water || box->count() == 0)
        return;
    const QString element = box->itemData(0).toString();
    // The index is looked up through iwater but applied to current_water(), so both have to mean
    // the same water.
    const int idx = find_idxElement_waterComp(batch->sdata->iwater, element);
    if (idx < 0)
        return;
    apply_option_choice(water, water->composition.at(idx), element, index, true);
}

// O2(aq) has its own record in the water, outside the composition list, so no lookup is needed.
// Passing false makes the gas choice do nothing.
void setup::waterElement_optionChanged_O2aq(int index)
{
    auto *box = qobject_cast<QComboBox *>(sender());
    one_water *water = current_water();
    if (!box || !water || !water->redoxO2g)
        return;
    apply_option_choice(water, water->redoxO2g, batch->sdata->nameO2aq, index, false);
}

// Entries 1 to 4 stand for total, solid, redox and gas. Any other index, such as 0 or the -1 of an
// emptied combo, returns at once without refilling the tables.
void setup::apply_option_choice(one_water *water, one_elementComp *comp, const QString &name, int index, bool withGas)
{
    bool changed = false;
    switch (index) {
    case 1:
        changed = remove_option(water, comp);
        break;
    case 2:
        changed = apply_option_solid(water, comp, name);
        break;
    case 3:
        changed = apply_option_redox(water, comp, name);
        break;
    case 4:
        if (!withGas)
            return;
        changed = apply_option_gas(water, comp, name);
        break;
    default:
        return;
    }
    // A changed condition makes the water's result stale, and is an edit of the project.
    if (changed) {
        reset_run_status();
        modified = true;
    }
    // Done even when nothing changed: after a cancelled dialog the combo still shows the rejected
    // choice, and the rebuild replaces it.
    refill_water_tables(water);
    offer_Eh_field(water);
}

// The hydrogen table goes first because its height depends on O2(aq), and the element table is
// then placed below its new bottom edge.
void setup::refill_water_tables(one_water *water)
{
    // The combo that sent the change is among the cells rebuilt; the view releases its
    // cell widgets later, so the sender outlives its signal.
    populate_sW_Waters_compElement_H(water);
    populate_sW_Waters_compElements(water);
    populate_sW_Waters_compSolids(water);
    populate_sW_Waters_compGases(water);
    populate_sW_Waters_compRedox(water);
}
