// PHREEQC reader, post-processing: the element list, the reference solutes, the
// PHREEQC spellings met in the reaction lines, and their standard names,
// compositions, charges and weights.
#include "dbPHQC3_read.h"

#include "eq36_tokens.h"

#include <algorithm>
#include <cmath>

#include <QDebug>
#include <QHash>
#include <QSet>
#include <QSettings>

namespace {

// Tells a species name from a bare coefficient or sign in a split reaction line: "Ca+2" holds a
// letter, "2" and "+" do not. ASCII letters alone count, and an empty piece gives false.
bool hasLetter(const QString &piece)
{
    for (QChar c : piece)
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
            return true;
    return false;
}

// Equal as collections of (symbol, coefficient); a null composition is empty.
bool sameComposition(const one_comp_elements *a, const one_comp_elements *b)
{
    // The shorter of the two lists sets the length, so a symbol without a coefficient, or the
    // reverse, is left out instead of being read past the end.
    const qsizetype na = a ? std::min(a->element.size(), a->stoich.size()) : 0;
    const qsizetype nb = b ? std::min(b->element.size(), b->stoich.size()) : 0;
    if (na != nb)
        return false;
    // Marks the pairs of b already taken, so repeats must match one for one: {H 1, H 1} differs
    // from {H 1, O 1}, although both H pairs of a occur in b.
    QList<bool> used(nb, false);
    for (qsizetype i = 0; i < na; ++i) {
        bool found = false;
        for (qsizetype j = 0; j < nb && !found; ++j) {
            if (!used.at(j) && a->element.at(i) == b->element.at(j) && a->stoich.at(i) == b->stoich.at(j)) {
                used[j] = true;
                found = true;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

// A key equal for two compositions exactly when sameComposition holds (the pairs as a
// sorted multiset, each coefficient by its bits); empty for one that matches nothing (a
// NaN coefficient equals nothing).
QByteArray compositionKey(const one_comp_elements *c)
{
    // A null or empty composition ends up with the key "0:", which is not an empty key, so such
    // records match one another, just as in sameComposition.
    const qsizetype n = c ? std::min(c->element.size(), c->stoich.size()) : 0;
    QList<QByteArray> pairs;
    pairs.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const double v = c->stoich.at(i) + 0.0; // -0 and 0 are equal
        if (std::isnan(v))
            return QByteArray();
        const QString &e = c->element.at(i);
        QByteArray pair(reinterpret_cast<const char *>(e.constData()), e.size() * qsizetype(sizeof(QChar)));
        pair.append(reinterpret_cast<const char *>(&v), sizeof v);
        pair.append(char(e.size() & 0x7f)); // keeps "ab" + x apart from "a" + y
        pairs.append(pair);
    }
    // Sorting takes the list order out of the key: {H 2, O 1} and {O 1, H 2} give the same bytes.
    std::sort(pairs.begin(), pairs.end());
    // The pair count and the length ahead of each pair keep the raw bytes of neighbouring pairs
    // from running together, whatever values they hold.
    QByteArray key = QByteArray::number(n) + ':';
    for (const QByteArray &p : pairs)
        key += QByteArray::number(p.size()) + ':' + p;
    return key;
}

} // namespace

// The order of the steps matters. The elements give the first reference names, and the solutes
// database must be loaded before those names are looked up in it. Ids are set once the
// compositions exist. The gases are prepared before the half reactions are split off, so gas half
// reactions get their names and formulas too. The result lists are emptied first, because
// fmPHQC3_transfer_data appends to them.
int dbPHQC3_read::fmPHQC3_postProcess()
{
    elements.clear();
    solutes.clear();
    gases.clear();
    solids.clear();
    rxns_aqueous.clear();
    rxns_redox.clear();
    rxns_gases.clear();
    rxns_solids.clear();
    rxns_liquids.clear();

    accumulate_elementsPhqc();
    retrieve_solutesDB();
    reset_expression_speciesRxns();
    set_solute_eComposition();
    set_solute_eComp_ids();
    prep_gases_phqc();
    separate_redox_data();
    return 0;
}

// Keeps one record per element symbol, taken from the first entry that bears it. The records
// belong to owner; the list holds plain pointers.
void dbPHQC3_read::accumulate_elementsPhqc()
{
    elements.clear();
    for (const phqc_element *p : phqcElements) {
        // Leaves out the electron entry and names longer than two characters, such as "Alkalinity"
        // or a valence state like "Fe(+2)", which are not element symbols.
        if (p->name == QLatin1String("E") || p->name.size() > 2)
            continue;
        bool known = false;
        for (const one_element *e : elements)
            known = known || e->symbol == p->name;
        if (known)
            continue;
        one_element *e = owner.make<one_element>();
        e->symbol = p->name;
        e->basis = p->master_species;
        e->molwt = p->mol_wt;
        e->source = p->dbtype;
        elements.append(e);
    }
    qDebug() << "PHQ: elements count " << elements.size();
}

void dbPHQC3_read::retrieve_solutesDB()
{
    QString path = solutesPath;
    // A path set by the caller wins, even an empty one, because the flag is tested and not the
    // text. Otherwise the stored setting is used, and a missing setting gives an empty path.
    if (!solutesPathSet) {
        QSettings settings;
        settings.beginGroup(QStringLiteral("DBParser"));
        path = settings.value(QStringLiteral("file_solutesDB")).toString();
        settings.endGroup();
    }
    reference.setup(path);
    solutesDB = reference.retrieve_solutesDB();
    // Counts the records as loaded, before set_solute_eComposition appends its own.
    count_solutesDB = int(solutesDB.size());
    qDebug() << "PHQ: retrieve solutesDB: count " << count_solutesDB;
}

// Builds refSolutes from the master species of the elements, then from the new spellings in the
// aqueous species lines, and gives those species their names on the way. The later pass over the
// reactions logs unknown spellings but adds none.
void dbPHQC3_read::reset_expression_speciesRxns()
{
    refSolutes.clear();
    QSet<QString> refNames; // the spellings in refSolutes
    for (const one_element *e : elements) {
        one_solute_crossRef *r = owner.make<one_solute_crossRef>();
        r->name_alt = e->basis;
        refSolutes.append(r);
        refNames.insert(r->name_alt);
    }

    // A species takes its name from the piece of its line that is not known yet. In "CO3-2 + H+ =
    // HCO3-", with CO3-2 and H+ known, it becomes HCO3-. This relies on reactants being known
    // before the lines that use them. With several new pieces the last one names the species, and
    // with none it keeps its name.
    for (phqc_species *s : phqcAqueous) {
        for (const QString &piece : eq36::splitAtBlanksAndEquals(s->expression)) {
            if (piece.isEmpty() || piece == QLatin1String("+") || piece == QLatin1String("="))
                continue;
            if (!hasLetter(piece)) {
                if (piece.toDouble() == 0.0)
                    qDebug() << " unknown string [ " << piece << " in species expr of " << s->name;
                continue;
            }
            // The electron never names a species (it would hide O2, Fe+3 ...).
            if (refNames.contains(piece) || is_half_reaction(piece))
                continue;
            s->name = piece;
            one_solute_crossRef *r = owner.make<one_solute_crossRef>();
            r->name_alt = piece;
            refSolutes.append(r);
            refNames.insert(piece);
        }
    }

    for (qsizetype i = 0; i < phqcRxnsAqueous.size(); ++i) {
        const phqc_reactions *x = phqcRxnsAqueous.at(i);
        if (x->expression.contains(QLatin1Char('#')))
            qDebug() << " " << i << ". expr : " << x->expression;
        const QList<QString> pieces = eq36::splitAtBlanksAndEquals(x->expression);
        // In a solid's line the first two pieces are passed over, as expressionStd also does
        // before it looks names up.
        for (qsizetype k = x->type == solid ? 2 : 0; k < pieces.size(); ++k) {
            const QString &piece = pieces.at(k);
            if (piece.isEmpty() || piece == QLatin1String("+") || piece == QLatin1String("="))
                continue;
            if (!hasLetter(piece)) {
                if (piece.toDouble() == 0.0)
                    qDebug() << " unknown string [ " << piece << " in reaction " << x->name;
            } else if (!refNames.contains(piece)) {
                qDebug() << " Reaction expr: new solute [ " << piece << " ] found in " << x->name;
            }
        }
    }

    // Going backwards keeps the remaining indexes valid while entries are removed. An empty name
    // comes from an element that has no master species. The removed record itself stays with
    // owner.
    for (qsizetype i = refSolutes.size() - 1; i >= 0; --i) {
        const QString &name = refSolutes.at(i)->name_alt;
        if (name == QLatin1String("e-") || name.isEmpty()) {
            qDebug() << " * removing [ " << name << " ] from the ref. solutes list.";
            refSolutes.removeAt(i);
        }
    }
    qDebug() << "  refSolutes count : " << refSolutes.size();
}

// Gives each reference solute its standard name, formula, charge, composition and weight, from the
// solutes database where the name is found and otherwise by parsing the spelling. The database
// records get the PHREEQC spelling in name_alt, which is what expressionStd later searches by.
void dbPHQC3_read::set_solute_eComposition()
{
    // solutesDB only grows here, and no record's standard name or composition changes,
    // so each look-up is an index kept up with its tail.
    QHash<QString, qsizetype> byStd;  // standard name -> first position
    QHash<QByteArray, qsizetype> byComp; // composition -> last position
    qsizetype indexed = 0;
    // Takes in just the records added since the last call. The first position is kept for a name
    // and the last for a composition, which gives the same choice as find_soluteStd and
    // match_soluteComp.
    auto index = [&]() {
        for (; indexed < solutesDB.size(); ++indexed) {
            const one_solute_crossRef *b = solutesDB.at(indexed);
            if (!byStd.contains(b->name_std))
                byStd.insert(b->name_std, indexed);
            const QByteArray key = compositionKey(b->composition);
            if (!key.isEmpty())
                byComp.insert(key, indexed);
        }
    };
    // The exact name is tried before the one with "(aq)", so "CO2" finds "CO2(aq)" when no record
    // is called plain "CO2".
    auto findStd = [&](const QString &name) {
        index();
        auto at = byStd.constFind(name);
        if (at == byStd.constEnd())
            at = byStd.constFind(name + QStringLiteral("(aq)"));
        return at == byStd.constEnd() ? qsizetype(tovu_not_found) : at.value();
    };

    for (one_solute_crossRef *r : refSolutes) {
        const QString spelling = r->name_alt;
        const QString standard = set_nameStd_aqueous(spelling);
        const qsizetype found = findStd(standard);
        if (found != tovu_not_found) {
            one_solute_crossRef *b = solutesDB.at(found);
            r->name_std = b->name_std;
            r->formula = b->formula;
            r->charge = b->charge;
            r->type = b->type;
            // The composition is copied so that the reference solute and the database record do
            // not share one. The weight is worked out again from the copy, not taken from the
            // record.
            one_comp_elements *copy = newComposition();
            if (b->composition)
                *copy = *b->composition;
            r->composition = copy;
            r->mol_wt = set_solute_MolWt(copy);
            b->name_alt = spelling;
            continue;
        }
        one_solute_crossRef *fresh = owner.make<one_solute_crossRef>();
        fresh->name_alt = spelling;
        fresh->name_std = standard;
        fresh->formula = standard;
        fresh->type = aqueous;
        fresh->composition = parse_compElements(spelling);
        fresh->charge = set_solute_charge(spelling);
        fresh->mol_wt = set_solute_MolWt(fresh->composition);
        r->name_std = standard;
        r->formula = standard;
        r->type = aqueous;
        // Shared with the new record, not copied, so ids set through one are seen through the
        // other.
        r->composition = fresh->composition;
        r->mol_wt = fresh->mol_wt;
        r->charge = fresh->charge;
        index();
        const QByteArray key = compositionKey(fresh->composition);
        // An empty key marks a NaN coefficient and must match nothing. The key holds symbols and
        // coefficients alone, so charge plays no part in the match.
        const auto match = key.isEmpty() ? byComp.constEnd() : byComp.constFind(key);
        if (match != byComp.constEnd()) {
            qDebug() << " * solute comp match : [ phqc" << spelling << "] with [ std"
                     << solutesDB.at(match.value())->name_std << "]";
            // The matched record takes over the spelling, while r keeps the standard name derived
            // from its own spelling.
            solutesDB.at(match.value())->name_alt = spelling; // the new record is not kept
        } else {
            solutesDB.append(fresh);
        }
    }
    // Built after the loop, because name_alt changes during it and an earlier index would hold
    // outdated spellings.
    QHash<QString, qsizetype> byAlt; // spelling -> first position, as the names now stand
    for (qsizetype i = 0; i < solutesDB.size(); ++i)
        if (!byAlt.contains(solutesDB.at(i)->name_alt))
            byAlt.insert(solutesDB.at(i)->name_alt, i);
    for (const phqc_reactions *x : phqcRxnsAqueous)
        expressionStd(x->expression, data_species_type(x->type), byAlt);
}

// Two full passes, so an exact match anywhere in the list beats an earlier "(aq)" one. Returns a
// position in solutesDB, or tovu_not_found.
int dbPHQC3_read::find_soluteStd(QString name)
{
    for (qsizetype i = 0; i < solutesDB.size(); ++i)
        if (solutesDB.at(i)->name_std == name)
            return int(i);
    const QString aq = name + QStringLiteral("(aq)");
    for (qsizetype i = 0; i < solutesDB.size(); ++i)
        if (solutesDB.at(i)->name_std == aq)
            return int(i);
    return tovu_not_found;
}

// Searches from the end, so among records of equal composition the latest wins. The solute must
// not be null, though its composition may be.
int dbPHQC3_read::match_soluteComp(one_solute_crossRef *solute)
{
    for (qsizetype i = solutesDB.size() - 1; i >= 0; --i)
        if (sameComposition(solutesDB.at(i)->composition, solute->composition))
            return int(i);
    return tovu_not_found;
}

// Indexes the whole solutesDB on each call; for many lines, build the index once and call
// expressionStd directly.
QString dbPHQC3_read::set_expressionStd_aqueous(QString line, data_species_type type)
{
    QHash<QString, qsizetype> byAlt;
    for (qsizetype i = 0; i < solutesDB.size(); ++i)
        if (!byAlt.contains(solutesDB.at(i)->name_alt))
            byAlt.insert(solutesDB.at(i)->name_alt, i);
    return expressionStd(line, type, byAlt);
}

// Rewrites a reaction line with standard names, each item followed by one blank, so a result that
// is not empty ends in a blank. The positions in byAlt must belong to solutesDB as it stands now.
QString dbPHQC3_read::expressionStd(const QString &line, data_species_type type,
                                    const QHash<QString, qsizetype> &byAlt)
{
    const QList<QString> pieces = eq36::split(line);
    QString text;
    qsizetype k = 0;
    if (type == solid) {
        // For a solid the first item is dropped, the second is kept as written and the rest are
        // translated. With items Calcite, CaCO3, =, Ca+2 the text starts with "CaCO3 = ". Two
        // items or fewer leave nothing to translate and give a null text.
        if (pieces.size() <= 2)
            return text;
        text = pieces.at(1) + QLatin1Char(' ');
        k = 2;
    }
    for (; k < pieces.size(); ++k) {
        const QString &piece = pieces.at(k);
        if (piece.isEmpty())
            continue;
        if (piece == QLatin1String("=") || piece == QLatin1String("-") || piece == QLatin1String("+")
            || piece == QLatin1String("e-") || eq36::isNonzeroNumber(piece)) {
            text += piece + QLatin1Char(' ');
            continue;
        }
        const auto at = byAlt.constFind(piece);
        QString standard;
        if (at != byAlt.constEnd()) {
            standard = solutesDB.at(at.value())->name_std;
        } else {
            qDebug() << " ## expr. item [" << piece << "] not found in [" << line << "]";
            standard = piece;
        }
        text += standard + QLatin1Char(' ');
    }
    return text;
}

// Fills element_id in step with element. The writer bounds its rows by the ids as well as by the
// symbols and coefficients. A composition reached from both lists is simply numbered twice with
// the same result.
void dbPHQC3_read::set_solute_eComp_ids()
{
    auto assign = [this](one_comp_elements *comp) {
        if (!comp)
            return;
        comp->element_id.resize(comp->element.size());
        for (qsizetype k = 0; k < comp->element.size(); ++k)
            comp->element_id[k] = elementId(comp->element.at(k));
    };
    for (one_solute_crossRef *r : solutesDB)
        assign(r->composition);
    for (one_solute_crossRef *r : refSolutes)
        assign(r->composition);
}
