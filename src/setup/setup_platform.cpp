/*
 * Gives windows their layout by product type: a pinned type wins over the one read from global,
 * and the full-screen type stretches a window over the screen.
 */
#include "setup_platform.h"

#include "foundation/global.h"

#include <QWidget>

namespace {
std::optional<int> pinned;
} // namespace

namespace setup_platform {

int product_type()
{
    if (pinned)
        return *pinned;
    return global().get_OSProductType();
}

void pin_product_type(std::optional<int> type) { pinned = type; }

void fill_screen(QWidget *window, const QSize &screen)
{
    if (product_type() != full_screen_type)
        return;
    window->resize(screen);
    window->move(0, 0);
}

} // namespace setup_platform
