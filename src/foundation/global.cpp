/*
 * Turns enum values into the texts kept in settings and files and back again, and supplies fixed
 * program values such as version tags, paths and default concentrations. The converters rest on
 * two helpers, text_of and value_of, which treat a text's position in a constant table as the
 * numeric value of its enum. A toString and its toEnum read the same table, so the order of
 * entries is part of the stored format. The object holds no data; what lasts between calls lives
 * in QSettings, where one method writes the last project folder and another reads it back.
 */
#include "global.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QSysInfo>

namespace {

// Text of value in texts, or none when the value has no text.
const char *text_of(int value, std::initializer_list<const char *> texts)
{
    // Both ends are tested because an enum variable may hold a value outside its table: 5 against
    // the five activityTexts entries gives nullptr, and the caller picks the fallback text.
    if (value < 0 || value >= int(texts.size()))
        return nullptr;
    // The pointer refers to a string literal, so it stays valid after the call even when the list
    // was a temporary.
    return texts.begin()[value];
}

// Value of the first text equal to text (exact, case-sensitive), or -1.
int value_of(const QString &text, std::initializer_list<const char *> texts)
{
    // Counts along with the scan, so for "redox" in speciesTexts the count is 2 when the match is
    // found.
    int value = 0;
    for (const char *t : texts) {
        if (text == QLatin1String(t))
            return value;
        ++value;
    }
    return -1;
}

// Append new texts at the end, in step with the enum; inserting or reordering shifts the values
// after it. Renaming an entry makes texts stored earlier unreadable, since matching is exact. The
// arrays behind these namespace-scope lists live as long as the lists themselves.
const std::initializer_list<const char *> dbtypeTexts = {
    "eq36_96_cmp", "eq36_96_geo", "eq36_96_sup", "eq36_96_ymp",
    "pqc_3_dat", "llnl_slop16", "thermoddem_19"};
const std::initializer_list<const char *> simTypeTexts = {"batchSpcn", "batchKin"};
const std::initializer_list<const char *> activityTexts = {
    "ac_ideal", "ac_dh", "ac_dh_ext", "ac_dh_davies", "ac_dh_bdot"};
// Display names, parallel to activityTexts: same order and length, or a type would be shown under
// another model's name.
const std::initializer_list<const char *> activityNames = {
    "ideal solution", "Debye-Huckel", "Extended Debye-Huckel", "Debye-Huckel Davies",
    "EQ36 B-Dot"};
const std::initializer_list<const char *> activityWaterTexts = {
    "acw_ideal", "acw_mol_fr", "acw_dh_bdot"};
// Parallel to activityWaterTexts in the same way.
const std::initializer_list<const char *> activityWaterNames = {
    "ideal solution", "mole fraction", "EQ36 B-Dot"};
const std::initializer_list<const char *> speciesTexts = {
    "element", "basis", "redox", "aqueous", "solid", "liquid", "gas",
    "organic", "organicsolid", "ideal"};
const std::initializer_list<const char *> eqkTexts = {
    "eqkLog10_polynom", "eqk_TC_pair", "eqkLog10_TC_pair", "eqkLog10_vantHoff"};
const std::initializer_list<const char *> concnTexts = {"molal", "Molar", "ppm"};
const std::initializer_list<const char *> concnGasTexts = {"atm", "fugacity"};
const std::initializer_list<const char *> unitHTexts = {"H", "pH"};

} // namespace

QString global::version_simulator() { return QStringLiteral("1.0.3"); }
QString global::version_database() { return QStringLiteral("vdb.1.0.3"); }
// The part behind the dot has to stay a plain integer, because parse_format_jsdb reads this tag as
// 260801.
QString global::default_format_jsdb() { return QStringLiteral("jsdb.260801"); }
int global::tag_compilation() { return 1784593476; }
QString global::path_proj_src() { return QStringLiteral("NA"); }
QString global::path_user_home() { return QDir::homePath(); }
// Qt needs the QCoreApplication object to exist before it can answer this.
QString global::path_user_app() { return QCoreApplication::applicationDirPath(); }
// A mixed run of blanks, tabs and line ends matches \s+ as one separator. Leading blanks still
// yield an empty first token unless the caller drops empty parts.
QString global::tokenExpr() { return QStringLiteral("\\s+|\\n|\\r|\\t"); }

QString global::url_tovueq_postNews()
{
    return QStringLiteral("https://www.corvane.example/tovueq/tovueq-news.json");
}

QString global::url_tovueq_postUpdate()
{
    return QStringLiteral("https://www.corvane.example/tovueq/tovueq-update.json");
}

QString global::url_site()
{
    // A stored empty text counts as unset. QSettings without arguments finds its store through the
    // organization and application names, so these must be set beforehand.
    const QString stored = QSettings().value(QStringLiteral("UPDATE/urlSite")).toString();
    return stored.isEmpty() ? QStringLiteral("https://www.corvane.example") : stored;
}

double global::default_cMolar() { return 1e-4; }
double global::default_cmolal() { return 1e-4; }
double global::default_fugacity() { return 1e-4; }

QList<QString> global::dbtypes_list()
{
    // Labels follow the first four entries of dbtypeTexts, so index 2 belongs to eq36_96_sup.
    return {QStringLiteral("EQ36 1996: data0.cmp - data0.com.V8.R6"),
            QStringLiteral("EQ36 1996: data0.geo - data0.geo.R2"),
            QStringLiteral("EQ36 1996: data0.sup - data0.sup.V8.R6"),
            QStringLiteral("EQ36 1996: data0.ymp - data0.ymp.R5")};
}

int global::get_OSProductType()
{
    return osProductType_code(QSysInfo::productType());
}

int global::osProductType_code(const QString &productType)
{
    // The position is the code, so "ubuntu" gives 4. A new system placed before "unknown" would
    // move that entry away from the 5 used as fallback below.
    const int code = value_of(productType, {"macos", "ios", "windows", "debian", "ubuntu", "unknown"});
    // Other systems count as unknown; callers only single out iOS.
    return code < 0 ? 5 : code;
}

int global::parse_format_jsdb(QString tag)
{
    // Only the second part counts: "jsdb.260801" gives 260801 and "vdb.1.0.3" gives 1. A second
    // part that is empty, not a number or too large for int gives 0 without a log line.
    const QStringList parts = tag.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (parts.size() >= 2) {
        bool ok = false;
        const int code = parts.at(1).toInt(&ok, 10);
        return ok ? code : 0;
    }
    qDebug() << "GL: ##### problem parsing jsdb format string " << tag;
    qDebug() << "    assuming 240101 foramt";
    return 240101;
}

QString global::settings_read_jsdbPath()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("jsdbPath"));
    // Group and key must match those in settings_write_jsdbPath.
    QString dir = settings.value(QStringLiteral("prevDir")).toString();
    settings.endGroup();
    return dir;
}

void global::settings_write_jsdbPath(QString filePath)
{
    // Keeps the folder and drops the file name; a relative path is resolved against the current
    // directory.
    const QString dir = QFileInfo(filePath).absolutePath();
    QSettings settings;
    settings.beginGroup(QStringLiteral("jsdbPath"));
    settings.setValue(QStringLiteral("prevDir"), dir);
    settings.endGroup();
    // Writes the change out now instead of waiting for Qt's deferred save.
    settings.sync();
}

// Enum texts. Unknown values and texts fall back, most with debug lines:
// database type, simulation type, equation type and concentration unit to their first
// value, the gas unit to fugacity, the H unit to H, species types to 10; the two
// activity enums silently to one past their last value.

QString global::dbtype_toString(thermo_data_type type)
{
    if (const char *t = text_of(type, dbtypeTexts))
        return QString::fromLatin1(t);
    qDebug() << ">> Unknown thermo database type [ " << int(type) << " ] found.";
    qDebug() << "   Set to [ eq36_96_cmp ].";
    return QStringLiteral("eq36_96_cmp");
}

// The return value alone can't tell a fallback from a genuine eq36_96_cmp; only the log shows the
// difference.
thermo_data_type global::dbtype_toEnum(QString text)
{
    const int v = value_of(text, dbtypeTexts);
    if (v >= 0)
        return thermo_data_type(v);
    qDebug() << ">> Unknown thermo database type [ " << text << " ] found.";
    qDebug() << "   set to [ eq36_96_cmp ].";
    return eq36_96_cmp;
}

QString global::simType_toString(simulation_type type)
{
    if (const char *t = text_of(type, simTypeTexts))
        return QString::fromLatin1(t);
    qDebug() << ">> Unknown simulation type [ " << int(type) << " ] found.";
    qDebug() << "   Set to [ batchSpcn ].";
    return QStringLiteral("batchSpcn");
}

simulation_type global::simType_toEnum(QString text)
{
    const int v = value_of(text, simTypeTexts);
    if (v >= 0)
        return simulation_type(v);
    qDebug() << ">> Unknown simulation type string [ " << text << " ] found";
    qDebug() << "   Set to type [ batchSpcn ].";
    return batchSpcn;
}

QString global::activityType_toString(activity_type type)
{
    const char *t = text_of(type, activityTexts);
    return t ? QString::fromLatin1(t) : QStringLiteral("unknown_activity_type");
}

activity_type global::activityType_toEnum(QString text)
{
    const int v = value_of(text, activityTexts);
    // 5 is the length of activityTexts, so activityType_toString turns it into
    // "unknown_activity_type", which reads back as 5. Adding a sixth text without raising this
    // number would make unknown texts read as that new model.
    return activity_type(v >= 0 ? v : 5);
}

// For display only: activityType_toEnum does not know these names, and "ideal solution" would come
// back as 5.
QString global::activityType_Translate(activity_type type)
{
    const char *t = text_of(type, activityNames);
    return t ? QString::fromLatin1(t) : QStringLiteral("unknown_activity_type");
}

QString global::activityWaterType_toString(activityWater_type type)
{
    const char *t = text_of(type, activityWaterTexts);
    return t ? QString::fromLatin1(t) : QStringLiteral("unknown_acwtype");
}

activityWater_type global::activityWaterType_toEnum(QString text)
{
    const int v = value_of(text, activityWaterTexts);
    // Tied to the three entries of activityWaterTexts as the 5 is to activityTexts.
    return activityWater_type(v >= 0 ? v : 3);
}

QString global::activityWaterType_Translate(activityWater_type type)
{
    const char *t = text_of(type, activityWaterNames);
    return t ? QString::fromLatin1(t) : QStringLiteral("unknown_activityWater_type");
}

QString global::speciesType_toString(data_species_type type)
{
    if (const char *t = text_of(type, speciesTexts))
        return QString::fromLatin1(t);
    qDebug() << ">> Unknown species type [ " << int(type) << " ] found.";
    return QStringLiteral("unknown_data_species_type");
}

// Two texts lead to redox, but speciesType_toString has no "aux" to return, so that spelling is
// lost when a value is written back.
data_species_type global::speciesType_toEnum(QString text)
{
    // "aux" (auxiliary basis) reads as redox.
    if (text == QLatin1String("aux"))
        return redox;
    const int v = value_of(text, speciesTexts);
    if (v >= 0)
        return data_species_type(v);
    qDebug() << ">> Unknown species type string [ " << text << " ] found.";
    return unknown_data_species_type;
}

QString global::eqkType_toString(eqk_eqn_type type)
{
    if (const char *t = text_of(type, eqkTexts))
        return QString::fromLatin1(t);
    qDebug() << ">> Unknown equation type [ " << int(type) << " ] found.";
    qDebug() << "   set to [ eqkLog10_polynom ].";
    return QStringLiteral("eqkLog10_polynom");
}

eqk_eqn_type global::eqkType_toEnum(QString text)
{
    const int v = value_of(text, eqkTexts);
    if (v >= 0)
        return eqk_eqn_type(v);
    qDebug() << ">> Unknown equation type string [ " << text << " ] found.";
    qDebug() << "   Set to [ eqkLog10_polynom ].";
    return eqkLog10_polynom;
}

QString global::unitConcn_toString(units_concn type)
{
    if (const char *t = text_of(type, concnTexts))
        return QString::fromLatin1(t);
    qDebug() << ">> unknown concentration unit type found.";
    qDebug() << "   set to [ molal ].";
    return QStringLiteral("molal");
}

// Case matters here: "Molar" is found at position 1, while "molar" is logged and becomes molal.
units_concn global::unitConcn_toEnum(QString text)
{
    const int v = value_of(text, concnTexts);
    if (v >= 0)
        return units_concn(v);
    qDebug() << ">> unknown concentration unit type string [ " << text << " ] found.";
    qDebug() << "   set to [ molal ].";
    return molal;
}

QString global::unitConcnGas_toString(units_concn_gas type)
{
    if (const char *t = text_of(type, concnGasTexts))
        return QString::fromLatin1(t);
    qDebug() << ">> Incomplete, toString: gas concentration unit set to [ " << int(type) << " ] found.";
    qDebug() << "   set to [ fugacity ].";
    return QStringLiteral("fugacity");
}

units_concn_gas global::unitConcnGas_toEnum(QString text)
{
    const int v = value_of(text, concnGasTexts);
    if (v >= 0)
        return units_concn_gas(v);
    qDebug() << ">> Incomplete, toEnum: gas concentration unit set to [ " << text << " ] found.";
    qDebug() << "   set to [ fugacity ].";
    return fugacity;
}

QString global::unitH_toString(units_H type)
{
    if (const char *t = text_of(type, unitHTexts))
        return QString::fromLatin1(t);
    qDebug() << ">> Found, toString: unknown [H+] type [ " << int(type) << " ] found.";
    qDebug() << "   Set to [ H ].";
    return QStringLiteral("H");
}

units_H global::unitH_toEnum(QString text)
{
    // "[H+]" is an older spelling of H.
    if (text == QLatin1String("H") || text == QLatin1String("[H+]"))
        return H;
    // "H" has already returned above, so only "pH" can still match, at position 1.
    const int v = value_of(text, unitHTexts);
    if (v >= 0)
        return units_H(v);
    qDebug() << ">> Found, toEnum: unknown [H+] type [ " << text << " ] found.";
    qDebug() << "   Set to [ H ].";
    return H;
}
