// Load sequence, patches, solid links and name lookups of the database loader.
// Opening and the one-pass reading are in dbreader_scan.cpp, the table readers in
// dbreader_tables.cpp, the sorting in dbreader_sort.cpp.

#include "dbreader.h"
#include "dbreader_private.h"

#include "foundation/thermo_prop.h"

#include <QDebug>
#include <QHash>

#include <algorithm>

namespace {

// Writes the notice to the log when no shell has installed a dialog.
class log_version_notice final : public db_version_notice
{
public:
    // noquote keeps the quotes and escapes of QDebug's string output out of the message.
    void show_notice(const QString &text) override { qWarning().noquote() << text; }
};

log_version_notice default_notice;
// Shared by all readers and not owned: whoever installs a notice must keep it alive while loads
// can run. Null means default_notice is used.
db_version_notice *installed_notice = nullptr;

// Linear search with exact, case-sensitive comparison. Of several equal names the first wins, and
// each entry is dereferenced, so the lists must hold no null.
template <class T>
int first_named(const QList<T *> &list, const QString &name)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i)->name == name)
            return int(i);
    return dbreader::not_found;
}

} // namespace

dbreader::dbreader()
    : sdata_owner(std::make_shared<sim_data>())
{
    // A plain alias of the object that sdata_owner keeps alive; it must not be deleted.
    sdata = sdata_owner.get();
    classifier.inorganicLabel = "Inorganic";
    classifier.organicLabel = "Organic";
    classifier.metalOrganicLabel = "MetalOrganic";
}

dbreader::~dbreader() = default;

void dbreader::set_version_notice(db_version_notice *notice)
{
    installed_notice = notice;
}

// ---------------------------------------------------------------- load sequence

int dbreader::db_retrieve_data(sim_data *given)
{
    // Results go into this reader's own sdata; given supplies the control settings, type and path.
    // Clearing first keeps an earlier load's problems out of this report.
    problemLines.clear();
    sdata->ctrlset = given->ctrlset;
    const thermo_data_type dbtype = given->dbtype;
    // Runs before the checks, so the essential names and default activity coefficients are there
    // even when the load fails.
    db_essential_prePatch(dbtype);

    // Only the four EQ3/6 databases share this layout.
    if (dbtype > eq36_96_ymp) {
        // The test above relies on enum order: a layout that this loader should read must stand no
        // later than eq36_96_ymp.
        qDebug() << "DB : #### error, unknown datatype " << dbtype;
        db_essential_post_patch();
        return load_unknown_dbtype;
    }

    const QString path = given->dbref;
    if (!open_connection(path)) {
        qDebug() << "DD : #### cannot open reference database file [ " << path << " ]";
        problemLines.append(QStringLiteral("The database file could not be opened: ") + path);
        close_connection();
        return load_cannot_open;
    }
    qDebug() << "DD : dbref [ " << path << " ] successfully opened";

    if (check_schema()) {
        set_activityCoefficient_EQ3v1996();
        // Reading may itself stop the load, hence the second test before any records are built
        // from the tables.
        read_tables();
        if (!load->stopped)
            db_retrieve_fmEQ3v1996();
    }
    // A refused file leaves nothing behind but the pre-patch.
    if (load->stopped) {
        // stopped has to be read before this call, because closing destroys load. The problem
        // lines survive for the caller.
        close_connection();
        clear_loaded_lists();
        return load_cannot_open;
    }
    // Both steps run while the load tables still exist. The post-patch works on sdata alone and
    // can follow the release.
    db_organize_fmEQ3v1996();
    modify_redox_pair_reactions();
    close_connection();

    db_essential_post_patch();
    return load_ok;
}

void dbreader::close_connection()
{
    // Without a load this does nothing, so failure paths and repeated calls need no check of their
    // own.
    if (load) {
        // Some 7 000 names with their lists and 10 000 rows: freed on four threads.
        load_tables &t = load->tables;
        // Each table belongs to one case only, so no two tasks free the same one. The lambda holds
        // a reference into load, so run must have finished before the reset below, which frees the
        // remaining tables.
        load->pool.run(4, [&t](int i) {
            switch (i) {
            case 0:
                t.comp = {};
                break;
            case 1:
                t.stoich = {};
                break;
            case 2:
                t.eqk = {};
                break;
            default:
                t.reactions = {};
                t.thermodata = {};
                t.solutes = {};
                t.solids = {};
            }
        });
    }
    load.reset();
}


// Empties lists of pointers without deleting the records. Several lists share records, so deleting
// through each would free them twice. The essential names from the pre-patch stay.
void dbreader::clear_loaded_lists()
{
    sim_data *d = sdata;
    for (QList<one_solute *> *list : {&d->solutes, &d->solutesAll, &d->solutesStd, &d->solutesRedox,
                                      &d->solutesOrg})
        list->clear();
    for (QList<one_rxn *> *list : {&d->rxnsAq, &d->rxnsAqAll, &d->rxnsRedox, &d->rxnsRedoxAll,
                                   &d->rxnsStd, &d->rxnsOrg, &d->rxnsPair, &d->rxnsSolid,
                                   &d->rxnsLiquid, &d->rxnsGas, &d->rxnsOrgSolid, &d->redoxRxnsSel})
        list->clear();
    for (QList<QString> *list : {&d->namesOrg, &d->namesRedox, &d->namesStd, &d->namesOrgSolid})
        list->clear();
    d->elements.clear();
    d->solids.clear();
    d->liquids.clear();
    d->gases.clear();
    d->redoxpairs.clear();
    d->redoxgases.clear();
    // The counters are stored separately from the lists and would otherwise keep their old values.
    d->nelements = d->nsolutes = d->nsolids = d->nliquids = d->ngases = 0;
    d->nrxnsAq = d->nrxnsSolid = d->nrxnsLiquid = d->nrxnsGas = 0;
    // The refused file may already have replaced the coefficient table, so the default is put
    // back.
    set_activityCoefficient_EQ3v1996();
}

// Turns the tables in load into sdata's records: species first, then the name index, then
// reactions and their thermodynamic data.
int dbreader::db_retrieve_fmEQ3v1996()
{
    verify_versionDatabase();

    if (load) {
        // A species brings its composition and thermodynamic data, a reaction its
        // stoichiometry, log K data and a thermodynamic record.
        const load_tables &t = load->tables;
        const std::size_t species =
            t.solutes.rows.size() + t.solids.rows.size() + t.liquids.rows.size() + t.gases.rows.size();
        // For example, 1000 species, 800 reactions, 900 thermodynamic rows and 80 elements reserve
        // 3000 + 3200 + 900 + 80 + 8 = 7188 records.
        sdata->reserve_records(3 * species + 4 * t.reactions.rows.size() + t.thermodata.rows.size()
                               + t.elements.rows.size() + 8);
    }
    // Takes the place of the default coefficients set before the read.
    sdata->bdot = db_retrieve_bdot_EQ3v1996();

    sdata->elements = db_retrieve_elements_fmEQ3v1996();
    qDebug() << "DD : db set [ " << sdata->elements.size() << " ] number of elements.";
    sdata->solutes = db_retrieve_solutes_fmEQ3v1996();
    qDebug() << "DD : db set [ " << sdata->solutes.size() << " ] number of solutes.";
    sdata->solids = db_retrieve_solids_fmEQ3v1996();
    qDebug() << "DD : db set [ " << sdata->solids.size() << " ] number of solids.";
    sdata->liquids = db_retrieve_liquids_fmEQ3v1996();
    qDebug() << "DD : db set [ " << sdata->liquids.size() << " ] number of liquids";
    sdata->gases = db_retrieve_gases_fmEQ3v1996();
    qDebug() << "DD : db set [ " << sdata->gases.size() << " ] number of gases";
    // Keep this between the species and the reactions: it needs all four species lists filled.
    index_species_names();

    sdata->rxnsAq = db_retrieve_rxns_fmEQ3v1996(data_species_type::aqueous);
    qDebug() << "DD : db set [ " << sdata->rxnsAq.size() << " ] number of aqueous reactions.";
    sdata->rxnsRedox = db_retrieve_rxns_fmEQ3v1996(data_species_type::redox);
    qDebug() << "DD : db set [ " << sdata->rxnsRedox.size()
             << " ] number of aqueous redox reactions.";
    sdata->rxnsSolid = db_retrieve_rxns_fmEQ3v1996(data_species_type::solid);
    qDebug() << "DD : db set [ " << sdata->rxnsSolid.size() << " ] number of solid reactions.";
    sdata->rxnsLiquid = db_retrieve_rxns_fmEQ3v1996(data_species_type::liquid);
    qDebug() << "DD : db set [ " << sdata->rxnsLiquid.size() << " ] number of liquid reactions.";
    sdata->rxnsGas = db_retrieve_rxns_fmEQ3v1996(data_species_type::gas);
    qDebug() << "DD : db set [ " << sdata->rxnsGas.size() << " ] number of gas reactions.";

    db_retrieva_thermodata_fmEQ3v1996();
    qDebug() << "DD : db set thermodata retrieved.";

    // Case-insensitive symbol order; equal symbols keep their table order.
    std::stable_sort(sdata->elements.begin(), sdata->elements.end(),
                     [](const one_element *a, const one_element *b) {
                         // "CA" and "Ca" compare equal here. The sort moves elements, so a
                         // position obtained from find_idxDB_element earlier no longer holds.
                         return QString::compare(a->symbol, b->symbol, Qt::CaseInsensitive) < 0;
                     });

    // Copies the lists, not the records: later removals from solutes leave solutesAll whole, but a
    // change to a record shows in both.
    sdata->solutesAll = sdata->solutes;
    sdata->rxnsAqAll = sdata->rxnsAq;
    sdata->rxnsRedoxAll = sdata->rxnsRedox;
    return 0;
}

// A mismatch only produces a notice; it does not stop the load, and the return value is 0 in every
// case.
int dbreader::verify_versionDatabase()
{
    QString version;
    const auto *info = load ? &load->tables.info : nullptr;
    if (info && info->read) {
        // Relies on read meaning that at least one row exists, since front() on an empty list is
        // undefined.
        version = info->rows.front().version;
    } else {
        qDebug() << "DD : #### query of INFO data returned error.";
        qDebug() << "     error message : " << (info ? info->error : QStringLiteral("no database is open"));
    }
    // A refused file gets no notice.
    if (load && load->stopped)
        return 0;

    const QString current = gl.version_database();
    // Plain text comparison with no notion of older or newer: any difference brings the notice.
    if (version != current) {
        qDebug() << "DM:  #####  database file versions mismatch;";
        qDebug() << "     found in INFO : " << version << ", current simulator version : "
                 << current;
        const QString text = QStringLiteral("Database version code ") + version
                             + QStringLiteral(" found in INFO table\n")
                             + QStringLiteral("does not match current system version code ")
                             + current + QStringLiteral(".\n");
        (installed_notice ? installed_notice : &default_notice)->show_notice(text);
    }
    return 0;
}

// Uses only the type and control settings of given. An unknown type returns before anything is
// assigned.
int dbreader::db_manage_data(sim_data *given)
{
    const thermo_data_type dbtype = given->dbtype;
    if (dbtype > eq36_96_ymp) {
        qDebug() << "DD : #### error, trying to retrieve datatype " << dbtype;
        return assign_unknown_dbtype;
    }
    db_assign_fmEQ3v1996(given->ctrlset);
    return 0;
}

// ---------------------------------------------------------------- patches

void dbreader::db_essential_prePatch(thermo_data_type dbtype)
{
    Q_UNUSED(dbtype); // every database type gets the same names
    set_activityCoefficient_EQ3v1996();
    // These spellings are compared exactly with names in the data, so a change here breaks lookups
    // such as the oxygen search in the post-patch.
    sdata->nameH = QStringLiteral("H");
    sdata->nameO = QStringLiteral("O");
    sdata->nameC = QStringLiteral("C");
    sdata->nameHplus = QStringLiteral("H+");
    sdata->nameOHminus = QStringLiteral("OH-");
    sdata->nameH2O = QStringLiteral("H2O");
    sdata->nameClminus = QStringLiteral("Cl-");
    sdata->nameO2aq = QStringLiteral("O2(aq)");
    sdata->nameH2g = QStringLiteral("H2(g)");
    sdata->nameOHrxn = QStringLiteral("OH-");
}

void dbreader::set_activityCoefficient_EQ3v1996()
{
    // The new table is handed to sdata through adopt. Repeated calls during one load point bdot at
    // the latest table and delete no earlier one here.
    thermo_prop evaluator;
    sdata->bdot = sdata->adopt(evaluator.set_DebyeHuckel_coeffsEQ36());
}

void dbreader::db_essential_post_patch()
{
    // Fills in only weights that are missing, zero or negative; positive values from the data are
    // kept. This must precede the density step, which multiplies by the weight.
    for (one_solid *solid : std::as_const(sdata->solids))
        if (solid->molwt <= 0)
            solid->molwt = get_molWt_cmpd(solid->composition);
    for (one_gas *gas : std::as_const(sdata->gases))
        if (gas->molwt <= 0)
            gas->molwt = get_molWt_cmpd(gas->composition);
    for (one_solute *solute : std::as_const(sdata->solutes))
        if (solute->molwt <= 0)
            solute->molwt = get_molWt_cmpd(solute->composition);

    // Flags are only lowered here, never raised, so a solid already marked unusable stays so.
    for (one_solid *solid : std::as_const(sdata->solids)) {
        if (solid->molarvolume <= 0)
            solid->usable = false;
        if (solid->densitymass <= 0) {
            // With a weight of 100 and a molar density of 0.027 this gives 2.7. A missing weight
            // or molar density leaves the product at zero or below, and the solid is marked
            // unusable.
            solid->densitymass = solid->molwt * solid->densitymolar;
            if (solid->densitymass <= 0)
                solid->usable = false;
        }
        // Tested separately because a solid with its own mass density skips the branch above.
        if (solid->densitymolar <= 0)
            solid->usable = false;
    }

    // Molality × g/mol × 1000 mg/g gives mg per kg of water: for calcium at 40.078 the factor is
    // 40078.
    for (one_element *element : std::as_const(sdata->elements))
        element->cvtmtoppm = element->molwt * 1000.0;

    // The oxygen-gas solute shares its name with the gas, so its composition may list
    // the gas's rows too, or a stray element. Keep its first oxygen entry, found by
    // symbol, and drop the rest, wherever they stand.
    for (one_solute *solute : std::as_const(sdata->solutes)) {
        const QString lower = solute->name.toLower();
        if (lower != QLatin1String("o2(g)") && lower != QLatin1String("o2g"))
            continue;
        one_comp_elements *comp = solute->composition;
        if (comp && comp->element.size() >= 2) {
            qDebug() << "DBR: found more than 1 elements for O2(aq) : " << comp->element.size();
            const qsizetype keep = comp->element.indexOf(sdata->nameO);
            if (keep >= 0) {
                // Walking from the back keeps the positions still to be visited unchanged. For O,
                // H, O the kept index is 0; entries 2 and 1 go, and one oxygen remains.
                for (qsizetype i = comp->element.size() - 1; i >= 0; --i) {
                    if (i == keep)
                        continue;
                    comp->element.removeAt(i);
                    // The parallel lists may be shorter than the element list, so each is checked
                    // before removal.
                    if (i < comp->element_id.size())
                        comp->element_id.removeAt(i);
                    if (i < comp->stoich.size())
                        comp->stoich.removeAt(i);
                }
                comp->count = int(comp->element.size());
            }
            qDebug() << " simplified to : " << comp->element.size();
        }
        // Stands outside the size test: the search ends at the first matching solute, trimmed or
        // not.
        break;
    }
}

// Sums element weight × stoichiometry; H2O gives 2 × 1.008 + 15.999 = 18.015. A null composition
// gives 0, and an unknown element is logged and left out, so the sum can be partial.
double dbreader::get_molWt_cmpd(one_comp_elements *comp)
{
    if (!comp)
        return 0.0;
    double molwt = 0.0;
    for (qsizetype i = 0; i < comp->element.size(); ++i) {
        const int idx = find_idxDB_element(comp->element.at(i));
        if (idx < 0) {
            qDebug() << " ## mol.wt. finder: could not identify element " << comp->element.at(i);
            continue;
        }
        const double stoich = i < comp->stoich.size() ? comp->stoich.at(i) : 0.0;
        molwt += sdata->elements.at(idx)->molwt * stoich;
    }
    return molwt;
}

int dbreader::db_set_solid_multipleRxns()
{
    // The positions of every name in one walk, ascending as db_get_solidRxns gives them.
    QHash<QString, QList<int>> positions;
    for (qsizetype i = 0; i < sdata->rxnsSolid.size(); ++i)
        positions[sdata->rxnsSolid.at(i)->name].append(int(i));
    for (one_solid *solid : std::as_const(sdata->solids)) {
        // A solid without reactions gets an empty list and a count of 0. The stored positions hold
        // only while rxnsSolid keeps its order, so reordering it calls for another run.
        solid->idrxns = positions.value(solid->name);
        solid->nrxns = int(solid->idrxns.size());
    }
    return 0;
}

// Gives the same positions for one name by walking the whole list; for all solids the hash above
// avoids repeating that walk.
QList<int> dbreader::db_get_solidRxns(const QString &name)
{
    QList<int> positions;
    for (qsizetype i = 0; i < sdata->rxnsSolid.size(); ++i)
        if (sdata->rxnsSolid.at(i)->name == name)
            positions.append(int(i));
    return positions;
}

// ---------------------------------------------------------------- name lookups

int dbreader::find_idxDB_element(const QString &name)
{
    // Compares the symbol, not the name, so first_named does not fit. Case matters here, unlike in
    // the sort of the elements.
    for (qsizetype i = 0; i < sdata->elements.size(); ++i)
        if (sdata->elements.at(i)->symbol == name)
            return int(i);
    return not_found;
}

int dbreader::find_idxDB_solute(const QString &name) { return first_named(sdata->solutes, name); }
int dbreader::find_idxDB_solid(const QString &name) { return first_named(sdata->solids, name); }
int dbreader::find_idxDB_liquid(const QString &name) { return first_named(sdata->liquids, name); }
int dbreader::find_idxDB_gas(const QString &name) { return first_named(sdata->gases, name); }
// These variants search the same lists as their DB counterparts, so their positions are
// interchangeable.
int dbreader::find_idxSD_solute(const QString &name) { return find_idxDB_solute(name); }
int dbreader::find_idxSD_liquid(const QString &name) { return find_idxDB_liquid(name); }
int dbreader::find_idxSD_gas(const QString &name) { return find_idxDB_gas(name); }

// Searches the working lists, not the rxnsAqAll and rxnsRedoxAll copies, so a reaction removed
// from the working list is not found.
int dbreader::find_idxDB_rxn(const QString &name, data_species_type type)
{
    switch (type) {
    case data_species_type::redox:
        return first_named(sdata->rxnsRedox, name);
    case data_species_type::aqueous:
        return first_named(sdata->rxnsAq, name);
    case data_species_type::solid:
        return first_named(sdata->rxnsSolid, name);
    case data_species_type::liquid:
        return first_named(sdata->rxnsLiquid, name);
    case data_species_type::gas:
        return first_named(sdata->rxnsGas, name);
    case data_species_type::organicsolid:
        // Organic solids are a known type without a lookup here, so they return quietly, while an
        // unknown type is also logged.
        return not_found;
    default:
        qDebug() << "DD : ##### cannot find reaction [ " << name << " ], unknown type [ " << int(type)
                 << " ]";
        return not_found;
    }
}
