#include "sim_reduced_step.h"

#include "mat_solver.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>

namespace {

// A pivot below this share of the row's largest remaining entry is passed over when a
// larger one is there: the elimination stays stable without giving up the preferences.
constexpr double pivotShare = 0.01;
// What is left of a constant row after elimination, relative to its largest entry,
// below which the row depends on the others.
constexpr double dependentRow = 1e-12;

} // namespace

bool sim_reduced_step::analyse(int size, const std::vector<pt0D_eqn_row> &rows, const std::vector<char> &constant,
                               const std::vector<char> &keep, const std::vector<int> &prefer)
{
    reset(size);
    // The constant rows in the order they are factorised; the others are the reduced rows.
    const std::vector<int> order = order_constant_rows(rows, constant);
    // Each constant row pivots on one secondary unknown; false when one has none left.
    const bool factorised = factorise_rows(rows, order, keep, prefer);
    // The unknowns left without a pivot are the basis.
    collect_basis();
    if (!factorised || basisCols.size() != varRows.size())
        return false;
    // Q = A_S^-1 A_B by back substitution.
    build_q();
    // The columns of Q, one list per basis unknown.
    build_columns();
    g.assign(std::size_t(nl), 0.0);
    p.assign(std::size_t(nl), 0.0);
    return true;
}

void sim_reduced_step::reset(int size)
{
    n = std::max(size, 0);
    stepRow.clear();
    pivotCol.clear();
    pivotVal.clear();
    upper.clear();
    lower.clear();
    varRows.clear();
    colStep.assign(std::size_t(n), -1);
}

std::vector<int> sim_reduced_step::order_constant_rows(const std::vector<pt0D_eqn_row> &rows,
                                                       const std::vector<char> &constant)
{
    // Rows of one unknown first, then by length: a row that fixes one unknown takes it
    // before the reactions choose theirs, and short rows make little fill-in.
    std::vector<int> order;
    for (int i = 0; i < int(rows.size()); ++i) {
        if (constant[std::size_t(i)])
            order.push_back(i);
        else
            varRows.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return rows[std::size_t(a)].J.size() < rows[std::size_t(b)].J.size(); });
    return order;
}

// The working row of the elimination: its values by unknown, the unknowns it touches
// and the earlier steps still to be eliminated from it.
struct sim_reduced_step::elimination
{
    sim_reduced_step &s;
    std::vector<double> w;
    std::vector<char> touched;
    std::vector<char> queued;
    std::vector<int> cols;
    std::priority_queue<int, std::vector<int>, std::greater<int>> pending; // steps, earliest first

    explicit elimination(sim_reduced_step &step)
        : s(step), w(std::size_t(step.n), 0.0), touched(std::size_t(step.n), 0), queued(std::size_t(step.n), 0)
    {
    }

    // Unknown c enters the working row; its step, if it has one, is to be eliminated.
    void touch(int c)
    {
        if (!touched[std::size_t(c)]) {
            touched[std::size_t(c)] = 1;
            cols.push_back(c);
        }
        if (s.colStep[std::size_t(c)] >= 0 && !queued[std::size_t(c)]) {
            queued[std::size_t(c)] = 1;
            pending.push(s.colStep[std::size_t(c)]);
        }
    }

    // The row into the working row; returns its largest |entry|.
    double load(const pt0D_eqn_row &row)
    {
        cols.clear();
        double rowMax = 0.0;
        for (const auto &[j, v] : row.J) {
            if (j < 0 || j >= s.n)
                continue;
            touch(j);
            w[std::size_t(j)] = v;
            rowMax = std::max(rowMax, std::fabs(v));
        }
        return rowMax;
    }

    // The unknowns already pivoted, earliest step first: the rows of earlier steps only
    // fill in unknowns of later steps. The multipliers go to the row's lower factor.
    void eliminate_earlier()
    {
        while (!pending.empty()) {
            const int t = pending.top();
            pending.pop();
            const int c = s.pivotCol[std::size_t(t)];
            queued[std::size_t(c)] = 0;
            const double f = w[std::size_t(c)] / s.pivotVal[std::size_t(t)];
            w[std::size_t(c)] = 0.0;
            if (f == 0.0)
                continue;
            s.lower.items.push_back({t, f});
            for (const auto &[cc, v] : s.upper.row(std::size_t(t))) {
                touch(cc);
                w[std::size_t(cc)] -= f * v;
            }
        }
    }

    // The preferred unknown, else one not kept for the basis, else the largest; only
    // among entries of a fair share of the largest. -1 when what is left is nothing.
    int choose_pivot(double rowMax, int preferred, const std::vector<char> &keep) const
    {
        double best = 0.0;
        for (int c : cols) {
            if (s.colStep[std::size_t(c)] < 0)
                best = std::max(best, std::fabs(w[std::size_t(c)]));
        }
        int pc = -1;
        if (!(best > dependentRow * rowMax))
            return pc;
        int bestScore = 3;
        double bestMag = 0.0;
        for (int c : cols) {
            const double a = std::fabs(w[std::size_t(c)]);
            if (s.colStep[std::size_t(c)] >= 0 || !(a >= pivotShare * best))
                continue;
            const int score = c == preferred ? 0 : (keep[std::size_t(c)] ? 2 : 1);
            if (score < bestScore || (score == bestScore && (a > bestMag || (a == bestMag && c < pc)))) {
                bestScore = score;
                bestMag = a;
                pc = c;
            }
        }
        return pc;
    }

    // Row i as the next step, pivoting on pc: its upper factor and its pivot.
    void record_step(int i, int pc)
    {
        const int t = int(s.stepRow.size());
        for (int c : cols) {
            const double v = w[std::size_t(c)];
            if (c != pc && s.colStep[std::size_t(c)] < 0 && v != 0.0)
                s.upper.items.push_back({c, v});
        }
        s.upper.close_row();
        s.lower.close_row();
        s.colStep[std::size_t(pc)] = t;
        s.stepRow.push_back(i);
        s.pivotCol.push_back(pc);
        s.pivotVal.push_back(w[std::size_t(pc)]);
    }

    // The working row emptied for the next one.
    void clear()
    {
        for (int c : cols) {
            w[std::size_t(c)] = 0.0;
            touched[std::size_t(c)] = 0;
        }
    }
};

bool sim_reduced_step::factorise_rows(const std::vector<pt0D_eqn_row> &rows, const std::vector<int> &order,
                                      const std::vector<char> &keep, const std::vector<int> &prefer)
{
    elimination el(*this);
    for (int i : order) {
        const double rowMax = el.load(rows[std::size_t(i)]);
        const std::size_t opsStart = lower.items.size();
        el.eliminate_earlier();
        const int pc = el.choose_pivot(rowMax, prefer[std::size_t(i)], keep);
        if (pc < 0) {
            // The row depends on the earlier ones: the constant rows are singular.
            lower.items.resize(opsStart);
            el.clear();
            return false;
        }
        el.record_step(i, pc);
        el.clear();
    }
    return true;
}

void sim_reduced_step::collect_basis()
{
    nl = int(stepRow.size());
    basisCols.clear();
    basisPos.assign(std::size_t(n), -1);
    for (int j = 0; j < n; ++j) {
        if (colStep[std::size_t(j)] < 0) {
            basisPos[std::size_t(j)] = int(basisCols.size());
            basisCols.push_back(j);
        }
    }
}

void sim_reduced_step::build_q()
{
    // Last step first; the zeros of a later row change nothing, so only its non-zero
    // entries are subtracted, and only the entries a row touches are visited (a row of
    // Q holds a few basis unknowns of many).
    const std::size_t nb = basisCols.size();
    qBegin.assign(std::size_t(nl), 0);
    qEnd.assign(std::size_t(nl), 0);
    qItems.clear();
    std::vector<double> acc(nb, 0.0); // the row of Q being made
    std::vector<char> hit(nb, 0);
    std::vector<int> hits;
    for (int t = nl - 1; t >= 0; --t) {
        hits.clear();
        auto mark = [&](int k) {
            if (!hit[std::size_t(k)]) {
                hit[std::size_t(k)] = 1;
                hits.push_back(k);
            }
        };
        for (const auto &[c, v] : upper.row(std::size_t(t))) {
            const int bp = basisPos[std::size_t(c)];
            if (bp >= 0) {
                acc[std::size_t(bp)] += v;
                mark(bp);
            } else {
                for (const auto &[k, qs] : qrow(colStep[std::size_t(c)])) {
                    acc[std::size_t(k)] -= v * qs;
                    mark(k);
                }
            }
        }
        std::sort(hits.begin(), hits.end());
        const double piv = pivotVal[std::size_t(t)];
        qBegin[std::size_t(t)] = qItems.size();
        for (int k : hits) {
            hit[std::size_t(k)] = 0;
            const double v = acc[std::size_t(k)] / piv;
            acc[std::size_t(k)] = 0.0;
            if (v != 0.0)
                qItems.push_back({k, v});
        }
        qEnd[std::size_t(t)] = qItems.size();
    }
}

void sim_reduced_step::build_columns()
{
    // Each column in step order, by counting the entries of each basis unknown; the
    // basis unknown itself first, with sensitivity 1.
    const std::size_t nb = basisCols.size();
    columns.start.assign(nb + 1, 0);
    for (const auto &[k, q] : qItems)
        ++columns.start[std::size_t(k) + 1];
    for (std::size_t k = 0; k < nb; ++k)
        columns.start[k + 1] += columns.start[k] + 1;
    columns.items.resize(columns.start[nb]);
    std::vector<std::size_t> fill(columns.start.begin(), columns.start.end() - 1);
    for (std::size_t k = 0; k < nb; ++k)
        columns.items[fill[k]++] = {basisCols[k], 1.0};
    for (int t = 0; t < nl; ++t) {
        for (const auto &[k, q] : qrow(t))
            columns.items[fill[std::size_t(k)]++] = {pivotCol[std::size_t(t)], -q};
    }
}

void sim_reduced_step::forward_back(const std::vector<pt0D_eqn_row> &rows)
{
    for (int t = 0; t < nl; ++t) {
        double v = rows[std::size_t(stepRow[std::size_t(t)])].F;
        for (const auto &[s, f] : lower.row(std::size_t(t)))
            v -= f * g[std::size_t(s)];
        g[std::size_t(t)] = v;
    }
    for (int t = nl - 1; t >= 0; --t) {
        double v = g[std::size_t(t)];
        for (const auto &[c, u] : upper.row(std::size_t(t))) {
            const int s = colStep[std::size_t(c)];
            if (s >= 0)
                v -= u * p[std::size_t(s)];
        }
        p[std::size_t(t)] = v / pivotVal[std::size_t(t)];
    }
}

void sim_reduced_step::project(const std::vector<pt0D_eqn_row> &rows)
{
    forward_back(rows);
}

void sim_reduced_step::reduce(const std::vector<pt0D_eqn_row> &rows, pt0D_numeric_mat &sys)
{
    forward_back(rows);
    const int nb = int(basisCols.size());
    if (sys.n != nb || int(sys.rhs.size()) != nb)
        sys.resize(nb);
    std::fill(sys.storage.begin(), sys.storage.end(), 0.0);
    for (int k = 0; k < nb; ++k)
        sys.colorder[std::size_t(k)] = k;

    // Row k: (J_B - J_S Q) and F - J_S p of variable row k.
    for (int k = 0; k < nb; ++k) {
        const pt0D_eqn_row &r = rows[std::size_t(varRows[std::size_t(k)])];
        double *R = sys.jac[std::size_t(k)];
        double rhs = r.F;
        for (const auto &[c, v] : r.J) {
            const int bp = basisPos[std::size_t(c)];
            if (bp >= 0) {
                R[bp] += v;
                continue;
            }
            const int s = colStep[std::size_t(c)];
            rhs -= v * p[std::size_t(s)];
            for (const auto &[b, q] : qrow(s))
                R[b] -= v * q;
        }
        sys.rhs[std::size_t(k)] = rhs;
    }
}

void sim_reduced_step::expand(const double *dB, double lambda, std::vector<double> &d) const
{
    const std::size_t nb = basisCols.size();
    d.assign(std::size_t(n), 0.0);
    for (std::size_t k = 0; k < nb && dB; ++k)
        d[std::size_t(basisCols[k])] = lambda * dB[k];
    for (int t = 0; t < nl; ++t) {
        double v = p[std::size_t(t)];
        if (dB) {
            for (const auto &[k, q] : qrow(t))
                v -= q * lambda * dB[std::size_t(k)];
        }
        d[std::size_t(pivotCol[std::size_t(t)])] = v;
    }
}
