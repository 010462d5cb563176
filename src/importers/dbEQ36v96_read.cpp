/*
 * Drives the reading of an EQ3/6 data0 file from a path, a string or an open stream, and parses
 * its header. The path and string forms first scan the text for damaged lines, then start over and
 * hand a stream to the main reader; the stream form makes no such scan. The main reader takes
 * header, elements, basis and reaction sections in file order, and small line helpers share one
 * line counter so that a failure can name its line. Two patch passes then rework the lists in
 * place.
 */
#include "dbEQ36v96_read.h"

#include "eq36_tokens.h"
#include "foundation/regular_file.h"

#include <QDebug>
#include <QFile>
#include <QTextStream>

using eq36::split;
using eq36::tok;

dbEQ36v96_read::dbEQ36v96_read() : counted_lines("## data0: ", read_damaged, false)
{
    date = QStringLiteral("20221214");
    version = QStringLiteral("v1.0");
}

dbEQ36v96_read::~dbEQ36v96_read() = default;

QString dbEQ36v96_read::reason(int code)
{
    switch (code) {
    case read_ok: return QStringLiteral("no error");
    case read_bad_file: return QStringLiteral("file cannot be opened, or its header is no data0 B-dot header");
    case read_bad_species_type: return QStringLiteral("a reaction block has an unusable sp.type line");
    case read_bad_composition:
        return QStringLiteral("an element or species list holds fewer pairs than its count: premature end of a block");
    case read_truncated:
        return QStringLiteral("input ends inside a reaction section: premature end-of-file encountered");
    case read_damaged: return QStringLiteral("a line holds a NUL byte or a name longer than 4 096 characters");
    default: return QStringLiteral("unknown error code ") + QString::number(code);
    }
}

// Runs through the text without storing it and judges it by the fault code left behind. The stream
// is used up afterwards, so a caller must rewind it or open another.
bool dbEQ36v96_read::damaged(QTextStream *stream)
{
    restart();
    QString line;
    while (nextLine(stream, line, true)) {
    }
    return fault_code != 0;
}

int dbEQ36v96_read::fmEQ3v1996(QString path)
{
    restart();
    // Said to the caller, not logged: a file that cannot be opened logs nothing.
    if (const QString why = not_regular_file(path); !why.isEmpty()) {
        fault_code = read_bad_file;
        fault = QStringLiteral("cannot open [ %1 ]: %2").arg(path, why);
        return read_bad_file;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        fault_code = read_bad_file;
        fault = QStringLiteral("cannot open [ %1 ]: %2").arg(path, file.errorString());
        return read_bad_file;
    }
    QTextStream stream(&file);
    // Plain ASCII but for a few Latin-1 bytes in the comments of geo and ymp.
    stream.setEncoding(QStringConverter::Latin1);
    // A damaged file is refused before any of it is taken.
    if (damaged(&stream))
        return read_damaged;
    // The scan left the stream at its end; without the rewind the header would be sought in an
    // empty rest.
    stream.seek(0);
    return fmEQ3v1996(&stream);
}

int dbEQ36v96_read::fmEQ3v1996_text(const QString &text)
{
    // QTextStream takes a pointer to a non-const QString, hence the copy. Scan and read get
    // separate streams, so the second begins at the first character.
    QString copy = text;
    {
        QTextStream scan(&copy, QIODevice::ReadOnly);
        if (damaged(&scan))
            return read_damaged;
    }
    QTextStream stream(&copy, QIODevice::ReadOnly);
    return fmEQ3v1996(&stream);
}

// A refused header still passes through the tail of this method: the reaction lists are emptied,
// the counts taken and the patches run. When a section fails, the loop stops and the blocks stored
// before the failure stay in their lists.
int dbEQ36v96_read::fmEQ3v1996(QTextStream *stream)
{
    restart();
    missing_species.clear();
    missing_lines.clear();
    int result = read_ok;
    const int headerCode = fmEQ3v1996_header(stream);
    if (headerCode == 0) {
        fmEQ3v1996_BDot(stream);
        fmEQ3v1996_elements(stream);
    }
    fmEQ3v1996_redoxElements();

    // One reader reads one file, so the reaction lists are cleared once: a block typed
    // for another section must survive the sections that follow it.
    rxns_redox.clear();
    rxns_aqueous.clear();
    rxns_solids.clear();
    rxns_liquids.clear();
    rxns_gases.clear();

    if (headerCode != 0) {
        result = read_bad_file;
    } else {
        // The solute catalogue must be complete before the sections below, which look species up
        // in it by name.
        fmEQ3v1996_basis(stream);
        n_solutes = int(solutes.size());
        // A marker names the heading that ends a section, not the one that opens it: the first
        // call reads the auxiliary basis up to "aqueous", the last reads the gases up to "solid
        // solutions".
        const char *const markers[] = {"aqueous", "solids", "liquids", "gases", "solid solutions"};
        for (const char *marker : markers) {
            result = fmEQ3v1996_rxns(stream, QString::fromLatin1(marker));
            if (result != read_ok)
                break;
        }
    }

    n_rxns_redox = int(rxns_redox.size());
    n_rxns_aqueous = int(rxns_aqueous.size());
    n_rxns_solid = int(rxns_solids.size());
    n_rxns_liquid = int(rxns_liquids.size());
    n_rxns_gas = int(rxns_gases.size());
    n_solids = int(solids.size());
    n_liquids = int(liquids.size());
    n_gases = int(gases.size());

    // Reaction ids are positions in their lists, from 0, in all five lists.
    for (QList<one_rxn *> *list : {&rxns_aqueous, &rxns_redox, &rxns_solids, &rxns_liquids, &rxns_gases})
        for (qsizetype i = 0; i < list->size(); ++i)
            list->at(i)->id = int(i);

    // The order matters: the second pass writes "O2(aq)" into formulaSTD, and the first would
    // overwrite that with a catalogue formula if it ran later.
    patch_formulaFix();
    patch_replace_O2g();

    if (result != read_ok)
        qDebug() << "## Error code [ " << result << " ] : aborting.";
    else
        qDebug() << "  > finished reading input data file header block";
    return result;
}

bool dbEQ36v96_read::next(QTextStream *stream, QString &line)
{
    // At the end of the input line keeps its old content, which get_a_line relies on for its
    // "END".
    if (stream->atEnd())
        return false;
    line = take_line(stream);
    return true;
}

void dbEQ36v96_read::skip(QTextStream *stream, int count)
{
    QString line;
    for (int i = 0; i < count && next(stream, line); ++i)
        continue;
}

// The failure is placed at the last line read, while the message also names the line the block
// began on. The code is returned so that callers can leave in one statement.
int dbEQ36v96_read::cut_short(const QString &name, qint64 begun)
{
    fail(read_truncated, line_no,
         QStringLiteral("the file ends inside the block of [ %1 ] (line %2): it is cut short").arg(name).arg(begun));
    return read_truncated;
}

// The match is case-sensitive and may lie anywhere in a line. The matching line is consumed, so
// the next read starts below it; a miss uses up the whole input.
int dbEQ36v96_read::readTo(QTextStream *stream, QString marker)
{
    QString line;
    while (next(stream, line)) {
        if (line.contains(marker)) {
            qDebug() << "  > reading data file, found string [ " << marker << " ]";
            return 0;
        }
    }
    qDebug() << "# in readTo, did not find string [ " << marker << " ]";
    return 1;
}

// Returns the next line that is not empty and whose first token holds neither "*" nor "+-"; such
// characters later in the line do not matter. "END" comes back only if there was no line left to
// read.
QString dbEQ36v96_read::get_a_line(QTextStream *stream)
{
    QString line = QStringLiteral("END");
    while (next(stream, line)) {
        const QString t0 = tok(split(line), 0);
        if (!(t0.contains(QLatin1Char('*')) || t0.contains(QLatin1String("+-")) || line.isEmpty()))
            break;
    }
    return line;
}

bool dbEQ36v96_read::checkHeader(const QList<QString> &lines, const QList<qint64> &at)
{
    // Where the header is not one of the B-dot layout: the line and why.
    const auto refuse = [&](int line, const QString &why) {
        // Here line is a position among the 24 header lines: 4, the first temperature line,
        // becomes at.value(3), its line in the file.
        qDebug() << "## data0 header: line" << line << why;
        // A header cut short ends at the last line of the file.
        fail(read_bad_file, std::max<qint64>(at.value(line - 1), 1), why);
        return false;
    };
    // 1-based positions of the label lines of the B-dot header, and how each begins.
    static const struct { int line; const char *label; } labels[] = {
        {3, "temperatures"},         {6, "pressures"},
        {9, "debye huckel a (adh)"}, {12, "debye huckel b (bdh)"},
        {15, "bdot"},                {18, "cco2"},
        {22, "log k for eh reaction"}};
    for (const auto &l : labels) {
        const QString text = lines.value(l.line - 1).trimmed();
        if (!text.startsWith(QLatin1String(l.label)))
            return refuse(l.line, QStringLiteral("the header holds [ %1 ] where a B-dot data0 header holds [ %2 ]")
                                      .arg(text.left(80), QLatin1String(l.label)));
    }
    // Each value line holds four numbers.
    for (int line : {4, 5, 7, 8, 10, 11, 13, 14, 16, 17, 23, 24}) {
        const QList<QString> t = split(lines.value(line - 1));
        for (int i = 1; i <= 4; ++i) {
            double v = 0.0;
            if (!eq36::numOk(t, i, v))
                return refuse(line, QStringLiteral("a value line of the header holds fewer than four numbers"));
        }
    }
    // The grid temperatures must increase, or no polynomial can pass through them.
    QList<double> tc;
    for (int line : {4, 5})
        for (int i = 1; i <= 4; ++i)
            tc.append(eq36::num(split(lines.value(line - 1)), i));
    for (qsizetype i = 1; i < tc.size(); ++i) {
        if (!(tc[i] > tc[i - 1]))
            return refuse(i < 4 ? 4 : 5, QStringLiteral("the grid temperatures of the header do not increase"));
    }
    return true;
}

// Returns 0 or 1, not a read code. The layout is checked before bdot is made, so a refused header
// allocates nothing and the take4 calls can rely on four numbers per line.
int dbEQ36v96_read::fmEQ3v1996_header(QTextStream *stream)
{
    QString first;
    next(stream, first);
    title = tok(split(first), 0);
    if (readTo(stream, QStringLiteral("Miscellaneous")) != 0) {
        fail_at_end(read_bad_file, QStringLiteral("the file is empty: no data0 header"),
                    QStringLiteral("the file ends without the \"Miscellaneous\" line of a data0 header"));
        return 1;
    }
    skip(stream, 1);

    QList<QString> lines;
    QList<qint64> at;
    for (int i = 0; i < 24; ++i) {
        lines.append(get_a_line(stream));
        at.append(line_no);
    }
    if (!checkHeader(lines, at))
        return 1;

    bdot = owner.make<one_bdot_properties>();
    auto take4 = [&](QList<double> &into, int line) {
        const QList<QString> t = split(lines.value(line - 1));
        for (int i = 1; i <= 4; ++i)
            into.append(eq36::num(t, i));
    };
    // Two lines of four make eight values per list. Position i means the same grid point in all of
    // them, so TC must keep the order of the file.
    take4(bdot->TC, 4);
    take4(bdot->TC, 5);
    take4(bdot->pressure, 7);
    take4(bdot->pressure, 8);
    take4(bdot->DHa, 10);
    take4(bdot->DHa, 11);
    take4(bdot->DHb, 13);
    take4(bdot->DHb, 14);
    take4(bdot->DHbdot, 16);
    take4(bdot->DHbdot, 17);
    for (int line : {19, 20, 21}) {
        const QList<QString> t = split(lines.value(line - 1));
        const int n = line == 21 ? 1 : 2;
        for (int i = 1; i <= n; ++i)
            bdot->hdrlist.append(eq36::num(t, i)); // CO2 coefficients; nothing reads them
    }
    take4(bdot->ehLogK, 23);
    take4(bdot->ehLogK, 24);
    return 0;
}
