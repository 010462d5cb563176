/*
 * Keeps the user's choice in category, variable and typeText, plus a remembered row and type for
 * each category that has a slot. setup_axisVariable has to come first, since the name and type
 * lists are empty until it runs. For water properties, solutes and solids a click on the category
 * goes through show_category, which restores the remembered position and refills the type box and
 * the table. Clicks in the table and changes of the type store the new position again. These paths
 * end in evaluate_selection, which decides whether the choice can be confirmed.
 */
#include "setVariable.h"

#include "ui_setVariable.h"

#include <QButtonGroup>
#include <QHeaderView>
#include <QSettings>
#include <QSignalBlocker>
#include <QTableWidgetItem>

namespace {

const char *const settingsGroup = "variableX";

} // namespace

setVariable::setVariable(QWidget *parent) : QDialog(parent), form(new Ui::setVariable)
{
    form->setupUi(this);
    form->label_variableAxis->hide();
    form->radioButton_axisX->hide();
    form->radioButton_axisY->hide();
    // Two exclusive groups: the categories, and the axes inside the group box.
    auto *categories = new QButtonGroup(this);
    for (QRadioButton *b : {form->radioButton_waterProp, form->radioButton_solute, form->radioButton_solid,
                            form->radioButton_gas, form->radioButton_dataOrder})
        categories->addButton(b);
    auto *axes = new QButtonGroup(this);
    axes->addButton(form->radioButton_axisX);
    axes->addButton(form->radioButton_axisY);
    // With default and auto-default off, the Enter key in the dialog does not press either button.
    for (QPushButton *b : {form->pushButton_select, form->pushButton_cancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    {
        // The first item moves the box from index -1 to 0, which would run the index slot that
        // setupUi connects by name; the blocker holds that back.
        const QSignalBlocker block(form->comboBox_types);
        form->comboBox_types->addItem(QStringLiteral(" Select"));
    }
    form->tableWidget_variables->setEditTriggers(QAbstractItemView::NoEditTriggers);
    form->tableWidget_variables->setSelectionMode(QAbstractItemView::SingleSelection);
    settings_read();
}

setVariable::~setVariable()
{
    // Frees only the struct of widget pointers; the widgets themselves are children of the dialog
    // and go with it.
    delete form;
}

void setVariable::setup_axisVariable(QList<QString> waterProps, QList<QString> solutes, QList<QString> solids,
                                     QList<QString> gases, QList<QString> waterPropTypes,
                                     QList<QString> soluteTypes, QList<QString> solidTypes,
                                     QList<QString> gasTypes, category_variable axisCategory, QString axisName)
{
    form->radioButton_axisX->setChecked(true);
    form->radioButton_axisY->setEnabled(false);
    form->radioButton_axisY->hide();

    givenCategory = axisCategory;
    givenName = axisName;
    namesWater = waterProps;
    namesSolutes = solutes;
    namesSolids = solids;
    namesGases = gases;
    typesWater = waterPropTypes;
    typesSolutes = soluteTypes;
    typesSolids = solidTypes;
    typesGases = gasTypes;

    category = cat_waterProperty;
    form->radioButton_waterProp->setChecked(true);
    // setChecked does not emit clicked, so the handler is called directly. It reads the lists,
    // which is why they are stored above. The remembered rows and types are not reset here, so a
    // second call on the same dialog opens at the row last clicked.
    on_radioButton_waterProp_clicked(true);
    form->lineEdit_variable->setText(variable);
}

int setVariable::result_typeIndex() const
{
    const int slot = checked_slot();
    // Index 0 of the type box is the placeholder, so the first real type at index 1 gives 0. Water
    // properties have only the placeholder and give -1.
    return slot < 0 ? -2 : rememberedType[slot] - 1;
}

QString setVariable::convert_category_string(category_variable c)
{
    switch (c) {
    case cat_waterProperty: return QStringLiteral("Water property");
    case cat_solute: return QStringLiteral("Solute");
    case cat_solid: return QStringLiteral("Solid");
    case cat_gas: return QStringLiteral("Gas");
    case cat_waterDataOrder: return QStringLiteral("Water data order");
    default: return QString();
    }
}

// Rebuilds the rows from the names, but takes the category text, type and variable from the
// fields, so callers set those first. The second parameter is not used.
void setVariable::populate_table(QList<QString> names, category_variable)
{
    QTableWidget *t = form->tableWidget_variables;
    t->clear();
    t->setColumnCount(1);
    t->setRowCount(0);
    t->horizontalHeader()->setVisible(false);
    t->horizontalHeader()->setStretchLastSection(true);
    t->verticalHeader()->setMinimumWidth(30);
    for (const QString &name : names) {
        const int row = t->rowCount();
        t->insertRow(row);
        auto *item = new QTableWidgetItem(name);
        item->setTextAlignment(Qt::AlignCenter);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        t->setItem(row, 0, item);
        t->setRowHeight(row, 20);
    }
    // The lookup is by text, so with a repeated name the first such row becomes current. A
    // variable that is not in the list leaves no current cell. Setting the cell this way does not
    // emit itemClicked, so the remembered row stays as it was.
    const qsizetype current = names.indexOf(variable);
    if (current >= 0)
        t->setCurrentCell(int(current), 0);
    form->lineEdit_category->setText(convert_category_string(category));
    form->lineEdit_type->setText(typeText);
    form->lineEdit_variable->setText(variable);
    evaluate_selection();
}

bool setVariable::evaluate_selection()
{
    const int t = form->comboBox_types->currentIndex();
    // Index 0 is the placeholder and does not count as a type: with three types, 1 to 3 pass,
    // while 0 and the -1 of an empty box fail.
    auto typed = [t](const QList<QString> &types) { return t >= 1 && t <= types.size(); };
    bool ok = true;
    switch (category) {
    case cat_waterProperty: ok = namesWater.contains(variable); break;
    case cat_solute: ok = namesSolutes.contains(variable) && typed(typesSolutes); break;
    case cat_solid: ok = namesSolids.contains(variable) && typed(typesSolids); break;
    case cat_gas: ok = namesGases.contains(variable) && typed(typesGases); break;
    default: ok = true; break;
    }
    form->pushButton_select->setEnabled(ok);
    return ok;
}

// The category values double as indexes into rememberedType and rememberedRow, so these four must
// stay within 0 to 3. Callers test for -1 before indexing; the water data order gives -1 because
// it has no slot.
int setVariable::checked_slot() const
{
    if (form->radioButton_waterProp->isChecked())
        return cat_waterProperty;
    if (form->radioButton_solute->isChecked())
        return cat_solute;
    if (form->radioButton_solid->isChecked())
        return cat_solid;
    if (form->radioButton_gas->isChecked())
        return cat_gas;
    return -1;
}

void setVariable::show_category(category_variable c, const QList<QString> &names, const QList<QString> &types,
                                const QString &firstType)
{
    category = c;
    // value() returns an empty string when the row is beyond the list, so an empty category ends
    // with no variable and Select disabled.
    variable = names.value(rememberedRow[c]);
    {
        // Without the blocker, clearing and refilling the box would run the index slot and
        // overwrite rememberedType: a remembered 2 would become -1 and then 0 before it is read
        // below.
        const QSignalBlocker block(form->comboBox_types);
        form->comboBox_types->clear();
        form->comboBox_types->addItem(firstType);
        form->comboBox_types->addItems(types);
        form->comboBox_types->setCurrentIndex(rememberedType[c]);
    }
    // The blocked slot did not update the type text, so it is done here, before populate_table
    // shows it.
    typeText = form->comboBox_types->currentText();
    form->lineEdit_type->setText(typeText);
    populate_table(names, c);
}

void setVariable::on_radioButton_waterProp_clicked(bool)
{
    form->radioButton_waterProp->setChecked(true);
    show_category(cat_waterProperty, namesWater, {}, QStringLiteral(" N/A"));
}

void setVariable::on_radioButton_solute_clicked(bool)
{
    form->radioButton_solute->setChecked(true);
    show_category(cat_solute, namesSolutes, typesSolutes, QStringLiteral(" Select"));
}

void setVariable::on_radioButton_solid_clicked(bool)
{
    form->radioButton_solid->setChecked(true);
    show_category(cat_solid, namesSolids, typesSolids, QStringLiteral(" Select"));
}

void setVariable::on_radioButton_gas_clicked(bool)
{
    // The gas category is not offered yet; its button stays disabled.
    const QSignalBlocker block(form->comboBox_types);
    form->comboBox_types->clear();
    form->comboBox_types->addItem(QStringLiteral(" Select"));
}

// The remembered rows and types are left alone, so going back to another category restores its
// position. The name list is empty, which clears the table, and evaluate_selection accepts this
// category without a variable or type.
void setVariable::on_radioButton_dataOrder_clicked(bool)
{
    form->radioButton_dataOrder->setChecked(true);
    category = cat_waterDataOrder;
    variable = QStringLiteral("N/A");
    {
        const QSignalBlocker block(form->comboBox_types);
        form->comboBox_types->clear();
        form->comboBox_types->addItem(QStringLiteral(" N/A"));
        form->comboBox_types->setCurrentIndex(0);
    }
    typeText = QStringLiteral(" N/A");
    form->lineEdit_type->setText(typeText);
    populate_table(namesDataOrder, cat_waterDataOrder);
}

void setVariable::on_comboBox_types_currentIndexChanged(int index)
{
    variable = form->lineEdit_variable->text();
    typeText = form->comboBox_types->currentText();
    form->lineEdit_type->setText(typeText);
    // The index is filed under the category whose button is checked, which is where
    // result_typeIndex later looks it up.
    const int slot = checked_slot();
    if (slot >= 0)
        rememberedType[slot] = index;
    else if (form->radioButton_dataOrder->isChecked())
        typeText = QStringLiteral("N/A");
    evaluate_selection();
}

void setVariable::on_tableWidget_variables_itemClicked(QTableWidgetItem *)
{
    typeText = form->comboBox_types->currentText();
    // The click has already made its cell the current one, so the current item stands in for the
    // unused argument.
    const QTableWidgetItem *current = form->tableWidget_variables->currentItem();
    variable = current ? current->text() : QString();
    form->lineEdit_variable->setText(variable);
    const int slot = checked_slot();
    if (slot >= 0)
        rememberedRow[slot] = form->tableWidget_variables->currentRow();
    evaluate_selection();
}

void setVariable::on_pushButton_select_clicked()
{
    if (form->radioButton_dataOrder->isChecked()) {
        variable = QStringLiteral("Water data order");
    } else {
        // Read again from the table, because the arrow keys move the current cell without emitting
        // itemClicked.
        const QTableWidgetItem *current = form->tableWidget_variables->currentItem();
        variable = current ? current->text() : QStringLiteral("No Data");
    }
    typeText = form->comboBox_types->currentText();
    form->lineEdit_category->setText(convert_category_string(category));
    form->lineEdit_variable->setText(variable);
    form->lineEdit_type->setText(typeText);
    const int slot = checked_slot();
    if (slot >= 0)
        rememberedType[slot] = form->comboBox_types->currentIndex();
    settings_write();
    // The order matters: accept() hides the dialog, so close() finds it hidden and leaves the
    // result accepted. Closing a QDialog that is still visible rejects it.
    accept();
    close();
}

void setVariable::on_pushButton_cancel_clicked()
{
    // The window geometry is kept after a cancel as well. The choice is not rolled back, so the
    // result functions count only after an accepted run.
    settings_write();
    reject();
    close();
}

void setVariable::settings_read()
{
    QSettings s;
    s.beginGroup(QLatin1String(settingsGroup));
    const QByteArray geometry = s.value(QStringLiteral("geometry")).toByteArray();
    // On a first run the key is missing and the array is empty; the size from the form then stays.
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    s.endGroup();
}

void setVariable::settings_write()
{
    QSettings s;
    s.beginGroup(QLatin1String(settingsGroup));
    s.setValue(QStringLiteral("geometry"), saveGeometry());
    s.endGroup();
    s.sync();
}
