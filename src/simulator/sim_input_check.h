#pragma once
// Whether the simulator can start a run on an sdb text: it reads the text, sets up the
// domain and composes the waters its cells start with, as a run does before its first
// step, without files and without the console. The export asks this before it writes.

#include <string>
#include <vector>

// Empty when a run can start; otherwise why not, one line a reason, in the simulator's
// words.
std::vector<std::string> sim_input_check(const std::string &sdb);
