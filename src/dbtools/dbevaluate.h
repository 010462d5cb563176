#pragma once
// The redox-reaction page of the Data Parser: lists the reactions of one parsed or loaded
// data set by type, finds them by text, picks one, several or all of them and stores the
// pick in the table redox_rxns of the data set's database. It computes nothing on them.
//
// The reactions belong to the data set; the page only points at them. A data set built
// from a loaded database shares the loader's records, so the loader must outlive the page's
// use of it (the Data Parser keeps its loaders for its whole life).

#include "foundation/data_struct.h"
#include "foundation/global.h"
#include "foundation/sim_data.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

QT_BEGIN_NAMESPACE
namespace Ui {
class dbevaluate;
}
QT_END_NAMESPACE

// One picked reaction.
struct one_selectedRxn
{
    int idx = 0;             // position in the full list of its reaction type
    one_rxn *rxn = nullptr;  // the data set's record; null when the name was not found
};

class dbevaluate : public QWidget
{
    Q_OBJECT

public:
    explicit dbevaluate(QWidget *parent = nullptr);
    ~dbevaluate() override;

    // Shows the reactions of a parsed data set (not owned); always 0.
    int setup_redoxRxns(one_dbStd *parsed);
    // Shows the reactions of a loaded database, whose records stay the loader's; always 0.
    int setup_redoxRxns(sim_data *loaded);

    // Fills the table with list and empties the selection.
    void populate_table_redoxRxns(QList<one_rxn *> list);
    // Fills the table with the reactions whose name or formula holds text, in any case.
    void search_text_inRxns(QString text, QList<one_rxn *> list);
    // The reaction of that exact name in the full list of the current type.
    one_selectedRxn find_rxn_listAll(QString name) const;

    void settings_write();
    // Stores the selection in redox_rxns of the data set's database, in one transaction.
    void save_db_redoxRxns();

    // The data set shown; null before the first setup.
    const one_dbStd *data_set() const { return dbStd; }
    // The picked reactions, in list order.
    const QList<one_selectedRxn> &selection() const { return selected_rxns; }

signals:
    void signal_evaluate_cancel();
    void signal_evaluateRedoxRxns_close();
    void signal_evaluateOrgCmpds_close();

private slots:
    void on_comboBox_rxnType_currentIndexChanged(int index);
    void on_lineEdit_search_textChanged(const QString &text);
    void on_tableWidget_listRedoxRxns_cellClicked(int row, int column);
    void on_radioButton_redoxRxns_single_clicked(bool);
    void on_radioButton_redoxRxns_multiple_clicked(bool);
    void on_radioButton_redoxRxns_all_clicked(bool);
    void on_pushButton_listRedoxRxns_clear_clicked();
    void on_pushButton_evaluate_clicked();
    void on_pushButton_save_redoxRxns_clicked();
    void on_pushButton_cancel_clicked();
    void on_pushButton_close_clicked();

private:
    // The full reaction list of a combo position (1 to 4); empty for any other.
    QList<one_rxn *> list_of(int position) const;
    void show_data_set();
    void clear_selection();
    void set_mode_single();
    void append_message(const QString &line);

    Ui::dbevaluate *ui;
    global gl;
    one_dbStd *dbStd = nullptr;
    std::unique_ptr<one_dbStd> built; // the data set made from a loaded database
    int page_mode = 0;                // 0 redox reactions, 1 organic compounds
    QList<QString> selected_names;    // parallel to selected_rxns
    QList<one_selectedRxn> selected_rxns;
};
