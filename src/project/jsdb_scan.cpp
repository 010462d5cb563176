/*
 * Walks a JSON document byte by byte with a state machine that outlives the end of a piece, and
 * builds a layout: the byte spans of the records, the overlong texts and keys, and the texts that
 * read as nan or inf. feed passes over plain runs and hands the other bytes to step, which
 * finishes the token in hand before it looks at the structure. A value starts in begin_value and
 * ends in value_done, where records are noted. finish comes last and puts the findings in order.
 * Later, records seeks to those spans and parses one record at a time.
 */
#include "jsdb_scan.h"

#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace jsdb {

namespace {
// Deeper documents go the ordinary way, which has its own limit.
constexpr std::size_t max_depth = 256;
// A longer number is no project's: such a document goes the ordinary way.
constexpr qsizetype max_number = 64;
constexpr int every_set = (1 << record_set_count) - 1;
// Texts up to this long are kept while they are read, to find "nan" and "inf" among them.
constexpr qsizetype head_limit = 16;

// Whether a text reads as a number, as the field readers read it, that is not finite.
bool reads_not_finite(const QByteArray &text)
{
    // Both "nan" and "inf" hold an n: the plain numbers of a project pass at once.
    if (!text.contains('n') && !text.contains('N'))
        return false;
    // Words like "banana" pass the letter test as well; the conversion fails on them, so ok is
    // false and they are not reported.
    bool ok = false;
    const double x = QString::fromUtf8(text).toDouble(&ok);
    return ok && !std::isfinite(x);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Needs a digit that is_hex has accepted. The 0x20 bit folds capitals: 'B' (0x42) becomes 'b'
// (0x62), which gives 11.
unsigned hex_value(char c) { return is_digit(c) ? unsigned(c - '0') : unsigned((c | 0x20) - 'a' + 10); }

// Appends one code point in one to four bytes. 0x20AC takes the third branch and becomes E2 82 AC.
// Halves of surrogate pairs must be joined before the call, as unicode_done does.
void append_utf8(QByteArray &out, unsigned cp)
{
    if (cp < 0x80) {
        out.append(char(cp));
    } else if (cp < 0x800) {
        out.append(char(0xC0 | (cp >> 6)));
        out.append(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.append(char(0xE0 | (cp >> 12)));
        out.append(char(0x80 | ((cp >> 6) & 0x3F)));
        out.append(char(0x80 | (cp & 0x3F)));
    } else {
        out.append(char(0xF0 | (cp >> 18)));
        out.append(char(0x80 | ((cp >> 12) & 0x3F)));
        out.append(char(0x80 | ((cp >> 6) & 0x3F)));
        out.append(char(0x80 | (cp & 0x3F)));
    }
}

} // namespace

layout_scanner::layout_scanner() { stack.reserve(32); }

// All state is kept in members, so a token may be cut anywhere between two pieces. pos counts
// bytes from the first piece on, not within this one.
bool layout_scanner::feed(QByteArrayView piece)
{
    if (failed)
        return false;
    const char *p = piece.data();
    const qsizetype n = piece.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Indentation and the plain characters of texts are most of a project: they are
        // passed over in one run.
        qsizetype j = i;
        if (tok == token::none) {
            while (j < n && (p[j] == ' ' || p[j] == '\n' || p[j] == '\r'))
                ++j;
        } else if (tok == token::string && utf8_left == 0 && high_surrogate == 0) {
            // The run stops at whatever needs a decision: the closing quote, an escape, a control
            // character (a carriage return among them) or a byte of a longer UTF-8 sequence.
            while (j < n) {
                const auto u = static_cast<unsigned char>(p[j]);
                if (u == '"' || u == '\\' || u < 0x20 || u >= 0x80)
                    break;
                ++j;
            }
            // The run is plain ASCII, so bytes and UTF-16 units are equal in number here.
            units += j - i;
            // Keys are kept whole. Of a text at most 17 bytes are kept: the one beyond head_limit
            // only shows string_done that the text is too long to be tested.
            if (reading_key)
                key.append(p + i, j - i);
            else if (text_head.size() <= head_limit)
                text_head.append(p + i, std::min<qsizetype>(j - i, head_limit + 1 - text_head.size()));
        }
        // pos must stand on the byte given to step, since the handlers below take it as the start
        // or end of a value. It moves past that byte only after step has accepted it.
        pos += j - i;
        i = j;
        if (i == n)
            break;
        if (!step(p[i])) {
            failed = true;
            return false;
        }
        ++pos;
    }
    return true;
}

// Call it once, after the last piece: the layout is moved out. A document that is empty or cut
// short has not reached expect::done and gives nothing.
std::optional<layout> layout_scanner::finish()
{
    if (failed || want != expect::done || tok != token::none)
        return std::nullopt;
    // A parsed object lists its members by name, and of equal names keeps the last.
    for (record_span &set : found.sets) {
        auto &blocks = set.blocks;
        // Stability matters: equal keys stay in file order, so the last of a run is the last in
        // the file. Members b, a(1), a(2) sort to a(1), a(2), b, and the loop below keeps a(2) and
        // b.
        std::stable_sort(blocks.begin(), blocks.end(),
                         [this](const record_block &a, const record_block &b) { return found.key(a) < found.key(b); });
        std::vector<record_block> kept;
        kept.reserve(blocks.size());
        for (std::size_t i = 0; i < blocks.size(); ++i)
            if (i + 1 == blocks.size() || found.key(blocks[i + 1]) != found.key(blocks[i]))
                kept.push_back(blocks[i]);
        blocks = std::move(kept);
    }
    // One order for both readings: the whole reading walks the parsed document.
    std::sort(found.long_texts.begin(), found.long_texts.end());
    return std::move(found);
}

// Works on bytes, counting a sequence at its first byte: the two bytes C3 A9 add one unit and then
// none.
void layout_scanner::count_char(unsigned char u)
{
    // A four-byte sequence is two UTF-16 units; continuation bytes are none.
    if (u < 0x80 || (u >= 0xC0 && u < 0xF0))
        ++units;
    else if (u >= 0xF0)
        units += 2;
}

bool layout_scanner::step(char c)
{
    // char may be signed, and the comparisons with 0x80 and above need the unsigned value.
    const auto u = static_cast<unsigned char>(c);
    // The ordinary reading drops every carriage return, inside texts too.
    if (c == '\r')
        return true;
    // A token in progress takes the byte and returns. Only with no token open does the byte reach
    // the structural part below.
    switch (tok) {
    case token::string:
        if (utf8_left > 0) {
            // The range is narrowed for the first continuation byte at most; after that byte the
            // full 80 to BF applies again.
            if (u < utf8_min || u > utf8_max)
                return false;
            utf8_min = 0x80;
            utf8_max = 0xBF;
            --utf8_left;
        } else if (high_surrogate != 0 && c != '\\') {
            return false; // the first half of a pair alone
        } else if (c == '"') {
            tok = token::none;
            return string_done();
        } else if (c == '\\') {
            tok = token::escape;
            return true;
        } else if (u < 0x20) {
            return false;
        } else if (u >= 0x80) {
            // C0 and C1 could only encode ASCII in two bytes, and 80 to BF cannot begin a
            // sequence; both end in the refusal below.
            if (u >= 0xC2 && u <= 0xDF)
                utf8_left = 1;
            else if (u >= 0xE0 && u <= 0xEF) {
                utf8_left = 2;
                // The second byte carries the remaining limits: E0 80 would be an overlong form,
                // ED A0 a surrogate, F0 80 overlong again, and F4 90 a code point above 10FFFF.
                if (u == 0xE0)
                    utf8_min = 0xA0;
                if (u == 0xED)
                    utf8_max = 0x9F;
            } else if (u >= 0xF0 && u <= 0xF4) {
                utf8_left = 3;
                if (u == 0xF0)
                    utf8_min = 0x90;
                if (u == 0xF4)
                    utf8_max = 0x8F;
            } else
                return false;
        }
        count_char(u);
        if (reading_key)
            key.append(c);
        else if (text_head.size() <= head_limit)
            text_head.append(c);
        return true;
    case token::escape:
        return escape_char(c);
    case token::unicode:
        if (!is_hex(c))
            return false;
        // The digits come in highest first: 00e9 runs through 0, 0, 14 and 233. The fourth brings
        // hex_left to zero, and unicode_done then decides.
        hex = hex * 16 + hex_value(c);
        return --hex_left > 0 || unicode_done();
    case token::literal:
        if (c != *literal_rest)
            return false;
        if (*++literal_rest == '\0') {
            tok = token::none;
            // This byte is the literal's last, so the exclusive end is one past it.
            value_done(pos + 1);
        }
        return true;
    case token::minus:
    case token::zero:
    case token::integer:
    case token::dot:
    case token::fraction:
    case token::exponent:
    case token::exponent_sign:
    case token::exponent_digits:
        return number_char(c);
    case token::none:
        break;
    }

    if (c == ' ' || c == '\t' || c == '\n')
        return true;
    switch (want) {
    case expect::value:
        return begin_value(c);
    // A closing bracket is allowed only straight after the opening one. After a comma the scan
    // wants a plain value or key, so [] passes and [1,] does not.
    case expect::value_or_close:
        return c == ']' ? close_container(c) : begin_value(c);
    case expect::key_or_close:
        if (c == '}')
            return close_container(c);
        [[fallthrough]];
    case expect::key:
        if (c != '"')
            return false;
        tok = token::string;
        reading_key = true;
        units = 0;
        key.clear();
        return true;
    case expect::colon:
        if (c != ':')
            return false;
        want = expect::value;
        return true;
    case expect::comma_or_close:
        if (c == ',') {
            // The stack cannot be empty here: value_done asks for a comma only while a container
            // is open.
            want = stack.back().kind == '{' ? expect::key : expect::value;
            return true;
        }
        return (c == '}' || c == ']') && close_container(c);
    // Spaces after the top object have passed above; any other byte means a second value or stray
    // text.
    case expect::done:
        return false;
    }
    return false;
}

// Escapes of texts; those of keys are decoded, since the keys name the records.
bool layout_scanner::escape_char(char c)
{
    if (c == 'u') {
        tok = token::unicode;
        hex_left = 4;
        hex = 0;
        return true;
    }
    // The escapes JSON has, and what each stands for.
    static const char escaped[] = "\"\\/bfnrt";
    static const char meant[] = "\"\\/\b\f\n\r\t";
    // strchr would find the array's own terminator for a zero byte, which is no escape, so that
    // byte is kept out.
    const char *at = c != '\0' ? std::strchr(escaped, c) : nullptr;
    if (!at)
        return false;
    // The two arrays run in parallel: n is at index 5 in the first, and the line feed at index 5
    // in the second.
    const char decoded = meant[at - escaped];
    if (high_surrogate != 0)
        return false;
    tok = token::string;
    ++units;
    if (reading_key)
        key.append(decoded);
    return true;
}

bool layout_scanner::unicode_done()
{
    tok = token::string;
    ++units;
    const bool high = hex >= 0xD800 && hex <= 0xDBFF;
    const bool low = hex >= 0xDC00 && hex <= 0xDFFF;
    if (!reading_key)
        return true;
    // A key with half a pair goes the ordinary way, which decides what it reads as.
    if (high_surrogate != 0) {
        if (!low)
            return false;
        // D83D followed by DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        append_utf8(key, 0x10000 + ((high_surrogate - 0xD800) << 10) + (hex - 0xDC00));
        high_surrogate = 0;
        return true;
    }
    if (low)
        return false;
    if (high) {
        high_surrogate = hex;
        return true;
    }
    append_utf8(key, hex);
    return true;
}

// Numbers: the grammar's states, and the value itself checked to be finite, since the
// ordinary parser refuses one that overflows.
bool layout_scanner::number_char(char c)
{
    // Accepts the character into the number and moves to the next state; it refuses once
    // max_number characters are held.
    const auto take = [this, c](token next) {
        if (number.size() >= max_number)
            return false;
        number.append(c);
        tok = next;
        return true;
    };
    switch (tok) {
    case token::minus:
        return c == '0' ? take(token::zero) : is_digit(c) && take(token::integer);
    case token::dot:
        return is_digit(c) && take(token::fraction);
    case token::exponent:
        if (c == '+' || c == '-')
            return take(token::exponent_sign);
        return is_digit(c) && take(token::exponent_digits);
    case token::exponent_sign:
        return is_digit(c) && take(token::exponent_digits);
    case token::zero:
    case token::integer:
    case token::fraction:
    case token::exponent_digits:
        // A leading zero takes no further digit. In 01 the number ends after the 0, and step then
        // refuses the 1 where it wants a comma or a closing bracket.
        if (is_digit(c) && tok != token::zero)
            return take(tok);
        if (c == '.' && (tok == token::zero || tok == token::integer))
            return take(token::dot);
        if ((c == 'e' || c == 'E') && tok != token::exponent_digits)
            return take(token::exponent);
        break;
    default:
        return false;
    }
    bool ok = false;
    // The character ended the number and is not part of it. 1e999 fits the grammar but overflows,
    // and is refused here.
    const double x = number.toDouble(&ok);
    if (!ok || !std::isfinite(x))
        return false;
    // The token must be cleared before step is called again, or the character would come back
    // here. In "12," the value ends at the comma's position, and step then handles the comma
    // itself.
    tok = token::none;
    value_done(pos);
    return step(c);
}

// Works out from the parent where the new value stands, then starts its token or opens its
// container. pos is on the value's first byte. A scalar's frame is dropped, but the notes made in
// section, record and the parent's seen stay.
bool layout_scanner::begin_value(char c)
{
    const std::size_t depth = stack.size();
    if (depth == 0 && c != '{')
        return false;
    frame child;
    child.kind = c;
    if (depth == 0) {
        child.matching = every_set;
    } else if (frame &parent = stack.back(); parent.kind == '[') {
        // An element of a list inherits the name and the record, but not the set masks, so no
        // record set is found below a list.
        child.name = parent.name;
        child.in_record = parent.in_record;
    } else {
        child.name = last_key;
        if (depth == 1)
            section = last_key;
        if (parent.set >= 0) {
            // A record begins.
            member_begin = pos;
            // Holds for a record of any kind, a number or a list too. value_done uses both notes
            // when the scan is back at this level.
            record = last_key;
            child.in_record = true;
        } else if (parent.in_record) {
            child.in_record = true;
        } else if (parent.matching != 0) {
            // The record sets this key leads on to; a second member of such a key is
            // not taken, since the ordinary reading would keep only the last.
            int mask = 0;
            // At depth 1 the key "reactions" leaves three sets possible, at depth 2 "gas" leaves
            // one, and at depth 3 "allrxns" is followed by the nullptr, so that object is the set.
            // A bit is passed down only while its path has keys left, which keeps the index within
            // the path.
            for (int k = 0; k < record_set_count; ++k)
                if ((parent.matching & (1 << k)) && last_key == record_set_path(record_set(k))[depth - 1])
                    mask |= 1 << k;
            if (parent.seen & mask)
                return false;
            parent.seen |= mask;
            // Only an object can be a set or lead to one. Another kind of value still marks its
            // key as seen above.
            for (int k = 0; k < record_set_count && c == '{'; ++k) {
                if (!(mask & (1 << k)))
                    continue;
                if (record_set_path(record_set(k))[depth] == nullptr)
                    child.set = k;
                else
                    child.matching |= 1 << k;
            }
        }
    }

    switch (c) {
    case '{':
    case '[':
        // depth counts the containers already open, so the 256th may open and the next is refused.
        if (depth >= max_depth)
            return false;
        if (child.set >= 0)
            found.sets[std::size_t(child.set)].begin = pos;
        stack.push_back(std::move(child));
        want = c == '{' ? expect::key_or_close : expect::value_or_close;
        return true;
    case '"':
        tok = token::string;
        reading_key = false;
        units = 0;
        text_head.clear();
        text_begin = pos;
        return true;
    case 't':
        literal_rest = "rue";
        tok = token::literal;
        return true;
    case 'f':
        literal_rest = "alse";
        tok = token::literal;
        return true;
    case 'n':
        literal_rest = "ull";
        tok = token::literal;
        return true;
    case '-':
        number = "-";
        tok = token::minus;
        return true;
    default:
        if (!is_digit(c))
            return false;
        number = QByteArray(1, c);
        tok = c == '0' ? token::zero : token::integer;
        return true;
    }
}

bool layout_scanner::string_done()
{
    // Runs on the closing quote, for texts and keys alike. The stack holds at least the top
    // object, since no string is accepted before it.
    const frame &parent = stack.back();
    if (!reading_key) {
        // A text right in a record set is a record of its own.
        const bool in_record = parent.in_record || parent.set >= 0;
        // A text is measured by the key nearest above it.
        const QByteArray &near = parent.kind == '{' ? last_key : parent.name;
        if (units > text_limit(QByteArrayView(near)))
            found.long_texts.append(
                too_long_text({QString::fromUtf8(section), in_record ? QString::fromUtf8(record) : QString(),
                               QString::fromUtf8(near)},
                              units));
        if (text_head.size() <= head_limit && reads_not_finite(text_head))
            found.non_finite.push_back(
                {QString::fromUtf8(section), QString::fromUtf8(near), QString::fromUtf8(text_head), text_begin});
        value_done(pos + 1);
        return true;
    }
    reading_key = false;
    if (high_surrogate != 0)
        return false;
    const bool in_record = parent.in_record;
    // On the top level section still names the member before, so the place is left empty. A
    // record's own name is reported under its section alone, because the set's frame is not
    // in_record.
    if (units > max_name)
        found.long_texts.append(too_long_key(
            stack.size() == 1
                ? text_place{}
                : text_place{QString::fromUtf8(section), in_record ? QString::fromUtf8(record) : QString(), QString()},
            units));
    last_key = key;
    want = expect::colon;
    return true;
}

bool layout_scanner::close_container(char c)
{
    if (stack.empty() || (c == '}' ? '{' : '[') != stack.back().kind)
        return false;
    if (const int set = stack.back().set; set >= 0)
        found.sets[std::size_t(set)].end = pos + 1;
    stack.pop_back();
    // The container is off the stack by now and counts as a finished value of its parent. That is
    // how a record that is an object gets its end.
    value_done(pos + 1);
    return true;
}

void layout_scanner::value_done(qint64 end)
{
    // Values deeper inside a record have a parent without a set and pass by; only the record's own
    // end matches.
    if (!stack.empty() && stack.back().set >= 0 && member_begin >= 0) {
        const QString name = QString::fromUtf8(record);
        record_span &set = found.sets[std::size_t(stack.back().set)];
        // The block is made before the name is appended, so key_at is the name's start: after H2O,
        // NaCl is stored at 3 with size 4. Sizes are in UTF-16 units, as keys is a QString.
        set.blocks.push_back(record_block{found.keys.size(), name.size(), member_begin, end});
        found.keys += name;
        member_begin = -1;
        record.clear();
    }
    want = stack.empty() ? expect::done : expect::comma_or_close;
}

// Offsets count from the first byte read here, so the device must stand at its start for
// records::object to seek by them. Memory for the bytes stays at one buffer of 1 MiB.
std::optional<layout> scan_layout(QIODevice &device)
{
    layout_scanner scanner;
    constexpr qint64 piece = qint64(1) << 20;
    QByteArray buffer(piece, Qt::Uninitialized);
    for (;;) {
        const qint64 n = device.read(buffer.data(), piece);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        if (!scanner.feed(QByteArrayView(buffer.constData(), n)))
            return std::nullopt;
    }
    return scanner.finish();
}

qsizetype records::size() const { return parsed ? all.size() : qsizetype(map->sets[std::size_t(which)].blocks.size()); }

QString records::key(qsizetype i) const
{
    // i must be from 0 to size() - 1. Both branches list the members in the same sorted order, so
    // an index means the same record either way.
    return parsed ? (all.constBegin() + i).key()
                  : map->key(map->sets[std::size_t(which)].blocks[std::size_t(i)]).toString();
}

// error is written on failure only, so the caller must clear it beforehand to tell a failure from
// a record that is no object.
QJsonObject records::object(qsizetype i, QString *error) const
{
    if (parsed)
        return (all.constBegin() + i).value().toObject();
    const record_block &b = map->sets[std::size_t(which)].blocks[std::size_t(i)];
    QByteArray bytes;
    if (file->seek(b.begin))
        bytes = file->read(b.end - b.begin);
    // A block holds at least one byte, so a failed seek, which leaves bytes empty, is caught here
    // along with a short read.
    if (bytes.size() != b.end - b.begin) {
        *error = QStringLiteral("the file changed or could not be read while it was read");
        return {};
    }
    drop_carriage_returns(bytes);
    // Wrapped in a list, so that a block that is no object parses and reads as empty.
    bytes.prepend('[');
    bytes.append(']');
    QJsonParseError parsedError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parsedError);
    // The added bracket shifts the parser's offset by one, which the message takes back before it
    // adds the block's start.
    if (parsedError.error != QJsonParseError::NoError) {
        *error = QStringLiteral("the file is not a JSON document: %1 at byte %2")
                     .arg(parsedError.errorString())
                     .arg(b.begin + parsedError.offset - 1);
        return {};
    }
    return doc.array().first().toObject();
}

} // namespace jsdb
