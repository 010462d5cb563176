#pragma once
// The importers write a debug line per record; a fuzzer silences them once, before its first
// input, or the log would cost more than the parse.

#include <QLoggingCategory>

inline void fuzz_quiet_importers()
{
    static const bool quiet = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
        return true;
    }();
    (void)quiet;
}
