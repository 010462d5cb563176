#pragma once
// Line tokens of data0 files: split on runs of white space with empty parts kept, so an
// indented line starts with an empty token 0. Every access is bounds-checked.

#include "global.h"

#include <QList>
#include <QRegularExpression>
#include <QString>

namespace eq36 {

// Compiled once for the process.
inline const QRegularExpression &tokenPattern()
{
    static const QRegularExpression re(global().tokenExpr());
    return re;
}

inline QList<QString> split(const QString &line) { return line.split(tokenPattern()); }

// Token i, or an empty text past the end of the list.
inline QString tok(const QList<QString> &t, qsizetype i)
{
    return (i >= 0 && i < t.size()) ? t.at(i) : QString();
}

// Token i as a number; 0 when absent or not a number.
inline double num(const QList<QString> &t, qsizetype i) { return tok(t, i).toDouble(); }

// Token i as a number; false when absent or not a number.
inline bool numOk(const QList<QString> &t, qsizetype i, double &value)
{
    bool ok = false;
    value = tok(t, i).toDouble(&ok);
    return ok;
}

} // namespace eq36
