// Rate patches applied once the cells exist: every grain set's empirical-rate factor
// starts at 1, and an illite reaction with EQN_SETTING takes the empirical rate law of
// the first smectite reaction, scaled by the two solids' aluminium.
#include "tovubk.h"

void tovubk::setup_patch_rates_common()
{
    if (NX < 1 || NY < 1 || NZ < 1 || NSOLID < 1)
        return;
    for (std::size_t p = 1; p < cell_list.size(); ++p)
        for (int m = 1; m <= NSOLID; ++m) {
            pt_solids_property &solid = cell_list[p].cell->solid[m];
            for (int g = 1; g <= solid.nset; ++g)
                solid.set[g].empr_factor = 1.0;
        }
}

void tovubk::setup_patch_rates_std()
{
    setup_patch_rates_common();
    auto code_of = [this](const pt_rxn &rxn) {
        return rxn.solid >= 1 && rxn.solid <= NSOLID ? solids[rxn.solid].stype_code : -1;
    };
    int smectite = 0;
    for (int l = 1; l <= NRXN_KIN && smectite == 0; ++l)
        if (code_of(rxn_kin[l]) == 8)
            smectite = l;
    if (smectite == 0)
        return;
    const pt_rxn &source = rxn_kin[smectite];
    for (int l = 1; l <= NRXN_KIN; ++l) {
        pt_rxn &illite = rxn_kin[l];
        if (!illite.empr_setting || code_of(illite) != 9)
            continue;
        // The ratio of the two solids' aluminium: smectite over the illite's own solid.
        const double al_smectite = idch_al > 0 ? solids[source.solid].comp[idch_al].coef : 0.0;
        const double al_illite = idch_al > 0 ? solids[illite.solid].comp[idch_al].coef : 0.0;
        if (al_smectite == 0.0 || al_illite == 0.0) {
            say("\t >  ILLITE RATE PATCH [ %d %s ] skipped: no aluminium to scale by.\n", l, illite.name.c_str());
            continue;
        }
        illite.empr_use = source.empr_use;
        illite.empr_arrhenius = source.empr_arrhenius;
        illite.empr_polynomial = source.empr_polynomial;
        illite.empr_setting = source.empr_setting;
        illite.empr_ratepe = source.empr_ratepe;
        illite.empr_rateea = source.empr_rateea;
        illite.empr_npc = source.empr_npc;
        illite.empr_pc = source.empr_pc;
        illite.empr_rateadj = -al_smectite / al_illite;
    }
}

void tovubk::setup_patch_rates_ext() { setup_patch_rates_std(); }
