// The Chemical System tab's edits: Add Element and Add Gas through their browsers, removal
// from the element tree and the gas table, and Reset Data. The rules are chemsys_rules';
// the page runs the dialogs, shows the warning box and keeps the tables in step.

#include "setup.h"

#include "chemsys_rules.h"
#include "thermodb/dbreader.h"
#include "foundation/ui/dialog_gates.h"
#include "foundation/sbatch.h"
#include "setup_add_element.h"
#include "setup_add_gas.h"
#include "ui_setup.h"

#include <QTreeWidgetItem>

#include <memory>

// ------------------------------------------------------------------ elements

void setup::on_pushButton_addElement_clicked()
{
    if (!batch)
        return;
    // The unique_ptr owns the browser, and dlg_add_element only mirrors it while it lives. Both
    // exits below reset the member, or it would be left pointing at a destroyed dialog.
    auto browser = std::make_unique<setup_add_element>(batch, db_reader, this);
    dlg_add_element = browser.get();
    browser->setWindowTitle(tr("Elements Browser"));
    fit_to_platform(browser.get());
    const bool accepted = dialog_gates::current().run_dialog(browser.get()) == QDialog::Accepted;
    // Accepting without a selection gives null too and ends the same way as cancelling.
    one_element *element = accepted ? browser->selectedElement() : nullptr;
    if (!element) {
        dlg_add_element = nullptr;
        return;
    }
    sim_data *sd = batch->sdata;
    // The control set may be absent, which counts as redox off; the browser is then not asked
    // about redox pairs.
    const bool redox = sd->ctrlset && sd->ctrlset->redox;
    const bool pairs = redox && browser->usage_redoxPairs();
    // The element joins the batch and the tree first; its solutes and reactions are gathered
    // afterwards.
    add_one_element(element, false);
    if (pairs)
        add_redoxComponents(element, browser.get());
    else
        collect_data_on_element(element);
    // The solids the element allows now that its solutes are in.
    for (one_rxn *r : collect_rxnsSolids_on_element(element))
        add_one_rxnSolid(r, false);

    // The browser is closed only now because add_redoxComponents above still works with it.
    browser->close();
    dlg_add_element = nullptr;
    populateTable_solutes();
    // The additions changed the batch lists, so both tables are refilled from them. This call also
    // leaves the filter on entry 1.
    populateTable_rxns(sd->rxnsAq, sd->rxnsGas);
    // Entry 0 does not stay selected: the handler finds rxn_filter_idx at 1, sets the box back to
    // 1 and fills the table with aqueous and gas reactions.
    ui->comboBox_rxnsList->setCurrentIndex(0);
    modified = true;
}

void setup::collect_data_on_element(one_element *element)
{
    // A true result means that nothing came with the element, and the user is told; the element
    // itself stays in. Adding a gas comes through here too, once for each element it brings other
    // than hydrogen and oxygen.
    if (rules().collect_data_on_element(element))
        dialog_gates::current().warn(this, tr("Adding Chemical Element"),
                                     tr("No new reaction or solute added.\nAdd another element that complexes\n"
                                        "  with this element\nor delete this element."));
    modified = true;
}

void setup::screen_solutes_on_rxns() { rules().screen_solutes_on_rxns(); }

void setup::on_treeWidget_elements_itemClicked(QTreeWidgetItem *, int column)
{
    if (column != col_elem_remove)
        return;
    delete_one_treeWidget_element(ui->treeWidget_elements->currentIndex().row());
    modified = true;
}

void setup::delete_one_treeWidget_element(int row)
{
    QTreeWidget *tree = ui->treeWidget_elements;
    // topLevelItem gives null for a row out of range, for example -1 when nothing is current; the
    // name is then empty and the rules decide on the request.
    const QTreeWidgetItem *item = tree->topLevelItem(row);
    const QString name = item ? item->text(col_elem_hidden2) : QString();
    chemsys_rules::removed_names removed;
    // The rules change the batch first and report the names that went. On any other status the
    // tree and tables are left as they were.
    if (rules().remove_element(row, name, &removed) != chemsys_rules::status_ok)
        return;
    remove_table_rows(removed.rxnsAq + removed.rxnsSolid + removed.rxnsGas, removed.solutes, removed.gases);
    // takeTopLevelItem only detaches the item and passes ownership to the caller, so it is deleted
    // here.
    delete tree->takeTopLevelItem(row);
    modified = true;
}

void setup::remove_data_on_element(one_element *element)
{
    // The same clean-up as a removal, but the element's own row stays in the tree.
    const chemsys_rules::removed_names removed = rules().remove_data_on_element(element);
    remove_table_rows(removed.rxnsAq + removed.rxnsSolid + removed.rxnsGas, removed.solutes, removed.gases);
    modified = true;
}

void setup::remove_table_rows(const QList<QString> &rxns, const QList<QString> &solutes, const QList<QString> &gases)
{
    // Each name is looked up afresh because a removal shifts the rows below it: once row 2 is
    // gone, the old row 3 is row 2. Names not on display, such as solid reactions while the
    // aqueous ones are shown, are skipped.
    for (const QString &name : rxns)
        if (const int r = find_idx_rxn_table(name); r != tovu_not_found)
            ui->tableWidget_rxns->removeRow(r);
    for (const QString &name : solutes)
        if (const int r = find_idx_solute_table(name); r != tovu_not_found)
            ui->tableWidget_solutes->removeRow(r);
    for (const QString &name : gases)
        if (const int r = find_idx_gas_table(name); r != tovu_not_found)
            ui->tableWidget_gases->removeRow(r);
}

// ------------------------------------------------------------------ gases

void setup::on_pushButton_addGas_clicked()
{
    if (!batch)
        return;
    auto browser = std::make_unique<setup_add_gas>(batch, db_reader, this);
    dlg_add_gas = browser.get();
    browser->setWindowTitle(tr("Gases Browser"));
    fit_to_platform(browser.get());
    if (dialog_gates::current().run_dialog(browser.get()) == QDialog::Accepted) {
        if (one_gas *gas = browser->gas_selected()) {
            // The gas gets its record and row first; collect_data_on_gas then brings its elements
            // and reaction and refills the other tables.
            add_one_gas(gas, false);
            collect_data_on_gas(gas);
        }
        browser->close();
        modified = true;
    }
    dlg_add_gas = nullptr;
}

void setup::collect_data_on_gas(one_gas *gas)
{
    if (!gas || !batch)
        return;
    sim_data *sd = batch->sdata;
    // The gas's elements join first, each with what it brings.
    for (const QString &name : rules().new_elements_of_gas(gas)) {
        // Without a database reader every name counts as not found, so the dereference further
        // down is reached only with a reader present.
        const int i = db_reader ? db_reader->find_idxDB_element(name) : tovu_not_found;
        if (i == tovu_not_found || locate_element_onTable(name))
            continue;
        add_one_element(db_reader->sdata->elements.at(i), false);
        // This relies on the element just added being the last in the batch list. Hydrogen and
        // oxygen join without a collection of their own.
        one_element *last = sd->elements.last();
        if (last->symbol != sd->nameH && last->symbol != sd->nameO)
            collect_data_on_element(last);
    }
    // The reaction follows the elements, so what they bring is already in the batch.
    rules().add_gas_reaction(gas);
    populateTable_solutes();
    populateTable_rxns(sd->rxnsAq, sd->rxnsGas);
    // Entry 1 lists aqueous and gas reactions together, so the gas's new reaction is in view.
    ui->comboBox_rxnsList->setCurrentIndex(1);
    modified = true;
}

void setup::check_redox_gasRxn(one_gas *gas, one_rxn *rxn) { rules().check_redox_gasRxn(gas, rxn); }

void setup::on_tableWidget_gases_cellClicked(int row, int column)
{
    if (column != col_gas_remove)
        return;
    delete_one_treeWidget_gas(row);
    modified = true;
}

void setup::delete_one_treeWidget_gas(int row)
{
    QTableWidget *table = ui->tableWidget_gases;
    const QTableWidgetItem *item = table->item(row, 0);
    const QString name = item ? item->text() : QString();
    // No list of removed names is requested: the gas's reaction is looked up below under the gas's
    // own name.
    if (rules().remove_gas(row, name, nullptr) != chemsys_rules::status_ok)
        return;
    if (const int r = find_idx_rxn_table(name); r != tovu_not_found)
        ui->tableWidget_rxns->removeRow(r);
    table->removeRow(row);
    modified = true;
}

void setup::on_tableWidget_rxns_cellClicked(int, int) {}

// ------------------------------------------------------------------ Reset Data

void setup::on_pushButton_resetData_clicked()
{
    if (!batch)
        return;
    // Dropping the rows keeps the headers. The sort box goes to entry 0, which its handler
    // ignores, so no sort runs during the reset.
    ui->tableWidget_rxns->setRowCount(0);
    ui->comboBox_sortRxns->setCurrentIndex(0);
    ui->tableWidget_solutes->setRowCount(0);
    // The lists are rebuilt by the rules before the tables are read from them again; the element
    // tree and gas table are not refilled here.
    rules().reset_data();
    populateTable_solutes();
    populateTable_rxns(batch->sdata->rxnsAq, batch->sdata->rxnsGas);
    ui->comboBox_rxnsList->setCurrentIndex(0);
    modified = true;
}
