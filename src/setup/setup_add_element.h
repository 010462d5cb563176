#pragma once
// The element browser: picks one element of the loaded database and, with redox reactions
// on, the redox pairs to use with it. The page reads the results after acceptance; the
// pair records are the batch's compiled pairs, shared, never copied.

#include "foundation/ui/format_style.h"
#include "foundation/global.h"
#include "foundation/ui/screen_info.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QTreeWidgetItem;
class dbreader;
class sbatch;
struct one_element;
struct one_rxnRedox;
struct one_solute;
struct sim_data;

QT_BEGIN_NAMESPACE
namespace Ui {
class setup_add_element;
}
QT_END_NAMESPACE

class setup_add_element : public QDialog
{
    Q_OBJECT

public:
    // Lists every database element; neither pointer is owned.
    setup_add_element(sbatch *batch, dbreader *reader, QWidget *parent = nullptr);
    ~setup_add_element() override;
    setup_add_element(const setup_add_element &) = delete;
    setup_add_element &operator=(const setup_add_element &) = delete;

    // Makes the redox quick-guide window (its guide text filled) for a parent; the
    // documentation windows install it. Without one the guide button does nothing.
    static void set_quick_guide_maker(std::function<QWidget *(QWidget *parent)> maker);

    // --- results, read after acceptance
    one_element *selectedElement() { return selected_element; }
    bool usage_redoxPairs();
    // The chosen pairs, stamped with the element's name.
    QList<one_rxnRedox *> selectedRedoxPairs();
    // The listed pairs not chosen (none while "Select All" is ticked).
    QList<one_rxnRedox *> unusedRedoxPairs();
    // Distinct solutes of the chosen pairs; needs selectedRedoxPairs first.
    QList<one_solute *> selectedRedoxSolutes();
    QList<one_solute *> allRedoxSolutes() { return solutes_all; }
    // Listed solutes that no chosen pair uses; needs selectedRedoxSolutes first.
    QList<one_solute *> unusedRedoxSolutes();

public slots:
    void on_pushButton_select_clicked();
    void on_pushButton_cancel_clicked();
    void on_tableWidget_elements_cellClicked(int row, int column);
    void on_lineEdit_search_textChanged(const QString &text);
    void on_treeWidget_redoxPairs_itemClicked(QTreeWidgetItem *item, int column);
    void on_treeWidget_redoxPairs_itemCollapsed(QTreeWidgetItem *item);
    void on_pushButton_redoxQ1_clicked();
    void on_checkBox_redox_clicked(bool checked);
    void on_checkBox_redoxAllRxns_clicked(bool checked);

private:
    void settings_read();
    void settings_write();
    void setup_tables_redox();
    void setup_tables_std();
    void accumulate_elementsList_std();
    void populate_table_elements();
    void populate_table_redoxRxns(one_element *element);
    // Empties the listed pairs and solutes and the results made from them.
    void clear_pair_lists();
    bool redox_mode() const;

    screen_info screen;
    sbatch *batch;
    dbreader *db_reader;
    sim_data *batch_data = nullptr;      // the batch's data set
    one_element *selected_element = nullptr;
    Ui::setup_add_element *ui;
    global glob;
    format_style fmt;
    QPointer<QWidget> win_quick_guide;   // made on first use
    bool geometry_restored = false;      // a stored geometry of this mode was applied
    int col_number = 0;
    int col_pairs = 1;
    int col_check = 2;
    int col_expression = 3;
    QList<one_element *> elements_all;   // every database element
    QList<one_element *> elements_shown; // the search result; row i is entry i
    int pair_count = 0;
    QList<one_rxnRedox *> pairs_all;     // the listed pairs; pair row i is entry i
    QList<one_solute *> solutes_all;     // distinct solutes of the listed pairs
    QList<one_rxnRedox *> pairs_selected;
    QList<one_solute *> solutes_selected;
    QList<one_rxnRedox *> pairs_unused;
    QList<one_solute *> solutes_unused;
};
