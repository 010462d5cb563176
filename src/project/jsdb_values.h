#pragma once
// Scalar encoding of ".jsdb" documents: every value is a JSON string, and every value
// is read through its text, so a number, boolean, null or absent key reads as "".

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <charconv>
#include <cmath>

namespace jsdb {

namespace detail {

inline bool is_digit(QChar c) { return c >= u'0' && c <= u'9'; }

// Fast reading of the plain forms the writers produce ("12", "-3.5", "2.5e-05"). Both
// conversions round correctly, so a plain text gives the value QString's own reading
// gives; anything else (spaces, "+", "inf", out of range, subnormal) is left to QString.
inline bool plain_integer(QStringView s, int &out)
{
    const qsizetype start = !s.isEmpty() && s.front() == u'-' ? 1 : 0;
    const qsizetype digits = s.size() - start;
    if (digits < 1 || digits > 9) // nine digits never overflow
        return false;
    int v = 0;
    for (qsizetype i = start; i < s.size(); ++i) {
        if (!is_digit(s[i]))
            return false;
        v = v * 10 + (s[i].unicode() - u'0');
    }
    out = start ? -v : v;
    return true;
}

inline bool plain_real(QStringView s, double &out)
{
    constexpr qsizetype longest = 32;
    if (s.isEmpty() || s.size() > longest)
        return false;
    if (s.size() == 1 && s.front() == u'0') {
        out = 0.0;
        return true;
    }
    // -?d+(.d+)?(e[+-]d+)?
    char buf[longest];
    qsizetype i = 0;
    const auto digits = [&] {
        const qsizetype from = i;
        while (i < s.size() && is_digit(s[i]))
            ++i;
        return i > from;
    };
    if (s[i] == u'-')
        ++i;
    if (!digits())
        return false;
    if (i < s.size() && s[i] == u'.') {
        ++i;
        if (!digits())
            return false;
    }
    if (i < s.size() && s[i] == u'e') {
        ++i;
        if (i == s.size() || (s[i] != u'-' && s[i] != u'+'))
            return false;
        ++i;
        if (!digits())
            return false;
    }
    if (i != s.size())
        return false;
    for (qsizetype k = 0; k < s.size(); ++k)
        buf[k] = char(s[k].unicode());
    const auto [end, ec] = std::from_chars(buf, buf + s.size(), out);
    return ec == std::errc() && end == buf + s.size() && std::isnormal(out);
}

} // namespace detail

// The member's text; the lookup skips building a QJsonValue, which costs more than the search.
inline QString text(const QJsonObject &o, QStringView key)
{
    const auto it = o.constFind(key);
    return it == o.constEnd() ? QString() : it->toString();
}

// Decimal integer in the 32-bit range, else 0.
inline int integer(const QJsonObject &o, QStringView key)
{
    const QString t = text(o, key);
    int v = 0;
    return detail::plain_integer(t, v) ? v : t.toInt();
}

// True when the text reads as a non-zero integer ("1" and "2" are true, "true" is not).
inline bool flag(const QJsonObject &o, QStringView key) { return integer(o, key) != 0; }

// C-locale decimal value, 0.0 when the text is not a number.
inline double real(const QJsonObject &o, QStringView key)
{
    const QString t = text(o, key);
    double v = 0.0;
    return detail::plain_real(t, v) ? v : t.toDouble();
}

// Flags that are tested as real numbers ("0.5" is true).
inline bool realflag(const QJsonObject &o, QStringView key) { return real(o, key) != 0.0; }

inline QJsonObject object(const QJsonObject &o, QStringView key) { return o.value(key).toObject(); }
inline QJsonArray array(const QJsonObject &o, QStringView key) { return o.value(key).toArray(); }

// Writers: six significant digits for every real, decimal integers, "0"/"1" flags.
inline QJsonValue of(double x) { return QString::number(x, 'g', 6); }
inline QJsonValue of(int x) { return QString::number(x); }
inline QJsonValue of(qint64 x) { return QString::number(x); }
inline QJsonValue of(bool x) { return QString(x ? "1" : "0"); }
inline QJsonValue of(const QString &x) { return x; }
inline QJsonValue of(const char *x) { return QString::fromUtf8(x); }
inline QJsonValue count(qsizetype n) { return QString::number(n); }

// Log K polynomial coefficients keep every digit, so they read back exactly.
inline QJsonValue exact(double x) { return QString::number(x, 'g', 17); }

// The rows of one array all have the same keys. A row that starts as a copy of the
// first one only replaces values on insert, which QJsonObject does far more cheaply
// than adding keys to an empty object. Every row must insert all of its keys.
class rows
{
public:
    QJsonObject next() const { return first; }
    void append(const QJsonObject &row)
    {
        if (first.isEmpty())
            first = row;
        array.append(row);
    }
    QJsonArray array;

private:
    QJsonObject first;
};

} // namespace jsdb
