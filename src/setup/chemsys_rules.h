#pragma once
// The rules of a chemical system: what an element or a gas brings from the loaded database
// (aqueous and solid reactions, their solutes), what its removal takes away, the redox pairs
// the database offers and the checks on a choice of them. Plain logic on the batch's records,
// without widgets: the set-up page shows what these report, tests call them directly.
//
// Records are shared, never copied: the batch lists the loaded data's (and the project's)
// own records by pointer and sets their in-use flags in place. Nothing here frees a record;
// removal only unlinks it, so the reader and the project manager keep theirs intact.
//
// Name comparisons: the batch look-ups of sbatch ignore case, element look-ups and the
// loaded data's look-ups are exact; every other comparison here is exact.

#include "foundation/allocate_struct.h"
#include "foundation/copy_struct.h"
#include "foundation/data_struct.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class dbreader;
class sbatch;
struct sim_data;

class chemsys_rules
{
public:
    // Status of the operations that can fail.
    static constexpr int status_ok = 0;
    static constexpr int element_not_in_batch = 1;   // removal: the batch lacks the element
    static constexpr int element_is_fixed = 2;       // removal: the element may not go
    static constexpr int gas_not_in_batch = 3;       // removal: the batch lacks the gas
    static constexpr int gas_is_fixed = 4;           // removal: the gas may not go
    static constexpr int element_not_in_database = 5; // assembly: an element the loaded data lacks
    static constexpr int water_redox_missing = 6;    // redox on without the water half reaction

    // Works on the batch with the reader's loaded data; neither is owned. A null reader
    // stands for an empty database.
    chemsys_rules(sbatch *batch, dbreader *reader);

    // Lines for the user's message pane, in order of appearance.
    QList<QString> messages;
    // Also receives each line as it is added (the page's message pane); may stay empty.
    std::function<void(const QString &)> on_message;

    // --- collection rules (chemsys_rules.cpp)
    // Loaded aqueous reactions that the batch's elements plus e make possible and that
    // involve e, after the redox screen; changes nothing.
    QList<one_rxn *> collect_rxnsAqueous_on_element(one_element *e);
    // Loaded solid reactions whose solid contains e and only batch elements and that
    // share a solute with the batch past its first one; changes nothing.
    QList<one_rxn *> collect_rxnsSolids_on_element(one_element *e);
    // The aqueous rule, then adds the reactions the batch does not use yet.
    void collect_rxnsAqueous_on_elements_list(one_element *e);
    // The solid rule, then adds the reactions the batch lacks, and the solids of those it
    // already lists.
    void collect_rxnsSolids_on_elements_list(one_element *e);
    // The solid rule for every batch element but hydrogen and oxygen.
    void collect_rxnsSolid();
    // Loaded solutes that the reaction names and the batch lacks, in stoichiometry order.
    QList<one_solute *> collect_solutes_on_reactions(one_rxn *rxn);
    // Adds an aqueous, redox or gas reaction with its missing solutes; no duplicate names.
    void add_one_rxnAqueous(one_rxn *rxn, bool flag);
    // Adds a solid reaction whose species the batch already has, with its solid.
    void add_one_rxnSolid(one_rxn *rxn, bool flag);
    // Adds the solid that a solid reaction forms, unless the batch has it.
    void locate_solid_rxnSolid(one_rxn *rxn);
    void add_one_solid(one_solid *solid);
    // Adds a solute unless the batch knows its name (as a solute or a gas reaction).
    void add_one_solute(one_solute *solute, bool flag);
    // The batch side of adding an element or a gas: fixed flag, list and count. The page
    // checks its table for the name first.
    void append_element(one_element *element, bool fixed);
    void append_gas(one_gas *gas, bool fixed);

    // --- redox screens (chemsys_redox.cpp)
    // Drops redox reactions and reactions with a redox solute or one the database lacks.
    QList<one_rxn *> screen_rxnsRedox(QList<one_rxn *> rxns);
    // Keeps the reactions that name a solute of the batch's redox pairs of that element.
    QList<one_rxn *> screen_rxnsRedox_supplements(QString element, QList<one_rxn *> rxns);

    // --- editing the system (chemsys_rules_edit.cpp)
    // Collects and adds the aqueous and solid reactions of a new element and its lone
    // basis species, then drops an unused O2(aq); true when nothing was added.
    bool collect_data_on_element(one_element *element);
    // Adds the element's basis species when no loaded aqueous reaction names it, so that
    // the element still has a species for its mass balance; true when it was added.
    bool add_lone_basis(one_element *element);
    // Removes the O2(aq) solute when no reaction in use names it; true when removed.
    bool screen_solutes_on_rxns();

    // Names of what an element's removal took out of the batch, for the page's tables.
    struct removed_names
    {
        QList<QString> rxnsAq;    // aqueous reactions
        QList<QString> rxnsSolid; // solid reactions
        QList<QString> rxnsGas;   // gas reactions
        QList<QString> solutes;
        QList<QString> gases;
    };
    // Unlinks every reaction, solute and gas that names the element.
    removed_names remove_data_on_element(one_element *element);
    // Removes the named element of a table row with what depends on it and, with redox on,
    // its redox pairs: 0, element_not_in_batch or element_is_fixed (with a message).
    int remove_element(int row, const QString &name, removed_names *removed);
    // The elements of a gas that neither the batch holds nor are hydrogen or oxygen.
    QList<QString> new_elements_of_gas(one_gas *gas);
    // Adds the gas's reaction and, with redox on, its gas redox pair; the reaction or none.
    one_rxn *add_gas_reaction(one_gas *gas);
    // Builds the gas redox pair of a gas reaction that names O2(aq).
    void check_redox_gasRxn(one_gas *gas, one_rxn *rxn);
    // Removes the named gas of a table row and its reaction: 0, gas_not_in_batch or
    // gas_is_fixed (with a message). removed_rxn gets the reaction's name when one went.
    int remove_gas(int row, const QString &name, QString *removed_rxn);
    // Rebuilds solutes and reactions from the batch's elements and gases.
    void reset_data();

    // Builds a chemical system from nothing but element names: hydrogen and oxygen (fixed)
    // and the given elements from the loaded data, the hydration reaction, the reactions
    // and solutes the collection rules bring, O2(aq) and the water half reaction with
    // redox on. The batch needs a control set. 0, or element_not_in_database with a
    // message per element the loaded data lacks (the others are still added).
    int assemble_system(const QList<QString> &elements);
    // Copies the essential names and the B-dot table of the loaded data into the batch.
    void copy_essentials();
    // Installs the water redox half reaction and its pair record in the batch.
    void install_water_redox();
    // 0 with redox off or with the water half reaction and its pair in the batch;
    // water_redox_missing with a message otherwise.
    int verify_water_redox();

    // --- redox pairs (chemsys_redox.cpp)
    // Rebuilds the batch's compiled pair list from the loaded redox reactions.
    void compile_redoxPairsList();
    // The redox record of a redox-pair reaction: one new unowned record holding every pair
    // of species of one redox element on opposite sides (positions 0 and 1 the first
    // pair), as a list of one; empty when it forms no pair, or when its only pair's
    // element is known nowhere or a later pair's element is known nowhere.
    QList<one_rxnRedox *> evaluate_redoxRxn(one_rxn *rxn);
    // The one element other than H, O and C of a species, else empty.
    QString evaluate_redoxElement(one_solute *solute);
    // Rebuilds the batch's redox pairs from the project's, bound to the batch's records;
    // true when a name was not found.
    bool collect_redoxRxns(sim_data *project);

    // A choice of redox pairs for one element, as the element browser hands it over.
    struct redox_choice
    {
        QList<one_solute *> solutes_all;      // distinct solutes of the listed pairs
        QList<one_rxnRedox *> pairs_selected;
        QList<one_rxnRedox *> pairs_unused;
        QList<one_solute *> solutes_selected; // distinct solutes of the chosen pairs
        QList<one_solute *> solutes_unused;   // listed solutes no chosen pair uses
    };
    // What is wrong with a choice: the coupling rule, then the basis-solute rule; empty
    // when both hold.
    QList<QString> check_redox_choice(one_element *element, const redox_choice &choice);
    // Adds the reactions the chosen pairs need and the pairs themselves; true, with the
    // report in the messages, when the choice was rejected and nothing was added.
    bool add_redoxComponents(one_element *element, const redox_choice &choice);

private:
    sim_data *sd() const;
    sim_data *db() const;
    bool redox_on() const;
    void message(const QString &line);
    // Whether the name is the batch's hydrogen or oxygen.
    bool is_H_or_O(const QString &name) const;

    sbatch *batch;
    dbreader *reader;
    std::shared_ptr<dbreader> empty_reader; // stands in for a missing reader
    copy_struct copier;
    allocate_struct allocator;
};
