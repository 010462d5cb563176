/*
 * Runs the choice of a gas and its float or fixed state for one element, on a private record named
 * work. setup_initial_element has to come first: it finds the water's record, copies it and calls
 * populate_dataFields, which fills the list and sets the controls. From then on the slots write
 * the user's choices into work. The caller collects the result with retrieve_gasComp once the
 * dialog is accepted.
 */
#include "gasComp_options.h"
#include "ui_gasComp_options.h"

#include "foundation/sbatch.h"
#include "window_geometry.h"

#include <QStandardItemModel>

namespace {
const char *settingsGroup = "gascomp_options";
// Six significant digits: 0.000123456789 is shown as 0.000123457.
QString num(double v) { return QString::number(v, 'g', 6); }
} // namespace

gasComp_options::gasComp_options(QWidget *parent) : QDialog(parent), ui(new Ui::gasComp_options), screen(nullptr)
{
    ui->setupUi(this);
    // Push buttons in a QDialog are auto-default, so Enter in the concentration field would
    // otherwise press one of them.
    ui->pushButton_save->setAutoDefault(false);
    ui->pushButton_cancel->setAutoDefault(false);
    for (QLineEdit *f : {ui->lineEdit_element, ui->lineEdit_gas, ui->lineEdit_concn}) {
        f->setEnabled(false);
        f->setAlignment(Qt::AlignCenter);
    }
    ui->textEdit_description->setEnabled(false);
    settings_read();
}

// Defined here because deleting ui and destroying work both need the complete types, which the
// header only declares.
gasComp_options::~gasComp_options() { delete ui; }

void gasComp_options::setup_initial_element(sbatch *b, one_water *w, int index, QString elem, int)
{
    water = w;
    batch = b;
    element = elem;
    // An index outside the list means the water has no record yet; original then stays null and
    // populate_dataFields makes a new one.
    original = water && index >= 0 && index < water->compositiongas.size() ? water->compositiongas.at(index) : nullptr;
    if (original)
        work = std::make_unique<one_gasComp>(*original);
    ui->label_itemOne->setText(tr("Element Selected"));
    ui->label_itemTwo->setText(tr("Select Gas"));
    ui->comboBox_elements->hide();
    ui->lineEdit_gas->hide();
    ui->comboBox_gases->show();
    ui->lineEdit_element->show();
    ui->lineEdit_element->setText(element);
    populate_dataFields();
}

void gasComp_options::populate_dataFields()
{
    QComboBox *box = ui->comboBox_gases;
    // Clearing and filling the box changes its current index; the flag makes the slot ignore those
    // signals, so the gas name and Save button are left alone.
    filling = true;
    box->clear();
    box->addItem(QStringLiteral("Gases"));
    // Counts fixed gases too, while first is the row of the first gas that can be picked. With one
    // fixed and one free gas candidates is 2, so nothing is preselected.
    int candidates = 0;
    int first = -1;
    auto *model = qobject_cast<QStandardItemModel *>(box->model());
    if (batch)
        for (const one_gas *g : batch->sdata->gases) {
            if (!g->composition || !g->composition->element.contains(element))
                continue;
            box->addItem(g->name);
            ++candidates;
            // A gas the water already holds fixed cannot be fixed a second time.
            bool fixed = false;
            // The record being edited does not count, or a water with a fixed gas could not pick
            // that same gas again.
            if (water)
                for (const one_gasComp *gc : std::as_const(water->compositiongas))
                    fixed = fixed || (gc->name == g->name && !gc->asfloat && gc != original);
            if (fixed && model)
                model->item(box->count() - 1)->setEnabled(false);
            else if (first < 0)
                first = box->count() - 1;
        }
    filling = false;
    if (candidates > 0)
        ui->textEdit_description->append(QStringLiteral(">> Select from the gases list"));

    // Without a record to copy, a new one starts from the controls. It is made only while work is
    // empty, so filling the list again keeps the edits.
    if (!work) {
        work = std::make_unique<one_gasComp>();
        work->asfloat = true;
        work->name = gas_name;
        work->ecomp = element;
        work->typeog = ui->radioButton_optionFixed->isChecked() ? 2 : 1;
        work->concnatm = work->concnfc = ui->lineEdit_concn->text().toDouble();
    }
    // setChecked does not emit clicked, so setting the buttons here leaves work->typeog as it is
    // for the switch below.
    ui->radioButton_optionFloat->setChecked(true);
    ui->radioButton_optionFixed->setChecked(false);
    ui->lineEdit_concn->setEnabled(false);

    // One gas that may be picked is chosen for the user; a fixed one never is.
    if (candidates == 1 && first > 0) {
        box->setCurrentIndex(first);
    } else {
        box->setCurrentIndex(0);
        // The box already stands on the header, so no change signal would arrive to disable Save.
        ui->pushButton_save->setEnabled(false);
    }
    if (!original && box->currentIndex() > 0)
        work->name = box->currentText();
    // The water's own gas takes precedence over the preselection above. findText gives -1 for a
    // missing name and row 0 is the header, so only rows above 0 count.
    if (original) {
        const int at = box->findText(original->name);
        if (at > 0)
            box->setCurrentIndex(at);
    }

    switch (work->typeog) {
    case 2:
        ui->radioButton_optionFixed->setChecked(true);
        ui->lineEdit_concn->setEnabled(true);
        ui->lineEdit_concn->setText(num(work->concnfc));
        break;
    case 1:
        ui->radioButton_optionFloat->setChecked(true);
        ui->lineEdit_concn->setEnabled(false);
        break;
    // Shows the value but locks it. The Float button stays checked from the defaults above, and
    // retrieve_gasComp leaves asfloat unchanged for this type.
    case 0:
        ui->lineEdit_concn->setEnabled(false);
        ui->lineEdit_concn->setText(num(work->concnfc));
        break;
    default:
        break;
    }
}

void gasComp_options::on_comboBox_gases_currentIndexChanged(int index)
{
    if (filling)
        return;
    ui->pushButton_save->setEnabled(index > 0);
    // The header is no gas: it never becomes the record's gas name.
    if (index > 0) {
        gas_name = ui->comboBox_gases->itemText(index);
        if (work)
            work->name = gas_name;
    }
}

void gasComp_options::on_comboBox_elements_currentIndexChanged(int) {}

void gasComp_options::on_radioButton_optionFloat_clicked(bool)
{
    ui->lineEdit_concn->setEnabled(false);
    if (work)
        work->typeog = 1;
}

void gasComp_options::on_radioButton_optionFixed_clicked(bool)
{
    ui->lineEdit_concn->setEnabled(true);
    if (work)
        work->typeog = 2;
}

void gasComp_options::on_lineEdit_concn_textEdited(const QString &)
{
    ui->lineEdit_concn->setStyleSheet("background: " + fmt.field_colorActive() + ";");
}

void gasComp_options::on_lineEdit_concn_editingFinished()
{
    ui->lineEdit_concn->setStyleSheet("background: " + fmt.field_colorNormal() + ";");
    const double v = ui->lineEdit_concn->text().toDouble();
    if (!work)
        return;
    // A negative entry is dropped and the stored value shown again: with 0.5 stored, typing -3
    // brings back 0.5.
    if (v >= 0.0)
        work->concnfc = v;
    ui->lineEdit_concn->setText(num(work->concnfc));
}

one_gasComp *gasComp_options::retrieve_gasComp()
{
    // Reached again after a new record was handed out, this returns null, because original is null
    // and work has been released.
    if (!work)
        return original;
    if (work->typeog == 1)
        work->asfloat = true;
    else if (work->typeog == 2)
        work->asfloat = false;
    // The water's record is overwritten here, not in the Save slot, so calling this after Cancel
    // would apply the discarded edits. The pointer stays the same, which keeps the water's list
    // valid.
    if (original) {
        *original = *work;
        return original;
    }
    return work.release();
}

void gasComp_options::on_pushButton_save_clicked()
{
    settings_write();
    accept();
}

void gasComp_options::on_pushButton_cancel_clicked()
{
    settings_write();
    reject();
}

void gasComp_options::settings_read()
{
    window_geometry::restore(this, settingsGroup);
    screen.scrPosition_center(this);
    screen_info::fit_on_screen(this);
}

void gasComp_options::settings_write()
{
    window_geometry::store(this, settingsGroup);
}
