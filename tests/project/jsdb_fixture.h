/*
 * Builds a project batch in memory for tests and turns a batch into bytes that can be compared.
 * full_batch fills the sim_data of a new sbatch section by section, using comp_of, solute and
 * reaction for the parts that repeat. Later sections point at records made in earlier ones, so the
 * order of the sections matters: the redox records take an element, a gas and two solutes already
 * in place. batch_of lists the records of an existing sim_data in a second batch, and saved_bytes
 * gives the bytes by which two batches can be compared.
 */
#pragma once
// A batch that holds every kind of record a project file stores, each stored field with a
// value that differs from the readers' fallbacks. Its saved form is kept in
// tests/data/project/full.jsdb, written before the readers and writers were table-driven.

#include "project/jsdbfile_mgr.h"
#include "foundation/sbatch.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <initializer_list>
#include <memory>
#include <utility>

namespace jsdb_fixture {

// Fills three parallel lists and sets count from their length, so the four always agree. {{"H",
// 1}, {"C", 1}, {"O", 3}} gives the ids 1, 2, 3 and a count of 3. The ids are places within this
// composition, not positions in sd->elements. The result is a plain new pointer that the caller
// must hang on a record.
inline one_comp_elements *comp_of(std::initializer_list<std::pair<const char *, double>> entries)
{
    auto *c = new one_comp_elements;
    int id = 1;
    for (const auto &[el, st] : entries) {
        c->element.append(el);
        c->stoich.append(st);
        c->element_id.append(id++);
    }
    c->count = int(c->element.size());
    return c;
}

// Hands the new record to sd through adopt and appends it to sd->solutes, so the order of the
// calls is the order of the list. The returned pointer lets full_batch link the same record into a
// redox pair. nsolutes is not touched here; the caller sets it after the last call. The suffixes
// keep the three texts apart: "Ca++" gives "Ca++f" and "Ca++std", so two swapped fields show.
inline one_solute *solute(sim_data *sd, const char *name, double charge,
                   std::initializer_list<std::pair<const char *, double>> comp)
{
    auto *s = new one_solute;
    s->thermo = new one_thermoData;
    s->name = name;
    s->formula = QString(name) + "f";
    s->formulaSTD = QString(name) + "std";
    s->type = aqueous;
    s->tag = 11;
    s->charge = charge;
    s->molwt = 61.0168;
    s->DHazero = 4.5;
    s->composition = comp_of(comp);
    sd->solutes.append(sd->adopt(s));
    return s;
}

// Returns a record that belongs to no sim_data yet, unlike solute: the caller has to pass it to
// adopt and place it in a list or link it from another record. Name, type and stoichiometry vary
// between calls; the other numbers and flags are the same for every reaction, so they say nothing
// about its chemistry.
inline one_rxn *reaction(const char *name, int type, std::initializer_list<std::pair<const char *, double>> stoich)
{
    auto *r = new one_rxn;
    r->name = name;
    r->formula = QString(name) + "f";
    r->formulaSTD = QString(name) + "std";
    r->name_species = name;
    r->expression = QString("expr ") + name;
    r->type = type;
    r->tag = 21;
    r->rdxrxn = true;
    r->orgcmpd = true;
    r->ne = 2;
    r->satfactor = 0.75;
    r->rdxcratio = 0.5;
    // A fixed composition, not derived from stoich: OH- gets Ca and C here as well.
    r->elemental = comp_of({{"Ca", 1}, {"C", 1}});
    r->composition = new one_comp_solutes;
    for (const auto &[s, st] : stoich) {
        r->composition->solute.append(s);
        r->composition->stoich.append(st);
        // The same id for each solute, and negative, so it can't be used as a position in a solute
        // list.
        r->composition->solute_id.append(-9);
    }
    r->composition->count = int(r->composition->solute.size());
    r->eqk = new one_rxn_eqk;
    r->eqk->tag = 31;
    r->eqk->type_eqn = eqkLog10_vantHoff;
    // One third has no finite decimal form and the other two carry 15 and 17 significant digits,
    // so a save that rounds its numbers changes them.
    const double coeffs[] = {-0.0434435123456789, 12.345678901234567, 1.0 / 3.0};
    // One pass fills five parallel lists, and eqk->count below has to equal the number of passes.
    // For k = 0, 1, 2 the quotients are 0, 0.5, 1, the eqkLog10 values -1.25, -2.5, -3.75 and the
    // temperatures 25, 50, 75, so a shifted or reversed list is noticed.
    for (int k = 0; k < 3; ++k) {
        r->eqk->order_idx.append(k);
        r->eqk->coeff.append(coeffs[k]);
        r->eqk->quotient.append(k * 0.5);
        r->eqk->eqkLog10.append(-1.25 * (k + 1));
        r->eqk->temperature.append(25.0 * (k + 1));
    }
    r->eqk->count = 3;
    r->preexp = 1e-9;
    r->ea = 41.8;
    r->adjust = 0.9;
    return r;
}

// A batch holding every kind of record with values that differ from the readers'
// fallbacks, each list already in the order the reader sorts it into.
inline std::unique_ptr<sbatch> full_batch(const QString &path)
{
    auto batch = std::make_unique<sbatch>();
    batch->simtype = batchKin;
    // A plain pointer into the batch, used as a shorthand while the batch is filled; it must not
    // be used once the returned batch is gone.
    sim_data *sd = batch->sdata;
    sd->file = path;
    sd->dbtype = eq36_96_sup;
    sd->dbref = "db/ref.db";
    sd->dbuser = "db/user.db";
    sd->description = "full project";
    sd->nameO2aq = "O2(aq)";

    one_ctrlset *cs = sd->make<one_ctrlset>();
    cs->dbaccess = false;
    cs->redox = true;
    cs->orgcmpd = true;
    cs->cbext = true;
    cs->matsolver = 1;
    cs->pivottol = 2e-15;
    cs->pivottolchkb = false;
    cs->csolvitmax = 77;
    cs->csolvcvg = 3e-7;
    cs->csolvcvgchkb = false;
    cs->csolvcmax = 7.5;
    cs->csolvcmin = 1e-50;
    cs->csolvclip = false;
    cs->csolvclipchkb = false;
    cs->csdxbound = 4.5;
    cs->csdxreset = 1.5;
    cs->csdxchkb = false;
    cs->cstrimchkb = false;
    cs->csjtrimflag = false;
    cs->cscbtrimflag = false;
    cs->csalktrimflag = false;
    cs->csjtrim = 2e-13;
    cs->cscbtrim = 3e-11;
    cs->csalktrim = 4e-11;
    cs->tlimithigh = 275.5;
    cs->tlimitlow = 0.5;
    sd->ctrlset = cs;

    // The first entry spells out std::pair because it fixes the type that the braced entries after
    // it take. The order counts too: Fe lands at index 2, where the redox pair below looks it up,
    // and it is the one element with redoxuse set.
    for (auto [sym, mw] : {std::pair{"C", 12.011}, {"Ca", 40.078}, {"Fe", 55.845}, {"O", 15.9994}}) {
        one_element *el = sd->make<one_element>();
        el->iduse = true;
        el->redoxuse = QString(sym) == "Fe";
        el->tag = 5;
        el->symbol = sym;
        el->molwt = mw;
        el->cvtmtoppm = 1000 * mw;
        el->basis = QString(sym) + "basis";
        el->basis_id = 3;
        sd->elements.append(el);
    }
    sd->nelements = int(sd->elements.size());

    // fe2 and fe3 are kept because the redox records below must point at these very records, not
    // at copies of the same name.
    solute(sd, "Ca++", 2, {{"Ca", 1}});
    one_solute *fe2 = solute(sd, "Fe++", 2, {{"Fe", 1}});
    one_solute *fe3 = solute(sd, "Fe+++", 3, {{"Fe", 1}});
    solute(sd, "H+", 1, {{"H", 1}});
    solute(sd, "HCO3-", -1, {{"H", 1}, {"C", 1}, {"O", 3}});
    sd->nsolutes = int(sd->solutes.size());

    // O2(g) has to stay second, since the gas redox record takes gases.at(1).
    for (const char *name : {"CO2(g)", "O2(g)"}) {
        auto *g = new one_gas;
        g->thermo = new one_thermoData;
        g->name = name;
        g->formula = QString(name) + "f";
        g->formulaSTD = QString(name) + "std";
        g->type = gas;
        g->tag = 9;
        g->molwt = 44.0095;
        g->fcoeff = 0.98;
        g->composition = QString(name) == "CO2(g)" ? comp_of({{"C", 1}, {"O", 2}}) : comp_of({{"O", 2}});
        sd->gases.append(sd->adopt(g));
    }
    sd->ngases = int(sd->gases.size());

    // A negative coefficient puts a species on the other side: OH- is made from one H2O less one
    // H+.
    sd->rxnsAq = {sd->adopt(reaction("CaHCO3+", aqueous, {{"Ca++", 1}, {"HCO3-", 1}})),
                  sd->adopt(reaction("OH-", aqueous, {{"H2O", 1}, {"H+", -1}}))};
    sd->rxnsGas = {sd->adopt(reaction("CO2(g)", gas, {{"HCO3-", 1}, {"H+", 1}}))};
    sd->rxnsSolid = {sd->adopt(reaction("Calcite", solid, {{"Ca++", 1}, {"HCO3-", 1}})),
                     sd->adopt(reaction("Siderite", solid, {{"Fe++", 1}, {"HCO3-", 1}}))};
    // Written out by hand, unlike the counts taken from size() above, so they must be changed
    // together with the three lists.
    sd->nrxnsAq = 2;
    sd->nrxnsGas = 1;
    sd->nrxnsSolid = 2;

    for (int i = 0; i < 2; ++i) {
        auto *s = new one_solid;
        s->thermo = new one_thermoData;
        s->name = i == 0 ? "Calcite" : "Siderite";
        s->formula = s->name + "f";
        s->formulaSTD = s->name + "std";
        s->type = solid;
        s->tag = 4;
        s->orgcmpd = true;
        s->molwt = 100.087;
        s->molarvolume = 36.934;
        s->densitymass = 2.7099;
        s->densitymolar = 0.027075;
        // The position in rxnsSolid of the reaction with the same name: 0 for Calcite, 1 for
        // Siderite. Reordering one of the two lists without the other breaks this link.
        s->idrxns = {i};
        s->nrxns = 1;
        s->composition = comp_of({{"Ca", 1}, {"C", 1}, {"O", 3}});
        s->fixeduse = true;
        sd->solids.append(sd->adopt(s));
    }
    sd->nsolids = 2;

    // This reaction goes into none of the rxns lists; it is reached through redoxpair of the two
    // records below, which share the one pointer. A save therefore has to write it from there.
    one_rxn *ferric = sd->adopt(reaction("Fe+++", redox, {{"Fe++", 1}, {"e-", -1}}));
    auto *pair = sd->make<one_rxnRedox>();
    pair->expression = "Fe+++ + e- = Fe++";
    pair->statredox = false;
    pair->statredoxpair = true;
    pair->ne = 1;
    pair->direction = -1;
    pair->concnratio = 0.125;
    pair->element = sd->elements.at(2);
    pair->redoxpair = ferric;
    // The oxidised form comes first, in the order the expression above names them.
    pair->solutes = {fe3, fe2};
    sd->redoxpairs.append(pair);
    auto *gpair = sd->make<one_rxnRedoxGas>();
    gpair->expression = "O2(g) + 4 e- = 2 O--";
    gpair->ne = 4;
    gpair->direction = 1;
    gpair->concnratio = 0.25;
    gpair->gas = sd->gases.at(1);
    gpair->redoxpair = ferric;
    gpair->solutes = {fe2};
    sd->redoxgases.append(gpair);

    auto *w = new one_water;
    w->index = 5; // the writer stores the position, not this
    w->name = "sea water";
    w->description = "from the bay";
    w->date_str = "2026-01-02T03:04:05";
    w->date_utc = 1767322245;
    w->date_updated = "2026-02-03T04:05:06";
    w->date_utcUpdated = 1770091506;
    w->densitymass = 1.025;
    w->TC = 12.5;
    w->activitymethod = ac_dh_davies;
    w->activitywater = acw_dh_bdot;
    w->chargebalance = true;
    w->chargebalanceSolute = "Ca++";
    w->alkSet = true;
    w->alkElem = "C";
    w->alkmmeq = 2.3;
    w->alkmeq = 0.0023;
    w->alkmgeq = 140.3;
    w->alkUnit = 2;
    w->Ehimposed = 0.35;
    w->Ehresult = 0.31;
    w->typeH = H;
    w->concnunitElem = Molar;
    w->concnunit = ppm;
    w->concnunitGas = atm;
    w->pHcomp = 8.1;
    w->Hmolal = 7.9e-9;
    w->HMolar = 8.1e-9;
    w->pHspcn = 8.05;
    // Makes one composition entry whose option decides what its last fields hold. comp_redox sets
    // redoxname, the ratio equation and 0.25; comp_gas sets gasname; otherwise the equation is
    // eqn_nernst_h2o with 0.75. The fields before them are the same for each entry apart from the
    // element and the solute, so "Ca" gets the solute "Casol".
    const auto entry = [](const char *el, comp_option_type option) {
        auto *c = new one_elementComp;
        c->element = el;
        c->solute = QString(el) + "sol";
        c->molal = 1e-3;
        c->Molar = 2e-3;
        c->ppm = 40.1;
        c->compoption = option;
        c->solidname = "Calcite";
        c->statsat = true;
        c->satfactor = 0.8;
        c->redoxname = option == comp_redox ? "Fe+++" : "";
        c->typeeqn = option == comp_redox ? eqn_solutes_ratio : eqn_nernst_h2o;
        c->solratio = option == comp_redox ? 0.25 : 0.75;
        c->gasname = option == comp_gas ? "CO2(g)" : "";
        return c;
    };
    // One entry for each branch of the lambda, with comp_solid taking neither the gas nor the
    // redox name.
    w->composition = {entry("C", comp_gas), entry("Ca", comp_solid), entry("Fe", comp_redox)};
    auto *gc = new one_gasComp;
    gc->asfloat = true;
    gc->name = "CO2(g)";
    gc->ecomp = "C";
    gc->typeog = atm;
    gc->concnatm = 3.5e-4;
    gc->concnfc = 3.4e-4;
    w->compositiongas = {gc};
    w->redox = true;
    // entry gives it the name "Fe+++" and the ratio 0.25, the same as the Fe entry of the
    // composition. The two lines below replace them, so that the two records can be told apart
    // after a read.
    w->redoxO2g = entry("O", comp_redox);
    w->redoxO2g->redoxname = "O2(g)";
    w->redoxO2g->solratio = 0.5;
    w->statmixing = true;
    // The values go in by position, so a field added to the record or moved within it has to be
    // followed here. The two fractions add up to 1.
    w->mixdata = new one_water_mixModel{1, 2, "river", "rain", 0.3, 0.7, true, 2, "Ca", 15.5, 7.5, 0.01, Molar};
    // Several results differ slightly from their neighbours: pH 8.2 against resultpH 8.04, density
    // 1.024 against the water's 1.025, Eh 0.35 against resultEh 0.29 and the water's Ehresult
    // 0.31. A reader or writer that mixes up two of them is caught.
    auto *r = new one_water_result;
    r->date_str = "2026-03-04T05:06:07";
    r->date_utc = 1772600767;
    r->TC = 12.5;
    r->pH = 8.2;
    r->resultpH = 8.04;
    r->densitymass = 1.024;
    r->ionicstrength = 0.7;
    r->chargebalance = -1e-12;
    r->alkCarb = 2.1e-3;
    r->conduct = 5.5;
    r->tds = 35000;
    r->dielectConst = 78.4;
    r->Eh = 0.35;
    r->resultEh = 0.29;
    r->loops = 17;
    r->converged = true;
    r->soln_elem = {new one_waterResult_element{"Ca", 0.0102, 0.0104, 412.5},
                    new one_waterResult_element{"", 0, 0, 0}};
    r->soln_aq = {new one_waterResult_solute{"Ca++", "Ca+2", 0.009, 0.0092, 0.25, 0.0023, 0, 0, tovu_not_found, {}}};
    r->soln_gas = {new one_waterResult_solute{"CO2(g)", "CO2", 0, 0, 0.99, 0, 0, 0, tovu_not_found, {}}};
    r->soln_aqrxns = {new one_waterResult_rxn{"OH-", "OH-", -13.99, 0}};
    r->soln_solidrxns = {new one_waterResult_rxn{"Calcite", "CaCO3", 1.85, 0.62}};
    w->results = r;
    sd->waters.append(sd->adopt(w));

    // Sets few fields and no composition, gas or result, so a save also meets a water that is
    // mostly at its defaults.
    auto *w2 = new one_water;
    w2->index = 9;
    w2->name = "river";
    w2->activitymethod = ac_dh_bdot;
    w2->activitywater = acw_mol_fr;
    w2->alkElem = "H";
    w2->redoxO2g = new one_elementComp;
    w2->stattitrate = true; // a set flag without mixing record must still save
    sd->waters.append(sd->adopt(w2));
    sd->nwaters = 2;
    return batch;
}

// A batch that lists what a manager read, as the set-up page hands it over; the records stay
// the manager's.
inline std::unique_ptr<sbatch> batch_of(const sim_data &read, const QString &file)
{
    // Lists and pointers are copied, not the records behind them, so the owner of read must
    // outlive the returned batch. The counts such as nsolutes and nwaters, and simtype, are not
    // carried over and stay as a new sbatch has them.
    auto batch = std::make_unique<sbatch>();
    sim_data *sd = batch->sdata;
    sd->file = file;
    sd->dbtype = read.dbtype;
    sd->dbref = read.dbref;
    sd->dbuser = read.dbuser;
    sd->description = read.description;
    sd->nameO2aq = read.nameO2aq;
    sd->ctrlset = read.ctrlset;
    sd->elements = read.elements;
    sd->gases = read.gases;
    sd->solutes = read.solutes;
    sd->solids = read.solids;
    sd->rxnsAq = read.rxnsAq;
    sd->rxnsGas = read.rxnsGas;
    sd->rxnsSolid = read.rxnsSolid;
    sd->redoxpairs = read.redoxpairs;
    sd->redoxgases = read.redoxgases;
    sd->waters = read.waters;
    return batch;
}

// The document a batch saves, with the moment of writing fixed so that saves compare.
inline QByteArray saved_bytes(sbatch *batch)
{
    // Values taken from a QJsonObject are copies, so the changed header has to be inserted again
    // or the new date would be lost. Each save then carries the same date, and a byte difference
    // between two of them comes from the records.
    QJsonObject top = jsdbfile_mgr::json_document(batch);
    QJsonObject header = top.value(u"header").toObject();
    header.insert(u"date", QStringLiteral("2026-01-01T00:00:00"));
    top.insert(u"header", header);
    return QJsonDocument(top).toJson(QJsonDocument::Indented);
}

} // namespace jsdb_fixture
