#pragma once
// Record builders shared by the test fixtures that make their data sets in code.

#include "foundation/data_struct.h"
#include "foundation/sim_data.h"

#include <QList>
#include <QPair>
#include <QString>

namespace fixture_records {

using Stoich = QList<QPair<QString, double>>;

// The species and element names an engine run looks up in its data set.
inline void essential_names(sim_data *sd)
{
    sd->nameH = "H";
    sd->nameO = "O";
    sd->nameC = "C";
    sd->nameHplus = "H+";
    sd->nameOHminus = "OH-";
    sd->nameH2O = "H2O";
    sd->nameClminus = "Cl-";
    sd->nameO2aq = "O2(aq)";
}

// A new composition of these elements and counts, for the species that will own it.
inline one_comp_elements *elements_of(const Stoich &elements)
{
    auto *c = new one_comp_elements();
    for (const auto &[el, n] : elements) {
        c->element.append(el);
        c->stoich.append(n);
    }
    return c;
}

// A new reaction stoichiometry of these solutes and coefficients, for the reaction that will own it.
inline one_comp_solutes *solutes_of(const Stoich &stoich)
{
    auto *c = new one_comp_solutes();
    for (const auto &[sp, nu] : stoich) {
        c->solute.append(sp);
        c->stoich.append(nu);
    }
    return c;
}

} // namespace fixture_records
