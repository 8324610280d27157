/*
 * Counts the pairs of nodes around an ego that are not tied to each other, for one network and
 * across two periods. Both computations start by collecting, for each ego, the ascending list of
 * nodes that send to it, then walk the pairs within that list. The single-network version sorts
 * each pair by how many directed ties join it, while the two-period version sorts it into kept,
 * lost or gained. They read cells by different rules: the first uses counted_tie for everything,
 * the second is_tie for the senders and untied for the pairs.
 */
#include "analysis/ego/brokerage/honest_broker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#include "core/recode.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

/// For each node, the nodes 1..n other than itself whose cell towards it passes `tie`, ascending: the columns'
/// ties, gathered in one pass along the rows.
template <class IsTie>
std::vector<std::vector<int>> senders_to_each(const tsmat& network, int n, IsTie tie) {
    // Nodes are numbered from 1, so slot 0 stays empty.
    std::vector<std::vector<int>> senders(n + 1);
    // The sender runs in the outer loop, which is what leaves each list ascending;
    // honest_broker_change merges two such lists with set_union, which needs sorted input.
    for (int j = 1; j <= n; ++j) {
        for (int ego = 1; ego <= n; ++ego) {
            if (j != ego && tie(network(j, ego))) senders[ego].push_back(j);
        }
    }
    return senders;
}

/// A tie as the cells read when they are taken as whole numbers: anything from just above 0.
bool counted_tie(float cell) { return cell > 1e-7f && !is_missing(cell); }

// Both directions must be empty, and a missing cell counts as empty. The size of the cell is what
// matters, not its sign: 0.00005 is no tie, but -0.5 is enough to stop the pair from being untied.
bool untied(const tsmat& network, int i, int j) {
    const auto none = [](float cell) { return is_missing(cell) || std::abs(cell) < 1e-4f; };
    return none(network(i, j)) && none(network(j, i));
}

// Gives missing rather than dividing by zero when there is nothing to take a share of; 1 of 4
// gives 0.25.
double share(std::int64_t part, std::int64_t whole) {
    return whole > 0 ? static_cast<double>(part) / static_cast<double>(whole) : missing;
}

}  // namespace

// Example: senders 2, 3 and 5, where 2 and 3 are tied both ways, 3 sends to 5, and 2 and 5 are
// untied. Size is 3, Pairs 3, each of HBI0, HBI1 and HBI2 is 1, and each share is a third.
tsmat honest_broker_indices(const tsmat& network, bool mutual) {
    tsmat indices(network.nr(), 8);
    // Has to come before the loop: an ego without a pair leaves it early and keeps these missing
    // values in columns 3 to 8.
    fill(indices, missing);
    indices.rdvn = network.rdvn;
    indices.cdvn = {"Size", "Pairs", "HBI0", "HBI1", "HBI2", "nHBI0", "nHBI1", "nHBI2"};
    indices.title = "Honest Broker Indices";
    const auto senders = senders_to_each(network, network.nr(), counted_tie);
    for (int ego = 1; ego <= network.nr(); ++ego) {
        checkpoint(ego - 1, network.nr());
        tivec alters;
        for (const int j : senders[ego]) {
            // The list already guarantees the tie to ego, so only the tie back is tested.
            if (!mutual || counted_tie(network(ego, j))) alters.append(j);
        }
        // The 64-bit type matters for large egonets: 50,000 alters give a product of 2,499,950,000
        // before halving, more than a 32-bit int holds.
        const std::int64_t k = alters.n(), pairs = k > 1 ? k * (k - 1) / 2 : 0;
        indices(ego, 1) = static_cast<float>(k);
        indices(ego, 2) = static_cast<float>(pairs);
        if (pairs == 0) continue;
        std::array<std::int64_t, 3> counts{};
        for (int q = 2; q <= alters.n(); ++q) {
            for (int p = 1; p < q; ++p) {
                // The two tests add up to 0, 1 or 2, which is directly the index of the count.
                // Visiting only p < q meets each pair once, so the three counts sum to Pairs.
                ++counts[counted_tie(network(alters[p], alters[q])) + counted_tie(network(alters[q], alters[p]))];
            }
        }
        for (int d = 0; d < 3; ++d) {
            indices(ego, 3 + d) = static_cast<float>(counts[d]);
            indices(ego, 6 + d) = static_cast<float>(share(counts[d], pairs));
        }
    }
    return indices;
}

// The node count and row labels come from the first matrix alone, so both matrices must hold the
// same nodes in the same order.
HonestBrokerChange honest_broker_change(const tsmat& first, const tsmat& second, bool mutual) {
    const int n = first.nr();
    HonestBrokerChange change{tsmat(n, 12), tsmat(n, 12)};
    fill(change.simple, missing);
    change.simple.rdvn = change.detailed.rdvn = first.rdvn;
    change.simple.title = "Honest Broker Indices";
    change.detailed.title = "Longitudinal Honest Broker Indices";
    change.simple.cdvn = {"T1Size", "T1Opps", "T1Brok",   "T1Pct",    "T2Size",   "T2Opps",
                          "T2Brok", "T2Pct",  "DiffSize", "DiffOpps", "DiffBrok", "DiffPct"};
    change.detailed.cdvn = {"OppsKept",   "OppsLost",  "OppsGained", "OppsNever", "BrokKept",  "BrokLost",
                            "BrokGained", "BrokNever", "PctKept",    "PctLost",   "PctGained", "PctNever"};
    // The pairs that leave ego out: 5 nodes give 4 * 3 / 2 = 6.
    const std::int64_t others = n - 1, all_pairs = others * (others - 1) / 2;
    const auto tie = [](float cell) { return is_tie(cell); };
    const auto senders_first = senders_to_each(first, n, tie), senders_second = senders_to_each(second, n, tie);
    // With `mutual`, a size can be smaller than the opportunities suggest: three senders of whom
    // ego answers two give a size of 2 beside 3 opportunities.
    const auto size = [&](const tsmat& network, const std::vector<int>& senders, int ego) {
        return static_cast<double>(
            std::ranges::count_if(senders, [&](int j) { return !mutual || is_tie(network(ego, j)); }));
    };
    // Shared by all egos, so it must be back to zero whenever a new ego starts.
    tivec sends_at(n);  // bit 1: at the first period, bit 2: at the second
    for (int ego = 1; ego <= n; ++ego) {
        checkpoint(ego - 1, n);
        for (const int j : senders_first[ego]) sends_at[j] |= 1;
        for (const int j : senders_second[ego]) sends_at[j] |= 2;
        std::vector<int> either;
        // A node that sends at both periods is listed once, so no pair is visited twice.
        std::ranges::set_union(senders_first[ego], senders_second[ego], std::back_inserter(either));
        tivec touching;
        for (const int j : either) touching.append(j);
        // Kept, lost, gained: opportunities, then brokerage.
        std::array<std::int64_t, 3> opportunities{}, brokerage{};
        for (int q = 2; q <= touching.n(); ++q) {
            for (int p = 1; p < q; ++p) {
                const int i = touching[q], j = touching[p];
                // The bits left are the periods at which both nodes send. With 3 and 1 the result
                // is 1, the first period; with 1 and 2 it is 0, since the two never send at the
                // same time.
                const int both = sends_at[i] & sends_at[j];
                if (both == 0) continue;
                // Being untied counts only at a period where the pair is an opportunity, so
                // brokerage never exceeds opportunities at either period.
                const bool at_first = (both & 1) && untied(first, i, j), at_second = (both & 2) && untied(second, i, j);
                ++opportunities[both == 3 ? 0 : both == 1 ? 1 : 2];
                // The class can differ from that of the opportunity: a pair that sends at both
                // periods but becomes tied by the second is a kept opportunity and lost brokerage.
                if (at_first || at_second) ++brokerage[at_first && at_second ? 0 : at_first ? 1 : 2];
            }
        }
        // What remains of all pairs, so the four classes add up to all_pairs without visiting the
        // nodes that never send to ego.
        const std::int64_t opps_never = all_pairs - opportunities[0] - opportunities[1] - opportunities[2];
        const std::int64_t brok_never = all_pairs - brokerage[0] - brokerage[1] - brokerage[2];
        // Clears just the entries that were set, after the pairs have used them; otherwise the |=
        // of the next ego would add to stale bits.
        for (const int j : touching) sends_at[j] = 0;
        const double size1 = size(first, senders_first[ego], ego), size2 = size(second, senders_second[ego], ego);
        // Kept and lost make up the first period, kept and gained the second. With 4 kept, 1 lost
        // and 3 gained, that is 5 and 7, and the difference of 2 equals gained minus lost.
        const std::int64_t opps1 = opportunities[0] + opportunities[1], opps2 = opportunities[0] + opportunities[2];
        const std::int64_t brok1 = brokerage[0] + brokerage[1], brok2 = brokerage[0] + brokerage[2];
        const std::int64_t opps_diff = opportunities[2] - opportunities[1], brok_diff = brokerage[2] - brokerage[1];
        // The order must match the labels in change.simple.cdvn. The last value is the change in
        // brokerage per change in opportunities, not T2Pct minus T1Pct: 1 more brokerage on 2 more
        // opportunities gives 0.5, and an unchanged number of opportunities gives missing.
        const std::array<double, 12> simple{size1,
                                            double(opps1),
                                            double(brok1),
                                            share(brok1, opps1),
                                            size2,
                                            double(opps2),
                                            double(brok2),
                                            share(brok2, opps2),
                                            size2 - size1,
                                            double(opps_diff),
                                            double(brok_diff),
                                            opps_diff != 0 ? double(brok_diff) / double(opps_diff) : missing};
        // Unlike share, an empty class gives 0 here, so the detailed table has no missing cells.
        const auto part = [](std::int64_t of, std::int64_t in) { return in > 0 ? double(of) / double(in) : 0; };
        const std::array<double, 12> detailed{double(opportunities[0]),
                                              double(opportunities[1]),
                                              double(opportunities[2]),
                                              double(opps_never),
                                              double(brokerage[0]),
                                              double(brokerage[1]),
                                              double(brokerage[2]),
                                              double(brok_never),
                                              part(brokerage[0], opportunities[0]),
                                              part(brokerage[1], opportunities[1]),
                                              part(brokerage[2], opportunities[2]),
                                              part(brok_never, opps_never)};
        for (int c = 1; c <= 12; ++c) {
            change.simple(ego, c) = static_cast<float>(simple[c - 1]);
            change.detailed(ego, c) = static_cast<float>(detailed[c - 1]);
        }
    }
    return change;
}

}  // namespace kovalt
