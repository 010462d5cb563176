#include "surface_link.h"

namespace surface_link {

namespace {
provider *installed = nullptr;
}

provider *provider::current()
{
    return installed;
}

void provider::install(provider *p)
{
    installed = p;
}

} // namespace surface_link
