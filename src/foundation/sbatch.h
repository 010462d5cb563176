#pragma once
// The batch of one open project: its data set, simulation type and notes, with the
// reset of data sets, the default water, the per-element composition conditions and
// name lookups over the data set's lists.

#include "allocate_struct.h"
#include "global.h"
#include "sim_data.h"

#include <QList>
#include <QString>

class sbatch
{
public:
    // A new, empty data set (no control set, no waters) owned by the batch.
    sbatch();
    ~sbatch();
    sbatch(const sbatch &) = delete;
    sbatch &operator=(const sbatch &) = delete;

    simulation_type simtype = batchSpcn;
    QList<QString> notes;     // lines appended by the Save As operations
    sim_data *sdata;          // the batch's data set, owned by the batch
    global glob;
    allocate_struct factory;

    // Resets data (this batch's or another's) in place: counts and the active lists
    // cleared, a new control set, one default water. Returns the number of waters, 1.
    int simData_init(sim_data *data);
    // New unowned default water with the O2(aq) condition of this batch's data set.
    one_water *simData_init_water();
    // New unowned composition condition of one element, with start concentrations.
    one_elementComp *setup_one_elementComp(QString element);

    QList<QString> set_commonElement_solutes(QString element);
    QList<double> set_commonElement_solutes_stoich(QString element);
    QList<QString> set_commonElement_gases(QString element);
    QList<double> set_commonElement_gases_stoich(QString element);

    // Each lookup gives the index of the first match in its list, or -9.
    int find_idxBatch_element(QString symbol);      // exact
    int find_idxBatch_elementBasis(QString basis);  // case ignored
    int find_idxBatch_solute(QString name);         // case ignored
    int find_idxBatch_solid(QString name);          // case ignored
    int find_idxBatch_gas(QString name);            // case ignored
    int find_idxBatch_solidRxn(QString name);       // case ignored
    int find_idxBatch_water(QString name);          // case ignored
    // Searches the reaction list of the species type, case ignored.
    int find_idxBatch_rxn(QString name, data_species_type type);

    // True when a solute or a gas reaction has the name, case ignored.
    bool verify_solute_inBatch(QString name);
};
