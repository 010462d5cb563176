// Editing a chemical system: the data a new element or gas brings, the cascade of a
// removal, Reset Data, and a whole system assembled from element names.
//
// Removal unlinks, it never frees: the batch, the reader and the project manager list the
// same records, and each record's owner frees it once (sim_data.h).

#include "chemsys_rules.h"

#include "thermodb/data_patches.h"
#include "thermodb/dbreader.h"
#include "foundation/sbatch.h"
#include "foundation/thermo_prop.h"

#include <QDebug>

namespace {

// Changes a batch as elements and gases come and go, and can build a whole one from element names.
// Adding relies on the collection rules and runs aqueous reactions before solids, because the
// solid rule looks at the solutes already present. Removing gathers the names of the dependent
// records first, then unlinks them and lowers each count with its list. reset_data rebuilds the
// reaction and solute lists from the elements and gases that remain, and assemble_system ends in
// that same path before it installs the water redox records.
bool names_element(const one_comp_elements *comp, const QString &symbol)
{
    return comp && comp->element.contains(symbol);
}

// Removes the first record of that exact name; true when one went.
template <class T>
bool unlink_first(QList<T *> &list, const QString &name)
{
    // At most one record goes per call, so callers can lower the matching count by exactly one
    // when this returns true. Returning right after removeAt also means the shifted indexes are
    // not used.
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i)->name == name) {
            list.removeAt(i);
            return true;
        }
    }
    return false;
}

} // namespace

// ------------------------------------------------------------------ a new element

bool chemsys_rules::collect_data_on_element(one_element *element)
{
    // The element must already be in the batch, or the solid rule further down finds nothing for
    // it.
    const QList<one_rxn *> aqueous = collect_rxnsAqueous_on_element(element);
    for (one_rxn *r : aqueous)
        add_one_rxnAqueous(r, false);
    const bool basis = add_lone_basis(element);
    // This list must be gathered after the aqueous reactions and the basis species are in: a solid
    // reaction qualifies only if it shares a solute with the batch, and the new element's solutes
    // have just arrived.
    const QList<one_rxn *> solids = collect_rxnsSolids_on_element(element);
    for (one_rxn *r : solids)
        add_one_rxnSolid(r, false);
    screen_solutes_on_rxns();
    // The answer goes by what the rules found, so a reaction that was found but already belonged
    // to the batch still gives false.
    return aqueous.isEmpty() && solids.isEmpty() && !basis;
}

bool chemsys_rules::add_lone_basis(one_element *element)
{
    // Hydrogen and oxygen are left out, as is an element without a basis name or one whose basis
    // the batch already knows.
    if (!element || element->basis.isEmpty() || is_H_or_O(element->symbol) ||
        batch->verify_solute_inBatch(element->basis))
        return false;
    const int i = reader->find_idxDB_solute(element->basis);
    if (i == tovu_not_found)
        return false;
    // A reaction that names it brings it in, now or with a later element.
    for (const one_rxn *r : std::as_const(db()->rxnsAq))
        if (r->composition && r->composition->solute.contains(element->basis))
            return false;
    add_one_solute(db()->solutes.at(i), false);
    // The earlier check that the batch lacks the species ensures that add_one_solute did not turn
    // it down.
    return true;
}

bool chemsys_rules::screen_solutes_on_rxns()
{
    QList<one_solute *> &solutes = sd()->solutes;
    qsizetype at = -1;
    // Searching from the end and stopping once at is set picks the last O2(aq) entry in use.
    for (qsizetype i = solutes.size() - 1; i >= 0 && at < 0; --i)
        if (solutes.at(i)->inuse && solutes.at(i)->name == sd()->nameO2aq)
            at = i;
    if (at < 0)
        return false;
    // One aqueous reaction in use that names O2(aq) is enough to keep it.
    for (const one_rxn *r : std::as_const(sd()->rxnsAq))
        if (r->inuse && r->composition && r->composition->solute.contains(sd()->nameO2aq))
            return false;
    solutes.removeAt(at);
    sd()->nsolutes = int(solutes.size());
    qDebug() << "## REMOVING: O2(aq) solute species; not used in any rxn";
    return true;
}

// ------------------------------------------------------------------ removing an element

chemsys_rules::removed_names chemsys_rules::remove_data_on_element(one_element *element)
{
    removed_names out;
    if (!element)
        return out;
    // This reference into the record stays valid through the whole removal, because records are
    // unlinked and not freed.
    const QString &symbol = element->symbol;
    sim_data *s = sd();

    // The names first, then the records: a name listed twice goes twice.
    for (const one_rxn *r : std::as_const(s->rxnsAq))
        if (r->elements.contains(symbol))
            out.rxnsAq.append(r->name);
    for (const one_rxn *r : std::as_const(s->rxnsSolid))
        if (r->elements.contains(symbol))
            out.rxnsSolid.append(r->name);
    for (const one_rxn *r : std::as_const(s->rxnsGas))
        if (r->elements.contains(symbol))
            out.rxnsGas.append(r->name);
    // The count drops only when a record really went, which keeps it in step with the list.
    for (const QString &name : std::as_const(out.rxnsAq))
        if (unlink_first(s->rxnsAq, name))
            --s->nrxnsAq;
    for (const QString &name : std::as_const(out.rxnsSolid))
        if (unlink_first(s->rxnsSolid, name))
            --s->nrxnsSolid;
    for (const QString &name : std::as_const(out.rxnsGas))
        if (unlink_first(s->rxnsGas, name))
            --s->nrxnsGas;

    // Reactions are matched by their own element list, solutes and gases by their composition. A
    // record without a composition names no element and therefore stays.
    for (const one_solute *x : std::as_const(s->solutes))
        if (names_element(x->composition, symbol))
            out.solutes.append(x->name);
    for (const QString &name : std::as_const(out.solutes))
        if (unlink_first(s->solutes, name))
            --s->nsolutes;

    for (const one_gas *g : std::as_const(s->gases))
        if (names_element(g->composition, symbol))
            out.gases.append(g->name);
    for (const QString &name : std::as_const(out.gases)) {
        const int i = batch->find_idxBatch_gas(name);
        if (i != tovu_not_found) {
            s->gases.removeAt(i);
            --s->ngases;
        }
    }
    return out;
}

int chemsys_rules::remove_element(int row, const QString &name, removed_names *removed)
{
    // The name alone finds the element; row appears only in the error text.
    const int i = batch->find_idxBatch_element(name);
    if (i == tovu_not_found) {
        message("##  delete element: search error, row " + QString::number(row) + " [ " + name + " ]");
        return element_not_in_batch;
    }
    one_element *element = sd()->elements.at(i);
    if (element->fixed) {
        message("##  element [ " + name + " ] is fixed, cannot be removed");
        return element_is_fixed;
    }
    // The dependent records go while the element is still listed. This step leaves the element
    // list alone, so index i still points at the same element when it is removed below.
    const removed_names out = remove_data_on_element(element);
    if (removed)
        *removed = out;
    sd()->elements.removeAt(i);
    --sd()->nelements;
    if (redox_on()) {
        QList<one_rxnRedox *> &pairs = sd()->redoxpairs;
        // Going backwards keeps the unvisited positions in place. With three pairs of which the
        // last two match, positions 2 and 1 are removed in turn and position 0 is still the first
        // pair. Pairs without an element are kept.
        for (qsizetype k = pairs.size() - 1; k >= 0; --k)
            if (pairs.at(k)->element && pairs.at(k)->element->symbol == name)
                pairs.removeAt(k);
    }
    return status_ok;
}

// ------------------------------------------------------------------ gases

QList<QString> chemsys_rules::new_elements_of_gas(one_gas *gas)
{
    QList<QString> out;
    if (!gas || !gas->composition)
        return out;
    // For CO2(g) in a batch of hydrogen and oxygen this gives C alone: O is skipped by the H and O
    // test, and C is not in the batch.
    for (const QString &x : std::as_const(gas->composition->element))
        if (!is_H_or_O(x) && batch->find_idxBatch_element(x) == tovu_not_found)
            out.append(x);
    return out;
}

one_rxn *chemsys_rules::add_gas_reaction(one_gas *gas)
{
    if (!gas)
        return nullptr;
    // A gas and its reaction share a name. The index found for the gas type is a position in the
    // loaded gas reactions.
    const int i = reader->find_idxDB_rxn(gas->name, data_species_type::gas);
    if (i == tovu_not_found) {
        qDebug() << "SG: #### cannot find a reaction associated with gas " << gas->name;
        return nullptr;
    }
    one_rxn *rxn = db()->rxnsGas.at(i);
    // The reaction goes in before the redox pair is built, because check_redox_gasRxn looks for
    // its solutes in the batch. If the batch already has the reaction nothing is added, yet the
    // record is still returned.
    add_one_rxnAqueous(rxn, false);
    if (redox_on() && rxn->name != sd()->nameO2aq)
        check_redox_gasRxn(gas, rxn);
    return rxn;
}

void chemsys_rules::check_redox_gasRxn(one_gas *gas, one_rxn *rxn)
{
    // Only a gas reaction that takes part with O2(aq) gets a pair; for others nothing is created.
    if (!gas || !rxn || !rxn->composition || !rxn->composition->solute.contains(sd()->nameO2aq))
        return;
    auto *pair = new one_rxnRedoxGas();
    pair->statredox = true;
    pair->statredoxpair = false;
    pair->ne = 0.0;
    pair->direction = 2;
    pair->concnratio = 1.0;
    pair->gas = gas;
    pair->redoxpair = rxn;

    // The redox element: the gas's first element other than hydrogen and oxygen.
    QString element;
    // The order of the composition decides: CH4(g) gives C and H2S(g) gives S, since hydrogen and
    // oxygen are passed over.
    if (gas->composition)
        for (const QString &x : std::as_const(gas->composition->element))
            if (!is_H_or_O(x)) {
                element = x;
                break;
            }

    // The first batch solute holding the redox element becomes the pair's solute and ends the
    // search, so a pair gets one solute at most. For CH4(g), O2(aq) is passed over because it
    // holds no carbon, and HCO3- would be taken. A name found neither as a solute nor as a gas is
    // only logged.
    for (const QString &name : std::as_const(rxn->composition->solute)) {
        const int i = batch->find_idxBatch_solute(name);
        if (i != tovu_not_found) {
            one_solute *s = sd()->solutes.at(i);
            if (names_element(s->composition, element)) {
                pair->solutes.append(s);
                pair->solutenames.append(s->name);
                break;
            }
        } else if (batch->find_idxBatch_gas(name) == tovu_not_found) {
            qDebug() << "SG: ## gas " << gas->name << " redox reaction " << rxn->name << " could not be identified;";
            qDebug() << "    not found in solutes nor gases database";
        }
    }
    sd()->redoxgases.append(sd()->adopt(pair));
}

int chemsys_rules::remove_gas(int row, const QString &name, QString *removed_rxn)
{
    const int i = batch->find_idxBatch_gas(name);
    if (i == tovu_not_found) {
        message("## delete gas: data search error, row " + QString::number(row) + " [ " + name + " ]");
        return gas_not_in_batch;
    }
    if (sd()->gases.at(i)->fixed) {
        message("##  gas [ " + name + " ] is fixed, cannot be removed");
        return gas_is_fixed;
    }
    // The reaction is looked up by the gas's name. When none goes, removed_rxn is left as the
    // caller set it, so it should start out empty. Index i stays valid because only the reaction
    // list changes here.
    if (unlink_first(sd()->rxnsGas, name)) {
        --sd()->nrxnsGas;
        if (removed_rxn)
            *removed_rxn = name;
    }
    sd()->gases.removeAt(i);
    --sd()->ngases;
    return status_ok;
}

// ------------------------------------------------------------------ rebuilding

void chemsys_rules::reset_data()
{
    sim_data *s = sd();
    // Clearing the lists drops only the pointers; the records stay with their owners and can be
    // linked again below.
    s->rxnsAq.clear();
    s->nrxnsAq = 0;
    s->solutes.clear();
    s->nsolutes = 0;

    // The hydration reaction is added first so that its solutes head the emptied list. The solid
    // rule ignores the batch's first solute, so this order affects which solids are found later.
    const int h = reader->find_idxDB_rxn(db()->nameOHrxn, data_species_type::aqueous);
    if (h != tovu_not_found) {
        add_one_rxnAqueous(db()->rxnsAq.at(h), true);
        s->nrxnsAq = int(s->rxnsAq.size());
    }
    const QList<one_element *> elements = s->elements;
    // All elements are already in the batch at this point, so a reaction between two of them is
    // found whichever comes first, and the second pass skips it as already in use.
    for (one_element *e : elements) {
        if (!is_H_or_O(e->symbol)) {
            collect_rxnsAqueous_on_elements_list(e);
            add_lone_basis(e);
        }
    }

    s->rxnsGas.clear();
    s->nrxnsGas = 0;
    // Gas reactions follow the aqueous ones and add only the solutes still missing. A gas without
    // a loaded reaction stays in the gas list.
    for (const one_gas *g : std::as_const(s->gases)) {
        const int i = reader->find_idxDB_rxn(g->name, data_species_type::gas);
        if (i != tovu_not_found)
            add_one_rxnAqueous(db()->rxnsGas.at(i), false);
    }

    // With redox on, O2(aq) must be present even if no reaction brought it in, so it is added on
    // its own here. screen_solutes_on_rxns is not called in this method, as it could take it out
    // again.
    if (redox_on() && batch->find_idxBatch_solute(s->nameO2aq) == tovu_not_found) {
        const int i = reader->find_idxDB_solute(s->nameO2aq);
        if (i != tovu_not_found) {
            db()->solutes.at(i)->inuse = true;
            add_one_solute(db()->solutes.at(i), false);
        } else {
            qDebug() << "SS: ##  solute " << s->nameO2aq << " not in configuration database";
        }
    }

    // Solids come last because their rule depends on the full list of solutes; collected any
    // earlier, they would miss those that share a solute added by a later step.
    s->rxnsSolid.clear();
    s->nrxnsSolid = 0;
    for (one_element *e : elements)
        if (!is_H_or_O(e->symbol))
            collect_rxnsSolids_on_elements_list(e);
}

void chemsys_rules::copy_essentials()
{
    sim_data *s = sd();
    const sim_data *d = db();
    // These names must be in place before other rules run on a fresh batch: is_H_or_O, the O2(aq)
    // tests and the look-ups by name all read them from the batch.
    s->nameH = d->nameH;
    s->nameO = d->nameO;
    s->nameC = d->nameC;
    s->nameHplus = d->nameHplus;
    s->nameOHminus = d->nameOHminus;
    s->nameH2O = d->nameH2O;
    s->nameClminus = d->nameClminus;
    s->nameO2aq = d->nameO2aq;
    s->nameH2g = d->nameH2g;
    s->nameOHrxn = d->nameOHrxn;
    s->bdot = d->bdot;
}

int chemsys_rules::assemble_system(const QList<QString> &elements)
{
    copy_essentials();
    int status = status_ok;
    // Hydrogen and oxygen lead the list and repeated names are dropped, so an input of Ca, O and
    // Ca becomes H, O and Ca.
    QList<QString> wanted{sd()->nameH, sd()->nameO};
    for (const QString &name : elements)
        if (!wanted.contains(name))
            wanted.append(name);
    for (const QString &name : std::as_const(wanted)) {
        // An element that is already there keeps its record and its fixed flag.
        if (batch->find_idxBatch_element(name) != tovu_not_found)
            continue;
        const int i = reader->find_idxDB_element(name);
        if (i == tovu_not_found) {
            message("## element [ " + name + " ] not found in database");
            // The failure is remembered while the loop carries on, so one unknown name does not
            // stop the others from being added.
            status = element_not_in_database;
            continue;
        }
        // Hydrogen and oxygen are fixed outright; for the rest append_element decides by database
        // access.
        append_element(db()->elements.at(i), is_H_or_O(name));
    }
    // As Reset Data builds it: the hydration reaction, every element's reactions, O2(aq)
    // with redox on, then the solids.
    reset_data();
    if (redox_on())
        install_water_redox();
    return status;
}

void chemsys_rules::install_water_redox()
{
    data_patches patches;
    sim_data *s = sd();
    bool derived = false;
    s->rxnH2ORedox = s->adopt(patches.set_rxn_h2oRedox(s, db(), &derived));
    // The pair record is built from the half reaction, so the half reaction has to be set first.
    s->rxnRedox_h2oRedox = s->adopt(patches.set_rxn_redox_h2oRedox(s->rxnH2ORedox, s));
    // Which log K the water's Eh rests on, for the user to see.
    const double logK25 = thermo_prop().eqk_Log10(s->rxnH2ORedox->eqk, 25.0);
    // The flag filled in above selects which origin of the log K is reported. Both texts give it
    // to six significant digits, so 1.23456789 would read 1.23457.
    if (derived)
        message("water redox half reaction " + s->rxnH2ORedox->expression + ": log K " +
                QString::number(logK25, 'g', 6) +
                " at 25 °C, from the database's Eh reaction and its O2(aq) = O2(g) reaction");
    else
        message("## water redox half reaction " + s->rxnH2ORedox->expression +
                ": the database carries no Eh reaction with O2(aq) = O2(g); built-in log K " +
                QString::number(logK25, 'g', 6) + " at 25 °C");
}

int chemsys_rules::verify_water_redox()
{
    // Both records are needed: a half reaction without its pair record counts as missing. With
    // redox off neither is looked at.
    if (!redox_on() || (sd()->rxnH2ORedox && sd()->rxnRedox_h2oRedox))
        return status_ok;
    message("## ERROR: redox reactions are on, but the water redox half reaction is missing");
    return water_redox_missing;
}
