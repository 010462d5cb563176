// PHREEQC reader: compositions, molecular weights, charges and standard spellings
// derived from the names as a PHREEQC file writes them.
#include "dbPHQC3_read.h"

#include "eq36_tokens.h"

#include <QDebug>
#include <QRegularExpression>

namespace {

struct atom_count
{
    QString symbol;
    double n;
};
using atom_group = QList<atom_count>;

// Adds n atoms of symbol to a group, merging with an entry of the same symbol.
void addAtoms(atom_group &g, const QString &symbol, double n)
{
    for (atom_count &a : g) {
        if (a.symbol == symbol) {
            a.n += n;
            return;
        }
    }
    g.append({symbol, n});
}

void mergeGroup(atom_group &into, const atom_group &from, double factor)
{
    for (const atom_count &a : from)
        addAtoms(into, a.symbol, a.n * factor);
}

bool isNumberChar(QChar c) { return c.isDigit() || c == QLatin1Char('.'); }

// Reads the run of digits and "." at i; 0 for a run that is no number, def when there is none.
double readNumber(const QString &s, qsizetype &i, double def)
{
    const qsizetype start = i;
    while (i < s.size() && isNumberChar(s.at(i)))
        ++i;
    if (i == start)
        return def;
    bool ok = false;
    const double v = s.mid(start, i - start).toDouble(&ok);
    return ok ? v : 0.0;
}

} // namespace

one_comp_elements *dbPHQC3_read::parse_compElements(QString formula)
{
    // A stack of open groups over the current unit; a unit is the text before, between
    // or after ":" and counts with its multiplier ("CaSO4:2H2O" adds 2 x H2O).
    atom_group result;
    QList<atom_group> open{atom_group()};
    double unitFactor = 1.0;
    auto closeUnit = [&]() {
        while (open.size() > 1) { // groups left open count once
            const atom_group inner = open.takeLast();
            mergeGroup(open.last(), inner, 1.0);
        }
        mergeGroup(result, open.first(), unitFactor);
        open = {atom_group()};
    };

    const qsizetype n = formula.size();
    qsizetype i = 0;
    // A leading number multiplies the first unit.
    unitFactor = readNumber(formula, i, 1.0);
    while (i < n) {
        const QChar c = formula.at(i);
        if (c == QLatin1Char('+') || c == QLatin1Char('-')) {
            break; // the charge part is not parsed
        } else if (c == QLatin1Char(':')) {
            closeUnit();
            ++i;
            unitFactor = readNumber(formula, i, 1.0);
        } else if (c == QLatin1Char('(') || c == QLatin1Char('[')) {
            ++i;
            if (i < n && formula.at(i).isLower()) {
                // A phase tag such as (aq) or (g).
                while (i < n && formula.at(i).isLower())
                    ++i;
                if (i < n && (formula.at(i) == QLatin1Char(')') || formula.at(i) == QLatin1Char(']')))
                    ++i;
            } else {
                open.append(atom_group());
            }
        } else if (c == QLatin1Char(')') || c == QLatin1Char(']')) {
            ++i;
            const double factor = readNumber(formula, i, 1.0);
            if (open.size() > 1) {
                const atom_group inner = open.takeLast();
                mergeGroup(open.last(), inner, factor);
            }
        } else if (c.isUpper()) {
            QString symbol(c);
            ++i;
            if (i < n && formula.at(i).isLower())
                symbol += formula.at(i++);
            // Further small letters stay with the symbol (Hdg), as the file spells it.
            if (i < n && formula.at(i).isLower()) {
                qDebug() << "PHQ: parsing cmpd, lower case character as a starting string";
                while (i < n && formula.at(i).isLower())
                    symbol += formula.at(i++);
            }
            addAtoms(open.last(), symbol, readNumber(formula, i, 1.0));
        } else {
            if (c.isLower())
                qDebug() << "PHQ: parsing cmpd, lower case character as a starting string";
            // A stray letter, number or sign has no entry to act on.
            ++i;
            if (isNumberChar(c))
                while (i < n && isNumberChar(formula.at(i)))
                    ++i;
        }
    }
    closeUnit();

    one_comp_elements *comp = newComposition();
    for (const atom_count &a : result) {
        comp->element.append(a.symbol);
        comp->element_id.append(elementId(a.symbol));
        comp->stoich.append(a.n);
    }
    comp->count = int(comp->element.size());
    return comp;
}

double dbPHQC3_read::find_element_MolWt(QString name)
{
    for (const phqc_element *e : phqcElements)
        if (e->name == name)
            return e->mol_wt;
    return 0.0;
}

double dbPHQC3_read::set_solute_MolWt(one_comp_elements *comp)
{
    if (!comp)
        return 0.0;
    double weight = 0.0;
    const qsizetype n = std::min(comp->element.size(), comp->stoich.size());
    for (qsizetype k = 0; k < n; ++k)
        weight += comp->stoich.at(k) * find_element_MolWt(comp->element.at(k));
    return weight;
}

int dbPHQC3_read::elementId(const QString &symbol) const
{
    for (qsizetype i = 0; i < elements.size(); ++i)
        if (elements.at(i)->symbol == symbol)
            return int(i);
    return 0;
}

one_comp_elements *dbPHQC3_read::newComposition() { return owner.make<one_comp_elements>(); }

double dbPHQC3_read::set_solute_charge(QString name)
{
    static const QRegularExpression inParentheses(QStringLiteral("\\((\\d+)([+-])\\)$"));
    QString count;
    QChar sign;
    qsizetype signs = 0;
    const QRegularExpressionMatch m = inParentheses.match(name);
    if (m.hasMatch()) {
        count = m.captured(1);
        sign = m.captured(2).at(0);
        signs = 1;
    } else {
        // The trailing count, then the run of signs before it: Ca+2, Fe+++, Cl-.
        qsizetype end = name.size();
        while (end > 0 && name.at(end - 1).isDigit())
            --end;
        count = name.mid(end);
        qsizetype start = end;
        while (start > 0 && (name.at(start - 1) == QLatin1Char('+') || name.at(start - 1) == QLatin1Char('-')))
            --start;
        if (start == end)
            return 0.0; // neutral
        sign = name.at(end - 1);
        // A mixed run keeps only the signs that end it.
        while (start < end - 1 && name.at(start) != sign)
            ++start;
        signs = end - start;
    }
    qsizetype value = signs;
    if (!count.isEmpty())
        value = count.size() > 2 ? 100 : count.toInt();
    if (value > 99) {
        qDebug() << "PHQ: #### charge count above 99 in [ " << name << " ], taken as 0";
        return 0.0;
    }
    return sign == QLatin1Char('-') ? -double(value) : double(value);
}

QString dbPHQC3_read::set_nameStd_aqueous(QString name)
{
    static const struct { const char *from; const char *to; } rules[] = {
        {"+2", "++"},  {"+3", "+++"},  {"+4", "++++"},  {"+5", "(5+)"}, {"-2", "--"},
        {"-3", "---"}, {"-4", "----"}, {"-5", "(5-)"}, {"HSg", "HS(g)"}, {"H2Sg", "H2S(g)"}};
    for (const auto &r : rules)
        name.replace(QLatin1String(r.from), QLatin1String(r.to));
    return name;
}

bool dbPHQC3_read::is_half_reaction(const QString &line)
{
    // An item of the line before any "#" that reads [0-9.]*e-: "e-", "4 e-", "4e-".
    const qsizetype end = line.indexOf(QLatin1Char('#')) < 0 ? line.size() : line.indexOf(QLatin1Char('#'));
    qsizetype i = 0;
    while (i < end) {
        while (i < end && eq36::isBlank(line.at(i)))
            ++i;
        const qsizetype start = i;
        while (i < end && !eq36::isBlank(line.at(i)))
            ++i;
        if (i - start < 2 || line.at(i - 2) != QLatin1Char('e') || line.at(i - 1) != QLatin1Char('-'))
            continue;
        bool digits = true;
        for (qsizetype k = start; k < i - 2 && digits; ++k)
            digits = line.at(k).isDigit() ? line.at(k).unicode() < 128 : line.at(k) == QLatin1Char('.');
        if (digits)
            return true;
    }
    return false;
}
