/*
 * Writes the lists gathered by a dbPHQC3_read into an SQL database within one db_write_pass.
 * fmPHQC3 sets the shared tag and time stamp, the INFO table is made first, the other tables are
 * recreated and filled, and the name indexes come last. Table layouts supply the column counts, so
 * the values of a row must follow the column order of its table. Member counters carry row ids
 * across calls that fill the same table. A row that fails is logged and the work goes on; the
 * failure count goes back to db_write_pass.
 */
#include "dbPHQC3_write.h"

#include "dbPHQC3_read.h"
#include "db_prompt.h"

#include <QDateTime>
#include <QDebug>
#include <QVariant>

#include <algorithm>

namespace {

// Goes into the last column of most row types written here and marks them as coming from this
// importer.
const QString commentRow = QStringLiteral("pqc_3_dat");

QVariant text(const QString &s) { return QVariant(s); } // a null text binds as NULL

// Takes the width from the layout, so a batch follows the table definition when columns are added;
// the row lists must then be extended to match.
int widthOf(const char *table) { return db_table_width(dbPHQC3_write::layout(), table); }

// Power of T (K) of each term of PHREEQC's analytic expression
// log K = A1 + A2 T + A3 / T + A4 log10 T + A5 / T^2 + A6 T^2; NULL for the log term.
QVariant analyticPower(qsizetype k)
{
    // Indexed from 0, so A3 is k = 2 and gives -1. The entry at index 3 merely holds the place of
    // the log term, which is answered with NULL before the array is read. Terms past the sixth
    // also give NULL.
    static const int powers[] = {0, 1, -1, 0, -2, 2};
    if (k == 3 || k >= qsizetype(std::size(powers)))
        return QVariant();
    return double(powers[k]);
}

} // namespace

dbPHQC3_write::dbPHQC3_write() = default;

// The reader must already hold its final lists and has to outlive the call. A prompt set on this
// object takes precedence over the installed one.
int dbPHQC3_write::fmPHQC3(QString path, dbPHQC3_read *reader)
{
    db_prompt *ask = prompt ? prompt : db_prompt::installed();
    tag = tag_1996;
    // Read once, so the rows of a run carry the same time.
    time = QDateTime::currentDateTime().toString(Qt::ISODate);
    file_db = path;

    return db_write_pass(path, ask, [&](QSqlDatabase &open) {
        // The connection belongs to db_write_pass. The pointer is set just for the length of this
        // callback and cleared again, so the dbTable methods can work only from within it.
        db = &open;
        failures = 0;
        // Starting the ids afresh lets the same writer object be used for another file, with rows
        // numbered from 1 again.
        id_comp_elements = id_reaction = id_rxn_stoich = id_thermodata = id_eqk = 0;
        dbTable_header();
        dbTable_content(reader);
        db = nullptr;
        return failures;
    });
}

// Replaces INFO and writes its single row. The table must stand first in layout(), since both its
// definition and its width are taken from position 0.
void dbPHQC3_write::dbTable_header()
{
    db_exec(*db, QStringLiteral("DROP TABLE IF EXISTS main.INFO"), QStringLiteral("  MSG 100. [ "), failures);
    db_exec(*db, layout().at(0).create(), QStringLiteral("  MSG 101. [ "), failures);
    db_row_batch batch(*db, QStringLiteral("INFO"), layout().at(0).width(), failures);
    QString error;
    if (!batch.row({tag, text(source), text(version), text(format), time, QStringLiteral("new table")}, error))
        qDebug() << "  MSG 102. [ " << error << " ]";
}

void dbPHQC3_write::dbTable_create_tables()
{
    const QList<db_table_layout> &tables = layout();
    // Starts at 1 because dbTable_header has already made table 0; starting at 0 would recreate
    // INFO and lose its row.
    for (qsizetype i = 1; i < tables.size(); ++i) {
        db_recreate_table(*db, QString::fromLatin1(tables.at(i).name), tables.at(i).create(), failures);
    }
}

// Tables come before rows, and the indexes after them, so that they need not be updated on each
// insert. The three reaction calls share tables and counters, so their ids run on from one group
// to the next.
void dbPHQC3_write::dbTable_content(dbPHQC3_read *reader)
{
    dbTable_create_tables();
    dbTable_add_elements(reader->elements);
    dbTable_add_solutes(reader->solutes);
    dbTable_add_gases(reader->gases);
    dbTable_add_solids(reader->solids);
    dbTable_add_eqRxns(reader->rxns_aqueous);
    dbTable_add_eqRxns(reader->rxns_gases);
    dbTable_add_eqRxns(reader->rxns_solids);

    db_create_name_indexes(*db, failures);
    qDebug() << ">> all data written to reference database.";
}

void dbPHQC3_write::dbTable_add_elements(QList<one_element *> elements)
{
    {
        // The block ends the life of the batch before the closing message is logged. The other
        // writers use blocks in the same way to finish one batch before opening the next.
        db_row_batch batch(*db, QStringLiteral("elements"), widthOf("elements"), failures);
        QString error;
        for (qsizetype i = 0; i < elements.size(); ++i) {
            const one_element *e = elements.at(i);
            // Ids follow the list order from 1, and a failed row leaves a gap in the ids instead
            // of shifting the later ones.
            if (!batch.row({int(i + 1), tag, text(e->symbol), e->molwt, e->basis_id, text(e->basis), text(e->source)}, error))
                qDebug() << "elements i " << i << " err msg [ " << error << " ]";
        }
    }
    qDebug() << ">> finished writing elements data.";
}

// Writes one row for each single value of the four property lists. The row's order number starts
// at 1 in each list, while the id runs on through the whole table. gasIds selects how the species
// is numbered: the position from 0 for gases, from 1 for solutes.
template <class T>
void dbPHQC3_write::addProps(const QList<T *> &species, const char *table, bool gasIds, const char *msg)
{
    db_row_batch batch(*db, QString::fromLatin1(table), widthOf(table), failures);
    QString error;
    int id = 0;
    for (qsizetype i = 0; i < species.size(); ++i) {
        const T *s = species.at(i);
        // The order of these lists fixes which of the four value columns is filled, so it must
        // agree with cols[0] to cols[3] in the row.
        const struct { const QList<double> &values; const char *label; } lists[] = {
            {s->gamma, " gamma "}, {s->viscosity, " viscosity "}, {s->dw, " dw "}, {s->pmolvolume, " p.mol.volume "}};
        for (int l = 0; l < 4; ++l) {
            for (qsizetype k = 0; k < lists[l].values.size(); ++k) {
                // One column holds the value and the other three stay 0. A gamma list {4.0, 0.1}
                // and a dw list {1e-9} give three rows: 4.0 with order 1 and 0.1 with order 2 in
                // the first column, then 1e-9 with order 1 in the third.
                double cols[4] = {0.0, 0.0, 0.0, 0.0};
                cols[l] = lists[l].values.at(k);
                // Solutes name their gamma rows as the PHREEQC file spells them.
                const QString name = (!gasIds && l == 0) ? s->phqc_name : s->name;
                if (!batch.row({++id, tag, gasIds ? int(i) : int(i + 1), int(k + 1), text(name), cols[0], cols[1],
                                cols[2], cols[3], time, commentRow},
                               error))
                    qDebug() << msg << i << lists[l].label << k << " err msg [ " << error << " ]";
            }
        }
    }
}

// Writes one row per element of each composition. The three lists run in step, so entry i of each
// must describe the same species. Solutes, gases and solids all land in comp_elements, told apart
// by the type text, and the member counter keeps their ids distinct.
void dbPHQC3_write::addCompositions(const QList<const one_comp_elements *> &comps, const QList<int> &types,
                                    const QList<QString> &names, bool byCount, const char *msg)
{
    db_row_batch batch(*db, QStringLiteral("comp_elements"), widthOf("comp_elements"), failures);
    QString error;
    for (qsizetype i = 0; i < comps.size(); ++i) {
        const one_comp_elements *c = comps.at(i);
        // A skipped species still uses up its position, so the index written for the later ones
        // remains their place in the list, counted from 0.
        if (!c)
            continue;
        const QString type = gl.speciesType_toString(data_species_type(types.at(i)));
        // byCount takes the stored count as the wanted length, otherwise the number of symbols is
        // used. The sizes of the three lists read below are passed along as limits.
        const qsizetype n = db_bounded(byCount ? c->count : c->element.size(),
                                       {c->element.size(), c->element_id.size(), c->stoich.size()});
        for (qsizetype k = 0; k < n; ++k) {
            if (!batch.row({int(++id_comp_elements), type, int(i), text(names.at(i)), text(c->element.at(k)),
                            c->element_id.at(k), c->stoich.at(k), time},
                           error))
                qDebug() << msg << i << " err msg [ " << error << " ]";
        }
    }
}

// Writes the solutes table, then the properties and compositions that depend on the same list
// order.
void dbPHQC3_write::dbTable_add_solutes(QList<one_solute *> solutes)
{
    QList<const one_comp_elements *> comps;
    QList<int> types;
    QList<QString> names;
    {
        db_row_batch batch(*db, QStringLiteral("solutes"), widthOf("solutes"), failures);
        QString error;
        for (qsizetype i = 0; i < solutes.size(); ++i) {
            const one_solute *s = solutes.at(i);
            if (!batch.row({int(i + 1), tag, gl.speciesType_toString(data_species_type(s->type)), text(s->name),
                            text(s->formula), s->molwt, s->charge, time, time, commentRow},
                           error))
                qDebug() << "solute i " << i << " err msg [ " << error << " ]";
            // Gathered even when the row above fails, so that positions in these lists stay equal
            // to positions in solutes.
            comps.append(s->composition);
            types.append(s->type);
            names.append(s->name);
        }
    }
    addProps(solutes, "solutes_props", false, "solute i ");
    addCompositions(comps, types, names, false, "solutes comp_elements i ");
    qDebug() << ">> finished writing solute properties.";
}

void dbPHQC3_write::dbTable_add_gases(QList<one_gas *> gases)
{
    QList<const one_comp_elements *> comps;
    QList<int> types;
    QList<QString> names;
    {
        db_row_batch batch(*db, QStringLiteral("gases"), widthOf("gases"), failures);
        QString error;
        for (qsizetype i = 0; i < gases.size(); ++i) {
            const one_gas *g = gases.at(i);
            // The fixed 0 stands where a solute row has its charge.
            if (!batch.row({int(i + 1), tag, gl.speciesType_toString(data_species_type(g->type)), text(g->name),
                            text(g->formula), g->molwt, 0, time, time, commentRow},
                           error))
                qDebug() << "gas i " << i << " err msg [ " << error << " ]";
            comps.append(g->composition);
            types.append(g->type);
            names.append(g->name);
        }
    }
    // Passing true numbers the property rows from 0 and names them all by the standard name, gamma
    // included.
    addProps(gases, "gases_props", true, "gas i ");
    addCompositions(comps, types, names, false, "gas comp_elements i ");
    qDebug() << ">> finished writing table [ gases ].";
}

void dbPHQC3_write::dbTable_add_solids(QList<one_solid *> solids)
{
    QList<const one_comp_elements *> comps;
    QList<int> types;
    QList<QString> names;
    {
        db_row_batch batch(*db, QStringLiteral("solids"), widthOf("solids"), failures);
        QString error;
        for (qsizetype i = 0; i < solids.size(); ++i) {
            const one_solid *s = solids.at(i);
            if (!batch.row({int(i + 1), tag, text(s->name), text(s->formula), s->molwt, s->molarvolume, time, time,
                            commentRow},
                           error))
                qDebug() << "solids i " << i << " err msg [ " << error << " ]";
            comps.append(s->composition);
            types.append(s->type);
            names.append(s->name);
        }
    }
    // Solids go by the stored count of their composition, unlike solutes and gases, so count must
    // be set for their elements to be written.
    addCompositions(comps, types, names, true, "solid comp_elements i ");
    {
        db_row_batch batch(*db, QStringLiteral("thermodata"), widthOf("thermodata"), failures);
        QString error;
        for (qsizetype i = 0; i < solids.size(); ++i) {
            const one_solid *s = solids.at(i);
            const one_thermoData none;
            // The default record provides the values to write, so a solid without thermodynamic
            // data still gets its row in thermodata.
            const one_thermoData *t = s->thermo ? s->thermo : &none; // a solid made by hand may lack one
            // The solid's own id is written here, not its place in the list.
            if (!batch.row({int(++id_thermodata), tag, gl.speciesType_toString(data_species_type(s->type)),
                            text(s->name), s->id, t->gibbsFm, text(t->unitGFm), t->enthalpyFm, text(t->unitHFm),
                            t->entropyFm, text(t->unitSFm), time, time, commentRow},
                           error))
                qDebug() << "solids i " << i << ". thermo data: err msg [ " << error << " ]";
        }
    }
    qDebug() << ">> finished writing table [ solids ].";
}

// Fills three tables from one list of reactions: a row in reaction, one per solute in rxn_stoich
// and one per constant or coefficient in eqk. It is called once for each kind of reaction.
void dbPHQC3_write::dbTable_add_eqRxns(QList<one_rxn *> rxns)
{
    // Remembers the row id given to each reaction, so that the eqk rows can refer to it. An id is
    // stored even if its row fails, which keeps rowIds.at(i) in step with rxns.
    QList<int> rowIds;
    {
        db_row_batch batch(*db, QStringLiteral("reaction"), widthOf("reaction"), failures);
        QString error;
        for (qsizetype i = 0; i < rxns.size(); ++i) {
            const one_rxn *r = rxns.at(i);
            rowIds.append(int(++id_reaction));
            if (!batch.row({rowIds.last(), text(r->name), tag, gl.speciesType_toString(data_species_type(r->type)),
                            r->id, time, time, commentRow},
                           error))
                qDebug() << "reaction type [ " << r->type << " ] i " << i << " err msg [ " << error << " ]";
        }
    }
    {
        db_row_batch batch(*db, QStringLiteral("rxn_stoich"), widthOf("rxn_stoich"), failures);
        QString error;
        for (qsizetype i = 0; i < rxns.size(); ++i) {
            const one_rxn *r = rxns.at(i);
            const one_comp_solutes *c = r->composition;
            // Skips the stoichiometry alone; the reaction keeps its row in the other tables.
            if (!c)
                continue;
            const QString type = gl.speciesType_toString(data_species_type(r->type));
            const qsizetype n = db_bounded(c->count, {c->solute.size(), c->solute_id.size(), c->stoich.size()});
            for (qsizetype k = 0; k < n; ++k) {
                // These rows carry the reaction's own id, whereas the eqk rows carry the one from
                // rowIds.
                if (!batch.row({int(++id_rxn_stoich), type, r->id, text(r->name), text(c->solute.at(k)),
                                c->solute_id.at(k), c->stoich.at(k), time},
                               error))
                    qDebug() << "reaction type [ " << r->type << " ] stoich i " << i << " err msg [ " << error << " ]";
            }
        }
    }
    {
        db_row_batch batch(*db, QStringLiteral("eqk"), widthOf("eqk"), failures);
        QString error;
        for (qsizetype i = 0; i < rxns.size(); ++i) {
            const one_rxn *r = rxns.at(i);
            const QString type = gl.speciesType_toString(data_species_type(r->type));
            // Rows of one reaction: type_eqn, order, coefficient, power of T, log K, temperature.
            QList<QVariantList> rows;
            // The value is stored both as coefficient and as log K. Its power of T is 0, since a
            // constant does not vary with temperature.
            for (qsizetype k = 0; k < r->log_k.size(); ++k)
                rows.append({QStringLiteral("log_k"), int(k + 1), r->log_k.at(k), 0.0, r->log_k.at(k), 25.0});
            // Zero is taken as not given, so a reaction enthalpy of exactly 0 leaves no row.
            if (r->delta_h != 0.0)
                rows.append({QStringLiteral("delta_h"), 1, r->delta_h, QVariant(), QVariant(), 25.0});
            // The order is counted from 1 but analyticPower from 0, so the third coefficient is
            // stored with order 3 and power -1. No log K or temperature goes with it, as the
            // expression holds over a range.
            for (qsizetype k = 0; k < r->analytic.size(); ++k)
                rows.append({QStringLiteral("analytic"), int(k + 1), r->analytic.at(k), analyticPower(k), QVariant(),
                             QVariant()});
            for (const QVariantList &v : rows) {
                if (!batch.row({int(++id_eqk), tag, type, rowIds.at(i), text(r->name), v.at(0), v.at(1), v.at(2),
                                v.at(3), v.at(4), v.at(5), time, time, commentRow},
                               error))
                    qDebug() << "reaction type [ " << r->type << " ] eqk i " << i << " err msg [ " << error << " ]";
            }
        }
    }
    // The type of the first reaction names the whole list in the message; the test for an empty
    // list keeps first() from being called on nothing.
    const QString first = rxns.isEmpty() ? QStringLiteral("none")
                                         : gl.speciesType_toString(data_species_type(rxns.first()->type));
    qDebug() << ">> finished writing tables on reaction type [ " << first << " ].";
}
