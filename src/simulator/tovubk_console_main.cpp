// tovubk: the simulator as a console program.
#include "tovubk.h"

#include <csignal>
#include <cstdio>
#include <exception>

int main(int argc, char *argv[])
{
    // A write beyond a file-size limit then fails, and is said and taken back, instead of
    // killing the program in the middle of a block.
    std::signal(SIGXFSZ, SIG_IGN);
    // No exception leaves the program: the last one is said with its reason, and fails.
    try {
        tovubk sim;
        sim.set_command_argv(argc, argv);
        const int result = sim.tovubk_start();
        // A fatal error and a run that gave up before its end time both fail.
        return result == tovubk::run_terminated || result == tovubk::run_incomplete ? 1 : 0;
    } catch (const std::exception &fault) {
        std::printf("  ##  ERROR STATUS : %s\n      TERMINATING SESSION.  ##\n", fault.what());
    } catch (...) {
        std::printf("  ##  ERROR STATUS : UNKNOWN FAULT\n      TERMINATING SESSION.  ##\n");
    }
    std::fflush(stdout);
    return 1;
}
