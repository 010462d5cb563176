#pragma once
// The speciation set-up page. It binds one project's batch, project-file manager and
// database reader (none of them owned), copies the project's chemical system and waters
// into the batch, lets the user edit them, and asks the main window to save the batch or
// to go back to the project page.
//
// One class, many duties: each section of operations below lives in its own source file.
// Records are shared, not copied: after loading, the batch lists the project manager's
// and the reader's own records, so both must outlive the page's work on the batch.

#include "foundation/allocate_struct.h"
#include "foundation/copy_struct.h"
#include "foundation/eqn_functions.h"
#include "foundation/ui/format_style.h"
#include "foundation/global.h"
#include "foundation/properties_water.h"
#include "rxns_matrix_rules.h"
#include "foundation/ui/screen_info.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QTableWidget;
class QTableWidgetItem;
class ScientificDoubleDelegate;
class QTreeWidgetItem;
class chemsys_rules;
class QScrollArea;
class QToolBar;
class config_settings;
class dbreader;
class jsdbfile_mgr;
class model_mixing;
class sbatch;
class setup_add_element;
class setup_add_gas;
class viewResult_spcn;
class water_manager;
struct one_chargeBalance_setup;
struct one_element;
struct one_elementComp;
struct one_gas;
struct one_rxn;
struct one_rxnRedox;
struct one_solid;
struct one_solute;
struct one_water;

QT_BEGIN_NAMESPACE
namespace Ui {
class setup;
}
QT_END_NAMESPACE

class setup : public QWidget
{
    Q_OBJECT

public:
    // One row of the reaction matrix: whether the reaction may be switched out of use.
    using rxnsMatrix_fixed = rxns_matrix_fixed;

    // Status of setup_simulation_data: a redox pair of the project could not be resolved.
    static constexpr int redox_pairs_unresolved = 2010;

    // The page with its tables and tool bar; no project until set_simType.
    explicit setup(QWidget *parent = nullptr);
    // Frees the mixing window and every result window the page opened.
    ~setup() override;
    setup(const setup &) = delete;
    setup &operator=(const setup &) = delete;

    // --- frame and lifecycle (setup.cpp)
    // Binds a project: the pointers are kept, never freed.
    void set_simType(simulation_type type, jsdbfile_mgr *mgr, dbreader *reader, sbatch *b);
    // Loads the bound project into the batch and the page.
    void setup_system();
    // The bound batch, or none.
    sbatch *retrieve_sbatch() { return batch; }
    // Restores the window's place, when the page is a window of its own.
    void settings_read();
    // Stores the window's place and, inside the main window, its scroll area's size.
    void settings_write();
    // True while the page holds edits that were not saved.
    bool is_modified() const { return modified; }

    // --- chemical-system tables (setup_chemsys_tables.cpp)
    // Places and sizes the chemical-system widgets and sets up their tables.
    void setup_tables();
    // The one-letter type key shown for a solute.
    QString typeKey_solute(one_solute *solute);
    // The type key shown for a reaction ("S" for a solid one).
    QString typeKey_rxn(one_rxn *rxn);
    // Refills the solute table from the batch's solutes.
    void populateTable_solutes();
    // Shows these reactions in the reaction table (filter set to the default).
    void populateTable_rxns(QList<one_rxn *> rxns);
    // Shows first, then second.
    void populateTable_rxns(QList<one_rxn *> first, QList<one_rxn *> second);
    // Sets the filter to the default entry, then fills the table with rxns.
    void populateTable_rxnsCore(QList<one_rxn *> rxns);
    // Sorts the batch's solutes by name, with case, and refills the table.
    void sortTable_solutes_caseSensitive();
    // The same without case.
    void sortTable_solutes_caseInsensitive();
    // Sorts the reactions the filter shows by name, with case, and refills the table.
    void sortTable_rxns_caseSensitive();
    // The same without case.
    void sortTable_rxns_caseInsensitive();
    // Each gives the first row whose column 0 shows the name exactly, or -9.
    int find_idx_solute_table(QString name);
    int find_idx_gas_table(QString name);
    int find_idx_rxn_table(QString name);
    // True when the element tree shows the element.
    bool locate_element_onTable(QString name);
    // True when the gas table shows the gas.
    bool locate_gas_onTable(QString name);

    // --- loading a project's chemical system (setup_chemsys_load.cpp)
    // 0, or 2010 when a redox pair of the project could not be resolved.
    int setup_simulation_data();
    // Installs the water redox half reaction when redox reactions are on; always 0.
    int setup_initial_patch();
    // Rebuilds the batch's redox pairs from the project's, bound to the batch's records;
    // true when a name was not found.
    bool collect_redoxRxns();

    // --- adding records to the batch (setup_chemsys_add.cpp)
    // Adds the element to the batch and the tree unless shown; fixed: not removable.
    void add_one_element(one_element *element, bool fixed);
    // Adds the gas to the batch and the gas table unless shown; fixed: not removable.
    void add_one_gas(one_gas *gas, bool fixed);
    // Adds a solute unless the batch knows its name; flag: its in-use flag.
    void add_one_solute(one_solute *solute, bool flag);
    // Adds the solid unless the batch has it.
    void add_one_solid(one_solid *solid);
    // Adds an aqueous, redox or gas reaction with its missing solutes; no duplicate names.
    void add_one_rxnAqueous(one_rxn *rxn, bool flag);
    // The loaded solutes that the reaction names and the batch lacks, in stoichiometry order.
    QList<one_solute *> collect_solutes_on_reactions(one_rxn *rxn);
    // Fills the reaction-type filter combo.
    void accumulate_list_rxns();
    // Shows the batch's reactions of that type (basis: aqueous and gas) in the table.
    void updateTable_rxnsList(data_species_type type);

    // --- water list (setup_waters_list.cpp)
    // Fills the element-unit combo (molal, Molar, ppm) and selects molal.
    void accumulate_list_options_water();
    // Adds the water to the batch unless its name is taken (reported in the pane).
    void add_one_water(one_water *water);
    // Refills the water list, keeping the current choice; not an edit.
    void accumulate_list_waters();
    // Greys and empties the run-status field; an edit after a run.
    void statusDriver_reset();

    // ===== water pages, composition editing and the speciation run =====
    // --- the run (setup_run.cpp)
    // The pre-run check (run_check) with the charge-balance solute shown; what it found goes
    // to the message pane and the status. True when a finding blocks the run.
    bool check_dataConsistency(int index);
    // One engine run on the water; true when the engine failed or reported errors.
    bool speciation_driver(int index);
    // The charge sums of every element but O over the batch's solutes.
    std::unique_ptr<one_chargeBalance_setup> chargeBalance_system_setup();
    // Fresh reaction lists of the current water's result, one entry per batch reaction.
    void setup_waterResults_list_solids();
    // Appends the texts to the message pane and marks the page modified.
    void statusDriver_error(const QList<QString> &texts);

    // --- water tables (setup_water_tables.cpp)
    // Places and sizes the water-page widgets and sets up their tables.
    void setup_tables_waters();
    // Fills the H table (H+ condition) of the water.
    void populate_sW_Waters_compElement_H(one_water *water);
    // Fills the element table of the water's composition.
    void populate_sW_Waters_compElements(one_water *water);
    // Fills the solid-swap table of the water.
    void populate_sW_Waters_compSolids(one_water *water);
    // Fills the gas-condition table of the water.
    void populate_sW_Waters_compGases(one_water *water);
    // Fills the redox-condition table of the water.
    void populate_sW_Waters_compRedox(one_water *water);
    // Shows the water's density, temperature, activity models, alkalinity and charge balance.
    void populate_sW_Waters_solnProperties(one_water *water);
    // Inserts the solid-swap row of the entry at row.
    void populate_one_compSolid(one_water *water, one_elementComp *comp, int row);
    // Inserts the redox row of the entry at row.
    void populate_one_compRedox(one_water *water, one_elementComp *comp, int row);

    // --- option combos of the water rows (setup_water_options.cpp); each is new, unparented
    // The condition combo of an element row (empty for O and H2O).
    QComboBox *comboBox_Water_elementOptions(QString element);
    // The condition combo of the H row.
    QComboBox *comboBox_Water_elementOptions_H(QString element);
    // The condition combo of the O2(aq) row.
    QComboBox *comboBox_Water_elementOptions_O2aq(QString species);
    // The [H+] / pH combo, set to the water's H condition.
    QComboBox *comboBox_Water_typeH();
    // The element, its solutes and its gases as a combo.
    QComboBox *comboBox_Water_solutesList(one_elementComp *comp);
    // The float / fixed combo of a gas row.
    QComboBox *comboBox_gasComp_options(one_gas *gas);
    // Refills the charge-balance combo with the charged basis solutes of the batch's elements.
    void comboBox_chargeBalance_basesList();
    // Index of the element's entry in the water's composition, appending a default entry
    // when there is none; -9 only for an empty name or a water that does not exist.
    int find_idxElement_waterComp(int waterIndex, QString element);
    // Index of the first batch redox pair whose reaction has the name exactly, or -9.
    int find_idxRxn_redoxPair(QString name);

    // --- solution properties (setup_water_props.cpp)
    // Fills the solute activity-model combo, keeping the water's model; not an edit.
    void accumulate_list_acSolutes();
    // Fills the water activity-model combo, keeping the water's model; not an edit.
    void accumulate_list_acWater();
    // Keeps the water's O2(aq) condition and the batch's O2(aq) solute in step.
    void cleanup_batch_solute_O2aq();

    // --- values shown (setup_water_edits.cpp)
    // The H entry's value shown: type 1 pH, else its molality; 0 without one.
    double select_concn_typeH(one_water *water, int type);
    // The O2(aq) molality (set to 1e-8 when not positive); 0 without an O2(aq) entry.
    double select_concn_typeO2aq(one_water *water, units_concn_gas unit);
    // The element's value in the unit; 0.001 without an entry.
    double select_concn_element(one_water *water, units_concn unit, QString element);
    // Position of the solute in the entry's solute list counted from 1; 0 when absent.
    int find_elementsSoluteIdx(one_elementComp *comp, QString solute);

    // --- water list and refresh (setup_waters_list.cpp)
    // Shows the water on the water pages; not an edit.
    void populate_stackedWidget_Waters(one_water *water);
    // Brings the water's conditions in step with the batch, then shows it.
    void update_stackedWidget_Waters(one_water *water);
    // Gives the water an entry for every batch element.
    void populate_sW_consistency_elements(one_water *water);
    // Turns conditions the batch can no longer meet (a missing solid, gas or pair) into totals.
    void check_water_optionsSetup(one_water *water);
    // Sorts the composition by element name, stably.
    void sort_elements_water(one_water *water);
    // The side tables keep the order of the lists they show.
    void sort_compSolids_water(one_water *) {}
    void sort_compGases_water(one_water *) {}
    void sort_compRedox_water(one_water *) {}

    // ===== end water pages
    // ===== chemical system: collection rules, editing, redox pairs, reaction matrix =====
    // The rules themselves live in chemsys_rules and rxns_matrix_rules (no widgets); these
    // members forward to them and keep the page's tables in step.

    // --- collection rules (setup_chemsys_add.cpp)
    // Aqueous reactions the element makes possible, after the redox screen; changes nothing.
    QList<one_rxn *> collect_rxnsAqueous_on_element(one_element *element);
    // Solid reactions of solids of the element and batch elements; changes nothing.
    QList<one_rxn *> collect_rxnsSolids_on_element(one_element *element);
    // The aqueous rule, then adds the reactions the batch does not use yet.
    void collect_rxnsAqueous_on_elements_list(one_element *element);
    // The solid rule, then adds the reactions the batch lacks.
    void collect_rxnsSolids_on_elements_list(one_element *element);
    // The solid rule for every batch element but H and O.
    void collect_rxnsSolid();
    // Adds a solid reaction whose species the batch has, with its solid; flag: in use.
    void add_one_rxnSolid(one_rxn *rxn, bool flag);
    // Adds the solid the reaction forms, unless the batch has it.
    void locate_solid_rxnSolid(one_rxn *rxn);

    // --- adding and removing elements and gases (setup_chemsys_edit.cpp)
    // Collects what a new element brings; a warning box when it brings nothing.
    void collect_data_on_element(one_element *element);
    // Removes the element of that tree row with what it brought, from the batch and the tables.
    void delete_one_treeWidget_element(int row);
    // Removes what the element brought from the batch and the tables.
    void remove_data_on_element(one_element *element);
    // Removes the O2(aq) solute when no reaction in use names it.
    void screen_solutes_on_rxns();
    // Adds the gas's new elements with what they bring, then the gas and its reaction.
    void collect_data_on_gas(one_gas *gas);
    // Builds the gas redox pair of a gas reaction that names O2(aq).
    void check_redox_gasRxn(one_gas *gas, one_rxn *rxn);
    // Removes the gas of that table row with its reaction.
    void delete_one_treeWidget_gas(int row);

    // --- redox pairs (setup_redox.cpp)
    // Rebuilds the batch's compiled pair list from the loaded redox reactions.
    void compile_redoxPairsList();
    // One new record per pair the reaction forms; the caller adopts them.
    QList<one_rxnRedox *> evaluate_redoxRxn(one_rxn *rxn);
    // The one element other than H, O and C of a species, else empty.
    QString evaluate_redoxElement(one_solute *solute);
    // Checks the browser's choice of pairs and adds what they need; true when rejected.
    bool add_redoxComponents(one_element *element, setup_add_element *browser);
    // Drops redox reactions and reactions with a redox solute or one the database lacks.
    QList<one_rxn *> screen_rxnsRedox(QList<one_rxn *> rxns);
    // Keeps the reactions that name a solute of the batch's redox pairs of that element.
    QList<one_rxn *> screen_rxnsRedox_supplements(QString element, QList<one_rxn *> rxns);

    // --- reaction matrix (setup_matrix.cpp)
    // Fills the matrix tab's count fields and element combo, which builds the full matrix.
    void rxnsMatrix_setup_initial();
    // Shows the number of batch elements.
    void rxnsMatrix_setField_nElements();
    // The full matrix: every batch aqueous reaction against every batch solute.
    void rxnsMatrix_setup_matrix();
    // The matrix of these reactions against these solutes.
    void rxnsMatrix_setup_matrix(QList<one_rxn *> rows, QList<one_solute *> columns);
    // One fixed-or-not record per matrix row.
    void rxnsMatrix_rxnsFixed_setup();
    // The number of batch aqueous reactions in use.
    int rxnsMatrix_rxns_status();
    // Sets every batch solute's in-use flag from the reactions in use; the count in use.
    int rxnsMatrix_solutes_status();
    // Shows n of the batch's aqueous reactions in use.
    void rxnsMatrix_setField_nRxns(int n);
    // Shows n of the batch's solutes in use.
    void rxnsMatrix_setField_nSolutes(int n);
    // ===== end chemical system =====

public slots:
    // --- frame and lifecycle (setup.cpp, setup_files.cpp)
    void set_jsdbFile_fields(QString path);
    // The main window's answer to signal_setup_save: the writer's status, 0 when the file
    // was written. Only a success clears the unsaved-edits flag.
    void setup_save_status(int status);
    void on_pushButton_Save_clicked();
    void on_pushButton_SaveAs_clicked();
    void on_pushButton_Close_clicked();
    // Close without the question: the caller has asked about unsaved edits already.
    void close_discarding();
    void setup_quit();
    void on_textEdit_Notes_textChanged();
    void on_comboBox_simFilePath_activated(int index);
    void on_checkBox_newResultWindow_clicked(bool checked);
    void newWater_added();

    // --- navigation (setup_navigation.cpp)
    void on_tabWidget_Setup_currentChanged(int index);
    void tabWidget_chemicalSystem();
    void tabWidget_rxnsSet();
    void tabWidget_waterComposition();
    void tabWidget_autoConfiguration();

    // --- tool bar and the windows it opens (setup_toolbar.cpp)
    void setup_plots_utility();
    void menuSetting_Display_triggered();
    void menuSetting_Control_triggered();
    void docAbout_open();
    void docAbout_close();
    void docUserGuide_open();
    void docUserGuide_close();
    void docPlotsGuide_open();
    void docPlotsGuide_close();
    void function_exportData();
    void function_exportSDB();
    void on_pushButton_SUMixing_clicked();
    void on_pushButton_SUTitration_clicked();
    void on_pushButton_waterMgr_clicked();
    void on_pushButton_viewResult_clicked();

    // --- chemical-system tables (setup_chemsys_tables.cpp, setup_chemsys_add.cpp)
    void on_comboBox_sortSolutes_currentIndexChanged(int index);
    void on_comboBox_sortRxns_currentIndexChanged(int index);
    void on_comboBox_rxnsList_currentIndexChanged(int index);

    // ===== water pages, composition editing and the speciation run: slots =====
    void on_pushButton_run_clicked();
    void on_tabWidget_rxnsSpecial_currentChanged(int index);
    // solution properties (setup_water_props.cpp)
    void on_lineEdit_temperature_textEdited(const QString &text);
    void on_lineEdit_waterMassDensity_textEdited(const QString &text);
    void on_lineEdit_solutionEh_textEdited(const QString &text);
    void on_lineEdit_alkalinity_textEdited(const QString &text);
    void on_lineEdit_temperature_editingFinished();
    void on_lineEdit_waterMassDensity_editingFinished();
    void on_lineEdit_solutionEh_editingFinished();
    void on_checkBox_chargeBalance_clicked(bool checked);
    void on_comboBox_chargeBalance_currentIndexChanged(int index);
    void on_checkBox_alkalinity_clicked(bool checked);
    void on_radioButton_alkalinityPH_clicked(bool checked);
    void on_radioButton_alkalinityCarb_clicked(bool checked);
    void on_lineEdit_alkalinity_editingFinished();
    void on_comboBox_alkalinityUnit_currentIndexChanged(int index);
    void on_comboBox_acSolutes_currentIndexChanged(int index);
    void on_comboBox_acWater_currentIndexChanged(int index);
    // composition edits (setup_water_edits.cpp) and swaps (setup_water_swaps.cpp)
    void on_comboBox_waters_currentIndexChanged(int index);
    void on_comboBox_elementUnits_currentIndexChanged(int index);
    void on_tableWidgetWaters_elements_itemChanged(QTableWidgetItem *item);
    void on_tableWidgetWaters_element_H_itemChanged(QTableWidgetItem *item);
    void on_tableWidgetWaters_compSolids_itemChanged(QTableWidgetItem *item);
    void on_tableWidgetWaters_compRedox_itemChanged(QTableWidgetItem *item);
    void waterElement_soluteChanged_H(int index);
    void waterElement_soluteChanged(int index);
    void waterElement_optionChanged(int index);
    void waterElement_optionChanged_O2aq(int index);
    void gasComp_optionChanged(int index);
    void on_tableWidgetWaters_elements_cellClicked(int row, int column);
    void on_tableWidgetWaters_element_H_cellClicked(int row, int column);
    void on_tableWidgetWaters_compSolids_cellClicked(int row, int column);
    void on_tableWidgetWaters_compGases_cellClicked(int row, int column);
    void on_tableWidgetWaters_compRedox_cellClicked(int row, int column);
    // ===== end water pages: slots
    // ===== chemical system: editing and the reaction matrix =====
    void on_pushButton_addElement_clicked();
    void on_pushButton_addGas_clicked();
    void on_treeWidget_elements_itemClicked(QTreeWidgetItem *item, int column);
    void on_tableWidget_gases_cellClicked(int row, int column);
    void on_tableWidget_rxns_cellClicked(int row, int column);
    void on_pushButton_resetData_clicked();
    void on_tableWidget_rxnsMatrix_cellClicked(int row, int column);
    void on_comboBox_rxnsMatrix_elements_currentIndexChanged(int index);
    void on_pushButton_rxnsMatrix_reset_clicked();
    // ===== end chemical system =====

signals:
    // Asks the main window to write the project; the answer comes to setup_save_status.
    void signal_setup_save();
    // The page was closed.
    void signal_setup_close();
    // Asks for the plots window.
    void signal_plots();
    // Asks for the About window.
    void signal_docAbout_open();
    // Closes it.
    void signal_docAbout_close();
    // Asks for the user guide.
    void signal_docUserGuide_open();
    // Closes it.
    void signal_docUserGuide_close();
    // Asks for the plots guide.
    void signal_docPlotsGuide_open();
    // Closes it.
    void signal_docPlotsGuide_close();

private:
    // --- the page's members
    // The form, owned.
    Ui::setup *ui;
    jsdbfile_mgr *jsdb_mgr = nullptr;   // the bound project's file manager, not owned
    sbatch *batch = nullptr;            // the bound batch, not owned; every edit writes here
    dbreader *db_reader = nullptr;      // the bound database reader, not owned
    // Unit and type names.
    global glob;
    // New default records.
    allocate_struct allocator;
    // Screen sizes and the result window's size.
    screen_info screen;
    // The bound project's simulation type.
    simulation_type sim_type = batchSpcn;
    // Deep copies of records.
    copy_struct copier;
    // The alkalinity equation of a run.
    properties_water water_props;
    // Eh and log K helpers.
    eqn_functions eqn;
    bool modified = false;              // edits not saved yet
    // Windows and dialogs the page opens; guarded, since the user may close them.
    QPointer<setup_add_element> dlg_add_element; // element browser while it runs
    QPointer<setup_add_gas> dlg_add_gas;         // gas browser while it runs
    QPointer<model_mixing> win_mixing;           // made on first use, then reused
    // The one mixing window, made with its result viewer on first use, shown and raised.
    model_mixing *mixing_window();
    // A new parentless window holding a new result viewer in a scroll area, sized for the
    // result viewer and kept inside the screen; not shown.
    QScrollArea *result_window(const QString &title);
    // Tool-bar actions of the three tabs and the pattern search, owned by the menus.
    QAction *act_chem_system = nullptr;
    QAction *act_water_comp = nullptr;
    QAction *act_rxn_set = nullptr;
    QAction *act_pattern_search = nullptr;
    QPointer<config_settings> dlg_control;       // the control-set dialog while it runs
    bool status_reset = false;          // the run-status field is cleared
    int rxn_filter_idx = 0;             // reaction-type filter entry the table shows
    // Column numbers of the chemical-system tables, set by setup_tables.
    int col_elem_remove = 1;
    int col_elem_hidden1 = 2;
    int col_elem_hidden2 = 3;
    int col_gas_remove = 1;
    int col_solute_type = 1;
    int col_rxn_type = 2;
    int col_rxn_option = 3;
    // Cell heights and fonts of the tables.
    format_style fmt;
    QColor color_cell_background;       // plain cell
    QColor color_cell_selected;         // marked cell
    QColor color_cell_in_use;           // cell of an item in use
    // Reaction matrix: rows, columns, per-row records, mark counts and coefficients.
    int mx_marked_row = 0;
    QList<one_rxn *> mx_rxns;
    QList<one_solute *> mx_solutes;
    QList<setup::rxnsMatrix_fixed *> mx_fixed; // owned by the page
    QList<QList<int>> mx_counts;
    QList<QList<double>> mx_coeffs;
    QPointer<water_manager> dlg_water_mgr;       // the water manager while it runs
    QPointer<viewResult_spcn> win_result;        // latest result viewer
    QPointer<QScrollArea> win_result_area;       // the window that holds it
    QList<QPointer<QScrollArea>> result_windows; // every result window opened
    // Water-table columns, set by the water-table set-up.
    int col_water_a = 1;
    int col_water_b = 2;
    int col_water_hidden = 3;
    int unit_idx = 0;                   // element concentration unit shown

    // ===== water pages: members and helpers =====
    ScientificDoubleDelegate *delegate_H = nullptr;        // concentration column of the H table
    ScientificDoubleDelegate *delegate_elements = nullptr; // concentration column of the element table
    // The current water, or none (no waters, or an index out of range).
    one_water *current_water() const;
    // The current water; without one the pane says that the action does nothing.
    one_water *current_water_for(const QString &action);
    // Element names of the element table's rows, without O and H2O, in row order.
    QList<QString> water_table_elements();
    // Recomputes the other two units of the named entries from the one given; entries
    // whose molecular weight is unknown are reported in the pane and left alone.
    void convert_composition(one_water *water, const QList<QString> &elements, units_concn from);
    // Ends a gas swap: the gas condition named by the entry floats, its gas name is cleared.
    void release_gas_swap(one_water *water, one_elementComp *comp);
    // The condition changes of an option combo, for an entry of the water; each true when
    // it changed the water's data.
    bool apply_option_solid(one_water *water, one_elementComp *comp, const QString &element);
    bool apply_option_redox(one_water *water, one_elementComp *comp, const QString &element);
    bool apply_option_gas(one_water *water, one_elementComp *comp, const QString &element);
    bool remove_option(one_water *water, one_elementComp *comp);
    // Carries out item index of an option combo (1 remove, 2 solid, 3 redox, 4 gas where
    // withGas) and refills the tables; item 0 and any other change nothing.
    void apply_option_choice(one_water *water, one_elementComp *comp, const QString &name, int index, bool withGas);
    // Refills the five water tables after a condition change.
    void refill_water_tables(one_water *water);
    // Marks the charge-balance element's concentration cell red, every other one black.
    void mark_chargeBalance_element(const QString &symbol);
    // Forgets the current water's run outcome, which no longer answers its conditions, and
    // clears the shown one unless it is already cleared.
    void reset_run_status();
    // The element the alkalinity fixes, from its radio buttons.
    void alkalinity_element_chosen(const QString &element);
    // Enables or disables a field; its tool tip starts with the note (why it is disabled,
    // or how it is used) before the form's own tip.
    void offer_field(QWidget *field, bool enabled, const QString &note = QString());
    // The alkalinity fields follow their box; the box needs carbon in the system.
    void offer_alkalinity_fields(bool checked);
    // The charge-balance species list follows its box.
    void offer_chargeBalance_list(bool checked);
    // The Eh field with what this water's Eh comes from.
    void offer_Eh_field(const one_water *water);
    // The reason of a refused or failed run beside the run status (tool tip and the line
    // under the run column); empty clears both.
    void show_run_reason(const QString &reason);
    QString engine_first_error;         // first error text of the last engine run
    // What the run-status field shows for a water: the outcome of its last run in this
    // session, until an edit of its conditions makes that result stale.
    struct run_outcome
    {
        QString text;   // "     DONE", "   CVG ERR" or "Config ERR"
        QString style;  // the field's colour
        QString reason; // beside the field; empty for DONE
        QString system; // the chemical system it was run on (system_fingerprint)
    };
    // What a result depends on besides its water: the elements, solutes, gases, reactions
    // in use, solid reactions, redox pairs and control set, in no particular order.
    QString system_fingerprint() const;
    QHash<const one_water *, run_outcome> run_outcomes;
    // The status field's text and colour and the reason beside it; cleared, grey and empty.
    void paint_status(const QString &text, const QString &style, const QString &reason);
    void clear_status();
    // Shows the outcome in the status field and records it for the current water.
    void show_run_outcome(const QString &text, const QString &style, const QString &reason);
    // The status field of a water just shown: its recorded outcome while the chemical
    // system is the one it was run on, else cleared.
    void show_water_status(const one_water *water);
    // A refused entry: the field's tool tip gives the reason before its usual tip, and the
    // reason shows at the field at once.
    void refuse_at_field(QLineEdit *field, const QString &tip, const QString &reason);
    // Refuses a value typed into a table cell: the reason in the message pane, in the
    // cell's tool tip and at once on the reason line beside the tables; the cell shows the
    // stored value again.
    void refuse_at_cell(QTableWidget *table, QTableWidgetItem *item, double shown, const QString &reason);
    // A value accepted in a cell that was refused before: its reason goes from the cell and
    // from the reason line.
    void accept_at_cell(QTableWidgetItem *item);
    // ===== end water pages: members

    // --- private helpers
    // Builds the tool bar and its four menus (setup_toolbar.cpp).
    void setup_toolBar();
    // Header labels, heights and tool tips of the solute and reaction tables.
    void header_solutes();
    void header_rxns();
    // Rebuilds the reaction table from the list, leaving the filter as it is.
    void fill_rxns_table(const QList<one_rxn *> &rxns);
    // Sorts the batch's solutes, or the reaction list the filter shows, by name and refills its table.
    void sort_solutes_table(Qt::CaseSensitivity cs);
    void sort_rxns_table(Qt::CaseSensitivity cs);
    // Appends one line to the message pane as plain text: names from files and databases
    // must never be read as markup.
    void message_append(const QString &line);
    // Puts a window over the whole primary screen when the platform asks for it.
    void fit_to_platform(QWidget *window);
    // ===== chemical system =====
    // The chemical-system rules on the bound batch and reader, reporting to the message pane.
    chemsys_rules rules();
    // Removes the rows of the named records from the reaction, solute and gas tables.
    void remove_table_rows(const QList<QString> &rxns, const QList<QString> &solutes, const QList<QString> &gases);
    // Paints a matrix cell: mark colour while a reaction out of use covers it.
    void rxnsMatrix_paint_count(int row, int column);
    // Refills the matrix's element combo with "select" and every element but H and O.
    void rxnsMatrix_fill_elements();
    // ===== end chemical system =====
    // The Save or Save As waiting for the main window's status, and the path before it.
    enum class save_request { none, save, save_as };
    save_request pending_save = save_request::none;
    QString path_before_save;
    // Menus have no parent widget; the page keeps them and frees them with itself.
    QToolBar *toolbar = nullptr;
    std::vector<std::unique_ptr<QMenu>> menus;
};
