#pragma once
// Linear solver of the Newton passes: sparse LU with row partial pivoting
// (SparseLUSolver, type 0) or dense Gaussian elimination with complete pivoting and
// back substitution (type 1). Either way the right-hand side is replaced by x with
// A x = rhs, A the n x n part of jac.

#include "SparseLUSolver.h"

#include <QList>

#include <string>
#include <vector>

// The linear system of one pass; jac rows have n + 1 entries, the last being work space.
struct pt0D_numeric_mat
{
    int n = 0;
    std::vector<int> colorder;   // column order of the unknowns (dense method only)
    std::vector<double *> jac;   // row pointers into storage
    std::vector<double> rhs;     // right-hand side, then the solution
    std::vector<double> storage; // n * (n + 1) coefficients, row-major

    pt0D_numeric_mat() = default;
    explicit pt0D_numeric_mat(int size) { resize(size); }
    pt0D_numeric_mat(const pt0D_numeric_mat &other) { *this = other; }
    pt0D_numeric_mat &operator=(const pt0D_numeric_mat &other);

    // Sizes every array for size unknowns, all zero, colorder the identity.
    void resize(int size);
};

class mat_solver
{
public:
    mat_solver() = default;

    int solverType = 0;      // 0 sparse LU, 1 dense complete pivoting
    double pivotTol = 1e-14; // pivot tolerance of the sparse method

    // Solves the system in place; true on failure (rhs is then unchanged).
    bool driver(pt0D_numeric_mat *system);
    // Dense elimination with complete pivoting on the n x (n+1) matrix a; true on an
    // exact zero pivot. rhs receives the solution on success.
    bool gjpivot(int n, double **a, int *colorder, double *rhs);
    // New zero-filled array of n doubles holding the last solution; the caller owns it.
    double *bvector();
    // Text of the last sparse-method failure.
    std::string error_msg() const { return errorMsg; }

private:
    std::string errorMsg;
    pt0D_numeric_mat *mat = nullptr;
    // Sparse solver and vectors of the calls, kept so a pass allocates nothing.
    SparseLUSolver sparse;
    QList<double> b;
    QList<double> x;
};
