/*
 * Sorts the nodes around one ego by what happened to their tie between two periods, and measures
 * how each group was tied to the ego's earlier alters. The constructor does the work shared by all
 * egos: it transposes both periods and lists, for each node, who reaches it at the first. Each run
 * then visits the nodes near its ego, classifies them and fills the public sets, which hold until
 * the next run.
 */
#include "analysis/ego/change/ego_tie_change.h"

#include <algorithm>

namespace kovalt {
namespace {

bool zero(float cell) { return cell < 1e-4f; }

/// x is the cell from a to b, y the cell back.
bool tie(TieDirection reading, float x, float y) {
    switch (reading) {
        case TieDirection::out: return is_tie(x);
        case TieDirection::in: return is_tie(y);
        case TieDirection::both: return is_tie(x) && is_tie(y);
        case TieDirection::either: return is_tie(x) || is_tie(y);
    }
    return false;
}

// Not the plain negation of tie, since a missing cell is neither: for `both` one zero settles it
// whatever the other cell is, while for `either` a missing cell beside a zero leaves the node
// undecided.
bool no_tie(TieDirection reading, float x, float y) {
    switch (reading) {
        case TieDirection::out: return zero(x);
        case TieDirection::in: return zero(y);
        case TieDirection::both: return zero(x) || zero(y);
        case TieDirection::either: return zero(x) && zero(y);
    }
    return false;
}

void reset(tnodeset& set) {
    set.dsl.clear();  // its storage serves the next ego
    set.unlisted = 0;
    set.numfofa = set.numfoft = 0;
    set.foftdensity = set.fofabyNS = 0;
}

}  // namespace

tegochangestats::tegochangestats(SparseRows first, SparseRows second, TieDirection ego_ties, TieDirection alter_ties)
    : cells_{std::move(first), std::move(second)},
      ego_ties_(ego_ties),
      visited_(cells_[0].n() + 1),
      ties_to_old_(cells_[0].n() + 1) {
    const int n = cells_[0].n();
    for (int t = 0; t < 2; ++t) {
        transposed_[t] = cells_[t].transposed();
        from_ego_[t].resize(n + 1);
        to_ego_[t].resize(n + 1);
    }
    // A member j is tied to an old alter a when the rule holds on (j, a): so a's list holds the j that reach it.
    for (int a = 1; a <= n; ++a) {
        for_each_cell_either_way(cells_[0], transposed_[0], a, [&](int j, float from_a, float to_a) {
            if (j != a && tie(alter_ties, to_a, from_a)) old_ties_.push_back(j);
        });
        // Closes a's stretch, even an empty one, which keeps old_starts_[a - 1] valid for every a
        // from 1 to n.
        old_starts_.push_back(old_ties_.size());
    }
}

void tegochangestats::run(int ego, Absent absent) {
    for (tnodeset* set : {&T1ns, &T2ns, &gained, &lost, &kept, &never}) reset(*set);
    const int n = cells_[0].n();
    // A new stamp makes all earlier marks stale at once, so the per-node arrays need no clearing;
    // visit resets a node's entries when it is first met in this run.
    ++stamp_;
    tested_.clear();
    const auto visit = [&](int node) {
        if (visited_[node] == stamp_) return;
        visited_[node] = stamp_;
        tested_.push_back(node);
        ties_to_old_[node] = 0;
        for (int t = 0; t < 2; ++t) from_ego_[t][node] = to_ego_[t][node] = 0;
    };
    for (int t = 0; t < 2; ++t) {
        tivec& alters = (t == 0 ? T1ns : T2ns).dsl;
        for_each_cell_either_way(cells_[t], transposed_[t], ego, [&](int j, float x, float y) {
            visit(j);
            from_ego_[t][j] = x;
            to_ego_[t][j] = y;
            if (tie(ego_ties_, x, y)) alters.append(j);
        });
    }
    // Needs T1ns complete. Each old alter adds 1 to the nodes tied to it, so a node reaching 3 of
    // them ends at 3.
    for (const int alter : T1ns.dsl) {
        for (std::size_t k = old_starts_[alter - 1]; k < old_starts_[alter]; ++k) {
            const int node = old_ties_[k];
            visit(node);
            ++ties_to_old_[node];
        }
    }

    const auto classify = [&](int j) -> tnodeset* {
        const auto tied = [&](int t) { return tie(ego_ties_, from_ego_[t][j], to_ego_[t][j]); };
        const auto untied = [&](int t) { return no_tie(ego_ties_, from_ego_[t][j], to_ego_[t][j]); };
        // A cell such as 0.00005 passes both tests; asking for ties first lets the tie win.
        if (tied(0) && tied(1)) return &kept;
        if (tied(0) && untied(1)) return &lost;
        if (untied(0) && tied(1)) return &gained;
        if (untied(0) && untied(1)) return &never;
        return nullptr;
    };
    const auto place = [&](int j, tnodeset& group) {
        group.numfoft += ties_to_old_[j];
        group.numfofa += ties_to_old_[j] > 0;
    };
    if (absent == Absent::counted) {
        // The nodes tested come in no order; of them only the ego's alters at either period are listed.
        never.unlisted = n - 1;
        // Every node but the ego starts as absent. With n = 10 and 4 others tested, 9 falls to 5;
        // two found absent bring it back to 7, and one that fits no group stays out.
        for (const int j : tested_) {
            if (j == ego) continue;
            --never.unlisted;
            tnodeset* group = classify(j);
            if (!group) continue;
            if (group == &never) {
                ++never.unlisted;
            } else {
                group->dsl.append(j);
            }
            place(j, *group);
        }
        for (tnodeset* group : {&gained, &lost, &kept}) std::ranges::sort(group->dsl);
    } else {
        // Most nodes have no cell at either period and no tie to an old alter: they are written straight into the list.
        never.dsl.reallocsize(n);
        int* listed = never.dsl.data();
        const int* const visited = visited_.data();
        const int stamp = stamp_;
        for (int j = 1; j <= n; ++j) {
            // An unvisited node has no ties to add, so place is skipped; going in node order
            // leaves the lists sorted.
            if (visited[j] != stamp) {
                if (j != ego) *listed++ = j;
                continue;
            }
            tnodeset* group = j == ego ? nullptr : classify(j);
            if (!group) continue;
            if (group == &never) {
                *listed++ = j;
            } else {
                group->dsl.append(j);
            }
            place(j, *group);
        }
        never.dsl.shorten(static_cast<int>(listed - never.dsl.data()));
    }
    const double alters = T1ns.dsl.n();
    for (tnodeset* group : {&gained, &lost, &kept, &never}) {
        const double size = group->size();
        // With 3 members, 4 old alters and 6 ties between them, foftdensity is 6 / 12 = 0.5; 2
        // tied members give fofabyNS 2 / 3. The guards leave the 0 from reset.
        if (size * alters > 0) group->foftdensity = static_cast<float>(group->numfoft / (size * alters));
        if (size > 0) group->fofabyNS = static_cast<float>(group->numfofa / size);
    }
}

}  // namespace kovalt
