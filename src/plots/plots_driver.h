#pragma once
// The plots utility window. Its File Browser tab reads ".jsdb" result files and puts the
// waters that carry results on the data stack; its Variables tab lists their variables and
// holds the axis choices; the chart buttons open chart panels in dock windows of their own,
// and "Generate Plot" turns the stack and the chosen variables into plot data for the newest
// panel of the current type. Result files are only read here, never written.
//
// Ownership: the file records and the stacked waters share their file's reader (plot_records.h);
// the plot data sets are values rebuilt by every plot. The window creates the chart docks
// without parent and deletes them: a dock that leaves the dock list is hidden and deleted
// later, the rest go with the window. The last-panel pointers are guarded, so data only ever
// reaches an open panel.

#include "charts2d/RadarChartDriver.h"
#include "charts2d/ScatterPlotDriver.h"
#include "charts2d/StackedBarChartDriver.h"
#include "plot_records.h"
#include "plot_sets.h"
#include "surface_link.h"
#include "variable_lists.h"

#include <QDockWidget>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>

class QCloseEvent;
class QTableWidget;
class QTreeWidgetItem;

QT_BEGIN_NAMESPACE
namespace Ui {
class plots_driver;
}
QT_END_NAMESPACE

// One chart dock; only the panel of its own type is set.
struct one_dockPanel
{
    QDockWidget *dock = nullptr;
    ScatterPlotDriver *scatter = nullptr;
    RadarChartDriver *radar = nullptr;
    StackedBarChartDriver *bar = nullptr;
    surface_link::driver *surface = nullptr;  // the driver of the surface panel
    QWidget *panel = nullptr;                 // the panel widget, of any type
    QString dockName;                         // "Dock no. " and the dock count after it was counted
};

class plots_driver : public QMainWindow
{
    Q_OBJECT

public:
    explicit plots_driver(QWidget *parent = nullptr);
    ~plots_driver() override;
    plots_driver(const plots_driver &) = delete;
    plots_driver &operator=(const plots_driver &) = delete;

    // --- window
    void settings_read();
    void settings_write();
    void setup_ui_initial();
    // Puts the menu dock back: docked, then visible.
    void reset_docks();
    // Moves the window, and lowers it where the screen is lower, into the available screen.
    void fit_to_screen();
    void update_comboBoxes() {}

    // --- result-file browser
    void locate_files();
    // The path becomes the browser path and the tree's only top-level item.
    void load_files(QString path);
    void contents_folder(QString folder, QTreeWidgetItem *item);
    one_data_jsdb evaluate_jsdbFile(QString path);
    void treeWidget_selected_directory(QTreeWidgetItem *item);
    void treeWidget_selected_file(QTreeWidgetItem *item);
    void treeWidget_selected_content(QTreeWidgetItem *item);
    // Drops file records that no tree item carries and stacked waters whose file went.
    void treewidget_selected_match();
    void dataStack_plot_add(const one_data_jsdb &file, one_water *water);
    void dataStack_remove(one_water *water);
    void treewidget_directory_doubleClicked(QTreeWidgetItem *item, int column);
    bool eventFilter(QObject *watched, QEvent *event) override;

    // --- variable tables
    void setup_table_waterProps();
    void setup_variablesPage();
    void populate_solutesTable();
    void sort_solutesTable_basis();
    void sort_solutesTable_elements();
    void populate_gasesTable() {}
    void populate_solidsTable();
    // 1 sorts without regard to case, 2 by character code.
    void sort_solidsTable(int how);
    void listVar_solutes_cleanup() {}
    void listVar_solids_cleanup() {}

    // --- plot data and chart configuration
    // The choices that the builders read, as the controls hold them now.
    plot_choices choices() const;
    void plot_WaterProps();
    void plot_Solutes();
    void plot_Solids();
    void plot_config_radarChart(QList<QString> labels);
    void plot_config_stackedBarChart(QList<QString> labels);
    void plot_config_xyPlot();
    void plot_config_surfacePlot();
    // Two fixed scattered surfaces gridded at 40 by 40 into the newest surface panel; nothing calls it.
    void plot_config_surfacePlot_demo();
    // True when the sets do not span two dimensions.
    bool evaluate_data1D(QList<set_data2D> sets);

    // Does what the stacked-bar button does; the form has no button for it.
    void on_pushButton_groupedBarChart_clicked();

    // --- chart docks
    void setup_chart_panel(plotType type);
    void cleanupPlotWindows();
    // The dock that holds the focus widget, or null.
    one_dockPanel *activeDock();
    // Why the surface button opens nothing: no surface provider, which needs OpenGL.
    static QString no_surface_notice();
    // The geometry of a new chart window: on the plots window's screen, cascaded from it.
    QRect chart_window_geometry(const QWidget *dock) const;
    // Generate Plot for a radar or bar chart with no water on the stack.
    static QString no_water_notice();

    // --- state, for the owner and the tests
    const QList<one_data_jsdb> &files() const { return fileList; }
    const QList<one_data_plot> &stack() const { return dataStack; }
    const QList<QString> &extraLabels() const { return listExtraLabels; }
    const QList<QString> &waterPropNames() const { return namesWaterProps; }
    const QList<QString> &soluteNames() const { return namesSolutes; }
    const QList<one_solute *> &soluteRecords() const { return recordsSolutes; }
    const QList<QString> &gasNames() const { return namesGases; }
    const QList<QString> &solidNames() const { return namesSolids; }
    const QList<QString> &selectedWaterProps() const { return selWaterProps; }
    const QList<QString> &selectedSolutes() const { return selSolutes; }
    const QList<QString> &selectedSolids() const { return selSolids; }
    const axis_choice &axisX() const { return choiceX; }
    const axis_choice &axisY() const { return choiceY; }
    const plot_sets &sets() const { return plotSets; }
    QString browserPath() const { return pathBrowser; }
    int gridNx() const { return nx; }
    int gridNy() const { return ny; }
    const QList<one_dockPanel> &docks() const { return dockList; }
    int dockCount() const { return countDocks; }
    plotType currentPlotType() const { return currentType; }
    QDockWidget *lastDock() const { return lastDockWindow; }
    RadarChartDriver *lastRadar() const { return lastRadarPanel; }
    ScatterPlotDriver *lastScatter() const { return lastScatterPanel; }
    StackedBarChartDriver *lastBar() const { return lastBarPanel; }

public slots:
    void on_pushButton_resetDock_clicked();
    void on_pushButton_close_clicked();
    void on_pushButton_loadFiles_clicked();
    void on_pushButton_filesClearSelection_clicked();
    void on_checkBox_filesMultiple_clicked(bool checked);
    void on_treeWidget_directory_itemSelectionChanged();
    void on_tableWidget_waterProps_itemSelectionChanged();
    void on_tableWidget_solutes_itemSelectionChanged();
    void on_tableWidget_solids_itemSelectionChanged();
    void on_comboBox_category_currentIndexChanged(int index);
    void on_checkBox_splitFiles_clicked(bool checked);
    void on_pushButton_radarChart_clicked();
    void on_pushButton_xyPlot_clicked();
    void on_pushButton_stackedBarChart_clicked();
    void on_pushButton_surfacePlot_clicked();
    void close_a_panel();
    void on_comboBox_solutesType_currentIndexChanged(int index);
    void on_comboBox_solidsType_currentIndexChanged(int index);
    void on_tabWidget_currentChanged(int index);
    void on_pushButton_clearListSolutes_clicked();
    void on_pushButton_clearListWaterProps_clicked();
    void on_pushButton_clearListSolids_clicked();
    void on_pushButton_plot_clicked();
    void on_comboBox_solutesSort_currentIndexChanged(int index);
    void on_pushButton_allListWaterprops_clicked();
    void on_pushButton_allListSolutes_clicked();
    void on_pushButton_allListSolids_clicked();
    void on_checkBox_axisX_log_clicked(bool checked);
    void on_checkBox_axisY_log_clicked(bool checked);
    void on_pushButton_setVariableX_clicked();
    void on_pushButton_setVariableY_clicked();
    void on_comboBox_solidsSort_currentIndexChanged(int index);
    void on_lineEdit_nxSurface_textChanged(const QString &text);
    void on_lineEdit_nySurface_textChanged(const QString &text);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // A modal notice without parent, 150 pixels right of and below the window.
    void notice(const QString &text);
    // The kind of a tree item, from its path column.
    bool is_folder_item(const QTreeWidgetItem *item) const;
    bool is_file_item(const QTreeWidgetItem *item) const;
    bool is_water_item(const QTreeWidgetItem *item) const;
    // Takes the item's children out of the tree; they are freed at the end of the pass.
    void drop_children(QTreeWidgetItem *item);
    void on_tree_item_expanded(QTreeWidgetItem *item);
    void on_tree_item_collapsed(QTreeWidgetItem *item);

    // Rebuilds the variable lists and tables from the stack (entering the Variables tab).
    void rebuild_variables();
    // Refills a table; its selection and selected-variable list start empty.
    void fill_table(QTableWidget *table, const QList<QString> &rows, int height);
    void fill_table(QTableWidget *table, const QList<variable_lists::table_row> &rows, int height);
    // Keeps a selected-variable list in the order in which its rows were selected.
    void follow_selection(QTableWidget *table);
    void clear_selection(QTableWidget *table);
    void select_all(QTableWidget *table, const QList<QString> &names);
    // The selected rows and texts that belong to a table.
    QList<int> &rows_of(QTableWidget *table);
    QList<QString> &texts_of(QTableWidget *table);
    void choose_axis(bool xAxis);
    // One category through the builder of the current plot type, then its configuration.
    void plot_category(const plot_data::category_builders &build, const QList<QString> &labels);
    // The axis controls of the chart buttons.
    void set_axis_controls(plotType type);

    // True when the newest panel of the current type is still open; otherwise a notice and
    // "Generate Plot" is disabled until a new chart opens.
    bool target_panel_open();
    bool dock_listed(const QWidget *panel) const;
    // Takes one dock out of the list, hides it and lets it go.
    void remove_dock(int index);

    Ui::plots_driver *form;

    // Browser.
    QList<one_data_jsdb> fileList;
    QList<one_data_plot> dataStack;
    QList<QString> listExtraLabels;
    QString pathBrowser;
    QList<QTreeWidgetItem *> dropped;  // items taken out during a selection pass
    QList<QTreeWidgetItem *> treeSelection;  // selected items, in the order they were selected
    const int columnCount = 2;
    const int columnName = 0;
    const int columnPath = 1;

    // Variable tables.
    QList<QString> namesWaterProps;
    QList<QString> namesSolutes;
    QList<one_solute *> recordsSolutes;
    QList<QString> namesGases;
    QList<one_gas *> recordsGases;
    QList<QString> namesSolids;
    QList<QString> selWaterProps, selSolutes, selSolids;
    QList<int> rowsWaterProps, rowsSolutes, rowsSolids;  // selected rows, in selection order

    // Axes, grid and plot data.
    axis_choice choiceX;
    axis_choice choiceY;
    int nx = 20;
    int ny = 20;
    plot_sets plotSets;

    // Chart docks.
    QList<one_dockPanel> dockList;
    QList<QPointer<QDockWidget>> allDocks;  // every dock made, for release
    int countDocks = 0;
    QPointer<QDockWidget> lastDockWindow;
    plotType currentType = plot_radar;
    QPointer<RadarChartDriver> lastRadarPanel;
    QPointer<ScatterPlotDriver> lastScatterPanel;
    QPointer<StackedBarChartDriver> lastBarPanel;
    QPointer<QWidget> lastSurfacePanel;
    surface_link::driver *lastSurfaceDriver = nullptr;  // valid while lastSurfacePanel lives
};
