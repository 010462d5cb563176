#pragma once
// Work records of the simulator's numerics: the Newton record and the activity record of
// one pore water, the record of one dense linear system and the nucleation record.
// Made once per run by allocate_fixed_rxn (tovubk_work_storage.cpp), 1-based like every
// other list of the simulator, and reused by every solve.

#include "sim_arrays.h"

#include <algorithm>
#include <vector>

// Newton work vectors of one cell's chemical solve (or of a water composition).
struct pt_rxn_C
{
    std::vector<double> molar;          // [1..NSOLUTE] mol/L of the iterate
    std::vector<double> molal;          // [1..NSOLUTE] mol/kg of the iterate: the unknowns
    std::vector<double> ln_molal;       // [1..NSOLUTE]
    std::vector<double> molar_old;      // [1..NSOLUTE] previous iterate
    std::vector<double> molal_old;      // [1..NSOLUTE] start values, then the previous iterate
    std::vector<double> surface_factor; // [1..NRXN_KIN] rate to amount over the step
    std::vector<double> rate_deriv;     // [1..NRXN_KIN] q |drive|^(q-1)
    std::vector<double> total_start;    // [1..NELEM] element totals at the start of the step
    double porosity = 0.0;              // the cell's porosity at the end of the step, by its last solve
};

// Activity coefficients and ionic strength of one pore water.
struct pt_rxn_DH
{
    std::vector<double> gamma;     // [1..NSOLUTE], 1 when created
    std::vector<double> ln_gamma;  // [1..NSOLUTE]
    std::vector<double> log_gamma; // [1..NSOLUTE] as the B-dot model gives it
    double ionic_strength = 0.0;   // mol/kg
};

// One dense linear system of order n, solved in place.
struct pt_numeric_mat
{
    int n = 0;
    std::vector<int> pivot;     // [1..n] LU interchanges, or the permutation of the unknowns
    sim_array_2d matrix;        // [1..n][1..n+1]; slot n+1 holds the right-hand side of two solvers
    std::vector<double> rhs;    // [1..n] right-hand side on entry, solution on exit
    std::vector<double> scale;  // [1..n] implicit row scaling of the LU decomposition
};

// Size and number of the grains a nucleation starts with.
struct pt_nucl_solids
{
    double number_density = 0.0; // grains per cm3
    double radius = 0.0;         // cm
    double length = 0.0;         // cm
    double prism_c = 0.0;        // cm
    double cement_length = 0.0;  // cm; nothing sets it, so cement nucleates at zero thickness
};

// One neighbour's share of a cell's transport source: the neighbour's molar value times
// the link's coefficient, one per solute for diffusion across a face, one for the water a
// face brings from the neighbour.
struct pt_transport_link
{
    int position = 0;      // the cell, in the flat cell list
    int neighbour = 0;     // the model cell across the face
    double coef = 0.0;     // advective: 1/s, the face's inflow over the cell's bulk volume
    bool diffusive = true;
    std::size_t coefs = 0; // diffusive: where its coefficients [1..NSOLUTE] start in link_coef
};

// The transport rate of every cell and solute, per litre of the cell's bulk volume and
// linear in its own molar value:
// rate = (diffusive_diag + advective_diag) molar + diffusive_source + advective_source.
// Built face by face: each face's exchange is taken from one cell as it is given to the
// other, so that no element is made or lost across it. Indexed by the cell's position in
// the flat cell list and by solute. Within a step only the neighbours' values change, so
// the sources are the fixed parts (what boundary cells give) plus the links to the
// model's own cells, summed again for every pass.
struct pt_transport_terms
{
    int nsolute = 0;
    std::vector<double> diffusive_diag, advective_diag, diffusive_source, advective_source;
    std::vector<double> fixed_diffusive, fixed_advective;
    std::vector<pt_transport_link> links;
    std::vector<double> link_coef; // the diffusive links' coefficients, NSOLUTE + 1 per link
    // The part of the diagonal that crosses an open boundary of the model (inflow and
    // outflow water); with the fixed sources, all that crosses it.
    std::vector<double> boundary_diag;
    std::vector<double> outflow; // [1..] each cell's net outflow through the faces between cells, cm3/s

    void allocate(int ncells, int nsolutes)
    {
        nsolute = nsolutes;
        const std::size_t size = (static_cast<std::size_t>(ncells) + 1) * (static_cast<std::size_t>(nsolutes) + 1);
        for (std::vector<double> *v : {&diffusive_diag, &advective_diag, &diffusive_source, &advective_source,
                                       &fixed_diffusive, &fixed_advective, &boundary_diag})
            v->assign(size, 0.0);
        links.clear();
        links.reserve(static_cast<std::size_t>(ncells) * 9);
        link_coef.clear();
        link_coef.reserve(size * 6);
    }
    std::size_t at(int position, int m) const
    {
        return static_cast<std::size_t>(position) * (static_cast<std::size_t>(nsolute) + 1) + static_cast<std::size_t>(m);
    }
    void clear()
    {
        for (std::vector<double> *v : {&diffusive_diag, &advective_diag, &diffusive_source, &advective_source,
                                       &fixed_diffusive, &fixed_advective, &boundary_diag})
            std::fill(v->begin(), v->end(), 0.0);
        links.clear();
        link_coef.clear();
    }
};
