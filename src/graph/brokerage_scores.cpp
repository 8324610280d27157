#include "graph/brokerage_scores.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

#include "core/recode.h"
#include "core/submatrix.h"
#include "dataset/dataset.h"
#include "graph/ego_network.h"
#include "graph/tie_scaling.h"
#include "numeric/linear/sparse_rows.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

constexpr double least_divisor = 1e-7;

/// Each row's off-diagonal ties over their sum, as shares, and over their largest, as strengths, as the dense row
/// scalings give them, without the cells that come out as 0; a row without a divisor has none. The divisors add and
/// compare only the cells that are not 0, in column order, which leaves them as over every cell. One pass over the
/// cells.
std::pair<SparseRows, SparseRows> shares_and_strengths(const tsmat& network) {
    SparseRows shares, strengths;
    std::vector<int> columns, kept;
    std::vector<float> ties, values;
    const auto scaled = [&](SparseRows& rows, double divisor) {
        kept.clear();
        values.clear();
        if (std::abs(divisor) > least_divisor) {
            for (std::size_t c = 0; c < columns.size(); ++c) {
                const auto cell = static_cast<float>(ties[c] / divisor);
                if (cell != 0) kept.push_back(columns[c]), values.push_back(cell);
            }
        }
        rows.append_row(kept, values);
    };
    for (int i = 1; i <= network.nr(); ++i) {
        columns.clear();
        ties.clear();
        const std::span<const float> row = network.row(i);
        for (int j = 1; j <= network.nc(); ++j) {
            const float cell = zero_if_missing(row[j - 1]);
            if (cell != 0 && j != i) columns.push_back(j), ties.push_back(cell);
        }
        double sum = 0, largest = 0;
        for (const float tie : ties) {
            sum += tie;
            largest = std::max(largest, double{tie});
        }
        scaled(shares, sum);
        scaled(strengths, largest);
    }
    return {std::move(shares), std::move(strengths)};
}

/// Row j of the holes: cell i is (1 - strength(j, i)) times the sum, over j's contacts k in column order, of
/// share(j, k) (1 - strength(k, i)), where no node lacks a tie to itself. Only the nodes that some contact has a tie
/// to need their own sum: the others' is the sum of the shares, which each keeps until its first tie, so that every
/// sum takes its terms in the order of the full one. O(n + j's contacts x the nodes they reach).
class HoleRows {
public:
    HoleRows(const tsmat& network) : n_(network.nr()), sums_(n_), strength_of_(n_ + 1), reached_(n_ + 1) {
        std::tie(share_, strength_) = shares_and_strengths(network);
    }

    void fill(int j, std::span<float> holes) {
        const std::span<const int> contacts = share_.columns(j);
        const std::span<const float> shares = share_.values(j);
        double all_shares = 0;
        for (std::size_t c = 0; c < contacts.size(); ++c) {
            const int k = contacts[c];
            const double weight = shares[c];
            spread(k, [&](int i, float tie) { strength_of_[i] = tie; });
            for (const int i : touched_) sums_[i] += weight * (1.0 - strength_of_[i]);
            spread(k, [&](int i, float tie) {
                strength_of_[i] = 0;
                if (reached_[i]) return;
                reached_[i] = true;
                sums_[i] = all_shares + weight * (1.0 - tie);
                arrivals_.push_back(i);
            });
            touched_.insert(touched_.end(), arrivals_.begin(), arrivals_.end());
            arrivals_.clear();
            all_shares += weight * (1.0 - 0.0);
        }
        std::ranges::fill(holes, static_cast<float>(all_shares));
        spread(j, [&](int i, float tie) { strength_of_[i] = tie; });
        for (const int i : touched_) holes[i - 1] = static_cast<float>((1.0 - strength_of_[i]) * sums_[i]);
        spread(j, [&](int i, float tie) {
            if (!reached_[i]) holes[i - 1] = static_cast<float>((1.0 - tie) * all_shares);
            strength_of_[i] = 0;
        });
        for (const int i : touched_) reached_[i] = false;
        touched_.clear();
    }

private:
    /// Visits (i, strength(k, i)) for every i that k has a tie to, k itself with 1.
    template <class Visit>
    void spread(int k, Visit visit) const {
        const std::span<const int> alters = strength_.columns(k);
        const std::span<const float> ties = strength_.values(k);
        for (std::size_t c = 0; c < alters.size(); ++c) visit(alters[c], ties[c]);
        visit(k, 1.0F);
    }

    int n_;
    SparseRows share_, strength_;
    tdvec sums_;
    std::vector<float> strength_of_;
    std::vector<char> reached_;
    std::vector<int> touched_, arrivals_;
};

tsmat pairwise_holes(const tsmat& network) {
    const int n = network.nr();
    HoleRows rows(network);
    tsmat holes(n, n);
    for (int j = 1; j <= n; ++j) {
        checkpoint(j - 1, n);
        rows.fill(j, holes.row(j));
    }
    return holes;
}

double cbet_score(const tsmat& w, int ego) {
    tivec neighbors, positive;
    for (int j = 1; j <= w.nr(); ++j) {
        if (j == ego || w(ego, j) == 0) continue;
        neighbors.append(j);
        if (w(ego, j) > 0) positive.append(j);
    }
    tsmat bridges;
    copyvaldsl(bridges, w, neighbors, positive);

    double score = 0;
    for (int a = 1; a <= neighbors.n(); ++a) {
        checkpoint(ego - 1, w.nr());
        for (int b = 1; b < a; ++b) {
            const int j = neighbors[a], k = neighbors[b];
            const std::span<const float> of_j = bridges.row(a), of_k = bridges.row(b);
            const double direct = w(j, k);
            const double connections = std::inner_product(of_j.begin(), of_j.end(), of_k.begin(), direct, std::plus{},
                                                          std::multiplies<double>{});
            if (connections > 0) score += 2 * (1 - direct) * w(ego, j) * w(ego, k) / connections;
        }
    }
    return score;
}

}  // namespace

ReinforcedHoles ReinforcedStructuralHoles(const tsmat& network, TieDirection direction, Scaling scaling) {
    require_square(network);
    const Graph neighborhoods = Graph(network, EgoNetTie).neighborhoods(direction);
    ReinforcedHoles holes{.pairs = pairwise_holes(network)};
    for (int ego = 1; ego <= network.nr(); ++ego) {
        checkpoint(ego - 1, network.nr());
        const std::span<const int> alters = neighborhoods.getalters(ego);
        double total = 0;
        for (const int j : alters) {
            for (const int k : alters) total += holes.pairs(j, k);
        }
        const double degree = neighborhoods.getnumalters(ego), pairs = degree * (degree - 1);
        holes.scores.append(total / (scaling == Scaling::normalized && pairs > 0 ? pairs : 2));
    }
    return holes;
}

tdvec CBetScores(tsmat network) {
    SumSymmetrize(network);
    MatrixMaxScale(network, Diagonal::included);
    setdiagonal(network, 0);  // no end of a pair is its own bridge
    tdvec scores;
    for (int ego = 1; ego <= network.nr(); ++ego) scores.append(cbet_score(network, ego));
    return scores;
}

}  // namespace kovalt
