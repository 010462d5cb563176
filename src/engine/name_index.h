#pragma once
// Position of each name among a run's species or elements. A run looks up a few
// thousand names (every reaction entry and balance term); an open-addressing table
// hashing the UTF-16 units eight bytes at a time costs about half of a general hash.

#include <QString>
#include <QStringView>

#include <cstdint>
#include <cstring>
#include <vector>

class name_index
{
public:
    void clear()
    {
        table.clear();
        used = 0;
    }
    // Room for count names without growing.
    void reserve(qsizetype count)
    {
        std::size_t size = 16;
        while (size < 2 * std::size_t(count))
            size *= 2;
        if (size > table.size())
            rehash(size);
    }
    // Adds name at position; a name already there keeps its first position.
    void insert_first(const QString &name, int position)
    {
        if (2 * (used + 1) > table.size())
            rehash(table.empty() ? 16 : 2 * table.size());
        const std::uint64_t h = hash(name);
        slot &s = table[find(name, h)];
        if (s.position >= 0)
            return;
        s = {h, position, name};
        ++used;
    }
    int value(QStringView name, int missing) const
    {
        if (table.empty())
            return missing;
        const slot &s = table[find(name, hash(name))];
        return s.position >= 0 ? s.position : missing;
    }
    bool contains(QStringView name) const { return value(name, -1) >= 0; }

private:
    struct slot
    {
        std::uint64_t hash = 0;
        int position = -1; // -1: empty
        QString name;
    };

    template <class T> static T load(const char *p)
    {
        T w;
        std::memcpy(&w, p, sizeof w);
        return w;
    }
    static std::uint64_t hash(QStringView s)
    {
        const char *p = reinterpret_cast<const char *>(s.utf16());
        const std::size_t bytes = std::size_t(s.size()) * 2;
        std::uint64_t h = 0xcbf29ce484222325ull ^ bytes;
        auto mix = [&h](std::uint64_t w) {
            h = (h ^ w) * 0x100000001b3ull;
            h ^= h >> 32;
        };
        // The last bytes are read as one overlapping word: no loop over a short tail.
        if (bytes >= 8) {
            std::size_t i = 0;
            for (; i + 8 <= bytes; i += 8)
                mix(load<std::uint64_t>(p + i));
            if (i < bytes)
                mix(load<std::uint64_t>(p + bytes - 8));
        } else if (bytes >= 4) {
            mix(load<std::uint32_t>(p) | std::uint64_t(load<std::uint32_t>(p + bytes - 4)) << 32);
        } else if (bytes) {
            mix(load<std::uint16_t>(p));
        }
        h ^= h >> 29;
        h *= 0xbf58476d1ce4e5b9ull;
        return h ^ (h >> 32);
    }
    // The slot holding name, else the empty slot where it would go.
    std::size_t find(QStringView name, std::uint64_t h) const
    {
        const std::size_t mask = table.size() - 1;
        for (std::size_t i = std::size_t(h) & mask;; i = (i + 1) & mask) {
            const slot &s = table[i];
            if (s.position < 0)
                return i;
            if (s.hash == h && s.name.size() == name.size() &&
                (name.isEmpty() || std::memcmp(s.name.constData(), name.utf16(), std::size_t(name.size()) * 2) == 0))
                return i;
        }
    }
    void rehash(std::size_t size)
    {
        std::vector<slot> old;
        old.swap(table);
        table.resize(size);
        for (slot &s : old) {
            if (s.position >= 0)
                table[find(s.name, s.hash)] = std::move(s);
        }
    }

    std::vector<slot> table; // a power of two of them, at most half used
    std::size_t used = 0;
};
