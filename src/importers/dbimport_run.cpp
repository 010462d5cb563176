#include "dbimport_run.h"

#include "dbPHQC3_read.h"
#include "dbPHQC3_write.h"
#include "dbSlop16.h"

namespace {

QString count(qsizetype n) { return QString::number(n); }

} // namespace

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
    if (job.solutesDB_set)
        reader.setSolutesDBPath(job.solutesDB);
    result.read = reader.fmPHQC3(job.source);
    if (result.read != 0)
        return result;

    result.messages.append(QStringLiteral(">>  data read completed"));
    result.messages.append(QStringLiteral("    no. of solutes: ") + count(reader.solutes.size()));
    result.messages.append(QStringLiteral("           equil. (aqueous): ") + count(reader.rxns_aqueous.size()));
    result.messages.append(QStringLiteral("           solid: ") + count(reader.rxns_solids.size()));
    result.messages.append(QStringLiteral("           gas: ") + count(reader.rxns_gases.size()));

    dbPHQC3_write writer;
    writer.setVersion(job.info_source.isEmpty() ? QStringLiteral("PHREEQC.3") : job.info_source,
                      job.info_version.isEmpty() ? gl.version_database() : job.info_version,
                      job.info_format.isEmpty() ? gl.default_format_jsdb() : job.info_format);
    writer.setPrompt(prompt);
    reader.file_target = job.target;
    result.write = writer.fmPHQC3(job.target, &reader);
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
    result.read = slop.dbSlop16_read(job.source);
    if (result.read != 0)
        return result;

    result.messages.append(QStringLiteral(">>  data read completed"));
    result.messages.append(QStringLiteral("    no. minerals, 0 phase change  : ") + count(slop.list_minerals0.size()));
    result.messages.append(QStringLiteral("                  1 phase change  : ") + count(slop.list_minerals1.size()));
    result.messages.append(QStringLiteral("                  2 phase changes : ") + count(slop.list_minerals2.size()));
    result.messages.append(QStringLiteral("                  3 phase changes : ") + count(slop.list_minerals3.size()));
    result.messages.append(QStringLiteral("        gases : ") + count(slop.list_gases.size()));
    result.messages.append(QStringLiteral("        aqueous : ") + count(slop.list_aqueous.size()));

    slop.setVersion(job.info_source.isEmpty() ? QStringLiteral("slop16.dat") : job.info_source,
                    job.info_version.isEmpty() ? gl.version_database() : job.info_version,
                    job.info_format.isEmpty() ? gl.default_format_jsdb() : job.info_format);
    result.write = slop.dbSlop16_write(job.target);
    return result;
}
