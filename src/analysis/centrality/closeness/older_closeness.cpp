/*
 * Computes four kinds of closeness, each as raw scores, percentages and a centralization, in one
 * direction or two. Each public function hands tabulate a callable that makes the Side for one
 * direction, and tabulate lays the results out as columns. Scores towards a node come from the
 * same measure on the reversed graph, except for routes, where one matrix of lengths holds both
 * directions. Three of the measures finish in side_of; reversed distances fill their Side
 * themselves, as they compare with a star in another way.
 */
#include "analysis/centrality/closeness/older_closeness.h"

#include "analysis/centrality/closeness/reach.h"
#include "core/columns.h"
#include "core/label_ops.h"
#include "core/marginals.h"
#include "graph/centralization.h"
#include "graph/components.h"

namespace kovalt {
namespace {

/// A measure in one direction.
struct Side {
    tsvec raw;
    tsvec percent;
    double centralization;
};

/// The labels of two columns, and of four, each list separated by bars.
struct Headings {
    std::string_view one_direction, both_directions;
};

constexpr Headings farness_headings{"Farness|nCloseness", "inFarness|outFarness|inCloseness|outCloseness"};

// Whether the distances run to the node, which gives the "in" columns, or from it to the others.
enum class Towards { node, others };

/// `measure(towards)` gives a Side.
template <class Measure>
OlderCloseness tabulate(Directions directions, const Headings& headings, Measure measure) {
    // "In" goes before "out" in the columns, the labels and the centralizations alike. All raw
    // columns come before all percentages, and geodesic_closeness relies on that when it cuts off
    // the second half.
    std::vector<Side> sides;
    if (directions == Directions::in_and_out) sides.push_back(measure(Towards::node));
    sides.push_back(measure(Towards::others));

    OlderCloseness result;
    for (const Side& side : sides) appendcol(result.table, "", side.raw);
    for (const Side& side : sides) appendcol(result.table, "", side.percent);
    for (const Side& side : sides) result.centralizations.push_back(side.centralization);
    result.table.cdvn = split_labels(directions == Directions::one ? headings.one_direction : headings.both_directions);
    return result;
}

Graph facing(const Graph& graph, Towards towards) { return towards == Towards::node ? graph.reversed() : graph; }

/// With the centralization of the percentages, against that of a star's closeness.
template <class Percent>
Side side_of(tsvec raw, Percent percent_of) {
    tsvec percent = raw;
    change_values(percent, percent_of);
    // No star can be drawn on fewer than three nodes, so they have no centralization.
    const double n = raw.n(), star = (n - 1) * (n - 2);
    // In a star of 5 the centre has 100 and each leaf, at distances 1, 2, 2 and 2, has 400 / 7 =
    // 57.14. The gaps to the centre add up to 171.43, and 7 * 171.43 / 12 = 100. The size is read
    // above, before `raw` is moved away.
    const double centralization = star != 0 ? (2 * n - 3) * shortfall_from_largest(percent) / star : missing;
    return {std::move(raw), std::move(percent), centralization};
}

}  // namespace

OlderCloseness geodesic_closeness(const Graph& graph, Directions directions, UndefinedDistance undefined) {
    const double n = graph.n();
    OlderCloseness result = tabulate(directions, farness_headings, [&](Towards towards) {
        tsvec farness = NodeListCloseness(facing(graph, towards), undefined);
        // At n for each of the others, an isolate in a network of 5 has a farness of 5 * 4 = 20.
        // With one direction that sum is replaced by missing; with two it stays, since a node may
        // reach nobody and still be reached.
        const auto of_an_isolate = static_cast<float>(n * (n - 1));
        if (directions == Directions::one) std::ranges::replace(farness, of_an_isolate, missing_as<float>);
        return side_of(std::move(farness), [&](double sum) { return sum > 0 ? (n - 1) * 100 / sum : missing; });
    });
    // Strong components are counted because each distance is defined only if paths lead both ways
    // between every two nodes.
    result.all_defined = getcomponents(graph, Connection::strong).count <= 1;
    // Keeps the raw columns, which are the first half, and drops the percentages. The labels are
    // cut second, as they take their number from the table already cut.
    if (undefined != UndefinedDistance::node_count) {
        result.table.reallocsize(graph.n(), result.table.nc() / 2);
        result.table.cdvn.reallocsize(result.table.nc());
    }
    return result;
}

OlderCloseness reciprocal_closeness(const Graph& graph, Directions directions, double gradient) {
    const Headings headings{"Closeness|nCloseness", "inCloseness|outCloseness|NinCloseness|NoutCloseness"};
    // At distance 2 a gradient of 2 gives 0.25, and a gradient of 0 counts each node reached as 1.
    // Dividing 1.0 and not 1 matters: integer division would give 0 for each distance above 1.
    const auto weight = [&](int distance) { return std::pow(1.0 / distance, gradient); };
    return tabulate(directions, headings, [&](Towards towards) {
        const tdvec sums = weighted_reach(distance_counts(facing(graph, towards)), weight);
        const double others = graph.n() - 1;
        return side_of(to_vector<float>(sums), [&](double sum) { return others > 0 ? sum * 100 / others : missing; });
    });
}

OlderCloseness reversed_distance_closeness(const Graph& graph, Directions directions) {
    const Headings headings{"Closeness|nCloseness", "Integration|Radiality|nIntegration|nRadiality"};
    const double others = graph.n() - 1;
    return tabulate(directions, headings, [&](Towards towards) {
        const tvec<DistanceTotals> totals = distance_totals(facing(graph, towards));
        // On the path 1-2-3 the longest distance is 2, so distances are subtracted from 3. The
        // middle node averages (2 + 2) / 2 = 2 and an end (2 + 1) / 2 = 1.5, which is 100 and 75
        // percent.
        const double longest = MaxObservedDistance(totals);
        // A lone node has no others to average over; one or two nodes, no spread of a star to compare with.
        const auto average = [&](const DistanceTotals& node) {
            return others > 0 ? node.reversed_sum(longest + 1) / others : missing;
        };
        const auto percent = [&](const DistanceTotals& node) {
            return others == 0 ? missing : longest > 0 ? average(node) * 100 / longest : 0;
        };
        Side side{score_each(totals, average), score_each(totals, percent), 0};
        // For one direction this is the total by which the raw scores of a star's leaves fall
        // short of its centre: with 5 nodes the centre averages 2 and a leaf 1.25, and 4 * (2 - 5
        // / 4) = 3. For two directions the percentages are compared instead, with one node at 100
        // and the others at 0 as the extreme.
        const double star = directions == Directions::one && others > 0 ? others * (2 - graph.n() / others) : others;
        if (star != 0) {
            side.centralization = directions == Directions::one ? shortfall_from_largest(side.raw) * 100 / star
                                                                : shortfall_from_largest(side.percent) / star;
        } else {
            side.centralization = missing;
        }
        return side;
    });
}

OlderCloseness route_closeness(const AverageLengths& routes, Directions directions) {
    // One matrix serves both directions: row sums are lengths from a node, column sums lengths to
    // it. The diagonal pairs a node with itself and is left out.
    const Marginals farness = getmarginals(routes.lengths, Diagonal::excluded);
    const double others = routes.lengths.nr() - 1;
    OlderCloseness result = tabulate(directions, farness_headings, [&](Towards towards) {
        return side_of(to_vector<float>(towards == Towards::node ? farness.columns : farness.rows),
                       [&](double sum) { return others > 0 ? others * 100 / sum : missing; });
    });
    result.all_defined = routes.unreachable == 0;
    return result;
}

}  // namespace kovalt
