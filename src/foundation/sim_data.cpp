#include "sim_data.h"

#include <QDebug>

#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// A map from a record's address to a value, open addressed: a load registers some 20 000
// records, and the node of a std::unordered_map per record cost more than the record.
template <class V>
class pointer_map
{
public:
    // The value of key, inserted as value when absent; second is true when inserted.
    std::pair<V *, bool> emplace(const void *key, V value)
    {
        if (2 * (count + 1) > cells.size())
            grow();
        std::size_t i = home(key);
        for (; cells[i].key; i = (i + 1) & mask)
            if (cells[i].key == key)
                return {&cells[i].value, false};
        cells[i] = {key, value};
        ++count;
        return {&cells[i].value, true};
    }

    const V *find(const void *key) const
    {
        if (!key || cells.empty())
            return nullptr;
        for (std::size_t i = home(key); cells[i].key; i = (i + 1) & mask)
            if (cells[i].key == key)
                return &cells[i].value;
        return nullptr;
    }

    bool erase(const void *key)
    {
        if (!key || cells.empty())
            return false;
        std::size_t i = home(key);
        while (cells[i].key != key) {
            if (!cells[i].key)
                return false;
            i = (i + 1) & mask;
        }
        // Shift the entries after the gap back, so that no search stops early at it.
        for (std::size_t j = (i + 1) & mask; cells[j].key; j = (j + 1) & mask) {
            const std::size_t k = home(cells[j].key);
            const bool stays = i <= j ? (i < k && k <= j) : (i < k || k <= j);
            if (!stays) {
                cells[i] = cells[j];
                i = j;
            }
        }
        cells[i] = {};
        --count;
        return true;
    }

    std::size_t size() const { return count; }

    // Room for n entries without growing.
    void reserve(std::size_t n)
    {
        std::size_t cellsNeeded = 64;
        while (cellsNeeded < 2 * n)
            cellsNeeded *= 2;
        if (cellsNeeded > cells.size())
            rehash(cellsNeeded);
    }

    template <class F>
    void for_each(F f) const
    {
        for (const slot &s : cells)
            if (s.key)
                f(s.key, s.value);
    }

private:
    struct slot
    {
        const void *key = nullptr;
        V value{};
    };

    std::size_t home(const void *key) const
    {
        auto x = std::uint64_t(reinterpret_cast<std::uintptr_t>(key));
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdULL;
        x ^= x >> 33;
        return std::size_t(x) & mask;
    }

    void grow() { rehash(cells.empty() ? 64 : 2 * cells.size()); }

    void rehash(std::size_t size)
    {
        std::vector<slot> old = std::exchange(cells, std::vector<slot>(size));
        mask = cells.size() - 1;
        count = 0;
        for (const slot &s : old)
            if (s.key)
                emplace(s.key, s.value);
    }

    std::vector<slot> cells;
    std::size_t mask = 0;
    std::size_t count = 0;
};

// Which data set owns each record, so that a record reachable from several places is
// taken over once and never freed twice.
struct owner_registry
{
    std::mutex lock;
    pointer_map<const sim_data *> owners;
};

owner_registry &registry()
{
    static owner_registry r;
    return r;
}

} // namespace

// Records owned by one data set, each with the deleter of its type.
struct sim_data_store
{
    pointer_map<void (*)(void *)> records;
};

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
        store->records.for_each([&reg](const void *record, auto) { reg.owners.erase(record); });
    }
    // Records have no destructors that reach other records, so the order is free.
    store->records.for_each([](const void *record, void (*deleter)(void *)) { deleter(const_cast<void *>(record)); });
}

std::size_t sim_data::record_count() const { return store->records.size(); }

void sim_data::reserve_records(std::size_t more)
{
    store->records.reserve(store->records.size() + more);
    owner_registry &reg = registry();
    std::lock_guard<std::mutex> guard(reg.lock);
    reg.owners.reserve(reg.owners.size() + more);
}

std::size_t sim_data::live_record_count()
{
    owner_registry &reg = registry();
    std::lock_guard<std::mutex> guard(reg.lock);
    return reg.owners.size();
}

bool sim_data::owns(const void *record) const
{
    return store->records.find(record) != nullptr;
}

const sim_data *sim_data::owner_of(const void *record)
{
    owner_registry &reg = registry();
    std::lock_guard<std::mutex> guard(reg.lock);
    const sim_data *const *owner = reg.owners.find(record);
    return owner ? *owner : nullptr;
}

bool sim_data::take(void *p, void (*deleter)(void *))
{
    owner_registry &reg = registry();
    std::lock_guard<std::mutex> guard(reg.lock);
    auto [owner, added] = reg.owners.emplace(p, this);
    if (!added)
        return *owner == this;
    store->records.emplace(p, deleter);
    return true;
}

bool sim_data::give(void *p)
{
    if (!store->records.erase(p))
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
