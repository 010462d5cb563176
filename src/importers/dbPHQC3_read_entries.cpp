// PHREEQC reader: one species or phase entry into its raw records.
#include "dbPHQC3_read.h"

#include "eq36_tokens.h"

#include <QDebug>
#include <QHash>

#include <algorithm>

// Expects a line as walkEntries stores it, with the empty token at 0 and the keyword at 1. "
// -delta_h -3.5 kcal" gives the keyword -delta_h and the single value -3.5.
bool dbPHQC3_read::optionValues(const QString &line, QString &keyword, QList<double> &values)
{
    const QList<QString> t = tokenizeLine(line);
    keyword = eq36::tok(t, 1);
    values.clear();
    // The numbers after the keyword; a word (a unit such as kcal) ends them.
    for (qsizetype i = 2; i < t.size(); ++i) {
        // Repeated blanks leave empty parts. They must be passed over before the number test,
        // since an empty text is no number and would end the list early.
        if (t.at(i).isEmpty())
            continue;
        bool ok = false;
        const double v = t.at(i).toDouble(&ok);
        if (!ok)
            break;
        values.append(v);
    }
    return !keyword.isEmpty();
}

// Matching by contained text lets "gamma" serve for "-gamma" and "analytic" for
// "-analytical_expression"; letter case counts. When a keyword comes twice in an entry, the later
// line replaces the earlier values.
void dbPHQC3_read::readOptions(const QList<QString> &entry, qsizetype first,
                               std::initializer_list<option_slot> options, const char *block)
{
    for (qsizetype i = first; i < entry.size(); ++i) {
        QString keyword;
        QList<double> v;
        optionValues(entry.at(i), keyword, v);
        // A keyword matches when it holds the slot's text; the first slot that matches wins.
        const option_slot *hit = nullptr;
        for (const option_slot &s : options) {
            if (!keyword.isEmpty() && keyword.contains(QLatin1String(s.keyword))) {
                hit = &s;
                break;
            }
        }
        if (!hit) {
            // The number logged is the position within the entry, not the line of the file.
            qDebug() << block << i << ". unparsed : " << entry.at(i);
            continue;
        }
        // A slot must carry a list or a number to write to, as a slot with neither would write
        // through a null pointer. An option without values empties its list or sets its number to
        // 0.
        if (hit->list)
            *hit->list = v;
        else
            *hit->single = v.value(0, 0.0);
    }
}

// A basis species such as "H+ = H+" is named by its first token and gets no reaction record, so a
// log_k line here is logged as unparsed.
int dbPHQC3_read::fmPHQC3_species_basis(QList<QString> entry)
{
    phqc_species *s = owner.make<phqc_species>();
    s->type = basis;
    s->expression = entry.value(0);
    s->name = tokenizeLine(s->expression).value(0);
    readOptions(entry, 1,
                {{"gamma", &s->gamma, nullptr}, {"dw", &s->dw, nullptr}, {"Vm", &s->Vm, nullptr},
                 {"viscosity", &s->viscosity, nullptr}},
                "PHQ: species block line ");
    s->id = int(phqcAqueous.size());
    phqcAqueous.append(s);
    return 0;
}

int dbPHQC3_read::fmPHQC3_species_gases(QList<QString> entry)
{
    phqc_species *s = owner.make<phqc_species>();
    s->type = gas;
    s->expression = entry.value(0);
    s->name = tokenizeLine(s->expression).value(0);
    s->name_expr = s->name;
    readOptions(entry, 1,
                {{"gamma", &s->gamma, nullptr}, {"dw", &s->dw, nullptr}, {"Vm", &s->Vm, nullptr},
                 {"viscosity", &s->viscosity, nullptr}},
                "PHQ: species block line ");
    s->id = int(phqcGases.size());
    phqcGases.append(s);
    return 0;
}

// Splits one entry over two linked records: log_k, delta_h and analytic go to the reaction, the
// remaining options to the species.
int dbPHQC3_read::fmPHQC3_species_aqueous(QList<QString> entry)
{
    phqc_species *s = owner.make<phqc_species>();
    phqc_reactions *r = owner.make<phqc_reactions>();
    s->type = r->type = aqueous;
    s->expression = r->expression = entry.value(0);
    // A provisional name, kept when the search below finds no new species.
    s->name = r->name = tokenizeLine(s->expression).value(0);
    readOptions(entry, 1,
                {{"log_k", &r->log_k, nullptr}, {"delta_h", nullptr, &r->delta_h},
                 {"analytic", &r->analytic, nullptr}, {"gamma", &s->gamma, nullptr}, {"dw", &s->dw, nullptr},
                 {"Vm", &s->Vm, nullptr}, {"viscosity", &s->viscosity, nullptr}},
                "PHQ: species block line ");

    // For "H2O = OH- + H+" with H2O and H+ already read, this gives OH-, although the line starts
    // with H2O. The final name must be set before the append, because aqueousIndex() stores names
    // as it finds them.
    const QString formed = name_dataset_phqc(s->expression, int(phqcAqueous.size()));
    if (formed.isEmpty())
        qDebug() << " ## reaction " << s->expression << " : no new solute";
    else
        s->name = r->name = formed;

    // The ids are list sizes taken before the appends, so they equal the positions the two records
    // are about to get.
    s->id = int(phqcAqueous.size());
    s->id_rxn = int(phqcRxnsAqueous.size());
    r->id = int(phqcRxnsAqueous.size());
    r->id_species = s->id;
    phqcAqueous.append(s);
    phqcRxnsAqueous.append(r);
    return 0;
}

int dbPHQC3_read::fmPHQC3_phases_solids(QList<QString> entry)
{
    phqc_reactions *r = owner.make<phqc_reactions>();
    r->type = solid;
    r->name = tokenizeLine(entry.value(0)).value(0);
    r->expression = entry.value(1);
    readOptions(entry, 2,
                {{"log_k", &r->log_k, nullptr}, {"delta_h", nullptr, &r->delta_h},
                 {"analytic", &r->analytic, nullptr}, {"Vm", &r->Vm, nullptr}},
                "PHQ: phases block line ");
    r->id = int(phqcRxnsSolids.size());
    phqcRxnsSolids.append(r);
    return 0;
}

int dbPHQC3_read::fmPHQC3_phases_gases(QList<QString> entry, int)
{
    phqc_species *s = owner.make<phqc_species>();
    phqc_reactions *r = owner.make<phqc_reactions>();
    s->type = r->type = gas;
    s->name = r->name = tokenizeLine(entry.value(0)).value(0);
    s->expression = r->expression = entry.value(1);
    readOptions(entry, 2,
                {{"log_k", &r->log_k, nullptr}, {"delta_h", nullptr, &r->delta_h},
                 {"analytic", &r->analytic, nullptr}, {"P_c", nullptr, &r->P_c}, {"T_c", nullptr, &r->T_c},
                 {"Omega", nullptr, &r->Omega}},
                "PHQ: phases block line ");
    // phqcGases may already hold gases from SOLUTION_SPECIES, so the two ids can differ. With
    // three such gases, the first gas phase gets species id 3 and reaction id 0, and id_species =
    // 3 links them.
    s->id = int(phqcGases.size());
    r->id = int(phqcRxnsGases.size());
    r->id_species = s->id;
    phqcGases.append(s);
    phqcRxnsGases.append(r);
    return 0;
}

const QHash<QString, qsizetype> &dbPHQC3_read::aqueousIndex()
{
    // The list only grows while a file is read; anything else starts the index afresh.
    if (aqueous_indexed > phqcAqueous.size()) {
        aqueous_first.clear();
        aqueous_indexed = 0;
    }
    // A call adds just the records appended since the last one, which spares a full scan of the
    // list for every reaction.
    for (; aqueous_indexed < phqcAqueous.size(); ++aqueous_indexed) {
        const QString &name = phqcAqueous.at(aqueous_indexed)->name;
        // The first position of a repeated name must stay. A later one could lie beyond the limit
        // name_dataset_phqc compares with and make a known species look new.
        if (!aqueous_first.contains(name))
            aqueous_first.insert(name, aqueous_indexed);
    }
    return aqueous_first;
}

QString dbPHQC3_read::name_dataset_phqc(QString line, int n)
{
    QList<QString> candidates;
    const qsizetype known = std::min<qsizetype>(n, phqcAqueous.size());
    const QHash<QString, qsizetype> &index = aqueousIndex();
    for (const QString &piece : eq36::split(line)) {
        // Coefficients and free-standing signs are no species; the sign inside "Ca+2" belongs to
        // its piece and stays.
        if (piece.isEmpty() || eq36::isNonzeroNumber(piece) || piece == QLatin1String("=")
            || piece == QLatin1String("+") || piece == QLatin1String("-"))
            continue;
        // The index may cover more species than the caller wants to count as known, so the
        // position is checked against the limit too.
        const auto at = index.constFind(piece);
        const bool seen = at != index.constEnd() && at.value() < known;
        if (!seen)
            candidates.append(piece);
    }
    if (candidates.size() > 1) {
        qDebug() << " ## searching expression for new solute, found multiple items :" << candidates;
        qDebug() << "    in expression " << line;
    }
    // With several candidates the leftmost is taken and the log lists them all; with none the
    // result is empty and the caller keeps its provisional name.
    return candidates.value(0);
}
