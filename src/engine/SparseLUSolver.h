#pragma once
// Sparse LU factorisation with row partial pivoting for the Newton systems of a
// speciation run. Rows are ordered maps (column -> value); fill-in is inserted where
// it arises. The entered matrix is kept apart from the factors, so it can be factorised
// again with another tolerance.
//
// A small system (the reduced system of a pass, one row per basis species) fills in
// almost completely, so it is eliminated in a dense array kept from call to call: the
// same pivots and the same operations in the same order, without merging rows.

#include <QList>
#include <QString>

#include <utility>
#include <vector>

class SparseLUSolver
{
public:
    explicit SparseLUSolver(int n = 0);

    // Sets the size; the matrix becomes empty and unfactorised.
    void setSize(int n);
    // Stores a non-zero value at (row, col); zero or NaN removes the entry.
    void setEntry(int row, int col, double value);
    // Sets the size and enters the matrix of n rows of n values, as setEntry would each.
    void setMatrix(int n, const double *const *a);
    // LU with row partial pivoting; false when a pivot is missing or below tol.
    bool factorize(double tol);
    // Solves A x = b with the factors; false on a missing factorisation, a size
    // mismatch or a near-zero diagonal (errorMessage tells which).
    bool solve(const QList<double> &b, QList<double> &x) const;

    int size() const { return n; }
    bool isFactorized() const { return factorized; }
    double tolerance() const { return pivotTol; }
    QString errorMessage() const { return errorText; }
    // Value at (row, col) of the entered matrix, 0 when absent.
    double entry(int row, int col) const;

private:
    // One row: (column, value) pairs in ascending column order.
    using Row = std::vector<std::pair<int, double>>;
    static const double *find(const Row &row, int col);

    int n = 0;
    bool factorized = false;
    double pivotTol = 1e-14;
    mutable QString errorText;
    std::vector<Row> rows;
    std::vector<Row> lu;
    std::vector<int> perm;
    bool factorizeSparse(double tol);
    bool factorizeDense(double tol);
    bool singular(int k, double bestMag);

    // Work space of factorize.
    std::vector<std::size_t> cur;
    Row merged;
    // Factors of a small system, row-major, n rows of a padded stride; used when
    // denseFactors is set.
    std::vector<double> dense;
    bool denseFactors = false;
    // A small matrix entered whole is kept row-major here instead of in rows.
    std::vector<double> entered;
    bool enteredDense = false;
    mutable std::vector<double> y;
};
