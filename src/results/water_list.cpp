/*
 * Linear scans answer the name lookups, and both name generators count up until such a scan
 * returns tovu_not_found. duplicate copies first and names the copy afterwards; adding it to a
 * list is left to the caller. Only sort changes the list it is given.
 */
#include "water_list.h"

#include "foundation/copy_struct.h"
#include "foundation/data_struct.h"
#include "foundation/water_struct.h"

#include <algorithm>

namespace water_list {

int find_exact(const QList<one_water *> &waters, const QString &name)
{
    for (int i = 0; i < waters.size(); ++i) {
        if (waters.at(i)->name == name)
            return i;
    }
    return tovu_not_found;
}

int find_nocase(const QList<one_water *> &waters, const QString &name)
{
    const QString wanted = name.toLower();
    for (int i = 0; i < waters.size(); ++i) {
        if (waters.at(i)->name.toLower() == wanted)
            return i;
    }
    return tovu_not_found;
}

QString name_new(const QList<one_water *> &waters)
{
    // Ends because the list is finite: with "new water 0" and "new water 2" present, the result is
    // "new water 1".
    for (int n = 0;; ++n) {
        const QString candidate = QStringLiteral("new water ") + QString::number(n);
        if (find_exact(waters, candidate) == tovu_not_found)
            return candidate;
    }
}

QString name_duplicate(const QString &source, const QList<one_water *> &waters)
{
    // Suffixes stack: duplicating "A dupl1" gives "A dupl1 dupl1".
    for (int n = 1;; ++n) {
        const QString candidate = source + QStringLiteral(" dupl") + QString::number(n);
        if (find_nocase(waters, candidate) == tovu_not_found)
            return candidate;
    }
}

one_water *duplicate(one_water *source, const QList<one_water *> &waters)
{
    one_water *copy = copy_struct().copy_water(source);
    // A null source has no name to build on, so the default copy's own name is the stem.
    copy->name = name_duplicate(source ? source->name : copy->name, waters);
    return copy;
}

bool sort(QList<one_water *> &waters, sort_order order)
{
    // Copies pointers only. The final comparison is by pointer and position, so waters with equal
    // keys, which the stable sort leaves in place, count as unchanged.
    const QList<one_water *> before = waters;
    switch (order) {
    case sort_name:
        std::stable_sort(waters.begin(), waters.end(), [](const one_water *a, const one_water *b) {
            return a->name.toLower() < b->name.toLower();
        });
        break;
    case sort_newest:
        std::stable_sort(waters.begin(), waters.end(),
                         [](const one_water *a, const one_water *b) { return a->date_utc > b->date_utc; });
        break;
    case sort_oldest:
        std::stable_sort(waters.begin(), waters.end(),
                         [](const one_water *a, const one_water *b) { return a->date_utc < b->date_utc; });
        break;
    case sort_none:
        break;
    }
    return waters != before;
}

} // namespace water_list
