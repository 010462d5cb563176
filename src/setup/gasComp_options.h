#pragma once
// The modal dialog that edits the gas condition pairing one element of a water with a gas
// of the batch: the gas floats, or is fixed at a fugacity and becomes the element's
// condition (the gas swap). Edits go to a working copy; only Save writes them back.

#include "foundation/ui/format_style.h"
#include "foundation/ui/screen_info.h"

#include <QDialog>
#include <QString>

#include <memory>

class sbatch;
struct one_gasComp;
struct one_water;

QT_BEGIN_NAMESPACE
namespace Ui {
class gasComp_options;
}
QT_END_NAMESPACE

class gasComp_options : public QDialog
{
    Q_OBJECT

public:
    explicit gasComp_options(QWidget *parent = nullptr);
    ~gasComp_options() override;
    gasComp_options(const gasComp_options &) = delete;
    gasComp_options &operator=(const gasComp_options &) = delete;

    // index: position of the water's gas condition for the element, negative when none.
    void setup_initial_element(sbatch *batch, one_water *water, int index, QString element, int type);
    void populate_dataFields();
    // After Save: the edited condition with asfloat following its type. It is the water's
    // own record, now updated, when the water had one; otherwise a new record the caller
    // takes over.
    one_gasComp *retrieve_gasComp();
    // The record the controls edit (a copy until Save).
    const one_gasComp *edited() const { return work.get(); }

    void settings_read();
    void settings_write();

public slots:
    void on_comboBox_gases_currentIndexChanged(int index);
    void on_comboBox_elements_currentIndexChanged(int index);
    void on_radioButton_optionFloat_clicked(bool checked);
    void on_radioButton_optionFixed_clicked(bool checked);
    void on_lineEdit_concn_textEdited(const QString &text);
    void on_lineEdit_concn_editingFinished();
    void on_pushButton_save_clicked();
    void on_pushButton_cancel_clicked();

private:
    Ui::gasComp_options *ui;
    one_water *water = nullptr;          // not owned
    sbatch *batch = nullptr;             // not owned
    QString element;                     // the element the gas is paired with
    QString gas_name;                    // the gas chosen in the list; empty while none is
    one_gasComp *original = nullptr;     // the water's own condition, or none
    std::unique_ptr<one_gasComp> work;   // the copy the controls edit
    bool filling = false;                // the list is being filled
    screen_info screen;
    format_style fmt;
};
