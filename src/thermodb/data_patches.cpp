#include "data_patches.h"

#include "dbreader.h"
#include "global.h"

one_rxn *data_patches::set_rxn_h2oRedox(sim_data *sdata)
{
    auto *rxn = new one_rxn();
    rxn->inuse = false;
    rxn->tag = 0;
    rxn->name = QStringLiteral("H2O");
    rxn->formula = QStringLiteral("H2O");
    rxn->formulaSTD = QStringLiteral("H2O");
    rxn->name_species = QStringLiteral("H2O");
    rxn->type = data_species_type::aqueous;
    rxn->listtype = data_species_type::aqueous;
    rxn->rdxrxn = true;
    rxn->rdxpair = false;
    rxn->orgcmpd = false;
    rxn->ne = 2.0;
    rxn->rdxdirection = QStringLiteral("reduction");
    rxn->satfactor = 1.0;
    rxn->rdxcratio = 1.0;

    // H2O = 0.5 O2(aq) + 2 H+
    auto *stoich = new one_comp_solutes();
    stoich->solute = {sdata->nameH2O, sdata->nameO2aq, sdata->nameHplus};
    stoich->formulaSTD = stoich->solute;
    stoich->stoich = {-1.0, 0.5, 2.0};
    stoich->count = 3;
    rxn->composition = stoich;

    auto *elemental = new one_comp_elements();
    elemental->element = {sdata->nameH, sdata->nameO};
    elemental->stoich = {2.0, 1.0};
    elemental->count = 2;
    rxn->elemental = elemental;

    {
        // The builders read only the reaction; no database is opened.
        dbreader texts;
        rxn->expression = texts.rxn_build_expression(rxn);
        rxn->expressionFormula = texts.rxn_build_expression_formula(rxn);
    }

    // ln K(25 degC) = -43.08 ln 10; reaction enthalpy in kcal/mol.
    auto *eqk = new one_rxn_eqk();
    eqk->type_eqn = eqk_eqn_type::eqkLog10_vantHoff;
    eqk->lnK25 = -99.19536580618349;
    eqk->dH = 67.395;
    rxn->eqk = eqk;
    return rxn;
}

one_rxnRedox *data_patches::set_rxn_redox_h2oRedox(one_rxn *rxn, sim_data *sdata)
{
    auto *pair = new one_rxnRedox();
    pair->inuse = true;
    pair->expression = rxn->expression;
    pair->statredox = true;
    pair->statredoxpair = false;
    pair->ne = rxn->ne;
    pair->direction = 2;
    pair->concnratio = 1.0;
    pair->elemname = sdata->nameH;
    pair->rxnname = sdata->rxnH2ORedox ? sdata->rxnH2ORedox->name : rxn->name;
    pair->solutenames = {sdata->nameHplus, sdata->nameO2aq};
    pair->element = nullptr;
    pair->redoxpair = rxn;
    return pair;
}
