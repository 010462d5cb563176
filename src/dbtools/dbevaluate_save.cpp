// The save of the picked reactions into table redox_rxns: one row per reaction name,
// updated when the name is stored already and inserted otherwise, all in one transaction.
#include "dbevaluate.h"
#include "ui_dbevaluate.h"

#include "importers/db_sqlite.h"
#include "foundation/ui/dialog_gates.h"

#include <QDateTime>
#include <QDebug>
#include <QFileInfo>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>

namespace {
// Where the save's message box goes: beside the Data Parser.
QPoint box_position()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("DBParser"));
    // A value that was never stored reads as 0, which puts the box at (150, 150).
    const QPoint at(settings.value(QStringLiteral("x")).toInt() + 150,
                    settings.value(QStringLiteral("y")).toInt() + 150);
    settings.endGroup();
    return at;
}
} // namespace

void dbevaluate::save_db_redoxRxns()
{
    // Without a data set the path is empty and ends in the same message as a missing file.
    const QString path = dbStd ? dbStd->file_target : QString();
    // Opening a missing file would create an empty database beside the user's data.
    db_connection connection(path, false);
    // The tests run from left to right, so open() is reached only for a path that names an
    // existing file. On this early return the Save button stays enabled and the user can try
    // again.
    if (path.isEmpty() || !QFileInfo(path).isFile() || !connection.open()) {
        dialog_gates::message_box box;
        box.text = QStringLiteral("Cannot open database file.\n Returning to previous window");
        box.buttons = {QStringLiteral("OK")};
        box.pos = box_position();
        dialog_gates::current().message(box);
        return;
    }
    QSqlDatabase &db = connection.db();
    // Taken once before the loop, so all rows of one save carry the same time.
    const QString date = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    {
        QSqlQuery create(db);
        // The UNIQUE name is what makes a row identifiable by its reaction. A failure here is only
        // logged; if the table is really absent, the first UPDATE fails and the save ends through
        // the rollback.
        if (!create.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS redox_rxns (id INTEGER PRIMARY KEY "
                                        "AUTOINCREMENT, type TEXT, name TEXT UNIQUE, formula TEXT, nEh TEXT, "
                                        "date TEXT)")))
            qDebug() << "Trouble creating table redox_rxns [ " << create.lastError().text() << " ]";
    }

    // Rows go in together or not at all, so a failure never leaves half a selection stored.
    QSqlQuery(db).exec(QStringLiteral("BEGIN TRANSACTION"));
    bool failed = false;
    for (const one_selectedRxn &pick : std::as_const(selected_rxns)) {
        const one_rxn *r = pick.rxn;
        if (!r)
            continue;
        const QString type = gl.speciesType_toString(data_species_type(r->type));
        QSqlQuery update(db);
        update.prepare(QStringLiteral("UPDATE redox_rxns SET type=?, formula=?, nEh=?, date=? WHERE name=?"));
        // Values are bound by position, so this order must follow the question marks: the name
        // comes last here because it stands in the WHERE clause, but second in the INSERT below.
        update.addBindValue(type);
        update.addBindValue(r->formulaSTD);
        update.addBindValue(r->ne);
        update.addBindValue(date);
        update.addBindValue(r->name);
        if (!update.exec()) {
            append_message(QStringLiteral(" > redox rxn ") + r->name + QStringLiteral(" result could not be processed"));
            append_message(QStringLiteral("   ") + update.lastError().text());
            failed = true;
            break;
        }
        // SQLite counts the rows matched by WHERE, even when the new values equal the old ones, so
        // 0 means that the name is not stored yet. If a name occurs twice in the selection, the
        // first pass inserts it and the second finds that row and updates it.
        if (update.numRowsAffected() > 0) {
            append_message(QStringLiteral(" > redox rxn ") + r->name + QStringLiteral(" data updated"));
            continue;
        }
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO redox_rxns (type,name,formula,nEh,date) VALUES (?,?,?,?,?)"));
        insert.addBindValue(type);
        insert.addBindValue(r->name);
        insert.addBindValue(r->formulaSTD);
        insert.addBindValue(r->ne);
        insert.addBindValue(date);
        if (!insert.exec()) {
            append_message(QStringLiteral(" * redox rxn ") + r->name + QStringLiteral(" result could not be inserted"));
            append_message(QStringLiteral("   ") + insert.lastError().text());
            // Leaving the loop with the flag set skips the commit and leads to the rollback, which
            // also undoes the rows already reported as stored; the closing message says so.
            failed = true;
            break;
        }
        append_message(QStringLiteral(" * redox rxn ") + r->name + QStringLiteral(" data inserted"));
    }
    if (!failed) {
        QSqlQuery end(db);
        // END TRANSACTION is SQLite's commit, and it can fail by itself, for instance while
        // another connection holds a lock. Until it succeeds nothing is stored for good.
        if (!end.exec(QStringLiteral("END TRANSACTION"))) {
            append_message(QStringLiteral(" > the reactions could not be committed"));
            append_message(QStringLiteral("   ") + end.lastError().text());
            failed = true;
        }
    }
    if (failed) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        append_message(QStringLiteral(" > nothing was stored"));
    }
    // Runs after success and failure alike; Evaluate has to be clicked again before the next save.
    ui->pushButton_save_redoxRxns->setEnabled(false);
}
