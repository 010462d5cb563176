// The control-set dialog (settings group "WATERMGR"). Values are parsed as they are typed:
// a number above zero is stored at once, anything else leaves the value as it was, and any
// typing clears the group's "Default" flag.

#include "config_settings.h"

#include "foundation/ui/dialog_gates.h"
#include "foundation/sim_data.h"
#include "ui_config_settings.h"
#include "window_geometry.h"


namespace {

// Both settings_read and settings_write pass this group to window_geometry, so the geometry stored
// by one is what the other restores; change it in one place only.
const char *settingsGroup = "WATERMGR";

// Shows at most six significant digits: 1234567 becomes "1.23457e+06". The text is only a view, so
// the record keeps its full precision until the user types in the field.
QString num(double v) { return QString::number(v, 'g', 6); }

} // namespace

// The record is made in the initialiser list, before any widget exists, so a slot that fires
// during the set-up below already finds a ctrl_work to write to.
config_settings::config_settings(QWidget *parent)
    : QDialog(parent), ui(new Ui::config_settings), screen(nullptr), ctrl_work(std::make_unique<one_ctrlset>())
{
    // setupUi also connects the on_<object>_<signal> slots by name. Renaming a widget or a slot on
    // one side only breaks the link at run time, with no compile error.
    ui->setupUi(this);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a line edit
    // would then press one of them. With both properties off, Enter only finishes the field being
    // edited.
    for (QPushButton *b : {ui->pushButton_cancel, ui->pushButton_save, ui->pushButton_QNewtonRaphson,
                           ui->pushButton_QConcnLimit, ui->pushButton_QdxCtrl, ui->pushButton_QJCoeffCut}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    // A fresh set: defaults as current values, every flag and switch on, no redox.
    one_ctrlset *c = ctrl_work.get();
    // With redox off, default_iterations() and default_low_bound() give the ordinary defaults,
    // which agrees with the Def values copied below.
    c->dbaccess = false;
    c->redox = false;
    c->orgcmpd = false;
    c->cbext = false;
    // The number is an index into the solver combo box filled below: 0 is sparse LU, 1 is
    // Gauss-Jordan. Reordering those entries would change the meaning of stored records.
    c->matsolver = 0;
    c->pivottol = c->pivottolDef;
    c->csolvitmax = c->csolvitmaxDef;
    c->csolvcvg = c->csolvcvgDef;
    c->csolvcmax = c->csolvcmaxDef;
    c->csolvcmin = c->csolvcminDef;
    c->csdxbound = c->csdxboundDef;
    c->csdxreset = c->csdxresetDef;
    c->csjtrim = c->csjtrimDef;
    c->cscbtrim = c->cscbtrimDef;
    c->csalktrim = c->csalktrimDef;

    {
        // Adding the first entry to an empty combo box moves its index from -1 to 0 and emits
        // currentIndexChanged. The blocker keeps that from reaching the slot and ends with this
        // pair of braces.
        const QSignalBlocker block(ui->comboBox_matrixSolver);
        ui->comboBox_matrixSolver->addItems(
            {QStringLiteral(" Sparse LU Decomposition, partial pivot"), QStringLiteral(" Gauss-Jordan, partial pivot")});
        ui->comboBox_matrixSolver->setCurrentIndex(0);
    }
    for (QLineEdit *f : {ui->lineEditSpcn_pivotTol, ui->lineEditSpcn_iterationLimit, ui->lineEditSpcn_convergenceLimit,
                         ui->lineEditSpcn_concnHigh, ui->lineEditSpcn_concnLow, ui->lineEdit_dxCtrl_bound,
                         ui->lineEdit_dxCtrl_resetValue, ui->lineEdit_jacobianTrim, ui->lineEdit_chargeBalanceTrim,
                         ui->lineEdit_alkalinityTrim})
        f->setAlignment(Qt::AlignCenter);
    for (QPushButton *b : {ui->pushButton_QNewtonRaphson, ui->pushButton_QConcnLimit, ui->pushButton_QdxCtrl,
                           ui->pushButton_QJCoeffCut})
        b->setFixedSize(18, 18);
    // The defaults are for reading; the pivot tolerance's field is kept read-only as well.
    for (QLineEdit *f : {ui->lineEditSpcn_pivotTol_default, ui->lineEditSpcn_iterationLimit_default,
                         ui->lineEditSpcn_convergenceLimit_default, ui->lineEditSpcn_concnHigh_default,
                         ui->lineEditSpcn_concnLow_default, ui->lineEdit_dxCtrl_bound_default,
                         ui->lineEdit_dxCtrl_resetValue_default, ui->lineEdit_jacobianTrim_default,
                         ui->lineEdit_chargeBalanceTrim_default, ui->lineEdit_alkalinityTrim_default})
        f->setReadOnly(true);
    ui->lineEditSpcn_pivotTol_default->setText(num(c->pivottolDef));
    // The iteration limit is a whole number, so it is printed without num(). This field and the
    // low bound's default below show the non-redox values for now; populate_fields rewrites both
    // once the caller's record is known.
    ui->lineEditSpcn_iterationLimit_default->setText(QString::number(c->csolvitmaxDef));
    ui->lineEditSpcn_convergenceLimit_default->setText(num(c->csolvcvgDef));
    ui->lineEditSpcn_concnHigh_default->setText(num(c->csolvcmaxDef));
    ui->lineEditSpcn_concnLow_default->setText(num(c->csolvcminDef));
    ui->lineEdit_dxCtrl_bound_default->setText(num(c->csdxboundDef));
    ui->lineEdit_dxCtrl_resetValue_default->setText(num(c->csdxresetDef));
    ui->lineEdit_jacobianTrim_default->setText(num(c->csjtrimDef));
    ui->lineEdit_chargeBalanceTrim_default->setText(num(c->cscbtrimDef));
    ui->lineEdit_alkalinityTrim_default->setText(num(c->csalktrimDef));

    // Comes last, when the widgets have their contents and fixed sizes, so the geometry is applied
    // to the finished dialog.
    settings_read();
}

// The ui object holds only pointers to the widgets; the widgets themselves are children of the
// dialog and go with QDialog. ctrl_work frees its record by itself if it still has one.
config_settings::~config_settings() { delete ui; }

// ------------------------------------------------------------------ the working copy

void config_settings::settingsSpcn_numerical(one_ctrlset *ctrl)
{
    // reset() frees the copy held so far, be it the constructor's fresh set or one from an earlier
    // call, and takes ownership of the new one.
    ctrl_work.reset(copier.copy_ctrlset(ctrl));
    populate_fields();
}

// Call it once the dialog is closed. Afterwards ctrl_work is null, and while populate_fields and
// the solver slot test for that, the field and box slots do not; settingsSpcn_numerical must
// supply a new copy before the dialog is used again.
one_ctrlset *config_settings::settingsSpcn_recover() { return ctrl_work.release(); }

// Reads the redox flag at each call, so the default box, the default field and the help text agree
// on one limit for the current copy.
int config_settings::default_iterations() const
{
    return ctrl_work->redox ? int(ctrl_work->csolvitmaxRedox) : ctrl_work->csolvitmaxDef;
}

// Of the concentration bounds only the low one has a redox variant; the high one has a single
// default.
double config_settings::default_low_bound() const
{
    return ctrl_work->redox ? ctrl_work->csolvcminRedox : ctrl_work->csolvcminDef;
}

// setText does not emit textEdited and setChecked does not emit clicked, so filling the widgets
// bypasses edited() and the box slots. Slots tied to textChanged or toggled would instead clear
// the group flags while the record is being shown.
void config_settings::populate_fields()
{
    // The copy is gone after settingsSpcn_recover; the widgets then keep what they last showed.
    if (!ctrl_work)
        return;
    const one_ctrlset *c = ctrl_work.get();
    ui->label_properties->setText(tr("Speciation numerical methods and iteration parameters"));
    ui->label_properties->setMinimumWidth(500);
    // Unlike the other widgets, this one does reach its slot when set from code. The slot writes
    // the same index back, which changes nothing.
    ui->comboBox_matrixSolver->setCurrentIndex(c->matsolver);

    ui->lineEditSpcn_pivotTol->setText(num(c->pivottol));
    ui->lineEditSpcn_iterationLimit->setText(QString::number(c->csolvitmax));
    ui->lineEditSpcn_convergenceLimit->setText(num(c->csolvcvg));
    ui->lineEditSpcn_concnHigh->setText(num(c->csolvcmax));
    ui->lineEditSpcn_concnLow->setText(num(c->csolvcmin));
    ui->lineEdit_dxCtrl_bound->setText(num(c->csdxbound));
    ui->lineEdit_dxCtrl_resetValue->setText(num(c->csdxreset));
    ui->lineEdit_jacobianTrim->setText(num(c->csjtrim));
    ui->lineEdit_chargeBalanceTrim->setText(num(c->cscbtrim));
    ui->lineEdit_alkalinityTrim->setText(num(c->csalktrim));

    // Five flags cover ten values: the pivot tolerance alone, iteration limit with convergence,
    // high with low bound, step bound with reset value, and the three truncations together.
    ui->checkBox_MatSolv_default->setChecked(c->pivottolchkb);
    ui->checkBox_NRIteration_default->setChecked(c->csolvcvgchkb);
    ui->checkBox_concnClip_default->setChecked(c->csolvclipchkb);
    ui->checkBox_dxControl_default->setChecked(c->csdxchkb);
    ui->checkBox_CTruncation_default->setChecked(c->cstrimchkb);

    // These switches turn a feature on or off and are independent of the default flags above;
    // neither sort changes the other.
    ui->checkBox_concnClip_flag->setChecked(c->csolvclip);
    ui->checkBox_jacobianTrim_flag->setChecked(c->csjtrimflag);
    ui->checkBox_chargeBalanceTrim_flag->setChecked(c->cscbtrimflag);
    ui->checkBox_alkalinityTrim_flag->setChecked(c->csalktrimflag);

    // The copy may have redox on where the constructor's set had it off, so the two defaults that
    // depend on it are shown again here.
    ui->lineEditSpcn_iterationLimit_default->setText(QString::number(default_iterations()));
    ui->lineEditSpcn_concnLow_default->setText(num(default_low_bound()));
}

// ------------------------------------------------------------------ settings, Save and Cancel

void config_settings::settings_read()
{
    // The order counts: each step works on the position and size the one before it left, and the
    // fit to the screen has the last word.
    window_geometry::restore(this, settingsGroup);
    screen.scrPosition_center(this);
    screen_info::fit_on_screen(this);
}

void config_settings::settings_write()
{
    // Within this class only Save calls this, so a cancelled dialog leaves the stored geometry as
    // it was.
    window_geometry::store(this, settingsGroup);
}

void config_settings::on_pushButton_save_clicked()
{
    // Only the geometry is written here. The values are already in the working copy, since each
    // edit stores them at once, and the caller fetches that copy after accept().
    settings_write();
    accept();
}

void config_settings::on_pushButton_cancel_clicked() { reject(); }

void config_settings::on_comboBox_matrixSolver_currentIndexChanged(int index)
{
    // The index is -1 when nothing is selected, for instance when populate_fields sets one beyond
    // the list; matsolver then keeps its number. The pivot group's default flag is not touched.
    if (ctrl_work && index >= 0)
        ctrl_work->matsolver = index;
}

// ------------------------------------------------------------------ value fields

void config_settings::edited(QLineEdit *field, double *value, bool *groupFlag, QCheckBox *groupBox,
                             const QString &text)
{
    // The colour marks a field in the middle of an edit and stays until finished() resets it.
    field->setStyleSheet("background: " + fmt.field_colorActive() + ";");
    const double v = text.toDouble();
    if (v > 0.0)
        *value = v;
    *groupFlag = false;
    // Setting the box from code does not emit clicked, so the group's default slot does not run
    // and the number just typed stays.
    groupBox->setChecked(false);
}

void config_settings::finished(QLineEdit *field)
{
    // Only the colour changes here; the value was stored key by key in edited(), so there is
    // nothing left to parse when focus leaves or Enter is pressed.
    field->setStyleSheet("background: " + fmt.field_colorNormal() + ";");
}

void config_settings::on_lineEditSpcn_pivotTol_textEdited(const QString &text)
{
    // textEdited fires for the user's typing only, so the default box can rewrite this field
    // without its own flag being cleared again.
    edited(ui->lineEditSpcn_pivotTol, &ctrl_work->pivottol, &ctrl_work->pivottolchkb, ui->checkBox_MatSolv_default,
           text);
}
void config_settings::on_lineEditSpcn_pivotTol_editingFinished() { finished(ui->lineEditSpcn_pivotTol); }

void config_settings::on_lineEditSpcn_iterationLimit_textEdited(const QString &text)
{
    // Does the work of edited() by hand, because csolvitmax is an int and edited() writes through
    // a pointer to double.
    ui->lineEditSpcn_iterationLimit->setStyleSheet("background: " + fmt.field_colorActive() + ";");
    bool ok = false;
    // Only plain decimal integers pass: "1e2" and "50.5" are refused. A number beyond the int
    // range fails too, so typing 3000000000 leaves 300000000, the value stored one digit earlier.
    const int v = text.toInt(&ok, 10);
    if (ok && v > 0)
        ctrl_work->csolvitmax = v;
    // Iteration limit and convergence limit share this flag, so typing in either one takes both
    // off "Default" while the other value stays as it is.
    ctrl_work->csolvcvgchkb = false;
    ui->checkBox_NRIteration_default->setChecked(false);
}
void config_settings::on_lineEditSpcn_iterationLimit_editingFinished() { finished(ui->lineEditSpcn_iterationLimit); }

void config_settings::on_lineEditSpcn_convergenceLimit_textEdited(const QString &text)
{
    edited(ui->lineEditSpcn_convergenceLimit, &ctrl_work->csolvcvg, &ctrl_work->csolvcvgchkb,
           ui->checkBox_NRIteration_default, text);
}
void config_settings::on_lineEditSpcn_convergenceLimit_editingFinished()
{
    finished(ui->lineEditSpcn_convergenceLimit);
}

void config_settings::on_lineEditSpcn_concnHigh_textEdited(const QString &text)
{
    // Clears the flag shared with the low bound; whether clipping is done at all is the separate
    // csolvclip switch.
    edited(ui->lineEditSpcn_concnHigh, &ctrl_work->csolvcmax, &ctrl_work->csolvclipchkb,
           ui->checkBox_concnClip_default, text);
}
void config_settings::on_lineEditSpcn_concnHigh_editingFinished() { finished(ui->lineEditSpcn_concnHigh); }

void config_settings::on_lineEditSpcn_concnLow_textEdited(const QString &text)
{
    edited(ui->lineEditSpcn_concnLow, &ctrl_work->csolvcmin, &ctrl_work->csolvclipchkb, ui->checkBox_concnClip_default,
           text);
}
void config_settings::on_lineEditSpcn_concnLow_editingFinished() { finished(ui->lineEditSpcn_concnLow); }

void config_settings::on_lineEdit_dxCtrl_bound_textEdited(const QString &text)
{
    // Bound and reset value form one group, so an edit of either clears csdxchkb.
    edited(ui->lineEdit_dxCtrl_bound, &ctrl_work->csdxbound, &ctrl_work->csdxchkb, ui->checkBox_dxControl_default,
           text);
}
void config_settings::on_lineEdit_dxCtrl_bound_editingFinished() { finished(ui->lineEdit_dxCtrl_bound); }

void config_settings::on_lineEdit_dxCtrl_resetValue_textEdited(const QString &text)
{
    edited(ui->lineEdit_dxCtrl_resetValue, &ctrl_work->csdxreset, &ctrl_work->csdxchkb, ui->checkBox_dxControl_default,
           text);
}
void config_settings::on_lineEdit_dxCtrl_resetValue_editingFinished() { finished(ui->lineEdit_dxCtrl_resetValue); }

void config_settings::on_lineEdit_jacobianTrim_textEdited(const QString &text)
{
    // The three truncation fields share cstrimchkb. Typing one clears the flag for all three, but
    // the other two numbers stay at what they were.
    edited(ui->lineEdit_jacobianTrim, &ctrl_work->csjtrim, &ctrl_work->cstrimchkb, ui->checkBox_CTruncation_default,
           text);
}
void config_settings::on_lineEdit_jacobianTrim_editingFinished() { finished(ui->lineEdit_jacobianTrim); }

void config_settings::on_lineEdit_chargeBalanceTrim_textEdited(const QString &text)
{
    edited(ui->lineEdit_chargeBalanceTrim, &ctrl_work->cscbtrim, &ctrl_work->cstrimchkb,
           ui->checkBox_CTruncation_default, text);
}
void config_settings::on_lineEdit_chargeBalanceTrim_editingFinished() { finished(ui->lineEdit_chargeBalanceTrim); }

void config_settings::on_lineEdit_alkalinityTrim_textEdited(const QString &text)
{
    edited(ui->lineEdit_alkalinityTrim, &ctrl_work->csalktrim, &ctrl_work->cstrimchkb,
           ui->checkBox_CTruncation_default, text);
}
void config_settings::on_lineEdit_alkalinityTrim_editingFinished() { finished(ui->lineEdit_alkalinityTrim); }

// ------------------------------------------------------------------ default boxes and switches

void config_settings::on_checkBox_MatSolv_default_clicked(bool checked)
{
    // Unticking only records the choice and leaves the current number in place; ticking brings the
    // default back. The other default boxes work the same way.
    ctrl_work->pivottolchkb = checked;
    if (!checked)
        return;
    // The solver choice is the user's; only the tolerance goes back.
    ctrl_work->pivottol = ctrl_work->pivottolDef;
    ui->lineEditSpcn_pivotTol->setText(num(ctrl_work->pivottol));
}

void config_settings::on_checkBox_NRIteration_default_clicked(bool checked)
{
    ctrl_work->csolvcvgchkb = checked;
    if (!checked)
        return;
    // Goes through default_iterations() and not straight to csolvitmaxDef, so a redox set gets its
    // own limit back, the same one its default field shows.
    ctrl_work->csolvitmax = default_iterations();
    ctrl_work->csolvcvg = ctrl_work->csolvcvgDef;
    ui->lineEditSpcn_iterationLimit->setText(QString::number(ctrl_work->csolvitmax));
    ui->lineEditSpcn_convergenceLimit->setText(num(ctrl_work->csolvcvg));
}

void config_settings::on_checkBox_concnClip_default_clicked(bool checked)
{
    ctrl_work->csolvclipchkb = checked;
    if (!checked)
        return;
    ctrl_work->csolvcmax = ctrl_work->csolvcmaxDef;
    // For a redox set this is csolvcminRedox. Using csolvcminDef here would put a different number
    // in the field than the default shown beside it.
    ctrl_work->csolvcmin = default_low_bound();
    ui->lineEditSpcn_concnHigh->setText(num(ctrl_work->csolvcmax));
    ui->lineEditSpcn_concnLow->setText(num(ctrl_work->csolvcmin));
}

void config_settings::on_checkBox_dxControl_default_clicked(bool checked)
{
    ctrl_work->csdxchkb = checked;
    if (!checked)
        return;
    // The record is set first and the fields are then written from it, so what is shown comes from
    // what was stored.
    ctrl_work->csdxbound = ctrl_work->csdxboundDef;
    ctrl_work->csdxreset = ctrl_work->csdxresetDef;
    ui->lineEdit_dxCtrl_bound->setText(num(ctrl_work->csdxbound));
    ui->lineEdit_dxCtrl_resetValue->setText(num(ctrl_work->csdxreset));
}

void config_settings::on_checkBox_CTruncation_default_clicked(bool checked)
{
    ctrl_work->cstrimchkb = checked;
    if (!checked)
        return;
    ctrl_work->csjtrim = ctrl_work->csjtrimDef;
    ctrl_work->cscbtrim = ctrl_work->cscbtrimDef;
    ctrl_work->csalktrim = ctrl_work->csalktrimDef;
    ui->lineEdit_jacobianTrim->setText(num(ctrl_work->csjtrim));
    ui->lineEdit_chargeBalanceTrim->setText(num(ctrl_work->cscbtrim));
    ui->lineEdit_alkalinityTrim->setText(num(ctrl_work->csalktrim));
}

// The four switches store the tick alone. The limits they govern keep their numbers while off and
// are there again when switched back on.
void config_settings::on_checkBox_concnClip_flag_clicked(bool checked) { ctrl_work->csolvclip = checked; }
void config_settings::on_checkBox_jacobianTrim_flag_clicked(bool checked) { ctrl_work->csjtrimflag = checked; }
void config_settings::on_checkBox_chargeBalanceTrim_flag_clicked(bool checked) { ctrl_work->cscbtrimflag = checked; }
void config_settings::on_checkBox_alkalinityTrim_flag_clicked(bool checked) { ctrl_work->csalktrimflag = checked; }

// ------------------------------------------------------------------ help boxes

void config_settings::help(const QStringList &lines)
{
    // The box goes through the current gate and not straight to a QMessageBox, so a program that
    // installs its own gate can answer it without a user.
    dialog_gates::message_box box;
    box.text = lines.join(QLatin1Char('\n'));
    box.buttons = {tr("OK")};
    // The offset is from the dialog's own corner: a dialog at (200, 100) gets its box at (300,
    // 250).
    box.pos = pos() + QPoint(100, 150);
    dialog_gates::current().message(box);
}

void config_settings::on_pushButton_QNewtonRaphson_clicked()
{
    // The limit shown follows the copy's redox state, while the convergence default is the same
    // for both.
    help({tr("Newton-Raphson Iteration Parameters"), tr("Default values"), QString(),
          "  iteration limit: " + QString::number(default_iterations()),
          "  convergence criteria: " + num(ctrl_work->csolvcvgDef)});
}

void config_settings::on_pushButton_QConcnLimit_clicked()
{
    // Lists the ordinary and the redox low bound side by side, whatever the copy's redox state;
    // the Newton-Raphson box shows only the limit in force.
    help({tr("Concentration limits"), tr("  constrain values to within"), tr("  acceptable bounds during iteration"),
          QString(), tr("Default values"), "  max: " + num(ctrl_work->csolvcmaxDef),
          "  min: " + num(ctrl_work->csolvcminDef), QString(), tr("For redox system "),
          "  min: " + num(ctrl_work->csolvcminRedox)});
}

void config_settings::on_pushButton_QdxCtrl_clicked()
{
    help({tr("Newton-Raphson low-high clip"), tr("  limit large iteration correction;"),
          tr("  replace it with a smaller value"), QString(), tr("Default values"),
          "  dx cutoff: " + num(ctrl_work->csdxboundDef), "  dx reset: " + num(ctrl_work->csdxresetDef)});
}

void config_settings::on_pushButton_QJCoeffCut_clicked()
{
    // As in the other help boxes, the numbers are the Def members, so they do not follow what the
    // user has typed.
    help({tr("Matrix pivot truncation"), tr("  diagonal element values below"), tr("  shown limits are not used in"),
          tr("  row-rotation during reduction"), QString(), tr("Default values"),
          "  Jacobian: " + num(ctrl_work->csjtrimDef), "  Charge balance: " + num(ctrl_work->cscbtrimDef),
          "  Alkalinity: " + num(ctrl_work->csalktrimDef)});
}
