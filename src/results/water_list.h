#pragma once
// Rules over a list of waters that the water manager, the new-water dialog and the mixing
// window share: the names given to new and duplicated waters, the copy of a duplicate,
// the name lookups and the sort orders.
// Plain functions on the records; no widgets.

#include <QList>
#include <QString>

struct one_water;

namespace water_list {

// Sort orders of the water manager's sort box, by its index.
enum sort_order : int {
    sort_none = 0,       // "sort order": the list as it is
    sort_name = 1,       // by name, case ignored
    sort_newest = 2,     // by creation time, most recent first
    sort_oldest = 3      // by creation time, most recent last
};

// Index of the first water whose name equals name exactly, or -9.
int find_exact(const QList<one_water *> &waters, const QString &name);
// Index of the first water whose name equals name with case ignored, or -9.
int find_nocase(const QList<one_water *> &waters, const QString &name);

// "new water " + n for the smallest n from 0 that no water carries exactly.
QString name_new(const QList<one_water *> &waters);
// source + " dupl" + n for the smallest n from 1 that no water carries, case ignored.
QString name_duplicate(const QString &source, const QList<one_water *> &waters);

// A deep copy of source (copy_struct::copy_water; a default water when source is null),
// the caller's to keep, named by name_duplicate against waters, which do not change.
one_water *duplicate(one_water *source, const QList<one_water *> &waters);

// Reorders the list stably; false when the order did not change.
bool sort(QList<one_water *> &waters, sort_order order);

} // namespace water_list
