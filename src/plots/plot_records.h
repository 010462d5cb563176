#pragma once
// Records of the plots window: the result files read by the browser, the waters on the data
// stack, the axis choices and the three shapes of plot data set.
//
// Ownership: a result file's reader owns the file's data set. The file record and every
// stacked water of that file share the reader, so a stacked water never outlives the records
// it points into, and dropping the last record frees the reader and its data set.

#include "project/jsdbfile_mgr.h"
#include "foundation/sim_data.h"
#include "foundation/water_struct.h"

#include <QColor>
#include <QList>
#include <QString>

#include <memory>

// The chart types of the plots window; 2 and 4 have no chart.
enum plotType : int { plot_radar = 0, plot_scatter = 1, plot_stackedBar = 3, plot_surface = 5 };

// The category of an axis variable.
enum category_variable : int {
    cat_waterProperty = 0,
    cat_solute = 1,
    cat_solid = 2,
    cat_gas = 3,
    cat_waterDataOrder = 4,
    cat_unset = 5 // a new chooser's category until it is set up
};

// The category pages of the variables tab, as the category box lists them.
enum variable_page : int { page_water = 0, page_solutes = 1, page_solids = 2 };

// One result file read by the browser.
struct one_data_jsdb
{
    QString filePath;                      // full path, as given to the reader
    QString fileName;                      // name with extension, no folder
    QString baseName;                      // name up to its first dot (set labels)
    std::shared_ptr<jsdbfile_mgr> reader;  // owns data
    sim_data *data = nullptr;              // the file's content
    QList<one_water *> waters;             // the waters of data, in file order
    QList<bool> hasResult;                 // per water: it carries a result
};

// One water on the data stack.
struct one_data_plot
{
    QString filePath;                      // the source file's path; waters are matched by it
    QString fileName;                      // the source file's name with extension
    QString baseName;                      // the source file's base name
    std::shared_ptr<jsdbfile_mgr> reader;  // keeps data, water and result alive
    sim_data *data = nullptr;
    one_water *water = nullptr;
    one_water_result *result = nullptr;    // never null on the stack
    // Shared copies of the result's lists: the entries belong to the result.
    QList<one_waterResult_element *> elements;
    QList<one_waterResult_solute *> solutes;
    QList<one_waterResult_solute *> gases;
    QList<one_waterResult_rxn *> solids;
};

// The variable chosen for one axis.
struct axis_choice
{
    category_variable category = cat_waterProperty;
    QString name;        // empty until a choice is accepted
    int typeIndex = 0;   // the chooser's quantity type; the type boxes decide the values
};

// A point set: one stacked water's value of every selected variable (radar and bar charts).
struct set_data0D
{
    QString name;                 // left empty
    QColor color;                 // left invalid
    QString label;                // left empty
    QString fileName;             // source file name of the water
    QString waterName;
    QList<QString> varNames;      // one per selected variable, in selection order
    QList<double> varValues;      // parallel to varNames
};

// A series: one selected variable over the stacked waters (scatter plots).
struct set_data1D
{
    QString name;                 // the variable
    QColor color;
    QString label;                // left empty
    QList<QString> fileNames;     // per point
    QList<QString> waterNames;    // per point
    QList<double> x;
    QList<double> y;
};

// A surface set: one stacked water at (x, y) with a value per selected variable.
struct set_data2D
{
    QString name;                 // the water's name
    QString title;                // left empty
    QColor color;                 // left invalid
    QString label;                // left empty
    QString fileName;
    QString waterName;
    double x = 0.0;
    double y = 0.0;
    QList<QString> zNames;        // one per selected variable
    QList<double> zValues;        // parallel to zNames
};
