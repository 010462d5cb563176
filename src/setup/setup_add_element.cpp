/*
 * Lets the user pick one chemical element from the database and, when the batch runs in redox
 * mode, the redox pairs that go with it. Clicking a table row sets the selected element and
 * rebuilds the pair tree; the tick boxes in that tree then hold the choice until the result
 * methods read it. The dialog stores pointers to elements, pairs and solutes it does not own, and
 * it writes flags and names into them. Results build on each other: call selectedRedoxPairs first,
 * then selectedRedoxSolutes, then unusedRedoxSolutes.
 */
#include "setup_add_element.h"
#include "ui_setup_add_element.h"

#include "thermodb/dbreader.h"
#include "plain_text.h"
#include "foundation/sbatch.h"
#include "setup_platform.h"
#include "window_geometry.h"

#include <QHeaderView>
#include <QSettings>
#include <QStyle>
#include <QTableWidgetItem>
#include <QTreeWidgetItem>

#include <algorithm>

namespace {

const char *settingsGroup = "ELEMENTS_LIST";

// Holds the one maker shared by every dialog of this class. It is returned by reference so that
// the setter can assign to it, and as a function-local static it is constructed on first use,
// whatever the start-up order.
std::function<QWidget *(QWidget *)> &quick_guide_maker()
{
    static std::function<QWidget *(QWidget *)> maker;
    return maker;
}

// Gives an empty string when the pair has no entry at i or the entry is null, so a pair with only
// a first solute X is labelled "X / ". A negative i is not checked for.
QString pair_solute(const one_rxnRedox *pair, qsizetype i)
{
    return i < pair->solutes.size() && pair->solutes.at(i) ? pair->solutes.at(i)->name : QString();
}

} // namespace

// Replaces the maker for all dialogs, open ones included, because it is looked up at each click on
// the guide button.
void setup_add_element::set_quick_guide_maker(std::function<QWidget *(QWidget *parent)> maker)
{
    quick_guide_maker() = std::move(maker);
}

// Both batch and reader may be null: without a reader the element table stays empty, and without a
// batch the standard layout is used and no row is marked as in use.
setup_add_element::setup_add_element(sbatch *b, dbreader *reader, QWidget *parent)
    : QDialog(parent), batch(b), db_reader(reader), ui(new Ui::setup_add_element)
{
    // Besides creating the widgets, setupUi connects the on_object_signal slots by name. Renaming
    // a widget or slot breaks its connection without a compile error.
    ui->setupUi(this);
    // Must come before settings_read, which asks redox_mode for the geometry key, and redox_mode
    // reads batch_data.
    batch_data = batch ? batch->sdata : nullptr;
    settings_read();
    setup_platform::fill_screen(this, screen.scrGeometry.size());

    // An auto-default button in a QDialog is pressed by Enter, so Enter in the search field would
    // otherwise close the window.
    ui->pushButton_select->setAutoDefault(false);
    ui->pushButton_cancel->setAutoDefault(false);
    ui->textEdit_description->setReadOnly(true);
    ui->textEdit_redoxSetup->setReadOnly(true);
    ui->tableWidget_elements->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The redox box stays disabled until an element with at least one pair is clicked; Select
    // waits for an element that is not yet in the batch.
    ui->checkBox_redox->setEnabled(false);
    ui->groupBox_redox->setEnabled(false);
    ui->pushButton_select->setEnabled(false);
    for (QLineEdit *field : {ui->lineEdit_element, ui->lineEdit_basis, ui->lineEdit_molwt})
        field->setAlignment(Qt::AlignCenter);
    ui->pushButton_redoxQ1->hide();
    ui->pushButton_redoxQ1->setText(QString());
    ui->pushButton_redoxQ1->setStyleSheet(QStringLiteral("font-size: 10; background-color: #ccc;"));

    // The layout call comes first in both branches, because it sets the column count that
    // populate_table_elements needs to place its items.
    if (redox_mode()) {
        setup_tables_redox();
        accumulate_elementsList_std();
        populate_table_elements();
        QIcon icon(QStringLiteral(":/icons/Q-icon.png"));
        if (icon.isNull())
            icon = style()->standardIcon(QStyle::SP_MessageBoxQuestion);
        ui->pushButton_redoxQ1->setIcon(icon);
        ui->pushButton_redoxQ1->setText(QStringLiteral(" redox pairs"));
        ui->pushButton_redoxQ1->resize(120, 24);
    } else {
        setup_tables_std();
        accumulate_elementsList_std();
        populate_table_elements();
    }

    // The element table reaches below the form's foot: unless a stored size says otherwise,
    // the dialog grows to show it and the buttons.
    const int foot = std::max(ui->tableWidget_elements->geometry().bottom(), ui->pushButton_select->geometry().bottom());
    // With the lower of the two bottoms at 560 and a height of 540, the dialog becomes 572 high;
    // the width is kept.
    if (!geometry_restored && height() < foot + 12)
        resize(width(), foot + 12);

    ui->lineEdit_search->setToolTip(tr("Enter element name"));
    ui->lineEdit_element->setToolTip(tr("Selected element name"));
    ui->lineEdit_basis->setToolTip(tr("Selected element's basis solute"));
    ui->lineEdit_molwt->setToolTip(tr("Molecular weight (g/mole) of selected element"));
    ui->tableWidget_elements->setToolTip(tr("List of elements from database"));
    ui->treeWidget_redoxPairs->setToolTip(
        tr("List of redox reaction pairs \nfor the selected element. \nSelect all or partial set"));
    ui->textEdit_description->setToolTip(tr("Additional information \non selected element"));
    ui->textEdit_redoxSetup->setToolTip(tr("Descriptions and messages \nfrom the program"));
    ui->checkBox_redox->setToolTip(tr("Check this box to select and \nadd redox reactions pairs"));
    ui->checkBox_redoxAllRxns->setToolTip(tr("Check this box to select \nall listed redox reaction pairs"));
    ui->pushButton_cancel->setToolTip(tr("Close this window without \nselecting an element"));
    ui->pushButton_select->setToolTip(tr("Add the selected element \nto the chemical system \nand close this window"));
}

// Only the ui holder is deleted here. The widgets go with the dialog as its children, and the
// elements, pairs and solutes belong to others.
setup_add_element::~setup_add_element() { delete ui; }

// Evaluated afresh on each call, not cached. Any null on the way to the flag counts as standard
// mode.
bool setup_add_element::redox_mode() const { return batch_data && batch_data->ctrlset && batch_data->ctrlset->redox; }

// ------------------------------------------------------------------ layout

namespace {

// Shared by both layouts, and called first in each, since the other widgets are then placed
// relative to the table's new size.
void element_table(QTableWidget *table, int headerHeight)
{
    table->resize(240, 480);
    table->setColumnCount(2);
    table->setColumnWidth(0, 60);
    table->setRowCount(0);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->setVisible(true);
    table->verticalHeader()->setMinimumWidth(20);
    table->horizontalHeader()->setMinimumHeight(headerHeight);
}

} // namespace

void setup_add_element::setup_tables_redox()
{
    element_table(ui->tableWidget_elements, fmt.tableCell_height());
    // These column numbers are used wherever tree rows are built or read, so they must be set
    // before the first pair is listed. The order has to match the header labels below.
    col_number = 0;
    col_pairs = 1;
    col_check = 2;
    col_expression = 3;
    QTreeWidget *tree = ui->treeWidget_redoxPairs;
    tree->setColumnCount(4);
    tree->setHeaderLabels({QStringLiteral("elem."), QStringLiteral("pairs"), QString(), QStringLiteral("reaction expression")});
    tree->header()->setDefaultAlignment(Qt::AlignCenter);
    tree->setColumnWidth(col_number, 60);
    tree->setColumnWidth(col_pairs, 120);
    tree->setColumnWidth(col_check, 28);

    // Cancel under the pair group's left edge, level with the element table's foot.
    QPushButton *cancel = ui->pushButton_cancel;
    const int bottom = ui->tableWidget_elements->geometry().bottom() - 1;
    cancel->move(ui->groupBox_redox->x(), bottom - cancel->height() + 1);
    ui->pushButton_select->move(cancel->geometry().right() + 10, cancel->y());
    QCheckBox *all = ui->checkBox_redoxAllRxns;
    all->move(tree->x() + 20, tree->y() - all->height());
    all->setText(QStringLiteral("Select All"));
    all->setChecked(false);
}

// Positions are chained: each widget is placed from the geometry of one already moved, from the
// search label to the table, the fields, the description and the buttons. Changing the order would
// use stale coordinates.
void setup_add_element::setup_tables_std()
{
    QTableWidget *table = ui->tableWidget_elements;
    element_table(table, fmt.tableCell_height());
    ui->groupBox_redox->hide();
    ui->checkBox_redox->hide();
    ui->treeWidget_redoxPairs->hide();
    ui->pushButton_redoxQ1->hide();
    ui->checkBox_redoxAllRxns->hide();
    ui->checkBox_redoxAllRxns->setText(QString());

    QLabel *searchLabel = ui->label_search;
    QLineEdit *search = ui->lineEdit_search;
    searchLabel->move(20, ui->label_dialog->geometry().bottom() + 20);
    search->move(searchLabel->geometry().right() + 10, searchLabel->y());
    table->move(20, search->geometry().bottom() + 5);

    // The element fields in one column right of the table, ten pixels apart.
    const int labelX = table->geometry().right() + 30;
    int y = table->y();
    int fieldRight = 0;
    for (const auto &[label, field] : {std::pair<QLabel *, QLineEdit *>{ui->label_element, ui->lineEdit_element},
                                       {ui->label_basis, ui->lineEdit_basis},
                                       {ui->label_molwt, ui->lineEdit_molwt}}) {
        // Centres the label on its field: with heights 16 and 24 it sits 4 pixels lower than the
        // field's top.
        label->move(labelX, y + (field->height() - label->height()) / 2);
        field->setGeometry(label->geometry().right() + 10, y, 80, field->height());
        fieldRight = field->geometry().right();
        y = field->geometry().bottom() + 10;
    }
    ui->label_molwtUnit->move(ui->lineEdit_molwt->geometry().right() + 10, ui->label_molwt->y());

    QLabel *more = ui->label_description;
    more->setText(tr("Additional Data"));
    more->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    more->setGeometry(labelX, ui->lineEdit_molwt->geometry().bottom() + 40, 160, more->height());
    // The width runs from the labels' left edge to the last field's right edge. QRect's right() is
    // the last pixel inside, hence the + 1: from 300 to 479 is 180 pixels.
    ui->textEdit_description->setGeometry(labelX, more->geometry().bottom() + 5, fieldRight - labelX + 1, 100);

    QPushButton *cancel = ui->pushButton_cancel;
    // bottom() is also the last pixel inside, so for a table bottom of 539 and a button height of
    // 24 the top is 516 and both end on pixel 539.
    cancel->move(table->geometry().right() + 20, table->geometry().bottom() - cancel->height() + 1);
    ui->pushButton_select->move(cancel->geometry().right() + 20, cancel->y());
}

// ------------------------------------------------------------------ the element list

void setup_add_element::accumulate_elementsList_std()
{
    elements_all.clear();
    elements_shown.clear();
    if (!db_reader)
        return;
    elements_all = db_reader->sdata->elements;
    elements_shown = elements_all;
}

void setup_add_element::populate_table_elements()
{
    QTableWidget *table = ui->tableWidget_elements;
    // clear() drops the header labels as well as the cells but keeps the row count, so the rows
    // are removed separately and the labels are set again.
    table->clear();
    table->setRowCount(0);
    table->setHorizontalHeaderLabels({QStringLiteral("elem."), QStringLiteral("basis")});
    // Row n shows elements_shown[n]; the click handler relies on this to turn a row back into an
    // element.
    for (const one_element *e : std::as_const(elements_shown)) {
        const int row = table->rowCount();
        table->insertRow(row);
        const bool inBatch = batch && batch->find_idxBatch_element(e->symbol) != tovu_not_found;
        int column = 0;
        for (const QString &text : {e->symbol, e->basis}) {
            auto *item = new QTableWidgetItem(text);
            item->setTextAlignment(Qt::AlignCenter);
            if (inBatch)
                item->setBackground(fmt.tableCell_inUse());
            table->setItem(row, column++, item);
        }
    }
}

// Matches the text anywhere in the symbol, ignoring case: "a" keeps Na and Ca but drops Fe. An
// emptied search box matches every symbol and brings the full list back. The element already
// selected is not changed by filtering.
void setup_add_element::on_lineEdit_search_textChanged(const QString &text)
{
    elements_shown.clear();
    const QString wanted = text.toLower();
    for (one_element *e : std::as_const(elements_all))
        if (e->symbol.toLower().contains(wanted))
            elements_shown.append(e);
    populate_table_elements();
}

// ------------------------------------------------------------------ choosing an element

void setup_add_element::clear_pair_lists()
{
    pair_count = 0;
    pairs_all.clear();
    solutes_all.clear();
    pairs_selected.clear();
    solutes_selected.clear();
    pairs_unused.clear();
    solutes_unused.clear();
}

// Makes the clicked element current and decides what may follow: nothing if the batch already has
// it, Select alone in standard mode, or the pair tree in redox mode.
void setup_add_element::on_tableWidget_elements_cellClicked(int row, int)
{
    if (row < 0 || row >= elements_shown.size())
        return;
    one_element *e = elements_shown.at(row);
    selected_element = e;
    ui->textEdit_redoxSetup->clear();
    // Written to the reader's own element object, so the flags are seen by all who share it.
    e->iduse = true;
    e->redoxuse = false;
    ui->lineEdit_element->setText(e->symbol);
    ui->lineEdit_basis->setText(e->basis);
    // Six significant digits: 22.98977 is shown as 22.9898.
    ui->lineEdit_molwt->setText(QString::number(e->molwt, 'g', 6));

    QTreeWidget *tree = ui->treeWidget_redoxPairs;
    if (batch && batch->find_idxBatch_element(e->symbol) != tovu_not_found) {
        ui->textEdit_description->setPlainText(QStringLiteral("This element was already selected.\n"));
        tree->clear();
        // Nothing of an earlier element may stay selectable, nor be stamped with this name.
        ui->pushButton_select->setEnabled(false);
        clear_pair_lists();
        return;
    }

    ui->pushButton_select->setEnabled(true);
    ui->checkBox_redox->setEnabled(false);
    ui->checkBox_redoxAllRxns->setEnabled(false);
    ui->textEdit_description->setPlainText("data tag : " + QString::number(e->tag));
    if (!redox_mode())
        return;

    // setChecked does not emit clicked, so resetting the box here does not run its slot and leaves
    // the Select button alone.
    ui->checkBox_redoxAllRxns->setChecked(false);
    bool hasPairs = false;
    // Elements are compared by symbol rather than by pointer, so a pair may refer to a different
    // object for the same element.
    for (const one_rxnRedox *p : std::as_const(batch_data->redoxpairs_compiled))
        hasPairs = hasPairs || (p->element && p->element->symbol == e->symbol);
    if (hasPairs) {
        tree->setEnabled(true);
        tree->setStyleSheet(QStringLiteral("background-color: #f6f6f6"));
        populate_table_redoxRxns(e);
    } else {
        tree->clear();
        tree->setEnabled(false);
        tree->setStyleSheet(QStringLiteral("background-color: #ddd;"));
        // The box is disabled here, so a tick left from an earlier element would ask for
        // pairs this element does not have.
        clear_pair_lists();
        ui->checkBox_redox->setChecked(false);
    }
}

// Fills the tree with one row per pair of this element and its first two solutes beneath. Rows and
// pairs_all grow in step, so top-level row i always stands for pairs_all[i]; sorting or removing
// rows would make the result methods return the wrong pairs.
void setup_add_element::populate_table_redoxRxns(one_element *element)
{
    QCheckBox *all = ui->checkBox_redoxAllRxns;
    all->setChecked(false);
    all->setEnabled(true);
    QTreeWidget *tree = ui->treeWidget_redoxPairs;
    tree->clear();
    tree->setColumnCount(4);
    tree->header()->setMinimumSectionSize(20);
    tree->setHeaderLabels({QStringLiteral("  "), QStringLiteral("pairs"), QString(), QStringLiteral("reaction expression")});
    tree->header()->setDefaultAlignment(Qt::AlignCenter);

    clear_pair_lists();
    for (one_rxnRedox *pair : std::as_const(batch_data->redoxpairs_compiled)) {
        if (!pair->element || pair->element->symbol != element->symbol)
            continue;
        ++pair_count;
        pairs_all.append(pair);
        auto *row = new QTreeWidgetItem(tree);
        row->setText(col_number, QString::number(pair_count));
        row->setText(col_pairs, pair_solute(pair, 0) + " / " + pair_solute(pair, 1));
        row->setText(col_expression, pair->redoxpair ? pair->redoxpair->expression : QString());
        row->setCheckState(col_check, Qt::Unchecked);
        for (int c : {col_number, col_pairs, col_check})
            row->setTextAlignment(c, Qt::AlignCenter);
        for (qsizetype i = 0; i < 2 && i < pair->solutes.size(); ++i) {
            one_solute *s = pair->solutes.at(i);
            auto *child = new QTreeWidgetItem(row);
            child->setText(col_pairs, s ? s->name : QString());
            child->setCheckState(col_check, Qt::Unchecked);
            child->setTextAlignment(col_pairs, Qt::AlignCenter);
            child->setTextAlignment(col_check, Qt::AlignCenter);
            // A null solute counts as known, which both keeps it out of the list and stops the
            // comparison below from reading its name.
            bool known = !s;
            for (const one_solute *t : std::as_const(solutes_all))
                known = known || t->name == s->name;
            if (!known)
                solutes_all.append(s);
        }
    }
    tree->expandAll();
    if (pair_count > 0)
        ui->checkBox_redox->setEnabled(true);

    // One pair is taken whole; of several, the user picks.
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = tree->topLevelItem(i);
        row->setCheckState(col_check, pair_count == 1 ? Qt::Checked : Qt::Unchecked);
        // Solutes start ticked even where their pair does not. The pair's own tick decides what
        // selectedRedoxPairs returns.
        for (int k = 0; k < row->childCount(); ++k)
            row->child(k)->setCheckState(col_check, Qt::Checked);
    }
    all->setChecked(pair_count == 1);
    // With a single pair the box is ticked and locked, as there is nothing to choose between.
    all->setEnabled(pair_count != 1);
    ui->textEdit_redoxSetup->clear();
}

// ------------------------------------------------------------------ the redox boxes and the tree

void setup_add_element::on_checkBox_redox_clicked(bool checked)
{
    if (selected_element)
        selected_element->redoxuse = checked;
    // The tick only opens the group for use and sets the element's flag; the ticks in the tree
    // stay as they are.
    ui->groupBox_redox->setEnabled(checked);
    QTextEdit *text = ui->textEdit_redoxSetup;
    plain_text::append_line(text, QString());
    if (checked) {
        plain_text::append_line(text, QStringLiteral("Redox reactions enabled:"));
        plain_text::append_line(text, QStringLiteral("Select from available reactions"));
    } else {
        plain_text::append_line(text, QStringLiteral("Redox reactions disabled"));
    }
}

void setup_add_element::on_checkBox_redoxAllRxns_clicked(bool checked)
{
    const Qt::CheckState state = checked ? Qt::Checked : Qt::Unchecked;
    QTreeWidget *tree = ui->treeWidget_redoxPairs;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = tree->topLevelItem(i);
        row->setCheckState(col_check, state);
        for (int k = 0; k < row->childCount(); ++k)
            row->child(k)->setCheckState(col_check, state);
    }
    // Clearing the box unticks everything, so Select is disabled until something is ticked again
    // or an element is clicked.
    ui->pushButton_select->setEnabled(checked);
}

// Carries a tick to the related rows, then brings the pairs, "Select All" and Select into line
// with the outcome. Changing check states in code does not emit itemClicked, so the slot does not
// call itself.
void setup_add_element::on_treeWidget_redoxPairs_itemClicked(QTreeWidgetItem *item, int column)
{
    if (!item || column != col_check)
        return;
    QTreeWidget *tree = ui->treeWidget_redoxPairs;
    tree->clearSelection();
    item->setSelected(true);
    QCheckBox *all = ui->checkBox_redoxAllRxns;
    const Qt::CheckState state = item->checkState(col_check);
    const bool several = tree->topLevelItemCount() > 1;

    // Every solute row of that name, in any pair, takes the state.
    const auto same_name = [&](const QString &name) {
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            for (int k = 0; k < tree->topLevelItem(i)->childCount(); ++k)
                if (QTreeWidgetItem *c = tree->topLevelItem(i)->child(k); c->text(col_pairs) == name)
                    c->setCheckState(col_check, state);
    };
    // Unticking a solute unticks its pair, but ticking one does not tick the pair; that takes a
    // click on the pair itself or "Select All".
    if (QTreeWidgetItem *pair = item->parent()) {
        if (state == Qt::Unchecked) {
            pair->setCheckState(col_check, Qt::Unchecked);
            all->setChecked(false);
        }
        if (several)
            same_name(item->text(col_pairs));
    } else {
        for (int k = 0; k < item->childCount(); ++k)
            item->child(k)->setCheckState(col_check, state);
        if (state == Qt::Unchecked)
            all->setChecked(false);
        if (several)
            for (int k = 0; k < item->childCount(); ++k)
                same_name(item->child(k)->text(col_pairs));
    }

    // A pair is chosen only with both its solutes; "Select All" says whether all are.
    bool every = true;
    bool any = false;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = tree->topLevelItem(i);
        for (int k = 0; k < row->childCount(); ++k) {
            if (row->child(k)->checkState(col_check) == Qt::Unchecked)
                row->setCheckState(col_check, Qt::Unchecked);
            else
                any = true;
        }
        // Read only after the row's solutes have had their chance to untick it.
        every = every && row->checkState(col_check) == Qt::Checked;
    }
    all->setChecked(every);
    ui->pushButton_select->setEnabled(any);
}

// Nothing to do: the check states live in the items and survive while the solute rows are hidden.
void setup_add_element::on_treeWidget_redoxPairs_itemCollapsed(QTreeWidgetItem *) {}

void setup_add_element::on_pushButton_redoxQ1_clicked()
{
    if (!win_quick_guide || !win_quick_guide->isVisible()) {
        // Calling an empty std::function would throw, so without a maker the button does nothing.
        if (!quick_guide_maker())
            return;
        win_quick_guide = quick_guide_maker()(this);
        if (!win_quick_guide)
            return;
        win_quick_guide->show();
        win_quick_guide->activateWindow();
    } else {
        win_quick_guide->raise();
    }
    win_quick_guide->setWindowTitle(tr("Quick Guide: Redox Reaction Pairs"));
}

// ------------------------------------------------------------------ results

bool setup_add_element::usage_redoxPairs() { return ui->checkBox_redox->isChecked(); }

// Rebuilds the list from the ticks on each call and stamps each chosen pair with the element's
// symbol. It does not look at the redox box: a lone pair is ticked from the start and is returned
// even if that box is clear, so callers need usage_redoxPairs as well.
QList<one_rxnRedox *> setup_add_element::selectedRedoxPairs()
{
    pairs_selected.clear();
    const bool all = ui->checkBox_redoxAllRxns->isChecked();
    QTreeWidget *tree = ui->treeWidget_redoxPairs;
    for (int i = 0; i < pairs_all.size(); ++i) {
        const QTreeWidgetItem *row = tree->topLevelItem(i);
        if (all || (row && row->checkState(col_check) == Qt::Checked))
            pairs_selected.append(pairs_all.at(i));
    }
    for (one_rxnRedox *p : std::as_const(pairs_selected))
        p->elemname = selected_element ? selected_element->symbol : QString();
    return pairs_selected;
}

// The complement of selectedRedoxPairs, read from the same ticks and empty when "Select All" is
// ticked. These pairs are stamped with the symbol too.
QList<one_rxnRedox *> setup_add_element::unusedRedoxPairs()
{
    pairs_unused.clear();
    if (ui->checkBox_redoxAllRxns->isChecked())
        return pairs_unused;
    QTreeWidget *tree = ui->treeWidget_redoxPairs;
    for (int i = 0; i < pairs_all.size(); ++i) {
        const QTreeWidgetItem *row = tree->topLevelItem(i);
        if (row && row->checkState(col_check) == Qt::Unchecked) {
            pairs_unused.append(pairs_all.at(i));
            pairs_all.at(i)->elemname = selected_element ? selected_element->symbol : QString();
        }
    }
    return pairs_unused;
}

// Works from pairs_selected as the last selectedRedoxPairs call left it, not from the tree. A
// solute shared by several pairs is listed once, by name.
QList<one_solute *> setup_add_element::selectedRedoxSolutes()
{
    solutes_selected.clear();
    for (const one_rxnRedox *p : std::as_const(pairs_selected))
        for (one_solute *s : p->solutes) {
            bool known = !s;
            for (const one_solute *t : std::as_const(solutes_selected))
                known = known || t->name == s->name;
            if (!known)
                solutes_selected.append(s);
        }
    return solutes_selected;
}

// Takes the listed solutes whose names are not in solutes_selected. With A / B chosen and B / C
// not, only C is unused, because B is still needed by the chosen pair.
QList<one_solute *> setup_add_element::unusedRedoxSolutes()
{
    solutes_unused.clear();
    for (one_solute *s : std::as_const(solutes_all)) {
        bool chosen = false;
        for (const one_solute *t : std::as_const(solutes_selected))
            chosen = chosen || t->name == s->name;
        if (!chosen)
            solutes_unused.append(s);
    }
    return solutes_unused;
}

// ------------------------------------------------------------------ Select, Cancel, settings

void setup_add_element::on_pushButton_select_clicked()
{
    settings_write();
    accept();
}

// Closing a QDialog this way ends it as rejected, while the window's place is still saved.
void setup_add_element::on_pushButton_cancel_clicked()
{
    settings_write();
    close();
}

// The two modes keep separate geometry keys because their layouts differ in size. With nothing
// stored, restoreGeometry gets an empty array and returns false, which lets the constructor
// enlarge the dialog.
void setup_add_element::settings_read()
{
    QSettings settings;
    settings.beginGroup(QLatin1String(settingsGroup));
    move(settings.value(QStringLiteral("wx")).toInt(), settings.value(QStringLiteral("wy")).toInt());
    geometry_restored = restoreGeometry(
        settings.value(redox_mode() ? QStringLiteral("redox_geometry") : QStringLiteral("std_geometry")).toByteArray());
    settings.endGroup();
    screen.scrPosition_center(this);
    screen_info::fit_on_screen(this);
}

void setup_add_element::settings_write()
{
    // These prefixes have to agree with the geometry keys in settings_read.
    const QString mode = redox_mode() ? QStringLiteral("redox_") : QStringLiteral("std_");
    QSettings settings;
    settings.beginGroup(QLatin1String(settingsGroup));
    window_geometry::write_place(settings, this, mode);
    settings.endGroup();
    // Writes to storage at once instead of leaving it to a later moment.
    settings.sync();
}
