/*
 * Builds heap records from their in-class defaults and overrides the few fields a fresh record
 * needs. Each species and reaction gets a blank thermo record at once, while its elemental
 * composition stays null until someone attaches one.
 */
#include "allocate_struct.h"

#include <QDateTime>

one_solute *allocate_struct::setup_one_solute()
{
    auto *r = new one_solute();
    // The flag, not a non-null thermo pointer, tells whether the species has thermodynamic data of
    // its own.
    r->hasthermo = false;
    r->thermo = new one_thermoData();
    return r;
}

one_solid *allocate_struct::setup_one_solid()
{
    auto *r = new one_solid();
    r->inuse = true;
    r->usable = true;
    r->thermo = new one_thermoData();
    return r;
}

one_liquid *allocate_struct::setup_one_liquid()
{
    auto *r = new one_liquid();
    r->inuse = true;
    r->thermo = new one_thermoData();
    return r;
}

one_gas *allocate_struct::setup_one_gas()
{
    auto *r = new one_gas();
    r->inuse = true;
    // An integer here, with 0 as the record's own default, so this assignment does change it.
    r->usable = 1;
    r->thermo = new one_thermoData();
    return r;
}

one_rxn *allocate_struct::setup_one_rxn()
{
    auto *r = new one_rxn();
    r->hasthermo = false;
    r->thermo = new one_thermoData();
    return r;
}

one_water *allocate_struct::setup_one_water()
{
    auto *w = new one_water();
    // Read once, so that the text and the epoch seconds below describe the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    w->index = 0;
    w->name = QStringLiteral("default set");
    w->date_str = now.toString(Qt::ISODate);
    w->date_utc = now.toSecsSinceEpoch();
    w->densitymass = 1.0;
    w->TC = 25.0;
    w->activitymethod = ac_dh_bdot;
    w->activitywater = acw_mol_fr;
    w->alkElem = QStringLiteral("H");
    w->alkmmeq = 1.0;
    w->alkmeq = 0.001;
    w->alkmgeq = 1.0;
    w->alkUnit = 1;
    w->typeH = units_H::pH;
    w->concnunitGas = fugacity;
    w->pHcomp = 7.0;
    // 10^-7 matches pH 7 when the activity coefficient is taken as 1.
    w->Hmolal = 1e-7;
    w->HMolar = 1e-7;
    w->pHspcn = 7.0;
    w->redoxO2g = new one_elementComp();
    return w;
}
