/*
 * Fits the p1 model of directed ties in two stages. The network is spread into a table of four
 * cells per ordered pair, and a second table is scaled to match its two-way margins in turn until
 * it settles. The logarithms of the fitted cells are then regressed on the model's parameters
 * through normal equations, which gives alpha, beta, rho and theta. Actors without usable degrees
 * lose their columns, so much of the second half translates between actors, full columns and kept
 * columns.
 */
#include "analysis/hypotheses/dyadic/p1_model.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "numeric/linear/svd_solve.h"
#include "platform/error.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

/// Four cells for each ordered pair: (no tie, no tie back), (no tie, tie back), (tie, no tie back), (tie, tie back).
class DyadTable {
public:
    explicit DyadTable(int n) : n_(n), cells_(static_cast<std::size_t>(n) * n * 4, 0.f) {}

    float& operator()(int i, int j, int k, int l) { return cells_[index(i, j, k, l)]; }
    float operator()(int i, int j, int k, int l) const { return cells_[index(i, j, k, l)]; }
    int n() const { return n_; }
    const std::vector<float>& cells() const { return cells_; }

private:
    std::size_t index(int i, int j, int k, int l) const {
        // All four subscripts start at 1 and l varies fastest. With n = 3, cell (2, 1, 2, 1) is at
        // ((1 * 3 + 0) * 2 + 1) * 2 + 0 = 14 of 36. The first factor is widened before
        // multiplying, so a large n does not overflow an int.
        return ((static_cast<std::size_t>(i - 1) * n_ + (j - 1)) * 2 + (k - 1)) * 2 + (l - 1);
    }
    int n_;
    std::vector<float> cells_;
};

// Names the two subscripts a margin keeps; the other two are summed over. In the observed table,
// row i and column 2 of ik is the number of ties i sends, and row j and column 2 of jk the number
// j receives.
enum class Margin { ij, ik, il, jk, jl, kl };

/// The margin cell of (i, j, k, l).
std::pair<int, int> margin_cell(Margin m, int i, int j, int k, int l) {
    switch (m) {
        case Margin::ij: return {i, j};
        case Margin::ik: return {i, k};
        case Margin::il: return {i, l};
        case Margin::jk: return {j, k};
        case Margin::jl: return {j, l};
        case Margin::kl: return {k, l};
    }
    return {0, 0};
}

// Adds up the whole table into the cells that margin_cell picks. Entries outside the margin's own
// range are not touched, and adjust does not read them.
tdmat margin(const DyadTable& t, Margin m) {
    const int n = t.n();
    // A margin over a choice (k or l) has two rows or columns, more than a network of one node has.
    tdmat sums(std::max(n, 2), std::max(n, 2));
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            for (int k = 1; k <= 2; ++k) {
                for (int l = 1; l <= 2; ++l) {
                    const auto [a, b] = margin_cell(m, i, j, k, l);
                    sums(a, b) += t(i, j, k, l);
                }
            }
        }
    }
    return sums;
}

// Scales each cell by the observed over the current margin, so that this margin then agrees with
// its target. The current margin is taken before any cell changes, so cells sharing a margin get
// the same factor. In the first step the four ones of a pair sum to 4 against a target of 1, and
// each becomes 0.25.
void adjust(DyadTable& fitted, const tdmat& observed, Margin m) {
    const tdmat current = margin(fitted, m);
    const int n = fitted.n();
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            for (int k = 1; k <= 2; ++k) {
                for (int l = 1; l <= 2; ++l) {
                    const auto [a, b] = margin_cell(m, i, j, k, l);
                    // The cells are not negative, so a margin of 0 means that they are 0 already;
                    // skipping them avoids 0 / 0. A cell scaled to 0 stays 0 from then on.
                    if (current(a, b) != 0)
                        fitted(i, j, k, l) = static_cast<float>(fitted(i, j, k, l) * observed(a, b) / current(a, b));
                }
            }
        }
    }
}

}  // namespace

P1Fit fit_p1(const tsmat& x) {
    const int n = x.nr();
    DyadTable observed(n), fitted(n);
    for (int i = 1; i <= n; ++i) {
        checkpoint();
        for (int j = 1; j <= n; ++j) {
            // Actors have no tie to themselves: these cells stay 0 in both tables, and the
            // diagonal of the input is not checked.
            if (i == j) continue;
            const float there = x(i, j), back = x(j, i);
            if ((there != 0 && there != 1) || (back != 0 && back != 1))
                throw Error("ERROR: Too many distinct values in matrix.");
            // The two values serve as subscripts, which is why only 0 and 1 may pass. A tie sent
            // but not returned goes to cell (i, j, 2, 1).
            observed(i, j, static_cast<int>(there) + 1, static_cast<int>(back) + 1) = 1;
            for (int k = 1; k <= 2; ++k) {
                for (int l = 1; l <= 2; ++l) fitted(i, j, k, l) = 1;
            }
        }
    }
    constexpr std::array order{Margin::ij, Margin::ik, Margin::jl, Margin::jk, Margin::il, Margin::kl};
    std::array<tdmat, 6> targets;
    // The targets come from the observed table, which no longer changes, so they are computed
    // once.
    for (std::size_t m = 0; m < order.size(); ++m) targets[m] = margin(observed, order[m]);
    // Matching one margin disturbs those matched before it, hence the repeated cycles. They end
    // when no cell has moved by more than 1e-5 over a whole cycle, or after 100, when the last
    // table is used as it stands.
    for (int cycle = 0; cycle < 100; ++cycle) {
        checkpoint();
        const std::vector<float> before = fitted.cells();
        for (std::size_t m = 0; m < order.size(); ++m) {
            checkpoint();
            adjust(fitted, targets[m], order[m]);
        }
        double moved = 0;
        for (std::size_t c = 0; c < before.size(); ++c)
            moved = std::max(moved, std::abs(double{fitted.cells()[c]} - before[c]));
        if (moved <= 1e-5) break;
    }

    P1Fit fit;
    for (std::size_t c = 0; c < fitted.cells().size(); ++c) {
        const double o = observed.cells()[c], f = fitted.cells()[c];
        // An observed cell of 0 adds nothing, and the test keeps 0 out of the logarithm and the
        // division. Each pair of actors is in the table twice, once from either side, so the usual
        // factor 2 is not applied. A fitted 0.25 for an observed 1 adds ln 4, about 1.386.
        if (o > 1e-7 && f > 1e-7) fit.gsquare += o * std::log(o / f);
    }

    std::vector<int> out(n + 1), in(n + 1);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (i != j && x(i, j) == 1) ++out[i], ++in[j];
        }
    }
    // Sends and receives at least one tie but not ties to all others. With 5 actors both degrees
    // must be 1 to 3; with fewer than 3 actors no degree qualifies, so the check below throws.
    const auto regular = [&](int a) { return in[a] > 0 && in[a] < n - 1 && out[a] > 0 && out[a] < n - 1; };
    if (!regular(n)) {
        throw Error(
            "ERROR: In this program, the last actor must have both indegree and outdegree.   Re-order rows and "
            "columns and rerun.");
    }

    // Columns alpha(1..n-1), beta(1..n-1), rho, theta; actor n's parameter is minus the sum of the others'. Columns of
    // actors that send (alpha) or receive (beta) no tie or ties to all others are left out.
    const int columns = 2 * (n - 1) + 2, rho = columns - 1, theta = columns;
    // Full column numbers at which each block starts. With 5 actors alpha takes columns 1 to 4,
    // beta 5 to 8, rho 9 and theta 10.
    const int alpha_block = 1, beta_block = n;
    std::vector<int> kept;
    for (int k = 1; k < n; ++k) {
        if (out[k] > 0 && out[k] < n - 1) kept.push_back(alpha_block + k - 1);
    }
    const std::size_t alphas = kept.size();
    for (int k = 1; k < n; ++k) {
        if (in[k] > 0 && in[k] < n - 1) kept.push_back(beta_block + k - 1);
    }
    // Rho and theta are kept whatever the degrees and must be pushed last, since the solution is
    // read back on that assumption.
    kept.push_back(rho);
    kept.push_back(theta);
    const int width = static_cast<int>(kept.size());
    // The reverse of kept: from a full column to its place among the kept ones, with 0 for a
    // column left out. If only alpha 2 is dropped, column 3 has position 2.
    std::vector<int> position(static_cast<std::size_t>(columns) + 1, 0);
    for (int c = 0; c < width; ++c) position[static_cast<std::size_t>(kept[static_cast<std::size_t>(c)])] = c + 1;

    // The normal equations, summed equation by equation over each one's few non-zero entries.
    tdmat products(width, width);
    tevec xty(width);
    int equations = 0;
    std::vector<double> row(static_cast<std::size_t>(width) + 1);
    std::vector<int> touched;
    std::vector<bool> in_row(static_cast<std::size_t>(width) + 1, false);
    // Adds to an entry of the current row and ignores dropped columns. Contributions to the same
    // column add up, and in_row keeps each position in touched once, without which equation would
    // count it repeatedly.
    const auto put = [&](int column, double value) {
        const int p = position[static_cast<std::size_t>(column)];
        if (p == 0) return;
        if (!in_row[static_cast<std::size_t>(p)]) touched.push_back(p), in_row[static_cast<std::size_t>(p)] = true;
        row[static_cast<std::size_t>(p)] += value;
    };
    const auto add_actor = [&](int block, int actor) {
        if (actor < n) {
            put(block + actor - 1, 1);
        } else {
            // The last actor's parameter is minus the sum of the others, so it enters as -1 in
            // each column of the block. Combined with actor 1 in the same block, the entries for
            // column 1 cancel to 0.
            for (int k = 1; k < n; ++k) put(block + k - 1, -1);
        }
    };
    // Adds the finished row and its value y to the normal equations, then clears just the entries
    // in use so that the next row starts empty. Each equation must therefore be completed by this
    // call before another is begun.
    const auto equation = [&](double y) {
        std::ranges::sort(touched);
        for (const int p : touched) {
            const double u = row[static_cast<std::size_t>(p)];
            if (u == 0) continue;
            xty[p] += u * y;
            for (const int q : touched) products(p, q) += u * row[static_cast<std::size_t>(q)];
        }
        for (const int p : touched) row[static_cast<std::size_t>(p)] = 0, in_row[static_cast<std::size_t>(p)] = false;
        touched.clear();
        ++equations;
    };
    for (int i = 1; i < n; ++i) {
        checkpoint();
        for (int j = i + 1; j <= n; ++j) {
            // The cell without ties is the baseline of the pair's log ratios, so the pair is of no
            // use when it is practically 0. Each pair is taken once, with i < j.
            const double f00 = fitted(i, j, 1, 1);
            if (!(out[i] < n - 1 && in[i] < n - 1 && in[j] < n - 1 && out[j] < n - 1 && f00 > 1e-7)) continue;
            if (regular(i) && fitted(i, j, 1, 2) > 1e-7) {
                // Only j sends: the log ratio is theta + alpha(j) + beta(i).
                put(theta, 1);
                add_actor(alpha_block, j);
                add_actor(beta_block, i);
                equation(std::log(fitted(i, j, 1, 2)) - std::log(f00));
            }
            if (regular(j) && fitted(i, j, 2, 1) > 1e-7) {
                // Only i sends: the log ratio is theta + alpha(i) + beta(j).
                put(theta, 1);
                add_actor(alpha_block, i);
                add_actor(beta_block, j);
                equation(std::log(fitted(i, j, 2, 1)) - std::log(f00));
            }
            if (in[i] > 0 && out[j] > 0 && in[i] < n - 1 && in[j] < n - 1 && fitted(i, j, 2, 2) > 1e-7) {
                // Both send: theta counts twice, rho once, and alpha and beta of both actors once
                // each.
                put(theta, 2);
                put(rho, 1);
                for (const int a : {i, j}) add_actor(alpha_block, a), add_actor(beta_block, a);
                equation(std::log(fitted(i, j, 2, 2)) - std::log(f00));
            }
        }
    }
    // Equations used less parameters kept. Five actors that all qualify, with no fitted cell near
    // 0, give 10 pairs of 3 equations and 10 parameters, so 20.
    fit.df = equations - width;
    // The sums are built up in double and narrowed only here, for the solver.
    tsmat normal(width, width);
    for (int p = 1; p <= width; ++p) {
        for (int q = 1; q <= width; ++q) normal(p, q) = static_cast<float>(products(p, q));
    }
    const tevec b = SvdSolve(normal, xty);

    // Actors whose column was left out keep the missing value, as the loop below fills in kept
    // columns only.
    fit.alpha = tevec(n, missing);
    fit.beta = tevec(n, missing);
    double alpha_sum = 0, beta_sum = 0;
    // Stops short of the last two entries, rho and theta. The first alphas entries belong to
    // alpha, the rest to beta; with 5 actors column 7 is beta of actor 7 - 5 + 1 = 3.
    for (std::size_t c = 0; c + 2 < kept.size(); ++c) {
        const double value = b[static_cast<int>(c) + 1];
        if (c < alphas) {
            fit.alpha[kept[c] - alpha_block + 1] = value, alpha_sum += value;
        } else {
            fit.beta[kept[c] - beta_block + 1] = value, beta_sum += value;
        }
    }
    // Applies the constraint used in add_actor: estimates of 0.5 and -0.2 for the others give the
    // last actor -0.3. Dropped actors count as 0 in the sum.
    fit.alpha[n] = -alpha_sum;
    fit.beta[n] = -beta_sum;
    fit.rho = b[b.n() - 1];
    fit.theta = b[b.n()];

    fit.expected = tdmat(n, n);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            // The expected value of a tie from i to j adds the unreturned and the returned case:
            // 0.3 and 0.2 give 0.5.
            if (i != j) fit.expected(i, j) = double{fitted(i, j, 2, 1)} + fitted(i, j, 2, 2);
        }
    }
    return fit;
}

}  // namespace kovalt
