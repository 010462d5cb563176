// Transfer of the batch and the water into the solver records. Its order fixes the
// numbering of the unknowns (solutes in use, then gases in use) and of the reactions.

#include "sim0D.h"
#include "sim0D_internal.h"

#include "foundation/data_struct.h"
#include "foundation/sim_data.h"
#include "foundation/water_struct.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace {

using namespace sim0D_internal;

// The species' own entries: one per element it names, the later coefficient kept when
// an element is named twice.
void buildComposition(const name_index &elementPos, const std::vector<pt0D_chem> &elements,
                      const one_comp_elements *comp, decltype(pt0D_solute::composition) &out, QList<QString> &errors,
                      const char *prefix)
{
    // Without a composition the species ends with no entries, so it adds to no element total.
    out.clear();
    if (!comp)
        return;
    out.reserve(std::size_t(comp->element.size()));
    for (int k = 0; k < comp->element.size(); ++k) {
        const QString &name = comp->element[k];
        const int found = elementPos.value(name, -1);
        if (found < 0) {
            // An unknown element is reported and left out; the remaining elements of the species
            // are still entered.
            errors.append(QString::fromUtf8(prefix) + "idx of element [ " + name + " ] not found");
            continue;
        }
        // A coefficient list shorter than the element list reads as 0 here.
        const double stoich = comp->stoich.value(k);
        auto it = std::find_if(out.begin(), out.end(), [found](const pt0D_chem_comp &c) { return c.index == found; });
        if (it != out.end())
            it->stoich = stoich;
        else
            out.push_back({found, elements[std::size_t(found)].element, stoich});
    }
}

} // namespace

void sim0D::setup_mat_solver()
{
    // Sized to the basis once the constant rows are factorised.
    nmat = std::make_unique<pt0D_numeric_mat>(0);
}

// Gives every species the same starting molality, so the species must already be counted in the
// model. The molality and its logarithm are stored side by side and have to describe the same
// value; c0 must be positive for the logarithm to be finite.
void sim0D::setup_pt_rxn_C()
{
    const std::size_t n = std::size_t(mdl->nspecies);
    conc = std::make_unique<pt0D_rxn_C>();
    const double c0 = gl.default_cmolal();
    conc->molality.assign(n, c0);
    conc->molality_prev.assign(n, c0);
    conc->lnmolality.assign(n, std::log(c0));
}

// Tests the O2 gas names first, so a name that is also the O2(aq) name counts as the gas. It reads
// o2Gases, which transfer_data_species fills before it asks for a role; with that list still empty
// an O2 gas would come out as other.
sim0D::species_role sim0D::role_of(const QString &name) const
{
    if (!o2Gases.isEmpty() && o2Gases.contains(name))
        return species_role::o2_gas;
    if (name == sdata->nameO2aq)
        return species_role::o2_aq;
    if (name == sdata->nameH2O || name == sdata->nameHplus)
        return species_role::water_or_proton;
    return species_role::other;
}

// The caller owns the returned record; the position of the formed species is dropped here.
pt0D_rxn *sim0D::transfer_data_one_rxn(one_rxn *rxn)
{
    auto *r = new pt0D_rxn();
    fill_one_rxn(rxn, *r);
    return r;
}

// Fills rec from a batch reaction and returns the solver position of its first listed species, or
// -1 when that species is not in use. It expects a newly made record: stoich is appended to, and
// several fields are written only under a condition and otherwise keep their initial value. The
// species tables must be complete before the call.
int sim0D::fill_one_rxn(one_rxn *rxn, pt0D_rxn &rec)
{
    int formedSpecies = -1;
    pt0D_rxn *r = &rec;
    r->name = u8(rxn->name);

    const one_comp_solutes *st = rxn->composition;
    const int entries = st ? int(st->solute.size()) : 0;
    r->species.assign(std::size_t(entries), std::string_view());
    r->speciesstoich.assign(std::size_t(entries), 0.0);
    r->stoich.reserve(std::size_t(entries));
    if (st && st->stoich.size() < st->solute.size())
        errors.append("#### error : reaction " + rxn->name + ", stoichiometry shorter than its species list");
    // O2(aq) stands for electrons only in a couple of some other species; the water
    // half reaction (H2O, O2(aq), H+ alone) is the carrier itself.
    double o2aq = 0.0;
    bool couple = false;
    for (int j = 0; j < entries; ++j) {
        // A missing coefficient reads as 0, so its species drops out of stoich below while the
        // reaction is still built.
        const double nu = st->stoich.value(j);
        const QString &name = st->solute[j];
        const int e = speciesByName.value(name, tovu_not_found);
        // A species' role was found from its name once; other names are looked at here.
        const species_role role = e >= 0 ? speciesRole[std::size_t(e)] : role_of(name);
        // Roles are weighed before unknown species are skipped. An O2 gas that is not in use
        // therefore still sets o2gShift, and a species that is not in use still makes the reaction
        // a couple.
        if (role == species_role::o2_gas)
            r->o2gShift = nu;
        else if (role == species_role::o2_aq)
            o2aq = nu;
        else if (role == species_role::other)
            couple = true;
        if (e < 0)
            continue;
        if (j == 0)
            formedSpecies = e;
        // A species named twice keeps its later coefficient.
        auto it = std::find_if(r->stoich.begin(), r->stoich.end(), [e](const auto &t) { return t.first == e; });
        if (it != r->stoich.end())
            it->second = nu;
        else
            r->stoich.push_back({e, nu});
        // These entries are string views, so the characters behind the solute's name have to
        // outlive the reaction record. Skipped species leave an empty view and a 0 in their place.
        r->species[std::size_t(j)] = mdl->solutes[std::size_t(e)].name;
        r->speciesstoich[std::size_t(j)] = nu;
    }
    // With H2O, H+ and O2(aq) at 0.5 alone, o2aqShift keeps its initial value; with Fe++ in the
    // list as well it becomes 0.5.
    if (couple)
        r->o2aqShift = o2aq;
    // Ordered by species position, then freed of zeros: (7, 1), (2, -1), (4, 0) becomes (2, -1),
    // (7, 1). The species and speciesstoich lists keep the batch's order and their zeros.
    std::sort(r->stoich.begin(), r->stoich.end());
    r->stoich.erase(std::remove_if(r->stoich.begin(), r->stoich.end(), [](const auto &t) { return t.second == 0.0; }),
                    r->stoich.end());

    if (const one_rxn_eqk *k = rxn->eqk) {
        // Any other equation type leaves the record's initial eqntype in place.
        if (k->type_eqn == eqkLog10_polynom || k->type_eqn == eqkLog10_vantHoff)
            r->eqntype = k->type_eqn;
        r->order = int(k->coeff.size());
        r->coeff.assign(k->coeff.begin(), k->coeff.end());
        if (k->quotient.size() < k->coeff.size())
            errors.append("#### error : reaction " + rxn->name + ", fewer powers than log K coefficients");
        // Powers beyond the number of coefficients are cut: 5 coefficients with 8 powers keep 5,
        // while 5 with 3 keep 3 and have been reported above.
        r->quotient.assign(k->quotient.begin(), k->quotient.begin() + std::min(k->quotient.size(), k->coeff.size()));
        r->lnK25 = k->lnK25;
        r->dH = k->dH;
    }
    // Zero, negative and NaN factors all fail the test and become 1. A solid or gas swap replaces
    // this value afterwards.
    r->satfactor = rxn->satfactor > 0.0 ? rxn->satfactor : 1.0;
    r->ne = rxn->ne;
    r->rdxcratio = rxn->rdxcratio;
    return formedSpecies;
}

namespace {

// The control values a run takes from the batch's control set: one pair a field.
constexpr auto ctrl_fields = std::make_tuple(
    std::pair{&one_ctrlset::matsolver, &sim_ctrl::matsolver}, std::pair{&one_ctrlset::pivottol, &sim_ctrl::pivottol},
    std::pair{&one_ctrlset::csolvitmax, &sim_ctrl::csolvitmax}, std::pair{&one_ctrlset::csolvcvg, &sim_ctrl::csolvcvg},
    std::pair{&one_ctrlset::csolvcmin, &sim_ctrl::csolvcmin}, std::pair{&one_ctrlset::csolvcmax, &sim_ctrl::csolvcmax},
    std::pair{&one_ctrlset::csdxbound, &sim_ctrl::csdxbound}, std::pair{&one_ctrlset::csdxreset, &sim_ctrl::csdxreset},
    std::pair{&one_ctrlset::csolvclip, &sim_ctrl::csolvclip},
    std::pair{&one_ctrlset::csjtrimflag, &sim_ctrl::csjtrimflag}, std::pair{&one_ctrlset::csjtrim, &sim_ctrl::csjtrim},
    std::pair{&one_ctrlset::cscbtrimflag, &sim_ctrl::cscbtrimflag},
    std::pair{&one_ctrlset::cscbtrim, &sim_ctrl::cscbtrim},
    std::pair{&one_ctrlset::csalktrimflag, &sim_ctrl::csalktrimflag},
    std::pair{&one_ctrlset::csalktrim, &sim_ctrl::csalktrim});

// Returns the first reaction of that name, or null. It does not look at inuse, so a condition can
// swap in a reaction that the ordinary lists leave out.
one_rxn *find_rxn(const QList<one_rxn *> &list, const QString &name)
{
    for (one_rxn *r : list) {
        if (r->name == name)
            return r;
    }
    return nullptr;
}

} // namespace

// Rebuilds the control, model and Debye-Hueckel records from the batch and the water. Problems in
// the batch are appended to errors and the transfer goes on, so a caller has to look there before
// relying on the records.
void sim0D::transfer_data()
{
    const one_ctrlset *cs = sdata->ctrlset;
    speciesByName.clear();

    // Control record.
    ctrl = std::make_unique<sim_ctrl>();
    // The fold makes one assignment for each pair of ctrl_fields. Without a control set the values
    // keep what sim_ctrl starts with.
    if (cs)
        std::apply([&](auto... f) { ((ctrl.get()->*f.second = cs->*f.first), ...); }, ctrl_fields);
    else
        errors.append("#### error : the batch has no control set");
    // The activity settings belong to the water, so they are taken even when the batch has no
    // control set.
    ctrl->activitymethod = water->activitymethod;
    ctrl->activitywater = water->activitywater;

    // Model and results records.
    mdl = std::make_unique<sim_model>();
    mdl->results = std::make_unique<pt0D_results>();

    // Debye-Hueckel reference lists.
    dhref = std::make_unique<pt0D_rxn_DHref>();
    if (const one_bdot_properties *t = sdata->bdot) {
        // The length of DHbdot sets the number of rows; a shorter column is filled up with 0.
        for (int i = 0; i < t->DHbdot.size(); ++i) {
            dhref->adh.push_back(t->adh.value(i));
            dhref->bdh.push_back(t->bdh.value(i));
            dhref->bdot.push_back(t->bdot.value(i));
        }
    }

    // The order is needed: reactions look up their species by position, swaps append to the formed
    // list that the reactions begin, and the redox step reads the water sets and changes both
    // reaction lists.
    transfer_data_species();
    transfer_data_reactions();
    transfer_data_swaps();
    transfer_data_water();
    if (cs && cs->redox)
        transfer_data_redox();
    fold_o2_couples();
}

// Elements, then the solutes, gases and solids in use, each with its composition over the
// elements.
void sim0D::transfer_data_species()
{
    pt0D_results &res = *mdl->results;
    // Elements.
    mdl->nelements = int(sdata->elements.size());
    name_index elementPos;
    mdl->elements.reserve(std::size_t(sdata->elements.size()));
    for (int e = 0; e < sdata->elements.size(); ++e) {
        const one_element *x = sdata->elements[e];
        mdl->elements.push_back({u8(x->symbol), x->molwt});
        // Every element is entered, so e is also its position in mdl->elements. Compositions store
        // this number.
        elementPos.insert_first(x->symbol, e);
    }
    // The gases that are O2, which reactions may be written with.
    o2Gases = eqn_functions::O2_gas_names(sdata);

    // Solutes in use.
    const std::size_t most = std::size_t(sdata->solutes.size() + sdata->gases.size());
    // The bound counts species out of use as well. The solutes, their properties, texts and roles
    // are then pushed together, so one position means the same species in all four lists.
    speciesByName.reserve(qsizetype(most));
    mdl->solutes.reserve(most);
    res.solutes_property.reserve(most);
    speciesText.clear();
    speciesText.reserve(most);
    speciesRole.clear();
    speciesRole.reserve(most);
    for (int i = 0; i < sdata->solutes.size(); ++i) {
        const one_solute *s = sdata->solutes[i];
        if (!s->inuse) {
            qDebug() << "SD: solute " << s->name << "not in use";
            continue;
        }
        // Positions close up over skipped solutes while sp.index keeps the batch's numbering: if
        // the second of three is not in use, the third gets position 1 and index 2.
        const int pos = mdl->nspecies++;
        // Reactions map their species by name onto the first species of that name.
        speciesByName.insert_first(s->name, pos);
        pt0D_solute sp;
        sp.index = i;
        sp.name = u8(s->name);
        sp.formula = u8(s->formula);
        sp.type = "aqueous";
        sp.charge = s->charge;
        sp.DHazero = s->DHazero;
        sp.molwt = s->molwt;
        // The index of a special species keeps its initial value when that solute is not in use.
        if (s->name == sdata->nameHplus)
            ctrl->idxH = pos;
        else if (s->name == sdata->nameH2O)
            ctrl->idxH2O = pos;
        else if (s->name == sdata->nameO2aq)
            ctrl->idxO2 = pos;
        buildComposition(elementPos, mdl->elements, s->composition, sp.composition, errors, "#### ");
        mdl->solutes.push_back(std::move(sp));
        speciesRole.push_back(role_of(s->name));
        speciesText.push_back({s->name, s->formula});
        res.solutes_property.push_back({});
    }

    // Gases in use: the last ngases species.
    for (int i = 0; i < sdata->gases.size(); ++i) {
        const one_gas *g = sdata->gases[i];
        if (!g->inuse) {
            qDebug() << "SD: gas rxn " << g->name << "not in use";
            continue;
        }
        // A gas that shares its name with a solute in use does not replace it: reactions naming it
        // reach the solute.
        speciesByName.insert_first(g->name, mdl->nspecies);
        pt0D_solute sp;
        // This number runs on from the whole solute list, used or not: with 40 solutes in the
        // batch the first gas in use gets 40, even if only 25 solutes are unknowns.
        sp.index = int(sdata->solutes.size()) + mdl->ngases;
        sp.name = u8(g->name);
        sp.formula = u8(g->formula);
        sp.type = "gas";
        sp.molwt = g->molwt;
        buildComposition(elementPos, mdl->elements, g->composition, sp.composition, errors, "");
        mdl->solutes.push_back(std::move(sp));
        speciesRole.push_back(role_of(g->name));
        speciesText.push_back({g->name, g->formula});
        res.solutes_property.push_back({});
        ++mdl->nspecies;
        ++mdl->ngases;
    }

    // Solids in use (carried only); a page-built batch holds every solid its elements allow.
    mdl->solids.reserve(std::size_t(sdata->solids.size()));
    res.solids_property.reserve(std::size_t(sdata->solids.size()));
    // Solids get no position among the unknowns and no entry in speciesByName. A reaction that
    // lists a solid first therefore returns -1 as its formed species, unless a solute or gas has
    // the same name.
    for (int i = 0; i < sdata->solids.size(); ++i) {
        const one_solid *s = sdata->solids[i];
        if (!s->inuse) {
            qDebug() << "SD: solid " << s->name << "not in use";
            continue;
        }
        pt0D_solid so;
        so.index = i;
        so.name = u8(s->name);
        so.formula = u8(s->formula);
        so.densitymolar = s->densitymolar;
        so.densitymass = s->densitymass;
        mdl->solids.push_back(std::move(so));
        res.solids_property.push_back({});
        ++mdl->nsolids;
    }
}

// The aqueous and gas reactions in use.
void sim0D::transfer_data_reactions()
{
    pt0D_results &res = *mdl->results;
    auto takeReactions = [&](const QList<one_rxn *> &list, std::vector<pt0D_rxn> &out, int &count,
                             std::vector<pt0D_rxn_property> &props, std::vector<QString> &names, const char *tag) {
        out.clear();
        out.reserve(std::size_t(list.size()));
        names.clear();
        count = 0;
        for (int i = 0; i < list.size(); ++i) {
            one_rxn *r = list[i];
            if (!r->inuse) {
                qDebug() << tag << r->name << "not in use";
                continue;
            }
            // The record is filled in place and its formed species stored at the same moment,
            // which keeps formed in step with the reactions taken.
            formed.push_back(fill_one_rxn(r, out.emplace_back()));
            out.back().index = i;
            // results() labels its entries from this list by position, so a name is added only for
            // a reaction that is taken.
            names.push_back(r->name);
            ++count;
        }
        props.assign(out.size(), pt0D_rxn_property());
    };
    // One list serves all reactions in turn: with 30 aqueous and 4 gas reactions, the gas ones
    // start at formed[30] and the first swap is at formed[34].
    formed.clear();
    takeReactions(sdata->rxnsAq, mdl->rxnsfast, mdl->nrxnfast, res.rxnsfast_property, fastNames, "SD: aqueous rxn ");
    takeReactions(sdata->rxnsGas, mdl->rxnsgas, mdl->nrxngas, res.rxnsgas_property, gasNames, "SD: gas rxn ");
}

// The swap reactions of the water's conditions, then of its O2(aq) condition.
void sim0D::transfer_data_swaps()
{
    pt0D_results &res = *mdl->results;
    mdl->rxnsslow.clear();
    mdl->nrxnslow = 0;
    auto addSwap = [&](one_rxn *r, double satfactor, bool setSat) {
        pt0D_rxn &built = mdl->rxnsslow.emplace_back();
        formed.push_back(fill_one_rxn(r, built));
        // Without setSat the factor that fill_one_rxn took from the reaction stays.
        if (setSat)
            built.satfactor = satfactor;
        ++mdl->nrxnslow;
        // The pointer holds only until the next swap is added, since the vector may then move its
        // records. Callers finish with it at once.
        return &mdl->rxnsslow.back();
    };
    auto swapFor = [&](const one_elementComp *c, bool gasAllowed) {
        switch (c->compoption) {
        case comp_solid:
        case comp_gas: {
            if (c->compoption == comp_gas && !gasAllowed)
                break;
            const QString &name = c->compoption == comp_solid ? c->solidname : c->gasname;
            one_rxn *r = find_rxn(c->compoption == comp_solid ? sdata->rxnsSolid : sdata->rxnsGas, name);
            if (!r) {
                // No record is added here, so the swaps that follow move up one place.
                qDebug() << "SD: ## swap reaction " << name << " not in this set";
                break;
            }
            // The condition's factor counts only with statsat set; otherwise the swap stands at
            // exact saturation, a factor of 1.
            addSwap(r, c->statsat ? c->satfactor : 1.0, true);
            break;
        }
        case comp_redox:
            if (c->typeeqn == eqn_nernst_h2o) {
                if (!sdata->rxnH2ORedox) {
                    errors.append("#### error : redox pair with the water half reaction, but the batch has none");
                    break;
                }
                pt0D_rxn *s = addSwap(sdata->rxnH2ORedox, 1.0, false);
                s->ne = sdata->rxnH2ORedox->ne;
                s->rdxcratio = sdata->rxnH2ORedox->rdxcratio;
            } else {
                for (const one_rxnRedox *p : sdata->redoxpairs) {
                    if (p->redoxpair && p->redoxpair->name == c->redoxname) {
                        pt0D_rxn *s = addSwap(p->redoxpair, 1.0, false);
                        // The pair's own electron count and ratio replace those copied from its
                        // reaction. In redox mode transfer_data_redox may replace them once more.
                        s->ne = p->ne;
                        s->rdxcratio = p->concnratio;
                        break;
                    }
                }
            }
            break;
        default:
            break;
        }
    };
    for (const one_elementComp *c : water->composition)
        swapFor(c, true);
    if (water->redoxO2g && (water->redoxO2g->compoption == comp_solid || water->redoxO2g->compoption == comp_redox))
        swapFor(water->redoxO2g, false);
    // Sized only now, when the number of swaps is final.
    res.rxnsslow_property.assign(mdl->rxnsslow.size(), pt0D_rxn_property());
}

// Redox mode: the water half reaction, and the aqueous reaction each redox pair condition
// uses in place of its own.
void sim0D::transfer_data_redox()
{
    if (sdata->rxnH2ORedox) {
        mdl->rxnH2O.reset(transfer_data_one_rxn(sdata->rxnH2ORedox));
    } else {
        errors.append("#### error : redox mode, but the batch has no water half reaction");
    }
    for (pt0D_water_set &set : wset->sets) {
        // Conditions without a redox swap, or whose index points outside the swap list, are passed
        // over.
        if (set.swapkind != comp_redox || set.swapidx < 0 || set.swapidx >= int(mdl->rxnsslow.size()))
            continue;
        pt0D_rxn &s = mdl->rxnsslow[std::size_t(set.swapidx)];
        if (set.typeeqn == eqn_nernst_h2o) {
            // The water half reaction stands in for no aqueous reaction, so none is searched for
            // or marked.
            set.found = false;
            if (mdl->rxnH2O) {
                s.ne = mdl->rxnH2O->ne;
                s.rdxcratio = mdl->rxnH2O->rdxcratio;
            }
            continue;
        }
        pt0D_rxn *hit = nullptr;
        // The search runs to the end, so the last reaction of that name is the one marked.
        for (pt0D_rxn &f : mdl->rxnsfast) {
            if (f.name == set.swapname)
                hit = &f;
        }
        if (!hit) {
            qDebug() << "S0: #### swap redox reaction not found";
            continue;
        }
        set.found = true;
        // The mark makes results() report this reaction's saturation as 1.
        hit->rdxused = true;
        s.ne = hit->ne;
        s.rdxcratio = hit->rdxcratio;
    }
}
