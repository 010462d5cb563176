// Table readers, per-name queries and reaction texts of the database loader.

#include "dbreader.h"
#include "dbreader_private.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <optional>

namespace {

// Column positions of one result, looked up by name before the first row.
class columns
{
public:
    explicit columns(const QSqlQuery &q) : rec(q.record()) {}
    int operator()(const char *name) const { return rec.indexOf(QLatin1String(name)); }

private:
    QSqlRecord rec;
};

void log_failure(const char *own, const QSqlQuery &q)
{
    qDebug() << own;
    qDebug() << "     error message : " << q.lastError().text();
}

// Runs a whole-table query; false, with the loader's failure lines, when it fails.
bool select_table(QSqlQuery &q, const QString &sql, const char *failure)
{
    q.setForwardOnly(true);
    if (q.exec(sql))
        return true;
    log_failure(failure, q);
    return false;
}

// The columns every species table shares.
struct species_columns
{
    explicit species_columns(const columns &col)
        : id(col("id")), tag(col("tag")), type(col("type")), name(col("name")),
          formula(col("formula")), std(col("formulaSTD")), molwt(col("mol_wt")),
          date(col("date")), revised(col("date_revised")), comment(col("comment"))
    {
    }
    int id, tag, type, name, formula, std, molwt, date, revised, comment;
};

// Fills the fields every species record shares from the current row.
template <class T>
void read_species_row(const QSqlQuery &q, const species_columns &c, global &gl, T *s)
{
    s->id = dbrow::integer(q, c.id);
    s->tag = dbrow::integer(q, c.tag);
    s->type = gl.speciesType_toEnum(dbrow::text(q, c.type));
    s->name = dbrow::text(q, c.name);
    s->formula = dbrow::text(q, c.formula);
    s->formulaSTD = dbrow::text(q, c.std);
    s->molwt = dbrow::real(q, c.molwt);
    s->date = dbrow::text(q, c.date);
    s->date_revised = dbrow::text(q, c.revised);
    s->comment = dbrow::text(q, c.comment);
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

// Positions of the named columns in the result of q; a statement prepared for the whole
// load keeps them after its first result, since its columns cannot change meanwhile.
template <std::size_t N>
std::array<int, N> column_positions(const QSqlQuery &q, std::optional<std::array<int, N>> *kept,
                                    const char *const (&names)[N])
{
    if (kept && *kept)
        return **kept;
    const columns col(q);
    std::array<int, N> positions;
    for (std::size_t i = 0; i < N; ++i)
        positions[i] = col(names[i]);
    if (kept)
        *kept = positions;
    return positions;
}

// The statement of a load when one is open, else a fresh one on the default connection.
QSqlQuery &named_query(QSqlQuery *cached, std::optional<QSqlQuery> &local, const char *sql)
{
    if (cached)
        return *cached;
    QSqlQuery &q = local.emplace();
    q.setForwardOnly(true);
    q.prepare(QString::fromLatin1(sql));
    return q;
}

void run_control(QSqlQuery *cached, const char *sql)
{
    if (cached) {
        cached->exec();
        return;
    }
    QSqlQuery q;
    q.exec(QString::fromLatin1(sql));
}

} // namespace

// ---------------------------------------------------------------- table readers

one_bdot_properties *dbreader::db_retrieve_bdot_EQ3v1996()
{
    auto *table = sdata->adopt(new one_bdot_properties());
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT * FROM bdot"))) {
        log_failure("DD : #### query of bdot data returned error.", q);
        return table;
    }
    const columns col(q);
    const int cTC = col("TC"), cDHa = col("DHa"), cAdh = col("adh"), cDHb = col("DHb"),
              cBdh = col("bdh"), cDHbdot = col("DHbdot"), cBdot = col("bdot"),
              cEh = col("ehLogK");
    while (q.next()) {
        table->TC.append(dbrow::real(q, cTC));
        table->DHa.append(dbrow::real(q, cDHa));
        table->adh.append(dbrow::real(q, cAdh));
        table->DHb.append(dbrow::real(q, cDHb));
        table->bdh.append(dbrow::real(q, cBdh));
        table->DHbdot.append(dbrow::real(q, cDHbdot));
        table->bdot.append(dbrow::real(q, cBdot));
        table->ehLogK.append(dbrow::real(q, cEh));
    }
    return table;
}

QList<one_element *> dbreader::db_retrieve_elements_fmEQ3v1996()
{
    QList<one_element *> list;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT * FROM elements"))) {
        log_failure("DD : #### query of elements data returned error.", q);
        return list;
    }
    const columns col(q);
    const int cId = col("id"), cTag = col("tag"), cName = col("name"), cMolwt = col("mol_wt"),
              cBasisId = col("basis_id"), cBasis = col("basis_name");
    while (q.next()) {
        auto *e = sdata->make<one_element>();
        e->id = dbrow::integer(q, cId);
        e->tag = dbrow::integer(q, cTag);
        e->symbol = dbrow::text(q, cName);
        e->molwt = dbrow::real(q, cMolwt);
        e->basis_id = dbrow::integer(q, cBasisId);
        e->basis = dbrow::text(q, cBasis);
        list.append(e);
    }
    return list;
}

QList<one_solute *> dbreader::db_retrieve_solutes_fmEQ3v1996()
{
    QList<one_solute *> list;
    QSqlQuery q(db);
    if (!select_table(q, QStringLiteral("SELECT * FROM solutes"), "DD : #### query of solutes data returned error."))
        return list;
    const columns col(q);
    const species_columns c(col);
    const int cDHa = col("DHazero"), cCharge = col("charge");
    while (q.next()) {
        one_solute *s = sdata->adopt(alloc.setup_one_solute());
        read_species_row(q, c, gl, s);
        s->DHazero = dbrow::real(q, cDHa);
        s->charge = dbrow::integer(q, cCharge);
        s->composition = sdata->adopt(db_comp_elements_fmEQ3v1996(s->name));
        list.append(s);
    }
    return list;
}

QList<one_solid *> dbreader::db_retrieve_solids_fmEQ3v1996()
{
    QList<one_solid *> list;
    QSqlQuery q(db);
    if (!select_table(q, QStringLiteral("SELECT * FROM solids"), "DD : #### query of solids data returned error."))
        return list;
    const columns col(q);
    const species_columns c(col);
    const int cVolume = col("molar_volume");
    while (q.next()) {
        one_solid *s = sdata->adopt(alloc.setup_one_solid());
        read_species_row(q, c, gl, s);
        s->molarvolume = dbrow::real(q, cVolume);
        s->composition = sdata->adopt(db_comp_elements_fmEQ3v1996(s->name));
        // 500.0 is the databases' placeholder for an unknown molar volume.
        if (s->molarvolume > 0 && s->molarvolume != 500.0) {
            s->densitymass = s->molwt / s->molarvolume;
            s->densitymolar = 1.0 / s->molarvolume;
        }
        list.append(s);
    }
    return list;
}

QList<one_liquid *> dbreader::db_retrieve_liquids_fmEQ3v1996()
{
    QList<one_liquid *> list;
    QSqlQuery q(db);
    if (!select_table(q, QStringLiteral("SELECT * FROM liquids"), "DD : #### query of liquid data returned error."))
        return list;
    const columns col(q);
    const species_columns c(col);
    const int cVolume = col("molar_volume");
    while (q.next()) {
        one_liquid *l = sdata->adopt(alloc.setup_one_liquid());
        read_species_row(q, c, gl, l);
        l->molarvolume = dbrow::real(q, cVolume);
        l->composition = sdata->adopt(db_comp_elements_fmEQ3v1996(l->name));
        list.append(l);
    }
    return list;
}

QList<one_gas *> dbreader::db_retrieve_gases_fmEQ3v1996()
{
    QList<one_gas *> list;
    QSqlQuery q(db);
    if (!select_table(q, QStringLiteral("SELECT * FROM gases"), "DD : #### query of gases data returned error."))
        return list;
    const species_columns c{columns(q)};
    while (q.next()) {
        one_gas *g = sdata->adopt(alloc.setup_one_gas());
        // The type text is read, but a gas is a gas whatever it says.
        read_species_row(q, c, gl, g);
        g->type = data_species_type::gas;
        g->composition = sdata->adopt(db_comp_elements_fmEQ3v1996(g->name));
        list.append(g);
    }
    return list;
}

QList<one_rxn *> dbreader::db_retrieve_rxns_fmEQ3v1996(data_species_type type)
{
    QList<one_rxn *> list;
    const QString typeText = type == data_species_type::redox
                                 ? QStringLiteral("redox")
                                 : gl.speciesType_toString(type);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Rows typed "aux" belong to every pass.
    q.prepare(QStringLiteral("SELECT * FROM reaction where (type = ?) or (type = ?)"));
    q.addBindValue(QStringLiteral("aux"));
    q.addBindValue(typeText);
    if (!q.exec()) {
        qDebug() << "DD : #### query of reactions [ " << gl.speciesType_toString(type)
                 << " ] data returned error.";
        qDebug() << "     error message : " << q.lastError().text();
        return list;
    }
    const columns col(q);
    const int cId = col("id"), cTag = col("tag"), cType = col("type"), cName = col("name"),
              cFormula = col("formula"), cStd = col("formulaSTD"), cDate = col("date"),
              cRevised = col("date_revised"), cComment = col("comment");
    while (q.next()) {
        one_rxn *r = sdata->adopt(alloc.setup_one_rxn());
        r->id = dbrow::integer(q, cId);
        r->tag = dbrow::integer(q, cTag);
        r->type = gl.speciesType_toEnum(dbrow::text(q, cType));
        r->name = dbrow::text(q, cName);
        r->formula = dbrow::text(q, cFormula);
        r->formulaSTD = dbrow::text(q, cStd);
        r->date = dbrow::text(q, cDate);
        r->date_revised = dbrow::text(q, cRevised);
        r->comment = dbrow::text(q, cComment);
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
            if ((idx = find_idxDB_solute(r->name)) >= 0)
                link(sdata->solutes.at(idx));
            break;
        case data_species_type::solid:
            if ((idx = find_idxDB_solid(r->name)) >= 0)
                link(sdata->solids.at(idx));
            break;
        case data_species_type::liquid:
            if ((idx = find_idxDB_liquid(r->name)) >= 0)
                link(sdata->liquids.at(idx));
            break;
        case data_species_type::gas:
            if ((idx = find_idxDB_gas(r->name)) >= 0)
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
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT * FROM thermodata"))) {
        log_failure("DD : #### query of thermodynamic data returned error.", q);
        return;
    }
    const columns col(q);
    const int cId = col("id"), cTag = col("tag"), cType = col("type"), cName = col("name"),
              cIdSpecies = col("id_species"), cG = col("gibbsFm"), cUnitG = col("unitGFm"),
              cH = col("enthalpyFm"), cUnitH = col("unitHFm"), cS = col("entropyFm"),
              cUnitS = col("unitSFm"), cDate = col("date"), cRevised = col("date_revised"),
              cComment = col("comment");
    while (q.next()) {
        auto t = std::make_unique<one_thermoData>();
        t->id = dbrow::integer(q, cId);
        t->tag = dbrow::integer(q, cTag);
        t->type = gl.speciesType_toEnum(dbrow::text(q, cType));
        t->name = dbrow::text(q, cName);
        t->id_species = dbrow::integer(q, cIdSpecies);
        t->gibbsFm = dbrow::real(q, cG);
        t->unitGFm = dbrow::text(q, cUnitG);
        t->enthalpyFm = dbrow::real(q, cH);
        t->unitHFm = dbrow::text(q, cUnitH);
        t->entropyFm = dbrow::real(q, cS);
        t->unitSFm = dbrow::text(q, cUnitS);
        t->date = dbrow::text(q, cDate);
        t->date_revised = dbrow::text(q, cRevised);
        t->comment = dbrow::text(q, cComment);

        // Attach to the first species of that name in the list of its type.
        const int type = t->type;
        int idx = not_found;
        one_thermoData **slot = nullptr;
        switch (type) {
        case data_species_type::basis:
        case data_species_type::redox:
        case data_species_type::aqueous:
            if ((idx = find_idxSD_solute(t->name)) >= 0)
                slot = &sdata->solutes.at(idx)->thermo;
            break;
        case data_species_type::solid:
            if ((idx = find_idxDB_solid(t->name)) >= 0)
                slot = &sdata->solids.at(idx)->thermo;
            break;
        case data_species_type::liquid:
            if ((idx = find_idxSD_liquid(t->name)) >= 0)
                slot = &sdata->liquids.at(idx)->thermo;
            break;
        case data_species_type::gas:
            if ((idx = find_idxSD_gas(t->name)) >= 0)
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

// ---------------------------------------------------------------- per-name queries

one_comp_elements *dbreader::db_comp_elements_fmEQ3v1996(const QString &name)
{
    auto *comp = new one_comp_elements();
    std::optional<QSqlQuery> local;
    QSqlQuery &q = named_query(cache ? &cache->comp : nullptr, local,
                               "SELECT * FROM comp_elements WHERE name = ?");
    q.bindValue(0, name);
    if (!q.exec()) {
        qDebug() << "DD : #### query of elemental composition data returned error.";
        return comp;
    }
    const auto [cElement, cId, cStoich] = column_positions(
        q, cache ? &cache->compColumns : nullptr, {"element", "element_id", "stoich"});
    while (q.next()) {
        comp->element.append(dbrow::text(q, cElement));
        comp->element_id.append(dbrow::integer(q, cId));
        comp->stoich.append(dbrow::real(q, cStoich));
    }
    q.finish();
    comp->count = int(comp->element.size());
    return comp;
}

one_comp_solutes *dbreader::db_comp_solutes_fmEQ3v1996(const QString &name)
{
    auto *comp = new one_comp_solutes();
    run_control(cache ? &cache->begin : nullptr, "BEGIN TRANSACTION");
    {
        std::optional<QSqlQuery> local;
        QSqlQuery &q = named_query(cache ? &cache->stoich : nullptr, local,
                                   "SELECT * FROM rxn_stoich WHERE name = ?");
        q.bindValue(0, name);
        if (q.exec()) {
            const auto [cSolute, cStd, cId, cStoich] =
                column_positions(q, cache ? &cache->stoichColumns : nullptr,
                                 {"solute", "formulaSTD", "solute_id", "stoich"});
            while (q.next()) {
                comp->solute.append(dbrow::text(q, cSolute));
                comp->formulaSTD.append(dbrow::text(q, cStd));
                comp->solute_id.append(dbrow::integer(q, cId));
                comp->stoich.append(dbrow::real(q, cStoich));
            }
            q.finish();
        } else {
            qDebug() << "DD : #### query of solute stoichiometric composition data returned error.";
        }
    }
    comp->count = int(comp->solute.size());
    run_control(cache ? &cache->end : nullptr, "END TRANSACTION");
    return comp;
}

one_rxn_eqk *dbreader::db_rxn_eqk_fmEQ3v1996(const QString &name)
{
    auto *eqk = new one_rxn_eqk();
    run_control(cache ? &cache->begin : nullptr, "BEGIN TRANSACTION");
    {
        std::optional<QSqlQuery> local;
        QSqlQuery &q = named_query(cache ? &cache->eqk : nullptr, local,
                                   "SELECT * FROM eqk WHERE name = ?");
        q.bindValue(0, name);
        if (q.exec()) {
            const auto [cId, cTag, cEqn, cOrder, cCoeff, cQuot, cLog, cTC] = column_positions(
                q, cache ? &cache->eqkColumns : nullptr,
                {"id", "tag", "type_eqn", "order_idx", "coeff", "quotient", "eqkLog10",
                 "temperature"});
            bool first = true;
            while (q.next()) {
                if (first) {
                    eqk->id = dbrow::integer(q, cId);
                    eqk->tag = dbrow::integer(q, cTag);
                    eqk->type_eqn = gl.eqkType_toEnum(dbrow::text(q, cEqn));
                    first = false;
                }
                eqk->order_idx.append(dbrow::integer(q, cOrder));
                eqk->coeff.append(dbrow::real(q, cCoeff));
                eqk->quotient.append(dbrow::real(q, cQuot));
                eqk->eqkLog10.append(dbrow::real(q, cLog));
                eqk->temperature.append(dbrow::real(q, cTC));
            }
            q.finish();
            eqk->count = int(eqk->coeff.size());
        } else {
            qDebug() << "DD : #### query of log K data returned error.";
        }
    }
    run_control(cache ? &cache->end : nullptr, "END TRANSACTION");
    return eqk;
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
        int idx = find_idxDB_solute(name);
        if (idx >= 0) {
            species = sdata->solutes.at(idx)->composition;
        } else if ((idx = find_idxDB_liquid(name)) >= 0) {
            species = sdata->liquids.at(idx)->composition;
        } else if ((idx = find_idxDB_gas(name)) >= 0) {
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
