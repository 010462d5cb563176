/*
 * Builds the plots window, keeps its geometry and browser path between sessions and shuts it down.
 * The constructor fixes the controls, lifts the form's menu into a scrolling dock and calls
 * settings_read before setup_ui_initial, because the second loads the folder that the first put in
 * pathBrowser. setup_ui_initial empties the tree, tables and lists that the browser and variable
 * code fill later. Closing runs through closeEvent, which stores the settings and calls
 * cleanupPlotWindows; the destructor frees the docks that are left.
 */
#include "plots_driver.h"

#include "foundation/ui/screen_info.h"
#include "foundation/ui/dialog_gates.h"
#include "surface_config.h"
#include "ui_plots_driver.h"
#include "variable_lists.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QFileInfo>
#include <QHeaderView>
#include <QScrollArea>
#include <QSettings>
#include <QSignalBlocker>
#include <QStandardItemModel>

#include <algorithm>

namespace {

const char *const settingsGroup = "plots_driver";

} // namespace

plots_driver::plots_driver(QWidget *parent) : QMainWindow(parent), form(new Ui::plots_driver)
{
    form->setupUi(this);

    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);

    form->checkBox_splitFiles->setChecked(false);
    form->checkBox_splitFiles->setEnabled(true);
    form->checkBox_axisX_log->setChecked(false);
    form->checkBox_axisY_log->setChecked(false);
    form->pushButton_setVariableX->setEnabled(false);
    form->pushButton_setVariableY->setEnabled(false);
    form->lineEdit_variableX->setReadOnly(true);
    form->lineEdit_variableY->setReadOnly(true);
    form->pushButton_plot->setEnabled(false);
    // Nothing enables it again.
    form->pushButton_resetDock->setEnabled(false);

    form->textEdit_waterDesc->setReadOnly(true);
    // Only ever appended to: an undo history would keep a second copy of it.
    form->textEdit_waterDesc->setUndoRedoEnabled(false);
    form->textEdit_waterDesc->setStyleSheet(QStringLiteral("font: regular;"));

    for (QWidget *w : std::initializer_list<QWidget *>{form->label_grids, form->label_nxSurface, form->label_nySurface,
                                                      form->lineEdit_nxSurface, form->lineEdit_nySurface})
        w->hide();
    form->lineEdit_nxSurface->setEnabled(false);
    form->lineEdit_nySurface->setEnabled(false);
    form->lineEdit_nxSurface->setToolTip(tr("1 to %1").arg(surface_config::grid_cap));
    form->lineEdit_nySurface->setToolTip(tr("1 to %1").arg(surface_config::grid_cap));

    // With the central widget hidden, the docked menu can take the whole window.
    centralWidget()->hide();
    form->dockWidget_menu->setAllowedAreas(Qt::LeftDockWidgetArea);
    form->dockWidget_menu->setFeatures(QDockWidget::NoDockWidgetFeatures);
    addDockWidget(Qt::LeftDockWidgetArea, form->dockWidget_menu);
    // The menu's controls lie at fixed places: on a screen lower than the window they scroll.
    QWidget *menu = form->dockWidget_menu->widget();
    // The scroll area resizes its widget to fit, so without a minimum size it would squeeze the
    // menu instead of scrolling it. The right edge of a QRect is left plus width minus 1: children
    // from 0 and 300 wide end at 299, which gives a minimum of 303.
    menu->setMinimumSize(menu->childrenRect().bottomRight().x() + 4, menu->childrenRect().bottomRight().y() + 4);
    auto *menuScroll = new QScrollArea;
    menuScroll->setObjectName(QStringLiteral("scrollArea_menu"));
    menuScroll->setFrameShape(QFrame::NoFrame);
    menuScroll->setWidgetResizable(true);
    menuScroll->setWidget(menu);
    form->dockWidget_menu->setWidget(menuScroll);

    form->treeWidget_directory->setSelectionBehavior(QAbstractItemView::SelectRows);
    form->treeWidget_directory->setSelectionMode(QAbstractItemView::ExtendedSelection);
    form->treeWidget_directory->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (QTableWidget *t : {form->tableWidget_waterProps, form->tableWidget_solutes, form->tableWidget_solids})
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);

    {
        // Filling a combo box changes its current index, and setupUi connects the slots named
        // after these boxes; unblocked, they would run before the tables are set up.
        const QSignalBlocker b1(form->comboBox_solutesSort), b2(form->comboBox_solidsSort),
            b3(form->comboBox_category);
        form->comboBox_solutesSort->clear();
        form->comboBox_solidsSort->clear();
        form->comboBox_category->clear();
        form->comboBox_category->addItems({tr("Water"), tr("Solutes"), tr("Solids"), tr("Gases")});
    }
    // "Gases" is shown but cannot be chosen.
    if (auto *model = qobject_cast<QStandardItemModel *>(form->comboBox_category->model()))
        model->item(3)->setEnabled(false);

    form->checkBox_filesMultiple->setStyleSheet(QStringLiteral("font-size:12px;"));
    form->pushButton_filesClearSelection->setStyleSheet(QStringLiteral("font-size:12px;"));

    settings_read();
    setup_ui_initial();
}

plots_driver::~plots_driver()
{
    // The docks have no parent: they go with the window.
    for (const QPointer<QDockWidget> &d : allDocks)
        delete d.data();
    // A selection pass empties this list at its end; whatever is still in it belongs to no tree
    // and has no other owner.
    qDeleteAll(dropped);
    delete form;
}

void plots_driver::setup_ui_initial()
{
    form->pushButton_setVariableX->setMaximumWidth(40);
    form->pushButton_setVariableX->setFixedSize(40, 24);
    form->pushButton_setVariableY->setFixedSize(40, 24);

    fileList.clear();
    dataStack.clear();

    QTreeWidget *tree = form->treeWidget_directory;
    tree->clear();
    tree->setIndentation(14);
    tree->setColumnCount(columnCount);
    // The hidden column tells the kind of an item: a folder or file carries its path there, a
    // water the fixed tag of the browser code.
    tree->setColumnHidden(columnPath, true);
    QHeaderView *header = tree->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setMinimumHeight(20);
    header->setDefaultAlignment(Qt::AlignCenter);
    tree->setHeaderLabels({tr("folder / file / water"), QStringLiteral(" ")});
    tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tree->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    tree->setSelectionMode(QAbstractItemView::MultiSelection);
    tree->setColumnWidth(columnName, tree->width());
    tree->setStyleSheet(QStringLiteral("QTreeWidget { font: regular; font-size: 12px; } QTreeWidget::item { "
                                       "border-top: none; border-bottom: 0.5px solid #ddd; height: 18px; }"));

    // setChecked sends no clicked signal, so the slot that switches the selection mode does not
    // run; the mode set above has to agree with the box.
    form->checkBox_filesMultiple->setChecked(true);

    // These two are plain methods, not slots, so no connection by name reaches them.
    // UniqueConnection keeps a repeated call from connecting them twice.
    connect(tree, &QTreeWidget::itemExpanded, this, &plots_driver::on_tree_item_expanded, Qt::UniqueConnection);
    connect(tree, &QTreeWidget::itemCollapsed, this, &plots_driver::on_tree_item_collapsed, Qt::UniqueConnection);

    for (QTableWidget *t : {form->tableWidget_waterProps, form->tableWidget_solutes, form->tableWidget_solids}) {
        // Clearing could change the selection, whose slots would then edit the lists of selected
        // variables halfway through the setup.
        const QSignalBlocker block(t);
        t->clear();
        t->setColumnCount(1);
        t->setRowCount(0);
        t->horizontalHeader()->setVisible(false);
        t->horizontalHeader()->setStretchLastSection(true);
        t->setSelectionMode(QAbstractItemView::MultiSelection);
        t->verticalHeader()->setMinimumSectionSize(14);
    }
    form->tableWidget_waterProps->setHorizontalHeaderLabels({tr("variables")});

    {
        const QSignalBlocker b1(form->comboBox_solutesType), b2(form->comboBox_solidsType);
        form->comboBox_solutesType->clear();
        form->comboBox_solutesType->addItems(variable_lists::solute_types());
        form->comboBox_solutesType->setCurrentIndex(0);
        form->comboBox_solidsType->clear();
        form->comboBox_solidsType->addItems(variable_lists::solid_types());
        form->comboBox_solidsType->setCurrentIndex(0);
    }

    setup_table_waterProps();

    {
        const QSignalBlocker b1(form->comboBox_solutesSort), b2(form->comboBox_solidsSort);
        form->comboBox_solutesSort->clear();
        form->comboBox_solutesSort->addItems(
            {tr("default sorting"), tr("show only basis species"), tr("organize by elements")});
        form->comboBox_solutesSort->setCurrentIndex(0);
        form->comboBox_solidsSort->clear();
        // Positions 1 and 2 are the values that sort_solidsTable takes. The leading blanks make
        // the third entry read as a variant of the second.
        form->comboBox_solidsSort->addItems({tr("default sorting"), tr("alphabetical, case insensitive"),
                                             QStringLiteral("              ") + tr("case sensitive")});
        form->comboBox_solidsSort->setCurrentIndex(0);
    }

    // Emptying the list deletes no dock: allDocks still holds them for the destructor.
    dockList.clear();
    countDocks = 0;

    // On a first start the path is empty, and a remembered folder may be gone; the tree then stays
    // empty.
    if (!pathBrowser.isEmpty() && QFileInfo::exists(pathBrowser))
        load_files(pathBrowser);
}

void plots_driver::settings_read()
{
    QSettings s;
    s.beginGroup(QLatin1String(settingsGroup));
    const QByteArray geometry = s.value(QStringLiteral("geometry")).toByteArray();
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    pathBrowser = s.value(QStringLiteral("browserPath")).toString();
    s.endGroup();
    // Runs even without stored geometry, as the form itself may be taller than the screen, and a
    // stored place may lie on a screen that is gone.
    fit_to_screen();
}

void plots_driver::fit_to_screen()
{
    // A screen lower than the form: the window takes the height there is, the menu scrolls.
    const QMargins frame = screen_info::frame_of(*this);
    const int room = screen_info::available_of(*this).height() - frame.top() - frame.bottom();
    if (room > 0 && room < minimumHeight()) {
        QDockWidget *menu = form->dockWidget_menu;
        // Window and menu give up the same height: with a window minimum of 760, a menu minimum of
        // 740 and room for 700, the menu goes down to 680 and the window to 700. The menu comes
        // first because the difference is taken from the window's minimum, which the next line
        // overwrites.
        menu->setMinimumHeight(std::max(0, menu->minimumHeight() - (minimumHeight() - room)));
        setMinimumHeight(room);
    }
    screen_info::fit_on_screen(this);
}

void plots_driver::settings_write()
{
    QSettings s;
    s.beginGroup(QLatin1String(settingsGroup));
    s.setValue(QStringLiteral("geometry"), saveGeometry());
    s.setValue(QStringLiteral("browserPath"), pathBrowser);
    s.endGroup();
    s.sync();
}

void plots_driver::reset_docks()
{
    form->dockWidget_menu->setFloating(false);
    form->dockWidget_menu->setVisible(true);
}

void plots_driver::closeEvent(QCloseEvent *event)
{
    settings_write();
    cleanupPlotWindows();
    event->accept();
}

void plots_driver::on_pushButton_close_clicked()
{
    settings_write();
    // Leads to closeEvent, which stores the settings once more and lets the chart docks go.
    close();
}

void plots_driver::on_pushButton_resetDock_clicked()
{
    reset_docks();
    form->dockWidget_menu->move(5, 60);
    form->dockWidget_menu->resize(300, 700);
}

void plots_driver::notice(const QString &text)
{
    // Goes through the dialog gate, as the browser's folder question does, so the current gate
    // decides how it is shown. The answer is dropped, as OK is the only button.
    dialog_gates::message_box box;
    box.text = text;
    box.buttons = {tr("OK")};
    box.pos = pos() + QPoint(150, 150);
    dialog_gates::current().message(box);
}
