#pragma once
// Records of waters: settings, composition and gas conditions, mixing settings and
// speciation results. Same conventions as data_struct.h: plain heap records, lists
// that do not own, one owning sim_data per record.

#include "data_struct.h"
#include "global.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// A gas condition of a water.
struct one_gasComp
{
    bool asfloat = false;    // the gas floats; copies always hold 1
    QString name;            // gas name
    QString ecomp;           // element the condition serves
    int typeog = 1;          // gas option of the set-up page: 0 "(Float)", 1 float, 2 fixed
    double concnatm = 0.0;   // the condition in atm
    double concnfc = 0.0;    // the condition as fugacity
};

// The composition condition of one element of a water. A bare condition has every
// field zero or empty except satfactor and solratio; sbatch::setup_one_elementComp
// gives the start concentrations and the species lists.
struct one_elementComp
{
    QString element;             // element symbol
    QString solute;              // species whose concentration is given; the element for all
    double molal = 0.0;          // mol/kg water
    double Molar = 0.0;          // mol/L solution
    double ppm = 0.0;            // mg/kg solution
    comp_option_type compoption = comp_total; // by concentration or by which swap
    QString solidname;           // solid of option 1
    bool statsat = false;        // setting of the solid option
    double satfactor = 1.0;      // saturation factor of the solid option
    QString redoxname;           // redox pair reaction of option 2
    redox_eqn_type typeeqn = eqn_nernst; // equation of a redox-pair condition
    double solratio = 1.0;       // ratio of the pair's first solute to its second
    QList<QString> solutenames;  // the pair's two solutes, first and second, as chosen
    QString gasname;             // gas of option 3
    one_gasComp *gascomp = nullptr; // the water's gas condition named gasname
    QList<QString> solutesEl;    // solutes that hold the element
    QList<double> solutesElStoich; // the element's coefficient in each
    QList<QString> gasesEl;      // gases that hold the element
    QList<double> gasesElStoich; // the element's coefficient in each
};

// How a water was made by mixing or titration.
struct one_water_mixModel
{
    int idwaterone = 0;        // position of the first water
    int idwatertwo = 0;        // position of the second water
    QString namewaterone;
    QString namewatertwo;
    double volumeone = 0.0;    // share of the first water
    double volumetwo = 0.0;    // share of the second water
    bool titrationph = false;  // the titration targets a pH
    int idelement = 0;         // position of the titrated element
    QString symbolelement;     // symbol of the titrated element
    double targetTC = 0.0;     // degC
    double targetph = 0.0;
    double targetconcn = 0.0;
    units_concn targetcunit = molal;
};

// Total concentration of one element in a result.
struct one_waterResult_element
{
    QString element;         // symbol
    double cMolar = 0.0;
    double cmolal = 0.0;
    double cppm = 0.0;
};

// One aqueous or gas species of a result.
struct one_waterResult_solute
{
    QString solute;          // name
    QString formula;
    double cMolar = 0.0;
    double cmolal = 0.0;
    double gamma = 0.0;      // activity coefficient
    double activity = 0.0;
    double cppm = 0.0;       // concentration, ppm
    // Not stored in the project file: the molality once a run is completed; the result
    // viewer's copies hold the value of the unit it shows.
    double cshow = 0.0;      // value shown in the chosen unit
    int idx_batch = tovu_not_found; // position in the batch's solute or gas list, -9 when absent
    QList<bool> inElement;   // per batch element: the species holds it
};

// One reaction of a result.
struct one_waterResult_rxn
{
    QString name;            // reaction name
    QString formula;
    double eqk10 = 0.0;      // log10 K at the run's temperature
    double sat = 0.0;        // ion activity product over K
};

// The result of one speciation of a water; a failed run is a value, not a crash.
struct one_water_result
{
    QString date_str;        // time of the run, local, ISO 8601
    qint64 date_utc = 0;     // time of the run, UTC seconds since the epoch
    QList<one_waterResult_element *> soln_elem;     // element totals
    QList<one_waterResult_solute *> soln_aq;        // aqueous species
    QList<one_waterResult_solute *> soln_gas;       // gas species
    QList<one_waterResult_rxn *> soln_aqrxns;       // aqueous reactions
    QList<one_waterResult_rxn *> soln_solidrxns;    // solid reactions (saturation)
    QList<one_waterResult_rxn *> soln_gasrxns;      // gas reactions
    one_waterResult_rxn *soln_rxnH2O = nullptr;     // water redox half reaction, redox only
    double TC = 0.0;             // degC
    double pH = 0.0;             // pH as the callers set it
    double resultpH = 0.0;       // -log10 a(H+)
    double aH = 0.0;             // activity of H+
    double densitymass = 0.0;    // kg/L
    double ionicstrength = 0.0;  // mol/kg
    double chargebalance = 0.0;  // sum of z*m
    double alkCarb = 0.0;        // carbonate alkalinity
    double conduct = 0.0;        // conductivity
    double tds = 0.0;            // total dissolved solids
    double dielectConst = 0.0;   // dielectric constant
    double Eh = 0.0;             // volts
    double resultEh = 0.0;       // a second Eh of the result
    int loops = 0;               // Newton-Raphson passes
    double cvgerror = 0.0;       // sum of the absolute steps of the last pass
    bool converged = false;
    QList<double> comp;          // solute ratios of the redox-pair conditions (project file)
    QList<QString> label;        // their labels
};

// One water: a sample whose speciation the user asks for.
struct one_water
{
    int index = 0;               // position in the project, from 1
    QString name;                // unique within a batch
    QString description;
    QString date_str;            // creation time, ISO 8601
    qint64 date_utc = 0;         // creation time, UTC seconds
    QString date_updated;        // time of the last change
    qint64 date_utcUpdated = 0;  // time of the last change, UTC seconds
    double densitymass = 0.0;    // kg/L
    double TC = 0.0;             // degC
    activity_type activitymethod = ac_ideal;     // activity model of the solutes
    activityWater_type activitywater = acw_ideal; // activity model of water
    bool chargebalance = false;  // adjust a solute to balance the charge
    QString chargebalanceSolute; // that solute
    bool alkSet = false;         // alkalinity condition in use
    QString alkElem;             // element whose condition the alkalinity replaces
    double alkmmeq = 0.0;        // alkalinity, first unit
    double alkmeq = 0.0;         // second unit
    double alkmgeq = 0.0;        // third unit
    int alkUnit = 0;             // which of the three units is used
    QList<QString> alkSolutes;   // solutes of the alkalinity equation
    QList<double> alkCoeffs;     // their weights
    double Ehimposed = 0.0;      // imposed Eh, volts
    double Ehresult = 0.0;       // an Eh kept with the settings
    units_H typeH = units_H::H;  // the H condition as a concentration or a pH
    units_concn concnunitElem = molal;  // unit of the element conditions
    units_concn concnunit = molal;      // a further unit setting
    units_concn_gas concnunitGas = atm; // unit of the gas conditions
    double pHcomp = 0.0;         // pH of the H condition
    double Hmolal = 0.0;         // H+ molality of the H condition
    double HMolar = 0.0;         // H+ molarity of the H condition
    double pHspcn = 0.0;         // the pH the water's last speciation gave
    QList<one_elementComp *> composition;   // one condition per element
    QList<one_gasComp *> compositiongas;    // gas conditions of the gas swaps
    bool redox = false;          // redoxO2g is in use
    one_elementComp *redoxO2g = nullptr;    // condition on dissolved oxygen
    int ngascomps = 0;           // entries of gascomps
    QList<one_gasComp *> gascomps;          // one condition per gas (set-up page)
    bool statmixing = false;     // made by mixing
    bool stattitrate = false;    // made by titration
    one_water_mixModel *mixdata = nullptr;  // mixing or titration settings
    one_water_result *results = nullptr;    // result of the last speciation
    // Run-time field of the set-up page, not stored.
    QString chargebalanceElement;
};
