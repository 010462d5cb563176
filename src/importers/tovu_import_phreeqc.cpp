// Headless PHREEQC import:
//   tovu_import_phreeqc <PHREEQC file> <database file> [--solutes=<reference db>] [--format=<tag>]
// Reads and writes exactly as the Data Parser does, answering its questions with OK.
// Without --solutes no reference database is used (the user's settings are not read).
#include "dbimport_cli.h"

int main(int argc, char **argv)
{
    dbimport_cli cli;
    cli.name = "tovu_import_phreeqc";
    cli.usage = "<PHREEQC file> <database file> [--solutes=<reference db>] [--format=<tag>]";
    cli.takes_solutes = true;
    cli.prints_messages = true;
    cli.run = dbimport_phreeqc;
    return dbimport_cli_main(argc, argv, cli);
}
