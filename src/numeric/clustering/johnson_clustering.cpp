#include <algorithm>
#include <limits>
#include <optional>

#include "numeric/clustering/agglomeration.h"
#include "numeric/clustering/hierarchical_clustering.h"

namespace kovalt {
namespace {

// All the work is done on closeness: a similarity, or a dissimilarity with its sign changed.

constexpr float unknown = -std::numeric_limits<float>::infinity();
/// How many clusters ahead a cell is fetched.
constexpr std::size_t ahead = 32;

/// Not below the missing value is missing or not-a-number, in one comparison that leaves a loop unbranched.
float closeness_of(float cell, float sign) { return !(cell <= 1e37f) ? unknown : sign * cell; }

/// The table is walked by columns, a page of memory a cell, so it is made anew, in the large pages of a matrix made at
/// its size, rather than copied.
tsmat closeness_of(const tsmat& proximities, float sign) {
    tsmat closeness(proximities.nr(), proximities.nc());
    std::ranges::transform(proximities.cells(), closeness.cells().begin(),
                           [sign](float cell) { return closeness_of(cell, sign); });
    return closeness;
}

tsmat closeness_of(tsmat&& proximities, float sign) {
    for (float& cell : proximities.cells()) cell = closeness_of(cell, sign);
    return std::move(proximities);
}

float linked(Linkage linkage, float a, float b, double size_a, double size_b) {
    if (a == unknown || b == unknown) return std::max(a, b);
    switch (linkage) {
        case Linkage::single: return std::max(a, b);
        case Linkage::complete: return std::min(a, b);
        case Linkage::weighted_average: return static_cast<float>((a * size_a + b * size_b) / (size_a + size_b));
        case Linkage::simple_average: break;
    }
    return static_cast<float>((double{a} + b) / 2);
}

/// The closeness of the clusters that are left. A pair's two cells keep their own values until it is linked, and agree
/// from then on, so that a matrix that is not symmetric is read as given.
class ClosenessTable {
public:
    explicit ClosenessTable(tsmat cells) : cells_(std::move(cells)) {}

    /// From 0.
    std::span<const float> row(int cluster) const { return cells_.row(cluster); }

    void set(int a, int b, float closeness) { cells_(a, b) = cells_(b, a) = closeness; }
    /// A column is written one cache line a cell, which costs less when the lines are asked for in advance.
    void prefetch(int a, int b) const { __builtin_prefetch(&cells_(b, a), 1); }

private:
    tsmat cells_;
};

/// The largest of closeness values, taken in strands that do not wait for each other.
float largest(std::span<const float> values) {
    float m0 = unknown, m1 = unknown, m2 = unknown, m3 = unknown;
    const std::size_t whole = values.size() / 4 * 4;
    for (std::size_t c = 0; c < whole; c += 4) {
        m0 = std::max(m0, values[c]), m1 = std::max(m1, values[c + 1]);
        m2 = std::max(m2, values[c + 2]), m3 = std::max(m3, values[c + 3]);
    }
    for (std::size_t c = whole; c < values.size(); ++c) m0 = std::max(m0, values[c]);
    return std::max(std::max(m0, m1), std::max(m2, m3));
}

/// The first of the closest among the lower clusters.
struct Partner {
    /// 0 if it has to be looked for again, and `closeness` is only an upper bound.
    int cluster = 0;
    float closeness = unknown;
};

/// Each cluster remembers its partner, and looks for a lost one only when that could decide the next merge ("Modern
/// hierarchical, agglomerative clustering algorithms", 2011). So even a matrix full of ties is quick.
class ClosestPairs {
public:
    ClosestPairs(tsmat closeness, const Agglomeration& state)
        : table_(std::move(closeness)),
          state_(state),
          partner_(static_cast<int>(state.clusters().size())),
          bound_(state.clusters().size(), unknown) {
        // While every node is on its own, a cluster's lower ones are the first cells of its row.
        for (const int cluster : state_.clusters()) {
            const std::span<const float> lower = table_.row(cluster).first(cluster - 1);
            if (lower.empty()) continue;
            const float closest = largest(lower);
            const auto first = std::ranges::find(lower, closest);
            partner_[cluster] = {static_cast<int>(first - lower.begin()) + 1, *first};
            bound_[cluster - 1] = *first;
        }
    }

    /// Among the clusters that have a lower one, the first whose partner is closest.
    ClusterPair best() {
        // The lowest cluster has none below it.
        const std::span<const float> candidates = std::span(bound_).subspan(1);
        for (;;) {
            const auto rank = std::ranges::find(candidates, largest(candidates)) - candidates.begin() + 1;
            const int higher = state_.clusters()[rank];
            if (partner_[higher].cluster != 0) return {higher, partner_[higher].cluster};
            find_partner(rank);
        }
    }

    float closeness_to_partner(int cluster) const { return partner_[cluster].closeness; }

    /// Call this before the pair is merged.
    void link(ClusterPair pair, Linkage linkage) {
        const double higher_size = state_.size(pair.higher), lower_size = state_.size(pair.lower);
        const std::span<const float> higher_row = table_.row(pair.higher), lower_row = table_.row(pair.lower);
        const std::vector<int>& clusters = state_.clusters();
        Partner own;
        std::size_t higher_rank = 0, lower_rank = 0;
        for (std::size_t c = 0; c < clusters.size(); ++c) {
            if (c + ahead < clusters.size()) table_.prefetch(pair.higher, clusters[c + ahead]);
            const int other = clusters[c];
            if (other == pair.higher || other == pair.lower) {
                (other == pair.higher ? higher_rank : lower_rank) = c;
                continue;
            }
            const float cell = linked(linkage, higher_row[other - 1], lower_row[other - 1], higher_size, lower_size);
            table_.set(pair.higher, other, cell);
            if (partner_[other].cluster == pair.lower) partner_[other].cluster = 0;
            if (other > pair.higher) {
                revise(partner_[other], {pair.higher, cell});
                bound_[c] = partner_[other].closeness;
            } else {
                keep_closer(own, {other, cell});
            }
        }
        partner_[pair.higher] = own;
        bound_[higher_rank] = own.closeness;
        // The merged cluster leaves the list of those that are left.
        bound_.erase(bound_.begin() + static_cast<std::ptrdiff_t>(lower_rank));
    }

private:
    static void keep_closer(Partner& so_far, Partner next) {
        if (so_far.cluster == 0 || next.closeness > so_far.closeness) so_far = next;
    }

    static void revise(Partner& partner, Partner changed) {
        const bool wins_tie = changed.closeness == partner.closeness && changed.cluster <= partner.cluster;
        if (changed.closeness > partner.closeness || wins_tie) {
            partner = changed;
        } else if (changed.cluster == partner.cluster) {
            partner.cluster = 0;
        }
    }

    /// Of the cluster that is `rank`th of those left, from 0.
    void find_partner(std::ptrdiff_t rank) {
        const std::vector<int>& clusters = state_.clusters();
        const int cluster = clusters[rank];
        const std::span<const float> row = table_.row(cluster);
        Partner found;
        for (const int lower : std::span(clusters).first(rank)) keep_closer(found, {lower, row[lower - 1]});
        partner_[cluster] = found;
        bound_[rank] = found.closeness;
    }

    ClosenessTable table_;
    const Agglomeration& state_;
    tvec<Partner> partner_;
    /// By rank among the clusters that are left: the closeness of its partner, or an upper bound of it when the partner
    /// is lost. Kept apart from the partners, and without the clusters merged away, so that a pass over it is quick.
    std::vector<float> bound_;
};

/// The proximities are read into a table of closeness of their own, or made one in place when they are moved here.
template <class Proximities>
void merge_all(Agglomeration& state, Proximities&& proximities, Proximity kind, Linkage linkage) {
    const float sign = kind == Proximity::similarity ? 1 : -1;
    ClosestPairs pairs(closeness_of(std::forward<Proximities>(proximities), sign), state);
    std::optional<float> level;
    while (state.clusters().size() > 1) {
        const ClusterPair pair = pairs.best();
        if (const float closeness = pairs.closeness_to_partner(pair.higher); closeness != level) {
            level = closeness;
            state.begin_level();
            // Adding 0 keeps a negative zero out of the labels.
            if (closeness != unknown) state.set_level_value(sign * closeness + 0.0f);
        }
        pairs.link(pair, linkage);
        state.merge(pair);
    }
}

}  // namespace

Hierarchy JohnsonClusteringToMatrix(const tsmat& proximities, Proximity kind, Linkage linkage) {
    Agglomeration state(proximities);
    merge_all(state, proximities, kind, linkage);
    return state.hierarchy();
}

MergeHistory JohnsonMerges(tsmat proximities, Proximity kind, Linkage linkage) {
    Agglomeration state(proximities);
    merge_all(state, std::move(proximities), kind, linkage);
    return state.history();
}

}  // namespace kovalt
