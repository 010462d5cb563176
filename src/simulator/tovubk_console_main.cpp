// tovubk: the simulator as a console program.
#include "tovubk.h"

int main(int argc, char *argv[])
{
    tovubk sim;
    sim.set_command_argv(argc, argv);
    const int result = sim.tovubk_start();
    return result == tovubk::run_terminated ? 1 : 0;
}
