#pragma once
// Newton step of the speciation equations on the reduced system.
//
// Most rows of a speciation system have a Jacobian that does not depend on the state:
// the mass-action rows (F = sum nu (ln gamma + ln m) - ln K is linear in ln m), the
// fixed pH and [H+] rows, single-species balances, swaps, Nernst and ratio rows. They
// are factorised once per run by sparse Gaussian elimination, one pivot (a secondary
// unknown) per row. The unknowns left without a pivot are the basis, about one per
// element and condition. Each pass then eliminates the secondary unknowns from the
// remaining rows (mass balances, charge balance, alkalinity) exactly, solves that small
// system for the basis step and recovers the secondary steps from the factors:
//
//   A_S d_S + A_B d_B = F_L          d_S = p - Q d_B,  p = A_S^-1 F_L,  Q = A_S^-1 A_B
//   J_S d_S + J_B d_B = F_N    =>    (J_B - J_S Q) d_B = F_N - J_S p
//
// which is the step of the full system J d = F, at a cost of elements^2 per pass
// instead of species^2.

#include "small_vector.h"

#include <span>
#include <utility>
#include <vector>

struct pt0D_numeric_mat;

// One equation of a pass: its residual and its Jacobian entries (unknown, value).
struct pt0D_eqn_row
{
    small_vector<std::pair<int, double>, 8> J; // a reaction's few entries in place
    double F = 0.0;
};

// Rows of (index, value) pairs stored one after the other: one allocation for all.
struct pt0D_packed_rows
{
    std::vector<std::size_t> start{0};
    std::vector<std::pair<int, double>> items;

    void clear()
    {
        start.assign(1, 0);
        items.clear();
    }
    // Ends the row being appended to items.
    void close_row() { start.push_back(items.size()); }
    std::span<const std::pair<int, double>> row(std::size_t t) const
    {
        return {items.data() + start[t], start[t + 1] - start[t]};
    }
};

class sim_reduced_step
{
public:
    // Factorises the rows marked constant. keep[j] marks unknowns to leave in the basis
    // when a row offers another pivot; prefer[i] is the unknown row i pivots on by
    // preference (-1 none). False when the constant rows are dependent (singular).
    bool analyse(int n, const std::vector<pt0D_eqn_row> &rows, const std::vector<char> &constant,
                 const std::vector<char> &keep, const std::vector<int> &prefer);

    int unknowns() const { return n; }
    // Basis unknowns, ascending; the reduced system has one column per entry.
    const std::vector<int> &basis() const { return basisCols; }
    // Rows of the reduced system, in row order; one per basis unknown.
    const std::vector<int> &variable_rows() const { return varRows; }
    // Position of unknown j in basis(), or -1 for a secondary unknown.
    int basis_position(int j) const { return basisPos[std::size_t(j)]; }
    // d(ln m_j)/d(ln m_b) along the constant rows, b = basis()[k].
    double sensitivity(int j, int k) const
    {
        const int s = colStep[std::size_t(j)];
        if (s < 0)
            return basisCols[std::size_t(k)] == j ? 1.0 : 0.0;
        for (const auto &[b, q] : qrow(s)) {
            if (b == k)
                return -q;
        }
        return 0.0;
    }
    // The unknowns that move with basis unknown k along the constant rows, with their
    // sensitivities (the basis unknown itself with 1).
    std::span<const std::pair<int, double>> column(int k) const { return columns.row(std::size_t(k)); }

    // The reduced system of this pass (same constant rows as analysed) into sys, sized
    // to the basis; keeps p for expand().
    void reduce(const std::vector<pt0D_eqn_row> &rows, pt0D_numeric_mat &sys);
    // The secondary part p of the constant rows alone (the basis step taken as 0).
    void project(const std::vector<pt0D_eqn_row> &rows);
    // Full step from the basis step dB scaled by lambda: d_B = lambda dB, d_S = p - Q d_B.
    // The constant rows hold to first order whatever lambda is.
    void expand(const double *dB, double lambda, std::vector<double> &d) const;

private:
    // The steps of analyse, in their order.
    // Empties the factors for size unknowns.
    void reset(int size);
    // The constant rows, those of one unknown first and then by length; the other rows
    // go to varRows.
    std::vector<int> order_constant_rows(const std::vector<pt0D_eqn_row> &rows, const std::vector<char> &constant);
    // Gaussian elimination of the constant rows in that order, one pivot per row;
    // false when a row has no pivot left (the rows are dependent).
    bool factorise_rows(const std::vector<pt0D_eqn_row> &rows, const std::vector<int> &order,
                        const std::vector<char> &keep, const std::vector<int> &prefer);
    // The working row of factorise_rows.
    struct elimination;
    // The unknowns without a pivot, ascending, as the basis.
    void collect_basis();
    // Q = A_S^-1 A_B by back substitution, by its non-zero entries.
    void build_q();
    // The columns of Q: per basis unknown the unknowns that move with it.
    void build_columns();
    // Forward and back substitution of the constant rows' residuals into p.
    void forward_back(const std::vector<pt0D_eqn_row> &rows);

    int n = 0;
    int nl = 0;                      // constant rows = secondary unknowns
    std::vector<int> stepRow;        // row factorised at each step
    std::vector<int> pivotCol;       // its pivot unknown
    std::vector<double> pivotVal;
    pt0D_packed_rows upper;          // U of each step, pivot left out
    pt0D_packed_rows lower;          // (earlier step, multiplier) of each step
    std::vector<int> colStep;        // step of each unknown, -1 for the basis
    std::vector<int> basisCols;
    std::vector<int> basisPos;
    std::vector<int> varRows;
    // Q = A_S^-1 A_B (secondary unknowns x basis), by its non-zero entries: a secondary
    // species moves with a few basis species only. Row t lists them by basis position.
    std::vector<std::size_t> qBegin, qEnd; // by step, into qItems
    std::vector<std::pair<int, double>> qItems;
    std::span<const std::pair<int, double>> qrow(int t) const
    {
        return {qItems.data() + qBegin[std::size_t(t)], qEnd[std::size_t(t)] - qBegin[std::size_t(t)]};
    }
    pt0D_packed_rows columns;        // per basis unknown: (unknown, sensitivity)
    std::vector<double> g;           // forward-reduced residuals of the constant rows
    std::vector<double> p;           // secondary step of the constant rows, by step
};
