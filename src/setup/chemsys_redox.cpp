// Redox pairs: the screens the collection rules apply, the pairs the loaded redox
// reactions form, the binding of a project's pairs to the batch, and the checks on the
// pairs a user chose for an element.
//
// Ownership: the compiled pairs and the gas pairs are made here and owned by the batch's
// data set; the pairs in use share them. Emptying a list drops references only, so no
// list is ever left holding a freed pair.

#include "chemsys_rules.h"

#include "thermodb/dbreader.h"
#include "foundation/sbatch.h"

#include <QDebug>

namespace {

// Name of a pair's solute at a position, empty when the pair has none there.
QString solute_name(const one_rxnRedox *pair, qsizetype i)
{
    // Covers a null pair, a list that is too short and a null entry, so messages can be built from
    // incomplete pairs.
    return pair && i < pair->solutes.size() && pair->solutes.at(i) ? pair->solutes.at(i)->name : QString();
}

} // namespace

// ------------------------------------------------------------------ screens

QList<one_rxn *> chemsys_rules::screen_rxnsRedox(QList<one_rxn *> rxns)
{
    // Walks backwards so that a removal does not shift entries still to be visited. The list is a
    // by-value parameter, so the caller's list keeps its entries.
    for (qsizetype i = rxns.size() - 1; i >= 0; --i)
        if (rxns.at(i)->type == data_species_type::redox)
            rxns.removeAt(i);
    QList<one_rxn *> kept;
    for (one_rxn *r : std::as_const(rxns)) {
        bool drop = false;
        // A reaction without a composition names no solutes to object to and is kept.
        if (r->composition) {
            for (const QString &name : std::as_const(r->composition->solute)) {
                const int i = reader->find_idxDB_solute(name);
                // One solute that is of redox type, or that the database does not know, is enough
                // to drop the whole reaction. The missing case must be tested first, as the index
                // is used right after.
                if (i == tovu_not_found || db()->solutes.at(i)->type == data_species_type::redox) {
                    drop = true;
                    break;
                }
            }
        }
        if (!drop)
            kept.append(r);
    }
    return kept;
}

QList<one_rxn *> chemsys_rules::screen_rxnsRedox_supplements(QString element, QList<one_rxn *> rxns)
{
    // Solutes of the pairs in use for this element, each name once. If no pair belongs to the
    // element the list stays empty, and so does the result.
    QList<QString> names;
    for (const one_rxnRedox *pair : std::as_const(sd()->redoxpairs)) {
        if (!pair->element || pair->element->symbol != element)
            continue;
        for (const one_solute *s : pair->solutes)
            if (s && !names.contains(s->name))
                names.append(s->name);
    }
    QList<one_rxn *> kept;
    for (one_rxn *r : std::as_const(rxns)) {
        if (!r->composition)
            continue;
        for (const QString &name : std::as_const(r->composition->solute)) {
            if (names.contains(name)) {
                kept.append(r);
                // One match is enough; going on would add the same reaction once for each matching
                // solute.
                break;
            }
        }
    }
    return kept;
}

// ------------------------------------------------------------------ pairs of the database

void chemsys_rules::compile_redoxPairsList()
{
    sim_data *s = sd();
    // The list is rebuilt from nothing on each call, so compiling twice does not double its
    // entries.
    s->redoxpairs_compiled.clear();
    for (const QString &name : std::as_const(db()->namesRedox)) {
        const int inBatch = batch->find_idxBatch_rxn(name, data_species_type::aqueous);
        const int inDb = reader->find_idxDB_rxn(name, data_species_type::redox);
        one_rxn *rxn = nullptr;
        // The database's redox reaction takes precedence; the batch's aqueous reaction of the same
        // name is used only when the database has none. A name found in neither is logged and
        // skipped.
        if (inDb != tovu_not_found) {
            rxn = db()->rxnsRedox.at(inDb);
        } else if (inBatch != tovu_not_found) {
            rxn = s->rxnsAq.at(inBatch);
            qDebug() << "SUR: redox rxn " << name << " using jsdb source";
        } else {
            qDebug() << "SUR: redox rxn " << name << " not found in sdata/dbdat";
            continue;
        }
        // evaluate_redoxRxn passes ownership of the records it returns, and adopt places each with
        // the data set before the list refers to it.
        for (one_rxnRedox *pair : evaluate_redoxRxn(rxn))
            s->redoxpairs_compiled.append(s->adopt(pair));
    }
}

// Returns one record or none, and the caller owns it. The species are split by side, matched
// across the sides by redox element, and the number of matches decides what becomes of the record.
QList<one_rxnRedox *> chemsys_rules::evaluate_redoxRxn(one_rxn *rxn)
{
    if (!rxn || !rxn->rdxpair || !rxn->composition)
        return {};

    // The species of each side, as the batch's records where it has them.
    QList<one_solute *> left;
    QList<one_solute *> right;
    const one_comp_solutes *c = rxn->composition;
    // Names and coefficients are parallel lists; the shorter one sets the end.
    for (qsizetype k = 0; k < c->solute.size() && k < c->stoich.size(); ++k) {
        const double nu = c->stoich.at(k);
        if (nu == 0.0)
            continue;
        // A species known to neither the batch nor the database is left out of both sides.
        one_solute *s = nullptr;
        if (const int i = batch->find_idxBatch_solute(c->solute.at(k)); i != tovu_not_found)
            s = sd()->solutes.at(i);
        else if (const int j = reader->find_idxDB_solute(c->solute.at(k)); j != tovu_not_found)
            s = db()->solutes.at(j);
        if (s)
            (nu < 0.0 ? left : right).append(s);
    }

    // One record for the reaction: each species of the left side with every species of the
    // right side that has the same redox element, left before right. A pair whose element
    // is known nowhere clears the success that earlier pairs set.
    auto *record = new one_rxnRedox();
    record->statredox = true;
    record->statredoxpair = false;
    record->direction = 2;
    record->concnratio = 1.0;
    bool success = false;
    for (one_solute *a : std::as_const(left)) {
        // Empty for the proton, water, dissolved oxygen and any species without a single redox
        // element; none of these can form a pair.
        const QString ea = evaluate_redoxElement(a);
        if (ea.isEmpty())
            continue;
        for (one_solute *b : std::as_const(right)) {
            const QString eb = evaluate_redoxElement(b);
            if (eb.isEmpty() || eb != ea)
                continue;
            one_element *element = nullptr;
            if (const int i = batch->find_idxBatch_element(ea); i != tovu_not_found)
                element = sd()->elements.at(i);
            else if (const int j = reader->find_idxDB_element(ea); j != tovu_not_found)
                element = db()->elements.at(j);
            if (!element) {
                qDebug() << "SUR: #### redox element " << ea << " not found in batch and dbdat";
                qDebug() << "SUR: redox elements " << ea << ", " << eb << ": couldn't find element from database.";
                success = false;
                continue;
            }
            record->element = element;
            record->redoxpair = rxn;
            record->rxnname = rxn->name;
            record->ne = rxn->ne;
            // Each match adds two solutes and two names in step. For Fe+2 on the left and Fe+3 on
            // the right that is one match and two entries; a left species that matches two on the
            // right is entered twice, giving four.
            record->solutes << a << b;
            record->solutenames << a->name << b->name;
            success = true;
        }
    }

    QList<one_rxnRedox *> pairs;
    const qsizetype n = record->solutes.size();
    // Two entries mean exactly one match. If Fe+3 with charge 3 stood on the left and Fe+2 with
    // charge 2 on the right, 2 < 3 exchanges them, and names and solutes must be swapped together.
    if (n == 2) {
        // The lower charge first, on whichever side it stands.
        if (record->solutes.at(1)->charge < record->solutes.at(0)->charge) {
            record->solutes.swapItemsAt(0, 1);
            record->solutenames.swapItemsAt(0, 1);
        }
        if (success)
            pairs.append(record);
    } else if (n > 2) {
        // Several matches, so n is 4 or more. The record is returned whole, with its species in
        // the order found; the ordering by charge applies to a single pair only.
        qDebug() << "SR: #### there are more than 2 redox solutes in reaction " << record->rxnname;
        for (const one_solute *s : std::as_const(record->solutes))
            qDebug() << "      " << s->name;
        pairs.append(record);
    }
    // A record that is not returned has no owner, so it is freed here.
    if (pairs.isEmpty())
        delete record;
    return pairs;
}

// Gives the one element of a solute other than nameH, nameO and nameC. Fe together with nameO and
// nameH gives Fe; Fe together with S gives an empty string, as does a solute with none besides the
// three.
QString chemsys_rules::evaluate_redoxElement(one_solute *solute)
{
    const sim_data *s = sd();
    if (!solute || solute->name == s->nameHplus || solute->name == s->nameH2O || solute->name == s->nameO2aq)
        return {};
    QList<QString> found;
    if (solute->composition)
        for (const QString &x : std::as_const(solute->composition->element))
            if (x != s->nameH && x != s->nameO && x != s->nameC)
                found.append(x);
    return found.size() == 1 ? found.first() : QString();
}

// ------------------------------------------------------------------ pairs of a project

bool chemsys_rules::collect_redoxRxns(sim_data *project)
{
    sim_data *s = sd();
    // Both lists are emptied before the project is tested, so a null project leaves the batch
    // without pairs and is not reported as a failure.
    s->redoxpairs.clear();
    s->redoxgases.clear();
    if (!project)
        return false;
    // Becomes the return value, so true means that something was missing. Nothing stops at the
    // first miss: every pair is still bound and added, and one run logs all missing names.
    bool failed = false;

    // The pair's solutes at the positions of its names; a missing one gets a blank record.
    const auto bind_solutes = [&](const QList<QString> &names) {
        QList<one_solute *> solutes;
        for (const QString &name : names) {
            const int i = batch->find_idxBatch_solute(name);
            if (i != tovu_not_found) {
                solutes.append(s->solutes.at(i));
                continue;
            }
            qDebug() << "SU: ##  redox patch, solute " << name << " not found";
            failed = true;
            // Keeps solutes and names aligned: for names A and X with X missing, the list is A and
            // a blank, so position 1 still exists. The project owns the blank record.
            solutes.append(project->adopt(allocator.setup_one_solute()));
        }
        return solutes;
    };

    for (one_rxnRedox *pair : std::as_const(project->redoxpairs)) {
        // A project's pair is bound by name: its pointers are set to the batch's records. Where a
        // name is missing, the element or reaction pointer stays as it came.
        const int e = batch->find_idxBatch_element(pair->elemname);
        if (e != tovu_not_found) {
            pair->element = s->elements.at(e);
        } else {
            qDebug() << "SU: ##  redox patch, element " << pair->elemname << " not found";
            failed = true;
        }
        const int r = batch->find_idxBatch_rxn(pair->rxnname, data_species_type::aqueous);
        if (r != tovu_not_found) {
            pair->redoxpair = s->rxnsAq.at(r);
        } else {
            qDebug() << "SU: ##  redox patch, reaction " << pair->rxnname << " not found";
            failed = true;
        }
        pair->solutes = bind_solutes(pair->solutenames);
        // Copied after the binding, so the copy is made from the bound pair. The batch owns the
        // copy, and the project keeps its own pair.
        s->redoxpairs.append(s->adopt(copier.copy_redoxRxn(pair)));
    }

    for (one_rxnRedoxGas *pair : std::as_const(project->redoxgases)) {
        // For a gas pair, elemname is looked up among the batch's gases, and its reaction among
        // the gas reactions instead of the aqueous ones.
        const int g = batch->find_idxBatch_gas(pair->elemname);
        if (g != tovu_not_found) {
            pair->gas = s->gases.at(g);
        } else {
            qDebug() << "SU: ##  redox patch, element " << pair->elemname << " not found";
            failed = true;
        }
        const int r = batch->find_idxBatch_rxn(pair->rxnname, data_species_type::gas);
        if (r != tovu_not_found) {
            pair->redoxpair = s->rxnsGas.at(r);
        } else {
            qDebug() << "SU: ##  redox patch, reaction " << pair->rxnname << " not found";
            failed = true;
        }
        pair->solutes = bind_solutes(pair->solutenames);
        s->redoxgases.append(s->adopt(copier.copy_redoxRxnGas(pair)));
    }

    if (failed)
        qDebug() << "        check database compatibility.";
    return failed;
}

// ------------------------------------------------------------------ a user's choice

QList<QString> chemsys_rules::check_redox_choice(one_element *element, const redox_choice &choice)
{
    QList<QString> errors;
    const QList<one_rxnRedox *> &P = choice.pairs_selected;
    const QList<one_solute *> &S = choice.solutes_selected;

    // Coupling: n pairs can fix at most n + 1 solutes.
    if (S.size() - P.size() > 1) {
        // One pair with three solutes gives 3 - 1 = 2 and is refused; two pairs with three solutes
        // give 1 and pass. The sizes are signed, so more pairs than solutes give a negative number
        // and pass too.
        errors.append("number of reactions added " + QString::number(P.size()) + " insufficient for "
                      + QString::number(S.size()) + " solutes added");
        QString list = QStringLiteral(" >  redox reactions");
        for (const one_rxnRedox *p : P) {
            const QString first = solute_name(p, 0);
            list += "\n    [ " + first + " ]" + " using solutes " + first + " and " + solute_name(p, 1);
        }
        errors.append(list);
        errors.append(QStringLiteral(">>  reactions must be coupled (share a common redox solute)"));
    }

    // The element's basis solute must be among the chosen pairs' solutes.
    const QString basis = element ? element->basis : QString();
    // An empty choice passes the coupling test with 0 - 0 = 0 but fails here, since no pair can
    // supply the basis solute.
    bool hasBasis = false;
    for (const one_rxnRedox *p : P) {
        for (const one_solute *s : p->solutes)
            if (s && s->name == basis) {
                hasBasis = true;
                break;
            }
        if (hasBasis)
            break;
    }
    if (!hasBasis) {
        QString line = " >  basis solute [ " + basis + " ] for element " + (element ? element->symbol : QString())
                       + " is not in the redox solutes list:";
        for (const one_solute *s : S)
            line += "  [ " + s->name + " ] ";
        errors.append(line);
        errors.append(QStringLiteral(">>  a reaction with the basis species must be included"));
    }
    // Neither check ends the function early, so a choice that breaks both rules gets both
    // explanations. An empty list means the choice is accepted.
    return errors;
}

// Returns true when the choice is refused. All checks come before the first change, so a refusal
// leaves the batch's reactions and pairs as they were.
bool chemsys_rules::add_redoxComponents(one_element *element, const redox_choice &choice)
{
    if (verify_water_redox() != status_ok)
        return true;
    const QList<QString> errors = check_redox_choice(element, choice);
    if (!errors.isEmpty()) {
        // The full choice, used and unused, goes to the debug log; the user is shown only the
        // errors.
        const QString symbol = element ? element->symbol : QString();
        const QString basis = element ? element->basis : QString();
        qDebug() << " ----- error found while adding redox reactions:";
        qDebug() << "   element " + symbol + " basis solute :" + basis;
        for (const one_rxnRedox *p : choice.pairs_selected)
            qDebug() << " >  redox rxn used   :" + p->rxnname + " solutes :" + solute_name(p, 0) + solute_name(p, 1);
        for (const one_rxnRedox *p : choice.pairs_unused)
            qDebug() << "              unused :" + p->rxnname + " solutes :" + solute_name(p, 0) + solute_name(p, 1);
        for (const one_solute *s : choice.solutes_selected)
            qDebug() << " > redox solute used :" + s->name;
        for (const one_solute *s : choice.solutes_unused)
            qDebug() << " >            unused :" + s->name;
        message(QString());
        message(QStringLiteral("## ERROR: cannot add redox reactions:"));
        for (const QString &e : errors) {
            message(e);
            qDebug() << e;
        }
        return true;
    }

    // Candidates: every loaded reaction that names a listed solute, once per solute.
    QList<one_rxn *> candidates;
    // Searches by name, so it does not matter whether the chosen solute and the database's are the
    // same record.
    for (const one_solute *s : choice.solutes_all)
        for (one_rxn *r : std::as_const(db()->rxnsAq))
            if (r->composition && r->composition->solute.contains(s->name))
                candidates.append(r);

    // Without every element in the batch a reaction cannot run; a solute the database
    // lacks drops its reaction too, as the redox screen does.
    const auto outside = [&](const one_rxn *r) {
        // Reads the composition without a test: the candidates were admitted only if they have
        // one.
        for (const QString &name : std::as_const(r->composition->solute)) {
            const int i = reader->find_idxDB_solute(name);
            if (i == tovu_not_found)
                return true;
            // A solute without a composition lists no elements and so cannot exclude its reaction.
            if (const one_comp_elements *comp = db()->solutes.at(i)->composition)
                for (const QString &x : comp->element)
                    if (batch->find_idxBatch_element(x) == tovu_not_found)
                        return true;
        }
        return false;
    };
    QList<QString> unusedSolutes;
    for (const one_solute *s : choice.solutes_unused)
        unusedSolutes.append(s->name);
    QList<QString> unusedPairs;
    // A pair without a bound reaction has no name to exclude and is passed over.
    for (const one_rxnRedox *p : choice.pairs_unused)
        if (p->redoxpair)
            unusedPairs.append(p->redoxpair->name);
    // Backwards again because of the removals. A candidate goes if it needs an element or solute
    // that is lacking, names a solute the user left unused, or is the reaction of an unused pair.
    // One unused solute is enough, even beside selected ones.
    for (qsizetype i = candidates.size() - 1; i >= 0; --i) {
        const one_rxn *r = candidates.at(i);
        bool drop = outside(r);
        for (const QString &name : std::as_const(r->composition->solute))
            drop = drop || unusedSolutes.contains(name);
        drop = drop || unusedPairs.contains(r->name);
        if (drop)
            candidates.removeAt(i);
    }

    for (one_rxn *r : std::as_const(candidates))
        add_one_rxnAqueous(r, false);
    // The pairs are shared, not copied, and appended, so pairs already in use for other elements
    // remain. screen_rxnsRedox_supplements reads this list and will find them there.
    for (one_rxnRedox *p : choice.pairs_selected)
        sd()->redoxpairs.append(p);
    return false;
}
