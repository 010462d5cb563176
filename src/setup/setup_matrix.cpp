// The Reactions Set tab: the batch's aqueous reactions against their solutes, switches in
// and out of use, row highlights and the element group. The rules (fixed reactions,
// counts, mark counting) are rxns_matrix_rules'; this file paints.

#include "setup.h"

#include "VerticalHeaderView.h"
#include "foundation/sbatch.h"
#include "ui_setup.h"

#include <QTableWidgetItem>

namespace {

constexpr int col_name = 0;   // reaction name
constexpr int col_active = 1; // the in-use check
constexpr int col_first = 2;  // first solute column

} // namespace

// ------------------------------------------------------------------ counters

void setup::rxnsMatrix_setup_initial()
{
    for (QLineEdit *field : {ui->lineEdit_rxnsMat_nRxns, ui->lineEdit_rxnsMat_nSolutes,
                             ui->lineEdit_rxnsMat_nElements, ui->lineEdit_rxnsMat_nStat}) {
        field->setReadOnly(true);
        field->setAlignment(Qt::AlignCenter);
    }
    if (!batch)
        return;
    const sim_data *sd = batch->sdata;
    ui->lineEdit_rxnsMat_nRxns->setText(QString::number(sd->rxnsAq.size()));
    ui->lineEdit_rxnsMat_nSolutes->setText(QString::number(sd->solutes.size()));
    rxnsMatrix_setField_nElements();
    // Refilling the combo selects "select", whose handler builds the full matrix.
    rxnsMatrix_fill_elements();
}

// Needs a batch; the test for one is the caller's.
void setup::rxnsMatrix_fill_elements()
{
    const sim_data *sd = batch->sdata;
    QComboBox *box = ui->comboBox_rxnsMatrix_elements;
    // Emptying the box moves its index to -1, on which the handler builds nothing. Adding the
    // first entry to an empty box then selects index 0, so the full matrix is built at that point,
    // before the element symbols follow.
    box->clear();
    box->addItem(QStringLiteral("select"));
    // Hydrogen and oxygen are in every reaction; grouping by them shows nothing.
    for (const one_element *e : sd->elements)
        if (e->symbol != sd->nameH && e->symbol != sd->nameO)
            box->addItem(e->symbol);
    box->setCurrentIndex(0);
}

void setup::rxnsMatrix_setField_nElements()
{
    ui->lineEdit_rxnsMat_nElements->setText(QString::number(batch ? batch->sdata->elements.size() : 0));
    ui->lineEdit_rxnsMat_nElements->setToolTip(tr("number of elements\nin the system"));
}

int setup::rxnsMatrix_rxns_status() { return batch ? rxns_matrix_rules(batch).rxns_status() : 0; }

int setup::rxnsMatrix_solutes_status() { return batch ? rxns_matrix_rules(batch).solutes_status() : 0; }

void setup::rxnsMatrix_setField_nRxns(int n)
{
    ui->lineEdit_rxnsMat_nRxns->setText(QString::number(n) + " / "
                                        + QString::number(batch ? batch->sdata->rxnsAq.size() : 0));
}

void setup::rxnsMatrix_setField_nSolutes(int n)
{
    const QString total = QString::number(batch ? batch->sdata->solutes.size() : 0);
    ui->lineEdit_rxnsMat_nSolutes->setText(QString::number(n) + " / " + total);
    ui->lineEdit_rxnsMat_nSolutes->setToolTip(QString::number(n) + " solutes in use\n out of total " + total);
}

// ------------------------------------------------------------------ building

void setup::rxnsMatrix_setup_matrix()
{
    if (!batch)
        return;
    rxnsMatrix_setup_matrix(batch->sdata->rxnsAq, batch->sdata->solutes);
}

// Appends one record for each reaction in mx_rxns, so mx_rxns must hold the new rows and mx_fixed
// must be empty before the call.
void setup::rxnsMatrix_rxnsFixed_setup()
{
    rxns_matrix_rules matrix(batch);
    for (one_rxn *r : std::as_const(mx_rxns))
        mx_fixed.append(new rxnsMatrix_fixed(matrix.fixed_record(r)));
}

// Rebuilds the table for the given reactions and solutes, along with mx_counts and mx_coeffs.
// Those two are indexed exactly as the table is, the two leading columns included: with 3 solutes
// a row has 5 entries and the first solute sits at column 2. The click handler relies on that
// match.
void setup::rxnsMatrix_setup_matrix(QList<one_rxn *> rows, QList<one_solute *> columns)
{
    if (!batch)
        return;
    mx_rxns = rows;
    mx_solutes = columns;
    qDeleteAll(mx_fixed);
    mx_fixed.clear();
    rxnsMatrix_rxnsFixed_setup();

    QTableWidget *table = ui->tableWidget_rxnsMatrix;
    const int n = int(columns.size());
    table->clear();
    table->setColumnCount(n + col_first);
    table->setRowCount(int(rows.size()));

    // The replaced header is the table's child, so the table frees it.
    auto *header = new VerticalHeaderView(Qt::Horizontal, table);
    header->setDefaultAlignment(Qt::AlignCenter);
    table->setHorizontalHeader(header);
    QStringList labels{QStringLiteral(" "), QStringLiteral("active")};
    for (const one_solute *s : columns)
        labels << s->name;
    table->setHorizontalHeaderLabels(labels);
    // The tip's number counts solutes from 1 while columns count from 0: j = 1 labels column 2 and
    // reads the solute at 0. The header items exist only because the labels were set first.
    for (int j = 1; j <= n; ++j)
        table->horizontalHeaderItem(col_first + j - 1)->setToolTip(" " + QString::number(j) + ".  " + columns.at(j - 1)->name);
    header->setVisible(true);
    header->setMinimumHeight(120);
    header->setDefaultSectionSize(30);
    table->setColumnWidth(col_name, 100);
    table->setColumnWidth(col_active, 25);
    for (int k = col_first; k < n + col_first; ++k)
        table->setColumnWidth(k, 28);

    for (int r = 0; r < table->rowCount(); ++r) {
        for (int c = 0; c < table->columnCount(); ++c) {
            // Each cell gets an item of its own, so the code below and the click handler can use
            // table->item without a null test.
            auto *item = new QTableWidgetItem();
            item->setBackground(color_cell_background);
            table->setItem(r, c, item);
        }
        table->setRowHeight(r, 22);
        QTableWidgetItem *active = table->item(r, col_active);
        // Without the user-checkable flag Qt does not flip the box on a click; the click handler
        // does it alone. With the flag the two would cancel out.
        active->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        active->setCheckState(Qt::Unchecked);
    }

    mx_counts.clear();
    mx_coeffs.clear();
    for (int r = 0; r < table->rowCount(); ++r) {
        mx_counts.append(QList<int>(n + col_first, 0));
        mx_coeffs.append(QList<double>(n + col_first, 0.0));
    }

    for (int r = 0; r < int(rows.size()); ++r) {
        const one_rxn *rxn = rows.at(r);
        table->item(r, col_name)->setText(rxn->name);
        QTableWidgetItem *active = table->item(r, col_active);
        active->setCheckState(rxn->inuse ? Qt::Checked : Qt::Unchecked);
        // Fixed records are matched by name. A fixed reaction loses its item flags, and the click
        // handler ignores a switch that is not enabled, so a click cannot turn it.
        for (const rxnsMatrix_fixed *f : std::as_const(mx_fixed)) {
            if (f->rxn_name == rxn->name) {
                if (f->fixed)
                    active->setFlags(Qt::NoItemFlags);
                break;
            }
        }
        if (!rxn->composition)
            continue;
        const one_comp_solutes *c = rxn->composition;
        // Names and coefficients are parallel lists, read up to the shorter one's end. A solute
        // with no column here is passed over.
        for (qsizetype e = 0; e < c->solute.size() && e < c->stoich.size(); ++e) {
            for (int k = 0; k < n; ++k) {
                if (columns.at(k)->name == c->solute.at(e)) {
                    table->item(r, col_first + k)->setText(QString::number(c->stoich.at(e), 'g', 6));
                    // The cell shows six significant digits; the full value is kept here, and a
                    // value other than zero later tells which columns the reaction covers.
                    mx_coeffs[r][col_first + k] = c->stoich.at(e);
                    break;
                }
            }
        }
    }

    // Both counts come from the batch and not from the rows shown, so they stay system-wide when
    // one element's group is on view.
    rxnsMatrix_setField_nRxns(rxnsMatrix_rxns_status());
    rxnsMatrix_setField_nSolutes(rxnsMatrix_solutes_status());
}

// ------------------------------------------------------------------ clicks

void setup::rxnsMatrix_paint_count(int row, int column)
{
    // value() gives 0 for a row or column outside the lists. Counts of 1 or more paint as
    // selected; 0 and negative counts paint as background.
    if (QTableWidgetItem *item = ui->tableWidget_rxnsMatrix->item(row, column))
        item->setBackground(mx_counts.value(row).value(column) >= 1 ? color_cell_selected : color_cell_background);
}

void setup::on_tableWidget_rxnsMatrix_cellClicked(int row, int column)
{
    QTableWidget *table = ui->tableWidget_rxnsMatrix;
    if (!batch || row < 0 || row >= mx_counts.size())
        return;
    const int columns = table->columnCount();

    if (column == col_active) {
        QTableWidgetItem *active = table->item(row, col_active);
        if (!active || !(active->flags() & Qt::ItemIsEnabled))
            return;
        const bool out = active->checkState() == Qt::Checked;
        active->setCheckState(out ? Qt::Unchecked : Qt::Checked);
        // The row number is no index into rxnsAq when an element's group is shown, so the reaction
        // is looked up by name.
        const int i = batch->find_idxBatch_rxn(table->item(row, col_name)->text(), data_species_type::aqueous);
        if (i != tovu_not_found)
            batch->sdata->rxnsAq.at(i)->inuse = !out;
        // Out marks every cell it covers; back in clears those no other switch covers. A
        // reaction stored out of use starts uncounted, so its counts may fall below zero.
        for (const auto &[r, k] : rxns_matrix_rules::switch_row(mx_counts, mx_coeffs, row, out))
            if (out)
                table->item(r, k)->setBackground(color_cell_selected);
            else if (mx_counts.at(r).at(k) < 1)
                table->item(r, k)->setBackground(color_cell_background);
        rxnsMatrix_setField_nRxns(rxnsMatrix_rxns_status());
        rxnsMatrix_setField_nSolutes(rxnsMatrix_solutes_status());
        modified = true;
    } else if (column == col_name) {
        // A click on a name highlights that row and, from top to bottom, the columns where its
        // coefficient is not zero. The old highlight is undone after the new one is painted.
        const int previous = mx_marked_row;
        mx_marked_row = row;
        const auto paint_highlight = [&](int k) {
            table->item(row, k)->setBackground(color_cell_in_use);
            if (mx_coeffs.value(row).value(k) != 0.0)
                for (int j = 0; j < table->rowCount(); ++j)
                    table->item(j, k)->setBackground(color_cell_in_use);
        };
        for (int k = col_first; k < columns; ++k)
            paint_highlight(k);
        // Repaint the previous highlight from the counts; shared columns lose the new one.
        if (previous >= 0 && previous < table->rowCount())
            for (int k = col_first; k < columns; ++k) {
                rxnsMatrix_paint_count(previous, k);
                if (mx_coeffs.value(previous).value(k) != 0.0)
                    for (int j = 0; j < table->rowCount(); ++j)
                        rxnsMatrix_paint_count(j, k);
            }
        // A second click on the same name paints the highlight and then repaints it from the
        // counts, which removes it; the row is then no longer marked.
        if (previous == row)
            mx_marked_row = -1;
    }
    table->viewport()->update();
}

// Index 0 is the entry for the whole system; a higher one limits the rows to the element's
// reactions and takes the columns from those rows; -1 builds nothing. No row is marked afterwards,
// as a rebuilt table carries no highlight.
void setup::on_comboBox_rxnsMatrix_elements_currentIndexChanged(int index)
{
    QComboBox *box = ui->comboBox_rxnsMatrix_elements;
    if (index == 0) {
        rxnsMatrix_setup_matrix();
    } else if (index > 0 && index < box->count() && batch) {
        rxns_matrix_rules matrix(batch);
        const QList<one_rxn *> rows = matrix.rows_of_element(box->itemText(index));
        rxnsMatrix_setup_matrix(rows, matrix.columns_of(rows));
    }
    mx_marked_row = -1;
}

void setup::on_pushButton_rxnsMatrix_reset_clicked()
{
    if (!batch)
        return;
    for (one_rxn *r : std::as_const(batch->sdata->rxnsAq))
        r->inuse = true;
    // The table reads the in-use flags only while it is built, so it is rebuilt to show them.
    rxnsMatrix_setup_matrix();
    modified = true;
}
