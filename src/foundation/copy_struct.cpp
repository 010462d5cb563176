// Every copy_* below must handle every field of its record: keep each one a plain
// list of fields in record order, and add new fields here when a record grows.
// Deliberately not copied (left at the new record's value):
//   one_ctrlset: the default halves and the two redox defaults;
//   one_rxn: rdxdirection, rdxcratio;
//   one_rxnRedox, one_rxnRedoxGas: concnratio.
// A copied gas condition floats (asfloat 1), except the gas conditions of a copied
// water's compositiongas, which are copied as they are so fixed gas swaps survive.

#include "copy_struct.h"

#include "allocate_struct.h"

#include <QDebug>

one_ctrlset *copy_struct::copy_ctrlset(one_ctrlset *src)
{
    // The copy's own start: defaults in every half, all flags on, wide temperature limits.
    auto *c = new one_ctrlset();
    c->dbaccess = false;
    c->redox = false;
    c->orgcmpd = false;
    c->cbext = false;
    c->matsolver = 0;
    c->csolvitmax = 101;
    c->csolvcmin = 1e-42;
    c->tlimithigh = 2000.0;
    c->tlimitlow = -0.1;
    if (!src) {
        qDebug() << "CS: ## cannot copy new control settings";
        return c;
    }
    c->dbaccess = src->dbaccess;
    c->redox = src->redox;
    c->orgcmpd = src->orgcmpd;
    c->cbext = src->cbext;
    c->matsolver = src->matsolver;
    c->pivottol = src->pivottol;
    c->pivottolchkb = src->pivottolchkb;
    c->csolvitmax = src->csolvitmax;
    c->csolvcvg = src->csolvcvg;
    c->csolvcvgchkb = src->csolvcvgchkb;
    c->csolvcmax = src->csolvcmax;
    c->csolvcmin = src->csolvcmin;
    c->csolvclip = src->csolvclip;
    c->csolvclipchkb = src->csolvclipchkb;
    c->csdxbound = src->csdxbound;
    c->csdxreset = src->csdxreset;
    c->csdxchkb = src->csdxchkb;
    c->csjtrimflag = src->csjtrimflag;
    c->csjtrim = src->csjtrim;
    c->cscbtrimflag = src->cscbtrimflag;
    c->cscbtrim = src->cscbtrim;
    c->csalktrimflag = src->csalktrimflag;
    c->csalktrim = src->csalktrim;
    c->cstrimchkb = src->cstrimchkb;
    c->tlimithigh = src->tlimithigh;
    c->tlimitlow = src->tlimitlow;
    return c;
}

one_thermoData *copy_struct::copy_thermoData(one_thermoData *src)
{
    if (!src) {
        qDebug() << "CS: ## cannot copy new thermo data";
        return new one_thermoData();
    }
    return new one_thermoData(*src);
}

one_element *copy_struct::copy_element(one_element *src)
{
    if (!src) {
        qDebug() << "CS: ## cannot copy new element";
        return new one_element();
    }
    return new one_element(*src);
}

one_comp_elements *copy_struct::copy_comp_elements(one_comp_elements *src)
{
    if (!src) {
        qDebug() << "CS: ## cannot copy new elemental composition";
        return new one_comp_elements();
    }
    return new one_comp_elements(*src);
}

one_comp_solutes *copy_struct::copy_comp_solutes(one_comp_solutes *src)
{
    if (!src) {
        qDebug() << "CS: ## cannot copy new solute composition";
        return new one_comp_solutes();
    }
    return new one_comp_solutes(*src);
}

one_rxn_eqk *copy_struct::copy_rxn_eqk(one_rxn_eqk *src)
{
    if (!src) {
        qDebug() << "CS: ## cannot copy new equilibrium rxn";
        return new one_rxn_eqk();
    }
    // The van't Hoff pair goes along: the water redox reaction lives on it.
    return new one_rxn_eqk(*src);
}

one_gas *copy_struct::copy_gas(one_gas *src)
{
    allocate_struct factory;
    one_gas *g = factory.setup_one_gas();
    if (!src) {
        qDebug() << "CS: ## cannot copy new gas";
        return g;
    }
    delete g->thermo;
    g->inuse = src->inuse;
    g->id = src->id;
    g->tag = src->tag;
    g->name = src->name;
    g->formula = src->formula;
    g->formulaSTD = src->formulaSTD;
    g->date = src->date;
    g->date_revised = src->date_revised;
    g->comment = src->comment;
    g->phqc_name = src->phqc_name;
    g->phqc_expression = src->phqc_expression;
    g->composition = copy_comp_elements(src->composition);
    g->molwt = src->molwt;
    g->type = src->type;
    g->thermo = copy_thermoData(src->thermo);
    g->fcoeff = src->fcoeff;
    g->gamma = src->gamma;
    g->viscosity = src->viscosity;
    g->dw = src->dw;
    g->pmolvolume = src->pmolvolume;
    g->fixed = src->fixed;
    g->molarvolume = src->molarvolume;
    g->usable = src->usable;
    return g;
}

one_rxn *copy_struct::copy_rxn(one_rxn *src)
{
    allocate_struct factory;
    one_rxn *r = factory.setup_one_rxn();
    if (!src) {
        qDebug() << "CS: ## cannot copy new rxn";
        return r;
    }
    delete r->thermo;
    r->inuse = src->inuse;
    r->id = src->id;
    r->tag = src->tag;
    r->name = src->name;
    r->formula = src->formula;
    r->formulaSTD = src->formulaSTD;
    r->name_species = src->name_species;
    r->date = src->date;
    r->date_revised = src->date_revised;
    r->comment = src->comment;
    r->expression = src->expression;
    r->expressionFormula = src->expressionFormula;
    r->type = src->type;
    r->listtype = src->listtype;
    r->rdxrxn = src->rdxrxn;
    r->rdxpair = src->rdxpair;
    r->orgcmpd = src->orgcmpd;
    r->ne = src->ne;
    r->satfactor = src->satfactor;
    // A copy of its own, no longer the linked species' record.
    r->elemental = copy_comp_elements(src->elemental);
    r->composition = copy_comp_solutes(src->composition);
    r->elements = src->elements;
    r->eqk = copy_rxn_eqk(src->eqk);
    r->eqk10 = src->eqk10;
    r->preexp = src->preexp;
    r->ea = src->ea;
    r->adjust = src->adjust;
    r->hasthermo = src->hasthermo;
    r->thermo = copy_thermoData(src->thermo);
    r->phqc_name = src->phqc_name;
    r->phqc_expression = src->phqc_expression;
    r->analytic = src->analytic;
    r->log_k = src->log_k;
    r->delta_h = src->delta_h;
    r->P_c = src->P_c;
    r->T_c = src->T_c;
    r->Omega = src->Omega;
    return r;
}

one_rxnRedox *copy_struct::copy_redoxRxn(one_rxnRedox *src)
{
    auto *p = new one_rxnRedox();
    if (!src) {
        qDebug() << "CS: ## cannot copy new redox rxn";
        return p;
    }
    p->inuse = src->inuse;
    p->expression = src->expression;
    p->statredox = src->statredox;
    p->statredoxpair = src->statredoxpair;
    p->ne = src->ne;
    p->direction = src->direction;
    p->elemname = src->elemname;
    p->rxnname = src->rxnname;
    p->solutenames = src->solutenames;
    p->element = copy_element(src->element);
    p->redoxpair = copy_rxn(src->redoxpair);
    p->solutes = src->solutes; // the very solute records, shared
    return p;
}

one_rxnRedoxGas *copy_struct::copy_redoxRxnGas(one_rxnRedoxGas *src)
{
    auto *p = new one_rxnRedoxGas();
    if (!src) {
        qDebug() << "CS: ## cannot copy new redox rxn gas";
        return p;
    }
    p->inuse = src->inuse;
    p->expression = src->expression;
    p->statredox = src->statredox;
    p->statredoxpair = src->statredoxpair;
    p->ne = src->ne;
    p->direction = src->direction;
    p->elemname = src->elemname;
    p->rxnname = src->rxnname;
    p->solutenames = src->solutenames;
    p->gas = copy_gas(src->gas);
    p->redoxpair = copy_rxn(src->redoxpair);
    p->solutes = src->solutes;
    return p;
}

one_gasComp *copy_struct::copy_gasComp(one_gasComp *src)
{
    auto *g = new one_gasComp();
    g->asfloat = true;
    if (!src)
        return g;
    g->name = src->name;
    g->ecomp = src->ecomp;
    g->typeog = src->typeog;
    g->concnatm = src->concnatm;
    g->concnfc = src->concnfc;
    return g;
}

one_elementComp *copy_struct::copy_elementComp(one_elementComp *src)
{
    auto *c = new one_elementComp();
    if (!src) {
        qDebug() << "CS: ## cannot copy elementComp";
        return c;
    }
    c->element = src->element;
    c->solute = src->solute;
    c->molal = src->molal;
    c->Molar = src->Molar;
    c->ppm = src->ppm;
    c->compoption = src->compoption;
    c->solidname = src->solidname;
    c->statsat = src->statsat;
    c->satfactor = src->satfactor;
    c->redoxname = src->redoxname;
    c->typeeqn = src->typeeqn;
    c->solratio = src->solratio;
    c->gasname = src->gasname;
    if (!src->gasname.isEmpty())
        c->gascomp = copy_gasComp(src->gascomp);
    c->solutesEl = src->solutesEl;
    c->solutesElStoich = src->solutesElStoich;
    c->gasesEl = src->gasesEl;
    c->gasesElStoich = src->gasesElStoich;
    return c;
}

one_waterResult_element *copy_struct::copy_waterResult_element(one_waterResult_element *src)
{
    if (!src) {
        qDebug() << "CS: ## cannot copy new water result element";
        return new one_waterResult_element();
    }
    return new one_waterResult_element(*src);
}

one_waterResult_solute *copy_struct::copy_waterResult_solute(one_waterResult_solute *src)
{
    if (!src) {
        qDebug() << "CS: ## cannot copy new water result solute";
        return new one_waterResult_solute();
    }
    return new one_waterResult_solute(*src);
}

one_waterResult_rxn *copy_struct::copy_waterResult_rxn(one_waterResult_rxn *src)
{
    if (!src) {
        qDebug() << "CS: ## cannot copy new water result reaction";
        return new one_waterResult_rxn();
    }
    return new one_waterResult_rxn(*src);
}

one_water_result *copy_struct::copy_water_result(one_water_result *src)
{
    auto *r = new one_water_result();
    if (!src) {
        qDebug() << "CS: ## cannot copy new water result";
        return r;
    }
    r->date_str = src->date_str;
    r->date_utc = src->date_utc;
    for (auto *e : src->soln_elem)
        r->soln_elem.append(copy_waterResult_element(e));
    for (auto *e : src->soln_aq)
        r->soln_aq.append(copy_waterResult_solute(e));
    for (auto *e : src->soln_gas)
        r->soln_gas.append(copy_waterResult_solute(e));
    for (auto *e : src->soln_aqrxns)
        r->soln_aqrxns.append(copy_waterResult_rxn(e));
    for (auto *e : src->soln_solidrxns)
        r->soln_solidrxns.append(copy_waterResult_rxn(e));
    for (auto *e : src->soln_gasrxns)
        r->soln_gasrxns.append(copy_waterResult_rxn(e));
    if (src->soln_rxnH2O)
        r->soln_rxnH2O = copy_waterResult_rxn(src->soln_rxnH2O);
    r->TC = src->TC;
    r->pH = src->pH;
    r->resultpH = src->resultpH;
    r->aH = src->aH;
    r->densitymass = src->densitymass;
    r->ionicstrength = src->ionicstrength;
    r->chargebalance = src->chargebalance;
    r->alkCarb = src->alkCarb;
    r->conduct = src->conduct;
    r->tds = src->tds;
    r->dielectConst = src->dielectConst;
    r->Eh = src->Eh;
    r->resultEh = src->resultEh;
    r->loops = src->loops;
    r->cvgerror = src->cvgerror;
    r->converged = src->converged;
    r->comp = src->comp;
    r->label = src->label;
    return r;
}

one_water_mixModel *copy_struct::copy_water_mixModel(one_water_mixModel *src)
{
    if (!src) {
        qDebug() << "CS: ## cannot copy new mixModel";
        return new one_water_mixModel();
    }
    return new one_water_mixModel(*src);
}

one_water *copy_struct::copy_water(one_water *src)
{
    allocate_struct factory;
    one_water *w = factory.setup_one_water();
    if (!src) {
        qDebug() << "CS: ## cannot copy new water";
        return w;
    }
    w->index = src->index;
    w->name = src->name;
    w->description = src->description;
    w->date_str = src->date_str;
    w->date_utc = src->date_utc;
    w->date_updated = src->date_updated;
    w->date_utcUpdated = src->date_utcUpdated;
    w->densitymass = src->densitymass;
    w->TC = src->TC;
    w->activitymethod = src->activitymethod;
    w->activitywater = src->activitywater;
    w->chargebalance = src->chargebalance;
    w->chargebalanceSolute = src->chargebalanceSolute;
    w->alkSet = src->alkSet;
    w->alkElem = src->alkElem;
    w->alkmmeq = src->alkmmeq;
    w->alkmeq = src->alkmeq;
    w->alkmgeq = src->alkmgeq;
    w->alkUnit = src->alkUnit;
    w->alkSolutes = src->alkSolutes;
    w->alkCoeffs = src->alkCoeffs;
    w->Ehimposed = src->Ehimposed;
    w->Ehresult = src->Ehresult;
    w->typeH = src->typeH;
    w->concnunitElem = src->concnunitElem;
    w->concnunit = src->concnunit;
    w->concnunitGas = src->concnunitGas;
    w->pHcomp = src->pHcomp;
    w->Hmolal = src->Hmolal;
    w->HMolar = src->HMolar;
    w->pHspcn = src->pHspcn;

    // The gas conditions of the gas swaps, as they are (a fixed swap stays fixed).
    for (auto *g : src->compositiongas)
        w->compositiongas.append(g ? new one_gasComp(*g) : copy_gasComp(nullptr));

    for (auto *c : src->composition) {
        one_elementComp *copy = copy_elementComp(c);
        // Link the copy to the copied gas condition its source pointed at, else to the
        // one of its gas name; keep its own copy when the water holds no such entry.
        if (c && copy->gascomp) {
            int i = c->gascomp ? src->compositiongas.indexOf(c->gascomp) : -1;
            for (int k = 0; i < 0 && k < w->compositiongas.size(); ++k) {
                if (w->compositiongas.at(k)->name == c->gasname)
                    i = k;
            }
            if (i >= 0) {
                delete copy->gascomp;
                copy->gascomp = w->compositiongas.at(i);
            }
        }
        w->composition.append(copy);
    }

    w->redox = src->redox;
    delete w->redoxO2g;
    w->redoxO2g = copy_elementComp(src->redoxO2g);
    for (auto *g : src->gascomps)
        w->gascomps.append(copy_gasComp(g));
    w->ngascomps = w->gascomps.size();
    w->statmixing = src->statmixing;
    w->stattitrate = src->stattitrate;
    if (src->mixdata)
        w->mixdata = copy_water_mixModel(src->mixdata);
    if (src->results)
        w->results = copy_water_result(src->results);
    w->chargebalanceElement = src->chargebalanceElement;
    return w;
}
