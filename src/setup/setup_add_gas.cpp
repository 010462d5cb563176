/*
 * Lists the database's gas reactions in a searchable table and turns a clicked row into the gas
 * record that the caller picks up. The constructor fills gases_all, the search narrows it to
 * gases_shown, and the table is rebuilt from that shorter list. Row numbers double as indexes into
 * gases_shown, so list and table have to change together. A click goes from row to reaction, then
 * by name to the gas record kept in gas_chosen, and that success is what enables Select. Both
 * buttons store the window settings before the dialog closes.
 */
#include "setup_add_gas.h"
#include "ui_setup_add_gas.h"

#include "thermodb/dbreader.h"
#include "plain_text.h"
#include "foundation/sbatch.h"
#include "setup_platform.h"
#include "window_geometry.h"

#include <QHeaderView>
#include <QTableWidgetItem>

namespace {

// Shared by settings_read and settings_write; both must use the same key, or the stored geometry
// is not found again.
const char *settingsGroup = "GASES_LIST";

// Six significant digits, not six decimals: 44.0095 stays "44.0095", while 1234567 becomes
// "1.23457e+06".
QString num(double x) { return QString::number(x, 'g', 6); }

} // namespace

setup_add_gas::setup_add_gas(sbatch *b, dbreader *reader, QWidget *parent)
    : QDialog(parent), ui(new Ui::setup_add_gas), batch(b), db_reader(reader)
{
    // Has to come first, since it creates the widgets used below. It also connects the
    // on_<widget>_<signal> slots by name, so renaming a widget or slot breaks the link without a
    // compile error.
    ui->setupUi(this);
    settings_read();
    setup_platform::fill_screen(this, screen.scrGeometry.size());

    // Push buttons in a dialog are auto-default otherwise, and Enter in the search field would
    // press one of them.
    ui->pushButton_select->setAutoDefault(false);
    ui->pushButton_cancel->setAutoDefault(false);
    ui->textEdit_description->setReadOnly(true);
    ui->tableWidget_gases->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->lineEdit_element->setAlignment(Qt::AlignCenter);
    ui->lineEdit_molwt->setAlignment(Qt::AlignCenter);
    // Stays disabled until a click has found a gas record, so Select cannot accept the dialog
    // while gas_chosen is null.
    ui->pushButton_select->setEnabled(false);

    // The column must exist before the table is filled, and the list must be built before it is
    // shown.
    setup_tables();
    accumulate_gasesList();
    populate_table_gases();

    ui->lineEdit_search->setToolTip(tr("Enter gas name"));
    ui->tableWidget_gases->setToolTip(tr("List of gases from the database"));
    ui->lineEdit_element->setToolTip(tr("Name of the selected gas"));
    ui->lineEdit_molwt->setToolTip(tr("Molecular weight (g/mole) of \nthe selected gas"));
    ui->textEdit_description->setToolTip(tr("Additional data on \nthe selected gas"));
    ui->pushButton_select->setToolTip(tr("Add the selected gas \nto the chemical system \nand close this window"));
    ui->pushButton_cancel->setToolTip(tr("Close this window without \nselecting a gas"));
}

setup_add_gas::~setup_add_gas() { delete ui; }

// ------------------------------------------------------------------ layout

void setup_add_gas::setup_tables()
{
    QTableWidget *table = ui->tableWidget_gases;
    table->setColumnCount(1);
    table->setRowCount(0);
    table->setColumnWidth(0, 120);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->setVisible(true);
    table->verticalHeader()->setMinimumWidth(20);
    table->horizontalHeader()->setMinimumHeight(fmt.tableCell_height());

    // Placed from the widgets' current geometries, top to bottom.
    const auto at = [](QWidget *w, int x, int y) { w->move(x, y); };
    QLineEdit *search = ui->lineEdit_search;
    const int below_title = ui->label_dialog->geometry().bottom();
    // The table goes to x = 20 below, so this leaves the field's right edge 10 pixels inside the
    // table's. With a table 300 wide and a field 150 wide, x is 160 and the field ends at 310, the
    // table at 320.
    at(search, table->width() - search->width() + 10, below_title + 20);
    at(ui->label_search, search->x() - 10 - ui->label_search->width(), below_title + 25);
    at(table, 20, search->geometry().bottom() + 5);

    QLabel *gasLabel = ui->label_element;
    QLineEdit *gasField = ui->lineEdit_element;
    // Everything from here on is measured from the table's final place, so the table has to be
    // moved first.
    at(gasLabel, table->geometry().right() + 30, table->y() + 5);
    gasField->setGeometry(gasLabel->geometry().right() + 10, table->y(), 80, gasField->height());
    at(ui->label_molwt, gasLabel->x(), gasField->geometry().bottom() + 15);
    QLineEdit *molwt = ui->lineEdit_molwt;
    molwt->setGeometry(gasField->x(), gasField->geometry().bottom() + 10, 80, molwt->height());
    at(ui->label_molwtUnit, molwt->geometry().right() + 10, ui->label_molwt->y());

    QLabel *more = ui->label_description;
    more->setText(tr("Additional Data"));
    more->setGeometry(gasLabel->x(), molwt->geometry().bottom() + 40, 160, more->height());
    more->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const int left = more->x() - 10;
    ui->textEdit_description->setGeometry(left, more->geometry().bottom() - 5,
                                          ui->label_molwtUnit->geometry().right() + 10 - left, 160);

    QPushButton *cancel = ui->pushButton_cancel;
    QPushButton *select = ui->pushButton_select;
    // QRect::bottom() is y + height - 1, hence the + 1 to line up the lower edges: a table bottom
    // of 399 and a button height of 30 give y = 370, and the button's bottom is 399 too.
    at(cancel, table->geometry().right() + 20, table->geometry().bottom() - cancel->height() + 1);
    at(select, cancel->geometry().right() + 20, cancel->y());
}

// ------------------------------------------------------------------ the list

void setup_add_gas::accumulate_gasesList()
{
    gases_all.clear();
    gases_shown.clear();
    if (!db_reader)
        return;
    // A gas reaction carries its gas's name; gases already in the system are left out.
    for (one_rxn *r : std::as_const(db_reader->sdata->rxnsGas)) {
        // Without a batch nothing is filtered out and every gas reaction is listed.
        if (batch && batch->find_idxBatch_gas(r->name) != tovu_not_found)
            continue;
        // Both lists hold the reader's own pointers, so the reader's data must outlive their use
        // here.
        gases_all.append(r);
        gases_shown.append(r);
    }
}

void setup_add_gas::populate_table_gases()
{
    QTableWidget *table = ui->tableWidget_gases;
    // clear() drops the header texts as well as the cells, so the label is set again on each
    // rebuild.
    table->clear();
    table->setHorizontalHeaderLabels({QStringLiteral("gases")});
    table->setRowCount(0);
    // Rows are appended in list order, which keeps row i equal to entry i; sorting the table
    // itself would make clicks pick the wrong gas.
    for (const one_rxn *r : std::as_const(gases_shown)) {
        const int row = table->rowCount();
        table->insertRow(row);
        auto *item = new QTableWidgetItem(r->name);
        item->setTextAlignment(Qt::AlignCenter);
        table->setItem(row, 0, item);
    }
}

// Filters from gases_all rather than the previous result, so deleting a letter brings rows back.
// The match ignores case and may sit anywhere in the name: "o2" finds both "O2(g)" and "CO2(g)".
// Empty text matches every name. An earlier choice in gas_chosen survives the search, even when
// its row disappears.
void setup_add_gas::on_lineEdit_search_textChanged(const QString &text)
{
    gases_shown.clear();
    const QString wanted = text.toLower();
    for (one_rxn *r : std::as_const(gases_all))
        if (r->name.toLower().contains(wanted))
            gases_shown.append(r);
    populate_table_gases();
}

// ------------------------------------------------------------------ choosing

void setup_add_gas::on_tableWidget_gases_cellClicked(int row, int)
{
    if (row < 0 || row >= gases_shown.size())
        return;
    gas_rxn_clicked = gases_shown.at(row);
    const one_rxn *rxn = gas_rxn_clicked;
    QTextEdit *text = ui->textEdit_description;

    // A missing batch leaves sd null, which turns redox off and so suppresses the O2 note.
    const sim_data *sd = batch ? batch->sdata : nullptr;
    const QString o2 = sd ? sd->nameO2aq : QString();
    const bool redox = sd && sd->ctrlset && sd->ctrlset->redox;
    const bool o2note = redox && rxn->name != o2 && rxn->composition && rxn->composition->solute.contains(o2);

    // The row holds a reaction, while molecular weight and the other data sit in a separate gas
    // record, found by name. A null reader counts as not found, so the code after the check can
    // use db_reader freely.
    const int i = db_reader ? db_reader->find_idxDB_gas(rxn->name) : tovu_not_found;
    if (i == tovu_not_found) {
        // The earlier choice and Select stay as they were.
        plain_text::append_line(text, "## ERROR: gas data for gas rxn [ " + rxn->name + " ] not found.");
        return;
    }
    gas_chosen = db_reader->sdata->gases.at(i);
    ui->pushButton_select->setEnabled(true);
    ui->lineEdit_element->setText(gas_chosen->name);
    ui->lineEdit_molwt->setText(num(gas_chosen->molwt));

    // Removes the previous gas's lines, and also any error lines left by failed lookups.
    text->clear();
    plain_text::append_line(text, "data tag : " + QString::number(gas_chosen->tag));
    plain_text::append_line(text, "molar volume : " + num(gas_chosen->molarvolume));
    plain_text::append_line(text, "fugacity coef. : " + num(gas_chosen->fcoeff));
    plain_text::append_line(text, QString());
    if (o2note)
        plain_text::append_line(text, QStringLiteral("note O2(aq) in reaction:"), QColor(0xff, 0, 0));
    plain_text::append_line(text, rxn->expression);
}

void setup_add_gas::on_pushButton_select_clicked()
{
    settings_write();
    accept();
}

// gas_chosen is not reset here, so gas_selected() can still return a gas after a cancel; the
// caller must check that the dialog was accepted.
void setup_add_gas::on_pushButton_cancel_clicked()
{
    settings_write();
    close();
}

// ------------------------------------------------------------------ settings

void setup_add_gas::settings_read()
{
    // Comes before the centring and fitting calls, so that restoring does not undo their work.
    window_geometry::restore(this, settingsGroup);
    screen.scrPosition_center(this);
    screen_info::fit_on_screen(this);
}

void setup_add_gas::settings_write()
{
    window_geometry::store(this, settingsGroup);
}
