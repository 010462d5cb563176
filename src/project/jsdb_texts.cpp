/*
 * Finds texts and keys that are too long, or numbers that are not finite, in a parsed document,
 * and words a line for each. long_texts and not_finite_numbers start the same recursive walk with
 * a different flag. walk handles one value and walk_object the members of an object, each passing
 * down a copied walk_state, so siblings do not disturb each other. The paths of the record sets,
 * also given out through record_set_path, tell the walk where a member is a record to be named in
 * the message.
 */
#include "jsdb_texts.h"

#include <QJsonArray>
#include <QJsonValue>

#include <cmath>

namespace jsdb {

namespace {

// Each path lists the keys from the top object down to the set's own object. The nullptr marks its
// end, and both the walk and the scanner look one key ahead for it.
const char *const elements_path[] = {"elements", "properties", nullptr};
const char *const gases_path[] = {"gases", "properties", nullptr};
const char *const solutes_path[] = {"solutes", "allsolutes", nullptr};
const char *const solids_path[] = {"solids", "allsolids", nullptr};
const char *const aqueous_path[] = {"reactions", "aqueous", "allrxns", nullptr};
const char *const gas_rxns_path[] = {"reactions", "gas", "allrxns", nullptr};
const char *const solid_rxns_path[] = {"reactions", "solid", "allrxns", nullptr};
const char *const waters_path[] = {"waters", "allwaters", nullptr};

// Gives, for example, section "waters", "W1" inside a record, and the section alone elsewhere.
QString place(const text_place &at)
{
    QString where = QStringLiteral("section \"%1\"").arg(at.section);
    if (!at.record.isEmpty())
        where += QStringLiteral(", \"%1\"").arg(at.record);
    return where;
}

// Where the walk stands: the place of what it meets, and the record sets whose path the keys
// above have followed so far (bit k for set k).
struct walk_state
{
    text_place at;
    int depth = 0;          // keys above, outside records
    bool in_record = false; // inside a member of a record set
    int matching = 0;
    bool numbers = false; // what is looked for: numbers that are not finite, not long texts
};

void walk(const QJsonValue &value, const walk_state &state, QStringList &out);

// Reports the keys that are too long and follows the record-set paths one key further for each
// member. The place is extended on a copy for the values below.
void walk_object(const QJsonObject &o, const walk_state &state, QStringList &out)
{
    for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
        const QString key = it.key();
        // A key of the top object has no section above it, so it is reported with an empty place,
        // which too_long_key words as the document.
        if (key.size() > max_name && !state.numbers)
            out.append(too_long_key(state.depth == 0 ? text_place{} : state.at, key.size()));
        walk_state next = state;
        next.at.key = key;
        if (state.depth == 0)
            next.at.section = key;
        next.depth = state.depth + 1;
        next.matching = 0;
        bool opens = false;
        // matching starts again from zero for each member, so a set stays only if this key is the
        // next on its path. For "reactions", then "solid", then "allrxns", the bit is kept twice,
        // and the third key meets the nullptr and opens the set.
        for (int k = 0; k < record_set_count && !state.in_record; ++k) {
            const char *const *path = record_set_path(record_set(k));
            if (!(state.matching & (1 << k)) || key != QLatin1String(path[state.depth]))
                continue;
            // A list or text where a set should be is walked as an ordinary value.
            if (path[state.depth + 1] == nullptr)
                opens = it.value().isObject();
            else
                next.matching |= 1 << k;
        }
        if (!opens) {
            walk(it.value(), next, out);
            continue;
        }
        // Each member of a record set is one record.
        const QJsonObject members = it.value().toObject();
        for (auto m = members.constBegin(); m != members.constEnd(); ++m) {
            if (m.key().size() > max_name && !state.numbers)
                out.append(too_long_key(next.at, m.key().size()));
            // The record's name serves as key too: a text standing directly in the set is measured
            // by it, as string_done does in the scanner.
            walk_state record = next;
            record.in_record = true;
            record.at.key = m.key();
            record.at.record = m.key();
            walk(m.value(), record, out);
        }
    }
}

// Handles one value by kind. Elements of a list keep the key above the list in their place, so its
// texts share that key's limit.
void walk(const QJsonValue &value, const walk_state &state, QStringList &out)
{
    if (state.numbers) {
        if (value.isDouble() && !std::isfinite(value.toDouble()))
            out.append(not_finite_number(state.at, value.toDouble()));
        else if (value.isArray() || value.isObject()) {
            walk_state inner = state;
            if (value.isArray()) {
                inner.matching = 0;
                for (const QJsonValue &v : value.toArray())
                    walk(v, inner, out);
            } else {
                walk_object(value.toObject(), state, out);
            }
        }
    } else if (value.isString()) {
        // The size is in UTF-16 units, the same measure the scanner counts while it reads bytes.
        const qsizetype size = value.toString().size();
        if (size > text_limit(state.at.key))
            out.append(too_long_text(state.at, size));
    } else if (value.isArray()) {
        // Record sets lie below objects only.
        walk_state inner = state;
        inner.matching = 0;
        for (const QJsonValue &v : value.toArray())
            walk(v, inner, out);
    } else if (value.isObject()) {
        walk_object(value.toObject(), state, out);
    }
}

} // namespace

const char *const *record_set_path(record_set set)
{
    // Indexed by the enum's value, so the order here must be that of record_set. The paths have
    // static storage, and the pointer stays valid.
    static const char *const *const paths[] = {elements_path, gases_path,    solutes_path,    solids_path,
                                               aqueous_path,  gas_rxns_path, solid_rxns_path, waters_path};
    return paths[set];
}

QString too_long_text(const text_place &at, qsizetype size)
{
    // Taken from the same function the callers test with, so the limit named is the one exceeded.
    const qsizetype limit = text_limit(at.key);
    return place(at)
           + QStringLiteral(", key \"%1\": a text of %2 characters, more than the %3 %4 can hold")
                 .arg(at.key)
                 .arg(size)
                 .arg(limit)
                 .arg(limit == max_description ? QStringLiteral("a description") : QStringLiteral("a name"));
}

QString not_finite_number(const text_place &at, double value)
{
    return place(at) + QStringLiteral(", key \"%1\": the number %2 is not finite").arg(at.key, QString::number(value));
}

QString too_long_key(const text_place &at, qsizetype size)
{
    const QString what =
        QStringLiteral("a key of %1 characters, more than the %2 a name can hold").arg(size).arg(max_name);
    return at.section.isEmpty() ? QStringLiteral("the document: ") + what : place(at) + QStringLiteral(": ") + what;
}

void long_texts(const QJsonObject &top, QStringList &out)
{
    walk_state state;
    // All sets are possible before the first key is read. Lines are appended to out, and what it
    // already holds stays.
    state.matching = (1 << record_set_count) - 1;
    walk_object(top, state, out);
}

void not_finite_numbers(const QJsonObject &top, QStringList &out)
{
    walk_state state;
    state.matching = (1 << record_set_count) - 1;
    state.numbers = true;
    walk_object(top, state, out);
}

} // namespace jsdb
