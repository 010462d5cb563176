#pragma once
// How long the texts of a project may be, and where a document holds longer ones. A name is
// shown and edited in a line field, which holds 32 767 characters; a description in a notes
// box, which takes a page of text but not a book. The reader refuses a project with a longer
// text and the writer never writes one, so what is saved can always be opened again.

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QByteArrayView>
#include <QStringView>

namespace jsdb {

// Longest name, and longest description, in characters (UTF-16 units, as QString counts).
inline constexpr qsizetype max_name = 32767;
inline constexpr qsizetype max_description = qsizetype(1) << 20;

// The longest text a member of this key may hold.
inline qsizetype text_limit(QStringView key) { return key == u"description" ? max_description : max_name; }
inline qsizetype text_limit(QByteArrayView key) { return key == "description" ? max_description : max_name; }

// The record sets of a project: the objects whose members are its records, which a large
// file gives one at a time. In reading order.
enum record_set : int {
    set_elements,
    set_gases,
    set_solutes,
    set_solids,
    set_rxns_aqueous,
    set_rxns_gas,
    set_rxns_solid,
    set_waters,
    record_set_count
};

// The keys from the top object down to a record set; null-terminated.
const char *const *record_set_path(record_set set);

// Where a text stands: its section (the top-level key), its record (the member of a record
// set it lies in; empty outside records) and the nearest key above it.
struct text_place
{
    QString section;
    QString record;
    QString key;
};

// One line each: a text, or a key, longer than it may be.
QString too_long_text(const text_place &at, qsizetype size);
QString too_long_key(const text_place &at, qsizetype size);
// One line: a number that is not finite (NaN, or infinite), which no reader takes.
QString not_finite_number(const text_place &at, double value);

// Every text and key of a parsed document longer than it may be, one line each.
void long_texts(const QJsonObject &top, QStringList &out);
// Every number of a document that is not finite, one line each. The writers leave such a real
// as a JSON number, where every other real is a text.
void not_finite_numbers(const QJsonObject &top, QStringList &out);

} // namespace jsdb
