// tovubk: the simulator as a console program.
#include "tovubk.h"

int main(int argc, char *argv[])
{
    tovubk sim;
    sim.set_command_argv(argc, argv);
    const int result = sim.tovubk_start();
    // A fatal error and a run that gave up before its end time both fail.
    return result == tovubk::run_terminated || result == tovubk::run_incomplete ? 1 : 0;
}
