#pragma once
// Scalar encoding of ".jsdb" documents: every value is a JSON string, and every value
// is read through its text, so a number, boolean, null or absent key reads as "".

#include "foundation/global.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <cmath>
#include <type_traits>
#include <utility>
#include <vector>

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

// C-locale decimal value, 0.0 when the text is not a finite number ("nan" and "inf" are none).
inline double real(const QJsonObject &o, QStringView key)
{
    const QString t = text(o, key);
    double v = 0.0;
    if (detail::plain_real(t, v))
        return v;
    v = t.toDouble();
    return std::isfinite(v) ? v : 0.0;
}

// Flags that are tested as real numbers ("0.5" is true).
inline bool realflag(const QJsonObject &o, QStringView key) { return real(o, key) != 0.0; }

inline QJsonObject object(const QJsonObject &o, QStringView key) { return o.value(key).toObject(); }
inline QJsonArray array(const QJsonObject &o, QStringView key) { return o.value(key).toArray(); }

// Writers: six significant digits for every real, decimal integers, "0"/"1" flags. A real
// that is not finite stays a JSON number, which no reader takes: the document writer finds
// it and refuses the save.
inline QJsonValue of(double x) { return std::isfinite(x) ? QJsonValue(QString::number(x, 'g', 6)) : QJsonValue(x); }
inline QJsonValue of(int x) { return QString::number(x); }
inline QJsonValue of(qint64 x) { return QString::number(x); }
inline QJsonValue of(bool x) { return QString(x ? "1" : "0"); }
inline QJsonValue of(const QString &x) { return x; }
inline QJsonValue of(const char *x) { return QString::fromUtf8(x); }
inline QJsonValue count(qsizetype n) { return QString::number(n); }

// Log K polynomial coefficients keep every digit, so they read back exactly.
inline QJsonValue exact(double x) { return std::isfinite(x) ? QJsonValue(QString::number(x, 'g', 17)) : QJsonValue(x); }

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

// The members of a large object, added in any order and inserted in the object's own key
// order. QJsonObject inserts in place and moves every later member, so members added out of
// order made a section of many records take time growing with the square of their number.
// Of equal keys the last added is kept, as inserting them in turn would.
class members
{
public:
    void add(const QString &key, const QJsonObject &value) { list.emplace_back(key, value); }
    QJsonObject object()
    {
        std::stable_sort(list.begin(), list.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        QJsonObject o;
        for (const auto &[key, value] : list)
            o.insert(key, value);
        list.clear();
        return o;
    }

private:
    std::vector<std::pair<QString, QJsonObject>> list;
};

// ------------------------------------------------------------------ field tables
//
// A record's stored fields are one table of (key, member, codec) entries: the writer and the
// reader walk the same table, so a field is added in one place. Fields that need more than a
// key and a value (lists, positions, values with a default of their own) stay beside the table.

// Where the texts of a file read that read as numbers that are not finite stand, by section
// and key, in file order; each place is given once, to the reading that meets it.
class value_bytes
{
public:
    void add(QString section, QString key, QString text, qint64 at)
    {
        list.push_back({std::move(section), std::move(key), std::move(text), at, false});
    }
    void clear() { list.clear(); }
    // The byte of the next such text of that section and key not given yet, or -1.
    qint64 take(QStringView section, QStringView key, const QString &text)
    {
        for (entry &e : list)
            if (!e.taken && e.key == key && e.text == text && e.section == section) {
                e.taken = true;
                return e.at;
            }
        return -1;
    }

private:
    struct entry
    {
        QString section, key, text;
        qint64 at;
        bool taken;
    };
    std::vector<entry> list;
};

// Problems met while reading one record: each line names the section, the record and the key.
class problems
{
public:
    problems(QStringList *lines, QString where, QString section_ = QString(), value_bytes *bytes_ = nullptr)
        : out(lines), place(std::move(where)), section(std::move(section_)), bytes(bytes_)
    {
    }
    void add(QStringView key, const QString &what) const
    {
        if (out)
            out->append(place + QStringLiteral(", key \"") + key.toString() + QStringLiteral("\": ") + what);
    }
    void add(const QString &what) const
    {
        if (out)
            out->append(place + QStringLiteral(": ") + what);
    }
    // A text of key that is no value of its kind; a number that is not finite is named as
    // such, with its byte in the file where that is known.
    void bad_value(QStringView key, const QString &t) const
    {
        bool number = false;
        const double x = t.toDouble(&number);
        if (!number || std::isfinite(x)) {
            add(key, QStringLiteral("\"%1\" is not a valid value; the default is used").arg(t));
            return;
        }
        const qint64 at = bytes ? bytes->take(section, key, t) : -1;
        add(key, at < 0 ? QStringLiteral("\"%1\" is not a finite number; the default is used").arg(t)
                        : QStringLiteral("\"%1\" at byte %2 is not a finite number; the default is used").arg(t).arg(at));
    }

private:
    QStringList *out;
    QString place;
    QString section;
    value_bytes *bytes;
};

namespace detail {

inline int to_integer(const QString &t, bool &bad)
{
    int v = 0;
    if (plain_integer(t, v))
        return v;
    bool ok = false;
    v = t.toInt(&ok);
    bad = !t.isEmpty() && !ok;
    return ok ? v : 0;
}

inline double to_real(const QString &t, bool &bad)
{
    double v = 0.0;
    if (plain_real(t, v))
        return v;
    bool ok = false;
    v = t.toDouble(&ok);
    // "nan" and "inf" read as numbers, and no calculation can use them.
    ok = ok && std::isfinite(v);
    bad = !t.isEmpty() && !ok;
    return ok ? v : 0.0;
}

} // namespace detail

// The real number of a key beside a table; a text that is there but no finite number is
// said, as a table's field would be, and reads as 0.
inline double real(const QJsonObject &o, QStringView key, const problems &report)
{
    const QString t = text(o, key);
    bool bad = false;
    const double v = detail::to_real(t, bad);
    if (bad)
        report.bad_value(key, t);
    return v;
}

// Codecs: how one kind of value is written and read back from its text. Each read sets bad
// when a text that is there does not read as the kind (an absent key is no problem).
namespace as {

struct text
{
    using type = QString;
    static QJsonValue write(const QString &v) { return v; }
    static QString read(const QString &t, bool &) { return t; }
};

struct integer
{
    using type = int;
    static QJsonValue write(int v) { return of(v); }
    static int read(const QString &t, bool &bad) { return detail::to_integer(t, bad); }
};

// A 64-bit value written in full, read in the 32-bit range as every integer is.
struct integer64
{
    using type = qint64;
    static QJsonValue write(qint64 v) { return of(v); }
    static qint64 read(const QString &t, bool &bad) { return detail::to_integer(t, bad); }
};

struct flag
{
    using type = bool;
    static QJsonValue write(bool v) { return of(v); }
    static bool read(const QString &t, bool &bad) { return detail::to_integer(t, bad) != 0; }
};

// A flag that older files wrote as a real number ("0.5" reads true).
struct realflag
{
    using type = bool;
    static QJsonValue write(bool v) { return of(v); }
    static bool read(const QString &t, bool &bad) { return detail::to_real(t, bad) != 0.0; }
};

struct real
{
    using type = double;
    static QJsonValue write(double v) { return of(v); }
    static double read(const QString &t, bool &bad) { return detail::to_real(t, bad); }
};

// Every digit, for log K coefficients.
struct exact_real
{
    using type = double;
    static QJsonValue write(double v) { return exact(v); }
    static double read(const QString &t, bool &bad) { return detail::to_real(t, bad); }
};

// An enum stored as its fixed text; Known tells the texts the converter knows from the ones
// it falls back on.
template <class E, QString (global::*To)(E), E (global::*From)(QString), bool (*Known)(const QString &)>
struct enum_text
{
    using type = E;
    static QJsonValue write(E v) { return (global().*To)(v); }
    static E read(const QString &t, bool &bad)
    {
        bad = !t.isEmpty() && !Known(t);
        return (global().*From)(t);
    }
};

// An enum stored as its number. A number beyond 0 ... Last is bad and reads as 0, the value
// of an absent key, so no record holds a value that no reader of the enum knows.
template <class E, E Last>
struct enum_number
{
    using type = E;
    static QJsonValue write(E v) { return of(int(v)); }
    static E read(const QString &t, bool &bad)
    {
        const int v = detail::to_integer(t, bad);
        if (v >= 0 && v <= int(Last))
            return E(v);
        bad = true;
        return E(0);
    }
};

namespace known {
inline bool species(const QString &t) { return global().speciesType_toEnum(t) != unknown_data_species_type; }
inline bool activity(const QString &t) { return global().activityType_toEnum(t) <= ac_dh_bdot; }
inline bool activity_water(const QString &t) { return global().activityWaterType_toEnum(t) <= acw_dh_bdot; }
inline bool eqk(const QString &t) { return global().eqkType_toString(global().eqkType_toEnum(t)) == t; }
inline bool concn(const QString &t) { return global().unitConcn_toString(global().unitConcn_toEnum(t)) == t; }
inline bool concn_gas(const QString &t) { return t == u"atm" || t == u"fugacity"; }
inline bool unit_h(const QString &t) { return t == u"H" || t == u"pH" || t == u"[H+]"; }
} // namespace known

using species = enum_text<data_species_type, &global::speciesType_toString, &global::speciesType_toEnum,
                          &known::species>;
using activity = enum_text<activity_type, &global::activityType_toString, &global::activityType_toEnum,
                           &known::activity>;
using activity_water = enum_text<activityWater_type, &global::activityWaterType_toString,
                                 &global::activityWaterType_toEnum, &known::activity_water>;
using eqk_eqn = enum_text<eqk_eqn_type, &global::eqkType_toString, &global::eqkType_toEnum, &known::eqk>;
using concn = enum_text<units_concn, &global::unitConcn_toString, &global::unitConcn_toEnum, &known::concn>;
using concn_gas = enum_text<units_concn_gas, &global::unitConcnGas_toString, &global::unitConcnGas_toEnum,
                            &known::concn_gas>;
using unit_h = enum_text<units_H, &global::unitH_toString, &global::unitH_toEnum, &known::unit_h>;
using comp_option = enum_number<comp_option_type, comp_gas>;
using redox_eqn = enum_number<redox_eqn_type, eqn_solutes_ratio>;

} // namespace as

namespace detail {

template <class>
struct member_of;
template <class R, class M>
struct member_of<M R::*>
{
    using record = R;
    using type = M;
};

template <class M>
struct codec_for;
template <>
struct codec_for<QString> { using type = as::text; };
template <>
struct codec_for<int> { using type = as::integer; };
template <>
struct codec_for<qint64> { using type = as::integer64; };
template <>
struct codec_for<bool> { using type = as::flag; };
template <>
struct codec_for<double> { using type = as::real; };
template <>
struct codec_for<units_concn> { using type = as::concn; };
template <>
struct codec_for<units_concn_gas> { using type = as::concn_gas; };
template <>
struct codec_for<comp_option_type> { using type = as::comp_option; };
template <>
struct codec_for<redox_eqn_type> { using type = as::redox_eqn; };

// Why a value that is there reads as nothing: it is not a text.
inline QString not_text(const QJsonValue &v)
{
    const char *kind = v.isDouble() ? "a number" : v.isBool() ? "true or false" : v.isNull() ? "null"
                       : v.isArray() ? "a list" : "an object";
    return QStringLiteral("holds %1, not a text; read as empty").arg(QLatin1String(kind));
}

} // namespace detail

// One stored field of a record R.
template <class R>
struct field
{
    QStringView key;
    QJsonValue (*write)(const R &);
    void (*read)(R &, const QString &text, bool &bad);
};

// The entry of member Member, stored under key with codec C (by default the one of its type).
template <auto Member,
          class C = typename detail::codec_for<typename detail::member_of<decltype(Member)>::type>::type>
constexpr field<typename detail::member_of<decltype(Member)>::record> entry(QStringView key)
{
    using R = typename detail::member_of<decltype(Member)>::record;
    using M = typename detail::member_of<decltype(Member)>::type;
    return {key,
            [](const R &r) { return C::write(static_cast<typename C::type>(r.*Member)); },
            [](R &r, const QString &t, bool &bad) { r.*Member = static_cast<M>(C::read(t, bad)); }};
}

// The same fields under other keys: renamed entries take their new key, dropped ones go.
template <class R, std::size_t N>
std::vector<field<R>> rekeyed(const field<R> (&table)[N],
                              std::initializer_list<std::pair<QStringView, QStringView>> renamed,
                              std::initializer_list<QStringView> dropped)
{
    std::vector<field<R>> out;
    for (field<R> f : table) {
        if (std::find(dropped.begin(), dropped.end(), f.key) != dropped.end())
            continue;
        for (const auto &[from, to] : renamed)
            if (f.key == from)
                f.key = to;
        out.push_back(f);
    }
    return out;
}

// Inserts every field of a table (an array or a vector of fields of R) into o.
template <class R, class Table>
void write_fields(QJsonObject &o, const R &r, const Table &table)
{
    for (const field<R> &f : table)
        o.insert(f.key, f.write(r));
}

// One row per record of a list, each written from the table and then by more(row, record).
template <class R, class Table, class More>
QJsonArray write_rows(const QList<R *> &list, const Table &table, More more)
{
    rows out;
    for (const R *r : list) {
        if (!r)
            continue;
        QJsonObject row = out.next();
        write_fields(row, *r, table);
        more(row, *r);
        out.append(row);
    }
    return out.array;
}

template <class R, class Table>
QJsonArray write_rows(const QList<R *> &list, const Table &table)
{
    return write_rows(list, table, [](QJsonObject &, const R &) {});
}

// Reads every field of a table from o; a key that is absent reads as the empty text.
template <class R, class Table>
void read_fields(R &r, const QJsonObject &o, const Table &table, const problems &report);

// One new record per row of an array, each read from the table and then by more(record, row).
template <class R, class Table, class More>
void read_rows(QList<R *> &list, const QJsonArray &array, const Table &table, const problems &report, More more)
{
    for (const auto &v : array) {
        const QJsonObject row = v.toObject();
        auto *r = new R;
        read_fields(*r, row, table, report);
        more(*r, row);
        list.append(r);
    }
}

// Reads every field of a table from o; a key that is absent reads as the empty text.
template <class R, class Table>
void read_fields(R &r, const QJsonObject &o, const Table &table, const problems &report)
{
    for (const field<R> &f : table) {
        QString t;
        const auto it = o.constFind(f.key);
        if (it != o.constEnd()) {
            if (it->isString())
                t = it->toString();
            else
                report.add(f.key, detail::not_text(*it));
        }
        bool bad = false;
        f.read(r, t, bad);
        if (bad)
            report.bad_value(f.key, t);
    }
}

} // namespace jsdb
