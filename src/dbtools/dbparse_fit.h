#pragma once
// Log K and Debye-Hueckel polynomial fits of a parsed EQ3/6 data set: each tabulated
// grid becomes the coefficients of the polynomial in TC (degC) through its points,
// and each reaction's polynomial is checked at its own points.

#include "foundation/data_struct.h"

#include <QList>
#include <QString>

class dbEQ36v96_read;

class dbparse_fit
{
public:
    // Relative deviation above which a fitted point is reported.
    static constexpr double relative_tolerance = 1e-4;
    // Below this |log K| the deviation is taken absolutely (log K 0.0 is K = 1).
    static constexpr double small_logK = 1e-4;

    // Fits the B-dot table and every reaction of the reader, in place.
    void set_eqk_polynom_eq36(dbEQ36v96_read *reader);
    // Appends a report to messages for each point where the fit departs from the table.
    void set_eqk_evaluate(one_rxn *rxn);

    QList<QString> messages; // the report lines, as the message pane shows them
};
