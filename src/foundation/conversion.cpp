/*
 * Converts whole sets of dissolved species between concentration bases, with solution density and
 * the summed solute mass linking solvent mass, solution mass and volume. A set is gathered into a
 * cvt_concn whose lists run in parallel, then passed to one of the conversions, which answers in
 * the same order. The water-result path does this in one call; the composition path only prepares
 * the set, and its caller supplies the concentrations before converting.
 */
#include "conversion.h"

#include "sbatch.h"
#include "sim_data.h"
#include "water_struct.h"

#include <QDebug>

namespace {

// Sum of c_j * MW_j over the record: the dissolved mass per unit of the list's basis.
double dissolvedMass(const QList<double> &concn, const QList<double> &molwt)
{
    // An empty list gives 0. molwt needs an entry for each concentration, because only the length
    // of concn bounds the loop.
    double sum = 0.0;
    for (qsizetype j = 0; j < concn.size(); ++j)
        sum += concn[j] * molwt[j];
    return sum;
}

} // namespace

QList<double> conversion::cvt_molal_to_Molar(cvt_concn *data)
{
    const double S = dissolvedMass(data->molal, data->molwt);
    // With 1 kg of water the solution weighs S + 1000 g and fills (S + 1000) / (1000 * density)
    // litres. For 1 molal of a solute of 58.44 g/mol at density 1.04, the scale is 1040 / 1058.44,
    // so about 0.983 Molar.
    const double scale = 1000.0 * data->density / (S + 1000.0);
    QList<double> out;
    out.reserve(data->molal.size());
    for (double m : data->molal)
        out.append(scale * m);
    return out;
}

QList<double> conversion::cvt_molal_to_ppm(cvt_concn *data)
{
    const double S = dissolvedMass(data->molal, data->molwt);
    QList<double> out;
    out.reserve(data->molal.size());
    // The solute's share of the solution mass, times a million: 58.44 g in 1058.44 g gives about
    // 55213 ppm.
    for (qsizetype i = 0; i < data->molal.size(); ++i)
        out.append(data->molal[i] * data->molwt[i] * 1e6 / (S + 1000.0));
    return out;
}

QList<double> conversion::cvt_Molar_to_molal(cvt_concn *data)
{
    const double S = dissolvedMass(data->Molar, data->molwt);
    // One litre weighs 1000 * density g, and taking off the solutes leaves its grams of water. S
    // must stay below the litre's mass, or the scale turns infinite or negative.
    const double scale = 1000.0 / (1000.0 * data->density - S);
    QList<double> out;
    out.reserve(data->Molar.size());
    for (double M : data->Molar)
        out.append(scale * M);
    return out;
}

QList<double> conversion::cvt_Molar_to_ppm(cvt_concn *data)
{
    QList<double> out;
    out.reserve(data->Molar.size());
    // Density alone gives the mass of a litre, so each species converts without the sum over the
    // others.
    for (qsizetype i = 0; i < data->Molar.size(); ++i)
        out.append(data->Molar[i] * data->molwt[i] * 1000.0 / data->density);
    return out;
}

QList<double> conversion::cvt_ppm_to_Molar(cvt_concn *data)
{
    QList<double> out;
    out.reserve(data->ppm.size());
    for (qsizetype i = 0; i < data->ppm.size(); ++i)
        out.append(data->density / 1000.0 * data->ppm[i] / data->molwt[i]);
    return out;
}

QList<double> conversion::cvt_ppm_to_molal(cvt_concn *data)
{
    // ppm values are already masses, so their plain sum gives the dissolved mass without molecular
    // weights. It must stay below 1e6 for water to remain.
    double P = 0.0;
    for (double p : data->ppm)
        P += p;
    // Mass fraction of water in the solution.
    const double waterFraction = 1.0 - 1e-6 * P;
    QList<double> out;
    out.reserve(data->ppm.size());
    for (qsizetype i = 0; i < data->ppm.size(); ++i)
        out.append(data->ppm[i] / (waterFraction * 1000.0 * data->molwt[i]));
    return out;
}

cvt_concn *conversion::cvt_prep_elementsComp(one_water *water, QList<QString> elements, sbatch *batch)
{
    auto *data = new cvt_concn;
    data->density = water->densitymass;

    for (const QString &name : elements) {
        // Stays -1 when nothing matches; with duplicate entries the first one wins.
        qsizetype idx = -1;
        for (qsizetype k = 0; k < water->composition.size(); ++k) {
            if (water->composition[k]->element == name) {
                idx = k;
                break;
            }
        }
        // A skipped element adds nothing to the parallel lists, so positions in names can differ
        // from those in elements. Use idxcomp to get back to the composition entry.
        if (idx < 0) {
            data->messages.append("FC: #### composition element " + name + "not found");
            continue;
        }

        const one_elementComp *comp = water->composition[idx];
        if (comp->solute != comp->element) {
            // The element is given as one of its solutes, such as HCO3- for C.
            data->names.append(comp->solute);
            data->idxcomp.append(int(idx));
            const int is = batch->find_idxBatch_solute(comp->solute);
            if (is >= 0) {
                data->molwt.append(batch->sdata->solutes[is]->molwt);
            } else {
                data->messages.append("unit conversion: element " + comp->solute + " not found");
                // A placeholder keeps molwt in step with names; without it, later species would
                // take the wrong weight.
                data->molwt.append(1.0);
            }
        } else {
            data->names.append(comp->element);
            data->idxcomp.append(int(idx));
            const int ie = batch->find_idxBatch_element(comp->element);
            if (ie >= 0) {
                data->molwt.append(batch->sdata->elements[ie]->molwt);
            } else {
                data->messages.append("unit conversion: element " + comp->element + " not found");
                data->molwt.append(1.0);
            }
        }
    }
    return data;
}

void conversion::cvt_concn_waterResult(one_water *water, sbatch *batch)
{
    one_water_result *result = water->results;
    // A water without results has nothing to convert.
    if (!result)
        return;
    const sim_data *sd = batch->sdata;
    // Water (and its oxygen) is the solvent, not a dissolved species.
    auto isSolvent = [sd](const QString &name) { return name == sd->nameH2O || name == sd->nameO; };

    cvt_concn data;
    data.density = water->densitymass;
    for (const one_waterResult_solute *s : result->soln_aq) {
        if (isSolvent(s->solute))
            continue;
        data.names.append(s->solute);
        data.molal.append(s->cmolal);
        const int is = batch->find_idxBatch_solute(s->solute);
        if (is >= 0) {
            data.molwt.append(sd->solutes[is]->molwt);
        } else {
            qDebug() << "CONV: #### could not find solute" << s->solute << "in database while converting unit";
            data.molwt.append(1.0);
        }
    }

    const QList<double> molar = cvt_molal_to_Molar(&data);
    // Counts converted species only, so both loops must skip the same entries in the same order.
    // For H2O, Na+, Cl- the list holds two values, and Na+ takes molar[0].
    qsizetype k = 0;
    for (one_waterResult_solute *s : result->soln_aq) {
        if (isSolvent(s->solute))
            continue;
        s->cMolar = molar[k++];
    }
}
