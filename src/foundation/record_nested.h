#pragma once
// The nested records of each kind of record: the pointers and pointer lists to records that a
// record holds as its own parts. This is the one list that adopting, releasing and deep copies
// walk. Pointers to records that a record only refers to (a redox pair's solutes) are not here.

#include "data_struct.h"
#include "water_struct.h"

#include <QList>

#include <tuple>
#include <type_traits>

template <class R>
struct nested_fields
{
    static constexpr auto list = std::tuple<>();
};

template <>
struct nested_fields<one_solute>
{
    static constexpr auto list = std::make_tuple(&one_solute::thermo, &one_solute::composition);
};

template <>
struct nested_fields<one_solid>
{
    static constexpr auto list = std::make_tuple(&one_solid::thermo, &one_solid::composition);
};

template <>
struct nested_fields<one_liquid>
{
    static constexpr auto list = std::make_tuple(&one_liquid::thermo, &one_liquid::composition);
};

template <>
struct nested_fields<one_gas>
{
    static constexpr auto list = std::make_tuple(&one_gas::thermo, &one_gas::composition);
};

template <>
struct nested_fields<one_rxn>
{
    static constexpr auto list =
        std::make_tuple(&one_rxn::thermo, &one_rxn::elemental, &one_rxn::composition, &one_rxn::eqk);
};

template <>
struct nested_fields<one_rxnRedox>
{
    static constexpr auto list = std::make_tuple(&one_rxnRedox::element, &one_rxnRedox::redoxpair);
};

template <>
struct nested_fields<one_rxnRedoxGas>
{
    static constexpr auto list = std::make_tuple(&one_rxnRedoxGas::gas, &one_rxnRedoxGas::redoxpair);
};

template <>
struct nested_fields<one_elementComp>
{
    static constexpr auto list = std::make_tuple(&one_elementComp::gascomp);
};

template <>
struct nested_fields<one_water_result>
{
    static constexpr auto list = std::make_tuple(
        &one_water_result::soln_elem, &one_water_result::soln_aq, &one_water_result::soln_gas,
        &one_water_result::soln_aqrxns, &one_water_result::soln_solidrxns, &one_water_result::soln_gasrxns,
        &one_water_result::soln_rxnH2O);
};

template <>
struct nested_fields<one_water>
{
    static constexpr auto list =
        std::make_tuple(&one_water::composition, &one_water::compositiongas, &one_water::redoxO2g,
                        &one_water::gascomps, &one_water::mixdata, &one_water::results);
};

// Number of nested fields of a kind of record.
template <class R>
inline constexpr std::size_t nested_count = std::tuple_size_v<std::remove_const_t<decltype(nested_fields<R>::list)>>;

// Calls f with every nested member of r: a record pointer (T *&) or a list of them (QList<T *> &).
template <class R, class F>
void for_each_nested(R &r, F &&f)
{
    std::apply([&](auto... member) { (f(r.*member), ...); }, nested_fields<R>::list);
}

// Calls f with every nested record of r, each entry of a nested list on its own.
template <class R, class F>
void for_each_nested_record(R &r, F &&f)
{
    for_each_nested(r, [&f](auto &member) {
        if constexpr (std::is_pointer_v<std::remove_reference_t<decltype(member)>>)
            f(member);
        else
            for (auto *&entry : member)
                f(entry);
    });
}
