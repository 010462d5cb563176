// Work storage of the chemistry, made once per run when the species and the grid are
// final: per cell a Newton record, an activity record and a dense system; one set more
// for the water compositions; the transport terms; the nucleation record; the
// Debye-Hueckel coefficients.
#include "tovubk.h"

#include <algorithm>

namespace {

// A, B and B-dot as polynomials of degree 7 in T (Celsius), lowest power first.
constexpr double dh_table[3][8] = {
    {0.4939, 0.000551864, 6.40823e-06, -2.12725e-08, 7.73171e-11, 7.08626e-14, -1.08862e-15, 2.52078e-18},
    {0.3253, 0.000125322, 6.81834e-07, -4.38528e-09, 2.60533e-11, -9.16757e-14, 1.51754e-16, -5.6001e-20},
    {0.0374, 0.000211122, -4.18636e-06, 7.93978e-08, -8.98478e-10, 5.38038e-12, -1.57468e-14, 1.74444e-17}};

} // namespace

pt_rxn_C tovubk::allocate_rxn_c() const
{
    const std::size_t ns = static_cast<std::size_t>(NSOLUTE) + 1;
    pt_rxn_C c;
    c.molar.assign(ns, 0.0);
    c.molal.assign(ns, 0.0);
    c.ln_molal.assign(ns, 0.0);
    c.molar_old.assign(ns, 0.0);
    c.molal_old.assign(ns, 0.0);
    c.surface_factor.assign(static_cast<std::size_t>(NRXN_KIN) + 1, 0.0);
    c.rate_deriv.assign(static_cast<std::size_t>(NRXN_KIN) + 1, 0.0);
    c.total_start.assign(static_cast<std::size_t>(NELEM) + 1, 0.0);
    return c;
}

pt_rxn_DH tovubk::allocate_rxn_dh() const
{
    const std::size_t ns = static_cast<std::size_t>(NSOLUTE) + 1;
    pt_rxn_DH dh;
    dh.gamma.assign(ns, 1.0);
    dh.ln_gamma.assign(ns, 0.0);
    dh.log_gamma.assign(ns, 0.0);
    return dh;
}

pt_numeric_mat tovubk::allocate_numeric_mat(int n)
{
    pt_numeric_mat mat;
    mat.n = n;
    mat.pivot.assign(static_cast<std::size_t>(std::max(n, 0)) + 1, 0);
    // Rows of n + 2: the elimination solvers keep the right-hand side in column n + 1.
    mat.matrix = allocate_double_2d(n, n + 1);
    mat.rhs.assign(static_cast<std::size_t>(std::max(n, 0)) + 1, 0.0);
    mat.scale.assign(static_cast<std::size_t>(std::max(n, 0)) + 1, 0.0);
    return mat;
}

void tovubk::allocate_fixed_rxn()
{
    // One unknown per solute: one balance per element and one law per equilibrium.
    if (OPT_WRI > 0 && NSOLUTE > 0 && NELEM + NRXN_EQ != NSOLUTE) {
        say("\t##  %d elements and %d equilibrium reactions for %d solutes.\n", NELEM, NRXN_EQ, NSOLUTE);
        simulation_terminate("ELEMENTS AND EQUILIBRIUM REACTIONS DO NOT MATCH THE SOLUTES");
    }
    const int ncells = static_cast<int>(cell_list.size()) - 1;
    rxn_c.assign(1, pt_rxn_C{});
    rxn_mat.assign(1, pt_numeric_mat{});
    rxn_dh.assign(1, pt_rxn_DH{});
    for (int p = 1; p <= ncells; ++p)
        rxn_c.push_back(allocate_rxn_c());
    rxn_c_setup = allocate_rxn_c();
    for (int p = 1; p <= ncells; ++p)
        rxn_mat.push_back(allocate_numeric_mat(NSOLUTE));
    rxn_mat_setup = allocate_numeric_mat(NSOLUTE);
    transport_terms.allocate(ncells, NSOLUTE);
    nucl_solids = pt_nucl_solids{};
    for (int n = 0; n < 3; ++n) {
        dh_coef[n][0] = 0.0;
        for (int a = 1; a <= 8; ++a)
            dh_coef[n][a] = dh_table[n][a - 1];
    }
    for (int p = 1; p <= ncells; ++p)
        rxn_dh.push_back(allocate_rxn_dh());
    rxn_dh_setup = allocate_rxn_dh();
}
