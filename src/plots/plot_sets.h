#pragma once
// The plot data sets, without widgets: the stacked waters and the chosen variables become
// point sets (radar and bar charts), series (scatter plots) or surface sets (surface plots).
//
// Point set j, point j of every series and surface set j belong to stacked water j, and value
// i of a point set belongs to the i-th selected name. A missing value is 0.0, never an error.
// A builder that stops returns the notice the window shows; an empty text means it went on.

#include "plot_records.h"

#include <QList>
#include <QString>

// What the user chose: the variable names, the selections, the type boxes and the axes.
struct plot_choices
{
    QList<QString> waterPropNames;  // seven fixed names, then the extra labels
    QList<QString> extraLabels;     // the window's list of extra result labels
    QList<QString> selWaterProps;   // selected rows, in selection order
    QList<QString> selSolutes;
    QList<QString> selSolids;
    int soluteType = 0;             // 0 molality, 1 molarity, 2 activity, 3 activity coefficient
    int solidType = 0;              // 0 saturation index, 1 log10 K
    axis_choice axisX;
    axis_choice axisY;
};

// The sets of the last builds; each build replaces the lists of its shape.
struct plot_sets
{
    QList<QString> setLabels;          // per point set: file base name ":" water name
    QList<QList<QString>> setNames;    // per point set: a copy of its varNames
    QList<double> xList;               // per stacked water: the X value (series)
    QList<set_data0D> points;
    QList<set_data1D> series;
    QList<set_data2D> surfaces;
};

namespace plot_data {

// Notices of the builders.
inline const char *const notice_noVariables = "variables not selected";
inline const char *const notice_noAxisX = "X axis variable not selected";
inline const char *const notice_noAxisY = "Y axis variable not selected";
inline const char *const notice_shortAxisX = "The X axis variable has no value for every stacked water";

// Per-water lookups; the last entry of a repeated name counts.
double collect_variable_waterProps(const plot_choices &choices, const one_data_plot &water, const QString &name);
double collect_variable_solutes(const one_data_plot &water, const QString &name, int type);
double collect_variable_solids(const one_data_plot &water, const QString &name, int type);
// Gases carry no value yet: always 0.0.
double collect_variable_gases(const one_data_plot &water, const QString &name);
// The axis value of stacked water j; water data order gives j.
double axis_value(const plot_choices &choices, const axis_choice &axis, const one_data_plot &water, int j);

// The x list: one X value per stacked water; empty for a gas or an unknown category.
void collect_axisData1Dx(const QList<one_data_plot> &stack, const plot_choices &choices, plot_sets &sets);
// The file, water and X and Y values of every surface set.
void collect_axisData2D(const QList<one_data_plot> &stack, const plot_choices &choices, plot_sets &sets);

// Point sets of the selected variables of one category. Inside a series build (quiet) an
// empty selection is no notice; water properties never give one.
QString collect_data0D_waterProps(const QList<one_data_plot> &stack, const plot_choices &choices, plot_sets &sets,
                                  bool quiet = false);
QString collect_data0D_solutes(const QList<one_data_plot> &stack, const plot_choices &choices, plot_sets &sets,
                               bool quiet = false);
QString collect_data0D_solids(const QList<one_data_plot> &stack, const plot_choices &choices, plot_sets &sets,
                              bool quiet = false);

// Clears the series and the set labels; the notice when the X variable is missing.
QString collect_data1D_init(const plot_choices &choices, plot_sets &sets);
// One series per selected variable of the category other than the X variable.
QString collect_data1Dx_waterProps(const QList<one_data_plot> &stack, const plot_choices &choices, plot_sets &sets);
QString collect_data1Dx_solutes(const QList<one_data_plot> &stack, const plot_choices &choices, plot_sets &sets);
QString collect_data1Dx_solids(const QList<one_data_plot> &stack, const plot_choices &choices, plot_sets &sets);

// One surface set per stacked water, with its coordinates; the notice when X or Y is missing.
QString collect_data2D_init(const QList<one_data_plot> &stack, const plot_choices &choices, plot_sets &sets);
// The surface sets with the z values of the category's selected variables.
QString collect_data2D_waterProps(const QList<one_data_plot> &stack, const plot_choices &choices, plot_sets &sets);
QString collect_data2D_solutes(const QList<one_data_plot> &stack, const plot_choices &choices, plot_sets &sets);
QString collect_data2D_solids(const QList<one_data_plot> &stack, const plot_choices &choices, plot_sets &sets);

// The three builders of one category, as the plot handlers choose them by chart type.
struct category_builders
{
    QString (*data0D)(const QList<one_data_plot> &, const plot_choices &, plot_sets &, bool quiet);
    QString (*data1Dx)(const QList<one_data_plot> &, const plot_choices &, plot_sets &);
    QString (*data2D)(const QList<one_data_plot> &, const plot_choices &, plot_sets &);
};
inline constexpr category_builders waterProps_builders{collect_data0D_waterProps, collect_data1Dx_waterProps,
                                                       collect_data2D_waterProps};
inline constexpr category_builders solutes_builders{collect_data0D_solutes, collect_data1Dx_solutes,
                                                    collect_data2D_solutes};
inline constexpr category_builders solids_builders{collect_data0D_solids, collect_data1Dx_solids,
                                                   collect_data2D_solids};

} // namespace plot_data
