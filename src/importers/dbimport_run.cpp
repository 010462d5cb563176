/*
 * Carries one PHREEQC or SLOP16 import from data file to SQLite file and turns reader results into
 * text for the message pane. Each run reads first and goes on to the write only when the read code
 * is 0; a failure of either step passes through refuse, which fills the reasons and repeats them
 * in the pane. The PHREEQC run hands its reader to a separate writer, while the SLOP16 run reads
 * and writes with one object. The reason, note and summary functions only query a reader that has
 * already run, so they must be called while it still lives.
 */
#include "dbimport_run.h"

#include "dbEQ36v96_read.h"
#include "dbPHQC3_read.h"
#include "dbPHQC3_write.h"
#include "dbSlop16.h"
#include "db_sqlite.h"

#include <QStringList>

#include <algorithm>

namespace {

QString count(qsizetype n) { return QString::number(n); }

// Puts the general meaning first and the place second, giving one line or two.
QList<QString> reasons(const QString &meaning, const QString &where)
{
    QList<QString> lines{meaning};
    // A reader without a recorded place gives an empty text, which would otherwise show as a blank
    // line in the pane.
    if (!where.isEmpty())
        lines.append(where);
    return lines;
}

// Marks the import failed: its reasons, also as pane lines.
void refuse(dbimport_result &result, const QList<QString> &why)
{
    // The reasons stay plain text, while the copies in messages get the " > " mark, so a caller
    // that shows both sees the same words twice.
    result.reasons = why;
    for (const QString &line : why)
        result.messages.append(QStringLiteral(" > ") + line);
}

} // namespace

// The meaning depends on the code alone, but the place comes from the reader's own state, so code
// must be the result of the last read of this same reader.
QList<QString> dbimport_read_reasons(const dbPHQC3_read &reader, int code)
{
    return reasons(dbPHQC3_read::reason(code), reader.failure());
}

QList<QString> dbimport_read_reasons(const dbSlop16 &slop, int code)
{
    return reasons(dbSlop16::reason(code), slop.failure());
}

QList<QString> dbimport_read_reasons(const dbEQ36v96_read &reader, int code)
{
    return reasons(dbEQ36v96_read::reason(code), reader.failure());
}

QList<QString> dbimport_read_notes(const dbEQ36v96_read &reader)
{
    const QList<QString> &missing = reader.missing_species;
    // An empty list tells the caller that there is nothing to warn about.
    if (missing.isEmpty())
        return {};
    QStringList named;
    for (qsizetype i = 0; i < std::min<qsizetype>(missing.size(), 5); ++i)
        named.append(QStringLiteral("%1 (line %2)").arg(missing.at(i)).arg(reader.missing_lines.value(i)));
    // The count is filled in before the names are joined on, so a percent sign in a species name
    // cannot be taken for a place marker.
    QString line = QStringLiteral("warning: %1 species not in the catalogue of the bdot block, their blocks left out: ")
                       .arg(missing.size())
                   + named.join(QStringLiteral(", "));
    if (missing.size() > 5)
        line += QStringLiteral(" ...");
    // Why the import still succeeds.
    return {line, QStringLiteral("only a warning: every other block was read whole and is written; a species "
                                 "without its bdot line has no ion size, so it and its reaction stay out")};
}

QList<QString> dbimport_read_summary(const dbEQ36v96_read &reader)
{
    return {QStringLiteral(">>  data read completed"),
            QStringLiteral("    no. of solutes : ") + count(reader.solutes.size()),
            QStringLiteral("           reactions, redox : ") + count(reader.rxns_redox.size()),
            QStringLiteral("                      equil. (aqueous) : ") + count(reader.rxns_aqueous.size()),
            QStringLiteral("                      solid : ") + count(reader.rxns_solids.size()),
            QStringLiteral("                      gas : ") + count(reader.rxns_gases.size())};
}

QList<QString> dbimport_read_summary(const dbPHQC3_read &reader)
{
    return {QStringLiteral(">>  data read completed"),
            QStringLiteral("    no. of solutes: ") + count(reader.solutes.size()),
            QStringLiteral("           equil. (aqueous): ") + count(reader.rxns_aqueous.size()),
            QStringLiteral("           solid: ") + count(reader.rxns_solids.size()),
            QStringLiteral("           gas: ") + count(reader.rxns_gases.size())};
}

QList<QString> dbimport_read_summary(const dbSlop16 &slop)
{
    return {QStringLiteral(">>  data read completed"),
            QStringLiteral("    no. minerals, 0 phase change  : ") + count(slop.list_minerals0.size()),
            QStringLiteral("                  1 phase change  : ") + count(slop.list_minerals1.size()),
            QStringLiteral("                  2 phase changes : ") + count(slop.list_minerals2.size()),
            QStringLiteral("                  3 phase changes : ") + count(slop.list_minerals3.size()),
            QStringLiteral("        gases : ") + count(slop.list_gases.size()),
            QStringLiteral("        aqueous : ") + count(slop.list_aqueous.size())};
}

// Reader and writer are both local to the call, so nothing of the parsed data outlives it; the
// caller gets only codes and texts.
dbimport_result dbimport_phreeqc(const dbimport_job &job, db_prompt *prompt)
{
    global gl;
    dbimport_result result;
    result.messages.append(QStringLiteral(">> Parsing selected data file"));
    result.messages.append(job.source);

    dbPHQC3_read reader;
    reader.setPrompt(prompt);
    reader.dbtype = pqc_3_dat;
    reader.file_source = job.source;
    // The flag decides, not the text: an empty path with the flag set is still passed on.
    if (job.solutesDB_set)
        reader.setSolutesDBPath(job.solutesDB);
    result.read = reader.fmPHQC3(job.source);
    if (result.read != 0) {
        refuse(result, dbimport_read_reasons(reader, result.read));
        // The write code keeps its initial -1 here, so ok() is false and the caller can tell that
        // no write was tried.
        return result;
    }

    result.messages.append(dbimport_read_summary(reader));

    dbPHQC3_write writer;
    // Each of the three header texts falls back on its own, so a job may set only the version and
    // keep the other defaults.
    writer.setVersion(job.info_source.isEmpty() ? QStringLiteral("PHREEQC.3") : job.info_source,
                      job.info_version.isEmpty() ? gl.version_database() : job.info_version,
                      job.info_format.isEmpty() ? gl.default_format_jsdb() : job.info_format);
    writer.setPrompt(prompt);
    reader.file_target = job.target;
    // The writer works from the reader's parsed data through a pointer, so the reader has to stay
    // alive until this call returns.
    result.write = writer.fmPHQC3(job.target, &reader);
    // The read summary is already in messages, so after a failed write the pane shows the counts
    // first and the reason below them.
    if (result.write != 0)
        refuse(result, {db_write_reason(result.write)});
    return result;
}

dbimport_result dbimport_slop16(const dbimport_job &job, db_prompt *prompt)
{
    global gl;
    dbimport_result result;
    result.messages.append(QStringLiteral(">> Parsing selected data file"));
    result.messages.append(job.source);

    dbSlop16 slop;
    slop.setPrompt(prompt);
    // The parsed data stays inside slop, which the summary and the write below both draw on.
    result.read = slop.dbSlop16_read(job.source);
    if (result.read != 0) {
        refuse(result, dbimport_read_reasons(slop, result.read));
        return result;
    }

    result.messages.append(dbimport_read_summary(slop));

    // The header texts have to be set before dbSlop16_write, the call that produces the file.
    slop.setVersion(job.info_source.isEmpty() ? QStringLiteral("slop16.dat") : job.info_source,
                    job.info_version.isEmpty() ? gl.version_database() : job.info_version,
                    job.info_format.isEmpty() ? gl.default_format_jsdb() : job.info_format);
    result.write = slop.dbSlop16_write(job.target);
    if (result.write != 0)
        refuse(result, {db_write_reason(result.write)});
    return result;
}
