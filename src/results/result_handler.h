#pragma once
// The new-water dialog: names and annotates the water of a mixing or titration run before
// the caller adds it to the batch. It works on a deep copy of the model water, lists the
// batch's waters, and refuses a name that a batch water carries exactly. It never changes
// the batch.
//
// The copy belongs to the dialog until retrieve_newWater hands it over; a copy never
// taken is freed with the dialog.

#include "foundation/copy_struct.h"
#include "foundation/ui/format_style.h"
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
class result_handler;
}
QT_END_NAMESPACE

class result_handler : public QDialog
{
    Q_OBJECT

public:
    result_handler(sbatch *batch, QWidget *parent = nullptr);
    ~result_handler() override;
    result_handler(const result_handler &) = delete;
    result_handler &operator=(const result_handler &) = delete;

    // Copies the water (left unchanged) and lists the batch's waters with the copy last.
    void setup_resultHandler(one_water *water);
    // The named copy; the caller owns it from then on.
    one_water *retrieve_newWater();
    // Fills the table with the waters and offers the placeholder name.
    void populate_listWaters(QList<one_water *> waters);
    // Index in the batch's water list of the first water named exactly so, or -9.
    int find_idx_water(QString name);
    void settings_read();
    void settings_write();

public slots:
    void on_lineEdit_newWater_textEdited(const QString &text);
    void on_lineEdit_newWater_editingFinished();
    void on_lineEdit_newWater_returnPressed();
    void on_tableWidget_listWaters_cellClicked(int row, int column);
    void on_textEdit_notes_textChanged();
    void on_pushButton_save_clicked();
    void on_pushButton_cancel_clicked();

private:
    sbatch *batch;                    // the batch listed and checked against, not owned
    one_water *newWater = nullptr;    // the copy being named
    Ui::result_handler *ui;
    screen_info screen;
    format_style fmt;
    copy_struct copier;
    int row_newWater = 0;             // the copy's row in the table
    std::unique_ptr<sim_data> held;   // owns the copy until it is handed over

    // Save is enabled exactly when no batch water carries the field's text.
    void check_name();
};
