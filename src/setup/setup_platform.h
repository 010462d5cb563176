#pragma once
// The platform's product type as the set-up page and its windows read it (0 macos, 1 ios,
// 2 windows, 3 debian, 4 ubuntu, 5 unknown). On type 1 they open over the whole screen.
// Tests pin the type so that both layouts can be checked on any machine.

#include <optional>

class QSize;
class QWidget;

namespace setup_platform {

// global::get_OSProductType, unless a type is pinned.
int product_type();
// Pins the type; no value goes back to the platform's own.
void pin_product_type(std::optional<int> type);

// Product type whose windows open full-screen at the top-left corner.
inline constexpr int full_screen_type = 1;

// On that type, gives the window the screen's size at the top-left corner; elsewhere nothing.
void fill_screen(QWidget *window, const QSize &screen);

} // namespace setup_platform
