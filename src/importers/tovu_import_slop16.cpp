// Headless SLOP16 import: tovu_import_slop16 <SLOP file> <database file> [--format=<tag>]
// Reads and writes exactly as the Data Parser does, answering its question with OK.
#include "dbimport_run.h"

#include "db_prompt.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Corvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Tovu"));
    // The importer's per-record debug lines would flood the build log.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    QTextStream err(stderr);
    QStringList positional;
    dbimport_job job;
    for (const QString &a : app.arguments().mid(1)) {
        if (a.startsWith(QLatin1String("--format=")))
            job.info_format = a.mid(9);
        else
            positional.append(a);
    }
    if (positional.size() != 2) {
        err << "usage: tovu_import_slop16 <SLOP file> <database file> [--format=<tag>]\n";
        return 2;
    }
    job.source = positional.at(0);
    job.target = positional.at(1);

    db_prompt_headless prompt(true);
    const dbimport_result r = dbimport_slop16(job, &prompt);
    if (!r.ok()) {
        err << "tovu_import_slop16: " << job.source << ": read code " << r.read << ", write code " << r.write << "\n";
        return 1;
    }
    return 0;
}
