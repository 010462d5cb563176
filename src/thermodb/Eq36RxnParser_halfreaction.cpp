// Half-reaction analysis of Eq36RxnParser: the H2O/H+/e- balance, carrier tagging and the
// redox and reaction classes.

#include "Eq36RxnParser.h"

#include <algorithm>
#include <cmath>

namespace {

// Oxidation-state total of an element over one side; false when some species leaves it unresolved.
struct OsTotal {
    // Sum of atom count × coefficient × oxidation state; 2 Fe+3 give 1 × 2 × 3 = 6. Once resolved
    // is false it is only a partial sum and must not be compared.
    double total = 0.0;
    bool resolved = true;
};

// The lookup is a parameter so that tagCarriers can pass its cached formulas and toHalfReaction a
// plain parse.
template <class FormulaOf>
OsTotal osTotal(const std::vector<Eq36RxnParser::Term> &terms, const std::string &element, FormulaOf formulaOf)
{
    OsTotal sum;
    for (const auto &term : terms) {
        // Works for both kinds of lookup: a reference into the cache stays valid, and a formula
        // returned by value lives until the end of this loop pass.
        const Eq36RxnParser::ParsedFormula &f = formulaOf(term.species);
        const auto it = f.counts.find(element);
        // Species without the element are passed over before their oxidation state is asked for,
        // so they cannot mark the side unresolved.
        if (it == f.counts.end() || it->second == 0)
            continue;
        const std::optional<double> os = Eq36RxnParser::oxidationStateOfElement(f, element);
        if (!os) {
            sum.resolved = false;
            continue;
        }
        sum.total += it->second * term.coef * *os;
    }
    return sum;
}

// Coefficient-weighted atoms and charge of one reaction side, the input of the balance in
// toHalfReaction.
struct SideTotals {
    std::unordered_map<std::string, double> elements;
    double charge = 0.0;
};

SideTotals sideTotals(const std::vector<Eq36RxnParser::Term> &terms)
{
    SideTotals totals;
    for (const auto &term : terms) {
        const Eq36RxnParser::ParsedFormula f = Eq36RxnParser::parseFormulaWithCharge(term.species);
        // operator[] starts a new symbol at zero, so an element shared by several species
        // accumulates.
        for (const auto &[symbol, count] : f.counts)
            totals.elements[symbol] += term.coef * count;
        totals.charge += term.coef * f.charge;
    }
    return totals;
}

// An element absent from a side counts as zero atoms, which lets the caller subtract sides without
// checking.
double elementTotal(const SideTotals &totals, const char *element)
{
    const auto it = totals.elements.find(element);
    return it == totals.elements.end() ? 0.0 : it->second;
}

void sortUnique(std::vector<std::string> &list)
{
    // std::unique drops only neighbouring duplicates, so the sort has to come first.
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
}

bool hasSpeciesNamed(const std::vector<Eq36RxnParser::Term> &terms, const std::string &name)
{
    return std::any_of(terms.begin(), terms.end(), [&](const auto &t) { return t.species == name; });
}

bool hasGasLikeSpecies(const std::vector<Eq36RxnParser::Term> &terms)
{
    static const std::vector<std::string> gases = {"O2", "H2", "CO2", "CH4", "N2", "NH3", "H2S", "SO2"};
    for (const auto &gas : gases)
        if (hasSpeciesNamed(terms, gas))
            return true;
    return false;
}

// Counts terms, not distinct species: a species written twice counts twice. Water, protons and
// electrons are left out because they do not tell an association from a dissociation.
std::size_t countNonTrivialTerms(const std::vector<Eq36RxnParser::Term> &terms)
{
    std::size_t n = 0;
    for (const auto &t : terms) {
        const bool tiny = std::fabs(t.coef) < 1e-14; // false for NaN, which counts
        if (!tiny && t.species != "H2O" && t.species != "H+" && t.species != "e-")
            ++n;
    }
    return n;
}

// Amounts of H2O, H+ and e- below the first limit are taken as round-off; the second, wider one
// applies to differences of oxidation-state totals.
constexpr double kAmountEps = 1e-12;
constexpr double kDeltaEps = 1e-10;

} // namespace

const char *Eq36RxnParser::directionToString(RedoxDirection direction)
{
    switch (direction) {
    case Reduction:
        return "reduction";
    case Oxidation:
        return "oxidation";
    default:
        return "none";
    }
}

Eq36RxnParser::CarrierTagResult Eq36RxnParser::tagCarriers(const Reaction &reaction) const
{
    // Each distinct species is read once per call.
    std::unordered_map<std::string, ParsedFormula> cache;
    // The returned reference outlives later insertions, since a rehash of unordered_map does not
    // move its elements.
    auto formulaOf = [&cache](const std::string &species) -> const ParsedFormula & {
        auto it = cache.find(species);
        if (it == cache.end())
            it = cache.emplace(species, parseFormulaWithCharge(species)).first;
        return it->second;
    };

    // Both sides are collected, so an element found on one side only is examined too.
    std::vector<std::string> elements;
    for (const auto *side : {&reaction.left, &reaction.right})
        for (const auto &term : *side)
            for (const auto &entry : formulaOf(term.species).counts)
                elements.push_back(entry.first);
    sortUnique(elements);

    CarrierTagResult tags;
    for (const std::string &e : elements) {
        const OsTotal l = osTotal(reaction.left, e, formulaOf);
        const OsTotal r = osTotal(reaction.right, e, formulaOf);
        // One unresolved species on either side is enough: the element is listed as ambiguous and
        // gets no delta or direction.
        if (!l.resolved || !r.resolved) {
            tags.ambiguous.push_back(e);
            continue;
        }
        const double delta = r.total - l.total;
        // The negated test also passes over a NaN delta, which a plain "<=" would let through.
        if (!(std::fabs(delta) > kDeltaEps))
            continue;
        // A rising total means electrons lost. For Fe+3 = Fe+2 the totals are 3 and 2, so delta is
        // -1 and iron is reduced. Delta scales with the coefficients: doubling the reaction gives
        // -2.
        const RedoxDirection dir = delta > 0 ? Oxidation : Reduction;
        tags.changed.push_back(e);
        tags.directions[e] = dir;
        tags.deltas[e] = delta;
        tags.magnitudes[e] = std::fabs(delta);
        tags.carriers.push_back({e, delta, std::fabs(delta), dir});
        (delta > 0 ? tags.oxidized : tags.reduced).push_back(e);
    }
    sortUnique(tags.changed);
    sortUnique(tags.ambiguous);
    sortUnique(tags.oxidized);
    sortUnique(tags.reduced);
    std::sort(tags.carriers.begin(), tags.carriers.end(),
              [](const CarrierInfo &a, const CarrierInfo &b) { return a.element < b.element; });
    return tags;
}

// Balances a copy of the reaction, then tags carriers on that copy; the mixed-valence check, the
// electron count without net e- and the non-redox classes use the reaction as given. Elements
// other than H and O are not balanced here.
Eq36RxnParser::HalfReactionResult Eq36RxnParser::toHalfReaction(const Reaction &reaction) const
{
    HalfReactionResult res;

    // Mismatch of hydrogen, oxygen and charge between the sides.
    const SideTotals tl = sideTotals(reaction.left);
    const SideTotals tr = sideTotals(reaction.right);
    const double dH = elementTotal(tr, "H") - elementTotal(tl, "H");
    const double dO = elementTotal(tr, "O") - elementTotal(tl, "O");
    const double dz = tr.charge - tl.charge;

    // Amounts of H2O, H+ and e- on the left that cover it.
    double A[3][3] = {{2, 1, 0}, {1, 0, 0}, {0, 1, -1}};
    // The rows are H: 2w + h = dH, O: w = dO, charge: h - e = dz. For MnO4- = Mn+2, dH = 0, dO =
    // -4 and dz = 3, so w = -4, h = 8 and e = 5: protons and electrons go left, water right.
    double b[3] = {dH, dO, dz};
    double x[3] = {0, 0, 0};
    solve3(A, b, x);
    const double w = x[0], h = x[1], e = x[2];

    res.balanced = reaction;
    const std::pair<const char *, double> added[] = {{"H2O", w}, {"H+", h}, {"e-", e}};
    // A negative amount moves to the right with its sign turned, so added coefficients are
    // positive. Terms are appended, not merged with an H2O or H+ already there.
    for (const auto &[species, amount] : added) {
        if (amount > kAmountEps)
            res.balanced.left.push_back({species, amount});
        else if (amount < -kAmountEps)
            res.balanced.right.push_back({species, -amount});
    }

    // The signs are kept: positive stands on the left, negative on the right. Only n is a
    // magnitude.
    res.nu_h2o = w;
    res.nu_hplus = h;
    res.nu_e = e;
    res.n = std::fabs(e);
    if (!(std::fabs(e) > kAmountEps))
        res.direction = None;
    else
        res.direction = e > 0 ? Reduction : Oxidation;

    // Tagging needs the balanced form. In the permanganate case the oxygen total would otherwise
    // go from -8 to 0 and look oxidized; with 4 H2O on the right it stays at -8.
    res.carrier_tags = tagCarriers(res.balanced);
    const CarrierTagResult &tags = res.carrier_tags;
    res.is_redox = !tags.changed.empty() || std::fabs(res.nu_e) > kAmountEps;

    for (const auto *side : {&reaction.left, &reaction.right}) {
        for (const auto &term : *side) {
            if (isPotentialMixedValenceSpecies(parseFormulaWithCharge(term.species))) {
                res.mixed_valence = true;
                res.mixed_species.push_back(term.species);
            }
        }
    }
    sortUnique(res.mixed_species);

    // H and O are set apart because the primary element is named only when exactly one other
    // element changes.
    std::vector<std::string> nonHO;
    for (const auto &el : tags.changed)
        if (el != "H" && el != "O")
            nonHO.push_back(el);
    auto directionOf = [&tags](const std::string &el) {
        const auto it = tags.directions.find(el);
        return it == tags.directions.end() ? None : it->second;
    };

    // Electrons passed between elements of the reaction, or written into it as e- terms.
    if (!(std::fabs(res.nu_e) > kAmountEps) && !tags.changed.empty()) {
        auto fresh = [](const std::string &species) { return parseFormulaWithCharge(species); };
        // Gains and losses are summed separately, both as positive numbers, from the reaction
        // before H2O, H+ or e- were added.
        double up = 0.0, down = 0.0;
        for (const auto &el : tags.changed) {
            const OsTotal l = osTotal(reaction.left, el, fresh);
            const OsTotal r = osTotal(reaction.right, el, fresh);
            const double d = r.total - l.total;
            if (std::fabs(d) > kDeltaEps && l.resolved && r.resolved) {
                if (d > 0)
                    up += d;
                else
                    down -= d;
            }
        }
        // Both directions occur, so electrons pass inside the reaction. Fe+3 + Cu+ = Fe+2 + Cu+2
        // gives up = 1 and down = 1, hence n = 1; with two elements besides H and O there is no
        // single direction.
        if (up > kDeltaEps && down > kDeltaEps) {
            res.n = std::min(up, down);
            res.nu_e = 0.0;
            res.is_redox = true;
            if (nonHO.size() == 1) {
                res.primary_element = nonHO.front();
                res.direction = res.primary_direction = directionOf(nonHO.front());
            } else {
                res.direction = None;
                res.primary_element.clear();
                res.primary_direction = None;
            }
        } else if (up > kDeltaEps || down > kDeltaEps) {
            // Only one direction occurs, as in Fe+3 + e- = Fe+2: the balance adds no electrons,
            // yet iron falls by 1, so n becomes 1 while nu_e stays 0.
            res.nu_e = 0.0;
            res.n = down > kDeltaEps ? down : up;
            res.direction = down > kDeltaEps ? Reduction : Oxidation;
            res.is_redox = true;
            if (nonHO.size() == 1) {
                res.primary_element = nonHO.front();
                res.direction = res.primary_direction = directionOf(nonHO.front());
            }
        }
    }

    // Names the element when the balance itself supplied the electrons. The direction found from
    // their sign is then kept; it is replaced only when nu_e is negligible.
    if (res.is_redox && res.primary_element.empty() && nonHO.size() == 1) {
        res.primary_element = nonHO.front();
        res.primary_direction = directionOf(nonHO.front());
        if (!(std::fabs(res.nu_e) > kAmountEps))
            res.direction = res.primary_direction;
    }

    for (const auto &carrier : tags.carriers)
        if (carrier.element != "H" && carrier.element != "O")
            res.nonHO_carriers.push_back(carrier.element);
    sortUnique(res.nonHO_carriers);

    if (res.mixed_valence)
        res.warnings.push_back("mixed_valence_possible: oxidation states are average formula-based values");
    if (!tags.ambiguous.empty())
        res.warnings.push_back("ambiguous_oxidation_state: one or more candidate elements could not be resolved");

    const std::size_t k = res.nonHO_carriers.size();
    // The class chain below tests the same conditions in order of precedence: mixed valence hides
    // ambiguity, and both hide the carrier count.
    res.eh_eligible = res.is_redox && !res.mixed_valence && tags.ambiguous.empty() && k == 1;
    if (!res.is_redox)
        res.redox_class = "non_redox";
    else if (res.mixed_valence)
        res.redox_class = "mixed_valence_review";
    else if (!tags.ambiguous.empty())
        res.redox_class = "ambiguous_review";
    else if (k == 0)
        res.redox_class = "redox_HO_only";
    else if (k == 1)
        res.redox_class = "single_nonHO_redox_pair";
    else
        res.redox_class = "multi_nonHO_redox";

    if (res.is_redox) {
        if (res.mixed_valence)
            res.reaction_class = "redox_mixed_valence_review";
        else if (!tags.ambiguous.empty())
            res.reaction_class = "redox_ambiguous_review";
        else if (res.eh_eligible)
            res.reaction_class = "redox_eh_candidate";
        else if (k >= 2)
            res.reaction_class = "redox_multi_carrier";
        else
            res.reaction_class = "redox_not_eh_pair";
    } else {
        // The order of these tests decides. CO2 + H2O = H2CO3 has one counted term on each side,
        // so it becomes hydrolysis before the gas test is reached; with H+ present it would be
        // acid-base.
        const std::size_t nl = countNonTrivialTerms(reaction.left);
        const std::size_t nr = countNonTrivialTerms(reaction.right);
        const bool singleVsSeveral = (nl == 1 && nr >= 2) || (nr == 1 && nl >= 2);
        if (hasSpeciesNamed(reaction.left, "H+") || hasSpeciesNamed(reaction.right, "H+"))
            res.reaction_class = "non_redox_acid_base";
        else if (singleVsSeveral)
            res.reaction_class = "non_redox_complexation_or_dissociation";
        else if (hasSpeciesNamed(reaction.left, "H2O") || hasSpeciesNamed(reaction.right, "H2O"))
            res.reaction_class = "non_redox_hydrolysis";
        else if (hasGasLikeSpecies(reaction.left) || hasGasLikeSpecies(reaction.right))
            res.reaction_class = "non_redox_gas_exchange";
        else
            res.reaction_class = "non_redox_association_dissociation";
    }
    return res;
}
