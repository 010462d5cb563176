/*
 * Turns the bound chemical system into the simulator's text input and refuses to write it while
 * the checks find a problem. Each compile function returns one part as lines that already end in a
 * line feed, and compile_sdbFile joins them. The parts agree because they share one choice of
 * species: aqueous_rxns drops reactions that cannot be held, written_rxns adds the exported solid
 * reactions, and reader_solutes collects the species these name. Solute blocks, water rows and
 * notes all filter by that set, with names compared in their sdb_name form. write runs check
 * before it opens the file and ends with the notes on what was left out.
 */
#include "sdb_writer.h"

#include "foundation/polynom.h"
#include "foundation/sbatch.h"
#include "foundation/thermo_prop.h"
#include "sim_input_check.h"

#include <QDebug>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace {

const QString double_rule = QString(50, QLatin1Char('='));
const QString single_rule = QString(50, QLatin1Char('-'));

// Appends one line with its line feed.
void put(QStringList &lines, const QString &text) { lines.append(text + QLatin1Char('\n')); }

// A title between two double rules.
void banner(QStringList &lines, const QString &title)
{
    put(lines, double_rule);
    put(lines, title);
    put(lines, double_rule);
}

// The opening of a data section, with its comment line.
void section_start(QStringList &lines, const QString &section, const QString &comment)
{
    banner(lines, QStringLiteral("SECTION_START ") + section);
    put(lines, comment);
}

// The close of a section after its last block.
void section_end(QStringList &lines, const QString &section)
{
    // Blocks open with a single rule but do not close with one, so the section draws the rule
    // below its last block itself.
    put(lines, single_rule);
    put(lines, QStringLiteral("SECTION_END ") + section);
}

// The head of one data block: its keyword and position, then its name.
void block_start(QStringList &lines, const QString &keyword, qsizetype position, const QString &name)
{
    put(lines, single_rule);
    // The position is the index in the source list, not a running count. Entries that are skipped
    // leave gaps: with entry 1 left out of three, the blocks are numbered 0 and 2.
    put(lines, keyword + QStringLiteral(" %1 ").arg(position));
    put(lines, QStringLiteral("NAME ") + sdb_writer::sdb_name(name) + QLatin1Char(' '));
}

// The close of a segment; segment names carry their trailing blank.
void segment_end(QStringList &lines, const QString &segment)
{
    put(lines, QStringLiteral("END ") + segment);
    put(lines, QStringLiteral("#"));
}

// One "KEY value" line of a property segment.
void value_line(QStringList &lines, const char *key, double value)
{
    put(lines, QLatin1String(key) + QLatin1Char(' ') + sdb_writer::number(value) + QLatin1Char(' '));
}

// The NSP count and one "SP coefficient name" line per species; the longer list is cut to the shorter.
void species_lines(QStringList &lines, const QList<QString> &names, const QList<double> &stoich)
{
    // NSP must equal the number of SP lines that follow, so both use the same shortened count.
    // Three names with two coefficients give NSP 2 and two lines.
    const qsizetype n = std::min(names.size(), stoich.size());
    put(lines, QStringLiteral("NSP %1 ").arg(n));
    for (qsizetype k = 0; k < n; ++k)
        put(lines, QStringLiteral("SP ") + sdb_writer::number(stoich.at(k)) + QStringLiteral("  ") +
                       sdb_writer::sdb_name(names.at(k)) + QLatin1Char(' '));
}

// The species lines of an element composition; none without one.
void species_lines(QStringList &lines, const one_comp_elements *comp)
{
    // A null composition becomes two empty lists, so the segment still gets its count line, NSP 0,
    // and keeps its shape.
    species_lines(lines, comp ? comp->element : QList<QString>(), comp ? comp->stoich : QList<double>());
}

// The species lines of a reaction's solutes; none without them.
void species_lines(QStringList &lines, const one_comp_solutes *comp)
{
    species_lines(lines, comp ? comp->solute : QList<QString>(), comp ? comp->stoich : QList<double>());
}

// The water selected by iwater, or null when there is no batch, no data, or an index outside the
// list, such as -1. Callers test the result before they use it.
const one_water *current_water(const sbatch *batch)
{
    if (!batch || !batch->sdata)
        return nullptr;
    const sim_data *sd = batch->sdata;
    return sd->iwater >= 0 && sd->iwater < sd->waters.size() ? sd->waters.at(sd->iwater) : nullptr;
}

one_elementComp element_row(const QString &element, const QString &solute, double molal)
{
    one_elementComp row;
    row.element = element;
    row.solute = solute;
    row.molal = molal;
    return row;
}

// The molality of the first result solute of exactly this name, 0 when absent.
double result_molal(const one_water_result *result, const QString &name)
{
    // The result must not be null; element_rows has tested it before it calls. Names are compared
    // as they stand, case included, and not in sdb_name form.
    for (const one_waterResult_solute *s : result->soln_aq)
        if (s && s->solute == name)
            return s->cmolal;
    return 0.0;
}

// The names, as written, of the batch's solutes in use.
QSet<QString> solutes_in_use(const sim_data *sd)
{
    // The set holds sdb_name forms, so lookups must convert their name the same way. Names that
    // differ only in case, or in a blank against an underscore, share one entry.
    QSet<QString> names;
    for (const one_solute *s : sd->solutes)
        if (s && s->inuse)
            names.insert(sdb_writer::sdb_name(s->name));
    return names;
}

// Why the reader could not take this reaction's log K, or empty when it can.
QString eqk_refusal(const one_rxn *rxn)
{
    // These are the two forms rxn_block can write: stored coefficients, or van't Hoff data that it
    // turns into a fitted polynomial. With neither, its SEGMENT_EQK would hold NSP 0. A change to
    // one function needs the same change in the other.
    const one_rxn_eqk *eqk = rxn->eqk;
    if (eqk && (!eqk->coeff.isEmpty() || eqk->type_eqn == eqkLog10_vantHoff))
        return {};
    return QStringLiteral("Reaction [ %1 ]: it has no log K polynomial.").arg(rxn->name);
}

} // namespace

// ------------------------------------------------------------------ names and numbers

QString sdb_writer::sdb_name(const QString &name, bool keep_case)
{
    // Example: "Ca Cl2,aq" becomes "ca_cl2_aq", or "Ca_Cl2_aq" with keep_case. The length never
    // changes here, since each separator is replaced by one underscore.
    QString out = keep_case ? name : name.toLower();
    // The reader splits words at these; a line break would start a line of its own.
    for (QChar &c : out)
        if (c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
            c == QLatin1Char('\r'))
            c = QLatin1Char('_');
    // An empty name would leave its line one word short, so a single underscore holds the place.
    return out.isEmpty() ? QStringLiteral("_") : out;
}

QString sdb_writer::number(double value) { return QString::asprintf("%g", value); }

// Samples the van't Hoff log K at eight temperatures from 0 to 300 and fits a polynomial through
// the samples. Entry k of the result is the coefficient of T^k, which is how both rxn_block and
// vant_hoff_worst_deviation use it.
QList<double> sdb_writer::vant_hoff_polynomial(double lnK25, double dH)
{
    const QList<double> temperatures = {0.0, 25.0, 60.0, 100.0, 150.0, 200.0, 250.0, 300.0};
    QList<double> log_k;
    for (double t : temperatures)
        log_k.append(thermo_prop::logK_vantHoff(lnK25, dH, t));
    // The fitted values come first and the temperatures second, because the polynomial must give
    // log K as a function of temperature.
    QList<double> coeff = polynom().polynom_curvFit(log_k, temperatures);
    // As the file holds them, so that the deviation is that of what the reader gets.
    for (double &c : coeff)
        c = number(c).toDouble();
    return coeff;
}

// The largest absolute gap in log K between the rounded polynomial and the van't Hoff formula over
// 0 to 300. The fine scan also sees the gaps between the eight temperatures of the fit.
double sdb_writer::vant_hoff_worst_deviation(double lnK25, double dH)
{
    const QList<double> coeff = vant_hoff_polynomial(lnK25, dH);
    double worst = 0.0;
    // Counting in whole steps keeps rounding from piling up in t and makes the end point certain:
    // step 3000 gives 300, so 3001 temperatures are compared.
    for (int step = 0; step <= 3000; ++step) {
        const double t = 0.1 * step;
        double value = 0.0, power = 1.0;
        for (double c : coeff) {
            // power holds t^k for the current coefficient. With coefficients 2 and 0.5 at t = 10
            // the sum is 2 * 1 + 0.5 * 10 = 7.
            value += c * power;
            power *= t;
        }
        worst = std::max(worst, std::fabs(value - thermo_prop::logK_vantHoff(lnK25, dH, t)));
    }
    return worst;
}

// ------------------------------------------------------------------ element rows

one_elementComp sdb_writer::dominant_solute(sbatch *batch, const QString &element)
{
    // The starting row has no solute and a molality of 0. It is returned unchanged when there is
    // no water result or no solute qualifies, and compile_water and notes recognise the empty
    // solute.
    one_elementComp row = element_row(element, QString(), 0.0);
    const one_water *water = current_water(batch);
    if (!water || !water->results)
        return row;
    for (const one_waterResult_solute *s : water->results->soln_aq) {
        if (!s)
            continue;
        // The result carries only names and amounts; the element composition is stored with the
        // batch's solute, so the name has to be looked up first.
        const int at = batch->find_idxBatch_solute(s->solute);
        if (at == tovu_not_found)
            continue; // a result solute the batch does not hold
        const one_solute *solute = batch->sdata->solutes.at(at);
        if (!solute->composition || !solute->composition->element.contains(element))
            continue;
        // The comparison is strict and starts from 0, so a solute with no amount is not chosen and
        // a tie keeps the earlier one: 0.1, 0.3, 0.3 selects the second. The molality is that of
        // the solute, not multiplied by the element's coefficient in it.
        if (s->cmolal > row.molal) {
            row.solute = s->solute;
            row.molal = s->cmolal;
        }
    }
    return row;
}

// Builds the rows in a fixed order: the elements other than H and O by their dominant solute, then
// H, then O, then dissolved oxygen if the result has it. Without a water result the list is empty.
QList<one_elementComp> sdb_writer::element_rows(sbatch *batch)
{
    QList<one_elementComp> rows;
    const one_water *water = current_water(batch);
    if (!water || !water->results)
        return rows;
    const sim_data *sd = batch->sdata;
    for (const one_element *e : sd->elements)
        if (e && e->symbol != sd->nameH && e->symbol != sd->nameO)
            rows.append(dominant_solute(batch, e->symbol));
    const one_water_result *result = water->results;
    // H and O do not go by the largest molality; they are tied to the solutes nameHplus and
    // nameH2O. Their rows are added even when the result lacks these solutes, with a molality of
    // 0.
    rows.append(element_row(sd->nameH, sd->nameHplus, result_molal(result, sd->nameHplus)));
    rows.append(element_row(sd->nameO, sd->nameH2O, result_molal(result, sd->nameH2O)));
    // Dissolved oxygen stands as its own element in this row, which matches the block
    // compile_solutes writes for it. Unlike H and O it gets no row when the result does not list
    // it.
    for (const one_waterResult_solute *s : result->soln_aq)
        if (s && s->solute == sd->nameO2aq)
            rows.append(element_row(sd->nameO2aq, sd->nameO2aq, s->cmolal));
    return rows;
}

// ------------------------------------------------------------------ header, species, reactions

QStringList sdb_writer::compile_header() const
{
    QStringList l;
    // A valid generated time makes the header repeatable; otherwise each call takes the current
    // time, so two compilations may differ in that line.
    const QDateTime when = generated.isValid() ? generated : QDateTime::currentDateTime();
    banner(l, QStringLiteral("HEADER_INFORMATION"));
    put(l, QStringLiteral("file generated from [ ") + sdbRoot + QStringLiteral(" ]"));
    // The date and time to the second take 19 characters in ISO form; the cut removes a zone
    // suffix such as Z.
    put(l, QStringLiteral("time generated : ") + when.toString(Qt::ISODate).left(19));
    put(l, QStringLiteral("END HEADER_INFORMATION"));
    banner(l, QStringLiteral("SIMULATION_CONTROL"));
    static const char *const control[] = {
        "OPT_SIMTYPE 0 :", "OPT_DIR1D 1 :",     "OPT_WRI 1 :",    "OPT_WRMT 0 :",      "OPT_VZ 0",
        "OPT_SLVR_RXN 0",  "OPT_T 0",           "OPT_P1D 0",      "OPT_H2O_COMP 0",    "OPT_TORTUOSITY 0",
        "OPT_TXTR 0",      "OPT_DIFF_COEF 0",   "OPT_TOP_PCO2 0", "#",                 "SYS_DTINIT 1e-06",
        "SYS_DTMAX 0.001", "SYS_DTTOL 1",       "SYS_ITER_MT 31", "SYS_ITER_C 21",     "SYS_CVG_MT 0.001",
        "SYS_CVG_CLN 1e-06", "SYS_PV_PERM 0.01", "#",             "OUT_INTERVALS 500", "OUT_STEP 500000",
        "OUT_SIM_YRS 20000", "OUT_CLOCK_SEC 86400", "OUT_STAT_SEC 10", "OUT_STAT_STEP 200", "#",
        "END SIMULATION_CONTROL", "#",          "SIMULATION_CONSTANTS", "PERM_POW_P    4", "PERM_POW_R    2",
        "PERM_POW_S    2", "PERM_COEF    1e-05", "END SIMULATION_CONSTANTS"};
    for (const char *line : control)
        put(l, QLatin1String(line));

    // The three reaction lists: kinetic (the export list), equilibrium (the aqueous
    // reactions the file holds) and gas.
    auto list = [&](const char *section, const QList<const one_rxn *> &rxns) {
        // The count is taken from the list passed in and one ID line is written per entry, so the
        // list must already be free of nulls and of reactions that do not belong.
        banner(l, QLatin1String(section));
        put(l, QStringLiteral("NRXN %1 : ").arg(rxns.size()));
        for (const one_rxn *r : rxns)
            put(l, QStringLiteral("ID ") + sdb_name(r->name) + QStringLiteral(" : "));
        put(l, QStringLiteral("END ") + QLatin1String(section));
    };
    QList<const one_rxn *> kinetic, gases;
    // Null entries are dropped before the list is counted, so that NRXN agrees with the ID lines.
    for (const one_rxn *r : rxnsExport)
        if (r)
            kinetic.append(r);
    if (batch && batch->sdata)
        for (const one_rxn *r : batch->sdata->rxnsGas)
            if (r && r->inuse)
                gases.append(r);
    list("REACTIONS_KINETIC_LIST", kinetic);
    // This is the same reduced list that compile_rxns_aqueous writes its blocks from. Listing all
    // reactions in use here would announce some that have no block.
    list("REACTIONS_EQUILIBRIUM_LIST", aqueous_rxns());
    list("REACTIONS_EQUILIBRIUM_GAS_LIST", gases);
    return l;
}

QStringList sdb_writer::compile_solids() const
{
    QStringList l;
    section_start(l, QStringLiteral("DATA_SOLID"), QStringLiteral("# content, solid properties"));
    for (int j = 0; j < rxnsExport.size(); ++j) {
        const one_rxn *rxn = rxnsExport.at(j);
        // A null batch or reaction counts as not found, so the code after the test can use both.
        // check refuses a missing solid before write compiles anything, so the skip matters to
        // those who call this function directly.
        const int at = batch && rxn ? batch->find_idxBatch_solid(rxn->name_species) : tovu_not_found;
        if (at == tovu_not_found) {
            qDebug() << " ## sdb file export, solid " << (rxn ? rxn->name_species : QString())
                     << " not found in database";
            continue;
        }
        const one_solid *solid = batch->sdata->solids.at(at);
        // Named as the reaction that forms it: the reader matches the two by name.
        block_start(l, QStringLiteral("DATA_SOLID"), j, solid->name);
        put(l, QStringLiteral("SEGMENT_COMPOSITION "));
        // The elements come from the reaction, while the name, densities and molecular weight come
        // from the solid's own record.
        species_lines(l, rxn->elemental);
        segment_end(l, QStringLiteral("SEGMENT_COMPOSITION "));
        put(l, QStringLiteral("SEGMENT_PROP "));
        value_line(l, "DMOLAR", solid->densitymolar);
        value_line(l, "DMASS", solid->densitymass);
        value_line(l, "MOLWT", solid->molwt);
        segment_end(l, QStringLiteral("SEGMENT_PROP "));
        put(l, QStringLiteral("SEGMENT_TEXTURE "));
        put(l, QStringLiteral("NUCLTH 1 "));
        put(l, QStringLiteral("SHABIT FRAMEWORK "));
        put(l, QStringLiteral("SGEOM SPHERE 1 "));
        segment_end(l, QStringLiteral("SEGMENT_TEXTURE "));
        put(l, QStringLiteral("END DATA_SOLID %1").arg(j));
    }
    section_end(l, QStringLiteral("DATA_SOLID"));
    return l;
}

QStringList sdb_writer::compile_solutes() const
{
    QStringList l;
    section_start(l, QStringLiteral("DATA_SOLUTE"), QStringLiteral("# content, solute properties"));
    const sim_data *sd = batch ? batch->sdata : nullptr;
    // The reader takes as many blocks as its reactions have species, in file order: a
    // block of a solute it does not know would hide one that it needs.
    const QSet<QString> known = reader_solutes();
    // Without data the loop does not start, and the section consists of its opening and closing
    // lines only.
    for (qsizetype i = 0; sd && i < sd->solutes.size(); ++i) {
        const one_solute *s = sd->solutes.at(i);
        if (!s || !s->inuse || !known.contains(sdb_name(s->name)))
            continue;
        block_start(l, QStringLiteral("DATA_SOLUTE"), i, s->name);
        put(l, QStringLiteral("SEGMENT_COMPOSITION "));
        // The stored composition is not used for this solute. Its single component has the same
        // name as the extra row that element_rows adds.
        if (s->name == sd->nameO2aq) {
            // Dissolved oxygen is a component of its own.
            put(l, QStringLiteral("NSP 1 "));
            put(l, QStringLiteral("SP  1  o2(aq) "));
        } else {
            species_lines(l, s->composition);
        }
        segment_end(l, QStringLiteral("SEGMENT_COMPOSITION "));
        put(l, QStringLiteral("SEGMENT_PROP "));
        value_line(l, "ICHARGE", s->charge);
        value_line(l, "BDOTR", s->DHazero);
        value_line(l, "MOLWT", s->molwt);
        put(l, QStringLiteral("DCTC  0.0 "));
        put(l, QStringLiteral("DCTF  0.0 "));
        segment_end(l, QStringLiteral("SEGMENT_PROP "));
        put(l, QStringLiteral("END DATA_SOLUTE %1 ").arg(i));
    }
    section_end(l, QStringLiteral("DATA_SOLUTE"));
    return l;
}

// Writes one reaction as stoichiometry, log K and, when rate is set, the kinetic segment. The
// reaction must not be null. Slow and fast reactions share this layout and differ in keyword and
// rate only.
QStringList sdb_writer::rxn_block(const one_rxn *rxn, const QString &keyword, int position, bool rate) const
{
    QStringList l;
    block_start(l, keyword, position, rxn->name);
    put(l, QStringLiteral("SEGMENT_STOICH "));
    species_lines(l, rxn->composition);
    segment_end(l, QStringLiteral("SEGMENT_STOICH "));

    // log K = c0 + sum c_k T^q_k with the stored powers; the factor on K joins c0. The
    // reader knows polynomials only: a log K given by van't Hoff alone goes as its fit.
    put(l, QStringLiteral("SEGMENT_EQK "));
    const one_rxn_eqk *eqk = rxn->eqk;
    QList<double> coeff, powers;
    // Stored coefficients take precedence: the fit is used only when there are none, even if the
    // equation is marked as van't Hoff. The fit has plain powers 0, 1, 2 and so on.
    if (eqk && eqk->coeff.isEmpty() && eqk->type_eqn == eqkLog10_vantHoff) {
        coeff = vant_hoff_polynomial(eqk->lnK25, eqk->dH);
        for (qsizetype k = 0; k < coeff.size(); ++k)
            powers.append(double(k));
    } else if (eqk) {
        for (qsizetype k = 0; k < eqk->coeff.size(); ++k) {
            double c = eqk->coeff.at(k);
            // A factor multiplies K, so its logarithm is added to log K, and only to the constant
            // term. With c0 = -8.5 and a factor of 100 the file gets -6.5. A factor of 1 changes
            // nothing, and one of 0 or below has no logarithm and is ignored.
            if (k == 0 && eqk->factor > 0.0 && eqk->factor != 1.0)
                c += std::log10(eqk->factor);
            coeff.append(c);
            // The first power is 0 whatever is stored, and a missing power falls back to its
            // index. Four coefficients with stored powers 0 and -1 get 0, -1, 2 and 3.
            powers.append(k == 0 ? 0.0 : k < eqk->quotient.size() ? eqk->quotient.at(k) : double(k));
        }
    }
    put(l, QStringLiteral("NSP %1 ").arg(coeff.size()));
    for (qsizetype k = 0; k < coeff.size(); ++k)
        put(l, QStringLiteral("SP ") + number(coeff.at(k)) + QStringLiteral("  ") + number(powers.at(k)) +
                   QStringLiteral(" : "));
    segment_end(l, QStringLiteral("SEGMENT_EQK "));
    // Only the kinetic reactions carry rate data; an equilibrium block ends after its log K.
    if (rate) {
        put(l, QStringLiteral("SEGMENT_RATE "));
        value_line(l, "RATEPE", rxn->preexp);
        value_line(l, "RATEEA", rxn->ea);
        value_line(l, "RATEADJ", rxn->adjust);
        put(l, QStringLiteral("STATE  ACTIVE "));
        segment_end(l, QStringLiteral("SEGMENT_RATE "));
    }
    put(l, QStringLiteral("END ") + keyword + QStringLiteral(" %1 ").arg(position));
    return l;
}

QStringList sdb_writer::compile_rxns_kinetic() const
{
    QStringList l;
    section_start(l, QStringLiteral("DATA_RXN_SLOW"), QStringLiteral("# content, kinetic reaction properties"));
    // The position is the index in the export list, as in compile_solids, so a solid and the
    // reaction that forms it carry the same number.
    for (int i = 0; i < rxnsExport.size(); ++i)
        if (rxnsExport.at(i))
            l += rxn_block(rxnsExport.at(i), QStringLiteral("DATA_RXN_SLOW"), i, true);
    section_end(l, QStringLiteral("DATA_RXN_SLOW"));
    return l;
}

QStringList sdb_writer::compile_rxns_aqueous() const
{
    QStringList l;
    section_start(l, QStringLiteral("DATA_RXN_FAST"), QStringLiteral("# content, equilibrium reaction properties"));
    const sim_data *sd = batch ? batch->sdata : nullptr;
    // The reduced list decides which reactions are written, while the loop runs over the full list
    // to keep each one's original position. Membership goes by pointer, and null entries are not
    // in the reduced list.
    const QList<const one_rxn *> held = aqueous_rxns();
    for (qsizetype i = 0; sd && i < sd->rxnsAq.size(); ++i)
        if (held.contains(sd->rxnsAq.at(i)))
            l += rxn_block(sd->rxnsAq.at(i), QStringLiteral("DATA_RXN_FAST"), int(i), false);
    section_end(l, QStringLiteral("DATA_RXN_FAST"));
    return l;
}

// ------------------------------------------------------------------ water, lithology, histories

QStringList sdb_writer::compile_water() const
{
    QStringList l;
    // The empty list gives the reference something to bind to when there is no data; the section
    // then reports NDATA 0.
    const QList<one_water *> none;
    const QList<one_water *> &waters = batch && batch->sdata ? batch->sdata->waters : none;
    banner(l, QStringLiteral("WATER_COMPOSITION_LIST"));
    put(l, QStringLiteral("NDATA %1 ").arg(waters.size()));
    // Water names keep their case, unlike species and reaction names. The NAME line of the data
    // block below converts them the same way, so both places show the same word.
    for (qsizetype k = 0; k < waters.size(); ++k)
        put(l, QStringLiteral("ID %1  ").arg(k) + sdb_name(waters.at(k)->name, true) + QStringLiteral(" : "));
    put(l, QStringLiteral("END WATER_COMPOSITION_LIST"));
    put(l, QStringLiteral("# "));
    banner(l, QStringLiteral("SECTION_START DATA_WATER"));

    // A row without a solute, or with one no reaction names, would name a species the
    // reader does not know.
    const QSet<QString> known = reader_solutes();
    // The rows are selected before any block is written because NSP precedes the SP lines and must
    // count only what remains. The pointers refer to entries of elementsComp, which must not
    // change while they are in use.
    QList<const one_elementComp *> rows;
    for (const one_elementComp &row : elementsComp)
        if (!row.solute.isEmpty() && known.contains(sdb_name(row.solute)))
            rows.append(&row);
    for (qsizetype k = 0; k < waters.size(); ++k) {
        put(l, QStringLiteral("DATA_WATER %1 ").arg(k));
        put(l, QStringLiteral("NAME  ") + sdb_name(waters.at(k)->name, true) + QLatin1Char(' '));
        put(l, QStringLiteral("SEGMENT_COMPOSITION"));
        put(l, QStringLiteral("NRXN 0 "));
        put(l, QStringLiteral("NSP %1 ").arg(rows.size()));
        for (const one_elementComp *row : rows)
            put(l, QStringLiteral("SP  1  1 ") + sdb_name(row->solute) + QStringLiteral("  C ") + number(row->molal) +
                       QLatin1Char(' '));
        put(l, QStringLiteral("END SEGMENT_COMPOSITION"));
        put(l, QStringLiteral("END DATA_WATER"));
        put(l, single_rule);
    }
    put(l, QStringLiteral("SECTION_END DATA_WATER"));
    return l;
}

QStringList sdb_writer::compile_lithologies() const
{
    QStringList l;
    // One generic lithology is written as fixed text; only the SP lines depend on the export. They
    // use name_species, the same key by which compile_solids finds the solids.
    banner(l, QStringLiteral("LITHOLOGY_LIST"));
    put(l, QStringLiteral("NDATA 1 "));
    put(l, QStringLiteral("LITH generic 20040323 THICK 1 NCELLS 1 WATER 1 : "));
    put(l, QStringLiteral("END LITHOLOGY_LIST"));
    banner(l, QStringLiteral("SECTION_START DATA_LITH"));
    put(l, QStringLiteral("DATA_LITH 1 "));
    put(l, QStringLiteral("NAME generic "));
    put(l, QStringLiteral("SEGMENT_SED "));
    put(l, QStringLiteral("ADJ_RATE_DISS  1 "));
    put(l, QStringLiteral("ADJ_RATE_PPCT  1 "));
    put(l, QStringLiteral("END SEGMENT_SED "));
    put(l, QStringLiteral("SEGMENT_COMP "));
    // The first exported solid fills a fifth of the volume, the others start absent.
    for (int j = 0; j < rxnsExport.size(); ++j)
        if (rxnsExport.at(j))
            put(l, QStringLiteral("SP ") + sdb_name(rxnsExport.at(j)->name_species) +
                       (j == 0 ? QStringLiteral("  VF 0.20  GR 0.001  NSET 1 ")
                               : QStringLiteral("  VF 0.0  GR 0.001  NSET 1 ")));
    put(l, QStringLiteral("END SEGMENT_COMP "));
    put(l, QStringLiteral("END DATA_LITH "));
    section_end(l, QStringLiteral("DATA_LITH"));
    return l;
}

QStringList sdb_writer::compile_burialHistory() const
{
    QStringList l;
    // This part has a rule of its own, which starts with # and is 60 characters long with the
    // closing blank. Apart from the rules the text is constant and takes nothing from the batch.
    const QString rule = QLatin1Char('#') + QString(58, QLatin1Char('=')) + QLatin1Char(' ');
    put(l, rule);
    put(l, QStringLiteral("DATA_SUBS "));
    put(l, rule);
    put(l, QStringLiteral("NAME dr-1 "));
    put(l, QStringLiteral("SEGMENT_BURIAL "));
    put(l, QStringLiteral("DEPTH  -0 "));
    put(l, QStringLiteral("TEMP_INIT 25 "));
    put(l, QStringLiteral("TIMEUNIT YRS "));
    put(l, QStringLiteral("NSP 2 "));
    put(l, QStringLiteral("SUBS 0 TC 30 DEPTH 0 TSURF 25 TGRAD 10 FLUX 0 WATER 1 : "));
    put(l, QStringLiteral("SUBS 0.98 TC 30 DEPTH 0 TSURF 25 TGRAD 10 FLUX 0 WATER 1 : "));
    put(l, QStringLiteral("END SEGMENT_BURIAL "));
    put(l, single_rule);
    put(l, QStringLiteral("END DATA_SUBS "));
    return l;
}

QStringList sdb_writer::compile_watercolumn() const
{
    QStringList l;
    banner(l, QStringLiteral("SEGMENT_WATERCOLUMN"));
    // A count of 0 keeps the segment present in the file although it has no entries.
    put(l, QStringLiteral("NDATA 0 "));
    section_end(l, QStringLiteral("SEGMENT_WATERCOLUMN"));
    return l;
}

QStringList sdb_writer::compile_sdbFile() const
{
    // Both check and write take their text from here, so the simulator's own check sees the
    // content that is later saved, except for the time line when generated is not set. A new
    // section belongs here to reach both.
    QStringList l = compile_header();
    l += compile_solids();
    l += compile_solutes();
    l += compile_rxns_kinetic();
    l += compile_rxns_aqueous();
    l += compile_water();
    l += compile_lithologies();
    l += compile_burialHistory();
    l += compile_watercolumn();
    put(l, QStringLiteral("#"));
    put(l, QStringLiteral("END OF FILE"));
    return l;
}

// ------------------------------------------------------------------ checks and the file

QStringList sdb_writer::check() const
{
    QStringList problems;
    // The rest of the function uses the data without further tests, so nothing else can be
    // examined without it.
    if (!batch || !batch->sdata) {
        problems << QStringLiteral("No chemical system to export.");
        return problems;
    }
    for (const one_rxn *rxn : rxnsExport) {
        if (!rxn)
            continue;
        // Without its solid block the reader stops at the reaction.
        if (batch->find_idxBatch_solid(rxn->name_species) == tovu_not_found)
            problems << QStringLiteral("Solid reaction [ %1 ]: its solid [ %2 ] is not in the chemical system.")
                            .arg(rxn->name, rxn->name_species);
        if (const QString why = eqk_refusal(rxn); !why.isEmpty())
            problems << why;
    }
    QList<left_out> dropped;
    // The call fills dropped before the first pass of the loop, so the list is complete
    // afterwards. Reactions left out need no log K, since they are not written.
    for (const one_rxn *rxn : aqueous_rxns(&dropped))
        if (const QString why = eqk_refusal(rxn); !why.isEmpty())
            problems << why;
    // Every species of an exported solid reaction needs the block of a solute the file holds.
    QSet<QString> gone;
    // These are the species formed by reactions that were left out. They may still be marked in
    // use in the batch, so the in-use test alone would let them through.
    for (const left_out &d : dropped)
        gone.insert(sdb_name(d.forms));
    const QSet<QString> in_use = solutes_in_use(batch->sdata);
    // Only as many species are tested as species_lines would write, hence the shorter of the two
    // lengths.
    for (const one_rxn *rxn : rxnsExport)
        if (const one_comp_solutes *comp = rxn ? rxn->composition : nullptr)
            for (qsizetype s = 0; s < std::min(comp->solute.size(), comp->stoich.size()); ++s) {
                const QString name = sdb_name(comp->solute.at(s));
                // The in-use test comes first, so a species that fails both tests is reported
                // once, as not in use. Comparison uses the sdb_name form, while the message shows
                // the name as stored.
                if (!in_use.contains(name))
                    problems << QStringLiteral("Reaction [ %1 ]: its species [ %2 ] is not a solute in use.")
                                    .arg(rxn->name, comp->solute.at(s));
                else if (gone.contains(name))
                    problems << QStringLiteral("Reaction [ %1 ]: its species [ %2 ] is left out of the file, with "
                                               "the aqueous reaction that forms it.")
                                    .arg(rxn->name, comp->solute.at(s));
            }
    // The text is compiled and tested only after the checks above pass; a missing solid, for
    // instance, would leave its block out and only lead to further messages.
    if (!problems.isEmpty())
        return problems;
    // What the simulator itself finds when it starts on the file.
    for (const std::string &reason : sim_input_check(compile_sdbFile().join(QString()).toStdString()))
        problems << QString::fromStdString(reason);
    return problems;
}

// Returns the aqueous reactions in use whose species can all be held, in batch order. When dropped
// is given, each reaction left out is appended to it with the first species found missing; the
// list is not cleared first.
QList<const one_rxn *> sdb_writer::aqueous_rxns(QList<left_out> *dropped) const
{
    QList<const one_rxn *> held;
    if (!batch || !batch->sdata)
        return held;
    const QSet<QString> in_use = solutes_in_use(batch->sdata);
    // available shrinks as reactions are left out, while in_use stays as it was. The difference
    // tells a species that was never in use from one lost with another reaction.
    QSet<QString> available = in_use;
    for (const one_rxn *r : batch->sdata->rxnsAq)
        if (r && r->inuse)
            held.append(r);
    // A reaction left out takes the species it forms with it, and so every reaction
    // built on that species: repeated until nothing more goes.
    for (bool changed = true; changed;) {
        // One pass is not enough when a dependent reaction stands first. Suppose A needs X, and B,
        // listed after it, forms X but lacks a species: pass one removes B, pass two removes A,
        // pass three changes nothing. Each repeated pass follows at least one removal, so the loop
        // ends.
        changed = false;
        for (qsizetype k = 0; k < held.size(); ++k) {
            const one_rxn *r = held.at(k);
            const one_comp_solutes *comp = r->composition;
            QString missing;
            // The search stops at the first missing species. A reaction without a composition has
            // none missing and stays in the list.
            for (qsizetype s = 0; comp && missing.isEmpty() && s < comp->solute.size(); ++s)
                if (!available.contains(sdb_name(comp->solute.at(s))))
                    missing = comp->solute.at(s);
            if (missing.isEmpty())
                continue;
            // When no species name is stored, the reaction's own name is taken as that of the
            // species it forms.
            const QString forms = r->name_species.isEmpty() ? r->name : r->name_species;
            if (dropped)
                dropped->append({r, missing, in_use.contains(sdb_name(missing)), forms});
            available.remove(sdb_name(forms));
            // Removal moves the next reaction into place k, so k steps back and the loop's
            // increment returns to the same place. At k = 0 it passes through -1, which works
            // because qsizetype is signed.
            held.removeAt(k--);
            changed = true;
        }
    }
    return held;
}

// The reactions that get a data block: the exported solid ones and the aqueous ones held. Neither
// part contains null, so reader_solutes can use the entries without a test. Gas reactions appear
// only in the header and do not count here.
QList<const one_rxn *> sdb_writer::written_rxns() const
{
    QList<const one_rxn *> rxns;
    for (const one_rxn *r : rxnsExport)
        if (r)
            rxns.append(r);
    rxns += aqueous_rxns();
    return rxns;
}

// The species named in the written reactions, in sdb_name form. Names beyond the shorter of the
// two lists are ignored, because species_lines does not write them either.
QSet<QString> sdb_writer::reader_solutes() const
{
    QSet<QString> names;
    for (const one_rxn *rxn : written_rxns())
        if (const one_comp_solutes *comp = rxn->composition)
            for (qsizetype s = 0; s < std::min(comp->solute.size(), comp->stoich.size()); ++s)
                names.insert(sdb_name(comp->solute.at(s)));
    return names;
}

// Reports what the export leaves out without stopping it; only check can refuse. The conditions
// repeat the filters of aqueous_rxns, compile_solutes and compile_water, so a change to one of
// those filters must be made here too.
QStringList sdb_writer::notes() const
{
    QStringList lines;
    QList<left_out> dropped;
    // Only the list of dropped reactions is wanted here; the returned list is not used.
    aqueous_rxns(&dropped);
    for (const left_out &d : dropped)
        lines << (d.in_use ? QStringLiteral("Reaction [ %1 ]: its species [ %2 ] is left out of the file; it is left "
                                            "out too.")
                           : QStringLiteral("Reaction [ %1 ]: its species [ %2 ] is not a solute in use, so the "
                                            "simulator cannot hold it; it is left out."))
                     .arg(d.rxn->name, d.species);
    const QSet<QString> known = reader_solutes();
    if (batch && batch->sdata)
        for (const one_solute *s : batch->sdata->solutes)
            if (s && s->inuse && !known.contains(sdb_name(s->name)))
                lines << QStringLiteral("Solute [ %1 ]: no exported reaction names it, so the simulator has no use for "
                                        "it; it is left out.")
                             .arg(s->name);
    for (const one_elementComp &row : elementsComp)
        if (row.solute.isEmpty())
            lines << QStringLiteral("Element [ %1 ]: no solute of the water's result holds it; it is left out of the "
                                    "water compositions.")
                         .arg(row.element);
        else if (!known.contains(sdb_name(row.solute)))
            lines << QStringLiteral("Element [ %1 ]: its solute [ %2 ] is in no exported reaction; it is left out of "
                                    "the water compositions.")
                         .arg(row.element, row.solute);
    return lines;
}

// On return lines holds the problems after a refusal, the file error after a failed write, or the
// notes after success. Its former content is replaced in each case.
int sdb_writer::write(const QString &path, QStringList &lines) const
{
    lines = check();
    if (!lines.isEmpty())
        return export_refused;
    const QStringList file_lines = compile_sdbFile();
    // QSaveFile writes to a temporary file and puts it in place of the target on commit. If the
    // function returns before that, an existing file at the path keeps its old content.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        qDebug() << " ## could not open [" << path << "]";
        lines << QStringLiteral("The file [ %1 ] cannot be written: %2").arg(path, file.errorString());
        return export_not_written;
    }
    QTextStream out(&file);
    for (const QString &line : file_lines)
        out << line;
    // The stream buffers its output, so it must be flushed before its status is read and the file
    // is committed; otherwise an error in the last part would be missed. If the status is bad,
    // commit is not called and the temporary file is discarded.
    out.flush();
    if (out.status() != QTextStream::Ok || !file.commit()) {
        lines << QStringLiteral("The file [ %1 ] cannot be written: %2").arg(path, file.errorString());
        return export_not_written;
    }
    lines = notes();
    return export_done;
}
