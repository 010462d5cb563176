// libFuzzer driver: arbitrary bytes as a reaction line, read and analysed as a half reaction.
// Only the reader's documented errors may come out.

#include "thermodb/Eq36RxnParser.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// Four messages must match whole; the two formula messages match by prefix, so text taken from the
// input may follow them. The lengths 28 and 31 count each prefix with its final space and must
// change along with its wording.
bool isDocumented(const char *message)
{
    static const char *const exact[] = {"Empty reaction line", "No '=' found", "Coefficient without species",
                                        "Empty species token"};
    for (const char *m : exact)
        if (std::strcmp(message, m) == 0)
            return true;
    return std::strncmp(message, "Unexpected char in formula: ", 28) == 0
        || std::strncmp(message, "Unparsed tail in formula core: ", 31) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string line(reinterpret_cast<const char *>(data), size);
    const Eq36RxnParser parser;
    try {
        const Eq36RxnParser::Reaction reaction = parser.parseReactionLine(line);
        const Eq36RxnParser::HalfReactionResult result = parser.toHalfReaction(reaction);
        // A reaction that parses must also get an electron count of at least 0 and both class
        // names.
        if (result.n < 0 || result.reaction_class.empty() || result.redox_class.empty())
            std::abort();
    } catch (const std::runtime_error &e) {
        // The handler takes std::runtime_error alone; an exception of another type leaves the
        // driver and ends the run as a crash.
        if (!isDocumented(e.what()))
            std::abort();
    }
    return 0;
}
