#pragma once
// Reader of EQ3/6 reaction lines and species formulas, with the oxidation-state rules and the
// half-reaction analysis built on them. Plain standard C++ on UTF-8 byte strings, no Qt.
// Malformed text is reported by std::runtime_error; nothing here catches.

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class Eq36RxnParser {
public:
    // One term of a reaction side: normalised species text and its coefficient.
    struct Term {
        std::string species;
        double coef = 1.0;
    };

    // Both sides of a reaction, terms in line order.
    struct Reaction {
        std::vector<Term> left;
        std::vector<Term> right;
    };

    // Element counts, charge and charge-free text of one species.
    struct ParsedFormula {
        std::unordered_map<std::string, int> counts;
        int charge = 0;
        std::string core;
    };

    enum RedoxDirection : int { None = 0, Reduction = 1, Oxidation = 2 };

    // One element whose oxidation-state total changes across a reaction.
    struct CarrierInfo {
        std::string element;
        double delta_os_total = 0.0; // right total minus left total
        double electrons = 0.0;      // |delta_os_total|
        RedoxDirection direction = None;
    };

    // Elements whose oxidation state changes, and those that could not be resolved.
    struct CarrierTagResult {
        std::vector<std::string> changed;
        std::vector<std::string> ambiguous;
        std::vector<CarrierInfo> carriers;
        std::vector<std::string> oxidized;
        std::vector<std::string> reduced;
        std::unordered_map<std::string, RedoxDirection> directions;
        std::unordered_map<std::string, double> deltas;
        std::unordered_map<std::string, double> magnitudes;
    };

    // A reaction balanced with H2O, H+ and e-, with its redox reading and classes.
    struct HalfReactionResult {
        Reaction balanced;
        double n = 0.0;        // electrons transferred, never negative
        double nu_e = 0.0;     // e- added by the balance, positive on the left
        double nu_h2o = 0.0;   // H2O added by the balance, positive on the left
        double nu_hplus = 0.0; // H+ added by the balance, positive on the left
        RedoxDirection direction = None;
        bool is_redox = false;
        std::vector<std::string> nonHO_carriers;
        bool eh_eligible = false;
        std::string redox_class;
        std::string reaction_class;
        std::vector<std::string> warnings;
        std::string primary_element;
        RedoxDirection primary_direction = None;
        bool mixed_valence = false;
        std::vector<std::string> mixed_species;
        CarrierTagResult carrier_tags;
    };

    Eq36RxnParser();

    // Splits "left = right" (or "->") into terms; '#' starts a comment.
    Reaction parseReactionLine(const std::string &line) const;

    // Balances H, O and charge and reads the electron transfer of the reaction.
    HalfReactionResult toHalfReaction(const Reaction &reaction) const;

    // Elements whose oxidation-state total differs between the two sides.
    CarrierTagResult tagCarriers(const Reaction &reaction) const;

    static const char *directionToString(RedoxDirection direction);

    // Drops phase marks, maps "e" to "e-" and strips trailing ';' and ','.
    static std::string normSpecies(std::string text);
    static std::string trim(std::string text);
    // Replaces every occurrence of `from`; inserted text is never searched again.
    static void replaceAll(std::string &text, const std::string &from, const std::string &to);

    // Charge written at the end of a species text, and where its core ends.
    static std::pair<int, std::size_t> parseChargeSuffix(const std::string &text);
    // Element counts of a (nested) group read from `pos`; `pos` ends behind what was read.
    static std::unordered_map<std::string, int> parseGroup(const std::string &text, std::size_t &pos);
    static ParsedFormula parseFormulaWithCharge(std::string text);

    // Oxidation state an element always has; false when it has none.
    static bool fixedOS(const std::string &element, int &state);
    // Fixed state refined by oxo-anion and carbonate context; false when there is none.
    static bool contextualFixedOS(const ParsedFormula &formula, const std::string &element, int &state);
    // Average oxidation state of an element in a species; empty when it cannot be found.
    static std::optional<double> oxidationStateOfElement(const ParsedFormula &formula,
                                                         const std::string &element);
    static bool isPotentialMixedValenceSpecies(const ParsedFormula &formula);

    // Gauss-Jordan with partial pivoting; A and b are overwritten.
    static void solve3(double A[3][3], double b[3], double x[3]);

private:
    // Elements that may change oxidation state; the analysis looks at every element regardless.
    std::vector<std::string> redoxCandidates_;
};
