#pragma once
// The variable lists of the plots window, without widgets: the water-property names, the
// solute, gas and solid names found on the data stack, the sorts and views of the variable
// tables, and the order of the selected rows.
//
// Names are compared with regard to case unless a function says otherwise.

#include "plot_records.h"

#include <QList>
#include <QString>

namespace variable_lists {

// The seven fixed water properties, in table order; the row is the property's identity.
const QList<QString> &fixed_water_properties();
// Their short names in point sets, parallel to fixed_water_properties().
const QList<QString> &short_water_properties();
// The quantity types of the solute and solid type boxes.
const QList<QString> &solute_types();
const QList<QString> &solid_types();

// The seven fixed names followed by the extra result labels.
QList<QString> water_property_names(const QList<QString> &extraLabels);

// Stable name sort: without regard to case by default, else by character code.
void name_sort(QList<QString> &names, Qt::CaseSensitivity cs = Qt::CaseInsensitive);

// The variables of the stacked waters, every name once; solutes and solids sorted.
struct stack_variables
{
    QList<QString> solutes;
    QList<one_solute *> soluteRecords;  // parallel to solutes; null when the file lists none
    QList<QString> gases;
    QList<one_gas *> gasRecords;        // parallel to gases; null when the file lists none
    QList<QString> solids;
};
stack_variables collect(const QList<one_data_plot> &stack);

// One row of a variable table.
struct table_row
{
    QString text;
    bool header = false;  // an element heading of the element view
};

// "show only basis species": the solute names whose record is a basis species.
QList<QString> basis_rows(const stack_variables &vars);
// "organize by elements": a heading per element, then the solutes that hold it. The first
// group is hydrogen with the hydrogen ion, the hydroxide ion and water of the first stacked
// water's data set; oxygen has no group. An empty stack gives no rows.
QList<table_row> element_rows(const stack_variables &vars, const QList<one_data_plot> &stack);
// The solid rows of a view: 0 as listed, 1 sorted case ignored, 2 sorted by character code.
QList<QString> solid_rows(const QList<QString> &solids, int view);

// Selected rows in the order in which they were selected: the rows of before that are still
// selected keep their order, rows selected since follow from top to bottom.
QList<int> selection_order(const QList<int> &before, QList<int> selectedNow);

// Rows that Select All adds: top to bottom, rows whose text is a name and is not yet
// selected in another row.
QList<int> select_all_rows(const QList<QString> &rowTexts, const QList<QString> &names,
                           const QList<int> &selected);

} // namespace variable_lists
