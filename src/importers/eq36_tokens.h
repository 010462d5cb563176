#pragma once
// Line tokens of data0 files: split on runs of white space with empty parts kept, so an
// indented line starts with an empty token 0. Every access is bounds-checked.

#include "foundation/global.h"

#include <QDebug>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QTextStream>

#include <algorithm>

namespace eq36 {

// Compiled once for the process.
inline const QRegularExpression &tokenPattern()
{
    static const QRegularExpression re(global().tokenExpr());
    return re;
}

// The same parts as line.split(tokenPattern()), by a plain scan: the importers split every
// line of a file, and the expression engine costs most of a read. With atEquals each "="
// ends a part too.
inline bool isBlank(QChar c)
{
    // What \s matches without Unicode properties: blank, tab, line feed, vertical tab,
    // form feed, carriage return.
    const char16_t u = c.unicode();
    return u == u' ' || (u >= u'\t' && u <= u'\r');
}

inline QList<QString> split(const QString &line, bool atEquals = false)
{
    QList<QString> parts;
    const qsizetype n = line.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = line.at(i);
        if (atEquals && c == QLatin1Char('=')) {
            parts.append(line.mid(start, i - start));
            start = ++i;
        } else if (isBlank(c)) {
            parts.append(line.mid(start, i - start));
            while (i < n && isBlank(line.at(i)))
                ++i;
            start = i;
        } else {
            ++i;
        }
    }
    parts.append(line.mid(start));
    return parts;
}

// Length of the longest part split() would give, counted without making the parts; with
// stopAtHash the parts from the first one that holds "#" on are left out, and ";" is not
// counted (as the PHREEQC tokenizer drops both).
inline qsizetype longestPart(const QString &line, bool stopAtHash)
{
    qsizetype longest = 0;
    qsizetype run = 0;
    for (qsizetype i = 0; i <= line.size(); ++i) {
        const QChar c = i < line.size() ? line.at(i) : QLatin1Char(' ');
        if (stopAtHash && c == QLatin1Char('#'))
            return longest;
        if (isBlank(c)) {
            longest = std::max(longest, run);
            run = 0;
        } else if (!(stopAtHash && c == QLatin1Char(';'))) {
            ++run;
        }
    }
    return longest;
}

// The longest name or formula a database may hold.
constexpr qsizetype text_limit = 4096;

// Why a line of a data file cannot be read, or empty: a NUL byte, or (with names) a part
// longer than a database may hold, counted as longestPart does with stopAtHash.
inline QString lineDamage(const QString &line, bool names, bool stopAtHash)
{
    if (line.contains(QChar(0)))
        return QStringLiteral("the line holds a NUL byte; the file is damaged");
    if (names && line.size() > text_limit) {
        const qsizetype longest = longestPart(line, stopAtHash);
        if (longest > text_limit)
            return QStringLiteral("a name or formula of %1 characters, longer than the 4 096 a database may hold")
                .arg(longest);
    }
    return QString();
}

// piece.toDouble() != 0.0, without parsing a piece that starts with a letter: of those
// only "inf", "infinity" and "nan" are numbers, and most pieces of a reaction line are names.
inline bool isNonzeroNumber(const QString &piece)
{
    if (piece.isEmpty())
        return false;
    const char16_t c = piece.at(0).unicode();
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    // toDouble() also ignores trailing white space; such a piece takes the long way.
    if (letter && !piece.back().isSpace() && piece.compare(QLatin1String("inf"), Qt::CaseInsensitive) != 0
        && piece.compare(QLatin1String("infinity"), Qt::CaseInsensitive) != 0
        && piece.compare(QLatin1String("nan"), Qt::CaseInsensitive) != 0)
        return false;
    return piece.toDouble() != 0.0;
}

// The parts of a reaction line between runs of white space and single "=" signs, empty
// parts kept: what splitting at "\s+|\t|\=|\n|\r" gives.
inline QList<QString> splitAtBlanksAndEquals(const QString &line) { return split(line, true); }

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

// The lines of a data file read one at a time and counted, with the first reason the
// read fails for and the line it stands on; the data0, PHREEQC and SLOP16 readers share it.
class counted_lines
{
protected:
    // logTag begins the debug line of a failure; damagedCode is the reader's code for a
    // damaged line, whose words are counted as longestPart does with stopAtHash.
    counted_lines(const char *logTag, int damagedCode, bool stopAtHash)
        : tag(logTag), damaged(damagedCode), hash(stopAtHash)
    {
    }

    // Starts a new read: no line read, no failure.
    void restart()
    {
        line_no = 0;
        fault_code = 0;
        fault.clear();
    }
    // The next line of the input, counted; the caller tests for the end first.
    QString take_line(QTextStream *stream)
    {
        ++line_no;
        return stream->readLine();
    }
    // Keeps the first reason a read fails for, with the line it stands on.
    void fail(int code, qint64 line, const QString &what)
    {
        if (fault_code != 0)
            return;
        fault_code = code;
        fault = line > 0 ? QStringLiteral("line %1: %2").arg(line).arg(what) : what;
        qDebug() << tag << fault;
    }
    // Fails at the end of the input: on its last line, or on line 1 of an empty file.
    void fail_at_end(int code, const QString &ifEmpty, const QString &ifEnded)
    {
        fail(code, std::max<qint64>(line_no, 1), line_no == 0 ? ifEmpty : ifEnded);
    }
    // The next line, counted; false at the end of the input, once the read has failed, or
    // at a damaged line (then fault holds why). names: its words must not be over-long.
    bool nextLine(QTextStream *stream, QString &line, bool names)
    {
        if (fault_code != 0 || stream->atEnd())
            return false;
        line = take_line(stream);
        const QString damage = lineDamage(line, names, hash);
        if (damage.isEmpty())
            return true;
        fail(damaged, line_no, damage);
        return false;
    }

    qint64 line_no = 0; // lines read from the input so far
    int fault_code = 0;
    QString fault;

private:
    const char *tag;
    int damaged;
    bool hash;
};

} // namespace eq36
