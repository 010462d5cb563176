// Sections of the waters: settings, composition and gas conditions, mixing data and
// the speciation result nested in each water.

#include "jsdbfile_mgr.h"

#include "jsdb_fields.h"
#include "jsdb_stream.h"
#include "jsdb_values.h"

#include <QDebug>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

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

namespace {

QString water_key(qsizetype i) { return QStringLiteral("water_idx_") + QString::number(i); }

QJsonArray water_names(const sim_data *sd)
{
    QJsonArray list;
    for (const one_water *w : sd->waters)
        list.append(w ? w->name : QString());
    return list;
}

// The object of the water at position i, which is not null.
QJsonObject water_object(sbatch *batch, qsizetype i)
{
    const sim_data *sd = batch->sdata;
    const one_water *w = sd->waters.at(i);
    QJsonObject o;
    write_fields(o, *w, water_fields);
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
        o.insert(u"results", jsdbfile_mgr::json_write_water_result(const_cast<one_water *>(w), batch));
    return o;
}

// The member keys of the waters with their positions, in the order the section lists them.
std::vector<std::pair<QString, qsizetype>> water_keys(const sim_data *sd)
{
    std::vector<std::pair<QString, qsizetype>> keys;
    keys.reserve(std::size_t(sd->waters.size()));
    for (qsizetype i = 0; i < sd->waters.size(); ++i)
        if (sd->waters.at(i))
            keys.emplace_back(water_key(i), i);
    std::sort(keys.begin(), keys.end());
    return keys;
}

} // namespace

QJsonObject jsdbfile_mgr::json_write_waters(sbatch *batch)
{
    const sim_data *sd = batch->sdata;
    QJsonObject sec;
    members all;
    sec.insert(u"nwaters", count(sd->waters.size()));
    for (const auto &[key, i] : water_keys(sd))
        all.add(key, water_object(batch, i));
    sec.insert(u"list", water_names(sd));
    sec.insert(u"allwaters", all.object());
    return sec;
}

void jsdbfile_mgr::json_write_waters(sbatch *batch, document_writer &doc)
{
    const sim_data *sd = batch->sdata;
    doc.begin_object(QStringLiteral("waters"));
    doc.begin_object(QStringLiteral("allwaters"));
    for (const auto &[key, i] : water_keys(sd))
        doc.member(key, water_object(batch, i));
    doc.end_object();
    doc.member(QStringLiteral("list"), water_names(sd));
    doc.member(QStringLiteral("nwaters"), count(sd->waters.size()));
    doc.end_object();
}

namespace {

// The count of waters the section gives, or none when "nwaters" is no count.
std::optional<int> waters_count(const QJsonObject &sec, int nwatersBefore, const problems &where)
{
    const QJsonValue countValue = sec.value(u"nwaters");
    const QString countText = countValue.toString();
    const bool notText = !countValue.isUndefined() && !countValue.isString();
    bool bad = false;
    const int n = detail::to_integer(countText, bad);
    if (!notText && !bad && n >= 0)
        return n;
    if (n < 0)
        qDebug() << "JR ##### incorrect no. of waters data blocks found, " << nwatersBefore << " / " << n << ".";
    const QString what = notText ? QStringLiteral("is not a count of waters written as a text")
                                 : QStringLiteral("\"%1\" is not a count of waters").arg(countText);
    where.add(u"nwaters", what + QStringLiteral("; the waters are not read (code %1)").arg(jsdbfile_mgr::err_waters_count));
    return std::nullopt;
}

// The scalar settings of a water, with the two that have a default of their own.
void read_water_settings(one_water &w, const QJsonObject &o, const problems &where)
{
    const QString alkElemDefault = w.alkElem;
    read_fields(w, o, water_fields, where);
    w.index = integer(o, u"index");
    if (w.alkmeq <= 0.0)
        w.alkmeq = w.alkmmeq * 0.001;
    w.alkElem = text(o, u"alkElem");
    if (w.alkElem.isEmpty())
        w.alkElem = alkElemDefault;
}

// The composition conditions; an entry without element is passed over.
void read_composition(one_water &w, const QJsonObject &o, const problems &where)
{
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
        w.composition.append(c);
    }
}

// A stored dissolved-oxygen condition is one in use: the writer stores it only then, so it
// must survive the next save.
void read_redoxO2g(one_water &w, const QJsonObject &o, const problems &where)
{
    const QJsonObject o2 = object(o, u"redoxO2g");
    if (o2.isEmpty())
        return;
    if (!w.redoxO2g)
        w.redoxO2g = new one_elementComp;
    read_fields(*w.redoxO2g, o2, o2_comp_fields(), where);
    redox_solutes_read(*w.redoxO2g, o2);
    w.redox = true;
}

// The gas conditions; an entry without name is passed over.
void read_gas_conditions(one_water &w, const QJsonObject &o, const problems &where)
{
    for (const auto &v : array(o, u"compositiongas")) {
        const QJsonObject e = v.toObject();
        if (text(e, u"name").isEmpty())
            continue;
        auto *g = new one_gasComp;
        read_fields(*g, e, gas_comp_fields, where);
        w.compositiongas.append(g);
    }
}

// The mixing or titration flags and record.
void read_mixing(one_water &w, const QJsonObject &o, const problems &where)
{
    const QJsonObject mix = object(o, u"mix");
    if (mix.isEmpty())
        return;
    w.statmixing = flag(mix, u"statmixing");
    w.stattitrate = flag(mix, u"stattitrate");
    const QJsonObject md = object(mix, u"mixdata");
    if (md.isEmpty())
        return;
    auto *m = new one_water_mixModel;
    read_fields(*m, md, mix_fields, where);
    if (m->symbolelement.isEmpty())
        m->symbolelement = text(md, u"nameelement");
    w.mixdata = m;
}

// Where the waters read go: slots that blocks fill, by stored index in current files and by
// name in older ones.
struct water_slots
{
    bool byIndex = false;
    QList<QString> names; // the section's "list"
    QList<one_water *> placed;
    sim_data discarded; // waters dropped or replaced, freed with it
};

// The slot of a water by its stored index, or -1.
int slot_by_index(const one_water &w, const water_slots &places, const problems &where)
{
    const int nslots = int(places.placed.size());
    if (w.index >= 1 && w.index <= nslots)
        return w.index - 1;
    qDebug() << "JR: #### input water " << w.index << w.name << " not assigned";
    where.add(u"index", QStringLiteral("%1 is not a place among the %2 waters listed; the water is not read")
                            .arg(w.index)
                            .arg(nslots));
    return -1;
}

// The slot of the first listed name equal to the water's, case ignored, or -1; the water's
// index becomes the ordinal of its block.
int slot_by_name(one_water &w, const water_slots &places, int ordinal, const problems &where)
{
    const qsizetype nslots = std::min(places.placed.size(), places.names.size());
    for (qsizetype k = 0; k < nslots; ++k) {
        if (places.names.at(k).compare(w.name, Qt::CaseInsensitive) == 0) {
            w.index = ordinal;
            return int(k);
        }
    }
    qDebug() << "JR: ## water names mismatch : [" << w.name << "]";
    qDebug() << "       not assigned to initial dataset";
    where.add(u"name", QStringLiteral("\"%1\" is not in the list of waters; the water is not read").arg(w.name));
    return -1;
}

// Puts the water of the block with this ordinal in its slot, or drops it; a later block of
// the same slot replaces an earlier one.
void place_water(water_slots &places, one_water *w, int ordinal, const problems &where)
{
    const int slot = places.byIndex ? slot_by_index(*w, places, where) : slot_by_name(*w, places, ordinal, where);
    if (slot < 0) {
        places.discarded.adopt(w);
        return;
    }
    if (one_water *earlier = places.placed.at(slot)) {
        where.add(QStringLiteral("takes the place of \"%1\", which is not read").arg(earlier->name));
        places.discarded.adopt(earlier);
    }
    places.placed[slot] = w;
}

// Removes, from the last to the first, every slot that no block filled.
void drop_unfilled_slots(water_slots &places)
{
    for (qsizetype k = places.placed.size() - 1; k >= 0; --k) {
        one_water *w = places.placed.at(k);
        if (w && w->index >= 1)
            continue;
        qDebug() << "JR ## removing allocated space for water " << k
                 << (k < places.names.size() ? places.names.at(k) : QString());
        if (w)
            places.discarded.adopt(w);
        places.placed.removeAt(k);
    }
}

} // namespace

int jsdbfile_mgr::json_read_waters(QJsonObject top)
{
    const int nwatersBefore = sdata->nwaters;
    sdata->waters.clear();

    const QJsonObject sec = object(top, u"waters");
    int status = sec.isEmpty() ? err_waters : 0;
    if (status == 0) {
        // A count that is no count cannot place a single water: the waters are not read.
        const std::optional<int> n = waters_count(sec, nwatersBefore, record_problems(u"waters", QString()));
        if (n)
            json_read_water_blocks(sec, *n);
        else
            status = err_waters_count;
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

void jsdbfile_mgr::json_read_water_blocks(const QJsonObject &sec, int n)
{
    water_slots places;
    places.byIndex = sdata->formatcode > format_index_placement;
    for (const auto &v : array(sec, u"list"))
        places.names.append(v.toString());
    const records all = records_of(sec, u"allwaters", set_waters);
    // Slots are empty until a block fills them, and a count larger than the section holds
    // gets no more of them than its blocks and names could fill.
    places.placed.resize(std::clamp<qsizetype>(n, 0, std::max(all.size(), places.names.size())), nullptr);

    for (qsizetype block = 0; block < all.size(); ++block) {
        QString unreadable;
        const QJsonObject o = all.object(block, &unreadable);
        const problems where = record_problems(u"waters", all.key(block));
        if (!unreadable.isEmpty())
            where.add(unreadable);
        place_water(places, json_read_water(o, where), int(block) + 1, where);
    }

    drop_unfilled_slots(places);
    for (one_water *w : std::as_const(places.placed))
        sdata->waters.append(sdata->adopt(w));
}

one_water *jsdbfile_mgr::json_read_water(const QJsonObject &o, const problems &where)
{
    one_water *w = factory.setup_one_water();
    read_water_settings(*w, o, where);
    read_composition(*w, o, where);
    read_redoxO2g(*w, o, where);
    read_gas_conditions(*w, o, where);
    read_mixing(*w, o, where);
    // The result is read after the composition, on which its ratios depend.
    w->results = nullptr;
    const QJsonObject res = object(o, u"results");
    if (!res.isEmpty())
        w->results = json_read_water_result(res, w);
    return w;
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
            r->comp.append(real(o, QString("comp-") + QString::number(k), where));
            r->label.append(text(o, QString("label-") + QString::number(k)));
        }
    }

    const auto none = [](auto &, const QJsonObject &) {};
    read_rows(r->soln_elem, array(o, u"soln_elem"), result_element_fields, where, none);
    // "cppm" is read though never written.
    read_rows(r->soln_aq, array(o, u"soln_aq"), result_solute_fields, where,
              [&where](one_waterResult_solute &s, const QJsonObject &row) {
                  s.cppm = real(row, u"cppm", where);
                  read_fields(s, row, result_activity_field, where);
              });
    read_rows(r->soln_gas, array(o, u"soln_gas"), result_solute_fields, where,
              [&where](one_waterResult_solute &s, const QJsonObject &row) { s.cppm = real(row, u"cppm", where); });
    read_rows(r->soln_aqrxns, array(o, u"soln_aqrxns"), result_rxn_fields, where,
              [](one_waterResult_rxn &x, const QJsonObject &row) { x.name = text(row, u"aqrxn"); });
    read_rows(r->soln_solidrxns, array(o, u"soln_solidrxns"), result_rxn_fields, where,
              [&where](one_waterResult_rxn &x, const QJsonObject &row) {
                  x.name = text(row, u"solidrxn");
                  x.sat = real(row, u"sat", where);
              });
    return r;
}
