#pragma once
// The transport of a spatial run: its faces and their flux, the cells' transport terms,
// the coupling's correction and the exchange across the open faces. The simulator owns
// one and calls it for every pass; the transport sees the simulator only through
// `sim_transport_view`: the grid, the cells, the chemistry's tables it reads and the few
// calls it makes back. The faces, their patches and their flux are in tovubk_fdm.cpp, the
// coupling in tovubk_coupling.cpp, the booked writes into model cells in sim_transport.cpp.

#include "sim_cell_records.h"
#include "sim_history_records.h"
#include "sim_work_records.h"

#include <functional>
#include <string>
#include <vector>

// What the transport reads of the simulator, and the calls it makes back. Every member
// refers to the simulator's own, so it always sees the current values.
struct sim_transport_view
{
    const int &NX, &NY, &NZ;
    const int &NSOLUTE, &NELEM, &NRXN_KIN, &NTRELEM;
    const int &OPT_DIR1D, &OPT_WRI, &OPT_BCINLET, &OPT_SIMTYPE, &OPT_P1D, &OPT_VZ, &OPT_WRMT;
    const int &idaq_h2o, &idaq_co2aq;
    const int &top_water_count, &bottom_water_count;
    std::vector<pt_cell_entry> &cell_list;
    const std::vector<std::vector<std::vector<pt_node>>> &nodes;
    const std::vector<pt_element> &elements;
    const std::vector<pt_solid> &solids;
    const std::vector<pt_rxn> &rxn_kin;
    std::vector<pt_rxn_C> &rxn_c;
    const std::vector<unsigned char> &bcinlet_flag; // [1..NSOLUTE] the inlet holds it fixed
    std::vector<double> &step_exchange;             // [1..NELEM] moles into the model this step
    std::function<pt_cell *(int i, int j, int k)> cell_at;
    std::function<double(int axis)> pv_spacing;
    std::function<const pt_burial *()> burial_entry;
    std::function<bool(const pt_cell &cell, int l)> rate_held;
    // Ends the run with a message (said on the console first); does not return.
    std::function<void(const std::string &message)> terminate;
};

class sim_transport : private sim_transport_view
{
public:
    explicit sim_transport(const sim_transport_view &view) : sim_transport_view(view) {}
    sim_transport(const sim_transport &) = delete;
    sim_transport &operator=(const sim_transport &) = delete;

    // Coupling kinds of the sequential transport-chemistry passes.
    static constexpr int coupling_1dx = 0, coupling_1dz = 1, coupling_2d = 2, coupling_3d = 3;

    pt_transport_terms transport_terms;       // the faces and the transport terms of the step, per cell and solute
    pt_coupling coupling;                     // the coupling passes and their correction
    std::vector<unsigned char> inlet_follows; // [1..NSOLUTE] the inlet copies the first cells
    std::vector<pt_boundary_patch> patches;   // the open faces by the side of the model they lie on
    std::vector<const pt_cell *> written;     // the model cells the pass's boundary conditions wrote into

    // ---- The step's terms and the coupling (tovubk_coupling.cpp) ----
    // The transport terms of a coupling kind, built afresh for a step.
    void coupling_build_terms(int kind);
    // The step's terms with new sources for the next pass.
    void coupling_refresh_terms();
    // The solutes of each element held to the closure, found once.
    void coupling_held_elements();
    // The faces' flux of the neighbours' last change that each cell's solve missed, and
    // whether the pass just settled may be corrected (under coupling.closure_tolerance).
    bool coupling_closes(double dt);
    // Gives every cell of an accepted coupling the faces' one flux of its end state; false
    // when a solute would fall too far, and another pass is due.
    bool coupling_conserve(double dt);
    // The step's exchange across the open faces at the cells' end state, into step_exchange.
    void coupling_exchange(double dt);
    // Writes a concentration into a model cell for a boundary condition (both its values);
    // book_writes then books the moles that added to or took from the model.
    void write_into_cell(pt_cell &cell, int m, double molar);
    // Forgets the writes of a pass that was not committed.
    void writes_begin();
    // The moles the pass's writes into model cells moved since the last commit, into
    // step_exchange.
    void book_writes();
    // The transport and reaction terms the status file reports, of the cells' end state.
    void set_terms_mass_transfer(double dt);

    // ---- Faces and their flux (tovubk_fdm.cpp) ----
    // A face's flux of solute m from its side a to its other side (cm3/s x mol/L) as its
    // coefficients on the molar values of its two sides and its constant part, each with
    // its diffusive and its advective share. Every slope is taken from here.
    pt_face_coefs fdm_coefs(const pt_transport_face &f, int m) const;
    // The same at the cells' present values, the boundary water's across an open face.
    pt_face_flux fdm_flux_now(const pt_transport_face &f, int m) const;
    // Every cell's sources from the fixed parts and its links to its neighbours.
    void fdm_sources();
    // The axis along which water enters: z in a vertical model, x in every other.
    int inlet_axis() const;
    // Whether the inlet's boundary cells copy solute m from the first cells in this pass.
    bool inlet_copies(int m) const;
    // Visits each inlet boundary cell with the model cell next to it.
    void for_each_inlet(const std::function<void(pt_cell &boundary, pt_cell &first)> &visit);

    // Diffusive and advective terms of a horizontal column, a vertical column, a
    // two-dimensional and a three-dimensional grid.
    void fdmx_discretize_diffusive_090616();
    void fdmx_discretize_advective_090616();
    void fdmz_discretize_diffusive_091027();
    void fdmz_discretize_advective_091027();
    void fdm2d_discretize_diffusive();
    void fdm2d_discretize_advective();
    void fdm2d_discretize_diffusive_131018();
    void fdm2d_discretize_advective_090616();
    void fdm3d_discretize_diffusive();
    void fdm3d_discretize_advective();

private:
    // Adds into each cell, for solute m, the faces' flux of a change y of the cells, per
    // litre of bulk.
    void coupling_faces_apply(const double *y, double *into, int m) const;
    // The correction's kinetic slopes and damping of every cell.
    void coupling_fix_reactions();
    // The correction's diagonal of a cell and solute, without the transport.
    double coupling_pivot(std::size_t p, std::size_t at) const;
    // What each cell's balance misses with the change y; the largest as a part of its terms.
    double coupling_residual(double dt, bool first);
    // The step s of y that the residual asks for, in a row of cells, and on a grid.
    void coupling_row_solve(double dt);
    void coupling_grid_solve(double dt);
    // Gives every cell of an accepted coupling the state its corrected balance holds;
    // false, giving nothing, when a solute would fall below half its value.
    bool coupling_fix_apply();
    // Copies the activity coefficients of one cell to another.
    void copy_gamma(const pt_cell &from, pt_cell &to) const;

    // Which solutes the inlet's boundary cells copy from the first cells in this pass.
    void fdm_boundary_setup();
    // Whether an open face's boundary water follows its cell in this solute (an inlet
    // whose boundary cells copy the first cells).
    bool fdm_follows(const pt_transport_face &f, int m) const;
    // A model cell's extent along an axis, from its nodes.
    double fdm_width(const pt_cell &c, int axis) const;
    // The area of a model cell's face across an axis, on its lower or upper side.
    double fdm_face_area(const pt_cell &c, int axis, bool upper) const;
    // How far apart in the flat cell list two neighbours along an axis are.
    int fdm_stride(int axis) const;
    // The faces that pass anything and the cells' links across them, made once a run.
    void fdm_build_faces(int kind);
    // The open faces: inlet and outlet of every line, a grid's top and bottom waters.
    void fdm_build_open_faces(int kind);
    // Two links a face between cells, grouped by cell.
    void fdm_build_links();
    // The faces' diffusive conductances, and the cells' diffusive terms.
    void fdm_diffusive_faces();
    // Whether the flow along an axis comes from a solved pressure field.
    bool fdm_pressure_flow(int axis) const;
    // The Darcy flux (cm/s) across the face between two model cells, from a to b.
    double fdm_darcy(const pt_cell &a, const pt_cell &b, int axis) const;
    // The faces' water, and the cells' advective terms and links.
    void fdm_advective_faces();
    // One part of every face's flux into the cells' diagonal and fixed terms.
    void fdm_cell_terms(std::vector<double> &diag, std::vector<double> &fixed, double pt_face_flux::*part);
};
