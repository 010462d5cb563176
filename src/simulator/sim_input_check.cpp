/*
 * Starts a throwaway simulator on the text with in-memory streams and turns what goes wrong into
 * reason lines. A stop gives a single reason; a set-up that finishes gives one for each water left
 * unresolved.
 */
#include "sim_input_check.h"

#include "sim_text.h"
#include "tovubk.h"

#include <sstream>

std::vector<std::string> sim_input_check(const std::string &sdb)
{
    std::vector<std::string> reasons;
    std::ostringstream console;
    std::istringstream no_answers; // a composition that fails asks for <CR>: it gets none
    tovubk sim;
    sim.console = &console;
    sim.console_in = &no_answers;
    try {
        sim.program_defaults();
        sim.setup_from_text(sdb);
    } catch (const tovubk_run_stopped &stop) {
        // Set-up broke off here, so unresolved_waters may be incomplete and is not consulted.
        reasons.push_back(sim_text::format("The simulator stops before its first step: %s.", stop.what()));
        return reasons;
    }
    for (const std::string &water : sim.unresolved_waters)
        reasons.push_back(sim_text::format("The simulator cannot resolve the water %s: its conditions contradict the "
                                           "equilibria of the exported reactions there.",
                                           water.c_str()));
    return reasons;
}
