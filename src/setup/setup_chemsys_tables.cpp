// The four tables of the Chemical System tab: layout, type keys, fills, sort orders and
// the look-ups of a name on a table.

#include "setup.h"

#include "fit_text.h"
#include "foundation/sbatch.h"
#include "ui_setup.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidgetItem>
#include <QTreeWidgetItem>

#include <algorithm>

namespace {

// New table item centred both ways.
QTableWidgetItem *centred_item(const QString &text = QString())
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

// Empties the table to its header and gives it rows of centred, empty items.
template <class Header>
void reset_rows(QTableWidget *table, int rows, int height, Header header)
{
    // clear() deletes the header items along with the cells but keeps the column count, so the
    // header callback must run again straight after. The columns must already be set up, since the
    // callback addresses header items by column.
    table->clear();
    header();
    table->setRowCount(0);
    for (int i = 0; i < rows; ++i) {
        table->insertRow(i);
        table->setRowHeight(i, height);
        // With an item in every cell, the fills can write through item(row, column) without a null
        // check.
        for (int c = 0; c < table->columnCount(); ++c)
            table->setItem(i, c, centred_item());
    }
}

// Stable sort of a list of records by name, with or without regard to case.
template <class T>
void sort_by_name(QList<T *> &list, Qt::CaseSensitivity cs)
{
    if (list.size() < 2)
        return;
    // Case-sensitive order puts capitals first, so "a", "B" becomes "B", "a"; without regard to
    // case it stays "a", "B". Names that compare equal, such as "a" and "A" in the second order,
    // keep their present sequence.
    std::stable_sort(list.begin(), list.end(),
                     [cs](const T *a, const T *b) { return QString::compare(a->name, b->name, cs) < 0; });
}

// Planned widths of the reaction table's name and expression columns.
std::pair<int, int> rxn_columns(const QTableWidget *rxns)
{
    // For a table 730 wide, H is 300, giving 120 for the name and 450 for the expression. These
    // are only plans: fill_rxns_table passes them to share_columns along with the actual texts.
    const int H = int((rxns->width() - 130) / 2);
    return {int(0.4 * H), int(1.5 * H)};
}

} // namespace

// ------------------------------------------------------------------ layout

void setup::setup_tables()
{
    // Widths are shares of the tab width. With W = 1000 the tree and gases span 10 to 190, the
    // solutes 200 to 440 and the reactions 450 to 980, which leaves gaps of 10 between them and 20
    // at the right edge.
    const int W = ui->tabWidget_Setup->width();
    const int w18 = int(0.18 * W);
    const int w24 = int(0.24 * W);
    // These give the last pixel inside the widget, as QRect does: x = 450 and width 530 give 979.
    const auto right = [](const QWidget *w) { return w->x() + w->width() - 1; };
    const auto bottom = [](const QWidget *w) { return w->y() + w->height() - 1; };
    const auto place = [](QWidget *w, int x, int y, int width, int height) { w->setGeometry(x, y, width, height); };

    QTreeWidget *tree = ui->treeWidget_elements;
    QTableWidget *gases = ui->tableWidget_gases;
    QTableWidget *solutes = ui->tableWidget_solutes;
    QTableWidget *rxns = ui->tableWidget_rxns;

    place(tree, 10, tree->y(), w18, tree->height());
    place(gases, 10, gases->y(), w18, gases->height());
    place(solutes, w18 + 20, solutes->y(), w24, solutes->height());
    // The reaction table takes the solutes' y so that their tops line up. It is placed before the
    // check boxes and combo boxes because their positions are measured from its new right edge.
    place(rxns, w18 + w24 + 30, solutes->y(), W - w18 - w24 - 50, rxns->height());
    QCheckBox *redox = ui->checkBox_redox;
    QCheckBox *organic = ui->checkBox_orgCmpd;
    // The redox box is offset by the width of the organic box, not its own, so the two share a
    // left edge. It must be placed first, as the next line reads its x and bottom.
    place(redox, right(rxns) - organic->width(), 0, redox->width(), redox->height());
    place(organic, redox->x(), bottom(redox), organic->width(), organic->height());
    QComboBox *sortSolutes = ui->comboBox_sortSolutes;
    QComboBox *filter = ui->comboBox_rxnsList;
    QComboBox *sortRxns = ui->comboBox_sortRxns;
    place(sortSolutes, right(solutes) - sortSolutes->width() - 10, solutes->y() - 36, sortSolutes->width(),
          sortSolutes->height());
    // The filter's width is taken as it stands, and the sort box is then placed to the left of it,
    // so the filter has to be placed before the sort box.
    place(filter, right(rxns) - filter->width() - 10, solutes->y() - 36, filter->width(), filter->height());
    place(sortRxns, filter->x() - sortRxns->width() - 10, solutes->y() - 36, sortRxns->width(), sortRxns->height());
    QTextEdit *notes = ui->textEdit_Notes;
    QTextEdit *messages = ui->textEdit_Messages;
    place(ui->label_Notes, 30, ui->label_Notes->y(), ui->label_Notes->width(), ui->label_Notes->height());
    place(notes, 20, notes->y(), int(0.45 * W), notes->height());
    place(ui->label_Messages, int(0.5 * W + 50), ui->label_Messages->y(), ui->label_Messages->width(),
          ui->label_Messages->height());
    // The notes' height is used on purpose here, which keeps the two text boxes equally tall.
    place(messages, int(0.5 * W + 40), messages->y(), int(0.45 * W), notes->height());

    // The column numbers are members assigned here, and adding rows, handling clicks and building
    // headers all depend on them. This function must therefore run before the first row is added.
    col_elem_remove = 1;
    col_elem_hidden1 = 2;
    col_elem_hidden2 = 3;
    col_gas_remove = 1;
    col_solute_type = 1;
    col_rxn_type = 2;
    col_rxn_option = 3;

    const int cell = fmt.tableCell_height();

    // Four columns exist but two are hidden; the last of them carries the element symbol used for
    // look-ups, so it has to exist even though nobody sees it.
    tree->setColumnCount(4);
    tree->setColumnHidden(col_elem_hidden2, true);
    tree->setColumnHidden(col_elem_hidden1, true);
    // The width is the one set by place above, so the geometry must come before the column widths.
    tree->setColumnWidth(0, tree->width() - 50);
    tree->setColumnWidth(col_elem_remove, 30);
    tree->setHeaderLabels({QStringLiteral("element"), QStringLiteral(" ")});
    tree->header()->setMinimumHeight(cell);
    tree->header()->setDefaultAlignment(Qt::AlignCenter);
    tree->headerItem()->setToolTip(0, tr("Elements included in this chemical system"));
    tree->headerItem()->setToolTip(col_elem_remove, tr("Click on trash can to remove the element\n"
                                                       "from this chemical system\nElements O and H cannot be removed"));

    gases->setColumnCount(2);
    gases->setRowCount(0);
    gases->setColumnWidth(0, gases->width() - 65);
    gases->setColumnWidth(col_gas_remove, 20);
    // The last column stretches to fill what is left, so the width of 20 set above is only a
    // starting value.
    gases->horizontalHeader()->setStretchLastSection(true);
    gases->verticalHeader()->setVisible(true);
    // The labels create the header items; horizontalHeaderItem is null before that, so the tool
    // tips have to come later.
    gases->setHorizontalHeaderLabels({QStringLiteral("gas"), QStringLiteral(" ")});
    gases->horizontalHeader()->setMinimumHeight(cell);
    gases->verticalHeader()->setMinimumWidth(20);
    gases->horizontalHeaderItem(0)->setToolTip(tr("Gas included in this chemical system"));
    gases->horizontalHeaderItem(col_gas_remove)->setToolTip(tr("Click on 'x' to remove the gas\nfrom this chemical system"));

    solutes->setColumnCount(2);
    solutes->setRowCount(0);
    solutes->setColumnWidth(0, solutes->width() - 90);
    solutes->setColumnWidth(col_solute_type, 40);
    solutes->horizontalHeader()->setStretchLastSection(true);
    solutes->verticalHeader()->setVisible(true);
    // Called after the column count and col_solute_type are set, as it needs both. It is shared
    // with the refill, which has to restore the header each time.
    header_solutes();

    rxns->setColumnCount(4);
    rxns->setRowCount(0);
    rxns->setColumnWidth(0, rxn_columns(rxns).first);
    rxns->setColumnWidth(1, rxn_columns(rxns).second);
    rxns->setColumnWidth(col_rxn_type, 60);
    rxns->setColumnWidth(col_rxn_option, 20);
    rxns->horizontalHeader()->setStretchLastSection(true);
    rxns->verticalHeader()->setVisible(true);
    header_rxns();
}

// ------------------------------------------------------------------ type keys

namespace {

// Key of every type that solutes and reactions share.
QString species_key(int type)
{
    // Solid has no case here: typeKey_rxn answers it before calling, while a solute of that type
    // reads "n/a". The callers pass -1 when there is no record.
    switch (type) {
    case data_species_type::basis:
        return QStringLiteral("AQ,B");
    case data_species_type::redox:
        return QStringLiteral("AQ,R");
    case data_species_type::aqueous:
        return QStringLiteral("AQ");
    case data_species_type::liquid:
        return QStringLiteral("L");
    case data_species_type::gas:
        return QStringLiteral("G");
    default:
        return QStringLiteral("n/a");
    }
}

} // namespace

QString setup::typeKey_solute(one_solute *solute) { return species_key(solute ? solute->type : -1); }

QString setup::typeKey_rxn(one_rxn *rxn)
{
    if (rxn && rxn->type == data_species_type::solid)
        return QStringLiteral("S");
    return species_key(rxn ? rxn->type : -1);
}

// ------------------------------------------------------------------ fills

void setup::header_solutes()
{
    QTableWidget *table = ui->tableWidget_solutes;
    // The labels come first because they create the items that receive the tool tips below.
    table->setHorizontalHeaderLabels({QStringLiteral("solute"), QStringLiteral("type")});
    table->horizontalHeader()->setMinimumHeight(fmt.tableCell_height());
    table->verticalHeader()->setMinimumWidth(20);
    table->horizontalHeaderItem(0)->setToolTip(tr("Solutes included in this chemical system\n"
                                                  "this list is generated automatically"));
    table->horizontalHeaderItem(col_solute_type)->setToolTip(tr("Solute type (AQ: aqueous; B: basis)"));
}

void setup::header_rxns()
{
    QTableWidget *table = ui->tableWidget_rxns;
    table->setHorizontalHeaderLabels(
        {QStringLiteral("reaction"), QStringLiteral("reaction expression"), QStringLiteral("type"), QStringLiteral(" ")});
    table->horizontalHeader()->setMinimumHeight(fmt.tableCell_height());
    table->verticalHeader()->setMinimumWidth(20);
    table->horizontalHeaderItem(0)->setToolTip(tr("Reactions included in this chemical system\n"
                                                  "this list is generated automatically"));
    table->horizontalHeaderItem(1)->setToolTip(tr("Equlibrium Reaction expression\nthis list is generated automatically"));
    table->horizontalHeaderItem(col_rxn_type)->setToolTip(
        tr("Reaction type\n(AQ: solute-solute;\n S: mineral-solute;\n G: gas-solute)"));
    table->horizontalHeaderItem(col_rxn_option)->setToolTip(tr("This option not in use"));
}

void setup::populateTable_solutes()
{
    QTableWidget *table = ui->tableWidget_solutes;
    const QSignalBlocker block(table);
    // Without a batch the list is empty, and the table is reduced to its header.
    const QList<one_solute *> list = batch ? batch->sdata->solutes : QList<one_solute *>();
    reset_rows(table, int(list.size()), fmt.tableCell_height(), [this] { header_solutes(); });
    for (int i = 0; i < list.size(); ++i) {
        table->item(i, 0)->setText(list.at(i)->name);
        table->item(i, col_solute_type)->setText(typeKey_solute(list.at(i)));
    }
}

void setup::populateTable_rxns(QList<one_rxn *> rxns) { populateTable_rxnsCore(rxns); }

void setup::populateTable_rxns(QList<one_rxn *> first, QList<one_rxn *> second)
{
    // The second list follows the first without a merge, so callers that pass aqueous and gas
    // reactions get all the aqueous rows on top.
    populateTable_rxnsCore(first + second);
}

// Whatever list is passed, the filter ends on entry 1. The list arrives by value, so a refill
// started by the filter's handler cannot alter it.
void setup::populateTable_rxnsCore(QList<one_rxn *> rxns)
{
    // The filter's own handler may refill the table first; the fill below has the last word.
    ui->comboBox_rxnsList->setCurrentIndex(1);
    fill_rxns_table(rxns);
}

void setup::fill_rxns_table(const QList<one_rxn *> &rxns)
{
    QTableWidget *table = ui->tableWidget_rxns;
    // The block covers both the rebuild and the fill, so no change signal leaves the table while
    // its rows are incomplete.
    const QSignalBlocker block(table);
    reset_rows(table, int(rxns.size()), fmt.tableCell_height(), [this] { header_rxns(); });

    QFont normal = table->font();
    normal.setWeight(QFont::Normal);
    for (int i = 0; i < rxns.size(); ++i) {
        one_rxn *r = rxns.at(i);
        table->item(i, 0)->setText(r->name);
        // Expressions are set to the left, overriding the centring that reset_rows gave every
        // cell.
        table->item(i, 1)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        table->item(i, 1)->setText(r->expression);
        table->item(i, col_rxn_type)->setText(typeKey_rxn(r));
        table->item(i, col_rxn_option)->setText(QStringLiteral("--"));
        table->item(i, col_rxn_option)->setFont(normal);
    }

    // A long name (Mg4(OH)4++++) takes room from the expressions, which have some to spare.
    QStringList names;
    // The texts are gathered in the same pass as the names so that both columns can be fitted to
    // what they hold.
    QStringList expressions;
    for (const one_rxn *r : rxns) {
        names.append(r->name);
        expressions.append(r->expression);
    }
    // The plan is worked out anew at each fill, so it follows the table's current width.
    const auto [nameWidth, expressionWidth] = rxn_columns(table);
    fit_text::share_columns(table, {0, nameWidth, names}, {1, expressionWidth, expressions});
}

// ------------------------------------------------------------------ sort orders

void setup::sort_solutes_table(Qt::CaseSensitivity cs)
{
    if (!batch)
        return;
    // The batch's own list is sorted, not just the view, so the order also holds for later refills
    // and for saving.
    sort_by_name(batch->sdata->solutes, cs);
    populateTable_solutes();
}

void setup::sortTable_solutes_caseSensitive() { sort_solutes_table(Qt::CaseSensitive); }

void setup::sortTable_solutes_caseInsensitive() { sort_solutes_table(Qt::CaseInsensitive); }

namespace {

// The batch list the reaction filter entry shows, and whether gas reactions follow it.
QList<one_rxn *> *filtered_list(sim_data *sd, int entry)
{
    // A pointer into the batch is returned so that the caller can sort the list in place. Entries
    // 0 and 5 have no list and give null, which turns sorting into a no-op.
    switch (entry) {
    case 1:
    case 2:
        return &sd->rxnsAq;
    case 3:
        return &sd->rxnsGas;
    case 4:
        return &sd->rxnsSolid;
    default:
        return nullptr;
    }
}

} // namespace

void setup::sort_rxns_table(Qt::CaseSensitivity cs)
{
    if (!batch)
        return;
    sim_data *sd = batch->sdata;
    // The entry is read before anything is refilled, since populateTable_rxns moves the filter to
    // entry 1.
    const int entry = ui->comboBox_rxnsList->currentIndex();
    QList<one_rxn *> *list = filtered_list(sd, entry);
    if (!list)
        return;
    // For entry 1 only the aqueous list is sorted, and the gas reactions follow in their stored
    // order: aqueous b, a with gas d, c shows as a, b, d, c.
    sort_by_name(*list, cs);
    if (entry == 1)
        populateTable_rxns(sd->rxnsAq, sd->rxnsGas);
    else
        populateTable_rxns(*list);
}

void setup::sortTable_rxns_caseSensitive() { sort_rxns_table(Qt::CaseSensitive); }

void setup::sortTable_rxns_caseInsensitive() { sort_rxns_table(Qt::CaseInsensitive); }

void setup::on_comboBox_sortSolutes_currentIndexChanged(int index)
{
    // Entry 0 is the resting position. Setting the box back to it at the end re-enters this
    // handler, which stops here.
    if (index != 1 && index != 2)
        return;
    // The count decides whether a sort can matter: with no solute or just one there is nothing to
    // reorder, and the project is not marked as modified.
    const std::size_t before = batch ? std::size_t(batch->sdata->solutes.size()) : 0;
    if (index == 1)
        sortTable_solutes_caseSensitive();
    else
        sortTable_solutes_caseInsensitive();
    // The new order is the order of the next save.
    if (before > 1)
        modified = true;
    // The box signals only a change of index, so returning to 0 lets the same order be chosen
    // again later.
    ui->comboBox_sortSolutes->setCurrentIndex(0);
}

void setup::on_comboBox_sortRxns_currentIndexChanged(int index)
{
    if (index != 1 && index != 2)
        return;
    // Whether the filter entry has a list is settled before the sort, because the refill changes
    // the filter's index.
    const bool sortable = batch && filtered_list(batch->sdata, ui->comboBox_rxnsList->currentIndex());
    if (index == 1)
        sortTable_rxns_caseSensitive();
    else
        sortTable_rxns_caseInsensitive();
    if (sortable)
        modified = true;
    ui->comboBox_sortRxns->setCurrentIndex(0);
}

// ------------------------------------------------------------------ look-ups

namespace {

int find_row(QTableWidget *table, const QString &name)
{
    // The scan returns the first row whose column 0 matches exactly, including case. Cells without
    // an item are passed over.
    for (int r = 0; r < table->rowCount(); ++r)
        if (const QTableWidgetItem *item = table->item(r, 0); item && item->text() == name)
            return r;
    return tovu_not_found;
}

} // namespace

int setup::find_idx_solute_table(QString name) { return find_row(ui->tableWidget_solutes, name); }

int setup::find_idx_gas_table(QString name) { return find_row(ui->tableWidget_gases, name); }

int setup::find_idx_rxn_table(QString name) { return find_row(ui->tableWidget_rxns, name); }

bool setup::locate_element_onTable(QString name)
{
    QTreeWidget *tree = ui->treeWidget_elements;
    // Elements are matched on the hidden symbol column rather than the visible text, the same key
    // that add_one_element writes.
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(col_elem_hidden2) == name)
            return true;
    return false;
}

// The gas name in column 0 is the key, so add_one_gas refuses a second gas of the same name.
bool setup::locate_gas_onTable(QString name) { return find_row(ui->tableWidget_gases, name) != tovu_not_found; }
