#pragma once
// Loader of an SQLite thermodynamic database of the EQ3/6 1996 layout into a data set of
// its own: elements, species, reactions with their log K data and the Debye-Hückel table,
// then the standard, redox and organic lists and the active lists of a control set.

#include "Eq36OrganicClassifier.h"
#include "foundation/allocate_struct.h"
#include "foundation/data_struct.h"
#include "foundation/global.h"
#include "foundation/sim_data.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

struct dbreader_load;

// Receives the notice that a database carries another version tag than this program.
// The core has no dialogs: the shell installs one that shows a message box.
class db_version_notice
{
public:
    virtual ~db_version_notice() = default;
    // Called once per mismatching load with the full notice text.
    virtual void show_notice(const QString &text) = 0;
};

class dbreader
{
public:
    // Status codes of the load and of the active-list assignment.
    static constexpr int load_ok = 0;
    static constexpr int load_unknown_dbtype = 98;
    static constexpr int load_cannot_open = 99;
    static constexpr int assign_unknown_dbtype = 901;
    // Position of a name that no list holds.
    static constexpr int not_found = tovu_not_found;
    // Bounds of a load, far above the largest shipped database (16 240 rows of eqk,
    // texts of 48 characters): a file beyond them is not one of ours and is refused.
    static constexpr int max_table_rows = 250000;
    static constexpr int max_text_length = 4096;

    dbreader();
    ~dbreader();
    dbreader(const dbreader &) = delete;
    dbreader &operator=(const dbreader &) = delete;

    // The loader's own data set; it owns every record the loader makes.
    sim_data *sdata = nullptr;
    // Shared handle on the data set, for holders that must outlive the loader.
    std::shared_ptr<sim_data> sdata_shared() const { return sdata_owner; }

    // Process-wide receiver of the version notice (not owned); null restores the default,
    // which writes the notice to the log.
    static void set_version_notice(db_version_notice *notice);

    // --- load sequence
    // Loads the database named by given->dbref: 0, 98 (type above 3) or 99 (not opened,
    // or refused: not a database of ours, or beyond the bounds of a load).
    int db_retrieve_data(sim_data *given);
    // Readable lines on why the last load returned 99; empty after a load that succeeded.
    const QStringList &problems() const { return problemLines; }
    // Reads every table in the fixed order; always 0.
    int db_retrieve_fmEQ3v1996();
    // Compares the INFO version with ours and sends a notice on a mismatch; always 0.
    int verify_versionDatabase();
    // Assigns the active lists for given->ctrlset: 0, or 901 for a type above 3.
    int db_manage_data(sim_data *given);

    // --- patches and solid links
    void db_essential_prePatch(thermo_data_type dbtype);
    void set_activityCoefficient_EQ3v1996();
    void db_essential_post_patch();
    double get_molWt_cmpd(one_comp_elements *comp);
    int db_set_solid_multipleRxns();
    // Positions in rxnsSolid of every reaction of that exact name, ascending.
    QList<int> db_get_solidRxns(const QString &name);

    // --- table readers (run on the connection of the load; outside a load they find nothing)
    one_bdot_properties *db_retrieve_bdot_EQ3v1996();
    QList<one_element *> db_retrieve_elements_fmEQ3v1996();
    QList<one_solute *> db_retrieve_solutes_fmEQ3v1996();
    QList<one_solid *> db_retrieve_solids_fmEQ3v1996();
    QList<one_liquid *> db_retrieve_liquids_fmEQ3v1996();
    QList<one_gas *> db_retrieve_gases_fmEQ3v1996();
    QList<one_rxn *> db_retrieve_rxns_fmEQ3v1996(data_species_type type);
    void db_retrieva_thermodata_fmEQ3v1996();

    // --- per-species queries (new records owned by the caller) and reaction texts
    one_comp_elements *db_comp_elements_fmEQ3v1996(const QString &name);
    one_comp_solutes *db_comp_solutes_fmEQ3v1996(const QString &name);
    one_rxn_eqk *db_rxn_eqk_fmEQ3v1996(const QString &name);
    QString rxn_build_expression(one_comp_solutes *comp);
    QString rxn_build_expression(one_rxn *rxn);
    QString rxn_build_expression_formula(one_rxn *rxn);
    QList<QString> rxn_compile_list_elements(one_comp_solutes *comp);

    // --- sorting and active lists
    int db_organize_fmEQ3v1996();
    void modify_redox_pair_reactions();
    int db_assign_fmEQ3v1996(one_ctrlset *ctrl);
    bool verify_rxn_organicCmpd(const QList<QString> &names);
    bool verify_solute_organicCmpd(const QString &name);

    // --- name lookups: index of the first exact match, or -9
    int find_idxDB_element(const QString &name);
    int find_idxDB_solute(const QString &name);
    int find_idxDB_solid(const QString &name);
    int find_idxDB_liquid(const QString &name);
    int find_idxDB_gas(const QString &name);
    int find_idxSD_solute(const QString &name);
    int find_idxSD_liquid(const QString &name);
    int find_idxSD_gas(const QString &name);
    int find_idxDB_rxn(const QString &name, data_species_type type);

private:
    // Opens the file read-only and immutable, so nothing is ever written beside it.
    bool open_connection(const QString &path);
    // Closes the connection of a load and removes it from the registry.
    void close_connection();
    // Refuses a file whose tables are views or computed, or that has none of ours.
    bool check_schema();
    // Reads every table of the load once, whole, before any record is made.
    void read_tables();
    // Indexes the first species of each name for the readers that follow.
    void index_species_names();
    // The first species of that name: through the load's index while loading, else a scan.
    int first_solute(const QString &name);
    int first_solid(const QString &name);
    int first_liquid(const QString &name);
    int first_gas(const QString &name);
    // Empties every list a load fills and puts the built-in table back.
    void clear_loaded_lists();
    // Records why the load is refused.
    void refuse(const QString &problem);

    std::shared_ptr<sim_data> sdata_owner;
    // The state of the load in progress; alive only while the connection is open.
    std::unique_ptr<dbreader_load> load;
    QStringList problemLines;
    global gl;
    allocate_struct alloc;
    Eq36OrganicClassifier classifier;
};
