/*
 * Scores every split of ranked nodes into a core and a periphery, and measures how unequal the
 * scores are as a whole. Both public entry points run through concentration(), which ranks the
 * scores, gathers the periphery densities from the bottom up, then sweeps the core size upwards
 * while the core's own tie sums grow along.
 */
#include "numeric/clustering/concentration_scores.h"

#include <cmath>
#include <optional>

#include "base/index_check.h"
#include "base/statistics.h"
#include "core/sorting.h"

namespace kovalt {
namespace {

/// The running sums of the present ties among a set that grows one node at a time.
class TiesAmong {
public:
    // Keeps a reference, so the matrix must outlive this object.
    explicit TiesAmong(const tsmat& ties) : ties_(ties) {}

    void add(int node) {
        // The new node joins the members only after this loop, so the diagonal is never read and
        // each ordered pair counts once: adding 3 and then 5 reads (5, 3) and (3, 5).
        for (const int other : members_) {
            for (const float x : {ties_(node, other), ties_(other, node)}) {
                if (is_missing(x)) continue;
                sum_ += x;
                ++count_;
            }
        }
        members_.push_back(node);
    }

    // A single member has no ties yet, so its mean is missing.
    double mean() const { return count_ > 0 ? sum_ / static_cast<double>(count_) : missing; }

private:
    const tsmat& ties_;
    std::vector<int> members_;
    double sum_ = 0;
    std::int64_t count_ = 0;
};

ConcentrationTable concentration(const tdvec& scores, const tsmat* ties, tivec& order) {
    const int n = scores.n();
    check_length(order.n(), n);
    // Only the range is checked here; that no node appears twice is up to the caller.
    for (const int node : order) check_index(node, n);
    if (ties) {
        check_length(ties->nr(), n);
        check_length(ties->nc(), n);
    }
    ConcentrationTable table;
    table.gini = GiniCoefficient(scores);
    table.heterogeneity = ScoreHeterogeneity(scores);

    tdvec ranked = scores;
    sort(ranked, Order::descending, order);
    const double range = n > 0 ? ranked[1] - ranked[n] : 0;
    tdvec& v = table.rescaled;
    if (range > 1e-7) {
        v = tdvec(n);
        // Ranked scores 5, 3, 1 become 1, 0.5, 0.
        for (int r = 1; r <= n; ++r) v[r] = (ranked[r] - ranked[n]) / range;
    } else {
        // Scores without a spread are not rescaled. With densities they stay in node order, with scores alone in rank.
        v = ties ? scores : ranked;
    }

    // The periphery's means, gathered from the lowest score up: periphery[c] is that of the nodes ranked below c.
    tdvec periphery_density(std::max(n - 1, 0));
    if (ties) {
        TiesAmong periphery(*ties);
        for (int c = n - 1; c >= 1; --c) {
            periphery.add(order[c + 1]);
            periphery_density[c] = periphery.mean();
        }
    }

    const int columns = ties ? 7 : 4;
    table.scores = tsmat(std::max(n - 1, 0), columns);
    std::optional<TiesAmong> core;
    if (ties) core.emplace(*ties);
    for (int c = 1; c <= n - 1; ++c) {
        bestimator with_ranked;
        bestimator with_rescaled;
        for (int r = 1; r <= n; ++r) {
            const double in_core = r <= c ? 1 : 0;
            with_ranked.addcase(in_core, ranked[r]);
            with_rescaled.addcase(in_core, v[r]);
        }
        const auto defined = [](double x) { return is_missing(x) ? missing : x; };
        double core_gap = 0;
        for (int r = 1; r <= c; ++r) core_gap += v[r] - v[c + 1];
        double periphery_gap = 0;
        for (int r = c + 1; r <= n; ++r) periphery_gap += v[c] - v[r];
        // Both divisors are at least 1, as c runs from 1 to n - 1. For rescaled scores 1, 0.5, 0
        // and c = 1 the gaps are 0.5 and 1.5, giving (0.5 / 1 + 1.5 / 2) / 2 = 0.625.
        const double diff = (core_gap / c + periphery_gap / (n - c)) / 2;

        const std::span<float> row = table.scores.row(c);
        row[0] = static_cast<float>(diff);
        row[1] = static_cast<float>(diff * std::sqrt(c));
        row[2] = static_cast<float>(defined(with_ranked.calc().corr));
        row[3] = static_cast<float>(defined(with_rescaled.calc().identity));
        if (ties) {
            // The core carries over from the previous pass, so the sizes must be visited in
            // ascending order, adding one node each.
            core->add(order[c]);
            const double core_density = core->mean();
            const double periphery = periphery_density[c];
            row[4] = static_cast<float>(core_density);
            row[5] = static_cast<float>(periphery);
            row[6] = static_cast<float>(is_missing(core_density) || is_missing(periphery) ? missing
                                                                                          : core_density - periphery);
        }
    }
    table.scores.cdvn = ties ? tstrvec{"Diff", "nDiff", "Corr", "Ident", "CoreDen", "PerDen", "DenDiff"}
                             : tstrvec{"Diff", "nDiff", "Corr", "Ident"};
    table.scores.title = "Concentration scores for different sizes of core";
    return table;
}

}  // namespace

double GiniCoefficient(const tdvec& scores) {
    const int n = scores.n();
    tdvec ascending = scores;
    sort(ascending);
    double total = 0;
    for (const double x : ascending) total += x;
    // Also keeps the shares below from dividing by zero.
    if (n == 0 || total == 0) return missing;
    // The points of the curve of cumulated shares, each cumulated and then divided by its last value.
    double area = 0;
    double cumulated = 0;
    double x = 0;
    double y = 0;
    for (int r = 1; r <= n; ++r) {
        // Adds in the same order as the total did, so the last share comes out as 1.
        cumulated += ascending[r];
        const double next_x = static_cast<double>(r) / n;
        const double next_y = cumulated / total;
        // Width times the sum of both heights is twice the trapezoid's area, hence no halving
        // before the subtraction from 1. Scores 1 and 3 give 0.125 + 0.625 = 0.75, a coefficient
        // of 0.25.
        area += (next_x - x) * (y + next_y);
        x = next_x;
        y = next_y;
    }
    return 1 - area;
}

double ScoreHeterogeneity(const tdvec& scores) {
    const int n = scores.n();
    double sum = 0;
    double squares = 0;
    for (const double x : scores) {
        sum += x;
        squares += x * x;
    }
    if (sum == 0) return missing;
    // A lone nonzero score would make the divisor below zero.
    if (n < 2) return 0;
    // An even spread gives 0 and everything on one node gives 1; scores 1 and 3 give (10 / 16 -
    // 0.5) / 0.5 = 0.25.
    return (squares / (sum * sum) - 1.0 / n) / (1 - 1.0 / n);
}

ConcentrationTable ConcentrationScoresWithDensities(const tsmat& ties, const tdvec& scores, tivec& order) {
    return concentration(scores, &ties, order);
}

ConcentrationTable ConcentrationScores(const tdvec& scores, tivec& order) {
    return concentration(scores, nullptr, order);
}

}  // namespace kovalt
