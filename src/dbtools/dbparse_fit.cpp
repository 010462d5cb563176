/*
 * Turns the tabulated values of a parsed data set into polynomial coefficients, stored in the
 * records they came from, and then compares each reaction's polynomial with its own table. The
 * coefficients must be in place before the check, because the check evaluates them. Deviations
 * change no data; they pile up as text in messages for the caller to collect.
 */
#include "dbparse_fit.h"

#include "importers/dbEQ36v96_read.h"
#include "foundation/global.h"
#include "foundation/polynom.h"

#include <cmath>

namespace {
QString g6(double v) { return QString::number(v, 'g', 6); }
}

void dbparse_fit::set_eqk_polynom_eq36(dbEQ36v96_read *reader)
{
    polynom poly;
    if (one_bdot_properties *b = reader->bdot) {
        b->adh = poly.polynom_curvFit(b->DHa, b->TC);
        b->bdh = poly.polynom_curvFit(b->DHb, b->TC);
        b->bdot = poly.polynom_curvFit(b->DHbdot, b->TC);
    }
    // Five reaction lists get the same treatment; a reaction without an eqk record is left
    // untouched.
    for (const QList<one_rxn *> *list : {&reader->rxns_aqueous, &reader->rxns_redox, &reader->rxns_gases,
                                         &reader->rxns_liquids, &reader->rxns_solids}) {
        for (one_rxn *rxn : *list) {
            one_rxn_eqk *e = rxn->eqk;
            if (!e)
                continue;
            e->coeff = poly.polynom_curvFit(e->eqkLog10, e->temperature);
            e->quotient.clear();
            // The quotient list holds the exponent of each term: three coefficients give 0, 1, 2,
            // so term p is coeff[p] * t^p.
            for (qsizetype p = 0; p < e->coeff.size(); ++p)
                e->quotient.append(double(p));
            set_eqk_evaluate(rxn);
            e->type_eqn = eqkLog10_polynom;
        }
    }
}

void dbparse_fit::set_eqk_evaluate(one_rxn *rxn)
{
    const one_rxn_eqk *e = rxn ? rxn->eqk : nullptr;
    if (!e)
        return;
    const qsizetype n = e->eqkLog10.size();
    if (n < 1)
        return;
    for (qsizetype i = 0; i < n; ++i) {
        const double t = e->temperature.value(i);
        // Evaluate the fitted polynomial at the point's own temperature.
        double fit = 0.0;
        for (qsizetype p = 0; p < n && p < e->coeff.size(); ++p)
            fit += std::pow(t, double(p)) * e->coeff.at(p);
        const double logK = e->eqkLog10.at(i);
        // With log K 2 and a fit of 1.999 the deviation is 1 - 0.9995 = 0.0005, which is reported.
        // The absolute branch also keeps a log K of 0 from being a divisor.
        const double err = std::abs(logK) < small_logK ? logK - fit : 1.0 - fit / logK;
        if (!(std::abs(err) > relative_tolerance))
            continue;
        messages.append(QStringLiteral("##  polynomial fit error, rxn [ ") + rxn->name
                        + QStringLiteral(" ], n terms ") + QString::number(n));
        // Each reported point repeats the whole table; value(j) prints 0 where there are fewer
        // coefficients than points.
        for (qsizetype j = 0; j < n; ++j)
            messages.append(QStringLiteral("  ") + QString::number(j) + QStringLiteral(" eqkLog10 ")
                            + g6(e->eqkLog10.at(j)) + QStringLiteral(" coeff ") + g6(e->coeff.value(j)));
        messages.append(QStringLiteral("  err ") + g6(err) + QStringLiteral(" : [ ") + QString::number(i)
                        + QStringLiteral(". ") + g6(fit) + QStringLiteral(" / ") + g6(logK)
                        + QStringLiteral(" ]"));
    }
}
