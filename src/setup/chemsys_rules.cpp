// The collection rules: which loaded aqueous and solid reactions an element makes possible,
// and the primitives that add one reaction, solid or solute with their duplicate rules.

#include "chemsys_rules.h"

#include "thermodb/dbreader.h"
#include "foundation/sbatch.h"

#include <QDebug>

// Scans the loaded reactions for those the batch's elements can form and links the chosen records
// into the batch's lists. The collecting methods only return candidates; the methods ending in
// _list and collect_rxnsSolid pass them on to the add methods, which refuse duplicates, set the
// in-use flag and keep the counts equal to the list sizes. An aqueous or gas reaction brings its
// missing solutes with it, while a solid reaction is refused when it still lacks a loaded solute,
// so aqueous reactions must be added before solids.
chemsys_rules::chemsys_rules(sbatch *b, dbreader *r) : batch(b), reader(r)
{
    if (!reader) {
        empty_reader = std::make_shared<dbreader>();
        reader = empty_reader.get();
    }
}

sim_data *chemsys_rules::sd() const { return batch->sdata; }

sim_data *chemsys_rules::db() const { return reader->sdata; }

// A batch without a control set counts as redox off.
bool chemsys_rules::redox_on() const { return sd()->ctrlset && sd()->ctrlset->redox; }

bool chemsys_rules::is_H_or_O(const QString &name) const { return name == sd()->nameH || name == sd()->nameO; }

void chemsys_rules::message(const QString &line)
{
    // The line is stored before the callback runs, so a callback that reads messages already finds
    // it there.
    messages.append(line);
    if (on_message)
        on_message(line);
}

// ------------------------------------------------------------------ the two rules

QList<one_rxn *> chemsys_rules::collect_rxnsAqueous_on_element(one_element *e)
{
    QList<one_rxn *> found;
    if (!e)
        return found;
    for (one_rxn *r : std::as_const(db()->rxnsAq)) {
        if (!r->composition || r->composition->solute.isEmpty())
            continue;
        // Every species a loaded solute, every element in the batch or e itself, and e in one.
        bool rejected = false;
        bool involves = false;
        for (const QString &name : std::as_const(r->composition->solute)) {
            // Only the solute look-up counts here: a species that is loaded merely as a gas also
            // rejects the reaction.
            const int i = reader->find_idxDB_solute(name);
            if (i == tovu_not_found) {
                qDebug() << "SR: ##  collecting rxns, solute " << name << " not in DB.";
                rejected = true;
                break;
            }
            // A solute without a composition neither rejects the reaction nor ties it to e.
            const one_comp_elements *comp = db()->solutes.at(i)->composition;
            if (!comp)
                continue;
            for (const QString &x : comp->element) {
                // Comparing with e first lets the rule run for an element the batch does not hold
                // yet. With H, O and C in the batch and e = Ca, a reaction of Ca+2 and CO3-2 is
                // kept: Ca sets involves, and C and O are found. Without C in the batch the same
                // reaction is rejected.
                if (x == e->symbol) {
                    involves = true;
                } else if (batch->find_idxBatch_element(x) == tovu_not_found) {
                    rejected = true;
                    break;
                }
            }
            if (rejected)
                break;
        }
        if (involves && !rejected)
            found.append(r);
    }
    // The element's own flag picks the screen, not the batch's redox switch: with redoxuse set,
    // only reactions naming a solute of the element's redox pairs stay; otherwise redox reactions
    // and those with redox solutes go.
    return e->redoxuse ? screen_rxnsRedox_supplements(e->symbol, found) : screen_rxnsRedox(found);
}

QList<one_rxn *> chemsys_rules::collect_rxnsSolids_on_element(one_element *e)
{
    QList<one_rxn *> found;
    if (!e)
        return found;
    for (one_rxn *r : std::as_const(db()->rxnsSolid)) {
        // A solid reaction and the solid it forms are matched by having the same name; a reaction
        // without such a solid is passed over.
        const int s = reader->find_idxDB_solid(r->name);
        if (s == tovu_not_found)
            continue;
        const one_comp_elements *comp = db()->solids.at(s)->composition;
        if (!comp || comp->element.isEmpty() || !comp->element.contains(e->symbol))
            continue;
        // Unlike the aqueous rule, e gets no exemption here, so it must already be in the batch
        // for a solid to be found.
        bool inside = true;
        for (const QString &x : comp->element)
            inside = inside && batch->find_idxBatch_element(x) != tovu_not_found;
        if (!inside || !r->composition || r->composition->solute.isEmpty())
            continue;
        // It must share a solute with the batch other than the batch's first one.
        bool shares = false;
        const QList<one_solute *> &solutes = sd()->solutes;
        // Counting from 1 leaves out the first solute, so the order of the list matters. With
        // three solutes only the second and third are tried, and a batch with one solute or none
        // gets no solid reactions at all.
        for (qsizetype i = 1; i < solutes.size() && !shares; ++i)
            shares = r->composition->solute.contains(solutes.at(i)->name);
        if (shares)
            found.append(r);
    }
    // Here the batch-wide switch decides: with redox on, the list goes out unscreened.
    return redox_on() ? found : screen_rxnsRedox(found);
}

void chemsys_rules::collect_rxnsAqueous_on_elements_list(one_element *e)
{
    for (one_rxn *r : collect_rxnsAqueous_on_element(e)) {
        // Only reactions in use count as present in this test; add_one_rxnAqueous makes its own
        // check for duplicate names afterwards.
        bool used = false;
        for (const one_rxn *b : std::as_const(sd()->rxnsAq))
            used = used || (b->inuse && b->name == r->name);
        if (!used)
            add_one_rxnAqueous(r, false);
    }
    sd()->nrxnsAq = int(sd()->rxnsAq.size());
}

void chemsys_rules::collect_rxnsSolids_on_elements_list(one_element *e)
{
    for (one_rxn *r : collect_rxnsSolids_on_element(e)) {
        one_rxn *known = nullptr;
        for (one_rxn *b : std::as_const(sd()->rxnsSolid))
            if (!known && b->name == r->name)
                known = b;
        // A project may list the reaction without the solid it forms (files of earlier
        // builds did): the system is whole only with both.
        if (known)
            locate_solid_rxnSolid(known);
        else
            add_one_rxnSolid(r, false);
    }
}

void chemsys_rules::collect_rxnsSolid()
{
    // A copy: collecting never adds elements, but the list must not move under the loop.
    const QList<one_element *> elements = sd()->elements;
    // A solid of several elements turns up once for each of them. Calcite is found for Ca and
    // again for C; the second time its reaction is already listed, so only the presence of its
    // solid is checked. Solids made of hydrogen and oxygen alone are not collected.
    for (one_element *e : elements)
        if (!is_H_or_O(e->symbol))
            collect_rxnsSolids_on_elements_list(e);
}

// ------------------------------------------------------------------ adding one record

QList<one_solute *> chemsys_rules::collect_solutes_on_reactions(one_rxn *rxn)
{
    QList<one_solute *> found;
    if (!rxn || !rxn->composition)
        return found;
    for (const QString &name : std::as_const(rxn->composition->solute)) {
        // Each name is tried in turn as a batch species, a loaded solute and a loaded gas. Gases
        // are passed over quietly, since they are not solutes to add; a name that fits none of
        // these is reported and left out of the result.
        if (batch->verify_solute_inBatch(name))
            continue;
        const int i = reader->find_idxDB_solute(name);
        if (i != tovu_not_found) {
            found.append(db()->solutes.at(i));
            continue;
        }
        if (reader->find_idxDB_gas(name) != tovu_not_found)
            continue;
        message("SS: ## solute [ " + name + " ] in reaction [ " + rxn->name + " ] not found in database");
    }
    return found;
}

void chemsys_rules::add_one_rxnAqueous(one_rxn *rxn, bool)
{
    if (!rxn)
        return;
    const auto type = data_species_type(rxn->type);
    if (batch->find_idxBatch_rxn(rxn->name, type) != tovu_not_found)
        return;
    const QList<one_solute *> missing = collect_solutes_on_reactions(rxn);
    // The reaction must also exist in the loaded data under the same type, so a record that comes
    // from elsewhere is added only when the database knows it.
    if (reader->find_idxDB_rxn(rxn->name, type) == tovu_not_found)
        return;
    rxn->inuse = true;
    // Redox reactions share the aqueous list and its count, so code that walks rxnsAq has to read
    // the type to tell them apart.
    if (type == data_species_type::redox || type == data_species_type::aqueous) {
        sd()->rxnsAq.append(rxn);
        sd()->nrxnsAq = int(sd()->rxnsAq.size());
    } else if (type == data_species_type::gas) {
        sd()->rxnsGas.append(rxn);
        sd()->nrxnsGas = int(sd()->rxnsGas.size());
    }
    // The duplicate check in add_one_solute is repeated for each one, so a solute that the
    // reaction names twice enters the batch once.
    for (one_solute *s : missing)
        add_one_solute(s, false);
}

void chemsys_rules::add_one_rxnSolid(one_rxn *rxn, bool)
{
    // The record has no field for the caller's flag: every caller passes false and
    // nothing reads it.
    if (!rxn || rxn->type != data_species_type::solid)
        return;
    if (reader->find_idxDB_rxn(rxn->name, data_species_type::solid) == tovu_not_found)
        return;
    if (batch->find_idxBatch_solidRxn(rxn->name) != tovu_not_found)
        return;
    // A solid reaction never pulls solutes in: every species must be there already.
    if (!collect_solutes_on_reactions(rxn).isEmpty())
        return;
    rxn->inuse = true;
    sd()->rxnsSolid.append(rxn);
    sd()->nrxnsSolid = int(sd()->rxnsSolid.size());
    locate_solid_rxnSolid(rxn);
}

void chemsys_rules::locate_solid_rxnSolid(one_rxn *rxn)
{
    if (!rxn)
        return;
    // The solid may be listed under the species name or under the reaction's name; either one is
    // enough to leave the list alone.
    if (!rxn->name_species.isEmpty() && batch->find_idxBatch_solid(rxn->name_species) != tovu_not_found)
        return;
    if (batch->find_idxBatch_solid(rxn->name) != tovu_not_found)
        return;
    const int i = reader->find_idxDB_solid(rxn->name);
    if (i == tovu_not_found) {
        message("##  solid reaction " + rxn->name + " could not be found in database");
        return;
    }
    sd()->solids.append(db()->solids.at(i));
}

void chemsys_rules::add_one_solid(one_solid *solid)
{
    if (!solid || batch->find_idxBatch_solid(solid->name) != tovu_not_found)
        return;
    sd()->solids.append(solid);
}

void chemsys_rules::add_one_solute(one_solute *solute, bool)
{
    if (!solute || batch->verify_solute_inBatch(solute->name))
        return;
    // The flag is set only when the solute really joins the batch; screen_solutes_on_rxns relies
    // on it when it looks for O2(aq).
    solute->inuse = true;
    sd()->solutes.append(solute);
    sd()->nsolutes = int(sd()->solutes.size());
}

void chemsys_rules::append_element(one_element *element, bool fixed)
{
    if (!element)
        return;
    // Without database access, or without a control set, the element is fixed whatever the caller
    // passes. With fixed = false it stays removable only if dbaccess is true, and remove_element
    // refuses fixed elements. There is no duplicate check here, so the caller must look for the
    // name first.
    element->fixed = fixed || !(sd()->ctrlset && sd()->ctrlset->dbaccess);
    sd()->elements.append(element);
    sd()->nelements = int(sd()->elements.size());
}

void chemsys_rules::append_gas(one_gas *gas, bool fixed)
{
    if (!gas)
        return;
    // Same rule as for elements; remove_gas honours this flag.
    gas->fixed = fixed || !(sd()->ctrlset && sd()->ctrlset->dbaccess);
    sd()->gases.append(gas);
    sd()->ngases = int(sd()->gases.size());
}
