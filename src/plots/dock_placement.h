#pragma once
// Where a new floating chart window goes: inside the screen's available area with its title
// bar reachable, beside the plots window when there is room, and cascaded so that one chart
// does not hide the one opened before it.

#include <QMargins>
#include <QRect>
#include <QSize>

namespace dock_placement {

// Offset between successive chart windows, and how many steps before the cascade restarts.
inline constexpr int cascadeStep = 32;
inline constexpr int cascadeSteps = 8;

// The client geometry of the index-th open chart window. available is the screen's available
// area, anchor the plots window's frame, frame the window decoration around a client area
// (its top is the title bar). The window gets the wanted size where the screen allows it; it
// narrows to the room beside the plots window down to minimum, and below that lies over the
// plots window, cascaded from it.
QRect place(const QRect &available, const QRect &anchor, const QSize &wanted, const QSize &minimum,
            const QMargins &frame, int index);

} // namespace dock_placement
