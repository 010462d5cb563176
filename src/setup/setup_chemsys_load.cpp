// Loading a project's chemical system into the batch: its own records first, then the
// hydrogen, oxygen and hydration reaction that every system needs, the redox pairs bound
// to the batch's records, and the water redox half reaction.

#include "setup.h"

#include "chemsys_rules.h"
#include "thermodb/dbreader.h"
#include "project/jsdbfile_mgr.h"
#include "foundation/sbatch.h"
#include "ui_setup.h"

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

    // The solids the project's elements make possible.
    const QList<one_element *> elements = sd->elements;
    for (one_element *e : elements)
        if (e->symbol != sd->nameH && e->symbol != sd->nameO)
            collect_rxnsSolids_on_elements_list(e);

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

bool setup::collect_redoxRxns() { return rules().collect_redoxRxns(jsdb_mgr ? jsdb_mgr->sdata : nullptr); }

int setup::setup_initial_patch()
{
    sim_data *sd = batch->sdata;
    if (sd->ctrlset && sd->ctrlset->redox)
        rules().install_water_redox();
    accumulate_list_waters();
    show_notes(ui->textEdit_Notes, sd->description);
    return 0;
}
