// Ion sizes, elements, fixed oxidation states and basis species of a data0 file.
#include "dbEQ36v96_read.h"

#include "eq36_tokens.h"

#include <QDebug>
#include <QTextStream>

using eq36::num;
using eq36::split;
using eq36::tok;

// Fills the solute catalogue from the ion-size lines. Ids count from 0 in reading order, and only
// the name, id and DHazero are set here; fmEQ3v1996_basis later finds the record by name and
// completes it, so this block must be read first.
int dbEQ36v96_read::fmEQ3v1996_BDot(QTextStream *stream)
{
    skip(stream, 3);
    QString line;
    int created = 0;
    while (next(stream, line)) {
        if (line.contains(QLatin1String("+-")))
            break;
        const QList<QString> t = split(line);
        if (tok(t, 0).contains(QLatin1Char('*')))
            continue;
        one_solute *s = owner.adopt(alloc.setup_one_solute());
        s->name = tok(t, 0);
        s->id = created++;
        s->DHazero = num(t, 1);
        solutes.append(s);
    }
    n_solutes = created;
    qDebug() << "  > Found : " << created << " number of solutes";
    return tovu_not_found;
}

int dbEQ36v96_read::fmEQ3v1996_elements(QTextStream *stream)
{
    skip(stream, 2);
    QString line;
    const QString source = gl.dbtype_toString(dbtype);
    int created = 0;
    while (next(stream, line)) {
        if (line.contains(QLatin1String("+---")))
            break;
        const QList<QString> t = split(line);
        // geo and ymp open the block with a comment line.
        if (tok(t, 0).contains(QLatin1Char('*')))
            continue;
        one_element *e = owner.make<one_element>();
        e->symbol = tok(t, 0);
        e->id = created++;
        e->molwt = num(t, 1);
        e->basis_id = tovu_not_found; // until the basis block marks it
        e->basis = QStringLiteral("n/a");
        e->source = source;
        elements.append(e);
    }
    n_elements = created;
    qDebug() << "  > Found : " << created << " number of elements";
    return tovu_not_found;
}

// Gives ox_state one entry per element, at the same index as in elements, so the element block
// must be read first. Elements missing from the table, such as Fe, keep 0.
void dbEQ36v96_read::fmEQ3v1996_redoxElements()
{
    static const struct { const char *symbols; int state; } table[] = {
        {"H", 1},
        {"O", -2},
        {"Li Na K Rb Cs", 1},
        {"Be Mg Ca Sr Ba", 2},
        {"Al Sc Y La Pr Nd Sm Gd Tb Dy Ho Er Tm Yb Lu", 3},
        {"F Cl Br I", -1},
        {"B", 3},
        {"Si", 4},
        {"P", 5}};
    ox_state = QList<int>(elements.size(), 0);
    for (const auto &row : table) {
        for (const QString &symbol : QString::fromLatin1(row.symbols).split(QLatin1Char(' '))) {
            // The strict lookup matters here: find_idx_element would answer 0 for a table symbol
            // the file lacks, and the first element would get a wrong state.
            const int i = find_idx_element_strict(symbol);
            if (i >= 0)
                ox_state[i] = row.state;
        }
    }
}

// Falls back to 0 for an unknown symbol, which cannot be told apart from a real match on the first
// element. Use the strict form where that difference counts.
int dbEQ36v96_read::find_idx_element(QString symbol)
{
    const int i = find_idx_element_strict(symbol);
    return i < 0 ? 0 : i;
}

int dbEQ36v96_read::find_idx_element_strict(const QString &symbol) const
{
    for (qsizetype i = 0; i < elements.size(); ++i)
        if (elements.at(i)->symbol == symbol)
            return int(i);
    return tovu_not_found;
}

// Returns the first position of the name, or tovu_not_found. Size is the sole trigger for a
// rebuild, so a solute's name must not change once it is in the catalogue.
int dbEQ36v96_read::find_idx_solute(QString name)
{
    // The catalogue is looked up for every stoichiometry entry: keep an index of first
    // positions, rebuilt whenever the catalogue has changed size.
    if (solute_index_size != solutes.size()) {
        solute_index.clear();
        // Walking backwards lets the lowest position win for a repeated name: with copies at 2 and
        // 7, 7 goes in first and 2 then replaces it.
        for (qsizetype i = solutes.size() - 1; i >= 0; --i)
            solute_index.insert(solutes.at(i)->name, int(i));
        solute_index_size = solutes.size();
    }
    return solute_index.value(name, tovu_not_found);
}

one_thermoData *dbEQ36v96_read::fmEQ3v1996_thermoData(QList<QString> lines)
{
    one_thermoData *td = owner.make<one_thermoData>();
    td->gibbsFm = td->enthalpyFm = td->entropyFm = 0.0;
    td->unitGFm = td->unitHFm = td->unitSFm = QLatin1String("");
    for (const QString &line : lines) {
        const QList<QString> t = split(line);
        // Value and unit are tokens 3 and 4, so a shorter line is passed over and its quantity
        // keeps the zero and empty unit set above.
        if (t.size() < 5)
            continue;
        if (line.contains(QLatin1String("delG0f"))) {
            td->gibbsFm = num(t, 3);
            td->unitGFm = tok(t, 4);
        } else if (line.contains(QLatin1String("delH0f"))) {
            td->enthalpyFm = num(t, 3);
            td->unitHFm = tok(t, 4);
        } else if (line.contains(QLatin1String("S0PrTr"))) {
            td->entropyFm = num(t, 3);
            td->unitSFm = tok(t, 4);
        }
    }
    return td;
}

// Reads a count line, then coefficient and symbol pairs, three to a line. False means the pairs
// ran out early; eof is set as well when the stream ended. Pairs read up to then stay in comp.
bool dbEQ36v96_read::readComposition(QTextStream *stream, one_comp_elements *comp, bool *eof, int *declared)
{
    QString line;
    if (!next(stream, line)) {
        *eof = true;
        return false;
    }
    // Text that is no number converts to 0, so the loop is skipped and the call succeeds with an
    // empty composition.
    const int n = tok(split(line), 1).toInt();
    *declared = n;
    comp->count = 0;
    QList<QString> t;
    for (int k = 0; k < n; ++k) {
        // A new line is due at every third pair: a count of 7 reads lines at k = 0, 3 and 6.
        if (k % 3 == 0) {
            if (!next(stream, line)) {
                *eof = true;
                return false;
            }
            t = split(line);
        }
        // Token 0 is not used. For k = 4, j is 1, so the coefficient is token 3 and the symbol
        // token 4.
        const int j = k % 3;
        const QString symbol = tok(t, 2 * j + 2);
        if (symbol.isEmpty())
            return false; // fewer pairs than counted
        comp->stoich.append(num(t, 2 * j + 1));
        comp->element.append(symbol);
        comp->element_id.append(find_idx_element(symbol));
        comp->count = k + 1;
    }
    return true;
}

// Records the solute as basis of the elements it stands for. A lone element is marked even if it
// is O or H; otherwise those two are left out, so S and O together mark just S. A later species
// overwrites an earlier mark.
void dbEQ36v96_read::markBasis(one_solute *solute, int catalogueIdx)
{
    const one_comp_elements *comp = solute->composition;
    auto mark = [&](const QString &symbol) {
        // An unknown symbol marks nothing (its element_id 0 would name the first element).
        const int e = find_idx_element_strict(symbol);
        if (e < 0)
            return false;
        elements[e]->basis_id = catalogueIdx;
        elements[e]->basis = solute->name;
        return true;
    };
    if (comp->count <= 0) {
        qDebug() << "DBG ##### no elemental composition for [ " << solute->name << " ]";
    } else if (comp->count == 1) {
        mark(comp->element.value(0));
    } else {
        bool marked = false;
        // In the assignment below, mark stands left of the ||, so it runs for each remaining
        // symbol even after one has matched.
        for (const QString &symbol : comp->element)
            if (symbol != QLatin1String("O") && symbol != QLatin1String("H"))
                marked = mark(symbol) || marked;
        if (!marked)
            qDebug() << "DBG ##### could not find elemental match for [ " << solute->name << " ]";
    }
}

// Completes catalogue entries block by block up to the auxiliary heading; solutes and elements
// must already be loaded. The result is tovu_not_found when nothing odd was met, 1 for an unknown
// species type and 3 for an unknown property, the latest of these standing. A species missing from
// the catalogue does not change it.
int dbEQ36v96_read::fmEQ3v1996_basis(QTextStream *stream)
{
    skip(stream, 2);
    QString nameLine;
    int status = tovu_not_found;
    QString line;
    while (next(stream, nameLine)) {
        if (nameLine.contains(QLatin1String("auxiliary")))
            break;
        const QList<QString> nt = split(nameLine);
        const QString name = tok(nt, 0);
        const int idx = find_idx_solute(name);
        if (idx < 0) {
            // No ion-size line, so no catalogue entry to complete: pass the block by.
            qDebug() << "DBG ##### basis species [ " << name << " ] is not in the catalogue";
            missing_species.append(name);
            missing_lines.append(line_no);
            while (next(stream, line))
                if (line.contains(QLatin1String("+---")))
                    break;
            continue;
        }
        one_solute *s = solutes[idx];
        s->formula = tok(nt, 1).isEmpty() ? name : tok(nt, 1);
        s->thermo = nullptr;

        // The row of asterisks ends the properties, and readComposition needs the stream right
        // behind it.
        while (next(stream, line)) {
            if (line.contains(QLatin1String("****")))
                break;
            const QList<QString> t = split(line);
            const QString key = tok(t, 1);
            const QString value = tok(t, 3);
            if (key == QLatin1String("sp.type")) {
                if (value == QLatin1String("basis")) {
                    s->type = basis;
                } else {
                    s->type = unknown_data_species_type;
                    qDebug() << ">> Unknown species type [ " << value << " ] found.";
                    status = 1;
                }
            } else if (line.contains(QLatin1Char('[')) || key == QLatin1String("EQ3/6")) {
                continue;
            } else if (key == QLatin1String("revised")) {
                s->date_revised = value;
            } else if (key == QLatin1String("mol.wt.")) {
                s->molwt = value.toDouble();
            } else if (key == QLatin1String("DHazero")) {
                s->DHazero = value.toDouble();
            } else if (key == QLatin1String("charge")) {
                s->charge = value.toDouble();
            } else {
                qDebug() << "# unknown basis property [ " << key << " ] found";
                qDebug() << "  on line [ " << line << " ]";
                status = 3;
            }
        }

        s->composition = owner.make<one_comp_elements>();
        bool eof = false;
        int declared = 0;
        readComposition(stream, s->composition, &eof, &declared);
        markBasis(s, idx);

        QList<QString> thermoLines;
        while (next(stream, line)) {
            if (line.contains(QLatin1String("+---")))
                break;
            thermoLines.append(line);
        }
        s->thermo = fmEQ3v1996_thermoData(thermoLines);
        s->hasthermo = true;
    }
    return status;
}
