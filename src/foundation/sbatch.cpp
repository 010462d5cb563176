/*
 * Resets data sets, builds default waters and element conditions, and looks records up by name.
 * simData_init empties a data set and gives it one default water, whose O2 condition comes from
 * setup_one_elementComp; that in turn scans the solutes and gases of the batch's own data set. The
 * lookups walk the same lists and return positions, so an index holds only until its list is
 * changed or reset.
 */
#include "sbatch.h"

#include <QDebug>

namespace {

// Index of the first record whose key equals name with case ignored, or -9.
template <class T, class Key>
int find_nocase(const QList<T *> &list, const QString &name, Key key)
{
    // The wanted name is lowered once, each key as it is reached. With keys "Na+" and "HCO3-",
    // "hco3-" gives 1; among duplicates the first wins, and an empty name matches a record whose
    // key is empty.
    const QString wanted = name.toLower();
    for (int i = 0; i < list.size(); ++i) {
        if (key(list.at(i)).toLower() == wanted)
            return i;
    }
    return tovu_not_found;
}

} // namespace

sbatch::sbatch() : sdata(new sim_data()) {}

sbatch::~sbatch()
{
    // Frees the records the data set owns along with it, so record pointers taken from it end here
    // too.
    delete sdata;
}

int sbatch::simData_init(sim_data *data)
{
    data->nelements = 0;
    data->nsolutes = 0;
    data->nsolids = 0;
    data->nliquids = 0;
    data->ngases = 0;
    data->nrxnsAq = 0;
    data->nrxnsSolid = 0;
    data->nrxnsLiquid = 0;
    data->nrxnsGas = 0;

    // Only the references go: the records stay valid for their other holders.
    data->elements.clear();
    data->solutes.clear();
    data->solids.clear();
    data->gases.clear();
    data->liquids.clear();
    data->rxnsAq.clear();
    data->rxnsSolid.clear();
    data->rxnsGas.clear();
    data->rxnsLiquid.clear();
    data->rxnsRedox.clear();
    data->redoxRxnsSel.clear();
    data->redoxpairs.clear();
    data->redoxgases.clear();

    // Another data set may share the old control set, so it stays with its owner.
    data->ctrlset = data->make<one_ctrlset>();

    data->waters.clear();
    // The water is built from this batch's data set even when data is another one. When data is
    // the batch's own, its solute and gas lists are already empty here, so the scans for the O2
    // condition find nothing. adopt makes data the owner of the new water, which nobody owned
    // until then.
    data->waters.append(data->adopt(simData_init_water()));
    data->iwater = 0;
    data->nwaters = data->waters.size();
    return data->nwaters;
}

one_water *sbatch::simData_init_water()
{
    one_water *water = factory.setup_one_water();
    delete water->redoxO2g; // the factory's bare condition, held by nobody else
    water->redoxO2g = setup_one_elementComp(sdata->nameO2aq);
    return water;
}

one_elementComp *sbatch::setup_one_elementComp(QString element)
{
    auto *comp = new one_elementComp();
    comp->element = element;
    comp->solute = element;
    comp->satfactor = 1.0;
    comp->solratio = 1.0;
    comp->solutesEl = set_commonElement_solutes(element);
    comp->solutesElStoich = set_commonElement_solutes_stoich(element);
    comp->gasesEl = set_commonElement_gases(element);
    comp->gasesElStoich = set_commonElement_gases_stoich(element);

    // Start concentrations; the essential names are compared exactly, so an empty
    // name never matches an element.
    auto is = [&element](const QString &name) { return !name.isEmpty() && element == name; };
    // One start value serves all three units for the essential species; every other element leaves
    // through the last branch with the defaults of glob and 1 ppm.
    double c;
    if (is(sdata->nameO) || is(sdata->nameH2O)) {
        c = 1.0;
    } else if (is(sdata->nameH)) {
        c = 1e-7;
    } else if (is(sdata->nameO2aq) || is(sdata->nameH2g)) {
        c = 1e-8;
    } else {
        comp->molal = glob.default_cmolal();
        comp->Molar = glob.default_cMolar();
        comp->ppm = 1.0;
        return comp;
    }
    comp->molal = c;
    comp->Molar = c;
    comp->ppm = c;
    return comp;
}

QList<QString> sbatch::set_commonElement_solutes(QString element)
{
    QList<QString> names;
    // Oxygen is represented by water alone, and hydrogen below by the nameHplus solute alone,
    // instead of by every solute that contains them. The tests for an empty name keep an empty
    // element from taking these shortcuts while the names are unset.
    if (!sdata->nameO.isEmpty() && element == sdata->nameO) {
        names.append(sdata->nameH2O);
        return names;
    }
    if (!sdata->nameH.isEmpty() && element == sdata->nameH) {
        names.append(sdata->nameHplus);
        return names;
    }
    for (one_solute *s : std::as_const(sdata->solutes)) {
        if (!s->inuse || !s->composition)
            continue;
        // One entry per solute, even for a repeated name: the coefficient list runs in parallel.
        if (s->composition->element.contains(element))
            names.append(s->name);
    }
    return names;
}

QList<double> sbatch::set_commonElement_solutes_stoich(QString element)
{
    QList<double> stoich;
    for (one_solute *s : std::as_const(sdata->solutes)) {
        if (!s->inuse || !s->composition)
            continue;
        // The position of the element in the composition picks its coefficient: with elements Ca,
        // C, O and coefficients 1, 1, 3, asking for O finds position 2 and appends 3. indexOf
        // gives -1 for an absent element, and the upper bound guards against a coefficient list
        // shorter than the element list.
        const int i = s->composition->element.indexOf(element);
        if (i >= 0 && i < s->composition->stoich.size())
            stoich.append(s->composition->stoich.at(i));
    }
    return stoich;
}

QList<QString> sbatch::set_commonElement_gases(QString element)
{
    QList<QString> names;
    for (one_gas *g : std::as_const(sdata->gases)) {
        // Unlike solutes, gases are taken whether or not they are in use; only a missing
        // composition rules one out.
        if (g->composition && g->composition->element.contains(element))
            names.append(g->name);
    }
    return names;
}

QList<double> sbatch::set_commonElement_gases_stoich(QString element)
{
    QList<double> stoich;
    for (one_gas *g : std::as_const(sdata->gases)) {
        if (!g->composition)
            continue;
        const int i = g->composition->element.indexOf(element);
        if (i >= 0 && i < g->composition->stoich.size())
            stoich.append(g->composition->stoich.at(i));
    }
    return stoich;
}

int sbatch::find_idxBatch_element(QString symbol)
{
    for (int i = 0; i < sdata->elements.size(); ++i) {
        // Case counts here, so "CO" does not find "Co".
        if (sdata->elements.at(i)->symbol == symbol)
            return i;
    }
    return tovu_not_found;
}

int sbatch::find_idxBatch_elementBasis(QString basis)
{
    return find_nocase(sdata->elements, basis, [](one_element *e) { return e->basis; });
}

int sbatch::find_idxBatch_solute(QString name)
{
    return find_nocase(sdata->solutes, name, [](one_solute *s) { return s->name; });
}

int sbatch::find_idxBatch_solid(QString name)
{
    return find_nocase(sdata->solids, name, [](one_solid *s) { return s->name; });
}

int sbatch::find_idxBatch_gas(QString name)
{
    return find_nocase(sdata->gases, name, [](one_gas *g) { return g->name; });
}

int sbatch::find_idxBatch_solidRxn(QString name)
{
    return find_nocase(sdata->rxnsSolid, name, [](one_rxn *r) { return r->name; });
}

int sbatch::find_idxBatch_water(QString name)
{
    return find_nocase(sdata->waters, name, [](one_water *w) { return w->name; });
}

int sbatch::find_idxBatch_rxn(QString name, data_species_type type)
{
    auto byName = [](one_rxn *r) { return r->name; };
    switch (type) {
    // Redox reactions are looked up in the aqueous list, not in rxnsRedox.
    case redox:
    case aqueous:
        return find_nocase(sdata->rxnsAq, name, byName);
    case solid:
        return find_nocase(sdata->rxnsSolid, name, byName);
    case liquid:
        return find_nocase(sdata->rxnsLiquid, name, byName);
    case gas:
        return find_nocase(sdata->rxnsGas, name, byName);
    case organicsolid:
        qDebug() << "DD idx : organic reaction (solid) " << name << " not in use";
        return tovu_not_found;
    // Reached by the types without a reaction list here, such as element, basis or organic, and by
    // values beyond the named ones, which a record may hold.
    default:
        qDebug() << "DD idx : ##### cannot find reaction [ " << name << " ], unknown type [ "
                 << int(type) << " ]";
        return tovu_not_found;
    }
}

bool sbatch::verify_solute_inBatch(QString name)
{
    if (find_nocase(sdata->solutes, name, [](one_solute *s) { return s->name; }) != tovu_not_found)
        return true;
    // Gas reactions are tried only after the solutes fail; the gases list itself is not searched,
    // so a gas without a reaction of that name gives false.
    return find_nocase(sdata->rxnsGas, name, [](one_rxn *r) { return r->name; }) != tovu_not_found;
}
