// The comparison tables: their rows and names, the H selector, the value columns of the
// three waters, the units and the sort orders.

#include "model_mixing.h"

#include "mixing_model.h"
#include "foundation/sbatch.h"
#include "foundation/sim_data.h"
#include "ui_model_mixing.h"
#include "foundation/water_struct.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTableWidgetItem>

#include <cmath>

using mixing_model::number;

namespace {

// The item has no owner yet; the table takes it over when setItem places it.
QTableWidgetItem *centred_item()
{
    auto *item = new QTableWidgetItem();
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

// Appends a row of centred items, the first showing name.
void append_row(QTableWidget *table, int height, const QString &name)
{
    // The old row count is the index of the new last row.
    const int row = table->rowCount();
    table->insertRow(row);
    table->setRowHeight(row, height);
    for (int c = 0; c < table->columnCount(); ++c)
        table->setItem(row, c, centred_item());
    table->item(row, 0)->setText(name);
}

// A cell that has no item is passed over silently, so callers need not check the row or the
// column.
void set_text(QTableWidget *table, int row, int column, double value)
{
    if (QTableWidgetItem *item = table->item(row, column))
        item->setText(number(value));
}

// The match in the name column is exact, case included, and the first row found wins.
int find_row(const QTableWidget *table, const QString &name)
{
    for (int r = 0; r < table->rowCount(); ++r) {
        if (const QTableWidgetItem *item = table->item(r, 0); item && item->text() == name)
            return r;
    }
    return tovu_not_found;
}

// pH from a hydrogen-ion Molarity; none gives 0.
double pH_of(double Molar) { return Molar > 0.0 ? -std::log10(Molar) : 0.0; }

} // namespace

// ------------------------------------------------------------------ rows and names

void model_mixing::populate_solutes_columnNames()
{
    if (!batch)
        return;
    const sim_data *sd = batch->sdata;
    const int height = style.tableCell_height();
    QTableWidget *H = ui->tableWidget_H;
    const int n = H->columnCount();

    H->clear();
    // Dropping the rows also removes the old selector from its cell, which is why a new one is
    // built and connected each time.
    H->setRowCount(0);
    H->insertRow(0);
    H->setRowHeight(0, height);
    for (int c = 0; c < n; ++c)
        H->setItem(0, c, centred_item());
    QComboBox *selector = comboBox_Water_type_H();
    // The form kept in idx_typeH is shown without running the slot.
    selector->setCurrentIndex(idx_typeH);
    connect(selector, &QComboBox::currentIndexChanged, this, &model_mixing::soluteChanged_H);
    // The table takes ownership of the selector, which was created without a parent.
    H->setCellWidget(0, 0, selector);
    // The flags leave out editing, so the item beneath the selector cannot be typed into.
    H->item(0, 0)->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);

    // Only a redox simulation shows dissolved oxygen, in a second row. The H table grows to two
    // rows and the solutes table moves down and shrinks to fit.
    if (sd->ctrlset && sd->ctrlset->redox) {
        H->insertRow(1);
        H->setRowHeight(1, height);
        H->resize(H->width(), 2 * height);
        QTableWidget *solutes = ui->tableWidget_solutes;
        // The move comes first because the resize reads the new y. With the H table at 50, rows 20
        // high and the gas unit box at 500, the solutes table starts at 50 + 40 + 10 = 100 and is
        // 500 - 20 - 100 = 380 high.
        solutes->move(solutes->x(), H->y() + H->height() + 10);
        solutes->resize(H->width(), ui->comboBox_concnUnits_gas->y() - 20 - solutes->y());
        for (int c = 0; c < n; ++c)
            H->setItem(1, c, centred_item());
        H->item(1, 0)->setText(sd->nameO2aq);
    }

    QTableWidget *solutes = ui->tableWidget_solutes;
    solutes->clear();
    solutes->setRowCount(0);
    // clear() removed the header items too, so the labels are set again before the tooltips are
    // hung on them.
    solutes->setHorizontalHeaderLabels(
        {QStringLiteral("solute"), QStringLiteral("water 1"), QStringLiteral("water 2"), QStringLiteral("mixed")});
    const QStringList tips{tr("Solutes included\nin this simulation"), tr("Solute concentrations\nfrom first water"),
                           tr("Solute concentrations\nfrom second water"),
                           tr("Solute concentrations in\nmixed/titrated water")};
    for (int c = 0; c < tips.size() && c < solutes->columnCount(); ++c) {
        if (QTableWidgetItem *header = solutes->horizontalHeaderItem(c))
            header->setToolTip(tips.at(c));
    }
    for (const one_solute *s : std::as_const(sd->solutes)) {
        // These two have their place in the H table, so a row here would show them twice.
        if (s->name != sd->nameHplus && s->name != sd->nameO2aq)
            append_row(solutes, height, s->name);
    }

    QTableWidget *gases = ui->tableWidget_gases;
    gases->clear();
    gases->setRowCount(0);
    for (const one_gas *g : std::as_const(sd->gases))
        append_row(gases, height, g->name);
}

// The order of the entries matters: the chosen index is kept in idx_typeH, which
// populate_solutes_columnWater compares with the pH enumerator.
QComboBox *model_mixing::comboBox_Water_type_H()
{
    auto *selector = new QComboBox(nullptr);
    selector->addItem(QStringLiteral("[H+]"));
    selector->addItem(glb.unitH_toString(pH));
    return selector;
}

void model_mixing::soluteChanged_H(int index)
{
    // The selector has no member of its own and is found through sender(), so the method works
    // only when a signal calls it; a direct call returns here.
    auto *selector = qobject_cast<QComboBox *>(sender());
    if (!selector || !batch)
        return;
    idx_typeH = index;
    const QString form = selector->currentText();
    const QString &Hplus = batch->sdata->nameHplus;

    // (molality, Molarity) of the hydrogen ion in a result, or zeros.
    const auto pair = [&](const one_water *w) -> QPair<double, double> {
        // An unchosen water or a missing model arrives as null and yields a pair of zeros, which
        // is shown as 0 in either form.
        const int k = w ? mixing_model::find_solute(w->results, Hplus) : tovu_not_found;
        if (k < 0)
            return {0.0, 0.0};
        const one_waterResult_solute *s = w->results->soln_aq.at(k);
        return {s->cmolal, s->cMolar};
    };
    const int one = ui->comboBox_waterOne->currentIndex();
    const int two = ui->comboBox_waterTwo->currentIndex();
    // A model without solutes in its result, such as one that has not run, is treated as absent.
    const bool modelShown = water_model && water_model->results && !water_model->results->soln_aq.isEmpty();
    const QList<QPair<double, double>> values{pair(one >= 1 ? batch_water(one - 1) : nullptr),
                                              pair(two >= 1 ? batch_water(two - 1) : nullptr),
                                              pair(modelShown ? water_model : nullptr)};

    // pH is worked out from Molarity whatever the unit box says: 1e-7 gives 7. The unit box
    // matters only for the [H+] form.
    const bool asPH = glb.unitH_toEnum(form) == pH;
    const bool molalShown = ui->comboBox_concnUnits->currentIndex() == 0;
    for (int c = 0; c < 3; ++c) {
        // The pairs stand in the order water one, water two, model, so pair c belongs in column c
        // + 1; column 0 holds the selector.
        const auto &[m, M] = values.at(c);
        set_text(ui->tableWidget_H, 0, c + 1, asPH ? pH_of(M) : (molalShown ? m : M));
    }
}

// ------------------------------------------------------------------ value columns

double model_mixing::get_resultConcnSolute_unit(one_water_result *result, units_concn unit, QString name)
{
    const int k = find_idxSolute_Results(result, name);
    // The unit is tested before the lookup's answer, so a wrong unit is logged even for a solute
    // the result lacks. A missing solute gives 0.0 without a message.
    if (unit != molal && unit != Molar) {
        log("##  error trying to get solute [ " + name + " ] concentration in a water result ");
        return 0.0;
    }
    if (k < 0)
        return 0.0;
    const one_waterResult_solute *s = result->soln_aq.at(k);
    return unit == molal ? s->cmolal : s->cMolar;
}

double model_mixing::get_resultConcnGas_unit(one_water_result *result, units_concn_gas unit, QString name)
{
    const int k = find_idxGas_Results(result, name);
    // Fugacity is the one unit accepted; any other is logged and gives 0.0.
    if (unit != fugacity) {
        log("##  error trying to get gas [ " + name + " ] concentration in a water result ");
        return 0.0;
    }
    return k < 0 ? 0.0 : result->soln_gas.at(k)->cmolal;
}

// Writes one water's result into column 1, 2 or 3 of the three tables, in the units now selected.
// A water without a result returns at once, leaving the column's old text, so a caller that wants
// it blank must clear it.
void model_mixing::populate_solutes_columnWater(one_water *water, int column)
{
    if (!water || !water->results || !batch)
        return;
    const sim_data *sd = batch->sdata;
    one_water_result *r = water->results;
    const units_concn unit = glb.unitConcn_toEnum(ui->comboBox_concnUnits->currentText());

    // Entry i of a consistent result is batch solute i.
    for (qsizetype i = 0; i < r->soln_aq.size() && i < sd->solutes.size(); ++i) {
        const QString &name = sd->solutes.at(i)->name;
        const double u = get_resultConcnSolute_unit(r, unit, name);
        // Fetched apart from the displayed value, because pH needs the Molarity even when the
        // tables show molal.
        const double M = get_resultConcnSolute_unit(r, Molar, name);
        if (name == sd->nameHplus) {
            set_text(ui->tableWidget_H, 0, column, idx_typeH == pH ? pH_of(M) : u);
        } else if (name == sd->nameO2aq) {
            // The oxygen row exists only if the names were laid out for a redox simulation.
            if (ui->tableWidget_H->rowCount() > 1)
                set_text(ui->tableWidget_H, 1, column, u);
        } else if (const int row = find_idxSolute_solutesTable(name); row >= 0) {
            set_text(ui->tableWidget_solutes, row, column, u);
        }
    }

    const units_concn_gas gasUnit = glb.unitConcnGas_toEnum(ui->comboBox_concnUnits_gas->currentText());
    for (const one_gas *g : std::as_const(sd->gases)) {
        const double w = get_resultConcnGas_unit(r, gasUnit, g->name);
        if (const int row = find_idxGas_gasesTable(g->name); row >= 0)
            set_text(ui->tableWidget_gases, row, column, w);
    }
}

// ------------------------------------------------------------------ rows, sort and units

void model_mixing::retrieve_waterComps()
{
    // A list at its title gives null, so the row builder is called with all three places whether
    // or not they are filled.
    const auto chosen = [this](const QComboBox *combo) -> const one_water_result * {
        const one_water *w = combo->currentIndex() > 0 ? batch_water(combo->currentIndex() - 1) : nullptr;
        return w ? w->results : nullptr;
    };
    const one_water_result *model =
        water_model && water_model->results && !water_model->results->soln_aq.isEmpty() ? water_model->results
                                                                                         : nullptr;
    const sim_data *sd = batch ? batch->sdata : nullptr;
    // The rows are built afresh from the results, which puts them back in the builder's own order
    // before any sort.
    sorters_solutes = mixing_rows::solute_rows(sd, chosen(ui->comboBox_waterOne), chosen(ui->comboBox_waterTwo), model);
    sorters_gases = mixing_rows::gas_rows(sd, chosen(ui->comboBox_waterOne), chosen(ui->comboBox_waterTwo), model);
}

void model_mixing::on_comboBox_sortOrder_currentIndexChanged(int option)
{
    if (!batch || (ui->comboBox_waterOne->currentIndex() <= 0 && ui->comboBox_waterTwo->currentIndex() <= 0))
        return;
    // Setting the box back to its title at the end of this slot calls it again with 0, and that
    // call stops here.
    if (option == 0)
        return;
    // Option 1 stops after the rebuild and so shows the unsorted order; 2 sorts with case and 3
    // without. Only the solutes are sorted, the gases keep their order.
    if (option >= 1 && option <= 3) {
        retrieve_waterComps();
        if (option == 2)
            mixing_rows::sort_rows(sorters_solutes, Qt::CaseSensitive);
        else if (option == 3)
            mixing_rows::sort_rows(sorters_solutes, Qt::CaseInsensitive);
    } else {
        log("unknown sorting option [ " + ui->comboBox_sortOrder->currentText() + " ] selected.");
    }

    // Position of the shown unit in each row's value lists: 1 for the second entry of the unit
    // box, otherwise 0.
    const int a = ui->comboBox_concnUnits->currentIndex() == 1 ? 1 : 0;
    const auto rewrite = [a](QTableWidget *table, const QList<one_sorter> &rows) {
        // Names and numbers are rewritten in place, and the loop stops at the shorter of the rows
        // and the table. The name has to move with its values, because later updates find their
        // row by name.
        for (int k = 0; k < rows.size() && k < table->rowCount(); ++k) {
            const one_sorter &row = rows.at(k);
            if (QTableWidgetItem *item = table->item(k, 0))
                item->setText(row.name);
            const QList<double> *values[] = {&row.valuesOne, &row.valuesTwo, &row.valuesModel};
            for (int c = 0; c < 3; ++c) {
                // value() gives 0.0 when a list has no entry at that position, so a missing water
                // shows as 0.
                if (QTableWidgetItem *item = table->item(k, c + 1))
                    item->setData(Qt::DisplayRole, values[c]->value(a));
            }
        }
    };
    rewrite(ui->tableWidget_solutes, sorters_solutes);
    rewrite(ui->tableWidget_gases, sorters_gases);
    // Back to the title, so the same order can be chosen again.
    ui->comboBox_sortOrder->setCurrentIndex(0);
}

void model_mixing::on_comboBox_concnUnits_currentIndexChanged(int)
{
    idx_concnUnit = glb.unitConcn_toEnum(ui->comboBox_concnUnits->currentText());
    // The comparison relies on the enumerators for the table's units being ordered up to Molar;
    // anything beyond is logged and the columns stay as they are.
    if (idx_concnUnit > Molar) {
        log("concn unit [ " + ui->comboBox_concnUnits->currentText() + " ] unrecognized.");
        return;
    }
    if (!batch)
        return;
    // populate_solutes_columnWater reads the unit box itself, so calling it again for each water
    // present is enough to convert the tables.
    if (const int one = ui->comboBox_waterOne->currentIndex(); one > 0)
        populate_solutes_columnWater(batch_water(one - 1), 1);
    if (const int two = ui->comboBox_waterTwo->currentIndex(); two > 0)
        populate_solutes_columnWater(batch_water(two - 1), 2);
    if (water_model && water_model->results && !water_model->results->soln_aq.isEmpty())
        populate_solutes_columnWater(water_model, 3);
}

void model_mixing::on_comboBox_concnUnits_gas_currentIndexChanged(int) {}

// ------------------------------------------------------------------ lookups

int model_mixing::find_idxSolute_Results(one_water_result *result, QString name)
{
    return mixing_model::find_solute(result, name);
}

int model_mixing::find_idxGas_Results(one_water_result *result, QString name)
{
    return mixing_model::find_gas(result, name);
}

int model_mixing::find_idxElement_Results(one_water_result *result, QString name)
{
    return mixing_model::find_element(result, name);
}

int model_mixing::find_idxElement_comp(one_water_result *result, QString name)
{
    return mixing_model::find_element(result, name);
}

// Needed because a row number is not a solute's position in the batch: hydrogen and oxygen are
// left out of this table, and sorting reorders the rest.
int model_mixing::find_idxSolute_solutesTable(QString name) { return find_row(ui->tableWidget_solutes, name); }

int model_mixing::find_idxGas_gasesTable(QString name) { return find_row(ui->tableWidget_gases, name); }

// Gives the zero-based position in the batch, one less than the index in a water list. The first
// exact match wins; -1 stands for no match as well as for no batch.
int model_mixing::find_idxWater_Batch(QString name)
{
    if (!batch)
        return -1;
    const QList<one_water *> &waters = batch->sdata->waters;
    for (int i = 0; i < waters.size(); ++i) {
        if (waters.at(i)->name == name)
            return i;
    }
    return -1;
}
