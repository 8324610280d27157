#pragma once

#include <optional>

#include "numeric/partition_search/random_starts.h"
#include "numeric/partition_search/tabu_partition.h"
#include "platform/progress.h"

namespace kovalt {

// Random restarts around a tabu search: each further start moves the series on, draws a random partition, searches
// it and polishes what the search reached; the best score so far wins unless a start beats it strictly.

/// Which scores are better.
enum class Better { lower, higher };

/// The further starts of a search.
struct MultiStartPlan {
    /// The starts are numbered first..last, as their report lines count them.
    int first = 1;
    int last = 0;
    RandomStart draw = RandomStart::each_node;
    TabuOptions tabu;
    Better better = Better::lower;
    /// Starts are skipped once the best score is no longer above this.
    std::optional<float> enough;
    /// Each start, skipped ones too, shows its number of `last` in the waiting window.
    bool progress = false;
};

/// Runs the further starts after the best partition and score found so far, and gives the best score. `polish(start,
/// tabu_fit)` improves a start after its tabu search and gives its score, `report(number, score)` hears of each start
/// made. Costs what the starts' searches cost.
template <TabuFit Fit, class Polish, class Report>
float multi_start_search(tivec& best, float best_score, const SeriesSeed& seed, const MultiStartPlan& plan, Fit& fit,
                         Polish&& polish, Report&& report) {
    const int n = best.n();
    for (int s = plan.first; s <= plan.last; ++s) {
        if (plan.progress) SetWaitingProgress(s, plan.last);
        if (plan.enough && !(best_score > *plan.enough)) continue;
        seed.next_start();
        tivec current = random_start(plan.draw, n, plan.tabu.k, seed.generator());
        const float tabu_fit = TabuPartition(current, plan.tabu, fit).best_fit;
        const float score = polish(current, tabu_fit);
        report(s, score);
        if (plan.better == Better::lower ? score < best_score : score > best_score) {
            best_score = score;
            best = current;
        }
    }
    return best_score;
}

/// A polish that keeps what the tabu search reached, whose fit is the score.
inline constexpr auto tabu_fit_alone = [](const tivec&, float tabu_fit) { return tabu_fit; };
/// A report that writes nothing.
inline constexpr auto no_report = [](int, float) {};

}  // namespace kovalt
