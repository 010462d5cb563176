#pragma once
// Speciation engine: one water of a batch, solved for the natural logarithms of the
// species' molalities by a damped Newton-Raphson iteration on the mass-action,
// mass-balance, charge-balance and condition equations. One engine performs one run:
// construct, driver(), listErrorMsgs(), results(), destroy.
//
// The work is split by duty: sim0D_transfer.cpp copies the batch and the water into
// the solver records, sim0D_jacobian.cpp builds the residuals and the Jacobian, and
// sim0D_driver.cpp iterates and reports.

#include "global.h"
#include "mat_solver.h"
#include "one_chargeBalance_setup.h"
#include "sim_records.h"
#include "sim_rxn_prop.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

struct sim_data;
struct one_water;
struct one_water_result;
struct one_rxn;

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
    // New result record of the run (the caller owns it); valid after any driver() exit.
    one_water_result *results();
    // Error texts of the run; a non-empty list means the run failed.
    QList<QString> listErrorMsgs() const { return errors; }

    // --- transfer of the batch and the water (run by driver)
    void transfer_data();
    pt0D_rxn *transfer_data_one_rxn(one_rxn *rxn);
    void transfer_data_water();
    void setup_mat_solver();
    void setup_pt_rxn_C();

    // --- equations (run by driver once per run / once per pass)
    void setup_charge_balance();
    void setup_alkalinity();
    // Fills the linear system with F and J for the current molalities; 0 on success,
    // 1 when the equations do not give one row per unknown.
    int sim0D_spcn_jacobianMatrix(const pt0D_rxn_DH *block);
    void chargeBalance_system_check(one_chargeBalance_setup *setup, std::vector<double> gamma,
                                    std::vector<double> molality);

    // --- read access to the run's records (tests and reports)
    const sim_ctrl *control() const { return ctrl.get(); }
    const sim_model *model() const { return mdl.get(); }
    const pt0D_water *water_conditions() const { return wset.get(); }
    const pt0D_numeric_mat *numeric_mat() const { return nmat.get(); }
    const pt0D_rxn_C *concentrations() const { return conc.get(); }
    // First row of each condition of water_conditions()->sets, -1 when it gives none.
    const std::vector<int> &condition_rows() const { return condRow; }
    int charge_balance_condition() const { return cbidx; }
    int alkalinity_condition() const { return alkidx; }

private:
    // Checks of the transferred model that would otherwise read out of range or give a
    // silent wrong value; each problem adds an error text.
    void check_model();
    // Folds the Eh reaction into redox couples written with O2(g), by the foundation's
    // fold, which the reported Eh uses as well.
    void fold_o2g_couples();
    // log10 K of the Eh reaction at T from the batch's table, the foundation's interpolation.
    double eh_reaction_logK(double T, bool *ok) const;
    void add_nernst_row(int row, const pt0D_rxn &rxn, const pt0D_rxn_property &prop, const pt0D_rxn_DH *block);
    void add_reaction_row(int row, const pt0D_rxn &rxn, double lnK, const pt0D_rxn_DH *block,
                          pt0D_rxn_property *prop);
    void add_mass_balance_row(int row, const pt0D_water_set &set);
    void run_passes();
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
    std::unique_ptr<pt0D_numeric_mat> nmat;
    std::unique_ptr<pt0D_water> wset;
    std::unique_ptr<pt0D_rxn_DH> lastBlock;

    // Charge balance and alkalinity rows.
    std::vector<double> cbcharge;
    int cbidx = 0;
    std::vector<double> alkweight;
    double alktarget = 0.0;
    int alkidx = 0;

    std::vector<int> condRow;      // first row of each condition
    QHash<QString, int> speciesByName; // species position of each name, first match
    bool runError = false;         // an error ended (or prevented) the passes
};
