#pragma once
// SQL identifiers written into statement text.

#include <QString>

// The identifier in double quotes, its own quotes doubled: it stays one name whatever it holds.
inline QString db_quoted(const QString &identifier)
{
    QString inner = identifier;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}
