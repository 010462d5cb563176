/*
 * Carries one data file from text to database: read, fit, summarise, write. The reader is a local
 * that the fit changes in place and the writer then takes its data from, so only the codes and
 * text lines in the result outlive the call. A failed read returns before the writer is made.
 */
#include "dbparse_import.h"

#include "importers/dbEQ36v96_read.h"
#include "importers/dbEQ36v96_write.h"
#include "dbparse_fit.h"
#include "importers/db_sqlite.h"

dbparse_import_result dbparse_import_eq36(const dbparse_import_job &job, db_prompt *prompt)
{
    global gl;
    dbparse_import_result result;
    result.messages.append(QStringLiteral(">> Parsing selected data file"));
    result.messages.append(job.source);

    dbEQ36v96_read reader;
    reader.dbtype = job.dbtype;
    reader.file_source = job.source;
    result.read = reader.fmEQ3v1996(job.source);
    if (result.read != 0) {
        result.reasons = dbimport_read_reasons(reader, result.read);
        for (const QString &line : result.reasons)
            result.messages.append(QStringLiteral(" > ") + line);
        return result;
    }
    result.notes = dbimport_read_notes(reader);
    for (const QString &line : result.notes)
        result.messages.append(QStringLiteral(" > ") + line);

    // The fit has to run before the write, since the writer is handed this same reader.
    dbparse_fit fit;
    fit.set_eqk_polynom_eq36(&reader);
    result.messages.append(fit.messages);

    result.messages.append(dbimport_read_summary(reader));

    // The label is looked up by the enum's number; value() gives an empty string if the list is
    // shorter.
    const QList<QString> labels = gl.dbtypes_list();
    dbEQ36v96_write writer;
    writer.setVersion(job.info_source.isEmpty() ? labels.value(int(job.dbtype)) : job.info_source,
                      job.info_version.isEmpty() ? gl.version_database() : job.info_version,
                      job.info_format.isEmpty() ? gl.default_format_jsdb() : job.info_format);
    writer.setPrompt(prompt);
    reader.file_target = job.target;
    result.write = writer.fmEQ3v1996(job.target, &reader);
    // After a failed write the messages still hold the notes, fit reports and summary gathered so
    // far.
    if (result.write != 0) {
        result.reasons = {db_write_reason(result.write)};
        result.messages.append(QStringLiteral(" > ") + result.reasons.first());
    }
    return result;
}
