/*
 * Works out how many holes an ego network would gain or lose if one node joined or left it, and
 * compares this with what happened by the second period. For each ego it marks the alters of both
 * periods and counts, for every node, the alters it is tied to. Holes and the add and drop values
 * all follow from those counts without testing pairs one by one. The marks and counts are shared
 * between egos and must be zeroed at the end of each round.
 */
#include "analysis/ego/change/brokerage_elasticity.h"

#include <array>
#include <cstdint>

#include "core/recode.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

/// Whether the cells that the rule reads for ego and node are missing.
bool unobserved(const tsmat& m, int ego, int node, TieDirection reading) {
    // A reciprocated tie cannot be judged once either cell is missing, whereas for any kind of tie
    // one present cell is enough.
    const bool out = is_missing(m(ego, node)), in = is_missing(m(node, ego));
    switch (reading) {
        case TieDirection::out: return out;
        case TieDirection::in: return in;
        case TieDirection::both: return out || in;
        case TieDirection::either: return out && in;
    }
    return false;
}

}  // namespace

// Sizes and labels are taken from the first matrix, so the second must hold the same nodes in the
// same order.
BrokerageElasticity brokerage_elasticity(const tsmat& first, const tsmat& second, TieDirection ego_ties,
                                         AlterTie alter_ties) {
    const int n = first.nr();
    BrokerageElasticity result{tsmat(n, n), tsmat(n, n), tsmat(n, 11), timat(n, n)};
    fill(result.add, missing);
    fill(result.drop, missing);
    const std::array<const tsmat*, 2> periods{&first, &second};
    const auto graph = [](const tsmat& m) { return Graph(m, [](float cell) { return cell > 0; }); };
    const std::array<Graph, 2> ties{graph(first), graph(second)};
    // Both readings are symmetric, which the halving of tied_pairs further down relies on.
    const TieDirection pairing = alter_ties == AlterTie::reciprocated ? TieDirection::both : TieDirection::either;
    const std::array<Graph, 2> alters{ties[0].neighborhoods(ego_ties), ties[1].neighborhoods(ego_ties)};
    const std::array<Graph, 2> paired{ties[0].neighborhoods(pairing), ties[1].neighborhoods(pairing)};

    // At each period: whether a node is an alter of the ego, and how many of those it is tied to.
    std::array<std::vector<char>, 2> is_alter{std::vector<char>(n + 1), std::vector<char>(n + 1)};
    std::array<std::vector<std::int64_t>, 2> tied_alters{std::vector<std::int64_t>(n + 1),
                                                         std::vector<std::int64_t>(n + 1)};
    for (int ego = 1; ego <= n; ++ego) {
        checkpoint(ego - 1, n);
        std::array<double, 2> holes{}, size{};
        for (int t = 0; t < 2; ++t) {
            const std::span<const int> group = alters[t].getalters(ego);
            for (const int a : group) is_alter[t][a] = 1;
            for (const int a : group) {
                // Counts for every node b, not just for alters: an outsider's count is what the
                // add matrix needs, an alter's what the drop matrix and the holes need.
                for (const int b : paired[t].getalters(a)) ++tied_alters[t][b];
            }
            size[t] = static_cast<double>(group.size());
            std::int64_t tied_pairs = 0;
            for (const int a : group) tied_pairs += tied_alters[t][a];
            // Each tied pair was counted from both of its ends, hence the halving. Four alters
            // with 2 tied pairs give a sum of 4 and 6 - 2 = 4 holes.
            holes[t] = size[t] * (size[t] - 1) / 2 - static_cast<double>(tied_pairs / 2);
        }
        for (int l = 1; l <= n; ++l) {
            // Gives 1 for a node that joined, -1 for one that left and 0 for no change.
            if (l != ego) result.change(ego, l) = is_alter[1][l] - is_alter[0][l];
        }

        bool observed = true;
        for (int t = 0; t < 2 && observed; ++t) {
            int unseen = 0;
            for (int l = 1; l <= n; ++l) unseen += l != ego && unobserved(*periods[t], ego, l, ego_ties);
            // One readable node is enough for the ego to count as observed. In a network of a
            // single node, 0 < 0 fails and the ego is unobserved.
            observed = unseen < n - 1;
        }
        if (!observed) {
            // The rows of add and drop need nothing here, as they still hold the missing values
            // they were filled with.
            std::ranges::fill(result.nodes.row(ego), missing_as<float>);
        } else {
            double added = 0, removed = 0, gained = 0, lost = 0;
            for (int l = 1; l <= n; ++l) {
                if (l == ego) continue;
                if (is_alter[0][l]) {
                    // The holes that l takes part in are the other alters it is not tied to. With
                    // 4 alters, of which l is tied to 1, leaving costs 3 - 1 = 2 holes, written as
                    // -2.
                    const double change = -((size[0] - 1) - static_cast<double>(tied_alters[0][l]));
                    result.drop(ego, l) = static_cast<float>(change);
                    // Each departure is measured alone against the first period, so the sum can
                    // differ from NetDiff. If two of three mutually untied alters leave, it is -2
                    // - 2 = -4, while the holes fall from 3 to 0.
                    if (!is_alter[1][l]) removed += change, ++lost;
                } else {
                    // A newcomer opens a hole with each alter it is not tied to: 3 alters, 1 of
                    // them tied to it, give 2.
                    const double change = size[0] - static_cast<double>(tied_alters[0][l]);
                    result.add(ego, l) = static_cast<float>(change);
                    if (is_alter[1][l]) added += change, ++gained;
                }
            }
            // Fewer than two alters form no pair, so the share is 0 instead of a division by zero.
            const auto share = [](double holes, double k) { return k >= 2 ? holes / (k * (k - 1) / 2) : 0; };
            // The order must match nodes.cdvn. Missing sets apart an ego nobody joined from one
            // whose newcomers opened no holes, which gets 0; the counts of nodes stay 0 in the
            // first case.
            const std::array<double, 11> row{gained > 0 ? added : missing,
                                             lost > 0 ? removed : missing,
                                             gained > 0 ? added / gained : missing,
                                             lost > 0 ? removed / lost : missing,
                                             gained,
                                             lost,
                                             holes[0],
                                             holes[1],
                                             holes[1] - holes[0],
                                             share(holes[0], size[0]),
                                             share(holes[1], size[1])};
            for (int c = 1; c <= 11; ++c) result.nodes(ego, c) = static_cast<float>(row[c - 1]);
        }
        // Retraces the same lists to undo the marks, which is cheaper than clearing whole arrays
        // for each ego. It stands outside the branch above because unobserved egos set marks too.
        for (int t = 0; t < 2; ++t) {
            for (const int a : alters[t].getalters(ego)) {
                is_alter[t][a] = 0;
                for (const int b : paired[t].getalters(a)) tied_alters[t][b] = 0;
            }
        }
    }
    result.add.rdvn = result.drop.rdvn = result.nodes.rdvn = result.change.rdvn = first.rdvn;
    result.add.cdvn = result.drop.cdvn = result.change.cdvn = first.cdvn;
    result.nodes.cdvn = {"HolesAdded", "HolesRemoved", "AvgAdded", "AvgRemoved", "NodesAdded", "NodesRemoved",
                         "T1_Holes",   "T2_Holes",     "NetDiff",  "T1_Hpct",    "T2_Hpct"};
    result.add.title = "ADD Matrix: Changes in row node's brokerage as a function of adding col node to ego network";
    result.drop.title =
        "DROP Matrix: Changes in row node's brokerage as a function of removing col node to ego network";
    result.nodes.title = "Changes in brokerage as a result of adding or removing moving nodes from ego network";
    return result;
}

}  // namespace kovalt
