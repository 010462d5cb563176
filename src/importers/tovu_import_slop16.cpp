// Headless SLOP16 import: tovu_import_slop16 <SLOP file> <database file> [--format=<tag>]
// Reads and writes exactly as the Data Parser does, answering its question with OK.
#include "dbimport_cli.h"

int main(int argc, char **argv)
{
    dbimport_cli cli;
    cli.name = "tovu_import_slop16";
    cli.usage = "<SLOP file> <database file> [--format=<tag>]";
    cli.run = dbimport_slop16;
    return dbimport_cli_main(argc, argv, cli);
}
