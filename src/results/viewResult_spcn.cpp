// The result viewer's window: construction, the two loads, the option lists, the water
// list, the layout of both tabs and the stored geometry.

#include "viewResult_spcn.h"

#include "foundation/ui/dialog_gates.h"
#include "saturation_indices.h"
#include "foundation/sbatch.h"
#include "foundation/ui/screen_info.h"
#include "foundation/sim_data.h"
#include "ui_viewResult_spcn.h"
#include "foundation/water_struct.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QSettings>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyle>

#include <algorithm>

namespace {

const char *const settingsGroup = "viewspcn";

// The arrow of a sort direction; offscreen and bare desktops have no icon theme.
QIcon sort_icon(bool up)
{
    const QIcon themed = QIcon::fromTheme(up ? QStringLiteral("go-up") : QStringLiteral("go-down"));
    if (!themed.isNull())
        return themed;
    return QApplication::style()->standardIcon(up ? QStyle::SP_ArrowUp : QStyle::SP_ArrowDown);
}

// Refills a list silently with the entries and selects the first.
void refill(QComboBox *box, const QStringList &entries, int extraWidth)
{
    // Clearing and refilling would otherwise emit currentIndexChanged and run the list's slot in
    // the middle of a layout. Callers that need the slot's effect call it themselves.
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(entries);
    box->setCurrentIndex(0);
    box->view()->setMinimumWidth(box->minimumSizeHint().width() + extraWidth);
}

} // namespace

viewResult_spcn::viewResult_spcn(QWidget *parent) : QWidget(parent), ui(new Ui::viewResult_spcn)
{
    ui->setupUi(this);
    ui->pushButton_close->setAutoDefault(false);
    for (QTableWidget *t : {ui->tableWidget_properties, ui->tableWidget_options, ui->tableWidget_solutes,
                            ui->tableWidget_gases, ui->tableWidget_saturation})
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->lineEdit_configFile->setEnabled(false);
    ui->textEdit_info->setEnabled(false);

    ui->tabWidget_view->setTabText(0, tr("solute concentrations"));
    ui->tabWidget_view->setTabText(1, tr("reactions / saturation"));
    ui->tabWidget_view->setCurrentIndex(0);

    ui->lineEdit_configFile->setToolTip(tr("Currently selected configuration file"));
    ui->comboBox_waters->setToolTip(tr("Select from list of waters\nonly waters with results are shown"));
    ui->pushButton_close->setToolTip(tr("Close and resturn to\nwater composition window"));
    ui->tabWidget_view->setTabToolTip(0, tr("Review solute concentrations\nand water properties"));
    ui->tabWidget_view->setTabToolTip(1, tr("Review reactions/saturation"));
    ui->comboBox_sortSolutes->setToolTip(tr("Show solutes in chosen order"));
    ui->comboBox_soluteUnits->setToolTip(tr("Concentration unit of solutes"));
    ui->comboBox_gasUnits->setToolTip(tr("Concentration unit of gases"));
    ui->lineEdit_searchRxn->setToolTip(tr("Enter reaction name"));
    ui->comboBox_sortSaturation->setToolTip(tr("Choose column for sorting\n(reaction name: alphabetic;\n log(K): "
                                               "descending value;\n saturation: descending value)"));
}

viewResult_spcn::~viewResult_spcn()
{
    free_copies();
    delete ui;
}

// Deletes the objects the four view lists own and empties the lists, so no dangling pointer stays
// behind and a repeated call finds nothing to delete. The waters and their results are not
// touched.
void viewResult_spcn::free_copies()
{
    qDeleteAll(view_aq);
    view_aq.clear();
    qDeleteAll(view_gas);
    view_gas.clear();
    qDeleteAll(view_solidrxns);
    view_solidrxns.clear();
    qDeleteAll(view_aqrxns);
    view_aqrxns.clear();
}

// An index outside the list, -1 included, gives null instead of failing, so callers need only a
// null test.
one_water *viewResult_spcn::shown() const { return waters.value(idx_water, nullptr); }

one_water_result *viewResult_spcn::shown_result() const
{
    const one_water *w = shown();
    return w ? w->results : nullptr;
}

int viewResult_spcn::find_idxResult_solute(QString name, one_water_result *result)
{
    // The leading :: picks the free function; without it this method would call itself without
    // end.
    return ::find_idxResult_solute(name, result);
}

// ------------------------------------------------------------------ loads

void viewResult_spcn::update_ui_result(sbatch *b, int index)
{
    // Without a batch the earlier view stays as it is.
    if (!b)
        return;
    settings_read();
    batch = b;
    simdata = b->sdata;
    idx_water = index;
    // Copies the list of pointers, not the waters. It must be set, like simdata and idx_water,
    // before load_lists, which builds the water list from them; show_water comes last because
    // load_lists empties the tables.
    waters = simdata->waters;
    load_lists();
    show_water();

    // Default view: element groups, then solid reactions by saturation. The direct run of
    // the sort handler leaves its choice recorded while the list shows its title.
    on_comboBox_sortSolutes_currentIndexChanged(6);
    {
        // Set silently and followed by a direct call, so the handler runs exactly once. The
        // numbers are positions in the lists filled by setup_tables: 2 is "solid reactions" here
        // and 4 is "saturation index" below. Reordering those entries means changing these numbers
        // too.
        const QSignalBlocker block(ui->comboBox_rxnTypes);
        ui->comboBox_rxnTypes->setCurrentIndex(2);
    }
    on_comboBox_rxnTypes_currentIndexChanged(2);
    {
        const QSignalBlocker block(ui->comboBox_sortSaturation);
        ui->comboBox_sortSaturation->setCurrentIndex(4);
    }
    on_comboBox_sortSaturation_currentIndexChanged(4);
}

void viewResult_spcn::update_ui_resultMixedWater(sbatch *b, one_water *water)
{
    if (!b)
        return;
    settings_read();
    batch = b;
    simdata = b->sdata;
    waters = simdata->waters;
    // The mixed water joins only the viewer's list; the batch's list stays as it is. The viewer
    // keeps the bare pointer and does not free it, so the water must outlive its display.
    waters.append(water);
    // The size of the batch's own list is the position of the appended water. With 3 batch waters
    // it is index 3, shown as entry 4 of the water list because entry 0 is the title.
    idx_water = int(simdata->waters.size());
    load_lists();
    show_water();
}

void viewResult_spcn::load_lists()
{
    // Must come first: it refills the lists and empties the tables that the steps after it reset.
    setup_tables();
    {
        const QSignalBlocker block(ui->lineEdit_searchRxn);
        ui->lineEdit_searchRxn->clear();
    }
    for (QComboBox *box : {ui->comboBox_soluteUnits, ui->comboBox_sortSolutes}) {
        const QSignalBlocker block(box);
        box->setCurrentIndex(0);
    }
    // The lists were put back silently, so their handlers recorded nothing; the remembered choices
    // have to be reset by hand to match.
    idx_sortSolutes = 0;
    idx_soluteUnit = 0;
    offer_gamma();
}

void viewResult_spcn::show_water()
{
    one_water *water = shown();
    if (water && water->results) {
        // The copies are renewed before the tables are filled from the water.
        result_duplicate(water->results);
        populate_waterData(water);
    } else {
        // Drops the copies of the water shown before, so that its values are not taken for those
        // of a water without a result.
        free_copies();
        dialog_gates::current().warn(this, tr("Result Viewer"), tr("No results are available for this water"));
    }
    ui->tabWidget_view->setCurrentIndex(0);
    // Reaction lists are filled only with database access on, so the second tab is closed to the
    // user otherwise, and also when there is no control set.
    ui->tabWidget_view->setTabEnabled(1, simdata && simdata->ctrlset && simdata->ctrlset->dbaccess);
}

// ------------------------------------------------------------------ settings

void viewResult_spcn::settings_read()
{
    QSettings settings;
    settings.beginGroup(settingsGroup);
    const QByteArray geometry = settings.value("geometry").toByteArray();
    settings.endGroup();
    // Nothing has been stored yet, so the viewer keeps the size it has.
    if (geometry.isEmpty())
        return;
    if (isWindow()) {
        restoreGeometry(geometry);
        screen_info().scrPosition_center(this);
        screen_info::fit_on_screen(this);
    } else {
        // Inside the page's scroll area the area places the viewer; only its size is kept.
        const QPoint at = pos();
        restoreGeometry(geometry);
        move(at);
    }
}

void viewResult_spcn::settings_write()
{
    QSettings settings;
    settings.beginGroup(settingsGroup);
    settings.setValue("geometry", saveGeometry());
    settings.endGroup();
    // Writes the settings out at once instead of leaving that to Qt's event loop.
    settings.sync();
}

// ------------------------------------------------------------------ layout and lists

void viewResult_spcn::setup_tables()
{
    set_configFile_fields(simdata ? simdata->file : QString());

    // First tab: properties and options on the left, solutes and gases on the right.
    const int W = ui->tabWidget_view->width();
    const int h = ui->comboBox_soluteUnits->height();
    // The left tables take 45 % of the tab's width. For W = 1000 that is P = 450 and S = 510; the
    // right tables then start at x = 470 and end at 980.
    const int P = int(0.45 * W);
    QTableWidget *props = ui->tableWidget_properties;
    props->setGeometry(10, h + 40, P, props->height());
    QTableWidget *opts = ui->tableWidget_options;
    // Placed from the new position of the properties table, so the tables have to be set from top
    // to bottom.
    opts->setGeometry(10, props->y() + props->height() + ui->label_options->height() + 20, P, opts->height());
    // The maximum keeps the solutes table at least as wide as it already is, even when the tab is
    // narrower than the layout needs.
    const int S = std::max(W - P - 40, ui->tableWidget_solutes->width());
    QTableWidget *sol = ui->tableWidget_solutes;
    sol->setGeometry(props->x() + props->width() + 10, props->y(), S, sol->height());
    QTableWidget *gas = ui->tableWidget_gases;
    gas->setGeometry(sol->x(), sol->y() + sol->height() + ui->label_gases->height() + 20, S, gas->height());
    // Reads the table's current position, so it may be called only once the table has its
    // geometry.
    const auto label_above = [](QWidget *label, const QWidget *table) {
        label->move(table->x() + 10, table->y() - label->height() - 2);
    };
    label_above(ui->label_properties, props);
    label_above(ui->label_options, opts);
    label_above(ui->label_solutes, sol);
    label_above(ui->label_gases, gas);
    QComboBox *units = ui->comboBox_soluteUnits;
    units->move(sol->x() + sol->width() - 11 - units->width(), sol->y() - units->height() - 2);
    QComboBox *sorts = ui->comboBox_sortSolutes;
    sorts->move(units->x() - 10 - sorts->width(), units->y());
    QComboBox *gunits = ui->comboBox_gasUnits;
    gunits->move(gas->x() + gas->width() - 11 - gunits->width(), gas->y() - gunits->height() - 2);

    // Second tab: the reaction table, and the search, sort and details column right of it.
    QTableWidget *sat = ui->tableWidget_saturation;
    const int T = int(0.6 * W);
    // The limits go in before setGeometry, which clamps the width to them.
    sat->setMinimumWidth(T);
    sat->setMaximumWidth(T + 1);
    sat->setGeometry(10, sat->y(), T, sat->height());
    label_above(ui->label_saturation, sat);
    ui->comboBox_rxnTypes->move(sat->x() + sat->width() - ui->comboBox_rxnTypes->width(),
                                sat->y() - ui->comboBox_rxnTypes->height() - 2);
    // Everything right of the table hangs on this x. For W = 1000 the table is 600 wide, x2 is 620
    // and the details field gets 1000 - 620 - 35 = 345, never less than 50.
    const int x2 = sat->x() + sat->width() + 10;
    ui->lineEdit_searchRxn->setMinimumWidth(150);
    ui->lineEdit_searchRxn->setMaximumWidth(151);
    ui->comboBox_sortSaturation->setMinimumWidth(150);
    ui->comboBox_sortSaturation->setMaximumWidth(151);
    int y = sat->y();
    // Places a widget at y and moves y below it with a gap of 12, so the order of the calls is the
    // order on screen.
    const auto stack = [&](QWidget *w, int width) {
        w->setGeometry(x2, y, width, w->height());
        y += w->height() + 12;
    };
    stack(ui->label_searchRxn, ui->label_searchRxn->width());
    stack(ui->lineEdit_searchRxn, 150);
    stack(ui->comboBox_sortSaturation, 150);
    stack(ui->label_rxnProperty, ui->label_rxnProperty->width());
    ui->textEdit_info->setGeometry(x2, y, std::max(50, W - x2 - 35), ui->textEdit_info->height());

    // Column widths; every table starts empty.
    const auto columns = [](QTableWidget *t, const QList<double> &shares) {
        // Widths are shares of the table's present width, so this must follow the layout above.
        // The shares add up to less than 1 and the last column stretches over the rest: a
        // properties table of 450 gets 247 for its first column.
        t->clear();
        t->setRowCount(0);
        t->setColumnCount(int(shares.size()));
        for (int c = 0; c < shares.size(); ++c)
            t->setColumnWidth(c, int(shares.at(c) * t->width()));
        t->horizontalHeader()->setStretchLastSection(true);
        t->verticalHeader()->setVisible(true);
    };
    columns(props, {0.55, 0.35});
    columns(opts, {0.10, 0.45, 0.35});
    columns(sol, {0.50, 0.35});
    columns(gas, {0.50, 0.35});
    gas->horizontalHeader()->setVisible(false);
    columns(sat, {0.41, 0.27, 0.22});

    // The water list: title, then every listed water; those without a result are disabled.
    QComboBox *list = ui->comboBox_waters;
    {
        const QSignalBlocker block(list);
        list->clear();
        list->addItem(tr("select"));
        qsizetype longest = 0;
        for (const one_water *w : std::as_const(waters)) {
            // A null water still gets an empty entry; skipping it would break the rule that entry
            // i + 1 stands for waters[i].
            list->addItem(w ? w->name : QString());
            if (!w || !w->results)
                if (auto *model = qobject_cast<QStandardItemModel *>(list->model()))
                    model->item(list->count() - 1)->setEnabled(false);
            if (w)
                longest = std::max(longest, w->name.size());
        }
        // The offset is the title entry, so an idx_water of -1 shows "select".
        list->setCurrentIndex(idx_water + 1);
        // Allows 9 pixels a character: a longest name of 20 characters gives a popup at least 180
        // wide.
        list->view()->setMinimumWidth(int(9 * longest));
    }
    // Recorded here because the list was set with its signals blocked; the water slot returns to
    // this entry when the title is picked.
    idx_comboWater = idx_water + 1;

    refill(ui->comboBox_sortSolutes,
           {tr("sort order"), tr("default"), tr("alphabetical, case insensitive"),
            QString(6, ' ') + '"' + QString(10, ' ') + tr("case sensitive"), tr("concentration, high to low"),
            QString(6, ' ') + '"' + QString(11, ' ') + tr("low to high"), tr("elemental groups (excluding H, O)")},
           10);
    // Icons go by position and must follow their entries: 4 is high to low, 5 low to high.
    ui->comboBox_sortSolutes->setItemIcon(4, sort_icon(false));
    ui->comboBox_sortSolutes->setItemIcon(5, sort_icon(true));
    // Unlike the sort lists, the unit lists have no title: entry 0 is itself a unit.
    refill(ui->comboBox_soluteUnits,
           {glb.unitConcn_toString(units_concn::molal), glb.unitConcn_toString(units_concn::Molar), tr("activity"),
            tr("gamma")},
           10);
    refill(ui->comboBox_gasUnits, {glb.unitConcnGas_toString(units_concn_gas::fugacity), tr("gamma")}, 10);
    refill(ui->comboBox_rxnTypes, {tr("aqueous reactions"), tr("gas reactions"), tr("solid reactions")}, 20);
    refill(ui->comboBox_sortSaturation,
           {tr("sort column"), tr("default order"), tr("reaction name"), tr("log(K)"), tr("saturation index")}, 20);
    ui->comboBox_sortSaturation->setItemIcon(3, sort_icon(false));
    ui->comboBox_sortSaturation->setItemIcon(4, sort_icon(false));
}

void viewResult_spcn::project_file_changed(const sbatch *b)
{
    // Reacts only to the batch on view, so a change to another batch's file leaves the fields
    // alone.
    if (b && b == batch && simdata)
        set_configFile_fields(simdata->file);
}

void viewResult_spcn::set_configFile_fields(QString path)
{
    const QFileInfo info(path);
    ui->lineEdit_configFile->setText(info.fileName());
    // Entry 0 is a title and the directory follows it: "/data/run.x" shows "run.x" in the field
    // and "/data" in this list.
    refill(ui->comboBox_path, {tr("Path"), path.isEmpty() ? QString() : info.path()}, 10);
}

// ------------------------------------------------------------------ slots

void viewResult_spcn::on_comboBox_waters_currentIndexChanged(int index)
{
    // The title, or the -1 of an emptied list, is no water. The former entry is put back silently,
    // as an unblocked change would enter this slot again.
    if (index < 1) {
        const QSignalBlocker block(ui->comboBox_waters);
        ui->comboBox_waters->setCurrentIndex(idx_comboWater);
        return;
    }
    // The title makes the list one longer than waters, so an index equal to the size is still
    // valid: with 3 waters, entry 3 is waters[2].
    if (index > waters.size())
        return;
    idx_water = index - 1;
    if (one_water *water = shown(); water && water->results) {
        result_duplicate(water->results);
        populate_waterData(water);
        // The unit lists keep their choice: the new water is shown in those units.
        const int unit = ui->comboBox_soluteUnits->currentIndex();
        // The tables have just been refilled, so a choice other than entry 0 has to be applied
        // again by a direct call; the list itself has not changed and emits nothing.
        if (unit > 0)
            on_comboBox_soluteUnits_currentIndexChanged(unit);
        const int gasUnit = ui->comboBox_gasUnits->currentIndex();
        if (gasUnit > 0)
            on_comboBox_gasUnits_currentIndexChanged(gasUnit);
    }
    idx_comboWater = index;
    ui->lineEdit_searchRxn->clear();
}

void viewResult_spcn::on_comboBox_rxnTypes_currentIndexChanged(int index)
{
    // Without a result the reaction table is left as it stands. The index passed on is the list
    // position: 0 aqueous, 1 gas, 2 solid.
    const one_water_result *r = shown_result();
    if (!r)
        return;
    populate_tableRxns(r, index);
}

void viewResult_spcn::on_pushButton_close_clicked()
{
    settings_write();
    // window() is the top-level window, so a viewer embedded in a page closes the window around
    // it. The geometry is stored before that.
    window()->close();
}

void viewResult_spcn::on_comboBox_path_activated(int) {}
