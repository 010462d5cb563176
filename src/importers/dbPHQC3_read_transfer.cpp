// PHREEQC reader, last steps: the gases and their markers, the split of half
// reactions, and the transfer into the shared species and reaction records.
#include "dbPHQC3_read.h"


#include <QDebug>
#include <QHash>

#include <algorithm>

namespace {

// The redox-uncoupled gases of phreeqc.dat, spelled by marker names; the first row
// whose marker a name holds decides.
struct gas_marker
{
    // Looked for anywhere in the name, with case respected. If one marker ever contains another,
    // the longer one must stand first in the table.
    const char *marker;
    const char *name_std;
    // Runs in step with stoich; a null pointer ends a list shorter than two.
    const char *elements[2];
    double stoich[2];
    const char *formula; // replaces the marker in a gas reaction's line
};

const gas_marker gasMarkers[] = {
    {"Hdg", "H2(g)", {"H", nullptr}, {2, 0}, "H2"},
    {"Oxg", "O2(g)", {"O", nullptr}, {2, 0}, "O2"},
    {"Mtg", "CH4(g)", {"C", "H"}, {1, 4}, "CH4"},
    {"Ntg", "N2(g)", {"N", nullptr}, {2, 0}, "N2"},
    {"H2Sg", "H2S(g)", {"H", "S"}, {2, 1}, "H2S"},
};

// Returns a row of the static table, or null for an ordinary gas, which callers use to choose
// between the table and parsing.
const gas_marker *markerOf(const QString &name)
{
    for (const gas_marker &m : gasMarkers)
        if (name.contains(QLatin1String(m.marker)))
            return &m;
    return nullptr;
}

// Moves the half reactions of from into to, last first; from keeps its order.
template <class T>
void splitHalfReactions(QList<T *> &from, QList<T *> &to)
{
    // Collected from the end and turned round afterwards: from {a, h1, b, h2}, with h1 and h2 half
    // reactions, to gains h2, h1 and from becomes {a, b}. Pointers move, not records, and to is
    // not emptied here.
    QList<T *> kept;
    kept.reserve(from.size());
    for (qsizetype i = from.size() - 1; i >= 0; --i) {
        if (dbPHQC3_read::is_half_reaction(from.at(i)->expression))
            to.append(from.at(i));
        else
            kept.append(from.at(i));
    }
    std::reverse(kept.begin(), kept.end());
    from = kept;
}

} // namespace

// Completes the gas species and then the gas reactions. The elements must already be listed, since
// elementId and set_solute_MolWt are used here. The marker comes from the name in both loops, so a
// species and its reaction get the same standard name when their names hold the same marker.
void dbPHQC3_read::prep_gases_phqc()
{
    for (phqc_species *g : phqcGases) {
        if (const gas_marker *m = markerOf(g->name)) {
            g->name_std = QLatin1String(m->name_std);
            g->comp = newComposition();
            // Appends to the three lists together, so position k means the same element in each.
            // "Mtg" gives C 1 and H 4.
            for (int k = 0; k < 2 && m->elements[k]; ++k) {
                const QString symbol = QLatin1String(m->elements[k]);
                g->comp->element.append(symbol);
                g->comp->element_id.append(elementId(symbol));
                g->comp->stoich.append(m->stoich[k]);
            }
            g->comp->count = int(g->comp->element.size());
            g->formula = QLatin1String(m->formula);
        } else {
            g->name_std = g->name;
            // Without a marker the composition is read from the name itself, so the name has to
            // spell the formula, as "CO2(g)" does.
            g->comp = parse_compElements(g->name);
            // The formula of a phase is the first item of its reaction line.
            g->formula = g->name_expr.isEmpty() ? tokenizeLine(g->expression).value(1) : g->name_expr;
        }
        g->mol_wt = set_solute_MolWt(g->comp);
        qDebug() << "PHQ: prep gases, name :" << g->name << "," << g->name_std << "n" << g->comp->count << "mol.wt"
                 << g->mol_wt;
    }

    for (phqc_reactions *x : phqcRxnsGases) {
        // Each gas reaction gets a stoichiometry record, but it stays without entries unless a
        // marker is found.
        x->stoich = owner.make<one_comp_solutes>();
        if (const gas_marker *m = markerOf(x->name)) {
            x->name_std = QLatin1String(m->name_std);
            // Replaces the marker wherever it occurs in the line, so "Mtg = Mtg" becomes "CH4 =
            // CH4".
            x->expression.replace(QLatin1String(m->marker), QLatin1String(m->formula));
            // One entry for the gas itself with coefficient 1. All the lists must grow together,
            // because the writer reads them by a common index.
            x->stoich->solute.append(x->name_std);
            x->stoich->formulaSTD.append(QString());
            x->stoich->stoich.append(1.0);
            x->stoich->solute_id.append(tovu_not_found);
            x->stoich->count = 1;
        } else {
            x->name_std = x->name;
        }
        qDebug() << "PHQ: prep gas rxns, name : " << x->name << ", " << x->name_std << " expr" << x->expression;
    }
}

// Run this once for each set of parsed reactions. A second call would empty the redox lists, and
// the half reactions are no longer in the main lists to be found again.
void dbPHQC3_read::separate_redox_data()
{
    phqcRxnsAqueousRedox.clear();
    phqcRxnsGasesRedox.clear();
    phqcRxnsSolidsRedox.clear();
    splitHalfReactions(phqcRxnsAqueous, phqcRxnsAqueousRedox);
    splitHalfReactions(phqcRxnsGases, phqcRxnsGasesRedox);
    splitHalfReactions(phqcRxnsSolids, phqcRxnsSolidsRedox);
}

// Turns the parsed species and reactions into the shared records that the writer reads. It needs
// the names set by fmPHQC3_postProcess and appends to lists emptied there, so calling it twice in
// a row would double the records. The returned list is empty.
QList<QString> dbPHQC3_read::fmPHQC3_transfer_data()
{
    // Where several reference solutes share a spelling, the first one is used.
    QHash<QString, one_solute_crossRef *> refByName;
    for (one_solute_crossRef *r : refSolutes)
        if (!refByName.contains(r->name_alt))
            refByName.insert(r->name_alt, r);

    QHash<int, const phqc_species *> speciesById;
    for (phqc_species *a : phqcAqueous) {
        // Indexed before the reference look-up, so a species that is skipped below can still be
        // found by its reaction. That reaction then falls back on its PHREEQC name if no standard
        // name was set.
        if (!speciesById.contains(a->id))
            speciesById.insert(a->id, a);
        one_solute_crossRef *r = refByName.value(a->name);
        if (!r) {
            qDebug() << "PHQ: transfering solute data, cannot find [" << a->name << "]";
            continue;
        }
        a->name_std = r->name_std;
        one_solute *s = owner.make<one_solute>();
        s->name = r->name_std;
        s->phqc_name = r->name_alt;
        s->formula = r->formula;
        s->charge = r->charge;
        s->molwt = r->mol_wt;
        s->phqc_expression = a->expression;
        s->type = a->type;
        // The composition is shared with the reference solute, not copied; a change through one
        // shows in the other.
        s->composition = r->composition ? r->composition : newComposition();
        s->gamma = a->gamma;
        s->viscosity = a->viscosity;
        s->dw = a->dw;
        s->pmolvolume = a->Vm;
        solutes.append(s);
    }

    for (phqc_species *g : phqcGases) {
        one_gas *s = owner.make<one_gas>();
        s->usable = 1;
        s->name = g->name_std;
        s->phqc_name = g->name;
        s->formula = g->formula;
        s->molwt = g->mol_wt;
        s->phqc_expression = g->expression;
        s->type = gas;
        s->composition = g->comp ? g->comp : newComposition();
        s->gamma = g->gamma;
        s->viscosity = g->viscosity;
        s->dw = g->dw;
        s->pmolvolume = g->Vm;
        gases.append(s);
    }

    // Must run after the solute loop, which sets the standard names read here through speciesById.
    // The index holds aqueous species alone, so isAqueous keeps the ids of other reactions from
    // being looked up in it.
    auto transfer = [&](const QList<phqc_reactions *> &from, QList<one_rxn *> &to, bool isGas, bool isAqueous) {
        for (const phqc_reactions *x : from) {
            one_rxn *r = owner.make<one_rxn>();
            // The standard name where there is one: the gas's, or that of the species an
            // aqueous reaction forms; else the PHREEQC name.
            QString name = x->name_std;
            if (name.isEmpty() && isAqueous)
                if (const phqc_species *a = speciesById.value(x->id_species))
                    name = a->name_std;
            r->name = name.isEmpty() ? x->name : name;
            r->phqc_name = x->name;
            r->phqc_expression = x->expression;
            r->type = x->type;
            // An empty record stands in for a missing stoichiometry, so the reaction has a
            // composition to read.
            r->composition = x->stoich ? x->stoich : owner.make<one_comp_solutes>();
            r->analytic = x->analytic;
            r->log_k = x->log_k;
            r->delta_h = x->delta_h;
            if (isGas) {
                r->P_c = x->P_c;
                r->T_c = x->T_c;
                r->Omega = x->Omega;
            }
            to.append(r);
        }
    };
    transfer(phqcRxnsAqueous, rxns_aqueous, false, true);
    transfer(phqcRxnsGases, rxns_gases, true, false);
    transfer(phqcRxnsSolids, rxns_solids, false, false);
    return {};
}
