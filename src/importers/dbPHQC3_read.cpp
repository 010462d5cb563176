// PHREEQC reader: the driver, the line tokenizer and the three keyword blocks.
#include "dbPHQC3_read.h"

#include "db_busy.h"
#include "db_prompt.h"
#include "eq36_tokens.h"
#include "foundation/regular_file.h"

#include <QDebug>
#include <QFile>
#include <QTextStream>

#include <algorithm>

namespace {

// Option lines of an indented line: the parts before any "#", cut at each ";" (which
// PHREEQC uses to put several options on one line). Each list starts with the empty
// token of an indented line; lists without a keyword are dropped.
QList<QList<QString>> optionLines(const QString &line)
{
    QList<QList<QString>> lines;
    QList<QString> current{QString()};
    // For "-gamma 5.0 0.1; -dw 1e-9" after a blank, the piece "0.1;" is cut into "0.1" and an
    // empty rest, so the result is two lists: "", -gamma, 5.0, 0.1 and "", -dw, 1e-9.
    for (QString part : eq36::split(line)) {
        if (part.contains(QLatin1Char('#')))
            break;
        part.remove(QLatin1Char('\t'));
        const QList<QString> pieces = part.split(QLatin1Char(';'));
        for (qsizetype k = 0; k < pieces.size(); ++k) {
            if (k > 0) {
                lines.append(current);
                current = {QString()};
            }
            if (!pieces.at(k).isEmpty())
                current.append(pieces.at(k));
        }
    }
    // The loop stores a list when it meets ";", so the last one is stored here. After a trailing
    // ";" it holds just the empty token, and the size test below drops it.
    lines.append(current);
    QList<QList<QString>> kept;
    for (const QList<QString> &l : lines)
        if (l.size() >= 2)
            kept.append(l);
    return kept;
}

} // namespace

dbPHQC3_read::dbPHQC3_read() : eq36::counted_lines("PHQ: #### ", read_damaged, true)
{
    date = QStringLiteral("20221214");
    version = QStringLiteral("v1.0");
    // fmPHQC3_elements turns this value into text and stamps it on the element records it makes.
    dbtype = pqc_3_dat;
}

dbPHQC3_read::~dbPHQC3_read() = default;

// The pointer is kept as it is and not deleted by the reader, so the prompt must outlive its use
// here. The reference reader gets the same one, so that both report to one place.
void dbPHQC3_read::setPrompt(db_prompt *p)
{
    prompt = p;
    reference.setPrompt(p);
}

void dbPHQC3_read::setSolutesDBPath(const QString &path)
{
    solutesPath = path;
    solutesPathSet = true;
}

// Gives the general meaning of a code; the place and cause in a particular file come from
// failure(). A code outside the list is named by its number, so 7 gives "unknown error code 7".
QString dbPHQC3_read::reason(int code)
{
    switch (code) {
    case read_ok: return QStringLiteral("no error");
    case read_missing:
        return QStringLiteral("file cannot be opened, or SOLUTION_MASTER_SPECIES or SOLUTION_SPECIES not found");
    case read_end_elements:
        return QStringLiteral("input ends inside SOLUTION_MASTER_SPECIES: premature end-of-file encountered");
    case read_end_species: return QStringLiteral("input ends inside SOLUTION_SPECIES: premature end-of-file encountered");
    case read_end_phases: return QStringLiteral("input ends inside PHASES: premature end-of-file encountered");
    case read_phase_not_gas: return QStringLiteral("a phase after the gas marker lines of PHASES is no gas");
    case read_damaged: return QStringLiteral("a line holds a NUL byte or a name longer than 4 096 characters");
    default: return QStringLiteral("unknown error code ") + QString::number(code);
    }
}


// Checks and opens the file, then leaves the work to the stream overload. The two early returns
// fill fault_code and fault by hand, because that overload, with its restart(), is not reached.
int dbPHQC3_read::fmPHQC3(QString path)
{
    db_prompt *ask = prompt ? prompt : db_prompt::installed();
    ask->inform(QStringLiteral("Be sure to select modified phreeqc.dat."));
    if (const QString why = not_regular_file(path); !why.isEmpty()) {
        fault_code = read_missing;
        fault = QStringLiteral("cannot open [ %1 ]: %2").arg(path, why);
        return read_missing;
    }
    QFile file(path);
    // The check above does not rule out a failing open, for example for want of read permission.
    // Text mode turns CR LF line ends into a plain LF.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        fault_code = read_missing;
        fault = QStringLiteral("cannot open [ %1 ]: %2").arg(path, file.errorString());
        return read_missing;
    }
    QTextStream stream(&file);
    return fmPHQC3(&stream);
}

int dbPHQC3_read::fmPHQC3_text(const QString &text)
{
    // QTextStream needs a pointer to a modifiable string that lives as long as the stream; the
    // local copy meets both needs and leaves the caller's text alone.
    QString copy = text;
    QTextStream stream(&copy, QIODevice::ReadOnly);
    return fmPHQC3(&stream);
}

// Runs the three blocks over one stream, each starting where the one before stopped. Reading goes
// forward without rewinding, so the file must hold master species, solution species and phases in
// that order.
int dbPHQC3_read::fmPHQC3(QTextStream *stream)
{
    db_busy busy(prompt ? prompt : db_prompt::installed());
    // Clearing drops the pointers from the lists; the records themselves belong to owner.
    phqcElements.clear();
    phqcAqueous.clear();
    phqcGases.clear();
    phqcRxnsAqueous.clear();
    phqcRxnsGases.clear();
    phqcRxnsSolids.clear();
    phases_group1 = phases_group2 = 0;
    // The name index must be reset together with phqcAqueous. aqueousIndex() notices a shorter
    // list but not one refilled to the same length, and would then answer with names of the
    // previous file.
    aqueous_first.clear();
    aqueous_indexed = 0;
    restart();

    // A block runs only after the one before it succeeded, since it depends on the stream position
    // that block leaves.
    int status = fmPHQC3_elements(stream);
    if (status == read_ok)
        status = fmPHQC3_species(stream);
    if (status == read_ok)
        status = fmPHQC3_phases(stream);
    // A damaged line ends any block early: that, not the early end, is the reason.
    if (fault_code != 0)
        status = fault_code;

    // Written to the log alone; the result does not affect the read. The search runs over the
    // shared solutes, before this call has post-processed or transferred anything.
    qDebug() << "#####  H2O(g) in species : " << find_idx_solute(QStringLiteral("H2O(g)"));
    // Post-processing and transfer need all three blocks, so after a failure this call adds
    // nothing to the shared lists through them. The transfer works on post-processed records and
    // must come second.
    if (status == read_ok) {
        fmPHQC3_postProcess();
        fmPHQC3_transfer_data();
    }
    summary();
    return status;
}

// The text may stand anywhere in the line, in a comment too, and letter case counts. The line
// found is used up, so the caller's next read gets the first line of the block.
int dbPHQC3_read::readTo(QTextStream *stream, QString text)
{
    QString line;
    while (nextLine(stream, line, false)) {
        if (line.contains(text))
            return read_ok;
    }
    qDebug() << "# in readTo, did not find string [ " << text << " ]";
    fail_at_end(read_missing, QStringLiteral("the file is empty: no %1 line").arg(text),
                QStringLiteral("the file ends without a %1 line").arg(text));
    return read_missing;
}

// A line that starts with a blank gives an empty first token, and the block readers tell indented
// lines from named ones by it. "H+ = H+ # basis" gives the three tokens H+, = and H+.
QList<QString> dbPHQC3_read::tokenizeLine(QString line)
{
    QList<QString> tokens;
    for (QString part : eq36::split(line)) {
        if (part.contains(QLatin1Char('#')))
            break;
        part.remove(QLatin1Char('\t'));
        part.remove(QLatin1Char(';'));
        tokens.append(part);
    }
    return tokens;
}

// The tokens "", -gamma and 5.0 become " -gamma 5.0 ". The leading blank survives, so a second
// tokenizeLine finds the empty token first and the keyword at position 1, where optionValues looks
// for it.
QString dbPHQC3_read::resetALine(QList<QString> tokens)
{
    QString line;
    for (const QString &t : tokens)
        line += t + QLatin1Char(' ');
    return line;
}

// Makes one record for each line that starts with a name, taking the master species from token 1
// and the weight from token 4. find_element_MolWt later looks up these weights for the molecular
// weights.
int dbPHQC3_read::fmPHQC3_elements(QTextStream *stream)
{
    if (readTo(stream, QStringLiteral("SOLUTION_MASTER_SPECIES")) != read_ok)
        return read_missing;
    phqcElements.clear();
    const QString type = gl.dbtype_toString(dbtype);
    // The status starts as a failure and turns to success at the end marker, so running out of
    // input needs no test of its own.
    int status = read_end_elements;
    int counter = 0;
    const qint64 opened = line_no;
    QString line;
    // Every line is examined, the last one included; only the end marker ends the block.
    while (nextLine(stream, line, true)) {
        // The raw line is searched before it is cut into tokens, because the marker may stand in a
        // comment, which tokenizeLine drops.
        if (line.contains(QLatin1String("redox-uncoupled"))) {
            status = read_ok;
            break;
        }
        const QList<QString> t = tokenizeLine(line);
        // Comments, blank and indented lines; redox states such as Fe(+3).
        if (t.isEmpty() || t.first().isEmpty() || t.first().contains(QLatin1Char('(')))
            continue;
        // The list holds plain pointers and owner keeps the record. Skipped lines do not advance
        // the counter, so an id equals the position in phqcElements.
        phqc_element *e = owner.make<phqc_element>();
        e->id = counter++;
        e->name = t.first();
        e->master_species = eq36::tok(t, 1);
        e->mol_wt = eq36::num(t, 4);
        e->dbtype = type;
        phqcElements.append(e);
    }
    if (status != read_ok) {
        qDebug() << "PHQ: #### ERROR: premature end-of-file encountered.";
        fail(status, line_no,
             QStringLiteral("the file ends inside SOLUTION_MASTER_SPECIES (line %1) before the \"redox-uncoupled\" "
                            "line that ends it")
                 .arg(opened));
    }
    qDebug() << "  > Found : " << phqcElements.size() << " number of master_species";
    return status;
}

bool dbPHQC3_read::walkEntries(QTextStream *stream, std::initializer_list<const char *> markers, const char *end,
                               bool nameAlone, const std::function<void(const QList<QString> &, int)> &take)
{
    // segment belongs to the pending entry, and advance remembers a marker seen since that entry
    // opened. For entry A, a marker, entry B and the end line, opening B hands on A with segment 0
    // and then raises it; the end line hands on B with segment 1.
    int segment = 0;
    bool advance = false;
    bool first = true; // the first entry keeps its first line as read
    QList<QString> pending;
    qint64 pendingLine = 0;
    segment_markers.clear();

    // Hands on the pending entry and then moves to the next segment. entry_line is set before take
    // runs, since take may need it for a message, and segment rises after take, since the entry
    // stood before the marker.
    auto dispatch = [&]() {
        entry_line = pendingLine;
        if (!pending.isEmpty())
            take(pending, segment);
        pending.clear();
        if (advance) {
            ++segment;
            advance = false;
        }
    };

    QString line;
    while (nextLine(stream, line, true)) {
        // Markers are looked for in the raw line, so they work inside comments. They also come
        // before the test for the end text, so a line holding both counts as a marker.
        if (std::any_of(markers.begin(), markers.end(), [&](const char *m) { return line.contains(QLatin1String(m)); })) {
            // Markers with no entry between them open one segment together, and the first is
            // noted. This keeps marker k of the list the opener of segment k + 1.
            if (!advance)
                segment_markers.append({line_no, line.trimmed()});
            advance = true;
            continue;
        }
        // No further name follows to push out the last entry, so it is handed on here.
        if (line.contains(QLatin1String(end))) {
            dispatch();
            return true;
        }
        const QList<QString> t = tokenizeLine(line);
        // A lone token is no species entry, as that needs a reaction on the same line, but in
        // PHASES the name stands alone and the reaction follows on an indented line.
        if (t.isEmpty() || (t.size() == 1 && (!nameAlone || t.first().isEmpty())))
            continue;
        // Options join the pending entry, cut at ";" so that one stored line holds one keyword.
        // With nothing pending they start an entry without a name, which the callbacks drop.
        if (t.first().isEmpty()) {
            for (const QList<QString> &option : optionLines(line))
                pending.append(resetALine(option));
        } else {
            dispatch();
            pending = {first ? line : resetALine(t)};
            pendingLine = line_no;
            first = false;
        }
    }
    // The entry still pending is not handed on, as its option lines may be cut off; the caller
    // reports the early end.
    return false;
}

int dbPHQC3_read::fmPHQC3_species(QTextStream *stream)
{
    if (readTo(stream, QStringLiteral("SOLUTION_SPECIES")) != read_ok)
        return read_missing;
    const qint64 opened = line_no;

    // Segment 0 is the basis, 1 the gases and 2 the aqueous species. The basis has to come before
    // the aqueous reactions, because name_dataset_phqc finds a new species by knowing the ones
    // already read.
    const bool complete = walkEntries(stream, {"redox-uncoupled gases", "aqueous species"}, "PHASES", false,
                                      [&](const QList<QString> &entry, int segment) {
        // An empty first token means that option lines came before any named line, so there is no
        // species to attach them to.
        if (tokenizeLine(entry.first()).value(0).isEmpty()) {
            qDebug() << "PHQ: species entry without a reaction line dropped : " << entry.first();
        } else if (segment == 0) {
            fmPHQC3_species_basis(entry);
        } else if (segment == 1) {
            fmPHQC3_species_gases(entry);
        } else if (segment == 2) {
            fmPHQC3_species_aqueous(entry);
        } else {
            qDebug() << "PHQ: #### segment " << segment << " out of scope";
        }
    });
    const int status = complete ? read_ok : read_end_species;
    if (status != read_ok) {
        qDebug() << "PHQ: #### ERROR: premature end-of-file encountered.";
        fail(status, line_no,
             QStringLiteral("the file ends inside SOLUTION_SPECIES (line %1) before the PHASES line that ends it")
                 .arg(opened));
    }

    // The electron stays in the list until the walk is over. In "2 H+ + 2 e- = H2" it must count
    // as known, or it would be taken for the new species instead of H2.
    for (qsizetype i = 0; i < phqcAqueous.size(); ++i) {
        if (phqcAqueous.at(i)->name == QLatin1String("e-")) {
            phqcAqueous.removeAt(i);
            qDebug() << " * removing 'e-' from the species list.";
            break;
        }
    }
    qDebug() << "  > Found : " << phqcAqueous.size() << "phqcAqueous";
    qDebug() << "            " << phqcGases.size() << "phqcGases";
    qDebug() << "            " << phqcRxnsAqueous.size() << "phqcRxnsAqueous";
    return status;
}

int dbPHQC3_read::fmPHQC3_phases(QTextStream *stream)
{
    // No readTo is needed: the species block ended on the PHASES line and used it up, so this is
    // the line number of the keyword.
    const qint64 opened = line_no;
    const bool complete = walkEntries(stream, {"Gases...", "redox-uncoupled gases"}, "GAS_BINARY_PARAMETERS", true,
                                      [&](const QList<QString> &entry, int segment) {
        const QString name = tokenizeLine(entry.first()).value(0);
        if (name.isEmpty()) {
            qDebug() << "PHQ: phase entry without a name dropped : " << entry.first();
        } else if (segment > 0 && !name.contains(QLatin1String("(g)"))) {
            // Everything after the gas markers is taken for a gas: a mineral there would
            // become a gas without weight and leave the solids short.
            const QPair<qint64, QString> marker = segment_markers.value(segment - 1);
            fail(read_phase_not_gas, entry_line,
                 QStringLiteral("phase [ %1 ] stands after the gas marker \"%2\" (line %3) but is no gas "
                                "(no \"(g)\" in its name). In PHASES the reader takes the solids first, then "
                                "the gases after the marker lines \"# Gases...\" and \"# redox-uncoupled "
                                "gases\", up to \"GAS_BINARY_PARAMETERS\": move the minerals that follow the "
                                "gases above \"# Gases...\"")
                     .arg(name, marker.second)
                     .arg(marker.first));
        } else if (entry.size() < 2) {
            // A phase needs its name line and a reaction line, which the entry methods read at
            // positions 0 and 1.
            qDebug() << "PHQ: phase [ " << name << " ] has no reaction line; dropped";
        } else if (segment == 0) {
            fmPHQC3_phases_solids(entry);
        } else if (segment == 1 || segment == 2) {
            fmPHQC3_phases_gases(entry, segment);
            // The counts serve the log line below; both groups go into the same gas lists.
            ++(segment == 1 ? phases_group1 : phases_group2);
        } else {
            qDebug() << "PHQ: #### segment " << segment << " out of scope";
        }
    });
    int status = complete ? read_ok : read_end_phases;
    if (status != read_ok) {
        qDebug() << "PHQ: #### ERROR: premature end-of-file encountered.";
        fail(status, line_no,
             QStringLiteral("the file ends inside PHASES (line %1) before the GAS_BINARY_PARAMETERS line that "
                            "ends it")
                 .arg(opened));
    }
    // A complete walk means just that the end line was found. A mineral among the gases is
    // reported inside the callback, where it cannot stop the walk, and reaches the caller through
    // fault_code.
    if (fault_code != 0)
        status = fault_code;

    qDebug() << "PHQ: data accumulated :";
    qDebug() << "     elements  : " << phqcElements.size();
    qDebug() << "     aqueous   : " << phqcAqueous.size();
    qDebug() << "       gases   : " << phqcGases.size();
    qDebug() << " rxns.    aq   : " << phqcRxnsAqueous.size();
    qDebug() << "       gases   : " << phqcRxnsGases.size() << " ( group 1" << phases_group1 << "+ group 2"
             << phases_group2 << " ) ";
    return status;
}

void dbPHQC3_read::summary()
{
    qDebug() << "PHQ: after postProcess :";
    qDebug() << "      elements : " << elements.size();
    qDebug() << "       species : " << solutes.size();
    qDebug() << "         gases : " << gases.size();
    qDebug() << "        solids : " << solids.size();
    qDebug() << "  reactions aq : " << rxns_aqueous.size() << "; aux : " << rxns_redox.size();
    qDebug() << "         gases : " << rxns_gases.size();
    qDebug() << "        solids : " << rxns_solids.size();
}

int dbPHQC3_read::find_idx_solute(QString name)
{
    for (qsizetype i = 0; i < solutes.size(); ++i)
        if (solutes.at(i)->name == name)
            return int(i);
    return tovu_not_found;
}
