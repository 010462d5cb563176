#pragma once
// Which waters of a batch a mixing or titration may use. The runs and the comparison
// tables read a result's element totals and species by their position in the batch's
// lists, so a water qualifies only when its result converged and its element, solute and
// gas lists match the batch's: the same counts, and the element and solute names in the
// batch's order once its entries are placed there.

#include <QList>
#include <QStringList>

class sbatch;

namespace mixing_consistency {

// Checks every water of the batch, in order: consistent gets one flag per water (true: it
// may be chosen) and the report lines are returned. The element and solute entries of the
// results checked are rearranged into the batch's order, and stay so. An entry that cannot
// be placed (a name the batch lacks, or a position already taken) takes a free position,
// so no entry is lost and the water fails with a name conflict.
QStringList check_waterDataConsistency(sbatch *batch, QList<bool> &consistent);

} // namespace mixing_consistency
