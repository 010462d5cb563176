// The Variables tab: the variable tables, their views and selections, and the axis chooser.

#include "plots_driver.h"

#include "foundation/ui/dialog_gates.h"
#include "setVariable.h"
#include "ui_plots_driver.h"

#include <QBrush>
#include <QSignalBlocker>

namespace {

// Left without ItemIsEditable, so a name cannot be typed over; follow_selection reads the cell
// text back as the variable's name. The table takes ownership of the item through setItem.
QTableWidgetItem *name_item(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

// An element heading: red, left-aligned, with a table item's default flags.
QTableWidgetItem *heading_item(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    item->setForeground(QBrush(Qt::red, Qt::SolidPattern));
    return item;
}

// Each row gives exactly one text, an empty one where no item is set, so a position in the result
// is also a row number, as select_all needs.
QList<QString> row_texts(const QTableWidget *table)
{
    QList<QString> texts;
    for (int r = 0; r < table->rowCount(); ++r)
        texts.append(table->item(r, 0) ? table->item(r, 0)->text() : QString());
    return texts;
}

} // namespace

// This list and the one from texts_of belong together: entry i here is the row, entry i there its
// text. Both methods must map a table the same way, and a table they do not name falls through to
// the water properties.
QList<int> &plots_driver::rows_of(QTableWidget *table)
{
    if (table == form->tableWidget_solutes)
        return rowsSolutes;
    if (table == form->tableWidget_solids)
        return rowsSolids;
    return rowsWaterProps;
}

QList<QString> &plots_driver::texts_of(QTableWidget *table)
{
    if (table == form->tableWidget_solutes)
        return selSolutes;
    if (table == form->tableWidget_solids)
        return selSolids;
    return selWaterProps;
}

void plots_driver::fill_table(QTableWidget *table, const QList<QString> &rows, int height)
{
    QList<variable_lists::table_row> plain;
    for (const QString &r : rows)
        plain.append({r, false});
    fill_table(table, plain, height);
}

// Refilling drops the table's selection, because the old row numbers would point at other
// variables. The blocker covers the rebuild, so the selection slots do not run over half-filled
// rows; as no signal reports the loss, both lists are cleared by hand afterwards.
void plots_driver::fill_table(QTableWidget *table, const QList<variable_lists::table_row> &rows, int height)
{
    {
        const QSignalBlocker block(table);
        table->clearSelection();
        table->setRowCount(0);
        table->setColumnCount(1);
        for (const variable_lists::table_row &r : rows) {
            const int row = table->rowCount();
            table->insertRow(row);
            table->setItem(row, 0, r.header ? heading_item(r.text) : name_item(r.text));
            table->setRowHeight(row, height);
        }
    }
    rows_of(table).clear();
    texts_of(table).clear();
}

void plots_driver::setup_table_waterProps()
{
    namesWaterProps = variable_lists::water_property_names(listExtraLabels);
    fill_table(form->tableWidget_waterProps, namesWaterProps, 14);
}

void plots_driver::setup_variablesPage()
{
    rebuild_variables();
}

void plots_driver::on_tabWidget_currentChanged(int index)
{
    if (index == 1)
        rebuild_variables();
}

// Collects the variables anew from dataStack and refills all three tables, which empties all three
// selections. The name and record lists are kept because the sort methods and the axis chooser
// take their names from them later without collecting again.
void plots_driver::rebuild_variables()
{
    setup_table_waterProps();
    const variable_lists::stack_variables vars = variable_lists::collect(dataStack);
    namesSolutes = vars.solutes;
    recordsSolutes = vars.soluteRecords;
    namesGases = vars.gases;
    recordsGases = vars.gasRecords;
    namesSolids = vars.solids;
    listVar_solutes_cleanup();
    listVar_solids_cleanup();
    fill_table(form->tableWidget_solutes, namesSolutes, 20);
    fill_table(form->tableWidget_solids, namesSolids, 20);
    // Fires a change only if another category was showing;
    // on_comboBox_category_currentIndexChanged then turns the page.
    form->comboBox_category->setCurrentIndex(0);
}

void plots_driver::on_comboBox_category_currentIndexChanged(int index)
{
    switch (index) {
    case page_water:
        form->stackedWidget_variables->setCurrentIndex(0);
        // Filling the table again clears selWaterProps, so water properties have to be selected
        // anew after coming back from another category. The other two tables are not refilled here
        // and keep their selections.
        setup_table_waterProps();
        break;
    case page_solutes:
        form->stackedWidget_variables->setCurrentIndex(1);
        break;
    case page_solids:
        form->stackedWidget_variables->setCurrentIndex(2);
        break;
    default:
        break;
    }
}

void plots_driver::populate_solutesTable()
{
    fill_table(form->tableWidget_solutes, namesSolutes, 14);
}

void plots_driver::sort_solutesTable_basis()
{
    // Carries only the names and records of the solutes to basis_rows. namesSolutes keeps its own
    // order, so populate_solutesTable can bring the plain list back.
    variable_lists::stack_variables vars;
    vars.solutes = namesSolutes;
    vars.soluteRecords = recordsSolutes;
    fill_table(form->tableWidget_solutes, variable_lists::basis_rows(vars), 14);
}

void plots_driver::sort_solutesTable_elements()
{
    variable_lists::stack_variables vars;
    vars.solutes = namesSolutes;
    vars.soluteRecords = recordsSolutes;
    fill_table(form->tableWidget_solutes, variable_lists::element_rows(vars, dataStack), 14);
}

void plots_driver::populate_solidsTable()
{
    fill_table(form->tableWidget_solids, namesSolids, 14);
}

void plots_driver::sort_solidsTable(int how)
{
    fill_table(form->tableWidget_solids, variable_lists::solid_rows(namesSolids, how), 14);
}

void plots_driver::on_comboBox_solutesSort_currentIndexChanged(int index)
{
    // Sorting moves the names to other rows, so the selection cannot be carried over.
    clear_selection(form->tableWidget_solutes);
    switch (index) {
    case 1: sort_solutesTable_basis(); break;
    case 2: sort_solutesTable_elements(); break;
    default: populate_solutesTable(); break;
    }
}

void plots_driver::on_comboBox_solidsSort_currentIndexChanged(int index)
{
    clear_selection(form->tableWidget_solids);
    if (index == 1 || index == 2)
        sort_solidsTable(index);
    else
        populate_solidsTable();
}

void plots_driver::on_comboBox_solutesType_currentIndexChanged(int) {}

void plots_driver::on_comboBox_solidsType_currentIndexChanged(int) {}

// Rebuilds the texts from the ordered rows each time, so plots get the variables in that order:
// rows 5 and 2 give the text of row 5 first, then that of row 2. The table has one column, so a
// selected row appears just once in now.
void plots_driver::follow_selection(QTableWidget *table)
{
    const QSignalBlocker block(table);
    QList<int> now;
    for (const QModelIndex &i : table->selectionModel()->selectedIndexes())
        now.append(i.row());
    // The selection model does not report the order of selection: diff against the last one.
    QList<int> &rows = rows_of(table);
    rows = variable_lists::selection_order(rows, now);
    QList<QString> &texts = texts_of(table);
    texts.clear();
    for (int r : std::as_const(rows))
        texts.append(table->item(r, 0) ? table->item(r, 0)->text() : QString());
}

// With the table's signals blocked, follow_selection does not run on the clearing, so the two
// lists are emptied here directly.
void plots_driver::clear_selection(QTableWidget *table)
{
    const QSignalBlocker block(table);
    rows_of(table).clear();
    texts_of(table).clear();
    table->clearSelection();
}

// Adds to the selection rather than replacing it. row_texts also holds any element headings, while
// names lists the variables alone. The rows are selected with signals blocked and followed up
// once; otherwise each new row would trigger follow_selection, which rescans the whole selection,
// so 50 rows would mean 50 scans.
void plots_driver::select_all(QTableWidget *table, const QList<QString> &names)
{
    const QList<int> add = variable_lists::select_all_rows(row_texts(table), names, rows_of(table));
    {
        const QSignalBlocker block(table);
        for (int r : add)
            table->selectionModel()->select(table->model()->index(r, 0), QItemSelectionModel::Select);
    }
    follow_selection(table);
}

void plots_driver::on_tableWidget_waterProps_itemSelectionChanged()
{
    follow_selection(form->tableWidget_waterProps);
}

void plots_driver::on_tableWidget_solutes_itemSelectionChanged()
{
    follow_selection(form->tableWidget_solutes);
}

void plots_driver::on_tableWidget_solids_itemSelectionChanged()
{
    follow_selection(form->tableWidget_solids);
}

void plots_driver::on_pushButton_allListWaterprops_clicked()
{
    select_all(form->tableWidget_waterProps, namesWaterProps);
}

void plots_driver::on_pushButton_allListSolutes_clicked()
{
    select_all(form->tableWidget_solutes, namesSolutes);
}

void plots_driver::on_pushButton_allListSolids_clicked()
{
    select_all(form->tableWidget_solids, namesSolids);
}

void plots_driver::on_pushButton_clearListWaterProps_clicked()
{
    clear_selection(form->tableWidget_waterProps);
}

void plots_driver::on_pushButton_clearListSolutes_clicked()
{
    clear_selection(form->tableWidget_solutes);
}

void plots_driver::on_pushButton_clearListSolids_clicked()
{
    clear_selection(form->tableWidget_solids);
}

void plots_driver::on_pushButton_setVariableX_clicked()
{
    choose_axis(true);
}

void plots_driver::on_pushButton_setVariableY_clicked()
{
    choose_axis(false);
}

// One method serves both axes: axis refers to choiceX or choiceY and is changed in place. On
// cancel, the stored choice and the text field stay as they were. The name stored for X is what
// on_pushButton_plot_clicked tests before a scatter plot.
void plots_driver::choose_axis(bool xAxis)
{
    if (dataStack.isEmpty()) {
        notice(tr("No data set has been selected"));
        return;
    }
    axis_choice &axis = xAxis ? choiceX : choiceY;
    setVariable dialog(this);
    dialog.setWindowTitle(xAxis ? tr("X Variable Selection") : tr("Y Variable Selection"));
    dialog.setup_axisVariable(namesWaterProps, namesSolutes, namesSolids, namesGases, {},
                              variable_lists::solute_types(), variable_lists::solid_types(), {}, axis.category,
                              axis.name);
    if (dialog_gates::current().run_dialog(&dialog) != QDialog::Accepted)
        return;
    axis.category = category_variable(dialog.result_varCategory());
    axis.typeIndex = dialog.result_typeIndex();
    axis.name = dialog.result_variable();
    QLineEdit *field = xAxis ? form->lineEdit_variableX : form->lineEdit_variableY;
    field->setText(axis.name);
    field->setAlignment(Qt::AlignCenter);
}
