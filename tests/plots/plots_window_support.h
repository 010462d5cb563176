#pragma once
// Helpers of the plots window tests: form controls by name, tree items by their names, a click
// on an item, and a folder of result files written by the project writer.

#include "plots/plots_driver.h"
#include "plots_fixture.h"
#include "tovu_test.h"
#include "widget_support.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QStringList>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace plots_window {

// The form's control of that object name; the test stops at once when it is missing.
using ::child;

inline QTreeWidget *tree(plots_driver &w)
{
    return child<QTreeWidget>(&w, "treeWidget_directory");
}

// The item reached from the root through the children of these names, or null.
inline QTreeWidgetItem *item(plots_driver &w, const QStringList &names)
{
    QTreeWidgetItem *at = tree(w)->topLevelItem(0);
    for (const QString &name : names) {
        QTreeWidgetItem *next = nullptr;
        for (int k = 0; at && k < at->childCount(); ++k) {
            if (at->child(k)->text(0) == name)
                next = at->child(k);
        }
        at = next;
    }
    return at;
}

inline QStringList child_names(QTreeWidgetItem *it)
{
    QStringList out;
    for (int k = 0; it && k < it->childCount(); ++k)
        out << it->child(k)->text(0);
    return out;
}

// A click in the tree's multi-selection mode toggles the item; it goes through the selection
// model as a mouse click does.
inline void click(plots_driver &w, const QStringList &names)
{
    QTreeWidgetItem *it = item(w, names);
    if (!it)
        qFatal("no tree item %s", qPrintable(names.join('/')));
    tree(w)->setCurrentItem(it, 0, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
}

// Answers the axis-variable chooser with this water property, as a click and Select would.
inline std::function<int(QDialog *)> pick_water_property(const QString &name)
{
    return [name](QDialog *d) {
        auto *t = child<QTableWidget>(d, "tableWidget_variables");
        for (int r = 0; r < t->rowCount(); ++r) {
            if (t->item(r, 0)->text() == name) {
                t->setCurrentCell(r, 0);
                emit t->itemClicked(t->item(r, 0));
            }
        }
        child<QPushButton>(d, "pushButton_select")->click();
        return d->result();
    };
}

inline QPushButton *button(plots_driver &w, const char *name)
{
    return child<QPushButton>(&w, name);
}

// Enters the Variables tab, from the browser tab.
inline void enter_variables(plots_driver &w)
{
    auto *tabs = child<QTabWidget>(&w, "tabWidget");
    tabs->setCurrentIndex(0);
    tabs->setCurrentIndex(1);
}

// Stacks these waters of the folder (each its file path, then its name), reading each file
// once, and enters the Variables tab.
inline void stack(plots_driver &w, const QString &root, const QList<QStringList> &waters)
{
    w.load_files(root);
    QSet<QString> read;
    for (const QStringList &path : waters) {
        const QStringList file = path.mid(0, path.size() - 1);
        if (!read.contains(file.join('/'))) {
            click(w, file);
            read.insert(file.join('/'));
        }
        click(w, path);
    }
    enter_variables(w);
}

// Selects the rows of these first-column texts.
inline void select_rows(plots_driver &w, const char *table, const QStringList &texts)
{
    QTableWidget *t = child<QTableWidget>(&w, table);
    for (const QString &text : texts) {
        for (int r = 0; r < t->rowCount(); ++r) {
            if (t->item(r, 0)->text() == text)
                t->item(r, 0)->setSelected(true);
        }
    }
}

// The stack as "file name:water name" with the water's temperature, to tell files apart.
inline QStringList stacked(const plots_driver &w)
{
    QStringList out;
    for (const one_data_plot &p : w.stack())
        out << p.fileName + ":" + p.water->name + "@" + QString::number(p.result->TC);
    return out;
}

inline QStringList column(const QTableWidget *t)
{
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r)
        out << (t->item(r, 0) ? t->item(r, 0)->text() : QString());
    return out;
}

inline void clear_store() { tovu_test::clearStore(); }

// root/ coast.jsdb (sea, river, blank), lake.summer.jsdb (W1), notes.txt, CAPS.JSDB,
//       archive/coast.jsdb (sea at 20 degC, delta), empty/, textonly/readme.txt
inline bool write_folder(const QString &root)
{
    using namespace plots_fixture;
    project_def lake;
    lake.solutes = standard_solutes();
    water_def w1;
    w1.name = "W1";
    w1.TC = 4.0;
    w1.pH = 6.5;
    w1.ionicStrength = 0.0012;
    w1.solutes = {aq("Ca++", 2e-4, 2e-4, 0.9), aq("Cl-", 3e-4, 3e-4, 0.95)};
    w1.redoxRatios = {{"Fe+++/Fe++", 0.25}};
    lake.waters = {w1};

    project_def archive = coast();
    archive.waters[0].TC = 20.0;
    archive.waters[1].name = "delta";
    archive.waters.removeLast();

    return write(root + "/coast.jsdb", coast()) && write(root + "/lake.summer.jsdb", lake)
           && write(root + "/archive/coast.jsdb", archive) && touch(root + "/notes.txt")
           && write(root + "/CAPS.JSDB", coast()) && QDir().mkpath(root + "/empty")
           && touch(root + "/textonly/readme.txt");
}

} // namespace plots_window
