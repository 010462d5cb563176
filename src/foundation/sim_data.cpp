#include "sim_data.h"

#include <QDebug>

#include <mutex>
#include <unordered_map>

// Records owned by one data set, each with the deleter of its type.
struct sim_data_store
{
    std::unordered_map<void *, void (*)(void *)> records;
};

namespace {

// Which data set owns each record, so that a record reachable from several places is
// taken over once and never freed twice.
struct owner_registry
{
    std::mutex lock;
    std::unordered_map<const void *, const sim_data *> owners;
};

owner_registry &registry()
{
    static owner_registry r;
    return r;
}

} // namespace

sim_data::sim_data() : store(std::make_unique<sim_data_store>())
{
    // Made before the first data set, so it outlives every one, static ones included.
    registry();
}

sim_data::~sim_data()
{
    {
        owner_registry &reg = registry();
        std::lock_guard<std::mutex> guard(reg.lock);
        for (const auto &entry : store->records)
            reg.owners.erase(entry.first);
    }
    // Records have no destructors that reach other records, so the order is free.
    for (const auto &entry : store->records)
        entry.second(entry.first);
}

std::size_t sim_data::record_count() const { return store->records.size(); }

std::size_t sim_data::live_record_count()
{
    owner_registry &reg = registry();
    std::lock_guard<std::mutex> guard(reg.lock);
    return reg.owners.size();
}

bool sim_data::owns(const void *record) const
{
    return record && store->records.count(const_cast<void *>(record)) != 0;
}

const sim_data *sim_data::owner_of(const void *record)
{
    owner_registry &reg = registry();
    std::lock_guard<std::mutex> guard(reg.lock);
    auto it = reg.owners.find(record);
    return it == reg.owners.end() ? nullptr : it->second;
}

bool sim_data::take(void *p, void (*deleter)(void *))
{
    owner_registry &reg = registry();
    std::lock_guard<std::mutex> guard(reg.lock);
    auto [it, added] = reg.owners.emplace(p, this);
    if (!added)
        return it->second == this;
    store->records.emplace(p, deleter);
    return true;
}

bool sim_data::give(void *p)
{
    if (store->records.erase(p) == 0)
        return false;
    owner_registry &reg = registry();
    std::lock_guard<std::mutex> guard(reg.lock);
    reg.owners.erase(p);
    return true;
}

void sim_data::discard(one_water_result *result)
{
    if (!result)
        return;
    if (!owns(result)) {
        qDebug() << "SD: ## a result this data set does not own is left alone";
        return;
    }
    release(result);
    qDeleteAll(result->soln_elem);
    qDeleteAll(result->soln_aq);
    qDeleteAll(result->soln_gas);
    qDeleteAll(result->soln_aqrxns);
    qDeleteAll(result->soln_solidrxns);
    qDeleteAll(result->soln_gasrxns);
    delete result->soln_rxnH2O;
    delete result;
}

one_water_result *sim_data::attach_result(one_water *water, one_water_result *result)
{
    if (!water)
        return result;
    if (water->results != result) {
        discard(water->results);
        water->results = result;
    }
    return adopt(result);
}

// Nested records, one list per kind; adopt and release walk the same fields.

void sim_data::adopt_nested(one_solute *r)
{
    adopt(r->thermo);
    adopt(r->composition);
}

void sim_data::adopt_nested(one_solid *r)
{
    adopt(r->thermo);
    adopt(r->composition);
}

void sim_data::adopt_nested(one_liquid *r)
{
    adopt(r->thermo);
    adopt(r->composition);
}

void sim_data::adopt_nested(one_gas *r)
{
    adopt(r->thermo);
    adopt(r->composition);
}

void sim_data::adopt_nested(one_rxn *r)
{
    adopt(r->thermo);
    adopt(r->elemental);
    adopt(r->composition);
    adopt(r->eqk);
}

void sim_data::adopt_nested(one_rxnRedox *r)
{
    adopt(r->element);
    adopt(r->redoxpair);
}

void sim_data::adopt_nested(one_rxnRedoxGas *r)
{
    adopt(r->gas);
    adopt(r->redoxpair);
}

void sim_data::adopt_nested(one_elementComp *r)
{
    adopt(r->gascomp);
}

void sim_data::adopt_nested(one_water_result *r)
{
    for (auto *e : r->soln_elem)
        adopt(e);
    for (auto *e : r->soln_aq)
        adopt(e);
    for (auto *e : r->soln_gas)
        adopt(e);
    for (auto *e : r->soln_aqrxns)
        adopt(e);
    for (auto *e : r->soln_solidrxns)
        adopt(e);
    for (auto *e : r->soln_gasrxns)
        adopt(e);
    adopt(r->soln_rxnH2O);
}

void sim_data::adopt_nested(one_water *r)
{
    for (auto *c : r->composition)
        adopt(c);
    for (auto *g : r->compositiongas)
        adopt(g);
    adopt(r->redoxO2g);
    for (auto *g : r->gascomps)
        adopt(g);
    adopt(r->mixdata);
    adopt(r->results);
}

void sim_data::release_nested(one_solute *r)
{
    release(r->thermo);
    release(r->composition);
}

void sim_data::release_nested(one_solid *r)
{
    release(r->thermo);
    release(r->composition);
}

void sim_data::release_nested(one_liquid *r)
{
    release(r->thermo);
    release(r->composition);
}

void sim_data::release_nested(one_gas *r)
{
    release(r->thermo);
    release(r->composition);
}

void sim_data::release_nested(one_rxn *r)
{
    release(r->thermo);
    release(r->elemental);
    release(r->composition);
    release(r->eqk);
}

void sim_data::release_nested(one_rxnRedox *r)
{
    release(r->element);
    release(r->redoxpair);
}

void sim_data::release_nested(one_rxnRedoxGas *r)
{
    release(r->gas);
    release(r->redoxpair);
}

void sim_data::release_nested(one_elementComp *r)
{
    release(r->gascomp);
}

void sim_data::release_nested(one_water_result *r)
{
    for (auto *e : r->soln_elem)
        release(e);
    for (auto *e : r->soln_aq)
        release(e);
    for (auto *e : r->soln_gas)
        release(e);
    for (auto *e : r->soln_aqrxns)
        release(e);
    for (auto *e : r->soln_solidrxns)
        release(e);
    for (auto *e : r->soln_gasrxns)
        release(e);
    release(r->soln_rxnH2O);
}

void sim_data::release_nested(one_water *r)
{
    for (auto *c : r->composition)
        release(c);
    for (auto *g : r->compositiongas)
        release(g);
    release(r->redoxO2g);
    for (auto *g : r->gascomps)
        release(g);
    release(r->mixdata);
    release(r->results);
}
