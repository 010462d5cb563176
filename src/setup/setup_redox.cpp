// Redox pairs on the page: the compiled pairs of the database, the screens of the
// collection rules and the pairs chosen in the element browser. The rules are
// chemsys_rules'; the page refills its tables after an accepted choice.

#include "setup.h"

#include "chemsys_rules.h"
#include "foundation/sbatch.h"
#include "setup_add_element.h"
#include "ui_setup.h"

void setup::compile_redoxPairsList() { rules().compile_redoxPairsList(); }

QList<one_rxnRedox *> setup::evaluate_redoxRxn(one_rxn *rxn) { return rules().evaluate_redoxRxn(rxn); }

QString setup::evaluate_redoxElement(one_solute *solute) { return rules().evaluate_redoxElement(solute); }

QList<one_rxn *> setup::screen_rxnsRedox(QList<one_rxn *> rxns) { return rules().screen_rxnsRedox(rxns); }

QList<one_rxn *> setup::screen_rxnsRedox_supplements(QString element, QList<one_rxn *> rxns)
{
    return rules().screen_rxnsRedox_supplements(element, rxns);
}

bool setup::add_redoxComponents(one_element *element, setup_add_element *browser)
{
    if (!browser || !batch)
        return true;
    // The browser's results in the order they depend on one another.
    chemsys_rules::redox_choice choice;
    choice.solutes_all = browser->allRedoxSolutes();
    choice.pairs_selected = browser->selectedRedoxPairs();
    choice.pairs_unused = browser->unusedRedoxPairs();
    choice.solutes_selected = browser->selectedRedoxSolutes();
    choice.solutes_unused = browser->unusedRedoxSolutes();
    if (rules().add_redoxComponents(element, choice))
        return true;
    populateTable_solutes();
    populateTable_rxns(batch->sdata->rxnsAq, batch->sdata->rxnsGas);
    ui->comboBox_rxnsList->setCurrentIndex(1);
    return false;
}
