// libFuzzer driver: arbitrary bytes as a species formula, read with its charge; every element's
// oxidation state and the organic classification are worked out too.

#include "thermodb/Eq36OrganicClassifier.h"
#include "thermodb/Eq36RxnParser.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);

    const Eq36OrganicClassifier classifier;
    const Eq36OrganicClassifier::Result kind = classifier.classify(text);
    if (kind.category.empty() || kind.reason.empty())
        std::abort();

    try {
        const Eq36RxnParser::ParsedFormula formula = Eq36RxnParser::parseFormulaWithCharge(text);
        for (const auto &entry : formula.counts)
            (void)Eq36RxnParser::oxidationStateOfElement(formula, entry.first);
        (void)Eq36RxnParser::isPotentialMixedValenceSpecies(formula);
    } catch (const std::runtime_error &e) {
        if (std::strncmp(e.what(), "Unexpected char in formula: ", 28) != 0
            && std::strncmp(e.what(), "Unparsed tail in formula core: ", 31) != 0)
            std::abort();
    }
    return 0;
}
