// The Data Parser's actions after a parse: read the target back, show the redox-reaction
// page on the parsed or the loaded data, and build the solutes reference database.
#include "dbparse_driver.h"
#include "ui_dbparse_driver.h"

#include "importers/dbEQ36v96_read.h"
#include "importers/dbPHQC3_read.h"
#include "importers/dbSlop16.h"
#include "dbevaluate.h"
#include "thermodb/dbreader.h"
#include "importers/dbsolutes_write.h"

#include <QDebug>

// Reads the target file with a fresh loader and makes it db_reader only when the code is 0. After
// a failure db_reader still names the loader of the last good read, so the redox page can go on
// working from that one.
void dbparse_driver::on_pushButton_readDB_clicked()
{
    const QString path = ui->lineEdit_Target->text();
    sim_data given;
    given.dbtype = enum_at(ui->comboBox_DBTypes->currentIndex(), thermoddem_19, eq36_96_cmp);
    given.dbref = path;
    // Every loader stays with the dialog: a page may still show the records of an earlier one.
    kept_readers.push_back(std::make_unique<dbreader>());
    // The plain pointer stays valid when kept_readers grows: the vector then moves its unique_ptr
    // elements, not the loaders they own.
    dbreader *loader = kept_readers.back().get();
    const int code = loader->db_retrieve_data(&given);
    if (code == 0) {
        db_reader = loader;
        db_reader->sdata->dbref = path;
        ui->radioButton_dbSaved->setEnabled(true);
        // The two radio buttons decide which data set Redox Reactions uses, so a good read
        // switches that choice from the parsed data to the loaded data.
        ui->radioButton_dbSaved->setChecked(true);
        ui->radioButton_dbParser->setChecked(false);
        ui->pushButton_evaluateRedox->setEnabled(true);
    } else {
        // The buttons stay as they were; the pane says why.
        append_message(QStringLiteral(" > Read Database failed, code ") + QString::number(code));
        // An unknown type gets its own line. For other codes an empty problem list is taken to
        // mean that the file could not be opened. Whatever problems the loader did record follow
        // in either case.
        if (code == dbreader::load_unknown_dbtype)
            append_message(QStringLiteral(" > the database loader reads the four EQ3/6 data types only"));
        else if (loader->problems().isEmpty())
            append_message(QStringLiteral(" > cannot open the database file [ ") + path + QStringLiteral(" ]"));
        for (const QString &line : loader->problems())
            append_message(QStringLiteral(" > ") + line);
    }
    // This line also runs after a failure, so it asks loader and not db_reader, which may still be
    // null or name an earlier read.
    qDebug() << " readDB for evaluation : err " << code << " rxn.aq count " << loader->sdata->rxnsAq.size();
}

// Compares the combo position directly with the enum value eq36_96_cmp, so this type's place in
// the combo must stay equal to its enum value.
void dbparse_driver::on_pushButton_evaluateRedox_clicked()
{
    if (ui->comboBox_DBTypes->currentIndex() != eq36_96_cmp) {
        append_message(QStringLiteral(" > Redox Reactions works on the first data type only [ ")
                       + ui->comboBox_DBTypes->itemText(eq36_96_cmp) + QStringLiteral(" ]"));
        return;
    }
    if (ui->radioButton_dbParser->isChecked()) {
        // The page stores into the database the parse wrote, so only a complete parse will do.
        if (!read_eq36 || !eq36_parsed) {
            append_message(QStringLiteral(" > Redox Reactions needs a successful parse of an EQ3/6 data file"));
            return;
        }
        ui->stackedWidget->setCurrentWidget(page_redox);
        page_redox->setup_redoxRxns(static_cast<one_dbStd *>(read_eq36));
    } else if (ui->radioButton_dbSaved->isChecked() && db_reader) {
        // Reached only with a loader left by a successful read. With the saved database chosen and
        // no such loader, the click changes nothing.
        ui->stackedWidget->setCurrentWidget(page_redox);
        page_redox->setup_redoxRxns(db_reader->sdata);
    }
}

void dbparse_driver::on_pushButton_evaluateOrgCmpd_clicked() {}

// Picks the branch by the importer kind of the combo position, and each branch wants both a reader
// and the flag of its complete parse. Only the first kind reports a write and returns from its
// branch; the other three kinds, once past their check, break out to the closing line that says
// the database is unchanged.
void dbparse_driver::on_pushButton_solutesDB_clicked()
{
    dbsolutes_write writer;
    const int kind = importer_kind(ui->comboBox_DBTypes->currentIndex());
    const QString refused =
        QStringLiteral(" > Solutes DB needs a successful parse of the selected data type");
    switch (kind) {
    case kind_eq36_first: {
        if (!read_eq36 || !eq36_parsed) {
            append_message(refused);
            return;
        }
        // setup_solutesDB returns a code, and only write_ok counts as written; any other value is
        // shown as a number in the pane.
        const int code = writer.setup_solutesDB(eq36_96_cmp, file_solutesDB, read_eq36);
        append_message(code == dbsolutes_write::write_ok
                           ? QStringLiteral(" > Solutes database written : ") + file_solutesDB
                           : QStringLiteral(" > Solutes database not written, code ") + QString::number(code));
        return;
    }
    case kind_eq36:
        if (!read_eq36 || !eq36_parsed) {
            append_message(refused);
            return;
        }
        writer.modify_solutesDB_EQ36(eq36_96_cmp, file_solutesDB, read_eq36);
        break;
    case kind_phreeqc:
        if (!read_phqc || !phqc_parsed) {
            append_message(refused);
            return;
        }
        writer.modify_solutesDB_PHQ3(pqc_3_dat, file_solutesDB, read_phqc);
        break;
    case kind_slop16:
        if (!slop16 || !slop16_parsed) {
            append_message(refused);
            return;
        }
        writer.modify_solutesDB_SLOP(llnl_slop16, file_solutesDB, slop16);
        break;
    // Positions without an importer (kind_none, -9) end here and get the same refusal as a missing
    // parse.
    default:
        qDebug() << "DP:  #### datbase id incorrectly set for solute database.";
        append_message(refused);
        return;
    }
    // Only the first EQ3/6 set builds the reference; the others are not merged into it.
    append_message(QStringLiteral(" > Solutes database unchanged: only the first data type builds it"));
}

void dbparse_driver::on_radioButton_dbParser_clicked(bool) {}

void dbparse_driver::on_radioButton_dbSaved_clicked(bool) {}

// Cancelling and both closing slots only bring the parser page back to the front. The evaluation
// page is neither deleted nor cleared here, which is why the data it shows has to stay alive.
void dbparse_driver::evaluate_cancelled() { ui->stackedWidget->setCurrentWidget(ui->page_driver); }

void dbparse_driver::evaluate_redoxRxns_closed() { ui->stackedWidget->setCurrentWidget(ui->page_driver); }

void dbparse_driver::evaluate_orgCmpds_closed() { ui->stackedWidget->setCurrentWidget(ui->page_driver); }
