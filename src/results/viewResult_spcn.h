#pragma once
// The result viewer: one water of a batch at a time. The first tab shows the water's
// properties and its solute and gas concentrations in a chosen unit and order, optionally
// grouped by element; the second lists its aqueous, gas or solid reactions with log K and
// saturation ratio, as the run stored them. It reads the batch and writes no file.
//
// The viewer points into the batch (not owned): the batch, its waters and the extra water of
// the mixed view must outlive the viewer or its next load. The working copies (view_*) are
// the viewer's own; they are rebuilt each time a water is shown, and sorts reorder them.
//
// Split by duty: viewResult_spcn.cpp (window, loads, lists), viewResult_spcn_solutes.cpp
// (properties, concentration tables, solute sorts and units), viewResult_spcn_groups.cpp
// (element groups), viewResult_spcn_rxns.cpp (reaction tables, search and sorts).

#include "foundation/ui/format_style.h"
#include "foundation/global.h"

#include <QList>
#include <QString>
#include <QWidget>

class QTableWidget;
class sbatch;
struct one_water;
struct one_water_result;
struct one_waterResult_rxn;
struct one_waterResult_solute;
struct sim_data;

QT_BEGIN_NAMESPACE
namespace Ui {
class viewResult_spcn;
}
QT_END_NAMESPACE

class viewResult_spcn : public QWidget
{
    Q_OBJECT

public:
    explicit viewResult_spcn(QWidget *parent = nullptr);
    ~viewResult_spcn() override;
    viewResult_spcn(const viewResult_spcn &) = delete;
    viewResult_spcn &operator=(const viewResult_spcn &) = delete;

    // Shows water index of the batch's list (a valid position), then applies the default
    // sorts: element groups, solid reactions, highest saturation first.
    void update_ui_result(sbatch *batch, int index);
    // Shows a model water that is not in the batch, listed after the batch's waters. No
    // default sort. The caller owns water, which must stay valid until the next load.
    void update_ui_resultMixedWater(sbatch *batch, one_water *water);

    // Index of the first aqueous species of result named exactly name, or -9.
    int find_idxResult_solute(QString name, one_water_result *result);

    void settings_read();
    void settings_write();
    // Lays out both tabs, empties the tables and refills every option list.
    void setup_tables();
    // File name into the file field, its folder into the path list.
    void set_configFile_fields(QString path);
    // The batch was saved under another name: the file fields follow it when the viewer
    // shows that batch.
    void project_file_changed(const sbatch *b);

    // Rebuilds the working copies from the shown water's result.
    void result_duplicate(one_water_result *result);
    // Properties, options headers, solute, gas and reaction tables of the shown water.
    void populate_waterData(one_water *water);
    void addRow_table_properties(QString name, QString value);
    void populate_tableSolutes(QList<one_waterResult_solute *> list);
    void populate_tableGases(QList<one_waterResult_solute *> list);

    // The solute table grouped by element (H and O excluded), largest value first.
    void sort_elementGroups();
    // Index of the first species of the shown result named exactly so, or -9.
    int find_idxSolute_result(QString name);
    // Index of the first element total of the shown result named exactly so, or -9.
    int find_idxElement_result(QString name);

    // The reactions table of type 0 (aqueous), 1 (gases) or 2 (solids); another type leaves it.
    void populate_tableRxns(const one_water_result *r, int type);
    void populate_tableRxns_aqueous(QList<one_waterResult_rxn *> list);
    void populate_tableRxns_gases(QList<one_waterResult_rxn *> list);
    void populate_tableRxns_solids(QList<one_waterResult_rxn *> list);
    void sort_rxnsAqueous(int index);
    void sort_rxnsSolids(int index);

    // Read-only views for callers and tests.
    int water_index() const { return idx_water; }
    int recorded_soluteSort() const { return idx_sortSolutes; }
    const QList<one_water *> &listed_waters() const { return waters; }

public slots:
    void on_comboBox_waters_currentIndexChanged(int index);
    void on_comboBox_rxnTypes_currentIndexChanged(int index);
    void on_pushButton_close_clicked();
    void on_comboBox_path_activated(int index);
    void on_comboBox_sortSolutes_currentIndexChanged(int index);
    void on_comboBox_soluteUnits_currentIndexChanged(int index);
    void on_comboBox_gasUnits_currentIndexChanged(int index);
    void on_comboBox_sortSaturation_currentIndexChanged(int index);
    void on_lineEdit_searchRxn_textChanged(const QString &text);
    void on_tableWidget_saturation_cellClicked(int row, int column);

private:
    Ui::viewResult_spcn *ui;
    global glb;                           // unit texts
    format_style style;                   // row heights
    sbatch *batch = nullptr;              // batch last loaded, not owned
    sim_data *simdata = nullptr;          // its data set
    int idx_water = 0;                    // position in waters of the shown water
    QList<one_water *> waters;            // entry i + 1 of comboBox_waters is waters[i]
    int idx_comboWater = 0;               // last accepted entry of comboBox_waters
    int idx_sortSolutes = 0;              // recorded solute sort choice
    QList<one_waterResult_solute *> view_aq;       // owned copies of the shown soln_aq
    QList<one_waterResult_solute *> view_gas;      // owned copies of the shown soln_gas
    QList<one_waterResult_rxn *> view_solidrxns;   // owned copies of the shown soln_solidrxns
    QList<one_waterResult_rxn *> view_aqrxns;      // owned copies of the shown soln_aqrxns
    int idx_soluteUnit = 0;               // unit the solute copies' cshow holds

    // The shown water and its result; null when there is none.
    one_water *shown() const;
    one_water_result *shown_result() const;
    // Shared steps of the two loads, after waters and idx_water are set.
    void load_lists();
    void show_water();
    void free_copies();
    // Greys the solute unit "gamma", with the reason, while a load's element groups show.
    void offer_gamma();
    // Empties a table and gives it its headers, header height and row-header width.
    void reset_table(QTableWidget *table, const QStringList &labels, const QStringList &tips);
    // Fills the reaction table; solid reactions carry their saturation in the third column.
    void fill_rxns(const QList<one_waterResult_rxn *> &list, const QStringList &tips, bool solid);
    // The working copy of the species named exactly so, or null.
    one_waterResult_solute *view_copy(const QString &name) const;
};
