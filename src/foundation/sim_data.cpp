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
    // The entries of a result hold no records of their own.
    for_each_nested_record(*result, [](auto *&entry) {
        delete entry;
        entry = nullptr;
    });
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
