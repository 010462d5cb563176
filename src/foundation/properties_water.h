#pragma once
// Properties of a water derived from its speciation result: the carbonate alkalinity
// equation and total, and the total dissolved solids.

class dbreader;
class sbatch;
struct sim_data;
struct one_water;
struct one_water_result;

class properties_water
{
public:
    properties_water() = default;

    // Keeps the batch, the page's loader and the batch's data set; none is owned.
    void setup_properties(sbatch *batch, dbreader *loader);

    // Builds the water's alkSolutes / alkCoeffs from the batch's solutes (HCO3- 1,
    // CO3-- or CO32- 2, OH- 1, H+ -1). True when the batch has no carbon (the water is
    // left untouched) or a component is missing (the others are kept).
    bool setup_alkalinityEqn(sbatch *batch, one_water &water);

    // Carbonate alkalinity of the result, eq per kg of water.
    double total_carbAlkalinity(one_water *water, one_water_result *result);

    // Dissolved mass of the result's aqueous species other than water, kg per kg of
    // water: sum of molality times the batch solute's molecular weight, / 1000.
    double total_dissolvedSolid(sbatch *batch, one_water_result *result);

    // Not modelled: always 0.
    double conductivity(one_water_result *result);
    double dielectricConst(one_water_result *result);

private:
    sbatch *batch = nullptr;
    dbreader *loader = nullptr;
    sim_data *sdata = nullptr;
};
