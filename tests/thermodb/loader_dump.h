/*
 * Walks a loaded data set in a fixed order and appends it to one string, which tests can compare
 * as a whole. dump() makes a writer for a single pass, and run() prints the general values, then
 * the records, then the lists derived from them. Helpers for the nested records share the output
 * stream and a table of labels. Labels are numbered by first encounter, so changing the order of
 * the walk changes the text even for equal data.
 */
#pragma once
// Canonical text of everything a load puts into the loader's data set: every field of
// every record, every list as positions into the lists that hold the records, and which
// records are shared. Two loads that give the same text gave the same data.

#include "foundation/sim_data.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace loader_dump {

// Seventeen significant digits are enough to tell any two different finite doubles apart, so a
// difference in the last bit shows in the text.
inline QString num(double v) { return QString::number(v, 'g', 17); }

// Goes through double so that one function serves integer and floating lists; an int is
// represented exactly. An empty list gives an empty text, so callers put separators between
// neighbouring lists.
template <class T>
QString nums(const QList<T> &list)
{
    QStringList parts;
    for (const T &v : list)
        parts.append(num(double(v)));
    return parts.join(QLatin1Char(','));
}

inline QString texts(const QList<QString> &list) { return list.join(QLatin1Char('|')); }

// Meant for one pass: a second run() would append to the same text and go on with the labels
// already given.
class writer
{
public:
    // The stream is bound to the member text, so text has to be declared, and thus constructed,
    // before out.
    explicit writer(const sim_data &d) : data(d), out(&text) {}

    QString run()
    {
        out << "names " << texts({data.nameH, data.nameO, data.nameC, data.nameHplus,
                                  data.nameOHminus, data.nameH2O, data.nameClminus, data.nameO2aq,
                                  data.nameH2g, data.nameOHrxn})
            << '\n';
        bdot(data.bdot);
        // The list type is spelled out because nums() deduces its element type, which it can't do
        // from bare braces. texts() above takes a fixed type and needs no such help.
        out << "counts " << nums(QList<int>{data.nelements, data.nsolutes, data.nsolids,
                                             data.nliquids, data.ngases, data.nrxnsAq,
                                             data.nrxnsSolid, data.nrxnsLiquid, data.nrxnsGas})
            << '\n';
        // The pointers in the record lists are followed without a check here and in the loops
        // below, so the lists must not hold null.
        for (const one_element *e : data.elements)
            out << "element " << e->iduse << e->redoxuse << ' ' << e->id << ' ' << e->tag << ' '
                << e->symbol << ' ' << e->source << ' ' << num(e->molwt) << ' '
                << num(e->cvtmtoppm) << ' ' << e->basis_id << ' ' << e->basis << ' '
                << e->ox_state << e->fixed << e->comment << '\n';
        for (const one_solute *s : data.solutesAll)
            solute(s);
        for (const one_solid *s : data.solids)
            solid(s);
        for (const one_liquid *l : data.liquids)
            liquid(l);
        for (const one_gas *g : data.gases)
            gas(g);
        // The order of these five lists is part of the output format, as it decides both the lines
        // and the numbering of labels.
        const QList<QList<one_rxn *>> passes = {data.rxnsAqAll, data.rxnsRedoxAll, data.rxnsSolid,
                                                data.rxnsLiquid, data.rxnsGas};
        for (const QList<one_rxn *> &pass : passes) {
            // The size is written even for an empty pass, so a reaction that moves from one pass
            // to the next changes the text.
            out << "pass " << pass.size() << '\n';
            for (const one_rxn *r : pass)
                rxn(r);
        }
        // Sorted and active lists as positions in the lists that were read.
        out << "solutesStd " << positions(data.solutesStd, data.solutesAll) << '\n';
        out << "solutesRedox " << positions(data.solutesRedox, data.solutesAll) << '\n';
        out << "solutesOrg " << positions(data.solutesOrg, data.solutesAll) << '\n';
        out << "solutes " << positions(data.solutes, data.solutesAll) << '\n';
        // The derived reaction lists may draw on both passes, so positions count through the
        // joined list. With 10 reactions in the first, position 10 is the first of the redox pass.
        const QList<one_rxn *> aqueous = data.rxnsAqAll + data.rxnsRedoxAll;
        out << "rxnsOrg " << positions(data.rxnsOrg, aqueous) << '\n';
        out << "rxnsRedox " << positions(data.rxnsRedox, aqueous) << '\n';
        out << "rxnsStd " << positions(data.rxnsStd, aqueous) << '\n';
        out << "rxnsAq " << positions(data.rxnsAq, aqueous) << '\n';
        // Solid reactions are looked up in their own pass, so their positions start at 0 again.
        out << "rxnsOrgSolid " << positions(data.rxnsOrgSolid, data.rxnsSolid) << '\n';
        // Just the number of entries is written for this list.
        out << "rxnsPair " << data.rxnsPair.size() << '\n';
        out << "namesOrg " << texts(data.namesOrg) << '\n';
        out << "namesRedox " << texts(data.namesRedox) << '\n';
        out << "namesStd " << texts(data.namesStd) << '\n';
        out << "namesOrgSolid " << texts(data.namesOrgSolid) << '\n';
        return text;
    }

private:
    template <class T>
    static QString positions(const QList<T *> &sub, const QList<T *> &all)
    {
        // Keeps the order of sub, so a changed sort order shows. A record absent from all appears
        // as -1, and one listed twice in sub appears twice. The search compares addresses, not
        // contents.
        QStringList parts;
        for (const T *r : sub)
            parts.append(QString::number(all.indexOf(const_cast<T *>(r))));
        return parts.join(QLatin1Char(','));
    }

    // Records reached from several places get one label, so sharing shows in the text.
    QString label(const void *p)
    {
        // Null gets a word of its own and takes no number, so missing records don't shift the
        // labels of the others.
        if (!p)
            return QStringLiteral("null");
        auto it = labels.find(p);
        // The size is read before the insertion, so the first record becomes #0 and the next new
        // one #1. Addresses differ between runs, so they serve as keys and are not printed.
        if (it == labels.end())
            it = labels.insert(p, QStringLiteral("#%1").arg(labels.size()));
        return it.value();
    }

    void bdot(const one_bdot_properties *b)
    {
        // A missing record still leaves a line, which sets it apart from one whose lists are all
        // empty.
        if (!b) {
            out << "bdot null\n";
            return;
        }
        out << "bdot " << nums(b->TC) << ';' << nums(b->pressure) << ';' << nums(b->DHa) << ';'
            << nums(b->DHb) << ';' << nums(b->DHbdot) << ';' << nums(b->adh) << ';'
            << nums(b->bdh) << ';' << nums(b->bdot) << ';' << nums(b->hdrlist) << ';'
            << nums(b->ehLogK) << '\n';
    }

    void thermo(const one_thermoData *t)
    {
        // The label comes first and the fields follow each time, even for a record met before.
        // Sharing shows as a repeated label, while two equal copies have the same fields under
        // different labels.
        out << "  thermo " << label(t);
        if (t)
            out << ' ' << t->id << ' ' << t->tag << ' ' << t->name << ' ' << t->type << ' '
                << t->id_species << ' ' << t->date << '|' << t->date_revised << '|' << t->comment
                << ' ' << num(t->gibbsFm) << t->unitGFm << ' ' << num(t->enthalpyFm) << t->unitHFm
                << ' ' << num(t->entropyFm) << t->unitSFm;
        out << '\n';
    }

    void comp(const one_comp_elements *c)
    {
        // Labels come from the same table as for the thermo records, so the numbers run on across
        // the kinds of record.
        out << "  comp " << label(c);
        if (c)
            out << ' ' << c->count << ' ' << nums(c->stoich) << ' ' << texts(c->element) << ' '
                << nums(c->element_id) << ' ' << c->name << c->formula << c->source;
        out << '\n';
    }

    // A template because solutes, solids, liquids and gases have these fields under the same
    // names. Reactions are written by rxn() instead. The nested records are labelled here, before
    // the caller adds the line of fields peculiar to its kind.
    template <class T>
    void common(const char *kind, const T *s)
    {
        out << kind << ' ' << s->inuse << ' ' << s->id << ' ' << s->tag << ' ' << s->name << ' '
            << s->formula << ' ' << s->formulaSTD << ' ' << s->date << '|' << s->date_revised
            << '|' << s->comment << ' ' << s->phqc_name << s->phqc_expression << ' ' << s->type
            << ' ' << num(s->molwt) << '\n';
        thermo(s->thermo);
        comp(s->composition);
    }

    void solute(const one_solute *s)
    {
        // The common part ends with a full line, so the indented line below continues the same
        // record.
        common("solute", s);
        out << "  " << num(s->charge) << ' ' << num(s->DHazero) << ' ' << s->hasthermo << ' '
            << nums(s->gamma) << ';' << nums(s->viscosity) << ';' << nums(s->dw) << ';'
            << nums(s->pmolvolume) << ' ' << s->idx << '\n';
    }

    void solid(const one_solid *s)
    {
        common("solid", s);
        out << "  " << s->usable << s->orgcmpd << s->fixeduse << ' ' << s->nrxns << ' '
            << nums(s->idrxns) << ' ' << num(s->molarvolume) << ' ' << num(s->densitymass) << ' '
            << num(s->densitymolar) << '\n';
    }

    void liquid(const one_liquid *l)
    {
        common("liquid", l);
        out << "  " << num(l->molarvolume) << '\n';
    }

    void gas(const one_gas *g)
    {
        common("gas", g);
        out << "  " << num(g->fcoeff) << ' ' << nums(g->gamma) << ';' << nums(g->viscosity) << ';'
            << nums(g->dw) << ';' << nums(g->pmolvolume) << ' ' << g->fixed << ' '
            << num(g->molarvolume) << ' ' << g->usable << '\n';
    }

    void rxn(const one_rxn *r)
    {
        // Semicolons part the neighbouring lists and the two expressions, so a value that moves
        // from one list to the next is noticed.
        out << "rxn " << r->inuse << ' ' << r->id << ' ' << r->tag << ' ' << r->name << ' '
            << r->formula << ' ' << r->formulaSTD << ' ' << r->name_species << ' ' << r->date
            << '|' << r->date_revised << '|' << r->comment << '\n'
            << "  " << r->expression << " ; " << r->expressionFormula << '\n'
            << "  " << r->type << ' ' << r->listtype << ' ' << r->rdxrxn << r->rdxpair
            << r->orgcmpd << ' ' << num(r->ne) << ' ' << r->rdxdirection << ' '
            << num(r->satfactor) << ' ' << num(r->rdxcratio) << ' ' << texts(r->elements) << ' '
            << num(r->eqk10) << ' ' << num(r->preexp) << ' ' << num(r->ea) << ' '
            << num(r->adjust) << ' ' << r->hasthermo << ' ' << r->phqc_name << r->phqc_expression
            << ' ' << nums(r->analytic) << ';' << nums(r->log_k) << ' ' << num(r->delta_h) << ' '
            << num(r->P_c) << ' ' << num(r->T_c) << ' ' << num(r->Omega) << '\n';
        // Written as a label alone, which shows whether it is null and which reactions share it.
        out << "  elemental " << label(r->elemental) << '\n';
        thermo(r->thermo);
        // Written here and not in a helper, since among the records reactions alone carry this
        // kind of composition. The null check keeps the label line in either case.
        const one_comp_solutes *c = r->composition;
        out << "  stoich " << label(c);
        if (c)
            out << ' ' << c->count << ' ' << nums(c->stoich) << ' ' << texts(c->solute) << ' '
                << texts(c->formulaSTD) << ' ' << nums(c->solute_id) << ' ' << c->name
                << c->formula << c->source;
        out << '\n';
        // As with the other nested records, null leaves the label line without fields.
        const one_rxn_eqk *k = r->eqk;
        out << "  eqk " << label(k);
        if (k)
            out << ' ' << k->id << ' ' << k->tag << ' ' << k->type_eqn << ' ' << k->count << ' '
                << nums(k->order_idx) << ';' << nums(k->coeff) << ';' << nums(k->quotient) << ';'
                << nums(k->eqkLog10) << ';' << nums(k->temperature) << ' ' << num(k->lnK25) << ' '
                << num(k->dH) << ' ' << num(k->factor);
        out << '\n';
    }

    // Held by reference, so the data set must outlive the writer and stay unchanged during the
    // pass.
    const sim_data &data;
    QString text;
    QTextStream out;
    // Keyed by address alone, whatever the type of record. This holds as long as the records stay
    // alive during the pass, so that no address is used again.
    QHash<const void *, QString> labels;
};

// The whole data set as text.
inline QString dump(const sim_data &d) { return writer(d).run(); }

} // namespace loader_dump
