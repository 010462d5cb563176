// The File Browser tab: the folder tree, reading result files and the data stack.

#include "plots_driver.h"

#include "foundation/ui/dialog_gates.h"
#include "result_files.h"
#include "ui_plots_driver.h"

#include <QDebug>
#include <QEvent>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QColor>
#include <QFont>
#include <QSignalBlocker>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTreeWidgetItemIterator>

namespace {

const char *const iconOpen = ":/icons/folder-open-40px.png";
const char *const iconClosed = ":/icons/folder-40px.png";
const char *const iconEmpty = ":/icons/folder-empty-40px.png";
const char *const iconFile = ":/icons/file-40px.png";
const char *const waterTag = "WATER";

// The resource path of an item's icon, kept beside it for whoever asks what it shows.
constexpr int iconRole = Qt::UserRole + 1;

void set_icon(QTreeWidgetItem *item, const char *path)
{
    item->setIcon(0, QIcon(QString::fromLatin1(path)));
    item->setData(0, iconRole, QString::fromLatin1(path));
}

void append_text(QTextEdit *pane, const QString &text, const QTextCharFormat &format = QTextCharFormat())
{
    QTextCursor c(pane->document());
    c.movePosition(QTextCursor::End);
    if (!pane->document()->isEmpty())
        c.insertBlock();
    // The explicit format keeps the bold blue of a heading from running on into plain lines.
    c.insertText(text, format);
}

// A water's heading, bold and blue; set as a format, as parsing it as markup for every water
// of every pass would cost most of a click.
QTextCharFormat heading_format()
{
    QTextCharFormat f;
    f.setForeground(QColor(Qt::blue));
    f.setFontWeight(QFont::Bold);
    return f;
}

} // namespace

bool plots_driver::is_folder_item(const QTreeWidgetItem *item) const
{
    // Asks the disk at each call: a path that has gone since the listing is neither folder nor
    // file.
    return QFileInfo(item->text(columnPath)).isDir();
}

bool plots_driver::is_file_item(const QTreeWidgetItem *item) const
{
    return QFileInfo(item->text(columnPath)).isFile();
}

// A water listed under its file: no folder or file of the disk is asked about it.
bool plots_driver::is_water_item(const QTreeWidgetItem *item) const
{
    // A water taken out by drop_children has neither parent nor tree and fails this test.
    return item->text(columnPath) == QLatin1String(waterTag) && item->parent() && item->treeWidget();
}

void plots_driver::on_pushButton_loadFiles_clicked()
{
    locate_files();
}

void plots_driver::locate_files()
{
    const QString answer =
        dialog_gates::current().existing_directory(window(), tr("select existing directory"), pathBrowser);
    if (!answer.isEmpty())
        load_files(answer);
}

void plots_driver::load_files(QString path)
{
    pathBrowser = path;
    auto *root = new QTreeWidgetItem;
    root->setText(columnName, QFileInfo(path).fileName());
    root->setText(columnPath, path);
    set_icon(root, iconOpen);

    QTreeWidget *tree = form->treeWidget_directory;
    {
        // The old items are deleted here, so treeSelection must be emptied with them, and the
        // selection slot must not run in between. File records and stacked waters stay until the
        // next selection pass sorts them out.
        const QSignalBlocker block(tree);
        tree->clear();
        treeSelection.clear();
        tree->addTopLevelItem(root);
    }
    tree->setSelectionMode(QAbstractItemView::MultiSelection);
    // The root has to be in the tree already, as an item outside a tree cannot be expanded.
    contents_folder(path, root);
    form->stackedWidget_variables->setCurrentIndex(0);
}

// Lists one level only: a subfolder gets an icon but no children until it is selected itself.
void plots_driver::contents_folder(QString folder, QTreeWidgetItem *item)
{
    item->setExpanded(true);
    // Set by hand because a selection pass blocks the tree's signals, so on_tree_item_expanded is
    // not called then.
    set_icon(item, iconOpen);
    if (result_files::folder_is_empty(folder)) {
        set_icon(item, iconEmpty);
        return;
    }
    for (const result_files::folder_entry &e : result_files::list_folder(folder)) {
        auto *child = new QTreeWidgetItem(item);
        child->setText(columnName, e.name);
        child->setText(columnPath, e.path);
        if (e.folder) {
            set_icon(child, e.empty ? iconEmpty : iconClosed);
            child->setExpanded(false);
        } else {
            set_icon(child, iconFile);
        }
    }
    if (item->childCount() == 0)
        set_icon(item, iconEmpty);
}

void plots_driver::on_tree_item_expanded(QTreeWidgetItem *item)
{
    if (is_folder_item(item))
        set_icon(item, iconOpen);
}

void plots_driver::on_tree_item_collapsed(QTreeWidgetItem *item)
{
    if (is_folder_item(item))
        set_icon(item, iconClosed);
}

void plots_driver::on_checkBox_filesMultiple_clicked(bool checked)
{
    form->treeWidget_directory->setSelectionMode(checked ? QAbstractItemView::MultiSelection
                                                         : QAbstractItemView::SingleSelection);
}

void plots_driver::on_pushButton_filesClearSelection_clicked()
{
    {
        // With the signals blocked no selection pass runs, so the remembered selection and the
        // stack are emptied by hand below. The file records stay.
        const QSignalBlocker block(form->treeWidget_directory);
        form->treeWidget_directory->clearSelection();
    }
    treeSelection.clear();
    dataStack.clear();
}

void plots_driver::drop_children(QTreeWidgetItem *item)
{
    // Deleting the children here would leave dead pointers in the ordered list of the running
    // pass, which still asks them for their tree.
    const QList<QTreeWidgetItem *> children = item->takeChildren();
    dropped.append(children);
}

// Runs one pass over the whole selection. Folders and files act as commands: they are read again,
// listed and deselected. Waters with results stay selected and go on the stack, which is rebuilt
// from nothing, so a deselected water drops out by not being visited.
void plots_driver::on_treeWidget_directory_itemSelectionChanged()
{
    QTreeWidget *tree = form->treeWidget_directory;
    {
        // The handlers deselect items, which would otherwise start this slot again inside itself.
        const QSignalBlocker block(tree);
        // The selection in the order in which the items were selected.
        const QList<QTreeWidgetItem *> now = tree->selectedItems();
        const QSet<QTreeWidgetItem *> nowSet(now.cbegin(), now.cend());
        const QSet<QTreeWidgetItem *> before(treeSelection.cbegin(), treeSelection.cend());
        // Items kept from the last pass come first in their old order, then the new ones. With A
        // and B remembered and B and C selected now, the result is B, C; the stack, and so the
        // points of a plot, follow it.
        QList<QTreeWidgetItem *> ordered;
        for (QTreeWidgetItem *i : std::as_const(treeSelection)) {
            if (nowSet.contains(i))
                ordered.append(i);
        }
        for (QTreeWidgetItem *i : now) {
            if (!before.contains(i))
                ordered.append(i);
        }

        // One edit of the pane for the whole pass: a line at a time costs a layout each.
        QTextCursor pane(form->textEdit_waterDesc->document());
        // The block counts for the whole document, so the edits that append_text makes through its
        // own cursors fall into it.
        pane.beginEditBlock();
        dataStack.clear();
        for (QTreeWidgetItem *item : std::as_const(ordered)) {
            // Items taken out earlier in this pass are no longer in the tree.
            const bool inTree = item->treeWidget() != nullptr;
            // A water dropped with its file earlier in this pass fails the first three tests and
            // lands in the last, where it is only logged. A file that has vanished from the disk
            // ends there too and leaves a line in the pane.
            if (is_water_item(item))
                treeWidget_selected_content(item);
            else if (inTree && is_folder_item(item))
                treeWidget_selected_directory(item);
            else if (inTree && is_file_item(item))
                treeWidget_selected_file(item);
            else if (!is_folder_item(item) && !is_file_item(item))
                treeWidget_selected_content(item);
        }
        pane.endEditBlock();

        const QList<QTreeWidgetItem *> still = tree->selectedItems();
        const QSet<QTreeWidgetItem *> stillSet(still.cbegin(), still.cend());
        treeSelection.clear();
        for (QTreeWidgetItem *i : std::as_const(ordered)) {
            if (stillSet.contains(i))
                treeSelection.append(i);
        }
    }
    // Only items still in the tree were remembered, so the next pass will not meet these again.
    qDeleteAll(dropped);
    dropped.clear();
    treewidget_selected_match();
}

void plots_driver::treeWidget_selected_directory(QTreeWidgetItem *item)
{
    const QString path = item->text(columnPath);
    // Relisting brings back the folder's own level only. A file deeper down loses its row, and
    // treewidget_selected_match then drops its record and its stacked waters.
    drop_children(item);
    contents_folder(path, item);
    // Left selected, the folder would be read again in every later pass.
    item->setSelected(false);
}

void plots_driver::treeWidget_selected_file(QTreeWidgetItem *item)
{
    const QString path = item->text(columnPath);
    one_data_jsdb file = evaluate_jsdbFile(path);

    qsizetype at = -1;
    for (qsizetype k = 0; k < fileList.size(); ++k) {
        if (fileList[k].filePath == file.filePath) {
            at = k;
            break;
        }
    }
    // A file read again replaces its record in place, so the lookups by path find the newest
    // reading.
    if (at >= 0)
        fileList[at] = file;
    else
        fileList.append(file);

    drop_children(item);
    for (const one_water *w : file.waters) {
        auto *child = new QTreeWidgetItem(item);
        // A null water keeps its row, with an empty name; the lookup by name passes over null
        // records.
        child->setText(columnName, w ? w->name : QString());
        child->setText(columnPath, QString::fromLatin1(waterTag));
    }
    item->setSelected(false);
}

one_data_jsdb plots_driver::evaluate_jsdbFile(QString path)
{
    return result_files::read(path);
}

void plots_driver::treeWidget_selected_content(QTreeWidgetItem *item)
{
    QTreeWidgetItem *parentItem = item->parent();
    if (!parentItem || !item->treeWidget()) {
        qDebug() << "PDS: item " << item->text(columnName) << " has no parent folder info";
        return;
    }
    const QString filePath = parentItem->text(columnPath);
    const QString waterName = item->text(columnName);
    QTextEdit *pane = form->textEdit_waterDesc;

    const one_data_jsdb *file = nullptr;
    for (const one_data_jsdb &f : std::as_const(fileList)) {
        if (f.filePath == filePath) {
            file = &f;
            break;
        }
    }
    if (!file) {
        append_text(pane, QStringLiteral("# file ") + filePath + QStringLiteral(" not in file stack"));
        return;
    }
    one_water *water = nullptr;
    for (one_water *w : file->waters) {
        if (w && w->name == waterName) {
            water = w;
            break;
        }
    }
    if (!water) {
        append_text(pane, QStringLiteral("# water ") + waterName + QStringLiteral(" not found"));
        return;
    }

    append_text(pane, QStringLiteral("FILE: ") + water->name, heading_format());
    if (!item->isSelected()) {
        dataStack_remove(water);
        return;
    }
    const one_water_result *r = water->results;
    if (!r) {
        append_text(pane, QStringLiteral("  no result found"));
        // Left selected, the water would be reported again in every later pass.
        item->setSelected(false);
        return;
    }
    // The five lines in one insertion: each one on its own costs as much again.
    append_text(pane, QStringLiteral("  result found\n no. elements : %1\n     solutes  : %2\n     gases    : %3\n"
                                     "     minerals : %4")
                          .arg(r->soln_elem.size())
                          .arg(r->soln_aq.size())
                          .arg(r->soln_gas.size())
                          .arg(r->soln_solidrxns.size()));
    dataStack_plot_add(*file, water);
}

void plots_driver::dataStack_plot_add(const one_data_jsdb &file, one_water *water)
{
    // With the box off, the last water visited is the one that stays.
    if (!form->checkBox_filesMultiple->isChecked())
        dataStack.clear();
    one_data_plot entry = result_files::stack_entry(file, water);
    if (!entry.result)
        return;
    result_files::merge_labels(listExtraLabels, entry.result->label);
    // The place on the stack is the number j that ties a water to its points and surface sets in
    // plot_sets.h.
    dataStack.append(entry);
}

void plots_driver::dataStack_remove(one_water *water)
{
    // The record itself, not its name: two files may hold waters of one name.
    for (qsizetype k = 0; k < dataStack.size(); ++k) {
        if (dataStack[k].water == water) {
            dataStack.removeAt(k);
            return;
        }
    }
}

void plots_driver::treewidget_selected_match()
{
    QSet<QString> paths;
    for (QTreeWidgetItemIterator it(form->treeWidget_directory); *it; ++it)
        paths.insert((*it)->text(columnPath));

    // Backwards, so that a removal does not shift the records still to be checked.
    for (qsizetype k = fileList.size() - 1; k >= 0; --k) {
        if (!paths.contains(fileList[k].filePath))
            fileList.removeAt(k);
    }
    // The water names of each file once, not once for every stacked water.
    QHash<QString, QSet<QString>> names;
    for (const one_data_jsdb &f : std::as_const(fileList)) {
        if (names.contains(f.filePath))
            continue;
        QSet<QString> &n = names[f.filePath];
        for (const one_water *w : f.waters)
            if (w)
                n.insert(w->name);
    }
    for (qsizetype k = dataStack.size() - 1; k >= 0; --k) {
        const one_data_plot &p = dataStack[k];
        const auto f = names.constFind(p.filePath);
        // A water goes when its file has no record left, or when a new reading of the file no
        // longer holds its name.
        if (f == names.cend() || !p.water || !f->contains(p.water->name))
            dataStack.removeAt(k);
    }
}

void plots_driver::treewidget_directory_doubleClicked(QTreeWidgetItem *item, int)
{
    qDebug() << "**DBG** doubleClicked, item " << item->text(columnName) << item->text(columnPath);
    item->setExpanded(!item->isExpanded());
}

bool plots_driver::eventFilter(QObject *watched, QEvent *event)
{
    // Taking the double click here keeps the tree from handling it, so the view's own expanding on
    // a double click does not happen.
    if (watched == form->treeWidget_directory->viewport() && event->type() == QEvent::MouseButtonDblClick)
        return true;
    return QMainWindow::eventFilter(watched, event);
}
