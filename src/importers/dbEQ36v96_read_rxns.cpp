// Reaction sections of a data0 file: auxiliary basis, aqueous, solid, liquid and gas
// species blocks with their stoichiometries and log K grids.
#include "dbEQ36v96_read.h"

#include "eq36_tokens.h"

#include <QDebug>
#include <QTextStream>

using eq36::num;
using eq36::split;
using eq36::tok;

namespace {

const QLatin1String separator("+---");

// The match is exact and case-sensitive, and "aux" and "redox" give the same type. An sp.type line
// without a value arrives here as empty text and ends as unknown.
int speciesType(const QString &text)
{
    if (text == QLatin1String("basis"))
        return basis;
    if (text == QLatin1String("aux") || text == QLatin1String("redox"))
        return redox;
    if (text == QLatin1String("aqueous"))
        return aqueous;
    if (text == QLatin1String("solid"))
        return solid;
    if (text == QLatin1String("liquid"))
        return liquid;
    if (text == QLatin1String("gas"))
        return gas;
    if (text == QLatin1String("ideal"))
        return ideal;
    qDebug() << ">> Unknown species type [ " << text << " ] found.";
    return unknown_data_species_type;
}

// A solid, liquid or gas block gives its species record the same fields.
template <typename Phase>
Phase *phase_of_block(Phase *r, const QString &name, const QString &formula, const one_elementProps &p,
                      one_comp_elements *comp)
{
    // The id is left unset, since the position in the list is known only when the block proves
    // whole and has a log K.
    r->name = name;
    r->formula = formula;
    r->type = p.type;
    r->date_revised = p.revised;
    r->molwt = p.mol_wt;
    r->molarvolume = p.molar_volume;
    r->composition = comp;
    return r;
}

} // namespace

// Reads property lines up to and including the "****" line. The result comes from new and belongs
// to the caller, who must delete it; null means that the input ended first. Properties the block
// does not give keep their defaults, so type_line 0 tells a missing sp.type from an unusable one.
one_elementProps *dbEQ36v96_read::fmEQ3v1996_elementProps(QTextStream *stream)
{
    auto *props = new one_elementProps();
    QString line;
    while (next(stream, line)) {
        if (line.contains(QLatin1String("****")))
            return props;
        const QList<QString> t = split(line);
        // The key is the second token and the value the fourth: a line split into "*", "revised",
        // "=" and a date gives key "revised" and that date. A line of one token is its own key.
        const QString key = t.size() >= 2 ? tok(t, 1) : tok(t, 0);
        const QString value = tok(t, 3);
        if (key == QLatin1String("sp.type")) {
            props->type = speciesType(value);
            props->type_line = line_no;
        } else if (key == QLatin1String("*") || key.contains(QLatin1Char('['))
                   || key == QLatin1String("EQ3/6")) {
            continue;
        } else if (key == QLatin1String("revised")) {
            props->revised = value;
        } else if (key == QLatin1String("mol.wt.")) {
            props->mol_wt = value.toDouble();
        } else if (key == QLatin1String("DHazero")) {
            props->DHazero = value.toDouble();
        } else if (key == QLatin1String("charge")) {
            props->charge = value.toDouble();
        } else if (key == QLatin1String("V0PrTr")) {
            props->molar_volume = value.toDouble();
        } else {
            qDebug() << "# unknown basic property property [ " << key << " ] found";
            qDebug() << "  on line [ " << line << " ]";
        }
    }
    delete props;
    return nullptr; // the input ended inside the block
}

// Takes exactly four lines: two that are passed over, then two grid lines of four values. Null
// means only that the input ended; a block without usable values returns a record with count 0,
// which the caller treats as a dropped reaction and not as a failure.
one_rxn_eqk *dbEQ36v96_read::fmEQ3v1996_eqk(QTextStream *stream, QString name)
{
    QString lines[4];
    for (QString &l : lines)
        if (!next(stream, l))
            return nullptr;

    one_rxn_eqk *eqk = owner.make<one_rxn_eqk>();
    eqk->type_eqn = eqkLog10_TC_pair;
    eqk->count = 0;
    // Without a header table there are no temperatures to pair with, so all points are skipped and
    // count stays 0.
    const QList<double> tc = bdot ? bdot->TC : QList<double>();
    for (int g = 0; g < 2; ++g) {
        const QList<QString> t = split(lines[2 + g]);
        for (int i = 0; i < 4; ++i) {
            double v = 0.0;
            // 500.0 marks a missing value; 0.0 is a real one (K = 1).
            if (!eq36::numOk(t, i + 1, v) || v == missing_logK)
                continue;
            // The position in the grid picks the temperature: the third value of the second line
            // has g = 1 and i = 2, so it is point 6. Skipped values leave no gap, because log K
            // and temperature are appended together.
            const int point = 4 * g + i;
            if (point >= tc.size())
                continue;
            eqk->eqkLog10.append(v);
            eqk->temperature.append(tc.at(point));
        }
    }
    eqk->count = int(eqk->eqkLog10.size());
    if (eqk->count == 0)
        qDebug() << "##  Reaction [ " << name << " ] has no EQK data.";
    // These lists must be as long as the kept grid. The zeros and ones are starting values, not a
    // fit.
    for (int k = 0; k < eqk->count; ++k) {
        eqk->order_idx.append(k);
        eqk->coeff.append(0.0);
        eqk->quotient.append(1.0);
    }
    return eqk;
}

// Reads a count line, then coefficient and name pairs, two to a line. On false, eof tells the
// cases apart: it is set only when the input ended and otherwise left alone, so the caller must
// clear it first. The species lists grow in step and share one index.
bool dbEQ36v96_read::readStoichiometry(QTextStream *stream, one_comp_solutes *comp, bool logMissing, bool *eof,
                                       int *declared)
{
    QString line;
    if (!next(stream, line)) {
        *eof = true;
        return false;
    }
    // A count that is no number becomes 0, which gives an empty reaction and success.
    const int n = tok(split(line), 1).toInt();
    *declared = n;
    QList<QString> t;
    for (int k = 0; k < n; ++k) {
        // A new line is due on even k. With a count of 3, k = 0 and 1 use tokens 1 to 4 of the
        // first line, and k = 2 reads a second line and uses its tokens 1 and 2.
        if (k % 2 == 0) {
            if (!next(stream, line)) {
                *eof = true;
                return false;
            }
            t = split(line);
        }
        const int j = k % 2;
        const QString coeff = tok(t, 2 * j + 1);
        const QString name = tok(t, 2 * j + 2);
        if (name.isEmpty())
            return false; // fewer pairs than counted
        // A name missing from the catalogue is still stored, with a negative id, because a solid,
        // liquid or gas names itself in its own reaction. Such misses are logged only on request.
        const int idx = find_idx_solute(name);
        comp->stoich.append(coeff.toDouble());
        comp->solute.append(name);
        comp->formulaSTD.append(name);
        comp->solute_id.append(idx);
        // Kept current inside the loop so that a list that runs short can report how many pairs
        // were found.
        comp->count = k + 1;
        if (idx < 0 && logMissing) {
            qDebug() << "DBG Solute not in catalog :";
            qDebug() << "DBG stoich [ " << coeff << " ] name [ " << name << " ] id   [ " << idx << " ]";
        }
    }
    return true;
}

// Reads blocks until a line holds the marker, which is the heading of the next section. A block is
// a name line, properties, element list, reaction, log K grid and further lines up to a separator,
// and its steps must run in that order because they share the stream. The block's sp.type, not the
// section it stands in, decides where it is stored.
int dbEQ36v96_read::fmEQ3v1996_rxns(QTextStream *stream, QString marker)
{
    QString line;
    const auto ended = [&] {
        qDebug() << "## input ended before the section heading [ " << marker << " ]";
        const QString cut = QStringLiteral("the file ends before the section heading [ %1 ]: it is cut short").arg(marker);
        fail_at_end(read_truncated, cut, cut);
        return read_truncated;
    };
    // The line after the heading is passed over, whatever it holds.
    if (!next(stream, line))
        return ended();

    while (true) {
        QString nameLine;
        if (!next(stream, nameLine))
            return ended();
        // Tested only where a block may begin: inside a block a line such as "sp.type = aqueous"
        // also holds the word and must not end the section.
        if (nameLine.contains(marker))
            return read_ok;
        if (nameLine.startsWith(QLatin1Char('*'))) {
            // A commented-out block ends in "*---" instead of a separator; without this
            // its lines would swallow the block that follows it.
            while (next(stream, line))
                if (line.startsWith(QLatin1String("*---")) || line.contains(separator))
                    break;
            continue;
        }

        // Taken before the properties are read, since line_no moves on with each line.
        const qint64 begun = line_no;
        const QList<QString> nt = split(nameLine);
        const QString name = tok(nt, 0);
        // A name line with a single token serves as both name and formula.
        const QString formula = tok(nt, 1).isEmpty() ? name : tok(nt, 1);

        one_elementProps *props = fmEQ3v1996_elementProps(stream);
        if (!props) {
            qDebug() << "## input ended inside the block of reaction [ " << name << " ]";
            return cut_short(name, begun);
        }
        // The copy lets the allocated record be freed here, ahead of the many returns below.
        const one_elementProps p = *props;
        delete props;

        // This range test depends on the order of the enum values: a type added between redox and
        // gas would pass it and, unless handled below, be stored as a gas.
        if (p.type < redox || p.type > gas) {
            qDebug() << "## species type handling error, reaction [ " << name << " ] properties data";
            qDebug() << "   line [ " << nameLine << " ]";
            if (p.type_line > 0)
                fail(read_bad_species_type, p.type_line,
                     QStringLiteral("the sp.type of [ %1 ] (line %2) is no type a reaction section takes")
                         .arg(name)
                         .arg(begun));
            else
                fail(read_bad_species_type, begun,
                     QStringLiteral("the block of [ %1 ] has no sp.type line before its \"****\" line").arg(name));
            return read_bad_species_type;
        }

        // The owner holds the new records from the start, so the returns below need no clean-up.
        one_rxn *rxn = owner.adopt(alloc.setup_one_rxn());
        rxn->name = name;
        rxn->formula = formula;
        rxn->type = p.type;

        // The species record of the block; phases are appended only once the block is whole.
        one_solute *solute = nullptr;
        one_solid *sd = nullptr;
        one_liquid *lq = nullptr;
        one_gas *gs = nullptr;
        one_comp_elements *comp = owner.make<one_comp_elements>();
        // These species should already stand in the catalogue, so no record is made for them. When
        // the name is unknown, solute stays null and the rest of the block is still read, which
        // brings the stream to the next block.
        if (p.type == redox || p.type == aqueous) {
            const int idx = find_idx_solute(name);
            if (idx >= 0)
                solute = solutes[idx];
            else {
                qDebug() << "DBG ##### species [ " << name << " ] is not in the catalogue; block skipped";
                missing_species.append(name);
                missing_lines.append(begun);
            }
        } else if (p.type == solid) {
            sd = phase_of_block(owner.adopt(alloc.setup_one_solid()), name, formula, p, comp);
        } else if (p.type == liquid) {
            lq = phase_of_block(owner.adopt(alloc.setup_one_liquid()), name, formula, p, comp);
        } else {
            gs = phase_of_block(owner.adopt(alloc.setup_one_gas()), name, formula, p, comp);
        }

        // A list that runs short: the line it stops on, and whether the file ends there.
        const auto runs_short = [&](const char *what, const char *items, int found, int declared) {
            fail(read_bad_composition, line_no,
                 QStringLiteral("the %1 of [ %2 ] (block at line %3) lists %4 %5 where its count gives %6%7")
                     .arg(QLatin1String(what), name)
                     .arg(begun)
                     .arg(found)
                     .arg(QLatin1String(items))
                     .arg(declared)
                     .arg(stream->atEnd() ? QStringLiteral("; the file ends on this line, cut short") : QString()));
            return read_bad_composition;
        };
        // One flag serves both lists, as a true value always leads to a return.
        bool eof = false;
        int declared = 0;
        if (!readComposition(stream, comp, &eof, &declared)) {
            if (eof) {
                qDebug() << "## input ended inside the block of reaction [ " << name << " ]";
                return cut_short(name, begun);
            }
            qDebug() << "## elemental composition of [ " << name << " ] has fewer entries than its count";
            return runs_short("elemental composition", "elements", comp->count, declared);
        }
        // One line stands between the element list and the reaction count and is passed over.
        if (!next(stream, line))
            return cut_short(name, begun);

        rxn->composition = owner.make<one_comp_solutes>();
        if (!readStoichiometry(stream, rxn->composition, p.type == aqueous, &eof, &declared)) {
            if (eof) {
                qDebug() << "## input ended inside the block of reaction [ " << name << " ]";
                return cut_short(name, begun);
            }
            qDebug() << "## reaction [ " << name << " ] has fewer species than its count";
            return runs_short("reaction", "species", rxn->composition->count, declared);
        }
        // The first species of a solid's reaction is the solid itself, in any section.
        if (p.type == solid && rxn->composition->count > 0) {
            one_comp_solutes *c = rxn->composition;
            c->stoich.removeFirst();
            c->solute.removeFirst();
            c->formulaSTD.removeFirst();
            c->solute_id.removeFirst();
            --c->count;
        }

        rxn->eqk = fmEQ3v1996_eqk(stream, name);
        if (!rxn->eqk) {
            qDebug() << "## input ended inside the log K grid of reaction [ " << name << " ]";
            return cut_short(name, begun);
        }

        QList<QString> thermoLines;
        bool closed = false;
        // What follows the grid is collected unread until the separator. Only a separator closes a
        // block, so input that ends here is an error even if the data looked whole.
        while (next(stream, line)) {
            if (line.contains(separator)) {
                closed = true;
                break;
            }
            thermoLines.append(line);
        }
        if (!closed) {
            qDebug() << "## input ended inside the block of reaction [ " << name << " ]";
            return cut_short(name, begun);
        }
        rxn->thermo = fmEQ3v1996_thermoData(thermoLines);
        rxn->hasthermo = true;

        if (p.type == redox || p.type == aqueous) {
            // The block has now been consumed, so an unknown species can be dropped without
            // upsetting the next one.
            if (!solute)
                continue;
            // The catalogue record is filled before the log K test below, so a solute keeps these
            // values even when its reaction is left out.
            solute->formula = formula;
            solute->type = p.type;
            solute->date_revised = p.revised;
            solute->molwt = p.mol_wt;
            solute->charge = p.charge;
            solute->composition = comp;
        }
        if (rxn->eqk->count == 0) {
            // No log K at all: an invented value would pass for data, so the reaction
            // and a phase that exists only for it stay out of the database.
            qDebug() << "    It is left out of the database, with its species record.";
            dropped_rxns.append(name);
            continue;
        }

        // The id is the position the phase is about to take: the third solid kept gets 2. As
        // dropped phases never get here, the ids have no gaps.
        if (sd) {
            sd->id = int(solids.size());
            solids.append(sd);
        } else if (lq) {
            lq->id = int(liquids.size());
            liquids.append(lq);
        } else if (gs) {
            gs->id = int(gases.size());
            gases.append(gs);
        }

        // The range test above leaves gas for the default case. A solid that stands in the liquids
        // section still goes to rxns_solids.
        switch (p.type) {
        case redox: rxns_redox.append(rxn); break;
        case aqueous: rxns_aqueous.append(rxn); break;
        case solid: rxns_solids.append(rxn); break;
        case liquid: rxns_liquids.append(rxn); break;
        default: rxns_gases.append(rxn); break;
        }
    }
}
