#include "dock_placement.h"

#include <algorithm>

namespace dock_placement {

namespace {

// One coordinate of the cascade within lo..hi: forwards while it fits, else backwards from
// base, and where neither fits, wrapped round inside the little room there is.
int cascaded(int base, int offset, int lo, int hi)
{
    if (hi <= lo)
        return lo;
    if (base + offset <= hi)
        return base + offset;
    if (base - offset >= lo)
        return base - offset;
    return lo + (base - lo + offset) % (hi - lo + 1);
}

} // namespace

QRect place(const QRect &available, const QRect &anchor, const QSize &wanted, const QSize &minimum,
            const QMargins &frame, int index)
{
    // The client area may use what the decoration leaves of the screen.
    const QRect area = available.marginsRemoved(frame);
    QSize size = wanted.boundedTo(area.size()).expandedTo(QSize(1, 1));

    // Beside the plots window on its right, where its chart buttons are, when there is room.
    const int besideLeft = anchor.right() + 1 + frame.left();
    const int room = area.right() - besideLeft + 1;
    const bool beside = room >= std::min(minimum.width(), size.width());
    if (beside)
        size.setWidth(std::min(size.width(), room));

    const int xMax = area.right() - size.width() + 1;
    const int yMax = area.bottom() - size.height() + 1;
    const int baseX = std::clamp(beside ? besideLeft : anchor.left() + frame.left() + cascadeStep, area.left(),
                                 std::max(area.left(), xMax));
    const int baseY = std::clamp(anchor.top() + frame.top(), area.top(), std::max(area.top(), yMax));
    const int offset = (std::max(index, 0) % cascadeSteps) * cascadeStep;
    // Beside the plots window a cascade that has no room to the right goes down only, so
    // that it never slides over the plots window.
    const int x = beside && baseX + offset > xMax ? baseX : cascaded(baseX, offset, area.left(), xMax);
    return QRect(QPoint(x, cascaded(baseY, offset, area.top(), yMax)), size);
}

} // namespace dock_placement
