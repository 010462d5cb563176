// libFuzzer driver: arbitrary bytes as an sdb input database, read through the format
// line, the settings, the species and the history sections. A run may stop with its
// message; it must never crash, hang or read outside its data.
#include "simulator/tovubk.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    std::ostringstream console;
    std::istringstream answers; // the console pauses read nothing
    tovubk sim;
    sim.console = &console;
    sim.console_in = &answers;
    sim.program_defaults();
    try {
        std::istringstream file(text);
        sim.setup_data(file);
        sim.setup_history(file);
    } catch (const tovubk_run_stopped &) {
    }
    return 0;
}
