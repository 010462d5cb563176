// The combo boxes of the water rows: the option combos through which an element keeps its
// total or is swapped for a solid, a redox pair or a gas; the hydrogen type and solutes
// lists; the display-only gas options; the charge-balance list and two look-ups.

#include "setup.h"

#include "foundation/sbatch.h"
#include "ui_setup.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QStandardItemModel>

namespace {

// Shows the item greyed; it cannot be chosen.
void disable_item(QComboBox *box, int index)
{
    // The cast succeeds for the model a QComboBox creates by default; with another kind of model,
    // or an index out of range, nothing is greyed.
    if (auto *model = qobject_cast<QStandardItemModel *>(box->model()))
        if (QStandardItem *item = model->item(index))
            item->setEnabled(false);
}

void widen(QComboBox *box, int minimum = 160)
{
    box->view()->setMinimumWidth(std::max(minimum, box->minimumSizeHint().width()));
}

// The item naming the present swap partner, or "select".
QString current_choice(const one_elementComp *comp, bool gasAllowed)
{
    // The text becomes item 0 of the option combo, so the closed box shows the present swap.
    // Without an entry or a swap, or with a gas swap where gas is not offered, it is "select".
    if (comp) {
        if (comp->compoption == comp_solid)
            return comp->solidname;
        if (comp->compoption == comp_redox)
            return comp->redoxname;
        if (comp->compoption == comp_gas && gasAllowed)
            return comp->gasname;
    }
    return QStringLiteral("select");
}

// Items 0 to 4 of the option combos, each carrying the name it was built for.
void add_options(QComboBox *box, const QString &first, const QString &name, bool withGas)
{
    // The positions are fixed: 2 is the solid, 3 the redox pair and 4 the gas. option_box greys
    // items by these numbers, so a new text belongs at the end.
    QStringList texts{first, QStringLiteral("remove selection"), QStringLiteral("swap: Solid"),
                      QStringLiteral("swap: Redox pair")};
    if (withGas)
        texts.append(QStringLiteral("swap: Gas"));
    for (const QString &t : std::as_const(texts))
        box->addItem(t, name);
    box->setCurrentIndex(0);
}

// An option combo: redox offered where a pair fits and the control set has redox on, gas
// (with withGas) where a gas fits.
QComboBox *option_box(const sim_data *sd, const one_elementComp *comp, const QString &name, bool withGas, bool redox,
                      bool gas)
{
    // The combo is created without a parent, so whoever receives it must place it in a table or
    // otherwise take ownership.
    auto *box = new QComboBox();
    add_options(box, current_choice(comp, withGas), name, withGas);
    // Swaps that do not fit are greyed rather than left out, which keeps the item numbers the same
    // for each row. A missing control set counts as redox off.
    if (!redox || !sd->ctrlset || !sd->ctrlset->redox)
        disable_item(box, 3);
    if (withGas && !gas)
        disable_item(box, 4);
    widen(box);
    return box;
}

bool lists_species(const one_rxn *rxn, const QString &species, Qt::CaseSensitivity cs)
{
    if (!rxn || !rxn->composition)
        return false;
    for (const QString &s : rxn->composition->solute)
        if (s.compare(species, cs) == 0)
            return true;
    return false;
}

} // namespace

QComboBox *setup::comboBox_Water_elementOptions(QString element)
{
    const sim_data *sd = batch->sdata;
    // These two rows get an empty combo: callers still receive a widget, but there is nothing to
    // choose.
    if (element == sd->nameH2O || element == sd->nameO)
        return new QComboBox();
    const int idx = find_idxElement_waterComp(sd->iwater, element);
    const one_water *water = current_water();
    const one_elementComp *comp = water && idx >= 0 ? water->composition.at(idx) : nullptr;

    bool redox = false;
    // A pair's element is read from its linked element when there is one, otherwise from the
    // stored name. This comparison is case-sensitive, while the one for gases below ignores case.
    for (const one_rxnRedox *p : sd->redoxpairs)
        redox = redox || (p->element ? p->element->symbol : p->elemname) == element;
    bool gas = false;
    for (const one_gas *g : sd->gases)
        if (g->composition)
            for (const QString &e : g->composition->element)
                gas = gas || e.compare(element, Qt::CaseInsensitive) == 0;
    return option_box(sd, comp, element, true, redox, gas);
}

QComboBox *setup::comboBox_Water_elementOptions_H(QString element)
{
    const sim_data *sd = batch->sdata;
    // The entry is looked up under the database's hydrogen name; the argument serves just as the
    // name attached to the items. Redox and gas are offered when a pair or a gas reaction lists
    // H+, not by matching the element.
    const int idx = find_idxElement_waterComp(sd->iwater, sd->nameH);
    const one_water *water = current_water();
    const one_elementComp *comp = water && idx >= 0 ? water->composition.at(idx) : nullptr;

    bool redox = false;
    for (const one_rxnRedox *p : sd->redoxpairs)
        redox = redox || lists_species(p->redoxpair, sd->nameHplus, Qt::CaseInsensitive);
    bool gas = false;
    for (const one_rxn *r : sd->rxnsGas)
        gas = gas || lists_species(r, sd->nameHplus, Qt::CaseInsensitive);
    return option_box(sd, comp, element, true, redox, gas);
}

QComboBox *setup::comboBox_Water_elementOptions_O2aq(QString species)
{
    const sim_data *sd = batch->sdata;
    const one_water *water = current_water();
    const one_elementComp *comp = water ? water->redoxO2g : nullptr;

    bool redox = false;
    for (const one_rxnRedox *p : sd->redoxpairs)
        redox = redox || lists_species(p->redoxpair, sd->nameO2aq, Qt::CaseInsensitive);
    // Built without the gas item, so this combo has four entries and the last argument has no
    // effect. The entry comes from redoxO2g, not from the composition list.
    return option_box(sd, comp, species, false, redox, false);
}

QComboBox *setup::comboBox_Water_typeH()
{
    auto *box = new QComboBox();
    box->addItem(QStringLiteral("[H+]"));
    box->addItem(glob.unitH_toString(units_H::pH));
    const one_water *water = current_water();
    box->setCurrentIndex(water && water->typeH == units_H::pH ? 1 : 0);
    return box;
}

QComboBox *setup::comboBox_Water_solutesList(one_elementComp *comp)
{
    auto *box = new QComboBox();
    // The order matters: element first, solutes from 1, then the greyed gases.
    // waterElement_soluteChanged stores the text at the chosen index and find_elementsSoluteIdx
    // counts on solutes starting at 1, so the gases must stay at the end.
    box->addItem(comp->element);
    for (const QString &s : std::as_const(comp->solutesEl))
        box->addItem(s);
    for (const QString &g : std::as_const(comp->gasesEl)) {
        box->addItem(g);
        disable_item(box, box->count() - 1);
    }
    widen(box);
    return box;
}

QComboBox *setup::comboBox_gasComp_options(one_gas *gas)
{
    auto *box = new QComboBox();
    for (const QString &t : {QStringLiteral("(Float)"), QStringLiteral("Float"), QStringLiteral("Fixed")})
        box->addItem(t, gas ? gas->name : QString());
    return box;
}

void setup::gasComp_optionChanged(int)
{
    // The gas options only display; a sender is taken and nothing changes.
    Q_UNUSED(qobject_cast<QComboBox *>(sender()));
}

void setup::comboBox_chargeBalance_basesList()
{
    QComboBox *box = ui->comboBox_chargeBalance;
    box->clear();
    // Item 0 is a title. The slot of this combo ignores index 0, so emptying and titling the list
    // does not alter the water.
    box->addItem(QStringLiteral(" options "));
    box->setCurrentIndex(0);
    const sim_data *sd = batch->sdata;
    const one_water *water = current_water();
    for (const one_element *e : sd->elements) {
        if (e->symbol == sd->nameO)
            continue;
        const int i = batch->find_idxBatch_solute(e->basis);
        // A basis species that is not among the solutes or carries no charge is left out: changing
        // its amount could not balance the charge.
        if (i == tovu_not_found || sd->solutes.at(i)->charge == 0.0)
            continue;
        box->addItem(e->basis);
        if (water && e->basis == water->chargebalanceSolute)
            box->setCurrentIndex(box->count() - 1);
    }
}

// Finds an element's entry or creates it, so even a call meant for reading can lengthen the
// composition. New entries go to the end and earlier indices stay valid: in a water with five
// entries, a missing element gets index 5.
int setup::find_idxElement_waterComp(int waterIndex, QString element)
{
    sim_data *sd = batch->sdata;
    if (element.isEmpty() || waterIndex < 0 || waterIndex >= sd->waters.size())
        return tovu_not_found;
    one_water *water = sd->waters.at(waterIndex);
    for (qsizetype i = 0; i < water->composition.size(); ++i)
        if (water->composition.at(i)->element == element)
            return int(i);
    water->composition.append(sd->adopt(batch->setup_one_elementComp(element)));
    return int(water->composition.size() - 1);
}

int setup::find_idxRxn_redoxPair(QString name)
{
    const sim_data *sd = batch->sdata;
    for (qsizetype i = 0; i < sd->redoxpairs.size(); ++i) {
        const one_rxnRedox *p = sd->redoxpairs.at(i);
        // The name of the linked reaction goes first and the pair's own rxnname is used when no
        // reaction is linked. The first pair that matches is returned.
        if ((p->redoxpair ? p->redoxpair->name : p->rxnname) == name)
            return int(i);
    }
    return tovu_not_found;
}
