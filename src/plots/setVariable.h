#pragma once
// The axis-variable chooser: a modal dialog in which the user picks a category, one variable
// of it and, for solutes and solids, a quantity type. The plots window reads the choice through
// the result operations after an accepted run. Each category remembers its row and type while
// the dialog lives; a new dialog starts on the first water property again.

#include "plot_records.h"

#include <QDialog>
#include <QList>
#include <QString>

class QTableWidgetItem;

QT_BEGIN_NAMESPACE
namespace Ui {
class setVariable;
}
QT_END_NAMESPACE

class setVariable : public QDialog
{
    Q_OBJECT

public:
    explicit setVariable(QWidget *parent = nullptr);
    ~setVariable() override;
    setVariable(const setVariable &) = delete;
    setVariable &operator=(const setVariable &) = delete;

    // Hands in the name and type-name lists and opens on the water properties. The axis's
    // current category and name are kept but do not choose the start.
    void setup_axisVariable(QList<QString> waterProps, QList<QString> solutes, QList<QString> solids,
                            QList<QString> gases, QList<QString> waterPropTypes, QList<QString> soluteTypes,
                            QList<QString> solidTypes, QList<QString> gasTypes, category_variable axisCategory,
                            QString axisName);

    int result_varCategory() const { return int(category); }
    QString result_variable() const { return variable; }
    // The checked category's type index less one: 0.. for solutes and solids, -1 for water
    // properties, -2 for the water data order.
    int result_typeIndex() const;

    // "Water property", "Solute", "Solid", "Gas", "Water data order"; empty for another value.
    static QString convert_category_string(category_variable c);

    // Fills the table; the row of the current variable becomes the current cell.
    void populate_table(QList<QString> names, category_variable c);
    // Enables "Select" when the choice is complete; returns the new state.
    bool evaluate_selection();

    void settings_read();
    void settings_write();

public slots:
    void on_radioButton_waterProp_clicked(bool checked);
    void on_radioButton_solute_clicked(bool checked);
    void on_radioButton_solid_clicked(bool checked);
    void on_radioButton_gas_clicked(bool checked);
    void on_radioButton_dataOrder_clicked(bool checked);
    void on_comboBox_types_currentIndexChanged(int index);
    void on_tableWidget_variables_itemClicked(QTableWidgetItem *item);
    void on_pushButton_select_clicked();
    void on_pushButton_cancel_clicked();

private:
    // The category whose radio button is checked, of the four with remembered state; -1 none.
    int checked_slot() const;
    // Water property, solute or solid: refills the type box and the table from the memory.
    void show_category(category_variable c, const QList<QString> &names, const QList<QString> &types,
                       const QString &firstType);

    Ui::setVariable *form;
    category_variable category = cat_unset;
    QString variable;
    QString typeText;
    QList<QString> namesWater, namesSolutes, namesSolids, namesGases;
    QList<QString> typesWater, typesSolutes, typesSolids, typesGases;
    QList<QString> namesDataOrder;  // stays empty
    category_variable givenCategory = cat_unset;
    QString givenName;
    // Per category water property, solute, solid and gas.
    int rememberedType[4] = {0, 0, 0, 0};
    int rememberedRow[4] = {0, 0, 0, 0};
};
