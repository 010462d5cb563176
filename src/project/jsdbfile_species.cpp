// Sections of the chemical system: elements, gases, solutes, solids, reactions and
// redox pairs.

#include "jsdbfile_mgr.h"

#include "jsdb_fields.h"
#include "jsdb_values.h"

#include <QDebug>

using namespace jsdb;

namespace {

// Elemental composition: one {"stoich", "name", "idx"} entry per element.
QJsonArray write_comp_elements(const one_comp_elements *comp)
{
    // A null composition gives an empty array, so the member is still written and reads back as a
    // composition without elements.
    QJsonArray arr;
    if (!comp)
        return arr;
    // The three lists run in parallel by index, and only rows present in all of them are written.
    // With 3 coefficients, 3 names and 2 ids, two entries go out and the third is left off instead
    // of being read past the end of a list.
    const qsizetype n = std::min({comp->stoich.size(), comp->element.size(), comp->element_id.size()});
    for (qsizetype i = 0; i < n; ++i) {
        QJsonObject e;
        e.insert(u"stoich", of(comp->stoich.at(i)));
        e.insert(u"name", comp->element.at(i));
        e.insert(u"idx", of(comp->element_id.at(i)));
        arr.append(e);
    }
    return arr;
}

// The caller owns the returned record, which is never null; an empty array gives empty lists. Each
// entry appends once to all three lists, even when it is not an object, so the lists keep equal
// lengths and one index addresses the same element in each.
one_comp_elements *read_comp_elements(const QJsonArray &arr, const problems &report)
{
    auto *comp = new one_comp_elements;
    for (const auto &v : arr) {
        const QJsonObject e = v.toObject();
        comp->stoich.append(real(e, u"stoich", report));
        comp->element.append(text(e, u"name"));
        comp->element_id.append(integer(e, u"idx"));
    }
    return comp;
}

// Names of a list of named records, in list order.
template <class T>
QList<QString> names_of(const QList<T *> &list)
{
    QList<QString> names;
    names.reserve(list.size());
    // A null record contributes an empty name instead of being skipped, so position i here is
    // position i of the list. The writers of solids and reactions rely on this when they pair a
    // record with its key by index.
    for (const T *r : list)
        names.append(r ? r->name : QString());
    return names;
}

QJsonArray text_array(const QList<QString> &texts)
{
    QJsonArray arr;
    for (const QString &t : texts)
        arr.append(t);
    return arr;
}

// The fields every species record stores, and the fields of its own section.
template <class S, std::size_t N>
QJsonObject write_species(const S *s, const field<S> (&own)[N])
{
    QJsonObject o;
    write_fields(o, *s, species_fields<S>);
    write_fields(o, *s, own);
    o.insert(u"composition", write_comp_elements(s->composition));
    return o;
}

// After this call the composition is never null, because a document without one yields an empty
// composition; the gas reader dereferences it straight away. Any composition the record held
// before is freed, so no other pointer to it may be kept.
template <class S, std::size_t N>
void read_species(const QJsonObject &o, S *s, const field<S> (&own)[N], const problems &report)
{
    read_fields(*s, o, species_fields<S>, report);
    read_fields(*s, o, own, report);
    delete s->composition; // the factory gives none; a stray one is not kept
    s->composition = read_comp_elements(array(o, u"composition"), report);
}

// A mismatch is only noted: no record is dropped and the calling reader still returns 0. If
// "ngases" says 12 and 11 records are read, the line is: section "gases": declares 12 records, 11
// found. An absent count reads as 0 and is therefore noted as soon as there is one record.
void log_count(const char *what, qsizetype found, int declared, QStringList &problems)
{
    if (found == declared)
        return;
    qDebug() << "JR ##### incorrect no. of" << what << "data blocks found, " << found << " / "
             << declared << ".";
    problems.append(QStringLiteral("section \"%1\": declares %2 records, %3 found")
                        .arg(QLatin1String(what))
                        .arg(declared)
                        .arg(found));
}

} // namespace

// ------------------------------------------------------------------ elements

QJsonObject jsdbfile_mgr::json_write_elements(sbatch *batch)
{
    const QList<one_element *> &els = batch->sdata->elements;
    QJsonObject sec;
    QJsonArray list;
    members props;
    sec.insert(u"nelements", count(els.size()));
    for (qsizetype i = 0; i < els.size(); ++i) {
        const one_element *el = els.at(i);
        if (!el)
            continue;
        list.append(el->symbol);
        QJsonObject o;
        write_fields(o, *el, element_fields);
        // The position counts from 0 in the full list, so it also counts null entries that were
        // skipped before this element.
        o.insert(u"order", count(i));
        props.add(el->symbol, o);
    }
    sec.insert(u"list", list);
    sec.insert(u"properties", props.object());
    return sec;
}

// An empty section is refused before the data set is touched. Otherwise each record is appended to
// the elements already there, and the whole list is then compared with the declared count, which
// is only meaningful when the list was empty at the start.
int jsdbfile_mgr::json_read_elements(QJsonObject top)
{
    const QJsonObject sec = object(top, u"elements");
    if (sec.isEmpty()) {
        qDebug() << "#### jsdb read, elements : err_code " << err_elements << ", n"
                 << sdata->elements.size();
        problem(u"elements", QStringLiteral("missing or empty (code %1)").arg(err_elements));
        return err_elements;
    }
    const int declared = integer(sec, u"nelements");
    each_record(records_of(sec, u"properties", set_elements), u"elements",
                [this](const QJsonObject &o, const problems &where) {
                    one_element *el = sdata->make<one_element>();
                    // The table is read first, and the "name" member serves only when the symbol
                    // is still empty afterwards.
                    read_fields(*el, o, element_fields, where);
                    // The stored position has no effect: keys decide the order.
                    if (el->symbol.isEmpty())
                        el->symbol = text(o, u"name");
                    sdata->elements.append(el);
                });
    // The count follows the records really read, not the declared number: with 5 declared and 4
    // found it becomes 4, so loops over it stay within the list.
    sdata->nelements = int(sdata->elements.size());
    log_count("elements", sdata->elements.size(), declared, report.problems);
    return 0;
}

// ------------------------------------------------------------------ gases and solutes

QJsonObject jsdbfile_mgr::json_write_gases(sbatch *batch)
{
    const QList<one_gas *> &gases = batch->sdata->gases;
    QJsonObject sec;
    members props;
    sec.insert(u"ngases", count(gases.size()));
    sec.insert(u"list", text_array(names_of(gases)));
    for (const one_gas *g : gases)
        if (g)
            props.add(g->name, write_species(g, gas_fields));
    sec.insert(u"properties", props.object());
    return sec;
}

// A document without gases returns its status code here and leaves the gas list as it was. Records
// found are appended, and the declared count is used for the comparison alone.
int jsdbfile_mgr::json_read_gases(QJsonObject top)
{
    const QJsonObject sec = object(top, u"gases");
    if (sec.isEmpty()) {
        qDebug() << "#### jsdb read, gases : err_code " << err_gases << ", n" << sdata->gases.size();
        problem(u"gases", QStringLiteral("missing or empty (code %1)").arg(err_gases));
        return err_gases;
    }
    const int declared = integer(sec, u"ngases");
    each_record(records_of(sec, u"properties", set_gases), u"gases",
                [this](const QJsonObject &o, const problems &where) {
                    one_gas *g = factory.setup_one_gas();
                    read_species(o, g, gas_fields, where);
                    // read_comp_elements fills the lists but leaves the count alone, so it is set
                    // here from the list just read. The pointer is valid because read_species has
                    // just installed a new composition.
                    g->composition->count = int(g->composition->element.size());
                    sdata->gases.append(sdata->adopt(g));
                });
    sdata->ngases = int(sdata->gases.size());
    log_count("gases", sdata->gases.size(), declared, report.problems);
    return 0;
}

// The plain names go into "list" and the full records into "allsolutes", the member that
// json_read_solutes takes them from; the gases and elements use "properties" for the same purpose.
QJsonObject jsdbfile_mgr::json_write_solutes(sbatch *batch)
{
    const QList<one_solute *> &solutes = batch->sdata->solutes;
    QJsonObject sec;
    members all;
    sec.insert(u"nsolutes", count(solutes.size()));
    sec.insert(u"list", text_array(names_of(solutes)));
    for (const one_solute *s : solutes)
        if (s)
            all.add(s->name, write_species(s, solute_fields));
    sec.insert(u"allsolutes", all.object());
    return sec;
}

// The records alone fill the data set: "list" is not consulted, and "nsolutes" only feeds the
// comparison at the end.
int jsdbfile_mgr::json_read_solutes(QJsonObject top)
{
    const QJsonObject sec = object(top, u"solutes");
    if (sec.isEmpty()) {
        qDebug() << "#### jsdb read, solutes : err_code " << err_solutes << ", n"
                 << sdata->solutes.size();
        problem(u"solutes", QStringLiteral("missing or empty (code %1)").arg(err_solutes));
        return err_solutes;
    }
    const int declared = integer(sec, u"nsolutes");
    each_record(records_of(sec, u"allsolutes", set_solutes), u"solutes",
                [this](const QJsonObject &o, const problems &where) {
                    one_solute *s = factory.setup_one_solute();
                    read_species(o, s, solute_fields, where);
                    sdata->solutes.append(sdata->adopt(s));
                });
    sdata->nsolutes = int(sdata->solutes.size());
    log_count("solutes", sdata->solutes.size(), declared, report.problems);
    return 0;
}

// ------------------------------------------------------------------ solids

QJsonObject jsdbfile_mgr::json_write_solids(sbatch *batch)
{
    const QList<one_solid *> &solids = batch->sdata->solids;
    const QList<QString> names = names_of(solids);
    // Names, keys and records share one index. Two solids named A are stored under the keys A and
    // A#2, while "list" shows A twice; without the distinct keys both records would claim the same
    // member.
    const QList<QString> keys = unique_member_keys(names);
    QJsonObject sec;
    members all;
    sec.insert(u"nsolids", count(solids.size()));
    sec.insert(u"list", text_array(names));
    for (qsizetype i = 0; i < solids.size(); ++i) {
        const one_solid *s = solids.at(i);
        if (!s)
            continue;
        QJsonObject o = write_species(s, solid_fields);
        QJsonArray ids;
        // Each link is wrapped in an object with a single "id" member, the shape json_read_solids
        // unwraps. The ids refer to the solid reactions in the order they have at the time of
        // writing.
        for (int id : s->idrxns)
            ids.append(QJsonObject{{"id", of(id)}});
        o.insert(u"idrxns", ids);
        all.add(keys.at(i), o);
    }
    sec.insert(u"allsolids", all.object());
    return sec;
}

// Solids are optional: a missing or empty section returns 0 and adds no problem line, unlike
// elements, gases and solutes, whose absence is a status code.
int jsdbfile_mgr::json_read_solids(QJsonObject top)
{
    const QJsonObject sec = object(top, u"solids");
    if (sec.isEmpty()) {
        qDebug() << "#### jsdb read, solids count : " << sdata->solids.size();
        return 0;
    }
    const int declared = integer(sec, u"nsolids");
    each_record(records_of(sec, u"allsolids", set_solids), u"solids",
                [this](const QJsonObject &o, const problems &where) {
                    one_solid *s = factory.setup_one_solid();
                    read_species(o, s, solid_fields, where);
                    // The list is emptied first so that nothing set up by the factory comes before
                    // the stored ids. These are still the ids as written; the solid reactions may
                    // be read in another order, and json_read_patch has to link them again once
                    // the reactions are known.
                    s->idrxns.clear();
                    for (const auto &v : array(o, u"idrxns"))
                        s->idrxns.append(integer(v.toObject(), u"id"));
                    s->nrxns = int(s->idrxns.size());
                    sdata->solids.append(sdata->adopt(s));
                });
    sdata->nsolids = int(sdata->solids.size());
    log_count("solids", sdata->solids.size(), declared, report.problems);
    return 0;
}

// ------------------------------------------------------------------ reactions

QJsonObject jsdbfile_mgr::json_write_rxns(sbatch *batch)
{
    const sim_data *sd = batch->sdata;
    // The four totals are a summary. Lists follow for aqueous, gas and solid reactions only; the
    // redox total has no list beside it in this section.
    QJsonObject types;
    types.insert(u"aqueous", count(sd->rxnsAq.size()));
    types.insert(u"solid", count(sd->rxnsSolid.size()));
    types.insert(u"redox", count(sd->rxnsRedox.size()));
    types.insert(u"gas", count(sd->rxnsGas.size()));
    QJsonObject sec;
    sec.insert(u"types", types);
    sec.insert(u"aqueous", json_write_rxnstype(sd->rxnsAq));
    sec.insert(u"gas", json_write_rxnstype(sd->rxnsGas));
    sec.insert(u"solid", json_write_rxnstype(sd->rxnsSolid));
    return sec;
}

QJsonObject jsdbfile_mgr::json_write_rxnstype(QList<one_rxn *> rxns)
{
    const QList<QString> names = names_of(rxns);
    // The same function is applied to the stored "list" when the document is read, and it must
    // give the same keys there. A change to how keys are formed here would break the links from
    // solids to their reactions.
    const QList<QString> keys = unique_member_keys(names);
    members all;
    for (qsizetype i = 0; i < rxns.size(); ++i) {
        const one_rxn *r = rxns.at(i);
        if (!r)
            continue;
        QJsonObject o;
        write_fields(o, *r, rxn_fields);
        o.insert(u"elemental", write_comp_elements(r->elemental));

        QJsonArray stoich;
        if (const one_comp_solutes *c = r->composition) {
            // As with element compositions, a species is written only when coefficient, name and
            // id are all present. A reaction without a composition still gets an empty array.
            const qsizetype n = std::min({c->stoich.size(), c->solute.size(), c->solute_id.size()});
            for (qsizetype k = 0; k < n; ++k) {
                QJsonObject e;
                e.insert(u"stoich", of(c->stoich.at(k)));
                e.insert(u"name", c->solute.at(k));
                e.insert(u"idx", of(c->solute_id.at(k)));
                stoich.append(e);
            }
        }
        o.insert(u"composition", stoich);

        // Without log K data the object still carries the defaults of an empty record.
        QJsonObject eqk;
        // The factor is a member of the reaction, not of its log K record, but it has to be stored
        // inside "eqk" because the reader takes its final value from there.
        eqk.insert(u"satfactor", of(r->satfactor));
        const one_rxn_eqk none;
        const one_rxn_eqk *q = r->eqk ? r->eqk : &none;
        write_fields(eqk, *q, eqk_fields);
        rows terms;
        // One row of the equation needs a value from each of five parallel lists, so the shortest
        // sets the number of rows. If four lists hold 6 values and the temperatures 5, five rows
        // are written.
        const qsizetype n = std::min({q->order_idx.size(), q->coeff.size(), q->quotient.size(),
                                      q->eqkLog10.size(), q->temperature.size()});
        for (qsizetype k = 0; k < n; ++k) {
            QJsonObject t = terms.next();
            t.insert(u"order", of(q->order_idx.at(k)));
            t.insert(u"coeff", exact(q->coeff.at(k)));
            t.insert(u"quotient", of(q->quotient.at(k)));
            t.insert(u"eqkL10", of(q->eqkLog10.at(k)));
            t.insert(u"eqkTC", of(q->temperature.at(k)));
            terms.append(t);
        }
        eqk.insert(u"equation", terms.array);
        o.insert(u"eqk", eqk);

        // The rate values come from the same reaction record but have a table and a nested object
        // of their own; the reader must apply the same table to "rate", not to the outer object.
        QJsonObject rate;
        write_fields(rate, *r, rxn_rate_fields);
        o.insert(u"rate", rate);
        all.add(keys.at(i), o);
    }
    QJsonObject list;
    list.insert(u"nrxns", count(rxns.size()));
    list.insert(u"list", text_array(names));
    list.insert(u"allrxns", all.object());
    return list;
}

int jsdbfile_mgr::json_read_rxns(QJsonObject top)
{
    const QJsonObject sec = object(top, u"reactions");
    if (sec.isEmpty()) {
        qDebug() << "#### jsdb read, aq reactions : err_code " << err_rxns << ", n"
                 << sdata->rxnsAq.size();
        problem(u"reactions", QStringLiteral("missing or empty (code %1)").arg(err_rxns));
        return err_rxns;
    }
    // Neither these totals nor the "nrxns" of a list is compared with the records read, so a
    // difference gives no problem line here.
    const QJsonObject types = object(sec, u"types");
    for (QStringView key : {u"aqueous", u"solid", u"redox", u"gas"})
        integer(types, key); // counts are informative only

    // Each list is assigned, not appended to, so a second read replaces the reactions listed
    // before. The count is taken from the new list right after it.
    sdata->rxnsAq = json_read_rxnstype(records_of(object(sec, u"aqueous"), u"allrxns", set_rxns_aqueous));
    sdata->nrxnsAq = int(sdata->rxnsAq.size());
    sdata->rxnsGas = json_read_rxnstype(records_of(object(sec, u"gas"), u"allrxns", set_rxns_gas));
    sdata->nrxnsGas = int(sdata->rxnsGas.size());
    const QJsonObject solid = object(sec, u"solid");
    // The record set is kept in a variable because it is needed twice: to read the reactions, and
    // below to learn which key ended up at which position.
    const records solidRxns = records_of(solid, u"allrxns", set_rxns_solid);
    sdata->rxnsSolid = json_read_rxnstype(solidRxns);
    sdata->nrxnsSolid = int(sdata->rxnsSolid.size());

    // Remember where each written solid reaction went, for the solids' links.
    QList<QString> written;
    for (const auto &v : array(solid, u"list"))
        written.append(v.toString());
    // Applying unique_member_keys to the stored names in written order recovers the key of each
    // written position. For the list A, B, A the keys are A, B, A#2. If the records are then read
    // in the order A, A#2, B, the third reaction written is found at position 1 of the list read.
    // This depends on "list" having one entry per written reaction, in the original order.
    solidRxnKeysWritten = unique_member_keys(written);
    // Keys of an earlier document must go, or an old key could point to a position in the new list
    // that belongs to another reaction.
    solidRxnPosRead.clear();
    // Position i of the record set is also the index in rxnsSolid, because the reader appends one
    // reaction for each record and skips none. Skipping a record there would shift the positions
    // stored here.
    for (qsizetype i = 0; i < solidRxns.size(); ++i)
        solidRxnPosRead.insert(solidRxns.key(i), int(i));
    return 0;
}

// For a list held in memory as an object: its records are wrapped and handed to the overload
// below, so both routes build reactions the same way.
QList<one_rxn *> jsdbfile_mgr::json_read_rxnstype(QJsonObject list)
{
    return json_read_rxnstype(records(object(list, u"allrxns")));
}

// The returned list holds pointers to reactions already adopted by the data set, so a caller
// stores the list but must not delete its entries. The three sub-records are replaced for every
// reaction and are therefore never null afterwards, even when the document lacks them.
QList<one_rxn *> jsdbfile_mgr::json_read_rxnstype(const records &all)
{
    QList<one_rxn *> rxns;
    each_record(all, u"reactions", [&](const QJsonObject &o, const problems &where) {
        one_rxn *r = factory.setup_one_rxn();
        read_fields(*r, o, rxn_fields, where);

        // The factory may have supplied this sub-record, so it is freed before the pointer is
        // overwritten; deleting a null pointer does nothing. The composition and the log K record
        // below are replaced in the same way, which also makes their lists start empty.
        delete r->elemental;
        r->elemental = read_comp_elements(array(o, u"elemental"), where);
        r->elemental->count = int(r->elemental->element.size());

        delete r->composition;
        r->composition = new one_comp_solutes;
        const QJsonArray stoich = array(o, u"composition");
        for (const auto &v : stoich) {
            const QJsonObject e = v.toObject();
            r->composition->stoich.append(real(e, u"stoich", where));
            r->composition->solute.append(text(e, u"name"));
            r->composition->solute_id.append(integer(e, u"idx"));
        }
        // The number of array entries equals the length of each list, since every entry, even a
        // malformed one, appended one value to all three.
        r->composition->count = int(stoich.size());

        delete r->eqk;
        r->eqk = new one_rxn_eqk;
        const QJsonObject eqk = object(o, u"eqk");
        read_fields(*r->eqk, eqk, eqk_fields, where);
        // The copy in "eqk" is the one that counts; an unusable one falls back to 1.
        r->satfactor = real(eqk, u"satfactor", where);
        // A missing factor reads as 0 and is caught by this test together with negative ones:
        // absent, "0" and "-2" all become 1, while "0.5" is kept.
        if (r->satfactor <= 0.0)
            r->satfactor = 1.0;
        // Every row appends to all five lists, so index k addresses one complete term and the
        // count below holds for each list.
        const QJsonArray terms = array(eqk, u"equation");
        for (const auto &v : terms) {
            const QJsonObject t = v.toObject();
            r->eqk->order_idx.append(integer(t, u"order"));
            r->eqk->coeff.append(real(t, u"coeff", where));
            r->eqk->quotient.append(real(t, u"quotient", where));
            r->eqk->eqkLog10.append(real(t, u"eqkL10", where));
            r->eqk->temperature.append(real(t, u"eqkTC", where));
        }
        r->eqk->count = int(terms.size());

        // A document without "rate" passes an empty object here, so the fields take their values
        // for absent members.
        read_fields(*r, object(o, u"rate"), rxn_rate_fields, where);
        rxns.append(sdata->adopt(r));
    });
    return rxns;
}

// ------------------------------------------------------------------ redox pairs

namespace {

// Fields shared by element and gas pairs; the name of the element or gas is passed in.
template <class P>
QJsonObject write_pair(const P *p, const char *ownerKey, const QString &owner)
{
    QJsonObject o;
    write_fields(o, *p, pair_fields<P>);
    o.insert(ownerKey, owner);

    // A pair read from a file and not linked yet still carries its names.
    QString rxn = p->rxnname;
    // A linked reaction's current name takes precedence over the stored one, so a reaction renamed
    // after loading is saved under its new name.
    if (p->redoxpair)
        rxn = p->redoxpair->name;
    else
        qDebug() << "JM: ## redox pair without reaction link, written as " << rxn;
    o.insert(u"redoxpair", rxn);

    QJsonArray solutes;
    // The links decide which names are used. Without links, the stored names are written as they
    // are. With links, each slot gives the linked solute's name, or the stored name at the same
    // index when the link is null. A slot with neither is left out: links X, null, null with
    // stored names X, Y give X and Y.
    if (p->solutes.isEmpty()) {
        for (const QString &s : p->solutenames)
            solutes.append(s);
    } else {
        for (qsizetype i = 0; i < p->solutes.size(); ++i) {
            if (p->solutes.at(i))
                solutes.append(p->solutes.at(i)->name);
            else if (i < p->solutenames.size())
                solutes.append(p->solutenames.at(i));
        }
    }
    o.insert(u"solutes", solutes);
    return o;
}

// Only names are filled in; the links to reaction, element or gas, and solutes are not set here.
// Until they are, write_pair falls back on these names, so an unlinked pair can be saved again.
// The caller adds the owner's name and passes the new record to the data set.
template <class P>
P *read_pair(const QJsonObject &o, const problems &report)
{
    auto *p = new P;
    read_fields(*p, o, pair_fields<P>, report);
    p->rxnname = text(o, u"redoxpair");
    for (const auto &v : array(o, u"solutes"))
        p->solutenames.append(v.toString());
    return p;
}

} // namespace

QJsonObject jsdbfile_mgr::json_write_redox(sbatch *batch)
{
    const sim_data *sd = batch->sdata;
    // Pairs are stored in arrays, not under names, so their order is kept and repeated pairs need
    // no distinct keys. Null entries are skipped.
    QJsonArray pairs;
    for (const one_rxnRedox *p : sd->redoxpairs) {
        if (!p)
            continue;
        // The stored name is only the fallback; a linked element supplies its current symbol.
        QString element = p->elemname;
        if (p->element)
            element = p->element->symbol;
        else
            qDebug() << "JM: ## redox pair without element link, written as " << element;
        pairs.append(write_pair(p, "element", element));
    }
    QJsonArray gases;
    for (const one_rxnRedoxGas *p : sd->redoxgases) {
        if (!p)
            continue;
        // Gas pairs keep the name of their gas in elemname too, although it is written under
        // "gas"; json_read_redox puts it back into the same member.
        QString gas = p->elemname;
        if (p->gas)
            gas = p->gas->name;
        else
            qDebug() << "JM: ## redox gas pair without gas link, written as " << gas;
        gases.append(write_pair(p, "gas", gas));
    }
    QJsonObject sec;
    sec.insert(u"redoxpairs", pairs);
    sec.insert(u"redoxgases", gases);
    return sec;
}

int jsdbfile_mgr::json_read_redox(QJsonObject top)
{
    // Both lists are emptied before the section is looked up, so a document without redox data
    // does not keep pairs listed by an earlier read.
    sdata->redoxpairs.clear();
    sdata->redoxgases.clear();
    const QJsonObject sec = object(top, u"redox");
    // Missing redox data is no failure and returns 0. The log line appears only when the control
    // settings ask for redox, so the control parameters have to be read before this section for
    // the check to reflect the document.
    if (sec.isEmpty()) {
        if (sdata->ctrlset && sdata->ctrlset->redox)
            qDebug() << "JR: no redox data found in .jsdb file.";
        return 0;
    }
    const QJsonArray pairs = array(sec, u"redoxpairs");
    // The loop runs by index because the position is the only label a pair has in a problem line.
    // Positions count from 0, so the first pair is reported as "redoxpairs 0".
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        const QJsonObject o = pairs.at(i).toObject();
        one_rxnRedox *p = read_pair<one_rxnRedox>(o, record_problems(u"redox", QStringLiteral("redoxpairs %1").arg(i)));
        p->elemname = text(o, u"element");
        sdata->redoxpairs.append(sdata->adopt(p));
    }
    const QJsonArray gases = array(sec, u"redoxgases");
    for (qsizetype i = 0; i < gases.size(); ++i) {
        const QJsonObject o = gases.at(i).toObject();
        one_rxnRedoxGas *p =
            read_pair<one_rxnRedoxGas>(o, record_problems(u"redox", QStringLiteral("redoxgases %1").arg(i)));
        p->elemname = text(o, u"gas");
        sdata->redoxgases.append(sdata->adopt(p));
    }
    return 0;
}
