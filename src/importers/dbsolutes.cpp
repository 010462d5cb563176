/*
 * Loads the solutes reference database into records in memory. setup checks and opens the file,
 * then read_solutesDB makes two passes: one builds a record for each row of solutes, the other
 * looks up each record's elements in stoich_solutes by standard name. The records belong to owner,
 * and list_solutes holds plain pointers to them, so these are valid only while the reader lives.
 */
#include "dbsolutes.h"

#include "db_prompt.h"
#include "db_sqlite.h"

#include <QDebug>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

dbsolutes::dbsolutes() = default;
dbsolutes::~dbsolutes() = default;

void dbsolutes::setPrompt(db_prompt *p) { prompt = p; }

int dbsolutes::setup(QString path)
{
    path_solutesDB = path;
    errMessages.clear();
    const QString notOpened = QStringLiteral("could not open database file [ ") + path + QStringLiteral(" ]");
    // Tested before the driver is involved; isFile() also turns away a folder. The caller learns
    // of it from the code and errMessages, without a dialog.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        errMessages.append(notOpened);
        return setup_cannot_open;
    }
    // This code tells only whether the file opened, so setup_ok can come with an empty list.
    int result = setup_ok;
    {
        db_connection c(path, true);
        if (c.open()) {
            read_solutesDB(c.db());
        } else {
            db_prompt *ask = prompt ? prompt : db_prompt::installed();
            ask->inform(QStringLiteral("Cannot open solutes database file \n[ ") + path
                        + QStringLiteral(" ]\nReturning to previous window"));
            errMessages.append(notOpened);
            result = setup_cannot_open;
        }
    }
    return result;
}

int dbsolutes::read_solutesDB(QSqlDatabase &db)
{
    qDebug() << "DBS: reading solutes DB";
    list_solutes.clear(); // the records stay with the reader

    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT * FROM solutes"))) {
        qDebug() << "RS : #### query of solutes returned error.";
        qDebug() << "     error message : " << q.lastError().text();
        return 0;
    }
    // Columns are found by name once, before the loop, so their order in the table does not
    // matter.
    const QSqlRecord rec = q.record();
    const int cId = rec.indexOf(QStringLiteral("id"));
    const int cType = rec.indexOf(QStringLiteral("type"));
    const int cStd = rec.indexOf(QStringLiteral("name_std"));
    const int cAlt = rec.indexOf(QStringLiteral("name_alt"));
    const int cFormula = rec.indexOf(QStringLiteral("formula"));
    const int cCharge = rec.indexOf(QStringLiteral("charge"));
    while (q.next()) {
        one_solute_crossRef *r = owner.make<one_solute_crossRef>();
        r->id = q.value(cId).toInt();
        r->type = gl.speciesType_toEnum(q.value(cType).toString());
        r->name_std = q.value(cStd).toString();
        r->name_alt = q.value(cAlt).toString();
        r->formula = q.value(cFormula).toString();
        r->charge = q.value(cCharge).toDouble();
        list_solutes.append(r);
    }

    // One prepared query for every composition; the name is bound, never spliced.
    QSqlQuery s(db);
    const bool prepared = s.prepare(QStringLiteral("SELECT * FROM stoich_solutes WHERE name_std = :name"));
    // Runs after the first query has been read to its end, with one lookup per species.
    for (one_solute_crossRef *r : list_solutes) {
        s.bindValue(QStringLiteral(":name"), r->name_std);
        if (!prepared || !s.exec()) {
            qDebug() << "RS : #### query of stoich_solutes for " << r->name_std << " returned error.";
            qDebug() << "     error message : " << s.lastError().text();
            // The species stays in the list with a null composition, so users of the records must
            // test that pointer.
            continue;
        }
        const QSqlRecord sr = s.record();
        const int cElement = sr.indexOf(QStringLiteral("element"));
        const int cStoich = sr.indexOf(QStringLiteral("stoich"));
        // Made even when no row matches: a count of 0 means no elements were found, while a null
        // pointer means the query failed.
        one_comp_elements *comp = owner.make<one_comp_elements>();
        while (s.next()) {
            comp->element.append(s.value(cElement).toString());
            // Keeps the three lists equally long, since they are read by a common index. Water
            // with rows H 2 and O 1 gives elements {H, O}, ids {0, 0}, coefficients {2, 1} and
            // count 2.
            comp->element_id.append(0);
            comp->stoich.append(s.value(cStoich).toDouble());
        }
        comp->count = int(comp->element.size());
        r->composition = comp;
    }
    return 0;
}
