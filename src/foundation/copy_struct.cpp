// A copy starts as a copy of every field of its source (a plain copy of the record), so a new
// field is copied without an edit here. Then each nested record (record_nested.h) is replaced by
// a copy of its own, and the fields deliberately not copied go back to the new record's value:
//   one_ctrlset: the default halves and the two redox defaults;
//   one_rxn: rdxdirection, rdxcratio;
//   one_rxnRedox, one_rxnRedoxGas: concnratio.
// A nested record the source lacks is copied from none: its copy logs and gives a default one.
// Except: a result's water redox entry, and a water's mixdata and results, stay none; a
// condition gets a gas condition only when it names a gas. A copied gas condition floats
// (asfloat 1), except the gas conditions of a copied water's compositiongas, which are copied
// as they are so fixed gas swaps survive.

#include "copy_struct.h"

#include "allocate_struct.h"
#include "record_nested.h"

#include <QDebug>

namespace {

// A copy of every field of src, or a default record (with the line) when there is none.
template <class T>
T *plain_copy(const T *src, const char *none)
{
    if (!src) {
        qDebug() << none;
        return new T();
    }
    return new T(*src);
}

// Sets the given members of r back to their values in fresh.
template <class R, class... M>
void reset(R &r, const R &fresh, M R::*...member)
{
    ((r.*member = fresh.*member), ...);
}

} // namespace

template <class R>
void copy_struct::copy_nested(R &r, bool keepNone)
{
    for_each_nested(r, [&](auto &member) { copy_member(member, keepNone); });
}

template <class T>
void copy_struct::copy_member(T *&p, bool keepNone)
{
    if (p || !keepNone)
        p = copy_of(p);
}

template <class T>
void copy_struct::copy_member(QList<T *> &list, bool)
{
    for (T *&entry : list)
        entry = copy_of(entry);
}

one_ctrlset *copy_struct::copy_ctrlset(one_ctrlset *src)
{
    if (!src) {
        // The copy's own start: defaults in every half, all flags on, wide temperature limits.
        qDebug() << "CS: ## cannot copy new control settings";
        auto *c = new one_ctrlset();
        c->dbaccess = false;
        c->csolvitmax = 101;
        c->csolvcmin = 1e-42;
        c->tlimithigh = 2000.0;
        c->tlimitlow = -0.1;
        return c;
    }
    auto *c = new one_ctrlset(*src);
    reset(*c, one_ctrlset(), &one_ctrlset::pivottolDef, &one_ctrlset::csolvitmaxDef, &one_ctrlset::csolvcvgDef,
          &one_ctrlset::csolvcmaxDef, &one_ctrlset::csolvcminDef, &one_ctrlset::csdxboundDef,
          &one_ctrlset::csdxresetDef, &one_ctrlset::csjtrimDef, &one_ctrlset::cscbtrimDef,
          &one_ctrlset::csalktrimDef, &one_ctrlset::csolvitmaxRedox, &one_ctrlset::csolvcminRedox);
    return c;
}

one_thermoData *copy_struct::copy_thermoData(one_thermoData *src)
{
    return plain_copy(src, "CS: ## cannot copy new thermo data");
}

one_element *copy_struct::copy_element(one_element *src)
{
    return plain_copy(src, "CS: ## cannot copy new element");
}

one_comp_elements *copy_struct::copy_comp_elements(one_comp_elements *src)
{
    return plain_copy(src, "CS: ## cannot copy new elemental composition");
}

one_comp_solutes *copy_struct::copy_comp_solutes(one_comp_solutes *src)
{
    return plain_copy(src, "CS: ## cannot copy new solute composition");
}

one_rxn_eqk *copy_struct::copy_rxn_eqk(one_rxn_eqk *src)
{
    // The van't Hoff pair goes along: the water redox reaction lives on it.
    return plain_copy(src, "CS: ## cannot copy new equilibrium rxn");
}

one_gas *copy_struct::copy_gas(one_gas *src)
{
    if (!src) {
        qDebug() << "CS: ## cannot copy new gas";
        return allocate_struct().setup_one_gas();
    }
    auto *g = new one_gas(*src);
    copy_nested(*g);
    return g;
}

one_rxn *copy_struct::copy_rxn(one_rxn *src)
{
    if (!src) {
        qDebug() << "CS: ## cannot copy new rxn";
        return allocate_struct().setup_one_rxn();
    }
    auto *r = new one_rxn(*src);
    // The elemental composition becomes a copy of its own, no longer the linked species' record.
    copy_nested(*r);
    reset(*r, one_rxn(), &one_rxn::rdxdirection, &one_rxn::rdxcratio);
    return r;
}

one_rxnRedox *copy_struct::copy_redoxRxn(one_rxnRedox *src)
{
    // The solutes stay the very records of the source.
    one_rxnRedox *p = plain_copy(src, "CS: ## cannot copy new redox rxn");
    if (src) {
        copy_nested(*p);
        reset(*p, one_rxnRedox(), &one_rxnRedox::concnratio);
    }
    return p;
}

one_rxnRedoxGas *copy_struct::copy_redoxRxnGas(one_rxnRedoxGas *src)
{
    one_rxnRedoxGas *p = plain_copy(src, "CS: ## cannot copy new redox rxn gas");
    if (src) {
        copy_nested(*p);
        reset(*p, one_rxnRedoxGas(), &one_rxnRedoxGas::concnratio);
    }
    return p;
}

one_gasComp *copy_struct::copy_gasComp(one_gasComp *src)
{
    auto *g = src ? new one_gasComp(*src) : new one_gasComp();
    g->asfloat = true;
    return g;
}

one_elementComp *copy_struct::copy_elementComp(one_elementComp *src)
{
    one_elementComp *c = plain_copy(src, "CS: ## cannot copy elementComp");
    if (src)
        c->gascomp = src->gasname.isEmpty() ? nullptr : copy_gasComp(src->gascomp);
    return c;
}

one_waterResult_element *copy_struct::copy_waterResult_element(one_waterResult_element *src)
{
    return plain_copy(src, "CS: ## cannot copy new water result element");
}

one_waterResult_solute *copy_struct::copy_waterResult_solute(one_waterResult_solute *src)
{
    return plain_copy(src, "CS: ## cannot copy new water result solute");
}

one_waterResult_rxn *copy_struct::copy_waterResult_rxn(one_waterResult_rxn *src)
{
    return plain_copy(src, "CS: ## cannot copy new water result reaction");
}

one_water_result *copy_struct::copy_water_result(one_water_result *src)
{
    one_water_result *r = plain_copy(src, "CS: ## cannot copy new water result");
    if (src)
        copy_nested(*r, true);
    return r;
}

one_water_mixModel *copy_struct::copy_water_mixModel(one_water_mixModel *src)
{
    return plain_copy(src, "CS: ## cannot copy new mixModel");
}

one_water *copy_struct::copy_water(one_water *src)
{
    if (!src) {
        qDebug() << "CS: ## cannot copy new water";
        return allocate_struct().setup_one_water();
    }
    auto *w = new one_water(*src);

    // The gas conditions of the gas swaps, as they are (a fixed swap stays fixed).
    for (one_gasComp *&g : w->compositiongas)
        g = g ? new one_gasComp(*g) : copy_gasComp(nullptr);

    for (qsizetype i = 0; i < w->composition.size(); ++i) {
        const one_elementComp *c = src->composition.at(i);
        one_elementComp *copy = copy_elementComp(src->composition.at(i));
        // Link the copy to the copied gas condition its source pointed at, else to the
        // one of its gas name; keep its own copy when the water holds no such entry.
        if (c && copy->gascomp) {
            qsizetype k = c->gascomp ? src->compositiongas.indexOf(c->gascomp) : -1;
            for (qsizetype n = 0; k < 0 && n < w->compositiongas.size(); ++n)
                if (w->compositiongas.at(n)->name == c->gasname)
                    k = n;
            if (k >= 0) {
                delete copy->gascomp;
                copy->gascomp = w->compositiongas.at(k);
            }
        }
        w->composition[i] = copy;
    }

    w->redoxO2g = copy_elementComp(src->redoxO2g);
    for (one_gasComp *&g : w->gascomps)
        g = copy_gasComp(g);
    w->ngascomps = int(w->gascomps.size());
    w->mixdata = src->mixdata ? copy_water_mixModel(src->mixdata) : nullptr;
    w->results = src->results ? copy_water_result(src->results) : nullptr;
    return w;
}

// Nested records by their kind.
one_thermoData *copy_struct::copy_of(one_thermoData *p) { return copy_thermoData(p); }
one_element *copy_struct::copy_of(one_element *p) { return copy_element(p); }
one_comp_elements *copy_struct::copy_of(one_comp_elements *p) { return copy_comp_elements(p); }
one_comp_solutes *copy_struct::copy_of(one_comp_solutes *p) { return copy_comp_solutes(p); }
one_rxn_eqk *copy_struct::copy_of(one_rxn_eqk *p) { return copy_rxn_eqk(p); }
one_gas *copy_struct::copy_of(one_gas *p) { return copy_gas(p); }
one_rxn *copy_struct::copy_of(one_rxn *p) { return copy_rxn(p); }
one_waterResult_element *copy_struct::copy_of(one_waterResult_element *p) { return copy_waterResult_element(p); }
one_waterResult_solute *copy_struct::copy_of(one_waterResult_solute *p) { return copy_waterResult_solute(p); }
one_waterResult_rxn *copy_struct::copy_of(one_waterResult_rxn *p) { return copy_waterResult_rxn(p); }
