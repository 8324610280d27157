#include <algorithm>
#include <limits>
#include <optional>

#include "numeric/agglomeration.h"
#include "numeric/hierarchical_clustering.h"

namespace kovalt {
namespace {

// All the work is done on closeness: a similarity, or a dissimilarity with its sign changed.

constexpr float unknown = -std::numeric_limits<float>::infinity();

tsmat closeness_of(const tsmat& proximities, float sign) {
    tsmat closeness(proximities.nr(), proximities.nc());
    std::ranges::transform(proximities.cells(), closeness.cells().begin(),
                           [sign](float cell) { return is_missing(cell) || std::isnan(cell) ? unknown : sign * cell; });
    return closeness;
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

/// The first of the closest among the lower clusters.
struct Partner {
    /// 0 if it has to be looked for again, and `closeness` is only an upper bound.
    int cluster = 0;
    float closeness = unknown;
};

/// Each cluster remembers its partner, and looks for a lost one only when that could decide the next merge (Müllner
/// 2011, "Modern hierarchical, agglomerative clustering algorithms"). So even a matrix full of ties is quick.
class ClosestPairs {
public:
    ClosestPairs(tsmat closeness, const Agglomeration& state)
        : closeness_(std::move(closeness)), state_(state), partner_(closeness_.nr()) {
        for (const int cluster : state_.clusters()) find_partner(cluster);
    }

    ClusterPair best() {
        const auto candidates = std::span(state_.clusters()).subspan(1);
        for (;;) {
            const int higher = *std::ranges::max_element(candidates, {}, [&](int c) { return partner_[c].closeness; });
            if (partner_[higher].cluster != 0) return {higher, partner_[higher].cluster};
            find_partner(higher);
        }
    }

    float closeness(ClusterPair pair) const { return closeness_(pair.higher, pair.lower); }

    /// Call this before the pair is merged.
    void link(ClusterPair pair, Linkage linkage) {
        const double higher_size = state_.size(pair.higher), lower_size = state_.size(pair.lower);
        Partner& own = partner_[pair.higher] = {};
        for (const int other : state_.clusters()) {
            if (other == pair.higher || other == pair.lower) continue;
            float& cell = closeness_(pair.higher, other);
            cell = linked(linkage, cell, closeness_(pair.lower, other), higher_size, lower_size);
            if (partner_[other].cluster == pair.lower) partner_[other].cluster = 0;
            if (other > pair.higher) {
                revise(partner_[other], {pair.higher, cell});
            } else {
                keep_closer(own, {other, cell});
            }
        }
        // Every cell of a column misses the cache. In a loop of their own the misses overlap.
        for (const int other : state_.clusters()) closeness_(other, pair.higher) = closeness_(pair.higher, other);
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

    void find_partner(int cluster) {
        Partner found;
        for (const int lower : state_.clusters()) {
            if (lower == cluster) break;
            keep_closer(found, {lower, closeness_(cluster, lower)});
        }
        partner_[cluster] = found;
    }

    tsmat closeness_;
    const Agglomeration& state_;
    tvec<Partner> partner_;
};

}  // namespace

Hierarchy JohnsonClusteringToMatrix(const tsmat& proximities, Proximity kind, Linkage linkage) {
    Agglomeration state(proximities);
    const float sign = kind == Proximity::similarity ? 1 : -1;
    ClosestPairs pairs(closeness_of(proximities, sign), state);
    std::optional<float> level;
    while (state.clusters().size() > 1) {
        const ClusterPair pair = pairs.best();
        if (const float closeness = pairs.closeness(pair); closeness != level) {
            level = closeness;
            state.begin_level();
            // Adding 0 keeps a negative zero out of the labels.
            if (closeness != unknown) state.set_level_value(sign * closeness + 0.0f);
        }
        pairs.link(pair, linkage);
        state.merge(pair);
    }
    return std::move(state).finish();
}

}  // namespace kovalt
