#pragma once
// Writes a document piece by piece in the text QJsonDocument::toJson(QJsonDocument::Indented)
// gives it, so that a large record set goes out one record at a time and the document is never
// whole in memory: "{" and a line end, each member on lines of its own at four spaces a level,
// members apart by "," and a line end, the closing "}" on the indent of its opening line.
// Members come in the order given, which must be the sorted key order an object lists them in.
// Every member is checked for texts longer than the reader takes, and for numbers that are not
// finite, before it goes out.

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace jsdb {

class document_writer
{
public:
    // Takes each piece of text in order.
    explicit document_writer(std::function<void(QByteArrayView)> sink) : out(std::move(sink)) {}

    // Opens the document's top object.
    void begin_document();
    // A member whose value is given whole.
    void member(const QString &key, const QJsonValue &value);
    // A member whose value is an object written member by member, up to its end_object.
    void begin_object(const QString &key);
    // Closes the innermost open object, the document's last.
    void end_object();

    // The texts and keys written so far that are longer than they may be, one line each.
    const QStringList &too_long() const { return longTexts; }
    // The numbers written so far that are not finite, one line each.
    const QStringList &not_finite() const { return notFinite; }

private:
    // An open object: the key it stands under, and the key of the last member written in it.
    struct level
    {
        QString key;
        bool filled = false;
        QString last;
    };
    // The member's text as Qt writes it at the current level, without its line end.
    QByteArray member_text(const QString &key, const QJsonValue &value) const;
    void next_member(const QString &key);
    void check(const QString &key, const QJsonValue &value);

    std::function<void(QByteArrayView)> out;
    std::vector<level> open;
    QStringList longTexts;
    QStringList notFinite;
};

} // namespace jsdb
