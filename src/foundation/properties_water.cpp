/*
 * Derives bulk figures for a water from the species molalities of its speciation result.
 * Alkalinity takes two steps: setup_alkalinityEqn stores solute names and weights in the water,
 * and total_carbAlkalinity later matches those names against a result; without stored names the
 * sum is 0. Dissolved solids need no set-up, as the molecular weights come from the batch passed
 * in the call.
 */
#include "properties_water.h"

#include "sbatch.h"
#include "sim_data.h"
#include "water_struct.h"

#include <QDebug>
#include <QStringList>

void properties_water::setup_properties(sbatch *b, dbreader *l)
{
    batch = b;
    loader = l;
    sdata = b ? b->sdata : nullptr;
}

bool properties_water::setup_alkalinityEqn(sbatch *b, one_water &water)
{
    if (b->find_idxBatch_element("C") < 0)
        return true;

    water.alkSolutes.clear();
    water.alkCoeffs.clear();

    // Each component with its weight (eq/mol) and the spellings tried in order.
    struct Component
    {
        QStringList texts;
        double weight;
    };
    const Component components[] = {
        {{"HCO3-"}, 1.0},
        {{"CO3--", "CO32-"}, 2.0},
        {{"OH-"}, 1.0},
        {{"H+"}, -1.0},
    };

    QStringList messages;
    for (const Component &c : components) {
        int idx = -9;
        for (const QString &text : c.texts) {
            idx = b->find_idxBatch_solute(text);
            if (idx >= 0)
                break;
        }
        if (idx >= 0) {
            // Stores the data set's own spelling, not the one searched for: the lookup ignores
            // case, but total_carbAlkalinity compares names exactly.
            water.alkSolutes.append(b->sdata->solutes[idx]->name);
            water.alkCoeffs.append(c.weight);
        } else {
            messages.append("alkalinity expression component [ " + c.texts.last() + " ] not found in database");
        }
    }

    if (messages.isEmpty())
        return false;
    qDebug() << "##  error constructing alkalinity equation";
    for (const QString &m : messages)
        qDebug() << "    " << m;
    return true;
}

double properties_water::total_carbAlkalinity(one_water *water, one_water_result *result)
{
    if (water->alkSolutes.isEmpty() || !result)
        return 0.0;

    double alk = 0.0;
    // With HCO3- at 0.002, CO3-- at 0.0001, OH- at 0.000001 and H+ at 0.00000001 the sum is 0.002
    // + 0.0002 + 0.000001 - 0.00000001 = 0.00220099. A solute missing from the result is logged
    // and adds nothing.
    for (qsizetype k = 0; k < water->alkSolutes.size(); ++k) {
        const QString &name = water->alkSolutes[k];
        const one_waterResult_solute *found = nullptr;
        for (const one_waterResult_solute *s : result->soln_aq) {
            if (s->solute == name) {
                found = s;
                break;
            }
        }
        if (found)
            alk += water->alkCoeffs.value(k) * found->cmolal;
        else
            qDebug() << "PW: alkalinity equation, did not find " << name << ".";
    }
    return alk;
}

double properties_water::total_dissolvedSolid(sbatch *b, one_water_result *result)
{
    if (!result)
        return 0.0;
    const sim_data *sd = b->sdata;

    // Species masses, not element masses: the oxygen of sulfate, carbonate, silica
    // and the other oxyanions is dissolved mass too.
    double grams = 0.0;
    for (const one_waterResult_solute *s : result->soln_aq) {
        // Water is the solvent that molality refers to; counted here, its roughly 1000 g per kg
        // would swamp the solutes.
        if (s->solute == sd->nameH2O || s->solute == sd->nameO)
            continue;
        const int idx = b->find_idxBatch_solute(s->solute);
        if (idx < 0) {
            qDebug() << "PW: tds calculation, solute" << s->solute << "not found";
            continue;
        }
        grams += s->cmolal * sd->solutes[idx]->molwt;
    }
    // Molality times g/mol gives grams: 0.01 of a species weighing 96 adds 0.96 g, returned as
    // 0.00096 kg.
    return grams / 1000.0;
}

double properties_water::conductivity(one_water_result *)
{
    return 0.0;
}

double properties_water::dielectricConst(one_water_result *)
{
    return 0.0;
}
