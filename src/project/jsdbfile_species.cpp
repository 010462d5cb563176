// Sections of the chemical system: elements, gases, solutes, solids, reactions and
// redox pairs.

#include "jsdbfile_mgr.h"

#include "jsdb_values.h"

#include <QDebug>

using namespace jsdb;

namespace {

// Elemental composition: one {"stoich", "name", "idx"} entry per element.
QJsonArray write_comp_elements(const one_comp_elements *comp)
{
    QJsonArray arr;
    if (!comp)
        return arr;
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

one_comp_elements *read_comp_elements(const QJsonArray &arr)
{
    auto *comp = new one_comp_elements;
    for (const QJsonValue &v : arr) {
        const QJsonObject e = v.toObject();
        comp->stoich.append(real(e, u"stoich"));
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

// The fields every species record stores; each section adds its own beside them.
template <class S>
QJsonObject write_species(const S *s, global &glob)
{
    QJsonObject o;
    o.insert(u"inuse", of(s->inuse));
    o.insert(u"name", s->name);
    o.insert(u"formula", s->formula);
    o.insert(u"formulaSTD", s->formulaSTD);
    o.insert(u"type", glob.speciesType_toString(data_species_type(s->type)));
    o.insert(u"tag", of(s->tag));
    o.insert(u"molwt", of(s->molwt));
    o.insert(u"composition", write_comp_elements(s->composition));
    return o;
}

template <class S>
void read_species(const QJsonObject &o, S *s, global &glob)
{
    s->inuse = flag(o, u"inuse");
    s->name = text(o, u"name");
    s->formula = text(o, u"formula");
    s->formulaSTD = text(o, u"formulaSTD");
    s->type = glob.speciesType_toEnum(text(o, u"type"));
    s->tag = integer(o, u"tag");
    s->molwt = real(o, u"molwt");
    delete s->composition; // the factory gives none; a stray one is not kept
    s->composition = read_comp_elements(array(o, u"composition"));
}

void log_count(const char *what, qsizetype found, int declared)
{
    if (found != declared)
        qDebug() << "JR ##### incorrect no. of" << what << "data blocks found, " << found << " / "
                 << declared << ".";
}

} // namespace

// ------------------------------------------------------------------ elements

QJsonObject jsdbfile_mgr::json_write_elements(sbatch *batch)
{
    const QList<one_element *> &els = batch->sdata->elements;
    QJsonObject sec;
    QJsonArray list;
    QJsonObject props;
    sec.insert(u"nelements", count(els.size()));
    for (qsizetype i = 0; i < els.size(); ++i) {
        const one_element *el = els.at(i);
        if (!el)
            continue;
        list.append(el->symbol);
        QJsonObject o;
        o.insert(u"inuse", of(el->iduse));
        o.insert(u"redoxuse", of(el->redoxuse));
        o.insert(u"order", count(i));
        o.insert(u"symbol", el->symbol);
        o.insert(u"tag", of(el->tag));
        o.insert(u"molwt", of(el->molwt));
        o.insert(u"cvtmtoppm", of(el->cvtmtoppm));
        o.insert(u"basis", el->basis);
        o.insert(u"basis_id", of(el->basis_id));
        props.insert(el->symbol, o);
    }
    sec.insert(u"list", list);
    sec.insert(u"properties", props);
    return sec;
}

int jsdbfile_mgr::json_read_elements(QJsonObject top)
{
    const QJsonObject sec = object(top, u"elements");
    if (sec.isEmpty()) {
        qDebug() << "#### jsdb read, elements : err_code " << err_elements << ", n"
                 << sdata->elements.size();
        return err_elements;
    }
    const int declared = integer(sec, u"nelements");
    const QJsonObject props = object(sec, u"properties");
    for (auto it = props.constBegin(); it != props.constEnd(); ++it) {
        const QJsonObject o = it.value().toObject();
        one_element *el = sdata->make<one_element>();
        el->iduse = flag(o, u"inuse");
        el->redoxuse = flag(o, u"redoxuse");
        integer(o, u"order"); // the stored position has no effect: keys decide the order
        const QString name = text(o, u"name");
        if (!name.isEmpty())
            el->symbol = name;
        const QString symbol = text(o, u"symbol");
        if (!symbol.isEmpty())
            el->symbol = symbol;
        el->tag = integer(o, u"tag");
        el->molwt = real(o, u"molwt");
        el->cvtmtoppm = real(o, u"cvtmtoppm");
        el->basis = text(o, u"basis");
        el->basis_id = integer(o, u"basis_id");
        sdata->elements.append(el);
    }
    sdata->nelements = int(sdata->elements.size());
    log_count("elements", sdata->elements.size(), declared);
    return 0;
}

// ------------------------------------------------------------------ gases and solutes

QJsonObject jsdbfile_mgr::json_write_gases(sbatch *batch)
{
    global glob;
    const QList<one_gas *> &gases = batch->sdata->gases;
    QJsonObject sec;
    QJsonObject props;
    sec.insert(u"ngases", count(gases.size()));
    sec.insert(u"list", text_array(names_of(gases)));
    for (const one_gas *g : gases) {
        if (!g)
            continue;
        QJsonObject o = write_species(g, glob);
        o.insert(u"fcoeff", of(g->fcoeff));
        props.insert(g->name, o);
    }
    sec.insert(u"properties", props);
    return sec;
}

int jsdbfile_mgr::json_read_gases(QJsonObject top)
{
    const QJsonObject sec = object(top, u"gases");
    if (sec.isEmpty()) {
        qDebug() << "#### jsdb read, gases : err_code " << err_gases << ", n" << sdata->gases.size();
        return err_gases;
    }
    const int declared = integer(sec, u"ngases");
    const QJsonObject props = object(sec, u"properties");
    for (auto it = props.constBegin(); it != props.constEnd(); ++it) {
        const QJsonObject o = it.value().toObject();
        one_gas *g = factory.setup_one_gas();
        read_species(o, g, glob);
        g->fcoeff = real(o, u"fcoeff");
        g->composition->count = int(g->composition->element.size());
        sdata->gases.append(sdata->adopt(g));
    }
    sdata->ngases = int(sdata->gases.size());
    log_count("gases", sdata->gases.size(), declared);
    return 0;
}

QJsonObject jsdbfile_mgr::json_write_solutes(sbatch *batch)
{
    global glob;
    const QList<one_solute *> &solutes = batch->sdata->solutes;
    QJsonObject sec;
    QJsonObject all;
    sec.insert(u"nsolutes", count(solutes.size()));
    sec.insert(u"list", text_array(names_of(solutes)));
    for (const one_solute *s : solutes) {
        if (!s)
            continue;
        QJsonObject o = write_species(s, glob);
        o.insert(u"charge", of(s->charge));
        o.insert(u"DHazero", of(s->DHazero));
        all.insert(s->name, o);
    }
    sec.insert(u"allsolutes", all);
    return sec;
}

int jsdbfile_mgr::json_read_solutes(QJsonObject top)
{
    const QJsonObject sec = object(top, u"solutes");
    if (sec.isEmpty()) {
        qDebug() << "#### jsdb read, solutes : err_code " << err_solutes << ", n"
                 << sdata->solutes.size();
        return err_solutes;
    }
    const int declared = integer(sec, u"nsolutes");
    const QJsonObject all = object(sec, u"allsolutes");
    for (auto it = all.constBegin(); it != all.constEnd(); ++it) {
        const QJsonObject o = it.value().toObject();
        one_solute *s = factory.setup_one_solute();
        read_species(o, s, glob);
        s->charge = real(o, u"charge");
        s->DHazero = real(o, u"DHazero");
        sdata->solutes.append(sdata->adopt(s));
    }
    sdata->nsolutes = int(sdata->solutes.size());
    log_count("solutes", sdata->solutes.size(), declared);
    return 0;
}

// ------------------------------------------------------------------ solids

QJsonObject jsdbfile_mgr::json_write_solids(sbatch *batch)
{
    global glob;
    const QList<one_solid *> &solids = batch->sdata->solids;
    const QList<QString> names = names_of(solids);
    const QList<QString> keys = unique_member_keys(names);
    QJsonObject sec;
    QJsonObject all;
    sec.insert(u"nsolids", count(solids.size()));
    sec.insert(u"list", text_array(names));
    for (qsizetype i = 0; i < solids.size(); ++i) {
        const one_solid *s = solids.at(i);
        if (!s)
            continue;
        QJsonObject o = write_species(s, glob);
        o.insert(u"orgcmpd", of(s->orgcmpd));
        o.insert(u"molwt", of(s->molwt));
        o.insert(u"molarvolume", of(s->molarvolume));
        o.insert(u"densitymass", of(s->densitymass));
        o.insert(u"densitymolar", of(s->densitymolar));
        QJsonArray ids;
        for (int id : s->idrxns)
            ids.append(QJsonObject{{"id", of(id)}});
        o.insert(u"idrxns", ids);
        o.insert(u"fixeduse", of(s->fixeduse));
        all.insert(keys.at(i), o);
    }
    sec.insert(u"allsolids", all);
    return sec;
}

int jsdbfile_mgr::json_read_solids(QJsonObject top)
{
    const QJsonObject sec = object(top, u"solids");
    if (sec.isEmpty()) {
        qDebug() << "#### jsdb read, solids count : " << sdata->solids.size();
        return 0;
    }
    const int declared = integer(sec, u"nsolids");
    const QJsonObject all = object(sec, u"allsolids");
    for (auto it = all.constBegin(); it != all.constEnd(); ++it) {
        const QJsonObject o = it.value().toObject();
        one_solid *s = factory.setup_one_solid();
        read_species(o, s, glob);
        s->orgcmpd = flag(o, u"orgcmpd");
        s->molarvolume = real(o, u"molarvolume");
        s->densitymass = real(o, u"densitymass");
        s->densitymolar = real(o, u"densitymolar");
        s->idrxns.clear();
        for (const QJsonValue &v : array(o, u"idrxns"))
            s->idrxns.append(integer(v.toObject(), u"id"));
        s->nrxns = int(s->idrxns.size());
        s->fixeduse = flag(o, u"fixeduse");
        sdata->solids.append(sdata->adopt(s));
    }
    sdata->nsolids = int(sdata->solids.size());
    log_count("solids", sdata->solids.size(), declared);
    return 0;
}

// ------------------------------------------------------------------ reactions

QJsonObject jsdbfile_mgr::json_write_rxns(sbatch *batch)
{
    const sim_data *sd = batch->sdata;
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
    global glob;
    const QList<QString> names = names_of(rxns);
    const QList<QString> keys = unique_member_keys(names);
    QJsonObject all;
    for (qsizetype i = 0; i < rxns.size(); ++i) {
        const one_rxn *r = rxns.at(i);
        if (!r)
            continue;
        QJsonObject o;
        o.insert(u"inuse", of(r->inuse));
        o.insert(u"name", r->name);
        o.insert(u"formula", r->formula);
        o.insert(u"formulaSTD", r->formulaSTD);
        o.insert(u"name_species", r->name_species);
        o.insert(u"expression", r->expression);
        o.insert(u"type", glob.speciesType_toString(data_species_type(r->type)));
        o.insert(u"tag", of(r->tag));
        o.insert(u"rdxrxn", of(r->rdxrxn));
        o.insert(u"rdxpair", of(r->rdxpair));
        o.insert(u"orgcmpd", of(r->orgcmpd));
        o.insert(u"ne", of(r->ne));
        o.insert(u"satfactor", of(r->satfactor));
        o.insert(u"rdxcratio", of(r->rdxcratio));
        o.insert(u"elemental", write_comp_elements(r->elemental));

        QJsonArray stoich;
        if (const one_comp_solutes *c = r->composition) {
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

        QJsonObject eqk;
        eqk.insert(u"satfactor", of(r->satfactor));
        if (const one_rxn_eqk *q = r->eqk) {
            eqk.insert(u"tag", of(q->tag));
            eqk.insert(u"eqntype", glob.eqkType_toString(eqk_eqn_type(q->type_eqn)));
            rows terms;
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
        } else {
            eqk.insert(u"tag", of(0));
            eqk.insert(u"eqntype", glob.eqkType_toString(eqkLog10_polynom));
            eqk.insert(u"equation", QJsonArray());
        }
        o.insert(u"eqk", eqk);

        QJsonObject rate;
        rate.insert(u"preexp", of(r->preexp));
        rate.insert(u"ea", of(r->ea));
        rate.insert(u"adjust", of(r->adjust));
        o.insert(u"rate", rate);
        all.insert(keys.at(i), o);
    }
    QJsonObject list;
    list.insert(u"nrxns", count(rxns.size()));
    list.insert(u"list", text_array(names));
    list.insert(u"allrxns", all);
    return list;
}

int jsdbfile_mgr::json_read_rxns(QJsonObject top)
{
    const QJsonObject sec = object(top, u"reactions");
    if (sec.isEmpty()) {
        qDebug() << "#### jsdb read, aq reactions : err_code " << err_rxns << ", n"
                 << sdata->rxnsAq.size();
        return err_rxns;
    }
    const QJsonObject types = object(sec, u"types");
    for (QStringView key : {u"aqueous", u"solid", u"redox", u"gas"})
        integer(types, key); // counts are informative only

    sdata->rxnsAq = json_read_rxnstype(object(sec, u"aqueous"));
    sdata->nrxnsAq = int(sdata->rxnsAq.size());
    sdata->rxnsGas = json_read_rxnstype(object(sec, u"gas"));
    sdata->nrxnsGas = int(sdata->rxnsGas.size());
    const QJsonObject solid = object(sec, u"solid");
    sdata->rxnsSolid = json_read_rxnstype(solid);
    sdata->nrxnsSolid = int(sdata->rxnsSolid.size());

    // Remember where each written solid reaction went, for the solids' links.
    QList<QString> written;
    for (const QJsonValue &v : array(solid, u"list"))
        written.append(v.toString());
    solidRxnKeysWritten = unique_member_keys(written);
    solidRxnPosRead.clear();
    const QStringList readKeys = object(solid, u"allrxns").keys();
    for (qsizetype i = 0; i < readKeys.size(); ++i)
        solidRxnPosRead.insert(readKeys.at(i), int(i));
    return 0;
}

QList<one_rxn *> jsdbfile_mgr::json_read_rxnstype(QJsonObject list)
{
    QList<one_rxn *> rxns;
    const QJsonObject all = object(list, u"allrxns");
    for (auto it = all.constBegin(); it != all.constEnd(); ++it) {
        const QJsonObject o = it.value().toObject();
        one_rxn *r = factory.setup_one_rxn();
        r->inuse = flag(o, u"inuse");
        r->name = text(o, u"name");
        r->formula = text(o, u"formula");
        r->formulaSTD = text(o, u"formulaSTD");
        r->name_species = text(o, u"name_species");
        r->expression = text(o, u"expression");
        r->type = glob.speciesType_toEnum(text(o, u"type"));
        r->tag = integer(o, u"tag");
        r->rdxrxn = flag(o, u"rdxrxn");
        r->rdxpair = flag(o, u"rdxpair");
        r->orgcmpd = flag(o, u"orgcmpd");
        r->ne = real(o, u"ne");
        r->satfactor = real(o, u"satfactor");
        r->rdxcratio = real(o, u"rdxcratio");

        delete r->elemental;
        r->elemental = read_comp_elements(array(o, u"elemental"));
        r->elemental->count = int(r->elemental->element.size());

        delete r->composition;
        r->composition = new one_comp_solutes;
        const QJsonArray stoich = array(o, u"composition");
        for (const QJsonValue &v : stoich) {
            const QJsonObject e = v.toObject();
            r->composition->stoich.append(real(e, u"stoich"));
            r->composition->solute.append(text(e, u"name"));
            r->composition->solute_id.append(integer(e, u"idx"));
        }
        r->composition->count = int(stoich.size());

        delete r->eqk;
        r->eqk = new one_rxn_eqk;
        const QJsonObject eqk = object(o, u"eqk");
        r->eqk->tag = integer(eqk, u"tag");
        r->satfactor = real(eqk, u"satfactor");
        if (r->satfactor <= 0.0)
            r->satfactor = 1.0;
        r->eqk->type_eqn = glob.eqkType_toEnum(text(eqk, u"eqntype"));
        const QJsonArray terms = array(eqk, u"equation");
        for (const QJsonValue &v : terms) {
            const QJsonObject t = v.toObject();
            r->eqk->order_idx.append(integer(t, u"order"));
            r->eqk->coeff.append(real(t, u"coeff"));
            r->eqk->quotient.append(real(t, u"quotient"));
            r->eqk->eqkLog10.append(real(t, u"eqkL10"));
            r->eqk->temperature.append(real(t, u"eqkTC"));
        }
        r->eqk->count = int(terms.size());

        const QJsonObject rate = object(o, u"rate");
        r->preexp = real(rate, u"preexp");
        r->ea = real(rate, u"ea");
        r->adjust = real(rate, u"adjust");
        rxns.append(sdata->adopt(r));
    }
    return rxns;
}

// ------------------------------------------------------------------ redox pairs

namespace {

// Fields shared by element and gas pairs; the name of the element or gas is passed in.
template <class P>
QJsonObject write_pair(const P *p, const char *ownerKey, const QString &owner)
{
    QJsonObject o;
    o.insert(u"expression", p->expression);
    o.insert(u"statredox", of(p->statredox));
    o.insert(u"statredoxpair", of(p->statredoxpair));
    o.insert(u"ne", of(p->ne));
    o.insert(u"direction", of(p->direction));
    o.insert(u"concnratio", of(p->concnratio));
    o.insert(ownerKey, owner);

    // A pair read from a file and not linked yet still carries its names.
    QString rxn = p->rxnname;
    if (p->redoxpair)
        rxn = p->redoxpair->name;
    else
        qDebug() << "JM: ## redox pair without reaction link, written as " << rxn;
    o.insert(u"redoxpair", rxn);

    QJsonArray solutes;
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

template <class P>
P *read_pair(const QJsonObject &o)
{
    auto *p = new P;
    p->expression = text(o, u"expression");
    p->statredox = flag(o, u"statredox");
    p->statredoxpair = flag(o, u"statredoxpair");
    p->ne = real(o, u"ne");
    p->direction = integer(o, u"direction");
    p->concnratio = real(o, u"concnratio");
    p->rxnname = text(o, u"redoxpair");
    for (const QJsonValue &v : array(o, u"solutes"))
        p->solutenames.append(v.toString());
    return p;
}

} // namespace

QJsonObject jsdbfile_mgr::json_write_redox(sbatch *batch)
{
    const sim_data *sd = batch->sdata;
    QJsonArray pairs;
    for (const one_rxnRedox *p : sd->redoxpairs) {
        if (!p)
            continue;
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
    sdata->redoxpairs.clear();
    sdata->redoxgases.clear();
    const QJsonObject sec = object(top, u"redox");
    if (sec.isEmpty()) {
        if (sdata->ctrlset && sdata->ctrlset->redox)
            qDebug() << "JR: no redox data found in .jsdb file.";
        return 0;
    }
    for (const QJsonValue &v : array(sec, u"redoxpairs")) {
        const QJsonObject o = v.toObject();
        one_rxnRedox *p = read_pair<one_rxnRedox>(o);
        p->elemname = text(o, u"element");
        sdata->redoxpairs.append(sdata->adopt(p));
    }
    for (const QJsonValue &v : array(sec, u"redoxgases")) {
        const QJsonObject o = v.toObject();
        one_rxnRedoxGas *p = read_pair<one_rxnRedoxGas>(o);
        p->elemname = text(o, u"gas");
        sdata->redoxgases.append(sdata->adopt(p));
    }
    return 0;
}
