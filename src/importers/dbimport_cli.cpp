/*
 * Turns a command line into one import job, hands it to the run function of the calling program
 * and maps the outcome to an exit code. dbimport_cli_main wraps run_cli in dbimport_guarded, so an
 * exception thrown while parsing or importing unwinds run_cli and ends as exit code 1. Message
 * lines go to stdout when asked for; notes, usage and failures go to stderr.
 */
#include "dbimport_cli.h"

#include "db_prompt.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTextStream>

#include <cstdio>
#include <exception>

namespace {

int run_cli(int argc, char **argv, const dbimport_cli &cli)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Corvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Tovu"));
    // The importer's per-record debug lines would flood the build log.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    QTextStream err(stderr);
    QStringList positional;
    dbimport_job job;
    // The user's settings are never read: no --solutes means no reference database.
    job.solutesDB_set = cli.takes_solutes;
    // Skips the program name. An option not accepted here counts as positional: without
    // takes_solutes, "--solutes=x" beside two paths makes three, so the usage line is printed and
    // nothing runs.
    for (const QString &a : app.arguments().mid(1)) {
        if (cli.takes_solutes && a.startsWith(QLatin1String("--solutes=")))
            job.solutesDB = a.mid(10);
        else if (a.startsWith(QLatin1String("--format=")))
            job.info_format = a.mid(9);
        else
            positional.append(a);
    }
    if (positional.size() != 2) {
        err << "usage: " << cli.name << " " << cli.usage << "\n";
        return 2;
    }
    job.source = positional.at(0);
    job.target = positional.at(1);

    db_prompt_headless prompt(true);
    const dbimport_result r = cli.run(job, &prompt);
    if (cli.prints_messages) {
        QTextStream out(stdout);
        for (const QString &line : r.messages)
            out << line << "\n";
    }
    // Notes are printed after a successful import too, before the failure test.
    for (const QString &line : r.notes)
        err << cli.name << ": " << line << "\n";
    if (!r.ok()) {
        err << cli.name << ": " << job.source << ": read code " << r.read << ", write code " << r.write << "\n";
        for (const QString &line : r.reasons)
            err << cli.name << ": " << line << "\n";
        return 1;
    }
    return 0;
}

} // namespace

int dbimport_cli_main(int argc, char **argv, const dbimport_cli &cli)
{
    return dbimport_guarded(cli.name, [&] { return run_cli(argc, argv, cli); });
}

int dbimport_guarded(const char *name, const std::function<int()> &body)
{
    // Printed without Qt's strings: after a failed allocation they may fail again.
    try {
        return body();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s: the import stopped: %s\n", name, e.what());
    } catch (...) {
        std::fprintf(stderr, "%s: the import stopped on an unknown exception\n", name);
    }
    // Reached only from a handler; a normal return passes on body's own code.
    return 1;
}
