/*
 * Turns one water and its batch's records into text in three stages. content() builds a table by
 * appending the chosen sections between the header rows and an end row, lines() joins the cells of
 * each row into one line, and write_lines() puts those lines in a file. The section builders only
 * read the records and keep no results between calls, so content() alone sets the order of
 * sections. Numbers get their text in number(), and the point delimiter later decides from that
 * text which cells are numbers, so a change of number format also reaches lines().
 */
#include "export_format.h"

#include "foundation/global.h"
#include "result_completion.h"
#include "foundation/sim_data.h"
#include "foundation/water_struct.h"

#include <QDebug>
#include <QSaveFile>

#include <cmath>
#include <utility>
#include <limits>

namespace export_format {

namespace {

const QString none_text = QStringLiteral("none");
// Fixed texts for amounts that are not taken from the record. They differ from computed ones:
// number() writes zero as "0" and one as "1".
const QString zero_text = QStringLiteral("0.0");
const QString one_text = QStringLiteral("1.0");

// The alkalinity value and its unit text, by the water's alkalinity unit.
std::pair<double, QString> alkalinity_of(const one_water *water)
{
    // Value and unit text are returned together so they cannot drift apart. Any unit index other
    // than 0 or 1 takes the mg/kg pair.
    switch (water->alkUnit) {
    case 0:
        return {water->alkmeq, QStringLiteral("mol/kg")};
    case 1:
        return {water->alkmmeq, QStringLiteral("mmol/kg")};
    default:
        return {water->alkmgeq, QStringLiteral("mg/kg")};
    }
}

const QString no_result_line = QStringLiteral("# no speciation result for this water");

} // namespace

// The text uses a decimal point whatever the user's locale, which point_cell() relies on. Large
// and small values turn to an exponent: 25.0 gives "25" and 1234567.0 gives "1.23457e+06".
QString number(double value) { return QString::number(value, 'g', 6); }

// The title with its "# " and closing blank counts towards the 57: "WATER OPTIONS" makes 16
// characters, so 41 dashes follow. A longer title is kept whole, without dashes.
QString heading(const QString &title) { return (QStringLiteral("# ") + title + QLatin1Char(' ')).leftJustified(57, QLatin1Char('-')); }

QString charge_balance_element(const sim_data *sd, const one_water *water)
{
    // The empty name doubles as "no charge balance"; water_composition() tests for it before it
    // compares elements.
    if (!water || !water->chargebalance)
        return QString();
    // As the engine finds it: the element whose basis species is the balancing solute.
    if (sd) {
        // The match is by exact basis name, and the first element in list order wins.
        for (const one_element *e : sd->elements) {
            if (e->basis == water->chargebalanceSolute)
                return e->symbol;
        }
    }
    // Reached without batch records or when no basis matches. The stored name may itself be empty.
    return water->chargebalanceElement;
}

// ------------------------------------------------------------------ header and model

table header(const sim_data *sd, const one_water *water, const QDateTime &now)
{
    // Both sd and water must be non-null here. The time comes in as an argument, so the same
    // records and time give the same rows.
    global glob;
    const one_ctrlset *ctrl = sd->ctrlset;
    // Without a control set both reaction kinds are reported as inactive.
    const bool redox = ctrl && ctrl->redox;
    const bool organics = ctrl && ctrl->orgcmpd;
    return {
        {QStringLiteral("# tovu model setup and results")},
        {QStringLiteral("# ") + glob.version_simulator() + QStringLiteral("  ") + QString::number(glob.tag_compilation())},
        {QStringLiteral("# this file produced on ") + now.toString(Qt::ISODate)},
        {QStringLiteral("# configuration file [ ") + sd->file + QStringLiteral(" ]")},
        {QStringLiteral("# water [ ") + water->name + QStringLiteral(" ]")},
        {QStringLiteral("# thermo database [ ") + glob.dbtype_toString(sd->dbtype) + QStringLiteral(" ]")},
        {QStringLiteral("#     source file [ ") + sd->dbref + QStringLiteral(" ]")},
        {redox ? QStringLiteral("redox reactions [ active ]") : QStringLiteral("redox reactions [ inactive ]")},
        {organics ? QStringLiteral("organic compound reactions [ active ]")
                  : QStringLiteral("organic compound reactions [ inactive ]")},
        {QStringLiteral("#")},
    };
}

table model_setup(const sim_data *sd, const one_water *water)
{
    global glob;
    table rows{{heading(QStringLiteral("MODEL SETUP"))}};
    rows.append({QStringLiteral("temperature (deg. C)"), number(water->TC)});
    rows.append({QStringLiteral("water density (g/cc)"), number(water->densitymass)});
    // "none" stands only for a balance that is switched off. With the balance on but no element
    // found, the cell is empty.
    rows.append({QStringLiteral("charge balance"),
                 water->chargebalance ? charge_balance_element(sd, water) : none_text});
    // A set alkalinity makes a row of five cells, an unset one a row of two, so a reader of the
    // file cannot count on a fixed width here.
    if (water->alkSet) {
        const auto [value, unit] = alkalinity_of(water);
        rows.append({QStringLiteral("alkalinity"), QStringLiteral("(total carbonate)"), water->alkElem,
                     number(value), unit});
    } else {
        rows.append({QStringLiteral("alkalinity"), none_text});
    }
    rows.append({QStringLiteral("activity correction solute"),
                 glob.activityType_Translate(water->activitymethod)});
    rows.append({QStringLiteral("activity correction water"),
                 glob.activityWaterType_Translate(water->activitywater)});
    return rows;
}

table model_solutes(const sim_data *sd)
{
    table rows{{heading(QStringLiteral("MODEL SOLUTES"))}};
    // The count row is a single cell, so its number stays part of the text and the point delimiter
    // does not treat it as a value.
    rows.append({QStringLiteral("# no. of solutes : ") + QString::number(sd->solutes.size())});
    rows.append({QStringLiteral("# solute"), QStringLiteral("formula"), QStringLiteral("mol.wt."),
                 QStringLiteral("charge")});
    for (const one_solute *s : sd->solutes)
        rows.append({s->name, s->formula, number(s->molwt), number(s->charge)});
    return rows;
}

table rxns_equilibrium(const sim_data *sd)
{
    table rows{{heading(QStringLiteral("MODEL REACTIONS EQUILIBRIUM"))}};
    // The count covers both lists written below: 3 aqueous and 2 gas reactions give 5. Reactions
    // are listed whether or not they are in use.
    rows.append({QStringLiteral("# no. of reactions : ") + QString::number(sd->rxnsAq.size() + sd->rxnsGas.size())});
    rows.append({QStringLiteral("# reaction name"), QStringLiteral("expression")});
    for (const one_rxn *r : sd->rxnsAq)
        rows.append({r->name, r->expression});
    for (const one_rxn *r : sd->rxnsGas)
        rows.append({r->name, r->expression});
    return rows;
}

table rxns_minerals(const sim_data *sd)
{
    table rows{{heading(QStringLiteral("MODEL REACTIONS MINERALS SATURATION"))}};
    rows.append({QStringLiteral("# no. of solid reactions : ") + QString::number(sd->rxnsSolid.size())});
    rows.append({QStringLiteral("# reaction name"), QStringLiteral("expression")});
    for (const one_rxn *r : sd->rxnsSolid)
        rows.append({r->name, r->expression});
    return rows;
}

// ------------------------------------------------------------------ water

table water_composition(const sim_data *sd, const one_water *water)
{
    table rows{{heading(QStringLiteral("WATER COMPOSITION"))}};
    rows.append({QStringLiteral("# element"), QStringLiteral("molal"), QStringLiteral("Molar"), QStringLiteral("ppm"),
                 QStringLiteral("solutes"), QStringLiteral("alternate options")});
    // Found once before the loop, because it searches the batch's element list.
    const QString cbElement = charge_balance_element(sd, water);
    for (const one_elementComp *c : water->composition) {
        // The first rule that applies: swap, charge balance, hydrogen, oxygen or water, any other.
        if (!c->solidname.isEmpty()) {
            // A swapped element shows the solid in the solutes column and fixed zeros for its
            // amounts. This test comes first, so a swap hides a charge balance on the same
            // element.
            rows.append({c->element, zero_text, zero_text, zero_text, c->solidname, QStringLiteral("SWAP REACTION")});
        } else if (!cbElement.isEmpty() && c->element == cbElement) {
            // The amounts are fixed zeros because the balancing solute, named in the fifth cell,
            // sets this element rather than an entered amount.
            rows.append({c->element, zero_text, zero_text, zero_text, water->chargebalanceSolute,
                         QStringLiteral("CHARGE BALANCE")});
        } else if (c->element == sd->nameH) {
            rows.append({sd->nameH, number(c->molal), number(c->Molar), number(c->ppm), sd->nameHplus});
        } else if (c->element == sd->nameO || c->element == sd->nameH2O) {
            // The record may be listed as oxygen or as water; either way the row is labelled as
            // oxygen, names water as its solute and carries fixed ones instead of the record's
            // amounts.
            rows.append({sd->nameO, one_text, one_text, one_text, sd->nameH2O});
        } else {
            row r{c->element, number(c->molal), number(c->Molar), number(c->ppm)};
            r.append(c->solutesEl);
            rows.append(r);
        }
    }
    if (water->redox && water->redoxO2g) {
        // The O2(aq) condition is a record of its own beside the composition list, so the loop
        // above does not write it from here. It needs both the redox flag and the record.
        const one_elementComp *o2 = water->redoxO2g;
        if (!o2->solidname.isEmpty())
            rows.append({QStringLiteral("O2(aq)"), zero_text, zero_text, zero_text, sd->nameO2aq,
                         QStringLiteral("SWAP REACTION")});
        else
            rows.append({QStringLiteral("O2(aq)"), number(o2->molal), number(o2->Molar), number(o2->ppm),
                         sd->nameO2aq});
    }
    rows.append({QStringLiteral("# SWAP REACTIONS")});
    // A second pass gathers the solids under their own heading. It selects by the comp_solid
    // option, while the rows above select by a non-empty solid name.
    for (const one_elementComp *c : water->composition) {
        if (c->compoption == comp_solid)
            rows.append({c->solidname});
    }
    return rows;
}

table water_options(const one_water *water)
{
    global glob;
    // A model flag without its record reads the record's defaults.
    static const one_water_mixModel no_model;
    // The fallback is one shared constant record, so the code below can read through mix without
    // testing it for null.
    const one_water_mixModel *mix = water->mixdata ? water->mixdata : &no_model;
    table rows{{heading(QStringLiteral("WATER OPTIONS"))}};
    if (water->statmixing) {
        rows.append({QStringLiteral("# WATER MIXING"), QStringLiteral("2")});
        rows.append({QStringLiteral("water 1"), mix->namewaterone, QStringLiteral("volume %"), number(mix->volumeone)});
        rows.append({QStringLiteral("water 2"), mix->namewatertwo, QStringLiteral("volume %"), number(mix->volumetwo)});
        rows.append({QStringLiteral("target T(deg.C)"), number(mix->targetTC)});
    } else {
        rows.append({QStringLiteral("# WATER MIXING"), QStringLiteral("0")});
    }
    if (water->stattitrate) {
        rows.append({QStringLiteral("# WATER TITRATION"), QStringLiteral("2"),
                     mix->titrationph ? QStringLiteral("titrate on pH")
                                      : QStringLiteral("titrate on an elemental composition")});
        // Titration on pH needs only the target value; titration on an element also writes the
        // element's symbol and the unit of its target.
        if (mix->titrationph)
            rows.append({QStringLiteral("pH"), number(mix->targetph)});
        else
            rows.append({mix->symbolelement, number(mix->targetconcn),
                         glob.unitConcn_toString(units_concn(mix->targetcunit))});
        rows.append({QStringLiteral("target T(deg.C)"), number(mix->targetTC)});
    } else {
        rows.append({QStringLiteral("# WATER TITRATION"), QStringLiteral("0")});
    }
    return rows;
}

// ------------------------------------------------------------------ result

table result_properties(const one_water *water)
{
    table rows{{heading(QStringLiteral("RESULT WATER SOLUTION PROPERTIES"))}};
    const one_water_result *r = water->results;
    // The heading is already in the table, so a water that has not been run still shows the
    // section, with a line that explains why it is empty.
    if (!r) {
        rows.append({no_result_line});
        return rows;
    }
    rows.append({QStringLiteral("temperature (C)"), number(r->TC)});
    rows.append({QStringLiteral("water density (g/cc)"), number(r->densitymass)});
    // The input pH is the one complete_speciation_result() derived from the water's hydrogen
    // entry; the next row holds the pH the run produced.
    rows.append({QStringLiteral("pH input"), number(r->pH)});
    rows.append({QStringLiteral("pH result"), number(r->resultpH)});
    rows.append({QStringLiteral("charge balance"), number(r->chargebalance)});
    rows.append({QStringLiteral("ionic strenght"), number(r->ionicstrength)});
    rows.append({QStringLiteral("alkalinity (carb; mole-equiv.)"), number(r->alkCarb)});
    rows.append({QStringLiteral("TDS (mg/Kg)"), number(tds_mgkg(*r))});
    return rows;
}

table result_solutes(const one_water *water, bool gamma)
{
    table rows{{heading(QStringLiteral("RESULT WATER SOLUTE CONCENTRATIONS"))}};
    const one_water_result *r = water->results;
    if (!r) {
        rows.append({no_result_line});
        return rows;
    }
    rows.append({QStringLiteral("no. of solutes : ") + QString::number(r->soln_aq.size())});
    // The same gamma flag extends this title row and every solute row below, which keeps the
    // columns aligned. Change both together.
    row names{QStringLiteral("# Solute name"), QStringLiteral("formula"), QStringLiteral("molal"), QStringLiteral("Molar")};
    if (gamma)
        names.append(QStringLiteral("activity coef."));
    rows.append(names);
    for (const one_waterResult_solute *s : r->soln_aq) {
        row line{s->solute, s->formula, number(s->cmolal), number(s->cMolar)};
        if (gamma)
            line.append(number(s->gamma));
        rows.append(line);
    }
    return rows;
}

row end_row() { return {heading(QStringLiteral("END OF DATA"))}; }

table content(const sim_data *sd, const one_water *water, const sections &chosen, const QDateTime &now)
{
    // The header and the end row are written whatever is chosen, so an export with no section
    // ticked still has both.
    table rows = header(sd, water, now);
    // Appending a table adds its rows one by one to this table; it does not nest them as a single
    // row.
    if (chosen.modelSetup)
        rows.append(model_setup(sd, water));
    if (chosen.modelSolutes)
        rows.append(model_solutes(sd));
    if (chosen.modelRxnsEq)
        rows.append(rxns_equilibrium(sd));
    if (chosen.modelRxnsSat)
        rows.append(rxns_minerals(sd));
    if (chosen.waterComp)
        rows.append(water_composition(sd, water));
    if (chosen.waterOptions)
        rows.append(water_options(water));
    if (chosen.resultProps)
        rows.append(result_properties(water));
    // The gamma choice acts only inside this section, so ticking it without the solute
    // concentrations writes nothing.
    if (chosen.resultSolutes)
        rows.append(result_solutes(water, chosen.resultGamma));
    rows.append(end_row());
    return rows;
}

// ------------------------------------------------------------------ lines

bool reads_as_number(const QString &cell)
{
    // The integer reading: 32 bits, C locale; anything else reads as 0.
    bool ok = false;
    // A zero is not settled here but goes on to the reading below. So does an integer beyond 32
    // bits, such as "3000000000", which then counts as a number.
    const int asInt = cell.toInt(&ok);
    if (ok && asInt != 0)
        return true;

    // The single-precision reading: not-a-number and overflow count as numbers, a value
    // that single precision cannot hold apart from 0 reads as 0.
    const double d = cell.toDouble(&ok);
    if (!ok)
        return false;
    // Texts such as "nan" and "inf" convert successfully, so they are answered here, before the
    // comparisons below.
    if (std::isnan(d) || std::isinf(d))
        return true;
    // This must precede the cast to float, whose result is undefined for a value out of range.
    // 1e39 lies above the limit of about 3.4e38 and returns here.
    if (std::fabs(d) > double(std::numeric_limits<float>::max()))
        return true;
    // Narrowing makes tiny values vanish: 1e-50 becomes 0.0f and the cell counts as zero.
    return float(d) != 0.0f;
}

QString point_cell(const QString &cell)
{
    // Text and zeros pass unchanged: "0.0" keeps its point, while "1.0" becomes "1,0" and
    // "1.5e-07" becomes "1,5e-07".
    if (!reads_as_number(cell))
        return cell;
    QString out = cell;
    out.replace(QLatin1Char('.'), QLatin1Char(','));
    return out;
}

QList<QString> lines(const table &rows, int delimiter_index)
{
    QList<QString> out;
    out.reserve(rows.size());
    // Handled before the switch because its cells are rewritten and each is closed by the
    // delimiter, the last one too: the row "pH", "7.85" becomes "pH.7,85.".
    if (delimiter_index == point) {
        // Each cell on its own, then a point; the point then only separates values.
        for (const row &r : rows) {
            QString line;
            for (const QString &cell : r)
                line += point_cell(cell) + QLatin1Char('.');
            out.append(line);
        }
        return out;
    }
    QString sep;
    switch (delimiter_index) {
    case comma:
        sep = QStringLiteral(",");
        break;
    case semicolon:
        sep = QStringLiteral(";");
        break;
    case tab:
        sep = QStringLiteral("\t");
        break;
    case blank:
        sep = QStringLiteral(" ");
        break;
    default:
        qDebug() << "ED: #### export data, delimiter unknown";
        sep = QStringLiteral(",");
        break;
    }
    // Here the delimiter stands only between cells, so a row of one cell carries none.
    for (const row &r : rows)
        out.append(r.join(sep));
    return out;
}

int write_lines(const QString &path, const QList<QString> &lines, QString *error)
{
    // A save file collects the data in a temporary file and replaces the target only on commit(),
    // so an early return leaves an existing file as it was.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text)) {
        if (error)
            *error = out.errorString();
        return write_open_failed;
    }
    for (const QString &line : lines) {
        // The Text flag turns this line feed into the platform's line end. Encoding first lets the
        // byte count be compared with what write() reports.
        const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
        if (out.write(bytes) != bytes.size()) {
            // The error text is read before cancelWriting(), while it still describes the failed
            // write. Callers may pass null when they need only the status.
            if (error)
                *error = out.errorString();
            out.cancelWriting();
            return write_failed;
        }
    }
    // Success is known only here: buffered data is flushed and the file renamed by commit(), and
    // either step can still fail.
    if (!out.commit()) {
        if (error)
            *error = out.errorString();
        return write_failed;
    }
    return write_ok;
}

} // namespace export_format
