#pragma once
// The shared main of the headless import programs: arguments, the OK-answering prompt,
// and the exit codes the build relies on (0 imported, 1 read or write failed, 2 usage).

#include "dbimport_run.h"

#include <functional>

struct dbimport_cli
{
    const char *name = "";             // program name, first word of usage and failure lines
    const char *usage = "";            // arguments after the name in the usage line
    bool takes_solutes = false;        // accepts --solutes=; without it no reference database
    bool prints_messages = false;      // writes the import's message lines to stdout
    dbimport_result (*run)(const dbimport_job &, db_prompt *) = nullptr; // the import itself
};

// Runs one import from the command line; returns the process exit code.
int dbimport_cli_main(int argc, char **argv, const dbimport_cli &cli);

// Runs a program's body: an exception that reaches it is printed with the program's name on
// standard error and ends the program with 1, never with an abort.
int dbimport_guarded(const char *name, const std::function<int()> &body);
