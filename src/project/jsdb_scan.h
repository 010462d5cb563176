#pragma once

// A large project is mostly its record sets: elements, species, reactions and waters. To read
// one without holding the whole document in memory, the file is first checked byte by byte,
// the place of each record noted and every text measured; the rest of the document is then
// parsed as usual and the records one at a time. Anything the check does not take (not strict
// JSON, invalid UTF-8, a repeated section, nesting deeper than 256) is read the ordinary way,
// whole.

#include "jsdb_texts.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

class QIODevice;

namespace jsdb {

// One member of a record set: its key (in the layout's key store) and where its value's bytes
// lie in the file.
struct record_block
{
    qsizetype key_at = 0;
    qsizetype key_size = 0;
    qint64 begin = 0;
    qint64 end = 0;
};

// Where a record set's object lies, and its members in the order a parsed object lists them
// (sorted by key, the last of equal keys kept). begin is -1 when the file holds no such object.
struct record_span
{
    qint64 begin = -1;
    qint64 end = -1;
    std::vector<record_block> blocks;
};

// A text that reads as a number that is not finite ("nan", "-inf"): its section, the key
// nearest above it, and the byte of its opening quote.
struct value_place
{
    QString section;
    QString key;
    QString text;
    qint64 at = 0;
};

struct layout {
    std::array<record_span, record_set_count> sets;
    QString keys;           // the record keys, one after another
    QStringList long_texts; // texts and keys longer than they may be, one line each
    std::vector<value_place> non_finite; // in file order
    QStringView key(const record_block &b) const { return QStringView(keys).mid(b.key_at, b.key_size); }
};

// Checks a document fed in pieces, in order. Strict JSON only: what it refuses may still be a
// document the ordinary parser accepts. Carriage returns are passed over, as a text-mode read
// drops them.
class layout_scanner {
public:
    layout_scanner();
    // False once the document is not one this reading takes; further pieces are ignored.
    bool feed(QByteArrayView piece);
    std::optional<layout> finish();

private:
    enum class expect : unsigned char { value, value_or_close, key_or_close, key, colon, comma_or_close, done };
    enum class token : unsigned char {
        none, string, escape, unicode, minus, zero, integer, dot, fraction, exponent, exponent_sign, exponent_digits,
        literal
    };
    // An open object or list.
    struct frame
    {
        char kind = '{';
        int matching = 0; // record sets whose path the keys above have followed (bit k: set k)
        int seen = 0;     // record-set keys met in this object: a repeat is not taken
        int set = -1;     // this object's members are the records of this set
        bool in_record = false;
        QByteArray name; // the key it stands under; a list's texts are measured by it
    };

    bool step(char c);
    bool begin_value(char c);
    void value_done(qint64 end);
    bool number_char(char c);
    bool close_container(char c);
    bool string_done();
    bool escape_char(char c);
    bool unicode_done();
    // Counts one character of a text.
    void count_char(unsigned char u);

    std::vector<frame> stack;
    expect want = expect::value;
    token tok = token::none;
    int hex_left = 0;
    unsigned hex = 0;
    unsigned high_surrogate = 0; // of a key: the first half of an escaped pair
    int utf8_left = 0;
    unsigned char utf8_min = 0x80, utf8_max = 0xBF;
    const char *literal_rest = nullptr;
    bool reading_key = false;
    qsizetype units = 0; // UTF-16 units of the text being read
    QByteArray key;      // the key being read, decoded, as UTF-8
    QByteArray last_key;
    QByteArray number;
    qint64 pos = 0;
    bool failed = false;

    QByteArray section; // the top-level key the scan is under
    QByteArray record;  // the record the scan is in, or empty
    qint64 member_begin = -1;
    QByteArray text_head; // the first bytes of the text being read, up to head_limit + 1
    qint64 text_begin = 0;
    layout found;
};

// Scans a whole device from its start; the device's position is left at its end.
std::optional<layout> scan_layout(QIODevice &device);

// Drops every carriage return, as a text-mode read does, in one pass rather than through
// the device's slower text-mode reading.
inline void drop_carriage_returns(QByteArray &bytes)
{
    if (bytes.contains('\r'))
        bytes.removeIf([](char c) { return c == '\r'; });
}

// The members of one record set: those of a parsed object, or blocks read one at a time from
// the project file.
class records
{
public:
    explicit records(const QJsonObject &members) : all(members), parsed(true) {}
    records(QIODevice *source, const layout *found, record_set set) : file(source), map(found), which(set) {}

    qsizetype size() const;
    QString key(qsizetype i) const;
    // The member's value as an object (empty when it is none); `error` says why a block could
    // not be read or parsed.
    QJsonObject object(qsizetype i, QString *error) const;

private:
    QJsonObject all;
    QIODevice *file = nullptr;
    const layout *map = nullptr;
    record_set which = set_waters;
    bool parsed = false;
};

} // namespace jsdb
