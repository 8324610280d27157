#include "analysis/ego/change/ego_tie_change.h"

namespace kovalt {
namespace {

bool positive(float cell) { return cell > 0 && !is_missing(cell); }
bool zero(float cell) { return cell < 1e-4f; }

/// x is the cell from a to b, y the cell back.
bool tie(TieReading reading, float x, float y) {
    switch (reading) {
        case TieReading::outgoing: return positive(x);
        case TieReading::incoming: return positive(y);
        case TieReading::reciprocated: return positive(x) && positive(y);
        case TieReading::any: return positive(x) || positive(y);
    }
    return false;
}

bool no_tie(TieReading reading, float x, float y) {
    switch (reading) {
        case TieReading::outgoing: return zero(x);
        case TieReading::incoming: return zero(y);
        case TieReading::reciprocated: return zero(x) || zero(y);
        case TieReading::any: return zero(x) && zero(y);
    }
    return false;
}

}  // namespace

void tegochangestats::run(const tsmat& first, const tsmat& second, int ego, TieReading ego_ties,
                          TieReading alter_ties) {
    *this = {};
    const int n = first.nr();
    const auto tied = [&](const tsmat& m, int j) { return tie(ego_ties, m(ego, j), m(j, ego)); };
    const auto untied = [&](const tsmat& m, int j) { return no_tie(ego_ties, m(ego, j), m(j, ego)); };
    for (int j = 1; j <= n; ++j) {
        if (tied(first, j)) T1ns.dsl.append(j);
        if (tied(second, j)) T2ns.dsl.append(j);
    }
    for (int j = 1; j <= n; ++j) {
        if (j == ego) continue;
        tnodeset* group = nullptr;
        if (tied(first, j) && tied(second, j)) {
            group = &kept;
        } else if (tied(first, j) && untied(second, j)) {
            group = &lost;
        } else if (untied(first, j) && tied(second, j)) {
            group = &gained;
        } else if (untied(first, j) && untied(second, j)) {
            group = &never;
        }
        if (!group) continue;
        group->dsl.append(j);
        std::int64_t ties = 0;
        for (const int alter : T1ns.dsl) ties += alter != j && tie(alter_ties, first(j, alter), first(alter, j));
        group->numfoft += ties;
        group->numfofa += ties > 0;
    }
    const double alters = T1ns.dsl.n();
    for (tnodeset* group : {&gained, &lost, &kept, &never}) {
        const double size = group->dsl.n();
        if (size * alters > 0) group->foftdensity = static_cast<float>(group->numfoft / (size * alters));
        if (size > 0) group->fofabyNS = static_cast<float>(group->numfofa / size);
    }
}

}  // namespace kovalt
