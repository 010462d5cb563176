/*
 * Copies a parsed data0 set into the tables of an SQLite file. The entry point fmEQ3v1996 hands
 * db_write_pass a callback that writes the INFO row, recreates the data tables and fills them from
 * the reader's lists. The open database, the failure count, the time stamp and the row counters
 * are members shared by the table methods, which therefore work only inside that callback. Species
 * and reactions pass their compositions and thermo records to common helpers, whose row ids run on
 * from one call to the next. A failed row is logged and the work goes on; the failure count goes
 * back to db_write_pass at the end.
 */
#include "dbEQ36v96_write.h"

#include "dbEQ36v96_read.h"
#include "db_prompt.h"
#include "db_sqlite.h"

#include <QDateTime>
#include <QDebug>
#include <QVariant>

#include <algorithm>

namespace {

const QString commentRow = QStringLiteral("EQ3v1996");

int widthOf(const char *table) { return db_table_width(dbEQ36v96_write::layout(), table); }

// One table's rows, as many columns as its layout names.
struct row_batch : db_row_batch
{
    // The counter is taken by reference, so that the batch can raise the total of the whole pass
    // instead of a copy.
    row_batch(QSqlDatabase &db, const char *name, int &failureCount)
        : db_row_batch(db, QString::fromLatin1(name), widthOf(name), failureCount)
    {
    }
};

QVariant text(const QString &s) { return QVariant(s); } // a null text binds as NULL

} // namespace

dbEQ36v96_write::dbEQ36v96_write() = default;

// Dereferences db, so it may be called only while a write pass has the database open.
bool dbEQ36v96_write::exec(const QString &sql, const QString &failure)
{
    return db_exec(*db, sql, failure, failures);
}

// Runs one complete write and returns what db_write_pass reports. A prompt set on this object
// takes precedence over the installed one.
int dbEQ36v96_write::fmEQ3v1996(QString path, dbEQ36v96_read *reader)
{
    db_prompt *ask = prompt ? prompt : db_prompt::installed();
    tag = tag_1996;
    // Taken once per write, so the rows of all tables carry the same stamp.
    time = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    db_file = path;

    return db_write_pass(path, ask, [&](QSqlDatabase &open) {
        db = &open;
        // Reset inside the callback, so an object used for a second write does not carry over the
        // failures of the first.
        failures = 0;
        dbTable_header();
        dbTable_content(reader);
        // The pointer refers to the callback's argument and must not outlive it.
        db = nullptr;
        return failures;
    });
}

// Drops and recreates INFO before the insert, so the table holds just the row of this write even
// when the target already had one.
void dbEQ36v96_write::dbTable_header()
{
    exec(QStringLiteral("DROP TABLE IF EXISTS main.INFO"), QStringLiteral("  MSG 100. [ "));
    // Relies on INFO being the first entry of the layout; dbTable_create_tables relies on the same
    // order when it starts at 1.
    exec(layout().at(0).create(), QStringLiteral("  MSG 101. [ "));
    row_batch batch(*db, "INFO", failures);
    QString error;
    if (!batch.row({QString::number(tag), text(source), text(version), text(format), time,
                    QStringLiteral("thermodynamic database")},
                   error))
        qDebug() << "  MSG 102. [ " << error << " ]";
}

void dbEQ36v96_write::dbTable_create_tables()
{
    const QList<db_table_layout> &tables = layout();
    for (qsizetype i = 1; i < tables.size(); ++i) {
        const QString name = QString::fromLatin1(tables.at(i).name);
        db_recreate_table(*db, name, tables.at(i).create(), failures,
                          name == QLatin1String("thermodata") ? QStringLiteral("data") : QString());
    }
}

// Order counts here: the counters are reset and the tables recreated before the first row goes in.
// The counters must not be reset between the calls below, because several of them add rows to the
// same tables, for instance comp_elements for solutes, solids, liquids and gases.
void dbEQ36v96_write::dbTable_content(dbEQ36v96_read *reader)
{
    id_comp_elements = id_reaction = id_rxn_stoich = id_eqk = id_thermodata = 0;
    dbTable_create_tables();
    dbTable_add_bdot_properties(reader->bdot);
    dbTable_add_elements(reader->elements);
    dbTable_add_solutes(reader->solutes);
    dbTable_add_activityProps(reader->solutes);
    dbTable_add_solids(reader->solids);
    dbTable_add_liquids(reader->liquids);
    dbTable_add_gases(reader->gases);
    // The five reaction lists share the reaction, rxn_stoich, eqk and thermodata tables and are
    // told apart there by the type column.
    dbTable_add_eqRxns(reader->rxns_aqueous);
    dbTable_add_eqRxns(reader->rxns_redox);
    dbTable_add_eqRxns(reader->rxns_solids);
    dbTable_add_eqRxns(reader->rxns_liquids);
    dbTable_add_eqRxns(reader->rxns_gases);

    // Left until the rows are in, so the inserts do not have to keep the indexes up to date.
    db_create_name_indexes(*db, failures);
    qDebug() << ">> all data written to reference database.";
}

// The temperature list TC sets the number of rows, and the other lists are matched to it by
// position. A null argument leaves the table empty.
void dbEQ36v96_write::dbTable_add_bdot_properties(one_bdot_properties *b)
{
    if (b) {
        row_batch batch(*db, "bdot", failures);
        QString error;
        // A list shorter than TC (no fit run) leaves NULL in its column.
        auto at = [](const QList<double> &l, qsizetype i) { return i < l.size() ? QVariant(l.at(i)) : QVariant(); };
        for (qsizetype i = 0; i < b->TC.size(); ++i) {
            const QVariantList row = {int(i + 1), tag, b->TC.at(i), at(b->DHa, i), at(b->adh, i),
                                      at(b->DHb, i), at(b->bdh, i), at(b->DHbdot, i),
                                      at(b->bdot, i), at(b->ehLogK, i)};
            if (!batch.row(row, error))
                qDebug() << "bdot i " << i << " err msg [ " << error << " ]";
        }
    }
    qDebug() << ">> finished writing table [ bdot ].";
}

void dbEQ36v96_write::dbTable_add_elements(QList<one_element *> elements)
{
    {
        row_batch batch(*db, "elements", failures);
        QString error;
        for (qsizetype i = 0; i < elements.size(); ++i) {
            const one_element *e = elements.at(i);
            if (!batch.row({int(i + 1), tag, text(e->symbol), e->molwt, e->basis_id, text(e->basis),
                            text(e->source)},
                           error))
                qDebug() << "elements i " << i << " err msg [ " << error << " ]";
        }
    }
    qDebug() << ">> finished writing table [ elements ].";
}

// Writes one row per element of each composition. The three lists run in parallel, so a species
// without a composition must still hold its place with a null. The third column gets the position
// counted from 0, while the species tables number their rows from 1: the species at position 2 has
// row id 3 there and 2 here.
void dbEQ36v96_write::addCompositions(const QList<const one_comp_elements *> &comps,
                                      const QList<int> &types, const QList<QString> &names,
                                      const char *msg, const char *after)
{
    row_batch batch(*db, "comp_elements", failures);
    QString error;
    for (qsizetype i = 0; i < comps.size(); ++i) {
        const one_comp_elements *c = comps.at(i);
        if (!c)
            continue; // a species that no block completed has no composition
        const QString type = gl.speciesType_toString(data_species_type(types.at(i)));
        // Bounds the count by the list lengths, because at(j) below needs a valid index in all
        // three lists.
        const qsizetype n = db_bounded(c->count, {c->element.size(), c->element_id.size(), c->stoich.size()});
        for (qsizetype j = 0; j < n; ++j) {
            // The counter steps before the insert is tried, so the first id is 1 and a rejected
            // row leaves a gap in the numbering.
            if (!batch.row({int(++id_comp_elements), type, int(i), text(names.at(i)),
                            text(c->element.at(j)), c->element_id.at(j), c->stoich.at(j), time},
                           error))
                qDebug() << msg << i << after << error << " ]";
        }
    }
}

// Unlike the compositions, these lists hold only the species that have a record, so k is not the
// species position. That position comes along in positions for the log: if solutes 0 and 3 have
// records, k = 1 is reported as 3. The ids list supplies the species' own ids for the row.
void dbEQ36v96_write::addThermo(const QList<const one_thermoData *> &records,
                                const QList<int> &types, const QList<QString> &names,
                                const QList<int> &ids, const char *msg,
                                const QList<int> &positions)
{
    row_batch batch(*db, "thermodata", failures);
    QString error;
    for (qsizetype k = 0; k < records.size(); ++k) {
        const one_thermoData *t = records.at(k);
        if (!t)
            continue;
        if (!batch.row({int(++id_thermodata), tag,
                        gl.speciesType_toString(data_species_type(types.at(k))), text(names.at(k)),
                        ids.at(k), t->gibbsFm, text(t->unitGFm), t->enthalpyFm, text(t->unitHFm),
                        t->entropyFm, text(t->unitSFm), time, time, commentRow},
                       error))
            qDebug() << msg << positions.at(k) << ". thermo data: err msg [ " << error << " ]";
    }
}

void dbEQ36v96_write::dbTable_add_solutes(QList<one_solute *> solutes)
{
    QList<const one_comp_elements *> comps;
    QList<int> types;
    QList<QString> names;
    QList<const one_thermoData *> thermo;
    QList<int> ttypes, tids, tpos;
    QList<QString> tnames;
    {
        // The enclosing block ends this batch before the helpers below open theirs on the same
        // connection.
        row_batch batch(*db, "solutes", failures);
        QString error;
        for (qsizetype i = 0; i < solutes.size(); ++i) {
            const one_solute *s = solutes.at(i);
            const QString type = gl.speciesType_toString(data_species_type(s->type));
            if (!batch.row({int(i + 1), tag, type, text(s->name), text(s->formula), text(s->formulaSTD),
                            s->molwt, s->DHazero, double(s->charge), time, time, commentRow},
                           error))
                qDebug() << "solutes i " << i << " err msg [ " << error << " ]";
            // Appended even when null, which keeps the index in comps equal to the solute's
            // position.
            comps.append(s->composition);
            types.append(s->type);
            names.append(s->name);
            // Both tests are needed: the mark says that thermo data were read, and the pointer is
            // dereferenced later.
            if (s->hasthermo && s->thermo) {
                thermo.append(s->thermo);
                ttypes.append(s->type);
                tnames.append(s->name);
                tids.append(s->id);
                tpos.append(int(i));
            }
        }
    }
    addCompositions(comps, types, names, "solutes comp_elements i ", " err msg [ ");
    addThermo(thermo, ttypes, tnames, tids, "solutes i ", tpos);
    qDebug() << ">> finished writing table [ solutes ].";
}

// Writes one row per solute, holding the solute's own id beside the running row number, with
// DHazero and charge repeated from the solutes table.
void dbEQ36v96_write::dbTable_add_activityProps(QList<one_solute *> solutes)
{
    row_batch batch(*db, "activity", failures);
    QString error;
    for (qsizetype i = 0; i < solutes.size(); ++i) {
        const one_solute *s = solutes.at(i);
        if (!batch.row({int(i + 1), tag, s->id, text(s->name), 0, s->DHazero, double(s->charge), 0.0, time},
                       error))
            qDebug() << "activity i " << i << " err msg [ " << error << " ]";
    }
}

// Serves the three phase types, which share field names but no common type here. The named table
// must take the eleven values bound below in that order. The body stands in this file, so a new
// phase type has to be instantiated here too.
template <class T>
void dbEQ36v96_write::addSpecies(const QList<T *> &list, const char *table, const char *rowMsg,
                                 const char *compMsg, const char *compAfter, const char *closing)
{
    QList<const one_comp_elements *> comps;
    QList<int> types;
    QList<QString> names;
    {
        row_batch batch(*db, table, failures);
        QString error;
        for (qsizetype i = 0; i < list.size(); ++i) {
            const T *s = list.at(i);
            if (!batch.row({int(i + 1), tag, gl.speciesType_toString(data_species_type(s->type)),
                            text(s->name), text(s->formula), text(s->formulaSTD), s->molwt,
                            s->molarvolume, time, time, commentRow},
                           error))
                qDebug() << rowMsg << i << " err msg [ " << error << " ]";
            comps.append(s->composition);
            types.append(s->type);
            names.append(s->name);
        }
    }
    // Phase records carry no has-thermo mark, so they give no thermodata rows.
    addCompositions(comps, types, names, compMsg, compAfter);
    qDebug() << closing;
}

void dbEQ36v96_write::dbTable_add_solids(QList<one_solid *> solids)
{
    addSpecies(solids, "solids", "solids i ", "solid comp_elements i ", " err msg [ ",
               ">> finished writing table [ solids ].");
}

void dbEQ36v96_write::dbTable_add_liquids(QList<one_liquid *> liquids)
{
    addSpecies(liquids, "liquids", "liquids i ", "liquids comp_elements i ", " err msg [ ",
               ">> finished writing table [ liquids ].");
}

// Row and composition failures both start with the same words in the log; the text after the index
// tells them apart.
void dbEQ36v96_write::dbTable_add_gases(QList<one_gas *> gases)
{
    addSpecies(gases, "gases", "gases i ", "gases i ", " composition err msg [ ",
               ">> finished writing table [ gases ].");
}

// Spreads each reaction over four tables in turn, each batch ending with its block before the next
// one opens. The detail rows refer back by type and r->id, not by the running number in
// id_reaction, so those two must identify a reaction.
void dbEQ36v96_write::dbTable_add_eqRxns(QList<one_rxn *> rxns)
{
    {
        row_batch batch(*db, "reaction", failures);
        QString error;
        for (qsizetype i = 0; i < rxns.size(); ++i) {
            const one_rxn *r = rxns.at(i);
            // The empty QVariant binds NULL in the eighth column, which keeps the later values in
            // their places.
            if (!batch.row({int(++id_reaction), tag, gl.speciesType_toString(data_species_type(r->type)),
                            r->id, text(r->name), text(r->formula), text(r->formulaSTD), QVariant(),
                            time, time, commentRow},
                           error))
                qDebug() << "reaction type [ " << r->type << " ] i " << i << " err msg [ " << error << " ]";
        }
    }
    {
        row_batch batch(*db, "rxn_stoich", failures);
        QString error;
        for (qsizetype i = 0; i < rxns.size(); ++i) {
            const one_rxn *r = rxns.at(i);
            const one_comp_solutes *c = r->composition;
            // A reaction without a composition still has its row in the reaction table; it just
            // adds no stoichiometry rows.
            if (!c)
                continue;
            const QString type = gl.speciesType_toString(data_species_type(r->type));
            const qsizetype n = db_bounded(c->count, {c->solute.size(), c->formulaSTD.size(),
                                                      c->solute_id.size(), c->stoich.size()});
            for (qsizetype j = 0; j < n; ++j) {
                if (!batch.row({int(++id_rxn_stoich), type, r->id, text(r->name), text(c->solute.at(j)),
                                text(c->formulaSTD.at(j)), c->solute_id.at(j), c->stoich.at(j), time},
                               error))
                    qDebug() << "reaction type [ " << r->type << " ] stoich i " << i << " err msg [ "
                             << error << " ]";
            }
        }
    }
    {
        row_batch batch(*db, "eqk", failures);
        QString error;
        for (qsizetype i = 0; i < rxns.size(); ++i) {
            const one_rxn *r = rxns.at(i);
            const one_rxn_eqk *e = r->eqk;
            if (!e)
                continue;
            const QString type = gl.speciesType_toString(data_species_type(r->type));
            const QString eqn = gl.eqkType_toString(eqk_eqn_type(e->type_eqn));
            // One row is written per coefficient, and all five lists are read at the same index,
            // so each of them limits the count.
            const qsizetype n = db_bounded(e->count, {e->order_idx.size(), e->coeff.size(),
                                                      e->quotient.size(), e->eqkLog10.size(),
                                                      e->temperature.size()});
            for (qsizetype j = 0; j < n; ++j) {
                if (!batch.row({int(++id_eqk), tag, type, r->id, text(r->name), eqn, e->order_idx.at(j),
                                e->coeff.at(j), e->quotient.at(j), e->eqkLog10.at(j),
                                e->temperature.at(j), time, time, commentRow},
                               error))
                    qDebug() << "reaction type [ " << r->type << " ] eqk i " << i << " err msg [ "
                             << error << " ]";
            }
        }
    }
    {
        // No batch is opened in this block, since addThermo opens its own.
        QList<const one_thermoData *> thermo;
        QList<int> ttypes, tids, tpos;
        QList<QString> tnames;
        for (qsizetype i = 0; i < rxns.size(); ++i) {
            const one_rxn *r = rxns.at(i);
            if (r->hasthermo && r->thermo) {
                thermo.append(r->thermo);
                ttypes.append(r->type);
                tnames.append(r->name);
                tids.append(r->id);
                tpos.append(int(i));
            }
        }
        addThermo(thermo, ttypes, tnames, tids, "rxns i ", tpos);
    }
    // The first reaction names the type for the log, so the list is expected to hold one type; the
    // empty case is caught because first() needs an element.
    const QString first = rxns.isEmpty() ? QStringLiteral("none")
                                         : gl.speciesType_toString(data_species_type(rxns.first()->type));
    qDebug() << ">> finished writing tables on reaction type [ " << first << " ].";
}
