#pragma once
// Work records of the simulator's numerics: the Newton record and the activity record of
// one pore water, the record of one dense linear system and the nucleation record.
// Made once per run by allocate_fixed_rxn (tovubk_work_storage.cpp), 1-based like every
// other list of the simulator, and reused by every solve.

#include "sim_arrays.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

struct pt_cell;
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

// Where a face of the transport lies: between two model cells, or between a model cell
// and the water of an open boundary of the model.
enum class pt_face_kind { between, inlet, outlet, top, bottom };

// One face that passes anything, made once a run: between two model cells (b one up along
// the axis), or between a model cell a and the water that stands across an open face of
// the model (b 0, `outer` the boundary cell that holds it). A closed outer face is no face.
// Each step gives it its diffusive conductances and the water it passes.
struct pt_transport_face
{
    int a = 0, b = 0;         // the cells, in the flat cell list; b 0 across an open face
    pt_cell *outer = nullptr; // the boundary cell whose water stands across an open face
    int axis = 0;             // 0 x, 1 y, 2 z
    pt_face_kind kind = pt_face_kind::between;
    bool diffuses = true;          // an outlet passes water only
    bool advects = true;           // top and bottom waters of a grid diffuse only
    double area = 0.0;             // cm2
    double to_a = 0.0, to_b = 0.0; // cm from each centre; the boundary water stands at its cell's centre
    std::size_t coefs = 0;         // where its conductances [1..NSOLUTE] (cm3/s) start in conductance
    double flow = 0.0;             // cm3/s of water from a to the other side, negative the other way
    int patch = -1;                // its patch in the transport's patches, an open face's only
};

// A face's flux of one solute from its side a to its other side, cm3/s x mol/L.
struct pt_face_flux
{
    double diffusive = 0.0, advective = 0.0;
    double total() const { return diffusive + advective; }
};

// A face's flux of one solute as its linear coefficients and a constant part, each with
// its diffusive and its advective share: flux = a x (side a) + b x (side b) + constant.
// Across an open face b is 0: what stands across it either follows the cell (in a) or
// stays through the step (in the constant).
struct pt_face_coefs
{
    pt_face_flux a, b, constant;
};

// What stands across an open face for one solute: the face's own cell's water, a boundary
// water (the inlet's, a grid's top or bottom water), or the water beyond the outlet, which
// enters only where the flow turns back.
enum class pt_patch_condition : unsigned char { follows, boundary_water, outflow };

// The open faces of one side of the model, made once from the boundary description, with
// what stands across them as data, per solute.
struct pt_boundary_patch
{
    pt_face_kind kind = pt_face_kind::inlet;
    std::vector<std::size_t> faces;               // its faces in the transport's faces
    std::vector<pt_patch_condition> condition;    // [1..NSOLUTE]
};

// One neighbour's share of a cell's transport source in a pass: the neighbour's molar
// value times what the face passes per mol/L of it into the cell, over the cell's bulk
// volume. Diffusion passes the face's conductance of each solute; advection the water it
// brings from the neighbour, alike for every solute.
struct pt_transport_link
{
    const pt_cell_solute *from = nullptr; // the neighbour's solutes
    const double *conductance = nullptr;  // the face's conductances [1..NSOLUTE], cm3/s
    double inverse_volume = 0.0;          // 1/cm3, of the cell
    double inflow = 0.0;                  // 1/s: the water the face brings from the neighbour, over that volume
};

// The transport rate of every cell and solute, per litre of the cell's bulk volume and
// linear in its own molar value:
// rate = (diffusive_diag + advective_diag) molar + diffusive_source + advective_source.
// Every part is taken from the faces' one flux, so what a face takes from one side it
// gives to the other or to the boundary water. Indexed by the cell's position in the flat
// cell list and by solute. Within a step only the neighbours' values change: the sources
// are what the open faces pass with the cell at 0 (fixed for the step) plus the links to
// the neighbours, summed again for every pass.
struct pt_transport_terms
{
    int nsolute = 0;
    std::vector<double> diffusive_diag, advective_diag, diffusive_source, advective_source;
    std::vector<double> fixed_diffusive, fixed_advective; // what the open faces pass with the cell at 0
    // The faces and each cell's links across the faces to its neighbours, those of cell p
    // from first_link[p] to first_link[p + 1]; made at the first step of a run.
    std::vector<pt_transport_face> faces;
    std::vector<double> conductance; // the faces' conductances, NSOLUTE + 1 per face
    std::vector<pt_transport_link> links;
    std::vector<std::size_t> first_link;
    std::vector<std::size_t> link_face;    // the face of every link
    std::vector<unsigned char> line_faces; // [1..] the open faces that pass water a cell has along the line
    std::vector<double> outflow;           // [1..] each cell's net outflow through the faces between cells, cm3/s

    void allocate(int ncells, int nsolutes)
    {
        nsolute = nsolutes;
        const std::size_t size = (static_cast<std::size_t>(ncells) + 1) * (static_cast<std::size_t>(nsolutes) + 1);
        for (std::vector<double> *v : {&diffusive_diag, &advective_diag, &diffusive_source, &advective_source,
                                       &fixed_diffusive, &fixed_advective})
            v->assign(size, 0.0);
        faces.clear();
        conductance.clear();
        links.clear();
        first_link.clear();
        link_face.clear();
        line_faces.clear();
    }
    std::size_t at(int position, int m) const
    {
        return static_cast<std::size_t>(position) * (static_cast<std::size_t>(nsolute) + 1) + static_cast<std::size_t>(m);
    }
    void clear()
    {
        for (std::vector<double> *v : {&diffusive_diag, &advective_diag, &fixed_diffusive, &fixed_advective})
            std::fill(v->begin(), v->end(), 0.0);
        std::fill(conductance.begin(), conductance.end(), 0.0);
        for (pt_transport_face &f : faces)
            f.flow = 0.0;
        for (pt_transport_link &l : links)
            l.inflow = 0.0;
    }
};

// The state of a step's transport-chemistry coupling: its kind and passes, the elements
// held to the closure, and the work of the correction that gives every face one flux at
// the state the cells end the step with. Sized at the first step of a run.
struct pt_coupling
{
    int kind = 0;         // the coupling kind of the passes under way
    long long passes = 0; // coupling passes made by the run, failed steps' included
    // When finite, a settled pass goes on until the faces' mismatch the correction mends
    // is at most this part of what it moved; otherwise SYS_CVG_MT alone settles it.
    double closure_tolerance = std::numeric_limits<double>::infinity();
    std::vector<double> last_change;                              // [cell][solute] the change of the last pass
    std::vector<std::vector<std::pair<int, double>>> stoich;      // [1..NELEM] its solutes but water
    std::vector<std::vector<std::pair<int, double>>> elements_of; // [1..NSOLUTE] its elements, water's too
    std::vector<unsigned char> checked;                           // [1..NELEM] held to the closure (not in the solvent)
    std::vector<int> kept;                                        // the solutes of the elements held to the closure
    std::vector<double> error, moved;                             // [1..NELEM] moles of the last pass
    // The correction, per cell and solute: the faces' flux of the settled state less what
    // each cell's solve took; the change y; what the cell's balance still misses with it;
    // the step of y in one round; and the row of cells' bands and elimination.
    std::vector<double> delta, change, residual, step, lower, upper, pivot;
    std::vector<double> krylov;  // [7][cell][solute] the work of the Krylov solves on a grid
    std::vector<double> amount;  // [cell][reaction] the change of the reactions' amounts with y
    std::vector<double> slope;   // [cell][reaction][kept solute] d(amount)/d(molar)
    std::vector<double> damping; // [cell][solute] the reactions' answer on the solute itself
    std::vector<double> coef;    // [reaction][kept solute] its coefficient in the reaction
    std::vector<double> volume;  // [1..NRXN_KIN] cm3 of the solid per mol, over 1000 cm3/L
    bool reacts = false;         // a kinetic reaction holds a kept solute
};
