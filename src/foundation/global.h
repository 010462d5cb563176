#pragma once
// Fixed vocabulary of the program: version texts and format tags, the token expression
// of data-file readers, default concentrations, and the converters between the shared
// enums and the texts that settings, project files and databases store.
// Stateless: every instance gives the same answers.

#include "shared_enums.h"

#include <QList>
#include <QString>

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
