#pragma once
// Strict formula normaliser of the EQ3/6 importer: turns a formula as a data file
// writes it into the standard formula (formulaSTD). Element symbols are checked against
// the periodic table, a parenthesised charge becomes a run of signs, characters without
// chemistry are dropped and a phase marker moves to the end. Plain byte strings, no Qt.

#include <string>
#include <unordered_set>
#include <vector>

class FormulaSanitizer
{
public:
    FormulaSanitizer();
    ~FormulaSanitizer();

    // Normalises formula into result and returns true; on failure clears result, stores
    // the reason in *error when given and returns false. Never throws.
    bool trySanitizeStrict(const std::string &formula, std::string &result,
                           std::string *error = nullptr) const;

    // Largest charge a parenthesised group may expand to; larger counts fail.
    static constexpr int max_charge = 64;

private:
    std::string sanitizeStrictImpl(const std::string &formula, int depth) const;
    std::string stripAndCapturePhase(const std::string &text, std::string &phase) const;
    bool matchAllowedPhase(const std::string &text, size_t pos, std::string &phase,
                           size_t &length) const;
    static bool parseParenCharge(const std::string &content, int &count, char &sign);
    bool isChemicalParenContent(const std::string &content, int depth) const;
    // Length (1 or 2) of the element symbol at pos, 0 when none starts there.
    size_t symbolAt(const std::string &text, size_t pos) const;

    std::vector<std::string> phases;            // "(s)", "(aq)", "(l)", "(c)", "(g)"
    std::unordered_set<std::string> symbols;    // the 118 element symbols
};
