// The waters of the batch on the Water Composition tab: the unit list, the admission of a
// project's waters, the waters list, the current water, the refresh of the water pages
// with their consistency pass and swap check, and the run-status field that an edit clears.

#include "setup.h"

#include "foundation/sbatch.h"
#include "ui_setup.h"

#include <QSignalBlocker>

#include <algorithm>

// Keeps the waters of the batch and the widgets that show them in step. The waters live in
// batch->sdata->waters, and iwater picks the current one, read through current_water(). A full
// refresh goes through populate_stackedWidget_Waters: the consistency pass first brings the
// composition in line with the batch's elements, the page builders follow, and
// update_stackedWidget_Waters then writes the stored values into the rows that are there.
// Refilling the list and a full refresh both put the modified flag back as it was, while
// statusDriver_reset raises it.
void setup::accumulate_list_options_water()
{
    QComboBox *box = ui->comboBox_elementUnits;
    box->clear();
    box->addItems({glob.unitConcn_toString(units_concn::molal), glob.unitConcn_toString(units_concn::Molar),
                   glob.unitConcn_toString(units_concn::ppm)});
    // Position 0 is molal, the first entry added; unit_idx takes the same position so that the two
    // agree.
    box->setCurrentIndex(0);
    unit_idx = 0;
}

// The name is the key of a water: a second one with the same name is neither stored nor deleted
// here, so it stays with the caller. A null water is ignored.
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
    // Read before clear() empties the box; the selection is carried over by name because positions
    // shift when waters come or go.
    const QString previous = box->currentText();
    box->clear();
    for (const one_water *w : std::as_const(batch->sdata->waters))
        box->addItem(w->name);
    if (batch->sdata->waters.isEmpty())
        message_append(QStringLiteral("##  no water composition found in this configuration file."));
    const int found = box->findText(previous, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // With A, B and C listed, B gives 1 and stays selected, while a name that is gone gives -1 and
    // selects A.
    box->setCurrentIndex(found >= 1 ? found : 0);
    modified = wasModified;
}

void setup::statusDriver_reset()
{
    // populate_stackedWidget_Waters lowers this flag again once it has shown a water's own status.
    status_reset = true;
    clear_status();
    modified = true;
}

// ------------------------------------------------------------------ the current water

one_water *setup::current_water() const
{
    if (!batch)
        return nullptr;
    const sim_data *sd = batch->sdata;
    const int i = sd->iwater;
    // With three waters, 0 to 2 give a water, while -1 and 3 give null.
    return i >= 0 && i < sd->waters.size() ? sd->waters.at(i) : nullptr;
}

// The caller must still test the result for null. The message appears only when there is a batch;
// without one the null comes back silently.
one_water *setup::current_water_for(const QString &action)
{
    one_water *water = current_water();
    if (!water && batch)
        message_append("##  no water in this configuration: " + action + " does nothing.");
    return water;
}

// ------------------------------------------------------------------ refresh

void setup::populate_stackedWidget_Waters(one_water *water)
{
    if (!water)
        return;
    const bool wasModified = modified;
    ui->pushButton_viewResult->setEnabled(water->results != nullptr);
    const one_ctrlset *cs = batch->sdata->ctrlset;
    ui->pushButton_resetData->setEnabled(cs && cs->dbaccess);

    // Runs before the page builders so that they meet a composition already trimmed to the batch's
    // elements.
    populate_sW_consistency_elements(water);
    populate_sW_Waters_compElement_H(water);
    populate_sW_Waters_compElements(water);
    populate_sW_Waters_compSolids(water);
    populate_sW_Waters_compGases(water);
    populate_sW_Waters_compRedox(water);
    update_stackedWidget_Waters(water);

    // The status is this water's, not the one shown for the water before.
    show_water_status(water);
    status_reset = false;
    modified = wasModified;
}

void setup::update_stackedWidget_Waters(one_water *water)
{
    if (!water)
        return;
    cleanup_batch_solute_O2aq();
    // Options naming something the batch no longer holds are reset before any value is read for
    // display.
    check_water_optionsSetup(water);
    const sim_data *sd = batch->sdata;

    // Showing stored values is no edit: the cell writes must not come back through the
    // edit handlers, which would convert them again.
    QTableWidget *h = ui->tableWidgetWaters_element_H;
    h->setEnabled(true);
    {
        const QSignalBlocker blockH(h);
        if (auto *type = qobject_cast<QComboBox *>(h->cellWidget(0, 0))) {
            const QSignalBlocker blockType(type);
            type->setCurrentIndex(water->typeH == units_H::pH ? 1 : 0);
            if (QTableWidgetItem *item = h->item(0, col_water_a))
                item->setData(Qt::EditRole, select_concn_typeH(water, water->typeH));
        }
        if (water->redox && h->rowCount() > 1)
            if (QTableWidgetItem *item = h->item(1, col_water_a))
                item->setData(Qt::EditRole, select_concn_typeO2aq(water, units_concn_gas::fugacity));
    }

    // The unit is read back from the shown text, so accumulate_list_options_water must have filled
    // the box before this runs.
    const units_concn unit = glob.unitConcn_toEnum(ui->comboBox_elementUnits->currentText());
    QTableWidget *t = ui->tableWidgetWaters_elements;
    {
        const QSignalBlocker block(t);
        for (int r = 0; r < t->rowCount(); ++r) {
            auto *box = qobject_cast<QComboBox *>(t->cellWidget(r, 0));
            if (!box || box->count() == 0)
                continue;
            // The first entry of the box, not the selected one, names the element of the row, so
            // choosing another solute does not change which element is looked up.
            const QString element = box->itemText(0);
            if (batch->find_idxBatch_element(element) == tovu_not_found)
                continue;
            const int idx = find_idxElement_waterComp(sd->waters.indexOf(water), element);
            if (idx >= 0) {
                const int at = box->findText(water->composition.at(idx)->solute, Qt::MatchExactly | Qt::MatchCaseSensitive);
                if (at >= 0) {
                    // Blocking the table does not silence the boxes inside it, so each box needs a
                    // blocker of its own.
                    const QSignalBlocker blockBox(box);
                    box->setCurrentIndex(at);
                }
            }
            if (QTableWidgetItem *item = t->item(r, col_water_a))
                item->setData(Qt::EditRole, select_concn_element(water, unit, element));
        }
    }
    populate_sW_Waters_solnProperties(water);
}

void setup::populate_sW_consistency_elements(one_water *water)
{
    sim_data *sd = batch->sdata;
    const int index = int(sd->waters.indexOf(water));
    if (index < 0)
        return;
    for (const one_element *e : std::as_const(sd->elements))
        find_idxElement_waterComp(index, e->symbol);
    // Goes backwards so that a removal shifts only entries already checked: of 0 to 3, removing 2
    // moves the old 3 down to 2, and the loop goes on at 1.
    for (qsizetype i = water->composition.size() - 1; i >= 0; --i) {
        const QString element = water->composition.at(i)->element;
        if (batch->find_idxBatch_element(element) != tovu_not_found)
            continue;
        message_append("removing excess element, water [ " + water->name + " ] element " + element);
        water->composition.removeAt(i);
    }
    for (one_elementComp *c : std::as_const(water->composition)) {
        // An entry with no solute yet stands for the element itself.
        if (c->solute.isEmpty())
            c->solute = c->element;
        c->solutesEl = batch->set_commonElement_solutes(c->element);
        c->solutesElStoich = batch->set_commonElement_solutes_stoich(c->element);
        c->gasesEl = batch->set_commonElement_gases(c->element);
        c->gasesElStoich = batch->set_commonElement_gases_stoich(c->element);
    }
}

// An index into composition taken before the sort may lead to another element afterwards.
void setup::sort_elements_water(one_water *water)
{
    // Stable, by UTF-16 code units: equal names keep their order.
    std::stable_sort(water->composition.begin(), water->composition.end(),
                     [](const one_elementComp *a, const one_elementComp *b) { return a->element < b->element; });
}

// Falls back to comp_total where the named solid, gas or redox pair is not in the batch; other
// options pass unchanged.
void setup::check_water_optionsSetup(one_water *water)
{
    const sim_data *sd = batch->sdata;
    for (one_elementComp *c : std::as_const(water->composition)) {
        switch (c->compoption) {
        case comp_solid:
            if (batch->find_idxBatch_solidRxn(c->solidname) == tovu_not_found)
                c->compoption = comp_total;
            break;
        case comp_redox: {
            bool found = false;
            // A pair goes by the name of its linked redoxpair, or by the reaction name where none
            // is linked.
            for (const one_rxnRedox *p : sd->redoxpairs)
                found = found || (p->redoxpair ? p->redoxpair->name : p->rxnname) == c->redoxname;
            // The water redox pair is the batch's own and stays valid while it is installed.
            found = found || (c->typeeqn == eqn_nernst_h2o && sd->rxnRedox_h2oRedox);
            if (!found)
                c->compoption = comp_total;
            break;
        }
        case comp_gas:
            if (batch->find_idxBatch_gas(c->gasname) == tovu_not_found) {
                const QString gas = c->gasname;
                c->compoption = comp_total;
                // Cleared together with the removal below, which takes out every gas entry of that
                // name. Another element set to the same gas is reset on its own turn of the loop.
                c->gascomp = nullptr;
                water->compositiongas.removeIf([&gas](const one_gasComp *g) { return g->name == gas; });
            }
            break;
        default:
            break;
        }
    }
}
