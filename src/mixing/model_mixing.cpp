// The mixing window's frame: construction, settings, the two set-up entries, the option
// lists and the project-file fields.

#include "model_mixing.h"

#include "mixing_consistency.h"
#include "foundation/sbatch.h"
#include "foundation/sim_data.h"
#include "ui_model_mixing.h"
#include "foundation/water_struct.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QHeaderView>
#include <QScrollBar>
#include <QSettings>
#include <QStandardItemModel>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>

#include <utility>

namespace {

// settings_read and settings_write both open this group, so the geometry stored by one is found by
// the other; a new name here would leave the stored geometry behind.
const char *const settingsGroup = "MIXMODEL";
const QString whiteField = QStringLiteral("QLineEdit {background-color: #fff;}");
const QString greyField = QStringLiteral("QLineEdit {background-color: #ddd;}");

// Clears the item flags of a list entry: it stays in place, greyed and not selectable.
void disable_entry(QComboBox *combo, int row)
{
    // A combo box uses a QStandardItemModel unless it is given another model; with another kind
    // the cast yields null and the entry stays selectable.
    if (auto *model = qobject_cast<QStandardItemModel *>(combo->model())) {
        if (QStandardItem *item = model->item(row))
            item->setFlags(Qt::NoItemFlags);
    }
}

} // namespace

// Builds the form with no batch: models starts as an empty sim_data that will own the model
// waters, and the engine is a sim0D_engine until set_engine replaces it. The window is ready for
// use only after one of the two set-up entries has run.
model_mixing::model_mixing(QWidget *parent)
    : QWidget(parent), ui(new Ui::model_mixing), models(std::make_unique<sim_data>()),
      engine(std::make_unique<sim0D_engine>())
{
    // The form is taller than many screens: it sits in a scroll area that fills the window,
    // and the window takes what the screen leaves.
    page = screen_info::scrolled_form(this);
    ui->setupUi(page);
    // setupUi was given page, but the on_..._ slots belong to the window, so the connection by
    // name is made here on the window. It has to follow setupUi, because it looks the widgets up
    // by their object names.
    QMetaObject::connectSlotsByName(this);
    resize(page->size());
    fit_window();

    for (QPushButton *b : {ui->pushButton_saveConfig, ui->pushButton_close, ui->pushButton_saveWater_mixing,
                           ui->pushButton_saveWater_titration, ui->pushButton_viewMixingModel,
                           ui->pushButton_viewTitrationModel, ui->pushButton_mix, ui->pushButton_titrate})
        b->setAutoDefault(false);
    // The list type is spelled out because buttons, line edits and combo boxes have no common type
    // the compiler would deduce. setup_modelData later switches the element and unit lists on for
    // titration.
    for (QWidget *w : std::initializer_list<QWidget *>{
             ui->pushButton_saveConfig, ui->pushButton_saveAsConfig, ui->lineEdit_configFile, ui->lineEdit_TC_one,
             ui->lineEdit_TC_two, ui->lineEdit_volumeRatio, ui->lineEdit_concn_one, ui->lineEdit_concn_two,
             ui->comboBoxMix_concnUnits, ui->comboBox_elements, ui->lineEdit_concn_target,
             ui->pushButton_viewMixingModel, ui->pushButton_viewTitrationModel, ui->pushButton_saveWater_mixing,
             ui->pushButton_saveWater_titration})
        w->setEnabled(false);
    ui->textEdit_message->setReadOnly(true);
    for (QTableWidget *t : {ui->tableWidget_H, ui->tableWidget_gases, ui->tableWidget_solutes})
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // This runs after the slots are connected, and the first entry added to an empty combo box
    // moves its index from -1 to 0. The index slots of the unit and sort lists can therefore run
    // already here, while batch is still null.
    setup_tables();

    ui->lineEdit_configFile->setToolTip(tr("Configuration file currently selected"));
    ui->pushButton_close->setToolTip(tr("Exit this window and return to setup page"));
    ui->comboBox_concnUnits->setToolTip(tr("Concentration unit of solutes"));
    ui->comboBox_concnUnits_gas->setToolTip(tr("Concentration unit of gases"));
    ui->comboBox_sortOrder->setToolTip(tr("Sort solutes in chosen order"));
    ui->comboBox_waterOne->setToolTip(
        tr("Select first of two waters to be used\nOnly waters with speciation results are shown"));
    ui->comboBox_waterTwo->setToolTip(
        tr("Select second of two waters to be used\nOnly waters with speciation results are shown"));
    ui->lineEdit_TC_one->setToolTip(tr("Temperature used for selected water"));
    ui->lineEdit_TC_two->setToolTip(tr("Temperature used for selected water"));
    ui->lineEdit_TC_target->setToolTip(tr("Temperature to be used for this simulation"));
    ui->pushButton_mix->setToolTip(tr("Start this mixing simulation"));
    ui->pushButton_titrate->setToolTip(tr("Start this titration simulation"));
    ui->pushButton_viewMixingModel->setToolTip(tr("View simulation results\nin a new window"));
    ui->pushButton_viewTitrationModel->setToolTip(tr("View simulation results\nin a new window"));
    ui->pushButton_saveWater_mixing->setToolTip(tr("Save results as a new water"));
    ui->pushButton_saveWater_titration->setToolTip(tr("Save results as a new water"));
}

// Members are destroyed after this body, so models still holds its waters while the viewers are
// being deleted.
model_mixing::~model_mixing()
{
    // The viewers show model waters that go with this window.
    close_viewers();
    // This frees only the struct of widget pointers; the widgets themselves go with the window as
    // its Qt children.
    delete ui;
}

void model_mixing::close_viewers()
{
    // The member list is emptied before the first delete, so code that runs during a deletion and
    // asks for open_viewers gets an empty list. A viewer that is already gone is a null QPointer
    // here, and deleting null does nothing.
    const QList<QPointer<QWidget>> open = std::exchange(viewers, {});
    for (const QPointer<QWidget> &v : open)
        delete v.data();
    viewer_model = nullptr;
}

QList<QWidget *> model_mixing::open_viewers() const
{
    // Entries of destroyed viewers stay in the list as null pointers and are skipped here. The
    // test is for existence, not visibility, so a viewer that is merely hidden still counts.
    QList<QWidget *> open;
    for (const QPointer<QWidget> &v : viewers)
        if (v)
            open.append(v.data());
    return open;
}

QString model_mixing::prepared_model() const
{
    // Before the first set-up this gives "mixing", since is_titration starts as false.
    return is_titration ? QStringLiteral("titration") : QStringLiteral("mixing");
}

void model_mixing::set_engine(std::unique_ptr<mixing_engine> e)
{
    // A null argument keeps the present engine; otherwise the old engine is destroyed by the move.
    if (e)
        engine = std::move(e);
}

// ------------------------------------------------------------------ settings

void model_mixing::settings_read()
{
    QSettings settings;
    settings.beginGroup(QLatin1String(settingsGroup));
    // With nothing stored the value is an empty byte array, which restoreGeometry rejects, leaving
    // the window as it was.
    restoreGeometry(settings.value(QStringLiteral("geometry")).toByteArray());
    settings.endGroup();
    screen.scrPosition_center(this);
    // The stored size may come from a larger screen, so the fit comes after the restore.
    fit_window();
}

void model_mixing::fit_window()
{
    // No larger than the form, no larger than the screen; a cut height takes a vertical
    // scroll bar, which the width then makes room for.
    resize(size().boundedTo(page->size()));
    screen_info::fit_on_screen(this);
    // An uncut width with a cut height means the vertical scroll bar would cover part of the form.
    // For a form of 1200 by 900 cut to 1200 by 700, a bar 16 wide makes the window 1216 by 700.
    // The second fit is needed because the added width may pass the screen's edge.
    if (height() < page->height() && width() == page->width()) {
        // The QWidget:: prefix is required: the member named style, a format_style, hides the
        // function of the same name.
        resize(width() + QWidget::style()->pixelMetric(QStyle::PM_ScrollBarExtent), height());
        screen_info::fit_on_screen(this);
    }
}

void model_mixing::settings_write()
{
    QSettings settings;
    settings.beginGroup(QLatin1String(settingsGroup));
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.endGroup();
    // Writes the values to permanent storage now instead of leaving it to Qt's event loop.
    settings.sync();
}

// ------------------------------------------------------------------ layout and lists

void model_mixing::setup_tables()
{
    comboBox_accumulate_concnUnits();
    comboBox_accumulate_sortOrder();

    const int row = style.tableCell_height();
    // The tables start at G, 20 pixels past the width of the box of water one, and take the rest
    // of the page. A box 300 wide on a page of 1000 gives G = 320 and W = 680.
    const int G = ui->groupBox_waterOne->width() + 20;
    const int W = page->width() - G;
    for (QTableWidget *t : {ui->tableWidget_H, ui->tableWidget_solutes, ui->tableWidget_gases}) {
        t->resize(W, t->height());
        t->setColumnCount(4);
        t->setRowCount(0);
        // The columns take 28 + 3 * 21 = 91 percent of the width and leave the rest for the row
        // header and the scroll bar. With W = 680 they are 190 and three times 142, together 616;
        // the last one then stretches over what remains.
        t->setColumnWidth(0, int(0.28 * W));
        for (int c = 1; c < 4; ++c)
            t->setColumnWidth(c, int(0.21 * W));
        t->horizontalHeader()->setStretchLastSection(true);
        t->verticalHeader()->setVisible(true);
        t->verticalHeader()->setMaximumWidth(20);
        // The bar is shown even where nothing scrolls, as in the one-row H table, so that the
        // columns of the three tables line up.
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }

    // From here on each widget is placed by the position and size of those placed before it: H
    // table, unit and sort lists, solutes, gas unit, gases, messages. Moving a step ahead of the
    // one it reads from would use old coordinates.
    QTableWidget *H = ui->tableWidget_H;
    H->setGeometry(G, ui->groupBox_waterOne->y(), W, row);
    H->horizontalHeader()->setVisible(false);

    QComboBox *units = ui->comboBox_concnUnits;
    units->move(H->x() + H->width() - 10 - units->width(), H->y() - 5 - units->height());
    ui->comboBox_sortOrder->move(units->x() - 10 - ui->comboBox_sortOrder->width(), units->y());

    QTableWidget *solutes = ui->tableWidget_solutes;
    solutes->move(G, H->y() + H->height() + 10);
    solutes->horizontalHeader()->setVisible(true);
    solutes->horizontalHeader()->setMaximumHeight(row);

    QComboBox *gasUnits = ui->comboBox_concnUnits_gas;
    gasUnits->move(G + W - 10 - gasUnits->width(), solutes->y() + solutes->height() + 10);
    QTableWidget *gases = ui->tableWidget_gases;
    gases->move(G, gasUnits->y() + gasUnits->height() + 5);
    gases->horizontalHeader()->setVisible(false);

    // The text pane goes first and leaves room for its label, which is then set 5 pixels above it.
    // With the gas table ending at 800 and a label 20 high, the pane starts at 840 and the label
    // at 815.
    ui->textEdit_message->move(G, gases->y() + gases->height() + ui->label_messages->height() + 20);
    ui->label_messages->move(G, ui->textEdit_message->y() - 5 - ui->label_messages->height());
}

void model_mixing::comboBox_accumulate_waters()
{
    for (QComboBox *combo : {ui->comboBox_waterOne, ui->comboBox_waterTwo}) {
        combo->clear();
        // The heading takes entry 0, so batch water i is entry i + 1, and chosen_waters subtracts
        // 1 to get back. Waters that failed the data check are greyed and not left out, because a
        // gap would shift this mapping.
        combo->addItem(QStringLiteral("list of waters"));
        if (batch) {
            const QList<one_water *> &waters = batch->sdata->waters;
            for (int i = 0; i < waters.size(); ++i) {
                combo->addItem(waters.at(i)->name);
                // A water beyond the end of waters_consistent, such as one added after the last
                // data check, counts as not consistent and is greyed until the check runs again.
                if (!waters_consistent.value(i, false))
                    disable_entry(combo, i + 1);
            }
        }
        combo->setCurrentIndex(0);
    }
}

void model_mixing::comboBox_accumulate_elements()
{
    QComboBox *combo = ui->comboBox_elements;
    combo->clear();
    // The same offset as in the water lists: element i is entry i + 1, which
    // waterTitration_prepCheck undoes. Hydrogen and oxygen therefore keep their places and are
    // only greyed.
    combo->addItem(QStringLiteral("elements"));
    if (batch) {
        const sim_data *sd = batch->sdata;
        for (int i = 0; i < sd->elements.size(); ++i) {
            const QString &symbol = sd->elements.at(i)->symbol;
            combo->addItem(symbol);
            // Hydrogen and oxygen are not mixed as totals.
            if (symbol == sd->nameH || symbol == sd->nameO)
                disable_entry(combo, i + 1);
        }
    }
    combo->setCurrentIndex(0);
}

void model_mixing::comboBox_accumulate_concnUnits()
{
    ui->comboBoxMix_concnUnits->clear();
    // Of the two solute unit lists only this one, for the element fields, offers ppm; the list of
    // the comparison tables stops at molal and Molar.
    for (units_concn u : {molal, Molar, ppm})
        ui->comboBoxMix_concnUnits->addItem(glb.unitConcn_toString(u));
    ui->comboBoxMix_concnUnits->setCurrentIndex(0);

    ui->comboBox_concnUnits->clear();
    for (units_concn u : {molal, Molar})
        ui->comboBox_concnUnits->addItem(glb.unitConcn_toString(u));
    ui->comboBox_concnUnits->setCurrentIndex(0);

    ui->comboBox_concnUnits_gas->clear();
    ui->comboBox_concnUnits_gas->addItem(glb.unitConcnGas_toString(fugacity));
    ui->comboBox_concnUnits_gas->setCurrentIndex(0);
}

void model_mixing::comboBox_accumulate_sortOrder()
{
    ui->comboBox_sortOrder->clear();
    // Entry 0 is a heading, so the first real order, "default", has index 1.
    ui->comboBox_sortOrder->addItems({QStringLiteral("solute sort order"), QStringLiteral("default"),
                                      QStringLiteral("alphabetical, case sensitive (column 1)"),
                                      QStringLiteral("alphabetical, case insensitive")});
    ui->comboBox_sortOrder->setCurrentIndex(0);
}

void model_mixing::set_jsdbFile_fields(QString path)
{
    // For a path such as /data/set/waters.jsdb the field shows waters.jsdb, and the list holds its
    // heading and then /data/set. An empty path leaves the second entry blank.
    const QFileInfo info(path);
    ui->lineEdit_configFile->setText(info.fileName());
    ui->comboBox_path->clear();
    ui->comboBox_path->addItem(QStringLiteral("Path"));
    ui->comboBox_path->addItem(path.isEmpty() ? QString() : info.path());
    ui->comboBox_path->view()->setMinimumWidth(ui->comboBox_path->minimumSizeHint().width() + 10);
}

void model_mixing::clear_solutes_columnWater(int column)
{
    // Column 0 holds the row names and must survive; 1 and 2 belong to the two waters and 3 to the
    // model water.
    if (column < 1 || column > 3)
        return;
    for (QTableWidget *t : {ui->tableWidget_H, ui->tableWidget_solutes, ui->tableWidget_gases}) {
        for (int r = 0; r < t->rowCount(); ++r) {
            // A cell that was never filled has no item and is already blank.
            if (QTableWidgetItem *item = t->item(r, column))
                item->setText(QString());
        }
    }
}

int model_mixing::check_waterDataConsistency()
{
    // Fills waters_consistent as a side effect, one flag per batch water, which
    // comboBox_accumulate_waters reads. The return value is constant; the findings are in
    // consistency_report.
    consistency_report = mixing_consistency::check_waterDataConsistency(batch, waters_consistent);
    return 0;
}

// ------------------------------------------------------------------ set-up

void model_mixing::setup_modelData_mixing(sbatch *b) { setup_modelData(b, false); }

void model_mixing::setup_modelData_titration(sbatch *b) { setup_modelData(b, true); }

void model_mixing::setup_modelData(sbatch *b, bool titration)
{
    // Without a batch or its data nothing is touched, and the window keeps its earlier set-up.
    if (!b || !b->sdata)
        return;
    // Viewers of another batch would read its waters.
    if (b != batch)
        close_viewers();
    // Batch and mode are stored before any list is filled or reset, so slots triggered by those
    // changes already work with the new values.
    batch = b;
    is_titration = titration;
    // Each set-up goes back to the stored geometry, if there is one, so a resize since the last
    // settings_write is dropped.
    settings_read();
    // Has to come before comboBox_accumulate_waters, which would otherwise grey the entries by the
    // flags of the previous check.
    check_waterDataConsistency();

    setWindowTitle(titration ? tr("Titration Model") : tr("Water Mixing Model"));
    ui->label_process->setText(titration ? tr("Water Titration Model") : tr("Water Mixing Model"));
    set_jsdbFile_fields(batch->sdata->file);
    ui->stackedWidget->setCurrentWidget(titration ? ui->page_waterTitration : ui->page_waterMixing);

    comboBox_accumulate_waters();
    if (titration)
        comboBox_accumulate_elements();
    populate_solutes_columnNames();

    ui->lineEdit_mixPercent_one->setEnabled(!titration);
    ui->lineEdit_mixPercent_two->setEnabled(!titration);
    ui->comboBoxMix_concnUnits->setEnabled(titration);
    ui->checkBox_H->setEnabled(titration);
    ui->comboBox_elements->setEnabled(titration);
    ui->lineEdit_concn_target->setEnabled(false);
    for (QComboBox *combo : {ui->comboBox_elements, ui->comboBox_waterOne, ui->comboBox_waterTwo,
                             ui->comboBox_concnUnits, ui->comboBoxMix_concnUnits})
        combo->setCurrentIndex(0);

    idx_waterOne = 0;
    idx_waterTwo = 0;
    if (titration)
        idx_element = 0;
    for (int column = 1; column <= 3; ++column)
        clear_solutes_columnWater(column);

    // clear() emits textChanged but not textEdited, so the slots for typed input do not take this
    // for an edit by the user.
    for (QLineEdit *e : {ui->lineEdit_mixPercent_one, ui->lineEdit_mixPercent_two, ui->lineEdit_TC_target,
                         ui->lineEdit_volumeRatio})
        e->clear();
    if (titration) {
        ui->lineEdit_concn_target->clear();
        ui->label_concn_one->setText(QStringLiteral("concn"));
        ui->label_concn_two->setText(QStringLiteral("concn"));
        const QString unit = ui->comboBox_concnUnits->currentText();
        for (QLabel *l : {ui->label_concnUnit_one, ui->label_concnUnit_two, ui->label_concnUnit_target})
            l->setText(unit);
    } else {
        for (QLabel *l : {ui->label_concn_one, ui->label_concn_two, ui->label_concnUnit_one, ui->label_concnUnit_two})
            l->clear();
    }
    for (QLineEdit *e : {ui->lineEdit_mixPercent_one, ui->lineEdit_mixPercent_two})
        e->setStyleSheet(titration ? greyField : whiteField);
    for (QLineEdit *e : {ui->lineEdit_concn_one, ui->lineEdit_concn_two})
        e->setStyleSheet(titration ? whiteField : greyField);

    for (QPushButton *button : {ui->pushButton_viewMixingModel, ui->pushButton_viewTitrationModel,
                                ui->pushButton_saveWater_mixing, ui->pushButton_saveWater_titration})
        button->setEnabled(false);

    (titration ? changed_titration : changed_mixing) = false;
    // The last accepted percents start at 100 and 0, which add up to 100, while the fields
    // themselves are empty.
    percent_one_last = 100.0;
    percent_two_last = 0.0;
    // -1 stands for no accepted entry yet, since 0 is already the heading. It is set after the
    // lists were refilled and reset, so index slots triggered by that cannot leave an older value
    // behind.
    idx_comboWaterOne = -1;
    idx_comboWaterTwo = -1;
    // The water is only forgotten, not freed: models still owns it, so a viewer left open on it
    // keeps valid data.
    water_model = nullptr;
    // A mixing set-up opens a new viewer at the next View Result; a titration set-up reuses it.
    if (!titration)
        viewer_model = nullptr;

    if (titration) {
        ui->comboBoxMix_concnUnits->setToolTip(tr("Concentration unit for elements"));
        ui->lineEdit_mixPercent_one->setToolTip(tr("Calculated volume percent used in titration"));
        ui->lineEdit_mixPercent_two->setToolTip(tr("Calculated volume percent used in titration"));
        ui->lineEdit_concn_one->setToolTip(tr("Concentration of selected element or pH"));
        ui->lineEdit_concn_two->setToolTip(tr("Concentration of selected element or pH"));
        ui->checkBox_H->setToolTip(tr("Titrate on water pH"));
        ui->comboBox_elements->setToolTip(tr("Titrate on element composition"));
        ui->lineEdit_concn_target->setToolTip(tr("Titration target concentration or pH"));
        ui->lineEdit_volumeRatio->setToolTip(tr("Calculated ratio (fraction) of\nsecond water to first water"));
    } else {
        ui->comboBoxMix_concnUnits->setToolTip(tr("Concentration unit for element,\nused in titration modeling"));
        ui->lineEdit_mixPercent_one->setToolTip(tr("Enter volume percent\nto be used in mixing"));
        ui->lineEdit_mixPercent_two->setToolTip(tr("Enter volume percent\nto be used in mixing"));
        ui->lineEdit_concn_one->setToolTip(
            tr("Concentration of selected element or pH\nthis option is active in titration modeling"));
        ui->lineEdit_concn_two->setToolTip(
            tr("Concentration of selected element or pH\nthis option is active in titration modeling"));
    }

    // The log shows the data check's report and nothing else written during the set-up.
    ui->textEdit_message->clear();
    for (const QString &line : std::as_const(consistency_report))
        log(line);
}

// ------------------------------------------------------------------ helpers

one_water *model_mixing::batch_water(int index) const
{
    // Callers pass a list index minus 1, so the heading arrives as -1 and yields null, as does a
    // position past the end.
    if (!batch || index < 0 || index >= batch->sdata->waters.size())
        return nullptr;
    return batch->sdata->waters.at(index);
}

void model_mixing::log(const QString &line)
{
    // As plain text: engine messages and water names may hold markup characters.
    QTextCursor cursor(ui->textEdit_message->document());
    // A cursor of its own is used, so the user's cursor and selection in the pane are not
    // replaced; it also writes although the pane is read-only.
    cursor.movePosition(QTextCursor::End);
    // The first line goes into the document's existing empty block; a new block there would put a
    // blank line on top.
    if (!ui->textEdit_message->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(line);
    // The pane follows its newest line.
    QScrollBar *bar = ui->textEdit_message->verticalScrollBar();
    bar->setValue(bar->maximum());
}
