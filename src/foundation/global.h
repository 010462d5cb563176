#pragma once
// Fixed vocabulary of the program: version texts and format tags, the token expression
// of data-file readers, default concentrations, and the converters between the shared
// enums and the texts that settings, project files and databases store.
// Stateless: every instance gives the same answers.

#include <QList>
#include <QString>

// Thermodynamic database a project uses; stored as "eq36_96_cmp"...
enum thermo_data_type : int {
    eq36_96_cmp = 0,
    eq36_96_geo = 1,
    eq36_96_sup = 2,
    eq36_96_ymp = 3,
    pqc_3_dat = 4,
    llnl_slop16 = 5,
    thermoddem_19 = 6
};

enum simulation_type : int { batchSpcn = 0, batchKin = 1 };

// Activity-coefficient model of the solutes.
enum activity_type : int { ac_ideal = 0, ac_dh = 1, ac_dh_ext = 2, ac_dh_davies = 3, ac_dh_bdot = 4 };

// Activity model of water.
enum activityWater_type : int { acw_ideal = 0, acw_mol_fr = 1, acw_dh_bdot = 2 };

// Kind of a species, or of the species a reaction forms.
enum data_species_type : int {
    element = 0,
    basis = 1,
    redox = 2,
    aqueous = 3,
    solid = 4,
    liquid = 5,
    gas = 6,
    organic = 7,
    organicsolid = 8,
    ideal = 9,
    unknown_data_species_type = 10 // what an unrecognised text reads as
};

// Form of the log K data of a reaction.
enum eqk_eqn_type : int {
    eqkLog10_polynom = 0,
    eqk_TC_pair = 1,
    eqkLog10_TC_pair = 2,
    eqkLog10_vantHoff = 3
};

enum units_concn : int { molal = 0, Molar = 1, ppm = 2 };

enum units_concn_gas : int { atm = 0, fugacity = 1 };

// How the hydrogen-ion condition of a water is given.
enum units_H : int { H = 0, pH = 1 };

// How a water's condition fixes an element (one_elementComp::compoption): by its concentration,
// or by a swap to a solid, a redox pair or a gas.
enum comp_option_type : int { comp_total = 0, comp_solid = 1, comp_redox = 2, comp_gas = 3 };

// The equation of a redox-pair condition (one_elementComp::typeeqn).
enum redox_eqn_type : int { eqn_nernst = 0, eqn_nernst_h2o = 1, eqn_solutes_ratio = 2 };

class global
{
public:
    global() {}

    QString version_simulator();   // "1.0.3"
    QString version_database();    // "vdb.1.0.3", the tag expected in a database's INFO
    QString default_format_jsdb(); // "jsdb.260801"
    int tag_compilation();         // build tag
    QString path_proj_src();       // "NA"
    QString path_user_home();
    QString path_user_app();       // folder of the executable
    QString tokenExpr();           // splits data-file lines into tokens
    QString url_tovueq_postNews();
    QString url_tovueq_postUpdate();
    // The maker's web site that the login page and the main menu show: the setting
    // "UPDATE/urlSite", or the built-in address when it is unset.
    QString url_site();
    double default_cMolar();       // 1e-4
    double default_cmolal();       // 1e-4
    double default_fugacity();     // 1e-4

    // The four built-in database labels; the position is the thermo_data_type.
    QList<QString> dbtypes_list();

    // 0 macos, 1 ios, 2 windows, 3 debian, 4 ubuntu, 5 unknown and anything else.
    int get_OSProductType();
    // Code for a product-type text, as get_OSProductType reads it.
    int osProductType_code(const QString &productType);

    // Number behind the first "." of a ".jsdb" format tag; 240101 when there is no dot.
    int parse_format_jsdb(QString tag);

    // Last project folder in the settings store (empty when none).
    QString settings_read_jsdbPath();
    void settings_write_jsdbPath(QString filePath);

    // Enum texts. Unknown values and texts fall back as documented in global.cpp.
    QString dbtype_toString(thermo_data_type type);
    thermo_data_type dbtype_toEnum(QString text);
    QString simType_toString(simulation_type type);
    simulation_type simType_toEnum(QString text);
    QString activityType_toString(activity_type type);
    activity_type activityType_toEnum(QString text);
    QString activityType_Translate(activity_type type);
    QString activityWaterType_toString(activityWater_type type);
    activityWater_type activityWaterType_toEnum(QString text);
    QString activityWaterType_Translate(activityWater_type type);
    QString speciesType_toString(data_species_type type);
    data_species_type speciesType_toEnum(QString text);
    QString eqkType_toString(eqk_eqn_type type);
    eqk_eqn_type eqkType_toEnum(QString text);
    QString unitConcn_toString(units_concn type);
    units_concn unitConcn_toEnum(QString text);
    QString unitConcnGas_toString(units_concn_gas type);
    units_concn_gas unitConcnGas_toEnum(QString text);
    QString unitH_toString(units_H type);
    units_H unitH_toEnum(QString text);
};
