// Sections of the waters: settings, composition and gas conditions, mixing data and
// the speciation result nested in each water.

#include "jsdbfile_mgr.h"

#include "jsdb_values.h"

#include <QDebug>

using namespace jsdb;

namespace {

// Each writer fills the row it is given (see jsdb::rows) and returns it.
QJsonObject write_elementComp(const one_elementComp *c, QJsonObject o)
{
    o.insert(u"element", c->element);
    o.insert(u"solute", c->solute);
    o.insert(u"molal", of(c->molal));
    o.insert(u"Molar", of(c->Molar));
    o.insert(u"ppm", of(c->ppm));
    o.insert(u"compoption", of(c->compoption));
    o.insert(u"solidname", c->solidname);
    o.insert(u"statsat", of(c->statsat));
    o.insert(u"satfactor", of(c->satfactor));
    o.insert(u"redoxname", c->redoxname);
    o.insert(u"typeeqn", of(c->typeeqn));
    o.insert(u"solratio", of(c->solratio));
    o.insert(u"gasname", c->gasname);
    return o;
}

QJsonObject write_redoxO2g(const one_elementComp *c, const QString &o2name)
{
    QJsonObject o;
    o.insert(u"element", o2name);
    o.insert(u"molal", of(c->molal));
    o.insert(u"Molar", of(c->Molar));
    o.insert(u"ppm", of(c->ppm));
    o.insert(u"compoption", of(c->compoption));
    o.insert(u"swapsolid", c->solidname);
    o.insert(u"statsat", of(c->statsat));
    o.insert(u"satfactor", of(c->satfactor));
    o.insert(u"swapredox", c->redoxname);
    o.insert(u"typeeqn", of(c->typeeqn));
    o.insert(u"solratio", of(c->solratio));
    return o;
}

QJsonObject write_gasComp(const one_gasComp *g, QJsonObject o)
{
    o.insert(u"asfloat", of(g->asfloat));
    o.insert(u"name", g->name);
    o.insert(u"ecomp", g->ecomp);
    o.insert(u"typeog", of(g->typeog));
    o.insert(u"concnatm", of(g->concnatm));
    o.insert(u"concnfc", of(g->concnfc));
    return o;
}

QJsonObject write_mixdata(const one_water_mixModel *m, global &glob)
{
    QJsonObject o;
    o.insert(u"idwaterone", of(m->idwaterone));
    o.insert(u"idwatertwo", of(m->idwatertwo));
    o.insert(u"namewaterone", m->namewaterone);
    o.insert(u"namewatertwo", m->namewatertwo);
    o.insert(u"volumeone", of(m->volumeone));
    o.insert(u"volumetwo", of(m->volumetwo));
    o.insert(u"titrationph", of(m->titrationph));
    o.insert(u"idelement", of(m->idelement));
    o.insert(u"symbolelement", m->symbolelement);
    o.insert(u"targetTC", of(m->targetTC));
    o.insert(u"targetph", of(m->targetph));
    o.insert(u"targetconcn", of(m->targetconcn));
    o.insert(u"targetcunit", glob.unitConcn_toString(m->targetcunit));
    return o;
}

// The redox-pair conditions that carry a solute ratio, in the order of their keys:
// the dissolved-oxygen entry first (as 0, only for a solutes-ratio equation), then
// every redox-pair composition entry from 1 on.
QList<QPair<int, const one_elementComp *>> ratio_conditions(const one_water *w)
{
    QList<QPair<int, const one_elementComp *>> out;
    if (w->redoxO2g && w->redoxO2g->compoption == comp_redox && w->redoxO2g->typeeqn == eqn_solutes_ratio)
        out.append({0, w->redoxO2g});
    int k = 1;
    for (const one_elementComp *c : w->composition)
        if (c && c->compoption == comp_redox)
            out.append({k++, c});
    return out;
}

} // namespace

// ------------------------------------------------------------------ waters

QJsonObject jsdbfile_mgr::json_write_waters(sbatch *batch)
{
    global glob;
    const sim_data *sd = batch->sdata;
    QJsonObject sec;
    QJsonArray list;
    QJsonObject all;
    sec.insert(u"nwaters", count(sd->waters.size()));
    for (qsizetype i = 0; i < sd->waters.size(); ++i) {
        const one_water *w = sd->waters.at(i);
        list.append(w ? w->name : QString());
        if (!w)
            continue;
        QJsonObject o;
        o.insert(u"name", w->name);
        o.insert(u"index", count(i + 1));
        o.insert(u"date_str", w->date_str);
        o.insert(u"date_utc", of(w->date_utc));
        o.insert(u"date_updated", w->date_updated);
        o.insert(u"date_utcUpdated", of(w->date_utcUpdated));
        o.insert(u"densitymass", of(w->densitymass));
        o.insert(u"TC", of(w->TC));
        o.insert(u"activitymethod", glob.activityType_toString(activity_type(w->activitymethod)));
        o.insert(u"activitywater",
                 glob.activityWaterType_toString(activityWater_type(w->activitywater)));
        o.insert(u"chargebalance", of(w->chargebalance));
        o.insert(u"chargebalanceSolute", w->chargebalanceSolute);
        o.insert(u"alkSet", of(w->alkSet));
        o.insert(u"alkmmeq", of(w->alkmmeq));
        o.insert(u"alkmeq", of(w->alkmeq));
        o.insert(u"alkmgeq", of(w->alkmgeq));
        o.insert(u"alkUnit", of(w->alkUnit));
        o.insert(u"alkElem", w->alkElem);
        o.insert(u"Ehimposed", of(w->Ehimposed));
        o.insert(u"Ehresult", of(w->Ehresult));
        o.insert(u"pHcomp", of(w->pHcomp));
        o.insert(u"Hmolal", of(w->Hmolal));
        o.insert(u"HMolar", of(w->HMolar));
        o.insert(u"pHspcn", of(w->pHspcn));
        o.insert(u"typeH", glob.unitH_toString(units_H(w->typeH)));
        o.insert(u"concnunitElem", glob.unitConcn_toString(w->concnunitElem));
        o.insert(u"concnunit", glob.unitConcn_toString(w->concnunit));
        o.insert(u"concnunitGas", glob.unitConcnGas_toString(w->concnunitGas));
        o.insert(u"description", w->description);

        rows comp;
        for (const one_elementComp *c : w->composition)
            if (c)
                comp.append(write_elementComp(c, comp.next()));
        o.insert(u"composition", comp.array);
        if (w->redox && w->redoxO2g)
            o.insert(u"redoxO2g", write_redoxO2g(w->redoxO2g, sd->nameO2aq));
        rows gas;
        for (const one_gasComp *g : w->compositiongas)
            if (g)
                gas.append(write_gasComp(g, gas.next()));
        o.insert(u"compositiongas", gas.array);

        QJsonObject mix;
        mix.insert(u"statmixing", of(w->statmixing));
        mix.insert(u"stattitrate", of(w->stattitrate));
        // A set flag without mixing record leaves "mixdata" out; it reads back as none.
        if ((w->statmixing || w->stattitrate) && w->mixdata)
            mix.insert(u"mixdata", write_mixdata(w->mixdata, glob));
        o.insert(u"mix", mix);

        if (w->results)
            o.insert(u"results", json_write_water_result(const_cast<one_water *>(w), batch));
        all.insert(QString("water_idx_") + QString::number(i), o);
    }
    sec.insert(u"list", list);
    sec.insert(u"allwaters", all);
    return sec;
}

int jsdbfile_mgr::json_read_waters(QJsonObject top)
{
    const int nwatersBefore = sdata->nwaters;
    sdata->waters.clear();

    const QJsonObject sec = object(top, u"waters");
    const int status = sec.isEmpty() ? err_waters : 0;
    if (status == 0) {
        QList<QString> names;
        for (const QJsonValue &v : array(sec, u"list"))
            names.append(v.toString());
        const QJsonObject all = object(sec, u"allwaters");
        const int n = integer(sec, u"nwaters");
        // Slots are empty until a block fills them, and a malformed "nwaters" gets no
        // more of them than the blocks and names of the section could fill.
        const int nslots = int(std::clamp<qsizetype>(n, 0, std::max(all.size(), names.size())));
        QList<one_water *> placed(nslots, nullptr);
        const bool byIndex = sdata->formatcode > format_index_placement;

        // Waters that are dropped or replaced end up here and are freed with it.
        sim_data discarded;
        int ordinal = 0;
        for (auto it = all.constBegin(); it != all.constEnd(); ++it) {
            ++ordinal;
            const QJsonObject o = it.value().toObject();
            one_water *w = factory.setup_one_water();
            w->name = text(o, u"name");
            w->index = integer(o, u"index");
            w->date_str = text(o, u"date_str");
            w->date_utc = integer(o, u"date_utc");
            w->date_updated = text(o, u"date_updated");
            w->date_utcUpdated = integer(o, u"date_utcUpdated");
            w->densitymass = real(o, u"densitymass");
            w->TC = real(o, u"TC");
            w->activitymethod = glob.activityType_toEnum(text(o, u"activitymethod"));
            w->activitywater = glob.activityWaterType_toEnum(text(o, u"activitywater"));
            w->chargebalance = flag(o, u"chargebalance");
            w->chargebalanceSolute = text(o, u"chargebalanceSolute");
            w->alkSet = flag(o, u"alkSet");
            w->alkmmeq = real(o, u"alkmmeq");
            w->alkmeq = real(o, u"alkmeq");
            if (w->alkmeq <= 0.0)
                w->alkmeq = w->alkmmeq * 0.001;
            w->alkmgeq = real(o, u"alkmgeq");
            w->alkUnit = integer(o, u"alkUnit");
            const QString alkElem = text(o, u"alkElem");
            if (!alkElem.isEmpty())
                w->alkElem = alkElem;
            w->Ehimposed = real(o, u"Ehimposed");
            w->Ehresult = real(o, u"Ehresult");
            w->pHcomp = real(o, u"pHcomp");
            w->Hmolal = real(o, u"Hmolal");
            w->HMolar = real(o, u"HMolar");
            w->pHspcn = real(o, u"pHspcn");
            w->typeH = glob.unitH_toEnum(text(o, u"typeH"));
            w->concnunitElem = glob.unitConcn_toEnum(text(o, u"concnunitElem"));
            w->concnunit = glob.unitConcn_toEnum(text(o, u"concnunit"));
            w->concnunitGas = glob.unitConcnGas_toEnum(text(o, u"concnunitGas"));
            w->description = text(o, u"description");

            for (const QJsonValue &v : array(o, u"composition")) {
                const QJsonObject e = v.toObject();
                const QString element = text(e, u"element");
                if (element.isEmpty())
                    continue;
                auto *c = new one_elementComp;
                c->element = element;
                const QString solute = text(e, u"solute");
                c->solute = solute.isEmpty() ? element : solute;
                c->molal = real(e, u"molal");
                c->Molar = real(e, u"Molar");
                c->ppm = real(e, u"ppm");
                c->compoption = integer(e, u"compoption");
                c->solidname = text(e, u"solidname");
                c->statsat = flag(e, u"statsat");
                c->satfactor = real(e, u"satfactor");
                c->redoxname = text(e, u"redoxname");
                c->typeeqn = integer(e, u"typeeqn");
                c->solratio = real(e, u"solratio");
                c->gasname = text(e, u"gasname");
                w->composition.append(c);
            }

            // A stored dissolved-oxygen condition is one in use: the writer stores it
            // only then, so it must survive the next save.
            const QJsonObject o2 = object(o, u"redoxO2g");
            if (!o2.isEmpty()) {
                if (!w->redoxO2g)
                    w->redoxO2g = new one_elementComp;
                one_elementComp *c = w->redoxO2g;
                c->molal = real(o2, u"molal");
                c->Molar = real(o2, u"Molar");
                c->ppm = real(o2, u"ppm");
                c->compoption = integer(o2, u"compoption");
                c->solidname = text(o2, u"swapsolid");
                c->statsat = flag(o2, u"statsat");
                c->satfactor = real(o2, u"satfactor");
                c->redoxname = text(o2, u"swapredox");
                c->typeeqn = integer(o2, u"typeeqn");
                c->solratio = real(o2, u"solratio");
                w->redox = true;
            }

            for (const QJsonValue &v : array(o, u"compositiongas")) {
                const QJsonObject e = v.toObject();
                const QString name = text(e, u"name");
                if (name.isEmpty())
                    continue;
                auto *g = new one_gasComp;
                g->asfloat = flag(e, u"asfloat");
                g->name = name;
                g->ecomp = text(e, u"ecomp");
                g->typeog = units_concn_gas(integer(e, u"typeog"));
                g->concnatm = real(e, u"concnatm");
                g->concnfc = real(e, u"concnfc");
                w->compositiongas.append(g);
            }

            const QJsonObject mix = object(o, u"mix");
            if (!mix.isEmpty()) {
                w->statmixing = flag(mix, u"statmixing");
                w->stattitrate = flag(mix, u"stattitrate");
                const QJsonObject md = object(mix, u"mixdata");
                if (!md.isEmpty()) {
                    auto *m = new one_water_mixModel;
                    m->idwaterone = integer(md, u"idwaterone");
                    m->idwatertwo = integer(md, u"idwatertwo");
                    m->namewaterone = text(md, u"namewaterone");
                    m->namewatertwo = text(md, u"namewatertwo");
                    m->volumeone = real(md, u"volumeone");
                    m->volumetwo = real(md, u"volumetwo");
                    m->titrationph = realflag(md, u"titrationph");
                    m->idelement = integer(md, u"idelement");
                    const QString nameelement = text(md, u"nameelement");
                    if (!nameelement.isEmpty())
                        m->symbolelement = nameelement;
                    const QString symbolelement = text(md, u"symbolelement");
                    if (!symbolelement.isEmpty())
                        m->symbolelement = symbolelement;
                    m->targetTC = real(md, u"targetTC");
                    m->targetph = real(md, u"targetph");
                    m->targetconcn = real(md, u"targetconcn");
                    m->targetcunit = glob.unitConcn_toEnum(text(md, u"targetcunit"));
                    w->mixdata = m;
                }
            }

            w->results = nullptr;
            const QJsonObject res = object(o, u"results");
            if (!res.isEmpty())
                w->results = json_read_water_result(res, w);

            // Placement: by stored index in current files, by name in older ones.
            int slot = -1;
            if (byIndex) {
                if (w->index >= 1 && w->index <= nslots)
                    slot = w->index - 1;
                else
                    qDebug() << "JR: #### input water " << w->index << w->name << " not assigned";
            } else {
                for (int k = 0; k < nslots && k < names.size(); ++k) {
                    if (names.at(k).compare(w->name, Qt::CaseInsensitive) == 0) {
                        slot = k;
                        break;
                    }
                }
                if (slot < 0) {
                    qDebug() << "JR: ## water names mismatch : [" << w->name << "]";
                    qDebug() << "       not assigned to initial dataset";
                } else {
                    w->index = ordinal;
                }
            }
            if (slot < 0) {
                discarded.adopt(w);
                continue;
            }
            if (placed.at(slot))
                discarded.adopt(placed.at(slot));
            placed[slot] = w;
        }

        if (n < 0)
            qDebug() << "JR ##### incorrect no. of waters data blocks found, " << nwatersBefore
                     << " / " << n << ".";

        for (qsizetype k = placed.size() - 1; k >= 0; --k) {
            if (placed.at(k) && placed.at(k)->index >= 1)
                continue;
            qDebug() << "JR ## removing allocated space for water " << k
                     << (k < names.size() ? names.at(k) : QString());
            if (placed.at(k))
                discarded.adopt(placed.at(k));
            placed.removeAt(k);
        }
        for (one_water *w : std::as_const(placed))
            sdata->waters.append(sdata->adopt(w));
    }

    sdata->nwaters = int(sdata->waters.size());
    if (sdata->waters.isEmpty()) {
        qDebug() << "JR ##### no water data was found in the .jsdb file.";
        qDebug() << "         water data segment of the .jsdb is corrupt.";
    }
    return status;
}

// ------------------------------------------------------------------ results

QJsonObject jsdbfile_mgr::json_write_water_result(one_water *water, sbatch *batch)
{
    QJsonObject o;
    const one_water_result *r = water ? water->results : nullptr;
    if (!r)
        return o;
    o.insert(u"date_str", r->date_str);
    o.insert(u"date_utc", of(r->date_utc));
    o.insert(u"TC", of(r->TC));
    o.insert(u"densitymass", of(r->densitymass));
    o.insert(u"ionicstrength", of(r->ionicstrength));
    o.insert(u"chargebalance", of(r->chargebalance));
    o.insert(u"tds", of(r->tds));
    o.insert(u"alkCarb", of(r->alkCarb));
    o.insert(u"conduct", of(r->conduct));
    o.insert(u"dielectConst", of(r->dielectConst));
    o.insert(u"Eh", of(r->Eh));
    o.insert(u"resultEh", of(r->resultEh));
    o.insert(u"pH", of(r->pH));
    o.insert(u"resultpH", of(r->resultpH));
    o.insert(u"loops", of(r->loops));
    o.insert(u"converged", of(r->converged));

    const one_ctrlset *cs = batch && batch->sdata ? batch->sdata->ctrlset : nullptr;
    if (cs && cs->redox) {
        for (const auto &[k, c] : ratio_conditions(water)) {
            o.insert("comp-" + QString::number(k), of(c->solratio));
            o.insert("label-" + QString::number(k), "redox " + c->redoxname + " solutes ratio ");
        }
    }

    rows elems;
    for (const one_waterResult_element *e : r->soln_elem) {
        if (!e)
            continue;
        QJsonObject x = elems.next();
        x.insert(u"element", e->element);
        x.insert(u"cmolal", of(e->cmolal));
        x.insert(u"cMolar", of(e->cMolar));
        x.insert(u"cppm", of(e->cppm));
        elems.append(x);
    }
    o.insert(u"soln_elem", elems.array);

    const auto solutes = [](const QList<one_waterResult_solute *> &list, bool withActivity) {
        rows arr;
        for (const one_waterResult_solute *s : list) {
            if (!s)
                continue;
            QJsonObject x = arr.next();
            x.insert(u"solute", s->solute);
            x.insert(u"formula", s->formula);
            x.insert(u"cmolal", of(s->cmolal));
            x.insert(u"cMolar", of(s->cMolar));
            x.insert(u"gamma", of(s->gamma));
            if (withActivity)
                x.insert(u"activity", of(s->activity));
            arr.append(x);
        }
        return arr.array;
    };
    o.insert(u"soln_aq", solutes(r->soln_aq, true));
    o.insert(u"soln_gas", solutes(r->soln_gas, false));

    const auto rxns = [](const QList<one_waterResult_rxn *> &list, QStringView nameKey, bool withSat) {
        rows arr;
        for (const one_waterResult_rxn *x : list) {
            if (!x)
                continue;
            QJsonObject e = arr.next();
            e.insert(nameKey, x->name);
            e.insert(u"formula", x->formula);
            e.insert(u"eqk10", of(x->eqk10));
            if (withSat)
                e.insert(u"sat", of(x->sat));
            arr.append(e);
        }
        return arr.array;
    };
    o.insert(u"soln_aqrxns", rxns(r->soln_aqrxns, u"aqrxn", false));
    o.insert(u"soln_solidrxns", rxns(r->soln_solidrxns, u"solidrxn", true));
    return o;
}

one_water_result *jsdbfile_mgr::json_read_water_result(QJsonObject o, one_water *water)
{
    auto *r = new one_water_result;
    r->date_str = text(o, u"date_str");
    r->date_utc = integer(o, u"date_utc");
    r->TC = real(o, u"TC");
    r->densitymass = real(o, u"densitymass");
    r->ionicstrength = real(o, u"ionicstrength");
    r->chargebalance = real(o, u"chargebalance");
    r->tds = real(o, u"tds");
    r->alkCarb = real(o, u"alkCarb");
    r->conduct = real(o, u"conduct");
    r->dielectConst = real(o, u"dielectConst");
    r->Eh = real(o, u"Eh");
    r->resultEh = real(o, u"resultEh");
    r->pH = real(o, u"pH");
    r->resultpH = real(o, u"resultpH");
    r->loops = integer(o, u"loops");
    r->converged = realflag(o, u"converged");

    if (water && sdata->ctrlset && sdata->ctrlset->redox) {
        for (const auto &[k, c] : ratio_conditions(water)) {
            r->comp.append(real(o, QString("comp-") + QString::number(k)));
            r->label.append(text(o, QString("label-") + QString::number(k)));
        }
    }

    for (const QJsonValue &v : array(o, u"soln_elem")) {
        const QJsonObject x = v.toObject();
        auto *e = new one_waterResult_element;
        e->element = text(x, u"element");
        e->cmolal = real(x, u"cmolal");
        e->cMolar = real(x, u"cMolar");
        e->cppm = real(x, u"cppm");
        r->soln_elem.append(e);
    }
    const auto solutes = [](const QJsonArray &arr, QList<one_waterResult_solute *> &list,
                            bool withActivity) {
        for (const QJsonValue &v : arr) {
            const QJsonObject x = v.toObject();
            auto *s = new one_waterResult_solute;
            s->solute = text(x, u"solute");
            s->formula = text(x, u"formula");
            s->cmolal = real(x, u"cmolal");
            s->cMolar = real(x, u"cMolar");
            s->cppm = real(x, u"cppm");
            s->gamma = real(x, u"gamma");
            if (withActivity)
                s->activity = real(x, u"activity");
            list.append(s);
        }
    };
    solutes(array(o, u"soln_aq"), r->soln_aq, true);
    solutes(array(o, u"soln_gas"), r->soln_gas, false);

    const auto rxns = [](const QJsonArray &arr, QList<one_waterResult_rxn *> &list,
                         QStringView nameKey, bool withSat) {
        for (const QJsonValue &v : arr) {
            const QJsonObject x = v.toObject();
            auto *e = new one_waterResult_rxn;
            e->name = text(x, nameKey);
            e->formula = text(x, u"formula");
            e->eqk10 = real(x, u"eqk10");
            if (withSat)
                e->sat = real(x, u"sat");
            list.append(e);
        }
    };
    rxns(array(o, u"soln_aqrxns"), r->soln_aqrxns, u"aqrxn", false);
    rxns(array(o, u"soln_solidrxns"), r->soln_solidrxns, u"solidrxn", true);
    return r;
}
