// Headless EQ3/6 import: tovu_import_eq36 <type 0-3> <data0 file> <database file> [format]
// Reads, fits and writes exactly as the Data Parser does, answering its question with OK.
#include "dbparse_import.h"

#include "importers/db_prompt.h"
#include "importers/dbimport_cli.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTextStream>

namespace {

int run(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The importer's per-record debug lines would flood the build log.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() < 4) {
        err << "usage: tovu_import_eq36 <type 0-3> <data0 file> <database file> [format]\n";
        return 2;
    }
    bool ok = false;
    const int type = args.at(1).toInt(&ok);
    if (!ok || type < 0 || type > 3) {
        err << "tovu_import_eq36: type must be 0 (cmp), 1 (geo), 2 (sup) or 3 (ymp)\n";
        return 2;
    }
    dbparse_import_job job;
    job.dbtype = thermo_data_type(type);
    job.source = args.at(2);
    job.target = args.at(3);
    job.info_format = args.value(4);

    db_prompt_headless prompt(true);
    const dbparse_import_result r = dbparse_import_eq36(job, &prompt);
    for (const QString &line : r.notes)
        err << "tovu_import_eq36: " << line << "\n";
    if (!r.ok()) {
        err << "tovu_import_eq36: " << job.source << ": read code " << r.read << ", write code "
            << r.write << "\n";
        for (const QString &line : r.reasons)
            err << "tovu_import_eq36: " << line << "\n";
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return dbimport_guarded("tovu_import_eq36", [&] { return run(argc, argv); });
}
