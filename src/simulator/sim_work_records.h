#pragma once
// Work records of the simulator's numerics: the Newton record and the activity record of
// one pore water, the record of one dense linear system and the nucleation record.
// Made once per run by allocate_fixed_rxn (tovubk_work_storage.cpp), 1-based like every
// other list of the simulator, and reused by every solve.

#include "sim_arrays.h"

#include <algorithm>
#include <cstddef>
#include <vector>

struct pt_cell_solute;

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
    double solid_content = 0.0;         // a solid's moles in the balances' units, per mol/cm3 of its volume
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

// One face between two model cells, b one up along an axis, measured once for the run:
// its area, the distances from the two centres to it, and for each step its diffusive
// conductances and the water it brings into either side.
struct pt_transport_face
{
    int a = 0, b = 0;                  // the cells, in the flat cell list
    int axis = 0;                      // 0 x, 1 y, 2 z
    double area = 0.0;                 // cm2
    double to_a = 0.0, to_b = 0.0;     // cm
    std::size_t coefs = 0;             // where its conductances [1..NSOLUTE] (cm3/s) start in link_coef
    double into_a = 0.0, into_b = 0.0; // cm3/s of water it brings into a from b, and into b from a
};

// One neighbour's share of a cell's transport source: the neighbour's molar value times
// its face's conductance over the cell's bulk volume, and times the inflow from it over
// that volume.
struct pt_transport_link
{
    int neighbour = 0;
    const pt_cell_solute *from = nullptr; // the neighbour's solutes
    std::size_t coefs = 0;                // its face's conductances in link_coef
    double inverse_volume = 0.0;          // 1/cm3, of the cell
    double inflow = 0.0;                  // 1/s, the water the face brings over the cell's bulk volume
    std::size_t face = 0;                 // the face, in faces
    bool into_a = false;                  // the face's inflow is its into_a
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
    // What boundary cells give, and the part of the diagonal that crosses an open boundary
    // of the model (inflow and outflow water): with them, all that crosses it. Written at
    // the open cells only.
    std::vector<double> fixed_diffusive, fixed_advective, boundary_diag;
    std::vector<int> open_cells;        // the cells with a face open to boundary water, each once
    std::vector<unsigned char> is_open; // [1..] whether a cell is among them
    // The faces between model cells and each cell's links across them, those of cell p
    // from first_link[p] to first_link[p + 1]; made at the first step of a run.
    std::vector<pt_transport_face> faces;
    std::vector<double> link_coef; // the faces' conductances, NSOLUTE + 1 per face
    std::vector<pt_transport_link> links;
    std::vector<std::size_t> first_link;
    bool flows_linked = false;   // the links carry the faces' inflows of this step
    std::vector<double> outflow; // [1..] each cell's net outflow through the faces between cells, cm3/s

    void allocate(int ncells, int nsolutes)
    {
        nsolute = nsolutes;
        const std::size_t size = (static_cast<std::size_t>(ncells) + 1) * (static_cast<std::size_t>(nsolutes) + 1);
        for (std::vector<double> *v : {&diffusive_diag, &advective_diag, &diffusive_source, &advective_source,
                                       &fixed_diffusive, &fixed_advective, &boundary_diag})
            v->assign(size, 0.0);
        open_cells.clear();
        is_open.assign(static_cast<std::size_t>(ncells) + 1, 0);
        faces.clear();
        link_coef.clear();
        links.clear();
        first_link.clear();
        flows_linked = false;
    }
    std::size_t at(int position, int m) const
    {
        return static_cast<std::size_t>(position) * (static_cast<std::size_t>(nsolute) + 1) + static_cast<std::size_t>(m);
    }
    void clear()
    {
        std::fill(diffusive_diag.begin(), diffusive_diag.end(), 0.0);
        std::fill(advective_diag.begin(), advective_diag.end(), 0.0);
        for (int p : open_cells) {
            is_open[static_cast<std::size_t>(p)] = 0;
            for (int m = 0; m <= nsolute; ++m)
                fixed_diffusive[at(p, m)] = fixed_advective[at(p, m)] = boundary_diag[at(p, m)] = 0.0;
        }
        open_cells.clear();
        std::fill(link_coef.begin(), link_coef.end(), 0.0);
        for (pt_transport_face &f : faces)
            f.into_a = f.into_b = 0.0;
        flows_linked = false;
    }
};
