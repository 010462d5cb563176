// Table readers and reaction texts of the database loader.

#include "dbreader.h"
#include "dbreader_private.h"
#include "work_pool.h"

#include <QDebug>

#include <algorithm>
#include <charconv>
#include <memory>
#include <vector>

namespace {

// Writes why a table gave no rows, as a failed query did.
template <class T>
bool failed(const char *own, const table_rows<T> *rows)
{
    if (rows && rows->read)
        return false;
    qDebug() << own;
    qDebug() << "     error message : " << (rows ? rows->error : QStringLiteral("no database is open"));
    return true;
}

// Fills the fields every species record shares from its row, taking the row's texts: a
// row makes one record, and a copy would touch each text's count, written by the thread
// that read it.
template <class T>
void fill_species(species_row &row, global &gl, T *r)
{
    r->id = row.id;
    r->tag = row.tag;
    r->type = gl.speciesType_toEnum(row.type);
    r->name = std::move(row.name);
    r->formula = std::move(row.formula);
    r->formulaSTD = std::move(row.formulaSTD);
    r->molwt = row.molwt;
    r->date = std::move(row.date);
    r->date_revised = std::move(row.date_revised);
    r->comment = std::move(row.comment);
}

// Makes the record of each of the rows on the load's threads, then adopts them here in
// row order: the data set's register of its records is for one thread.
template <class T, class Rows, class Make>
QList<T *> make_records(work_pool &pool, sim_data *sdata, Rows &rows, Make make)
{
    std::vector<T *> made(rows.size());
    parallel_chunks(pool, std::ptrdiff_t(rows.size()), [&](std::ptrdiff_t begin, std::ptrdiff_t end) {
        for (std::ptrdiff_t i = begin; i < end; ++i)
            made[std::size_t(i)] = make(rows[std::size_t(i)]);
    });
    QList<T *> list;
    list.reserve(qsizetype(made.size()));
    for (T *r : made)
        list.append(sdata->adopt(r));
    return list;
}

// Appends a coefficient as 'g' with six digits writes it, and a blank. Whole numbers
// below a million, most of them, have the same digits by the integer path, which makes no
// string of its own.
void append_coefficient(QString &text, double c)
{
    if (c < 1e6 && c == double(qint64(c))) {
        char digits[24];
        const auto written = std::to_chars(digits, digits + sizeof digits, qint64(c));
        text += QLatin1String(digits, qsizetype(written.ptr - digits));
    } else {
        text += QString::number(c, 'g', 6);
    }
    text += QLatin1Char(' ');
}

// Reaction text from parallel lists: reactants (negative coefficients), " = ", products;
// `lead`, when given, is a reactant with coefficient 1 before all others. A coefficient of
// magnitude other than 1 stands before its species with one blank. Built in one string
// of the size it needs: some 3 000 reactions each get two.
QString build_text(const QString *lead, const QList<QString> &names, const QList<double> &stoich)
{
    const qsizetype n = std::min(names.size(), stoich.size());
    qsizetype size = 3 + (lead ? lead->size() + 3 : 0);
    for (qsizetype i = 0; i < n; ++i)
        size += names.at(i).size() + 12;
    QString text;
    text.reserve(size);
    bool first = true;
    auto term = [&](double c, const QString &name) {
        if (!first)
            text += QLatin1String(" + ");
        first = false;
        if (c != 1.0)
            append_coefficient(text, c);
        text += name;
    };
    if (lead)
        term(1.0, *lead);
    for (qsizetype i = 0; i < n; ++i)
        if (stoich.at(i) < 0)
            term(-stoich.at(i), names.at(i));
    text += QLatin1String(" = ");
    first = true;
    for (qsizetype i = 0; i < n; ++i)
        if (stoich.at(i) > 0)
            term(stoich.at(i), names.at(i));
    return text;
}

template <class T>
void index_first(const QList<T *> &list, QHash<QString, int> &index)
{
    index.clear();
    index.reserve(list.size());
    // The first of equal names wins, as with a scan from the start.
    for (qsizetype i = list.size() - 1; i >= 0; --i)
        index.insert(list.at(i)->name, int(i));
}

int first_in(const QHash<QString, int> &index, const QString &name)
{
    return index.value(name, dbreader::not_found);
}

// The reaction rows of one pass: its own type and "aux", in table order.
bool in_pass(const reaction_row &r, const QString &typeText)
{
    return r.typeIsText && (r.type == QLatin1String("aux") || r.type == typeText);
}

} // namespace

// ---------------------------------------------------------------- species index

void dbreader::index_species_names()
{
    if (!load)
        return;
    index_first(sdata->solutes, load->soluteFirst);
    index_first(sdata->solids, load->solidFirst);
    index_first(sdata->liquids, load->liquidFirst);
    index_first(sdata->gases, load->gasFirst);
}

int dbreader::first_solute(const QString &name)
{
    return load ? first_in(load->soluteFirst, name) : find_idxDB_solute(name);
}
int dbreader::first_solid(const QString &name)
{
    return load ? first_in(load->solidFirst, name) : find_idxDB_solid(name);
}
int dbreader::first_liquid(const QString &name)
{
    return load ? first_in(load->liquidFirst, name) : find_idxDB_liquid(name);
}
int dbreader::first_gas(const QString &name)
{
    return load ? first_in(load->gasFirst, name) : find_idxDB_gas(name);
}

// ---------------------------------------------------------------- table readers

// The readers make the records of the rows the load read (dbreader_read.cpp).

one_bdot_properties *dbreader::db_retrieve_bdot_EQ3v1996()
{
    const auto *rows = load ? &load->tables.bdot : nullptr;
    if (failed("DD : #### query of bdot data returned error.", rows))
        return sdata->adopt(new one_bdot_properties());
    return sdata->adopt(new one_bdot_properties(rows->rows.front()));
}

QList<one_element *> dbreader::db_retrieve_elements_fmEQ3v1996()
{
    QList<one_element *> list;
    const auto *rows = load ? &load->tables.elements : nullptr;
    if (failed("DD : #### query of elements data returned error.", rows))
        return list;
    list.reserve(qsizetype(rows->rows.size()));
    for (const one_element &row : rows->rows)
        list.append(sdata->make<one_element>(row));
    return list;
}

QList<one_solute *> dbreader::db_retrieve_solutes_fmEQ3v1996()
{
    auto *rows = load ? &load->tables.solutes : nullptr;
    if (failed("DD : #### query of solutes data returned error.", rows))
        return {};
    return make_records<one_solute>(load->pool, sdata, rows->rows, [this](species_row &row) {
        one_solute *r = alloc.setup_one_solute();
        fill_species(row, gl, r);
        r->DHazero = row.real;
        r->charge = row.integer;
        r->composition = db_comp_elements_fmEQ3v1996(r->name);
        return r;
    });
}

QList<one_solid *> dbreader::db_retrieve_solids_fmEQ3v1996()
{
    auto *rows = load ? &load->tables.solids : nullptr;
    if (failed("DD : #### query of solids data returned error.", rows))
        return {};
    return make_records<one_solid>(load->pool, sdata, rows->rows, [this](species_row &row) {
        one_solid *r = alloc.setup_one_solid();
        fill_species(row, gl, r);
        r->molarvolume = row.real;
        r->composition = db_comp_elements_fmEQ3v1996(r->name);
        // 500.0 is the databases' placeholder for an unknown molar volume.
        if (r->molarvolume > 0 && r->molarvolume != 500.0) {
            r->densitymass = r->molwt / r->molarvolume;
            r->densitymolar = 1.0 / r->molarvolume;
        }
        return r;
    });
}

QList<one_liquid *> dbreader::db_retrieve_liquids_fmEQ3v1996()
{
    auto *rows = load ? &load->tables.liquids : nullptr;
    if (failed("DD : #### query of liquid data returned error.", rows))
        return {};
    return make_records<one_liquid>(load->pool, sdata, rows->rows, [this](species_row &row) {
        one_liquid *r = alloc.setup_one_liquid();
        fill_species(row, gl, r);
        r->molarvolume = row.real;
        r->composition = db_comp_elements_fmEQ3v1996(r->name);
        return r;
    });
}

QList<one_gas *> dbreader::db_retrieve_gases_fmEQ3v1996()
{
    auto *rows = load ? &load->tables.gases : nullptr;
    if (failed("DD : #### query of gases data returned error.", rows))
        return {};
    return make_records<one_gas>(load->pool, sdata, rows->rows, [this](species_row &row) {
        one_gas *r = alloc.setup_one_gas();
        // The type text is read, but a gas is a gas whatever it says.
        fill_species(row, gl, r);
        r->type = data_species_type::gas;
        r->composition = db_comp_elements_fmEQ3v1996(r->name);
        return r;
    });
}

QList<one_rxn *> dbreader::db_retrieve_rxns_fmEQ3v1996(data_species_type type)
{
    const QString typeText = type == data_species_type::redox
                                 ? QStringLiteral("redox")
                                 : gl.speciesType_toString(type);
    auto *rows = load ? &load->tables.reactions : nullptr;
    if (!rows || !rows->read) {
        qDebug() << "DD : #### query of reactions [ " << gl.speciesType_toString(type)
                 << " ] data returned error.";
        qDebug() << "     error message : " << (rows ? rows->error : QStringLiteral("no database is open"));
        return {};
    }
    std::vector<reaction_row *> pass;
    for (reaction_row &row : rows->rows)
        if (in_pass(row, typeText))
            pass.push_back(&row);
    // A row of its own type makes one record and gives it its texts; an "aux" row stands
    // in every pass and is copied.
    return make_records<one_rxn>(load->pool, sdata, pass, [this, type](reaction_row *row) {
        const bool own = row->type != QLatin1String("aux");
        auto take = [own](QString &text) -> QString {
            if (own)
                return std::move(text);
            return text;
        };
        one_rxn *r = alloc.setup_one_rxn();
        r->id = row->id;
        r->tag = row->tag;
        r->type = gl.speciesType_toEnum(row->type);
        r->name = take(row->name);
        r->formula = take(row->formula);
        r->formulaSTD = take(row->formulaSTD);
        r->date = take(row->date);
        r->date_revised = take(row->date_revised);
        r->comment = take(row->comment);
        r->listtype = type;

        // Link the species the reaction forms: same name, list of the pass.
        auto link = [r](const auto *species) {
            r->name_species = species->name;
            r->formula = species->formula;
            r->elemental = species->composition;
        };
        int idx = not_found;
        switch (type) {
        case data_species_type::redox:
        case data_species_type::aqueous:
            if ((idx = first_solute(r->name)) >= 0)
                link(sdata->solutes.at(idx));
            break;
        case data_species_type::solid:
            if ((idx = first_solid(r->name)) >= 0)
                link(sdata->solids.at(idx));
            break;
        case data_species_type::liquid:
            if ((idx = first_liquid(r->name)) >= 0)
                link(sdata->liquids.at(idx));
            break;
        case data_species_type::gas:
            if ((idx = first_gas(r->name)) >= 0)
                link(sdata->gases.at(idx));
            break;
        default:
            qDebug() << "DD : ##### retrieving reaction data, type [ " << int(type) << " ] unknown.";
        }

        r->composition = db_comp_solutes_fmEQ3v1996(r->name);
        r->expression = rxn_build_expression(r->composition);
        r->expressionFormula = rxn_build_expression_formula(r);
        r->elements = rxn_compile_list_elements(r->composition);
        r->eqk = db_rxn_eqk_fmEQ3v1996(r->name);
        return r;
    });
}

void dbreader::db_retrieva_thermodata_fmEQ3v1996()
{
    auto *rows = load ? &load->tables.thermodata : nullptr;
    if (failed("DD : #### query of thermodynamic data returned error.", rows))
        return;
    // Each row finds its species on the load's threads; the records are then hung on in
    // row order, so of two rows for one species the later stands.
    struct found
    {
        one_thermoData **slot = nullptr;
        one_thermoData *record = nullptr;
    };
    std::vector<found> made(rows->rows.size());
    parallel_chunks(load->pool, std::ptrdiff_t(made.size()), [&](std::ptrdiff_t begin, std::ptrdiff_t end) {
        for (std::ptrdiff_t i = begin; i < end; ++i) {
            one_thermoData &row = rows->rows[std::size_t(i)];
            // Attach to the first species of that name in the list of its type.
            int idx = not_found;
            one_thermoData **slot = nullptr;
            switch (row.type) {
            case data_species_type::basis:
            case data_species_type::redox:
            case data_species_type::aqueous:
                if ((idx = first_solute(row.name)) >= 0)
                    slot = &sdata->solutes.at(idx)->thermo;
                break;
            case data_species_type::solid:
                if ((idx = first_solid(row.name)) >= 0)
                    slot = &sdata->solids.at(idx)->thermo;
                break;
            case data_species_type::liquid:
                if ((idx = first_liquid(row.name)) >= 0)
                    slot = &sdata->liquids.at(idx)->thermo;
                break;
            case data_species_type::gas:
                if ((idx = first_gas(row.name)) >= 0)
                    slot = &sdata->gases.at(idx)->thermo;
                break;
            default:
                qDebug() << "DB: thermodata species " << row.name << " type unknown";
                continue;
            }
            if (!slot) {
                qDebug() << "DB: #### solute thermo data " << row.id_species << ". " << row.name
                         << " not found in sdata";
                continue;
            }
            made[std::size_t(i)] = {slot, new one_thermoData(std::move(row))};
        }
    });
    for (const found &f : made)
        if (f.slot)
            *f.slot = sdata->adopt(f.record);
}

// ---------------------------------------------------------------- reaction texts

QString dbreader::rxn_build_expression(one_comp_solutes *comp)
{
    if (!comp)
        return build_text(nullptr, {}, {});
    return build_text(nullptr, comp->solute, comp->stoich);
}

QString dbreader::rxn_build_expression(one_rxn *rxn)
{
    return rxn_build_expression(rxn ? rxn->composition : nullptr);
}

QString dbreader::rxn_build_expression_formula(one_rxn *rxn)
{
    static const one_comp_solutes none;
    const one_comp_solutes &comp = rxn && rxn->composition ? *rxn->composition : none;
    // A solid reaction's stoichiometry leaves out the solid; it leads the left side.
    // Aqueous and gas reactions already list the species formed, with its own formula.
    const bool solid = rxn && rxn->type == data_species_type::solid;
    return build_text(solid ? &rxn->formulaSTD : nullptr, comp.formulaSTD, comp.stoich);
}

QList<QString> dbreader::rxn_compile_list_elements(one_comp_solutes *comp)
{
    QList<QString> elements;
    if (!comp)
        return elements;
    elements.reserve(8);
    for (const QString &name : std::as_const(comp->solute)) {
        one_comp_elements *species = nullptr;
        int idx = first_solute(name);
        if (idx >= 0) {
            species = sdata->solutes.at(idx)->composition;
        } else if ((idx = first_liquid(name)) >= 0) {
            species = sdata->liquids.at(idx)->composition;
        } else if ((idx = first_gas(name)) >= 0) {
            species = sdata->gases.at(idx)->composition;
        } else {
            qDebug() << "DD : ####  solute [ " << name << " ] not found in the database";
            continue;
        }
        if (!species)
            continue;
        for (const QString &element : std::as_const(species->element))
            if (!elements.contains(element))
                elements.append(element);
    }
    return elements;
}
