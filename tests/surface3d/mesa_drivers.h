#pragma once
// Mesa unloads its driver before the leak check runs, which then cannot name the driver's own
// allocations to pass over them: call this once a graph has been drawn, to keep every loaded
// DRI driver in memory to the end.

#include <QByteArray>

#include <dlfcn.h>
#include <link.h>

inline void keepDriversLoaded()
{
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *) {
            const QByteArray name(info->dlpi_name);
            if (name.contains("_dri.so") || name.contains("libgallium"))
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
