// Solute concentrations of a water composition: each species line fixes a linear
// combination of molalities, and the water's reactions hold at equilibrium together
// with every equilibrium reaction of the run. Newton on ln(molality) with B-dot
// activity corrections, and an optional charge balance on chloride.
#include "tovubk.h"

#include "sim_text.h"

#include <cmath>

namespace {

// Turns the constraints of one water into a set of molalities and stores them on it, both molar
// and molal. The constraints are checked to form a square system, which is then solved pass by
// pass in the setup records, separate from those of the cells. Each pass rebuilds the activity
// terms, matrix and residuals from the latest molalities, and the charge balance may shift
// chloride and its target before the next pass. allocate_fixed_rxn must have sized the setup
// records beforehand.
constexpr double ln10 = 2.302585092994046;

} // namespace

void tovubk::water_composition(pt_water &water, double pressure, double temperature, double density)
{
    water.density = water_property_density_waterset(water);
    water_composition_set(water, pressure, temperature, density);
}

void tovubk::water_composition_check(const pt_water &water)
{
    // The Newton system must be square, and every row usable.
    const int rows = NRXN_EQ + water.nrxn + water.nsp;
    // With 8 solutes, 3 equilibria and 1 reaction leave room for exactly 4 species lines.
    if (rows != NSOLUTE) {
        say("\t##  WATER %d [ %s ] : %d equilibria, %d reactions and %d species lines for %d solutes.\n",
            water.index, water.name.c_str(), NRXN_EQ, water.nrxn, water.nsp, NSOLUTE);
        simulation_terminate("WATER COMPOSITION : CONSTRAINTS AND SOLUTES DIFFER IN NUMBER");
    }
    // The index later selects from rxn_kin and ln_k_kin, whose entries count from 1, so 0 is
    // refused along with anything above NRXN_KIN.
    for (int j = 1; j <= water.nrxn; ++j)
        if (water.rxn_index[j] < 1 || water.rxn_index[j] > NRXN_KIN) {
            say("\t##  WATER %d [ %s ] : RXN [ %s ] is no kinetic reaction.\n", water.index, water.name.c_str(),
                water.rxn_name[j].c_str());
            simulation_terminate("WATER COMPOSITION : RXN NOT IN THE KINETIC REACTIONS");
        }
    // The residual takes logarithms of the target and of the summed terms, so a zero target or an
    // empty line would make it infinite. The negated comparison also catches NaN.
    for (int s = 1; s <= water.nsp; ++s)
        if (!(water.species[s].value > 0.0) || water.species[s].nterms < 1) {
            say("\t##  WATER %d [ %s ] : species line %d has no positive target.\n", water.index, water.name.c_str(),
                s);
            simulation_terminate("WATER COMPOSITION : SPECIES LINE WITHOUT A POSITIVE TARGET");
        }
}

void tovubk::water_composition_set(pt_water &water, double pressure, double temperature, double density)
{
    water_composition_check(water);
    // Zero, negative or NaN density falls back to the reference, since d divides the starting
    // values below.
    const double d = density > 0.0 ? density : water_density_ref;
    pt_rxn_C &c = rxn_c_setup;
    pt_rxn_DH &dh = rxn_dh_setup;
    pt_numeric_mat &mat = rxn_mat_setup;

    // Constants at T, also written into every cell until the reaction step refreshes them.
    std::vector<double> ln_k_eq(static_cast<std::size_t>(NRXN_EQ) + 1, 0.0);
    std::vector<double> ln_k_kin(static_cast<std::size_t>(NRXN_KIN) + 1, 0.0);
    // The member pointer selects which reaction list of the cell is written. g is log10 K: for g =
    // -2, keq is 0.01 and ln_keq about -4.605.
    auto write = [this](std::vector<pt_cell_rxn> pt_cell::*list, int l, double g) {
        for (std::size_t p = 1; p < cell_list.size(); ++p) {
            pt_cell_rxn &r = (cell_list[p].cell->*list)[static_cast<std::size_t>(l)];
            r.keq = std::pow(10.0, g);
            r.ln_keq = g * ln10;
            r.log_keq = g;
        }
    };
    for (int l = 1; l <= NRXN_EQ; ++l) {
        const double g = equil_constant_rxn(rxn_eq[l], pressure, temperature);
        ln_k_eq[l] = g * ln10;
        write(&pt_cell::rxn_eq, l, g);
    }
    // Only reactions named by this water get a constant. ln_k_kin is indexed by reaction number,
    // not by j, and the mass-action rows look it up the same way.
    for (int j = 1; j <= water.nrxn; ++j) {
        const int r = water.rxn_index[j];
        const double g = equil_constant_rxn(rxn_kin[r], pressure, temperature);
        ln_k_kin[r] = g * ln10;
        write(&pt_cell::rxn_kin, r, g);
    }

    // Starting values must be positive for the logarithm. They rise with the index: 0.0011 for
    // solute 1, 0.002 for solute 10.
    for (int i = 1; i <= NSOLUTE; ++i) {
        c.molar[i] = (0.1 * i + 1.0) * 0.001;
        c.molal[i] = c.molar[i] / d;
        c.ln_molal[i] = std::log(c.molal[i]);
    }

    bool converged = false;
    for (int pass = 0; pass <= 20 && !converged; ++pass) {
        ionic_strength_correction(temperature, c, dh);
        mat.n = NSOLUTE;
        // The rows below write only their nonzero entries, so leftovers of the previous pass's
        // factorization must be cleared first.
        for (int i = 1; i <= NSOLUTE; ++i) {
            mat.rhs[i] = 0.0;
            mat.pivot[i] = i;
            std::fill(mat.matrix[i].begin(), mat.matrix[i].end(), 0.0);
        }
        // The residual is the log of the activity product minus ln K. Its derivative by
        // ln(molality) is just nu, because ln_gamma counts as constant within a pass and is
        // refreshed at the start of the next.
        auto mass_action = [&](int row, const pt_rxn &rxn, double ln_k) {
            double sum = 0.0;
            for (int i = 1; i <= NSOLUTE; ++i) {
                const double nu = rxn.coef_by_solute[i];
                if (nu == 0.0)
                    continue;
                sum += nu * (c.ln_molal[i] + dh.ln_gamma[i]);
                mat.matrix[row][i] = nu;
            }
            mat.rhs[row] = sum - ln_k;
        };
        for (int l = 1; l <= NRXN_EQ; ++l)
            mass_action(l, rxn_eq[l], ln_k_eq[l]);
        for (int j = 1; j <= water.nrxn; ++j)
            mass_action(NRXN_EQ + j, rxn_kin[water.rxn_index[j]], ln_k_kin[water.rxn_index[j]]);
        for (int s = 1; s <= water.nsp; ++s) {
            const pt_water_species &entry = water.species[s];
            const int row = NRXN_EQ + water.nrxn + s;
            double sum = 0.0;
            for (int t = 1; t <= entry.nterms; ++t)
                sum += entry.coef[t] * c.molal[entry.solute[t]];
            // The residual is logarithmic too, so each matrix entry is that term's share of the
            // sum. Terms of 0.03 and 0.01 against a target of 0.02 give entries 0.75 and 0.25 and
            // a residual of ln 2.
            mat.rhs[row] = std::log(sum) - std::log(entry.value);
            for (int t = 1; t <= entry.nterms; ++t)
                mat.matrix[row][entry.solute[t]] = entry.coef[t] * c.molal[entry.solute[t]] / sum;
        }

        double parity = 1.0;
        if (ludcmp(mat.matrix, NSOLUTE, mat.pivot, parity, mat.scale) != lu_done) {
            // A singular system has no composition to offer.
            say("\t##  WATER %d [ %s ] : composition system singular at pass %d.\n", water.index, water.name.c_str(),
                pass);
            simulation_terminate("WATER COMPOSITION : SINGULAR SYSTEM");
        }
        // From here rhs holds the Newton steps in ln(molality), no longer the residuals.
        lubksb(mat.matrix, NSOLUTE, mat.pivot, mat.rhs);

        double change = 0.0;
        for (int i = 1; i <= NSOLUTE; ++i) {
            c.molal_old[i] = c.molal[i];
            const double step = mat.rhs[i];
            // Subtracting in log space scales the molality and cannot turn it negative: a step of
            // 0.693 halves it.
            const double m = std::exp(std::log(c.molal[i]) - step);
            // A refused value keeps the logarithms finite; NaN is refused too.
            if (m >= 1e-25 && m <= 200.0)
                c.molal[i] = m;
            // A refused step still counts, so a solute held at its old value by a large step
            // prevents convergence.
            change += std::fabs(step);
        }
        // This must come before the logarithms and molar values are refreshed, or they would miss
        // the adjusted chloride.
        if (OPT_CHARGE == 1 && idaq_cl > 0)
            water_charge_balance(water);
        for (int i = 1; i <= NSOLUTE; ++i) {
            c.ln_molal[i] = std::log(c.molal[i]);
            c.molar[i] = c.molal[i] * d;
        }
        converged = change < 1e-6; // false for a NaN step
    }

    water.composed = true;
    water.pressure = pressure;
    water.temperature = temperature;
    // The last iterate is stored even without convergence; composed then tells whether it is a
    // solution.
    for (int i = 1; i <= NSOLUTE; ++i) {
        water.conc[i] = c.molar[i];
        water.conc_molal[i] = c.molal[i];
    }
    if (!converged) {
        water.composed = false;
        unresolved_waters.push_back(sim_text::format("[ %s ] at %lg C", water.name.c_str(), temperature));
        say("\n  problem resolving water composition %d", water.index);
        say(" temperature %lg (C) :", temperature);
        say("\n");
        for (int i = 1; i <= NSOLUTE; ++i)
            say(" %30s : [ %12.4le ]\n", solutes[i].name.c_str(), c.molar[i]);
        get_cr();
    }
}

void tovubk::water_charge_balance(pt_water &water)
{
    pt_rxn_C &c = rxn_c_setup;
    const int cl = idaq_cl;
    double z = 0.0;
    for (int i = 1; i <= NSOLUTE; ++i)
        z += solutes[i].charge * c.molal[i];
    // An imbalance of 1 or more, or NaN, is left alone, and a zero charge would divide by zero
    // below.
    if (!(std::fabs(z) < 1.0) || solutes[cl].charge == 0.0)
        return;
    // Chloride takes up the imbalance: a positive excess needs more chloride.
    const double balanced = c.molal[cl] - z / solutes[cl].charge;
    if (!(balanced > 0.0)) {
        say("\t >  WATER %d : charge balance on cl- skipped, imbalance %lg.\n", water.index, z);
        return;
    }
    c.molal[cl] = balanced;
    // The target moves along with chloride, or the next pass would pull it back. With charge -1
    // and z = 0.002, a molality of 0.1 becomes 0.102 and the target grows by 0.002. The change
    // stays in the water after the solve.
    if (water.cl_entry >= 1 && water.cl_entry <= water.nsp)
        water.species[water.cl_entry].value += z;
}
