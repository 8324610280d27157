#pragma once

#include <concepts>
#include <optional>

#include "base/values.h"
#include "core/matrix.h"
#include "platform/progress.h"

namespace kovalt {

// Tabu search ("Tabu search, part I", ORSA Journal on Computing 1, 1989): a local search over partitions of nodes 1..n
// into classes 1..k that always takes the best allowed move of one node to another class, even one that makes the fit
// worse, and then forbids the move back for a while.

/// A fit to minimise: `fit(partition, stop)`. It leaves the partition as it is, and may set stop to a value other than
/// 0 to end the search at its next check.
template <class Fit>
concept TabuFit = requires(Fit& fit, const tivec& partition, int& stop) {
    { fit(partition, stop) } -> std::convertible_to<float>;
};

/// A fit that also prices a move without making it: `move_fit(partition, node, to, stop)` is what the fit would be with
/// the node in class `to`, and `moved(partition, node, from)` learns of each move that the search makes. The price must
/// be the very number that the fit of the moved partition would give.
template <class Fit>
concept PricesMoves = TabuFit<Fit> && requires(Fit& fit, const tivec& partition, int node, int to, int& stop) {
    { fit.move_fit(partition, node, to, stop) } -> std::convertible_to<float>;
    fit.moved(partition, node, to);
};

struct TabuOptions {
    int k = 2;
    /// Iterations in a cycle. A cycle that finds a new best fit starts another; with 0, each iteration must.
    int iterations = 10;
    /// A move that does not improve the fit forbids the move back for the next tenure - 1 iterations; 0 and 1 forbid
    /// nothing.
    int tenure = 1;
    /// The search ends as soon as a fit falls below this.
    float target = -static_cast<float>(missing);
};

struct TabuOutcome {
    /// The lowest fit of the start and of the partitions reached by moves. With a start already below the target, the
    /// fit of the start as given. Missing if the start was invalid.
    float best_fit = static_cast<float>(missing);
    /// What the fit set to stop the search; 0 if it did not.
    int stop = 0;
};

/// The message of a search refused for a class number outside 1..k.
inline constexpr const char* invalid_tabu_start = "ERROR: Starting partition in TABU procedure is invalid.";

/// Searches from the partition given, which receives each new best partition reached. An empty class is first given
/// the first node whose class has another member (when n > k), and a move never empties a class. That start is the
/// result if no partition reached fits strictly better, so the result never fits worse than it. Among equal moves the
/// last one in node and class order wins. A class number outside 1..k shows an error box and changes nothing.
///
/// Each iteration prices n (k - 1) moves and fits once, so it costs n k fits, or what the fit's prices cost. Nothing
/// polls for STOP but the fit, which may throw Stopped.
template <TabuFit Fit>
TabuOutcome TabuPartition(tivec& partition, const TabuOptions& options, Fit& fit);

namespace detail {
void show_invalid_tabu_start();
}

template <TabuFit Fit>
TabuOutcome TabuPartition(tivec& partition, const TabuOptions& options, Fit& fit) {
    const int n = partition.n();
    const int k = options.k;
    TabuOutcome outcome;
    tivec work = partition;
    const auto fit_of_work = [&] { return static_cast<float>(fit(work, outcome.stop)); };
    if (k == 1 || n == 0) {
        outcome.best_fit = fit_of_work();
        return outcome;
    }
    for (const int c : work) {
        if (c < 1 || c > k) {
            detail::show_invalid_tabu_start();
            return outcome;
        }
    }

    tivec size(k);
    const auto count_sizes = [&] {
        size.fill(0);
        for (const int c : work) ++size[c];
    };
    const auto move = [&](int node, int to) {
        const int from = work[node];
        work[node] = to;
        if constexpr (PricesMoves<Fit>) fit.moved(work, node, from);
    };

    double f = fit_of_work();
    if (outcome.stop != 0) return outcome;
    count_sizes();
    bool filled = false;
    if (n > k) {
        for (int empty = 1; empty <= k; ++empty) {
            if (size[empty] > 0) continue;
            int donor = 1;
            while (size[work[donor]] < 2) ++donor;
            --size[work[donor]];
            ++size[empty];
            move(donor, empty);
            filled = true;
        }
    }
    // The search always takes a move, even from a local optimum, and counts its cycles from the first partition that
    // it reaches, so the start that it moved from is weighed against the best partition reached only at the end. A
    // start whose empty classes were filled is fitted then, once the fit is no longer needed for prices.
    const tivec start = work;
    std::optional<float> start_fit;
    if (!filled) start_fit = static_cast<float>(f);
    const auto best_of_start_and_reached = [&] {
        if (!start_fit && outcome.stop == 0) start_fit = static_cast<float>(fit(start, outcome.stop));
        if (start_fit && *start_fit < outcome.best_fit) {
            partition = start;
            outcome.best_fit = *start_fit;
        }
        return outcome;
    };

    tsmat moves(n, k);
    timat tabu(n, k);
    const auto fill_moves = [&] {
        for (int i = 1; i <= n; ++i) {
            // A fit that cannot price a move costs a whole fit for each, so a pass over the nodes can be long.
            if (i % 16 == 0) checkpoint();
            const int own = work[i];
            for (int c = 1; c <= k; ++c) {
                if (c == own) {
                    moves(i, c) = 0;
                } else if (size[own] < 2) {
                    moves(i, c) = static_cast<float>(missing);
                } else {
                    float moved_fit;
                    if constexpr (PricesMoves<Fit>) {
                        moved_fit = static_cast<float>(fit.move_fit(work, i, c, outcome.stop));
                    } else {
                        work[i] = c;
                        moved_fit = fit_of_work();
                        work[i] = own;
                    }
                    moves(i, c) = static_cast<float>(double{moved_fit} - f);
                }
            }
        }
    };

    fill_moves();
    if (outcome.stop != 0) return best_of_start_and_reached();
    if (f < options.target) {
        outcome.best_fit = static_cast<float>(f);
        return outcome;
    }

    bool improved = false;
    int remaining = options.iterations;
    for (;;) {
        int node = 1;
        int to = work[1];
        float value = static_cast<float>(missing);
        for (int i = 1; i <= n; ++i) {
            if (size[work[i]] < 2) continue;
            for (int c = 1; c <= k; ++c) {
                if (c == work[i] || tabu(i, c) != 0) continue;
                if (moves(i, c) <= value) node = i, to = c, value = moves(i, c);
            }
        }
        if (value >= 0) tabu(node, work[node]) = options.tenure;
        if (to != work[node]) move(node, to);
        f = fit_of_work();
        if (outcome.stop != 0) return best_of_start_and_reached();
        count_sizes();
        fill_moves();
        if (outcome.stop != 0) return best_of_start_and_reached();
        if (f < outcome.best_fit) {
            outcome.best_fit = static_cast<float>(f);
            partition = work;
            improved = true;
        }
        if (f < options.target) return best_of_start_and_reached();
        --remaining;
        for (int& cell : tabu.cells()) cell -= cell > 0;
        if (remaining > 0) continue;
        if (!improved) return best_of_start_and_reached();
        improved = false;
        remaining = options.iterations;
    }
}

}  // namespace kovalt
