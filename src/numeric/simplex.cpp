/*
 * Searches for the minimum of a function of n variables without derivatives, by moving the n + 1
 * vertices of a simplex. The constructor evaluates the start vertices; after that each round ranks
 * them, tests whether to end, and replaces the worst vertex or shrinks the whole simplex. The
 * moves rely on a running sum of the vertices' coordinates, so whatever changes a vertex must also
 * bring that sum up to date.
 */
#include "numeric/simplex.h"

#include <algorithm>

#include "base/single_range.h"
#include "numeric/linear/row_operations.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

struct Ranking {
    int best;
    int worst;
    int second_worst;
};

// In the keeping mode the caller gets the answer and returns its best vertex; otherwise the answer
// is always false and any interruption is left to checkpoint.
bool stop_pressed(OnStop on_stop) {
    if (on_stop == OnStop::keep_what_is_done) return StopRequested();
    checkpoint();
    return false;
}

class Simplex {
public:
    /// With many dimensions the start simplex alone costs many evaluations, so STOP is heard while it is made too.
    Simplex(const Objective& objective, const tevec& start, double step, OnStop on_stop)
        : objective_(objective), n_(start.n()), vertices_(n_ + 1, n_), values_(n_ + 1), trial_(n_) {
        // Every vertex begins as the start point, then each but the first moves along its own
        // axis: (1, 1) with step 1 gives (1, 1), (2, 1) and (1, 2).
        for (int i = 1; i <= n_ + 1; ++i) hold(start, i);
        values_[1] = objective(start);
        for (int axis = 1; axis <= n_; ++axis) {
            if (stop_pressed(on_stop)) {
                // The later values and the coordinate sums are not set yet, so only the first
                // vertex may be used after this.
                stopped_early_ = true;
                return;
            }
            vertices_(axis + 1, axis) = single_rounded(vertices_(axis + 1, axis) + step);
            values_[axis + 1] = objective(vertex(axis + 1));
        }
        sum_vertices();
    }

    /// Whether STOP came before the start simplex was whole.
    bool stopped_early() const { return stopped_early_; }

    int evaluations() const { return evaluations_; }
    tevec vertex(int i) const { return tevec(std::vector<double>(vertices_.row(i).begin(), vertices_.row(i).end())); }

    Ranking rank() const {
        // Needs at least two vertices, which a start point that is not empty guarantees. The
        // values 3, 1, 2 begin as worst 1 and second worst 2, and end as best 2, worst 1 and
        // second worst 3.
        Ranking ranks = values_[1] > values_[2] ? Ranking{1, 1, 2} : Ranking{1, 2, 1};
        for (int i = 1; i <= values_.n(); ++i) {
            if (values_[i] < values_[ranks.best]) ranks.best = i;
            if (values_[i] > values_[ranks.worst]) {
                ranks.second_worst = std::exchange(ranks.worst, i);
            } else if (i != ranks.worst && values_[i] > values_[ranks.second_worst]) {
                ranks.second_worst = i;
            }
        }
        return ranks;
    }

    bool is_flat(Ranking ranks, double ftol) const {
        const double low = values_[ranks.best], high = values_[ranks.worst];
        const double magnitude = std::abs(high) + std::abs(low);
        // The magnitude is tested first, so two values of 0 count as flat and are not divided by
        // 0.
        return magnitude < tolerance || 2 * std::abs(high - low) / magnitude < ftol;
    }

    // A reflection that is no worse than the best is followed by an expansion, which doubles the
    // offset of the vertex just reflected. One that is no better than the second worst is followed
    // by a contraction, and if that fails too, by a shrink.
    void improve(Ranking ranks) {
        constexpr double reflection = -1, expansion = 2, contraction = 0.5;
        const double reflected = try_moving(ranks.worst, reflection);
        if (reflected <= values_[ranks.best]) {
            try_moving(ranks.worst, expansion);
        } else if (reflected >= values_[ranks.second_worst]) {
            // Read before the contraction, since a successful move overwrites this value and would
            // then look like a failure.
            const double before = values_[ranks.worst];
            if (try_moving(ranks.worst, contraction) >= before) shrink_towards(ranks.best);
        }
    }

private:
    double evaluate_trial() {
        ++evaluations_;
        return objective_(trial_);
    }

    /// Multiplies the vertex's offset from the centre of the others, and keeps the move if it is an improvement.
    double try_moving(int i, double factor) {
        // The new point is c + factor * (v - c), where c = (sum - v) / n, rearranged to need only
        // the sum. With n = 2, the others at 2 and 4 and v at 0, reflection gives 6 * 1 - 0 * 2 =
        // 6, the mirror image of 0 about 3.
        const double of_sum = (1 - factor) / n_, of_vertex = of_sum - factor;
        for (int j = 1; j <= n_; ++j) trial_[j] = sums_[j] * of_sum - vertices_(i, j) * of_vertex;
        const double value = evaluate_trial();
        if (value < values_[i]) {
            values_[i] = value;
            // Must precede hold, which overwrites the old coordinates needed here.
            for (int j = 1; j <= n_; ++j) sums_[j] += trial_[j] - vertices_(i, j);
            hold(trial_, i);
        }
        return value;
    }

    // Halves each vertex's distance to the best one and accepts the new values even if they are
    // worse. This takes n evaluations in one round, so the count can pass itmax, which is tested
    // only between rounds.
    void shrink_towards(int best) {
        for (int i = 1; i <= n_ + 1; ++i) {
            if (i == best) continue;
            for (int j = 1; j <= n_; ++j) trial_[j] = (vertices_(i, j) + vertices_(best, j)) / 2;
            hold(trial_, i);
            values_[i] = evaluate_trial();
        }
        sum_vertices();
    }

    /// Vertices keep a single's precision, except where that would overflow, as near the end of its range.
    void hold(const tevec& point, int i) { std::ranges::transform(point, vertices_.row(i).begin(), single_rounded); }

    void sum_vertices() { sums_ = tevec(combine_rows(vertices_, {1, n_ + 1}, {1, n_}, tevec(n_ + 1, 1))); }

    const Objective& objective_;
    const int n_;
    tdmat vertices_;
    tevec values_;
    tevec sums_;
    tevec trial_;
    int evaluations_ = 0;
    bool stopped_early_ = false;
};

}  // namespace

Minimum NelderMeadMinimize(const Objective& objective, const tevec& start, const SimplexOptions& options) {
    if (start.isempty()) return {};
    Simplex simplex(objective, start, options.step, options.on_stop);
    if (simplex.stopped_early()) return {simplex.vertex(1), 0, true};
    for (;;) {
        const Ranking ranks = simplex.rank();
        // Tested before STOP, so a search that has already finished is not reported as stopped.
        if (simplex.is_flat(ranks, options.ftol) || simplex.evaluations() >= options.itmax)
            return {simplex.vertex(ranks.best), simplex.evaluations()};
        if (stop_pressed(options.on_stop)) return {simplex.vertex(ranks.best), simplex.evaluations(), true};
        simplex.improve(ranks);
    }
}

}  // namespace kovalt
