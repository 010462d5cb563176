#include "jsdb_scan.h"

#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>
#include <cmath>

namespace jsdb {

namespace {
// Deeper documents go the ordinary way, which has its own limit.
constexpr std::size_t max_depth = 256;
// A longer name or number is no project's: such a document goes the ordinary way.
constexpr qsizetype max_key = 4096;
constexpr qsizetype max_number = 64;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
} // namespace

layout_scanner::layout_scanner() { stack.reserve(32); }

bool layout_scanner::feed(QByteArrayView piece)
{
    if (failed)
        return false;
    const char *p = piece.data();
    const qsizetype n = piece.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Indentation and the plain characters of value texts are most of a project:
        // they are passed over in one run.
        qsizetype j = i;
        if (tok == token::none) {
            while (j < n && (p[j] == ' ' || p[j] == '\n'))
                ++j;
        } else if (tok == token::string && !reading_key && utf8_left == 0) {
            while (j < n) {
                const auto u = static_cast<unsigned char>(p[j]);
                if (u == '"' || u == '\\' || u < 0x20 || u >= 0x80)
                    break;
                ++j;
            }
        }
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

std::optional<layout> layout_scanner::finish()
{
    if (failed || want != expect::done || tok != token::none || !seen_allwaters || found.allwaters_end < 0)
        return std::nullopt;
    // A parsed object lists its members by name, and of equal names keeps the last.
    auto &blocks = found.blocks;
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const water_block &a, const water_block &b) { return a.key < b.key; });
    QList<water_block> kept;
    kept.reserve(blocks.size());
    for (qsizetype i = 0; i < blocks.size(); ++i)
        if (i + 1 == blocks.size() || blocks.at(i + 1).key != blocks.at(i).key)
            kept.append(blocks.at(i));
    blocks = kept;
    return found;
}

bool layout_scanner::step(char c)
{
    const auto u = static_cast<unsigned char>(c);
    // A carriage return is dropped by the ordinary reading, inside names too.
    if (c == '\r')
        return false;
    switch (tok) {
    case token::string:
        if (utf8_left > 0) {
            if (u < utf8_min || u > utf8_max)
                return false;
            utf8_min = 0x80;
            utf8_max = 0xBF;
            --utf8_left;
        } else if (c == '"') {
            tok = token::none;
            return string_done();
        } else if (c == '\\') {
            tok = token::escape;
            key_escaped = true;
            return true;
        } else if (u < 0x20) {
            return false;
        } else if (u >= 0x80) {
            if (u >= 0xC2 && u <= 0xDF)
                utf8_left = 1;
            else if (u >= 0xE0 && u <= 0xEF) {
                utf8_left = 2;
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
        if (reading_key) {
            if (key.size() >= max_key)
                return false;
            key.append(c);
        }
        return true;
    case token::escape:
        if (c == 'u') {
            tok = token::unicode;
            hex_left = 4;
            return true;
        }
        tok = token::string;
        return c == '"' || c == '\\' || c == '/' || c == 'b' || c == 'f' || c == 'n' || c == 'r' || c == 't';
    case token::unicode:
        if (!is_hex(c))
            return false;
        if (--hex_left == 0)
            tok = token::string;
        return true;
    case token::literal:
        if (c != *literal_rest)
            return false;
        if (*++literal_rest == '\0') {
            tok = token::none;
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
        key_escaped = false;
        key.clear();
        return true;
    case expect::colon:
        if (c != ':')
            return false;
        want = expect::value;
        return true;
    case expect::comma_or_close:
        if (c == ',') {
            want = stack.back() == '{' ? expect::key : expect::value;
            return true;
        }
        return (c == '}' || c == ']') && close_container(c);
    case expect::done:
        return false;
    }
    return false;
}

// Numbers: the grammar's states, and the value itself checked to be finite, since the
// ordinary parser refuses one that overflows.
bool layout_scanner::number_char(char c)
{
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
    const double x = number.toDouble(&ok);
    if (!ok || !std::isfinite(x))
        return false;
    tok = token::none;
    value_done(pos);
    return step(c);
}

bool layout_scanner::begin_value(char c)
{
    const std::size_t depth = stack.size();
    if (depth == 0 && c != '{')
        return false;
    if (depth == 1 && last_key == "waters") {
        if (seen_waters || c != '{')
            return false;
        seen_waters = true;
        waters_depth = 2;
    } else if (waters_depth > 0 && depth == std::size_t(waters_depth) && last_key == "allwaters") {
        if (seen_allwaters || c != '{')
            return false;
        seen_allwaters = true;
        found.allwaters_begin = pos;
        allwaters_depth = waters_depth + 1;
    } else if (allwaters_depth > 0 && depth == std::size_t(allwaters_depth)) {
        member_begin = pos;
        member_key = last_key;
    }

    switch (c) {
    case '{':
    case '[':
        if (depth >= max_depth)
            return false;
        stack.push_back(c);
        want = c == '{' ? expect::key_or_close : expect::value_or_close;
        return true;
    case '"':
        tok = token::string;
        reading_key = false;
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
    if (!reading_key) {
        value_done(pos + 1);
        return true;
    }
    reading_key = false;
    // Names that decide where a water lies must read as they stand.
    const std::size_t depth = stack.size();
    const bool watched = depth == 1 || (waters_depth > 0 && depth == std::size_t(waters_depth)) ||
                         (allwaters_depth > 0 && depth == std::size_t(allwaters_depth));
    if (watched && key_escaped)
        return false;
    last_key = key;
    want = expect::colon;
    return true;
}

bool layout_scanner::close_container(char c)
{
    if (stack.empty() || (c == '}' ? '{' : '[') != stack.back())
        return false;
    const std::size_t depth = stack.size();
    stack.pop_back();
    if (allwaters_depth > 0 && depth == std::size_t(allwaters_depth)) {
        found.allwaters_end = pos + 1;
        allwaters_depth = -1;
    } else if (waters_depth > 0 && depth == std::size_t(waters_depth)) {
        waters_depth = -1;
    }
    value_done(pos + 1);
    return true;
}

void layout_scanner::value_done(qint64 end)
{
    if (allwaters_depth > 0 && stack.size() == std::size_t(allwaters_depth) && member_begin >= 0) {
        found.blocks.append(water_block{QString::fromUtf8(member_key), member_begin, end});
        member_begin = -1;
    }
    want = stack.empty() ? expect::done : expect::comma_or_close;
}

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

QString water_blocks::key(qsizetype i) const
{
    return parsed ? (all.constBegin() + i).key() : blocks.at(i).key;
}

QJsonObject water_blocks::object(qsizetype i, QString *error) const
{
    if (parsed)
        return (all.constBegin() + i).value().toObject();
    const water_block &b = blocks.at(i);
    QByteArray bytes;
    if (file->seek(b.begin))
        bytes = file->read(b.end - b.begin);
    if (bytes.size() != b.end - b.begin) {
        *error = QStringLiteral("the file changed or could not be read while it was read");
        return {};
    }
    // Wrapped in a list, so that a block that is no object parses and reads as empty.
    bytes.prepend('[');
    bytes.append(']');
    QJsonParseError parsedError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parsedError);
    if (parsedError.error != QJsonParseError::NoError) {
        *error = QStringLiteral("the file is not a JSON document: %1 at byte %2")
                     .arg(parsedError.errorString())
                     .arg(b.begin + parsedError.offset - 1);
        return {};
    }
    return doc.array().first().toObject();
}

} // namespace jsdb
