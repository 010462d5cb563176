// SLOP16 writer: the four tables of the SLOP16 layout.
#include "dbSlop16.h"

#include "db_prompt.h"

#include <QDateTime>
#include <QDebug>

namespace {

// The six columns have to stay in the order of the six values that dbTable_header passes.
const char *const createInfo = "create table INFO (id int primary key, source varchar(20), version varchar(20), "
                               "format varchar(20), time varchar(30), comment text)";
// The order of the tables matters: the writers pick them as at(0) solutes, at(1) solids and at(2)
// gases. Within a table the name list, the CREATE text and the values built by its writer must
// agree in number and order, because the batch gets only the table's name and width. Solutes take
// 19 values (id, tag, six texts, eleven numbers), solids 22 and gases 16.
const QList<db_table_layout> &dataTables()
{
    static const QList<db_table_layout> tables = {
        {"solutes",
         {"id", "tag", "name", "abbr", "form_str", "form_elem", "reference", "date_rev", "deltaG", "deltaH",
          "entropy", "a1", "a2", "a3", "a4", "c1", "c2", "omega", "charge"},
         "CREATE TABLE solutes (id int primary key, tag int, name varchar(30), abbr varchar(30), form_str varchar(50), "
         "form_elem varchar(50), reference varchar(30), date_rev varchar(30), deltaG double, deltaH double, "
         "entropy double, a1 double, a2 double, a3 double, a4 double, c1 double, c2 double, omega double, "
         "charge double)"},
        {"solids",
         {"id", "tag", "name", "abbr", "form_str", "form_elem", "reference", "date_rev", "deltaG", "deltaH",
          "entropy", "volume", "phase", "nPhases", "ai", "bi", "ci", "Tti", "deltaHti", "deltaVti", "dPdTti",
          "Tmax"},
         "CREATE TABLE solids (id int primary key, tag int, name varchar(30), abbr varchar(30), form_str varchar(50), "
         "form_elem varchar(50), reference varchar(30), date_rev varchar(30), deltaG double, deltaH double, "
         "entropy double, volume double, phase int, nPhases int, ai double, bi double, ci double, Tti double, "
         "deltaHti double, deltaVti double, dPdTti double, Tmax double)"},
        {"gases",
         {"id", "tag", "name", "abbr", "form_str", "form_elem", "reference", "date_rev", "deltaG", "deltaH",
          "entropy", "volume", "a", "b", "c", "Tmax"},
         "CREATE TABLE gases (id int primary key, tag int, name varchar(30), abbr varchar(30), form_str varchar(50), "
         "form_elem varchar(50), reference varchar(30), date_rev varchar(30), deltaG double, deltaH double, "
         "entropy double, volume double, a double, b double, c double, Tmax double)"},
    };
    return tables;
}

// A text that is never bound as NULL.
QVariant filled(const QString &s) { return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s); }

// The six texts every table starts with, after id and tag.
template <class T>
QVariantList texts(const T *r)
{
    // Works for all three record types because they share these six field names. The order is that
    // of the columns after tag.
    return {filled(r->name), filled(r->abbr), filled(r->form_str), filled(r->form_elem), filled(r->reference),
            filled(r->date_rev)};
}

} // namespace

int dbSlop16::dbSlop16_write(QString path)
{
    db_prompt *ask = prompt ? prompt : db_prompt::installed();
    // Set before the pass starts, because the INFO row and the tag column of every data row take
    // time_stamp from here.
    time_stamp = tag_1996;
    time_text = QDateTime::currentDateTime().toString(Qt::ISODate);
    db_file = path;

    return db_write_pass(path, ask, [&](QSqlDatabase &open) {
        // The dbTable_ methods dereference db, so they work only while this callback runs; it is
        // null again before the connection goes back to db_write_pass. A failed header counts as
        // one failure and the tables are still written, but the non-zero result keeps the copy
        // from replacing the target.
        db = &open;
        failures = 0;
        if (dbTable_header() != 0)
            ++failures;
        dbTable_content();
        db = nullptr;
        return failures;
    });
}

int dbSlop16::dbTable_header()
{
    // time_stamp serves as the primary key of the INFO row, the same number that the data rows
    // carry in tag. The three codes tell which step failed; dbSlop16_write only looks at whether
    // the result is zero.
    return db_write_header(*db, QStringLiteral("INFO"), QString::fromLatin1(createInfo),
                           {time_stamp, filled(source), filled(version), filled(format), time_text,
                            QStringLiteral("new table")},
                           {header_drop_failed, header_create_failed, header_insert_failed});
}

int dbSlop16::dbTable_content()
{
    // The tables must exist before any row is added. Errors from here on are gathered in failures,
    // so the return value is 0 in every case.
    dbTable_create_tables();
    dbTable_add_solutes();
    // The four mineral lists share one table and one run of ids, so each call hands on the last id
    // used. Two minerals without a transition take ids 1 and 2; a mineral with one transition then
    // takes 3 and 4.
    int rows = 0;
    rows = dbTable_add_solids(list_minerals0, 0, rows);
    rows = dbTable_add_solids(list_minerals1, 1, rows);
    rows = dbTable_add_solids(list_minerals2, 2, rows);
    dbTable_add_solids(list_minerals3, 3, rows);
    dbTable_add_gases();
    return 0;
}

void dbSlop16::dbTable_create_tables()
{
    // Replaces just the SLOP16 data tables; INFO is handled by dbTable_header.
    for (const db_table_layout &t : dataTables())
        db_recreate_table(*db, QString::fromLatin1(t.name), t.create(), failures);
    qDebug() << "dbS: finished creating database tables";
}

void dbSlop16::dbTable_add_solutes()
{
    {
        // The inner braces destroy the batch before the log line below, so whatever it still does
        // at its end, including a change to failures, comes before the method returns.
        db_row_batch batch(*db, QStringLiteral("solutes"), dataTables().at(0).width(), failures);
        QString error;
        for (qsizetype i = 0; i < list_aqueous.size(); ++i) {
            const slop16_aq *a = list_aqueous.at(i);
            // Ids count from 1 in list order. A row that fails is logged and the loop goes on, so
            // one run reports all the rows that fail.
            const QVariantList row = QVariantList{int(i + 1), time_stamp} + texts(a)
                                     + QVariantList{a->deltaG, a->deltaH, a->entropy, a->a1, a->a2, a->a3,
                                                    a->a4, a->c1, a->c2, a->omega, a->charge};
            if (!batch.row(row, error))
                qDebug() << "elements i " << i << " err msg [ " << error << " ]";
        }
    }
    qDebug() << ">> finished writing table [ solutes ].";
}

int dbSlop16::dbTable_add_solids(const QList<slop16_pt *> &minerals, int n, int rows)
{
    {
        db_row_batch batch(*db, QStringLiteral("solids"), dataTables().at(1).width(), failures);
        QString error;
        for (qsizetype i = 0; i < minerals.size(); ++i) {
            const slop16_pt *m = minerals.at(i);
            // A mineral fills n + 1 rows, one per phase, that repeat its texts, standard values
            // and Tmax. With n = 2 and rows = 10 the ids are 11, 12 and 13 and phase is 0, 1 and
            // 2. nPhases gets n, here 2, which is the number of transitions and not of phases.
            for (int j = 0; j <= n; ++j) {
                // The id is used up even when the row fails. value(j) gives 0 for a list shorter
                // than n + 1 instead of reading past its end.
                const QVariantList row = QVariantList{++rows, time_stamp} + texts(m)
                                         + QVariantList{m->deltaG, m->deltaH, m->entropy, m->volume, j, n,
                                                        m->ai.value(j), m->bi.value(j), m->ci.value(j),
                                                        m->Tti.value(j), m->deltaHti.value(j),
                                                        m->deltaVti.value(j), m->dPdTti.value(j), m->Tmax};
                if (!batch.row(row, error))
                    qDebug() << "elements i " << i << " err msg [ " << error << " ]";
            }
        }
    }
    qDebug() << ">> finished writing table [ solids ] " << n;
    return rows;
}

void dbSlop16::dbTable_add_gases()
{
    {
        db_row_batch batch(*db, QStringLiteral("gases"), dataTables().at(2).width(), failures);
        QString error;
        for (qsizetype i = 0; i < list_gases.size(); ++i) {
            const slop16_gas *g = list_gases.at(i);
            // Gas ids start again at 1, since they are keys of a table of their own.
            const QVariantList row = QVariantList{int(i + 1), time_stamp} + texts(g)
                                     + QVariantList{g->deltaG, g->deltaH, g->entropy, g->volume, g->a, g->b, g->c,
                                                    g->Tmax};
            if (!batch.row(row, error))
                qDebug() << "elements i " << i << " err msg [ " << error << " ]";
        }
    }
    qDebug() << ">> finished writing table [ gases ] ";
}
