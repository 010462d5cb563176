// Clean-up passes after reading: standard formulas and the O2(g) rewrite.
#include "dbEQ36v96_read.h"

#include "FormulaSanitizer.h"

#include <QDebug>

#include <cmath>
#include <string>

namespace {

// One bad formula does not stop the pass: its record is marked "UNDEFINED", the reason is logged,
// and the loop goes on.
template <class T>
void sanitizeList(const FormulaSanitizer &fs, const QList<T *> &list, const char *tag)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        T *r = list.at(i);
        std::string out;
        std::string error;
        if (fs.trySanitizeStrict(r->formula.toStdString(), out, &error)) {
            r->formulaSTD = QString::fromStdString(out);
        } else {
            r->formulaSTD = QStringLiteral("UNDEFINED");
            qDebug() << tag << i << r->formula << " :" << "cleanup failed :"
                     << QString::fromStdString(error);
        }
    }
}

// Grid points are paired by temperature; this close counts as the same point.
constexpr double sameTemperature = 1e-9;

} // namespace

// Works in two stages. The records first get a formulaSTD made from their own formula; the species
// lists inside the reactions then copy theirs from the solute catalogue, so the second stage needs
// the results of the first.
void dbEQ36v96_read::patch_formulaFix()
{
    {
        const FormulaSanitizer fs;
        sanitizeList(fs, solutes, " # solute ");
        sanitizeList(fs, gases, " # gas ");
        sanitizeList(fs, solids, " # solid ");
        sanitizeList(fs, rxns_aqueous, " # rxn aqueous ");
        sanitizeList(fs, rxns_redox, " # rxn aqueous ");
        sanitizeList(fs, rxns_gases, " # rxn gas ");
        sanitizeList(fs, rxns_solids, " # rxn solid ");
    }
    qDebug() << " > finished filtering chemical formulas";

    const struct { QList<one_rxn *> *list; const char *message; bool gasList; } stage2[] = {
        {&rxns_aqueous, " #### aq. rxns formulaSTD: could not identify solute ", false},
        {&rxns_redox, " #### aq. aux rxns formulaSTD: could not identify solute ", false},
        {&rxns_gases, " #### gas rxns formulaSTD: could not identify solute ", true},
        {&rxns_solids, " #### solid rxns formulaSTD: could not identify solute ", false}};
    for (const auto &s : stage2) {
        for (one_rxn *rxn : *s.list) {
            one_comp_solutes *c = rxn->composition;
            if (!c)
                continue;
            for (qsizetype j = 0; j < c->solute.size() && j < c->formulaSTD.size(); ++j) {
                // The first species of a gas reaction is the gas itself, which is no catalogue
                // solute, so it takes the formula of its reaction. Solids need no such case
                // because their own entry was removed on reading.
                if (s.gasList && j == 0) {
                    c->formulaSTD[0] = rxn->formulaSTD;
                    continue;
                }
                // An unknown solute keeps what readStoichiometry put there, its plain name.
                const int idx = find_idx_solute(c->solute.at(j));
                if (idx >= 0)
                    c->formulaSTD[j] = solutes.at(idx)->formulaSTD;
                else
                    qDebug() << s.message << c->solute.at(j);
            }
        }
    }
    qDebug() << " > finished resetting reaction stoichiometry solute formulas";
}

// Replaces O2(g) by O2(aq) in the reactions and corrects their log K with the auxiliary reaction
// that links the two. That reaction is taken from rxns_redox, so the sections must have been read;
// if it was dropped for lack of log K, the others keep O2(g).
void dbEQ36v96_read::patch_replace_O2g()
{
    const QString o2g = QStringLiteral("O2(g)");
    const QString o2aq = QStringLiteral("O2(aq)");

    const one_rxn *ref = nullptr;
    for (const one_rxn *r : rxns_redox) {
        if (r->name == o2aq) {
            ref = r;
            break;
        }
    }

    auto rewrite = [&](one_rxn *rxn) {
        one_comp_solutes *c = rxn->composition;
        if (!c)
            return;
        const qsizetype j = c->solute.indexOf(o2g);
        if (j < 0)
            return;
        if (!ref || !ref->eqk) {
            qDebug() << "## no auxiliary basis reaction O2(aq): reaction [ " << rxn->name
                     << " ] keeps O2(g)";
            return;
        }
        // The coefficient is saved for the log K correction; the species is renamed even when the
        // reaction has no grid to correct.
        const double nu = c->stoich.value(j);
        c->solute[j] = o2aq;
        if (j < c->formulaSTD.size())
            c->formulaSTD[j] = o2aq;
        one_rxn_eqk *eqk = rxn->eqk;
        if (!eqk)
            return;
        const one_rxn_eqk *r = ref->eqk;
        QList<double> logK;
        QList<double> temps;
        for (qsizetype i = 0; i < eqk->eqkLog10.size(); ++i) {
            // A missing temperature becomes NaN, which fails the closeness test against all
            // reference points, so the search runs off the end and the point is dropped.
            const double t = eqk->temperature.value(i, std::nan(""));
            qsizetype k = 0;
            while (k < r->temperature.size() && !(std::abs(r->temperature.at(k) - t) <= sameTemperature))
                ++k;
            if (k >= r->temperature.size() || k >= r->eqkLog10.size()) {
                // A point without its O2(aq) value cannot be corrected, so it is dropped.
                qDebug() << "## O2(g) rewrite of [ " << rxn->name << " ]: no O2(aq) log K at"
                         << t << "C, point dropped";
                continue;
            }
            // Trading nu O2(g) for nu O2(aq) divides K by the O2(aq) constant to the power nu.
            // With log K 10, nu 0.5 and a reference value of 2, the result is 10 - 0.5 * 2 = 9.
            logK.append(eqk->eqkLog10.at(i) - nu * r->eqkLog10.at(k));
            temps.append(t);
        }
        // Dropped points shorten the grid, so all parallel lists are rebuilt: 8 points less 1 give
        // count 7 and order_idx 0 to 6. Otherwise the temperatures still fit and only log K
        // changes.
        if (logK.size() != eqk->eqkLog10.size()) {
            eqk->eqkLog10 = logK;
            eqk->temperature = temps;
            eqk->count = int(logK.size());
            eqk->order_idx.clear();
            eqk->coeff.clear();
            eqk->quotient.clear();
            for (int k = 0; k < eqk->count; ++k) {
                eqk->order_idx.append(k);
                eqk->coeff.append(0.0);
                eqk->quotient.append(1.0);
            }
        } else {
            eqk->eqkLog10 = logK;
        }
    };

    for (one_rxn *rxn : rxns_aqueous)
        rewrite(rxn);
    // The reference must stay as read: rewriting it would put O2(aq) on both sides and subtract
    // its log K from itself, spoiling the corrections that follow.
    for (one_rxn *rxn : rxns_redox)
        if (rxn != ref)
            rewrite(rxn);
    for (one_rxn *rxn : rxns_solids)
        rewrite(rxn);
    for (one_rxn *rxn : rxns_liquids)
        rewrite(rxn);
    // The reaction of the gas O2(g) itself must go on naming that gas.
    for (one_rxn *rxn : rxns_gases)
        if (rxn->name != o2g)
            rewrite(rxn);
}
