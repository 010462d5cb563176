#pragma once
// The check a water passes before a speciation run: unknowns against equations, the
// temperature, the composition values, and the alkalinity and charge-balance conditions
// with their swaps. Rules on the batch's records, without widgets: the set-up page hands
// in the charge-balance solute it shows and paints what the check found; a new rule goes
// here, with its row in the check's test.
//
// Element names are compared exactly; solutes and solid reactions through the batch's
// look-ups, which ignore case.

#include <QList>
#include <QString>

class sbatch;
struct one_water;

namespace run_check {

// What a finding is about.
enum finding_kind : int {
    too_cold,                   // the water's temperature is below 1 degree C
    incomplete_system,          // solutes in use and gases differ from reactions and conditions
    o2aq_condition_only,        // the water's O2(aq) condition without the solute (report)
    o2aq_solute_only,           // the O2(aq) solute without the water's condition (report)
    composition_not_positive,   // a composition entry's molality is 0 or less
    o2aq_not_positive,          // the O2(aq) condition's molality is 0 or less
    alkalinity_not_positive,    // an alkalinity value is 0 or less
    alkalinity_H_swapped,       // alkalinity on H while H is swapped to a solid
    alkalinity_H_balanced,      // alkalinity on H while H balances the charge
    alkalinity_C_absent,        // alkalinity on C without a C entry
    alkalinity_C_swapped,       // alkalinity on C while C is swapped to a solid
    alkalinity_C_balanced,      // alkalinity on C while C balances the charge
    alkalinity_element_unknown, // alkalinity on an element other than H and C
    balance_solute_not_chosen,  // the charge-balance solute is no solute of the batch
    balance_element_absent,     // the charge-balance element has no composition entry
    balance_element_swapped,    // the charge-balance element is swapped to a solid
};

// One problem: what it is, whether it keeps the run from the engine, its lines for the
// message pane.
struct finding
{
    finding_kind kind;
    bool blocking = true;
    QList<QString> lines;
};

// How the check ended.
enum verdict : int {
    passed,   // nothing found
    reported, // only reports that let the run go on
    blocked,  // at least one finding keeps the run from the engine
};

struct outcome
{
    QList<finding> findings; // in the check's order
    QList<QString> unused;   // reactions and solutes not in use, for the diagnostic output

    verdict decision() const;
    // Every finding's lines, in order.
    QList<QString> lines() const;
    // The first finding in a line or two, for beside the run status; empty when passed.
    QString first_reason() const;
};

// Checks water of the batch, with chargeBalanceSolute the solute chosen to balance the
// charge. Writes the items not in use to the diagnostic output; changes nothing.
outcome check_water(sbatch *batch, const one_water *water, const QString &chargeBalanceSolute);

} // namespace run_check
