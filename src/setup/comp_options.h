#pragma once
// The modal dialog in which the user chooses the alternative composition condition of one
// element of a water: a swap with a solid reaction of the database (with an optional
// saturation factor), or with a redox pair of the batch, balanced by the Nernst equation
// or by the ratio of the pair's two solutes. It changes nothing itself; the page reads the
// choice through the retrieve operations after the dialog was accepted.

#include "foundation/ui/format_style.h"
#include "foundation/global.h"
#include "foundation/ui/screen_info.h"

#include <QDialog>
#include <QList>
#include <QString>

class QLineEdit;
class QTableWidgetItem;
class dbreader;
class sbatch;
struct one_elementComp;
struct one_rxn;
struct one_rxnRedox;
struct one_water;

QT_BEGIN_NAMESPACE
namespace Ui {
class comp_options;
}
QT_END_NAMESPACE

class comp_options : public QDialog
{
    Q_OBJECT

public:
    explicit comp_options(QWidget *parent = nullptr);
    ~comp_options() override;
    comp_options(const comp_options &) = delete;
    comp_options &operator=(const comp_options &) = delete;

    // current: the element's present solid or pair, or empty; comp may be null.
    void set_swap_solid(QString element, QString current, one_elementComp *comp, sbatch *batch, dbreader *reader,
                        one_water *water);
    void set_swap_redox(QString element, QString current, one_elementComp *comp, sbatch *batch, dbreader *reader,
                        one_water *water);

    // Solid-swap candidates, from the database's solid reactions in database order.
    QList<one_rxn *> compile_optionSwap_list_H(QString);
    QList<one_rxn *> compile_optionSwap_list_O2aq(QString element);
    QList<one_rxn *> compile_optionSwap_list(QString element);
    // Redox candidates, from the batch's redox pairs in order.
    QList<one_rxnRedox *> compile_optionRedox_list_solute(QString solute);
    QList<one_rxnRedox *> compile_optionRedox_list_element(QString element);
    void populate_table_solids();
    void populate_table_redox();

    QString retrieve_name_rxn() const { return selection; }
    bool retrieve_stat_satFactor() const;
    double retrieve_satFactor() const;
    // 0 Nernst equation, 1 Nernst with the water redox pair (H and O2(aq)), 2 solutes ratio.
    int retrieve_eqn_type();
    double retrieve_solutesRatio() const;
    QList<QString> retrieve_solutesName() const;

    void settings_read();
    void settings_write();

public slots:
    void on_lineEdit_search_textChanged(const QString &text);
    void on_tableWidget_list_itemClicked(QTableWidgetItem *item);
    void on_lineEdit_satFactor_textEdited(const QString &text);
    void on_lineEdit_satFactor_editingFinished();
    void on_lineEdit_solRatio_textEdited(const QString &text);
    void on_lineEdit_solRatio_editingFinished();
    void on_checkBox_satFactor_stateChanged(int state);
    void on_radioButton_solRatio_clicked(bool checked);
    void on_radioButton_nernstEqn_clicked(bool checked);
    void on_pushButton_save_clicked();
    void on_pushButton_cancel_clicked();

private:
    Ui::comp_options *ui;
    sbatch *batch = nullptr;           // not owned
    dbreader *db_reader = nullptr;     // not owned
    one_water *water = nullptr;        // not owned
    one_elementComp *elem_comp = nullptr; // the element's condition, kept by the redox set-up
    QString element;                   // the element symbol, or the O2(aq) name
    QList<one_rxn *> solid_candidates;
    QList<one_rxnRedox *> redox_candidates;
    QString selection;                 // the chosen reaction or pair name; empty: none
    bool solid_mode = true;            // solid swap, else redox swap
    int eqn_type_last = 0;             // what retrieve_eqn_type returned last
    double sat_factor = 1.0;           // current saturation factor
    double sat_factor_initial = 1.0;   // the factor the dialog was opened with
    double sol_ratio = 1.0;            // current solutes ratio
    double sol_ratio_initial = 1.0;    // the ratio the dialog was opened with
    global glob;
    screen_info screen;
    format_style fmt;

    // Takes the element, its present choice and the data for either set-up, and fixes its kind.
    void bind_swap(const QString &element, const QString &current, sbatch *batch, dbreader *reader, one_water *water,
                   bool solids);
    // True for the batch's hydrogen and O2(aq) names.
    bool water_pair_element() const;
    // The water's conditions name the solid or the pair (any option).
    bool solid_in_use(const QString &name) const;
    bool redox_in_use(const QString &name) const;
    bool all_solutes_in_batch(const one_rxn *rxn);
    QTableWidgetItem *add_row(const QString &text);
    // A candidate row; one in use elsewhere is marked and, unless it is the selection, disabled.
    void add_candidate_row(const QString &name, bool inUse);
    // Shows a field as being edited.
    void mark_field_edited(QLineEdit *field);
    // Takes a finished field's value unless negative, and shows the value kept.
    void take_field_value(QLineEdit *field, double &value);
    void append_description(const QString &text);
};
