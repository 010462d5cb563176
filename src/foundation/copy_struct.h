#pragma once
// Deep copies of records. Each copy has nested records of its own; the caller adopts
// the result (and so its nested records) into the sim_data that keeps it. A source
// that is none writes one "CS: " line and gives a default record.

#include "data_struct.h"
#include "sim_data.h"
#include "water_struct.h"

class copy_struct
{
public:
    copy_struct() {}

    one_ctrlset *copy_ctrlset(one_ctrlset *src);
    one_thermoData *copy_thermoData(one_thermoData *src);
    one_element *copy_element(one_element *src);
    one_comp_elements *copy_comp_elements(one_comp_elements *src);
    one_comp_solutes *copy_comp_solutes(one_comp_solutes *src);
    one_rxn_eqk *copy_rxn_eqk(one_rxn_eqk *src);
    one_gas *copy_gas(one_gas *src);
    one_rxn *copy_rxn(one_rxn *src);
    one_rxnRedox *copy_redoxRxn(one_rxnRedox *src);
    one_rxnRedoxGas *copy_redoxRxnGas(one_rxnRedoxGas *src);
    one_elementComp *copy_elementComp(one_elementComp *src);
    one_waterResult_element *copy_waterResult_element(one_waterResult_element *src);
    one_waterResult_solute *copy_waterResult_solute(one_waterResult_solute *src);
    one_waterResult_rxn *copy_waterResult_rxn(one_waterResult_rxn *src);
    one_water_result *copy_water_result(one_water_result *src);
    one_water_mixModel *copy_water_mixModel(one_water_mixModel *src);
    one_water *copy_water(one_water *src);

private:
    // Gas condition as copies make it: always floating.
    one_gasComp *copy_gasComp(one_gasComp *src);

    // Replaces every nested record of r (a plain copy of its source) by a copy of its own;
    // keepNone leaves nested pointers that are none as they are (list entries are always copied).
    template <class R>
    void copy_nested(R &r, bool keepNone = false);
    template <class T>
    void copy_member(T *&p, bool keepNone);
    template <class T>
    void copy_member(QList<T *> &list, bool keepNone);
    // The copy operation of each kind of nested record.
    one_thermoData *copy_of(one_thermoData *p);
    one_element *copy_of(one_element *p);
    one_comp_elements *copy_of(one_comp_elements *p);
    one_comp_solutes *copy_of(one_comp_solutes *p);
    one_rxn_eqk *copy_of(one_rxn_eqk *p);
    one_gas *copy_of(one_gas *p);
    one_rxn *copy_of(one_rxn *p);
    one_waterResult_element *copy_of(one_waterResult_element *p);
    one_waterResult_solute *copy_of(one_waterResult_solute *p);
    one_waterResult_rxn *copy_of(one_waterResult_rxn *p);
};
