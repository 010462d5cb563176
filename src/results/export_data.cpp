/*
 * Lets the user pick parts of a project and one of its waters and writes them to a delimited text
 * file. setup_water() binds the batch and the water and resets the boxes. An export then checks
 * that the water is still in the project, collects rows from the checked sections, joins them into
 * lines, asks for a file name and writes. The batch and the water are borrowed, not owned, so the
 * batch must outlive its use here, and the water is looked up again before each export.
 */
#include "export_data.h"

#include "foundation/ui/dialog_gates.h"
#include "foundation/sbatch.h"
#include "ui_export_data.h"

#include <QAbstractItemView>
#include <QDebug>
#include <QFileInfo>
#include <QSettings>
#include <QSignalBlocker>
#include <QTextCursor>

namespace {
const char *const settingsGroup = "EXPORT";
}

// The order of two lists is part of the logic: index 0 of the format box is tested as csv on
// export, and the delimiter's index is handed to export_format::lines(). Reordering or inserting
// items changes what an index means.
export_data::export_data(QWidget *parent) : QDialog(parent), ui(new Ui::export_data)
{
    ui->setupUi(this);
    ui->pushButton_close->setAutoDefault(false);
    ui->pushButton_exportFile->setAutoDefault(false);
    ui->lineEdit_configFile->setEnabled(false);
    ui->textEdit_message->setEnabled(false);

    // Filled without running the slots: the unit lists choose nothing.
    {
        // The blockers last until the end of this block, so the boxes emit signals again
        // afterwards.
        const QSignalBlocker b1(ui->comboBox_format), b2(ui->comboBox_delimiter), b3(ui->comboBox_compUnits),
            b4(ui->comboBox_soluteUnits);
        ui->comboBox_format->addItems({QStringLiteral("csv"), QStringLiteral("text")});
        ui->comboBox_format->view()->setMinimumWidth(80);
        ui->comboBox_delimiter->addItems(
            {QStringLiteral(","), QStringLiteral(";"), QStringLiteral("(tab)"), QStringLiteral(" "), QStringLiteral(".")});
        ui->comboBox_delimiter->view()->setMinimumWidth(60);
        ui->comboBox_compUnits->addItems({glob.unitConcn_toString(units_concn::molal),
                                          glob.unitConcn_toString(units_concn::Molar),
                                          glob.unitConcn_toString(units_concn::ppm)});
        ui->comboBox_soluteUnits->addItems(
            {glob.unitConcn_toString(units_concn::molal), glob.unitConcn_toString(units_concn::Molar)});
    }

    settings_read();

    ui->lineEdit_configFile->setToolTip(tr("Configuration file currently in use"));
    ui->pushButton_close->setToolTip(tr("Close this window"));
    ui->comboBox_waters->setToolTip(tr("Select water to export"));
    ui->comboBox_format->setToolTip(tr("Select from output file formats"));
    ui->comboBox_delimiter->setToolTip(tr("Select delimiter for output values"));
    ui->pushButton_exportFile->setToolTip(tr("Export data to a file\nA file browser will appear"));
    ui->checkBox_modelAll->setToolTip(tr("Select all setup data for export"));
    ui->checkBox_modelSetup->setToolTip(tr("Select configuration setup"));
    ui->checkBox_modelSolutes->setToolTip(tr("Select solutes list"));
    ui->checkBox_modelRxnsEq->setToolTip(tr("Select equilibrium reactions list"));
    ui->checkBox_modelRxnsSat->setToolTip(tr("Select mineral reactions list"));
    ui->checkBox_waterAll->setToolTip(tr("Select all water composition\nand properties for export"));
    ui->checkBox_waterComp->setToolTip(tr("Select elemental composition conditions"));
    ui->comboBox_compUnits->setToolTip(tr("Select element concentration unit"));
    ui->checkBox_waterOptions->setToolTip(tr("Select options used for elements"));
    ui->checkBox_resultAll->setToolTip(tr("Select all simulation results for export"));
    ui->checkBox_resultProps->setToolTip(tr("Select water properties"));
    ui->checkBox_resultSolutes->setToolTip(tr("Select solute concentrations"));
    ui->comboBox_soluteUnits->setToolTip(tr("Select solute concentration unit"));
    ui->checkBox_resultGamma->setToolTip(tr("Select solute activity coefficients"));
}

export_data::~export_data() { delete ui; }

// ------------------------------------------------------------------ binding

void export_data::setup_water(sbatch *b, int index)
{
    // b must not be null, as its data is read at once. An index outside the list leaves no water
    // bound, and sync_waters() then takes the first: index 5 with three waters ends as water 0.
    batch = b;
    const QList<one_water *> &waters = batch->sdata->waters;
    water = index >= 0 && index < waters.size() ? waters.at(index) : nullptr;
    idx_water = water ? index : -1;
    sync_waters();
    setup_window();
}

// Starts each binding with no section chosen. setChecked() does not emit clicked(), so clearing
// the boxes writes no messages.
void export_data::setup_window()
{
    set_jsdbFile_fields(batch ? batch->sdata->file : QString());
    for (QCheckBox *box : {ui->checkBox_modelAll, ui->checkBox_modelSetup, ui->checkBox_modelSolutes,
                           ui->checkBox_modelRxnsEq, ui->checkBox_modelRxnsSat, ui->checkBox_waterAll,
                           ui->checkBox_waterComp, ui->checkBox_waterOptions, ui->checkBox_resultAll,
                           ui->checkBox_resultProps, ui->checkBox_resultSolutes, ui->checkBox_resultGamma})
        box->setChecked(false);
    const one_ctrlset *ctrl = batch ? batch->sdata->ctrlset : nullptr;
    // Mineral reactions are offered only where the control set uses the database; without a batch
    // or control set the box is off too.
    ui->checkBox_modelRxnsSat->setEnabled(ctrl && ctrl->dbaccess);
}

void export_data::set_jsdbFile_fields(QString path)
{
    const QFileInfo info(path);
    ui->lineEdit_configFile->setText(info.fileName());
    ui->comboBox_path->clear();
    // The first item is a heading that the closed box shows; the folder itself appears when the
    // list is opened.
    ui->comboBox_path->addItems({QStringLiteral("Path"), info.path()});
    ui->comboBox_path->view()->setMinimumWidth(ui->comboBox_path->minimumSizeHint().width() + 10);
}

// Refills the box from the project and finds the bound water again. True means it is still there,
// perhaps at another index; false means it was gone or none was bound, and the first water, or
// none, has taken its place.
bool export_data::sync_waters()
{
    const QList<one_water *> waters = batch ? batch->sdata->waters : QList<one_water *>();
    // Compares pointers only and does not read the water, which may already have been removed.
    // With A, B and C listed, C bound and A then removed, found is 1 and idx_water goes from 2 to
    // 1.
    const int found = int(waters.indexOf(water));
    {
        // Without the blocker, adding the first name would make index 0 current and run the slot,
        // which would bind water to the first entry in the middle of the refill.
        const QSignalBlocker block(ui->comboBox_waters);
        ui->comboBox_waters->clear();
        for (const one_water *w : waters)
            ui->comboBox_waters->addItem(w->name);
        if (found >= 0)
            ui->comboBox_waters->setCurrentIndex(found);
    }
    if (found >= 0) {
        idx_water = found;
        return true;
    }
    // Matches what the box shows: after a refill its first item is current, and an empty box has
    // index -1.
    water = waters.isEmpty() ? nullptr : waters.first();
    idx_water = waters.isEmpty() ? -1 : 0;
    return false;
}

// ------------------------------------------------------------------ settings

void export_data::settings_read()
{
    QSettings settings;
    settings.beginGroup(QLatin1String(settingsGroup));
    // The saved geometry goes first, as the two screen calls below work on the window as restored.
    restoreGeometry(settings.value(QStringLiteral("geometry")).toByteArray());
    pathCurrent = settings.value(QStringLiteral("pathCurrent")).toString();
    exportBase = settings.value(QStringLiteral("exportBase")).toString();
    exportFile = settings.value(QStringLiteral("exportFile")).toString();
    settings.endGroup();
    screen.scrPosition_center(this);
    screen_info::fit_on_screen(this);
}

void export_data::settings_write()
{
    // canonicalFilePath() gives an empty string for a folder that does not exist, so a lost folder
    // is stored as empty and the next session's export starts from glob.settings_read_jsdbPath().
    // baseName() stops at the first dot: "/data/run.v2" gives "run".
    const QFileInfo folder(pathCurrent);
    QSettings settings;
    settings.beginGroup(QLatin1String(settingsGroup));
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.setValue(QStringLiteral("pathCurrent"), folder.canonicalFilePath());
    settings.setValue(QStringLiteral("exportBase"), folder.baseName());
    settings.setValue(QStringLiteral("exportFile"), exportFile);
    settings.endGroup();
    settings.sync();
}

// ------------------------------------------------------------------ content

export_format::sections export_data::chosen_sections() const
{
    // Copies the state of the nine section boxes. The three "All" boxes are left out because they
    // only set others. The collect_ methods read the same boxes directly, so a new section has to
    // be added there as well.
    export_format::sections s;
    s.modelSetup = ui->checkBox_modelSetup->isChecked();
    s.modelSolutes = ui->checkBox_modelSolutes->isChecked();
    s.modelRxnsEq = ui->checkBox_modelRxnsEq->isChecked();
    s.modelRxnsSat = ui->checkBox_modelRxnsSat->isChecked();
    s.waterComp = ui->checkBox_waterComp->isChecked();
    s.waterOptions = ui->checkBox_waterOptions->isChecked();
    s.resultProps = ui->checkBox_resultProps->isChecked();
    s.resultSolutes = ui->checkBox_resultSolutes->isChecked();
    s.resultGamma = ui->checkBox_resultGamma->isChecked();
    return s;
}

// Builds the whole export in memory, starting from empty rows so that nothing of an earlier export
// remains. The order of the calls is the order in the file; the header and the end row are written
// even if no box is checked. Needs a batch and a water that sync_waters() has confirmed.
void export_data::generate_content()
{
    rows.clear();
    collect_data_header();
    collect_data_model();
    collect_data_water();
    collect_data_result();
    rows.append(export_format::end_row());
    generate_content_stdText();
}

void export_data::collect_data_header()
{
    rows.append(export_format::header(batch->sdata, water, QDateTime::currentDateTime()));
}

void export_data::collect_data_model()
{
    const sim_data *sd = batch->sdata;
    if (ui->checkBox_modelSetup->isChecked())
        rows.append(export_format::model_setup(sd, water));
    if (ui->checkBox_modelSolutes->isChecked())
        rows.append(export_format::model_solutes(sd));
    if (ui->checkBox_modelRxnsEq->isChecked())
        rows.append(export_format::rxns_equilibrium(sd));
    if (ui->checkBox_modelRxnsSat->isChecked())
        rows.append(export_format::rxns_minerals(sd));
}

void export_data::collect_data_water()
{
    if (ui->checkBox_waterComp->isChecked())
        rows.append(export_format::water_composition(batch->sdata, water));
    if (ui->checkBox_waterOptions->isChecked())
        rows.append(export_format::water_options(water));
}

void export_data::collect_data_result()
{
    if (ui->checkBox_resultProps->isChecked())
        rows.append(export_format::result_properties(water));
    // Activity coefficients are an addition to the solute list: with only the gamma box checked,
    // no rows are added here.
    if (ui->checkBox_resultSolutes->isChecked())
        rows.append(export_format::result_solutes(water, ui->checkBox_resultGamma->isChecked()));
}

void export_data::generate_content_stdText()
{
    lines.clear();
    // The index is passed, not the text, because the box shows a label such as "(tab)" and not the
    // character itself.
    lines = export_format::lines(rows, ui->comboBox_delimiter->currentIndex());
}

// ------------------------------------------------------------------ slots

void export_data::on_comboBox_waters_currentIndexChanged(int index)
{
    // An emptied box reports -1, and the project may have lost waters since the box was filled, so
    // the index is checked against the present list.
    if (!batch || index < 0 || index >= batch->sdata->waters.size())
        return;
    idx_water = index;
    water = batch->sdata->waters.at(index);
}

void export_data::on_pushButton_exportFile_clicked()
{
    if (!batch)
        return;
    // The project can change while this dialog is open, so the water is looked up before its data
    // is read. On failure sync_waters() has already bound the first water; stopping here lets the
    // user see that before a second click exports it.
    if (!sync_waters()) {
        // The water chosen before was taken out of the project meanwhile.
        message(water ? tr("The chosen water is no longer in the project; choose a water and export again.")
                      : tr("The project holds no water to export."));
        return;
    }
    // Done before the file name is asked for, so the time in the header is that of the click and
    // not of the saving.
    generate_content();
    // Used only as the starting folder of the file dialog; the chosen file goes to exportFile and
    // leaves pathCurrent unchanged.
    if (pathCurrent.isEmpty())
        pathCurrent = glob.settings_read_jsdbPath();

    // The format changes only the caption and the file filter. The lines are already built with
    // the chosen delimiter, so csv with ";" is possible.
    const bool csv = ui->comboBox_format->currentIndex() == 0;
    const QString caption = csv ? tr("export data") : tr("Save File");
    const QString filter = csv ? tr("Text files (*.csv);; All files (*.*)") : tr("Text files (*.txt);; All files (*.*)");
    const QString name = dialog_gates::current().save_file(this, caption, pathCurrent, filter);
    // An empty name means the user cancelled: nothing is written and exportFile keeps its value.
    if (!name.isEmpty()) {
        QString error;
        // exportFile is updated only after a complete write, so it keeps the last file that was
        // written successfully.
        if (export_format::write_lines(name, lines, &error) == export_format::write_ok) {
            exportFile = name;
        } else {
            const QString text = tr("The export file [ %1 ] could not be written: %2").arg(name, error);
            qDebug() << "ED: #### export file not written " << name << error;
            message(text);
            dialog_gates::current().warn(this, tr("Export Data Manager"), text);
        }
    }
    // Brings this dialog to the front again after the file dialog or the warning, whatever the
    // outcome.
    raise();
}

void export_data::on_pushButton_close_clicked()
{
    // Stored before close(), so the geometry is taken while the window is still open.
    settings_write();
    close();
}

// Sets the boxes below it by setChecked(), which does not emit clicked(), so the user gets one
// message instead of four. It works in one direction only: clicking a single box does not change
// the "All" box.
void export_data::on_checkBox_modelAll_clicked(bool on)
{
    for (QCheckBox *box : {ui->checkBox_modelSetup, ui->checkBox_modelSolutes, ui->checkBox_modelRxnsEq,
                           ui->checkBox_modelRxnsSat})
        box->setChecked(on);
    message(on ? tr("Adding all system configuration data.") : tr("Removing all system configuration data."));
}

void export_data::on_checkBox_waterAll_clicked(bool on)
{
    ui->checkBox_waterOptions->setChecked(on);
    ui->checkBox_waterComp->setChecked(on);
    message(on ? tr("Adding all water composition data.") : tr("Removing all water composition data."));
}

void export_data::on_checkBox_resultAll_clicked(bool on)
{
    for (QCheckBox *box : {ui->checkBox_resultProps, ui->checkBox_resultSolutes, ui->checkBox_resultGamma})
        box->setChecked(on);
    message(on ? tr("Adding all parts of results.") : tr("Removing all parts of results."));
}

// This slot and the ones after it only tell the user what was clicked; the choice itself is read
// from the box during an export.
void export_data::on_checkBox_modelSetup_clicked(bool on)
{
    message(on ? tr("Adding model setup data") : tr("Removing model setup data"));
}

void export_data::on_checkBox_modelSolutes_clicked(bool on)
{
    message(on ? tr("Adding solutes list") : tr("Removing solutes list"));
}

void export_data::on_checkBox_modelRxnsEq_clicked(bool on)
{
    message(on ? tr("Adding equilibrium reactions list") : tr("Removing equilibrium reactions list"));
}

void export_data::on_checkBox_modelRxnsSat_clicked(bool on)
{
    message(on ? tr("Adding mineral reactions list") : tr("Removing mineral reactions list"));
}

void export_data::on_checkBox_waterComp_clicked(bool on)
{
    message(on ? tr("Adding water composition conditions list") : tr("Removing water composition conditions list"));
}

void export_data::on_checkBox_waterOptions_clicked(bool on)
{
    message(on ? tr("Adding composition options list") : tr("Removing composition options list"));
}

void export_data::on_checkBox_resultProps_clicked(bool on)
{
    message(on ? tr("Adding water properties modeled") : tr("Removing water properties modeled"));
}

void export_data::on_checkBox_resultSolutes_clicked(bool on)
{
    message(on ? tr("Adding solute concentrations list") : tr("Removing solute concentrations list"));
}

void export_data::on_checkBox_resultGamma_clicked(bool on)
{
    message(on ? tr("Adding activity coefficients of solutes") : tr("Removing activity coefficients of solutes"));
}

// Plain text: water names and paths come from files and must never be read as markup.
void export_data::message(const QString &line)
{
    // A cursor of its own on the document appends at the end without moving the text box's own
    // cursor, and works although the box is disabled.
    QTextCursor cursor(ui->textEdit_message->document());
    cursor.movePosition(QTextCursor::End);
    // A new block starts only after existing text, so the first message does not leave a blank
    // line above it.
    if (!ui->textEdit_message->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(line);
}
