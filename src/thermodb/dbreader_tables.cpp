// Table readers and reaction texts of the database loader.

#include "dbreader.h"
#include "dbreader_private.h"

#include <QDebug>

#include <algorithm>
#include <memory>

namespace {

void log_failure(const char *own, const table_scan &s)
{
    qDebug() << own;
    qDebug() << "     error message : " << s.error();
}

// The columns every species table shares, in this order at the front of each scan.
#define TOVU_SPECIES_COLUMNS "id", "tag", "type", "name", "formula", "formulaSTD", "mol_wt", \
                             "date", "date_revised", "comment"
constexpr int species_columns = 10;

// Fills the fields every species record shares from the current row.
template <class T>
void read_species_row(const table_scan &s, global &gl, T *r)
{
    r->id = s.integer(0);
    r->tag = s.integer(1);
    r->type = gl.speciesType_toEnum(s.text(2));
    r->name = s.text(3);
    r->formula = s.text(4);
    r->formulaSTD = s.text(5);
    r->molwt = s.real(6);
    r->date = s.text(7);
    r->date_revised = s.text(8);
    r->comment = s.text(9);
}

// Reaction text from parallel lists: reactants (negative coefficients), " = ", products.
// A coefficient of magnitude other than 1 stands before its species with one blank.
QString build_text(const QList<QString> &names, const QList<double> &stoich)
{
    QString left, right;
    const qsizetype n = std::min(names.size(), stoich.size());
    for (qsizetype i = 0; i < n; ++i) {
        const double c = stoich.at(i);
        if (c < 0) {
            if (!left.isEmpty())
                left += QStringLiteral(" + ");
            if (c != -1.0)
                left += QString::number(-c, 'g', 6) + QLatin1Char(' ');
            left += names.at(i);
        } else if (c > 0) {
            if (!right.isEmpty())
                right += QStringLiteral(" + ");
            if (c != 1.0)
                right += QString::number(c, 'g', 6) + QLatin1Char(' ');
            right += names.at(i);
        }
    }
    return left + QStringLiteral(" = ") + right;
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

one_bdot_properties *dbreader::db_retrieve_bdot_EQ3v1996()
{
    auto *table = sdata->adopt(new one_bdot_properties());
    table_scan s(connection(), load.get(), QStringLiteral("bdot"),
                 {"TC", "DHa", "adh", "DHb", "bdh", "DHbdot", "bdot", "ehLogK"}, &problemLines);
    if (!s.ok()) {
        log_failure("DD : #### query of bdot data returned error.", s);
        return table;
    }
    while (s.next()) {
        table->TC.append(s.real(0));
        table->DHa.append(s.real(1));
        table->adh.append(s.real(2));
        table->DHb.append(s.real(3));
        table->bdh.append(s.real(4));
        table->DHbdot.append(s.real(5));
        table->bdot.append(s.real(6));
        table->ehLogK.append(s.real(7));
    }
    return table;
}

QList<one_element *> dbreader::db_retrieve_elements_fmEQ3v1996()
{
    QList<one_element *> list;
    table_scan s(connection(), load.get(), QStringLiteral("elements"),
                 {"id", "tag", "name", "mol_wt", "basis_id", "basis_name"}, &problemLines);
    if (!s.ok()) {
        log_failure("DD : #### query of elements data returned error.", s);
        return list;
    }
    while (s.next()) {
        auto *e = sdata->make<one_element>();
        e->id = s.integer(0);
        e->tag = s.integer(1);
        e->symbol = s.text(2);
        e->molwt = s.real(3);
        e->basis_id = s.integer(4);
        e->basis = s.text(5);
        list.append(e);
    }
    return list;
}

QList<one_solute *> dbreader::db_retrieve_solutes_fmEQ3v1996()
{
    QList<one_solute *> list;
    table_scan s(connection(), load.get(), QStringLiteral("solutes"), {TOVU_SPECIES_COLUMNS, "DHazero", "charge"},
                 &problemLines);
    if (!s.ok()) {
        log_failure("DD : #### query of solutes data returned error.", s);
        return list;
    }
    while (s.next()) {
        one_solute *r = sdata->adopt(alloc.setup_one_solute());
        read_species_row(s, gl, r);
        r->DHazero = s.real(species_columns);
        r->charge = s.integer(species_columns + 1);
        r->composition = sdata->adopt(db_comp_elements_fmEQ3v1996(r->name));
        list.append(r);
    }
    return list;
}

QList<one_solid *> dbreader::db_retrieve_solids_fmEQ3v1996()
{
    QList<one_solid *> list;
    table_scan s(connection(), load.get(), QStringLiteral("solids"), {TOVU_SPECIES_COLUMNS, "molar_volume"},
                 &problemLines);
    if (!s.ok()) {
        log_failure("DD : #### query of solids data returned error.", s);
        return list;
    }
    while (s.next()) {
        one_solid *r = sdata->adopt(alloc.setup_one_solid());
        read_species_row(s, gl, r);
        r->molarvolume = s.real(species_columns);
        r->composition = sdata->adopt(db_comp_elements_fmEQ3v1996(r->name));
        // 500.0 is the databases' placeholder for an unknown molar volume.
        if (r->molarvolume > 0 && r->molarvolume != 500.0) {
            r->densitymass = r->molwt / r->molarvolume;
            r->densitymolar = 1.0 / r->molarvolume;
        }
        list.append(r);
    }
    return list;
}

QList<one_liquid *> dbreader::db_retrieve_liquids_fmEQ3v1996()
{
    QList<one_liquid *> list;
    table_scan s(connection(), load.get(), QStringLiteral("liquids"), {TOVU_SPECIES_COLUMNS, "molar_volume"},
                 &problemLines);
    if (!s.ok()) {
        log_failure("DD : #### query of liquid data returned error.", s);
        return list;
    }
    while (s.next()) {
        one_liquid *r = sdata->adopt(alloc.setup_one_liquid());
        read_species_row(s, gl, r);
        r->molarvolume = s.real(species_columns);
        r->composition = sdata->adopt(db_comp_elements_fmEQ3v1996(r->name));
        list.append(r);
    }
    return list;
}

QList<one_gas *> dbreader::db_retrieve_gases_fmEQ3v1996()
{
    QList<one_gas *> list;
    table_scan s(connection(), load.get(), QStringLiteral("gases"), {TOVU_SPECIES_COLUMNS}, &problemLines);
    if (!s.ok()) {
        log_failure("DD : #### query of gases data returned error.", s);
        return list;
    }
    while (s.next()) {
        one_gas *r = sdata->adopt(alloc.setup_one_gas());
        // The type text is read, but a gas is a gas whatever it says.
        read_species_row(s, gl, r);
        r->type = data_species_type::gas;
        r->composition = sdata->adopt(db_comp_elements_fmEQ3v1996(r->name));
        list.append(r);
    }
    return list;
}

QList<one_rxn *> dbreader::db_retrieve_rxns_fmEQ3v1996(data_species_type type)
{
    QList<one_rxn *> list;
    const QString typeText = type == data_species_type::redox
                                 ? QStringLiteral("redox")
                                 : gl.speciesType_toString(type);
    // Outside a load the table is read for this pass alone.
    std::unique_ptr<dbreader_load> scratch;
    const dbreader_load &rows = load ? *load : *(scratch = read_scratch());
    if (!rows.reactionsRead) {
        qDebug() << "DD : #### query of reactions [ " << gl.speciesType_toString(type)
                 << " ] data returned error.";
        qDebug() << "     error message : " << rows.reactionsError;
        return list;
    }
    for (const reaction_row &row : rows.reactions) {
        if (!in_pass(row, typeText))
            continue;
        one_rxn *r = sdata->adopt(alloc.setup_one_rxn());
        r->id = row.id;
        r->tag = row.tag;
        r->type = gl.speciesType_toEnum(row.type);
        r->name = row.name;
        r->formula = row.formula;
        r->formulaSTD = row.formulaSTD;
        r->date = row.date;
        r->date_revised = row.date_revised;
        r->comment = row.comment;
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

        r->composition = sdata->adopt(db_comp_solutes_fmEQ3v1996(r->name));
        r->expression = rxn_build_expression(r->composition);
        r->expressionFormula = rxn_build_expression_formula(r);
        r->elements = rxn_compile_list_elements(r->composition);
        r->eqk = sdata->adopt(db_rxn_eqk_fmEQ3v1996(r->name));
        list.append(r);
    }
    return list;
}
void dbreader::db_retrieva_thermodata_fmEQ3v1996()
{
    table_scan s(connection(), load.get(), QStringLiteral("thermodata"),
                 {"id", "tag", "type", "name", "id_species", "gibbsFm", "unitGFm", "enthalpyFm",
                  "unitHFm", "entropyFm", "unitSFm", "date", "date_revised", "comment"},
                 &problemLines);
    if (!s.ok()) {
        log_failure("DD : #### query of thermodynamic data returned error.", s);
        return;
    }
    while (s.next()) {
        auto t = std::make_unique<one_thermoData>();
        t->id = s.integer(0);
        t->tag = s.integer(1);
        t->type = gl.speciesType_toEnum(s.text(2));
        t->name = s.text(3);
        t->id_species = s.integer(4);
        t->gibbsFm = s.real(5);
        t->unitGFm = s.text(6);
        t->enthalpyFm = s.real(7);
        t->unitHFm = s.text(8);
        t->entropyFm = s.real(9);
        t->unitSFm = s.text(10);
        t->date = s.text(11);
        t->date_revised = s.text(12);
        t->comment = s.text(13);

        // Attach to the first species of that name in the list of its type.
        int idx = not_found;
        one_thermoData **slot = nullptr;
        switch (t->type) {
        case data_species_type::basis:
        case data_species_type::redox:
        case data_species_type::aqueous:
            if ((idx = first_solute(t->name)) >= 0)
                slot = &sdata->solutes.at(idx)->thermo;
            break;
        case data_species_type::solid:
            if ((idx = first_solid(t->name)) >= 0)
                slot = &sdata->solids.at(idx)->thermo;
            break;
        case data_species_type::liquid:
            if ((idx = first_liquid(t->name)) >= 0)
                slot = &sdata->liquids.at(idx)->thermo;
            break;
        case data_species_type::gas:
            if ((idx = first_gas(t->name)) >= 0)
                slot = &sdata->gases.at(idx)->thermo;
            break;
        default:
            qDebug() << "DB: thermodata species " << t->name << " type unknown";
            continue;
        }
        if (!slot) {
            qDebug() << "DB: #### solute thermo data " << t->id_species << ". " << t->name
                     << " not found in sdata";
            continue;
        }
        *slot = sdata->adopt(t.release());
    }
}

// ---------------------------------------------------------------- reaction texts

QString dbreader::rxn_build_expression(one_comp_solutes *comp)
{
    if (!comp)
        return build_text({}, {});
    return build_text(comp->solute, comp->stoich);
}

QString dbreader::rxn_build_expression(one_rxn *rxn)
{
    return rxn_build_expression(rxn ? rxn->composition : nullptr);
}

QString dbreader::rxn_build_expression_formula(one_rxn *rxn)
{
    QList<QString> formulas;
    QList<double> stoich;
    if (rxn && rxn->composition) {
        formulas = rxn->composition->formulaSTD;
        stoich = rxn->composition->stoich;
    }
    // A solid reaction's stoichiometry leaves out the solid; it leads the left side.
    // Aqueous and gas reactions already list the species formed, with its own formula.
    if (rxn && rxn->type == data_species_type::solid) {
        formulas.prepend(rxn->formulaSTD);
        stoich.prepend(-1.0);
    }
    return build_text(formulas, stoich);
}

QList<QString> dbreader::rxn_compile_list_elements(one_comp_solutes *comp)
{
    QList<QString> elements;
    if (!comp)
        return elements;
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
