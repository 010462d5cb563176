#pragma once

// A large project is mostly its waters. To read one without holding the whole document
// in memory, the file is first checked byte by byte and the place of each water's block
// noted; the rest of the document is then parsed as usual and the waters one at a time.
// Anything the check does not take (not strict JSON, carriage returns, invalid UTF-8,
// escaped names, a second "waters") is read the ordinary way, whole.

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

class QIODevice;

namespace jsdb {

// One member of "allwaters": its name and where its value's bytes lie in the file.
struct water_block {
    QString key;
    qint64 begin = 0;
    qint64 end = 0;
};

// Where the "allwaters" object's value lies, and its members in the order a parsed
// object lists them (sorted by name, the last of equal names kept).
struct layout {
    qint64 allwaters_begin = -1;
    qint64 allwaters_end = -1;
    QList<water_block> blocks;
};

// Checks a document fed in pieces, in order. Strict JSON only: what it refuses may
// still be a document the ordinary parser accepts.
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

    bool step(char c);
    bool begin_value(char c);
    void value_done(qint64 end);
    bool number_char(char c);
    bool close_container(char c);
    bool string_done();

    std::vector<char> stack;
    expect want = expect::value;
    token tok = token::none;
    int hex_left = 0;
    int utf8_left = 0;
    unsigned char utf8_min = 0x80, utf8_max = 0xBF;
    const char *literal_rest = nullptr;
    bool reading_key = false;
    bool key_escaped = false;
    QByteArray key;
    QByteArray last_key;
    QByteArray number;
    qint64 pos = 0;
    bool failed = false;

    // Where the watched objects are: the depth of "waters" and "allwaters" once open.
    int waters_depth = -1;
    int allwaters_depth = -1;
    bool seen_waters = false;
    bool seen_allwaters = false;
    qint64 member_begin = -1;
    QByteArray member_key;
    layout found;
};

// Scans a whole device from its start; the device's position is left at its end.
std::optional<layout> scan_layout(QIODevice &device);

// The waters of a project: the members of a parsed "allwaters" object, or blocks read one
// at a time from the project file.
class water_blocks {
public:
    explicit water_blocks(const QJsonObject &members) : all(members), parsed(true) {}
    water_blocks(QIODevice *source, QList<water_block> found) : file(source), blocks(std::move(found)) {}

    qsizetype size() const { return parsed ? all.size() : blocks.size(); }
    QString key(qsizetype i) const;
    // The block's value as an object (empty when it is none); `error` says why a block
    // could not be read or parsed.
    QJsonObject object(qsizetype i, QString *error) const;

private:
    QJsonObject all;
    QIODevice *file = nullptr;
    QList<water_block> blocks;
    bool parsed = false;
};

} // namespace jsdb
