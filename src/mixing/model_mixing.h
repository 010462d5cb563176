#pragma once
// The mixing window: derives a new water from two speciated waters of the open batch, by
// mixing them by volume at a target temperature, or by titrating one with the other to a
// target element concentration or pH. Three tables compare water one, water two and the
// model water of the last run; the model water can be shown in the result viewer and saved
// as a new water of the batch.
//
// The window owns the model waters it makes (each run makes one) and the result viewers it
// opens, and frees them when it goes, so a viewer never shows a freed water. The arithmetic
// lives in mixing_model, the water check in mixing_consistency, the speciation behind
// mixing_engine. The work is split by duty: model_mixing.cpp the frame and set-up,
// model_mixing_runs.cpp the runs, model_mixing_checks.cpp the checks, view and save,
// model_mixing_tables.cpp the comparison tables and model_mixing_inputs.cpp the input slots.

#include "foundation/ui/format_style.h"
#include "foundation/global.h"
#include "mixing_engine.h"
#include "mixing_rows.h"
#include "foundation/properties_water.h"
#include "foundation/ui/screen_info.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class sbatch;
struct one_water;
struct one_water_result;
struct sim_data;
namespace mixing_model {
struct check_inputs;
}

QT_BEGIN_NAMESPACE
namespace Ui {
class model_mixing;
}
QT_END_NAMESPACE

// The result viewer as the mixing window uses it, installed by whoever links the viewer.
struct mixing_viewer
{
    // A new parentless result viewer window.
    std::function<QWidget *()> create;
    // Loads the batch and the model water (not one of the batch's) into the viewer, which
    // computes the saturation of every water that has a result and shows the model water.
    std::function<void(QWidget *viewer, sbatch *batch, one_water *model)> show_mixed;
};

class model_mixing : public QWidget
{
    Q_OBJECT

public:
    explicit model_mixing(QWidget *parent = nullptr);
    ~model_mixing() override;
    model_mixing(const model_mixing &) = delete;
    model_mixing &operator=(const model_mixing &) = delete;

    // --- frame and set-up (model_mixing.cpp)
    // The two entries: each may be called any number of times on the same window.
    void setup_modelData_mixing(sbatch *batch);
    void setup_modelData_titration(sbatch *batch);
    // "mixing" or "titration", the mode of the last set-up.
    QString prepared_model() const;
    void settings_read();
    void settings_write();
    void setup_tables();
    void comboBox_accumulate_waters();
    void comboBox_accumulate_elements();
    void comboBox_accumulate_concnUnits();
    void comboBox_accumulate_sortOrder();
    // Blanks column 1, 2 or 3 of the three tables; any other column is left alone.
    void clear_solutes_columnWater(int column);
    // Fills waters_consistent and keeps the report for the log (mixing_consistency); 0.
    int check_waterDataConsistency();

    // Replaces the engine of the runs (tests); the window owns it.
    void set_engine(std::unique_ptr<mixing_engine> e);
    // Installs the result viewer of View Result; without one View Result does nothing.
    void set_viewer(mixing_viewer v) { viewer = std::move(v); }
    // Deletes the result viewers this window opened: they read the batch, which goes with
    // the page that opened the window.
    void close_viewers();
    // The result viewers this window opened that are still open.
    QList<QWidget *> open_viewers() const;
    // The model water of the last run, or none; the window owns it.
    one_water *model_water() const { return water_model; }

    // --- runs (model_mixing_runs.cpp)
    void set_waterComposition(double x);
    int waterMixing_prep();
    // Speciates water and completes its result as the set-up page does; true when the
    // run failed (the water keeps the result it had).
    bool waterMixing_simulate(one_water *water);
    // Shows the completed result of the model water in column 3.
    void manage_results_waterMixing(one_water *water);
    bool waterTitration_element_prep();
    int waterTitration_pH_prep();
    bool waterTitration_pH_simulate();
    bool waterTitration_element_simulate();
    void manage_results_waterTitration(one_water *water);
    int waterTitration_prep();

    // --- checks, view and save (model_mixing_checks.cpp)
    // True when at least one problem was found; the problems go to the log.
    bool waterMixing_prepCheck();
    bool waterTitration_prepCheck();
    void view_modelResults();
    void save_result_newWater(one_water *water);

    // --- comparison tables (model_mixing_tables.cpp)
    void populate_solutes_columnNames();
    QComboBox *comboBox_Water_type_H();
    void populate_solutes_columnWater(one_water *water, int column);
    double get_resultConcnSolute_unit(one_water_result *result, units_concn unit, QString name);
    double get_resultConcnGas_unit(one_water_result *result, units_concn_gas unit, QString name);
    void retrieve_waterComps();
    // Each lookup gives the index of the first match (names compared with case), or -9.
    int find_idxSolute_Results(one_water_result *result, QString name);
    int find_idxGas_Results(one_water_result *result, QString name);
    int find_idxElement_Results(one_water_result *result, QString name);
    int find_idxElement_comp(one_water_result *result, QString name);
    int find_idxSolute_solutesTable(QString name);
    int find_idxGas_gasesTable(QString name);
    // Index of the first batch water named exactly so, or -1.
    int find_idxWater_Batch(QString name);

signals:
    void signal_newWater_added();

public slots:
    void set_jsdbFile_fields(QString path);
    void soluteChanged_H(int index);

    void on_pushButton_mix_clicked();
    void on_pushButton_titrate_clicked();
    void on_pushButton_viewMixingModel_clicked();
    void on_pushButton_viewTitrationModel_clicked();
    void on_pushButton_saveWater_mixing_clicked();
    void on_pushButton_saveWater_titration_clicked();

    void on_comboBox_sortOrder_currentIndexChanged(int option);
    void on_comboBox_concnUnits_currentIndexChanged(int index);
    void on_comboBox_concnUnits_gas_currentIndexChanged(int index);

    void on_comboBox_waterOne_currentIndexChanged(int index);
    void on_comboBox_waterTwo_currentIndexChanged(int index);
    void on_comboBox_elements_currentIndexChanged(int index);
    void on_comboBoxMix_concnUnits_currentIndexChanged(int index);
    void on_checkBox_H_clicked(bool checked);
    void on_lineEdit_mixPercent_one_textEdited(const QString &text);
    void on_lineEdit_mixPercent_two_textEdited(const QString &text);
    void on_lineEdit_TC_target_textEdited(const QString &text);
    void on_lineEdit_concn_target_textEdited(const QString &text);
    void on_lineEdit_mixPercent_one_editingFinished();
    void on_lineEdit_mixPercent_two_editingFinished();
    void on_lineEdit_TC_target_editingFinished();
    void on_lineEdit_concn_target_editingFinished();
    void on_pushButton_close_clicked();
    void on_comboBox_path_activated(int index);
    void on_pushButton_saveConfig_clicked();
    void on_pushButton_saveAsConfig_clicked();

private:
    Ui::model_mixing *ui;
    QWidget *page = nullptr;              // the form's widget, inside the window's scroll area
    global glb;
    screen_info screen;
    format_style style;
    properties_water props;

    sbatch *batch = nullptr;              // the batch worked on, not owned
    bool is_titration = false;            // the mode of the last set-up
    int idx_concnUnit = 0;                // units_concn of the comparison tables
    int idx_concnUnitMix = 0;             // units_concn of the element fields
    int idx_typeH = 0;                    // units_H of the H row; kept across set-ups
    bool changed_mixing = false;          // mixing inputs edited since the last mixing run
    bool changed_titration = false;       // titration inputs edited since the last titration
    QList<bool> waters_consistent;        // per batch water: it passed the data check
    int idx_waterOne = 0;                 // batch positions taken by the run checks
    int idx_waterTwo = 0;
    int idx_comboWaterOne = -1;           // last accepted entry of each water list
    int idx_comboWaterTwo = -1;
    int idx_element = 0;                  // batch position of the titrated element
    double volume_one = 0.0;              // percents read by the mixing check
    double volume_two = 0.0;
    double percent_one = 0.0;             // percents typed, or found by a titration
    double percent_two = 0.0;
    double percent_one_last = 100.0;      // last accepted percents
    double percent_two_last = 0.0;
    double TC_target = 0.0;               // target temperature, degC
    QList<one_sorter> sorters_solutes;    // rows of the comparison lists
    QList<one_sorter> sorters_gases;
    one_water *water_model = nullptr; // model water of the last run, owned by models
    QPointer<QWidget> viewer_model;   // viewer that View Result opened last
    double concn_target = 0.0;        // titration target: a concentration or a pH
    double model_charge = 0.0;        // net charge of the mixture composed last, eq/kg

    std::unique_ptr<sim_data> models;     // owns every model water made
    std::unique_ptr<mixing_engine> engine;
    mixing_viewer viewer;
    QList<QPointer<QWidget>> viewers;     // every viewer opened, closed with the window
    QStringList consistency_report;       // the data check's report of the last set-up

    // The set-up steps the two entries share; titration selects the mode.
    void setup_modelData(sbatch *b, bool titration);
    // Batch water at a position, or none.
    one_water *batch_water(int index) const;
    // The two waters the lists choose, their compositions completed, as the checks read them.
    mixing_model::check_inputs chosen_waters();
    // Logs the problems under heading; true when there were any.
    bool report_problems(const QString &heading, const QStringList &problems);
    // Dates the model water and opens its description entry: the run's heading and the two waters.
    void describe_model_water(const QString &heading);
    // The log: one line appended.
    void log(const QString &line);
    // A fresh model water: a copy of the batch water, owned by models, named so.
    one_water *new_model_water(one_water *source, const QString &name);
    // Turns the model's solid and gas swaps into totals and its charge balance and
    // alkalinity off, so that the model's totals are the mixture's.
    void clear_conditions(one_water *water);
    // The record of the model run, filled from the window's members.
    void attach_mixdata(one_water *water, bool titration);
    // The value shown in an element field: the element's total in the chosen unit.
    double element_value(const one_water *water, int element, units_concn unit) const;
    // A water chosen in the list of water one (first) or two.
    void water_chosen(int a, bool first);
    // A percent typed for water one (first) or two.
    void percent_typed(bool first);
    // The window inside the screen: the form's size at most, and scroll bars on a smaller
    // screen.
    void fit_window();
    // Another titration quantity (pH or an element): the model column, the view and save
    // buttons and the model water of the last titration go.
    void forget_titration_run();
};
