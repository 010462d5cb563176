/*
 * Runs the dialog that converts thermodynamic source data files into database files, one source
 * and target path per database type. The combo box row number is the shared key: it indexes the
 * path lists, selects the importer and becomes the stored type number. settings_read fills names
 * and paths before the combo box is built, and Parse saves the settings, calls the parse function
 * for that kind and logs the outcome. Each parse function returns 0 on success or a code, leaving
 * its explanations in reasons.
 */
#include "dbparse_driver.h"
#include "ui_dbparse_driver.h"

#include "importers/dbEQ36v96_read.h"
#include "importers/dbEQ36v96_write.h"
#include "importers/dbPHQC3_read.h"
#include "importers/dbPHQC3_write.h"
#include "importers/dbSlop16.h"
#include "dbevaluate.h"
#include "importers/dbimport_run.h"
#include "dbparse_fit.h"
#include "thermodb/dbreader.h"
#include "importers/db_sqlite.h"
#include "foundation/ui/dialog_gates.h"

#include <QFileInfo>
#include <QSettings>
#include <QSignalBlocker>

namespace {
// The texts of a row that names no file, as the main window writes them at start-up.
const QString source_not_set = QStringLiteral("source database file not set");
// Both texts pass through QFileInfo::exists like a path, so a row that holds one normally counts
// as not found.
const QString target_not_set = QStringLiteral("output database file not set");
// Rows of the parser's own kinds. They stay out of "file_types", whose size the main window
// checks against its list of database types at every start.
const QString extra_rows = QStringLiteral("file_types_extra");
} // namespace

// Maps a combo box position to its importer. The first EQ3/6 set has its own kind because only its
// successful parse opens the redox page. Positions outside the listed cases, such as -1 for an
// empty combo box or a further name from the settings, get kind_none.
int dbparse_driver::importer_kind(int position)
{
    switch (position) {
    case eq36_96_cmp: return kind_eq36_first;
    case eq36_96_geo:
    case eq36_96_sup:
    case eq36_96_ymp: return kind_eq36;
    case pqc_3_dat: return kind_phreeqc;
    case llnl_slop16: return kind_slop16;
    default: return kind_none;
    }
}

QString dbparse_driver::label_phreeqc() { return QStringLiteral("PHREEQC 3: phreeqc.dat with marker lines"); }

QString dbparse_driver::label_slop16() { return QStringLiteral("SLOP16: slop16.dat"); }

// settings_read has to run before the combo box is filled, because the loop takes its entries from
// dbTypeNames and a change of index looks up the path lists.
dbparse_driver::dbparse_driver(QWidget *parent) : QDialog(parent), ui(new Ui::dbparse_driver), scr(nullptr)
{
    ui->setupUi(this);
    settings_defaults();

    // Buttons in a QDialog are auto-default, so without this the Enter key could trigger one of
    // them.
    for (QPushButton *b : {ui->pushButton_Close, ui->pushButton_Source, ui->pushButton_Target,
                           ui->pushButton_Parse, ui->pushButton_readDB, ui->pushButton_evaluateRedox,
                           ui->pushButton_evaluateOrgCmpd, ui->pushButton_fileSolutesDB, ui->pushButton_solutesDB})
        b->setAutoDefault(false);
    ui->textEdit_Messages->setReadOnly(true);
    for (QLineEdit *e : {ui->lineEdit_Source, ui->lineEdit_Target, ui->lineEdit_solutesDB})
        e->setReadOnly(true);
    // The list type is spelled out because the entries are push buttons and radio buttons, from
    // which no common pointer type can be deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{ui->pushButton_evaluateRedox, ui->pushButton_evaluateOrgCmpd,
                                                       ui->pushButton_solutesDB, ui->radioButton_dbParser,
                                                       ui->radioButton_dbSaved})
        w->setEnabled(false);
    ui->pushButton_readDB->setEnabled(true);

    settings_read();

    ui->comboBox_DBTypes->clear();
    for (qsizetype i = 0; i < dbTypeNames.size(); ++i)
        ui->comboBox_DBTypes->addItem(dbTypeNames.at(i), int(i));

    // Shows row 0 whatever was selected in an earlier session. row_source and row_target keep this
    // valid even when the lists are empty.
    idx_dbType = 0;
    source_found = QFileInfo::exists(row_source(0));
    ui->lineEdit_Source->setText(row_source(0));
    target_found = QFileInfo::exists(row_target(0));
    ui->lineEdit_Target->setText(row_target(0));
    ui->lineEdit_solutesDB->setText(file_solutesDB);

    ui->stackedWidget->setCurrentWidget(ui->page_driver);
    page_redox = new dbevaluate(ui->stackedWidget);
    ui->stackedWidget->insertWidget(1, page_redox);
    // These string-based connections are resolved at run time: a renamed signal or slot still
    // compiles, and the page then no longer returns here.
    connect(page_redox, SIGNAL(signal_evaluate_cancel()), this, SLOT(evaluate_cancelled()));
    connect(page_redox, SIGNAL(signal_evaluateRedoxRxns_close()), this, SLOT(evaluate_redoxRxns_closed()));
    page_orgCmpds = new dbevaluate(ui->stackedWidget);
    ui->stackedWidget->insertWidget(2, page_orgCmpds);
    connect(page_orgCmpds, SIGNAL(signal_evaluate_cancel()), this, SLOT(evaluate_cancelled()));
    connect(page_orgCmpds, SIGNAL(signal_evaluateOrgCmpds_close()), this, SLOT(evaluate_orgCmpds_closed()));

    check_pushButton_Parse_status();
}

dbparse_driver::~dbparse_driver() { delete ui; }

void dbparse_driver::settings_defaults()
{
    info_format = gl.default_format_jsdb();
    info_version = gl.version_database();
}

// Gives an empty path for a row outside the list. An empty path never exists on disk, so Parse
// stays disabled for such a row.
QString dbparse_driver::row_source(int row) const
{
    return row >= 0 && row < files_source.size() ? files_source.at(row) : QString();
}

QString dbparse_driver::row_target(int row) const
{
    return row >= 0 && row < files_target.size() ? files_target.at(row) : QString();
}

// Rebuilds the type names first and then exactly one path row per name, so the three file lists
// and the combo box keep the same length and order.
void dbparse_driver::settings_read()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("DEFAULT"));
    dbTypeNames.clear();
    const int names = settings.beginReadArray(QStringLiteral("DBTypes"));
    for (int i = 0; i < names; ++i) {
        settings.setArrayIndex(i);
        dbTypeNames.append(settings.value(QStringLiteral("aDBType")).toString());
    }
    settings.endArray();
    settings.endGroup();
    // Positions 0 to 3 are the EQ3/6 sets and 4, 5 the PHREEQC and SLOP16 importers, however
    // many names the settings hold.
    const QList<QString> eq36 = gl.dbtypes_list();
    // Tops up a short list from the built-in names by position. With two names stored and four
    // built in, names 2 and 3 are added and the stored two stay.
    while (dbTypeNames.size() < eq36.size())
        dbTypeNames.append(eq36.at(dbTypeNames.size()));
    // Marks the border between the two settings arrays, so it must be taken before the parser's
    // own labels are appended. With four names it is 4: rows 0 to 3 belong to "file_types", rows 4
    // and 5 to the extra array.
    types_stored = int(dbTypeNames.size());
    if (dbTypeNames.size() == pqc_3_dat)
        dbTypeNames.append(label_phreeqc());
    // Relies on the step above: a list of four names first grows to five and only then matches
    // here. A list that already holds five gains just this label.
    if (dbTypeNames.size() == llnl_slop16)
        dbTypeNames.append(label_slop16());

    settings.beginGroup(QStringLiteral("DBParser"));
    restoreGeometry(settings.value(QStringLiteral("geometry")).toByteArray());
    scr.scrPosition_center(this);
    files_dbtype.clear();
    files_source.clear();
    files_target.clear();
    // One row per type name: rows the settings lack read as not set, rows beyond the names go.
    auto readRows = [&](const QString &array, int first, int last) {
        const int stored = settings.beginReadArray(array);
        for (int row = first; row < last; ++row) {
            QString source = source_not_set;
            QString target = target_not_set;
            // Array entries count from the start of their own range: with first = 4, row 5 is
            // entry 1. A stored entry that lacks a key yields an empty path, not the "not set"
            // text.
            if (row - first < stored) {
                settings.setArrayIndex(row - first);
                source = settings.value(QStringLiteral("file_source")).toString();
                target = settings.value(QStringLiteral("file_target")).toString();
            }
            files_dbtype.append(thermo_data_type(row));
            files_source.append(source);
            files_target.append(target);
        }
        settings.endArray();
    };
    readRows(QStringLiteral("file_types"), 0, types_stored);
    readRows(extra_rows, types_stored, int(dbTypeNames.size()));
    file_solutesDB = settings.value(QStringLiteral("file_solutesDB")).toString();
    settings.endGroup();
}

// Mirrors settings_read: the same two arrays, split at types_stored, with entries counted from the
// start of each range.
void dbparse_driver::settings_write()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("DBParser"));
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.setValue(QStringLiteral("x"), geometry().x());
    settings.setValue(QStringLiteral("y"), geometry().y());
    auto writeRows = [&](const QString &array, int first, int last) {
        // Passing the size stores it even for an empty range, so a later read gets 0 rows instead
        // of an outdated count.
        settings.beginWriteArray(array, last - first);
        for (int row = first; row < last; ++row) {
            settings.setArrayIndex(row - first);
            settings.setValue(QStringLiteral("file_source"), files_source.at(row));
            settings.setValue(QStringLiteral("file_target"), files_target.at(row));
            settings.setValue(QStringLiteral("dbtype_enum"), row);
        }
        settings.endArray();
    };
    const int rows = int(files_source.size());
    // qMin keeps both ranges inside the path lists should they hold fewer rows than types_stored.
    writeRows(QStringLiteral("file_types"), 0, qMin(types_stored, rows));
    writeRows(extra_rows, qMin(types_stored, rows), rows);
    settings.setValue(QStringLiteral("file_solutesDB"), file_solutesDB);
    settings.endGroup();
    settings.sync();
}

// The source is looked up on disk again, while the target counts on its flag alone, since a newly
// chosen output file need not exist yet.
void dbparse_driver::check_pushButton_Parse_status()
{
    ui->pushButton_Parse->setEnabled(false);
    if (target_found && QFileInfo::exists(row_source(idx_dbType)))
        ui->pushButton_Parse->setEnabled(true);
}

void dbparse_driver::append_message(const QString &line) { ui->textEdit_Messages->append(line); }

void dbparse_driver::append_messages(const QList<QString> &lines)
{
    for (const QString &line : lines)
        append_message(line);
}

// Returns one entry per line of the message pane. An empty pane gives a list with a single empty
// string, not an empty list.
QStringList dbparse_driver::messages() const
{
    return ui->textEdit_Messages->toPlainText().split(QLatin1Char('\n'));
}

void dbparse_driver::on_comboBox_DBTypes_currentIndexChanged(int index)
{
    // Clearing the combo box reports index -1. The fields and idx_dbType then keep their last
    // values and only Parse is disabled.
    if (index < 0 || index >= files_source.size()) {
        ui->pushButton_Parse->setEnabled(false);
        return;
    }
    ui->lineEdit_Source->setText(files_source.at(index));
    ui->lineEdit_Target->setText(files_target.at(index));
    idx_dbType = index;
    source_found = QFileInfo::exists(files_source.at(index));
    append_message(source_found ? QStringLiteral(" > Source data file found")
                                : QStringLiteral(" > Source data file not found"));
    // Here the flag reflects the disk, whereas take_file sets it for a path that may not have been
    // created yet.
    target_found = QFileInfo::exists(files_target.at(index));
    append_message(target_found ? QStringLiteral(" > Target data file found")
                                : QStringLiteral(" > Target data file not found"));
    ui->pushButton_Parse->setEnabled(source_found && target_found);
}

void dbparse_driver::on_pushButton_Source_clicked()
{
    const QString path =
        dialog_gates::current().open_file(this, QStringLiteral(".txt"), ui->lineEdit_Source->text(), QString());
    take_file(path, ui->lineEdit_Source, files_source, source_found, QStringLiteral(" > Source data file located :"));
}

void dbparse_driver::on_pushButton_Target_clicked()
{
    const QString path =
        dialog_gates::current().save_file(this, QStringLiteral(".db"), ui->lineEdit_Target->text(), QString());
    take_file(path, ui->lineEdit_Target, files_target, target_found, QStringLiteral("TC >> Target data file :"));
}

// Shared by the source and target buttons: the references decide which path list and which flag
// change. An empty path leaves the row as it was. The new path lives in memory until Parse or
// Close writes the settings.
void dbparse_driver::take_file(const QString &path, QLineEdit *field, QList<QString> &files, bool &found,
                               const QString &heading)
{
    if (path.isEmpty()) {
        append_message(QStringLiteral(" > no change"));
    } else if (idx_dbType >= 0 && idx_dbType < files.size()) {
        // Keeps the field from emitting its change signals while the text is set from code; the
        // block ends with this branch.
        const QSignalBlocker quiet(field);
        field->setText(path);
        files[idx_dbType] = path;
        found = true;
        append_message(heading);
        append_message(path);
    }
    check_pushButton_Parse_status();
}

// The solutes file is a single path for the whole dialog, not one per type, so neither the rows
// nor the state of Parse are touched.
void dbparse_driver::on_pushButton_fileSolutesDB_clicked()
{
    const QString path =
        dialog_gates::current().save_file(this, QStringLiteral(".db"), ui->lineEdit_solutesDB->text(), QString());
    if (path.isEmpty()) {
        append_message(QStringLiteral(" > no change"));
        return;
    }
    const QSignalBlocker quiet(ui->lineEdit_solutesDB);
    ui->lineEdit_solutesDB->setText(path);
    file_solutesDB = path;
    append_message(QStringLiteral(" > Solutes data file :"));
    append_message(path);
}

void dbparse_driver::on_pushButton_Close_clicked()
{
    settings_write();
    // accept comes before close because closing a dialog that is still visible counts as a
    // rejection.
    accept();
    close();
}

// Uses a fitter that lives for this call only, so its messages have to be copied to the pane
// before it goes.
void dbparse_driver::set_eqk_polynom_eq36(dbEQ36v96_read *reader)
{
    dbparse_fit fit;
    fit.set_eqk_polynom_eq36(reader);
    append_messages(fit.messages);
}

void dbparse_driver::set_eqk_evaluate(one_rxn *rxn)
{
    dbparse_fit fit;
    fit.set_eqk_evaluate(rxn);
    append_messages(fit.messages);
}

// Saves the settings before any file is read, so the chosen paths are kept even when the import
// fails. The code returned by the importer then decides which buttons open and what is logged.
void dbparse_driver::on_pushButton_Parse_clicked()
{
    const QString source = row_source(idx_dbType);
    const QString target = row_target(idx_dbType);
    settings_write();
    append_message(QStringLiteral(">> Parsing selected data file"));
    append_message(source);

    const int position = ui->comboBox_DBTypes->currentIndex();
    const int kind = importer_kind(position);
    int code = 0;
    reasons.clear();
    switch (kind) {
    case kind_eq36_first:
    case kind_eq36:
        code = parse_eq36(position, source, target);
        // Each EQ3/6 parse overwrites this flag, so a failed one withdraws the success of an
        // earlier one.
        eq36_parsed = code == 0;
        break;
    case kind_phreeqc:
        code = parse_phreeqc(source, target);
        phqc_parsed = code == 0;
        break;
    case kind_slop16:
        code = parse_slop16(source, target);
        slop16_parsed = code == 0;
        break;
    default:
        // A position without an importer reads and writes nothing, and says so.
        reasons = {QStringLiteral("no importer for data type [ ") + ui->comboBox_DBTypes->currentText()
                   + QStringLiteral(" ]")};
        // The reason set above is printed only when code differs from 0.
        code = kind_none;
        break;
    }

    // The redox page works on the first EQ3/6 data type only, and only on a database that
    // was written; after a parse of another type it stays as it was.
    if (code == 0 && kind == kind_eq36_first) {
        ui->radioButton_dbParser->setEnabled(true);
        ui->radioButton_dbParser->setChecked(true);
        ui->radioButton_dbSaved->setChecked(false);
        ui->pushButton_evaluateRedox->setEnabled(true);
    }
    if (position > 0)
        ui->pushButton_solutesDB->setText(QStringLiteral("Add to Solutes DB"));
    // Follows the latest EQ3/6 parse, whatever type was just run. After a successful EQ3/6 parse,
    // a PHREEQC run leaves the button enabled; a failing EQ3/6 run disables it.
    ui->pushButton_solutesDB->setEnabled(eq36_parsed);

    append_message(QStringLiteral(" Error code : ") + QString::number(code));
    if (code != 0) {
        // Guarantees at least one line of explanation for a failure that left no reasons.
        if (reasons.isEmpty())
            reasons.append(QStringLiteral("unknown error code ") + QString::number(code));
        for (const QString &line : reasons)
            append_message(QStringLiteral(" > ") + line);
    } else {
        append_message(QStringLiteral(">> datafile processed with no error."));
    }
    reasons.clear();
}

// Turns a writer's code into the reason shown to the user. Success leaves reasons untouched; a
// read failure never gets here, as the parse functions return before writing.
void dbparse_driver::report_writer(int code)
{
    if (code != 0)
        reasons = {db_write_reason(code)};
}

// Reads the source, fits, then writes the target. A read failure returns at once, before a writer
// exists, so the target is not written.
int dbparse_driver::parse_eq36(int position, const QString &source, const QString &target)
{
    info_source = ui->comboBox_DBTypes->currentText();
    // The container owns the reader and read_eq36 only points to it. Readers of earlier parses
    // stay alive, so pointers to them remain valid after the next parse.
    kept_read_eq36.push_back(std::make_unique<dbEQ36v96_read>());
    read_eq36 = kept_read_eq36.back().get();
    read_eq36->dbtype = thermo_data_type(position);
    read_eq36->file_source = source;
    int code = read_eq36->fmEQ3v1996(source);
    if (code != 0) {
        reasons = dbimport_read_reasons(*read_eq36, code);
        return code;
    }

    // Must stand between reading and writing: the fit works on the same reader object that the
    // writer receives below.
    set_eqk_polynom_eq36(read_eq36);
    append_messages(dbimport_read_summary(*read_eq36));
    for (const QString &line : dbimport_read_notes(*read_eq36))
        append_message(QStringLiteral(" > ") + line);

    kept_write_eq36.push_back(std::make_unique<dbEQ36v96_write>());
    write_eq36 = kept_write_eq36.back().get();
    // The source name, version and format have to be set before the write call that follows.
    write_eq36->setVersion(info_source, info_version, info_format);
    read_eq36->file_target = target;
    code = write_eq36->fmEQ3v1996(target, read_eq36);
    report_writer(code);
    return code;
}

// Same sequence as parse_eq36 but without the fit, and with a fixed source name instead of the
// combo box text.
int dbparse_driver::parse_phreeqc(const QString &source, const QString &target)
{
    info_source = QStringLiteral("PHREEQC.3");
    kept_read_phqc.push_back(std::make_unique<dbPHQC3_read>());
    read_phqc = kept_read_phqc.back().get();
    read_phqc->dbtype = pqc_3_dat;
    read_phqc->file_source = source;
    int code = read_phqc->fmPHQC3(source);
    if (code != 0) {
        reasons = dbimport_read_reasons(*read_phqc, code);
        return code;
    }

    append_messages(dbimport_read_summary(*read_phqc));

    kept_write_phqc.push_back(std::make_unique<dbPHQC3_write>());
    write_phqc = kept_write_phqc.back().get();
    write_phqc->setVersion(info_source, info_version, info_format);
    read_phqc->file_target = target;
    code = write_phqc->fmPHQC3(target, read_phqc);
    report_writer(code);
    return code;
}

// One object both reads and writes here, so the data pass from read to write inside it and no
// separate writer is kept.
int dbparse_driver::parse_slop16(const QString &source, const QString &target)
{
    info_source = QStringLiteral("slop16.dat");
    kept_slop16.push_back(std::make_unique<dbSlop16>());
    slop16 = kept_slop16.back().get();
    int code = slop16->dbSlop16_read(source);
    if (code != 0) {
        reasons = dbimport_read_reasons(*slop16, code);
        return code;
    }

    append_messages(dbimport_read_summary(*slop16));

    // Set only after a successful read and ahead of the write, as with the other two importers.
    slop16->setVersion(info_source, info_version, info_format);
    code = slop16->dbSlop16_write(target);
    report_writer(code);
    return code;
}
