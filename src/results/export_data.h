#pragma once
// The export dialog: the user picks one water of the open batch, a file type, a delimiter
// and the sections to write, and presses Export; a save-file dialog names the file. The
// content is export_format's; the dialog only reads its boxes and writes the file.
//
// Modeless: the batch may change while it is open, so every export rereads the batch's
// waters and refuses a water that the batch no longer lists.

#include "export_format.h"
#include "foundation/global.h"
#include "foundation/ui/screen_info.h"

#include <QDialog>
#include <QList>
#include <QString>

class sbatch;
struct one_water;

QT_BEGIN_NAMESPACE
namespace Ui {
class export_data;
}
QT_END_NAMESPACE

class export_data : public QDialog
{
    Q_OBJECT

public:
    explicit export_data(QWidget *parent = nullptr);
    ~export_data() override;
    export_data(const export_data &) = delete;
    export_data &operator=(const export_data &) = delete;

    // Binds the batch (not owned) and chooses its water at index, a valid index.
    void setup_water(sbatch *batch, int index);
    // Shows the project file and clears every section box.
    void setup_window();
    // File name of path in the file field; "Path" and its folder in the path list.
    void set_jsdbFile_fields(QString path);
    void settings_read();
    void settings_write();

    // Builds rows and lines from the boxes, the delimiter and the chosen water.
    void generate_content();
    void collect_data_header();
    void collect_data_model();
    void collect_data_water();
    void collect_data_result();
    void generate_content_stdText();

    // The sections the boxes choose now.
    export_format::sections chosen_sections() const;
    int water_index() const { return idx_water; }
    one_water *chosen_water() const { return water; }
    const QList<QString> &content_lines() const { return lines; }

public slots:
    void on_comboBox_waters_currentIndexChanged(int index);
    void on_pushButton_exportFile_clicked();
    void on_pushButton_close_clicked();
    void on_checkBox_modelAll_clicked(bool on);
    void on_checkBox_waterAll_clicked(bool on);
    void on_checkBox_resultAll_clicked(bool on);
    void on_checkBox_modelSetup_clicked(bool on);
    void on_checkBox_modelSolutes_clicked(bool on);
    void on_checkBox_modelRxnsEq_clicked(bool on);
    void on_checkBox_modelRxnsSat_clicked(bool on);
    void on_checkBox_waterComp_clicked(bool on);
    void on_checkBox_waterOptions_clicked(bool on);
    void on_checkBox_resultProps_clicked(bool on);
    void on_checkBox_resultSolutes_clicked(bool on);
    void on_checkBox_resultGamma_clicked(bool on);
    // The unit lists and the path list choose nothing: the export writes every unit.
    void on_comboBox_compUnits_currentIndexChanged(int) {}
    void on_comboBox_soluteUnits_currentIndexChanged(int) {}
    void on_comboBox_path_activated(int) {}

private:
    Ui::export_data *ui;
    global glob;
    screen_info screen;
    sbatch *batch = nullptr;          // the batch exported from, not owned
    one_water *water = nullptr;       // the chosen water, the batch's
    int idx_water = -1;               // its index in the batch's water list
    QString exportFile;               // the last file written
    QString exportBase;               // base name kept in the settings
    QString pathCurrent;              // start folder of the save-file dialog
    QList<QList<QString>> rows;       // the export's table
    QList<QString> lines;             // its text lines

    // Rereads the batch's waters into the water list; false when the chosen water is
    // no longer among them (the list then chooses the first water).
    bool sync_waters();
    void message(const QString &line);
};
