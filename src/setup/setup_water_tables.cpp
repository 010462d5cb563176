// The Water Composition tab: its layout, and the filling of the hydrogen and element
// tables, the Solids, Gases and Redox Pairs tables and the solution-property fields from
// the current water.

#include "setup.h"

#include "ScientificDoubleDelegate.h"
#include "foundation/sbatch.h"
#include "ui_setup.h"
#include "results/viewResult_spcn.h"

#include <QComboBox>
#include <QDebug>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>

namespace {

// Height in pixels of one table row, also used as the header limit and as the smallest height of
// the resized tables.
const int cell = 28;

// Text with six significant digits for display: 0.000012345678 becomes 1.23457e-05. Reading the
// text back would lose the remaining digits.
QString num(double v) { return QString::number(v, 'g', 6); }

// A fresh item with its text centred.
QTableWidgetItem *centred(const QString &text = QString())
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

// The value is stored as a double under the edit role, not as text, so a delegate receives the
// number itself and can format it.
QTableWidgetItem *centred(double value)
{
    QTableWidgetItem *item = centred();
    item->setData(Qt::EditRole, value);
    return item;
}

// Two sets of flags for cells: both can be selected, but only the second lets the user type. Cells
// that lie under a combo mostly get the enabled flag alone.
constexpr Qt::ItemFlags shown = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
constexpr Qt::ItemFlags editable = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;

// The common frame of the side tables: four columns, headers and scroll bar.
void side_table(QTableWidget *t, int T)
{
    t->setColumnCount(4);
    t->setRowCount(0);
    // Shares of the table width. With T = 460 the first three columns get 92, 82 and 119 pixels;
    // the fourth is stretched over what is left, so its own share is just a starting value.
    const double widths[] = {0.2, 0.18, 0.26, 0.22};
    for (int c = 0; c < 4; ++c)
        t->setColumnWidth(c, int(widths[c] * T));
    t->horizontalHeader()->setStretchLastSection(true);
    t->horizontalHeader()->setVisible(true);
    t->verticalHeader()->setVisible(true);
    t->verticalHeader()->setMaximumWidth(20);
    t->horizontalHeader()->setMaximumHeight(cell);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

// The column count must be set beforehand, since labels for columns that do not exist are dropped.
// There may be fewer tips than columns; the remaining headers then get none.
void headers(QTableWidget *t, const QStringList &labels, const QStringList &tips)
{
    t->setHorizontalHeaderLabels(labels);
    for (int c = 0; c < tips.size() && c < t->columnCount(); ++c)
        if (QTableWidgetItem *h = t->horizontalHeaderItem(c))
            h->setToolTip(tips.at(c));
}

} // namespace

// Places the widgets of the page in a chain, each from the geometry of those set before it, so the
// order of the steps matters. The tables are left without rows; the populate methods fill them
// later.
void setup::setup_tables_waters()
{
    // Column 0 holds the element or solute, a the concentration, b the option combo, and the
    // hidden one the plain name of the row's species. The numbers are needed below and by the
    // populate methods, so they are set first.
    col_water_a = 1;
    col_water_b = 2;
    col_water_hidden = 3;
    win_result = nullptr;

    const int W = ui->tabWidget_Setup->width();
    // The tables take 46 % of the tab's width: 460 pixels of 1000. The width of the right-hand
    // column is worked out from the same two numbers further down.
    const int T = int(0.46 * W);
    QTableWidget *h = ui->tableWidgetWaters_element_H;
    QTableWidget *e = ui->tableWidgetWaters_elements;

    // The concentration columns edit and show numbers through the page's delegates.
    if (!delegate_H)
        delegate_H = new ScientificDoubleDelegate(this);
    // Created on the first call and reused afterwards. A view does not own its delegate, so the
    // page is made the parent and deletes it.
    if (!delegate_elements)
        delegate_elements = new ScientificDoubleDelegate(this);

    h->move(10, h->y());
    h->setFixedSize(T, cell);
    for (QTableWidget *t : {h, e}) {
        t->setColumnCount(4);
        t->setRowCount(0);
        t->setColumnWidth(0, int(0.3 * T));
        t->setColumnWidth(1, int(0.26 * T));
        t->setColumnWidth(2, int(0.3 * T));
        // With the last column hidden, the stretch set below goes to the last visible one, the
        // option column.
        t->setColumnHidden(col_water_hidden, true);
        t->horizontalHeader()->setStretchLastSection(true);
        t->verticalHeader()->setMaximumWidth(20);
        t->horizontalHeader()->setMaximumHeight(cell);
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    // The hydrogen table is one or two rows high without a header; the element table below carries
    // the column titles for both.
    h->horizontalHeader()->setVisible(false);
    h->verticalHeader()->setVisible(true);
    h->setItemDelegateForColumn(col_water_a, delegate_H);
    e->horizontalHeader()->setVisible(true);
    e->verticalHeader()->setVisible(true);
    e->setItemDelegateForColumn(col_water_a, delegate_elements);

    // The edges are the last pixels inside the table, hence the minus one: at x = 10 and 460 wide,
    // the right edge is 469.
    const int rH = h->x() + h->width() - 1;
    const int bH = h->y() + h->height() - 1;
    const int yH = h->y();
    e->move(10, bH + 10);
    e->setFixedWidth(T);
    // Starts 10 below the hydrogen table and ends 10 above the lower tabs. With its bottom edge at
    // 100 and the tabs at 400, the table begins at 110 and is 280 high. The lower bound keeps one
    // row visible in a small window.
    e->setFixedHeight(std::max(cell, ui->tabWidget_rxnsSpecial->y() - bH - 20));

    ui->tabWidget_rxnsSpecial->setFixedWidth(T);
    // Read before the loop fixes the sizes, so that all three side tables share the height the gas
    // table had.
    const int sideHeight = ui->tableWidgetWaters_compGases->height();
    for (QTableWidget *t : {ui->tableWidgetWaters_compSolids, ui->tableWidgetWaters_compGases,
                            ui->tableWidgetWaters_compRedox}) {
        t->setFixedSize(T, sideHeight);
        side_table(t, T);
    }

    QComboBox *units = ui->comboBox_elementUnits;
    // The unit list is aligned to the right edge of the tables, 10 pixels in, and sits just above
    // the hydrogen table.
    units->move(rH - units->width() - 10, yH - units->height() - 5);
    ui->label_CompCondition->move(10 + 10, yH - ui->label_CompCondition->height() + 5);

    // The column right of the tables: Run, the status field and View Result.
    const int x = rH + 20;
    // The width left beside the tables, at least 82 pixels. A tab 1000 wide gives 1000 - 400 - 460
    // - 40 = 100; one 800 wide would give 72 and so gets 82.
    const int S = std::max(82, W - int(0.4 * W) - T - 40);
    QWidget *run = ui->pushButton_run;
    run->setGeometry(x, run->y(), S, 50);
    ui->lineEdit_spcnStat->setGeometry(x, run->y() + run->height() - 1 + 4, S, 26);
    ui->lineEdit_spcnStat->setEnabled(false);
    QWidget *stat = ui->lineEdit_spcnStat;
    // Placed from the status field, which was placed from the Run button; moving the button's own
    // y shifts the whole column.
    ui->pushButton_viewResult->setGeometry(x, stat->y() + stat->height() - 1 + 31, S, cell);
    QWidget *view = ui->pushButton_viewResult;
    ui->checkBox_newResultWindow->move(rH + 30, view->y() + view->height() - 1 + 21);
    ui->label_newResultWindow->move(rH + 40 + ui->checkBox_newResultWindow->width(),
                                    ui->checkBox_newResultWindow->y() - 5);
    // The reason of a refused or failed run, under the column, as wide as the room to the
    // solution-property groups.
    QWidget *label = ui->label_newResultWindow;
    const int reasonTop = label->y() + label->height() + 10;
    // Reaches down to the bottom of the lower tabs, but is at least one row high. The width stops
    // 6 pixels short of the solution group unless the column itself is wider.
    ui->label_spcnReason->setGeometry(x, reasonTop, std::max(S, ui->groupBox_solution->x() - x - 6),
                                      std::max(cell, ui->tabWidget_rxnsSpecial->y() + ui->tabWidget_rxnsSpecial->height() - reasonTop));
    show_run_reason(QString());

    offer_field(ui->lineEdit_solutionEh, false); // until a water is shown
    ui->lineEdit_solutionEh->clear();
}

// Rebuilds the hydrogen row, and the O2(aq) row if it applies, from the water each time. It also
// moves the element table, so it has to run before populate_sW_Waters_compElements.
void setup::populate_sW_Waters_compElement_H(one_water *water)
{
    if (!water)
        return;
    QTableWidget *h = ui->tableWidgetWaters_element_H;
    QTableWidget *e = ui->tableWidgetWaters_elements;
    // Holds back the table's own change signals while cells are filled, so they are not taken for
    // user edits. The combos are separate objects and are not covered.
    const QSignalBlocker block(h);
    const sim_data *sd = batch->sdata;
    // The second row needs both the redox setting of the water and an O2(aq) record; the code
    // below reads that record's data only under this condition.
    const bool o2 = water->redox && water->redoxO2g;

    // Two rows with O2(aq); the element table keeps its bottom in place.
    const int bottom = e->y() + e->height() - 1;
    h->setFixedHeight(o2 ? 2 * cell : cell);
    const int bH = h->y() + h->height() - 1;
    e->move(e->x(), bH + 10);
    e->setFixedHeight(std::max(cell, bottom - bH - 10));

    h->clearContents();
    h->setRowCount(0);
    h->insertRow(0);
    h->setRowHeight(0, cell);

    QComboBox *type = comboBox_Water_typeH();
    // Set before the signal is connected, so showing the stored type does not call the handler.
    // Entry 1 is pH; any other type shows entry 0.
    type->setCurrentIndex(water->typeH == units_H::pH ? 1 : 0);
    connect(type, &QComboBox::currentIndexChanged, this, &setup::waterElement_soluteChanged_H);
    QTableWidgetItem *c0 = centred();
    c0->setFlags(shown);
    h->setItem(0, 0, c0);
    h->setCellWidget(0, 0, type);
    QTableWidgetItem *c1 = centred(select_concn_typeH(water, water->typeH));
    c1->setFlags(editable);
    h->setItem(0, col_water_a, c1);
    QComboBox *option = comboBox_Water_elementOptions_H(sd->nameH);
    connect(option, &QComboBox::currentIndexChanged, this, &setup::waterElement_optionChanged);
    QTableWidgetItem *c2 = centred();
    // Enabled but not editable: the combo lies over this cell, and no text editor should open
    // beneath it.
    c2->setFlags(Qt::ItemIsEnabled);
    h->setItem(0, col_water_b, c2);
    h->setCellWidget(0, col_water_b, option);
    // The hidden cell names the species of the row, as column 0 shows just a combo.
    h->setItem(0, col_water_hidden, centred(sd->nameHplus));

    if (o2) {
        h->insertRow(1);
        h->setRowHeight(1, cell);
        QTableWidgetItem *n = centred(sd->nameO2aq);
        n->setFlags(shown);
        h->setItem(1, 0, n);
        // The value is asked for as fugacity, whatever unit the element list has chosen.
        QTableWidgetItem *v = centred(select_concn_typeO2aq(water, units_concn_gas::fugacity));
        v->setFlags(editable);
        h->setItem(1, col_water_a, v);
        QComboBox *o2option = comboBox_Water_elementOptions_O2aq(sd->nameO2aq);
        // A slot of its own, because this record is reached through redoxO2g and not by a search
        // of the composition.
        connect(o2option, &QComboBox::currentIndexChanged, this, &setup::waterElement_optionChanged_O2aq);
        QTableWidgetItem *o = centred();
        o->setFlags(Qt::ItemIsEnabled);
        h->setItem(1, col_water_b, o);
        h->setCellWidget(1, col_water_b, o2option);
        h->setItem(1, col_water_hidden, centred(sd->nameO2aq));
    }
}

// Shows one row for each element of the composition except hydrogen. Its position is taken from
// the hydrogen table, which must already have its final height.
void setup::populate_sW_Waters_compElements(one_water *water)
{
    if (!water)
        return;
    QTableWidget *t = ui->tableWidgetWaters_elements;
    QTableWidget *h = ui->tableWidgetWaters_element_H;
    const QSignalBlocker block(t);
    const sim_data *sd = batch->sdata;

    // Comes before the loop, so that the rows follow the order the list has afterwards.
    sort_elements_water(water);

    const int bH = h->y() + h->height() - 1;
    t->move(h->x(), bH + 10);
    // Measured afresh from the lower tabs, so the height does not depend on earlier fills.
    // Starting 10 below the hydrogen table, it leaves 20 pixels above the tabs.
    t->setFixedHeight(std::max(cell, ui->tabWidget_rxnsSpecial->y() - bH - 30));
    t->clearContents();
    t->setRowCount(0);
    headers(t, {QStringLiteral("element"), QStringLiteral("concn"), QStringLiteral("option"), QStringLiteral(" ")},
            {tr("Select element or solute for use\nas a composition condition"),
             tr("Enter element or solute concentrationIf selecting a solute do not useppm as the concentration unit"),
             tr("Select from availabe options")});

    // Counted separately from the list position, because hydrogen is skipped: after it, a row
    // number is no longer an index into the composition.
    int row = 0;
    for (one_elementComp *comp : std::as_const(water->composition)) {
        if (comp->element == sd->nameH)
            continue;
        t->insertRow(row);
        t->setRowHeight(row, cell);

        QComboBox *solutes = comboBox_Water_solutesList(comp);
        // The blocker on the table does not silence this combo. If the stored solute is not the
        // entry already selected, the slot runs in the middle of the fill, when the row has its
        // first cell but no items yet in the other three.
        connect(solutes, &QComboBox::currentIndexChanged, this, &setup::waterElement_soluteChanged);
        QTableWidgetItem *c0 = centred();
        c0->setFlags(Qt::ItemIsEnabled);
        t->setItem(row, 0, c0);
        t->setCellWidget(row, 0, solutes);
        // Set after the connection, so a chosen solute reaches its handler here.
        solutes->setCurrentIndex(find_elementsSoluteIdx(comp, comp->solute));

        QTableWidgetItem *c1 = centred(comp->molal);
        // The concentration of oxygen can be seen but not typed in; for the other elements it is
        // editable.
        c1->setFlags(comp->element == sd->nameO ? Qt::ItemIsEnabled : editable);
        t->setItem(row, col_water_a, c1);

        QComboBox *option = comboBox_Water_elementOptions(comp->element);
        connect(option, &QComboBox::currentIndexChanged, this, &setup::waterElement_optionChanged);
        QTableWidgetItem *c2 = centred();
        c2->setFlags(Qt::ItemIsEnabled);
        t->setItem(row, col_water_b, c2);
        t->setCellWidget(row, col_water_b, option);
        // Keeps the element's name even when the combo in column 0 shows one of its solutes.
        t->setItem(row, col_water_hidden, centred(comp->element));
        ++row;
    }
}

// Lists the conditions that are swapped with a solid: O2(aq) first, if it has such a swap, then
// the composition in its order. Hydrogen is not skipped here, so its swap appears too.
void setup::populate_sW_Waters_compSolids(one_water *water)
{
    if (!water)
        return;
    QTableWidget *t = ui->tableWidgetWaters_compSolids;
    // Covers the rows added by populate_one_compSolid as well, which has no blocker of its own.
    const QSignalBlocker block(t);
    t->clearContents();
    t->setRowCount(0);
    t->setStyleSheet(QStringLiteral("text-align: center;"));
    headers(t, {QStringLiteral("Element"), QStringLiteral("Solid"), QStringLiteral("Saturation"), QStringLiteral("Option")},
            {tr("Mineral swap included in the system"),
             tr("Element and composition conditioncorresponding to mineral swap"), tr("Select from availabe options")});
    // Advances only when a row is really added, so the rows have no gaps. The water argument of
    // the helper is unused, hence the null.
    int row = 0;
    if (water->redoxO2g && water->redoxO2g->compoption == comp_solid)
        populate_one_compSolid(nullptr, water->redoxO2g, row++);
    for (one_elementComp *comp : std::as_const(water->composition))
        if (comp->compoption == comp_solid)
            populate_one_compSolid(nullptr, comp, row++);
}

// Inserts one row and fills it from comp. Row must not lie beyond the current row count, or the
// table ignores the insertion.
void setup::populate_one_compSolid(one_water *, one_elementComp *comp, int row)
{
    QTableWidget *t = ui->tableWidgetWaters_compSolids;
    t->insertRow(row);
    t->setRowHeight(row, cell);
    QTableWidgetItem *element = centred(comp->element);
    element->setFlags(shown);
    t->setItem(row, 0, element);
    QTableWidgetItem *solid = centred(comp->solidname);
    solid->setFlags(shown);
    t->setItem(row, 1, solid);
    // With statsat set, the saturation factor is shown and can be edited. Otherwise the cell is
    // empty and disabled, as the factor takes no part in the display.
    if (comp->statsat) {
        QTableWidgetItem *sat = centred(num(comp->satfactor));
        sat->setFlags(editable);
        t->setItem(row, 2, sat);
        t->setItem(row, 3, centred(QStringLiteral("Saturation")));
    } else {
        QTableWidgetItem *sat = centred();
        sat->setFlags(Qt::NoItemFlags);
        t->setItem(row, 2, sat);
        t->setItem(row, 3, centred(QStringLiteral("Solid (Mineral)")));
    }
}

// Works in two passes: first a blank row for each gas of the system, then the water's conditions
// written over the rows with the same gas name. Gases without a condition therefore remain listed
// with empty cells.
void setup::populate_sW_Waters_compGases(one_water *water)
{
    if (!water)
        return;
    QTableWidget *t = ui->tableWidgetWaters_compGases;
    const sim_data *sd = batch->sdata;
    t->clearContents();
    t->setRowCount(0);
    t->setStyleSheet(QStringLiteral("text-align: center;"));
    headers(t, {QStringLiteral("Gas"), QStringLiteral("Element"), QStringLiteral("Concn"), QStringLiteral("Option")},
            {tr("Gases included in the system"), tr("Element and composition conditioncorresponding to the gas"),
             tr("Select from availabe options")});

    int row = 0;
    for (one_gas *gas : std::as_const(sd->gases)) {
        t->insertRow(row);
        t->setRowHeight(row, cell);
        QTableWidgetItem *name = centred(gas->name);
        name->setFlags(shown);
        t->setItem(row, 0, name);
        QTableWidgetItem *element = centred();
        element->setFlags(shown);
        t->setItem(row, 1, element);
        QTableWidgetItem *concn = centred();
        concn->setFlags(Qt::ItemIsEnabled);
        t->setItem(row, 2, concn);
        QComboBox *option = comboBox_gasComp_options(gas);
        // The combo is for display here; the gas condition dialog is where the option is chosen.
        option->setEnabled(false);
        t->setItem(row, 3, centred());
        t->setCellWidget(row, 3, option);
        ++row;
    }

    for (const one_gas *gas : std::as_const(sd->gases)) {
        const one_gasComp *gc = nullptr;
        // The first condition with the gas's name wins; later ones of the same name are not shown.
        for (const one_gasComp *g : std::as_const(water->compositiongas))
            if (g->name == gas->name) {
                gc = g;
                break;
            }
        if (!gc)
            continue;
        for (int r = 0; r < t->rowCount(); ++r) {
            if (!t->item(r, 0) || t->item(r, 0)->text() != gas->name)
                continue;
            // May be null if the cell has no combo, so the index is set behind a check.
            auto *option = qobject_cast<QComboBox *>(t->cellWidget(r, 3));
            t->item(r, 1)->setText(gc->ecomp);
            // A floating condition stays in the water's list but fixes nothing, so element and
            // value are blanked, and the combo returns to entry 0.
            if (gc->asfloat) {
                t->item(r, 1)->setText(QString());
                t->item(r, 2)->setText(QString());
                if (option)
                    option->setCurrentIndex(0);
            } else {
                t->item(r, 2)->setText(num(gc->concnfc));
                // The stored type is used directly as the entry number, so the order of the
                // combo's entries must follow the values of typeog.
                if (option)
                    option->setCurrentIndex(gc->typeog);
            }
        }
    }
}

// Built like the solids table: an O2(aq) pair comes first, then the elements whose option is a
// redox swap. Rows are numbered as they are added.
void setup::populate_sW_Waters_compRedox(one_water *water)
{
    if (!water)
        return;
    QTableWidget *t = ui->tableWidgetWaters_compRedox;
    t->clearContents();
    t->setRowCount(0);
    t->setStyleSheet(QStringLiteral("text-align: center;"));
    headers(t, {QStringLiteral("Element"), QStringLiteral("Redox pair"), QStringLiteral("Solutes ratio"), QStringLiteral("Option")},
            {tr("Redox reaction pairs included in the system"),
             tr("Element and composition conditioncorresponding to the redox reaction pair"),
             tr("Select from availabe options")});
    int row = 0;
    if (water->redoxO2g && water->redoxO2g->compoption == comp_redox)
        populate_one_compRedox(nullptr, water->redoxO2g, row++);
    for (one_elementComp *comp : std::as_const(water->composition))
        if (comp->compoption == comp_redox)
            populate_one_compRedox(nullptr, comp, row++);
}

// Blocks the table's signals itself, so filling the row does not look like an edit even when the
// caller has no blocker.
void setup::populate_one_compRedox(one_water *, one_elementComp *comp, int row)
{
    QTableWidget *t = ui->tableWidgetWaters_compRedox;
    const QSignalBlocker block(t);
    t->insertRow(row);
    t->setRowHeight(row, cell);
    QTableWidgetItem *element = centred(comp->element);
    element->setFlags(shown);
    t->setItem(row, 0, element);
    QTableWidgetItem *pair = centred(comp->redoxname);
    pair->setFlags(shown);
    t->setItem(row, 1, pair);
    // Starts empty and not editable, and stays so for both Nernst types; only a solutes ratio puts
    // a number here and opens the cell for typing.
    QTableWidgetItem *ratio = centred();
    ratio->setFlags(Qt::ItemIsEnabled);
    QString option;
    switch (comp->typeeqn) {
    case eqn_solutes_ratio:
        ratio->setText(num(comp->solratio));
        ratio->setFlags(editable);
        option = QStringLiteral("Solutes ratio");
        break;
    case eqn_nernst:
        option = QStringLiteral("Nernst Eqn");
        break;
    case eqn_nernst_h2o:
        option = QStringLiteral("Nernst Eqn H2O");
        break;
    default:
        option = QStringLiteral("UNKNOWN");
        break;
    }
    t->setItem(row, 2, ratio);
    t->setItem(row, 3, centred(option));
}

// Copies the water's properties into the fields on the page. It can also write to the water:
// without carbon in the batch, alkalinity is switched off there. An edit not yet stored in the
// water is overwritten.
void setup::populate_sW_Waters_solnProperties(one_water *water)
{
    if (!water || !batch)
        return;
    const sim_data *sd = batch->sdata;
    ui->lineEdit_waterMassDensity->setText(num(water->densitymass));
    ui->lineEdit_temperature->setText(num(water->TC));

    // The method values serve directly as entry numbers, so both lists must keep the order of
    // their enums.
    ui->comboBox_acSolutes->setCurrentIndex(water->activitymethod);
    ui->comboBox_acWater->setCurrentIndex(water->activitywater);
    if (water->activitymethod > ac_dh_bdot || water->activitywater > acw_dh_bdot)
        qDebug() << "SW: ## activity correction methods is not set";

    ui->checkBox_chargeBalance->setChecked(water->chargebalance);
    // The list of balancing species is filled only while charge balance is on, and emptied
    // otherwise so that no old choice is left on view.
    offer_chargeBalance_list(water->chargebalance);
    if (water->chargebalance)
        comboBox_chargeBalance_basesList();
    else
        ui->comboBox_chargeBalance->clear();

    // Remains false when carbon is absent, so offer_alkalinity_fields below gets the right state
    // from both branches.
    bool alkalinity = false;
    if (batch->find_idxBatch_element(sd->nameC) == tovu_not_found) {
        // Changes the stored water and not just the check box, so the two agree once carbon has
        // left the system.
        water->alkSet = false;
        ui->checkBox_alkalinity->setChecked(false);
        offer_field(ui->checkBox_alkalinity, false, tr("Alkalinity needs carbon (C) in the chemical system"));
    } else {
        offer_field(ui->checkBox_alkalinity, true);
        ui->checkBox_alkalinity->setChecked(water->alkSet);
        alkalinity = water->alkSet;
        const bool carbon = water->alkElem == sd->nameC;
        ui->radioButton_alkalinityCarb->setChecked(carbon);
        ui->radioButton_alkalinityPH->setChecked(!carbon);
        // The combo lists the units in another order than alkUnit numbers them: 0 goes to entry 2,
        // 1 to entry 1 and 2 to entry 3. An unknown unit falls back to entry 0.
        int unit = 0;
        switch (water->alkUnit) {
        case 0: unit = 2; break;
        case 1: unit = 1; break;
        case 2: unit = 3; break;
        default: break;
        }
        // Showing the unit stores nothing: the handler would mark the page modified.
        const QSignalBlocker block(ui->comboBox_alkalinityUnit);
        ui->comboBox_alkalinityUnit->setCurrentIndex(unit);
    }
    offer_alkalinity_fields(alkalinity);
    // Each unit has its own stored value, so the number is picked and not converted. Any unit
    // other than 0 or 1 reads alkmgeq.
    ui->lineEdit_alkalinity->setText(num(water->alkUnit == 0 ? water->alkmeq
                                         : water->alkUnit == 1 ? water->alkmmeq
                                                               : water->alkmgeq));

    // Without redox reactions the field takes no part: empty, not a stale or unused value.
    const bool redox = sd->ctrlset && sd->ctrlset->redox;
    offer_Eh_field(water);
    if (redox)
        ui->lineEdit_solutionEh->setText(num(water->Ehimposed));
    else
        ui->lineEdit_solutionEh->clear();
}

// Refills the table of the tab just opened from the current water. The cases follow the order of
// the tabs: solids, gases, redox pairs; moving a tab means changing them too. Without a current
// water, the old contents stay.
void setup::on_tabWidget_rxnsSpecial_currentChanged(int index)
{
    one_water *water = current_water();
    if (!water)
        return;
    switch (index) {
    case 0:
        populate_sW_Waters_compSolids(water);
        break;
    case 1:
        populate_sW_Waters_compGases(water);
        break;
    case 2:
        populate_sW_Waters_compRedox(water);
        break;
    default:
        break;
    }
}
