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
double water_property(const plot_choices &choices, const one_data_plot &water, const QString &name);
double solute_value(const one_data_plot &water, const QString &name, int type);
double solid_value(const one_data_plot &water, const QString &name, int type);
// Gases carry no value yet: always 0.0.
double gas_value(const one_data_plot &water, const QString &name);
// The axis value of stacked water j; water data order gives j.
double axis_value(const plot_choices &choices, const axis_choice &axis, const one_data_plot &water, int j);

// One X value per stacked water; empty for a gas or an unknown category.
QList<double> axis_x(const QList<one_data_plot> &stack, const plot_choices &choices);

// Point sets of the page's selected variables. Inside a series build (quiet) an empty
// selection is no notice; water properties never give one.
QString build_points(variable_page page, const QList<one_data_plot> &stack, const plot_choices &choices,
                     plot_sets &sets, bool quiet = false);
// One series per selected variable other than the X variable.
QString build_series(variable_page page, const QList<one_data_plot> &stack, const plot_choices &choices,
                     plot_sets &sets);
// One surface set per stacked water, at the X and Y variables' values.
QString build_surfaces(variable_page page, const QList<one_data_plot> &stack, const plot_choices &choices,
                       plot_sets &sets);

} // namespace plot_data
