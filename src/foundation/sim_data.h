#pragma once
// The control set of speciation runs and the data set that holds one chemical system.
//
// Ownership: the lists of a sim_data do not own their records. Every heap record
// has exactly one owner, the sim_data that made it (make) or took it over (adopt);
// the owner frees it when it is destroyed. adopt also takes over the nested records
// (a species' thermo and composition, a reaction's parts, a water's conditions and
// result...) that no data set owns yet, so a record reachable from two places, such
// as a reaction's elemental composition shared with its species, is freed once.
// A data set whose records others point to (the loader's) must outlive them, and an
// owned record is never deleted by hand.
//
// A result is taken over as one record: its entries (some 470 for a sea water) become
// parts of it, freed with it, and are not registered one by one. owner_of() knows the
// result only; owns() knows its parts as well.

#include "data_struct.h"
#include "record_nested.h"
#include "water_struct.h"

#include <QList>
#include <QString>

#include <memory>
#include <type_traits>
#include <utility>

// Numerical settings of speciation runs. The members start at the values that a batch
// reset installs; most tunables pair a value in use with a default half.
struct one_ctrlset
{
    bool dbaccess = true;        // take the chemical system from the database files
    bool redox = false;          // include redox reactions
    bool orgcmpd = false;        // include organic compounds (with redox)
    bool cbext = false;          // stored with the project only
    int matsolver = 0;           // 0 sparse LU, 1 complete pivoting elimination
    double pivottol = 1e-14;     // pivot tolerance
    double pivottolDef = 1e-14;
    bool pivottolchkb = true;    // use-default flag of the solver group
    int csolvitmax = 301;        // Newton-Raphson iteration limit
    int csolvitmaxDef = 101;
    double csolvcvg = 1e-6;      // convergence limit
    double csolvcvgDef = 1e-6;
    bool csolvcvgchkb = true;    // use-default flag of the iteration group
    double csolvcmax = 5.0;      // upper molality bound when clipping
    double csolvcmaxDef = 5.0;
    double csolvcmin = 1e-140;   // lower molality bound when clipping
    double csolvcminDef = 1e-42;
    bool csolvclip = true;       // clip molalities to [csolvcmin, csolvcmax]
    bool csolvclipchkb = true;   // use-default flag of the bounds group
    double csdxbound = 5.0;      // bound on a Newton step component
    double csdxboundDef = 5.0;
    double csdxreset = 2.0;      // magnitude a step beyond the bound is reset to
    double csdxresetDef = 2.0;
    bool csdxchkb = true;        // use-default flag of the step group
    bool csjtrimflag = true;     // apply the Jacobian trim
    double csjtrim = 1e-14;
    double csjtrimDef = 1e-14;
    bool cscbtrimflag = true;    // apply the charge-balance trim
    double cscbtrim = 1e-10;
    double cscbtrimDef = 1e-10;
    bool csalktrimflag = true;   // apply the alkalinity trim
    double csalktrim = 1e-10;
    double csalktrimDef = 1e-10;
    bool cstrimchkb = true;      // use-default flag of the trim group
    double csolvitmaxRedox = 301.0; // iteration-limit default while redox is on
    double csolvcminRedox = 1e-140; // lower-bound default while redox is on
    double tlimithigh = 350.0;   // upper temperature limit, degC
    double tlimitlow = 0.1;      // lower temperature limit, degC
};

struct sim_data_store;

// One complete chemical system: header, control set, tables, lists, waters and the
// essential species names. New data sets are zero throughout except formatcode.
struct sim_data
{
    sim_data();
    ~sim_data();
    sim_data(const sim_data &) = delete;
    sim_data &operator=(const sim_data &) = delete;

    QString format;              // format tag of the project file
    int formatcode = 240101;     // numeric format code
    QString versionSim;          // program version that wrote the data
    int compTag = 0;             // compilation tag of that program
    QString file;                // path of the project file
    QString filePath_default;    // default folder of project files
    thermo_data_type dbtype = eq36_96_cmp; // the thermodynamic database
    QString versionDB;           // version text of the database
    QString dbref;               // path of the reference database
    QString dbuser;              // path of the user database
    QString description;         // free description of the project
    one_bdot_properties *bdot = nullptr; // Debye-Hueckel table
    one_ctrlset *ctrlset = nullptr;      // the control set

    int nelements = 0;
    int nsolutes = 0;            // active solutes
    int nsolids = 0;
    int nliquids = 0;
    int ngases = 0;
    int nrxnsAq = 0;             // active aqueous reactions
    int nrxnsSolid = 0;
    int nrxnsLiquid = 0;
    int nrxnsGas = 0;

    QList<one_element *> elements;
    QList<one_solid *> solids;
    QList<one_liquid *> liquids;
    QList<one_gas *> gases;
    QList<one_solute *> solutesAll;   // every solute the loader read
    QList<one_solute *> solutesStd;   // used with redox off
    QList<one_solute *> solutesRedox; // used with redox on
    QList<one_solute *> solutesOrg;   // used with redox and organics on
    QList<one_solute *> solutes;      // the active solutes

    QList<one_rxn *> rxnsAqAll;       // every aqueous reaction the loader read
    QList<one_rxn *> rxnsRedoxAll;    // every redox reaction the loader read
    QList<one_rxn *> rxnsOrg;         // aqueous reactions with redox and organics on
    QList<one_rxn *> rxnsRedox;       // aqueous reactions with redox on
    QList<one_rxn *> rxnsPair;        // redox-pair reactions
    QList<one_rxn *> rxnsStd;         // aqueous reactions with redox off
    QList<one_rxn *> rxnsAq;          // the active aqueous reactions
    QList<one_rxn *> rxnsSolid;
    QList<one_rxn *> rxnsGas;
    QList<one_rxn *> rxnsLiquid;
    QList<one_rxn *> rxnsOrgSolid;    // organic solid reactions (subset of rxnsSolid)
    QList<QString> namesOrg;
    QList<QString> namesRedox;
    QList<QString> namesStd;
    QList<QString> namesOrgSolid;

    one_rxn *rxnH2ORedox = nullptr;   // water redox half reaction (set-up page)
    QList<one_rxn *> redoxRxnsSel;    // reactions collected for the choice of pairs
    QList<one_rxnRedox *> redoxpairs; // redox pairs of the elements
    QList<one_rxnRedoxGas *> redoxgases; // redox pairs of the gases
    // Set-up page: every pair evaluated from the database, and the water pair record.
    QList<one_rxnRedox *> redoxpairs_compiled;
    one_rxnRedox *rxnRedox_h2oRedox = nullptr;

    int nwaters = 0;
    int iwater = 0;                   // water the set-up page shows
    QList<one_water *> waters;

    // Essential species names; compared exactly, never with literals.
    QString nameH;
    QString nameO;
    QString nameC;
    QString nameHplus;
    QString nameOHminus;
    QString nameH2O;
    QString nameClminus;
    QString nameO2aq;
    QString nameH2g;
    QString nameOHrxn;

    // Takes ownership of record and of its nested records that no data set owns yet;
    // returns record. A record another data set owns is left with its owner. Adopting
    // an owned record again takes over what was hung on it since.
    template <class T>
    T *adopt(T *record)
    {
        if constexpr (std::is_same_v<T, one_water_result>)
            return adopt_result(record);
        else if (record && take(record, &destroy<T>))
            adopt_nested(record);
        return record;
    }

    // A new record owned by this data set.
    template <class T, class... A>
    T *make(A &&...args)
    {
        if constexpr (std::is_constructible_v<T, A...>)
            return adopt(new T(std::forward<A>(args)...));
        else
            return adopt(new T{std::forward<A>(args)...});
    }

    // Gives up ownership of record and of the nested records this data set owns, so
    // that another data set can adopt them; returns record.
    template <class T>
    T *release(T *record)
    {
        if constexpr (std::is_same_v<T, one_water_result>)
            return release_result(record);
        else if (record && give(record))
            release_nested(record);
        return record;
    }

    // Frees an owned result and its entries. Nothing else may point into a result.
    void discard(one_water_result *result);
    // Hangs a new result on water, which this data set owns, and frees the result it
    // replaces; takes ownership of result and returns it. This is the one way results
    // are kept, so no caller frees a result's lists by hand.
    one_water_result *attach_result(one_water *water, one_water_result *result);
    one_water_result *attach_result(one_water *water, std::unique_ptr<one_water_result> result)
    {
        return attach_result(water, result.release());
    }

    // Number of records this data set owns.
    std::size_t record_count() const;
    // Makes room for that many more records, so that a loader adopting thousands of them
    // does not grow the register again and again.
    void reserve_records(std::size_t more);
    // Number of records all data sets of the process own together.
    static std::size_t live_record_count();
    // True when this data set owns the record.
    bool owns(const void *record) const;
    // The data set that owns the record, or none.
    static const sim_data *owner_of(const void *record);

private:
    template <class T>
    static void destroy(void *p) { delete static_cast<T *>(p); }

    // Registers p; false when another data set owns it.
    bool take(void *p, void (*deleter)(void *));
    // Unregisters p; false when this data set does not own it.
    bool give(void *p);
    // A result with its entries as parts: one registration, whatever its size.
    one_water_result *adopt_result(one_water_result *result);
    one_water_result *release_result(one_water_result *result);

    // The nested records of a record (record_nested.h), adopted or released with it.
    template <class T>
    void adopt_nested(T *r)
    {
        for_each_nested_record(*r, [&](auto *p) { adopt(p); });
    }
    template <class T>
    void release_nested(T *r)
    {
        for_each_nested_record(*r, [&](auto *p) { release(p); });
    }

    std::unique_ptr<sim_data_store> store;
};
