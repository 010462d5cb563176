#pragma once
// The "SDB Export Manager": shows the current water's elements with their dominant
// solutes, the solutes in use and the reactions of a chosen kind; the user picks the
// solid reactions exported as kinetic ones, chooses the file and exports. The writing
// is sdb_writer's; this window only chooses and reports.

#include "foundation/ui/format_style.h"
#include "foundation/global.h"
#include "foundation/ui/screen_info.h"
#include "sdb_writer.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class sbatch;
struct one_rxn;

QT_BEGIN_NAMESPACE
namespace Ui {
class export_sdb;
}
QT_END_NAMESPACE

class export_sdb : public QWidget
{
    Q_OBJECT

public:
    explicit export_sdb(QWidget *parent = nullptr);
    ~export_sdb() override;
    export_sdb(const export_sdb &) = delete;
    export_sdb &operator=(const export_sdb &) = delete;

    // Binds the batch (not owned; it must outlive the window) and fills the three tables.
    void setup_dataSource(sbatch *batch);
    sbatch *data_source() const { return batch; }

    void populate_elements();
    void populate_elements_composition(int row, const QString &element);
    void populate_elements_composition(int row, const QString &element, const QString &solute);
    void populate_solutes();
    void populate_gases() {}
    // The reactions in use of the list; with type 4 (solid) the exported ones selected.
    void populate_rxns(const QList<one_rxn *> &reactions, int type);

    // The section writers over this window's batch, file name, export list and rows.
    QStringList compile_header() const { return writer().compile_header(); }
    QStringList compile_solids() const { return writer().compile_solids(); }
    QStringList compile_solutes() const { return writer().compile_solutes(); }
    QStringList compile_rxns_kinetic() const { return writer().compile_rxns_kinetic(); }
    QStringList compile_rxns_aqueous() const { return writer().compile_rxns_aqueous(); }
    QStringList compile_water() const { return writer().compile_water(); }
    QStringList compile_lithologies() const { return writer().compile_lithologies(); }
    QStringList compile_burialHistory() const { return writer().compile_burialHistory(); }
    QStringList compile_watercolumn() const { return writer().compile_watercolumn(); }
    QStringList compile_sdbFile() const { return writer().compile_sdbFile(); }

    void settings_read();
    void settings_write();

    // The solid reactions chosen for export, and the element rows.
    const QList<one_rxn *> &exported_reactions() const { return rxnsExport; }
    const QList<one_elementComp> &element_rows() const { return elementsComp; }
    QString file_name() const { return chosen_file(); }

private slots:
    void on_comboBox_rxnType_currentIndexChanged(int index);
    void on_pushButton_locate_clicked();
    void on_pushButton_export_clicked();
    void on_pushButton_close_clicked();
    void on_tableWidget_rxns_cellClicked(int row, int column);
    void on_pushButton_rxnsSelect_clicked();
    void on_pushButton_rxnsClear_clicked();
    void on_tableWidget_elements_cellClicked(int, int) {}
    void on_tableWidget_solutes_cellClicked(int, int) {}

private:
    sdb_writer writer() const;
    // The project file of the bound batch; empty for one not saved yet.
    QString project_file() const;
    // The file an export writes: the one chosen, when it belongs to this project.
    QString chosen_file() const;
    void add_element_row(int row, const one_elementComp &composition);
    void size_columns();

    Ui::export_sdb *ui;
    sbatch *batch = nullptr;
    global glob;
    screen_info screen;
    format_style style;
    QString sdbFile; // the file chosen with Locate, as the dialog returned it
    QString sdbPath; // its folder: where the next Locate starts
    QString sdbRoot; // its name without folder, named in the file's header
    QString sdbProject;                  // the project file it was chosen for
    bool fileOffered = true;             // sdbFile belongs to the bound project (or none is bound)
    QList<one_rxn *> rxnsExport;         // solid reactions of the batch; not owned
    QList<one_elementComp> elementsComp; // one per row of the element table
};
