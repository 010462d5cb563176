// SLOP16 reader: the six blocks of a SLOP data file into records.
#include "dbSlop16.h"

#include "db_busy.h"
#include "db_prompt.h"
#include "eq36_tokens.h"
#include "foundation/regular_file.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QTextStream>

#include <algorithm>

using eq36::num;
using eq36::tok;

namespace {

// Tokens of a data line without the empty token of its leading blanks.
QList<QString> fields(const QString &line)
{
    // Dropping that one token keeps index 0 on the first word whether or not the line is indented;
    // the fixed column numbers passed to num and tok rest on this.
    QList<QString> t = eq36::split(line);
    if (!t.isEmpty() && t.first().isEmpty())
        t.removeFirst();
    return t;
}

// Ten asterisks in the first word end a mineral or gas block.
bool isEndMarker(const QString &line)
{
    // Tests the raw split, not fields(), so the asterisks must stand in the line's first token. A
    // longer run of asterisks matches too.
    return tok(eq36::split(line), 0).contains(QLatin1String("**********"));
}

// Name, abbreviation, formulas, reference and date of the first three lines.
template <class T>
void takeTexts(T *r, const QList<QList<QString>> &lines)
{
    // Uses at(), so lines must hold at least three entries; the callers make sure of that by going
    // on only after recordLines returned true. Two texts are taken per line, and further words are
    // ignored.
    r->name = tok(lines.at(0), 0);
    r->form_str = tok(lines.at(0), 1);
    r->abbr = tok(lines.at(1), 0);
    r->form_elem = tok(lines.at(1), 1);
    r->reference = tok(lines.at(2), 0);
    r->date_rev = tok(lines.at(2), 1);
}

} // namespace

// Both time values are only initial ones: dbSlop16_write replaces them before it stores anything.
dbSlop16::dbSlop16() : eq36::counted_lines("dSLOP: #### ", read_damaged, false)
{
    time_stamp = int32_t(QDateTime::currentSecsSinceEpoch());
    time_text = QDateTime::currentDateTime().toString();
}

// The own_ vectors free the records here, so a pointer taken from one of the public lists must not
// outlive the object.
dbSlop16::~dbSlop16() = default;

QString dbSlop16::reason(int code)
{
    switch (code) {
    case read_ok: return QStringLiteral("no error");
    case read_missing: return QStringLiteral("file cannot be opened, or no \"minerals that do not\" heading");
    case read_truncated: return QStringLiteral("input ends inside a record or a block: premature end-of-file encountered");
    case read_short_count: return QStringLiteral("a block holds fewer or more records than the file's own count");
    // The figure repeats text_limit by hand, so the two have to be changed together.
    case read_damaged: return QStringLiteral("a line holds a NUL byte or a name longer than 4 096 characters");
    default: return QStringLiteral("unknown error code ") + QString::number(code);
    }
}


// The caller has already put the record's first line into lines, so on success lines holds count +
// 1 entries and line_no, saved at entry, is where the record starts. Each line is stored already
// split by fields().
bool dbSlop16::recordLines(QTextStream *stream, int count, QList<QList<QString>> &lines, const char *block)
{
    const qint64 first = line_no;
    for (int k = 0; k < count; ++k) {
        QString line;
        if (!nextLine(stream, line, true)) {
            fail(read_truncated, line_no,
                 QStringLiteral("record [ %1 ] of the %2 (line %3) is cut short by the end of the file")
                     .arg(tok(lines.value(0), 0), QLatin1String(block))
                     .arg(first));
            return false;
        }
        lines.append(fields(line));
    }
    // The last line of a cut file has no line end: its numbers may be cut too.
    if (ends_open && stream->atEnd()) {
        // A cut number still parses: 2000 cut to 20 would pass as a value. A record whose last
        // line merely lacks its line end is refused as well, because the two cases look the same.
        fail(read_truncated, line_no,
             QStringLiteral("record [ %1 ] of the %2 (line %3) ends in a line cut short by the end of the file")
                 .arg(tok(lines.value(0), 0), QLatin1String(block))
                 .arg(first));
        return false;
    }
    return true;
}

// Used by the mineral and gas blocks only. The aqueous block has no closing line of asterisks, so
// the end of the file is a valid end for it.
void dbSlop16::endedByFile(const char *block, qint64 opened)
{
    fail(read_truncated, line_no,
         QStringLiteral("the %1 (from line %2) end with the file, before their closing line of asterisks")
             .arg(QLatin1String(block))
             .arg(opened));
}

// The two early returns set the fault by hand because readAll, which resets the state, has not
// run. For the same reason the lists still hold the records of an earlier read after such a
// return.
int dbSlop16::dbSlop16_read(QString path)
{
    if (const QString why = not_regular_file(path); !why.isEmpty()) {
        fault_code = read_missing;
        fault = QStringLiteral("cannot open [ %1 ]: %2").arg(path, why);
        return read_missing;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        fault_code = read_missing;
        fault = QStringLiteral("cannot open [ %1 ]: %2").arg(path, file.errorString());
        return read_missing;
    }
    // Looks at the last byte before any line is read, since only the file itself shows whether its
    // last line was finished. An empty file keeps open false and is refused later for its missing
    // heading. The seek back to 0 is needed, or the stream would start at the end.
    bool open = false;
    if (file.size() > 0 && file.seek(file.size() - 1)) {
        char last = 0;
        open = file.getChar(&last) && last != '\n';
        file.seek(0);
    }
    QTextStream stream(&file);
    const int status = readAll(&stream, open);
    return status;
}

int dbSlop16::dbSlop16_read_text(const QString &text)
{
    // QTextStream takes a pointer to a non-const QString, hence the copy, which must live as long
    // as the stream.
    QString copy = text;
    QTextStream stream(&copy, QIODevice::ReadOnly);
    return readAll(&stream, !text.isEmpty() && !text.endsWith(QLatin1Char('\n')));
}

// A caller's stream is not inspected for a final line end, so the test for a cut last line is off
// here; a record that lacks whole lines is still refused.
int dbSlop16::dbSlop16_read(QTextStream *stream) { return readAll(stream, false); }

int dbSlop16::readAll(QTextStream *stream, bool open)
{
    db_busy busy(prompt ? prompt : db_prompt::installed());
    // The lists hold plain pointers into the own_ vectors, so they are emptied before the records
    // are freed.
    for (QList<slop16_pt *> *l : {&list_minerals0, &list_minerals1, &list_minerals2, &list_minerals3})
        l->clear();
    list_gases.clear();
    list_aqueous.clear();
    own_minerals.clear();
    own_gases.clear();
    own_aqueous.clear();
    restart();
    ends_open = open;

    qDebug() << "dSLOP: reading block 1, no phase transitions : err_code " << 0;
    const int status = dbSlop16_solids(stream);
    qDebug() << "dSLOP: reading block 2, one phase transition : err_code " << status;
    // Without the heading nothing would be read; that is no SLOP file.
    if (status != read_ok) {
        fail_at_end(read_missing, QStringLiteral("the file is empty: no SLOP data file"),
                    QStringLiteral("the file ends without a \"minerals that do not\" heading: no SLOP data file"));
        return fault_code;
    }
    // The blocks are read in file order because the stream only moves forward, each call starting
    // where the previous one stopped. Their return values are dropped since they are read_ok in
    // every case; faults travel through fault_code, which is tested once after checkCounts.
    dbSlop16_solidsPT(stream, 1);
    qDebug() << "dSLOP: reading block 3, two phase transitions : err_code " << 0;
    dbSlop16_solidsPT(stream, 2);
    qDebug() << "dSLOP: reading block 4, three phase transitions : err_code " << 0;
    dbSlop16_solidsPT(stream, 3);
    qDebug() << "dSLOP: reading gases : err_code " << 0;
    dbSlop16_gases(stream);
    qDebug() << "dSLOP: reading aqueous : err_code " << 0;
    dbSlop16_aqueous(stream);
    checkCounts(stream);
    qDebug() << "dSLOP: finished reading slop16.dat database file";
    // A damaged or cut file is refused whole: none of its records is kept.
    if (fault_code != 0) {
        // Only the lists are emptied. The records stay in the own_ vectors until the next read or
        // the destructor, but nothing in the lists leads to them any more.
        for (QList<slop16_pt *> *l : {&list_minerals0, &list_minerals1, &list_minerals2, &list_minerals3})
            l->clear();
        list_gases.clear();
        list_aqueous.clear();
        return fault_code;
    }
    return read_ok;
}

// On success the marker's line is consumed and the stream stands on the line after it. The match
// is a case-sensitive substring, so the marker may stand anywhere in the line.
int dbSlop16::readTo(QTextStream *stream, QString marker)
{
    QString line;
    while (nextLine(stream, line, false)) {
        if (line.contains(marker)) {
            qDebug() << "  > reading data file, to string [ " << marker << " ]";
            return read_ok;
        }
    }
    qDebug() << "# in readTo, did not find string [ " << marker << " ]";
    return read_missing;
}

void dbSlop16::skipLines(QTextStream *stream, int count)
{
    QString line;
    // The count is tested before nextLine, so no line beyond count is consumed. Running out of
    // input is not reported here; the block reader that follows meets the end itself.
    for (int i = 0; i < count && nextLine(stream, line, false); ++i) {}
}

int dbSlop16::dbSlop16_solids(QTextStream *stream)
{
    if (readTo(stream, QStringLiteral("minerals that do not")) != read_ok)
        return read_missing;
    // One line separates the heading from the first record. The later blocks skip two, counted
    // from the closing line of asterisks, which the block before them has already consumed.
    skipLines(stream, 1);
    readMinerals(stream, 0, list_minerals0);
    return read_ok;
}

int dbSlop16::dbSlop16_solidsPT(QTextStream *stream, int n)
{
    skipLines(stream, 2);
    // Any n other than 1 or 2 lands in list_minerals3, so n has to be 1, 2 or 3.
    readMinerals(stream, n, n == 1 ? list_minerals1 : n == 2 ? list_minerals2 : list_minerals3);
    return read_ok;
}

// A record has n + 6 lines: three of texts, one of standard values, n + 1 of phases and one for
// Tmax. With n = 2 the first line is followed by 7 more, the phases are at indexes 4 to 6 and Tmax
// is at index 7.
void dbSlop16::readMinerals(QTextStream *stream, int n, QList<slop16_pt *> &list)
{
    static const char *const blocks[] = {"minerals without phase transition", "minerals with one phase transition",
                                         "minerals with two phase transitions",
                                         "minerals with three phase transitions"};
    // The clamp protects only the lookup of the block's name for messages; n itself is used
    // unchanged below.
    const char *block = blocks[std::clamp(n, 0, 3)];
    const qint64 opened = line_no;
    QString first;
    while (nextLine(stream, first, true)) {
        if (isEndMarker(first))
            return;
        QList<QList<QString>> lines{fields(first)};
        if (!recordLines(stream, n + 5, lines, block))
            return;
        auto r = std::make_unique<slop16_pt>();
        takeTexts(r.get(), lines);
        const QList<QString> &std4 = lines.at(3);
        r->deltaG = num(std4, 0);
        r->deltaH = num(std4, 1);
        r->entropy = num(std4, 2);
        r->volume = num(std4, 3);
        // One line of seven numbers per transition, then the last phase's three.
        for (int k = 0; k <= n; ++k) {
            const QList<QString> &t = lines.at(4 + k);
            r->ai.append(num(t, 0));
            r->bi.append(num(t, 1));
            r->ci.append(num(t, 2));
            // The last phase has no transition after it. Zeros fill its place so that all seven
            // lists have n + 1 entries and the writer can index them by the same phase number.
            const bool last = k == n;
            r->Tti.append(last ? 0.0 : num(t, 3));
            r->deltaHti.append(last ? 0.0 : num(t, 4));
            r->deltaVti.append(last ? 0.0 : num(t, 5));
            r->dPdTti.append(last ? 0.0 : num(t, 6));
        }
        r->Tmax = num(lines.at(5 + n), 0);
        // The plain pointer is taken before the move, which leaves r null. It stays valid when
        // own_minerals grows, because only the unique_ptr moves, not the record.
        list.append(r.get());
        own_minerals.push_back(std::move(r));
    }
    endedByFile(block, opened);
}

int dbSlop16::dbSlop16_gases(QTextStream *stream)
{
    skipLines(stream, 2);
    const qint64 opened = line_no;
    QString first;
    // Stays false both when the input runs out between records and when recordLines refuses one,
    // so each of these ends reaches endedByFile.
    bool closed = false;
    while (nextLine(stream, first, true)) {
        if (isEndMarker(first)) {
            closed = true;
            break;
        }
        QList<QList<QString>> lines{fields(first)};
        // Five lines after the first make indexes 0 to 5: texts in 0 to 2, standard values in 3,
        // coefficients in 4 and Tmax in 5.
        if (!recordLines(stream, 5, lines, "gases"))
            break;
        auto g = std::make_unique<slop16_gas>();
        takeTexts(g.get(), lines);
        g->deltaG = num(lines.at(3), 0);
        g->deltaH = num(lines.at(3), 1);
        g->entropy = num(lines.at(3), 2);
        g->volume = num(lines.at(3), 3);
        g->a = num(lines.at(4), 0);
        g->b = num(lines.at(4), 1);
        g->c = num(lines.at(4), 2);
        g->Tmax = num(lines.at(5), 0);
        list_gases.append(g.get());
        own_gases.push_back(std::move(g));
    }
    if (!closed)
        endedByFile("gases", opened);
    return read_ok;
}

int dbSlop16::dbSlop16_aqueous(QTextStream *stream)
{
    skipLines(stream, 2);
    QString first;
    while (nextLine(stream, first, true)) {
        // An empty line, or one of blanks only, ends the block (so does a lone word).
        if (first.isEmpty() || tok(eq36::split(first), 1).isEmpty())
            break;
        QList<QList<QString>> lines{fields(first)};
        if (!recordLines(stream, 5, lines, "aqueous species"))
            break;
        auto a = std::make_unique<slop16_aq>();
        takeTexts(a.get(), lines);
        a->deltaG = num(lines.at(3), 0);
        a->deltaH = num(lines.at(3), 1);
        a->entropy = num(lines.at(3), 2);
        a->a1 = num(lines.at(4), 0);
        a->a2 = num(lines.at(4), 1);
        a->a3 = num(lines.at(4), 2);
        a->a4 = num(lines.at(4), 3);
        a->c1 = num(lines.at(5), 0);
        a->c2 = num(lines.at(5), 1);
        a->omega = num(lines.at(5), 2);
        a->charge = num(lines.at(5), 3);
        list_aqueous.append(a.get());
        own_aqueous.push_back(std::move(a));
    }
    return read_ok;
}

// Runs after all blocks, as it compares list sizes. It reads on to the end of the input and passes
// over lines without a known tag, so a file without a summary is accepted. An earlier fault skips
// the check, and the first mismatch stops it.
void dbSlop16::checkCounts(QTextStream *stream)
{
    // "     1765  aqueous species    (naqs)": the file's own count of each block.
    const struct
    {
        const char *tag;
        const char *block;
        const QList<slop16_pt *> *minerals;
    } counts[] = {{"(nmin1)", "minerals without phase transition", &list_minerals0},
                  {"(nmin2)", "minerals with one phase transition", &list_minerals1},
                  {"(nmin3)", "minerals with two phase transitions", &list_minerals2},
                  {"(nmin4)", "minerals with three phase transitions", &list_minerals3},
                  {"(ngas)", "gases", nullptr},
                  {"(naqs)", "aqueous species", nullptr}};
    QString line;
    while (fault_code == 0 && nextLine(stream, line, false)) {
        const QList<QString> t = fields(line);
        for (const auto &c : counts) {
            // Compares whole tokens, so the tag must stand as a word of its own.
            if (!t.contains(QLatin1String(c.tag)))
                continue;
            bool ok = false;
            const qsizetype given = tok(t, 0).toLongLong(&ok);
            // Entries without a minerals pointer are told apart by their tag, and whatever is not
            // "(ngas)" is taken as aqueous. For the line above, given is 1765; a list_aqueous of
            // 1764 records then gives read_short_count. A first word that is no number leaves ok
            // false and the line is ignored.
            const qsizetype read = c.minerals                          ? c.minerals->size()
                                   : QLatin1String(c.tag) == "(ngas)" ? list_gases.size()
                                                                       : list_aqueous.size();
            if (ok && given != read)
                fail(read_short_count, line_no,
                     QStringLiteral("the file counts %1 %2, but its block holds %3 records")
                         .arg(given)
                         .arg(QLatin1String(c.block))
                         .arg(read));
        }
    }
}
