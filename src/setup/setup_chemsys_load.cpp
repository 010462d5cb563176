// Loading a project's chemical system into the batch: its own records first, then the
// hydrogen, oxygen and hydration reaction that every system needs, the redox pairs bound
// to the batch's records, and the water redox half reaction.

#include "setup.h"

#include "data_patches.h"
#include "dbreader.h"
#include "jsdbfile_mgr.h"
#include "sbatch.h"
#include "ui_setup.h"

#include <QDebug>
#include <QSignalBlocker>

namespace {

// Shows a description without letting it mark the page modified or render as markup.
void show_notes(QTextEdit *notes, const QString &text)
{
    const QSignalBlocker block(notes);
    notes->setPlainText(text);
}

} // namespace

int setup::setup_simulation_data()
{
    sim_data *sd = batch->sdata;
    sim_data *project = jsdb_mgr->sdata;
    sim_data *db = db_reader->sdata;

    sd->description = project->description;
    show_notes(ui->textEdit_Notes, sd->description);

    // Elements: the project's, with hydrogen and oxygen fixed and added when missing.
    ui->treeWidget_elements->clear();
    sd->elements.clear();
    bool hasH = false;
    bool hasO = false;
    for (one_element *e : std::as_const(project->elements)) {
        const bool essential = e->symbol == sd->nameH || e->symbol == sd->nameO;
        hasH = hasH || e->symbol == sd->nameH;
        hasO = hasO || e->symbol == sd->nameO;
        add_one_element(e, essential);
    }
    for (const auto &[present, name] : {std::pair{hasH, sd->nameH}, std::pair{hasO, sd->nameO}}) {
        if (present)
            continue;
        const int i = db_reader->find_idxDB_element(name);
        if (i == tovu_not_found)
            continue;
        add_one_element(db->elements.at(i), true);
        message_append("Added element " + name + " during initial setup");
    }

    sd->solutes.clear();
    for (one_solute *s : std::as_const(project->solutes))
        add_one_solute(s, false);

    sd->gases.clear();
    ui->tableWidget_gases->setRowCount(0);
    for (one_gas *g : std::as_const(project->gases))
        add_one_gas(g, false);

    sd->rxnsAq.clear();
    bool hasHydration = false;
    for (one_rxn *r : std::as_const(project->rxnsAq)) {
        sd->rxnsAq.append(r);
        hasHydration = hasHydration || r->name == sd->nameOHrxn;
    }

    sd->rxnsSolid = project->rxnsSolid;

    sd->solids.clear();
    for (one_solid *s : std::as_const(project->solids))
        add_one_solid(s);

    if (!hasHydration) {
        const int i = db_reader->find_idxDB_rxn(sd->nameOHrxn, data_species_type::aqueous);
        if (i != tovu_not_found) {
            add_one_rxnAqueous(db->rxnsAq.at(i), false);
            message_append(QStringLiteral("Added hydration reaction during initial setup"));
        }
    }

    sd->rxnsGas = project->rxnsGas;

    const bool unresolved = collect_redoxRxns();

    populateTable_solutes();
    populateTable_rxns(sd->rxnsAq, sd->rxnsGas);
    // The filter's handler turns entry 0 back to the entry the table shows.
    ui->comboBox_rxnsList->setCurrentIndex(0);

    sd->waters.clear();
    for (one_water *w : std::as_const(project->waters))
        add_one_water(w);

    // The counts follow the lists, whichever way a record came in.
    sd->nelements = int(sd->elements.size());
    sd->nsolutes = int(sd->solutes.size());
    sd->ngases = int(sd->gases.size());
    sd->nsolids = int(sd->solids.size());
    sd->nrxnsAq = int(sd->rxnsAq.size());
    sd->nrxnsSolid = int(sd->rxnsSolid.size());
    sd->nrxnsGas = int(sd->rxnsGas.size());
    sd->nwaters = int(sd->waters.size());
    return unresolved ? redox_pairs_unresolved : 0;
}

bool setup::collect_redoxRxns()
{
    sim_data *sd = batch->sdata;
    sim_data *project = jsdb_mgr->sdata;
    sd->redoxpairs.clear();
    sd->redoxgases.clear();
    bool failed = false;

    // The pair's solutes at the positions of its names; a missing one gets a blank record.
    const auto bind_solutes = [&](const QList<QString> &names) {
        QList<one_solute *> solutes;
        for (const QString &name : names) {
            const int i = batch->find_idxBatch_solute(name);
            if (i != tovu_not_found) {
                solutes.append(sd->solutes.at(i));
                continue;
            }
            qDebug() << "SU: ##  redox patch, solute " << name << " not found";
            failed = true;
            solutes.append(project->adopt(allocator.setup_one_solute()));
        }
        return solutes;
    };

    for (one_rxnRedox *pair : std::as_const(project->redoxpairs)) {
        const int e = batch->find_idxBatch_element(pair->elemname);
        if (e != tovu_not_found) {
            pair->element = sd->elements.at(e);
        } else {
            qDebug() << "SU: ##  redox patch, element " << pair->elemname << " not found";
            failed = true;
        }
        const int r = batch->find_idxBatch_rxn(pair->rxnname, data_species_type::aqueous);
        if (r != tovu_not_found) {
            pair->redoxpair = sd->rxnsAq.at(r);
        } else {
            qDebug() << "SU: ##  redox patch, reaction " << pair->rxnname << " not found";
            failed = true;
        }
        pair->solutes = bind_solutes(pair->solutenames);
        sd->redoxpairs.append(sd->adopt(copier.copy_redoxRxn(pair)));
    }

    for (one_rxnRedoxGas *pair : std::as_const(project->redoxgases)) {
        const int g = batch->find_idxBatch_gas(pair->elemname);
        if (g != tovu_not_found) {
            pair->gas = sd->gases.at(g);
        } else {
            qDebug() << "SU: ##  redox patch, element " << pair->elemname << " not found";
            failed = true;
        }
        const int r = batch->find_idxBatch_rxn(pair->rxnname, data_species_type::gas);
        if (r != tovu_not_found) {
            pair->redoxpair = sd->rxnsGas.at(r);
        } else {
            qDebug() << "SU: ##  redox patch, reaction " << pair->rxnname << " not found";
            failed = true;
        }
        pair->solutes = bind_solutes(pair->solutenames);
        sd->redoxgases.append(sd->adopt(copier.copy_redoxRxnGas(pair)));
    }

    if (failed)
        qDebug() << "        check database compatibility.";
    return failed;
}

int setup::setup_initial_patch()
{
    sim_data *sd = batch->sdata;
    if (sd->ctrlset && sd->ctrlset->redox) {
        data_patches patches;
        sd->rxnH2ORedox = sd->adopt(patches.set_rxn_h2oRedox(sd));
        sd->rxnRedox_h2oRedox = sd->adopt(patches.set_rxn_redox_h2oRedox(sd->rxnH2ORedox, sd));
    }
    accumulate_list_waters();
    show_notes(ui->textEdit_Notes, sd->description);
    return 0;
}
