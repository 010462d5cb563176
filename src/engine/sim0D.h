#pragma once
// Speciation engine: one water of a batch, solved for the natural logarithms of the
// species' molalities by a damped Newton-Raphson iteration on the mass-action,
// mass-balance, charge-balance and condition equations. One engine performs one run:
// construct, driver(), listErrorMsgs(), results(), destroy.
//
// The work is split by duty: sim0D_transfer.cpp copies the batch and the water into
// the solver records, sim0D_water.cpp turns the water's conditions into condition sets,
// sim0D_jacobian.cpp builds the residuals and the Jacobian, sim0D_start.cpp makes the
// starting point, sim0D_driver.cpp iterates and sim0D_results.cpp reports. Each Newton
// step is solved on the reduced system of sim_reduced_step.

#include "foundation/global.h"
#include "mat_solver.h"
#include "name_index.h"
#include "one_chargeBalance_setup.h"
#include "sim_records.h"
#include "sim_reduced_step.h"
#include "sim_rxn_prop.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <vector>

struct sim_data;
struct one_water;
struct one_water_result;
struct one_rxn;
struct one_elementComp;

class sim0D
{
public:
    sim0D();
    ~sim0D();
    sim0D(const sim0D &) = delete;
    sim0D &operator=(const sim0D &) = delete;

    // One run on water of the batch sdata (both only read); true when the run failed:
    // an error stopped it or it did not converge. cb receives the per-pass charge sums.
    bool driver(sim_data *sdata, one_chargeBalance_setup *cb, one_water *water);
    // New result record of the run, for its owner's attach_result; valid after any driver() exit.
    std::unique_ptr<one_water_result> results();
    // Error texts of the run; a non-empty list means the run failed.
    QList<QString> listErrorMsgs() const { return errors; }

    // --- transfer of the batch and the water (run by driver)
    void transfer_data();
    // New record of a batch reaction mapped onto the species; the caller owns it.
    pt0D_rxn *transfer_data_one_rxn(one_rxn *rxn);
    void transfer_data_water();
    void setup_mat_solver();
    void setup_pt_rxn_C();

    // --- equations (run by driver once per run / once per pass)
    void setup_charge_balance();
    void setup_alkalinity();
    // Fills the full linear system (numeric_mat) with F and J for the current
    // molalities; 0 on success, 1 when the equations do not give one row per unknown.
    int sim0D_spcn_jacobianMatrix(const pt0D_rxn_DH *block);
    void chargeBalance_system_check(one_chargeBalance_setup *setup, std::vector<double> gamma,
                                    std::vector<double> molality);

    // --- read access to the run's records (tests and reports)
    const sim_ctrl *control() const { return ctrl.get(); }
    const sim_model *model() const { return mdl.get(); }
    const pt0D_water *water_conditions() const { return wset.get(); }
    // The full system as sim0D_spcn_jacobianMatrix last filled it; null before.
    const pt0D_numeric_mat *numeric_mat() const { return fullmat.get(); }
    // The reduced system of the last pass, one unknown per basis species.
    const pt0D_numeric_mat *reduced_mat() const { return nmat.get(); }
    const sim_reduced_step &reduction() const { return reduced; }
    const pt0D_rxn_C *concentrations() const { return conc.get(); }
    // Activity block of the last pass.
    const pt0D_rxn_DH *activity_block() const { return lastBlock.get(); }
    // Species held at the lower molality bound whose equilibrium molality lies below it.
    const std::vector<int> &species_below_bound() const { return belowBound; }
    // Sweeps of the starting point made before the first pass.
    int start_sweeps() const { return startSweeps; }
    // First row of each condition of water_conditions()->sets, -1 when it gives none.
    const std::vector<int> &condition_rows() const { return condRow; }
    int charge_balance_condition() const { return cbidx; }
    int alkalinity_condition() const { return alkidx; }

private:
    // The steps of transfer_data: the species with their compositions, the aqueous and
    // gas reactions, the swap reactions of the water's conditions, the redox couples.
    void transfer_data_species();
    void transfer_data_reactions();
    void transfer_data_swaps();
    void transfer_data_redox();
    // Fills rec from a batch reaction (transfer_data_one_rxn in place). Returns the
    // species of its first entry, the one it forms, or -1.
    int fill_one_rxn(one_rxn *rxn, pt0D_rxn &rec);
    // The steps of transfer_data_water: the element conditions, then the O2(aq) one.
    void transfer_element_conditions();
    void transfer_o2_condition(const one_elementComp *c);
    // A term of a condition's balance: the species of that name (-9 when none) and coef.
    void add_term(pt0D_water_set &set, const QString &name, double coef);
    // Every solute holding the element, with its coefficient, or the one solute named.
    void element_terms(pt0D_water_set &set, const one_elementComp *c);
    // A total concentration: the water for O, H+ (or the fixed pH) for H, else the element's solutes.
    void total_condition(pt0D_water_set &set, const one_elementComp *c, int i);
    // Saturation with the solid named by the condition.
    void solid_condition(pt0D_water_set &set, const one_elementComp *c);
    // A gas at the fugacity of the water's gas condition.
    void gas_condition(pt0D_water_set &set, const one_elementComp *c);
    // The swap reaction of that name, the last match, into set.swapidx; false when none.
    bool find_swap(pt0D_water_set &set, const QString &name);
    // The redox couple of the condition: its swap reaction, equation and solute pair.
    void set_redox_pair(pt0D_water_set &set, const one_elementComp *c);
    // Checks of the transferred model that would otherwise read out of range or give a
    // silent wrong value; each problem adds an error text.
    void check_model();
    // The steps of check_model: the solver method and H2O, one reaction's log K form,
    // one condition, and a redox-pair condition's couple.
    void check_solver_settings();
    void check_log_k_form(const pt0D_rxn &r);
    void check_condition(int k);
    void check_redox_condition(const pt0D_water_set &s, const QString &el);
    // Folds the electron carriers into the redox couples of Nernst conditions written
    // with O2(g) (the Eh reaction) or O2(aq) (the water half reaction), by the
    // foundation's fold, which the reported Eh uses as well.
    void fold_o2_couples();
    // log10 K of the Eh reaction at T from the batch's table, the foundation's interpolation.
    double eh_reaction_logK(double T, bool *ok) const;
    // What a row of the system is: constant rows are factorised once per run.
    enum class row_kind { none, reaction, fixed, mass_balance, charge_balance, alkalinity };
    // Builds the sparse rows of the current molalities (with constantOnly, once the
    // constant rows are known, only those); 0, or 1 when they are not one per unknown.
    int build_equations(const pt0D_rxn_DH *block, bool constantOnly = false);
    // The steps of build_equations, in their order; a cursor carries the next row.
    struct row_cursor;
    // Sizes the rows and packs the mass-action terms, once per run.
    void prepare_equations();
    // setDistinct of every condition: its balance names no species twice.
    void mark_distinct_balances();
    // The terms of the aqueous and gas reactions in row order, into packedTerms.
    void pack_reaction_rows();
    // One mass-action row per aqueous reaction (not serving a couple) and gas reaction.
    void build_reaction_rows(row_cursor &c, const pt0D_rxn_DH *block);
    // The rows of every condition, in the order of the sets.
    void build_condition_rows(row_cursor &c, const pt0D_rxn_DH *block);
    // The next row for condition k, kept as its first row.
    int take_row(row_cursor &c, std::size_t k);
    // The row of condition k: a solid or gas swap, fixed pH or [H+], or its balance.
    void build_condition_row(row_cursor &c, std::size_t k, const pt0D_rxn_DH *block);
    // The rows of a redox-pair condition: its balance, then the Nernst or ratio row.
    void build_redox_rows(row_cursor &c, std::size_t k, const pt0D_rxn_DH *block);
    // Position in formed of swap reaction s.
    std::size_t swap_formed(std::size_t s) const;
    // Says once, on the first pass, that the rows are not one per unknown.
    void report_row_count(int rows);
    // First row of condition cond, which a replacement row takes; -1 when it has none.
    int replaced_row(int cond) const;
    // Row i as start + sum w m (charge balance, alkalinity), scaled and trimmed on its own.
    void build_weighted_row(int i, row_kind kind, int cond, const std::vector<double> &weight, double start,
                            bool trim, double trimValue);
    // Every row written to largest entry 1; the trim drops entries below csjtrim.
    void scale_rows(const row_cursor &c);
    pt0D_eqn_row &begin_row(int i, row_kind kind, int cond, int prefer);
    void set_entry(pt0D_eqn_row &r, int j, double v);
    void add_nernst_row(pt0D_eqn_row &r, const pt0D_rxn &rxn, const pt0D_rxn_property &prop,
                        const pt0D_rxn_DH *block);
    void add_reaction_row(pt0D_eqn_row &r, const pt0D_rxn &rxn, double lnK, const pt0D_rxn_DH *block,
                          pt0D_rxn_property *prop);
    void add_mass_balance_row(pt0D_eqn_row &r, const pt0D_water_set &set, bool distinct);
    bool row_is_constant(int i) const;
    // Factorises the constant rows; false when they are dependent.
    bool analyse_equations();
    // The starting point of the iteration from the totals and the constant rows.
    void start_values(sim_rxn_prop &prop);
    // The working state of start_values and its steps.
    struct start_point;
    // The Newton-Raphson passes until convergence, an error or the iteration limit.
    void run_passes(sim_rxn_prop &prop);
    // The first build of the equations and the factorisation of the constant rows;
    // false, with the error, when the rows are not one per unknown or are dependent.
    bool structure_equations(sim_rxn_prop &prop);
    // The factor on the basis step dB that keeps its longest entry within the bound.
    double basis_step_scale(const double *dB) const;
    // The errors of a run that did not converge (firstNonFinite: the first pass whose step
    // was not a number, 0 for none), and the species held at a bound.
    void report_end_of_passes(int firstNonFinite);
    // The steps of driver before the passes: log K at the water temperature (with the
    // fold of a couple written with O2), and the raw start values.
    void evaluate_log_k(sim_rxn_prop &prop);
    void fold_carrier_log_k(const pt0D_rxn &s, pt0D_rxn_property &p, double T);
    void raw_start_values();
    // Applies the step in mdl->dx with the clip; returns the summed |step| that counts.
    // held receives the species settled at the lower bound, pressing those held at the
    // upper bound whose step points further up.
    double apply_step(bool *nonFinite, std::vector<int> *held, std::vector<int> *pressing);
    void final_quantities();
    bool fail(const QString &text);

    global gl;
    mat_solver msolver;

    sim_data *sdata = nullptr;
    one_water *water = nullptr;
    one_chargeBalance_setup *cbsetup = nullptr;
    std::unique_ptr<sim_ctrl> ctrl;
    std::unique_ptr<sim_model> mdl;
    QList<QString> errors;
    std::unique_ptr<pt0D_rxn_C> conc;
    std::unique_ptr<pt0D_rxn_DHref> dhref;
    std::unique_ptr<pt0D_numeric_mat> nmat;     // reduced system of a pass
    std::unique_ptr<pt0D_numeric_mat> fullmat;  // full system, on request
    std::unique_ptr<pt0D_water> wset;
    std::unique_ptr<pt0D_rxn_DH> lastBlock;

    // Charge balance and alkalinity rows.
    std::vector<double> cbcharge;
    int cbidx = 0;
    std::vector<double> alkweight;
    double alktarget = 0.0;
    int alkidx = 0;

    std::vector<int> condRow;      // first row of each condition
    name_index speciesByName;      // species position of each name, first match
    QSet<QString> o2Gases;         // names of the batch's O2 gases
    // What a name stands for in a reaction: an O2 gas, O2(aq), H2O or H+, or another species.
    enum class species_role : unsigned char { other, o2_gas, o2_aq, water_or_proton };
    species_role role_of(const QString &name) const;
    std::vector<species_role> speciesRole; // role of each species, by position
    // The batch's texts of the species (name, formula) and reactions, for the results.
    std::vector<std::pair<QString, QString>> speciesText;
    std::vector<QString> fastNames;
    std::vector<QString> gasNames;
    bool runError = false;         // an error ended (or prevented) the passes

    // Sparse rows of the pass and what each one is.
    std::vector<pt0D_eqn_row> eqn;
    std::vector<row_kind> rowKind;
    std::vector<int> rowCond;      // condition of a condition row, -1 for a reaction
    std::vector<int> rowPrefer;    // species a constant row pivots on by preference
    std::vector<int> formed;       // species each reaction forms, from the transfer: aqueous, gas, swap
    // The mass-action rows in row order, their terms packed in packedTerms.
    struct packed_row
    {
        const pt0D_rxn *rxn;
        pt0D_rxn_property *prop;
        int prefer;
        std::size_t begin, end;
    };
    std::vector<packed_row> packedRows;
    std::vector<std::pair<int, double>> packedTerms;
    std::vector<long long> markStamp; // row stamp of the species' entry in the current row
    std::vector<int> markPos;      // its position in that row
    long long rowStamp = 0;
    std::vector<char> setDistinct; // the balance of each condition names no species twice
    std::vector<char> rowFrozen;   // constant rows, once factorised
    std::vector<double> rowScale;  // 1 / largest entry of each row at its last build
    bool frozenRow = false;        // the row being built keeps its Jacobian
    int eqnRows = 0;               // rows the last build wrote
    bool eqnReady = false;
    bool rowCountReported = false;
    sim_reduced_step reduced;
    std::vector<int> rowOwner;     // basis species each reduced row starts from, -1 none
    std::vector<int> belowBound;
    std::vector<int> aboveBound;   // held at the upper bound, pushed further up
    int startSweeps = 0;
};
