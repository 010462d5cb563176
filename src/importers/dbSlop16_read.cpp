// SLOP16 reader: the six blocks of a SLOP data file into records.
#include "dbSlop16.h"

#include "db_busy.h"
#include "db_prompt.h"
#include "eq36_tokens.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QTextStream>

using eq36::num;
using eq36::tok;

namespace {

// Tokens of a data line without the empty token of its leading blanks.
QList<QString> fields(const QString &line)
{
    QList<QString> t = eq36::split(line);
    if (!t.isEmpty() && t.first().isEmpty())
        t.removeFirst();
    return t;
}

// Ten asterisks in the first word end a mineral or gas block.
bool isEndMarker(const QString &line)
{
    return tok(eq36::split(line), 0).contains(QLatin1String("**********"));
}

// Reads count more lines of a record; false when the input ends first.
bool recordLines(QTextStream *stream, int count, QList<QList<QString>> &lines)
{
    for (int k = 0; k < count; ++k) {
        if (stream->atEnd()) {
            qDebug() << "dSLOP: record [ " << tok(lines.value(0), 0) << " ] cut short by the end of the file; dropped";
            return false;
        }
        lines.append(fields(stream->readLine()));
    }
    return true;
}

// Name, abbreviation, formulas, reference and date of the first three lines.
template <class T>
void takeTexts(T *r, const QList<QList<QString>> &lines)
{
    r->name = tok(lines.at(0), 0);
    r->form_str = tok(lines.at(0), 1);
    r->abbr = tok(lines.at(1), 0);
    r->form_elem = tok(lines.at(1), 1);
    r->reference = tok(lines.at(2), 0);
    r->date_rev = tok(lines.at(2), 1);
}

} // namespace

dbSlop16::dbSlop16()
{
    time_stamp = int32_t(QDateTime::currentSecsSinceEpoch());
    time_text = QDateTime::currentDateTime().toString();
}

dbSlop16::~dbSlop16() = default;

void dbSlop16::setPrompt(db_prompt *p) { prompt = p; }

int dbSlop16::dbSlop16_read(QString path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return read_missing;
    QTextStream stream(&file);
    return dbSlop16_read(&stream);
}

int dbSlop16::dbSlop16_read_text(const QString &text)
{
    QString copy = text;
    QTextStream stream(&copy, QIODevice::ReadOnly);
    return dbSlop16_read(&stream);
}

int dbSlop16::dbSlop16_read(QTextStream *stream)
{
    db_busy busy(prompt ? prompt : db_prompt::installed());
    for (QList<slop16_pt *> *l : {&list_minerals0, &list_minerals1, &list_minerals2, &list_minerals3})
        l->clear();
    list_gases.clear();
    list_aqueous.clear();
    own_minerals.clear();
    own_gases.clear();
    own_aqueous.clear();

    qDebug() << "dSLOP: reading block 1, no phase transitions : err_code " << 0;
    const int status = dbSlop16_solids(stream);
    qDebug() << "dSLOP: reading block 2, one phase transition : err_code " << status;
    // Without the heading nothing would be read; that is no SLOP file.
    if (status != read_ok)
        return read_missing;
    dbSlop16_solidsPT(stream, 1);
    qDebug() << "dSLOP: reading block 3, two phase transitions : err_code " << 0;
    dbSlop16_solidsPT(stream, 2);
    qDebug() << "dSLOP: reading block 4, three phase transitions : err_code " << 0;
    dbSlop16_solidsPT(stream, 3);
    qDebug() << "dSLOP: reading gases : err_code " << 0;
    dbSlop16_gases(stream);
    qDebug() << "dSLOP: reading aqueous : err_code " << 0;
    dbSlop16_aqueous(stream);
    qDebug() << "dSLOP: finished reading slop16.dat database file";
    return read_ok;
}

int dbSlop16::readTo(QTextStream *stream, QString marker)
{
    while (!stream->atEnd()) {
        if (stream->readLine().contains(marker)) {
            qDebug() << "  > reading data file, to string [ " << marker << " ]";
            return read_ok;
        }
    }
    qDebug() << "# in readTo, did not find string [ " << marker << " ]";
    return read_missing;
}

void dbSlop16::skipLines(QTextStream *stream, int count)
{
    for (int i = 0; i < count && !stream->atEnd(); ++i)
        stream->readLine();
}

int dbSlop16::dbSlop16_solids(QTextStream *stream)
{
    if (readTo(stream, QStringLiteral("minerals that do not")) != read_ok)
        return read_missing;
    skipLines(stream, 1);
    readMinerals(stream, 0, list_minerals0);
    return read_ok;
}

int dbSlop16::dbSlop16_solidsPT(QTextStream *stream, int n)
{
    skipLines(stream, 2);
    readMinerals(stream, n, n == 1 ? list_minerals1 : n == 2 ? list_minerals2 : list_minerals3);
    return read_ok;
}

void dbSlop16::readMinerals(QTextStream *stream, int n, QList<slop16_pt *> &list)
{
    while (!stream->atEnd()) {
        const QString first = stream->readLine();
        if (isEndMarker(first))
            return;
        QList<QList<QString>> lines{fields(first)};
        if (!recordLines(stream, n + 5, lines))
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
            const bool last = k == n;
            r->Tti.append(last ? 0.0 : num(t, 3));
            r->deltaHti.append(last ? 0.0 : num(t, 4));
            r->deltaVti.append(last ? 0.0 : num(t, 5));
            r->dPdTti.append(last ? 0.0 : num(t, 6));
        }
        r->Tmax = num(lines.at(5 + n), 0);
        list.append(r.get());
        own_minerals.push_back(std::move(r));
    }
}

int dbSlop16::dbSlop16_gases(QTextStream *stream)
{
    skipLines(stream, 2);
    while (!stream->atEnd()) {
        const QString first = stream->readLine();
        if (isEndMarker(first))
            break;
        QList<QList<QString>> lines{fields(first)};
        if (!recordLines(stream, 5, lines))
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
    return read_ok;
}

int dbSlop16::dbSlop16_aqueous(QTextStream *stream)
{
    skipLines(stream, 2);
    while (!stream->atEnd()) {
        const QString first = stream->readLine();
        // An empty line, or one of blanks only, ends the block (so does a lone word).
        if (first.isEmpty() || tok(eq36::split(first), 1).isEmpty())
            break;
        QList<QList<QString>> lines{fields(first)};
        if (!recordLines(stream, 5, lines))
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
