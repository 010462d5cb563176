#include "setup_platform.h"

#include "global.h"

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

} // namespace setup_platform
