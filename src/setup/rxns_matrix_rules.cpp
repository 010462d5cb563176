/*
 * Answers the reaction matrix's questions from the batch's aqueous reactions and solutes, read
 * afresh at each call, so a result holds only until those lists or their in-use flags change.
 * rows_of_element picks the reactions and columns_of turns them into the solutes to show, while
 * fixed_record judges a single reaction. Only solutes_status writes to the batch, and it relies on
 * the reactions' in-use flags being current. switch_row is static and works on the caller's grid
 * alone.
 */
#include "rxns_matrix_rules.h"

#include "foundation/sbatch.h"

#include <QDebug>

rxns_matrix_rules::rxns_matrix_rules(sbatch *b) : batch(b) {}

rxns_matrix_fixed rxns_matrix_rules::fixed_record(one_rxn *rxn)
{
    rxns_matrix_fixed out;
    // A null reaction gives the default record: no name, no solutes, not fixed.
    if (!rxn)
        return out;
    const sim_data *sd = batch->sdata;
    out.rxn_name = rxn->name;
    if (rxn->composition)
        for (const QString &name : std::as_const(rxn->composition->solute))
            if (name != sd->nameH2O && name != sd->nameHplus && name != sd->nameOHminus && name != sd->nameO2aq)
                out.solutes_other.append(name);

    // Count the kinds of the other species among the batch's solutes.
    int basis = 0;
    int redox = 0;
    for (const QString &name : std::as_const(out.solutes_other)) {
        const int i = batch->find_idxBatch_solute(name);
        if (i == tovu_not_found) {
            qDebug() << "SR: ##  could not find solute in batch:" << name;
            continue;
        }
        const int type = sd->solutes.at(i)->type;
        basis += type == data_species_type::basis ? 1 : 0;
        redox += type == data_species_type::redox ? 1 : 0;
    }
    // Three basis species fix the reaction, two do not; two redox species fix it, one does not.
    // Names the batch lacks were skipped above and count as neither kind.
    out.fixed = basis > 2 || redox > 1 || rxn->type == data_species_type::redox;
    return out;
}

int rxns_matrix_rules::rxns_status()
{
    int n = 0;
    for (const one_rxn *r : std::as_const(batch->sdata->rxnsAq))
        n += r->inuse ? 1 : 0;
    return n;
}

int rxns_matrix_rules::solutes_status()
{
    const sim_data *sd = batch->sdata;
    int n = 0;
    for (one_solute *s : sd->solutes) {
        bool used = false;
        for (const one_rxn *r : sd->rxnsAq)
            if (r->inuse && r->composition && r->composition->solute.contains(s->name)) {
                used = true;
                break;
            }
        s->inuse = used;
        n += used ? 1 : 0;
    }
    return n;
}

QList<one_rxn *> rxns_matrix_rules::rows_of_element(const QString &element)
{
    QList<one_rxn *> rows;
    for (one_rxn *r : std::as_const(batch->sdata->rxnsAq))
        if (r->elemental && r->elemental->element.contains(element))
            rows.append(r);
    return rows;
}

QList<one_solute *> rxns_matrix_rules::columns_of(const QList<one_rxn *> &rows)
{
    QList<one_solute *> columns;
    QList<QString> names;
    for (const one_rxn *r : rows) {
        if (!r->composition)
            continue;
        for (const QString &name : r->composition->solute) {
            if (names.contains(name))
                continue;
            const int i = batch->find_idxBatch_solute(name);
            if (i == tovu_not_found)
                continue;
            columns.append(batch->sdata->solutes.at(i));
            names.append(columns.last()->name);
        }
    }
    return columns;
}

QList<QPair<int, int>> rxns_matrix_rules::switch_row(grid &counts, const QList<QList<double>> &coeffs, int row,
                                                     bool out)
{
    QList<QPair<int, int>> touched;
    if (row < 0 || row >= counts.size())
        return touched;
    const int step = out ? 1 : -1;
    const qsizetype columns = counts.at(row).size();
    for (int k = 2; k < columns; ++k) {
        // The row's own cell, then the whole column of a solute the reaction names.
        counts[row][k] += step;
        touched.append({row, k});
        // value() yields 0.0 outside the coefficient lists, so a missing coefficient reads as a
        // solute the reaction does not name.
        if (coeffs.value(row).value(k) == 0.0)
            continue;
        // This loop passes the switched row again, so its cell moves by 2 and is listed twice:
        // with three rows, switching row 1 out takes a column from 0, 0, 0 to 1, 2, 1. Switching
        // it back in subtracts the same amounts as long as the coefficients have not changed.
        for (int j = 0; j < counts.size(); ++j) {
            if (k < counts.at(j).size()) {
                counts[j][k] += step;
                touched.append({j, k});
            }
        }
    }
    return touched;
}
