#pragma once
// Scalar encoding of ".jsdb" documents: every value is a JSON string, and every value
// is read through its text, so a number, boolean, null or absent key reads as "".

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace jsdb {

inline QString text(const QJsonObject &o, QStringView key) { return o.value(key).toString(); }

// Decimal integer in the 32-bit range, else 0.
inline int integer(const QJsonObject &o, QStringView key)
{
    return o.value(key).toString().toInt();
}

// True when the text reads as a non-zero integer ("1" and "2" are true, "true" is not).
inline bool flag(const QJsonObject &o, QStringView key) { return integer(o, key) != 0; }

// C-locale decimal value, 0.0 when the text is not a number.
inline double real(const QJsonObject &o, QStringView key)
{
    return o.value(key).toString().toDouble();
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

} // namespace jsdb
