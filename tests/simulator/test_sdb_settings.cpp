// Program defaults, the format line, and the SIMULATION_CONTROL and
// SIMULATION_CONSTANTS sections with their conversions, checks and limits; every row of
// the option table held to what the input's keywords do.
#include "tovu_test.h"

#include "sim_fixture.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <map>
#include <span>

#include <functional>

using sim_fixture::quiet_sim;

namespace {

// Settings by keyword name, for the tables.
double setting(const tovubk &s, const QString &name)
{
    // Built once, on the first call, and shared by later ones. Each entry turns a whole, real or
    // flag member into a double, so one table column can carry values of different types.
    static const QHash<QString, std::function<double(const tovubk &)>> get = {
        {"OPT_SIMTYPE", [](const tovubk &t) { return t.OPT_SIMTYPE; }},
        {"OPT_DIR1D", [](const tovubk &t) { return t.OPT_DIR1D; }},
        {"OPT_VZ", [](const tovubk &t) { return t.OPT_VZ; }},
        {"OPT_WRI", [](const tovubk &t) { return t.OPT_WRI; }},
        {"OPT_WRMT", [](const tovubk &t) { return t.OPT_WRMT; }},
        {"OPT_T", [](const tovubk &t) { return t.OPT_T; }},
        {"OPT_BCINLET", [](const tovubk &t) { return t.OPT_BCINLET; }},
        {"OPT_SLVR_PF", [](const tovubk &t) { return t.OPT_SLVR_PF; }},
        {"OPT_SLVR_RXN", [](const tovubk &t) { return t.OPT_SLVR_RXN; }},
        {"OPT_DIFF_COEF", [](const tovubk &t) { return t.OPT_DIFF_COEF; }},
        {"diff_coef_const", [](const tovubk &t) { return t.diff_coef_const; }},
        {"OPT_BC_LENGTH", [](const tovubk &t) { return t.OPT_BC_LENGTH; }},
        {"bc_length", [](const tovubk &t) { return t.bc_length; }},
        {"bc_length_top", [](const tovubk &t) { return t.bc_length_top; }},
        {"SYS_DTINIT", [](const tovubk &t) { return t.SYS_DTINIT; }},
        {"SYS_DTMAX", [](const tovubk &t) { return t.SYS_DTMAX; }},
        {"SYS_DTTOL", [](const tovubk &t) { return t.SYS_DTTOL; }},
        {"SYS_ITER_MT", [](const tovubk &t) { return t.SYS_ITER_MT; }},
        {"SYS_ITER_C", [](const tovubk &t) { return t.SYS_ITER_C; }},
        {"SYS_CVG_MT", [](const tovubk &t) { return t.SYS_CVG_MT; }},
        {"SYS_CVG_CLN", [](const tovubk &t) { return t.SYS_CVG_CLN; }},
        {"SYS_CVG_CLOW", [](const tovubk &t) { return t.SYS_CVG_CLOW; }},
        {"SYS_CVG_CHIGH", [](const tovubk &t) { return t.SYS_CVG_CHIGH; }},
        {"SYS_CVG_CLIMIT", [](const tovubk &t) { return t.SYS_CVG_CLIMIT; }},
        {"SYS_PV_PERM", [](const tovubk &t) { return t.SYS_PV_PERM; }},
        {"OUT_INTERVALS", [](const tovubk &t) { return t.OUT_INTERVALS; }},
        {"OUT_STEP", [](const tovubk &t) { return t.OUT_STEP; }},
        {"OUT_SIM_YRS", [](const tovubk &t) { return t.OUT_SIM_YRS; }},
        {"OUT_CLOCK_SEC", [](const tovubk &t) { return t.OUT_CLOCK_SEC; }},
        {"OUT_STAT_SEC", [](const tovubk &t) { return t.OUT_STAT_SEC; }},
        {"OUT_STAT_STEP", [](const tovubk &t) { return t.OUT_STAT_STEP; }},
        {"OUT_MSG_SEC", [](const tovubk &t) { return t.OUT_MSG_SEC; }},
        {"OUT_MSG_STEP", [](const tovubk &t) { return t.OUT_MSG_STEP; }},
        {"OUT_MSG_NDT", [](const tovubk &t) { return t.OUT_MSG_NDT; }},
        {"OUT_MSG_LINES", [](const tovubk &t) { return t.OUT_MSG_LINES; }},
        {"PERM_MODEL", [](const tovubk &t) { return t.PERM_MODEL; }},
        {"PERM_POW_P", [](const tovubk &t) { return t.PERM_POW_P; }},
        {"PERM_COEF", [](const tovubk &t) { return t.PERM_COEF; }},
        {"PERM_FIXED", [](const tovubk &t) { return t.PERM_FIXED; }},
        {"BC_P_INLET", [](const tovubk &t) { return t.BC_P_INLET; }},
        {"BC_P_OUTLET", [](const tovubk &t) { return t.BC_P_OUTLET; }},
        {"BC_P_OUTLET_MIRROR", [](const tovubk &t) { return t.BC_P_OUTLET_MIRROR; }},
        {"BC_P_PATTERN_PCT", [](const tovubk &t) { return t.BC_P_PATTERN_PCT; }},
        {"DOL_CONFIG", [](const tovubk &t) { return t.DOL_CONFIG; }},
        {"DOL_VF_NORM", [](const tovubk &t) { return t.DOL_VF_NORM; }},
        {"DOL_GR_NORM", [](const tovubk &t) { return t.DOL_GR_NORM; }},
        {"DOL_PERM_MODEL", [](const tovubk &t) { return t.DOL_PERM_MODEL; }},
        {"CBC_SO4_INLET", [](const tovubk &t) { return t.CBC_SO4_INLET; }},
        {"RATE_ADJ_C", [](const tovubk &t) { return t.RATE_ADJ_C; }},
        {"RATE_ADJ_XN", [](const tovubk &t) { return t.RATE_ADJ_XN; }},
        {"NMICROBE", [](const tovubk &t) { return t.NMICROBE; }},
        {"TSURFACE", [](const tovubk &t) { return t.TSURFACE; }},
        {"TEMP_INIT", [](const tovubk &t) { return t.TEMP_INIT; }},
        {"sdb_format", [](const tovubk &t) { return t.sdb_format; }},
        {"output_format", [](const tovubk &t) { return t.output_format; }},
        {"NZMAX", [](const tovubk &t) { return t.NZMAX; }},
        {"NX", [](const tovubk &t) { return t.NX; }},
        {"NZN", [](const tovubk &t) { return t.NZN; }},
        {"stat_pause_interval", [](const tovubk &t) { return t.stat_pause_interval; }},
        {"omp_nproc", [](const tovubk &t) { return t.omp_nproc; }},
        {"recover_segment", [](const tovubk &t) { return t.recover_segment; }},
        {"time_step_min", [](const tovubk &t) { return t.time_step_min; }},
    };
    // A name the table lacks gives -12345, which no row expects, so a misspelled name fails its
    // comparison instead of passing as a plausible 0.
    return get.contains(name) ? get.value(name)(s) : -12345.0;
}

// Every value the option table can set, by the name of its member.
// clang-format off
#define TOVU_MEMBER(x) {#x, [](const tovubk &t) { return static_cast<double>(t.x); }}
// The macro makes the label and the getter from the same token, so the two cannot drift apart. The
// lambdas capture nothing, which lets them be held as plain function pointers. The list is static,
// so the reference returned stays valid for callers that loop over it.
const std::vector<std::pair<const char *, double (*)(const tovubk &)>> &members()
{
    // option_table() sees side effects only in members listed here. A new option needs its member
    // added, or its row finds no default to compare; a keyword that also changed an unlisted
    // member, such as the text BC_P_PATTERN, would go unnoticed there.
    static const std::vector<std::pair<const char *, double (*)(const tovubk &)>> all = {
        TOVU_MEMBER(OPT_SIMTYPE), TOVU_MEMBER(OPT_DIR1D), TOVU_MEMBER(OPT_VZ), TOVU_MEMBER(OPT_WRI),
        TOVU_MEMBER(OPT_WRMT), TOVU_MEMBER(OPT_CHARGE), TOVU_MEMBER(OPT_H2O_COMP), TOVU_MEMBER(OPT_TORTUOSITY),
        TOVU_MEMBER(OPT_TXTR), TOVU_MEMBER(OPT_BCINLET), TOVU_MEMBER(NBCINLET_FIXED), TOVU_MEMBER(OPT_BC_LENGTH),
        TOVU_MEMBER(bc_length), TOVU_MEMBER(OPT_BC_LENGTH_TOP), TOVU_MEMBER(bc_length_top),
        TOVU_MEMBER(OPT_BC_LENGTH_BOTTOM), TOVU_MEMBER(bc_length_bottom), TOVU_MEMBER(OPT_T),
        TOVU_MEMBER(OPT_DIFF_COEF), TOVU_MEMBER(diff_coef_const), TOVU_MEMBER(OPT_P1D), TOVU_MEMBER(OPT_SLVR_PF),
        TOVU_MEMBER(OPT_CSEQ_METHOD), TOVU_MEMBER(OPT_SLVR_RXN), TOVU_MEMBER(SYS_DTINIT), TOVU_MEMBER(SYS_DTMAX),
        TOVU_MEMBER(SYS_DTTOL), TOVU_MEMBER(SYS_ITER_MT), TOVU_MEMBER(SYS_ITER_C), TOVU_MEMBER(SYS_CVG_MT),
        TOVU_MEMBER(SYS_CVG_CLN), TOVU_MEMBER(SYS_CVG_CLOW), TOVU_MEMBER(SYS_CVG_CHIGH), TOVU_MEMBER(SYS_CVG_CLIMIT),
        TOVU_MEMBER(SYS_PV_PERM), TOVU_MEMBER(cvg_rel_tolerance), TOVU_MEMBER(OUT_INTERVALS), TOVU_MEMBER(OUT_STEP),
        TOVU_MEMBER(OUT_SIM_YRS), TOVU_MEMBER(OUT_CLOCK_SEC), TOVU_MEMBER(OUT_STAT_SEC), TOVU_MEMBER(OUT_STAT_STEP),
        TOVU_MEMBER(OUT_MSG_SEC), TOVU_MEMBER(OUT_MSG_STEP), TOVU_MEMBER(OUT_MSG_NDT), TOVU_MEMBER(OUT_MSG_LINES),
        TOVU_MEMBER(PERM_MODEL), TOVU_MEMBER(PERM_POW_R), TOVU_MEMBER(PERM_POW_P), TOVU_MEMBER(PERM_POW_S),
        TOVU_MEMBER(PERM_COEF), TOVU_MEMBER(PERM_FIXED), TOVU_MEMBER(BC_P_INLET), TOVU_MEMBER(BC_P_OUTLET),
        TOVU_MEMBER(BC_P_OUTLET_MIRROR), TOVU_MEMBER(BC_P_PATTERN_PCT), TOVU_MEMBER(DOL_CONFIG),
        TOVU_MEMBER(DOL_VF_OPTION), TOVU_MEMBER(DOL_VF_NORM), TOVU_MEMBER(DOL_VF_BRACKET), TOVU_MEMBER(DOL_GR_OPTION),
        TOVU_MEMBER(DOL_GR_NORM), TOVU_MEMBER(DOL_GR_BRACKET), TOVU_MEMBER(DOL_PERM_MODEL), TOVU_MEMBER(CBC_CONFIG),
        TOVU_MEMBER(CBC_CL_INFLUX), TOVU_MEMBER(CBC_SO4_INFLUX), TOVU_MEMBER(CBC_SO4_INLET),
        TOVU_MEMBER(CBC_SO4_OUTLET), TOVU_MEMBER(CBC_O2G_INLET), TOVU_MEMBER(CBC_O2G_OUTLET),
        TOVU_MEMBER(CBC_FE2_INLET), TOVU_MEMBER(CBC_FE2_OUTLET), TOVU_MEMBER(RATE_ADJ_A), TOVU_MEMBER(RATE_ADJ_B),
        TOVU_MEMBER(RATE_ADJ_C), TOVU_MEMBER(RATE_ADJ_PF), TOVU_MEMBER(RATE_ADJ_XN), TOVU_MEMBER(NMICROBE),
        TOVU_MEMBER(rate_adj_microbe_on), TOVU_MEMBER(out_microbe), TOVU_MEMBER(EVAP_FLUX), TOVU_MEMBER(NTRELEM),
        TOVU_MEMBER(NISOTOPE),
    };
    return all;
}
#undef TOVU_MEMBER
// clang-format on

// What the input's keywords do, written from the input's description and not from the
// option table: the member and its default, the words of a test line and what the line
// sets (member and value; several for options that set more than one).
struct keyword_rule
{
    // Null for a keyword that has no member of its own, as FEOX_CONFIG, whose line ends the run;
    // the default is then not compared.
    const char *member;
    // The default as the member holds it before any input, with no conversion applied. BC_P_INLET
    // starts at 1.007, while a 2 read from the input becomes 2 * 1033.227453.
    double fallback;
    // Written after the keyword to make the test line. Null means there is no keyword to try and
    // only the default is checked.
    const char *words;
    // When words are given and this list is empty, the line must stop the run. Otherwise it must
    // name each watched member that the line changes, since any other change fails the test.
    std::vector<std::pair<const char *, double>> sets;
};

// clang-format off
const QHash<QString, keyword_rule> &keyword_rules()
{
    // Factors between the input's figures and what the members hold: 0.5 for SYS_DTINIT becomes
    // 0.5 * 31558464 = 15779232, and 2 for BC_P_OUTLET becomes 2 * 1033.227453 = 2066.454906.
    constexpr double yr = 31558464.0, atm = 1033.227453;
    // Each value a rule sets differs from the member's default, so a keyword that does nothing
    // cannot pass. Keep that when adding a rule: OPT_SLVR_PF starts at 1, and its line gives 1
    // because that is held as 2. Synonyms such as OPT_ORIENTATION and OPT_DIR1D get a rule each,
    // with the same member.
    static const QHash<QString, keyword_rule> rules = {
        {"OPT_SIMTYPE", {"OPT_SIMTYPE", 0, "2", {{"OPT_SIMTYPE", 2}}}},
        {"OPT_DIR1D", {"OPT_DIR1D", 1, "3", {{"OPT_DIR1D", 3}}}},
        {"OPT_ORIENTATION", {"OPT_DIR1D", 1, "3", {{"OPT_DIR1D", 3}}}},
        {"OPT_VZ", {"OPT_VZ", 1, "3", {{"OPT_VZ", 3}}}},
        {"OPT_WRI", {"OPT_WRI", 1, "3", {{"OPT_WRI", 3}}}},
        {"OPT_WRMT", {"OPT_WRMT", 1, "3", {{"OPT_WRMT", 3}}}},
        {"OPT_CHARGE", {"OPT_CHARGE", 0, "3", {{"OPT_CHARGE", 3}}}},
        {"OPT_T", {"OPT_T", 1, "3", {{"OPT_T", 3}}}},
        {"OPT_P1D", {"OPT_P1D", 0, "3", {{"OPT_P1D", 3}}}},
        {"OPT_CSEQ_METHOD", {"OPT_CSEQ_METHOD", 0, "3", {{"OPT_CSEQ_METHOD", 3}}}},
        {"OPT_SLVR_RXN", {"OPT_SLVR_RXN", 0, "2", {{"OPT_SLVR_RXN", 4}}}},
        {"OPT_SLVR_PF", {"OPT_SLVR_PF", 1, "1", {{"OPT_SLVR_PF", 2}}}},
        {"OPT_TORTUOSITY", {"OPT_TORTUOSITY", 0, "3", {{"OPT_TORTUOSITY", 3}}}},
        {"OPT_H2O_COMP", {"OPT_H2O_COMP", 0, "3", {{"OPT_H2O_COMP", 3}}}},
        {"OPT_DIFF_COEF", {"OPT_DIFF_COEF", 0, "1 3e-5", {{"OPT_DIFF_COEF", 1}, {"diff_coef_const", 3e-5}}}},
        {"OPT_BC_LENGTH", {"OPT_BC_LENGTH", 0, "1 25", {{"OPT_BC_LENGTH", 1}, {"bc_length", 25}}}},
        {"OPT_BC_LENGTH_X", {"OPT_BC_LENGTH", 0, "1 25", {{"OPT_BC_LENGTH", 1}, {"bc_length", 25}}}},
        {"OPT_BC_DIST", {"OPT_BC_LENGTH", 0, "1 25", {{"OPT_BC_LENGTH", 1}, {"bc_length", 25}}}},
        {"OPT_BC_LENGTH_TOP", {"OPT_BC_LENGTH_TOP", 0, "1 25", {{"OPT_BC_LENGTH_TOP", 1}, {"bc_length_top", 25}}}},
        {"OPT_BC_LENGTH_BOTTOM",
         {"OPT_BC_LENGTH_BOTTOM", 0, "1 25", {{"OPT_BC_LENGTH_BOTTOM", 1}, {"bc_length_bottom", 25}}}},
        {"OPT_BCLAYER", {"OPT_BCINLET", 1, "3", {{"OPT_BCINLET", 3}}}},
        {"OPT_BCINLET", {"OPT_BCINLET", 1, "3", {{"OPT_BCINLET", 3}}}},
        {"OPT_BCLAYER_FIXED", {"NBCINLET_FIXED", 0, "na+", {{"NBCINLET_FIXED", 1}}}},
        {"OPT_BCINLET_FIXED", {"NBCINLET_FIXED", 0, "na+", {{"NBCINLET_FIXED", 1}}}},
        {"OPT_TRELEM", {"NTRELEM", 0, "calcite ca SR 0.1", {{"NTRELEM", 1}}}},
        {"OPT_ISOTOPE", {"NISOTOPE", 0, "calcite O OPT 2", {{"NISOTOPE", 1}}}},
        {"OPT_TXTR", {"OPT_TXTR", 0, "3", {{"OPT_TXTR", 3}}}},
        {"SYS_DTINIT", {"SYS_DTINIT", 86400, "0.5", {{"SYS_DTINIT", 0.5 * yr}}}},
        {"SYS_DTMAX", {"SYS_DTMAX", 10 * yr, "0.5", {{"SYS_DTMAX", 0.5 * yr}}}},
        {"SYS_DTTOL", {"SYS_DTTOL", 100, "0.5", {{"SYS_DTTOL", 0.5}}}},
        {"SYS_ITER_MT", {"SYS_ITER_MT", 21, "3", {{"SYS_ITER_MT", 3}}}},
        {"SYS_ITER_C", {"SYS_ITER_C", 41, "3", {{"SYS_ITER_C", 3}}}},
        {"SYS_CVG_MT", {"SYS_CVG_MT", 0.001, "0.25", {{"SYS_CVG_MT", 0.25}}}},
        {"SYS_CVG_CLN", {"SYS_CVG_CLN", 1e-6, "0.25", {{"SYS_CVG_CLN", 0.25}}}},
        {"SYS_CVG_CLOW", {"SYS_CVG_CLOW", 1e-36, "0.25", {{"SYS_CVG_CLOW", 0.25}}}},
        {"SYS_CVG_CHIGH", {"SYS_CVG_CHIGH", 50, "0.25", {{"SYS_CVG_CHIGH", 0.25}}}},
        {"SYS_CVG_CLIMIT", {"SYS_CVG_CLIMIT", 1e-14, "0.25", {{"SYS_CVG_CLIMIT", 0.25}}}},
        {"SYS_PV_PERM", {"SYS_PV_PERM", 0, "0.25", {{"SYS_PV_PERM", 0.25}}}},
        {"OUT_INTERVALS", {"OUT_INTERVALS", 20, "3", {{"OUT_INTERVALS", 3}}}},
        {"OUT_STEP", {"OUT_STEP", 5000, "3", {{"OUT_STEP", 3}}}},
        {"OUT_SIM_YRS", {"OUT_SIM_YRS", 0, "0.25", {{"OUT_SIM_YRS", 0.25}}}},
        {"OUT_CLOCK_SEC", {"OUT_CLOCK_SEC", 3600, "3", {{"OUT_CLOCK_SEC", 3}}}},
        {"OUT_STAT_SEC", {"OUT_STAT_SEC", 20, "3", {{"OUT_STAT_SEC", 3}}}},
        {"OUT_STAT_STEP", {"OUT_STAT_STEP", 10000, "3", {{"OUT_STAT_STEP", 3}}}},
        {"OUT_MSG_SEC", {"OUT_MSG_SEC", 30, "3", {{"OUT_MSG_SEC", 3}}}},
        {"OUT_MSG_STEP", {"OUT_MSG_STEP", 100, "3", {{"OUT_MSG_STEP", 3}}}},
        {"OUT_MSG_NDT", {"OUT_MSG_NDT", 5, "3", {{"OUT_MSG_NDT", 3}}}},
        {"OUT_MSG_LINES", {"OUT_MSG_LINES", 500, "3", {{"OUT_MSG_LINES", 3}}}},
        {"PERM_MODEL", {"PERM_MODEL", 0, "1", {{"PERM_MODEL", 1}}}},
        {"PERM_POW_R", {"PERM_POW_R", 2, "0.25", {{"PERM_POW_R", 0.25}}}},
        {"PERM_POW_P", {"PERM_POW_P", 4, "0.25", {{"PERM_POW_P", 0.25}}}},
        {"PERM_POW_S", {"PERM_POW_S", 2, "0.25", {{"PERM_POW_S", 0.25}}}},
        {"PERM_COEF", {"PERM_COEF", 1e-5, "0.25", {{"PERM_COEF", 0.25}}}},
        {"PERM_FIXED", {"PERM_FIXED", 0, "0.25", {{"PERM_FIXED", 0.25}}}},
        {"BC_P_OUTLET_MIRROR", {"BC_P_OUTLET_MIRROR", 0, "3", {{"BC_P_OUTLET_MIRROR", 1}}}},
        {"BC_P_INLET", {"BC_P_INLET", 1.007, "2", {{"BC_P_INLET", 2 * atm}}}},
        {"BC_P_OUTLET", {"BC_P_OUTLET", 1.0, "2", {{"BC_P_OUTLET", 2 * atm}}}},
        {"BC_P_PATTERN", {"BC_P_PATTERN_PCT", 1.0, "LINEAR 0.25", {{"BC_P_PATTERN_PCT", 0.25}}}},
        {"DOL_PERM_MODEL", {"DOL_PERM_MODEL", 2, "3", {{"DOL_PERM_MODEL", 3}}}},
        {"DOL_CONFIG", {"DOL_CONFIG", 1, "3", {{"DOL_CONFIG", 3}}}},
        {"DOL_VF_OPTION", {"DOL_VF_OPTION", 0, "3", {{"DOL_VF_OPTION", 3}}}},
        {"DOL_VF_NORM", {"DOL_VF_NORM", 0.55, "0.25", {{"DOL_VF_NORM", 0.25}}}},
        {"DOL_VF_BRACKET", {"DOL_VF_BRACKET", 0.1, "0.25", {{"DOL_VF_BRACKET", 0.25}}}},
        {"DOL_GR_OPTION", {"DOL_GR_OPTION", 0, "3", {{"DOL_GR_OPTION", 3}}}},
        {"DOL_GR_NORM", {"DOL_GR_NORM", 0.04, "0.25", {{"DOL_GR_NORM", 0.025}}}},
        {"DOL_GR_BRACKET", {"DOL_GR_BRACKET", 0, "0.25", {{"DOL_GR_BRACKET", 0.25}}}},
        {"CBC_CONFIG", {"CBC_CONFIG", 0, "3", {{"CBC_CONFIG", 3}}}},
        {"FEOX_CONFIG", {nullptr, 0, "1", {}}},
        {"CBC_CL_INFLUX", {"CBC_CL_INFLUX", 0, "0.25", {{"CBC_CL_INFLUX", 0.25}}}},
        {"CBC_SO4_INFLUX", {"CBC_SO4_INFLUX", 0, "0.25", {{"CBC_SO4_INFLUX", 0.25}}}},
        {"CBC_SO4_INLET", {"CBC_SO4_INLET", 0, "0.25", {{"CBC_SO4_INLET", 0.25}}}},
        {"CBC_SO4_OUTLET", {"CBC_SO4_OUTLET", 0, "0.25", {{"CBC_SO4_OUTLET", 0.25}}}},
        {"CBC_FE2_INLET", {"CBC_FE2_INLET", 0, "0.25", {{"CBC_FE2_INLET", 0.25}}}},
        {"CBC_FE2_OUTLET", {"CBC_FE2_OUTLET", 0, "0.25", {{"CBC_FE2_OUTLET", 0.25}}}},
        {"CBC_O2G_INLET", {"CBC_O2G_INLET", 0, "0.25", {{"CBC_O2G_INLET", 0.25}}}},
        {"CBC_O2G_OUTLET", {"CBC_O2G_OUTLET", 0, "0.25", {{"CBC_O2G_OUTLET", 0.25}}}},
        {"RATE_ADJ_MICROBE",
         {"NMICROBE", 0, "3", {{"NMICROBE", 1}, {"rate_adj_microbe_on", 1}, {"out_microbe", 1}}}},
        {"RATE_ADJ_A", {"RATE_ADJ_A", 1.0, "0.25", {{"RATE_ADJ_A", 0.25}}}},
        {"RATE_ADJ_B", {"RATE_ADJ_B", 1.0, "0.25", {{"RATE_ADJ_B", 0.25}}}},
        {"RATE_ADJ_C", {"RATE_ADJ_C", 0.5, "0.25", {{"RATE_ADJ_C", 0.25}}}},
        {"RATE_ADJ_PF", {"RATE_ADJ_PF", 1.0, "0.25", {{"RATE_ADJ_PF", 0.25}}}},
        {"RATE_ADJ_XN", {"RATE_ADJ_XN", 1e-10, "0.25", {{"RATE_ADJ_XN", 0.25}}}},
        {"EVAP_FLUX", {"EVAP_FLUX", 0, "0.25", {{"EVAP_FLUX", 0.25}}}},
        // Values without a keyword: their defaults only.
        {"diff_coef_const", {"diff_coef_const", 1e-6, nullptr, {}}},
        {"cvg_rel_tolerance", {"cvg_rel_tolerance", 1e-6, nullptr, {}}},
    };
    return rules;
}
// clang-format on

std::string settings_file(const QString &section, const QString &line)
{
    return QString("20040323\n%1 with further words\n%2\nEND\n").arg(section, line).toStdString();
}

} // namespace

// Qt Test runs each private slot as a test and fills its rows from the slot of the same name with
// _data added, so the two must be renamed together. Tests feed short input texts to the section
// readers through string streams, then compare members, console text and the stop message. Each
// row builds new simulators, so no setting carries over from one row to the next.
class test_sdb_settings : public QObject
{
    Q_OBJECT

private slots:
    void defaults_data();
    void defaults();
    void format_line_data();
    void format_line();
    void keywords_data();
    void keywords();
    void option_table_data();
    void option_table();
    void missing_sections_keep_defaults();
    void simtype_with_a_grid_file();
    void repeated_settings();
    void notes_reach_the_run_log_data();
    void notes_reach_the_run_log();
    void steps_and_counts_out_of_range_data();
    void steps_and_counts_out_of_range();
    void stops_data();
    void stops();
    void list_limits_data();
    void list_limits();
};

void test_sdb_settings::defaults_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("value");
    // Values are those held in memory, not those typed in the input: SYS_DTMAX is 315584640, which
    // is 10 * 31558464. The list also covers members outside the option table's rules, such as
    // TSURFACE, NZMAX and time_step_min.
    const std::pair<const char *, double> rows[] = {
        {"OPT_SIMTYPE", 0},       {"OPT_DIR1D", 1},         {"OPT_VZ", 1},          {"OPT_WRI", 1},
        {"OPT_WRMT", 1},          {"OPT_T", 1},             {"OPT_BCINLET", 1},     {"OPT_SLVR_PF", 1},
        {"OPT_SLVR_RXN", 0},      {"diff_coef_const", 1e-6}, {"SYS_DTINIT", 86400}, {"SYS_DTMAX", 315584640},
        {"SYS_DTTOL", 100},       {"SYS_ITER_MT", 21},      {"SYS_ITER_C", 41},     {"SYS_CVG_MT", 0.001},
        {"SYS_CVG_CLN", 1e-6},    {"SYS_CVG_CLOW", 1e-36},  {"SYS_CVG_CHIGH", 50},  {"SYS_CVG_CLIMIT", 1e-14},
        {"OUT_INTERVALS", 20},    {"OUT_STEP", 5000},       {"OUT_SIM_YRS", 0},     {"OUT_CLOCK_SEC", 3600},
        {"OUT_STAT_SEC", 20},     {"OUT_STAT_STEP", 10000}, {"OUT_MSG_SEC", 30},    {"OUT_MSG_STEP", 100},
        {"OUT_MSG_NDT", 5},       {"OUT_MSG_LINES", 500},   {"PERM_POW_P", 4.0},    {"PERM_COEF", 1e-5},
        {"BC_P_INLET", 1.007},    {"BC_P_OUTLET", 1.0},     {"BC_P_PATTERN_PCT", 1}, {"DOL_CONFIG", 1},
        {"DOL_VF_NORM", 0.55},    {"DOL_GR_NORM", 0.04},    {"DOL_PERM_MODEL", 2},  {"RATE_ADJ_C", 0.5},
        {"RATE_ADJ_XN", 1e-10},   {"TSURFACE", 25},         {"TEMP_INIT", 25},      {"sdb_format", 20040323},
        {"output_format", 20131104}, {"NZMAX", 211},        {"NX", 1},              {"NZN", 2},
        {"stat_pause_interval", 10000}, {"omp_nproc", 1},   {"recover_segment", 1}, {"time_step_min", 1e-24},
    };
    // The name serves as row label and as the lookup key for setting(), so a failing row names its
    // member.
    for (const auto &[name, value] : rows)
        QTest::newRow(name) << QString(name) << value;
}

void test_sdb_settings::defaults()
{
    QFETCH(QString, name);
    QFETCH(double, value);
    quiet_sim q;
    // QCOMPARE on doubles uses a relative tolerance, so tiny defaults such as 1e-36 and 1e-24 are
    // told apart from 0 here. The shift by 1.0 used in keywords() would hide that difference.
    QCOMPARE(setting(q.sim, name), value);
    // Text and flag defaults do not fit the double column, so they are checked beside it on every
    // row.
    QCOMPARE(q.sim.BC_P_PATTERN, std::string("U"));
    QCOMPARE(q.sim.TIMEUNIT, std::string("YRS"));
    QCOMPARE(q.sim.sdb_version[1], std::string("TOVU"));
    QVERIFY(!q.sim.output_enabled);
}

void test_sdb_settings::format_line_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("version");
    // The first word is the format and the words after it are versions counted from 0, so index 1
    // is B, the third word of the line. The row's remaining words must not disturb it.
    QTest::newRow("format and versions") << QByteArray("20070601 A B C extra\n") << 20070601 << "B";
    // A first word that is not a number gives format 0, not the default, and still takes up the
    // first place, so index 1 is 2.2.
    QTest::newRow("no number") << QByteArray("TOVU 1.1 2.2\n") << 0 << "2.2";
    QTest::newRow("empty file keeps the default") << QByteArray() << 20040323 << "TOVU";
}

void test_sdb_settings::format_line()
{
    QFETCH(QByteArray, body);
    QFETCH(int, format);
    QFETCH(QString, version);
    quiet_sim q;
    std::istringstream file(body.toStdString());
    q.sim.dbm_format_info(file);
    QCOMPARE(q.sim.sdb_format, format);
    QCOMPARE(QString::fromStdString(q.sim.sdb_version[1]), version);
    // Compared both ways: the end-of-file message must appear for the empty body and must be
    // absent for the others.
    QCOMPARE(q.printed("\t##  EOF while trying to read file format information."), body.isEmpty());
}

void test_sdb_settings::keywords_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("value");
    // The section decides which reader keywords() calls, so a row has to name the section its
    // keyword belongs to.
    const QString c = "SIMULATION_CONTROL", k = "SIMULATION_CONSTANTS";
    QTest::newRow("simtype with colon") << c << "OPT_SIMTYPE 2:" << "OPT_SIMTYPE" << 2.0;
    QTest::newRow("simtype as a word") << c << "OPT_SIMTYPE two" << "OPT_SIMTYPE" << 0.0;
    QTest::newRow("last line wins") << c << "OPT_SIMTYPE 2\nOPT_SIMTYPE 1"
                                    << "OPT_SIMTYPE" << 1.0;
    // Another keyword stands between the two lines, so the later one must win without being
    // adjacent. The expected value is 0.5 * 31558464 = 15779232.
    QTest::newRow("last line wins, real") << c << "SYS_DTMAX 2\nOPT_T 0\nSYS_DTMAX 0.5"
                                          << "SYS_DTMAX" << 15779232.0;
    QTest::newRow("orientation synonym") << c << "OPT_ORIENTATION 3" << "OPT_DIR1D" << 3.0;
    // The line asks for 0, but the member keeps its default of 1 because keywords are matched by
    // case.
    QTest::newRow("lower case is no keyword") << c << "opt_t 0" << "OPT_T" << 1.0;
    QTest::newRow("inlet synonym") << c << "OPT_BCLAYER 0" << "OPT_BCINLET" << 0.0;
    // The number in the input is not the number held. For this solver 3 is held as 1 and 1 as 2,
    // while a number with no counterpart, such as 7, leaves the default of 1.
    QTest::newRow("pf solver 3 is GJBAND") << c << "OPT_SLVR_PF 3" << "OPT_SLVR_PF" << 1.0;
    QTest::newRow("pf solver 1 is GJPIVOT") << c << "OPT_SLVR_PF 1" << "OPT_SLVR_PF" << 2.0;
    QTest::newRow("pf solver 7 unchanged") << c << "OPT_SLVR_PF 7" << "OPT_SLVR_PF" << 1.0;
    // The reaction solver has its own mapping, with 2 held as 4 and 3 held as 5; it is separate
    // from the one for OPT_SLVR_PF.
    QTest::newRow("rxn solver 2 is LAPACK") << c << "OPT_SLVR_RXN 2" << "OPT_SLVR_RXN" << 4.0;
    QTest::newRow("rxn solver 3 is SUPERLU") << c << "OPT_SLVR_RXN 3" << "OPT_SLVR_RXN" << 5.0;
    QTest::newRow("diffusion constant") << c << "OPT_DIFF_COEF 1 3e-5" << "diff_coef_const" << 3e-5;
    // The second word counts only when the option is 1. With 2 the constant stays at its default
    // of 1e-6 and 3e-5 is ignored.
    QTest::newRow("diffusion constant only with 1") << c << "OPT_DIFF_COEF 2 3e-5" << "diff_coef_const" << 1e-6;
    // With option 0 the length is ignored and stays 0. Unlike the diffusion constant, a length is
    // also taken with option 2, as the row for the top length shows.
    QTest::newRow("bc length off ignores value") << c << "OPT_BC_LENGTH 0 25" << "bc_length" << 0.0;
    QTest::newRow("bc length on") << c << "OPT_BC_LENGTH 1 25" << "bc_length" << 25.0;
    // Commas separate words as blanks do, so this reads as option 1 and length 7.
    QTest::newRow("bc distance with commas") << c << "OPT_BC_DIST,1,7" << "bc_length" << 7.0;
    QTest::newRow("bc length top") << c << "OPT_BC_LENGTH_TOP 2 4" << "bc_length_top" << 4.0;
    QTest::newRow("dt init in years") << c << "SYS_DTINIT 0.5" << "SYS_DTINIT" << 15779232.0;
    QTest::newRow("dt max in years") << c << "SYS_DTMAX 2" << "SYS_DTMAX" << 63116928.0;
    QTest::newRow("dt tolerance unconverted") << c << "SYS_DTTOL 50" << "SYS_DTTOL" << 50.0;
    // A keyword alone on its line does not keep the default of 41: the missing value counts as 0,
    // which is inside the range allowed for SYS_ITER_C and so does not stop the run.
    QTest::newRow("value missing reads 0") << c << "SYS_ITER_C" << "SYS_ITER_C" << 0.0;
    QTest::newRow("output years") << c << "OUT_SIM_YRS 2.5" << "OUT_SIM_YRS" << 2.5;
    QTest::newRow("message lines") << c << "OUT_MSG_LINES 40" << "OUT_MSG_LINES" << 40.0;
    // Just above 1 the figure is taken as scaled: the 0.0005 over 1 comes out as 500000 times the
    // pressure factor. The next row's 2 is multiplied by the factor directly, giving 2066.454906,
    // so the two rows hold both branches in place.
    QTest::newRow("scaled inlet pressure") << k << "BC_P_INLET 1.0005" << "BC_P_INLET" << 500000.0 * 1033.227453;
    QTest::newRow("inlet pressure in atm") << k << "BC_P_INLET 2" << "BC_P_INLET" << 2066.454906;
    QTest::newRow("outlet pressure in atm") << k << "BC_P_OUTLET 1" << "BC_P_OUTLET" << 1033.227453;
    QTest::newRow("outlet mirror") << k << "BC_P_OUTLET_MIRROR 1" << "BC_P_OUTLET_MIRROR" << 1.0;
    // The mirror acts as a switch: 0 leaves it off, 1 turns it on, and the rule table shows that 3
    // is held as 1 too.
    QTest::newRow("outlet mirror 0 leaves it") << k << "BC_P_OUTLET_MIRROR 0" << "BC_P_OUTLET_MIRROR" << 0.0;
    QTest::newRow("pattern fraction") << k << "BC_P_PATTERN LINEAR 0.5" << "BC_P_PATTERN_PCT" << 0.5;
    // The fraction comes from the last pattern line although PERM_COEF stands between the two.
    QTest::newRow("pattern fraction, last line") << k << "BC_P_PATTERN B 0.3\nPERM_COEF 2\nBC_P_PATTERN C 0.2"
                                                 << "BC_P_PATTERN_PCT" << 0.2;
    // A tenth of the input is held, so 0.4 becomes 0.04. The rule table uses 0.25, held as 0.025,
    // which is distinct from the default of 0.04.
    QTest::newRow("grain norm scaled") << k << "DOL_GR_NORM 0.4" << "DOL_GR_NORM" << 0.04;
    QTest::newRow("perm model integer") << k << "PERM_MODEL 1" << "PERM_MODEL" << 1.0;
    QTest::newRow("a whole option without digits reads 0") << k << "PERM_MODEL none" << "PERM_MODEL" << 0.0;
    QTest::newRow("fixed perm") << k << "PERM_FIXED 3" << "PERM_FIXED" << 3.0;
    QTest::newRow("boundary concentration") << k << "CBC_SO4_INLET 2.5" << "CBC_SO4_INLET" << 2.5;
    // The count follows the number of lines, not the values on them: entries with 3 and 4 make
    // NMICROBE 2.
    QTest::newRow("microbe entries") << k << "RATE_ADJ_MICROBE 3\nRATE_ADJ_MICROBE 4" << "NMICROBE" << 2.0;
}

void test_sdb_settings::keywords()
{
    QFETCH(QString, section);
    QFETCH(QString, line);
    QFETCH(QString, name);
    QFETCH(double, value);
    quiet_sim q;
    std::istringstream file(settings_file(section, line));
    // Only the reader of the named section is called, so the other section's absence from the text
    // cannot print a message.
    if (section == "SIMULATION_CONTROL")
        q.sim.dbm_simulation_control(file);
    else
        q.sim.dbm_simulation_constants(file);
    // qFuzzyCompare is relative and matches nothing but 0 against 0, so both sides are moved by 1.
    // Near 0 this gives an absolute tolerance of about 1e-12, well below the smallest nonzero
    // value expected here, 1e-6; for large values the shift makes no difference.
    QVERIFY(qFuzzyCompare(setting(q.sim, name) + 1.0, value + 1.0));
    // An end-of-file message would mean that the reader ran past the section without finding its
    // header or its END line.
    QVERIFY2(!q.printed("EOF"), q.console().c_str());
}

void test_sdb_settings::option_table_data()
{
    QTest::addColumn<int>("row");
    // Rows come from the program's own table, so a newly added option is tested without a change
    // here, and fails until keyword_rules() has an entry for it.
    const std::span<const sim_option> table = sim_option_table();
    for (std::size_t r = 0; r < table.size(); ++r) {
        const sim_option &o = table[r];
        // Rows without a keyword would share one label, so the row number is added to tell them
        // apart.
        const QString name = o.keyword ? QString(o.keyword)
                                       : QString("%1 (no keyword)").arg(o.real ? "real" : "whole") + QString::number(r);
        // The index is passed, not the option itself, because a test column needs a type known to
        // Qt's meta-type system; option_table() looks the row up again.
        QTest::newRow(qPrintable(name)) << int(r);
    }
}

void test_sdb_settings::option_table()
{
    // Every row of the table: its meaning, its default, and that its keyword sets what the
    // input says it sets and nothing else; a row wired to another member fails here.
    QFETCH(int, row);
    const sim_option &o = sim_option_table()[static_cast<std::size_t>(row)];
    // Checks for null before reading the first character, so a row with no text fails here rather
    // than crashing.
    QVERIFY(o.meaning && *o.meaning);
    QString key = o.keyword ? QString(o.keyword) : QString();
    if (!o.keyword) {
        // A row without a keyword is known by the member it gives a default.
        quiet_sim probe;
        // The option holds a pointer to member, real or whole, which cannot be turned into a name
        // directly. Writing -777 through it into a spare simulator and seeing which getter returns
        // -777 identifies the member without touching the simulator tested below.
        if (o.real)
            probe.sim.*o.real = -777.0;
        else if (o.whole)
            probe.sim.*o.whole = -777;
        // No default is -777, so only the member just written can match. If the member is not in
        // members(), no key is found and the next check fails.
        for (const auto &[name, get] : members())
            if (get(probe.sim) == -777.0)
                key = name;
    }
    // This must come before the lookup: value() on a missing key returns an empty rule, which
    // would skip the default check and return early as if the row had passed.
    QVERIFY2(keyword_rules().contains(key), qPrintable("no rule for " + key));
    // value() returns a copy. Binding it to a const reference keeps that copy alive until the end
    // of the function.
    const keyword_rule &rule = keyword_rules().value(key);

    quiet_sim q;
    // A snapshot taken before any input is read. It serves twice, for the default check and as the
    // expected value of members the line must leave alone.
    std::map<std::string, double> before;
    for (const auto &[name, get] : members())
        before[name] = get(q.sim);
    // at() throws if the rule names a member that members() lacks, so such a gap cannot pass
    // silently.
    if (rule.member)
        QCOMPARE(before.at(rule.member), rule.fallback);
    // Rows without a keyword have nothing to feed to a reader, so the default is all there is to
    // check.
    if (!rule.words)
        return;
    // The option's own section field picks both the header written and the reader called, so an
    // option filed under the wrong section is not recognised by that reader, and its value stays
    // unset.
    const QString section = o.section == sim_section::control ? "SIMULATION_CONTROL" : "SIMULATION_CONSTANTS";
    const std::string text = settings_file(section, key + " " + rule.words);
    // stop_of() runs the reader and hands back the message that ended the run, or an empty string
    // if it went through.
    const std::string stop = q.stop_of([&](tovubk &s) {
        std::istringstream file(text);
        if (o.section == sim_section::control)
            s.dbm_simulation_control(file);
        else
            s.dbm_simulation_constants(file);
    });
    // The run must stop exactly when the rule sets nothing. FEOX_CONFIG is the one keyword with
    // test words and no values.
    QCOMPARE(stop.empty(), !rule.sets.empty());
    // Each watched member is visited, not only those the rule names. For "OPT_DIFF_COEF 1 3e-5"
    // the option must be 1 and diff_coef_const 3e-5, while the rest must equal the snapshot. After
    // a stop, all of them must.
    for (const auto &[name, get] : members()) {
        double expected = before.at(name);
        for (const auto &[member, value] : rule.sets)
            if (name == std::string(member))
                expected = value;
        // Both sides are shifted by 1 because many expected values are 0, where a relative
        // comparison fails on the slightest rounding. The message names the member, so a stray
        // side effect can be located.
        QVERIFY2(qFuzzyCompare(get(q.sim) + 1.0, expected + 1.0),
                 qPrintable(QString("%1: %2, not %3").arg(name).arg(get(q.sim)).arg(expected)));
    }
}

void test_sdb_settings::missing_sections_keep_defaults()
{
    quiet_sim q;
    // This text ends without END and has no constants section, so the two calls below meet both
    // kinds of missing input on the same stream.
    std::istringstream file("20040323\nSIMULATION_CONTROL\nOPT_T 0\nSYS_ITER_C 7\n");
    q.sim.dbm_simulation_control(file);
    q.sim.dbm_simulation_constants(file);
    // The control section without END keeps what it read; the constants stay defaults.
    QCOMPARE(q.sim.OPT_T, 0);
    QCOMPARE(q.sim.SYS_ITER_C, 7);
    // The constants reader found no section and reported it on the console, and its options were
    // left as they were.
    QCOMPARE(q.sim.PERM_COEF, 1e-5);
    QVERIFY(q.printed("\t##  EOF, .sdb file; looking for section SIMULATION_CONSTANTS.\n"));
    QVERIFY(q.printed("\t##  EOF while looking for header information."));

    // PERM_FIXED clears the flow threshold set in the control section; CBC values echo.
    quiet_sim q2;
    // SYS_PV_PERM is given 5 first because its default is 0; option_table() starts from that
    // default and so cannot see PERM_FIXED clearing it.
    std::istringstream both("SIMULATION_CONTROL\nSYS_PV_PERM 5\nEND\nSIMULATION_CONSTANTS\nPERM_FIXED 3\n"
                            "CBC_FE2_INLET 0.25\nEND\n");
    q2.sim.dbm_simulation_control(both);
    QCOMPARE(q2.sim.SYS_PV_PERM, 5.0);
    // The order matters: the control section sets the threshold to 5, and the constants section
    // read after it brings it back to 0.
    q2.sim.dbm_simulation_constants(both);
    QCOMPARE(q2.sim.SYS_PV_PERM, 0.0);
    QVERIFY(q2.printed("\t>>  CBC_FE2_INLET set to 0.25.\n"));
}

void test_sdb_settings::simtype_with_a_grid_file()
{
    quiet_sim q;
    // The flag has to be set before the section is read, since it decides whether the input's
    // OPT_SIMTYPE is taken.
    q.sim.grid_given = true;
    q.sim.OPT_SIMTYPE = 3; // as the grid file set it
    std::istringstream file("SIMULATION_CONTROL\nOPT_SIMTYPE 2\nEND\n");
    q.sim.dbm_simulation_control(file);
    // The grid's 3 stands and the 2 in the input is dropped, with a message that quotes the
    // dropped value.
    QCOMPARE(q.sim.OPT_SIMTYPE, 3);
    QVERIFY(q.printed("\t##  OPT_SIMTYPE [ 2 ] IN INPUT FILE IGNORED.\n"));
}

void test_sdb_settings::repeated_settings()
{
    // A value given again is said with both lines and held for the list file; the same
    // value in another form says nothing; list keywords add an entry a line.
    quiet_sim q;
    q.sim.message_configure();
    std::istringstream file("SIMULATION_CONTROL\nSYS_DTINIT 0.01\nOPT_TRELEM a b SR 1\nSYS_DTINIT 1e-2\n"
                            "OPT_TRELEM c d MN 2\nSYS_DTINIT 0.5\nEND\n");
    q.sim.dbm_simulation_control(file);
    QCOMPARE(q.sim.SYS_DTINIT, 0.5 * 31558464.0);
    // Two OPT_TRELEM lines make two entries rather than a replacement. Entries count from 1, so
    // index 2 is the second line, MN.
    QCOMPARE(q.sim.NTRELEM, 2);
    QCOMPARE(q.sim.trelems[2].trace_name, std::string("MN"));
    const std::string note = "SYS_DTINIT [ 0.5 ] OF LINE 6 REPLACES [ 1e-2 ] OF LINE 4";
    QVERIFY2(q.printed("\t >  " + note + ".\n"), q.console().c_str());
    QVERIFY(!q.printed("OF LINE 4 REPLACES"));
    // One note only: neither the equal value nor the repeated list keyword adds any. Held notes
    // are also stored from index 1.
    QCOMPARE(q.sim.msg_count, 1);
    QCOMPARE(q.sim.msg_table[1], note);

    // Only the line that wins is read and checked: a 0 it replaces is never refused, nor a
    // word of an older keyword that a later keyword of its option replaces.
    quiet_sim last;
    std::istringstream replaced_lines(
        "SIMULATION_CONTROL\nSYS_DTINIT 0\nOPT_ORIENTATION abc\nSYS_DTINIT 0.01\nOPT_DIR1D 0\nEND\n");
    QCOMPARE(last.stop_of([&](tovubk &s) { s.dbm_simulation_control(replaced_lines); }), std::string());
    QCOMPARE(last.sim.SYS_DTINIT, 0.01 * 31558464.0);
    QCOMPARE(last.sim.OPT_DIR1D, 0);
    // The replacement is still reported, with the 0 that was never checked shown as typed.
    QVERIFY(last.printed("\t >  SYS_DTINIT [ 0.01 ] OF LINE 4 REPLACES [ 0 ] OF LINE 2.\n"));

    // Only the first section of a name is read: a second one is said with both lines and
    // held for the list file.
    quiet_sim second;
    second.sim.message_configure();
    std::istringstream two("SIMULATION_CONTROL\nOPT_T 0\nEND\nSIMULATION_CONSTANTS\nPERM_COEF 2\nEND\n"
                           "SIMULATION_CONTROL\nOPT_T 2\nSYS_DTMAX 0\nEND\nSIMULATION_CONSTANTS\nPERM_COEF 3\nEND\n");
    // All three calls share one stream. dbm_repeated_blocks goes through the text for second
    // sections before the readers take the first ones, so the readers must find their section
    // again whatever position the stream was left in.
    QCOMPARE(second.stop_of([&](tovubk &s) {
        s.dbm_repeated_blocks(two);
        s.dbm_simulation_control(two);
        s.dbm_simulation_constants(two);
    }),
             std::string());
    QCOMPARE(second.sim.OPT_T, 0);
    QCOMPARE(second.sim.PERM_COEF, 2.0);
    QCOMPARE(second.sim.SYS_DTMAX, 10.0 * 31558464.0);
    const std::string control = "SIMULATION_CONTROL OF LINE 7 IS NOT READ : THE ONE OF LINE 1 IS USED";
    const std::string constants = "SIMULATION_CONSTANTS OF LINE 11 IS NOT READ : THE ONE OF LINE 4 IS USED";
    // Searched as one string, which also fixes the order: the control note comes first and the
    // constants note follows directly.
    QVERIFY2(second.printed("\t >  " + control + ".\n\t >  " + constants + ".\n"), second.console().c_str());
    QCOMPARE(second.sim.msg_count, 2);
    QCOMPARE(second.sim.msg_table[1], control);
    QCOMPARE(second.sim.msg_table[2], constants);
}

void test_sdb_settings::notes_reach_the_run_log_data()
{
    QTest::addColumn<int>("lines"); // OUT_MSG_LINES
    QTest::addColumn<int>("listed"); // notes still held when the list file is made
    // The input makes five notes. Flushed at each one, none is left when the list file is made.
    QTest::newRow("flushed one by one") << 1 << 0;
    // Flushed in pairs, four of the five notes are gone and the fifth is still held, so one is
    // listed.
    QTest::newRow("two at a time") << 2 << 1;
    // The limit of 500 is never reached, so all five are still held and all are listed.
    QTest::newRow("held for the list file") << 500 << 5;
}

void test_sdb_settings::notes_reach_the_run_log()
{
    // Every note of the reader and of the first step reaches the run log, however many the
    // log holds before a flush; the list file has them when they were still held.
    QFETCH(int, lines);
    QFETCH(int, listed);
    QTemporaryDir dir;
    quiet_sim q;
    tovubk &s = q.sim;
    // Both paths point into the temporary directory and are set before message_configure(), so the
    // run log and the list file are made there and removed with it.
    s.path_proj = dir.path().toStdString();
    s.list_path = (dir.path() + "/case.lout").toStdString();
    s.message_configure();
    std::istringstream file(settings_file("SIMULATION_CONTROL", QString("OUT_MSG_LINES %1\n").arg(lines) +
                                                                    "SYS_DTINIT 0.01\nSYS_DTINIT 0.02\nSYS_DTINIT 0.03\n"
                                                                    "SYS_DTMAX 1\nSYS_DTMAX 2\nOUT_STEP 5\nOUT_STEP 6\n"
                                                                    "OPT_T 0\nOPT_T 1"));
    QCOMPARE(q.stop_of([&](tovubk &t) { t.dbm_simulation_control(file); }), std::string());
    // Kept in the order the replacements occur. The last entry matters most: with pairs flushed,
    // it is the one still held for the list file.
    const QStringList notes{"SYS_DTINIT [ 0.02 ] OF LINE 5 REPLACES [ 0.01 ] OF LINE 4",
                            "SYS_DTINIT [ 0.03 ] OF LINE 6 REPLACES [ 0.02 ] OF LINE 5",
                            "SYS_DTMAX [ 2 ] OF LINE 8 REPLACES [ 1 ] OF LINE 7",
                            "OUT_STEP [ 6 ] OF LINE 10 REPLACES [ 5 ] OF LINE 9",
                            "OPT_T [ 1 ] OF LINE 12 REPLACES [ 0 ] OF LINE 11"};
    // As the output set-up and the first pass of the time loop do, at step 0.
    if (s.msg_count > 0)
        s.message_output_lout();
    // Added after the list file was written, so it must show up in the run log while the count of
    // listed notes stays as it was.
    s.message_add("a note of the first step");
    // Notes flushed earlier must still be in the log after this call, since all five are looked
    // for below even when they went out one by one.
    s.message_output(false);
    // A file that cannot be opened gives empty text. For the log that fails the checks below; for
    // the list file it agrees with a count of 0.
    auto content = [&](const QString &name) {
        QFile f(dir.path() + "/" + name);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    const QString log = content("SIM_LOG.txt");
    // The newlines on both sides demand a whole line, so a note cut short or run together with
    // another does not count.
    for (const QString &note : notes + QStringList{"a note of the first step"})
        QVERIFY2(log.contains("\n" + note + "\n"), qPrintable(log));
    QVERIFY(log.startsWith("----------  NT 0. TIME 0 (yrs), DT "));
    const QString list = content("case.lout");
    // The word REPLACES occurs once in each reader note, so counting it counts the notes listed,
    // leaving out the one of the first step.
    QCOMPARE(int(list.count(" REPLACES ")), listed);
    // Listed notes are numbered from 1 in a field of three, so the last one carries the total as
    // its number. For one held note that is the OPT_T note, whose number shows it was renumbered
    // rather than kept as the fifth.
    if (listed > 0)
        QVERIFY(list.contains(QString("  %1. ").arg(listed, 3) + notes.last() + "\n"));

    // The next step of a fresh start drops what the log held.
    s.step_count = s.OUT_MSG_NDT;
    // With step_count set to OUT_MSG_NDT, which is 5 by default, the header below must read NT 5.
    s.message_add("later");
    s.message_output(true);
    const QString fresh = content("SIM_LOG.txt");
    // Three newlines mean header, count and the one note and nothing else, so no earlier text
    // survived. The count of 1 also shows that notes already written are not counted again.
    QVERIFY2(fresh.startsWith("----------  NT 5. ") && fresh.endsWith(" ----------\n            No. of messages : 1.\nlater\n")
                 && fresh.count('\n') == 3,
             qPrintable(fresh));
}

void test_sdb_settings::steps_and_counts_out_of_range_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("message");
    QTest::newRow("SYS_DTMAX 0") << "SYS_DTMAX 0"
                                 << "SYS_DTMAX VALUE [ 0 ] IS NOT ABOVE 0, LINE 3";
    QTest::newRow("SYS_DTINIT -1") << "SYS_DTINIT -1"
                                   << "SYS_DTINIT VALUE [ -1 ] IS NOT ABOVE 0, LINE 3";
    QTest::newRow("SYS_DTTOL 0") << "SYS_DTTOL 0"
                                 << "SYS_DTTOL VALUE [ 0 ] IS NOT ABOVE 0, LINE 3";
    // The C library's number parsing accepts hexadecimal forms such as 0x1p-10, so the refusal has
    // to come from the reader's own check. The next row does the same for a whole number.
    QTest::newRow("hexadecimal step") << "SYS_DTINIT 0x1p-10"
                                      << "SYS_DTINIT VALUE [ 0x1p-10 ] IS NOT A DECIMAL NUMBER, LINE 3";
    QTest::newRow("hexadecimal count") << "OUT_STEP 0x10"
                                       << "OUT_STEP VALUE [ 0x10 ] IS NOT A WHOLE NUMBER, LINE 3";
    // The least value for this count is 1 and the greatest is the largest 32-bit int, 2147483647.
    QTest::newRow("OUT_STEP -1") << "OUT_STEP -1"
                                 << "OUT_STEP VALUE [ -1 ] IS OUTSIDE 1 .. 2147483647, LINE 3";
    QTest::newRow("OUT_CLOCK_SEC 0") << "OUT_CLOCK_SEC 0"
                                     << "OUT_CLOCK_SEC VALUE [ 0 ] IS OUTSIDE 1 .. 2147483647, LINE 3";
    QTest::newRow("OUT_MSG_NDT -5") << "OUT_MSG_NDT -5"
                                    << "OUT_MSG_NDT VALUE [ -5 ] IS OUTSIDE 1 .. 2147483647, LINE 3";
    // Unlike the step and clock counts, this one may be 0, and its upper limit is 100000.
    QTest::newRow("OUT_INTERVALS -1") << "OUT_INTERVALS -1"
                                      << "OUT_INTERVALS VALUE [ -1 ] IS OUTSIDE 0 .. 100000, LINE 3";
    // One above the limit, so a bound compared with the wrong operator would show.
    QTest::newRow("SYS_ITER_C beyond its limit") << "SYS_ITER_C 100001"
                                                 << "SYS_ITER_C VALUE [ 100001 ] IS OUTSIDE 0 .. 100000, LINE 3";
    // Of a keyword given again, the line that wins is the one checked.
    QTest::newRow("SYS_DTINIT 0 replaced") << "SYS_DTINIT 0\nSYS_DTINIT 0.01"
                                           << "";
    QTest::newRow("SYS_DTINIT 0 replacing") << "SYS_DTINIT 0.01\nSYS_DTINIT 0"
                                            << "SYS_DTINIT VALUE [ 0 ] IS NOT ABOVE 0, LINE 4";
    QTest::newRow("OUT_STEP -1 replaced") << "OUT_STEP -1\nOUT_STEP 10"
                                          << "";
    // OPT_BC_DIST and OPT_BC_LENGTH set the same option, so the nan on the older line is replaced
    // before it is ever read as a length.
    QTest::newRow("older keyword replaced") << "OPT_BC_DIST 1 nan\nOPT_BC_LENGTH 0"
                                            << "";
    QTest::newRow("OUT_STEP 1 is the least") << "OUT_STEP 1"
                                             << "";
    QTest::newRow("OUT_INTERVALS 0 caps nothing") << "OUT_INTERVALS 0"
                                                  << "";
}

void test_sdb_settings::steps_and_counts_out_of_range()
{
    // Refused with keyword, value and line before any step; no console answer is asked for.
    QFETCH(QString, line);
    QFETCH(QString, message);
    // The simulator gets a line of console input that nothing should take; whether it is still
    // there is checked at the end.
    quiet_sim q("an answer\n");
    const std::string text = "SIMULATION_CONTROL\nOPT_SLVR_PF 7\n" + line.toStdString() + "\nEND\n";
    const std::string stop = q.stop_of([&](tovubk &s) {
        std::istringstream file(text);
        s.dbm_simulation_control(file);
    });
    // Rows for accepted input expect an empty message, so the same comparison covers refusal and
    // acceptance.
    QCOMPARE(QString::fromStdString(stop), message);
    QVERIFY(q.printed("\t##  OPT_SLVR_PF : 7, [  ]\n"));
    QVERIFY(!q.printed("Enter <CR>"));
    std::string rest;
    // If the reader had waited for an answer, this line would already be used up and rest would be
    // empty.
    std::getline(q.in, rest);
    QCOMPARE(rest, std::string("an answer"));
}

void test_sdb_settings::stops_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("printed");
    // A valid CBC_CONFIG before it does not help: the presence of FEOX_CONFIG alone ends the run.
    QTest::newRow("FEOX even with CBC") << "CBC_CONFIG 1\nFEOX_CONFIG 1" << "BC notation FEOX_ replaced by CBC_"
                                        << "\t## NOTE : FEOX_ notation replaced by CBC_ in sdb file.";
    // The console text carries the value read, while the stop message is the same for a fraction
    // too high and one too low.
    QTest::newRow("pattern fraction above 1") << "BC_P_PATTERN U 1.5"
                                              << "BC_P_PATTERN PCT VALUE MUST BE BETWEEN 0 AND 1"
                                              << "\t####  BC_P_PATTERN PCT SET AT 1.5\n";
    QTest::newRow("pattern fraction below 0") << "BC_P_PATTERN U -0.1"
                                              << "BC_P_PATTERN PCT VALUE MUST BE BETWEEN 0 AND 1" << "SET AT -0.1";
    // An earlier line that ends the run does so though a later line is in range.
    QTest::newRow("pattern fraction above 1, replaced") << "BC_P_PATTERN U 1.5\nBC_P_PATTERN U 0.5"
                                                        << "BC_P_PATTERN PCT VALUE MUST BE BETWEEN 0 AND 1"
                                                        << "\t####  BC_P_PATTERN PCT SET AT 1.5\n";
    // Each pattern line is checked as it is met, so a good first line does not cover a bad second
    // one. This differs from settings such as SYS_DTINIT, where only the winning line is checked.
    QTest::newRow("pattern fraction in range, then above 1") << "BC_P_PATTERN B 0.5\nBC_P_PATTERN U 2"
                                                             << "BC_P_PATTERN PCT VALUE MUST BE BETWEEN 0 AND 1"
                                                             << "\t####  BC_P_PATTERN PCT SET AT 2\n";
    // The limit is 7 characters; the accepted length is tested at the end of stops().
    QTest::newRow("pattern name of 8 characters") << "BC_P_PATTERN ABCDEFGH 0.5" << "BC_P_PATTERN NAME TOO LONG"
                                                  << "[ ABCDEFGH ] LONGER THAN 7";
}

void test_sdb_settings::stops()
{
    QFETCH(QString, body);
    QFETCH(QString, message);
    QFETCH(QString, printed);
    quiet_sim q;
    const std::string text = settings_file("SIMULATION_CONSTANTS", body);
    const std::string stop = q.stop_of([&](tovubk &s) {
        std::istringstream file(text);
        s.dbm_simulation_constants(file);
    });
    QCOMPARE(QString::fromStdString(stop), message);
    QVERIFY2(q.printed(printed.toStdString()), q.console().c_str());
    // The closing console line must repeat the stop message word for word, so what the user sees
    // and what stop_of() returns stay the same.
    QVERIFY(q.printed("  ##  ERROR STATUS : " + message.toStdString() + "\n      TERMINATING SESSION.  ##\n"));

    // Seven characters are accepted.
    quiet_sim ok;
    // A fraction of 0 is used here, which also shows that the lower end of the range is accepted.
    std::istringstream file(settings_file("SIMULATION_CONSTANTS", "BC_P_PATTERN ABCDEFG 0"));
    ok.sim.dbm_simulation_constants(file);
    QCOMPARE(ok.sim.BC_P_PATTERN, std::string("ABCDEFG"));
}

void test_sdb_settings::list_limits_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("message");
    const QString c = "SIMULATION_CONTROL", k = "SIMULATION_CONSTANTS";
    // The rows come in pairs, the last count accepted and the first one refused, so a limit that
    // moves by one in either direction fails.
    QTest::newRow("235 fixed inlet items") << c << "OPT_BCINLET_FIXED na+" << 235 << "";
    QTest::newRow("236 fixed inlet items") << c << "OPT_BCINLET_FIXED na+" << 236 << "TOO MANY OPT_BCINLET_FIXED ITEMS";
    QTest::newRow("234 trace elements") << c << "OPT_TRELEM calcite ca SR 0.1" << 234 << "";
    QTest::newRow("235 trace elements") << c << "OPT_TRELEM calcite ca SR 0.1" << 235 << "TOO MANY OPT_TRELEM ENTRIES";
    QTest::newRow("234 isotopes") << c << "OPT_ISOTOPE calcite O OPT 2" << 234 << "";
    QTest::newRow("235 isotopes") << c << "OPT_ISOTOPE calcite O OPT 2" << 235 << "TOO MANY OPT_ISOTOPE ENTRIES";
    // Microbe entries are read by the constants section and have a smaller limit, 130.
    QTest::newRow("130 microbes") << k << "RATE_ADJ_MICROBE 2" << 130 << "";
    QTest::newRow("131 microbes") << k << "RATE_ADJ_MICROBE 2" << 131 << "TOO MANY RATE_ADJ_MICROBE ENTRIES";
}

void test_sdb_settings::list_limits()
{
    QFETCH(QString, section);
    QFETCH(QString, line);
    QFETCH(int, lines);
    QFETCH(QString, message);
    QStringList body;
    // The same line is repeated unchanged, which also shows that equal lines of a list keyword
    // each add an entry and are not merged.
    for (int n = 0; n < lines; ++n)
        body << line;
    quiet_sim q;
    const std::string text = settings_file(section, body.join('\n'));
    const std::string stop = q.stop_of([&](tovubk &s) {
        std::istringstream file(text);
        if (section == "SIMULATION_CONTROL")
            s.dbm_simulation_control(file);
        else
            s.dbm_simulation_constants(file);
    });
    QCOMPARE(QString::fromStdString(stop), message);
    // After a stop the lists are not looked at; only the message matters for a refused count.
    if (!message.isEmpty())
        return;
    // Accepted entries keep every word in reading order.
    if (line.startsWith("OPT_BCINLET_FIXED")) {
        // Entries are stored from index 1, so the last one sits at the index equal to the count.
        // Reading it at the largest accepted count also checks that the array has room for it.
        QCOMPARE(q.sim.NBCINLET_FIXED, lines);
        QCOMPARE(q.sim.bcinlet_fixed[static_cast<std::size_t>(lines)], std::string("na+"));
    } else if (line.startsWith("OPT_TRELEM")) {
        const pt_trelem &t = q.sim.trelems[static_cast<std::size_t>(lines)];
        QCOMPARE(t.index, lines);
        // Joining the three names checks them at once: a swapped pair or a missing word changes
        // the joined text.
        QCOMPARE(t.rxn_name + t.host_name + t.trace_name, std::string("calcitecaSR"));
        QCOMPARE(t.kd, 0.1);
    } else if (line.startsWith("OPT_ISOTOPE")) {
        // The last entry is checked for its number and the first for its name, so both ends of the
        // list are covered.
        QCOMPARE(q.sim.isotopes[static_cast<std::size_t>(lines)].opt, 2);
        QCOMPARE(q.sim.isotopes[1].isotope_name, std::string("O"));
    } else {
        // The value on each line is 2, but the count must equal the number of lines. Any entry
        // turns both microbe flags on.
        QCOMPARE(q.sim.NMICROBE, lines);
        QVERIFY(q.sim.rate_adj_microbe_on && q.sim.out_microbe);
    }
}

TOVU_TEST_CORE_MAIN(test_sdb_settings)
#include "test_sdb_settings.moc"
