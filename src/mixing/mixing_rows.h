#pragma once
// Rows of the mixing window's comparison tables: one per solute (or gas) of the batch with
// the values of water one, water two and the model water, and their sort orders.

#include <QList>
#include <QString>

struct sim_data;
struct one_water_result;

// One row of a comparison list. Each value pair is [molal, Molar], the order of the unit
// list of the solutes table; a gas carries its fugacity in both.
struct one_sorter
{
    QString name;                         // solute or gas name
    QList<double> valuesOne{0.0, 0.0};    // water one
    QList<double> valuesTwo{0.0, 0.0};    // water two
    QList<double> valuesModel{0.0, 0.0};  // model water
};

namespace mixing_rows {

// The batch's solutes in batch order, without the hydrogen ion and dissolved oxygen, with
// the values of entry i of each result's species (a missing result or entry gives 0).
QList<one_sorter> solute_rows(const sim_data *sd, const one_water_result *one, const one_water_result *two,
                              const one_water_result *model);
// The batch's gases in batch order, with the values of entry j of each result's gases.
QList<one_sorter> gas_rows(const sim_data *sd, const one_water_result *one, const one_water_result *two,
                           const one_water_result *model);

// Sorts the rows by name, ascending; rows with equal names keep their order.
void sort_rows(QList<one_sorter> &rows, Qt::CaseSensitivity cs);

} // namespace mixing_rows
