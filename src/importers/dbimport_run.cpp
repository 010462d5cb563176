#include "dbimport_run.h"

#include "dbEQ36v96_read.h"
#include "dbPHQC3_read.h"
#include "dbPHQC3_write.h"
#include "dbSlop16.h"

namespace {

QString count(qsizetype n) { return QString::number(n); }

} // namespace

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

    result.messages.append(dbimport_read_summary(reader));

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

    result.messages.append(dbimport_read_summary(slop));

    slop.setVersion(job.info_source.isEmpty() ? QStringLiteral("slop16.dat") : job.info_source,
                    job.info_version.isEmpty() ? gl.version_database() : job.info_version,
                    job.info_format.isEmpty() ? gl.default_format_jsdb() : job.info_format);
    result.write = slop.dbSlop16_write(job.target);
    return result;
}
