#pragma once
// The control-set dialog: the linear solver, the Newton-Raphson limits, the concentration
// bounds, the step control and the pivot truncations of speciation runs.
//
// It never edits the caller's record: it works on a copy made when it is opened and hands
// that copy back after Save (settingsSpcn_recover). A copy not taken back is freed with the
// dialog, so Cancel leaves nothing behind and changes nothing.

#include "foundation/copy_struct.h"
#include "foundation/ui/format_style.h"
#include "foundation/ui/screen_info.h"

#include <QDialog>
#include <QString>

#include <memory>

class QCheckBox;
class QLineEdit;
struct one_ctrlset;

QT_BEGIN_NAMESPACE
namespace Ui {
class config_settings;
}
QT_END_NAMESPACE

class config_settings : public QDialog
{
    Q_OBJECT

public:
    explicit config_settings(QWidget *parent = nullptr);
    ~config_settings() override;
    config_settings(const config_settings &) = delete;
    config_settings &operator=(const config_settings &) = delete;

    // Makes the working copy of the given record and shows it.
    void settingsSpcn_numerical(one_ctrlset *ctrl);
    // Hands the working copy to the caller, who owns it from then on; null once taken.
    one_ctrlset *settingsSpcn_recover();
    // Writes the working copy into the widgets.
    void populate_fields();
    void settings_read();
    void settings_write();

    // The working copy, for reading only.
    const one_ctrlset *working_copy() const { return ctrl_work.get(); }

public slots:
    void on_pushButton_save_clicked();
    void on_pushButton_cancel_clicked();
    void on_comboBox_matrixSolver_currentIndexChanged(int index);

    void on_lineEditSpcn_pivotTol_textEdited(const QString &text);
    void on_lineEditSpcn_pivotTol_editingFinished();
    void on_lineEditSpcn_iterationLimit_textEdited(const QString &text);
    void on_lineEditSpcn_iterationLimit_editingFinished();
    void on_lineEditSpcn_convergenceLimit_textEdited(const QString &text);
    void on_lineEditSpcn_convergenceLimit_editingFinished();
    void on_lineEditSpcn_concnHigh_textEdited(const QString &text);
    void on_lineEditSpcn_concnHigh_editingFinished();
    void on_lineEditSpcn_concnLow_textEdited(const QString &text);
    void on_lineEditSpcn_concnLow_editingFinished();
    void on_lineEdit_dxCtrl_bound_textEdited(const QString &text);
    void on_lineEdit_dxCtrl_bound_editingFinished();
    void on_lineEdit_dxCtrl_resetValue_textEdited(const QString &text);
    void on_lineEdit_dxCtrl_resetValue_editingFinished();
    void on_lineEdit_jacobianTrim_textEdited(const QString &text);
    void on_lineEdit_jacobianTrim_editingFinished();
    void on_lineEdit_chargeBalanceTrim_textEdited(const QString &text);
    void on_lineEdit_chargeBalanceTrim_editingFinished();
    void on_lineEdit_alkalinityTrim_textEdited(const QString &text);
    void on_lineEdit_alkalinityTrim_editingFinished();

    void on_checkBox_MatSolv_default_clicked(bool checked);
    void on_checkBox_NRIteration_default_clicked(bool checked);
    void on_checkBox_concnClip_default_clicked(bool checked);
    void on_checkBox_dxControl_default_clicked(bool checked);
    void on_checkBox_CTruncation_default_clicked(bool checked);

    void on_checkBox_concnClip_flag_clicked(bool checked);
    void on_checkBox_jacobianTrim_flag_clicked(bool checked);
    void on_checkBox_chargeBalanceTrim_flag_clicked(bool checked);
    void on_checkBox_alkalinityTrim_flag_clicked(bool checked);

    void on_pushButton_QNewtonRaphson_clicked();
    void on_pushButton_QConcnLimit_clicked();
    void on_pushButton_QdxCtrl_clicked();
    void on_pushButton_QJCoeffCut_clicked();

private:
    Ui::config_settings *ui;
    screen_info screen;
    format_style fmt;
    copy_struct copier;
    std::unique_ptr<one_ctrlset> ctrl_work; // owned until handed back

    // A typed value: the editing colour, the value stored when it is above 0, and the
    // group's use-default flag cleared whatever the text.
    void edited(QLineEdit *field, double *value, bool *groupFlag, QCheckBox *groupBox, const QString &text);
    void finished(QLineEdit *field);
    // Default iteration limit and low bound of the working copy (the redox ones with redox on).
    int default_iterations() const;
    double default_low_bound() const;
    // A help box placed beside the dialog.
    void help(const QStringList &lines);
};
