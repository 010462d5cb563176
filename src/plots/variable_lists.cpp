/*
 * Gathers variable names from the stacked waters and arranges them as table rows. collect() walks
 * the stack and pairs solute and gas names with their records; basis_rows() and element_rows()
 * build their views from that result, and solid_rows() orders a list of solids. Two further
 * functions work on row numbers, to keep the order of a selection and to extend it. Nothing is
 * kept between calls but the constant name lists.
 */
#include "variable_lists.h"

#include <QDebug>
#include <QSet>

#include <algorithm>
#include <numeric>

namespace variable_lists {

const QList<QString> &fixed_water_properties()
{
    static const QList<QString> names{
        QStringLiteral("T (deg. C)"),         QStringLiteral("mass density (g/cc)"),
        QStringLiteral("charge balance"),     QStringLiteral("ionic strength"),
        QStringLiteral("alkalinity (carb.)"), QStringLiteral("water pH"),
        QStringLiteral("Eh (volts)")};
    return names;
}

const QList<QString> &short_water_properties()
{
    // The order must match fixed_water_properties() entry for entry: index 5 is "water pH" there
    // and "pH" here.
    static const QList<QString> names{
        QStringLiteral("T (C)"),              QStringLiteral("mass density (g/cc)"),
        QStringLiteral("charge balance"),     QStringLiteral("ionic strength"),
        QStringLiteral("alkalinity (carb.)"), QStringLiteral("pH"),
        QStringLiteral("Eh")};
    return names;
}

const QList<QString> &solute_types()
{
    static const QList<QString> names{QStringLiteral("C (molal)"), QStringLiteral("C (Molar)"),
                                      QStringLiteral("activity"), QStringLiteral("activity coeff.")};
    return names;
}

const QList<QString> &solid_types()
{
    static const QList<QString> names{QStringLiteral("saturation"), QStringLiteral("log10(eqK)")};
    return names;
}

QList<QString> water_property_names(const QList<QString> &extraLabels)
{
    // The fixed names take rows 0 to 6, so the first extra label gets row 7.
    return fixed_water_properties() + extraLabels;
}

namespace {

// The permutation that sorts names stably; equal names keep their order.
QList<int> sorted_order(const QList<QString> &names, Qt::CaseSensitivity cs)
{
    // Sorts positions instead of texts, so that one order can be applied to parallel lists: {"b",
    // "A", "c"} without regard to case gives {1, 0, 2}.
    QList<int> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return QString::compare(names[a], names[b], cs) < 0;
    });
    return order;
}

template <class T>
QList<T> permuted(const QList<T> &list, const QList<int> &order)
{
    QList<T> out;
    out.reserve(order.size());
    for (int i : order)
        out.append(list[i]);
    return out;
}

template <class R>
R *record_named(const QList<R *> &records, const QString &name)
{
    for (R *r : records) {
        if (r && r->name == name)
            return r;
    }
    return nullptr;
}

} // namespace

void name_sort(QList<QString> &names, Qt::CaseSensitivity cs)
{
    names = permuted(names, sorted_order(names, cs));
}

stack_variables collect(const QList<one_data_plot> &stack)
{
    stack_variables v;
    for (const one_data_plot &p : stack) {
        // A name keeps the record from the first water that has it; later waters with the same
        // name are skipped.
        for (const one_waterResult_solute *s : p.solutes) {
            if (!s || v.solutes.contains(s->solute))
                continue;
            one_solute *record = record_named(p.data->solutes, s->solute);
            if (!record) {
                qDebug() << "####  Sorting error : setting solutes table:"
                         << "      failed to locate solute " << s->solute << "      in file "
                         << p.baseName;
                // The data set's first record stands in, or null when it has none, so that names
                // and records still grow together.
                record = p.data->solutes.value(0);
            }
            v.solutes.append(s->solute);
            v.soluteRecords.append(record);
        }
        for (const one_waterResult_solute *g : p.gases) {
            if (!g || v.gases.contains(g->solute))
                continue;
            one_gas *record = record_named(p.data->gases, g->solute);
            v.gases.append(g->solute);
            v.gasRecords.append(record ? record : p.data->gases.value(0));
        }
        for (const one_waterResult_rxn *r : p.solids) {
            if (r && !v.solids.contains(r->name))
                v.solids.append(r->name);
        }
    }
    // One order moves names and records alike; sorting the names alone would pair them with the
    // wrong records. Gases are not sorted and stay in the order found.
    const QList<int> order = sorted_order(v.solutes, Qt::CaseInsensitive);
    v.solutes = permuted(v.solutes, order);
    v.soluteRecords = permuted(v.soluteRecords, order);
    name_sort(v.solids);
    return v;
}

QList<QString> basis_rows(const stack_variables &vars)
{
    QList<QString> rows;
    for (int i = 0; i < vars.solutes.size(); ++i) {
        // value() yields null past the end of the records, and a name without a record is left
        // out.
        const one_solute *r = vars.soluteRecords.value(i);
        if (r && r->type == basis)
            rows.append(vars.solutes[i]);
    }
    return rows;
}

QList<table_row> element_rows(const stack_variables &vars, const QList<one_data_plot> &stack)
{
    QList<table_row> rows;
    if (stack.isEmpty() || !stack.first().data)
        return rows;
    const sim_data *first = stack.first().data;

    // Elements in record order; hydrogen and oxygen are left to the first group.
    QList<QString> elements;
    for (const one_solute *r : vars.soluteRecords) {
        if (!r || !r->composition)
            continue;
        for (const QString &el : r->composition->element) {
            if (elements.contains(el) || el.compare(first->nameH, Qt::CaseInsensitive) == 0
                || el.compare(first->nameO, Qt::CaseInsensitive) == 0)
                continue;
            elements.append(el);
        }
    }
    // Put in front after the search, so that index 0 is H, where the loop below adds three fixed
    // rows instead of searching the records.
    elements.prepend(QStringLiteral("H"));

    for (int e = 0; e < elements.size(); ++e) {
        rows.append({QStringLiteral("        ") + elements[e], true});
        if (e == 0) {
            for (const QString &name : {first->nameHplus, first->nameOHminus, first->nameH2O})
                rows.append({name, false});
            continue;
        }
        QSet<const one_solute *> taken;
        for (const one_solute *r : vars.soluteRecords) {
            if (!r || !r->composition || taken.contains(r) || !r->composition->element.contains(elements[e]))
                continue;
            taken.insert(r);
            rows.append({r->name, false});
        }
    }
    return rows;
}

QList<QString> solid_rows(const QList<QString> &solids, int view)
{
    // Sorts a copy; a view other than 1 or 2 keeps the given order. View 2 puts "B" before "a",
    // view 1 after it.
    QList<QString> rows = solids;
    if (view == 1)
        name_sort(rows, Qt::CaseInsensitive);
    else if (view == 2)
        name_sort(rows, Qt::CaseSensitive);
    return rows;
}

QList<int> selection_order(const QList<int> &before, QList<int> selectedNow)
{
    // unique() drops only neighbouring duplicates and binary_search() needs sorted input. Example:
    // before {5, 2, 7} and selectedNow {7, 9, 5, 1}: 5 and 7 are kept, 2 drops out, then 1 and 9
    // follow, giving {5, 7, 1, 9}.
    std::sort(selectedNow.begin(), selectedNow.end());
    selectedNow.erase(std::unique(selectedNow.begin(), selectedNow.end()), selectedNow.end());
    QList<int> order;
    for (int row : before) {
        if (std::binary_search(selectedNow.cbegin(), selectedNow.cend(), row) && !order.contains(row))
            order.append(row);
    }
    for (int row : selectedNow) {
        if (!order.contains(row))
            order.append(row);
    }
    return order;
}

QList<int> select_all_rows(const QList<QString> &rowTexts, const QList<QString> &names,
                           const QList<int> &selected)
{
    // Marks texts, not rows, because one solute can stand under several elements. With texts {"A",
    // "B", "A", "C"}, names {"A", "B"} and row 2 selected, row 0 repeats a taken text, row 3 is no
    // name, and only row 1 is returned.
    QSet<QString> taken;
    for (int row : selected)
        taken.insert(rowTexts.value(row));
    QList<int> rows;
    for (int row = 0; row < rowTexts.size(); ++row) {
        const QString &text = rowTexts[row];
        if (!names.contains(text) || taken.contains(text))
            continue;
        taken.insert(text);
        rows.append(row);
    }
    return rows;
}

} // namespace variable_lists
