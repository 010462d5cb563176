// The dispatcher of the per-cell chemical systems over the dense solvers.
#include "sim_linear.h"
#include "tovubk.h"

using namespace sim_linear;

// Gives 1 for a solved system and 0 for a failed one. Cases 4 and 5 never run on into the next,
// since simulation_terminate does not return.
int tovubk::rxn_matsolver_driver(pt_numeric_mat &mat)
{
    switch (OPT_SLVR_RXN) {
    case 2:
        // gauss_jordan_pivot reports success as 0, the reverse of this method.
        return gauss_jordan_pivot(mat.n, mat.matrix, mat.pivot, mat.rhs) == 0 ? 1 : 0;
    case 4:
        say("##  matsolver, LAPACK not available.");
        simulation_terminate("matsolver, LAPACK not yet available");
    case 5:
        say("##  matsolver, SUPERLU not available.");
        simulation_terminate("matsolver, SUPERLU not yet available");
    default: {
        double parity = 1.0;
        // lubksb works on the factors and pivots left here.
        if (ludcmp(mat.matrix, mat.n, mat.pivot, parity, mat.scale) != lu_done)
            return 0;
        lubksb(mat.matrix, mat.n, mat.pivot, mat.rhs);
        return 1;
    }
    }
}
