// Sorting of the aqueous reactions into standard, redox and organic lists, and the
// active lists a control set asks for.

#include "dbreader.h"
#include "dbreader_private.h"

#include "Eq36RxnParser.h"
#include "work_pool.h"

#include <QDebug>
#include <QHash>

#include <exception>
#include <string>
#include <vector>

bool dbreader::verify_solute_organicCmpd(const QString &name)
{
    const auto result = classifier.classify(name.toUtf8().toStdString());
    // A metal-organic complex is not organic here.
    return QLatin1String(result.category.data(), qsizetype(result.category.size()))
               .compare(QLatin1String("organic"), Qt::CaseInsensitive) == 0;
}

bool dbreader::verify_rxn_organicCmpd(const QList<QString> &names)
{
    for (const QString &name : names)
        if (verify_solute_organicCmpd(name))
            return true;
    return false;
}

int dbreader::db_organize_fmEQ3v1996()
{
    sdata->rxnsOrg.clear();
    sdata->rxnsRedox.clear();
    sdata->rxnsStd.clear();
    sdata->namesOrg.clear();
    sdata->namesRedox.clear();
    sdata->namesStd.clear();
    sdata->solutesRedox.clear();
    sdata->solutesOrg.clear();
    sdata->solutesStd.clear();

    // Outside a load there are no worker threads: one does it all.
    work_pool alone(1);
    work_pool &pool = load ? load->pool : alone;

    // The classification depends on the name alone. Every solute is classified once; the
    // names of the reactions are nearly all solutes, found through the load's index, and
    // each thread keeps the few others it meets.
    const QList<one_solute *> &solutes = sdata->solutesAll;
    std::vector<char> organicSolute(std::size_t(solutes.size()), 0);
    parallel_chunks(pool, solutes.size(), [&](std::ptrdiff_t begin, std::ptrdiff_t end) {
        for (std::ptrdiff_t i = begin; i < end; ++i) {
            one_solute *s = solutes.at(i);
            if (verify_solute_organicCmpd(s->name)) {
                s->type = data_species_type::organic;
                organicSolute[std::size_t(i)] = 1;
            }
        }
    });
    for (qsizetype i = 0; i < solutes.size(); ++i) {
        if (organicSolute[std::size_t(i)]) {
            sdata->solutesOrg.append(solutes.at(i));
        } else {
            sdata->solutesRedox.append(solutes.at(i));
            sdata->solutesStd.append(solutes.at(i));
        }
    }

    using name_cache = QHash<QString, bool>;
    auto organic = [&](name_cache &cache, const QString &name) {
        const int at = load ? first_solute(name) : not_found;
        if (at >= 0 && at < solutes.size() && solutes.at(at)->name == name)
            return organicSolute[std::size_t(at)] != 0;
        auto it = cache.constFind(name);
        if (it == cache.constEnd())
            it = cache.insert(name, verify_solute_organicCmpd(name));
        return it.value();
    };
    // Organic as soon as one name is; the names after it are not looked at.
    auto organicRxn = [&organic](name_cache &cache, const one_rxn *r) {
        if (!r->composition)
            return false;
        for (const QString &name : std::as_const(r->composition->solute))
            if (organic(cache, name))
                return true;
        return false;
    };

    // Each reaction is classified, and each aqueous one analysed, on its own, on several
    // threads; the lists are then filled in the reactions' order. The parser keeps no
    // state between reactions.
    enum sort_class : char { inorganic, organic_rxn, half_reaction };
    const QList<one_rxn *> aqueous = sdata->rxnsAqAll + sdata->rxnsRedoxAll;
    const QList<one_rxn *> &solids = sdata->rxnsSolid;
    const QList<one_rxn *> all = aqueous + solids;
    std::vector<sort_class> classes(std::size_t(aqueous.size()), inorganic);
    parallel_chunks(pool, all.size(), [&](std::ptrdiff_t begin, std::ptrdiff_t end) {
        const Eq36RxnParser parser;
        name_cache cache;
        for (std::ptrdiff_t i = begin; i < end; ++i) {
            one_rxn *r = all.at(i);
            r->orgcmpd = organicRxn(cache, r);
            if (i >= aqueous.size()) {
                if (r->orgcmpd)
                    r->type = data_species_type::organicsolid;
                continue;
            }
            if (r->orgcmpd) {
                r->type = data_species_type::organic;
                classes[std::size_t(i)] = organic_rxn;
                continue;
            }
            try {
                const auto reaction = parser.parseReactionLine(r->expressionFormula.toUtf8().toStdString());
                const auto half = parser.toHalfReaction(reaction);
                if (half.is_redox) {
                    classes[std::size_t(i)] = half_reaction;
                    r->rdxrxn = true;
                    r->ne = half.n;
                    r->rdxdirection = QString::fromLatin1(Eq36RxnParser::directionToString(half.direction));
                    if (half.eh_eligible)
                        r->rdxpair = true;
                }
            } catch (const std::exception &) {
                // A text the parser cannot read is taken as no half reaction.
            }
        }
    });
    for (qsizetype i = 0; i < aqueous.size(); ++i) {
        one_rxn *r = aqueous.at(i);
        switch (classes[std::size_t(i)]) {
        case organic_rxn:
            sdata->rxnsOrg.append(r);
            sdata->namesOrg.append(r->name);
            break;
        case half_reaction:
            sdata->rxnsRedox.append(r);
            sdata->namesRedox.append(r->name);
            break;
        case inorganic:
            sdata->rxnsRedox.append(r);
            sdata->rxnsStd.append(r);
            sdata->namesStd.append(r->name);
            break;
        }
    }

    qDebug() << "DD: rxns count, orgCmpd " << sdata->rxnsOrg.size() << "  redox "
             << sdata->rxnsRedox.size() << "  std " << sdata->rxnsStd.size();
    qDebug() << "DD: rxns count, lists orgCmpd " << sdata->namesOrg.size() << "  redox "
             << sdata->namesRedox.size() << "  std " << sdata->namesStd.size();

    sdata->rxnsOrgSolid.clear();
    sdata->namesOrgSolid.clear();
    for (one_rxn *r : solids) {
        if (r->orgcmpd) {
            sdata->rxnsOrgSolid.append(r);
            sdata->namesOrgSolid.append(r->name);
        }
    }
    return 0;
}

void dbreader::modify_redox_pair_reactions()
{
    sdata->rxnsPair.clear();
}

int dbreader::db_assign_fmEQ3v1996(one_ctrlset *ctrl)
{
    sdata->solutes.clear();
    sdata->rxnsAq.clear();
    sdata->redoxRxnsSel.clear();
    sdata->redoxpairs.clear();
    sdata->redoxgases.clear();

    const bool redox = ctrl && ctrl->redox;
    const bool organic = ctrl && ctrl->orgcmpd;
    if (!redox) {
        sdata->solutes = sdata->solutesStd;
        sdata->rxnsAq = sdata->rxnsStd;
    } else if (!organic) {
        sdata->solutes = sdata->solutesRedox;
        sdata->rxnsAq = sdata->rxnsRedox;
    } else {
        // The organic lists alone lack water, H+ and every basis species; a chemical
        // system needs them, so the organic lists come on top of the redox ones.
        sdata->solutes = sdata->solutesRedox + sdata->solutesOrg;
        sdata->rxnsAq = sdata->rxnsRedox + sdata->rxnsOrg;
    }

    sdata->nelements = int(sdata->elements.size());
    sdata->nsolutes = int(sdata->solutes.size());
    sdata->nsolids = int(sdata->solids.size());
    sdata->nliquids = int(sdata->liquids.size());
    sdata->ngases = int(sdata->gases.size());
    sdata->nrxnsAq = int(sdata->rxnsAq.size());
    sdata->nrxnsSolid = int(sdata->rxnsSolid.size());
    sdata->nrxnsLiquid = int(sdata->rxnsLiquid.size());
    sdata->nrxnsGas = int(sdata->rxnsGas.size());
    return 0;
}
