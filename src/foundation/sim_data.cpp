#include "sim_data.h"

#include <QDebug>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <unordered_map>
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

template <class T>
void delete_as(void *p)
{
    delete static_cast<T *>(p);
}

// One entry of a result with the deleter of its type.
struct result_part
{
    void *record = nullptr;
    void (*deleter)(void *) = nullptr;
};

// Calls f(entry, deleter) for every entry a result lists.
template <class F>
void for_each_entry(one_water_result &r, F &&f)
{
    for_each_nested_record(r, [&f](auto *&e) {
        if (e)
            f(static_cast<void *>(e), &delete_as<std::remove_reference_t<decltype(*e)>>);
    });
}

// The entries of r that are not among parts, in list order. Parts are taken in list
// order, so an unchanged result is told in one walk; a changed one is sorted out.
std::vector<void *> entries_not_in(one_water_result &r, const std::vector<result_part> &parts)
{
    std::vector<void *> listed;
    std::size_t k = 0;
    bool inOrder = true;
    for_each_entry(r, [&](void *e, auto) {
        if (inOrder && k < parts.size() && parts[k].record == e)
            ++k;
        else
            inOrder = false;
        listed.push_back(e);
    });
    if (inOrder && k == listed.size())
        return {};
    std::vector<void *> known;
    known.reserve(parts.size());
    for (const result_part &p : parts)
        known.push_back(p.record);
    std::sort(known.begin(), known.end());
    listed.erase(std::remove_if(listed.begin(), listed.end(),
                                [&](void *e) { return std::binary_search(known.begin(), known.end(), e); }),
                 listed.end());
    return listed;
}

} // namespace

// Records owned by one data set, each with the deleter of its type, and the entries of
// its results, owned through their result.
struct sim_data_store
{
    pointer_map<void (*)(void *)> records;
    std::unordered_map<const void *, std::vector<result_part>> parts;
    std::size_t partCount = 0;

    // Takes the parts of result out of the store.
    std::vector<result_part> take_parts(const void *result)
    {
        auto it = parts.find(result);
        if (it == parts.end())
            return {};
        std::vector<result_part> out = std::move(it->second);
        parts.erase(it);
        partCount -= out.size();
        return out;
    }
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
    for (auto &[result, parts] : store->parts)
        for (const result_part &p : parts)
            p.deleter(p.record);
}

std::size_t sim_data::record_count() const { return store->records.size() + store->partCount; }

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
    if (!record)
        return false;
    if (store->records.find(record))
        return true;
    for (const auto &[result, parts] : store->parts)
        for (const result_part &p : parts)
            if (p.record == record)
                return true;
    return false;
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

one_water_result *sim_data::adopt_result(one_water_result *result)
{
    if (!result)
        return result;
    owner_registry &reg = registry();
    std::lock_guard<std::mutex> guard(reg.lock);
    auto [owner, added] = reg.owners.emplace(result, this);
    if (!added && *owner != this)
        return result;
    if (added)
        store->records.emplace(result, &delete_as<one_water_result>);
    std::vector<result_part> &parts = store->parts[result];
    const std::size_t before = parts.size();
    // Adopted again: only what was hung on it since is new.
    std::vector<void *> fresh;
    const bool again = before > 0;
    if (again)
        fresh = entries_not_in(*result, parts);
    // An entry registered on its own stays with its owner. Such entries come as whole
    // lists (a list replaced by entries made one by one), so a new result asks about the
    // first entry of each list, and about every entry of a list whose first is owned.
    auto takeList = [&](auto &member) {
        using M = std::remove_reference_t<decltype(member)>;
        if constexpr (std::is_pointer_v<M>) {
            if (member && !reg.owners.find(member))
                parts.push_back({member, &delete_as<std::remove_pointer_t<M>>});
        } else {
            using E = std::remove_pointer_t<typename M::value_type>;
            const bool checkEach = !member.isEmpty() && reg.owners.find(member.first());
            for (E *e : member)
                if (e && (!checkEach || !reg.owners.find(e)))
                    parts.push_back({e, &delete_as<E>});
        }
    };
    if (again) {
        for_each_entry(*result, [&](void *e, void (*deleter)(void *)) {
            if (std::find(fresh.begin(), fresh.end(), e) != fresh.end() && !reg.owners.find(e))
                parts.push_back({e, deleter});
        });
    } else {
        std::size_t n = 0;
        for_each_entry(*result, [&n](void *, auto) { ++n; });
        parts.reserve(n);
        for_each_nested(*result, takeList);
    }
    store->partCount += parts.size() - before;
    if (parts.empty())
        store->parts.erase(result);
    return result;
}

one_water_result *sim_data::release_result(one_water_result *result)
{
    if (!result || !give(result))
        return result;
    const std::vector<result_part> parts = store->take_parts(result);
    // Entries hung on the result but owned on their own go with it too.
    for (void *e : entries_not_in(*result, parts))
        give(e);
    // Parts the result no longer lists stay here as records of their own: whoever took
    // them off may still read them. Still listed in order, they are found in one walk.
    std::vector<void *> listed;
    std::size_t k = 0;
    for_each_entry(*result, [&](void *e, auto) {
        if (k < parts.size() && parts[k].record == e)
            ++k;
        listed.push_back(e);
    });
    if (k == parts.size())
        return result;
    std::sort(listed.begin(), listed.end());
    for (const result_part &p : parts)
        if (!std::binary_search(listed.begin(), listed.end(), p.record))
            take(p.record, p.deleter);
    return result;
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
