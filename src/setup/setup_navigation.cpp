// The page's tabs: the tab operations that the tab bar and the Navigate menu share.

#include "setup.h"

#include "foundation/sbatch.h"
#include "ui_setup.h"

namespace {

// Makes the tab current; false when that was needed, since the tab bar's change then runs
// the tab operation itself.
bool already_current(QTabWidget *tabs, QWidget *page)
{
    if (tabs->currentWidget() == page)
        return true;
    tabs->setCurrentWidget(page);
    return tabs->currentWidget() != page;
}

} // namespace

void setup::on_tabWidget_Setup_currentChanged(int index)
{
    switch (index) {
    case 0:
        tabWidget_chemicalSystem();
        break;
    case 1:
        tabWidget_rxnsSet();
        break;
    case 2:
        tabWidget_waterComposition();
        break;
    case 3:
        tabWidget_autoConfiguration();
        break;
    default:
        break;
    }
}

void setup::tabWidget_chemicalSystem()
{
    if (!already_current(ui->tabWidget_Setup, ui->tabWidget_chemSystem))
        return;
    ui->pushButton_SUMixing->setChecked(false);
    ui->pushButton_SUTitration->setChecked(false);
}

void setup::tabWidget_rxnsSet()
{
    if (!already_current(ui->tabWidget_Setup, ui->tabWidget_rxnSet))
        return;
    if (batch)
        rxnsMatrix_fill_elements();
    ui->pushButton_SUMixing->setChecked(false);
    ui->pushButton_SUTitration->setChecked(false);
}

void setup::tabWidget_waterComposition()
{
    if (!already_current(ui->tabWidget_Setup, ui->tabWidget_waterComp))
        return;
    if (batch) {
        screen_solutes_on_rxns();
        accumulate_list_waters();
        populate_stackedWidget_Waters(current_water());
    }
    ui->pushButton_SUMixing->setChecked(false);
    ui->pushButton_SUTitration->setChecked(false);
}

void setup::tabWidget_autoConfiguration()
{
    already_current(ui->tabWidget_Setup, ui->tabWidget_autoConfig);
    populate_sW_Waters_solnProperties(current_water());
}
