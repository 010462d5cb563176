// Sections of the waters: settings, composition and gas conditions, mixing data and
// the speciation result nested in each water.

#include "jsdbfile_mgr.h"

#include "jsdb_fields.h"
#include "jsdb_values.h"

#include <QDebug>

using namespace jsdb;

namespace {

QJsonObject write_redoxO2g(const one_elementComp *c, const QString &o2name)
{
    QJsonObject o;
    write_fields(o, *c, o2_comp_fields());
    redox_solutes_write(o, *c);
    o.insert(u"element", o2name);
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
    const sim_data *sd = batch->sdata;
    QJsonObject sec;
    QJsonArray list;
    members all;
    sec.insert(u"nwaters", count(sd->waters.size()));
    for (qsizetype i = 0; i < sd->waters.size(); ++i) {
        const one_water *w = sd->waters.at(i);
        list.append(w ? w->name : QString());
        if (!w)
            continue;
        QJsonObject o;
        write_fields(o, *w, water_fields);
        write_fields(o, *w, water_result_pH_field);
        o.insert(u"index", count(i + 1));
        o.insert(u"alkElem", w->alkElem);

        o.insert(u"composition", write_rows(w->composition, element_comp_fields,
                                            [](QJsonObject &row, const one_elementComp &c) {
                                                row.insert(u"solute", c.solute);
                                                redox_solutes_write(row, c);
                                            }));
        if (w->redox && w->redoxO2g)
            o.insert(u"redoxO2g", write_redoxO2g(w->redoxO2g, sd->nameO2aq));
        o.insert(u"compositiongas", write_rows(w->compositiongas, gas_comp_fields));

        QJsonObject mix;
        mix.insert(u"statmixing", of(w->statmixing));
        mix.insert(u"stattitrate", of(w->stattitrate));
        // A set flag without mixing record leaves "mixdata" out; it reads back as none.
        if ((w->statmixing || w->stattitrate) && w->mixdata) {
            QJsonObject md;
            write_fields(md, *w->mixdata, mix_fields);
            mix.insert(u"mixdata", md);
        }
        o.insert(u"mix", mix);

        if (w->results)
            o.insert(u"results", json_write_water_result(const_cast<one_water *>(w), batch));
        all.add(QString("water_idx_") + QString::number(i), o);
    }
    sec.insert(u"list", list);
    sec.insert(u"allwaters", all.object());
    return sec;
}

int jsdbfile_mgr::json_read_waters(QJsonObject top)
{
    const int nwatersBefore = sdata->nwaters;
    sdata->waters.clear();

    const QJsonObject sec = object(top, u"waters");
    int status = sec.isEmpty() ? err_waters : 0;
    // A count that is no count cannot place a single water: the waters are not read.
    const QJsonValue countValue = sec.value(u"nwaters");
    const QString countText = countValue.toString();
    const bool notText = !countValue.isUndefined() && !countValue.isString();
    bool bad = false;
    const int n = detail::to_integer(countText, bad);
    if (status == 0 && (notText || bad || n < 0)) {
        if (n < 0)
            qDebug() << "JR ##### incorrect no. of waters data blocks found, " << nwatersBefore << " / " << n << ".";
        const QString what = notText ? QStringLiteral("is not a count of waters written as a text")
                                     : QStringLiteral("\"%1\" is not a count of waters").arg(countText);
        record_problems(u"waters", QString())
            .add(u"nwaters", what + QStringLiteral("; the waters are not read (code %1)").arg(err_waters_count));
        status = err_waters_count;
    } else if (status == 0) {
        QList<QString> names;
        for (const auto &v : array(sec, u"list"))
            names.append(v.toString());
        const records all = records_of(sec, u"allwaters", set_waters);
        // Slots are empty until a block fills them, and a count larger than the section
        // holds gets no more of them than its blocks and names could fill.
        const int nslots = int(std::clamp<qsizetype>(n, 0, std::max(all.size(), names.size())));
        QList<one_water *> placed(nslots, nullptr);
        const bool byIndex = sdata->formatcode > format_index_placement;

        // Waters that are dropped or replaced end up here and are freed with it.
        sim_data discarded;
        int ordinal = 0;
        for (qsizetype block = 0; block < all.size(); ++block) {
            ++ordinal;
            QString unreadable;
            const QJsonObject o = all.object(block, &unreadable);
            one_water *w = factory.setup_one_water();
            const problems where = record_problems(u"waters", all.key(block));
            if (!unreadable.isEmpty())
                where.add(unreadable);
            const QString alkElemDefault = w->alkElem;
            read_fields(*w, o, water_fields, where);
            w->index = integer(o, u"index");
            if (w->alkmeq <= 0.0)
                w->alkmeq = w->alkmmeq * 0.001;
            w->alkElem = text(o, u"alkElem");
            if (w->alkElem.isEmpty())
                w->alkElem = alkElemDefault;

            for (const auto &v : array(o, u"composition")) {
                const QJsonObject e = v.toObject();
                if (text(e, u"element").isEmpty())
                    continue;
                auto *c = new one_elementComp;
                read_fields(*c, e, element_comp_fields, where);
                c->solute = text(e, u"solute");
                redox_solutes_read(*c, e);
                if (c->solute.isEmpty())
                    c->solute = c->element;
                w->composition.append(c);
            }

            // A stored dissolved-oxygen condition is one in use: the writer stores it
            // only then, so it must survive the next save.
            const QJsonObject o2 = object(o, u"redoxO2g");
            if (!o2.isEmpty()) {
                if (!w->redoxO2g)
                    w->redoxO2g = new one_elementComp;
                read_fields(*w->redoxO2g, o2, o2_comp_fields(), where);
                redox_solutes_read(*w->redoxO2g, o2);
                w->redox = true;
            }

            for (const auto &v : array(o, u"compositiongas")) {
                const QJsonObject e = v.toObject();
                if (text(e, u"name").isEmpty())
                    continue;
                auto *g = new one_gasComp;
                read_fields(*g, e, gas_comp_fields, where);
                w->compositiongas.append(g);
            }

            const QJsonObject mix = object(o, u"mix");
            if (!mix.isEmpty()) {
                w->statmixing = flag(mix, u"statmixing");
                w->stattitrate = flag(mix, u"stattitrate");
                const QJsonObject md = object(mix, u"mixdata");
                if (!md.isEmpty()) {
                    auto *m = new one_water_mixModel;
                    read_fields(*m, md, mix_fields, where);
                    if (m->symbolelement.isEmpty())
                        m->symbolelement = text(md, u"nameelement");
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
                else {
                    qDebug() << "JR: #### input water " << w->index << w->name << " not assigned";
                    where.add(u"index", QStringLiteral("%1 is not a place among the %2 waters listed; the water "
                                                        "is not read")
                                            .arg(w->index)
                                            .arg(nslots));
                }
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
                    where.add(u"name", QStringLiteral("\"%1\" is not in the list of waters; the water is not read")
                                           .arg(w->name));
                } else {
                    w->index = ordinal;
                }
            }
            if (slot < 0) {
                discarded.adopt(w);
                continue;
            }
            if (placed.at(slot)) {
                where.add(QStringLiteral("takes the place of \"%1\", which is not read").arg(placed.at(slot)->name));
                discarded.adopt(placed.at(slot));
            }
            placed[slot] = w;
        }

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
    if (status == err_waters)
        problem(u"waters", QStringLiteral("missing or empty (code %1)").arg(err_waters));
    else if (sdata->waters.isEmpty())
        problem(u"waters", QStringLiteral("no water could be read"));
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
    write_fields(o, *r, result_fields);

    const one_ctrlset *cs = batch && batch->sdata ? batch->sdata->ctrlset : nullptr;
    if (cs && cs->redox) {
        for (const auto &[k, c] : ratio_conditions(water)) {
            o.insert("comp-" + QString::number(k), of(c->solratio));
            o.insert("label-" + QString::number(k), "redox " + c->redoxname + " solutes ratio ");
        }
    }

    o.insert(u"soln_elem", write_rows(r->soln_elem, result_element_fields));
    o.insert(u"soln_aq", write_rows(r->soln_aq, result_solute_fields, [](QJsonObject &row, const auto &x) {
                 write_fields(row, x, result_activity_field);
             }));
    o.insert(u"soln_gas", write_rows(r->soln_gas, result_solute_fields));
    o.insert(u"soln_aqrxns", write_rows(r->soln_aqrxns, result_rxn_fields, [](QJsonObject &row, const auto &x) {
                 row.insert(u"aqrxn", x.name);
             }));
    o.insert(u"soln_solidrxns",
             write_rows(r->soln_solidrxns, result_rxn_fields, [](QJsonObject &row, const auto &x) {
                 row.insert(u"solidrxn", x.name);
                 row.insert(u"sat", of(x.sat));
             }));
    return o;
}

one_water_result *jsdbfile_mgr::json_read_water_result(QJsonObject o, one_water *water)
{
    const problems where = record_problems(u"waters", (water ? water->name : QString()) + QStringLiteral(" results"));
    auto *r = new one_water_result;
    read_fields(*r, o, result_fields, where);

    if (water && sdata->ctrlset && sdata->ctrlset->redox) {
        for (const auto &[k, c] : ratio_conditions(water)) {
            r->comp.append(real(o, QString("comp-") + QString::number(k)));
            r->label.append(text(o, QString("label-") + QString::number(k)));
        }
    }

    const auto none = [](auto &, const QJsonObject &) {};
    read_rows(r->soln_elem, array(o, u"soln_elem"), result_element_fields, where, none);
    // "cppm" is read though never written.
    read_rows(r->soln_aq, array(o, u"soln_aq"), result_solute_fields, where,
              [&where](one_waterResult_solute &s, const QJsonObject &row) {
                  s.cppm = real(row, u"cppm");
                  read_fields(s, row, result_activity_field, where);
              });
    read_rows(r->soln_gas, array(o, u"soln_gas"), result_solute_fields, where,
              [](one_waterResult_solute &s, const QJsonObject &row) { s.cppm = real(row, u"cppm"); });
    read_rows(r->soln_aqrxns, array(o, u"soln_aqrxns"), result_rxn_fields, where,
              [](one_waterResult_rxn &x, const QJsonObject &row) { x.name = text(row, u"aqrxn"); });
    read_rows(r->soln_solidrxns, array(o, u"soln_solidrxns"), result_rxn_fields, where,
              [](one_waterResult_rxn &x, const QJsonObject &row) {
                  x.name = text(row, u"solidrxn");
                  x.sat = real(row, u"sat");
              });
    return r;
}
