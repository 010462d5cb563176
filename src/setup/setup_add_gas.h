#pragma once
// The gas browser: picks one gas of the loaded database that the chemical system lacks.
// Reads the batch and the database and changes neither; the page reads gas_selected()
// after the dialog was accepted.

#include "foundation/ui/format_style.h"
#include "foundation/global.h"
#include "foundation/ui/screen_info.h"

#include <QDialog>
#include <QList>
#include <QString>

class dbreader;
class sbatch;
struct one_gas;
struct one_rxn;

QT_BEGIN_NAMESPACE
namespace Ui {
class setup_add_gas;
}
QT_END_NAMESPACE

class setup_add_gas : public QDialog
{
    Q_OBJECT

public:
    // Lists the database's gases that the batch lacks; neither pointer is owned.
    setup_add_gas(sbatch *batch, dbreader *reader, QWidget *parent = nullptr);
    ~setup_add_gas() override;
    setup_add_gas(const setup_add_gas &) = delete;
    setup_add_gas &operator=(const setup_add_gas &) = delete;

    // The database's record of the gas last chosen; null until a row with gas data.
    one_gas *gas_selected() { return gas_chosen; }

    void setup_tables();
    void accumulate_gasesList();
    void populate_table_gases();
    void settings_read();
    void settings_write();

public slots:
    void on_lineEdit_search_textChanged(const QString &text);
    void on_tableWidget_gases_cellClicked(int row, int column);
    void on_pushButton_select_clicked();
    void on_pushButton_cancel_clicked();

private:
    Ui::setup_add_gas *ui;
    sbatch *batch;
    dbreader *db_reader;
    QList<one_rxn *> gases_all;     // gas reactions whose gas the batch lacks, database order
    QList<one_rxn *> gases_shown;   // the search result; row i is entry i
    one_rxn *gas_rxn_clicked = nullptr;
    one_gas *gas_chosen = nullptr;
    global glob;
    screen_info screen;
    format_style fmt;
};
