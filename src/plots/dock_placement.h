#pragma once
// Where windows go on screen: every window inside its screen's available area with its title
// bar reachable, and a new floating chart window beside the plots window when there is room,
// cascaded so that one chart does not hide the one opened before it.

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace dock_placement {

// Offset between successive chart windows, and how many steps before the cascade restarts.
inline constexpr int cascadeStep = 32;
inline constexpr int cascadeSteps = 8;

// Room kept for a title bar while a window's decoration is not known yet.
inline constexpr QMargins unknownFrame{0, 32, 0, 0};

// The client geometry of the index-th open chart window. available is the screen's available
// area, anchor the plots window's frame, frame the window decoration around a client area
// (its top is the title bar). The window gets the wanted size where the screen allows it; it
// narrows to the room beside the plots window down to minimum, and below that lies over the
// plots window, cascaded from it.
QRect place(const QRect &available, const QRect &anchor, const QSize &wanted, const QSize &minimum,
            const QMargins &frame, int index);

// The client geometry nearest to client whose window, frame included, lies inside available:
// moved in where it sticks out, and shrunk only where the screen is smaller than the window.
QRect fit(const QRect &available, const QRect &client, const QMargins &frame);

// The decoration around the window's client area; unknownFrame until the window has one.
QMargins frame_of(const QWidget &window);
// The available area of the screen the window is on (or will open on).
QRect available_of(const QWidget &window);
// Moves the window, and shrinks it where it must, into its screen's available area; a
// minimum size larger than the screen gives way to the screen. A hidden window that nothing
// has placed yet is only shrunk: the window manager places it.
void fit_on_screen(QWidget &window);

} // namespace dock_placement
