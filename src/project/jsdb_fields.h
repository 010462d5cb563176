#pragma once
// The stored fields of each record, as ".jsdb" keys: the one list the writers and readers walk.
// Every other field of a record is a nested record (record_nested.h) or is kept beside the
// table, stored by hand or not at all; each table says which, and its *_beside count how many,
// so that the field test finds a field that was added to a record and placed nowhere.

#include "foundation/data_struct.h"
#include "jsdb_values.h"
#include "foundation/sim_data.h"
#include "foundation/water_struct.h"

// One entry a line, so that a field is one line to add or find.
// clang-format off
namespace jsdb {

// Section "control parameters". Not stored: the default halves (pivottolDef ... csalktrimDef)
// and the two redox defaults.
inline constexpr field<one_ctrlset> ctrlset_fields[] = {
    entry<&one_ctrlset::dbaccess>(u"dbaccess"),
    entry<&one_ctrlset::redox>(u"redox"),
    entry<&one_ctrlset::orgcmpd>(u"orgcmpd"),
    entry<&one_ctrlset::cbext>(u"cbext"),
    entry<&one_ctrlset::matsolver>(u"matsolver"),
    entry<&one_ctrlset::pivottol>(u"pivottol"),
    entry<&one_ctrlset::pivottolchkb>(u"pivottolchkb"),
    entry<&one_ctrlset::csolvitmax>(u"csolvitmax"),
    entry<&one_ctrlset::csolvcvg>(u"csolvcvg"),
    entry<&one_ctrlset::csolvcvgchkb>(u"csolvcvgchkb"),
    entry<&one_ctrlset::csolvcmax>(u"csolvcmax"),
    entry<&one_ctrlset::csolvcmin>(u"csolvcmin"),
    entry<&one_ctrlset::csolvclip>(u"csolvclip"),
    entry<&one_ctrlset::csolvclipchkb>(u"csolvclipchkb"),
    entry<&one_ctrlset::csdxbound>(u"csdxbound"),
    entry<&one_ctrlset::csdxreset>(u"csdxreset"),
    entry<&one_ctrlset::csdxchkb>(u"csdxchkb"),
    entry<&one_ctrlset::cstrimchkb>(u"cstrimchkb"),
    entry<&one_ctrlset::csjtrimflag>(u"csjtrimflag"),
    entry<&one_ctrlset::cscbtrimflag>(u"cscbtrimflag"),
    entry<&one_ctrlset::csalktrimflag>(u"csalktrimflag"),
    entry<&one_ctrlset::csjtrim>(u"csjtrim"),
    entry<&one_ctrlset::cscbtrim>(u"cscbtrim"),
    entry<&one_ctrlset::csalktrim>(u"csalktrim"),
    entry<&one_ctrlset::tlimithigh>(u"tlimithigh"),
    entry<&one_ctrlset::tlimitlow>(u"tlimitlow"),
};
inline constexpr int ctrlset_beside = 12;

// Section "elements", beside "order" (the position). "symbol" falls back on "name" when read.
// Not stored: id, source, ox_state, fixed, comment.
inline constexpr field<one_element> element_fields[] = {
    entry<&one_element::iduse>(u"inuse"),
    entry<&one_element::redoxuse>(u"redoxuse"),
    entry<&one_element::symbol>(u"symbol"),
    entry<&one_element::tag>(u"tag"),
    entry<&one_element::molwt>(u"molwt"),
    entry<&one_element::cvtmtoppm>(u"cvtmtoppm"),
    entry<&one_element::basis>(u"basis"),
    entry<&one_element::basis_id>(u"basis_id"),
};
inline constexpr int element_beside = 5;

// What every species record stores, beside its "composition".
template <class S>
inline constexpr field<S> species_fields[] = {
    entry<&S::inuse>(u"inuse"),
    entry<&S::name>(u"name"),
    entry<&S::formula>(u"formula"),
    entry<&S::formulaSTD>(u"formulaSTD"),
    entry<&S::type, as::species>(u"type"),
    entry<&S::tag>(u"tag"),
    entry<&S::molwt>(u"molwt"),
};

// Section "solutes", with species_fields. Not stored: id, date, date_revised, comment,
// phqc_name, phqc_expression, hasthermo, gamma, viscosity, dw, pmolvolume, idx.
inline constexpr field<one_solute> solute_fields[] = {
    entry<&one_solute::charge>(u"charge"),
    entry<&one_solute::DHazero>(u"DHazero"),
};
inline constexpr int solute_beside = 12;

// Section "gases", with species_fields. Not stored: id, date, date_revised, comment, phqc_name,
// phqc_expression, gamma, viscosity, dw, pmolvolume, fixed, molarvolume, usable.
inline constexpr field<one_gas> gas_fields[] = {
    entry<&one_gas::fcoeff>(u"fcoeff"),
};
inline constexpr int gas_beside = 13;

// Section "solids", with species_fields and "idrxns" (the reaction positions, nrxns their
// number). Not stored: usable, id, date, date_revised, comment, phqc_name, phqc_expression.
inline constexpr field<one_solid> solid_fields[] = {
    entry<&one_solid::orgcmpd>(u"orgcmpd"),
    entry<&one_solid::molarvolume>(u"molarvolume"),
    entry<&one_solid::densitymass>(u"densitymass"),
    entry<&one_solid::densitymolar>(u"densitymolar"),
    entry<&one_solid::fixeduse>(u"fixeduse"),
};
inline constexpr int solid_beside = 9;

// A reaction of section "reactions", beside its "elemental", "composition", "eqk" and "rate"
// objects. "satfactor" is stored twice; the copy in "eqk" is the one read. Not stored: id, date,
// date_revised, comment, expressionFormula, listtype, rdxdirection, elements, eqk10, hasthermo,
// and the PHREEQC data (phqc_name ... Omega).
inline constexpr field<one_rxn> rxn_fields[] = {
    entry<&one_rxn::inuse>(u"inuse"),
    entry<&one_rxn::name>(u"name"),
    entry<&one_rxn::formula>(u"formula"),
    entry<&one_rxn::formulaSTD>(u"formulaSTD"),
    entry<&one_rxn::name_species>(u"name_species"),
    entry<&one_rxn::expression>(u"expression"),
    entry<&one_rxn::type, as::species>(u"type"),
    entry<&one_rxn::tag>(u"tag"),
    entry<&one_rxn::rdxrxn>(u"rdxrxn"),
    entry<&one_rxn::rdxpair>(u"rdxpair"),
    entry<&one_rxn::orgcmpd>(u"orgcmpd"),
    entry<&one_rxn::ne>(u"ne"),
    entry<&one_rxn::satfactor>(u"satfactor"),
    entry<&one_rxn::rdxcratio>(u"rdxcratio"),
};
// The reaction's "rate" object.
inline constexpr field<one_rxn> rxn_rate_fields[] = {
    entry<&one_rxn::preexp>(u"preexp"),
    entry<&one_rxn::ea>(u"ea"),
    entry<&one_rxn::adjust>(u"adjust"),
};
inline constexpr int rxn_beside = 18;

// The reaction's "eqk" object, beside "satfactor" and the "equation" rows (one per term:
// "order", "coeff", "quotient", "eqkL10", "eqkTC"). Not stored: id, count, lnK25, dH, factor.
inline constexpr field<one_rxn_eqk> eqk_fields[] = {
    entry<&one_rxn_eqk::tag>(u"tag"),
    entry<&one_rxn_eqk::type_eqn, as::eqk_eqn>(u"eqntype"),
};
inline constexpr int eqk_beside = 10;

// A redox pair of an element or a gas, beside the owner's name, "redoxpair" and "solutes".
// Not stored: inuse, elemname (stored as the owner), rxnname (as "redoxpair"), solutenames.
template <class P>
inline constexpr field<P> pair_fields[] = {
    entry<&P::expression>(u"expression"),
    entry<&P::statredox>(u"statredox"),
    entry<&P::statredoxpair>(u"statredoxpair"),
    entry<&P::ne>(u"ne"),
    entry<&P::direction>(u"direction"),
    entry<&P::concnratio>(u"concnratio"),
};
inline constexpr int pair_beside = 5;

// A water of section "waters", beside "index" (its position), "alkElem" (kept at the default
// when empty), its "composition", "redoxO2g", "compositiongas", "mix" and "results". Not stored:
// alkSolutes, alkCoeffs, redox (set by a stored "redoxO2g"), ngascomps, statmixing and
// stattitrate (in "mix"), chargebalanceElement.
inline constexpr field<one_water> water_fields[] = {
    entry<&one_water::name>(u"name"),
    entry<&one_water::date_str>(u"date_str"),
    entry<&one_water::date_utc>(u"date_utc"),
    entry<&one_water::date_updated>(u"date_updated"),
    entry<&one_water::date_utcUpdated>(u"date_utcUpdated"),
    entry<&one_water::densitymass>(u"densitymass"),
    entry<&one_water::TC>(u"TC"),
    entry<&one_water::activitymethod, as::activity>(u"activitymethod"),
    entry<&one_water::activitywater, as::activity_water>(u"activitywater"),
    entry<&one_water::chargebalance>(u"chargebalance"),
    entry<&one_water::chargebalanceSolute>(u"chargebalanceSolute"),
    entry<&one_water::alkSet>(u"alkSet"),
    entry<&one_water::alkmmeq>(u"alkmmeq"),
    entry<&one_water::alkmeq>(u"alkmeq"),
    entry<&one_water::alkmgeq>(u"alkmgeq"),
    entry<&one_water::alkUnit>(u"alkUnit"),
    entry<&one_water::Ehimposed>(u"Ehimposed"),
    entry<&one_water::Ehresult>(u"Ehresult"),
    entry<&one_water::pHcomp>(u"pHcomp"),
    entry<&one_water::Hmolal>(u"Hmolal"),
    entry<&one_water::HMolar>(u"HMolar"),
    entry<&one_water::pHspcn>(u"pHspcn"),
    entry<&one_water::typeH, as::unit_h>(u"typeH"),
    entry<&one_water::concnunitElem>(u"concnunitElem"),
    entry<&one_water::concnunit>(u"concnunit"),
    entry<&one_water::concnunitGas>(u"concnunitGas"),
    entry<&one_water::description>(u"description"),
};
inline constexpr int water_beside = 9;

// A composition condition of a water, beside "solute" (the element when empty) and
// "solutenames" (redox_solutes_write below). Not stored: the four derived lists.
inline constexpr field<one_elementComp> element_comp_fields[] = {
    entry<&one_elementComp::element>(u"element"),
    entry<&one_elementComp::molal>(u"molal"),
    entry<&one_elementComp::Molar>(u"Molar"),
    entry<&one_elementComp::ppm>(u"ppm"),
    entry<&one_elementComp::compoption>(u"compoption"),
    entry<&one_elementComp::solidname>(u"solidname"),
    entry<&one_elementComp::statsat>(u"statsat"),
    entry<&one_elementComp::satfactor>(u"satfactor"),
    entry<&one_elementComp::redoxname>(u"redoxname"),
    entry<&one_elementComp::typeeqn>(u"typeeqn"),
    entry<&one_elementComp::solratio>(u"solratio"),
    entry<&one_elementComp::gasname>(u"gasname"),
};
inline constexpr int element_comp_beside = 6;

// The dissolved-oxygen condition "redoxO2g" of a water: the same record under two other keys,
// without "gasname", and with its "element" written as the data set's name of O2(aq), not read.
inline const std::vector<field<one_elementComp>> &o2_comp_fields()
{
    static const std::vector<field<one_elementComp>> table =
        rekeyed(element_comp_fields, {{u"solidname", u"swapsolid"}, {u"redoxname", u"swapredox"}},
                {u"element", u"gasname"});
    return table;
}

// The two solute names of a redox-pair condition, as a list of texts under "solutenames".
// Written only when there are names, so files of conditions without them keep their bytes
// and older files read as no names. o is a row that may start as a copy of another.
inline void redox_solutes_write(QJsonObject &o, const one_elementComp &c)
{
    if (c.solutenames.isEmpty()) {
        o.remove(u"solutenames");
        return;
    }
    QJsonArray names;
    for (const QString &n : c.solutenames)
        names.append(n);
    o.insert(u"solutenames", names);
}

inline void redox_solutes_read(one_elementComp &c, const QJsonObject &o)
{
    c.solutenames.clear();
    for (const auto &v : array(o, u"solutenames"))
        c.solutenames.append(v.toString());
}

// A gas condition of a water; its unit is stored as a number.
inline constexpr field<one_gasComp> gas_comp_fields[] = {
    entry<&one_gasComp::asfloat>(u"asfloat"),
    entry<&one_gasComp::name>(u"name"),
    entry<&one_gasComp::ecomp>(u"ecomp"),
    entry<&one_gasComp::typeog, as::integer>(u"typeog"),
    entry<&one_gasComp::concnatm>(u"concnatm"),
    entry<&one_gasComp::concnfc>(u"concnfc"),
};
inline constexpr int gas_comp_beside = 0;

// The "mixdata" of a water; "symbolelement" falls back on "nameelement" when read.
inline constexpr field<one_water_mixModel> mix_fields[] = {
    entry<&one_water_mixModel::idwaterone>(u"idwaterone"),
    entry<&one_water_mixModel::idwatertwo>(u"idwatertwo"),
    entry<&one_water_mixModel::namewaterone>(u"namewaterone"),
    entry<&one_water_mixModel::namewatertwo>(u"namewatertwo"),
    entry<&one_water_mixModel::volumeone>(u"volumeone"),
    entry<&one_water_mixModel::volumetwo>(u"volumetwo"),
    entry<&one_water_mixModel::titrationph, as::realflag>(u"titrationph"),
    entry<&one_water_mixModel::idelement>(u"idelement"),
    entry<&one_water_mixModel::symbolelement>(u"symbolelement"),
    entry<&one_water_mixModel::targetTC>(u"targetTC"),
    entry<&one_water_mixModel::targetph>(u"targetph"),
    entry<&one_water_mixModel::targetconcn>(u"targetconcn"),
    entry<&one_water_mixModel::targetcunit>(u"targetcunit"),
};
inline constexpr int mix_beside = 0;

// The "results" of a water, beside the solute ratios ("comp-k", "label-k") and the result
// lists. Not stored: aH, cvgerror; comp and label are stored as the ratios.
inline constexpr field<one_water_result> result_fields[] = {
    entry<&one_water_result::date_str>(u"date_str"),
    entry<&one_water_result::date_utc>(u"date_utc"),
    entry<&one_water_result::TC>(u"TC"),
    entry<&one_water_result::densitymass>(u"densitymass"),
    entry<&one_water_result::ionicstrength>(u"ionicstrength"),
    entry<&one_water_result::chargebalance>(u"chargebalance"),
    entry<&one_water_result::tds>(u"tds"),
    entry<&one_water_result::alkCarb>(u"alkCarb"),
    entry<&one_water_result::conduct>(u"conduct"),
    entry<&one_water_result::dielectConst>(u"dielectConst"),
    entry<&one_water_result::Eh>(u"Eh"),
    entry<&one_water_result::resultEh>(u"resultEh"),
    entry<&one_water_result::pH>(u"pH"),
    entry<&one_water_result::resultpH>(u"resultpH"),
    entry<&one_water_result::loops>(u"loops"),
    entry<&one_water_result::converged, as::realflag>(u"converged"),
};
inline constexpr int result_beside = 4;

// An element total of a result ("soln_elem").
inline constexpr field<one_waterResult_element> result_element_fields[] = {
    entry<&one_waterResult_element::element>(u"element"),
    entry<&one_waterResult_element::cmolal>(u"cmolal"),
    entry<&one_waterResult_element::cMolar>(u"cMolar"),
    entry<&one_waterResult_element::cppm>(u"cppm"),
};

// A species of a result ("soln_aq" adds "activity", "soln_gas" does not); "cppm" is read but
// never written. Not stored: cshow, idx_batch, inElement (the result viewer's).
inline constexpr field<one_waterResult_solute> result_solute_fields[] = {
    entry<&one_waterResult_solute::solute>(u"solute"),
    entry<&one_waterResult_solute::formula>(u"formula"),
    entry<&one_waterResult_solute::cmolal>(u"cmolal"),
    entry<&one_waterResult_solute::cMolar>(u"cMolar"),
    entry<&one_waterResult_solute::gamma>(u"gamma"),
};
inline constexpr field<one_waterResult_solute> result_activity_field[] = {
    entry<&one_waterResult_solute::activity>(u"activity"),
};
inline constexpr int result_solute_beside = 4;

// A reaction of a result, beside its name ("aqrxn" or "solidrxn") and, for solids, "sat".
inline constexpr field<one_waterResult_rxn> result_rxn_fields[] = {
    entry<&one_waterResult_rxn::formula>(u"formula"),
    entry<&one_waterResult_rxn::eqk10>(u"eqk10"),
};
inline constexpr int result_rxn_beside = 2;

} // namespace jsdb
// clang-format on
