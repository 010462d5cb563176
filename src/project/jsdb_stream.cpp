#include "jsdb_stream.h"

#include "jsdb_texts.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace jsdb {

namespace {
constexpr char indent_unit[] = "    ";
} // namespace

void document_writer::begin_document()
{
    out("{\n");
    open.push_back({});
}

void document_writer::next_member(const QString &key)
{
    level &at = open.back();
    // Out of order, the text would differ from the object's.
    Q_ASSERT(!at.filled || at.last < key);
    if (at.filled)
        out(",\n");
    at.filled = true;
    at.last = key;
}

void document_writer::check(const QString &key, const QJsonValue &value)
{
    // The member is measured in its place: inside objects of the keys above it, as the
    // walk over a whole document would meet it.
    QJsonValue placed = QJsonObject{{key, value}};
    for (std::size_t k = open.size(); k-- > 1;)
        placed = QJsonObject{{open.at(k).key, placed}};
    long_texts(placed.toObject(), longTexts);
    not_finite_numbers(placed.toObject(), notFinite);
}

QByteArray document_writer::member_text(const QString &key, const QJsonValue &value) const
{
    // Qt writes the member as the one member of a document: "{\n", the member on level 1,
    // "\n}\n". Its lines are moved from level 1 to this one.
    const QByteArray whole = QJsonDocument(QJsonObject{{key, value}}).toJson(QJsonDocument::Indented);
    const QByteArrayView lines = QByteArrayView(whole).sliced(2, whole.size() - 5);
    const qsizetype deeper = qsizetype(open.size()) - 1;
    if (deeper == 0)
        return lines.toByteArray();
    QByteArray pad;
    for (qsizetype i = 0; i < deeper; ++i)
        pad.append(indent_unit);
    QByteArray text;
    text.reserve(lines.size() + pad.size() * (std::count(lines.begin(), lines.end(), '\n') + 1));
    for (qsizetype at = 0; at < lines.size();) {
        const qsizetype end = lines.indexOf('\n', at);
        const qsizetype next = end < 0 ? lines.size() : end + 1;
        text.append(pad);
        text.append(lines.sliced(at, next - at));
        at = next;
    }
    return text;
}

void document_writer::member(const QString &key, const QJsonValue &value)
{
    check(key, value);
    next_member(key);
    out(member_text(key, value));
}

void document_writer::begin_object(const QString &key)
{
    check(key, QJsonObject());
    next_member(key);
    // An empty object's text is "{", a line end and the closing line; the members go between.
    QByteArray text = member_text(key, QJsonObject());
    text.truncate(text.lastIndexOf('\n') + 1);
    out(text);
    open.push_back({key, false, {}});
}

void document_writer::end_object()
{
    if (open.back().filled)
        out("\n");
    open.pop_back();
    QByteArray text;
    for (std::size_t i = 0; i < open.size(); ++i)
        text.append(indent_unit);
    text.append(open.empty() ? "}\n" : "}");
    out(text);
}

} // namespace jsdb
