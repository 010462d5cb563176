// The set-up page's construction, binding a project, loading it into the page, the page
// settings (group "SETUP") and the message pane.

#include "setup.h"

#include "thermodb/dbreader.h"
#include "fit_text.h"
#include "project/jsdbfile_mgr.h"
#include "mixing/model_mixing.h"
#include "foundation/sbatch.h"
#include "ui_setup.h"
#include "window_geometry.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDebug>
#include <QFileInfo>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTextCursor>

namespace {

// settings_read and settings_write must use the same group, or the stored window place is not
// found again.
const char *settingsGroup = "SETUP";

// The text of the third sort entry is a ditto line under the second, blanks included.
QStringList sort_entries()
{
    // The position in this list is the index the sort slots receive, so the order matters: 0 is
    // only a heading, 1 sorts with case, 2 without.
    return {QStringLiteral("sort order"), QStringLiteral("alphabetical, case sensitive"),
            QStringLiteral("     \"           case insensitive")};
}

// Widens a combo's pop-up list a little beyond what the combo itself needs.
void widen_popup(QComboBox *box)
{
    box->view()->setMinimumWidth(box->minimumSizeHint().width() + 10);
}

} // namespace

// Brings the form to its state without a project: fixed texts, disabled fields and combos whose
// entries do not depend on a batch. Everything that needs project data waits for set_simType and
// then setup_system, so slots that fire while this runs find a null batch.
setup::setup(QWidget *parent) : QWidget(parent), ui(new Ui::setup), screen(nullptr)
{
    color_cell_background = fmt.tableCell_background();
    color_cell_selected = fmt.tableCell_selected();
    color_cell_in_use = fmt.tableCell_inUse();

    // Creates every widget behind ui, so nothing may touch ui before it. It also connects the
    // slots named on_object_signal, which is why filling a combo further down already calls its
    // handler.
    ui->setupUi(this);
    settings_read();

    // An auto-default button in a dialog reacts to Enter pressed in another field; with this off,
    // confirming a typed value cannot start a run or close the page.
    for (QPushButton *b : {ui->pushButton_waterMgr, ui->pushButton_resetData, ui->pushButton_Save,
                           ui->pushButton_SaveAs, ui->pushButton_Close, ui->pushButton_SUMixing,
                           ui->pushButton_SUTitration, ui->pushButton_run, ui->pushButton_viewResult,
                           ui->pushButton_addElement, ui->pushButton_addGas})
        b->setAutoDefault(false);

    ui->lineEdit_configFile->setEnabled(false);
    ui->pushButton_viewResult->setEnabled(false);
    // The two boxes are indicators, not inputs: the user cannot change them, and setup_system
    // shows the project's flags by colouring them.
    ui->checkBox_redox->setChecked(false);
    ui->checkBox_redox->setEnabled(false);
    ui->checkBox_orgCmpd->setChecked(false);
    ui->checkBox_orgCmpd->setEnabled(false);
    ui->lineEdit_refDatabase->setReadOnly(true);
    ui->textEdit_Messages->setReadOnly(true);
    ui->lineEdit_waterMassDensity->setAlignment(Qt::AlignCenter);
    ui->lineEdit_temperature->setAlignment(Qt::AlignCenter);
    ui->pushButton_SUMixing->setCheckable(true);
    ui->pushButton_SUMixing->setEnabled(true);
    ui->pushButton_SUTitration->setCheckable(true);
    ui->pushButton_SUTitration->setEnabled(true);

    ui->treeWidget_elements->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The H, element, solid and redox tables of the water page are left out here, because values
    // typed into their cells are taken up by the itemChanged slots.
    for (QTableWidget *t : {ui->tableWidget_gases, ui->tableWidget_solutes, ui->tableWidget_rxns,
                            ui->tableWidget_rxnsMatrix, ui->tableWidgetWaters_compGases})
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->treeWidget_elements->setSortingEnabled(false);
    // With sorting on, a table moves a row as soon as its sort cell is set, and the remaining
    // cells of a fill by row number would land in other rows. The page sorts its lists itself and
    // refills the tables.
    for (QTableWidget *t : {ui->tableWidget_gases, ui->tableWidget_solutes, ui->tableWidget_rxns,
                            ui->tableWidgetWaters_element_H, ui->tableWidgetWaters_elements,
                            ui->tableWidgetWaters_compSolids, ui->tableWidgetWaters_compGases,
                            ui->tableWidgetWaters_compRedox, ui->tableWidget_rxnsMatrix})
        t->setSortingEnabled(false);
    ui->tableWidgetWaters_element_H->setStyleSheet(QStringLiteral("text-align: center;"));
    ui->tableWidgetWaters_elements->setStyleSheet(QStringLiteral("text-align: center;"));

    ui->tabWidget_Setup->setCurrentWidget(ui->tabWidget_chemSystem);
    for (QComboBox *box : {ui->comboBox_sortSolutes, ui->comboBox_sortRxns}) {
        // Filling selects entry 0, which the sort handlers pass over.
        box->clear();
        box->addItems(sort_entries());
        box->setCurrentIndex(0);
        widen_popup(box);
    }
    rxn_filter_idx = 0;
    // Entry 0 is a heading, so the real units start at index 1.
    ui->comboBox_alkalinityUnit->addItems(
        {QStringLiteral("unit"), QStringLiteral("mmole/kg"), QStringLiteral("mole/kg"), QStringLiteral("mg/kg")});
    // "mmole/kg" lost its last letter in the form's width: the group has room to the right.
    {
        QComboBox *unit = ui->comboBox_alkalinityUnit;
        // The limit is the room from the combo's left edge to the group's right edge, less 6
        // pixels: a group 300 wide with the combo at 200 leaves 94.
        fit_text::widen_combo(unit, ui->groupBox_solution->width() - unit->x() - 6);
    }
    // Alkalinity starts out assigned to pH, but its fields stay disabled until the alkalinity box
    // is offered and checked for a water.
    ui->radioButton_alkalinityPH->setChecked(true);
    ui->radioButton_alkalinityCarb->setChecked(false);
    ui->radioButton_alkalinityPH->setEnabled(false);
    ui->radioButton_alkalinityCarb->setEnabled(false);
    ui->lineEdit_alkalinity->setEnabled(false);
    ui->comboBox_alkalinityUnit->setEnabled(false);

    QTabWidget *tabs = ui->tabWidget_Setup;
    // Each tab is found by its page, so these titles stay right if the form's tab order changes.
    tabs->setTabText(tabs->indexOf(ui->tabWidget_chemSystem), tr("Chemical System"));
    tabs->setTabText(tabs->indexOf(ui->tabWidget_rxnSet), tr("Reactions Set"));
    tabs->setTabText(tabs->indexOf(ui->tabWidget_waterComp), tr("Water Composition"));
    tabs->setTabText(tabs->indexOf(ui->tabWidget_autoConfig), tr("Auto Config"));
    // The matrix on this tab needs a loaded batch; setup_system enables the tab once the chemical
    // system is in place.
    tabs->setTabEnabled(tabs->indexOf(ui->tabWidget_autoConfig), false);

    // Must come before a project is bound: set_simType uses act_pattern_search without a null
    // test, and that pointer is null until the actions exist.
    setup_toolBar();

    ui->lineEdit_configFile->setToolTip(tr("Simulation configuration file\ncurrently selected"));
    ui->pushButton_Save->setToolTip(tr("Save current configuration"));
    ui->pushButton_SaveAs->setToolTip(tr("Save current configurationin a new configuration file"));
    ui->pushButton_Close->setToolTip(tr("Exit this simulation and return to\nconfiguration file browser window"));
    ui->pushButton_SUMixing->setToolTip(tr("Carry out water mixing scenario"));
    ui->pushButton_SUTitration->setToolTip(tr("Carry out titration scenario"));
    // By position, whichever page sits there.
    tabs->setTabToolTip(0, tr("Set up chemical reaction system\nfor this simulation"));
    tabs->setTabToolTip(1, tr("Set water composition and\ncarry out speciation simulation"));
    tabs->setTabToolTip(2, tr("Set water and simulation properties\nThis page is accessible from\n"
                              "'Water Composition' page"));
    ui->textEdit_Notes->setToolTip(tr("Enter comments or notes for\nthis configuration file\nThis content will be saved"));
    ui->textEdit_Messages->setToolTip(tr("Messages from this program"));
    ui->checkBox_redox->setToolTip(tr("Indicates if redox reactions are available for use\n"
                                      "This is set from configuration file browser page"));
    ui->checkBox_orgCmpd->setToolTip(tr("Indicates if organic acids and compounds\nare available for use\n"
                                        "This is set from configuration file browser page"));
    ui->pushButton_addElement->setToolTip(tr("Add an element to this chemical system"));
    ui->pushButton_addGas->setToolTip(tr("Add a gas to this chemical system"));
    ui->pushButton_resetData->setToolTip(tr("Reprocess elements and gases list:\nreset all solutes and reactions data"));
    ui->comboBox_sortSolutes->setToolTip(tr("Sort solutes in a chosen order"));
    ui->comboBox_sortRxns->setToolTip(tr("Sort reactions in a chosen order"));
    ui->comboBox_rxnsList->setToolTip(tr("Select types of reactions to be displayed"));
    ui->comboBox_waters->setToolTip(tr("Select a water from the list"));
    ui->pushButton_waterMgr->setToolTip(tr("Add, copy, or delete waters\nfrom this configuration data"));
    ui->comboBox_elementUnits->setToolTip(tr("Select unit for elemental composition"));
    ui->pushButton_run->setToolTip(tr("Start a speciation simulation"));
    ui->lineEdit_spcnStat->setToolTip(tr("Shows status of speciation simulation"));
    ui->pushButton_viewResult->setToolTip(tr("View speciation results in a new window\nThis option is active only if "
                                             "there is a\nthere is a speciation result for this water"));
    ui->checkBox_chargeBalance->setToolTip(tr("Use charge balance condition\nin speciation simulation"));
    ui->comboBox_chargeBalance->setToolTip(
        tr("Select a solute for charge balancing\nTypically Cl- in saline solution and\nH+ in dilute CO2 "
           "charged waters are used\n\nThis condition replaces the orresponding\nelemental composition "
           "condition above"));
    ui->checkBox_alkalinity->setToolTip(tr("Use alkalinity in speciation simulaiton"));
    ui->lineEdit_alkalinity->setToolTip(tr("Enter total carbonate alkalinity"));
    ui->comboBox_alkalinityUnit->setToolTip(tr("Select alkalinity concentration unit"));
    ui->radioButton_alkalinityPH->setToolTip(
        tr("Use alkalinity to set water pH\n\nThis option replaces the pH\ncomposition condition above"));
    ui->radioButton_alkalinityCarb->setToolTip(tr("Use alkalinity to set\ndissolved carbon concentration\n\n"
                                                  "This option replaces the carbon\ncomposition condition above"));
    ui->lineEdit_waterMassDensity->setToolTip(tr("Water bulk mass density"));
    ui->lineEdit_temperature->setToolTip(tr("Temperature set for simulation"));
    ui->lineEdit_solutionEh->setToolTip(tr("Imposed solution Eh (volts), used by a redox\npair held at the Nernst equation"));
    ui->comboBox_acSolutes->setToolTip(tr("Activity correction method for solutes"));
    ui->comboBox_acWater->setToolTip(tr("Activity correction method for water"));
}

// Frees only what the page made. The batch, project manager and reader are borrowed and stay
// untouched, as do the reactions and solutes the matrix lists point to.
setup::~setup()
{
    // The fixed records are the one matrix list the page owns.
    qDeleteAll(mx_fixed);
    mx_fixed.clear();
    // The mixing window and the result windows have no parent; the page made them.
    delete win_mixing.data();
    // A guarded pointer turns null when its window is destroyed, so for a window already gone this
    // deletes null, which does nothing.
    for (const QPointer<QScrollArea> &area : std::as_const(result_windows))
        delete area.data();
    // This frees the form's structure of pointers; the widgets themselves are children of the page
    // and go with the QWidget base.
    delete ui;
}

// ------------------------------------------------------------------ binding and loading

void setup::set_simType(simulation_type type, jsdbfile_mgr *mgr, dbreader *reader, sbatch *b)
{
    // First of the two steps that open a project: it stores the pointers, wipes what the last
    // project left on the page and prepares the water tables. setup_system must follow to load the
    // chemical system. It may be called again for another project; with a null batch the new
    // pointers are kept and the rest is skipped.
    settings_read();
    sim_type = type;
    jsdb_mgr = mgr;
    db_reader = reader;
    batch = b;
    if (!batch)
        return;
    sim_data *sd = batch->sdata;

    ui->lineEdit_refDatabase->setText(glob.dbtype_toString(thermo_data_type(sd->dbtype)));
    // Binding starts a new editing session, so unsaved edits of the former project must be settled
    // before this call.
    modified = false;
    // Lines of the previous project would read as this one's, and so would its run status.
    ui->textEdit_Messages->clear();
    // Outcomes are keyed by the water's address. A new project's water could occupy the address of
    // a freed one and would then show that water's result.
    run_outcomes.clear();
    ui->lineEdit_spcnStat->clear();
    ui->lineEdit_spcnStat->setStyleSheet(QStringLiteral("background-color: #bbb;"));

    // The summary needs a control set with database access and a reader; without them the pane
    // simply stays empty.
    if (sd->ctrlset && sd->ctrlset->dbaccess && db_reader) {
        const sim_data *db = db_reader->sdata;
        // Container sizes are qsizetype, and this spares a conversion at each count below.
        const auto n = [](qsizetype v) { return QString::number(v); };
        message_append(QStringLiteral("SF > database content summary:"));
        message_append("      no. elements " + n(db->elements.size()) + ";  solutes " + n(db->solutes.size())
                       + ";  solids " + n(db->solids.size()) + ";  gases " + n(db->gases.size()));
        message_append("      no. reactions, (aqueous) equil. " + n(db->rxnsAq.size()) + ";  solids "
                       + n(db->rxnsSolid.size()) + ";  gas " + n(db->rxnsGas.size()));
    }

    water_props.setup_properties(batch, db_reader);
    setup_tables_waters();
    // Both lists keep the model of the current water, so they are filled only now that the batch
    // is bound.
    accumulate_list_acSolutes();
    accumulate_list_acWater();

    QTabWidget *tabs = ui->tabWidget_Setup;
    // Rebinding closes the tab again: until setup_system has run, the matrix could still point to
    // records of the former project.
    tabs->setTabEnabled(tabs->indexOf(ui->tabWidget_autoConfig), false);
    act_pattern_search->setEnabled(false);
}

void setup::setup_system()
{
    // All three are needed below. Leaving here changes neither the batch nor the page, so a call
    // before set_simType only leaves a line in the diagnostic output.
    if (!batch || !jsdb_mgr || !db_reader) {
        qDebug() << "SU: #### set-up page has no project bound";
        return;
    }
    // The order from here on matters: names first, then combos and tables, then the records, and
    // last whatever is derived from the records, such as redox pairs, O2(aq) conditions and the
    // matrix.
    sim_data *sd = batch->sdata;
    const sim_data *db = db_reader->sdata;

    // The essential names and the B-dot table come from the database; the table is shared.
    sd->nameH = db->nameH;
    sd->nameO = db->nameO;
    sd->nameC = db->nameC;
    sd->nameHplus = db->nameHplus;
    sd->nameOHminus = db->nameOHminus;
    sd->nameH2O = db->nameH2O;
    sd->nameClminus = db->nameClminus;
    sd->nameO2aq = db->nameO2aq;
    sd->nameH2g = db->nameH2g;
    sd->nameOHrxn = db->nameOHrxn;
    sd->bdot = db->bdot;

    set_jsdbFile_fields(sd->file);

    // The boxes stay unchecked and disabled: their colour tells whether the flag is on.
    const QString marked = QStringLiteral("QCheckBox::indicator {background-color: #37f;};");
    // A project without a control set counts as having both flags off.
    const bool redox = sd->ctrlset && sd->ctrlset->redox;
    const bool organic = sd->ctrlset && sd->ctrlset->orgcmpd;
    ui->checkBox_redox->setStyleSheet(redox ? marked : QString());
    ui->checkBox_orgCmpd->setStyleSheet(organic ? marked : QString());

    // The filter and unit combos get their entries before the tables and the data, so handlers
    // that read a combo index during loading find a valid choice.
    accumulate_list_rxns();
    accumulate_list_options_water();
    setup_tables();
    // Loads the project's records into the batch. The pair list, the O2(aq) look-up and the matrix
    // below all read those lists and would find them empty or outdated if they ran earlier.
    setup_simulation_data();
    // Without redox reactions there are no pairs to compile, so the step is skipped.
    if (redox)
        compile_redoxPairsList();

    // Every water carries the O2(aq) condition exactly when O2(aq) is a solute in use.
    for (one_water *w : std::as_const(sd->waters))
        w->redox = false;
    // The flags were just cleared for every water, so a missing or unused O2(aq) needs no branch
    // of its own. The index is tested before use because the not-found value is no position in the
    // list.
    const int o2 = batch->find_idxBatch_solute(sd->nameO2aq);
    if (o2 != tovu_not_found && sd->solutes.at(o2)->inuse)
        for (one_water *w : std::as_const(sd->waters))
            w->redox = true;

    // Comes after loading because it adds the water redox half reaction to a chemical system that
    // must already be there; with redox off it installs nothing.
    setup_initial_patch();

    ui->tabWidget_Setup->setCurrentWidget(ui->tabWidget_chemSystem);
    ui->pushButton_SUMixing->setChecked(false);
    ui->pushButton_SUTitration->setChecked(false);
    // Handlers of the widgets filled above may have marked the page as edited. Clearing the flag
    // after the fill keeps a project that was merely opened from asking to be saved.
    modified = false;
    QTabWidget *tabs = ui->tabWidget_Setup;
    tabs->setTabEnabled(tabs->indexOf(ui->tabWidget_autoConfig), true);

    // Fills the element combo and the count fields, so it needs the batch's final element list.
    rxnsMatrix_setup_initial();
    rxnsMatrix_setup_matrix();
    rxnsMatrix_rxns_status();
    // Rewrites each solute's in-use flag from the reactions in use, so it must follow every step
    // that adds reactions or changes their flags.
    rxnsMatrix_solutes_status();
}

void setup::set_jsdbFile_fields(QString path)
{
    // Only the text of the path is split, so the file need not exist: /data/lake.json shows
    // lake.json in the field and /data in the list.
    const QFileInfo info(path);
    ui->lineEdit_configFile->setText(info.fileName());
    // Without this, each newly bound or saved file would add another pair of entries.
    ui->comboBox_simFilePath->clear();
    ui->comboBox_simFilePath->addItem(QStringLiteral("Path"));
    ui->comboBox_simFilePath->addItem(info.path());
    // The width is taken after filling, since the combo's size hint can depend on its entries.
    widen_popup(ui->comboBox_simFilePath);
}

// Picking an entry changes nothing; the list is there to show the folder.
void setup::on_comboBox_simFilePath_activated(int) {}

void setup::on_checkBox_newResultWindow_clicked(bool) {}

// ------------------------------------------------------------------ settings

void setup::settings_read()
{
    // Inside the main window's scroll area the page's place is the scroll area's to keep:
    // a screen position would push it away from the top-left corner of the view.
    if (!isWindow())
        return;
    window_geometry::restore(this, settingsGroup);
    screen.scrPosition_center(this);
}

void setup::settings_write()
{
    // The default constructor takes the organization and application names set on the application,
    // so those must be set before the page stores anything.
    QSettings settings;
    settings.beginGroup(QLatin1String(settingsGroup));
    window_geometry::write_place(settings, this, QString());
    // In the main window the page sits in a scroll area's viewport.
    if (QWidget *viewport = parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(viewport->parentWidget())) {
            // The viewport's size is stored rather than the area's, which leaves out frame and
            // scroll bars. The enclosing tests skip this when the page is a window of its own or
            // its parent is not inside a scroll area.
            settings.setValue(QStringLiteral("SAwidth"), area->viewport()->width());
            settings.setValue(QStringLiteral("SAheight"), area->viewport()->height());
        }
    // Without a batch, the first water's index is stored.
    settings.setValue(QStringLiteral("idx_water"), batch ? batch->sdata->iwater : 0);
    settings.endGroup();
    // Writes the values out now instead of waiting for Qt's own delayed write.
    settings.sync();
}

// ------------------------------------------------------------------ message pane

void setup::message_append(const QString &line)
{
    // The text goes in through a separate cursor on the document, so the user's selection and
    // cursor in the pane are not used for the insertion.
    QTextEdit *pane = ui->textEdit_Messages;
    QTextCursor cursor(pane->document());
    cursor.movePosition(QTextCursor::End);
    // An empty document already has one empty block; opening another would leave a blank line
    // above the first message.
    if (!pane->document()->isEmpty())
        cursor.insertBlock();
    // insertText takes the string literally, so a name containing angle brackets shows as written.
    cursor.insertText(line);
    // Scrolls to the newest line, since inserting through a separate cursor does not move the
    // view.
    pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum());
}
