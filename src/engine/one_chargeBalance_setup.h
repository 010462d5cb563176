#pragma once
// Charge-balance bookkeeping that the set-up page builds and hands to every run; the
// engine writes each element's charge contribution into it once per pass.

#include <QList>
#include <QString>

// One solute of an element's charge sum.
struct one_chargeBalance_solute
{
    int index = 0;         // position in the batch's active solute list
    QString solute;        // its name
    double stoich = 0.0;   // atoms of the element in it
    double charge = 0.0;
};

// The charge contribution of one element (every element but O).
struct one_chargeBalance_element
{
    QString element;
    QList<one_chargeBalance_solute> solutes;
    double chargesum = 0.0;      // at the latest check
    double chargesumprev = 0.0;  // at the check before
};

struct one_chargeBalance_setup
{
    QList<one_chargeBalance_element> elements;
};
