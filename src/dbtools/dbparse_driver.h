#pragma once
// The Data Parser dialog: turns a public data file (EQ3/6 data0, PHREEQC 3, SLOP16) into an
// SQLite thermodynamic database, reports counts and the result code in its message pane,
// and then offers the follow-up actions: read the database back, pick and store its redox
// reactions, and build the solutes reference database.
//
// The dialog keeps every reader, writer and loader it makes for as long as it lives, so
// the evaluation pages never point into a released data set; the pointer members name the
// latest of each kind.

#include "foundation/global.h"
#include "foundation/ui/screen_info.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

QT_BEGIN_NAMESPACE
namespace Ui {
class dbparse_driver;
}
QT_END_NAMESPACE

class QLineEdit;
class dbEQ36v96_read;
class dbEQ36v96_write;
class dbPHQC3_read;
class dbPHQC3_write;
class dbSlop16;
class dbevaluate;
class dbreader;
struct one_rxn;

class dbparse_driver : public QDialog
{
    Q_OBJECT

public:
    // Importer kinds by combo position; -9 when the position has no importer.
    static constexpr int kind_eq36_first = 0;
    static constexpr int kind_eq36 = 1;
    static constexpr int kind_phreeqc = 2;
    static constexpr int kind_slop16 = 3;
    static constexpr int kind_none = -9;
    static int importer_kind(int position);

    // Labels of the two kinds the parser offers beyond the database types of the settings.
    static QString label_phreeqc();
    static QString label_slop16();

    explicit dbparse_driver(QWidget *parent = nullptr);
    ~dbparse_driver() override;

    void settings_defaults();
    void settings_read();
    void settings_write();
    void check_pushButton_Parse_status();

    // Log K and B-dot polynomials of a parsed EQ3/6 set; fit reports go to the pane.
    void set_eqk_polynom_eq36(dbEQ36v96_read *reader);
    void set_eqk_evaluate(one_rxn *rxn);

    // The message pane's lines, for callers that report them elsewhere.
    QStringList messages() const;

private slots:
    void on_comboBox_DBTypes_currentIndexChanged(int index);
    void on_pushButton_Source_clicked();
    void on_pushButton_Target_clicked();
    void on_pushButton_fileSolutesDB_clicked();
    void on_pushButton_Parse_clicked();
    void on_pushButton_Close_clicked();
    void on_pushButton_readDB_clicked();
    void on_pushButton_evaluateRedox_clicked();
    void on_pushButton_evaluateOrgCmpd_clicked();
    void on_pushButton_solutesDB_clicked();
    void on_radioButton_dbParser_clicked(bool checked);
    void on_radioButton_dbSaved_clicked(bool checked);
    void evaluate_cancelled();
    void evaluate_redoxRxns_closed();
    void evaluate_orgCmpds_closed();

private:
    // Runs one importer on the current row's files; the code of its last call.
    int parse_eq36(int position, const QString &source, const QString &target);
    int parse_phreeqc(const QString &source, const QString &target);
    int parse_slop16(const QString &source, const QString &target);
    // Takes the reason of a writer that wrote nothing for the pane's closing lines.
    void report_writer(int code);
    void append_message(const QString &line);
    void append_messages(const QList<QString> &lines);
    // A file picked for the current type: shown in field, stored in files and marked found,
    // logged under heading; " > no change" when the dialog gave none.
    void take_file(const QString &path, QLineEdit *field, QList<QString> &files, bool &found, const QString &heading);
    QString row_source(int row) const;
    QString row_target(int row) const;

    Ui::dbparse_driver *ui;
    global gl;
    screen_info scr;

    QList<QString> dbTypeNames;  // the combo's items: the settings' types, then ours
    int types_stored = 0;        // how many of them are rows of "file_types"
    int idx_dbType = 0;          // combo position in use; the row of the file lists
    QString info_source;
    QString info_format;
    QString info_version;
    QList<thermo_data_type> files_dbtype;
    QList<QString> files_source;
    QList<QString> files_target;
    QString file_solutesDB;
    bool source_found = false;
    bool target_found = false;
    QList<QString> reasons; // why the running parse failed, for the pane's closing lines

    // The latest of each kind, and whether its whole parse (read and write) succeeded.
    dbEQ36v96_read *read_eq36 = nullptr;
    dbEQ36v96_write *write_eq36 = nullptr;
    dbPHQC3_read *read_phqc = nullptr;
    dbPHQC3_write *write_phqc = nullptr;
    dbSlop16 *slop16 = nullptr;
    bool eq36_parsed = false;
    bool phqc_parsed = false;
    bool slop16_parsed = false;

    dbevaluate *page_redox = nullptr;     // owned by the stacked widget
    dbevaluate *page_orgCmpds = nullptr;  // owned by the stacked widget
    dbreader *db_reader = nullptr;        // the loader of the last successful Read Database

    std::vector<std::unique_ptr<dbEQ36v96_read>> kept_read_eq36;
    std::vector<std::unique_ptr<dbEQ36v96_write>> kept_write_eq36;
    std::vector<std::unique_ptr<dbPHQC3_read>> kept_read_phqc;
    std::vector<std::unique_ptr<dbPHQC3_write>> kept_write_phqc;
    std::vector<std::unique_ptr<dbSlop16>> kept_slop16;
    std::vector<std::unique_ptr<dbreader>> kept_readers;
};
