#pragma once
// The logic behind the reaction matrix of the set-up page: which reactions may not be
// switched out of use, the counts of reactions and solutes in use, the rows and columns of
// an element group, and the mark counts that decide a cell's colour.
//
// A cell shows the mark colour while at least one reaction switched out of use covers it:
// its own row, or the column of a solute such a reaction names. The counts per cell keep
// that true across any order of clicks.

#include "foundation/data_struct.h"

#include <QList>
#include <QPair>
#include <QString>

class sbatch;

// One row of the reaction matrix: whether the reaction may be switched out of use.
struct rxns_matrix_fixed
{
    QList<QString> solutes_other; // its species without H2O, H+, OH- and O2(aq)
    QString rxn_name;             // the reaction's name
    bool fixed = false;           // cannot be switched out of use
};

class rxns_matrix_rules
{
public:
    // Works on the batch; not owned.
    explicit rxns_matrix_rules(sbatch *batch);

    // The fixed record of a reaction: fixed when more than two of its other species are
    // basis species, more than one is a redox species, or it is a redox reaction itself.
    rxns_matrix_fixed fixed_record(one_rxn *rxn);
    // Number of batch aqueous reactions in use.
    int rxns_status();
    // Sets each batch solute in use exactly when a reaction in use names it; the count.
    int solutes_status();
    // The batch aqueous reactions whose elemental composition names the element, in order.
    QList<one_rxn *> rows_of_element(const QString &element);
    // The batch solutes those reactions name, in order of first appearance.
    QList<one_solute *> columns_of(const QList<one_rxn *> &rows);

    // Mark counts of a matrix: one list per row, two leading columns (name and check)
    // that never count, then one per solute.
    using grid = QList<QList<int>>;
    // Switches row out of use (out true) or back in, counting every cell it covers;
    // returns those cells (row, column), in the order they were counted.
    static QList<QPair<int, int>> switch_row(grid &counts, const QList<QList<double>> &coeffs, int row, bool out);

private:
    sbatch *batch;
};
