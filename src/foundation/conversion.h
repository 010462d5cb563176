#pragma once
// Unit conversions of dissolved concentrations between molal (mol/kg water), Molar
// (mol/L solution) and ppm (mg/kg solution). Four of them account for the mass
// dissolved by all species of the record together, so they work on whole sets.

#include <QList>
#include <QString>

class sbatch;
struct one_water;

// A set of species converted together, with the solution density and molecular weights.
struct cvt_concn
{
    QList<QString> names;    // species converted, in order
    QList<QString> messages; // problems met while preparing the record
    double density = 0.0;    // solution mass density, g/cm3 (= kg/L)
    QList<int> idxcomp;      // per name, index of the water composition entry it came from
    QList<double> molwt;     // per name, molecular weight, g/mol
    QList<double> molal;     // mol per kg of water
    QList<double> Molar;     // mol per litre of solution
    QList<double> ppm;       // mg per kg of solution
};

class conversion
{
public:
    conversion() = default;

    // Each conversion reads density, molwt and one concentration list of the record and
    // returns a new list of that list's length; the record is left unchanged. Inputs are
    // not checked: a zero density or molecular weight gives non-finite values.
    QList<double> cvt_molal_to_Molar(cvt_concn *data);
    QList<double> cvt_molal_to_ppm(cvt_concn *data);
    QList<double> cvt_Molar_to_molal(cvt_concn *data);
    QList<double> cvt_Molar_to_ppm(cvt_concn *data);
    QList<double> cvt_ppm_to_Molar(cvt_concn *data);
    QList<double> cvt_ppm_to_molal(cvt_concn *data);

    // New record (owned by the caller) for the named elements of the water's composition:
    // names, idxcomp, molwt, density and messages are filled, the concentration lists are
    // left empty. Unresolved names are converted with a molecular weight of 1.0.
    cvt_concn *cvt_prep_elementsComp(one_water *water, QList<QString> elements, sbatch *batch);

    // Fills cMolar of the solutes of the water's result from their molalities; water
    // itself takes no part and keeps its cMolar.
    void cvt_concn_waterResult(one_water *water, sbatch *batch);
};
