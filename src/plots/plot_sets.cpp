/*
 * Reads the selected variables out of the stacked waters and arranges them as point sets, scatter
 * series or surface sets. The public collectors are thin entries per variable page; the work is
 * done by data0D, data1Dx and data2D, which return an empty string on success and a notice text
 * otherwise. Scatter series are built on top of the point sets and the X list, while surface sets
 * are laid out and given coordinates first and their values afterwards. The lists in plot_sets are
 * cleared and refilled along the way and run parallel to the stack, so the stack must not change
 * during a collection.
 */
#include "plot_sets.h"

#include "variable_lists.h"

#include <QDebug>

namespace plot_data {

namespace {

// The quantity of one solute entry that the solute type box chooses; false for another index.
bool solute_quantity(const one_waterResult_solute *s, int type, double &value)
{
    // On an unknown type value is left untouched, so callers set it to 0 beforehand and that 0
    // stands.
    switch (type) {
    case 0: value = s->cmolal; return true;
    case 1: value = s->cMolar; return true;
    // The activity is recomputed: the stored one may come from another convention.
    case 2: value = s->gamma * s->cmolal; return true;
    case 3: value = s->gamma; return true;
    default: return false;
    }
}

// Same contract as solute_quantity: false means that value was not written.
bool solid_quantity(const one_waterResult_rxn *r, int type, double &value)
{
    switch (type) {
    case 0: value = r->sat; return true;
    case 1: value = r->eqk10; return true;
    default: return false;
    }
}

// Searches from the back, so the last of several entries with one name wins: Na, Cl, Na gives 2
// for Na. Null entries are skipped, and -1 means not found.
template <class E>
qsizetype last_named(const QList<E *> &list, const QString &name)
{
    for (qsizetype k = list.size() - 1; k >= 0; --k) {
        if (list[k] && list[k]->solute == name)
            return k;
    }
    return -1;
}

// The counterpart of last_named for reaction entries, which carry their name in another field.
qsizetype last_rxn_named(const QList<one_waterResult_rxn *> &list, const QString &name)
{
    for (qsizetype k = list.size() - 1; k >= 0; --k) {
        if (list[k] && list[k]->name == name)
            return k;
    }
    return -1;
}

// The quantity of list's entry k; 0 with a log line when k is -1 (no entry named so) or
// the type is not one of the entry's quantities.
template <class E>
double entry_quantity(const QList<E *> &list, qsizetype k, const QString &name, int type,
                      bool (*quantity)(const E *, int, double &), const char *unknown, const char *unidentified)
{
    // Must be tested before list[k] is read, since k is -1 for a missing name.
    if (k < 0) {
        qDebug() << unknown << name << "] unknown";
        return 0.0;
    }
    double value = 0.0;
    if (!quantity(list[k], type, value))
        qDebug() << unidentified << k << " not identified";
    return value;
}

// The water page is the default, so a page value outside the enum also gives the water properties.
const QList<QString> &selected(const plot_choices &c, variable_page page)
{
    switch (page) {
    case page_solutes: return c.selSolutes;
    case page_solids: return c.selSolids;
    default: return c.selWaterProps;
    }
}

// Reads through the logging collectors, which take the last entry of a repeated name. data2D uses
// it for the surface values, while the point sets go through point_value.
double page_value(variable_page page, const plot_choices &c, const one_data_plot &w, const QString &name)
{
    switch (page) {
    case page_solutes: return collect_variable_solutes(w, name, c.soluteType);
    case page_solids: return collect_variable_solids(w, name, c.solidType);
    default: return collect_variable_waterProps(c, w, name);
    }
}

// Value i of a point set: the first entry of the name, and no debug line when it is absent.
double point_value(variable_page page, const plot_choices &c, const one_data_plot &w, const QString &name)
{
    double value = 0.0;
    // A type that is not one of the entry's quantities leaves 0 without a log line. Water
    // properties go through the same lookup as the axes, which does log an unknown name.
    if (page == page_solutes) {
        for (const one_waterResult_solute *s : w.solutes) {
            if (s && s->solute == name) {
                solute_quantity(s, c.soluteType, value);
                break;
            }
        }
    } else if (page == page_solids) {
        for (const one_waterResult_rxn *r : w.solids) {
            if (r && r->name == name) {
                solid_quantity(r, c.solidType, value);
                break;
            }
        }
    } else {
        value = collect_variable_waterProps(c, w, name);
    }
    return value;
}

// Relies on the enum order: 0 to 4 are known and cat_unset, 5, is not. Gas counts as known here,
// so collect_axisData1Dx has to exclude it separately.
bool known_category(category_variable c)
{
    return c >= cat_waterProperty && c <= cat_waterDataOrder;
}

} // namespace

// Finds the name's position in waterPropNames and lets that position choose the source. Positions
// 0 to 6 are fixed fields of the result, so the head of the list must keep the order of the
// switch; a name further on is looked up among the result's own labels. An unknown name, a null
// result or a missing label gives 0.
double collect_variable_waterProps(const plot_choices &choices, const one_data_plot &water, const QString &name)
{
    // The last match counts, so a name that is repeated after the fixed positions is read from the
    // labels instead of the fixed field.
    const qsizetype p = choices.waterPropNames.lastIndexOf(name);
    if (p < 0) {
        qDebug() << " ##  collecting water property [" << name << "] unknown";
        return 0.0;
    }
    const one_water_result *r = water.result;
    if (!r)
        return 0.0;
    switch (p) {
    case 0: return r->TC;
    case 1: return r->densitymass;
    case 2: return r->chargebalance;
    case 3: return r->ionicstrength;
    case 4: return r->alkCarb;
    case 5: return r->resultpH;
    case 6: return r->resultEh;
    default: break;
    }
    if (choices.extraLabels.isEmpty()) {
        qDebug() << " ##  collecting water property id " << p << " not identified";
        return 0.0;
    }
    // label and comp are parallel; the fallback covers a comp list shorter than label. A result
    // without this label gives 0 without a log line.
    const qsizetype k = r->label.indexOf(name);
    return k >= 0 ? r->comp.value(k, 0.0) : 0.0;
}

// The quantity function is passed as a pointer, so solutes and solids share the handling of
// missing names and types in entry_quantity.
double collect_variable_solutes(const one_data_plot &water, const QString &name, int type)
{
    return entry_quantity(water.solutes, last_named(water.solutes, name), name, type, solute_quantity,
                          " #### collecting solute data: type [", " ##  collecting solute id ");
}

double collect_variable_solids(const one_data_plot &water, const QString &name, int type)
{
    return entry_quantity(water.solids, last_rxn_named(water.solids, name), name, type, solid_quantity,
                          " #### collecting solid data: type [", " ##  collecting solid id ");
}

double collect_variable_gases(const one_data_plot &water, const QString &name)
{
    if (last_named(water.gases, name) < 0)
        qDebug() << " #### collecting gas data: type [" << name << "] unknown";
    return 0.0;
}

// j is the water's position on the stack and matters only for the data order category, where the
// first water gets 0, the second 1 and so on. The solute and solid types come from choices, not
// from the typeIndex of the axis.
double axis_value(const plot_choices &choices, const axis_choice &axis, const one_data_plot &water, int j)
{
    switch (axis.category) {
    case cat_waterProperty: return collect_variable_waterProps(choices, water, axis.name);
    case cat_solute: return collect_variable_solutes(water, axis.name, choices.soluteType);
    case cat_solid: return collect_variable_solids(water, axis.name, choices.solidType);
    case cat_gas: return collect_variable_gases(water, axis.name);
    case cat_waterDataOrder: return double(j);
    default: return 0.0;
    }
}

void collect_axisData1Dx(const QList<one_data_plot> &stack, const plot_choices &choices, plot_sets &sets)
{
    QList<double> x;
    const category_variable c = choices.axisX.category;
    if (c == cat_gas || !known_category(c)) {
        qDebug() << " #### collecting 1D data, x variable category type [" << int(c) << "] unknown";
    } else {
        for (int j = 0; j < stack.size(); ++j)
            x.append(axis_value(choices, choices.axisX, stack[j], j));
    }
    // Assigned even when the category was refused, so an X list from an earlier collection cannot
    // remain. data1Dx recognises the refusal by the list being too short.
    sets.xList = x;
}

// Needs surfaces already laid out by collect_data2D_init from the same stack, because stack[j] is
// read at each surface's position.
void collect_axisData2D(const QList<one_data_plot> &stack, const plot_choices &choices, plot_sets &sets)
{
    // The coordinates: x of every set, then y.
    for (int j = 0; j < sets.surfaces.size(); ++j) {
        sets.surfaces[j].fileName = stack[j].fileName;
        sets.surfaces[j].waterName = sets.surfaces[j].name;
    }
    // Both axes take the same path, and comparing the pointer with the address of axisX decides
    // whether x or y is written. An axis of unknown category is skipped and its coordinate keeps
    // the 0 it was created with, while the other axis is still filled.
    for (const axis_choice *axis : {&choices.axisX, &choices.axisY}) {
        if (!known_category(axis->category)) {
            qDebug() << "#### axis X variable category undetermined";
            continue;
        }
        for (int j = 0; j < sets.surfaces.size(); ++j) {
            const double v = axis_value(choices, *axis, stack[j], j);
            (axis == &choices.axisX ? sets.surfaces[j].x : sets.surfaces[j].y) = v;
        }
    }
}

namespace {

// Builds one point set per stacked water, with the values in selection order. The old sets are
// cleared before the selection is checked, so an early return leaves them empty.
QString data0D(variable_page page, const QList<one_data_plot> &stack, const plot_choices &choices, plot_sets &sets,
               bool quiet)
{
    sets.setLabels.clear();
    sets.setNames.clear();
    sets.points.clear();
    const QList<QString> &names = selected(choices, page);
    // An empty water selection is let through and gives one set per water without values; the
    // other pages stop here.
    if (page != page_water && names.isEmpty()) {
        if (quiet)
            return QString();
        qDebug() << " ####  variables not selected.";
        return QString::fromLatin1(notice_noVariables);
    }

    // Water properties carry their short names in the sets.
    QList<QString> varNames = names;
    // Only the copy in varNames is shortened. It stays parallel to names, and the fixed and short
    // lists must match index by index; names not in the fixed list stay as they are.
    if (page == page_water) {
        const QList<QString> &fixed = variable_lists::fixed_water_properties();
        for (QString &n : varNames) {
            const qsizetype k = fixed.indexOf(n);
            if (k >= 0)
                n = variable_lists::short_water_properties()[k];
        }
    }

    for (const one_data_plot &w : stack) {
        set_data0D set;
        set.fileName = w.fileName;
        set.waterName = w.water ? w.water->name : QString();
        set.varNames = varNames;
        // Values are looked up by the selected names, not by the short ones stored in the set.
        for (const QString &name : names)
            set.varValues.append(point_value(page, choices, w, name));
        sets.setLabels.append(w.baseName + QLatin1Char(':') + set.waterName);
        sets.setNames.append(set.varNames);
        sets.points.append(set);
    }
    return QString();
}

// Turns the point sets sideways: data0D gives one set per water, and each selected variable then
// becomes a series with one point per water. For three waters and two variables, neither of them
// the X variable, the result is two series of three points.
QString data1Dx(variable_page page, const QList<one_data_plot> &stack, const plot_choices &choices, plot_sets &sets)
{
    const QString stop = collect_data1D_init(choices, sets);
    if (!stop.isEmpty())
        return stop;
    // Quiet, and with its result ignored, because the empty selection is reported below for all
    // pages alike.
    data0D(page, stack, choices, sets, true);
    collect_axisData1Dx(stack, choices, sets);

    const QList<QString> &names = selected(choices, page);
    if (names.isEmpty()) {
        qDebug() << " ####  variables not selected.";
        return QString::fromLatin1(notice_noVariables);
    }
    // Every point needs an X value: a gas or unknown X category gives none.
    if (sets.xList.size() < stack.size()) {
        qDebug() << " ####  X axis values missing:" << sets.xList.size() << "for" << stack.size() << "waters";
        return QString::fromLatin1(notice_shortAxisX);
    }

    const qsizetype n = names.size();
    // i also indexes varValues, which follows the selection order, so skipping the X variable must
    // not renumber the rest.
    for (qsizetype i = 0; i < n; ++i) {
        // The X variable gets no series, but keeps its place in the colours.
        if (names[i] == choices.axisX.name)
            continue;
        set_data1D s;
        s.name = names[i];
        // The same scale as chart_config::series_color. With three names the hues are 0.1, 0.325
        // and 0.55; if the first name is the X variable, the series start at 0.325.
        const double hue = double(i) * 0.9 / double(n + 1) + 0.1;
        s.color = QColor::fromHslF(float(hue), 0.7f, 0.5f, 1.0f);
        // points and xList both hold one entry per water in stack order, so j pairs a water's x
        // with its y.
        for (int j = 0; j < sets.points.size(); ++j) {
            const set_data0D &p = sets.points[j];
            s.fileNames.append(p.fileName);
            s.waterNames.append(p.waterName);
            s.x.append(sets.xList[j]);
            s.y.append(p.varValues.value(i, 0.0));
        }
        sets.series.append(s);
    }
    return QString();
}

// Lays out the surfaces and their coordinates first, then appends one z value per selected
// variable. A notice for an empty selection comes after that, so the surfaces then remain with
// coordinates but no values.
QString data2D(variable_page page, const QList<one_data_plot> &stack, const plot_choices &choices, plot_sets &sets)
{
    const QString stop = collect_data2D_init(stack, choices, sets);
    if (!stop.isEmpty())
        return stop;
    const QList<QString> &names = selected(choices, page);
    if (names.isEmpty()) {
        qDebug() << " ####  variables not selected.";
        return QString::fromLatin1(notice_noVariables);
    }
    for (int j = 0; j < sets.surfaces.size(); ++j) {
        for (const QString &name : names) {
            // The selected name is stored as it is; the short water property names are used in the
            // point sets only.
            sets.surfaces[j].zNames.append(name);
            sets.surfaces[j].zValues.append(page_value(page, choices, stack[j], name));
        }
    }
    return QString();
}

} // namespace

QString collect_data0D_waterProps(const QList<one_data_plot> &stack, const plot_choices &choices, plot_sets &sets,
                                  bool quiet)
{
    return data0D(page_water, stack, choices, sets, quiet);
}

// quiet only changes how an empty selection is reported: the sets are cleared either way, but the
// caller gets an empty string, the same as on success.
QString collect_data0D_solutes(const QList<one_data_plot> &stack, const plot_choices &choices, plot_sets &sets,
                               bool quiet)
{
    return data0D(page_solutes, stack, choices, sets, quiet);
}

QString collect_data0D_solids(const QList<one_data_plot> &stack, const plot_choices &choices, plot_sets &sets,
                              bool quiet)
{
    return data0D(page_solids, stack, choices, sets, quiet);
}

// Leaves points and xList alone, as data0D and collect_axisData1Dx replace them in the next steps
// of data1Dx. An empty X name stops the collection whatever the category, the data order included.
QString collect_data1D_init(const plot_choices &choices, plot_sets &sets)
{
    sets.setLabels.clear();
    sets.setNames.clear();
    sets.series.clear();
    if (choices.axisX.name.isEmpty()) {
        qDebug() << " ####  X axis variable not selected";
        return QString::fromLatin1(notice_noVariables);
    }
    return QString();
}

QString collect_data1Dx_waterProps(const QList<one_data_plot> &stack, const plot_choices &choices, plot_sets &sets)
{
    return data1Dx(page_water, stack, choices, sets);
}

QString collect_data1Dx_solutes(const QList<one_data_plot> &stack, const plot_choices &choices, plot_sets &sets)
{
    return data1Dx(page_solutes, stack, choices, sets);
}

// The y values come from the point sets and so from the first entry of a name, while a solid on
// the X axis is read from the last one.
QString collect_data1Dx_solids(const QList<one_data_plot> &stack, const plot_choices &choices, plot_sets &sets)
{
    return data1Dx(page_solids, stack, choices, sets);
}

QString collect_data2D_init(const QList<one_data_plot> &stack, const plot_choices &choices, plot_sets &sets)
{
    sets.setLabels.clear();
    sets.setNames.clear();
    sets.surfaces.clear();
    // One surface per water, in stack order and before the axis checks, so position j means the
    // same water in both lists.
    for (const one_data_plot &w : stack) {
        set_data2D s;
        s.name = w.water ? w.water->name : QString();
        sets.surfaces.append(s);
    }
    // X is checked before Y, so when both are missing the notice names X.
    if (choices.axisX.name.isEmpty()) {
        qDebug() << " ####  X axis variable not selected";
        return QString::fromLatin1(notice_noAxisX);
    }
    if (choices.axisY.name.isEmpty()) {
        qDebug() << " ####  Y axis variable not selected";
        return QString::fromLatin1(notice_noAxisY);
    }
    collect_axisData2D(stack, choices, sets);
    return QString();
}

QString collect_data2D_waterProps(const QList<one_data_plot> &stack, const plot_choices &choices, plot_sets &sets)
{
    return data2D(page_water, stack, choices, sets);
}

// The one solute type applies to the z values and to a solute on either axis alike.
QString collect_data2D_solutes(const QList<one_data_plot> &stack, const plot_choices &choices, plot_sets &sets)
{
    return data2D(page_solutes, stack, choices, sets);
}

// A repeated solid name gives its last entry here, but its first in collect_data0D_solids.
QString collect_data2D_solids(const QList<one_data_plot> &stack, const plot_choices &choices, plot_sets &sets)
{
    return data2D(page_solids, stack, choices, sets);
}

} // namespace plot_data
