#pragma once
// The water manager: a modal dialog over the batch's list of waters. The user selects a
// water to see its general information, renames it, adds a default water, duplicates one,
// removes, moves and sorts waters, and keeps notes per water.
//
// The dialog's list holds the batch's own records. Adding, duplicating, removing, moving
// and sorting change only that list, which reaches the batch through results() after
// Save; renames and notes change the shared records at once, so they stay after Cancel.
// Waters the dialog made belong to it until Save hands them to the batch's data set;
// the ones Cancel drops are freed with the dialog. The dialog never frees a batch water.

#include "foundation/allocate_struct.h"
#include "foundation/ui/format_style.h"
#include "foundation/global.h"
#include "foundation/ui/screen_info.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <memory>

class sbatch;
struct one_water;
struct sim_data;

QT_BEGIN_NAMESPACE
namespace Ui {
class water_manager;
}
QT_END_NAMESPACE

class water_manager : public QDialog
{
    Q_OBJECT

public:
    water_manager(sbatch *batch, QWidget *parent = nullptr);
    ~water_manager() override;
    water_manager(const water_manager &) = delete;
    water_manager &operator=(const water_manager &) = delete;

    // Refills the waters table from the list; no row is selected afterwards.
    void populate_water_manager();
    // A new case-insensitive completer over the list's names for the name field.
    void set_completer_waterName();
    // The dialog's list as it stands.
    QList<one_water *> results() const { return list_waters; }
    // Index in the list of the first water named so, case ignored, or -9.
    int find_idx_water(QString name);
    // Shows the water at row in the name field, the notes and the info table.
    void display_selected_water(int row);
    void addRow_table_properties(QString label, QString value);
    // Inserts water into the list and the table at position and shows it.
    void add_one_water(one_water *water, int position);
    // A deep copy named source + " dupl" + n, not in the list; the caller owns it.
    one_water *duplicate_water(one_water *source);
    // True when the text is the name of no water, neither the batch's nor the list's:
    // a rename must keep names unique whether the dialog ends in Save or Cancel.
    bool name_is_free(const QString &text) const;
    // True when the batch's waters differ from what they were: after Save any edit,
    // otherwise a rename or a note, the edits that Cancel keeps.
    bool edits_kept() const;

    void settings_read();
    void settings_write();

    // Hands the waters the dialog made to the batch's data set when it is accepted.
    void done(int result) override;

public slots:
    void on_tableWidget_waters_cellClicked(int row, int column);
    void on_pushButton_add_clicked();
    void on_pushButton_duplicate_clicked();
    void on_lineEdit_waterName_textEdited(const QString &text);
    void on_lineEdit_waterName_editingFinished();
    void on_lineEdit_waterName_returnPressed();
    void on_pushButton_saveName_clicked();
    void on_toolButton_moveUp_clicked();
    void on_toolButton_moveDown_clicked();
    void on_pushButton_remove_clicked();
    void on_textEdit_description_textChanged();
    void on_comboBox_sort_currentIndexChanged(int index);
    void on_pushButton_cancel_clicked();
    void on_pushButton_save_clicked();

private:
    sbatch *batch;                      // the project's batch, not owned
    Ui::water_manager *form;
    global glob;
    allocate_struct allocator;
    screen_info screen;
    format_style fmt;
    QList<one_water *> list_waters;     // the dialog's list, of the batch's records and its own
    std::unique_ptr<sim_data> made;     // owns the waters the dialog made until Save
    bool list_edited = false;           // add, duplicate, remove, move or sort
    bool records_edited = false;        // rename or note

    // Exchanges the selected row with the one offset rows away.
    void move_selected(int offset);
    // A refused action says why at its control, at once and on hovering; an empty reason
    // gives the control its own tip back.
    void say_at(QWidget *control, const QString &reason);
    // The name field and its save button say whether the typed name is taken.
    void say_name_taken(bool taken);
};
