/*
 * Sorts the pairs of one ego's alters by whether they are a hole in a true network, in a perceived
 * one, in both or in neither. Both matrices are wrapped in Ties with the same options, one list of
 * alters is drawn from the two together, and each pair is then tested in both. The matrices must
 * have the same number of nodes, since node numbers taken from one index the other.
 */
#include "analysis/ego/brokerage/css_brokerage.h"

namespace kovalt {
namespace {

bool absent(float cell) { return is_missing(cell) || cell < 1e-7f; }

bool included(AlterInclusion inclusion, bool in_truth, bool in_perception) {
    switch (inclusion) {
        case AlterInclusion::truth: return in_truth;
        case AlterInclusion::perceived: return in_perception;
        case AlterInclusion::either: return in_truth || in_perception;
        case AlterInclusion::both: return in_truth && in_perception;
    }
    return false;
}

class Ties {
public:
    Ties(const tsmat& network, const CssOptions& options) : network_(network), options_(options) {}

    bool with_ego(int ego, int node) const {
        const bool out = is_tie(network_(ego, node)), in = is_tie(network_(node, ego));
        switch (options_.ego_alter) {
            case TieDirection::out: return out;
            case TieDirection::in: return in;
            case TieDirection::either: return out || in;
            case TieDirection::both: return out && in;
        }
        return false;
    }

    // False when a or b is not tied to ego in this network, even if the other network made it an
    // alter.
    bool hole(int ego, int a, int b) const {
        if (!with_ego(ego, a) || !with_ego(ego, b)) return false;
        const bool ab = absent(network_(a, b)), ba = absent(network_(b, a));
        // With a->b present and b->a absent, the pair is a hole under reciprocated but not under
        // one_way.
        return options_.alter_alter == AlterAlterTie::reciprocated ? ab || ba : ab && ba;
    }

private:
    const tsmat& network_;
    const CssOptions& options_;
};

}  // namespace

std::array<double, 6> css_brokerage(const tsmat& truth, const tsmat& perceived, int ego, const CssOptions& options) {
    const Ties true_ties(truth, options), perceived_ties(perceived, options);
    tivec alters;
    for (int node = 1; node <= perceived.nr(); ++node) {
        if (node == ego) continue;
        if (included(options.inclusion, true_ties.with_ego(ego, node), perceived_ties.with_ego(ego, node))) {
            alters.append(node);
        }
    }
    std::array<double, 6> row{};
    // A single alter makes no pair, so the shares below would divide by 0.
    if (alters.n() < 2) {
        row.fill(missing);
        return row;
    }
    for (int q = 2; q <= alters.n(); ++q) {
        for (int p = 1; p < q; ++p) {
            const bool in_truth = true_ties.hole(ego, alters[q], alters[p]);
            const bool in_perception = perceived_ties.hole(ego, alters[q], alters[p]);
            // Each pair raises exactly one cell, so the four sum to the pairs: 4 alters make 6
            // pairs, and counts 2, 1, 0, 3 become shares 0.333, 0.167, 0, 0.5.
            ++row[in_truth ? (in_perception ? 0 : 1) : (in_perception ? 2 : 3)];
        }
    }
    const double size = alters.n(), pairs = size * (size - 1) / 2;
    if (options.proportions) {
        for (int k = 0; k < 4; ++k) row[k] /= pairs;
    }
    row[4] = size;
    row[5] = pairs;
    return row;
}

}  // namespace kovalt
