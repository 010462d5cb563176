// Sorting of the aqueous reactions into standard, redox and organic lists, and the
// active lists a control set asks for.

#include "dbreader.h"
#include "dbreader_private.h"

#include "Eq36RxnParser.h"

#include <QDebug>
#include <QHash>

#include <exception>
#include <string>

bool dbreader::verify_solute_organicCmpd(const QString &name)
{
    const auto result = classifier.classify(name.toUtf8().toStdString());
    // A metal-organic complex is not organic here.
    return QString::fromStdString(result.category).toLower() == QLatin1String("organic");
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

    // The classification depends on the name alone, and the same few names (water, H+)
    // stand in thousands of reactions: classify each name once.
    QHash<QString, bool> organicNames;
    auto organic = [&](const QString &name) {
        auto it = organicNames.constFind(name);
        if (it == organicNames.constEnd())
            it = organicNames.insert(name, verify_solute_organicCmpd(name));
        return it.value();
    };
    // Organic as soon as one name is; the names after it are not looked at.
    auto organicRxn = [&](const one_rxn *r) {
        if (!r->composition)
            return false;
        for (const QString &name : std::as_const(r->composition->solute))
            if (organic(name))
                return true;
        return false;
    };

    // The parser keeps no state between reactions, so one serves them all.
    const Eq36RxnParser parser;
    const QList<one_rxn *> aqueous = sdata->rxnsAqAll + sdata->rxnsRedoxAll;
    for (one_rxn *r : aqueous) {
        if (organicRxn(r)) {
            r->orgcmpd = true;
            r->type = data_species_type::organic;
            sdata->rxnsOrg.append(r);
            sdata->namesOrg.append(r->name);
            continue;
        }
        r->orgcmpd = false;

        bool halfReaction = false;
        try {
            const auto reaction = parser.parseReactionLine(r->expressionFormula.toUtf8().toStdString());
            const auto half = parser.toHalfReaction(reaction);
            if (half.is_redox) {
                halfReaction = true;
                r->rdxrxn = true;
                r->ne = half.n;
                r->rdxdirection = QString::fromLatin1(Eq36RxnParser::directionToString(half.direction));
                if (half.eh_eligible)
                    r->rdxpair = true;
            }
        } catch (const std::exception &) {
            // A text the parser cannot read is taken as no half reaction.
            halfReaction = false;
        }

        sdata->rxnsRedox.append(r);
        if (halfReaction) {
            sdata->namesRedox.append(r->name);
        } else {
            sdata->rxnsStd.append(r);
            sdata->namesStd.append(r->name);
        }
    }

    for (one_solute *s : std::as_const(sdata->solutesAll)) {
        if (organic(s->name)) {
            s->type = data_species_type::organic;
            sdata->solutesOrg.append(s);
        } else {
            sdata->solutesRedox.append(s);
            sdata->solutesStd.append(s);
        }
    }

    qDebug() << "DD: rxns count, orgCmpd " << sdata->rxnsOrg.size() << "  redox "
             << sdata->rxnsRedox.size() << "  std " << sdata->rxnsStd.size();
    qDebug() << "DD: rxns count, lists orgCmpd " << sdata->namesOrg.size() << "  redox "
             << sdata->namesRedox.size() << "  std " << sdata->namesStd.size();

    sdata->rxnsOrgSolid.clear();
    sdata->namesOrgSolid.clear();
    for (one_rxn *r : std::as_const(sdata->rxnsSolid)) {
        r->orgcmpd = false;
        if (organicRxn(r)) {
            r->orgcmpd = true;
            r->type = data_species_type::organicsolid;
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
