/*
 * Lets the user choose a file and solid reactions and exports the batch through sdb_writer.
 * setup_dataSource brings in a batch, decides whether the remembered file belongs to its project
 * and fills the tables. Select builds rxnsExport from the marked rows, while elementsComp grows
 * with the element table; Export passes both on with the batch. The file is bound to a project by
 * Locate and reaches Export only while fileOffered is set. Settings are read on construction and
 * written by the Close button.
 */
#include "export_sdb.h"

#include "ui_export_sdb.h"

#include "foundation/ui/dialog_gates.h"
#include "foundation/sbatch.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QSettings>
#include <QTableWidgetItem>

#include <algorithm>

namespace {

// The item has no owner until setItem gives it to a table.
QTableWidgetItem *centred(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

} // namespace

export_sdb::export_sdb(QWidget *parent) : QWidget(parent), ui(new Ui::export_sdb)
{
    ui->setupUi(this);
    for (QPushButton *b : {ui->pushButton_locate, ui->pushButton_export, ui->pushButton_close,
                           ui->pushButton_rxnsSelect, ui->pushButton_rxnsClear}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    // The path changes through Locate only, which also updates the folder, file name and project
    // that belong to it.
    ui->lineEdit_fileName->setReadOnly(true);
    for (QTableWidget *t : {ui->tableWidget_elements, ui->tableWidget_solutes, ui->tableWidget_rxns}) {
        t->verticalHeader()->setDefaultSectionSize(style.tableCell_height());
        t->horizontalHeader()->setMinimumHeight(style.tableCell_height());
        t->horizontalHeader()->setStretchLastSection(true);
        t->verticalHeader()->setMinimumWidth(20);
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    ui->tableWidget_rxns->setSelectionMode(QAbstractItemView::SingleSelection);
    ui->pushButton_rxnsSelect->setEnabled(false);
    ui->pushButton_rxnsClear->setEnabled(false);
    // The order is fixed: the position of each entry is the index that
    // on_comboBox_rxnType_currentIndexChanged switches on.
    ui->comboBox_rxnType->addItems({tr("Equilibrium"), tr("Gases"), tr("Solids"), tr("Solids Export")});

    // Set before settings_read, which replaces this folder only when one is stored.
    sdbPath = glob.settings_read_jsdbPath();
    settings_read();
    ui->lineEdit_fileName->setText(sdbFile);
}

export_sdb::~export_sdb() { delete ui; }

void export_sdb::setup_dataSource(sbatch *source)
{
    batch = source;
    // The file chosen last belongs to the project it was chosen for: another project, or
    // one not saved yet, is not offered it, so that one click cannot overwrite another
    // project's export. It stays stored for its own project.
    const QString project = project_file();
    // The test for an empty name is needed: an unsaved project would otherwise equal an empty
    // stored sdbProject and be offered its file.
    fileOffered = !project.isEmpty() && project == sdbProject;
    ui->lineEdit_fileName->setText(chosen_file());
    // The list holds pointers to the reactions of the batch set before, which must not be carried
    // into this one.
    rxnsExport.clear();
    populate_elements();
    populate_solutes();
    populate_rxns(batch ? batch->sdata->rxnsAq : QList<one_rxn *>(), aqueous);
}

// ------------------------------------------------------------------ tables

void export_sdb::populate_elements()
{
    // Cleared together with the table, because elementsComp mirrors its rows in the same order.
    elementsComp.clear();
    QTableWidget *t = ui->tableWidget_elements;
    t->clearContents();
    t->setRowCount(0);
    t->setHorizontalHeaderLabels({tr("E"), tr("Solute"), tr("C (molal)")});
    const QList<one_elementComp> rows = sdb_writer::element_rows(batch);
    for (const one_elementComp &row : rows)
        add_element_row(t->rowCount(), row);
    size_columns();
}

// Inserts a new row at the given place and does not replace the one there; the solute is the one
// sdb_writer finds dominant for the element.
void export_sdb::populate_elements_composition(int row, const QString &element)
{
    add_element_row(row, sdb_writer::dominant_solute(batch, element));
}

void export_sdb::populate_elements_composition(int row, const QString &element, const QString &solute)
{
    one_elementComp c;
    c.element = element;
    c.solute = solute;
    // An index outside the list of waters yields null here, so a missing water leaves the
    // concentration at its default, as does a solute absent from the results.
    const one_water *water = batch && batch->sdata ? batch->sdata->waters.value(batch->sdata->iwater) : nullptr;
    if (water && water->results)
        for (const one_waterResult_solute *s : water->results->soln_aq)
            if (s && s->solute == solute) {
                c.molal = s->cmolal;
                break;
            }
    add_element_row(row, c);
}

void export_sdb::add_element_row(int row, const one_elementComp &composition)
{
    QTableWidget *t = ui->tableWidget_elements;
    t->insertRow(row);
    t->setItem(row, 0, centred(composition.element));
    t->setItem(row, 1, centred(composition.solute));
    // Scientific notation with three decimals: 0.00123456 shows as 1.235e-03.
    t->setItem(row, 2, centred(QString::number(composition.molal, 'e', 3)));
    // The position is capped at the end of the list, so row 5 with 3 entries appends at 3. The
    // type is spelled out because row and size are integers of different types.
    elementsComp.insert(std::min<qsizetype>(row, elementsComp.size()), composition);
}

void export_sdb::populate_solutes()
{
    QTableWidget *t = ui->tableWidget_solutes;
    t->clearContents();
    t->setRowCount(0);
    t->setColumnCount(1);
    t->setHorizontalHeaderLabels({tr("Solutes")});
    if (!batch)
        return;
    for (const one_solute *s : batch->sdata->solutes)
        if (s && s->inuse) {
            const int row = t->rowCount();
            t->insertRow(row);
            t->setItem(row, 0, centred(s->name));
        }
}

void export_sdb::populate_rxns(const QList<one_rxn *> &reactions, int type)
{
    QTableWidget *t = ui->tableWidget_rxns;
    t->clearContents();
    t->setRowCount(0);
    t->setColumnCount(3);
    t->setHorizontalHeaderLabels({tr("Reaction"), tr("Expression"), QString()});
    for (const one_rxn *r : reactions) {
        if (!r || !r->inuse)
            continue;
        const int row = t->rowCount();
        t->insertRow(row);
        t->setItem(row, 0, centred(r->name));
        t->setItem(row, 1, centred(r->expression));
        t->setItem(row, 2, centred(QString()));
        // The type matters for the marks alone: only solids can be in the export list, so the
        // other kinds need no search.
        if (type != solid)
            continue;
        // Marks again what is already in the export list, matched by name, so switching to another
        // kind and back does not lose the choice.
        for (const one_rxn *chosen : rxnsExport)
            if (chosen && chosen->name == r->name) {
                t->item(row, 0)->setSelected(true);
                t->item(row, 1)->setSelected(true);
            }
    }
    size_columns();
}

void export_sdb::size_columns()
{
    // Shares of the table's width, but a name column is never narrower than its names.
    auto share = [](QTableWidget *t, int column, int width, bool names) {
        t->setColumnWidth(column, width);
        if (!names)
            return;
        // The content width is measured first and the larger value wins: a share of 164 grows to
        // 190 when a name needs 190, and stays 164 when it needs 120.
        t->resizeColumnToContents(column);
        t->setColumnWidth(column, std::max(t->columnWidth(column), width));
    };
    QTableWidget *elements = ui->tableWidget_elements;
    const int e = elements->width();
    // Multiplied before dividing, since 15 / 100 alone is 0 in integers. The shares add up to 86
    // percent here and 88 below; the last column stretches over the remainder.
    share(elements, 0, e * 15 / 100, true);
    share(elements, 1, e * 41 / 100, true);
    share(elements, 2, e * 30 / 100, false);
    QTableWidget *rxns = ui->tableWidget_rxns;
    const int r = rxns->width();
    share(rxns, 0, r * 22 / 100, true);
    share(rxns, 1, r * 62 / 100, false);
    share(rxns, 2, r * 4 / 100, false);
}

// ------------------------------------------------------------------ reactions and the export list

void export_sdb::on_comboBox_rxnType_currentIndexChanged(int index)
{
    // Each change starts from single selection with both buttons off, and only the Solids entry
    // turns them on, so no other list can alter the export list.
    ui->tableWidget_rxns->setSelectionMode(QAbstractItemView::SingleSelection);
    ui->pushButton_rxnsSelect->setEnabled(false);
    ui->pushButton_rxnsClear->setEnabled(false);
    if (!batch)
        return;
    const sim_data *sd = batch->sdata;
    switch (index) {
    case 0:
        populate_rxns(sd->rxnsAq, aqueous);
        break;
    case 1:
        populate_rxns(sd->rxnsGas, gas);
        break;
    case 2:
        ui->tableWidget_rxns->setSelectionMode(QAbstractItemView::MultiSelection);
        ui->pushButton_rxnsSelect->setEnabled(true);
        ui->pushButton_rxnsClear->setEnabled(true);
        populate_rxns(sd->rxnsSolid, solid);
        break;
    case 3:
        // Shows the list as the last Select left it; marks made since then are not in it.
        populate_rxns(rxnsExport, solid);
        break;
    default:
        break;
    }
}

void export_sdb::on_tableWidget_rxns_cellClicked(int row, int column)
{
    QTableWidget *t = ui->tableWidget_rxns;
    const QTableWidgetItem *clicked = t->item(row, column);
    if (!clicked)
        return;
    // Name and expression of a reaction are selected together.
    const bool selected = clicked->isSelected();
    // The state of the clicked cell is copied to columns 0 and 1, so a click on the blank third
    // column marks or unmarks the reaction too.
    for (int c = 0; c < 2; ++c)
        if (QTableWidgetItem *item = t->item(row, c))
            item->setSelected(selected);
}

void export_sdb::on_pushButton_rxnsSelect_clicked()
{
    QTableWidget *t = ui->tableWidget_rxns;
    QStringList names;
    // Column 0 speaks for the whole row, as a click keeps name and expression alike.
    for (int row = 0; row < t->rowCount(); ++row)
        if (const QTableWidgetItem *item = t->item(row, 0); item && item->isSelected())
            names << item->text();
    // The list is built anew and not added to, so a reaction no longer marked drops out, and
    // Select with no marks empties it.
    rxnsExport.clear();
    if (!batch)
        return;
    for (const QString &name : names) {
        // The name is looked up again in the batch to get from table text to the reaction itself.
        // The result must be tested before it is used, as at() does not accept an index outside
        // the list.
        const int at = batch->find_idxBatch_rxn(name, solid);
        if (at == tovu_not_found) {
            qDebug() << " ## export list, solid reaction [" << name << "] not found on batch data";
            continue;
        }
        rxnsExport.append(batch->sdata->rxnsSolid.at(at));
    }
}

// Removes the marks only; the export list keeps its reactions until Select is pressed.
void export_sdb::on_pushButton_rxnsClear_clicked() { ui->tableWidget_rxns->clearSelection(); }

// ------------------------------------------------------------------ file

sdb_writer export_sdb::writer() const
{
    // Filled afresh for each export, so the writer works with the lists as they are at the click.
    sdb_writer w;
    w.batch = batch;
    w.rxnsExport = rxnsExport;
    w.elementsComp = elementsComp;
    w.sdbRoot = fileOffered ? sdbRoot : QString();
    return w;
}

void export_sdb::on_pushButton_locate_clicked()
{
    // Another project's export folder is no start for this one's: its own folder is.
    const QString project = project_file();
    // The stored folder is used when it belongs to this project or when there is no project file
    // to start from; otherwise the project's own folder.
    const QString start = fileOffered || project.isEmpty() ? sdbPath : QFileInfo(project).absolutePath();
    const QString chosen = dialog_gates::current().save_file(this, tr(".sdb"), start, tr("Text files (*.sdb)"));
    // A cancelled dialog changes nothing, and a file chosen earlier stays in force.
    if (chosen.isEmpty())
        return;
    sdbFile = chosen;
    const QFileInfo info(chosen);
    sdbPath = info.absolutePath();
    sdbRoot = info.fileName();
    // Ties the file to this project. For an unsaved project the name is empty: the file can be
    // used now, but the next setup_dataSource will not offer it.
    sdbProject = project;
    fileOffered = true;
    ui->lineEdit_fileName->setText(sdbFile);
    // What the last Export said was about the file before this one.
    ui->label_written->clear();
}

// Empty both without a batch and for a project not saved yet; callers treat the two alike.
QString export_sdb::project_file() const { return batch && batch->sdata ? batch->sdata->file : QString(); }

// The remembered path is kept in sdbFile even while it is withheld here, so it is there again when
// its own project returns.
QString export_sdb::chosen_file() const { return fileOffered ? sdbFile : QString(); }

void export_sdb::on_pushButton_export_clicked()
{
    dialog_gates &gates = dialog_gates::current();
    const QString file = chosen_file();
    if (file.isEmpty()) {
        // Nothing to try writing: the one thing to say is what to do first.
        const QString first = tr("No file is chosen: use Locate first.");
        ui->label_written->setText(tr("Nothing written: %1").arg(first));
        gates.warn(this, tr("SDB Export"), first);
        return;
    }
    QStringList lines;
    // The writer fills lines with notes on success and with reasons on failure, so the status has
    // to be read before the lines can be worded.
    const int status = writer().write(file, lines);
    // Where the file went stays in the window, notes or not.
    if (status == sdb_writer::export_done) {
        // Looked up after the write, so the size shown is that of the finished file on disk.
        const QFileInfo written(file);
        ui->label_written->setText(tr("Written to %1 (%2 bytes)")
                                       .arg(QDir::toNativeSeparators(written.absoluteFilePath()))
                                       .arg(written.size()));
    } else {
        // The first reason stays on the page after the box is gone.
        ui->label_written->setText(lines.isEmpty() ? tr("Nothing written")
                                                   : tr("Nothing written: %1").arg(lines.first()));
    }
    if (status == sdb_writer::export_refused) {
        gates.warn(this, tr("SDB Export"),
                   tr("The simulator could not run this export; nothing was written.\n\n")
                       + lines.join(QLatin1Char('\n')));
    } else if (status == sdb_writer::export_not_written) {
        gates.warn(this, tr("SDB Export"), lines.join(QLatin1Char('\n')));
    } else if (!lines.isEmpty()) {
        gates.inform(this, tr("SDB Export"),
                     tr("Written to %1, with these notes:\n\n").arg(file) + lines.join(QLatin1Char('\n')));
    }
}

void export_sdb::on_pushButton_close_clicked()
{
    // Stored before closing, while the window still has the geometry the user left it with.
    settings_write();
    close();
}

// ------------------------------------------------------------------ settings

void export_sdb::settings_read()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("ExportSDB"));
    // On a first start the value is empty, and restoring from an empty array leaves the window as
    // it is.
    restoreGeometry(settings.value(QStringLiteral("geometry")).toByteArray());
    screen.scrPosition_center(this);
    // Centred by the helper's own width, the window's right edge can pass the screen's.
    screen_info::fit_on_screen(this);
    sdbFile = settings.value(QStringLiteral("sdbFile")).toString();
    // Without a stored folder the first Locate starts at the last project's.
    if (settings.contains(QStringLiteral("sdbPath")))
        sdbPath = settings.value(QStringLiteral("sdbPath")).toString();
    sdbRoot = settings.value(QStringLiteral("sdbRoot")).toString();
    sdbProject = settings.value(QStringLiteral("sdbProject")).toString();
    settings.endGroup();
}

void export_sdb::settings_write()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("ExportSDB"));
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    // Position and size are also stored as plain numbers; settings_read restores from the geometry
    // value alone.
    settings.setValue(QStringLiteral("wx"), x());
    settings.setValue(QStringLiteral("wy"), y());
    settings.setValue(QStringLiteral("width"), width());
    settings.setValue(QStringLiteral("height"), height());
    // Stored whether or not the file is offered now, so working on another project does not make
    // its own project forget it.
    settings.setValue(QStringLiteral("sdbFile"), sdbFile);
    settings.setValue(QStringLiteral("sdbPath"), sdbPath);
    settings.setValue(QStringLiteral("sdbRoot"), sdbRoot);
    settings.setValue(QStringLiteral("sdbProject"), sdbProject);
    settings.endGroup();
    settings.sync();
}
