#pragma once
// Sorts a species into inorganic, organic or metal-organic from the text of its name or
// formula alone, by an ordered list of rules; the first rule that matches names itself in the
// reason. Plain standard C++ on UTF-8 byte strings, no Qt.

#include <string>

class Eq36OrganicClassifier {
public:
    struct Result {
        std::string category; // a copy of one of the three labels
        std::string reason;   // the fixed text of the deciding rule
    };

    // Never fails: every text, an empty one included, gets a category.
    Result classify(const std::string &name) const;

    std::string inorganicLabel = "Inorganic";
    std::string organicLabel = "Organic";
    std::string metalOrganicLabel = "MetalOrganic";
};

// Keyword signals of organic ligands and compounds, read on a lower-cased text without
// white space. Used by the classifier; declared here so they can be checked one by one.
namespace eq36_organic_signals {
bool hasInorganicCarbonLigandCNFamily(const std::string &text);
bool hasCarboxylateLigandSignal(const std::string &text);
bool hasAminoAcidLigandSignal(const std::string &text);
bool hasKnownOrganicLigandSignal(const std::string &text);
bool hasAbbrevLigandToken(const std::string &text);
bool hasOtherOrganicSignals(const std::string &text);
bool looksLikeOrganicCHFormula(const std::string &text);
bool hasNeutralOrganicNameSignal(const std::string &text);
} // namespace eq36_organic_signals
