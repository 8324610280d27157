#include "analysis/ego/change/ego_tie_change.h"

#include <algorithm>

namespace kovalt {
namespace {

bool positive(float cell) { return cell > 0 && !is_missing(cell); }
bool zero(float cell) { return cell < 1e-4f; }

/// x is the cell from a to b, y the cell back.
bool tie(TieDirection reading, float x, float y) {
    switch (reading) {
        case TieDirection::out: return positive(x);
        case TieDirection::in: return positive(y);
        case TieDirection::both: return positive(x) && positive(y);
        case TieDirection::either: return positive(x) || positive(y);
    }
    return false;
}

bool no_tie(TieDirection reading, float x, float y) {
    switch (reading) {
        case TieDirection::out: return zero(x);
        case TieDirection::in: return zero(y);
        case TieDirection::both: return zero(x) || zero(y);
        case TieDirection::either: return zero(x) && zero(y);
    }
    return false;
}

Graph ties_of(const tsmat& m) {
    return Graph(m, [](float cell) { return cell > 0; });
}

}  // namespace

tegochangestats::tegochangestats(const tsmat& first, const tsmat& second, TieDirection ego_ties,
                                 TieDirection alter_ties)
    : periods_{&first, &second},
      ego_ties_(ego_ties),
      missing_(first.nr() + 1),
      visited_(first.nr() + 1),
      ties_to_old_(first.nr() + 1) {
    const Graph before = ties_of(first);
    alters_ = {before.neighborhoods(ego_ties), ties_of(second).neighborhoods(ego_ties)};
    // A member j is tied to an old alter a when the rule holds on (j, a): so a's list holds the j that reach it.
    old_ties_ = before.neighborhoods(alter_ties).reversed();
    for (const tsmat* m : periods_) {
        for (int i = 1; i <= m->nr(); ++i) {
            const std::span<const float> row = m->row(i);
            for (int j = 1; j <= m->nc(); ++j) {
                if (i != j && is_missing(row[j - 1])) {
                    missing_[i].push_back(j);
                    missing_[j].push_back(i);
                }
            }
        }
    }
}

bool tegochangestats::tied(int period, int ego, int j) const {
    const tsmat& m = *periods_[period];
    return tie(ego_ties_, m(ego, j), m(j, ego));
}

bool tegochangestats::untied(int period, int ego, int j) const {
    const tsmat& m = *periods_[period];
    return no_tie(ego_ties_, m(ego, j), m(j, ego));
}

void tegochangestats::run(int ego) {
    T1ns = T2ns = gained = lost = kept = never = {};
    const int n = periods_[0]->nr();
    for (int t = 0; t < 2; ++t) {
        std::vector<int> alters(alters_[t].getalters(ego).begin(), alters_[t].getalters(ego).end());
        if (tied(t, ego, ego)) alters.insert(std::ranges::upper_bound(alters, ego), ego);
        for (const int alter : alters) (t == 0 ? T1ns : T2ns).dsl.append(alter);
    }
    ++stamp_;
    std::vector<int> near;
    const auto visit = [&](int node) {
        if (visited_[node] == stamp_) return;
        visited_[node] = stamp_;
        ties_to_old_[node] = 0;
        near.push_back(node);
    };
    for (const tnodeset* alters : {&T1ns, &T2ns}) {
        for (const int node : alters->dsl) visit(node);
    }
    for (const int alter : T1ns.dsl) {
        for (const int node : old_ties_.getalters(alter)) {
            visit(node);
            ++ties_to_old_[node];
        }
    }
    for (const int node : missing_[ego]) visit(node);
    std::ranges::sort(near);

    std::size_t next = 0;
    for (int j = 1; j <= n; ++j) {
        const bool is_near = next < near.size() && near[next] == j;
        next += is_near;
        if (j == ego) continue;
        if (!is_near) {
            never.dsl.append(j);  // no tie at either period, and none to an old alter
            continue;
        }
        tnodeset* group = nullptr;
        if (tied(0, ego, j) && tied(1, ego, j)) {
            group = &kept;
        } else if (tied(0, ego, j) && untied(1, ego, j)) {
            group = &lost;
        } else if (untied(0, ego, j) && tied(1, ego, j)) {
            group = &gained;
        } else if (untied(0, ego, j) && untied(1, ego, j)) {
            group = &never;
        }
        if (!group) continue;
        group->dsl.append(j);
        group->numfoft += ties_to_old_[j];
        group->numfofa += ties_to_old_[j] > 0;
    }
    const double alters = T1ns.dsl.n();
    for (tnodeset* group : {&gained, &lost, &kept, &never}) {
        const double size = group->dsl.n();
        if (size * alters > 0) group->foftdensity = static_cast<float>(group->numfoft / (size * alters));
        if (size > 0) group->fofabyNS = static_cast<float>(group->numfofa / size);
    }
}

}  // namespace kovalt
