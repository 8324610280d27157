#include "analysis/centrality/closeness/closeness_measures.h"

namespace kovalt {
namespace {

using Totals = tvec<DistanceTotals>;

tsvec DistanceSumCloseness(const Totals& totals, std::optional<UndefinedDistance> undefined, HaldenScore score) {
    const double others = totals.n() - 1;
    const double stand_in = undefined ? distance_of_unreached(*undefined, totals) : 0;
    return score_each(totals, [&](const DistanceTotals& node) {
        const double counted = undefined ? others : node.reached;
        const double sum = counted > 0 ? static_cast<double>(node.sum) + (counted - node.reached) * stand_in : missing;
        if (score == HaldenScore::others_over_sum) return others / sum;
        return score == HaldenScore::average && counted > 0 ? sum / counted : sum;
    });
}

tsvec ReverseDistanceCloseness(const Totals& totals, ValenteScore score) {
    const auto reaches_all = [&](const DistanceTotals& node) { return node.reached == totals.n() - 1; };
    // The longest observed distance is used only if everyone reaches everyone; otherwise n takes
    // its place.
    const double diameter = std::ranges::all_of(totals, reaches_all) ? MaxObservedDistance(totals) : totals.n();
    const double divisor = (totals.n() - 1) * (score == ValenteScore::average_over_diameter ? diameter : 1);
    // A lone node has no others to average over.
    return score_each(totals, [&](const DistanceTotals& node) {
        return divisor > 0 ? node.reversed_sum(diameter + 1) / divisor : missing;
    });
}

tsvec ReciprocalDistanceCloseness(const Totals& totals, std::optional<UndefinedDistance> undefined,
                                  ReciprocalScore score) {
    const double others = totals.n() - 1;
    // A zero makes unreached nodes add nothing, though the average still divides by all others.
    const double stand_in = undefined ? 1 / distance_of_unreached(*undefined, totals) : 0;
    return score_each(totals, [&](const DistanceTotals& node) {
        const double sum = node.reciprocal_sum + (others - node.reached) * stand_in;
        if (score != ReciprocalScore::average) return sum;
        return others > 0 ? sum / others : missing;
    });
}

}  // namespace

ClosenessScores closeness_measures(const Graph& graph, const ClosenessOptions& options) {
    const Totals totals = distance_totals(graph);
    return {DistanceSumCloseness(totals, options.halden_undefined, options.halden),
            ReverseDistanceCloseness(totals, options.valente),
            ReciprocalDistanceCloseness(totals, options.reciprocal_undefined, options.reciprocal)};
}

}  // namespace kovalt
